/*
 * Reads the holdings of one register date of the current stock as key figures, statistics and a
 * holder list, and stores followed holders and the working selection. The helpers in the unnamed
 * namespace build pieces of SQL and put the matching values into the caller's QVariantMap, so text
 * and map must go to dbsql::exec together. Filters and cuts arrive as text, decoded by
 * splitQuotedList and limitOf; summaryUsable decides whether sums may come from
 * holdingSummaryTable instead of the single holdings. Record lists are created with new for the
 * caller, and one whose statement fails comes back empty.
 */
#include "dbnewholderinfo.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbholdingsummary.h"
#include "DBSrc/dbtransaction.h"
#include "DBSrc/groupholdingsql.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

// The quotes belong to the token: splitQuotedList compares it with the whole trimmed text before
// stripping anything. A bare 00 would therefore be taken as a type code to filter by.
const QString kNoTypeFilter = QStringLiteral("'00'");
const QString kNoRegionFilter = QStringLiteral("'全部'");
const QString kNoRatio = QStringLiteral("--");

// Read anew at each call, so a statement follows the stock chosen at that moment. Without a
// configuration an empty code is bound.
QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

// Goes through the text of the value, so figures stored as text and as numbers take the same path;
// 5.1 becomes "5.10".
QString twoDecimals(const QVariant &value)
{
    const double d = parseDecimalText(value.toString());
    return QString::number(d, 'f', 2);
}

// ":name0,:name1,..." for the values, bound into values.
QString inList(const QString &name, const QStringList &list, QVariantMap &values)
{
    // For name "type" and the values 01 and 02 the result is ":type0,:type1", with 01 and 02 under
    // those keys. Two lists in one statement need different names, or the second would overwrite
    // the values of the first; here they are "type" and "region".
    QStringList marks;
    for (int i = 0; i < list.size(); ++i) {
        const QString mark = QStringLiteral(":%1%2").arg(name).arg(i);
        marks << mark;
        values.insert(mark, list.at(i));
    }
    return marks.join(QLatin1Char(','));
}

// " AND t.holderTypeCode IN (...)" for chosen type codes, bound into values; empty for all types.
QString holderTypeCondition(const QStringList &typeList, QVariantMap &values)
{
    // The text starts with " AND" and uses the alias t, so it fits only behind an existing
    // condition on holderTypeTable t. An empty list leaves the condition out altogether, since an
    // IN without values would match nothing.
    return typeList.isEmpty()
        ? QString()
        : QStringLiteral(" AND t.holderTypeCode IN (%1)").arg(inList(QStringLiteral("type"), typeList, values));
}

// The holdings of a date that the statistics consider, as a FROM source aliased h: by size, cut
// to the first limit. Without a limit the table itself is the source, so that the statement
// aggregates straight from the date's index instead of first copying and sorting the date.
QString consideredHoldings(const QString &dateMark, qint64 limit, QVariantMap &values)
{
    // The bare table is not confined to a stock or date here; consideredCondition does that. Both
    // helpers must therefore get the same limit and the same mark.
    if (limit <= 0)
        return QStringLiteral("holdingDetailTable h");
    // Bound only on this path, because only the cut source contains the mark. The caller supplies
    // :stockCode and the date mark itself.
    values.insert(QStringLiteral(":showMaxRange"), limit);
    return QStringLiteral("(SELECT certificateId, accountName, holderId, totalCount, generalHoldingCount, "
                          "creditHoldingCount FROM holdingDetailTable "
                          "WHERE stockCode = :stockCode AND currentAnalyzeDate = %1 "
                          "ORDER BY totalCount DESC LIMIT :showMaxRange) h")
        .arg(dateMark);
}

// The condition that goes with consideredHoldings (the cut source is limited already).
QString consideredCondition(const QString &dateMark, qint64 limit)
{
    // With a cut, the inner SELECT has already applied stock and date, and its columns no longer
    // include them. The "1" is a condition that is always true and keeps the surrounding "WHERE
    // ... AND" valid.
    return limit <= 0 ? QStringLiteral("h.stockCode = :stockCode AND h.currentAnalyzeDate = %1").arg(dateMark)
                      : QStringLiteral("1");
}

// Sums of the considered holdings; a missing figure counts as 0.
const char *const kHoldingSums =
    "SUM(IFNULL(NULLIF(h.totalCount, ''), 0)) AS totalCount, "
    "SUM(IFNULL(NULLIF(h.generalHoldingCount, ''), 0)) AS generalHoldingCount, "
    "SUM(IFNULL(NULLIF(h.creditHoldingCount, ''), 0)) AS creditHoldingCount, COUNT(h.holderId) AS holderCount";

// The denominator of the statistics ratios: the stored total of the date, whatever cut or type
// filter applies to the rows. Under a cut the shares are thus still shares of the whole date. A
// missing row and a failed read both give 0.
double periodTotal(const QString &date)
{
    QSqlQuery query(g_workDb);
    const QVariantMap values{{":stockCode", currentStock()}, {":sCurDate", date}};
    if (dbsql::exec(query,
                    QStringLiteral("SELECT totalCount FROM holdingTotalInfoTable "
                                   "WHERE stockCode = :stockCode AND currentAnalyzeDate = :sCurDate"),
                    values)
        && query.next())
        return parseDecimalText(query.value(0).toString());
    return 0.0;
}

QString statisticsRatio(const QVariant &sum, double total)
{
    return ratioText(parseDecimalText(sum.toString()), total, kNoRatio);
}

