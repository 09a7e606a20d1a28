/*
 * Collects the figures of a shareholder report from g_workDb, for the current stock and mostly for
 * a current and an earlier register date. The methods are independent queries that keep no state;
 * a query that fails or finds nothing yields an empty list, blank texts or "0", so callers see
 * missing data and not an error. What links them is the bonus adjustment: setStockDividendList
 * turns the share changes between two dates into factors, and the caller hands these to
 * getHolderFocusList and getHolderCountAndRatioList. There the earlier holdings are scaled up
 * before they are compared, so that shares gained through a bonus do not appear as purchases.
 */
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

#include <cmath>

namespace {

using namespace reportdb;

QString fixedWhole(double value)
{
    return wholeNumberText(value);
}

} // namespace

// Applies the factors one after another and brings the result to whole shares after each, so the
// order of the list can matter and the factors must not be multiplied together beforehand. 1000
// with the factors 1.5 and 1.2 becomes 1500 and then 1800. An empty list returns the value
// unchanged.
double dbExportWordReport::adjustForBonus(double compareValue, const QList<double> &factors)
{
    double adjusted = compareValue;
    for (double factor : factors)
        adjusted = fixedWhole(factor * adjusted).toDouble();
    return adjusted;
}

double dbExportWordReport::bonusAdjustedDifference(double current, double compareValue, const QList<double> &factors)
{
    const double adjusted = adjustForBonus(compareValue, factors);
    // Each factor may have cost a fraction of a share, so one share of tolerance is allowed per
    // factor. With 1000 before and the factor 1.5 the adjusted value is 1500: a current 1501 gives
    // 0, while 1502 gives 2. Without factors the tolerance is 0 and the result is the plain
    // difference.
    const double n = factors.size();
    if (current >= adjusted - n && current <= adjusted + n)
        return 0;
    return current - adjusted;
}

// Finds the latest earlier date that has holder rows; a date that is present just in the totals
// table does not count. An empty result means that there is no earlier register or that the query
// failed.
QString dbExportWordReport::getBeforeDate(const QString &currentDate)
{
    LOG_START("Param:%s", currentDate.toUtf8().constData());
    QSqlQuery query(g_workDb);
    QString result;
    if (dbsql::exec(query,
                    QStringLiteral("SELECT MAX(currentAnalyzeDate) FROM holdingDetailTable "
                                   "WHERE currentAnalyzeDate < :currentAnalyzeDate AND stockCode = :stockCode"),
                    {{":currentAnalyzeDate", currentDate}, {":stockCode", currentStock()}})
        && query.next())
        result = query.value(0).toString();
    LOG_END("Return:%s", result.toUtf8().constData());
    return result;
}

// Gives an empty text when the date has no totals row, which is different from a stored total of
// 0.
QString dbExportWordReport::getTotalCount(const QString &currentDate)
{
    LOG_START("Param:%s", currentDate.toUtf8().constData());
    QSqlQuery query(g_workDb);
    QString result;
    if (dbsql::exec(query,
                    QStringLiteral("SELECT totalCount FROM holdingTotalInfoTable "
                                   "WHERE currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode"),
                    {{":currentAnalyzeDate", currentDate}, {":stockCode", currentStock()}})
        && query.next())
        result = text(query.value(0));
    LOG_END("Return:%s", result.toUtf8().constData());
    return result;
}

QString dbExportWordReport::getTotalCountBefore(const QString &compareDate)
{
    return getTotalCount(compareDate);
}

