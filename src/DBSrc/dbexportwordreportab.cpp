/*
 * Reads the figures for a report that compares two dates across two share registers, those of
 * codeA() and codeB(), through the SQLite connection g_workDb, and shapes them into lists of text
 * and numbers. Most statements are built from viewOf(), top() and allOf(), which supply a date's
 * holders grouped over both registers, either computed live or taken from the temporary table that
 * keepDateViews() fills. Share changes that must allow for share events come from an
 * ABHoldingChanges object, whose load() has to run before it is passed to the list methods. A
 * failed statement yields no rows, so callers see empty texts, zeros or short lists rather than an
 * error.
 */
#include "dbexportwordreportab.h"
#include "DBSrc/dbexportwordreport_p.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbabholdingfigures.h"
#include "common/AppConfig.h"
#include "common/LongWork.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

using reportdb::rangeValue;
using reportdb::text;

// Counts register reads for the whole process, not per object. holdingsOf() raises it once a date
// is known and before the statement runs, so a failed read counts and a skipped one does not.
int g_holdingReads = 0;

// Without a loaded configuration the code is empty, and a statement filtered by it then looks for
// an empty stockCode.
QString codeA() { return g_appConfig ? g_appConfig->aShareCode : QString(); }
QString codeB() { return g_appConfig ? g_appConfig->bShareCode : QString(); }

// Turns a figure's text into a whole share count, rounding to the nearest and halves away from
// zero, so a parsed 1234.5 becomes 1235. A value that parses to infinity or NaN becomes 0, because
// converting such a double to qint64 is undefined.
qint64 whole(const QString &value)
{
    const double d = parseDecimalText(value);
    return std::isfinite(d) ? qint64(std::llround(d)) : 0;
}

QString num(qint64 value) { return QString::number(value); }

QString fmtK(const QString &value) { return formatThousands(value, 0); }

// Rows of a statement, every column read as a QVariant; empty when the statement failed.
QList<QVariantList> select(const QString &sql, const QVariantMap &values)
{
    QList<QVariantList> rows;
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    if (!dbsql::exec(query, sql, values))
        return rows;
    // The width is taken once from the result's record, so the rows of one statement are equally
    // long. Callers address columns by position through value(i), which gives an invalid QVariant
    // past the end instead of failing.
    const int columns = query.record().count();
    while (dbsql::nextRow(query)) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << query.value(i);
        rows << row;
    }
    longwork::readEnded();
    return rows;
}

// A statement that returns no rows; false when it failed.
bool run(const QString &sql, const QVariantMap &values)
{
    QSqlQuery query(g_workDb);
    const bool done = dbsql::exec(query, sql, values);
    longwork::readEnded();
    return done;
}

// First column of the first row. An invalid QVariant stands for both no row and a failed
// statement, while an aggregate over nothing still returns one row holding NULL; isNull() is true
// in all three cases.
QVariant scalar(const QString &sql, const QVariantMap &values)
{
    const QList<QVariantList> rows = select(sql, values);
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

// holdingDetailTableView restricted to one synchronised date, with the date filter inside: the
// view groups every register of every date before an outer filter applies (SQLite does not
// push the filter into its aggregate), which reads all holdings of all dates per query. Same
// rows and columns as the view's rows of that date, except that a holder is a controlling
// holder of the pair when a row of either register marks it (controlling holders are marked
// per register, often in the A register only; one member row's mark would drop or keep the
// holder by the order the rows are read in).
QString groupedViewOf(const QString &dateParam)
{
    // The inner DISTINCT matters: analyzeFileTable may list a pair of date and stock code more
    // than once, and each repeat would add the holdings again to SUM. Empty counts are turned into
    // 0 before summing. The certificate, name and rank are neither grouped nor aggregated, so
    // SQLite takes them from the row that supplied the MAX of the flag. The argument is a bind
    // name such as ":d", not a date value.
    return QStringLiteral("(SELECT p.syncAnalyzeDate AS currentAnalyzeDate, h.holderId AS holderId, "
                          "h.certificateId AS certificateId, h.accountName AS accountName, "
                          "SUM(IFNULL(NULLIF(h.totalCount, ''), 0)) AS totalCount, "
                          "MAX(h.periodBigHoldingFlg) AS periodBigHoldingFlg, "
                          "h.currentRankABUnion AS currentRankABUnion "
                          "FROM (SELECT DISTINCT currentAnalyzeDate, stockCode, syncAnalyzeDate FROM analyzeFileTable "
                          "WHERE syncAnalyzeDate = %1) p JOIN holdingDetailTable h "
                          "ON h.currentAnalyzeDate = p.currentAnalyzeDate AND h.stockCode = p.stockCode "
                          "GROUP BY h.holderId)")
        .arg(dateParam);
}

// The temporary tables that keep the grouped rows of a report's two dates while it is made
// (dbExportWordForABReport::keepDateViews): the columns of groupedViewOf, in its order; one name
// per object that keeps them.
int g_keptTables = 0;

// The first N holders of a synchronised date by combined holding (ties by holderId), of the
// date's rows `view`.
QString topOf(const QString &view, const QString &limitParam)
{
    // Returns a bare SELECT, so users put it in parentheses or in a WITH clause, whereas `view`
    // already carries its own parentheses. Ordering by holderId after the holding makes the cut at
    // the limit repeatable when several holders have equal counts.
    return QStringLiteral("SELECT holderId, certificateId, accountName, totalCount, currentRankABUnion, "
                          "periodBigHoldingFlg FROM %1 ORDER BY totalCount DESC, holderId LIMIT %2")
        .arg(view, limitParam);
}

// Translates a synchronised date into the B register's own date, since holdings are stored under
// the register's date. If several B dates share one synchronised date, the earliest is taken. With
// no match there is no date text, and holdingsOf() then skips its read.
QString bDateOf(const QString &date)
{
    return text(scalar(QStringLiteral("SELECT currentAnalyzeDate FROM analyzeFileTable WHERE stockCode = :code "
                                      "AND syncAnalyzeDate = :date ORDER BY currentAnalyzeDate LIMIT 1"),
                       {{":code", codeB()}, {":date", date}}));
}

// Holding per holder in one register on that register's own date. Several rows of one holder, such
// as separate accounts, are added up. An empty date or a failed statement gives an empty hash,
// which later lookups read as a holding of zero.
QHash<QString, qint64> holdingsOf(const QString &date, const QString &stockCode)
{
    QHash<QString, qint64> result;
    if (date.isEmpty())
        return result;
    ++g_holdingReads;
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    if (!dbsql::exec(query,
                     QStringLiteral("SELECT holderId, SUM(IFNULL(NULLIF(totalCount, ''), 0)) FROM holdingDetailTable "
                                    "WHERE stockCode = :code AND currentAnalyzeDate = :date GROUP BY holderId"),
                     {{":code", stockCode}, {":date", date}}))
        return result;
    while (dbsql::nextRow(query))
        result.insert(query.value(0).toString(), whole(query.value(1).toString()));
    return result;
}

// Ids are trimmed because they may come from splitting a joined list. An id not in the hash adds
// 0, so a holder absent on a date needs no special case. An id given twice is counted twice, so
// callers should pass distinct ids.
qint64 sumOf(const QHash<QString, qint64> &holdings, const QStringList &ids)
{
    qint64 sum = 0;
    for (const QString &id : ids)
        sum += holdings.value(id.trimmed());
    return sum;
}

} // namespace

// ---- ABHoldingChanges ----

void ABHoldingChanges::load(const QString &currentDate, const QString &compareDate, const QList<double> &aFactors,
                            const QList<double> &bFactors)
{
    // Takes a snapshot of both registers at both dates, so that change() and compareCount() work
    // from memory without further statements. Calling it again replaces the snapshot and the
    // factors together; the two must belong to the same pair of dates.
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData());
    m_aFactors = aFactors;
    m_bFactors = bFactors;
    // The A register is read directly by the synchronised date, which works only where the A rows
    // are stored under that same date. The B register goes through bDateOf() below because its own
    // date may differ.
    m_aNow = holdingsOf(currentDate, codeA());
    m_aBefore = holdingsOf(compareDate, codeA());
    m_bNow = holdingsOf(bDateOf(currentDate), codeB());
    m_bBefore = holdingsOf(bDateOf(compareDate), codeB());
    LOG_END("Return:%d,%d,%d,%d", int(m_aNow.size()), int(m_aBefore.size()), int(m_bNow.size()),
            int(m_bBefore.size()));
}