// Statistics rows of a statement selecting name, total, ordinary, credit and holding count.
QList<QCOM_HolderStatisticsItem *> readStatistics(const QString &sql, const QVariantMap &values, double total)
{
    // The columns are read by position, so every statement passed in has to keep the order name,
    // total, ordinary, credit, count.
    QList<QCOM_HolderStatisticsItem *> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, values)) {
        while (dbsql::nextRow(query)) {
            auto *item = new QCOM_HolderStatisticsItem;
            item->name = query.value(0).toString();
            item->totalCount = storedFigureText(query.value(1));
            // Calculated from the raw sum in column 1, not from the text stored on the line
            // before.
            item->totalRatio = statisticsRatio(query.value(1), total);
            item->generalHoldingCount = storedFigureText(query.value(2));
            item->creditHoldingCount = storedFigureText(query.value(3));
            item->holderCount = storedFigureText(query.value(4));
            rows << item;
        }
    }
    return rows;
}

// Province-level regions and the sums per region of the considered holdings of the chosen types.
// A holding counts once however many of its holder types match. With fromSummary the sums come
// from the date's summed holdings (no cut), which hold the same sums per region and type set.
QString regionSums(const QString &dateMark, const QString &showMaxRange, const QString &typeCodes, QVariantMap &values,
                   bool fromSummary)
{
    // Both branches return only the WITH part, ending in a space and defining sums and regions;
    // the caller appends the SELECT that joins them. The caller also puts :stockCode and the date
    // mark into values.
    const QStringList typeList = dbNewHolderInfo::splitQuotedList(typeCodes, kNoTypeFilter);
    // showMaxRange is not looked at on this path, so the flag may be true only when there is no
    // cut. The callers get it from summaryUsable with the same range.
    if (fromSummary) {
        // The type condition is set directly behind the 2, so it has to bring its own leading
        // space or be empty. Both texts go in through one arg() call, which replaces %1 and %2 in
        // a single pass.
        return QStringLiteral(
                   "WITH sums AS (SELECT regionName, SUM(totalCount) AS totalCount, "
                   "  SUM(generalHoldingCount) AS generalHoldingCount, SUM(creditHoldingCount) AS creditHoldingCount, "
                   "  SUM(holderCount) AS holderCount FROM holdingSummaryTable "
                   "  WHERE stockCode = :stockCode AND currentAnalyzeDate = %1 AND summaryKind = 2%2 "
                   "  GROUP BY regionName), "
                   "regions AS (SELECT DISTINCT regionNameAlias AS name FROM regionTable "
                   "  WHERE SUBSTR(regionCode, 3, 4) = '0000') ")
            .arg(dateMark, dbHoldingSummary::typeSetCondition(typeList, values));
    }
    const QString typeCondition = holderTypeCondition(typeList, values);
    const qint64 limit = dbNewHolderInfo::limitOf(showMaxRange);
    // EXISTS rather than a join on the types keeps a holding single: 500 shares whose holder has
    // the chosen types 01 and 02 add 500 to the region, not 1000. The inner join drops holdings
    // without a holderInfoTable row. In regions, SUBSTR takes characters 3 to 6 of the code, so
    // 110000 qualifies and 110105 does not.
    return QStringLiteral(
               "WITH sums AS (SELECT i.regionName AS regionName, %1 "
               "  FROM %2 INNER JOIN holderInfoTable i ON i.holderId = h.holderId "
               "  WHERE %3 AND EXISTS (SELECT 1 FROM holderTypeTable t "
               "    WHERE t.certificateId = h.certificateId AND t.accountName = h.accountName%4) "
               "  GROUP BY i.regionName), "
               "regions AS (SELECT DISTINCT regionNameAlias AS name FROM regionTable "
               "  WHERE SUBSTR(regionCode, 3, 4) = '0000') ")
        .arg(QLatin1String(kHoldingSums), consideredHoldings(dateMark, limit, values),
             consideredCondition(dateMark, limit), typeCondition);
}


// The holdings of the holder list with their joins and conditions, from "FROM" on: the holdings
// of the date in rank order (cut to the first countLength before any condition), each with a
// holderInfoTable row (of the chosen regions) and at least one holder-type row (of the chosen
// types). Without a cut the date's rank index delivers the rows in order, so that a page of the
// list reads only the rows up to its end.
QString holderListFrom(const QString &date, const QString &holderTypes, const QString &countLength,
                       const QString &regions, QVariantMap &values)
{
    // Unlike regionSums, this helper binds stock and date itself, so its callers need not fill the
    // map beforehand.
    values.insert(QStringLiteral(":stockCode"), currentStock());
    values.insert(QStringLiteral(":currentAnalyzeDate"), date);
    const qint64 limit = dbNewHolderInfo::limitOf(countLength);
    QString source = QStringLiteral("holdingDetailTable h");
    QString condition = QStringLiteral("h.stockCode = :stockCode AND h.currentAnalyzeDate = :currentAnalyzeDate");
    // The cut comes before the joins and filters, so the result may be shorter than countLength:
    // 100 with a region filter gives the holders of that region among the first 100, not 100
    // holders of the region.
    if (limit > 0) {
        // rowid is passed out by name because the list sorts by h.rowid at the end. Any further
        // column of h that the outer statement reads has to be added here too, or the statement
        // fails as soon as a cut is set.
        source = QStringLiteral(
            "(SELECT rowid AS rowid, certificateId, accountName, executivesPositionName, totalCount, totalRatio, "
            "generalHoldingCount, creditHoldingCount, currentRank, holderId FROM holdingDetailTable "
            "WHERE stockCode = :stockCode AND currentAnalyzeDate = :currentAnalyzeDate "
            "ORDER BY currentRank ASC, rowid ASC LIMIT :countLength) h");
        condition = QStringLiteral("1");
        values.insert(QStringLiteral(":countLength"), limit);
    }
    const QStringList typeList = dbNewHolderInfo::splitQuotedList(holderTypes, kNoTypeFilter);
    const QStringList regionList = dbNewHolderInfo::splitQuotedList(regions, kNoRegionFilter);
    // The names are compared exactly with holderInfoTable.regionName. An empty list adds nothing,
    // so all regions pass.
    const QString regionCondition = regionList.isEmpty()
        ? QString()
        : QStringLiteral(" AND i.regionName IN (%1)").arg(inList(QStringLiteral("region"), regionList, values));
    // A holder with several matching types still gives one row, which is why COUNT(*) over this
    // text equals the number of list rows.
    return QStringLiteral("FROM %1 INNER JOIN holderInfoTable i ON i.holderId = h.holderId%2 "
                          "WHERE %3 AND EXISTS (SELECT 1 FROM holderTypeTable t "
                          "WHERE t.certificateId = h.certificateId AND t.accountName = h.accountName%4)")
        .arg(source, regionCondition, condition, holderTypeCondition(typeList, values));
}

