/*
 * Sends requests with bounds on time and size and turns what comes back into a Failure or into
 * checked fields. headBounded and postBounded create a ServiceReply and pass it to bindReply,
 * whose slots mark the reply with a fault and abort it. After the end takeBody checks and reads
 * the bytes, adding marks of its own, so it has to run before readReply, which joins
 * transportFailure (the marks and the network error) with readEnvelope (status, JSON, success).
 * FieldReader then takes single fields out, and failureMessage puts a failure into the user's
 * words.
 */
#include "serviceprotocol.h"

#include "servicereply.h"

#include "common/Logger.h"
#include "common/Messages.h"
#include "common/constants.h"

#include <QJsonDocument>
#include <QLocale>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>
#include <QtNumeric>
#include <cmath>

namespace service {

namespace {

// What bindReply found, kept on the reply for transportFailure.
const char kFaultProperty[] = "lumoServiceFault";
// The limits bindReply was given, kept on the reply so that a later message can name them: the
// time in whole seconds, the bound in bytes.
const char kSecondsProperty[] = "lumoServiceSeconds";
const char kMaxBytesProperty[] = "lumoServiceMaxBytes";
// What the TLS handshake found wrong with the server's certificate (certificateProblem).
const char kCertificateProperty[] = "lumoServiceCertificate";
// Whether the TLS handshake ended well (the reply's encrypted signal came).
const char kEncryptedProperty[] = "lumoServiceEncrypted";

// The first fault wins. Several bound slots can fire for one reply, and the abort itself may raise
// more signals, so a reply already marked or finished is left alone.
void endReply(QNetworkReply *reply, Fault fault, const QString &detail)
{
    if (reply->property(kFaultProperty).isValid() || reply->isFinished())
        return;
    // The mark comes before abort(), which may emit finished before it returns: a listener calling
    // transportFailure there would otherwise find just a cancelled operation and read it as a
    // timeout.
    reply->setProperty(kFaultProperty, int(fault));
    LOG_PROCESS("Error:%s", detail.toUtf8().constData());
    reply->abort();
}

// A larger unit is used where it divides exactly, so the bound is not rounded: 2097152 gives "2
// MB" and 262144 gives "256 KB", while 1536 stays in bytes.
QString sizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 字节").arg(bytes);
}

} // namespace

// An empty code means there is nothing to tell. The order inside a case goes from the most exact
// message to the barest, so a cause or address that was not filled in costs detail but not the
// message.
FailureMessage failureMessage(const Failure &failure)
{
    switch (failure.fault) {
    case Fault::None:
        return {};
    case Fault::Unreachable:
        // E0156 needs both the onward fault and an address, because the address is its first
        // argument. Without the address a known cause is still told, and without a cause the bare
        // I0026 is left.
        if (failure.proxyFault == ProxyFault::Onward && !failure.address.isEmpty())
            return {QStringLiteral("E0156"), failure.address, failureCause(failure)};
        if (!failure.cause.isEmpty())
            return {failure.ofProxy() ? QStringLiteral("E0152") : QStringLiteral("E0151"), failure.cause, QString()};
        return {QStringLiteral("I0026"), QString(), QString()};
    case Fault::Certificate:
        return {QStringLiteral("E0150"), failure.cause, QString()};
    case Fault::ConnectionLost:
        return {QStringLiteral("I0026"), QString(), QString()};
    case Fault::Timeout:
        return {QStringLiteral("I0095"), QString::number(failure.seconds), QString()};
    case Fault::TooLarge:
        return {QStringLiteral("E0133"), QString(), QString()};
    case Fault::HttpStatus:
        // Reached with the onward fault for a 502 or 504 of a forwarding proxy
        // (proxyGatewayFailure); another status has no address and gets I0054.
        if (failure.proxyFault == ProxyFault::Onward && !failure.address.isEmpty())
            return {QStringLiteral("E0156"), failure.address, failureCause(failure)};
        return {QStringLiteral("I0054"), QString(), QString()};
    case Fault::BadReply:
        return {QStringLiteral("E0053"), QString(), QString()};
    case Fault::Refused: {
        // The service's own words come first, then its code. The "--" keeps the message from
        // having a hole when the service gave neither.
        QString what = failure.errorMsg.isEmpty() ? failure.errorCode : failure.errorMsg;
        return {QStringLiteral("E0134"), what.isEmpty() ? QStringLiteral("--") : what, QString()};
    }
    }
    // The switch has no default, so that a compiler can warn when a new Fault value lacks its
    // case; until it has one it gives no message.
    return {};
}

// A failure of None has no code, so the message table is not asked and the text is empty.
QString failureText(const Failure &failure)
{
    const FailureMessage m = failureMessage(failure);
    return m.code.isEmpty() ? QString() : getMessageText(m.code, m.arg1, m.arg2);
}

// Gives the cause as a phrase to be set into another message, as the second argument of E0156 is.
// It is empty for None, and for a certificate it is exactly what certificateProblem found.
QString failureCause(const Failure &failure)
{
    switch (failure.fault) {
    case Fault::None: return QString();
    case Fault::Unreachable: return failure.cause.isEmpty() ? QStringLiteral("无法连接到服务器") : failure.cause;
    case Fault::Certificate: return failure.cause;
    case Fault::ConnectionLost: return QStringLiteral("与服务器的连接中断");
    case Fault::Timeout: return QStringLiteral("服务器在%1秒内没有响应").arg(failure.seconds);
    case Fault::TooLarge: return QStringLiteral("服务器返回的数据超出上限");
    case Fault::HttpStatus:
        // The same status is blamed on the proxy when the proxy answered in the service's place,
        // on the server otherwise.
        if (failure.proxyFault == ProxyFault::Onward && failure.status > 0)
            return proxyStatusCause(failure.status);
        return failure.status > 0 ? QStringLiteral("服务器返回错误（HTTP %1）").arg(failure.status) : QStringLiteral("服务器返回错误");
    case Fault::BadReply: return QStringLiteral("服务器返回的数据格式不正确");
    case Fault::Refused: return QStringLiteral("服务器拒绝了请求");
    }
    return QString();
}

