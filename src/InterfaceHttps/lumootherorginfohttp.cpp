#include "lumootherorginfohttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>

LumoOrganizationInfoHttp::LumoOrganizationInfoHttp(QObject *parent)
    : HttpApi(parent), url(g_appConfig->cloudApiUrl + API_GET_ORG_INFO)
{
}

void LumoOrganizationInfoHttp::sendGetOrgInfoRequest(const QString &code, const QString &name)
{
    LOG_START("Param:%s,%s", code.toUtf8().constData(), name.toUtf8().constData());
    post(url, service::formBody({{QStringLiteral("companyCode"), code}}));
    LOG_END("Return:");
}

void LumoOrganizationInfoHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    static const struct {
        const char *key;
        QString QCOM_OrganizationInfoItem::*field;
    } texts[] = {
        {"companyname", &QCOM_OrganizationInfoItem::companyname},
        {"paramchname", &QCOM_OrganizationInfoItem::paramchname},
        {"founddate", &QCOM_OrganizationInfoItem::founddate},
        {"legrepresent", &QCOM_OrganizationInfoItem::legrepresent},
        {"gmanager", &QCOM_OrganizationInfoItem::gmanager},
        {"email", &QCOM_OrganizationInfoItem::email},
        {"phone", &QCOM_OrganizationInfoItem::phone},
        {"regaddress", &QCOM_OrganizationInfoItem::regaddress},
        {"officeaddress", &QCOM_OrganizationInfoItem::officeaddress},
        {"compprofile", &QCOM_OrganizationInfoItem::compprofile},
    };
    auto *info = new QCOM_OrganizationInfoItem;
    const service::Envelope env = service::readReply(reply, body, httpStatus, service::SuccessWay::B, " ");
    if (env.ok()) {
        const QJsonObject result = env.result.toObject();
        for (const auto &t : texts)
            info->*t.field = service::jsonString(result.value(QLatin1String(t.key)));
        // The capital is taken only from a JSON number; anything else counts as 0.
        const QJsonValue capital = result.value(QStringLiteral("regcapital"));
        info->regcapital = QString::number(capital.isDouble() ? capital.toDouble() : 0.0, 'f', 2);
    }
    emit sendOtherOrgBaseInfoSignal(info);
    LOG_END("Return:");
}

LumoInstitutionRelationHttp::LumoInstitutionRelationHttp(QObject *parent)
    : HttpApi(parent), url(g_appConfig->cloudApiUrl + API_GET_INSTITUTION_RELATION_INFO)
{
}

void LumoInstitutionRelationHttp::sendGetOtherOrgHoldPositionInfoRequest(const QString &code, const QString &stockCount)
{
    LOG_START("Param:%s,%s", code.toUtf8().constData(), stockCount.toUtf8().constData());
    post(url, service::formBody({{QStringLiteral("companyCode"), code},
                                 {QStringLiteral("stockCount"), stockCount},
                                 {QStringLiteral("typeFlag"), QStringLiteral("2")}}));
    LOG_END("Return:");
}

void LumoInstitutionRelationHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    QList<QCOM_HOLDPOSITIONINFO *> holdings;
    const service::Envelope env = service::readReply(reply, body, httpStatus, service::SuccessWay::B, " ");
    if (env.ok()) {
        for (const QJsonValue &v : env.result.toObject().value(QStringLiteral("OrgOwnerInfo")).toArray()) {
            const QJsonObject o = v.toObject();
            auto *h = new QCOM_HOLDPOSITIONINFO;
            h->SECURITYNAME = service::jsonText(o, QStringLiteral("SECURITYNAME"));
            h->VPOSITION = service::jsonText(o, QStringLiteral("VPOSITION"));
            h->SHAREHDNAME = service::jsonText(o, QStringLiteral("SHAREHDNAME"));
            h->NOTICEDATE = service::jsonText(o, QStringLiteral("NOTICEDATE"));
            holdings.append(h);
        }
    }
    emit sendOtherOrgHoldPositionInfoSignal(holdings);
    LOG_END("Return:%d", int(holdings.size()));
}

LumoOrgRelationInfoHttp::LumoOrgRelationInfoHttp(QObject *parent)
    : HttpApi(parent), url(g_appConfig->cloudApiUrl + API_GET_INSTITUTION_RELATION_INFO)
{
}

void LumoOrgRelationInfoHttp::sendGetOrgRelationInfoRequest(const QString &code)
{
    LOG_START("Param:%s", code.toUtf8().constData());
    post(url, service::formBody({{QStringLiteral("companyCode"), code}, {QStringLiteral("typeFlag"), QStringLiteral("1")}}));
    LOG_END("Return:");
}

void LumoOrgRelationInfoHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    QVariantList holders, executives, relations;
    const service::Envelope env = service::readReply(reply, body, httpStatus, service::SuccessWay::B, ", ");
    if (env.ok()) {
        const QJsonObject result = env.result.toObject();
        holders = result.value(QStringLiteral("SharehdInfo")).toArray().toVariantList();
        executives = result.value(QStringLiteral("SeniorExecutiveInfo")).toArray().toVariantList();
        relations = result.value(QStringLiteral("RelationshipInfo")).toArray().toVariantList();
    }
    emit sendOrgRelationInfoSignal(holders, executives, relations);
    LOG_END("Return:%d,%d,%d", int(holders.size()), int(executives.size()), int(relations.size()));
}