// The holder list statement in rank order. Per holding: the (matching) type codes and names in
// stored order, joined by "," and separated by a unit separator; the names of its groups of
// every user, each group once, by group id; its label names in stored order.
QString holderListSql(const QString &date, const QString &holderTypes, const QString &countLength,
                      const QString &regions, QVariantMap &values)
{
    const QString from = holderListFrom(date, holderTypes, countLength, regions, values);
    // The types are needed again for the type column. holderTypeCondition builds the same marks
    // with the same values as in holderListFrom, so both places in the statement share one set of
    // binds.
    const QStringList typeList = dbNewHolderInfo::splitQuotedList(holderTypes, kNoTypeFilter);
    // The filter also narrows what is shown: a holder with types 01 and 02, listed for 02, shows
    // only 02. In SQLite, CROSS JOIN fixes the join order, so the group and label lookups start
    // from the holder's own detail rows. The sort by rank and then rowid gives equal ranks a fixed
    // order, which paging depends on.
    return QStringLiteral(
               "SELECT h.certificateId, h.accountName, "
               "(SELECT IFNULL(GROUP_CONCAT(c), '') || char(31) || IFNULL(GROUP_CONCAT(n), '') FROM "
               "  (SELECT t.holderTypeCode AS c, t.holderTypeName AS n FROM holderTypeTable t "
               "   WHERE t.certificateId = h.certificateId AND t.accountName = h.accountName%1 ORDER BY t.rowid)), "
               "h.executivesPositionName, h.totalCount, h.totalRatio, h.generalHoldingCount, h.creditHoldingCount, "
               "h.currentRank, h.holderId, i.regionName, "
               "(SELECT GROUP_CONCAT(name) FROM (SELECT DISTINCT gm.groupId, gm.userId, gm.groupName AS name "
               "  FROM holderGroupDetailTable d CROSS JOIN holderGroupMst gm ON gm.groupId = d.groupId "
               "  AND gm.userId = d.userId WHERE d.holderId = h.holderId AND gm.stockCode = :stockCode "
               "  ORDER BY gm.groupId, gm.userId)), "
               "(SELECT GROUP_CONCAT(lm.labelName) FROM holderLabelDetailTable l CROSS JOIN holderLabelMT lm "
               "  ON lm.labelCode = l.labelCode WHERE l.stockCode = :stockCode AND l.holderId = h.holderId) "
               "%2 ORDER BY h.currentRank ASC, h.rowid ASC")
        .arg(holderTypeCondition(typeList, values), from);
}

QList<QCOM_HolderListItem *> readHolderList(const QString &sql, const QVariantMap &values)
{
    // Columns 0 to 12 are read by position and must stay in step with the SELECT list of
    // holderListSql.
    QList<QCOM_HolderListItem *> rows;
    QSqlQuery query(g_workDb);
    // Has to be set before the statement runs. The rows are read once from front to back, so Qt
    // need not cache them.
    query.setForwardOnly(true);
    if (!dbsql::exec(query, sql, values))
        return rows;
    const QString none = QStringLiteral("--");
    const QString zero = QStringLiteral("0");
    while (dbsql::nextRow(query)) {
        auto *item = new QCOM_HolderListItem;
        // Not read from the database; every record starts with "0".
        item->flag = zero;
        item->certificateId = query.value(0).toString();
        item->accountName = query.value(1).toString();
        const QString types = query.value(2).toString();
        // For codes "01,02" and names "A,B" the column reads "01,02", the unit separator, "A,B".
        // The separator is at index 5, so the codes are the first 5 characters and the names start
        // at 6.
        const int separator = types.indexOf(QChar(31));
        // qMax matters when no separator is found: left(-1) would return the whole text, whereas
        // left(0) gives an empty code.
        item->holderTypeCode = types.left(qMax(0, separator));
        item->holderTypeName = separator < 0 ? QString() : types.mid(separator + 1);
        item->executivesPositionName = query.value(3).toString();
        item->totalCount = storedFigureText(query.value(4));
        item->totalRatio = twoDecimals(query.value(5));
        const QString general = storedFigureText(query.value(6));
        const QString credit = storedFigureText(query.value(7));
        // A missing ordinary or credit figure is shown as "0"; the total above is passed on as
        // read.
        item->generalHoldingCount = general.isEmpty() ? zero : general;
        item->creditHoldingCount = credit.isEmpty() ? zero : credit;
        bool ok = false;
        const int rank = storedFigureText(query.value(8)).toInt(&ok, 10);
        // A rank that is missing or no whole number becomes 0, which lies outside the ranks
        // counted from 1.
        item->rank = ok ? rank : 0;
        item->holderId = storedFigureText(query.value(9));
        item->regionName = query.value(10).toString();
        const QString groups = query.value(11).toString();
        item->groupName = groups.isEmpty() ? none : groups;
        const QString labels = query.value(12).toString();
        // Puts each name in brackets: "A,B" becomes "[A],[B]". replace() changes the string it
        // works on, hence the copy of the const labels.
        item->allLabelName = labels.isEmpty()
            ? none
            : QLatin1Char('[') + QString(labels).replace(QLatin1Char(','), QStringLiteral("],[")) + QLatin1Char(']');
        rows << item;
    }
    return rows;
}

} // namespace