// Net share change of a group of holders over both registers. The compare-date holdings are first
// brought onto the current share base with that register's own factors, and only then set against
// the current ones. The registers are handled separately because their share events can differ,
// and the group is summed before rescaling, so rescaling happens once per register rather than
// once per holder.
qint64 ABHoldingChanges::change(const QStringList &holderIds) const
{
    if (holderIds.isEmpty())
        return 0;
    const qint64 aNow = sumOf(m_aNow, holderIds);
    const qint64 aBefore = abfigures::rescale(sumOf(m_aBefore, holderIds), m_aFactors);
    const qint64 bNow = sumOf(m_bNow, holderIds);
    const qint64 bBefore = abfigures::rescale(sumOf(m_bBefore, holderIds), m_bFactors);
    // The number of factors is passed along with the two counts, so a factor of exactly 1.0 still
    // tells abfigures::change that an event took place.
    return abfigures::change(aNow, aBefore, m_aFactors.size()) + abfigures::change(bNow, bBefore, m_bFactors.size());
}

// The group's compare-date holding expressed on the current share base, both registers added. It
// uses the same rescaling as change(), so figures from the two methods can be shown side by side.
qint64 ABHoldingChanges::compareCount(const QStringList &holderIds) const
{
    if (holderIds.isEmpty())
        return 0;
    return abfigures::rescale(sumOf(m_aBefore, holderIds), m_aFactors)
           + abfigures::rescale(sumOf(m_bBefore, holderIds), m_bFactors);
}

// The counter is shared by all objects. One load() adds four when both B dates are found, and two
// when neither is, because reads with an empty date are skipped.
int ABHoldingChanges::holdingReads() { return g_holdingReads; }
void ABHoldingChanges::resetHoldingReads() { g_holdingReads = 0; }

// ---- helpers ----

namespace abreport {

// Ratio text with four decimals and no percent sign. Callers that pass "--" as noBaseText compare
// the result with it to recognise a ratio without a base, so the mark must stay identical on both
// sides.
QString pct(double holding, double total, const QString &noBaseText)
{
    return ratioTextDecimals(holding, total, 4, noBaseText);
}

QString fixed4(double value)
{
    return fixedText(value, 4);
}

} // namespace abreport

using abreport::pct;

// ---- frame ----

QString dbExportWordForABReport::dateViewSql(const QString &dateParam)
{
    // Gives the live statement even while an object keeps its dates in a temporary table; viewOf()
    // is the variant that chooses between the two.
    return groupedViewOf(dateParam);
}

// A temporary table lasts as long as its connection, not this object, so without this call each
// destroyed object could leave its rows behind in g_workDb.
dbExportWordForABReport::~dbExportWordForABReport()
{
    releaseDateViews();
}

// Computes the grouped rows of both dates once and stores them, so the many statements of a report
// need not group the holdings again. While the table is kept, viewOf() finds rows for these two
// dates only; a third date would look empty. Changes made to the holdings afterwards are not seen
// until the table is released or rebuilt. On failure the object falls back to live statements, so
// the false result costs speed, not figures.
bool dbExportWordForABReport::keepDateViews(const QString &currentDate, const QString &compareDate)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData());
    // An earlier table has to go first, because its name is about to be overwritten and could then
    // no longer be dropped.
    releaseDateViews();
    // The counter rises before each attempt, even one that fails, so two objects on the same
    // connection never ask for the same table name.
    const QString name = QStringLiteral("lumoABReportDates%1").arg(++g_keptTables);
    bool kept = run(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT * FROM %2").arg(name, groupedViewOf(":d")),
                    {{":d", currentDate}});
    // The name is stored as soon as the table exists, so that releaseDateViews() can drop it if
    // the insert or an index fails afterwards.
    if (kept)
        m_keptTable = name;
    // With equal dates the rows are already in the table. Inserting them again would give each
    // holder two rows and double the sums read through viewOf().
    if (kept && compareDate != currentDate)
        kept = run(QStringLiteral("INSERT INTO temp.%1 SELECT * FROM %2").arg(name, groupedViewOf(":d")),
                   {{":d", compareDate}});
    // A date's holders in holder order, and by combined holding as its top range reads them.
    kept = kept && run(QStringLiteral("CREATE INDEX temp.%1_holder ON %1 (currentAnalyzeDate, holderId)").arg(name), {})
           && run(QStringLiteral("CREATE INDEX temp.%1_top ON %1 (currentAnalyzeDate, totalCount DESC, holderId)").arg(name),
                  {});
    // Set only after both dates and both indexes are in place, so viewOf() cannot read a table
    // that holds just one of the dates.
    m_keptDates = kept;
    if (!kept)
        releaseDateViews();
    LOG_END("Return:%d", int(kept));
    return kept;
}

// May be called repeatedly or without a kept table. The flag is cleared first, so viewOf() returns
// to the live statement whatever becomes of the drop. With a closed connection there is nothing to
// drop, as SQLite discards temporary tables with it, and the name is simply forgotten.
void dbExportWordForABReport::releaseDateViews()
{
    m_keptDates = false;
    if (!m_keptTable.isEmpty() && g_workDb.isOpen())
        run(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(m_keptTable), {});
    m_keptTable.clear();
}

// A date's grouped holders as a parenthesised subquery to put after FROM. Both forms offer the
// same column names, which lets the statements built on them ignore where the rows come from; a
// column added to one has to be added to the other. The bind name occurs once in either form, and
// a statement using two dates needs two different names.
QString dbExportWordForABReport::viewOf(const QString &dateParam) const
{
    if (!m_keptDates)
        return groupedViewOf(dateParam);
    return QStringLiteral("(SELECT currentAnalyzeDate, holderId, certificateId, accountName, totalCount, "
                          "periodBigHoldingFlg, currentRankABUnion FROM temp.%1 WHERE currentAnalyzeDate = %2)")
        .arg(m_keptTable, dateParam);
}

QString dbExportWordForABReport::top(const QString &dateParam, const QString &limitParam) const
{
    return topOf(viewOf(dateParam), limitParam);
}

// Holding of a date's holders without a limit. Statements join it beside top() to find what a
// holder of one date's range held on the other date, even if it was outside the range then.
QString dbExportWordForABReport::allOf(const QString &dateParam) const
{
    return QStringLiteral("SELECT holderId, totalCount FROM %1").arg(viewOf(dateParam));
}

// The comparison and MAX work on the stored date values, so they give the latest earlier date only
// if the format sorts in time order. When no earlier date qualifies, MAX yields NULL and the
// result carries no date.
QString dbExportWordForABReport::getBeforeDate(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    // The latest synchronised date before it that has holdings in either register (the dates
    // of the union view), read from the pairs rather than by aggregating the view.
    const QString result = text(scalar(
        QStringLiteral("SELECT MAX(p.syncAnalyzeDate) FROM analyzeFileTable p WHERE p.syncAnalyzeDate IS NOT NULL "
                       "AND p.syncAnalyzeDate < :date AND EXISTS (SELECT 1 FROM holdingDetailTable h "
                       "WHERE h.currentAnalyzeDate = p.currentAnalyzeDate AND h.stockCode = p.stockCode)"),
        {{":date", date}}));
    LOG_END("Return:%s", result.toUtf8().constData());
    return result;
}

// Total shares of a date, or 0 if the date has no totals row or the statement fails. Callers using
// it as a divisor must therefore test for 0, as getHolderStructureList() does.
qint64 dbExportWordForABReport::getTotalCount(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    const qint64 result = whole(text(scalar(
        QStringLiteral("SELECT totalCount FROM holdingTotalInfoTableView WHERE currentAnalyzeDate = :currentAnalyzeDate"),
        {{":currentAnalyzeDate", date}})));
    LOG_END("Return:%s", QString::number(result).toUtf8().constData());
    return result;
}

namespace {
// The interval leaves out the compare date and includes the current one. An event on the compare
// date is thus not applied to holdings of that same day, and reports over adjoining periods do not
// use one event twice. instr() searches within the text, so a reason field listing several codes
// matches as well.
const char *const kEventFilter = "changeDate > :sBeforeDate AND changeDate <= :sCurrDate "
                                 "AND (instr(changeReasonType, '167') > 0 OR instr(changeReasonType, '169') > 0) "
                                 "AND stockCode = :stockCode";
}

// One factor per event between the two dates, in date order, for one register. An empty stock code
// means the register does not exist and gives no factors. The size of the list also matters,
// because ABHoldingChanges passes it on as the number of events.
QList<double> dbExportWordForABReport::getStockDividendList(const QString &currentDate, const QString &compareDate,
                                                            const QString &stockCode)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              stockCode.toUtf8().constData());
    QList<double> factors;
    if (!stockCode.isEmpty()) {
        const auto rows = select(QStringLiteral("SELECT transferRatio FROM sharesChangeTable WHERE %1 ORDER BY changeDate")
                                     .arg(QLatin1String(kEventFilter)),
                                 {{":sBeforeDate", compareDate}, {":sCurrDate", currentDate}, {":stockCode", stockCode}});
        // The ratio is stated per ten shares: a transferRatio of 3 gives 1 + 3 * 0.1 = 1.3, so
        // 1000 shares become 1300. A ratio of 0 gives 1.0 and still counts as an event.
        for (const QVariantList &row : rows)
            factors << 1.0 + parseDecimalText(row.value(0).toString()) * 0.1;
    }
    LOG_END("Return:%d", int(factors.size()));
    return factors;
}

