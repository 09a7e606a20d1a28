// Queries and workbooks of the institution-holder analysis on a generated company database:
// 40 register dates of 200,000 holders, 5,000 of them institution holders matched to about
// 250 institutions of several categories and product types (100 more unmatched), a share
// transfer before the newest date and a close price per date (set-based SQL, no import).
// Median time of every query the page runs for the two newest dates, and of each workbook
// over all dates: its data step (queries, factors, ranks) and the whole export with the file.
// Usage: bench_orgholder [holders] [dates] [products] [runs]
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchrun.h"

#include "DBSrc/dborgholderanalyze.h"
#include "DBSrc/dbunmatchedorgholder.h"
#include "common/AppConfig.h"
#include "common/OrgHolderExport.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// The defaults named here are repeated in the benchArgument calls of main (200000, 40, 5000 and 5
// at positions 1 to 4), so a changed default or order has to be changed in both places.
const char kUsage[] = "usage: bench_orgholder [holders] [dates] [products] [runs]\n"
                      "Times the institution-holder analysis on a generated company (default 200000 40 5000 5).\n";

} // namespace

int main(int argc, char **argv)
{
    // A result of zero or more ends the program with that exit code; a negative one lets the run
    // go on.
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 4); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    const int runs = testutil::benchArgument(argc, argv, 4, 5);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), testutil::benchArgument(argc, argv, 2, 40));
    // The options are filled in before open(), which works from them. The bonus before the last
    // date lies between the two dates compared below, so the factor list has something to hold.
    company.options.contacts = false;
    company.options.prices = true;
    company.options.bonusBeforeLastDate = true;
    company.options.groupMembers = 0;
    company.options.institutionProducts = testutil::benchArgument(argc, argv, 3, 5000);
    if (!company.open())
        return 1;

    dbOrgHolderAnalyze q;
    // The newest date comes first. value() gives an empty text past the end instead of failing:
    // with a single date p2 is empty and oldest equals p1.
    const QStringList dateList = q.getDateList();
    const QString p1 = dateList.value(0);
    const QString p2 = dateList.value(1);
    const QString oldest = dateList.value(dateList.size() - 1);
    const QString total = q.getTotalCount(p1);
    // This leaves the factors of the two dates in q, where getStockDividendList() reads them for
    // the line printed below.
    q.setStockDividendList(p1, p2);
    const QList<QCOM_FundProductHoldingItem> institutions =
        q.getFundCompanyList("01,02,03,04,05", "全部", "全部", p1, p2, "", "", "", "", total, "");
    // The first institution of the list stands for the largest. Without institutions a fixed name
    // takes its place, so the queries by name still run.
    const QString largest = institutions.isEmpty() ? QStringLiteral("基金公司") : institutions.first().companyName;
    std::printf("dates %s vs %s, %d institutions, largest %s, %d factors\n", qPrintable(p1), qPrintable(p2),
                int(institutions.size()), qPrintable(largest), int(q.getStockDividendList().size()));

    // The lambdas hold references to q and the texts above and share the one q. Timing
    // setStockDividendList again is harmless to the others, as it sets the same pair of dates. The
    // unmatched holders come as pointers the caller must delete, so freeing them is part of that
    // query's time.
    const testutil::BenchQueries queries = {
        {"getDateList", [&] { q.getDateList(); }},
        {"getTotalCount_both", [&] { q.getTotalCount(p1); q.getTotalCount(p2); }},
        {"setStockDividendList", [&] { q.setStockDividendList(p1, p2); }},
        {"getFundCompanyList_all", [&] {
             q.getFundCompanyList("01,02,03,04,05", "全部", "全部", p1, p2, "", "", "", "", total, "");
         }},
        {"getFundCompanyList_search", [&] {
             q.getFundCompanyList("04,05", "基金,保险", "全部", p1, p2, "0.01", "", "", "", total, "机构 1");
         }},
        {"getFundCompanyDetailList_largest", [&] { q.getFundCompanyDetailList(p1, p2, largest, ""); }},
        {"getHolderAnalyzeDate_all_dates", [&] { q.getHolderAnalyzeDate(oldest, p1, largest, 1); }},
        {"getHolderStockCost", [&] { q.getHolderStockCost(largest, p1); }},
        {"GetUnmatchedOrgHolderList", [&] { qDeleteAll(dbUnmatchedOrgHolder::GetUnmatchedOrgHolderList()); }},
    };
    testutil::QueryBench bench(runs);
    bench.time(queries);

    // The workbooks over every register date.
    const int exportRuns = qMax(1, runs / 2 + 1);
    QStringList names;
    for (const QCOM_FundProductHoldingItem &item : institutions)
        names << item.companyName;
    // Each run overwrites these counts rather than adding to them, so the lines printed later show
    // the last run's result.
    int blocks = 0, holderRows = 0, selectedRows = 0;
    // The products of every institution: one statement per institution (as the export read them
    // before) against one statement for all.
    const QStringList span = q.getAllDate(oldest, p1);
    // The workbook steps repeat less often than the queries: 5 runs give 5 / 2 + 1 = 3 here, and 1
    // run gives 1. The span of dates is read beforehand and stays out of both product timings.
    const qint64 productsEach = testutil::medianMs(exportRuns, [&] {
        for (const QString &name : names)
            q.getFundDetailMultiList(span, name);
    });
    const qint64 productsOnce = testutil::medianMs(exportRuns, [&] { q.getFundDetailMultiListOfAll(span); });
    std::printf("%-36s median_ms=%lld (one statement per institution: %lld)\n", "getFundDetailMultiListOfAll", productsOnce,
                productsEach);
    // The newest date goes first here, while getAllDate takes the oldest first. Its call sits
    // inside the lambda, so reading the dates counts towards this figure.
    const qint64 holderSheet = testutil::medianMs(exportRuns, [&] { q.getFundDetailMultiListExcel(p1, oldest, q.getAllDate(oldest, p1)); });
    std::printf("%-36s median_ms=%lld\n", "getFundDetailMultiListExcel_all", holderSheet);
    const qint64 allData = testutil::medianMs(exportRuns, [&] {
        const orgholderexport::AllInstitutionsData data = orgholderexport::collectAllInstitutions(q, p1, oldest);
        blocks = data.blocks.size();
        holderRows = data.holders.size();
    });
    // The data is collected anew in each run, so this time less the data step's is roughly the
    // cost of writing the file. All runs write to the same path.
    const qint64 allWhole = testutil::medianMs(exportRuns, [&] {
        const orgholderexport::AllInstitutionsData data = orgholderexport::collectAllInstitutions(q, p1, oldest);
        orgholderexport::writeAllInstitutionsWorkbook(company.filePath("all.xlsx"), data);
    });
    // The names are those of every institution listed for the two dates, so this selection is the
    // widest the list allows.
    const qint64 selectedData = testutil::medianMs(exportRuns, [&] {
        selectedRows = orgholderexport::collectSelected(q, p1, oldest, names, "全部").rows.size();
    });
    const qint64 selectedWhole = testutil::medianMs(exportRuns, [&] {
        const orgholderexport::SelectedData data = orgholderexport::collectSelected(q, p1, oldest, names, "全部");
        orgholderexport::writeSelectedWorkbook(company.filePath("selected.xlsx"), data);
    });
    std::printf("%-36s median_ms=%lld institutions=%d holders=%d\n", "export_all_data", allData, blocks, holderRows);
    std::printf("%-36s median_ms=%lld\n", "export_all_whole", allWhole);
    std::printf("%-36s median_ms=%lld rows=%d\n", "export_selected_data", selectedData, selectedRows);
    std::printf("%-36s median_ms=%lld\n", "export_selected_whole", selectedWhole);
    // No query follows this; the rest only reports times already taken.
    fixtures::closeCompanyDatabase();
    // The time of one statement per institution is not among the figures; it appears only in the
    // line printed above.
    bench.figures.add(QStringLiteral("getFundDetailMultiListOfAll_ms"), productsOnce);
    bench.figures.add(QStringLiteral("getFundDetailMultiListExcel_all_ms"), holderSheet);
    bench.figures.add(QStringLiteral("export_all_whole_ms"), allWhole);
    bench.figures.add(QStringLiteral("export_selected_whole_ms"), selectedWhole);
    bench.addSlowest();
    bench.figures.add(QStringLiteral("export_all_ms"), allData);
    bench.figures.add(QStringLiteral("export_selected_ms"), selectedData);
    bench.figures.print();
    return 0;
}
