#include "lumofundorgbaseinfohttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>

namespace {
const int kMaxFundTypes = 200;
} // namespace

LumoFundOrgBaseInfoHttp::LumoFundOrgBaseInfoHttp(QObject *parent)
    : HttpApi(parent)
    , url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_ORG_BASE_INFO))
{
    setTimeout(service::kGuardedTimeoutMs);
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
    auto *info = new QCOM_FundOrgBaseInfoItem;
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::B, ", ");
    if (env.ok()) {
        service::FieldReader r;
        const QJsonObject result = r.object(env.result, "result");
        // The texts come as JSON texts (the capital and the scale too), the counts as numbers.
        for (const auto &t : texts)
            info->*t.field = r.string(result, t.key);
        info->managerCount = QString::number(r.wholeNumber(result, "managerCount"));
        info->fundCount = QString::number(r.wholeNumber(result, "fundCount"));
        for (const QJsonObject &o : r.objects(result.value(QStringLiteral("fundTypeInfoList")), "fundTypeInfoList",
                                              kMaxFundTypes)) {
            auto *type = new QCOM_FundTypeInfoItem;
            type->fundTypeName = r.string(o, "fundTypeName");
            const double count = r.number(o, "count"); // rounded, as a figure of the service
            type->count = QString::number(qAbs(count) < 2.0e9 ? qRound(count) : 0);
            info->fundTypeInfoList.append(type);
        }
        if (!r.ok()) {
            setFailure(r.failure());
            delete info;
            info = new QCOM_FundOrgBaseInfoItem;
        }
    }
    emit sendFundOrgBaseInfoSignal(info);
    LOG_END("Return:");
}