// Shared by failureCause and by the 503 of proxyGatewayFailure, so both name the proxy's status in
// the same words.
QString proxyStatusCause(int status)
{
    return QStringLiteral("代理服务器返回错误（HTTP %1）").arg(status);
}

void logFailure(const Failure &failure)
{
    if (failure.ok())
        return;
    // Indexed by the number of the Fault, so the order here must be the enum's order. A new Fault
    // needs its name at the same position, or the lookup below takes a wrong name or runs past the
    // end.
    static const char *const names[] = {"none", "unreachable", "connection lost", "timeout", "too large",
                                        "http status", "bad reply", "refused", "certificate"};
    LOG_PROCESS("ServiceFault:%s %s", names[int(failure.fault)], failure.detail.toUtf8().constData());
}

// Sorts the TLS errors into groups and joins them into one phrase: a self-signed and expired
// certificate gives "服务器的证书不受信任（自签名证书）、已过期", whichever error came first. Errors without a phrase
// are passed over; if nothing is left the result is empty, and transportFailure then reports a
// failed handshake instead of a certificate.
QString certificateProblem(const QList<QSslError> &errors)
{
    // Trust first, then the time of validity, then the host, each said once.
    QStringList trust, time, other;
    QString host;
    // Told only when no other problem was named, since without a certificate there is nothing to
    // say about trust, time or host.
    bool noCertificate = false;
    // Different errors share a phrase, such as the three for an unknown issuer, which OpenSSL
    // often reports together; the phrase is added once.
    const auto add = [](QStringList &list, const QString &problem) {
        if (!list.contains(problem))
            list.append(problem);
    };
    for (const QSslError &e : errors) {
        switch (e.error()) {
        case QSslError::SelfSignedCertificate:
            add(trust, QStringLiteral("不受信任（自签名证书）"));
            break;
        case QSslError::SelfSignedCertificateInChain:
            // The server sent the root of its chain along, and the system does not trust that
            // root: its own certificate is issued by another, not signed by itself.
            add(trust, QStringLiteral("不受信任（颁发者不受信任）"));
            break;
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
            add(trust, QStringLiteral("不受信任（颁发者未知）"));
            break;
        case QSslError::CertificateUntrusted:
        case QSslError::CertificateRejected:
            add(trust, QStringLiteral("不受信任"));
            break;
        case QSslError::InvalidCaCertificate:
        case QSslError::PathLengthExceeded:
        case QSslError::SubjectIssuerMismatch:
        case QSslError::AuthorityIssuerSerialNumberMismatch:
            add(trust, QStringLiteral("不受信任（证书链无效）"));
            break;
        case QSslError::CertificateSignatureFailed:
        case QSslError::UnableToDecryptCertificateSignature:
        case QSslError::UnableToDecodeIssuerPublicKey:
            add(trust, QStringLiteral("签名无效"));
            break;
        case QSslError::CertificateRevoked:
        case QSslError::CertificateBlacklisted:
            add(trust, QStringLiteral("已被吊销"));
            break;
        case QSslError::CertificateExpired:
            add(time, QStringLiteral("已过期"));
            break;
        case QSslError::CertificateNotYetValid:
            add(time, QStringLiteral("尚未生效"));
            break;
        case QSslError::InvalidNotBeforeField:
        case QSslError::InvalidNotAfterField:
            add(time, QStringLiteral("有效期无法识别"));
            break;
        case QSslError::InvalidPurpose:
            add(other, QStringLiteral("不能用于服务器"));
            break;
        case QSslError::HostNameMismatch: {
            // The names the certificate does cover help the user see which host answered. The
            // common name counts only when there are no alternative names. At most three are
            // shown: a, b, c, d become "a、b、c等".
            const QSslCertificate c = e.certificate();
            QStringList names = c.subjectAlternativeNames().values(QSsl::DnsEntry);
            names += c.subjectAlternativeNames().values(QSsl::IpAddressEntry);
            if (names.isEmpty())
                names = c.subjectInfo(QSslCertificate::CommonName);
            names.removeAll(QString());
            const QString shown = names.mid(0, 3).join(QStringLiteral("、")) + (names.size() > 3 ? QStringLiteral("等") : QString());
            host = shown.isEmpty() ? QStringLiteral("颁发给其他主机") : QStringLiteral("颁发给其他主机（%1）").arg(shown);
            break;
        }
        case QSslError::NoPeerCertificate:
            noCertificate = true;
            break;
        // These all mean that revocation could not be checked, which is told apart from a
        // certificate known to be revoked.
        case QSslError::CertificateStatusUnknown:
        case QSslError::OcspNoResponseFound:
        case QSslError::OcspMalformedRequest:
        case QSslError::OcspMalformedResponse:
        case QSslError::OcspInternalError:
        case QSslError::OcspTryLater:
        case QSslError::OcspSigRequred:
        case QSslError::OcspUnauthorized:
        case QSslError::OcspResponseCannotBeTrusted:
        case QSslError::OcspResponseCertIdUnknown:
        case QSslError::OcspResponseExpired:
        case QSslError::OcspStatusUnknown:
            add(other, QStringLiteral("吊销状态无法确认"));
            break;
        default:
            break;
        }
    }
    QStringList problems = trust + time + other;
    if (!host.isEmpty())
        problems.append(host);
    if (problems.isEmpty())
        return noCertificate ? QStringLiteral("服务器没有出示证书") : QString();
    return QStringLiteral("服务器的证书") + problems.join(QStringLiteral("、"));
}

