/*
 * Converts fund and product records into chart data and one rich-text sentence. Service figures
 * arrive as text and are parsed first; one that is no finite number becomes a JSON null, which
 * keeps its place on the axis as a gap. The allocation option and its summary are separate views
 * of a fund's industries, while the net worth nodes measure two series against their oldest point.
 * All functions are pure and leave the records they are given unchanged.
 */
#include "ProductCharts.h"

#include "ChartScripts.h"
#include "TextHelpers.h"
#include "constants.h"

#include <QJsonArray>

#include <cmath>

namespace {

// These names serve as series name, axis name and legend entry. ECharts links a legend entry to
// its series by the exact name, so both places must use the same constant.
const QString kRatioSeries = QStringLiteral("行业占比 (%)");
const QString kValueSeries = QStringLiteral("披露市值 (万元)");

// The value of a service text as a JSON number; null (a gap) when it is no finite number.
QJsonValue numberOrGap(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return QJsonValue(QJsonValue::Null);
    return QJsonValue(v);
}

QJsonObject nameTextStyle()
{
    return QJsonObject{{"fontSize", 14}, {"fontFamily", FONT_FAMILY}};
}

QJsonObject roundedBars()
{
    // The corners run clockwise from the top left, so the bars are rounded at the top and square
    // at the axis.
    return QJsonObject{{"normal", QJsonObject{{"barBorderRadius", QJsonArray{3, 3, 0, 0}}}}};
}

QString navy(const QString &text)
{
    // The text is escaped before the tags are added, so a "<" from the service shows as a
    // character and cannot break the sentence's markup.
    return QStringLiteral("<font color='Navy'><b>") + text.toHtmlEscaped() + QStringLiteral("</b></font>");
}

} // namespace

QString industryAxisName(const QString &name)
{
    const int n = name.size();
    if (n < 8)
        return name;
    // With 8 characters the lines hold 4 and 4, with 9 they hold 4 and 5.
    return name.left(n / 2) + QLatin1Char('\n') + name.mid(n / 2);
}

