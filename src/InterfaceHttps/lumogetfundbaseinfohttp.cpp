#include "lumogetfundbaseinfohttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

LumoGetFundBaseInfoHttp::LumoGetFundBaseInfoHttp(QObject *parent)
    : HttpApi(parent)
    , url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_BASE_INFO))
{
    setTimeout(service::kGuardedTimeoutMs);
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
    // Texts and figures (sizes in 100 million yuan, the bonus per unit) are told apart.
    static const struct {
        const char *key;
        QString QCOM_FundBaseInfoItem::*field;
        bool figure;
    } fields[] = {
        {"fundFullName", &QCOM_FundBaseInfoItem::fundFullName, false},
        {"fundShortName", &QCOM_FundBaseInfoItem::fundShortName, false},
        {"releaseDate", &QCOM_FundBaseInfoItem::releaseDate, false},
        {"fundCode", &QCOM_FundBaseInfoItem::fundCode, false},
        {"fundType", &QCOM_FundBaseInfoItem::fundType, false},
        {"fundCreateDate", &QCOM_FundBaseInfoItem::fundCreateDate, false},
        {"fundCreateSize", &QCOM_FundBaseInfoItem::fundCreateSize, true},
        {"fundAssetSize", &QCOM_FundBaseInfoItem::fundAssetSize, true},
        {"fundShareSize", &QCOM_FundBaseInfoItem::fundShareSize, true},
        {"changeDate_S", &QCOM_FundBaseInfoItem::changeDate_S, false},
        {"cumulativeShareOutBonus", &QCOM_FundBaseInfoItem::cumulativeShareOutBonus, true},
        {"fundAdministrator", &QCOM_FundBaseInfoItem::fundAdministrator, false},
        {"fundConsignor", &QCOM_FundBaseInfoItem::fundConsignor, false},
        {"fundManager", &QCOM_FundBaseInfoItem::fundManager, false},
        {"performanceComparisonBenchmark", &QCOM_FundBaseInfoItem::performanceComparisonBenchmark, false},
        {"trackTarget", &QCOM_FundBaseInfoItem::trackTarget, false},
    };
    auto *info = new QCOM_FundBaseInfoItem;
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::A);
    if (env.ok()) {
        service::FieldReader r;
        const QJsonObject result = r.object(env.result, "result");
        for (const auto &f : fields)
            info->*f.field = f.figure ? r.numberText(result, f.key) : r.string(result, f.key);
        if (!r.ok()) {
            setFailure(r.failure());
            *info = QCOM_FundBaseInfoItem();
        }
    }
    emit sendFundBaseInfoSignal(info);
    LOG_END("Return:");
}
