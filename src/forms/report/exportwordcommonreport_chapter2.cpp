// Section two of the holder-analysis report: the top holders by holder type, region and
// holding size, with the holding-size chart.
#include "exportwordcommonreport.h"

#include "common/DateHelpers.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/report/reporttext.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QMap>

#include <cmath>

// Builds its part of the report by pasting named template fragments ("c", "c1", "c12" and so on)
// through templateWriter and filling their fields from reportQuery. exportPart2_HolderStructure is
// the entry point: it pastes the opening fragment and hands three subsections to m_sections, each
// with its own option flag. Each subsection pastes a heading carrying showRange, then one fragment
// per table row, then the sentences drawn from separate queries. Dates, range, query object and
// writer must therefore be in place before the entry point runs. The one result passed between
// steps is distributionChartBase, which 2-3 sets while filling its table and the chart query then
// reads.
#define WORD_LOG(tag, ...) LOG_WRITE(tag, __VA_ARGS__)

using namespace reporttext;

namespace {

// The change of a share against the compare date ("环比"): rising, falling or level.
QString comparisonClause(double currentShare, double compareShare, const QString &end, const QString &level)
{
    // The change is relative to the earlier share, not a difference in percentage points: 0.30
    // against 0.25 gives 0.2 and reads "，环比上升20.00%", although the share itself moved by five
    // points.
    const double change = (currentShare - compareShare) / compareShare;
    // Floating-point division by a zero compare share gives infinity or NaN instead of stopping
    // the program. Both end here and read as level, so no infinite percentage reaches the text.
    if (!std::isfinite(change))
        return level;
    // Direction is decided on the unrounded change and the figure on the rounded text. A rise of
    // 0.00001 is 0.001 percent, rounds to "0.00" and leaves just "，环比上升" plus the ending.
    const QString changeText = percentText(change * 100);
    if (change > 0)
        return QStringLiteral("，环比上升") + (changeText == QLatin1String("0.00") ? QString() : changeText + QStringLiteral("%"))
               + end;
    // The word for falling already carries the direction, so the minus sign is stripped: 0.20
    // against 0.25 gives "-20.00" and is written as "，环比下降20.00%".
    if (change < 0)
        return QStringLiteral("，环比下降")
               + (changeText == QLatin1String("0.00") ? QString() : QString(changeText).remove(QLatin1Char('-')) + QStringLiteral("%"))
               + end;
    // Reached when both shares are equal. The level text brings its own punctuation, so the end
    // argument is not added to it.
    return level;
}

// A ratio or its change for a table cell: "%" after it, "--" stays bare.
QString changeCell(const QString &value)
{
    return value == QLatin1String("--") ? value : value + QStringLiteral("%");
}

// Divides two figures held as text. A divisor that parses to zero yields 0 instead of infinity, so
// a share with no total reads as 0; "30" over "120" gives 0.25.
double quotient(const QString &a, const QString &b)
{
    const double d = parseDecimalText(b);
    return d == 0 ? 0 : parseDecimalText(a) / d;
}

} // namespace

// The opening fragment is pasted before any subsection, since the pastes follow the reading order
// of the section. Progress is signalled once more here, on top of the signal each subsection sends
// at its own end.
void exportWordCommonReport::exportPart2_HolderStructure()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("c"));
    m_sections.run(part2_1, QStringLiteral("2-1"), [this] { exportPart2_1_Top100HolderStructure(); });
    m_sections.run(part2_2, QStringLiteral("2-2"), [this] { exportPart2_2_Top100HolderRegionDistribution(); });
    // Table and chart share one section step because the chart query needs distributionChartBase,
    // which is set during the table export. Querying first would use 0 or the base left by an
    // earlier run.
    m_sections.run(part2_3, QStringLiteral("2-3"), [this] {
        exportPart2_3_Top100HolderHoldingDistribution();
        const QList<QVariantList> rows =
            reportQuery->getHoldingDistributionListForPic(currentDate, showRange, distributionChartBase);
        WORD_LOG(LOG_TAG_WORD_PROCESS, "作图开始%d", rows.size());
        QVector<double> holders, holdings;
        // Both vectors are filled in the same pass, so index i in each belongs to the same query
        // row; the drawing code receives them as a pair.
        for (const QVariantList &row : rows) {
            holders << row.value(0).toDouble();
            holdings << row.value(1).toDouble();
        }
        const QString path = picturePath(QStringLiteral("chartPart23.png"));
        // The picture has to be written to the path before the next call, which hands the writer
        // that path and not the image itself.
        reportkit::drawHoldingDistribution(showRange, holders, holdings, path);
        templateWriter->setClipboardValueAndPaste(QStringLiteral("c33"), QStringLiteral("CustomerPic"), path);
        WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "作图结束");
    });
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

