#pragma once
// Base of the service clients that share one request object and one network access
// manager: post a form body, receive each reply once through requestFinished. Every request
// has a time limit and its reply a size bound (the route's, set by the client); a reply
// ended by them reaches requestFinished with an empty body and status 0, and lastFailure
// tells why while the client's signal is being delivered.
#include "serviceprotocol.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>

class HttpApi : public QObject
{
    Q_OBJECT
public:
    explicit HttpApi(QObject *parent = nullptr);
    ~HttpApi() override;

    // Posts the body to url; the answer arrives later through requestFinished. Several
    // posts may be outstanding at once; each reply is delivered on its own. The reply is
    // returned so that a client can tag it (properties) to tell its answers apart.
    QNetworkReply *post(const QString &url, const QByteArray &body);

    // The limits of the next posts (a page that guards its wait gives its own time).
    void setReplyLimits(const service::ReplyLimits &limits) { m_limits = limits; }
    const service::ReplyLimits &replyLimits() const { return m_limits; }
    void setTimeout(int ms) { m_limits.timeoutMs = ms; }

    // What was wrong with the reply handled last (None for a valid answer): a page reads it
    // in its slot of the client's signal to tell a failure from an empty answer.
    const service::Failure &lastFailure() const { return m_lastFailure; }

protected:
    // body is empty when the reply reports a network error; httpStatus is 0 when the reply
    // carries none or was ended by its limits. The reply must not be kept beyond the call.
    virtual void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) = 0;

    // The common reading steps (service::readReply), the failure kept for lastFailure.
    service::Envelope readAnswer(const QNetworkReply *reply, const QByteArray &body, int httpStatus,
                                 service::SuccessWay way, const char *refusalSeparator = " ");
    // A reply found bad while its fields were read: nothing of it may be used.
    void setFailure(const service::Failure &failure);

    QNetworkRequest request;
    QNetworkAccessManager manager;

private slots:
    void serviceRequestFinished(QNetworkReply *reply);

private:
    service::ReplyLimits m_limits;
    service::Failure m_lastFailure;
};
