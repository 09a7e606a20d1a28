// The two-period comparison's reads over a small seeded company (fixtures/twoperiodfixtures.h):
// the share-transfer adjustment, the classification of every holder between two dates with
// each filter, the fields of the rows, the reference lists and the register-kind check.
#include "fixtures/companydb.h"
#include "fixtures/comparefixtures.h"
#include "fixtures/twoperiodfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbdatecomparedetail.h"
#include "DBSrc/dbexportwordreport.h"
#include "common/AppConfig.h"
#include "common/ShareTransfer.h"
#include "common/TwoPeriodExport.h"
#include "common/constants.h"

namespace {

// The current stock in init and the stock of the holdings inserted by hand. The two have to agree,
// or the comparison would not see those rows.
const QString kStock = QStringLiteral("000001");

// Takes over the rows that getCompareList returns and deletes them when it leaves scope, also when
// a failed check returns early. It must not be copied, since both copies would delete the same
// rows.
struct Rows
{
    QList<QCOM_HolderCompareItem *> rows;
    ~Rows() { qDeleteAll(rows); }
    // "name|changeType|difference|P1 count|P2 count" per row, in order.
    QStringList summary() const
    {
        // Keeps the order of the rows, so comparing a summary checks the sorting as well as the
        // values.
        QStringList out;
        for (const QCOM_HolderCompareItem *r : rows)
            out << QStringList{r->accountName, r->changeType, r->difference, r->P1_totalCount, r->P2_totalCount}.join('|');
        return out;
    }
};

} // namespace

// Every test starts from a newly seeded company and adds the dates it needs. P1 is the later date
// and P2 the earlier one throughout. A comparison takes two calls on one dbDateCompareDetail:
// setStockDividendList loads the share-transfer factors between the dates into the object, then
// getCompareList is called with the same dates. Expected lists name the rows in order.
class TestTwoPeriodQueries : public QObject
{
    Q_OBJECT
    fixtures::ScratchCompany *m_db = nullptr;

private slots:
    void init()
    {
        m_db = new fixtures::ScratchCompany;
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
        fixtures::setLoginState();
        // Set after setLoginState, so this code stands whatever that call leaves in the
        // configuration. The seeding follows, with the stock already chosen.
        g_appConfig->currentStockCode = kStock;
        QString error;
        QVERIFY2(fixtures::seedTwoPeriodCompany(&error), qPrintable(error));
    }
    void cleanup()
    {
        delete m_db;
        // Cleared so that no deleted company stays reachable between two tests.
        m_db = nullptr;
    }

    // An earlier holding on the later basis: rounded after each factor, stable within n shares.
    void shareTransfer_data()
    {
        QTest::addColumn<qint64>("earlier");
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<qint64>("adjusted");
        QTest::addColumn<QList<qint64>>("stableLater"); // later holdings that count as unchanged
        QTest::addColumn<QList<qint64>>("changedLater");
        // The tolerance equals the number of factors. With none it is 0, so one share more or less
        // is already a change.
        QTest::newRow("no factor: exact") << qint64(1000) << QList<double>{} << qint64(1000) << QList<qint64>{1000}
                                          << QList<qint64>{999, 1001};
        // One factor allows one share: 1499 to 1501 count as 1500, while 1498 and 1502 are two
        // away and changed.
        QTest::newRow("1000 x 1.5") << qint64(1000) << QList<double>{1.5} << qint64(1500)
                                    << QList<qint64>{1499, 1500, 1501} << QList<qint64>{1498, 1502, 1600};
        // 2000 x 1.3 = 2600, x 1.2 = 3120. Two factors allow two shares, so 3118 is unchanged and
        // 3117 is not.
        QTest::newRow("2000 x 1.3 x 1.2") << qint64(2000) << QList<double>{1.3, 1.2} << qint64(3120)
                                          << QList<qint64>{3118, 3122} << QList<qint64>{3117, 3123};
        // The tolerance does not grow with the holding: at 1,430,000 shares it is still 2.
        QTest::newRow("1,000,000 x 1.3 x 1.1") << qint64(1000000) << QList<double>{1.3, 1.1} << qint64(1430000)
                                               << QList<qint64>{1429998, 1430002} << QList<qint64>{1430003, 1429997};
        // Rounded after each factor: 333 x 1.5 = 499.5 -> 500, x 1.5 = 750 (not 749.25 -> 749).
        QTest::newRow("rounding per factor") << qint64(333) << QList<double>{1.5, 1.5} << qint64(750)
                                             << QList<qint64>{748, 752} << QList<qint64>{747, 753};
    }
    void shareTransfer()
    {
        QFETCH(qint64, earlier);
        QFETCH(QList<double>, factors);
        QFETCH(qint64, adjusted);
        QFETCH(QList<qint64>, stableLater);
        QFETCH(QList<qint64>, changedLater);
        QCOMPARE(ShareTransfer::adjust(earlier, factors), adjusted);
        // Within the tolerance the difference is exactly 0, not the small remainder.
        for (qint64 later : stableLater)
            QCOMPARE(ShareTransfer::difference(later, earlier, factors), qint64(0));
        // Beyond it the full distance counts, with the tolerance not taken off: against 1500, a
        // later 1502 gives 2 and 1600 gives 100.
        for (qint64 later : changedLater)
            QCOMPARE(ShareTransfer::difference(later, earlier, factors), later - adjusted);
        // No ratio, null or empty, gives the neutral factor 1. A ratio of 5 gives 1.5, that is 1 +
        // 5 / 10.
        QCOMPARE(ShareTransfer::factorOfRatio(QVariant()), 1.0);
        QCOMPARE(ShareTransfer::factorOfRatio(QVariant(QString())), 1.0);
        QCOMPARE(ShareTransfer::factorOfRatio(QVariant(5)), 1.5);
    }

