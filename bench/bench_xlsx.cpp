// Workbook registers as large as a sheet holds: a CA2/CB2 register (16 columns) and a Shanghai
// t1 register (31 columns) of 1,048,576 sheet rows each, written as a spreadsheet program writes
// them (number fields as numbers, texts as shared strings), are imported through the
// data-management page's flow into an empty company database, and then read once more on their
// own (the sheet streamed, every cell's value taken).
//
// Usage: bench_xlsx [sheet rows]   (default 1048576)
// Each register runs in a child process of its own, so that one's heap does not weigh on the
// other; the child writes the workbook first and then measures the import's own peak: the
// resident memory at its highest during the import minus the resident memory before it (as
// bench_import_flow measures the same register as a dBASE file). The last line gathers the
// rows per second of the import and of the read, and the import's peak, of both registers.
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "fixtures/registerworkbooks.h"
#include "testutil/benchfigures.h"
#include "testutil/benchrun.h"
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "import/registerimportflow.h"
#include "platform/xlsx/xlsxsheetreader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct Register
{
    const char *key;    // layout
    const char *name;   // the name a depository gives the file
    const char *plate;  // the board of the company that imports it
    const char *stock;
};

const Register kRegisters[] = {{"CACB2", "DQMC01_000001_20170630.xlsx", "00", "000001"},
                               {"T1", "t160000020170630all.xlsx", "04", "600000"}};

// One register, in this process: prints "result rows=.. rows_per_s=.. read_rows_per_s=..
// peak_mb=.. file_mb=.." as its last line.
int runOne(const Register &reg, int sheetRows)
{
    AppConfig config;
    QTemporaryDir dir;
    if (!fixtures::openImportBenchCompany(config, reg.stock, reg.plate, dir.path()))
        return 1;
    const QString key = QString::fromLatin1(reg.key);
    // The sheet's rows: the column names, the register's own summary records, the holders.
    const int holders = sheetRows - 1 - fixtures::largeRegister(key, 0, QString(), nullptr);
    const QString file = dir.filePath(QString::fromLatin1(reg.name));
    QElapsedTimer t;
    t.start();
    if (!fixtures::writeLargeXlsxRegister(file, key, holders)) {
        std::fprintf(stderr, "cannot write the workbook\n");
        return 1;
    }
    const double fileMb = QFileInfo(file).size() / (1024.0 * 1024.0);
    std::printf("%s: %d sheet rows, %.1f MB, written in %.1f s\n", reg.key, sheetRows, fileMb, t.nsecsElapsed() / 1e9);
    std::fflush(stdout);

    ScriptedPromptHandler prompts; // acknowledges the closing information box
    RegisterImportFlow flow;
    flow.importer.setBaseDir(testutil::stageDir());
    flow.loadContext();
    const long before = testutil::processStatusKb("VmRSS");
    const bool peakReset = testutil::resetPeakMemory();
    t.restart();
    double cpu = testutil::processCpuSeconds();
    const int r = flow.importSingle(file);
    const double importSecs = t.nsecsElapsed() / 1e9;
    const double importCpu = testutil::processCpuSeconds() - cpu;
    if (r != RegisterImportFlow::Written) {
        std::fprintf(stderr, "the import failed (%d): %s\n", r, qPrintable(flow.lastFailure));
        return 1;
    }
    const double peakMb = peakReset ? (testutil::processStatusKb("VmHWM") - before) / 1024.0 : -1;
    std::printf("%s: imported in %.2f s (processor %.2f s), %.0f rows/s, peak %.0f MB\n", reg.key, importSecs,
                importCpu, sheetRows / importSecs, peakMb);
    std::fflush(stdout);

    // The reading alone: every cell's value, as the converters take them.
    t.restart();
    cpu = testutil::processCpuSeconds();
    qint64 cells = 0;
    {
        Xlsx::SheetReader sheet;
        Xlsx::SheetReader::Row row;
        if (!sheet.open(file)) {
            std::fprintf(stderr, "cannot read the workbook: %s\n", qPrintable(sheet.errorString()));
            return 1;
        }
        while (sheet.readRow(&row))
            for (const Xlsx::SheetReader::Cell &c : row.cells)
                cells += sheet.value(c).isValid() ? 1 : 0;
        if (sheet.error() != Xlsx::SheetReader::Error::None) {
            std::fprintf(stderr, "the workbook did not read to its end: %s\n", qPrintable(sheet.errorString()));
            return 1;
        }
    }
    const double readSecs = t.nsecsElapsed() / 1e9;
    std::printf("%s: read %lld cells in %.2f s (processor %.2f s)\n", reg.key, cells, readSecs,
                testutil::processCpuSeconds() - cpu);
    if (!prompts.unexpectedQuestions.isEmpty()) {
        std::fprintf(stderr, "unexpected question: %s\n", qPrintable(prompts.unexpectedQuestions.first().text));
        return 1;
    }
    fixtures::closeCompanyDatabase();
    std::printf("result rows=%d rows_per_s=%.0f read_rows_per_s=%.0f peak_mb=%.0f file_mb=%.1f\n", sheetRows,
                sheetRows / importSecs, sheetRows / readSecs, peakMb, fileMb);
    return 0;
}

const char kUsage[] = "usage: bench_xlsx [sheetRows]\n"
                      "Imports and reads workbook registers as large as a sheet holds (default 1048576 rows).\n";

} // namespace

int main(int argc, char **argv)
{
    // "--one": a run this bench starts in a child process of its own.
    const bool child = argc > 1 && std::strcmp(argv[1], "--one") == 0;
    if (const int exit = child ? -1 : commandline::check(argc, argv, kUsage, 0, 1); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one")) {
        for (const Register &reg : kRegisters)
            if (args.value(1) == QLatin1String(reg.key))
                return runOne(reg, args.value(2).toInt());
        return 1;
    }
    const int sheetRows = qBound(1000, args.isEmpty() ? Xlsx::kMaxRows : args.first().toInt(), Xlsx::kMaxRows);

    testutil::BenchFigures figures;
    for (const Register &reg : kRegisters) {
        QMap<QString, QString> result;
        if (!testutil::runBenchChild({QStringLiteral("--one"), QString::fromLatin1(reg.key), QString::number(sheetRows)},
                                     &result)) {
            std::fprintf(stderr, "the run of %s failed\n", reg.key);
            return 1;
        }
        const QString prefix = QString::fromLatin1(reg.key).toLower() + QLatin1Char('_');
        for (const char *figure : {"rows_per_s", "read_rows_per_s", "peak_mb", "file_mb"})
            figures.addText(prefix + QString::fromLatin1(figure), result.value(QString::fromLatin1(figure), QStringLiteral("-")));
    }
    figures.add(QStringLiteral("sheet_rows"), sheetRows);
    figures.print();
    return 0;
}
