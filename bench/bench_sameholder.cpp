// Same-holder queries on a generated company database: 40 register dates of 200,000 holders
// (set-based SQL, no import) with contact data, credit accounts and a few hundred look-alike
// identities that hold at dates of their holder's absence. Median time of each operation of
// the same-holder dialogs; the name search with an empty name (every candidate) is printed
// apart as all_candidates_ms and left out of the slowest figure.
// Usage: bench_sameholder [holders] [dates] [runs]
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchrun.h"

#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dbholdersettingpop.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>
#include <functional>
#include <memory>

int main(int argc, char **argv)
{
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    const int holders = testutil::benchArgument(argc, argv, 1, 200000);
    const int runs = testutil::benchArgument(argc, argv, 3, 5);
    testutil::BenchCompany company(holders, testutil::benchArgument(argc, argv, 2, 40));
    company.options.creditRowsPerDate = 2000;
    company.options.steadyHolders = 2;
    company.options.lookAlikeIdentities = 300;
    bool reused = false;
    if (!company.open(&reused))
        return 1;

    dbHolderSettingPop db;
    // The reference: a holder with look-alikes, absent at the last date (so every holder of
    // the last date is a candidate). The master and the identity it links: two steady holders.
    const QString reference = QString::number(fixtures::lookAlikeTarget(company.options, 0));
    const std::unique_ptr<HolderInfoItem> ref(db.getHolderInfo(reference));
    const QString latest = dbHolderInfo().getNewestDate(reference);
    const QString master = QString::number(holders - 1);
    const QString moved = QString::number(holders);
    const QString movedRows =
        testutil::benchScalar(QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable WHERE holderId = %1").arg(holders));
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
    testutil::BenchSlowest slowest(0);
    for (const Timed &op : operations) {
        if (QLatin1String(op.name) == QLatin1String("updateHolderId_link")
            || QLatin1String(op.name) == QLatin1String("updateHolderId_unlink")) {
            // Link and unlink alternate, so each run starts from the state the other left.
            continue;
        }
        const double ms = testutil::medianMsFine(runs, op.work);
        std::printf("%s_ms=%.1f\n", op.name, ms);
        figures.add(QString::fromLatin1(op.name) + QStringLiteral("_ms"), ms, 1);
        slowest.take(QLatin1String(op.name), ms);
    }
    QVector<double> linkTimes, unlinkTimes;
    for (int r = 0; r < runs; ++r) {
        linkTimes << testutil::medianMsFine(1, operations.at(5).work);
        unlinkTimes << testutil::medianMsFine(1, operations.at(6).work);
    }
    const double linkMs = testutil::medianOf(linkTimes);
    const double unlinkMs = testutil::medianOf(unlinkTimes);
    std::printf("updateHolderId_link_ms=%.1f (an identity with %s register rows)\n", linkMs, qPrintable(movedRows));
    std::printf("updateHolderId_unlink_ms=%.1f\n", unlinkMs);
    slowest.take(QStringLiteral("updateHolderId_link"), linkMs);
    slowest.take(QStringLiteral("updateHolderId_unlink"), unlinkMs);
    int all = 0;
    const double allMs = testutil::medianMsFine(qMax(1, runs / 2), [&] {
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
    slowest.addTo(figures);
    figures.print();
    return 0;
}
