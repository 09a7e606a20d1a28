// The multi-period comparisons on a generated company: 40 register dates x 200,000 holders, a
// few hundred holders with a second identity on their holderId, bonus events between dates and
// one holder group. Over all dates it times the plain and the linked comparison (rows, totals
// and the detail model the grids show) for the top 1000 holders and for every holder, beside a
// raw baseline: one forward read of the dates' holding rows. Prints median milliseconds and the
// peak resident memory. Usage: bench_multiperiod [holders] [dates] [runs]
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchrun.h"

#include "DBSrc/dbholdermultidatecompare.h"
#include "DBSrc/sqlitereader.h"
#include "common/AppConfig.h"
#include "common/constants.h"
#include "forms/multiperiod/multidatecomparemodel.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

// A comparison as a page shows it: the rows and totals, the detail and total models, the
// texts of a screenful of rows.
int comparison(bool linked, const QStringList &dates, const QString &countLength)
{
    MultiDateCompareQuery query(linked);
    MultiDateCompareFilter filter;
    filter.holderTypes = QStringList{QStringLiteral("00")};
    filter.groupIds = QStringList{QStringLiteral("00")};
    filter.dates = dates;
    filter.countLength = countLength;
    const auto c = query.compare(filter);
    const int columns = 4 * dates.size() + (linked ? 8 : 7);
    MultiDateCompareModel detail(MultiDateCompareModel::Detail, linked, false, dates, c, columns);
    MultiDateCompareModel total(MultiDateCompareModel::Total, linked, false, dates, c, columns - 4);
    int chars = total.text(0, 4).size();
    for (int r = 0; r < std::min(detail.rowCount(), 30); ++r)
        for (int col = 0; col < columns; ++col)
            chars += detail.text(r, col).size();
    return c->rowCount() + (chars > 0 ? 0 : 1);
}

const char kUsage[] = "usage: bench_multiperiod [holders] [dates] [runs]\n"
                      "Times the multi-period comparisons on a generated company (default 200000 40 3).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int dateCount = testutil::benchArgument(argc, argv, 2, 40);
    const int runs = testutil::benchArgument(argc, argv, 3, 3);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), dateCount);
    company.options.twoIdentityHolders = 300;
    company.options.bonusEvents = 4;
    company.options.groupMembers = 500;
    if (!company.open())
        return 1;
    // Newest first, as the pages pass them.
    QStringList dates = fixtures::benchDates(dateCount);
    std::reverse(dates.begin(), dates.end());

    int rows = 0;
    const double plainTop = testutil::medianMsFine(runs, [&] { rows = comparison(false, dates, QStringLiteral("1000")); });
    std::printf("plain, top 1000: %d rows, %.0f ms\n", rows, plainTop);
    const double linkedTop = testutil::medianMsFine(runs, [&] { rows = comparison(true, dates, QStringLiteral("1000")); });
    std::printf("linked, top 1000: %d rows, %.0f ms\n", rows, linkedTop);
    std::fflush(stdout);
    qint64 rawRows = 0;
    const double raw = testutil::medianMsFine(runs, [&] {
        SqliteReader reader;
        QString sql = QStringLiteral("SELECT rowid, holderId, currentAnalyzeDate, totalCount, totalRatio, currentRank,"
                                     " certificateId, accountName FROM holdingDetailTable"
                                     " WHERE stockCode = :stockCode AND currentAnalyzeDate IN (");
        for (int d = 0; d < dates.size(); ++d)
            sql += (d ? QStringLiteral(", :d") : QStringLiteral(":d")) + QString::number(d);
        sql += QLatin1Char(')');
        if (!reader.prepare(g_workDb, sql))
            return;
        reader.bindText(QStringLiteral(":stockCode"), g_appConfig->currentStockCode);
        for (int d = 0; d < dates.size(); ++d)
            reader.bindText(QStringLiteral(":d%1").arg(d), dates.at(d));
        qint64 sum = 0;
        rawRows = 0;
        while (reader.next()) {
            sum += reader.int64(3) + reader.int64(1);
            ++rawRows;
        }
        if (sum == 42)
            std::printf(" ");
    });
    std::printf("raw read of %lld holding rows: %.0f ms\n", rawRows, raw);
    std::fflush(stdout);
    const double plainAll = testutil::medianMsFine(runs, [&] { rows = comparison(false, dates, QStringLiteral("0")); });
    std::printf("plain, all holders: %d rows, %.0f ms\n", rows, plainAll);
    std::fflush(stdout);
    const double linkedAll = testutil::medianMsFine(runs, [&] { rows = comparison(true, dates, QStringLiteral("0")); });
    std::printf("linked, all holders: %d rows, %.0f ms\n", rows, linkedAll);
    std::printf("plain_top1000_ms=%.0f linked_top1000_ms=%.0f plain_all_ms=%.0f linked_all_ms=%.0f raw_all_ms=%.0f "
                "peak_mb=%ld\n",
                plainTop, linkedTop, plainAll, linkedAll, raw, testutil::processStatusKb("VmHWM") / 1024);
    return 0;
}
