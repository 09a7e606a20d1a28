#pragma once
// The chart option of the credit analysis ("line.html", renderLineChart): bars of the summed
// credit holding on the left axis and a line of the credit accounts on the right axis, one
// point per register date, oldest at the left. Built from query rows without widgets.
#include "DBSrc/dbcreditanalyze.h"

#include <QJsonObject>
#include <QList>

// rows: the chart rows of the range, newest first as getCreditDate returns them. A count that
// is no whole number is drawn as 0. showLabels puts the values on the bars and the line.
QJsonObject creditAnalyzeChartOption(const QList<QCOM_CreditDateItem> &rows, bool showLabels);
