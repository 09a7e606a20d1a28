// The service clients of the institution tab and the fund dialogs against the local
// emulator: what each request carries, one empty answer per failure, and how replies are read.
#include "testutil/testutil.h"

#include "InterfaceHttps/lumofundholdallcompanyhttp.h"
#include "InterfaceHttps/lumofundholdingchangehttp.h"
#include "InterfaceHttps/lumootherorginfohttp.h"
#include "common/AppConfig.h"
#include "fixtures/servicefaults.h"
#include "serviceemulator.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <functional>
#include <memory>

using emulator::Fault;
using emulator::ServiceEmulator;

Q_DECLARE_METATYPE(QCOM_OrganizationInfoItem *)
Q_DECLARE_METATYPE(QList<QCOM_HOLDPOSITIONINFO *>)
Q_DECLARE_METATYPE(QList<QCOM_FundOrgShareholdingInfoItem *>)
Q_DECLARE_METATYPE(QList<QCOM_AssignSchemeItem *>)
Q_DECLARE_METATYPE(QList<QCOM_FundInfoItem *>)

namespace {

// A client with the time limit its owner names ("timeoutMs"), when it names one.
template <typename Client>
Client *limited(Client *client, QObject *owner)
{
    const int ms = owner->property("timeoutMs").toInt();
    if (ms > 0)
        client->setTimeout(ms);
    return client;
}

// One client of the table: its path, how a request is sent, and whether an answer is empty.
struct Kind
{
    const char *row;
    const char *path;
    QStringList fields;
    std::function<QSignalSpy *(QObject *owner)> send;
    std::function<bool(const QList<QVariant> &)> empty;
};

bool emptyList(const QVariant &v)
{
    if (v.canConvert<QVariantList>() && v.userType() == QMetaType::QVariantList)
        return v.toList().isEmpty();
    if (v.userType() == qMetaTypeId<QList<QCOM_HOLDPOSITIONINFO *>>())
        return v.value<QList<QCOM_HOLDPOSITIONINFO *>>().isEmpty();
    if (v.userType() == qMetaTypeId<QList<QCOM_FundOrgShareholdingInfoItem *>>())
        return v.value<QList<QCOM_FundOrgShareholdingInfoItem *>>().isEmpty();
    if (v.userType() == qMetaTypeId<QList<QCOM_AssignSchemeItem *>>())
        return v.value<QList<QCOM_AssignSchemeItem *>>().isEmpty();
    if (v.userType() == qMetaTypeId<QList<QCOM_FundInfoItem *>>())
        return v.value<QList<QCOM_FundInfoItem *>>().isEmpty();
    if (v.userType() == qMetaTypeId<QMap<QString, QString>>())
        return v.value<QMap<QString, QString>>().isEmpty();
    return false;
}

bool allEmpty(const QList<QVariant> &args)
{
    for (const QVariant &a : args)
        if (!emptyList(a))
            return false;
    return true;
}

const QMap<QString, QString> kHoldings{{QStringLiteral("2026-06-30"), QStringLiteral("1200")},
                                       {QStringLiteral("2025-12-31"), QString()}};

QList<Kind> kinds()
{
    return {
        {"org info", "/analyze/getOrgInfo", {"companyCode"},
         [](QObject *o) {
             auto *c = limited(new LumoOrganizationInfoHttp(o), o);
             auto *spy = new QSignalSpy(c, &LumoOrganizationInfoHttp::sendOtherOrgBaseInfoSignal);
             c->sendGetOrgInfoRequest(QStringLiteral("80050229"), QStringLiteral("中国人寿"));
             return spy;
         },
         [](const QList<QVariant> &a) {
             const auto *i = a.at(0).value<QCOM_OrganizationInfoItem *>();
             return i && i->companyname.isEmpty() && i->paramchname.isEmpty() && i->regcapital.isEmpty()
                    && i->compprofile.isEmpty();
         }},
        {"holdings", "/analyze/getInstitutionRelationInfo", {"companyCode", "stockCount", "typeFlag"},
         [](QObject *o) {
             auto *c = limited(new LumoInstitutionRelationHttp(o), o);
             auto *spy = new QSignalSpy(c, &LumoInstitutionRelationHttp::sendOtherOrgHoldPositionInfoSignal);
             c->sendGetOtherOrgHoldPositionInfoRequest(QStringLiteral("80050229"), QString());
             return spy;
         },
         allEmpty},
        {"relations", "/analyze/getInstitutionRelationInfo", {"companyCode", "typeFlag"},
         [](QObject *o) {
             auto *c = limited(new LumoOrgRelationInfoHttp(o), o);
             auto *spy = new QSignalSpy(c, &LumoOrgRelationInfoHttp::sendOrgRelationInfoSignal);
             c->sendGetOrgRelationInfoRequest(QStringLiteral("80050229"));
             return spy;
         },
         allEmpty},
        {"fund holdings", "/analyze/getFundHoldAllCompanyList", {"securityCode", "securityName", "industryStandard", "reportDate"},
         [](QObject *o) {
             auto *c = limited(new LumoFundProductHoldAllCompanyHttp(o), o);
             auto *spy = new QSignalSpy(c, &LumoFundProductHoldAllCompanyHttp::sendFundHoldAllCompanyListSignal);
             c->sendGetFundHoldAllCompanyListRequest(QStringLiteral("110011"), QStringLiteral("示范成长"),
                                                     QStringLiteral("2"), QStringLiteral("2026-06-30"));
             return spy;
         },
         allEmpty},
        {"fund company holdings", "/analyze/getFundOrgHoldAllCompanyList", {"companyCode", "companyName", "industryStandard", "reportDate"},
         [](QObject *o) {
             auto *c = limited(new LumoFundOrgHoldAllCompanyHttp(o), o);
             auto *spy = new QSignalSpy(c, &LumoFundOrgHoldAllCompanyHttp::sendFundOrgHoldAllCompanySignal);
             c->sendGetFundOrgHoldAllCompanyRequest(QStringLiteral("80043374"), QStringLiteral("示范基金"),
                                                    QStringLiteral("2"), QStringLiteral("2026-06-30"));
             return spy;
         },
         allEmpty},
        {"fund change", "/analyze/getFundHoldingshareChangeInfo", {"securityCode", "securityName", "stockCode", "dateList"},
         [](QObject *o) {
             auto *c = limited(new LumoGetFundHoldingshareChangeInfoHttp(o), o);
             auto *spy = new QSignalSpy(c, &LumoGetFundHoldingshareChangeInfoHttp::sendFundHoldingshareChangeInfoSignal);
             c->sendGetFundHoldingshareChangeInfoRequest(QStringLiteral("110011"), QStringLiteral("示范成长"),
                                                         QStringLiteral("600999"),
                                                         {QStringLiteral("2025-12-31"), QStringLiteral("2026-06-30")});
             return spy;
         },
         allEmpty},
        {"fund company change", "/analyze/getFundOrgHoldingshareChangeInfo", {"companyCode", "companyName", "stockCode", "dateList"},
         [](QObject *o) {
             auto *c = limited(new LumoFundOrgHoldingshareChangeInfoHttp(o), o);
             auto *spy = new QSignalSpy(c, &LumoFundOrgHoldingshareChangeInfoHttp::fundOrgHoldingshareChangeInfoSignal);
             c->sendGetFundOrgHoldingshareChangeInfoRequest(QStringLiteral("80043374"), QStringLiteral("示范基金"),
                                                            QStringLiteral("600999"),
                                                            {QStringLiteral("2025-12-31"), QStringLiteral("2026-06-30")});
             return spy;
         },
         allEmpty},
        {"fund attention", "/analyze/getFundHoldingEmphasisInfos", {"securityCode", "securityName", "stockCode", "paramList"},
         [](QObject *o) {
             auto *c = limited(new LumoFundAttentionDegreeInfoHttp(o), o);
             auto *spy = new QSignalSpy(c, &LumoFundAttentionDegreeInfoHttp::fundAttentionDegreeInfoSignal);
             c->sendGetFundAttentionDegreeInfoRequest(QStringLiteral("110011"), QStringLiteral("示范成长"),
                                                      QStringLiteral("600999"), kHoldings);
             return spy;
         },
         allEmpty},
        {"fund company attention", "/analyze/getFundOrgHoldingEmphasisInfos", {"companyCode", "companyName", "stockCode", "paramList"},
         [](QObject *o) {
             auto *c = limited(new LumoFundOrgAttentionDegreeInfoHttp(o), o);
             auto *spy = new QSignalSpy(c, &LumoFundOrgAttentionDegreeInfoHttp::fundOrgAttentionDegreeInfoSignal);
             c->sendGetFundOrgAttentionDegreeInfoRequest(QStringLiteral("80043374"), QStringLiteral("示范基金"),
                                                         QStringLiteral("600999"), kHoldings);
             return spy;
         },
         allEmpty},
    };
}

Kind kindOf(const QString &row)
{
    for (const Kind &k : kinds())
        if (row == QLatin1String(k.row))
            return k;
    return Kind();
}

} // namespace

