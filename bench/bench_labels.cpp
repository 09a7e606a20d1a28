// The holder behaviour analysis on a generated company database: 40 register dates of 200,000
// holders (set-based SQL, no import) where holders enter and leave, some hold only through
// credit accounts and bonus-share events fall in some windows, with 20 labels of one to three
// conditions each. Times the full analysis (mode 0) and the re-matching of one label (mode 3),
// and the engine's memory: peak RSS of the runs minus the RSS before them.
// Usage: bench_labels [holders] [dates]
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchrun.h"

#include "DBSrc/comholderindicatorcompute.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <cstdio>

namespace {

const char kUsage[] = "usage: bench_labels [holders] [dates]\n"
                      "Times the holder behaviour analysis on a generated company (default 200000 40).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 2); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), testutil::benchArgument(argc, argv, 2, 40));
    company.options.contacts = false;
    company.options.fullTotals = false;
    company.options.groupMembers = 0;
    company.options.creditRowsPerDate = 2000;
    company.options.creditOnlyHolders = 2000;
    company.options.twoIdentityHolders = 1000;
    company.options.bonusEvents = 8;
    bool reused = false;
    if (!company.open(&reused))
        return 1;
    if (reused) { // a kept database (LUMO_BENCH_DB): its labels and results are set back first
        fixtures::benchExec(QStringLiteral("DELETE FROM holderLabelMT"));
        fixtures::benchExec(QStringLiteral("DELETE FROM holderLabelConditionsTable"));
        fixtures::benchExec(QStringLiteral("DELETE FROM holderLabelDetailTable"));
        fixtures::benchExec(QStringLiteral("DELETE FROM holderIndicatorDetailTable"));
    }
    QString error;
    // 20 labels with one to three conditions each (more than the editor allows, for headroom).
    QStringList values;
    QStringList conditions;
    for (int l = 1; l <= 20; ++l) {
        const QString code = QStringLiteral("B%1").arg(l, 2, 10, QLatin1Char('0'));
        values << QStringLiteral("('%1', '标签%2', 0)").arg(code).arg(l);
        const int indicator = 2 + l % 13;
        conditions << QStringLiteral("('%1', %2, '4', %3)").arg(code).arg(indicator).arg(l % 5);
        if (l % 3 != 0)
            conditions << QStringLiteral("('%1', 1, '1', NULL)").arg(code);
        if (l % 4 == 0)
            conditions << QStringLiteral("('%1', %2, '2', %3)").arg(code).arg(2 + (l + 5) % 13).arg(1000 * l);
    }
    if (!fixtures::benchExec(QStringLiteral("INSERT INTO holderLabelMT (labelCode, labelName, labelFixFlg) VALUES ") + values.join(QLatin1Char(',')), &error)
        || !fixtures::benchExec(QStringLiteral("INSERT INTO holderLabelConditionsTable (labelCode, indicatorCode, compareCode, conditionData) VALUES ")
                                    + conditions.join(QLatin1Char(',')),
                                &error)) {
        std::fprintf(stderr, "cannot seed labels: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s holding rows, %s credit rows, %s events\n",
                qPrintable(testutil::benchScalar(QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable"))),
                qPrintable(testutil::benchScalar(QStringLiteral("SELECT COUNT(*) FROM creditDetailTable"))),
                qPrintable(testutil::benchScalar(QStringLiteral("SELECT COUNT(*) FROM sharesChangeTable"))));
    std::fflush(stdout);
    {
        // The ordered read alone, for comparison with the whole run.
        QElapsedTimer read;
        read.start();
        dbComHolderIndicatorCompute sql(g_appConfig->currentStockCode);
        qint64 rows = 0;
        sql.streamHoldings(QString(), sql.getImportDates(), [&rows](qint64, const QVector<HoldingRow> &block) {
            rows += block.size();
            return true;
        });
        std::printf("ordered read of %lld holding rows: %.2f s\n", rows, read.elapsed() / 1000.0);
    }
    const double rssBefore = testutil::processStatusKb("VmRSS") / 1024.0;
    testutil::resetPeakMemory();
    QElapsedTimer t;
    t.start();
    comHolderIndicatorCompute all(0, nullptr, nullptr);
    QObject::connect(&all, &comHolderIndicatorCompute::valueChanged, [&t](int step) {
        std::printf("  mode 0 step %d at %.2f s\n", step, t.elapsed() / 1000.0);
        std::fflush(stdout);
    });
    const bool stored0 = all.doCompute();
    const double mode0 = t.elapsed() / 1000.0;
    std::printf("mode 0: %s, %d holders, %d label assignments, %.2f s\n", stored0 ? "stored" : "NOT STORED", all.holderCount(),
                all.labelAssignmentCount(), mode0);

    QStringList codes{QStringLiteral("B07")};
    t.restart();
    comHolderIndicatorCompute one(3, nullptr, &codes);
    const bool stored3 = one.doCompute();
    const double mode3 = t.elapsed() / 1000.0;
    std::printf("mode 3: %s, %d holders matched, %d assignments of B07, %.2f s\n", stored3 ? "stored" : "NOT STORED",
                one.holderCount(), one.labelAssignmentCount(), mode3);
    const double peak = testutil::processStatusKb("VmHWM") / 1024.0 - rssBefore;
    std::printf("mode0_s=%.2f mode3_s=%.2f peak_mb=%.0f holders=%d\n", mode0, mode3, peak, all.holderCount());
    return stored0 && stored3 ? 0 : 1;
}
