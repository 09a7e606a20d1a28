/*
 * Writes the parts two report builders have in common, by filling named items of a Word template
 * through the writer and by drawing charts into picture files. A builder finds the template with
 * templateFile(), loads it with loadTemplate() and then fills the title, sections and table rows;
 * figures arrive ready formatted and are not calculated here. Each chart has an arrange function
 * for the layout and a draw function that builds the chart, arranges it and hands it to
 * savePicture(), which throws on failure. SectionClock is passed along to time the sections as
 * they are written.
 */
#include "reportbuilderkit.h"

#include "common/AppConfig.h"
#include "common/DateHelpers.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"
#include "forms/report/reportcharts.h"
#include "forms/report/reporttext.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QFileInfo>

namespace reportkit {

// Closes a section still open before the name is replaced and the timer restarted; in the other
// order its time would be lost. An empty name means that no section is open, so a section begun
// with an empty name is never recorded.
void SectionClock::begin(const QString &name)
{
    end();
    m_section = name;
    m_clock.start();
}

// Adds the elapsed milliseconds and clears the name, so a second end() in a row adds nothing.
void SectionClock::end()
{
    if (!m_section.isEmpty())
        m_times << qMakePair(m_section, m_clock.elapsed());
    m_section.clear();
}

// A section that is not chosen leaves the clock untouched, so one opened earlier with begin()
// keeps running. If write() throws, end() is not reached and the section stays open until the next
// begin(), end() or clear().
void SectionClock::run(bool chosen, const QString &name, const std::function<void()> &write)
{
    if (!chosen)
        return;
    begin(name);
    write();
    end();
}

QString companyName()
{
    return g_appConfig ? g_appConfig->companyName : QString();
}

// A given templatePath that does not exist gives an empty result; there is no fallback to the
// temporary folder. The file name is appended without a separator, so the temporary folder path
// has to end with one.
QString templateFile(const QString &templatePath, const QString &fileName)
{
    const QString path = templatePath.isEmpty() ? getTempFolderPath() + fileName : templatePath;
    if (QFileInfo(path).isFile())
        return path;
    LOG_WRITE(LOG_TAG_WORD_END, "Error:template missing %s", path.toUtf8().constData());
    return QString();
}

void loadTemplate(WordTemplateWriter *writer, const QString &path)
{
    writer->load(path);
    // The header value is only set, not pasted, unlike the body items. It comes after load()
    // because it belongs to the template just opened.
    writer->setClipboardValue(QStringLiteral("_header"), QStringLiteral("companyName"), companyName());
}

// Item b2 is pasted in both cases; on false the notice takes the place of the figures and the
// caller should leave them out.
bool openTypeShares(WordTemplateWriter *writer, const QStringList &counts, const QString &resetItem)
{
    writer->paste(QStringLiteral("b2"));
    for (int i = 0; i < 8; ++i)
        if (counts.value(i) != QLatin1String("0"))
            return true;
    writer->setClipboardValueAndPaste(resetItem, QStringLiteral("reset"),
                                      reporttext::kIndent
                                          + QStringLiteral("【请设置机构和个人户数，机构和个人持股合计数！再重新导出报告。】"));
    return false;
}

void writeTitle(WordTemplateWriter *writer, const QString &currentDate, const QString &compareDate)
{
    writer->setClipboardValueAndPaste(QStringLiteral("a1"), QStringLiteral("currentDate"), dashDateToChineseDate(currentDate));
    writer->setClipboardValueAndPaste(QStringLiteral("a2"), QStringLiteral("compareDate"), dashDateToChineseDate(compareDate));
    writer->setClipboardValueAndPaste(QStringLiteral("a3"), QStringLiteral("companyName"), companyName());
}

// Both kinds together are tested first, since either single test would also match that case. With
// neither event the result is empty.
QString eventNoticeEnd(bool bonus, bool conversion)
{
    if (bonus && conversion)
        return QStringLiteral("以上日期公司实施送股和转增股本，系统已自动剔除该因素对股份变动的影响！");
    if (bonus)
        return QStringLiteral("以上日期公司实施送股，系统已自动剔除该因素对股份变动的影响！");
    if (conversion)
        return QStringLiteral("以上日期公司实施转增股本，系统已自动剔除该因素对股份变动的影响！");
    return QString();
}

// The number of the referenced chapter depends on which of the first three chapters are written,
// so the flags must be those of the same export. The reference goes before the colon:
// "股份变动数量前10名的机构情况如下", the reference, then "：".
QString topChangesSentence(const QString &who, bool chapterOne, bool chapterTwo, bool chapterThree)
{
    return reporttext::kIndent + QStringLiteral("股份变动数量前10名的") + who + QStringLiteral("情况如下")
           + reporttext::allChangesReference(reporttext::changesChapterNumber(chapterOne, chapterTwo, chapterThree))
           + QStringLiteral("：");
}

// Trailing slashes are cut and exactly one is put back, so "out" and "out//" with "a.png" both
// give "out/a.png". A folder of "/" shrinks to nothing and still gives "/a.png".
QString picturePath(const QString &folder, const QString &fileName)
{
    QString base = folder.isEmpty() ? getTempFolderPath() : folder;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + fileName;
}

// The exception carries the path and the error number out to the page, and it leaves the section
// being written at once, so the closing log line appears only after a picture was saved.
void savePicture(ReportChartBase &chart, const QString &path)
{
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "导出图形 开始");
    int savedErrno = 0;
    if (!chart.savePicture(path, &savedErrno))
        throw ReportPictureError(path, savedErrno);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "导出图形 结束");
}

