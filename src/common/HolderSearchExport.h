#pragma once
// The holder information inquiry's table columns and its Excel export: one sheet
// "股东基本信息列表" with the running number, the fourteen shown columns (name without the
// follow mark) and the region. Only the workbook is built here; the page picks the rows (the
// whole result when "全选" is checked, else the checked table rows), asks for the path and
// shows progress and messages.
#include "common/CommonItems.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace holdersearchexport {

// The 20 columns of the result table: 0 the check box, 1 .. 13 shown, 14 .. 19 hidden.
enum Column {
    ColCheck = 0, ColName, ColLabels, ColLatestDate, ColTotal, ColRatio, ColCredit, ColDates, ColFirstDate,
    ColMaxDates, ColMaxTotal, ColTypes, ColPhone, ColAddress,
    ColCertificate, ColPlainName, ColHolderId, ColRegion, ColFollowed, ColTypeCodes,
    ColumnCount
};
// The captions of columns 0 .. 13 ("\n" breaks a caption into two lines).
QStringList tableHeaders();

// The captions of workbook columns A .. O.
QStringList workbookHeaders(const QStringList &tableHeaders = holdersearchexport::tableHeaders());
// The fifteen texts of a workbook row from a search result.
QStringList rowFromResult(const HolderSearchResultItem &item, int number);
// The same from the texts of table columns 2 .. 13 and the plain name and region (hidden
// columns 15 and 17) as the table shows them.
QStringList rowFromTable(int number, const QString &plainName, const QStringList &shownColumns2To13,
                         const QString &region);

// Writes the workbook; progress(k) for k = 1.. per row. False when the file was not written.
bool writeWorkbook(const QString &path, const QStringList &headers, const QList<QStringList> &rows,
                   const std::function<void(int)> &progress = nullptr);

} // namespace holdersearchexport
