// Section two of the holder-analysis report: the top holders of the current date by holder
// type, region and holding size, against the compare date.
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

// Infinity and NaN become the report's "--" mark, so callers can pass on a quotient without
// checking it first.
QString two(double value)
{
    return std::isfinite(value) ? fixedText(value, 2) : QStringLiteral("--");
}

// numerator * 100 / total with two decimals; "--" without a total.
QString percentOf(double numerator, double total)
{
    return total == 0 ? QStringLiteral("--") : two(numerator * 100 / total);
}

QString thousands(const QString &value)
{
    return formatThousands(value, 0);
}

// Builds the subselect of the :sRange largest holdings at one date, for pasting into a FROM or
// JOIN. dateParam is the name of a placeholder, not a date; the caller binds it together with
// :stockCode and :sRange. Two calls with different names put both dates into one statement while
// sharing stock and range. The date and stock columns are selected so that callers can join the
// result to holdingTotalInfoTable.
QString topRange(const QString &dateParam)
{
    return QStringLiteral("(SELECT holderId, certificateId, accountName, totalCount, totalRatio, periodBigHoldingFlg, "
                          "currentAnalyzeDate, stockCode FROM holdingDetailTable "
                          "WHERE currentAnalyzeDate = %1 AND stockCode = :stockCode "
                          "ORDER BY totalCount DESC LIMIT 0, :sRange)")
        .arg(dateParam);
}

} // namespace

// Returns four texts in fixed places: the sum of the top range and the total of all shares at the
// current date, then the same pair at the compare date. getHolderStructureList reads them by
// index, so the order must not change.
QStringList dbExportWordReport::getHolderTotalInfo(const QString &currentDate, const QString &compareDate,
                                                   const QString &range)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    QStringList result{QString(), QString(), QString(), QString()};
    int slot = 0;
    for (const QString &date : {currentDate, compareDate}) {
        QSqlQuery query(g_workDb);
        // An aggregate without GROUP BY yields one row even when nothing matches, so next()
        // succeeds on an empty range and the sum is then NULL.
        if (dbsql::exec(query,
                        QStringLiteral("SELECT SUM(t.totalCount), h.totalCount FROM %1 t JOIN holdingTotalInfoTable h "
                                       "ON h.currentAnalyzeDate = t.currentAnalyzeDate AND h.stockCode = t.stockCode")
                            .arg(topRange(":sDate")),
                        {{":sDate", date}, {":sRange", rangeValue(range)}, {":stockCode", currentStock()}})
            && query.next()) {
            result[slot] = text(query.value(0));
            result[slot + 1] = text(query.value(1));
        }
        // Advances even after a failed query, so a failure at the current date leaves slots 0 and
        // 1 empty and the compare figures still land in 2 and 3.
        slot += 2;
    }
    LOG_END("Return:%s", result.join(',').toUtf8().constData());
    return result;
}

// Returns the sum of the flagged holdings and the total for the current date, then for the compare
// date. The flag is tested outside the limited subselect: with a range of 100, a flagged holder
// ranked 120th adds nothing. getHolderList tests it before the limit, so the two can cover
// different holders.
QStringList dbExportWordReport::getHolderControllingInfo(const QString &currentDate, const QString &compareDate,
                                                         const QString &range)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    QStringList result;
    for (const QString &date : {currentDate, compareDate}) {
        QString sum;
        QSqlQuery query(g_workDb);
        if (dbsql::exec(query,
                        QStringLiteral("SELECT SUM(t.totalCount) FROM %1 t WHERE t.periodBigHoldingFlg = '1'")
                            .arg(topRange(":sDate")),
                        {{":sDate", date}, {":sRange", rangeValue(range)}, {":stockCode", currentStock()}})
            && query.next())
            sum = text(query.value(0));
        // Both values are appended whatever the query did, so the list has four entries and a
        // failed sum is an empty text.
        result << sum << getTotalCount(date);
    }
    LOG_END("Return:%s", result.join(',').toUtf8().constData());
    return result;
}