// An empty result means no filter, for blank text as well as for the token.
QStringList dbNewHolderInfo::splitQuotedList(const QString &text, const QString &noFilterToken)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == noFilterToken)
        return QStringList();
    QString inner = t;
    // Strips only the outermost quotes: '01','02' turns into 01','02 and is then split into 01 and
    // 02. The size test keeps a single quote character from counting as both the opening and the
    // closing one. The separator must match exactly, so with a blank after the comma the text
    // stays one value.
    if (inner.size() >= 2 && inner.startsWith(QLatin1Char('\'')) && inner.endsWith(QLatin1Char('\'')))
        inner = inner.mid(1, inner.size() - 2);
    // Values are separated by ',' between closing and opening quotes; a quote inside a value
    // stays part of it.
    return inner.split(QStringLiteral("','"));
}

// 0 stands for "no cut". Numbers below 1 are brought to 0 as well, so the helpers need only one
// comparison.
qint64 dbNewHolderInfo::limitOf(const QString &text)
{
    const qint64 n = parseIntegerText(text.trimmed());
    return n > 0 ? n : 0;
}

// The summary holds sums over all holdings of a date and cannot answer for the largest n, hence
// the limit test. The order of the tests means ready() is asked only when the answer depends on
// it.
bool dbNewHolderInfo::summaryUsable(const QString &date, qint64 limit) const
{
    return m_readsSummary && limit <= 0 && dbHoldingSummary::ready(g_workDb, currentStock(), date);
}

QStringList dbNewHolderInfo::getDateList()
{
    LOG_START("%s", "");
    // The dates come from the holdings themselves, whereas getMinDate reads holdingTotalInfoTable;
    // a date present in just one of the two tables appears in only one of the answers.
    const QStringList dates =
        dbsql::textColumn(g_workDb,
                          dbsql::datesNewestFirstCte(QStringLiteral("holdingDetailTable"))
                              + QStringLiteral("SELECT d FROM dates WHERE d IS NOT NULL ORDER BY d DESC"),
                          {{":stockCode", currentStock()}});
    LOG_END("Return:%d", int(dates.size()));
    return dates;
}

QString dbNewHolderInfo::getMinDate()
{
    LOG_START("%s", "");
    QString date;
    QSqlQuery query(g_workDb);
    // MIN over no rows still returns one row, holding NULL, so a stock without registers gives an
    // empty text through the normal path.
    if (dbsql::exec(query,
                    QStringLiteral("SELECT MIN(currentAnalyzeDate) FROM holdingTotalInfoTable WHERE stockCode = :stockCode"),
                    {{":stockCode", currentStock()}})
        && query.next())
        date = query.value(0).toString();
    LOG_END("Return:%s", date.toUtf8().constData());
    return date;
}

// A failed read also answers false, so false does not prove that the date has no holdings.
bool dbNewHolderInfo::checkDataByDate(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QSqlQuery query(g_workDb);
    const bool found = dbsql::exec(query,
                                   QStringLiteral("SELECT COUNT(certificateId) FROM holdingDetailTable "
                                                  "WHERE stockCode = :stockCode AND currentAnalyzeDate = :date"),
                                   {{":stockCode", currentStock()}, {":date", date}})
        && query.next() && query.value(0).toLongLong() > 0;
    LOG_END("Return:%d", found ? 1 : 0);
    return found;
}

QString dbNewHolderInfo::compareFileTypeOfDate(const QString &date, bool *ok)
{
    // The file type is read from the date's register files (the credit ones and those without a
    // type left out; of several, the first one stored) and counts only when the date has holdings.
    // The A/B variant depends on whether the date has at least 70 holders: each holding row is
    // counted once, however many register files the date has, and only up to 70.
    if (ok)
        *ok = false;
    QSqlQuery query(g_workDb);
    // One statement returns three values: the type, whether the date has holdings, and the holder
    // count. The inner LIMIT 70 ends the count as soon as the threshold is reached, so the third
    // value is never above 70.
    if (!dbsql::exec(query,
                     QStringLiteral("SELECT (SELECT a.fileType FROM analyzeFileTable a "
                                    "  WHERE a.stockCode = :stockCode AND a.currentAnalyzeDate = :date "
                                    "  AND a.fileType NOT IN ('t5', 'NA') ORDER BY a.rowid ASC LIMIT 1), "
                                    "EXISTS (SELECT 1 FROM holdingDetailTable "
                                    "  WHERE stockCode = :stockCode AND currentAnalyzeDate = :date), "
                                    "(SELECT COUNT(*) FROM (SELECT 1 FROM holdingDetailTable "
                                    "  WHERE stockCode = :stockCode AND currentAnalyzeDate = :date "
                                    "  AND holderId IS NOT NULL LIMIT 70))"),
                     {{":stockCode", currentStock()}, {":date", date}})
        || !query.next())
        return QString();
    if (ok)
        *ok = true;
    // The read worked but there is no type to report: the text is empty while *ok stays true. A
    // caller that passes ok can thus tell this from a failed read.
    if (query.value(0).isNull() || query.value(1).toInt() == 0)
        return QString();
    const QString fileType = query.value(0).toString();
    // Decides only the two combined types: with 70 holders "CA/CB" becomes CA, with 69 it becomes
    // CB. Any other type is returned as stored.
    const bool many = query.value(2).toLongLong() >= 70;
    if (fileType == QLatin1String("CA/CB"))
        return many ? QStringLiteral("CA") : QStringLiteral("CB");
    if (fileType == QLatin1String("GA/GB"))
        return many ? QStringLiteral("GA") : QStringLiteral("GB");
    return fileType;
}

