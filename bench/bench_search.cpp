// The holder information inquiry on a generated company database: 40 register dates of 200,000
// holders (set-based SQL, no import; every 50th holder labelled), median time of the first
// search (whole range, no filters), a keyword, a label and a ratio-minimum search, what a click
// in the filter lists runs (one holder type; every region but one, which reads holder by holder),
// the first search as the page runs it (on the search's own thread and read-only connection,
// from the request to the result in the page's thread, the connection's opening with it; by turns
// with the same search on the page's thread, window_ms), the
// Excel export of the whole first result, and a raw baseline: one covering read of every holding
// row of the range, the least any search over the whole range has to do.
// Usage: bench_search [holders] [dates] [runs]   (a company of the size: 300000 6)
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchrun.h"

#include "DBSrc/Common/dbregiontable.h"
#include "DBSrc/dbholdersearch.h"
#include "DBSrc/holdersearchrunner.h"
#include "DBSrc/dbupdatedatabase.h"
#include "DBSrc/sqlitereader.h"
#include "common/AppConfig.h"
#include "common/HolderSearchExport.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include <cstdio>

namespace {

const char kUsage[] = "usage: bench_search [holders] [dates] [runs]\n"
                      "Times the holder information inquiry on a generated company (default 200000 40 5).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    const int runs = qMax(1, testutil::benchArgument(argc, argv, 3, 5));
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), testutil::benchArgument(argc, argv, 2, 40));
    g_appConfig->personId = QStringLiteral("P1");
    company.options.creditRowsPerDate = 2000;
    company.options.twoIdentityHolders = 1000;
    company.options.labelEvery = 50;
    if (!company.open())
        return 1;

    dbholdersearch db;
    const QStringList dateList = db.getDateList();
    HolderSearchCriteria all;
    all.typeCodes = QStringList{QStringLiteral("00")};
    all.regionNames = QStringList{QStringLiteral("全部")};
    all.dateFrom = dateList.value(dateList.size() - 1);
    all.dateTo = dateList.value(0);
    HolderSearchCriteria keyword = all;
    keyword.keyword = QStringLiteral("股东1234");
    HolderSearchCriteria label = all;
    label.labelCodes = QStringList{QStringLiteral("BL1")};
    HolderSearchCriteria ratio = all;
    ratio.ratioMin = QStringLiteral("0.0005");
    // The clicks of the filter lists: one type ticked; one region unticked from "全部".
    HolderSearchCriteria type = all;
    type.typeCodes = QStringList{QStringLiteral("01")};
    HolderSearchCriteria regions = all;
    regions.regionNames = dbRegionTable::getRegionNameList();
    regions.regionNames.removeAll(QStringLiteral("北京"));

    int found = 0;
    auto search = [&](const HolderSearchCriteria &c) {
        const QList<HolderSearchResultItem *> rows = db.getSearchList(c);
        found = rows.size();
        qDeleteAll(rows);
    };
    struct Figure
    {
        const char *key;
        qint64 ms;
        int rows;
    };
    QList<Figure> figures;
    for (const auto &entry : QList<QPair<const char *, const HolderSearchCriteria *>>{
             {"default", &all}, {"keyword", &keyword}, {"label", &label}, {"ratio", &ratio}, {"type", &type},
             {"regions", &regions}}) {
        qint64 cpu = 0;
        const qint64 ms = testutil::medianMs(runs, [&] { search(*entry.second); }, &cpu);
        figures.append({entry.first, ms, found});
        std::printf("%-8s median_ms=%lld cpu_ms=%lld rows=%d\n", entry.first, ms, cpu, found);
        std::fflush(stdout);
    }

    // The first search as the page runs it: asked for here, read on the search's thread through
    // a connection of its own, its result back in this thread.
    HolderSearchRunner runner;
    int threadRows = 0;
    bool threadFailed = false;
    QObject::connect(&runner, &HolderSearchRunner::finished,
                     [&](QList<HolderSearchResultItem *> rows, bool failed, dbfailure::Kind) {
                         threadRows = rows.size();
                         threadFailed = failed;
                         qDeleteAll(rows);
                     });
    // By turns with the same search on this thread (the window's): a process that has searched
    // many times searches slower than a fresh one (its heap), so only figures taken together
    // compare the two threads.
    QVector<qint64> threadTimes, threadCpus, windowTimes;
    for (int r = 0; r < runs; ++r) {
        windowTimes << testutil::medianMs(1, [&] { search(all); });
        qint64 cpu = 0;
        threadTimes << testutil::medianMs(1, [&] {
            QEventLoop loop;
            const QMetaObject::Connection done = QObject::connect(&runner, &HolderSearchRunner::finished, &loop, &QEventLoop::quit);
            runner.start(all);
            loop.exec();
            QObject::disconnect(done);
        }, &cpu);
        threadCpus << cpu;
    }
    const qint64 threadMs = testutil::medianOf(threadTimes), windowMs = testutil::medianOf(windowTimes);
    std::printf("thread   median_ms=%lld cpu_ms=%lld rows=%d%s (the window's thread by turns: %lld ms)\n", threadMs,
                testutil::medianOf(threadCpus), threadRows, threadFailed ? " (failed)" : "", windowMs);
    std::fflush(stdout);

    // The export of the whole first result, as the page writes it when "全选" is checked.
    const QList<HolderSearchResultItem *> result = db.getSearchList(all);
    const QString xlsx = company.filePath(QStringLiteral("search.xlsx"));
    qint64 exportCpu = 0;
    const qint64 exportMs = testutil::medianMs(qMin(runs, 3), [&] {
        QList<QStringList> rows;
        rows.reserve(result.size());
        for (int i = 0; i < result.size(); ++i)
            rows.append(holdersearchexport::rowFromResult(*result.at(i), i + 1));
        if (!holdersearchexport::writeWorkbook(xlsx, holdersearchexport::workbookHeaders(), rows))
            std::fprintf(stderr, "export failed\n");
    }, &exportCpu);
    std::printf("export   median_ms=%lld cpu_ms=%lld rows=%d\n", exportMs, exportCpu, int(result.size()));
    qDeleteAll(result);

    // The floor: every holding row of the range read once through the covering index.
    qint64 rawRows = 0, rawCpu = 0;
    const qint64 rawMs = testutil::medianMs(runs, [&] {
        SqliteReader reader;
        reader.prepare(g_workDb, QStringLiteral("SELECT holderId, currentAnalyzeDate, totalCount, totalRatio, "
                                                "creditHoldingCount FROM holdingDetailTable WHERE stockCode = :stockCode "
                                                "AND +currentAnalyzeDate >= :dateFrom AND +currentAnalyzeDate <= :dateTo "
                                                "ORDER BY holderId, currentAnalyzeDate"));
        reader.bindText(QStringLiteral(":stockCode"), g_appConfig->currentStockCode);
        reader.bindText(QStringLiteral(":dateFrom"), all.dateFrom);
        reader.bindText(QStringLiteral(":dateTo"), all.dateTo);
        rawRows = 0;
        qint64 sum = 0;
        while (reader.next()) {
            sum += reader.int64(2);
            ++rawRows;
        }
        if (sum < 0)
            std::printf(" ");
    }, &rawCpu);
    std::printf("raw      median_ms=%lld cpu_ms=%lld rows=%lld\n", rawMs, rawCpu, rawRows);
    fixtures::closeCompanyDatabase();

    std::printf("default_ms=%lld keyword_ms=%lld label_ms=%lld ratio_ms=%lld type_ms=%lld regions_ms=%lld thread_ms=%lld "
                "window_ms=%lld export_ms=%lld raw_ms=%lld\n",
                figures.at(0).ms, figures.at(1).ms, figures.at(2).ms, figures.at(3).ms, figures.at(4).ms, figures.at(5).ms,
                threadMs, windowMs, exportMs, rawMs);
    return 0;
}
