// Section three change blocks of the holder-analysis report: holding institutions (3-4),
// institution holders (3-5) and natural persons (3-6), each in four blocks: increase,
// reduction, new, quit.
#include "exportwordcommonreport.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "forms/report/reporttext.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QMap>

#include <algorithm>

#define WORD_LOG(tag, ...) LOG_WRITE(tag, __VA_ARGS__)

using namespace reporttext;

namespace {

// The texts in which 3-5 (institution holders) and 3-6 (natural persons) differ. The items
// follow the prefix: the heading is the prefix, the summary prefix + "0", the blocks (increase,
// reduction, new, quit) prefix + "1".."4", their rows block + "1t", the sentences of the first
// two block + "2", the empty notices of the last two block + "1r".
struct HolderBlockTexts
{
    // These members are filled by position in the two constants below, so a new or moved member
    // means both initialisers must be edited too. The unit is the counter word placed directly
    // after a number, such as 家 in 有12家.
    const char *prefix, *summaryField, *unit;
    const char *who;    // in the summary: "有n家增持机构股东"
    const char *nobody; // in the empty notices: "本期无机构股东增持。"
    // Index 0 belongs to the increase block and index 1 to the reduction block, matching the loop
    // variable b in exportHolderChangeBlocks.
    const char *totalsFields[2], *mostFields[2];
};

const HolderBlockTexts kOrganizationTexts{"d3", "OrgHolderHoldingDescribe", "家", "机构股东", "机构股东",
                                          {"IncreaseOrg", "ReductionOrg"}, {"IncreaseOrgDescribe", "ReductionOrgDescribe"}};
const HolderBlockTexts kPersonTexts{"d4", "NaturalHolderDescribe", "个", "自然人", "自然人股东",
                                    {"", ""}, {"NaturaIncreaseDescribe", "NaturalReductionDescribe"}};
// The order is shared with ordered[] and with the block numbers, so index 2 is 新进 in the summary,
// in the notices and in the third block. Reordering this array alone would put the wrong action
// beside a count.
const char *const kActions[4] = {"增持", "减持", "新进", "退出"};

// The text constants are stored as char pointers holding Chinese characters, so they are decoded
// as UTF-8. A Latin-1 conversion would garble them.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The test is on the raw value, but the formatted text is returned. This lets a caller pass the
// ratio with its percent sign already added and still get two dashes, not a lone percent sign,
// when the ratio is empty.
QString orDash(const QString &value, const QString &shown)
{
    return value.isEmpty() ? QStringLiteral("--") : shown;
}

// "其中“甲”、“乙”增加最多，增加1,000股，持股比例变动分别为0.10%、0.08%。"
template <typename Row, typename Name, typename Ratio>
QString mostSentence(QList<Row> rows, bool increase, bool (*order)(const Row &, const Row &), Name name, Ratio ratio)
{
    // A stable sort keeps rows that compare equal in the order the query returned them, which is
    // then the order of the tied names in the sentence.
    std::stable_sort(rows.begin(), rows.end(), order);
    const Row &first = rows.first();
    QString names = QStringLiteral("“") + name(first) + QStringLiteral("”");
    QString ratios = ratio(first) + QStringLiteral("%");
    int k = 1;
    for (int i = 1; i < rows.size(); ++i) {
        // Ties are found by comparing the difference texts, so two equal amounts written
        // differently would not match. With differences 500, 500 and 300, the second row is added,
        // the third is skipped and k ends at 2.
        if (rows.at(i).difference != first.difference)
            continue;
        names += QStringLiteral("、“") + name(rows.at(i)) + QStringLiteral("”");
        ratios += QStringLiteral("、") + ratio(rows.at(i)) + QStringLiteral("%");
        ++k;
    }
    // One name takes 为, several take 分别为. Names and ratios were appended in the same loop steps,
    // so the n-th ratio belongs to the n-th name.
    const QString rest = QStringLiteral("持股比例变动") + (k == 1 ? QStringLiteral("为") : QStringLiteral("分别为")) + ratios;
    QString amount = grouped(first.difference);
    if (!increase)
        amount.remove(QLatin1Char('-'));
    // Passing the three texts to one arg call matters because names come from data: a holder name
    // containing something like %2 is not scanned again, as it would be with chained calls.
    return (increase ? QStringLiteral("    其中%1增加最多，增加%2股，%3。") : QStringLiteral("    其中%1减少最多，减少%2股，%3。"))
        .arg(names, amount, rest);
}

} // namespace

