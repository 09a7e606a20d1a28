#include "servicereply.h"

#include "common/Logger.h"
#include "common/constants.h"

#include <QHash>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QQueue>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <cstring>

namespace service {

namespace {

// Bounds of the parts of an answer before its body: nothing the service sends comes near.
const qint64 kMaxHeaderBytes = 64 * 1024;
const int kMaxLineBytes = 8 * 1024;
const int kMaxHeaders = 200;

int defaultPort(const QString &scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

// Qt's errors for an HTTP status of 400 and above, so that clients read them as before.
QNetworkReply::NetworkError statusError(int status)
{
    switch (status) {
    case 400: return QNetworkReply::ProtocolInvalidOperationError;
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 407: return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409: return QNetworkReply::ContentConflictError;
    case 410: return QNetworkReply::ContentGoneError;
    case 418: return QNetworkReply::ProtocolInvalidOperationError;
    case 500: return QNetworkReply::InternalServerError;
    case 501: return QNetworkReply::OperationNotImplementedError;
    case 503: return QNetworkReply::ServiceUnavailableError;
    default: return status > 500 ? QNetworkReply::UnknownServerError : QNetworkReply::UnknownContentError;
    }
}

bool isToken(const QByteArray &name)
{
    if (name.isEmpty())
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                        || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
        if (!ok || c == '\0')
            return false;
    }
    return true;
}

// Takes one line (up to "\n", without "\r\n") off the front of buffer; false when none is there yet.
bool takeLine(QByteArray &buffer, QByteArray *line)
{
    const int end = buffer.indexOf('\n');
    if (end < 0)
        return false;
    *line = buffer.left(end);
    if (line->endsWith('\r'))
        line->chop(1);
    buffer.remove(0, end + 1);
    return true;
}

// The login schemes a proxy's 407 offers: the first word of each challenge of its
// Proxy-Authenticate headers ("Digest realm=..., qop=...", "NTLM", "Basic realm=...").
QStringList proxyLoginSchemes(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QStringList schemes;
    for (const auto &h : headers) {
        if (h.first.toLower() != "proxy-authenticate")
            continue;
        for (const QByteArray &part : h.second.split(',')) {
            const QByteArray item = part.trimmed();
            int end = 0;
            while (end < item.size() && item.at(end) != ' ' && item.at(end) != '=')
                ++end;
            // A parameter ("qop=auth") continues the challenge before it.
            if (end == 0 || (end < item.size() && item.at(end) == '=') || !isToken(item.left(end)))
                continue;
            const QString scheme = QString::fromLatin1(item.left(end));
            if (!schemes.contains(scheme, Qt::CaseInsensitive))
                schemes.append(scheme);
        }
    }
    return schemes;
}

// A forwarding proxy wants a login of a kind that forwarding cannot answer, and refuses the
// tunnel that could.
QString unansweredLogin(const QStringList &schemes)
{
    return QStringLiteral("代理服务器要求的登录方式（%1）本程序不支持").arg(schemes.join(QStringLiteral("、")));
}

QByteArray acceptLanguage()
{
    // As Qt's HTTP layer writes it.
    const QString system = QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (system == QLatin1String("C"))
        return "en,*";
    if (system.startsWith(QLatin1String("en-")))
        return (system + QLatin1String(",*")).toLatin1();
    return (system + QLatin1String(",en,*")).toLatin1();
}

} // namespace

// The connections of one manager: at most MaxConnectionsPerHost at a time to one host; the
// replies past that wait in the order they were posted.
class ConnectionPool : public QObject
{
public:
    explicit ConnectionPool(QObject *parent) : QObject(parent) {}

    static ConnectionPool *of(QNetworkAccessManager &manager)
    {
        for (QObject *child : manager.children())
            if (auto *pool = dynamic_cast<ConnectionPool *>(child))
                return pool;
        return new ConnectionPool(&manager);
    }

    void request(ServiceReply *reply)
    {
        if (m_active.value(reply->m_slotKey) < ServiceReply::MaxConnectionsPerHost) {
            grant(reply);
            return;
        }
        m_waiting[reply->m_slotKey].enqueue(reply);
    }

    void release(const QString &key)
    {
        const int left = m_active.value(key) - 1;
        if (left > 0)
            m_active.insert(key, left);
        else
            m_active.remove(key);
        QQueue<QPointer<ServiceReply>> &queue = m_waiting[key];
        while (!queue.isEmpty()) {
            QPointer<ServiceReply> next = queue.dequeue();
            if (next && !next->isFinished()) {
                grant(next);
                break;
            }
        }
        if (queue.isEmpty())
            m_waiting.remove(key);
    }

private:
    void grant(ServiceReply *reply)
    {
        m_active[reply->m_slotKey] += 1;
        reply->m_holdsSlot = true;
        QMetaObject::invokeMethod(reply, "begin", Qt::QueuedConnection);
    }

