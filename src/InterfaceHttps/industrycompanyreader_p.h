#pragma once
// Reads one company of an industry top-holdings answer into either record type (fund or
// fund company): the ten texts; the caller sets the rank changes.
#include "serviceprotocol.h"

#include <QJsonObject>

namespace service {

// amountsFixed2: market value and main revenue are written with exactly two decimals
// (fund-company answers); otherwise they pass through as text like the others.
template <typename Item>
Item *readIndustryCompany(const QJsonObject &o, bool amountsFixed2)
{
    auto *item = new Item;
    item->stockCode = jsonText(o, QStringLiteral("stockCode"));
    item->companyName = jsonText(o, QStringLiteral("companyName"));
    item->positionRank = jsonText(o, QStringLiteral("positionRank"));
    item->positionPreRank = jsonText(o, QStringLiteral("positionPreRank"));
    item->positionRatio = jsonText(o, QStringLiteral("positionRatio"));
    item->totalMarketCapitalisation = jsonText(o, QStringLiteral("totalMarketCapitalisation"));
    item->mainRevenueRank = jsonText(o, QStringLiteral("mainRevenueRank"));
    item->mainRevenuePreRank = jsonText(o, QStringLiteral("mainRevenuePreRank"));
    if (amountsFixed2) {
        item->positionValue = jsonFixed2(o.value(QStringLiteral("positionValue")));
        item->mainRevenue = jsonFixed2(o.value(QStringLiteral("mainRevenue")));
    } else {
        item->positionValue = jsonText(o, QStringLiteral("positionValue"));
        item->mainRevenue = jsonText(o, QStringLiteral("mainRevenue"));
    }
    return item;
}

} // namespace service
