#pragma once
// Chart options and shown texts of the comparison analysis, built from the query rows without
// widgets: the trend chart (accounts of a holder class as bars, the close price as a line) and
// the average-holding chart (institutions and natural persons as two bar series, per account
// or in total), both for "line.html" (renderLineChart), and the cells of the average-holding
// table.
#include "common/CommonItems.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace comparecharts {

// The holder classes of the trend page's type box, in this order: all holders, institution
// holders, natural-person holders.
QStringList holderClassNames();
// The measures of the average-holding page's type box: per account, in total.
QStringList avgMeasureNames();

// Trend chart of the rows (newest first, as the query returns them; the chart runs oldest
// first). holderClass picks the bars ("机构股东" institution accounts, "自然人股东" natural-
// person accounts, any other text all accounts). A count that is not a number and a date
// without a price are gaps in the chart, never 0. The title names the range as the two date
// boxes show it.
QJsonObject trendChartOption(const QList<QCOM_RangeDataItem *> &rows, const QString &dateFrom, const QString &dateTo,
                             const QString &holderClass, bool showLabels);

// Average-holding chart of the rows (newest first). measure "户均持股" puts each class's holding
// per account into the bars (as whole-number texts), any other measure the class's total
// holding (as numbers); a missing holding or account count gives 0.
QJsonObject avgHoldingChartOption(const QList<QCOM_AccountAvgCountItem *> &rows, const QString &dateFrom,
                                  const QString &dateTo, const QString &measure, bool showLabels);

// The six shown cells of an average-holding row: date; holding per account; institution total
// and per account; natural-person total and per account. Figures carry digit grouping; a
// missing figure, and an average without accounts, is "--".
QStringList avgHoldingTableRow(const QCOM_AccountAvgCountItem &item);

} // namespace comparecharts
