// The clients behind the single-holder tab and the institution pages against the local
// emulator: fund and fund-company base information, industry allocation, top holdings in
// the company's industry, non-fund products, and the investor-directory upload with its
// token renewal.
#include "testutil/testutil.h"

#include "InterfaceHttps/lumofundorgbaseinfohttp.h"
#include "InterfaceHttps/lumofundorgholdindustryallocationinfohttp.h"
#include "InterfaceHttps/lumofundorgholdindustrycompanyhttp.h"
#include "InterfaceHttps/lumogetfundbaseinfohttp.h"
#include "InterfaceHttps/lumogetfundholdindustryalllocationinfohttp.h"
#include "InterfaceHttps/lumogetfundholdindustrycompanylisthttp.h"
#include "InterfaceHttps/lumoinvestordirectoryhttp.h"
#include "InterfaceHttps/lumoproductinfohttp.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "fixtures/servicefaults.h"
#include "serviceemulator.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>

// Sends nine kinds of request and the investor-directory upload through the real clients to an
// HTTP emulator in the same process, and compares what the clients signal with expected text.
// runClient() turns a request kind into one string, so the data tables for replies, faults, value
// types and request fields share one path of send, wait and flatten; a helper does the same for
// the upload. Before every data row init() clears the emulator's requests and faults and sets
// addresses and tokens anew, so a row may spoil these without restoring them. The metatype
// declarations let QVariant carry the signals' pointer arguments, which the spies hand back
// through value().
Q_DECLARE_METATYPE(QCOM_FundBaseInfoItem *)
Q_DECLARE_METATYPE(QCOM_FundOrgBaseInfoItem *)
Q_DECLARE_METATYPE(QCOM_FundHoldIndustryInfoItem *)
Q_DECLARE_METATYPE(QList<QCOM_EachHoldIndustryInfoItem *>)
Q_DECLARE_METATYPE(QList<QCOM_FundHoldCompanyInfoItem *>)
Q_DECLARE_METATYPE(QList<QCOM_FundOrgIndustryCompanyInfoItem *>)
Q_DECLARE_METATYPE(QCOM_OrgProductInfoItem *)
Q_DECLARE_METATYPE(QList<QCOM_OrgProductAxItem *>)
Q_DECLARE_METATYPE(QList<QCOM_OrgProductPositionItem *>)
Q_DECLARE_METATYPE(QList<QCOM_InvestorDirectoryItem *>)

using emulator::Fault;
using emulator::ServiceEmulator;

namespace {

// What a client delivered, as one comparable text.
template <typename T>
QString joined(const QList<T *> &list, const std::function<QString(const T *)> &text)
{
    // Consumes the list: the items are freed once their text is taken, so the pointers still
    // stored in the spy's arguments must not be read again. Callers spell out T, because a lambda
    // converts to the std::function parameter only when T needs no deduction. An empty list gives
    // an empty string.
    QStringList parts;
    for (const T *item : list)
        parts.append(text(item));
    qDeleteAll(list);
    return parts.join(QLatin1Char(','));
}

// Date, type and plate are fixed, so holders differ in name, code, phone and address alone. Phone
// and address default to null strings; uploadBodyAndLog() relies on that to see both keys left out
// of the request.
QCOM_InvestorDirectoryItem holder(const QString &name, const QString &code, const QString &phone = QString(),
                                  const QString &address = QString())
{
    QCOM_InvestorDirectoryItem h;
    h.sName = name;
    h.sCode = code;
    h.latestDate = QStringLiteral("2026-03-31");
    h.holderType = QStringLiteral("01");
    h.phone = phone;
    h.address = address;
    h.belongsPlate = QStringLiteral("04");
    return h;
}

// Counts the answers the client reads, whether it signals them or not.
class CountingClient : public LumoInvestorDirectoryHttp
{
public:
    using LumoInvestorDirectoryHttp::LumoInvestorDirectoryHttp;
    // Public so that a test can wait on it: supersededUploadIsDropped() can only conclude that no
    // second signal comes once two replies have been read.
    int replies = 0;

protected:
    // The base class must still get the reply, since its handling leads to the finish signal. Both
    // steps run within one call from the event loop, so a test that polls the counter sees the new
    // value after the base class has dealt with that reply.
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override
    {
        ++replies;
        LumoInvestorDirectoryHttp::requestFinished(reply, body, httpStatus);
    }
};

// The fund's five top companies by holding value, then by revenue (the revenue list carries its
// own rank change).
const QString kFundCompanies = QStringLiteral(
    "计算机|提升|600999:22580.5:1,600001:19875:-1,600002:15320.75:0,600003:9860.2:-2,600004:6240:1|"
    "600001:19875:1,600004:6240:0,600999:22580.5:0,600002:15320.75:-1,600003:9860.2:1");

// The emulator reports this name and code as held. The upload rows send it without a phone, so the
// 13900000001 in their expected text comes from the reply and not from the request.
const QString kHeldName = QStringLiteral("林晓");
const QString kHeldCode = QStringLiteral("310101198001010011");

} // namespace

class TestHolderClients : public QObject
{
    Q_OBJECT
private:
    // Created in initTestCase() as a child of the test object, which frees it. One instance serves
    // all tests, and init() does not reload its fixtures, so a test that changes a fixture has to
    // put it back itself.
    ServiceEmulator *emu = nullptr;
    // The clients reach this through g_appConfig, so assigning to it between requests redirects
    // them or changes their tokens. It is written from the other side too: after a renewal it
    // holds the new token pair, which the upload test compares.
    AppConfig config;
    QString deadUrl; // a port nobody listens on: the connection is refused

    // The company code has to be the one init() uses for the service address and the tokens. With
    // another code, faults would be set on a path that no client calls, and the request counts
    // would come out as 0.
    QString companyPath(const QString &path) const { return ServiceEmulator::companyServicePath("600999") + path; }
    QString uploadPath() const { return companyPath(QStringLiteral("/api/investor_relations/addInvestorDirectory")); }
    QString refreshPath() const { return companyPath(QStringLiteral("/api/refreshToken")); }

