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

// The JSON object of a body; false (and *failure) when it is not a non-empty object.
bool readObject(const QByteArray &body, QJsonObject *object, service::Failure *failure)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject() || doc.object().isEmpty()) {
        LOG_PROCESS("Error:%s", error.errorString().toUtf8().constData());
        failure->fault = service::Fault::BadReply;
        failure->detail = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON object");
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

service::Failure badReply(const QString &detail)
{
    service::Failure f;
    f.fault = service::Fault::BadReply;
    f.detail = detail;
    return f;
}

} // namespace

LumoSendSmsHttp::LumoSendSmsHttp(QObject *parent) : QObject(parent) {}

LumoSendSmsHttp::~LumoSendSmsHttp() { abort(); }

QString LumoSendSmsHttp::sendUrl() const { return service::serviceAddress(g_appConfig->companyServiceUrl, kSendPath); }

QString LumoSendSmsHttp::refreshUrl() const { return service::serviceAddress(g_appConfig->companyServiceUrl, API_REFRESH_TOKEN); }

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
    m_reply = service::postBounded(m_manager, request, body, m_limits);
    connect(m_reply.data(), &QNetworkReply::finished, this, &LumoSendSmsHttp::sendSmsMessageReply);
}

void LumoSendSmsHttp::sendRefreshTokenRequest()
{
    LOG_PROCESS("%s", "access token expired, renewing");
    m_refreshed = true;
    QNetworkRequest request = service::makeRequest(QUrl(refreshUrl(), QUrl::TolerantMode));
    m_reply = service::postBounded(m_manager, request,
                                   service::formBody({{QStringLiteral("refreshToken"), g_appConfig->refreshToken}}), m_limits);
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

void LumoSendSmsHttp::finish(const QString &code, const QString &cause, const QString &more)
{
    LOG_END("Return:%s", code.toUtf8().constData());
    emit sendFinished(code, cause, more);
}

void LumoSendSmsHttp::finishFailed(const service::Failure &failure, bool ofSend)
{
    service::logFailure(failure);
    const service::FailureMessage m = service::failureMessage(failure);
    if (!ofSend && !failure.namedObstacle())
        finish(QStringLiteral("I0038")); // the token renewal failed: nothing was sent
    else if (ofSend && failure.outcomeUnknown())
        finish(QStringLiteral("I0096"), service::failureCause(failure));
    else
        finish(m.code, m.arg1, m.arg2); // the service was never reached: not sent, and said why
}

bool LumoSendSmsHttp::takeReply(QNetworkReply *reply, QJsonObject *object, bool *success)
{
    m_reply.clear();
    reply->disconnect(this);
    reply->deleteLater();
    const bool ofSend = reply->url().path().endsWith(kSendPath);
    const QByteArray body = service::takeBody(reply);
    service::Failure failure = service::transportFailure(reply);
    if (failure.ok() && service::httpStatusOf(reply) != 200) {
        failure.fault = service::Fault::HttpStatus;
        failure.detail = service::networkErrorName(reply->error());
    }
    if (!failure.ok()) {
        LOG_PROCESS("Param:%s", service::networkErrorName(reply->error()).toUtf8().constData());
        finishFailed(failure, ofSend);
        return false;
    }
    if (!readObject(body, object, &failure)) {
        finishFailed(failure, ofSend);
        return false;
    }
    const QJsonValue flag = object->value(QStringLiteral("success"));
    if (!flag.isBool()) {
        finishFailed(badReply(QStringLiteral("\"success\" is not a boolean")), ofSend);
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
        // Only a boolean says whether the SMS was accepted; anything else leaves it unknown.
        const QJsonValue result = object.value(QStringLiteral("result"));
        if (!result.isBool()) {
            finishFailed(badReply(QStringLiteral("\"result\" is not a boolean")), true);
            return;
        }
        finish(result.toBool() ? QStringLiteral("I0037") : QStringLiteral("I0038"));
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
    // New tokens are taken only from a valid answer: texts, or left out.
    service::FieldReader r;
    const QJsonObject tokens = r.object(object.value(QStringLiteral("result")), "result", service::Need::Required);
    const QString access = r.string(tokens, "accessToken");
    const QString refresh = r.string(tokens, "refreshToken");
    if (!r.ok()) {
        finishFailed(r.failure(), false);
        return;
    }
    // A token the reply leaves out keeps its current value, here and in the login row.
    if (!access.isNull())
        g_appConfig->accessToken = access;
    if (!refresh.isNull())
        g_appConfig->refreshToken = refresh;
    QCOM_SystemInfoItem item;
    item.accessToken = g_appConfig->accessToken;
    item.refreshToken = g_appConfig->refreshToken;
    if (!dbLoginForm().updateAccessInfoInSystemInfo(item))
        LOG_PROCESS("Error:%s", "renewed tokens not stored in the login row");
    LOG_PROCESS("%s", "tokens renewed, sending again");
    postSend();
}
