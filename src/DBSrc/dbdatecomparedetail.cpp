#include "DBSrc/dbdatecomparedetail.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/ShareTransfer.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

// A figure as stored (whole numbers without decimals); NULL as the empty text.
QString figure(const QVariant &value)
{
    return value.isNull() ? QString() : storedFigureText(value);
}

QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QString twoDecimals(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return QString();
    return QString::number(parseDecimalText(value.toString()), 'f', 2);
}

// ":<prefix>0, :<prefix>1, ..." for the values, added to values.
QString inList(const QString &prefix, const QStringList &items, QVariantMap &values)
{
    QStringList names;
    for (int i = 0; i < items.size(); ++i) {
        const QString name = QStringLiteral(":%1%2").arg(prefix).arg(i);
        names << name;
        values.insert(name, items.at(i));
    }
    return names.join(QStringLiteral(", "));
}

// The register rows of one date as the comparison reads them (side 1 for P1, 2 for P2). With a
// top cut (CTE top_<tag>, the date's N largest rows), a holder takes part with all its rows when
// one of its accounts is among them; a row without a holderId only when it is one of them.
QString dateRowsSql(const QString &side, const QString &tag, const QString &dateParam, bool cut)
{
    const QString columns = QStringLiteral("h.rowid AS rid, h.holderId, h.totalCount, h.totalRatio, h.currentRank"
                                           " FROM holdingDetailTable h");
    QString sql = QStringLiteral("SELECT ") + side + QStringLiteral(" AS side, ") + columns
        + QStringLiteral(" WHERE h.stockCode = :stockCode AND h.currentAnalyzeDate = ") + dateParam;
    if (cut)
        sql += QStringLiteral(" AND h.holderId IN (SELECT holderId FROM top_") + tag
            + QStringLiteral(" WHERE holderId IS NOT NULL) UNION ALL SELECT ") + side + QStringLiteral(", ") + columns
            + QStringLiteral(" WHERE h.rowid IN (SELECT rid FROM top_") + tag + QStringLiteral(" WHERE holderId IS NULL)");
    return sql;
}

QString topSql(const QString &tag, const QString &dateParam)
{
    return QStringLiteral("top_") + tag
        + QStringLiteral(" AS (SELECT rowid AS rid, holderId FROM holdingDetailTable"
                         " WHERE stockCode = :stockCode AND currentAnalyzeDate = ") + dateParam
        + QStringLiteral(" ORDER BY totalCount DESC LIMIT :countLength), ");
}

// The row of a holder's largest account at the date: the largest count, then the best rank,
// then the first row.
QString largestAccountSql(const QString &dateParam)
{
    return QStringLiteral("(SELECT b.rowid FROM holdingDetailTable b WHERE b.stockCode = :stockCode"
                          " AND b.currentAnalyzeDate = ") + dateParam
        + QStringLiteral(" AND b.holderId = g.holderId ORDER BY IFNULL(NULLIF(b.totalCount, ''), 0) DESC,"
                         " b.currentRank ASC, b.rowid ASC LIMIT 1)");
}

// The row whose identity the comparison shows for a holder: its largest account at P1, or at P2
// for a holder that left. A holder with one account at the date has its row from the grouping;
// only the few with several accounts look their largest one up.
QString identityRowSql()
{
    return QStringLiteral("CASE WHEN g.n1 = 1 THEN g.rid1 WHEN g.n1 > 1 THEN ")
        + largestAccountSql(QStringLiteral(":currentAnalyzeDate_P1"))
        + QStringLiteral(" WHEN g.n2 = 1 THEN g.rid2 ELSE ") + largestAccountSql(QStringLiteral(":currentAnalyzeDate_P2"))
        + QStringLiteral(" END");
}

