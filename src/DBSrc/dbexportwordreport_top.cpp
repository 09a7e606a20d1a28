// Section three of the holder-analysis report: the controlling holders and the first holders
// by rank at two register dates.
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

// Returns the change in the combined holding of the controlling holders between the two dates,
// adjusted for bonus shares, as one text. "0" means no change; an empty text means that the
// statement failed.
QString dbExportWordReport::getHolderHolderingCount(const QString &currentDate, const QString &compareDate,
                                                    const QString &range, const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    QString result;
    // The limit sits in the inner select and the flag test outside it, so only controlling holders
    // among the `range` largest holdings are summed. IFNULL makes a date without any count as 0,
    // which keeps the subtraction possible.
    const QString sum = QStringLiteral(
        "(SELECT IFNULL(SUM(t.totalCount), 0) AS s FROM (SELECT totalCount, periodBigHoldingFlg FROM holdingDetailTable "
        "WHERE currentAnalyzeDate = %1 AND stockCode = :stockCode ORDER BY totalCount DESC LIMIT 0, :sRange) t "
        "WHERE t.periodBigHoldingFlg = '1')");
    QSqlQuery query(g_workDb);
    // Each side is a single aggregate row, so the join without a condition yields exactly one row
    // with both sums.
    if (dbsql::exec(query,
                    QStringLiteral("SELECT a.s, b.s FROM %1 a, %2 b")
                        .arg(sum.arg(QStringLiteral(":currentAnalyzeDate_P1")), sum.arg(QStringLiteral(":currentAnalyzeDate_P2"))),
                    {{":currentAnalyzeDate_P1", currentDate},
                     {":currentAnalyzeDate_P2", compareDate},
                     {":sRange", rangeValue(range)},
                     {":stockCode", currentStock()}})
        && query.next()) {
        const double d = bonusAdjustedDifference(parseDecimalText(text(query.value(0))),
                                                 parseDecimalText(text(query.value(1))), stockDividendList);
        result = d == 0 ? QStringLiteral("0") : wholeNumberText(d);
    }
    LOG_END("Return:%s", result.toUtf8().constData());
    return result;
}

