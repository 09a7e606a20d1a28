#pragma once
// The companies one fund holds within the listed company's industry, ranked by the market
// value of the holding and by main revenue, with the service's judgement of the fund's
// attention to the listed company ("/analyze/getFundHoldIndustryCompanyList").
#include "httpapi.h"

#include "common/CommonItems.h"

#include <QList>

class LumoGetFundHoldIndustryCompanyListHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoGetFundHoldIndustryCompanyListHttp(QObject *parent);

    // preReportDate is derived from reportDate (the report before it).
    void sendGetFundHoldIndustryCompanyListRequest(const QString &securityCode, const QString &securityName,
                                                   const QString &stockCode, const QString &industryStandard,
                                                   const QString &reportDate, const QString &preDate,
                                                   const QString &holdingData, int topNumber);

signals:
    // The records belong to the receiver. sImportanceDegree is "--" when the service refused.
    void sendFundHoldIndustryCompanyListSignal(QString sBelongIndustryName, QString sImportanceDegree,
                                               QList<QCOM_FundHoldCompanyInfoItem *> valueRankCompanyInfoList,
                                               QList<QCOM_FundHoldCompanyInfoItem *> revenueRankCompanyInfoList);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};