    QHash<QString, int> m_active;
    QHash<QString, QQueue<QPointer<ServiceReply>>> m_waiting;
};

ServiceReply::ServiceReply(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray &body,
                           int idleMs, QNetworkAccessManager::Operation operation)
    : QNetworkReply(&manager)
    , m_manager(&manager)
    , m_requestBody(operation == QNetworkAccessManager::HeadOperation ? QByteArray() : body)
    , m_operation(operation == QNetworkAccessManager::HeadOperation ? operation : QNetworkAccessManager::PostOperation)
    , m_idleMs(idleMs)
{
    setRequest(request);
    setUrl(request.url());
    setOperation(m_operation);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_sslConfiguration = request.sslConfiguration();
    // The manager hears of the reply first, as of its own replies.
    QNetworkAccessManager *m = &manager;
    connect(this, &QNetworkReply::finished, m, [this, m] { emit m->finished(this); });
    connect(this, &QNetworkReply::encrypted, m, [this, m] { emit m->encrypted(this); });
    connect(this, &QNetworkReply::sslErrors, m, [this, m](const QList<QSslError> &errors) { emit m->sslErrors(this, errors); });
    const QUrl url = request.url();
    m_slotKey = url.scheme() + QStringLiteral("://") + url.host() + QLatin1Char(':')
                + QString::number(url.port(defaultPort(url.scheme())));
    ConnectionPool::of(manager)->request(this);
}

ServiceReply::~ServiceReply()
{
    releaseSocket();
    if (m_holdsSlot && m_manager) {
        m_holdsSlot = false;
        ConnectionPool::of(*m_manager)->release(m_slotKey);
    }
}

qint64 ServiceReply::bytesAvailable() const
{
    return QNetworkReply::bytesAvailable() + (m_body.size() - m_readPos);
}

qint64 ServiceReply::readData(char *data, qint64 maxSize)
{
    const qint64 left = m_body.size() - m_readPos;
    if (left <= 0)
        return isFinished() ? -1 : 0;
    const qint64 n = qMin(maxSize, left);
    std::memcpy(data, m_body.constData() + m_readPos, size_t(n));
    m_readPos += n;
    if (m_readPos == m_body.size()) {
        m_body.clear();
        m_readPos = 0;
    } else if (m_readPos > 1024 * 1024 && m_readPos > m_body.size() / 2) {
        m_body.remove(0, int(m_readPos));
        m_readPos = 0;
    }
    return n;
}

void ServiceReply::ignoreSslErrors()
{
    m_ignoreAllSslErrors = true;
    if (auto *ssl = qobject_cast<QSslSocket *>(m_socket))
        ssl->ignoreSslErrors();
}

void ServiceReply::ignoreSslErrorsImplementation(const QList<QSslError> &errors)
{
    m_ignoredSslErrors = errors;
    if (auto *ssl = qobject_cast<QSslSocket *>(m_socket))
        ssl->ignoreSslErrors(errors);
}

void ServiceReply::setSslConfigurationImplementation(const QSslConfiguration &configuration)
{
    m_sslConfiguration = configuration;
}

void ServiceReply::sslConfigurationImplementation(QSslConfiguration &configuration) const
{
    if (auto *ssl = qobject_cast<QSslSocket *>(m_socket))
        configuration = ssl->sslConfiguration();
    else
        configuration = m_sslConfiguration;
}

void ServiceReply::chooseProxy()
{
    m_proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    const bool https = url().scheme() == QLatin1String("https");
    // The manager's own proxy or factory, else the one the settings put in use (also for an
    // address on this machine), else what Qt chooses.
    QList<QNetworkProxy> candidates;
    const QNetworkProxyQuery query(url());
    const QNetworkProxy inUse = service::proxyInUse();
    if (m_manager && m_manager->proxy().type() != QNetworkProxy::DefaultProxy)
        candidates.append(m_manager->proxy());
    else if (m_manager && m_manager->proxyFactory())
        candidates = m_manager->proxyFactory()->queryProxy(query);
    else if (inUse.type() != QNetworkProxy::DefaultProxy)
        candidates.append(inUse);
    else
        candidates = QNetworkProxyFactory::proxyForQuery(query);
    // The first that can carry the request, as the manager chooses: a caching proxy cannot
    // tunnel, and one of another kind (FTP) carries no HTTP.
    for (const QNetworkProxy &p : candidates) {
        const QNetworkProxy::ProxyType type = p.type();
        if (type == QNetworkProxy::NoProxy || type == QNetworkProxy::Socks5Proxy || type == QNetworkProxy::HttpProxy
            || (type == QNetworkProxy::HttpCachingProxy && !https)) {
            m_proxy = p;
            break;
        }
    }
    const bool httpProxy = m_proxy.type() == QNetworkProxy::HttpProxy || m_proxy.type() == QNetworkProxy::HttpCachingProxy;
    m_forwardingProxy = !https && httpProxy;
    m_tunnel = https && httpProxy ? Tunnel::Own : Tunnel::None;
}

void ServiceReply::begin()
{
    if (isFinished())
        return;
    const QUrl target = url();
    const QString scheme = target.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        fail(ProtocolUnknownError, QStringLiteral("Protocol \"%1\" is unknown").arg(scheme));
        return;
    }
    if (target.host().isEmpty()) {
        fail(HostNotFoundError, QStringLiteral("No host name given"));
        return;
    }
    chooseProxy();
    m_clock.start();
    m_stage = Stage::Connecting;
    if (m_idleMs > 0) {
        m_idle = new QTimer(this);
        m_idle->setSingleShot(true);
        connect(m_idle, &QTimer::timeout, this,
                [this] { fail(TimeoutError, QStringLiteral("nothing came for %1 ms").arg(m_idleMs)); });
        m_idle->start(m_idleMs);
    }
    openConnection();
}