// Compares the controlling holders of the two dates. changeType is "0" for unchanged, "1" for
// more, "2" for fewer, "3" for entered and "4" for left. The other date is looked up in the whole
// holding table, without flag or limit, so a holder counts as entered or left only when it has no
// row at all at that date.
QList<QCOM_HolderCompareItem> dbExportWordReport::getHolderList(const QString &currentDate, const QString &compareDate,
                                                                const QString &range,
                                                                const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    QList<QCOM_HolderCompareItem> rows;
    // The flag filters before the limit: the first `range` controlling holders of each date.
    const QString controlling = QStringLiteral(
        "(SELECT holderId, certificateId, accountName, totalCount, totalRatio, currentRank FROM holdingDetailTable "
        "WHERE currentAnalyzeDate = %1 AND stockCode = :stockCode AND periodBigHoldingFlg = '1' "
        "ORDER BY totalCount DESC LIMIT 0, :sRange)");
    const QString sql = twoDateRowsSql(controlling.arg(QStringLiteral(":currentAnalyzeDate_P1")),
                                       controlling.arg(QStringLiteral(":currentAnalyzeDate_P2")));
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, twoDateValues(currentDate, compareDate, range))) {
        while (query.next()) {
            // The flag must be true here, because twoDateRowsSql puts a difference in column 5;
            // with false, the compare rank, holding and ratio would each be read one column too
            // early.
            QCOM_HolderCompareItem item = readCompareRow(query, true);
            // The difference from SQL only shows that both holdings exist, since subtracting with
            // a NULL gives NULL. Its value is replaced below by the bonus-adjusted one, which also
            // decides the change type.
            if (!item.difference.isEmpty()) {
                const double d = bonusAdjustedDifference(parseDecimalText(item.P1_totalCount),
                                                         parseDecimalText(item.P2_totalCount), stockDividendList);
                item.changeType = d == 0 ? QStringLiteral("0") : d > 0 ? QStringLiteral("1") : QStringLiteral("2");
                item.difference = d == 0 ? QStringLiteral("0") : wholeNumberText(d);
            } else if (item.P1_totalCount.isEmpty()) {
                // With no difference, one side is missing. An empty current holding means that the
                // row came from the second half of the union.
                markLeft(item);
            } else {
                markEntered(item);
            }
            rows << item;
        }
    }
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Lists the first holders by currentRank, as many as holderCount says, then a total row. The eight
// texts are current rank, name, holding and ratio, compare rank, holding and ratio, and the
// change. A holderCount that cannot be read becomes 0 and gives an empty list.
QList<QStringList> dbExportWordReport::getTop10HoldingInfoList(const QString &currentDate, const QString &compareDate,
                                                               const QString &holderCount,
                                                               const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              holderCount.toUtf8().constData());
    QList<QStringList> rows;
    // Shared by the row query and the total query, so the total covers exactly the holders listed.
    // The date and stock columns are there for the total's join to holdingTotalInfoTable.
    const QString part1 = QStringLiteral(
        "(SELECT holderId, accountName, totalCount, totalRatio, currentRank, currentAnalyzeDate, stockCode "
        "FROM holdingDetailTable WHERE currentAnalyzeDate = :sCurDate AND stockCode = :stockCode "
        "ORDER BY currentRank ASC LIMIT 0, :holderCount)");
    const QVariantMap values{{":sCurDate", currentDate},
                             {":sBefDate", compareDate},
                             {":holderCount", rangeValue(holderCount)},
                             {":stockCode", currentStock()}};
    QSqlQuery query(g_workDb);
    // The left join keeps holders without a compare holding; their compare rank reads "-" and
    // their compare ratio "0.00".
    if (dbsql::exec(query,
                    QStringLiteral("SELECT p1.currentRank, p1.accountName, p1.totalCount, p1.totalRatio, "
                                   "IFNULL(p2.currentRank, '-'), p2.totalCount, p2.totalRatio, p1.totalCount - p2.totalCount "
                                   "FROM %1 p1 LEFT JOIN holdingDetailTable p2 ON p2.holderId = p1.holderId "
                                   "AND p2.currentAnalyzeDate = :sBefDate AND p2.stockCode = :stockCode "
                                   "ORDER BY p1.currentRank ASC")
                        .arg(part1),
                    values)) {
        while (query.next()) {
            const QString current = text(query.value(2));
            const QString compare = text(query.value(5));
            QString change;
            // A NULL difference means that one holding is missing. For a holder new since the
            // compare date, the whole current holding is the change.
            if (query.value(7).isNull()) {
                change = current;
            } else {
                const double d = bonusAdjustedDifference(parseDecimalText(current), parseDecimalText(compare), stockDividendList);
                change = d == 0 ? QStringLiteral("0") : wholeNumberText(d);
            }
            rows << QStringList{query.value(0).toString(), query.value(1).toString(), current, ratio2(query.value(3)),
                                query.value(4).toString(), compare, ratio2(query.value(6)), change};
        }
    }
    QSqlQuery total(g_workDb);
    // SUM is NULL when no holder was found, so an empty list gets no total row.
    if (dbsql::exec(total,
                    QStringLiteral("SELECT SUM(p1.totalCount), h.totalCount FROM %1 p1 JOIN holdingTotalInfoTable h "
                                   "ON h.currentAnalyzeDate = p1.currentAnalyzeDate AND h.stockCode = p1.stockCode")
                        .arg(part1),
                    values)
        && total.next() && !total.value(0).isNull()) {
        const QString sum = text(total.value(0));
        // Filled up to eight texts like the rows above, so that every row has the same width. The
        // ratio is the listed holders' sum against all shares at the current date.
        rows << QStringList{QStringLiteral("合计"), QStringLiteral("-"), sum,
                            ratioText(sum, text(total.value(1)), QStringLiteral("--")), QStringLiteral("-"), QString(),
                            QString(), QString()};
    }
    LOG_END("Return:%d", rows.size());
    return rows;
}