// The holders of both dates in one grouping (CTE per), one row per holder: its key (its holderId,
// or the row itself when it has none), the number of its accounts at each date, and at each
// date the sums of count and ratio over its accounts, its best rank (all NULL at a date without
// an account) and one of its rows. The grouping carries numbers only; texts are read from the
// row that gives the holder's identity.
QString perHolderSql(bool cut)
{
    QString sql;
    if (cut)
        sql += topSql(QStringLiteral("p1"), QStringLiteral(":currentAnalyzeDate_P1"))
            + topSql(QStringLiteral("p2"), QStringLiteral(":currentAnalyzeDate_P2"));
    QStringList sides;
    for (const QString &side : {QStringLiteral("1"), QStringLiteral("2")}) {
        const QString when = QStringLiteral("CASE WHEN r.side = ") + side + QStringLiteral(" THEN ");
        sides << QStringLiteral("SUM(r.side = ") + side + QStringLiteral(") AS n") + side
            + QStringLiteral(", MIN(") + when + QStringLiteral("r.currentRank END) AS r") + side
            + QStringLiteral(", SUM(") + when + QStringLiteral("IFNULL(NULLIF(r.totalCount, ''), 0) END) AS c") + side
            + QStringLiteral(", SUM(") + when + QStringLiteral("IFNULL(NULLIF(r.totalRatio, ''), 0) END) AS q") + side
            + QStringLiteral(", MAX(") + when + QStringLiteral("r.rid END) AS rid") + side;
    }
    sql += QStringLiteral("per AS (SELECT IFNULL(r.holderId, -r.rid) AS hkey, MAX(r.holderId) AS holderId, ")
        + sides.join(QStringLiteral(", ")) + QStringLiteral(" FROM (")
        + dateRowsSql(QStringLiteral("1"), QStringLiteral("p1"), QStringLiteral(":currentAnalyzeDate_P1"), cut)
        + QStringLiteral(" UNION ALL ")
        + dateRowsSql(QStringLiteral("2"), QStringLiteral("p2"), QStringLiteral(":currentAnalyzeDate_P2"), cut)
        + QStringLiteral(") r GROUP BY IFNULL(r.holderId, -r.rid))");
    return sql;
}

// A bound text as a number; false when the text is empty or no number.
bool boundNumber(const QString &text, double *value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

const char *const kFactorSql =
    "SELECT transferRatio FROM sharesChangeTable WHERE changeDate > :sBeforeDate AND changeDate <= :sCurrDate"
    " AND (changeReasonType LIKE :bonus OR changeReasonType LIKE :conversion) AND stockCode = :stockCode"
    " ORDER BY changeDate ASC";

} // namespace

void dbDateCompareDetail::setStockDividendList(const QString &currentDate, const QString &earlierDate)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), earlierDate.toUtf8().constData());
    stockDividendList.clear();
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QString::fromLatin1(kFactorSql),
                    {{QStringLiteral(":sBeforeDate"), earlierDate},
                     {QStringLiteral(":sCurrDate"), currentDate},
                     {QStringLiteral(":bonus"), QStringLiteral("%167%")},
                     {QStringLiteral(":conversion"), QStringLiteral("%169%")},
                     {QStringLiteral(":stockCode"), currentStock()}})) {
        while (query.next())
            stockDividendList << ShareTransfer::factorOfRatio(query.value(0));
    }
    LOG_END("Return:%d", int(stockDividendList.size()));
}

QList<double> dbDateCompareDetail::getStockDividendExcelList(const QString &currentDate, const QString &earlierDate)
{
    setStockDividendList(currentDate, earlierDate);
    return stockDividendList;
}

