// Queries of the holder groups on a generated company database: 40 register dates of 200,000
// holders (set-based SQL, no import), five groups of 1,000 members written as the program
// writes them (some members with two register identities, every tenth unbound), credit rows and
// close prices. Median time of: the group page's period table and chart rows over all dates
// for each price mode, its summary and member list of the latest date, the group and member
// lists of the dialogs and of the overview's groups tab, and the member picker's search over
// the whole date range, against the picker's former single statement (timed, and compared row by
// row and field by field over several searches). Usage: bench_groups [holders] [dates] [runs]
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchfigures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbaddgroupholderpop.h"
#include "DBSrc/dbgroupshared.h"
#include "DBSrc/dbaddgrouppop.h"
#include "DBSrc/dbgroupmanagepop.h"
#include "DBSrc/dbholdergroupinfo.h"
#include "DBSrc/dbnewholderinfo.h"
#include "DBSrc/schema/dbschema.h"
#include "DBSrc/Common/dbsql.h"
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

namespace {

// The picker's search as one statement, as the program ran it before it read the registers date
// by date: the reference the search is compared with.
QList<HolderSearchResultItem *> formerSearchHolderList(const QString &text, const QString &typeCodes, const QString &dateFrom,
                                                      const QString &dateTo)
{
    QVariantMap values{{QStringLiteral(":stockCode"), groupdb::currentStock()},
                       {QStringLiteral(":dateFrom"), dateFrom},
                       {QStringLiteral(":dateTo"), dateTo}};
    QStringList codes = typeCodes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &c : codes)
        c = c.trimmed().remove(QLatin1Char('\''));
    QString typeFilter;
    if (!codes.isEmpty() && !(codes.size() == 1 && codes.first() == QLatin1String("00"))) {
        QStringList names;
        for (int i = 0; i < codes.size(); ++i) {
            names << QStringLiteral(":type%1").arg(i);
            values.insert(names.last(), codes.at(i));
        }
        typeFilter = QStringLiteral(" AND y.holderTypeCode IN (%1)").arg(names.join(QLatin1Char(',')));
    }
    QString nameFilter;
    if (!text.isEmpty()) {
        nameFilter = QStringLiteral("AND i.accountName LIKE :pattern ");
        values.insert(QStringLiteral(":pattern"), QStringLiteral("%") + QString(text).replace(QLatin1Char(' '), QLatin1Char('%'))
                                                      + QStringLiteral("%"));
    }
    const QString range = QStringLiteral("stockCode = :stockCode AND currentAnalyzeDate BETWEEN :dateFrom AND :dateTo");
    const QString sql = QStringLiteral(
        "WITH hl AS (SELECT i.holderId AS holderId, (SELECT MAX(h.currentAnalyzeDate) FROM holdingDetailTable h "
        "  WHERE h.stockCode = :stockCode AND h.holderId = i.holderId AND h.currentAnalyzeDate BETWEEN :dateFrom AND :dateTo) AS d "
        "  FROM (SELECT DISTINCT holderId FROM holderInfoTable) i), "
        "cl AS (SELECT holderId, MAX(currentAnalyzeDate) AS d FROM creditDetailTable WHERE %3 GROUP BY holderId), "
        "last AS (SELECT holderId, d FROM (SELECT holderId, MAX(d) AS d FROM "
        "  (SELECT holderId, d FROM hl UNION ALL SELECT holderId, d FROM cl) GROUP BY holderId) WHERE d IS NOT NULL), "
        "hs AS (SELECT l.holderId AS holderId, l.d AS d, SUM(h.totalCount) AS tc, SUM(h.totalRatio) AS tr FROM last l "
        "  LEFT JOIN holdingDetailTable h ON h.stockCode = :stockCode AND h.holderId = l.holderId AND h.currentAnalyzeDate = l.d "
        "  GROUP BY l.holderId), "
        "cs AS (SELECT holderId, currentAnalyzeDate AS d, SUM(totalCount) AS tc, SUM(totalRatio) AS tr FROM creditDetailTable "
        "  WHERE %3 GROUP BY holderId, currentAnalyzeDate), "
        "grp AS (SELECT x.holderId, group_concat(g.groupName) AS names FROM "
        "  (SELECT DISTINCT CAST(holderId AS INTEGER) AS holderId, groupId FROM holderGroupDetailTable WHERE holderId <> 0) x "
        "  JOIN holderGroupMst g ON g.groupId = x.groupId AND g.stockCode = :stockCode GROUP BY x.holderId), "
        "listed AS MATERIALIZED (SELECT i.rowid AS r, i.certificateId, i.accountName, IFNULL(f.tc, c.tc) AS total, "
        "  IFNULL(f.tr, c.tr) AS ratio, "
        "  (SELECT group_concat(y.holderTypeName) FROM holderTypeTable y WHERE y.certificateId = i.certificateId "
        "   AND y.accountName = i.accountName%1) AS typeNames, i.telephone, f.d, i.holderId "
        "  FROM hs f LEFT JOIN cs c ON c.holderId = f.holderId AND c.d = f.d "
        "  JOIN holderInfoTable i ON i.holderId = f.holderId WHERE 1 %2) "
        "SELECT l.certificateId, l.accountName, l.total, l.ratio, l.typeNames, l.telephone, l.d, l.holderId, grp.names "
        "FROM listed l LEFT JOIN grp ON grp.holderId = l.holderId WHERE l.typeNames IS NOT NULL "
        "ORDER BY l.total DESC, l.holderId, l.r")
                            .arg(typeFilter, nameFilter, range);
    QList<HolderSearchResultItem *> rows;
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    if (dbsql::exec(query, sql, values)) {
        while (query.next()) {
            auto *item = new HolderSearchResultItem;
            item->certificateId = query.value(0).toString();
            item->accountName = query.value(1).toString();
            item->totalCount = groupdb::countText(query.value(2));
            item->totalRatio = groupdb::ratio2Text(query.value(3));
            item->holderTypeName = query.value(4).toString();
            item->telephone = query.value(5).toString();
            item->analyzeDate = query.value(6).toString();
            item->holderId = groupdb::countText(query.value(7));
            item->spare = query.value(8).toString();
            rows << item;
        }
    }
    return rows;
}

