#include "lumofundholdallcompanyhttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>

namespace {
// Every company a fund company's funds hold in one period, with room; the dialog pages them.
const int kMaxShareholdings = 10000;
} // namespace

QList<QCOM_FundOrgShareholdingInfoItem *> readFundShareholdingList(const service::Envelope &env,
                                                                    service::Failure *failure)
{
    QList<QCOM_FundOrgShareholdingInfoItem *> list;
    if (!env.ok())
        return list;
    service::FieldReader r;
    for (const QJsonObject &o : r.objects(env.result, "result", kMaxShareholdings)) {
        auto *item = new QCOM_FundOrgShareholdingInfoItem;
        item->companyName = r.string(o, "companyName");
        item->industryTypeName = r.string(o, "industryTypeName");
        item->shareholdNumber = r.numberText(o, "shareholdNumber");
        item->shareholdMarketValue = r.numberText(o, "shareholdMarketValue");
        item->positionRatio = r.numberText(o, "positionRatio");
        list.append(item);
    }
    if (!r.ok()) {
        *failure = r.failure();
        qDeleteAll(list);
        list.clear();
    }
    return list;
}

LumoFundProductHoldAllCompanyHttp::LumoFundProductHoldAllCompanyHttp(QObject *parent)
    : HttpApi(parent), url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_HOLD_ALL_COMPANY_LIST))
{
    setReplyLimits({service::kGuardedTimeoutMs, service::kListReplyBytes});
}

void LumoFundProductHoldAllCompanyHttp::sendGetFundHoldAllCompanyListRequest(const QString &securityCode,
                                                                             const QString &securityName,
                                                                             const QString &industryStandard,
                                                                             const QString &reportDate)
{
    LOG_START("Param:%s,%s,%s,%s", securityCode.toUtf8().constData(), securityName.toUtf8().constData(),
              industryStandard.toUtf8().constData(), reportDate.toUtf8().constData());
    post(url, service::formBody({{QStringLiteral("securityCode"), securityCode},
                                 {QStringLiteral("securityName"), securityName},
                                 {QStringLiteral("industryStandard"), industryStandard},
                                 {QStringLiteral("reportDate"), reportDate}}));
    LOG_END("Return:");
}

void LumoFundProductHoldAllCompanyHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    service::Failure failure;
    const auto list = readFundShareholdingList(readAnswer(reply, body, httpStatus, service::SuccessWay::B, ", "), &failure);
    if (!failure.ok())
        setFailure(failure);
    emit sendFundHoldAllCompanyListSignal(list);
    LOG_END("Return:%d", int(list.size()));
}

LumoFundOrgHoldAllCompanyHttp::LumoFundOrgHoldAllCompanyHttp(QObject *parent)
    : HttpApi(parent), url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_ORG_HOLD_ALL_COMPANY_LIST))
{
    setReplyLimits({service::kGuardedTimeoutMs, service::kListReplyBytes});
}

void LumoFundOrgHoldAllCompanyHttp::sendGetFundOrgHoldAllCompanyRequest(const QString &companyCode,
                                                                        const QString &companyName,
                                                                        const QString &industryStandard,
                                                                        const QString &reportDate)
{
    LOG_START("Param:%s,%s,%s,%s", companyCode.toUtf8().constData(), companyName.toUtf8().constData(),
              industryStandard.toUtf8().constData(), reportDate.toUtf8().constData());
    post(url, service::formBody({{QStringLiteral("companyCode"), companyCode},
                                 {QStringLiteral("companyName"), companyName},
                                 {QStringLiteral("industryStandard"), industryStandard},
                                 {QStringLiteral("reportDate"), reportDate}}));
    LOG_END("Return:");
}

void LumoFundOrgHoldAllCompanyHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    service::Failure failure;
    const auto list = readFundShareholdingList(readAnswer(reply, body, httpStatus, service::SuccessWay::B, ", "), &failure);
    if (!failure.ok())
        setFailure(failure);
    emit sendFundOrgHoldAllCompanySignal(list);
    LOG_END("Return:%d", int(list.size()));
}
