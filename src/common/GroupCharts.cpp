/*
 * Walks the newest-first rows backwards once, filling date, holding and price arrays in step, then
 * passes them to the shared range chart builders as a bar and a line series.
 */
#include "common/GroupCharts.h"

#include "common/RangeChartOptions.h"

namespace {
const QString kHoldingName = QStringLiteral("总持股数");
const QString kPriceName = QStringLiteral("收盘价（元）");
} // namespace

QJsonObject groupHoldingChartOption(const QList<QStringList> &rows, const QString &dateFrom, const QString &dateTo,
                                    bool showLabels)
{
    using namespace rangechartoptions;
    QJsonArray dates, holdings, prices;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        // A short row is skipped before anything is appended, so the three arrays stay the same
        // length and index i means one date in all of them.
        if (it->size() < 4)
            continue;
        dates.append(it->at(0));
        holdings.append(it->at(1).toLongLong());
        const double price = it->at(3).toDouble();
        // An empty price is a gap too: the null still takes its slot.
        prices.append(it->at(3) == QLatin1String("0.00") || it->at(3).isEmpty() ? QJsonValue() : QJsonValue(price));
    }
    const QString title =
        QStringLiteral("从") + dateFrom + QStringLiteral("期 到 ") + dateTo + QStringLiteral("期  股东分组趋势情况分析");
    return option({title, {kRed, kBlue}, {kHoldingName, kPriceName}, "110", {"19%", "2%", "3%", "5%"}}, dates,
                  valueAxes(kHoldingName, kPriceName, true),
                  {series(kHoldingName, "bar", holdings, label(showLabels, "insideTop", "right"), false),
                   series(kPriceName, "line", prices, label(showLabels, "insideTop", "left"), true)});
}
