// Section three of the holder-analysis report: controlling holders, the first holders by
// rank and the holding institutions at both dates.
#include "exportwordcommonreport.h"

#include "common/DateHelpers.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/report/reporttext.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QMap>

#include <cmath>

// Local alias for LOG_WRITE. The file with the change blocks defines its own copy, so an edit here
// reaches only parts 3-1 to 3-3 and the chapter entry point.
#define WORD_LOG(tag, ...) LOG_WRITE(tag, __VA_ARGS__)

using namespace reporttext;

namespace {

// Empty text and "0" both count as no holding, so the caller prints the placeholder instead of a
// zero. The comparison is textual: a value such as "0.00" would still be treated as a holding.
bool noHolding(const QString &value)
{
    return value.isEmpty() || value == QLatin1String("0");
}

} // namespace

// The result carries no percent sign; callers append it themselves or have it in their sentence
// pattern. The total is passed in as text, so the caller decides which date's share capital is the
// base.
QString exportWordCommonReport::ratioOfTotal(double value, const QString &total) const
{
    return shareOf(value, total);
}

// Each holding is paired with the share total of its own date: current with totalCount, compare
// with totalCountBefore. Swapping the two totals would distort the change whenever the share
// capital differs between the dates.
QString exportWordCommonReport::ratioChange(double current, double compare) const
{
    return shareChange(current, totalCount, compare, totalCountBefore);
}

// Entry point of section three. It pastes the chapter opening with showRange filled in, then hands
// the six part ids with their member functions to m_sections. Parts 3-1 to 3-3 are defined below,
// 3-4 to 3-6 in the change-block file. They share the dates, showRange, stockDividendList, the two
// share totals and templateWriter, so these members must be set before this runs.
void exportWordCommonReport::exportPart3_HolderInfoCompare()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->setClipboardValueAndPaste(QStringLiteral("d"), QStringLiteral("holderCount"), showRange);
    using Self = exportWordCommonReport;
    // Each id must stay beside its own method, because this table is the only link between them
    // here. A new part needs a new pair in this list as well as its method.
    m_sections.runChapter<Self>(3, this, {{part3_1, &Self::exportPart3_1_HolderInfoCompare},
                                          {part3_2, &Self::exportPart3_2_HolderInfoCompare},
                                          {part3_3, &Self::exportPart3_3_HolderInfoCompare},
                                          {part3_4, &Self::exportPart3_4_HolderInfoCompare},
                                          {part3_5, &Self::exportPart3_5_HolderInfoCompare},
                                          {part3_6, &Self::exportPart3_6_HolderInfoCompare}});
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

