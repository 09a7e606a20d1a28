#include "holderrelationfeed.h"

#include "common/Logger.h"
#include "common/constants.h"

HolderRelationFeed::HolderRelationFeed(QObject *parent)
    : QObject(parent)
{
}

void HolderRelationFeed::request(const QString &reportDate)
{
    auto *client = new LumoHolderRelationHttp(this);
    connect(client, &LumoHolderRelationHttp::sendHolderRelationDataSignal, this, &HolderRelationFeed::onGraph);
    connect(client, &LumoHolderRelationHttp::requestDone, client, &QObject::deleteLater);
    m_current = client;
    client->sendGetHolderRelation(m_period, reportDate);
}

void HolderRelationFeed::onGraph(QList<QCOM_NodeListInfo *> nodeList, QList<QCOM_RelationListInfo *> relationList,
                                 QString sStartDate)
{
    auto *client = qobject_cast<LumoHolderRelationHttp *>(sender());
    const QString date = client ? client->analyzeDate() : QString();
    if (client != m_current || date != m_period) {
        LOG_PROCESS("dropped a late answer for %s (showing %s)", date.toUtf8().constData(), m_period.toUtf8().constData());
        qDeleteAll(nodeList);
        qDeleteAll(relationList);
        emit replyDropped(date);
        return;
    }
    emit sendHolderRelationDataSignal(nodeList, relationList, sStartDate);
}
