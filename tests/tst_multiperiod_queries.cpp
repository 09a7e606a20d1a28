// The multi-period comparisons' reads over a small seeded company (fixtures/multiperiodfixtures.h):
// which holders take part under each filter and in which order, one row per holder with its
// identities summed, the totals, the change cells of the grids and how the exports classify them.
#include "fixtures/companydb.h"
#include "fixtures/multiperiodfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholdermultidatecompare.h"
#include "DBSrc/dbholdermultidatecomparelink.h"
#include "common/AppConfig.h"
#include "common/MultiPeriodChange.h"

namespace {

// The stock that init selects before every test function and data row. fortyDates and
// progressThrottled move g_appConfig to stocks of their own, and the next init puts this one back.
const QString kStock = QStringLiteral("000001");

// The arguments of one read, apart from the dates. The defaults let every holder through: "00"
// stands for all types and all groups, "0" for no cut of the top list, and an empty bound for no
// bound. An empty list of types or groups is the opposite of "00" and admits nobody.
struct Filter
{
    QStringList types{QStringLiteral("00")};
    QString countLength = QStringLiteral("0");
    QStringList groups{QStringLiteral("00")};
    QString ratioMin, ratioMax, countMin, countMax;
};

// "name:c0/c1/c2/c3" per row, the counts of every date of the list.
QString line(const QString &name, QStringList counts, const QList<QCOM_DateHoldingItem> &holdings)
{
    // counts is a copy of the argument, so appending here leaves the caller's list alone.
    for (const QCOM_DateHoldingItem &h : holdings)
        counts << h.totalCount;
    return name + QLatin1Char(':') + counts.join(QLatin1Char('/'));
}
// A plain row keeps the main date's count in the row itself and only the other dates in
// dateHoldings, so that count is put in front. The overload is picked by the list's element type;
// the bool has no name and no effect.
QStringList summary(const QList<QCOM_MultiDateCompareItem *> &rows, bool)
{
    QStringList out;
    for (const QCOM_MultiDateCompareItem *r : rows)
        out << line(r->accountName, {r->totalCount}, r->dateHoldings);
    return out;
}
// A linked row has every date, the first included, in dateHoldings, so it starts from an empty
// list. Both overloads therefore give the same text for the same holdings, and plain and linked
// expectations can be read side by side.
QStringList summary(const QList<QCOM_MultiDateCompareLinkItem *> &rows, bool)
{
    QStringList out;
    for (const QCOM_MultiDateCompareLinkItem *r : rows)
        out << line(r->accountName, {}, r->dateHoldings);
    return out;
}

// Cuts each summary row at its first colon, which works as long as no seeded account name contains
// one.
QStringList names(const QStringList &summaryRows)
{
    QStringList out;
    for (const QString &s : summaryRows)
        out << s.section(QLatin1Char(':'), 0, 0);
    return out;
}

} // namespace

// addColumn and QFETCH pass values through QVariant, which needs these types declared as
// metatypes. The macro specializes a Qt template, so it has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Filter)
Q_DECLARE_METATYPE(multiperiod::ChangeIcon)

class TestMultiPeriodQueries : public QObject
{
    Q_OBJECT
    fixtures::ScratchCompany *m_db = nullptr;

    // The columns shared by plainRows_data and linkedRows_data. It is declared outside the private
    // slots, so Qt Test does not run it as a test.
    void filterData()
    {
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<QStringList>("expected");
    }

private slots:
    // Runs before every data row, not only once per test function, so each row reads a freshly
    // seeded company and nothing written by one row reaches the next.
    void init()
    {
        m_db = new fixtures::ScratchCompany;
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
        fixtures::setLoginState();
        // The reads take no stock argument, so the stock is chosen here, through the global
        // configuration.
        g_appConfig->currentStockCode = kStock;
        QString error;
        // The seeding writes into the company opened above, so it has to come after the isOpen
        // check.
        QVERIFY2(fixtures::seedMultiPeriodCompany(&error), qPrintable(error));
    }
    // Qt Test also calls this after a test function that returned early on a failed QVERIFY or
    // QCOMPARE, so the scratch company does not outlive its row.
    void cleanup()
    {
        delete m_db;
        m_db = nullptr;
    }

