// Queries of the credit analysis and the credit holder list on a generated company database:
// 40 register dates of 200,000 holders with 30,000 credit rows and one margin row per date
// (set-based SQL, no import), median time of each query over several runs. The credit holder
// list is timed for the latest date as the page reads it: every credit holder, the top 50, two
// regions and a keyword. Usage: bench_credit [holders] [dates] [creditRows] [runs]
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchfigures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbcreditanalyze.h"
#include "DBSrc/dbcreditholderdetail.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    Logger::instance()->setLevel(LOG_WARN);
    const int holders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int dates = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 40;
    const int creditRows = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 30000;
    const int runs = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 5;

    QTemporaryDir dir;
    QString error;
    fixtures::setLoginState();
    g_appConfig->currentStockCode = QStringLiteral("000001");
    fixtures::BenchCompanyOptions options;
    options.holders = holders;
    options.dates = dates;
    options.creditRowsPerDate = creditRows;
    options.margin = true;
    if (fixtures::openBenchCompany(options, dir.path(), &error).isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }

    dbcreditAnalyze analyze;
    dbcreditholderdetail detail;
    const QString date = analyze.getDateList().value(0);
    const QString all = QStringLiteral("'全部'");
    std::printf("latest date %s\n", qPrintable(date));
    int listed = 0;
    const auto list = [&](const char *limit, const QString &keyword, const QString &regions) {
        const QList<QCOM_CreditHolderItem *> rows = detail.getCreditHolderList(date, QLatin1String(limit), keyword, regions);
        listed = rows.size();
        qDeleteAll(rows);
    };
    const QList<QPair<const char *, std::function<void()>>> queries = {
        {"getCreditAnalyzeList_all", [&] { analyze.getCreditAnalyzeList("1000-01-01", "9999-12-31"); }},
        {"getCreditAnalyzeList_year", [&] { analyze.getCreditAnalyzeList(date.left(4) + "-01-01", date.left(4) + "-12-31"); }},
        {"getCreditDate_all", [&] { analyze.getCreditDate("1000-01-01", "9999-12-31"); }},
        {"getDateList", [&] { analyze.getDateList(); }},
        {"getYearItems", [&] { analyze.getYearItems(); }},
        {"getMaxMinDate_all", [&] { analyze.getMaxMinDate("1000-01-01", "9999-12-31"); }},
        {"getMaxMinDate_year", [&] { analyze.getMaxMinDate(date.left(4) + "-01-01", date.left(4) + "-12-31"); }},
        {"getCreditHolderList_all", [&] { list("0", QString(), all); }},
        {"getCreditHolderList_top50", [&] { list("50", QString(), all); }},
        {"getCreditHolderList_two_regions", [&] { list("0", QString(), QStringLiteral("'北京','广东'")); }},
        {"getCreditHolderList_keyword", [&] { list("0", QStringLiteral("人民路 99"), all); }},
    };
    testutil::BenchFigures figures;
    QString slowest;
    qint64 slowestMs = -1;
    for (const auto &q : queries) {
        QVector<qint64> times;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            q.second();
            times << t.elapsed();
        }
        std::sort(times.begin(), times.end());
        const qint64 median = times.at(times.size() / 2);
        if (QByteArray(q.first).startsWith("getCreditHolderList"))
            std::printf("%-36s median_ms=%lld rows=%d\n", q.first, median, listed);
        else
            std::printf("%-36s median_ms=%lld\n", q.first, median);
        figures.add(QString::fromLatin1(q.first) + QStringLiteral("_ms"), median);
        if (median > slowestMs) {
            slowestMs = median;
            slowest = QString::fromLatin1(q.first);
        }
    }
    fixtures::closeCompanyDatabase();
    figures.addText(QStringLiteral("slowest_query"), slowest);
    figures.add(QStringLiteral("slowest_ms"), slowestMs);
    figures.print();
    return 0;
}
