#include "lumosendsmshttp.h"

#include "DBSrc/dbloginform.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

namespace {

const QString kTokenExpired = QStringLiteral("error.00006");
const QString kSendPath = QStringLiteral("/api/analyze/sendSMS");

// The reply's JSON object; false when the body is not a non-empty object.
bool readObject(QNetworkReply *reply, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject() || doc.object().isEmpty()) {
        LOG_PROCESS("Error:%s", error.errorString().toUtf8().constData());
        return false;
    }
    *object = doc.object();
    return true;
}

void logRefusal(const QJsonObject &object)
{
    const QString code = service::jsonString(object.value(QStringLiteral("errorCode")));
    const QString msg = service::jsonString(object.value(QStringLiteral("errorMsg")));
    LOG_PROCESS("ErrorCode:%s %s", code.toUtf8().constData(), msg.toUtf8().constData());
}

} // namespace

LumoSendSmsHttp::LumoSendSmsHttp(QObject *parent) : QObject(parent) {}

LumoSendSmsHttp::~LumoSendSmsHttp() { abort(); }

QString LumoSendSmsHttp::sendUrl() const { return g_appConfig->companyServiceUrl + kSendPath; }

QString LumoSendSmsHttp::refreshUrl() const { return g_appConfig->companyServiceUrl + API_REFRESH_TOKEN; }

void LumoSendSmsHttp::sendSmsMessageRequest(const QStringList &numbers, const QString &text)
{
    // Only the count: numbers and text are the holders' and the user's business.
    LOG_START("Param:%d", int(numbers.size()));
    abort();
    m_numbers = numbers;
    m_text = text;
    m_refreshed = false;
    postSend();
    LOG_END("%s", "");
}

void LumoSendSmsHttp::postSend()
{
    QNetworkRequest request = service::makeRequest(QUrl(sendUrl(), QUrl::TolerantMode));
    const QByteArray body = service::formBody({{QStringLiteral("accessToken"), g_appConfig->accessToken},
                                               {QStringLiteral("telphone"), m_numbers.join(QLatin1Char(','))},
                                               {QStringLiteral("content"), m_text}});
    m_reply = m_manager.post(request, body);
    connect(m_reply.data(), &QNetworkReply::finished, this, &LumoSendSmsHttp::sendSmsMessageReply);
}

void LumoSendSmsHttp::sendRefreshTokenRequest()
{
    LOG_PROCESS("%s", "access token expired, renewing");
    m_refreshed = true;
    QNetworkRequest request = service::makeRequest(QUrl(refreshUrl(), QUrl::TolerantMode));
    m_reply = m_manager.post(request, service::formBody({{QStringLiteral("refreshToken"), g_appConfig->refreshToken}}));
    connect(m_reply.data(), &QNetworkReply::finished, this, &LumoSendSmsHttp::sendRefreshTokenReply);
}

void LumoSendSmsHttp::abort()
{
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void LumoSendSmsHttp::finish(const QString &code)
{
    LOG_END("Return:%s", code.toUtf8().constData());
    emit sendFinished(code);
}

bool LumoSendSmsHttp::takeReply(QNetworkReply *reply, QJsonObject *object, bool *success)
{
    m_reply.clear();
    reply->disconnect(this);
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        LOG_PROCESS("Param:%s", service::networkErrorName(reply->error()).toUtf8().constData());
        finish(QStringLiteral("I0038"));
        return false;
    }
    const QJsonValue flag = readObject(reply, object) ? object->value(QStringLiteral("success")) : QJsonValue();
    if (!flag.isBool()) {
        finish(QString());
        return false;
    }
    *success = flag.toBool();
    return true;
}

void LumoSendSmsHttp::sendSmsMessageReply()
{
    QNetworkReply *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_reply.data())
        return;
    LOG_START("%s", "send reply");
    QJsonObject object;
    bool success = false;
    if (!takeReply(reply, &object, &success))
        return;
    if (success) {
        if (!object.contains(QStringLiteral("result"))) {
            finish(QString());
            return;
        }
        const QJsonValue result = object.value(QStringLiteral("result"));
        finish(result.isBool() && result.toBool() ? QStringLiteral("I0037") : QStringLiteral("I0038"));
        return;
    }
    logRefusal(object);
    const QString code = service::jsonString(object.value(QStringLiteral("errorCode")));
    if (code.compare(kTokenExpired, Qt::CaseInsensitive) == 0 && !m_refreshed) {
        sendRefreshTokenRequest();
        return;
    }
    finish(QStringLiteral("I0038"));
}

void LumoSendSmsHttp::sendRefreshTokenReply()
{
    QNetworkReply *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_reply.data())
        return;
    LOG_PROCESS("%s", "refresh reply");
    QJsonObject object;
    bool success = false;
    if (!takeReply(reply, &object, &success))
        return;
    if (!success) {
        logRefusal(object);
        finish(QStringLiteral("I0038"));
        return;
    }
    const QJsonValue result = object.value(QStringLiteral("result"));
    if (!result.isObject()) {
        finish(QString());
        return;
    }
    // A token the reply leaves out keeps its current value, here and in the login row.
    const QJsonObject tokens = result.toObject();
    const QJsonValue access = tokens.value(QStringLiteral("accessToken"));
    const QJsonValue refresh = tokens.value(QStringLiteral("refreshToken"));
    if (access.isString())
        g_appConfig->accessToken = access.toString();
    if (refresh.isString())
        g_appConfig->refreshToken = refresh.toString();
    QCOM_SystemInfoItem item;
    item.accessToken = g_appConfig->accessToken;
    item.refreshToken = g_appConfig->refreshToken;
    if (!dbLoginForm().updateAccessInfoInSystemInfo(item))
        LOG_PROCESS("Error:%s", "renewed tokens not stored in the login row");
    LOG_PROCESS("%s", "tokens renewed, sending again");
    postSend();
}
