/*
 * Fills a Word template with the holder report for two dates: the frame (title, contents setting,
 * event notice) and the text, tables and charts of chapter one. exportWord loads the template into
 * the shared WordTemplateWriter, reads the totals and groups, writes the title, then has
 * setExportWordParts read the bonus events and run the chosen chapters. Each section method turns
 * figures from reportQuery into finished Chinese sentences or table rows and pastes them under a
 * named template block. The sections share the two dates, the totals and stockDividendList, so
 * those must be set before a chapter runs. Nothing here saves the document.
 */
#include "exportwordcommonreport.h"

#include "common/AppConfig.h"
#include "common/DateHelpers.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/report/reportcharts.h"
#include "forms/report/reporttext.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <cmath>

#define WORD_LOG(tag, ...) LOG_WRITE(tag, __VA_ARGS__)

// Stands for a figure with no base. It is both printed and compared against, so code that formats
// or subtracts ratios must test for it first.
const QString exportWordCommonReport::placeholder = QStringLiteral("--");
const QString exportWordCommonReport::templateFileName = QStringLiteral("exportWordTemplate.docx");

using namespace reporttext;

namespace {

// Rounds to the nearest whole number, halves away from zero, so that a parsed "1234.5" counts as
// 1235.
qint64 wholeOf(const QString &text)
{
    return qint64(std::llround(parseDecimalText(text)));
}

// Holding per account. Zero accounts give 0 instead of a division by zero, so 0 can mean either no
// accounts or no shares.
double average(const QString &holding, const QString &accounts)
{
    const double a = parseDecimalText(accounts);
    return a == 0 ? 0 : parseDecimalText(holding) / a;
}

} // namespace

exportWordCommonReport::exportWordCommonReport() = default;
exportWordCommonReport::~exportWordCommonReport() = default;

bool exportWordCommonReport::exportWordBeforeCheck()
{
    return false;
}

// Returns false only when the template path comes back empty; by then the dates, the query object
// and the writer are already set, but nothing has been loaded or pasted. True means the chosen
// parts were run, not that each found data, since sections with no data write a hint or stop
// early.
bool exportWordCommonReport::exportWord(const QString &current, const QString &compare)
{
    WORD_LOG(LOG_TAG_WORD_START, "Param:%s,%s", current.toUtf8().constData(), compare.toUtf8().constData());
    currentDate = current;
    compareDate = compare;
    // Drops the section records of an earlier export before the first begin of this one.
    m_sections.clear();
    reportQuery.reset(new dbExportWordReport);
    templateWriter = WordTemplateWriter::instance();
    const QString path = reportkit::templateFile(templatePath, templateFileName);
    if (path.isEmpty())
        return false;
    m_sections.begin(QStringLiteral("frame"));
    reportkit::loadTemplate(templateWriter, path);
    // The group list and both totals are read once here. Section 1-4 later divides each group's
    // shares by them, the current total for the current date and totalCountBefore for the compare
    // date.
    groupInfoList = reportQuery->getGroupInfoList(currentDate, compareDate);
    totalCount = reportQuery->getTotalCount(currentDate);
    totalCountBefore = reportQuery->getTotalCountBefore(compareDate);
    exportPart0_ReportTitle(currentDate, compareDate);
    templateWriter->setUpdateTocMethod(wordInstalled ? 2 : 1);
    // Closes the frame section before setExportWordParts, which opens a section of the same name
    // for the notice.
    m_sections.end();
    setExportWordParts();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
    return true;
}

// The events must be read before the chapters run, because 1-2, 1-4 and 1-5 pass stockDividendList
// to their change calculations. The notice appears only when bonus adjustment is switched on and
// the list has at least one event.
void exportWordCommonReport::setExportWordParts()
{
    m_sections.begin(QStringLiteral("frame"));
    if (applyBonus)
        stockDividendList = reportQuery->setStockDividendList(compareDate, currentDate);
    if (applyBonus && !stockDividendList.isEmpty())
        exportPart0_EventInfoDescribe();
    m_sections.end();
    using Self = exportWordCommonReport;
    // Pairs each chapter's flag with its method; the chapter flag stands above the section flags,
    // which are looked at inside the chapter method.
    reportkit::writeChosen<Self>(this, {{part1, &Self::exportPart1_HolderInfoSituation},
                                        {part2, &Self::exportPart2_HolderStructure},
                                        {part3, &Self::exportPart3_HolderInfoCompare},
                                        {part4, &Self::exportPart4_ImportantHolderInfoCompare}});
}

