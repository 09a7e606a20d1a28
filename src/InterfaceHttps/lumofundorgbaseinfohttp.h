#pragma once
// Base information of one fund company ("/analyze/getFundOrgBaseInfo"). Every request is
// answered by exactly one sendFundOrgBaseInfoSignal, with an empty record on any failure.
// Text fields are taken only from JSON strings; the two counts only from whole numbers.
#include "httpapi.h"

#include "common/CommonItems.h"

class LumoFundOrgBaseInfoHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoFundOrgBaseInfoHttp(QObject *parent);

    void sendGetFundOrgInfoRequest(const QString &companyCode, const QString &companyName);

signals:
    // The record (with its fund-type list) belongs to the receiver.
    void sendFundOrgBaseInfoSignal(QCOM_FundOrgBaseInfoItem *fundOrgBaseInfo);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};