void ServiceReply::openConnection()
{
    const QUrl target = url();
    const QString scheme = target.scheme();
    const quint16 port = quint16(target.port(defaultPort(scheme)));
    if (scheme == QLatin1String("https")) {
        if (!QSslSocket::supportsSsl()) {
            fail(SslHandshakeFailedError, QStringLiteral("TLS is not available"));
            return;
        }
        auto *ssl = new QSslSocket(this);
        m_socket = ssl;
        ssl->setSslConfiguration(m_sslConfiguration);
        if (m_ignoreAllSslErrors)
            ssl->ignoreSslErrors();
        else if (!m_ignoredSslErrors.isEmpty())
            ssl->ignoreSslErrors(m_ignoredSslErrors);
        connect(ssl, &QSslSocket::encrypted, this, [this] {
            setAttribute(QNetworkRequest::ConnectionEncryptedAttribute, true);
            emit encrypted();
            connected();
        });
        connect(ssl, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), this,
                [this, ssl](const QList<QSslError> &errors) {
                    // Whoever listens may ignore them (ignoreSslErrors), as for any reply.
                    emit sslErrors(errors);
                    if (m_ignoreAllSslErrors) {
                        ssl->ignoreSslErrors();
                        return;
                    }
                    bool all = !m_ignoredSslErrors.isEmpty();
                    for (const QSslError &e : errors)
                        all = all && m_ignoredSslErrors.contains(e);
                    if (all)
                        ssl->ignoreSslErrors();
                });
    } else {
        m_socket = new QTcpSocket(this);
    }
    m_opened = true;
    m_socketConnected = false;
    m_tunnelOpening = m_tunnel == Tunnel::Own;
    // First the connection itself (for https before its handshake): from here on the proxy
    // has done its part, unless it is still to be asked for the tunnel.
    connect(m_socket, &QAbstractSocket::connected, this, [this] {
        if (m_tunnelOpening) {
            askForTunnel();
            return;
        }
        m_socketConnected = true;
        if (!qobject_cast<QSslSocket *>(m_socket))
            connected();
    });
    connect(m_socket, &QIODevice::readyRead, this, &ServiceReply::socketReadable);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &ServiceReply::socketFailed);
    connect(m_socket, &QIODevice::bytesWritten, this, &ServiceReply::touch);
    // A forwarding proxy, and one asked for a tunnel here, are connected to directly (the TLS
    // of https begins once the tunnel is open); a tunnel of Qt's socket or SOCKS is the
    // socket's (a caching proxy tunnels as an HTTP proxy).
    const bool toProxy = m_forwardingProxy || m_tunnelOpening;
    QNetworkProxy socketProxy = m_proxy;
    if (toProxy)
        socketProxy = QNetworkProxy(QNetworkProxy::NoProxy);
    else if (socketProxy.type() == QNetworkProxy::HttpCachingProxy)
        socketProxy.setType(QNetworkProxy::HttpProxy);
    m_socket->setProxy(socketProxy);
    if (toProxy)
        m_socket->connectToHost(m_proxy.hostName(), m_proxy.port());
    else if (auto *ssl = qobject_cast<QSslSocket *>(m_socket))
        ssl->connectToHostEncrypted(target.host(), port);
    else
        m_socket->connectToHost(target.host(), port);
}

void ServiceReply::touch()
{
    if (m_idle && !isFinished())
        m_idle->start(m_idleMs);
}