// Must be called as soon as the reply exists, before control goes back to the event loop, or
// signals could pass before the slots are connected. The reply is the context of the slots and the
// parent of the timer, so they end with it.
void bindReply(QNetworkReply *reply, const ReplyLimits &limits)
{
    // Rounded up, so that a limit is not shown as shorter than it is: 15000 ms gives 15, 1500 ms
    // gives 2 and 1 ms gives 1.
    reply->setProperty(kSecondsProperty, (limits.timeoutMs + 999) / 1000);
    reply->setProperty(kMaxBytesProperty, limits.maxBytes);
    // One deadline for the whole exchange: a service that trickles a byte now and then
    // would keep an idle-time limit from ever ending it.
    if (limits.wholeExchange) {
        auto *deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        deadline->setTimerType(Qt::PreciseTimer); // never early: the message names the seconds
        // The limits are captured by value: the caller's object may be gone when the timer fires.
        QObject::connect(deadline, &QTimer::timeout, reply, [reply, limits] {
            endReply(reply, Fault::Timeout, QStringLiteral("no whole reply within %1 ms").arg(limits.timeoutMs));
        });
        QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
        deadline->start(limits.timeoutMs);
    }
    // What a refused certificate is refused for, kept for the message: the handshake ends
    // with a bare error unless a listener accepts the certificate.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError> &errors) {
        // The slot records and does not call ignoreSslErrors, so the handshake still fails.
        // transportFailure uses the text only together with SslHandshakeFailedError.
        reply->setProperty(kCertificateProperty, certificateProblem(errors));
        QStringList texts;
        for (const QSslError &e : errors)
            texts.append(e.errorString());
        LOG_PROCESS("SslErrors:%s", texts.join(QStringLiteral("; ")).toUtf8().constData());
    });
    // Read by transportFailure for replies of Qt's own kind, which, unlike a ServiceReply, cannot
    // say whether the request was sent.
    QObject::connect(reply, &QNetworkReply::encrypted, reply, [reply] { reply->setProperty(kEncryptedProperty, true); });
    const qint64 maxBytes = limits.maxBytes;
    // An announced length past the bound is refused before a byte of the body is read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        // An unknown length is -1 and passes here; such a reply is left to the counting below.
        const qint64 length = announcedLength(reply);
        if (length > maxBytes)
            endReply(reply, Fault::TooLarge, QStringLiteral("announced length %1 past the bound %2").arg(length).arg(maxBytes));
    });
    // The bytes come so far (decompressed: what is kept in memory) are counted as they come.
    auto check = [reply, maxBytes] {
        if (reply->bytesAvailable() > maxBytes)
            endReply(reply, Fault::TooLarge, QStringLiteral("reply past the bound %1 while read").arg(maxBytes));
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, check);
    // A second look beside readyRead: received counts the whole transfer even if a reader has
    // already taken bytes out, while bytesAvailable tells only what is unread, after
    // decompression. A reply of exactly maxBytes is accepted.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64) {
        if (received > maxBytes || reply->bytesAvailable() > maxBytes)
            endReply(reply, Fault::TooLarge, QStringLiteral("reply past the bound %1 while read").arg(maxBytes));
    });
}

// The idle limit is given as 0, so the time is bounded by the deadline of bindReply alone, which
// needs limits.wholeExchange to be set.
QNetworkReply *headBounded(QNetworkAccessManager &manager, const QNetworkRequest &request, const ReplyLimits &limits)
{
    auto *reply = new ServiceReply(manager, request, QByteArray(), 0, QNetworkAccessManager::HeadOperation);
    bindReply(reply, limits);
    return reply;
}

QNetworkProxy proxyInUse()
{
    // Passes on the application proxy only for the three kinds that can carry these requests.
    // NoProxy, an FTP proxy or an unset one come back as DefaultProxy, so the type tells whether a
    // proxy is in use.
    const QNetworkProxy set = QNetworkProxy::applicationProxy();
    switch (set.type()) {
    case QNetworkProxy::HttpProxy:
    case QNetworkProxy::Socks5Proxy:
    case QNetworkProxy::HttpCachingProxy:
        return set;
    default:
        return QNetworkProxy(QNetworkProxy::DefaultProxy);
    }
}

QNetworkReply *postBounded(QNetworkAccessManager &manager, QNetworkRequest request, const QByteArray &body,
                           const ReplyLimits &limits)
{
    // One exchange of our own: the manager's HTTP layer would send the request again after a
    // connection dropped before the answer, or after an answer that is not HTTP, and an SMS or
    // an upload would go out twice. A download that takes its time ends when it stands still.
    auto *reply = new ServiceReply(manager, request, body, limits.wholeExchange ? 0 : limits.timeoutMs);
    // One time limit is in force at a time: with wholeExchange the reply gets 0 as its idle limit
    // and bindReply starts the deadline; without it the reply watches for standstill and no
    // deadline runs.
    bindReply(reply, limits);
    return reply;
}

