// The Shanghai ordinary register writers (s1/s1c, s4, s10, t1, merged t1, t2, t3): the
// closing row, totals from the register, the stored totals or the share capital, the name and
// address digest as certificate id, merges, the top-N cut, and whole dBASE registers.
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "fixtures/writerfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace fixtures;

namespace {

// The date handed to the writers directly. The end-to-end test reads its rows back under another
// date, 2017-06-30, so this constant must not be used in its queries.
const QString kDate = QStringLiteral("2024-06-30");
const QString kStock = QStringLiteral("600001");

using S1 = QCOM_S1FileItem;
using S4 = QCOM_S4FileItem;
using S10 = QCOM_S10FileItem;
using T1 = QCOM_T1FileItem;
using T2 = QCOM_T2FileItem;
using T3 = QCOM_T3FileItem;

// Returns a bare pointer that the caller owns; the tests put it straight into a unique_ptr. The
// file info names kStock whatever stock a test imports, so a test for another stock passes its
// code to the makeDBDataFrom... call, and the results are looked up under that argument.
dbHolderDataManage *writer(const QString &kind)
{
    return new dbHolderDataManage(QCOM_ImportFileInfo{"register.dbf", kStock, "测试股份", "王秘书", kind, {}});
}

// Builds a holder row with no account number, so the name and address alone tell holders apart.
// Two calls with the same name and address give the same holder.
S1 *s1Holder(const QString &name, const QString &count, const QString &address = "上海市浦东新区1号")
{
    return registerRow<S1>({{"HWTCYSL", count}, {"HWTGDQC", name}, {"HWTTXDZ", address}, {"HWTFZSM", "总股本大股东"}});
}

// ID number and address are derived from the name, so two calls with one name and different
// accounts describe one holder with two accounts, which is what the merge test needs.
T1 *t1Holder(const QString &name, const QString &account, const QString &count, const QString &ratio)
{
    return registerRow<T1>({{"SJLX", "801"}, {"CYRMC", name}, {"ZQZHHM", account}, {"ZJHM", "ID" + name},
                            {"CYRLB", "PSN"}, {"CYSL", count}, {"CYBL", ratio}, {"TXDZ", "上海市" + name}});
}

// The closing row of a t1 register. Its parts add up to its totals: 6000 + 4000 = 10000 shares and
// 20 + 10 = 30 accounts. Keep them distinct when changing them, since t1TopN checks that each
// lands in its own column.
T1 *t1Summary()
{
    return registerRow<T1>({{"SJLX", "802"}, {"ZQZSL", "10000"}, {"QZGRCYHJ", "6000"}, {"JGCYHJ", "4000"},
                            {"ZHS", "30"}, {"QZGRHSHJ", "20"}, {"JGHSHJ", "10"}});
}


} // namespace

// Each test builds a register in memory, runs one makeDBDataFrom... method on it (1 is success, 0
// refusal or failure), then reads the database back with SQL. Many queries have no WHERE clause
// and so rely on the tables holding nothing but what the test itself put there.
class TestWritersSh : public QObject
{
    Q_OBJECT
    WriterTestEnvironment m_env;
    // An alias into m_env, which has to stay declared above it because members are initialised in
    // declaration order.
    AppConfig &m_config = m_env.config;

private slots:
    // Qt Test runs this before every data row, not once per function, so rows of the same table do
    // not see each other's data.
    void init() { QVERIFY(m_env.start(kStock, "900001", "04")); }
    void cleanup() { m_env.stop(); }

