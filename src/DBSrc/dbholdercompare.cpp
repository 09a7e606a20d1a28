/*
 * Reads the current stock's register totals from the company database, one row per register date,
 * and turns the figures into display text. The three range readers share rangeSql for the
 * statement and rangeValues for its bindings, then pick the result columns by position, so a
 * column list and the reading loop below it must change together. A failed statement gives an
 * empty list, which looks the same as a range without registers; dbhealth::ReadWatch tells the two
 * apart. The row objects are made with new and not kept here, so the caller has to delete them.
 */
#include "DBSrc/dbholdercompare.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Besides being shown, this text is what ratioOrMissing compares with to recognise a missing
// figure.
const QString kMissing = QStringLiteral("--");
// getRangeData shows this for a date without a price, where getCompareAnalyzeList shows "--".
const QString kNoPrice = QStringLiteral("0.00");

// Asked again for each query, so a change of stock applies from the next call; without a
// configuration the code is empty.
QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

// The close-price column of a price mode (the program's own names, never outside text).
QString priceColumn(int priceMode)
{
    // A column name cannot be bound as a parameter, so priceSql splices it into the statement
    // text. That works because the result is one of these three fixed names, whatever number comes
    // in.
    switch (priceMode) {
    case dbholderCompare::PriceForward: return QStringLiteral("NEWQFQJ");
    case dbholderCompare::PriceBackward: return QStringLiteral("NEWHFQJ");
    // PriceForward and PriceBackward have their own columns; any other value, an unknown one
    // included, reads NEW.
    default: return QStringLiteral("NEW");
    }
}

// The register dates of the stock that have holding rows, newest first. The dates are found
// by stepping down the (stockCode, currentAnalyzeDate) index one date at a time, so a
// register of many holdings is never read row by row.
const QString kDatesCte = dbsql::datesNewestFirstCte(QStringLiteral("holdingDetailTable"));

// The totals rows of the range whose date has holding rows, newest first; the columns are
// given by the caller (alias t of holdingTotalInfoTable).
QString rangeSql(const QString &columns)
{
    // Both date bounds are inclusive. The EXISTS test drops a totals row whose date has no holding
    // rows, which keeps these dates in step with those getDateList offers. The given columns may
    // be subqueries that refer to t, as the price and the controlling-account count do.
    return QStringLiteral("SELECT ") + columns
        + QStringLiteral(" FROM holdingTotalInfoTable t "
                         "WHERE t.stockCode = :stockCode AND t.currentAnalyzeDate >= :dateFrom "
                         "AND t.currentAnalyzeDate <= :dateTo "
                         "AND EXISTS (SELECT 1 FROM holdingDetailTable h WHERE h.stockCode = t.stockCode "
                         "            AND h.currentAnalyzeDate = t.currentAnalyzeDate) "
                         "ORDER BY t.currentAnalyzeDate DESC");
}

// The date's close price of the chosen column; NULL without a price row.
QString priceSql(int priceMode)
{
    // Being a subquery in the column list, it leaves the totals row in the result when no price
    // exists; an inner join would lose that date altogether.
    return QStringLiteral("(SELECT p.%1 FROM holderStockCostInfoTable p WHERE p.SECURITYCODE = t.stockCode "
                          "AND p.TRADEDATE = t.currentAnalyzeDate LIMIT 1)")
        .arg(priceColumn(priceMode));
}

// The keys must match the placeholders in rangeSql and in getMaxMinDate, which names each of them
// in both of its subqueries.
QVariantMap rangeValues(const QString &dateFrom, const QString &dateTo)
{
    return {{QStringLiteral(":stockCode"), currentStock()},
            {QStringLiteral(":dateFrom"), dateFrom},
            {QStringLiteral(":dateTo"), dateTo}};
}