    // 0 leaves the client's own limit in place. init() does not reset this, so whoever sets it has
    // to put it back.
    int m_timeoutMs = 0;            // when set, the time limit of the client's request
    // Copied out because the client is a local of runClient() and is gone when faults() compares.
    // It is not touched when the number of signals was wrong, so it means something only after the
    // returned text has matched.
    service::Failure m_lastFailure; // what the client said was wrong with its last reply

    // Sends one request of the named client and returns what its one signal carried.
    QString runClient(const QString &kind)
    {
        // The kind selects the branch by its exact text, and a kind that matches no branch returns
        // an empty string, so names in the data tables have to agree with the literals below. Each
        // call builds a fresh client, which keeps no state from an earlier row.
        QString out;
        // Has to run before the request is sent, so that the limit covers that request.
        auto prepare = [this](HttpApi &client) {
            if (m_timeoutMs > 0)
                client.setTimeout(m_timeoutMs);
        };
        // A signal that has already come must not be waited for: QSignalSpy::wait() waits for a
        // further emission and would sit out the 5 seconds. The count is returned rather than a
        // flag, so silence shows as "<0 signals>" and a double answer as "<2 signals>", texts that
        // no expected value equals.
        auto wait = [](QSignalSpy &spy) {
            if (spy.isEmpty())
                spy.wait(5000);
            return spy.count();
        };
        if (kind == QLatin1String("fund base")) {
            LumoGetFundBaseInfoHttp client(this);
            prepare(client);
            // Connected before the request goes out, so that a signal emitted during the send
            // itself is counted as well.
            QSignalSpy spy(&client, &LumoGetFundBaseInfoHttp::sendFundBaseInfoSignal);
            client.sendGetFundBaseInfoRequest(QStringLiteral("110011"), QStringLiteral("示范成长混合"));
            if (wait(spy) != 1)
                return QStringLiteral("<%1 signals>").arg(spy.count());
            m_lastFailure = client.lastFailure();
            // The receiver of the signal owns the record, and the spy holds just the pointer, so
            // it is freed here. It is read without a null check: a failed request also has to
            // deliver a record, one with empty fields, which gives "|||".
            QScopedPointer<QCOM_FundBaseInfoItem> r(spy.at(0).at(0).value<QCOM_FundBaseInfoItem *>());
            out = r->fundFullName + "|" + r->fundAssetSize + "|" + r->fundCreateSize + "|" + r->trackTarget;
        } else if (kind == QLatin1String("fund-company base")) {
            LumoFundOrgBaseInfoHttp client(this);
            prepare(client);
            QSignalSpy spy(&client, &LumoFundOrgBaseInfoHttp::sendFundOrgBaseInfoSignal);
            client.sendGetFundOrgInfoRequest(QStringLiteral("80043374"), QStringLiteral("示范基金"));
            if (wait(spy) != 1)
                return QStringLiteral("<%1 signals>").arg(spy.count());
            m_lastFailure = client.lastFailure();
            QScopedPointer<QCOM_FundOrgBaseInfoItem> r(spy.at(0).at(0).value<QCOM_FundOrgBaseInfoItem *>());
            // Each type becomes name:count, as in 股票型:32. With no types nothing follows the last
            // bar, so an empty answer reads "||||".
            QStringList types;
            for (const QCOM_FundTypeInfoItem *t : r->fundTypeInfoList)
                types.append(t->fundTypeName + ":" + t->count);
            out = r->companyName + "|" + r->regCapital + "|" + r->managerCount + "|" + r->fundCount + "|" + types.join(",");
        } else if (kind == QLatin1String("fund allocation")) {
            LumoGetFundHoldIndustryAllLocationInfoHttp client(this);
            prepare(client);
            QSignalSpy spy(&client, &LumoGetFundHoldIndustryAllLocationInfoHttp::sendFundHoldIndustryAllLocationInfoSignal);
            client.sendGetFundHoldIndustryAllLocationInfoRequest("110011", "示范成长混合", "600999", "2", "2026-03-31",
                                                                 "2025-12-31", 3);
            if (wait(spy) != 1)
                return QStringLiteral("<%1 signals>").arg(spy.count());
            m_lastFailure = client.lastFailure();
            // Arguments 0, 2 and 3 repeat the request's code, standard and date, and are filled on
            // failure too. An empty answer is therefore "110011|2|2026-03-31||||0|", where the 0
            // is the rank change of an empty summary.
            const QList<QVariant> a = spy.at(0);
            QScopedPointer<QCOM_FundHoldIndustryInfoItem> s(a.at(4).value<QCOM_FundHoldIndustryInfoItem *>());
            out = a.at(0).toString() + "|" + a.at(2).toString() + "|" + a.at(3).toString() + "|" + s->industryStandard
                  + "|" + s->belongIndustryName + "|" + s->holdIndustryCount + "|" + QString::number(s->industryRankDiff) + "|"
                  + joined<QCOM_EachHoldIndustryInfoItem>(a.at(5).value<QList<QCOM_EachHoldIndustryInfoItem *>>(),
                                                          [](const QCOM_EachHoldIndustryInfoItem *i) {
                                                              return i->name + ":" + i->ratio + ":" + i->exposedMarketValue;
                                                          });
        } else if (kind == QLatin1String("fund-company allocation")) {
            LumoFundOrgHoldIndustryAllocationInfoHttp client(this);
            prepare(client);
            QSignalSpy spy(&client, &LumoFundOrgHoldIndustryAllocationInfoHttp::fundOrgIndustryAllocationInfoSignal);
            client.sendGetFundOrgHoldIndustryAllocationInfoRequest("80043374", "示范基金", "600999", "2", "2026-03-31",
                                                                   "2025-12-31", 2);
            if (wait(spy) != 1)
                return QStringLiteral("<%1 signals>").arg(spy.count());
            m_lastFailure = client.lastFailure();
            QScopedPointer<QCOM_FundHoldIndustryInfoItem> s(spy.at(0).at(0).value<QCOM_FundHoldIndustryInfoItem *>());
            // This signal repeats nothing of the request, so an empty answer is just "||0|". The
            // expected text of a good answer begins with a bar, because industryStandard is empty
            // there as well.
            out = s->industryStandard + "|" + s->belongIndustryName + "|" + QString::number(s->industryRankDiff) + "|"
                  + joined<QCOM_EachHoldIndustryInfoItem>(spy.at(0).at(1).value<QList<QCOM_EachHoldIndustryInfoItem *>>(),
                                                          [](const QCOM_EachHoldIndustryInfoItem *i) {
                                                              return i->name + ":" + i->ratio + ":" + i->exposedMarketValue;
                                                          });
        } else if (kind == QLatin1String("fund companies")) {
            LumoGetFundHoldIndustryCompanyListHttp client(this);
            prepare(client);
            QSignalSpy spy(&client, &LumoGetFundHoldIndustryCompanyListHttp::sendFundHoldIndustryCompanyListSignal);
            // Both dates passed are 2026-03-31, yet the request also carries
            // preReportDate=2025-12-31, which the client works out itself; requestFields() checks
            // this.
            client.sendGetFundHoldIndustryCompanyListRequest("110011", "示范成长混合", "600999", "2", "2026-03-31",
                                                             "2026-03-31", "1200", 5);
            if (wait(spy) != 1)
                return QStringLiteral("<%1 signals>").arg(spy.count());
            m_lastFailure = client.lastFailure();
            auto text = [](const QCOM_FundHoldCompanyInfoItem *i) {
                return i->stockCode + ":" + i->positionValue + ":" + QString::number(i->rankDiff);
            };
            // Arguments 2 and 3 are the same companies in two orders, and joined() frees each
            // list, so the lists must hold separate items. A pointer shared by both would be freed
            // twice. The rank change belongs to its list: 600004 has 1 in the first and 0 in the
            // second.
            const QList<QVariant> a = spy.at(0);
            out = a.at(0).toString() + "|" + a.at(1).toString() + "|"
                  + joined<QCOM_FundHoldCompanyInfoItem>(a.at(2).value<QList<QCOM_FundHoldCompanyInfoItem *>>(), text) + "|"
                  + joined<QCOM_FundHoldCompanyInfoItem>(a.at(3).value<QList<QCOM_FundHoldCompanyInfoItem *>>(), text);
        } else if (kind == QLatin1String("fund-company companies")) {
            LumoFundOrgHoldIndustryCompanyHttp client(this);
            prepare(client);
            QSignalSpy spy(&client, &LumoFundOrgHoldIndustryCompanyHttp::sendFundOrgHoldIndustryCompanySignal);
            // The two null strings are the register dates. Without them the client leaves out the
            // counts 100 and 90 as well, so none of the four register fields is sent;
            // fundCompanyRequestWithRegisterDates() covers the call with dates.
            client.sendGetFundOrgHoldIndustryCompanyRequest("80043374", "示范基金", "600999", "4", "2026-03-31",
                                                            "2025-12-31", QString(), "100", QString(), "90", 5);
            if (wait(spy) != 1)
                return QStringLiteral("<%1 signals>").arg(spy.count());
            m_lastFailure = client.lastFailure();
            // Here an item carries both rank changes, and they are the same in either list: 002230
            // has -1 and 2 in both. Only the order of the companies differs.
            auto text = [](const QCOM_FundOrgIndustryCompanyInfoItem *i) {
                return i->stockCode + ":" + i->positionValue + ":" + i->mainRevenue + ":" + QString::number(i->rankDiff)
                       + ":" + QString::number(i->rankDiff2);
            };
            const QList<QVariant> a = spy.at(0);
            out = a.at(0).toString() + "|" + a.at(1).toString() + "|"
                  + joined<QCOM_FundOrgIndustryCompanyInfoItem>(a.at(2).value<QList<QCOM_FundOrgIndustryCompanyInfoItem *>>(), text)
                  + "|"
                  + joined<QCOM_FundOrgIndustryCompanyInfoItem>(a.at(3).value<QList<QCOM_FundOrgIndustryCompanyInfoItem *>>(), text);
        } else if (kind.startsWith(QLatin1String("product "))) {
            // "product " is 8 characters long, so "product 7" gives mode 7.
            const int mode = kind.mid(8).toInt();
            LumoProductInfoHttp client(this);
            prepare(client);
            QSignalSpy base(&client, &LumoProductInfoHttp::sendProductBaseInfoDataSignal);
            QSignalSpy series(&client, &LumoProductInfoHttp::sendProductAxInfoDataSignal);
            QSignalSpy holdings(&client, &LumoProductInfoHttp::sendProductHoldingDataSignal);
            // One client has three signals, and the mode decides which one must answer: 1 the base
            // record, 2 the net value series, any other the holdings.
            QSignalSpy &expected = mode == 1 ? base : mode == 2 ? series : holdings;
            // The number of points is given for mode 2 alone; the last argument stays empty, and
            // the request then carries an empty stockCount.
            client.sendGetProductInfoRequest("SX0001", "远航稳健1号", "资管计划", mode, mode == 2 ? "2" : "", "");
            // The expected signal must come once and the other two not at all. If mode 1 were
            // answered through the series signal, the wait would run out and the text would be
            // "<signals 0 1 0>".
            if (wait(expected) != 1 || base.count() + series.count() + holdings.count() != 1)
                return QStringLiteral("<signals %1 %2 %3>").arg(base.count()).arg(series.count()).arg(holdings.count());
            m_lastFailure = client.lastFailure();
            if (mode == 1) {
                QScopedPointer<QCOM_OrgProductInfoItem> r(base.at(0).at(0).value<QCOM_OrgProductInfoItem *>());
                out = r->holderName + "|" + r->productType + "|" + r->fmanager + "|" + r->actualscale;
            } else if (mode == 2) {
                // The two list modes have no record around the list, so their empty answer is an
                // empty string, where mode 1 gives "|||".
                out = joined<QCOM_OrgProductAxItem>(series.at(0).at(0).value<QList<QCOM_OrgProductAxItem *>>(),
                                                    [](const QCOM_OrgProductAxItem *p) {
                                                        return p->CHANGEDATE + ":" + p->NVPER + ":" + p->NEW;
                                                    });
            } else {
                out = joined<QCOM_OrgProductPositionItem>(holdings.at(0).at(0).value<QList<QCOM_OrgProductPositionItem *>>(),
                                                          [](const QCOM_OrgProductPositionItem *p) {
                                                              return p->STOCKNAME + ":" + p->VPOSITION;
                                                          });
            }
        }
        return out;
    }

