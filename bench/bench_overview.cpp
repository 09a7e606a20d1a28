// Page queries of the latest overview on a generated company database: 40 register dates of
// 200,000 holdings each (set-based SQL, no import), median time of each query for the latest
// date. The holder list is timed as the page reads it (its count, then pages of 40 and 15 rows)
// and, separately, as the export reads it (every row at once; printed as export_ms and left out
// of the slowest figure). The statistics read the date's summed holdings; the time to sum a date
// again (the first read after a change) and a statistics read without the summary are printed
// apart. Usage: bench_overview [holders] [dates] [runs]
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchrun.h"

#include "DBSrc/dbholdingsummary.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const char kUsage[] = "usage: bench_overview [holders] [dates] [runs]\n"
                      "Times the latest overview page queries on a generated company (default 200000 40 5).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    const int runs = testutil::benchArgument(argc, argv, 3, 5);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), testutil::benchArgument(argc, argv, 2, 40));
    if (!company.open())
        return 1;

    dbNewHolderInfo db;
    const QString date = db.getDateList().value(0);
    std::printf("latest date %s\n", qPrintable(date));
    // The statistics read the date's summed holdings, which a change of the holdings, types or
    // regions drops and the first read after it sums again: timed here apart (summary_build_ms),
    // and the statistics are timed once more reading the holdings themselves (recount_*).
    bool summed = true;
    const qint64 buildMs = testutil::medianMs(runs, [&] {
        summed = summed && dbHoldingSummary::rebuild(g_workDb, g_appConfig->currentStockCode, date);
    });
    if (!summed) {
        std::fprintf(stderr, "cannot sum the holdings of %s\n", qPrintable(date));
        return 1;
    }
    std::printf("%-42s median_ms=%lld\n", "summary_build", buildMs);
    dbNewHolderInfo recount;
    recount.setReadsSummary(false);
    const testutil::BenchQueries queries = {
        {"getDateList", [&] { db.getDateList(); }},
        {"getHolderCountAndRatioByDate", [&] { db.getHolderCountAndRatioByDate(date); }},
        {"getHolderCountByDate", [&] { db.getHolderCountByDate(date); }},
        {"getHolderCountAndTotalCount", [&] { db.getHolderCountAndTotalCount(date); }},
        {"getHolderTypeClassStatisticsList_all", [&] { qDeleteAll(db.getHolderTypeClassStatisticsList(date, "0")); }},
        {"getHolderTypeClassStatisticsList_top50", [&] { qDeleteAll(db.getHolderTypeClassStatisticsList(date, "50")); }},
        {"getHolderRegionStatisticsList_all", [&] { qDeleteAll(db.getHolderRegionStatisticsList(date, "0", "'00'")); }},
        {"getHolderRegionStatisticsList_types", [&] { qDeleteAll(db.getHolderRegionStatisticsList(date, "0", "'01','05'")); }},
        {"getHolderRegionCountList_all", [&] { qDeleteAll(db.getHolderRegionCountList(date, "0", "'00'")); }},
        {"recount_getHolderRegionStatisticsList_all", [&] { qDeleteAll(recount.getHolderRegionStatisticsList(date, "0", "'00'")); }},
        {"getGroupInfoList", [&] { qDeleteAll(db.getGroupInfoList(date)); }},
        {"getHolderListByDate_top200", [&] { qDeleteAll(db.getHolderListByDate(date, "'00'", "200", "'全部'")); }},
        {"getHolderListByDate_top500_filtered", [&] { qDeleteAll(db.getHolderListByDate(date, "'01'", "500", "'北京','广东'")); }},
        {"getHolderListCountByDate_all", [&] { db.getHolderListCountByDate(date, "'00'", "0", "'全部'"); }},
        {"getHolderListCountByDate_filtered", [&] { db.getHolderListCountByDate(date, "'01'", "0", "'北京','广东'"); }},
        {"getHolderListPageByDate_all_first40", [&] { qDeleteAll(db.getHolderListPageByDate(date, "'00'", "0", "'全部'", 0, 40)); }},
        {"getHolderListPageByDate_all_next15", [&] { qDeleteAll(db.getHolderListPageByDate(date, "'00'", "0", "'全部'", 40, 15)); }},
        {"getHolderListPageByDate_all_at10000", [&] { qDeleteAll(db.getHolderListPageByDate(date, "'00'", "0", "'全部'", 10000, 15)); }},
        {"getHolderListPageByDate_filtered_first40", [&] { qDeleteAll(db.getHolderListPageByDate(date, "'01'", "0", "'北京','广东'", 0, 40)); }},
        {"getHolderListByDate_all", [&] { qDeleteAll(db.getHolderListByDate(date, "'00'", "0", "'全部'")); }},
        {"checkCompareFilesType", [&] { db.checkCompareFilesType(date, db.getDateList().value(1)); }},
    };
    // Every row of the list at once serves the Excel export only; the page reads the list in
    // steps, so the slowest figure is taken over the page and statistics queries.
    const QString exportQuery = QStringLiteral("getHolderListByDate_all");
    const QString recountQuery = QStringLiteral("recount_getHolderRegionStatisticsList_all");
    testutil::QueryBench bench(runs, 42);
    bench.setAside = QStringList{exportQuery, recountQuery};
    const QMap<QString, double> medians = bench.time(queries);
    const qint64 recountMs = qint64(medians.value(recountQuery, -1));
    const qint64 exportMs = qint64(medians.value(exportQuery, -1));
    fixtures::closeCompanyDatabase();
    std::printf("export_query=%s export_ms=%lld\n", qPrintable(exportQuery), exportMs);
    std::printf("summary_build_ms=%lld recount_region_ms=%lld\n", buildMs, recountMs);
    bench.figures.add(QStringLiteral("summary_build_ms"), buildMs);
    bench.figures.add(QStringLiteral("export_ms"), exportMs);
    bench.addSlowest();
    bench.figures.print();
    return 0;
}
