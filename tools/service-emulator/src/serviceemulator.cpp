#include "serviceemulator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace emulator {

const QString ServiceEmulator::CloudBase = QStringLiteral("/capital-cloud-api");
const QString ServiceEmulator::IdentityBase = QStringLiteral("/capital-idm");

namespace {

QString collapseSlashes(QString path)
{
    static const QRegularExpression many(QStringLiteral("/{2,}"));
    path.replace(many, QStringLiteral("/"));
    return path;
}

QByteArray decodeComponent(QByteArray text)
{
    text.replace('+', ' ');
    return QByteArray::fromPercentEncoding(text);
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    default: return "Status";
    }
}

} // namespace

QString Request::field(const QString &name) const
{
    for (const auto &f : form)
        if (f.first == name)
            return f.second;
    return QString();
}

bool Request::hasField(const QString &name) const
{
    for (const auto &f : form)
        if (f.first == name)
            return true;
    return false;
}

Response json(const QJsonObject &object, int status)
{
    Response r;
    r.status = status;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

Response ok(const QJsonValue &result)
{
    QJsonObject o;
    o.insert(QStringLiteral("success"), true);
    o.insert(QStringLiteral("errorCode"), QString());
    o.insert(QStringLiteral("errorMsg"), QString());
    o.insert(QStringLiteral("result"), result);
    return json(o);
}

Response refuse(const QString &errorCode, const QString &errorMsg)
{
    QJsonObject o;
    o.insert(QStringLiteral("success"), false);
    o.insert(QStringLiteral("errorCode"), errorCode);
    o.insert(QStringLiteral("errorMsg"), errorMsg);
    o.insert(QStringLiteral("result"), QJsonValue());
    return json(o);
}

ServiceEmulator::ServiceEmulator(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &ServiceEmulator::onNewConnection);
    registerDefaultRoutes();
}

ServiceEmulator::~ServiceEmulator()
{
    m_server->close();
}

QString ServiceEmulator::defaultFixturesDir()
{
    return QStringLiteral(LUMO_EMULATOR_FIXTURES);
}

bool ServiceEmulator::loadFixtures(const QString &dir)
{
    const QDir d(dir.isEmpty() ? defaultFixturesDir() : dir);
    const QStringList files = d.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return false;
    for (const QString &name : files) {
        QFile f(d.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
        if (err.error != QJsonParseError::NoError || !doc.isObject())
            return false;
        m_fixtures.insert(QFileInfo(name).completeBaseName(), doc.object());
    }
    // Files served by GET (update packages) lie under static/ with their URL path.
    const QString staticRoot = d.filePath(QStringLiteral("static"));
    if (QFileInfo(staticRoot).isDir()) {
        QDir root(staticRoot);
        const QStringList all = root.entryList(QDir::Files);
        for (const QString &name : all) {
            QFile f(root.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                m_static.insert(QStringLiteral("/anaylzeupdate/") + name, f.readAll());
        }
    }
    return true;
}

bool ServiceEmulator::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 ServiceEmulator::port() const
{
    return m_server->serverPort();
}

QString ServiceEmulator::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void ServiceEmulator::addRoute(const QString &path, Handler handler)
{
    m_routes.insert(collapseSlashes(path), std::move(handler));
}

bool ServiceEmulator::hasRoute(const QString &path) const
{
    return m_routes.contains(collapseSlashes(path));
}

QStringList ServiceEmulator::routes() const
{
    return m_routes.keys();
}

void ServiceEmulator::setStaticFile(const QString &path, const QByteArray &content)
{
    m_static.insert(collapseSlashes(path), content);
}

void ServiceEmulator::setRedirect(const QString &path, const QString &location)
{
    if (location.isEmpty())
        m_redirects.remove(collapseSlashes(path));
    else
        m_redirects.insert(collapseSlashes(path), location);
}

void ServiceEmulator::setFault(const QString &path, const Fault &fault)
{
    if (fault.kind == Fault::None)
        m_faults.remove(collapseSlashes(path));
    else
        m_faults.insert(collapseSlashes(path), fault);
}

void ServiceEmulator::clearFaults()
{
    m_faults.clear();
}

QList<Request> ServiceEmulator::requestsTo(const QString &path) const
{
    const QString key = collapseSlashes(path);
    QList<Request> out;
    for (const Request &r : m_requests)
        if (r.path == key)
            out.append(r);
    return out;
}

QPair<QString, QString> ServiceEmulator::issueTokens(const QString &companyCode)
{
    // Tokens carry "+", "/" and "=" on purpose: a client that does not encode its form
    // values corrupts them.
    auto token = [] {
        QByteArray raw(24, Qt::Uninitialized);
        for (char &c : raw)
            c = char(QRandomGenerator::global()->bounded(256));
        QByteArray b = raw.toBase64();
        return QString::fromLatin1(b.left(10) + "+/" + b.mid(10) + "=");
    };
    const QString access = token();
    const QString refresh = token();
    m_accessTokens.insert(access, companyCode);
    m_refreshTokens.insert(refresh, companyCode);
    return {access, refresh};
}

QJsonObject ServiceEmulator::company(const QString &code) const
{
    const QJsonArray list = m_fixtures.value(QStringLiteral("companies")).value(QStringLiteral("companies")).toArray();
    for (const QJsonValue &v : list)
        if (v.toObject().value(QStringLiteral("companyCode")).toString() == code)
            return v.toObject();
    return QJsonObject();
}

QString ServiceEmulator::companyServicePath(const QString &code)
{
    return QStringLiteral("/company-api/") + code;
}

void ServiceEmulator::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void ServiceEmulator::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request;
        request.method = QString::fromLatin1(requestLine.value(0));
        QByteArray target = requestLine.value(1);
        const int q = target.indexOf('?');
        if (q >= 0)
            target.truncate(q);
        request.rawPath = QString::fromUtf8(QByteArray::fromPercentEncoding(target));
        request.path = collapseSlashes(request.rawPath);
        int contentLength = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QString name = QString::fromLatin1(line.left(colon).trimmed()).toLower();
            const QString value = QString::fromUtf8(line.mid(colon + 1).trimmed());
            request.headers.insert(name, value);
            if (name == QLatin1String("content-length"))
                contentLength = value.toInt();
        }
        const int total = headerEnd + 4 + contentLength;
        if (buffer.size() < total)
            return;
        request.body = buffer.mid(headerEnd + 4, contentLength);
        buffer.remove(0, total);
        if (!request.body.isEmpty()) {
            for (const QByteArray &part : request.body.split('&')) {
                const int eq = part.indexOf('=');
                request.form.append({QString::fromUtf8(decodeComponent(eq < 0 ? part : part.left(eq))),
                                     QString::fromUtf8(decodeComponent(eq < 0 ? QByteArray() : part.mid(eq + 1)))});
            }
        }
        dispatch(socket, request);
    }
}

