#pragma once
// Fetches the margin-trading figures of the register dates that still lack them.
#include "serviceprotocol.h"

#include <QObject>
#include <QStringList>

class QNetworkAccessManager;
class dbTradMtMarginTable;

class LumoTradMtMarginData : public QObject
{
    Q_OBJECT
public:
    explicit LumoTradMtMarginData(QObject *parent = nullptr);
    ~LumoTradMtMarginData() override;

    void sendGetTradMtMarginData();
    // The time limit of the request (30 s unless set; tests shorten it).
    void setTimeout(int ms) { m_limits.timeoutMs = ms; }

public slots:
    bool replyGetTradMtMarginData();

private:
    QString m_url;
    QNetworkAccessManager *m_manager;
    dbTradMtMarginTable *m_table;
    QStringList missingDates;
    service::ReplyLimits m_limits{service::kDefaultTimeoutMs, 16 * 1024 * 1024};
};
