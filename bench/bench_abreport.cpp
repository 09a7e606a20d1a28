// The A+B holder-analysis report on a generated company with A and B shares: an A register of
// 40 dates x 200,000 holders and a B register of 40 dates x 20,000 (5,000 of them A holders
// too), every pair matched and ranked, 100 managing institutions with 300 products each among
// the holders, holder types, one bonus event per code between the two newest dates (set-based
// SQL, no import). The whole report (range 200, every section, no waits) for the two newest
// dates: the time of each section, the holding sets read for the changes, and beside it the
// same changes computed the old way (one per-holder look-up per row and per institution).
// Also the query plan of a top-range read, to show the date filter reaching inside the view.
// Usage: bench_abreport [aHolders] [bHolders] [dates]
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "fixtures/reportdocs.h"
#include "testutil/benchrun.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbabholdingfigures.h"
#include "DBSrc/dbexportwordreportab.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/constants.h"
#include "forms/report/exportwordabreport.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <cstdio>

namespace {

const char kUsage[] = "usage: bench_abreport [aHolders] [bHolders] [dates]\n"
                      "Times the A+B holder-analysis report on a generated company (default 200000 20000 40).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the charts are drawn into pictures: no display needed
    QApplication app(argc, argv);
    const int bHolders = testutil::benchArgument(argc, argv, 2, 20000);
    const int dates = testutil::benchArgument(argc, argv, 3, 40);
    // Logs in with A "000001", B "200001" and the A+B view; the generator writes the A register
    // under the current stock (the A code).
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), dates);
    g_appConfig->companyName = QStringLiteral("基准股份有限公司");
    fixtures::useABReportCompany(company.options, bHolders);
    if (!company.open())
        return 1;
    const QStringList all = fixtures::benchDates(dates);
    const QString current = all.last();
    const QString compare = all.at(all.size() - 2);

    // The union view groups every register of every date before an outer date filter applies;
    // the report reads it through a subquery that filters inside. Both plans, and one read each.
    auto plan = [&](const QString &sql) {
        QSqlQuery q(g_workDb);
        q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QStringList steps;
        while (q.next())
            steps << q.value(3).toString();
        QElapsedTimer t;
        t.start();
        QSqlQuery run(g_workDb);
        run.exec(sql);
        while (run.next()) {
        }
        return steps.join(QStringLiteral(" | ")) + QStringLiteral("  (%1 ms)").arg(t.elapsed());
    };
    const QString viewTop = QStringLiteral("SELECT holderId, totalCount FROM holdingDetailTableView WHERE currentAnalyzeDate = '%1' "
                                           "ORDER BY totalCount DESC LIMIT 200").arg(current);
    const QString insideTop = QStringLiteral("SELECT holderId, totalCount FROM %1 ORDER BY totalCount DESC LIMIT 200")
                                  .arg(dbExportWordForABReport::dateViewSql(QStringLiteral("'%1'").arg(current)));
    std::printf("view plan: %s\n", qPrintable(plan(viewTop)));
    std::printf("report plan: %s\n", qPrintable(plan(insideTop)));

    if (!fixtures::installReportTemplate(exportWordForABCommonReport::templateFileName)) {
        std::fprintf(stderr, "no staged template\n");
        return 1;
    }

    // The old way: one per-holder look-up per top row and per institution (as sections 1-6,
    // 3-1, 3-2, 3-3, 3-4, 3-5 and 4 did), against the holding set read once.
    dbExportWordForABReport query;
    const QList<double> aFactors = query.getStockDividendList(current, compare, g_appConfig->aShareCode);
    const QList<double> bFactors = query.getStockDividendList(current, compare, g_appConfig->bShareCode);
    const QStringList topIds = dbsql::textColumn(
        g_workDb, QStringLiteral("SELECT holderId FROM holdingDetailTableView WHERE currentAnalyzeDate = :d "
                                 "ORDER BY totalCount DESC LIMIT 200"),
        {{":d", current}});
    const QStringList institutionIds = dbsql::textColumn(
        g_workDb, QStringLiteral("SELECT group_concat(holderId) FROM fundProductInfoTable WHERE companyCode IS NOT NULL "
                                 "GROUP BY companyCode"));
    QElapsedTimer clock;
    clock.start();
    qint64 oldSum = 0;
    for (const QString &id : topIds)
        oldSum += getHoldersHoldingChangeForAB({id}, current, compare, aFactors, bFactors);
    for (const QString &ids : institutionIds)
        oldSum += getHoldersHoldingChangeForAB(ids.split(QLatin1Char(',')), current, compare, aFactors, bFactors);
    const qint64 oldMs = clock.elapsed();
    clock.restart();
    ABHoldingChanges set;
    set.load(current, compare, aFactors, bFactors);
    qint64 newSum = 0;
    for (const QString &id : topIds)
        newSum += set.change({id});
    for (const QString &ids : institutionIds)
        newSum += set.change(ids.split(QLatin1Char(',')));
    const qint64 newMs = clock.elapsed();
    std::printf("changes of %d top holders and %d institutions: per-holder look-ups %lld ms, one read %lld ms, %s\n",
                int(topIds.size()), int(institutionIds.size()), oldMs, newMs, oldSum == newSum ? "equal" : "DIFFERENT");

    ABHoldingChanges::resetHoldingReads();
    exportWordForABCommonReport builder;
    builder.currentDate = current;
    builder.compareDate = compare;
    builder.showRange = QStringLiteral("200");
    builder.showCount = QStringLiteral("10");
    int steps = 0;
    QObject::connect(&builder, &exportWordForABCommonReport::valueChangedProgress, [&steps] { ++steps; });
    QElapsedTimer total;
    total.start();
    int result = 0;
    try {
        result = builder.exportWordForAB(1);
        WordTemplateWriter::instance()->save(company.filePath(QStringLiteral("report.docx")));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "export failed: %s\n", e.what());
        return 1;
    }
    const qint64 reportMs = total.elapsed();
    if (result != 1) {
        std::fprintf(stderr, "export failed: template missing\n");
        return 1;
    }
    testutil::BenchFigures figures;
    testutil::BenchSlowest slowest;
    for (const auto &section : builder.sectionTimes()) {
        std::printf("section %-7s %8lld ms\n", qPrintable(section.first), section.second);
        figures.add(QStringLiteral("section_") + section.first + QStringLiteral("_ms"), section.second);
        slowest.take(section.first, section.second);
    }
    std::printf("progress steps %d, document %lld bytes\n", steps, QFileInfo(company.filePath(QStringLiteral("report.docx"))).size());
    figures.add(QStringLiteral("report_ms"), reportMs);
    slowest.addTo(figures, QStringLiteral("slowest_section"));
    figures.add(QStringLiteral("holding_reads"), ABHoldingChanges::holdingReads());
    figures.print();
    return 0;
}
