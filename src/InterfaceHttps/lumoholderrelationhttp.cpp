#include "lumoholderrelationhttp.h"

#include "DBSrc/dbholderrelationtable.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QHash>
#include <QJsonArray>
#include <QMetaMethod>

using namespace relationchart;

namespace {
// The nodes and links a relation chart can draw.
const int kMaxGraphItems = 20000;
} // namespace

LumoHolderRelationHttp::LumoHolderRelationHttp(QObject *parent)
    : HttpApi(parent)
    , m_url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_HOLDER_RELATION_INFO))
    , m_table(new dbHolderRelationTable(this))
{
    setReplyLimits({service::kDefaultTimeoutMs, service::kListReplyBytes});
}

void LumoHolderRelationHttp::sendGetHolderRelation(const QString &analyzeDate, const QString &reportDate)
{
    LOG_START("Param:%s,%s", analyzeDate.toUtf8().constData(), reportDate.toUtf8().constData());
    m_analyzeDate = analyzeDate;
    m_companyList = m_table->getCompanyList(analyzeDate);
    QStringList codes;
    for (const QStringList &company : m_companyList)
        codes.append(company.value(0));
    post(m_url, service::formBody({{QStringLiteral("companyCode"), codes.join(QLatin1Char(','))},
                                   {QStringLiteral("reportDate"), reportDate}}));
    LOG_END("Return:%d", int(codes.size()));
}

void LumoHolderRelationHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::A);
    if (env.ok()) {
        service::FieldReader r;
        const QJsonObject result = r.object(env.result, "result");
        // The answer is checked whole before a node of it is drawn.
        for (const QJsonObject &o : r.objects(result.value(QStringLiteral("relationInfo")), "relationInfo", kMaxGraphItems)) {
            r.code(o, "id");
            r.code(o, "relation_id");
            r.string(o, "relation");
        }
        for (const QJsonObject &o : r.objects(result.value(QStringLiteral("nodeInfo")), "nodeInfo", kMaxGraphItems)) {
            r.code(o, "id");
            r.string(o, "name");
            r.string(o, "nodeType");
            r.integer(o, "level");
        }
        r.string(result, "Reportdate");
        if (r.ok())
            buildGraph(result);
        else
            setFailure(r.failure());
    }
    LOG_END("Return:");
    emit requestDone();
}

void LumoHolderRelationHttp::buildGraph(const QJsonObject &result)
{
    // Each answer gets lists of its own: the records go to the receiver, so nothing of an
    // earlier answer can be handed out twice.
    QList<QCOM_NodeListInfo *> nodes;
    QList<QCOM_RelationListInfo *> edges;
    auto node = [&nodes](const QString &id, const QString &name, int size, int type) {
        nodes.append(new QCOM_NodeListInfo{id, name, size, type});
    };
    auto edge = [&edges](const QString &from, const QString &to, const QString &label) {
        edges.append(new QCOM_RelationListInfo{from, to, label});
    };

    node(QStringLiteral("0"), g_appConfig->companyName, 1, Company);
    for (const QStringList &holder : m_table->getHolderList(m_analyzeDate)) {
        node(holder.value(2), holder.value(0), holderSizeClass(holder.value(1)), Holder);
        edge(holder.value(2), QStringLiteral("0"), QString());
    }
    // Institutions of the holders, each counted once until the answer says more.
    QHash<QString, int> institutions;
    for (const QStringList &link : m_table->getAllCompanyList(m_analyzeDate)) {
        institutions.insert(link.value(1), 1);
        edge(link.value(0), link.value(1), QString());
    }

    const QJsonArray nodeInfo = result.value(QStringLiteral("nodeInfo")).toArray();
    if (nodeInfo.isEmpty()) {
        for (const QStringList &company : m_companyList)
            node(company.value(0), company.value(1), 6, Institution);
    } else {
        QHash<QString, int> relationCounts;
        for (const QJsonValue &v : result.value(QStringLiteral("relationInfo")).toArray()) {
            const QJsonObject o = v.toObject();
            const QString from = service::jsonText(o, QStringLiteral("id"));
            relationCounts[from] += 1;
            edge(from, service::jsonText(o, QStringLiteral("relation_id")), service::jsonText(o, QStringLiteral("relation")));
        }
        QList<QCOM_NodeListInfo *> entities, stocks;
        for (const QJsonValue &v : nodeInfo) {
            const QJsonObject o = v.toObject();
            const QString id = service::jsonText(o, QStringLiteral("id"));
            const QString name = service::jsonText(o, QStringLiteral("name"));
            if (institutions.contains(id)) {
                if (!relationCounts.isEmpty())
                    institutions[id] = relationCounts.value(id, 0);
            } else if (service::jsonText(o, QStringLiteral("nodeType")).contains(QStringLiteral("股票"))) {
                stocks.append(new QCOM_NodeListInfo{id, name, service::jsonText(o, QStringLiteral("level")).toInt(), Stock});
            } else if (!relationCounts.isEmpty()) {
                entities.append(
                    new QCOM_NodeListInfo{id, name, relationCountSizeClass(relationCounts.value(id, 0)), Entity});
            }
        }
        nodes << entities << stocks;
        for (const QStringList &company : m_companyList) {
            const auto it = institutions.constFind(company.value(0));
            if (it != institutions.constEnd())
                node(company.value(0), company.value(1), relationCountSizeClass(it.value()), Institution);
        }
    }
    const QString startDate = service::jsonText(result, QStringLiteral("Reportdate"));
    LOG_PROCESS("nodes:%d edges:%d", int(nodes.size()), int(edges.size()));
    if (!isSignalConnected(QMetaMethod::fromSignal(&LumoHolderRelationHttp::sendHolderRelationDataSignal))) {
        qDeleteAll(nodes);
        qDeleteAll(edges);
        return;
    }
    emit sendHolderRelationDataSignal(nodes, edges, startDate);
}