// Date and reason code of the share events. It shares its filter with getStockDividendList(), so
// for equal arguments it lists the same events that produced the factors; changing only one of the
// two statements would make the shown events disagree with the figures.
QList<QStringList> dbExportWordForABReport::getStockDividendDateListForPromptInfo(const QString &currentDate,
                                                                                  const QString &compareDate,
                                                                                  const QString &stockCode)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              stockCode.toUtf8().constData());
    QList<QStringList> events;
    if (!stockCode.isEmpty()) {
        const auto rows = select(
            QStringLiteral("SELECT changeDate, changeReasonType FROM sharesChangeTable WHERE %1 ORDER BY changeDate")
                .arg(QLatin1String(kEventFilter)),
            {{":sBeforeDate", compareDate}, {":sCurrDate", currentDate}, {":stockCode", stockCode}});
        for (const QVariantList &row : rows)
            events << QStringList{row.value(0).toString(), row.value(1).toString()};
    }
    LOG_END("%s", "");
    return events;
}

// Counts the accounts listed in fundProductInfoTable without a company name, among the top range
// of either date. A missing value, including one from a failed statement, is returned as "0".
QString dbExportWordForABReport::getUnmatchedOrgCount(const QString &currentDate, const QString &compareDate,
                                                      const QString &range)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    // The first half takes the current top range, the second adds compare-date holders that are
    // gone from the whole current register, not merely from its top range. UNION drops rows that
    // agree in both counts and the account name, so several product rows of one account count
    // once. COUNT(accountName) passes over rows without a name.
    const QString sql = QStringLiteral(
                            "WITH c AS (%1), p AS (%2), ac AS (%3), ap AS (%4) "
                            "SELECT COUNT(accountName) FROM ("
                            " SELECT c.totalCount AS cur, ap.totalCount AS cmp, f.companyName, f.accountName "
                            "   FROM c JOIN fundProductInfoTable f ON f.holderId = c.holderId "
                            "   LEFT JOIN ap ON ap.holderId = c.holderId WHERE f.companyName IS NULL "
                            " UNION "
                            " SELECT ac.totalCount, p.totalCount, f.companyName, f.accountName "
                            "   FROM p JOIN fundProductInfoTable f ON f.holderId = p.holderId "
                            "   LEFT JOIN ac ON ac.holderId = p.holderId WHERE f.companyName IS NULL AND ac.holderId IS NULL)")
                            .arg(top(":d1", ":n1"), top(":d2", ":n2"), allOf(":d3"), allOf(":d4"));
    const qint64 n = rangeValue(range);
    const QVariant value = scalar(sql, {{":d1", currentDate}, {":n1", n}, {":d2", compareDate}, {":n2", n},
                                        {":d3", currentDate}, {":d4", compareDate}});
    const QString result = value.isNull() ? QStringLiteral("0") : QString::number(value.toLongLong());
    LOG_END("Param:%s", result.toUtf8().constData());
    return result;
}

// ---- chapter one ----

QStringList dbExportWordForABReport::getHolderCountAndRatioByDate(const QString &currentDate,
                                                                  const QString &compareDate)
{
    // Returns twelve texts as pairs of current and compare value: persons' accounts at 0 and 1,
    // persons' holdings at 2 and 3, institutions' accounts at 4 and 5, their holdings at 6 and 7,
    // all accounts at 8 and 9, total shares at 10 and 11. getHolderCountAndRatioList() reads them
    // by these positions, so the column order of the statement must not change.
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData());
    QStringList result;
    for (int i = 0; i < 12; ++i)
        result << QString();
    // Joins the totals row of one date with that of the other. If either date has no row the join
    // is empty, and all twelve texts stay empty, including those of the date that exists.
    const auto rows = select(
        QStringLiteral("SELECT a.naturalPersonAccountCount, b.naturalPersonAccountCount, a.naturalPersonHoldingCount, "
                       "b.naturalPersonHoldingCount, a.organizationAccountCount, b.organizationAccountCount, "
                       "a.organizationHoldingCount, b.organizationHoldingCount, a.totalAccountCount, b.totalAccountCount, "
                       "a.totalCount, b.totalCount FROM holdingTotalInfoTableView a, holdingTotalInfoTableView b "
                       "WHERE a.currentAnalyzeDate = :currentAnalyzeDate AND b.currentAnalyzeDate = :beforeAnalyzeDate"),
        {{":currentAnalyzeDate", currentDate}, {":beforeAnalyzeDate", compareDate}});
    if (!rows.isEmpty())
        for (int i = 0; i < 12; ++i)
            result[i] = text(rows.first().value(i));
    LOG_END("%s", "");
    return result;
}

// Turns the twelve texts of getHolderCountAndRatioByDate() into eight table rows of term, current
// value, compare value and change. `changes` supplies the share changes under the keys "ALL",
// "PERSON" and "ORG"; a missing key shows as 0.
QList<QStringList> dbExportWordForABReport::getHolderCountAndRatioList(const QStringList &t,
                                                                       const QHash<QString, qint64> &changes)
{
    LOG_START("Param:%d", int(t.size()));
    // `i` is the position of the current value and i + 1 that of the compare value. Account
    // numbers are not affected by share events, so their change is a plain subtraction.
    auto accountRow = [&](const QString &term, int i) {
        return QStringList{term, fmtK(t.value(i)), fmtK(t.value(i + 1)),
                           fmtK(num(whole(t.value(i)) - whole(t.value(i + 1))))};
    };
    auto ratioRow = [&](const QString &term, int i) {
        const double total1 = parseDecimalText(t.value(10));
        const double total2 = parseDecimalText(t.value(11));
        const QString r1 = pct(parseDecimalText(t.value(i)), total1, QStringLiteral("--"));
        const QString r2 = pct(parseDecimalText(t.value(i + 1)), total2, QStringLiteral("--"));
        // Stays "--" unless both ratios have a base, which also keeps the divisions below away
        // from a missing total. The difference is taken from the unrounded ratios, so its last
        // digit can differ from a subtraction of the two printed percentages.
        QString diff = QStringLiteral("--");
        if (r1 != QLatin1String("--") && r2 != QLatin1String("--"))
            diff = abreport::fixed4(parseDecimalText(t.value(i)) * 100 / total1
                                    - parseDecimalText(t.value(i + 1)) * 100 / total2)
                   + QLatin1Char('%');
        auto withPercent = [](const QString &r) { return r == QLatin1String("--") ? r : r + QLatin1Char('%'); };
        return QStringList{term, withPercent(r1), withPercent(r2), diff};
    };
    QList<QStringList> rows;
    rows << accountRow(QStringLiteral("总户数（户）"), 8) << accountRow(QStringLiteral("自然人数（户）"), 0)
         << accountRow(QStringLiteral("机构数（户）"), 4);
    // The change in the three share rows comes from the caller and not from the two columns beside
    // it. After a share event it may therefore differ from current minus compare.
    rows << QStringList{QStringLiteral("总股本（股）"), fmtK(t.value(10)), fmtK(t.value(11)),
                        fmtK(num(changes.value(QStringLiteral("ALL"))))};
    rows << QStringList{QStringLiteral("自然人持股数量"), fmtK(t.value(2)), fmtK(t.value(3)),
                        fmtK(num(changes.value(QStringLiteral("PERSON"))))};
    rows << QStringList{QStringLiteral("机构持股数量"), fmtK(t.value(6)), fmtK(t.value(7)),
                        fmtK(num(changes.value(QStringLiteral("ORG"))))};
    rows << ratioRow(QStringLiteral("自然人持股比例"), 2) << ratioRow(QStringLiteral("机构持股比例"), 6);
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// Each pair holds the institutions' percentage first and the persons' second, with the later date
// in front. A date without a totals row is left out rather than filled in, and equal dates give a
// single pair, so callers should check the length before reading the second entry. A total of 0
// gives 0 for both percentages.
QList<QPair<double, double>> dbExportWordForABReport::getPersonAndOrganHoldingRatioList(const QString &currentDate,
                                                                                        const QString &compareDate)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData());
    QList<QPair<double, double>> result;
    const auto rows = select(QStringLiteral("SELECT totalCount, organizationHoldingCount, naturalPersonHoldingCount "
                                            "FROM holdingTotalInfoTableView WHERE currentAnalyzeDate = :sCurrentDate "
                                            "OR currentAnalyzeDate = :sBeforeDate ORDER BY currentAnalyzeDate DESC"),
                             {{":sCurrentDate", currentDate}, {":sBeforeDate", compareDate}});
    for (const QVariantList &row : rows) {
        const double total = parseDecimalText(row.value(0).toString());
        if (total == 0)
            result << qMakePair(0.0, 0.0);
        else
            result << qMakePair(parseDecimalText(row.value(1).toString()) * 100 / total,
                                parseDecimalText(row.value(2).toString()) * 100 / total);
    }
    LOG_END("Return:%d", int(result.size()));
    return result;
}

