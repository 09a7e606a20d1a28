// Holder and institution changes between two register dates within the top range of each
// date: new, exited, increased and reduced holders, the ten largest changes, and the same view
// with holders merged by their managing institution.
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

#include <algorithm>
#include <cmath>

using namespace reportdb;

namespace {

// The top range of a date: its largest holdings, as a sub-select.
QString topRange(const QString &dateParam, const QString &rangeParam = QStringLiteral(":sRange"))
{
    // Both arguments are placeholder names, not values. The caller binds them along with
    // :stockCode, and adds an alias after the closing bracket. The limit cuts the rows before any
    // outer join or filter sees them, so the range counts register holders. currentRank is the
    // stored rank and is not renumbered here.
    return QStringLiteral("(SELECT holderId, certificateId, accountName, totalCount, totalRatio, currentRank "
                          "FROM holdingDetailTable WHERE currentAnalyzeDate = %1 AND stockCode = :stockCode "
                          "ORDER BY totalCount DESC LIMIT 0, %2)")
        .arg(dateParam, rangeParam);
}

// The identities of one holder class: natural persons ("02") or institutions (any other type).
QString classJoin(bool person, const QString &alias)
{
    // Both classes bind the same value and only the operator changes, so :holderTypeCode has to be
    // "02" for institutions too. The GROUP BY folds several type rows of one identity into one,
    // since otherwise the join would repeat the holding. It is an inner join, so a holder with no
    // matching type row drops out. The alias must name the side of the comparison that is sure to
    // have a row.
    return QStringLiteral(" JOIN (SELECT certificateId AS cid, accountName AS aname FROM holderTypeTable "
                          "WHERE holderTypeCode %1 :holderTypeCode GROUP BY certificateId, accountName) cls "
                          "ON cls.cid = %2.certificateId AND cls.aname = %2.accountName ")
        .arg(person ? QStringLiteral("=") : QStringLiteral("<>"), alias);
}

// 1 increased, -1 reduced, 0 unchanged (within one share per bonus factor).
int changeDirection(double current, double compare, const QList<double> &factors, double *difference)
{
    // The sign test is exact, so the tolerance has to be applied inside bonusAdjustedDifference,
    // which must give 0 for a holding that counts as unchanged. The pointer may be null when a
    // caller needs just the direction.
    const double d = dbExportWordReport::bonusAdjustedDifference(current, compare, factors);
    if (difference)
        *difference = d;
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

QString whole(double value)
{
    return wholeNumberText(value);
}

// The change look-up of the lists: whether a holding that both dates have went the way kind
// asks ("Increase" up, "Reduction" down, beyond the bonus tolerance); its signed change then.
bool changedAsAsked(const QString &kind, const QString &current, const QString &compare, const QList<double> &factors,
                    QString *difference)
{
    // An adjusted difference of -100 gives direction -1, so "Reduction" matches and "Increase"
    // does not. "New" and "Quit" never match here. When the result is false, *difference keeps its
    // former text, so callers use it after a true result alone.
    double d = 0;
    const int direction = changeDirection(parseDecimalText(current), parseDecimalText(compare), factors, &d);
    if (!((direction > 0 && kind == QLatin1String("Increase")) || (direction < 0 && kind == QLatin1String("Reduction"))))
        return false;
    *difference = whole(d);
    return true;
}

// The same for the ten largest changes: false when unchanged, else the change type ("1" up,
// "2" down), the signed change and its size.
bool changeOf(const QString &current, const QString &compare, const QList<double> &factors, QString *type,
              QString *difference, QString *absDifference)
{
    // The outputs are written only when the result is true. The size is kept apart from the signed
    // text so that a fall of 500 and a rise of 500 weigh the same when the largest changes are
    // picked.
    double d = 0;
    const int direction = changeDirection(parseDecimalText(current), parseDecimalText(compare), factors, &d);
    if (direction == 0)
        return false;
    *type = direction > 0 ? QStringLiteral("1") : QStringLiteral("2");
    *difference = whole(d);
    *absDifference = whole(std::fabs(d));
    return true;
}

// The institution aggregate of a date within its top range.
QString institutionAggregate(const QString &dateParam)
{
    // The range is bound as :sLength here, not :sRange. It limits holders before they are grouped:
    // if 30 of the top 100 holders belong to an institution, only those 30 are summed. n counts
    // distinct account names behind each sum. companyCode is neither grouped nor aggregated, so
    // matching two dates by it relies on one code per company name.
    return QStringLiteral("(SELECT f.companyName AS companyName, f.companyCode AS companyCode, "
                          "SUM(IFNULL(t.totalCount, 0)) AS s, COUNT(DISTINCT t.accountName) AS n FROM %1 t "
                          "JOIN fundProductInfoTable f ON f.holderId = t.holderId "
                          "WHERE f.companyName IS NOT NULL GROUP BY f.companyName)")
        .arg(topRange(dateParam, QStringLiteral(":sLength")));
}

} // namespace

// Picks the SQL by kind, then lets C++ decide on increases and reductions, because the bonus
// adjustment is not part of the query. A failed query gives an empty list, the same as no changes.
QList<QCOM_HolderCompareItem> dbExportWordReport::changeList(const QString &currentDate, const QString &compareDate,
                                                             const QString &changeKind, const QString &orderKey,
                                                             const QString &range, HolderClass holderClass,
                                                             bool applyBonus, const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              changeKind.toUtf8().constData());
    QList<QCOM_HolderCompareItem> rows;
    const bool quit = changeKind == QLatin1String("Quit");
    const bool isNew = changeKind == QLatin1String("New");
    const bool increase = changeKind == QLatin1String("Increase");
    const bool reduction = changeKind == QLatin1String("Reduction");
    // An unknown kind returns before any SQL is built. Without this check it would fall into the
    // last branch below and run the increase and reduction query for nothing.
    if (!quit && !isNew && !increase && !reduction) {
        LOG_END("Return:%d", 0);
        return rows;
    }
    // For "Quit" the p1 side is all NULL, so joining the class on p1 would remove every row. The
    // other kinds always have a p1 row, so the class is tested there.
    const QString cls = holderClass == HolderClass::All
                            ? QString()
                            : classJoin(holderClass == HolderClass::Person, quit ? QStringLiteral("p2") : QStringLiteral("p1"));
    // The column order is the same for every kind because readCompareRow reads all of them. Only
    // the identity columns switch alias, to take the certificate and name from the side that
    // exists. The raw difference is NULL when either side is missing.
    const QString columns = QStringLiteral(
        "SELECT p1.currentRank, %1.certificateId, %1.accountName, p1.totalCount, p1.totalRatio, "
        "p1.totalCount - p2.totalCount AS difference, p2.currentRank, p2.totalCount, p2.totalRatio ");
    QString sql;
    // Each arg call fills only its own literal, so %1 is an alias in the columns and a sub-select
    // in the FROM part. New and quit holders are found by a left join that keeps the unmatched
    // rows. Both sides are already cut to the top range, so with a range of 100 a holder who moves
    // from place 120 to 80 is listed as new, even though it held shares before.
    if (isNew)
        sql = columns.arg(QStringLiteral("p1")) + QStringLiteral("FROM %1 p1 LEFT JOIN %2 p2 ON p2.holderId = p1.holderId ")
                  .arg(topRange(":currentAnalyzeDate_P1"), topRange(":currentAnalyzeDate_P2"))
              + cls + QStringLiteral("WHERE p2.holderId IS NULL ORDER BY p1.totalCount DESC, p1.currentRank ASC");
    else if (quit)
        sql = columns.arg(QStringLiteral("p2")) + QStringLiteral("FROM %1 p2 LEFT JOIN %2 p1 ON p1.holderId = p2.holderId ")
                  .arg(topRange(":currentAnalyzeDate_P2"), topRange(":currentAnalyzeDate_P1"))
              + cls + QStringLiteral("WHERE p1.holderId IS NULL ORDER BY p2.currentRank ASC");
    else
        sql = columns.arg(QStringLiteral("p1")) + QStringLiteral("FROM %1 p1 JOIN %2 p2 ON p2.holderId = p1.holderId ")
                  .arg(topRange(":currentAnalyzeDate_P1"), topRange(":currentAnalyzeDate_P2"))
              + cls
              + (orderKey == QLatin1String("totalCount") ? QStringLiteral("ORDER BY p1.totalCount DESC")
                                                         : QStringLiteral("ORDER BY difference DESC"))
              + QStringLiteral(", p1.currentRank ASC, p2.currentRank ASC");
    QVariantMap values = twoDateValues(currentDate, compareDate, range);
    // The placeholder is in the SQL only when classJoin was added, so its value is added under the
    // same condition.
    if (holderClass != HolderClass::All)
        values.insert(":holderTypeCode", QStringLiteral("02"));
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, values)) {
        while (query.next()) {
            QCOM_HolderCompareItem item = readCompareRow(query, true);
            // New and quit rows have no difference, as one side is NULL, and need no direction
            // test. They are taken as read.
            if (item.difference.isEmpty()) {
                rows << item;
                continue;
            }
            // When a holder class is asked for without the bonus adjustment, no increases or
            // reductions are listed at all. For all holders applyBonus has no effect and the
            // factors are used in any case.
            if (holderClass != HolderClass::All && !applyBonus)
                continue;
            // The raw SQL difference is replaced by the adjusted one here, but the rows stay in
            // the order the SQL gave them. An order by difference therefore follows the raw
            // values.
            if (changedAsAsked(changeKind, item.P1_totalCount, item.P2_totalCount, stockDividendList, &item.difference))
                rows << item;
        }
    }
    LOG_END("Return:%d", rows.size());
    return rows;
}

