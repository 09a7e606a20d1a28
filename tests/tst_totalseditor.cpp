// The totals of a register date: what the editor refuses, and the save that recomputes every
// ratio dividing by the total shares.
#include "fixtures/companydb.h"
#include "fixtures/dbfaults.h"
#include "fixtures/registerimport.h"
#include "testutil/testutil.h"

#include "DBSrc/dbedittotalinfo.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <memory>

// Runs the totals check on plain figures, then the save on a scratch company, reading the stored
// rows back by SQL through g_workDb. init builds a new company for each data row and cleanup drops
// it, so no row sees what another one wrote. The check needs only the item it is given; the save
// tests seed a register first and compare the database before and after. TotalsCheck::Result is
// registered here because a test data column carries its values in a QVariant.
Q_DECLARE_METATYPE(TotalsCheck::Result)

namespace {

QString value(const QString &sql)
{
    QSqlQuery q(g_workDb);
    return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

} // namespace

class TestTotalsEditor : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;

private slots:
    // The global points at the member once; init then assigns a new value to the same object, so
    // the pointer stays valid for the whole run.
    void initTestCase() { g_appConfig = &m_config; }
    void init()
    {
        // Back to the defaults before each row, then the stock code that the registers below are
        // seeded under.
        m_config = AppConfig();
        m_config.currentStockCode = "000001";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
    }
    void cleanup()
    {
        // Destroys the company before the next init. Assigning in init alone would build the new
        // one while the old one still existed.
        m_company.reset();
    }

    void check_data()
    {
        // check() reads these by position, so the order here and the indexes there have to change
        // together. The base row adds up: 600 + 400 = 1000 shares and 2 + 1 = 3 accounts.
        QTest::addColumn<QStringList>("figures"); // total, accounts, person count, person accounts, org count, org accounts
        QTest::addColumn<TotalsCheck::Result>("result");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("arg");
        QTest::newRow("consistent") << QStringList{"1000", "3", "600", "2", "400", "1"} << TotalsCheck::Consistent << "" << "";
        QTest::newRow("empty total") << QStringList{"", "3", "600", "2", "400", "1"} << TotalsCheck::Refused << "E0041" << "总股本(股)";
        QTest::newRow("total 0") << QStringList{"0", "3", "600", "2", "400", "1"} << TotalsCheck::Refused << "E0041" << "总股本(股)";
        // The total is zero however it is written. The refusal also comes before the sums are
        // compared: 0 + 0 against "00" gives E0041 here, not the mismatch E0047.
        QTest::newRow("total 00") << QStringList{"00", "3", "0", "2", "0", "1"} << TotalsCheck::Refused << "E0041" << "总股本(股)";
        QTest::newRow("accounts 000") << QStringList{"1000", "000", "600", "0", "400", "0"} << TotalsCheck::Refused << "E0041" << "总户数(户)";
        QTest::newRow("split 0 accepted") << QStringList{"1000", "3", "0", "2", "1000", "1"} << TotalsCheck::Consistent << "" << "";
        // An empty part has its own code, E0006, and is refused as missing; it is not read as 0,
        // which would make this a mismatch of 400 against 1000.
        QTest::newRow("missing person count") << QStringList{"1000", "3", "", "2", "400", "1"} << TotalsCheck::Refused << "E0006" << "个人持股合计(股)";
        QTest::newRow("holding differs") << QStringList{"1000", "3", "600", "2", "300", "1"} << TotalsCheck::Mismatch << "E0047" << "个人和机构持股数的合计值与总股本";
        // The shares add up, so only the accounts differ: 2 + 1 = 3 against 4. The argument tells
        // the two mismatches apart, as both have the code E0047.
        QTest::newRow("accounts differ") << QStringList{"1000", "4", "600", "2", "400", "1"} << TotalsCheck::Mismatch << "E0047" << "个人和机构户数的合计值与总户数";
        QTest::newRow("leading zero differs as text") << QStringList{"01000", "3", "600", "2", "400", "1"} << TotalsCheck::Mismatch << "E0047" << "个人和机构持股数的合计值与总股本";
    }
    void check()
    {
        QFETCH(QStringList, figures);
        QFETCH(TotalsCheck::Result, result);
        QFETCH(QString, code);
        QFETCH(QString, arg);
        QCOM_TotalInfoItem t;
        t.totalCount = figures[0];
        t.totalAccountCount = figures[1];
        t.naturalPersonHoldingCount = figures[2];
        t.naturalPersonAccountCount = figures[3];
        t.organizationHoldingCount = figures[4];
        t.organizationAccountCount = figures[5];
        const TotalsCheck c = TotalsCheck::check(t);
        QCOMPARE(c.result, result);
        QCOMPARE(c.code, code);
        QCOMPARE(c.arg, arg);
    }

