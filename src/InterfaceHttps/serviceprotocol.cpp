#include "serviceprotocol.h"

#include "common/Logger.h"
#include "common/constants.h"

#include <QJsonDocument>
#include <QLocale>
#include <QMetaEnum>
#include <QUrl>
#include <QtNumeric>
#include <cmath>

namespace service {

QByteArray percentEncode(const QString &value)
{
    // QByteArray::toPercentEncoding leaves exactly the unreserved set untouched and writes
    // upper-case hex digits.
    return value.toUtf8().toPercentEncoding();
}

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

FormFields parseFormBody(const QByteArray &body)
{
    FormFields fields;
    if (body.isEmpty())
        return fields;
    for (const QByteArray &part : body.split('&')) {
        const int eq = part.indexOf('=');
        QByteArray name = eq < 0 ? part : part.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return fields;
}

QNetworkRequest makeRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json;charset=utf-8;");
    request.setRawHeader("Content-type", "application/x-www-form-urlencoded;charset=utf-8;");
    return request;
}

QUrl serviceUrl(const QString &base, const QString &path)
{
    return QUrl(base + path, QUrl::TolerantMode);
}

Envelope readEnvelope(const QByteArray &body, int httpStatus, SuccessWay way)
{
    Envelope env;
    if (httpStatus != 200) {
        env.outcome = ReplyOutcome::HttpFailure;
        return env;
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    env.jsonError = err.errorString();
    if (err.error != QJsonParseError::NoError || doc.isNull() || doc.isEmpty() || !doc.isObject()) {
        env.outcome = ReplyOutcome::BadJson;
        return env;
    }
    env.object = doc.object();
    if (env.object.isEmpty()) {
        env.outcome = ReplyOutcome::BadJson;
        return env;
    }
    const QJsonValue success = env.object.value(QStringLiteral("success"));
    const bool failed = way == SuccessWay::A ? (success.isBool() && !success.toBool())
                                             : !success.toBool(false);
    if (failed) {
        const QJsonValue code = env.object.value(QStringLiteral("errorCode"));
        const QJsonValue msg = env.object.value(QStringLiteral("errorMsg"));
        env.errorCode = code.isString() ? code.toString() : QString();
        env.errorMsg = msg.isString() ? msg.toString() : QString();
        env.outcome = ReplyOutcome::ServiceFailure;
        return env;
    }
    env.result = env.object.value(QStringLiteral("result"));
    env.outcome = ReplyOutcome::Ok;
    return env;
}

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

double jsonNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok && qIsFinite(d) ? d : 0.0;
    }
    return 0.0;
}

QString jsonFixed2(const QJsonValue &value)
{
    return QString::number(jsonNumber(value), 'f', 2);
}

int jsonRoundedInt(const QJsonValue &value)
{
    const double d = jsonNumber(value);
    if (d >= 2147483647.0 || d <= -2147483648.0)
        return 0;
    return qRound(d);
}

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

QString jsonString(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

Envelope readReply(const QNetworkReply *reply, const QByteArray &body, int httpStatus, SuccessWay way,
                   const char *refusalSeparator)
{
    LOG_WRITE(LOG_TAG_START, "Error:%d", int(reply->error()));
    const Envelope env = readEnvelope(body, httpStatus, way);
    if (env.outcome == ReplyOutcome::HttpFailure)
        LOG_PROCESS("Error:%s", networkErrorName(reply->error()).toUtf8().constData());
    else
        LOG_PROCESS("JsonErr:%s", env.jsonError.toUtf8().constData());
    if (env.outcome == ReplyOutcome::ServiceFailure)
        LOG_PROCESS("ErrorCode:%s%s%s", env.errorCode.toUtf8().constData(), refusalSeparator,
                    env.errorMsg.toUtf8().constData());
    return env;
}

QString networkErrorName(QNetworkReply::NetworkError error)
{
    const QMetaEnum e = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    const char *name = e.valueToKey(error);
    return name ? QString::fromLatin1(name) : QString::number(int(error));
}

int httpStatusOf(const QNetworkReply *reply)
{
    const QVariant v = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return v.isValid() ? v.toInt() : 0;
}

QString refusalText(const Envelope &envelope)
{
    return envelope.errorCode + QLatin1Char(':') + envelope.errorMsg;
}

} // namespace service
