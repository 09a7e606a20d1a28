#pragma once
// Update check: asks the service for versions newer than ours and waits for the answer.
#include <QNetworkRequest>
#include <QObject>

class QNetworkAccessManager;

class LumoVersionHttp : public QObject
{
    Q_OBJECT
public:
    explicit LumoVersionHttp(QObject *parent = nullptr);
    // Posts "version=<AppConfig::version>" and returns when the exchange is over (15 s at
    // most: a service that does not answer counts as "no update"). A newer version leaves
    // AppConfig::updateVersion ("V" + version) and AppConfig::updateNotes filled.
    void sendGetVersionInfoRequest();

    static const int kTimeoutMs = 15000;

private:
    QNetworkAccessManager *m_manager;
    QNetworkRequest m_request;
};
