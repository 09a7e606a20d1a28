#pragma once
// What every client of the maker's online service shares: the request headers, the form
// body encoding and the reading of the reply envelope {"success","errorCode","errorMsg","result"}.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QSslError>
#include <QString>

class QNetworkAccessManager;

namespace service {

// What went wrong with one exchange with the service; None for a valid answer. A reply is
// either a valid answer or a failure: nothing of a failed reply is shown or stored.
enum class Fault {
    None,
    Unreachable,    // no connection could be made: the request never reached the service
    ConnectionLost, // the connection broke before the whole reply had come
    Timeout,        // no whole reply within the request's time
    TooLarge,       // the reply, or a list in it, is longer than its route can carry
    HttpStatus,     // a status other than 200
    BadReply,       // not a JSON object, or a field missing or of the wrong type
    Refused,        // the service said "success": false
    Certificate     // the server's TLS certificate was refused: the request never went out
};

// Which part of a proxy's work kept a request from the service (Unreachable).
enum class ProxyFault {
    None,  // the cause is not the proxy's
    Reach, // the proxy could not be reached, broke off or did not answer its part in time
    Login, // it wants a login the settings do not hold, refuses theirs, or one of a kind not answered
    Onward // it would not, or could not, connect on to the service
};

struct Failure
{
    Fault fault = Fault::None;
    QString detail;    // for the log: the network error, the parser's text, the field at fault
    int seconds = 0;   // Timeout: the time the request had
    QString errorCode; // Refused: the service's code and text
    QString errorMsg;
    // Unreachable, Certificate: what stood in the way, in the user's words ("服务器拒绝连接",
    // "服务器的证书已过期"); empty when nothing more is known than that no connection came.
    QString cause;
    // Unreachable: what of the proxy's part failed. HttpStatus: Onward when the status is a
    // forwarding proxy's own answer in the service's place (a gateway status).
    ProxyFault proxyFault = ProxyFault::None;
    int status = 0;       // HttpStatus: the status answered, 0 when none is known
    // Onward: the server that could not be reached through the proxy ("http://host:port").
    QString address;
    bool ok() const { return fault == Fault::None; }
    // The cause lies with the proxy: Reach and Login, its settings are to check; Onward, it was
    // reached and could not get the request to the service, or an answer from it.
    bool ofProxy() const { return proxyFault != ProxyFault::None; }
    // The request never reached the service, for a cause that is named (a certificate, a
    // refused connection, the proxy's login, ...).
    bool namedObstacle() const
    {
        return fault == Fault::Certificate || (fault == Fault::Unreachable && !cause.isEmpty());
    }
    // The service may have carried the request out although no valid answer came (a send
    // whose outcome is unknown): everything but a connection that never reached the service
    // and a refusal.
    bool outcomeUnknown() const
    {
        return fault != Fault::None && fault != Fault::Unreachable && fault != Fault::Certificate && fault != Fault::Refused;
    }
};

// The coded message that tells the user what went wrong ("I0026" connection lost or no
// connection for no known cause, "E0151" no connection for a cause of the network or the
// service, "E0152" for a cause of the proxy's settings, "E0156" the proxy reached and the
// service not through it, with the server and the cause (as 测试 says it), "E0150" a refused
// certificate, "I0095" no answer in time, "E0133" too large, "I0054" another status, "E0053" a
// bad reply, "E0134" a refusal), its arguments filled.
struct FailureMessage
{
    QString code;
    QString arg1;
    QString arg2;
};
FailureMessage failureMessage(const Failure &failure);
// The message's text from the catalogue.
QString failureText(const Failure &failure);
// A short phrase of the cause, to be filled into a longer message.
QString failureCause(const Failure &failure);
// The cause a forwarding proxy's gateway status names: "代理服务器返回错误（HTTP 502）".
QString proxyStatusCause(int status);
// A whole answer of a forwarding proxy with a gateway status is the proxy's own, in the
// service's place (its page is no answer of the service): true, and *failure says what it
// stands for. 503: the proxy could not reach the service, so nothing of the request did
// (Unreachable, Onward, the cause naming the status). 502 and 504: the proxy passed the
// request on and lost the answer, or had none in time, so the service may have carried it out
// (HttpStatus, Onward: an outcome unknown). False for any other answer.
bool proxyGatewayFailure(const QNetworkReply *reply, Failure *failure);
// One log line naming the fault and its detail.
void logFailure(const Failure &failure);

// What is wrong with a server's certificate, in the user's words, from the errors of its TLS
// handshake: "服务器的证书" and each problem ("不受信任（自签名证书）" for a certificate signed by
// itself, "不受信任（颁发者不受信任）" for one whose chain ends in a root the system does not trust,
// "已过期", "颁发给其他主机（other.example）", ...); empty when none of the errors is about the
// certificate.
QString certificateProblem(const QList<QSslError> &errors);

// The bounds of one request: the whole exchange within timeoutMs, a reply of at most
// maxBytes (the route's: a single record needs less than a list).
const int kDefaultTimeoutMs = 30000;
const int kGuardedTimeoutMs = 60000; // the wait of the pages that guard their replies
const qint64 kRecordReplyBytes = 1024 * 1024;
const qint64 kListReplyBytes = 4 * 1024 * 1024;

struct ReplyLimits
{
    int timeoutMs = kDefaultTimeoutMs;
    qint64 maxBytes = kRecordReplyBytes;
    // true: the whole exchange within timeoutMs; false: only no pause longer than that (a
    // download that takes its time).
    bool wholeExchange = true;
};

// Posts the request once, over a connection of its own (ServiceReply: the manager's proxy,
// TLS settings and cookie jar), with the limits in force (bindReply). Nothing sends it again:
// a request that changes something on the service goes out once per user action.
QNetworkReply *postBounded(QNetworkAccessManager &manager, QNetworkRequest request, const QByteArray &body,
                           const ReplyLimits &limits);
// Asks the address with a HEAD, once, over a connection of its own as postBounded does: a
// request that changes nothing on the service and whose answer carries no body.
QNetworkReply *headBounded(QNetworkAccessManager &manager, const QNetworkRequest &request, const ReplyLimits &limits);
// The proxy the program's own requests go through: the one the network settings put in use, for
// every address, the local machine's too; DefaultProxy when the settings use none, so that a
// manager chooses as it always does. Qt's own choice never proxies a loopback address, which would
// take a service on this machine past the proxy the user saved, while 测试 goes through it.
QNetworkProxy proxyInUse();
// Ends the reply once the time is over, once its announced length (before any byte is read)
// or the bytes come so far pass the bound; transportFailure tells which afterwards.
void bindReply(QNetworkReply *reply, const ReplyLimits &limits);
// The fault of a finished reply's transport: None when a whole HTTP reply of the service came
// within its limits (whatever its status; the status is the envelope's to judge); a forwarding
// proxy's gateway status is no answer of the service (proxyGatewayFailure).
Failure transportFailure(const QNetworkReply *reply);
// The body of a finished reply: empty when the transport failed or the body is longer than
// the reply's bound (then marked TooLarge).
QByteArray takeBody(QNetworkReply *reply);
// The length a reply's headers announce for its body, -1 when they announce none: a
// Content-Length beside a Transfer-Encoding is no length (the chunks frame the body), nor
// is one of an encoded body.
qint64 announcedLength(const QNetworkReply *reply);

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
// A service address of the configuration (login.ini's, or the company service's) joined with a
// route ("/analyze/getLastVersion") by exactly one "/", whether or not the address ends with
// one: servers that refuse a path holding "//" take every request. An empty route leaves the
// address as it stands.
QString serviceAddress(const QString &base, const QString &route);
QUrl serviceUrl(const QString &base, const QString &route);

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
    Failure failure;      // None exactly when ok()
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

// Strict reading of a reply's fields: a field of the wrong type, a required field that is
// missing or null, or a list longer than its route carries makes the whole reply a failure
// (the first one found is kept; reads after it return empty values). A text field must be a
// JSON string; a figure a JSON number or a text that is one (an empty text counts as no
// value). Optional fields that are missing or null read as empty.
enum class Need { Optional, Required };

class FieldReader
{
public:
    QString string(const QJsonObject &o, const char *key, Need need = Need::Optional);
    // A code or number of digits (security codes, identities, telephone numbers): a text, or a
    // whole JSON number as its digits.
    QString code(const QJsonObject &o, const char *key, Need need = Need::Optional);
    // The figure as text: a number as its decimal text, a text as it came.
    QString numberText(const QJsonObject &o, const char *key, Need need = Need::Optional);
    double number(const QJsonObject &o, const char *key, Need need = Need::Optional);
    // A figure the route sends as a JSON number only.
    double numberValue(const QJsonObject &o, const char *key, Need need = Need::Optional);
    // A whole number within int (or a text that is one); 0 when missing.
    int integer(const QJsonObject &o, const char *key, Need need = Need::Optional);
    // The same where the route sends it in one form only: a JSON number, or a text.
    int wholeNumber(const QJsonObject &o, const char *key, Need need = Need::Optional);
    int integerText(const QJsonObject &o, const char *key, Need need = Need::Optional);
    // A value that must be an object (an optional one may be missing or null: empty object).
    QJsonObject object(const QJsonValue &value, const char *what, Need need = Need::Optional);
    // A list of at most maxItems elements (an optional one may be missing or null: empty).
    QJsonArray array(const QJsonValue &value, const char *what, int maxItems, Need need = Need::Optional);
    // The elements of such a list, each of which must be an object.
    QList<QJsonObject> objects(const QJsonValue &value, const char *what, int maxItems, Need need = Need::Optional);

    bool ok() const { return m_failure.ok(); }
    const Failure &failure() const { return m_failure; }
    void fail(Fault fault, const QString &detail);

private:
    QJsonValue present(const QJsonObject &o, const char *key, Need need);
    Failure m_failure;
};

// Name of a network error enumerator ("ConnectionRefusedError", "NoError", ...).
QString networkErrorName(QNetworkReply::NetworkError error);
// HTTP status attribute of a reply, 0 when it carries none.
int httpStatusOf(const QNetworkReply *reply);

// Message text of a refusal: errorCode + ":" + errorMsg.
QString refusalText(const Envelope &envelope);

} // namespace service
