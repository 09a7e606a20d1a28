#pragma once
// Queries of the group page: the group's totals and members at a register date, its summed
// holdings per register date with the close price, the dates, years and bounds of the page's
// filters, the remembered export folders and the comparability of register dates.
#include "common/CommonItems.h"

#include <QList>
#include <QObject>
#include <QStringList>

class dbHolderGroupInfo : public QObject
{
    Q_OBJECT
public:
    dbHolderGroupInfo() = default;

    bool checkCompareFilesType(const QString &date1, const QString &date2);
    bool checkMultiCompareFilesType(const QStringList &dates);
    // groupId, groupName, totalCount, totalRatio, generalHoldingCount, creditHoldingCount;
    // empty when the group does not exist here or a non-empty date has no register totals.
    QStringList getGroupBaseInfo(const QString &groupId, const QString &curDate);
    // Members (each bound holder once, each unbound row once) by holding, then rank.
    QList<QCOM_HolderListItem *> getHolderList(const QString &groupId, const QString &curDate);
    // Per register date of the range (newest first): date, total, ratio, ordinary, "", credit,
    // "", "", close price of priceKind (0 close, 1 forward-adjusted, 2 backward-adjusted).
    QList<QStringList> getCompareGroupList(const QString &dateFrom, const QString &dateTo, const QString &groupId,
                                           int priceKind);
    // Per register date of the range (newest first): date, total, credit, close price; the same
    // sums as getCompareGroupList. Empty for an unknown priceKind.
    QList<QStringList> getRangeData(const QString &dateFrom, const QString &dateTo, const QString &groupId, int priceKind);
    QStringList getDateList();
    // (newest, oldest) holding date inside [dateFrom, dateTo]; "" where there is none.
    QStringList getMaxMinDate(const QString &dateFrom, const QString &dateTo);
    QStringList getYearItems();
    QString getFileUrl(const QString &kind);
    bool updateFileUrl(const QString &folder, const QString &kind);

private:
    QList<QStringList> periodSums(const QString &dateFrom, const QString &dateTo, const QString &groupId, int priceKind);
};
