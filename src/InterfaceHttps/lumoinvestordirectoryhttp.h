#pragma once
// Uploads holders into the company's online investor directory (company service) and
// reports how many were added, how many were not, and which holders the directory already
// held. An expired access token ("error.00006") is renewed with the refresh token once per
// upload and the upload repeated; the tokens and the holders' data never reach the log.
#include "httpapi.h"

#include "common/CommonItems.h"

#include <QList>

class LumoInvestorDirectoryHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoInvestorDirectoryHttp(QObject *parent);

    // Uploads copies of the holders with the type ("00" add, "01" overwrite those already
    // held); returns at once. A newer upload supersedes an older one still out: the older
    // answer is then dropped, so one signal answers the latest upload.
    void sendInvestorDirectoryRequest(const QList<QCOM_InvestorDirectoryItem *> &items, const QString &type);
    // Renews the tokens; the client calls it itself for an expired access token.
    void sendRefreshTokenRequest();

    QString uploadUrl() const { return m_uploadUrl; }
    QString refreshTokenUrl() const { return m_refreshTokenUrl; }

signals:
    // The service's counts and the holders the directory already held (owned by the
    // receiver); -1, -1 and an empty list when the upload failed.
    void sendAddInvestorDirectoryFinishSignal(int successCount, int failedCount,
                                              QList<QCOM_InvestorDirectoryItem *> investorDirectoryList);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    void postUpload();
    void fail();

    QList<QCOM_InvestorDirectoryItem> lastItems;
    QString lastType;
    QString m_uploadUrl;
    QString m_refreshTokenUrl;
    quint64 m_generation = 0;     // counts the uploads the caller asked for
    bool m_refreshUsed = false;   // the latest upload has renewed the tokens already
};
