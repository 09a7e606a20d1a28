#include "dbnewholderinfoforab.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

const QString kTypeAll = QStringLiteral("00");
const QString kRegionAll = QStringLiteral("全部");

QString codeA() { return g_appConfig ? g_appConfig->aShareCode : QString(); }
QString codeB() { return g_appConfig ? g_appConfig->bShareCode : QString(); }

qint64 wholeValue(const QVariant &value)
{
    return qint64(std::llround(parseDecimalText(value.toString())));
}

// ":name0,:name1,..." for the values, bound into values.
QString inList(const QString &name, const QStringList &list, QVariantMap &values)
{
    QStringList marks;
    for (int i = 0; i < list.size(); ++i) {
        const QString mark = QStringLiteral(":%1%2").arg(name).arg(i);
        marks << mark;
        values.insert(mark, list.at(i));
    }
    return marks.join(QLatin1Char(','));
}

// A filter list is off when empty or exactly the one "all" entry.
QStringList activeFilter(const QStringList &list, const QString &allEntry)
{
    if (list.isEmpty() || (list.size() == 1 && list.first() == allEntry))
        return QStringList();
    return list;
}

// A percentage of the A+B total with two decimals; "0" when the guard figure or the total is 0.
QString abRatio(qint64 value, qint64 guard, qint64 total)
{
    if (guard == 0 || total == 0)
        return QStringLiteral("0");
    return ratioText(double(value), double(total), QStringLiteral("0"));
}

// The B date of an A+B date (no logging: a step of the list statements).
QString pairedBDate(const QString &date)
{
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT currentAnalyzeDate FROM analyzeFileTable WHERE syncAnalyzeDate = :date "
                                   "AND stockCode = :stockCode ORDER BY currentAnalyzeDate LIMIT 1"),
                    {{":date", date}, {":stockCode", codeB()}})
        && query.next())
        return query.value(0).toString();
    return QString();
}

// The account rows of merged rank r in the A register (:stockCodeA at the A+B date) or the B
// register (:stockCodeB at the B date).
QString rankRows(const QString &columns, const QString &rank)
{
    return QStringLiteral("SELECT %1 FROM holdingDetailTable WHERE stockCode = :stockCodeA AND currentAnalyzeDate = "
                          ":currentAnalyzeDate AND currentRankABUnion = %2 UNION ALL SELECT %1 FROM holdingDetailTable "
                          "WHERE stockCode = :stockCodeB AND currentAnalyzeDate = :currentAnalyzeDateB "
                          "AND currentRankABUnion = %2")
        .arg(columns, rank);
}

// A column of the holder numbered n.r: from its A row, else from its B row (the first account
// of the register), read from the rank index alone.
QString rankColumn(const char *column, const char *rank)
{
    return QStringLiteral("COALESCE((SELECT %1 FROM holdingDetailTable WHERE stockCode = :stockCodeA AND "
                          "currentAnalyzeDate = :currentAnalyzeDate AND currentRankABUnion = %2 LIMIT 1), "
                          "(SELECT %1 FROM holdingDetailTable WHERE stockCode = :stockCodeB AND currentAnalyzeDate = "
                          ":currentAnalyzeDateB AND currentRankABUnion = %2 LIMIT 1))")
        .arg(QLatin1String(column), QLatin1String(rank));
}

