// Import throughput and memory of the whole flow: a generated dBASE register (a Shenzhen CA2/CB2
// register, or a Shanghai t1 register) goes through the reader, the converter, the writer and
// the totals into an empty company database, then a second register date whose holders are all
// known already.
//
// Usage: bench_import_flow [[t1:]rows ...]   (default: 200000 1000000 t1:1000000)
// A size alone is a CA2/CB2 register, "t1:" before it a t1 register (31 fields a record, the
// layout bench_xlsx's t1 workbook carries). Each run goes in a child process of its own, so that
// one run's heap does not weigh on the next; the child writes both registers first and then
// measures the import's own peak: the resident memory at its highest during the first import
// minus the resident memory before it (the peak is reset after the fixtures are written). The
// register file's size, the time per row and the rows per second are printed per run; the last
// line gathers the CA2/CB2 200,000 and 1,000,000 figures and the t1 1,000,000 ones.
//
// LUMO_BENCH_WITHOUT_INDEXES (index names separated by commas) drops those indexes first, to
// weigh what an index costs the import.
#include "fixtures/benchcompany.h"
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

struct Register
{
    const char *prefix; // of a size on the command line
    const char *key;    // layout
    const char *first, *second; // the names a depository gives the files of the two dates
    const char *plate;  // the board of the company that imports them
    const char *stock;
};

const Register kRegisters[] = {
    {"", "CACB2", "DQMC01_000001_20170630.dbf", "DQMC01_000001_20170929.dbf", "00", "000001"},
    {"t1:", "T1", "t160000020170630all.c30", "t160000020170929all.c30", "04", "600000"}};

// One register of `holders` holders, in this process: prints "result rows=.. first_rows_per_s=..
// second_rows_per_s=.. peak_mb=.. file_mb=.. us_per_row=.." as its last line.
int runOne(const Register &reg, int holders)
{
    AppConfig config;
    QTemporaryDir dir;
    if (!fixtures::openImportBenchCompany(config, reg.stock, reg.plate, dir.path()))
        return 1;
    for (const QString &index : qEnvironmentVariable("LUMO_BENCH_WITHOUT_INDEXES").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QSqlQuery drop(g_workDb);
        if (!drop.exec(QStringLiteral("DROP INDEX ") + index.trimmed())) {
            std::fprintf(stderr, "cannot drop index %s\n", qPrintable(index));
            return 1;
        }
    }
    const QString key = QString::fromLatin1(reg.key);
    const QString first = dir.filePath(QString::fromLatin1(reg.first));
    const QString second = dir.filePath(QString::fromLatin1(reg.second));
    if (!fixtures::writeLargeDbfRegister(first, key, holders)
        || !fixtures::writeLargeDbfRegister(second, key, holders, "2017-09-29")) {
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
    if (args.value(0) == QLatin1String("--one")) {
        for (const Register &reg : kRegisters)
            if (args.value(1) == QLatin1String(reg.key))
                return runOne(reg, args.value(2).toInt());
        return 1;
    }

    // The runs: (register, holders), each argument "[t1:]rows".
    QList<QPair<const Register *, int>> runs;
    for (const QString &a : args.isEmpty() ? QStringList{"200000", "1000000", "t1:1000000"} : args) {
        const Register *reg = &kRegisters[0];
        for (const Register &r : kRegisters)
            if (*r.prefix && a.startsWith(QLatin1String(r.prefix)))
                reg = &r;
        runs.append({reg, a.mid(int(qstrlen(reg->prefix))).toInt()});
    }
    QMap<QString, QMap<QString, QString>> results; // by "<layout> <rows>"
    for (const auto &run : runs) {
        const QString key = QString::fromLatin1(run.first->key);
        if (!testutil::runBenchChild({QStringLiteral("--one"), key, QString::number(run.second)},
                                     &results[key + QLatin1Char(' ') + QString::number(run.second)])) {
            std::fprintf(stderr, "the run of %s %d rows failed\n", run.first->key, run.second);
            return 1;
        }
    }
    auto figure = [&results](const char *key, int rows, const char *name) {
        const QString run = QString::fromLatin1(key) + QLatin1Char(' ') + QString::number(rows);
        return results.contains(run) ? results[run].value(QString::fromLatin1(name)) : QStringLiteral("-");
    };
    std::printf("rows_per_s_200k=%s rows_per_s_1m=%s peak_mb_200k=%s peak_mb_1m=%s file_mb_1m=%s "
                "t1_rows_per_s_1m=%s t1_peak_mb_1m=%s t1_file_mb_1m=%s\n",
                qPrintable(figure("CACB2", 200000, "first_rows_per_s")),
                qPrintable(figure("CACB2", 1000000, "first_rows_per_s")), qPrintable(figure("CACB2", 200000, "peak_mb")),
                qPrintable(figure("CACB2", 1000000, "peak_mb")), qPrintable(figure("CACB2", 1000000, "file_mb")),
                qPrintable(figure("T1", 1000000, "first_rows_per_s")), qPrintable(figure("T1", 1000000, "peak_mb")),
                qPrintable(figure("T1", 1000000, "file_mb")));
    return 0;
}
