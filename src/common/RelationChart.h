#pragma once
// The holder relation graph: its records (nodes and edges as the relation service client
// builds them), the size classes of its nodes and the data object of the force chart page,
// built without widgets. The relation page writes the object with chartJsonText and runs it
// through forceChartScript.
#include <QJsonObject>
#include <QList>
#include <QString>

// One node of the graph.
struct QCOM_NodeListInfo
{
    QString id;         // "0" the company, a holderId, an institution code or the service's id
    QString name;       // the label shown at the node
    int symbolSize = 6; // size class 1 (largest) .. 6; a stock node carries the service's level
    int nodeType = 0;   // 1 company, 2 holder, 3 managing institution, 4 related entity, 5 stock
};

// One edge of the graph.
struct QCOM_RelationListInfo
{
    QString id;          // source node
    QString relation_id; // target node
    QString relation;    // label; empty for the edges built from the register
};

namespace relationchart {

enum NodeType { Company = 1, Holder = 2, Institution = 3, Entity = 4, Stock = 5 };

// Size class of a holder by its holding ratio text (per cent): 20 and more 2, from 10 3,
// from 5 4, from 1 5, anything smaller (or not a number) 6. Only the whole-number part counts.
int holderSizeClass(const QString &totalRatio);
// Size class of an institution or entity by the number of relations leaving it: 6 or more 2,
// 5 gives 3, 4 gives 4, 3 gives 5, anything else 6.
int relationCountSizeClass(int count);

// {"nodes":[...],"edges":[...]} of the force chart page: per node its colour, size and
// category by node type ("label" and "id" always), per edge sourceID, targetID and name.
QJsonObject forceChartData(const QList<QCOM_NodeListInfo *> &nodes, const QList<QCOM_RelationListInfo *> &relations);

// The note under the chart: the source and the start of the period the data cover.
QString sourceNote(const QString &startDate);

} // namespace relationchart