void exportWordCommonReport::exportPart0_EventInfoDescribe()
{
    // This call, like the one that fills stockDividendList, takes the compare date first and the
    // current date second, the reverse of most queries here.
    const QList<QStringList> events = reportQuery->getStockDividendDateListForPromptInfo(compareDate, currentDate);
    QString text = QStringLiteral("温馨提示：\n") + kIndent;
    bool bonus = false, conversion = false;
    // Each event adds its prompt text and a comma, leaving the sentence open for eventNoticeEnd to
    // finish. The two flags build up over all events: one row containing 167 and another
    // containing 169 set both, and a single row containing both codes does the same.
    for (const QStringList &event : events) {
        text += event.value(0) + QStringLiteral("，");
        bonus = bonus || event.value(1).contains(QLatin1String("167"));
        conversion = conversion || event.value(1).contains(QLatin1String("169"));
    }
    text += reportkit::eventNoticeEnd(bonus, conversion);
    templateWriter->setClipboardValueAndPaste(QStringLiteral("I001"), QStringLiteral("eventInfoDescribe"), text);
}

// ---- Chapter one: holders overall ----

void exportWordCommonReport::exportPart1_HolderInfoSituation()
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("b"));
    // One row shared by the sections, with current values at even indexes and compare values at
    // odd ones: 0/1 natural person accounts, 2/3 their shares, 4/5 institution accounts, 6/7 their
    // shares, 8/9 all accounts, 10/11 total shares. A change to this layout in the query breaks
    // each section that indexes it.
    const QStringList periodCounts = reportQuery->getHolderCountAndRatioByDate(currentDate, compareDate);

    m_sections.run(part1_1, QStringLiteral("1-1"), [&] {
        exportPart1_1_HolderInfoSituation(periodCounts);
        WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "1-1部分 股东总户数变化图 开始");
        reportkit::BarLinePicture picture;
        picture.takeRows(reportQuery->getHolderAccountCount6MonthList(currentDate), 1, 2);
        picture.title = QStringLiteral("股东总户数和股价变化情况图");
        picture.lineName = QStringLiteral("收盘价（元）");
        picture.barName = QStringLiteral("股东总户数（户）");
        picture.lineDecimals = 2;
        const QString path = picturePath(QStringLiteral("chartPart11.png"));
        // The chart file has to exist before the paste below, because the writer is handed only
        // its path.
        reportkit::drawBarLine(picture, path);
        templateWriter->setClipboardValueAndPaste(QStringLiteral("b12"), QStringLiteral("CustomerPic"), path);
    });
    m_sections.run(part1_2, QStringLiteral("1-2"), [&] { exportPart1_2_HolderInfoSituation(periodCounts); });
    // Sections run as 1-1, 1-2, 1-5, 1-6, 1-3, 1-4, not in numeric order; the names are labels and
    // do not set the sequence.
    m_sections.run(part1_5, QStringLiteral("1-5"), [&] { exportPart1_5_HolderInfoSituation(periodCounts); });
    m_sections.run(part1_6, QStringLiteral("1-6"), [&] {
        exportPart1_6_1_HolderInfoSituation(periodCounts);
        exportPart1_6_2_HolderInfoSituation(periodCounts);
    });
    m_sections.run(part1_3, QStringLiteral("1-3"), [&] {
        WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "1-3部分 信用持股情况 开始");
        templateWriter->paste(QStringLiteral("b4"));
        const QList<QVariantList> rows = reportQuery->getCredit6MonthList(currentDate);
        // With no monthly credit rows the hint replaces both the chart and the text. The return
        // leaves only this lambda, so exportPart1_3_HolderInfoSituation is skipped while the
        // chapter goes on to 1-4.
        if (rows.isEmpty()) {
            templateWriter->setClipboardValueAndPaste(QStringLiteral("b43"), QStringLiteral("reset"),
                                                      kIndent + QStringLiteral("暂无对比期间信用持股情况，请导入后重试。"));
            return;
        }
        reportkit::BarLinePicture picture;
        // The two column numbers are swapped compared with the chart in 1-1, so the rows of the
        // two queries are not interchangeable.
        picture.takeRows(rows, 2, 1);
        picture.title = QStringLiteral("信用数据变化情况图");
        picture.lineName = QStringLiteral("信用股东数（户）");
        picture.barName = QStringLiteral("信用持股数（股）");
        picture.barRotation = -45;
        picture.barPlacement = 1;
        picture.linePlacement = 1;
        const QString path = picturePath(QStringLiteral("chartPart14.png"));
        reportkit::drawBarLine(picture, path);
        templateWriter->setClipboardValueAndPaste(QStringLiteral("b41"), QStringLiteral("CustomerPic"), path);
        exportPart1_3_HolderInfoSituation();
    });
    m_sections.run(part1_4, QStringLiteral("1-4"), [&] {
        // The rows fill the ranking table and the sums feed the closing sentence. Only the rows
        // query receives the bonus events; the sums come back unadjusted and are adjusted later
        // when they are compared.
        const QList<QStringList> focusRows =
            reportQuery->getHolderFocusList(currentDate, compareDate, showRange, stockDividendList);
        const QStringList focusSums = reportQuery->getHolderFocusInfo(currentDate, compareDate, showRange);
        exportPart1_4_HolderInfoSituation(focusRows, focusSums, periodCounts);
    });
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

