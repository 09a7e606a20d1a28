/*
 * Answers questions about a holder group of the current stock: its totals and members on one date,
 * its sums over a period, and which dates can be chosen or compared. The group queries put a
 * SELECT of their own behind common table expressions from groupsql, run on the shared work
 * database, and turn the values into display texts. The comparison list and the range data are two
 * cuts of the rows periodSums gives, and the latest and earliest dates are picked from
 * getDateList. A group query that fails gives an empty list, just as one that finds nothing does.
 */
#include "DBSrc/dbholdergroupinfo.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbgroupshared.h"
#include "DBSrc/dbnewholderinfo.h"
#include "DBSrc/groupholdingsql.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QSet>
#include <QSqlQuery>

using groupdb::currentStock;

namespace {
// A column name can't be bound as a parameter, so it is chosen from fixed names and never taken
// from outside. The empty text marks an unknown kind; periodSums then selects NULL, and
// getRangeData returns nothing.
QString priceColumn(int priceKind)
{
    switch (priceKind) {
    case 0: return QStringLiteral("NEW");
    case 1: return QStringLiteral("NEWQFQJ");
    case 2: return QStringLiteral("NEWHFQJ");
    default: return QString();
    }
}

// Ratio of a sum to the register total: "0.00" when either is 0.
QString shareRatio(const QString &count, const QVariant &total)
{
    // The zero test compares texts, so count must already be in countText's form; a zero spelled
    // in another way would pass it.
    const QString totalText = groupdb::countText(total);
    if (count == QLatin1String("0") || totalText == QLatin1String("0"))
        return QStringLiteral("0.00");
    return ratioText(count, totalText, QStringLiteral("0.00"));
}
} // namespace

// False means either that the kinds don't go together or that one of them could not be read; a
// caller can't tell which. The kinds are compared only when both lookups succeeded.
bool dbHolderGroupInfo::checkCompareFilesType(const QString &date1, const QString &date2)
{
    LOG_START("Param:%s,%s", date1.toUtf8().constData(), date2.toUtf8().constData());
    dbNewHolderInfo overview;
    bool ok1 = false, ok2 = false;
    const QString a = overview.compareFileTypeOfDate(date1, &ok1);
    const QString b = overview.compareFileTypeOfDate(date2, &ok2);
    const bool result = ok1 && ok2 && dbNewHolderInfo::comparableFileTypes(a, b);
    LOG_END("Return:%d", int(result));
    return result;
}

// Works on the distinct kinds, not on the dates: kinds A, A, B need one comparison, of A with B.
// One kind is comparable with itself. Three or more are refused without looking at the pairs, and
// an empty date list gives false. One failed lookup ends the check.
bool dbHolderGroupInfo::checkMultiCompareFilesType(const QStringList &dates)
{
    LOG_START("Param:%d", int(dates.size()));
    dbNewHolderInfo overview;
    QSet<QString> kinds;
    for (const QString &date : dates) {
        bool ok = false;
        const QString kind = overview.compareFileTypeOfDate(date, &ok);
        if (!ok) {
            LOG_END("Return:%d", 0);
            return false;
        }
        // A date without a kind has no say in the result, but if no date has one, the set stays
        // empty and the answer is false.
        if (!kind.isEmpty())
            kinds.insert(kind);
    }
    bool result = false;
    if (kinds.size() == 1) {
        result = true;
    } else if (kinds.size() == 2) {
        // A QSet has no fixed order, so the two kinds may come either way round. The answer is
        // stable only while comparableFileTypes treats both orders alike.
        const QStringList k = kinds.values();
        result = dbNewHolderInfo::comparableFileTypes(k.at(0), k.at(1));
    }
    LOG_END("Return:%d", int(result));
    return result;
}

// Returns six texts (id, name, total shares, ratio, ordinary shares, credit shares) or an empty
// list, so callers must check the size before indexing.
QStringList dbHolderGroupInfo::getGroupBaseInfo(const QString &groupId, const QString &curDate)
{
    LOG_START("Param:%s,%s", groupId.toUtf8().constData(), curDate.toUtf8().constData());
    QStringList result;
    QSqlQuery query(g_workDb);
    // With no date there are no holdings to sum. The group's name is still wanted, so the figures
    // are filled with zeros to keep the six-text shape.
    if (curDate.isEmpty()) {
        if (dbsql::exec(query, QStringLiteral("SELECT groupId, groupName FROM holderGroupMst WHERE groupId = :groupId AND stockCode = :stockCode"),
                        {{QStringLiteral(":groupId"), groupId}, {QStringLiteral(":stockCode"), currentStock()}})
            && query.next())
            result << query.value(0).toString() << query.value(1).toString() << QStringLiteral("0") << QStringLiteral("0.00")
                   << QStringLiteral("0") << QStringLiteral("0");
        LOG_END("Return:%d", int(result.size()));
        return result;
    }
    // The join to the totals table is an inner one: a date without a totals row for this stock
    // gives an empty list even though the group exists. The sums are subselects, so a group
    // without holdings on a listed date still gets its row.
    const QString sql = groupsql::memberHoldingCtes(groupsql::GroupScope::OneGroup, groupsql::DateScope::OneDate)
        + QStringLiteral(" SELECT g.groupId, g.groupName, (SELECT SUM(tc) FROM mh), (SELECT SUM(gc) FROM mh), (SELECT SUM(cc) FROM mh), t.totalCount "
                         "FROM holderGroupMst g JOIN holdingTotalInfoTable t ON t.stockCode = g.stockCode AND t.currentAnalyzeDate = :date "
                         "WHERE g.groupId = :groupId AND g.stockCode = :stockCode");
    if (dbsql::exec(query, sql, {{QStringLiteral(":groupId"), groupId}, {QStringLiteral(":stockCode"), currentStock()},
                                 {QStringLiteral(":date"), curDate}})
        && query.next()) {
        const QString total = groupdb::countText(query.value(2));
        result << query.value(0).toString() << query.value(1).toString() << total << shareRatio(total, query.value(5))
               << groupdb::countText(query.value(3)) << groupdb::countText(query.value(4));
    }
    LOG_END("Return:%d", int(result.size()));
    return result;
}