class TestOrgInfoClients : public QObject
{
    Q_OBJECT
    ServiceEmulator *emu = nullptr;
    AppConfig config;
    QString cloud(const char *path) const { return ServiceEmulator::CloudBase + QLatin1String(path); }

    // Sends the row's request and waits for its single answer.
    QList<QVariant> answerOf(const Kind &kind, QObject *owner)
    {
        QSignalSpy *spy = kind.send(owner);
        if (!spy->wait(5000))
            return {};
        QTest::qWait(50); // a second emission would come right away
        return spy->count() == 1 ? spy->at(0) : QList<QVariant>();
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QCOM_OrganizationInfoItem *>();
        qRegisterMetaType<QList<QCOM_HOLDPOSITIONINFO *>>();
        qRegisterMetaType<QList<QCOM_FundOrgShareholdingInfoItem *>>();
        qRegisterMetaType<QList<QCOM_AssignSchemeItem *>>();
        qRegisterMetaType<QList<QCOM_FundInfoItem *>>();
        qRegisterMetaType<QMap<QString, QString>>();
        g_appConfig = &config;
        emu = new ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        QVERIFY(emu->listen(0));
        config.cloudApiUrl = emu->cloudUrl();
    }
    void init()
    {
        emu->clearRequests();
        emu->clearFaults();
    }