namespace {

// What kept a request from the service, as far as the network error and the exchange tell.
void nameUnreachableCause(const QNetworkReply *reply, Failure *f)
{
    // What the exchange itself found is more exact than Qt's error code, so it is taken first and
    // ends the search. A reply that is not a ServiceReply gives a null pointer here and is judged
    // by the error alone.
    const auto *own = qobject_cast<const ServiceReply *>(reply);
    if (own && !own->unreachableCause().isEmpty()) {
        f->cause = own->unreachableCause();
        f->proxyFault = own->unreachableProxyFault();
        return;
    }
    const QString proxyHost = own ? own->proxyUsed().hostName() : QString();
    // The proxy errors also set proxyFault, which decides whether the message speaks of the proxy
    // or of the server. An error not listed leaves the cause empty, and the user then gets the
    // general I0026.
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        f->cause = QStringLiteral("服务器拒绝连接");
        break;
    case QNetworkReply::HostNotFoundError:
        f->cause = QStringLiteral("找不到服务器（%1）").arg(reply->url().host());
        break;
    case QNetworkReply::SslHandshakeFailedError:
        f->cause = QStringLiteral("未能与服务器建立安全连接（TLS握手失败）");
        break;
    case QNetworkReply::ProtocolUnknownError:
        f->cause = QStringLiteral("服务器地址不是http或https地址");
        break;
    case QNetworkReply::ProxyConnectionRefusedError:
        f->cause = QStringLiteral("代理服务器拒绝连接");
        f->proxyFault = ProxyFault::Reach;
        break;
    case QNetworkReply::ProxyNotFoundError:
        f->cause = proxyHost.isEmpty() ? QStringLiteral("找不到代理服务器") : QStringLiteral("找不到代理服务器（%1）").arg(proxyHost);
        f->proxyFault = ProxyFault::Reach;
        break;
    case QNetworkReply::ProxyAuthenticationRequiredError:
        f->cause = QStringLiteral("代理服务器要求登录，未接受代理设置中的用户名和密码");
        f->proxyFault = ProxyFault::Login;
        break;
    case QNetworkReply::ProxyConnectionClosedError:
        f->cause = QStringLiteral("代理服务器断开了连接");
        f->proxyFault = ProxyFault::Reach;
        break;
    case QNetworkReply::UnknownProxyError:
        f->cause = QStringLiteral("代理服务器的应答无法识别");
        f->proxyFault = ProxyFault::Reach;
        break;
    default:
        break;
    }
}

// The server of a request as a message names it: its scheme, host and port.
QString serverOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// A wait that ended before the proxy had made the connection to the service is the proxy's:
// nothing of the request went out, and the proxy's settings are to check. seconds: the time
// the wait had.
bool waitedForProxy(const QNetworkReply *reply, int seconds, Failure *f)
{
    const auto *own = qobject_cast<const ServiceReply *>(reply);
    // On false *f is untouched, so the caller goes on to report its own timeout.
    if (!own || !own->waitingForProxy())
        return false;
    // Overwrites a Timeout already set by the caller: the user is then told of the proxy and its
    // seconds, not of a service that was never asked.
    f->fault = Fault::Unreachable;
    f->seconds = seconds;
    f->cause = QStringLiteral("代理服务器在%1秒内没有响应").arg(seconds);
    f->proxyFault = ProxyFault::Reach;
    f->detail = QStringLiteral("the proxy did not make the connection within %1 s").arg(seconds);
    return true;
}

} // namespace

// Applies where the proxy forwards the request itself. Through a tunnel the status comes from the
// service, and a 404 or 500 is taken as the service's even when forwarded. On false *failure is
// untouched.
bool proxyGatewayFailure(const QNetworkReply *reply, Failure *failure)
{
    const auto *own = qobject_cast<const ServiceReply *>(reply);
    const int status = httpStatusOf(reply);
    if (!own || !own->forwardedByProxy() || (status != 502 && status != 503 && status != 504))
        return false;
    failure->status = status;
    failure->proxyFault = ProxyFault::Onward;
    failure->address = serverOf(reply->url());
    // 503 is read as a service not reached, while 502 and 504 may follow a request that was
    // already passed on, so they stay an HTTP status and do not claim that nothing went out. Both
    // end as E0156, because the onward fault and the address are set for each.
    if (status == 503) {
        failure->fault = Fault::Unreachable;
        failure->cause = proxyStatusCause(status);
        failure->detail = QStringLiteral("the proxy answered %1: it could not reach the service").arg(status);
    } else {
        failure->fault = Fault::HttpStatus;
        failure->detail = QStringLiteral("the proxy answered %1 after it passed the request on").arg(status);
    }
    return true;
}