// Appends to the three series and does not clear them, so a second call extends the picture. Each
// row adds one entry to every series, which keeps them equally long. With columns 2 and 3, the row
// "基金", 5, 12.5, 30 gives the label "基金", a bar of 12.5 and a line point of 30. A missing column
// or text that is no plain number, such as "1,234", becomes 0.
void BarLinePicture::takeRows(const QList<QVariantList> &rows, int barColumn, int lineColumn)
{
    for (const QVariantList &row : rows) {
        labels << row.value(0).toString();
        bars << row.value(barColumn).toDouble();
        line << row.value(lineColumn).toDouble();
    }
}

// Works on a chart the caller owns and writes no file, so the layout can be used without
// drawBarLine(). The series are set up first, the value labels that belong to them last.
void arrangeBarLine(ReportBarLineChart &chart, const BarLinePicture &p)
{
    chart.setBars();
    chart.setLine();
    chart.setXAxis(p.xRotation);
    chart.setBarAxis();
    chart.setLineAxis();
    chart.setLegend();
    chart.setTitle();
    chart.addBarLabels(p.barPercent, p.barDecimals, p.barRotation, p.barPlacement);
    chart.addLineLabels(p.linePercent, p.lineDecimals, p.linePlacement);
}

void drawBarLine(const BarLinePicture &p, const QString &path)
{
    // Watch the argument order: the values go in as bars then line, but the names as line then
    // bars. Both names are strings, so a swap would compile and mislabel the legend.
    ReportBarLineChart chart(p.labels, p.bars, p.line, p.title, p.lineName, p.barName, p.size);
    arrangeBarLine(chart, p);
    savePicture(chart, path);
}

// Only the layout is set here; the shares and texts were given to the chart when it was
// constructed.
void arrangeHolderTypeShares(ReportStackedBarChart &chart)
{
    chart.setLowerBars();
    chart.setUpperBars();
    chart.setXAxis(0);
    chart.setValueAxis();
    chart.setLegend();
    chart.setTitle();
    chart.addLowerBarLabels(2, 0);
    chart.addUpperBarLabels(2);
}

void arrangeAverageHoldings(ReportGroupedBarChart &chart)
{
    chart.setFirstBars();
    chart.setSecondBars();
    chart.setXAxis(0);
    chart.setValueAxis();
    chart.setLegend();
    chart.setTitle();
    chart.addFirstBarLabels(0, 0);
    chart.addSecondBarLabels(0);
}

// Each vector holds one holder type over the two dates, current date first. With organization {60,
// 55} and person {40, 45} the bar "本期" stacks 60 and 40, the bar "对比期" 55 and 45.
void drawHolderTypeShares(const QVector<double> &organization, const QVector<double> &person, const QString &path)
{
    const QStringList labels{QStringLiteral("本期"), QStringLiteral("对比期")};
    ReportStackedBarChart chart(labels, organization, person, QStringLiteral("机构与自然人持股比例对比图"),
                                QStringLiteral("机构股东"), QStringLiteral("自然人股东"), QSize(650, 350));
    arrangeHolderTypeShares(chart);
    savePicture(chart, path);
}

// The vectors are turned round compared with drawHolderTypeShares(): each holds one date, with
// institutions first and natural persons second. With current {50000, 1200} and compare {48000,
// 1300} the first group shows 50000 beside 48000.
void drawAverageHoldings(const QVector<double> &current, const QVector<double> &compare, const QString &path)
{
    const QStringList labels{QStringLiteral("机构户均持股(股)"), QStringLiteral("自然人户均持股(股)")};
    ReportGroupedBarChart chart(labels, current, compare, QStringLiteral("机构/自然人户均持股对比图"), QStringLiteral("本期"),
                                QStringLiteral("对比期"), QSize(650, 350));
    arrangeAverageHoldings(chart);
    savePicture(chart, path);
}

