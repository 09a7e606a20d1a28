// Import throughput and memory of the whole flow: a generated dBASE register (a Shenzhen CA2/CB2
// register, or a Shanghai t1 register) goes through the reader, the converter, the writer and
// the totals into an empty company database, then a second register date whose holders are all
// known already.
//
// Usage: bench_import_flow [[t1:]rows[@stored] ...]   (default: 200000 1000000 t1:1000000)
// A size alone is a CA2/CB2 register, "t1:" before it a t1 register (31 fields a record, the
// layout bench_xlsx's t1 workbook carries). "@stored" after it imports the register into a
// company that holds that many identities already (other holders than the register's, with ID
// numbers, addresses and one-code accounts, at two earlier register dates; made with set-based
// SQL as the page benches' company is, once per bench run, or kept in the file that
// LUMO_BENCH_STORED_DB names and reused from there, whatever its size: each run says how many
// identities its company holds), e.g. "22@1000000 200000 200000@1000000".
// Each run goes in a child process of its own, so that one run's heap does not weigh on the
// next; the child writes both registers first and then measures the import's own peak: the
// resident memory at its highest during the first import minus the resident memory before it
// (the peak is reset after the fixtures are written). The register file's size, the time per
// row and the rows per second are printed per run; the last line gathers, per run into a stored
// company, its seconds, rows per second and peak and their ratios to the same register's run
// into an empty company where that ran too ("<rows>_at_<stored>_s", "_rows_per_s", "_peak_mb",
// "_rate_ratio", "_cpu_rate_ratio" of processor times, "_peak_ratio"), then the CA2/CB2 200,000
// and 1,000,000 figures and the t1 1,000,000 ones.
//
// LUMO_BENCH_WITHOUT_INDEXES (index names separated by commas) drops those indexes first, to
// weigh what an index costs the import.
// LUMO_BENCH_TRACE=<ms> prints each statement that runs at least that long; LUMO_BENCH_TRACE=sum
// prints after each import the time each statement took in all, the slowest first.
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
#include <QDir>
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

// One register of `holders` holders, in this process, into an empty company or a copy of
// storedCompany: prints "result rows=.. first_s=.. first_rows_per_s=.. second_rows_per_s=..
// peak_mb=.. file_mb=.. us_per_row=.." as its last line.
int runOne(const Register &reg, int holders, const QString &storedCompany)
{
    AppConfig config;
    QTemporaryDir dir;
    if (!fixtures::openImportBenchCompany(config, reg.stock, reg.plate, dir.path(), storedCompany))
        return 1;
    if (!storedCompany.isEmpty())
        std::printf("into a company of %s identities\n",
                    qPrintable(testutil::benchScalar(QStringLiteral("SELECT COUNT(*) FROM holderInfoTable"))));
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
    double firstSeconds = 0;
    double firstCpuSeconds = 0;
    double peakMb = -1;
    const QString files[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        const long before = testutil::processStatusKb("VmRSS");
        const bool peakReset = i == 0 && testutil::resetPeakMemory();
        const double cpuBefore = testutil::processCpuSeconds();
        QElapsedTimer t;
        t.start();
        const int r = flow.importSingle(files[i]);
        const double s = t.nsecsElapsed() / 1e9;
        const double cpu = testutil::processCpuSeconds() - cpuBefore;
        if (r != RegisterImportFlow::Written) {
            std::fprintf(stderr, "import %d failed (%d): %s\n", i + 1, r, qPrintable(flow.lastFailure));
            return 1;
        }
        if (i == 0) {
            peakMb = peakReset ? (testutil::processStatusKb("VmHWM") - before) / 1024.0 : -1;
            firstSeconds = s;
            firstCpuSeconds = cpu;
        }
        rates[i] = holders / s;
        std::printf("%s date: %d rows in %.2f s (processor %.2f s), %.0f rows/s, %.2f us/row\n",
                    i == 0 ? "first" : "second", holders, s, cpu, rates[i], s * 1e6 / holders);
        fixtures::printStatementTotals(i == 0 ? "the first date" : "the second date");
        std::fflush(stdout);
    }
    if (!prompts.unexpectedQuestions.isEmpty()) { // neither import has anything to ask
        std::fprintf(stderr, "unexpected question: %s\n", qPrintable(prompts.unexpectedQuestions.first().text));
        return 1;
    }
    fixtures::closeCompanyDatabase();
    std::printf("register file %.1f MB, import peak %.0f MB (limit 2 x file + 100 = %.0f MB)\n", fileMb, peakMb,
                2 * fileMb + 100);
    std::printf("result rows=%d first_s=%.3f first_cpu_s=%.3f first_rows_per_s=%.0f second_rows_per_s=%.0f peak_mb=%.0f "
                "file_mb=%.1f us_per_row=%.3f\n",
                holders, firstSeconds, firstCpuSeconds, rates[0], rates[1], peakMb, fileMb, 1e6 / rates[0]);
    return 0;
}

