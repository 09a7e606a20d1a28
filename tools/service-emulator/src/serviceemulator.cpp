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
#include <memory>

namespace emulator {

const QString ServiceEmulator::CloudBase = QStringLiteral("/capital-cloud-api");
const QString ServiceEmulator::IdentityBase = QStringLiteral("/capital-idm");
const QString ServiceEmulator::ControlPath = QStringLiteral("/emulator/fault");

namespace {

// Closes the connection once `ms` have passed (0: once the present request is done with),
// unless it went before.
void closeAfter(QTcpSocket *socket, int ms)
{
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(ms, socket, [guard] {
        if (guard)
            guard->disconnectFromHost();
    });
}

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

// Every value under v of the wrong type: numbers as the text "x1", texts as a number too
// large for any integer, booleans as "x1"; objects and lists keep their shape.
QJsonValue wrongTypes(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Double:
    case QJsonValue::Bool:
        return QStringLiteral("x1");
    case QJsonValue::String:
        return 12345678901234567890.0;
    case QJsonValue::Array: {
        QJsonArray out;
        for (const QJsonValue &e : v.toArray())
            out.append(wrongTypes(e));
        return out;
    }
    case QJsonValue::Object: {
        QJsonObject out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), wrongTypes(it.value()));
        return out;
    }
    default:
        return v;
    }
}

const QString kRepeatMarker = QStringLiteral("@@lumo-repeat@@");

// Replaces the first list (lists true) or text under v, depth first, by the marker; what is
// to be repeated goes to *unit: the list's elements, or the text's characters. False when v
// holds none.
bool markFirst(QJsonValue &v, bool lists, QByteArray *unit)
{
    if (lists && v.isArray()) {
        const QByteArray text = QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
        *unit = text.size() > 2 ? text.mid(1, text.size() - 2) : QByteArray("{}");
        v = kRepeatMarker;
        return true;
    }
    if (!lists && v.isString()) {
        *unit = v.toString().isEmpty() ? QByteArray("x") : v.toString().toUtf8().replace('"', ' ').replace('\\', ' ');
        v = kRepeatMarker;
        return true;
    }
    if (v.isObject()) {
        QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            QJsonValue child = it.value();
            if (markFirst(child, lists, unit)) {
                it.value() = child;
                v = o;
                return true;
            }
        }
    }
    return false;
}

// What an oversized answer writes, piece by piece: prefix, unit repeated (joined), suffix.
struct RepeatedBody
{
    QByteArray prefix;
    QByteArray unit;
    QByteArray joiner;
    QByteArray suffix;
    qint64 count = 0;
    qint64 written = 0; // units written
    qint64 size() const { return prefix.size() + count * unit.size() + qMax<qint64>(0, count - 1) * joiner.size() + suffix.size(); }
};

RepeatedBody repeatedBody(const QByteArray &normal, qint64 target)
{
    RepeatedBody b;
    QJsonObject o = QJsonDocument::fromJson(normal).object();
    QJsonValue result = o.value(QStringLiteral("result"));
    QByteArray unit;
    const bool inList = markFirst(result, true, &unit);
    if (!inList && !markFirst(result, false, &unit)) {
        result = QJsonObject{{QStringLiteral("padding"), kRepeatMarker}};
        unit = "x";
    }
    o.insert(QStringLiteral("result"), result);
    const QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Compact);
    const QByteArray marker = '"' + kRepeatMarker.toUtf8() + '"';
    const int at = text.indexOf(marker);
    b.prefix = text.left(at) + (inList ? "[" : "\"");
    b.suffix = (inList ? QByteArray("]") : QByteArray("\"")) + text.mid(at + marker.size());
    b.unit = unit;
    b.joiner = inList ? QByteArray(",") : QByteArray();
    const qint64 room = target - b.prefix.size() - b.suffix.size();
    b.count = qMax<qint64>(1, room / qMax<qint64>(1, unit.size() + b.joiner.size()));
    return b;
}

} // namespace

