// Section four of the holder-analysis report: holders of important types (funds, social
// security funds, the state investment companies, qualified foreign investors) and the
// members of holder groups, at two register dates.
#include "dbexportwordreport.h"
#include "DBSrc/dbexportwordreport_p.h"

#include "DBSrc/Common/dbsql.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QVariant>

using namespace reportdb;

// Runs the two-date comparison behind both the fund list and the group list. memberJoin is pasted
// into both halves of the statement and must refer to the top list as x; extraValues must bind
// each placeholder that limit and memberJoin name. The limit cuts before the join filters: with
// "200", a fund ranked 250th by current holding is not listed, so the result can be much shorter
// than the limit. A failed statement gives an empty list.
QList<QCOM_HolderCompareItem> dbExportWordReport::importantRows(const QString &currentDate, const QString &compareDate,
                                                                const QString &limit, const QString &memberJoin,
                                                                const QVariantMap &extraValues, bool absentAsZero,
                                                                const QList<double> &stockDividendList)
{
    QList<QCOM_HolderCompareItem> rows;
    const QString top = QStringLiteral(
        "(SELECT holderId, certificateId, accountName, totalCount, totalRatio, currentRank FROM holdingDetailTable "
        "WHERE currentAnalyzeDate = %1 AND stockCode = :stockCode ORDER BY totalCount DESC LIMIT 0, %2)");
    // The other date is looked up without a limit, so a holder that merely dropped below the cut
    // still finds its holding and does not count as entered or left.
    const QString all = QStringLiteral(
        "(SELECT holderId, totalCount, totalRatio, currentRank FROM holdingDetailTable "
        "WHERE currentAnalyzeDate = %1 AND stockCode = :stockCode)");
    // The second half adds compare-list holders without a current row, with NULL in the current
    // columns. Those NULLs sort last under DESC, so departed holders follow the present ones,
    // ordered by their old holding. The eight columns must keep the order readCompareRow expects
    // when there is no difference column.
    const QString sql = QStringLiteral(
        "SELECT * FROM ("
        " SELECT x.currentRank AS r1, x.certificateId, x.accountName, x.totalCount AS c1, x.totalRatio, "
        "  o.currentRank AS r2, o.totalCount AS c2, o.totalRatio FROM %1 x LEFT JOIN %2 o ON o.holderId = x.holderId %5 "
        " UNION "
        " SELECT NULL, x.certificateId, x.accountName, NULL, NULL, x.currentRank, x.totalCount, x.totalRatio "
        "  FROM %3 x LEFT JOIN %4 o ON o.holderId = x.holderId %5 WHERE o.holderId IS NULL) allpart "
        "ORDER BY c1 DESC, r1 ASC, c2 DESC, r2 ASC")
                            .arg(top.arg(QStringLiteral(":currentAnalyzeDate_P1"), limit),
                                 all.arg(QStringLiteral(":currentAnalyzeDate_P2")),
                                 top.arg(QStringLiteral(":currentAnalyzeDate_P2"), limit),
                                 all.arg(QStringLiteral(":currentAnalyzeDate_P1")), memberJoin);
    QVariantMap values = extraValues;
    // Inserted after the caller's values, so the dates and the stock win over an equal key in
    // extraValues.
    values.insert(":currentAnalyzeDate_P1", currentDate);
    values.insert(":currentAnalyzeDate_P2", compareDate);
    values.insert(":stockCode", currentStock());
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, values)) {
        while (query.next()) {
            QCOM_HolderCompareItem item = readCompareRow(query, false);
            // Once zeros are filled in, neither count is empty, so the marking branches below are
            // not taken: a member missing at one date gets a difference computed against 0, and no
            // change type is set.
            if (absentAsZero) {
                if (item.P1_totalCount.isEmpty())
                    item.P1_totalCount = QStringLiteral("0");
                if (item.P2_totalCount.isEmpty())
                    item.P2_totalCount = QStringLiteral("0");
            }
            // Marking fills the missing side with 0 and sets the change type, but leaves the
            // difference unset. A holder present at both dates gets the reverse: a difference and
            // no change type.
            if (item.P1_totalCount.isEmpty() && !item.P2_totalCount.isEmpty()) {
                markLeft(item);
            } else if (item.P2_totalCount.isEmpty() && !item.P1_totalCount.isEmpty()) {
                markEntered(item);
            } else {
                const double d = bonusAdjustedDifference(parseDecimalText(item.P1_totalCount),
                                                         parseDecimalText(item.P2_totalCount), stockDividendList);
                item.difference = d == 0 ? QStringLiteral("0") : wholeNumberText(d);
            }
            rows << item;
        }
    }
    return rows;
}

