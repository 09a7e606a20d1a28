// Queries of the holder groups on a generated company database: 40 register dates of 200,000
// holders (set-based SQL, no import), five groups of 1,000 members written as the program
// writes them (some members with two register identities, every tenth unbound), credit rows and
// close prices. Median time of: the group page's period table and chart rows over all dates
// for each price mode, its summary and member list of the latest date, the group and member
// lists of the dialogs and of the overview's groups tab, and the member picker's search over
// the whole date range. Usage: bench_groups [holders] [dates] [runs]
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include "DBSrc/dbaddgroupholderpop.h"
#include "DBSrc/dbaddgrouppop.h"
#include "DBSrc/dbgroupmanagepop.h"
#include "DBSrc/dbholdergroupinfo.h"
#include "DBSrc/dbnewholderinfo.h"
#include "DBSrc/schema/dbschema.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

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
    options.twoIdentityHolders = holders / 100;
    options.creditRowsPerDate = 2000;
    options.prices = true;
    options.programGroups = 5;
    options.programGroupSize = 1000;
    if (fixtures::openBenchCompany(options, dir.path(), &error).isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }
    std::fflush(stdout);

    dbHolderGroupInfo page;
    dbAddGroupPop addDialog;
    dbGroupManagePop manageDialog;
    dbAddGroupHolderPop picker;
    dbNewHolderInfo overview;
    const QStringList allDates = page.getDateList();
    const QString latest = allDates.value(0), first = allDates.value(allDates.size() - 1);
    const QString group = QStringLiteral("00000003");
    std::printf("dates %lld, latest %s, group %s with %lld members\n", qint64(allDates.size()), qPrintable(latest),
                qPrintable(group), qint64(page.getHolderList(group, latest).size()));

    struct Query
    {
        const char *name;
        const char *kind; // "compare", "range" or ""
        std::function<void()> run;
    };
    QList<Query> queries;
    for (int mode = 0; mode < 3; ++mode) {
        queries.append({mode == 0 ? "getCompareGroupList_close" : mode == 1 ? "getCompareGroupList_forward" : "getCompareGroupList_backward",
                        "compare", [&, mode] { page.getCompareGroupList("1000-01-01", "9999-12-31", group, mode); }});
        queries.append({mode == 0 ? "getRangeData_close" : mode == 1 ? "getRangeData_forward" : "getRangeData_backward", "range",
                        [&, mode] { page.getRangeData("1000-01-01", "9999-12-31", group, mode); }});
    }
    queries.append({"getGroupBaseInfo", "", [&] { page.getGroupBaseInfo(group, latest); }});
    queries.append({"getHolderList", "", [&] { qDeleteAll(page.getHolderList(group, latest)); }});
    queries.append({"dialog_getGroupList", "", [&] { qDeleteAll(addDialog.getGroupList()); }});
    queries.append({"dialog_getSearchList_members", "", [&] { qDeleteAll(manageDialog.getSearchList(latest, group, false)); }});
    queries.append({"overview_getGroupInfoList", "", [&] { qDeleteAll(overview.getGroupInfoList(latest)); }});
    queries.append({"picker_getSearchHolderList_all", "picker", [&] { qDeleteAll(picker.getSearchHolderList("", "00", first, latest)); }});

    qint64 compareMs = -1, rangeMs = -1, slowestMs = -1, pickerMs = -1;
    QString slowest;
    for (const Query &q : queries) {
        QVector<qint64> times;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            q.run();
            times << t.elapsed();
        }
        std::sort(times.begin(), times.end());
        const qint64 median = times.at(times.size() / 2);
        std::printf("%-36s median_ms=%lld\n", q.name, median);
        const QString kind = QString::fromLatin1(q.kind);
        if (kind == QLatin1String("compare"))
            compareMs = qMax(compareMs, median);
        else if (kind == QLatin1String("range"))
            rangeMs = qMax(rangeMs, median);
        else if (kind == QLatin1String("picker"))
            pickerMs = median;
        if (median > slowestMs) {
            slowestMs = median;
            slowest = QString::fromLatin1(q.name);
        }
    }
    fixtures::closeCompanyDatabase();
    std::printf("picker_search_ms=%lld\n", pickerMs);
    std::printf("compare_list_ms=%lld range_data_ms=%lld slowest_query=%s slowest_ms=%lld\n", compareMs, rangeMs,
                qPrintable(slowest), slowestMs);
    return 0;
}
