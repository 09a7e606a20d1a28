// The two-period comparison on a generated company: 40 register dates x 200,000 holders, a few
// hundred holders with a second account on their holderId, a bonus event between the last two
// dates and one holder group. Prints the median time of the comparison query of the last two
// dates (all holders, and the top 1000), of the page's first page fill and of the all-holders
// Excel export. Usage: bench_twoperiod [holders] [dates] [runs]
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include "DBSrc/dbdatecomparedetail.h"
#include "DBSrc/dbexportwordreport.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/TwoPeriodExport.h"
#include "common/constants.h"
#include "forms/twoperiod/datecomparedetailformlo_contrast.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The comparison query as it was before the holders of both dates were grouped in one pass (one
// window-function pass per date, then a join), for every kind, type and group: the baseline the
// current query is timed against in the same run.
QString baselineSql(bool cut)
{
    auto per = [cut](const QString &tag, const QString &date) {
        QString rows = QStringLiteral("SELECT h.rowid AS rid, h.* FROM holdingDetailTable h WHERE h.stockCode = :stockCode"
                                      " AND h.currentAnalyzeDate = ") + date;
        QString sql;
        if (cut) {
            rows += QStringLiteral(" AND h.holderId IN (SELECT holderId FROM top_") + tag
                + QStringLiteral(" WHERE holderId IS NOT NULL) UNION ALL SELECT h.rowid AS rid, h.* FROM holdingDetailTable h"
                                 " WHERE h.rowid IN (SELECT rid FROM top_") + tag + QStringLiteral(" WHERE holderId IS NULL)");
            sql += QStringLiteral("top_") + tag
                + QStringLiteral(" AS (SELECT rowid AS rid, holderId FROM holdingDetailTable WHERE stockCode = :stockCode"
                                 " AND currentAnalyzeDate = ") + date + QStringLiteral(" ORDER BY totalCount DESC LIMIT :countLength), ");
        }
        return sql + QStringLiteral("per_") + tag
            + QStringLiteral(" AS (SELECT hkey, holderId, certificateId, accountName, cnt, ratio, rnk FROM ("
                             " SELECT IFNULL(r.holderId, -r.rid) AS hkey, r.holderId, r.certificateId, r.accountName,"
                             " SUM(IFNULL(NULLIF(r.totalCount, ''), 0)) OVER w AS cnt,"
                             " SUM(IFNULL(NULLIF(r.totalRatio, ''), 0)) OVER w AS ratio, MIN(r.currentRank) OVER w AS rnk,"
                             " ROW_NUMBER() OVER (PARTITION BY IFNULL(r.holderId, -r.rid) ORDER BY IFNULL(NULLIF(r.totalCount, ''), 0)"
                             " DESC, r.currentRank ASC, r.rid ASC) AS rn FROM (")
            + rows + QStringLiteral(") r WINDOW w AS (PARTITION BY IFNULL(r.holderId, -r.rid))) WHERE rn = 1)");
    };
    return QStringLiteral("WITH ") + per(QStringLiteral("p1"), QStringLiteral(":p1")) + QStringLiteral(", ")
        + per(QStringLiteral("p2"), QStringLiteral(":p2"))
        + QStringLiteral(
            " SELECT * FROM (SELECT x.*,"
            " (SELECT GROUP_CONCAT(t.holderTypeCode, ',') FROM holderTypeTable t WHERE t.certificateId = x.certificateId"
            " AND t.accountName = x.accountName) AS typeCodes,"
            " (SELECT GROUP_CONCAT(t.holderTypeName, ',') FROM holderTypeTable t WHERE t.certificateId = x.certificateId"
            " AND t.accountName = x.accountName) AS typeNames,"
            " (SELECT GROUP_CONCAT(m.groupName, ',') FROM holderGroupMst m WHERE m.stockCode = :stockCode AND m.groupId IN"
            " (SELECT g.groupId FROM holderGroupDetailTable g WHERE g.holderId = x.holderId)) AS groupNames,"
            " (SELECT GROUP_CONCAT(m.groupId, ',') FROM holderGroupMst m WHERE m.stockCode = :stockCode AND m.groupId IN"
            " (SELECT g.groupId FROM holderGroupDetailTable g WHERE g.holderId = x.holderId)) AS groupIds,"
            " i.currentAddress, i.telephone, i.regionName, i.IDNumber FROM ("
            "SELECT a.hkey AS hkey, a.holderId AS holderId, a.certificateId AS certificateId, a.accountName AS accountName,"
            " a.rnk AS r1, a.cnt AS c1, a.ratio AS q1, b.rnk AS r2, b.cnt AS c2, b.ratio AS q2"
            " FROM per_p1 a LEFT JOIN per_p2 b ON b.hkey = a.hkey UNION ALL "
            "SELECT b.hkey AS hkey, b.holderId AS holderId, b.certificateId AS certificateId, b.accountName AS accountName,"
            " NULL AS r1, NULL AS c1, NULL AS q1, b.rnk AS r2, b.cnt AS c2, b.ratio AS q2"
            " FROM per_p2 b WHERE NOT EXISTS (SELECT 1 FROM per_p1 a WHERE a.hkey = b.hkey)"
            ") x LEFT JOIN holderInfoTable i ON i.rowid = COALESCE( (SELECT s.rowid FROM holderInfoTable s"
            " WHERE s.holderId = x.holderId AND s.certificateId = x.certificateId AND s.accountName = x.accountName LIMIT 1),"
            " (SELECT s.rowid FROM holderInfoTable s WHERE s.holderId = x.holderId ORDER BY s.rowid LIMIT 1)) WHERE 1 = 1) y"
            " ORDER BY y.c1 DESC NULLS LAST, y.r1 ASC NULLS LAST, y.c2 DESC NULLS LAST, y.r2 ASC NULLS LAST");
}

