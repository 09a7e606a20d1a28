#include "lumogetfundholdindustryalllocationinfohttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>

LumoGetFundHoldIndustryAllLocationInfoHttp::LumoGetFundHoldIndustryAllLocationInfoHttp(QObject *parent)
    : HttpApi(parent)
    , url(g_appConfig->cloudApiUrl + API_GET_FUND_HOLD_INDUSTRY_ALL_LOCATION_INFO)
{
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
    const service::Envelope env = service::readReply(reply, body, httpStatus, service::SuccessWay::A);
    if (env.ok()) {
        const QJsonObject result = env.result.toObject();
        summary->industryStandard = industryStandard;
        summary->belongIndustryName = service::jsonText(result, QStringLiteral("belongIndustryName"));
        summary->holdIndustryCount = service::jsonText(result, QStringLiteral("holdIndustryCount"));
        summary->belongIndustryRank = service::jsonText(result, QStringLiteral("belongIndustryRank"));
        summary->belongIndustryPreRank = service::jsonText(result, QStringLiteral("belongIndustryPreRank"));
        summary->industryRankDiff = service::jsonRoundedInt(result.value(QStringLiteral("industryRankDiff")));
        for (const QJsonValue &v : result.value(QStringLiteral("industryInfoList")).toArray()) {
            const QJsonObject o = v.toObject();
            auto *industry = new QCOM_EachHoldIndustryInfoItem;
            industry->name = service::jsonText(o, QStringLiteral("name"));
            industry->ratio = service::jsonText(o, QStringLiteral("ratio"));
            industry->exposedMarketValue = service::jsonText(o, QStringLiteral("exposedMarketValue"));
            industries.append(industry);
        }
    }
    emit sendFundHoldIndustryAllLocationInfoSignal(securityCode, securityName, industryStandard, reportDate, summary,
                                                   industries);
    LOG_END("Return:%d", int(industries.size()));
}
