#pragma once
// The two Excel workbooks of the credit pages, written with the shared export layout
// (ExcelExportLayout.h): the credit figures per register date of the credit analysis, and the
// credit holders of one register date. Only the workbooks are built here; the pages ask for
// the path, show progress and the messages (forms/excelexportflow.h).
#include "DBSrc/dbcreditanalyze.h"
#include "DBSrc/dbcreditholderdetail.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace excelexport {

// Captions of the credit analysis table and sheet (line breaks kept).
QStringList creditAnalyzeHeaders();
// "<market label><date>期 信用账户数据.xlsx" for one row, else the oldest (last) and newest
// (first) date joined by "期  ~  ".
QString creditAnalyzeFileName(const QList<QCOM_CreditAnalyzeItem> &rows);
// Sheet "信用账户数据": the header (row height 30, wrapped), then one row per item in the
// order given. The running number is a whole number, centred; counts are whole numbers "#,##0",
// the ratio a number "#,##0.00"; every "--" is right-aligned text. progress(k) is called with k = 1.. per row. False when the file could not be written.
bool writeCreditAnalyzeWorkbook(const QString &path, const QList<QCOM_CreditAnalyzeItem> &rows,
                                const std::function<void(int)> &progress = nullptr);

// The visible captions of the credit holder list (seven columns, line break kept).
QStringList creditHolderHeaders();
// "<market label><date>期 信用股东.xlsx".
QString creditHolderFileName(const QString &date);
// Sheet date + "期 信用股东列表": the header (row height 25), then one row per holder in the
// order given, the rank a whole number. A missing broker account or telephone is "--"; a missing address is "--"
// right-aligned. progress(k) is called with k = 1.. per row. False when the file could not be
// written.
bool writeCreditHolderWorkbook(const QString &path, const QString &date, const QList<QCOM_CreditHolderItem *> &rows,
                               const std::function<void(int)> &progress = nullptr);

} // namespace excelexport