// Does the work for the organization and person methods. It returns five texts: holder count, sum
// and total at the current date, then only sum and total at the compare date. Holders with
// periodBigHoldingFlg '1' are left out. With person true a holder needs a type row with code 02,
// otherwise one with another code, so a holder filed under both kinds appears in both results and
// one without a type in neither.
QStringList dbExportWordReport::classInfo(const QString &currentDate, const QString &compareDate, const QString &range,
                                          bool person)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    QStringList result;
    for (const QString &date : {currentDate, compareDate}) {
        QString count, sum, total;
        QSqlQuery query(g_workDb);
        // Types are tested in an IN subselect instead of a join on the outer table, so a holder
        // with several matching types is counted and summed once.
        if (dbsql::exec(
                query,
                QStringLiteral(
                    "SELECT COUNT(h.certificateId), SUM(h.totalCount), tt.totalCount FROM holdingDetailTable h "
                    "JOIN holdingTotalInfoTable tt ON tt.currentAnalyzeDate = h.currentAnalyzeDate AND tt.stockCode = h.stockCode "
                    "WHERE h.currentAnalyzeDate = :sDate AND h.stockCode = :stockCode AND h.periodBigHoldingFlg <> '1' "
                    "AND h.holderId IN (SELECT t.holderId FROM %1 t JOIN holderTypeTable ht "
                    " ON ht.certificateId = t.certificateId AND ht.accountName = t.accountName "
                    " JOIN holderTypeMst m ON m.typeCode = ht.holderTypeCode WHERE m.typeCode %2 :holderTypeCode)")
                    .arg(topRange(":sDate"), person ? QStringLiteral("=") : QStringLiteral("<>")),
                {{":sDate", date}, {":sRange", rangeValue(range)}, {":stockCode", currentStock()},
                 {":holderTypeCode", QStringLiteral("02")}})
            && query.next()) {
            count = text(query.value(0));
            sum = text(query.value(1));
            total = text(query.value(2));
        }
        // The isEmpty test matters when both dates are equal: without it the second pass would add
        // the count again and the list would grow from five entries to six.
        if (date == currentDate && result.isEmpty())
            result << count << sum << total;
        else
            result << sum << total;
    }
    LOG_END("Return:%s", result.join(',').toUtf8().constData());
    return result;
}

QStringList dbExportWordReport::getHolderOrganizationInfo(const QString &currentDate, const QString &compareDate,
                                                          const QString &range)
{
    return classInfo(currentDate, compareDate, range, false);
}

QStringList dbExportWordReport::getHolderPersonInfo(const QString &currentDate, const QString &compareDate,
                                                    const QString &range)
{
    return classInfo(currentDate, compareDate, range, true);
}