// Returns four texts in a fixed order: new, quit, increased, reduced. Each comes from its own
// changeList call, so the counts match the lists for the same arguments, at the cost of four
// queries.
QStringList dbExportWordReport::changeCount(const QString &currentDate, const QString &compareDate,
                                            const QString &range, HolderClass holderClass, bool applyBonus,
                                            const QList<double> &stockDividendList)
{
    // The order does not affect a count. The key is passed only because changeList requires one.
    const QString key = QStringLiteral("totalCount");
    // Zero is shown in two ways: no new or quit holders gives "0", while no increases or
    // reductions gives an empty text. The empty text also covers the case where changeList skipped
    // them because no bonus adjustment was asked for.
    auto countText = [](int n, bool emptyWhenZero) {
        return (n == 0 && emptyWhenZero) ? QString() : QString::number(n);
    };
    int newCount = 0;
    // New holders count only if they have a rank on the current date, so this number can be
    // smaller than the list.
    for (const QCOM_HolderCompareItem &item : changeList(currentDate, compareDate, QStringLiteral("New"), key, range,
                                                         holderClass, applyBonus, stockDividendList))
        newCount += item.P1_currentRank.isEmpty() ? 0 : 1;
    const int quitCount = changeList(currentDate, compareDate, QStringLiteral("Quit"), key, range, holderClass,
                                     applyBonus, stockDividendList)
                              .size();
    const int increased = changeList(currentDate, compareDate, QStringLiteral("Increase"), key, range, holderClass,
                                     applyBonus, stockDividendList)
                              .size();
    const int reduced = changeList(currentDate, compareDate, QStringLiteral("Reduction"), key, range, holderClass,
                                   applyBonus, stockDividendList)
                            .size();
    return {countText(newCount, false), countText(quitCount, false), countText(increased, true),
            countText(reduced, true)};
}