    // s1/s1c carry no total share count: the date's stored total, else the share capital (and
    // the totals are then to be confirmed), else none.
    void s1TotalShares_data()
    {
        // An empty storedTotal means that no totals row is inserted at all, which is a different
        // case from a stored 0.
        QTest::addColumn<QString>("storedTotal");
        QTest::addColumn<bool>("capital");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("ratio");
        // The share capital is present too and would give the same number, so the false in the
        // confirm column is what shows that the stored total was used: 1500000 / 100000000 = 1.5
        // %.
        QTest::newRow("stored total of the date") << "100000000" << true << kStock << "100000000" << false << "1.5";
        QTest::newRow("A-share capital") << "" << true << kStock << "100000000" << true << "1.5";
        QTest::newRow("stored 0: capital") << "0" << true << kStock << "100000000" << true << "1.5";
        // 500 in totalBCount becomes 5000000 shares, and 1500000 of them are 30 %.
        QTest::newRow("B-share capital") << "" << true << "900001" << "5000000" << true << "30";
        // 100000000 + 5000000 = 105000000 shares; 1500000 of them are 1.42857 %, kept as 1.43.
        QTest::newRow("neither class: both capitals") << "" << true << "600009" << "105000000" << true << "1.43";
        // With no total there is nothing to divide by: the ratio is 0, the import still succeeds
        // and no confirmation is asked for.
        QTest::newRow("no capital: ratios 0") << "" << false << kStock << "0" << false << "0";
    }

    void s1TotalShares()
    {
        QFETCH(QString, storedTotal);
        QFETCH(bool, capital);
        QFETCH(QString, stock);
        QFETCH(QString, total);
        QFETCH(bool, confirm);
        QFETCH(QString, ratio);
        // The environment was started with kStock, so the row's stock has to be put into the
        // configuration before the writer runs.
        m_config.currentStockCode = stock;
        if (!storedTotal.isEmpty())
            QVERIFY(runSql("INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode, totalCount) VALUES (?, ?, ?)",
                           {kDate, stock, storedTotal}));
        // The capital is stored in units of ten thousand shares: 10000 stands for 100000000 and
        // 500 for 5000000.
        if (capital)
            QVERIFY(runSql("INSERT INTO systemBaseInfoTable (totalCount, totalBCount) VALUES (10000, 500)"));
        RowList<S1> rows;
        // In the closing row the count column holds the number of accounts, 321, and not shares.
        // It must come out as totalAccountCount and not as a second holder.
        rows << s1Holder("甲", "1500000") << registerRow<S1>({{"HWTCYSL", "321"}, {"HWTFZSM", "总股本户数合计"}});
        std::unique_ptr<dbHolderDataManage> w(writer("s1/s1c"));
        QCOMPARE(w->makeDBDataFromS1S1cFile(rows, false, kDate, stock), 1);
        QCOMPARE(w->totalConfirmFlg, confirm);
        QCOMPARE(w->totalCount, total);
        QCOMPARE(holdingRow("甲"), "|1500000|||1500000|" + ratio + "|1");
        QCOMPARE(queryText("SELECT totalAccountCount FROM holdingTotalInfoTable WHERE stockCode = ?", {stock}),
                 QString("321"));
        // Digest of name "|" address, lower-case hex; no ID number, telephone or universal account.
        QCOMPARE(queryText("SELECT certificateId FROM holderInfoTable"), getHashHex("甲|上海市浦东新区1号"));
        // IFNULL is needed because joining a NULL with || makes the whole result NULL. The three
        // other fields are thus proved to be empty strings, while universalAccount is really NULL.
        QCOMPARE(queryText("SELECT IDNumber || '|' || telephone || '|' || postalcode || '|' || "
                           "IFNULL(universalAccount, 'NULL') FROM holderInfoTable"),
                 QString("|||NULL"));
    }

