// The service protocol against the local emulator over loopback: reading "success" both
// ways, failures that must not be parsed, replies out of order, a client destroyed with a
// request in flight, and the form encoding round trip; the web pages of the demo's login.ini.
#include "testutil/testutil.h"

#include "InterfaceHttps/httpapi.h"
#include "InterfaceHttps/serviceprotocol.h"
#include "InterfaceHttps/servicereply.h"
#include "fixtures/netfixtures.h"
#include "fixtures/servicefaults.h"
#include "serviceemulator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QPointer>
#include <QSettings>
#include <QTextCodec>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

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
        const service::Envelope env = readAnswer(reply, body, httpStatus, m_way);
        const QString tag = service::jsonText(env.result.toObject(), QStringLiteral("tag"));
        emit answered(int(env.outcome), tag, env.errorCode);
    }

private:
    service::SuccessWay m_way;
};

using netfixtures::ScriptedServer;
using netfixtures::TestProxy;

// One post through the base and what came of it.
struct Exchange
{
    service::Failure failure;
    QByteArray body;
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QVariant redirect;
    QVariant length; // the Content-Length the reply tells
    QString text;    // the message the user is shown of a failure
};

Exchange exchange(QNetworkAccessManager &manager, const QNetworkRequest &request, int timeoutMs = 3000)
{
    QNetworkReply *reply = service::postBounded(manager, request, "tag=t", {timeoutMs, 64 * 1024});
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        done.wait(timeoutMs + 2000);
    Exchange e;
    e.body = service::takeBody(reply);
    e.failure = service::transportFailure(reply);
    e.status = service::httpStatusOf(reply);
    e.error = reply->error();
    e.redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    e.length = reply->header(QNetworkRequest::ContentLengthHeader);
    e.text = service::failureText(e.failure);
    delete reply;
    return e;
}

Exchange exchange(const QString &url, int timeoutMs = 3000)
{
    QNetworkAccessManager manager;
    return exchange(manager, service::makeRequest(QUrl(url)), timeoutMs);
}

} // namespace

class TestHttpProtocol : public QObject
{
    Q_OBJECT
private:
    ServiceEmulator *emu = nullptr;
    std::unique_ptr<netfixtures::Certificates> certs;
    QString url(const QString &path) const { return emu->baseUrl() + path; }

private slots:
    void initTestCase()
    {
        certs.reset(new netfixtures::Certificates);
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

    // Every request of the base ends within its time and every reply within its bound: an
    // announced length past the bound is refused before the body is read, a body that grows
    // past it is ended while it comes, a connection broken before the announced length is a
    // broken reply, never a short one. Each names its failure and its message.
    void limits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("declareLength");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("code");
        const qint64 bound = 64 * 1024;
        QTest::newRow("hang") << int(Fault::NoAnswer) << qint64(0) << true << int(service::Fault::Timeout) << "I0095";
        QTest::newRow("190 MB announced") << int(Fault::Oversize) << 190LL * 1024 * 1024 << true
                                          << int(service::Fault::TooLarge) << "E0133";
        QTest::newRow("190 MB unannounced") << int(Fault::Oversize) << 190LL * 1024 * 1024 << false
                                            << int(service::Fault::TooLarge) << "E0133";
        QTest::newRow("just past the bound") << int(Fault::Oversize) << bound + 100 << true << int(service::Fault::TooLarge)
                                             << "E0133";
        QTest::newRow("just within the bound") << int(Fault::Oversize) << bound - 100 << true << int(service::Fault::None) << "";
        QTest::newRow("closed mid-reply") << int(Fault::CloseMidReply) << qint64(0) << true
                                          << int(service::Fault::ConnectionLost) << "I0026";
        QTest::newRow("closed unanswered") << int(Fault::CloseUnanswered) << qint64(0) << true
                                           << int(service::Fault::ConnectionLost) << "I0026";
        QTest::newRow("not HTTP") << int(Fault::NotHttp) << qint64(0) << true << int(service::Fault::BadReply) << "E0053";
        QTest::newRow("garbage") << int(Fault::Garbage) << qint64(0) << true << int(service::Fault::BadReply) << "E0053";
        QTest::newRow("status 500") << int(Fault::Http500) << qint64(0) << true << int(service::Fault::HttpStatus) << "I0054";
        QTest::newRow("refused") << int(Fault::Refuse) << qint64(0) << true << int(service::Fault::Refused) << "E0134";
    }
    void limits()
    {
        QFETCH(int, kind);
        QFETCH(qint64, bytes);
        QFETCH(bool, declareLength);
        QFETCH(int, failure);
        QFETCH(QString, code);
        Fault f;
        f.kind = Fault::Kind(kind);
        f.oversizeBytes = bytes;
        f.declareLength = declareLength;
        f.errorCode = QStringLiteral("error.00042");
        emu->setFault(QStringLiteral("/probe"), f);
        ProbeClient client(service::SuccessWay::A);
        client.setReplyLimits({300, 64 * 1024});
        QSignalSpy spy(&client, &ProbeClient::answered);
        QElapsedTimer clock;
        clock.start();
        client.post(url(QStringLiteral("/probe")), "tag=t");
        QVERIFY(spy.wait(5000));
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(int(client.lastFailure().fault), failure);
        QCOMPARE(service::failureMessage(client.lastFailure()).code, code);
        QCOMPARE(spy.at(0).at(0).toInt() == int(service::ReplyOutcome::Ok), failure == int(service::Fault::None));
        // Whatever the connection did, the request went out once: nothing sent it again
        // before the failure was told.
        QCOMPARE(emu->requestsTo(QStringLiteral("/probe")).size(), 1);
        if (failure == int(service::Fault::Timeout))
            QCOMPARE(service::failureText(client.lastFailure()), QStringLiteral("服务器在1秒内没有响应，请检查网络后重试。"));
    }

