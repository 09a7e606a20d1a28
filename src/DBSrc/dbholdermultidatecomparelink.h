#pragma once
// Reads of the linked multi-period comparison ("多期环比"): the holders of the top lists of
// every date of the list, with their holdings at every date. One implementation with the plain
// comparison (dbholdermultidatecompare.h); the totals keep their own rule: per date, the sum of
// that date's own top list after the type and group conditions, within the bounds.
#include "DBSrc/dbholdermultidatecompare.h"

class dbHolderMultiDateCompareLink : public MultiDateCompareQuery
{
    Q_OBJECT
public:
    dbHolderMultiDateCompareLink() : MultiDateCompareQuery(true) {}

    // The rows: date 0 count descending and rank ascending, then date 1's, and so on. The
    // caller deletes them.
    QList<QCOM_MultiDateCompareLinkItem *> getAllCompareData(const QStringList &holderTypes, const QStringList &dates,
                                                             const QString &countLength, const QStringList &groupIds,
                                                             const QString &ratioMin, const QString &ratioMax,
                                                             const QString &countMin, const QString &countMax);
    // The events after earlierDate up to laterDate (the earlier date first).
    int getStockDividendCount(const QString &earlierDate, const QString &laterDate);
};