// The holders of a pair in merged-rank order, as a statement "SELECT %1 FROM ..." whose %1
// takes the columns. The matching numbers the holders of a pair 1, 2, 3 ... (every row of one
// holder in both registers carries its number), so the list walks the numbers and fetches each
// holder's row through the rank index: a page of the list reads only the holders up to its end,
// and the show count is the last number taken. Every step is a lookup of its own (no join), so
// no statement ever builds a filter over the whole holding table; a holder counts once however
// many holderInfoTable rows it has.
QString holderListFrom(const QString &date, const QStringList &holderTypes, const QString &countLength,
                       const QStringList &regions, QVariantMap &values)
{
    values.insert(QStringLiteral(":currentAnalyzeDate"), date);
    values.insert(QStringLiteral(":currentAnalyzeDateB"), pairedBDate(date));
    values.insert(QStringLiteral(":stockCodeA"), codeA());
    values.insert(QStringLiteral(":stockCodeB"), codeB());
    const qint64 limit = qMax<qint64>(0, parseIntegerText(countLength.trimmed()));
    QString last = QStringLiteral(
        "MAX(IFNULL((SELECT MAX(currentRankABUnion) FROM holdingDetailTable WHERE stockCode = :stockCodeA "
        "AND currentAnalyzeDate = :currentAnalyzeDate AND currentRankABUnion IS NOT NULL), 0), "
        "IFNULL((SELECT MAX(currentRankABUnion) FROM holdingDetailTable WHERE stockCode = :stockCodeB "
        "AND currentAnalyzeDate = :currentAnalyzeDateB AND currentRankABUnion IS NOT NULL), 0))");
    if (limit > 0) {
        values.insert(QStringLiteral(":countLength"), limit);
        last = QStringLiteral("MIN(:countLength, %1)").arg(last);
    }
    const QStringList types = activeFilter(holderTypes, kTypeAll);
    const QStringList regionList = activeFilter(regions, kRegionAll);
    const QString typeCondition = types.isEmpty()
        ? QString()
        : QStringLiteral(" AND t.holderTypeCode IN (%1)").arg(inList(QStringLiteral("type"), types, values));
    const QString regionCondition = regionList.isEmpty()
        ? QString()
        : QStringLiteral(" AND i.regionName IN (%1)").arg(inList(QStringLiteral("region"), regionList, values));
    // Only a matched A date is an A+B date.
    const QString matched = QStringLiteral(
        "EXISTS (SELECT 1 FROM analyzeFileTable WHERE stockCode = :stockCodeA AND currentAnalyzeDate = "
        ":currentAnalyzeDate AND syncAnalyzeDate = :currentAnalyzeDate)");
    return QStringLiteral(
               "WITH RECURSIVE n(r) AS (SELECT 1 WHERE %1 AND %2 >= 1 UNION ALL SELECT r + 1 FROM n WHERE r < %2), "
               // OFFSET 0 keeps c a co-routine: each holder's lookups run once, as the rows are
               // read (a flattened c would repeat them wherever a column is used).
               "c(r, cert, name, hid) AS (SELECT r, %6, %7, %8 FROM n LIMIT -1 OFFSET 0) "
               "SELECT %4 FROM c WHERE c.hid IS NOT NULL "
               "AND EXISTS (SELECT 1 FROM holderInfoTable i WHERE i.holderId = c.hid%3) "
               "AND EXISTS (SELECT 1 FROM holderTypeTable t WHERE t.certificateId = c.cert AND t.accountName = c.name%5)")
        .arg(matched, last, regionCondition, QStringLiteral("%1"), typeCondition, rankColumn("certificateId", "n.r"),
             rankColumn("accountName", "n.r"), rankColumn("holderId", "n.r"));
}

