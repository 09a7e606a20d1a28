// Page queries of the A+B overview on a generated company database with A and B shares: an A
// register of 40 dates x 200,000 holders and a B register of 40 dates x 20,000 holders (5,000
// of them A holders too), every pair matched and ranked as the date matching writes it (set-based
// SQL, no import). Median time of each query the page runs for the newest pair; the holder list
// as the page reads it (its count, then pages of 40 and 15 rows) with "全部股东" and with "前100"
// plus a type filter; the export's read of the whole list apart (export_ms, left out of the
// slowest figure); and the combined holding figures of the A+B report for the two newest pairs
// with 2,000 holder ids. Usage: bench_aboverview [aHolders] [bHolders] [dates] [runs]
// LUMO_BENCH_DB=<file>: generate into that file when it is missing, else time the one there.
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchfigures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbabholdingfigures.h"
#include "DBSrc/dbnewholderinfoforab.h"
#include "DBSrc/schema/dbschema.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    Logger::instance()->setLevel(LOG_WARN);
    const int aHolders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int bHolders = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20000;
    const int dates = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 40;
    const int runs = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 5;

    QTemporaryDir dir;
    QString error;
    fixtures::setLoginState(); // A "000001", B "200001", the A+B view
    // The generator writes the A register under the current stock; the page reads the A+B view.
    g_appConfig->currentStockCode = g_appConfig->aShareCode;
    fixtures::BenchCompanyOptions options;
    options.holders = aHolders;
    options.dates = dates;
    options.bHolders = bHolders;
    options.bStockCode = g_appConfig->bShareCode;
    options.bBothClassHolders = bHolders / 4;
    options.matchAB = true;
    if (fixtures::openBenchCompany(options, dir.path(), &error).isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }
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

    const QList<QPair<const char *, std::function<void()>>> queries = {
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
    qint64 exportMs = -1;
    testutil::BenchFigures figures;
    QString slowest;
    qint64 slowestMs = -1;
    for (const auto &q : queries) {
        QVector<qint64> times;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            q.second();
            times << t.elapsed();
        }
        std::sort(times.begin(), times.end());
        const qint64 median = times.at(times.size() / 2);
        std::printf("%-42s median_ms=%lld\n", q.first, median);
        figures.add(QString::fromLatin1(q.first) + QStringLiteral("_ms"), median);
        if (exportQuery == QLatin1String(q.first)) {
            exportMs = median;
        } else if (median > slowestMs) {
            slowestMs = median;
            slowest = QString::fromLatin1(q.first);
        }
    }
    fixtures::closeCompanyDatabase();
    figures.addText(QStringLiteral("slowest_query"), slowest);
    figures.add(QStringLiteral("slowest_ms"), slowestMs);
    figures.add(QStringLiteral("export_ms"), exportMs);
    figures.print();
    return 0;
}