QList<QCOM_HolderCompareItem *> dbDateCompareDetail::getCompareList(
    const QStringList &holderTypes, const QString &changeKinds, const QString &dateP1, const QString &dateP2,
    const QString &countLength, const QStringList &groupIds, const QString &ratioMin, const QString &ratioMax,
    const QString &countMin, const QString &countMax)
{
    LOG_START("Param:%s,%s,%s,%s,%s,%s,%s,%s,%s,%s", holderTypes.join(QLatin1Char(',')).toUtf8().constData(),
              changeKinds.toUtf8().constData(), dateP1.toUtf8().constData(), dateP2.toUtf8().constData(),
              countLength.toUtf8().constData(), groupIds.join(QLatin1Char(',')).toUtf8().constData(),
              ratioMin.toUtf8().constData(), ratioMax.toUtf8().constData(), countMin.toUtf8().constData(),
              countMax.toUtf8().constData());
    QList<QCOM_HolderCompareItem *> rows;
    const bool stable = changeKinds.contains(QLatin1String("01"));
    const bool increased = changeKinds.contains(QLatin1String("04"));
    const bool decreased = changeKinds.contains(QLatin1String("05"));
    const bool both = stable || increased || decreased;
    const bool fresh = changeKinds.contains(QLatin1String("02"));
    const bool exited = changeKinds.contains(QLatin1String("03"));
    if (!both && !fresh && !exited) {
        LOG_END("Return:%d", 0);
        return rows;
    }

    QVariantMap values{{QStringLiteral(":stockCode"), currentStock()},
                       {QStringLiteral(":currentAnalyzeDate_P1"), dateP1},
                       {QStringLiteral(":currentAnalyzeDate_P2"), dateP2}};
    const qint64 length = countLength.trimmed().toLongLong();
    const bool cut = length > 0;
    if (cut)
        values.insert(QStringLiteral(":countLength"), length);

    const bool anyType = holderTypes.isEmpty() || holderTypes == QStringList{QStringLiteral("00")};
    QString typeCondition;
    if (!anyType)
        typeCondition = QStringLiteral(" AND t.holderTypeCode IN (") + inList(QStringLiteral("type"), holderTypes, values)
            + QStringLiteral(")");

    QString sql = QStringLiteral("WITH ") + perHolderSql(cut);

    // Holders of both dates and new holders have an account at P1, exited ones only at P2.
    QStringList kinds;
    if (both || fresh) {
        QString kind = QStringLiteral("(g.n1 > 0");
        if (!both)
            kind += QStringLiteral(" AND g.n2 = 0");
        else if (!fresh)
            kind += QStringLiteral(" AND g.n2 > 0");
        kinds << kind + QStringLiteral(")");
    }
    if (exited)
        kinds << QStringLiteral("(g.n1 = 0 AND g.n2 > 0)");
    const QString holders = QStringLiteral(
                                "SELECT g.hkey AS hkey, g.holderId AS holderId, a.certificateId AS certificateId,"
                                " a.accountName AS accountName, g.r1 AS r1, g.c1 AS c1, g.q1 AS q1, g.r2 AS r2, g.c2 AS c2,"
                                " g.q2 AS q2 FROM per g JOIN holdingDetailTable a ON a.rowid = ")
        + identityRowSql() + QStringLiteral(" WHERE ") + kinds.join(QStringLiteral(" OR "));
    // Few holders are in a group: the group look-ups run for those only.
    const QString grouped = QStringLiteral(
        " CASE WHEN EXISTS (SELECT 1 FROM holderGroupDetailTable e WHERE e.holderId = x.holderId) THEN");

    sql += QStringLiteral(
               " SELECT * FROM (SELECT x.*,"
               " (SELECT GROUP_CONCAT(t.holderTypeCode, ',') FROM holderTypeTable t"
               "   WHERE t.certificateId = x.certificateId AND t.accountName = x.accountName") + typeCondition
        + QStringLiteral(") AS typeCodes,"
                         " (SELECT GROUP_CONCAT(t.holderTypeName, ',') FROM holderTypeTable t"
                         "   WHERE t.certificateId = x.certificateId AND t.accountName = x.accountName") + typeCondition
        + QStringLiteral(") AS typeNames,") + grouped
        + QStringLiteral(" (SELECT GROUP_CONCAT(m.groupName, ',') FROM holderGroupMst m WHERE m.stockCode = :stockCode"
                         "   AND m.groupId IN (SELECT g.groupId FROM holderGroupDetailTable g WHERE g.holderId = x.holderId))"
                         "   END AS groupNames,") + grouped
        + QStringLiteral(" (SELECT GROUP_CONCAT(m.groupId, ',') FROM holderGroupMst m WHERE m.stockCode = :stockCode"
                         "   AND m.groupId IN (SELECT g.groupId FROM holderGroupDetailTable g WHERE g.holderId = x.holderId))"
                         "   END AS groupIds,"
                         " i.currentAddress, i.telephone, i.regionName, i.IDNumber"
                         " FROM (") + holders
        + QStringLiteral(") x LEFT JOIN holderInfoTable i ON i.rowid = COALESCE("
                         " (SELECT s.rowid FROM holderInfoTable s WHERE s.holderId = x.holderId"
                         "   AND s.certificateId = x.certificateId AND s.accountName = x.accountName LIMIT 1),"
                         " (SELECT s.rowid FROM holderInfoTable s WHERE s.holderId = x.holderId ORDER BY s.rowid LIMIT 1))"
                         " WHERE 1 = 1");

    // Group membership is by holderId, for any user and any stock.
    const QString member = QStringLiteral("EXISTS (SELECT 1 FROM holderGroupDetailTable g WHERE g.holderId = x.holderId");
    const bool ungrouped = groupIds.contains(QStringLiteral("99"));
    QStringList listed = groupIds;
    listed.removeAll(QStringLiteral("99"));
    if (groupIds == QStringList{QStringLiteral("00")}) {
        // any holder
    } else if (ungrouped && listed.isEmpty()) {
        sql += QStringLiteral(" AND NOT ") + member + QStringLiteral(")");
    } else if (ungrouped) {
        sql += QStringLiteral(" AND (") + member + QStringLiteral(" AND g.groupId IN (")
            + inList(QStringLiteral("group"), listed, values) + QStringLiteral(")) OR NOT ") + member
            + QStringLiteral("))");
    } else if (listed.isEmpty()) {
        sql += QStringLiteral(" AND 1 = 0");
    } else {
        sql += QStringLiteral(" AND ") + member + QStringLiteral(" AND g.groupId IN (")
            + inList(QStringLiteral("group"), listed, values) + QStringLiteral("))");
    }

    double bound = 0;
    if (boundNumber(ratioMin, &bound)) {
        sql += QStringLiteral(" AND x.q1 >= :ratioMin");
        values.insert(QStringLiteral(":ratioMin"), bound);
    }
    if (boundNumber(ratioMax, &bound)) {
        sql += QStringLiteral(" AND x.q1 <= :ratioMax");
        values.insert(QStringLiteral(":ratioMax"), bound);
    }
    if (boundNumber(countMin, &bound)) {
        sql += QStringLiteral(" AND x.c1 >= :countMin");
        values.insert(QStringLiteral(":countMin"), bound);
    }
    if (boundNumber(countMax, &bound)) {
        sql += QStringLiteral(" AND x.c1 <= :countMax");
        values.insert(QStringLiteral(":countMax"), bound);
    }
    sql += QStringLiteral(") y");
    if (!anyType)
        sql += QStringLiteral(" WHERE y.typeCodes IS NOT NULL");
    sql += QStringLiteral(" ORDER BY y.c1 DESC NULLS LAST, y.r1 ASC NULLS LAST, y.c2 DESC NULLS LAST, y.r2 ASC NULLS LAST");

    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    if (dbsql::exec(query, sql, values)) {
        while (query.next()) {
            const bool hasP1 = !query.value(5).isNull();
            const bool hasP2 = !query.value(8).isNull();
            auto *item = new QCOM_HolderCompareItem;
            item->P1_currentRank = figure(query.value(4));
            item->certificateId = text(query.value(2));
            item->accountName = text(query.value(3));
            item->holderTypeCode = text(query.value(10));
            item->holderTypeName = text(query.value(11));
            item->P1_totalCount = figure(query.value(5));
            item->P1_totalRatio = twoDecimals(query.value(6));
            item->P2_currentRank = figure(query.value(7));
            item->P2_totalCount = figure(query.value(8));
            item->P2_totalRatio = twoDecimals(query.value(9));
            item->holderId = figure(query.value(1));
            item->groupName = text(query.value(12));
            item->groupId = text(query.value(13));
            item->currentAddress = text(query.value(14));
            item->telephone = text(query.value(15));
            item->regionName = text(query.value(16));
            item->IDNumber = text(query.value(17));
            bool keep = true;
            if (hasP1 && hasP2) {
                const qint64 p1 = parseIntegerText(item->P1_totalCount);
                const qint64 p2 = parseIntegerText(item->P2_totalCount);
                const qint64 change = ShareTransfer::difference(p1, p2, stockDividendList);
                item->difference = QString::number(change);
                if (change == 0) {
                    item->changeType = QStringLiteral("0");
                    keep = stable;
                } else if (change > 0) {
                    item->changeType = QStringLiteral("1");
                    keep = increased;
                } else {
                    item->changeType = QStringLiteral("2");
                    keep = decreased;
                }
            } else if (hasP2) {
                item->changeType = QStringLiteral("4");
                item->P1_totalCount = QStringLiteral("0");
                item->P1_totalRatio = QStringLiteral("0.00");
                item->difference = QString::number(-parseIntegerText(item->P2_totalCount));
            } else {
                item->changeType = QStringLiteral("3");
                item->P2_totalCount = QStringLiteral("0");
                item->P2_totalRatio = QStringLiteral("0.00");
                item->difference = item->P1_totalCount;
            }
            if (keep)
                rows << item;
            else
                delete item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

double dbDateCompareDetail::setSharesOutstanding(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    double total = 0;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT totalCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = "
                                   ":currentAnalyzeDate AND stockCode = :stockCode"),
                    {{QStringLiteral(":currentAnalyzeDate"), date}, {QStringLiteral(":stockCode"), currentStock()}})
        && query.next())
        total = parseDecimalText(query.value(0).toString());
    LOG_END("Return:%f", total);
    return total;
}

