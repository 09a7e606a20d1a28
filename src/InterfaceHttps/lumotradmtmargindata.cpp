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

LumoTradMtMarginData::LumoTradMtMarginData(QObject *parent)
    : QObject(parent)
    , m_url(g_appConfig->cloudApiUrl + API_GET_TRAD_MT_MARGIN_DATA)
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
    QNetworkReply *reply = m_manager->post(service::makeRequest(service::serviceUrl(m_url, QString())), body);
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
    if (reply->error() != QNetworkReply::NoError) {
        LOG_PROCESS("Error:%s", service::networkErrorName(reply->error()).toUtf8().constData());
        return false;
    }
    const service::Envelope env = service::readEnvelope(reply->readAll(), service::httpStatusOf(reply), service::SuccessWay::A);
    if (env.outcome == service::ReplyOutcome::ServiceFailure) {
        LOG_PROCESS("ErrorCode:%s", env.errorCode.toUtf8().constData());
        return false;
    }
    if (!env.ok())
        return false;
    QList<QCOM_MarginTradeItem *> items;
    for (const QJsonValue &v : env.result.toArray()) {
        const QJsonObject o = v.toObject();
        const QString day = service::jsonText(o, QStringLiteral("TRADEDATE"));
        if (day.isEmpty() || !missingDates.contains(day))
            continue;
        auto *m = new QCOM_MarginTradeItem;
        m->TRADEDATE = day;
        m->RZRQYE = service::jsonText(o, QStringLiteral("RZRQYE"));
        m->RZMRE = service::jsonText(o, QStringLiteral("RZMRE"));
        m->RZYE = service::jsonText(o, QStringLiteral("RZYE"));
        m->RQMCL = service::jsonText(o, QStringLiteral("RQMCL"));
        m->RQYE = service::jsonText(o, QStringLiteral("RQYE"));
        m->RQYL = service::jsonText(o, QStringLiteral("RQYL"));
        m->RQCHL = service::jsonText(o, QStringLiteral("RQCHL"));
        m->RZCHE = service::jsonText(o, QStringLiteral("RZCHE"));
        items.append(m);
    }
    const bool saved = m_table->saveTradMtMarginDataToDb(items);
    qDeleteAll(items);
    return saved;
}
