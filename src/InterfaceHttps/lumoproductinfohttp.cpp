#include "lumoproductinfohttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>

namespace {
// The longest lists the pages show: a year of daily net values (365 are asked for), and the
// product's holdings.
const int kMaxNetValues = 2000;
const int kMaxHoldings = 5000;
} // namespace

LumoProductInfoHttp::LumoProductInfoHttp(QObject *parent)
    : HttpApi(parent)
    , url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_PRODUCT_INFO))
{
    setReplyLimits({service::kGuardedTimeoutMs, service::kListReplyBytes});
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
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::A);
    service::FieldReader r;
    const QJsonObject result = env.ok() ? r.object(env.result, "result") : QJsonObject();
    // A reply with one field of the wrong type is no answer at all: nothing of it is shown.
    if (mode == BaseInfoMode) {
        auto *info = new QCOM_OrgProductInfoItem;
        if (env.ok()) {
            const QJsonObject o = r.object(result.value(QStringLiteral("SecinnerBaseInfo")), "SecinnerBaseInfo",
                                             service::Need::Optional);
            info->holderName = holderName;
            info->productType = productType;
            info->fmanager = r.string(o, "fmanager");
            info->duration = r.string(o, "duration");
            info->founddate = r.string(o, "founddate");
            info->istype = r.string(o, "istype");
            info->companyName = r.string(o, "companyName");
            info->actualscale = r.numberText(o, "actualscale");
            info->ftotal = r.numberText(o, "ftotal");
            if (!r.ok()) {
                setFailure(r.failure());
                *info = QCOM_OrgProductInfoItem();
            }
        }
        emit sendProductBaseInfoDataSignal(info);
    } else if (mode == NetValueMode) {
        QList<QCOM_OrgProductAxItem *> points;
        // A year of daily values at most is asked for.
        for (const QJsonObject &o : r.objects(result.value(QStringLiteral("NetProductValueInfo")), "NetProductValueInfo",
                                              kMaxNetValues)) {
            auto *point = new QCOM_OrgProductAxItem;
            point->CHANGEDATE = r.string(o, "CHANGEDATE", service::Need::Required);
            point->NVPER = r.numberText(o, "NVPER");
            point->NEW = r.numberText(o, "NEW");
            points.append(point);
        }
        if (!r.ok()) {
            setFailure(r.failure());
            qDeleteAll(points);
            points.clear();
        }
        emit sendProductAxInfoDataSignal(points);
    } else {
        QList<QCOM_OrgProductPositionItem *> holdings;
        for (const QJsonObject &o : r.objects(result.value(QStringLiteral("StockOwnerInfo")), "StockOwnerInfo",
                                              kMaxHoldings)) {
            auto *holding = new QCOM_OrgProductPositionItem;
            holding->STOCKNAME = r.string(o, "STOCKNAME");
            // yuan in the answer, ten thousands of yuan in the record
            holding->VPOSITION = QString::number(r.number(o, "VPOSITION") / 10000.0, 'f', 2);
            holding->ENDDATE = r.string(o, "ENDDATE");
            holdings.append(holding);
        }
        if (!r.ok()) {
            setFailure(r.failure());
            qDeleteAll(holdings);
            holdings.clear();
        }
        emit sendProductHoldingDataSignal(holdings);
    }
    LOG_END("Return:%d", mode);
}
