#pragma once
// Base information of one fund product ("/analyze/getFundBaseInfo"). Every request is
// answered by exactly one sendFundBaseInfoSignal, with an empty record on any failure.
#include "httpapi.h"

#include "common/CommonItems.h"

class LumoGetFundBaseInfoHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoGetFundBaseInfoHttp(QObject *parent);

    void sendGetFundBaseInfoRequest(const QString &securityCode, const QString &securityName);

signals:
    // The record belongs to the receiver.
    void sendFundBaseInfoSignal(QCOM_FundBaseInfoItem *fundBaseInfo);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};
