#pragma once
// The holder relation graph of one register date: asks the service for the relations of the
// institutions that manage the date's largest holders and merges the answer with the company,
// its holders and their institutions from the company database. One client serves one chart.
#include "common/RelationChart.h"
#include "httpapi.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

class dbHolderRelationTable;

class LumoHolderRelationHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoHolderRelationHttp(QObject *parent = nullptr);

    // Posts the institutions of the date's holders and the report period ("Q4".."Q1").
    // Returns at once; the graph follows by sendHolderRelationDataSignal.
    void sendGetHolderRelation(const QString &analyzeDate, const QString &reportDate);
    // The register date of the last send.
    QString analyzeDate() const { return m_analyzeDate; }

signals:
    // One successful answer: nodes and edges (the receiver owns the records) and the start of
    // the period the data cover. Nothing is emitted for a failed answer.
    void sendHolderRelationDataSignal(QList<QCOM_NodeListInfo *> nodeList, QList<QCOM_RelationListInfo *> relationList,
                                      QString sStartDate);
    // Every answer, successful or not, after it was handled.
    void requestDone();

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    void buildGraph(const QJsonObject &result);

    QString m_analyzeDate;
    QList<QStringList> m_companyList; // companyCode, companyName, taken at the send
    QString m_url;
    dbHolderRelationTable *m_table;
};

Q_DECLARE_METATYPE(QCOM_NodeListInfo *)
Q_DECLARE_METATYPE(QCOM_RelationListInfo *)