QList<QStringList> dbExportWordReport::getStockDividendDateListForPromptInfo(const QString &beforeDate,
                                                                               const QString &currDate)
{
    LOG_START("Param:%s,%s", beforeDate.toUtf8().constData(), currDate.toUtf8().constData());
    QList<QStringList> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT changeDate, changeReasonType FROM sharesChangeTable "
                                   "WHERE changeDate > :sBeforeDate AND changeDate <= :sCurrDate "
                                   "AND (changeReasonType LIKE '%167%' OR changeReasonType LIKE '%169%') "
                                   "AND stockCode = :stockCode ORDER BY changeDate ASC"),
                    {{":sBeforeDate", beforeDate}, {":sCurrDate", currDate}, {":stockCode", currentStock()}})) {
        while (query.next())
            rows << QStringList{query.value(0).toString(), query.value(1).toString()};
    }
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Returns one factor per share change, oldest first, the order adjustForBonus applies them in.
// When the query fails the list is empty, and earlier holdings are then compared without
// adjustment.
QList<double> dbExportWordReport::setStockDividendList(const QString &beforeDate, const QString &currDate)
{
    LOG_START("Param:%s,%s", beforeDate.toUtf8().constData(), currDate.toUtf8().constData());
    QList<double> factors;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT IFNULL(transferRatio, 0) FROM sharesChangeTable "
                                   "WHERE changeDate > :sBeforeDate AND changeDate <= :sCurrDate "
                                   "AND (changeReasonType LIKE '%167%' OR changeReasonType LIKE '%169%') "
                                   "AND stockCode = :stockCode ORDER BY changeDate ASC"),
                    {{":sBeforeDate", beforeDate}, {":sCurrDate", currDate}, {":stockCode", currentStock()}})) {
        while (query.next())
            factors << parseDecimalText(query.value(0).toString()) * 0.1 + 1;
    }
    LOG_END("Return:%d", factors.size());
    return factors;
}

// Counts the large holders that are listed in fundProductInfoTable without a companyName. The
// first half of the UNION takes the top holders of the current date, the second those of the
// compare date that have no holding row at the current date. A holder in the top of both dates is
// therefore counted once, through the first half. The LIMIT sits inside the subqueries so that the
// top is chosen before the join filters it; outside, the count would reach further down the
// ranking.
QString dbExportWordReport::getUnmatchedOrgCount(const QString &currentDate, const QString &compareDate,
                                                 const QString &length)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              length.toUtf8().constData());
    QSqlQuery query(g_workDb);
    // Stays "0" when the query fails, so the result can be printed as a number in any case.
    QString result = QStringLiteral("0");
    if (dbsql::exec(
            query,
            QStringLiteral(
                "SELECT IFNULL(COUNT(accountName), 0) FROM ("
                " SELECT t.totalCount AS c1, p2.totalCount AS c2, f.companyName, f.accountName FROM "
                "  (SELECT holderId, totalCount FROM holdingDetailTable WHERE currentAnalyzeDate = :currentAnalyzeDate_P1 "
                "   AND stockCode = :stockCode ORDER BY totalCount DESC LIMIT 0, :sLength) t "
                "  JOIN fundProductInfoTable f ON f.holderId = t.holderId AND f.companyName IS NULL "
                "  LEFT JOIN holdingDetailTable p2 ON p2.holderId = t.holderId "
                "   AND p2.currentAnalyzeDate = :currentAnalyzeDate_P2 AND p2.stockCode = :stockCode "
                " UNION "
                " SELECT p1.totalCount, t.totalCount, f.companyName, f.accountName FROM "
                "  (SELECT holderId, totalCount FROM holdingDetailTable WHERE currentAnalyzeDate = :currentAnalyzeDate_P2 "
                "   AND stockCode = :stockCode ORDER BY totalCount DESC LIMIT 0, :sLength) t "
                "  JOIN fundProductInfoTable f ON f.holderId = t.holderId AND f.companyName IS NULL "
                "  LEFT JOIN holdingDetailTable p1 ON p1.holderId = t.holderId "
                "   AND p1.currentAnalyzeDate = :currentAnalyzeDate_P1 AND p1.stockCode = :stockCode "
                " WHERE p1.holderId IS NULL)"),
            {{":currentAnalyzeDate_P1", currentDate},
             {":currentAnalyzeDate_P2", compareDate},
             {":sLength", rangeValue(length)},
             {":stockCode", currentStock()}})
        && query.next())
        result = QString::number(query.value(0).toLongLong());
    LOG_END("Return:%s", result.toUtf8().constData());
    return result;
}

