// The service clients of the institution tab and the fund dialogs against the local
// emulator: what each request carries, one empty answer per failure, and how replies are read;
// and the demo service's records of the demo registers' institutions, read through them.
#include "testutil/testutil.h"

#include "InterfaceHttps/lumofundholdallcompanyhttp.h"
#include "InterfaceHttps/lumofundholdingchangehttp.h"
#include "InterfaceHttps/lumofundorgbaseinfohttp.h"
#include "InterfaceHttps/lumogetfundbaseinfohttp.h"
#include "InterfaceHttps/lumootherorginfohttp.h"
#include "InterfaceHttps/lumoproductinfohttp.h"
#include "common/AppConfig.h"
#include "common/TextHelpers.h"
#include "fixtures/demoregisters.h"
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

// Drives nine request clients through one table, whose rows pair a sender with a test for an empty
// answer, so that the same test bodies check request fields, plain failures and the wider fault
// modes. A sender creates its client under an owner object and returns a spy; answerOf waits on
// that spy and ties it, with the records it caught, to the owner. The demo tests instead chain
// requests: a holder's name gives a product entry, whose codes lead to the institution's card, its
// relation lists and the fund or plan. The tests share one emulator and one config object, and
// init clears recorded requests and faults before each row.
Q_DECLARE_METATYPE(QCOM_OrganizationInfoItem *)
Q_DECLARE_METATYPE(QList<QCOM_HOLDPOSITIONINFO *>)
Q_DECLARE_METATYPE(QList<QCOM_FundOrgShareholdingInfoItem *>)
Q_DECLARE_METATYPE(QList<QCOM_AssignSchemeItem *>)
Q_DECLARE_METATYPE(QList<QCOM_FundInfoItem *>)
Q_DECLARE_METATYPE(QCOM_FundOrgBaseInfoItem *)
Q_DECLARE_METATYPE(QCOM_FundBaseInfoItem *)
Q_DECLARE_METATYPE(QCOM_OrgProductInfoItem *)