// Works through the rows of both dates, gives each a change size, and cuts to ten at the end.
// Holders that entered or left compete with those that merely changed.
QList<QCOM_HolderCompareItem> dbExportWordReport::getHoldingChangeTOP10HolderList(const QString &currentDate,
                                                                                  const QString &compareDate,
                                                                                  const QString &range,
                                                                                  const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    QList<QCOM_HolderCompareItem> rows;
    const QString sql = twoDateRowsSql(topRange(":currentAnalyzeDate_P1"), topRange(":currentAnalyzeDate_P2"));
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, twoDateValues(currentDate, compareDate, range))) {
        while (query.next()) {
            QCOM_HolderCompareItem item = readCompareRow(query, true);
            // A filled difference means that both dates have the holding. changeOf then replaces
            // the raw value by the adjusted one, and rows it finds unchanged are dropped.
            if (!item.difference.isEmpty()) {
                if (!changeOf(item.P1_totalCount, item.P2_totalCount, stockDividendList, &item.changeType,
                              &item.difference, &item.absDifference))
                    continue;
            } else if (item.P1_totalCount.isEmpty() && !item.P2_totalCount.isEmpty()) {
                // A holder that left counts with its whole former holding: 1200 shares before and
                // none now gives a size of 1200. The bonus factors are not applied, as there is no
                // second value to compare with. An entry is treated the same way with its current
                // holding.
                item.absDifference = item.P2_totalCount;
                markLeft(item);
            } else if (item.P2_totalCount.isEmpty() && !item.P1_totalCount.isEmpty()) {
                item.absDifference = item.P1_totalCount;
                markEntered(item);
            } else {
                // With no count on either date there is no size to rank by.
                continue;
            }
            rows << item;
        }
    }
    // The cut comes after the loop so that unchanged rows take none of the ten places and every
    // remaining row has its size set.
    keepTenLargest(rows, dbExportWordReport::holderRowAbsDiffGreater);
    LOG_END("Return:%d", rows.size());
    return rows;
}

