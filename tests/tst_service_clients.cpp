// The market-data clients against the local emulator: share changes, margin data, stock
// prices, the fund-product lookup and the start-up version check.
#include "testutil/testutil.h"

#include "DBSrc/dbfundproductinfotable.h"
#include "InterfaceHttps/lumofundproduct.h"
#include "InterfaceHttps/lumoshareschangeevent.h"
#include "InterfaceHttps/lumostockpricehttp.h"
#include "InterfaceHttps/lumotradmtmargindata.h"
#include "InterfaceHttps/lumoversionhttp.h"
#include "common/AppConfig.h"
#include "fixtures/servicedbfixture.h"
#include "fixtures/servicefaults.h"
#include "serviceemulator.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>

using emulator::Fault;
using emulator::ServiceEmulator;

namespace {

using servicefixture::count;
// Runs one statement on the "work" connection, which init() opens afresh for each test. QVERIFY2
// returns from this helper alone, so after a failed statement the test is marked failed but the
// calling function goes on.
void exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("work")));
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// Puts one register date for one code into the work database. The margin and price tests depend on
// these rows: the clients take from them the days and codes they ask the service for.
void addRegisterDate(const QString &date, const QString &code)
{
    exec(QStringLiteral("INSERT INTO analyzeFileTable (currentAnalyzeDate, stockCode, fileType) VALUES ('%1','%2','t1')").arg(date, code));
}

// The price client's manager, which its base keeps to itself.
class PriceProbe : public LumoStockPriceHttp
{
public:
    // Gives the test something to spy on: the manager's finished() tells when a price reply has
    // been dealt with.
    QNetworkAccessManager *nam() { return &manager; }
};

} // namespace

// All tests share one emulator and one AppConfig. The emulator lives for the whole run, while
// init() gives each test, and each data row, a new database and the default codes. A test that
// changes something init() does not reset must put it back itself.
class TestServiceClients : public QObject
{
    Q_OBJECT
private:
    // Created in initTestCase() with this object as its QObject parent, so it is deleted along
    // with the test object.
    ServiceEmulator *emu = nullptr;
    // Holds the numbered work databases; the directory goes away with the test object.
    QTemporaryDir dir;
    // g_appConfig points here, so what a test writes into it is what the clients read, and what
    // the version check finds is read back from it.
    AppConfig config;
    // Builds the full path under which the emulator files requests, faults and redirects. The same
    // string has to be used for setFault() and requestsTo().
    QString cloud(const QString &path) const { return ServiceEmulator::CloudBase + path; }
    // Requests travel on parallel connections, so they are found by their code.
    QString dateSentFor(const QString &path, const QString &code) const
    {
        // Returns the date of the first request with this code, so a test that sends twice must
        // call clearRequests() in between.
        for (const emulator::Request &r : emu->requestsTo(path))
            if (r.field(QStringLiteral("companyCode")) == code)
                return r.field(QStringLiteral("date"));
        // Differs from the empty string on purpose: a request sent without a date compares equal
        // to QString(), while a request that never went out does not.
        return QStringLiteral("<not sent>");
    }

private slots:
    void initTestCase()
    {
        // Set before any client exists, as the clients work from the global configuration.
        g_appConfig = &config;
        emu = new ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        // The address is read from cloudUrl() after listening, because port 0 leaves the choice of
        // a free port to the system.
        QVERIFY(emu->listen(0));
        config.cloudApiUrl = emu->cloudUrl();
        config.version = QStringLiteral("2.10.0");
    }
    // Qt Test calls this before each test function and before each row of a data-driven one, so
    // rows do not see each other's stored data.
    void init()
    {
        // Static, so the number grows over the whole run and each call gets its own file:
        // work1.db, work2.db and so on.
        static int n = 0;
        servicefixture::openWork(dir.filePath(QStringLiteral("work%1.db").arg(++n)), true);
        emu->clearRequests();
        emu->clearFaults();
        config.companyCode = QStringLiteral("600999");
        config.aShareCode = QStringLiteral("600999");
        config.bShareCode = QStringLiteral("900999");
        config.currentStockCode = config.aShareCode;
        // Some tests add partner codes here; a leftover entry would change which codes the next
        // test asks for.
        config.specialCompanyMap.clear();
        // Emptied so that the version tests can tell "nothing was offered" from a result of an
        // earlier row.
        config.updateVersion.clear();
        config.updateNotes.clear();
    }
    void cleanupTestCase() { servicefixture::closeWork(); }