namespace {

// A client with the time limit its owner names ("timeoutMs"), when it names one.
template <typename Client>
Client *limited(Client *client, QObject *owner)
{
    // An owner without the property gives an invalid variant, which reads as 0, so the client
    // keeps its own limit. Only faults sets the property, to 400.
    const int ms = owner->property("timeoutMs").toInt();
    if (ms > 0)
        client->setTimeout(ms);
    return client;
}

// One client of the table: its path, how a request is sent, and whether an answer is empty.
struct Kind
{
    // The data functions pass this text instead of the Kind, and the tests find the row again with
    // kindOf, so it must be unique in the table.
    const char *row;
    const char *path;
    // The form's field names in the order they are sent; requestFields compares the whole list, so
    // an extra, missing or moved field fails.
    QStringList fields;
    // Returns a heap-allocated spy without a parent; the caller has to take it over, as answerOf
    // does.
    std::function<QSignalSpy *(QObject *owner)> send;
    // Takes the arguments of one emission. The "org info" row reads the first argument unchecked,
    // so make sure an answer came before calling this.
    std::function<bool(const QList<QVariant> &)> empty;
};

// Decides by the exact type held in the variant. A type without a branch here counts as not empty,
// so a client whose signal carries a new type needs a branch of its own, or its failure rows fail.
bool emptyList(const QVariant &v)
{
    // The second condition limits this branch to a plain QVariantList; a list of record pointers
    // has to reach its own branch below.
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

// Deletes the records an answer hands over: a page takes them over, a spy does not.
template <typename Item>
bool releaseList(const QVariant &v)
{
    // The result tells whether the type matched, not whether something was deleted: an empty list
    // of the right type still returns true and ends the chain of || in release.
    if (v.userType() != qMetaTypeId<QList<Item *>>())
        return false;
    qDeleteAll(v.value<QList<Item *>>());
    return true;
}

// Must run once per answer: the variants keep their pointers after the records are deleted, and
// copies of an answer point to the same records.
void release(const QList<QVariant> &args)
{
    // Arguments of other types are passed over; a QVariantList and a string map hold values, not
    // record pointers, so there is nothing to delete.
    for (const QVariant &v : args) {
        if (v.userType() == qMetaTypeId<QCOM_OrganizationInfoItem *>())
            delete v.value<QCOM_OrganizationInfoItem *>();
        else
            releaseList<QCOM_HOLDPOSITIONINFO>(v) || releaseList<QCOM_FundOrgShareholdingInfoItem>(v)
                || releaseList<QCOM_AssignSchemeItem>(v) || releaseList<QCOM_FundInfoItem>(v);
    }
}

// No arguments at all also count as empty, so failureEmitsOnceEmpty and faults check that an
// answer arrived before they ask this.
bool allEmpty(const QList<QVariant> &args)
{
    for (const QVariant &a : args)
        if (!emptyList(a))
            return false;
    return true;
}

// One date with an amount and one without. QMap sorts by key, so 2025-12-31 is visited before
// 2026-06-30 although it is written second; requestValues expects that order in the request and ""
// for the missing amount.
const QMap<QString, QString> kHoldings{{QStringLiteral("2026-06-30"), QStringLiteral("1200")},
                                       {QStringLiteral("2025-12-31"), QString()}};

// Builds the table anew on each call. "holdings" and "relations" share a path and differ in their
// fields, so a fault or request count set on that path concerns both rows.
QList<Kind> kinds()
{
    return {
        {"org info", "/analyze/getOrgInfo", {"companyCode"},
         [](QObject *o) {
             auto *c = limited(new LumoOrganizationInfoHttp(o), o);
             // The spy is connected before the request is sent, here and in the other rows, so
             // that no emission goes uncounted; answerOf relies on the count being exactly one.
             auto *spy = new QSignalSpy(c, &LumoOrganizationInfoHttp::sendOtherOrgBaseInfoSignal);
             c->sendGetOrgInfoRequest(QStringLiteral("80050229"), QStringLiteral("中国人寿"));
             return spy;
         },
         [](const QList<QVariant> &a) {
             // This client hands over a single record instead of a list, so emptiness is judged by
             // four of its texts. A null pointer does not count as empty. The capital must be
             // blank too: a good reply without a capital reads "0.00", which tells it from a
             // failure.
             const auto *i = a.at(0).value<QCOM_OrganizationInfoItem *>();
             return i && i->companyname.isEmpty() && i->paramchname.isEmpty() && i->regcapital.isEmpty()
                    && i->compprofile.isEmpty();
         }},
        {"holdings", "/analyze/getInstitutionRelationInfo", {"companyCode", "stockCount", "typeFlag"},
         [](QObject *o) {
             auto *c = limited(new LumoInstitutionRelationHttp(o), o);
             auto *spy = new QSignalSpy(c, &LumoInstitutionRelationHttp::sendOtherOrgHoldPositionInfoSignal);
             // The stock count is left empty on purpose; requestValues checks that the field is
             // sent all the same.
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
             // The two dates travel in one field, dateList, as the text of a JSON array.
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

// An unknown name gives a Kind with empty functions, and calling one of them throws
// std::bad_function_call, so a misspelt row does not pass unnoticed.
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
    // g_appConfig points at this member from initTestCase on. Changing cloudApiUrl here is how
    // faults sends a row to another address.
    AppConfig config;
    // Gives the key under which the emulator files requests and faults. The row paths start with a
    // slash, while addresses built on emu->cloudUrl() add "analyze/..." without one.
    QString cloud(const char *path) const { return ServiceEmulator::CloudBase + QLatin1String(path); }

    // The product-list answer for one holder, asked as the product-list client asks it.
    QJsonObject productOf(const QString &holderName)
    {
        // Posts without a client class, through a manager that lives only for this call. No answer
        // within five seconds gives an empty object, which the callers notice by the missing
        // company name.
        QNetworkAccessManager nam;
        QNetworkRequest request(QUrl(emu->cloudUrl() + "analyze/getFundProductList"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // A list of one holder: holderName carries the result of toHalfWidth, holderNameAlias the
        // name unchanged.
        const QJsonArray holders{QJsonObject{{"holderID", "1"}, {"holderName", toHalfWidth(holderName)}, {"holderNameAlias", holderName}}};
        QNetworkReply *reply = nam.post(request, service::formBody({{"data", QString::fromUtf8(QJsonDocument(holders).toJson(QJsonDocument::Compact))}}));
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!done.wait(5000))
            return {};
        const QJsonArray products = QJsonDocument::fromJson(reply->readAll()).object().value("result").toArray();
        reply->deleteLater();
        // One holder must give exactly one product. A reply that is no JSON, or has no "result"
        // list, parses to an empty list and so also ends in an empty object.
        return products.size() == 1 ? products.first().toObject() : QJsonObject();
    }

    // What the institution tab shows of an institution: legal name, legal representative and
    // manager from its card, the names of its executives from its relation lists.
    struct Institution
    {
        QString name, representative, manager;
        // Kept in the order of the relation list; demoHoldersFollowTheirNames expects the
        // representative first and the manager second.
        QStringList executives;
    };
    // Works in two steps, the card and then the relation lists, and gives an Institution with all
    // fields empty when either fails. The two card clients have different signals and record
    // types, so the caller must say which one applies to the code.
    Institution institutionOf(const QString &code, bool fundCompany)
    {
        // Declared first so that it is destroyed last: the spies go before the clients they watch,
        // which are deleted as children of owner.
        QObject owner;
        Institution i;
        if (fundCompany) {
            auto *client = new LumoFundOrgBaseInfoHttp(&owner);
            QSignalSpy spy(client, &LumoFundOrgBaseInfoHttp::sendFundOrgBaseInfoSignal);
            client->sendGetFundOrgInfoRequest(code, QString());
            // A failed request is answered too, with an empty record, so the arrival of a signal
            // does not prove success; lastFailure has to be asked as well.
            if (!spy.wait(5000) || !client->lastFailure().ok())
                return {};
            // The spy does not delete the record it caught, so it is taken over here and freed
            // once its texts are copied.
            std::unique_ptr<QCOM_FundOrgBaseInfoItem> item(spy.at(0).at(0).value<QCOM_FundOrgBaseInfoItem *>());
            i = {item->companyName, item->legRepresent, item->gManager, {}};
        } else {
            auto *client = new LumoOrganizationInfoHttp(&owner);
            QSignalSpy spy(client, &LumoOrganizationInfoHttp::sendOtherOrgBaseInfoSignal);
            client->sendGetOrgInfoRequest(code, QString());
            if (!spy.wait(5000) || !client->lastFailure().ok())
                return {};
            std::unique_ptr<QCOM_OrganizationInfoItem> item(spy.at(0).at(0).value<QCOM_OrganizationInfoItem *>());
            i = {item->companyname, item->legrepresent, item->gmanager, {}};
        }
        auto *relations = new LumoOrgRelationInfoHttp(&owner);
        QSignalSpy spy(relations, &LumoOrgRelationInfoHttp::sendOrgRelationInfoSignal);
        relations->sendGetOrgRelationInfoRequest(code);
        if (!spy.wait(5000) || !relations->lastFailure().ok())
            return {};
        // The people are in the signal's second argument, a list of maps.
        for (const QVariant &v : spy.at(0).at(1).toList())
            i.executives << v.toMap().value("PERSONNAME").toString();
        return i;
    }

    // Sends the row's request and waits for its single answer. The spy, and the records it
    // was handed, go with owner.
    QList<QVariant> answerOf(const Kind &kind, QObject *owner)
    {
        QSignalSpy *spy = kind.send(owner);
        spy->setParent(owner);
        // destroyed is emitted before a QObject deletes its children, so the spy, itself a child
        // of owner, is still alive when the records are released. With the spy as context, the
        // connection ends if the spy is deleted earlier.
        connect(owner, &QObject::destroyed, spy, [spy] {
            for (const QList<QVariant> &args : qAsConst(*spy))
                release(args);
        });
        // wait counts only emissions that come after it starts. A client that answered from within
        // the send call would run into the five seconds and count as no answer.
        if (!spy->wait(5000))
            return {};
        QTest::qWait(50); // a second emission would come right away
        // An empty list stands for both no answer and more than one, so a caller that checks for a
        // non-empty list checks for exactly one emission.
        return spy->count() == 1 ? spy->at(0) : QList<QVariant>();
    }

private slots:
    // The types are registered before the first spy is created: QSignalSpy looks up a signal's
    // argument types when it is constructed, and Q_DECLARE_METATYPE alone does not register them
    // at run time.
    void initTestCase()
    {
        qRegisterMetaType<QCOM_OrganizationInfoItem *>();
        qRegisterMetaType<QList<QCOM_HOLDPOSITIONINFO *>>();
        qRegisterMetaType<QList<QCOM_FundOrgShareholdingInfoItem *>>();
        qRegisterMetaType<QList<QCOM_AssignSchemeItem *>>();
        qRegisterMetaType<QList<QCOM_FundInfoItem *>>();
        qRegisterMetaType<QMap<QString, QString>>();
        qRegisterMetaType<QCOM_FundOrgBaseInfoItem *>();
        qRegisterMetaType<QCOM_FundBaseInfoItem *>();
        qRegisterMetaType<QCOM_OrgProductInfoItem *>();
        g_appConfig = &config;
        emu = new ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        QVERIFY(emu->listen(0));
        // Read only after the emulator listens. faults puts the same value back after a row that
        // used another address.
        config.cloudApiUrl = emu->cloudUrl();
    }
    // Qt Test calls this before every data row. Without it, requests of earlier rows would break
    // the count of one in requestFields, and a fault would reach the next row that uses the same
    // path.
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
        // No fault is set here, so an empty answer means that the fixtures lack data for the row's
        // codes or that the client did not read the reply.
        QVERIFY2(!k.empty(answer), "the demo service answers with data");
        const QList<emulator::Request> sent = emu->requestsTo(cloud(k.path));
        // Exactly one request may have reached the path, so a client that repeats its request
        // fails here.
        QCOMPARE(sent.size(), 1);
        QStringList names;
        for (const auto &f : sent.first().form)
            names << f.first;
        QCOMPARE(names, k.fields);
    }

    // Each path is asked once in this test, so the first recorded request is the one just sent.
    void requestValues()
    {
        QObject owner;
        // An empty stock count is still sent, before the type flag.
        answerOf(kindOf("holdings"), &owner);
        auto r = emu->requestsTo(cloud("/analyze/getInstitutionRelationInfo")).first();
        QVERIFY(r.hasField("stockCount"));
        QCOMPARE(r.field("stockCount"), QString());
        QCOMPARE(r.field("typeFlag"), QStringLiteral("2"));
        // Looks at the raw body because the parsed form does not show that the blank field stands
        // directly before the type flag.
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
        // Three faults for each of the nine clients, 27 rows.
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
        // The fault passes through the data table as an int and is turned back into its enum here.
        f.kind = Fault::Kind(fault);
        f.errorCode = QStringLiteral("error.00099");
        f.errorMsg = QStringLiteral("拒绝");
        emu->setFault(cloud(k.path), f);
        QObject owner;
        const QList<QVariant> answer = answerOf(k, &owner);
        // Checked first because no answer would also pass for an empty one in the rows that use
        // allEmpty.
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
        // Every mode is crossed with every client, so a mode added to servicefaults::modes()
        // brings nine more rows.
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
        // The address is changed before answerOf creates the client and sends the request.
        if (dead)
            config.cloudApiUrl = servicefaults::deadUrl(ServiceEmulator::CloudBase + QLatin1Char('/'));
        QObject owner;
        // Set before the send, because limited reads it when the client is created.
        owner.setProperty("timeoutMs", 400);
        QElapsedTimer clock;
        clock.start();
        const QList<QVariant> answer = answerOf(k, &owner);
        const qint64 took = clock.elapsed();
        // Restored before the first check: a failing QVERIFY returns from the function at once,
        // and the following rows would keep the other address.
        config.cloudApiUrl = emu->cloudUrl();
        QVERIFY2(!answer.isEmpty(), "exactly one answer");
        QVERIFY(k.empty(answer));
        // The row's sender made exactly one client as a child of owner, so the search by base
        // class finds the one that answered.
        const HttpApi *client = owner.findChild<HttpApi *>();
        QVERIFY(client);
        QCOMPARE(int(client->lastFailure().fault), failure);
        // Well above the 400 ms limit plus the 50 ms pause in answerOf, yet below the five seconds
        // answerOf would wait, so a client that ignores its limit shows up here.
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
        // Code asked for, then the expected name, capital and failure. Code 1 has the number
        // 1234.5 and reads "1234.50"; code 4 has no capital and reads "0.00". Codes 2 and 3 lose
        // their names too, since a reply with one wrong type is dropped as a whole.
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
            // A new client for each code, so that lastFailure speaks of this request only.
            auto *client = new LumoOrganizationInfoHttp(&owner);
            QSignalSpy spy(client, &LumoOrganizationInfoHttp::sendOtherOrgBaseInfoSignal);
            client->sendGetOrgInfoRequest(QString::fromUtf8(c.code), QString());
            QVERIFY(spy.wait(5000));
            // Taken over before the comparisons, so the record is freed even when one of them ends
            // the test.
            const std::unique_ptr<QCOM_OrganizationInfoItem> item(spy.at(0).at(0).value<QCOM_OrganizationInfoItem *>());
            QCOMPARE(item->regcapital, QString::fromUtf8(c.capital));
            QCOMPARE(item->companyname, QString::fromUtf8(c.name));
            QCOMPARE(int(client->lastFailure().fault), c.failure);
        }
        // Loads the fixtures again after the institutions were replaced above; the later tests
        // look up demo institutions through the same emulator.
        QVERIFY(emu->loadFixtures());

        // "null" shares held: "0" from the fund client, kept by the fund-company client.
        const QJsonObject change{{"assignSchemeList", QJsonArray()},
                                 {"fundInfoList", QJsonArray{QJsonObject{{"date", "2026-06-30"}, {"fundShares", "5"}, {"sharehdNum", "null"}}}}};
        // Both paths serve the same object, so a difference in the figures comes from the clients.
        // The object is captured by value because the route stays registered after this function
        // returns.
        emu->addRoute(cloudBase + "/analyze/getFundHoldingshareChangeInfo", [change](const emulator::Request &) { return emulator::ok(change); });
        emu->addRoute(cloudBase + "/analyze/getFundOrgHoldingshareChangeInfo", [change](const emulator::Request &) { return emulator::ok(change); });
        for (const QString &row : {QStringLiteral("fund change"), QStringLiteral("fund company change")}) {
            const QList<QVariant> answer = answerOf(kindOf(row), &owner);
            // The list is the second argument; the first holds the schemes. The records belong to
            // the spy and are released with owner, so they must not be deleted here.
            const auto figures = answer.at(1).value<QList<QCOM_FundInfoItem *>>();
            QCOMPARE(figures.size(), 1);
            QCOMPARE(figures.first()->sharehdNum, row == QLatin1String("fund change") ? QStringLiteral("0") : QStringLiteral("null"));
            // The reply has no such field, and a missing one reads as an empty text.
            QCOMPARE(figures.first()->locHolding, QString());
        }
        // A date given twice keeps its later value.
        const QJsonObject twice{{"fundOrgEmphasisList",
                                 QJsonArray{QJsonObject{{"date", "2026-06-30"}, {"emphasisValue", "1.5"}},
                                            QJsonObject{{"date", "2026-06-30"}, {"emphasisValue", 2.25}}}}};
        // The first value is the text "1.5" and the second the number 2.25, so the result "2.25"
        // also shows that a number is accepted.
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
        // The same fault leaves the fund client's answer usable. One figure is enough, since
        // allEmpty wants every argument empty, and as a missing answer counts as empty, this check
        // also demands that one arrived.
        QVERIFY(!kindOf("fund change").empty(answerOf(kindOf("fund change"), &owner)));
    }

    // Every institution and product the demo registers hold is answered with a record of its
    // own that follows its name: the product list names the institution and the product, the
    // card the same institution, whose representative and manager head its executives; a fund
    // names its company, manager and custodian, a plan its company. Rows: the holders.
    void demoHoldersFollowTheirNames_data()
    {
        QTest::addColumn<QString>("holder");
        // A name held more than once gives one row only, so row names stay unique.
        QSet<QString> seen;
        using fixtures::DemoHolderKind;
        for (const fixtures::DemoHolder &h : fixtures::demoCompany().holders) {
            // Holders of other kinds get no row, as this test asks nothing of them.
            const bool institution = h.kind == DemoHolderKind::Fund || h.kind == DemoHolderKind::FundProduct
                                     || h.kind == DemoHolderKind::Securities || h.kind == DemoHolderKind::Insurer
                                     || h.kind == DemoHolderKind::SocialSecurity;
            if (institution && !seen.contains(h.name)) {
                seen.insert(h.name);
                QTest::newRow(h.name.toUtf8().constData()) << h.name;
            }
        }
        // Keeps the test from passing on a register that yields hardly any rows.
        QVERIFY(seen.size() >= 15);
    }
    void demoHoldersFollowTheirNames()
    {
        QFETCH(QString, holder);
        const QJsonObject product = productOf(holder);
        const QString company = product.value("companyName").toString();
        const QString code = product.value("companycode").toString();
        QVERIFY2(!company.isEmpty() && !code.isEmpty(), "the product list names the institution");
        // The product entry's type decides which card client is asked; "基金公司" means a fund
        // company.
        const Institution i = institutionOf(code, product.value("paramchName").toString() == QStringLiteral("基金公司"));
        QCOMPARE(i.name, company);
        QVERIFY(!i.representative.isEmpty() && !i.manager.isEmpty());
        // With fewer than two executives the shortened list differs in length, so the comparison
        // fails without an index out of range.
        QCOMPARE(i.executives.mid(0, 2), (QStringList{i.representative, i.manager}));

        // Three cases follow: a public fund with a code is checked through the fund client, any
        // other product with a code through the product client, and for an entry without a code
        // the institution checks above are all.
        const QString security = product.value("securitycode").toString();
        const QString type = product.value("sec_type").toString();
        QObject owner;
        if (type == QStringLiteral("公募基金") && !security.isEmpty()) {
            auto *client = new LumoGetFundBaseInfoHttp(&owner);
            QSignalSpy spy(client, &LumoGetFundBaseInfoHttp::sendFundBaseInfoSignal);
            client->sendGetFundBaseInfoRequest(security, product.value("securityname").toString());
            QVERIFY(spy.wait(5000));
            QVERIFY(client->lastFailure().ok());
            std::unique_ptr<QCOM_FundBaseInfoItem> fund(spy.at(0).at(0).value<QCOM_FundBaseInfoItem *>());
            // The holder's name is custodian, dash, fund: in "中国工商银行股份有限公司－易方达科技创新混合型证券投资基金" the
            // fund is what follows the dash. The checks for empty texts are needed because every
            // string starts and ends with an empty one.
            QVERIFY2(holder.endsWith(fund->fundFullName) && !fund->fundFullName.isEmpty(), qPrintable(fund->fundFullName));
            QVERIFY2(holder.startsWith(fund->fundConsignor) && !fund->fundConsignor.isEmpty(), qPrintable(fund->fundConsignor));
            QCOMPARE(fund->fundCode, security);
            QCOMPARE(fund->fundShortName, product.value("securityname").toString());
            QCOMPARE(fund->fundAdministrator, company);
            QCOMPARE(fund->fundManager, product.value("fmanager").toString());
        } else if (!security.isEmpty()) {
            auto *client = new LumoProductInfoHttp(&owner);
            QSignalSpy spy(client, &LumoProductInfoHttp::sendProductBaseInfoDataSignal);
            client->sendGetProductInfoRequest(security, holder, type, LumoProductInfoHttp::BaseInfoMode, QString(), QString());
            QVERIFY(spy.wait(5000));
            QVERIFY(client->lastFailure().ok());
            std::unique_ptr<QCOM_OrgProductInfoItem> plan(spy.at(0).at(0).value<QCOM_OrgProductInfoItem *>());
            QVERIFY2(holder.contains(product.value("securityname").toString()), qPrintable(product.value("securityname").toString()));
            // The plan is reached by its code and must lead back to the company that the product
            // list named.
            QCOMPARE(plan->companyName, company);
            QCOMPARE(plan->fmanager, product.value("fmanager").toString());
        }
    }

    // Two institutions, and two funds, of the demo are two records, not one.
    void demoRecordsDiffer()
    {
        const QJsonObject eFund = productOf(QStringLiteral("中国工商银行股份有限公司－易方达科技创新混合型证券投资基金"));
        const QJsonObject huaxia = productOf(QStringLiteral("中国建设银行股份有限公司－华夏成长精选混合型证券投资基金"));
        QCOMPARE(eFund.value("companyName").toString(), QStringLiteral("易方达基金管理有限公司"));
        QCOMPARE(huaxia.value("companyName").toString(), QStringLiteral("华夏基金管理有限公司"));
        const Institution a = institutionOf(eFund.value("companycode").toString(), true);
        const Institution b = institutionOf(huaxia.value("companycode").toString(), true);
        // These two comparisons also rule out a failed lookup, which would have left the names
        // empty, before the records are compared with each other.
        QCOMPARE(a.name, QStringLiteral("易方达基金管理有限公司"));
        QCOMPARE(b.name, QStringLiteral("华夏基金管理有限公司"));
        QVERIFY(a.representative != b.representative && a.manager != b.manager);
        QVERIFY(a.executives != b.executives);
        QObject owner;
        QStringList names;
        for (const QJsonObject &p : {eFund, huaxia}) {
            auto *client = new LumoGetFundBaseInfoHttp(&owner);
            QSignalSpy spy(client, &LumoGetFundBaseInfoHttp::sendFundBaseInfoSignal);
            // The name is sent empty, so only the code tells the two funds apart.
            client->sendGetFundBaseInfoRequest(p.value("securitycode").toString(), QString());
            QVERIFY(spy.wait(5000));
            std::unique_ptr<QCOM_FundBaseInfoItem> fund(spy.at(0).at(0).value<QCOM_FundBaseInfoItem *>());
            // Joins full name, manager and company, so that one comparison covers the three fields
            // of both funds.
            names << fund->fundFullName + "/" + fund->fundManager + "/" + fund->fundAdministrator;
        }
        QCOMPARE(names, (QStringList{QStringLiteral("易方达科技创新混合型证券投资基金/郑晓峰/易方达基金管理有限公司"),
                                     QStringLiteral("华夏成长精选混合型证券投资基金/刘明远/华夏基金管理有限公司")}));
    }

    void emulatorRefusesUnknownTypeFlag()
    {
        QObject owner;
        // Relation lists and holdings share the path; any other flag is refused.
        QNetworkAccessManager nam;
        QNetworkRequest request(QUrl(emu->cloudUrl() + "analyze/getInstitutionRelationInfo"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // Posted by hand because the flag has to be one outside the accepted values; the
        // "holdings" client, for instance, sends 2.
        QNetworkReply *reply = nam.post(request, QByteArray("companyCode=80050229&typeFlag=3"));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(5000));
        const QJsonObject o = QJsonDocument::fromJson(reply->readAll()).object();
        // The default of true makes a missing or non-boolean "success" fail, so only an explicit
        // false passes as a refusal.
        QCOMPARE(o.value("success").toBool(true), false);
        reply->deleteLater();
    }
};

LUMO_TEST_GUILESS_MAIN(TestOrgInfoClients)
#include "tst_orginfo_clients.moc"