// Sums the holdings of each group's members at both dates, largest current sum first. The left
// join keeps a group without members, with a count of 0 and sums of 0, and the loop below then
// drops it. Memberships whose holder is no longer in holderInfoTable are left out of both the
// count and the sums.
QList<QCOM_GroupInfoItem> dbExportWordReport::getGroupInfoList(const QString &currentDate, const QString &compareDate)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData());
    QList<QCOM_GroupInfoItem> groups;
    // A member's holding at a date: its holding rows, else its credit rows, else nothing.
    static const QString memberHolding = QStringLiteral(
        "COALESCE((SELECT SUM(h.totalCount) FROM holdingDetailTable h WHERE h.holderId = d.holderId "
        "  AND h.currentAnalyzeDate = %1 AND h.stockCode = :stockCode), "
        " (SELECT SUM(c.totalCount) FROM creditDetailTable c WHERE c.holderId = d.holderId "
        "  AND c.currentAnalyzeDate = %1 AND c.stockCode = :stockCode), 0)");
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT m.groupName, COUNT(d.holderId), IFNULL(SUM(%1), 0) AS sumCount, "
                                   "IFNULL(SUM(%2), 0), m.groupId FROM holderGroupMst m "
                                   "LEFT JOIN (SELECT g.userId, g.groupId, g.holderId FROM holderGroupDetailTable g "
                                   "  WHERE EXISTS (SELECT 1 FROM holderInfoTable hi WHERE hi.holderId = g.holderId)) d "
                                   "  ON d.userId = m.userId AND d.groupId = m.groupId "
                                   "WHERE m.deleteFlg <> '1' AND m.stockCode = :stockCode "
                                   "GROUP BY m.userId, m.groupId ORDER BY sumCount DESC")
                        .arg(memberHolding.arg(QStringLiteral(":currentDate")),
                             memberHolding.arg(QStringLiteral(":beforeDate"))),
                    {{":currentDate", currentDate}, {":beforeDate", compareDate}, {":stockCode", currentStock()}})) {
        while (query.next()) {
            const QString current = text(query.value(2));
            const QString compare = text(query.value(3));
            // A group is left out when it holds nothing at either date. One with shares at a
            // single date stays, so that a group which sold everything or has just bought still
            // shows.
            if (current == QLatin1String("0") && compare == QLatin1String("0"))
                continue;
            // holderCount is the number of members, including those that hold nothing at both
            // dates.
            QCOM_GroupInfoItem item;
            item.groupId = query.value(4).toString();
            item.groupName = query.value(0).toString();
            item.holderCount = query.value(1).toString();
            item.currentTotalCount = current;
            item.compareTotalCount = compare;
            groups << item;
        }
    }
    LOG_END("Return:%d", groups.size());
    return groups;
}

// The query stops at one row, so the list holds one file type or is empty.
QStringList dbExportWordReport::getAnalyzeFileList(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QStringList kinds;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT fileType FROM analyzeFileTable "
                                   "WHERE currentAnalyzeDate = :sCurrentDate AND stockCode = :stockCode LIMIT 1"),
                    {{":sCurrentDate", date}, {":stockCode", currentStock()}})
        && query.next())
        kinds << query.value(0).toString();
    LOG_END("Return:%d", kinds.size());
    return kinds;
}

