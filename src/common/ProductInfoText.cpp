/*
 * Builds the texts shown for a fund or a product as plain values, without touching a widget. The
 * two grid builders walk a record field by field and give each value its row and column; simple
 * fields go through plainInfoCell(), while composed ones are joined first and handed to cell()
 * directly. The holdings are ordered and thinned out in place, and the date functions parse text
 * dates before they compare them. Nothing is kept between calls, so the functions can be called in
 * any order.
 */
#include "ProductInfoText.h"

#include "DateHelpers.h"
#include "TextHelpers.h"

#include <algorithm>

namespace {

// The indent that cell() puts before a value and label() does not; fundBaseInfoExportTitle() trims
// it off again when it is given a cell's text.
const QString kBlanks = QStringLiteral("  ");
const QString kMissing = QStringLiteral("--");

InfoGridCell cell(int row, int column, const QString &text, const QString &toolTip)
{
    InfoGridCell c;
    c.row = row;
    c.column = column;
    c.text = kBlanks + text;
    c.toolTip = toolTip;
    return c;
}

InfoGridCell label(int row, int column, const QString &text)
{
    InfoGridCell c;
    c.row = row;
    c.column = column;
    c.text = text;
    return c;
}

// Parses in the C locale after trimming: " 12.5 " gives 12.5, while "", "abc" and "1,500" (with a
// group separator) give 0.0.
double numberOf(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

// Only a truly empty field counts as missing; one that holds nothing but blanks is shown as it is.
InfoGridCell plainInfoCell(int row, int column, const QString &field)
{
    if (field.isEmpty())
        return cell(row, column, kMissing, QString());
    return cell(row, column, field, field);
}

QList<InfoGridCell> fundBaseInfoCells(const QCOM_FundBaseInfoItem &item)
{
    QList<InfoGridCell> cells;
    cells << plainInfoCell(0, 1, item.fundFullName) << plainInfoCell(0, 3, item.fundShortName)
          << plainInfoCell(0, 5, item.releaseDate);

    cells << plainInfoCell(1, 1, item.fundCode) << plainInfoCell(1, 3, item.fundType);
    // Establishment: date and size, each "--" when missing; the combined text is always the tip.
    const QString created = (item.fundCreateDate.isEmpty() ? kMissing : item.fundCreateDate) + QStringLiteral(" / ")
                            + (item.fundCreateSize.isEmpty() ? kMissing : item.fundCreateSize + QStringLiteral(" 亿元"));
    // A date of 2015-03-01 without a size reads "2015-03-01 / --", and with neither part "-- /
    // --".
    cells << cell(1, 5, created, created);

    // Tested before the unit is appended: with " 亿元" added the text would never be empty, and "--"
    // could no longer be chosen.
    if (item.fundAssetSize.isEmpty()) {
        cells << cell(2, 1, kMissing, QString());
    } else {
        const QString asset = item.fundAssetSize + QStringLiteral(" 亿元");
        cells << cell(2, 1, asset, asset);
    }
    // Only the share size decides; a missing date leaves the brackets empty.
    if (item.fundShareSize.isEmpty()) {
        cells << cell(2, 3, kMissing, QString());
    } else {
        const QString share = item.fundShareSize + QStringLiteral(" 亿份（截止 ") + item.changeDate_S + QStringLiteral("）");
        cells << cell(2, 3, share, share);
    }
    cells << plainInfoCell(2, 5, item.cumulativeShareOutBonus);

    cells << plainInfoCell(3, 1, item.fundAdministrator) << plainInfoCell(3, 3, item.fundConsignor)
          << plainInfoCell(3, 5, item.fundManager);
    cells << plainInfoCell(4, 1, item.performanceComparisonBenchmark) << plainInfoCell(5, 1, item.trackTarget);
    return cells;
}

// Each label stands one column to the left of its value in fundBaseInfoCells(), so moving a field
// means changing both lists.
QList<InfoGridCell> fundBaseInfoLabels()
{
    return {label(0, 0, QStringLiteral("基金全称：")),   label(0, 2, QStringLiteral("基金简称：")),
            label(0, 4, QStringLiteral("发行日期：")),   label(1, 0, QStringLiteral("基金代码：")),
            label(1, 2, QStringLiteral("基金类型：")),   label(1, 4, QStringLiteral("成立日期/规模：")),
            label(2, 0, QStringLiteral("资产规模：")),   label(2, 2, QStringLiteral("份额规模：")),
            label(2, 4, QStringLiteral("成立来分红：")), label(3, 0, QStringLiteral("基金管理人：")),
            label(3, 2, QStringLiteral("基金托管人：")), label(3, 4, QStringLiteral("基金经理人：")),
            label(4, 0, QStringLiteral("业绩比较基准：")), label(5, 0, QStringLiteral("跟踪标的："))};
}

// For a fund without a name the cell reads "  --", which makes the title "---基本信息".
QString fundBaseInfoExportTitle(const QString &fullNameCellText)
{
    return fullNameCellText.trimmed() + QStringLiteral("-基本信息");
}

QString fundBaseInfoExportFileName(const QString &fullNameCellText)
{
    // The name comes from the service: it must not lead the file into another folder.
    return fileNameText(fundBaseInfoExportTitle(fullNameCellText)) + QStringLiteral(".xlsx");
}

// Has to prefer the same field as productScaleText(), or the label would name one size and the
// text show the other. With both fields empty it stays at the current size.
QString productScaleLabel(const QCOM_OrgProductInfoItem &item)
{
    if (item.actualscale.isEmpty() && !item.ftotal.isEmpty())
        return QStringLiteral("募集规模：");
    return QStringLiteral("当前规模：");
}

QString productScaleText(const QCOM_OrgProductInfoItem &item)
{
    const QString source = !item.actualscale.isEmpty() ? item.actualscale : item.ftotal;
    if (source.isEmpty())
        return QString();
    // One 亿 is 100000000, so "1234567890" becomes 12.3456789 and is rounded to "12.35" before the
    // grouping.
    const QString fixed = QString::number(numberOf(source) / 100000000.0, 'f', 2);
    return formatThousands(fixed, 0) + QStringLiteral("亿");
}

QList<InfoGridCell> productBaseInfoCells(const QCOM_OrgProductInfoItem &item)
{
    QList<InfoGridCell> cells;
    cells << plainInfoCell(0, 1, item.holderName);
    const QString scale = productScaleText(item);
    cells << (scale.isEmpty() ? cell(0, 3, kMissing, QString()) : cell(0, 3, scale, scale));
    cells << plainInfoCell(1, 1, item.fmanager) << plainInfoCell(1, 3, item.productType);
    cells << plainInfoCell(2, 1, item.founddate) << plainInfoCell(2, 3, item.duration);
    cells << plainInfoCell(3, 1, item.companyName) << plainInfoCell(3, 3, item.istype);
    return cells;
}

// Works in two passes: the first sort brings the entries of one security together, the second puts
// the survivors in display order. The entries must not be null, since the comparisons read through
// them.
QList<QCOM_OrgProductPositionItem *> orderProductHoldings(QList<QCOM_OrgProductPositionItem *> &list)
{
    // Per security the latest entry first, so that the first of each run is the one kept.
    std::stable_sort(list.begin(), list.end(), [](const QCOM_OrgProductPositionItem *a, const QCOM_OrgProductPositionItem *b) {
        if (a->STOCKNAME != b->STOCKNAME)
            return a->STOCKNAME > b->STOCKNAME;
        return a->ENDDATE > b->ENDDATE;
    });
    QList<QCOM_OrgProductPositionItem *> kept;
    QList<QCOM_OrgProductPositionItem *> dropped;
    for (QCOM_OrgProductPositionItem *entry : list) {
        // Comparing with the last kept entry is enough because the sort made equal names adjacent.
        // Of A 2020-06-30 and A 2019-12-31 the second is dropped; with equal dates the stable sort
        // keeps whichever came first in the list.
        if (!kept.isEmpty() && kept.last()->STOCKNAME == entry->STOCKNAME)
            dropped.append(entry);
        else
            kept.append(entry);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const QCOM_OrgProductPositionItem *a, const QCOM_OrgProductPositionItem *b) {
        if (a->ENDDATE != b->ENDDATE)
            return a->ENDDATE > b->ENDDATE;
        // Compared as numbers, since as text "900" would rank above "1000".
        return numberOf(a->VPOSITION) > numberOf(b->VPOSITION);
    });
    // Nothing is deleted here: each pointer that came in is now in exactly one of the two lists.
    list = kept;
    return dropped;
}

QStringList industryReportDates(const QDate &today)
{
    return getHalfYearDateList(5, today);
}

// On failure *days is left untouched, so it must not be read unless the result is true. Passing
// null for days only checks the two dates.
bool reportDayDistance(const QString &reportDate, const QString &registerDate, qint64 *days)
{
    const QDate report = QDate::fromString(reportDate, QStringLiteral("yyyy-MM-dd"));
    const QDate reg = QDate::fromString(registerDate, QStringLiteral("yyyy-MM-dd"));
    if (!report.isValid() || !reg.isValid())
        return false;
    // From 2019-12-31 to 2020-01-10 this is 10; with the two dates swapped it is -10.
    if (days)
        *days = report.daysTo(reg);
    return true;
}

// A distance of zero is shown as "0"; "--" appears only when a date could not be parsed.
QString reportDayDistanceText(const QString &reportDate, const QString &registerDate)
{
    qint64 days = 0;
    const QString number = reportDayDistance(reportDate, registerDate, &days) ? QString::number(days) : kMissing;
    return QStringLiteral("报告期数据距离最新名册期 <font style='color:blue;'><b>") + number
           + QStringLiteral("</b></font> 天");
}