void exportWordCommonReport::exportPart1_1_HolderInfoSituation(const QStringList &periodCounts)
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("b1"));
    const QStringList kinds = reportQuery->getAnalyzeFileList(currentDate);
    // Either kind only changes the wording, adding 流通 before 总股本. The share figure printed is the
    // same one in both cases.
    const bool circulating = kinds.contains(QStringLiteral("CB")) || kinds.contains(QStringLiteral("GB"));
    const qint64 c = parseIntegerText(periodCounts.value(8));
    const qint64 b = parseIntegerText(periodCounts.value(9));
    QString change;
    // The direction is carried by the word, so the number is subtracted the right way round to
    // stay positive: 1200 accounts now against 1500 before reads 较对比期减少 with 300, not -300.
    if (c > b)
        change = QStringLiteral("较对比期增加") + grouped(QString::number(c - b)) + QStringLiteral("户。");
    else if (c == b)
        change = QStringLiteral("与对比期持平。");
    else
        change = QStringLiteral("较对比期减少") + grouped(QString::number(b - c)) + QStringLiteral("户。");
    const QString text = kIndent + QStringLiteral("截止至") + dashDateToChineseDate(currentDate) + QStringLiteral("，公司")
                         + (circulating ? QStringLiteral("流通") : QString()) + QStringLiteral("总股本为")
                         + grouped(periodCounts.value(10)) + QStringLiteral("股，公司股东总户数")
                         + grouped(periodCounts.value(8)) + QStringLiteral("户，") + change;
    templateWriter->setClipboardValuesAndPaste(QStringLiteral("b11"), {{QStringLiteral("totalHolderDescribe"), text}});
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