// Returns up to six registers ending with the given date, as date, number of accounts and price.
// They are the last six dates stored, however far apart those lie. The inner query sorts downwards
// so that the LIMIT keeps the newest, and the outer one turns them back into rising order. A date
// without a price row gets 0.
QList<QVariantList> dbExportWordReport::getHolderAccountCount6MonthList(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QList<QVariantList> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT t.currentAnalyzeDate, t.totalAccountCount, "
                                   " IFNULL((SELECT p.NEW FROM holderStockCostInfoTable p WHERE p.TRADEDATE = t.currentAnalyzeDate "
                                   "   AND p.SECURITYCODE = t.stockCode LIMIT 1), '0.00') FROM "
                                   "(SELECT currentAnalyzeDate, stockCode, totalAccountCount, totalCount FROM holdingTotalInfoTable "
                                   " WHERE currentAnalyzeDate <= :currentAnalyzeDate AND stockCode = :stockCode "
                                   " ORDER BY currentAnalyzeDate DESC LIMIT 0, 6) t ORDER BY t.currentAnalyzeDate ASC"),
                    {{":currentAnalyzeDate", date}, {":stockCode", currentStock()}})) {
        while (query.next())
            rows << QVariantList{query.value(0).toString(), parseDecimalText(query.value(1).toString()),
                                 parseDecimalText(query.value(2).toString())};
    }
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Groups the credit rows by date first, so the limit counts dates and not holders. As in
// getHolderAccountCount6MonthList, the newest six are chosen downwards and returned in rising
// order. Each row holds the date, the number of credit entries and the sum of their shares; dates
// without credit rows are missing, not zero.
QList<QVariantList> dbExportWordReport::getCredit6MonthList(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QList<QVariantList> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT d, n, s FROM (SELECT currentAnalyzeDate AS d, COUNT(certificateId) AS n, "
                                   " SUM(creditHoldingCount) AS s FROM creditDetailTable "
                                   " WHERE currentAnalyzeDate <= :DateFrom AND stockCode = :stockCode "
                                   " GROUP BY currentAnalyzeDate ORDER BY currentAnalyzeDate DESC LIMIT 0, 6) ORDER BY d ASC"),
                    {{":DateFrom", date}, {":stockCode", currentStock()}})) {
        while (query.next())
            rows << QVariantList{query.value(0).toString(), parseDecimalText(query.value(1).toString()),
                                 parseDecimalText(query.value(2).toString())};
    }
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Gives at most one row: credit shares, their ratio to the total, credit accounts, shares per
// account, and the RZYE and RQYE values. The list is empty unless the date has both credit rows
// and a totals row.
QList<QStringList> dbExportWordReport::getCreditInfo(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QList<QStringList> rows;
    // The company's total shares, the fallback when the register has no total.
    QString companyTotal;
    {
        QSqlQuery base(g_workDb);
        // The base table keeps the totals in units of ten thousand, hence the factor: 12.5 stands
        // for 125000 shares.
        if (dbsql::exec(base, QStringLiteral("SELECT totalCount * 10000, totalBCount * 10000 FROM systemBaseInfoTable LIMIT 1"))
            && base.next()) {
            const QString stock = currentStock();
            if (g_appConfig && stock == g_appConfig->aShareCode)
                companyTotal = text(base.value(0));
            else if (g_appConfig && stock == g_appConfig->bShareCode)
                companyTotal = text(base.value(1));
            else
                companyTotal = QString::number(qint64(std::llround(parseDecimalText(text(base.value(0)))))
                                               + qint64(std::llround(parseDecimalText(text(base.value(1))))));
        }
    }
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT cdt.currentAnalyzeDate, htit.creditHoldingCount, htit.creditAccountCount, "
                                   " htit.totalCount, tmmt.RZYE, tmmt.RQYE FROM creditDetailTable cdt "
                                   "JOIN holdingTotalInfoTable htit ON htit.currentAnalyzeDate = cdt.currentAnalyzeDate "
                                   " AND htit.stockCode = cdt.stockCode "
                                   "LEFT JOIN tradMtMarginTable tmmt ON tmmt.TRADEDATE = cdt.currentAnalyzeDate "
                                   "WHERE cdt.currentAnalyzeDate = :dateFrom AND cdt.stockCode = :stockCode "
                                   "GROUP BY cdt.currentAnalyzeDate"),
                    {{":dateFrom", date}, {":stockCode", currentStock()}})
        && query.next()) {
        const QString holding = text(query.value(1));
        const QString accounts = text(query.value(2));
        QString total = text(query.value(3));
        // The register's own total takes precedence. The company total steps in when that is empty
        // or zero, and if it is missing as well the ratio below becomes "0" without a division.
        if (total.isEmpty() || parseDecimalText(total) == 0)
            total = companyTotal;
        const QString ratio = total.isEmpty() ? QStringLiteral("0") : ratioText(holding, total, QStringLiteral("0"));
        rows << QStringList{holding, ratio, accounts,
                            quotientText(parseDecimalText(holding), parseDecimalText(accounts), QStringLiteral("0")),
                            text(query.value(4)), text(query.value(5))};
    }
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Returns twelve texts in pairs, the current figure at an even index and the earlier one right
// after it: index 8 holds the current number of accounts and index 9 the earlier one. The query
// needs a totals row at both dates; if one is missing, all twelve are blank, also those of the
// date that exists.
QStringList dbExportWordReport::getHolderCountAndRatioByDate(const QString &currentDate, const QString &beforeDate)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), beforeDate.toUtf8().constData());
    QStringList figures;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT htit.naturalPersonAccountCount, htit2.naturalPersonAccountCount, "
                                   "htit.naturalPersonHoldingCount, htit2.naturalPersonHoldingCount, "
                                   "htit.organizationAccountCount, htit2.organizationAccountCount, "
                                   "htit.organizationHoldingCount, htit2.organizationHoldingCount, "
                                   "htit.totalAccountCount, htit2.totalAccountCount, htit.totalCount, htit2.totalCount "
                                   "FROM holdingTotalInfoTable htit, holdingTotalInfoTable htit2 "
                                   "WHERE htit.currentAnalyzeDate = :currentAnalyzeDate AND htit.stockCode = :stockCode "
                                   "AND htit2.currentAnalyzeDate = :beforeAnalyzeDate AND htit2.stockCode = :stockCode LIMIT 1"),
                    {{":currentAnalyzeDate", currentDate}, {":beforeAnalyzeDate", beforeDate}, {":stockCode", currentStock()}})
        && query.next()) {
        for (int i = 0; i < 12; ++i)
            figures << text(query.value(i));
    } else {
        // Blank entries keep the length at twelve, so a caller can use fixed indexes without
        // asking whether data was found.
        for (int i = 0; i < 12; ++i)
            figures << QString();
    }
    LOG_END("Return:%s", figures.join(QLatin1Char(',')).toUtf8().constData());
    return figures;
}

