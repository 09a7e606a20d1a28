// Queries of the comparison analysis (trend page, its chart, the average-holding page and the
// one-click checks) on a generated company database: 40 register dates of 200,000 holdings
// each with full totals, a few controlling-holder accounts and one price row per date, and
// register files of the combined type "CA/CB". Prints the median time of each query over all
// dates. Usage: bench_comparison [holders] [dates] [runs]
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchfigures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholdercompare.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    Logger::instance()->setLevel(LOG_WARN);
    const int holders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int dates = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 40;
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;

    QTemporaryDir dir;
    QString error;
    fixtures::setLoginState();
    g_appConfig->currentStockCode = QStringLiteral("000001");
    fixtures::BenchCompanyOptions options;
    options.holders = holders;
    options.dates = dates;
    options.fullTotals = true;
    options.prices = true;
    options.controllingPerDate = 5;
    options.fileType = QStringLiteral("CA/CB");
    options.contacts = false;
    options.groupMembers = 0;
    if (fixtures::openBenchCompany(options, dir.path(), &error).isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }

    dbholderCompare db;
    const QStringList all = db.getDateList();
    const QString newest = all.value(0), oldest = all.value(all.size() - 1);
    const QString year = newest.left(4);
    std::printf("dates %lld, %s .. %s\n", qlonglong(all.size()), qPrintable(oldest), qPrintable(newest));
    const QList<QPair<const char *, std::function<void()>>> queries = {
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
    testutil::BenchFigures figures;
    QString slowest;
    double slowestMs = -1;
    for (const auto &q : queries) {
        QVector<double> times;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            q.second();
            times << t.nsecsElapsed() / 1.0e6;
        }
        std::sort(times.begin(), times.end());
        const double median = times.at(times.size() / 2);
        std::printf("%-36s median_ms=%.2f\n", q.first, median);
        figures.add(QString::fromLatin1(q.first) + QStringLiteral("_ms"), median, 2);
        if (median > slowestMs) {
            slowestMs = median;
            slowest = QString::fromLatin1(q.first);
        }
    }
    // What the pages show must be what the generator wrote: one row per date, every type "CA".
    const QList<QCOM_RangeDataItem *> rows = db.getRangeData(oldest, newest, 0);
    std::printf("rows %lld, newest price %s, two dates comparable %d, all comparable %d\n", qlonglong(rows.size()),
                rows.isEmpty() ? "" : qPrintable(rows.first()->closePrice), int(db.checkCompareFilesType(newest, oldest)),
                int(db.checkMultiCompareFilesType(all)));
    qDeleteAll(rows);
    fixtures::closeCompanyDatabase();
    figures.addText(QStringLiteral("slowest_query"), slowest);
    figures.add(QStringLiteral("slowest_ms"), slowestMs, 2);
    figures.print();
    return 0;
}