// A company of `identities` stored holders for the register's stock, generated into dir (or
// kept in LUMO_BENCH_STORED_DB): its file, or an empty text when it cannot be made.
QString storedCompany(const Register &reg, int identities, const QString &dir)
{
    const QString keep = qEnvironmentVariable("LUMO_BENCH_STORED_DB");
    if (!keep.isEmpty() && QFile::exists(keep)) {
        std::printf("reusing %s\n", qPrintable(keep));
        return keep;
    }
    AppConfig config;
    if (!fixtures::openImportBenchCompany(config, reg.stock, reg.plate, dir))
        return QString();
    fixtures::BenchCompanyOptions options;
    options.holders = identities;
    options.dates = 2;
    QElapsedTimer t;
    t.start();
    QString error;
    if (!fixtures::generateBenchCompany(options, &error)) {
        std::fprintf(stderr, "cannot generate the stored company: %s\n", qPrintable(error));
        return QString();
    }
    fixtures::closeCompanyDatabase();
    std::printf("generated a company of %d identities in %.1f s\n", identities, t.elapsed() / 1000.0);
    const QString file = QDir(dir).filePath(QStringLiteral("company.db"));
    if (keep.isEmpty())
        return file;
    return QFile::rename(file, keep) ? keep : QString();
}

// 22 as "22", 200000 as "200k", 1000000 as "1m".
QString countName(int n)
{
    if (n >= 1000000 && n % 1000000 == 0)
        return QString::number(n / 1000000) + QLatin1Char('m');
    if (n >= 1000 && n % 1000 == 0)
        return QString::number(n / 1000) + QLatin1Char('k');
    return QString::number(n);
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
                return runOne(reg, args.value(2).toInt(), args.value(3));
        return 1;
    }

    // The runs: register, holders and stored identities, each argument "[t1:]rows[@stored]".
    struct Run
    {
        const Register *reg;
        int rows;
        int stored;
    };
    QList<Run> runs;
    for (const QString &a : args.isEmpty() ? QStringList{"200000", "1000000", "t1:1000000"} : args) {
        const Register *reg = &kRegisters[0];
        for (const Register &r : kRegisters)
            if (*r.prefix && a.startsWith(QLatin1String(r.prefix)))
                reg = &r;
        const QStringList sizes = a.mid(int(qstrlen(reg->prefix))).split(QLatin1Char('@'));
        runs.append({reg, sizes.value(0).toInt(), sizes.value(1).toInt()});
    }
    QTemporaryDir companies;
    QMap<QString, QString> companyFiles; // by "<layout> <stored>"
    QMap<QString, QMap<QString, QString>> results; // by "<layout> <rows>" or "<layout> <rows>@<stored>"
    for (const Run &run : runs) {
        const QString key = QString::fromLatin1(run.reg->key);
        QStringList arguments{QStringLiteral("--one"), key, QString::number(run.rows)};
        QString name = key + QLatin1Char(' ') + QString::number(run.rows);
        if (run.stored > 0) {
            const QString company = key + QLatin1Char(' ') + QString::number(run.stored);
            if (!companyFiles.contains(company)) {
                QDir(companies.path()).mkpath(QString::number(companyFiles.size()));
                companyFiles[company] = storedCompany(*run.reg, run.stored,
                                                      companies.filePath(QString::number(companyFiles.size())));
            }
            if (companyFiles[company].isEmpty())
                return 1;
            arguments << companyFiles[company];
            name += QLatin1Char('@') + QString::number(run.stored);
        }
        if (!testutil::runBenchChild(arguments, &results[name])) {
            std::fprintf(stderr, "the run of %s %d rows failed\n", run.reg->key, run.rows);
            return 1;
        }
    }
    auto figure = [&results](const char *key, int rows, const char *name) {
        const QString run = QString::fromLatin1(key) + QLatin1Char(' ') + QString::number(rows);
        return results.contains(run) ? results[run].value(QString::fromLatin1(name)) : QStringLiteral("-");
    };
    // Each run into a stored company, beside the same register's run into an empty one: the
    // ratios of the rates (wall clock, and processor time, which other jobs on the machine do
    // not stretch) and of the peaks.
    QString stored;
    for (const Run &run : runs) {
        if (run.stored <= 0)
            continue;
        const QString key = QString::fromLatin1(run.reg->key);
        const QMap<QString, QString> into = results.value(key + QStringLiteral(" %1@%2").arg(run.rows).arg(run.stored));
        const QMap<QString, QString> empty = results.value(key + QLatin1Char(' ') + QString::number(run.rows));
        const QString name = QStringLiteral("%1%2_at_%3_").arg(*run.reg->prefix ? QStringLiteral("t1_") : QString(),
                                                                countName(run.rows), countName(run.stored));
        auto add = [&stored, &name](const char *figure, const QString &value) {
            stored += name + QLatin1String(figure) + QLatin1Char('=') + value + QLatin1Char(' ');
        };
        // into / empty (or empty / into), "-" without the run into an empty company.
        auto ratio = [&into, &empty](const char *figure, bool inverse) {
            const double a = into.value(QLatin1String(figure)).toDouble();
            const double b = empty.value(QLatin1String(figure)).toDouble();
            return a > 0 && b > 0 ? QString::number(inverse ? b / a : a / b, 'f', 2) : QStringLiteral("-");
        };
        add("s", into.value(QStringLiteral("first_s")));
        add("rows_per_s", into.value(QStringLiteral("first_rows_per_s")));
        add("peak_mb", into.value(QStringLiteral("peak_mb")));
        add("rate_ratio", ratio("first_rows_per_s", false));
        add("cpu_rate_ratio", ratio("first_cpu_s", true));
        add("peak_ratio", ratio("peak_mb", false));
    }
    std::printf("%srows_per_s_200k=%s rows_per_s_1m=%s peak_mb_200k=%s peak_mb_1m=%s file_mb_1m=%s "
                "t1_rows_per_s_1m=%s t1_peak_mb_1m=%s t1_file_mb_1m=%s\n",
                qPrintable(stored),
                qPrintable(figure("CACB2", 200000, "first_rows_per_s")),
                qPrintable(figure("CACB2", 1000000, "first_rows_per_s")), qPrintable(figure("CACB2", 200000, "peak_mb")),
                qPrintable(figure("CACB2", 1000000, "peak_mb")), qPrintable(figure("CACB2", 1000000, "file_mb")),
                qPrintable(figure("T1", 1000000, "first_rows_per_s")), qPrintable(figure("T1", 1000000, "peak_mb")),
                qPrintable(figure("T1", 1000000, "file_mb")));
    return 0;
}
