#pragma once
// Chart options of the latest overview, built from query results without widgets: the holding
// pie of the analysis area and the holder map of the region page. The pages write them with
// chartJsonText and run them through the chart scripts.
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// Pie of the controlling holders' shares against the rest of the period total. Without a total
// (0) the data list is empty; the caller tells the user so.
QJsonObject overviewPieOption(qint64 totalCount, qint64 controllingCount);

// Map of holder counts per region: (region name, holder count text) in the order received.
// hasData false draws an empty map with the visual map hidden. The combined row "港澳台" is
// given to 台湾, 香港 and 澳门; "南海诸岛" closes the data with 0.
QJsonObject regionMapOption(const QList<QPair<QString, QString>> &regionCounts, bool hasData);

// Rows shown by a paged list: the first page holds firstPage rows, each further request at
// the bottom adds step more, never beyond total.
int pagedRowCount(int shown, int total, int firstPage = 40, int step = 15);
