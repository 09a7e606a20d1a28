// Section 1-6 of the holder-analysis report: how the top holders changed, holder by holder
// (block 1) and merged by managing institution (block 2), each with the ten largest changes.
#include "exportwordcommonreport.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "forms/report/reporttext.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QHash>
#include <QMap>

#include <cmath>

#define WORD_LOG(tag, ...) LOG_WRITE(tag, __VA_ARGS__)

using namespace reporttext;

namespace {

// Translates the change code of a row into the word shown in the last table column: "1" gives 增持
// and "4" gives 退出. An unknown code yields an empty text, because QHash::value falls back to a
// default QString.
QString changeLabel(const QString &code)
{
    static const QHash<QString, QString> labels{{QStringLiteral("0"), QStringLiteral("稳定")},
                                                {QStringLiteral("1"), QStringLiteral("增持")},
                                                {QStringLiteral("2"), QStringLiteral("减持")},
                                                {QStringLiteral("3"), QStringLiteral("新进")},
                                                {QStringLiteral("4"), QStringLiteral("退出")}};
    return labels.value(code);
}

// Tests the text, not the number, so only an empty value or exactly "0" counts as no holding;
// "0.00" would not. Both tables use it to choose the placeholder and to leave a row out of the
// sums.
bool noHolding(const QString &value)
{
    return value.isEmpty() || value == QLatin1String("0");
}

} // namespace

// Formats the dividend-adjusted change between two holdings. The changed pointer is optional and
// reports whether the raw difference was non-zero, which the caller cannot reliably read back from
// the formatted text.
QString exportWordCommonReport::changeText(double current, double compare, bool *changed) const
{
    const double d = dbExportWordReport::bonusAdjustedDifference(current, compare, stockDividendList);
    if (changed)
        *changed = d != 0;
    return wholeGrouped(d);
}

