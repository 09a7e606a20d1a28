#pragma once
// Downloads the share-capital change events of the company's A and B codes from the day of
// the latest stored event on, and appends the new ones to sharesChangeTable.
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
};