void exportWordCommonReport::exportPart2_1_Top100HolderStructure()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    // Columns 4 and 6 of these rows are the ones given a percent sign before the row is written; a
    // "--" in either stays as it is.
    const QList<QStringList> rows = reportQuery->getHolderStructureList(currentDate, compareDate, showRange);
    templateWriter->setClipboardValueAndPaste(QStringLiteral("c1"), QStringLiteral("holderCount"), showRange);
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "设置前100名股东构成情况表格 开始");
    for (const QStringList &row : rows)
        reportkit::structureRow(templateWriter, row, changeCell(row.value(4)), changeCell(row.value(6)));
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "设置前100名股东构成情况表格 结束");

    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前100名股东构成表正文内容 开始");
    // The list holds current holding, current total, compare holding and compare total, in that
    // order. The controlling-holder list below has the same layout, while the institution and
    // person lists start with a holder count, which shifts these four by one.
    const QStringList total = reportQuery->getHolderTotalInfo(currentDate, compareDate, showRange);
    const double totalBase = parseDecimalText(total.value(1));
    QString totalText = kIndent + QStringLiteral("截止") + dashDateToChineseDate(currentDate) + QStringLiteral("公司前") + showRange
                        + QStringLiteral("名股东持有") + grouped(total.value(0)) + QStringLiteral("股，持股比例为")
                        + (totalBase == 0 ? QStringLiteral("0.00") : percentText(parseDecimalText(total.value(0)) / totalBase * 100))
                        + QStringLiteral("%");
    // When the earlier share rounds to "0.00" percent, the sentence closes without any comparison.
    // An earlier share of 0.00004 is 0.004 percent and falls under this, which avoids quoting a
    // huge relative change against almost nothing.
    const double totalShareBefore = quotient(total.value(2), total.value(3));
    if (percentText(totalShareBefore * 100) == QLatin1String("0.00"))
        totalText += QStringLiteral("。");
    else
        totalText += comparisonClause(quotient(total.value(0), total.value(1)), totalShareBefore, QStringLiteral("。"),
                                      QStringLiteral("，环比持平。"));

    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "控股股东描述 开始");
    const QStringList big = reportQuery->getHolderControllingInfo(currentDate, compareDate, showRange);
    // Adds the comparison for one holder class. Blank compare figures mean there is nothing to
    // compare with, so just the ending is returned. A blank current figure counts as a share of 0,
    // which against a non-zero earlier share reads as a fall of 100.00%. An earlier holding of "0"
    // is not blank and ends up as the level text.
    auto secondKind = [](const QString &curHolding, const QString &curTotal, const QString &befHolding,
                         const QString &befTotal, const QString &end, const QString &level) {
        if (befHolding.isEmpty() || befTotal.isEmpty())
            return end;
        const double current = curHolding.isEmpty() || curTotal.isEmpty() ? 0 : quotient(curHolding, curTotal);
        return comparisonClause(current, quotient(befHolding, befTotal), end, level);
    };
    const QString bigText = kIndent + QStringLiteral("控股股东及一致行动人持有") + grouped(big.value(0)) + QStringLiteral("股，持股比例为")
                            + percentText(quotient(big.value(0), big.value(1)) * 100) + QStringLiteral("%")
                            + secondKind(big.value(0), big.value(1), big.value(2), big.value(3), QStringLiteral("；"),
                                         QStringLiteral("，环比持平；"));
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "控股股东描述 完了");

    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前100名机构的描述 开始");
    const QStringList org = reportQuery->getHolderOrganizationInfo(currentDate, compareDate, showRange);
    // Works on the lists that begin with a holder count, hence holding at index 1 and total at
    // index 2. A holding of 250 in a total of 1000 gives "25.00".
    auto classRatio = [](const QStringList &f) {
        return parseDecimalText(f.value(2)) == 0 ? QStringLiteral("0.00")
                                                 : percentText(parseDecimalText(f.value(1)) / parseDecimalText(f.value(2)) * 100);
    };
    const QString orgText = kIndent + QStringLiteral("其他，") + grouped(org.value(0)) + QStringLiteral("家机构股东合计持有")
                            + grouped(org.value(1)) + QStringLiteral("股，持股比例为") + classRatio(org) + QStringLiteral("%")
                            + secondKind(org.value(1), org.value(2), org.value(3), org.value(4), QStringLiteral("；"),
                                         QStringLiteral("，环比持平；"));
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前100名机构的描述 完了");
    const QStringList person = reportQuery->getHolderPersonInfo(currentDate, compareDate, showRange);
    // This is the last of the four sentences, so its endings are full stops where the two before
    // it use semicolons. A change to the order of the sentences has to change these arguments too.
    const QString personText = kIndent + grouped(person.value(0)) + QStringLiteral("个自然人股东合计持有") + grouped(person.value(1))
                               + QStringLiteral("股，持股比例为") + classRatio(person) + QStringLiteral("%")
                               + secondKind(person.value(1), person.value(2), person.value(3), person.value(4),
                                            QStringLiteral("。"), QStringLiteral("，环比持平。"));
    // The four texts fill fields of a single fragment, so they are all composed first and pasted
    // together.
    templateWriter->setClipboardValuesAndPaste(QStringLiteral("c12"),
                                               {{QStringLiteral("totalHolderTypeDescribe"), totalText},
                                                {QStringLiteral("bigHolderTypeDescribe"), bigText},
                                                {QStringLiteral("orgHolderTypeDescribe"), orgText},
                                                {QStringLiteral("perHolderTypeDescribe"), personText}});
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

