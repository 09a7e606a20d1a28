#include "CreditAnalyzeChart.h"

#include "common/constants.h"

#include <QJsonArray>

namespace {

const QString kHoldingName = QStringLiteral("信用持股数");
const QString kAccountsName = QStringLiteral("信用股东数");

QJsonObject textStyle()
{
    return {{"fontWeight", "normal"}, {"fontFamily", FONT_FAMILY}, {"fontSize", 14}};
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

qint64 wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

} // namespace

QJsonObject creditAnalyzeChartOption(const QList<QCOM_CreditDateItem> &rows, bool showLabels)
{
    QJsonArray dates, holdings, accounts;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        dates.append(it->currentAnalyzeDate);
        holdings.append(wholeNumber(it->creditHoldingCount));
        accounts.append(wholeNumber(it->creditAccountCount));
    }
    const QJsonObject axisLine{{"show", true}, {"lineStyle", QJsonObject{{"width", 1}}}};
    const QJsonObject itemStyle{{"normal", QJsonObject{{"barBorderRadius", QJsonArray{3, 3, 0, 0}}}}};
    return {
        {"title", QJsonObject{{"text", QStringLiteral("信用数据变化")}, {"top", "0%"}, {"left", "1%"}, {"textStyle", textStyle()}}},
        {"color", QJsonArray{"rgb(163,14,40)", "rgb(25,66,124)"}},
        {"tooltip", QJsonObject{{"trigger", "axis"}, {"axisPointer", QJsonObject{{"type", "cross"}}}, {"textStyle", textStyle()}}},
        {"legend", QJsonObject{{"orient", "horizontal"},
                               {"right", "120"},
                               {"top", "5"},
                               {"data", QJsonArray{kHoldingName, kAccountsName}},
                               {"textStyle", textStyle()}}},
        {"grid", QJsonObject{{"top", "21%"}, {"left", "2%"}, {"right", "3%"}, {"bottom", "5%"}, {"containLabel", true}}},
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
                                         {"name", kHoldingName},
                                         {"position", "left"},
                                         {"nameLocation", "end"},
                                         {"scale", true},
                                         {"axisLine", axisLine},
                                         {"nameTextStyle", nameStyle()}},
                             QJsonObject{{"type", "value"},
                                         {"name", kAccountsName},
                                         {"position", "right"},
                                         {"nameLocation", "end"},
                                         {"scale", true},
                                         {"splitLine", QJsonObject{{"show", true},
                                                                   {"lineStyle", QJsonObject{{"type", "dashed"}, {"width", 2}}}}},
                                         {"axisLine", axisLine},
                                         {"nameTextStyle", nameStyle()}}}},
        {"series", QJsonArray{QJsonObject{{"name", kHoldingName},
                                          {"type", "bar"},
                                          {"data", holdings},
                                          {"barMaxWidth", 30},
                                          {"barGap", "20%"},
                                          {"itemStyle", itemStyle},
                                          {"label", label(showLabels, QStringLiteral("right"))}},
                              QJsonObject{{"name", kAccountsName},
                                          {"type", "line"},
                                          {"yAxisIndex", "1"},
                                          {"data", accounts},
                                          {"barMaxWidth", 30},
                                          {"barGap", "20%"},
                                          {"itemStyle", itemStyle},
                                          {"label", label(showLabels, QStringLiteral("left"))}}}}};
}