void ServiceReply::connected()
{
    if (isFinished() || m_requestSent)
        return;
    touch();
    const QUrl target = url();
    const QNetworkRequest req = request();
    QByteArray path;
    if (m_forwardingProxy) {
        QUrl absolute = target;
        if (absolute.path().isEmpty())
            absolute.setPath(QStringLiteral("/"));
        path = absolute.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    } else {
        path = target.path(QUrl::FullyEncoded).toLatin1();
        if (path.isEmpty())
            path = "/";
        if (target.hasQuery())
            path += '?' + target.query(QUrl::FullyEncoded).toLatin1();
    }
    QByteArray host = target.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (target.port() != -1 && target.port() != defaultPort(target.scheme()))
        host += ':' + QByteArray::number(target.port());

    const bool head = m_operation == QNetworkAccessManager::HeadOperation;
    QByteArray out = (head ? "HEAD " : "POST ") + path + " HTTP/1.1\r\nHost: " + host + "\r\n";
    bool contentType = false, userAgent = false, language = false, cookie = false;
    for (const QByteArray &name : req.rawHeaderList()) {
        const QByteArray lower = name.toLower();
        // The framing and the connection are this exchange's own.
        if (lower == "host" || lower == "content-length" || lower == "connection" || lower == "transfer-encoding"
            || lower == "accept-encoding" || lower == "keep-alive" || lower.startsWith("proxy-")
            || (head && lower == "content-type"))
            continue;
        contentType = contentType || lower == "content-type";
        userAgent = userAgent || lower == "user-agent";
        language = language || lower == "accept-language";
        cookie = cookie || lower == "cookie";
        out += name + ": " + req.rawHeader(name) + "\r\n";
    }
    if (!contentType && !head)
        out += "Content-Type: application/x-www-form-urlencoded\r\n";
    if (!language)
        out += "Accept-Language: " + acceptLanguage() + "\r\n";
    if (!userAgent)
        out += "User-Agent: Mozilla/5.0\r\n";
    if (!cookie && m_manager && m_manager->cookieJar()) {
        QByteArray cookies;
        for (const QNetworkCookie &c : m_manager->cookieJar()->cookiesForUrl(target))
            cookies += (cookies.isEmpty() ? QByteArray() : QByteArray("; ")) + c.toRawForm(QNetworkCookie::NameAndValueOnly);
        if (!cookies.isEmpty())
            out += "Cookie: " + cookies + "\r\n";
    }
    if (m_forwardingProxy && !m_proxy.user().isEmpty())
        out += "Proxy-Authorization: Basic " + (m_proxy.user() + QLatin1Char(':') + m_proxy.password()).toUtf8().toBase64()
               + "\r\n";
    if (!head)
        out += "Content-Length: " + QByteArray::number(m_requestBody.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += m_requestBody;
    m_requestSent = true;
    m_stage = Stage::StatusLine;
    m_socket->write(out);
    // A forwarding proxy may answer the request itself and ask for a tunnel: kept till then.
    if (!m_forwardingProxy)
        m_requestBody.clear();
}

bool ServiceReply::waitingForProxy() const
{
    return m_opened && m_proxy.type() != QNetworkProxy::NoProxy && !m_socketConnected;
}

void ServiceReply::setCause(const QString &cause, ProxyFault proxyFault)
{
    m_cause = cause;
    m_proxyFault = proxyFault;
}

bool ServiceReply::answerProxyChallenge()
{
    const QStringList schemes = proxyLoginSchemes(m_headers);
    bool basic = false;
    for (const QString &s : schemes)
        basic = basic || s.compare(QLatin1String("Basic"), Qt::CaseInsensitive) == 0;
    LOG_PROCESS("Proxy asks for a login: %s", schemes.join(QLatin1Char(',')).toUtf8().constData());
    if (m_proxy.user().isEmpty()) {
        setCause(QStringLiteral("代理服务器要求登录，但代理设置中没有填写用户名和密码"), ProxyFault::Login);
        return false;
    }
    if (basic || schemes.isEmpty()) {
        setCause(QStringLiteral("代理服务器不接受代理设置中的用户名和密码"), ProxyFault::Login);
        return false;
    }
    // The proxy answered the request itself: it never reached the service, so it goes again,
    // once, through a tunnel, whose login (Digest, NTLM, Basic) is answered as it is asked.
    m_challengeSchemes = schemes;
    m_forwardingProxy = false;
    m_tunnel = Tunnel::Own;
    reconnect();
    return true;
}

void ServiceReply::reconnect()
{
    releaseSocket();
    m_requestSent = false;
    m_socketConnected = false;
    m_anyByte = false;
    m_stage = Stage::Connecting;
    m_in.clear();
    m_headerBytes = 0;
    m_status = 0;
    m_reason.clear();
    m_headers.clear();
    touch();
    openConnection();
}

void ServiceReply::askForTunnel()
{
    if (isFinished() || !m_socket)
        return;
    touch();
    const QUrl target = url();
    QByteArray host = target.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const QByteArray authority = host + ':' + QByteArray::number(target.port(defaultPort(target.scheme())));
    QByteArray out = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\nUser-Agent: Mozilla/5.0\r\n";
    if (m_tunnelBasic)
        out += "Proxy-Authorization: Basic " + (m_proxy.user() + QLatin1Char(':') + m_proxy.password()).toUtf8().toBase64()
               + "\r\n";
    out += "\r\n";
    // The proxy's answer is read as any answer's head is; nothing of the request goes out
    // before the tunnel is open.
    m_stage = Stage::StatusLine;
    m_socket->write(out);
}

void ServiceReply::tunnelAnswered()
{
    const int status = m_status;
    LOG_PROCESS("Proxy answers the tunnel request: %d", status);
    if (status >= 200 && status < 300) {
        if (!m_in.isEmpty()) {
            // The service speaks only after the TLS handshake, or the request: these are the proxy's.
            fail(ProtocolFailure, QStringLiteral("bytes came after the proxy's answer to the tunnel request"));
            return;
        }
        m_tunnelOpening = false;
        m_socketConnected = true; // the proxy has done its part
        m_stage = Stage::Connecting;
        m_headerBytes = 0;
        m_status = 0;
        m_reason.clear();
        m_headers.clear();
        if (auto *ssl = qobject_cast<QSslSocket *>(m_socket)) {
            // The certificate is the service's, checked against its name.
            ssl->setPeerVerifyName(url().host());
            ssl->startClientEncryption();
        } else {
            connected();
        }
        return;
    }
    if (status == 407) {
        const QStringList schemes = proxyLoginSchemes(m_headers);
        LOG_PROCESS("Proxy asks for a login: %s", schemes.join(QLatin1Char(',')).toUtf8().constData());
        bool other = false;
        for (const QString &scheme : schemes)
            other = other || scheme.compare(QLatin1String("Basic"), Qt::CaseInsensitive) != 0;
        if (m_proxy.user().isEmpty()) {
            setCause(QStringLiteral("代理服务器要求登录，但代理设置中没有填写用户名和密码"), ProxyFault::Login);
        } else if (other) {
            // Digest, NTLM: Qt's socket answers them (the strongest it knows) on a tunnel of its own.
            m_tunnel = Tunnel::Socket;
            reconnect();
            return;
        } else if (!m_tunnelBasic) {
            m_tunnelBasic = true;
            reconnect();
            return;
        } else {
            setCause(QStringLiteral("代理服务器不接受代理设置中的用户名和密码"), ProxyFault::Login);
        }
        fail(ProxyAuthenticationRequiredError, QStringLiteral("the proxy answered the tunnel request with 407"));
        return;
    }
    // The proxy's own answer in place of a tunnel (a policy refusing the address or port, a
    // gateway that could not reach the service or had no answer from it in time): nothing of
    // the request went out. Where the proxy had asked for a login of its own kind for
    // forwarding and now refuses the tunnel, that login is what cannot be answered.
    if (!m_challengeSchemes.isEmpty() && (status == 403 || status == 405))
        setCause(unansweredLogin(m_challengeSchemes), ProxyFault::Login);
    else
        setCause(proxyStatusCause(status), ProxyFault::Onward);
    fail(UnknownProxyError, QStringLiteral("the proxy answered the tunnel request with %1").arg(status));
}

void ServiceReply::socketReadable()
{
    if (isFinished() || !m_socket)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    touch();
    m_anyByte = true;
    if (m_stage == Stage::Connecting || m_stage == Stage::Done)
        return; // the TLS layer's, or past the end of the answer
    m_in += bytes;
    parse();
}

void ServiceReply::socketFailed()
{
    if (isFinished() || !m_socket)
        return;
    // What came before the close is read first: it may be the end of the answer, or a proxy's
    // answer that sends the exchange on over a new connection.
    QAbstractSocket *const socket = m_socket;
    if (m_socket->bytesAvailable() > 0)
        socketReadable();
    if (isFinished() || m_socket != socket)
        return;
    const QAbstractSocket::SocketError e = m_socket->error();
    const QString text = m_socket->errorString();
    // The socket is connected, or connecting, to the proxy itself: what fails is the proxy's.
    const bool toProxy = m_forwardingProxy || m_tunnelOpening;
    if (e == QAbstractSocket::RemoteHostClosedError && m_tunnelOpening) {
        fail(ProxyConnectionClosedError, QStringLiteral("the proxy closed the connection before it answered the tunnel request"));
        return;
    }
    if (e == QAbstractSocket::RemoteHostClosedError) {
        if (m_stage == Stage::Body && m_framing == Framing::UntilClose) {
            complete();
            return;
        }
        if (!m_requestSent) {
            // Closed before the request went out (a TLS handshake cut off, say): never sent.
            const bool tls = m_socket->inherits("QSslSocket");
            if (tls)
                setCause(QStringLiteral("与服务器的安全连接（TLS）在建立时被中断"), ProxyFault::None);
            fail(tls ? SslHandshakeFailedError : RemoteHostClosedError,
                 QStringLiteral("the connection was closed before the request was sent"));
            return;
        }
        fail(RemoteHostClosedError, m_in.isEmpty() && m_stage == Stage::StatusLine && m_headerBytes == 0
                                        ? QStringLiteral("the connection was closed before any byte of the answer")
                                        : QStringLiteral("the connection was closed before the whole answer"));
        return;
    }
    NetworkError error = UnknownNetworkError;
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError:
        error = toProxy ? ProxyConnectionRefusedError : ConnectionRefusedError;
        break;
    case QAbstractSocket::HostNotFoundError:
        error = toProxy ? ProxyNotFoundError : HostNotFoundError;
        break;
    case QAbstractSocket::SocketTimeoutError: error = TimeoutError; break;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: error = SslHandshakeFailedError; break;
    case QAbstractSocket::ProxyAuthenticationRequiredError: error = ProxyAuthenticationRequiredError; break;
    case QAbstractSocket::ProxyConnectionRefusedError: error = ProxyConnectionRefusedError; break;
    case QAbstractSocket::ProxyConnectionClosedError: error = ProxyConnectionClosedError; break;
    case QAbstractSocket::ProxyConnectionTimeoutError: error = ProxyTimeoutError; break;
    case QAbstractSocket::ProxyNotFoundError: error = ProxyNotFoundError; break;
    case QAbstractSocket::ProxyProtocolError: error = UnknownProxyError; break;
    default: break;
    }
    // Qt's socket opens the tunnel after its own login (Digest, NTLM) and tells the proxy's
    // other answers only as errors: 403 and 405 refuse, 503 and 404 are a refused connection
    // and an unknown name (the proxy's, not the socket's own: the proxy was reached), any other
    // status is a protocol error. The proxy was reached and answered before, so none of them
    // is one of reaching it, and nothing of the request went out. A refusal where the proxy
    // asked for a login of its own kind for forwarding first: that login cannot be answered.
    const bool socketTunnel = m_tunnel == Tunnel::Socket && !m_requestSent;
    if (e == QAbstractSocket::ProxyAuthenticationRequiredError) {
        setCause(m_proxy.user().isEmpty() ? QStringLiteral("代理服务器要求登录，但代理设置中没有填写用户名和密码")
                                          : QStringLiteral("代理服务器不接受代理设置中的用户名和密码"),
                 ProxyFault::Login);
    } else if (socketTunnel && e == QAbstractSocket::SocketAccessError) {
        if (!m_challengeSchemes.isEmpty())
            setCause(unansweredLogin(m_challengeSchemes), ProxyFault::Login);
        else
            setCause(QStringLiteral("代理服务器拒绝转接到服务器的连接"), ProxyFault::Onward);
        error = UnknownProxyError;
    } else if (socketTunnel && e == QAbstractSocket::ProxyProtocolError) {
        setCause(QStringLiteral("代理服务器没有建立到服务器的连接"), ProxyFault::Onward);
    } else if (socketTunnel && (e == QAbstractSocket::ConnectionRefusedError || e == QAbstractSocket::HostNotFoundError)) {
        setCause(proxyStatusCause(e == QAbstractSocket::ConnectionRefusedError ? 503 : 404), ProxyFault::Onward);
    }
    fail(error, text);
}

