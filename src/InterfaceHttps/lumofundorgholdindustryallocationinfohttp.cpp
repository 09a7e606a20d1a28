#include "lumofundorgholdindustryallocationinfohttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>

LumoFundOrgHoldIndustryAllocationInfoHttp::LumoFundOrgHoldIndustryAllocationInfoHttp(QObject *parent)
    : HttpApi(parent)
    , url(g_appConfig->cloudApiUrl + API_GET_FUND_ORG_HOLD_INDUSTRY_ALLOCATION_INFO)
{
}

void LumoFundOrgHoldIndustryAllocationInfoHttp::sendGetFundOrgHoldIndustryAllocationInfoRequest(
    const QString &companyCode, const QString &companyName, const QString &stockCode, const QString &industryStandard,
    const QString &reportDate, const QString &preReportDate, int topNumber)
{
    LOG_START("Param:%s,%s,%s,%s", companyCode.toUtf8().constData(), industryStandard.toUtf8().constData(),
              reportDate.toUtf8().constData(), preReportDate.toUtf8().constData());
    post(url, service::formBody({{QStringLiteral("companyCode"), companyCode},
                                 {QStringLiteral("companyName"), companyName},
                                 {QStringLiteral("stockCode"), stockCode},
                                 {QStringLiteral("industryStandard"), industryStandard},
                                 {QStringLiteral("reportDate"), reportDate},
                                 {QStringLiteral("preReportDate"), preReportDate},
                                 {QStringLiteral("topNumber"), QString::number(topNumber)}}));
    LOG_END("Return:");
}

void LumoFundOrgHoldIndustryAllocationInfoHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    auto *summary = new QCOM_FundHoldIndustryInfoItem;
    QList<QCOM_EachHoldIndustryInfoItem *> industries;
    const service::Envelope env = service::readReply(reply, body, httpStatus, service::SuccessWay::B, ",");
    if (env.ok() && env.result.isObject()) {
        const QJsonObject result = env.result.toObject();
        summary->belongIndustryName = service::jsonString(result.value(QStringLiteral("belongIndustryName")));
        summary->holdIndustryCount = service::jsonString(result.value(QStringLiteral("holdIndustryCount")));
        summary->belongIndustryRank = service::jsonString(result.value(QStringLiteral("belongIndustryRank")));
        summary->belongIndustryPreRank = service::jsonString(result.value(QStringLiteral("belongIndustryPreRank")));
        // The rank change comes as text here; a number is not taken.
        const QJsonValue diff = result.value(QStringLiteral("industryRankDiff"));
        summary->industryRankDiff = diff.isString() ? service::jsonIntegral(diff) : 0;
        for (const QJsonValue &v : result.value(QStringLiteral("industryInfoList")).toArray()) {
            const QJsonObject o = v.toObject();
            auto *industry = new QCOM_EachHoldIndustryInfoItem;
            industry->name = service::jsonText(o, QStringLiteral("name"));
            industry->ratio = service::jsonFixed2(o.value(QStringLiteral("ratio")));
            industry->exposedMarketValue = service::jsonFixed2(o.value(QStringLiteral("exposedMarketValue")));
            industries.append(industry);
        }
    }
    emit fundOrgIndustryAllocationInfoSignal(summary, industries);
    LOG_END("Return:%d", int(industries.size()));
}