    // Plain: the main date's top list is cut first, then its holders, then the conditions.
    void plainRows_data()
    {
        filterData();
        // Each newRow stores a copy of f, so changing f afterwards leaves earlier rows as they
        // were. Settings carry over from row to row until f is assigned a new Filter.
        Filter f;
        QTest::newRow("every holder of the main date; identities summed")
            << f
            << QStringList{"乙:3600/3000/2000/2000", "甲:1500/1500/1000/1000", "丁:800/0/0/0", "戊一:500/500/300/300",
                           "己:150/150/100/100",    "庚:120/150/100/0",      "辛:100/100/60/0",
                           "壬20%基金:90/90/0/0",    "癸:80/80/0/0"};
        // The rows are ordered by the main date's count, so the cut at 3 keeps 3600, 1500 and 800
        // and leaves out 戊一 with 500.
        f.countLength = "3";
        QTest::newRow("top 3") << f << QStringList{"乙:3600/3000/2000/2000", "甲:1500/1500/1000/1000", "丁:800/0/0/0"};
        // The holder shows 500, the sum of its identities, and not just the part of the account
        // that made the cut.
        f.countLength = "4";
        QTest::newRow("top 4 takes the holder with its other identity")
            << f << QStringList{"乙:3600/3000/2000/2000", "甲:1500/1500/1000/1000", "丁:800/0/0/0", "戊一:500/500/300/300"};
        // Cut and bound together: the bound removes 乙 (3600) and 甲 (1500) from the list already
        // cut. 己 with 150 would satisfy the bound but must not move up into the free places.
        f.countLength = "5";
        f.countMax = "1000";
        QTest::newRow("top 5 rows, then the bound: nobody from beyond the cut")
            << f << QStringList{"丁:800/0/0/0", "戊一:500/500/300/300"};
        f = Filter();
        // The ratio is a percentage of the stock's total: 甲 has 1500 of 100000, which is 1.5 and
        // passes, while 丁 has 800, which is 0.8 and does not.
        f.ratioMin = "1";
        QTest::newRow("ratio from 1") << f << QStringList{"乙:3600/3000/2000/2000", "甲:1500/1500/1000/1000"};
        f = Filter();
        // The type decides whether a holder is listed, not which of its shares count: 乙 has both
        // types and shows the full 3600 under "02" here and under "01" in the next case.
        f.types = QStringList{"02"};
        QTest::newRow("type 02") << f << QStringList{"乙:3600/3000/2000/2000", "丁:800/0/0/0"};
        f.types = QStringList{"01"};
        QTest::newRow("type 01 of the largest identity")
            << f << QStringList{"乙:3600/3000/2000/2000", "甲:1500/1500/1000/1000", "戊一:500/500/300/300"};
        // An empty list means that nothing is ticked, and it gives no rows, unlike "00".
        f.types = QStringList();
        QTest::newRow("no type") << f << QStringList();
        f = Filter();
        // 戊一 is missing here although the group is reached only through the holder id, so
        // membership is looked up per holder and not per account.
        f.groups = QStringList{"99"};
        QTest::newRow("group 99: in no group (戊 is, by its holder id)")
            << f << QStringList{"己:150/150/100/100", "庚:120/150/100/0", "辛:100/100/60/0", "壬20%基金:90/90/0/0", "癸:80/80/0/0"};
        // "99" can be combined with real groups, and the result is the union: the five holders
        // without a group plus 乙 from group 7, in the usual order by count.
        f.groups = QStringList{"7", "99"};
        QTest::newRow("group 99 and one group")
            << f << QStringList{"乙:3600/3000/2000/2000", "己:150/150/100/100", "庚:120/150/100/0", "辛:100/100/60/0",
                                "壬20%基金:90/90/0/0", "癸:80/80/0/0"};
        f.groups = QStringList{"3"};
        QTest::newRow("group 3") << f << QStringList{"甲:1500/1500/1000/1000", "丁:800/0/0/0", "戊一:500/500/300/300"};
        f.groups = QStringList();
        QTest::newRow("no group") << f << QStringList();
    }
    void plainRows()
    {
        QFETCH(Filter, filter);
        QFETCH(QStringList, expected);
        dbHolderMultiDateCompare db;
        // The caller owns the returned rows and deletes them after the comparison.
        const QList<QCOM_MultiDateCompareItem *> rows =
            db.getAllCompareData(filter.types, fixtures::multiPeriodDates(), filter.countLength, filter.groups,
                                 filter.ratioMin, filter.ratioMax, filter.countMin, filter.countMax);
        QCOMPARE(summary(rows, true), expected);
        qDeleteAll(rows);
    }