bool Fault::fromName(const QString &name, Fault *fault)
{
    static const QMap<QString, Kind> kinds{
        {QStringLiteral("none"), None},          {QStringLiteral("hang"), NoAnswer},
        {QStringLiteral("garbage"), Garbage},    {QStringLiteral("wrong-types"), WrongTypes},
        {QStringLiteral("oversize"), Oversize},  {QStringLiteral("close-mid-reply"), CloseMidReply},
        {QStringLiteral("http500"), Http500},    {QStringLiteral("non-json"), NonJson},
        {QStringLiteral("empty"), EmptyBody},    {QStringLiteral("missing-success"), MissingSuccess},
        {QStringLiteral("refuse"), Refuse},      {QStringLiteral("delay"), Delay},
        {QStringLiteral("close-unanswered"), CloseUnanswered}, {QStringLiteral("not-http"), NotHttp},
    };
    const auto it = kinds.constFind(name.trimmed().toLower());
    if (it == kinds.constEnd())
        return false;
    *fault = Fault();
    fault->kind = it.value();
    if (fault->kind == Refuse) {
        fault->errorCode = QStringLiteral("error.00001");
        fault->errorMsg = QStringLiteral("服务暂不可用");
    }
    if (fault->kind == Delay)
        fault->delayMs = 5000;
    return true;
}

QStringList Fault::names()
{
    return {QStringLiteral("none"), QStringLiteral("hang"), QStringLiteral("garbage"), QStringLiteral("wrong-types"),
            QStringLiteral("oversize"), QStringLiteral("close-mid-reply"), QStringLiteral("http500"),
            QStringLiteral("non-json"), QStringLiteral("empty"), QStringLiteral("missing-success"),
            QStringLiteral("refuse"), QStringLiteral("delay"), QStringLiteral("close-unanswered"),
            QStringLiteral("not-http")};
}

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
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    m_port = m_server->serverPort();
    return true;
}

void ServiceEmulator::stopListening()
{
    m_server->close();
}

