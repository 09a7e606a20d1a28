/*
 * Compares an institution's holdings on two dates and builds the trend chart's option, in free
 * functions that keep no state between calls. Where both dates hold shares, the earlier holding is
 * first carried to the later basis by adjustByFactors, and a difference of up to one share per
 * factor then counts as no change. The query code, the list cell, the total row and the workbook
 * text each apply that band themselves, so a change to it has to be made in all four. The ranking
 * writes into the caller's rows, and the chart part only assembles JSON from finished points.
 */
#include "OrgHolderAnalyze.h"

#include "common/RatioText.h"
#include "common/TextHelpers.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orgholder {

const char *const kStable = "01";
const char *const kIn = "02";
const char *const kOut = "03";
const char *const kAdd = "04";
const char *const kMinus = "05";
// behaviourCode returns only "01" to "05" or an empty text; this code is never one of its results.
const char *const kAllCodes = "06";

// 5 shares per 10 give 5 * 0.1 + 1.0 = 1.5. A ratio of 0 gives 1.0, which leaves a holding as it
// is but, once in a factor list, still widens the tolerance by one share.
double transferFactor(double transferRatio)
{
    return transferRatio * 0.1 + 1.0;
}

// Rounding at each step makes the result depend on the separate factors, not just on their
// product: 3 with {1.5, 1.5} goes 4.5 to 5, then 7.5 to 8, while a single rounding of 3 * 2.25 =
// 6.75 would give 7. With no factors the holding comes back unchanged; the work is done in double,
// which is exact for whole numbers up to 2^53.
qint64 adjustByFactors(qint64 earlier, const QList<double> &factors)
{
    double value = double(earlier);
    for (double factor : factors) {
        const double next = std::round(value * factor);
        // An infinite or nan product becomes 0, because converting either to qint64 is undefined.
        // The value then stays 0 through the remaining factors.
        value = std::isfinite(next) ? next : 0.0;
    }
    return qint64(value);
}

QString behaviourCode(qint64 p1, qint64 p2, const QList<double> &factors)
{
    if (p1 == 0 && p2 == 0)
        return QString();
    // The zero cases must be settled before the tolerance test. With P1 = 1, P2 = 0 and one factor
    // the band would be -1 to 1, and a new holding would come out as stable.
    if (p1 == 0)
        return QLatin1String(kOut);
    if (p2 == 0)
        return QLatin1String(kIn);
    const qint64 adjusted = adjustByFactors(p2, factors);
    // The tolerance is one share per factor. P2 = 1000 with {1.5} gives 1500 and a band of 1499 to
    // 1501, so P1 = 1501 is "01" and P1 = 1502 is "04". Without factors the band shrinks to exact
    // equality.
    const qint64 n = factors.size();
    if (p1 >= adjusted - n && p1 <= adjusted + n)
        return QLatin1String(kStable);
    return QLatin1String(p1 > adjusted ? kAdd : kMinus);
}

// Follows the same order of cases as behaviourCode, so icon and code agree for the same pair and
// factors.
ChangeCell changeCell(qint64 p1, qint64 p2, const QList<double> &factors)
{
    ChangeCell cell;
    // Returns the cell with its defaults, so empty stays true and tells this case apart from a
    // stable holding, whose value is also 0.
    if (p1 == 0 && p2 == 0)
        return cell;
    cell.empty = false;
    if (p1 == 0) {
        cell.icon = QStringLiteral(":/images/exitContrast.png");
        // An exit shows the earlier holding as it was, without the factors: 1000 shares given up
        // show -1000 even if a factor of 1.5 lies between the dates.
        cell.value = -p2;
    } else if (p2 == 0) {
        cell.icon = QStringLiteral(":/images/newContrast.png");
        cell.value = p1;
    } else {
        const qint64 adjusted = adjustByFactors(p2, factors);
        const qint64 n = factors.size();
        if (p1 >= adjusted - n && p1 <= adjusted + n) {
            cell.icon = QStringLiteral(":/images/stabilize.png");
            // A difference inside the band is shown as 0, not as the share or two left over from
            // rounding.
            cell.value = 0;
        } else {
            cell.icon = p1 > adjusted ? QStringLiteral(":/images/add.png") : QStringLiteral(":/images/minus.png");
            cell.value = p1 - adjusted;
        }
    }
    return cell;
}