void ServiceReply::parse()
{
    for (;;) {
        if (isFinished())
            return;
        switch (m_stage) {
        case Stage::StatusLine:
            if (!parseStatusLine())
                return;
            break;
        case Stage::Headers:
            if (!parseHeaders())
                return;
            break;
        case Stage::Body:
            if (!parseBody())
                return;
            break;
        default:
            return;
        }
    }
}

bool ServiceReply::parseStatusLine()
{
    // Bytes that cannot begin "HTTP/" are no HTTP answer: said at once, not after a wait.
    static const QByteArray prefix("HTTP/");
    const int known = qMin(m_in.size(), prefix.size());
    if (m_in.left(known) != prefix.left(known)) {
        fail(ProtocolFailure, QStringLiteral("the answer is not HTTP"));
        return false;
    }
    QByteArray line;
    if (!takeLine(m_in, &line)) {
        if (m_in.size() > kMaxLineBytes)
            fail(ProtocolFailure, QStringLiteral("the answer is not HTTP (no status line)"));
        return false;
    }
    m_headerBytes += line.size() + 2;
    // "HTTP/1.x SP 3DIGIT [SP reason]"
    const bool shape = line.size() >= 12 && line.startsWith("HTTP/1.") && line.at(7) >= '0' && line.at(7) <= '9'
                       && line.at(8) == ' ' && (line.size() == 12 || line.at(12) == ' ');
    bool numeric = false;
    const int status = shape ? line.mid(9, 3).toInt(&numeric) : 0;
    if (!shape || !numeric || status < 100 || status > 599 || line.mid(9, 3).contains('+') || line.mid(9, 3).contains('-')) {
        fail(ProtocolFailure, QStringLiteral("the answer is not HTTP (status line \"%1\")")
                                  .arg(QString::fromLatin1(line.left(60).toPercentEncoding(" /.:"))));
        return false;
    }
    m_status = status;
    m_reason = line.mid(13).trimmed();
    m_headers.clear();
    m_stage = Stage::Headers;
    return true;
}

