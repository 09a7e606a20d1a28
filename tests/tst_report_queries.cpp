// Reads of the holder-analysis report over a seeded three-date company (fixtures/reportfixtures):
// period basics, the bonus-share rule, holder groups, accounts, credit and concentration.
#include "fixtures/companydb.h"
#include "fixtures/reportfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbexportwordreport.h"
#include "common/AppConfig.h"

namespace {

const QString kD1 = QStringLiteral("2026-03-31");
const QString kD2 = QStringLiteral("2026-06-30");
const QString kD3 = QStringLiteral("2026-09-30");

} // namespace

class TestReportQueries : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;

private slots:
    void init()
    {
        m_company.reset(new fixtures::ScratchCompany);
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        fixtures::setLoginState();
        g_appConfig->currentStockCode = QStringLiteral("000001");
        g_appConfig->aShareCode = QStringLiteral("000001");
        QVERIFY(fixtures::seedReportCompany());
    }
    void cleanup() { m_company.reset(); }

    void periodBasics()
    {
        dbExportWordReport db;
        QCOMPARE(db.getBeforeDate(kD3), kD2);
        QCOMPARE(db.getBeforeDate(kD1), QString());
        QCOMPARE(db.getTotalCount(kD3), QStringLiteral("21400"));
        QCOMPARE(db.getTotalCountBefore(kD2), QStringLiteral("17480"));
        QVERIFY(fixtures::workRun("DELETE FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?", {kD1}));
        QCOMPARE(db.getTotalCount(kD1), QString()); // holdings but no totals row
    }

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
        QTest::newRow("missing ratio gives 1") << "2026-08-01" << "169" << QVariant() << QList<double>{1.3, 1.0};
        QTest::newRow("after the current date") << "2026-10-01" << "167" << QVariant(5) << QList<double>{1.3};
    }
    void bonusEvents()
    {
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
        QCOMPARE(db.getStockDividendDateListForPromptInfo(kD2, kD3).first(),
                 (QStringList{QStringLiteral("2026-07-15"), QStringLiteral("167")}));
    }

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
        QTest::newRow("no factor, equal only") << QList<double>{} << 500.0 << 501.0 << 1.0;
        QTest::newRow("no factor, equal") << QList<double>{} << 500.0 << 500.0 << 0.0;
    }
    void bonusRule()
    {
        QFETCH(QList<double>, factors);
        QFETCH(double, compare);
        QFETCH(double, current);
        QFETCH(double, difference);
        QCOMPARE(dbExportWordReport::bonusAdjustedDifference(current, compare, factors), difference);
    }

    void groups()
    {
        // Group 3: a member that holds only through a credit account at the current date;
        // group 4: deleted; group 5: members that hold nothing at either date.
        QVERIFY(fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES ('C99', '信用户', 99)"));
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
        QCOMPARE(seen, (QStringList{QStringLiteral("1/重点股东/2/5950/4550"), QStringLiteral("2/机构,合计/2/3000/3000"),
                                    QStringLiteral("3/信用组/1/777/0")}));
    }

    void unmatchedCount_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("count");
        QTest::newRow("exited product in the compare range") << "100" << "1";
        QTest::newRow("outside a range of two") << "2" << "0";
    }
    void unmatchedCount()
    {
        QFETCH(QString, range);
        QFETCH(QString, count);
        dbExportWordReport db;
        QCOMPARE(db.getUnmatchedOrgCount(kD3, kD2, range), count);
    }

    void accountsAndCredit()
    {
        dbExportWordReport db;
        const QList<QVariantList> accounts = db.getHolderAccountCount6MonthList(kD3);
        QCOMPARE(accounts.size(), 3);
        QCOMPARE(accounts.first(), (QVariantList{kD1, 11.0, 10.5}));
        QCOMPARE(accounts.last(), (QVariantList{kD3, 11.0, 12.5}));
        const QList<QVariantList> credit = db.getCredit6MonthList(kD3);
        QCOMPARE(credit.size(), 2);
        QCOMPARE(credit.last(), (QVariantList{kD3, 2.0, 400.0}));
        const QList<QStringList> info = db.getCreditInfo(kD3);
        QCOMPARE(info.size(), 1);
        QCOMPARE(info.first(), (QStringList{"400", "1.87", "2", "200", "2000000", "10000"}));
        QVERIFY(db.getCreditInfo(kD1).isEmpty());
        QCOMPARE(db.getAnalyzeFileList(kD3), QStringList{QStringLiteral("t1")});
        const QStringList counts = db.getHolderCountAndRatioByDate(kD3, kD2);
        QCOMPARE(counts, (QStringList{"8", "8", "10200", "7480", "3", "4", "11200", "10000", "11", "12", "21400", "17480"}));
        QVERIFY(fixtures::workRun("DELETE FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?", {kD2}));
        QCOMPARE(db.getHolderCountAndRatioByDate(kD3, kD2), QStringList(QVector<QString>(12).toList()));
    }

    void holderClasses()
    {
        dbExportWordReport db;
        const QList<QStringList> rows = db.getHolderCountAndRatioList(kD3, kD2, {1.3});
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows.at(0), (QStringList{"总户数（户）", "11", "12", "-1"}));
        QCOMPARE(rows.at(3), (QStringList{"总股本（股）", "21,400", "17,480", "3,920"}));
        // Persons 7,480 * 1.3 = 9,724 against 10,200.
        QCOMPARE(rows.at(4), (QStringList{"自然人持股数量", "10,200", "7,480", "476"}));
        QCOMPARE(rows.at(7), (QStringList{"机构持股比例", "52.34%", "57.21%", "-4.87%"}));
        // Without the compare date's totals every figure reads 0.
        QVERIFY(fixtures::workRun("DELETE FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?", {kD2}));
        const QList<QStringList> empty = db.getHolderCountAndRatioList(kD3, kD2, {1.3});
        QCOMPARE(empty.at(5), (QStringList{"机构持股数量", "0", "0", "0"}));
        QCOMPARE(empty.at(6), (QStringList{"自然人持股比例", "0.00%", "0.00%", "0.00%"}));
        const QList<QVariantList> ratios = db.getPersonAndOrganHoldingRatioList(kD3, kD2);
        QCOMPARE(ratios.size(), 1);
        QCOMPARE(db.getPersonAndOrganHoldingRatioList(kD3, kD3).size(), 1);
    }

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
        QCOMPARE(db.getHolderFocusInfo(kD3, kD2, range), (QStringList{"21400", "17480"}));
    }

    void concentrationWithoutTotals()
    {
        QVERIFY(fixtures::workRun("DELETE FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?", {kD2}));
        dbExportWordReport db;
        const QList<QStringList> rows = db.getHolderFocusList(kD3, kD2, "30", {});
        // No compare total: the change of the ratio has no base.
        QCOMPARE(rows.at(1).value(4), QStringLiteral("--"));
        QCOMPARE(rows.at(1).value(3), QStringLiteral("96.50"));
    }
};

LUMO_TEST_GUILESS_MAIN(TestReportQueries)
#include "tst_report_queries.moc"
