#include "lumofundorgholdindustryallocationinfohttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>

namespace {
const int kMaxIndustries = 500; // every industry of a standard, with room
} // namespace

LumoFundOrgHoldIndustryAllocationInfoHttp::LumoFundOrgHoldIndustryAllocationInfoHttp(QObject *parent)
    : HttpApi(parent)
    , url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_ORG_HOLD_INDUSTRY_ALLOCATION_INFO))
{
    setTimeout(service::kGuardedTimeoutMs);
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
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::B, ",");
    if (env.ok()) {
        service::FieldReader r;
        const QJsonObject result = r.object(env.result, "result");
        summary->belongIndustryName = r.string(result, "belongIndustryName");
        // This route sends its counts, ranks and the rank change as texts.
        summary->holdIndustryCount = r.string(result, "holdIndustryCount");
        summary->belongIndustryRank = r.string(result, "belongIndustryRank");
        summary->belongIndustryPreRank = r.string(result, "belongIndustryPreRank");
        summary->industryRankDiff = r.integerText(result, "industryRankDiff");
        for (const QJsonObject &o : r.objects(result.value(QStringLiteral("industryInfoList")), "industryInfoList",
                                              kMaxIndustries)) {
            auto *industry = new QCOM_EachHoldIndustryInfoItem;
            industry->name = r.string(o, "name");
            industry->ratio = QString::number(r.number(o, "ratio"), 'f', 2);
            industry->exposedMarketValue = QString::number(r.number(o, "exposedMarketValue"), 'f', 2);
            industries.append(industry);
        }
        if (!r.ok()) {
            setFailure(r.failure());
            *summary = QCOM_FundHoldIndustryInfoItem();
            qDeleteAll(industries);
            industries.clear();
        }
    }
    emit fundOrgIndustryAllocationInfoSignal(summary, industries);
    LOG_END("Return:%d", int(industries.size()));
}
