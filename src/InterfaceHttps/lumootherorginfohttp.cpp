#include "lumootherorginfohttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>

namespace {
// The longest lists the pages show: the holdings in listed companies, and each relation list
// of the chart.
const int kMaxHoldings = 5000;
const int kMaxRelations = 1000;

// A relation list, checked for the keys the chart reads (texts, and the ratio a figure).
QVariantList relationList(service::FieldReader &r, const QJsonValue &value, const char *what, const char *nameKey,
                          const char *textKey, bool textIsFigure)
{
    QVariantList list;
    for (const QJsonObject &o : r.objects(value, what, kMaxRelations)) {
        r.string(o, nameKey);
        if (textIsFigure)
            r.numberText(o, textKey);
        else
            r.string(o, textKey);
        list.append(o.toVariantMap());
    }
    return r.ok() ? list : QVariantList();
}
} // namespace

LumoOrganizationInfoHttp::LumoOrganizationInfoHttp(QObject *parent)
    : HttpApi(parent), url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_ORG_INFO))
{
    setTimeout(service::kGuardedTimeoutMs);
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
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::B, " ");
    if (env.ok()) {
        service::FieldReader r;
        const QJsonObject result = r.object(env.result, "result");
        for (const auto &t : texts)
            info->*t.field = r.string(result, t.key);
        // The capital comes as a JSON number; none given counts as 0.
        info->regcapital = QString::number(r.numberValue(result, "regcapital"), 'f', 2);
        if (!r.ok()) {
            setFailure(r.failure());
            *info = QCOM_OrganizationInfoItem();
        }
    }
    emit sendOtherOrgBaseInfoSignal(info);
    LOG_END("Return:");
}

LumoInstitutionRelationHttp::LumoInstitutionRelationHttp(QObject *parent)
    : HttpApi(parent), url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_INSTITUTION_RELATION_INFO))
{
    setReplyLimits({service::kGuardedTimeoutMs, service::kListReplyBytes});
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
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::B, " ");
    if (env.ok()) {
        service::FieldReader r;
        const QJsonObject result = r.object(env.result, "result");
        for (const QJsonObject &o : r.objects(result.value(QStringLiteral("OrgOwnerInfo")), "OrgOwnerInfo", kMaxHoldings)) {
            auto *h = new QCOM_HOLDPOSITIONINFO;
            h->SECURITYNAME = r.string(o, "SECURITYNAME");
            h->VPOSITION = r.numberText(o, "VPOSITION");
            h->SHAREHDNAME = r.string(o, "SHAREHDNAME");
            h->NOTICEDATE = r.string(o, "NOTICEDATE");
            holdings.append(h);
        }
        if (!r.ok()) {
            setFailure(r.failure());
            qDeleteAll(holdings);
            holdings.clear();
        }
    }
    emit sendOtherOrgHoldPositionInfoSignal(holdings);
    LOG_END("Return:%d", int(holdings.size()));
}

LumoOrgRelationInfoHttp::LumoOrgRelationInfoHttp(QObject *parent)
    : HttpApi(parent), url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_INSTITUTION_RELATION_INFO))
{
    setReplyLimits({service::kGuardedTimeoutMs, service::kListReplyBytes});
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
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::B, ", ");
    if (env.ok()) {
        service::FieldReader r;
        const QJsonObject result = r.object(env.result, "result");
        holders = relationList(r, result.value(QStringLiteral("SharehdInfo")), "SharehdInfo", "SHAREHDNAME",
                               "SHAREHDRATIO", true);
        executives = relationList(r, result.value(QStringLiteral("SeniorExecutiveInfo")), "SeniorExecutiveInfo",
                                  "PERSONNAME", "POST", false);
        relations = relationList(r, result.value(QStringLiteral("RelationshipInfo")), "RelationshipInfo", "RELINSTNAME",
                                 "RELATIONSHIP", false);
        if (!r.ok()) {
            setFailure(r.failure());
            holders.clear();
            executives.clear();
            relations.clear();
        }
    }
    emit sendOrgRelationInfoSignal(holders, executives, relations);
    LOG_END("Return:%d,%d,%d", int(holders.size()), int(executives.size()), int(relations.size()));
}
