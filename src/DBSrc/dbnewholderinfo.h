#pragma once
// Reads of one register date of the current stock for the latest shareholder overview: register
// dates, overview figures, holder counts, statistics by holder type and by region, group totals,
// the period holder list; and the saves the holder list triggers (followed holders, the working
// selection of the group dialogs). Every read is limited to the current stock of g_appConfig and
// runs on the "work" connection. Values are always bound; a filter list gets one bound parameter
// per value.
#include "DBSrc/dbfailure.h"
#include "common/CommonItems.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

// One holder group's totals for a register date (the last three texts are left empty here).
struct QCOM_GroupInfoItem
{
    QString groupId;
    QString groupName;
    QString holderCount;
    QString totalCount;
    QString totalRatio;
    QString deleteFlg;
    QString generalHoldingCount;
    QString creditHoldingCount;
    QString currentTotalCount;
    QString compareTotalCount;
    QString spare;
};

// One row of the statistics by holder type or by region.
struct QCOM_HolderStatisticsItem
{
    QString name;                // holder type name or region name
    QString totalCount;          // shares held
    QString totalRatio;          // per cent of the period total, two decimals ("--" without a total)
    QString generalHoldingCount; // shares in ordinary accounts
    QString creditHoldingCount;  // shares in credit accounts
    QString holderCount;         // holdings counted
};

class dbNewHolderInfo : public QObject
{
    Q_OBJECT
public:
    dbNewHolderInfo() = default;

    // Register dates of the stock, newest first (the period combo).
    QStringList getDateList();
    // The earliest date with a totals row; empty when there is none.
    QString getMinDate();
    bool checkDataByDate(const QString &date);
    // Whether two register dates hold registers of comparable kinds; false when a statement fails.
    bool checkCompareFilesType(const QString &curDate, const QString &befDate);
    // The file type of one date as the comparison sees it: the family of the date's register
    // file ("t5" and "NA" files left out; of several, the first stored), the combined types
    // split at 70 holders ("CA/CB" gives "CA" from 70 holders on, else "CB"; "GA/GB" alike).
    // Empty when the date has no such file or no holding row. *ok (when given) turns false
    // when the statement fails, which a caller must take as "not comparable".
    QString compareFileTypeOfDate(const QString &date, bool *ok = nullptr);
    // Two comparison file types may be compared: equal, or "HB" with "CA" or "t3" either way.
    static bool comparableFileTypes(const QString &a, const QString &b);

    // Eight texts: credit holding, credit ratio, top-100 holding, top-100 ratio, controlling
    // holding, controlling ratio, total shares, total accounts.
    QStringList getHolderCountAndRatioByDate(const QString &date);
    // totalCount and controllingHolderHoldingCount of the totals row; both 0 without one.
    QPair<qint64, qint64> getHolderCountByDate(const QString &date);
    // [0] holdings of the date, [1] the period total; empty list only when the statement failed.
    QStringList getHolderCountAndTotalCount(const QString &date);
    // (typeCode, typeName) of every holder type, by code.
    QList<QPair<QString, QString>> getHolderTypeList();

    QList<QCOM_HolderStatisticsItem *> getHolderTypeClassStatisticsList(const QString &date, const QString &showMaxRange);
    QList<QCOM_HolderStatisticsItem *> getHolderRegionStatisticsList(const QString &date, const QString &showMaxRange,
                                                                      const QString &typeCodes);
    QList<QCOM_HolderStatisticsItem *> getHolderRegionCountList(const QString &date, const QString &showMaxRange,
                                                                 const QString &typeCodes);
    QList<QCOM_GroupInfoItem *> getGroupInfoList(const QString &date);

    // The holdings of a date in rank order with types, region, groups and labels.
    // The holdings of a date in rank order with types, region, groups and labels. Every row at
    // once: meant for exports; a page that shows the list in steps reads it with the two below.
    QList<QCOM_HolderListItem *> getHolderListByDate(const QString &date, const QString &holderTypes,
                                                     const QString &countLength, const QString &regions);
    // Rows offset .. offset + pageSize - 1 of the same list (same arguments, same order), for a
    // page that loads the list in steps (40 rows, then 15 more per scroll). The rows of a page
    // cost about as much as the rows before it, so reading a page near the top stays fast on
    // registers of any size.
    QList<QCOM_HolderListItem *> getHolderListPageByDate(const QString &date, const QString &holderTypes,
                                                         const QString &countLength, const QString &regions,
                                                         int offset, int pageSize);
    // The number of rows getHolderListByDate returns for the same arguments (0 when the
    // statement failed).
    int getHolderListCountByDate(const QString &date, const QString &holderTypes, const QString &countLength,
                                 const QString &regions);

    // 1 when every statement ran, 0 when one failed (holders already followed are skipped).
    int saveFocusHolders(const QList<QCOM_HolderListItem *> &holders, const QString &userId);
    // Why the last follow failed (another program holds the database, the disk is full, ...);
    // None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }
    // Replaces the working selection; false (selection unchanged) when a statement failed.
    bool saveWkSelected(const QList<QCOM_HolderListItem *> &holders);
    bool deleteWkSelected();

    QString getFileUrl(const QString &kind);
    bool updateFileUrl(const QString &folder, const QString &kind);

    // Whether the statistics by type and region and the holder-list count read the date's summed
    // holdings (dbHoldingSummary, summed once when missing) when they need no cut to the first
    // N holdings; off, they read the holdings themselves (a recount). On by default.
    void setReadsSummary(bool on) { m_readsSummary = on; }

    // A filter text of quoted values ('01','05') as its values; the no-filter token
    // ("'00'", "'全部'"), an empty and a null text give an empty list.
    static QStringList splitQuotedList(const QString &text, const QString &noFilterToken);
    // Whole-number limit text: 0 (no limit) for "0" and anything that is not a positive number.
    static qint64 limitOf(const QString &text);

private:
    // The summary of the date may be read (reading it on, no cut, summary complete or made so).
    bool summaryUsable(const QString &date, qint64 limit) const;

    bool m_readsSummary = true;
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
