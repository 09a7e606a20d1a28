/*
 * Builds what an organisation's information pages show: JSON documents and chart options for a
 * relation tree, an industry allocation chart, a holding line and an attention line, plus a
 * rich-text sentence and the list of report dates. Each builder takes records already loaded and
 * returns a new value; it queries nothing and leaves the caller's lists and items unchanged. Text
 * figures for the two chart options go through one lenient parser, so a bad figure becomes 0 and
 * does not break a series. Report dates are compared as text, which holds only for the
 * year-month-day form. The only state kept between calls is the reply timeout.
 */
#include "OrgInfoCharts.h"

#include "common/ChartScripts.h"
#include "common/DateHelpers.h"
#include "common/TextHelpers.h"

#include <QDate>
#include <QJsonArray>
#include <QSet>
#include <functional>

namespace orginfo {

namespace {

// In milliseconds, so 60 seconds until setReplyTimeoutMs replaces it. It is one value for the
// whole process, and the setter stores what it is given without a range check.
int g_replyTimeoutMs = 60000;

// Gives the normal and the emphasised state the same colour, so a node does not change colour
// under the mouse.
QJsonObject colourStyle(const QString &colour)
{
    const QJsonObject c{{QStringLiteral("color"), colour}};
    return QJsonObject{{QStringLiteral("normal"), c}, {QStringLiteral("emphasis"), c}};
}

// A missing key or a null value gives an empty string, so a label built from it keeps its brackets
// with nothing between them.
QString textOf(const QVariantMap &m, const char *key)
{
    return m.value(QLatin1String(key)).toString();
}

// Accepts surrounding blanks but no group separators: " 12.5 " gives 12.5, while "1,520", "--" and
// an empty text give 0.
double numberOf(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && qIsFinite(v) ? v : 0.0;
}

// Makes a coloured node with one leaf per row, in the order of the list. The label function is
// called once per row with that row as a map, so each kind of branch decides its own text while
// the shape of the node stays the same.
QJsonObject branch(const QString &title, const QString &colour, const QString &leafColour, const QVariantList &list,
                   const std::function<QString(const QVariantMap &)> &label)
{
    QJsonArray leaves;
    for (const QVariant &v : list)
        leaves.append(QJsonObject{{QStringLiteral("name"), label(v.toMap())},
                                  {QStringLiteral("itemStyle"), colourStyle(leafColour)}});
    return QJsonObject{{QStringLiteral("name"), title},
                       {QStringLiteral("symbolSize"), 15},
                       {QStringLiteral("itemStyle"), colourStyle(colour)},
                       {QStringLiteral("children"), leaves}};
}

// The text is escaped before the tags go round it, so a name such as "A<B" appears as written and
// cannot open a tag in the rich text.
QString navy(const QString &text)
{
    return QStringLiteral("<font color='Navy'><b>") + text.toHtmlEscaped() + QStringLiteral("</b></font>");
}

// Year first with padded month and day, so the order of the texts is the order of the dates. The
// plain < and > comparisons of dates below depend on this.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

int replyTimeoutMs() { return g_replyTimeoutMs; }
void setReplyTimeoutMs(int ms) { g_replyTimeoutMs = ms; }

// The same pair of relationships can arrive in either order, and both are shortened to the one
// name. The match is on the whole text; anything else, an empty text included, is returned
// unchanged.
QString relationText(const QString &relationship)
{
    if (relationship == QStringLiteral("券商分公司,证券公司分公司")
        || relationship == QStringLiteral("证券公司分公司,券商分公司"))
        return QStringLiteral("证券公司分公司");
    return relationship;
}

// One filled list is enough. With all three empty, relationTreeDocument would give a lone root
// without branches.
bool hasRelationData(const QVariantList &holders, const QVariantList &executives, const QVariantList &relations)
{
    return !holders.isEmpty() || !executives.isEmpty() || !relations.isEmpty();
}

// Branches always come in the order executives, holders, related institutions, whatever the order
// of the parameters. An empty list adds no branch, so no heading appears without leaves. The root
// is wrapped in an array of one under "data".
QJsonObject relationTreeDocument(const QString &orgName, const QVariantList &holders, const QVariantList &executives,
                                 const QVariantList &relations)
{
    QJsonArray children;
    if (!executives.isEmpty())
        children.append(branch(QStringLiteral("高管"), QStringLiteral("rgb(125,219,255)"),
                               QStringLiteral("rgb(125,219,225)"), executives, [](const QVariantMap &m) {
                                   return textOf(m, "PERSONNAME") + QStringLiteral("（") + textOf(m, "POST")
                                          + QStringLiteral("）");
                               }));
    if (!holders.isEmpty())
        children.append(branch(QStringLiteral("股东"), QStringLiteral("rgb(239,183,102)"),
                               QStringLiteral("rgb(239,183,102)"), holders, [](const QVariantMap &m) {
                                   // The ratio is read from the variant itself, so both a number
                                   // and a numeric text work. A null, unreadable or non-finite
                                   // ratio is shown as 0.00, and 12.3 becomes "12.30%".
                                   const QVariant ratio = m.value(QStringLiteral("SHAREHDRATIO"));
                                   bool ok = false;
                                   double v = ratio.toDouble(&ok);
                                   if (!ok || !qIsFinite(v))
                                       v = 0.0;
                                   return textOf(m, "SHAREHDNAME") + QStringLiteral("（") + QString::number(v, 'f', 2)
                                          + QStringLiteral("%）");
                               }));
    if (!relations.isEmpty())
        children.append(branch(QStringLiteral("关联机构"), QStringLiteral("rgb(102,180,231)"),
                               QStringLiteral("rgb(102,180,231)"), relations, [](const QVariantMap &m) {
                                   return textOf(m, "RELINSTNAME") + QStringLiteral("（")
                                          + relationText(textOf(m, "RELATIONSHIP")) + QStringLiteral("）");
                               }));
    const QJsonObject root{{QStringLiteral("name"), orgName},
                           {QStringLiteral("symbolSize"), 20},
                           {QStringLiteral("color"), QStringLiteral("rgb(246,150,148)")},
                           {QStringLiteral("children"), children}};
    return QJsonObject{{QStringLiteral("data"), QJsonArray{root}}};
}

// Names shorter than 8 characters stay on one line; longer ones are broken in the middle, with the
// odd character on the second line. A name of 9 gives 4 and 5.
QString industryAxisLabel(const QString &name)
{
    if (name.size() < 8)
        return name;
    const int half = name.size() / 2;
    return name.left(half) + QLatin1Char('\n') + name.mid(half);
}

// Draws the ratio of each industry as a bar on the left axis and its market value as a line on the
// right axis. The items are only read and stay the caller's, but none may be null. An empty
// belongIndustryName means no industry is highlighted.
QJsonObject allocationOption(const QList<QCOM_EachHoldIndustryInfoItem *> &industries, const QString &belongIndustryName)
{
    // These two names tie the parts of the chart together: a legend entry finds its series by the
    // exact name, so legend, axis and series must all use the same text.
    const QString ratioName = QStringLiteral("行业占比 (%)");
    const QString valueName = QStringLiteral("披露市值 (万元)");
    const QJsonObject nameText{{QStringLiteral("fontSize"), 14}, {QStringLiteral("fontFamily"), QStringLiteral("微软雅黑")}};
    // The radii run clockwise from the top left corner, so only the top of a bar is rounded and
    // its foot stays square on the axis.
    const QJsonObject itemStyle{
        {QStringLiteral("normal"), QJsonObject{{QStringLiteral("barBorderRadius"), QJsonArray{3, 3, 0, 0}}}}};

    // The three arrays are matched by index, so each industry must add exactly one entry to each.
    // A figure that cannot be read therefore counts as 0 and is not skipped.
    QJsonArray labels, bars, line;
    for (const QCOM_EachHoldIndustryInfoItem *i : industries) {
        labels.append(industryAxisLabel(i->name));
        const double ratio = numberOf(i->ratio);
        const double value = numberOf(i->exposedMarketValue);
        // The market value's label is the whole number of ten thousands with group separators
        // (1,520,037 rather than 1520036.5), as the figures read everywhere else.
        QJsonObject point = groupedLabelPoint(value);
        // The empty test comes first so that an item without a name is not taken for the
        // organisation's own industry when none is given.
        if (!belongIndustryName.isEmpty() && i->name == belongIndustryName) {
            const QJsonObject own{{QStringLiteral("color"), QStringLiteral("rgb(25,66,124)")}};
            // A bar that needs its own colour has to be an object with a value; the others can
            // stay plain numbers. The colour is set on the line's point too, so both series mark
            // the same industry.
            bars.append(QJsonObject{{QStringLiteral("value"), ratio}, {QStringLiteral("itemStyle"), own}});
            point.insert(QStringLiteral("itemStyle"), own);
        } else {
            bars.append(ratio);
        }
        line.append(point);
    }

    QJsonObject o;
    o.insert(QStringLiteral("color"), QJsonArray{QStringLiteral("rgb(163,14,40)"), QStringLiteral("rgb(255,128,0)")});
    o.insert(QStringLiteral("tooltip"), QJsonObject{{QStringLiteral("trigger"), QStringLiteral("axis")},
                                                    {QStringLiteral("textStyle"), QJsonObject()},
                                                    {QStringLiteral("axisPointer"),
                                                     QJsonObject{{QStringLiteral("type"), QStringLiteral("cross")}}}});
    // The legend stands in the middle of the top: at the right it covered the name of the
    // right axis. The grid keeps room for the axes' labels (grouped figures are long).
    o.insert(QStringLiteral("legend"), QJsonObject{{QStringLiteral("orient"), QStringLiteral("horizontal")},
                                                   {QStringLiteral("left"), QStringLiteral("center")},
                                                   {QStringLiteral("top"), QStringLiteral("5")},
                                                   {QStringLiteral("textStyle"), QJsonObject()},
                                                   {QStringLiteral("data"), QJsonArray{ratioName, valueName}}});
    o.insert(QStringLiteral("grid"), QJsonObject{{QStringLiteral("top"), QStringLiteral("20%")},
                                                 {QStringLiteral("left"), QStringLiteral("4%")},
                                                 {QStringLiteral("right"), QStringLiteral("5%")},
                                                 {QStringLiteral("bottom"), QStringLiteral("15%")},
                                                 {QStringLiteral("width"), QStringLiteral("auto")},
                                                 {QStringLiteral("height"), QStringLiteral("auto")},
                                                 {QStringLiteral("containLabel"), true}});
    o.insert(QStringLiteral("toolbox"),
             QJsonObject{{QStringLiteral("show"), true},
                         {QStringLiteral("right"), QStringLiteral("10")},
                         {QStringLiteral("top"), QStringLiteral("0")},
                         {QStringLiteral("feature"),
                          QJsonObject{{QStringLiteral("saveAsImage"),
                                       QJsonObject{{QStringLiteral("show"), true}, {QStringLiteral("title"), QStringLiteral("保存")}}}}}});
    // An interval of 0 makes the axis draw every label, where it would otherwise leave some out
    // when they are crowded. Breaking long names in industryAxisLabel helps them fit side by side.
    o.insert(QStringLiteral("xAxis"),
             QJsonObject{{QStringLiteral("type"), QStringLiteral("category")},
                         {QStringLiteral("boundaryGap"), true},
                         {QStringLiteral("axisPointer"),
                          QJsonObject{{QStringLiteral("show"), true}, {QStringLiteral("type"), QStringLiteral("shadow")}}},
                         {QStringLiteral("axisLabel"), QJsonObject{{QStringLiteral("interval"), 0}}},
                         {QStringLiteral("data"), labels}});
    const QJsonObject axisLine{{QStringLiteral("show"), true},
                               {QStringLiteral("lineStyle"), QJsonObject{{QStringLiteral("width"), 1}}}};
    // With scale set, the axis may start above zero, so the heights of the bars show differences
    // and not proportions.
    const QJsonObject left{{QStringLiteral("type"), QStringLiteral("value")},
                           {QStringLiteral("name"), ratioName},
                           {QStringLiteral("position"), QStringLiteral("left")},
                           {QStringLiteral("nameLocation"), QStringLiteral("end")},
                           {QStringLiteral("scale"), true},
                           {QStringLiteral("axisLine"), axisLine},
                           {QStringLiteral("nameTextStyle"), nameText},
                           {QStringLiteral("axisLabel"), QJsonObject{{QStringLiteral("formatter"), QStringLiteral("{value} %")}}}};
    // The grid lines of this axis are dashed to tell them from those of the left axis, since the
    // two scales need not line up.
    const QJsonObject right{
        {QStringLiteral("type"), QStringLiteral("value")},
        {QStringLiteral("name"), valueName},
        {QStringLiteral("position"), QStringLiteral("right")},
        {QStringLiteral("nameLocation"), QStringLiteral("end")},
        {QStringLiteral("splitLine"),
         QJsonObject{{QStringLiteral("show"), true},
                     {QStringLiteral("lineStyle"), QJsonObject{{QStringLiteral("type"), QStringLiteral("dashed")},
                                                               {QStringLiteral("width"), 2}}}}},
        {QStringLiteral("axisLine"), axisLine},
        {QStringLiteral("scale"), true},
        {QStringLiteral("nameTextStyle"), nameText}};
    // The order counts: the bars use axis 0 by default and the line asks for axis 1. Swapping the
    // two would plot each series against the other's scale.
    o.insert(QStringLiteral("yAxis"), QJsonArray{left, right});
    auto label = [](const QString &position, int distance, const QString &align, bool rotateFirst) {
        QJsonObject n{{QStringLiteral("show"), true},
                      {QStringLiteral("position"), position},
                      {QStringLiteral("rotate"), 0},
                      {QStringLiteral("distance"), distance},
                      {QStringLiteral("align"), align},
                      {QStringLiteral("fontWeight"), QStringLiteral("bold")},
                      {QStringLiteral("fontSize"), 12},
                      {QStringLiteral("fontFamily"), QStringLiteral("微软雅黑")}};
        Q_UNUSED(rotateFirst)
        return QJsonObject{{QStringLiteral("normal"), n}};
    };
    const QJsonObject barSeries{{QStringLiteral("name"), ratioName},
                                {QStringLiteral("type"), QStringLiteral("bar")},
                                {QStringLiteral("data"), bars},
                                {QStringLiteral("barMaxWidth"), 30},
                                {QStringLiteral("barGap"), QStringLiteral("20%")},
                                {QStringLiteral("itemStyle"), itemStyle},
                                {QStringLiteral("label"), label(QStringLiteral("top"), 3, QStringLiteral("right"), true)}};
    const QJsonObject lineSeries{{QStringLiteral("name"), valueName},
                                 {QStringLiteral("type"), QStringLiteral("line")},
                                 {QStringLiteral("yAxisIndex"), QStringLiteral("1")},
                                 {QStringLiteral("data"), line},
                                 {QStringLiteral("barMaxWidth"), 30},
                                 {QStringLiteral("barGap"), QStringLiteral("20%")},
                                 {QStringLiteral("itemStyle"), itemStyle},
                                 {QStringLiteral("label"), label(QStringLiteral("insideRight"), -5, QStringLiteral("left"), false)}};
    o.insert(QStringLiteral("series"), QJsonArray{barSeries, lineSeries});
    return o;
}

// Builds the sentence step by step and returns as soon as the data gives no more to say: no
// industry, industry not held, no earlier rank, then the change of rank. The result is rich text,
// and the names and counts put into it are escaped by navy.
QString industryMateSentence(const QCOM_FundHoldIndustryInfoItem &summary, const QString &industryStandard)
{
    const QString &industry = summary.belongIndustryName;
    if (industry.isEmpty())
        return QString();
    QString text = QStringLiteral("机构共持有 ") + navy(summary.holdIndustryCount) + QStringLiteral(" 个 ")
                   + navy(getIndustryStandardName(industryStandard)) + QStringLiteral(" 行业，其中");
    // An empty rank means the industry is not among those held, so the sentence ends here and the
    // rank difference is not used.
    if (summary.belongIndustryRank.isEmpty())
        return text + QStringLiteral("无 ") + navy(industry) + QStringLiteral(" 行业持仓。");
    text += QStringLiteral(" ") + navy(industry) + QStringLiteral(" 行业在持仓行业中占第 ") + navy(summary.belongIndustryRank)
            + QStringLiteral(" 位");
    const int d = summary.industryRankDiff;
    // Without a rank in the previous period there is nothing to compare. This must come before the
    // tests on d, or a difference of 0 would be reported as an unchanged rank.
    if (summary.belongIndustryPreRank.isEmpty())
        return text + QStringLiteral("。");
    // A larger rank number is a lower place, so a positive difference is a fall: 2 reads as down 2
    // places, in green.
    if (d > 0)
        return text + QStringLiteral("，相较于上一报告期 <font color='green'><b>下降") + QString::number(d)
               + QStringLiteral("个名次</b></font>。");
    // The sign is turned because the word already says the direction: -2 reads as up 2 places, in
    // red.
    if (d < 0)
        return text + QStringLiteral("，相较于上一报告期 <font color='red'><b>上升") + QString::number(-d)
               + QStringLiteral("个名次</b></font>。");
    return text + QStringLiteral("，相较于上一报告期 <font color='Navy'><b>名次持平</b></font>。");
}

// Both ends must be real dates, and from must be strictly earlier; equal dates are refused.
// Neither has to be a quarter end. The text comparison is reached only once both have parsed.
bool isValidReportRange(const QString &from, const QString &to)
{
    return QDate::fromString(from, kDateFormat).isValid() && QDate::fromString(to, kDateFormat).isValid() && from < to;
}

// Returns the dates in ascending order without duplicates: the local dates, To, and the quarter
// ends between From and To. From 2023-05-15 to 2023-12-31, steps to 09-30 and 06-30 are added,
// while a step to 03-31 is past From and ends the walk. An invalid range gives an empty list;
// valid may be null.
QStringList reportRangeDates(const QString &from, const QString &to, const QStringList &localDates, bool *valid)
{
    const bool ok = isValidReportRange(from, to);
    if (valid)
        *valid = ok;
    if (!ok)
        return QStringList();
    // A set, because a local date is often also a quarter end met in the walk. The local dates are
    // added as they are, with no test against the range.
    QSet<QString> dates;
    for (const QString &d : localDates)
        dates.insert(d);
    // Added by hand because the walk only adds dates before To.
    dates.insert(to);
    // Each step goes to an earlier quarter end, so the walk ends once it has passed From,
    // whether or not From itself is a quarter end.
    QString date = to;
    while (date > from) {
        const QString previous = getLatestReportDate(date);
        // The loop ends only if each step really goes back, so an empty result or one that is not
        // earlier stops it; otherwise it would never end.
        if (previous.isEmpty() || previous >= date)
            break;
        date = previous;
        // The last step may land before From, so each date is tested before it is added. A From
        // that is itself a quarter end is included.
        if (date >= from)
            dates.insert(date);
    }
    // A set has no order of its own, so the dates must be sorted; sorting them as text puts the
    // oldest first.
    QStringList sorted(dates.cbegin(), dates.cend());
    sorted.sort();
    return sorted;
}

// Makes one node per figure and attaches a distribution scheme to the first node on or after its
// ex-dividend date. The figures must be in ascending date order, since each node covers the time
// since the one before it. The items are only read and none may be null.
QJsonObject holdingLineDocument(const QList<QCOM_FundInfoItem *> &figures, const QList<QCOM_AssignSchemeItem *> &schemes)
{
    // Figures stay text here; only an empty one is replaced, so that the node always has a value.
    auto orZero = [](const QString &s) { return s.isEmpty() ? QStringLiteral("0") : s; };
    // A copy of the list, so that used schemes can be struck off without changing the caller's
    // list. The items themselves are shared.
    QList<QCOM_AssignSchemeItem *> open = schemes;
    QJsonArray nodes;
    for (int i = 0; i < figures.size(); ++i) {
        const QCOM_FundInfoItem *f = figures.at(i);
        QJsonObject node{{QStringLiteral("name"), f->date},
                         {QStringLiteral("locHoldingDatas"), orZero(f->locHolding)},
                         {QStringLiteral("sharehdHoldingDatas"), orZero(f->sharehdNum)},
                         {QStringLiteral("fundShares"), orZero(f->fundShares)}};
        // The first node has no earlier date to bound its period, so it never carries a scheme.
        if (i >= 1) {
            const QString previous = figures.at(i - 1)->date;
            for (int s = 0; s < open.size(); ++s) {
                const QString e = open.at(s)->exdividendDate;
                // The period leaves out its start and includes its end, so a date on a boundary
                // belongs to one node only. Between 2023-03-31 and 2023-06-30, an ex-dividend date
                // of 06-30 matches this node, while 03-31 does not.
                if (previous < e && e <= f->date) {
                    // The first element is the index of this node in the nodes array, so the nodes
                    // must keep the order of the figures.
                    node.insert(QStringLiteral("assignDescription"),
                                QJsonArray{i, 0, open.at(s)->assignDescription});
                    // Removing the entry shifts those after it, so the search stops at once. A
                    // node takes at most one scheme, the first match in list order, and a scheme
                    // is used at most once.
                    open.removeAt(s);
                    break;
                }
            }
        }
        nodes.append(node);
    }
    return QJsonObject{{QStringLiteral("nodes"), nodes}};
}

// Draws one value per date as a line. From and to appear only in the title; they do not filter the
// values, so the map should already hold just the period wanted. An empty map gives a chart
// without points.
QJsonObject attentionOption(const QMap<QString, QString> &values, const QString &from, const QString &to)
{
    const QJsonObject textStyle{{QStringLiteral("fontWeight"), QStringLiteral("normal")},
                                {QStringLiteral("fontSize"), 14},
                                {QStringLiteral("fontFamily"), QStringLiteral("微软雅黑")}};
    QJsonArray dates, data;
    // The map is walked in key order, so dates in year-month-day form run from left to right
    // without sorting, and both arrays stay matched by index.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        dates.append(it.key());
        // Stored as text with two decimals, which is what the tooltip then shows: "7.5" becomes
        // "7.50", and an empty or unreadable value "0.00".
        data.append(QString::number(numberOf(it.value()), 'f', 2));
    }
    QJsonObject o;
    o.insert(QStringLiteral("title"),
             QJsonObject{{QStringLiteral("text"), QStringLiteral("从") + from + QStringLiteral("期 到 ") + to
                                                      + QStringLiteral("期  重视程度情况")},
                         {QStringLiteral("top"), QStringLiteral("0%")},
                         {QStringLiteral("left"), QStringLiteral("1%")},
                         {QStringLiteral("textStyle"), textStyle}});
    o.insert(QStringLiteral("color"), QJsonArray{QStringLiteral("rgb(255,128,0)")});
    o.insert(QStringLiteral("tooltip"), QJsonObject{{QStringLiteral("trigger"), QStringLiteral("axis")},
                                                    {QStringLiteral("textStyle"), textStyle},
                                                    {QStringLiteral("axisPointer"),
                                                     QJsonObject{{QStringLiteral("type"), QStringLiteral("cross")}}}});
    o.insert(QStringLiteral("legend"), QJsonObject{{QStringLiteral("orient"), QStringLiteral("horizontal")},
                                                   {QStringLiteral("right"), QStringLiteral("40")},
                                                   {QStringLiteral("top"), QStringLiteral("5")},
                                                   {QStringLiteral("textStyle"), textStyle},
                                                   {QStringLiteral("data"), QJsonArray{QStringLiteral("重视程度")}}});
    o.insert(QStringLiteral("grid"), QJsonObject{{QStringLiteral("top"), QStringLiteral("18%")},
                                                 {QStringLiteral("left"), QStringLiteral("3%")},
                                                 {QStringLiteral("right"), QStringLiteral("3%")},
                                                 {QStringLiteral("bottom"), QStringLiteral("5%")},
                                                 {QStringLiteral("containLabel"), true}});
    o.insert(QStringLiteral("toolbox"),
             QJsonObject{{QStringLiteral("show"), true},
                         {QStringLiteral("right"), QStringLiteral("10")},
                         {QStringLiteral("top"), QStringLiteral("0")},
                         {QStringLiteral("feature"),
                          QJsonObject{{QStringLiteral("saveAsImage"),
                                       QJsonObject{{QStringLiteral("show"), true}, {QStringLiteral("title"), QStringLiteral("保存")}}}}}});
    // Every date is labelled, and the labels are turned by 30 degrees so that a long run of dates
    // does not overlap.
    o.insert(QStringLiteral("xAxis"),
             QJsonObject{{QStringLiteral("type"), QStringLiteral("category")},
                         {QStringLiteral("boundaryGap"), true},
                         {QStringLiteral("axisPointer"),
                          QJsonObject{{QStringLiteral("show"), true}, {QStringLiteral("type"), QStringLiteral("shadow")}}},
                         {QStringLiteral("axisLabel"), QJsonObject{{QStringLiteral("interval"), 0}, {QStringLiteral("rotate"), 30}}},
                         {QStringLiteral("data"), dates}});
    // The upper end is fixed at 10 and zero stays on the axis, so charts of different
    // organisations or periods can be compared by height. A value above 10 would fall outside the
    // drawing area.
    o.insert(QStringLiteral("yAxis"),
             QJsonArray{QJsonObject{
                 {QStringLiteral("type"), QStringLiteral("value")},
                 {QStringLiteral("name"), QStringLiteral("重视程度")},
                 {QStringLiteral("max"), 10},
                 {QStringLiteral("position"), QStringLiteral("left")},
                 {QStringLiteral("nameLocation"), QStringLiteral("end")},
                 {QStringLiteral("scale"), false},
                 {QStringLiteral("axisLine"), QJsonObject{{QStringLiteral("show"), true},
                                                          {QStringLiteral("lineStyle"), QJsonObject{{QStringLiteral("width"), 1}}}}},
                 {QStringLiteral("nameTextStyle"),
                  QJsonObject{{QStringLiteral("fontSize"), 14}, {QStringLiteral("fontFamily"), QStringLiteral("微软雅黑")}}}}});
    // The points carry no labels of their own; the exact values are read from the axis tooltip.
    // The series name must equal the legend entry for the two to be linked.
    o.insert(QStringLiteral("series"),
             QJsonArray{QJsonObject{
                 {QStringLiteral("name"), QStringLiteral("重视程度")},
                 {QStringLiteral("type"), QStringLiteral("line")},
                 {QStringLiteral("data"), data},
                 {QStringLiteral("barMaxWidth"), 30},
                 {QStringLiteral("barGap"), QStringLiteral("20%")},
                 {QStringLiteral("itemStyle"),
                  QJsonObject{{QStringLiteral("normal"), QJsonObject{{QStringLiteral("barBorderRadius"), QJsonArray{3, 3, 0, 0}}}}}},
                 {QStringLiteral("label"),
                  QJsonObject{{QStringLiteral("normal"), QJsonObject{{QStringLiteral("show"), false}}}}}}});
    return o;
}

} // namespace orginfo