bool dbNewHolderInfo::comparableFileTypes(const QString &a, const QString &b)
{
    // Each pair is listed in both directions, so the order of the arguments does not matter. The
    // relation does not carry over: HB goes with CA and with t3, but CA and t3 do not go together.
    // CB matches only itself.
    static const QList<QPair<QString, QString>> pairs = {{"HB", "CA"}, {"CA", "HB"}, {"HB", "t3"}, {"t3", "HB"}};
    return a == b || pairs.contains(qMakePair(a, b));
}

bool dbNewHolderInfo::checkCompareFilesType(const QString &curDate, const QString &befDate)
{
    LOG_START("Param:%s,%s", curDate.toUtf8().constData(), befDate.toUtf8().constData());
    bool curOk = false, befOk = false;
    // Each date is reduced to its own variant before the comparison, so two "CA/CB" dates with 80
    // and 50 holders become CA and CB and are not comparable.
    const QString cur = compareFileTypeOfDate(curDate, &curOk);
    const QString bef = compareFileTypeOfDate(befDate, &befOk);
    // A date whose type could not be read is never taken as comparable.
    const bool result = curOk && befOk && comparableFileTypes(cur, bef);
    LOG_END("Return:%d", result ? 1 : 0);
    return result;
}

QStringList dbNewHolderInfo::getHolderCountAndRatioByDate(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QStringList figures;
    QSqlQuery query(g_workDb);
    // The one-row source "one" with a LEFT JOIN guarantees a result row even when the date has no
    // totals row; the sum over the first 100 ranks is then still delivered. That sum has its own
    // subquery because it is built from the holdings, not from the stored totals.
    if (dbsql::exec(query,
                    QStringLiteral(
                        "SELECT t.creditHoldingCount, t.creditHoldingRatio, t.controllingHolderHoldingCount, "
                        "t.controllingHolderHoldingRatio, t.totalCount, t.totalAccountCount, "
                        "(SELECT IFNULL(SUM(IFNULL(NULLIF(totalCount, ''), 0)), 0) FROM (SELECT totalCount "
                        "  FROM holdingDetailTable WHERE stockCode = :stockCode AND currentAnalyzeDate = :date "
                        "  ORDER BY currentRank ASC LIMIT 100)) "
                        "FROM (SELECT 1) one LEFT JOIN holdingTotalInfoTable t "
                        "ON t.stockCode = :stockCode AND t.currentAnalyzeDate = :date"),
                    {{":stockCode", currentStock()}, {":date", date}})
        && query.next()) {
        const QString top100 = storedFigureText(query.value(6));
        // The list order differs from the SELECT: credit count and ratio, first-100 sum and ratio,
        // controlling holder count and ratio, total, accounts. Column 6 therefore moves to third
        // place, and the fourth entry is calculated here from columns 6 and 4.
        figures << storedFigureText(query.value(0)) << twoDecimals(query.value(1)) << top100
                << ratioText(parseDecimalText(top100), parseDecimalText(query.value(4).toString()), kNoRatio)
                << storedFigureText(query.value(2)) << twoDecimals(query.value(3)) << storedFigureText(query.value(4))
                << storedFigureText(query.value(5));
    } else {
        // Eight empty texts take the place of the figures, so indexes 0 to 7 exist after a failed
        // read too.
        for (int i = 0; i < 8; ++i)
            figures << QString();
    }
    LOG_END("Return:%s", figures.join(QLatin1Char(',')).toUtf8().constData());
    return figures;
}

QPair<qint64, qint64> dbNewHolderInfo::getHolderCountByDate(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QPair<qint64, qint64> pair(0, 0);
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT totalCount, controllingHolderHoldingCount FROM holdingTotalInfoTable "
                                   "WHERE stockCode = :stockCode AND currentAnalyzeDate = :date"),
                    {{":stockCode", currentStock()}, {":date", date}})
        && query.next()) {
        // Figures may be stored as text with decimals. llround takes the nearest whole number,
        // halves away from zero, where a plain cast would cut off: 999.6 becomes 1000, not 999.
        pair.first = qint64(std::llround(parseDecimalText(query.value(0).toString())));
        pair.second = qint64(std::llround(parseDecimalText(query.value(1).toString())));
    }
    LOG_END("Return:%lld,%lld", pair.first, pair.second);
    return pair;
}

// COUNT without GROUP BY always returns one row, so a date without holdings or without a totals
// row gives a count of 0 in a list of two entries. The list is empty only when the read fails.
QStringList dbNewHolderInfo::getHolderCountAndTotalCount(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QStringList result;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT COUNT(h.certificateId), t.totalCount FROM holdingDetailTable h "
                                   "INNER JOIN holdingTotalInfoTable t ON t.currentAnalyzeDate = h.currentAnalyzeDate "
                                   "AND t.stockCode = h.stockCode "
                                   "WHERE h.stockCode = :stockCode AND h.currentAnalyzeDate = :date"),
                    {{":stockCode", currentStock()}, {":date", date}})
        && query.next())
        result << storedFigureText(query.value(0)) << storedFigureText(query.value(1));
    LOG_END("Return:%s", result.join(QLatin1Char(',')).toUtf8().constData());
    return result;
}

