#include "lumoversionhttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

LumoVersionHttp::LumoVersionHttp(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    QString base = g_appConfig ? g_appConfig->cloudApiUrl : QString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    m_request.setUrl(QUrl(base + API_GET_LAST_VERSION));
    m_request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
}

void LumoVersionHttp::sendGetVersionInfoRequest()
{
    LOG_START("%s", "");
    if (!g_appConfig) {
        LOG_END("%s", "");
        return;
    }
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("version"), g_appConfig->version);
    QNetworkReply *reply = m_manager->post(m_request, form.toString(QUrl::FullyEncoded).toUtf8());

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(kTimeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!reply->isFinished()) {
        LOG_PROCESS("Error:%s", "timeout");
        reply->abort();
        reply->deleteLater();
        LOG_END("%s", "");
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        LOG_PROCESS("Error:%s %d", reply->errorString().toLocal8Bit().constData(), status);
        reply->deleteLater();
        LOG_END("%s", "");
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    const QJsonArray list = doc.object().value(QStringLiteral("result")).toArray();
    if (!list.isEmpty()) {
        g_appConfig->updateVersion = QStringLiteral("V") + list.first().toObject().value(QStringLiteral("version")).toString();
        QString notes;
        for (const QJsonValue &entry : list) {
            const QJsonObject o = entry.toObject();
            notes += QStringLiteral("V") + o.value(QStringLiteral("version")).toString() + QLatin1Char('\n')
                     + o.value(QStringLiteral("updateContent")).toString() + QLatin1Char('\n');
        }
        g_appConfig->updateNotes = notes;
    }
    LOG_END("Return:%s", g_appConfig->updateVersion.toLocal8Bit().constData());
}
