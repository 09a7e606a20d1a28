/*
 * Answers questions about who holds the current stock, from register, product and price tables in
 * the work database. Each query starts from a parameter map holding the stock code, and the
 * helpers that build SQL text add their own values to that same map. Comparisons of two dates go
 * through holdingSet, which pairs the holdings of both dates per product. Views over many dates go
 * through pivotSums, whose date columns are then laid out as text rows and sorted by name and by
 * sums. Transfer factors stay in m_factors between calls, so setStockDividendList has to run
 * before getFundCompanyList for the same two dates.
 */
#include "dborgholderanalyze.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/sqlitereader.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/OrgHolderAnalyze.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// Filter text that switches a condition off. It is compared with the whole filter text, so it has
// this effect only when it stands alone, not as one element of a comma-separated list.
const QString kAll = QStringLiteral("全部");
// Shared by getFileUrl and updateFileUrl, so that a folder written by one is found by the other.
const QString kExportFolderKey = QStringLiteral("exportExcelUrl");

// Read anew for each query, so a change of the current stock takes effect with the next call.
// Without a configuration object the code is an empty string instead of a null dereference.
QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

// ":<prefix>0, :<prefix>1, ..." with the values added to the map: one parameter per element.
QString bindList(const QString &prefix, const QStringList &items, QVariantMap &values)
{
    // With prefix "typ" and items A, B this returns ":typ0, :typ1" and adds both values to the
    // map. Each prefix may be used once per statement: a second list with the same prefix would
    // overwrite the first one's values while the SQL still refers to both. An empty list gives an
    // empty text, so callers with a possibly empty date list test for that first.
    QStringList names;
    for (int i = 0; i < items.size(); ++i) {
        const QString name = QStringLiteral(":") + prefix + QString::number(i);
        names << name;
        values.insert(name, items.at(i));
    }
    return names.join(QStringLiteral(", "));
}

// A product holding set's conditions on fundProductInfoTable f (list texts split at ",",
// empty parts kept, so an empty text admits only an empty value).
QString productConditions(const QString &categories, const QString &productTypes, const QString &search,
                          QVariantMap &values)
{
    // Each condition starts with " AND", so the result has to follow an existing WHERE clause
    // whose product table is aliased f. The values land in the caller's map, which must then be
    // the one passed to the statement.
    QString sql;
    // IFNULL turns a missing category into an empty text, because NULL IN (...) is never true and
    // such a product could then not be selected by an empty list element.
    if (categories != kAll)
        sql += QStringLiteral(" AND IFNULL(f.paramchName, '') IN (") + bindList(QStringLiteral("cat"), categories.split(QLatin1Char(',')), values)
            + QLatin1Char(')');
    if (productTypes != kAll)
        sql += QStringLiteral(" AND IFNULL(f.securitytype, '') IN (")
            + bindList(QStringLiteral("typ"), productTypes.split(QLatin1Char(',')), values) + QLatin1Char(')');
    if (!search.isEmpty()) {
        // Spaces in the search become wildcards, so the words must occur in the given order but
        // may have other text between them: "a b" is bound as "%a%b%".
        sql += QStringLiteral(" AND f.companyName LIKE :pattern");
        values.insert(QStringLiteral(":pattern"),
                      QStringLiteral("%") + QString(search).replace(QLatin1Char(' '), QLatin1Char('%')) + QStringLiteral("%"));
    }
    return sql;
}

// The products held at P1 (with their P2 holding) and those held at P2 only; conditions apply
// to both parts. Columns: holderId, accountName, companyName, companyCode, securitycode,
// securitytype, fmanager, paramchName, certificateId, p1, p2.
QString holdingSet(const QString &conditions)
{
    // Both halves of the UNION select the same product columns in the same order, and the outer
    // queries use the names given in the first half. Sharing one text keeps the halves from
    // drifting apart.
    const QString columns = QStringLiteral(
        "f.holderId AS holderId, f.accountName AS accountName, f.companyName AS companyName, "
        "f.companyCode AS companyCode, f.securitycode AS securitycode, f.securitytype AS securitytype, "
        "f.fmanager AS fmanager, f.paramchName AS paramchName, ");
    // The first half takes products with a row at :p1 and leaves p2 NULL where :p2 has none. The
    // second takes rows at :p2 whose left join to :p1 found nothing, so no product appears in
    // both. CROSS JOIN makes SQLite read the products first and then look up their holdings. UNION
    // merges rows equal in every column. The conditions are appended behind a WHERE in both
    // halves, hence their leading AND.
    return QStringLiteral("SELECT ") + columns
        + QStringLiteral("a.certificateId AS certificateId, a.totalCount AS p1, b.totalCount AS p2 "
                         "FROM fundProductInfoTable f "
                         "CROSS JOIN holdingDetailTable a ON a.stockCode = :stockCode AND a.holderId = f.holderId "
                         "AND a.currentAnalyzeDate = :p1 "
                         "LEFT JOIN holdingDetailTable b ON b.stockCode = :stockCode AND b.holderId = f.holderId "
                         "AND b.currentAnalyzeDate = :p2 WHERE 1 = 1")
        + conditions + QStringLiteral(" UNION SELECT ") + columns
        + QStringLiteral("b.certificateId, NULL, b.totalCount "
                         "FROM fundProductInfoTable f "
                         "CROSS JOIN holdingDetailTable b ON b.stockCode = :stockCode AND b.holderId = f.holderId "
                         "AND b.currentAnalyzeDate = :p2 "
                         "LEFT JOIN holdingDetailTable a ON a.stockCode = :stockCode AND a.holderId = f.holderId "
                         "AND a.currentAnalyzeDate = :p1 WHERE a.holderId IS NULL")
        + conditions;
}

