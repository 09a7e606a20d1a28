#include "proxycheck.h"

#include "servicereply.h"

#include "common/Logger.h"
#include "common/constants.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace proxycheck {

namespace {

// The address as the message names it: no user part, query or fragment.
QString shownAddress(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

Result told(Outcome outcome, const QString &code, const QString &arg1 = QString(), const QString &arg2 = QString())
{
    Result r;
    r.outcome = outcome;
    r.message = {code, arg1, arg2};
    return r;
}

} // namespace

QNetworkReply *start(QNetworkAccessManager &manager, const QNetworkProxy &proxy, const QUrl &service, int timeoutMs)
{
    manager.setProxy(proxy);
    // The proxy's host and port only: its user name and password stay out of the log.
    LOG_PROCESS("ProxyTest:%s:%d %s", proxy.hostName().toUtf8().constData(), int(proxy.port()),
                shownAddress(service).toUtf8().constData());
    QNetworkRequest request(service);
    request.setRawHeader("Accept", "*/*");
    // A HEAD has no body: the bound only keeps a proxy from sending one.
    return service::headBounded(manager, request, {timeoutMs, 64 * 1024});
}

Result read(QNetworkReply *reply)
{
    service::Failure f = service::transportFailure(reply);
    const auto *own = qobject_cast<const service::ServiceReply *>(reply);
    const bool forwarded = own && own->forwardedByProxy();
    const QString address = shownAddress(reply->url());
    const int status = service::httpStatusOf(reply);
    LOG_PROCESS("ProxyTest:status %d%s", status, forwarded ? " from the proxy's forwarding" : "");
    // A body to a HEAD past the bound is an answer all the same, the proxy's own where it
    // answered in the service's place with a gateway status.
    if (f.fault == service::Fault::TooLarge) {
        service::Failure gateway;
        f = service::proxyGatewayFailure(reply, &gateway) ? gateway : service::Failure();
    }
    Result r;
    switch (f.fault) {
    case service::Fault::None:
    case service::Fault::TooLarge:
        r = told(Outcome::Works, QStringLiteral("I0050"), QStringLiteral("成功"));
        r.status = status;
        return r;
    case service::Fault::Unreachable:
        switch (f.proxyFault) {
        case service::ProxyFault::Reach:
            r = told(Outcome::ProxyUnreachable, QStringLiteral("E0154"), f.cause);
            break;
        case service::ProxyFault::Login:
            r = told(Outcome::LoginRefused, QStringLiteral("E0155"), f.cause);
            break;
        case service::ProxyFault::Onward:
        case service::ProxyFault::None:
            // What a proxy said of the service (it refused the connection, its name is not
            // known), or what became of the service's side of a tunnel.
            r = told(Outcome::ServiceUnreachable, QStringLiteral("E0156"), address, service::failureCause(f));
            break;
        }
        break;
    case service::Fault::Certificate: {
        const service::FailureMessage m = service::failureMessage(f);
        r = told(Outcome::Certificate, m.code, m.arg1, m.arg2);
        break;
    }
    case service::Fault::Timeout:
        r = told(Outcome::NoAnswer, QStringLiteral("E0157"), QString::number(f.seconds));
        break;
    case service::Fault::BadReply:
        // Bytes that are no HTTP answer: of the proxy itself where it forwards the request,
        // else of the service at the other end of the tunnel.
        r = forwarded ? told(Outcome::ProxyUnreachable, QStringLiteral("E0154"), QStringLiteral("代理服务器的应答无法识别"))
                      : told(Outcome::ServiceUnreachable, QStringLiteral("E0156"), address, service::failureCause(f));
        break;
    case service::Fault::ConnectionLost:
    case service::Fault::HttpStatus: // a forwarding proxy's gateway status
    case service::Fault::Refused:
        r = told(Outcome::ServiceUnreachable, QStringLiteral("E0156"), address, service::failureCause(f));
        break;
    }
    r.status = status;
    r.failure = f;
    service::logFailure(f);
    return r;
}

} // namespace proxycheck
