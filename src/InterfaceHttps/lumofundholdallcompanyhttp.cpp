#include "lumofundholdallcompanyhttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>

QList<QCOM_FundOrgShareholdingInfoItem *> readFundShareholdingList(const QNetworkReply *reply, const QByteArray &body,
                                                                    int httpStatus)
{
    QList<QCOM_FundOrgShareholdingInfoItem *> list;
    const service::Envelope env = service::readReply(reply, body, httpStatus, service::SuccessWay::B, ", ");
    if (!env.ok())
        return list;
    for (const QJsonValue &v : env.result.toArray()) {
        const QJsonObject o = v.toObject();
        auto *item = new QCOM_FundOrgShareholdingInfoItem;
        item->companyName = service::jsonText(o, QStringLiteral("companyName"));
        item->industryTypeName = service::jsonText(o, QStringLiteral("industryTypeName"));
        item->shareholdNumber = service::jsonText(o, QStringLiteral("shareholdNumber"));
        item->shareholdMarketValue = service::jsonText(o, QStringLiteral("shareholdMarketValue"));
        item->positionRatio = service::jsonText(o, QStringLiteral("positionRatio"));
        list.append(item);
    }
    return list;
}

LumoFundProductHoldAllCompanyHttp::LumoFundProductHoldAllCompanyHttp(QObject *parent)
    : HttpApi(parent), url(g_appConfig->cloudApiUrl + API_GET_FUND_HOLD_ALL_COMPANY_LIST)
{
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
    const auto list = readFundShareholdingList(reply, body, httpStatus);
    emit sendFundHoldAllCompanyListSignal(list);
    LOG_END("Return:%d", int(list.size()));
}

LumoFundOrgHoldAllCompanyHttp::LumoFundOrgHoldAllCompanyHttp(QObject *parent)
    : HttpApi(parent), url(g_appConfig->cloudApiUrl + API_GET_FUND_ORG_HOLD_ALL_COMPANY_LIST)
{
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
    const auto list = readFundShareholdingList(reply, body, httpStatus);
    emit sendFundOrgHoldAllCompanySignal(list);
    LOG_END("Return:%d", int(list.size()));
}
