#pragma once
// Chart data of the fund and product pages of the holder tab, built from the service's
// records without widgets: the fund's industry allocation ("line.html", a whole ECharts
// option) with its summary sentence, and the product's net value against the CSI 300 index
// ("productPop.html", {"nodes": [...]}). The pages write them with chartJsonText and run them
// through lineChartScript.
#include "common/CommonItems.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// An industry name on the category axis: unchanged below 8 characters, else split into two
// lines after the first half (rounded down).
QString industryAxisName(const QString &name);

// The allocation chart: bars of each industry's share of the fund (percent, left axis) and a
// line of the disclosed market value (10 000 yuan, right axis), one entry per industry in
// the order received; the company's own industry (exact name) drawn in its own colour. A value
// the service did not give as a number is a gap in its series. The market values are labelled
// as whole numbers with group separators (groupedLabelPoint); the legend stands centred at the
// top, clear of both axis names.
QJsonObject fundIndustryAllocationOption(const QList<QCOM_EachHoldIndustryInfoItem *> &list,
                                         const QString &belongIndustryName);

// The rich-text sentence above the allocation chart: how many industries of the standard the
// fund holds, where the company's industry ranks and how the rank moved against the previous
// report period. Empty without the company's industry. The service's texts are escaped.
QString fundIndustryAllocationSummary(const QCOM_FundHoldIndustryInfoItem &item);

// The net value chart's data: one node per point, oldest first (the points come newest first,
// the chart starts at the last one), each with the date and the changes of the product's net
// value and of the index in percent against that first point, as texts with two decimals (the
// number 0 for the first point). A series whose first value is 0 or no number cannot be
// compared and gets no values (null, a gap); so does a point whose value is no number.
QJsonObject productNetWorthNodes(const QList<QCOM_OrgProductAxItem *> &points);
