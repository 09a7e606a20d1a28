#pragma once
// The companies one fund company holds within the listed company's industry, ranked by the
// market value of the holding and by main revenue, with the service's judgement of the
// company's attention to the listed company ("/analyze/getFundOrgHoldIndustryCompanyList").
#include "httpapi.h"

#include "common/CommonItems.h"

#include <QList>

class LumoFundOrgHoldIndustryCompanyHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoFundOrgHoldIndustryCompanyHttp(QObject *parent);

    // The four register figures are sent only when curDate is not empty.
    void sendGetFundOrgHoldIndustryCompanyRequest(const QString &companyCode, const QString &companyName,
                                                  const QString &stockCode, const QString &industryStandard,
                                                  const QString &reportDate, const QString &preReportDate,
                                                  const QString &curDate, const QString &curShareholdingCount,
                                                  const QString &preDate, const QString &preShareholdingCount,
                                                  int topNumber);

signals:
    // The records belong to the receiver.
    void sendFundOrgHoldIndustryCompanySignal(QString belongIndustryName, QString importanceDegree,
                                              QList<QCOM_FundOrgIndustryCompanyInfoItem *> valueRankCompanyInfoList,
                                              QList<QCOM_FundOrgIndustryCompanyInfoItem *> revenueRankCompanyInfoList);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};
