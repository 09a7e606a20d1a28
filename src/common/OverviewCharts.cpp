/*
 * Puts together chart option objects for ECharts from plain counts and texts, and works out how
 * many rows a paged list may show. Both option builders are pure: they read their arguments,
 * assemble the data array first and then nest it in the fixed layout, sharing the helpers for text
 * style and the save button. Nothing is kept between calls, so a new query result needs a new
 * option.
 */
#include "OverviewCharts.h"

#include "constants.h"

#include <QJsonArray>

#include <algorithm>

namespace {

QJsonObject textStyle()
{
    return QJsonObject{{"fontWeight", "normal"}, {"fontSize", 14}, {"fontFamily", FONT_FAMILY}};
}

QJsonObject saveToolbox(const QString &right)
{
    return QJsonObject{{"show", true},
                       {"right", right},
                       {"top", "0"},
                       {"feature", QJsonObject{{"saveAsImage", QJsonObject{{"show", true}, {"title", "保存"}}}}}};
}

} // namespace

QJsonObject overviewPieOption(qint64 totalCount, qint64 controllingCount)
{
    const QJsonObject t = textStyle();
    QJsonArray data;
    // Without this test a period without a total would still draw two slices. With 1000 in total
    // and 300 controlling, the slices get 700 and 300, and the chart works out the percentages
    // ({d}) itself.
    if (totalCount != 0) {
        // Colours are handed out by position, so this first entry takes the first colour of the
        // list below; swapping the two appends swaps the colours.
        data.append(QJsonObject{{"value", double(totalCount - controllingCount)}, {"name", "其他股东"}});
        data.append(QJsonObject{{"value", double(controllingCount)}, {"name", "控股股东"}});
    }
    const QJsonObject series{
        {"type", "pie"},
        {"radius", "67%"},
        {"label", QJsonObject{{"normal", QJsonObject{{"textStyle", t}}}}},
        {"center", QJsonArray{"50%", "48%"}},
        {"data", data},
        {"itemStyle", QJsonObject{{"emphasis", QJsonObject{{"shadowBlur", 10},
                                                           {"shadowOffsetX", 10},
                                                           {"shadowColor", "rgba(0, 0, 0, 0.5)"}}}}}};
    return QJsonObject{
        {"title", QJsonObject{{"text", "持股比例"}, {"textStyle", t}, {"x", "center"}}},
        {"tooltip", QJsonObject{{"trigger", "item"}, {"formatter", "{b}：<br/>{c} ({d}%)"}, {"textStyle", t}}},
        {"legend", QJsonObject{{"orient", "horizontal"}, {"bottom", "5%"}, {"x", "center"}, {"textStyle", t}}},
        {"data", QJsonArray{"控股股东", "其他股东"}},
        {"color", QJsonArray{"rgb(163,14,40)", "rgb(25,66,124)"}},
        {"toolbox", saveToolbox("10")},
        {"series", QJsonArray{series}}};
}

QJsonObject regionMapOption(const QList<QPair<QString, QString>> &regionCounts, bool hasData)
{
    const QJsonObject titleStyle{{"fontWeight", "normal"}, {"fontFamily", FONT_FAMILY}};
    QJsonArray data;
    qint64 maximum = 0;
    if (hasData) {
        QString combined;
        bool hasCombined = false;
        for (const auto &row : regionCounts) {
            // Text that is no integer counts as 0 here and cannot raise the maximum. The combined
            // row is measured before it is set aside, because its value is drawn as well.
            maximum = std::max(maximum, row.second.toLongLong());
            if (row.first == QStringLiteral("港澳台")) {
                combined = row.second;
                hasCombined = true;
                continue;
            }
            data.append(QJsonObject{{"name", row.first}, {"value", row.second}});
        }
        // Each of the three regions gets the full combined text, not a third of it: a row of "12"
        // colours all three as 12. The values in the data therefore add up to more than the rows
        // received.
        if (hasCombined) {
            for (const char *name : {"台湾", "香港", "澳门"})
                data.append(QJsonObject{{"name", QString::fromUtf8(name)}, {"value", combined}});
        }
        data.append(QJsonObject{{"name", "南海诸岛"}, {"value", "0"}});
    }
    QJsonObject visualMap{{"left", "left"},
                          {"inRange", QJsonObject{{"color", QJsonArray{"#edf5fd", "#b0d2f5", "#83b8ef", "#509be9",
                                                                       "#197ce2", "#1668c4", "#1253a5", "#0f3e85"}}}},
                          {"text", QJsonArray{"高", "低"}},
                          {"calculable", true},
                          {"textStyle", titleStyle},
                          {"bottom", "5%"},
                          {"show", hasData}};
    // The scale runs from 0 to the largest count, so the darkest colour belongs to the busiest
    // region. Without data there is no maximum, and the bounds are left out.
    if (hasData) {
        visualMap.insert("min", 0);
        visualMap.insert("max", double(maximum));
        visualMap.insert("range", QJsonArray{0, double(maximum)});
    }
    // The fill equals the palest colour of the visual map, so regions without a row look like
    // those at the low end.
    const QJsonObject normal{{"label", QJsonObject{{"show", false}}},
                             {"borderWidth", 0.5},
                             {"borderColor", "rgba(105,105,105,0.1)"},
                             {"areaColor", "#edf5fd"}};
    const QJsonObject emphasis{{"label", QJsonObject{{"show", false}}},
                               {"borderWidth", 0.5},
                               {"borderColor", "#FFBF00"},
                               {"areaColor", "#FFBF00"},
                               {"shadowColor", "rgba(0, 0, 0, 0.5)"},
                               {"shadowOffsetX", 0},
                               {"shadowOffsetY", 0},
                               {"shadowBlur", 20}};
    // The series refers to the geo component through geoIndex, so borders and highlight colours
    // are set on geo and not on the series.
    return QJsonObject{
        {"title", QJsonObject{{"text", "股东分布图"}, {"x", "center"}, {"textStyle", titleStyle}}},
        {"tooltip", QJsonObject{{"trigger", "item"}}},
        {"toolbox", saveToolbox("50")},
        {"visualMap", visualMap},
        {"geo", QJsonObject{{"map", "china"},
                            {"roam", false},
                            {"itemStyle", QJsonObject{{"normal", normal}, {"emphasis", emphasis}}}}},
        {"series", QJsonArray{QJsonObject{{"name", "区域股东户数(户)"}, {"type", "map"}, {"geoIndex", 0}, {"data", data}}}}};
}

int pagedRowCount(int shown, int total, int firstPage, int step)
{
    if (total <= 0)
        return 0;
    // With the default sizes and 100 rows in total the calls give 40, 55, 70, 85 and 100, then
    // stay at 100.
    const int wanted = shown <= 0 ? firstPage : shown + step;
    return std::min(wanted, total);
}
