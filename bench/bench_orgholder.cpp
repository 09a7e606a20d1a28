// Queries and workbooks of the institution-holder analysis on a generated company database:
// 40 register dates of 200,000 holders, 5,000 of them institution holders matched to about
// 250 institutions of several categories and product types (100 more unmatched), a share
// transfer before the newest date and a close price per date (set-based SQL, no import).
// Median time of every query the page runs for the two newest dates, and of each workbook
// over all dates: its data step (queries, factors, ranks) and the whole export with the file.
// Usage: bench_orgholder [holders] [dates] [products] [runs]
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchfigures.h"
#include "testutil/testutil.h"

#include "DBSrc/dborgholderanalyze.h"
#include "DBSrc/dbunmatchedorgholder.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/OrgHolderExport.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

qint64 median(const std::function<void()> &work, int runs)
{
    QVector<qint64> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        times << t.elapsed();
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    Logger::instance()->setLevel(LOG_WARN);
    const int holders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int dates = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 40;
    const int products = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5000;
    const int runs = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 5;

    QTemporaryDir dir;
    QString error;
    fixtures::setLoginState();
    g_appConfig->currentStockCode = QStringLiteral("000001");
    fixtures::BenchCompanyOptions options;
    options.holders = holders;
    options.dates = dates;
    options.contacts = false;
    options.prices = true;
    options.bonusBeforeLastDate = true;
    options.groupMembers = 0;
    options.institutionProducts = products;
    if (fixtures::openBenchCompany(options, dir.path(), &error).isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }

    dbOrgHolderAnalyze q;
    const QStringList dateList = q.getDateList();
    const QString p1 = dateList.value(0);
    const QString p2 = dateList.value(1);
    const QString oldest = dateList.value(dateList.size() - 1);
    const QString total = q.getTotalCount(p1);
    q.setStockDividendList(p1, p2);
    const QList<QCOM_FundProductHoldingItem> institutions =
        q.getFundCompanyList("01,02,03,04,05", "全部", "全部", p1, p2, "", "", "", "", total, "");
    const QString largest = institutions.isEmpty() ? QStringLiteral("基金公司") : institutions.first().companyName;
    std::printf("dates %s vs %s, %d institutions, largest %s, %d factors\n", qPrintable(p1), qPrintable(p2),
                int(institutions.size()), qPrintable(largest), int(q.getStockDividendList().size()));

    const QList<QPair<const char *, std::function<void()>>> queries = {
        {"getDateList", [&] { q.getDateList(); }},
        {"getTotalCount_both", [&] { q.getTotalCount(p1); q.getTotalCount(p2); }},
        {"setStockDividendList", [&] { q.setStockDividendList(p1, p2); }},
        {"getFundCompanyList_all", [&] {
             q.getFundCompanyList("01,02,03,04,05", "全部", "全部", p1, p2, "", "", "", "", total, "");
         }},
        {"getFundCompanyList_search", [&] {
             q.getFundCompanyList("04,05", "基金,保险", "全部", p1, p2, "0.01", "", "", "", total, "机构 1");
         }},
        {"getFundCompanyDetailList_largest", [&] { q.getFundCompanyDetailList(p1, p2, largest, ""); }},
        {"getHolderAnalyzeDate_all_dates", [&] { q.getHolderAnalyzeDate(oldest, p1, largest, 1); }},
        {"getHolderStockCost", [&] { q.getHolderStockCost(largest, p1); }},
        {"GetUnmatchedOrgHolderList", [&] { qDeleteAll(dbUnmatchedOrgHolder::GetUnmatchedOrgHolderList()); }},
    };
    testutil::BenchFigures figures;
    QString slowest;
    qint64 slowestMs = -1;
    for (const auto &query : queries) {
        const qint64 ms = median(query.second, runs);
        std::printf("%-36s median_ms=%lld\n", query.first, ms);
        figures.add(QString::fromLatin1(query.first) + QStringLiteral("_ms"), ms);
        if (ms > slowestMs) {
            slowestMs = ms;
            slowest = QString::fromLatin1(query.first);
        }
    }

    // The workbooks over every register date.
    const int exportRuns = qMax(1, runs / 2 + 1);
    QStringList names;
    for (const QCOM_FundProductHoldingItem &item : institutions)
        names << item.companyName;
    int blocks = 0, holderRows = 0, selectedRows = 0;
    // The products of every institution: one statement per institution (as the export read them
    // before) against one statement for all.
    const QStringList span = q.getAllDate(oldest, p1);
    const qint64 productsEach = median([&] {
        for (const QString &name : names)
            q.getFundDetailMultiList(span, name);
    }, exportRuns);
    const qint64 productsOnce = median([&] { q.getFundDetailMultiListOfAll(span); }, exportRuns);
    std::printf("%-36s median_ms=%lld (one statement per institution: %lld)\n", "getFundDetailMultiListOfAll", productsOnce,
                productsEach);
    const qint64 holderSheet = median([&] { q.getFundDetailMultiListExcel(p1, oldest, q.getAllDate(oldest, p1)); }, exportRuns);
    std::printf("%-36s median_ms=%lld\n", "getFundDetailMultiListExcel_all", holderSheet);
    const qint64 allData = median([&] {
        const orgholderexport::AllInstitutionsData data = orgholderexport::collectAllInstitutions(q, p1, oldest);
        blocks = data.blocks.size();
        holderRows = data.holders.size();
    }, exportRuns);
    const qint64 allWhole = median([&] {
        const orgholderexport::AllInstitutionsData data = orgholderexport::collectAllInstitutions(q, p1, oldest);
        orgholderexport::writeAllInstitutionsWorkbook(dir.filePath("all.xlsx"), data);
    }, exportRuns);
    const qint64 selectedData = median([&] {
        selectedRows = orgholderexport::collectSelected(q, p1, oldest, names, "全部").rows.size();
    }, exportRuns);
    const qint64 selectedWhole = median([&] {
        const orgholderexport::SelectedData data = orgholderexport::collectSelected(q, p1, oldest, names, "全部");
        orgholderexport::writeSelectedWorkbook(dir.filePath("selected.xlsx"), data);
    }, exportRuns);
    std::printf("%-36s median_ms=%lld institutions=%d holders=%d\n", "export_all_data", allData, blocks, holderRows);
    std::printf("%-36s median_ms=%lld\n", "export_all_whole", allWhole);
    std::printf("%-36s median_ms=%lld rows=%d\n", "export_selected_data", selectedData, selectedRows);
    std::printf("%-36s median_ms=%lld\n", "export_selected_whole", selectedWhole);
    fixtures::closeCompanyDatabase();
    figures.add(QStringLiteral("getFundDetailMultiListOfAll_ms"), productsOnce);
    figures.add(QStringLiteral("getFundDetailMultiListExcel_all_ms"), holderSheet);
    figures.add(QStringLiteral("export_all_whole_ms"), allWhole);
    figures.add(QStringLiteral("export_selected_whole_ms"), selectedWhole);
    figures.addText(QStringLiteral("slowest_query"), slowest);
    figures.add(QStringLiteral("slowest_ms"), slowestMs);
    figures.add(QStringLiteral("export_all_ms"), allData);
    figures.add(QStringLiteral("export_selected_ms"), selectedData);
    figures.print();
    return 0;
}