QJsonObject fundIndustryAllocationOption(const QList<QCOM_EachHoldIndustryInfoItem *> &list,
                                         const QString &belongIndustryName)
{
    // The three arrays run in parallel, and each pass of the loop adds exactly one entry to each.
    // Skipping a bad value instead of adding a null would shift the later figures under the wrong
    // industry. The list's pointers are used unchecked and must not be null.
    QJsonArray names;
    QJsonArray ratios;
    QJsonArray values;
    for (const QCOM_EachHoldIndustryInfoItem *industry : list) {
        names.append(industryAxisName(industry->name));
        const QJsonValue ratio = numberOrGap(industry->ratio);
        // The market value is labelled as a whole number of ten thousands with group
        // separators (1,520,037 rather than 1520036.5).
        QJsonObject value = groupedLabelPoint(numberOrGap(industry->exposedMarketValue));
        // The comparison uses the name as received, since the axis form may contain a line break.
        // The ratio is a bare number and has to be wrapped in an object to carry a colour; the
        // market value already is an object and just gains the key.
        if (industry->name == belongIndustryName) {
            const QJsonObject own{{"color", "rgb(25,66,124)"}};
            ratios.append(QJsonObject{{"value", ratio}, {"itemStyle", own}});
            value.insert("itemStyle", own);
        } else {
            ratios.append(ratio);
        }
        values.append(value);
    }

    const QJsonObject bars{
        {"name", kRatioSeries},
        {"type", "bar"},
        {"data", ratios},
        {"barMaxWidth", 30},
        {"barGap", "20%"},
        {"itemStyle", roundedBars()},
        {"label", QJsonObject{{"normal", QJsonObject{{"show", true},
                                                     {"position", "top"},
                                                     {"rotate", 0},
                                                     {"distance", 3},
                                                     {"align", "right"},
                                                     {"fontWeight", "bold"},
                                                     {"fontSize", 12},
                                                     {"fontFamily", FONT_FAMILY}}}}}};
    const QJsonObject line{
        {"name", kValueSeries},
        {"type", "line"},
        // The axis index is text here; the chart page turns it into a number.
        {"yAxisIndex", "1"},
        {"data", values},
        {"barMaxWidth", 30},
        {"barGap", "20%"},
        {"itemStyle", roundedBars()},
        {"label", QJsonObject{{"normal", QJsonObject{{"show", true},
                                                     {"position", "insideRight"},
                                                     {"distance", -5},
                                                     {"rotate", 0},
                                                     {"align", "left"},
                                                     {"fontWeight", "bold"},
                                                     {"fontSize", 12},
                                                     {"fontFamily", FONT_FAMILY}}}}}};

    // With scale set, an axis need not start at zero, so the bar heights show differences between
    // industries rather than true proportions. The right axis does the same.
    const QJsonObject leftAxis{
        {"type", "value"},
        {"name", kRatioSeries},
        {"position", "left"},
        {"nameLocation", "end"},
        {"scale", true},
        {"axisLine", QJsonObject{{"show", true}, {"lineStyle", QJsonObject{{"width", 1}}}}},
        {"nameTextStyle", nameTextStyle()},
        {"axisLabel", QJsonObject{{"formatter", "{value} %"}}}};
    const QJsonObject rightAxis{
        {"type", "value"},
        {"name", kValueSeries},
        {"position", "right"},
        {"nameLocation", "end"},
        {"splitLine", QJsonObject{{"show", true}, {"lineStyle", QJsonObject{{"type", "dashed"}, {"width", 2}}}}},
        {"axisLine", QJsonObject{{"show", true}, {"lineStyle", QJsonObject{{"width", 1}}}}},
        {"scale", true},
        {"nameTextStyle", nameTextStyle()}};

    // The colours go to the series by position: the first to the bars, the second to the line. An
    // interval of 0 on the category axis forces every industry name to be shown, which is why long
    // names are split.
    return QJsonObject{
        {"color", QJsonArray{"rgb(163,14,40)", "rgb(255,128,0)"}},
        {"tooltip", QJsonObject{{"trigger", "axis"}, {"textStyle", QJsonObject()}, {"axisPointer", QJsonObject{{"type", "cross"}}}}},
        // The legend stands in the middle of the top: at the right it covered the name of the
        // right axis. The grid keeps room for the axes' labels (grouped figures are long).
        {"legend", QJsonObject{{"orient", "horizontal"},
                               {"left", "center"},
                               {"top", "5"},
                               {"textStyle", QJsonObject()},
                               {"data", QJsonArray{kRatioSeries, kValueSeries}}}},
        {"grid", QJsonObject{{"top", "20%"},
                             {"left", "5%"},
                             {"right", "7%"},
                             {"bottom", "15%"},
                             {"width", "auto"},
                             {"height", "auto"},
                             {"containLabel", true}}},
        {"toolbox", QJsonObject{{"show", true},
                                {"right", "10"},
                                {"top", "0"},
                                {"feature", QJsonObject{{"saveAsImage", QJsonObject{{"show", true}, {"title", "保存"}}}}}}},
        {"xAxis", QJsonObject{{"type", "category"},
                              {"boundaryGap", true},
                              {"axisPointer", QJsonObject{{"show", true}, {"type", "shadow"}}},
                              {"axisLabel", QJsonObject{{"interval", 0}}},
                              {"data", names}}},
        {"yAxis", QJsonArray{leftAxis, rightAxis}},
        {"series", QJsonArray{bars, line}}};
}