// Holding of the controlling holders: `which` 0 gives the current date's sum, 1 the compare date's
// on the current share base, and other values 0. It looks at all holders of the date, not at a top
// range.
qint64 dbExportWordForABReport::getControlerHoldingCountByNeed(const QString &currentDate, const QString &compareDate,
                                                               const ABHoldingChanges &changes, int which)
{
    LOG_START("Param:%s,%s,%d,%d,%d", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              int(changes.aFactors().size()), int(changes.bFactors().size()), which);
    qint64 result = 0;
    if (which == 0) {
        result = whole(text(scalar(QStringLiteral("SELECT SUM(IFNULL(totalCount, 0)) FROM %1 WHERE periodBigHoldingFlg = '1'")
                                       .arg(viewOf(":sCurDate")),
                                   {{":sCurDate", currentDate}})));
    } else if (which == 1) {
        // The holders are those marked on the compare date, whatever their mark today. Only their
        // ids are read here; compareCount() supplies the shares, since rescaling needs each
        // register separately and the view has already added them together.
        QStringList ids;
        for (const QVariantList &row : select(QStringLiteral("SELECT holderId FROM %1 WHERE periodBigHoldingFlg = '1'")
                                                  .arg(viewOf(":sBefDate")),
                                              {{":sBefDate", compareDate}}))
            ids << row.value(0).toString();
        result = changes.compareCount(ids);
    }
    LOG_END("Return:%s", num(result).toUtf8().constData());
    return result;
}

// Same scheme as getControlerHoldingCountByNeed(), for the largest `range` holders. Each date uses
// its own top range, so the result compares the holding of a rank group and not of a fixed set of
// holders.
qint64 dbExportWordForABReport::getHoldingCountByNeed(const QString &currentDate, const QString &compareDate,
                                                      const ABHoldingChanges &changes, int range, int which)
{
    LOG_START("Param:%s,%s,%d,%d,%d,%d", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              int(changes.aFactors().size()), int(changes.bFactors().size()), range, which);
    qint64 result = 0;
    if (which == 0) {
        // SQLite reads a negative LIMIT as no limit at all, so a negative range is raised to 0 and
        // selects nobody.
        result = whole(text(scalar(QStringLiteral("SELECT SUM(IFNULL(totalCount, 0)) FROM (%1)").arg(top(":sCurDate", ":sRange")),
                                   {{":sCurDate", currentDate}, {":sRange", qMax(0, range)}})));
    } else if (which == 1) {
        QStringList ids;
        for (const QVariantList &row : select(QStringLiteral("SELECT holderId FROM (%1)").arg(top(":sBefDate", ":sRange")),
                                              {{":sBefDate", compareDate}, {":sRange", qMax(0, range)}}))
            ids << row.value(0).toString();
        result = changes.compareCount(ids);
    }
    LOG_END("Return:%s", num(result).toUtf8().constData());
    return result;
}

// Concentration table: the controlling holders first, then the top groups that fit into the range.
// Each row gives the holding, its change, its ratio and the change of the ratio in percentage
// points.
QList<QStringList> dbExportWordForABReport::getHolderFocusList(const QString &currentDate, const QString &compareDate,
                                                               const QString &rangeText, const ABHoldingChanges &changes,
                                                               qint64 currentTotal, qint64 compareTotal)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              rangeText.toUtf8().constData());
    // `before` is already on the current share base, so a plain subtraction gives the change. With
    // 300 of 1000 now and 250 of 1000 before, the row shows 50 as change, 30 percent as ratio and
    // 5.0000 as its change. A total of 0 counts as a ratio of 0 in the last column.
    auto row = [&](const QString &name, qint64 now, qint64 before) {
        const double r1 = currentTotal == 0 ? 0.0 : double(now) * 100 / double(currentTotal);
        const double r2 = compareTotal == 0 ? 0.0 : double(before) * 100 / double(compareTotal);
        return QStringList{name, fmtK(num(now)), fmtK(num(now - before)), pct(double(now), double(currentTotal)),
                           abreport::fixed4(r1 - r2)};
    };
    QList<QStringList> rows;
    rows << row(QStringLiteral("控股股东"), getControlerHoldingCountByNeed(currentDate, compareDate, changes, 0),
                getControlerHoldingCountByNeed(currentDate, compareDate, changes, 1));
    const qint64 range = rangeValue(rangeText);
    // Only groups that the range fully covers are listed: a range of 100 gives the rows for 10,
    // 20, 30, 50 and 100, and one of 60 stops at 50. Each group costs two statements, one per
    // date.
    for (int n : {10, 20, 30, 50, 100, 200}) {
        if (range >= n)
            rows << row(QStringLiteral("前%1名股东").arg(n), getHoldingCountByNeed(currentDate, compareDate, changes, n, 0),
                        getHoldingCountByNeed(currentDate, compareDate, changes, n, 1));
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// The smallest combined holding within the top range, which is the holding needed to be in it. If
// the date has fewer holders than the range, it is the smallest of them all.
double dbExportWordForABReport::getBefNLastHoldingInfo(const QString &date, const QString &range)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), range.toUtf8().constData());
    const double result = parseDecimalText(text(scalar(QStringLiteral("SELECT MIN(totalCount) FROM (%1)").arg(top(":sDate", ":sRange")),
                                                       {{":sDate", date}, {":sRange", rangeValue(range)}})));
    LOG_END("%s", "");
    return result;
}

// Picks the holder at the end of the range by the stored combined rank, whereas top() orders by
// holding. The inner query takes the first holders by rank and the outer one turns the order round
// to get the last of them. When fewer holders exist, the last existing one is returned.
QString dbExportWordForABReport::getBefNLastHolderId(const QString &date, const QString &range)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), range.toUtf8().constData());
    const QString result = text(scalar(
        QStringLiteral("SELECT holderId FROM (SELECT holderId, currentRankABUnion AS r FROM %1 "
                       "ORDER BY currentRankABUnion, holderId LIMIT :sRange) ORDER BY r DESC LIMIT 1")
            .arg(viewOf(":sDate")),
        {{":sDate", date}, {":sRange", rangeValue(range)}}));
    LOG_END("%s", "");
    return result;
}

// Finds the holders with the largest changes between the two top ranges. changeType is "1" for a
// rise, "2" for a fall, "3" for a holder only in the current range and "4" for one only in the
// compare range.
QList<QCOM_HolderCompareItem> dbExportWordForABReport::getHoldingChangeTOP10HolderList(const QString &currentDate,
                                                                                       const QString &compareDate,
                                                                                       const QString &range,
                                                                                       const ABHoldingChanges &changes)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    const qint64 n = rangeValue(range);
    // A full outer join written as two halves: current holders with their compare row if there is
    // one, then the compare holders that have no current row. The second half returns NULL for the
    // current columns and the difference, which the loop below uses to tell the cases apart.
    const auto rows = select(
        QStringLiteral("WITH c AS (%1), p AS (%2) "
                       "SELECT holderId, certificateId, accountName, r1, t1, diff, r2, t2 FROM ("
                       " SELECT c.holderId, c.certificateId, c.accountName, c.currentRankABUnion AS r1, c.totalCount AS t1, "
                       "  c.totalCount - p.totalCount AS diff, p.currentRankABUnion AS r2, p.totalCount AS t2 "
                       "  FROM c LEFT JOIN p ON p.holderId = c.holderId "
                       " UNION ALL "
                       " SELECT p.holderId, p.certificateId, p.accountName, NULL, NULL, NULL, p.currentRankABUnion, p.totalCount "
                       "  FROM p LEFT JOIN c ON c.holderId = p.holderId WHERE c.holderId IS NULL) "
                       "ORDER BY t1 DESC, r1, t2 DESC, r2, holderId")
            .arg(top(":currentAnalyzeDate_P1", ":n1"), top(":currentAnalyzeDate_P2", ":n2")),
        {{":currentAnalyzeDate_P1", currentDate}, {":currentAnalyzeDate_P2", compareDate}, {":n1", n}, {":n2", n}});
    QList<QCOM_HolderCompareItem> kept;
    for (const QVariantList &row : rows) {
        QCOM_HolderCompareItem item;
        item.holderId = text(row.value(0));
        item.certificateId = text(row.value(1));
        item.accountName = text(row.value(2));
        item.P1_currentRank = text(row.value(3));
        item.P1_totalCount = text(row.value(4));
        item.P2_currentRank = text(row.value(6));
        item.P2_totalCount = text(row.value(7));
        // The difference from SQL serves only to show that the holder is in both ranges. The
        // amount comes from changes.change(), which allows for share events, so a holder whose
        // count moved through an event alone can come out as 0 and is dropped.
        if (!text(row.value(5)).isEmpty()) {
            const qint64 change = changes.change({item.holderId});
            if (change == 0)
                continue;
            item.changeType = change > 0 ? QStringLiteral("1") : QStringLiteral("2");
            item.difference = num(change);
            item.absDifference = num(qAbs(change));
        } else if (item.P1_totalCount.isEmpty()) {
            // Only in the compare range: its whole compare holding is used as the size of the
            // change, so that it can be ordered together with rises and falls. The missing side is
            // filled with zeros for display, and `difference` stays unset.
            item.changeType = QStringLiteral("4");
            item.P1_totalCount = QStringLiteral("0");
            item.P1_totalRatio = QStringLiteral("0.0000");
            item.absDifference = item.P2_totalCount;
        } else {
            // Only in the current range. This means that the holder was not in the compare date's
            // top range; it may still have held shares then, below the cut.
            item.changeType = QStringLiteral("3");
            item.P2_totalCount = QStringLiteral("0");
            item.P2_totalRatio = QStringLiteral("0.0000");
            item.absDifference = item.P1_totalCount;
        }
        kept << item;
    }
    // The list is shortened after the loop, so that holders without a real change do not take up
    // places in it.
    reportdb::keepTenLargest(kept, abreport::holderAbsDiffGreater);
    LOG_END("Return:%s", num(kept.size()).toUtf8().constData());
    return kept;
}

