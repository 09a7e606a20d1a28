// The Shenzhen ordinary register writers (CA/CB, GA/GB, MC, merged MC): summary rows, holder
// rows and their merges, replaced dates, controlling holders kept apart by share class, the
// refusal of dateless registers, all-or-nothing on a failure, and whole dBASE registers from
// the reader through the converter into the writer.
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "fixtures/writerfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace fixtures;

namespace {

// The default register date, used both as the writer's date argument and as DHHM of the summary
// rows. The two have to name the same day: refusedDates shows a register being refused when they
// differ.
const QString kDate = QStringLiteral("2024-06-30");
const QString kStock = QStringLiteral("000001");

using CA = QCOM_CACBFileItem;
using GA = QCOM_GAGBFileItem;
using MC = QCOM_MCFileItem;

// A holder of a CA/CB register (new layout names: ZJHM is position 3, ZGS 8, ZCGBL 9, YMTZH 13).
CA *caHolder(const QString &xh, const QString &name, const QString &id, const QString &account, const QString &count,
             const QString &ratio, const QString &credit = QString(), const QString &creditCount = QStringLiteral("0"))
{
    // ZGS has to agree with the two counts beside it: "100" ordinary and "10" credit shares give
    // 110. The ordinary count goes through a double, so "100.00" still adds 100 here, while a
    // credit count with decimals would add 0 because toLongLong rejects it.
    const qint64 total = qRound64(count.toDouble()) + creditCount.toLongLong();
    return registerRow<CA>({{"PMLX", "Q"}, {"XH", xh}, {"ZQZHMC", name}, {"ZJHM", id}, {"PTZQZH", account},
                            {"PTZHCGSL", count}, {"XYZQZH", credit}, {"XYZHCGSL", creditCount},
                            {"ZGS", QString::number(total)}, {"ZCGBL", ratio}, {"TXDZ", "广东省深圳市" + name},
                            {"DHHM", "0755-1"}, {"YZBM", "518000"}});
}

GA *gaHolder(const QString &xh, const QString &name, const QString &id, const QString &account, const QString &count,
             const QString &ratio)
{
    // This layout has one count and no credit columns, so a holding written from it is expected
    // with an empty credit account and a credit count of 0.
    return registerRow<GA>({{"PMLX", "Q"}, {"XH", xh}, {"ZQZH", account}, {"GDMC", name}, {"ZJHM", id},
                            {"CGSL", count}, {"CGBL", ratio}, {"TXDZ", "广东省深圳市" + name}});
}

MC *mcHolder(const QString &xh, const QString &name, const QString &id, const QString &account, const QString &count,
             const QString &ratio)
{
    return registerRow<MC>({{"XH", xh}, {"ZQZH", account}, {"GDMC", name}, {"ZJHM", id}, {"CGSL", count},
                            {"CGBL", ratio}, {"TXDZ", "广东省深圳市" + name}});
}

// Runs the writer of a layout over rows that the caller built.
int writeCA(const QString &layout, const QList<CA *> &rows, bool hadData = false, const QString &date = kDate,
            const QString &stock = kStock, QString *error = nullptr)
{
    // Each call makes its own writer, so two registers written in one test share the database and
    // the config but no writer object. The result is 1 for a stored register and 0 for a refused
    // or failed one.
    dbHolderDataManage w(QCOM_ImportFileInfo{"register.dbf", stock, "测试股份", "王秘书", "CA", {}});
    int r = 0;
    // Any layout text other than "CACB" and "CACB2" ends in the CAALL2 writer, so a misspelt name
    // picks that one without a complaint.
    if (layout == "CACB")
        r = w.makeDBDataFromCACBFile(rows, hadData, date, stock);
    else if (layout == "CACB2")
        r = w.makeDBDataFromCACB2File(rows, hadData, date, stock);
    else
        r = w.makeDBDataFromCAALL2File(rows, hadData, date, stock);
    // The writer dies with this function, so its message has to be copied out before the return.
    if (error)
        *error = w.lastError();
    return r;
}

// Summary rows of each layout: "-1" organisation figures, "0" totals (and the date).
struct Summary
{
    // The figures stay text, as register cells are, so that a value such as "400.00" reaches the
    // writer unchanged and the writer's own number parsing is what gets tested.
    QString total, accounts, organisation, organisationAccounts;
};

// Builds the smallest register of a layout, its summary rows plus one holder of 100 shares, and
// returns the result of the matching writer. What differs between layouts is where the summary
// rows stand and which column carries which figure.
int writeLayout(const QString &layout, const Summary &s, const QString &date = kDate)
{
    const QString name = QStringLiteral("张三");
    if (layout.startsWith("CA")) {
        RowList<CA> rows;
        // Of the three CA layouts, only CACB2 is given a "-1" row. The organisation figures of the
        // Summary are dropped for the other two, which is why their expected organisation and
        // person figures are 0.
        if (layout == "CACB2")
            rows << registerRow<CA>({{"XH", "-1"}, {"ZGS", s.organisation}, {"DJGS", s.organisationAccounts},
                                     {"DHHM", date}});
        CA *zero = registerRow<CA>({{"XH", "0"}, {"ZGS", s.total}, {"DHHM", date}});
        // The account total sits at another position in each layout: 7 for CACB, 14 for CACB2 and
        // 13, the YMTZH position, for CAALL2. It is set by position after the row is built because
        // no single column name fits all three.
        zero->field(layout == "CACB" ? 7 : layout == "CACB2" ? 14 : 13) = s.accounts;
        rows << zero << caHolder("1", name, "440301198001010011", "0001", "100", "0.01");
        return writeCA(layout, rows);
    }
    // The first two letters serve as the file type, so "GAGB2" gives "GA" and both "MC2" and
    // "MC2HB" give "MC".
    dbHolderDataManage w(QCOM_ImportFileInfo{"register.dbf", kStock, "测试股份", "王秘书", layout.left(2), {}});
    if (layout.startsWith("GA")) {
        RowList<GA> rows;
        // The GA layouts put both summary rows ahead of the holders, "-1" before "0".
        rows << registerRow<GA>({{"XH", "-1"}, {"CGSL", s.organisation}, {"DJGS", s.organisationAccounts}, {"DHHM", date}})
             << registerRow<GA>({{"XH", "0"}, {"CGSL", s.total}, {"DJGS", s.accounts}, {"DHHM", date}})
             << gaHolder("1", name, "440301198001010011", "0001", "100", "0.01");
        return layout == "GAGB" ? w.makeDBDataFromGAGBFile(rows, false, date, kStock)
                                : w.makeDBDataFromGAGB2File(rows, false, date, kStock);
    }
    RowList<MC> rows;
    // True for "MC2" and "MC2HB", which share the layout of the summary row and differ in where it
    // stands and in the writer called.
    const bool mc2 = layout.startsWith("MC2");
    // One "0" row carries all four MC2 figures. DJGS changes its meaning between the layouts: it
    // holds the organisation's shares in MC2 but the number of accounts in MC, so the two rows
    // can't be swapped.
    MC *zero = mc2 ? registerRow<MC>({{"XH", "0"}, {"CGSL", s.total}, {"YMTH", s.accounts}, {"DJGS", s.organisation},
                                      {"ZQZH", s.organisationAccounts}, {"DHHM", date}})
                   : registerRow<MC>({{"XH", "0"}, {"CGSL", s.total}, {"DJGS", s.accounts}, {"DHHM", date}});
    // Stays null for the MC2 layouts, whose "0" row already holds the organisation figures. The
    // append further down tests for that.
    MC *organisation = mc2 ? nullptr
                           : registerRow<MC>({{"XH", "-1"}, {"CGSL", s.organisation}, {"DJGS", s.organisationAccounts},
                                              {"DHHM", date}});
    // Plain MC2 wants the summary row ahead of the holders. The other three MC layouts get it
    // after them, and MC and MCHB then end with the "-1" row.
    if (layout == "MC2")
        rows << zero;
    rows << mcHolder("1", name, "440301198001010011", "0001", "100", "0.01");
    if (layout != "MC2")
        rows << zero;
    if (organisation)
        rows << organisation;
    if (layout == "MC")
        return w.makeDBDataFromMCFile(rows, false, date, kStock);
    if (layout == "MC2")
        return w.makeDBDataFromMC2File(rows, false, date, kStock);
    if (layout == "MCHB")
        return w.makeDBDataFromMCFileHB(rows, true, date, kStock);
    return w.makeDBDataFromMC2FileHB(rows, true, date, kStock);
}

QString totals(const QString &date = kDate, const QString &stock = kStock)
{
    // Joins the six figures with bars so that one comparison covers them all. In SQL a NULL
    // operand makes the whole joined text NULL, so a figure that was never stored can't pass for a
    // 0.
    return queryText("SELECT totalCount || '|' || totalAccountCount || '|' || organizationHoldingCount || '|' || "
                     "organizationAccountCount || '|' || naturalPersonHoldingCount || '|' || naturalPersonAccountCount "
                     "FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ? AND stockCode = ?",
                     {date, stock});
}

} // namespace

