// Local register figures of the institution tab and the fund dialogs: register dates of a
// report-period range, one holder's holding per date, and a fund company's summed holding.
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include "DBSrc/dborgholderinfo.h"
#include "DBSrc/popForm/dbfundorgrecentlyholdingchangepop.h"
#include "common/AppConfig.h"

#include <QSqlQuery>
#include <memory>

namespace {

// Runs one statement on the connection registered under the name "work". A failure prints the
// statement with the driver's message and returns false, so a broken seed row can be traced to its
// statement.
bool run(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("work")));
    if (!q.exec(sql)) {
        qWarning() << sql << q.lastError().text();
        return false;
    }
    return true;
}

// Stock A 600999 has registers at 2025-06-30, 2025-12-31 and 2026-06-30; stock B 900999 at
// 2026-03-31 and 2026-06-30. Holders 1-3 exist, holder 4 only in the detail rows.
bool seed()
{
    // The rows are picked so that several cases meet on one date. At 2026-06-30 holder 1 has an
    // ordinary count of 0 beside a credit count of 70, holder 2 has an ordinary count only, and
    // holder 4 has both counts but no row in holderInfoTable. Holder 5 exists only as a fund
    // product.
    const char *rows[] = {
        "INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode, totalCount) VALUES "
        "('2025-06-30','600999',1),('2025-12-31','600999',1),('2026-06-30','600999',1),"
        "('2026-03-31','900999',1),('2026-06-30','900999',1)",
        "INSERT INTO holderInfoTable (holderId, certificateId, accountName) VALUES (1,'C1','甲基金'),(2,'C2','乙基金'),(3,'C3','丙基金')",
        "INSERT INTO holdingDetailTable (currentAnalyzeDate, stockCode, certificateId, accountName, holderId, totalCount) VALUES "
        "('2025-12-31','600999','C1','甲基金',1,100),('2026-06-30','600999','C1','甲基金',1,0),"
        "('2026-06-30','600999','C2','乙基金',2,200),('2026-06-30','600999','C4','丁基金',4,500),"
        "('2026-06-30','900999','C1','甲基金',1,999)",
        "INSERT INTO creditDetailTable (currentAnalyzeDate, stockCode, certificateId, creditAccountName, holderId, totalCount) VALUES "
        "('2026-06-30','600999','C1','甲基金',1,70),('2025-12-31','600999','C3','丙基金',3,30),"
        "('2026-06-30','600999','C4','丁基金',4,40)",
        "INSERT INTO fundProductInfoTable (holderId, accountName, companyName, companyCode) VALUES "
        "(1,'甲基金','示范基金','F1'),(2,'乙基金','示范基金','F1'),(3,'丙基金','另一基金','F2'),(5,'戊基金','空基金','F3')",
    };
    // Stops at the first statement that fails. The literals hold Chinese names, hence the decoding
    // as UTF-8.
    for (const char *sql : rows)
        if (!run(QString::fromUtf8(sql)))
            return false;
    return true;
}

} // namespace

class TestOrgInfoQueries : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> company;
    // The queries take no stock argument, so a test chooses its stock by writing currentStockCode
    // here; g_appConfig points at this object for the whole run.
    AppConfig config;