void ServiceEmulator::dispatch(QTcpSocket *socket, Request request)
{
    m_requests.append(request);
    emit requestReceived(request.path);

    // A fault that replaces the whole answer stands for a request the service never carried
    // out: the handler does not run, so the refused request changes no service state.
    const auto pending = m_faults.constFind(request.path);
    const bool replaced = pending != m_faults.constEnd()
                          && (pending->kind == Fault::Http500 || pending->kind == Fault::NonJson
                              || pending->kind == Fault::EmptyBody || pending->kind == Fault::Refuse
                              || pending->kind == Fault::TokenExpiredOnce || pending->kind == Fault::NoAnswer);
    Response response;
    if (replaced) {
        // filled in below
    } else if (m_redirects.contains(request.path)) {
        response.status = 302;
        response.body.clear();
        response.headers.append({"Location", m_redirects.value(request.path).toUtf8()});
    } else if (request.method == QLatin1String("GET") && m_static.contains(request.path)) {
        response.contentType = "application/octet-stream";
        response.body = m_static.value(request.path);
    } else if (const Handler *handler = findRoute(request)) {
        response = (*handler)(request);
    } else {
        response = refuse(QStringLiteral("error.404"), QStringLiteral("no such service function: ") + request.path);
        response.status = 404;
    }

    const auto faultIt = m_faults.find(request.path);
    if (faultIt != m_faults.end()) {
        const Fault fault = faultIt.value();
        switch (fault.kind) {
        case Fault::None:
            break;
        case Fault::Http500: {
            response = ok(QJsonObject());
            response.status = fault.status;
            break;
        }
        case Fault::NonJson:
            response.status = 200;
            response.contentType = "text/html";
            response.body = "<html><body>service maintenance</body></html>";
            break;
        case Fault::EmptyBody:
            response.status = 200;
            response.body.clear();
            break;
        case Fault::MissingSuccess: {
            QJsonObject o = QJsonDocument::fromJson(response.body).object();
            o.remove(QStringLiteral("success"));
            response = json(o);
            break;
        }
        case Fault::Refuse:
            response = refuse(fault.errorCode, fault.errorMsg);
            break;
        case Fault::TokenExpiredOnce:
            response = refuse(QStringLiteral("error.00006"), QStringLiteral("accessToken已过期"));
            m_faults.erase(faultIt);
            break;
        case Fault::Delay: {
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(fault.delayMs, this, [this, guard, response] {
                if (guard)
                    send(guard, response);
            });
            return;
        }
        case Fault::NoAnswer:
            return;
        }
    }
    send(socket, response);
}

const Handler *ServiceEmulator::findRoute(Request &request) const
{
    auto exact = m_routes.find(request.path);
    if (exact != m_routes.end())
        return &exact.value();
    // Patterns: a "*" segment matches any one segment, which is handed to the handler.
    const QStringList segments = request.path.split(QLatin1Char('/'));
    for (auto it = m_routes.begin(); it != m_routes.end(); ++it) {
        if (!it.key().contains(QLatin1Char('*')))
            continue;
        const QStringList pattern = it.key().split(QLatin1Char('/'));
        if (pattern.size() != segments.size())
            continue;
        QStringList args;
        bool match = true;
        for (int i = 0; i < pattern.size() && match; ++i) {
            if (pattern.at(i) == QLatin1String("*"))
                args.append(segments.at(i));
            else
                match = pattern.at(i) == segments.at(i);
        }
        if (match) {
            request.pathArgs = args;
            return &it.value();
        }
    }
    return nullptr;
}

void ServiceEmulator::send(QTcpSocket *socket, const Response &response)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &h : response.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    out += response.body;
    socket->write(out);
}

void ServiceEmulator::registerDefaultRoutes()
{
    registerLoginRoutes(*this);
    registerMarketRoutes(*this);
    registerRelationRoutes(*this);
    registerHolderInfoRoutes(*this);
    registerOrgInfoRoutes(*this);
}

} // namespace emulator