// Writes one sentence on the combined change of the controlling holders, then one table row for
// each of them. The sentence comes from a query of its own and is not summed from the rows, so the
// two agree only as far as both queries do.
void exportWordCommonReport::exportPart3_1_HolderInfoCompare()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("d1"));
    QString text = kIndent + QStringLiteral("本期公司控股股东及一致行动人");
    const QString change = reportQuery->getHolderHolderingCount(currentDate, compareDate, showRange, stockDividendList);
    // The parsed number is used only for its sign, while the printed amount comes from the
    // original text. For "-1200" the reduction branch drops the minus, because the word 减少 already
    // states the direction.
    const qint64 v = parseIntegerText(change);
    if (v > 0)
        text += QStringLiteral("持股数量增加") + grouped(change) + QStringLiteral("股。");
    else if (v < 0)
        text += QStringLiteral("持股数量减少") + grouped(QString(change).remove(QLatin1Char('-'))) + QStringLiteral("股。");
    else
        text += QStringLiteral("持股数量未发生变化。");
    templateWriter->setClipboardValueAndPaste(QStringLiteral("d11"), QStringLiteral("holderHoldingDescribe"), text);
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "正文第一段完成");
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "控股股东持股变化情况表格设置 开始");
    // Stored in a member instead of a local, so the list outlives this method and is replaced on
    // the next run.
    controllingHolders = reportQuery->getHolderList(currentDate, compareDate, showRange, stockDividendList);
    for (const QCOM_HolderCompareItem &row : controllingHolders) {
        // The row's change type goes in along with both counts and the difference, so the text of
        // this column is decided by shownChange and not by the raw difference alone. The ratio
        // column below is a plain subtraction of the two row ratios: 5.20 and 4.90 give 0.30.
        const QString diff = shownChange(row.changeType, row.P1_totalCount, row.P2_totalCount, row.difference);
        templateWriter->setClipboardValuesAndPaste(
            QStringLiteral("d12t"),
            {{QStringLiteral("holderName"), row.accountName},
             {QStringLiteral("curHoldingCount"), noHolding(row.P1_totalCount) ? placeholder : grouped(row.P1_totalCount)},
             {QStringLiteral("compHoldingCount"), noHolding(row.P2_totalCount) ? placeholder : grouped(row.P2_totalCount)},
             {QStringLiteral("diffCount"), diff},
             {QStringLiteral("diffRatio"),
              percentText(parseDecimalText(row.P1_totalRatio) - parseDecimalText(row.P2_totalRatio)) + QStringLiteral("%")}});
    }
    // Progress is signalled here only if at least one holder was found, whereas parts 3-2 to 3-6
    // emit once at their end regardless of the number of rows.
    if (!controllingHolders.isEmpty())
        emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