// Builds the four numeric cells of a total row, shared by parts 3-4, 3-5 and 3-6. The caller still
// has to add the name cell and the rank or holder-count cell before pasting. The difference and
// ratio are also returned through the pointers, so the sentence below a table repeats the figures
// of its total row. Both pointers are written without a check and must not be null.
QMap<QString, QString> exportWordCommonReport::changeSumFields(qint64 current, qint64 compare, double *difference,
                                                              QString *ratio) const
{
    *difference = dbExportWordReport::bonusAdjustedDifference(double(current), double(compare), stockDividendList);
    *ratio = shareChange(double(current), totalCount, double(compare), totalCountBefore);
    // The counts are printed unadjusted, while the difference includes the bonus adjustment, so
    // with dividends in the list the difference need not equal current minus compare.
    return {{QStringLiteral("curHoldingCount"), grouped(QString::number(current))},
            {QStringLiteral("compHoldingCount"), grouped(QString::number(compare))},
            {QStringLiteral("diffCount"), wholeGrouped(*difference)},
            {QStringLiteral("diffRatio"), *ratio + QStringLiteral("%")}};
}

void exportWordCommonReport::exportPart3_5_HolderInfoCompare()
{
    exportHolderChangeBlocks(true);
}

void exportWordCommonReport::exportPart3_6_HolderInfoCompare()
{
    exportHolderChangeBlocks(false);
}

