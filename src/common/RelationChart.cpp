/*
 * Sorts graph nodes into size classes and builds the JSON object of the force chart. The two class
 * functions only yield class numbers; forceChartData takes the class from each node's symbolSize
 * and turns it into pixels. Nodes and edges are written in list order, and edges refer to nodes by
 * id without a check that the node exists.
 */
#include "RelationChart.h"

#include <QJsonArray>

namespace relationchart {

int holderSizeClass(const QString &totalRatio)
{
    bool ok = false;
    const double value = totalRatio.trimmed().toDouble(&ok);
    if (!ok)
        return 6;
    // The cast drops the fraction, so "19.99" counts as 19 and gets class 3, not 2.
    const qint64 whole = qint64(value); // the whole-number part decides
    if (whole >= 20)
        return 2;
    if (whole >= 10)
        return 3;
    if (whole >= 5)
        return 4;
    if (whole >= 1)
        return 5;
    return 6;
}

int relationCountSizeClass(int count)
{
    if (count >= 6)
        return 2;
    switch (count) {
    case 5: return 3;
    case 4: return 4;
    case 3: return 5;
    default: return 6;
    }
}

namespace {

// Pixel size of a size class; 0 for a class outside 1..6 (no "size" key then).
int pixelSize(int sizeClass)
{
    static const int sizes[] = {35, 30, 25, 20, 15, 10};
    return sizeClass >= 1 && sizeClass <= 6 ? sizes[sizeClass - 1] : 0;
}

} // namespace

QJsonObject forceChartData(const QList<QCOM_NodeListInfo *> &nodes, const QList<QCOM_RelationListInfo *> &relations)
{
    QJsonArray nodeArray;
    // Entries are dereferenced unchecked, so neither list may hold a null pointer. The lists are
    // only read; ownership stays with the caller.
    for (const QCOM_NodeListInfo *n : nodes) {
        QJsonObject o;
        switch (n->nodeType) {
        case Company:
        case Stock:
            // Company and stock nodes have a fixed size; their symbolSize is ignored.
            o.insert(QStringLiteral("color"), QStringLiteral("rgba(242,105,102,0.8)"));
            o.insert(QStringLiteral("size"), 45);
            o.insert(QStringLiteral("type"), 0);
            break;
        case Holder:
        case Institution:
        case Entity: {
            static const char *colours[] = {"rgba(239,183,102,0.8)", "rgba(102,180,231,0.8)", "rgba(125,219,225,0.8)"};
            // The index relies on Holder, Institution and Entity being consecutive: 2, 3 and 4
            // give colours 0, 1 and 2 and chart types 1, 2 and 3. A new type between them would
            // shift both.
            o.insert(QStringLiteral("color"), QLatin1String(colours[n->nodeType - Holder]));
            if (const int size = pixelSize(n->symbolSize))
                o.insert(QStringLiteral("size"), size);
            o.insert(QStringLiteral("type"), n->nodeType - Holder + 1);
            break;
        }
        // An unknown type gets no colour, size or type, but keeps its label and id.
        default:
            break;
        }
        o.insert(QStringLiteral("label"), n->name);
        o.insert(QStringLiteral("id"), n->id);
        nodeArray.append(o);
    }
    QJsonArray edgeArray;
    for (const QCOM_RelationListInfo *r : relations)
        edgeArray.append(QJsonObject{{QStringLiteral("sourceID"), r->id},
                                     {QStringLiteral("targetID"), r->relation_id},
                                     {QStringLiteral("name"), r->relation}});
    return QJsonObject{{QStringLiteral("nodes"), nodeArray}, {QStringLiteral("edges"), edgeArray}};
}

QString sourceNote(const QString &startDate)
{
    return QStringLiteral("※ 信息来源于市场公开数据，数据时间范围：") + startDate;
}

} // namespace relationchart