// Both vectors need six values in the order of the labels, largest holding size first and without
// a total. The legend calls them shares ("占比"), so percentages are expected and not counts.
void drawHoldingDistribution(const QString &range, const QVector<double> &holders, const QVector<double> &holdings,
                             const QString &path)
{
    static const QStringList labels{QStringLiteral("1亿股以上"),       QStringLiteral("1000万股~1亿股"),
                                    QStringLiteral("100万股~1000万股"), QStringLiteral("50万股~100万股"),
                                    QStringLiteral("10万股~50万股"),    QStringLiteral("10万股以下")};
    BarLinePicture p;
    p.labels = labels;
    p.bars = holders;
    p.line = holdings;
    p.title = QStringLiteral("前") + range + QStringLiteral("名股东持股分布图");
    p.lineName = QStringLiteral("持股占比");
    p.barName = QStringLiteral("股东占比");
    p.size = QSize(650, 450);
    p.xRotation = -45;
    p.barPercent = 1;
    p.linePercent = 1;
    drawBarLine(p, path);
}

// The index must be 0 to 3; it is not checked. Entry i belongs to section 4-(i+1) and prefix "e"
// plus i+1, so the entries cannot be reordered on their own. The reference stays valid for the
// whole run because the table is static.
const ImportantClass &importantClass(int index)
{
    static const ImportantClass classes[4] = {
        {{"06", "07", "08"}, "e1", {"totalFundHolderDescribe", "diffFundHolderDescribe", "sumFundHolderDescribe"},
         "本期基金产品合计", "    本期无基金持股变化情况", "基金持股变化情况表格设置"},
        {{"05"}, "e2", {"totalSolnsFundHolderDescribe", "diffSoInsFundHolderDescirbe", "sumSoInsFundHolderDescribe"},
         "本期社保基金合计", "    本期无社保基金持股变化情况。", "社保基金持股变化情况表格设置置"},
        {{"03", "04"}, "e3", {"totalZjhjHolderDescribe", "diffZjhjHolderDescribe", "sumZjhjHolderDescribe"},
         "本期证金公司和汇金公司合计", "    本期无证金公司和汇金公司持股变化情况。", "证金和汇金公司持股变化情况表格设置"},
        {{"26", "28"}, "e4", {"totalQFIIHolderDescribe", "diffQFIIHolderDescribe", "sumQFIIHolderDescribe"},
         "本期QFII和RQFII合计", "    本期无QFII和RQFII持股变化情况。", "QFII和RQFII持股变化情况表格设置"}};
    return classes[index];
}

// The chapter head "e" is pasted even when none of the four is chosen, so the caller decides
// whether the chapter is written at all. For i = 2 the section is timed as "4-3" and block(2)
// writes it. run() calls the lambda before returning, so capturing block by reference is enough.
void writeImportantClasses(WordTemplateWriter *writer, SectionClock &sections, const bool (&chosen)[4],
                           const std::function<void(int)> &block)
{
    writer->paste(QStringLiteral("e"));
    for (int i = 0; i < 4; ++i)
        sections.run(chosen[i], QStringLiteral("4-%1").arg(i + 1), [&block, i] { block(i); });
}

// The row holds the term, the current figure, the compared figure and the difference, in that
// order; a missing column is written as an empty string.
void termRow(WordTemplateWriter *writer, const QStringList &row)
{
    writer->setClipboardValuesAndPaste(QStringLiteral("b23t"), {{QStringLiteral("contrastTerms"), row.value(0)},
                                                                {QStringLiteral("currentData"), row.value(1)},
                                                                {QStringLiteral("compareData"), row.value(2)},
                                                                {QStringLiteral("different"), row.value(3)}});
}

// Each figure is followed by its own change: holding and diff, then ratio and ratioDiff. All are
// strings, so the compiler does not catch swapped arguments.
void focusRow(WordTemplateWriter *writer, const QString &name, const QString &holding, const QString &diff,
              const QString &ratio, const QString &ratioDiff)
{
    writer->setClipboardValuesAndPaste(QStringLiteral("b32t"), {{QStringLiteral("holderClassName"), name},
                                                                {QStringLiteral("curHoldingCount"), holding},
                                                                {QStringLiteral("diffCount"), diff},
                                                                {QStringLiteral("curRatio"), ratio},
                                                                {QStringLiteral("diffRatio"), ratioDiff}});
}

// The difference is written as passed, so the caller must have taken it from the same two figures,
// for example "50,000", "48,000" and "2,000".
void averageRow(WordTemplateWriter *writer, const QString &name, const QString &current, const QString &compare,
                const QString &diff)
{
    writer->setClipboardValuesAndPaste(QStringLiteral("b51t"), {{QStringLiteral("holderTypeName"), name},
                                                                {QStringLiteral("currentData"), current},
                                                                {QStringLiteral("compareData"), compare},
                                                                {QStringLiteral("different"), diff}});
}