bool ServiceReply::parseHeaders()
{
    QByteArray line;
    while (takeLine(m_in, &line)) {
        m_headerBytes += line.size() + 2;
        if (m_headerBytes > kMaxHeaderBytes) {
            fail(ProtocolFailure, QStringLiteral("the headers of the answer are longer than %1 bytes").arg(kMaxHeaderBytes));
            return false;
        }
        if (line.isEmpty()) {
            headersDone();
            return !isFinished();
        }
        if ((line.at(0) == ' ' || line.at(0) == '\t') && !m_headers.isEmpty()) {
            m_headers.last().second += ' ' + line.trimmed(); // a folded line continues the header
            continue;
        }
        const int colon = line.indexOf(':');
        const QByteArray name = colon > 0 ? line.left(colon) : QByteArray();
        if (!isToken(name) || m_headers.size() >= kMaxHeaders) {
            fail(ProtocolFailure, QStringLiteral("a header line of the answer is not HTTP"));
            return false;
        }
        m_headers.append({name, line.mid(colon + 1).trimmed()});
    }
    if (m_in.size() > kMaxLineBytes || m_headerBytes + m_in.size() > kMaxHeaderBytes) {
        fail(ProtocolFailure, QStringLiteral("the headers of the answer are longer than %1 bytes").arg(kMaxHeaderBytes));
        return false;
    }
    return false;
}