// The number of rows of the list. The order does not matter here, so each register's ranked
// rows are read straight along the rank index (no lookup per number): the A rows, one per
// number (its first account, as the list takes it), then the B rows of numbers without an A
// row, each holder passing the same filters as in the list. The whole list without filters
// counts the A numbers and takes off those whose first account fails the list's checks.
QString holderListCountSql(const QString &date, const QStringList &holderTypes, const QString &countLength,
                           const QStringList &regions, QVariantMap &values)
{
    values.insert(QStringLiteral(":currentAnalyzeDate"), date);
    values.insert(QStringLiteral(":currentAnalyzeDateB"), pairedBDate(date));
    values.insert(QStringLiteral(":stockCodeA"), codeA());
    values.insert(QStringLiteral(":stockCodeB"), codeB());
    const qint64 limit = qMax<qint64>(0, parseIntegerText(countLength.trimmed()));
    QString cut;
    if (limit > 0) {
        values.insert(QStringLiteral(":countLength"), limit);
        cut = QStringLiteral(" AND currentRankABUnion <= :countLength");
    }
    const QStringList types = activeFilter(holderTypes, kTypeAll);
    const QStringList regionList = activeFilter(regions, kRegionAll);
    const QString typeCondition = types.isEmpty()
        ? QString()
        : QStringLiteral(" AND t.holderTypeCode IN (%1)").arg(inList(QStringLiteral("type"), types, values));
    const QString regionCondition = regionList.isEmpty()
        ? QString()
        : QStringLiteral(" AND i.regionName IN (%1)").arg(inList(QStringLiteral("region"), regionList, values));
    const QString filters = QStringLiteral(
                                "EXISTS (SELECT 1 FROM holderInfoTable i WHERE i.holderId = c.hid%1) AND EXISTS (SELECT 1 "
                                "FROM holderTypeTable t WHERE t.certificateId = c.cert AND t.accountName = c.name%2)")
                                .arg(regionCondition, typeCondition);
    // MIN(certificateId) makes the other columns those of the holder's first account.
    const QString ranked = QStringLiteral(
        "(SELECT currentRankABUnion AS r, holderId AS hid, MIN(certificateId) AS cert, accountName AS name "
        "FROM holdingDetailTable WHERE stockCode = %1 AND currentAnalyzeDate = %2 AND currentRankABUnion IS NOT NULL%3 "
        "GROUP BY currentRankABUnion) c");
    const QString matched = QStringLiteral(
        "EXISTS (SELECT 1 FROM analyzeFileTable WHERE stockCode = :stockCodeA AND currentAnalyzeDate = "
        ":currentAnalyzeDate AND syncAnalyzeDate = :currentAnalyzeDate)");
    // The B rows of numbers without an A row, each holder checked on its own (the B register is
    // the small one).
    const QString bOnly = QStringLiteral(
                              "(SELECT COUNT(*) FROM %1 WHERE NOT EXISTS (SELECT 1 FROM holdingDetailTable a WHERE "
                              "a.stockCode = :stockCodeA AND a.currentAnalyzeDate = :currentAnalyzeDate AND "
                              "a.currentRankABUnion = c.r) AND %2)")
                              .arg(ranked.arg(QStringLiteral(":stockCodeB"), QStringLiteral(":currentAnalyzeDateB"), cut),
                                   filters);
    if (limit == 0 && types.isEmpty() && regionList.isEmpty()) {
        // The whole list without filters: every A number counts unless the holder of its first
        // account has no holderInfoTable row or that account no holderTypeTable row. Such holders
        // are few, so they are found by walking the A register and the two tables side by side
        // in key order (a merge of sorted index ranges, no lookup per holder), then each number
        // they hold is checked as the list checks it. "LIMIT -1" keeps each EXCEPT's ORDER BY, and
        // so the merge (a subquery in FROM otherwise drops its order and the EXCEPT goes through a
        // temporary tree of the whole register); the sides leave NULLs out of the tables' keys
        // and the join back uses IS, so an account with an empty id or name counts as failing,
        // as the list's "=" makes it.
        const QString missing = QStringLiteral(
            "bad(r) AS (SELECT x.currentRankABUnion FROM (SELECT holderId FROM holdingDetailTable WHERE stockCode = "
            ":stockCodeA AND currentAnalyzeDate = :currentAnalyzeDate EXCEPT SELECT holderId FROM holderInfoTable WHERE "
            "holderId IS NOT NULL ORDER BY 1 LIMIT -1) f CROSS JOIN holdingDetailTable x ON x.stockCode = :stockCodeA "
            "AND x.currentAnalyzeDate = :currentAnalyzeDate AND x.holderId IS f.holderId WHERE x.currentRankABUnion IS "
            "NOT NULL UNION SELECT x.currentRankABUnion FROM (SELECT certificateId, accountName FROM holdingDetailTable "
            "WHERE stockCode = :stockCodeA AND currentAnalyzeDate = :currentAnalyzeDate EXCEPT SELECT certificateId, "
            "accountName FROM holderTypeTable WHERE certificateId IS NOT NULL AND accountName IS NOT NULL "
            "ORDER BY 1, 2 LIMIT -1) f CROSS JOIN holdingDetailTable x ON x.stockCode = :stockCodeA AND "
            "x.currentAnalyzeDate = :currentAnalyzeDate AND x.certificateId IS f.certificateId AND x.accountName IS "
            "f.accountName WHERE x.currentRankABUnion IS NOT NULL), "
            // OFFSET 0 keeps c a co-routine, as in the list.
            "c(r, cert, name, hid) AS (SELECT r, %1, %2, %3 FROM bad LIMIT -1 OFFSET 0)")
                                    .arg(rankColumn("certificateId", "bad.r"), rankColumn("accountName", "bad.r"),
                                         rankColumn("holderId", "bad.r"));
        return QStringLiteral(
                   "WITH %1 SELECT CASE WHEN %2 THEN (SELECT COUNT(DISTINCT currentRankABUnion) FROM holdingDetailTable "
                   "WHERE stockCode = :stockCodeA AND currentAnalyzeDate = :currentAnalyzeDate AND currentRankABUnion IS "
                   "NOT NULL) - (SELECT COUNT(*) FROM c WHERE NOT (c.hid IS NOT NULL AND %3)) + %4 ELSE 0 END")
            .arg(missing, matched, filters, bOnly);
    }
    const QString rankedA = ranked.arg(QStringLiteral(":stockCodeA"), QStringLiteral(":currentAnalyzeDate"), cut);
    return QStringLiteral("SELECT CASE WHEN %1 THEN (SELECT COUNT(*) FROM %2 WHERE %3) + %4 ELSE 0 END")
        .arg(matched, rankedA, filters, bOnly);
}