// Reads a finished reply, and the order of the tests matters: marks come before the network error,
// because an aborted reply also carries an error that says less. A whole HTTP answer comes next,
// then the certificate, then the remaining errors. The result is None for a good reply and also
// for an error status of the service itself.
Failure transportFailure(const QNetworkReply *reply)
{
    Failure f;
    f.seconds = reply->property(kSecondsProperty).toInt();
    const QVariant marked = reply->property(kFaultProperty);
    if (marked.isValid()) {
        f.fault = Fault(marked.toInt());
        // A deadline that ran out while the proxy was still connecting is the proxy's fault, not
        // the service's.
        if (f.fault == Fault::Timeout && waitedForProxy(reply, f.seconds, &f))
            return f;
        // Marks set in this code are Timeout, ConnectionLost and TooLarge, so the last branch
        // stands for TooLarge.
        f.detail = f.fault == Fault::Timeout          ? QStringLiteral("no whole reply within %1 s").arg(f.seconds)
                   : f.fault == Fault::ConnectionLost ? QStringLiteral("closed before the announced length")
                                                      : QStringLiteral("reply longer than %1")
                                                            .arg(sizeText(reply->property(kMaxBytesProperty).toLongLong()));
        return f;
    }
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError)
        return f;
    f.detail = networkErrorName(error) + QStringLiteral(": ") + reply->errorString();
    // A whole HTTP reply with an error status: the envelope reading judges it, unless it is a
    // forwarding proxy's own.
    const bool statusError = (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
                             || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    // Both tests are needed: an error can follow a good status line, and then the reply is broken,
    // not refused. For a plain 404 the fault stays None although detail is filled, so ok() is true
    // here and readEnvelope reports the status.
    if (httpStatusOf(reply) != 0 && statusError) {
        proxyGatewayFailure(reply, &f);
        return f;
    }
    const QString certificate = reply->property(kCertificateProperty).toString();
    // Both are asked for, since the property alone does not prove that the handshake failed. A
    // failed handshake without a named problem goes on to the switch and becomes Unreachable.
    if (error == QNetworkReply::SslHandshakeFailedError && !certificate.isEmpty()) {
        f.fault = Fault::Certificate;
        f.cause = certificate;
        return f;
    }
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolUnknownError: // a scheme that is not HTTP: nothing was sent
        f.fault = Fault::Unreachable;
        break;
    case QNetworkReply::OperationCanceledError: // Qt's transfer limit
        f.fault = Fault::Timeout;
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError: {
        // The exchange's idle limit, or the socket's own limit of a connection attempt, which
        // may be shorter than the request's time: the seconds it waited.
        const auto *own = qobject_cast<const ServiceReply *>(reply);
        // Whole seconds, rounded down: 30400 ms gives 30. On true the failure is complete, cause
        // included, so nothing is added after the switch.
        if (own && waitedForProxy(reply, int(own->elapsedMs() / 1000), &f))
            break;
        f.fault = Fault::Timeout;
        break;
    }
    case QNetworkReply::ProtocolFailure: // bytes that are not HTTP
    case QNetworkReply::ProtocolInvalidOperationError:
        f.fault = Fault::BadReply;
        break;
    default: {
        // A connection that broke before any byte of the request went out leaves the
        // service untouched: the request never reached it.
        const auto *own = qobject_cast<const ServiceReply *>(reply);
        // Unreachable promises that the service did nothing, so it needs a ServiceReply that knows
        // nothing was sent. In doubt it is ConnectionLost: the request may have had its effect.
        f.fault = own && !own->requestSent() ? Fault::Unreachable : Fault::ConnectionLost;
        // Qt's own reply (a download) closed on an https address before it was encrypted:
        // the TLS handshake was cut off, and nothing was asked.
        if (!own && error == QNetworkReply::RemoteHostClosedError && reply->url().scheme() == QLatin1String("https")
            && !reply->property(kEncryptedProperty).toBool()) {
            f.fault = Fault::Unreachable;
            f.cause = QStringLiteral("与服务器的安全连接（TLS）在建立时被中断");
        }
        break;
    }
    }
    // A cause that is already set, by the wait for the proxy or the broken TLS handshake, is more
    // exact and stays.
    if (f.fault == Fault::Unreachable && f.cause.isEmpty())
        nameUnreachableCause(reply, &f);
    // Filled here because failureMessage gives E0156 only when the address is there.
    if (f.proxyFault == ProxyFault::Onward)
        f.address = serverOf(reply->url());
    return f;
}

// Gives -1 where no length can be compared. With a transfer or content encoding the header does
// not tell the size of what bytesAvailable counts: a compressed body announced as 10 KB may unpack
// to 80 KB, and would look neither complete nor within bounds.
qint64 announcedLength(const QNetworkReply *reply)
{
    if (reply->hasRawHeader("Transfer-Encoding") || reply->hasRawHeader("Content-Encoding"))
        return -1;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

// Call it once, after the reply has finished and before anyone else reads from it, since the
// checks count unread bytes. An empty result can be a failure or an empty body; transportFailure
// tells which, thanks to the marks set here.
QByteArray takeBody(QNetworkReply *reply)
{
    // The second test is for error statuses of the service, which transportFailure lets pass as
    // None: their body is not handed out.
    if (!transportFailure(reply).ok() || reply->error() != QNetworkReply::NoError)
        return QByteArray();
    const QVariant bound = reply->property(kMaxBytesProperty);
    // The last bytes may come together with the end, after the slots' last count. A reply that was
    // not bound has no bound to check.
    if (bound.isValid() && reply->bytesAvailable() > bound.toLongLong()) {
        // Set directly, because endReply does nothing for a reply that has finished.
        reply->setProperty(kFaultProperty, int(Fault::TooLarge));
        return QByteArray();
    }
    // A connection closed before the announced length came is a broken reply, not a short one
    // (the answer to a HEAD tells the length of a body it does not carry).
    const qint64 length = announcedLength(reply);
    // With 1000 bytes announced and 600 there, the rest was cut off. Cut JSON might otherwise be
    // reported as a badly formed answer, and a cut file taken for a whole one.
    if (reply->operation() != QNetworkAccessManager::HeadOperation && length >= 0 && reply->bytesAvailable() < length) {
        reply->setProperty(kFaultProperty, int(Fault::ConnectionLost));
        return QByteArray();
    }
    return reply->readAll();
}

// A blank becomes %20, not a plus sign: "a b&c" gives "a%20b%26c".
QByteArray percentEncode(const QString &value)
{
    // QByteArray::toPercentEncoding leaves exactly the unreserved set untouched and writes
    // upper-case hex digits.
    return value.toUtf8().toPercentEncoding();
}

// Only values are encoded. Names go out as they are, so they must not hold '&', '=', '%' or '+'.
// The fields a = "1 2" and b = "x&y" give "a=1%202&b=x%26y"; their order is kept.
QByteArray formBody(const FormFields &fields)
{
    QByteArray body;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            body += '&';
        body += fields.at(i).first.toUtf8();
        body += '=';
        body += percentEncode(fields.at(i).second);
    }
    return body;
}

