// Queries of the comparison analysis (trend page, its chart, the average-holding page and the
// one-click checks) on a generated company database: 40 register dates of 200,000 holdings
// each with full totals, a few controlling-holder accounts and one price row per date, and
// register files of the combined type "CA/CB". Prints the median time of each query over all
// dates. Usage: bench_comparison [holders] [dates] [runs]
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchrun.h"

#include "DBSrc/dbholdercompare.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const char kUsage[] = "usage: bench_comparison [holders] [dates] [runs]\n"
                      "Times the comparison analysis queries on a generated company (default 200000 40 5).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    const int runs = testutil::benchArgument(argc, argv, 3, 5);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), testutil::benchArgument(argc, argv, 2, 40));
    company.options.fullTotals = true;
    company.options.prices = true;
    company.options.controllingPerDate = 5;
    company.options.fileType = QStringLiteral("CA/CB");
    company.options.contacts = false;
    company.options.groupMembers = 0;
    if (!company.open())
        return 1;

    dbholderCompare db;
    const QStringList all = db.getDateList();
    const QString newest = all.value(0), oldest = all.value(all.size() - 1);
    const QString year = newest.left(4);
    std::printf("dates %lld, %s .. %s\n", qlonglong(all.size()), qPrintable(oldest), qPrintable(newest));
    const testutil::BenchQueries queries = {
        {"getDateList", [&] { db.getDateList(); }},
        {"getYearItems", [&] { db.getYearItems(); }},
        {"getMaxMinDate_all", [&] { db.getMaxMinDate("1000-01-01", "9999-12-31"); }},
        {"getMaxMinDate_year", [&] { db.getMaxMinDate(year + "-01-01", year + "-12-31"); }},
        {"getCompareAnalyzeList_unadjusted", [&] { qDeleteAll(db.getCompareAnalyzeList(oldest, newest, 0)); }},
        {"getCompareAnalyzeList_forward", [&] { qDeleteAll(db.getCompareAnalyzeList(oldest, newest, 1)); }},
        {"getCompareAnalyzeList_backward", [&] { qDeleteAll(db.getCompareAnalyzeList(oldest, newest, 2)); }},
        {"getRangeData", [&] { qDeleteAll(db.getRangeData(oldest, newest, 0)); }},
        {"getAccountAvgCountAnalyzeList", [&] { qDeleteAll(db.getAccountAvgCountAnalyzeList(oldest, newest)); }},
        {"checkCompareFilesType", [&] { db.checkCompareFilesType(newest, all.value(1)); }},
        {"checkMultiCompareFilesType_all", [&] { db.checkMultiCompareFilesType(all); }},
    };
    testutil::QueryBench bench(runs, 36, 2);
    bench.time(queries);
    // What the pages show must be what the generator wrote: one row per date, every type "CA".
    const QList<QCOM_RangeDataItem *> rows = db.getRangeData(oldest, newest, 0);
    std::printf("rows %lld, newest price %s, two dates comparable %d, all comparable %d\n", qlonglong(rows.size()),
                rows.isEmpty() ? "" : qPrintable(rows.first()->closePrice), int(db.checkCompareFilesType(newest, oldest)),
                int(db.checkMultiCompareFilesType(all)));
    qDeleteAll(rows);
    fixtures::closeCompanyDatabase();
    bench.addSlowest();
    bench.figures.print();
    return 0;
}
