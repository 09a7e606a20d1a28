// Queries of the credit analysis and the credit holder list on a generated company database:
// 40 register dates of 200,000 holders with 30,000 credit rows and one margin row per date
// (set-based SQL, no import), median time of each query over several runs. The credit holder
// list is timed for the latest date as the page reads it: every credit holder, the top 50, two
// regions and a keyword. Usage: bench_credit [holders] [dates] [creditRows] [runs]
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchrun.h"

#include "DBSrc/dbcreditanalyze.h"
#include "DBSrc/dbcreditholderdetail.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const char kUsage[] = "usage: bench_credit [holders] [dates] [creditRows] [runs]\n"
                      "Times the credit analysis queries on a generated company (default 200000 40 30000 5).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 4); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    const int runs = testutil::benchArgument(argc, argv, 4, 5);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), testutil::benchArgument(argc, argv, 2, 40));
    company.options.creditRowsPerDate = testutil::benchArgument(argc, argv, 3, 30000);
    company.options.margin = true;
    if (!company.open())
        return 1;

    dbcreditAnalyze analyze;
    dbcreditholderdetail detail;
    const QString date = analyze.getDateList().value(0);
    const QString all = QStringLiteral("'全部'");
    std::printf("latest date %s\n", qPrintable(date));
    int listed = 0;
    const auto list = [&](const char *limit, const QString &keyword, const QString &regions) {
        const QList<QCOM_CreditHolderItem *> rows = detail.getCreditHolderList(date, QLatin1String(limit), keyword, regions);
        listed = rows.size();
        qDeleteAll(rows);
    };
    const testutil::BenchQueries queries = {
        {"getCreditAnalyzeList_all", [&] { analyze.getCreditAnalyzeList("1000-01-01", "9999-12-31"); }},
        {"getCreditAnalyzeList_year", [&] { analyze.getCreditAnalyzeList(date.left(4) + "-01-01", date.left(4) + "-12-31"); }},
        {"getCreditDate_all", [&] { analyze.getCreditDate("1000-01-01", "9999-12-31"); }},
        {"getDateList", [&] { analyze.getDateList(); }},
        {"getYearItems", [&] { analyze.getYearItems(); }},
        {"getMaxMinDate_all", [&] { analyze.getMaxMinDate("1000-01-01", "9999-12-31"); }},
        {"getMaxMinDate_year", [&] { analyze.getMaxMinDate(date.left(4) + "-01-01", date.left(4) + "-12-31"); }},
        {"getCreditHolderList_all", [&] { list("0", QString(), all); }},
        {"getCreditHolderList_top50", [&] { list("50", QString(), all); }},
        {"getCreditHolderList_two_regions", [&] { list("0", QString(), QStringLiteral("'北京','广东'")); }},
        {"getCreditHolderList_keyword", [&] { list("0", QStringLiteral("人民路 99"), all); }},
    };
    testutil::QueryBench bench(runs);
    // The holder lists say how many rows they read.
    bench.note = [&listed](const char *name) {
        return QByteArray(name).startsWith("getCreditHolderList") ? QStringLiteral(" rows=%1").arg(listed) : QString();
    };
    bench.time(queries);
    fixtures::closeCompanyDatabase();
    bench.addSlowest();
    bench.figures.print();
    return 0;
}
