// The service protocol against the local emulator over loopback: reading "success" both
// ways, failures that must not be parsed, replies out of order, a client destroyed with a
// request in flight, and the form encoding round trip.
#include "testutil/testutil.h"

#include "InterfaceHttps/httpapi.h"
#include "InterfaceHttps/serviceprotocol.h"
#include "serviceemulator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>

using emulator::Fault;
using emulator::ServiceEmulator;

namespace {

// A minimal client of the base: one signal per reply with what it read.
class ProbeClient : public HttpApi
{
    Q_OBJECT
public:
    ProbeClient(service::SuccessWay way, QObject *parent = nullptr) : HttpApi(parent), m_way(way) {}
signals:
    void answered(int outcome, QString tag, QString errorCode);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override
    {
        const service::Envelope env = service::readEnvelope(body, httpStatus, m_way);
        const QString tag = service::jsonText(env.result.toObject(), QStringLiteral("tag"));
        Q_UNUSED(reply)
        emit answered(int(env.outcome), tag, env.errorCode);
    }

private:
    service::SuccessWay m_way;
};

} // namespace

class TestHttpProtocol : public QObject
{
    Q_OBJECT
private:
    ServiceEmulator *emu = nullptr;
    QString url(const QString &path) const { return emu->baseUrl() + path; }

private slots:
    void initTestCase()
    {
        emu = new ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        QVERIFY(emu->listen(0));
        // A route whose answer carries the tag the request asked for.
        emu->addRoute(QStringLiteral("/probe"), [](const emulator::Request &r) {
            QJsonObject result;
            result.insert(QStringLiteral("tag"), r.field(QStringLiteral("tag")));
            return emulator::ok(result);
        });
        emu->addRoute(QStringLiteral("/probe/raw"), [](const emulator::Request &r) {
            emulator::Response resp;
            resp.body = r.field(QStringLiteral("body")).toUtf8();
            return resp;
        });
    }
    void init()
    {
        emu->clearFaults();
        emu->clearRequests();
    }

