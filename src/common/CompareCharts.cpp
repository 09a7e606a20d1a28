/*
 * Turns the per-date rows of the comparison pages into two chart options and one table row. Each
 * chart builder walks the rows once and fills parallel arrays, the dates and two series; every row
 * must add one entry to each, because a value belongs to the date at the same index. The figures
 * arrive as texts, and the small helpers decide whether a missing one becomes a gap, a 0 or "--".
 * The rows are only read and stay the caller's.
 */
#include "common/CompareCharts.h"

#include "common/RangeChartOptions.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QJsonArray>

namespace comparecharts {

namespace {

// Tested by exact comparison, so an empty text does not count as this mark.
const QString kMissing = QStringLiteral("--");
// ECharts leaves a point with this value out of its series.
const QString kGap = QStringLiteral("-");

QJsonObject series(const QString &name, const QString &type, const QJsonArray &data, const QString &align,
                   bool showLabels, bool rightAxis)
{
    return rangechartoptions::series(name, type, data, rangechartoptions::label(showLabels, "insideTop", align), rightAxis);
}

// The frame of both comparison charts: two colours, the toolbox placed by texts.
rangechartoptions::Frame comparisonFrame(const QString &title, const QStringList &legend, const QString &legendRight,
                                         const QString &gridLeft, const QString &gridRight)
{
    return {title, {rangechartoptions::kRed, rangechartoptions::kBlue}, legend, legendRight,
            {"18%", gridLeft, gridRight, "5%"}, QStringLiteral("10"), QStringLiteral("0")};
}

// chartpicture::fileName recognises this opening by its pattern and removes it; a change of the
// wording here would leave the dates in a picture's name twice.
QString rangeTitle(const QString &dateFrom, const QString &dateTo, const QString &ending)
{
    return QStringLiteral("从") + dateFrom + QStringLiteral("期 到 ") + dateTo + QStringLiteral("期  ") + ending;
}

// A whole count for a bar; a gap when the text is not a whole number.
QJsonValue countValue(const QString &text)
{
    bool ok = false;
    // "--", an empty text and "12.5" all fail the conversion and become gaps, while " 120 " is
    // trimmed and gives 120.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? QJsonValue(double(value)) : QJsonValue(kGap);
}

// The per-account value of a class: a whole-number text; 0 when a figure is missing.
QJsonValue perAccountValue(const QString &holding, const QString &accounts)
{
    if (holding == kMissing || accounts == kMissing)
        return 0;
    const QString text = quotientText(parseDecimalText(holding), double(parseIntegerText(accounts)), QString());
    // An empty quotient is drawn as 0; a real one stays a text, which ECharts reads as a number.
    return text.isEmpty() ? QJsonValue(0) : QJsonValue(text);
}

// The total holding of a class: a whole number; 0 when missing or not a whole number.
QJsonValue totalValue(const QString &holding)
{
    if (holding == kMissing)
        return 0;
    return double(parseIntegerText(holding));
}

// An average cell: whole number with digit grouping, or "--".
QString averageCell(const QString &holding, const QString &accounts)
{
    const QString text = quotientText(parseDecimalText(holding), double(parseIntegerText(accounts)), kMissing);
    // The mark for a missing quotient is returned as it is and does not go through the digit
    // grouping.
    return text == kMissing ? text : formatThousands(text, 0);
}

} // namespace

// trendChartOption compares the chosen text with the second and third name and treats anything
// else as the first. A name changed only here would therefore draw the figures of all holders
// without any error.
QStringList holderClassNames()
{
    return {QStringLiteral("全部股东"), QStringLiteral("机构股东"), QStringLiteral("自然人股东")};
}

// avgHoldingChartOption tests for the first text alone; any other text selects the totals.
QStringList avgMeasureNames()
{
    return {QStringLiteral("户均持股"), QStringLiteral("合计持股")};
}

QJsonObject trendChartOption(const QList<QCOM_RangeDataItem *> &rows, const QString &dateFrom, const QString &dateTo,
                             const QString &holderClass, bool showLabels)
{
    const QString accountsName = QStringLiteral("户数");
    const QString priceName = QStringLiteral("收盘价（元）");
    QJsonArray dates, bars, prices;
    // Walking from the last row to the first puts rows that are given newest first into rising
    // date order on the axis.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const QCOM_RangeDataItem &row = **it;
        dates.append(row.currentAnalyzeDate);
        if (holderClass == QStringLiteral("机构股东"))
            bars.append(countValue(row.organizationAccountCount));
        else if (holderClass == QStringLiteral("自然人股东"))
            bars.append(countValue(row.naturalPersonAccountCount));
        else
            bars.append(countValue(row.totalAccountCount));
        // "0.00" stands for a date without a price (not traded, or not yet downloaded).
        const double price = parseDecimalText(row.closePrice);
        // The exact comparison works because "0.00" parses to exactly 0.0. As a gap the date keeps
        // its place on the axis and the price line does not drop to zero.
        prices.append(price == 0.0 ? QJsonValue(kGap) : QJsonValue(price));
    }
    // The legend and the series take their names from the same two variables, since ECharts links
    // a legend entry to its series by name.
    return rangechartoptions::option(
        comparisonFrame(rangeTitle(dateFrom, dateTo, QStringLiteral("股东趋势情况分析")), {accountsName, priceName},
                        QStringLiteral("110"), QStringLiteral("2%"), QStringLiteral("3%")),
        dates, rangechartoptions::valueAxes(accountsName, priceName, true),
        {series(accountsName, "bar", bars, "right", showLabels, false),
         series(priceName, "line", prices, "left", showLabels, true)});
}