// Splits at '&' and at the first '=' of each part, so a value may hold further equals signs; a
// part without one is a name with an empty value. Repeated names are kept in order.
FormFields parseFormBody(const QByteArray &body)
{
    FormFields fields;
    // Splitting an empty array gives one empty part, which would become a nameless field.
    if (body.isEmpty())
        return fields;
    for (const QByteArray &part : body.split('&')) {
        const int eq = part.indexOf('=');
        QByteArray name = eq < 0 ? part : part.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        // Plus signs are replaced before the percent decoding; the other way round an encoded %2B
        // would also end as a blank. "1+2%2B3" gives "1 2+3".
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return fields;
}

// The body is announced as a form, which is what formBody builds, and JSON is asked for, which is
// what readEnvelope reads.
QNetworkRequest makeRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json;charset=utf-8;");
    request.setRawHeader("Content-type", "application/x-www-form-urlencoded;charset=utf-8;");
    return request;
}

// Joins the two with exactly one slash, however many either side brings: "base//" and "/route"
// give "base/route". Without a route the base is returned as it is, its trailing slashes included.
QString serviceAddress(const QString &base, const QString &route)
{
    if (route.isEmpty())
        return base;
    int end = base.size();
    while (end > 0 && base.at(end - 1) == QLatin1Char('/'))
        --end;
    int start = 0;
    while (start < route.size() && route.at(start) == QLatin1Char('/'))
        ++start;
    return base.left(end) + QLatin1Char('/') + route.mid(start);
}

QUrl serviceUrl(const QString &base, const QString &route)
{
    return QUrl(serviceAddress(base, route), QUrl::TolerantMode);
}

// Judges in a fixed order: status, JSON, object, success. The first that fails sets outcome and
// failure together and ends the reading; result is filled only when all pass. The body is not
// looked at unless the status is 200.
Envelope readEnvelope(const QByteArray &body, int httpStatus, SuccessWay way)
{
    Envelope env;
    if (httpStatus != 200) {
        env.outcome = ReplyOutcome::HttpFailure;
        env.failure.fault = Fault::HttpStatus;
        env.failure.detail = QStringLiteral("status %1").arg(httpStatus);
        env.failure.status = httpStatus;
        return env;
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    // Kept for a good parse too, because readReply logs it either way.
    env.jsonError = err.errorString();
    if (err.error != QJsonParseError::NoError || doc.isNull() || doc.isEmpty() || !doc.isObject()) {
        env.outcome = ReplyOutcome::BadJson;
        env.failure.fault = Fault::BadReply;
        env.failure.detail = err.error != QJsonParseError::NoError ? env.jsonError : QStringLiteral("not a JSON object");
        return env;
    }
    env.object = doc.object();
    // "{}" parses well but says nothing. Under SuccessWay::A, where a missing success is no
    // failure, it would otherwise pass for a good answer.
    if (env.object.isEmpty()) {
        env.outcome = ReplyOutcome::BadJson;
        env.failure.fault = Fault::BadReply;
        env.failure.detail = QStringLiteral("an empty object");
        return env;
    }
    // The two ways differ when success is missing or not a boolean: way A fails only on an
    // explicit false, the other way on everything but true. So {"result":[]} passes under A and is
    // refused under the other.
    const QJsonValue success = env.object.value(QStringLiteral("success"));
    const bool failed = way == SuccessWay::A ? (success.isBool() && !success.toBool())
                                             : !success.toBool(false);
    if (failed) {
        // A code or message that is not a text is dropped, and failureMessage then falls back to
        // whatever is left.
        const QJsonValue code = env.object.value(QStringLiteral("errorCode"));
        const QJsonValue msg = env.object.value(QStringLiteral("errorMsg"));
        env.errorCode = code.isString() ? code.toString() : QString();
        env.errorMsg = msg.isString() ? msg.toString() : QString();
        env.outcome = ReplyOutcome::ServiceFailure;
        env.failure.fault = Fault::Refused;
        env.failure.errorCode = env.errorCode;
        env.failure.errorMsg = env.errorMsg;
        env.failure.detail = env.errorCode;
        return env;
    }
    // May be undefined when the reply has no result; that still counts as Ok, and the caller
    // judges it, for instance with FieldReader::object or array.
    env.result = env.object.value(QStringLiteral("result"));
    env.outcome = ReplyOutcome::Ok;
    return env;
}

// Turns a scalar into text; null, lists, objects and missing values give an empty one. Whole
// numbers come out without a fraction or exponent, so 600519 is "600519" and 12.5 is "12.5". The
// limit of 9.0e15 lies below 2^53, up to which a double holds whole numbers exactly.
QString jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        const qint64 whole = static_cast<qint64>(d);
        if (static_cast<double>(whole) == d && qAbs(d) < 9.0e15)
            return QString::number(whole);
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

QString jsonText(const QJsonObject &object, const QString &key)
{
    return jsonText(object.value(key));
}

// Lenient: a number or a text holding one gives its value, everything else 0.0, so a real zero
// cannot be told from a bad value. FieldReader is the strict way.
double jsonNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        // Texts such as "inf" and "nan" convert without an error, hence the test for a finite
        // value.
        return ok && qIsFinite(d) ? d : 0.0;
    }
    return 0.0;
}

