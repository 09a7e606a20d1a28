#include "lumoversionhttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

LumoVersionHttp::LumoVersionHttp(QObject *parent)
    : QObject(parent)
    , url(g_appConfig->cloudApiUrl + API_GET_LAST_VERSION)
    , request(service::makeRequest())
{
}

LumoVersionHttp::~LumoVersionHttp()
{
    manager.disconnect();
}

void LumoVersionHttp::sendGetVersionInfoRequest()
{
    LOG_START("Param:%s", url.toUtf8().constData());
    request.setUrl(service::serviceUrl(url, QString()));
    // A service that accepts the connection and never answers must not hold start-up.
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply *reply = manager.post(request, service::formBody({{QStringLiteral("version"), g_appConfig->version}}));

    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QByteArray body = reply->readAll();
    const int httpStatus = service::httpStatusOf(reply);
    const QVariant redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (reply->error() != QNetworkReply::NoError || httpStatus == 300 || redirect.isValid()) {
        if (reply->error() != QNetworkReply::NoError)
            LOG_PROCESS("%s", reply->errorString().toUtf8().constData());
        else
            LOG_PROCESS("%s", QStringLiteral("发生重定向(%1)，不允许此情况").arg(httpStatus).toUtf8().constData());
    } else if (httpStatus == 200) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
        LOG_PROCESS("JsonErr:%s", err.errorString().toUtf8().constData());
        if (err.error == QJsonParseError::NoError && doc.isObject() && !doc.object().isEmpty()) {
            // Only "result" is read: the announced versions count whatever "success" says.
            const QJsonArray versions = doc.object().value(QStringLiteral("result")).toArray();
            QString version;
            QString notes;
            for (int i = 0; i < versions.size(); ++i) {
                const QJsonObject v = versions.at(i).toObject();
                const QString number = service::jsonText(v, QStringLiteral("version"));
                if (i == 0)
                    version = QStringLiteral("V") + number;
                notes += QStringLiteral("V") + number + QLatin1Char('\n') + service::jsonText(v, QStringLiteral("updateContent"))
                         + QLatin1Char('\n');
            }
            g_appConfig->updateVersion = version;
            g_appConfig->updateNotes = notes;
        }
    } else {
        LOG_PROCESS("Error:%s", service::networkErrorName(reply->error()).toUtf8().constData());
    }
    reply->deleteLater();
    LOG_END("Return:%s", g_appConfig->updateVersion.toUtf8().constData());
}