void exportWordCommonReport::exportPart1_2_HolderInfoSituation(const QStringList &periodCounts)
{
    WORD_LOG(LOG_TAG_WORD_START, "%s", "");
    // When openTypeShares returns false the section ends here, without table, chart or
    // description. Progress is still signalled on this path so that the page's count of steps
    // stays the same.
    if (!reportkit::openTypeShares(templateWriter, periodCounts, QStringLiteral("b24"))) {
        emit valueChangedProgress();
        WORD_LOG(LOG_TAG_WORD_END, "%s", "");
        return;
    }
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "机构和自然人合计表格设置 开始");
    for (const QStringList &row : reportQuery->getHolderCountAndRatioList(currentDate, compareDate, stockDividendList))
        reportkit::termRow(templateWriter, row);
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "机构和自然人合计表格设置 结束");
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "1-2部分 机构与自然人持股比例对比图 开始");
    QVector<double> organization, person;
    // Both lists grow together, so index i in each belongs to the same query row: the institution
    // ratio comes first, the natural person ratio second.
    for (const QVariantList &pair : reportQuery->getPersonAndOrganHoldingRatioList(currentDate, compareDate)) {
        organization << pair.value(0).toDouble();
        person << pair.value(1).toDouble();
    }
    const QString path = picturePath(QStringLiteral("chartPart12.png"));
    reportkit::drawHolderTypeShares(organization, person, path);
    templateWriter->setClipboardValueAndPaste(QStringLiteral("b22"), QStringLiteral("CustomerPic"), path);

    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "机构和自然人描述信息 开始");
    // Account counts are compared as they stand; bonus events matter only for shares. The text
    // ends in a semicolon, unlike the share change below, which ends the sentence.
    auto countChange = [](const QString &current, const QString &compare) {
        const qint64 c = parseIntegerText(current);
        const qint64 b = parseIntegerText(compare);
        if (c > b)
            return QStringLiteral("较对比期增加") + grouped(QString::number(c - b)) + QStringLiteral("户;");
        if (c == b)
            return QStringLiteral("与对比期持平;");
        return QStringLiteral("较对比期减少") + grouped(QString::number(b - c)) + QStringLiteral("户;");
    };
    const QString total = periodCounts.value(10);
    // Percentage of the current total shares, without the sign, which the caller appends. For
    // example, 250 of 1000 shares passes 25 to percentText, and a zero total gives "0" rather than
    // a division by zero.
    auto ratio = [&total](const QString &holding) {
        const double t = parseDecimalText(total);
        return t == 0 ? QStringLiteral("0") : percentText(parseDecimalText(holding) / t * 100);
    };
    // Compares shares through the bonus events, so the result can differ from a plain subtraction
    // of the two printed holdings. The sign picks the word and the number is printed without it.
    auto holdingChange = [this](const QString &current, const QString &compare) {
        const double d = dbExportWordReport::bonusAdjustedDifference(parseDecimalText(current), parseDecimalText(compare),
                                                                     stockDividendList);
        if (d == 0)
            return QStringLiteral("与对比期持平。");
        return (d > 0 ? QStringLiteral("较对比期增加") + wholeGrouped(d) : QStringLiteral("较对比期减少") + wholeGrouped(-d))
               + QStringLiteral("股。");
    };
    // Keyed by placeholder name, so the order of entries here has no effect. Each entry takes its
    // current figure from an even index of periodCounts and its compare figure from the odd index
    // that follows.
    const QMap<QString, QString> texts{
        {QStringLiteral("orgHolderDescribe"), kIndent + QStringLiteral("机构股东") + grouped(periodCounts.value(4))
                                                  + QStringLiteral("户，") + countChange(periodCounts.value(4), periodCounts.value(5))},
        {QStringLiteral("orgHolderDescribe1"), kIndent + QStringLiteral("机构股东持有") + grouped(periodCounts.value(6))
                                                   + QStringLiteral("股，持股比例为") + ratio(periodCounts.value(6)) + QStringLiteral("%，")
                                                   + holdingChange(periodCounts.value(6), periodCounts.value(7))},
        {QStringLiteral("perHolderDescribe"), kIndent + QStringLiteral("自然人股东") + grouped(periodCounts.value(0))
                                                  + QStringLiteral("户，") + countChange(periodCounts.value(0), periodCounts.value(1))},
        {QStringLiteral("perHolderDescribe1"), kIndent + QStringLiteral("自然人股东持有") + grouped(periodCounts.value(2))
                                                   + QStringLiteral("股，持股比例为") + ratio(periodCounts.value(2)) + QStringLiteral("%，")
                                                   + holdingChange(periodCounts.value(2), periodCounts.value(3))}};
    templateWriter->setClipboardValuesAndPaste(QStringLiteral("b21"), texts);
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "机构和自然人描述信息 结束");
    emit valueChangedProgress();
    WORD_LOG(LOG_TAG_WORD_END, "%s", "");
}