QString holderListSql(const QString &date, const QStringList &holderTypes, const QString &countLength,
                      const QStringList &regions, QVariantMap &values)
{
    const QString from = holderListFrom(date, holderTypes, countLength, regions, values);
    const QStringList types = activeFilter(holderTypes, kTypeAll);
    const QStringList regionList = activeFilter(regions, kRegionAll);
    const QString typeCondition = types.isEmpty()
        ? QString()
        : QStringLiteral(" AND t.holderTypeCode IN (%1)").arg(inList(QStringLiteral("rtype"), types, values));
    const QString regionCondition = regionList.isEmpty()
        ? QString()
        : QStringLiteral(" AND i.regionName IN (%1)").arg(inList(QStringLiteral("rregion"), regionList, values));
    const QString columns = QStringLiteral(
        "c.r, c.cert, c.name, c.hid, %4, "
        "(SELECT i.regionName FROM holderInfoTable i WHERE i.holderId = c.hid%1 ORDER BY i.rowid LIMIT 1), "
        "(SELECT IFNULL(GROUP_CONCAT(tc), '') || char(31) || IFNULL(GROUP_CONCAT(tn), '') FROM "
        "  (SELECT t.holderTypeCode AS tc, t.holderTypeName AS tn FROM holderTypeTable t "
        "   WHERE t.certificateId = c.cert AND t.accountName = c.name%2 ORDER BY t.rowid)), "
        "(SELECT SUM(IFNULL(NULLIF(tc, ''), 0)) || char(31) || SUM(IFNULL(NULLIF(gc, ''), 0)) || char(31) "
        "  || SUM(IFNULL(NULLIF(cc, ''), 0)) || char(31) || GROUP_CONCAT(DISTINCT sc) FROM (%3)), "
        "(SELECT GROUP_CONCAT(name) FROM (SELECT gm.groupName AS name FROM (SELECT DISTINCT holderId, groupId, userId "
        "  FROM holderGroupDetailTable WHERE holderId = c.hid) d "
        "  CROSS JOIN holderGroupMst gm ON gm.groupId = d.groupId ORDER BY d.groupId, d.userId, gm.userId))")
                                .arg(regionCondition, typeCondition,
                                     rankRows(QStringLiteral("totalCount AS tc, generalHoldingCount AS gc, "
                                                             "creditHoldingCount AS cc, stockCode AS sc"),
                                              QStringLiteral("c.r")),
                                     rankColumn("executivesPositionName", "c.r"));
    return from.arg(columns);
}