    // The fields of the rows: a missing date, the summed holder, names of types and groups.
    void plainFields()
    {
        dbHolderMultiDateCompare db;
        const QList<QCOM_MultiDateCompareItem *> rows =
            db.getAllCompareData({"00"}, fixtures::multiPeriodDates(), "0", {"00"}, "", "", "", "");
        // The same nine rows as the first case of plainRows. The fixed indexes below rely on that
        // order: 乙 is 0, 甲 is 1, 丁 is 2 and 戊一 is 3.
        QCOMPARE(rows.size(), 9);
        const QCOM_MultiDateCompareItem *ding = rows.at(2);
        QCOMPARE(ding->accountName, QString("丁"));
        // Four dates give three entries, because the main date's values are fields of the row.
        // Index 0 is therefore the second date of the list.
        QCOMPARE(ding->dateHoldings.size(), 3);
        // 丁 is held at the main date only. A date without a holding still has its entry, with "--"
        // as rank and "0" as count and ratio, so the entries stay aligned with the dates.
        QCOMPARE(ding->dateHoldings.at(0).currentRank, QString("--"));
        QCOMPARE(ding->dateHoldings.at(0).totalCount, QString("0"));
        QCOMPARE(ding->dateHoldings.at(0).totalRatio, QString("0"));
        QCOMPARE(ding->groupName, QString("重点"));
        const QCOM_MultiDateCompareItem *wu = rows.at(3);
        QCOMPARE(wu->holderId, QString("5"));
        QCOMPARE(wu->currentRank, QString("4"));     // the best of its accounts' ranks
        QCOMPARE(wu->totalRatio, QString("0.5"));    // 0.3 + 0.2
        QCOMPARE(wu->holderTypeName, QString("个人")); // of 戊一, its largest account
        QCOMPARE(wu->groupName, QString("重点"));     // by the holder id, through 戊二
        { const QStringList t = rows.at(0)->holderTypeName.split(QLatin1Char(',')); QCOMPARE(QSet<QString>(t.begin(), t.end()), (QSet<QString>{"个人", "机构"})); }
        // Address and identity number are filled in by the same read, so the window needs no
        // second query for them.
        QCOMPARE(rows.at(1)->currentAddress, QString("北京市东城区一号"));
        QCOMPARE(rows.at(1)->IDNumber, QString("110101"));
        qDeleteAll(rows);
        // With only type "02" admitted, the type names of 乙 shrink from both names to the admitted
        // one, while the row itself stays first.
        const QList<QCOM_MultiDateCompareItem *> typed =
            db.getAllCompareData({"02"}, fixtures::multiPeriodDates(), "0", {"00"}, "", "", "", "");
        QCOMPARE(typed.at(0)->holderTypeName, QString("机构"));
        qDeleteAll(typed);
    }