QList<QPair<QString, QString>> dbDateCompareDetail::getHolderTypeList()
{
    LOG_START("%s", "");
    QList<QPair<QString, QString>> types;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT typeCode, typeName FROM holderTypeMst ORDER BY typeCode ASC")))
        while (query.next())
            types << qMakePair(query.value(0).toString(), query.value(1).toString());
    LOG_END("Return:%d", int(types.size()));
    return types;
}

QList<QPair<QString, QString>> dbDateCompareDetail::getGroupList()
{
    LOG_START("%s", "");
    QList<QPair<QString, QString>> groups;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT groupId, groupName FROM holderGroupMst WHERE stockCode = :stockCode "
                                   "ORDER BY groupId ASC"),
                    {{QStringLiteral(":stockCode"), currentStock()}}))
        while (query.next())
            groups << qMakePair(query.value(0).toString(), query.value(1).toString());
    LOG_END("Return:%d", int(groups.size()));
    return groups;
}

QString dbDateCompareDetail::getGroupName(const QString &groupId)
{
    LOG_START("Param:%s", groupId.toUtf8().constData());
    QString name;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT groupName FROM holderGroupMst WHERE groupId = :groupId AND stockCode = :stockCode"),
                    {{QStringLiteral(":groupId"), groupId}, {QStringLiteral(":stockCode"), currentStock()}})
        && query.next())
        name = query.value(0).toString();
    LOG_END("Return:%s", name.toUtf8().constData());
    return name;
}

