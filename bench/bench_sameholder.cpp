// Same-holder queries on a generated company database: 40 register dates of 200,000 holders
// (set-based SQL, no import) with contact data, credit accounts and a few hundred look-alike
// identities that hold at dates of their holder's absence. Median time of each operation of
// the same-holder dialogs; the name search with an empty name (every candidate) is printed
// apart as all_candidates_ms and left out of the slowest figure.
// Usage: bench_sameholder [holders] [dates] [runs]
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchfigures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dbholdersettingpop.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

QString scalar(const QString &sql)
{
    QSqlQuery q(g_workDb);
    return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
}

double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    Logger::instance()->setLevel(LOG_WARN);
    const int holders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int dates = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 40;
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;

    QTemporaryDir dir;
    QString error;
    fixtures::setLoginState();
    g_appConfig->currentStockCode = QStringLiteral("000001");
    fixtures::BenchCompanyOptions options;
    options.holders = holders;
    options.dates = dates;
    options.creditRowsPerDate = 2000;
    options.steadyHolders = 2;
    options.lookAlikeIdentities = 300;
    bool reused = false;
    if (fixtures::openBenchCompany(options, dir.path(), &error, &reused).isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }

    dbHolderSettingPop db;
    // The reference: a holder with look-alikes, absent at the last date (so every holder of
    // the last date is a candidate). The master and the identity it links: two steady holders.
    const QString reference = QString::number(fixtures::lookAlikeTarget(options, 0));
    const std::unique_ptr<HolderInfoItem> ref(db.getHolderInfo(reference));
    const QString latest = dbHolderInfo().getNewestDate(reference);
    const QString master = QString::number(holders - 1);
    const QString moved = QString::number(holders);
    const QString movedRows =
        scalar(QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable WHERE holderId = %1").arg(holders));
    // Three look-alikes of another holder linked under the master beforehand.
    QStringList linked;
    for (int j = 6; j <= 8; ++j)
        linked << QString::number(holders + j);
    // A kept database (LUMO_BENCH_DB) is set back first: an unlink gives the identities linked by
    // an earlier run their own ids and rows again.
    if (reused && !db.updateHolderId(master, {}, QStringList(linked) << moved)) {
        std::fprintf(stderr, "cannot set the kept database back\n");
        return 1;
    }
    if (!db.updateHolderId(master, linked, {})) {
        std::fprintf(stderr, "cannot link the look-alikes\n");
        return 1;
    }
    const QString twoWords = QStringLiteral("股东1234 5");

    int similar = 0, named = 0, relations = 0;
    bool common = false;
    struct Timed
    {
        const char *name;
        std::function<void()> work;
    };
    const QList<Timed> operations = {
        {"getSimilarityHolderInfoList",
         [&] {
             auto list = db.getSimilarityHolderInfoList(latest, ref->IDNumber, ref->accountName, ref->telephone,
                                                        ref->currentAddress, reference);
             similar = list.size();
             qDeleteAll(list);
         }},
        {"getHolderInfoListByHolderName",
         [&] {
             auto list = db.getHolderInfoListByHolderName(latest, twoWords, reference);
             named = list.size();
             qDeleteAll(list);
         }},
        {"getRelationshipHolderInfoList",
         [&] {
             auto list = db.getRelationshipHolderInfoList(master);
             relations = list.size();
             qDeleteAll(list);
         }},
        {"getHolderDetailInfo",
         [&] {
             delete db.getHolderDetailInfo(master);
             delete db.getHolderDetailInfo(linked.first());
         }},
        {"checkExistHolder", [&] { common = db.checkExistHolder(latest, QString(), QString(), master, moved); }},
        {"updateHolderId_link",
         [&] {
             if (!db.updateHolderId(master, {moved}, {}))
                 std::fprintf(stderr, "link failed\n");
         }},
        {"updateHolderId_unlink",
         [&] {
             if (!db.updateHolderId(master, {}, {moved}))
                 std::fprintf(stderr, "unlink failed\n");
         }},
    };
    testutil::BenchFigures figures;
    QString slowest;
    double slowestMs = 0;
    for (const Timed &op : operations) {
        double ms = 0;
        if (QLatin1String(op.name) == QLatin1String("updateHolderId_link")
            || QLatin1String(op.name) == QLatin1String("updateHolderId_unlink")) {
            // Link and unlink alternate, so each run starts from the state the other left.
            continue;
        }
        ms = medianMs(runs, op.work);
        std::printf("%s_ms=%.1f\n", op.name, ms);
        figures.add(QString::fromLatin1(op.name) + QStringLiteral("_ms"), ms, 1);
        if (ms > slowestMs) {
            slowestMs = ms;
            slowest = QLatin1String(op.name);
        }
    }
    std::vector<double> linkTimes, unlinkTimes;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        operations.at(5).work();
        linkTimes.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        operations.at(6).work();
        unlinkTimes.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(linkTimes.begin(), linkTimes.end());
    std::sort(unlinkTimes.begin(), unlinkTimes.end());
    const double linkMs = linkTimes[linkTimes.size() / 2];
    const double unlinkMs = unlinkTimes[unlinkTimes.size() / 2];
    std::printf("updateHolderId_link_ms=%.1f (an identity with %s register rows)\n", linkMs, qPrintable(movedRows));
    std::printf("updateHolderId_unlink_ms=%.1f\n", unlinkMs);
    for (const auto &p : {std::make_pair("updateHolderId_link", linkMs), std::make_pair("updateHolderId_unlink", unlinkMs)}) {
        if (p.second > slowestMs) {
            slowestMs = p.second;
            slowest = QLatin1String(p.first);
        }
    }
    int all = 0;
    const double allMs = medianMs(qMax(1, runs / 2), [&] {
        auto list = db.getHolderInfoListByHolderName(latest, QString(), reference);
        all = list.size();
        qDeleteAll(list);
    });
    std::printf("rows: similar=%d named=%d linked=%d common_date=%s all_candidates=%d\n", similar, named, relations,
                common ? "yes" : "no", all);
    std::printf("all_candidates_ms=%.1f\n", allMs);
    figures.add(QStringLiteral("updateHolderId_link_ms"), linkMs, 1);
    figures.add(QStringLiteral("updateHolderId_unlink_ms"), unlinkMs, 1);
    figures.add(QStringLiteral("all_candidates_ms"), allMs, 1);
    figures.add(QStringLiteral("similar"), similar);
    figures.addText(QStringLiteral("slowest_query"), slowest);
    figures.add(QStringLiteral("slowest_ms"), slowestMs);
    figures.print();
    return 0;
}