    // Totals over the same rows: every share once, also the summed holder's.
    void plainTotals()
    {
        dbHolderMultiDateCompare db;
        const QStringList dates = fixtures::multiPeriodDates();
        // The sums of the columns in plainRows: 3600 + 1500 + 800 + 500 + 150 + 120 + 100 + 90 +
        // 80 = 6940 for the main date. Counting an identity of a summed holder twice would show
        // here.
        QCOMPARE(db.getAllCompareTotalData({"00"}, dates, "0", {"00"}, "", "", "", ""),
                 (QStringList{"6940", "5570", "3560", "3400"}));
        // The cut is made at the main date and its holders are followed through the other dates:
        // 3600 + 1500 + 800 + 500 = 6400, then 3000 + 1500 + 0 + 500 = 5000.
        QCOMPARE(db.getAllCompareTotalData({"00"}, dates, "4", {"00"}, "", "", "", ""),
                 (QStringList{"6400", "5000", "3300", "3300"}));
        // With no type admitted there is still one entry per date, each empty rather than "0", so
        // a caller can go on indexing by date.
        QCOMPARE(db.getAllCompareTotalData({}, dates, "0", {"00"}, "", "", "", ""), (QStringList{"", "", "", ""}));
        // The third date gives an empty text at its own place instead of being left out.
        QCOMPARE(db.getAllDateTotalCount(dates), (QStringList{"100000", "100000", "", "50000"}));
        QCOMPARE(db.getStockDividendCount(dates.at(0), dates.at(3)), 1);
        QCOMPARE(db.getStockDividendCount(dates.at(0), dates.at(1)), 0);
        // The factor 1.5 lies between the second and third date, which is why the count is 1 over
        // the whole span and 0 between the first two dates.
        QCOMPARE(db.getStockDividendList(dates.at(1), dates.at(2)), QList<double>{1.5});
        dbHolderMultiDateCompareLink link;
        // The linked class is given the two dates in the opposite order to the plain class above,
        // yet the answers are the same. Take care when moving a call from one class to the other.
        QCOMPARE(link.getStockDividendCount(dates.at(3), dates.at(0)), 1);
        QCOMPARE(link.getStockDividendCount(dates.at(1), dates.at(0)), 0);
        // The pair comes back as a pointer that the caller owns, so it goes straight into a
        // unique_ptr. An id without a result gives null, as the last check shows.
        std::unique_ptr<QPair<QString, QString>> info(db.getHolderInfo("5"));
        QVERIFY(info);
        QCOMPARE(info->second, QString("戊一"));
        QVERIFY(!db.getHolderInfo("10"));
    }

    // Linked: the union of every date's top list; the conditions on every date.
    void linkedRows_data()
    {
        filterData();
        // Against the plain list, 癸 is gone and 子 and 丙 appear. These two are not held at the
        // first date, so they follow the holders that are, and 子 comes before 丙 with 70 against 0
        // at the second date.
        Filter f;
        QTest::newRow("every holder with holder information")
            << f
            << QStringList{"乙:3600/3000/2000/2000", "甲:1500/1500/1000/1000", "丁:800/0/0/0", "戊一:500/500/300/300",
                           "己:150/150/100/100",    "庚:120/150/100/0",      "辛:100/100/60/0",
                           "壬20%基金:90/90/0/0",    "子:0/70/50/40",         "丙:0/0/500/500"};
        f.countLength = "2";
        QTest::newRow("top 2 of every date") << f << QStringList{"乙:3600/3000/2000/2000", "甲:1500/1500/1000/1000"};
        // The cut is made separately at every date and the results are united: 丙 with 500 is among
        // the top 3 of the third date and gets a row, though it holds nothing at the first. At 2
        // it falls out again.
        f.countLength = "3";
        QTest::newRow("top 3 of any date, absent ones after")
            << f
            << QStringList{"乙:3600/3000/2000/2000", "甲:1500/1500/1000/1000", "丁:800/0/0/0", "戊一:500/500/300/300",
                           "丙:0/0/500/500"};
        f = Filter();
        // A date without a holding has ratio 0 and fails even this small bound. 庚 with
        // 120/150/100/0 is dropped for its last date alone.
        f.ratioMin = "0.01";
        QTest::newRow("ratio bound at every date drops the absent")
            << f << QStringList{"乙:3600/3000/2000/2000", "甲:1500/1500/1000/1000", "戊一:500/500/300/300", "己:150/150/100/100"};
        f = Filter();
        f.groups = QStringList{"3", "99"};
        // An upper bound does not drop absent holders, since 0 satisfies it: 丁 with 800/0/0/0
        // stays. 甲 is in group 3 too but fails with 1500 at the first date.
        f.countMax = "1000";
        QTest::newRow("group 3 or none, at most 1000 at every date")
            << f
            << QStringList{"丁:800/0/0/0", "戊一:500/500/300/300", "己:150/150/100/100", "庚:120/150/100/0",
                           "辛:100/100/60/0", "壬20%基金:90/90/0/0", "子:0/70/50/40", "丙:0/0/500/500"};
    }
    void linkedRows()
    {
        QFETCH(Filter, filter);
        QFETCH(QStringList, expected);
        dbHolderMultiDateCompareLink db;
        const QList<QCOM_MultiDateCompareLinkItem *> rows =
            db.getAllCompareData(filter.types, fixtures::multiPeriodDates(), filter.countLength, filter.groups,
                                 filter.ratioMin, filter.ratioMax, filter.countMin, filter.countMax);
        QCOMPARE(summary(rows, false), expected);
        qDeleteAll(rows);
    }