// Holdings per institution, adding up the products that belong to it within the top range of each
// date. Rows are ordered by current sum, then compare sum, then name.
QList<ABInstitutionRow> dbExportWordForABReport::getFundCompanyList(const QString &currentDate,
                                                                    const QString &compareDate,
                                                                    const ABHoldingChanges &changes, int length)
{
    LOG_START("Param:%s,%s,%d,%d,%d", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              int(changes.aFactors().size()), int(changes.bFactors().size()), length);
    // `ca` and `pa` sum the products by company name, and the two are matched by company code. The
    // first half of the union keeps institutions present now, the second adds those found only on
    // the compare date. The account number n is therefore the current one where it exists, and the
    // compare date's otherwise.
    const QString sql = QStringLiteral(
                            "WITH c AS (%1), p AS (%2), "
                            "ca AS (SELECT f.companyName, f.companyCode, SUM(IFNULL(c.totalCount, 0)) AS s, "
                            "       COUNT(DISTINCT f.accountName) AS n FROM fundProductInfoTable f "
                            "       JOIN c ON c.holderId = f.holderId WHERE f.companyName IS NOT NULL GROUP BY f.companyName), "
                            "pa AS (SELECT f.companyName, f.companyCode, SUM(IFNULL(p.totalCount, 0)) AS s, "
                            "       COUNT(DISTINCT f.accountName) AS n FROM fundProductInfoTable f "
                            "       JOIN p ON p.holderId = f.holderId WHERE f.companyName IS NOT NULL GROUP BY f.companyName) "
                            "SELECT DISTINCT companyName, IFNULL(s1, 0) AS Sum_P1_totalCount, IFNULL(s2, 0) AS Sum_P2_totalCount, "
                            "       n, companyCode FROM ("
                            " SELECT ca.companyName, ca.s AS s1, pa.s AS s2, ca.n, ca.companyCode FROM ca "
                            "   LEFT JOIN pa ON pa.companyCode = ca.companyCode "
                            " UNION "
                            " SELECT pa.companyName, NULL, pa.s, pa.n, pa.companyCode FROM pa "
                            "   LEFT JOIN ca ON ca.companyCode = pa.companyCode WHERE ca.s IS NULL) "
                            "ORDER BY Sum_P1_totalCount DESC, Sum_P2_totalCount DESC, companyName")
                            .arg(top(":currentAnalyzeDate_P1", ":n1"), top(":currentAnalyzeDate_P2", ":n2"));
    const auto rows = select(sql, {{":currentAnalyzeDate_P1", currentDate}, {":currentAnalyzeDate_P2", compareDate},
                                   {":n1", qMax(0, length)}, {":n2", qMax(0, length)}});
    // The holders attributed to each institution, all in one grouped read.
    QHash<QString, QString> holdersOfCode;
    // One grouped read replaces a statement per institution, and it is skipped when there is
    // nothing to attach the ids to.
    if (!rows.isEmpty()) {
        for (const QVariantList &row : select(QStringLiteral("SELECT companyCode, group_concat(holderId) FROM fundProductInfoTable "
                                                             "WHERE companyCode IS NOT NULL AND companyCode <> '' GROUP BY companyCode"),
                                              {}))
            holdersOfCode.insert(row.value(0).toString(), row.value(1).toString());
    }
    QList<ABInstitutionRow> result;
    for (const QVariantList &row : rows) {
        ABInstitutionRow item;
        item.companyName = text(row.value(0));
        item.currentSum = text(row.value(1));
        item.compareSum = text(row.value(2));
        item.accountCount = text(row.value(3));
        item.companyCode = text(row.value(4));
        item.change = QStringLiteral("0");
        item.absChange = QStringLiteral("0");
        // An institution without a code in the hash keeps a change of "0" and no holder ids.
        const auto found = holdersOfCode.constFind(item.companyCode);
        if (found != holdersOfCode.constEnd()) {
            item.holderIds = found.value();
            // The ids cover all products of the institution, not just those in the top range. The
            // change can therefore differ from currentSum minus compareSum even without share
            // events, for instance when a product falls below the cut but keeps its shares.
            const qint64 change = changes.change(item.holderIds.split(QLatin1Char(',')));
            item.change = num(change);
            item.absChange = num(qAbs(change));
        }
        result << item;
    }
    LOG_END("Return:%s", num(result.size()).toUtf8().constData());
    return result;
}

// Ranks institutions and natural persons in one list, where an institution counts with the sum of
// its products. Products of 60 and 50 make 110 and rank ahead of a person holding 100. Holders
// that are neither a person of type '02' nor assigned to a company do not appear and take no
// position.
QHash<QString, int> dbExportWordForABReport::getMergeCompanyAndPersonRank(const QString &date, const QString &range)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), range.toUtf8().constData());
    // The person's type is tested with EXISTS instead of a join, so several matching type rows
    // cannot list a person more than once.
    const auto rows = select(
        QStringLiteral("WITH t AS (%1) SELECT name, mergeTotalCount FROM ("
                       " SELECT f.companyName AS name, SUM(IFNULL(t.totalCount, 0)) AS mergeTotalCount "
                       "   FROM fundProductInfoTable f JOIN t ON t.holderId = f.holderId WHERE f.companyName IS NOT NULL "
                       "   GROUP BY f.companyName "
                       " UNION ALL "
                       " SELECT t.accountName, t.totalCount FROM t WHERE EXISTS (SELECT 1 FROM holderTypeTable y "
                       "   WHERE y.certificateId = t.certificateId AND y.accountName = t.accountName AND y.holderTypeCode = '02')) "
                       "ORDER BY mergeTotalCount DESC, name")
            .arg(top(":currentAnalyzeDate", ":sRange")),
        {{":currentAnalyzeDate", date}, {":sRange", rangeValue(range)}});
    QHash<QString, int> ranks;
    int position = 0;
    // Positions run on without gaps, and equal holdings are separated by name. The hash is keyed
    // by name alone, so a name that occurs twice keeps its later position.
    for (const QVariantList &row : rows)
        ranks.insert(row.value(0).toString(), ++position);
    LOG_END("%s", "");
    return ranks;
}

// ---- chapter two ----