// The items are created with new and nothing here frees them, so the caller has to.
QList<QCOM_HolderListItem *> dbHolderGroupInfo::getHolderList(const QString &groupId, const QString &curDate)
{
    LOG_START("Param:%s,%s", groupId.toUtf8().constData(), curDate.toUtf8().constData());
    // Certificate and name come from the holder's first row in holderInfoTable; holderId 0 or no
    // such row falls back on what the member row stores. The left join keeps members who hold
    // nothing on the date, with zeros. Among equal totals, ranked members precede those with rank
    // 0 or none: of two with 500 shares, rank 7 comes before rank 0. The member key settles what
    // is left.
    const QString sql = groupsql::memberHoldingCtes(groupsql::GroupScope::OneGroup, groupsql::DateScope::OneDate)
        + QStringLiteral(
              " SELECT IFNULL((SELECT i.certificateId FROM holderInfoTable i WHERE m.holderId <> 0 AND i.holderId = m.holderId ORDER BY i.rowid LIMIT 1), m.certificateId), "
              " IFNULL((SELECT i.accountName FROM holderInfoTable i WHERE m.holderId <> 0 AND i.holderId = m.holderId ORDER BY i.rowid LIMIT 1), m.accountName), "
              " IFNULL(v.rk, 0) AS rk, IFNULL(v.tc, 0) AS tc, IFNULL(v.tr, 0), IFNULL(v.gc, 0), IFNULL(v.cc, 0), m.holderId "
              "FROM gm m LEFT JOIN mh v ON v.mkey = m.mkey "
              "ORDER BY tc DESC, CASE WHEN v.rk IS NULL OR v.rk = 0 THEN 1 ELSE 0 END, v.rk ASC, m.mkey");
    QList<QCOM_HolderListItem *> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, {{QStringLiteral(":groupId"), groupId}, {QStringLiteral(":stockCode"), currentStock()},
                                 {QStringLiteral(":date"), curDate}})) {
        while (query.next()) {
            auto *item = new QCOM_HolderListItem;
            item->certificateId = query.value(0).toString();
            item->accountName = query.value(1).toString();
            item->rank = query.value(2).toInt();
            item->totalCount = groupdb::countText(query.value(3));
            item->totalRatio = groupdb::ratio2Text(query.value(4));
            item->generalHoldingCount = groupdb::countText(query.value(5));
            item->creditHoldingCount = groupdb::countText(query.value(6));
            item->holderId = groupdb::countText(query.value(7));
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// Gives one row per register date, newest first: date, total, ratio, ordinary shares, credit
// shares, price. Both callers pick these by index, so a change of order must be made there too.
QList<QStringList> dbHolderGroupInfo::periodSums(const QString &dateFrom, const QString &dateTo, const QString &groupId,
                                                 int priceKind)
{
    const QString price = priceColumn(priceKind);
    // NULL holds the price's place for an unknown kind, so the result keeps six columns and the
    // indexes below stay right. A date with no stored price also gives NULL.
    const QString priceSql = price.isEmpty()
        ? QStringLiteral("NULL")
        : QStringLiteral("(SELECT p.%1 FROM holderStockCostInfoTable p WHERE p.TRADEDATE = t.currentAnalyzeDate "
                         "AND p.SECURITYCODE = :stockCode LIMIT 1)")
              .arg(price);
    // The arg call applies to this literal alone, not to the expressions put before it. The left
    // join keeps dates on which the group held nothing, as zeros, so a period has no gaps. Both
    // ends of the range are included.
    const QString sql = groupsql::memberDateSumCtes()
        + QStringLiteral(" "
                         "SELECT t.currentAnalyzeDate, IFNULL(s.tc, 0), IFNULL(s.gc, 0), IFNULL(s.cc, 0), t.totalCount, %1 "
                         "FROM holdingTotalInfoTable t LEFT JOIN sums s ON s.d = t.currentAnalyzeDate "
                         "WHERE t.stockCode = :stockCode AND t.currentAnalyzeDate BETWEEN :dateFrom AND :dateTo "
                         "ORDER BY t.currentAnalyzeDate DESC")
              .arg(priceSql);
    QList<QStringList> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, {{QStringLiteral(":groupId"), groupId}, {QStringLiteral(":stockCode"), currentStock()},
                                 {QStringLiteral(":dateFrom"), dateFrom}, {QStringLiteral(":dateTo"), dateTo}})) {
        while (query.next()) {
            const QString total = groupdb::countText(query.value(1));
            rows << QStringList{query.value(0).toString(), total, shareRatio(total, query.value(4)),
                                groupdb::countText(query.value(2)), groupdb::countText(query.value(3)),
                                groupdb::ratio2Text(query.value(5))};
        }
    }
    return rows;
}