// The measure picks the axis names, the title ending and the helper together. An institution
// holding of 1000000 shares in 250 accounts is drawn as 4000 per account, or as 1000000 in the
// totals. A figure marked missing is drawn as 0 here, whereas a missing count in the trend chart
// is a gap.
QJsonObject avgHoldingChartOption(const QList<QCOM_AccountAvgCountItem *> &rows, const QString &dateFrom,
                                  const QString &dateTo, const QString &measure, bool showLabels)
{
    const bool perAccount = measure == QStringLiteral("户均持股");
    const QString left = perAccount ? QStringLiteral("机构户均持股(股)") : QStringLiteral("机构合计持股(股)");
    const QString right = perAccount ? QStringLiteral("自然人户均持股(股)") : QStringLiteral("自然人合计持股(股)");
    const QString ending = perAccount ? QStringLiteral("户均持股分析") : QStringLiteral("合计持股分析");
    QJsonArray dates, institutions, persons;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const QCOM_AccountAvgCountItem &row = **it;
        dates.append(row.currentAnalyzeDate);
        if (perAccount) {
            institutions.append(perAccountValue(row.organizationHoldingCount, row.organizationAccountCount));
            persons.append(perAccountValue(row.naturalPersonHoldingCount, row.naturalPersonAccountCount));
        } else {
            institutions.append(totalValue(row.organizationHoldingCount));
            persons.append(totalValue(row.naturalPersonHoldingCount));
        }
    }
    return rangechartoptions::option(comparisonFrame(rangeTitle(dateFrom, dateTo, ending), {left, right},
                                                     QStringLiteral("120"), QStringLiteral("3%"), QStringLiteral("4%")),
                                     dates, rangechartoptions::valueAxes(left, right, false),
                                     {series(left, "bar", institutions, "right", showLabels, false),
                                      series(right, "bar", persons, "left", showLabels, true)});
}

// Gives six cells in a fixed order: the date, the average over all accounts, then holding and
// average for institutions and the same pair for natural persons. A class holding "1234500" shares
// in "100" accounts fills its pair with "1,234,500" and "12,345".
QStringList avgHoldingTableRow(const QCOM_AccountAvgCountItem &item)
{
    QStringList cells{item.currentAnalyzeDate, averageCell(item.totalCount, item.totalAccountCount)};
    const QPair<QString, QString> classes[2] = {{item.organizationHoldingCount, item.organizationAccountCount},
                                                {item.naturalPersonHoldingCount, item.naturalPersonAccountCount}};
    for (const auto &c : classes) {
        // Without a holding there is no average either, so both cells are marked and the later
        // cells keep their columns.
        if (c.first == kMissing) {
            cells << kMissing << kMissing;
            continue;
        }
        // When only the account count is missing, the holding is still shown and the average alone
        // reads "--".
        cells << formatThousands(c.first, 0) << (c.second == kMissing ? kMissing : averageCell(c.first, c.second));
    }
    return cells;
}

} // namespace comparecharts
