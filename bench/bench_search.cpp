// The holder information inquiry on a generated company database: 40 register dates of 200,000
// holders (set-based SQL, no import; every 50th holder labelled), median time of the first
// search (whole range, no filters), a keyword, a label and a ratio-minimum search, the Excel
// export of the whole first result, and a raw baseline: one covering read of every holding row
// of the range, the least any search over the whole range has to do.
// Usage: bench_search [holders] [dates] [runs]
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholdersearch.h"
#include "DBSrc/dbupdatedatabase.h"
#include "DBSrc/sqlitereader.h"
#include "common/AppConfig.h"
#include "common/HolderSearchExport.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>

namespace {

qint64 cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The median wall time of the runs; cpu, when given, receives the median processor time (on a
// loaded machine the wall time includes the waits for a core, the processor time does not).
qint64 median(int runs, const std::function<void()> &work, qint64 *cpu = nullptr)
{
    QVector<qint64> times, cpuTimes;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const qint64 cpuStart = cpuMs();
        work();
        times << t.elapsed();
        cpuTimes << cpuMs() - cpuStart;
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    if (cpu)
        *cpu = cpuTimes.at(cpuTimes.size() / 2);
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    Logger::instance()->setLevel(LOG_WARN);
    const int holders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int dates = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 40;
    const int runs = qMax(1, argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5);

    QTemporaryDir dir;
    QString error;
    fixtures::setLoginState();
    g_appConfig->currentStockCode = QStringLiteral("000001");
    g_appConfig->personId = QStringLiteral("P1");
    fixtures::BenchCompanyOptions options;
    options.holders = holders;
    options.dates = dates;
    options.creditRowsPerDate = 2000;
    options.twoIdentityHolders = 1000;
    options.labelEvery = 50;
    if (fixtures::openBenchCompany(options, dir.path(), &error).isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }
    std::fflush(stdout);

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
             {"default", &all}, {"keyword", &keyword}, {"label", &label}, {"ratio", &ratio}}) {
        qint64 cpu = 0;
        const qint64 ms = median(runs, [&] { search(*entry.second); }, &cpu);
        figures.append({entry.first, ms, found});
        std::printf("%-8s median_ms=%lld cpu_ms=%lld rows=%d\n", entry.first, ms, cpu, found);
        std::fflush(stdout);
    }

    // The export of the whole first result, as the page writes it when "全选" is checked.
    const QList<HolderSearchResultItem *> result = db.getSearchList(all);
    const QString xlsx = dir.filePath(QStringLiteral("search.xlsx"));
    qint64 exportCpu = 0;
    const qint64 exportMs = median(qMin(runs, 3), [&] {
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
    const qint64 rawMs = median(runs, [&] {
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

    std::printf("default_ms=%lld keyword_ms=%lld label_ms=%lld ratio_ms=%lld export_ms=%lld raw_ms=%lld\n",
                figures.at(0).ms, figures.at(1).ms, figures.at(2).ms, figures.at(3).ms, exportMs, rawMs);
    return 0;
}