QList<QStringList> dbHolderGroupInfo::getCompareGroupList(const QString &dateFrom, const QString &dateTo,
                                                          const QString &groupId, int priceKind)
{
    LOG_START("Param:%s,%s,%s,%d", dateFrom.toUtf8().constData(), dateTo.toUtf8().constData(),
              groupId.toUtf8().constData(), priceKind);
    QList<QStringList> rows;
    // Widens the six texts to nine: positions 4, 6 and 7 are left empty, credit shares go to 5 and
    // the price to 8. An unknown price kind still gives rows here, unlike in getRangeData.
    for (const QStringList &s : periodSums(dateFrom, dateTo, groupId, priceKind))
        rows << QStringList{s.at(0), s.at(1), s.at(2), s.at(3), QString(), s.at(4), QString(), QString(), s.at(5)};
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QList<QStringList> dbHolderGroupInfo::getRangeData(const QString &dateFrom, const QString &dateTo, const QString &groupId,
                                                   int priceKind)
{
    LOG_START("Param:%s,%s,%s,%d", dateFrom.toUtf8().constData(), dateTo.toUtf8().constData(),
              groupId.toUtf8().constData(), priceKind);
    QList<QStringList> rows;
    // The price is part of what is asked for, so an unknown kind gives an empty list without
    // running the query. Otherwise the rows are date, total, credit shares and price.
    if (!priceColumn(priceKind).isEmpty())
        for (const QStringList &s : periodSums(dateFrom, dateTo, groupId, priceKind))
            rows << QStringList{s.at(0), s.at(1), s.at(4), s.at(5)};
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// Lists a date only when it has both a totals row and at least one holding row. The newest-first
// order matters to getMaxMinDate.
QStringList dbHolderGroupInfo::getDateList()
{
    return dbsql::textColumn(g_workDb,
                             QStringLiteral("SELECT DISTINCT currentAnalyzeDate FROM holdingTotalInfoTable WHERE stockCode = :stockCode "
                                            "AND EXISTS (SELECT 1 FROM holdingDetailTable h WHERE h.stockCode = :stockCode "
                                            "AND h.currentAnalyzeDate = holdingTotalInfoTable.currentAnalyzeDate) "
                                            "ORDER BY currentAnalyzeDate DESC"),
                             {{QStringLiteral(":stockCode"), currentStock()}});
}

// Returns the latest date first, then the earliest. With D3, D2, D1 listed newest first and a
// range covering D1 and D2, the result is D2, D1. A single match fills both places, and no match
// leaves two empty texts. Dates are compared as texts, which needs a fixed-width form with the
// year first.
QStringList dbHolderGroupInfo::getMaxMinDate(const QString &dateFrom, const QString &dateTo)
{
    QStringList result{QString(), QString()};
    for (const QString &date : getDateList()) {
        if (date < dateFrom || date > dateTo)
            continue;
        // The list runs from new to old, so the first match is the latest date, while the other
        // place is overwritten until the earliest remains.
        if (result[0].isEmpty())
            result[0] = date;
        result[1] = date;
    }
    return result;
}

// Gives at most three years, newest first, taken from the first four characters of the date.
// Holding rows aren't asked for, so a year may appear here without a date in getDateList.
QStringList dbHolderGroupInfo::getYearItems()
{
    return dbsql::textColumn(g_workDb,
                             QStringLiteral("SELECT DISTINCT substr(currentAnalyzeDate, 1, 4) AS y FROM holdingTotalInfoTable "
                                            "WHERE stockCode = :stockCode ORDER BY y DESC LIMIT 3"),
                             {{QStringLiteral(":stockCode"), currentStock()}});
}

QString dbHolderGroupInfo::getFileUrl(const QString &kind)
{
    return dbFileUrlTable::getFileUrl(kind);
}

bool dbHolderGroupInfo::updateFileUrl(const QString &folder, const QString &kind)
{
    // Folder comes before kind. Both are QString, so swapped arguments would compile unnoticed.
    return dbFileUrlTable::updateFileUrl(folder, kind);
}
