#include "lumoinvestordirectoryhttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char kGenerationProperty[] = "investorDirectoryGeneration";
const char kRefreshProperty[] = "investorDirectoryRefresh";
const QString kTokenExpired = QStringLiteral("error.00006");

QJsonArray holdersArray(const QList<QCOM_InvestorDirectoryItem> &items)
{
    QJsonArray array;
    for (const QCOM_InvestorDirectoryItem &item : items) {
        QJsonObject o;
        o.insert(QStringLiteral("sName"), item.sName);
        o.insert(QStringLiteral("sCode"), item.sCode);
        o.insert(QStringLiteral("latestDate"), item.latestDate);
        o.insert(QStringLiteral("holderType"), item.holderType);
        if (!item.phone.isEmpty())
            o.insert(QStringLiteral("phone"), item.phone);
        if (!item.address.isEmpty())
            o.insert(QStringLiteral("address"), item.address);
        o.insert(QStringLiteral("belongsPlate"), item.belongsPlate);
        array.append(o);
    }
    return array;
}

QCOM_InvestorDirectoryItem *readHolder(const QJsonObject &o)
{
    auto *item = new QCOM_InvestorDirectoryItem;
    item->sName = service::jsonText(o, QStringLiteral("sName"));
    item->sCode = service::jsonText(o, QStringLiteral("sCode"));
    item->latestDate = service::jsonText(o, QStringLiteral("latestDate"));
    item->holderType = service::jsonText(o, QStringLiteral("holderType"));
    item->phone = service::jsonText(o, QStringLiteral("phone"));
    item->address = service::jsonText(o, QStringLiteral("address"));
    item->belongsPlate = service::jsonText(o, QStringLiteral("belongsPlate"));
    return item;
}

} // namespace

LumoInvestorDirectoryHttp::LumoInvestorDirectoryHttp(QObject *parent)
    : HttpApi(parent)
    , m_uploadUrl(g_appConfig->companyServiceUrl + API_ADD_INVESTOR_DIRECTORY)
    , m_refreshTokenUrl(g_appConfig->companyServiceUrl + API_REFRESH_TOKEN)
{
}

void LumoInvestorDirectoryHttp::sendInvestorDirectoryRequest(const QList<QCOM_InvestorDirectoryItem *> &items,
                                                             const QString &type)
{
    // The holders' personal data and the token stay out of the log: only count and type.
    LOG_START("Param:%d,%s", int(items.size()), type.toUtf8().constData());
    lastItems.clear();
    for (const QCOM_InvestorDirectoryItem *item : items)
        if (item)
            lastItems.append(*item);
    lastType = type;
    ++m_generation;
    m_refreshUsed = false;
    postUpload();
    LOG_END("Return:");
}

void LumoInvestorDirectoryHttp::postUpload()
{
    const QByteArray holders = QJsonDocument(holdersArray(lastItems)).toJson(QJsonDocument::Compact);
    const QByteArray body = service::formBody({{QStringLiteral("accessToken"), g_appConfig->accessToken},
                                               {QStringLiteral("holders"), QString::fromUtf8(holders)},
                                               {QStringLiteral("type"), lastType},
                                               {QStringLiteral("resource"), QStringLiteral("01")}});
    QNetworkReply *reply = post(m_uploadUrl, body);
    reply->setProperty(kGenerationProperty, m_generation);
    reply->setProperty(kRefreshProperty, false);
}

void LumoInvestorDirectoryHttp::sendRefreshTokenRequest()
{
    LOG_START("Param:");
    m_refreshUsed = true;
    QNetworkReply *reply = post(m_refreshTokenUrl, service::formBody({{QStringLiteral("refreshToken"), g_appConfig->refreshToken}}));
    reply->setProperty(kGenerationProperty, m_generation);
    reply->setProperty(kRefreshProperty, true);
    LOG_END("Return:");
}

void LumoInvestorDirectoryHttp::fail()
{
    emit sendAddInvestorDirectoryFinishSignal(-1, -1, QList<QCOM_InvestorDirectoryItem *>());
    LOG_END("Return:-1,-1");
}

void LumoInvestorDirectoryHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    const bool isRefresh = reply->property(kRefreshProperty).toBool();
    const bool current = reply->property(kGenerationProperty).toULongLong() == m_generation;
    const service::Envelope env = service::readReply(reply, body, httpStatus, service::SuccessWay::B, ", ");
    const QJsonObject result = env.result.toObject();

    if (isRefresh && env.ok() && env.result.isObject()) {
        // New tokens replace the old ones even when a newer upload has superseded the one
        // that asked for them: the service may have retired the old refresh token.
        const QString access = service::jsonString(result.value(QStringLiteral("accessToken")));
        const QString refresh = service::jsonString(result.value(QStringLiteral("refreshToken")));
        if (!access.isEmpty() && !refresh.isEmpty()) {
            g_appConfig->accessToken = access;
            g_appConfig->refreshToken = refresh;
            if (current) {
                LOG_PROCESS("%s", "token renewed, upload repeated");
                postUpload();
                return;
            }
        }
    }
    if (!current) {
        // An answer to an upload the caller has replaced by a newer one.
        LOG_END("Return:superseded");
        return;
    }
    if (env.outcome == service::ReplyOutcome::ServiceFailure) {
        if (!isRefresh && !m_refreshUsed && env.errorCode == kTokenExpired) {
            sendRefreshTokenRequest();
            return;
        }
        fail();
        return;
    }
    // Transport, JSON and "result" failures of either function end the upload: the page
    // hears back at once instead of waiting for its timer.
    if (!env.ok() || !env.result.isObject() || isRefresh) {
        fail();
        return;
    }
    const int successCount = service::jsonIntegral(result.value(QStringLiteral("successCount")));
    const int failedCount = service::jsonIntegral(result.value(QStringLiteral("failedCount")));
    QList<QCOM_InvestorDirectoryItem *> held;
    for (const QJsonValue &v : result.value(QStringLiteral("repeatPerson")).toArray())
        held.append(readHolder(v.toObject()));
    emit sendAddInvestorDirectoryFinishSignal(successCount, failedCount, held);
    LOG_END("Return:%d,%d,%d", successCount, failedCount, int(held.size()));
}
