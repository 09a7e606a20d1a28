#pragma once
// Downloads the share-capital change events of the company's A and B codes from the day of
// the latest stored event on, and appends the new ones to sharesChangeTable.
#include "serviceprotocol.h"

#include <QMap>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class dbSharesChangeTable;
struct QCOM_SharesChangeItem;

class LumoSharesChangeEvent : public QObject
{
    Q_OBJECT
public:
    explicit LumoSharesChangeEvent(QObject *parent = nullptr);
    ~LumoSharesChangeEvent() override;

    void sendGetSharesChangeEvent();
    // The time limit of each request (30 s unless set; tests shorten it).
    void setTimeout(int ms) { m_limits.timeoutMs = ms; }
    QStringList getLastestSharesChangeEventDate();
    bool saveSharesChangeEvent(const QList<QCOM_SharesChangeItem *> &items);

public slots:
    bool replyGetSharesChangeEvent(QNetworkReply *reply);

private:
    void sendFor(const QString &stockCode);

    QString m_url;
    QNetworkAccessManager *m_manager;
    dbSharesChangeTable *m_table;
    QMap<QString, QString> latestDateByCode;
    QMap<QString, QString> stockCodeBySentCode;
    service::ReplyLimits m_limits{service::kDefaultTimeoutMs, service::kListReplyBytes};
};
