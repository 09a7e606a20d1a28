#pragma once
// Reads of the two-period comparison: every holder in the top list of either of two register
// dates of the current stock, classed as stable, increased, decreased, new or exited after the
// earlier holding has been brought to the later date's basis (common/ShareTransfer.h); the
// lists of the page's filter boxes; the total shares of a date; the rank a group's holding
// would take; whether two registers may be compared; the remembered export folders.
//
// P1 is the current (later) register date, P2 the compared (earlier) one. Every statement runs
// on the "work" connection with bound values (one parameter per list element) and the current
// stock code of g_appConfig, read at each call. A statement that fails gives what an empty
// result gives (and is logged).
//
// A holder is a holderId: several register identities (accounts) of one holder at one date are
// added together before the dates are compared, so a holder gives one row, whatever number of
// accounts it holds at either date.
#include "common/CommonItems.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class dbDateCompareDetail : public QObject
{
    Q_OBJECT
public:
    dbDateCompareDetail() = default;

    // The share-transfer factors of the events after earlierDate up to currentDate (reasons
    // containing "167" or "169"), oldest first; replaces the list getStockDividendList gives.
    void setStockDividendList(const QString &currentDate, const QString &earlierDate);
    QList<double> getStockDividendList() const { return stockDividendList; }

    // The comparison rows, P1 count descending (exited holders last); the caller deletes them.
    //   holderTypes: type codes; empty or {"00"} any type.
    //   changeKinds: "01" stable, "02" new, "03" exited, "04" increased, "05" decreased, as a
    //                comma-joined text; a kind is requested when its code occurs.
    //   countLength: the top holders of each date that take part ("0": all), cut per date.
    //   groupIds: {"00"} any group, "99" holders in no group; an empty list matches nothing.
    //   ratioMin .. countMax: bounds on the P1 ratio (per cent) and count; empty: no bound.
    // Uses the factors of the last setStockDividendList.
    QList<QCOM_HolderCompareItem *> getCompareList(const QStringList &holderTypes, const QString &changeKinds,
                                                   const QString &dateP1, const QString &dateP2,
                                                   const QString &countLength, const QStringList &groupIds,
                                                   const QString &ratioMin, const QString &ratioMax,
                                                   const QString &countMin, const QString &countMax);
    // totalCount of the date's totals row; 0 without one.
    double setSharesOutstanding(const QString &date);

    // (typeCode, typeName) of every holder type, by code.
    QList<QPair<QString, QString>> getHolderTypeList();
    // (groupId, groupName) of the groups of the current stock, by id.
    QList<QPair<QString, QString>> getGroupList();
    QString getGroupName(const QString &groupId);
    // 1 + the number of holding rows of the date whose totalCount >= totalCount.
    qint64 getGroupTotalCountRankAtAll(qint64 totalCount, const QString &date);
    // The same factors as setStockDividendList (which it also refills), returned.
    QList<double> getStockDividendExcelList(const QString &currentDate, const QString &earlierDate);
    // Whether the registers of the two dates are of comparable kinds (one implementation with
    // the overview: dbNewHolderInfo::compareFileTypeOfDate); false when a kind cannot be read.
    bool checkCompareFilesType(const QString &date1, const QString &date2);
    // The distinct A/B-synchronised register dates of every stock code, newest first.
    QStringList getDateList();
    // The remembered export folder: kind "1" Excel, "2" Word; empty when none.
    QString getFileUrl(const QString &kind);
    bool updateFileUrl(const QString &folder, const QString &kind);

private:
    QList<double> stockDividendList;
};