// Writes the whole of part 3-5 or 3-6: heading, summary sentence, then the increase, reduction,
// new and quit blocks. The flag selects the texts and the queries, and the rest of the flow is
// common, so a change here affects both parts. The counts query decides which blocks show an empty
// notice; the list queries then supply the rows of the others.
void exportWordCommonReport::exportHolderChangeBlocks(bool organization)
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    const HolderBlockTexts &t = organization ? kOrganizationTexts : kPersonTexts;
    const QString prefix = s(t.prefix);
    // Turns the zero-based action index into the one-based block name. With the prefix d3, b = 0
    // gives d31, whose rows are d311t and whose sentences are d312; b = 3 gives d34 with the empty
    // notice d341r.
    auto block = [&prefix](int b) { return prefix + QString::number(b + 1); };
    auto noneText = [&t](int b) { return QStringLiteral("    本期无") + s(t.nobody) + s(kActions[b]) + QStringLiteral("。"); };
    templateWriter->paste(prefix);
    // The positions are fixed by the query and rearranged just below. A result of 5, 2, 7, 3 means
    // 5 new, 2 quit, 7 increased and 3 reduced, and becomes 7, 3, 5, 2 in ordered[].
    const QStringList counts =
        organization ? reportQuery->getHolderOrganizationCount(currentDate, compareDate, showRange, applyBonus, stockDividendList)
                     : reportQuery->getHolderPersonalCount(currentDate, compareDate, showRange, applyBonus, stockDividendList);
    // Summary order: increase, reduction, new, quit; counts come as new, quit, increase, reduction.
    const QString ordered[4] = {counts.value(2), counts.value(3), counts.value(0), counts.value(1)};
    QString summary = kIndent + QStringLiteral("本期前%1名股东中，").arg(showRange);
    // Each pass adds one clause, and the last one closes with a full stop instead of a comma. For
    // institutions a first count of 12 gives 有12家增持机构股东, and a count of 0 gives 无增持机构股东.
    for (int i = 0; i < 4; ++i) {
        const bool none = i < 2 ? (ordered[i].isEmpty() || ordered[i] == QLatin1String("0")) : ordered[i] == QLatin1String("0");
        summary += (none ? QStringLiteral("无") : QStringLiteral("有") + grouped(ordered[i]) + s(t.unit)) + s(kActions[i])
                   + s(t.who) + (i < 3 ? QStringLiteral("，") : QStringLiteral("。"));
    }
    templateWriter->setClipboardValueAndPaste(prefix + QStringLiteral("0"), s(t.summaryField), summary);

    // Picks the query that matches the flag, so the loops below need to name only the kind of
    // change. The kind strings are passed on to the query as they are, so their spelling is part
    // of its interface.
    auto list = [&](const char *kind) {
        return organization ? reportQuery->getHolderOrganizationList(currentDate, compareDate, QString::fromLatin1(kind),
                                                                     orderKeyHolding, showRange, applyBonus, stockDividendList)
                            : reportQuery->getHolderPersonalList(currentDate, compareDate, QString::fromLatin1(kind),
                                                                 orderKeyHolding, showRange, applyBonus, stockDividendList);
    };
    // Here the change is taken from the two ratios already in the row. Part 3-4 instead derives it
    // from share counts and the totals of both dates.
    auto rowRatio = [](const QCOM_HolderCompareItem &row) {
        return percentText(parseDecimalText(row.P1_totalRatio) - parseDecimalText(row.P2_totalRatio));
    };

    // Increase and reduction.
    for (int b = 0; b < 2; ++b) {
        const bool increase = b == 0;
        templateWriter->paste(block(b));
        const QString item = block(b) + QStringLiteral("2");
        const QString rowItem = block(b) + QStringLiteral("1t");
        const QString totalsField = s(t.totalsFields[b]);
        const QString mostField = s(t.mostFields[b]);
        // Without any holder in this block only the notice is pasted, and it goes into the field
        // that otherwise holds the sentence about the largest change. The list query is not run in
        // that case.
        if (ordered[b].isEmpty() || ordered[b] == QLatin1String("0")) {
            templateWriter->setClipboardValueAndPaste(item, mostField, noneText(b));
            continue;
        }
        const QList<QCOM_HolderCompareItem> rows = list(increase ? "Increase" : "Reduction");
        // Totals are kept as integers while the rows are written, so the sums are exact. They are
        // converted to double only for the ratio and the bonus adjustment.
        qint64 s1 = 0, s2 = 0;
        for (const QCOM_HolderCompareItem &row : rows) {
            const QString r = rowRatio(row);
            templateWriter->setClipboardValuesAndPaste(
                rowItem, {{QStringLiteral("holderName"), row.accountName},
                                   {QStringLiteral("curRank"), row.P1_currentRank},
                                   {QStringLiteral("curHoldingCount"), orDash(row.P1_totalCount, grouped(row.P1_totalCount))},
                                   {QStringLiteral("compHoldingCount"), orDash(row.P2_totalCount, grouped(row.P2_totalCount))},
                                   {QStringLiteral("diffCount"), grouped(row.difference)},
                                   {QStringLiteral("diffRatio"), r + QStringLiteral("%")}});
            s1 += parseIntegerText(row.P1_totalCount);
            s2 += parseIntegerText(row.P2_totalCount);
        }
        double d = 0;
        QString totalRatio;
        // The map holds the numeric cells only; the label and the rank placeholder are added next,
        // since a rank has no meaning for a sum. The same row item is reused, so the total has the
        // layout of an ordinary row.
        QMap<QString, QString> total = changeSumFields(s1, s2, &d, &totalRatio);
        total.insert(QStringLiteral("holderName"), QStringLiteral("合计"));
        total.insert(QStringLiteral("curRank"), placeholder);
        templateWriter->setClipboardValuesAndPaste(rowItem, total);
        // The count and the list come from separate queries, so the list can be empty although the
        // count was not zero. The total row has been written by then, but the sentences are
        // skipped because mostSentence needs at least one row.
        if (rows.isEmpty())
            continue;
        // The comparison function changes with the direction: a reduction has a negative
        // difference, so the largest one is the smallest number and has to sort first.
        const QString most = mostSentence<QCOM_HolderCompareItem>(
            rows, increase, increase ? holderRowDiffGreater : holderRowDiffLess,
            [](const QCOM_HolderCompareItem &row) { return row.accountName; }, rowRatio);
        QMap<QString, QString> fields{{mostField, most}};
        // The sentence with the totals is added only if the text set names a field for it. Its
        // wording mentions institutional holders directly and does not use the who or unit texts,
        // so it does not adapt to the selected set.
        if (!totalsField.isEmpty()) {
            QString amount = wholeGrouped(d);
            if (!increase)
                amount.remove(QLatin1Char('-'));
            // The number of holders comes from the counts query and not from rows.size(), which
            // keeps it equal to the number in the summary.
            fields.insert(totalsField, (increase ? QStringLiteral("    %1家机构股东共计增持%2股，持股比例变动为%3%。")
                                                 : QStringLiteral("    %1家机构股东共计减持%2股，持股比例变动为%3%。"))
                                           .arg(ordered[b], amount, totalRatio));
        }
        templateWriter->setClipboardValuesAndPaste(item, fields);
    }

    // New and quit.
    for (int b = 2; b < 4; ++b) {
        const bool entered = b == 2;
        templateWriter->paste(block(b));
        if (ordered[b] == QLatin1String("0")) {
            templateWriter->setClipboardValueAndPaste(block(b) + QStringLiteral("1r"), QStringLiteral("reset"), noneText(b));
            continue;
        }
        const QString rowItem = block(b) + QStringLiteral("1t");
        qint64 sum = 0;
        // New holders are described by the P1 values in the cur fields, holders that quit by the
        // P2 values in the comp fields. The two row layouts therefore use different field names,
        // and the template rows have to match them.
        for (const QCOM_HolderCompareItem &row : list(entered ? "New" : "Quit")) {
            if (entered)
                templateWriter->setClipboardValuesAndPaste(
                    rowItem, {{QStringLiteral("holderName"), orDash(row.accountName, row.accountName)},
                                       {QStringLiteral("curHoldingCount"), orDash(row.P1_totalCount, grouped(row.P1_totalCount))},
                                       {QStringLiteral("curHoldingRatio"), orDash(row.P1_totalRatio, row.P1_totalRatio + QStringLiteral("%"))},
                                       {QStringLiteral("curRank"), orDash(row.P1_currentRank, row.P1_currentRank)}});
            else
                templateWriter->setClipboardValuesAndPaste(
                    rowItem, {{QStringLiteral("holderName"), orDash(row.accountName, row.accountName)},
                                       {QStringLiteral("compHoldingCount"), orDash(row.P2_totalCount, grouped(row.P2_totalCount))},
                                       {QStringLiteral("compHoldingRatio"), orDash(row.P2_totalRatio, row.P2_totalRatio + QStringLiteral("%"))},
                                       {QStringLiteral("compRank"), orDash(row.P2_currentRank, row.P2_currentRank)}});
            // Takes the same date as the printed count, so the total below is the sum of the
            // visible column.
            sum += parseIntegerText(entered ? row.P1_totalCount : row.P2_totalCount);
        }
        // The share is measured against the capital of the date the holding belongs to: the
        // current total for new holders, the earlier one for those that quit.
        const QString ratio = shareOf(double(sum), entered ? totalCount : totalCountBefore) + QStringLiteral("%");
        if (entered)
            templateWriter->setClipboardValuesAndPaste(rowItem, {{QStringLiteral("holderName"), QStringLiteral("合计")},
                                                                          {QStringLiteral("curHoldingCount"), grouped(QString::number(sum))},
                                                                          {QStringLiteral("curHoldingRatio"), ratio},
                                                                          {QStringLiteral("curRank"), placeholder}});
        else
            templateWriter->setClipboardValuesAndPaste(rowItem, {{QStringLiteral("holderName"), QStringLiteral("合计")},
                                                                          {QStringLiteral("compHoldingCount"), grouped(QString::number(sum))},
                                                                          {QStringLiteral("compHoldingRatio"), ratio},
                                                                          {QStringLiteral("compRank"), placeholder}});
    }
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

