// Removing a register date, all imported data, and replacing a date by a new register.
#include "fixtures/companydb.h"
#include "fixtures/registerimport.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <memory>

namespace {

// Fills a scratch company database through the real register writer, deletes or replaces dates
// through the storage class, and reads the tables back with plain SQL. Holders are made from their
// names alone, so the same name in two registers is the same person, and the id the import gave it
// can be looked up by name. Every test gets a fresh database and a reset configuration, which the
// storage code reaches through g_appConfig. The current stock code in that configuration decides
// which stock's register a deletion acts on.
fixtures::RegisterRow holder(const QString &name)
{
    fixtures::RegisterRow r;
    r.idNumber = "ID-" + name;
    r.name = name;
    r.shares = "100";
    r.ratio = "1.00";
    return r;
}

// The result is 0 when the text read is not a number, so a holder that was not stored cannot pass
// an "id is greater than" check.
qint64 idOf(const QString &name)
{
    return fixtures::workText("SELECT holderId FROM holderInfoTable WHERE accountName = ?", {name}).toLongLong();
}

} // namespace

class TestStorageDelete : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;

    // Hands the writer's result back instead of checking it here, because QVERIFY leaves the
    // function with a bare return and needs a void one. Pass hadData as true when the date is
    // already stored and this register replaces it.
    bool importRegister(const QString &date, const QStringList &names, const QString &stock = "000001",
                        bool hadData = false)
    {
        // The register is written under its own stock, then the test's stock is put back, so a B
        // share import does not redirect a later deletion.
        const QString saved = m_config.currentStockCode;
        m_config.currentStockCode = stock;
        QVector<fixtures::RegisterRow> rows;
        for (const QString &n : names)
            rows << holder(n);
        dbHolderDataManage store(fixtures::importContext("a.dbf", stock, "CA"));
        fixtures::RegisterSummary s;
        s.date = date;
        s.stockCode = stock;
        // Matches the rows of holder(): 100 shares of 10000 are the ratio 1.00 in percent.
        s.totalCount = "10000";
        s.totalAccountCount = QString::number(names.size());
        const bool ok = fixtures::storeRegister(store, rows, s, hadData);
        m_config.currentStockCode = saved;
        return ok;
    }