QList<QStringList> dbExportWordForABReport::getHolderStructureList(const QString &currentDate,
                                                                   const QString &compareDate, const QString &range)
{
    // One row per holder type with number, holding, ratio and changes, followed by a total row.
    // Both dates are limited to their own top range, while the ratios are taken against all shares
    // of the date.
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    const double total1 = double(getTotalCount(currentDate));
    const double total2 = double(getTotalCount(compareDate));
    const qint64 n = rangeValue(range);
    // The type master leads, and the LEFT JOINs attach the classified holders of each date by
    // certificate and name together. COUNT on a holder id ignores the unmatched NULLs, so a type
    // present on one date only counts 0 for the other. HAVING removes types without shares on both
    // dates.
    const auto rows = select(
        QStringLiteral("WITH c AS (%1), p AS (%2) "
                       "SELECT m.typeName, COUNT(c.holderId), SUM(IFNULL(c.totalCount, 0)) AS s1, "
                       "       SUM(IFNULL(p.totalCount, 0)) AS s2, COUNT(p.holderId) "
                       "FROM holderTypeMst m LEFT JOIN holderTypeTable y ON y.holderTypeCode = m.typeCode "
                       "LEFT JOIN c ON c.certificateId = y.certificateId AND c.accountName = y.accountName "
                       "LEFT JOIN p ON p.certificateId = y.certificateId AND p.accountName = y.accountName "
                       "GROUP BY m.typeCode HAVING NOT (s1 = 0 AND s2 = 0) ORDER BY s1 DESC, m.typeCode")
            .arg(top(":sCurDate", ":n1"), top(":sBefDate", ":n2")),
        {{":sCurDate", currentDate}, {":sBefDate", compareDate}, {":n1", n}, {":n2", n}});
    QList<QStringList> result;
    qint64 countNow = 0, holdingNow = 0;
    double countBefore = 0;
    int number = 0;
    for (const QVariantList &row : rows) {
        const qint64 c1 = row.value(1).toLongLong();
        const qint64 h1 = whole(text(row.value(2)));
        const qint64 h2 = whole(text(row.value(3)));
        const qint64 c2 = row.value(4).toLongLong();
        QString mom = QStringLiteral("--");
        // Relative change of the type's ratio, not a difference in points: from 25 percent to 30
        // percent it is (0.30 - 0.25) / 0.25 * 100 = 20.0000. It needs an earlier holding and both
        // totals as bases, otherwise the cell stays "--".
        if (h2 != 0 && total1 != 0 && total2 != 0) {
            const double before = double(h2) / total2;
            mom = abreport::fixed4((double(h1) / total1 - before) / before * 100);
        }
        result << QStringList{QString::number(++number), text(row.value(0)), fmtK(num(c1)), fmtK(num(h1)),
                              pct(double(h1), total1, QStringLiteral("--")), num(c1 - c2), mom};
        // The counts and the holding of the total row are the sums of the rows above it, so a
        // holder classified under two types goes in twice.
        countNow += c1;
        holdingNow += h1;
        countBefore += double(c2);
    }
    // The whole range's ratio change, from each date's range holding and total shares.
    const QStringList totals = getHolderTotalInfo(currentDate, compareDate, range);
    // Stays empty when the compare date has no figures at all. When figures exist but one of the
    // divisors is 0, the cell shows "--" instead. The calculation is the same as for a single
    // type, but reads the whole range and does not depend on how holders are classified.
    QString rangeMom;
    if (!totals.value(2).isEmpty() || !totals.value(3).isEmpty()) {
        const double s1 = parseDecimalText(totals.value(0)), t1 = parseDecimalText(totals.value(1));
        const double s2 = parseDecimalText(totals.value(2)), t2 = parseDecimalText(totals.value(3));
        rangeMom = (t1 == 0 || t2 == 0 || s2 == 0) ? QStringLiteral("--")
                                                  : abreport::fixed4((s1 / t1 - s2 / t2) / (s2 / t2) * 100);
    }
    // The format 'g' with six digits prints whole differences of up to six digits without a
    // decimal point or exponent.
    result << QStringList{QStringLiteral("--"), QStringLiteral("合计"), num(countNow), fmtK(num(holdingNow)),
                          pct(double(holdingNow), total1, QStringLiteral("--")),
                          QString::number(double(countNow) - countBefore, 'g', 6), rangeMom};
    LOG_END("Return:%d", int(result.size()));
    return result;
}

// Four texts: range holding and total shares of the current date, then the same two for the
// compare date. getHolderStructureList() reads them by position.
QStringList dbExportWordForABReport::getHolderTotalInfo(const QString &currentDate, const QString &compareDate,
                                                        const QString &range)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    QStringList result;
    for (const QString &date : {currentDate, compareDate}) {
        // The date's totals row is joined to each holder, and MAX merely picks its repeated value.
        // This relies on a single totals row per date, since a second one would double the sum.
        // Without a totals row the join is empty and both figures are NULL, even if the range has
        // holders.
        const auto rows = select(QStringLiteral("SELECT SUM(t.totalCount), MAX(v.totalCount) FROM (%1) t "
                                                "JOIN holdingTotalInfoTableView v ON v.currentAnalyzeDate = :d2")
                                     .arg(top(":d1", ":n")),
                                 {{":d1", date}, {":d2", date}, {":n", rangeValue(range)}});
        result << (rows.isEmpty() ? QString() : text(rows.first().value(0)))
               << (rows.isEmpty() ? QString() : text(rows.first().value(1)));
    }
    LOG_END("%s", "");
    return result;
}

// Same layout as getHolderTotalInfo(), but the holding covers only controlling holders that are
// inside the top range.
QStringList dbExportWordForABReport::getHolderControllingInfo(const QString &currentDate, const QString &compareDate,
                                                              const QString &range)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    QStringList result;
    for (const QString &date : {currentDate, compareDate}) {
        // Two separate statements, so the total shares are still returned when no controlling
        // holder is in the range; in a joined statement the empty side would take the total with
        // it.
        result << text(scalar(QStringLiteral("SELECT SUM(totalCount) FROM (%1) WHERE periodBigHoldingFlg = '1'").arg(top(":d", ":n")),
                              {{":d", date}, {":n", rangeValue(range)}}))
               << text(scalar(QStringLiteral("SELECT totalCount FROM holdingTotalInfoTableView WHERE currentAnalyzeDate = :d"),
                              {{":d", date}}));
    }
    LOG_END("%s", "");
    return result;
}

// Five texts for persons or institutions without the controlling holders: current count, current
// holding, current total shares, compare holding and compare total shares. There is no compare
// count, so positions 3 and 4 do not mirror 0 and 1.
QStringList dbExportWordForABReport::typeInfo(const QString &currentDate, const QString &compareDate,
                                              const QString &range, bool persons)
{
    LOG_START("Param:%s,%s,%s,%d", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData(), int(persons));
    const QString test = persons ? QStringLiteral("y.holderTypeCode = '02'") : QStringLiteral("y.holderTypeCode <> '02'");
    // The type join can return a holder several times, for example an institution with two types.
    // DISTINCT reduces this to one row before counting and summing. The controlling holders are
    // removed outside the range query, so they still use up places in it and no smaller holder
    // moves up.
    const QString sql = QStringLiteral(
                            "SELECT COUNT(*), SUM(k.totalCount), MAX(v.totalCount) FROM "
                            "(SELECT DISTINCT t.holderId, t.totalCount, t.periodBigHoldingFlg FROM (%1) t "
                            "  JOIN holderTypeTable y ON y.certificateId = t.certificateId AND y.accountName = t.accountName "
                            "  JOIN holderTypeMst m ON m.typeCode = y.holderTypeCode WHERE %2) k "
                            "JOIN holdingTotalInfoTableView v ON v.currentAnalyzeDate = :d2 "
                            "WHERE k.periodBigHoldingFlg <> '1'")
                            .arg(top(":d1", ":n"), test);
    const qint64 n = rangeValue(range);
    const auto now = select(sql, {{":d1", currentDate}, {":d2", currentDate}, {":n", n}});
    const auto before = select(sql, {{":d1", compareDate}, {":d2", compareDate}, {":n", n}});
    QStringList result;
    result << (now.isEmpty() ? QString() : text(now.first().value(0)))
           << (now.isEmpty() ? QString() : text(now.first().value(1)))
           << (now.isEmpty() ? QString() : text(now.first().value(2)))
           << (before.isEmpty() ? QString() : text(before.first().value(1)))
           << (before.isEmpty() ? QString() : text(before.first().value(2)));
    LOG_END("%s", "");
    return result;
}

namespace {
// Holding-size buckets of the distribution, largest first.
const char *const kBuckets[6] = {"t.totalCount > 100000000",
                                 "t.totalCount > 10000000 AND t.totalCount <= 100000000",
                                 "t.totalCount > 1000000 AND t.totalCount <= 10000000",
                                 "t.totalCount > 500000 AND t.totalCount <= 1000000",
                                 "t.totalCount > 100000 AND t.totalCount <= 500000",
                                 "t.totalCount <= 100000"};

// {holders, summed holding} per bucket and for the whole range, and the total shares; one read
// of the date's top range `topSql` (its date bound as ":d1", its length as ":n").
QList<QPair<qint64, qint64>> bucketFigures(const QString &topSql, const QString &date, const QString &range,
                                           double *totalShares)
{
    // The statement has fifteen columns: a count and a sum for each of the six buckets, the same
    // pair for the whole range, and the total shares. The bucket limits leave no gap and no
    // overlap; a holding of exactly 100000 belongs to the last bucket and one of 100000001 to the
    // first.
    QStringList columns;
    for (const char *bucket : kBuckets)
        columns << QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END), SUM(CASE WHEN %1 THEN t.totalCount ELSE 0 END)")
                       .arg(QLatin1String(bucket));
    columns << QStringLiteral("COUNT(*), IFNULL(SUM(t.totalCount), 0)");
    const auto rows = select(QStringLiteral("SELECT %1, (SELECT totalCount FROM holdingTotalInfoTableView "
                                            "WHERE currentAnalyzeDate = :d2) FROM (%2) t")
                                 .arg(columns.join(QStringLiteral(", ")), topSql),
                             {{":d1", date}, {":d2", date}, {":n", rangeValue(range)}});
    QList<QPair<qint64, qint64>> result;
    const QVariantList row = rows.isEmpty() ? QVariantList() : rows.first();
    // Bucket i lies in columns 2 * i and 2 * i + 1, so the fourth bucket is read from 6 and 7, and
    // the whole range from 12 and 13. Seven pairs are returned even if the statement failed, which
    // lets callers use fixed positions.
    for (int i = 0; i < 7; ++i)
        result << qMakePair(whole(text(row.value(2 * i))), whole(text(row.value(2 * i + 1))));
    *totalShares = parseDecimalText(text(row.value(14)));
    return result;
}
} // namespace