    // Linked totals: each date's own top list after the type and group conditions.
    void linkedTotals_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("countLength");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("expected");
        // Qt Test calls a _data function before the init of its rows, so no scratch company is
        // open here and the list of dates must not depend on one.
        const QStringList dates = fixtures::multiPeriodDates();
        // At the first date 3600 + 1500 = 5100, at the second 3000 + 1500 = 4500.
        QTest::newRow("top 2") << QStringList{"00"} << "2" << dates << QStringList{"5100", "4500", "3000", "3000"};
        // 乙 and 丁 give 3600 + 800 = 4400. If the cut came before the type, 甲 would take the second
        // place, then be dropped, and leave 3600.
        QTest::newRow("type 02 before the cut") << QStringList{"02"} << "2" << dates
                                                << QStringList{"4400", "3000", "2000", "2000"};
        // The parentheses make a copy of the const list and append to it; without them the extra
        // date would go into the test row as the next column. A date without holdings gives an
        // empty text at its own place.
        QTest::newRow("a date without rows") << QStringList{"00"} << "2" << (QStringList(dates) << "2020-12-31")
                                             << QStringList{"5100", "4500", "3000", "3000", ""};
    }
    void linkedTotals()
    {
        QFETCH(QStringList, types);
        QFETCH(QString, countLength);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, expected);
        dbHolderMultiDateCompareLink db;
        QCOMPARE(db.getAllCompareTotalData(types, dates, countLength, {"00"}, "", "", "", ""), expected);
    }

    // Forty dates: one row per holder, a holding per date.
    void fortyDates()
    {
        // Selected before seeding, so that these dates stay apart from the stock that init has
        // seeded.
        g_appConfig->currentStockCode = "000002";
        QString error;
        const QStringList dates = fixtures::seedManyDates(40, &error);
        QCOMPARE(dates.size(), 40);
        dbHolderMultiDateCompare plain;
        const QList<QCOM_MultiDateCompareItem *> rows = plain.getAllCompareData({"00"}, dates, "0", {"00"}, "", "", "", "");
        QCOMPARE(names(summary(rows, true)), (QStringList{"甲", "乙", "丙"}));
        // 39 entries for 40 dates, as the main date is in the row itself. Index 38 is thus the
        // last date of the list; the linked rows further down have all 40.
        QCOMPARE(rows.at(0)->dateHoldings.size(), 39);
        QCOMPARE(rows.at(0)->dateHoldings.at(38).totalCount, QString("1010"));
        QCOMPARE(rows.at(1)->dateHoldings.at(0).currentRank, QString("--"));
        qDeleteAll(rows);
        dbHolderMultiDateCompareLink linked;
        const QList<QCOM_MultiDateCompareLinkItem *> linkRows =
            linked.getAllCompareData({"00"}, dates, "0", {"00"}, "", "", "", "");
        QCOMPARE(linkRows.size(), 3);
        QCOMPARE(linkRows.at(0)->dateHoldings.size(), 40);
        qDeleteAll(linkRows);
        const auto c = linked.compare(MultiDateCompareFilter{{"00"}, dates, "0", {"00"}, "", "", "", ""});
        // There is one list of factors per date, not one per interval between dates.
        QCOMPARE(c->factors.size(), 40);
    }

    // A long line-up lets the window repaint every 256 holders, not after every row.
    void progressThrottled()
    {
        g_appConfig->currentStockCode = "000003";
        // The recursive part counts i from 1 to 600, and the join with the two dates makes 1200
        // holdings. The counts 1000 - i differ for every holder, so the order has no ties.
        QVERIFY(fixtures::workRun(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
            "INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, totalCount, "
            "totalRatio, currentRank, holderId) SELECT 'P' || i, 'P' || i, d.date, '000003', 1000 - i, 0.1, i, 5000 + i "
            "FROM n, (SELECT '2021-12-31' AS date UNION ALL SELECT '2021-09-30') d"));
        // Gives each of the 600 holder ids its holder information. The linked reads list only
        // holders that have some.
        QVERIFY(fixtures::workRun("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                                  "INSERT INTO holderInfoTable (certificateId, accountName, holderId) "
                                  "SELECT 'P' || i, 'P' || i, 5000 + i FROM n"));
        MultiDateCompareQuery query(true);
        QList<int> calls;
        const auto c = query.compare(MultiDateCompareFilter{{"00"}, {"2021-12-31", "2021-09-30"}, "0", {"00"}, "", "", "", ""},
                                     [&calls](int k) { calls << k; });
        QCOMPARE(c->rowCount(), 600);
        // 600 is 2 x 256 + 88, so the callback comes after 256 and 512 holders, and the remaining
        // 88 bring no final call.
        QCOMPARE(calls, (QList<int>{256, 512}));
    }

    // The change cells of the grids.
    void changeCells_data()
    {
        QTest::addColumn<bool>("linked");
        // Qt Test checks that each value has exactly the type of its column. A bare 1000 is an int
        // and would be refused, hence the qint64 casts in the rows.
        QTest::addColumn<qint64>("later");
        QTest::addColumn<qint64>("earlier");
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("sortValue");
        QTest::addColumn<multiperiod::ChangeIcon>("icon");
        using I = multiperiod::ChangeIcon;
        const QList<double> none;
        // The tolerance equals the number of factors. Without a factor it is 0, so a single share
        // already counts as a change.
        QTest::newRow("no factor: equal") << false << qint64(1000) << qint64(1000) << none << "0" << qint64(0) << I::Stable;
        QTest::newRow("no factor: one share more") << false << qint64(1001) << qint64(1000) << none << "1" << qint64(1) << I::Add;
        QTest::newRow("no factor: 500 less") << false << qint64(1000) << qint64(1500) << none << "-500" << qint64(-500) << I::Minus;
        QTest::newRow("no factor: grouped") << false << qint64(2000000) << qint64(1000000) << none << "1,000,000"
                                            << qint64(1000000) << I::Add;
        // The first count may hide what was held below the register's cut before, so the change is
        // given as an upper limit with a sign, while the sort value stays a plain number.
        QTest::newRow("plain: new") << false << qint64(1500) << qint64(0) << none << "≤ 1,500" << qint64(1500) << I::New;
        QTest::newRow("1.5: 1,000 -> 1,500") << false << qint64(1500) << qint64(1000) << QList<double>{1.5} << "0" << qint64(0) << I::Stable;
        // 1000 x 1.5 = 1500 is expected. One factor allows a difference of 1, so 1501 is stable
        // and 1502 shows the full difference of 2.
        QTest::newRow("1.5: 1,501 stable") << false << qint64(1501) << qint64(1000) << QList<double>{1.5} << "0" << qint64(0) << I::Stable;
        QTest::newRow("1.5: 1,502 add 2") << false << qint64(1502) << qint64(1000) << QList<double>{1.5} << "2" << qint64(2) << I::Add;
        // Each step is rounded: 1003 x 1.2 = 1203.6 becomes 1204, and 1204 x 1.5 = 1806. Two
        // factors allow 2, so 1804 to 1808 are stable, 1809 gives 3 and 1803 gives -3. A single
        // multiplication by 1.8 would give 1805.4 and other limits.
        QTest::newRow("1.2 then 1.5: 1,804") << false << qint64(1804) << qint64(1003) << QList<double>{1.2, 1.5} << "0" << qint64(0) << I::Stable;
        QTest::newRow("1.2 then 1.5: 1,808") << false << qint64(1808) << qint64(1003) << QList<double>{1.2, 1.5} << "0" << qint64(0) << I::Stable;
        QTest::newRow("1.2 then 1.5: 1,809") << false << qint64(1809) << qint64(1003) << QList<double>{1.2, 1.5} << "3" << qint64(3) << I::Add;
        QTest::newRow("1.2 then 1.5: 1,803") << false << qint64(1803) << qint64(1003) << QList<double>{1.2, 1.5} << "-3" << qint64(-3) << I::Minus;
        QTest::newRow("linked: exit") << true << qint64(0) << qint64(1000) << none << "≥ -1,000" << qint64(-1000) << I::Exit;
        QTest::newRow("linked: new") << true << qint64(1000) << qint64(0) << none << "≤ 1,000" << qint64(1000) << I::New;
        // Only the linked comparison can list a holder absent at both dates, as it was found
        // through another one. This is "--" with no icon, not a stable 0.
        QTest::newRow("linked: held at neither") << true << qint64(0) << qint64(0) << none << "--" << qint64(0) << I::None;
        QTest::newRow("linked: 1.5") << true << qint64(1500) << qint64(1000) << QList<double>{1.5} << "0" << qint64(0) << I::Stable;
    }
    void changeCells()
    {
        QFETCH(bool, linked);
        QFETCH(qint64, later);
        QFETCH(qint64, earlier);
        QFETCH(QList<double>, factors);
        QFETCH(QString, text);
        QFETCH(qint64, sortValue);
        QFETCH(multiperiod::ChangeIcon, icon);
        const multiperiod::ChangeCell cell =
            linked ? multiperiod::linkedChange(later, earlier, factors) : multiperiod::plainChange(later, earlier, factors);
        QCOMPARE(cell.text, text);
        QCOMPARE(cell.sortValue, sortValue);
        QCOMPARE(int(cell.icon), int(icon));
        // The totals have no new or exit form, so they are compared only where the cell is a plain
        // number. There both functions must round, tolerate and group digits alike.
        if (text != QLatin1String("--") && !text.contains(QStringLiteral("≤")) && !text.contains(QStringLiteral("≥")))
            QCOMPARE(multiperiod::totalChange(later, earlier, factors), text);
    }

    // How the workbooks classify a change text.
    void exportChange_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("amount");
        // The sign moves from the change text into the type, and the amount keeps the space that
        // followed it, so " 1,500" with its leading space is the exact value expected.
        QTest::newRow("plain new") << false << "≤ 1,500" << "--" << "新进≤" << " 1,500";
        QTest::newRow("plain increase") << false << "1,500" << "1,000" << "增持" << "1,500";
        QTest::newRow("plain decrease") << false << "-500" << "1,000" << "减持" << "-500";
        QTest::newRow("plain stable") << false << "0" << "1,000" << "稳定" << "0";
        QTest::newRow("linked exit") << true << "≥ -1,000" << "--" << "退出≥" << " -1,000";
        QTest::newRow("linked new") << true << "≤ 800" << "800" << "新进≤" << " 800";
        // "--" must be recognised before the sign is looked at: its leading minus would otherwise
        // pass for a decrease.
        QTest::newRow("linked neither") << true << "--" << "--" << "--" << "--";
        QTest::newRow("linked stable") << true << "0" << "1,500" << "稳定" << "0";
        QTest::newRow("linked decrease") << true << "-3" << "1,000" << "减持" << "-3";
        QTest::newRow("linked increase") << true << "1,002" << "2,502" << "增持" << "1,002";
    }
    void exportChange()
    {
        QFETCH(bool, linked);
        QFETCH(QString, change);
        QFETCH(QString, count);
        QFETCH(QString, type);
        QFETCH(QString, amount);
        const multiperiod::ExportChange c =
            linked ? multiperiod::linkedExportChange(change, count) : multiperiod::plainExportChange(change, count);
        QCOMPARE(c.type, type);
        QCOMPARE(c.amount, amount);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
LUMO_TEST_GUILESS_MAIN(TestMultiPeriodQueries)
#include "tst_multiperiod_queries.moc"