// Prints the first showCount holders, a total row computed here, and three sentences about the
// total. This part is limited by showCount, while the other parts pass showRange to their queries.
// Row cells are read by position, so the column order of getTop10HoldingInfoList must not change
// without changing the indexes here.
void exportWordCommonReport::exportPart3_2_HolderInfoCompare()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    const QList<QStringList> rows = reportQuery->getTop10HoldingInfoList(currentDate, compareDate, showCount, stockDividendList);
    templateWriter->setClipboardValueAndPaste(QStringLiteral("d2"), QStringLiteral("topHolderCount"), showCount);
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前10名股东持股变化情况表格设置");
    qint64 s1 = 0, s2 = 0;
    // The last row of the result is left out of both the table and the sums; the total row is
    // built from s1 and s2 instead. Writing the bound as i + 1 also makes an empty result skip the
    // loop.
    for (int i = 0; i + 1 < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // An empty cell 5 means there is no count at the comparison date. The comparison column
        // then shows the placeholder and the difference column shows the whole current count, so
        // 1200 shares now and nothing before gives a difference of 1,200.
        const bool noCompare = row.value(5).isEmpty();
        templateWriter->setClipboardValuesAndPaste(
            QStringLiteral("d21t"),
            {{QStringLiteral("no"), row.value(0)},
             {QStringLiteral("holderName"), row.value(1)},
             {QStringLiteral("curHoldingCount"), grouped(row.value(2))},
             {QStringLiteral("curHoldingRatio"), percentText(parseDecimalText(row.value(3))) + QStringLiteral("%")},
             {QStringLiteral("compHoldingCount"), noCompare ? placeholder : grouped(row.value(5))},
             {QStringLiteral("diffCount"), grouped(noCompare ? row.value(2) : row.value(7))},
             {QStringLiteral("diffRatio"),
              percentText(parseDecimalText(row.value(3)) - parseDecimalText(row.value(6))) + QStringLiteral("%")}});
        s1 += parseIntegerText(row.value(2));
        s2 += parseIntegerText(row.value(5));
    }
    // The comparison total is restated for the share bonuses in stockDividendList. It serves as
    // the base of the growth rate further down, while the table itself still prints the unadjusted
    // s2.
    const double adjusted = dbExportWordReport::adjustForBonus(double(s2), stockDividendList);
    const double d = dbExportWordReport::bonusAdjustedDifference(double(s1), double(s2), stockDividendList);
    const QString r = ratioChange(double(s1), double(s2));
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("d21t"),
        {{QStringLiteral("no"), placeholder},
         {QStringLiteral("holderName"), QStringLiteral("合计")},
         {QStringLiteral("curHoldingCount"), grouped(QString::number(s1))},
         {QStringLiteral("curHoldingRatio"), ratioOfTotal(double(s1), totalCount) + QStringLiteral("%")},
         {QStringLiteral("compHoldingCount"), s2 == 0 ? placeholder : grouped(QString::number(s2))},
         {QStringLiteral("diffCount"), wholeGrouped(d)},
         {QStringLiteral("diffRatio"), r + QStringLiteral("%")}});

    // QString::number receives the integer sum, so every digit is kept. The double overload would
    // switch to exponent form for large counts with its default format.
    const QString totalText = kIndent + QStringLiteral("截止") + dashDateToChineseDate(currentDate) + QStringLiteral("，公司前")
                              + showCount + QStringLiteral("大股东合计持有") + grouped(QString::number(s1))
                              + QStringLiteral("股，持股比例为") + ratioOfTotal(double(s1), totalCount) + QStringLiteral("%。");
    QString diffText = kIndent + QStringLiteral("前%1大股东较该股东在对比期的持股数据，合计").arg(showCount);
    if (d > 0)
        diffText += QStringLiteral("增加") + wholeGrouped(d) + QStringLiteral("股，");
    else if (d < 0)
        diffText += QStringLiteral("减少") + wholeGrouped(-d) + QStringLiteral("股，");
    else
        diffText += QStringLiteral("持平，");
    diffText += QStringLiteral("持股比例变动为") + r + QStringLiteral("%");
    // A zero base would make the division below impossible, so the whole growth clause is dropped
    // and the sentence ends after the ratio change. With d = 100 and adjusted = 1000, e is 0.1 and
    // percentText receives 10.
    if (adjusted != 0) {
        const double e = d == 0 ? 0 : d / adjusted;
        const QString p = percentText(e * 100);
        // If the growth is so small that it is rendered as 0.00, only the word for increase is
        // printed and the figure is omitted, so the text never claims an increase of 0.00%.
        if (e > 0)
            diffText += QStringLiteral("，持股数量环比增加") + (p == QLatin1String("0.00") ? QString() : p + QStringLiteral("%"));
        else if (e < 0)
            diffText += QStringLiteral("，持股数量环比减少")
                        + (p == QLatin1String("0.00") ? QString() : QString(p).remove(QLatin1Char('-')) + QStringLiteral("%"));
        else
            diffText += QStringLiteral("，持股数量环比持平");
    }
    diffText += QStringLiteral("。");
    // The verdict follows the sign of the bonus-adjusted difference d, as diffText does, so the
    // two sentences cannot contradict each other.
    const QString sumText = kIndent + QStringLiteral("整体表现为")
                            + (d == 0 ? QStringLiteral("稳定。") : d > 0 ? QStringLiteral("增持。") : QStringLiteral("减持。"));
    templateWriter->setClipboardValuesAndPaste(QStringLiteral("d22"),
                                               {{QStringLiteral("totalHolderHoldingDescribe"), totalText},
                                                {QStringLiteral("diffHolderHoldingDescribe"), diffText},
                                                {QStringLiteral("sumHolderHoldingDescribe"), sumText}});
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

