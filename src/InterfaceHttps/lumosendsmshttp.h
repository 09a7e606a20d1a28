#pragma once
// The SMS exchange with the company service: posts one SMS ("/api/analyze/sendSMS") to a list
// of numbers and, when the service says that the access token has expired ("error.00006",
// letter case ignored), renews the tokens once ("/api/refreshToken"), stores them (application
// state and the sealed columns of the login row) and sends again with the new token. A second
// expiry in the same send ends as a failure. The request bodies (token, numbers, text) never
// reach the log. Every request has a time limit and a bounded reply; a send whose outcome
// cannot be known (no answer in time, a broken connection, an answer that is not a valid
// one) is told as such: the SMS may not have been sent, and may have been.
#include "serviceprotocol.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QJsonObject;
class QNetworkReply;

class LumoSendSmsHttp : public QObject
{
    Q_OBJECT
public:
    explicit LumoSendSmsHttp(QObject *parent = nullptr);
    ~LumoSendSmsHttp() override;

    // Starts one send (the refresh allowance starts afresh). Numbers are joined by ",".
    void sendSmsMessageRequest(const QStringList &numbers, const QString &text);
    // Drops the request in flight without a word: no signal follows, and an interrupted
    // refresh leaves the tokens as they were.
    void abort();
    bool busy() const { return !m_reply.isNull(); }

    QString sendUrl() const;
    QString refreshUrl() const;

    // The time limit of each request (30 s unless set; tests shorten it).
    void setTimeout(int ms) { m_limits.timeoutMs = ms; }

signals:
    // The outcome of a send: "I0037" (accepted), "I0038" (refused or failed before it reached
    // the sending: not sent), the message of a service that could not be reached (not sent:
    // "I0026", or "E0150", "E0151", "E0152" with cause, what kept it from the service, or
    // "E0156" with the server as cause and what a proxy said of it as more: the proxy could
    // not reach it), or "I0096" (not known whether it was sent, as after a proxy's 502 or 504;
    // cause is what went wrong).
    void sendFinished(const QString &code, const QString &cause, const QString &more);

private slots:
    void sendSmsMessageReply();
    void sendRefreshTokenReply();

private:
    void postSend();
    void sendRefreshTokenRequest();
    void finish(const QString &code, const QString &cause = QString(), const QString &more = QString());
    // Takes the reply of the request in flight and reads its JSON body and "success" flag.
    // A failed exchange ends the send (with the code the failure calls for): false.
    bool takeReply(QNetworkReply *reply, QJsonObject *object, bool *success);
    // Ends the send on a failure: of the send itself the outcome is unknown unless the service
    // was never reached; of the token renewal the SMS was not sent.
    void finishFailed(const service::Failure &failure, bool ofSend);

    QNetworkAccessManager m_manager;
    service::ReplyLimits m_limits{service::kDefaultTimeoutMs, 64 * 1024};
    QPointer<QNetworkReply> m_reply;
    QStringList m_numbers;
    QString m_text;
    bool m_refreshed = false; // this send has renewed the tokens already
};