double dbExportWordReport::getBefNLastHoldingInfo(const QString &date, const QString &range)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), range.toUtf8().constData());
    double result = 0;
    QSqlQuery query(g_workDb);
    // Gives the smallest holding inside the top range, the count at its lower edge: holdings of
    // 900, 700 and 400 with a range of 3 give 400. With fewer holders than the range it is the
    // smallest of those present. No rows and a failed query both give 0.
    if (dbsql::exec(query,
                    QStringLiteral("SELECT IFNULL(MIN(totalCount), 0) FROM %1 t").arg(topRange(":sDate")),
                    {{":sDate", date}, {":sRange", rangeValue(range)}, {":stockCode", currentStock()}})
        && query.next())
        result = parseDecimalText(query.value(0).toString());
    LOG_END("Return:%s", QString::number(result, 'f', 0).toUtf8().constData());
    return result;
}

// ---- Holding institutions ----

QList<QCOM_FundProductHoldingItem> dbExportWordReport::institutionRows(const QString &currentDate,
                                                                       const QString &compareDate, const QString &range)
{
    // Shared source of the institution methods below: one row per institution with its totals on
    // both dates, where "0" stands for a date without a holding.
    QList<QCOM_FundProductHoldingItem> rows;
    const QString a1 = institutionAggregate(":currentAnalyzeDate_P1");
    const QString a2 = institutionAggregate(":currentAnalyzeDate_P2");
    // The two halves together act as a full outer join. The first keeps institutions of the
    // current date, with or without a match. The second adds those found only on the compare date.
    // There b1.s IS NULL is a sure sign of no match, since the sum turns NULL counts into 0. An
    // institution with 500 now and 300 before comes from the first half, one with only 200 before
    // comes from the second as 0 and 200. The account count is that of the current date, or of the
    // compare date for the second half.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT companyName, IFNULL(P1_totalCount, 0) AS Sum_P1_totalCount, "
        " IFNULL(P2_totalCount, 0) AS Sum_P2_totalCount, cnt_account FROM ("
        " SELECT a1.companyName AS companyName, a1.s AS P1_totalCount, a2.s AS P2_totalCount, a1.n AS cnt_account "
        "  FROM %1 a1 LEFT JOIN %2 a2 ON a2.companyCode = a1.companyCode "
        " UNION "
        " SELECT b2.companyName, NULL, b2.s, b2.n FROM %2 b2 LEFT JOIN %1 b1 ON b1.companyCode = b2.companyCode "
        "  WHERE b1.s IS NULL) "
        "ORDER BY Sum_P1_totalCount DESC, Sum_P2_totalCount DESC")
                            .arg(a1, a2);
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql,
                    {{":currentAnalyzeDate_P1", currentDate},
                     {":currentAnalyzeDate_P2", compareDate},
                     {":sLength", rangeValue(range)},
                     {":stockCode", currentStock()}})) {
        while (query.next()) {
            const QString s1 = text(query.value(1));
            const QString s2 = text(query.value(2));
            // After this at most one of the two totals is "0". The callers depend on it: they test
            // the current total first and would otherwise take such a row for an exit.
            if (s1 == QLatin1String("0") && s2 == QLatin1String("0"))
                continue;
            QCOM_FundProductHoldingItem item;
            item.companyName = query.value(0).toString();
            item.Sum_P1_totalCount = s1;
            item.Sum_P2_totalCount = s2;
            item.accountCount = text(query.value(3));
            rows << item;
        }
    }
    return rows;
}

