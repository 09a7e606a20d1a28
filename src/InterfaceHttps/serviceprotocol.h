#pragma once
// What every client of the maker's online service shares: the request headers, the form
// body encoding and the reading of the reply envelope {"success","errorCode","errorMsg","result"}.
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QString>

namespace service {

using FormFields = QList<QPair<QString, QString>>;

// Every byte of the UTF-8 text other than A-Z, a-z, 0-9, "-", ".", "_", "~" becomes "%XX"
// (upper-case hex), so values holding "&", "=", "+", "%" survive form decoding unchanged.
QByteArray percentEncode(const QString &value);
// name=value pairs joined by "&", values percent-encoded; names are written as they stand.
QByteArray formBody(const FormFields &fields);
// Inverse of formBody (also used by the service emulator): "+" counts as a blank.
FormFields parseFormBody(const QByteArray &body);

// A request with the two raw headers every service call carries ("Accept" first).
QNetworkRequest makeRequest(const QUrl &url = QUrl());
// Base text of the configuration followed directly by the path; no separator is added.
QUrl serviceUrl(const QString &base, const QString &path);

// How a client reads "success": way A counts only a JSON false as failure (a missing or
// non-boolean value is success); way B reads it as a boolean defaulting to false.
enum class SuccessWay { A, B };

enum class ReplyOutcome {
    Ok,            // envelope read; result holds the payload
    HttpFailure,   // status other than 200 (0 when no connection): nothing parsed
    BadJson,       // not JSON, or not a non-empty object
    ServiceFailure // "success" counted as false; errorCode/errorMsg set
};

struct Envelope
{
    ReplyOutcome outcome = ReplyOutcome::HttpFailure;
    QJsonObject object;   // the whole document when it is an object
    QJsonValue result;    // "result"
    QString errorCode;    // only when a JSON string
    QString errorMsg;     // only when a JSON string
    QString jsonError;    // parser's text (also "no error")
    bool ok() const { return outcome == ReplyOutcome::Ok; }
};

// The common reading steps: status, then JSON, then "success" read the given way.
Envelope readEnvelope(const QByteArray &body, int httpStatus, SuccessWay way);

// A JSON value as text the way service data is stored: a string unchanged, a number as its
// decimal text, a boolean as "true"/"false"; a missing key or null gives a null QString.
QString jsonText(const QJsonValue &value);
QString jsonText(const QJsonObject &object, const QString &key);

// Numbers of service data. jsonNumber: a JSON number, or a text that parses as a number;
// anything else 0. jsonFixed2: that number with exactly two decimals ("0.00" when missing).
// jsonRoundedInt: that number rounded to the nearest integer. jsonIntegral: an integral
// JSON number or a base-10 integer text; anything else 0. jsonString: the value only when it
// is a JSON string, else a null QString.
double jsonNumber(const QJsonValue &value);
QString jsonFixed2(const QJsonValue &value);
int jsonRoundedInt(const QJsonValue &value);
int jsonIntegral(const QJsonValue &value);
QString jsonString(const QJsonValue &value);

// The common reading steps of a client's reply hook, with their log lines: the error
// number on entry ("START"), the network-error name for a status other than 200, the JSON
// parser's text, and "ErrorCode:" + code + separator + message for a refusal.
Envelope readReply(const QNetworkReply *reply, const QByteArray &body, int httpStatus, SuccessWay way,
                   const char *refusalSeparator = " ");

// Name of a network error enumerator ("ConnectionRefusedError", "NoError", ...).
QString networkErrorName(QNetworkReply::NetworkError error);
// HTTP status attribute of a reply, 0 when it carries none.
int httpStatusOf(const QNetworkReply *reply);

// Message text of a refusal: errorCode + ":" + errorMsg.
QString refusalText(const Envelope &envelope);

} // namespace service