    // The counts start at 0 so that silence differs from failure: no signal within 5 seconds
    // leaves 0/0/0, while a failed upload signals once with -1/-1.
    struct UploadResult
    {
        int signalCount = 0;
        int successCount = 0;
        int failedCount = 0;
        QStringList held;
    };

    // Shares its name with the test slot further down, but is not a slot, so Qt Test does not run
    // it. The holders come by value because the function points into its own list and then empties
    // it.
    UploadResult upload(LumoInvestorDirectoryHttp &client, QList<QCOM_InvestorDirectoryItem> holders,
                        const QString &type = QStringLiteral("00"))
    {
        QSignalSpy spy(&client, &LumoInvestorDirectoryHttp::sendAddInvestorDirectoryFinishSignal);
        QList<QCOM_InvestorDirectoryItem *> pointers;
        // The pointers lead into the local list, so nothing may be added to it or removed from it
        // until the send has returned.
        for (QCOM_InvestorDirectoryItem &h : holders)
            pointers.append(&h);
        client.sendInvestorDirectoryRequest(pointers, type);
        // Emptied before any reply can be read, so the holders behind the pointers are gone by
        // then. A client that kept the pointers, for instance to repeat the upload after a token
        // renewal, would read freed memory.
        holders.clear(); // the client keeps its own copies
        UploadResult r;
        // Waits without looking at the count first, so the signal has to come from the event loop
        // and not during the send.
        if (!spy.wait(5000))
            return r;
        r.signalCount = spy.count();
        r.successCount = spy.at(0).at(0).toInt();
        r.failedCount = spy.at(0).at(1).toInt();
        // The delivered items belong to the receiver; their text is copied into the result before
        // they are freed.
        const auto list = spy.at(0).at(2).value<QList<QCOM_InvestorDirectoryItem *>>();
        for (const QCOM_InvestorDirectoryItem *h : list)
            r.held.append(h->sName + ":" + h->sCode + ":" + h->phone);
        qDeleteAll(list);
        return r;
    }

private slots:
    void initTestCase()
    {
        // Has to happen before the first QSignalSpy is built. The spy looks up a signal's argument
        // types at construction and cannot record an argument whose type is not registered.
        qRegisterMetaType<QCOM_FundBaseInfoItem *>();
        qRegisterMetaType<QCOM_FundOrgBaseInfoItem *>();
        qRegisterMetaType<QCOM_FundHoldIndustryInfoItem *>();
        qRegisterMetaType<QList<QCOM_EachHoldIndustryInfoItem *>>();
        qRegisterMetaType<QList<QCOM_FundHoldCompanyInfoItem *>>();
        qRegisterMetaType<QList<QCOM_FundOrgIndustryCompanyInfoItem *>>();
        qRegisterMetaType<QCOM_OrgProductInfoItem *>();
        qRegisterMetaType<QList<QCOM_OrgProductAxItem *>>();
        qRegisterMetaType<QList<QCOM_OrgProductPositionItem *>>();
        qRegisterMetaType<QList<QCOM_InvestorDirectoryItem *>>();
        g_appConfig = &config;
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The
        // emulator's addresses are therefore read in init(), after it listens.
        emu = new ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        QVERIFY(emu->listen(0));
        // Takes a free port and gives it up again, so that a connection to it is refused at once
        // instead of running into a time limit. The emulator already listens at this point, so the
        // probe cannot be given its port.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        deadUrl = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
        probe.close();
    }
    void init()
    {
        emu->clearRequests();
        emu->clearFaults();
        // Rows without a connection replace one of these two addresses with deadUrl, so both are
        // set again for every row.
        config.cloudApiUrl = emu->cloudUrl();
        config.companyServiceUrl = emu->baseUrl() + ServiceEmulator::companyServicePath("600999");
        // A new pair per row undoes a token that the row before made stale or renewed. The first
        // of the pair is the access token, the second the refresh token.
        const auto tokens = emu->issueTokens(QStringLiteral("600999"));
        config.accessToken = tokens.first;
        config.refreshToken = tokens.second;
    }

