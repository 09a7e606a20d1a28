#include "lumoproductinfohttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>

LumoProductInfoHttp::LumoProductInfoHttp(QObject *parent)
    : HttpApi(parent)
    , url(g_appConfig->cloudApiUrl + API_GET_PRODUCT_INFO)
{
}

void LumoProductInfoHttp::sendGetProductInfoRequest(const QString &securityCode, const QString &name,
                                                    const QString &type, int requestMode,
                                                    const QString &netValueCount, const QString &stockCount)
{
    LOG_START("Param:%s,%d,%s,%s", securityCode.toUtf8().constData(), requestMode,
              netValueCount.toUtf8().constData(), stockCount.toUtf8().constData());
    holderName = name;
    productType = type;
    mode = requestMode;
    post(url, service::formBody({{QStringLiteral("securityCode"), securityCode},
                                 {QStringLiteral("netValueCount"), netValueCount},
                                 {QStringLiteral("stockCount"), stockCount}}));
    LOG_END("Return:");
}

void LumoProductInfoHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    const service::Envelope env = service::readReply(reply, body, httpStatus, service::SuccessWay::A);
    const QJsonObject result = env.ok() ? env.result.toObject() : QJsonObject();
    if (mode == BaseInfoMode) {
        auto *info = new QCOM_OrgProductInfoItem;
        if (env.ok()) {
            const QJsonObject o = result.value(QStringLiteral("SecinnerBaseInfo")).toObject();
            info->holderName = holderName;
            info->productType = productType;
            info->fmanager = service::jsonText(o, QStringLiteral("fmanager"));
            info->duration = service::jsonText(o, QStringLiteral("duration"));
            info->founddate = service::jsonText(o, QStringLiteral("founddate"));
            info->istype = service::jsonText(o, QStringLiteral("istype"));
            info->companyName = service::jsonText(o, QStringLiteral("companyName"));
            info->actualscale = service::jsonText(o, QStringLiteral("actualscale"));
            info->ftotal = service::jsonText(o, QStringLiteral("ftotal"));
        }
        emit sendProductBaseInfoDataSignal(info);
    } else if (mode == NetValueMode) {
        QList<QCOM_OrgProductAxItem *> points;
        for (const QJsonValue &v : result.value(QStringLiteral("NetProductValueInfo")).toArray()) {
            const QJsonObject o = v.toObject();
            auto *point = new QCOM_OrgProductAxItem;
            point->CHANGEDATE = service::jsonText(o, QStringLiteral("CHANGEDATE"));
            point->NVPER = service::jsonText(o, QStringLiteral("NVPER"));
            point->NEW = service::jsonText(o, QStringLiteral("NEW"));
            points.append(point);
        }
        emit sendProductAxInfoDataSignal(points);
    } else {
        QList<QCOM_OrgProductPositionItem *> holdings;
        for (const QJsonValue &v : result.value(QStringLiteral("StockOwnerInfo")).toArray()) {
            const QJsonObject o = v.toObject();
            auto *holding = new QCOM_OrgProductPositionItem;
            holding->STOCKNAME = service::jsonText(o, QStringLiteral("STOCKNAME"));
            // yuan in the answer, ten thousands of yuan in the record
            holding->VPOSITION = QString::number(service::jsonNumber(o.value(QStringLiteral("VPOSITION"))) / 10000.0, 'f', 2);
            holding->ENDDATE = service::jsonText(o, QStringLiteral("ENDDATE"));
            holdings.append(holding);
        }
        emit sendProductHoldingDataSignal(holdings);
    }
    LOG_END("Return:%d", mode);
}
