#include "httpapi.h"

#include <QUrl>

HttpApi::HttpApi(QObject *parent)
    : QObject(parent)
    , request(service::makeRequest())
{
    connect(&manager, &QNetworkAccessManager::finished, this, &HttpApi::serviceRequestFinished);
}

HttpApi::~HttpApi()
{
    // Replies still in flight are abandoned: nothing is delivered for them.
    disconnect(&manager, nullptr, this, nullptr);
    const QList<QNetworkReply *> replies = manager.findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        reply->disconnect();
        reply->abort();
    }
}

QNetworkReply *HttpApi::post(const QString &url, const QByteArray &body)
{
    request.setUrl(QUrl(url, QUrl::TolerantMode));
    return service::postBounded(manager, request, body, m_limits);
}

service::Envelope HttpApi::readAnswer(const QNetworkReply *reply, const QByteArray &body, int httpStatus,
                                      service::SuccessWay way, const char *refusalSeparator)
{
    const service::Envelope env = service::readReply(reply, body, httpStatus, way, refusalSeparator);
    m_lastFailure = env.failure;
    return env;
}

void HttpApi::setFailure(const service::Failure &failure)
{
    m_lastFailure = failure;
    service::logFailure(failure);
}

void HttpApi::serviceRequestFinished(QNetworkReply *reply)
{
    // The body is taken only when the whole reply came within its bound.
    const QByteArray body = service::takeBody(reply);
    m_lastFailure = service::transportFailure(reply);
    const int httpStatus = m_lastFailure.ok() ? service::httpStatusOf(reply) : 0;
    requestFinished(reply, body, httpStatus);
    reply->deleteLater();
}
