#pragma once
// The SMS exchange with the company service: posts one SMS ("/api/analyze/sendSMS") to a list
// of numbers and, when the service says that the access token has expired ("error.00006",
// letter case ignored), renews the tokens once ("/api/refreshToken"), stores them (application
// state and the sealed columns of the login row) and sends again with the new token. A second
// expiry in the same send ends as a failure. The request bodies (token, numbers, text) never
// reach the log.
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

signals:
    // The outcome of a send: "I0037" (accepted), "I0038" (failed), or "" when the reply could
    // not be read (nothing to say).
    void sendFinished(const QString &code);

private slots:
    void sendSmsMessageReply();
    void sendRefreshTokenReply();

private:
    void postSend();
    void sendRefreshTokenRequest();
    void finish(const QString &code);
    // Takes the reply of the request in flight and reads its JSON body and "success" flag. A
    // network error or an unreadable body ends the exchange ("I0038" or no message): false.
    bool takeReply(QNetworkReply *reply, QJsonObject *object, bool *success);

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QStringList m_numbers;
    QString m_text;
    bool m_refreshed = false; // this send has renewed the tokens already
};
