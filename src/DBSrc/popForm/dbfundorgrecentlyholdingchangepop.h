#pragma once
// Local register figures of the holding change dialog: the register dates inside a
// report-period range, and one holder's register holding at each date of a service reply.
// Every query is restricted to the current stock code.
#include "common/CommonItems.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class dbFundOrgRecentlyHoldingChangePop : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Register dates of the current stock from sDateFrom to sDateTo, both included.
    QSet<QString> getLocDateBetweenReportDates(const QString &sDateFrom, const QString &sDateTo);
    // Fills each item's locHolding with the holder's register holding at the item's date (the
    // credit count where the ordinary one is missing or 0); "0" when there is none or the
    // holder id is unknown. Returns the same list.
    QList<QCOM_FundInfoItem *> addLocHoldingData(const QString &holderId, QList<QCOM_FundInfoItem *> list);
};