void exportWordCommonReport::exportPart2_2_Top100HolderRegionDistribution()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->setClipboardValueAndPaste(QStringLiteral("c2"), QStringLiteral("holderCount"), showRange);
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前100名股东地域分布列表设置 开始");
    // Of the queries made here, this is the one that also receives stockDividendList. The cells
    // are written as the query returns them, except that the two ratio columns get their percent
    // sign.
    for (const QStringList &row : reportQuery->getHolderRegionList(currentDate, compareDate, showRange, stockDividendList)) {
        templateWriter->setClipboardValuesAndPaste(QStringLiteral("c21t"),
                                                   {{QStringLiteral("no"), row.value(0)},
                                                    {QStringLiteral("region"), row.value(1)},
                                                    {QStringLiteral("AccountNum"), row.value(2)},
                                                    {QStringLiteral("holdingCount"), row.value(3)},
                                                    {QStringLiteral("diffCount"), row.value(4)},
                                                    {QStringLiteral("ratio"), changeCell(row.value(5))},
                                                    {QStringLiteral("diffRatio"), changeCell(row.value(6))}});
    }
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前100名股东地域分布列表设置 结束");
    // The region with the most holders and the region with the largest holding come from separate
    // queries, because they need not be the same region. Both look at the current date alone.
    const QStringList most = reportQuery->getMaxAccountCountByRegion(currentDate, showRange);
    const QStringList largest = reportQuery->getMaxHoldingCountByRegion(currentDate, showRange);
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("c22"),
        {{QStringLiteral("holderAccountMaxDescribe"), kIndent + QStringLiteral("其中，来自“") + most.value(0)
                                                          + QStringLiteral("”的股东人数最多，共") + most.value(1)
                                                          + QStringLiteral("个；")},
         {QStringLiteral("holderCountMaxDescribe"), kIndent + QStringLiteral("来自“") + largest.value(0)
                                                        + QStringLiteral("”的股东持股数量最多，合计持有") + largest.value(1)
                                                        + QStringLiteral("股，持股比例为") + largest.value(2) + QStringLiteral("%。")}});
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

void exportWordCommonReport::exportPart2_3_Top100HolderHoldingDistribution()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->setClipboardValueAndPaste(QStringLiteral("c3"), QStringLiteral("holderCount"), showRange);
    const QList<QStringList> rows = reportQuery->getHoldingDistributionList(currentDate, showRange);
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "股东结构--前100名股东持股分布设置表格 开始");
    // The first column of the last row serves as the number of holders in the range, so the query
    // must keep that row at the end. With no rows the base is 0 and the chart query receives 0.
    distributionChartBase = rows.isEmpty() ? 0 : parseDecimalText(rows.last().value(0));
    const QStringList &captions = reportkit::distributionCaptions();
    qint64 maxCount = 0;
    double maxHolding = 0;
    QString countName, holdingName;
    // Rows are matched to captions by position, and the shorter of the two lists ends the loop.
    for (int i = 0; i < rows.size() && i < captions.size(); ++i) {
        const QStringList &row = rows.at(i);
        // Column 1 is turned into a percentage of the base here, so 12 with a base of 100 prints
        // "12.00%"; a zero base prints the placeholder instead of dividing. Column 3 already is a
        // percentage and is merely formatted.
        reportkit::distributionRow(templateWriter, QStringLiteral("c31t"), captions.at(i), grouped(row.value(0)),
                                   distributionChartBase == 0
                                       ? placeholder
                                       : percentText(parseDecimalText(row.value(1)) / distributionChartBase * 100)
                                             + QStringLiteral("%"),
                                   grouped(row.value(2)), percentText(parseDecimalText(row.value(3))) + QStringLiteral("%"));
        const qint64 count = parseIntegerText(row.value(0));
        const double holding = parseDecimalText(row.value(2));
        // Just the first six rows can supply a name for the sentence. A later row, such as the
        // last one holding the base, may raise the maximum but leaves the name alone. The strict
        // comparison keeps the earlier row on a tie: counts 5, 9, 9 choose the second caption. If
        // all counts are zero, the name stays empty.
        if (count > maxCount) {
            maxCount = count;
            if (i < 6)
                countName = captions.at(i);
        }
        // Tracked apart from the holder count, since the size class with the most holders is often
        // not the one with the largest holding.
        if (holding > maxHolding) {
            maxHolding = holding;
            if (i < 6)
                holdingName = captions.at(i);
        }
    }
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "股东结构--前100名股东持股分布设置表格 结束");
    reportkit::distributionSentence(templateWriter, QStringLiteral("c32"), showRange, countName, holdingName);
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}
