// The totals row of a register date, and the controlling holders of the date, as the
// register writers leave them.
#include "fixtures/companydb.h"
#include "fixtures/registerimport.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <memory>

using Group = dbHolderDataManage::TotalsGroup;

namespace {

// Shares and ratio are given separately and not checked against each other, so a caller keeps them
// in step with the register's total: 4500 of 10000 goes with "45.00".
fixtures::RegisterRow holder(const QString &name, qint64 shares, const QString &ratio)
{
    fixtures::RegisterRow r;
    r.idNumber = "ID-" + name;
    r.name = name;
    r.address = name + "的地址";
    r.generalAccount = "08" + name;
    r.shares = QString::number(shares);
    r.ratio = ratio;
    return r;
}

} // namespace

// Two layers are tested. ratioHelper(), groups() and columns() call the calculation directly and
// compare its texts, while the remaining tests import registers into a scratch company and read
// the stored totals row and holder marks with SQL. The figures of importRegister() and columns()
// agree on purpose, so the same 6000 or 5.00 can be followed from one layer to the other.
class TestStorageTotals : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;

    // The organisation and account figures are fixed and do not follow the rows. With the default
    // total, 10000 - 4000 leaves 6000 shares and 100 - 10 leaves 90 accounts for natural persons.
    // Another total shifts these results.
    bool importRegister(const QString &date, const QString &kind, const QVector<fixtures::RegisterRow> &rows,
                        const QString &total = "10000", bool hadData = false)
    {
        dbHolderDataManage store(fixtures::importContext(kind + ".dbf", "000001", kind));
        fixtures::RegisterSummary s;
        s.date = date;
        s.stockCode = "000001";
        s.fileType = kind;
        s.totalCount = total;
        s.totalAccountCount = "100";
        s.organizationHoldingCount = "4000";
        s.organizationAccountCount = "10";
        return fixtures::storeRegister(store, rows, s, hadData);
    }