QStringList pickerFields(const HolderSearchResultItem *r)
{
    return {r->certificateId, r->accountName, r->totalCount, r->totalRatio, r->holderTypeName,
            r->telephone,     r->analyzeDate, r->holderId,   r->spare};
}

// Field differences between the former statement and the search (a missing or extra row counts
// as one), printed with the first few.
qint64 pickerDifferences(const char *name, QList<HolderSearchResultItem *> former, QList<HolderSearchResultItem *> rows)
{
    qint64 differences = qAbs(former.size() - rows.size());
    int shown = 0;
    for (int i = 0; i < qMin(former.size(), rows.size()); ++i) {
        const QStringList a = pickerFields(former.at(i)), b = pickerFields(rows.at(i));
        for (int f = 0; f < a.size(); ++f) {
            if (a.at(f) == b.at(f))
                continue;
            ++differences;
            if (shown++ < 5)
                std::printf("  %s row %d field %d: former \"%s\" now \"%s\"\n", name, i, f, qPrintable(a.at(f)), qPrintable(b.at(f)));
        }
    }
    std::printf("picker_compare %-28s rows=%lld differences=%lld\n", name, qint64(rows.size()), differences);
    qDeleteAll(former);
    qDeleteAll(rows);
    return differences;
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
    queries.append({"picker_former_statement_all", "former", [&] { qDeleteAll(formerSearchHolderList("", "00", first, latest)); }});

    qint64 compareMs = -1, rangeMs = -1, slowestMs = -1, pickerMs = -1, formerMs = -1;
    QString slowest;
    testutil::BenchFigures figures;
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
        figures.add(QString::fromLatin1(q.name) + QStringLiteral("_ms"), median);
        const QString kind = QString::fromLatin1(q.kind);
        if (kind == QLatin1String("compare"))
            compareMs = qMax(compareMs, median);
        else if (kind == QLatin1String("range"))
            rangeMs = qMax(rangeMs, median);
        else if (kind == QLatin1String("picker"))
            pickerMs = median;
        else if (kind == QLatin1String("former"))
            formerMs = median;
        if (kind != QLatin1String("former") && median > slowestMs) {
            slowestMs = median;
            slowest = QString::fromLatin1(q.name);
        }
    }

    // The search against the former statement: the whole range and narrower searches, in each
    // read order.
    const QString middle = allDates.value(allDates.size() / 2);
    struct Search
    {
        const char *name;
        QString text, types, from, to;
    };
    const QList<Search> searches{{"all", "", "00", first, latest},
                                 {"older_half", "", "", first, middle},
                                 {"one_date", "", "00", middle, middle},
                                 {"types_01_05", "", "01,05", first, latest},
                                 {"name_pattern", QStringLiteral("股东1 9"), "00", first, latest}};
    const QList<QPair<const char *, dbAddGroupHolderPop::ReadOrder>> orders{
        {"", dbAddGroupHolderPop::ReadOrder::Chosen},
        {"/by_date", dbAddGroupHolderPop::ReadOrder::ByDate},
        {"/by_holder", dbAddGroupHolderPop::ReadOrder::ByHolder}};
    qint64 differences = 0;
    for (const Search &s : searches)
        for (const auto &o : orders) {
            const QByteArray name = QByteArray(s.name) + o.first;
            differences += pickerDifferences(name.constData(), formerSearchHolderList(s.text, s.types, s.from, s.to),
                                             picker.getSearchHolderList(s.text, s.types, s.from, s.to, o.second));
        }
    fixtures::closeCompanyDatabase();
    std::printf("picker_search_ms=%lld former_statement_ms=%lld picker_differences=%lld\n", pickerMs, formerMs, differences);
    figures.add(QStringLiteral("picker_differences"), differences);
    figures.add(QStringLiteral("compare_list_ms"), compareMs);
    figures.add(QStringLiteral("range_data_ms"), rangeMs);
    figures.addText(QStringLiteral("slowest_query"), slowest);
    figures.add(QStringLiteral("slowest_ms"), slowestMs);
    figures.print();
    return 0;
}
