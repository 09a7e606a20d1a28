// The two-period comparison on a generated company: 40 register dates x 200,000 holders, a few
// hundred holders with a second account on their holderId, a bonus event between the last two
// dates and one holder group. Prints the median time of the comparison query of the last two
// dates (all holders, and the top 1000), of the page's first page fill and of the all-holders
// Excel export. Usage: bench_twoperiod [holders] [dates] [runs]
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include "DBSrc/dbdatecomparedetail.h"
#include "DBSrc/dbexportwordreport.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/TwoPeriodExport.h"
#include "common/constants.h"
#include "forms/twoperiod/datecomparedetailformlo_contrast.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double median(int runs, const std::function<void()> &work)
{
    QVector<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        times << t.nsecsElapsed() / 1.0e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Logger::instance()->setLevel(LOG_WARN);
    const int holders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int dates = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 40;
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;

    QTemporaryDir dir;
    QString error;
    if (fixtures::createCompanyDatabase(dir.path(), &error, true).isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }
    fixtures::setLoginState();
    g_appConfig->currentStockCode = QStringLiteral("000001");
    QElapsedTimer generation;
    generation.start();
    fixtures::BenchCompanyOptions options;
    options.holders = holders;
    options.dates = dates;
    options.twoIdentityHolders = 300;
    options.bonusBeforeLastDate = true;
    options.groupMembers = 500;
    if (!fixtures::generateBenchCompany(options, &error)) {
        std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("generated %d dates x %d holders in %lld ms\n", dates, holders, generation.elapsed());
    const QStringList all = fixtures::benchDates(dates);
    const QString p1 = all.last(), p2 = all.value(all.size() - 2);

    dbDateCompareDetail db;
    db.setStockDividendList(p1, p2);
    const QString kinds = QStringLiteral("01,02,03,04,05");
    int rowsAll = 0, rowsTop = 0;
    const double queryAll = median(runs, [&] {
        const QList<QCOM_HolderCompareItem *> rows =
            db.getCompareList({"00"}, kinds, p1, p2, "0", {"00"}, QString(), QString(), QString(), QString());
        rowsAll = rows.size();
        qDeleteAll(rows);
    });
    const double queryTop = median(runs, [&] {
        const QList<QCOM_HolderCompareItem *> rows =
            db.getCompareList({"00"}, kinds, p1, p2, "1000", {"00"}, QString(), QString(), QString(), QString());
        rowsTop = rows.size();
        qDeleteAll(rows);
    });
    std::printf("factors %lld, rows all %d, rows top1000 %d\n", qlonglong(db.getStockDividendList().size()), rowsAll,
                rowsTop);

    // The page opens with the all-holders comparison; the fill is what follows the query.
    QTabWidget tabs;
    auto *page = new dateCompareDetailFormLO_contrast(p1, p2, &tabs, QString());
    tabs.addTab(page, QStringLiteral("two-period"));
    tabs.resize(1300, 800);
    const double fill = median(runs, [&] { page->showFirstPage(); });

    dbExportWordReport report;
    twoperiodexport::Input input;
    input.dateP1 = p1;
    input.dateP2 = p2;
    input.rows = page->compareRows();
    input.factors = db.getStockDividendExcelList(p1, p2);
    input.totalShares1 = db.setSharesOutstanding(p1);
    input.totalShares2 = db.setSharesOutstanding(p2);
    input.totalCountText1 = report.getTotalCount(p1);
    input.totalCountText2 = report.getTotalCount(p2);
    input.totalsLabel = QStringLiteral("合    计");
    input.rankAtP1 = [&db, p1](qint64 count) { return db.getGroupTotalCountRankAtAll(count, p1); };
    const QString path = dir.filePath(QStringLiteral("twoperiod.xlsx"));
    bool saved = true;
    const double exportMs = median(qMin(runs, 3), [&] { saved = twoperiodexport::writeWorkbook(path, input) && saved; });
    std::printf("export rows %lld saved %d size %lld\n", qlonglong(input.rows.size()), int(saved),
                qlonglong(QFileInfo(path).size()));
    fixtures::closeCompanyDatabase();
    std::printf("query_all_ms=%.0f query_top1000_ms=%.0f fill_ms=%.0f export_ms=%.0f\n", queryAll, queryTop, fill,
                exportMs);
    return 0;
}