QString wholeText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return QStringLiteral("0");
    return QString::number(qint64(std::llround(d)));
}

QList<QCOM_HolderListItem *> readHolderList(const QString &sql, const QVariantMap &values, qint64 totalShares)
{
    QList<QCOM_HolderListItem *> rows;
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    if (!dbsql::exec(query, sql, values))
        return rows;
    const QString a = codeA();
    const QString b = codeB();
    while (dbsql::nextRow(query)) {
        auto *item = new QCOM_HolderListItem;
        item->flag = QStringLiteral("0");
        item->rank = query.value(0).toInt();
        item->certificateId = query.value(1).toString();
        item->accountName = query.value(2).toString();
        item->holderId = storedFigureText(query.value(3));
        item->executivesPositionName = query.value(4).toString();
        item->regionName = query.value(5).toString();
        const QString types = query.value(6).toString();
        const int separator = types.indexOf(QChar(31));
        item->holderTypeCode = types.left(qMax(0, separator));
        item->holderTypeName = separator < 0 ? QString() : types.mid(separator + 1);
        const QStringList sums = query.value(7).toString().split(QChar(31));
        item->totalCount = wholeText(sums.value(0));
        item->generalHoldingCount = wholeText(sums.value(1));
        item->creditHoldingCount = wholeText(sums.value(2));
        item->shareClassText = dbNewHolderInfoForAB::stockClassText(sums.value(3), a, b);
        item->totalRatio = totalShares == 0 ? QStringLiteral("0")
                                            : ratioText(parseDecimalText(item->totalCount), double(totalShares));
        const QString groups = query.value(8).toString();
        item->groupName = groups.isEmpty() ? QStringLiteral("--") : groups;
        rows << item;
    }
    return rows;
}

QString joinedList(const QStringList &list) { return list.join(QLatin1Char(',')); }

} // namespace

QString dbNewHolderInfoForAB::stockClassText(const QString &stockDistinguish, const QString &aCode, const QString &bCode)
{
    const QStringList parts = stockDistinguish.split(QLatin1Char(','));
    if (parts.size() >= 2)
        return QStringLiteral("A股,B股");
    const QString code = parts.first();
    if (!code.isEmpty() && code == aCode)
        return QStringLiteral("A股");
    if (!code.isEmpty() && code == bCode)
        return QStringLiteral("B股");
    return QStringLiteral("--");
}

QStringList dbNewHolderInfoForAB::getDateList()
{
    LOG_START("%s", "");
    // The view's dates with holders, without adding up the holders of every pair first.
    const QStringList dates = dbsql::textColumn(
        g_workDb,
        QStringLiteral("SELECT DISTINCT p.syncAnalyzeDate FROM analyzeFileTable p WHERE p.syncAnalyzeDate IS NOT NULL "
                       "AND EXISTS (SELECT 1 FROM holdingDetailTable h WHERE h.stockCode = p.stockCode "
                       "AND h.currentAnalyzeDate = p.currentAnalyzeDate) ORDER BY p.syncAnalyzeDate DESC"));
    LOG_END("Return:%d", int(dates.size()));
    return dates;
}