// Works on sums alone and has no separate new or exit case. With a current sum of 0, a compare sum
// of 1000 and the factor 1.5 the change is 0 - 1500 = -1500. The sum is adjusted as a whole, so
// its rounding can differ slightly from adding up adjusted rows.
TotalRow totalRow(int accounts, qint64 currentSum, qint64 compareSum, const QList<double> &factors,
                  const QString &currentTotalCount, const QString &compareTotalCount)
{
    TotalRow row;
    row.accounts = accounts;
    row.currentSum = currentSum;
    row.compareSum = compareSum;
    const qint64 adjusted = adjustByFactors(compareSum, factors);
    const qint64 n = factors.size();
    row.change = (currentSum >= adjusted - n && currentSum <= adjusted + n) ? 0 : currentSum - adjusted;
    // Without a total share count there is no base: the total row shows 0.00, never inf or nan.
    row.currentRatio = ratioText(double(currentSum), parseDecimalText(currentTotalCount), QStringLiteral("0.00"));
    // The unadjusted sum is divided by the compare date's own share count, so both sides of the
    // ratio are on the same basis.
    row.compareRatio = ratioText(double(compareSum), parseDecimalText(compareTotalCount), QStringLiteral("0.00"));
    return row;
}

// The zero test comes first, so a date without a holding shows "--" where the division would give
// a zero ratio. The total row differs here: it shows "0.00".
QString listRatio(qint64 holding, const QString &totalCount)
{
    if (holding == 0)
        return QStringLiteral("--");
    return ratioText(double(holding), parseDecimalText(totalCount), QStringLiteral("--"));
}

// Returns finished texts rather than a code. For a new or ended holding one side is zero, so a - b
// is the full holding with the right sign: a = 0 and b = 1200 give "-1,200". These cases again
// precede the band test and use no factors.
ExportChange exportChange(qint64 a, qint64 b, const QList<double> &factors)
{
    ExportChange change;
    if (a == 0 && b == 0)
        return {QStringLiteral("--"), QStringLiteral("--")};
    if (b == 0)
        return {QStringLiteral("新进≤"), formatThousands(QString::number(a - b), 0)};
    if (a == 0)
        return {QStringLiteral("退出≥"), formatThousands(QString::number(a - b), 0)};
    const qint64 adjusted = adjustByFactors(b, factors);
    const qint64 n = factors.size();
    if (a >= adjusted - n && a <= adjusted + n)
        return {QStringLiteral("稳定"), QStringLiteral("0")};
    change.type = a > adjusted ? QStringLiteral("增持") : QStringLiteral("减持");
    // The difference is taken from the adjusted holding: a = 1800, b = 1000 and {1.5} give 1800 -
    // 1500 = "300" with the type "增持".
    change.number = formatThousands(QString::number(a - adjusted), 0);
    return change;
}