// Builds all sentences first and pastes them together through b62, then adds the table row by row.
// The order of the paste calls is the order in the document, so the table has to follow the text.
void exportWordCommonReport::exportPart1_6_1_HolderInfoSituation(const QStringList &periodCounts)
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "(1)整体股东变化概况 开始");
    // Entries 10 and 11 serve as the share totals of the current and the compare period, the
    // denominators of the percentages below. value() returns an empty text for a list that is too
    // short, so shareOf and shareChange may be handed an empty total.
    const QString curTotal = periodCounts.value(10);
    const QString befTotal = periodCounts.value(11);
    templateWriter->paste(QStringLiteral("b6"));
    templateWriter->paste(QStringLiteral("b61"));

    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前N名最低持股描述");
    // The lowest holding within the first showRange holders is the threshold for getting into that
    // group. It is fetched for both dates so that the text can tell how far the threshold moved.
    const double lowest = reportQuery->getBefNLastHoldingInfo(currentDate, showRange);
    const double lowestBefore = reportQuery->getBefNLastHoldingInfo(compareDate, showRange);
    const double lowestChange = dbExportWordReport::bonusAdjustedDifference(lowest, lowestBefore, stockDividendList);
    QString lastText = kIndent + QStringLiteral("本期进入前") + showRange + QStringLiteral("名股东的最低持股量为")
                       + wholeGrouped(lowest) + QStringLiteral("股，较对比期");
    // The words carry the direction and the number is printed without a sign: an adjusted
    // difference of -500 is negated and reads as 减少 500 shares.
    if (lowestChange > 0)
        lastText += QStringLiteral("增加") + wholeGrouped(lowestChange) + QStringLiteral("股。");
    else if (lowestChange < 0)
        lastText += QStringLiteral("减少") + wholeGrouped(-lowestChange) + QStringLiteral("股。");
    else
        lastText += QStringLiteral("持平。");

    // Passed to all four holder queries below. Their sentences call first() the largest holder, so
    // they depend on the lists arriving with the largest holding in front.
    const QString key = QStringLiteral("totalCount");
    // Adds up one side of the rows, P1 for the current period or P2 for the compare period. The
    // flag must match the share total the result is later divided by.
    auto sumOf = [](const QList<QCOM_HolderCompareItem> &rows, bool current) {
        double sum = 0;
        for (const QCOM_HolderCompareItem &row : rows)
            sum += parseDecimalText(current ? row.P1_totalCount : row.P2_totalCount);
        return sum;
    };

    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前N名新进股东持股描述");
    // New holders are described by their current figures only, so the sum, ratio and rank all come
    // from the P1 side and the share is taken of curTotal.
    const QList<QCOM_HolderCompareItem> entered =
        reportQuery->getAllHoldersInfoList(currentDate, compareDate, QStringLiteral("New"), key, showRange, stockDividendList);
    QString newText = kIndent + QStringLiteral("其中，");
    // The empty case needs its own sentence, because the other branch reads entered.first(), which
    // must not be called on an empty list.
    if (entered.isEmpty()) {
        newText += QStringLiteral("没有股东新进到前") + showRange + QStringLiteral("名；");
    } else {
        const double s = sumOf(entered, true);
        newText += QStringLiteral("有") + grouped(QString::number(entered.size())) + QStringLiteral("名股东新进到前") + showRange
                   + QStringLiteral("名，合计持有") + wholeGrouped(s) + QStringLiteral("股，占总股本") + shareOf(s, curTotal)
                   + QStringLiteral("%。新进股东中，在本期持股最高为“") + entered.first().accountName
                   + QStringLiteral("”，持股比例") + entered.first().P1_totalRatio + QStringLiteral("%，排名")
                   + entered.first().P1_currentRank + QStringLiteral("名；");
    }

    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前N名退出股东持股描述");
    // Holders that left are described by what they held in the compare period. The P2 figures are
    // therefore summed and divided by befTotal, the mirror image of the sentence for new holders.
    const QList<QCOM_HolderCompareItem> exited =
        reportQuery->getAllHoldersInfoList(currentDate, compareDate, QStringLiteral("Quit"), key, showRange, stockDividendList);
    QString quitText = kIndent;
    if (exited.isEmpty()) {
        quitText += QStringLiteral("没有股东退出前") + showRange + QStringLiteral("名；");
    } else {
        const double s = sumOf(exited, false);
        quitText += QStringLiteral("有") + grouped(QString::number(exited.size())) + QStringLiteral("名股东退出前") + showRange
                    + QStringLiteral("名，在对比期合计持有") + wholeGrouped(s) + QStringLiteral("股，占总股本")
                    + shareOf(s, befTotal) + QStringLiteral("%。退出股东中，在对比期持股最高为“") + exited.first().accountName
                    + QStringLiteral("”，持股比例") + exited.first().P2_totalRatio + QStringLiteral("%，对比期排名")
                    + exited.first().P2_currentRank + QStringLiteral("名；");
    }

    // Serves both directions, since the increase and reduction sentences differ only in wording.
    // The flag chooses the words and does not check the rows, so the caller must pass it together
    // with the matching list.
    auto changeSentence = [&](const QList<QCOM_HolderCompareItem> &rows, bool increase) {
        QString sentence = kIndent;
        if (rows.isEmpty())
            return sentence + (increase ? QStringLiteral("没有股东增持公司股份；") : QStringLiteral("没有股东减持公司股份；"));
        const double s1 = sumOf(rows, true);
        const double s2 = sumOf(rows, false);
        // The old sum is adjusted for stock dividends before subtracting. If 1,000 shares become
        // 1,100 by the adjustment and 1,500 are held now, the increase is 400 and not 500.
        const double d = s1 - dbExportWordReport::adjustForBonus(s2, stockDividendList);
        // fabs removes the sign because the wording already says increase or reduction.
        // shareChange gets the unadjusted s2, since that figure is paired with the share total of
        // its own period.
        sentence += QStringLiteral("有") + grouped(QString::number(rows.size()))
                    + (increase ? QStringLiteral("名股东增持公司股份，合计增持") : QStringLiteral("名股东减持公司股份，合计减持"))
                    + wholeGrouped(std::fabs(d)) + QStringLiteral("股，持股比例变动为")
                    + shareChange(s1, curTotal, s2, befTotal)
                    + (increase ? QStringLiteral("%。增持股东中，在本期持股最高为“") : QStringLiteral("%。减持股东中，在本期持股最高为“"))
                    + rows.first().accountName + QStringLiteral("”，持股比例") + rows.first().P1_totalRatio
                    + QStringLiteral("%，排名") + rows.first().P1_currentRank
                    + (increase ? QStringLiteral("名；") : QStringLiteral("名。"));
        return sentence;
    };
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前N名增持股东持股描述");
    const QString addText = changeSentence(reportQuery->getAllHoldersInfoList(currentDate, compareDate,
                                                                              QStringLiteral("Increase"), key, showRange,
                                                                              stockDividendList),
                                           true);
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前N名减持股东持股描述");
    const QString minusText = changeSentence(reportQuery->getAllHoldersInfoList(currentDate, compareDate,
                                                                                QStringLiteral("Reduction"), key, showRange,
                                                                                stockDividendList),
                                             false);
    // The keys name the fields of template piece b62, so renaming one here means renaming it in
    // the template too.
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("b62"),
        {{QStringLiteral("befNLastHoldersDescribe"), lastText},
         {QStringLiteral("befNNewHoldersDescribe"), newText},
         {QStringLiteral("befNQuitHoldersDescribe"), quitText},
         {QStringLiteral("befNAddHoldersDescribe"), addText},
         {QStringLiteral("befNMinusHoldersDescribe"), minusText},
         {QStringLiteral("top10HoldersDescribe"), reportkit::topChangesSentence(QStringLiteral("股东"), part1, part2, part3)}});

    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "持股变动前10名列表");
    // These sums cover only the rows of the table below, not all holders in the range, so the
    // total row need not agree with the sums in the sentences above.
    double currentSum = 0, compareSum = 0;
    for (const QCOM_HolderCompareItem &row :
         reportQuery->getHoldingChangeTOP10HolderList(currentDate, compareDate, showRange, stockDividendList)) {
        // The shown change is a display text made from the change type and both counts. It cannot
        // be added up, which is why the total row works out its change from the sums.
        const QString different = shownChange(row.changeType, row.P1_totalCount, row.P2_totalCount, row.difference);
        if (!noHolding(row.P1_totalCount))
            currentSum += parseDecimalText(row.P1_totalCount);
        if (!noHolding(row.P2_totalCount))
            compareSum += parseDecimalText(row.P2_totalCount);
        // An empty rank shows the placeholder, as does a missing holding on either side, so a
        // holder present in only one of the periods still gets a full row.
        reportkit::holderChangeRow(templateWriter, row.accountName,
                                   row.P1_currentRank.isEmpty() ? placeholder : row.P1_currentRank,
                                   noHolding(row.P1_totalCount) ? placeholder : grouped(row.P1_totalCount),
                                   noHolding(row.P2_totalCount) ? placeholder : grouped(row.P2_totalCount), different,
                                   changeLabel(row.changeType));
    }
    bool changed = false;
    // Adjusts the two table sums for dividends in one step. The flag then lets the total row print
    // a plain "0" when nothing changed.
    const QString totalChange = changeText(currentSum, compareSum, &changed);
    reportkit::holderChangeRow(templateWriter, QStringLiteral("合计"), placeholder, wholeGrouped(currentSum),
                               wholeGrouped(compareSum), changed ? totalChange : QStringLiteral("0"), placeholder);
    templateWriter->paste(QStringLiteral("b63tBak"));
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "(1)整体股东变化概况 结束");
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

