#pragma once
// Looks the company's non-individual holders up as fund and other products, in batches of
// 300, and stores each answer; signals when the last batch of a send has been answered.
// lastFailure tells whether the send was answered validly or why not.
// Every reply belongs to its send: a newer send, or a caller giving up waiting
// (clearSendRequestCount, at the end of its guard), leaves the earlier send's replies counting
// for nothing; when they come they are read and stored as any reply is (the service has taken
// those names), but they neither end nor fail the latest send, so the signal answers the
// latest send once, after all its own batches are stored.
#include "serviceprotocol.h"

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
    // The batches of the latest send not answered yet.
    int getSendRequestCount() const { return sendRequestCount; }
    // Gives the latest send up: nothing waits for its replies any more (they are still stored).
    void clearSendRequestCount();
    // What went wrong with the latest send, read when its signal comes: the first batch that
    // got no valid answer (None when every batch was answered validly and its records kept).
    const service::Failure &lastFailure() const { return m_failure; }
    void preSaveFundProductInfo(const QList<QCOM_FundProductInfo *> &holders);
    void saveFundProductInfo(const QList<QCOM_FundProductInfo *> &records);
    // The time limit of each batch (30 s unless set; tests shorten it).
    void setTimeout(int ms) { m_limits.timeoutMs = ms; }

signals:
    void saveFundProductFinishedSignal();

public slots:
    bool replyGetFundProductInfo(QNetworkReply *networkReply);
    void saveFundProductFinishedSlot();

private:
    void postBatch(const QByteArray &jsonArray, bool saveFlag);
    // Reads one reply and stores its records when every one is valid; failure: why not.
    bool readAndSave(QNetworkReply *networkReply, service::Failure *failure);

    QString url;
    QNetworkAccessManager *manager;
    dbFundProductInfoTable *table = nullptr;
    int sendRequestCount = 0;
    quint64 m_generation = 0; // counts the sends; the replies carry the one they answer
    service::ReplyLimits m_limits{service::kDefaultTimeoutMs, service::kListReplyBytes};
    service::Failure m_failure;
};
