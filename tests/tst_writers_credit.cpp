// The credit register writers (NA, NA2, s5, t5): credit rows beside an ordinary register of
// the same date, merged credit accounts, the total share count of the ratios, replaced credit
// data, all-or-nothing, and whole dBASE registers.
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "fixtures/writerfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QTemporaryDir>

using namespace fixtures;

namespace {

// The date shared by every hand-made register here, so ordinary and credit data of one test meet
// under the same date. endToEnd is the exception: its fixture registers carry 2017-06-30.
const QString kDate = QStringLiteral("2024-06-30");
const QString kStock = QStringLiteral("000001");

// One credit holder of any family: name, ID number, credit account, shares, ordinary shares,
// the register's own ratio (NA only).
struct Credit
{
    // All values are text, as in a register row. The tests fill the struct by position, so a
    // change of field order silently shifts every holder list below. An empty general means the
    // register names no ordinary shares.
    QString name, id, account, count, general, ratio;
};

// The address depends on the name alone, so one holder gets the same address in an ordinary
// register, a credit register and under each of two credit accounts.
QString address(const QString &name)
{
    return QStringLiteral("广东省深圳市") + name;
}

// Builds the rows of the given kind in memory and hands them to the matching writer. Returns the
// writer's result, which the tests expect to be 1 when the data is written and 0 when it is
// refused or fails.
int writeCredit(const QString &kind, const QList<Credit> &holders, const QString &date = kDate,
                QString *error = nullptr)
{
    // NA and NA2 have separate writers but share the file type "NA". That is why an NA2 register
    // replaces the file row of an earlier NA one in replacesTheDatesCreditData.
    const QString fileType = kind.startsWith("NA") ? QStringLiteral("NA") : kind;
    dbHolderDataManage w(QCOM_ImportFileInfo{kind + ".dbf", kStock, "测试股份", "王秘书", fileType, {}});
    int r = 0;
    if (kind.startsWith("NA")) {
        const bool na2 = kind == "NA2";
        RowList<QCOM_NAFileItem> rows;
        QCOM_NAFileItem *summary = registerRow<QCOM_NAFileItem>({{"XH", "0"}});
        // The row with XH 0 is the summary row and carries the register's date, in field 9 for NA2
        // and field 11 for NA.
        summary->field(na2 ? 9 : 11) = date;
        rows << summary;
        int xh = 0;
        // Holders are numbered from 1, as 0 marks the summary row. For NA2 the ratio column stays
        // empty even when the test gives a ratio, so a ratio in the result must have been worked
        // out from the share counts.
        for (const Credit &c : holders)
            rows << registerRow<QCOM_NAFileItem>({{"XH", QString::number(++xh)}, {"TZZXYZH", c.account},
                                                  {"TZZXYZHMC", c.name}, {"QSXYZH", "Q" + c.account},
                                                  {"QSXYZHMC", "某证券"}, {"TZZZJHM", c.id}, {"TZZCGSL", c.count},
                                                  {"TZZCGBL", na2 ? QString() : c.ratio},
                                                  {"PTZHCGSL", c.general}, {"TZZTXDZ", address(c.name)}});
        r = na2 ? w.makeDBDataFromNA2File(rows, date, kStock) : w.makeDBDataFromNAFile(rows, date, kStock);
    } else if (kind == "s5") {
        // An s5 register is given no summary row, so the date reaches the writer only as an
        // argument. General shares and ratio of the holder are dropped here, which is why the s5
        // results show no general holding.
        RowList<QCOM_S5FileItem> rows;
        for (const Credit &c : holders)
            rows << registerRow<QCOM_S5FileItem>({{"DBZQZH", "Q" + c.account}, {"DBZQZHMC", "某证券"},
                                                  {"XYDBMXZH", c.account}, {"XYDBMXZHMC", c.name}, {"ZQMX", c.count},
                                                  {"TXDZ", address(c.name)}, {"ZJDM", c.id}});
        r = w.makeDBDataFromS5File(rows, date, kStock);
    } else {
        // The same content as s5 under the field names of t5, again without a summary row, general
        // shares or ratio.
        RowList<QCOM_T5FileItem> rows;
        for (const Credit &c : holders)
            rows << registerRow<QCOM_T5FileItem>({{"ZQZJDBZH", "Q" + c.account}, {"ZQZJDBZHMC", "某证券"},
                                                  {"TZZQDBZH", c.account}, {"TZZQDBZHMC", c.name}, {"ZQMX", c.count},
                                                  {"TXDZ", address(c.name)}, {"ZJHM", c.id}});
        r = w.makeDBDataFromT5File(rows, date, kStock);
    }
    if (error)
        *error = w.lastError();
    return r;
}

// An ordinary CA/CB register of the date.
int writeOrdinary(const QList<QPair<QString, QString>> &holders)
{
    // The summary row gives 10000 shares in total, and each holder gets 1000 of them, hence the
    // ratio 10. The credit tests later find this 10000 in the date's totals.
    RowList<QCOM_CACBFileItem> rows;
    rows << registerRow<QCOM_CACBFileItem>({{"XH", "0"}, {"ZGS", "10000"}, {"XYZHCGSL", "9"}, {"DHHM", kDate}});
    int xh = 0;
    for (const auto &h : holders)
        rows << registerRow<QCOM_CACBFileItem>({{"XH", QString::number(++xh)}, {"ZQZHMC", h.first}, {"ZJHM", h.second},
                                                {"PTZQZH", "A" + h.second}, {"PTZHCGSL", "1000"}, {"ZGS", "1000"},
                                                {"ZCGBL", "10"}, {"TXDZ", address(h.first)}});
    dbHolderDataManage w(QCOM_ImportFileInfo{"ca.dbf", kStock, "测试股份", "王秘书", "CA", {}});
    return w.makeDBDataFromCACBFile(rows, false, kDate, kStock);
}

// Joins one credit row into a single text for comparison. In SQL, joining with NULL gives NULL, so
// the two general columns go through IFNULL; a stored NULL then reads "NULL" and differs from a
// stored empty text. The name must match one row only.
QString creditRow(const QString &name)
{
    return queryText("SELECT creditAccount || '|' || creditHoldingCount || '|' || creditHoldingRatio || '|' || "
                     "IFNULL(generalHoldingCount, 'NULL') || '|' || IFNULL(generalHoldingRatio, 'NULL') || '|' || "
                     "totalCount || '|' || totalRatio || '|' || currentCreditRank || '|' || securitiesCode "
                     "FROM creditDetailTable WHERE creditAccountName = ?",
                     {name});
}

} // namespace

