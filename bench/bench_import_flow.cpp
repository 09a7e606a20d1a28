// Import throughput and memory of the whole flow: a generated CA dBASE register goes through
// the reader, the converter, the writer and the totals into an empty company database, then a
// second register date whose holders are all known already.
//
// Usage: bench_import_flow [rows ...]   (default: 200000 1000000)
// Each size runs in a child process of its own, so that one size's heap does not weigh on the
// next; the child writes both registers first and then measures the import's own peak: the
// resident memory at its highest during the first import minus the resident memory before it
// (the peak is reset after the fixtures are written). The register file's size, the time per
// row and the rows per second are printed per size; the last line gathers the 200,000 and
// 1,000,000 figures.
//
// LUMO_BENCH_WITHOUT_INDEXES (index names separated by commas) drops those indexes first, to
// weigh what an index costs the import.
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "testutil/benchrun.h"
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "import/registerimportflow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// One size, in this process: prints "result rows=.. first_rows_per_s=.. second_rows_per_s=..
// peak_mb=.. file_mb=.. us_per_row=.." as its last line.
int runOne(int holders)
{
    AppConfig config;
    config.currentStockCode = config.aShareCode = QStringLiteral("000001");
    config.shareStructure = QStringLiteral("0");
    config.belongsPlate = QStringLiteral("00");
    g_appConfig = &config;

    QTemporaryDir dir;
    QString error;
    if (fixtures::createCompanyDatabase(dir.path(), &error, true).isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString &index : qEnvironmentVariable("LUMO_BENCH_WITHOUT_INDEXES").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QSqlQuery drop(g_workDb);
        if (!drop.exec(QStringLiteral("DROP INDEX ") + index.trimmed())) {
            std::fprintf(stderr, "cannot drop index %s\n", qPrintable(index));
            return 1;
        }
    }
    const QString first = dir.filePath(QStringLiteral("DQMC01_000001_20170630.dbf"));
    const QString second = dir.filePath(QStringLiteral("DQMC01_000001_20170929.dbf"));
    if (!fixtures::writeLargeCaRegister(first, holders) || !fixtures::writeLargeCaRegister(second, holders, "2017-09-29")) {
        std::fprintf(stderr, "cannot write the registers\n");
        return 1;
    }
    const double fileMb = QFileInfo(first).size() / (1024.0 * 1024.0);

    ScriptedPromptHandler prompts; // acknowledges the closing information box
    RegisterImportFlow flow;
    flow.importer.setBaseDir(testutil::stageDir());
    flow.loadContext();
    double rates[2] = {0, 0};
    double peakMb = -1;
    const QString files[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        const long before = testutil::processStatusKb("VmRSS");
        const bool peakReset = i == 0 && testutil::resetPeakMemory();
        QElapsedTimer t;
        t.start();
        const int r = flow.importSingle(files[i]);
        const double s = t.nsecsElapsed() / 1e9;
        if (r != RegisterImportFlow::Written) {
            std::fprintf(stderr, "import %d failed (%d): %s\n", i + 1, r, qPrintable(flow.lastFailure));
            return 1;
        }
        if (i == 0)
            peakMb = peakReset ? (testutil::processStatusKb("VmHWM") - before) / 1024.0 : -1;
        rates[i] = holders / s;
        std::printf("%s date: %d rows in %.2f s, %.0f rows/s, %.2f us/row\n", i == 0 ? "first" : "second", holders, s,
                    rates[i], s * 1e6 / holders);
        std::fflush(stdout);
    }
    if (!prompts.unexpectedQuestions.isEmpty()) { // neither import has anything to ask
        std::fprintf(stderr, "unexpected question: %s\n", qPrintable(prompts.unexpectedQuestions.first().text));
        return 1;
    }
    fixtures::closeCompanyDatabase();
    std::printf("register file %.1f MB, import peak %.0f MB (limit 2 x file + 100 = %.0f MB)\n", fileMb, peakMb,
                2 * fileMb + 100);
    std::printf("result rows=%d first_rows_per_s=%.0f second_rows_per_s=%.0f peak_mb=%.0f file_mb=%.1f us_per_row=%.3f\n",
                holders, rates[0], rates[1], peakMb, fileMb, 1e6 / rates[0]);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    Logger::instance()->setLevel(LOG_WARN);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one"))
        return runOne(args.value(1).toInt());

    QList<int> sizes;
    for (const QString &a : args)
        sizes << a.toInt();
    if (sizes.isEmpty())
        sizes = {200000, 1000000};
    QMap<int, QMap<QString, QString>> results;
    for (int rows : sizes) {
        if (!testutil::runBenchChild({QStringLiteral("--one"), QString::number(rows)}, &results[rows])) {
            std::fprintf(stderr, "the run of %d rows failed\n", rows);
            return 1;
        }
    }
    auto figure = [&results](int rows, const char *key) {
        return results.contains(rows) ? results[rows].value(QString::fromLatin1(key)) : QStringLiteral("-");
    };
    std::printf("rows_per_s_200k=%s rows_per_s_1m=%s peak_mb_200k=%s peak_mb_1m=%s file_mb_1m=%s\n",
                qPrintable(figure(200000, "first_rows_per_s")), qPrintable(figure(1000000, "first_rows_per_s")),
                qPrintable(figure(200000, "peak_mb")), qPrintable(figure(1000000, "peak_mb")),
                qPrintable(figure(1000000, "file_mb")));
    return 0;
}