// Does for holding institutions what exportHolderChangeBlocks does for holders, with its own item
// names and row type. It shares mostSentence and changeSumFields with that method, so a change to
// either helper shows up in both. The summary names new institutions before reductions, but the
// blocks follow the order increase, reduction, new, quit.
void exportWordCommonReport::exportPart3_4_HolderInfoCompare()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("d6"));
    // The positions are used as in the holder parts: 0 new, 1 quit, 2 increase, 3 reduction. The
    // block loops below pick their count by these indexes, independent of the order of the summary
    // list.
    const QStringList counts = reportQuery->getFundCompanyCount(currentDate, compareDate, showRange, applyBonus, stockDividendList);
    auto none = [](const QString &count) { return count.isEmpty() || count == QLatin1String("0"); };
    // Summary order: increase, new, reduction, quit.
    const QList<QPair<QString, QString>> parts{{counts.value(2), QStringLiteral("增持机构，")},
                                               {counts.value(0), QStringLiteral("新进机构，")},
                                               {counts.value(3), QStringLiteral("减持机构，")},
                                               {counts.value(1), QStringLiteral("退出机构。")}};
    QString summary = kIndent + QStringLiteral("本期前%1名股东中，").arg(showRange);
    // Each text in the list already ends in its own punctuation, so the clauses are joined without
    // a separator. A count of 4 in the first position yields 有4家增持机构.
    for (const auto &part : parts)
        summary += (none(part.first) ? QStringLiteral("无") : QStringLiteral("有%1家").arg(part.first)) + part.second;
    templateWriter->setClipboardValueAndPaste(QStringLiteral("d60"), QStringLiteral("holdingOrgChangeDescribe"), summary);
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "持股机构的变化完了");

    auto list = [this](const char *kind) {
        return reportQuery->getFundCompanyDetailList(currentDate, compareDate, QString::fromLatin1(kind), showRange, applyBonus,
                                                     stockDividendList);
    };
    // The ratio change is computed from the share counts, each against the total of its own date.
    // It is the same calculation as in changeSumFields, so the rows and the total row are
    // comparable.
    auto rowRatio = [this](const QCOM_FundProductHoldingItem &row) {
        return shareChange(parseDecimalText(row.Sum_P1_totalCount), totalCount, parseDecimalText(row.Sum_P2_totalCount),
                           totalCountBefore);
    };
    // First pass is the increase block d61, second the reduction block d62. Every item and field
    // name is chosen from the same flag, so a row can never land in the other block's table.
    for (int b = 0; b < 2; ++b) {
        const bool increase = b == 0;
        const QString count = counts.value(increase ? 2 : 3);
        templateWriter->paste(increase ? QStringLiteral("d61") : QStringLiteral("d62"));
        const QString item = increase ? QStringLiteral("d612") : QStringLiteral("d622");
        const QString totalsField = increase ? QStringLiteral("IncreaseHoldingOrgDescribe") : QStringLiteral("ReductionHoldingOrgDescribe");
        const QString mostField = increase ? QStringLiteral("IncreaseHoldingOrg") : QStringLiteral("ReductionHoldingOrg");
        // Both fields of the sentence item are passed even when there is nothing to report: the
        // notice takes the place of the totals sentence, and the field for the largest change gets
        // no text.
        if (none(count)) {
            templateWriter->setClipboardValuesAndPaste(
                item, {{totalsField, increase ? QStringLiteral("    本期无持股机构增持。") : QStringLiteral("    本期无持股机构减持。")},
                       {mostField, QString()}});
            continue;
        }
        const QList<QCOM_FundProductHoldingItem> rows = list(increase ? "Increase" : "Reduction");
        qint64 s1 = 0, s2 = 0;
        const QString rowItem = increase ? QStringLiteral("d611t") : QStringLiteral("d621t");
        for (const QCOM_FundProductHoldingItem &row : rows) {
            templateWriter->setClipboardValuesAndPaste(rowItem, {{QStringLiteral("orgName"), row.companyName},
                                                                 {QStringLiteral("holderCount"), row.accountCount},
                                                                 {QStringLiteral("curHoldingCount"), grouped(row.Sum_P1_totalCount)},
                                                                 {QStringLiteral("compHoldingCount"), grouped(row.Sum_P2_totalCount)},
                                                                 {QStringLiteral("diffCount"), grouped(row.difference)},
                                                                 {QStringLiteral("diffRatio"), rowRatio(row) + QStringLiteral("%")}});
            s1 += parseIntegerText(row.Sum_P1_totalCount);
            s2 += parseIntegerText(row.Sum_P2_totalCount);
        }
        double d = 0;
        QString totalRatio;
        // Runs after the row loop because it needs the finished sums. It also sets d and
        // totalRatio, which the totals sentence reads further down.
        QMap<QString, QString> total = changeSumFields(s1, s2, &d, &totalRatio);
        total.insert(QStringLiteral("orgName"), QStringLiteral("合计"));
        total.insert(QStringLiteral("holderCount"), placeholder);
        templateWriter->setClipboardValuesAndPaste(rowItem, total);
        // As in the holder blocks, an empty list still leaves a total row but no sentences, which
        // protects the first() call in mostSentence.
        if (rows.isEmpty())
            continue;
        // The minus is removed only for the reduction sentence, where 减持 expresses the direction.
        // The total row above keeps the signed value, so -3000 appears there with its sign and
        // here as 3,000.
        QString amount = wholeGrouped(d);
        if (!increase)
            amount.remove(QLatin1Char('-'));
        const QString totals = (increase ? QStringLiteral("    %1家机构共计增持%2股，持股比例变动为%3%。")
                                         : QStringLiteral("    %1家机构共计减持%2股，持股比例变动为%3%。"))
                                   .arg(count, amount, totalRatio);
        const QString most = mostSentence<QCOM_FundProductHoldingItem>(
            rows, increase, increase ? orgRowDiffGreater : orgRowDiffLess,
            [](const QCOM_FundProductHoldingItem &row) { return row.companyName; }, rowRatio);
        templateWriter->setClipboardValuesAndPaste(item, {{totalsField, totals}, {mostField, most}});
    }
    // The new block d63 comes first, then the quit block d64. When the count is "0", the notice
    // goes to a separate item through the field named reset, and no rows or total are pasted.
    for (int b = 0; b < 2; ++b) {
        const bool entered = b == 0;
        const QString count = counts.value(entered ? 0 : 1);
        templateWriter->paste(entered ? QStringLiteral("d63") : QStringLiteral("d64"));
        if (count == QLatin1String("0")) {
            templateWriter->setClipboardValueAndPaste(entered ? QStringLiteral("d632") : QStringLiteral("d642"),
                                                      QStringLiteral("reset"),
                                                      entered ? QStringLiteral("    本期无持股机构新进。")
                                                              : QStringLiteral("    本期无持股机构退出。"));
            continue;
        }
        const QString rowItem = entered ? QStringLiteral("d631t") : QStringLiteral("d641t");
        // Chosen once for the block, so the rows and the total row use the same share capital as
        // their base.
        const QString base = entered ? totalCount : totalCountBefore;
        qint64 sum = 0;
        for (const QCOM_FundProductHoldingItem &row : list(entered ? "New" : "Quit")) {
            // Both blocks fill the fields curHoldingCount and curHoldingRatio. In the quit block
            // these carry the figures of the comparison date, unlike the holder parts, which use
            // separate comp fields there.
            const QString holding = entered ? row.Sum_P1_totalCount : row.Sum_P2_totalCount;
            templateWriter->setClipboardValuesAndPaste(rowItem, {{QStringLiteral("orgName"), row.companyName},
                                                                 {QStringLiteral("holderCount"), row.accountCount},
                                                                 {QStringLiteral("curHoldingCount"), grouped(holding)},
                                                                 {QStringLiteral("curHoldingRatio"),
                                                                  shareOf(parseDecimalText(holding), base) + QStringLiteral("%")}});
            sum += parseIntegerText(holding);
        }
        // The total ratio is computed from the summed shares, not by adding the row ratios.
        // Rounding in the rows therefore does not build up, and the printed ratios may not add
        // exactly to this figure.
        templateWriter->setClipboardValuesAndPaste(rowItem, {{QStringLiteral("orgName"), QStringLiteral("合计")},
                                                             {QStringLiteral("holderCount"), placeholder},
                                                             {QStringLiteral("curHoldingCount"), grouped(QString::number(sum))},
                                                             {QStringLiteral("curHoldingRatio"),
                                                              shareOf(double(sum), base) + QStringLiteral("%")}});
    }
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}