// Distribution table of seven rows, the last of them for the whole range. The number of holders
// fills the first two columns alike, followed by the shares and their ratio to the total.
QList<QStringList> dbExportWordForABReport::getHoldingDistributionList(const QString &currentDate,
                                                                       const QString &range)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), range.toUtf8().constData());
    double total = 0;
    const auto figures = bucketFigures(top(":d1", ":n"), currentDate, range, &total);
    QList<QStringList> result;
    // A bucket without shares gets "0.0000" directly, so it shows a ratio even where the total
    // shares are missing.
    for (const auto &f : figures)
        result << QStringList{num(f.first), num(f.first), num(f.second),
                              f.second == 0 ? QStringLiteral("0.0000") : pct(double(f.second), total)};
    LOG_END("Return:%d", int(result.size()));
    return result;
}

// Chart figures for the same buckets as percentages: share of the holders first, share of all
// shares second. The caller gives the number of holders to divide by; 5 of 50 gives 10. A divisor
// of 0 gives 0.
QList<QPair<double, double>> dbExportWordForABReport::getHoldingDistributionListForPic(const QString &currentDate,
                                                                                       const QString &range,
                                                                                       double holdersInRange)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), range.toUtf8().constData());
    double total = 0;
    const auto figures = bucketFigures(top(":d1", ":n"), currentDate, range, &total);
    QList<QPair<double, double>> result;
    // Stops before the seventh pair, since the whole range is not a slice of the chart.
    for (int i = 0; i < 6; ++i) {
        const auto &f = figures.at(i);
        result << qMakePair(holdersInRange == 0 ? 0.0 : double(f.first) / holdersInRange * 100,
                            (f.second == 0 || total == 0) ? 0.0 : double(f.second) * 100 / total);
    }
    LOG_END("Return:%d", int(result.size()));
    return result;
}

// ---- chapter three ----

QList<QStringList> dbExportWordForABReport::getTop10HoldingInfoList(const QString &currentDate,
                                                                    const QString &compareDate,
                                                                    const ABHoldingChanges &changes, int range,
                                                                    qint64 currentTotal, qint64 compareTotal)
{
    // The first holders of the current date with their compare-date holding beside it. They are
    // chosen by the stored combined rank, unlike the ranges built by top(), which order by
    // holding.
    LOG_START("Param:%s,%s,%d", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(), range);
    // The compare side has no limit, so a holder that has just entered the range still shows what
    // it held before; NULL means it was not on the register then. The placeholders are numbered
    // out of reading order: %1 is the compare side and %2 the current one.
    const auto rows = select(
        QStringLiteral("WITH c AS (SELECT holderId, accountName, totalCount, currentRankABUnion FROM %2 "
                       "  ORDER BY currentRankABUnion, holderId LIMIT :iRange), "
                       "p AS (%1) "
                       "SELECT c.holderId, c.currentRankABUnion, c.accountName, c.totalCount, p.totalCount "
                       "FROM c LEFT JOIN p ON p.holderId = c.holderId ORDER BY c.currentRankABUnion, c.holderId")
            .arg(allOf(":sBefDate"), viewOf(":sCurDate")),
        {{":sCurDate", currentDate}, {":sBefDate", compareDate}, {":iRange", qMax(0, range)}});
    QList<QStringList> result;
    for (const QVariantList &row : rows) {
        const QString id = text(row.value(0));
        const QString now = text(row.value(3));
        const QString before = text(row.value(4));
        const QString r1 = pct(parseDecimalText(now), double(currentTotal));
        const QString r2 = pct(parseDecimalText(before), double(compareTotal));
        // The compare count is shown as it was on its date, while the change allows for share
        // events, so the change need not equal the difference of the two counts. The last column
        // subtracts the rounded ratios and so always matches the two printed beside it.
        result << QStringList{id, text(row.value(1)), text(row.value(2)), now, r1, before, r2,
                              num(changes.change({id})),
                              abreport::fixed4(parseDecimalText(r1) - parseDecimalText(r2))};
    }
    LOG_END("Return:%d", int(result.size()));
    return result;
}

// Number of institutions in a date's top range and the shares of their products. With no match the
// statement still returns a row and gives two zeros; two empty texts mean that it failed.
QStringList dbExportWordForABReport::getFundCompanyTotalInfo(const QString &date, const QString &range)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), range.toUtf8().constData());
    const auto rows = select(QStringLiteral("SELECT COUNT(DISTINCT f.companyName), IFNULL(SUM(t.totalCount), 0) FROM (%1) t "
                                            "JOIN fundProductInfoTable f ON f.holderId = t.holderId "
                                            "WHERE f.companyName IS NOT NULL")
                                 .arg(top(":currentAnalyzeDate", ":sLength")),
                             {{":currentAnalyzeDate", date}, {":sLength", rangeValue(range)}});
    QStringList result{QString(), QString()};
    if (!rows.isEmpty())
        result = QStringList{text(rows.first().value(0)), text(rows.first().value(1))};
    LOG_END("%s", "");
    return result;
}

// Ids of the holders assigned to an institution in the top range of either date. UNION returns an
// id once even if it is in both ranges, which matters for ABHoldingChanges, where a repeated id
// would be counted twice.
QStringList dbExportWordForABReport::getOrgHolderList(const QString &currentDate, const QString &compareDate,
                                                      const QString &range)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData());
    // Tested with EXISTS, so several product rows of a holder do not matter. It refers to the
    // alias t, which both halves of the statement below have to use.
    const QString matched = QStringLiteral(
        "EXISTS (SELECT 1 FROM fundProductInfoTable f WHERE f.holderId = t.holderId AND f.companyName IS NOT NULL)");
    QStringList ids;
    const qint64 n = rangeValue(range);
    for (const QVariantList &row :
         select(QStringLiteral("SELECT holderId FROM (%1) t WHERE %3 UNION SELECT holderId FROM (%2) t WHERE %3")
                    .arg(top(":currDate", ":n1"), top(":befDate", ":n2"), matched),
                {{":currDate", currentDate}, {":befDate", compareDate}, {":n1", n}, {":n2", n}}))
        ids << text(row.value(0));
    LOG_END("Return:%d", int(ids.size()));
    return ids;
}