private slots:
    void initTestCase()
    {
        g_appConfig = &config;
        config.currentStockCode = QStringLiteral("600999");
        company.reset(new fixtures::ScratchCompany);
        // A failure in initTestCase() makes Qt Test skip the test functions, so none of them runs
        // against a database that did not open or is half seeded.
        QVERIFY2(company->isOpen(), qPrintable(company->error()));
        QVERIFY(seed());
    }
    // Members are destroyed in reverse order of declaration, so without this reset config would be
    // gone before company is destroyed.
    void cleanupTestCase() { company.reset(); }
    // Qt Test calls this before each data row. The last row of datesInRange leaves 900999 as the
    // stock, and without the reset holderHoldingPerDate would then query the wrong share class.
    void init() { config.currentStockCode = QStringLiteral("600999"); }

    void datesInRange_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("both bounds included") << "600999" << "2025-06-30" << "2026-06-30"
                                              << QStringList{"2025-06-30", "2025-12-31", "2026-06-30"};
        // Each bound misses a register by one day (2025-06-30 and 2026-06-30), which leaves only
        // the middle date.
        QTest::newRow("inside the bounds") << "600999" << "2025-07-01" << "2026-06-29" << QStringList{"2025-12-31"};
        QTest::newRow("equal bounds") << "600999" << "2025-12-31" << "2025-12-31" << QStringList{"2025-12-31"};
        // A reversed range yields nothing; the bounds are not swapped.
        QTest::newRow("start after end") << "600999" << "2026-06-30" << "2025-06-30" << QStringList();
        QTest::newRow("other share class") << "900999" << "2025-06-30" << "2026-06-30"
                                           << QStringList{"2026-03-31", "2026-06-30"};
    }
    void datesInRange()
    {
        QFETCH(QString, stock);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        config.currentStockCode = stock;
        // Comparing lists checks ascending order and absence of duplicates as well as the dates.
        // The dialog's version below returns a set, so only membership can be compared there.
        QCOMPARE(dbOrgHolderInfo::getLocDateBetweenReportDates(from, to), expected);
        dbFundOrgRecentlyHoldingChangePop pop;
        const QSet<QString> set = pop.getLocDateBetweenReportDates(from, to);
        QCOMPARE(set, QSet<QString>(expected.cbegin(), expected.cend()));
    }

    void holderHoldingPerDate_data()
    {
        QTest::addColumn<QString>("holderId");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ordinary count") << "1" << QStringList{"2025-12-31"} << QStringList{"100"};
        // Holder 1 has totalCount 0 in holdingDetailTable at this date and 70 in
        // creditDetailTable, so the credit count stands in for the zero.
        QTest::newRow("credit where ordinary is 0") << "1" << QStringList{"2026-06-30"} << QStringList{"70"};
        QTest::newRow("credit where ordinary is missing") << "3" << QStringList{"2025-12-31"} << QStringList{"30"};
        // Two dates give two results in the order of the items. A date without a row for the
        // holder gives "0", not an empty text.
        QTest::newRow("no register row") << "2" << QStringList{"2025-06-30", "2026-06-30"} << QStringList{"0", "200"};
        // Detail rows alone are not enough: holder 4 has 500 ordinary and 40 credit shares here,
        // yet the result is "0" because holderInfoTable does not know the id.
        QTest::newRow("holder unknown to holderInfoTable") << "4" << QStringList{"2026-06-30"} << QStringList{"0"};
        QTest::newRow("other share class not counted") << "1" << QStringList{"2026-03-31"} << QStringList{"0"};
    }
    void holderHoldingPerDate()
    {
        QFETCH(QString, holderId);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, expected);
        QList<QCOM_FundInfoItem *> items;
        // Only the date is set on an item; the call looks up the holding for it and writes
        // locHolding.
        for (const QString &d : dates) {
            items << new QCOM_FundInfoItem;
            items.last()->date = d;
        }
        dbFundOrgRecentlyHoldingChangePop pop;
        const QList<QCOM_FundInfoItem *> out = pop.addLocHoldingData(holderId, items);
        // The lists hold pointers, so equality means the same objects in the same order, not
        // merely equal contents.
        QCOMPARE(out, items); // filled in place
        QStringList got;
        for (const QCOM_FundInfoItem *i : out)
            got << i->locHolding;
        QCOMPARE(got, expected);
        // The returned list shares these pointers, so the objects are freed through one list only.
        qDeleteAll(items);
    }

    void fundCompanyHolding_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        // Company F1 has holders 1 and 2: the credit count 70 replaces holder 1's ordinary 0,
        // holder 2 adds 200, together 270.
        QTest::newRow("products summed, credit where ordinary is 0") << "600999" << "F1" << "2026-06-30" << "270";
        QTest::newRow("one product held") << "600999" << "F1" << "2025-12-31" << "100";
        QTest::newRow("credit only") << "600999" << "F2" << "2025-12-31" << "30";
        // F3 has a product whose holder 5 has no detail row, which gives "0". F9 in the next row
        // has no product at all, which gives an empty text; the two cases must stay distinct.
        QTest::newRow("holders holding nothing") << "600999" << "F3" << "2026-06-30" << "0";
        QTest::newRow("no fund products") << "600999" << "F9" << "2026-06-30" << "";
        QTest::newRow("other share class") << "900999" << "F1" << "2026-06-30" << "999";
    }
    void fundCompanyHolding()
    {
        QFETCH(QString, stock);
        QFETCH(QString, company);
        QFETCH(QString, date);
        QFETCH(QString, expected);
        config.currentStockCode = stock;
        QCOMPARE(dbOrgHolderInfo::getOrgShareholdCount(company, date), expected);
    }
};

LUMO_TEST_MAIN(TestOrgInfoQueries)
#include "tst_orginfo_queries.moc"
