// Section four of the holder-analysis report: funds, social security funds, the state
// investment companies, qualified foreign investors, and the user's holder groups.
#include "exportwordcommonreport.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "forms/report/reporttext.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QMap>

#include <cmath>

// Calls with nothing to report still pass "%s" and an empty string, because the macro puts a comma
// before __VA_ARGS__ and that comma would be left dangling without further arguments.
#define WORD_LOG(tag, ...) LOG_WRITE(tag, __VA_ARGS__)

using namespace reporttext;

namespace {

// Converts the plain char texts of reportkit::ImportantClass. The bytes are read as UTF-8, so any
// non-ASCII text in that table must be stored in that encoding.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Pastes one row per holder through the template piece rowItem, then a total row through the same
// piece, and returns the sums from which the callers and the two sentence methods build their
// text. An empty list skips the loop but still gets its total row.
exportWordCommonReport::ImportantTotals exportWordCommonReport::writeImportantRows(
    const QString &rowItem, const QList<QCOM_HolderCompareItem> &rows)
{
    ImportantTotals t;
    for (const QCOM_HolderCompareItem &row : rows) {
        // The comparison is on text: a current holding counts as missing only when the count is
        // exactly "0" and the ratio exactly "0.00". A "0" beside another ratio is printed as a
        // number.
        const bool noCurrent = row.P1_totalCount == QLatin1String("0") && row.P1_totalRatio == QLatin1String("0.00");
        const QString diff = shownChange(row.changeType, row.P1_totalCount, row.P2_totalCount, row.difference);
        // The ratio change is a plain difference in percentage points: 5.20 now against 4.95
        // before gives 0.25.
        templateWriter->setClipboardValuesAndPaste(
            rowItem,
            {{QStringLiteral("holderName"), row.accountName},
             {QStringLiteral("curHoldingCount"), noCurrent ? placeholder : grouped(row.P1_totalCount)},
             {QStringLiteral("curHoldingRatio"), noCurrent ? placeholder : row.P1_totalRatio + QStringLiteral("%")},
             {QStringLiteral("compHoldingCount"), row.P2_totalCount == QLatin1String("0") ? placeholder : grouped(row.P2_totalCount)},
             {QStringLiteral("diffCount"), diff},
             {QStringLiteral("diffRatio"),
              percentText(parseDecimalText(row.P1_totalRatio) - parseDecimalText(row.P2_totalRatio)) + QStringLiteral("%")}});
        t.sumCur += parseIntegerText(row.P1_totalCount);
        t.sumComp += parseIntegerText(row.P2_totalCount);
    }
    // The total change comes from the two sums and the dividend list, not from adding up the row
    // differences, which are display texts. The cast drops any fraction, so 120.7 becomes 120 and
    // -0.4 becomes 0, which importantDiffSentence words as level.
    t.diffSum = qint64(dbExportWordReport::bonusAdjustedDifference(double(t.sumCur), double(t.sumComp), stockDividendList));
    // Each sum is measured against the share total of its own period, since the capital may differ
    // between the two dates.
    t.ratio = shareChange(double(t.sumCur), totalCount, double(t.sumComp), totalCountBefore);
    templateWriter->setClipboardValuesAndPaste(
        rowItem,
        {{QStringLiteral("holderName"), QStringLiteral("合计")},
         {QStringLiteral("curHoldingCount"), t.sumCur == 0 ? placeholder : grouped(QString::number(t.sumCur))},
         {QStringLiteral("curHoldingRatio"), t.sumCur == 0 ? placeholder : shareOf(double(t.sumCur), totalCount) + QStringLiteral("%")},
         {QStringLiteral("compHoldingCount"), t.sumComp == 0 ? placeholder : grouped(QString::number(t.sumComp))},
         {QStringLiteral("diffCount"), grouped(QString::number(t.diffSum))},
         {QStringLiteral("diffRatio"), t.ratio + QStringLiteral("%")}});
    return t;
}

// The wording carries the direction, so a negative diffSum is negated before printing: -300 reads
// as a decrease of 300 shares. The ratio follows neutral wording and is printed just as
// shareChange returned it.
QString exportWordCommonReport::importantDiffSentence(const ImportantTotals &t) const
{
    QString text = kIndent + QStringLiteral("持股数量");
    if (t.diffSum > 0)
        text += QStringLiteral("较对比期增加") + grouped(QString::number(t.diffSum)) + QStringLiteral("股，");
    else if (t.diffSum < 0)
        text += QStringLiteral("较对比期减少") + grouped(QString::number(-t.diffSum)) + QStringLiteral("股，");
    else
        text += QStringLiteral("与对比期持平，");
    return text + QStringLiteral("持股比例变动为") + t.ratio + QStringLiteral("%；");
}

QString exportWordCommonReport::importantSumSentence(const ImportantTotals &t) const
{
    QString text = kIndent + QStringLiteral("整体表现为");
    if (!applyBonus)
        return text;
    const double c = double(t.sumCur);
    // The compare sum is adjusted for stock dividends first, so that both figures count shares on
    // the same basis.
    const double a = dbExportWordReport::adjustForBonus(double(t.sumComp), stockDividendList);
    const qint64 m = parseIntegerText(wholeNumberText(c - a).remove(QLatin1Char('-')));
    // A gap of up to one share per entry of stockDividendList counts as stable, which leaves room
    // for rounding. With one entry, 1,101 now against an adjusted 1,100 gives m = 1 and 稳定, while
    // 1,102 gives m = 2 and 增持.
    if (m <= stockDividendList.size())
        return text + QStringLiteral("稳定。");
    return text + (c > a ? QStringLiteral("增持。") : QStringLiteral("减持。"));
}

void exportWordCommonReport::exportPart4_ImportantHolderInfoCompare()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    // Entry i switches class i of reportkit::importantClass, so the flags must stay in the order
    // of that table. The callback hands the same index to exportImportantClassBlock.
    const bool chosen[4] = {part4_1, part4_2, part4_3, part4_4};
    reportkit::writeImportantClasses(templateWriter, m_sections, chosen, [this](int i) { exportImportantClassBlock(i); });
    m_sections.run(part4_5, QStringLiteral("4-5"), [this] { exportPart4_5_ImportantHolderInfoCompare(); });
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

// Writes class 0 on its own. Like the next three methods it does not look at the part4 flags, so
// the caller decides whether the block is wanted.
void exportWordCommonReport::exportPart4_1_ImportantHolderInfoCompare()
{
    exportImportantClassBlock(0);
}

void exportWordCommonReport::exportPart4_2_ImportantHolderInfoCompare()
{
    exportImportantClassBlock(1);
}

void exportWordCommonReport::exportPart4_3_ImportantHolderInfoCompare()
{
    exportImportantClassBlock(2);
}

void exportWordCommonReport::exportPart4_4_ImportantHolderInfoCompare()
{
    exportImportantClassBlock(3);
}

// Pastes the piece named by the class prefix, then either a notice or a table with its summary.
// The suffixes 2r, 1t and 2 pick the pieces for notice, table rows and summary, so a further class
// needs a template piece under each of these names.
void exportWordCommonReport::exportImportantClassBlock(int index)
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    const reportkit::ImportantClass &b = reportkit::importantClass(index);
    const QString prefix = u(b.prefix);
    templateWriter->paste(prefix);
    const QList<QCOM_HolderCompareItem> rows =
        reportQuery->getFundHolderList(currentDate, compareDate, b.typeCodes, stockDividendList);
    if (rows.isEmpty()) {
        templateWriter->setClipboardValueAndPaste(prefix + QStringLiteral("2r"), QStringLiteral("reset"), u(b.notice));
    } else {
        WORD_LOG(LOG_TAG_WORD_PROCESS, "%s 开始", b.logName);
        // The table has to be written before the summary, whose sentences are worded from the
        // returned totals.
        const ImportantTotals t = writeImportantRows(prefix + QStringLiteral("1t"), rows);
        WORD_LOG(LOG_TAG_WORD_PROCESS, "%s 结束", b.logName);
        // A zero sum is worded as unknown rather than as zero shares, matching the placeholder in
        // the total row.
        const QString part = t.sumCur == 0 ? QStringLiteral("持股未知，持股比例未知")
                                           : QStringLiteral("持有") + grouped(QString::number(t.sumCur)) + QStringLiteral("股，")
                                                 + QStringLiteral("持股比例为") + shareOf(double(t.sumCur), totalCount)
                                                 + QStringLiteral("%");
        templateWriter->setClipboardValuesAndPaste(prefix + QStringLiteral("2"),
                                                   {{u(b.fields[0]), kIndent + u(b.subject) + part + QStringLiteral("；")},
                                                    {u(b.fields[1]), importantDiffSentence(t)},
                                                    {u(b.fields[2]), importantSumSentence(t)}});
    }
    // Emitted on both paths, so a class without holders still moves the progress on.
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

void exportWordCommonReport::exportPart4_5_ImportantHolderInfoCompare()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("e5"));
    if (groupCount < 1) {
        templateWriter->setClipboardValueAndPaste(QStringLiteral("e50"), QStringLiteral("reset"),
                                                  QStringLiteral("【未设置股东分组，请设置股东分组，再重新导出报告。】"));
        WORD_LOG(LOG_TAG_WORD_END, "%s", "");
        return;
    }
    // Chosen groups travel as ids; each group's name is that of its row, found by id, so a
    // name with a comma or two groups of one name cannot shift the titles.
    const QStringList ids = groupCodes == QLatin1String("00") ? QStringList() : groupCodes.split(QLatin1Char(','));
    const QStringList names = groupNames.split(QLatin1Char(','));
    for (int i = 0; i < groupCount; ++i) {
        QString groupId, groupName;
        // With "00" the groups come from groupInfoList in its own order, otherwise from the listed
        // ids. Either way the size check ends the loop early when groupCount exceeds the list,
        // instead of reading past its end.
        if (groupCodes == QLatin1String("00")) {
            if (i >= groupInfoList.size())
                break;
            groupId = groupInfoList.at(i).groupId;
            groupName = groupInfoList.at(i).groupName;
        } else {
            if (i >= ids.size())
                break;
            groupId = ids.at(i);
            for (const QCOM_GroupInfoItem &g : groupInfoList)
                if (g.groupId == groupId) {
                    groupName = g.groupName;
                    break;
                }
            // Reached with an empty name when the id is not in groupInfoList or its row has no
            // name. The last fallback goes by position, and value(i) yields an empty text when
            // names is too short.
            if (groupName.isEmpty())
                groupName = reportQuery->getGroupName(groupId);
            if (groupName.isEmpty())
                groupName = names.value(i);
        }
        // Gives each group its own image file, chartGroup5.png for the first and chartGroup6.png
        // for the second, so no group in this loop overwrites another's chart.
        const int picture = i + 5;
        // arg is applied before the name is joined on, so a percent sign inside a group name stays
        // untouched.
        templateWriter->setClipboardValueAndPaste(QStringLiteral("e51"), QStringLiteral("HolderGroupTitle"),
                                                  QStringLiteral("（%1）“").arg(i + 1) + groupName + QStringLiteral("”分组变化情况"));
        const QList<QVariantList> months = reportQuery->getHolderGroup8MonthList(currentDate, groupId);
        const QString path = picturePath(QStringLiteral("chartGroup%1.png").arg(picture));
        WORD_LOG(LOG_TAG_WORD_PROCESS, "Param:%s,%d,%s,%d", groupName.toUtf8().constData(), picture,
                 path.toUtf8().constData(), int(months.size()));
        reportkit::BarLinePicture chart;
        chart.takeRows(months, 1, 2);
        chart.title = QStringLiteral("“") + groupName + QStringLiteral("”分组总体趋势分析图");
        chart.lineName = QStringLiteral("收盘价（元）");
        chart.barName = QStringLiteral("总持股数量（股）");
        chart.size = QSize(650, 450);
        chart.xRotation = -45;
        chart.barRotation = -45;
        chart.barPlacement = 2;
        chart.lineDecimals = 2;
        // A picture that cannot be written fails the export rather than showing an older one.
        reportkit::drawBarLine(chart, path);
        // The field receives the path of the image, so the chart must already have been drawn to
        // that file.
        templateWriter->setClipboardValueAndPaste(QStringLiteral("e52"), QStringLiteral("HolderGroupPic"), path);
        WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "结束");
        templateWriter->setClipboardValueAndPaste(QStringLiteral("e53"), QStringLiteral("HolderGroupDescription"),
                                                  QStringLiteral("以下为前") + showRange + QStringLiteral("名股东在“") + groupName
                                                      + QStringLiteral("”分组中变化明细"));
        const QList<QCOM_HolderCompareItem> rows =
            reportQuery->getGroupDetailList(currentDate, compareDate, groupId, showRange, stockDividendList);
        const ImportantTotals t = writeImportantRows(QStringLiteral("e54t"), rows);
        // Both variants begin with a closing quotation mark because the opening one stands before
        // groupName in the sentence below.
        const QString part = t.sumCur == 0 ? QStringLiteral("”分组合计持股未知，持股比例未知")
                                           : QStringLiteral("”分组合计持有") + grouped(QString::number(t.sumCur))
                                                 + QStringLiteral("股，持股比例为") + shareOf(double(t.sumCur), totalCount)
                                                 + QStringLiteral("%");
        QMap<QString, QString> sentences{
            {QStringLiteral("totalHolderGroupSummary"),
             kIndent + QStringLiteral("本期前") + showRange + QStringLiteral("名股东在“") + groupName + part + QStringLiteral("；")}};
        // Without rows there is no change to describe, so the sum field gets an empty text instead
        // of a verdict based on zero totals.
        if (rows.isEmpty()) {
            sentences.insert(QStringLiteral("sumHolderGroupSummary"), QString());
        } else {
            sentences.insert(QStringLiteral("diffHolderGroupSummary"), importantDiffSentence(t));
            sentences.insert(QStringLiteral("sumHolderGroupSummary"), importantSumSentence(t));
        }
        templateWriter->setClipboardValuesAndPaste(QStringLiteral("e55"), sentences);
        emit valueChangedProgress();
    }
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}