QList<QCOM_FundProductHoldingItem> dbExportWordReport::getFundCompanyDetailList(const QString &currentDate,
                                                                                const QString &compareDate,
                                                                                const QString &changeKind,
                                                                                const QString &range, bool applyBonus,
                                                                                const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              changeKind.toUtf8().constData());
    QList<QCOM_FundProductHoldingItem> result;
    // The row is taken by copy so that its difference can be filled in. Its state follows from the
    // totals alone: a current total of "0" is an exit, a compare total of "0" an entry, anything
    // else a holding on both dates.
    for (QCOM_FundProductHoldingItem item : institutionRows(currentDate, compareDate, range)) {
        const bool exited = item.Sum_P1_totalCount == QLatin1String("0");
        const bool entered = item.Sum_P2_totalCount == QLatin1String("0");
        if (exited) {
            if (changeKind == QLatin1String("Quit"))
                result << item;
        } else if (entered) {
            // The kind is tested inside the branch, so an entered institution never reaches the
            // change test below, where its whole holding would pass as an increase. Increases and
            // reductions are listed only when applyBonus is set.
            if (changeKind == QLatin1String("New"))
                result << item;
        } else if (applyBonus
                   && changedAsAsked(changeKind, item.Sum_P1_totalCount, item.Sum_P2_totalCount, stockDividendList,
                                     &item.difference)) {
            result << item;
        }
    }
    LOG_END("Return:%d", result.size());
    return result;
}

// Lists every institution held on either date, unchanged ones too, in the order of
// institutionRows: largest current total first, then largest compare total.
QList<QCOM_FundProductHoldingItem> dbExportWordReport::getFundCompanyList(const QString &currentDate,
                                                                          const QString &compareDate,
                                                                          const QString &range,
                                                                          const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    QList<QCOM_FundProductHoldingItem> result;
    for (QCOM_FundProductHoldingItem item : institutionRows(currentDate, compareDate, range)) {
        // For an exit or an entry the difference is the one total that exists, without a sign.
        // Which of the two happened has to be read from the total that is "0".
        if (item.Sum_P1_totalCount == QLatin1String("0")) {
            item.difference = item.Sum_P2_totalCount;
        } else if (item.Sum_P2_totalCount == QLatin1String("0")) {
            item.difference = item.Sum_P1_totalCount;
        } else {
            double d = 0;
            // Only the difference is wanted here, so the returned direction is ignored. The value
            // is signed, and 0 means unchanged after the bonus adjustment.
            changeDirection(parseDecimalText(item.Sum_P1_totalCount), parseDecimalText(item.Sum_P2_totalCount),
                            stockDividendList, &d);
            item.difference = d == 0 ? QStringLiteral("0") : whole(d);
        }
        result << item;
    }
    LOG_END("Return:%d", result.size());
    return result;
}

QList<QCOM_FundProductHoldingItem> dbExportWordReport::getHoldingChangeTOP10FundProductList(
    const QString &currentDate, const QString &compareDate, const QString &range, const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    QList<QCOM_FundProductHoldingItem> result;
    for (QCOM_FundProductHoldingItem item : institutionRows(currentDate, compareDate, range)) {
        if (item.Sum_P1_totalCount == QLatin1String("0")) {
            // Type "4" marks an exit and "3" an entry, next to the "1" and "2" that changeOf sets.
            // Both take the whole holding as their size and leave the signed difference unset.
            item.changeType = QStringLiteral("4");
            item.absDifference = item.Sum_P2_totalCount;
        } else if (item.Sum_P2_totalCount == QLatin1String("0")) {
            item.changeType = QStringLiteral("3");
            item.absDifference = item.Sum_P1_totalCount;
        } else if (!changeOf(item.Sum_P1_totalCount, item.Sum_P2_totalCount, stockDividendList, &item.changeType,
                             &item.difference, &item.absDifference)) {
            continue;
        }
        result << item;
    }
    // Cut only now, when unchanged institutions are gone and each row has a size to compare.
    keepTenLargest(result, dbExportWordReport::orgRowAbsDiffGreater);
    LOG_END("Return:%d", result.size());
    return result;
}

