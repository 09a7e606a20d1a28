#include "DBSrc/groupholdingsql.h"

namespace groupsql {

QString chosenFigures(const QString &alias)
{
    return QStringLiteral("COALESCE(NULLIF(%1.htc, 0), %1.ctc, 0) AS tc, COALESCE(NULLIF(%1.htr, 0), %1.ctr, 0) AS tr, "
                          "COALESCE(NULLIF(%1.hgc, 0), %1.cgc, 0) AS gc, COALESCE(NULLIF(%1.hcc, 0), %1.ccc, 0) AS cc")
        .arg(alias);
}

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
    // Ordinary rows give their figures (a missing figure read as 0) and null credit figures;
    // credit rows the other way round. Summed per holder and date, a figure of a register the
    // holder has no row in stays null.
    auto ordinary = [](const QString &a) {
        return QStringLiteral("IFNULL(NULLIF(%1.totalCount, ''), 0) AS htc, IFNULL(NULLIF(%1.totalRatio, ''), 0) AS htr, "
                              "IFNULL(NULLIF(%1.generalHoldingCount, ''), 0) AS hgc, IFNULL(NULLIF(%1.creditHoldingCount, ''), 0) AS hcc, "
                              "NULL AS ctc, NULL AS ctr, NULL AS cgc, NULL AS ccc, %1.currentRank AS rk")
            .arg(a);
    };
    auto credit = [](const QString &a) {
        return QStringLiteral("NULL, NULL, NULL, NULL, IFNULL(NULLIF(%1.totalCount, ''), 0), IFNULL(NULLIF(%1.totalRatio, ''), 0), "
                              "IFNULL(NULLIF(%1.generalHoldingCount, ''), 0), IFNULL(NULLIF(%1.creditHoldingCount, ''), 0), NULL")
            .arg(a);
    };
    const QString sums = QStringLiteral("SUM(htc) AS htc, SUM(htr) AS htr, SUM(hgc) AS hgc, SUM(hcc) AS hcc, "
                                        "SUM(ctc) AS ctc, SUM(ctr) AS ctr, SUM(cgc) AS cgc, SUM(ccc) AS ccc, MIN(rk) AS rk");
    const QString chosen = chosenFigures(QStringLiteral("x")) + QStringLiteral(", x.rk AS rk");
    return QStringLiteral(
               "WITH gm AS ("
               " SELECT d.groupId AS groupId, 'H' || CAST(d.holderId AS INTEGER) AS mkey, CAST(d.holderId AS INTEGER) AS holderId,"
               " MIN(d.certificateId) AS certificateId, MIN(d.accountName) AS accountName"
               " FROM holderGroupDetailTable d WHERE %1 AND d.holderId <> 0 GROUP BY d.groupId, CAST(d.holderId AS INTEGER)"
               " UNION ALL"
               " SELECT d.groupId, 'U' || d.rowid, 0, d.certificateId, d.accountName"
               " FROM holderGroupDetailTable d WHERE %1 AND d.holderId = 0), "
               "gb AS (SELECT DISTINCT holderId FROM gm WHERE holderId <> 0), "
               // Bound holders through the (stockCode, holderId, date) indexes, one look-up per holder.
               "hb AS (SELECT holderId, d, %5 FROM ("
               "  SELECT h.holderId AS holderId, h.currentAnalyzeDate AS d, %3 FROM holdingDetailTable h"
               "  WHERE h.stockCode = :stockCode AND h.holderId IN (SELECT holderId FROM gb) AND %2"
               "  UNION ALL SELECT c.holderId, c.currentAnalyzeDate, %4 FROM creditDetailTable c"
               "  WHERE c.stockCode = :stockCode AND c.holderId IN (SELECT holderId FROM gb) AND %6)"
               " GROUP BY holderId, d), "
               // Unbound members through their register identity ("+" keeps the date out of the
               // index choice of the credit rows: a (stockCode, date, ...) index would read every
               // credit row of the date per member).
               "hu AS (SELECT mkey, d, %5 FROM ("
               "  SELECT m.mkey AS mkey, h.currentAnalyzeDate AS d, %3 FROM gm m CROSS JOIN holdingDetailTable h"
               "  ON h.certificateId = m.certificateId AND h.accountName = m.accountName"
               "  WHERE m.holderId = 0 AND h.stockCode = :stockCode AND %2"
               "  UNION ALL SELECT m.mkey, c.currentAnalyzeDate, %4 FROM gm m CROSS JOIN creditDetailTable c"
               "  ON c.certificateId = m.certificateId AND c.creditAccountName = m.accountName"
               "  WHERE m.holderId = 0 AND c.stockCode = :stockCode AND +%6)"
               " GROUP BY mkey, d), "
               "mh AS ("
               " SELECT m.groupId AS groupId, m.mkey AS mkey, x.d AS d, %7 FROM hb x JOIN gm m ON m.holderId = x.holderId"
               " UNION ALL"
               " SELECT m.groupId, m.mkey, x.d, %7 FROM hu x JOIN gm m ON m.mkey = x.mkey)")
        .arg(groupFilter, dateFilter(QStringLiteral("h")), ordinary(QStringLiteral("h")), credit(QStringLiteral("c")), sums,
             dateFilter(QStringLiteral("c")), chosen);
}