QString dbNewHolderInfoForAB::getCurrentDateB(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QString dateB;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT currentAnalyzeDate FROM analyzeFileTable WHERE syncAnalyzeDate = "
                                   ":syncAnalyzeDate AND stockCode = :stockCode ORDER BY currentAnalyzeDate LIMIT 1"),
                    {{":syncAnalyzeDate", date}, {":stockCode", codeB()}})
        && query.next())
        dateB = query.value(0).toString();
    LOG_END("Return:%s", dateB.toUtf8().constData());
    return dateB;
}

bool dbNewHolderInfoForAB::checkDataByDate(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QSqlQuery query(g_workDb);
    const bool found =
        dbsql::exec(query,
                    QStringLiteral("SELECT EXISTS (SELECT 1 FROM analyzeFileTable p CROSS JOIN holdingDetailTable h "
                                   "ON h.stockCode = p.stockCode AND h.currentAnalyzeDate = p.currentAnalyzeDate "
                                   "WHERE p.syncAnalyzeDate = :date)"),
                    {{":date", date}})
        && query.next() && query.value(0).toInt() > 0;
    LOG_END("Return:%d", found ? 1 : 0);
    return found;
}

QString dbNewHolderInfoForAB::getMinDate()
{
    LOG_START("%s", "");
    QString date;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT MIN(currentAnalyzeDate) FROM holdingTotalInfoTableView")) && query.next())
        date = query.value(0).toString();
    LOG_END("Return:%s", date.toUtf8().constData());
    return date;
}

qint64 dbNewHolderInfoForAB::getTotalCount(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    qint64 total = 0;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT totalCount FROM holdingTotalInfoTableView WHERE currentAnalyzeDate = :date"),
                    {{":date", date}})
        && query.next())
        total = wholeValue(query.value(0));
    LOG_END("Return:%lld", total);
    return total;
}

QStringList dbNewHolderInfoForAB::getHolderCountAndTotalCount(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QStringList result;
    QSqlQuery query(g_workDb);
    // One aggregate row: "0" and an empty total when the date has no totals row. The holders of
    // the pair are those of the A register plus those of the B register without A rows; each
    // register's holders are read in holder order along its (stock, date, holder) index, so
    // neither count has to sort or de-duplicate the whole pair.
    const QString aMatched = QStringLiteral(
        "EXISTS (SELECT 1 FROM analyzeFileTable WHERE stockCode = :stockCodeA AND currentAnalyzeDate = :date "
        "AND syncAnalyzeDate = :date)");
    if (dbsql::exec(query,
                    QStringLiteral("SELECT CASE WHEN t.currentAnalyzeDate IS NULL THEN 0 ELSE "
                                   "(SELECT COUNT(DISTINCT holderId) FROM holdingDetailTable WHERE stockCode = "
                                   ":stockCodeA AND currentAnalyzeDate = :date AND %1) + "
                                   "(SELECT COUNT(*) FROM (SELECT DISTINCT holderId FROM holdingDetailTable WHERE stockCode = "
                                   ":stockCodeB AND currentAnalyzeDate = (SELECT currentAnalyzeDate FROM analyzeFileTable "
                                   "WHERE stockCode = :stockCodeB AND syncAnalyzeDate = :date ORDER BY currentAnalyzeDate "
                                   "LIMIT 1) AND holderId IS NOT NULL) b WHERE NOT (%1 AND EXISTS "
                                   "(SELECT 1 FROM holdingDetailTable a WHERE a.stockCode = :stockCodeA AND "
                                   "a.currentAnalyzeDate = :date AND a.holderId = b.holderId))) END, t.totalCount "
                                   "FROM (SELECT 1) one LEFT JOIN holdingTotalInfoTableView t "
                                   "ON t.currentAnalyzeDate = :date")
                        .arg(aMatched),
                    {{":date", date}, {":stockCodeA", codeA()}, {":stockCodeB", codeB()}})
        && query.next())
        result << storedFigureText(query.value(0)) << storedFigureText(query.value(1));
    else
        result << QString() << QString();
    LOG_END("Return:%s", result.join(QLatin1Char(',')).toUtf8().constData());
    return result;
}