// A stored figure as text; NULL, empty and 0 are missing ("--").
QString orMissing(const QVariant &value)
{
    // Zero is recognised by the exact text "0" that storedFigureText returns, not by a numeric
    // comparison.
    const QString text = storedFigureText(value);
    return text.isEmpty() || text == QLatin1String("0") ? kMissing : text;
}

// A stored ratio (percent) with two decimals and "%"; missing gives "--".
QString ratioOrMissing(const QVariant &value)
{
    // Tested before parsing, so that a missing ratio does not come out as "0.00%". A stored 12.5
    // becomes "12.50%".
    if (orMissing(value) == kMissing)
        return kMissing;
    return QString::number(parseDecimalText(value.toString()), 'f', 2) + QLatin1Char('%');
}

// A close price with two decimals; noPrice when there is none.
QString priceText(const QVariant &value, const QString &noPrice)
{
    // NULL is turned into 0 first, so a missing price row and a stored price of 0 both end in
    // noPrice; 12.5 gives "12.50".
    const double price = value.isNull() ? 0.0 : parseDecimalText(value.toString());
    return price == 0.0 ? noPrice : QString::number(price, 'f', 2);
}

} // namespace

// The query sorts again although the dates are found newest first, since SQL promises no order
// without an ORDER BY on the outer SELECT.
QStringList dbholderCompare::getDateList()
{
    LOG_START("%s", "");
    const QStringList dates = dbsql::textColumn(
        g_workDb, kDatesCte + QStringLiteral("SELECT d FROM dates WHERE d IS NOT NULL ORDER BY d DESC"),
        {{QStringLiteral(":stockCode"), currentStock()}});
    LOG_END("Return:%d", int(dates.size()));
    return dates;
}

// Gives the three newest years that have holdings, not the last three calendar years. Dates
// beginning 2024, 2024, 2022, 2021 and 2020 give 2024, 2022 and 2021. The year is the first four
// characters of the stored date.
QStringList dbholderCompare::getYearItems()
{
    LOG_START("%s", "");
    const QStringList years = dbsql::textColumn(
        g_workDb,
        kDatesCte
            + QStringLiteral("SELECT SUBSTR(d, 1, 4) AS y FROM dates WHERE d IS NOT NULL GROUP BY y ORDER BY y DESC LIMIT 3"),
        {{QStringLiteral(":stockCode"), currentStock()}});
    LOG_END("Return:%s", years.join(QLatin1Char(',')).toUtf8().constData());
    return years;
}

// The newest date comes first and the oldest second, both within the given bounds.
QStringList dbholderCompare::getMaxMinDate(const QString &dateFrom, const QString &dateTo)
{
    LOG_START("Param:%s,%s", dateFrom.toUtf8().constData(), dateTo.toUtf8().constData());
    // Filled in advance so that the list has two entries even when the statement fails; the log
    // line below and callers can index it without checking its size.
    QStringList range{QString(), QString()};
    QSqlQuery query(g_workDb);
    // Two single aggregates, so that each is one step on the date index.
    if (dbsql::exec(query,
                    QStringLiteral("SELECT (SELECT MAX(currentAnalyzeDate) FROM holdingDetailTable WHERE stockCode = :stockCode "
                                   "        AND currentAnalyzeDate >= :dateFrom AND currentAnalyzeDate <= :dateTo), "
                                   "(SELECT MIN(currentAnalyzeDate) FROM holdingDetailTable WHERE stockCode = :stockCode "
                                   "        AND currentAnalyzeDate >= :dateFrom AND currentAnalyzeDate <= :dateTo)"),
                    rangeValues(dateFrom, dateTo))
        && query.next()) {
        // MAX and MIN over no rows give NULL in a row that still exists, so next() succeeds for an
        // empty range and each value needs its own test.
        range[0] = query.value(0).isNull() ? QString() : query.value(0).toString();
        range[1] = query.value(1).isNull() ? QString() : query.value(1).toString();
    }
    LOG_END("Return:%s,%s", range.at(0).toUtf8().constData(), range.at(1).toUtf8().constData());
    return range;
}