QString memberDateSumCtes()
{
    const QString members = QStringLiteral(
        "WITH gm AS ("
        " SELECT 'H' || CAST(d.holderId AS INTEGER) AS mkey, CAST(d.holderId AS INTEGER) AS holderId,"
        " MIN(d.certificateId) AS certificateId, MIN(d.accountName) AS accountName"
        " FROM holderGroupDetailTable d WHERE d.groupId = :groupId AND d.holderId <> 0 GROUP BY CAST(d.holderId AS INTEGER)"
        " UNION ALL"
        " SELECT 'U' || d.rowid, 0, d.certificateId, d.accountName"
        " FROM holderGroupDetailTable d WHERE d.groupId = :groupId AND d.holderId = 0), "
        "gb AS (SELECT DISTINCT holderId FROM gm WHERE holderId <> 0), ");
    auto sums = [](const QString &a) {
        return QStringLiteral("SUM(IFNULL(NULLIF(%1.totalCount, ''), 0)) AS tc, SUM(IFNULL(NULLIF(%1.generalHoldingCount, ''), 0)) AS gc, "
                              "SUM(IFNULL(NULLIF(%1.creditHoldingCount, ''), 0)) AS cc")
            .arg(a);
    };
    const QString range = QStringLiteral("currentAnalyzeDate BETWEEN :dateFrom AND :dateTo");
    // The credit register's figure of a holder (or unbound member) and date, null without a row.
    auto credit = [](const QString &column, const QString &match) {
        return QStringLiteral("(SELECT SUM(IFNULL(NULLIF(c.%1, ''), 0)) FROM creditDetailTable c WHERE c.stockCode = :stockCode AND %2)")
            .arg(column, match);
    };
    const QString byHolder = QStringLiteral("c.holderId = o.holderId AND c.currentAnalyzeDate = o.d");
    // "+" keeps the date out of the index choice, as for the unbound members' rows below.
    const QString byIdentity = QStringLiteral("c.certificateId = o.certificateId AND c.creditAccountName = o.accountName "
                                              "AND +c.currentAnalyzeDate = o.d");
    auto chosen = [&credit](const QString &match) {
        return QStringLiteral("COALESCE(NULLIF(o.tc, 0), %1, 0) AS tc, COALESCE(NULLIF(o.gc, 0), %2, 0) AS gc, "
                              "COALESCE(NULLIF(o.cc, 0), %3, 0) AS cc")
            .arg(credit(QStringLiteral("totalCount"), match), credit(QStringLiteral("generalHoldingCount"), match),
                 credit(QStringLiteral("creditHoldingCount"), match));
    };
    return members
        // Ordinary rows per bound holder and date, in index order.
        + QStringLiteral("ho AS (SELECT h.holderId AS holderId, h.currentAnalyzeDate AS d, %1 FROM holdingDetailTable h "
                         " WHERE h.stockCode = :stockCode AND h.holderId IN (SELECT holderId FROM gb) AND h.%2 "
                         " GROUP BY h.holderId, h.currentAnalyzeDate), ")
              .arg(sums(QStringLiteral("h")), range)
        // Ordinary rows per unbound member and date, through the register identity ("+" keeps the
        // date range out of the index choice: the identity index finds a member's few rows, a
        // (stockCode, date, ...) index would read every date's rows per member).
        + QStringLiteral("uo AS (SELECT m.mkey AS mkey, m.certificateId AS certificateId, m.accountName AS accountName, "
                         " h.currentAnalyzeDate AS d, %1 FROM gm m CROSS JOIN holdingDetailTable h "
                         " ON h.certificateId = m.certificateId AND h.accountName = m.accountName "
                         " WHERE m.holderId = 0 AND h.stockCode = :stockCode AND +h.%2 GROUP BY m.mkey, h.currentAnalyzeDate), ")
              .arg(sums(QStringLiteral("h")), range)
        // Each member and date: the ordinary figures, the credit register where one is 0; then the
        // dates a member holds only in the credit register.
        + QStringLiteral("pick AS ("
                         " SELECT o.d AS d, %1 FROM ho o"
                         " UNION ALL SELECT o.d, %2 FROM uo o"
                         " UNION ALL SELECT c.currentAnalyzeDate, %3 FROM creditDetailTable c"
                         "  WHERE c.stockCode = :stockCode AND c.holderId IN (SELECT holderId FROM gb) AND c.%4"
                         "  AND NOT EXISTS (SELECT 1 FROM holdingDetailTable h WHERE h.stockCode = :stockCode AND h.holderId = c.holderId"
                         "  AND h.currentAnalyzeDate = c.currentAnalyzeDate)"
                         "  GROUP BY c.holderId, c.currentAnalyzeDate"
                         " UNION ALL SELECT c.currentAnalyzeDate, %3 FROM gm m CROSS JOIN creditDetailTable c"
                         "  ON c.certificateId = m.certificateId AND c.creditAccountName = m.accountName"
                         "  WHERE m.holderId = 0 AND c.stockCode = :stockCode AND +c.%4"
                         "  AND NOT EXISTS (SELECT 1 FROM holdingDetailTable h WHERE h.certificateId = m.certificateId"
                         "  AND h.accountName = m.accountName AND h.stockCode = :stockCode AND h.currentAnalyzeDate = c.currentAnalyzeDate)"
                         "  GROUP BY m.mkey, c.currentAnalyzeDate), "
                         "sums AS (SELECT d, SUM(tc) AS tc, SUM(gc) AS gc, SUM(cc) AS cc FROM pick GROUP BY d)")
              .arg(chosen(byHolder), chosen(byIdentity), sums(QStringLiteral("c")), range);
}

QString nextGroupIdSql()
{
    // Member rows left behind by a group removed elsewhere count too, so that a new group never
    // adopts them.
    return QStringLiteral("SELECT IFNULL(MAX(n), 1) + 1 FROM (SELECT MAX(CAST(groupId AS INTEGER)) AS n FROM holderGroupMst "
                          "UNION ALL SELECT MAX(CAST(groupId AS INTEGER)) FROM holderGroupDetailTable)");
}

} // namespace groupsql