// Sorts row numbers instead of the rows, so the caller's list order is kept. Counts of 20, 50, 20
// give the order 1, 0, 2 and the ranks 2, 1, 2.
void rankRowsByCount(QList<QStringList> &rows, int rankIndex, int countIndex)
{
    // One stable sort by count, descending: equal counts keep list order, and each takes the
    // rank of the first row of its run, as the pairwise passes would give.
    QVector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Indexed by the row's place in the list, not by its sorted place. The texts are parsed once
    // here, so the comparisons in the sort work on plain numbers.
    QVector<qint64> counts(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        counts[i] = parseIntegerText(rows.at(i).value(countIndex).trimmed());
    std::stable_sort(order.begin(), order.end(), [&counts](int x, int y) { return counts[x] > counts[y]; });
    QString previousRank;
    for (int k = 0; k < order.size(); ++k) {
        QStringList &row = rows[order[k]];
        // Short rows are padded so that the entry at rankIndex exists before it is assigned;
        // indexing past the end of the list is not allowed.
        while (row.size() <= rankIndex)
            row << QString();
        if (k > 0 && counts[order[k]] == counts[order[k - 1]])
            row[rankIndex] = previousRank;
        else
            row[rankIndex] = QString::number(k + 1);
        // Carried along the run, so a third or fourth equal count still gets the rank of the
        // first.
        previousRank = row[rankIndex];
    }
}

QString trendChartTitle(const QString &compareDate, const QString &currentDate, const QString &institution)
{
    return QStringLiteral("从") + compareDate + QStringLiteral("期 到 ") + currentDate + QStringLiteral("期  ") + institution
        + QStringLiteral("  持股趋势分析");
}

namespace {

QJsonObject textStyle()
{
    return {{QStringLiteral("fontWeight"), QStringLiteral("normal")},
            {QStringLiteral("fontSize"), 14},
            {QStringLiteral("fontFamily"), QStringLiteral("微软雅黑")}};
}

// Position and alignment matter only for a visible label; a hidden one carries nothing but show =
// false.
QJsonObject seriesLabel(bool show, const QString &position, const QString &align)
{
    if (!show)
        return {{QStringLiteral("show"), false}};
    return {{QStringLiteral("show"), true},          {QStringLiteral("position"), position},
            {QStringLiteral("rotate"), 0},           {QStringLiteral("fontWeight"), QStringLiteral("bold")},
            {QStringLiteral("align"), align},        {QStringLiteral("fontSize"), 12},
            {QStringLiteral("fontFamily"), QStringLiteral("微软雅黑")}};
}

// The bar settings go to the line series as well, so they take effect when the toolbox's magicType
// switches lines to bars.
QJsonObject series(const QString &name, const QString &type, const QJsonArray &data, const QJsonObject &label,
                   bool secondAxis)
{
    QJsonObject s{{QStringLiteral("name"), name},
                  {QStringLiteral("type"), type},
                  {QStringLiteral("barMaxWidth"), 30},
                  {QStringLiteral("barGap"), QStringLiteral("20%")},
                  {QStringLiteral("itemStyle"),
                   QJsonObject{{QStringLiteral("normal"),
                                QJsonObject{{QStringLiteral("barBorderRadius"), QJsonArray{3, 3, 0, 0}}}}}},
                  {QStringLiteral("label"), QJsonObject{{QStringLiteral("normal"), label}}},
                  {QStringLiteral("data"), data}};
    if (secondAxis)
        s.insert(QStringLiteral("yAxisIndex"), QStringLiteral("1"));
    return s;
}

} // namespace

// Returns an option in the form ECharts reads. The points are taken in the order given, which
// becomes the order along the category axis, and an empty list gives empty axes and series.
QJsonObject trendChartOption(const QString &title, const QList<TrendPoint> &points, bool showLabels)
{
    // These names serve both the legend and the series. ECharts links the two by name, so they
    // must stay identical.
    const QString holdingName = QStringLiteral("总持股数");
    const QString costName = QStringLiteral("持股成本（元）");
    const QString priceName = QStringLiteral("收盘价（元）");
    // The four arrays run in parallel: entry k of each belongs to point k, so each point has to
    // add one entry to all of them.
    QJsonArray dates, holdings, costs, prices;
    for (const TrendPoint &p : points) {
        dates << p.date;
        holdings << double(p.holding);
        // JSON has no nan or infinity, so such a cost or price is drawn as 0.
        costs << (std::isfinite(p.cost) ? p.cost : 0.0);
        prices << (std::isfinite(p.price) ? p.price : 0.0);
    }
    const QJsonObject ts = textStyle();
    const QJsonObject axisNameStyle{{QStringLiteral("fontSize"), 14}, {QStringLiteral("fontFamily"), QStringLiteral("微软雅黑")}};
    const QJsonObject axisLine{{QStringLiteral("show"), true},
                               {QStringLiteral("lineStyle"), QJsonObject{{QStringLiteral("width"), 1}}}};
    // With scale set, the axis need not start at zero, so small movements of a large holding stay
    // visible.
    QJsonObject leftAxis{{QStringLiteral("type"), QStringLiteral("value")},
                         {QStringLiteral("name"), holdingName},
                         {QStringLiteral("nameLocation"), QStringLiteral("end")},
                         {QStringLiteral("scale"), true},
                         {QStringLiteral("nameTextStyle"), axisNameStyle},
                         {QStringLiteral("position"), QStringLiteral("left")},
                         {QStringLiteral("axisLine"), axisLine}};
    QJsonObject rightAxis{{QStringLiteral("type"), QStringLiteral("value")},
                          {QStringLiteral("name"), QStringLiteral("持股成本/收盘价(元)")},
                          {QStringLiteral("nameLocation"), QStringLiteral("end")},
                          {QStringLiteral("scale"), true},
                          {QStringLiteral("nameTextStyle"), axisNameStyle},
                          {QStringLiteral("position"), QStringLiteral("right")},
                          {QStringLiteral("axisLine"), axisLine},
                          {QStringLiteral("splitLine"),
                           QJsonObject{{QStringLiteral("show"), true},
                                       {QStringLiteral("lineStyle"),
                                        QJsonObject{{QStringLiteral("type"), QStringLiteral("dashed")},
                                                    {QStringLiteral("width"), 2}}}}}};
    QJsonObject option;
    option.insert(QStringLiteral("title"), QJsonObject{{QStringLiteral("text"), title},
                                                       {QStringLiteral("top"), QStringLiteral("0%")},
                                                       {QStringLiteral("left"), QStringLiteral("1%")},
                                                       {QStringLiteral("textStyle"), ts}});
    // Colours are handed out in series order: the first to the holding bars, the second to the
    // cost, the third to the closing price.
    option.insert(QStringLiteral("color"), QJsonArray{QStringLiteral("rgb(163,14,40)"), QStringLiteral("rgb(255,128,0)"),
                                                      QStringLiteral("rgb(25,66,124)")});
    option.insert(QStringLiteral("tooltip"),
                  QJsonObject{{QStringLiteral("trigger"), QStringLiteral("axis")},
                              {QStringLiteral("textStyle"), ts},
                              {QStringLiteral("axisPointer"), QJsonObject{{QStringLiteral("type"), QStringLiteral("cross")}}}});
    option.insert(QStringLiteral("legend"), QJsonObject{{QStringLiteral("orient"), QStringLiteral("horizontal")},
                                                        {QStringLiteral("right"), QStringLiteral("110")},
                                                        {QStringLiteral("top"), QStringLiteral("5")},
                                                        {QStringLiteral("textStyle"), ts},
                                                        {QStringLiteral("data"), QJsonArray{holdingName, costName, priceName}}});
    // containLabel counts the axis labels as part of the grid, so the narrow side margins do not
    // cut them off.
    option.insert(QStringLiteral("grid"), QJsonObject{{QStringLiteral("top"), QStringLiteral("20%")},
                                                      {QStringLiteral("left"), QStringLiteral("1%")},
                                                      {QStringLiteral("right"), QStringLiteral("4%")},
                                                      {QStringLiteral("bottom"), QStringLiteral("3%")},
                                                      {QStringLiteral("containLabel"), true}});
    option.insert(QStringLiteral("toolbox"),
                  QJsonObject{{QStringLiteral("show"), true},
                              {QStringLiteral("right"), 10},
                              {QStringLiteral("top"), 0},
                              {QStringLiteral("feature"),
                               QJsonObject{{QStringLiteral("magicType"),
                                            QJsonObject{{QStringLiteral("show"), true},
                                                        {QStringLiteral("type"), QJsonArray{QStringLiteral("line"), QStringLiteral("bar")}}}},
                                           {QStringLiteral("restore"), QJsonObject{{QStringLiteral("show"), true}}},
                                           {QStringLiteral("saveAsImage"),
                                            QJsonObject{{QStringLiteral("show"), true}, {QStringLiteral("title"), QStringLiteral("保存")}}}}}});
    option.insert(QStringLiteral("xAxis"),
                  QJsonObject{{QStringLiteral("type"), QStringLiteral("category")},
                              {QStringLiteral("boundaryGap"), true},
                              {QStringLiteral("axisPointer"),
                               QJsonObject{{QStringLiteral("show"), true}, {QStringLiteral("type"), QStringLiteral("shadow")}}},
                              {QStringLiteral("data"), dates}});
    // The order sets the axis numbers: left is 0, the default for the holdings, and right is 1,
    // which series() names for cost and price.
    option.insert(QStringLiteral("yAxis"), QJsonArray{leftAxis, rightAxis});
    option.insert(QStringLiteral("series"),
                  QJsonArray{series(holdingName, QStringLiteral("bar"), holdings,
                                    seriesLabel(showLabels, QStringLiteral("insideTop"), QStringLiteral("right")), false),
                             series(costName, QStringLiteral("line"), costs,
                                    seriesLabel(showLabels, QStringLiteral("insideTop"), QStringLiteral("Left")), true),
                             series(priceName, QStringLiteral("line"), prices,
                                    seriesLabel(showLabels, QStringLiteral("insideBottom"), QStringLiteral("Left")), true)});
    return option;
}

} // namespace orgholder
