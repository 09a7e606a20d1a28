// The online requests that follow an import on the data-management page: the prices, the
// margin data and the fund products of the new register date are asked from the service and
// stored, and a failing service leaves the import as it was.
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "testutil/testutil.h"

#include "InterfaceHttps/lumofundproduct.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/datamanage/holderdatamanage.h"
#include "serviceemulator.h"

#include <QSqlQuery>
#include <QTemporaryDir>

using emulator::Fault;
using emulator::ServiceEmulator;

namespace {

// Imports one register through the page's import flow against a local service emulator, once per
// kind of fault, and checks which tables gain rows. The emulator is started once; each data row
// resets the shared config, sets its fault on the three paths and creates a new company database,
// which has to be open before the page is built. The recorded requests are awaited first and the
// tables read afterwards. The page is destroyed before the last checks, so that answers arriving
// after its end are covered too.
int count(const QString &sql)
{
    QSqlQuery q(g_workDb);
    // A failed statement gives -1, so a missing table cannot pass for the 0 rows that the fault
    // cases expect.
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

const QStringList kPaths = {"/analyze/getStockPriceInfo", "/analyze/getTradMtMarginData",
                            "/analyze/getFundProductList"};

} // namespace

class TestDataManageOnline : public QObject
{
    Q_OBJECT
    ServiceEmulator *emu = nullptr;
    // g_appConfig points here for the whole run; afterImport() assigns new contents to it, so the
    // pointer stays valid.
    AppConfig m_config;

private slots:
    void initTestCase()
    {
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
        emu = new ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        QVERIFY(emu->listen(0));
    }

    void afterImport_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("service answers") << int(Fault::None);
        QTest::newRow("service refuses") << int(Fault::Refuse);
        QTest::newRow("status 500") << int(Fault::Http500);
        QTest::newRow("not json") << int(Fault::NonJson);
    }
    void afterImport()
    {
        QFETCH(int, fault);
        m_config = AppConfig();
        m_config.cloudApiUrl = emu->cloudUrl();
        m_config.companyCode = m_config.currentStockCode = m_config.aShareCode = "600999";
        m_config.shareStructure = "0";
        m_config.belongsPlate = "00";
        // Requests left from the previous row would end the wait for this row's requests at once.
        emu->clearRequests();
        emu->clearFaults();
        Fault f;
        f.kind = Fault::Kind(fault);
        f.errorCode = "error.00001";
        for (const QString &path : kPaths)
            emu->setFault(ServiceEmulator::CloudBase + path, f);
        QTemporaryDir dir;
        QVERIFY(!fixtures::createCompanyDatabase(dir.path()).isEmpty());
        const QString file = dir.filePath("DQMC01_600999_20170630.dbf");
        QVERIFY(fixtures::writeDbfRegister(file, "CACB2"));

        // A fund among the holders, looked up as a fund product after the import.
        QSqlQuery q(g_workDb);
        // The id 900001 links both inserts with the fund product query further down.
        QVERIFY(q.exec("INSERT INTO holderInfoTable (certificateId, accountName, holderId) "
                       "VALUES ('c1', '华夏成长证券投资基金1号', 900001)"));
        QVERIFY(q.exec("INSERT INTO holderTypeTable (accountName, holderTypeCode, holderId) "
                       "VALUES ('华夏成长证券投资基金1号', '07', 900001)"));
        ScriptedPromptHandler prompts;
        // Declared outside the block because the page is given its address and has to be destroyed
        // first.
        LumoFundProduct fundProduct;
        {
            holderDataManage page("00");
            page.setFundProduct(&fundProduct);
            page.importFlow().importer.setBaseDir(testutil::stageDir());
            page.importFlow().loadContext();
            // 1 is expected in the fault rows as well: the result of the import does not depend on
            // the service.
            QCOMPARE(page.importFlow().importSingle(file), 1);
            for (const QString &path : kPaths)
                QTRY_VERIFY_WITH_TIMEOUT(!emu->requestsTo(ServiceEmulator::CloudBase + path).isEmpty(), 5000);
            // A recorded request does not mean a stored answer, so each count is polled for up to
            // 5 seconds.
            if (fault == int(Fault::None)) {
                QTRY_VERIFY_WITH_TIMEOUT(count("SELECT COUNT(*) FROM holderStockCostInfoTable WHERE TRADEDATE = '2017-06-30'") == 1, 5000);
                QTRY_VERIFY_WITH_TIMEOUT(count("SELECT COUNT(*) FROM tradMtMarginTable WHERE TRADEDATE = '2017-06-30' "
                                               "AND RZYE IS NOT NULL") == 1, 5000);
                QTRY_COMPARE_WITH_TIMEOUT(count("SELECT COUNT(*) FROM fundProductInfoTable WHERE holderId = 900001 "
                                                "AND paramchName = '基金'"), 1, 5000);
            } else {
                QTest::qWait(200); // the answers are in (loopback) and must have stored nothing
                // Polling would prove nothing here: the count is 0 from the start, hence the fixed
                // wait before it.
                QCOMPARE(count("SELECT COUNT(*) FROM holderStockCostInfoTable"), 0);
                QCOMPARE(count("SELECT COUNT(*) FROM tradMtMarginTable"), 0);
                QCOMPARE(count("SELECT COUNT(*) FROM fundProductInfoTable WHERE paramchName = '基金'"), 0);
            }
            QCOMPARE(page.totalRows(), 1);
        }
        // The page is gone; late answers still find the client's table.
        QTest::qWait(50);
        QCOMPARE(count("SELECT COUNT(*) FROM analyzeFileTable"), 1);
        // The list is compared whole, so a failing service may not add a prompt of its own.
        QCOMPARE(prompts.codes(), QStringList{"I0001"});
        fixtures::closeCompanyDatabase();
    }
};

LUMO_TEST_MAIN(TestDataManageOnline)
#include "tst_datamanage_online.moc"