    void requestFields_data()
    {
        QTest::addColumn<QString>("kind");
        for (const Kind &k : kinds())
            QTest::newRow(k.row) << QString::fromLatin1(k.row);
    }
    void requestFields()
    {
        QFETCH(QString, kind);
        const Kind k = kindOf(kind);
        QObject owner;
        const QList<QVariant> answer = answerOf(k, &owner);
        QVERIFY(!answer.isEmpty());
        QVERIFY2(!k.empty(answer), "the demo service answers with data");
        const QList<emulator::Request> sent = emu->requestsTo(cloud(k.path));
        QCOMPARE(sent.size(), 1);
        QStringList names;
        for (const auto &f : sent.first().form)
            names << f.first;
        QCOMPARE(names, k.fields);
    }

    void requestValues()
    {
        QObject owner;
        // An empty stock count is still sent, before the type flag.
        answerOf(kindOf("holdings"), &owner);
        auto r = emu->requestsTo(cloud("/analyze/getInstitutionRelationInfo")).first();
        QVERIFY(r.hasField("stockCount"));
        QCOMPARE(r.field("stockCount"), QString());
        QCOMPARE(r.field("typeFlag"), QStringLiteral("2"));
        QVERIFY(r.body.contains("stockCount=&typeFlag=2"));
        // The date list is a JSON array text; the holdings a compact list in date order.
        answerOf(kindOf("fund company change"), &owner);
        r = emu->requestsTo(cloud("/analyze/getFundOrgHoldingshareChangeInfo")).first();
        QCOMPARE(r.field("dateList"), QStringLiteral("[\"2025-12-31\",\"2026-06-30\"]"));
        answerOf(kindOf("fund attention"), &owner);
        r = emu->requestsTo(cloud("/analyze/getFundHoldingEmphasisInfos")).first();
        QCOMPARE(r.field("paramList"),
                 QStringLiteral("[{\"date\":\"2025-12-31\",\"holdingData\":\"\"},{\"date\":\"2026-06-30\",\"holdingData\":\"1200\"}]"));
        // An empty date list is one empty date.
        QCOMPARE(holdingChangeDateListText({}), QStringLiteral("[\"\"]"));
    }

