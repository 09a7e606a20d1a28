// The holder-analysis report on a generated company: 40 register dates of 200,000 holdings
// (fixtures::generateBenchCompany with types, institution products, credit rows, prices,
// margin figures, one bonus event and 20 groups of 500 members), the report of the latest
// date against the one before it with every section, range 200 and all groups, no progress
// pause. Prints each section's time and the save. Usage: bench_report [holders] [dates]
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "fixtures/reportdocs.h"
#include "testutil/benchrun.h"

#include "DBSrc/dbexportwordreport.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/constants.h"
#include "forms/report/exportwordcommonreport.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cstdio>
#include <exception>

namespace {

const char kUsage[] = "usage: bench_report [holders] [dates]\n"
                      "Times the holder-analysis report on a generated company (default 200000 40).\n";

} // namespace

int main(int argc, char **argv)
{
    // A negative result means the run goes on; zero or more is the exit code to return at once,
    // before a database is generated.
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 2); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    // The platform is chosen before QApplication is constructed, since Qt loads its platform
    // plugin there. A value already in the environment is kept, so a run on a real display stays
    // possible.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Kept in a variable because the same count both sizes the company and rebuilds its date list
    // for picking the latest date.
    const int dates = testutil::benchArgument(argc, argv, 2, 40);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), dates);
    g_appConfig->aShareCode = QStringLiteral("000001");
    g_appConfig->companyName = QStringLiteral("基准股份有限公司");
    // The options are filled in before company.open(), so the company is opened with them in
    // place.
    company.options.creditRowsPerDate = 2000;
    company.options.controllingPerDate = 3;
    company.options.prices = true;
    company.options.margin = true;
    company.options.bonusBeforeLastDate = true;
    company.options.groupMembers = 500;
    company.options.groups = 20;
    company.options.fundProducts = true;
    if (!company.open())
        return 1;

    if (!fixtures::installReportTemplate(exportWordCommonReport::templateFileName)) {
        std::fprintf(stderr, "no staged report template\n");
        return 1;
    }
    // The last entry is taken as the report date, so the list must not be empty; the date to
    // compare with comes from the database.
    const QStringList all = fixtures::benchDates(dates);
    const QString current = all.last();
    dbExportWordReport query;
    const QString compare = query.getBeforeDate(current);
    std::printf("report %s against %s\n", qPrintable(current), qPrintable(compare));

    exportWordCommonReport builder;
    builder.showCount = QStringLiteral("10");
    builder.showRange = QStringLiteral("200");
    builder.groupCodes = QStringLiteral("00");
    // Same number as company.options.groups above; change the two together.
    builder.groupCount = 20;
    QElapsedTimer total;
    // Runs over both the export and the save, so report_ms includes save_ms and the two must not
    // be added up.
    total.start();
    const QString target = company.filePath(QStringLiteral("report.docx"));
    qint64 saveMs = 0;
    try {
        if (!builder.exportWord(current, compare)) {
            std::fprintf(stderr, "export failed\n");
            return 1;
        }
        QElapsedTimer save;
        save.start();
        // The save goes through the shared writer instance, not through the builder, and is timed
        // by its own clock.
        WordTemplateWriter::instance()->save(target);
        saveMs = save.elapsed();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "export failed: %s\n", e.what());
        return 1;
    }
    const qint64 reportMs = total.elapsed();
    QMap<QString, qint64> sections;
    QStringList order;
    // A section name may come up more than once: its times are summed, and order keeps the first
    // appearance, which the map, sorted by name, would lose. Entries A 5, B 3, A 2 give A 7, then
    // B 3.
    for (const auto &s : builder.sectionTimes()) {
        if (!sections.contains(s.first))
            order << s.first;
        sections[s.first] += s.second;
    }
    testutil::BenchFigures figures;
    testutil::BenchSlowest slowest;
    for (const QString &name : order) {
        std::printf("section %-8s ms=%lld\n", qPrintable(name), sections.value(name));
        figures.add(QStringLiteral("section_") + name + QStringLiteral("_ms"), sections.value(name));
        // Only sections compete here; the save is reported apart and cannot become
        // slowest_section.
        slowest.take(name, sections.value(name));
    }
    std::printf("save ms=%lld\n", saveMs);
    // Whole kilobytes, rounded down: 2047 bytes count as 1.
    const qint64 kb = QFileInfo(target).size() / 1024;
    fixtures::closeCompanyDatabase();
    figures.add(QStringLiteral("save_ms"), saveMs);
    figures.add(QStringLiteral("report_ms"), reportMs);
    slowest.addTo(figures, QStringLiteral("slowest_section"));
    figures.add(QStringLiteral("docx_kb"), kb);
    figures.print();
    return 0;
}
