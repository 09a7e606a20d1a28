#pragma once
// How one fund spreads its holdings over the industries of a classification standard at a
// report date ("/analyze/getFundHoldIndustryAllLocationInfo"). Each answer is signalled
// once with the fund, standard and report date of the latest request (the echo).
#include "httpapi.h"

#include "common/CommonItems.h"

#include <QList>

class LumoGetFundHoldIndustryAllLocationInfoHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoGetFundHoldIndustryAllLocationInfoHttp(QObject *parent);

    void sendGetFundHoldIndustryAllLocationInfoRequest(const QString &securityCode, const QString &securityName,
                                                       const QString &stockCode, const QString &industryStandard,
                                                       const QString &reportDate, const QString &preReportDate,
                                                       int topNumber);

signals:
    // item and the records of list belong to the receiver.
    void sendFundHoldIndustryAllLocationInfoSignal(QString securityCode, QString securityName,
                                                   QString sIndustryStandard, QString sReportDate,
                                                   QCOM_FundHoldIndustryInfoItem *item,
                                                   QList<QCOM_EachHoldIndustryInfoItem *> list);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
    QString securityCode;
    QString securityName;
    QString industryStandard;
    QString reportDate;
};