// Gives a holding as a whole number. Integers and integer texts are taken exactly; a Double
// variant goes the second way even though it converts to an integer, so that it is checked for
// being finite and rounded half away from zero. For example, 2.5 becomes 3 and the text "1.5"
// becomes 2. Null, unreadable and non-finite values count as 0.
qint64 wholeValue(const QVariant &value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const qint64 whole = value.toLongLong(&ok);
    if (ok && value.type() != QVariant::Double)
        return whole;
    const double d = value.toDouble(&ok);
    return ok && std::isfinite(d) ? qint64(std::llround(d)) : 0;
}

// Orders pivoted rows by the sums at dates 1..N (entries first .. first + N - 1), descending;
// equal rows keep the order given.
void sortBySums(QList<QStringList> &rows, int first, int n)
{
    // Figures are parsed before comparing, since as texts "9" would rank above "10". With first =
    // 1 and n = 2, the row (A, 10, 5) goes behind (B, 10, 7): the first date ties and the second
    // decides. Each row needs at least first + n entries. Callers sort by name beforehand and rely
    // on the stable sort to keep that order among ties.
    std::stable_sort(rows.begin(), rows.end(), [first, n](const QStringList &x, const QStringList &y) {
        for (int i = 0; i < n; ++i) {
            const qint64 a = parseIntegerText(x.at(first + i));
            const qint64 b = parseIntegerText(y.at(first + i));
            if (a != b)
                return a > b;
        }
        return false;
    });
}

// Returns a new map on each call, so a caller can add its own parameters without affecting another
// statement.
QVariantMap stockValues()
{
    return {{QStringLiteral(":stockCode"), currentStock()}};
}

} // namespace

// The dates come from the detail table, so a date known only to holdingTotalInfoTable does not
// show up here. The NULL test keeps a CTE row without a date out of the result.
QStringList dbOrgHolderAnalyze::getDateList()
{
    // One step down the (stock, date) index per register date.
    return dbsql::textColumn(
        g_workDb,
        dbsql::datesNewestFirstCte(QStringLiteral("holdingDetailTable"))
            + QStringLiteral("SELECT d FROM dates WHERE d IS NOT NULL"),
        stockValues());
}

// Same walk over the dates as getDateList, but bounded: compareDate is bound as the lower end and
// currentDate as the upper, so the older date belongs in compareDate.
QStringList dbOrgHolderAnalyze::getAllDate(const QString &compareDate, const QString &currentDate)
{
    QVariantMap values = stockValues();
    values.insert(QStringLiteral(":dateFrom"), compareDate);
    values.insert(QStringLiteral(":dateTo"), currentDate);
    return dbsql::textColumn(g_workDb,
                             dbsql::datesNewestFirstCte(QStringLiteral("holdingDetailTable"), true)
                                 + QStringLiteral("SELECT d FROM dates WHERE d IS NOT NULL"),
                             values);
}

// When a date has several total rows, the one with the highest rowid wins. A failed query and a
// date without a row both give a null string, not "0", unlike getAllDateTotalCount.
QString dbOrgHolderAnalyze::getTotalCount(const QString &date)
{
    QSqlQuery query(g_workDb);
    QVariantMap values = stockValues();
    values.insert(QStringLiteral(":date"), date);
    if (!dbsql::exec(query,
                     QStringLiteral("SELECT totalCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = :date "
                                    "AND stockCode = :stockCode ORDER BY rowid DESC LIMIT 1"),
                     values)
        || !query.next())
        return QString();
    return storedFigureText(query.value(0));
}

// Reads all totals with one statement and returns them in the order of the dates given, one entry
// per element. Callers can therefore match totals to dates by position; a date without a row, with
// an empty total or hit by a failed query gets "0".
QStringList dbOrgHolderAnalyze::getAllDateTotalCount(const QStringList &dates)
{
    QStringList totals;
    QHash<QString, QString> byDate;
    if (!dates.isEmpty()) {
        QSqlQuery query(g_workDb);
        query.setForwardOnly(true);
        QVariantMap values = stockValues();
        const QString in = bindList(QStringLiteral("d"), dates, values);
        // Rows arrive in ascending rowid and each insert replaces the earlier value of the same
        // date, so the last stored row counts, the same choice getTotalCount makes with its
        // descending order and LIMIT 1.
        if (dbsql::exec(query,
                        QStringLiteral("SELECT currentAnalyzeDate, totalCount FROM holdingTotalInfoTable "
                                       "WHERE stockCode = :stockCode AND currentAnalyzeDate IN (")
                            + in + QStringLiteral(") ORDER BY rowid"),
                        values)) {
            while (query.next()) {
                const QString total = storedFigureText(query.value(1));
                byDate.insert(query.value(0).toString(), total.isEmpty() ? QStringLiteral("0") : total);
            }
        }
    }
    for (const QString &date : dates)
        totals << byDate.value(date, QStringLiteral("0"));
    return totals;
}

// Collects one factor per matching share change into m_factors, ordered by date. The old factors
// are cleared first, so a failed query leaves an empty list and not those of another period.
void dbOrgHolderAnalyze::setStockDividendList(const QString &currentDate, const QString &beforeDate)
{
    m_factors.clear();
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    QVariantMap values = stockValues();
    values.insert(QStringLiteral(":currentDate"), currentDate);
    values.insert(QStringLiteral(":beforeDate"), beforeDate);
    // The period is open at its start and closed at its end: with beforeDate 2023-03-31 and
    // currentDate 2023-06-30, a change dated 2023-03-31 is left out and one dated 2023-06-30 is
    // counted. This way adjoining periods do not count a change twice. The reason is matched by
    // containment, so a text naming several reasons qualifies if one of the two numbers occurs in
    // it.
    if (!dbsql::exec(query,
                     QStringLiteral("SELECT transferRatio FROM sharesChangeTable WHERE stockCode = :stockCode "
                                    "AND changeDate > :beforeDate AND changeDate <= :currentDate "
                                    "AND (changeReasonType LIKE '%167%' OR changeReasonType LIKE '%169%') "
                                    "ORDER BY changeDate, rowid"),
                     values))
        return;
    while (query.next())
        m_factors << orgholder::transferFactor(parseDecimalText(storedFigureText(query.value(0))));
}