QList<QPair<QString, QString>> dbNewHolderInfo::getHolderTypeList()
{
    LOG_START("%s", "");
    QList<QPair<QString, QString>> types;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT typeCode, typeName FROM holderTypeMst ORDER BY typeCode ASC"))) {
        while (dbsql::nextRow(query))
            types << qMakePair(query.value(0).toString(), query.value(1).toString());
    }
    LOG_END("Return:%d", int(types.size()));
    return types;
}

QList<QCOM_HolderStatisticsItem *> dbNewHolderInfo::getHolderTypeClassStatisticsList(const QString &date,
                                                                                      const QString &showMaxRange)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), showMaxRange.toUtf8().constData());
    // Read before the sums, because every row's ratio is measured against this one total.
    const double total = periodTotal(date);
    QVariantMap values{{":stockCode", currentStock()}, {":currentAnalyzeDate", date}};
    const qint64 limit = limitOf(showMaxRange);
    const QString dateMark = QStringLiteral(":currentAnalyzeDate");
    // Both forms deliver the same five column names, so the outer statement need not know which
    // one it got. Summed from the holdings, a holder with two types counts under each: 500 shares
    // with types 01 and 02 add 500 to both rows, so the rows can add up to more than the date's
    // total.
    const QString sums = summaryUsable(date, limit)
        ? QStringLiteral("SELECT holderTypeCode AS code, totalCount, generalHoldingCount, creditHoldingCount, holderCount "
                         "FROM holdingSummaryTable WHERE stockCode = :stockCode AND currentAnalyzeDate = %1 "
                         "AND summaryKind = 1")
              .arg(dateMark)
        : QStringLiteral("SELECT t.holderTypeCode AS code, %1 "
                         "  FROM %2 INNER JOIN holderTypeTable t "
                         "  ON t.certificateId = h.certificateId AND t.accountName = h.accountName "
                         "  WHERE %3 GROUP BY t.holderTypeCode")
              .arg(QLatin1String(kHoldingSums), consideredHoldings(dateMark, limit, values),
                   consideredCondition(dateMark, limit));
    // Starting from holderTypeMst with a LEFT JOIN keeps types without holdings in the list, with
    // zeros. Equal totals are ordered by type code, so the order does not change between calls.
    const QString sql = QStringLiteral(
                            "WITH sums AS (%1) "
                            "SELECT m.typeName, IFNULL(s.totalCount, 0) AS total, IFNULL(s.generalHoldingCount, 0), "
                            "IFNULL(s.creditHoldingCount, 0), IFNULL(s.holderCount, 0) "
                            "FROM holderTypeMst m LEFT JOIN sums s ON s.code = m.typeCode "
                            "ORDER BY total DESC, m.typeCode ASC")
                            .arg(sums);
    const QList<QCOM_HolderStatisticsItem *> rows = readStatistics(sql, values, total);
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QList<QCOM_HolderStatisticsItem *> dbNewHolderInfo::getHolderRegionStatisticsList(const QString &date,
                                                                                   const QString &showMaxRange,
                                                                                   const QString &typeCodes)
{
    LOG_START("Param:%s,%s,%s", date.toUtf8().constData(), showMaxRange.toUtf8().constData(),
              typeCodes.toUtf8().constData());
    const double total = periodTotal(date);
    QVariantMap values{{":stockCode", currentStock()}, {":currentAnalyzeDate", date}};
    // The range goes into regionSums as text and into summaryUsable as a number; both must come
    // from the same showMaxRange, or the summary would be used despite a cut. Regions come from
    // the regions list, so a holder region that is not in it gives no row.
    const QString sql = regionSums(QStringLiteral(":currentAnalyzeDate"), showMaxRange, typeCodes, values,
                                   summaryUsable(date, limitOf(showMaxRange)))
        + QStringLiteral("SELECT r.name, IFNULL(s.totalCount, 0) AS total, IFNULL(s.generalHoldingCount, 0), "
                         "IFNULL(s.creditHoldingCount, 0), IFNULL(s.holderCount, 0) "
                         "FROM regions r LEFT JOIN sums s ON s.regionName = r.name ORDER BY total DESC, r.name ASC");
    const QList<QCOM_HolderStatisticsItem *> rows = readStatistics(sql, values, total);
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QList<QCOM_HolderStatisticsItem *> dbNewHolderInfo::getHolderRegionCountList(const QString &date,
                                                                              const QString &showMaxRange,
                                                                              const QString &typeCodes)
{
    LOG_START("Param:%s,%s,%s", date.toUtf8().constData(), showMaxRange.toUtf8().constData(),
              typeCodes.toUtf8().constData());
    QVariantMap values{{":stockCode", currentStock()}, {":analyzeDate", date}};
    // The date mark has another name here than in the statistics, which is why regionSums takes it
    // as a parameter; it must match the key in values. The region named in the WHERE is left out
    // of this list, though it stays in getHolderRegionStatisticsList.
    const QString sql = regionSums(QStringLiteral(":analyzeDate"), showMaxRange, typeCodes, values,
                                   summaryUsable(date, limitOf(showMaxRange)))
        + QStringLiteral("SELECT r.name, IFNULL(s.holderCount, 0) AS n FROM regions r "
                         "LEFT JOIN sums s ON s.regionName = r.name WHERE r.name <> '其它' "
                         "ORDER BY n DESC, r.name ASC");
    QList<QCOM_HolderStatisticsItem *> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, values)) {
        while (dbsql::nextRow(query)) {
            // Only name and holderCount are filled in; the caller must not expect share figures or
            // a ratio in these records.
            auto *item = new QCOM_HolderStatisticsItem;
            item->name = query.value(0).toString();
            item->holderCount = storedFigureText(query.value(1));
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// The member count is taken from gm and the sums from mh, both defined by memberHoldingCtes. LEFT
// JOINs keep a group without members or holdings in the list with zeros. The totals row is joined
// with INNER JOIN, so a date without one gives no groups at all.
QList<QCOM_GroupInfoItem *> dbNewHolderInfo::getGroupInfoList(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    // Members and holdings by the rules every group reader shares (groupholdingsql.h).
    const QString sql = groupsql::memberHoldingCtes(groupsql::GroupScope::StockGroups, groupsql::DateScope::OneDate)
        + QStringLiteral(
            ", counted AS (SELECT groupId, COUNT(*) AS n FROM gm GROUP BY groupId), "
            "valued AS (SELECT groupId, SUM(tc) AS totalCount, SUM(gc) AS generalHoldingCount, SUM(cc) AS creditHoldingCount "
            "  FROM mh GROUP BY groupId) "
            "SELECT g.groupId, g.groupName, g.deleteFlg, IFNULL(n.n, 0), IFNULL(v.totalCount, 0), "
            "IFNULL(v.generalHoldingCount, 0), IFNULL(v.creditHoldingCount, 0), IFNULL(t.totalCount, 0) "
            "FROM holderGroupMst g "
            "INNER JOIN holdingTotalInfoTable t ON t.stockCode = g.stockCode AND t.currentAnalyzeDate = :date "
            "LEFT JOIN counted n ON n.groupId = g.groupId "
            "LEFT JOIN valued v ON v.groupId = g.groupId "
            "WHERE g.stockCode = :stockCode GROUP BY g.groupId ORDER BY g.groupId");
    QList<QCOM_GroupInfoItem *> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, {{":stockCode", currentStock()}, {":date", date}})) {
        while (dbsql::nextRow(query)) {
            auto *item = new QCOM_GroupInfoItem;
            item->groupId = query.value(0).toString();
            item->groupName = query.value(1).toString();
            item->deleteFlg = query.value(2).toString();
            item->holderCount = storedFigureText(query.value(3));
            item->totalCount = storedFigureText(query.value(4));
            item->generalHoldingCount = storedFigureText(query.value(5));
            item->creditHoldingCount = storedFigureText(query.value(6));
            const QString periodTotalText = storedFigureText(query.value(7));
            // A zero on either side is answered with "0.00" directly, without asking ratioText.
            // Unlike the type and region statistics, which show "--", the fallback here is a
            // number as well.
            item->totalRatio = (item->totalCount == QLatin1String("0") || periodTotalText == QLatin1String("0"))
                ? QStringLiteral("0.00")
                : ratioText(item->totalCount, periodTotalText, QStringLiteral("0.00"));
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QList<QCOM_HolderListItem *> dbNewHolderInfo::getHolderListByDate(const QString &date, const QString &holderTypes,
                                                                  const QString &countLength, const QString &regions)
{
    LOG_START("Param:%s,%s,%s,%s", date.toUtf8().constData(), holderTypes.toUtf8().constData(),
              countLength.toUtf8().constData(), regions.toUtf8().constData());
    QVariantMap values;
    // The call fills values, including stock and date, so it has to come before the map is used.
    const QString sql = holderListSql(date, holderTypes, countLength, regions, values);
    const QList<QCOM_HolderListItem *> rows = readHolderList(sql, values);
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// One page of the list that getHolderListByDate returns whole. countLength cuts the holdings
// before the filters, whereas the page is taken from the filtered result: offset 100 with pageSize
// 50 gives its rows 101 to 150.
QList<QCOM_HolderListItem *> dbNewHolderInfo::getHolderListPageByDate(const QString &date, const QString &holderTypes,
                                                                      const QString &countLength, const QString &regions,
                                                                      int offset, int pageSize)
{
    LOG_START("Param:%s,%s,%s,%s,%d,%d", date.toUtf8().constData(), holderTypes.toUtf8().constData(),
              countLength.toUtf8().constData(), regions.toUtf8().constData(), offset, pageSize);
    QList<QCOM_HolderListItem *> rows;
    // Without this test a negative page size would mean "no limit" to SQLite and read the entire
    // list.
    if (pageSize > 0) {
        // A negative offset starts at the first row.
        QVariantMap values{{":pageSize", pageSize}, {":pageOffset", qMax(0, offset)}};
        const QString sql = holderListSql(date, holderTypes, countLength, regions, values)
            + QStringLiteral(" LIMIT :pageSize OFFSET :pageOffset");
        rows = readHolderList(sql, values);
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// Must agree with the list for the same arguments, since it tells how many rows there are to page
// through. Both paths therefore apply the same region and type filters. A failed read gives 0.
int dbNewHolderInfo::getHolderListCountByDate(const QString &date, const QString &holderTypes,
                                              const QString &countLength, const QString &regions)
{
    LOG_START("Param:%s,%s,%s,%s", date.toUtf8().constData(), holderTypes.toUtf8().constData(),
              countLength.toUtf8().constData(), regions.toUtf8().constData());
    QVariantMap values;
    QString sql;
    if (summaryUsable(date, limitOf(countLength))) {
        // The holdings with a holderInfoTable row (of the chosen regions) and a type row (of the
        // chosen types) are the region rows of the summary.
        values.insert(QStringLiteral(":stockCode"), currentStock());
        values.insert(QStringLiteral(":currentAnalyzeDate"), date);
        const QStringList regionList = splitQuotedList(regions, kNoRegionFilter);
        // holderCount is summed over the matching region rows; IFNULL turns the NULL of a SUM over
        // no rows into 0.
        sql = QStringLiteral("SELECT IFNULL(SUM(holderCount), 0) FROM holdingSummaryTable "
                             "WHERE stockCode = :stockCode AND currentAnalyzeDate = :currentAnalyzeDate "
                             "AND summaryKind = 2%1%2")
                  .arg(dbHoldingSummary::typeSetCondition(splitQuotedList(holderTypes, kNoTypeFilter), values),
                       regionList.isEmpty() ? QString()
                                            : QStringLiteral(" AND regionName IN (%1)")
                                                  .arg(inList(QStringLiteral("region"), regionList, values)));
    } else {
        // Reuses the FROM part of the list, so a change to its joins or filters reaches the count
        // as well.
        sql = QStringLiteral("SELECT COUNT(*) ") + holderListFrom(date, holderTypes, countLength, regions, values);
    }
    int count = 0;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, values) && query.next())
        count = query.value(0).toInt();
    LOG_END("Return:%d", count);
    return count;
}

// Returns 1 when every statement ran and 0 otherwise, but 0 does not mean that nothing was stored:
// if one of five inserts fails, the other four are still committed. failureKind then gives the
// first cause.
int dbNewHolderInfo::saveFocusHolders(const QList<QCOM_HolderListItem *> &holders, const QString &userId)
{
    LOG_START("Param:%d,%s", int(holders.size()), userId.toUtf8().constData());
    // Following is per holder: a failed insert skips that holder and the rest are still followed.
    DbTransaction transaction(g_workDb);
    bool allRan = transaction.isActive();
    m_failureKind = allRan ? dbfailure::Kind::None : transaction.failure();
    // The cause of the first statement that failed, read right after it.
    const auto failed = [this] {
        // Only the first cause is kept; later failures must not replace it. It has to be read at
        // once, before the next holder's statement runs on the same connection.
        if (m_failureKind == dbfailure::Kind::None)
            m_failureKind = dbfailure::lastFailureOf(g_workDb);
        return false;
    };
    const QString stock = currentStock();
    for (const QCOM_HolderListItem *holder : holders) {
        // Null entries are skipped without counting as a failure. Once the transaction is no
        // longer active the remaining holders are passed over, so nothing is written outside it.
        if (!holder || !transaction.isActive())
            continue;
        QSqlQuery count(g_workDb);
        if (!dbsql::exec(count,
                         QStringLiteral("SELECT COUNT(*) FROM focusHolderTable WHERE holderId = :holderId "
                                        "AND userId = :userId AND stockCode = :stockCode"),
                         {{":holderId", holder->holderId}, {":userId", userId}, {":stockCode", stock}})
            || !count.next()) {
            allRan = failed();
            continue;
        }
        // Already followed, which counts as success. A holder listed twice is caught here as well,
        // because the second check sees the row inserted for the first.
        if (count.value(0).toLongLong() >= 1)
            continue;
        QSqlQuery insert(g_workDb);
        if (!dbsql::exec(insert,
                         QStringLiteral("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, "
                                        "focusDateTime, holderId) VALUES (:certificateId, :accountName, :userId, "
                                        ":stockCode, :focusDateTime, :holderId)"),
                         {{":certificateId", holder->certificateId},
                          {":accountName", holder->accountName},
                          {":userId", userId},
                          {":stockCode", stock},
                          {":focusDateTime", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz")},
                          {":holderId", holder->holderId}}))
            allRan = failed();
    }
    // Commits even when allRan is false, as that is what keeps the holders that worked.
    if (transaction.isActive() && !transaction.commit()) {
        if (m_failureKind == dbfailure::Kind::None)
            m_failureKind = dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
        allRan = false;
    }
    // Makes sure that a result of 0 never comes with the kind None.
    if (!allRan && m_failureKind == dbfailure::Kind::None)
        m_failureKind = dbfailure::Kind::Other;
    LOG_END("Return:%d", allRan ? 1 : 0);
    return allRan ? 1 : 0;
}

bool dbNewHolderInfo::saveWkSelected(const QList<QCOM_HolderListItem *> &holders)
{
    LOG_START("Param:%d", int(holders.size()));
    // One unit of work: the group dialogs read exactly this selection or the previous one.
    DbTransaction transaction(g_workDb);
    // The table has no stock or user column in use here, so the delete clears the entire previous
    // selection. It must run before the inserts and under the same commit.
    bool ok = transaction.isActive() && dbsql::exec(g_workDb, QStringLiteral("DELETE FROM wkSelectedHolderDetailTable"));
    // ok is part of the loop condition, so the first failed insert ends the loop and the commit
    // below is skipped. This is stricter than saveFocusHolders, which carries on. An empty list
    // commits an empty selection.
    for (int i = 0; ok && i < holders.size(); ++i) {
        const QCOM_HolderListItem *holder = holders.at(i);
        if (!holder)
            continue;
        ok = dbsql::exec(g_workDb,
                         QStringLiteral("INSERT INTO wkSelectedHolderDetailTable (certificateId, accountName, holderId) "
                                        "VALUES (:certificateId, :accountName, :holderId)"),
                         {{":certificateId", holder->certificateId},
                          {":accountName", holder->accountName},
                          {":holderId", holder->holderId}});
    }
    ok = ok && transaction.commit();
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}

bool dbNewHolderInfo::deleteWkSelected()
{
    // A single statement needs no DbTransaction around it. Clearing an empty table also returns
    // true.
    LOG_START("%s", "");
    const bool ok = dbsql::exec(g_workDb, QStringLiteral("DELETE FROM wkSelectedHolderDetailTable"));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}

QString dbNewHolderInfo::getFileUrl(const QString &kind)
{
    return dbFileUrlTable::getFileUrl(kind);
}

// The folder comes first and the kind second. Both are QString, so swapped arguments would compile
// without notice.
bool dbNewHolderInfo::updateFileUrl(const QString &folder, const QString &kind)
{
    return dbFileUrlTable::updateFileUrl(folder, kind);
}
