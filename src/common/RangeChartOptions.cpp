/*
 * Assembles the JSON options of the charts from small blocks that callers combine. label() feeds
 * series(), valueAxes() supplies the pair of axes, and option() joins both with the output of
 * frame(). The functions hold no state, but they depend on each other through the order of the
 * axes: series() refers to the right axis by its position in the array that valueAxes() returns.
 */
#include "common/RangeChartOptions.h"

#include "common/constants.h"

namespace rangechartoptions {

namespace {

QJsonObject textStyle()
{
    return {{"fontWeight", "normal"}, {"fontSize", 14}, {"fontFamily", FONT_FAMILY}};
}

QJsonObject nameStyle()
{
    return {{"fontSize", 14}, {"fontFamily", FONT_FAMILY}};
}

// With scale true the axis need not include zero, so small changes in large figures stay visible.
QJsonObject valueAxis(const QString &name, const QString &position, bool scale)
{
    return {{"type", "value"},
            {"name", name},
            {"position", position},
            {"nameLocation", "end"},
            {"scale", scale},
            {"axisLine", QJsonObject{{"show", true}, {"lineStyle", QJsonObject{{"width", 1}}}}},
            {"nameTextStyle", nameStyle()}};
}

} // namespace

// Returns no value axes and no series, so the result is not a complete chart until option() adds
// them. f.grid is read by position as top, left, right, bottom; value() yields an empty text for a
// missing entry instead of failing.
QJsonObject frame(const Frame &f, const QJsonArray &dates)
{
    const QJsonObject tools{{"magicType", QJsonObject{{"show", true}, {"type", QJsonArray{"line", "bar"}}}},
                            {"restore", QJsonObject{{"show", true}}},
                            {"saveAsImage", QJsonObject{{"show", true}, {"title", QStringLiteral("保存")}}}};
    return {{"title", QJsonObject{{"text", f.title}, {"top", "0%"}, {"left", "1%"}, {"textStyle", textStyle()}}},
            {"color", QJsonArray::fromStringList(f.colors)},
            {"tooltip", QJsonObject{{"trigger", "axis"}, {"textStyle", textStyle()}, {"axisPointer", QJsonObject{{"type", "cross"}}}}},
            {"legend", QJsonObject{{"orient", "horizontal"},
                                   {"right", f.legendRight},
                                   {"top", "5"},
                                   {"textStyle", textStyle()},
                                   {"data", QJsonArray::fromStringList(f.legend)}}},
            {"grid", QJsonObject{{"top", f.grid.value(0)},
                                 {"left", f.grid.value(1)},
                                 {"right", f.grid.value(2)},
                                 {"bottom", f.grid.value(3)},
                                 {"containLabel", true}}},
            {"toolbox", QJsonObject{{"show", true}, {"right", f.toolboxRight}, {"top", f.toolboxTop}, {"feature", tools}}},
            {"xAxis", QJsonObject{{"type", "category"},
                                  {"boundaryGap", true},
                                  {"axisPointer", QJsonObject{{"show", true}, {"type", "shadow"}}},
                                  {"data", dates}}}};
}

// The axes go in as they are given, so their order decides which one a series' axis index refers
// to.
QJsonObject option(const Frame &f, const QJsonArray &dates, const QJsonArray &axes, const QJsonArray &series)
{
    QJsonObject o = frame(f, dates);
    o.insert("yAxis", axes);
    o.insert("series", series);
    return o;
}

// The left axis must stay at index 0 and the right one at index 1, because series() addresses the
// right axis by that number.
QJsonArray valueAxes(const QString &left, const QString &right, bool scale)
{
    QJsonObject rightAxis = valueAxis(right, QStringLiteral("right"), scale);
    // Only the right axis gets this entry, so its dashed lines can be told apart from those of the
    // left axis.
    rightAxis.insert("splitLine", QJsonObject{{"show", true}, {"lineStyle", QJsonObject{{"type", "dashed"}, {"width", 2}}}});
    return {valueAxis(left, QStringLiteral("left"), scale), rightAxis};
}

// When show is false, position and align are ignored.
QJsonObject label(bool show, const QString &position, const QString &align)
{
    if (!show)
        return {{"normal", QJsonObject{{"show", false}}}};
    return {{"normal", QJsonObject{{"show", true},
                                   {"position", position},
                                   {"rotate", 0},
                                   {"align", align},
                                   {"fontWeight", "bold"},
                                   {"fontSize", 12},
                                   {"fontFamily", FONT_FAMILY}}}};
}

// Inside this function the parameter hides the function label(), so callers build the label object
// beforehand.
QJsonObject series(const QString &name, const QString &type, const QJsonArray &data, const QJsonObject &label,
                   bool rightAxis)
{
    // The bar settings are written for lines too, and so take effect when the toolbox switches a
    // line to bars. The four radii run clockwise from the top left, so 3, 3, 0, 0 rounds the upper
    // corners only.
    QJsonObject s{{"name", name},
                  {"type", type},
                  {"data", data},
                  {"barMaxWidth", 30},
                  {"barGap", "20%"},
                  {"itemStyle", QJsonObject{{"normal", QJsonObject{{"barBorderRadius", QJsonArray{3, 3, 0, 0}}}}}},
                  {"label", label}};
    // The axis index is text, as the chart pages have always been given it (they convert it).
    if (rightAxis)
        s.insert("yAxisIndex", "1");
    // Without rightAxis the key is absent and the series falls to the first axis, the left one of
    // valueAxes().
    return s;
}

} // namespace rangechartoptions