quint16 ServiceEmulator::port() const
{
    return m_port;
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

const Fault *ServiceEmulator::faultFor(const QString &path) const
{
    if (path == ControlPath)
        return nullptr;
    auto it = m_faults.constFind(path);
    if (it == m_faults.constEnd())
        it = m_faults.constFind(QStringLiteral("*"));
    return it == m_faults.constEnd() ? nullptr : &it.value();
}

Response ServiceEmulator::control(const Request &request)
{
    const QString path = request.hasField(QStringLiteral("path")) ? request.field(QStringLiteral("path")) : QStringLiteral("*");
    const QString mode = request.field(QStringLiteral("mode"));
    Fault fault;
    if (!Fault::fromName(mode, &fault))
        return refuse(QStringLiteral("error.400"), QStringLiteral("unknown mode; one of: ") + Fault::names().join(QStringLiteral(", ")));
    bool parsed = false;
    const qint64 bytes = request.field(QStringLiteral("bytes")).toLongLong(&parsed);
    if (parsed && bytes > 0)
        fault.oversizeBytes = bytes;
    const int delay = request.field(QStringLiteral("delayMs")).toInt(&parsed);
    if (parsed && delay >= 0)
        fault.delayMs = delay;
    if (request.field(QStringLiteral("declareLength")) == QLatin1String("false"))
        fault.declareLength = false;
    if (path == QLatin1String("*") && fault.kind == Fault::None)
        clearFaults();
    else
        setFault(path, fault);
    emit faultSet(path, mode);
    return ok(QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("mode"), mode}});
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
        m_maxOpen = qMax(m_maxOpen, ++m_open);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --m_open;
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void ServiceEmulator::onReadyRead(QTcpSocket *socket)
{
    m_buffers[socket] += socket->readAll();
    for (;;) {
        // Looked up afresh: a request handled may have closed the connection.
        const auto found = m_buffers.find(socket);
        if (found == m_buffers.end())
            return;
        QByteArray &buffer = found.value();
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request;
        request.method = QString::fromLatin1(requestLine.value(0));
        QByteArray target = requestLine.value(1);
        request.target = QString::fromLatin1(target);
        // The absolute form a client sends to a proxy names the same route.
        if (target.startsWith("http://") || target.startsWith("https://")) {
            const int pathStart = target.indexOf('/', target.indexOf("//") + 2);
            target = pathStart < 0 ? QByteArray("/") : target.mid(pathStart);
        }
        const int q = target.indexOf('?');
        if (q >= 0)
            target.truncate(q);
        request.rawPath = QString::fromUtf8(QByteArray::fromPercentEncoding(target));
        request.path = request.rawPath;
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
    // A path with an empty segment names no function, before any route or fault is looked at.
    if (request.path.contains(QLatin1String("//"))) {
        Response refused = refuse(QStringLiteral("error.404"), QStringLiteral("no such service function: ") + request.path);
        refused.status = 404;
        refused.headOnly = request.method == QLatin1String("HEAD");
        send(socket, refused);
        return;
    }
    if (request.path == ControlPath) {
        send(socket, control(request));
        return;
    }

    // A fault that replaces the whole answer stands for a request the service never carried
    // out: the handler does not run, so the refused request changes no service state.
    const Fault *pending = faultFor(request.path);
    const bool replaced = pending
                          && (pending->kind == Fault::Http500 || pending->kind == Fault::NonJson
                              || pending->kind == Fault::EmptyBody || pending->kind == Fault::Refuse
                              || pending->kind == Fault::TokenExpiredOnce || pending->kind == Fault::NoAnswer
                              || pending->kind == Fault::Garbage || pending->kind == Fault::NotHttp);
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

    // A HEAD is answered as its GET would be, without the body.
    response.headOnly = request.method == QLatin1String("HEAD");
    if (pending) {
        const Fault fault = *pending;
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
        case Fault::Garbage: {
            response.status = 200;
            response.contentType = "application/json;charset=UTF-8";
            response.body = "{\"success\":true,\"result\":[{\"";
            quint32 x = 2463534242u;
            for (int i = 0; i < 2048; ++i) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                response.body += char(x & 0xff);
            }
            break;
        }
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
        case Fault::WrongTypes: {
            QJsonObject o = QJsonDocument::fromJson(response.body).object();
            if (o.contains(QStringLiteral("result")))
                o.insert(QStringLiteral("result"), wrongTypes(o.value(QStringLiteral("result"))));
            response = json(o, response.status);
            break;
        }
        case Fault::Refuse:
            response = refuse(fault.errorCode, fault.errorMsg);
            break;
        case Fault::TokenExpiredOnce:
            response = refuse(QStringLiteral("error.00006"), QStringLiteral("accessToken已过期"));
            m_faults.remove(m_faults.contains(request.path) ? request.path : QStringLiteral("*"));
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
        case Fault::Oversize:
            sendRepeated(socket, response, fault);
            return;
        case Fault::CloseUnanswered: {
            // Carried out (the handler ran), never answered; closed once this request is
            // done with.
            closeAfter(socket, 0);
            return;
        }
        case Fault::NotHttp: {
            // What another kind of server on the port might say.
            socket->write("SSH-2.0-OpenSSH_9.2p1\r\n\x00\x00\x01\x14\x08\x14");
            socket->flush();
            closeAfter(socket, 50);
            return;
        }
        case Fault::CloseMidReply: {
            Response half = response;
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + response.contentType + "\r\nContent-Length: "
                              + QByteArray::number(response.body.size()) + "\r\n\r\n";
            socket->write(head + half.body.left(qMax(1, int(response.body.size() / 2))));
            socket->flush();
            closeAfter(socket, 50);
            return;
        }
        }
    }
    response.headOnly = request.method == QLatin1String("HEAD");
    send(socket, response);
}

void ServiceEmulator::sendRepeated(QTcpSocket *socket, const Response &response, const Fault &fault)
{
    auto body = std::make_shared<RepeatedBody>(repeatedBody(response.body, fault.oversizeBytes));
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + response.contentType + "\r\n";
    if (fault.declareLength)
        head += "Content-Length: " + QByteArray::number(body->size()) + "\r\nConnection: keep-alive\r\n\r\n";
    else
        head += "Connection: close\r\n\r\n";
    socket->write(head + body->prefix);
    const bool close = !fault.declareLength;
    QPointer<QTcpSocket> guard(socket);
    // Written as the client takes it: never more than a few pieces wait in the socket.
    auto feed = [guard, body, close] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState || body->written > body->count)
            return;
        QByteArray piece;
        while (piece.size() < 256 * 1024 && body->written < body->count) {
            if (body->written > 0)
                piece += body->joiner;
            piece += body->unit;
            ++body->written;
        }
        if (body->written == body->count) {
            piece += body->suffix;
            ++body->written; // done
        }
        guard->write(piece);
        if (body->written > body->count && close)
            guard->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, this, [guard, feed](qint64) {
        if (guard && guard->bytesToWrite() < 1024 * 1024)
            feed();
    });
    feed();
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
    if (!response.headOnly)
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
    registerWebPageRoutes(*this);
}

} // namespace emulator
