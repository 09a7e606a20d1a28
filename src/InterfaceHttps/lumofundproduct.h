#pragma once
// Looks the company's non-individual holders up as fund and other products, in batches of
// 300, and stores each answer; signals when the last batch of a send has been answered.
#include <QList>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class dbFundProductInfoTable;
struct QCOM_FundProductInfo;

class LumoFundProduct : public QObject
{
    Q_OBJECT
public:
    static const int BatchSize = 300;

    explicit LumoFundProduct(QObject *parent = nullptr);
    ~LumoFundProduct() override;

    void setFundProductInfoTable(dbFundProductInfoTable *table);
    void sendGetFundProductInfo(const QList<QCOM_FundProductInfo *> &holders, bool saveFlag);
    int getSendRequestCount() const { return sendRequestCount; }
    void clearSendRequestCount() { sendRequestCount = 0; }
    void preSaveFundProductInfo(const QList<QCOM_FundProductInfo *> &holders);
    void saveFundProductInfo(const QList<QCOM_FundProductInfo *> &records);

signals:
    void saveFundProductFinishedSignal();

public slots:
    bool replyGetFundProductInfo(QNetworkReply *networkReply);
    void saveFundProductFinishedSlot();

private:
    void postBatch(const QByteArray &jsonArray, bool saveFlag);

    QString url;
    QNetworkAccessManager *manager;
    dbFundProductInfoTable *table = nullptr;
    int sendRequestCount = 0;
};
