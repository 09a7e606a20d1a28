#include "lumotradmtmargindata.h"

#include "DBSrc/dbtradmtmargintable.h"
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
// Daily figures from the earliest register date without them on.
const int kMaxDays = 20000;
} // namespace

LumoTradMtMarginData::LumoTradMtMarginData(QObject *parent)
    : QObject(parent)
    , m_url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_TRAD_MT_MARGIN_DATA))
    , m_manager(new QNetworkAccessManager(this))
    , m_table(new dbTradMtMarginTable(this))
{
}

LumoTradMtMarginData::~LumoTradMtMarginData()
{
    for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>())
        reply->disconnect(this);
}

void LumoTradMtMarginData::sendGetTradMtMarginData()
{
    LOG_START("Param:");
    missingDates = m_table->getNoTradMtMarginDataAnalyzeDate();
    if (missingDates.isEmpty()) {
        LOG_END("Return:nothing missing");
        return;
    }
    const QByteArray body = service::formBody({{QStringLiteral("securityCode"), getSpecialRelationCode(g_appConfig->companyCode)},
                                               {QStringLiteral("tradeDate"), missingDates.first()}});
    QNetworkReply *reply =
        service::postBounded(*m_manager, service::makeRequest(service::serviceUrl(m_url, QString())), body, m_limits);
    connect(reply, &QNetworkReply::finished, this, &LumoTradMtMarginData::replyGetTradMtMarginData);
    LOG_END("Return:");
}

bool LumoTradMtMarginData::replyGetTradMtMarginData()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return false;
    disconnect(reply, &QNetworkReply::finished, this, &LumoTradMtMarginData::replyGetTradMtMarginData);
    reply->deleteLater();
    const QByteArray body = service::takeBody(reply);
    const service::Envelope env = service::readReply(reply, body, service::httpStatusOf(reply), service::SuccessWay::A);
    if (!env.ok())
        return false;
    QList<QCOM_MarginTradeItem *> items;
    service::FieldReader r;
    // Every day is checked before any is stored: the credit page's figures never come from
    // half an answer.
    for (const QJsonObject &o : r.objects(env.result, "result", kMaxDays)) {
        QCOM_MarginTradeItem m;
        m.TRADEDATE = r.string(o, "TRADEDATE");
        m.RZRQYE = r.numberText(o, "RZRQYE");
        m.RZMRE = r.numberText(o, "RZMRE");
        m.RZYE = r.numberText(o, "RZYE");
        m.RQMCL = r.numberText(o, "RQMCL");
        m.RQYE = r.numberText(o, "RQYE");
        m.RQYL = r.numberText(o, "RQYL");
        m.RQCHL = r.numberText(o, "RQCHL");
        m.RZCHE = r.numberText(o, "RZCHE");
        if (m.TRADEDATE.isEmpty() || !missingDates.contains(m.TRADEDATE))
            continue;
        items.append(new QCOM_MarginTradeItem(m));
    }
    if (!r.ok()) {
        service::logFailure(r.failure());
        qDeleteAll(items);
        return false;
    }
    const bool saved = m_table->saveTradMtMarginDataToDb(items);
    qDeleteAll(items);
    return saved;
}
