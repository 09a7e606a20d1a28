#pragma once
// Reads of the A+B overview of a company with A and B shares. An A+B date is the A-share
// register date of a matched pair (analyzeFileTable.syncAnalyzeDate); the B date is the B-share
// register date paired with it. Combined figures come from the union views
// holdingDetailTableView / holdingTotalInfoTableView or, where a figure belongs to one share
// class, from the per-class tables with the A and B codes of g_appConfig. No state: every call
// runs its own statement on the "work" connection, values bound (one parameter per list value).
// A failed statement reads as no row.
#include "common/CommonItems.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class dbNewHolderInfoForAB : public QObject
{
    Q_OBJECT
public:
    dbNewHolderInfoForAB() = default;

    // A+B dates with holders, newest first.
    QStringList getDateList();
    // The B date paired with the A+B date; empty when there is none.
    QString getCurrentDateB(const QString &date);
    bool checkDataByDate(const QString &date);
    // The oldest A+B date with a totals row; empty when there is none.
    QString getMinDate();
    // A+B total shares of the date; 0 without a totals row.
    qint64 getTotalCount(const QString &date);
    // [0] number of holders, [1] A+B total shares; "0" and "" without a totals row, two empty
    // texts when the statement failed.
    QStringList getHolderCountAndTotalCount(const QString &date);
    // [0] A+B total shares, [1] A top-100 holding (A date, A code), [2] B top-100 holding (B date,
    // B code); all 0 without a totals row.
    QVector<qint64> getHolderCountByDate(const QString &date, const QString &dateB);
    // Twelve texts: credit holding, its ratio, A+B top-100 holding, its ratio, controlling holding,
    // its ratio, total shares, accounts, A top 100, B top 100, the ratios of the two. Ratios are
    // of the A+B total, two decimals; "0" when the A+B top-100 holding or the total is 0. All
    // empty without a totals row.
    QStringList getHolderCountAndRatioByDate(const QString &date, const QString &dateB);

    // The combined holder list of the date in merged-rank order. holderTypes: type codes, no
    // filter for an empty list or exactly {"00"}; countLength: "0" for all holders, else the
    // first ranks taken before the type and region filters; regions: region names, no filter
    // for an empty list or exactly {"全部"}; totalShares: the divisor of the holding ratio
    // ("0" ratios when 0). Every row at once: the export reads the list with this.
    QList<QCOM_HolderListItem *> getHolderListByDate(const QString &date, const QStringList &holderTypes,
                                                     const QString &countLength, const QStringList &regions,
                                                     qint64 totalShares);
    // Rows offset .. offset + pageSize - 1 of the same list, for a page that shows it in steps.
    QList<QCOM_HolderListItem *> getHolderListPageByDate(const QString &date, const QStringList &holderTypes,
                                                         const QString &countLength, const QStringList &regions,
                                                         qint64 totalShares, int offset, int pageSize);
    // The number of rows getHolderListByDate gives for the same filters; 0 when it failed.
    int getHolderListCountByDate(const QString &date, const QStringList &holderTypes, const QString &countLength,
                                 const QStringList &regions);
    // (typeCode, typeName) of every holder type, by code.
    QList<QPair<QString, QString>> getHolderTypeList();

    QString getFileUrl(const QString &kind);
    bool updateFileUrl(const QString &folder, const QString &kind);

    // "A股", "B股", "A股,B股" or "--" for a stockDistinguish value against the two codes.
    static QString stockClassText(const QString &stockDistinguish, const QString &aCode, const QString &bCode);
};