void exportWordCommonReport::exportPart1_3_HolderInfoSituation()
{
    const QList<QStringList> currentRows = reportQuery->getCreditInfo(currentDate);
    const QList<QStringList> compareRows = reportQuery->getCreditInfo(compareDate);
    // The current date decides whether the section can be written. If it has no row, the hint
    // names both dates when the compare date is empty too, otherwise just the current one.
    if (currentRows.isEmpty()) {
        const QString text = compareRows.isEmpty()
                                 ? kIndent + QStringLiteral("暂无") + currentDate + QStringLiteral("期与") + compareDate
                                       + QStringLiteral("期信用持股数据，请导入后重试。")
                                 : kIndent + QStringLiteral("暂无") + currentDate + QStringLiteral("期信用持股数据，请导入后重试。");
        templateWriter->setClipboardValueAndPaste(QStringLiteral("b43"), QStringLiteral("reset"), text);
        return;
    }
    // Only the first row is used. Its columns are 0 credit shares, 1 their percentage of the
    // total, 2 credit holders, 3 average shares per holder, 4 financing balance and 5 lending
    // balance.
    const QStringList c = currentRows.first();
    QString holding = kIndent + QStringLiteral("本期信用持股总股数为") + grouped(c.value(0)) + QStringLiteral("股，占总股数比例为")
                      + c.value(1) + QStringLiteral("%");
    QString financing = kIndent + QStringLiteral("本期融资余额为") + grouped(c.value(4)) + QStringLiteral("元");
    QString lending = QStringLiteral("融券余额为") + grouped(c.value(5)) + QStringLiteral("元");
    // Without a compare row the current figures are still reported; each sentence is simply closed
    // with a full stop and makes no comparison.
    if (compareRows.isEmpty()) {
        holding += QStringLiteral("。");
        financing += QStringLiteral("。");
        lending += QStringLiteral("。");
    } else {
        const QStringList p = compareRows.first();
        // Adds the comparison and closes the sentence. The unit passed in already carries the full
        // stop, while the no-change wording needs no unit and brings its own.
        auto appendChange = [](QString &text, qint64 d, const QString &unit) {
            if (d > 0)
                text += QStringLiteral("，较对比期增加") + grouped(QString::number(d)) + unit;
            else if (d < 0)
                text += QStringLiteral("，较对比期减少") + grouped(QString::number(-d)) + unit;
            else
                text += QStringLiteral("，与对比期持平。");
        };
        // Both sides are rounded before subtracting, so the change is a difference of whole
        // numbers: 1000.6 against 999.4 becomes 1001 - 999 = 2, not 1. No bonus adjustment is
        // applied to credit figures.
        appendChange(holding, wholeOf(c.value(0)) - wholeOf(p.value(0)), QStringLiteral("股。"));
        appendChange(financing, wholeOf(c.value(4)) - wholeOf(p.value(4)), QStringLiteral("元。"));
        appendChange(lending, wholeOf(c.value(5)) - wholeOf(p.value(5)), QStringLiteral("元。"));
    }
    // Must follow the comparison above, since it starts a new sentence after the one that was just
    // closed.
    holding += QStringLiteral("信用持股人数为") + grouped(c.value(2)) + QStringLiteral("人，人均信用持股") + grouped(c.value(3))
               + QStringLiteral("股。");
    // The financing and lending sentences share one placeholder, so lending is joined on only
    // after both have been closed.
    financing += lending;
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("b42"),
        {{QStringLiteral("creditTotalCountDescribe"), holding}, {QStringLiteral("tradBalanceDescirbe"), financing}});
}

