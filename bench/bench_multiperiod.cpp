// The multi-period comparisons on a generated company: 40 register dates x 200,000 holders, a
// few hundred holders with a second identity on their holderId, bonus events between dates and
// one holder group. Over all dates it times the plain and the linked comparison (rows, totals
// and the detail model the grids show) for the top 1000 holders and for every holder, beside a
// raw baseline: one forward read of the dates' holding rows. Prints median milliseconds and the
// peak resident memory. Usage: bench_multiperiod [holders] [dates] [runs]
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholdermultidatecompare.h"
#include "DBSrc/sqlitereader.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/multiperiod/multidatecomparemodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double median(int runs, const std::function<void()> &work)
{
    QVector<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        times << t.nsecsElapsed() / 1.0e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Peak resident set of the process in MB (VmHWM).
long peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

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

} // namespace

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Logger::instance()->setLevel(LOG_WARN);
    const int holders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int dateCount = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 40;
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 3;

    QTemporaryDir dir;
    QString error;
    fixtures::setLoginState();
    g_appConfig->currentStockCode = QStringLiteral("000001");
    fixtures::BenchCompanyOptions options;
    options.holders = holders;
    options.dates = dateCount;
    options.twoIdentityHolders = 300;
    options.bonusEvents = 4;
    options.groupMembers = 500;
    if (fixtures::openBenchCompany(options, dir.path(), &error).isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }
    std::fflush(stdout);
    // Newest first, as the pages pass them.
    QStringList dates = fixtures::benchDates(dateCount);
    std::reverse(dates.begin(), dates.end());

    int rows = 0;
    const double plainTop = median(runs, [&] { rows = comparison(false, dates, QStringLiteral("1000")); });
    std::printf("plain, top 1000: %d rows, %.0f ms\n", rows, plainTop);
    const double linkedTop = median(runs, [&] { rows = comparison(true, dates, QStringLiteral("1000")); });
    std::printf("linked, top 1000: %d rows, %.0f ms\n", rows, linkedTop);
    std::fflush(stdout);
    qint64 rawRows = 0;
    const double raw = median(runs, [&] {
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
    const double plainAll = median(runs, [&] { rows = comparison(false, dates, QStringLiteral("0")); });
    std::printf("plain, all holders: %d rows, %.0f ms\n", rows, plainAll);
    std::fflush(stdout);
    const double linkedAll = median(runs, [&] { rows = comparison(true, dates, QStringLiteral("0")); });
    std::printf("linked, all holders: %d rows, %.0f ms\n", rows, linkedAll);
    std::printf("plain_top1000_ms=%.0f linked_top1000_ms=%.0f plain_all_ms=%.0f linked_all_ms=%.0f raw_all_ms=%.0f "
                "peak_mb=%ld\n",
                plainTop, linkedTop, plainAll, linkedAll, raw, peakMb());
    return 0;
}