// Returns a copy of the factors, but also replaces those held in the object. A later
// getFundCompanyList call works with this period's factors unless setStockDividendList is run
// again.
QList<double> dbOrgHolderAnalyze::getStockDividendExcelList(const QString &currentDate, const QString &beforeDate)
{
    setStockDividendList(currentDate, beforeDate);
    return m_factors;
}

// Lists institutions with their summed holdings at currentDate (P1) and compareDate (P2).
// Grouping, ordering and the product conditions are done in SQL; the bounds on count and ratio and
// the behaviour are tested on the fetched sums. An empty list can mean no behaviour chosen, a
// failed query or no match.
QList<QCOM_FundProductHoldingItem> dbOrgHolderAnalyze::getFundCompanyList(
    const QString &behaviours, const QString &categories, const QString &productTypes, const QString &currentDate,
    const QString &compareDate, const QString &minRatio, const QString &maxRatio, const QString &minCount,
    const QString &maxCount, const QString &totalCount, const QString &search)
{
    LOG_START("Param:%s,%s,%s", behaviours.toUtf8().constData(), currentDate.toUtf8().constData(),
              compareDate.toUtf8().constData());
    QList<QCOM_FundProductHoldingItem> records;
    // Empty parts are skipped, so "" and "," both count as no behaviour chosen and return before
    // the database is touched.
    QStringList kept = behaviours.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (kept.isEmpty()) {
        LOG_END("Return:%s", "no behaviour");
        return records;
    }
    // The code for all, or the five single codes together, switches the behaviour test off, so a
    // row then stays whatever code it is given. With only four of the five, each row's code must
    // be in the list.
    const bool allBehaviours = kept.contains(QLatin1String(orgholder::kAllCodes))
        || (kept.contains(QLatin1String(orgholder::kStable)) && kept.contains(QLatin1String(orgholder::kIn))
            && kept.contains(QLatin1String(orgholder::kOut)) && kept.contains(QLatin1String(orgholder::kAdd))
            && kept.contains(QLatin1String(orgholder::kMinus)));

    // These names have to match the placeholders in holdingSet. productConditions adds its values
    // to the same map below, so the statement may only run after that call.
    QVariantMap values = stockValues();
    values.insert(QStringLiteral(":p1"), currentDate);
    values.insert(QStringLiteral(":p2"), compareDate);
    // Only products matched to an institution (an unmatched lookup leaves the name empty).
    const QString conditions = QStringLiteral(" AND f.companyName IS NOT NULL AND f.companyName <> ''")
        + productConditions(categories, productTypes, search, values);
    // IFNULL makes a product held at just one date count as 0 at the other. MIN picks one security
    // code, company code and category for the institution where its products differ. The column
    // order is what the numbered reads in the loop depend on.
    const QString sql = QStringLiteral("WITH s AS (") + holdingSet(conditions)
        + QStringLiteral(") SELECT companyName, MIN(securitycode), SUM(IFNULL(p1, 0)) AS s1, SUM(IFNULL(p2, 0)) AS s2, "
                         "COUNT(DISTINCT accountName), MIN(companyCode), MIN(paramchName) FROM s "
                         "GROUP BY companyName ORDER BY s1 DESC, s2 DESC, companyName");
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    if (!dbsql::exec(query, sql, values)) {
        LOG_END("Return:%s", "failed");
        return records;
    }
    // Taken from the last setStockDividendList or getStockDividendExcelList call. The dates are
    // not checked against the ones given here, so keeping them in step is up to the caller.
    const QList<double> factors = m_factors;
    // Whether a bound was given is kept apart from its parsed value, since the number alone would
    // not tell a blank field from a typed figure. A field of spaces counts as blank.
    const bool hasMinCount = !minCount.trimmed().isEmpty();
    const bool hasMaxCount = !maxCount.trimmed().isEmpty();
    const qint64 lowCount = parseIntegerText(minCount.trimmed());
    const qint64 highCount = parseIntegerText(maxCount.trimmed());
    const bool hasMinRatio = !minRatio.trimmed().isEmpty();
    const bool hasMaxRatio = !maxRatio.trimmed().isEmpty();
    const double lowRatio = parseDecimalText(minRatio);
    const double highRatio = parseDecimalText(maxRatio);
    const double base = parseDecimalText(totalCount);
    while (query.next()) {
        const qint64 s1 = wholeValue(query.value(2));
        const qint64 s2 = wholeValue(query.value(3));
        // The product rows may exist with zero figures at both dates; such an institution has
        // nothing to compare and is left out whatever the filters say.
        if (s1 == 0 && s2 == 0)
            continue;
        // Both bounds are inclusive and look at P1 only. With a minimum of 100, an institution
        // that went from 500 to 0 is dropped here, even if the behaviour for leaving was chosen.
        if ((hasMinCount && s1 < lowCount) || (hasMaxCount && s1 > highCount))
            continue;
        // Without a total share count the ratio is taken as 0 against the bounds.
        const double ratio = parseDecimalText(ratioText(double(s1), base, QStringLiteral("0")));
        // The bounds are held against the ratio as ratioText writes it, read back as a number, so
        // they agree with that text and not with the raw quotient. A ratio equal to a bound is
        // kept.
        if ((hasMinRatio && lowRatio > ratio) || (hasMaxRatio && highRatio < ratio))
            continue;
        // Classified from the institution's sums, not per product: a shift of shares between two
        // products of the same institution leaves the sums, and so the code, unchanged.
        const QString code = orgholder::behaviourCode(s1, s2, factors);
        if (!allBehaviours && !kept.contains(code))
            continue;
        // Ratio and behaviour code serve only to select rows and are not stored in the item.
        QCOM_FundProductHoldingItem item;
        item.companyName = query.value(0).toString();
        item.securitycode = query.value(1).toString();
        item.Sum_P1_totalCount = QString::number(s1);
        item.Sum_P2_totalCount = QString::number(s2);
        item.accountCount = query.value(4).toString();
        item.companyCode = query.value(5).toString();
        item.paramchName = query.value(6).toString();
        records << item;
    }
    LOG_END("Return:%d", int(records.size()));
    return records;
}

