#include "common/GroupCharts.h"

#include "common/constants.h"

#include <QJsonArray>

namespace {
const QString kHoldingName = QStringLiteral("总持股数");
const QString kPriceName = QStringLiteral("收盘价（元）");

QJsonObject textStyle()
{
    return {{"fontWeight", "normal"}, {"fontSize", 14}, {"fontFamily", FONT_FAMILY}};
}

QJsonObject nameStyle()
{
    return {{"fontSize", 14}, {"fontFamily", FONT_FAMILY}};
}

QJsonObject label(bool show, const QString &align)
{
    if (!show)
        return {{"normal", QJsonObject{{"show", false}}}};
    return {{"normal", QJsonObject{{"show", true}, {"position", "insideTop"}, {"rotate", 0}, {"align", align},
                                   {"fontWeight", "bold"}, {"fontSize", 12}, {"fontFamily", FONT_FAMILY}}}};
}
} // namespace

QJsonObject groupHoldingChartOption(const QList<QStringList> &rows, const QString &dateFrom, const QString &dateTo,
                                    bool showLabels)
{
    QJsonArray dates, holdings, prices;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (it->size() < 4)
            continue;
        dates.append(it->at(0));
        holdings.append(it->at(1).toLongLong());
        const double price = it->at(3).toDouble();
        prices.append(it->at(3) == QLatin1String("0.00") || it->at(3).isEmpty() ? QJsonValue() : QJsonValue(price));
    }
    const QJsonObject itemStyle{{"normal", QJsonObject{{"barBorderRadius", QJsonArray{3, 3, 0, 0}}}}};
    return {
        {"title", QJsonObject{{"text", QStringLiteral("从") + dateFrom + QStringLiteral("期 到 ") + dateTo
                                           + QStringLiteral("期  股东分组趋势情况分析")},
                              {"top", "0%"},
                              {"left", "1%"},
                              {"textStyle", textStyle()}}},
        {"color", QJsonArray{"rgb(163,14,40)", "rgb(25,66,124)"}},
        {"tooltip", QJsonObject{{"trigger", "axis"}, {"textStyle", textStyle()}, {"axisPointer", QJsonObject{{"type", "cross"}}}}},
        {"legend", QJsonObject{{"orient", "horizontal"}, {"right", "110"}, {"top", "5"}, {"textStyle", textStyle()},
                               {"data", QJsonArray{kHoldingName, kPriceName}}}},
        {"grid", QJsonObject{{"top", "19%"}, {"left", "2%"}, {"right", "3%"}, {"bottom", "5%"}, {"containLabel", true}}},
        {"toolbox", QJsonObject{{"show", true}, {"right", 10}, {"top", 0},
                                {"feature", QJsonObject{{"magicType", QJsonObject{{"show", true}, {"type", QJsonArray{"line", "bar"}}}},
                                                        {"restore", QJsonObject{{"show", true}}},
                                                        {"saveAsImage", QJsonObject{{"show", true}, {"title", QStringLiteral("保存")}}}}}}},
        {"xAxis", QJsonObject{{"type", "category"}, {"boundaryGap", true},
                              {"axisPointer", QJsonObject{{"show", true}, {"type", "shadow"}}}, {"data", dates}}},
        {"yAxis", QJsonArray{QJsonObject{{"type", "value"}, {"name", kHoldingName}, {"position", "left"}, {"nameLocation", "end"},
                                         {"scale", true}, {"axisLine", QJsonObject{{"show", true}, {"lineStyle", QJsonObject{{"width", 1}}}}},
                                         {"nameTextStyle", nameStyle()}},
                             QJsonObject{{"type", "value"}, {"name", kPriceName}, {"position", "right"}, {"nameLocation", "end"},
                                         {"splitLine", QJsonObject{{"show", true}, {"lineStyle", QJsonObject{{"type", "dashed"}, {"width", 2}}}}},
                                         {"axisLine", QJsonObject{{"lineStyle", QJsonObject{{"width", 1}}}, {"show", true}}},
                                         {"scale", true}, {"nameTextStyle", nameStyle()}}}},
        {"series", QJsonArray{QJsonObject{{"name", kHoldingName}, {"type", "bar"}, {"data", holdings}, {"barMaxWidth", 30},
                                          {"barGap", "20%"}, {"itemStyle", itemStyle}, {"label", label(showLabels, "right")}},
                              QJsonObject{{"name", kPriceName}, {"type", "line"}, {"yAxisIndex", "1"}, {"data", prices},
                                          {"barMaxWidth", 30}, {"barGap", "20%"}, {"itemStyle", itemStyle},
                                          {"label", label(showLabels, "left")}}}}};
}
