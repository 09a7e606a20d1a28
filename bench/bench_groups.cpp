// Queries of the holder groups on a generated company database: 40 register dates of 200,000
// holders (set-based SQL, no import), five groups of 1,000 members written as the program
// writes them (some members with two register identities, every tenth unbound), credit rows and
// close prices. Median time of: the group page's period table and chart rows over all dates
// for each price mode, its summary and member list of the latest date, the group and member
// lists of the dialogs and of the overview's groups tab, and the member picker's search over
// the whole date range, against the picker's former single statement (timed, and compared row by
// row and field by field over several searches). Usage: bench_groups [holders] [dates] [runs]
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/benchrun.h"

#include "DBSrc/dbaddgroupholderpop.h"
#include "DBSrc/dbgroupshared.h"
#include "DBSrc/dbaddgrouppop.h"
#include "DBSrc/dbgroupmanagepop.h"
#include "DBSrc/dbholdergroupinfo.h"
#include "DBSrc/dbnewholderinfo.h"
#include "DBSrc/schema/dbschema.h"
#include "DBSrc/Common/dbsql.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <memory>

namespace {

// The picker's search as one statement, as the program ran it before it read the registers date
// by date: the reference the search is compared with.
QList<HolderSearchResultItem *> formerSearchHolderList(const QString &text, const QString &typeCodes, const QString &dateFrom,
                                                      const QString &dateTo)
{
    // Search values travel as bound values; only placeholder names and fixed text are put into the
    // SQL. The stock and both dates are bound once by name, though the statement uses each in
    // several places.
    QVariantMap values{{QStringLiteral(":stockCode"), groupdb::currentStock()},
                       {QStringLiteral(":dateFrom"), dateFrom},
                       {QStringLiteral(":dateTo"), dateTo}};
    QStringList codes = typeCodes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Codes may come quoted and spaced: "'01', '05'" becomes 01 and 05. The blanks go first, then
    // the quotes.
    for (QString &c : codes)
        c = c.trimmed().remove(QLatin1Char('\''));
    QString typeFilter;
    // No code at all, or "00" alone, means every type. Next to other codes, "00" is treated as an
    // ordinary code.
    if (!codes.isEmpty() && !(codes.size() == 1 && codes.first() == QLatin1String("00"))) {
        QStringList names;
        // Each code gets its own placeholder, so "01,05" gives IN (:type0,:type1) with 01 and 05
        // bound to them.
        for (int i = 0; i < codes.size(); ++i) {
            names << QStringLiteral(":type%1").arg(i);
            values.insert(names.last(), codes.at(i));
        }
        typeFilter = QStringLiteral(" AND y.holderTypeCode IN (%1)").arg(names.join(QLatin1Char(',')));
    }
    QString nameFilter;
    if (!text.isEmpty()) {
        nameFilter = QStringLiteral("AND i.accountName LIKE :pattern ");
        // Blanks become wildcards and the text may match anywhere in the name: "股东1 9" turns into
        // "%股东1%9%". A % or _ typed by the user also acts as a wildcard.
        values.insert(QStringLiteral(":pattern"), QStringLiteral("%") + QString(text).replace(QLatin1Char(' '), QLatin1Char('%'))
                                                      + QStringLiteral("%"));
    }
    // This condition is inserted twice, for the two reads of creditDetailTable; the holdings
    // subquery spells out its own because it needs the h alias.
    const QString range = QStringLiteral("stockCode = :stockCode AND currentAnalyzeDate BETWEEN :dateFrom AND :dateTo");
    // hl and cl find each holder's newest holding and credit date in the range, and last keeps the
    // later one, dropping holders with neither. The totals are those of that date: from holdings
    // where present, otherwise from credit rows, hence the LEFT JOIN in hs. The type filter sits
    // in the typeNames subquery, so an identity without a matching type gets NULL there and falls
    // out at the end. DISTINCT in grp names a group once per holder. Ordering ends with the row id
    // to settle ties, as the rows are later compared by position.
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
    // Set before the statement runs, this spares Qt from keeping rows already read; the loop below
    // only moves forward.
    query.setForwardOnly(true);
    // A failed statement gives an empty list, which the comparison then counts as one difference
    // for each row the search returned.
    if (dbsql::exec(query, sql, values)) {
        while (query.next()) {
            // The items belong to the caller, which frees them with qDeleteAll.
            auto *item = new HolderSearchResultItem;
            item->certificateId = query.value(0).toString();
            item->accountName = query.value(1).toString();
            // The indexes follow the column order of the final SELECT, so the two must change
            // together. Counts and ratios are turned into text here because the comparison works
            // on text.
            item->totalCount = groupdb::countText(query.value(2));
            item->totalRatio = groupdb::ratio2Text(query.value(3));
            item->holderTypeName = query.value(4).toString();
            item->telephone = query.value(5).toString();
            item->analyzeDate = query.value(6).toString();
            item->holderId = groupdb::countText(query.value(7));
            // The group names go into spare; a holder in no group has NULL there, which reads as
            // an empty string.
            item->spare = query.value(8).toString();
            rows << item;
        }
    }
    return rows;
}

QStringList pickerFields(const HolderSearchResultItem *r)
{
    // The position in this list is the field number printed for a difference, from 0 for
    // certificateId to 8 for spare. A field left out here would not be compared.
    return {r->certificateId, r->accountName, r->totalCount, r->totalRatio, r->holderTypeName,
            r->telephone,     r->analyzeDate, r->holderId,   r->spare};
}

// Field differences between the former statement and the search (a missing or extra row counts
// as one), printed with the first few.
qint64 pickerDifferences(const char *name, QList<HolderSearchResultItem *> former, QList<HolderSearchResultItem *> rows)
{
    // With 100 former rows and 98 new ones the count starts at 2. Rows are then paired by
    // position, so one missing in the middle also makes the shifted rows after it differ.
    qint64 differences = qAbs(former.size() - rows.size());
    int shown = 0;
    for (int i = 0; i < qMin(former.size(), rows.size()); ++i) {
        const QStringList a = pickerFields(former.at(i)), b = pickerFields(rows.at(i));
        for (int f = 0; f < a.size(); ++f) {
            // A null and an empty string count as equal in this comparison.
            if (a.at(f) == b.at(f))
                continue;
            ++differences;
            // The limit of five covers the whole call, not each row, and the counting goes on
            // after it is reached.
            if (shown++ < 5)
                std::printf("  %s row %d field %d: former \"%s\" now \"%s\"\n", name, i, f, qPrintable(a.at(f)), qPrintable(b.at(f)));
        }
    }
    // The row count is that of the search, not of the former statement.
    std::printf("picker_compare %-28s rows=%lld differences=%lld\n", name, qint64(rows.size()), differences);
    // Both lists are used up here: the items are freed, so a caller must not use them afterwards.
    qDeleteAll(former);
    qDeleteAll(rows);
    return differences;
}

const char kUsage[] = "usage: bench_groups [holders] [dates] [runs]\n"
                      "Times the holder group queries on a generated company (default 200000 40 5).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    // The run count is the third argument, after the holders and the dates read below.
    const int runs = testutil::benchArgument(argc, argv, 3, 5);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), testutil::benchArgument(argc, argv, 2, 40));
    // With the default 200,000 holders this is 2,000; under 100 holders the integer division gives
    // 0.
    company.options.twoIdentityHolders = company.options.holders / 100;
    company.options.creditRowsPerDate = 2000;
    company.options.prices = true;
    company.options.programGroups = 5;
    company.options.programGroupSize = 1000;
    // The options have to be filled in before this call, and the queries below need the database
    // it opens.
    if (!company.open())
        return 1;

    dbHolderGroupInfo page;
    dbAddGroupPop addDialog;
    dbGroupManagePop manageDialog;
    dbAddGroupHolderPop picker;
    dbNewHolderInfo overview;
    const QStringList allDates = page.getDateList();
    // The list is taken as running from newest to oldest, so its last entry is the first date.
    // value() gives an empty string if there are no dates, where at() would be out of range.
    const QString latest = allDates.value(0), first = allDates.value(allDates.size() - 1);
    const QString group = QStringLiteral("00000003");
    // The member count shows at the start whether the group being timed has any members.
    std::printf("dates %lld, latest %s, group %s with %lld members\n", qint64(allDates.size()), qPrintable(latest),
                qPrintable(group), qint64(page.getHolderList(group, latest).size()));

    // The kind of a query: "compare" and "range" give the largest of theirs, "picker" and
    // "former" (left out of the slowest) their own.
    testutil::BenchQueries queries;
    // Kinds are found again by query name after the timing, so each name must be used once; a
    // repeated name would overwrite the earlier kind.
    QMap<QString, QString> kinds;
    // The work is stored here and runs later in bench.time(), so whatever it refers to must still
    // exist then.
    const auto add = [&](const char *name, const char *kind, const testutil::BenchWork &run) {
        queries.append({name, run});
        kinds.insert(QString::fromLatin1(name), QString::fromLatin1(kind));
    };
    for (int mode = 0; mode < 3; ++mode) {
        // mode is captured by value because the loop is over when the work runs; 0 is close, 1
        // forward and 2 backward. The wide date limits take in all register dates.
        add(mode == 0 ? "getCompareGroupList_close" : mode == 1 ? "getCompareGroupList_forward" : "getCompareGroupList_backward",
            "compare", [&, mode] { page.getCompareGroupList("1000-01-01", "9999-12-31", group, mode); });
        add(mode == 0 ? "getRangeData_close" : mode == 1 ? "getRangeData_forward" : "getRangeData_backward", "range",
            [&, mode] { page.getRangeData("1000-01-01", "9999-12-31", group, mode); });
    }
    // An empty kind matches none of the branches that sort the medians below, so such a query does
    // not enter the largest-of figures.
    add("getGroupBaseInfo", "", [&] { page.getGroupBaseInfo(group, latest); });
    // The returned items are freed within the timed work, so repeated runs do not pile them up;
    // the freeing is part of the time.
    add("getHolderList", "", [&] { qDeleteAll(page.getHolderList(group, latest)); });
    add("dialog_getGroupList", "", [&] { qDeleteAll(addDialog.getGroupList()); });
    add("dialog_getSearchList_members", "", [&] { qDeleteAll(manageDialog.getSearchList(latest, group, false)); });
    add("overview_getGroupInfoList", "", [&] { qDeleteAll(overview.getGroupInfoList(latest)); });
    add("picker_getSearchHolderList_all", "picker", [&] { qDeleteAll(picker.getSearchHolderList("", "00", first, latest)); });
    // The arguments match those of the picker entry above, so the two times are for the same
    // search.
    add("picker_former_statement_all", "former", [&] { qDeleteAll(formerSearchHolderList("", "00", first, latest)); });

    testutil::QueryBench bench(runs);
    // The names are looked up by kind, so renaming the entry above needs no change here.
    bench.setAside = kinds.keys(QStringLiteral("former"));
    const QMap<QString, double> medians = bench.time(queries);
    // A figure stays at -1 if no query of its kind was timed.
    qint64 compareMs = -1, rangeMs = -1, pickerMs = -1, formerMs = -1;
    for (auto m = medians.cbegin(); m != medians.cend(); ++m) {
        const QString kind = kinds.value(m.key());
        // The fraction is dropped, so 12.9 ms counts as 12 and anything under a millisecond as 0.
        const qint64 median = qint64(m.value());
        if (kind == QLatin1String("compare"))
            compareMs = qMax(compareMs, median);
        else if (kind == QLatin1String("range"))
            rangeMs = qMax(rangeMs, median);
        else if (kind == QLatin1String("picker"))
            pickerMs = median;
        else if (kind == QLatin1String("former"))
            formerMs = median;
    }

    // The search against the former statement: the whole range and narrower searches, in each
    // read order.
    const QString middle = allDates.value(allDates.size() / 2);
    struct Search
    {
        const char *name;
        QString text, types, from, to;
    };
    // The cases cover both ways of asking for all types, "00" and an empty string, as well as a
    // range of one day, a type list and a name with a blank.
    const QList<Search> searches{{"all", "", "00", first, latest},
                                 {"older_half", "", "", first, middle},
                                 {"one_date", "", "00", middle, middle},
                                 {"types_01_05", "", "01,05", first, latest},
                                 {"name_pattern", QStringLiteral("股东1 9"), "00", first, latest}};
    // The text is a suffix for the printed name, as in "all/by_date". The same rows are expected
    // whichever order is used.
    const QList<QPair<const char *, dbAddGroupHolderPop::ReadOrder>> orders{
        {"", dbAddGroupHolderPop::ReadOrder::Chosen},
        {"/by_date", dbAddGroupHolderPop::ReadOrder::ByDate},
        {"/by_holder", dbAddGroupHolderPop::ReadOrder::ByHolder}};
    qint64 differences = 0;
    // Five searches in three orders make 15 comparisons. The former statement runs anew for each,
    // since the comparison frees both lists.
    for (const Search &s : searches)
        for (const auto &o : orders) {
            // The joined name is kept in a variable so that the pointer passed on stays valid
            // during the call.
            const QByteArray name = QByteArray(s.name) + o.first;
            differences += pickerDifferences(name.constData(), formerSearchHolderList(s.text, s.types, s.from, s.to),
                                             picker.getSearchHolderList(s.text, s.types, s.from, s.to, o.second));
        }
    // The last query has run by now; what follows prints figures already held in memory.
    fixtures::closeCompanyDatabase();
    std::printf("picker_search_ms=%lld former_statement_ms=%lld picker_differences=%lld\n", pickerMs, formerMs, differences);
    // Zero means that all 15 comparisons agreed.
    bench.figures.add(QStringLiteral("picker_differences"), differences);
    bench.figures.add(QStringLiteral("compare_list_ms"), compareMs);
    bench.figures.add(QStringLiteral("range_data_ms"), rangeMs);
    // This has to come before print() for the slowest query to be among the printed figures.
    bench.addSlowest();
    bench.figures.print();
    // Differences do not change the exit code; they are told by the picker_differences figure.
    return 0;
}