QStringList dbExportWordReport::getFundCompanyCount(const QString &currentDate, const QString &compareDate,
                                                    const QString &range, bool applyBonus,
                                                    const QList<double> &stockDividendList)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    // One query and one pass give all four counts, unlike changeCount. The tests follow the same
    // order as in getFundCompanyDetailList, so the numbers agree with its lists for the same
    // arguments.
    int entered = 0, exited = 0, increased = 0, reduced = 0;
    for (const QCOM_FundProductHoldingItem &row : institutionRows(currentDate, compareDate, range)) {
        if (row.Sum_P1_totalCount == QLatin1String("0"))
            ++exited;
        else if (row.Sum_P2_totalCount == QLatin1String("0"))
            ++entered;
        else if (applyBonus) {
            const int direction = changeDirection(parseDecimalText(row.Sum_P1_totalCount),
                                                  parseDecimalText(row.Sum_P2_totalCount), stockDividendList, nullptr);
            // Direction 0 adds to neither count, so the four numbers can sum to less than the
            // number of institutions.
            increased += direction > 0 ? 1 : 0;
            reduced += direction < 0 ? 1 : 0;
        }
    }
    // The order is entered, exited, increased, reduced. As in changeCount, the first two show "0"
    // and the last two are empty when nothing was counted, which is also the case without
    // applyBonus.
    const QStringList result{QString::number(entered), QString::number(exited),
                             increased ? QString::number(increased) : QString(),
                             reduced ? QString::number(reduced) : QString()};
    LOG_END("Return:%s", result.join(',').toUtf8().constData());
    return result;
}

QStringList dbExportWordReport::getFundCompanyTotalInfo(const QString &date, const QString &range)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), range.toUtf8().constData());
    // Filled with two empty texts first, so that callers can read both entries even if the query
    // fails. An empty text then means no answer, while "0" is a real count or sum.
    QStringList result{QString(), QString()};
    QSqlQuery query(g_workDb);
    // An aggregate without GROUP BY gives one row even when no holder matches, so a range without
    // institutions gives zeros. The range again limits holders before the join, and the sum covers
    // only those linked to a named institution.
    if (dbsql::exec(query,
                    QStringLiteral("SELECT COUNT(DISTINCT f.companyName), IFNULL(SUM(t.totalCount), 0) FROM %1 t "
                                   "JOIN fundProductInfoTable f ON f.holderId = t.holderId WHERE f.companyName IS NOT NULL")
                        .arg(topRange(":currentAnalyzeDate", ":sLength")),
                    {{":currentAnalyzeDate", date}, {":sLength", rangeValue(range)}, {":stockCode", currentStock()}})
        && query.next())
        result = QStringList{text(query.value(0)), text(query.value(1))};
    LOG_END("Return:%s", result.join(',').toUtf8().constData());
    return result;
}

// Ranks institutions, with their holdings added up, and natural persons in one common order. A
// holder that belongs to neither group gets no entry and takes no rank number.
QHash<QString, int> dbExportWordReport::getMergeCompanyAndPersonRank(const QString &date, const QString &range)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), range.toUtf8().constData());
    QHash<QString, int> ranks;
    const QString top = topRange(":currentAnalyzeDate");
    QSqlQuery query(g_workDb);
    // Persons are picked with EXISTS so that several type rows do not repeat them. UNION ALL keeps
    // two persons with the same name and count as separate rows, where UNION would fold them into
    // one and shift the ranks below.
    if (dbsql::exec(query,
                    QStringLiteral("SELECT mergeName, mergeTotalCount FROM ("
                                   " SELECT f.companyName AS mergeName, SUM(IFNULL(t.totalCount, 0)) AS mergeTotalCount "
                                   "  FROM %1 t JOIN fundProductInfoTable f ON f.holderId = t.holderId "
                                   "  WHERE f.companyName IS NOT NULL GROUP BY f.companyName "
                                   " UNION ALL "
                                   " SELECT t.accountName, t.totalCount FROM %1 t WHERE EXISTS (SELECT 1 FROM holderTypeTable ht "
                                   "  WHERE ht.certificateId = t.certificateId AND ht.accountName = t.accountName "
                                   "  AND ht.holderTypeCode = '02')) ORDER BY mergeTotalCount DESC")
                        .arg(top),
                    {{":currentAnalyzeDate", date}, {":sRange", rangeValue(range)}, {":stockCode", currentStock()}})) {
        int rank = 0;
        // The rank is the place in the sorted result, starting at 1. Equal totals still get
        // different, consecutive ranks. A failed query leaves the hash empty.
        while (query.next())
            ranks.insert(query.value(0).toString(), ++rank);
    }
    LOG_END("Return:%d", ranks.size());
    return ranks;
}
