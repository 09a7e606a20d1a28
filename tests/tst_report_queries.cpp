// Reads of the holder-analysis report over a seeded three-date company (fixtures/reportfixtures):
// period basics, the bonus-share rule, holder groups, accounts, credit and concentration.
#include "fixtures/companydb.h"
#include "fixtures/reportdocs.h"
#include "fixtures/reportfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbexportwordreport.h"
#include "common/AppConfig.h"

namespace {

// The three dates the seeded register is asked about, in ascending order. Most tests take kD3 as
// the current date and kD2 as the compare date, while kD1 has no earlier date. They are ISO text,
// so comparing them as strings also puts them in date order.
const QString kD1 = QStringLiteral("2026-03-31");
const QString kD2 = QStringLiteral("2026-06-30");
const QString kD3 = QStringLiteral("2026-09-30");

} // namespace

// Each test runs the report reads against a freshly seeded company and compares text or numbers
// worked out by hand from that seed. Holders 1 to 4 are institutions and 5 to 12 persons. At kD2 a
// person holds 110 shares times the id, at kD3 150 times, and holder 4 is gone by kD3. Rows are
// joined into one string with separators so that a failed comparison shows the whole list.
// Changing the seed therefore means recomputing expected values in nearly every test.
class TestReportQueries : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;

