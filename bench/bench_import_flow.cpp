// Import throughput of the whole flow: a generated CA dBASE register goes through the reader,
// the converter, the writer and the totals into an empty company database, then a second
// register date whose holders are all known already. LUMO_BENCH_WITHOUT_INDEXES (index names
// separated by commas) drops those indexes first, to weigh what an index costs the import.
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "import/registerimportflow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    Logger::instance()->setLevel(LOG_WARN);
    const int holders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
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

    ScriptedPromptHandler prompts; // acknowledges the closing information box
    RegisterImportFlow flow;
    flow.importer.setBaseDir(testutil::stageDir());
    flow.loadContext();
    double rates[2] = {0, 0};
    const QString files[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer t;
        t.start();
        const int r = flow.importSingle(files[i]);
        const double s = t.nsecsElapsed() / 1e9;
        if (r != RegisterImportFlow::Written) {
            std::fprintf(stderr, "import %d failed (%d): %s\n", i + 1, r, qPrintable(flow.lastFailure));
            return 1;
        }
        rates[i] = holders / s;
        std::printf("%s date: %d rows in %.2f s, %.0f rows/s\n", i == 0 ? "first" : "second", holders, s, rates[i]);
    }
    if (!prompts.unexpectedQuestions.isEmpty()) { // neither import has anything to ask
        std::fprintf(stderr, "unexpected question: %s\n", qPrintable(prompts.unexpectedQuestions.first().text));
        return 1;
    }
    fixtures::closeCompanyDatabase();
    std::printf("first_rows_per_s=%.0f second_rows_per_s=%.0f peak_mb=%ld\n", rates[0], rates[1], peakMb());
    return 0;
}
