#pragma once
// The relation graph requests of one relation page. Every drawing asks a new client; only the
// answer of the latest request for the page's current register date reaches the page, so a
// late answer for an earlier date or report period never replaces the graph on screen.
// Clients belong to the feed and are released once their answer was handled.
#include "lumoholderrelationhttp.h"

#include <QObject>
#include <QPointer>
#include <QString>

class HolderRelationFeed : public QObject
{
    Q_OBJECT
public:
    explicit HolderRelationFeed(QObject *parent = nullptr);

    // The register date the page shows now; answers for any other date are dropped.
    void setPeriod(const QString &date) { m_period = date; }
    QString period() const { return m_period; }
    // Asks the graph of the current period for a report period ("Q4", "Q3", "Q2", "Q1").
    void request(const QString &reportDate);
    // The client of the latest request (null once its answer was handled).
    LumoHolderRelationHttp *currentClient() const { return m_current; }

signals:
    // An answer the page draws; the receiver owns the records.
    void sendHolderRelationDataSignal(QList<QCOM_NodeListInfo *> nodeList, QList<QCOM_RelationListInfo *> relationList,
                                      QString sStartDate);
    // An answer that came too late: another request followed, or the period changed.
    void replyDropped(QString analyzeDate);

private slots:
    void onGraph(QList<QCOM_NodeListInfo *> nodeList, QList<QCOM_RelationListInfo *> relationList, QString sStartDate);

private:
    QString m_period;
    QPointer<LumoHolderRelationHttp> m_current;
};
