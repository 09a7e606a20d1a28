#include "lumogetfundbaseinfohttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

LumoGetFundBaseInfoHttp::LumoGetFundBaseInfoHttp(QObject *parent)
    : HttpApi(parent)
    , url(g_appConfig->cloudApiUrl + API_GET_FUND_BASE_INFO)
{
}

void LumoGetFundBaseInfoHttp::sendGetFundBaseInfoRequest(const QString &securityCode, const QString &securityName)
{
    LOG_START("Param:%s,%s", securityCode.toUtf8().constData(), securityName.toUtf8().constData());
    post(url, service::formBody({{QStringLiteral("securityCode"), securityCode},
                                 {QStringLiteral("securityName"), securityName}}));
    LOG_END("Return:");
}

void LumoGetFundBaseInfoHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    static const struct {
        const char *key;
        QString QCOM_FundBaseInfoItem::*field;
    } fields[] = {
        {"fundFullName", &QCOM_FundBaseInfoItem::fundFullName},
        {"fundShortName", &QCOM_FundBaseInfoItem::fundShortName},
        {"releaseDate", &QCOM_FundBaseInfoItem::releaseDate},
        {"fundCode", &QCOM_FundBaseInfoItem::fundCode},
        {"fundType", &QCOM_FundBaseInfoItem::fundType},
        {"fundCreateDate", &QCOM_FundBaseInfoItem::fundCreateDate},
        {"fundCreateSize", &QCOM_FundBaseInfoItem::fundCreateSize},
        {"fundAssetSize", &QCOM_FundBaseInfoItem::fundAssetSize},
        {"fundShareSize", &QCOM_FundBaseInfoItem::fundShareSize},
        {"changeDate_S", &QCOM_FundBaseInfoItem::changeDate_S},
        {"cumulativeShareOutBonus", &QCOM_FundBaseInfoItem::cumulativeShareOutBonus},
        {"fundAdministrator", &QCOM_FundBaseInfoItem::fundAdministrator},
        {"fundConsignor", &QCOM_FundBaseInfoItem::fundConsignor},
        {"fundManager", &QCOM_FundBaseInfoItem::fundManager},
        {"performanceComparisonBenchmark", &QCOM_FundBaseInfoItem::performanceComparisonBenchmark},
        {"trackTarget", &QCOM_FundBaseInfoItem::trackTarget},
    };
    auto *info = new QCOM_FundBaseInfoItem;
    const service::Envelope env = service::readReply(reply, body, httpStatus, service::SuccessWay::A);
    if (env.ok()) {
        const QJsonObject result = env.result.toObject();
        for (const auto &f : fields)
            info->*f.field = service::jsonText(result, QLatin1String(f.key));
    }
    emit sendFundBaseInfoSignal(info);
    LOG_END("Return:");
}