    void factors_data()
    {
        QTest::addColumn<QString>("p1");
        QTest::addColumn<QString>("p2");
        QTest::addColumn<QList<double>>("factors");
        QTest::newRow("none") << "2020-06-30" << "2020-03-31" << QList<double>{};
        // The period is open at P2 and closed at P1. The next row starts on 2020-09-30 and no
        // longer has the 1.5, so periods that follow each other count an event once.
        QTest::newRow("one, P1 included") << "2020-09-30" << "2020-06-30" << QList<double>{1.5};
        // "169" and "送股167" count, "100" and another stock's event do not; oldest first.
        QTest::newRow("two") << "2020-12-31" << "2020-09-30" << QList<double>{1.3, 1.2};
        // The 1.3 counted from 2020-09-30 is gone when P2 is 2020-10-01, so its event is of that
        // very day and only the 1.2 is left.
        QTest::newRow("P2 excluded") << "2020-12-31" << "2020-10-01" << QList<double>{1.2};
    }
    void factors()
    {
        QFETCH(QString, p1);
        QFETCH(QString, p2);
        QFETCH(QList<double>, factors);
        dbDateCompareDetail db;
        db.setStockDividendList(p1, p2);
        // The sizes are compared first, so that at(i) below stays within the list.
        QCOMPARE(db.getStockDividendList().size(), factors.size());
        // Compared with a tolerance, since a factor worked out from a ratio may differ from the
        // literal in its last bits.
        for (int i = 0; i < factors.size(); ++i)
            QVERIFY(qFuzzyCompare(db.getStockDividendList().at(i), factors.at(i)));
        // The export's list takes the dates itself and has to find the same number of events.
        QCOMPARE(db.getStockDividendExcelList(p1, p2).size(), factors.size());
    }

