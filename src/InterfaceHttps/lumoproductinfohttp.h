#pragma once
// Information on an investment product other than a fund ("/analyze/getProductInfo"), in
// one of three modes chosen per request: 1 base information, 2 net-value series against
// the CSI 300 index, any other value the product's stock holdings. Each answer comes out
// through the signal of the mode of the latest request, with empty data on any failure.
#include "httpapi.h"

#include "common/CommonItems.h"

#include <QList>

class LumoProductInfoHttp : public HttpApi
{
    Q_OBJECT
public:
    enum Mode { BaseInfoMode = 1, NetValueMode = 2, HoldingMode = 3 };

    explicit LumoProductInfoHttp(QObject *parent);

    void sendGetProductInfoRequest(const QString &securityCode, const QString &holderName, const QString &productType,
                                   int mode, const QString &netValueCount, const QString &stockCount);

signals:
    // Records belong to the receiver; mode 1 always gets a record, never a null pointer.
    void sendProductBaseInfoDataSignal(QCOM_OrgProductInfoItem *orgProductInfo);
    void sendProductAxInfoDataSignal(QList<QCOM_OrgProductAxItem *> orgProductAxInfoList);
    void sendProductHoldingDataSignal(QList<QCOM_OrgProductPositionItem *> orgProductPositionInfoList);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
    QString holderName;
    QString productType;
    int mode = BaseInfoMode;
};
