/*
 * Turns three holdings into a complete ECharts option for a pie chart. It only builds JSON from
 * its arguments and keeps no state; the percentages are left to the chart, which derives them from
 * the slice values.
 */
#include "ABOverviewCharts.h"

#include "constants.h"

#include <QJsonArray>

QJsonObject abOverviewPieOption(qint64 totalCount, qint64 aTop100, qint64 bTop100)
{
    const QJsonObject t{{"fontWeight", "normal"}, {"fontSize", 14}, {"fontFamily", FONT_FAMILY}};
    const QString aName = QStringLiteral("A股\n百大股东");
    const QString bName = QStringLiteral("B股\n百大股东");
    const QString others = QStringLiteral("其他股东");
    QJsonArray data;
    if (totalCount != 0) {
        // The remainder is computed here, so the three counts must share a unit and the two
        // top-100 holdings must not exceed the total: 1000 with 500 A and 300 B leaves 200, shown
        // as 20%. JSON numbers are doubles, exact up to 2^53.
        data.append(QJsonObject{{"value", double(totalCount - aTop100 - bTop100)}, {"name", others}});
        data.append(QJsonObject{{"value", double(bTop100)}, {"name", bName}});
        data.append(QJsonObject{{"value", double(aTop100)}, {"name", aName}});
    }
    const QJsonObject series{
        {"type", "pie"},
        {"radius", "60%"},
        {"center", QJsonArray{"50%", "48%"}},
        {"label", QJsonObject{{"normal", QJsonObject{{"textStyle", t}}}}},
        {"data", data},
        {"itemStyle", QJsonObject{{"emphasis", QJsonObject{{"shadowBlur", 10},
                                                           {"shadowOffsetX", 10},
                                                           {"shadowColor", "rgba(0, 0, 0, 0.5)"}}}}}};
    // Colours go to slices by position: the first to the others, the second to B, the third to A.
    // Reordering the slices moves the colours too.
    return QJsonObject{
        {"title", QJsonObject{{"text", "持股比例"}, {"textStyle", t}, {"x", "center"}}},
        {"tooltip", QJsonObject{{"trigger", "item"}, {"formatter", "{b}：<br/>{c} ({d}%)"}, {"textStyle", t}}},
        {"toolbox", QJsonObject{{"show", true},
                                {"right", "60"},
                                {"top", "0"},
                                {"feature", QJsonObject{{"saveAsImage", QJsonObject{{"show", true}, {"title", "保存"}}}}}}},
        {"legend", QJsonObject{{"orient", "horizontal"}, {"bottom", "5%"}, {"x", "center"}, {"textStyle", t}}},
        {"data", QJsonArray{aName, bName, others}},
        {"color", QJsonArray{"rgb(163,14,40)", "rgb(52,111,194)", "rgb(25,66,124)"}},
        {"series", QJsonArray{series}}};
}