// Lists the products of one institution, one item per row of holdingSet, without grouping. The Sum
// fields therefore hold a single product's figures here, and the transfer factors play no part.
QList<QCOM_FundProductHoldingItem> dbOrgHolderAnalyze::getFundCompanyDetailList(const QString &currentDate,
                                                                                const QString &compareDate,
                                                                                const QString &companyName,
                                                                                const QString &productTypes)
{
    LOG_START("Param:%s", companyName.toUtf8().constData());
    QList<QCOM_FundProductHoldingItem> records;
    QVariantMap values = stockValues();
    values.insert(QStringLiteral(":p1"), currentDate);
    values.insert(QStringLiteral(":p2"), compareDate);
    values.insert(QStringLiteral(":company"), companyName);
    // An empty type text means all types here. Passed on unchanged, it would admit only products
    // without a type, as it does in getFundCompanyList.
    const QString types = productTypes.isEmpty() ? kAll : productTypes;
    // Category and search are switched off by kAll and an empty text, so the institution name and
    // the product types alone narrow the set.
    const QString conditions = QStringLiteral(" AND f.companyName = :company") + productConditions(kAll, types, QString(), values);
    const QString sql = QStringLiteral("WITH s AS (") + holdingSet(conditions)
        + QStringLiteral(") SELECT accountName, IFNULL(p1, 0) AS v1, IFNULL(p2, 0) AS v2, fmanager, paramchName, certificateId, "
                         "holderId, securitytype, securitycode FROM s ORDER BY v1 DESC, v2 DESC, accountName");
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    if (!dbsql::exec(query, sql, values)) {
        LOG_END("Return:%s", "failed");
        return records;
    }
    while (query.next()) {
        QCOM_FundProductHoldingItem item;
        item.accountName = query.value(0).toString();
        // Unlike in getFundCompanyList, rows that are zero at both dates stay in the list.
        item.Sum_P1_totalCount = QString::number(wholeValue(query.value(1)));
        item.Sum_P2_totalCount = QString::number(wholeValue(query.value(2)));
        item.fmanager = query.value(3).toString();
        item.paramchName = query.value(4).toString();
        item.certificateId = query.value(5).toString();
        item.holderId = query.value(6).toString();
        item.securitytype = query.value(7).toString();
        item.securitycode = query.value(8).toString();
        records << item;
    }
    LOG_END("Return:%d", int(records.size()));
    return records;
}

namespace {

// Sums of holdings grouped by a key and date over the dates given, pivoted: key -> per date
// index the sum. The statement reads the product rows first and finds each holder's rows of
// the dates through the (stock, holder, date) index, named in the statement: a holder's rows lie
// together there, while a (stock, date, holder) index spreads them over the whole range.
struct Pivot
{
    QStringList keys;                          // in first-seen order
    QHash<QString, QVector<qint64>> sums;      // per date index
    QHash<QString, QVector<bool>> held;        // a register row exists at that date
    QHash<QString, QStringList> extra;         // the other selected columns of the key
};

// Fills pivot from one grouped statement. The from text must alias the product table as f, where
// must bring its own " WHERE", and select must name exactly extraColumns + 1 columns, because the
// date and the sum are read from the positions after them. The map is taken by value, so the date
// parameters added here do not reach the caller. Returns false only if the statement fails;
// without dates it succeeds and leaves pivot as it was.
bool pivotSums(const QString &select, const QString &from, const QString &where, const QString &groupBy,
               int extraColumns, const QStringList &dates, QVariantMap values, Pivot &pivot)
{
    if (dates.isEmpty())
        return true;
    // Maps a date to its column. If a date is given twice, the later position receives the sums
    // and the earlier one stays 0.
    QHash<QString, int> dateIndex;
    for (int i = 0; i < dates.size(); ++i)
        dateIndex.insert(dates.at(i), i);
    const QString in = bindList(QStringLiteral("d"), dates, values);
    // INDEXED BY makes SQLite reject the statement when the index does not exist, so dropping or
    // renaming that index makes this function fail, not just run slower. The date is added to the
    // grouping to get one sum per key and date.
    const QString sql = QStringLiteral("SELECT ") + select + QStringLiteral(", h.currentAnalyzeDate, SUM(h.totalCount) FROM ") + from
        + QStringLiteral(" CROSS JOIN holdingDetailTable h INDEXED BY idx_holdingDetailTable_stockCode_holderId_date_figures "
                         "ON h.stockCode = :stockCode AND h.holderId = f.holderId AND h.currentAnalyzeDate IN (")
        + in + QStringLiteral(")") + where + QStringLiteral(" GROUP BY ") + groupBy + QStringLiteral(", h.currentAnalyzeDate");
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    if (!dbsql::exec(query, sql, values))
        return false;
    const int n = dates.size();
    while (query.next()) {
        QStringList extra;
        // With extraColumns = 3 and four selected columns, positions 0 to 3 are read here, 4 is
        // the date and 5 the sum.
        for (int c = 0; c <= extraColumns; ++c)
            extra << query.value(c).toString();
        // The key joins all selected columns with a control character, so that "ab", "c" and "a",
        // "bc" stay different keys. Where the rowid is selected, products with the same name and
        // manager remain apart too.
        const QString key = extra.join(QChar(0x1f));
        auto it = pivot.sums.find(key);
        // A new key gets a full vector of zeros at once, so every row built from the pivot has one
        // figure per date, including dates without a register row.
        if (it == pivot.sums.end()) {
            pivot.keys << key;
            it = pivot.sums.insert(key, QVector<qint64>(n, 0));
            pivot.held.insert(key, QVector<bool>(n, false));
            pivot.extra.insert(key, extra);
        }
        const int d = dateIndex.value(query.value(extraColumns + 1).toString(), -1);
        if (d < 0)
            continue;
        (*it)[d] += wholeValue(query.value(extraColumns + 2));
        pivot.held[key][d] = true;
    }
    return true;
}

} // namespace