    // Saving a new total rewrites the totals and every holder's ratio of that date only.
    void saveRecomputesRatios()
    {
        // Two dates with the same holder and total, 1234 of 10000 = 12.34 %. Only the later one is
        // saved below; the earlier one shows whether the save strays to other dates.
        for (const QString date : {"2017-03-31", "2017-06-30"})
            QVERIFY(fixtures::seedRegister("000001", date, {fixtures::holderRow("甲", "1234", "12.34")}, "10000"));
        dbEditTotalInfo db;
        QScopedPointer<QCOM_TotalInfoItem> loaded(db.getTotalInfo("2017-06-30"));
        QCOMPARE(loaded->totalCount, QString("10000"));
        QCOM_TotalInfoItem t;
        t.currentAnalyzeDate = "2017-06-30";
        // Ten times the old total: 1234 of 100000 is 1.234 %, stored as 1.23.
        t.totalCount = "100000";
        t.totalAccountCount = "1";
        t.naturalPersonHoldingCount = "1234";
        t.naturalPersonAccountCount = "1";
        t.organizationHoldingCount = "0";
        t.organizationAccountCount = "0";
        QVERIFY(db.doUpdateDBData(t, true));
        QCOMPARE(value("SELECT totalCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = '2017-06-30'"), QString("100000"));
        QCOMPARE(value("SELECT naturalPersonHoldingRatio FROM holdingTotalInfoTable WHERE currentAnalyzeDate = '2017-06-30'").toDouble(), 1.23);
        QCOMPARE(value("SELECT totalRatio FROM holdingDetailTable WHERE currentAnalyzeDate = '2017-06-30'").toDouble(), 1.23);
        QCOMPARE(value("SELECT totalRatio FROM holdingDetailTable WHERE currentAnalyzeDate = '2017-03-31'").toDouble(), 12.34);

        // A zero total never reaches the database.
        const QString before = fixtures::dumpDatabase(g_workDb);
        // The other figures are those just accepted, so the zero total is the only reason to
        // refuse.
        t.totalCount = "00";
        QVERIFY(!db.doUpdateDBData(t, true));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    // A failing statement rolls the whole save back, and the save hands its cause back to the
    // editor: a full disk, a database that cannot be written and another program's lock are
    // named; a refused statement is no cause the user can act on.
    void failureRollsBack_data()
    {
        // The kind travels as an int, so the enum needs no metatype of its own.
        QTest::addColumn<int>("fault");
        QTest::newRow("a statement refused") << int(dbfailure::Kind::Other);
        QTest::newRow("disk full") << int(dbfailure::Kind::DiskFull);
        QTest::newRow("read-only") << int(dbfailure::Kind::ReadOnly);
        QTest::newRow("another program holds the database") << int(dbfailure::Kind::Busy);
    }
    void failureRollsBack()
    {
        QFETCH(int, fault);
        QVERIFY(fixtures::seedRegister("000001", "2017-06-30", {fixtures::holderRow("甲", "1234")}, "10000"));
        QSqlQuery q(g_workDb);
        // ABORT undoes only the failing statement and leaves the transaction open, so whatever the
        // save wrote earlier goes away only if the save itself rolls back.
        if (dbfailure::Kind(fault) == dbfailure::Kind::Other)
            QVERIFY(q.exec("CREATE TRIGGER injected BEFORE UPDATE ON holdingDetailTable BEGIN SELECT RAISE(ABORT, 'x'); END"));
        // Dumped before the fault is in place and again after it is lifted, so both dumps read a
        // working database.
        const QString before = fixtures::dumpDatabase(g_workDb);
        std::unique_ptr<fixtures::DatabaseFault> faulty;
        if (dbfailure::Kind(fault) != dbfailure::Kind::Other) {
            faulty = std::make_unique<fixtures::DatabaseFault>(dbfailure::Kind(fault),
                                                               QStringList{"holdingTotalInfoTable", "holdingDetailTable"});
            QVERIFY(faulty->ready());
        }
        QCOM_TotalInfoItem t;
        t.currentAnalyzeDate = "2017-06-30";
        t.totalCount = "20000";
        t.totalAccountCount = "1";
        // The parts do not add up to 20000, yet the save is expected to fail with the injected
        // fault's kind and not over the figures.
        t.naturalPersonHoldingCount = t.naturalPersonAccountCount = t.organizationHoldingCount = t.organizationAccountCount = "0";
        dbEditTotalInfo db;
        QVERIFY(!db.doUpdateDBData(t, true));
        QVERIFY(!db.lastError().isEmpty());
        QCOMPARE(int(db.failureKind()), fault);
        // Lifts the fault before the second dump; for the trigger row the pointer is empty and
        // this does nothing.
        faulty.reset();
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }
};

LUMO_TEST_GUILESS_MAIN(TestTotalsEditor)
#include "tst_totalseditor.moc"