namespace {

// Sum of the 100 largest holdings of one register (one row per account).
const char *const kTop100Of =
    "(SELECT IFNULL(SUM(IFNULL(NULLIF(totalCount, ''), 0)), 0) FROM (SELECT totalCount FROM holdingDetailTable "
    "WHERE stockCode = %1 AND currentAnalyzeDate = %2 ORDER BY totalCount DESC LIMIT 100))";

// Sum of the 100 largest holders of the pair: the holders numbered 1 to 100 by the matching,
// which numbers them by combined holding. analyzeFileTable has a row per imported file, and a
// register date often has two (the ordinary and the credit register): the pair's registers are
// folded to one row each before their holdings are read, as the union views fold them.
const char *const kUnionTop100 =
    "(SELECT IFNULL(SUM(IFNULL(NULLIF(x.totalCount, ''), 0)), 0) FROM (SELECT DISTINCT stockCode, "
    "currentAnalyzeDate FROM analyzeFileTable WHERE syncAnalyzeDate = :currentAnalyzeDate) p CROSS JOIN "
    "holdingDetailTable x ON x.stockCode = p.stockCode AND x.currentAnalyzeDate = p.currentAnalyzeDate "
    "AND x.currentRankABUnion <= 100 AND x.currentRankABUnion IS NOT NULL)";

} // namespace

QVector<qint64> dbNewHolderInfoForAB::getHolderCountByDate(const QString &date, const QString &dateB)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), dateB.toUtf8().constData());
    QVector<qint64> result(3, 0);
    QSqlQuery query(g_workDb);
    const QString sql = QStringLiteral("SELECT t.totalCount, %1, %2 FROM holdingTotalInfoTableView t "
                                       "WHERE t.currentAnalyzeDate = :currentAnalyzeDate")
                            .arg(QString::fromLatin1(kTop100Of).arg(QStringLiteral(":stockCodeA"), QStringLiteral(":currentAnalyzeDate")),
                                 QString::fromLatin1(kTop100Of).arg(QStringLiteral(":stockCodeB"), QStringLiteral(":currentAnalyzeDateB")));
    if (dbsql::exec(query, sql,
                    {{":currentAnalyzeDate", date},
                     {":currentAnalyzeDateB", dateB},
                     {":stockCodeA", codeA()},
                     {":stockCodeB", codeB()}})
        && query.next()) {
        for (int i = 0; i < 3; ++i)
            result[i] = wholeValue(query.value(i));
    }
    LOG_END("Return:%lld,%lld,%lld", result[0], result[1], result[2]);
    return result;
}

QStringList dbNewHolderInfoForAB::getHolderCountAndRatioByDate(const QString &date, const QString &dateB)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), dateB.toUtf8().constData());
    QStringList figures;
    QSqlQuery query(g_workDb);
    const QString sql =
        QStringLiteral("SELECT t.creditHoldingCount, t.controllingHolderHoldingCount, t.totalCount, "
                       "t.totalAccountCount, t.bigHoldersHoldingCount, %1, %2, %3 FROM holdingTotalInfoTableView t "
                       "WHERE t.currentAnalyzeDate = :currentAnalyzeDate")
            .arg(QLatin1String(kUnionTop100),
                 QString::fromLatin1(kTop100Of).arg(QStringLiteral(":stockCodeA"), QStringLiteral(":currentAnalyzeDate")),
                 QString::fromLatin1(kTop100Of).arg(QStringLiteral(":stockCodeB"), QStringLiteral(":currentAnalyzeDateB")));
    if (dbsql::exec(query, sql,
                    {{":currentAnalyzeDate", date},
                     {":currentAnalyzeDateB", dateB},
                     {":stockCodeA", codeA()},
                     {":stockCodeB", codeB()}})
        && query.next()) {
        const qint64 credit = wholeValue(query.value(0));
        const qint64 controlling = wholeValue(query.value(1));
        const qint64 total = wholeValue(query.value(2));
        const qint64 accounts = wholeValue(query.value(3));
        const qint64 top = wholeValue(query.value(5));
        const qint64 topA = wholeValue(query.value(6));
        const qint64 topB = wholeValue(query.value(7));
        // The zero guard tests the A+B total as well as the top-100 holding: a register with
        // holdings but no total shares must not divide by zero.
        figures << QString::number(credit) << abRatio(credit, top, total) << QString::number(top)
                << abRatio(top, top, total) << QString::number(controlling) << abRatio(controlling, top, total)
                << QString::number(total) << QString::number(accounts) << QString::number(topA)
                << QString::number(topB) << abRatio(topA, top, total) << abRatio(topB, top, total);
    } else {
        for (int i = 0; i < 12; ++i)
            figures << QString();
    }
    LOG_END("Return:%s", figures.join(QLatin1Char(',')).toUtf8().constData());
    return figures;
}

