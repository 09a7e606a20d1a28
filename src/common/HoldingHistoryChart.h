#pragma once
// The chart option of a holder's holding history ("line.html", renderLineChart): bars of the
// total holding, a line of the estimated holding cost and a line of the close price, one point
// per register date, oldest first. Built from query rows without widgets.
#include <QJsonObject>
#include <QList>
#include <QStringList>

// chartRows: (date, total holding, credit holding, close price), newest first as the holder
// queries return them; an empty holding counts 0. costRows: (date, holding, forward-adjusted
// price), oldest first, from which each date's holding cost is estimated (calcHoldingCost).
// showLabels puts the values on the bars and lines. A date without a close price or a cost
// is null in its line (a gap), never 0.
QJsonObject holdingHistoryChartOption(const QList<QStringList> &chartRows, const QList<QStringList> &costRows,
                                      bool showLabels);