    // The same holder twice: one holding row.
    void holderTwice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected"); // account|count|credit account|credit count|total|ratio|rank
        // 1000 + 2000 = 3000 shares of the stored 1000000 are 0.3 %.
        QTest::newRow("s1: ratio worked out from the sum") << "s1" << "|3000|||3000|0.3|1";
        // 1.25 + 0.50 = 1.75. Working the ratio out from the merged count would give 3000 /
        // 1000000 = 0.3 %, so this row tells the two methods apart.
        QTest::newRow("s4: accounts joined, ratios added") << "s4" << "A1/A2|3000|||3000|1.75|1";
        // An s10 row fills neither the account nor the ordinary count, just the total. In binary
        // floating point 0.1 + 0.2 is 0.30000000000000004, so the sum has to be shortened to read
        // 0.3.
        QTest::newRow("s10: totals and short ratios added") << "s10" << "||||3000|0.3|1";
        QTest::newRow("t1: accounts joined, two decimals") << "t1" << "A1/A2|3000|||3000|1.75|1";
        QTest::newRow("t2") << "t2" << "A1/A2|3000|||3000|1.75|1";
        // The second row brings a credit account, so it fills the credit columns instead of being
        // joined to A1: 3000 ordinary + 500 credit = 3500, and 1.25 + 0.5 = 1.75.
        QTest::newRow("t3: account by account") << "t3" << "A1|3000|C2|500|3500|1.75|1";
    }

    void holderTwice()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // Needed for s1, whose rows hold no total to work the ratio out from. It is inserted for
        // the other kinds as well.
        QVERIFY(runSql("INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode, totalCount) VALUES (?, ?, "
                       "'1000000')",
                       {kDate, kStock}));
        std::unique_ptr<dbHolderDataManage> w(writer(kind));
        int r = 0;
        const QString name = "乙";
        const QString address = "上海市黄浦区";
        if (kind == "s1") {
            RowList<S1> rows;
            // The blank last row stands in as the closing row. The count of one holding row below
            // shows that it is not stored as a holder.
            rows << s1Holder(name, "1000", address) << s1Holder(name, "2000", address) << new S1;
            r = w->makeDBDataFromS1S1cFile(rows, false, kDate, kStock);
        } else if (kind == "s4") {
            RowList<S4> rows;
            for (const auto &v : {qMakePair(QString("A1"), QString("1.25")), qMakePair(QString("A2"), QString("0.50"))})
                rows << registerRow<S4>({{"HSTGDDM", v.first}, {"HSTCYSL", v.first == "A1" ? "1000" : "2000"},
                                         {"HSTCYBL", v.second}, {"HSTGDQC", name}, {"HSTTXDZ", address},
                                         {"HSTZJDM", "310101"}});
            // s4 marks its closing row in the account column, with the total share count in the
            // holding column.
            rows << registerRow<S4>({{"HSTGDDM", "总股本数量"}, {"HSTCYSL", "1000000"}});
            r = w->makeDBDataFromS4File(rows, false, kDate, kStock);
        } else if (kind == "s10") {
            RowList<S10> rows;
            rows << registerRow<S10>({{"HSTCYSL", "1000"}, {"HSTCGBL", "0.1"}, {"HSTGDQC", name}, {"HSTTXDZ", address}})
                 << registerRow<S10>({{"HSTCYSL", "2000"}, {"HSTCGBL", "0.2"}, {"HSTGDQC", name}, {"HSTTXDZ", address}})
                 << registerRow<S10>({{"HSTCYSL", "40"}, {"HSTFZSM", "股东人数合计"}});
            r = w->makeDBDataFromS10File(rows, false, kDate, kStock);
        } else if (kind == "t1") {
            RowList<T1> rows;
            rows << t1Holder(name, "A1", "1000", "1.25") << t1Holder(name, "A2", "2000", "0.5") << t1Summary();
            r = w->makeDBDataFromT1File(rows, false, kDate, kStock);
        } else if (kind == "t2") {
            RowList<T2> rows;
            rows << registerRow<T2>({{"CYRMC", name}, {"ZQZHHM", "A1"}, {"CYSL", "1000"}, {"CYBL", "1.25"}, {"TXDZ", address}})
                 << registerRow<T2>({{"CYRMC", name}, {"ZQZHHM", "A2"}, {"CYSL", "2000"}, {"CYBL", "0.5"}, {"TXDZ", address}})
                 << registerRow<T2>({{"SJLX", "802"}, {"ZQZSL", "1000000"}});
            r = w->makeDBDataFromT2File(rows, false, kDate, kStock);
        } else {
            RowList<T3> rows;
            // One row fills just the ordinary account columns (PTZQ...), the other just the credit
            // ones (XY...), so the merged row can be complete only if both are used.
            rows << registerRow<T3>({{"CYRMC", name}, {"TXDZ", address}, {"PTZQZHHM", "A1"}, {"PTZQZHCYSL", "3000"},
                                     {"ZCYSL", "3000"}, {"CYBL", "1.25"}})
                 << registerRow<T3>({{"CYRMC", name}, {"TXDZ", address}, {"XYZQZHHM", "C2"}, {"XYCYSL", "500"},
                                     {"ZCYSL", "500"}, {"CYBL", "0.5"}})
                 << registerRow<T3>({{"SJLX", "802"}, {"ZQZSL", "1000000"}, {"CYRS", "2"}});
            r = w->makeDBDataFromT3File(rows, false, kDate, kStock);
        }
        QCOMPARE(r, 1);
        QCOMPARE(queryText("SELECT COUNT(*) FROM holdingDetailTable"), QString("1"));
        QCOMPARE(holdingRow(name), expected);
    }

    // New rows: the credit columns of each kind (ratios are stored as numbers, so "12.50" and
    // "12.5" read back alike).
    void newRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("s10: 12.5 stays 12.5") << "s10" << "||||1000|12.5|1";
        // The test also sets the merge fields (C1, 500, 1500) on this row. A plain t1 import must
        // ignore them and take its total from the ordinary count, 1000.
        QTest::newRow("t1: no credit holding") << "t1" << "A1|1000|||1000|12.5|1";
        // The same row through the merged writer: the total is the 1500 set on the row and the
        // credit columns are filled.
        QTest::newRow("merged t1: the merged figures as they stand") << "t1HB" << "A1|1000|C1|500|1500|12.5|1";
        QTest::newRow("t3: as the register gives them") << "t3" << "A1|1000|||1000|12.5|1";
    }

    void newRows()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // "t1HB" is a label of this test alone; the writer knows the merged kind as "HB".
        std::unique_ptr<dbHolderDataManage> w(writer(kind == "t1HB" ? "HB" : kind));
        int r = 0;
        if (kind == "s10") {
            RowList<S10> rows;
            rows << registerRow<S10>({{"HSTCYSL", "1000"}, {"HSTCGBL", "12.5"}, {"HSTGDQC", "丙"}}) << new S10;
            r = w->makeDBDataFromS10File(rows, false, kDate, kStock);
        } else if (kind.startsWith("t1")) {
            RowList<T1> rows;
            rows << t1Holder("丙", "A1", "1000", "12.5") << t1Summary();
            // These fields are not columns given to registerRow, so they are set by hand, on the
            // holder row and not on the closing row.
            rows.first()->totalCount = "1500";
            rows.first()->totalRatio = "12.5";
            rows.first()->creditAccount = "C1";
            rows.first()->creditHoldingCount = "500";
            r = kind == "t1" ? w->makeDBDataFromT1File(rows, false, kDate, kStock)
                             : w->makeDBDataFromT1FileHB(rows, true, kDate, kStock);
        } else {
            RowList<T3> rows;
            // 1000 of the 100000 shares in the closing row would be 1 %, so the expected 12.5 can
            // come only from the row's own CYBL.
            rows << registerRow<T3>({{"CYRMC", "丙"}, {"PTZQZHHM", "A1"}, {"PTZQZHCYSL", "1000"}, {"ZCYSL", "1000"},
                                     {"CYBL", "12.5"}})
                 << registerRow<T3>({{"ZQZSL", "100000"}});
            r = w->makeDBDataFromT3File(rows, false, kDate, kStock);
        }
        QCOMPARE(r, 1);
        QCOMPARE(holdingRow("丙"), expected);
    }

    // t1: the top N rows in list order, ranks by position, totals from the last row; fields the
    // file lacks stay NULL in the holder's details.
    void t1TopN()
    {
        // Three holders follow, so the cut drops exactly one, the last in the list.
        m_config.maxHolderCount = 2;
        RowList<T1> rows;
        rows << t1Holder("甲", "A", "300", "3") << t1Holder("乙", "B", "200", "2") << t1Holder("丙", "C", "100", "1")
             << t1Summary();
        std::unique_ptr<dbHolderDataManage> w(writer("t1"));
        QSignalSpy spy(w.get(), &dbHolderDataManage::valueChanged);
        QCOMPARE(w->makeDBDataFromT1File(rows, true, kDate, kStock), 1);
        // The inner select puts the rows in rank order before GROUP_CONCAT joins them; without it
        // the text would depend on storage order.
        QCOMPARE(queryText("SELECT GROUP_CONCAT(accountName || currentRank) FROM (SELECT * FROM holdingDetailTable "
                           "ORDER BY currentRank)"),
                 QString("甲1,乙2"));
        // The last progress value is the number of holders kept, 2, and not the 3 in the register.
        QCOMPARE(spy.last().first().toInt(), 2);
        QCOMPARE(queryText("SELECT totalCount || '|' || totalAccountCount || '|' || organizationHoldingCount || '|' || "
                           "organizationAccountCount || '|' || naturalPersonHoldingCount || '|' || "
                           "naturalPersonAccountCount FROM holdingTotalInfoTable"),
                 QString("10000|30|4000|10|6000|20"));
        QCOMPARE(queryText("SELECT telephone FROM holderInfoTable WHERE accountName = '甲'"), QString("<null>"));
        QCOMPARE(queryText("SELECT IDNumber FROM holderInfoTable WHERE accountName = '甲'"), QString("ID甲"));
    }

    // A register of its closing row alone stores no holder but its totals and file row; an
    // empty list has no closing row and is refused.
    void closingRowOnly_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("closing row only") << false;
        QTest::newRow("empty list refused") << true;
    }

    void closingRowOnly()
    {
        QFETCH(bool, empty);
        RowList<T1> rows;
        if (!empty)
            rows << t1Summary();
        std::unique_ptr<dbHolderDataManage> w(writer("t1"));
        QSignalSpy spy(w.get(), &dbHolderDataManage::valueChanged);
        QCOMPARE(w->makeDBDataFromT1File(rows, false, kDate, kStock), empty ? 0 : 1);
        // With no holder to store there is no progress signal, in the accepted case as in the
        // refused one.
        QCOMPARE(spy.size(), 0);
        QCOMPARE(queryText("SELECT COUNT(*) FROM holdingDetailTable"), QString("0"));
        QCOMPARE(queryText("SELECT COUNT(*) FROM analyzeFileTable"), QString(empty ? "0" : "1"));
        QCOMPARE(queryText("SELECT totalCount FROM holdingTotalInfoTable"), QString(empty ? "<none>" : "10000"));
    }

    // s4 keeps an account count that another kind stored for the date.
    void s4KeepsStoredAccounts()
    {
        // The row has no totalCount, so the import has to fill in 5000 from the closing row while
        // leaving 777 alone.
        QVERIFY(runSql("INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode, totalAccountCount) VALUES "
                       "(?, ?, '777')",
                       {kDate, kStock}));
        RowList<S4> rows;
        rows << registerRow<S4>({{"HSTGDDM", "A1"}, {"HSTCYSL", "10"}, {"HSTGDQC", "丁"}})
             << registerRow<S4>({{"HSTGDDM", "总股本数量"}, {"HSTCYSL", "5000"}});
        std::unique_ptr<dbHolderDataManage> w(writer("s4"));
        QCOMPARE(w->makeDBDataFromS4File(rows, false, kDate, kStock), 1);
        // The writer's own field must carry the kept count too, not just the table.
        QCOMPARE(w->totalAccountCount, QString("777"));
        QCOMPARE(queryText("SELECT totalCount || '|' || totalAccountCount FROM holdingTotalInfoTable"),
                 QString("5000|777"));
    }

    // Without hadData the date's Shanghai file rows are still replaced, the credit ones stay.
    void fileRowsReplaced()
    {
        QVERIFY(runSql("INSERT INTO analyzeFileTable (currentAnalyzeDate, analyzeFileName, stockCode, fileType) VALUES "
                       "(?, 'old.dbf', ?, 't2'), (?, 'credit.dbf', ?, 't5'), (?, 'old1.dbf', ?, 's1/s1c')",
                       {kDate, kStock, kDate, kStock, kDate, kStock}));
        RowList<T1> rows;
        rows << t1Holder("甲", "A", "300", "3") << t1Summary();
        std::unique_ptr<dbHolderDataManage> w(writer("t1"));
        QCOMPARE(w->makeDBDataFromT1File(rows, false, kDate, kStock), 1);
        // t2 and s1/s1c are gone although the new file is a t1: replacement goes by the group of
        // kinds, not by the same kind. The t5 row stays.
        QCOMPARE(queryText("SELECT GROUP_CONCAT(fileType) FROM (SELECT fileType FROM analyzeFileTable ORDER BY fileType)"),
                 QString("t1,t5"));
    }

    // A failure in the middle rolls the whole register back.
    void failureLeavesTheDatabaseAsBefore()
    {
        RowList<T1> first;
        first << t1Holder("甲", "A", "300", "3") << t1Summary();
        std::unique_ptr<dbHolderDataManage> w(writer("t1"));
        QCOMPARE(w->makeDBDataFromT1File(first, false, kDate, kStock), 1);
        // The trigger fires on the second holder, when the first has already been inserted. In
        // SQLite, RAISE(ABORT) undoes just the failing statement, so the earlier inserts disappear
        // only if the writer rolls its transaction back.
        QVERIFY(runSql("CREATE TRIGGER t AFTER INSERT ON holdingDetailTable WHEN NEW.accountName = '丙' "
                       "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        // Taken after the trigger is created and the first register is stored, so any difference
        // later can come only from the failed import.
        const QString before = dumpDatabase(g_workDb);
        RowList<T1> second;
        second << t1Holder("乙", "B", "300", "3") << t1Holder("丙", "C", "300", "3") << t1Summary();
        std::unique_ptr<dbHolderDataManage> again(writer("t1"));
        QCOMPARE(again->makeDBDataFromT1File(second, true, kDate, kStock), 0);
        QVERIFY(again->lastError().contains("injected"));
        QCOMPARE(dumpDatabase(g_workDb), before);
    }

    void endToEnd_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("totals"); // totalCount|totalAccountCount
        // Taken from the fixture helper, so the expected totals follow the fixture's holdings if
        // those change.
        const QString total = QString::number(fixtureTotalShares(5));
        // This test stores neither a total nor a share capital, so for s1, s1c and s10 the total
        // stays 0, while the closing row still gives 50 accounts.
        QTest::newRow("s1") << "S1" << "s1/s1c" << "0|50";
        QTest::newRow("s1c") << "S1C" << "s1/s1c" << "0|50";
        // The reverse of s1: the closing row has the share total but no account count, and none
        // was stored earlier, hence 0.
        QTest::newRow("s4") << "S4" << "s4" << total + "|0";
        QTest::newRow("s10") << "S10" << "s10" << "0|50";
        QTest::newRow("t1") << "T1" << "t1" << total + "|5";
        QTest::newRow("t2") << "T2" << "t2" << total + "|5";
        QTest::newRow("t3") << "T3" << "t3" << total + "|5";
    }

    void endToEnd()
    {
        QFETCH(QString, key);
        QFETCH(QString, fileType);
        QFETCH(QString, totals);
        QString error;
        // Goes through a register on disk instead of rows built in memory, so reading the file is
        // covered along with the writer.
        QCOMPARE(importFixtureRegister(m_env.dir(), key, 4, kStock, &error), 1);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(queryText("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = '2017-06-30'"),
                 QString("5"));
        QCOMPARE(queryText("SELECT totalCount || '|' || totalAccountCount FROM holdingTotalInfoTable"), totals);
        QCOMPARE(queryText("SELECT fileType FROM analyzeFileTable"), fileType);
        // The certificate id is a digest of 32 hex characters here too, whichever kind was
        // imported.
        QCOMPARE(queryText("SELECT LENGTH(certificateId) FROM holderInfoTable LIMIT 1"), QString("32"));
    }
};

// The test class is declared in this .cpp, so the moc output has to be included after it for the
// Q_OBJECT code to be compiled.
LUMO_TEST_GUILESS_MAIN(TestWritersSh)
#include "tst_writers_sh.moc"