    void failureEmitsOnceEmpty_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fault");
        for (const Kind &k : kinds()) {
            QTest::addRow("%s, status 500", k.row) << QString::fromLatin1(k.row) << int(Fault::Http500);
            QTest::addRow("%s, not JSON", k.row) << QString::fromLatin1(k.row) << int(Fault::NonJson);
            QTest::addRow("%s, refused", k.row) << QString::fromLatin1(k.row) << int(Fault::Refuse);
        }
    }
    void failureEmitsOnceEmpty()
    {
        QFETCH(QString, kind);
        QFETCH(int, fault);
        const Kind k = kindOf(kind);
        Fault f;
        f.kind = Fault::Kind(fault);
        f.errorCode = QStringLiteral("error.00099");
        f.errorMsg = QStringLiteral("拒绝");
        emu->setFault(cloud(k.path), f);
        QObject owner;
        const QList<QVariant> answer = answerOf(k, &owner);
        QVERIFY2(!answer.isEmpty(), "exactly one answer");
        QVERIFY(k.empty(answer));
    }

    // A service that hangs, answers garbage, wrong types or too much, breaks off mid-reply or
    // is not there: one empty answer within the client's time, and the failure it names.
    void faults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("declareLength");
        QTest::addColumn<bool>("dead");
        QTest::addColumn<int>("failure");
        for (const servicefaults::Mode &m : servicefaults::modes())
            for (const Kind &k : kinds())
                QTest::addRow("%s: %s", m.name, k.row)
                    << QString::fromLatin1(k.row) << int(m.kind) << m.declareLength << m.dead << int(m.failure);
    }
    void faults()
    {
        QFETCH(QString, kind);
        QFETCH(int, fault);
        QFETCH(bool, declareLength);
        QFETCH(bool, dead);
        QFETCH(int, failure);
        const Kind k = kindOf(kind);
        emu->setFault(cloud(k.path), servicefaults::fault(fault, declareLength));
        if (dead)
            config.cloudApiUrl = servicefaults::deadUrl(ServiceEmulator::CloudBase + QLatin1Char('/'));
        QObject owner;
        owner.setProperty("timeoutMs", 400);
        QElapsedTimer clock;
        clock.start();
        const QList<QVariant> answer = answerOf(k, &owner);
        const qint64 took = clock.elapsed();
        config.cloudApiUrl = emu->cloudUrl();
        QVERIFY2(!answer.isEmpty(), "exactly one answer");
        QVERIFY(k.empty(answer));
        const HttpApi *client = owner.findChild<HttpApi *>();
        QVERIFY(client);
        QCOMPARE(int(client->lastFailure().fault), failure);
        QVERIFY2(took < 4000, qPrintable(QString::number(took)));
    }

    void readsReplies()
    {
        QObject owner;
        const QString cloudBase = ServiceEmulator::CloudBase;
        // Registered capital: a number keeps two decimals, none counts as 0; a capital as a
        // text, or a date as a number, makes the reply a bad one: nothing of it is shown.
        emu->fixture("orginfo")["orgs"] = QJsonObject{
            {"1", QJsonObject{{"base", QJsonObject{{"companyname", "甲"}, {"regcapital", 1234.5}, {"founddate", "2020-01-01"}}}}},
            {"2", QJsonObject{{"base", QJsonObject{{"companyname", "乙"}, {"regcapital", "1234.5"}}}}},
            {"3", QJsonObject{{"base", QJsonObject{{"companyname", "丙"}, {"founddate", 20200101}}}}},
            {"4", QJsonObject{{"base", QJsonObject{{"companyname", "丁"}}}}}};
        const struct {
            const char *code;
            const char *name;
            const char *capital;
            int failure;
        } rows[] = {{"1", "甲", "1234.50", int(service::Fault::None)},
                    {"2", "", "", int(service::Fault::BadReply)},
                    {"3", "", "", int(service::Fault::BadReply)},
                    {"4", "丁", "0.00", int(service::Fault::None)}};
        for (const auto &c : rows) {
            auto *client = new LumoOrganizationInfoHttp(&owner);
            QSignalSpy spy(client, &LumoOrganizationInfoHttp::sendOtherOrgBaseInfoSignal);
            client->sendGetOrgInfoRequest(QString::fromUtf8(c.code), QString());
            QVERIFY(spy.wait(5000));
            const auto *item = spy.at(0).at(0).value<QCOM_OrganizationInfoItem *>();
            QCOMPARE(item->regcapital, QString::fromUtf8(c.capital));
            QCOMPARE(item->companyname, QString::fromUtf8(c.name));
            QCOMPARE(int(client->lastFailure().fault), c.failure);
        }
        QVERIFY(emu->loadFixtures());

        // "null" shares held: "0" from the fund client, kept by the fund-company client.
        const QJsonObject change{{"assignSchemeList", QJsonArray()},
                                 {"fundInfoList", QJsonArray{QJsonObject{{"date", "2026-06-30"}, {"fundShares", "5"}, {"sharehdNum", "null"}}}}};
        emu->addRoute(cloudBase + "/analyze/getFundHoldingshareChangeInfo", [change](const emulator::Request &) { return emulator::ok(change); });
        emu->addRoute(cloudBase + "/analyze/getFundOrgHoldingshareChangeInfo", [change](const emulator::Request &) { return emulator::ok(change); });
        for (const QString &row : {QStringLiteral("fund change"), QStringLiteral("fund company change")}) {
            const QList<QVariant> answer = answerOf(kindOf(row), &owner);
            const auto figures = answer.at(1).value<QList<QCOM_FundInfoItem *>>();
            QCOMPARE(figures.size(), 1);
            QCOMPARE(figures.first()->sharehdNum, row == QLatin1String("fund change") ? QStringLiteral("0") : QStringLiteral("null"));
            QCOMPARE(figures.first()->locHolding, QString());
        }
        // A date given twice keeps its later value.
        const QJsonObject twice{{"fundOrgEmphasisList",
                                 QJsonArray{QJsonObject{{"date", "2026-06-30"}, {"emphasisValue", "1.5"}},
                                            QJsonObject{{"date", "2026-06-30"}, {"emphasisValue", 2.25}}}}};
        emu->addRoute(cloudBase + "/analyze/getFundOrgHoldingEmphasisInfos", [twice](const emulator::Request &) { return emulator::ok(twice); });
        const QList<QVariant> answer = answerOf(kindOf("fund company attention"), &owner);
        const auto map = answer.at(0).value<QMap<QString, QString>>();
        QCOMPARE(map.size(), 1);
        QCOMPARE(map.value("2026-06-30"), QStringLiteral("2.25"));
        // The fund-company change client counts a reply without "success" as refused.
        Fault missing;
        missing.kind = Fault::MissingSuccess;
        emu->setFault(cloudBase + "/analyze/getFundOrgHoldingshareChangeInfo", missing);
        emu->setFault(cloudBase + "/analyze/getFundHoldingshareChangeInfo", missing);
        QVERIFY(kindOf("fund company change").empty(answerOf(kindOf("fund company change"), &owner)));
        QVERIFY(!kindOf("fund change").empty(answerOf(kindOf("fund change"), &owner)));
    }

    void emulatorRefusesUnknownTypeFlag()
    {
        QObject owner;
        // Relation lists and holdings share the path; any other flag is refused.
        QNetworkAccessManager nam;
        QNetworkRequest request(QUrl(emu->cloudUrl() + "analyze/getInstitutionRelationInfo"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply *reply = nam.post(request, QByteArray("companyCode=80050229&typeFlag=3"));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(5000));
        const QJsonObject o = QJsonDocument::fromJson(reply->readAll()).object();
        QCOMPARE(o.value("success").toBool(true), false);
        reply->deleteLater();
    }
};

LUMO_TEST_GUILESS_MAIN(TestOrgInfoClients)
#include "tst_orginfo_clients.moc"