void exportWordCommonReport::exportPart1_4_HolderInfoSituation(const QList<QStringList> &focusRows,
                                                               const QStringList &focusSums,
                                                               const QStringList &periodCounts)
{
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "1-4部分 集中度情况 开始");
    templateWriter->paste(QStringLiteral("b3"));
    templateWriter->setClipboardValueAndPaste(QStringLiteral("b31"), QStringLiteral("holderRankTitle"),
                                              QStringLiteral("（1）按股东名次合计情况"));
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "股东集中度表格设置 开始");
    // Leaves the placeholder bare, so a missing ratio prints as "--" and not "--%".
    auto withPercent = [](const QString &ratio) {
        return ratio == placeholder ? ratio : ratio + QStringLiteral("%");
    };
    // Columns 3 and 4 are the ratios and get the percent sign; the first three are passed on as
    // the query delivers them.
    for (const QStringList &row : focusRows)
        reportkit::focusRow(templateWriter, row.value(0), row.value(1), row.value(2), withPercent(row.value(3)),
                            withPercent(row.value(4)));
    templateWriter->setClipboardValueAndPaste(QStringLiteral("b33"), QStringLiteral("holderGroupTitle"),
                                              QStringLiteral("（2）按股东分组合计情况"));
    if (groupInfoList.isEmpty()) {
        templateWriter->setClipboardValueAndPaste(
            QStringLiteral("b35"), QStringLiteral("reset"),
            kIndent + QStringLiteral("【未设置股东分组，请设置股东分组，再重新导出报告。】"));
    } else {
        // The table takes at most 20 groups; any after the twentieth are left out without a
        // message.
        for (int i = 0; i < groupInfoList.size() && i < 20; ++i) {
            const QCOM_GroupInfoItem &g = groupInfoList.at(i);
            // Ratios over a missing or zero total share count have no base: "--".
            const QString currentRatio = ratioText(g.currentTotalCount, totalCount, placeholder);
            const QString compareRatio = ratioText(g.compareTotalCount, totalCountBefore, placeholder);
            const QString ratioDiff = (currentRatio == placeholder || compareRatio == placeholder)
                                          ? placeholder
                                          : percentText(currentRatio.toDouble() - compareRatio.toDouble());
            // Matches the exact text "0". Such a group shows "--" for its current holding and
            // ratio, but the change columns are still filled: one that went from 500 shares to 0
            // with no events shows a change of -500.
            const bool holdsNothing = g.currentTotalCount == QLatin1String("0");
            const double diff = dbExportWordReport::bonusAdjustedDifference(
                parseDecimalText(g.currentTotalCount), parseDecimalText(g.compareTotalCount), stockDividendList);
            templateWriter->setClipboardValuesAndPaste(
                QStringLiteral("b34t"),
                {{QStringLiteral("holderGroupName"), g.groupName},
                 {QStringLiteral("curHoldingCount"), holdsNothing ? placeholder : grouped(g.currentTotalCount)},
                 {QStringLiteral("diffCount"), diff == 0 ? QStringLiteral("0") : wholeGrouped(diff)},
                 {QStringLiteral("curRatio"), holdsNothing ? placeholder : withPercent(currentRatio)},
                 {QStringLiteral("diffRatio"), withPercent(ratioDiff)}});
        }
    }
    // Sum of shares of the top showRange holders at the current date, followed by the same sum at
    // the compare date.
    const QString s = focusSums.value(0);
    const QString b = focusSums.value(1);
    const QString curTotal = periodCounts.value(10);
    const QString befTotal = periodCounts.value(11);
    const QString ratio = curTotal == QLatin1String("0") ? QStringLiteral("0") : ratioText(s, curTotal, placeholder);
    QString text = kIndent + QStringLiteral("其中前") + showRange + QStringLiteral("名股东合计持有") + grouped(s)
                   + QStringLiteral("股，持股比例为") + ratio + QStringLiteral("%，");
    // An increase or decrease ends in a comma because the trend wording completes the sentence,
    // while an unchanged holding is closed at once and the trend stands as a sentence of its own.
    const double diff = dbExportWordReport::bonusAdjustedDifference(parseDecimalText(s), parseDecimalText(b), stockDividendList);
    if (diff == 0)
        text += QStringLiteral("与对比期持平。");
    else if (diff > 0)
        text += QStringLiteral("较对比期增加") + wholeGrouped(diff) + QStringLiteral("股，");
    else
        text += QStringLiteral("较对比期减少") + wholeGrouped(-diff) + QStringLiteral("股，");
    // The trend compares each sum with the total of its own date, so it can run against the share
    // change above. With no events, 600 of 1000 shares growing to 660 of 1200 is an increase of
    // 60, yet the ratio falls from 0.60 to 0.55 and the text says 分散. A bonus that scales sum and
    // total alike cancels out, so no adjustment is made.
    const double ct = parseDecimalText(curTotal);
    const double bt = parseDecimalText(befTotal);
    // Without both totals there is no trend to tell.
    const double trend = (ct == 0 || bt == 0) ? 0 : parseDecimalText(s) / ct - parseDecimalText(b) / bt;
    if (trend > 0)
        text += QStringLiteral("持股趋于集中。");
    else if (trend < 0)
        text += QStringLiteral("持股趋于分散。");
    else
        text += QStringLiteral("与对比期持平。");
    templateWriter->setClipboardValueAndPaste(QStringLiteral("b36"), QStringLiteral("focusRatioDocumentsDescribe"), text);
    emit valueChangedProgress();
}

