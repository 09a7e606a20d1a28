#include "DBSrc/groupholdingsql.h"

namespace groupsql {

QString memberHoldingCtes(GroupScope groups, DateScope dates)
{
    const QString groupFilter = groups == GroupScope::OneGroup
        ? QStringLiteral("d.groupId = :groupId")
        : QStringLiteral("d.groupId IN (SELECT groupId FROM holderGroupMst WHERE stockCode = :stockCode)");
    auto dateFilter = [dates](const QString &alias) {
        return dates == DateScope::OneDate
            ? alias + QStringLiteral(".currentAnalyzeDate = :date")
            : alias + QStringLiteral(".currentAnalyzeDate BETWEEN :dateFrom AND :dateTo");
    };
    auto figures = [](const QString &a) {
        return QStringLiteral("SUM(IFNULL(NULLIF(%1.totalCount, ''), 0)) AS tc, "
                              "SUM(IFNULL(NULLIF(%1.totalRatio, ''), 0)) AS tr, "
                              "SUM(IFNULL(NULLIF(%1.generalHoldingCount, ''), 0)) AS gc, "
                              "SUM(IFNULL(NULLIF(%1.creditHoldingCount, ''), 0)) AS cc")
            .arg(a);
    };
    const QString chosen = QStringLiteral(
        "COALESCE(NULLIF(x.tc, 0), y.tc, 0) AS tc, COALESCE(NULLIF(x.tr, 0), y.tr, 0) AS tr, "
        "COALESCE(NULLIF(x.gc, 0), y.gc, 0) AS gc, COALESCE(NULLIF(x.cc, 0), y.cc, 0) AS cc, x.rk AS rk");
    return QStringLiteral(
               "WITH gm AS ("
               " SELECT d.groupId AS groupId, 'H' || CAST(d.holderId AS INTEGER) AS mkey, CAST(d.holderId AS INTEGER) AS holderId,"
               " MIN(d.certificateId) AS certificateId, MIN(d.accountName) AS accountName"
               " FROM holderGroupDetailTable d WHERE %1 AND d.holderId <> 0 GROUP BY d.groupId, CAST(d.holderId AS INTEGER)"
               " UNION ALL"
               " SELECT d.groupId, 'U' || d.rowid, 0, d.certificateId, d.accountName"
               " FROM holderGroupDetailTable d WHERE %1 AND d.holderId = 0), "
               "gb AS (SELECT DISTINCT holderId FROM gm WHERE holderId <> 0), "
               "hb AS (SELECT h.holderId AS holderId, h.currentAnalyzeDate AS d, %3, MIN(h.currentRank) AS rk"
               " FROM gb JOIN holdingDetailTable h ON h.stockCode = :stockCode AND h.holderId = gb.holderId AND %2"
               " GROUP BY h.holderId, h.currentAnalyzeDate), "
               "cb AS (SELECT c.holderId AS holderId, c.currentAnalyzeDate AS d, %4"
               " FROM gb JOIN creditDetailTable c ON c.stockCode = :stockCode AND c.holderId = gb.holderId AND %5"
               " GROUP BY c.holderId, c.currentAnalyzeDate), "
               "hu AS (SELECT m.mkey AS mkey, h.currentAnalyzeDate AS d, %3, MIN(h.currentRank) AS rk"
               " FROM gm m JOIN holdingDetailTable h ON h.certificateId = m.certificateId AND h.accountName = m.accountName"
               " WHERE m.holderId = 0 AND h.stockCode = :stockCode AND %2 GROUP BY m.mkey, h.currentAnalyzeDate), "
               "cu AS (SELECT m.mkey AS mkey, c.currentAnalyzeDate AS d, %4"
               " FROM gm m JOIN creditDetailTable c ON c.certificateId = m.certificateId AND c.creditAccountName = m.accountName"
               " WHERE m.holderId = 0 AND c.stockCode = :stockCode AND %5 GROUP BY m.mkey, c.currentAnalyzeDate), "
               "mh AS ("
               " SELECT m.groupId AS groupId, m.mkey AS mkey, k.d AS d, %6"
               " FROM (SELECT holderId, d FROM hb UNION SELECT holderId, d FROM cb) k"
               " JOIN gm m ON m.holderId = k.holderId"
               " LEFT JOIN hb x ON x.holderId = k.holderId AND x.d = k.d"
               " LEFT JOIN cb y ON y.holderId = k.holderId AND y.d = k.d"
               " UNION ALL"
               " SELECT m.groupId, m.mkey, k.d, %6"
               " FROM (SELECT mkey, d FROM hu UNION SELECT mkey, d FROM cu) k"
               " JOIN gm m ON m.mkey = k.mkey"
               " LEFT JOIN hu x ON x.mkey = k.mkey AND x.d = k.d"
               " LEFT JOIN cu y ON y.mkey = k.mkey AND y.d = k.d)")
        .arg(groupFilter, dateFilter(QStringLiteral("h")), figures(QStringLiteral("h")), figures(QStringLiteral("c")),
             dateFilter(QStringLiteral("c")), chosen);
}

QString nextGroupIdSql()
{
    // Member rows left behind by a group removed elsewhere count too, so that a new group never
    // adopts them.
    return QStringLiteral("SELECT IFNULL(MAX(n), 1) + 1 FROM (SELECT MAX(CAST(groupId AS INTEGER)) AS n FROM holderGroupMst "
                          "UNION ALL SELECT MAX(CAST(groupId AS INTEGER)) FROM holderGroupDetailTable)");
}

} // namespace groupsql