// Gives one row per holder type with a holding at either date, and a closing total row. The
// columns are number, type, holder count, holding, percent of all shares, change in holder count
// and relative change of the share. If the query fails, the total row is still added, with zero
// sums.
QList<QStringList> dbExportWordReport::getHolderStructureList(const QString &currentDate, const QString &compareDate,
                                                              const QString &range)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    QList<QStringList> rows;
    const double curTotal = parseDecimalText(getTotalCount(currentDate));
    const double befTotal = parseDecimalText(getTotalCount(compareDate));
    qint64 sumCount = 0, sumBefCount = 0;
    double sumHolding = 0;
    QSqlQuery query(g_workDb);
    // The left joins start from the type table, so a type can match at one date only; COUNT skips
    // the NULLs of unmatched holders, and HAVING drops types that are zero at both dates. A holder
    // filed under two types counts in both rows, and so twice in the total row.
    if (dbsql::exec(query,
                    QStringLiteral("SELECT m.typeName, COUNT(cur.totalCount), SUM(IFNULL(cur.totalCount, 0)) AS TOTALCOUNT_Cur, "
                                   " SUM(IFNULL(bef.totalCount, 0)) AS TOTALCOUNT_Bef, COUNT(bef.totalCount) "
                                   "FROM holderTypeMst m LEFT JOIN holderTypeTable ht ON ht.holderTypeCode = m.typeCode "
                                   "LEFT JOIN %1 cur ON cur.certificateId = ht.certificateId AND cur.accountName = ht.accountName "
                                   "LEFT JOIN %2 bef ON bef.certificateId = ht.certificateId AND bef.accountName = ht.accountName "
                                   "GROUP BY m.typeCode HAVING TOTALCOUNT_Cur <> 0 OR TOTALCOUNT_Bef <> 0 "
                                   "ORDER BY TOTALCOUNT_Cur DESC")
                        .arg(topRange(":sCurDate"), topRange(":sBefDate")),
                    {{":sCurDate", currentDate}, {":sBefDate", compareDate}, {":sRange", rangeValue(range)},
                     {":stockCode", currentStock()}})) {
        int n = 0;
        while (query.next()) {
            const qint64 countCur = query.value(1).toLongLong();
            const double holdingCur = parseDecimalText(text(query.value(2)));
            const double holdingBef = parseDecimalText(text(query.value(3)));
            const qint64 countBef = query.value(4).toLongLong();
            QString change = QStringLiteral("--");
            // The tests keep both divisors and befShare away from zero. The result is relative,
            // not in percentage points: with 1000 shares in total at both dates, a type going from
            // 50 to 60 moves from 0.05 to 0.06 and reads "20.00". A type new since the compare
            // date reads "--".
            if (holdingBef != 0 && curTotal != 0 && befTotal != 0) {
                const double curShare = holdingCur / curTotal;
                const double befShare = holdingBef / befTotal;
                change = two((curShare - befShare) / befShare * 100);
            }
            rows << QStringList{QString::number(++n), query.value(0).toString(), thousands(QString::number(countCur)),
                                thousands(wholeNumberText(holdingCur)), percentOf(holdingCur, curTotal),
                                QString::number(countCur - countBef), change};
            sumCount += countCur;
            sumBefCount += countBef;
            sumHolding += holdingCur;
        }
    }
    // The total row's last column is worked out from the whole top range, so holders without a
    // type count there, while the row's other figures are sums over the type rows above.
    const QStringList top = getHolderTotalInfo(currentDate, compareDate, range);
    const double topCur = parseDecimalText(top.value(1)) == 0 ? 0 : parseDecimalText(top.value(0)) / parseDecimalText(top.value(1));
    const double topBef = parseDecimalText(top.value(3)) == 0 ? 0 : parseDecimalText(top.value(2)) / parseDecimalText(top.value(3));
    rows << QStringList{QStringLiteral("--"), QStringLiteral("合计"), QString::number(sumCount),
                        thousands(wholeNumberText(sumHolding)), percentOf(sumHolding, curTotal),
                        QString::number(double(sumCount - sumBefCount), 'g', 6),
                        topBef == 0 ? QStringLiteral("--") : two((topCur - topBef) / topBef * 100)};
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Gives one row per region of the current top range, largest holding first, and a closing total
// row. The last column is a change in percentage points, unlike the relative change in
// getHolderStructureList: a region going from 5% to 6% of all shares reads "1.00".
QList<QStringList> dbExportWordReport::getHolderRegionList(const QString &currentDate, const QString &compareDate,
                                                           const QString &range, const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    QList<QStringList> rows;
    const double curTotal = parseDecimalText(getTotalCount(currentDate));
    const double befTotal = parseDecimalText(getTotalCount(compareDate));
    auto shareOf = [](double value, double total) { return total == 0 ? 0.0 : value / total; };
    // The tolerance is one share per entry of stockDividendList. With two entries and an adjusted
    // old holding of 1100, a current 1101 lies within 1098 to 1102 and is shown as "0", while 1103
    // is shown as 3. Without entries only an exact match counts as unchanged.
    const double k = stockDividendList.size();
    qint64 sumCount = 0;
    double sumCur = 0, sumDiff = 0, sumBef = 0;
    // A template for one date's regions. The inner join drops holders outside the top range, and
    // also top holders without a row in holderInfoTable.
    const QString region = QStringLiteral(
        "(SELECT hi.regionName AS regionName, COUNT(hi.holderId) AS n, SUM(IFNULL(t.totalCount, 0)) AS s "
        "FROM holderInfoTable hi JOIN %1 t ON t.holderId = hi.holderId GROUP BY hi.regionName)");
    QSqlQuery query(g_workDb);
    // Current regions lead the join: one new since the compare date gets 0 as its old holding, and
    // one found only at the compare date gets no row and adds nothing to sumBef.
    if (dbsql::exec(query,
                    QStringLiteral("SELECT c.regionName, c.n, c.s, IFNULL(b.s, 0) FROM %1 c LEFT JOIN %2 b "
                                   "ON b.regionName = c.regionName ORDER BY c.s DESC")
                        .arg(region.arg(topRange(":sCurDate")), region.arg(topRange(":sBefDate"))),
                    {{":sCurDate", currentDate}, {":sBefDate", compareDate}, {":sRange", rangeValue(range)},
                     {":stockCode", currentStock()}})) {
        int n = 0;
        while (query.next()) {
            const double cur = parseDecimalText(text(query.value(2)));
            const double bef = parseDecimalText(text(query.value(3)));
            const double adjusted = adjustForBonus(bef, stockDividendList);
            const double diff = cur - adjusted;
            const bool unchanged = cur >= adjusted - k && cur <= adjusted + k;
            // The change in shares is taken against the bonus-adjusted old holding, but the share
            // change uses the unadjusted one, because befTotal is also the figure as it stood at
            // the compare date.
            rows << QStringList{QString::number(++n), query.value(0).toString(), text(query.value(1)),
                                thousands(wholeNumberText(cur)),
                                unchanged ? QStringLiteral("0") : thousands(wholeNumberText(diff)),
                                percentOf(cur, curTotal),
                                curTotal == 0 || befTotal == 0 ? QStringLiteral("--")
                                                               : two((shareOf(cur, curTotal) - shareOf(bef, befTotal)) * 100)};
            sumCount += query.value(1).toLongLong();
            sumCur += cur;
            sumDiff += std::round(diff);
            sumBef += bef;
        }
    }
    rows << QStringList{QStringLiteral("--"), QStringLiteral("合计"), QString::number(sumCount),
                        thousands(wholeNumberText(sumCur)), thousands(wholeNumberText(sumDiff)),
                        percentOf(sumCur, curTotal),
                        curTotal == 0 || befTotal == 0 ? QStringLiteral("--")
                                                       : two((shareOf(sumCur, curTotal) - shareOf(sumBef, befTotal)) * 100)};
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Returns the region with the most holders in the top range, and that count. The statement relies
// on regionName coming from the row that holds MAX(n), as SQLite does for a bare column beside
// MAX. When regions tie, one of them is returned.
QStringList dbExportWordReport::getMaxAccountCountByRegion(const QString &currentDate, const QString &range)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), range.toUtf8().constData());
    QStringList result{QString(), QString()};
    QSqlQuery query(g_workDb);
    // With no region at all, MAX still returns a row, holding NULL; the isNull test then keeps the
    // two empty texts.
    if (dbsql::exec(query,
                    QStringLiteral("SELECT regionName, MAX(n) FROM (SELECT hi.regionName AS regionName, COUNT(hi.holderId) AS n "
                                   "FROM holderInfoTable hi JOIN %1 t ON t.holderId = hi.holderId GROUP BY hi.regionName)")
                        .arg(topRange(":sCurDate")),
                    {{":sCurDate", currentDate}, {":sRange", rangeValue(range)}, {":stockCode", currentStock()}})
        && query.next() && !query.value(1).isNull())
        result = QStringList{query.value(0).toString(), thousands(text(query.value(1)))};
    LOG_END("Return:%s", result.join(',').toUtf8().constData());
    return result;
}

