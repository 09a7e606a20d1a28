#include "lumoversionhttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QRegularExpression>

namespace versioncheck {

namespace {
const int kMaxVersions = 200;
int g_timeoutMs = kLimits.timeoutMs;
} // namespace

void setTimeout(int ms)
{
    g_timeoutMs = ms > 0 ? ms : kLimits.timeoutMs;
}

int timeout()
{
    return g_timeoutMs;
}

QNetworkReply *post(QNetworkAccessManager &manager, int timeoutMs)
{
    const QString url = service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_LAST_VERSION);
    LOG_START("Param:%s", url.toUtf8().constData());
    service::ReplyLimits limits = kLimits;
    limits.timeoutMs = timeoutMs;
    return service::postBounded(manager, service::makeRequest(service::serviceUrl(url, QString())),
                                service::formBody({{QStringLiteral("version"), g_appConfig->version}}), limits);
}

Answer readBody(const QByteArray &body)
{
    Answer a;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    LOG_PROCESS("JsonErr:%s", err.errorString().toUtf8().constData());
    if (err.error != QJsonParseError::NoError || !doc.isObject() || doc.object().isEmpty()) {
        a.failure.fault = service::Fault::BadReply;
        a.failure.detail = err.error != QJsonParseError::NoError ? err.errorString() : QStringLiteral("not a JSON object");
        return a;
    }
    static const QRegularExpression versionText(QStringLiteral("^[0-9A-Za-z][0-9A-Za-z._-]{0,31}$"));
    service::FieldReader r;
    for (const QJsonObject &v : r.objects(doc.object().value(QStringLiteral("result")), "result", kMaxVersions,
                                          service::Need::Required)) {
        const QString number = r.string(v, "version", service::Need::Required);
        const QString content = r.string(v, "updateContent");
        if (r.ok() && !versionText.match(number).hasMatch())
            r.fail(service::Fault::BadReply, QStringLiteral("\"version\" is no version: ") + number.left(40));
        if (a.version.isEmpty())
            a.version = QStringLiteral("V") + number;
        a.notes += QStringLiteral("V") + number + QLatin1Char('\n') + content + QLatin1Char('\n');
    }
    if (!r.ok()) {
        a = Answer();
        a.failure = r.failure();
    }
    return a;
}

Answer readAnswer(QNetworkReply *reply)
{
    Answer a;
    const QByteArray body = service::takeBody(reply);
    a.failure = service::transportFailure(reply);
    const int httpStatus = service::httpStatusOf(reply);
    const QVariant redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (!a.failure.ok()) {
        LOG_PROCESS("%s", reply->errorString().toUtf8().constData());
    } else if (httpStatus == 300 || redirect.isValid()) {
        LOG_PROCESS("%s", QStringLiteral("发生重定向(%1)，不允许此情况").arg(httpStatus).toUtf8().constData());
        a.failure.fault = service::Fault::HttpStatus;
        a.failure.detail = QStringLiteral("redirect %1").arg(httpStatus);
    } else if (httpStatus != 200) {
        LOG_PROCESS("Error:%s", service::networkErrorName(reply->error()).toUtf8().constData());
        a.failure.fault = service::Fault::HttpStatus;
        a.failure.detail = QStringLiteral("status %1").arg(httpStatus);
    } else {
        a = readBody(body);
    }
    service::logFailure(a.failure);
    return a;
}

} // namespace versioncheck

LumoVersionHttp::LumoVersionHttp(QObject *parent) : QObject(parent) {}

LumoVersionHttp::~LumoVersionHttp()
{
    manager.disconnect();
}

void LumoVersionHttp::sendGetVersionInfoRequest()
{
    // A service that accepts the connection and never answers must not hold start-up.
    QNetworkReply *reply = versioncheck::post(manager, m_timeoutMs);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_answer = versioncheck::readAnswer(reply);
    // Only a valid answer is taken; any failure leaves the fields as they were (empty).
    if (m_answer.ok()) {
        g_appConfig->updateVersion = m_answer.version;
        g_appConfig->updateNotes = m_answer.notes;
    }
    reply->deleteLater();
    LOG_END("Return:%s", g_appConfig->updateVersion.toUtf8().constData());
}