class TestWritersCredit : public QObject
{
    Q_OBJECT
    WriterTestEnvironment m_env;
    // A reference into m_env, so it must be declared after it: members are initialised in order of
    // declaration. Changes made through it reach the environment's own settings.
    AppConfig &m_config = m_env.config;

private slots:
    // Qt Test calls this before every test function and again for every data row, so no row sees
    // the registers written by another. The absolute counts and holder ids below depend on that.
    void init() { QVERIFY(m_env.start(kStock, "200001", "00")); }
    void cleanup() { m_env.stop(); }

    // A credit register beside an ordinary one of the same date: the holdings stay as they
    // are, the credit rows join them, one holder present in both is one holder.
    void besideOrdinaryRegister_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("NA") << "NA";
        QTest::newRow("NA2") << "NA2";
        QTest::newRow("s5") << "s5";
        QTest::newRow("t5") << "t5";
    }

    void besideOrdinaryRegister()
    {
        QFETCH(QString, kind);
        QCOMPARE(writeOrdinary({{"甲", "1"}, {"乙", "2"}}), 1);
        // Takes name, share count and holder id of all holdings as one text, so a changed, added,
        // lost or renumbered holding shows up in the comparison after the credit import.
        auto holdings = [] { return queryText("SELECT GROUP_CONCAT(accountName || totalCount || holderId) FROM holdingDetailTable"); };
        const QString holdingsBefore = holdings();
        // 甲 has the name and ID number of the ordinary register and must be recognised; 丙 is new.
        // With 乙, who is only in the ordinary register, that makes three holders.
        QCOMPARE(writeCredit(kind, {{"甲", "1", "C1", "300", "1000", "3"}, {"丙", "3", "C3", "200", "", "2"}}), 1);
        QCOMPARE(holdings(), holdingsBefore);
        QCOMPARE(queryText("SELECT COUNT(*) FROM creditDetailTable"), QString("2"));
        QCOMPARE(queryText("SELECT COUNT(DISTINCT holderId) FROM holderInfoTable"), QString("3"));
        // The join on the name finds only 甲, the one holder in both tables; "1" is SQL's true for
        // equal holder ids.
        QCOMPARE(queryText("SELECT c.holderId = h.holderId FROM creditDetailTable c JOIN holdingDetailTable h "
                           "ON h.accountName = c.creditAccountName"),
                 QString("1"));
        // Two credit accounts with 300 + 200 = 500 shares. The total stays the 10000 of the
        // ordinary register's summary row.
        QCOMPARE(queryText("SELECT creditAccountCount || '|' || creditHoldingCount || '|' || totalCount "
                           "FROM holdingTotalInfoTable"),
                 QString("2|500|10000"));
        // The inner query sorts the file rows before they are joined. Capitals sort before small
        // letters, so "CA" comes first for every kind. Only the credit file counts credit holders:
        // 0 for CA, 2 for the other.
        QCOMPARE(queryText("SELECT GROUP_CONCAT(fileType || creditPeopleCount) FROM (SELECT * FROM analyzeFileTable "
                           "ORDER BY fileType)"),
                 QString("CA0,") + (kind.startsWith("NA") ? "NA" : kind) + "2");
    }

    // The same holder with two credit accounts: one credit row.
    void twoCreditAccounts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected"); // account|count|ratio|general|general ratio|total|ratio|rank|collateral
        // Shares 100 + 200 = 300, register ratios 1.5 + 0.25 = 1.75, general shares 1000 + 500 =
        // 1500, which is 15% of 10000. Together 1800 shares or 18%. The collateral account is the
        // one of the first credit account.
        QTest::newRow("NA: register ratios added") << "NA" << "C1/C2|300|1.75|1500|15|1800|18|1|QC1";
        // The same holdings, but 300 of 10000 gives 3 where the register's own ratios would add up
        // to 1.75.
        QTest::newRow("NA2: ratios worked out") << "NA2" << "C1/C2|300|3|1500|15|1800|18|1|QC1";
        // The two general fields are expected as empty text, not as "NULL", and the total equals
        // the credit shares alone.
        QTest::newRow("s5: no general holding") << "s5" << "C1/C2|300|3|||300|3|1|QC1";
        QTest::newRow("t5") << "t5" << "C1/C2|300|3|||300|3|1|QC1";
    }

    void twoCreditAccounts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // Stored first because the ratios need a total to divide by; with neither stored totals
        // nor share capital they would come out as "0".
        QVERIFY(runSql("INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode, totalCount) VALUES (?, ?, "
                       "'10000')",
                       {kDate, kStock}));
        QCOMPARE(writeCredit(kind, {{"甲", "1", "C1", "100", "1000", "1.5"}, {"甲", "1", "C2", "200", "500", "0.25"}}), 1);
        QCOMPARE(queryText("SELECT COUNT(*) FROM creditDetailTable"), QString("1"));
        QCOMPARE(creditRow("甲"), expected);
    }

    // The total share count of the ratios: the date's stored totals, else the share capital
    // (the totals then wait for the user's confirmation), else none (ratios "0").
    void totalShares_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("capital");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<bool>("confirm");
        // The holder has 200 shares: 200 of the stored 20000 is 1%. The share capital is present
        // too, so the row also shows that the stored total wins. NA2 is used because its ratios
        // are worked out, while those of NA come from the register.
        QTest::newRow("NA: stored total") << "NA2" << "20000" << true << "1" << false;
        // The capital of 1 counts as 10000 shares, so 200 shares give 2%. The B capital of 7 is
        // left out; with it the ratio would be 0.25.
        QTest::newRow("NA: share capital") << "NA2" << "" << true << "2" << true;
        QTest::newRow("NA: nothing") << "NA2" << "" << false << "0" << false;
        QTest::newRow("t5: stored total") << "t5" << "20000" << true << "1" << false;
        QTest::newRow("t5: share capital") << "t5" << "" << true << "2" << true;
        QTest::newRow("s5: nothing") << "s5" << "" << false << "0" << false;
    }

    void totalShares()
    {
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(bool, capital);
        QFETCH(QString, ratio);
        QFETCH(bool, confirm);
        // The 55 accounts only serve to be recognised again in the writer's totalAccountCount at
        // the end.
        if (!stored.isEmpty())
            QVERIFY(runSql("INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode, totalCount, "
                           "totalAccountCount) VALUES (?, ?, ?, '55')",
                           {kDate, kStock, stored}));
        if (capital)
            QVERIFY(runSql("INSERT INTO systemBaseInfoTable (totalCount, totalBCount) VALUES (1, 7)"));
        const QString fileType = kind.startsWith("NA") ? QStringLiteral("NA") : kind;
        // The writer is created here and not through writeCredit, because its totalConfirmFlg and
        // totalAccountCount are read after the import.
        dbHolderDataManage w(QCOM_ImportFileInfo{"c.dbf", kStock, "", "", fileType, {}});
        int r = 0;
        if (kind == "NA2") {
            RowList<QCOM_NAFileItem> rows;
            rows << registerRow<QCOM_NAFileItem>({{"XH", "0"}, {"TZZTXDZ", kDate}})
                 << registerRow<QCOM_NAFileItem>({{"XH", "1"}, {"TZZXYZHMC", "甲"}, {"TZZZJHM", "1"}, {"TZZCGSL", "200"}});
            r = w.makeDBDataFromNA2File(rows, kDate, kStock);
        } else if (kind == "t5") {
            RowList<QCOM_T5FileItem> rows;
            rows << registerRow<QCOM_T5FileItem>({{"TZZQDBZHMC", "甲"}, {"ZQMX", "200"}});
            r = w.makeDBDataFromT5File(rows, kDate, kStock);
        } else {
            RowList<QCOM_S5FileItem> rows;
            rows << registerRow<QCOM_S5FileItem>({{"XYDBMXZHMC", "甲"}, {"ZQMX", "200"}});
            r = w.makeDBDataFromS5File(rows, kDate, kStock);
        }
        QCOMPARE(r, 1);
        QCOMPARE(w.totalConfirmFlg, confirm);
        QCOMPARE(queryText("SELECT creditHoldingRatio FROM creditDetailTable"), ratio);
        // Checked for s5 and t5 only: the account count comes from the stored totals, or is "0"
        // when the date has none.
        if (kind != "NA2")
            QCOMPARE(w.totalAccountCount, QString(stored.isEmpty() ? "0" : "55"));
    }

    // A new credit register of the date replaces all credit rows and the credit file row of the
    // date; holders that lived only in the old credit rows go, the others stay.
    void replacesTheDatesCreditData()
    {
        QCOMPARE(writeOrdinary({{"甲", "1"}}), 1);
        QCOMPARE(writeCredit("NA", {{"甲", "1", "C1", "100", "", "1"}, {"乙", "2", "C2", "100", "", "1"}}), 1);
        // Puts 乙 into a group under holder id 2, the id that follows 甲 in a database that started
        // without holders. The link shows what happens to group entries when their holder goes.
        QVERIFY(runSql("INSERT INTO holderGroupDetailTable VALUES ('u', 'g', '2', '乙', 2)"));
        QCOMPARE(writeCredit("NA2", {{"丙", "3", "C3", "100", "", ""}}), 1);
        QCOMPARE(queryText("SELECT GROUP_CONCAT(creditAccountName) FROM creditDetailTable"), QString("丙"));
        // 甲 has lost the credit row but still has an ordinary holding, so the holder stays.
        QCOMPARE(queryText("SELECT COUNT(*) FROM holderInfoTable WHERE accountName IN ('甲', '丙')"), QString("2"));
        QCOMPARE(queryText("SELECT COUNT(*) FROM holderInfoTable WHERE accountName = '乙'"), QString("0"));
        // The group entry itself survives the removal of 乙; only its link is reset to 0.
        QCOMPARE(queryText("SELECT holderId FROM holderGroupDetailTable"), QString("0"));
        QCOMPARE(queryText("SELECT COUNT(*) FROM analyzeFileTable WHERE fileType = 'NA'"), QString("1"));
        QCOMPARE(queryText("SELECT COUNT(*) FROM holdingDetailTable"), QString("1"));
    }

    // s5 and t5 replace each other's file row of the date; the Shenzhen kinds stay.
    void s5AndT5ReplaceEachOther()
    {
        QCOMPARE(writeCredit("t5", {{"甲", "1", "C1", "100", "", ""}}), 1);
        QCOMPARE(writeCredit("s5", {{"甲", "1", "C1", "100", "", ""}}), 1);
        QCOMPARE(queryText("SELECT GROUP_CONCAT(fileType) FROM analyzeFileTable"), QString("s5"));
        // Three holders instead of one, so the account count read below must come from this import
        // and not from an earlier one.
        QCOMPARE(writeCredit("t5", {{"甲", "1", "C1", "100", "", ""}, {"乙", "2", "C2", "1", "", ""},
                                    {"丙", "3", "C3", "1", "", ""}}),
                 1);
        QCOMPARE(queryText("SELECT GROUP_CONCAT(fileType) FROM analyzeFileTable"), QString("t5"));
        QCOMPARE(queryText("SELECT creditAccountCount FROM holdingTotalInfoTable"), QString("3"));
    }

    void refusedWithoutDate_data()
    {
        QTest::addColumn<QString>("date");
        // Well formed but not in the calendar, as February 2024 has 29 days; a check of the
        // pattern alone would let it through.
        QTest::newRow("empty") << "";
        QTest::newRow("no real date") << "2024-02-30";
    }

    void refusedWithoutDate()
    {
        QFETCH(QString, date);
        const QString before = dumpDatabase(g_workDb);
        QString error;
        QCOMPARE(writeCredit("t5", {{"甲", "1", "C1", "100", "", ""}}, date, &error), 0);
        QVERIFY(!error.isEmpty());
        // Comparing the dump of the whole database shows that the refusal comes without a trace in
        // any table, not just in the credit rows.
        QCOMPARE(dumpDatabase(g_workDb), before);
    }

    void failureLeavesTheDatabaseAsBefore()
    {
        QCOMPARE(writeOrdinary({{"甲", "1"}}), 1);
        QCOMPARE(writeCredit("NA", {{"甲", "1", "C1", "100", "", "1"}, {"乙", "2", "C2", "100", "", "1"}}), 1);
        // Created after the first import, which itself inserts two credit rows and would fail. In
        // the NA2 import the first insert leaves one row and passes once the old rows are gone;
        // the second makes two and aborts. The failure thus falls in the middle of the
        // replacement, where a missing rollback would show.
        QVERIFY(runSql("CREATE TRIGGER t AFTER INSERT ON creditDetailTable WHEN (SELECT COUNT(*) FROM "
                       "creditDetailTable) >= 2 BEGIN SELECT RAISE(ABORT, 'second credit row'); END"));
        // Taken after the trigger is created, so that the trigger cannot account for a difference
        // between the dumps.
        const QString before = dumpDatabase(g_workDb);
        QString error;
        QCOMPARE(writeCredit("NA2", {{"丙", "3", "C3", "1", "", ""}, {"丁", "4", "C4", "1", "", ""}}, kDate, &error), 0);
        QVERIFY(error.contains("second credit row"));
        QCOMPARE(dumpDatabase(g_workDb), before);
    }

    void endToEnd_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("market");
        QTest::addColumn<QString>("fileType");
        QTest::newRow("NA") << "NA" << 0 << "NA";
        QTest::newRow("NA2") << "NA2" << 0 << "NA";
        QTest::newRow("s5") << "S5" << 4 << "s5";
        QTest::newRow("t5") << "T5" << 4 << "t5";
    }

    void endToEnd()
    {
        QFETCH(QString, key);
        QFETCH(int, market);
        QFETCH(QString, fileType);
        // Set before the import so that the configured plate agrees with the market passed along
        // with the register: "04" for market 4, "00" for market 0.
        m_config.belongsPlate = market == 4 ? "04" : "00";
        QString error;
        QCOMPARE(importFixtureRegister(m_env.dir(), key, market, kStock, &error), 1);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(queryText("SELECT COUNT(*) FROM creditDetailTable WHERE currentAnalyzeDate = '2017-06-30'"),
                 QString("5"));
        // A credit register on its own creates credit rows, totals and a file row, but no ordinary
        // holdings.
        QCOMPARE(queryText("SELECT COUNT(*) FROM holdingDetailTable"), QString("0"));
        QCOMPARE(queryText("SELECT creditAccountCount FROM holdingTotalInfoTable"), QString("5"));
        QCOMPARE(queryText("SELECT fileType || creditPeopleCount FROM analyzeFileTable"), fileType + "5");
        // Again: the date's credit data is replaced, not doubled.
        QCOMPARE(importFixtureRegister(m_env.dir(), key, market, kStock), 1);
        // Still 5 and not 10 after the second import. The holder count is checked as well, since
        // holders created anew beside the old ones would not show in the credit rows.
        QCOMPARE(queryText("SELECT COUNT(*) FROM creditDetailTable"), QString("5"));
        QCOMPARE(queryText("SELECT COUNT(*) FROM holderInfoTable"), QString("5"));
    }
};

LUMO_TEST_GUILESS_MAIN(TestWritersCredit)
#include "tst_writers_credit.moc"