// Ranks regions by shares held instead of number of holders, so its region can differ from that of
// getMaxAccountCountByRegion. The third text is the region's percentage of all shares at the date,
// not of the top range, and reads "--" when that total is 0.
QStringList dbExportWordReport::getMaxHoldingCountByRegion(const QString &currentDate, const QString &range)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), range.toUtf8().constData());
    QStringList result{QString(), QString(), QString()};
    const double total = parseDecimalText(getTotalCount(currentDate));
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT regionName, MAX(s) FROM (SELECT hi.regionName AS regionName, SUM(t.totalCount) AS s "
                                   "FROM holderInfoTable hi JOIN %1 t ON t.holderId = hi.holderId GROUP BY hi.regionName)")
                        .arg(topRange(":sCurDate")),
                    {{":sCurDate", currentDate}, {":sRange", rangeValue(range)}, {":stockCode", currentStock()}})
        && query.next() && !query.value(1).isNull()) {
        const double holding = parseDecimalText(text(query.value(1)));
        result = QStringList{query.value(0).toString(), thousands(text(query.value(1))), percentOf(holding, total)};
    }
    LOG_END("Return:%s", result.join(',').toUtf8().constData());
    return result;
}

// Returns holder count, summed holding and total shares for the part of the top range with a
// holding over `above` and up to and including `upTo`. A negative bound means no bound on that
// side. A failed statement gives three zeros.
QStringList dbExportWordReport::bucketFigures(const QString &date, const QString &range, qint64 above, qint64 upTo)
{
    QString condition;
    if (above >= 0)
        condition += QStringLiteral(" AND db.totalCount > :above");
    if (upTo >= 0)
        condition += QStringLiteral(" AND db.totalCount <= :upTo");
    QVariantMap values{{":currentAnalyzeDate", date}, {":sRange", rangeValue(range)}, {":stockCode", currentStock()}};
    // Mirrors the conditions above: a bound is added to the values only when its placeholder is in
    // the text, so the two pairs of tests must change together.
    if (above >= 0)
        values.insert(":above", above);
    if (upTo >= 0)
        values.insert(":upTo", upTo);
    QSqlQuery query(g_workDb);
    // "WHERE 1=1" lets the condition be empty or start with AND. When no holder falls into the
    // bucket the join has no row either, so the total also comes back as 0, and callers must not
    // divide by it unchecked.
    if (dbsql::exec(query,
                    QStringLiteral("SELECT COUNT(db.certificateId), IFNULL(SUM(db.totalCount), 0), IFNULL(h.totalCount, 0) "
                                   "FROM %1 db JOIN holdingTotalInfoTable h ON h.currentAnalyzeDate = db.currentAnalyzeDate "
                                   "AND h.stockCode = db.stockCode WHERE 1=1%2")
                        .arg(topRange(":currentAnalyzeDate"), condition),
                    values)
        && query.next())
        return {text(query.value(0)), text(query.value(1)), text(query.value(2))};
    return {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
}

namespace {
// Neighbouring entries bound one bucket: b + 1 is the lower limit, excluded, and b the upper one,
// included. Bucket 1 runs from over 10000000 to 100000000, so a holding of exactly 100000000
// belongs there and not in bucket 0. The -1 at each end leaves bucket 0 without an upper and
// bucket 5 without a lower limit. A further limit also means changing the loop bounds in both
// distribution methods.
const qint64 kBounds[7] = {-1, 100000000, 10000000, 1000000, 500000, 100000, -1};
}

// Runs bucketFigures seven times and returns count, count again, holding and percent of all shares
// for each. The buckets split the top range only, so smaller holders outside it are missing even
// from the lowest bucket.
QList<QStringList> dbExportWordReport::getHoldingDistributionList(const QString &currentDate, const QString &range)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), range.toUtf8().constData());
    QList<QStringList> rows;
    for (int b = 0; b <= 6; ++b) {
        // Buckets from the largest holdings down; the seventh row is the whole range.
        const QStringList f = b < 6 ? bucketFigures(currentDate, range, kBounds[b + 1], kBounds[b])
                                    : bucketFigures(currentDate, range, -1, -1);
        const double holding = parseDecimalText(f.value(1));
        const double total = parseDecimalText(f.value(2));
        // An empty bucket has a total of 0 as well, so it is given "0.00" without a division.
        rows << QStringList{f.value(0), f.value(0), f.value(1),
                            (holding == 0 && b < 6) || total == 0 ? QStringLiteral("0.00") : two(holding * 100 / total)};
    }
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Gives the chart the same six buckets as numbers, without the whole-range row. The first value is
// the bucket's percentage of holderCount, which the caller supplies: 30 holders out of 200 give
// 15. A holderCount of 0 gives 0 instead of a division by zero.
QList<QVariantList> dbExportWordReport::getHoldingDistributionListForPic(const QString &currentDate, const QString &range,
                                                                         double holderCount)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), range.toUtf8().constData(),
              QString::number(holderCount, 'f', 2).toUtf8().constData());
    QList<QVariantList> rows;
    for (int b = 0; b < 6; ++b) {
        const QStringList f = bucketFigures(currentDate, range, kBounds[b + 1], kBounds[b]);
        const double count = parseDecimalText(f.value(0));
        const double holding = parseDecimalText(f.value(1));
        const double total = parseDecimalText(f.value(2));
        // An empty bucket gives 0 for both values.
        rows << QVariantList{holderCount == 0 ? 0.0 : count / holderCount * 100,
                             holding == 0 || total == 0 ? holding : holding * 100 / total};
    }
    LOG_END("Return:%d", rows.size());
    return rows;
}
