#include "lumogetfundholdindustryalllocationinfohttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>

namespace {
const int kMaxIndustries = 500; // every industry of a standard, with room
} // namespace

LumoGetFundHoldIndustryAllLocationInfoHttp::LumoGetFundHoldIndustryAllLocationInfoHttp(QObject *parent)
    : HttpApi(parent)
    , url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_HOLD_INDUSTRY_ALL_LOCATION_INFO))
{
    setTimeout(service::kGuardedTimeoutMs);
}

void LumoGetFundHoldIndustryAllLocationInfoHttp::sendGetFundHoldIndustryAllLocationInfoRequest(
    const QString &code, const QString &name, const QString &stockCode, const QString &standard,
    const QString &date, const QString &preReportDate, int topNumber)
{
    LOG_START("Param:%s,%s,%s,%s", code.toUtf8().constData(), standard.toUtf8().constData(),
              date.toUtf8().constData(), preReportDate.toUtf8().constData());
    securityCode = code;
    securityName = name;
    industryStandard = standard;
    reportDate = date;
    post(url, service::formBody({{QStringLiteral("securityCode"), code},
                                 {QStringLiteral("securityName"), name},
                                 {QStringLiteral("stockCode"), stockCode},
                                 {QStringLiteral("industryStandard"), standard},
                                 {QStringLiteral("reportDate"), date},
                                 {QStringLiteral("preReportDate"), preReportDate},
                                 {QStringLiteral("topNumber"), QString::number(topNumber)}}));
    LOG_END("Return:");
}

void LumoGetFundHoldIndustryAllLocationInfoHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    auto *summary = new QCOM_FundHoldIndustryInfoItem;
    QList<QCOM_EachHoldIndustryInfoItem *> industries;
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::A);
    if (env.ok()) {
        service::FieldReader r;
        const QJsonObject result = r.object(env.result, "result");
        summary->industryStandard = industryStandard;
        summary->belongIndustryName = r.string(result, "belongIndustryName");
        summary->holdIndustryCount = r.numberText(result, "holdIndustryCount");
        summary->belongIndustryRank = r.numberText(result, "belongIndustryRank");
        summary->belongIndustryPreRank = r.numberText(result, "belongIndustryPreRank");
        summary->industryRankDiff = r.integer(result, "industryRankDiff");
        for (const QJsonObject &o : r.objects(result.value(QStringLiteral("industryInfoList")), "industryInfoList",
                                              kMaxIndustries)) {
            auto *industry = new QCOM_EachHoldIndustryInfoItem;
            industry->name = r.string(o, "name");
            industry->ratio = r.numberText(o, "ratio");
            industry->exposedMarketValue = r.numberText(o, "exposedMarketValue");
            industries.append(industry);
        }
        if (!r.ok()) {
            setFailure(r.failure());
            *summary = QCOM_FundHoldIndustryInfoItem();
            qDeleteAll(industries);
            industries.clear();
        }
    }
    emit sendFundHoldIndustryAllLocationInfoSignal(securityCode, securityName, industryStandard, reportDate, summary,
                                                   industries);
    LOG_END("Return:%d", int(industries.size()));
}