    // Every client answers each request with exactly one signal; a failure of any kind
    // gives its empty answer.
    void replies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        // Carried as an int, so the enum needs no metatype declaration; replies() casts it back.
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("dead");
        QTest::addColumn<QString>("expected");
        const int none = Fault::None;
        struct Client
        {
            const char *kind;
            const char *path;
            QString ok;
            // The bars are the separators that runClient() writes, so their number depends on the
            // kind and not on the reply.
            QString empty;
            // Equal to ok for the fund and product clients and to empty for the three fund-company
            // clients.
            QString missingSuccess; // way A reads the answer, way B does not
            // A null string means "same as empty", which is why the row below tests isNull() and
            // not isEmpty(): an entry could still ask for an empty text. Only "fund companies"
            // sets it, as its refused answer has "--" for the second argument: "|--||".
            QString refused = QString(); // when it differs from empty
        };
        const Client clients[] = {
            {"fund base", "/analyze/getFundBaseInfo", "示范成长混合型证券投资基金|48.6|25.38|", "|||", "示范成长混合型证券投资基金|48.6|25.38|"},
            {"fund-company base", "/analyze/getFundOrgBaseInfo",
             "示范基金管理有限公司|12000|46|118|股票型:32,混合型:51,债券型:28,货币型:7", "||||", "||||"},
            {"fund allocation", "/analyze/getFundHoldIndustryAllLocationInfo",
             "110011|2|2026-03-31|2|计算机|12|-2|电子:18.42:89520.3,医药生物:15.1:73386.12,计算机:12.75:61965.5",
             "110011|2|2026-03-31||||0|",
             "110011|2|2026-03-31|2|计算机|12|-2|电子:18.42:89520.3,医药生物:15.1:73386.12,计算机:12.75:61965.5"},
            {"fund-company allocation", "/analyze/getFundOrgHoldIndustryAllocationInfo",
             "|计算机|-2|电子:16.20:1520036.50,医药生物:13.46:1263380.00", "||0|", "||0|"},
            {"fund companies", "/analyze/getFundHoldIndustryCompanyList",
             kFundCompanies, "|||", kFundCompanies, "|--||"},
            {"fund-company companies", "/analyze/getFundOrgHoldIndustryCompanyList",
             "计算机|重点关注|600570:186420.75:652000.50:0:0,600999:105230.50:185000.25:2:0,002230:98012.30:402300.00:-1:2,"
             "600588:75500.00:150000.80:1:-2,300033:60210.45:98000.00:-2:0|600570:186420.75:652000.50:0:0,"
             "002230:98012.30:402300.00:-1:2,600999:105230.50:185000.25:2:0,600588:75500.00:150000.80:1:-2,"
             "300033:60210.45:98000.00:-2:0", "|||", "|||"},
            {"product 1", "/analyze/getProductInfo", "远航稳健1号|资管计划|远航资产管理有限公司|856000000", "|||",
             "远航稳健1号|资管计划|远航资产管理有限公司|856000000"},
            // The newest points: the series comes newest first.
            {"product 2", "/analyze/getProductInfo", "2026-03-31:1.0297:3951.07,2026-02-27:1.0348:3988.62", "",
             "2026-03-31:1.0297:3951.07,2026-02-27:1.0348:3988.62"},
            {"product 7", "/analyze/getProductInfo", "演示科技:12345.68,示范科技:5678.00", "", "演示科技:12345.68,示范科技:5678.00"},
        };
        // Nine kinds with six cases each make 54 rows, named like "fund base: status 500".
        for (const Client &c : clients) {
            auto row = [&](const char *what, int fault, bool dead, const QString &expected) {
                QTest::addRow("%s: %s", c.kind, what) << c.kind << c.path << fault << dead << expected;
            };
            row("answer", none, false, c.ok);
            row("refused", Fault::Refuse, false, c.refused.isNull() ? c.empty : c.refused);
            row("status 500", Fault::Http500, false, c.empty);
            row("not json", Fault::NonJson, false, c.empty);
            // No fault is set here, because the request never gets to the emulator.
            row("no connection", none, true, c.empty);
            row("success missing", Fault::MissingSuccess, false, c.missingSuccess);
        }
    }
    void replies()
    {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(int, fault);
        QFETCH(bool, dead);
        QFETCH(QString, expected);
        Fault f;
        // Code and message are filled in for every kind of fault; they matter for the refusal,
        // which reports them.
        f.kind = Fault::Kind(fault);
        f.errorCode = QStringLiteral("error.00020");
        f.errorMsg = QStringLiteral("no data");
        // The three product kinds share one path, so the fault applies whichever mode the row asks
        // for.
        emu->setFault(ServiceEmulator::CloudBase + path, f);
        if (dead)
            config.cloudApiUrl = deadUrl;
        const QString got = runClient(kind);
        QCOMPARE(got, expected);
    }

    // A service that hangs, answers garbage, wrong types or too much, or breaks off mid-reply,
    // or is not there: every client answers once, within its time, with its empty answer, and
    // says which failure it was (the message the page shows).
    void faults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("declareLength");
        QTest::addColumn<bool>("dead");
        QTest::addColumn<QString>("expected");
        // The expected fault kind, as an int for the same reason as the fault column. The next
        // column is the code that failureMessage() gives for it.
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("code");
        // Only the empty answers are listed, since no mode tried here leads to a good one. The
        // texts match the empty column of replies_data().
        const struct {
            const char *kind;
            const char *path;
            const char *empty;
        } clients[] = {
            {"fund base", "/analyze/getFundBaseInfo", "|||"},
            {"fund-company base", "/analyze/getFundOrgBaseInfo", "||||"},
            {"fund allocation", "/analyze/getFundHoldIndustryAllLocationInfo", "110011|2|2026-03-31||||0|"},
            {"fund-company allocation", "/analyze/getFundOrgHoldIndustryAllocationInfo", "||0|"},
            {"fund companies", "/analyze/getFundHoldIndustryCompanyList", "|||"},
            {"fund-company companies", "/analyze/getFundOrgHoldIndustryCompanyList", "|||"},
            {"product 1", "/analyze/getProductInfo", "|||"},
            {"product 2", "/analyze/getProductInfo", ""},
            {"product 7", "/analyze/getProductInfo", ""},
        };
        // The product of all modes and all clients: a mode added to servicefaults is tried on all
        // nine kinds without a change here, and a new client meets every mode.
        for (const servicefaults::Mode &m : servicefaults::modes())
            for (const auto &c : clients)
                QTest::addRow("%s: %s", m.name, c.kind) << c.kind << c.path << int(m.kind) << m.declareLength << m.dead
                                                        << QString::fromUtf8(c.empty) << int(m.failure) << m.code;
    }
    void faults()
    {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(int, fault);
        QFETCH(bool, declareLength);
        QFETCH(bool, dead);
        QFETCH(QString, expected);
        QFETCH(int, failure);
        QFETCH(QString, code);
        emu->setFault(ServiceEmulator::CloudBase + path, servicefaults::fault(fault, declareLength));
        if (dead)
            config.cloudApiUrl = deadUrl;
        // Short, so that a service that hangs costs each row less than half a second.
        m_timeoutMs = 400;
        QElapsedTimer clock;
        clock.start();
        const QString got = runClient(kind);
        const qint64 took = clock.elapsed();
        // Put back before the comparisons, because a failing QCOMPARE returns from the function
        // and would leave the 400 ms in force for the tests that follow.
        m_timeoutMs = 0;
        QCOMPARE(got, expected);
        QCOMPARE(int(m_lastFailure.fault), failure);
        QCOMPARE(service::failureMessage(m_lastFailure).code, code);
        // 4000 ms is far above the client's 400 ms, to allow for a slow machine, but below the
        // 5000 ms that runClient() waits. A client that answers correctly but ignores its limit,
        // say after 4500 ms, passes the checks above and fails here.
        QVERIFY2(took < 4000, qPrintable(QString::number(took)));
    }

    // The reply is outside input: each field has the JSON type its route sends it in, and a
    // field of another type makes the whole reply a bad one (nothing of it is shown).
    void valueTypes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");   // in fixture "fundinfo", "/"-separated
        // Raw JSON text, so the quotes matter: 46 is a number and "46" with quotes is a string.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        // This route sends the capital as text and the manager count in the next row as a number.
        // Either one in the other's type empties the whole record, not just the one field.
        QTest::newRow("fund-company capital as a number: bad reply")
            << "fund-company base" << "fundOrgs/80043374/base/regCapital" << QByteArray("12000") << "||||";
        QTest::newRow("fund-company count as text: bad reply")
            << "fund-company base" << "fundOrgs/80043374/base/managerCount" << QByteArray("\"46\"") << "||||";
        QTest::newRow("fund-company rank change as a number: bad reply")
            << "fund-company allocation" << "fundOrgs/80043374/allocation/industryRankDiff" << QByteArray("-2") << "||0|";
        // The fund route takes the rank change as text and gives the same result as the untouched
        // fixture, whereas the fund-company route in the row above rejects a number.
        QTest::newRow("fund rank change as text")
            << "fund allocation" << "funds/110011/allocation/industryRankDiff" << QByteArray("\"-2\"")
            << "110011|2|2026-03-31|2|计算机|12|-2|电子:18.42:89520.3,医药生物:15.1:73386.12,计算机:12.75:61965.5";
        // Here the reply is not dropped as a whole: the summary stays and only the list comes out
        // empty, so the text ends with the bar after -2.
        QTest::newRow("fund list not an array")
            << "fund allocation" << "funds/110011/allocation/industryInfoList" << QByteArray("{\"name\":\"电子\"}")
            << "110011|2|2026-03-31|2|计算机|12|-2|";
        QTest::newRow("fund-company type list of non-objects: bad reply")
            << "fund-company base" << "fundOrgs/80043374/base/fundTypeInfoList" << QByteArray("[7,null]") << "||||";
        QTest::newRow("fund name as a number: bad reply")
            << "fund base" << "funds/110011/base/fundFullName" << QByteArray("12345678901234567890") << "|||";
        QTest::newRow("fund size as text that is no number: bad reply")
            << "fund base" << "funds/110011/base/fundAssetSize" << QByteArray("\"x1\"") << "|||";
        // For this field text is accepted if it reads as a number: "48.6" gives the same answer as
        // the fixture, while "x1" in the row above empties the record.
        QTest::newRow("fund size as text that is a number")
            << "fund base" << "funds/110011/base/fundAssetSize" << QByteArray("\"48.6\"") << "示范成长混合型证券投资基金|48.6|25.38|";
    }
    void valueTypes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        // A copy by value, so the fixture can be restored whole afterwards, whatever was rebuilt
        // inside it.
        const QJsonObject saved = emu->fixtureValue(QStringLiteral("fundinfo"));
        // Sets the value at the path, rebuilding each enclosing object.
        std::function<QJsonObject(QJsonObject, QStringList)> set = [&](QJsonObject o, QStringList path) {
            // Takes one name off the path per call. For "funds/110011/base/fundFullName" it
            // descends through three objects and inserts at the fourth name. A level that does not
            // exist counts as an empty object, so a misspelt key adds a field instead of failing.
            const QString head = path.takeFirst();
            // The value is wrapped in brackets because a JSON document is parsed here as an array:
            // -2 becomes [-2], and element 0 is the bare value.
            if (path.isEmpty())
                o.insert(head, QJsonDocument::fromJson("[" + value + "]").array().at(0));
            else
                o.insert(head, set(o.value(head).toObject(), path));
            return o;
        };
        emu->fixture(QStringLiteral("fundinfo")) = set(saved, key.split('/'));
        const QString got = runClient(kind);
        // Restored before the comparison, which returns on failure; otherwise the changed fixture
        // would reach every later test.
        emu->fixture(QStringLiteral("fundinfo")) = saved;
        QCOMPARE(got, expected);
    }

    // What the request carries: optional register figures, the derived report date, counts.
    void requestFields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        // The form fields in the order sent, as the emulator decoded them, so names and values
        // appear as plain text. A field the client leaves out must be missing here, and an empty
        // one shows as "stockCount=".
        QTest::addColumn<QString>("fields");
        QTest::newRow("fund-company companies without register dates")
            << "fund-company companies" << "/analyze/getFundOrgHoldIndustryCompanyList"
            << "companyCode=80043374&companyName=示范基金&stockCode=600999&industryStandard=4&reportDate=2026-03-31"
               "&preReportDate=2025-12-31&topNumber=5";
        QTest::newRow("fund companies with the derived report date")
            << "fund companies" << "/analyze/getFundHoldIndustryCompanyList"
            << "securityCode=110011&securityName=示范成长混合&stockCode=600999&industryStandard=2&reportDate=2026-03-31"
               "&preReportDate=2025-12-31&preDate=2026-03-31&holdingData=1200&topNumber=5";
        QTest::newRow("product net values") << "product 2" << "/analyze/getProductInfo"
                                            << "securityCode=SX0001&netValueCount=2&stockCount=";
    }
    void requestFields()
    {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(QString, fields);
        // The answer is ignored here, since replies() checks it; the call also waits until the
        // request has been served.
        runClient(kind);
        const QList<emulator::Request> sent = emu->requestsTo(ServiceEmulator::CloudBase + path);
        // Exactly one request: a client that asked twice would fail here even if it signalled
        // once.
        QCOMPARE(sent.size(), 1);
        QStringList pairs;
        for (const auto &f : sent.first().form)
            pairs.append(f.first + "=" + f.second);
        QCOMPARE(pairs.join("&"), fields);
    }

    // With both register dates given, the four register fields appear between preReportDate and
    // topNumber. Only names and order are compared.
    void fundCompanyRequestWithRegisterDates()
    {
        LumoFundOrgHoldIndustryCompanyHttp client(this);
        QSignalSpy spy(&client, &LumoFundOrgHoldIndustryCompanyHttp::sendFundOrgHoldIndustryCompanySignal);
        client.sendGetFundOrgHoldIndustryCompanyRequest("80043374", "示范基金", "600999", "4", "2026-03-31", "2025-12-31",
                                                        "2026-03-31", "100", "2025-12-31", "90", 5);
        QVERIFY(spy.wait(5000));
        // Arguments 2 and 3 are the two company lists, and both have to be freed by the receiver.
        for (int i = 0; i < 2; ++i)
            qDeleteAll(spy.at(0).at(2 + i).value<QList<QCOM_FundOrgIndustryCompanyInfoItem *>>());
        // requests() hands out a copy: the loop runs over a request of a list that lives on.
        const QList<emulator::Request> sent = emu->requests();
        QVERIFY(!sent.isEmpty());
        QStringList names;
        for (const auto &f : sent.last().form)
            names.append(f.first);
        QCOMPARE(names.join(","), QStringLiteral("companyCode,companyName,stockCode,industryStandard,reportDate,"
                                                 "preReportDate,curDate,curShareholdingCount,preDate,preShareholdingCount,topNumber"));
    }

    // The upload: counts and held holders, every failure as -1/-1, and the token renewed at
    // most once per upload.
    void upload_data()
    {
        QTest::addColumn<int>("uploadFault");
        QTest::addColumn<QString>("uploadCode");
        QTest::addColumn<int>("refreshFault");
        QTest::addColumn<bool>("staleToken");
        QTest::addColumn<bool>("dead");
        QTest::addColumn<int>("successCount");
        QTest::addColumn<int>("failedCount");
        QTest::addColumn<QStringList>("held");
        // The number of uploads expected at the emulator. The row without a connection also says
        // 1, for the attempt made, and the check turns it into 0 because nothing arrives.
        QTest::addColumn<int>("uploads");
        QTest::addColumn<int>("refreshes");
        const int none = Fault::None;
        const QStringList noneHeld;
        const QStringList heldOne{kHeldName + ":" + kHeldCode + ":13900000001"};
        QTest::newRow("one added, one held") << none << "" << none << false << false << 1 << 1 << heldOne << 1 << 0;
        // This code does not stand for an expired token, so the client gives up without a renewal:
        // one upload, no refresh.
        QTest::newRow("refused") << int(Fault::Refuse) << "error.00011" << none << false << false << -1 << -1 << noneHeld << 1 << 0;
        QTest::newRow("status 500") << int(Fault::Http500) << "" << none << false << false << -1 << -1 << noneHeld << 1 << 0;
        QTest::newRow("not json") << int(Fault::NonJson) << "" << none << false << false << -1 << -1 << noneHeld << 1 << 0;
        QTest::newRow("no connection") << none << "" << none << false << true << -1 << -1 << noneHeld << 1 << 0;
        // The first upload is refused for its token, one renewal follows, and the repeat succeeds:
        // two uploads and one refresh, still with a single signal.
        QTest::newRow("token expired once") << int(Fault::TokenExpiredOnce) << "" << none << false << false << 1 << 1 << heldOne
                                            << 2 << 1;
        // Every upload is refused with the code that triggers a renewal. After one renewal and one
        // repeat the second refusal is final, which keeps the client from looping.
        QTest::newRow("token expired always") << int(Fault::Refuse) << "error.00006" << none << false << false << -1 << -1
                                              << noneHeld << 2 << 1;
        // The upload has no fault of its own: the stale token makes the emulator refuse it. As the
        // renewal fails too, there is nothing to repeat with, so uploads stays at 1.
        QTest::newRow("renewal refused") << none << "" << int(Fault::Refuse) << true << false << -1 << -1 << noneHeld << 1 << 1;
        QTest::newRow("renewal status 500") << none << "" << int(Fault::Http500) << true << false << -1 << -1 << noneHeld << 1 << 1;
    }
    void upload()
    {
        QFETCH(int, uploadFault);
        QFETCH(QString, uploadCode);
        QFETCH(int, refreshFault);
        QFETCH(bool, staleToken);
        QFETCH(bool, dead);
        QFETCH(int, successCount);
        QFETCH(int, failedCount);
        QFETCH(QStringList, held);
        QFETCH(int, uploads);
        QFETCH(int, refreshes);
        Fault f;
        f.kind = Fault::Kind(uploadFault);
        f.errorCode = uploadCode;
        emu->setFault(uploadPath(), f);
        Fault r;
        r.kind = Fault::Kind(refreshFault);
        r.errorCode = QStringLiteral("error.00006"); // a refused renewal never renews again
        emu->setFault(refreshPath(), r);
        // Only the access token is spoilt; the refresh token from init() stays valid, so a renewal
        // without a fault can succeed.
        if (staleToken)
            config.accessToken = QStringLiteral("expired+token/=");
        if (dead)
            config.companyServiceUrl = deadUrl + "company-api/600999";
        // Taken before the upload, since a successful renewal replaces the token in config.
        const QString oldRefresh = config.refreshToken;

        LumoInvestorDirectoryHttp client(this);

        // The emulator remembers the holders it has added, so a name used twice would come back as
        // held and change the counts. The static counter outlives the row: the first row sends
        // 新股东1 with code 11000000001, the next 新股东2.
        static int n = 0;
        const QString fresh = QStringLiteral("新股东%1").arg(++n);
        const UploadResult result = upload(client, {holder(fresh, QStringLiteral("1100000000%1").arg(n)),
                                                    holder(kHeldName, kHeldCode)});
        QCOMPARE(result.signalCount, 1);
        QCOMPARE(result.successCount, successCount);
        QCOMPARE(result.failedCount, failedCount);
        QCOMPARE(result.held, held);
        QCOMPARE(emu->requestsTo(uploadPath()).size(), dead ? 0 : uploads);
        const QList<emulator::Request> renewals = emu->requestsTo(refreshPath());
        QCOMPARE(renewals.size(), refreshes);
        if (refreshes == 1) {
            QCOMPARE(renewals.first().field("refreshToken"), oldRefresh);
            // True for both rows with an expired token, including the one whose repeat is refused
            // again: the renewal itself worked there.
            if (uploads == 2 && refreshFault == Fault::None) {
                // The repeat carries the new token and the same holders and type.
                const auto both = emu->requestsTo(uploadPath());
                QCOMPARE(both.last().field("accessToken"), config.accessToken);
                QVERIFY(config.refreshToken != oldRefresh);
                // The holders were cleared in the helper before the first reply, so an equal
                // second body shows that the client repeats from its own copies.
                QCOMPARE(both.last().field("holders"), both.first().field("holders"));
                QCOMPARE(both.last().field("type"), QStringLiteral("00"));
            }
        }
    }

    // The holders array: phone and address only when given, text sent unchanged; the log
    // never holds the tokens or the holders' data.
    void uploadBodyAndLog()
    {
        // Each of these characters means something in form encoding. The plus must not arrive as a
        // space, %20 must stay three characters, and & and = must not split the field.
        const QString address = QStringLiteral("北京市 A&B=C+D%20路 8号");
        LumoInvestorDirectoryHttp client(this);
        // The stale token forces a renewal, so the log also covers that exchange, and the request
        // examined below is the repeat.
        config.accessToken = QStringLiteral("expired+token/=");
        const UploadResult result = upload(client, {holder(QStringLiteral("赵敏秘"), QStringLiteral("440300199901019999"),
                                                           QStringLiteral("13711112222"), address),
                                                    holder(QStringLiteral("钱空"), QStringLiteral("440300199901018888"))});
        QCOMPARE(result.successCount, 2);
        const emulator::Request sent = emu->requestsTo(uploadPath()).last();
        QCOMPARE(sent.field("type"), QStringLiteral("00"));
        QCOMPARE(sent.field("resource"), QStringLiteral("01"));
        const QJsonArray holders = QJsonDocument::fromJson(sent.field("holders").toUtf8()).array();
        QCOMPARE(holders.size(), 2);
        QCOMPARE(holders.at(0).toObject().value("address").toString(), address);
        QCOMPARE(holders.at(0).toObject().value("phone").toString(), QStringLiteral("13711112222"));
        // The second holder has neither phone nor address, so exactly five keys remain; empty
        // strings for the two would show up as extra keys.
        QStringList keys = holders.at(1).toObject().keys();
        keys.sort();
        QCOMPARE(keys.join(","), QStringLiteral("belongsPlate,holderType,latestDate,sCode,sName"));

        const QString log = testutil::allLogText();
        // Without this check an empty log would pass every test in the loop below.
        QVERIFY(!log.isEmpty());
        // The two config tokens are read after the upload and are therefore the renewed ones;
        // "expired" covers the stale token and "A&B" the address.
        for (const QString &secret : {QStringLiteral("赵敏秘"), QStringLiteral("440300199901019999"), QStringLiteral("13711112222"),
                                      QStringLiteral("A&B"), QStringLiteral("expired"), config.accessToken, config.refreshToken})
            QVERIFY2(!log.contains(secret), qPrintable(secret));
    }

    // A newer upload supersedes an older one still out: one signal, for the newer.
    void supersededUploadIsDropped()
    {
        // The delay holds back the answer, not the work: the emulator adds the holder when the
        // request comes in and replies 300 ms later.
        Fault slow;
        slow.kind = Fault::Delay;
        slow.delayMs = 300;
        emu->setFault(uploadPath(), slow);
        CountingClient client(this);
        QSignalSpy spy(&client, &LumoInvestorDirectoryHttp::sendAddInvestorDirectoryFinishSignal);
        QCOM_InvestorDirectoryItem first = holder(QStringLiteral("甲"), QStringLiteral("1"));
        QCOM_InvestorDirectoryItem second = holder(QStringLiteral("乙"), QStringLiteral("2"));
        client.sendInvestorDirectoryRequest({&first}, QStringLiteral("00"));
        QSignalSpy received(emu, &ServiceEmulator::requestReceived);
        // The first request must have arrived before the faults are cleared, or it would be
        // answered without the delay. The spy may be built after the send, because the emulator
        // runs in this thread and receives nothing until the event loop turns.
        QVERIFY(received.wait(5000));
        emu->clearFaults();
        // Repeats 甲 next to the new 乙. One added holder identifies the second upload and shows
        // that the first took effect although its answer is dropped.
        client.sendInvestorDirectoryRequest({&second, &first}, QStringLiteral("00"));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(0).toInt(), 1); // the second upload: "甲" is held by now
        // The slow answer to the first upload comes later and is dropped.
        QTRY_COMPARE_WITH_TIMEOUT(client.replies, 2, 5000);
        QCOMPARE(spy.count(), 1);
        qDeleteAll(spy.at(0).at(2).value<QList<QCOM_InvestorDirectoryItem *>>());
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
LUMO_TEST_GUILESS_MAIN(TestHolderClients)
#include "tst_holder_clients.moc"
