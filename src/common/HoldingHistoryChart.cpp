#include "HoldingHistoryChart.h"

#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QJsonArray>

namespace {

QJsonObject textStyle()
{
    return {{"fontWeight", "normal"}, {"fontSize", 14}, {"fontFamily", FONT_FAMILY}};
}

QJsonObject nameStyle()
{
    return {{"fontSize", 14}, {"fontFamily", FONT_FAMILY}};
}

QJsonObject label(bool show, const QString &position, const QString &align)
{
    if (!show)
        return {{"normal", QJsonObject{{"show", false}}}};
    return {{"normal", QJsonObject{{"show", true}, {"position", position}, {"rotate", 0}, {"fontWeight", "bold"},
                                   {"align", align}, {"fontSize", 12}, {"fontFamily", FONT_FAMILY}}}};
}

QJsonObject series(const QString &name, const QString &type, const QJsonArray &data, const QJsonObject &lbl)
{
    QJsonObject s{{"name", name},
                  {"type", type},
                  {"data", data},
                  {"barMaxWidth", 30},
                  {"barGap", "20%"},
                  {"itemStyle", QJsonObject{{"normal", QJsonObject{{"barBorderRadius", QJsonArray{3, 3, 0, 0}}}}}},
                  {"label", lbl}};
    if (type == QLatin1String("line"))
        s.insert("yAxisIndex", "1");
    return s;
}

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
    const QJsonObject axisLine{{"show", true}, {"lineStyle", QJsonObject{{"width", 1}}}};
    return {
        {"title", QJsonObject{{"text", QStringLiteral("持股变化情况")}, {"top", "0%"}, {"left", "1%"}, {"textStyle", textStyle()}}},
        {"color", QJsonArray{"rgb(163,14,40)", "rgb(255,128,0)", "rgb(25,66,124)"}},
        {"tooltip", QJsonObject{{"trigger", "axis"}, {"textStyle", textStyle()}, {"axisPointer", QJsonObject{{"type", "cross"}}}}},
        {"legend", QJsonObject{{"orient", "horizontal"},
                               {"right", "110"},
                               {"top", "5"},
                               {"data", QJsonArray{holdingName, costName, priceName}},
                               {"textStyle", textStyle()}}},
        {"grid", QJsonObject{{"top", "19%"}, {"left", "2%"}, {"right", "4%"}, {"bottom", "3%"}, {"containLabel", true}}},
        {"toolbox", QJsonObject{{"show", true},
                                {"right", 10},
                                {"top", 0},
                                {"feature", QJsonObject{{"magicType", QJsonObject{{"show", true}, {"type", QJsonArray{"line", "bar"}}}},
                                                        {"restore", QJsonObject{{"show", true}}},
                                                        {"saveAsImage", QJsonObject{{"show", true}, {"title", QStringLiteral("保存")}}}}}}},
        {"xAxis", QJsonObject{{"type", "category"},
                              {"boundaryGap", true},
                              {"axisPointer", QJsonObject{{"show", true}, {"type", "shadow"}}},
                              {"data", dates}}},
        {"yAxis", QJsonArray{QJsonObject{{"type", "value"},
                                         {"name", holdingName},
                                         {"position", "left"},
                                         {"nameLocation", "end"},
                                         {"scale", true},
                                         {"axisLine", axisLine},
                                         {"nameTextStyle", nameStyle()}},
                             QJsonObject{{"type", "value"},
                                         {"name", QStringLiteral("持股成本/收盘价(元)")},
                                         {"position", "right"},
                                         {"nameLocation", "end"},
                                         {"scale", true},
                                         {"splitLine", QJsonObject{{"show", true}, {"lineStyle", QJsonObject{{"type", "dashed"}, {"width", 2}}}}},
                                         {"axisLine", axisLine},
                                         {"nameTextStyle", nameStyle()}}}},
        {"series", QJsonArray{series(holdingName, "bar", holdings, label(showLabels, "insideTop", "right")),
                              series(costName, "line", costs, label(showLabels, "insideTop", "Left")),
                              series(priceName, "line", prices, label(showLabels, "insideBottom", "Left"))}}};
}