// Columns 0 to 7 are the listed totals and column 8 is the price appended by priceSql.
QList<QCOM_CompareAnalyzeItem *> dbholderCompare::getCompareAnalyzeList(const QString &dateFrom, const QString &dateTo,
                                                                         int priceMode)
{
    LOG_START("Param:%s,%s,%d", dateFrom.toUtf8().constData(), dateTo.toUtf8().constData(), priceMode);
    QList<QCOM_CompareAnalyzeItem *> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    rangeSql(QStringLiteral("t.currentAnalyzeDate, t.totalAccountCount, t.organizationAccountCount, "
                                            "t.totalCount, t.naturalPersonHoldingRatio, t.organizationHoldingRatio, "
                                            "t.manageHoldingRatio, t.naturalPersonAccountCount, ")
                             + priceSql(priceMode)),
                    rangeValues(dateFrom, dateTo))) {
        while (query.next()) {
            auto *item = new QCOM_CompareAnalyzeItem;
            item->currentAnalyzeDate = query.value(0).toString();
            // The total is shown as stored, while the organization and natural-person counts below
            // turn a 0 into "--".
            item->totalAccountCount = storedFigureText(query.value(1));
            item->organizationAccountCount = orMissing(query.value(2));
            // Average holding per account over all accounts, controlling holders included: 1000
            // shares in 50 accounts make 20. getRangeData leaves the controlling holders out, so
            // the two averages can differ for the same date.
            item->avgHoldingCount = quotientText(parseDecimalText(query.value(3).toString()),
                                                 parseDecimalText(query.value(1).toString()), kMissing);
            item->naturalPersonHoldingRatio = ratioOrMissing(query.value(4));
            item->organizationHoldingRatio = ratioOrMissing(query.value(5));
            item->manageHoldingRatio = ratioOrMissing(query.value(6));
            item->naturalPersonAccountCount = orMissing(query.value(7));
            item->closePrice = priceText(query.value(8), kMissing);
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// INDEXED BY makes SQLite refuse the statement when that index is missing or unusable, so the
// index name and the periodBigHoldingFlg = '1' condition have to stay in line with the schema;
// otherwise the whole list comes back empty.
QList<QCOM_RangeDataItem *> dbholderCompare::getRangeData(const QString &dateFrom, const QString &dateTo, int priceMode)
{
    LOG_START("Param:%s,%s,%d", dateFrom.toUtf8().constData(), dateTo.toUtf8().constData(), priceMode);
    QList<QCOM_RangeDataItem *> rows;
    QSqlQuery query(g_workDb);
    // The average leaves out the controlling holders: their holding (from the totals) and their
    // accounts (the date's rows marked as controlling-holder accounts, a handful found through
    // their partial index; without it the planner picks any (stockCode, date) index and reads
    // every row of the date).
    if (dbsql::exec(query,
                    rangeSql(QStringLiteral("t.currentAnalyzeDate, t.totalAccountCount, t.totalCount, "
                                            "t.controllingHolderHoldingCount, "
                                            "(SELECT COUNT(*) FROM holdingDetailTable b INDEXED BY "
                                            "idx_holdingDetailTable_controlling WHERE b.stockCode = t.stockCode "
                                            " AND b.currentAnalyzeDate = t.currentAnalyzeDate AND b.periodBigHoldingFlg = '1'), ")
                             + priceSql(priceMode)
                             + QStringLiteral(", t.organizationAccountCount, t.naturalPersonAccountCount")),
                    rangeValues(dateFrom, dateTo))) {
        while (query.next()) {
            auto *item = new QCOM_RangeDataItem;
            item->currentAnalyzeDate = query.value(0).toString();
            item->totalAccountCount = storedFigureText(query.value(1));
            // With 1000 shares in 12 accounts, of which controlling holders have 400 shares in 2
            // accounts, the average is 600 / 10 = 60.
            const double holding = parseDecimalText(query.value(2).toString()) - parseDecimalText(query.value(3).toString());
            const double accounts = parseDecimalText(query.value(1).toString()) - query.value(4).toDouble();
            // Every account a controlling holder's: no average to show.
            item->avgHoldingCount = quotientText(holding, accounts, kMissing);
            item->closePrice = priceText(query.value(5), kNoPrice);
            // The price sits at index 5, between the totals and these two counts, so they are read
            // from 6 and 7.
            item->organizationAccountCount = storedFigureText(query.value(6));
            item->naturalPersonAccountCount = storedFigureText(query.value(7));
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// No average is calculated here: each row carries the account counts and holdings as text, in
// total and for organizations and natural persons. It takes no price mode because no price is
// read.
QList<QCOM_AccountAvgCountItem *> dbholderCompare::getAccountAvgCountAnalyzeList(const QString &dateFrom,
                                                                                 const QString &dateTo)
{
    LOG_START("Param:%s,%s", dateFrom.toUtf8().constData(), dateTo.toUtf8().constData());
    QList<QCOM_AccountAvgCountItem *> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    rangeSql(QStringLiteral("t.currentAnalyzeDate, t.totalAccountCount, t.totalCount, "
                                            "t.organizationAccountCount, t.organizationHoldingCount, "
                                            "t.naturalPersonAccountCount, t.naturalPersonHoldingCount")),
                    rangeValues(dateFrom, dateTo))) {
        while (query.next()) {
            auto *item = new QCOM_AccountAvgCountItem;
            item->currentAnalyzeDate = query.value(0).toString();
            item->totalAccountCount = storedFigureText(query.value(1));
            item->totalCount = storedFigureText(query.value(2));
            // A date without the split by holder kind shows "--" in these four figures and still
            // keeps its totals.
            item->organizationAccountCount = orMissing(query.value(3));
            item->organizationHoldingCount = orMissing(query.value(4));
            item->naturalPersonAccountCount = orMissing(query.value(5));
            item->naturalPersonHoldingCount = orMissing(query.value(6));
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

bool dbholderCompare::checkCompareFilesType(const QString &date1, const QString &date2)
{
    LOG_START("Param:%s,%s", date1.toUtf8().constData(), date2.toUtf8().constData());
    const bool result = dbNewHolderInfo().checkCompareFilesType(date1, date2);
    LOG_END("Return:%d", result ? 1 : 0);
    return result;
}

// Reduces the dates to their distinct file types and judges those. One type is comparable with
// itself, two are decided by comparableFileTypes, and none or more than two are not comparable.
// Three dates of types A, A and B therefore come down to the pair A and B, while an empty list
// gives false.
bool dbholderCompare::checkMultiCompareFilesType(const QStringList &dates)
{
    LOG_START("Param:%d", int(dates.size()));
    dbNewHolderInfo types;
    QStringList distinct;
    bool result = true;
    for (const QString &date : dates) {
        bool ok = false;
        const QString type = types.compareFileTypeOfDate(date, &ok);
        // A type that could not be read counts as not comparable, and the remaining dates are not
        // asked.
        if (!ok) {
            result = false;
            break;
        }
        // A date without a type (no register file of a kind, no holding) contributes none.
        if (!type.isEmpty() && !distinct.contains(type))
            distinct << type;
    }
    // After a failed lookup the collected types are incomplete and must not turn the answer back
    // to true.
    if (result) {
        if (distinct.size() == 1)
            result = true;
        else if (distinct.size() == 2)
            result = dbNewHolderInfo::comparableFileTypes(distinct.at(0), distinct.at(1));
        else
            result = false;
    }
    LOG_END("Return:%d", result ? 1 : 0);
    return result;
}

QString dbholderCompare::getFileUrl(const QString &kind)
{
    return dbFileUrlTable::getFileUrl(kind);
}

bool dbholderCompare::updateFileUrl(const QString &folder, const QString &kind)
{
    return dbFileUrlTable::updateFileUrl(folder, kind);
}
