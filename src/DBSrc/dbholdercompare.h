#pragma once
// Reads of the comparison analysis (the trend page, its chart and export, the average-holding
// page, the one-click comparisons): which register dates exist, the per-date totals of a range
// with the close price of each date, and whether register dates come from files that may be
// compared. Every statement runs on the "work" connection with bound values and the current
// stock code of g_appConfig; nothing is written but the remembered export folder.
//
// Register dates are "yyyy-MM-dd" texts, compared as texts; ranges include both ends. A
// figure is missing when it is NULL, empty or 0; the row lists say where a missing figure
// shows as "--". A statement that fails gives what an empty result gives (and is logged).
#include "common/CommonItems.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class dbholderCompare : public QObject
{
    Q_OBJECT
public:
    // Which close price a list reads: 0 unadjusted (NEW), 1 forward-adjusted (NEWQFQJ),
    // 2 backward-adjusted (NEWHFQJ).
    enum PriceMode { PriceUnadjusted = 0, PriceForward = 1, PriceBackward = 2 };

    dbholderCompare() = default;

    // The register dates with holding rows, newest first.
    QStringList getDateList();
    // Up to three years ("yyyy") with register dates, newest first.
    QStringList getYearItems();
    // The latest and the earliest register date within dateFrom .. dateTo; two empty texts when
    // the range holds none.
    QStringList getMaxMinDate(const QString &dateFrom, const QString &dateTo);

    // Per register date of the range that has holding rows, newest first (caller deletes).
    QList<QCOM_CompareAnalyzeItem *> getCompareAnalyzeList(const QString &dateFrom, const QString &dateTo, int priceMode);
    QList<QCOM_RangeDataItem *> getRangeData(const QString &dateFrom, const QString &dateTo, int priceMode);
    QList<QCOM_AccountAvgCountItem *> getAccountAvgCountAnalyzeList(const QString &dateFrom, const QString &dateTo);

    // Whether the registers of two dates may be compared (see
    // dbNewHolderInfo::compareFileTypeOfDate); false when a type cannot be read.
    bool checkCompareFilesType(const QString &date1, const QString &date2);
    // Whether the registers of all dates may be compared together: the dates that have a type
    // show one type, or two that form a comparable pair. False when no date has a type, or
    // when a type cannot be read.
    bool checkMultiCompareFilesType(const QStringList &dates);

    // The remembered export folder: kind "1" Excel, "2" Word; empty when none.
    QString getFileUrl(const QString &kind);
    bool updateFileUrl(const QString &folder, const QString &kind);
};