// Holders by kind of change: "Increase" and "Reduction" need a place in both top ranges, "New"
// only in the current and "Quit" only in the compare range. Another kind leaves the statement body
// empty and returns an empty list. `holders` can narrow the result to persons or institutions.
QList<QCOM_HolderCompareItem> dbExportWordForABReport::changeRows(const QString &currentDate, const QString &compareDate,
                                                                  const QString &kind, const QString &range,
                                                                  const ABHoldingChanges &changes, qint64 currentTotal,
                                                                  qint64 compareTotal, HolderKind holders)
{
    LOG_START("Param:%s,%s,%s,%d,%d,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              range.toUtf8().constData(), int(changes.aFactors().size()), int(changes.bFactors().size()),
              num(currentTotal).toUtf8().constData(), num(compareTotal).toUtf8().constData());
    // The holders of one kind only: natural persons ("02") or institutions (any other type).
    auto typeTest = [holders](const QString &alias) {
        // An empty text stands for no condition, and the `where` helper below removes it, so that
        // no stray AND or WHERE is left in the statement.
        if (holders == HolderKind::All)
            return QString();
        return QStringLiteral("EXISTS (SELECT 1 FROM holderTypeTable y WHERE y.certificateId = %1.certificateId "
                              "AND y.accountName = %1.accountName AND y.holderTypeCode %2 :holderTypeCode)")
            .arg(alias, holders == HolderKind::Persons ? QStringLiteral("=") : QStringLiteral("<>"));
    };
    auto where = [](QStringList tests) {
        tests.removeAll(QString());
        return tests.isEmpty() ? QString() : QStringLiteral("WHERE ") + tests.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
    };
    QString body;
    // Rises and falls share one statement, because the stored counts do not allow for share
    // events. The direction is decided in the loop further down from the adjusted change.
    if (kind == QLatin1String("Increase") || kind == QLatin1String("Reduction"))
        body = QStringLiteral("SELECT c.holderId, c.certificateId, c.accountName, c.totalCount, p.totalCount, "
                              "c.currentRankABUnion FROM c JOIN p ON p.holderId = c.holderId %1"
                              "ORDER BY c.currentRankABUnion, c.holderId")
                   .arg(where({typeTest(QStringLiteral("c"))}));
    else if (kind == QLatin1String("New"))
        body = QStringLiteral("SELECT c.holderId, c.certificateId, c.accountName, c.totalCount, NULL, "
                              "c.currentRankABUnion FROM c LEFT JOIN p ON p.holderId = c.holderId %1"
                              "ORDER BY c.totalCount DESC, c.currentRankABUnion, c.holderId")
                   .arg(where({QStringLiteral("p.holderId IS NULL"), typeTest(QStringLiteral("c"))}));
    else if (kind == QLatin1String("Quit"))
        body = QStringLiteral("SELECT p.holderId, p.certificateId, p.accountName, NULL, p.totalCount, "
                              "p.currentRankABUnion FROM p LEFT JOIN c ON c.holderId = p.holderId %1"
                              "ORDER BY p.totalCount DESC, p.currentRankABUnion, p.holderId")
                   .arg(where({QStringLiteral("c.holderId IS NULL"), typeTest(QStringLiteral("p"))}));
    QList<QCOM_HolderCompareItem> result;
    if (!body.isEmpty()) {
        const qint64 n = rangeValue(range);
        QVariantMap values{{":currentAnalyzeDate_P1", currentDate}, {":currentAnalyzeDate_P2", compareDate},
                           {":n1", n}, {":n2", n}};
        // The placeholder is in the statement only if typeTest wrote it, so its value is added
        // under the same condition.
        if (holders != HolderKind::All)
            values.insert(":holderTypeCode", QStringLiteral("02"));
        const auto rows = select(QStringLiteral("WITH c AS (%1), p AS (%2) %3")
                                     .arg(top(":currentAnalyzeDate_P1", ":n1"), top(":currentAnalyzeDate_P2", ":n2"), body),
                                 values);
        for (const QVariantList &row : rows) {
            QCOM_HolderCompareItem item;
            item.holderId = text(row.value(0));
            item.certificateId = text(row.value(1));
            item.accountName = text(row.value(2));
            const QString now = text(row.value(3));
            const QString before = text(row.value(4));
            const QString rank = text(row.value(5));
            // Only a "Quit" row has no current count. The statement returns a single rank column,
            // which belongs to the compare date here and to the current date otherwise; the
            // missing side is filled with zeros.
            if (now.isEmpty() && !before.isEmpty()) {
                item.P2_currentRank = rank;
                item.P1_totalCount = QStringLiteral("0");
                item.P1_totalRatio = QStringLiteral("0.0000");
            } else {
                item.P1_currentRank = rank;
                item.P1_totalCount = now;
                item.P1_totalRatio = pct(parseDecimalText(now), double(currentTotal));
            }
            if (before.isEmpty()) {
                item.P2_totalCount = QStringLiteral("0");
                item.P2_totalRatio = QStringLiteral("0.0000");
            } else {
                item.P2_totalCount = before;
                item.P2_totalRatio = pct(parseDecimalText(before), double(compareTotal));
            }
            // Computed from the whole registers, not from the two ranges. A new holder that was
            // just below the cut before therefore shows its real change, not its full holding.
            const qint64 change = changes.change({item.holderId});
            item.difference = num(change);
            const bool both = !now.isEmpty() && !before.isEmpty();
            // Applies only to holders found in both ranges, so "New" and "Quit" rows pass
            // untested. An adjusted change of 0 is neither a rise nor a fall and appears in
            // neither list.
            if (both && !((kind == QLatin1String("Increase") && change > 0) || (kind == QLatin1String("Reduction") && change < 0)))
                continue;
            result << item;
        }
    }
    LOG_END("Return:%s", num(result.size()).toUtf8().constData());
    return result;
}

// ---- chapter four ----

QList<QCOM_HolderCompareItem> dbExportWordForABReport::getFundHolderList(const QString &currentDate,
                                                                         const QString &compareDate,
                                                                         const QStringList &typeCodes,
                                                                         const ABHoldingChanges &changes,
                                                                         qint64 currentTotal, qint64 compareTotal)
{
    // Holders of the given types from the 200 largest of either date, with holding, ratio and
    // change. The limit is fixed here and does not follow the report's range.
    LOG_START("Param:%s,%s,%s,%d,%d,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              typeCodes.join(QLatin1Char(',')).toUtf8().constData(), int(changes.aFactors().size()),
              int(changes.bFactors().size()), num(currentTotal).toUtf8().constData(),
              num(compareTotal).toUtf8().constData());
    QVariantMap values{{":currentAnalyzeDate_P1", currentDate}, {":currentAnalyzeDate_P2", compareDate},
                       {":d3", currentDate}, {":d4", compareDate}, {":n1", 200}, {":n2", 200}};
    QStringList marks1, marks2;
    // The codes are bound and not written into the statement. The list is needed twice, so each
    // code gets two names: two codes make ":a0,:a1" for the current half and ":b0,:b1" for the
    // compare half.
    for (int i = 0; i < typeCodes.size(); ++i) {
        marks1 << QStringLiteral(":a%1").arg(i);
        marks2 << QStringLiteral(":b%1").arg(i);
        values.insert(marks1.last(), typeCodes.at(i));
        values.insert(marks2.last(), typeCodes.at(i));
    }
    QList<QCOM_HolderCompareItem> result;
    // Without type codes no holder can match, so the statement is not run.
    if (typeCodes.isEmpty()) {
        LOG_END("Return:%s", "0");
        return result;
    }
    const QString typeTest = QStringLiteral("EXISTS (SELECT 1 FROM holderTypeTable y WHERE y.certificateId = %1.certificateId "
                                            "AND y.accountName = %1.accountName AND y.holderTypeCode IN (%2))");
    // Current holders take their compare count from the whole register, even if they were outside
    // the top range then. The second half adds only holders that have left the current register
    // entirely; one that merely fell below the cut is not listed. Sorting by "P1 IS NULL" first
    // places those who left at the end.
    const auto rows = select(
        QStringLiteral("WITH c AS (%1), p AS (%2), ac AS (%3), ap AS (%4) "
                       "SELECT holderId, certificateId, accountName, P1, P2 FROM ("
                       " SELECT c.holderId, c.certificateId, c.accountName, c.totalCount AS P1, ap.totalCount AS P2 "
                       "   FROM c LEFT JOIN ap ON ap.holderId = c.holderId WHERE %5 "
                       " UNION ALL "
                       " SELECT p.holderId, p.certificateId, p.accountName, NULL, p.totalCount FROM p "
                       "   LEFT JOIN ac ON ac.holderId = p.holderId WHERE ac.holderId IS NULL AND %6) "
                       "ORDER BY P1 IS NULL, P1 DESC, P2 DESC, holderId")
            .arg(top(":currentAnalyzeDate_P1", ":n1"), top(":currentAnalyzeDate_P2", ":n2"), allOf(":d3"), allOf(":d4"),
                 typeTest.arg(QStringLiteral("c"), marks1.join(QLatin1Char(','))),
                 typeTest.arg(QStringLiteral("p"), marks2.join(QLatin1Char(',')))),
        values);
    for (const QVariantList &row : rows) {
        QCOM_HolderCompareItem item;
        item.holderId = text(row.value(0));
        item.certificateId = text(row.value(1));
        item.accountName = text(row.value(2));
        const QString now = text(row.value(3));
        const QString before = text(row.value(4));
        // An empty text means that the holder was absent on that date and is shown as 0 with a
        // ratio of "0.0000". The ranks of the item are left unset, since the statement does not
        // read them.
        item.P1_totalCount = now.isEmpty() ? QStringLiteral("0") : now;
        item.P1_totalRatio = now.isEmpty() ? QStringLiteral("0.0000") : pct(parseDecimalText(now), double(currentTotal));
        item.P2_totalCount = before.isEmpty() ? QStringLiteral("0") : before;
        item.P2_totalRatio = before.isEmpty() ? QStringLiteral("0.0000")
                                              : pct(parseDecimalText(before), double(compareTotal));
        // The adjusted change over both registers, which after a share event can differ from the
        // two counts shown in the same row.
        item.difference = num(changes.change({item.holderId}));
        result << item;
    }
    LOG_END("Return:%s", num(result.size()).toUtf8().constData());
    return result;
}
