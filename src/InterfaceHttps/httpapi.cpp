#include "httpapi.h"

#include "serviceprotocol.h"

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
    return manager.post(request, body);
}

void HttpApi::serviceRequestFinished(QNetworkReply *reply)
{
    const int httpStatus = service::httpStatusOf(reply);
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    requestFinished(reply, body, httpStatus);
    reply->deleteLater();
}