void ServiceReply::headersDone()
{
    if (m_status >= 100 && m_status < 200) {
        if (m_status == 101) {
            fail(ProtocolFailure, QStringLiteral("the answer switches protocols, which was not asked for"));
            return;
        }
        m_stage = Stage::StatusLine; // an interim answer: the real one follows
        return;
    }
    if (m_tunnelOpening) {
        tunnelAnswered();
        return;
    }
    if (m_status == 407 && m_forwardingProxy && answerProxyChallenge())
        return;
    // Repeated headers are joined as the manager joins them.
    QList<QPair<QByteArray, QByteArray>> joined;
    QByteArray length, transfer, encoding;
    bool lengthConflict = false;
    bool coded = false;
    for (const auto &h : m_headers)
        coded = coded || h.first.toLower() == "transfer-encoding";
    for (const auto &h : m_headers) {
        const QByteArray lower = h.first.toLower();
        // A length beside a transfer coding is none: the coding frames the body, and the
        // length is not told on to whoever reads the reply.
        if (lower == "content-length" && coded)
            continue;
        if (lower == "content-length") {
            if (!length.isNull() && length != h.second)
                lengthConflict = true;
            length = h.second;
        } else if (lower == "transfer-encoding") {
            transfer += (transfer.isEmpty() ? QByteArray() : QByteArray(",")) + h.second.toLower().replace(' ', "");
        } else if (lower == "content-encoding") {
            encoding += (encoding.isEmpty() ? QByteArray() : QByteArray(",")) + h.second.toLower();
        } else if (lower == "set-cookie" && m_manager && m_manager->cookieJar()) {
            m_manager->cookieJar()->setCookiesFromUrl(QNetworkCookie::parseCookies(h.second), url());
        }
        bool merged = false;
        for (auto &j : joined) {
            if (j.first.toLower() == lower) {
                j.second += (lower == "set-cookie" ? QByteArray("\n") : QByteArray(", ")) + h.second;
                merged = true;
                break;
            }
        }
        if (!merged)
            joined.append(h);
    }
    if (!encoding.isEmpty() && encoding != "identity") {
        fail(ProtocolFailure, QStringLiteral("the answer is encoded (%1), which was not asked for").arg(QString::fromLatin1(encoding)));
        return;
    }
    // The answer to a HEAD has no body, whatever length it tells (that of the GET's body).
    const bool noBody = m_status == 204 || m_status == 304 || m_operation == QNetworkAccessManager::HeadOperation;
    if (noBody) {
        m_framing = Framing::None;
    } else if (!transfer.isEmpty()) {
        if (transfer != "chunked") {
            fail(ProtocolFailure, QStringLiteral("the answer's transfer coding (%1) cannot be read").arg(QString::fromLatin1(transfer)));
            return;
        }
        m_framing = Framing::Chunked;
        m_chunkStage = ChunkStage::Size;
    } else if (!length.isNull()) {
        bool ok = false;
        const qint64 n = length.toLongLong(&ok);
        if (!ok || n < 0 || lengthConflict || length.startsWith('+')) {
            fail(ProtocolFailure, QStringLiteral("the answer's Content-Length is not a length"));
            return;
        }
        m_framing = n == 0 ? Framing::None : Framing::Length;
        m_remaining = n;
        m_total = n;
    } else {
        m_framing = Framing::UntilClose;
    }
    for (const auto &h : joined)
        setRawHeader(h.first, h.second);
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, m_reason);
    setAttribute(QNetworkRequest::HttpPipeliningWasUsedAttribute, false);
    setAttribute(QNetworkRequest::Http2WasUsedAttribute, false);
    if (m_status == 301 || m_status == 302 || m_status == 303 || m_status == 305 || m_status == 307 || m_status == 308) {
        const QByteArray location = rawHeader("Location");
        if (!location.isEmpty())
            setAttribute(QNetworkRequest::RedirectionTargetAttribute, QUrl::fromEncoded(location));
    }
    m_stage = Stage::Body;
    emit metaDataChanged();
    if (isFinished())
        return;
    if (m_framing == Framing::None)
        complete();
}