private slots:
    void initTestCase() { g_appConfig = &m_config; }

    void init()
    {
        // These two fields are set again before each test, but the object itself lives through the
        // whole run: a test that changes another field has to put it back.
        m_config.currentStockCode = "000001";
        m_config.belongsPlate = "00";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
    }

    void cleanup()
    {
        m_company.reset();
    }

    void ratioHelper_data()
    {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two decimals") << "1234" << "10000" << "12.34";
        // 1 / 3 is 33.333... percent, cut to two decimals by rounding.
        QTest::newRow("rounded") << "1" << "3" << "33.33";
        QTest::newRow("trailing zeros kept") << "5" << "10" << "50.00";
        // The two forms of zero differ. A numerator that is empty or not a number counts as 0 and
        // gives "0.00", while a total that cannot be divided by gives a bare "0".
        QTest::newRow("empty numerator") << "" << "10" << "0.00";
        QTest::newRow("empty total") << "5" << "" << "0";
        QTest::newRow("zero total") << "5" << "0" << "0";
        QTest::newRow("total not a number") << "5" << "abc" << "0";
        QTest::newRow("infinite total text") << "5" << "inf" << "0";
        QTest::newRow("nan numerator") << "nan" << "10" << "0.00";
        // The quotient is about 1e616, beyond the range of a double, so it becomes infinite
        // although both inputs are finite.
        QTest::newRow("overflowing quotient") << "1e308" << "1e-308" << "0";
    }

    void ratioHelper()
    {
        QFETCH(QString, numerator);
        QFETCH(QString, total);
        QFETCH(QString, expected);
        QCOMPARE(ratioText(numerator, total), expected);
    }

    void groups_data()
    {
        QTest::addColumn<QString>("kind");
        // Carried as int, so the enum needs no metatype registration to travel through the data
        // table.
        QTest::addColumn<int>("group");
        QTest::newRow("CA") << "CA" << int(Group::OptionalOrganisation);
        QTest::newRow("CB") << "CB" << int(Group::OptionalOrganisation);
        QTest::newRow("CA/CB without variant code") << "CA/CB" << int(Group::OptionalOrganisation);
        QTest::newRow("CA/CB2 without variant code") << "CA/CB2" << int(Group::OptionalOrganisation);
        QTest::newRow("GA/GB without variant code") << "GA/GB" << int(Group::Full);
        QTest::newRow("GA/GB2 without variant code") << "GA/GB2" << int(Group::Full);
        QTest::newRow("HB") << "HB" << int(Group::Full);
        QTest::newRow("t2_V1_EXCEL") << "t2_V1_EXCEL" << int(Group::Full);
        QTest::newRow("t3_V1_EXCEL") << "t3_V1_EXCEL" << int(Group::TotalsWithAccounts);
        QTest::newRow("s4") << "s4" << int(Group::TotalsOnly);
        QTest::newRow("t5") << "t5" << int(Group::Credit);
        // Group::None stands for a kind that leaves the totals alone.
        QTest::newRow("s2d has no totals") << "s2d" << int(Group::None);
    }

    void groups()
    {
        QFETCH(QString, kind);
        QFETCH(int, group);
        QCOMPARE(int(dbHolderDataManage::totalsGroupOf(kind)), group);
    }

    void columns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("newRow");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("organisation");
        // Pairs are separated by ";". Nothing after "=" means that the column must be present with
        // an empty text.
        QTest::addColumn<QString>("expected"); // column=value;...
        QTest::addColumn<QString>("absent");   // columns a refresh leaves alone
        // A new row has every column. The ratios are parts of 10000: 6000 gives 60.00 and 3333
        // gives 33.33. The credit columns start at 0, although the figures passed in contain
        // credit counts.
        QTest::newRow("CA new") << "CA" << true << "10000" << true
            << "naturalPersonAccountCount=90;naturalPersonHoldingCount=6000;naturalPersonHoldingRatio=60.00;"
               "organizationHoldingRatio=40.00;totalAccountCount=100;totalCount=10000;creditAccountCount=0;"
               "creditHoldingRatio=0;creditDataExistFlg=0;bigHoldersHoldingCount=3333;bigHoldersHoldingRatio=33.33;"
               "controllingHolderHoldingCount=0;manageHoldingRatio=0"
            << "";
        // Without organisation figures this group writes 0 for organisations and natural persons,
        // and not the whole total as natural persons.
        QTest::newRow("CA new without organisation figures") << "CA" << true << "10000" << false
            << "organizationHoldingCount=0;organizationHoldingRatio=0;naturalPersonHoldingCount=0;"
               "naturalPersonHoldingRatio=0;totalAccountCount=100"
            << "";
        // The Full group passes the missing count on as an empty text, and its ratio becomes
        // "0.00", the result for an empty numerator.
        QTest::newRow("GA new without organisation figures") << "GA" << true << "10000" << false
            << "organizationHoldingCount=;organizationHoldingRatio=0.00;totalAccountCount=100" << "";
        // This group keeps the account count but writes 0 for organisations and natural persons
        // even when figures are given.
        QTest::newRow("s1/s1c new") << "s1/s1c" << true << "10000" << true
            << "naturalPersonHoldingCount=0;organizationHoldingRatio=0;totalAccountCount=100;bigHoldersHoldingRatio=33.33"
            << "";
        QTest::newRow("s4 new") << "s4" << true << "10000" << true << "totalAccountCount=0;bigHoldersHoldingCount=3333" << "";
        // A new credit row takes the credit figures and sets the flag, but its ratio stays 0 until
        // a refresh. The big holders stay 0 too, though 3333 is passed in.
        QTest::newRow("NA new") << "NA" << true << "10000" << true
            << "creditAccountCount=5;creditHoldingCount=1234;creditHoldingRatio=0;creditDataExistFlg=1;"
               "bigHoldersHoldingCount=0;bigHoldersHoldingRatio=0;totalAccountCount=0;totalCount=10000"
            << "";
        QTest::newRow("zero total gives 0 ratios") << "GA" << true << "0" << true
            << "naturalPersonHoldingRatio=0;organizationHoldingRatio=0;bigHoldersHoldingRatio=0" << "";
        QTest::newRow("empty total gives 0 ratios") << "GA" << true << "" << true
            << "naturalPersonHoldingRatio=0;bigHoldersHoldingRatio=0" << "";
        // The credit ratio of a refresh by an ordinary register comes from the credit count
        // already stored: 500 of 10000 is 5.00, not the 12.34 that 1234 would give. The credit
        // counts and the flag are left out, so the credit register's values stay.
        QTest::newRow("CA refresh with organisation figures") << "CA" << false << "10000" << true
            << "naturalPersonHoldingCount=6000;naturalPersonAccountCount=90;organizationHoldingRatio=40.00;"
               "creditHoldingRatio=5.00;manageHoldingRatio=0;bigHoldersHoldingRatio=33.33"
            << "creditAccountCount;creditDataExistFlg;controllingHolderHoldingCount";
        // Leaving the columns out keeps the stored organisation figures; writing 0 would wipe what
        // an earlier register supplied.
        QTest::newRow("CA refresh without organisation figures") << "CA" << false << "10000" << false
            << "totalAccountCount=100;totalCount=10000;creditHoldingRatio=5.00"
            << "naturalPersonHoldingCount;organizationHoldingCount;organizationHoldingRatio";
        // 5999 is passed in for this kind, so 6000 can come just from total minus organisations,
        // 10000 - 4000.
        QTest::newRow("t1 refresh works natural persons out again") << "t1" << false << "10000" << true
            << "naturalPersonHoldingCount=6000" << "";
        QTest::newRow("s4 refresh keeps the accounts") << "s4" << false << "10000" << true
            << "totalCount=10000;manageHoldingRatio=0" << "totalAccountCount;naturalPersonHoldingCount";
        // On a refresh the credit register does work out its ratio, 1234 of 10000, and leaves the
        // columns of the ordinary register out.
        QTest::newRow("NA refresh") << "NA" << false << "10000" << true
            << "creditAccountCount=5;creditHoldingCount=1234;creditHoldingRatio=12.34;creditDataExistFlg=1;totalCount=10000"
            << "bigHoldersHoldingCount;totalAccountCount;manageHoldingRatio";
    }

    void columns()
    {
        QFETCH(QString, kind);
        QFETCH(bool, newRow);
        QFETCH(QString, total);
        QFETCH(bool, organisation);
        QFETCH(QString, expected);
        QFETCH(QString, absent);
        dbHolderDataManage::TotalsFigures f;
        f.totalCount = total;
        f.totalAccountCount = "100";
        // Otherwise the four texts stay null, which is how a register without organisation figures
        // looks to the calculation.
        if (organisation) {
            f.organizationHoldingCount = "4000";
            f.organizationAccountCount = "10";
            f.naturalPersonHoldingCount = kind == "t1" ? "5999" : "6000";
            f.naturalPersonAccountCount = "90";
        }
        f.creditAccountCount = "5";
        f.creditHoldingCount = "1234";
        f.bigHoldersHoldingCount = "3333";
        // Differs from creditHoldingCount, so the ratio shows which of the two counts was used.
        f.keptCreditHoldingCount = "500";
        const auto columns = dbHolderDataManage::totalsColumns(dbHolderDataManage::totalsGroupOf(kind), newRow, f);
        // A map, as the checks go by name and not by order. A column listed twice would fill one
        // entry, so the size below counts distinct names.
        QMap<QString, QString> values;
        for (const auto &c : columns)
            values.insert(c.first, c.second);
        if (newRow)
            QCOMPARE(values.size(), 18); // all columns after date, stock and name
        // Skipping empty parts lets an empty list stand for "nothing to check".
        for (const QString &pair : expected.split(';', Qt::SkipEmptyParts)) {
            const QString column = pair.section('=', 0, 0);
            QVERIFY2(values.contains(column), qPrintable(column));
            // Takes all that follows the first "=", so a pair that ends there yields the empty
            // text.
            QCOMPARE(values.value(column), pair.section('=', 1));
        }
        for (const QString &column : absent.split(';', Qt::SkipEmptyParts))
            QVERIFY2(!values.contains(column), qPrintable(column));
    }

    // Every stored kind that has totals leaves a totals row, so its date is listed: each kind
    // through the writer of its family. (A kind without totals, s2d, has no converter or
    // writer; groups() shows that it would leave the totals alone.)
    void importedDateIsListed_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"CA", "CB", "CA/CB", "CA/CB2", "GA", "GB", "GA/GB", "GA/GB2", "MC", "HB", "t1", "t2",
                                 "s1/s1c", "s10", "t3", "s4"})
            QTest::newRow(kind) << QString(kind);
    }

    void importedDateIsListed()
    {
        QFETCH(QString, kind);
        // s1/s1c and s10 registers carry no total shares: the share capital (in 10,000 shares)
        // gives them.
        QVERIFY(fixtures::workRun("INSERT INTO systemBaseInfoTable (totalCount) VALUES (1)"));
        // One unit of share capital is 10,000 shares, the same as the default total here, so all
        // kinds can expect one figure whichever source it came from.
        QVERIFY(importRegister("2026-06-30", kind, {holder("甲", 3000, "30.00"), holder("乙", 1000, "10.00")}));
        dbHolderDataManage query;
        const QList<QCOM_AnalyzeFileItem *> items = query.getAnalyzeList(QString(), QString(), false);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->currentAnalyzeDate, QString("2026-06-30"));
        QCOMPARE(items.first()->totalCount, QString("10000"));
        // Both holders count among the big ones: 3000 + 1000.
        QCOMPARE(fixtures::workText("SELECT bigHoldersHoldingCount FROM holdingTotalInfoTable"), QString("4000"));
        qDeleteAll(items);
    }

    // A credit register and the ordinary register of one date end in one row with both.
    void creditThenOrdinaryRegister()
    {
        // Two holders with 300 + 200 shares: the totals row has to work out the 2 and the 500 from
        // these rows, as no count is handed over.
        QVERIFY(fixtures::workRun("INSERT INTO creditDetailTable (currentAnalyzeDate, stockCode, holderId, creditHoldingCount) "
                    "VALUES ('2026-06-30', '000001', 1, 300), ('2026-06-30', '000001', 2, 200)"));
        {
            dbHolderDataManage store(fixtures::importContext("na.dbf", "000001", "NA"));
            // Holds the two writes below together until commit(). Declared after the store it
            // points to, so it is destroyed first.
            dbHolderDataManage::ImportScope scope(&store);
            // No register is read here; the fields the two table writers work from are filled by
            // hand.
            store.registerDate = "2026-06-30";
            store.totalCount = "8000";
            QVERIFY(store.makeHoldingTotalInfoTableData("000001"));
            QVERIFY(store.makeAnalyzeFileTableData("000001", QString()));
            QVERIFY(scope.commit());
        }
        // The row is new, so its credit ratio is still 0 although 500 of 8000 shares are known.
        QCOMPARE(fixtures::workText("SELECT creditAccountCount || '/' || creditHoldingCount || '/' || creditDataExistFlg || '/' || "
                      "totalCount || '/' || creditHoldingRatio FROM holdingTotalInfoTable"),
                 QString("2/500/1/8000/0"));
        QVERIFY(importRegister("2026-06-30", "CA", {holder("甲", 3000, "30.00")}));
        // The ordinary register replaces the total, 8000 by 10000, and keeps the credit counts and
        // flag. The ratio is now worked out on the new total, 500 of 10000, and natural persons
        // get 10000 - 4000.
        QCOMPARE(fixtures::workText("SELECT creditAccountCount || '/' || creditHoldingCount || '/' || creditDataExistFlg || '/' || "
                      "totalCount || '/' || printf('%.2f', creditHoldingRatio) || '/' || naturalPersonHoldingCount "
                      "FROM holdingTotalInfoTable"),
                 QString("2/500/1/10000/5.00/6000"));
        // The ordinary file's own row also takes over the number of credit holders.
        QCOMPARE(fixtures::workText("SELECT creditPeopleCount FROM analyzeFileTable WHERE fileType = 'CA'"), QString("2"));
    }

    void controllingHolders_data()
    {
        QTest::addColumn<QString>("earlier");       // name:shares:ratio, ... of the earlier date
        QTest::addColumn<QString>("earlierMarked"); // names marked on the earlier date
        QTest::addColumn<QString>("current");       // the imported date
        QTest::addColumn<QString>("marked");        // expected marks of the imported date
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("ratio");
        // 4500 + 3000 = 7500 shares; 丙 at 24.99 stays out. Names are expected in code point order,
        // which puts 乙 before 甲.
        QTest::newRow("first import: 30 percent and more")
            << "" << "" << "甲:4500:45.00,乙:3000:30.00,丙:2499:24.99" << "乙,甲" << "7500" << "75.00";
        QTest::newRow("exactly 30.00 is marked") << "" << "" << "甲:3000:30.00" << "甲" << "3000" << "30.00";
        QTest::newRow("nobody at 30 percent") << "" << "" << "甲:2999:29.99" << "" << "0" << "0.00";
        // 丙 holds 40.00 percent but was not marked on the earlier date, so it stays unmarked and
        // the count is 1500 + 500.
        QTest::newRow("marks carried over, no 30-percent rule in addition")
            << "甲:1500:15.00,乙:500:5.00,丙:4000:40.00" << "甲,乙" << "甲:1500:15.00,乙:500:5.00,丙:4000:40.00"
            << "乙,甲" << "2000" << "20.00";
        // One holder carried over is enough to keep the 30-percent rule out, so 丙 stays unmarked
        // at 40.00.
        QTest::newRow("only the marked holder still present stays marked")
            << "甲:1500:15.00,乙:500:5.00" << "甲,乙" << "甲:1500:15.00,丙:4000:40.00" << "甲" << "1500" << "15.00";
        // None of the earlier marks finds its holder again, so the date is treated like a first
        // import.
        QTest::newRow("marked holder gone: the 30-percent rule decides")
            << "甲:1500:15.00" << "甲" << "丙:4000:40.00,丁:100:1.00" << "丙" << "4000" << "40.00";
    }

    void controllingHolders()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, earlierMarked);
        QFETCH(QString, current);
        QFETCH(QString, marked);
        QFETCH(QString, count);
        QFETCH(QString, ratio);
        // Splits "name:shares:ratio" items at the colons; an empty text gives an empty register.
        auto rows = [](const QString &holders) {
            QVector<fixtures::RegisterRow> list;
            for (const QString &item : holders.split(',', Qt::SkipEmptyParts))
                list << holder(item.section(':', 0, 0), item.section(':', 1, 1).toLongLong(), item.section(':', 2, 2));
            return list;
        };
        if (!earlier.isEmpty()) {
            QVERIFY(importRegister("2026-03-31", "CA", rows(earlier)));
            // Wipes the marks that the import of the earlier date set by itself, such as 丙 at
            // 40.00, so earlierMarked alone decides what can be carried over.
            QVERIFY(fixtures::workRun("UPDATE holdingDetailTable SET periodBigHoldingFlg = '0' WHERE currentAnalyzeDate = '2026-03-31'"));
            // Needs no date in its condition, because the later register is not imported yet.
            for (const QString &name : earlierMarked.split(',', Qt::SkipEmptyParts))
                QVERIFY(fixtures::workRun("UPDATE holdingDetailTable SET periodBigHoldingFlg = 1 WHERE accountName = ?", {name}));
        }
        QVERIFY(importRegister("2026-06-30", "CA", rows(current)));
        // GROUP_CONCAT over no rows gives NULL, which IFNULL turns into the empty text of the case
        // without marks. The inner query sorts, so the result does not hang on the storage order.
        // The flag is compared as number and as text, since either may be stored.
        QCOMPARE(fixtures::workText("SELECT IFNULL(GROUP_CONCAT(accountName, ','), '') FROM (SELECT accountName FROM holdingDetailTable "
                      "WHERE currentAnalyzeDate = '2026-06-30' AND periodBigHoldingFlg IN (1, '1') ORDER BY accountName)"),
                 marked);
        QCOMPARE(fixtures::workText("SELECT controllingHolderHoldingCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = '2026-06-30'"),
                 count);
        QCOMPARE(fixtures::workText("SELECT printf('%.2f', controllingHolderHoldingRatio) FROM holdingTotalInfoTable "
                      "WHERE currentAnalyzeDate = '2026-06-30'"),
                 ratio);
        if (!earlier.isEmpty()) // the earlier date keeps its own marks
            QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = '2026-03-31' "
                          "AND periodBigHoldingFlg IN (1, '1')"),
                     QString::number(earlierMarked.split(',', Qt::SkipEmptyParts).size()));
    }
};

LUMO_TEST_GUILESS_MAIN(TestStorageTotals)
#include "tst_storage_totals.moc"