    void successReading_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("expected");
        const int A = int(service::SuccessWay::A), B = int(service::SuccessWay::B);
        const int ok = int(service::ReplyOutcome::Ok), refused = int(service::ReplyOutcome::ServiceFailure),
                  bad = int(service::ReplyOutcome::BadJson);
        const QByteArray missing = R"({"errorCode":"","result":{"tag":"x"}})";
        const QByteArray falseValue = R"({"success":false,"errorCode":"error.1","errorMsg":"m","result":{}})";
        const QByteArray falseText = R"({"success":"false","result":{"tag":"x"}})";
        const QByteArray trueValue = R"({"success":true,"result":{"tag":"x"}})";
        QTest::newRow("A missing success counts as success") << missing << A << ok;
        QTest::newRow("B missing success counts as failure") << missing << B << refused;
        QTest::newRow("A false") << falseValue << A << refused;
        QTest::newRow("B false") << falseValue << B << refused;
        QTest::newRow("A string false is success") << falseText << A << ok;
        QTest::newRow("B string false is failure") << falseText << B << refused;
        QTest::newRow("A true") << trueValue << A << ok;
        QTest::newRow("B true") << trueValue << B << ok;
        QTest::newRow("empty body") << QByteArray() << A << bad;
        QTest::newRow("json array") << QByteArray("[1,2]") << A << bad;
        QTest::newRow("empty object") << QByteArray("{}") << B << bad;
        QTest::newRow("html") << QByteArray("<html></html>") << A << bad;
    }
    void successReading()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, way);
        QFETCH(int, expected);
        ProbeClient client{service::SuccessWay(way)};
        QSignalSpy spy(&client, &ProbeClient::answered);
        client.post(url(QStringLiteral("/probe/raw")), service::formBody({{QStringLiteral("body"), QString::fromUtf8(body)}}));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), expected);
    }

    void faults_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("expected");
        QTest::newRow("status 500 with a success body is not parsed") << int(Fault::Http500) << int(service::ReplyOutcome::HttpFailure);
        QTest::newRow("non-JSON body") << int(Fault::NonJson) << int(service::ReplyOutcome::BadJson);
        QTest::newRow("empty body") << int(Fault::EmptyBody) << int(service::ReplyOutcome::BadJson);
        QTest::newRow("refusal") << int(Fault::Refuse) << int(service::ReplyOutcome::ServiceFailure);
        QTest::newRow("missing success, way B") << int(Fault::MissingSuccess) << int(service::ReplyOutcome::ServiceFailure);
    }
    void faults()
    {
        QFETCH(int, kind);
        QFETCH(int, expected);
        Fault f;
        f.kind = Fault::Kind(kind);
        f.errorCode = QStringLiteral("error.00042");
        f.errorMsg = QStringLiteral("拒绝");
        emu->setFault(QStringLiteral("/probe"), f);
        ProbeClient client(service::SuccessWay::B);
        QSignalSpy spy(&client, &ProbeClient::answered);
        client.post(url(QStringLiteral("/probe")), "tag=t");
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), expected);
        if (kind == Fault::Refuse)
            QCOMPARE(spy.at(0).at(2).toString(), QStringLiteral("error.00042"));
    }

    void serviceDown()
    {
        // A port nobody listens on: the reply fails at once, status 0, one signal.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        ProbeClient client(service::SuccessWay::A);
        QSignalSpy spy(&client, &ProbeClient::answered);
        client.post(QStringLiteral("http://127.0.0.1:%1/probe").arg(port), "tag=t");
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(0).toInt(), int(service::ReplyOutcome::HttpFailure));
    }

    void repliesOutOfOrder()
    {
        emu->addRoute(QStringLiteral("/probe/slow"), [](const emulator::Request &r) {
            QJsonObject result;
            result.insert(QStringLiteral("tag"), r.field(QStringLiteral("tag")));
            return emulator::ok(result);
        });
        Fault delay;
        delay.kind = Fault::Delay;
        delay.delayMs = 400;
        emu->setFault(QStringLiteral("/probe/slow"), delay);
        ProbeClient client(service::SuccessWay::A);
        QSignalSpy spy(&client, &ProbeClient::answered);
        client.post(url(QStringLiteral("/probe/slow")), "tag=first");
        client.post(url(QStringLiteral("/probe")), "tag=second");
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 5000);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("second"));
        QCOMPARE(spy.at(1).at(1).toString(), QStringLiteral("first"));
    }

    void clientDestroyedInFlight()
    {
        Fault delay;
        delay.kind = Fault::Delay;
        delay.delayMs = 200;
        emu->setFault(QStringLiteral("/probe"), delay);
        int delivered = 0;
        auto *client = new ProbeClient(service::SuccessWay::A);
        connect(client, &ProbeClient::answered, this, [&delivered] { ++delivered; });
        client->post(url(QStringLiteral("/probe")), "tag=gone");
        QTRY_COMPARE_WITH_TIMEOUT(emu->requestsTo(QStringLiteral("/probe")).size(), 1, 5000);
        delete client;
        // Let the delayed answer arrive at a socket whose client is gone.
        QTest::qWait(400);
        QCOMPARE(delivered, 0);
    }

    void formRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("separators") << QStringLiteral("a&b=c+d%e");
        QTest::newRow("blanks") << QStringLiteral("  two  blanks ");
        QTest::newRow("chinese") << QStringLiteral("证券部 李明");
        QTest::newRow("token-like") << QStringLiteral("ab+/cd==");
        QTest::newRow("empty") << QString();
        QTest::newRow("json") << QStringLiteral(R"([{"holderName":"华夏 A&B"}])");
    }
    void formRoundTrip()
    {
        QFETCH(QString, value);
        const QByteArray body = service::formBody({{QStringLiteral("first"), value}, {QStringLiteral("second"), QStringLiteral("2")}});
        // Only the unreserved characters travel as they are.
        for (char c : body)
            QVERIFY2(QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%=&").contains(c), body.constData());
        ProbeClient client(service::SuccessWay::A);
        QSignalSpy spy(&client, &ProbeClient::answered);
        client.post(url(QStringLiteral("/probe")), body);
        QVERIFY(spy.wait(5000));
        const emulator::Request r = emu->requestsTo(QStringLiteral("/probe")).value(0);
        QCOMPARE(r.form.size(), 2);
        QCOMPARE(r.field(QStringLiteral("first")), value);
        QCOMPARE(r.field(QStringLiteral("second")), QStringLiteral("2"));
        QCOMPARE(r.headers.value(QStringLiteral("content-type")), QStringLiteral("application/x-www-form-urlencoded;charset=utf-8;"));
        QCOMPARE(r.headers.value(QStringLiteral("accept")), QStringLiteral("application/json;charset=utf-8;"));
        QCOMPARE(service::parseFormBody(body).value(0).second, value);
    }

    void jsonText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("isNull");
        QTest::newRow("string") << QByteArray(R"({"v":"abc"})") << QStringLiteral("abc") << false;
        QTest::newRow("integer") << QByteArray(R"({"v":80000})") << QStringLiteral("80000") << false;
        QTest::newRow("decimal") << QByteArray(R"({"v":0.1})") << QStringLiteral("0.1") << false;
        QTest::newRow("bool") << QByteArray(R"({"v":true})") << QStringLiteral("true") << false;
        QTest::newRow("null") << QByteArray(R"({"v":null})") << QString() << true;
        QTest::newRow("missing") << QByteArray(R"({"w":1})") << QString() << true;
    }
    void jsonText()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QFETCH(bool, isNull);
        const QString text = service::jsonText(QJsonDocument::fromJson(json).object(), QStringLiteral("v"));
        QCOMPARE(text, expected);
        QCOMPARE(text.isNull(), isNull);
    }

    // Numbers of service data: what each reading makes of a value (integral, rounded, two
    // decimals, strings only).
    void jsonNumbers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("integral");
        QTest::addColumn<int>("rounded");
        QTest::addColumn<QString>("fixed2");
        QTest::addColumn<QString>("string");
        QTest::newRow("whole number") << QByteArray(R"({"v":-2})") << -2 << -2 << "-2.00" << QString();
        QTest::newRow("fraction") << QByteArray(R"({"v":3.5})") << 0 << 4 << "3.50" << QString();
        QTest::newRow("rounding of two decimals") << QByteArray(R"({"v":12.3456})") << 0 << 12 << "12.35" << QString();
        QTest::newRow("integer text") << QByteArray(R"({"v":" 17 "})") << 17 << 17 << "17.00" << " 17 ";
        QTest::newRow("decimal text") << QByteArray(R"({"v":"1234.5"})") << 0 << 1235 << "1234.50" << "1234.5";
        QTest::newRow("other text") << QByteArray(R"({"v":"abc"})") << 0 << 0 << "0.00" << "abc";
        QTest::newRow("beyond int") << QByteArray(R"({"v":1e20})") << 0 << 0 << "100000000000000000000.00" << QString();
        QTest::newRow("overflowing text") << QByteArray(R"({"v":"1e400"})") << 0 << 0 << "0.00" << "1e400";
        QTest::newRow("boolean") << QByteArray(R"({"v":true})") << 0 << 0 << "0.00" << QString();
        QTest::newRow("missing") << QByteArray(R"({"w":1})") << 0 << 0 << "0.00" << QString();
    }
    void jsonNumbers()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, integral);
        QFETCH(int, rounded);
        QFETCH(QString, fixed2);
        QFETCH(QString, string);
        const QJsonValue v = QJsonDocument::fromJson(json).object().value(QStringLiteral("v"));
        QCOMPARE(service::jsonIntegral(v), integral);
        QCOMPARE(service::jsonRoundedInt(v), rounded);
        QCOMPARE(service::jsonFixed2(v), fixed2);
        QCOMPARE(service::jsonString(v), string);
    }

    void defaultPathsAreServed()
    {
        // The clients join the base of login.ini ("/capital-cloud-api/") and their path
        // ("/analyze/...") without a separator; the emulator serves that form.
        ProbeClient client(service::SuccessWay::A);
        QSignalSpy spy(&client, &ProbeClient::answered);
        client.post(emu->cloudUrl() + QStringLiteral("/analyze/getLastVersion"), "version=1.0");
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(0).toInt(), int(service::ReplyOutcome::Ok));
        QCOMPARE(emu->requests().value(0).rawPath, QStringLiteral("/capital-cloud-api//analyze/getLastVersion"));
    }
};

LUMO_TEST_GUILESS_MAIN(TestHttpProtocol)
#include "tst_http_protocol.moc"