void ServiceReply::takeBody(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    m_body += bytes;
    m_received += bytes.size();
    emit readyRead();
    if (!isFinished())
        emit downloadProgress(m_received, m_total);
}

bool ServiceReply::parseBody()
{
    switch (m_framing) {
    case Framing::None:
        complete();
        return false;
    case Framing::UntilClose:
        takeBody(m_in);
        m_in.clear();
        return false;
    case Framing::Length: {
        const QByteArray piece = m_in.left(int(qMin<qint64>(m_remaining, m_in.size())));
        m_in.remove(0, piece.size());
        m_remaining -= piece.size();
        takeBody(piece);
        if (!isFinished() && m_remaining == 0)
            complete();
        return false;
    }
    case Framing::Chunked:
        break;
    }
    for (;;) {
        if (isFinished())
            return false;
        QByteArray line;
        switch (m_chunkStage) {
        case ChunkStage::Size: {
            if (!takeLine(m_in, &line)) {
                if (m_in.size() > 1024)
                    fail(ProtocolFailure, QStringLiteral("a chunk size of the answer is not HTTP"));
                return false;
            }
            const int semicolon = line.indexOf(';');
            const QByteArray digits = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
            bool ok = false;
            const qint64 size = digits.toLongLong(&ok, 16);
            if (!ok || size < 0 || digits.isEmpty() || digits.size() > 15 || digits.startsWith('+') || digits.startsWith('-')) {
                fail(ProtocolFailure, QStringLiteral("a chunk size of the answer is not HTTP"));
                return false;
            }
            if (size == 0) {
                m_chunkStage = ChunkStage::Trailer;
            } else {
                m_remaining = size;
                m_chunkStage = ChunkStage::Data;
            }
            break;
        }
        case ChunkStage::Data: {
            if (m_in.isEmpty())
                return false;
            const QByteArray piece = m_in.left(int(qMin<qint64>(m_remaining, m_in.size())));
            m_in.remove(0, piece.size());
            m_remaining -= piece.size();
            takeBody(piece);
            if (m_remaining == 0)
                m_chunkStage = ChunkStage::DataEnd;
            break;
        }
        case ChunkStage::DataEnd:
            if (!takeLine(m_in, &line)) {
                if (m_in.size() > 2)
                    fail(ProtocolFailure, QStringLiteral("a chunk of the answer is longer than its size"));
                return false;
            }
            if (!line.isEmpty()) {
                fail(ProtocolFailure, QStringLiteral("a chunk of the answer is longer than its size"));
                return false;
            }
            m_chunkStage = ChunkStage::Size;
            break;
        case ChunkStage::Trailer:
            if (!takeLine(m_in, &line)) {
                if (m_in.size() > kMaxLineBytes)
                    fail(ProtocolFailure, QStringLiteral("a trailer of the answer is not HTTP"));
                return false;
            }
            if (line.isEmpty()) {
                complete();
                return false;
            }
            break;
        }
    }
}

void ServiceReply::complete()
{
    if (isFinished())
        return;
    m_stage = Stage::Done;
    releaseSocket();
    if (m_status >= 400)
        setError(statusError(m_status), QStringLiteral("Error transferring %1 - server replied: %2")
                                            .arg(url().toString(QUrl::RemoveUserInfo), QString::fromLatin1(m_reason)));
    const NetworkError code = error();
    if (code != NoError)
        emit errorOccurred(code);
    end();
}

void ServiceReply::fail(QNetworkReply::NetworkError code, const QString &text)
{
    if (isFinished())
        return;
    // Bytes that are no HTTP answer to the tunnel request are the proxy's, not the service's.
    if (m_tunnelOpening && code == ProtocolFailure)
        code = UnknownProxyError;
    m_stage = Stage::Done;
    releaseSocket();
    setError(code, text);
    emit errorOccurred(code);
    end();
}

void ServiceReply::end()
{
    if (m_idle)
        m_idle->stop();
    setFinished(true);
    if (m_holdsSlot && m_manager) {
        m_holdsSlot = false;
        ConnectionPool::of(*m_manager)->release(m_slotKey);
    }
    emit readChannelFinished();
    emit finished();
}

void ServiceReply::releaseSocket()
{
    if (!m_socket)
        return;
    QAbstractSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void ServiceReply::abort()
{
    if (isFinished())
        return;
    fail(OperationCanceledError, QStringLiteral("Operation canceled"));
}

void ServiceReply::close()
{
    abort();
    QNetworkReply::close();
}

} // namespace service
