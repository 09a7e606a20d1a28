#include "lumofundorgholdindustrycompanyhttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "industrycompanyreader_p.h"

#include <QJsonArray>

LumoFundOrgHoldIndustryCompanyHttp::LumoFundOrgHoldIndustryCompanyHttp(QObject *parent)
    : HttpApi(parent)
    , url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_ORG_HOLD_INDUSTRY_COMPANY_LIST))
{
    setTimeout(service::kGuardedTimeoutMs);
}

void LumoFundOrgHoldIndustryCompanyHttp::sendGetFundOrgHoldIndustryCompanyRequest(
    const QString &companyCode, const QString &companyName, const QString &stockCode, const QString &industryStandard,
    const QString &reportDate, const QString &preReportDate, const QString &curDate,
    const QString &curShareholdingCount, const QString &preDate, const QString &preShareholdingCount, int topNumber)
{
    LOG_START("Param:%s,%s,%s,%s,%s", companyCode.toUtf8().constData(), industryStandard.toUtf8().constData(),
              reportDate.toUtf8().constData(), curDate.toUtf8().constData(), preDate.toUtf8().constData());
    service::FormFields fields{{QStringLiteral("companyCode"), companyCode},
                               {QStringLiteral("companyName"), companyName},
                               {QStringLiteral("stockCode"), stockCode},
                               {QStringLiteral("industryStandard"), industryStandard},
                               {QStringLiteral("reportDate"), reportDate},
                               {QStringLiteral("preReportDate"), preReportDate}};
    // Without two register dates the service judges without the company's own figures.
    if (!curDate.isEmpty()) {
        fields.append({QStringLiteral("curDate"), curDate});
        fields.append({QStringLiteral("curShareholdingCount"), curShareholdingCount});
        fields.append({QStringLiteral("preDate"), preDate});
        fields.append({QStringLiteral("preShareholdingCount"), preShareholdingCount});
    }
    fields.append({QStringLiteral("topNumber"), QString::number(topNumber)});
    post(url, service::formBody(fields));
    LOG_END("Return:");
}

void LumoFundOrgHoldIndustryCompanyHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    QString industryName;
    QString importanceDegree;
    QList<QCOM_FundOrgIndustryCompanyInfoItem *> byValue;
    QList<QCOM_FundOrgIndustryCompanyInfoItem *> byRevenue;
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::B, ", ");
    if (env.ok()) {
        service::FieldReader r;
        const QJsonObject result = r.object(env.result, "result");
        industryName = r.string(result, "belongIndustryName");
        importanceDegree = r.string(result, "importanceDegree");
        const struct {
            const char *list;
            QList<QCOM_FundOrgIndustryCompanyInfoItem *> *into;
        } lists[] = {{"valueRankCompanyInfoList", &byValue}, {"revenueRankCompanyInfoList", &byRevenue}};
        for (const auto &l : lists) {
            for (const QJsonObject &o : r.objects(result.value(QLatin1String(l.list)), l.list,
                                                  service::kMaxIndustryCompanies)) {
                auto *item = service::readIndustryCompany<QCOM_FundOrgIndustryCompanyInfoItem>(r, o, true);
                item->rankDiff = r.integer(o, "rankDiff");
                item->rankDiff2 = r.integer(o, "rankDiff2");
                l.into->append(item);
            }
        }
        if (!r.ok()) {
            setFailure(r.failure());
            service::dropAnswer(industryName, importanceDegree, byValue, byRevenue);
        }
    }
    emit sendFundOrgHoldIndustryCompanySignal(industryName, importanceDegree, byValue, byRevenue);
    LOG_END("Return:%d,%d", int(byValue.size()), int(byRevenue.size()));
}