// Returns the shares held by the largest holders, first for the current date and then for the
// earlier one. The LIMIT must stay in the inner query: applied next to SUM it would limit the
// single result row and not the holders that are added up.
QStringList dbExportWordReport::getHolderFocusInfo(const QString &currentDate, const QString &beforeDate,
                                                   const QString &range)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), beforeDate.toUtf8().constData(),
              range.toUtf8().constData());
    QStringList sums{QString(), QString()};
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT (SELECT SUM(totalCount) FROM (SELECT totalCount FROM holdingDetailTable "
                                   "  WHERE currentAnalyzeDate = :sCurDate AND stockCode = :stockCode "
                                   "  ORDER BY totalCount DESC LIMIT 0, :sRange)), "
                                   "(SELECT SUM(totalCount) FROM (SELECT totalCount FROM holdingDetailTable "
                                   "  WHERE currentAnalyzeDate = :sBefDate AND stockCode = :stockCode "
                                   "  ORDER BY totalCount DESC LIMIT 0, :sRange))"),
                    {{":sCurDate", currentDate}, {":sBefDate", beforeDate}, {":sRange", rangeValue(range)},
                     {":stockCode", currentStock()}})
        && query.next())
        sums = QStringList{text(query.value(0)), text(query.value(1))};
    LOG_END("Return:%s", sums.join(QLatin1Char(',')).toUtf8().constData());
    return sums;
}

