// The holder-analysis report on a generated company: 40 register dates of 200,000 holdings
// (fixtures::generateBenchCompany with types, institution products, credit rows, prices,
// margin figures, one bonus event and 20 groups of 500 members), the report of the latest
// date against the one before it with every section, range 200 and all groups, no progress
// pause. Prints each section's time and the save. Usage: bench_report [holders] [dates]
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchfigures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbexportwordreport.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"
#include "forms/report/exportwordcommonreport.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Logger::instance()->setLevel(LOG_WARN);
    const int holders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int dates = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 40;

    QTemporaryDir dir;
    QString error;
    fixtures::setLoginState();
    g_appConfig->currentStockCode = QStringLiteral("000001");
    g_appConfig->aShareCode = QStringLiteral("000001");
    g_appConfig->companyName = QStringLiteral("基准股份有限公司");
    fixtures::BenchCompanyOptions options;
    options.holders = holders;
    options.dates = dates;
    options.creditRowsPerDate = 2000;
    options.controllingPerDate = 3;
    options.prices = true;
    options.margin = true;
    options.bonusBeforeLastDate = true;
    options.groupMembers = 500;
    options.groups = 20;
    options.fundProducts = true;
    if (fixtures::openBenchCompany(options, dir.path(), &error).isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }

    const QString templatePath = getTempFolderPath() + exportWordCommonReport::templateFileName;
    QFile::remove(templatePath);
    if (!QFile::copy(testutil::stageDir() + QStringLiteral("/LumoAnalyze Files/") + exportWordCommonReport::templateFileName, templatePath)) {
        std::fprintf(stderr, "no staged report template\n");
        return 1;
    }
    const QStringList all = fixtures::benchDates(dates);
    const QString current = all.last();
    dbExportWordReport query;
    const QString compare = query.getBeforeDate(current);
    std::printf("report %s against %s\n", qPrintable(current), qPrintable(compare));

    exportWordCommonReport builder;
    builder.showCount = QStringLiteral("10");
    builder.showRange = QStringLiteral("200");
    builder.groupCodes = QStringLiteral("00");
    builder.groupCount = 20;
    QElapsedTimer total;
    total.start();
    const QString target = dir.filePath(QStringLiteral("report.docx"));
    qint64 saveMs = 0;
    try {
        if (!builder.exportWord(current, compare)) {
            std::fprintf(stderr, "export failed\n");
            return 1;
        }
        QElapsedTimer save;
        save.start();
        WordTemplateWriter::instance()->save(target);
        saveMs = save.elapsed();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "export failed: %s\n", e.what());
        return 1;
    }
    const qint64 reportMs = total.elapsed();
    QMap<QString, qint64> sections;
    QStringList order;
    for (const auto &s : builder.sectionTimes()) {
        if (!sections.contains(s.first))
            order << s.first;
        sections[s.first] += s.second;
    }
    testutil::BenchFigures figures;
    QString slowest;
    qint64 slowestMs = -1;
    for (const QString &name : order) {
        std::printf("section %-8s ms=%lld\n", qPrintable(name), sections.value(name));
        figures.add(QStringLiteral("section_") + name + QStringLiteral("_ms"), sections.value(name));
        if (sections.value(name) > slowestMs) {
            slowestMs = sections.value(name);
            slowest = name;
        }
    }
    std::printf("save ms=%lld\n", saveMs);
    const qint64 kb = QFileInfo(target).size() / 1024;
    fixtures::closeCompanyDatabase();
    figures.add(QStringLiteral("save_ms"), saveMs);
    figures.add(QStringLiteral("report_ms"), reportMs);
    figures.addText(QStringLiteral("slowest_section"), slowest);
    figures.add(QStringLiteral("slowest_ms"), slowestMs);
    figures.add(QStringLiteral("docx_kb"), kb);
    figures.print();
    return 0;
}