class TestWritersSz : public QObject
{
    Q_OBJECT
    WriterTestEnvironment m_env;
    // A reference into the environment, so a setting changed in a test, such as maxHolderCount, is
    // changed in the environment's own config.
    AppConfig &m_config = m_env.config;

private slots:
    // Qt Test calls this before every test function and again for each data row. Many checks count
    // whole tables without a filter, so they rely on start giving a database with no rows from the
    // row before. If it fails, the test function is not run.
    void init() { QVERIFY(m_env.start(kStock, "200001", "00")); }
    void cleanup() { m_env.stop(); }

    void summaryRows_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("expected"); // total|accounts|organisation|org accounts|persons|person accounts
        // No organisation figures reach this layout, and the persons then stay 0 too; they are not
        // set to the full 1000.
        QTest::newRow("CA/CB: totals only") << "CACB" << "1000|10|0|0|0|0";
        // Person figures are derived, not read: 1000 - 400 = 600 shares and 10 - 3 = 7 accounts.
        // The GA and MC rows below follow the same sum.
        QTest::newRow("CA2/CB2: persons = total - organisations") << "CACB2" << "1000|10|400|3|600|7";
        QTest::newRow("CAALL2: accounts from YMTH") << "CAALL2" << "1000|10|0|0|0|0";
        QTest::newRow("GA/GB") << "GAGB" << "1000|10|400|3|600|7";
        QTest::newRow("GA2/GB2") << "GAGB2" << "1000|10|400|3|600|7";
        QTest::newRow("MC: summary rows last") << "MC" << "1000|10|400|3|600|7";
        QTest::newRow("MC2: one summary row first") << "MC2" << "1000|10|400|3|600|7";
        QTest::newRow("merged MC") << "MCHB" << "1000|10|400|3|600|7";
        QTest::newRow("merged MC2") << "MC2HB" << "1000|10|400|3|600|7";
    }

    void summaryRows()
    {
        QFETCH(QString, layout);
        QFETCH(QString, expected);
        // The same four figures go into every layout, so differences in the expected text come
        // from the layout alone.
        QCOMPARE(writeLayout(layout, {"1000", "10", "400", "3"}), 1);
        QCOMPARE(totals(), expected);
        // The summary rows are no holders; the one holder row is.
        QCOMPARE(queryText("SELECT COUNT(*) FROM holdingDetailTable"), QString("1"));
        QCOMPARE(queryText("SELECT COUNT(*) FROM holderInfoTable"), QString("1"));
        // The stored date must be in the dashed form, as later queries and the replacing of a date
        // look it up by that text.
        QCOMPARE(queryText("SELECT currentAnalyzeDate || '|' || stockCode FROM analyzeFileTable"), kDate + "|" + kStock);
    }

    // A summary count with decimals: the integer layouts count it as 0, the floating-point ones
    // take its value.
    void decimalSummaryCounts_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("persons");
        // "400.00" read as an integer gives 0 organisation shares, so the persons get 1000 - 0 =
        // 1000. Read as floating-point it gives 400, and the persons get 600.
        QTest::newRow("GA/GB: integer") << "GAGB" << "1000";
        QTest::newRow("GA2/GB2: floating-point") << "GAGB2" << "600";
    }

    void decimalSummaryCounts()
    {
        QFETCH(QString, layout);
        QFETCH(QString, persons);
        QCOMPARE(writeLayout(layout, {"1000", "10", "400.00", "3"}), 1);
        QCOMPARE(queryText("SELECT naturalPersonHoldingCount FROM holdingTotalInfoTable"), persons);
    }

    // The same holder twice in one register: one holding row.
    void holderTwice_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("expected"); // account|count|credit account|credit count|total|ratio|rank
        // The rows hold 100 + 10 credit and 200 shares: 100 + 200 = 300 ordinary, 10 credit, 310
        // in total, and 1.5 + 0.25 = 1.75 for the ratio. Accounts are joined with "/" and the rank
        // stays that of the first row.
        QTest::newRow("CA/CB: integers, ratios with two decimals") << "CACB" << "A1/A2|300|C1|10|310|1.75|1";
        // The first row brings 200 + 10 credit shares and the second "100.00", which counts 0.
        // That leaves 200 and 210, while the ratio still adds up to 1.75.
        QTest::newRow("CA/CB: a count with decimals counts 0") << "CACB-decimal" << "A1/A2|200|C1|10|210|1.75|1";
        QTest::newRow("CA2/CB2: floating-point") << "CACB2" << "A1/A2|300|C1|10|310|1.75|1";
        // Ratios add up to 0.10 + 0.05 = 0.15. The empty part between the bars is the missing
        // credit account.
        QTest::newRow("GA/GB: no credit columns") << "GAGB" << "A1/A2|300||0|300|0.15|1";
        // Row 12 stands after row 7 and is handled first, so A12 leads the joined accounts. The
        // rank ends as 7, that of the row handled last.
        QTest::newRow("MC: handled from the end, rank 7") << "MC" << "A12/A7|300||0|300|0.15|7";
        // The same two rows taken from the front give A7 first and rank 12. Here too the last row
        // handled sets the rank, unlike CA/CB and GA/GB, which keep the first.
        QTest::newRow("MC2: in order, rank 12") << "MC2" << "A7/A12|300||0|300|0.15|12";
    }

    void holderTwice()
    {
        QFETCH(QString, layout);
        QFETCH(QString, expected);
        // Both rows share this ID, the name and therefore the address the builders derive from it;
        // only account, count, ratio and XH differ. That is what makes them one holder.
        const QString id = "440301198001010011";
        const QString name = "李四";
        dbHolderDataManage w(QCOM_ImportFileInfo{"r.dbf", kStock, "测试股份", "王秘书", layout.left(2), {}});
        int r = 0;
        if (layout.startsWith("CA")) {
            RowList<CA> rows;
            if (layout == "CACB2")
                rows << registerRow<CA>({{"XH", "-1"}, {"DHHM", kDate}});
            rows << registerRow<CA>({{"XH", "0"}, {"ZGS", "100000"}, {"DHHM", kDate}})
                 << caHolder("1", name, id, "A1", layout == "CACB-decimal" ? "200" : "100", "1.5", "C1", "10")
                 << caHolder("2", name, id, "A2", layout == "CACB-decimal" ? "100.00" : "200", "0.25");
            // caHolder has turned "100.00" into a whole 100 for the total at position 8.
            // Overwriting it gives the total decimals as well, the case for which 210 is expected.
            if (layout == "CACB-decimal")
                rows.last()->field(8) = "100.00";
            r = writeCA(layout == "CACB2" ? "CACB2" : "CACB", rows);
        } else if (layout == "GAGB") {
            RowList<GA> rows;
            rows << registerRow<GA>({{"XH", "-1"}, {"DHHM", kDate}})
                 << registerRow<GA>({{"XH", "0"}, {"CGSL", "100000"}, {"DHHM", kDate}})
                 << gaHolder("1", name, id, "A1", "100", "0.10") << gaHolder("2", name, id, "A2", "200", "0.05");
            r = w.makeDBDataFromGAGBFile(rows, false, kDate, kStock);
        } else {
            RowList<MC> rows;
            if (layout == "MC2")
                rows << registerRow<MC>({{"XH", "0"}, {"CGSL", "100000"}, {"DHHM", kDate}});
            // XH 7 and 12 differ from the list positions 1 and 2, so the expected rank shows that
            // it comes from XH and not from the place in the list.
            rows << mcHolder("7", name, id, "A7", "100", "0.10") << mcHolder("12", name, id, "A12", "200", "0.05");
            if (layout == "MC")
                rows << registerRow<MC>({{"XH", "0"}, {"CGSL", "100000"}, {"DHHM", kDate}})
                     << registerRow<MC>({{"XH", "-1"}, {"DHHM", kDate}});
            r = layout == "MC" ? w.makeDBDataFromMCFile(rows, false, kDate, kStock)
                               : w.makeDBDataFromMC2File(rows, false, kDate, kStock);
        }
        QCOMPARE(r, 1);
        // Checked before the content: a second row for the same holder would otherwise go
        // unnoticed if the query by name returned the merged one.
        QCOMPARE(queryText("SELECT COUNT(*) FROM holdingDetailTable"), QString("1"));
        QCOMPARE(holdingRow(name), expected);
    }

    void accountNames_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        // The marks go first and the blanks after them, so the blank between "#*" and the name is
        // removed too.
        QTest::newRow("#* removed, trimmed") << "CACB" << "#* 王五 " << "王五";
        QTest::newRow("*# removed") << "CACB" << "*#王五" << "王五";
        // At most one mark of each kind is taken off the front, so the second # remains part of
        // the name.
        QTest::newRow("one # only") << "CACB" << "##王五" << "#王五";
        QTest::newRow("a mark inside stays") << "CACB" << "王#五*" << "王#五*";
        QTest::newRow("CA/CB trims a plain name") << "CACB" << " 王五 " << "王五";
        // GA/GB trims as part of removing a mark. Without a mark the name is stored with its
        // blanks, whereas CA/CB trims in both cases.
        QTest::newRow("GA/GB keeps a plain name's blanks") << "GAGB" << " 王五 " << " 王五 ";
        QTest::newRow("GA/GB trims after a mark") << "GAGB" << "* 王五 " << "王五";
    }

    void accountNames()
    {
        QFETCH(QString, layout);
        QFETCH(QString, name);
        QFETCH(QString, stored);
        if (layout == "CACB") {
            RowList<CA> rows;
            rows << registerRow<CA>({{"XH", "0"}, {"ZGS", "100000"}, {"DHHM", kDate}}) << caHolder("1", name, "1", "A", "1", "1");
            QCOMPARE(writeCA("CACB", rows), 1);
        } else {
            RowList<GA> rows;
            rows << registerRow<GA>({{"XH", "0"}, {"CGSL", "100000"}, {"DHHM", kDate}}) << gaHolder("1", name, "1", "A", "1", "1");
            dbHolderDataManage w(QCOM_ImportFileInfo{"r.dbf", kStock, "", "", "GA", {}});
            QCOMPARE(w.makeDBDataFromGAGBFile(rows, false, kDate, kStock), 1);
        }
        // The name is stored with the holder and again with the holding row, and both copies have
        // to be cleaned alike, since other tests look holdings up by name.
        QCOMPARE(queryText("SELECT accountName FROM holderInfoTable"), stored);
        QCOMPARE(queryText("SELECT accountName FROM holdingDetailTable"), stored);
    }

    // Replacing an imported date removes what only that date held; without hadData the
    // holders and holding rows stay and only the file rows of the kinds are replaced.
    void replacedDate_data()
    {
        QTest::addColumn<bool>("hadData");
        QTest::addColumn<QString>("holders");
        QTest::addColumn<QString>("count");
        // With hadData the 100 shares of 甲 from the first import are gone and 500 remain. Without
        // it the second import adds to them, 100 + 500 = 600, and 乙 stays although the second
        // register doesn't list it.
        QTest::newRow("hadData: the date is replaced") << true << "甲,丙" << "500";
        QTest::newRow("no hadData: rows merge into the stored ones") << false << "乙,甲,丙" << "600";
    }

    void replacedDate()
    {
        QFETCH(bool, hadData);
        QFETCH(QString, holders);
        QFETCH(QString, count);
        RowList<CA> first;
        first << registerRow<CA>({{"XH", "0"}, {"ZGS", "1000"}, {"DHHM", kDate}})
              << caHolder("1", "甲", "1", "A", "100", "10") << caHolder("2", "乙", "2", "B", "100", "10");
        // Puts 乙 into a group by hand before the imports. The check at the end expects holderId 2
        // as long as 乙 is stored and 0 once the replaced date has taken it away.
        QVERIFY(runSql("INSERT INTO holderGroupDetailTable VALUES ('u', 'g', '2', '乙', 2)"));
        QCOMPARE(writeCA("CACB", first), 1);
        RowList<CA> second;
        // The second register writes the same day as "20240630" where the first had dashes. The
        // single row expected in analyzeFileTable shows that both forms end up as one date.
        second << registerRow<CA>({{"XH", "0"}, {"ZGS", "1000"}, {"DHHM", "20240630"}})
               << caHolder("1", "甲", "1", "A2", "500", "50") << caHolder("2", "丙", "3", "C", "100", "10");
        QCOMPARE(writeCA("CACB", second, hadData, "20240630"), 1);
        // GROUP_CONCAT promises no order, so both lists are sorted before they are compared.
        QStringList names = queryText("SELECT GROUP_CONCAT(accountName, ',') FROM holderInfoTable").split(',');
        names.sort();
        QStringList want = holders.split(',');
        want.sort();
        QCOMPARE(names, want);
        QCOMPARE(queryText("SELECT totalCount FROM holdingDetailTable WHERE accountName = '甲'"), count);
        QCOMPARE(queryText("SELECT COUNT(*) FROM analyzeFileTable"), QString("1"));
        // 乙's group membership waits for the holder's return; its type went with it.
        QCOMPARE(queryText("SELECT holderId FROM holderGroupDetailTable"), QString(hadData ? "0" : "2"));
        QCOMPARE(queryText("SELECT COUNT(*) > 0 FROM holderTypeTable WHERE accountName = '乙'"), QString(hadData ? "0" : "1"));
        // The figure is recomputed from what is stored after the second import: 500 + 100 = 600
        // for 甲 and 丙, or 600 + 100 + 100 = 800 when 乙 is still there.
        QCOMPARE(queryText("SELECT bigHoldersHoldingCount FROM holdingTotalInfoTable"), QString(hadData ? "600" : "800"));
    }

    // An A share and a B share of one company: each keeps the controlling holders of its own
    // previous register date.
    void controllingHoldersStayWithTheirShareClass()
    {
        const QString b = "200001";
        // Writes one register for a given share and date, with the "0" row ahead of the holders.
        // hadData is false, so nothing stored earlier is purged.
        auto write = [](const QString &stock, const QString &date, const QList<CA *> &holders) {
            RowList<CA> rows;
            rows << registerRow<CA>({{"XH", "0"}, {"ZGS", "1000"}, {"DHHM", date}});
            for (CA *h : holders)
                rows << h;
            return writeCA("CACB", rows, false, date, stock);
        };
        // First dates: 甲 controls the A share (40%), 乙 the B share (35%).
        QCOMPARE(write(kStock, "2024-03-31", {caHolder("1", "甲", "1", "A", "400", "40")}), 1);
        // The config's current stock is moved to the B share together with the stock argument,
        // before the first B register is written.
        m_config.currentStockCode = b;
        QCOMPARE(write(b, "2024-03-31", {caHolder("1", "乙", "2", "B", "350", "35")}), 1);
        // Next B date: 甲 holds B shares too, with less than 30%; 乙 stays the B controller alone.
        QCOMPARE(write(b, "2024-06-30", {caHolder("1", "甲", "1", "B1", "100", "10"), caHolder("2", "乙", "2", "B2", "50", "5")}),
                 1);
        // All marked holders are joined into one text, so a second, wrong mark would show up next
        // to 乙.
        QCOMPARE(queryText("SELECT GROUP_CONCAT(accountName) FROM holdingDetailTable WHERE stockCode = ? "
                           "AND currentAnalyzeDate = '2024-06-30' AND periodBigHoldingFlg = '1'",
                           {b}),
                 QString("乙"));
        // 50 is the holding of 乙 alone; with 甲 counted in, it would be 150.
        QCOMPARE(queryText("SELECT controllingHolderHoldingCount FROM holdingTotalInfoTable WHERE stockCode = ? "
                           "AND currentAnalyzeDate = '2024-06-30'",
                           {b}),
                 QString("50"));
    }

    // A register whose date is missing or no real date is refused before anything is stored.
    void refusedDates_data()
    {
        // The argument is the date handed to the writer, summaryDate the DHHM of the "0" row. In
        // the first four rows both are the same, so the value itself is refused; the last two pair
        // a good argument with a row that doesn't confirm it.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("summaryDate");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no real day") << "20240231" << "20240231";
        QTest::newRow("no real month") << "2024-13-01" << "2024-13-01";
        QTest::newRow("words") << "June" << "June";
        QTest::newRow("summary row of another date") << "2024-06-30" << "2024-03-31";
        QTest::newRow("summary row without date") << "2024-06-30" << "";
    }

    void refusedDates()
    {
        QFETCH(QString, argument);
        QFETCH(QString, summaryDate);
        // The dump from before the call is compared with one from after it, so a change to any
        // dumped table counts, not just to the holder tables.
        const QString before = dumpDatabase(g_workDb);
        RowList<CA> rows;
        rows << registerRow<CA>({{"XH", "0"}, {"ZGS", "1000"}, {"DHHM", summaryDate}})
             << caHolder("1", "甲", "1", "A", "1", "1");
        QString error;
        QCOMPARE(writeCA("CACB", rows, true, argument, kStock, &error), 0);
        QVERIFY(!error.isEmpty());
        QCOMPARE(dumpDatabase(g_workDb), before);
    }

    // The date argument is valid, but with neither a "0" nor a "-1" row nothing in the register
    // confirms it, and the writer returns 0.
    void registerWithoutDateRow()
    {
        RowList<GA> rows;
        rows << gaHolder("1", "甲", "1", "A", "1", "1");
        dbHolderDataManage w(QCOM_ImportFileInfo{"r.dbf", kStock, "", "", "GA", {}});
        QCOMPARE(w.makeDBDataFromGAGBFile(rows, false, kDate, kStock), 0);
        QCOMPARE(queryText("SELECT COUNT(*) FROM holderInfoTable"), QString("0"));
    }

    // A failure in the middle of a register (after the purge of the replaced date) leaves every
    // table as it was.
    void failureLeavesTheDatabaseAsBefore_data()
    {
        QTest::addColumn<QString>("setup");
        // Counts the replaced date alone. After the purge 甲 is the first row, 丁 the second and 丁二
        // the third, so the error comes when new holders have already been stored.
        QTest::newRow("third holding row raises")
            << "CREATE TRIGGER t AFTER INSERT ON holdingDetailTable WHEN (SELECT COUNT(*) FROM holdingDetailTable "
               "WHERE currentAnalyzeDate = '2024-06-30') >= 3 BEGIN SELECT RAISE(ABORT, 'third row'); END";
        // The index can be created because 甲 and 乙 are stored once each, although both were
        // imported for two dates. It breaks at the fifth row, a new holder also named 甲.
        QTest::newRow("unique key clash of a holder") << "CREATE UNIQUE INDEX clash ON holderInfoTable (accountName)";
        // Fires at the fourth row, where 甲 with ID 1 turns up again and the existing holding row
        // is updated instead of a new one being added.
        QTest::newRow("holding merge") << "CREATE TRIGGER t BEFORE UPDATE OF totalCount ON holdingDetailTable "
                                          "BEGIN SELECT RAISE(ABORT, 'merge'); END";
        QTest::newRow("totals row") << "CREATE TRIGGER t BEFORE INSERT ON holdingTotalInfoTable "
                                       "BEGIN SELECT RAISE(ABORT, 'totals'); END";
        // Fires on an update of the totals table, after the insert that the case above it stops,
        // so it covers a late step of the import.
        QTest::newRow("controlling holders") << "CREATE TRIGGER t BEFORE UPDATE OF controllingHolderHoldingCount "
                                                "ON holdingTotalInfoTable BEGIN SELECT RAISE(ABORT, 'marks'); END";
    }

    void failureLeavesTheDatabaseAsBefore()
    {
        QFETCH(QString, setup);
        // The March register gives an earlier date that must survive, with 甲 at 40%; the June one
        // is the date to be replaced. Both are written before the trigger or index exists, so they
        // succeed.
        for (const QString &date : {QString("2024-03-31"), kDate}) {
            RowList<CA> first;
            first << registerRow<CA>({{"XH", "0"}, {"ZGS", "1000"}, {"DHHM", date}})
                  << caHolder("1", "甲", "1", "A", "400", "40") << caHolder("2", "乙", "2", "B", "100", "10");
            QCOMPARE(writeCA("CACB", first, false, date), 1);
        }
        // Removes the totals row of the date to be replaced, so the import has to insert one,
        // which the totals trigger waits for.
        QVERIFY(runSql("DELETE FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?", {kDate}));
        QVERIFY(runSql(setup));
        // Taken after the deletion and the setup, since both belong to the state that the failed
        // import must leave behind.
        const QString before = dumpDatabase(g_workDb);

        // Replaces the date: 乙 goes, 丙 and 丁 come; 甲 holds twice, 丙 (another 甲 by name)
        // clashes with the unique index.
        RowList<CA> second;
        second << registerRow<CA>({{"XH", "0"}, {"ZGS", "1000"}, {"DHHM", kDate}})
               << caHolder("1", "甲", "1", "A", "400", "40") << caHolder("2", "丁", "4", "D", "1", "1")
               << caHolder("3", "丁二", "5", "D2", "1", "1") << caHolder("4", "甲", "1", "A2", "1", "1")
               << caHolder("5", "甲", "9", "X", "1", "1");
        // caHolder starts every address with 广东省深圳市. Together with ID 9, the other place sets this
        // 甲 apart from the one with ID 1, so it is stored as a new holder and not merged.
        second.last()->field(10) = "上海市";
        QString error;
        QCOMPARE(writeCA("CACB", second, true, kDate, kStock, &error), 0);
        QVERIFY2(!error.isEmpty(), "the failure is reported");
        QCOMPARE(dumpDatabase(g_workDb), before);
    }

    // Progress: the first and the last row are always reported, the summary rows counted.
    void progress()
    {
        RowList<MC> rows;
        // Every name and ID is different, so no rows merge and 300 holding rows are expected at
        // the end.
        for (int i = 1; i <= 300; ++i)
            rows << mcHolder(QString::number(i), "股东" + QString::number(i), QString::number(i), "A", "1", "0.01");
        rows << registerRow<MC>({{"XH", "0"}, {"CGSL", "100000"}, {"DHHM", kDate}})
             << registerRow<MC>({{"XH", "-1"}, {"DHHM", kDate}});
        dbHolderDataManage w(QCOM_ImportFileInfo{"r.dbf", kStock, "", "", "MC", {}});
        // The spy has to be connected before the writer runs, because the signals are sent during
        // the call.
        QSignalSpy spy(&w, &dbHolderDataManage::valueChanged);
        QCOMPARE(w.makeDBDataFromMCFile(rows, false, kDate, kStock), 1);
        // Reports are thinned out: 302 rows give fewer than ten signals, yet at least the first
        // and the last.
        QVERIFY(spy.size() >= 2 && spy.size() < 10);
        QCOMPARE(spy.first().first().toInt(), 1);
        // 300 holders and two summary rows make 302. The number counts handled rows, so it rises
        // from 1 even though MC is worked through from the end.
        QCOMPARE(spy.last().first().toInt(), 302);
        QCOMPARE(queryText("SELECT COUNT(*) FROM holdingDetailTable"), QString("300"));
    }

    // Merged MC rows: the top N, ranks by list position, the merged figures as they stand.
    void mergedTopN()
    {
        // Keeps two of the three holders below, so 股东3 must not get a holding row.
        m_config.maxHolderCount = 2;
        RowList<MC> rows;
        for (int i = 1; i <= 3; ++i) {
            MC *h = mcHolder(QString::number(i), "股东" + QString::number(i), QString::number(i), "A", "100", "0.01");
            // The merged figures are members of the item, next to its register columns. For
            // holders 2 and 3 the total of 150 deliberately differs from 100 + 0 credit, so a
            // writer that added up the parts itself would store 100 and fail the check.
            h->totalCount = "150";
            h->totalRatio = "0.015";
            h->creditAccount = i == 1 ? "C1" : "";
            h->creditHoldingCount = i == 1 ? "50" : "0";
            rows << h;
        }
        rows << registerRow<MC>({{"XH", "0"}, {"CGSL", "10000"}, {"DHHM", kDate}})
             << registerRow<MC>({{"XH", "-1"}, {"CGSL", "100"}, {"DHHM", kDate}});
        dbHolderDataManage w(QCOM_ImportFileInfo{"r.dbf", kStock, "", "", "HB", {}});
        QCOMPARE(w.makeDBDataFromMCFileHB(rows, true, kDate, kStock), 1);
        QCOMPARE(queryText("SELECT COUNT(*) FROM holdingDetailTable"), QString("2"));
        // Account, count, credit account, credit count, total, ratio and rank. The ratio is the
        // merged 0.015, not the 0.01 of the CGBL column.
        QCOMPARE(holdingRow("股东1"), QString("A|100|C1|50|150|0.015|1"));
        QCOMPARE(holdingRow("股东2"), QString("A|100||0|150|0.015|2"));
        // The total comes from the "0" row and is not cut down to the two holders that were kept.
        QCOMPARE(queryText("SELECT totalCount FROM holdingTotalInfoTable"), QString("10000"));
        QCOMPARE(queryText("SELECT analyzeFileName FROM analyzeFileTable"), QString("r.dbf（合并）"));
    }

    // Whole dBASE registers: reader -> converter -> writer -> totals.
    void endToEnd_data()
    {
        // The key picks the fixture register. It isn't the layout name used by the tests above:
        // CAALL2 is "CACBALL2" here.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fileType");
        QTest::newRow("CA/CB") << "CACB" << "CA";
        QTest::newRow("CA2/CB2") << "CACB2" << "CA";
        QTest::newRow("CAALL2") << "CACBALL2" << "CA";
        QTest::newRow("GA/GB") << "GAGB" << "GA";
        QTest::newRow("GA2/GB2") << "GAGB2" << "GA";
        QTest::newRow("MC") << "MC" << "MC";
        QTest::newRow("MC2") << "MC2" << "MC";
    }

    void endToEnd()
    {
        QFETCH(QString, key);
        QFETCH(QString, fileType);
        QString error;
        // Covers the column mapping as well: the tests above build items directly, while here the
        // values pass through a file and the converter first.
        QCOMPARE(importFixtureRegister(m_env.dir(), key, 0, kStock, &error), 1);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(queryText("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = '2017-06-30'"),
                 QString("5"));
        QCOMPARE(queryText("SELECT COUNT(*) FROM holderInfoTable"), QString("5"));
        QCOMPARE(queryText("SELECT totalCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = '2017-06-30'"),
                 QString::number(fixtureTotalShares(5)));
        QCOMPARE(queryText("SELECT fileType FROM analyzeFileTable"), fileType);
        // The region isn't a register column set by these tests; the expected 广东 shows that it was
        // derived on the way into the holder table.
        QCOMPARE(queryText("SELECT regionName FROM holderInfoTable LIMIT 1"), QString("广东"));
        // The same register again, replacing the date: nothing doubles.
        QCOMPARE(importFixtureRegister(m_env.dir(), key, 0, kStock), 1);
        // Counted without a date filter this time, so rows left over under any other date would
        // show as well.
        QCOMPARE(queryText("SELECT COUNT(*) FROM holdingDetailTable"), QString("5"));
        QCOMPARE(queryText("SELECT COUNT(*) FROM analyzeFileTable"), QString("1"));
    }
};

// Supplies the main function. The class with Q_OBJECT is declared in this .cpp, so the generated
// .moc has to be included at the end, after the declaration.
LUMO_TEST_GUILESS_MAIN(TestWritersSz)
#include "tst_writers_sz.moc"