private slots:
    void initTestCase() { g_appConfig = &m_config; }

    void init()
    {
        // Set again for every test, since creditOnlyHolder leaves another stock code behind.
        m_config.currentStockCode = "000001";
        m_config.aShareCode = "000001";
        m_config.bShareCode = "200001";
        m_config.shareStructure = "2";
        m_config.belongsPlate = "00";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
    }

    void cleanup()
    {
        // Closes this database before init opens the next; the assignment there would otherwise
        // build the new one while the old is still open.
        m_company.reset();
    }

    // Only the holders whose sole data is the deleted date go, with what hangs on them.
    void deleteDateKeepsHoldersOfOtherDates()
    {
        // 甲 holds on both dates, 乙 only on the first, 丙 only on the deleted one, and 戊 on the
        // deleted date in both the A and the B register. Only 丙 is left without any holding.
        QVERIFY(importRegister("2026-03-31", {"甲", "乙"}));
        QVERIFY(importRegister("2026-06-30", {"甲", "丙", "戊"}));
        QVERIFY(importRegister("2026-06-30", {"戊"}, "200001")); // 戊 also in the B register of the date
        const qint64 a = idOf("甲"), c = idOf("丙");
        for (qint64 id : {a, c}) {
            QVERIFY(fixtures::workRun("INSERT INTO focusHolderTable (stockCode, holderId) VALUES ('000001', ?), ('200001', ?)", {id, id}));
            // The holder id doubles as the certificate id, so the row can still be found after the
            // deletion has changed its holderId.
            QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable VALUES ('u', '00000001', ?, 'n', ?)", {id, id}));
            QVERIFY(fixtures::workRun("INSERT INTO fundProductInfoTable (holderId, accountName, securitycode) VALUES (?, 'n', 'F1')", {id}));
            // The deleted holder is the master here, not the merged identity 999, so the row must
            // go by its masterHolderId.
            QVERIFY(fixtures::workRun("INSERT INTO holderRelationshipTable (certificateId, accountName, holderId, masterHolderId) "
                        "VALUES ('M', 'm', 999, ?)",
                        {id}));
            QVERIFY(fixtures::workRun("INSERT INTO holderIndicatorDetailTable (stockCode, holderId) VALUES ('000001', ?), ('200001', ?)",
                        {id, id}));
        }
        dbHolderDataManage page;
        QVERIFY(page.deleteInfoByDate("2026-06-30", false));

        // The inner ORDER BY fixes the order by code point, which puts 乙 before 戊 before 甲.
        QCOMPARE(fixtures::workText("SELECT GROUP_CONCAT(accountName) FROM (SELECT accountName FROM holderInfoTable ORDER BY accountName)"),
                 QString("乙,戊,甲"));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holderTypeTable WHERE holderId = ?", {c}), QString("0"));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holderTypeTable WHERE holderId = ?", {a}), QString("1"));
        // Even for a removed holder the focus entry goes for the current stock only.
        QCOMPARE(fixtures::workText("SELECT GROUP_CONCAT(stockCode) FROM focusHolderTable WHERE holderId = ?", {c}), QString("200001"));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM focusHolderTable WHERE holderId = ?", {a}), QString("2"));
        // The group place stays with holderId 0, which marks it as waiting to be bound by a later
        // import.
        QCOMPARE(fixtures::workText("SELECT holderId FROM holderGroupDetailTable WHERE certificateId = ?", {c}), QString("0"));
        QCOMPARE(fixtures::workText("SELECT holderId FROM holderGroupDetailTable WHERE certificateId = ?", {a}), QString::number(a));
        QCOMPARE(fixtures::workText("SELECT GROUP_CONCAT(masterHolderId) FROM holderRelationshipTable"), QString::number(a));
        QCOMPARE(fixtures::workText("SELECT GROUP_CONCAT(holderId) FROM fundProductInfoTable"), QString::number(a));
        // Indicators of the date's holders go for this stock only.
        QCOMPARE(fixtures::workText("SELECT GROUP_CONCAT(stockCode) FROM holderIndicatorDetailTable WHERE holderId = ?", {a}),
                 QString("200001"));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = '2026-06-30' AND stockCode = '000001'"),
                 QString("0"));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable WHERE stockCode = '200001'"), QString("1"));
        // The totals left are those of the A register of March and the B register of June.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingTotalInfoTable"), QString("2"));
        QCOMPARE(page.getDateList(), QStringList{"2026-03-31"});

        // Ids of removed holders are not handed out again.
        QVERIFY(importRegister("2026-09-30", {"己"}));
        // 丙 is gone from the table, so its id was read before the deletion; the new id must pass
        // the highest of both.
        QVERIFY(idOf("己") > qMax(c, idOf("戊")));
    }

    // A credit row of the date counts as the holder's occurrence only for the A share.
    void creditOnlyHolder_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<bool>("removed");
        QTest::newRow("A share") << "000001" << true;
        QTest::newRow("B share") << "200001" << false;
    }

    void creditOnlyHolder()
    {
        QFETCH(QString, stock);
        QFETCH(bool, removed);
        m_config.currentStockCode = stock;
        QVERIFY(importRegister("2026-06-30", {"甲"}, stock));
        // Holder 50 has no holding row, so the credit row is the only thing that can tie it to the
        // date.
        QVERIFY(fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES ('C9', '信用户', 50)"));
        QVERIFY(fixtures::workRun("INSERT INTO creditDetailTable (currentAnalyzeDate, stockCode, holderId) VALUES ('2026-06-30', ?, 50)",
                    {stock}));
        dbHolderDataManage page;
        QVERIFY(page.deleteInfoByDate("2026-06-30", false));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holderInfoTable WHERE holderId = 50"), QString(removed ? "0" : "1"));
        // The credit row itself goes for either stock, also where its holder stays.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM creditDetailTable"), QString("0"));
    }

    // The last date takes every holder, and with them relations and fund products.
    void deletingTheLastDateEmptiesTheHolders()
    {
        QVERIFY(importRegister("2026-06-30", {"甲"}));
        // 77 and 78 are not stored holders, so these rows go only if the tables are emptied as a
        // whole, not holder by holder.
        QVERIFY(fixtures::workRun("INSERT INTO holderRelationshipTable (certificateId, accountName, holderId, masterHolderId) "
                    "VALUES ('X', 'x', 77, 78)"));
        QVERIFY(fixtures::workRun("INSERT INTO fundProductInfoTable (holderId, accountName, securitycode) VALUES (78, 'n', 'F')"));
        dbHolderDataManage page;
        QVERIFY(page.deleteInfoByDate("2026-06-30", false));
        for (const char *table : {"holderInfoTable", "holderRelationshipTable", "fundProductInfoTable", "analyzeFileTable"})
            QCOMPARE(fixtures::workText(QString("SELECT COUNT(*) FROM ") + table), QString("0"));
    }

    void pairing_data()
    {
        QTest::addColumn<bool>("hasDateMate");
        QTest::newRow("pairing dissolved") << true;
        QTest::newRow("pairing kept") << false;
    }

    void pairing()
    {
        QFETCH(bool, hasDateMate);
        QVERIFY(importRegister("2026-06-30", {"甲"}));
        QVERIFY(importRegister("2026-06-29", {"乙"}, "200001"));
        // Without a WHERE this pairs both registers, the A one of 06-30 and the B one of 06-29,
        // under the same date.
        QVERIFY(fixtures::workRun("UPDATE analyzeFileTable SET syncAnalyzeDate = '2026-06-30'"));
        dbHolderDataManage page;
        QCOMPARE(page.getDateMateResult("2026-06-29"), true);
        QVERIFY(page.deleteInfoByDate("2026-06-30", hasDateMate));
        // IFNULL turns a cleared pairing into readable text; the B register's row itself stays in
        // both cases.
        QCOMPARE(fixtures::workText("SELECT IFNULL(syncAnalyzeDate, 'NULL') FROM analyzeFileTable WHERE stockCode = '200001'"),
                 QString(hasDateMate ? "NULL" : "2026-06-30"));
    }

    // Replacing a date drops the holders that only it held; held elsewhere they stay.
    void replacingADatePurgesItsOwnHolders()
    {
        QVERIFY(importRegister("2026-03-31", {"甲"}));
        QVERIFY(importRegister("2026-06-30", {"甲", "乙", "丙"}));
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable VALUES ('u', '00000001', 'ID-乙', '乙', ?)", {idOf("乙")}));
        // New ids follow row order, so 丙 has the highest one so far. Had 乙 survived the
        // replacement, its id would still be below this.
        const qint64 before = idOf("丙");
        QVERIFY(importRegister("2026-06-30", {"甲", "乙"}, "000001", true));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holderInfoTable WHERE accountName = '丙'"), QString("0"));
        QVERIFY(idOf("乙") > before); // a new identity, above every id handed out before
        QCOMPARE(fixtures::workText("SELECT holderId FROM holderGroupDetailTable"), QString::number(idOf("乙"))); // bound again
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = '2026-06-30'"), QString("2"));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM analyzeFileTable WHERE currentAnalyzeDate = '2026-06-30'"), QString("1"));
    }

    void deleteAllKeepsGroupsAndSettings()
    {
        QVERIFY(importRegister("2026-06-30", {"甲", "乙"}));
        // Read before the deletion, as the rows are gone afterwards.
        const qint64 highest = qMax(idOf("甲"), idOf("乙"));
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable VALUES ('u', '00000001', 'ID-甲', '甲', ?)", {idOf("甲")}));
        QVERIFY(fixtures::workRun("INSERT INTO fileUrlTable VALUES ('importDbfOrZipUrl', '/data/')"));
        dbHolderDataManage page;
        QVERIFY(page.deleteAll());
        for (const char *table : {"holderInfoTable", "holderTypeTable", "holdingDetailTable", "holdingTotalInfoTable",
                                  "analyzeFileTable"})
            QCOMPARE(fixtures::workText(QString("SELECT COUNT(*) FROM ") + table), QString("0"));
        QCOMPARE(fixtures::workText("SELECT holderId FROM holderGroupDetailTable"), QString("0"));
        QCOMPARE(page.getFileUrl(), QString("/data/"));
        QVERIFY(importRegister("2026-06-30", {"甲"}));
        // The id counter outlives deleteAll: if 甲 and 乙 had 1 and 2, 甲 comes back as 3, and its
        // waiting group place is bound to 3.
        QCOMPARE(idOf("甲"), highest + 1);
        QCOMPARE(fixtures::workText("SELECT holderId FROM holderGroupDetailTable"), QString::number(highest + 1));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
LUMO_TEST_GUILESS_MAIN(TestStorageDelete)
#include "tst_storage_delete.moc"
