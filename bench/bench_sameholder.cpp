// Same-holder queries on a generated company database: 40 register dates of 200,000 holders
// (set-based SQL, no import) with contact data, credit accounts and a few hundred look-alike
// identities that hold at dates of their holder's absence. Median time of each operation of
// the same-holder dialogs. The add-holder dialog reads its name search a page at a time: the
// first page of every candidate (an empty name) and of a two-word name count in the slowest
// figure; the first page for a holder of every date (no candidate, every identity read) is
// printed apart as steady_first_page_ms. The whole list of every candidate in one read is
// printed apart as all_candidates_ms (left out of the slowest figure), and the pages read to its
// end are compared with it.
// Usage: bench_sameholder [holders] [dates] [runs]
#include "commandline.h"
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

namespace {

const char kUsage[] = "usage: bench_sameholder [holders] [dates] [runs]\n"
                      "Times the same-holder dialogs' queries on a generated company (default 200000 40 5).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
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

    int similar = 0, named = 0, relations = 0, firstPage = 0, namedPage = 0;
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
        // What 查询 shows at once in the add-holder dialog: its first page of 20 rows.
        {"getHolderInfoPageByHolderName_all",
         [&] {
             auto page = db.getHolderInfoPageByHolderName(latest, QString(), reference, QString(), 20);
             firstPage = page.size();
             qDeleteAll(page);
         }},
        {"getHolderInfoPageByHolderName_named",
         [&] {
             auto page = db.getHolderInfoPageByHolderName(latest, twoWords, reference, QString(), 20);
             namedPage = page.size();
             qDeleteAll(page);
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
    // For a holder of every date no identity is a candidate: its first page reads every identity
    // (the walk's longest), printed apart.
    int steadyPage = -1;
    const double steadyMs = testutil::medianMsFine(runs, [&] {
        auto page = db.getHolderInfoPageByHolderName(latest, QString(), master, QString(), 20);
        steadyPage = page.size();
        qDeleteAll(page);
    });
    std::printf("first page for a holder of every date: %.1f ms, %d rows\n", steadyMs, steadyPage);
    QList<SimilarHolderItem *> all;
    const double allMs = testutil::medianMsFine(qMax(1, runs / 2), [&] {
        qDeleteAll(all);
        all = db.getHolderInfoListByHolderName(latest, QString(), reference);
    });
    // The dialog's pages to the end (20 rows, then 15 at a time) give the same records in the same order.
    int paged = 0, differing = 0;
    const double pagesMs = testutil::medianMsFine(1, [&] {
        QString after;
        for (int rows = 20;; rows = 15) {
            const QList<SimilarHolderItem *> page = db.getHolderInfoPageByHolderName(latest, QString(), reference, after, rows);
            for (const SimilarHolderItem *r : page) {
                const SimilarHolderItem *w = all.value(paged);
                if (!w || r->holderId != w->holderId || r->accountName != w->accountName || r->IDNumber != w->IDNumber
                    || r->universalAccount != w->universalAccount || r->telephone != w->telephone
                    || r->currentAddress != w->currentAddress || r->currentAnalyzeDate != w->currentAnalyzeDate)
                    ++differing;
                ++paged;
            }
            if (!page.isEmpty())
                after = page.last()->holderId;
            const bool last = page.size() < rows;
            qDeleteAll(page);
            if (last)
                break;
        }
    });
    std::printf("rows: similar=%d named=%d linked=%d common_date=%s all_candidates=%d first_page=%d named_page=%d\n",
                similar, named, relations, common ? "yes" : "no", int(all.size()), firstPage, namedPage);
    std::printf("all_candidates_ms=%.1f\n", allMs);
    std::printf("pages to the end: %d rows in %.0f ms, %d differing from the whole list (%s)\n", paged, pagesMs,
                differing, paged == all.size() && differing == 0 ? "same" : "NOT THE SAME");
    qDeleteAll(all);
    figures.add(QStringLiteral("updateHolderId_link_ms"), linkMs, 1);
    figures.add(QStringLiteral("updateHolderId_unlink_ms"), unlinkMs, 1);
    figures.add(QStringLiteral("all_candidates_ms"), allMs, 1);
    figures.add(QStringLiteral("steady_first_page_ms"), steadyMs, 1);
    figures.add(QStringLiteral("pages_differing"), differing + qAbs(paged - int(all.size())));
    figures.add(QStringLiteral("similar"), similar);
    slowest.addTo(figures);
    figures.print();
    return 0;
}
