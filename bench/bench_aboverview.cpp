// Page queries of the A+B overview on a generated company database with A and B shares: an A
// register of 40 dates x 200,000 holders and a B register of 40 dates x 20,000 holders (5,000
// of them A holders too), every pair matched and ranked as the date matching writes it (set-based
// SQL, no import). Median time of each query the page runs for the newest pair; the holder list
// as the page reads it (its count, then pages of 40 and 15 rows) with "全部股东" and with "前100"
// plus a type filter; the export's read of the whole list apart (export_ms, left out of the
// slowest figure); and the combined holding figures of the A+B report for the two newest pairs
// with 2,000 holder ids. Usage: bench_aboverview [aHolders] [bHolders] [dates] [runs]
// LUMO_BENCH_DB=<file>: generate into that file when it is missing, else time the one there.
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchrun.h"

#include "DBSrc/dbabholdingfigures.h"
#include "DBSrc/dbnewholderinfoforab.h"
#include "DBSrc/schema/dbschema.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const char kUsage[] = "usage: bench_aboverview [aHolders] [bHolders] [dates] [runs]\n"
                      "Times the A+B overview page queries on a generated company (default 200000 20000 40 5).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 4); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    const int bHolders = testutil::benchArgument(argc, argv, 2, 20000);
    const int runs = testutil::benchArgument(argc, argv, 4, 5);
    // Logs in with A "000001", B "200001" and the A+B view; the generator writes the A register
    // under the current stock (the A code), the page reads the A+B view.
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), testutil::benchArgument(argc, argv, 3, 40));
    const int aHolders = company.options.holders;
    company.options.bHolders = bHolders;
    company.options.bStockCode = g_appConfig->bShareCode;
    company.options.bBothClassHolders = bHolders / 4;
    company.options.matchAB = true;
    if (!company.open())
        return 1;
    g_appConfig->currentStockCode.clear();
    std::fflush(stdout);

    dbNewHolderInfoForAB db;
    const QStringList dateList = db.getDateList();
    const QString date = dateList.value(0);
    const QString before = dateList.value(1);
    const QString dateB = db.getCurrentDateB(date);
    std::printf("newest pair %s / %s\n", qPrintable(date), qPrintable(dateB));
    const qint64 total = db.getTotalCount(date);
    const QStringList all{"00"}, everywhere{"全部"}, institutions{"01"};
    QStringList ids;
    for (int i = 1; i <= 2000; ++i)
        ids << QString::number(i * qMax(1, aHolders / 2000));
    const QList<double> factors{1.3};

    const testutil::BenchQueries queries = {
        {"getDateList", [&] { db.getDateList(); }},
        {"getCurrentDateB", [&] { db.getCurrentDateB(date); }},
        {"getHolderCountAndRatioByDate", [&] { db.getHolderCountAndRatioByDate(date, dateB); }},
        {"getHolderCountByDate", [&] { db.getHolderCountByDate(date, dateB); }},
        {"getHolderCountAndTotalCount", [&] { db.getHolderCountAndTotalCount(date); }},
        {"getTotalCount", [&] { db.getTotalCount(date); }},
        {"getHolderTypeList", [&] { db.getHolderTypeList(); }},
        {"holderList_all_count", [&] { db.getHolderListCountByDate(date, all, "0", everywhere); }},
        {"holderList_all_first40", [&] { qDeleteAll(db.getHolderListPageByDate(date, all, "0", everywhere, total, 0, 40)); }},
        {"holderList_all_next15", [&] { qDeleteAll(db.getHolderListPageByDate(date, all, "0", everywhere, total, 40, 15)); }},
        {"holderList_top100_type_count", [&] { db.getHolderListCountByDate(date, institutions, "100", everywhere); }},
        {"holderList_top100_type_first40",
         [&] { qDeleteAll(db.getHolderListPageByDate(date, institutions, "100", everywhere, total, 0, 40)); }},
        {"getHoldingChangeForAB", [&] { getHoldingChangeForAB(date, before, factors, factors); }},
        {"getAvgHoldingChangeForAB", [&] { getAvgHoldingChangeForAB(date, before, factors, factors); }},
        {"getHoldersHoldingChangeForAB_2000", [&] { getHoldersHoldingChangeForAB(ids, date, before, factors, factors); }},
        {"getHoldersHoldingCountForAB_2000", [&] { getHoldersHoldingCountForAB(ids, before, factors, factors); }},
        {"getHolderListByDate_all", [&] { qDeleteAll(db.getHolderListByDate(date, all, "0", everywhere, total)); }},
    };
    const QString exportQuery = QStringLiteral("getHolderListByDate_all");
    testutil::QueryBench bench(runs, 42);
    bench.setAside = QStringList{exportQuery};
    const qint64 exportMs = qint64(bench.time(queries).value(exportQuery, -1));
    fixtures::closeCompanyDatabase();
    bench.addSlowest();
    bench.figures.add(QStringLiteral("export_ms"), exportMs);
    bench.figures.print();
    return 0;
}