    // The strict readers: a field of the wrong type, a missing required one, a list longer
    // than its route carries, each fails the whole reply; the first failure is kept.
    void strictFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reading"); // string, code, numberText, integer, wholeNumber, integerText, list
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("failure");
        const int none = int(service::Fault::None), bad = int(service::Fault::BadReply),
                  large = int(service::Fault::TooLarge);
        QTest::newRow("text") << QByteArray(R"({"v":"甲"})") << "string" << false << "甲" << none;
        QTest::newRow("text as a big number") << QByteArray(R"({"v":12345678901234567890})") << "string" << false << "" << bad;
        QTest::newRow("text as a boolean") << QByteArray(R"({"v":true})") << "string" << false << "" << bad;
        QTest::newRow("text missing") << QByteArray(R"({"w":1})") << "string" << false << "" << none;
        QTest::newRow("text null") << QByteArray(R"({"v":null})") << "string" << false << "" << none;
        QTest::newRow("required text missing") << QByteArray(R"({"w":1})") << "string" << true << "" << bad;
        QTest::newRow("code as digits") << QByteArray(R"({"v":600999})") << "code" << false << "600999" << none;
        QTest::newRow("code as a fraction") << QByteArray(R"({"v":1.5})") << "code" << false << "" << bad;
        QTest::newRow("figure") << QByteArray(R"({"v":48.6})") << "numberText" << false << "48.6" << none;
        QTest::newRow("figure as its text") << QByteArray(R"({"v":"1520.36"})") << "numberText" << false << "1520.36" << none;
        QTest::newRow("figure as x1") << QByteArray(R"({"v":"x1"})") << "numberText" << false << "" << bad;
        QTest::newRow("figure as an empty text") << QByteArray(R"({"v":""})") << "numberText" << false << "" << none;
        QTest::newRow("figure overflowing") << QByteArray(R"({"v":"1e400"})") << "numberText" << false << "" << bad;
        QTest::newRow("whole number") << QByteArray(R"({"v":-2})") << "integer" << false << "-2" << none;
        QTest::newRow("whole number as a fraction") << QByteArray(R"({"v":3.5})") << "integer" << false << "0" << bad;
        QTest::newRow("whole number beyond int") << QByteArray(R"({"v":1e20})") << "integer" << false << "0" << bad;
        QTest::newRow("JSON number as its text") << QByteArray(R"({"v":"46"})") << "wholeNumber" << false << "0" << bad;
        QTest::newRow("text number as a number") << QByteArray(R"({"v":-2})") << "integerText" << false << "0" << bad;
        QTest::newRow("text number") << QByteArray(R"({"v":"-2"})") << "integerText" << false << "-2" << none;
        QTest::newRow("list within its bound") << QByteArray(R"({"v":[{},{}]})") << "list" << false << "2" << none;
        QTest::newRow("list past its bound") << QByteArray(R"({"v":[{},{},{},{}]})") << "list" << false << "0" << large;
        QTest::newRow("list of non-objects") << QByteArray(R"({"v":[1]})") << "list" << false << "0" << bad;
        QTest::newRow("list as an object") << QByteArray(R"({"v":{"a":1}})") << "list" << false << "0" << bad;
    }
    void strictFields()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reading);
        QFETCH(bool, required);
        QFETCH(QString, value);
        QFETCH(int, failure);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        const service::Need need = required ? service::Need::Required : service::Need::Optional;
        service::FieldReader r;
        QString got;
        if (reading == QLatin1String("string"))
            got = r.string(o, "v", need);
        else if (reading == QLatin1String("code"))
            got = r.code(o, "v", need);
        else if (reading == QLatin1String("numberText"))
            got = r.numberText(o, "v", need);
        else if (reading == QLatin1String("integer"))
            got = QString::number(r.integer(o, "v", need));
        else if (reading == QLatin1String("wholeNumber"))
            got = QString::number(r.wholeNumber(o, "v", need));
        else if (reading == QLatin1String("integerText"))
            got = QString::number(r.integerText(o, "v", need));
        else
            got = QString::number(r.objects(o.value(QStringLiteral("v")), "v", 3, need).size());
        QCOMPARE(got, value);
        QCOMPARE(int(r.failure().fault), failure);
        // Once failed, the reader reads nothing more.
        if (!r.ok())
            QCOMPARE(r.string(QJsonObject{{"x", "y"}}, "x"), QString());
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

    // What the base reads of an answer, byte by byte: the three framings of a body, an
    // interim answer, error statuses and redirects as the manager gave them; bytes that are
    // not HTTP (said at once, without waiting for the close), broken headers, a compressed
    // answer that was never asked for and a connection cut at each stage. Each request is
    // sent once.
    void answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("closeAfter");
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        const int none = int(service::Fault::None), bad = int(service::Fault::BadReply),
                  lost = int(service::Fault::ConnectionLost);
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        QTest::newRow("Content-Length") << ok + "Content-Length: 7\r\n\r\n{\"a\":1}" << false << none << 200 << QByteArray("{\"a\":1}");
        QTest::newRow("chunked") << ok + "Transfer-Encoding: chunked\r\n\r\n3\r\n{\"a\r\n4;x=1\r\n\":1}\r\n0\r\nX-T: 1\r\n\r\n"
                                 << false << none << 200 << QByteArray("{\"a\":1}");
        // The chunks frame the body, whatever length stands beside them (RFC 9112 6.3).
        QTest::newRow("chunked with a longer Content-Length")
            << ok + "Content-Length: 500\r\nTransfer-Encoding: chunked\r\n\r\n7\r\n{\"a\":1}\r\n0\r\n\r\n" << false << none << 200
            << QByteArray("{\"a\":1}");
        QTest::newRow("chunked with a shorter Content-Length")
            << ok + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n7\r\n{\"a\":1}\r\n0\r\n\r\n" << true << none << 200
            << QByteArray("{\"a\":1}");
        QTest::newRow("until the close") << QByteArray("HTTP/1.0 200 OK\r\n\r\n{\"a\":1}") << true << none << 200
                                         << QByteArray("{\"a\":1}");
        QTest::newRow("interim answer first") << "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 2\r\n\r\n{}" << false
                                              << none << 200 << QByteArray("{}");
        QTest::newRow("status 404 with a body") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno") << false
                                                << none << 404 << QByteArray();
        QTest::newRow("redirect") << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/x\r\nContent-Length: 0\r\n\r\n")
                                  << false << none << 302 << QByteArray();
        QTest::newRow("not HTTP, connection kept") << QByteArray("SSH-2.0-OpenSSH_9.2p1\r\n") << false << bad << 0 << QByteArray();
        QTest::newRow("not HTTP, binary") << QByteArray("\x15\x03\x01\x00\x02\x02\x46", 7) << false << bad << 0 << QByteArray();
        QTest::newRow("not HTTP, a JSON body alone") << QByteArray("{\"success\":true}") << true << bad << 0 << QByteArray();
        QTest::newRow("status line without a status") << QByteArray("HTTP/1.1 OK\r\n\r\n") << true << bad << 0 << QByteArray();
        QTest::newRow("header line without a name") << ok + "no colon here\r\n\r\n" << true << bad << 0 << QByteArray();
        QTest::newRow("headers past their bound") << ok + "X-Long: " + QByteArray(70000, 'a') + "\r\n\r\n" << false << bad << 0
                                                  << QByteArray();
        QTest::newRow("compressed") << ok + "Content-Encoding: gzip\r\nContent-Length: 2\r\n\r\nxx" << false << bad << 0
                                    << QByteArray();
        QTest::newRow("length that is none") << ok + "Content-Length: 7x\r\n\r\n{\"a\":1}" << false << bad << 0 << QByteArray();
        QTest::newRow("chunk size that is none") << ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" << false << bad << 0
                                                 << QByteArray();
        QTest::newRow("closed unanswered") << QByteArray() << true << lost << 0 << QByteArray();
        QTest::newRow("cut in the status line") << QByteArray("HTTP/1.1 20") << true << lost << 0 << QByteArray();
        QTest::newRow("cut in the headers") << ok + "Content-Le" << true << lost << 0 << QByteArray();
        QTest::newRow("cut in the body") << ok + "Content-Length: 7\r\n\r\n{\"a\"" << true << lost << 0 << QByteArray();
        QTest::newRow("cut in a chunk") << ok + "Transfer-Encoding: chunked\r\n\r\n10\r\nabc" << true << lost << 0 << QByteArray();
    }
    void answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, closeAfter);
        QFETCH(int, failure);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        ScriptedServer server;
        server.answer = answer;
        server.closeAfter = closeAfter;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const Exchange e = exchange(server.url(), 3000);
        QCOMPARE(int(e.failure.fault), failure);
        if (failure == int(service::Fault::None))
            QCOMPARE(e.status, status);
        QCOMPARE(e.body, body);
        QCOMPARE(server.heads.size(), 1);
        QVERIFY(server.heads.first().startsWith("POST /probe HTTP/1.1\r\n"));
        QVERIFY(server.heads.first().contains("\r\nConnection: close"));
        // A whole answer's length, where it tells one, is its body's; a chunked one tells none.
        if (status == 200 && failure == int(service::Fault::None) && e.length.isValid())
            QCOMPARE(e.length.toInt(), body.size());
        if (answer.contains("chunked"))
            QVERIFY(!e.length.isValid());
        if (status == 404)
            QCOMPARE(e.error, QNetworkReply::ContentNotFoundError);
        if (status == 302)
            QCOMPARE(e.redirect.toUrl(), QUrl(QStringLiteral("http://127.0.0.1:1/x")));
    }

    // The proxy the program sets is the one used, the application's or the manager's own
    // (for a service that is not on this machine, as the manager chooses): an http request
    // goes to an HTTP proxy in absolute form with its credentials. A proxy
    // that takes the request and closes (its service stopped) is a broken connection after
    // one request; a proxy that is not there is a service that could not be reached.
    void proxies_data()
    {
        QTest::addColumn<QString>("through"); // "application", "manager"
        QTest::addColumn<QString>("proxy");   // "service", "stopped", "absent"
        QTest::addColumn<int>("failure");
        QTest::newRow("application proxy") << "application" << "service" << int(service::Fault::None);
        QTest::newRow("manager's proxy") << "manager" << "service" << int(service::Fault::None);
        QTest::newRow("service stopped behind the proxy") << "application" << "stopped" << int(service::Fault::ConnectionLost);
        QTest::newRow("proxy not there") << "manager" << "absent" << int(service::Fault::Unreachable);
    }
    void proxies()
    {
        QFETCH(QString, through);
        QFETCH(QString, proxy);
        QFETCH(int, failure);
        servicefaults::StoppedProxy stopped;
        QVERIFY(stopped.isListening());
        // The emulator stands in for the proxy: it takes the absolute form.
        quint16 port = emu->port();
        if (proxy == QLatin1String("stopped"))
            port = stopped.serverPort();
        else if (proxy == QLatin1String("absent"))
            port = quint16(QUrl(servicefaults::deadUrl()).port());
        const QNetworkProxy http(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port, QStringLiteral("证券部"),
                                 QStringLiteral("p:w"));
        const QNetworkProxy before = QNetworkProxy::applicationProxy();
        QNetworkAccessManager manager;
        if (through == QLatin1String("application"))
            QNetworkProxy::setApplicationProxy(http);
        else
            manager.setProxy(http);
        const Exchange e = exchange(manager, service::makeRequest(QUrl(QStringLiteral("http://service.invalid:8080/probe?x=1"))));
        QNetworkProxy::setApplicationProxy(before);
        QCOMPARE(int(e.failure.fault), failure);
        if (proxy == QLatin1String("stopped"))
            QCOMPARE(stopped.requests(), 1);
        if (proxy != QLatin1String("service"))
            return;
        const QList<emulator::Request> taken = emu->requestsTo(QStringLiteral("/probe"));
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.first().target, QStringLiteral("http://service.invalid:8080/probe?x=1"));
        QCOMPARE(taken.first().headers.value(QStringLiteral("host")), QStringLiteral("service.invalid:8080"));
        QCOMPARE(taken.first().headers.value(QStringLiteral("proxy-authorization")),
                 QStringLiteral("Basic ") + QString::fromLatin1(QStringLiteral("证券部:p:w").toUtf8().toBase64()));
    }

    // https as Qt checks it: a certificate that is not trusted ends the exchange before the
    // request is sent, and the failure names the certificate and what is wrong with it,
    // directly and through an HTTP proxy's tunnel (the sslErrors signals come, and whoever
    // listens may accept it); one the system (here the test root), the request's
    // configuration or a listener trusts is taken.
    void tls_data()
    {
        QTest::addColumn<int>("kind"); // netfixtures::Certificates::Kind
        QTest::addColumn<QString>("trust"); // "system", "configuration", "listener"
        QTest::addColumn<bool>("tunnel");
        QTest::addColumn<QString>("cause"); // of the refusal; "" taken
        using C = netfixtures::Certificates;
        const QString self = QStringLiteral("服务器的证书不受信任（自签名证书）");
        const QString expired = QStringLiteral("服务器的证书已过期");
        const QString other = QStringLiteral("服务器的证书颁发给其他主机（other.example）");
        const QString stranger = QStringLiteral("服务器的证书不受信任（颁发者未知）");
        const QString strangeRoot = QStringLiteral("服务器的证书不受信任（颁发者不受信任）");
        QTest::newRow("self-signed") << int(C::SelfSigned) << "system" << false << self;
        QTest::newRow("self-signed through a tunnel") << int(C::SelfSigned) << "system" << true << self;
        QTest::newRow("expired") << int(C::Expired) << "system" << false << expired;
        QTest::newRow("expired through a tunnel") << int(C::Expired) << "system" << true << expired;
        QTest::newRow("issued to another host") << int(C::OtherHost) << "system" << false << other;
        QTest::newRow("another host through a tunnel") << int(C::OtherHost) << "system" << true << other;
        QTest::newRow("unknown issuer") << int(C::UnknownIssuer) << "system" << false << stranger;
        // Its own certificate is no self-signed one: the root it sends along is not trusted.
        QTest::newRow("untrusted root sent along") << int(C::UntrustedRoot) << "system" << false << strangeRoot;
        QTest::newRow("untrusted root through a tunnel") << int(C::UntrustedRoot) << "system" << true << strangeRoot;
        QTest::newRow("trusted by the system") << int(C::Trusted) << "system" << false << "";
        QTest::newRow("trusted through a tunnel") << int(C::Trusted) << "system" << true << "";
        QTest::newRow("self-signed, trusted by the request") << int(C::SelfSigned) << "configuration" << false << "";
        QTest::newRow("self-signed, accepted by the listener") << int(C::SelfSigned) << "listener" << false << "";
    }
    void tls()
    {
        QFETCH(int, kind);
        QFETCH(QString, trust);
        QFETCH(bool, tunnel);
        QFETCH(QString, cause);
        if (!certs->ready())
            QSKIP(qPrintable(certs->error()));
        netfixtures::TrustedRoot root(certs->root());
        ScriptedServer server;
        server.identity = certs->make(netfixtures::Certificates::Kind(kind));
        QVERIFY(!server.identity.isNull());
        server.answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}";
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        TestProxy proxy;
        QNetworkAccessManager manager;
        manager.setProxy(tunnel ? proxy.proxy() : QNetworkProxy(QNetworkProxy::NoProxy));
        QNetworkRequest request = service::makeRequest(QUrl(server.url()));
        if (trust == QLatin1String("configuration")) {
            QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
            conf.setCaCertificates({server.identity.certificate});
            request.setSslConfiguration(conf);
        }
        int errorsSeen = 0;
        connect(&manager, &QNetworkAccessManager::sslErrors, this, [&](QNetworkReply *reply, const QList<QSslError> &) {
            ++errorsSeen;
            if (trust == QLatin1String("listener"))
                reply->ignoreSslErrors();
        });
        const Exchange e = exchange(manager, request);
        const bool taken = cause.isEmpty();
        QCOMPARE(int(e.failure.fault), taken ? int(service::Fault::None) : int(service::Fault::Certificate));
        QCOMPARE(e.failure.cause, cause);
        QVERIFY(!e.failure.outcomeUnknown()); // the request never went out
        QCOMPARE(server.heads.size(), taken ? 1 : 0);
        QCOMPARE(errorsSeen > 0, !taken || trust == QLatin1String("listener"));
        if (taken)
            QCOMPARE(e.body, QByteArray("{}"));
        else
            QCOMPARE(e.text, QStringLiteral("无法与服务器建立安全连接：%1。请确认服务器地址无误，或请网络管理员检查网络环境。").arg(cause));
        if (tunnel)
            QCOMPARE(proxy.connects, QList<QByteArray>{"CONNECT 127.0.0.1:" + QByteArray::number(server.serverPort()) + " HTTP/1.1"});
    }

    // A request that never reached the service says what kept it away, each in its own words:
    // a refused connection, a TLS handshake cut off or one with a server that speaks no TLS, a
    // refused certificate, a proxy that is not there, refuses the tunnel, or wants a login
    // that was not given or that it does not take, forwarded and tunnelled. None reads like
    // another, and none reaches the service.
    void unreachableCauses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        const QString network = QStringLiteral("网络连接失败：%1，请检查网络后重试。");
        const QString proxy = QStringLiteral("网络连接失败：%1，请检查代理设置后重试。");
        QTest::newRow("nothing listening") << "refused" << network.arg("服务器拒绝连接");
        QTest::newRow("TLS handshake cut off") << "cut" << network.arg("与服务器的安全连接（TLS）在建立时被中断");
        QTest::newRow("no TLS on the https port") << "plain" << network.arg("未能与服务器建立安全连接（TLS握手失败）");
        QTest::newRow("self-signed certificate")
            << "self-signed"
            << QStringLiteral("无法与服务器建立安全连接：服务器的证书不受信任（自签名证书）。请确认服务器地址无误，或请网络管理员检查网络环境。");
        QTest::newRow("proxy not listening") << "proxy absent" << proxy.arg("代理服务器拒绝连接");
        // The proxy was reached and would not go on to the service: said as 测试 says it.
        QTest::newRow("proxy refuses the tunnel")
            << "tunnel refused"
            << QStringLiteral("已连接到代理服务器，但无法通过代理服务器访问服务器%1：代理服务器返回错误（HTTP 403）。请网络管理员确认代理服务器可以访问该地址。");
        QTest::newRow("forwarding proxy wants a login, none given")
            << "forward, no login" << proxy.arg("代理服务器要求登录，但代理设置中没有填写用户名和密码");
        QTest::newRow("tunnelling proxy wants a login, none given")
            << "tunnel, no login" << proxy.arg("代理服务器要求登录，但代理设置中没有填写用户名和密码");
        QTest::newRow("forwarding proxy refuses the login")
            << "forward, wrong login" << proxy.arg("代理服务器不接受代理设置中的用户名和密码");
        QTest::newRow("tunnelling proxy refuses the login")
            << "tunnel, wrong login" << proxy.arg("代理服务器不接受代理设置中的用户名和密码");
    }
    void unreachableCauses()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        if (!certs->ready())
            QSKIP(qPrintable(certs->error()));
        netfixtures::TrustedRoot root(certs->root());
        netfixtures::TlsFront front(certs->make(netfixtures::Certificates::Trusted), emu->port());
        front.cutHandshake = how == QLatin1String("cut");
        ScriptedServer server; // self-signed, never answering; or plain HTTP, answering anything with 400
        if (how == QLatin1String("self-signed"))
            server.identity = certs->make(netfixtures::Certificates::SelfSigned);
        server.answerAnyBytes = how == QLatin1String("plain");
        server.answer = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        TestProxy proxy;
        proxy.tunnelAnswer = how == QLatin1String("tunnel refused") ? 403 : 0;
        proxy.forwardLogin = how.startsWith(QLatin1String("forward")) ? TestProxy::Login::Basic : TestProxy::Login::None;
        proxy.tunnelLogin = how.startsWith(QLatin1String("tunnel,")) ? TestProxy::Login::Digest : TestProxy::Login::None;
        QNetworkAccessManager manager;
        QString target = front.url(QStringLiteral("/probe"));
        if (how == QLatin1String("refused"))
            target = servicefaults::deadUrl(QStringLiteral("/probe"));
        else if (how == QLatin1String("plain"))
            target = QStringLiteral("https://127.0.0.1:%1/probe").arg(server.serverPort());
        else if (how == QLatin1String("self-signed"))
            target = server.url();
        else if (how.startsWith(QLatin1String("forward")))
            target = url(QStringLiteral("/probe"));
        if (how == QLatin1String("proxy absent"))
            manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                           quint16(QUrl(servicefaults::deadUrl()).port())));
        else if (how.contains(QLatin1String("no login")))
            manager.setProxy(proxy.proxy(QString(), QString()));
        else if (how.contains(QLatin1String("wrong login")))
            manager.setProxy(proxy.proxy(proxy.user, QStringLiteral("wrong")));
        else if (how.contains(QLatin1String("tunnel")))
            manager.setProxy(proxy.proxy());
        const Exchange e = exchange(manager, service::makeRequest(QUrl(target)));
        QVERIFY2(e.failure.namedObstacle(), qPrintable(e.failure.detail));
        QVERIFY(!e.failure.outcomeUnknown());
        QCOMPARE(e.text, text.contains(QLatin1String("%1")) ? text.arg(QStringLiteral("https://127.0.0.1:%1").arg(front.serverPort())) : text);
        QCOMPARE(emu->requestsTo(QStringLiteral("/probe")).size(), 0);
        QCOMPARE(server.heads.size(), 0);
    }

    // A proxy that takes the connection and never does its part: the wait ends while the
    // proxy had not yet made the connection to the service (SOCKS5, an HTTP proxy's tunnel),
    // and the message names the proxy, whose settings are to check; nothing was sent. A
    // forwarding proxy that took the request and never answers may be waiting for the
    // service: that wait is the service's, and the request may have been carried out.
    void proxyThatNeverAnswers_data()
    {
        QTest::addColumn<QString>("kind"); // "socks5", "tunnel", "forwarding"
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("text");
        const QString proxy = QStringLiteral("网络连接失败：代理服务器在1秒内没有响应，请检查代理设置后重试。");
        QTest::newRow("SOCKS5 proxy") << "socks5" << int(service::Fault::Unreachable) << proxy;
        QTest::newRow("HTTP proxy, its tunnel never opened") << "tunnel" << int(service::Fault::Unreachable) << proxy;
        QTest::newRow("HTTP proxy, the request forwarded") << "forwarding" << int(service::Fault::Timeout)
                                                           << QStringLiteral("服务器在1秒内没有响应，请检查网络后重试。");
    }
    void proxyThatNeverAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(int, failure);
        QFETCH(QString, text);
        ScriptedServer silent; // takes the connection (and a request, if any), answers nothing
        silent.closeAfter = false;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy(kind == QLatin1String("socks5") ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy,
                                       QStringLiteral("127.0.0.1"), silent.serverPort()));
        // An https address goes through the HTTP proxy's tunnel; an http one is forwarded.
        const QString target = (kind == QLatin1String("tunnel") ? QStringLiteral("https://") : QStringLiteral("http://"))
                               + netfixtures::ServiceHost + QStringLiteral(":%1/probe").arg(emu->port());
        const Exchange e = exchange(manager, service::makeRequest(QUrl(target)), 300);
        QCOMPARE(int(e.failure.fault), failure);
        QCOMPARE(e.text, text);
        QCOMPARE(e.failure.outcomeUnknown(), kind == QLatin1String("forwarding"));
        QCOMPARE(silent.heads.size(), kind == QLatin1String("socks5") ? 0 : 1);
        if (kind == QLatin1String("tunnel"))
            QVERIFY(silent.heads.first().startsWith("CONNECT "));
        QCOMPARE(emu->requestsTo(QStringLiteral("/probe")).size(), 0);
    }

    // A forwarding proxy's gateway status is its own answer in the service's place, never the
    // service's: 503, the proxy could not reach the service and nothing of the request did (not
    // sent, the status named as 测试 names it); 502 and 504, the proxy passed the request on and
    // lost the answer, or had none in time: the service may have carried it out. A status of
    // the service itself, without a forwarding proxy, stays the envelope's to judge. Any status
    // a proxy answers the tunnel request of an https address with is its own, and nothing went
    // through a tunnel that never opened: not sent, the status named; a 407 is its login. The
    // service takes the request once at most.
    void proxyGatewayStatuses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("fault");   // service::Fault of the exchange
        QTest::addColumn<bool>("unknown"); // outcomeUnknown
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("taken");   // requests the service took
        QTest::addColumn<int>("answered"); // the status the proxy answered itself, 0 none
        using F = service::Fault;
        const QString through = QStringLiteral("已连接到代理服务器，但无法通过代理服务器访问服务器%1：%2。请网络管理员确认代理服务器可以访问该地址。");
        QTest::newRow("service stopped: 503") << "stopped" << int(F::Unreachable) << false
                                             << through.arg("%1", "代理服务器返回错误（HTTP 503）") << 0 << 503;
        QTest::newRow("closed after the request: 502") << "closed" << int(F::HttpStatus) << true << "代理服务器返回错误（HTTP 502）" << 1 << 502;
        QTest::newRow("no answer in time: 504") << "late" << int(F::HttpStatus) << true << "代理服务器返回错误（HTTP 504）" << 1 << 504;
        QTest::newRow("the service's own 503, no proxy") << "own 503, direct" << int(F::None) << false << "" << 1 << 0;
        QTest::newRow("service stopped behind a tunnel") << "stopped, tunnel" << int(F::Unreachable) << false
                                                        << through.arg("%1", "代理服务器返回错误（HTTP 503）") << 0 << 503;
        for (int status : {502, 504, 403})
            QTest::addRow("the tunnel request answered %d", status)
                << QStringLiteral("answered %1, tunnel").arg(status) << int(F::Unreachable) << false
                << through.arg("%1", service::proxyStatusCause(status)) << 0 << status;
        // After a Digest login Qt's socket opens the tunnel and tells a refusal by its kind only.
        QTest::newRow("the tunnel request answered 502 after a Digest login")
            << "answered 502 after a Digest login, tunnel" << int(F::Unreachable) << false
            << through.arg("%1", "代理服务器没有建立到服务器的连接") << 0 << 502;
        QTest::newRow("the tunnel request answered 407")
            << "answered 407, tunnel" << int(F::Unreachable) << false
            << QStringLiteral("网络连接失败：代理服务器不接受代理设置中的用户名和密码，请检查代理设置后重试。") << 0 << 0;
    }
    void proxyGatewayStatuses()
    {
        QFETCH(QString, how);
        QFETCH(int, fault);
        QFETCH(bool, unknown);
        QFETCH(QString, cause);
        QFETCH(int, taken);
        QFETCH(int, answered);
        TestProxy proxy;
        proxy.gateway = true;
        proxy.gatewayTimeoutMs = 300;
        if (how.startsWith(QLatin1String("answered ")))
            proxy.tunnelAnswer = how.mid(9, 3).toInt();
        if (how.contains(QLatin1String("Digest")))
            proxy.tunnelLogin = TestProxy::Login::Digest;
        Fault f;
        if (how == QLatin1String("closed")) {
            f.kind = Fault::CloseUnanswered;
        } else if (how == QLatin1String("late")) {
            f.kind = Fault::Delay;
            f.delayMs = 1500;
        } else if (how.startsWith(QLatin1String("own 503"))) {
            f.kind = Fault::Http500;
            f.status = 503;
        }
        emu->setFault(QStringLiteral("/probe"), f);
        const bool stopped = how.startsWith(QLatin1String("stopped"));
        const quint16 port = stopped ? quint16(QUrl(servicefaults::deadUrl()).port()) : emu->port();
        const QString server = QStringLiteral("%1://%2:%3")
                                   .arg(how.endsWith(QLatin1String("tunnel")) ? "https" : "http",
                                        how.endsWith(QLatin1String("direct")) ? QStringLiteral("127.0.0.1") : netfixtures::ServiceHost)
                                   .arg(port);
        QNetworkAccessManager manager;
        if (!how.endsWith(QLatin1String("direct")))
            manager.setProxy(proxy.proxy());
        const Exchange e = exchange(manager, service::makeRequest(QUrl(server + QStringLiteral("/probe"))));
        QCOMPARE(int(e.failure.fault), fault);
        QCOMPARE(e.failure.outcomeUnknown(), unknown);
        if (fault == int(service::Fault::Unreachable)) {
            QCOMPARE(e.text, cause.contains(QLatin1String("%1")) ? cause.arg(server) : cause);
        } else if (fault == int(service::Fault::HttpStatus)) {
            QCOMPARE(service::failureCause(e.failure), cause);
            QCOMPARE(e.body, QByteArray()); // the proxy's page is no answer of the service
        } else {
            QCOMPARE(e.status, 503);
        }
        QCOMPARE(emu->requestsTo(QStringLiteral("/probe")).size(), taken);
        QCOMPARE(proxy.gatewayAnswers, answered ? QList<int>{answered} : QList<int>());
    }

    // A HEAD asks without a body and reads no body, whatever length the answer tells, as soon
    // as the headers are in; it goes out once, through a proxy in absolute form as a post does.
    void headAsksWithoutBody_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("proxied");
        QTest::newRow("404 with a length, connection kept")
            << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 120\r\n\r\n") << 404 << false;
        QTest::newRow("200, chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n") << 200 << false;
        QTest::newRow("through a proxy") << QByteArray("HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 9\r\n\r\n") << 405 << true;
    }
    void headAsksWithoutBody()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(bool, proxied);
        ScriptedServer server;
        server.answer = answer;
        server.closeAfter = false;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QNetworkAccessManager manager;
        if (proxied)
            manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.serverPort()));
        const QUrl url(proxied ? QStringLiteral("http://%1:8080/base/").arg(netfixtures::ServiceHost) : server.url());
        QNetworkReply *reply = service::headBounded(manager, QNetworkRequest(url), {3000, 64 * 1024});
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(2000)); // not the time limit
        QCOMPARE(int(service::transportFailure(reply).fault), int(service::Fault::None));
        QCOMPARE(service::httpStatusOf(reply), status);
        QCOMPARE(service::takeBody(reply), QByteArray());
        QCOMPARE(int(service::transportFailure(reply).fault), int(service::Fault::None));
        delete reply;
        QCOMPARE(server.heads.size(), 1);
        const QByteArray head = server.heads.first();
        QVERIFY2(head.startsWith(proxied ? "HEAD " + url.toEncoded() + " HTTP/1.1\r\n" : QByteArray("HEAD /probe HTTP/1.1\r\n")),
                 head.constData());
        QVERIFY(!head.toLower().contains("content-length"));
        QVERIFY(!head.toLower().contains("content-type"));
    }

    // An http service address through a proxy that asks for a Digest login: the forwarded
    // request the proxy answers itself with its challenge goes again, once, through a tunnel
    // whose login the socket answers; a proxy that refuses tunnels then names the login it
    // wanted. Basic logins are answered on the forwarded request itself, and https goes
    // through the tunnel from the start. The service takes each request once, or never.
    void proxyLogins_data()
    {
        QTest::addColumn<bool>("https");
        QTest::addColumn<int>("forward"); // TestProxy::Login
        QTest::addColumn<int>("tunnel");
        QTest::addColumn<bool>("refuseTunnels"); // a CONNECT is answered with 403
        QTest::addColumn<int>("forwarded"); // requests the proxy passed on as they came
        QTest::addColumn<int>("tunnels");
        QTest::addColumn<QString>("text"); // of the failure, "" none
        const int none = int(TestProxy::Login::None), basic = int(TestProxy::Login::Basic),
                  digest = int(TestProxy::Login::Digest);
        QTest::newRow("Digest, then a Digest tunnel") << false << digest << digest << false << 0 << 1 << "";
        QTest::newRow("Digest, then an open tunnel") << false << digest << none << false << 0 << 1 << "";
        QTest::newRow("Basic on the forwarded request") << false << basic << basic << false << 1 << 0 << "";
        QTest::newRow("Digest, no tunnels") << false << digest << digest << true << 0 << 0
                                            << "网络连接失败：代理服务器要求的登录方式（Digest）本程序不支持，请检查代理设置后重试。";
        QTest::newRow("https through a Digest tunnel") << true << digest << digest << false << 0 << 1 << "";
    }
    void proxyLogins()
    {
        QFETCH(bool, https);
        QFETCH(int, forward);
        QFETCH(int, tunnel);
        QFETCH(bool, refuseTunnels);
        QFETCH(int, forwarded);
        QFETCH(int, tunnels);
        QFETCH(QString, text);
        if (https && !certs->ready())
            QSKIP(qPrintable(certs->error()));
        netfixtures::TrustedRoot root(certs->root());
        netfixtures::TlsFront front(certs->make(netfixtures::Certificates::Trusted), emu->port());
        TestProxy proxy;
        proxy.forwardLogin = TestProxy::Login(forward);
        proxy.tunnelLogin = TestProxy::Login(tunnel);
        proxy.tunnelAnswer = refuseTunnels ? 403 : 0;
        QNetworkAccessManager manager;
        manager.setProxy(proxy.proxy());
        const Exchange e = exchange(manager, service::makeRequest(QUrl(https ? front.url("/probe?x=1") : url("/probe?x=1"))));
        QCOMPARE(e.text, text);
        QCOMPARE(int(e.failure.fault), text.isEmpty() ? int(service::Fault::None) : int(service::Fault::Unreachable));
        QCOMPARE(emu->requestsTo(QStringLiteral("/probe")).size(), text.isEmpty() ? 1 : 0);
        QCOMPARE(proxy.forwarded, forwarded);
        QCOMPARE(proxy.connects.size(), tunnels);
        if (forward == int(TestProxy::Login::Digest))
            QVERIFY(proxy.challenges > 0); // the login was asked for, and answered where it could be
        if (!text.isEmpty())
            return;
        QVERIFY2(e.body.contains("\"tag\":\"t\""), e.body.constData());
        // Through the tunnel the request is the service's own: its path, no proxy login.
        const emulator::Request taken = emu->requestsTo(QStringLiteral("/probe")).first();
        QCOMPARE(taken.target, tunnels ? QStringLiteral("/probe?x=1") : url("/probe?x=1"));
        QVERIFY(!taken.headers.contains(QStringLiteral("proxy-authorization")));
    }

    // Many requests to one host at once travel on at most six connections; the others wait
    // and go out, once each, as connections end.
    void connectionsPerHost()
    {
        ScriptedServer server; // takes requests, never answers
        server.closeAfter = false;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        ProbeClient client(service::SuccessWay::A);
        client.setReplyLimits({60000, 64 * 1024});
        QSignalSpy spy(&client, &ProbeClient::answered);
        for (int i = 0; i < 20; ++i)
            client.post(server.url(), "tag=" + QByteArray::number(i));
        const int most = service::ServiceReply::MaxConnectionsPerHost;
        QVERIFY(testutil::waitFor([&] { return server.heads.size() == most; }));
        QTest::qWait(200); // room for a seventh, which must not come
        QCOMPARE(server.heads.size(), most);
        // One connection ends: the next request takes its place.
        server.findChildren<QTcpSocket *>().first()->disconnectFromHost();
        QVERIFY(testutil::waitFor([&] { return server.heads.size() == most + 1; }));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(int(client.lastFailure().fault), int(service::Fault::ConnectionLost));
        QTest::qWait(200);
        QCOMPARE(server.heads.size(), most + 1);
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

    // A service address of login.ini and a route are joined by one "/", whether the address
    // ends with one or not: the request line as it arrives holds the path with none doubled,
    // and a server that refuses "//" (the emulator, as strict servers do) takes it, while the
    // doubled form would be answered 404.
    void routesJoinWithOneSlash_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("address ending in /") << "/capital-cloud-api/";
        QTest::newRow("address without /") << "/capital-cloud-api";
    }
    void routesJoinWithOneSlash()
    {
        QFETCH(QString, base);
        const QString route = QStringLiteral("/analyze/getLastVersion");
        ScriptedServer raw;
        raw.answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
        QVERIFY(raw.listen(QHostAddress::LocalHost, 0));
        ProbeClient client(service::SuccessWay::A);
        QSignalSpy spy(&client, &ProbeClient::answered);
        client.post(service::serviceAddress(raw.url(base), route), "version=1.0");
        QVERIFY(spy.wait(5000));
        QCOMPARE(raw.heads.size(), 1);
        const QByteArray line = raw.heads.first().left(raw.heads.first().indexOf("\r\n"));
        QCOMPARE(line, QByteArray("POST /capital-cloud-api/analyze/getLastVersion HTTP/1.1"));

        client.post(service::serviceAddress(url(base), route), "version=1.0");
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.last().at(0).toInt(), int(service::ReplyOutcome::Ok));
        QCOMPARE(emu->requests().value(0).target, QStringLiteral("/capital-cloud-api/analyze/getLastVersion"));
        // What the clients asked before: the same route behind "//".
        client.post(url(base) + (base.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + route, "version=1.0");
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.last().at(0).toInt(), int(service::ReplyOutcome::HttpFailure));
        QCOMPARE(client.lastFailure().status, 404);
        QCOMPARE(emu->requests().value(1).target, QStringLiteral("/capital-cloud-api//analyze/getLastVersion"));
        // Nothing else of an address changes; an empty route leaves it as it stands.
        QCOMPARE(service::serviceAddress(QStringLiteral("https://h:8443/a/?x=1"), QString()), QStringLiteral("https://h:8443/a/?x=1"));
        QCOMPARE(service::serviceAddress(QStringLiteral("http://h/a/"), QStringLiteral("b/c")), QStringLiteral("http://h/a/b/c"));
    }

    // Every web page that the demo's login.ini names (its [INTENET] addresses but the update
    // package) is answered with a page in Chinese that says what it stands for: HTML in
    // UTF-8, to GET and to HEAD. A link added to login.ini without a page fails the last row.
    void demoWebPages_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("home page") << "HOMEPAGE_URL" << QStringLiteral("厂商官网（演示）");
        QTest::newRow("microblog") << "WEIBO_URL" << QStringLiteral("官方微博（演示）");
        QTest::newRow("help centre") << "HELPCENTER_URL" << QStringLiteral("帮助中心（演示）");
        QTest::newRow("installer page") << "INSTALLER_URL" << QStringLiteral("产品下载（演示）");
        QTest::newRow("customer service") << "CUSTOMER_SERVICE_URL" << QStringLiteral("在线咨询（演示）");
        QTest::newRow("meeting tool download") << "PELLMEET_DOWNLOAD_URL" << QStringLiteral("股东大会现场服务工具下载（演示）");
        QTest::newRow("no other web address") << QString() << QString();
    }
    void demoWebPages()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        QSettings ini(testutil::stageDir() + QStringLiteral("/login.ini"), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.beginGroup(QStringLiteral("INTENET"));
        if (key.isEmpty()) {
            QStringList addresses;
            for (const QString &k : ini.childKeys())
                if (k.endsWith(QLatin1String("_URL")) && k != QLatin1String("DOWNLOAD_URL"))
                    addresses << k;
            addresses.sort();
            QCOMPARE(addresses, (QStringList{"CUSTOMER_SERVICE_URL", "HELPCENTER_URL", "HOMEPAGE_URL", "INSTALLER_URL",
                                             "PELLMEET_DOWNLOAD_URL", "WEIBO_URL"}));
            return;
        }
        QString address = ini.value(key).toString();
        QVERIFY2(address.startsWith(QLatin1String("http://127.0.0.1:47310/")), qPrintable(address));
        // The demo run points the staged port at the emulator's.
        address.replace(QStringLiteral("http://127.0.0.1:47310"), emu->baseUrl());
        QNetworkAccessManager manager;
        for (const QByteArray &method : {QByteArray("GET"), QByteArray("HEAD")}) {
            const QNetworkRequest request{QUrl(address)};
            QNetworkReply *reply = method == "HEAD" ? manager.head(request) : manager.get(request);
            QSignalSpy done(reply, &QNetworkReply::finished);
            QVERIFY(done.wait(5000));
            const QByteArray body = reply->readAll();
            const QString length = reply->header(QNetworkRequest::ContentLengthHeader).toString();
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            QCOMPARE(reply->rawHeader("Content-Type"), QByteArray("text/html; charset=UTF-8"));
            delete reply;
            if (method == "HEAD") {
                QVERIFY(body.isEmpty());
                QVERIFY(length.toInt() > 0);
                continue;
            }
            QCOMPARE(length.toInt(), body.size());
            QTextCodec::ConverterState state;
            const QString html = QTextCodec::codecForName("UTF-8")->toUnicode(body.constData(), body.size(), &state);
            QCOMPARE(state.invalidChars, 0);
            QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
            QVERIFY2(html.contains(QStringLiteral("<title>") + title + QStringLiteral("</title>")), qPrintable(html));
            QVERIFY2(html.contains(QStringLiteral("此演示环境中")), qPrintable(html));
        }
        QCOMPARE(emu->requests().size(), 2);
        QCOMPARE(emu->requests().at(0).method, QStringLiteral("GET"));
    }

    // Beside the pages, a path that is no service function keeps its envelope with 404.
    void unknownPathKeepsTheEnvelope()
    {
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(url(QStringLiteral("/no-such-page.html")))));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(5000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
        delete reply;
        QCOMPARE(envelope.value("errorCode").toString(), QStringLiteral("error.404"));
        QCOMPARE(envelope.value("errorMsg").toString(), QStringLiteral("no such service function: /no-such-page.html"));
        QCOMPARE(envelope.value("success").toBool(true), false);
    }
};

LUMO_TEST_GUILESS_MAIN(TestHttpProtocol)
#include "tst_http_protocol.moc"