void exportWordCommonReport::exportPart1_5_HolderInfoSituation(const QStringList &periodCounts)
{
    templateWriter->paste(QStringLiteral("b5"));
    // The number of events serves as the tolerance for changes in the average; see its use in
    // averageOf.
    const int n = stockDividendList.size();
    struct Average
    {
        double current, compare, change;
    };
    // Takes indexes into periodCounts, holdings first and accounts second, each as current then
    // compare. The compare average stays unadjusted for printing, while the change is measured
    // from the compare holding after adjustForBonus. If the averages are 1200 now and 1000 before,
    // and the adjusted one is 1100, the row shows 1200, 1000 and a change of 100.
    auto averageOf = [&](int curHolding, int befHolding, int curAccounts, int befAccounts) {
        Average a;
        a.current = average(periodCounts.value(curHolding), periodCounts.value(curAccounts));
        a.compare = average(periodCounts.value(befHolding), periodCounts.value(befAccounts));
        const double accounts = parseDecimalText(periodCounts.value(befAccounts));
        const double adjusted = accounts == 0 ? 0
                                              : dbExportWordReport::adjustForBonus(
                                                    parseDecimalText(periodCounts.value(befHolding)), stockDividendList)
                                                    / accounts;
        const double d = a.current - adjusted;
        // A change counts only when its size exceeds the number of events. With two events 1.8
        // becomes 0 and -2.5 is kept; with no events any difference other than 0 is kept. The
        // texts below test for exactly 0, so they rely on this.
        a.change = std::fabs(d) > n ? d : 0;
        return a;
    };
    const Average total = averageOf(10, 11, 8, 9);
    const Average organization = averageOf(6, 7, 4, 5);
    const Average person = averageOf(2, 3, 0, 1);
    const QList<QPair<QString, Average>> rows{{QStringLiteral("总户均持股（股）"), total},
                                              {QStringLiteral("机构户均持股（股）"), organization},
                                              {QStringLiteral("自然人户均持股（股）"), person}};
    for (const auto &row : rows)
        reportkit::averageRow(templateWriter, row.first, wholeGrouped(row.second.current), wholeGrouped(row.second.compare),
                              row.second.change == 0 ? QStringLiteral("0") : wholeGrouped(row.second.change));
    // One holder type averaging 0 on both dates is enough to drop the chart and the sentence on
    // the split, even if the other type has figures. A type that is 0 on only one date keeps them.
    const bool noSplit = (person.current == 0 && person.compare == 0) || (organization.current == 0 && organization.compare == 0);
    if (noSplit) {
        // The block is still pasted, just without a picture value.
        templateWriter->paste(QStringLiteral("b52"));
    } else {
        const QString path = picturePath(QStringLiteral("chartPart15.png"));
        reportkit::drawAverageHoldings({organization.current, person.current}, {organization.compare, person.compare}, path);
        templateWriter->setClipboardValueAndPaste(QStringLiteral("b52"), QStringLiteral("CustomerPic"), path);
    }
    // The unit belongs to the number, so 持平 goes without it. The caller supplies the closing mark,
    // which lets the institution part end in a semicolon and run on into the natural person part.
    auto change = [](double d, const QString &end) {
        if (d == 0)
            return QStringLiteral("持平") + end;
        return (d > 0 ? QStringLiteral("增加") + wholeGrouped(d) : QStringLiteral("减少") + wholeGrouped(-d)) + QStringLiteral("股")
               + end;
    };
    const QString holdingAvg = kIndent + QStringLiteral("截止至") + dashDateToChineseDate(currentDate)
                               + QStringLiteral("，公司股东总体户均持股") + wholeGrouped(total.current) + QStringLiteral("股，较对比期")
                               + change(total.change, QStringLiteral("。"));
    // With no split the placeholder still receives a value, an empty text, in the same paste as
    // the overall sentence.
    const QString split = noSplit ? QString()
                                  : kIndent + QStringLiteral("其中，机构股东户均持股") + wholeGrouped(organization.current)
                                        + QStringLiteral("股，较对比期") + change(organization.change, QStringLiteral("；"))
                                        + QStringLiteral("自然人股东户均持股") + wholeGrouped(person.current)
                                        + QStringLiteral("股，较对比期") + change(person.change, QStringLiteral("。"));
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("b53"),
        {{QStringLiteral("holdingAvgDescribe"), holdingAvg}, {QStringLiteral("perAndOrgHoldingAvgDescribe"), split}});
    WORD_LOG(LOG_TAG_WORD_PROCESS, "%s", "户均持股情况描述 结束");
    emit valueChangedProgress();
}
