#include "HoldingHistoryChart.h"

#include "common/RangeChartOptions.h"
#include "common/TextHelpers.h"

namespace {

// A price or cost as a number; null (a gap) when missing or not above zero.
QJsonValue valueOrGap(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value > 0 ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonObject holdingHistoryChartOption(const QList<QStringList> &chartRows, const QList<QStringList> &costRows,
                                      bool showLabels)
{
    using namespace rangechartoptions;
    const QString holdingName = QStringLiteral("总持股数");
    const QString costName = QStringLiteral("持股成本（元）");
    const QString priceName = QStringLiteral("收盘价（元）");
    QJsonArray dates, holdings, costs, prices;
    for (auto it = chartRows.crbegin(); it != chartRows.crend(); ++it) {
        const QStringList &row = *it;
        dates.append(row.value(0));
        holdings.append(row.value(1).trimmed().toLongLong());
        // A date without a price or a cost leaves a gap in its line: a 0 would read as a
        // price of nothing and pull the line to the axis.
        costs.append(valueOrGap(calcHoldingCost(costRows, row.value(0))));
        prices.append(valueOrGap(row.value(3)));
    }
    return option({QStringLiteral("持股变化情况"), {kRed, kOrange, kBlue}, {holdingName, costName, priceName}, "110",
                   {"19%", "2%", "4%", "3%"}},
                  dates, valueAxes(holdingName, QStringLiteral("持股成本/收盘价(元)"), true),
                  {series(holdingName, "bar", holdings, label(showLabels, "insideTop", "right"), false),
                   series(costName, "line", costs, label(showLabels, "insideTop", "Left"), true),
                   series(priceName, "line", prices, label(showLabels, "insideBottom", "Left"), true)});
}