// Describes the holding institutions in one paragraph, then lists them with a total row. The
// paragraph uses one total query for each date, whereas the total row is summed from the listed
// rows, so the two sets of figures are independent.
void exportWordCommonReport::exportPart3_3_HolderInfoCompare()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("d5"));
    // Position 0 is printed as the number of institutions and position 1 as their shares.
    // QStringList::value returns an empty string for a missing position, so a short or empty
    // result does not cause an out-of-range access.
    const QStringList current = reportQuery->getFundCompanyTotalInfo(currentDate, showRange);
    const double c = parseDecimalText(current.value(1));
    // All three values go into a single arg call, which replaces the markers in one pass. A zero
    // share total is answered with 0.00 here, without calling ratioOfTotal.
    QString text = QStringLiteral("    本期前%1名股东中，持股机构共计%2家，合计持有%3股，")
                       .arg(showRange, current.value(0).isEmpty() ? QStringLiteral("0") : current.value(0), grouped(current.value(1)))
                   + QStringLiteral("占总股本%1%；").arg(parseDecimalText(totalCount) == 0 ? QStringLiteral("0.00")
                                                                                            : ratioOfTotal(c, totalCount));
    const QStringList compare = reportQuery->getFundCompanyTotalInfo(compareDate, showRange);
    const double d = dbExportWordReport::bonusAdjustedDifference(c, parseDecimalText(compare.value(1)), stockDividendList);
    text += QStringLiteral("较对比期");
    // The wording carries the direction, so the reduction branch passes -d to both calls and
    // prints positive figures. Both shares are measured against the current total.
    if (d > 0)
        text += QStringLiteral("增加%1股，").arg(wholeGrouped(d))
                + QStringLiteral("占总股本%1%。").arg(ratioOfTotal(d, totalCount));
    else if (d < 0)
        text += QStringLiteral("减少%1股，").arg(wholeGrouped(-d))
                + QStringLiteral("占总股本%1%。").arg(ratioOfTotal(-d, totalCount));
    else
        text += QStringLiteral("持平");
    templateWriter->setClipboardValueAndPaste(QStringLiteral("d50"), QStringLiteral("holdingOrgDescribe"), text);

    qint64 s1 = 0, s2 = 0;
    for (const QCOM_FundProductHoldingItem &row :
         reportQuery->getFundCompanyList(currentDate, compareDate, showRange, stockDividendList)) {
        // A current total of exactly "0" means the institution no longer holds anything: its
        // current count and ratio become placeholders, while the ratio change is still computed
        // from p1 and p2.
        const bool left = row.Sum_P1_totalCount == QLatin1String("0");
        const double p1 = parseDecimalText(row.Sum_P1_totalCount);
        const double p2 = parseDecimalText(row.Sum_P2_totalCount);
        templateWriter->setClipboardValuesAndPaste(
            QStringLiteral("d51t"),
            {{QStringLiteral("orgName"), row.companyName},
             {QStringLiteral("curHoldingCount"), left ? placeholder : grouped(row.Sum_P1_totalCount)},
             {QStringLiteral("curHoldingRatio"), left ? placeholder : ratioOfTotal(p1, totalCount) + QStringLiteral("%")},
             {QStringLiteral("compHoldingCount"), row.Sum_P2_totalCount == QLatin1String("0") ? placeholder
                                                                                              : grouped(row.Sum_P2_totalCount)},
             {QStringLiteral("diffCount"), grouped(left ? QStringLiteral("-") + row.difference : row.difference)},
             {QStringLiteral("diffRatio"), ratioChange(p1, p2) + QStringLiteral("%")}});
        s1 += parseIntegerText(row.Sum_P1_totalCount);
        s2 += parseIntegerText(row.Sum_P2_totalCount);
    }
    // The total difference is calculated from the sums with the bonus adjustment applied once, not
    // by adding up the difference column.
    const double total = dbExportWordReport::bonusAdjustedDifference(double(s1), double(s2), stockDividendList);
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("d51t"),
        {{QStringLiteral("orgName"), QStringLiteral("合计")},
         {QStringLiteral("curHoldingCount"), s1 == 0 ? placeholder : grouped(QString::number(s1))},
         {QStringLiteral("curHoldingRatio"), s1 == 0 ? placeholder : ratioOfTotal(double(s1), totalCount) + QStringLiteral("%")},
         {QStringLiteral("compHoldingCount"), s2 == 0 ? placeholder : grouped(QString::number(s2))},
         {QStringLiteral("diffCount"), wholeGrouped(total)},
         {QStringLiteral("diffRatio"), ratioChange(double(s1), double(s2)) + QStringLiteral("%")}});
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}
