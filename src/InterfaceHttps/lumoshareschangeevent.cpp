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

namespace {
// The events of a code since its last stored one.
const int kMaxEvents = 5000;
} // namespace

LumoSharesChangeEvent::LumoSharesChangeEvent(QObject *parent)
    : QObject(parent)
    , m_url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_SHARES_CHANGE))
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
    service::postBounded(*m_manager, service::makeRequest(service::serviceUrl(m_url, QString())), body, m_limits);
}

bool LumoSharesChangeEvent::replyGetSharesChangeEvent(QNetworkReply *reply)
{
    reply->deleteLater();
    const QByteArray body = service::takeBody(reply);
    const service::Envelope env = service::readReply(reply, body, service::httpStatusOf(reply), service::SuccessWay::A);
    if (!env.ok())
        return false;
    QList<QCOM_SharesChangeItem *> items;
    service::FieldReader r;
    // Every event is checked before any is stored.
    for (const QJsonObject &o : r.objects(env.result, "result", kMaxEvents)) {
        const QString changeDate = r.string(o, "changeDate");
        const QString sentCode = r.code(o, "companyCode");
        const QString changeType = r.string(o, "changeType");
        const QString totalShare = r.numberText(o, "totalShare");
        const QString preTotalShare = r.numberText(o, "preTotalShare");
        const QString transferration = r.numberText(o, "transferration");
        if (changeDate.isEmpty())
            continue;
        auto *item = new QCOM_SharesChangeItem;
        item->companyCode = stockCodeBySentCode.value(sentCode, QStringLiteral(""));
        item->changeType = changeType;
        item->changeDate = changeDate;
        item->totalShare = totalShare;
        item->preTotalShare = preTotalShare;
        item->transferration = transferration;
        items.append(item);
    }
    bool saved = r.ok();
    if (!r.ok())
        service::logFailure(r.failure());
    else if (!items.isEmpty())
        saved = saveSharesChangeEvent(items);
    qDeleteAll(items);
    return saved;
}
