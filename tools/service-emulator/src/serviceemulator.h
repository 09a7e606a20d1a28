#pragma once
// A local HTTP/1.1 server on 127.0.0.1 that answers the service requests of the program
// with the envelope {"success","errorCode","errorMsg","result"} from fixture files of a demo
// company. Routes live in a table (path -> handler), so a new client adds its route and its
// fixture file beside the others. Every request is recorded for tests, and faults can be
// injected per route.
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace emulator {

struct Request
{
    QString method;
    QString target;                    // the request target as sent (absolute through a proxy)
    QString rawPath;                   // as the client sent it (query stripped, decoded)
    // The routing key: the path as sent, nothing collapsed. One holding "//" is refused (404),
    // as strict servers and application firewalls do.
    QString path;
    QMap<QString, QString> headers;    // names lower-cased
    QByteArray body;
    QList<QPair<QString, QString>> form; // decoded form fields in order
    QStringList pathArgs;              // segments matched by "*" in the route
    QString field(const QString &name) const;
    bool hasField(const QString &name) const;
};

struct Response
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json;charset=UTF-8";
    QList<QPair<QByteArray, QByteArray>> headers;
    bool headOnly = false; // the answer to HEAD: the headers of the answer, no body
};

struct Fault
{
    enum Kind {
        None,
        Http500,          // status 500 (or status) with a success envelope (which must not be read)
        NonJson,          // status 200, a body that is not JSON
        MissingSuccess,   // the normal envelope without "success"
        Refuse,           // success false with errorCode/errorMsg
        TokenExpiredOnce, // "error.00006" for the next request only, then normal again
        Delay,            // the normal answer after delayMs
        NoAnswer,         // "hang": the connection stays open, nothing is ever answered
        EmptyBody,        // status 200 with no body
        Garbage,          // status 200, a JSON content type, bytes that are not JSON
        WrongTypes,       // the normal envelope, every value in "result" of the wrong type:
                          // numbers as the text "x1", texts as the number 12345678901234567890,
                          // booleans as "x1"
        Oversize,         // the normal answer with its first list (or text) repeated until
                          // the body reaches oversizeBytes, written as the client reads
        CloseMidReply,    // the headers announce the whole body; half of it comes, then the
                          // connection is closed
        CloseUnanswered,  // the request is taken and carried out, then the connection is
                          // closed without a byte of an answer
        NotHttp           // bytes that are not HTTP (no status line), then the connection is
                          // closed; the request is not carried out
    };
    Kind kind = None;
    QString errorCode;
    QString errorMsg;
    int delayMs = 0;
    int status = 500; // of Http500
    qint64 oversizeBytes = 190LL * 1024 * 1024; // of Oversize
    bool declareLength = true;                  // of Oversize: a Content-Length, or none and a close

    // The fault of a name ("hang", "garbage", "wrong-types", "oversize", "close-mid-reply",
    // "close-unanswered", "not-http", "http500", "non-json", "empty", "missing-success",
    // "refuse", "delay", "none"); false for an unknown name.
    static bool fromName(const QString &name, Fault *fault);
    static QStringList names();
};

using Handler = std::function<Response(const Request &)>;

// The envelope helpers every route uses.
Response ok(const QJsonValue &result);
Response refuse(const QString &errorCode, const QString &errorMsg);
Response json(const QJsonObject &object, int status = 200);

class ServiceEmulator : public QObject
{
    Q_OBJECT
public:
    // The control route: POST fields "path" ("*" when left out) and "mode" (a Fault name),
    // "bytes" (Oversize), "delayMs" (Delay), "declareLength" ("false": none).
    static const QString ControlPath; // "/emulator/fault"
    // Paths of the three service bases as the staged login.ini names them.
    static const QString CloudBase;    // "/capital-cloud-api"
    static const QString IdentityBase; // "/capital-idm"

    explicit ServiceEmulator(QObject *parent = nullptr);
    ~ServiceEmulator() override;

    // Loads the fixtures (the committed demo company unless dir is given).
    bool loadFixtures(const QString &dir = QString());
    static QString defaultFixturesDir();
    // port 0 picks a free port.
    bool listen(quint16 port = 0);
    // Nothing listens on the port until listen(port()) again (connections open stay open);
    // port() stays the one it had.
    void stopListening();
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:PORT"
    QString cloudUrl() const { return baseUrl() + CloudBase + QLatin1Char('/'); }
    QString identityUrl() const { return baseUrl() + IdentityBase + QLatin1Char('/'); }

    void addRoute(const QString &path, Handler handler);
    bool hasRoute(const QString &path) const;
    QStringList routes() const;
    // A file answered to GET (update packages and the like), or a redirect.
    void setStaticFile(const QString &path, const QByteArray &content);
    void setRedirect(const QString &path, const QString &location);

    // A fault for one path, or for every route without one of its own (path "*").
    void setFault(const QString &path, const Fault &fault);
    void clearFaults();

    QList<Request> requests() const { return m_requests; }
    QList<Request> requestsTo(const QString &path) const;
    // Also starts counting the most connections open at once afresh.
    void clearRequests()
    {
        m_requests.clear();
        m_maxOpen = m_open;
    }
    // The most client connections open at the same time since clearRequests.
    int maxOpenConnections() const { return m_maxOpen; }

    // Fixture data, editable by tests before requests are made.
    QJsonObject &fixture(const QString &name) { return m_fixtures[name]; }
    const QJsonObject fixtureValue(const QString &name) const { return m_fixtures.value(name); }

    // Token bookkeeping of the company service.
    QPair<QString, QString> issueTokens(const QString &companyCode);
    bool tokenValid(const QString &accessToken) const { return m_accessTokens.contains(accessToken); }
    QString tokenCompany(const QString &accessToken) const { return m_accessTokens.value(accessToken); }
    void expireAllTokens() { m_accessTokens.clear(); }

    // The company object of a code, or an empty object.
    QJsonObject company(const QString &code) const;
    // The company service base path of a company ("/company-api/<code>").
    static QString companyServicePath(const QString &code);

signals:
    void requestReceived(const QString &path);
    // The faults were changed through the control route.
    void faultSet(const QString &path, const QString &mode);

private slots:
    void onNewConnection();

private:
    struct Connection;
    void onReadyRead(QTcpSocket *socket);
    void dispatch(QTcpSocket *socket, Request request);
    void send(QTcpSocket *socket, const Response &response);
    // Oversize: the body written piece by piece as the client takes it.
    void sendRepeated(QTcpSocket *socket, const Response &response, const Fault &fault);
    // The control route of the standalone emulator ("/emulator/fault").
    Response control(const Request &request);
    const Fault *faultFor(const QString &path) const;
    const Handler *findRoute(Request &request) const;
    void registerDefaultRoutes();

    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    QMap<QString, Handler> m_routes;
    QMap<QString, QByteArray> m_static;
    QMap<QString, QString> m_redirects;
    QMap<QString, Fault> m_faults;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_open = 0;
    int m_maxOpen = 0;
    QMap<QString, QJsonObject> m_fixtures;
    QHash<QString, QString> m_accessTokens;  // token -> company code
    QHash<QString, QString> m_refreshTokens; // token -> company code
};

// Route registration, one function per concern (login, market data, ...).
void registerLoginRoutes(ServiceEmulator &emu);
void registerMarketRoutes(ServiceEmulator &emu);
void registerRelationRoutes(ServiceEmulator &emu);
void registerHolderInfoRoutes(ServiceEmulator &emu);
void registerOrgInfoRoutes(ServiceEmulator &emu);
void registerWebPageRoutes(ServiceEmulator &emu);

} // namespace emulator
