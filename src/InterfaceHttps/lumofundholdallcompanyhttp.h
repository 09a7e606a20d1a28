#pragma once
// Every company held in one report period by one fund ("/analyze/getFundHoldAllCompanyList")
// or by all funds of one fund company ("/analyze/getFundOrgHoldAllCompanyList"). One signal
// per request, with an empty list on any failure; the records belong to the receiver. Values
// are kept as received: the dialog that shows them formats them.
#include "httpapi.h"

#include "common/CommonItems.h"

#include <QList>

class LumoFundProductHoldAllCompanyHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoFundProductHoldAllCompanyHttp(QObject *parent);
    void sendGetFundHoldAllCompanyListRequest(const QString &securityCode, const QString &securityName,
                                              const QString &industryStandard, const QString &reportDate);

signals:
    void sendFundHoldAllCompanyListSignal(QList<QCOM_FundOrgShareholdingInfoItem *> fundHoldAllCompanyList);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};

class LumoFundOrgHoldAllCompanyHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoFundOrgHoldAllCompanyHttp(QObject *parent);
    void sendGetFundOrgHoldAllCompanyRequest(const QString &companyCode, const QString &companyName,
                                             const QString &industryStandard, const QString &reportDate);

signals:
    void sendFundOrgHoldAllCompanySignal(QList<QCOM_FundOrgShareholdingInfoItem *> fundOrgHoldAllCompanyList);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};

// The records of a holdings reply ("result" array, in order; empty when not ok, and empty with
// *failure set when a record is of the wrong shape).
QList<QCOM_FundOrgShareholdingInfoItem *> readFundShareholdingList(const service::Envelope &env,
                                                                    service::Failure *failure);
