#pragma once
// Reads one company of an industry top-holdings answer into either record type (fund or
// fund company): the ten texts, each checked for its type; the caller sets the rank changes.
#include "serviceprotocol.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace service {

// The longest ranking a top-holdings answer may carry (the pages ask for the first five).
const int kMaxIndustryCompanies = 500;

// amountsFixed2: market value and main revenue are written with exactly two decimals
// (fund-company answers); otherwise they pass through as text like the others.
template <typename Item>
Item *readIndustryCompany(FieldReader &r, const QJsonObject &o, bool amountsFixed2)
{
    auto *item = new Item;
    item->stockCode = r.code(o, "stockCode");
    item->companyName = r.string(o, "companyName");
    item->positionRank = r.numberText(o, "positionRank");
    item->positionPreRank = r.numberText(o, "positionPreRank");
    item->positionRatio = r.numberText(o, "positionRatio");
    item->totalMarketCapitalisation = r.numberText(o, "totalMarketCapitalisation");
    item->mainRevenueRank = r.numberText(o, "mainRevenueRank");
    item->mainRevenuePreRank = r.numberText(o, "mainRevenuePreRank");
    if (amountsFixed2) {
        item->positionValue = QString::number(r.number(o, "positionValue"), 'f', 2);
        item->mainRevenue = QString::number(r.number(o, "mainRevenue"), 'f', 2);
    } else {
        item->positionValue = r.numberText(o, "positionValue");
        item->mainRevenue = r.numberText(o, "mainRevenue");
    }
    return item;
}

// Drops all a bad answer gave: the industry's name and degree and both rankings.
template <typename Item>
void dropAnswer(QString &industryName, QString &degree, QList<Item *> &byValue, QList<Item *> &byRevenue)
{
    industryName.clear();
    degree.clear();
    qDeleteAll(byValue);
    qDeleteAll(byRevenue);
    byValue.clear();
    byRevenue.clear();
}

} // namespace service
