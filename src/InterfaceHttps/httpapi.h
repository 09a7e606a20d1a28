#pragma once
// Base of the service clients that share one request object and one network access
// manager: post a form body, receive each reply once through requestFinished.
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

protected:
    // body is empty when the reply reports a network error; httpStatus is 0 when the reply
    // carries no status. The reply must not be kept beyond the call.
    virtual void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) = 0;

    QNetworkRequest request;
    QNetworkAccessManager manager;

private slots:
    void serviceRequestFinished(QNetworkReply *reply);
};