// Runs the baseline query and reads every value of every row; the number of rows.
int runBaseline(const QString &p1, const QString &p2, qint64 countLength)
{
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    query.prepare(baselineSql(countLength > 0));
    query.bindValue(QStringLiteral(":stockCode"), g_appConfig->currentStockCode);
    query.bindValue(QStringLiteral(":p1"), p1);
    query.bindValue(QStringLiteral(":p2"), p2);
    if (countLength > 0)
        query.bindValue(QStringLiteral(":countLength"), countLength);
    int rows = 0;
    if (!query.exec())
        return -1;
    while (query.next()) {
        for (int c = 0; c < 18; ++c)
            query.value(c);
        ++rows;
    }
    return rows;
}

// CPU seconds of the process so far (the machine may be shared; wall times vary with its load).
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1.0e9;
}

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

} // namespace

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Logger::instance()->setLevel(LOG_WARN);
    const int holders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int dates = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 40;
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;

    QTemporaryDir dir;
    QString error;
    // LUMO_BENCH_DB=<file> keeps the generated database there and times it again on the next
    // run (the benchmark only reads it).
    const QString keep = qEnvironmentVariable("LUMO_BENCH_DB");
    const bool reuse = !keep.isEmpty() && QFile::exists(keep);
    fixtures::setLoginState();
    g_appConfig->currentStockCode = QStringLiteral("000001");
    if (reuse) {
        if (!fixtures::openConnections(dir.path(), keep)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(keep));
            return 1;
        }
        std::printf("reusing %s\n", qPrintable(keep));
    } else {
        const QString dbPath = fixtures::createCompanyDatabase(dir.path(), &error, true);
        if (dbPath.isEmpty()) {
            std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
            return 1;
        }
        QElapsedTimer generation;
        generation.start();
        fixtures::BenchCompanyOptions options;
        options.holders = holders;
        options.dates = dates;
        options.twoIdentityHolders = 300;
        options.bonusBeforeLastDate = true;
        options.groupMembers = 500;
        if (!fixtures::generateBenchCompany(options, &error)) {
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("generated %d dates x %d holders in %lld ms\n", dates, holders, generation.elapsed());
        if (!keep.isEmpty()) {
            fixtures::closeCompanyDatabase();
            QFile::copy(dbPath, keep);
            if (!fixtures::openConnections(dir.path(), keep))
                return 1;
        }
    }
    const QStringList all = fixtures::benchDates(dates);
    const QString p1 = all.last(), p2 = all.value(all.size() - 2);

    dbDateCompareDetail db;
    db.setStockDividendList(p1, p2);
    const QString kinds = QStringLiteral("01,02,03,04,05");
    int rowsAll = 0, rowsTop = 0;
    const double queryAll = median(runs, [&] {
        const QList<QCOM_HolderCompareItem *> rows =
            db.getCompareList({"00"}, kinds, p1, p2, "0", {"00"}, QString(), QString(), QString(), QString());
        rowsAll = rows.size();
        qDeleteAll(rows);
    });
    const double queryTop = median(runs, [&] {
        const QList<QCOM_HolderCompareItem *> rows =
            db.getCompareList({"00"}, kinds, p1, p2, "1000", {"00"}, QString(), QString(), QString(), QString());
        rowsTop = rows.size();
        qDeleteAll(rows);
    });
    std::printf("factors %lld, rows all %d, rows top1000 %d\n", qlonglong(db.getStockDividendList().size()), rowsAll,
                rowsTop);
    // The former query in the same run, and CPU time of both, for a machine under load.
    int baseAll = 0, baseTop = 0;
    double cpu = cpuSeconds();
    const double baselineAll = median(runs, [&] { baseAll = runBaseline(p1, p2, 0); });
    const double baselineAllCpu = (cpuSeconds() - cpu) * 1000.0 / runs;
    cpu = cpuSeconds();
    const double baselineTop = median(runs, [&] { baseTop = runBaseline(p1, p2, 1000); });
    const double baselineTopCpu = (cpuSeconds() - cpu) * 1000.0 / runs;
    cpu = cpuSeconds();
    median(runs, [&] {
        qDeleteAll(db.getCompareList({"00"}, kinds, p1, p2, "0", {"00"}, QString(), QString(), QString(), QString()));
    });
    const double allCpu = (cpuSeconds() - cpu) * 1000.0 / runs;
    cpu = cpuSeconds();
    median(runs, [&] {
        qDeleteAll(db.getCompareList({"00"}, kinds, p1, p2, "1000", {"00"}, QString(), QString(), QString(), QString()));
    });
    const double topCpu = (cpuSeconds() - cpu) * 1000.0 / runs;
    std::printf("former query (rows read, no items): all %.0f ms (cpu %.0f ms, %d rows), top1000 %.0f ms (cpu %.0f ms, %d rows)\n",
                baselineAll, baselineAllCpu, baseAll, baselineTop, baselineTopCpu, baseTop);
    std::printf("current getCompareList: all %.0f ms (cpu %.0f ms), top1000 %.0f ms (cpu %.0f ms)\n", queryAll, allCpu,
                queryTop, topCpu);
    std::fflush(stdout);

    // The page opens with the all-holders comparison; the fill is what follows the query.
    QTabWidget tabs;
    auto *page = new dateCompareDetailFormLO_contrast(p1, p2, &tabs, QString());
    tabs.addTab(page, QStringLiteral("two-period"));
    tabs.resize(1300, 800);
    const double fill = median(runs, [&] { page->showFirstPage(); });

    dbExportWordReport report;
    twoperiodexport::Input input;
    input.dateP1 = p1;
    input.dateP2 = p2;
    input.rows = page->compareRows();
    input.factors = db.getStockDividendExcelList(p1, p2);
    input.totalShares1 = db.setSharesOutstanding(p1);
    input.totalShares2 = db.setSharesOutstanding(p2);
    input.totalCountText1 = report.getTotalCount(p1);
    input.totalCountText2 = report.getTotalCount(p2);
    input.totalsLabel = QStringLiteral("合    计");
    input.rankAtP1 = [&db, p1](qint64 count) { return db.getGroupTotalCountRankAtAll(count, p1); };
    const QString path = dir.filePath(QStringLiteral("twoperiod.xlsx"));
    bool saved = true;
    const double exportMs = median(qMin(runs, 3), [&] { saved = twoperiodexport::writeWorkbook(path, input) && saved; });
    std::printf("export rows %lld saved %d size %lld\n", qlonglong(input.rows.size()), int(saved),
                qlonglong(QFileInfo(path).size()));
    fixtures::closeCompanyDatabase();
    std::printf("query_all_ms=%.0f query_top1000_ms=%.0f fill_ms=%.0f export_ms=%.0f\n", queryAll, queryTop, fill,
                exportMs);
    return 0;
}
