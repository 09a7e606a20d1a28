// The two-period comparison on a generated company: 40 register dates x 200,000 holders, a few
// hundred holders with a second account on their holderId, a bonus event between the last two
// dates and one holder group. Prints the median time of the comparison query of the last two
// dates (all holders, and the top 1000), of the page's first page fill and of the all-holders
// Excel export. Usage: bench_twoperiod [holders] [dates] [runs]
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchrun.h"

#include "DBSrc/dbdatecomparedetail.h"
#include "DBSrc/dbexportwordreport.h"
#include "DBSrc/dbupdatedatabase.h"
#include "DBSrc/schema/dbschema.h"
#include "common/AppConfig.h"
#include "common/RatioText.h"
#include "common/TwoPeriodExport.h"
#include "common/constants.h"
#include "forms/twoperiod/datecomparedetailformlo_contrast.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QSqlQuery>

#include <cstdio>

namespace {

// The comparison query as it was before the holdings were joined holder by holder in the
// program: both dates grouped per holder in one SQL grouping, the identity, types, groups and
// details looked up per row by correlated subqueries, and the sort in SQL (every kind, type and
// group). The baseline the current query is timed against in the same run.
QString baselineSql(bool cut)
{
    // Builds the SELECT for one date's holdings, tagged with its side. With cut it keeps every
    // holding of a holder who has at least one row in top_p1 or top_p2, so a second, smaller
    // account still counts towards the sum. Rows without a holderId can't be found through IN, as
    // NULL matches nothing, so the second arm takes them by rowid. No row fits both arms, so UNION
    // ALL brings in no duplicates.
    auto dateRows = [cut](const QString &side, const QString &tag, const QString &date) {
        const QString columns = QStringLiteral("h.rowid AS rid, h.holderId, h.totalCount, h.totalRatio, h.currentRank"
                                               " FROM holdingDetailTable h");
        QString sql = QStringLiteral("SELECT ") + side + QStringLiteral(" AS side, ") + columns
            + QStringLiteral(" WHERE h.stockCode = :stockCode AND h.currentAnalyzeDate = ") + date;
        if (cut)
            sql += QStringLiteral(" AND h.holderId IN (SELECT holderId FROM top_") + tag
                + QStringLiteral(" WHERE holderId IS NOT NULL) UNION ALL SELECT ") + side + QStringLiteral(", ") + columns
                + QStringLiteral(" WHERE h.rowid IN (SELECT rid FROM top_") + tag + QStringLiteral(" WHERE holderId IS NULL)");
        return sql;
    };
    // Correlated subquery for the rowid of a holder's largest holding on a date; ties go to the
    // better rank, then to the lower rowid. NULL and empty counts rank as 0. It refers to
    // g.holderId, so it works only inside a query that has per under the alias g.
    auto largest = [](const QString &date) {
        return QStringLiteral("(SELECT b.rowid FROM holdingDetailTable b WHERE b.stockCode = :stockCode AND b.currentAnalyzeDate = ")
            + date
            + QStringLiteral(" AND b.holderId = g.holderId ORDER BY IFNULL(NULLIF(b.totalCount, ''), 0) DESC, b.currentRank ASC,"
                             " b.rowid ASC LIMIT 1)");
    };
    QString sql = QStringLiteral("WITH ");
    // The limit counts holding rows, not holders: a holder with two large accounts takes two of
    // the 1000 places. Each piece ends in a comma because per always follows in the same WITH
    // list.
    if (cut)
        for (const auto &t : {qMakePair(QStringLiteral("p1"), QStringLiteral(":p1")), qMakePair(QStringLiteral("p2"), QStringLiteral(":p2"))})
            sql += QStringLiteral("top_") + t.first
                + QStringLiteral(" AS (SELECT rowid AS rid, holderId FROM holdingDetailTable WHERE stockCode = :stockCode"
                                 " AND currentAnalyzeDate = ") + t.second + QStringLiteral(" ORDER BY totalCount DESC LIMIT :countLength), ");
    // Five aggregates per date, all from one pass over the grouped rows. The CASE has no ELSE, so
    // a date on which the holder has no row gives NULL in r, c, q and rid, while n gives 0.
    // Accounts of 300 and 200 shares on the first date and none on the second give n1 = 2, c1 =
    // 500, n2 = 0 and c2 = NULL. The rid value names the holding only where n is 1.
    QStringList sides;
    for (const QString &side : {QStringLiteral("1"), QStringLiteral("2")}) {
        const QString when = QStringLiteral("CASE WHEN r.side = ") + side + QStringLiteral(" THEN ");
        sides << QStringLiteral("SUM(r.side = ") + side + QStringLiteral(") AS n") + side + QStringLiteral(", MIN(") + when
                + QStringLiteral("r.currentRank END) AS r") + side + QStringLiteral(", SUM(") + when
                + QStringLiteral("IFNULL(NULLIF(r.totalCount, ''), 0) END) AS c") + side + QStringLiteral(", SUM(") + when
                + QStringLiteral("IFNULL(NULLIF(r.totalRatio, ''), 0) END) AS q") + side + QStringLiteral(", MAX(") + when
                + QStringLiteral("r.rid END) AS rid") + side;
    }
    // A row without a holderId gets its negated rowid as key, so rowid 57 becomes the group -57
    // and is never merged with another row. Such a row therefore appears on one date only, and
    // MAX(r.holderId) stays NULL for it.
    sql += QStringLiteral("per AS (SELECT IFNULL(r.holderId, -r.rid) AS hkey, MAX(r.holderId) AS holderId, ")
        + sides.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + dateRows(QStringLiteral("1"), QStringLiteral("p1"), QStringLiteral(":p1"))
        + QStringLiteral(" UNION ALL ") + dateRows(QStringLiteral("2"), QStringLiteral("p2"), QStringLiteral(":p2"))
        + QStringLiteral(") r GROUP BY IFNULL(r.holderId, -r.rid))");
    // The EXISTS test leaves the group columns NULL for a holder in no group, without going
    // through holderGroupMst for that holder.
    const QString grouped = QStringLiteral(" CASE WHEN EXISTS (SELECT 1 FROM holderGroupDetailTable e WHERE e.holderId = x.holderId) THEN");
    // The innermost query picks the one holding that gives the name and certificate: from the
    // first date if the holder is there, otherwise from the second, and the largest one if there
    // are several. Details come from the holderInfoTable row with the same identity, else from the
    // holder's first row, and the LEFT JOIN keeps holders that have neither. The result is ten
    // columns of x, two for types, two for groups and four details; runBaseline reads them by
    // position, so their order must not change alone.
    sql += QStringLiteral(
               " SELECT * FROM (SELECT x.*,"
               " (SELECT GROUP_CONCAT(t.holderTypeCode, ',') FROM holderTypeTable t WHERE t.certificateId = x.certificateId"
               " AND t.accountName = x.accountName) AS typeCodes,"
               " (SELECT GROUP_CONCAT(t.holderTypeName, ',') FROM holderTypeTable t WHERE t.certificateId = x.certificateId"
               " AND t.accountName = x.accountName) AS typeNames,") + grouped
        + QStringLiteral(" (SELECT GROUP_CONCAT(m.groupName, ',') FROM holderGroupMst m WHERE m.stockCode = :stockCode AND m.groupId IN"
                         " (SELECT g.groupId FROM holderGroupDetailTable g WHERE g.holderId = x.holderId)) END AS groupNames,") + grouped
        + QStringLiteral(" (SELECT GROUP_CONCAT(m.groupId, ',') FROM holderGroupMst m WHERE m.stockCode = :stockCode AND m.groupId IN"
                         " (SELECT g.groupId FROM holderGroupDetailTable g WHERE g.holderId = x.holderId)) END AS groupIds,"
                         " i.currentAddress, i.telephone, i.regionName, i.IDNumber FROM ("
                         "SELECT g.hkey AS hkey, g.holderId AS holderId, a.certificateId AS certificateId, a.accountName AS accountName,"
                         " g.r1 AS r1, g.c1 AS c1, g.q1 AS q1, g.r2 AS r2, g.c2 AS c2, g.q2 AS q2 FROM per g JOIN holdingDetailTable a"
                         " ON a.rowid = CASE WHEN g.n1 = 1 THEN g.rid1 WHEN g.n1 > 1 THEN ") + largest(QStringLiteral(":p1"))
        + QStringLiteral(" WHEN g.n2 = 1 THEN g.rid2 ELSE ") + largest(QStringLiteral(":p2"))
        + QStringLiteral(" END WHERE (g.n1 > 0) OR (g.n1 = 0 AND g.n2 > 0)) x LEFT JOIN holderInfoTable i ON i.rowid = COALESCE("
                         " (SELECT s.rowid FROM holderInfoTable s WHERE s.holderId = x.holderId AND s.certificateId = x.certificateId"
                         " AND s.accountName = x.accountName LIMIT 1),"
                         " (SELECT s.rowid FROM holderInfoTable s WHERE s.holderId = x.holderId ORDER BY s.rowid LIMIT 1)) WHERE 1 = 1) y"
                         " ORDER BY y.c1 DESC NULLS LAST, y.r1 ASC NULLS LAST, y.c2 DESC NULLS LAST, y.r2 ASC NULLS LAST");
    return sql;
}

// Runs the baseline query and reads every value of every row; the number of rows. With
// signatures, one line per row of the fields getCompareList shows as read (see signature()).
int runBaseline(const QString &p1, const QString &p2, qint64 countLength, QStringList *signatures = nullptr)
{
    QSqlQuery query(g_workDb);
    // Has to be set before the query runs; the rows are read once from first to last, so the
    // result needs no cache for going back.
    query.setForwardOnly(true);
    query.prepare(baselineSql(countLength > 0));
    query.bindValue(QStringLiteral(":stockCode"), g_appConfig->currentStockCode);
    query.bindValue(QStringLiteral(":p1"), p1);
    query.bindValue(QStringLiteral(":p2"), p2);
    // The placeholder :countLength is in the SQL only when the query is cut, so it is bound under
    // the same condition.
    if (countLength > 0)
        query.bindValue(QStringLiteral(":countLength"), countLength);
    int rows = 0;
    // A failed query gives -1, which can't be mistaken for an empty result, and leaves signatures
    // as it was.
    if (!query.exec())
        return -1;
    while (query.next()) {
        // The values are read and dropped so that the timed work includes fetching them and not
        // just stepping through the rows. 18 is the full width of baselineSql's result.
        for (int c = 0; c < 18; ++c)
            query.value(c);
        ++rows;
        if (signatures) {
            // NULL becomes an empty string, so in a signature NULL and empty text look the same.
            auto text = [&query](int c) { return query.value(c).isNull() ? QString() : query.value(c).toString(); };
            // The fallback for NULL depends on the field: a holder absent on a date has an empty
            // rank but a count of "0". The fields stand in the same order as in signatures(), or
            // every row would differ. The ratio sums, columns 6 and 9, are left out of the
            // comparison.
            auto figure = [&query](int c, const QString &none) {
                return query.value(c).isNull() ? none : storedFigureText(query.value(c));
            };
            *signatures << QStringList{text(2), text(3), figure(1, QString()), figure(4, QString()), figure(7, QString()),
                                       figure(5, QStringLiteral("0")), figure(8, QStringLiteral("0")), text(10), text(11),
                                       text(12), text(13), text(14), text(15), text(16), text(17)}
                               .join(QLatin1Char('|'));
        }
    }
    return rows;
}

// The fields of a comparison row that the baseline reads as they are.
QStringList signatures(const QList<QCOM_HolderCompareItem *> &rows)
{
    QStringList out;
    // Field order and separator must match the line that runBaseline builds, since the two are
    // compared as whole strings.
    for (const QCOM_HolderCompareItem *r : rows)
        out << QStringList{r->certificateId, r->accountName, r->holderId, r->P1_currentRank, r->P2_currentRank,
                           r->P1_totalCount, r->P2_totalCount, r->holderTypeCode, r->holderTypeName, r->groupName,
                           r->groupId, r->currentAddress, r->telephone, r->regionName, r->IDNumber}
                   .join(QLatin1Char('|'));
    return out;
}

// The number of rows that differ between the two lists (and the first difference printed).
int differences(const QString &what, const QStringList &former, const QStringList &current)
{
    // Surplus rows of the longer list count as differences from the start: lists of 10 and 8 rows
    // with one mismatch among the first 8 give 3.
    int count = qAbs(former.size() - current.size());
    bool shown = false;
    // Rows are compared by position, so the sort order is checked too, and one extra row near the
    // top makes nearly all rows after it differ.
    for (int k = 0; k < qMin(former.size(), current.size()); ++k) {
        if (former.at(k) == current.at(k))
            continue;
        ++count;
        if (!shown)
            std::printf("%s: first difference at row %d:\n  former  %s\n  current %s\n", qPrintable(what), k,
                        qPrintable(former.at(k)), qPrintable(current.at(k)));
        shown = true;
    }
    return count;
}

const char kUsage[] = "usage: bench_twoperiod [holders] [dates] [runs]\n"
                      "Times the two-period comparison on a generated company (default 200000 40 5).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    // The platform plugin is chosen when QApplication is constructed, so this must come first. It
    // lets the widgets further down work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int dates = testutil::benchArgument(argc, argv, 2, 40);
    const int runs = testutil::benchArgument(argc, argv, 3, 5);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), dates);
    company.options.twoIdentityHolders = 300;
    company.options.bonusBeforeLastDate = true;
    company.options.groupMembers = 500;
    if (!company.open())
        return 1;
    const QStringList all = fixtures::benchDates(dates);
    // In a list of 40 dates p1 is the entry at index 39 and p2 the one at 38; the comparison needs
    // at least two dates.
    const QString p1 = all.last(), p2 = all.value(all.size() - 2);

    dbDateCompareDetail db;
    // Called once ahead of the timed rounds, so its cost is in none of the query figures.
    db.setStockDividendList(p1, p2);
    const QString kinds = QStringLiteral("01,02,03,04,05");
    int rowsAll = 0, rowsTop = 0;
    // The caller owns the returned items. They are freed inside the timed function, so the figure
    // covers creating and deleting them as well as the query. A length of "0" means all holders.
    const double queryAll = testutil::medianMsFine(runs, [&] {
        const QList<QCOM_HolderCompareItem *> rows =
            db.getCompareList({"00"}, kinds, p1, p2, "0", {"00"}, QString(), QString(), QString(), QString());
        rowsAll = rows.size();
        qDeleteAll(rows);
    });
    const double queryTop = testutil::medianMsFine(runs, [&] {
        const QList<QCOM_HolderCompareItem *> rows =
            db.getCompareList({"00"}, kinds, p1, p2, "1000", {"00"}, QString(), QString(), QString(), QString());
        rowsTop = rows.size();
        qDeleteAll(rows);
    });
    std::printf("factors %lld, rows all %d, rows top1000 %d\n", qlonglong(db.getStockDividendList().size()), rowsAll,
                rowsTop);
    // The former query in the same run, and CPU time of both, for a machine under load.
    int baseAll = 0, baseTop = 0;
    // CPU time is taken around all rounds together and divided by their number, so it is a mean,
    // while the elapsed time beside it is a median: 2.5 s over 5 runs prints as 500 ms.
    double cpu = testutil::processCpuSeconds();
    const double baselineAll = testutil::medianMsFine(runs, [&] { baseAll = runBaseline(p1, p2, 0); });
    const double baselineAllCpu = (testutil::processCpuSeconds() - cpu) * 1000.0 / runs;
    cpu = testutil::processCpuSeconds();
    const double baselineTop = testutil::medianMsFine(runs, [&] { baseTop = runBaseline(p1, p2, 1000); });
    const double baselineTopCpu = (testutil::processCpuSeconds() - cpu) * 1000.0 / runs;
    cpu = testutil::processCpuSeconds();
    // Only the CPU time of these rounds is used. The elapsed time printed with it is queryAll,
    // from the earlier rounds.
    testutil::medianMsFine(runs, [&] {
        qDeleteAll(db.getCompareList({"00"}, kinds, p1, p2, "0", {"00"}, QString(), QString(), QString(), QString()));
    });
    const double allCpu = (testutil::processCpuSeconds() - cpu) * 1000.0 / runs;
    cpu = testutil::processCpuSeconds();
    testutil::medianMsFine(runs, [&] {
        qDeleteAll(db.getCompareList({"00"}, kinds, p1, p2, "1000", {"00"}, QString(), QString(), QString(), QString()));
    });
    const double topCpu = (testutil::processCpuSeconds() - cpu) * 1000.0 / runs;
    std::printf("former query (rows read, no items): all %.0f ms (cpu %.0f ms, %d rows), top1000 %.0f ms (cpu %.0f ms, %d rows)\n",
                baselineAll, baselineAllCpu, baseAll, baselineTop, baselineTopCpu, baseTop);
    std::printf("current getCompareList: all %.0f ms (cpu %.0f ms), top1000 %.0f ms (cpu %.0f ms)\n", queryAll, allCpu,
                queryTop, topCpu);
    // The current rows against the former query's, field by field.
    for (const qint64 length : {qint64(0), qint64(1000)}) {
        QStringList former;
        // The return value isn't needed here: if the query fails, former stays empty and every
        // current row is counted as differing.
        runBaseline(p1, p2, length, &former);
        const QList<QCOM_HolderCompareItem *> rows = db.getCompareList({"00"}, kinds, p1, p2, QString::number(length), {"00"},
                                                                       QString(), QString(), QString(), QString());
        const QString what = length ? QStringLiteral("top1000") : QStringLiteral("all");
        std::printf("rows differing from the former query (%s): %d\n", qPrintable(what),
                    differences(what, former, signatures(rows)));
        qDeleteAll(rows);
    }
    std::fflush(stdout);

    // The page opens with the all-holders comparison; the fill is what follows the query.
    QTabWidget tabs;
    // The tab widget takes ownership of the page, so it isn't deleted here. It lives until the end
    // of main, which keeps the page available for the export below.
    auto *page = new dateCompareDetailFormLO_contrast(p1, p2, &tabs, QString());
    tabs.addTab(page, QStringLiteral("two-period"));
    tabs.resize(1300, 800);
    const double fill = testutil::medianMsFine(runs, [&] { page->showFirstPage(); });

    dbExportWordReport report;
    twoperiodexport::Input input;
    input.dateP1 = p1;
    input.dateP2 = p2;
    // The rows come from the page and the other inputs are collected here, so none of this reading
    // is in the export time.
    input.rows = page->compareRows();
    input.factors = db.getStockDividendExcelList(p1, p2);
    input.totalShares1 = db.setSharesOutstanding(p1);
    input.totalShares2 = db.setSharesOutstanding(p2);
    input.totalCountText1 = report.getTotalCount(p1);
    input.totalCountText2 = report.getTotalCount(p2);
    input.totalsLabel = QStringLiteral("合    计");
    // Holds db by reference and calls it whenever the writer asks for a rank, so db must outlive
    // input and the database must stay open until the export is done.
    input.rankAtP1 = [&db, p1](qint64 count) { return db.getGroupTotalCountRankAtAll(count, p1); };
    const QString path = company.filePath(QStringLiteral("twoperiod.xlsx"));
    bool saved = true;
    // The writer stands before && so that it runs in every round: with saved first, a failure
    // would skip the later rounds and they would be timed as almost nothing. One failed round
    // keeps saved false to the end.
    const double exportMs = testutil::medianMsFine(qMin(runs, 3), [&] { saved = twoperiodexport::writeWorkbook(path, input) && saved; });
    std::printf("export rows %lld saved %d size %lld\n", qlonglong(input.rows.size()), int(saved),
                qlonglong(QFileInfo(path).size()));
    fixtures::closeCompanyDatabase();
    std::printf("query_all_ms=%.0f query_top1000_ms=%.0f fill_ms=%.0f export_ms=%.0f\n", queryAll, queryTop, fill,
                exportMs);
    // Differing rows, a failed baseline or a failed export show only in the printed lines; the
    // exit code is 0 in those cases too.
    return 0;
}
