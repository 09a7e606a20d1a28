#include "lumogetfundholdindustrycompanylisthttp.h"

#include "common/AppConfig.h"
#include "common/DateHelpers.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "industrycompanyreader_p.h"

#include <QJsonArray>

LumoGetFundHoldIndustryCompanyListHttp::LumoGetFundHoldIndustryCompanyListHttp(QObject *parent)
    : HttpApi(parent)
    , url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_HOLD_INDUSTRY_COMPANY_LIST))
{
    setTimeout(service::kGuardedTimeoutMs);
}

void LumoGetFundHoldIndustryCompanyListHttp::sendGetFundHoldIndustryCompanyListRequest(
    const QString &securityCode, const QString &securityName, const QString &stockCode, const QString &industryStandard,
    const QString &reportDate, const QString &preDate, const QString &holdingData, int topNumber)
{
    LOG_START("Param:%s,%s,%s,%s", securityCode.toUtf8().constData(), industryStandard.toUtf8().constData(),
              reportDate.toUtf8().constData(), preDate.toUtf8().constData());
    post(url, service::formBody({{QStringLiteral("securityCode"), securityCode},
                                 {QStringLiteral("securityName"), securityName},
                                 {QStringLiteral("stockCode"), stockCode},
                                 {QStringLiteral("industryStandard"), industryStandard},
                                 {QStringLiteral("reportDate"), reportDate},
                                 {QStringLiteral("preReportDate"), getLatestReportDate(reportDate)},
                                 {QStringLiteral("preDate"), preDate},
                                 {QStringLiteral("holdingData"), holdingData},
                                 {QStringLiteral("topNumber"), QString::number(topNumber)}}));
    LOG_END("Return:");
}

void LumoGetFundHoldIndustryCompanyListHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    QString industryName;
    QString importanceDegree;
    QList<QCOM_FundHoldCompanyInfoItem *> byValue;
    QList<QCOM_FundHoldCompanyInfoItem *> byRevenue;
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::A);
    if (env.outcome == service::ReplyOutcome::ServiceFailure)
        importanceDegree = QStringLiteral("--");
    if (env.ok()) {
        service::FieldReader r;
        const QJsonObject result = r.object(env.result, "result");
        industryName = r.string(result, "belongIndustryName");
        importanceDegree = r.string(result, "importanceDegree");
        // Each list carries the rank change of its own ranking.
        const struct {
            const char *list;
            const char *diff;
            QList<QCOM_FundHoldCompanyInfoItem *> *into;
        } lists[] = {{"valueRankCompanyInfoList", "rankDiff", &byValue},
                     {"revenueRankCompanyInfoList", "rankDiff2", &byRevenue}};
        for (const auto &l : lists) {
            for (const QJsonObject &o : r.objects(result.value(QLatin1String(l.list)), l.list,
                                                  service::kMaxIndustryCompanies)) {
                auto *item = service::readIndustryCompany<QCOM_FundHoldCompanyInfoItem>(r, o, false);
                item->rankDiff = r.integer(o, l.diff);
                l.into->append(item);
            }
        }
        if (!r.ok()) {
            setFailure(r.failure());
            service::dropAnswer(industryName, importanceDegree, byValue, byRevenue);
        }
    }
    emit sendFundHoldIndustryCompanyListSignal(industryName, importanceDegree, byValue, byRevenue);
    LOG_END("Return:%d,%d", int(byValue.size()), int(byRevenue.size()));
}
