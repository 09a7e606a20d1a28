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

QCOM_InvestorDirectoryItem *readHolder(service::FieldReader &r, const QJsonObject &o)
{
    auto *item = new QCOM_InvestorDirectoryItem;
    item->sName = r.string(o, "sName");
    item->sCode = r.code(o, "sCode");
    item->latestDate = r.string(o, "latestDate");
    item->holderType = r.code(o, "holderType");
    item->phone = r.code(o, "phone");
    item->address = r.string(o, "address");
    item->belongsPlate = r.code(o, "belongsPlate");
    return item;
}

// The holders an answer may name as already held: no more than an upload carries.
const int kMaxHeld = 50000;

} // namespace

LumoInvestorDirectoryHttp::LumoInvestorDirectoryHttp(QObject *parent)
    : HttpApi(parent)
    , m_uploadUrl(service::serviceAddress(g_appConfig->companyServiceUrl, API_ADD_INVESTOR_DIRECTORY))
    , m_refreshTokenUrl(service::serviceAddress(g_appConfig->companyServiceUrl, API_REFRESH_TOKEN))
{
    setReplyLimits({service::kGuardedTimeoutMs, 16 * 1024 * 1024});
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
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::B, ", ");
    const QJsonObject result = env.result.toObject();

    if (isRefresh && env.ok() && env.result.isObject()) {
        // New tokens replace the old ones even when a newer upload has superseded the one
        // that asked for them: the service may have retired the old refresh token.
        service::FieldReader r;
        const QString access = r.string(result, "accessToken", service::Need::Required);
        const QString refresh = r.string(result, "refreshToken", service::Need::Required);
        if (!r.ok())
            setFailure(r.failure());
        if (r.ok() && !access.isEmpty() && !refresh.isEmpty()) {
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
    service::FieldReader r;
    const int successCount = r.integer(result, "successCount", service::Need::Required);
    const int failedCount = r.integer(result, "failedCount", service::Need::Required);
    QList<QCOM_InvestorDirectoryItem *> held;
    for (const QJsonObject &o : r.objects(result.value(QStringLiteral("repeatPerson")), "repeatPerson", kMaxHeld))
        held.append(readHolder(r, o));
    if (!r.ok()) {
        // Counts of the wrong type are no counts: the upload's outcome is not known.
        setFailure(r.failure());
        qDeleteAll(held);
        fail();
        return;
    }
    emit sendAddInvestorDirectoryFinishSignal(successCount, failedCount, held);
    LOG_END("Return:%d,%d,%d", successCount, failedCount, int(held.size()));
}