QString fundIndustryAllocationSummary(const QCOM_FundHoldIndustryInfoItem &item)
{
    if (item.belongIndustryName.isEmpty())
        return QString();
    const QString head = QStringLiteral("产品共持有 ") + navy(item.holdIndustryCount) + QStringLiteral(" 个 ")
                         + navy(getIndustryStandardName(item.industryStandard)) + QStringLiteral(" 行业，其中");
    // An empty rank means that the fund does not hold the company's industry; the sentence ends
    // there, with no position or movement.
    if (item.belongIndustryRank.isEmpty())
        return head + QStringLiteral("无 ") + navy(item.belongIndustryName) + QStringLiteral(" 行业持仓。");
    QString text = head + QStringLiteral(" ") + navy(item.belongIndustryName) + QStringLiteral(" 行业在持仓行业中占第 ")
                   + navy(item.belongIndustryRank) + QStringLiteral(" 位");
    const int d = item.industryRankDiff;
    // The missing earlier rank has to be tested before the difference; otherwise a difference of 0
    // would be reported as an unchanged rank although there is nothing to compare with. A positive
    // difference is a fall, since a larger rank number is worse: 3 reads 下降3个名次 in green, -2 reads
    // 上升2个名次 in red. Widening before the negation keeps the smallest int from overflowing.
    if (item.belongIndustryPreRank.isEmpty())
        text += QStringLiteral("。");
    else if (d > 0)
        text += QStringLiteral("，相较于上一报告期 <font color='green'><b>下降") + QString::number(d)
                + QStringLiteral("个名次</b></font>。");
    else if (d < 0)
        text += QStringLiteral("，相较于上一报告期 <font color='red'><b>上升") + QString::number(-qint64(d))
                + QStringLiteral("个名次</b></font>。");
    else
        text += QStringLiteral("，相较于上一报告期 <font color='Navy'><b>名次持平</b></font>。");
    return text;
}

QJsonObject productNetWorthNodes(const QList<QCOM_OrgProductAxItem *> &points)
{
    QJsonArray nodes;
    // last() below needs at least one element, so an empty list returns here with an empty node
    // array.
    if (points.isEmpty())
        return QJsonObject{{"nodes", nodes}};
    auto parse = [](const QString &text, bool *ok) {
        const double v = text.trimmed().toDouble(ok);
        if (*ok && !std::isfinite(v))
            *ok = false;
        return *ok ? v : 0.0;
    };
    // The points come newest first, so the last one is the oldest and the base of both series.
    const QCOM_OrgProductAxItem *base = points.last();
    bool netOk = false;
    bool indexOk = false;
    const double baseNet = parse(base->NVPER, &netOk);
    const double baseIndex = parse(base->NEW, &indexOk);
    // Without a base value the change cannot be told: the whole series stays a gap.
    const bool netUsable = netOk && baseNet != 0.0;
    const bool indexUsable = indexOk && baseIndex != 0.0;
    // Needs a base other than 0, which the callers below ensure through the usable flags. From
    // 1.25 to 1.30 the change is 0.05 * 100 / 1.25, written "4.00". A tiny loss, such as 100 to
    // 99.999, rounds to "-0.00" and is turned into "0.00" so that no minus sign stands before a
    // zero.
    auto change = [&parse](const QString &text, double from) -> QJsonValue {
        bool ok = false;
        const double v = parse(text, &ok);
        if (!ok)
            return QJsonValue(QJsonValue::Null);
        const QString percent = QString::number((v - from) * 100.0 / from, 'f', 2);
        return percent == QLatin1String("-0.00") ? QStringLiteral("0.00") : percent;
    };
    // Walking backwards puts the oldest date at the left of the chart.
    for (int i = points.size() - 1; i >= 0; --i) {
        const QCOM_OrgProductAxItem *p = points.at(i);
        QJsonObject node{{"name", p->CHANGEDATE}};
        // The base point gets the number 0 instead of a computed text. In an unusable series it is
        // null like all the others, so the series has no lone point at zero.
        if (i == points.size() - 1) {
            node.insert("netValue", netUsable ? QJsonValue(0) : QJsonValue(QJsonValue::Null));
            node.insert("huShen300Value", indexUsable ? QJsonValue(0) : QJsonValue(QJsonValue::Null));
        } else {
            node.insert("netValue", netUsable ? change(p->NVPER, baseNet) : QJsonValue(QJsonValue::Null));
            node.insert("huShen300Value", indexUsable ? change(p->NEW, baseIndex) : QJsonValue(QJsonValue::Null));
        }
        nodes.append(node);
    }
    return QJsonObject{{"nodes", nodes}};
}