QList<QCOM_HolderListItem *> dbNewHolderInfoForAB::getHolderListByDate(const QString &date, const QStringList &holderTypes,
                                                                       const QString &countLength,
                                                                       const QStringList &regions, qint64 totalShares)
{
    LOG_START("Param:%s,%s,%s,%s", date.toUtf8().constData(), joinedList(holderTypes).toUtf8().constData(),
              countLength.toUtf8().constData(), joinedList(regions).toUtf8().constData());
    QVariantMap values;
    const QString sql = holderListSql(date, holderTypes, countLength, regions, values);
    const QList<QCOM_HolderListItem *> rows = readHolderList(sql, values, totalShares);
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QList<QCOM_HolderListItem *> dbNewHolderInfoForAB::getHolderListPageByDate(const QString &date,
                                                                           const QStringList &holderTypes,
                                                                           const QString &countLength,
                                                                           const QStringList &regions,
                                                                           qint64 totalShares, int offset, int pageSize)
{
    LOG_START("Param:%s,%s,%s,%s,%d,%d", date.toUtf8().constData(), joinedList(holderTypes).toUtf8().constData(),
              countLength.toUtf8().constData(), joinedList(regions).toUtf8().constData(), offset, pageSize);
    QList<QCOM_HolderListItem *> rows;
    if (pageSize > 0) {
        QVariantMap values{{":pageSize", pageSize}, {":pageOffset", qMax(0, offset)}};
        const QString sql = holderListSql(date, holderTypes, countLength, regions, values)
            + QStringLiteral(" LIMIT :pageSize OFFSET :pageOffset");
        rows = readHolderList(sql, values, totalShares);
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

int dbNewHolderInfoForAB::getHolderListCountByDate(const QString &date, const QStringList &holderTypes,
                                                   const QString &countLength, const QStringList &regions)
{
    LOG_START("Param:%s,%s,%s,%s", date.toUtf8().constData(), joinedList(holderTypes).toUtf8().constData(),
              countLength.toUtf8().constData(), joinedList(regions).toUtf8().constData());
    QVariantMap values;
    const QString sql = holderListCountSql(date, holderTypes, countLength, regions, values);
    int count = 0;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, values) && query.next())
        count = query.value(0).toInt();
    LOG_END("Return:%d", count);
    return count;
}

QList<QPair<QString, QString>> dbNewHolderInfoForAB::getHolderTypeList()
{
    LOG_START("%s", "");
    QList<QPair<QString, QString>> types;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT typeCode, typeName FROM holderTypeMst ORDER BY typeCode ASC"))) {
        while (dbsql::nextRow(query))
            types << qMakePair(query.value(0).toString(), query.value(1).toString());
    }
    LOG_END("Return:%d", int(types.size()));
    return types;
}

QString dbNewHolderInfoForAB::getFileUrl(const QString &kind)
{
    return dbFileUrlTable::getFileUrl(kind);
}

bool dbNewHolderInfoForAB::updateFileUrl(const QString &folder, const QString &kind)
{
    return dbFileUrlTable::updateFileUrl(folder, kind);
}