    // Runs the download twice against one database. The first run starts from an empty table, the
    // second from six stored rows, and the count must be six both times.
    void sharesChangeStoredOnce()
    {
        const QString path = cloud(QStringLiteral("/analyze/getSharesChange"));
        {
            // The inner block ends the first client before the second run, so the second one can
            // learn the latest dates from the database but not from the first object's memory.
            LumoSharesChangeEvent client;
            client.sendGetSharesChangeEvent();
            QTRY_COMPARE_WITH_TIMEOUT(count("SELECT COUNT(*) FROM sharesChangeTable"), 6, 5000);
        }
        // One request for the A code and one for the B code that init() sets.
        QCOMPARE(emu->requestsTo(path).size(), 2);
        // Nothing is stored yet, so there is no date to start from. The comparison also proves the
        // request was sent, since "<not sent>" would fail it.
        QCOMPARE(dateSentFor(path, QStringLiteral("600999")), QString());
        QCOMPARE(dateSentFor(path, QStringLiteral("900999")), QString());
        QCOMPARE(count("SELECT COUNT(*) FROM sharesChangeTable WHERE stockCode='900999'"), 2);
        // A null ratio stays NULL.
        QCOMPARE(count("SELECT COUNT(*) FROM sharesChangeTable WHERE transferRatio IS NULL"), 1);

        // Second run: each code is asked from its latest stored date; the service repeats
        // that day's events, which must not be stored again.
        emu->clearRequests();
        LumoSharesChangeEvent again;
        again.sendGetSharesChangeEvent();
        // Waits for the requests and not for the row count: the table already holds six rows, so a
        // wait on the count would pass before any reply had come.
        QTRY_COMPARE_WITH_TIMEOUT(emu->requestsTo(path).size(), 2, 5000);
        QCOMPARE(dateSentFor(path, QStringLiteral("600999")), QStringLiteral("2026-05-22"));
        QCOMPARE(dateSentFor(path, QStringLiteral("900999")), QStringLiteral("2026-05-22"));
        QTest::qWait(300); // both replies handled by now (loopback)
        QCOMPARE(count("SELECT COUNT(*) FROM sharesChangeTable"), 6);
    }

    // A code can be mapped to a list of itself and a partner. Here 600999 is mapped to 600999 and
    // 900999: the last request asks for 900999, and the two events that come back are stored under
    // 600999.
    void sharesChangePartnerCode()
    {
        // Without this the B code would be asked for in its own right, and its rows would mix with
        // those of the partner lookup.
        config.bShareCode.clear();
        config.specialCompanyMap.insert(QStringLiteral("600999"), {QStringLiteral("600999"), QStringLiteral("900999")});
        LumoSharesChangeEvent client;
        client.sendGetSharesChangeEvent();
        QTRY_COMPARE_WITH_TIMEOUT(count("SELECT COUNT(*) FROM sharesChangeTable"), 2, 5000);
        QCOMPARE(emu->requests().last().field(QStringLiteral("companyCode")), QStringLiteral("900999"));
        QCOMPARE(count("SELECT COUNT(*) FROM sharesChangeTable WHERE stockCode='600999'"), 2);
    }

    void sharesChangeRefusalStoresNothing_data()
    {
        QTest::addColumn<int>("kind");
        // The kind travels as an int column and is cast back to Fault::Kind in the test.
        QTest::newRow("refused") << int(Fault::Refuse);
        QTest::newRow("not json") << int(Fault::NonJson);
        QTest::newRow("status 500") << int(Fault::Http500);
    }
    void sharesChangeRefusalStoresNothing()
    {
        QFETCH(int, kind);
        Fault f;
        f.kind = Fault::Kind(kind);
        emu->setFault(cloud(QStringLiteral("/analyze/getSharesChange")), f);
        // Leaves one code to ask for, so the single requestReceived the test waits for is the
        // whole exchange.
        config.bShareCode.clear();
        LumoSharesChangeEvent client;
        // Created before the send, so that the request cannot arrive unseen.
        QSignalSpy spy(emu, &ServiceEmulator::requestReceived);
        client.sendGetSharesChangeEvent();
        QVERIFY(spy.wait(5000));
        // The table is empty before the reply as well, so the count proves something only after
        // the client has had time to handle the answer.
        QTest::qWait(200);
        QCOMPARE(count("SELECT COUNT(*) FROM sharesChangeTable"), 0);
    }