// The rank comes straight after the name here, whereas fundChangeRow() has the number of accounts
// in between.
void holderChangeRow(WordTemplateWriter *writer, const QString &name, const QString &rank, const QString &current,
                     const QString &compare, const QString &diff, const QString &type)
{
    writer->setClipboardValuesAndPaste(QStringLiteral("b63t"), {{QStringLiteral("holderName"), name},
                                                                {QStringLiteral("currentRank"), rank},
                                                                {QStringLiteral("curData"), current},
                                                                {QStringLiteral("compareData"), compare},
                                                                {QStringLiteral("different"), diff},
                                                                {QStringLiteral("diffType"), type}});
}

// Has the fields of holderChangeRow() plus holderCount, and names the holder in fundName, so the
// items b63t and b66t cannot stand in for each other.
void fundChangeRow(WordTemplateWriter *writer, const QString &name, const QString &accounts, const QString &rank,
                   const QString &current, const QString &compare, const QString &diff, const QString &type)
{
    writer->setClipboardValuesAndPaste(QStringLiteral("b66t"), {{QStringLiteral("fundName"), name},
                                                                {QStringLiteral("holderCount"), accounts},
                                                                {QStringLiteral("currentRank"), rank},
                                                                {QStringLiteral("curData"), current},
                                                                {QStringLiteral("compareData"), compare},
                                                                {QStringLiteral("different"), diff},
                                                                {QStringLiteral("diffType"), type}});
}

// The columns are not read in sequence: 0 to 3 are number, type, count and holding, and 5 is the
// change of the count. Column 4 is passed over; the ratio shown is the argument, as is mom.
void structureRow(WordTemplateWriter *writer, const QStringList &row, const QString &ratio, const QString &mom)
{
    writer->setClipboardValuesAndPaste(QStringLiteral("c11t"), {{QStringLiteral("num"), row.value(0)},
                                                                {QStringLiteral("holderType"), row.value(1)},
                                                                {QStringLiteral("count"), row.value(2)},
                                                                {QStringLiteral("countDiff"), row.value(5)},
                                                                {QStringLiteral("curHoldingCount"), row.value(3)},
                                                                {QStringLiteral("curRatio"), ratio},
                                                                {QStringLiteral("mom"), mom}});
}

// The first six captions match the classes of drawHoldingDistribution() by index but are spelled
// differently ("1,000万股" against "1000万股"), so the two lists should be matched by position and not
// by text. The seventh is the total row, which the picture does not have.
const QStringList &distributionCaptions()
{
    static const QStringList captions{QStringLiteral("1亿股以上"),         QStringLiteral("1,000万股-1亿股"),
                                      QStringLiteral("100万股-1,000万股"), QStringLiteral("50万股-100万股"),
                                      QStringLiteral("10万股-50万股"),     QStringLiteral("10万股以下"),
                                      QStringLiteral("合计")};
    return captions;
}

// The item is a parameter because two tables share this row, so both items must keep the same five
// field names.
void distributionRow(WordTemplateWriter *writer, const QString &item, const QString &name, const QString &holders,
                     const QString &holdersRatio, const QString &holding, const QString &holdingRatio)
{
    writer->setClipboardValuesAndPaste(item, {{QStringLiteral("classify"), name},
                                              {QStringLiteral("holderCount"), holders},
                                              {QStringLiteral("holderCountRatio"), holdersRatio},
                                              {QStringLiteral("holdingCount"), holding},
                                              {QStringLiteral("totalCountRatio"), holdingRatio}});
}

// The two classes are named by the caller and quoted as given. With range "100", "10万股以下" and
// "1亿股以上" the sentence says that among the top 100 most holders are in the first class and the
// largest holding is in the second. Empty names would leave empty quotation marks.
void distributionSentence(WordTemplateWriter *writer, const QString &item, const QString &range,
                          const QString &mostHolders, const QString &largestHolding)
{
    writer->setClipboardValueAndPaste(item, QStringLiteral("holderDistributionDescribe"),
                                      reporttext::kIndent + QStringLiteral("其中，前") + range
                                          + QStringLiteral("名股东中以持有“") + mostHolders
                                          + QStringLiteral("”的股东数量最多，持有“") + largestHolding
                                          + QStringLiteral("”的股东持股数量最多。"));
}

} // namespace reportkit

// templateWriter starts as null, so the builder must have set it and loaded the template first.
// The progress step is sent only after the three title items are written.
void ReportBuilderBase::exportPart0_ReportTitle(const QString &currentDate, const QString &compareDate)
{
    reportkit::writeTitle(templateWriter, currentDate, compareDate);
    emit valueChangedProgress();
}