    // Expected rows hold the change type: 0 unchanged, 1 increased, 2 decreased, 3 new, 4 exited.
    // The kinds asked for are numbered differently: 01 is unchanged, 02 new and 03 exited, so a
    // request for "02" gives rows of type 3.
    void compareList_data()
    {
        QTest::addColumn<QString>("p1");
        QTest::addColumn<QString>("p2");
        QTest::addColumn<QString>("kinds");
        // "0" compares whole registers, "100" only the first hundred ranks of each date.
        QTest::addColumn<QString>("length");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("bounds"); // ratioMin, ratioMax, countMin, countMax
        QTest::addColumn<QStringList>("expected");
        const QString all = "01,02,03,04,05";
        // "00" stands for no restriction, in the types as in the groups.
        const QStringList any{"00"};
        const QStringList none{"", "", "", ""};
        // 戊 holds through two accounts at both dates: one row, sums 500 and 500, stable; its
        // name is that of its largest account at P1.
        const QStringList abAll{"乙|1|1|1001|1000", "甲|0|0|1000|1000", "丁|3|800|800|0", "戊一|0|0|500|500",
                                "丙|4|-500|0|500"};
        // Rows come by their P1 count, largest first. Exited holders have none and follow at the
        // end, by their P2 count. Without a factor there is no tolerance, so 乙 with 1001 against
        // 1000 has increased.
        QTest::newRow("no share change: exact") << "2020-06-30" << "2020-03-31" << all << "0" << any << any << none
                                                << abAll;
        // An empty type list restricts nothing, unlike an empty group list, which gives no rows
        // (see "no group chosen").
        QTest::newRow("types empty = 00") << "2020-06-30" << "2020-03-31" << all << "0" << QStringList{} << any << none
                                          << abAll;
        // One matching type is enough: 乙 is of types 01 and 02 and is still listed.
        QTest::newRow("type 01 only") << "2020-06-30" << "2020-03-31" << all << "0" << QStringList{"01"} << any << none
                                      << QStringList{"乙|1|1|1001|1000", "甲|0|0|1000|1000"};
        // Factor 1.5: 乙 had 1001, which becomes 1501.5 and rounds to 1502, so 1600 is 98 more. 甲
        // had 1000, adjusted to 1500, and 1501 is within the one share allowed. 丁 left, and its
        // difference is the plain -800, not the adjusted -1200.
        QTest::newRow("one factor") << "2020-09-30" << "2020-06-30" << all << "0" << any << any << none
                                    << QStringList{"戊一|1|1250|2000|500", "己|3|2000|2000|0", "庚|3|2000|2000|0",
                                                   "乙|1|98|1600|1001", "甲|0|0|1501|1000", "辛|3|1000|1000|0",
                                                   "丁|4|-800|0|800"};
        // Factors 1.3 and 1.2 turn 2000 into 3120: 3123 is three away and increased, 3122 and 3118
        // are two away and unchanged. 辛 had 1000, adjusted to 1560, so 1300 is 260 fewer.
        QTest::newRow("two factors") << "2020-12-31" << "2020-09-30" << all << "0" << any << any << none
                                     << QStringList{"庚|1|3|3123|2000", "己|0|0|3122|2000", "戊一|0|0|3118|2000",
                                                    "辛|2|-260|1300|1000", "乙|4|-1600|0|1600", "甲|4|-1501|0|1501"};
        // The holder is in the P2 register at rank 120, outside the first hundred, so it counts as
        // absent there: type 3, with a P2 count of 0 and its whole holding as the difference.
        QTest::newRow("top 100: 90th and 120th is new") << "2021-06-30" << "2021-03-31" << "02" << "100" << any << any
                                                        << none << QStringList{"跨线|3|99105|99105|0"};
        // The cut works at both dates: 大众100 is within the first hundred at P2 only and so has
        // exited.
        QTest::newRow("top 100: new and exited") << "2021-06-30" << "2021-03-31" << "02,03" << "100" << any << any << none
                                                 << QStringList{"跨线|3|99105|99105|0", "大众100|4|-99000|0|99000"};
        QTest::newRow("top 100: exited") << "2021-06-30" << "2021-03-31" << "03" << "100" << any << any << none
                                         << QStringList{"大众100|4|-99000|0|99000"};
        QTest::newRow("new only") << "2020-06-30" << "2020-03-31" << "02" << "0" << any << any << none
                                  << QStringList{"丁|3|800|800|0"};
        QTest::newRow("stable only") << "2020-06-30" << "2020-03-31" << "01" << "0" << any << any << none
                                     << QStringList{"甲|0|0|1000|1000", "戊一|0|0|500|500"};
        // An empty kind list selects nothing; it does not mean every kind.
        QTest::newRow("no kind") << "2020-06-30" << "2020-03-31" << "" << "0" << any << any << none << QStringList{};
        // 99 selects the holders that are in no group. It can be combined with real groups, as the
        // next row does, and then the result is the union.
        QTest::newRow("group 99") << "2020-06-30" << "2020-03-31" << all << "0" << any << QStringList{"99"} << none
                                  << QStringList{"戊一|0|0|500|500", "丙|4|-500|0|500"};
        QTest::newRow("group 3 and 99") << "2020-06-30" << "2020-03-31" << all << "0" << any << QStringList{"3", "99"}
                                        << none
                                        << QStringList{"甲|0|0|1000|1000", "丁|3|800|800|0", "戊一|0|0|500|500",
                                                       "丙|4|-500|0|500"};
        QTest::newRow("group 7") << "2020-06-30" << "2020-03-31" << all << "0" << any << QStringList{"7"} << none
                                 << QStringList{"乙|1|1|1001|1000"};
        QTest::newRow("no group chosen") << "2020-06-30" << "2020-03-31" << all << "0" << any << QStringList{} << none
                                         << QStringList{};
        // A lower bound of "0" is not the same as no bound: 丙 has no P1 holding to measure and
        // drops out, although its row would show a ratio of 0.00.
        QTest::newRow("ratio bound drops exited") << "2020-06-30" << "2020-03-31" << all << "0" << any << any
                                                  << QStringList{"0", "", "", ""}
                                                  << QStringList{"乙|1|1|1001|1000", "甲|0|0|1000|1000",
                                                                 "丁|3|800|800|0", "戊一|0|0|500|500"};
        // The bounds apply to the P1 figures and include their limits. 甲 passes with exactly 1000
        // shares, 乙 fails with 1001, and 戊一 fails with a ratio of 0.63, below 0.7.
        QTest::newRow("ratio and count range") << "2020-06-30" << "2020-03-31" << all << "0" << any << any
                                               << QStringList{"0.7", "1.25", "", "1000"}
                                               << QStringList{"甲|0|0|1000|1000", "丁|3|800|800|0"};
    }
    void compareList()
    {
        QFETCH(QString, p1);
        QFETCH(QString, p2);
        QFETCH(QString, kinds);
        QFETCH(QString, length);
        QFETCH(QStringList, types);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, bounds);
        QFETCH(QStringList, expected);
        dbDateCompareDetail db;
        // The same two dates as in the call below; other dates would adjust the P2 holdings by the
        // wrong factors.
        db.setStockDividendList(p1, p2);
        Rows result{db.getCompareList(types, kinds, p1, p2, length, groups, bounds[0], bounds[1], bounds[2], bounds[3])};
        QCOMPARE(result.summary(), expected);
    }

    // How a row is formed, whether the look-ups read their tables whole (few rows there) or
    // seek the rows' keys (many unrelated rows there): accounts without a holderId are holders
    // of their own, equal accounts give the identity of the better rank, the details come from
    // the identity's own row before the holder's first one, types come by code.
    void compareListForms_data()
    {
        QTest::addColumn<bool>("manyOthers");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("expected"); // name|class|difference|P1|P2|cid|holderId|codes|names|groups|address
        // 寅 held 300 + 300 = 600 through C40a and C40b; the counts tie, so C40b with rank 2 wins
        // over rank 3. C40b has no details of its own, so the address 甲地 comes from the row of
        // C40a. 卯 has its own row, and 丙地 wins over the alias row stored before it. Holders
        // without a holderId show their certificate and leave the id empty.
        const QStringList all{"卯|3|700|700|0|C41|41|01,03|个人,基金||丙地", "辰|1|100|500|400|C42|42|||重点|",
                              "无名甲|3|50|50|0|N1|||||", "寅二|4|-600|0|600|C40b|40||||甲地",
                              "无名乙|4|-60|0|60|N2|||||"};
        // Both ways of reading have to give the same rows, so each case runs twice against one
        // expected list.
        for (const bool many : {false, true}) {
            const QString way = many ? QStringLiteral("seek: ") : QStringLiteral("scan: ");
            QTest::newRow(qPrintable(way + "all")) << many << QStringList{"00"} << QStringList{"00"} << all;
            // The filter also narrows what the row shows: 卯 is of types 01 and 03, but only 03 and
            // its name are listed.
            QTest::newRow(qPrintable(way + "type 03")) << many << QStringList{"03"} << QStringList{"00"}
                                                       << QStringList{"卯|3|700|700|0|C41|41|03|基金||丙地"};
            QTest::newRow(qPrintable(way + "group 3")) << many << QStringList{"00"} << QStringList{"3"}
                                                       << QStringList{"辰|1|100|500|400|C42|42|||重点|"};
        }
    }
    void compareListForms()
    {
        QFETCH(bool, manyOthers);
        QFETCH(QStringList, types);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, expected);
        const QString p1 = "2022-06-30", p2 = "2022-03-31";
        // C40a is stored before C40b but has the worse rank, so taking the first stored account
        // would give the wrong identity.
        QVERIFY(fixtures::addHolding(p1, 41, "C41", "卯", 700, 0.7, 1) && fixtures::addHolding(p1, 42, "C42", "辰", 500, 0.5, 2)
                && fixtures::addHolding(p2, 42, "C42", "辰", 400, 0.4, 1)
                && fixtures::addHolding(p2, 40, "C40a", "寅一", 300, 0.3, 3)
                && fixtures::addHolding(p2, 40, "C40b", "寅二", 300, 0.3, 2));
        // Inserted without a holderId, so that each certificate has to stand for a holder of its
        // own.
        QVERIFY(fixtures::workRun("INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode,"
                                  " totalCount, totalRatio, currentRank) VALUES ('N1', '无名甲', ?, ?, 50, 0.05, 5),"
                                  " ('N2', '无名乙', ?, ?, 60, 0.06, 4)",
                                  {p1, kStock, p2, kStock}));
        // Stored with 03 before 01; the row is expected to list 01 first, so stored order is not
        // enough.
        QVERIFY(fixtures::workRun("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, holderTypeName,"
                                  " holderId) VALUES ('C41', '卯', '03', '基金', 41), ('C41', '卯', '01', '个人', 41)"));
        QVERIFY(fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, currentAddress, holderId) VALUES"
                                  " ('C40a', '寅一', '甲地', 40), ('C41x', '卯别名', '乙地', 41), ('C41', '卯', '丙地', 41)"));
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, holderId)"
                                  " VALUES ('u1', '3', 'C42', '辰', 42)"));
        if (manyOthers) {
            // 300 rows per table with the ids 90001 to 90300 and the certificates Z1 to Z300. None
            // of them has a holding, so the expected rows stay the same and only the table sizes
            // change. The table name goes in through arg(), because SQL cannot bind one.
            for (const char *table : {"holderTypeTable", "holderInfoTable"})
                QVERIFY(fixtures::workRun(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE"
                                                         " i < 300) INSERT INTO %1 (certificateId, accountName, holderId)"
                                                         " SELECT 'Z' || i, '其他' || i, 90000 + i FROM n").arg(table)));
            // These join group 3 as well, so the group filter meets 300 members that are not in
            // the comparison.
            QVERIFY(fixtures::workRun("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                                      " INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName,"
                                      " holderId) SELECT 'u1', '3', 'Z' || i, '其他' || i, 90000 + i FROM n"));
        }
        dbDateCompareDetail db;
        db.setStockDividendList(p1, p2);
        Rows result{db.getCompareList(types, "01,02,03,04,05", p1, p2, "0", groups, "", "", "", "")};
        QStringList got;
        // Empty fields are joined too, so each value keeps its place between the bars.
        for (const QCOM_HolderCompareItem *r : result.rows)
            got << QStringList{r->accountName, r->changeType, r->difference, r->P1_totalCount, r->P2_totalCount,
                               r->certificateId, r->holderId, r->holderTypeCode, r->holderTypeName, r->groupName,
                               r->currentAddress}
                       .join('|');
        QCOMPARE(got, expected);
    }

    // A comparison of many rows takes each holder's identity from its largest account, whether
    // the chosen rows lie close together (read as a range of the table, the second accounts
    // skipped) or apart (read by their rowids: the holders that left, among other dates' rows).
    void identitiesOfManyRows()
    {
        const QString p1 = "2022-06-30", p2 = "2022-03-31";
        // Keyed by holder, as this test is about identities and not about the order of the rows.
        QMap<QString, QString> expected; // holderId -> "certificateId|accountName|class"
        // 150 holders at P2. The first 140 stay and have increased, from 500 + i to at least 900 +
        // i; the last ten leave.
        for (int i = 1; i <= 150; ++i) {
            const qint64 id = 1000 + i;
            const QString cid = QStringLiteral("C%1").arg(i), name = QStringLiteral("名%1").arg(i);
            QVERIFY(fixtures::addHolding(p2, id, cid, name, 500 + i, 0.01, i));
            // Puts a row of another date before each following holder that left, so that the rows
            // of those ten do not lie next to each other.
            if (i > 140)
                QVERIFY(fixtures::addHolding("2021-12-31", 5000 + i, "X" + cid, "他" + name, 5, 0.01, i));
            expected.insert(QString::number(id), cid + "|" + name + (i > 140 ? "|4" : "|1"));
        }
        for (int i = 1; i <= 20; ++i) // another date's rows between the two dates' rows
            QVERIFY(fixtures::addHolding("2021-09-30", 6000 + i, QStringLiteral("Y%1").arg(i), "别人", 5, 0.01, i));
        for (int i = 1; i <= 140; ++i) {
            const qint64 id = 1000 + i;
            const QString cid = QStringLiteral("C%1").arg(i), name = QStringLiteral("名%1").arg(i);
            // Every tenth holder has a small account stored before its main one, and every seventh
            // has one stored after it. Holders 70 and 140 have both, so neither the first nor the
            // last stored row can stand in for the largest.
            if (i % 10 == 0)
                QVERIFY(fixtures::addHolding(p1, id, cid + "b", name + "乙", 10, 0.01, 400 + i));
            QVERIFY(fixtures::addHolding(p1, id, cid, name, 900 + i, 0.01, i));
            if (i % 7 == 0)
                QVERIFY(fixtures::addHolding(p1, id, cid + "c", name + "丙", 20, 0.01, 300 + i));
        }
        // Types listed by code (a NULL code first, left out of the codes), equal codes in stored order.
        QVERIFY(fixtures::workRun("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, holderTypeName,"
                                  " holderId) VALUES ('C1', '名1', '02', '乙', 1001), ('C1', '名1', NULL, '无码', 1001),"
                                  " ('C1', '名1', '01', '甲', 1001), ('C1', '名1', '02', '丙', 1001),"
                                  " ('C2', '名2', '05', '其他', 1002)"));
        // Four types but three codes: the NULL code appears only through its name 无码, so codes and
        // names do not pair by position here.
        expected[QStringLiteral("1001")] += QStringLiteral("|01,02,02|无码,甲,乙,丙");
        expected[QStringLiteral("1002")] += QStringLiteral("|05|其他");
        dbDateCompareDetail db;
        db.setStockDividendList(p1, p2);
        Rows result{db.getCompareList({"00"}, "01,02,03,04,05", p1, p2, "0", {"00"}, "", "", "", "")};
        QMap<QString, QString> got;
        for (const QCOM_HolderCompareItem *r : result.rows) {
            // Keeps the ids made above, which start at 1001; an empty holderId reads as 0 and is
            // skipped too.
            if (r->holderId.toLongLong() <= 1000)
                continue;
            QString line = r->certificateId + "|" + r->accountName + "|" + r->changeType;
            // Only the two holders given types carry this part, so the other expected lines stay
            // without it.
            if (!r->holderTypeName.isEmpty())
                line += "|" + r->holderTypeCode + "|" + r->holderTypeName;
            got.insert(r->holderId, line);
        }
        QCOMPARE(got, expected);
    }

    // Every field of a row of each kind.
    void rowFields()
    {
        dbDateCompareDetail db;
        db.setStockDividendList("2020-06-30", "2020-03-31");
        Rows result{db.getCompareList({"00"}, "01,02,03,04,05", "2020-06-30", "2020-03-31", "0", {"00"}, "", "", "", "")};
        // Checked before the rows are taken by index. The indexes follow the order by P1 count,
        // and the name checks show which row was meant.
        QCOMPARE(result.rows.size(), 5);
        const QCOM_HolderCompareItem *exited = result.rows.at(4);
        QCOMPARE(exited->accountName, QString("丙"));
        // On the side where a holder is absent, the rank is empty while the count and the ratio
        // are written as zeros. The new holder 丁 below shows the same for P2.
        QCOMPARE(exited->P1_currentRank, QString());
        QCOMPARE(exited->P1_totalCount, QString("0"));
        QCOMPARE(exited->P1_totalRatio, QString("0.00"));
        QCOMPARE(exited->changeType, QString("4"));
        QCOMPARE(exited->difference, QString("-500"));
        // Empty for this row, although the difference is -500; the size of the change has to be
        // read from difference.
        QCOMPARE(exited->absDifference, QString());
        QCOMPARE(exited->P2_currentRank, QString("3"));
        QCOMPARE(exited->P2_totalCount, QString("500"));
        QCOMPARE(exited->P2_totalRatio, QString("0.50"));
        QCOMPARE(exited->certificateId, QString("C3"));
        QCOMPARE(exited->holderId, QString("3"));
        QCOMPARE(exited->holderTypeCode, QString("02"));
        QCOMPARE(exited->holderTypeName, QString("机构"));
        QCOMPARE(exited->groupName, QString());
        QCOMPARE(exited->currentAddress, QString("深圳市福田区二号"));
        QCOMPARE(exited->regionName, QString("广东"));
        QCOMPARE(exited->telephone, QString("0755-2"));
        QCOMPARE(exited->IDNumber, QString("440304"));

        const QCOM_HolderCompareItem *increased = result.rows.at(0);
        QCOMPARE(increased->accountName, QString("乙"));
        QCOMPARE(increased->P1_currentRank, QString("1"));
        QCOMPARE(increased->P1_totalRatio, QString("1.25"));
        QCOMPARE(increased->P2_currentRank, QString("2"));
        // Several types are joined in the order of their codes, and the names follow in the same
        // order.
        QCOMPARE(increased->holderTypeCode, QString("01,02"));
        QCOMPARE(increased->holderTypeName, QString("个人,机构"));
        QCOMPARE(increased->groupId, QString("7"));
        QCOMPARE(increased->groupName, QString("其他"));

        const QCOM_HolderCompareItem *fresh = result.rows.at(2);
        QCOMPARE(fresh->accountName, QString("丁"));
        QCOMPARE(fresh->P2_currentRank, QString());
        QCOMPARE(fresh->P2_totalRatio, QString("0.00"));
        QCOMPARE(fresh->groupName, QString("重点"));

        // Two accounts of one holder: sums, the best rank, the largest account's identity.
        const QCOM_HolderCompareItem *linked = result.rows.at(3);
        QCOMPARE(linked->certificateId, QString("C5a"));
        QCOMPARE(linked->holderId, QString("5"));
        QCOMPARE(linked->P1_currentRank, QString("4"));
        // Both sums are 500, yet the ratios are 0.63 and 0.50: each belongs to its own date's
        // figures, and neither is carried over to the other.
        QCOMPARE(linked->P1_totalRatio, QString("0.63"));
        QCOMPARE(linked->P2_totalRatio, QString("0.50"));
    }

    // Kinds of two registers: each holding row counted once whatever the number of files of a
    // date; a date whose kind cannot be told is not comparable.
    void filesType_data()
    {
        QTest::addColumn<QStringList>("filesA");
        QTest::addColumn<int>("holdersA");
        QTest::addColumn<QStringList>("filesB");
        QTest::addColumn<int>("holdersB");
        QTest::addColumn<bool>("comparable");
        // Both dates have the same file type, so it is the number of holders that tells a CA
        // register from a CB one.
        QTest::newRow("CA 200 vs CB 50") << QStringList{"CA/CB"} << 200 << QStringList{"CA/CB"} << 50 << false;
        // Counted once per file, the 40 holders would be 80. The date has to be judged by 40, like
        // the 50 of the other one.
        QTest::newRow("two files of 40 holders stay CB") << QStringList{"CA/CB", "CA/CB"} << 40 << QStringList{"CA/CB"}
                                                         << 50 << true;
        QTest::newRow("HB vs t3") << QStringList{"HB"} << 10 << QStringList{"t3"} << 10 << true;
        // The t5 file does not decide the kind, so the date counts as t1 and matches the other.
        QTest::newRow("t5 left out") << QStringList{"t5", "t1"} << 10 << QStringList{"t1"} << 10 << true;
        QTest::newRow("t1 vs t3") << QStringList{"t1"} << 10 << QStringList{"t3"} << 10 << false;
    }
    void filesType()
    {
        QFETCH(QStringList, filesA);
        QFETCH(int, holdersA);
        QFETCH(QStringList, filesB);
        QFETCH(int, holdersB);
        QFETCH(bool, comparable);
        fixtures::CompareDate a;
        a.date = "2015-06-30";
        a.holders = holdersA;
        a.fileTypes = filesA;
        fixtures::CompareDate b;
        b.date = "2015-03-31";
        b.holders = holdersB;
        b.fileTypes = filesB;
        // Both dates have to be seeded before the check, as it compares the kinds of the two
        // registers.
        QVERIFY(fixtures::seedCompareDate(a) && fixtures::seedCompareDate(b));
        dbDateCompareDetail db;
        QCOMPARE(db.checkCompareFilesType(a.date, b.date), comparable);
        // Two register files of one date do not double the comparison's rows.
        db.setStockDividendList(a.date, b.date);
        Rows result{db.getCompareList({"00"}, "01,02,03,04,05", a.date, b.date, "0", {"00"}, "", "", "", "")};
        // The holders of the smaller date are among those of the larger one, so 200 and 50 give
        // 200 rows. The rows can be read even for dates that are not comparable.
        QCOMPARE(result.rows.size(), qMax(holdersA, holdersB));
    }

    // Group sums of the export: a holder in two groups counts in both; ids and names pair by
    // position, and a name list shorter than the ids (a name holding ",") is never read past.
    void groupTotals_data()
    {
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QStringList>("expected"); // id:name:p1:p2:difference
        QTest::newRow("two groups") << "3,7" << "重点,其他" << QStringList{"3:重点:2400:1000:900", "7:其他:2400:1000:900"};
        // The id without a name keeps its group and its sums; only the name stays empty.
        QTest::newRow("fewer names") << "3,7" << "重点" << QStringList{"3:重点:2400:1000:900", "7::2400:1000:900"};
        // The name splits at its comma into two, and the single id takes the first part.
        QTest::newRow("name with comma") << "3" << "甲,乙" << QStringList{"3:甲:2400:1000:900"};
    }
    void groupTotals()
    {
        QFETCH(QString, ids);
        QFETCH(QString, names);
        QFETCH(QStringList, expected);
        // Both holders carry the same ids, so each group gets both: 1500 + 900 = 2400 at P1 and
        // 1000 + 0 = 1000 at P2.
        QCOM_HolderCompareItem a, b;
        a.P1_totalCount = "1500";
        a.P2_totalCount = "1000";
        a.groupId = ids;
        a.groupName = names;
        b.P1_totalCount = "900";
        b.P2_totalCount = "0";
        b.groupId = ids;
        b.groupName = names;
        // One factor 1.5: 1000 -> 1500; 2400 - 1500 = 900.
        QMap<QString, twoperiodexport::GroupTotal> groups = twoperiodexport::groupTotals({&a, &b}, {1.5}, 0, 100000);
        QStringList got;
        for (const twoperiodexport::GroupTotal &g : twoperiodexport::rankGroupTotals(groups)) {
            // p2Count stays the plain 1000, while the difference uses the adjusted 1500. That is
            // why the expected text holds 900 and not 2400 - 1000 = 1400.
            got << QStringList{g.groupId, g.groupName, QString::number(g.p1Count), QString::number(g.p2Count),
                               QString::number(g.difference)}.join(':');
            QCOMPARE(g.members.size(), 2);
            // A total of 0 shares has to give the ratio 0 and not a division by zero.
            QCOMPARE(g.p1Ratio, 0.0); // no total shares at P1
        }
        QCOMPARE(got, expected);
    }

    void references()
    {
        dbDateCompareDetail db;
        QCOMPARE(db.getGroupList(), (QList<QPair<QString, QString>>{{"3", "重点"}, {"7", "其他"}}));
        QCOMPARE(db.getGroupName("7"), QString("其他"));
        // An unknown group gives an empty name.
        QCOMPARE(db.getGroupName("8"), QString());
        QVERIFY(!db.getHolderTypeList().isEmpty());
        // 2020-06-30: 1001, 1000, 800, 400, 100.
        QCOMPARE(db.getGroupTotalCountRankAtAll(1001, "2020-06-30"), qint64(2));
        // The rank is one more than the number of holdings at least as large: none reach 5000, so
        // 1; two reach 900, so 3. A count equal to a holding ranks behind it, which is why 1001 is
        // second above.
        QCOMPARE(db.getGroupTotalCountRankAtAll(5000, "2020-06-30"), qint64(1));
        QCOMPARE(db.getGroupTotalCountRankAtAll(900, "2020-06-30"), qint64(3));
        // Returns the total shares of the date, and 0 where none is stored. The report gives the
        // same figure as text, and empty text where it is missing.
        QCOMPARE(db.setSharesOutstanding("2020-03-31"), 100000.0);
        QCOMPARE(db.setSharesOutstanding("2020-06-30"), 0.0);
        dbExportWordReport report;
        QCOMPARE(report.getTotalCount("2020-03-31"), QString("100000"));
        QCOMPARE(report.getTotalCount("2020-06-30"), QString());
        // Four rows for one rule each: a date to list, the same date of another stock, a date
        // whose syncAnalyzeDate is empty, and an older date to show the order.
        QVERIFY(fixtures::workRun("INSERT INTO analyzeFileTable (currentAnalyzeDate, stockCode, syncAnalyzeDate) VALUES "
                                  "('2020-06-30', '000001', '2020-06-30'), ('2020-06-30', '200001', '2020-06-30'), "
                                  "('2020-03-31', '000001', ''), ('2019-12-31', '000001', '2019-12-31')"));
        // Newest first, without the date whose syncAnalyzeDate is empty.
        QCOMPARE(db.getDateList(), QStringList({"2020-06-30", "2019-12-31"}));
        QCOMPARE(db.getFileUrl("1"), QString());
        // The path comes first and the key second. Key "2" stays empty afterwards, so the update
        // touches only its own entry.
        QVERIFY(db.updateFileUrl("/tmp/x/", "1"));
        QCOMPARE(db.getFileUrl("1"), QString("/tmp/x/"));
        QCOMPARE(db.getFileUrl("2"), QString());
    }
};

LUMO_TEST_GUILESS_MAIN(TestTwoPeriodQueries)
#include "tst_twoperiod_queries.moc"
