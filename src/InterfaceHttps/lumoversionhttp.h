#pragma once
// Start-up version check: asks the service for versions newer than this one and leaves
// what it announces in AppConfig::updateVersion and AppConfig::updateNotes.
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

class LumoVersionHttp : public QObject
{
    Q_OBJECT
public:
    explicit LumoVersionHttp(QObject *parent = nullptr);
    ~LumoVersionHttp() override;

    // Runs the whole check in a nested event loop (user input held back) and returns when the
    // reply has finished or the transfer timeout has passed.
    void sendGetVersionInfoRequest();

    // Transfer timeout of the check in milliseconds (15 s unless set; tests shorten it).
    void setTransferTimeout(int ms) { m_timeoutMs = ms; }
    int transferTimeout() const { return m_timeoutMs; }

private:
    QString url;
    QNetworkRequest request;
    QNetworkAccessManager manager;
    int m_timeoutMs = 15000;
};