// A missing or unreadable value is shown as "0.00"; "3.14159" gives "3.14".
QString jsonFixed2(const QJsonValue &value)
{
    return QString::number(jsonNumber(value), 'f', 2);
}

int jsonRoundedInt(const QJsonValue &value)
{
    // Values at or beyond the ends of int give 0, tested before qRound because converting an
    // out-of-range double is undefined. 2.5 gives 3.
    const double d = jsonNumber(value);
    if (d >= 2147483647.0 || d <= -2147483648.0)
        return 0;
    return qRound(d);
}

// Nothing is rounded: 3.0 gives 3 but 3.5 gives 0. A text must be a plain decimal integer, so "12"
// gives 12 and "12.0" gives 0.
int jsonIntegral(const QJsonValue &value)
{
    if (value.isDouble()) {
        // Range first: converting a double outside int is undefined.
        const double d = value.toDouble();
        if (d < -2147483648.0 || d > 2147483647.0 || d != std::floor(d))
            return 0;
        return int(d);
    }
    if (value.isString()) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok, 10);
        return ok ? n : 0;
    }
    return 0;
}

// Unlike jsonText, a number is not converted but gives an empty text.
QString jsonString(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

// Logs and judges a finished reply. The body should come from takeBody, called beforehand, so that
// the marks it sets are seen by transportFailure here.
Envelope readReply(const QNetworkReply *reply, const QByteArray &body, int httpStatus, SuccessWay way,
                   const char *refusalSeparator)
{
    LOG_WRITE(LOG_TAG_START, "Error:%d", int(reply->error()));
    // A reply ended by its limits, or by a broken connection, is never parsed.
    const Failure transport = transportFailure(reply);
    // After a transport failure the status is passed as 0, even if 200 had arrived: readEnvelope
    // then ends with HttpFailure and does not touch the partial body. Its general failure is
    // replaced by the transport's just below, while the outcome stays HttpFailure.
    Envelope env = readEnvelope(transport.ok() ? body : QByteArray(), transport.ok() ? httpStatus : 0, way);
    if (!transport.ok())
        env.failure = transport;
    logFailure(env.failure);
    // With HttpFailure no JSON was parsed, so the network error is the useful thing to log; in the
    // other cases it is the parser's word.
    if (env.outcome == ReplyOutcome::HttpFailure)
        LOG_PROCESS("Error:%s", networkErrorName(reply->error()).toUtf8().constData());
    else
        LOG_PROCESS("JsonErr:%s", env.jsonError.toUtf8().constData());
    if (env.outcome == ReplyOutcome::ServiceFailure)
        LOG_PROCESS("ErrorCode:%s%s%s", env.errorCode.toUtf8().constData(), refusalSeparator,
                    env.errorMsg.toUtf8().constData());
    return env;
}

// The way in for the readers that take a key. Once something has failed it returns undefined, so a
// caller can read a whole record and ask ok() once at the end. A null counts as missing, which is
// a failure only for Need::Required.
QJsonValue FieldReader::present(const QJsonObject &o, const char *key, Need need)
{
    if (!ok())
        return QJsonValue();
    const QJsonValue v = o.value(QLatin1String(key));
    if ((v.isUndefined() || v.isNull()) && need == Need::Required)
        fail(Fault::BadReply, QStringLiteral("\"%1\" missing").arg(QLatin1String(key)));
    return v;
}

// Keeps the first failure, so detail names the field where the trouble began and not one that
// followed from it.
void FieldReader::fail(Fault fault, const QString &detail)
{
    if (!ok())
        return;
    m_failure.fault = fault;
    m_failure.detail = detail;
}

// Strict about the type: a number is a failure, not converted. A missing or null optional field
// gives an empty text without a failure.
QString FieldReader::string(const QJsonObject &o, const char *key, Need need)
{
    const QJsonValue v = present(o, key, need);
    if (v.isString())
        return v.toString();
    if (!v.isUndefined() && !v.isNull())
        fail(Fault::BadReply, QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return QString();
}

// Takes a code as text or as a whole number: 600519 gives "600519", 1.5 is refused. Leading zeros
// survive only in a text, since the number 1 can give nothing but "1".
QString FieldReader::code(const QJsonObject &o, const char *key, Need need)
{
    const QJsonValue v = present(o, key, need);
    if (v.isString())
        return v.toString();
    if (v.isDouble() && v.toDouble() == std::floor(v.toDouble()) && qAbs(v.toDouble()) < 9.0e15)
        return jsonText(v);
    if (!v.isUndefined() && !v.isNull())
        fail(Fault::BadReply, QStringLiteral("\"%1\" is not a code").arg(QLatin1String(key)));
    return QString();
}

// A number in a text is returned trimmed but otherwise as written, so " 12.50 " gives "12.50" with
// its last zero. The conversion only proves that it is a finite number.
QString FieldReader::numberText(const QJsonObject &o, const char *key, Need need)
{
    const QJsonValue v = present(o, key, need);
    if (v.isDouble())
        return jsonText(v);
    if (v.isString()) {
        const QString text = v.toString().trimmed();
        bool parsed = false;
        const double d = text.toDouble(&parsed);
        // A blank text counts as no value where the field is optional; for a required one it falls
        // through to the failure below.
        if (text.isEmpty() && need == Need::Optional)
            return QString();
        if (parsed && qIsFinite(d))
            return text;
    }
    if (!v.isUndefined() && !v.isNull())
        fail(Fault::BadReply, QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
    return QString();
}

// numberText has already checked the text, so the conversion cannot fail here. 0.0 also stands for
// an absent or refused field, and ok() tells of the refusal.
double FieldReader::number(const QJsonObject &o, const char *key, Need need)
{
    const QString text = numberText(o, key, need);
    return text.isEmpty() ? 0.0 : text.toDouble();
}

// The value, not its spelling, must be whole: "12.0" and 12 both give 12, while 12.5 is a failure.
// The range is tested before the conversion, which would be undefined outside int.
int FieldReader::integer(const QJsonObject &o, const char *key, Need need)
{
    const QString text = numberText(o, key, need);
    if (text.isEmpty())
        return 0;
    const double d = text.toDouble();
    if (d < -2147483648.0 || d > 2147483647.0 || d != std::floor(d)) {
        fail(Fault::BadReply, QStringLiteral("\"%1\" is not a whole number").arg(QLatin1String(key)));
        return 0;
    }
    return int(d);
}

// Narrower than number(): a number sent as a text is refused. Null or a missing optional field
// gives 0.
double FieldReader::numberValue(const QJsonObject &o, const char *key, Need need)
{
    const QJsonValue v = present(o, key, need);
    if (!v.isUndefined() && !v.isNull() && !v.isDouble()) {
        fail(Fault::BadReply, QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
        return 0.0;
    }
    return v.toDouble();
}

// Checks that the value is a JSON number and leaves range and wholeness to integer(). Reading the
// key twice does no harm: a failure of the first reading makes the second return 0 at once.
int FieldReader::wholeNumber(const QJsonObject &o, const char *key, Need need)
{
    const QJsonValue v = present(o, key, need);
    if (!v.isUndefined() && !v.isNull() && !v.isDouble()) {
        fail(Fault::BadReply, QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
        return 0;
    }
    return integer(o, key, need);
}

// The counterpart of wholeNumber: only a text is accepted, so "12" gives 12 and a bare 12 is a
// failure.
int FieldReader::integerText(const QJsonObject &o, const char *key, Need need)
{
    const QJsonValue v = present(o, key, need);
    if (!v.isUndefined() && !v.isNull() && !v.isString()) {
        fail(Fault::BadReply, QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
        return 0;
    }
    return integer(o, key, need);
}

// Takes the value itself instead of a key, so it also serves for the result of an Envelope; what
// is used just to name it in the failure. An empty object comes back on failure and for an absent
// optional value alike.
QJsonObject FieldReader::object(const QJsonValue &value, const char *what, Need need)
{
    if (!ok())
        return QJsonObject();
    if (value.isObject())
        return value.toObject();
    if ((value.isUndefined() || value.isNull()) && need == Need::Optional)
        return QJsonObject();
    fail(Fault::BadReply, QStringLiteral("\"%1\" is not an object").arg(QLatin1String(what)));
    return QJsonObject();
}

// A list of exactly maxItems passes. A longer one is refused whole as TooLarge and not shortened,
// so the caller does not take a part for the full list.
QJsonArray FieldReader::array(const QJsonValue &value, const char *what, int maxItems, Need need)
{
    if (!ok())
        return QJsonArray();
    if (value.isArray()) {
        const QJsonArray a = value.toArray();
        if (a.size() > maxItems) {
            fail(Fault::TooLarge, QStringLiteral("\"%1\" holds %2 items, more than %3")
                                      .arg(QLatin1String(what)).arg(a.size()).arg(maxItems));
            return QJsonArray();
        }
        return a;
    }
    if ((value.isUndefined() || value.isNull()) && need == Need::Optional)
        return QJsonArray();
    fail(Fault::BadReply, QStringLiteral("\"%1\" is not a list").arg(QLatin1String(what)));
    return QJsonArray();
}

// All or nothing: one item that is not an object drops those already collected. If array() has
// failed, the list is empty and the loop does not run.
QList<QJsonObject> FieldReader::objects(const QJsonValue &value, const char *what, int maxItems, Need need)
{
    QList<QJsonObject> out;
    const QJsonArray a = array(value, what, maxItems, need);
    out.reserve(a.size());
    for (const QJsonValue &v : a) {
        if (!v.isObject()) {
            fail(Fault::BadReply, QStringLiteral("an item of \"%1\" is not an object").arg(QLatin1String(what)));
            return {};
        }
        out.append(v.toObject());
    }
    return out;
}

// The enumerator's name makes the log readable; a value Qt does not list is given as its number.
QString networkErrorName(QNetworkReply::NetworkError error)
{
    const QMetaEnum e = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    const char *name = e.valueToKey(error);
    return name ? QString::fromLatin1(name) : QString::number(int(error));
}

// 0 means that no HTTP status arrived. transportFailure relies on this to tell an answered request
// from a broken one.
int httpStatusOf(const QNetworkReply *reply)
{
    const QVariant v = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return v.isValid() ? v.toInt() : 0;
}

// The colon stands even when the service gave no code or no message, so the text is not empty.
QString refusalText(const Envelope &envelope)
{
    return envelope.errorCode + QLatin1Char(':') + envelope.errorMsg;
}

} // namespace service