// One row per institution: name, n sums, then n + 1 blank cells. For two dates that is (name, s1,
// s2, "", "", ""). The list dates alone decides which columns there are and in which order.
QList<QStringList> dbOrgHolderAnalyze::getFundCompanyMultiTotalList(const QString &currentDate,
                                                                    const QString &compareDate,
                                                                    const QStringList &dates)
{
    LOG_START("Param:%s,%s,%d", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(), int(dates.size()));
    QList<QStringList> rows;
    Pivot pivot;
    if (!pivotSums(QStringLiteral("f.companyName"), QStringLiteral("fundProductInfoTable f"),
                   QStringLiteral(" WHERE f.companyName IS NOT NULL AND f.companyName <> ''"), QStringLiteral("f.companyName"),
                   0, dates, stockValues(), pivot)) {
        LOG_END("Return:%s", "failed");
        return rows;
    }
    const int n = dates.size();
    for (const QString &key : pivot.keys) {
        QStringList row{pivot.extra.value(key).value(0)};
        for (qint64 v : pivot.sums.value(key))
            row << QString::number(v);
        // The condition is i <= n, so there is one blank more than there are dates; the row length
        // of 2n + 2 depends on it.
        for (int i = 0; i <= n; ++i)
            row << QString();
        rows << row;
    }
    // Names are sorted first and sums second. In the reverse order the name would decide and the
    // sums would have no effect, as each name occurs once.
    std::sort(rows.begin(), rows.end(), [](const QStringList &x, const QStringList &y) { return x.at(0) < y.at(0); });
    sortBySums(rows, 1, n);
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// Like getFundCompanyMultiTotalList, but for chosen institutions and with a different row: name, n
// sums, category, so n + 2 entries. A chosen institution without a register row at the dates given
// has no row in the result.
QList<QStringList> dbOrgHolderAnalyze::getFundCompanyMultiTotalListForSelect(const QString &currentDate,
                                                                             const QString &compareDate,
                                                                             const QStringList &dates,
                                                                             const QStringList &institutions,
                                                                             const QString &productTypes)
{
    LOG_START("Param:%s,%s,%d,%d", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              int(dates.size()), int(institutions.size()));
    QList<QStringList> rows;
    if (institutions.isEmpty()) {
        LOG_END("Return:%s", "no institution");
        return rows;
    }
    QVariantMap values = stockValues();
    QString where = QStringLiteral(" WHERE f.companyName IS NOT NULL AND f.companyName <> ''");
    // Only the exact text for all lifts the type condition. An empty text splits into one empty
    // element and so selects products without a type.
    if (productTypes != kAll)
        where += QStringLiteral(" AND IFNULL(f.securitytype, '') IN (")
            + bindList(QStringLiteral("typ"), productTypes.split(QLatin1Char(',')), values) + QLatin1Char(')');
    Pivot pivot;
    // The institutions are picked from the grouped rows (a set lookup), however many are chosen.
    if (!pivotSums(QStringLiteral("f.companyName"), QStringLiteral("fundProductInfoTable f"), where,
                   QStringLiteral("f.companyName"), 0, dates, values, pivot)) {
        LOG_END("Return:%s", "failed");
        return rows;
    }
    // The category of each institution (one of its products').
    const QSet<QString> chosen(institutions.begin(), institutions.end());
    const int n = dates.size();
    // Looked up over all products, regardless of the type filter and the dates, so the category
    // does not change with the selection. If this query fails, the rows are still returned, with
    // an empty category.
    QHash<QString, QString> category;
    {
        QSqlQuery query(g_workDb);
        query.setForwardOnly(true);
        if (dbsql::exec(query,
                        QStringLiteral("SELECT companyName, MIN(paramchName) FROM fundProductInfoTable "
                                       "WHERE companyName IS NOT NULL AND companyName <> '' GROUP BY companyName")))
            while (query.next())
                category.insert(query.value(0).toString(), query.value(1).toString());
    }
    for (const QString &key : pivot.keys) {
        const QString name = pivot.extra.value(key).value(0);
        if (!chosen.contains(name))
            continue;
        QStringList row{name};
        for (qint64 v : pivot.sums.value(key))
            row << QString::number(v);
        row << category.value(name);
        rows << row;
    }
    std::sort(rows.begin(), rows.end(), [](const QStringList &x, const QStringList &y) { return x.at(0) < y.at(0); });
    sortBySums(rows, 1, n);
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

namespace {

// The product rows of one institution from a pivot keyed by product (rowid, name, manager,
// type, ...): products never held in the span left out, ordered by name and then by the
// holdings at dates 1..N, descending.
QList<QStringList> productRows(const Pivot &pivot, const QStringList &keys, int n)
{
    // The first four selected columns must be rowid, name, manager and type: entry 0 only keeps
    // products apart and is not shown. Each row has 3 + 2n entries, the three texts, n sums and n
    // blanks. The keys are passed separately from the pivot so that one pivot can serve many
    // institutions.
    QList<QStringList> rows;
    for (const QString &key : keys) {
        const QVector<qint64> sums = pivot.sums.value(key);
        // Drops a product whose sums are all 0, which covers one with register rows of zero
        // shares. With no dates the vector is empty, none_of is true and the product is dropped as
        // well.
        if (std::none_of(sums.begin(), sums.end(), [](qint64 v) { return v != 0; }))
            continue;
        const QStringList extra = pivot.extra.value(key);
        QStringList row{extra.value(1), extra.value(2), extra.value(3)};
        for (qint64 v : sums)
            row << QString::number(v);
        for (int i = 0; i < n; ++i)
            row << QString();
        rows << row;
    }
    std::sort(rows.begin(), rows.end(), [](const QStringList &x, const QStringList &y) { return x.at(0) < y.at(0); });
    // The sums start at entry 3, behind name, manager and type.
    sortBySums(rows, 3, n);
    return rows;
}

} // namespace

// Groups by the product's rowid, so two products with equal texts keep separate rows. A failed
// read gives an empty list, just as an institution without holdings does.
QList<QStringList> dbOrgHolderAnalyze::getFundDetailMultiList(const QStringList &dates, const QString &institution)
{
    QVariantMap values = stockValues();
    values.insert(QStringLiteral(":company"), institution);
    Pivot pivot;
    if (!pivotSums(QStringLiteral("f.rowid, f.accountName, f.fmanager, f.securitytype"), QStringLiteral("fundProductInfoTable f"),
                   QStringLiteral(" WHERE f.companyName = :company"), QStringLiteral("f.rowid"), 3, dates, values, pivot))
        return QList<QStringList>();
    return productRows(pivot, pivot.keys, dates.size());
}

// Appends the institution name as fifth column, behind the four that productRows expects, so the
// rows come out in the same layout as from getFundDetailMultiList. ok may be null; if given, it
// separates a failed read from an empty result.
QHash<QString, QList<QStringList>> dbOrgHolderAnalyze::getFundDetailMultiListOfAll(const QStringList &dates, bool *ok)
{
    LOG_START("Param:%d", int(dates.size()));
    QHash<QString, QList<QStringList>> byInstitution;
    Pivot pivot;
    // One statement for every institution; each institution's products keep the order of the
    // statement (by product), as a read of that institution alone gives them.
    if (!pivotSums(QStringLiteral("f.rowid, f.accountName, f.fmanager, f.securitytype, f.companyName"),
                   QStringLiteral("fundProductInfoTable f"), QStringLiteral(" WHERE f.companyName IS NOT NULL AND f.companyName <> ''"),
                   QStringLiteral("f.rowid"), 4, dates, stockValues(), pivot)) {
        if (ok)
            *ok = false;
        LOG_END("Return:%s", "failed");
        return byInstitution;
    }
    // Splits the pivot's keys by institution before building rows, so that each product is looked
    // at for its own institution only. The append keeps the keys in the order of the pivot.
    QHash<QString, QStringList> keysOf;
    QStringList institutions;
    for (const QString &key : pivot.keys) {
        const QString name = pivot.extra.value(key).value(4);
        auto it = keysOf.find(name);
        if (it == keysOf.end()) {
            institutions << name;
            it = keysOf.insert(name, QStringList());
        }
        it->append(key);
    }
    // An institution whose products are all zero still gets an entry, with an empty list.
    for (const QString &name : institutions)
        byInstitution.insert(name, productRows(pivot, keysOf.value(name), dates.size()));
    if (ok)
        *ok = true;
    LOG_END("Return:%d", int(byInstitution.size()));
    return byInstitution;
}

// Builds the rows in three steps: holder texts from one query, sums per date from a second, then
// sorting and text output. Each row is name, type name and match status, followed by a blank and a
// holding per date, so two dates give 3 + 4 = 7 entries.
QList<QStringList> dbOrgHolderAnalyze::getFundDetailMultiListExcel(const QString &currentDate,
                                                                   const QString &compareDate,
                                                                   const QStringList &dates)
{
    LOG_START("Param:%s,%s,%d", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(), int(dates.size()));
    QList<QStringList> rows;
    if (dates.isEmpty()) {
        LOG_END("Return:%s", "no date");
        return rows;
    }
    const int n = dates.size();
    // 1. The holders: every type other than natural persons and credit-guarantee accounts;
    // those without a register row in the span are dropped after step 2.
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    // A holder counts as matched when a product with the same holder id and account name has an
    // institution name. Grouping merges rows that differ only in their certificate, while a holder
    // with several names or types keeps several rows. A NULL type code fails the NOT IN test, so
    // such holders are left out too.
    if (!dbsql::exec(query,
                     QStringLiteral(
                         "SELECT i.accountName, t.holderTypeName, t.holderId, "
                         "CASE WHEN EXISTS (SELECT 1 FROM fundProductInfoTable p WHERE p.holderId = t.holderId "
                         "AND p.accountName = i.accountName AND p.companyName IS NOT NULL AND p.companyName <> '') "
                         "THEN '已匹配' ELSE '未匹配' END AS status "
                         "FROM holderTypeTable t JOIN holderInfoTable i ON i.holderId = t.holderId "
                         "AND i.accountName = t.accountName AND i.certificateId = t.certificateId "
                         "WHERE t.holderTypeCode NOT IN ('02', '29') "
                         "GROUP BY i.accountName, t.holderTypeName, t.holderId, status"))) {
        LOG_END("Return:%s", "failed");
        return rows;
    }
    // The holders' texts (name, type name, status), their holdings per date as numbers and
    // whether a register row exists; the rows of texts are built once, at the end.
    QVector<QStringList> heads;
    QHash<qint64, QList<int>> rowsOfHolder;
    while (query.next()) {
        // The index is taken before the texts are appended and so points at the row about to be
        // added; swapping the two lines would shift every holding by one row. A list is needed
        // because one holder id can own several rows.
        rowsOfHolder[query.value(2).toLongLong()] << heads.size();
        heads << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(3).toString()};
    }
    // 2. Their holdings per date, read along the (stock, holder, date) index: hundreds of
    // thousands of sums over a long span, read straight from the statement.
    QVariantMap sumValues = stockValues();
    const QString in = bindList(QStringLiteral("d"), dates, sumValues);
    // Dates are keyed by their UTF-8 bytes, which lets the loop below look up SQLite's text
    // directly without building a QString per row.
    QList<QByteArray> dateKeys;
    QHash<QByteArray, int> dateIndex;
    for (int i = 0; i < n; ++i) {
        dateKeys << dates.at(i).toUtf8();
        dateIndex.insert(dateKeys.last(), i);
    }
    // One flat array holds all figures: row r at date d is at r * n + d, so with n = 3, row 2 and
    // date 1 sit at index 7. heldAt tells a stored zero from a missing register row, and held
    // marks rows with at least one register row.
    QVector<qint64> holding(heads.size() * n, 0);
    QVector<bool> heldAt(heads.size() * n, false);
    QVector<bool> held(heads.size(), false);
    SqliteReader sums;
    if (!sums.prepare(g_workDb,
                      QStringLiteral("SELECT h.holderId, h.currentAnalyzeDate, SUM(h.totalCount) FROM holdingDetailTable h "
                                     "INDEXED BY idx_holdingDetailTable_stockCode_holderId_date_figures "
                                     "WHERE h.stockCode = :stockCode AND h.currentAnalyzeDate IN (")
                          + in
                          + QStringLiteral(") AND h.holderId IN (SELECT holderId FROM holderTypeTable "
                                           "WHERE holderTypeCode NOT IN ('02', '29')) "
                                           "GROUP BY h.holderId, h.currentAnalyzeDate"))) {
        LOG_END("Return:%s", "failed");
        return QList<QStringList>();
    }
    // The map holds the stock code and the date list, the same names used in the statement.
    // Binding comes after prepare and before the first step.
    for (auto it = sumValues.constBegin(); it != sumValues.constEnd(); ++it)
        sums.bindText(it.key(), it.value().toString());
    while (sums.next()) {
        if (sums.isNull(0))
            continue;
        // The sum query selects holders by type alone, while the first query also requires a
        // matching holderInfoTable row. Sums of holders without a text row are skipped here.
        const auto it = rowsOfHolder.constFind(sums.int64(0));
        if (it == rowsOfHolder.constEnd())
            continue;
        int length = 0;
        const char *date = sums.rawText(1, &length);
        // fromRawData does not copy the bytes, so this key is fit only for the immediate lookup
        // and must not be stored. A null date gives -1 and the row is skipped.
        const int d = date ? dateIndex.value(QByteArray::fromRawData(date, length), -1) : -1;
        if (d < 0)
            continue;
        // The sum as a whole number: an integer as it is, a real number rounded.
        qint64 value = 0;
        if (!sums.isNull(2)) {
            // The value is read both ways to tell an integer from a fraction. A sum of 1234.6
            // differs from its integer reading and is rounded to 1235; a sum of 1234 matches and
            // is taken as it is. An integer too large for a double to hold exactly still matches,
            // since both sides are rounded alike, and so keeps all its digits.
            const qint64 whole = sums.int64(2);
            const double real = sums.real(2);
            value = double(whole) == real ? whole : (std::isfinite(real) ? qint64(std::llround(real)) : 0);
        }
        // Every text row of the holder receives the full sum, so adding up the exported column can
        // count a holder more than once. A NULL sum is entered as 0 but still marks the row as
        // held.
        for (int r : *it) {
            holding[r * n + d] = value;
            heldAt[r * n + d] = true;
            held[r] = true;
        }
    }
    // The loop also ends when reading breaks off with an error. Without this test the sums read so
    // far would be returned as if they were complete.
    if (sums.failed()) {
        LOG_END("Return:%s", "failed");
        return QList<QStringList>();
    }
    // Held rows by name, then by the holdings at dates 1..N, descending (equal rows keep the
    // order by name).
    QVector<int> order;
    // Row numbers are sorted instead of the rows, so the flat array stays valid and can be read by
    // the same index. A row with register entries of 0 at all dates is kept, unlike in
    // productRows.
    for (int r = 0; r < heads.size(); ++r)
        if (held.at(r))
            order << r;
    std::sort(order.begin(), order.end(), [&heads](int x, int y) { return heads.at(x).at(0) < heads.at(y).at(0); });
    std::stable_sort(order.begin(), order.end(), [&holding, n](int x, int y) {
        for (int i = 0; i < n; ++i)
            if (holding[x * n + i] != holding[y * n + i])
                return holding[x * n + i] > holding[y * n + i];
        return false;
    });
    QList<QStringList> ordered;
    ordered.reserve(order.size());
    for (int r : order) {
        QStringList row = heads.at(r);
        row.reserve(3 + 2 * n);
        // Each date takes two cells, a blank and then the holding. The holding is blank without a
        // register row and "0" when a row exists with a zero sum.
        for (int i = 0; i < n; ++i) {
            row << QString();
            row << (heldAt[r * n + i] ? QString::number(holding[r * n + i]) : QString());
        }
        ordered << row;
    }
    LOG_END("Return:%d", int(ordered.size()));
    return ordered;
}

namespace {

// The institution's summed holding per register date of the range: its products' few rows each,
// through the (stock, holder, date) index (named: a (stock, date, ...) index would read every
// row of the range).
QHash<QString, qint64> institutionSums(const QString &institution, const QString &dateFrom, const QString &dateTo)
{
    // Holders are chosen with IN and not by a join, so one listed in several products of the
    // institution is summed once. They must also occur in holderInfoTable. Dates without holdings
    // are missing from the result, as are all dates after a failed query; callers read both as 0.
    QHash<QString, qint64> sums;
    QVariantMap values = stockValues();
    values.insert(QStringLiteral(":company"), institution);
    values.insert(QStringLiteral(":fromDate"), dateFrom);
    values.insert(QStringLiteral(":toDate"), dateTo);
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    if (!dbsql::exec(query,
                     QStringLiteral("SELECT h.currentAnalyzeDate, SUM(h.totalCount) FROM holdingDetailTable h "
                                    "INDEXED BY idx_holdingDetailTable_stockCode_holderId_date_figures "
                                    "WHERE h.stockCode = :stockCode AND h.currentAnalyzeDate >= :fromDate "
                                    "AND h.currentAnalyzeDate <= :toDate AND h.holderId IN ("
                                    "SELECT f.holderId FROM fundProductInfoTable f WHERE f.companyName = :company "
                                    "AND EXISTS (SELECT 1 FROM holderInfoTable i WHERE i.holderId = f.holderId)) "
                                    "GROUP BY h.currentAnalyzeDate"),
                     values))
        return sums;
    while (query.next())
        sums.insert(query.value(0).toString(), wholeValue(query.value(1)));
    return sums;
}

// Both ends of the range are included. The dates come from the totals table, so callers also get
// dates at which the institution held nothing. The direction is added as fixed text because SQL
// parameters can stand for values only.
QStringList totalDates(const QString &dateFrom, const QString &dateTo, bool newestFirst)
{
    QVariantMap values = stockValues();
    values.insert(QStringLiteral(":fromDate"), dateFrom);
    values.insert(QStringLiteral(":toDate"), dateTo);
    return dbsql::textColumn(g_workDb,
                             QStringLiteral("SELECT DISTINCT currentAnalyzeDate FROM holdingTotalInfoTable WHERE stockCode = :stockCode "
                                            "AND currentAnalyzeDate >= :fromDate AND currentAnalyzeDate <= :toDate ORDER BY currentAnalyzeDate ")
                                 + (newestFirst ? QStringLiteral("DESC") : QStringLiteral("ASC")),
                             values);
}

// Rows come in ascending rowid, so for a repeated trade date the last stored price wins. The value
// stays a QVariant, which lets callers treat a NULL price separately. Keys are the date texts as
// stored and are found only by an identical register date text.
QHash<QString, QVariant> prices(const QString &column, const QString &dateFrom, const QString &dateTo)
{
    QHash<QString, QVariant> byDate;
    QVariantMap values = stockValues();
    values.insert(QStringLiteral(":fromDate"), dateFrom);
    values.insert(QStringLiteral(":toDate"), dateTo);
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    // column is one of the three fixed price columns, never outside input.
    if (!dbsql::exec(query,
                     QStringLiteral("SELECT TRADEDATE, ") + column
                         + QStringLiteral(" FROM holderStockCostInfoTable WHERE SECURITYCODE = :stockCode "
                                          "AND TRADEDATE >= :fromDate AND TRADEDATE <= :toDate ORDER BY rowid"),
                     values))
        return byDate;
    while (query.next())
        byDate.insert(query.value(0).toString(), query.value(1));
    return byDate;
}

} // namespace

// Gives one item per date of the totals table, newest first, with the institution's holding and
// the price of that same date. No price is carried over from a neighbouring day: without one the
// item shows "0.00".
QList<QCOM_OrgHoldingPriceItem> dbOrgHolderAnalyze::getHolderAnalyzeDate(const QString &dateFrom, const QString &dateTo,
                                                                         const QString &institution, int priceMode)
{
    QList<QCOM_OrgHoldingPriceItem> rows;
    const QStringList dates = totalDates(dateFrom, dateTo, true);
    if (dates.isEmpty())
        return rows;
    const QHash<QString, qint64> sums = institutionSums(institution, dateFrom, dateTo);
    // Any other mode leaves the column empty, which skips the price query, so all items then show
    // "0.00" and the holdings are unaffected.
    const QString column = priceMode == 0 ? QStringLiteral("NEW")
        : priceMode == 1                  ? QStringLiteral("NEWQFQJ")
        : priceMode == 2                  ? QStringLiteral("NEWHFQJ")
                                          : QString();
    const QHash<QString, QVariant> price = column.isEmpty() ? QHash<QString, QVariant>() : prices(column, dateFrom, dateTo);
    for (const QString &date : dates) {
        QCOM_OrgHoldingPriceItem item;
        item.currentAnalyzeDate = date;
        item.totalCount = QString::number(sums.value(date, 0));
        const QVariant p = price.value(date);
        const double v = p.isNull() ? 0.0 : parseDecimalText(storedFigureText(p));
        // Written with two decimals, so 12.3 becomes "12.30".
        item.price = QString::number(v, 'f', 2);
        rows << item;
    }
    return rows;
}

// Covers the whole history up to date, oldest first, as rows of date, holding and price. The price
// column is fixed here, while getHolderAnalyzeDate lets the caller choose it.
QList<QStringList> dbOrgHolderAnalyze::getHolderStockCost(const QString &institution, const QString &date)
{
    QList<QStringList> rows;
    // Compares as text below every date written as year-month-day, which leaves the range open at
    // its start while reusing the bounded helpers.
    const QString first = QStringLiteral("0000-00-00");
    const QStringList dates = totalDates(first, date, false);
    if (dates.isEmpty())
        return rows;
    const QHash<QString, qint64> sums = institutionSums(institution, first, date);
    const QHash<QString, QVariant> price = prices(QStringLiteral("NEWQFQJ"), first, date);
    for (const QString &d : dates) {
        const QVariant p = price.value(d);
        // The price keeps the digits storedFigureText gives it and is not cut to two decimals;
        // only a missing or empty one becomes "0.00".
        const QString text = p.isNull() ? QString() : storedFigureText(p);
        rows << QStringList{d, QString::number(sums.value(d, 0)), text.isEmpty() ? QStringLiteral("0.00") : text};
    }
    return rows;
}

QString dbOrgHolderAnalyze::getFileUrl()
{
    return dbFileUrlTable::getValue(kExportFolderKey);
}

bool dbOrgHolderAnalyze::updateFileUrl(const QString &folder)
{
    return dbFileUrlTable::setValue(kExportFolderKey, folder);
}
