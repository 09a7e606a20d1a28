#include "lumoshareschangeevent.h"

#include "DBSrc/dbshareschangetable.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"
#include "common/Paths.h"
#include "common/TextHelpers.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>

LumoSharesChangeEvent::LumoSharesChangeEvent(QObject *parent)
    : QObject(parent)
    , m_url(g_appConfig->cloudApiUrl + API_GET_SHARES_CHANGE)
    , m_manager(new QNetworkAccessManager(this))
    , m_table(new dbSharesChangeTable(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &LumoSharesChangeEvent::replyGetSharesChangeEvent);
}

LumoSharesChangeEvent::~LumoSharesChangeEvent()
{
    // Replies still outstanding are dropped.
    disconnect(m_manager, nullptr, this, nullptr);
}

QStringList LumoSharesChangeEvent::getLastestSharesChangeEventDate()
{
    return m_table->getLastestSharesChangeEventDate();
}

bool LumoSharesChangeEvent::saveSharesChangeEvent(const QList<QCOM_SharesChangeItem *> &items)
{
    return m_table->saveSharesChangeEvent(items);
}

void LumoSharesChangeEvent::sendGetSharesChangeEvent()
{
    LOG_START("Param:");
    // The latest stored date of every code, so each code is asked from its own last event.
    for (const QString &entry : getLastestSharesChangeEventDate()) {
        const int hash = entry.indexOf(QLatin1Char('#'));
        if (hash > 0)
            latestDateByCode.insert(entry.left(hash), entry.mid(hash + 1));
    }
    sendFor(g_appConfig->aShareCode);
    sendFor(g_appConfig->bShareCode);
    LOG_END("Return:");
}

void LumoSharesChangeEvent::sendFor(const QString &stockCode)
{
    if (stockCode.isEmpty())
        return;
    const QString sent = getSpecialRelationCode(stockCode);
    stockCodeBySentCode.insert(sent, stockCode);
    const QByteArray body = service::formBody({{QStringLiteral("companyCode"), sent},
                                               {QStringLiteral("date"), latestDateByCode.value(stockCode)}});
    m_manager->post(service::makeRequest(service::serviceUrl(m_url, QString())), body);
}

bool LumoSharesChangeEvent::replyGetSharesChangeEvent(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        LOG_PROCESS("Error:%s", service::networkErrorName(reply->error()).toUtf8().constData());
        return false;
    }
    const service::Envelope env = service::readEnvelope(reply->readAll(), service::httpStatusOf(reply), service::SuccessWay::A);
    if (env.outcome == service::ReplyOutcome::ServiceFailure) {
        LOG_PROCESS("ErrorCode:%s %s", env.errorCode.toUtf8().constData(), env.errorMsg.toUtf8().constData());
        return false;
    }
    if (!env.ok()) {
        LOG_PROCESS("JsonErr:%s", env.jsonError.toUtf8().constData());
        return false;
    }
    QList<QCOM_SharesChangeItem *> items;
    for (const QJsonValue &v : env.result.toArray()) {
        const QJsonObject o = v.toObject();
        const QString changeDate = service::jsonText(o, QStringLiteral("changeDate"));
        if (changeDate.isEmpty())
            continue;
        auto *item = new QCOM_SharesChangeItem;
        item->companyCode = stockCodeBySentCode.value(service::jsonText(o, QStringLiteral("companyCode")), QStringLiteral(""));
        item->changeType = service::jsonText(o, QStringLiteral("changeType"));
        item->changeDate = changeDate;
        item->totalShare = service::jsonText(o, QStringLiteral("totalShare"));
        item->preTotalShare = service::jsonText(o, QStringLiteral("preTotalShare"));
        item->transferration = service::jsonText(o, QStringLiteral("transferration"));
        items.append(item);
    }
    bool saved = true;
    if (!items.isEmpty())
        saved = saveSharesChangeEvent(items);
    qDeleteAll(items);
    return saved;
}