// Follows the same course as block 1, with rows that merge the holdings of one managing
// institution. Ranks are not part of these rows and are looked up by company name, and the
// percentages are worked out here from the merged counts.
void exportWordCommonReport::exportPart1_6_2_HolderInfoSituation(const QStringList &periodCounts)
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "(2)持股机构变化概况 开始");
    const QString curTotal = periodCounts.value(10);
    const QString befTotal = periodCounts.value(11);
    templateWriter->paste(QStringLiteral("b64"));
    // Both rank tables are fetched once and reused for the sentences and the table. They are keyed
    // by name, so a companyName must be spelled the same here as in the detail lists to be found.
    const QHash<QString, int> currentRanks = reportQuery->getMergeCompanyAndPersonRank(currentDate, showRange);
    const QHash<QString, int> compareRanks = reportQuery->getMergeCompanyAndPersonRank(compareDate, showRange);
    // contains is asked first because value() alone would return 0 for an unknown name, and the
    // report would print that as a rank. An institution outside the table shows "--" instead.
    auto rankOf = [](const QHash<QString, int> &ranks, const QString &name) {
        return ranks.contains(name) ? QString::number(ranks.value(name)) : QStringLiteral("--");
    };
    // Same rule as in block 1, applied to the merged counts: true adds the current side, false the
    // compare side.
    auto sumOf = [](const QList<QCOM_FundProductHoldingItem> &rows, bool current) {
        double sum = 0;
        for (const QCOM_FundProductHoldingItem &row : rows)
            sum += parseDecimalText(current ? row.Sum_P1_totalCount : row.Sum_P2_totalCount);
        return sum;
    };
    // Keeps the arguments shared by the four queries in one place, so that they differ only in the
    // kind, which is one of New, Quit, Increase or Reduction.
    auto list = [this](const char *kind) {
        return reportQuery->getFundCompanyDetailList(currentDate, compareDate, QString::fromLatin1(kind), showRange,
                                                     applyBonus, stockDividendList);
    };

    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前N名新进持股机构描述");
    const QList<QCOM_FundProductHoldingItem> entered = list("New");
    QString newText = kIndent;
    if (entered.isEmpty()) {
        newText += QStringLiteral("没有机构新进到前") + showRange + QStringLiteral("名；");
    } else {
        // The reference points into entered, a local list that outlives it. It is taken only after
        // the empty check, because first() needs at least one element.
        const QCOM_FundProductHoldingItem &first = entered.first();
        const double s = sumOf(entered, true);
        // The sum covers every new institution, while the share after the name belongs to the
        // first one alone. With a total of 10,000 shares, merged holdings of 300 and 200 give 5%
        // for the group and 3% for the first.
        newText += QStringLiteral("有") + grouped(QString::number(entered.size())) + QStringLiteral("家机构新进到前") + showRange
                   + QStringLiteral("名，合计持有") + wholeGrouped(s) + QStringLiteral("股，占总股本") + shareOf(s, curTotal)
                   + QStringLiteral("%。新进机构中，在本期合并持股最高为“") + first.companyName
                   + QStringLiteral("”，合并后持股比例为") + shareOf(parseDecimalText(first.Sum_P1_totalCount), curTotal)
                   + QStringLiteral("%，排名") + rankOf(currentRanks, first.companyName) + QStringLiteral("名；");
    }

    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前N名退出持股机构描述");
    const QList<QCOM_FundProductHoldingItem> exited = list("Quit");
    QString quitText = kIndent;
    if (exited.isEmpty()) {
        quitText += QStringLiteral("没有机构退出前") + showRange + QStringLiteral("名；");
    } else {
        const QCOM_FundProductHoldingItem &first = exited.first();
        // Sum, share and rank all refer to the compare period here. The rank comes from
        // compareRanks because an institution that has left the range would not be expected in
        // currentRanks.
        const double s = sumOf(exited, false);
        quitText += QStringLiteral("有") + grouped(QString::number(exited.size())) + QStringLiteral("家机构退出前") + showRange
                    + QStringLiteral("名，在对比期合计持有") + wholeGrouped(s) + QStringLiteral("股，占对比期总股本")
                    + shareOf(s, befTotal) + QStringLiteral("%。退出机构中，在对比期合并持股最高为“") + first.companyName
                    + QStringLiteral("”，合并后持股比例") + shareOf(parseDecimalText(first.Sum_P2_totalCount), befTotal)
                    + QStringLiteral("%，排名") + rankOf(compareRanks, first.companyName) + QStringLiteral("名；");
    }

    // Takes the list by reference, so the result of list() can be passed in directly; that
    // temporary lives until the call has returned its finished text.
    auto changeSentence = [&](const QList<QCOM_FundProductHoldingItem> &rows, bool increase) {
        QString sentence = kIndent;
        if (rows.isEmpty())
            return sentence
                   + (increase ? QStringLiteral("没有持股机构增持公司股份；") : QStringLiteral("没有持股机构减持公司股份；"));
        const QCOM_FundProductHoldingItem &first = rows.first();
        const double s1 = sumOf(rows, true);
        const double s2 = sumOf(rows, false);
        // As in block 1, only the share difference uses the adjusted compare sum, while the change
        // in ratio is worked out from the unadjusted one and each period's own total.
        const double d = s1 - dbExportWordReport::adjustForBonus(s2, stockDividendList);
        sentence += QStringLiteral("有") + grouped(QString::number(rows.size()))
                    + (increase ? QStringLiteral("家机构增持公司股份，合计增持") : QStringLiteral("家机构减持公司股份，合计减持"))
                    + wholeGrouped(std::fabs(d)) + QStringLiteral("股，持股比例变动为")
                    + shareChange(s1, curTotal, s2, befTotal)
                    + (increase ? QStringLiteral("%。增持机构中，本期合并持股最高为“") : QStringLiteral("%。减持机构中，本期合并持股最高为“"))
                    + first.companyName + QStringLiteral("”，合并后持股比例")
                    + shareOf(parseDecimalText(first.Sum_P1_totalCount), curTotal) + QStringLiteral("%，排名")
                    + rankOf(currentRanks, first.companyName) + (increase ? QStringLiteral("名；") : QStringLiteral("名。"));
        return sentence;
    };
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前N名增持持股机构描述");
    const QString addText = changeSentence(list("Increase"), true);
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "前N名减持持股机构描述");
    const QString minusText = changeSentence(list("Reduction"), false);
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("b65"),
        {{QStringLiteral("FundsDescribe"), kIndent + QStringLiteral("按持股机构（即归属到上一级管理公司）统计。")},
         {QStringLiteral("befNNewFundsDescribe"), newText},
         {QStringLiteral("befNQuitFundsDescribe"), quitText},
         {QStringLiteral("befNAddFundsDescribe"), addText},
         {QStringLiteral("befNMinusFundsDescribe"), minusText},
         {QStringLiteral("top10FundsDescibe"), reportkit::topChangesSentence(QStringLiteral("机构"), part1, part2, part3)}});

    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "持股机构持股变动前10名列表");
    double currentSum = 0, compareSum = 0;
    // The rows are summed while they are written, which saves a second pass and ties the total row
    // to exactly the institutions listed.
    for (const QCOM_FundProductHoldingItem &row :
         reportQuery->getHoldingChangeTOP10FundProductList(currentDate, compareDate, showRange, stockDividendList)) {
        const QString different =
            shownChange(row.changeType, row.Sum_P1_totalCount, row.Sum_P2_totalCount, row.difference);
        if (!noHolding(row.Sum_P1_totalCount))
            currentSum += parseDecimalText(row.Sum_P1_totalCount);
        if (!noHolding(row.Sum_P2_totalCount))
            compareSum += parseDecimalText(row.Sum_P2_totalCount);
        // The rank column shows the current period only, so an institution missing from
        // currentRanks appears with "--" even if it had a rank before.
        reportkit::fundChangeRow(templateWriter, row.companyName, row.accountCount, rankOf(currentRanks, row.companyName),
                                 noHolding(row.Sum_P1_totalCount) ? placeholder : grouped(row.Sum_P1_totalCount),
                                 noHolding(row.Sum_P2_totalCount) ? placeholder : grouped(row.Sum_P2_totalCount),
                                 different, changeLabel(row.changeType));
    }
    bool changed = false;
    const QString totalChange = changeText(currentSum, compareSum, &changed);
    // Account count, rank and change type have no meaningful total, so these columns get the
    // placeholder.
    reportkit::fundChangeRow(templateWriter, QStringLiteral("合计"), placeholder, placeholder, wholeGrouped(currentSum),
                             wholeGrouped(compareSum), changed ? totalChange : QStringLiteral("0"), placeholder);
    templateWriter->paste(QStringLiteral("b66tBak"));
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "(2)持股机构变化概况 结束");
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}