private slots:
    // Qt calls this before each test function and again before each data row, so a test may delete
    // or update rows without affecting the next one. A failed check here also keeps the test body
    // from running. The company must be open before it is seeded, and before a dbExportWordReport
    // is used, because neither the seeding call nor the report object is given a database handle.
    void init()
    {
        QString error;
        QVERIFY2(fixtures::openReportCompany(m_company, &error), qPrintable(error));
        QVERIFY(fixtures::seedReportCompany());
    }
    // Dropping the company after each row lets the next init() start from a new one. The report
    // objects are locals of the tests, so they are already destroyed at this point.
    void cleanup() { m_company.reset(); }

    // Checks the date and total lookups the other reads build on. An earlier date or a total that
    // does not exist comes back as an empty string, not as "0".
    void periodBasics()
    {
        dbExportWordReport db;
        QCOMPARE(db.getBeforeDate(kD3), kD2);
        QCOMPARE(db.getBeforeDate(kD1), QString());
        QCOMPARE(db.getTotalCount(kD3), QStringLiteral("21400"));
        // Despite the name, the result is the total of the date passed in: 17,480 is the sum at
        // kD2 itself, made up of 10,000 shares of institutions and 7,480 of persons.
        QCOMPARE(db.getTotalCountBefore(kD2), QStringLiteral("17480"));
        // Only the totals row goes; the holdings of kD1 stay. The empty result that follows shows
        // that the total is read from this table and not summed from the holdings.
        QVERIFY(fixtures::workRun("DELETE FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?", {kD1}));
        QCOMPARE(db.getTotalCount(kD1), QString()); // holdings but no totals row
    }

    // Each row adds one share change next to the seeded one and lists the factors expected between
    // kD2 and kD3. The window excludes the compare date and includes the current date. Reasons 167
    // and 169 count, also inside a comma-separated list. The factor is 1 + ratio / 10, so a ratio
    // of 10 gives 2.0 and a ratio of 5 gives 1.5.
    void bonusEvents_data()
    {
        QTest::addColumn<QString>("changeDate");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QVariant>("ratio");
        QTest::addColumn<QList<double>>("factors"); // besides the seeded 1.3 of 2026-07-15
        QTest::newRow("on the compare date: not counted") << kD2 << "167" << QVariant(10) << QList<double>{1.3};
        QTest::newRow("on the current date: counted") << kD3 << "169" << QVariant(10) << QList<double>{1.3, 2.0};
        QTest::newRow("167 among other codes") << "2026-08-01" << "101,167" << QVariant(5) << QList<double>{1.3, 1.5};
        QTest::newRow("other reason") << "2026-08-01" << "101" << QVariant(5) << QList<double>{1.3};
        // The empty QVariant is stored as NULL. The event stays in the list with the neutral
        // factor 1.0 instead of being skipped, so the factor list and the prompt list keep the
        // same length.
        QTest::newRow("missing ratio gives 1") << "2026-08-01" << "169" << QVariant() << QList<double>{1.3, 1.0};
        QTest::newRow("after the current date") << "2026-10-01" << "167" << QVariant(5) << QList<double>{1.3};
    }
    // Inserts the event of the data row and reads the window twice, once as factors and once as
    // date and reason pairs. Both reads must select the same events, which is why their sizes are
    // compared.
    void bonusEvents()
    {
        // QFETCH finds a column by name and type at run time. Renaming a variable or changing its
        // type here needs the same change in the addColumn call, or the test fails when it runs,
        // not when it compiles.
        QFETCH(QString, changeDate);
        QFETCH(QString, reason);
        QFETCH(QVariant, ratio);
        QFETCH(QList<double>, factors);
        QVERIFY(fixtures::workRun("INSERT INTO sharesChangeTable (changeDate, stockCode, changeReasonType, transferRatio) "
                                  "VALUES (?, '000001', ?, ?)",
                                  {changeDate, reason, ratio}));
        dbExportWordReport db;
        QCOMPARE(db.setStockDividendList(kD2, kD3), factors);
        QCOMPARE(db.getStockDividendDateListForPromptInfo(kD2, kD3).size(), factors.size());
        // The seeded event of 2026-07-15 comes first because the list is in date order and the
        // counted extra events are dated later.
        QCOMPARE(db.getStockDividendDateListForPromptInfo(kD2, kD3).first(),
                 (QStringList{QStringLiteral("2026-07-15"), QStringLiteral("167")}));
    }

    // The rule multiplies the compare holding by each factor in turn, rounds after each step and
    // subtracts the result from the current holding. The tolerance equals the number of factors.
    // With 1.3 and 1.1, 1,000,000 becomes 1,300,000 and then 1,430,000, so 1,429,998 is 2 below
    // and reads as 0. Outside the tolerance the full difference is returned, not the part beyond
    // it: 1,430,003 gives 3.
    void bonusRule_data()
    {
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<double>("compare");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("difference");
        QTest::newRow("two factors, rounded after each") << QList<double>{1.3, 1.1} << 1000000.0 << 1430003.0 << 3.0;
        QTest::newRow("two factors, within +-2") << QList<double>{1.3, 1.1} << 1000000.0 << 1429998.0 << 0.0;
        QTest::newRow("two factors, 3 below") << QList<double>{1.3, 1.1} << 1000000.0 << 1429997.0 << -3.0;
        QTest::newRow("one factor, within 1") << QList<double>{1.1} << 1000000.0 << 1100001.0 << 0.0;
        QTest::newRow("one factor, 2 above") << QList<double>{1.1} << 1000000.0 << 1100002.0 << 2.0;
        // Without a factor the tolerance is zero, so a single share already counts as a change.
        QTest::newRow("no factor, equal only") << QList<double>{} << 500.0 << 501.0 << 1.0;
        QTest::newRow("no factor, equal") << QList<double>{} << 500.0 << 500.0 << 0.0;
    }
    // The rule is a static function of three values and reads no tables. Note the argument order:
    // current holding first, compare holding second, the reverse of the data columns.
    void bonusRule()
    {
        QFETCH(QList<double>, factors);
        QFETCH(double, compare);
        QFETCH(double, current);
        QFETCH(double, difference);
        QCOMPARE(dbExportWordReport::bonusAdjustedDifference(current, compare, factors), difference);
    }

    // Checks which groups are listed and how their members' shares add up. Group 1 has holders 1
    // and 5: 5,200 + 750 = 5,950 now and 4,000 + 550 = 4,550 before. Group 2 has holders 3 and 4
    // and still counts two members, although holder 4 holds nothing at kD3.
    void groups()
    {
        // Group 3: a member that holds only through a credit account at the current date;
        // group 4: deleted; group 5: members that hold nothing at either date.
        QVERIFY(fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES ('C99', '信用户', 99)"));
        // The credit row exists at kD3 only, so group 3 reads 777 at the current date and 0 at the
        // compare date.
        QVERIFY(fixtures::workRun("INSERT INTO creditDetailTable (certificateId, currentAnalyzeDate, stockCode, totalCount, holderId) "
                                  "VALUES ('C99', ?, '000001', 777, 99)",
                                  {kD3}));
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupMst VALUES ('u1', '3', '000001', '信用组', '0'), "
                                  "('u1', '4', '000001', '已删除', '1'), ('u1', '5', '000001', '空组', '0')"));
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable VALUES ('u1', '3', 'C99', 'x', 99), "
                                  "('u1', '4', 'C1', 'x', 1), ('u1', '5', 'C77', 'x', 77)"));
        dbExportWordReport db;
        const QList<QCOM_GroupInfoItem> groups = db.getGroupInfoList(kD3, kD2);
        QStringList seen;
        for (const QCOM_GroupInfoItem &g : groups)
            seen << QStringList{g.groupId, g.groupName, g.holderCount, g.currentTotalCount, g.compareTotalCount}.join('/');
        // Groups 4 and 5 must be missing from this list. The comma inside the name of group 2 is
        // deliberate test data: the name has to come back whole.
        QCOMPARE(seen, (QStringList{QStringLiteral("1/重点股东/2/5950/4550"), QStringLiteral("2/机构,合计/2/3000/3000"),
                                    QStringLiteral("3/信用组/1/777/0")}));
    }

    // The product is holder 4, an institution without a managing company in the seed. It ranks 7th
    // at kD2, so a range of 100 finds it and a range of 2 does not.
    void unmatchedCount_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("count");
        QTest::newRow("exited product in the compare range") << "100" << "1";
        QTest::newRow("outside a range of two") << "2" << "0";
    }
    // The count is returned as text, and "0" rather than an empty string stands for no match.
    void unmatchedCount()
    {
        QFETCH(QString, range);
        QFETCH(QString, count);
        dbExportWordReport db;
        QCOMPARE(db.getUnmatchedOrgCount(kD3, kD2, range), count);
    }

    // Covers the time series and the single-date figures. The series run from the oldest date to
    // the requested one, so first() is kD1 and last() is kD3 for the accounts.
    void accountsAndCredit()
    {
        dbExportWordReport db;
        const QList<QVariantList> accounts = db.getHolderAccountCount6MonthList(kD3);
        QCOMPARE(accounts.size(), 3);
        QCOMPARE(accounts.first(), (QVariantList{kD1, 11.0, 10.5}));
        QCOMPARE(accounts.last(), (QVariantList{kD3, 11.0, 12.5}));
        const QList<QVariantList> credit = db.getCredit6MonthList(kD3);
        // Only two of the three dates have credit data. A date without any is left out of the
        // series instead of being added with zeros.
        QCOMPARE(credit.size(), 2);
        QCOMPARE(credit.last(), (QVariantList{kD3, 2.0, 400.0}));
        const QList<QStringList> info = db.getCreditInfo(kD3);
        QCOMPARE(info.size(), 1);
        // Some figures can be checked by hand: 400 credit shares are 1.87 % of the 21,400 total,
        // and 400 spread over 2 holders gives 200 each.
        QCOMPARE(info.first(), (QStringList{"400", "1.87", "2", "200", "2000000", "10000"}));
        QVERIFY(db.getCreditInfo(kD1).isEmpty());
        QCOMPARE(db.getAnalyzeFileList(kD3), QStringList{QStringLiteral("t1")});
        const QStringList counts = db.getHolderCountAndRatioByDate(kD3, kD2);
        // Values come in current and compare pairs: number of persons, their shares, number of
        // institutions, their shares, number of all holders, all shares. So 8 + 3 = 11 holders and
        // 10,200 + 11,200 = 21,400 shares at kD3.
        QCOMPARE(counts, (QStringList{"8", "8", "10200", "7480", "3", "4", "11200", "10000", "11", "12", "21400", "17480"}));
        QVERIFY(fixtures::workRun("DELETE FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?", {kD2}));
        // When either date lacks its totals row the list keeps its twelve entries, all empty, so
        // code that reads it by index stays in range.
        QCOMPARE(db.getHolderCountAndRatioByDate(kD3, kD2), QStringList(QVector<QString>(12).toList()));
    }

    // The rows have fixed positions, which is why the test picks them by index. Each holds a
    // label, the current value, the compare value and the difference, already formatted with
    // thousands separators or a percent sign.
    void holderClasses()
    {
        dbExportWordReport db;
        const QList<QStringList> rows = db.getHolderCountAndRatioList(kD3, kD2, {1.3});
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows.at(0), (QStringList{"总户数（户）", "11", "12", "-1"}));
        // The total share count is compared without the bonus factor: 21,400 - 17,480 = 3,920.
        // Only the holding rows below it apply the factor.
        QCOMPARE(rows.at(3), (QStringList{"总股本（股）", "21,400", "17,480", "3,920"}));
        // Persons 7,480 * 1.3 = 9,724 against 10,200.
        QCOMPARE(rows.at(4), (QStringList{"自然人持股数量", "10,200", "7,480", "476"}));
        // The difference of two ratios is in percentage points, 52.34 - 57.21 = -4.87, and not a
        // relative change.
        QCOMPARE(rows.at(7), (QStringList{"机构持股比例", "52.34%", "57.21%", "-4.87%"}));
        // Without the compare date's totals every figure reads 0.
        QVERIFY(fixtures::workRun("DELETE FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?", {kD2}));
        const QList<QStringList> empty = db.getHolderCountAndRatioList(kD3, kD2, {1.3});
        QCOMPARE(empty.at(5), (QStringList{"机构持股数量", "0", "0", "0"}));
        QCOMPARE(empty.at(6), (QStringList{"自然人持股比例", "0.00%", "0.00%", "0.00%"}));
        const QList<QVariantList> ratios = db.getPersonAndOrganHoldingRatioList(kD3, kD2);
        // With the totals of kD2 deleted only the current date is left to report. Asking for the
        // same date twice also gives one entry, not two.
        QCOMPARE(ratios.size(), 1);
        QCOMPARE(db.getPersonAndOrganHoldingRatioList(kD3, kD3).size(), 1);
    }

    // The range decides how many of the fixed steps 10, 20, 30, 50, 100 and 200 are listed. The
    // row of the controlling holders always comes first in both cases.
    void concentration_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("range 30") << "30"
                                  << QStringList{"控股股东及一致行动人", "前10名股东", "前20名股东", "前30名股东"};
        QTest::newRow("range 200") << "200"
                                   << QStringList{"控股股东及一致行动人", "前10名股东", "前20名股东", "前30名股东",
                                                  "前50名股东", "前100名股东", "前200名股东"};
    }
    // The columns are label, shares, change after the bonus, ratio to the total, and change of
    // that ratio in points. For the controlling holder the ratio goes from 4,000 / 17,480 = 22.88
    // to 5,200 / 21,400 = 24.30, hence 1.42, even though the share change is 0.
    void concentration()
    {
        QFETCH(QString, range);
        QFETCH(QStringList, labels);
        dbExportWordReport db;
        const QList<QStringList> rows = db.getHolderFocusList(kD3, kD2, range, {1.3});
        QStringList seen;
        for (const QStringList &row : rows)
            seen << row.value(0);
        QCOMPARE(seen, labels);
        // Controlling holder 4,000 -> 5,200 after the 1.3 bonus: unchanged.
        QCOMPARE(rows.at(0), (QStringList{"控股股东及一致行动人", "5,200", "0", "24.30", "1.42"}));
        // Top ten 16,270 * 1.3 = 21,151 against 20,650.
        QCOMPARE(rows.at(1), (QStringList{"前10名股东", "20,650", "-501", "96.50", "3.42"}));
        // Fewer than 20 holders: the sum of all of them.
        QCOMPARE(rows.at(2).value(1), QStringLiteral("21,400"));
        // These totals are raw numbers without separators or bonus, unlike the rows above.
        QCOMPARE(db.getHolderFocusInfo(kD3, kD2, range), (QStringList{"21400", "17480"}));
    }

    // Checks the case where only the compare total is missing. The ratio of the current date needs
    // just its own total and must survive.
    void concentrationWithoutTotals()
    {
        QVERIFY(fixtures::workRun("DELETE FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?", {kD2}));
        dbExportWordReport db;
        // An empty factor list means no bonus in the period; the compare holdings are then used as
        // they are.
        const QList<QStringList> rows = db.getHolderFocusList(kD3, kD2, "30", {});
        // No compare total: the change of the ratio has no base.
        QCOMPARE(rows.at(1).value(4), QStringLiteral("--"));
        QCOMPARE(rows.at(1).value(3), QStringLiteral("96.50"));
    }

    // ---- holder changes within the top range ----

    void holderChanges_data()
    {
        // A range of "100" is larger than the twelve seeded holders, so it stands for the whole
        // register. A range of "7" cuts between holder 4, 7th with 1,000 shares at kD2, and holder
        // 9, 8th with 990.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<QStringList>("rows"); // name:P1 rank:P1 count:difference:P2 rank:P2 count
        const QList<double> bonus{1.3};
        QTest::newRow("no one new in the whole register") << "New" << "100" << bonus << QStringList{};
        QTest::newRow("exited: the compare columns only")
            << "Quit" << "100" << bonus << QStringList{"机构4::::7:1000"};
        // Persons gain 7 shares per id after the 1.3 factor; holder 1 is exactly 4,000 * 1.3.
        QTest::newRow("increases by current holding, within-tolerance holder left out")
            << "Increase" << "100" << bonus
            << QStringList{"机构3:3:3000:400:3:2000", "个人12:4:1800:84:4:1320", "个人11:5:1650:77:5:1210",
                           "个人10:6:1500:70:6:1100", "个人9:7:1350:63:8:990", "个人8:8:1200:56:9:880",
                           "个人7:9:1050:49:10:770", "个人6:10:900:42:11:660", "个人5:11:750:35:12:550"};
        // Holder 2 keeps 3,000 shares, but the bonus would have made them 3,900, so an unchanged
        // holding is a reduction of 900. The next row drops the factor and the same holder
        // disappears.
        QTest::newRow("reduction after the bonus") << "Reduction" << "100" << bonus
                                                   << QStringList{"机构2:2:3000:-900:2:3000"};
        QTest::newRow("without factors the equal holding is no change")
            << "Reduction" << "100" << QList<double>{} << QStringList{};
        // Holder 9 had 990 shares at kD2 but ranked 8th. For this list it is new, and its compare
        // columns stay empty although a holding exists.
        QTest::newRow("entered the range from rank 8") << "New" << "7" << bonus << QStringList{"个人9:7:1350:::"};
        QTest::newRow("left the range but still holding") << "Quit" << "7" << bonus << QStringList{"机构4::::7:1000"};
        // An unknown kind and a range of 0 both give an empty list, not an error or the full
        // register.
        QTest::newRow("unknown kind") << "Stable" << "100" << bonus << QStringList{};
        QTest::newRow("range 0") << "Quit" << "0" << bonus << QStringList{};
    }
    // The joined list also checks the row order, since QCOMPARE on string lists compares position
    // by position.
    void holderChanges()
    {
        QFETCH(QString, kind);
        QFETCH(QString, range);
        QFETCH(QList<double>, factors);
        QFETCH(QStringList, rows);
        dbExportWordReport db;
        QStringList seen;
        for (const QCOM_HolderCompareItem &r : db.getAllHoldersInfoList(kD3, kD2, kind, "totalCount", range, factors))
            seen << QStringList{r.accountName, r.P1_currentRank, r.P1_totalCount, r.difference, r.P2_currentRank,
                                r.P2_totalCount}
                        .join(':');
        QCOMPARE(seen, rows);
    }

    // The sort key differs from the figure shown. Holder 3 sorts by 3,000 - 2,000 = 1,000 and
    // holder 12 by 1,800 - 1,320 = 480, while the difference column holds 400 and 84 after the
    // bonus.
    void holderChangesByDifference()
    {
        // Ordered by the unadjusted difference: 机构3 gained 1,000 before the bonus, more than
        // any person.
        dbExportWordReport db;
        const QList<QCOM_HolderCompareItem> rows = db.getAllHoldersInfoList(kD3, kD2, "Increase", "difference", "100", {1.3});
        QCOMPARE(rows.first().accountName, QStringLiteral("机构3"));
        QCOMPARE(rows.at(1).accountName, QStringLiteral("个人12"));
        // Exited rows carry the compare ratio and "0.00" for the current one.
        const QList<QCOM_HolderCompareItem> quit = db.getAllHoldersInfoList(kD3, kD2, "Quit", "totalCount", "100", {});
        // The holder has no current row, so the ratio is filled with zero text here, while its
        // current rank and share count stay empty.
        QCOMPARE(quit.first().P1_totalRatio, QStringLiteral("0.00"));
    }

    // The counts are new, exited, increased and reduced. In a range of 7 the institutions have
    // holder 4 exited, holder 3 increased and holder 2 reduced; the persons have holder 9 new and
    // holders 10 to 12 increased. A missing count of reductions is an empty string, while no new
    // or exited holder gives "0".
    void holderClassChanges_data()
    {
        QTest::addColumn<bool>("person");
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("applyBonus");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QString>("newNames");
        QTest::newRow("institutions, range 7") << false << "7" << true << QStringList{"0", "1", "1", "1"} << "";
        QTest::newRow("persons, range 7") << true << "7" << true << QStringList{"1", "0", "3", ""} << "个人9";
        // With the switch off, increases and reductions are not worked out at all, so both counts
        // are empty even though a factor list is passed. New and exited holders do not depend on
        // the bonus and are still counted.
        QTest::newRow("institutions without the bonus switch")
            << false << "7" << false << QStringList{"0", "1", "", ""} << "";
        QTest::newRow("persons, whole register") << true << "100" << true << QStringList{"0", "0", "8", ""} << "";
    }
    // Compares the counts with the list of new holders for the same arguments, because the report
    // needs both to agree on who is new. One body serves persons and institutions through the
    // person flag.
    void holderClassChanges()
    {
        QFETCH(bool, person);
        QFETCH(QString, range);
        QFETCH(bool, applyBonus);
        QFETCH(QStringList, counts);
        QFETCH(QString, newNames);
        dbExportWordReport db;
        const QList<double> bonus{1.3};
        const QStringList seen = person ? db.getHolderPersonalCount(kD3, kD2, range, applyBonus, bonus)
                                        : db.getHolderOrganizationCount(kD3, kD2, range, applyBonus, bonus);
        QCOMPARE(seen, counts);
        const QList<QCOM_HolderCompareItem> entered =
            person ? db.getHolderPersonalList(kD3, kD2, "New", "totalCount", range, applyBonus, bonus)
                   : db.getHolderOrganizationList(kD3, kD2, "New", "totalCount", range, applyBonus, bonus);
        QStringList names;
        for (const QCOM_HolderCompareItem &r : entered)
            names << r.accountName;
        QCOMPARE(names.join(','), newNames);
        // With the switch off the list of reductions must be empty too, in line with the empty
        // count above.
        if (!applyBonus)
            QVERIFY(db.getHolderOrganizationList(kD3, kD2, "Reduction", "totalCount", range, false, bonus).isEmpty());
    }

    // Change types seen here are 1 for an increase, 2 for a reduction and 4 for an exit. An exited
    // holder has no difference, and its former holding serves as the absolute value for sorting,
    // so holder 4 with 1,000 comes before holder 2 with 900.
    void topTenChanges_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("rows"); // name:type:difference:abs
        // Eleven holders changed, since holder 1 matches the bonus exactly. Holder 5, with a
        // change of 35, is the one cut off.
        QTest::newRow("largest ten, the exited holder first")
            << "100"
            << QStringList{"机构4:4::1000", "机构2:2:-900:900", "机构3:1:400:400", "个人12:1:84:84", "个人11:1:77:77",
                           "个人10:1:70:70", "个人9:1:63:63", "个人8:1:56:56", "个人7:1:49:49", "个人6:1:42:42"};
        // 个人9 entered the top 7 but is judged against its full compare holding.
        QTest::newRow("range 7: an entrant judged by its compare holding")
            << "7"
            << QStringList{"机构4:4::1000", "机构2:2:-900:900", "机构3:1:400:400", "个人12:1:84:84", "个人11:1:77:77",
                           "个人10:1:70:70", "个人9:1:63:63"};
    }
    // Only absDifference gives the order; the signed difference would put the reduction of 900
    // last.
    void topTenChanges()
    {
        QFETCH(QString, range);
        QFETCH(QStringList, rows);
        dbExportWordReport db;
        QStringList seen;
        for (const QCOM_HolderCompareItem &r : db.getHoldingChangeTOP10HolderList(kD3, kD2, range, {1.3}))
            seen << QStringList{r.accountName, r.changeType, r.difference, r.absDifference}.join(':');
        QCOMPARE(seen, rows);
    }

    // The result is the smallest holding inside the range, which is the entry threshold of that
    // range. The 7th holder has 1,350 shares at kD3 and 1,000 at kD2. With fewer holders than the
    // range asks for, the last existing one counts.
    void lowestHolding_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("range");
        QTest::addColumn<double>("lowest");
        QTest::newRow("current, range 7") << kD3 << "7" << 1350.0;
        QTest::newRow("compare, range 7") << kD2 << "7" << 1000.0;
        QTest::newRow("whole register") << kD3 << "100" << 750.0;
        // An empty range and a date without rows both read 0, so a caller cannot tell the two
        // apart by the result.
        QTest::newRow("range 0") << kD3 << "0" << 0.0;
        QTest::newRow("date without rows") << "2020-01-01" << "100" << 0.0;
    }
    // The result is a plain double, unlike the text figures of most other reads, so no formatting
    // is involved.
    void lowestHolding()
    {
        QFETCH(QString, date);
        QFETCH(QString, range);
        QFETCH(double, lowest);
        dbExportWordReport db;
        QCOMPARE(db.getBefNLastHoldingInfo(date, range), lowest);
    }

    // ---- holding institutions ----

    void institutionChanges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("rows"); // name:current:compare:accounts:difference
        // Holder 4 managed by 丁 (exits), holder 9 by 戊 (enters the top 7 from rank 8).
        QTest::newRow("reduction of the merged holding") << "Reduction" << "100"
                                                         << QStringList{"甲基金管理公司:8200:7000:2:-900"};
        QTest::newRow("increase") << "Increase" << "100"
                                  << QStringList{"乙资产管理公司:3000:2000:1:400", "戊基金公司:1350:990:1:63"};
        // The account count comes from the compare date here, as the company has no account left
        // at the current one.
        QTest::newRow("exited institution") << "Quit" << "100" << QStringList{"丁投资公司:0:1000:1:"};
        // The compare sum is 0 because holder 9 was outside the top 7 at kD2; its 990 shares are
        // not looked up. The difference stays empty for new and exited companies.
        QTest::newRow("new institution in a range of 7") << "New" << "7" << QStringList{"戊基金公司:1350:0:1:"};
        QTest::newRow("no new institution in the whole register") << "New" << "100" << QStringList{};
        // Only holder 1 is within the range, and 5,200 is exactly 4,000 * 1.3. Holder 2 of the
        // same company is not added in, so the sum depends on the range.
        QTest::newRow("unchanged within the tolerance: top 1") << "Increase" << "1" << QStringList{};
    }
    // The test adds two companies to the seed so that one exits and one enters the range; the
    // seeded companies alone do neither.
    void institutionChanges()
    {
        QFETCH(QString, kind);
        QFETCH(QString, range);
        QFETCH(QStringList, rows);
        QVERIFY(fixtures::workRun("UPDATE fundProductInfoTable SET companyName = '丁投资公司', companyCode = 'F4' WHERE holderId = 4"));
        QVERIFY(fixtures::workRun("INSERT INTO fundProductInfoTable (holderId, accountName, companyName, companyCode) "
                                  "VALUES (9, '个人9', '戊基金公司', 'F5')"));
        dbExportWordReport db;
        QStringList seen;
        for (const QCOM_FundProductHoldingItem &r : db.getFundCompanyDetailList(kD3, kD2, kind, range, true, {1.3}))
            seen << QStringList{r.companyName, r.Sum_P1_totalCount, r.Sum_P2_totalCount, r.accountCount, r.difference}.join(':');
        QCOMPARE(seen, rows);
    }

    // Uses the seeded companies only. Holder 4 has none, so its exit does not show up in the
    // company figures.
    void institutionSummaries()
    {
        dbExportWordReport db;
        const QList<double> bonus{1.3};
        // The order is new, exited, increased and reduced, as in the holder counts. Without the
        // bonus switch the last two are empty.
        QCOMPARE(db.getFundCompanyCount(kD3, kD2, "100", true, bonus), (QStringList{"0", "0", "1", "1"}));
        QCOMPARE(db.getFundCompanyCount(kD3, kD2, "100", false, bonus), (QStringList{"0", "0", "", ""}));
        // Number of companies and their shares at one date: 8,200 + 3,000 = 11,200.
        QCOMPARE(db.getFundCompanyTotalInfo(kD3, "100"), (QStringList{"2", "11200"}));
        QStringList list;
        for (const QCOM_FundProductHoldingItem &r : db.getFundCompanyList(kD3, kD2, "100", bonus))
            list << r.companyName + ":" + r.difference;
        // This list is ordered by the current holding, 8,200 before 3,000, and not by the change.
        QCOMPARE(list, (QStringList{"甲基金管理公司:-900", "乙资产管理公司:400"}));
        // Top 1: 甲 holds 5,200 against 4,000 * 1.3, no change.
        QCOMPARE(db.getFundCompanyList(kD3, kD2, "1", bonus).first().difference, QStringLiteral("0"));
        QStringList top;
        for (const QCOM_FundProductHoldingItem &r : db.getHoldingChangeTOP10FundProductList(kD3, kD2, "100", bonus))
            top << QStringList{r.companyName, r.changeType, r.difference, r.absDifference}.join(':');
        QCOMPARE(top, (QStringList{"甲基金管理公司:2:-900:900", "乙资产管理公司:1:400:400"}));
        // Institutions merged, persons one by one; holder 4 has no managing institution.
        const QHash<QString, int> ranks = db.getMergeCompanyAndPersonRank(kD3, "100");
        QCOMPARE(ranks.value("甲基金管理公司"), 1);
        QCOMPARE(ranks.value("乙资产管理公司"), 2);
        QCOMPARE(ranks.value("个人12"), 3);
        QCOMPARE(ranks.value("个人5"), 10);
        QCOMPARE(ranks.size(), 10);
    }

    // Holder 1 is unchanged after the bonus, so eleven of the twelve companies have a change. The
    // cut removes company 5 with 35, which leaves company 6 with 42 as the last.
    void institutionTopTenCut()
    {
        // Twelve institutions, one per holder: only the ten largest changes are kept.
        QVERIFY(fixtures::workRun("DELETE FROM fundProductInfoTable"));
        for (int id = 1; id <= 12; ++id)
            QVERIFY(fixtures::workRun("INSERT INTO fundProductInfoTable (holderId, accountName, companyName, companyCode) "
                                      "VALUES (?, 'x', ?, ?)",
                                      {id, QStringLiteral("公司%1").arg(id), QStringLiteral("K%1").arg(id)}));
        dbExportWordReport db;
        const QList<QCOM_FundProductHoldingItem> top = db.getHoldingChangeTOP10FundProductList(kD3, kD2, "100", {1.3});
        QCOMPARE(top.size(), 10);
        QCOMPARE(top.first().companyName, QStringLiteral("公司4"));
        QCOMPARE(top.last().companyName, QStringLiteral("公司6"));
    }

    // ---- structure of the top holders ----

    void holderStructure_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("whole register")
            << "100"
            << QStringList{"1|一般机构法人|3|11,200|52.34|-1|-8.52", "2|个人|8|10,200|47.66|0|11.38",
                           "--|合计|11|21,400|100.00|-1|0.00"};
        // Top 1: the controlling holder at both dates; no person.
        QTest::newRow("range 1") << "1" << QStringList{"1|一般机构法人|1|5,200|24.30|0|6.19", "--|合计|1|5,200|24.30|0|6.19"};
    }
    // No factor list is passed: the ratio at each date is taken against that date's own total.
    void holderStructure()
    {
        QFETCH(QString, range);
        QFETCH(QStringList, rows);
        dbExportWordReport db;
        QStringList seen;
        for (const QStringList &row : db.getHolderStructureList(kD3, kD2, range))
            seen << row.join('|');
        QCOMPARE(seen, rows);
    }

    // Types are collected from both dates. Taking them from the current date alone would lose the
    // row, and the holder change of the total row would not match the rows above it.
    void holderStructureTypeGone()
    {
        // A type held only at the compare date keeps its row: no holders, -100 %.
        QVERIFY(fixtures::workRun("UPDATE holderTypeTable SET holderTypeCode = '03' WHERE holderId = 4"));
        dbExportWordReport db;
        const QList<QStringList> rows = db.getHolderStructureList(kD3, kD2, "100");
        // Two types from the seed, the type that is gone, and the total row. mid(2) skips the
        // number and the name.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(2).mid(2), (QStringList{"0", "0", "0.00", "-1", "-100.00"}));
    }

    // Checks that the figures of the three classes fit the totals: 5,200 + 6,000 + 10,200 = 21,400
    // at kD3 and 4,000 + 6,000 + 7,480 = 17,480 at kD2.
    void classFigures()
    {
        dbExportWordReport db;
        QCOMPARE(db.getHolderTotalInfo(kD3, kD2, "100"), (QStringList{"21400", "21400", "17480", "17480"}));
        QCOMPARE(db.getHolderControllingInfo(kD3, kD2, "100"), (QStringList{"5200", "21400", "4000", "17480"}));
        // The controlling holder is left out of the institutions.
        QCOMPARE(db.getHolderOrganizationInfo(kD3, kD2, "100"), (QStringList{"2", "6000", "21400", "6000", "17480"}));
        QCOMPARE(db.getHolderPersonInfo(kD3, kD2, "100"), (QStringList{"8", "10200", "21400", "7480", "17480"}));
        // No controlling holder in the range: empty, not "0".
        QVERIFY(fixtures::workRun("UPDATE holdingDetailTable SET periodBigHoldingFlg = '0'"));
        QCOMPARE(db.getHolderControllingInfo(kD3, kD2, "100").value(0), QString());
    }

    // Holders with odd ids are in the first region and those with even ids in the second. The
    // first held 9,520 shares at kD2, so the change is 13,000 - 9,520 * 1.3 = 624 with the bonus
    // and 3,480 without. The last two columns are the ratio and its change in points, and they do
    // not depend on the factor.
    void regions_data()
    {
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("bonus 1.3") << QList<double>{1.3}
                                   << QStringList{"1|北京|6|13,000|624|60.75|6.29", "2|上海|5|8,400|-1,948|39.25|-6.29",
                                                  "--|合计|11|21,400|-1,324|100.00|0.00"};
        QTest::newRow("no bonus") << QList<double>{}
                                  << QStringList{"1|北京|6|13,000|3,480|60.75|6.29", "2|上海|5|8,400|440|39.25|-6.29",
                                                 "--|合计|11|21,400|3,920|100.00|0.00"};
    }
    // The total row can be checked two ways: 624 - 1,948 = -1,324, and 21,400 - 17,480 * 1.3 gives
    // the same.
    void regions()
    {
        QFETCH(QList<double>, factors);
        QFETCH(QStringList, rows);
        dbExportWordReport db;
        QStringList seen;
        for (const QStringList &row : db.getHolderRegionList(kD3, kD2, "100", factors))
            seen << row.join('|');
        QCOMPARE(seen, rows);
        QCOMPARE(db.getMaxAccountCountByRegion(kD3, "100"), (QStringList{"北京", "6"}));
        QCOMPARE(db.getMaxHoldingCountByRegion(kD3, "100"), (QStringList{"北京", "13,000", "60.75"}));
        // A date without holdings still returns two entries, both empty, so reading them by index
        // works.
        QCOMPARE(db.getMaxAccountCountByRegion("2020-01-01", "100"), (QStringList{QString(), QString()}));
    }

    // Buckets run from the largest holdings to the smallest, and a boundary value belongs to the
    // lower bucket. The row names count buckets from 1, while the bucket column is the list index
    // counted from 0.
    void holdingBuckets_data()
    {
        QTest::addColumn<qint64>("holding"); // given to holder 1 at the current date
        QTest::addColumn<int>("bucket");
        QTest::newRow("exactly 100,000,000: bucket 2") << qint64(100000000) << 1;
        QTest::newRow("100,000,001: bucket 1") << qint64(100000001) << 0;
        QTest::newRow("exactly 100,000: the last bucket") << qint64(100000) << 5;
        QTest::newRow("100,001: bucket 5") << qint64(100001) << 4;
        QTest::newRow("exactly 500,000: bucket 5") << qint64(500000) << 4;
        QTest::newRow("exactly 10,000,000: bucket 3") << qint64(10000000) << 2;
    }
    // Changes holder 1 only. The other ten holders at kD3 have at most 3,000 shares and always
    // stay in the last bucket.
    void holdingBuckets()
    {
        QFETCH(qint64, holding);
        QFETCH(int, bucket);
        QVERIFY(fixtures::workRun("UPDATE holdingDetailTable SET totalCount = ? WHERE holderId = 1 AND currentAnalyzeDate = ?",
                                  {holding, kD3}));
        dbExportWordReport db;
        const QList<QStringList> rows = db.getHoldingDistributionList(kD3, "100");
        QCOMPARE(rows.size(), 7);
        for (int b = 0; b < 6; ++b) {
            // The last bucket gets its ten fixed holders plus holder 1 when the row puts it there,
            // so it expects 10 or 11; the others expect 0 or 1.
            const int expected = (b == bucket ? 1 : 0) + (b == 5 ? 10 : 0);
            QCOMPARE(rows.at(b).value(0).toInt(), expected);
        }
        QCOMPARE(rows.at(6).value(0), QStringLiteral("11"));
        // The rest of the register is 21,400 - 5,200 = 16,200. The totals table was not updated,
        // so a match shows that this sum comes from the holding rows.
        QCOMPARE(rows.at(6).value(2), QString::number(holding + 16200));
        const QList<QVariantList> pic = db.getHoldingDistributionListForPic(kD3, "100", 11);
        // The chart data has the six buckets without the total row. Each value is the bucket's
        // percentage of the 11 holders passed in.
        QCOMPARE(pic.size(), 6);
        QCOMPARE(pic.at(5).value(0).toDouble(), (bucket == 5 ? 11.0 : 10.0) / 11 * 100);
    }

    // A range of 0 must keep all seven rows. The ratio of an empty range reads "0.00", so there is
    // no division by a zero total.
    void holdingBucketsEmptyRange()
    {
        dbExportWordReport db;
        const QList<QStringList> rows = db.getHoldingDistributionList(kD3, "0");
        QCOMPARE(rows.size(), 7);
        for (const QStringList &row : rows)
            QCOMPARE(row, (QStringList{"0", "0", "0", "0.00"}));
        // The whole range of 21,400 shares in the last bucket.
        QCOMPARE(db.getHoldingDistributionList(kD3, "100").at(5), (QStringList{"11", "11", "21400", "100.00"}));
    }

    // ---- controlling holders and the first holders ----

    void controllingChange_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<QString>("change");
        QTest::newRow("exactly the bonus: unchanged") << "100" << QList<double>{1.3} << "0";
        QTest::newRow("without the bonus") << "100" << QList<double>{} << "1200";
        QTest::newRow("range 0") << "0" << QList<double>{} << "0";
    }
    // Here an empty factor list and an empty range are separate cases, so both are passed as data.
    void controllingChange()
    {
        QFETCH(QString, range);
        QFETCH(QList<double>, factors);
        QFETCH(QString, change);
        dbExportWordReport db;
        QCOMPARE(db.getHolderHolderingCount(kD3, kD2, range, factors), change);
    }

    // A holder is listed when it is flagged at either date. Current holders come first by holding,
    // then those that left. Types are 0 unchanged, 1 increased, 3 new and 4 exited.
    void controllingHolders()
    {
        // Holder 4 controlling at the compare date only (exited), holder 12 marked at the
        // current date, and holder 13 new and controlling at the current date.
        QVERIFY(fixtures::workRun("UPDATE holdingDetailTable SET periodBigHoldingFlg = '1' WHERE holderId = 4"));
        QVERIFY(fixtures::workRun("UPDATE holdingDetailTable SET periodBigHoldingFlg = '1' WHERE holderId = 12 "
                                  "AND currentAnalyzeDate = ?",
                                  {kD3}));
        QVERIFY(fixtures::workRun("INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, "
                                  "totalCount, totalRatio, currentRank, holderId, periodBigHoldingFlg) "
                                  "VALUES ('C13', '新股东13', ?, '000001', 100, 0, 12, 13, '1')",
                                  {kD3}));
        dbExportWordReport db;
        QStringList seen;
        for (const QCOM_HolderCompareItem &r : db.getHolderList(kD3, kD2, "100", {1.3}))
            seen << QStringList{r.accountName, r.changeType, r.P1_totalCount, r.P2_totalCount, r.difference}.join(':');
        // Holder 12 is compared with its 1,320 shares although it was not flagged at kD2: 1,800 -
        // 1,716 = 84. New and exited holders show 0 for the missing date and no difference.
        QCOMPARE(seen, (QStringList{"机构1:0:5200:4000:0", "个人12:1:1800:1320:84", "新股东13:3:100:0:", "机构4:4:0:1000:"}));
    }

    // Columns are rank, name, shares and ratio, then compare rank, shares and ratio, then the
    // difference. The ratio in the total row is calculated from the sum, 11,200 / 21,400 = 52.34,
    // and is not the sum of the row ratios, which are all 0.00.
    void topHolders_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("compare");
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("first three after the bonus")
            << kD3 << kD2 << QList<double>{1.3}
            << QStringList{"1|机构1|5200|0.00|1|4000|0.00|0", "2|机构2|3000|0.00|2|3000|0.00|-900",
                           "3|机构3|3000|0.00|3|2000|0.00|400", "合计|-|11200|52.34|-|||"};
        // Holder 3 has no row at kD1. Its compare rank shows "-", its shares stay empty, and the
        // whole current holding counts as the difference.
        QTest::newRow("a holder without a compare row")
            << kD2 << kD1 << QList<double>{}
            << QStringList{"1|机构1|4000|0.00|1|5000|0.00|-1000", "2|机构2|3000|0.00|2|3000|0.00|0",
                           "3|机构3|2000|0.00|-||0.00|2000", "合计|-|9000|51.49|-|||"};
    }
    // The number of holders is passed as text. The total row comes on top of that number, so
    // asking for 3 gives four rows.
    void topHolders()
    {
        QFETCH(QString, current);
        QFETCH(QString, compare);
        QFETCH(QList<double>, factors);
        QFETCH(QStringList, rows);
        dbExportWordReport db;
        QStringList seen;
        for (const QStringList &row : db.getTop10HoldingInfoList(current, compare, "3", factors))
            seen << row.join('|');
        QCOMPARE(seen, rows);
        // Ten of eleven holders and the total row.
        QCOMPARE(db.getTop10HoldingInfoList(kD3, kD2, "10", factors).size(), 11);
    }

    // ---- important holders and groups ----

    void fundHolders_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<QStringList>("rows"); // name:type:P1:P2:difference
        // Holder 3 has two fund type rows and is listed once; holder 4 left the register.
        QTest::newRow("funds after the bonus") << QStringList{"06", "07", "08"} << QList<double>{1.3}
                                               << QStringList{"机构3::3000:2000:400", "机构4:4:0:1000:"};
        QTest::newRow("funds without the bonus") << QStringList{"06", "07", "08"} << QList<double>{}
                                                 << QStringList{"机构3::3000:2000:1000", "机构4:4:0:1000:"};
        QTest::newRow("one code") << QStringList{"07"} << QList<double>{} << QStringList{"机构4:4:0:1000:"};
        QTest::newRow("no holder of the class") << QStringList{"26", "28"} << QList<double>{} << QStringList{};
        // Placed directly in the statement text, this code would make the condition true for every
        // type. Bound as a value it equals no stored code, so the list is empty.
        QTest::newRow("a quote in a code is a value") << QStringList{"06') OR ('1'='1"} << QList<double>{} << QStringList{};
    }
    // The type rows are added here because the seeded institutions have a different type. Holder 4
    // has no current row but must still appear as exited.
    void fundHolders()
    {
        QFETCH(QStringList, codes);
        QFETCH(QList<double>, factors);
        QFETCH(QStringList, rows);
        QVERIFY(fixtures::workRun("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, holderTypeName, "
                                  "holderId) VALUES ('C3', '机构3', '06', '基金', 3), ('C3', '机构3', '08', '基金', 3), "
                                  "('C4', '机构4', '07', '基金', 4)"));
        dbExportWordReport db;
        QStringList seen;
        for (const QCOM_HolderCompareItem &r : db.getFundHolderList(kD3, kD2, codes, factors))
            seen << QStringList{r.accountName, r.changeType, r.P1_totalCount, r.P2_totalCount, r.difference}.join(':');
        QCOMPARE(seen, rows);
    }

    // Members follow the bonus rule one by one: holder 5 gives 750 - 550 * 1.3 = 35. It ranks 11th
    // at kD3, so a range of 10 drops it from the group.
    void groupMembers_data()
    {
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("rows"); // name:P1:P2:difference
        QTest::newRow("group 1, whole register") << "1" << "100" << QStringList{"机构1:5200:4000:0", "个人5:750:550:35"};
        QTest::newRow("group 1, top 10 only") << "1" << "10" << QStringList{"机构1:5200:4000:0"};
        // The member that left reads 0 at the current date and is compared like any other.
        QTest::newRow("group 2 with a member that left") << "2" << "100"
                                                         << QStringList{"机构3:3000:2000:400", "机构4:0:1000:-1300"};
        QTest::newRow("unknown group") << "9" << "100" << QStringList{};
    }
    // The change type must stay empty in this list, so code using it cannot recognise an exit by
    // the type and has to look at the shares.
    void groupMembers()
    {
        QFETCH(QString, groupId);
        QFETCH(QString, range);
        QFETCH(QStringList, rows);
        dbExportWordReport db;
        QStringList seen;
        for (const QCOM_HolderCompareItem &r : db.getGroupDetailList(kD3, kD2, groupId, range, {1.3})) {
            QVERIFY(r.changeType.isEmpty());
            seen << QStringList{r.accountName, r.P1_totalCount, r.P2_totalCount, r.difference}.join(':');
        }
        QCOMPARE(seen, rows);
    }

    // Sums the group's shares per date up to the requested one, oldest first: 5,500 at kD1 and
    // 5,200 + 750 = 5,950 at kD3. Asking at kD2 leaves out the later date, and a date before all
    // data gives an empty list.
    void groupTrend()
    {
        dbExportWordReport db;
        const QList<QVariantList> rows = db.getHolderGroup8MonthList(kD3, "1");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.first(), (QVariantList{kD1, 5500.0, 10.5}));
        QCOMPARE(rows.last(), (QVariantList{kD3, 5950.0, 12.5}));
        QCOMPARE(db.getHolderGroup8MonthList(kD2, "1").size(), 2);
        QVERIFY(db.getHolderGroup8MonthList("2020-01-01", "1").isEmpty());
        // A member without a holding row counts its credit row.
        QVERIFY(fixtures::workRun("DELETE FROM holdingDetailTable WHERE holderId = 5 AND currentAnalyzeDate = ?", {kD3}));
        QCOMPARE(db.getHolderGroup8MonthList(kD3, "1").last().value(1).toDouble(), 5200.0 + 200.0);
        QCOMPARE(db.getGroupName("2"), QStringLiteral("机构,合计"));
        QCOMPARE(db.getGroupName("9"), QString());
    }
};

// Supplies the main function for this class. The moc include after it is needed because a class
// with Q_OBJECT is defined in a source file, and it has to come after the class definition.
LUMO_TEST_GUILESS_MAIN(TestReportQueries)
#include "tst_report_queries.moc"