qint64 dbDateCompareDetail::getGroupTotalCountRankAtAll(qint64 totalCount, const QString &date)
{
    LOG_START("Param:%lld,%s", static_cast<long long>(totalCount), date.toUtf8().constData());
    qint64 rank = 1;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable WHERE totalCount >= :totalCount "
                                   "AND currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode"),
                    {{QStringLiteral(":totalCount"), totalCount},
                     {QStringLiteral(":currentAnalyzeDate"), date},
                     {QStringLiteral(":stockCode"), currentStock()}})
        && query.next())
        rank = query.value(0).toLongLong() + 1;
    LOG_END("Return:%lld", static_cast<long long>(rank));
    return rank;
}

bool dbDateCompareDetail::checkCompareFilesType(const QString &date1, const QString &date2)
{
    dbNewHolderInfo overview;
    return overview.checkCompareFilesType(date1, date2);
}

QStringList dbDateCompareDetail::getDateList()
{
    LOG_START("%s", "");
    const QStringList dates = dbsql::textColumn(
        g_workDb, QStringLiteral("SELECT DISTINCT syncAnalyzeDate FROM analyzeFileTable WHERE syncAnalyzeDate IS NOT NULL "
                                 "AND syncAnalyzeDate <> '' ORDER BY syncAnalyzeDate DESC"));
    LOG_END("Return:%d", int(dates.size()));
    return dates;
}

QString dbDateCompareDetail::getFileUrl(const QString &kind)
{
    return dbFileUrlTable::getFileUrl(kind);
}

bool dbDateCompareDetail::updateFileUrl(const QString &folder, const QString &kind)
{
    return dbFileUrlTable::updateFileUrl(folder, kind);
}