// Lists holders whose certificate and name are filed under one of typeCodes, out of the 200
// largest holdings of each date. Without a type code the IN list would be empty, so no query runs
// and the list is empty.
QList<QCOM_HolderCompareItem> dbExportWordReport::getFundHolderList(const QString &currentDate,
                                                                    const QString &compareDate,
                                                                    const QStringList &typeCodes,
                                                                    const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              typeCodes.join(',').toUtf8().constData());
    QList<QCOM_HolderCompareItem> rows;
    if (!typeCodes.isEmpty()) {
        // One bound parameter per type code.
        QStringList marks;
        QVariantMap values;
        // Each name in marks is also its key in values, which keeps text and bindings in step: two
        // codes give "IN (:typeCode0, :typeCode1)" and two entries.
        for (int i = 0; i < typeCodes.size(); ++i) {
            marks << QStringLiteral(":typeCode%1").arg(i);
            values.insert(marks.last(), typeCodes.at(i));
        }
        // Grouping leaves one m row per certificate and name, so a holder filed under two of the
        // requested types joins once.
        const QString join = QStringLiteral(
                                 "JOIN (SELECT certificateId AS cid, accountName AS aname FROM holderTypeTable "
                                 "WHERE holderTypeCode IN (%1) GROUP BY certificateId, accountName) m "
                                 "ON m.cid = x.certificateId AND m.aname = x.accountName")
                                 .arg(marks.join(QStringLiteral(", ")));
        rows = importantRows(currentDate, compareDate, QStringLiteral("200"), join, values, false, stockDividendList);
    }
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Lists the members of one group found among the `range` largest holdings of each date, matched by
// holderId instead of certificate and name. A range that cannot be read becomes 0 and gives no
// rows.
QList<QCOM_HolderCompareItem> dbExportWordReport::getGroupDetailList(const QString &currentDate,
                                                                     const QString &compareDate, const QString &groupId,
                                                                     const QString &range,
                                                                     const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              groupId.toUtf8().constData());
    const QString join = QStringLiteral(
        "JOIN (SELECT holderId FROM holderGroupDetailTable WHERE groupId = :groupId GROUP BY holderId) m "
        "ON m.holderId = x.holderId");
    const QList<QCOM_HolderCompareItem> rows =
        importantRows(currentDate, compareDate, QStringLiteral(":sRange"), join,
                      {{":groupId", groupId}, {":sRange", rangeValue(range)}}, true, stockDividendList);
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Returns date, summed group holding and the NEW figure per register date. dateFrom is the upper
// end: the inner query takes the eight latest dates up to it, the outer one puts them oldest
// first. Fewer dates give fewer rows.
QList<QVariantList> dbExportWordReport::getHolderGroup8MonthList(const QString &dateFrom, const QString &groupId)
{
    LOG_START("Param:%s,%s", dateFrom.toUtf8().constData(), groupId.toUtf8().constData());
    QList<QVariantList> rows;
    // A member's holding at a date: its holding row, else its credit row, else nothing.
    QSqlQuery query(g_workDb);
    // The left join keeps members without a holding row, so that the credit fallback can apply to
    // them. At one date, a member holding 1000 with 300 on credit counts 1000, and one holding 0
    // with credit rows of 200 and 50 counts 250, which makes s 1250. Members without a row in
    // holderInfoTable are left out.
    if (dbsql::exec(
            query,
            QStringLiteral(
                "SELECT d, s, p FROM (SELECT t.currentAnalyzeDate AS d, "
                " IFNULL((SELECT SUM(CASE WHEN IFNULL(h.totalCount, 0) <> 0 THEN h.totalCount ELSE IFNULL(("
                "   SELECT SUM(c.totalCount) FROM creditDetailTable c WHERE c.holderId = g.holderId "
                "   AND c.currentAnalyzeDate = t.currentAnalyzeDate AND c.stockCode = t.stockCode), 0) END) "
                "  FROM (SELECT DISTINCT gd.holderId FROM holderGroupDetailTable gd "
                "   WHERE gd.groupId = :groupId AND EXISTS (SELECT 1 FROM holderInfoTable hi WHERE hi.holderId = gd.holderId)) g "
                "  LEFT JOIN holdingDetailTable h ON h.holderId = g.holderId "
                "   AND h.currentAnalyzeDate = t.currentAnalyzeDate AND h.stockCode = t.stockCode), 0) AS s, "
                " IFNULL((SELECT pr.NEW FROM holderStockCostInfoTable pr WHERE pr.TRADEDATE = t.currentAnalyzeDate "
                "   AND pr.SECURITYCODE = t.stockCode LIMIT 1), 0.00) AS p "
                " FROM holdingTotalInfoTable t WHERE t.stockCode = :stockCode AND t.currentAnalyzeDate <= :DateFrom "
                " ORDER BY t.currentAnalyzeDate DESC LIMIT 0, 8) ORDER BY d ASC"),
            {{":groupId", groupId}, {":DateFrom", dateFrom}, {":stockCode", currentStock()}})) {
        while (query.next())
            rows << QVariantList{query.value(0).toString(), parseDecimalText(text(query.value(1))),
                                 parseDecimalText(text(query.value(2)))};
    }
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Searches within the current stock only: the id of another stock's group gives an empty name, as
// do a deleted group and a failed statement.
QString dbExportWordReport::getGroupName(const QString &groupId)
{
    LOG_START("Param:%s", groupId.toUtf8().constData());
    QString name;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT groupName FROM holderGroupMst WHERE groupId = :groupId AND stockCode = :stockCode "
                                   "AND deleteFlg <> '1' LIMIT 1"),
                    {{":groupId", groupId}, {":stockCode", currentStock()}})
        && query.next())
        name = query.value(0).toString();
    LOG_END("Return:%s", name.toUtf8().constData());
    return name;
}