    // A service that hangs, answers garbage, wrong types or too much, breaks off mid-reply or
    // is not there: the stored margin figures, prices, share changes and fund products stay
    // as they were, and every request ends within its time. Rows: mode x client.
    void badRepliesStoreNothing_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("declareLength");
        QTest::addColumn<bool>("dead");
        // These names do more than label the rows: the test compares them to choose the path, the
        // query, the manager and the send call. A new name needs an entry in each of those places,
        // or it falls into the fund-product branch.
        const char *const clients[] = {"margin", "prices", "share changes", "fund products"};
        // The set-up stores what a valid answer brings.
        for (const char *client : clients)
            QTest::addRow("valid answer: %s", client) << QString::fromLatin1(client) << int(Fault::None) << true << false;
        // Each mode is paired with each client, so a mode added to servicefaults::modes() brings
        // four more rows.
        for (const servicefaults::Mode &m : servicefaults::modes())
            for (const char *client : clients)
                QTest::addRow("%s: %s", m.name, client) << QString::fromLatin1(client) << int(m.kind) << m.declareLength << m.dead;
    }
    void badRepliesStoreNothing()
    {
        QFETCH(QString, client);
        QFETCH(int, fault);
        QFETCH(bool, declareLength);
        QFETCH(bool, dead);
        // The two days give the margin and price clients something to ask for; the other two
        // clients do not need them.
        addRegisterDate(QStringLiteral("2019-03-29"), QStringLiteral("600999"));
        addRegisterDate(QStringLiteral("2019-06-28"), QStringLiteral("600999"));
        // What an earlier answer stored: it must come out of a bad reply as it went in.
        exec(QStringLiteral("INSERT INTO tradMtMarginTable (TRADEDATE, RQYE) VALUES ('2019-06-28', 5)"));
        // The holder the fund-product branch asks about below, with the same name and holderId 1.
        exec(QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES ('c1','华夏成长证券投资基金1号',1)"));
        // With the A code alone each client sends a single request, which the count of finished()
        // signals relies on.
        config.bShareCode.clear();
        // Each query counts the rows that a usable answer would add or change, so it gives 0 after
        // a bad reply and more than 0 after a valid one. The margin row stored above has RZYE NULL
        // and RQYE 5 and is not counted; filling in RZYE or changing RQYE would make it count.
        const struct {
            const char *client;
            const char *path;
            const char *stored;
        } tables[] = {
            {"margin", "/analyze/getTradMtMarginData", "SELECT COUNT(*) FROM tradMtMarginTable WHERE RZYE IS NOT NULL OR RQYE <> 5"},
            {"prices", "/analyze/getStockPriceInfo", "SELECT COUNT(*) FROM holderStockCostInfoTable"},
            {"share changes", "/analyze/getSharesChange", "SELECT COUNT(*) FROM sharesChangeTable"},
            {"fund products", "/analyze/getFundProductList", "SELECT COUNT(*) FROM fundProductInfoTable WHERE IFNULL(companyName,'')<>''"},
        };
        QString path, stored;
        for (const auto &t : tables)
            if (client == QLatin1String(t.client)) {
                path = cloud(QString::fromLatin1(t.path));
                stored = QString::fromLatin1(t.stored);
            }
        // In the "valid answer" rows the kind is Fault::None, so the same path through the test
        // shows that the queries do notice stored data.
        emu->setFault(path, servicefaults::fault(fault, declareLength));
        if (dead)
            config.cloudApiUrl = servicefaults::deadUrl(ServiceEmulator::CloudBase + QLatin1Char('/'));
        // Far below the 5000 ms limits used further down, so a request that hangs is ended by the
        // client's own timeout and not by the test giving up.
        const int timeoutMs = 400;
        QElapsedTimer clock;
        clock.start();
        // All four clients are built for every row, but just the one named by the row sends
        // anything.
        LumoTradMtMarginData margin;
        PriceProbe prices;
        LumoSharesChangeEvent changes;
        LumoFundProduct products;
        dbFundProductInfoTable table;
        QSignalSpy productsDone(&products, &LumoFundProduct::saveFundProductFinishedSignal);
        // The manager's finished() comes after the client has handled the reply.
        QNetworkAccessManager *nam = client == QLatin1String("margin")          ? margin.findChild<QNetworkAccessManager *>()
                                     : client == QLatin1String("prices")        ? prices.nam()
                                     : client == QLatin1String("share changes") ? changes.findChild<QNetworkAccessManager *>()
                                                                                : products.findChild<QNetworkAccessManager *>();
        // findChild() returns null when a client has no manager among its children; stopping here
        // keeps the spy from being built on a null object.
        QVERIFY(nam);
        // Must exist before the send, or a quick failure could finish unnoticed.
        QSignalSpy handled(nam, &QNetworkAccessManager::finished);
        if (client == QLatin1String("margin")) {
            margin.setTimeout(timeoutMs);
            margin.sendGetTradMtMarginData();
        } else if (client == QLatin1String("prices")) {
            prices.setTimeout(timeoutMs);
            prices.sendGetStockPriceInfoRequest();
        } else if (client == QLatin1String("share changes")) {
            changes.setTimeout(timeoutMs);
            changes.sendGetSharesChangeEvent();
        } else {
            products.setTimeout(timeoutMs);
            // The client is given the table before the send; the table is a local of this test and
            // stays alive until the replies are handled.
            products.setFundProductInfoTable(&table);
            QList<QCOM_FundProductInfo *> holders{new QCOM_FundProductInfo};
            holders.first()->holderId = QStringLiteral("1");
            holders.first()->accountName = QStringLiteral("华夏成长证券投资基金1号");
            products.sendGetFundProductInfo(holders, false);
            // The holders are freed as soon as the call returns, while the reply is still awaited,
            // so the client must not need these objects later.
            qDeleteAll(holders);
            // The finished signal is expected in every row, bad replies included: a caller waiting
            // for it must not be left hanging.
            QVERIFY(productsDone.wait(5000));
        }
        // In the fund-product branch the reply may have been handled during the wait above.
        // QSignalSpy::wait() waits for a further signal, so the spy is checked first.
        QVERIFY(!handled.isEmpty() || handled.wait(5000));
        // Exactly one reply: a failed request is not sent again.
        QCOMPARE(handled.count(), 1);
        // init() does not reset the address, so the "dead" rows have to restore it here for the
        // tests that follow.
        config.cloudApiUrl = emu->cloudUrl();
        if (fault == Fault::None && !dead) {
            QVERIFY(count(stored) > 0);
            return;
        }
        QCOMPARE(count(stored), 0);
        // The margin row from the set-up is still there; the query above would not notice if it
        // had been deleted.
        QCOMPARE(count("SELECT COUNT(*) FROM tradMtMarginTable"), 1);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    // Two register days, of which one already has an incomplete margin row. A day counts as
    // missing as long as RZYE is NULL, so both days are asked for.
    void marginDatesReplacedNotDuplicated()
    {
        addRegisterDate(QStringLiteral("2019-03-29"), QStringLiteral("600999"));
        addRegisterDate(QStringLiteral("2019-06-28"), QStringLiteral("900999"));
        // An earlier answer left a row without RZYE: the day is asked again and replaced.
        exec(QStringLiteral("INSERT INTO tradMtMarginTable (TRADEDATE, RQYE) VALUES ('2019-06-28', 5)"));
        const QString path = cloud(QStringLiteral("/analyze/getTradMtMarginData"));
        LumoTradMtMarginData client;
        client.sendGetTradMtMarginData();
        QTRY_COMPARE_WITH_TIMEOUT(count("SELECT COUNT(*) FROM tradMtMarginTable WHERE RZYE IS NOT NULL"), 2, 5000);
        // Two rows in total, both with RZYE, show that the incomplete row for 2019-06-28 was
        // replaced; an added row would make three.
        QCOMPARE(count("SELECT COUNT(*) FROM tradMtMarginTable"), 2);
        // One request covers both days. It carries the earlier one, 2019-03-29, and the A code,
        // although the later day was registered under 900999.
        QCOMPARE(emu->requestsTo(path).size(), 1);
        QCOMPARE(emu->requestsTo(path).at(0).field(QStringLiteral("tradeDate")), QStringLiteral("2019-03-29"));
        QCOMPARE(emu->requestsTo(path).at(0).field(QStringLiteral("securityCode")), QStringLiteral("600999"));

        // Every date has its figures now: nothing is sent.
        client.sendGetTradMtMarginData();
        // Time for a request to show up if one were wrongly sent; there is no signal to wait for
        // when nothing happens.
        QTest::qWait(100);
        QCOMPARE(emu->requestsTo(path).size(), 1);
    }

    // Three pairs of day and code lead to three stored prices but two requests, because each code
    // is asked once for its whole range of days.
    void stockPricesOfRegisterDates()
    {
        addRegisterDate(QStringLiteral("2019-03-29"), QStringLiteral("600999"));
        addRegisterDate(QStringLiteral("2019-06-28"), QStringLiteral("600999"));
        addRegisterDate(QStringLiteral("2019-06-28"), QStringLiteral("900999"));
        // 900999 is to be asked for as its partner 200999.
        config.specialCompanyMap.insert(QStringLiteral("900999"), {QStringLiteral("900999"), QStringLiteral("200999")});
        const QString path = cloud(QStringLiteral("/analyze/getStockPriceInfo"));
        LumoStockPriceHttp client;
        client.sendGetStockPriceInfoRequest();
        QTRY_COMPARE_WITH_TIMEOUT(count("SELECT COUNT(*) FROM holderStockCostInfoTable"), 3, 5000);
        QCOMPARE(emu->requestsTo(path).size(), 2);
        // The order in which the two requests arrive is not relied on, so the one for 600999 is
        // picked out by its code. Its range runs from the first to the last register day.
        for (const emulator::Request &r : emu->requestsTo(path)) {
            if (r.field(QStringLiteral("companyCode")) != QStringLiteral("600999"))
                continue;
            QCOMPARE(r.field(QStringLiteral("start")), QStringLiteral("2019-03-29"));
            QCOMPARE(r.field(QStringLiteral("end")), QStringLiteral("2019-06-28"));
        }
        // Either of the two requests may be the partner's, for the same reason.
        QVERIFY(emu->requestsTo(path).at(0).field(QStringLiteral("companyCode")) == QStringLiteral("200999")
                || emu->requestsTo(path).at(1).field(QStringLiteral("companyCode")) == QStringLiteral("200999"));
        // The partner code's answer is stored under the register code.
        QCOMPARE(count("SELECT COUNT(*) FROM holderStockCostInfoTable WHERE SECURITYCODE='900999' AND TRADEDATE='2019-06-28'"), 1);
        // Each register day now has its price, so a second call finds nothing to ask for and sends
        // nothing.
        emu->clearRequests();
        client.sendGetStockPriceInfoRequest();
        QTest::qWait(100);
        QCOMPARE(emu->requestsTo(path).size(), 0);
    }

    // A request carries at most 300 holders. The rows test both sides of that limit: 300 fit into
    // one request, 301 need a second one for the last holder.
    void fundProductBatches_data()
    {
        QTest::addColumn<int>("holders");
        QTest::addColumn<int>("requests");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("300") << 300 << 1;
        QTest::newRow("301") << 301 << 2;
    }
    void fundProductBatches()
    {
        QFETCH(int, holders);
        QFETCH(int, requests);
        // holders institutions (every second one a fund the service knows) and one natural
        // person, who is never looked up.
        exec(QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES ('p','张三',100000)"));
        exec(QStringLiteral("INSERT INTO holderTypeTable (accountName, holderTypeCode, holderId) VALUES ('张三','02',100000)"));
        // One transaction spans the inserts, up to 602 of them for 301 holders, in place of a
        // commit for each.
        QSqlDatabase::database(QStringLiteral("work")).transaction();
        for (int i = 0; i < holders; ++i) {
            // Odd numbers get fund names and even ones company names. For 301 holders these are
            // the odd numbers 1 to 299, which is 150, the holders / 2 expected below; 300 holders
            // give 150 as well.
            const QString name = i % 2 ? QStringLiteral("华夏成长证券投资基金%1号").arg(i) : QStringLiteral("某公司%1").arg(i);
            exec(QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES ('c%1','%2',%1)").arg(i).arg(name));
            exec(QStringLiteral("INSERT INTO holderTypeTable (accountName, holderTypeCode, holderId) VALUES ('%1','07',%2)").arg(name).arg(i));
        }
        QSqlDatabase::database(QStringLiteral("work")).commit();
        dbFundProductInfoTable table;
        // The person added above is missing from this list, so its size equals the number of
        // institutions. The objects belong to the test, which deletes them at the end.
        QList<QCOM_FundProductInfo *> list = table.getAllHolderInfo();
        QCOMPARE(list.size(), holders);
        LumoFundProduct client;
        client.setFundProductInfoTable(&table);
        QSignalSpy done(&client, &LumoFundProduct::saveFundProductFinishedSignal);
        client.sendGetFundProductInfo(list, false);
        // Read directly after the send, before the event loop has run here, so it still shows
        // every batch as outstanding.
        QCOMPARE(client.getSendRequestCount(), requests);
        if (requests == 0) {
            // With no holders there is no batch and no finished signal, so a caller must not wait
            // for one in that case.
            QCOMPARE(done.count(), 0);
        } else {
            QVERIFY(done.wait(5000));
            // One signal for the whole send, even when it was split into two batches.
            QCOMPARE(done.count(), 1);
            QCOMPARE(emu->requestsTo(cloud(QStringLiteral("/analyze/getFundProductList"))).size(), requests);
            // Each holder gets a row, including the companies the service does not know; what
            // marks a fund is the filled paramchName.
            QCOMPARE(count("SELECT COUNT(*) FROM fundProductInfoTable"), holders);
            QCOMPARE(count("SELECT COUNT(*) FROM fundProductInfoTable WHERE paramchName='基金'"), holders / 2);
        }
        qDeleteAll(list);
    }

    // Full-width letters and digits are turned into half-width ones for the lookup, while the name
    // as registered goes along as the alias. The answer is stored under the registered name, so it
    // still matches the holder table.
    void fundProductHalfWidthName()
    {
        exec(QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES ('c1','易方达ＡＢＣ１号',7)"));
        auto *h = new QCOM_FundProductInfo;
        h->holderId = QStringLiteral("7");
        h->accountName = QStringLiteral("易方达ＡＢＣ１号");
        dbFundProductInfoTable table;
        LumoFundProduct client;
        client.setFundProductInfoTable(&table);
        QSignalSpy done(&client, &LumoFundProduct::saveFundProductFinishedSignal);
        // The second argument reaches the service as the saveFlag field.
        client.sendGetFundProductInfo({h}, true);
        QVERIFY(done.wait(5000));
        const emulator::Request r = emu->requests().last();
        QCOMPARE(r.field(QStringLiteral("saveFlag")), QStringLiteral("true"));
        // Compared byte for byte, which works because QJsonObject keeps its keys sorted and the
        // text is in compact form.
        const QByteArray expected = QByteArrayLiteral(R"([{"holderID":"7","holderName":"易方达ABC1号","holderNameAlias":"易方达ＡＢＣ１号"}])");
        QCOMPARE(r.field(QStringLiteral("data")).toUtf8(), expected);
        QCOMPARE(count("SELECT COUNT(*) FROM fundProductInfoTable WHERE accountName='易方达ＡＢＣ１号' AND companyName IS NOT NULL"), 1);
        delete h;
    }

    // Every reply belongs to its send (the service answers each batch after 300 ms): a second
    // send while the first is out, and a reply that comes after the caller gave up waiting
    // (its guard ended: clearSendRequestCount). The signal comes once, for the latest send,
    // when its own batches are stored; the replies of the earlier send are stored all the
    // same (the service has taken those names) and end nothing.
    void fundProductRepliesBelongToTheirSend_data()
    {
        QTest::addColumn<int>("firstHolders");  // the earlier send, given up or superseded
        QTest::addColumn<bool>("secondSend");   // false: the caller gave the first send up
        // 301 holders make two batches, so the second send meets two open replies at once.
        QTest::newRow("a second send while two batches are out") << 301 << true;
        QTest::newRow("a second send while one batch is out") << 2 << true;
        QTest::newRow("a reply after the guard") << 2 << false;
    }
    void fundProductRepliesBelongToTheirSend()
    {
        QFETCH(int, firstHolders);
        QFETCH(bool, secondSend);
        QList<QCOM_FundProductInfo *> first;
        for (int i = 0; i < firstHolders; ++i) {
            auto *h = new QCOM_FundProductInfo;
            h->holderId = QString::number(i + 1);
            h->accountName = QStringLiteral("华夏成长证券投资基金%1号").arg(i + 1);
            first.append(h);
        }
        // The id 9001 lies outside the ids 1 to 301 of the first send, so its row can be told
        // apart when the signal comes.
        QCOM_FundProductInfo latest;
        latest.holderId = QStringLiteral("9001");
        latest.accountName = QStringLiteral("易方达价值证券投资基金");
        // Answers are stored for holders of the register only.
        QSqlDatabase::database(QStringLiteral("work")).transaction();
        for (const QCOM_FundProductInfo *h : first + QList<QCOM_FundProductInfo *>{&latest})
            exec(QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES ('c%1','%2',%1)")
                     .arg(h->holderId, h->accountName));
        QSqlDatabase::database(QStringLiteral("work")).commit();
        Fault delay;
        delay.kind = Fault::Delay;
        // Longer than the 100 ms wait after the first send, so the second send, or the giving up,
        // falls while the first replies are still out.
        delay.delayMs = 300;
        emu->setFault(cloud(QStringLiteral("/analyze/getFundProductList")), delay);
        // Counts answered holders: a row without a company name is not taken as an answer.
        const QString answered = QStringLiteral("SELECT COUNT(*) FROM fundProductInfoTable WHERE IFNULL(companyName,'')<>''");

        dbFundProductInfoTable table;
        LumoFundProduct client;
        client.setFundProductInfoTable(&table);
        // Gets one entry per signal: the number of stored rows for holder 9001 at that moment. It
        // records both how often the signal came and whether the data was there in time.
        QList<int> latestStoredAtSignal;
        connect(&client, &LumoFundProduct::saveFundProductFinishedSignal, this, [&] {
            latestStoredAtSignal.append(count("SELECT COUNT(*) FROM fundProductInfoTable WHERE holderId = '9001' "
                                              "AND IFNULL(companyName,'')<>''"));
        });
        client.sendGetFundProductInfo(first, false);
        QTest::qWait(100); // the first send's batches are on their way
        if (secondSend) {
            client.sendGetFundProductInfo({&latest}, true);
            // One and not three or two: the count covers the batches of the latest send, and those
            // of the earlier send no longer belong to it.
            QCOMPARE(client.getSendRequestCount(), 1);
        } else {
            // The caller gives up. The reply still on its way is stored when it comes, but must
            // not raise the signal.
            client.clearSendRequestCount();
        }
        // The division rounds up to whole batches: (301 + 299) / 300 is 2 and (2 + 299) / 300 is
        // 1. A second send adds one request.
        QTRY_COMPARE_WITH_TIMEOUT(emu->requestsTo(cloud(QStringLiteral("/analyze/getFundProductList"))).size(),
                                  (firstHolders + 299) / 300 + (secondSend ? 1 : 0), 5000);
        // Every reply has come once every holder is answered.
        QTRY_COMPARE_WITH_TIMEOUT(count(answered), firstHolders + (secondSend ? 1 : 0), 5000);
        // The late replies of the earlier send must not push the count below zero or leave it
        // above.
        QCOMPARE(client.getSendRequestCount(), 0);
        // {1} means one signal with the latest holder already stored. 0 in the list would mean it
        // came too early, a second entry that the earlier send raised it too. After giving up the
        // list stays empty.
        QCOMPARE(latestStoredAtSignal, secondSend ? QList<int>{1} : QList<int>{});
        qDeleteAll(first);
    }

    void versionCheck_data()
    {
        QTest::addColumn<QJsonArray>("versions");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("valid"); // a valid answer: "已经是最新版本" may only follow one
        // Listed with the newest first. The version offered is the first entry, and the notes join
        // all entries in this order.
        const QJsonArray two{QJsonObject{{"version", "2.12.0"}, {"updateContent", "新增A"}},
                             QJsonObject{{"version", "2.11.0"}, {"updateContent", "修复B"}}};
        QTest::newRow("nothing newer") << QJsonArray() << int(Fault::None) << QString() << QString() << true;
        // Each entry adds its version with a "V" in front and then its text, each on its own line,
        // so two entries give four lines.
        QTest::newRow("two versions") << two << int(Fault::None) << QStringLiteral("V2.12.0")
                                      << QStringLiteral("V2.12.0\n新增A\nV2.11.0\n修复B\n") << true;
        // An answer without its success mark still counts as valid here, and its versions are
        // offered as usual.
        QTest::newRow("refused, result still read") << two << int(Fault::MissingSuccess) << QStringLiteral("V2.12.0")
                                                    << QStringLiteral("V2.12.0\n新增A\nV2.11.0\n修复B\n") << true;
        QTest::newRow("status 500") << two << int(Fault::Http500) << QString() << QString() << false;
        QTest::newRow("not json") << two << int(Fault::NonJson) << QString() << QString() << false;
        QTest::newRow("no answer times out") << two << int(Fault::NoAnswer) << QString() << QString() << false;
        QTest::newRow("garbage") << two << int(Fault::Garbage) << QString() << QString() << false;
        QTest::newRow("wrong types: no version offered") << two << int(Fault::WrongTypes) << QString() << QString() << false;
        QTest::newRow("190 MB") << two << int(Fault::Oversize) << QString() << QString() << false;
        QTest::newRow("closed mid-reply") << two << int(Fault::CloseMidReply) << QString() << QString() << false;
    }
    void versionCheck()
    {
        QFETCH(QJsonArray, versions);
        QFETCH(int, fault);
        QFETCH(QString, version);
        QFETCH(QString, notes);
        QFETCH(bool, valid);
        // Written into the emulator's own fixture, which init() does not reset, so each row sets
        // the list it needs, an empty one included.
        emu->fixture(QStringLiteral("versions")).insert(QStringLiteral("versions"), versions);
        Fault f;
        f.kind = Fault::Kind(fault);
        emu->setFault(cloud(QStringLiteral("/analyze/getLastVersion")), f);
        LumoVersionHttp client;
        // Keeps the row without an answer short; the 4000 ms limit below would catch a call that
        // ignored this timeout.
        client.setTransferTimeout(500);
        QElapsedTimer clock;
        clock.start();
        // Returns after the exchange has ended, so the results are read straight away with no wait
        // in between.
        client.sendGetVersionInfoRequest();
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        // In the failing rows both fields are expected to be as empty as init() left them,
        // although the fixture does hold two versions.
        QCOMPARE(config.updateVersion, version);
        QCOMPARE(config.updateNotes, notes);
        // Kept apart from the version text: an empty list of versions is a valid answer, a failed
        // request is not, and both leave updateVersion empty.
        QCOMPARE(client.answer().ok(), valid);
    }

    // The service has a version to offer but answers with a redirect to another path on the same
    // emulator. The client must end up with no version at all.
    void versionCheckRedirectRefused()
    {
        emu->fixture(QStringLiteral("versions")).insert(QStringLiteral("versions"),
                                                         QJsonArray{QJsonObject{{"version", "9.0"}, {"updateContent", "x"}}});
        emu->setRedirect(cloud(QStringLiteral("/analyze/getLastVersion")), emu->baseUrl() + QStringLiteral("/elsewhere"));
        LumoVersionHttp client;
        client.sendGetVersionInfoRequest();
        QVERIFY(config.updateVersion.isEmpty());
        // Taken back here because init() clears requests and faults but makes no call for
        // redirects.
        emu->setRedirect(cloud(QStringLiteral("/analyze/getLastVersion")), QString());
    }
};

LUMO_TEST_GUILESS_MAIN(TestServiceClients)
#include "tst_service_clients.moc"
