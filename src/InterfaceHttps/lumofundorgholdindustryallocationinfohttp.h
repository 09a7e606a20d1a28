#pragma once
// How all funds of one fund company spread their holdings over the industries of a
// classification standard ("/analyze/getFundOrgHoldIndustryAllocationInfo"). One signal per
// answer; ratio and market value come with two decimals.
#include "httpapi.h"

#include "common/CommonItems.h"

#include <QList>

class LumoFundOrgHoldIndustryAllocationInfoHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoFundOrgHoldIndustryAllocationInfoHttp(QObject *parent);

    void sendGetFundOrgHoldIndustryAllocationInfoRequest(const QString &companyCode, const QString &companyName,
                                                         const QString &stockCode, const QString &industryStandard,
                                                         const QString &reportDate, const QString &preReportDate,
                                                         int topNumber);

signals:
    // The records belong to the receiver.
    void fundOrgIndustryAllocationInfoSignal(QCOM_FundHoldIndustryInfoItem *industryInfo,
                                             QList<QCOM_EachHoldIndustryInfoItem *> holdIndustryInfoList);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};