// Builds the concentration table: a row for the controlling holder, then rows for the top 10, 20
// and so on as far as range goes. Each row has the label, the shares, the change against the
// bonus-adjusted earlier shares, the ratio, and the change of the ratio. Shares at both dates come
// from the same lambdas, so the two sides are built alike.
QList<QStringList> dbExportWordReport::getHolderFocusList(const QString &currentDate, const QString &beforeDate,
                                                          const QString &range, const QList<double> &factors)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), beforeDate.toUtf8().constData(),
              range.toUtf8().constData());
    const qint64 rangeCount = rangeValue(range);
    // Leaves both texts empty when the date has no totals row; addRow then reads the total as 0
    // and avoids the division.
    auto totals = [](const QString &date, QString *total, QString *controlling) {
        QSqlQuery query(g_workDb);
        if (dbsql::exec(query,
                        QStringLiteral("SELECT totalCount, controllingHolderHoldingCount FROM holdingTotalInfoTable "
                                       "WHERE currentAnalyzeDate = :date AND stockCode = :stockCode"),
                        {{":date", date}, {":stockCode", currentStock()}})
            && query.next()) {
            *total = text(query.value(0));
            *controlling = text(query.value(1));
        }
    };
    // Running sums after the 10th, 20th, 30th, 50th, 100th and 200th holder; a date with fewer
    // holders gives the sum of all of them.
    static const int marks[] = {10, 20, 30, 50, 100, 200};
    // Walks the holders from the largest down and notes the running sum at each mark. rangeCount
    // limits the rows read, so with a range of 50 the entries for 100 and 200 repeat the sum of
    // 50, and the conditions further down keep these from being shown.
    auto topSums = [rangeCount](const QString &date) {
        QVector<qint64> sums(6, 0);
        QSqlQuery query(g_workDb);
        qint64 running = 0;
        int row = 0;
        if (dbsql::exec(query,
                        QStringLiteral("SELECT totalCount FROM holdingDetailTable WHERE currentAnalyzeDate = :date "
                                       "AND stockCode = :stockCode ORDER BY totalCount DESC LIMIT 0, :sRange"),
                        {{":date", date}, {":stockCode", currentStock()}, {":sRange", rangeCount}})) {
            while (query.next()) {
                running += qint64(std::llround(parseDecimalText(query.value(0).toString())));
                ++row;
                for (int i = 0; i < 6; ++i)
                    if (row == marks[i])
                        sums[i] = running;
            }
        }
        // A mark that was not reached still has 0 and takes the sum of all rows read. With 25
        // holders the entries for 10 and 20 are their own sums, while those for 30 and up hold the
        // sum of the 25.
        for (qint64 &s : sums)
            if (s == 0)
                s = running;
        QStringList texts;
        for (qint64 s : sums)
            texts << QString::number(s);
        return texts;
    };
    QString total, controlling, totalBefore, controllingBefore;
    totals(currentDate, &total, &controlling);
    totals(beforeDate, &totalBefore, &controllingBefore);
    const QStringList current = topSums(currentDate);
    const QStringList before = topSums(beforeDate);

    QList<QStringList> rows;
    // The share change is adjusted for bonuses but the ratio change is not, because a bonus raises
    // holding and total alike. With the factor 1.5, 500 of 1000 before and 750 of 1500 now give a
    // share change of 0 and a ratio of 50 at both dates.
    auto addRow = [&](const QString &label, const QString &h, const QString &hb) {
        const double hv = parseDecimalText(h);
        const double hbv = parseDecimalText(hb);
        const double diff = bonusAdjustedDifference(hv, hbv, factors);
        const double t = parseDecimalText(total);
        const double tb = parseDecimalText(totalBefore);
        const QString ratio = t == 0 ? QStringLiteral("0") : ratioText(hv, t);
        // Without both totals the change of the ratio has no base.
        const QString ratioDiff = (t == 0 || tb == 0)
                                      ? QStringLiteral("--")
                                      : fixedText(hv / t * 100 - hbv / tb * 100, 2);
        rows << QStringList{label, formatThousands(h, 0),
                            diff == 0 ? QStringLiteral("0") : formatThousands(fixedWhole(diff), 0), ratio, ratioDiff};
    };
    addRow(QStringLiteral("控股股东及一致行动人"), controlling, controllingBefore);
    addRow(QStringLiteral("前10名股东"), current.at(0), before.at(0));
    addRow(QStringLiteral("前20名股东"), current.at(1), before.at(1));
    // The first three rows are always present; the larger groups need a range that reaches them,
    // so a range of 50 ends with the row for the top 50 and gives five rows.
    if (rangeCount >= 30)
        addRow(QStringLiteral("前30名股东"), current.at(2), before.at(2));
    if (rangeCount >= 50)
        addRow(QStringLiteral("前50名股东"), current.at(3), before.at(3));
    if (rangeCount >= 100)
        addRow(QStringLiteral("前100名股东"), current.at(4), before.at(4));
    if (rangeCount >= 200)
        addRow(QStringLiteral("前200名股东"), current.at(5), before.at(5));
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Builds eight rows of label, current value, earlier value and change. The figures lie in one flat
// vector, and the lambdas take the position of a current value and find the earlier one right
// behind it. Without a totals row at both dates the vector stays blank, and the eight rows are
// still returned.
QList<QStringList> dbExportWordReport::getHolderCountAndRatioList(const QString &currentDate, const QString &compareDate,
                                                                  const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData());
    // The order of these names fixes the positions used below: column k lands at 2k for the
    // current date and 2k + 1 for the earlier one. totalCount is number 7 and so sits at 14 and
    // 15. Inserting a name in the middle moves the positions after it.
    static const char *const columns[] = {"naturalPersonAccountCount", "naturalPersonHoldingCount",
                                          "naturalPersonHoldingRatio", "organizationAccountCount",
                                          "organizationHoldingCount", "organizationHoldingRatio",
                                          "totalAccountCount", "totalCount"};
    QStringList select;
    for (const char *column : columns)
        select << QStringLiteral("htit.%1 AS Cur_%1, htit2.%1 AS Bef_%1").arg(QLatin1String(column));
    QVector<QString> v(16); // Cur_ and Bef_ of each column, in column order
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT %1 FROM holdingTotalInfoTable htit, holdingTotalInfoTable htit2 "
                                   "WHERE htit.currentAnalyzeDate = :currentAnalyzeDate AND htit.stockCode = :stockCode "
                                   "AND htit2.currentAnalyzeDate = :beforeAnalyzeDate AND htit2.stockCode = :stockCode LIMIT 1")
                        .arg(select.join(QStringLiteral(", "))),
                    {{":currentAnalyzeDate", currentDate}, {":beforeAnalyzeDate", compareDate}, {":stockCode", currentStock()}})
        && query.next()) {
        for (int i = 0; i < 16; ++i)
            v[i] = text(query.value(i));
    }
    auto thousands = [](const QString &t) { return formatThousands(t, 0); };
    // Plain subtraction, used for the accounts and the total shares. The total is not adjusted for
    // bonuses, so its row shows the full increase that a bonus brought.
    auto integerDiff = [&](int at) {
        return thousands(QString::number(parseIntegerText(v.at(at)) - parseIntegerText(v.at(at + 1))));
    };
    // Holdings go through the bonus adjustment: 1000 before, 1500 now and a factor of 1.5 show a
    // change of 0, although the two values printed beside it differ.
    auto holdingDiff = [&](int at) {
        const double d = bonusAdjustedDifference(parseDecimalText(v.at(at)), parseDecimalText(v.at(at + 1)), stockDividendList);
        return d == 0 ? QStringLiteral("0") : thousands(fixedWhole(d));
    };
    auto ratio = [](double x) { return fixedText(x, 2) + QStringLiteral("%"); };
    // The stored ratios are percentages already, so the change is a difference in percentage
    // points: 35.20 against 33.10 gives 2.10%.
    auto ratioRow = [&](const QString &label, int at) {
        const double c = parseDecimalText(v.at(at));
        const double b = parseDecimalText(v.at(at + 1));
        return QStringList{label, ratio(c), ratio(b), ratio(c - b)};
    };
    // Positions: 0/1 person accounts, 2/3 person holding, 4/5 person ratio, 6/7 institution
    // accounts, 8/9 institution holding, 10/11 institution ratio, 12/13 accounts, 14/15 shares.
    QList<QStringList> rows;
    rows << QStringList{QStringLiteral("总户数（户）"), thousands(v.at(12)), thousands(v.at(13)), integerDiff(12)}
         << QStringList{QStringLiteral("自然人数（户）"), thousands(v.at(0)), thousands(v.at(1)), integerDiff(0)}
         << QStringList{QStringLiteral("机构数（户）"), thousands(v.at(6)), thousands(v.at(7)), integerDiff(6)}
         << QStringList{QStringLiteral("总股本（股）"), thousands(v.at(14)), thousands(v.at(15)), integerDiff(14)}
         << QStringList{QStringLiteral("自然人持股数量"), thousands(v.at(2)), thousands(v.at(3)), holdingDiff(2)}
         << QStringList{QStringLiteral("机构持股数量"), thousands(v.at(8)), thousands(v.at(9)), holdingDiff(8)}
         << ratioRow(QStringLiteral("自然人持股比例"), 4) << ratioRow(QStringLiteral("机构持股比例"), 10);
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Returns the institution ratio before the person ratio, newest date first. The rows carry no
// date, so if just one of the two registers exists, its single row does not tell which date it
// belongs to. The same date given twice yields one row as well.
QList<QVariantList> dbExportWordReport::getPersonAndOrganHoldingRatioList(const QString &currentDate,
                                                                         const QString &compareDate)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData());
    QList<QVariantList> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT htit.organizationHoldingRatio, htit.naturalPersonHoldingRatio "
                                   "FROM holdingTotalInfoTable htit WHERE htit.stockCode = :stockCode "
                                   "AND (htit.currentAnalyzeDate = :sCurrentDate OR htit.currentAnalyzeDate = :sBeforeDate) "
                                   "ORDER BY htit.currentAnalyzeDate DESC"),
                    {{":sCurrentDate", currentDate}, {":sBeforeDate", compareDate}, {":stockCode", currentStock()}})) {
        while (query.next())
            rows << QVariantList{parseDecimalText(query.value(0).toString()), parseDecimalText(query.value(1).toString())};
    }
    LOG_END("Return:%d", rows.size());
    return rows;
}
