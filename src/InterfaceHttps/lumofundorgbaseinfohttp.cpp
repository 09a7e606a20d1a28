#include "lumofundorgbaseinfohttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>

LumoFundOrgBaseInfoHttp::LumoFundOrgBaseInfoHttp(QObject *parent)
    : HttpApi(parent)
    , url(g_appConfig->cloudApiUrl + API_GET_FUND_ORG_BASE_INFO)
{
}

void LumoFundOrgBaseInfoHttp::sendGetFundOrgInfoRequest(const QString &companyCode, const QString &companyName)
{
    LOG_START("Param:%s,%s", companyCode.toUtf8().constData(), companyName.toUtf8().constData());
    post(url, service::formBody({{QStringLiteral("companyCode"), companyCode},
                                 {QStringLiteral("companyName"), companyName}}));
    LOG_END("Return:");
}

void LumoFundOrgBaseInfoHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    static const struct {
        const char *key;
        QString QCOM_FundOrgBaseInfoItem::*field;
    } texts[] = {
        {"companyName", &QCOM_FundOrgBaseInfoItem::companyName},
        {"fEnName", &QCOM_FundOrgBaseInfoItem::fEnName},
        {"orgType", &QCOM_FundOrgBaseInfoItem::orgType},
        {"foundDate", &QCOM_FundOrgBaseInfoItem::foundDate},
        {"regCapital", &QCOM_FundOrgBaseInfoItem::regCapital},
        {"regAddress", &QCOM_FundOrgBaseInfoItem::regAddress},
        {"legRepresent", &QCOM_FundOrgBaseInfoItem::legRepresent},
        {"officeAddress", &QCOM_FundOrgBaseInfoItem::officeAddress},
        {"gManager", &QCOM_FundOrgBaseInfoItem::gManager},
        {"compWeb", &QCOM_FundOrgBaseInfoItem::compWeb},
        {"compPhone", &QCOM_FundOrgBaseInfoItem::compPhone},
        {"customerMail", &QCOM_FundOrgBaseInfoItem::customerMail},
        {"businScope", &QCOM_FundOrgBaseInfoItem::businScope},
        {"operScale", &QCOM_FundOrgBaseInfoItem::operScale},
        {"compProfile", &QCOM_FundOrgBaseInfoItem::compProfile},
    };
    // A count is a whole JSON number; a text or a fraction gives "0".
    auto countText = [](const QJsonValue &v) { return QString::number(v.isDouble() ? service::jsonIntegral(v) : 0); };

    auto *info = new QCOM_FundOrgBaseInfoItem;
    const service::Envelope env = service::readReply(reply, body, httpStatus, service::SuccessWay::B, ", ");
    if (env.ok() && env.result.isObject()) {
        const QJsonObject result = env.result.toObject();
        for (const auto &t : texts)
            info->*t.field = service::jsonString(result.value(QLatin1String(t.key)));
        info->managerCount = countText(result.value(QStringLiteral("managerCount")));
        info->fundCount = countText(result.value(QStringLiteral("fundCount")));
        for (const QJsonValue &v : result.value(QStringLiteral("fundTypeInfoList")).toArray()) {
            const QJsonObject o = v.toObject();
            auto *type = new QCOM_FundTypeInfoItem;
            type->fundTypeName = service::jsonText(o, QStringLiteral("fundTypeName"));
            type->count = QString::number(service::jsonRoundedInt(o.value(QStringLiteral("count"))));
            info->fundTypeInfoList.append(type);
        }
    }
    emit sendFundOrgBaseInfoSignal(info);
    LOG_END("Return:");
}
