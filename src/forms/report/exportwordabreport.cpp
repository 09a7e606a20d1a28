/*
 * Builds the A+B holder report by filling a Word template: figures for two dates are read through
 * reportQuery, turned into sentences and table cells, and handed to templateWriter under the names
 * of template items. exportWordForAB is the entry; it resets the state of an earlier run, loads
 * the template, reads the share totals and factors, loads m_changes and then runs the chosen
 * chapters, which run their chosen sections. The dates, showRange, showCount and the part flags
 * have to be set before that call. currentTotalCount and compareTotalCount are the bases of most
 * ratios, and m_changes supplies changes between the dates, so both must be ready before a section
 * starts. A base of 0 is a legal state throughout: table cells then show "--", while sentences
 * count the ratio as 0.
 */
#include "exportwordabreport.h"

#include "DBSrc/dbabholdingfigures.h"
#include "common/AppConfig.h"
#include "common/DateHelpers.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/report/exportwordcommonreport.h"
#include "forms/report/reportcharts.h"
#include "forms/report/reporttext.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <cmath>

// Looked up together with templatePath by reportkit::templateFile; when that lookup gives an empty
// path, exportWordForAB ends with 0 before it has loaded or pasted anything.
const QString exportWordForABCommonReport::templateFileName = QStringLiteral("exportWordTemplateAB.docx");

namespace {

using Fields = QMap<QString, QString>;

// Opens the paragraphs of the report text. Several literals of section 3-3, of mostChanged and of
// the totals in exportHolderGroups carry the same four spaces inside the string, so a new width
// has to be set there as well.
const QString kIndent = QStringLiteral("    ");
// More than a display text: cellPct and section 2-1 compare values with it to decide whether a
// percent sign follows. Another placeholder here must still equal what the structure rows of the
// query contain for a missing ratio.
const QString kDash = QStringLiteral("--");

// Takes text, not a number, so that query results can be passed straight on; a qint64 goes through
// num first and a double through numD.
QString fmtK(const QString &value) { return formatThousands(value, 0); }
QString num(qint64 value) { return QString::number(value); }
QString numD(double value) { return wholeNumberText(value); }
qint64 int64(const QString &value) { return parseIntegerText(value.trimmed()); }
double d(const QString &value) { return parseDecimalText(value); }
// Used where the wording already gives the direction: "减少" followed by "-1,200" would state the
// fall twice. It removes each minus in the text, not just a leading one, so kDash put through it
// would end up empty.
QString noMinus(QString value) { return value.remove(QLatin1Char('-')); }
// Tests against "0.0000" in changeClause and section 3-1 depend on this exact form. With another
// number of decimals those comparisons would stop matching, and a change too small to show would
// be printed as a row of zeros.
QString fixed4(double value) { return abreport::fixed4(value); }

// A ratio in a sentence: "0.0000" without a base.
QString pctS(double holding, double total) { return abreport::pct(holding, total); }
// A ratio in a table cell: "--" without a base, else the ratio and "%".
QString cellPct(double holding, double total)
{
    // kDash is handed in as the result for a missing base, and the comparison afterwards keeps the
    // percent sign away from it; otherwise the cell would read "--%".
    const QString r = abreport::pct(holding, total, kDash);
    return r == kDash ? r : r + QLatin1Char('%');
}
// holding × 100 ÷ total; 0 without a base (the arithmetic of sentences).
double share(double holding, double total) { return total == 0 ? 0.0 : holding * 100 / total; }
// The difference of two dates' ratios in a table cell: "--" when a base is missing.
QString cellRatioDiff(double h1, double t1, double h2, double t2)
{
    // One missing base is enough for the dash. Counting it as 0 would present the whole ratio of
    // the other date as a change.
    if (t1 == 0 || t2 == 0)
        return kDash;
    // The two ratios are subtracted unrounded and rounded once. Holdings of 30 out of 200 now and
    // 20 out of 200 before give 15 - 10, shown as "5.0000%".
    return fixed4(h1 * 100 / t1 - h2 * 100 / t2) + QLatin1Char('%');
}
// The same in a sentence: missing bases count 0.
QString sentenceRatioDiff(double h1, double t1, double h2, double t2) { return fixed4(share(h1, t1) - share(h2, t2)); }

// "增加n股。" / "减少n股。" / the steady text, by the sign of a change.
QString changeWords(qint64 change, const QString &up, const QString &down, const QString &steady, const QString &unit,
                    const QString &end)
{
    // The number is made positive before it is formatted, because up and down carry the direction:
    // a change of -1200 gives the down text, then 1200 formatted, then unit and end.
    if (change > 0)
        return up + fmtK(num(change)) + unit + end;
    if (change < 0)
        return down + fmtK(num(-change)) + unit + end;
    // Returned without unit or end, so the steady text a caller passes must bring its own
    // punctuation. That is why callers give "持平。" in one place and "持平；" in another.
    return steady;
}

} // namespace

exportWordForABCommonReport::exportWordForABCommonReport() = default;
exportWordForABCommonReport::~exportWordForABCommonReport() = default;

// Makes no check of its own and answers false in every case. The tests of the dates and their
// holdings are done in runAB before it creates the builder.
bool exportWordForABCommonReport::exportWordBeforeCheck()
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    LOG_WRITE(LOG_TAG_WORD_END, "Return:%s", "0");
    return false;
}

// Progress reaches the page through this signal, which runAB connects for the time of the export.
// A section emits it once on either way out, also when it stops early for lack of data, so a new
// early return needs a call too.
void exportWordForABCommonReport::step()
{
    emit valueChangedProgress();
}

// Needs m_changes loaded, because the query takes it as an argument. The result refers to the
// member itself and stays valid until the next export clears the list; a section that wants to
// alter rows has to copy them first, as 1-6(2) does.
const QList<ABInstitutionRow> &exportWordForABCommonReport::fundCompanies()
{
    // Sections 1-6, 3-2 and 3-3 read the same institutions: once per export.
    if (!m_fundCompaniesRead) {
        // showRange is held as text because it goes into sentences as it stands; this query wants
        // the number, hence the conversion.
        m_fundCompanies = reportQuery->getFundCompanyList(currentDate, compareDate, m_changes, int(int64(showRange)));
        // A flag of its own is needed because an empty list is a valid answer. Testing the list
        // for emptiness instead would repeat the query in each section whenever there are no
        // institutions.
        m_fundCompaniesRead = true;
    }
    return m_fundCompanies;
}

// Returns 1 when the report has been written into the template and 0 when no template file was
// found; runAB takes anything but 1 as a failed build. The int parameter has no influence on the
// result.
int exportWordForABCommonReport::exportWordForAB(int)
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    // The state of an earlier run is dropped first, so one builder can export again with other
    // dates. The institutions are the critical part: left in place, they would bring the holdings
    // of the former dates into the new report.
    m_sections.clear();
    m_fundCompaniesRead = false;
    m_fundCompanies.clear();
    // The query object remains in the member after the export, which lets unmatchedOrgCount use it
    // once the report is written.
    reportQuery.reset(new dbExportWordForABReport);
    templateWriter = WordTemplateWriter::instance();
    const QString path = reportkit::templateFile(templatePath, templateFileName);
    // Left before the "frame" section is begun and before the writer loads anything, so there is
    // nothing to close or undo on this path.
    if (path.isEmpty())
        return 0;
    m_sections.begin(QStringLiteral("frame"));
    reportkit::loadTemplate(templateWriter, path);
    // Every section reads the holdings of the two dates grouped per holder: they are grouped
    // once for the whole report and kept while the builder lives (a failure is a failed reading
    // of the report).
    reportQuery->keepDateViews(currentDate, compareDate);
    // These totals have to be in place before any chapter runs: they are the divisors of the
    // ratios in chapters three and four and arguments of several queries. A value of 0 is kept as
    // it is and means "no base" further on.
    currentTotalCount = reportQuery->getTotalCount(currentDate);
    compareTotalCount = reportQuery->getTotalCount(compareDate);
    exportPart0_ReportTitle(currentDate, compareDate);
    templateWriter->setUpdateTocMethod(wordInstalled ? 2 : 1);
    // The settings pointer may be null. The codes are then empty strings and the export goes on,
    // so the two factor queries have to cope with an empty code.
    const QString codeA = g_appConfig ? g_appConfig->aShareCode : QString();
    const QString codeB = g_appConfig ? g_appConfig->bShareCode : QString();
    // The factors are kept in members because they are used three times: for m_changes, for the
    // adjusted changes of sections 1-2 and 1-5, and to decide whether the event notice is written
    // at all.
    aShareFactors = reportQuery->getStockDividendList(currentDate, compareDate, codeA);
    bShareFactors = reportQuery->getStockDividendList(currentDate, compareDate, codeB);
    // Has to come after the factors are read and before the chapters run. Sections ask this object
    // for changes, for comparison holdings and for the tolerance, and fundCompanies passes it to
    // its query.
    m_changes.load(currentDate, compareDate, aShareFactors, bShareFactors);
    setExportWordParts();
    m_sections.end();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
    // The exact value matters to the caller, which compares it with 1 instead of testing for
    // non-zero.
    return 1;
}

// Counts for the dates held in the builder, not for dates given by the caller. After an export
// these are the dates the report was written for, as long as nobody has changed the members in
// between.
QString exportWordForABCommonReport::unmatchedOrgCount(const QString &range)
{
    // Creates a query when no export has run yet, so the count does not depend on exportWordForAB
    // having been called.
    if (!reportQuery)
        reportQuery.reset(new dbExportWordForABReport);
    return reportQuery->getUnmatchedOrgCount(currentDate, compareDate, range);
}

void exportWordForABCommonReport::setExportWordParts()
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    // A factor in one share class is enough for the notice. When both lists are empty the notice
    // item is not written by this method. It stands before the chapters, and is not tied to a part
    // flag.
    if (!aShareFactors.isEmpty() || !bShareFactors.isEmpty())
        exportPart0_EventInfoDescribe();
    using Self = exportWordForABCommonReport;
    // Each flag stands beside the method it switches on, in the order of the report. A new chapter
    // needs its pair here, otherwise its flag has no effect.
    reportkit::writeChosen<Self>(this, {{part1, &Self::exportPart1_HolderInfoSituation},
                                        {part2, &Self::exportPart2_HolderStructure},
                                        {part3, &Self::exportPart3_HolderInfoCompare},
                                        {part4, &Self::exportPart4_ImportantHolderInfoCompare}});
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

// ---- frame ----

void exportWordForABCommonReport::exportPart0_EventInfoDescribe()
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    const QString codeA = g_appConfig ? g_appConfig->aShareCode : QString();
    const QString codeB = g_appConfig ? g_appConfig->bShareCode : QString();
    // An entry has the date text at position 0 and the kind of event as text at position 1. Both
    // classes are read before the text is put together, since the closing words depend on the
    // kinds found in either.
    const QList<QStringList> aEvents = reportQuery->getStockDividendDateListForPromptInfo(currentDate, compareDate, codeA);
    const QList<QStringList> bEvents = reportQuery->getStockDividendDateListForPromptInfo(currentDate, compareDate, codeB);
    QString text = QStringLiteral("温馨提示：\n") + kIndent;
    // Shared by both calls of the lambda below: one event of a kind in A or in B is enough, and a
    // later event never clears a flag again.
    bool bonus = false, conversion = false;
    // Appends one share class to the text and leaves no trace of a class without events, so no
    // empty brackets appear. Two A-share dates give "A股（date1，date2），".
    auto list = [&](const QString &head, const QList<QStringList> &events) {
        if (events.isEmpty())
            return;
        text += head;
        for (int i = 0; i < events.size(); ++i) {
            // A search within the text, not an equality test, so an entry that names both kinds
            // sets both flags.
            bonus = bonus || events.at(i).value(1).contains(QLatin1String("167"));
            conversion = conversion || events.at(i).value(1).contains(QLatin1String("169"));
            text += events.at(i).value(0);
            // The comma goes between dates but not behind the last one, where the closing bracket
            // follows.
            if (i + 1 < events.size())
                text += QStringLiteral("，");
        }
        text += QStringLiteral("），");
    };
    list(QStringLiteral("A股（"), aEvents);
    list(QStringLiteral("B股（"), bEvents);
    // The class lists end with a comma, so this closing part must continue the sentence; which
    // words it uses depends on the two flags.
    text += reportkit::eventNoticeEnd(bonus, conversion);
    templateWriter->setClipboardValueAndPaste(QStringLiteral("I001"), QStringLiteral("eventInfoDescribe"), text);
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

// ---- chapter one ----

void exportWordForABCommonReport::exportPart1_HolderInfoSituation()
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    // The chapter's own item is pasted before its sections, which are placed by item names that
    // start with the same letter.
    templateWriter->paste(QStringLiteral("b"));
    // Read once and shared by four sections. The list holds pairs, current date first and
    // comparison date second: 0/1 accounts of natural persons, 2/3 their shares, 4/5 accounts of
    // institutions, 6/7 their shares, 8/9 accounts in total, 10/11 total shares. The sections
    // address these positions directly, so the order is a contract with the query.
    const QStringList totals = reportQuery->getHolderCountAndRatioByDate(currentDate, compareDate);
    // The lambdas hold totals by reference. They have to be called before this method returns and
    // must not be stored for later.
    m_sections.run(part1_1, QStringLiteral("1-1"), [&] { exportPart1_1_HolderInfoSituation(totals); });
    m_sections.run(part1_2, QStringLiteral("1-2"), [&] { exportPart1_2_HolderInfoSituation(totals); });
    m_sections.run(part1_5, QStringLiteral("1-5"), [&] {
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "1-5部分 户均持股情况 开始");
        exportPart1_5_HolderInfoSituation(totals);
    });
    // This log line stands outside a run call because 1-6 consists of two runs under the same
    // flag; without the test it would be written for a section that was not chosen.
    if (part1_6)
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "1-6部分 股东变化概况 开始");
    m_sections.run(part1_6, QStringLiteral("1-6(1)"), [&] { exportPart1_6_1_HolderInfoSituation(totals); });
    m_sections.run(part1_6, QStringLiteral("1-6(2)"), [&] { exportPart1_6_2_HolderInfoSituation(totals); });
    // The focus list is read inside the lambda, unlike totals, because no other section needs it
    // and the query would be wasted when 1-3 is not chosen.
    m_sections.run(part1_3, QStringLiteral("1-3"), [&] {
        exportPart1_3_HolderInfoSituation(reportQuery->getHolderFocusList(currentDate, compareDate, showRange, m_changes,
                                                                          currentTotalCount, compareTotalCount));
    });
    // The chapter counts as a progress step of its own, on top of the steps of its sections.
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

void exportWordForABCommonReport::exportPart1_1_HolderInfoSituation(const QStringList &t)
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("b1"));
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "总户数情况--正文开始");
    QString text = kIndent + QStringLiteral("截止至") + dashDateToChineseDate(currentDate) + QStringLiteral("，公司总股本为")
                   + fmtK(t.value(10)) + QStringLiteral("股，公司股东总户数") + fmtK(t.value(8)) + QStringLiteral("户，");
    // Parsed to whole numbers for the comparison, while the sentence formats the original text.
    // With 1200 accounts now and 1000 before, the clause reports an increase of 200.
    const qint64 now = int64(t.value(8)), before = int64(t.value(9));
    // In both unequal branches the smaller number is subtracted from the larger, so the difference
    // is positive and no sign has to be removed from the text.
    if (now > before)
        text += QStringLiteral("较对比期增加") + fmtK(num(now - before)) + QStringLiteral("户；");
    else if (now == before)
        text += QStringLiteral("与对比期持平；");
    else
        text += QStringLiteral("较对比期减少") + fmtK(num(before - now)) + QStringLiteral("户。");
    templateWriter->setClipboardValueAndPaste(QStringLiteral("b11"), QStringLiteral("totalHolderDescribe"), text);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "总户数情况--正文结束");
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

void exportWordForABCommonReport::exportPart1_2_HolderInfoSituation(const QStringList &t)
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    // A false result means that the section has no table, chart or sentences to write. The
    // progress step is still made before leaving, so the progress does not fall behind the chosen
    // sections.
    if (!reportkit::openTypeShares(templateWriter, t, QStringLiteral("b24r"))) {
        step();
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
        return;
    }
    // Keyed by "ORG" and "PERSON". The share factors go into these changes, so they need not equal
    // the plain difference between positions 6 and 7 or 2 and 3 of t; the sentences below
    // therefore take the change from here and do not subtract.
    const QHash<QString, qint64> changes = getHoldingChangeForAB(currentDate, compareDate, aShareFactors, bShareFactors);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "机构和自然人合计表格设置 开始");
    // The table receives the same changes as the sentences further down, which keeps the two from
    // disagreeing about a change.
    for (const QStringList &row : reportQuery->getHolderCountAndRatioList(t, changes))
        reportkit::termRow(templateWriter, row);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "机构和自然人合计表格设置 结束");

    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "1-2部分 机构与自然人持股比例对比图 开始");
    const auto ratios = reportQuery->getPersonAndOrganHoldingRatioList(currentDate, compareDate);
    QVector<double> lower, upper;
    // The pairs are split into two series of equal length; a point of one belongs to the point at
    // the same index of the other.
    for (const auto &r : ratios) {
        lower << r.first;
        upper << r.second;
    }
    const QString picture = picturePath(QStringLiteral("chartABPart12.png"));
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "导出机构与自然人持股比例对比图形 开始");
    // The picture has to exist as a file before the writer is given its path, so drawing comes
    // before the paste.
    reportkit::drawHolderTypeShares(lower, upper, picture);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "导出机构与自然人持股比例对比图形 结束");
    templateWriter->setClipboardValueAndPaste(QStringLiteral("b22"), QStringLiteral("CustomerPic"), picture);

    // i is the position of the current account count and i + 1 that of the comparison date: 4
    // selects institutions and 0 natural persons. An odd index would compare the wrong values
    // without any error.
    auto accounts = [&](const QString &head, int i) {
        const qint64 now = int64(t.value(i)), before = int64(t.value(i + 1));
        QString s = kIndent + head + fmtK(t.value(i)) + QStringLiteral("户，");
        if (now > before)
            s += QStringLiteral("较对比期增加") + fmtK(num(now - before)) + QStringLiteral("户;");
        else if (now == before)
            s += QStringLiteral("与对比期持平;");
        else
            s += QStringLiteral("较对比期减少") + fmtK(num(before - now)) + QStringLiteral("户;");
        return s;
    };
    // Here i is the position of a share count, 6 or 2. The ratio is taken against the company's
    // total shares at position 10 for either kind of holder, and the change comes in as an
    // argument because it is the adjusted one.
    auto holding = [&](const QString &head, int i, qint64 change) {
        return kIndent + head + fmtK(t.value(i)) + QStringLiteral("股，持股比例为") + pctS(d(t.value(i)), d(t.value(10)))
               + QStringLiteral("%，")
               + changeWords(change, QStringLiteral("较对比期增加"), QStringLiteral("较对比期减少"),
                             QStringLiteral("与对比期持平。"), QStringLiteral("股"), QStringLiteral("。"));
    };
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "替换机构信息 开始");
    // The four texts are collected first and go into item "b21" with a single call, since they are
    // fields of the same item.
    Fields texts;
    texts.insert(QStringLiteral("orgHolderDescribe"), accounts(QStringLiteral("机构股东"), 4));
    texts.insert(QStringLiteral("orgHolderDescribe1"),
                 holding(QStringLiteral("机构股东持有"), 6, changes.value(QStringLiteral("ORG"))));
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "替换机构信息 结束");
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "替换自然人信息 开始");
    texts.insert(QStringLiteral("perHolderDescribe"), accounts(QStringLiteral("自然人股东"), 0));
    texts.insert(QStringLiteral("perHolderDescribe1"),
                 holding(QStringLiteral("自然人股东持有"), 2, changes.value(QStringLiteral("PERSON"))));
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "替换自然人信息 结束");
    templateWriter->setClipboardValuesAndPaste(QStringLiteral("b21"), texts);
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

void exportWordForABCommonReport::exportPart1_3_HolderInfoSituation(const QList<QStringList> &rows)
{
    LOG_WRITE(LOG_TAG_WORD_START, "Param:%d", int(rows.size()));
    templateWriter->paste(QStringLiteral("b3"));
    templateWriter->setClipboardValueAndPaste(QStringLiteral("b31"), QStringLiteral("holderRankTitle"),
                                              QStringLiteral("（1）按股东名次合计情况"));
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "股东集中度表格设置 开始");
    for (const QStringList &row : rows) {
        // The current ratio needs just the current base, whereas the change of the ratio needs
        // both. With a missing comparison total the first cell still shows a figure and the second
        // shows "--".
        const bool noBase1 = currentTotalCount == 0, noBase2 = compareTotalCount == 0;
        reportkit::focusRow(templateWriter, row.value(0), row.value(1), row.value(2),
                            noBase1 ? kDash : row.value(3) + QLatin1Char('%'),
                            (noBase1 || noBase2) ? kDash : row.value(4) + QLatin1Char('%'));
    }
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "股东集中度表格设置 结束");
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "集中度正文 开始");
    const int n = int(int64(showRange));
    // The last argument selects the date, 0 for the current and 1 for the comparison date. Both
    // sums go through m_changes, so they are meant to be compared with each other.
    const qint64 now = reportQuery->getHoldingCountByNeed(currentDate, compareDate, m_changes, n, 0);
    const qint64 before = reportQuery->getHoldingCountByNeed(currentDate, compareDate, m_changes, n, 1);
    const double r1 = share(double(now), double(currentTotalCount));
    const double r2 = share(double(before), double(compareTotalCount));
    // A small difference in shares is not reported as a change; the size of the allowed difference
    // is decided by m_changes and used unchanged here.
    const int tolerance = m_changes.tolerance();
    QString text = kIndent + QStringLiteral("其中前") + showRange + QStringLiteral("名股东合计持有") + fmtK(num(now))
                   + QStringLiteral("股，持股比例为") + fixed4(r1) + QStringLiteral("%，");
    // The limits belong to the steady range. With a tolerance of 5 and 1000 shares before, 1005
    // now still reads as steady, while 1006 is reported as an increase of 6. This test must stay
    // first, because the two branches after it look at the direction alone.
    if (before - tolerance <= now && now <= before + tolerance)
        text += QStringLiteral("与对比期持平，");
    else if (now > before)
        text += QStringLiteral("较对比期增加") + fmtK(num(now - before)) + QStringLiteral("股，");
    else
        text += QStringLiteral("较对比期减少") + noMinus(fmtK(num(now - before))) + QStringLiteral("股，");
    // Judged apart from the share count and without the tolerance, since the ratio can move when
    // the holding does not: 100 shares of 1000 now against 100 of 2000 before are 10 against 5
    // percent, hence more concentrated.
    const double ratioChange = r1 - r2;
    text += ratioChange > 0 ? QStringLiteral("持股趋于集中。")
                            : (ratioChange < 0 ? QStringLiteral("持股趋于分散。") : QStringLiteral("与对比期持平。"));
    templateWriter->setClipboardValueAndPaste(QStringLiteral("b33"), QStringLiteral("focusRatioDocumentsDescribe"), text);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "集中度正文 结束");
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

void exportWordForABCommonReport::exportPart1_5_HolderInfoSituation(const QStringList &t)
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("b5"));
    // Keyed by "ALL", "ORG" and "PERSON". As in 1-2 the share factors take part, so the change
    // column may differ from the difference of the two average columns next to it.
    const QHash<QString, qint64> changes = getAvgHoldingChangeForAB(currentDate, compareDate, aShareFactors, bShareFactors);
    // Takes positions in t, first the shares and then the accounts. 1000 shares over 4 accounts
    // give 250; no accounts give 0 instead of a division by zero.
    auto avg = [&](int holding, int accounts) { return d(t.value(accounts)) == 0 ? 0.0 : d(t.value(holding)) / d(t.value(accounts)); };
    const double all1 = avg(10, 8), all2 = avg(11, 9);
    const double org1 = avg(6, 4), org2 = avg(7, 5);
    const double per1 = avg(2, 0), per2 = avg(3, 1);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "户均持股情况表格设置 开始");
    // The last member of a tuple is the key into changes, so the caption, both averages and the
    // change of a line are kept together. A wrong key would show a change of 0, because value
    // returns that for an unknown key.
    const QList<std::tuple<QString, double, double, QString>> table{
        {QStringLiteral("总户均持股（股）"), all1, all2, QStringLiteral("ALL")},
        {QStringLiteral("机构户均持股（股）"), org1, org2, QStringLiteral("ORG")},
        {QStringLiteral("自然人户均持股（股）"), per1, per2, QStringLiteral("PERSON")}};
    for (const auto &row : table)
        reportkit::averageRow(templateWriter, std::get<0>(row), fmtK(numD(std::get<1>(row))), fmtK(numD(std::get<2>(row))),
                              fmtK(num(changes.value(std::get<3>(row)))));
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "户均持股情况表格设置 结束");
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "户均持股对比图 开始");
    // One kind of holder without an average at both dates leaves nothing to compare, so the chart
    // is dropped. A kind that is missing at one date still gets its chart, with 0 for that date.
    const bool noChart = (per1 == 0 && per2 == 0) || (org1 == 0 && org2 == 0);
    if (noChart) {
        // The item is pasted here without a picture, so it takes its place in the document either
        // way.
        templateWriter->paste(QStringLiteral("b52"));
    } else {
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "1-5部分 机构与自然人户均持股对比图 开始");
        const QString picture = picturePath(QStringLiteral("chartABPart15.png"));
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "导出机构与自然人户均持股对比图 开始");
        // The first list belongs to the current date and the second to the comparison date; within
        // both, institutions come before natural persons. The order must be the same in the two
        // lists.
        reportkit::drawAverageHoldings({org1, per1}, {org2, per2}, picture);
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "导出机构与自然人户均持股对比图 结束");
        templateWriter->setClipboardValueAndPaste(QStringLiteral("b52"), QStringLiteral("CustomerPic"), picture);
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "1-5部分 机构与自然人户均持股对比图 结束");
    }
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "户均持股对比图 结束");
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "户均持股情况描述 开始");
    const QString all = kIndent + QStringLiteral("截止至") + dashDateToChineseDate(currentDate)
                        + QStringLiteral("，公司股东总体户均持股") + fmtK(numD(all1)) + QStringLiteral("股，较对比期")
                        + changeWords(changes.value(QStringLiteral("ALL")), QStringLiteral("增加"), QStringLiteral("减少"),
                                      QStringLiteral("持平。"), QStringLiteral("股"), QStringLiteral("。"));
    // Stays empty when there is no chart, yet is still passed on below, so the field is filled
    // with empty text and not left out.
    QString parts;
    if (!noChart)
        parts = kIndent + QStringLiteral("其中，机构股东户均持股") + fmtK(numD(org1)) + QStringLiteral("股，较对比期")
                + changeWords(changes.value(QStringLiteral("ORG")), QStringLiteral("增加"), QStringLiteral("减少"),
                              QStringLiteral("持平；"), QStringLiteral("股"), QStringLiteral("；"))
                + QStringLiteral("自然人股东户均持股") + fmtK(numD(per1)) + QStringLiteral("股，较对比期")
                + changeWords(changes.value(QStringLiteral("PERSON")), QStringLiteral("增加"), QStringLiteral("减少"),
                              QStringLiteral("持平。"), QStringLiteral("股"), QStringLiteral("。"));
    // Both sentences are fields of one item and are handed over together.
    templateWriter->setClipboardValuesAndPaste(QStringLiteral("b53"), {{QStringLiteral("holdingAvgDescribe"), all},
                                                                       {QStringLiteral("perAndOrgHoldingAvgDescribe"), parts}});
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "户均持股情况描述 结束");
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

void exportWordForABCommonReport::exportPart1_6_1_HolderInfoSituation(const QStringList &t)
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("b6"));
    templateWriter->paste(QStringLiteral("b61"));
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "(1)整体股东变化概况 开始");
    // Just a short name for the member, not a copy.
    const QString &R = showRange;
    // The bases here come from the totals list, positions 10 and 11, and not from
    // currentTotalCount and compareTotalCount.
    const double total1 = d(t.value(10)), total2 = d(t.value(11));

    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前N名最低持股描述");
    // The smallest holding that still belongs to the first N. It is compared with the last holder
    // of the first N at the earlier date, who may be a different holder.
    const double lowest = reportQuery->getBefNLastHoldingInfo(currentDate, R);
    const QString lastId = reportQuery->getBefNLastHolderId(compareDate, R);
    // The earlier holding is taken from m_changes, by the id of that holder, and not from the raw
    // reading, so it stands on the same footing as the other comparison figures. Without such a
    // holder it counts as 0.
    const double lastBefore = lastId.isEmpty() ? 0.0 : double(m_changes.compareCount({lastId}));
    const double g = lowest - lastBefore;
    QString s1 = kIndent + QStringLiteral("本期进入前") + R + QStringLiteral("名股东的最低持股量为") + fmtK(numD(lowest))
                 + QStringLiteral("股，较对比期");
    // The size is tested against the tolerance before the sign is used. With a tolerance of 5, a
    // difference of 4 ends in the steady text and a difference of -20 is reported as a decrease of
    // 20.
    if (std::fabs(g) > m_changes.tolerance() && g > 0)
        s1 += QStringLiteral("增加") + fmtK(numD(g)) + QStringLiteral("股。");
    else if (std::fabs(g) > m_changes.tolerance() && g < 0)
        s1 += QStringLiteral("减少") + fmtK(numD(-g)) + QStringLiteral("股。");
    else
        s1 += QStringLiteral("持平。");

    // The four groups differ by this word alone: "New", "Quit", "Increase" and "Reduction". Dates,
    // range and bases are fixed here, which keeps the groups comparable.
    auto list = [&](const QString &kind) {
        return reportQuery->getAllHoldersInfoList(currentDate, compareDate, kind, R, m_changes, currentTotalCount,
                                                  compareTotalCount);
    };
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前N名新进股东持股描述");
    const auto newRows = list(QStringLiteral("New"));
    QString s2 = kIndent + QStringLiteral("其中，");
    // The empty case needs its own sentence, also because first() below must not be called on an
    // empty list.
    if (newRows.isEmpty()) {
        s2 += QStringLiteral("没有股东新进到前") + R + QStringLiteral("名；");
    } else {
        double s = 0;
        for (const auto &row : newRows)
            s += d(row.P1_totalCount);
        // The first row is presented as the largest holder. Nothing is sorted here, so this rests
        // on the order in which the query returns the rows.
        s2 += QStringLiteral("有") + fmtK(num(newRows.size())) + QStringLiteral("名股东新进到前") + R
              + QStringLiteral("名，合计持有") + fmtK(numD(s)) + QStringLiteral("股，占总股本") + pctS(s, total1)
              + QStringLiteral("%。新进股东中，在本期持股最高为“") + newRows.first().accountName + QStringLiteral("”，持股比例")
              + newRows.first().P1_totalRatio + QStringLiteral("%，排名") + newRows.first().P1_currentRank + QStringLiteral("名；");
    }
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前N名退出股东持股描述");
    const auto quitRows = list(QStringLiteral("Quit"));
    QString s3 = kIndent;
    if (quitRows.isEmpty()) {
        s3 += QStringLiteral("没有股东退出前") + R + QStringLiteral("名；");
    } else {
        double s = 0;
        for (const auto &row : quitRows)
            s += d(row.P2_totalCount);
        // Holders who left have no current position to report, so sum, ratio and rank are taken
        // from the comparison date and the base is total2. The new holders above use the current
        // date and total1.
        s3 += QStringLiteral("有") + fmtK(num(quitRows.size())) + QStringLiteral("名股东退出前") + R
              + QStringLiteral("名，在对比期合计持有") + fmtK(numD(s)) + QStringLiteral("股，占总股本") + pctS(s, total2)
              + QStringLiteral("%。退出股东中，在对比期持股最高为“") + quitRows.first().accountName
              + QStringLiteral("”，持股比例") + quitRows.first().P2_totalRatio + QStringLiteral("%，对比期排名")
              + quitRows.first().P2_currentRank + QStringLiteral("名；");
    }
    // Serves both directions, so the wording for increase and decrease is chosen inside. Only the
    // text changes with the flag; the sums are built alike.
    auto changed = [&](const QList<QCOM_HolderCompareItem> &rows, bool increase) {
        QString s = kIndent;
        // Returning here protects rows.first() further down, which requires at least one row.
        if (rows.isEmpty())
            return s + (increase ? QStringLiteral("没有股东增持公司股份；") : QStringLiteral("没有股东减持公司股份；"));
        // h1 and h2 are used for the ratio alone. The number of shares in the sentence is the sum
        // of the rows' own differences, not h1 - h2.
        double h1 = 0, h2 = 0, c = 0;
        for (const auto &row : rows) {
            h1 += d(row.P1_totalCount);
            h2 += d(row.P2_totalCount);
            c += d(row.difference);
        }
        // Each sum is divided by the total of its own date. With 300 of 1000 now and 200 of 1000
        // before the text is "10.0000"; the percent sign follows in the sentence.
        const QString ratio = sentenceRatioDiff(h1, total1, h2, total2);
        const auto &first = rows.first();
        // The absolute value is printed because the verb already says whether shares were added or
        // given up.
        s += QStringLiteral("有") + fmtK(num(rows.size()))
             + (increase ? QStringLiteral("名股东增持公司股份，合计增持") : QStringLiteral("名股东减持公司股份，合计减持"))
             + fmtK(numD(std::fabs(c))) + QStringLiteral("股，持股比例变动为") + ratio
             + (increase ? QStringLiteral("%。增持股东中，在本期持股最高为“") : QStringLiteral("%。减持股东中，在本期持股最高为“"))
             + first.accountName + QStringLiteral("”，持股比例") + first.P1_totalRatio + QStringLiteral("%，排名")
             + first.P1_currentRank + (increase ? QStringLiteral("名；") : QStringLiteral("名。"));
        return s;
    };
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前N名增持股东持股描述");
    const QString s4 = changed(list(QStringLiteral("Increase")), true);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前N名减持股东持股描述");
    const QString s5 = changed(list(QStringLiteral("Reduction")), false);
    // All six sentences of the overview go into one item, in one call; the last one points to the
    // list that follows and depends on which chapters are in the report.
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("b62"), {{QStringLiteral("befNLastHoldersDescribe"), s1},
                                {QStringLiteral("befNNewHoldersDescribe"), s2},
                                {QStringLiteral("befNQuitHoldersDescribe"), s3},
                                {QStringLiteral("befNAddHoldersDescribe"), s4},
                                {QStringLiteral("befNMinusHoldersDescribe"), s5},
                                {QStringLiteral("top10HoldersDescribe"),
                                 reportkit::topChangesSentence(QStringLiteral("股东"), part1, part2, part3)}});

    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "持股变动前10名列表");
    double sum1 = 0, sum2 = 0;
    qint64 totalChange = 0;
    for (const auto &row : reportQuery->getHoldingChangeTOP10HolderList(currentDate, compareDate, R, m_changes)) {
        // An empty text and "0" both stand for no holding at that date. Such a cell shows "--" and
        // adds nothing to the column sum.
        const bool has1 = !row.P1_totalCount.isEmpty() && row.P1_totalCount != QLatin1String("0");
        const bool has2 = !row.P2_totalCount.isEmpty() && row.P2_totalCount != QLatin1String("0");
        if (has1)
            sum1 += d(row.P1_totalCount);
        if (has2)
            sum2 += d(row.P2_totalCount);
        // v is the figure shown in the change column and type is its label. Both stay empty for a
        // changeType outside "0" to "4".
        QString v, type;
        if (row.changeType == QLatin1String("0")) {
            v = row.difference;
            type = QStringLiteral("稳定");
        } else if (row.changeType == QLatin1String("1")) {
            v = row.difference;
            type = QStringLiteral("增持");
        } else if (row.changeType == QLatin1String("2")) {
            v = row.difference;
            type = QStringLiteral("减持");
        } else if (row.changeType == QLatin1String("3")) {
            // A newcomer had no holding before, so the whole current holding is the change.
            v = row.P1_totalCount;
            type = QStringLiteral("新进");
        } else if (row.changeType == QLatin1String("4")) {
            // A holder who left has given up everything held before, so the minus is put in front
            // of the earlier holding: "500" becomes "-500". The text form is kept because the same
            // v is formatted and parsed below.
            v = QStringLiteral("-") + row.P2_totalCount;
            type = QStringLiteral("退出");
        }
        // Adds what the change column shows, including the full holdings of newcomers and the
        // negative ones of those who left, so the last line agrees with the rows above it.
        totalChange += int64(v);
        reportkit::holderChangeRow(templateWriter, row.accountName, row.P1_currentRank.isEmpty() ? kDash : row.P1_currentRank,
                                   has1 ? fmtK(row.P1_totalCount) : kDash, has2 ? fmtK(row.P2_totalCount) : kDash, fmtK(v),
                                   type);
    }
    // Rank and type have no meaning for a sum, hence the dashes. The holdings appear as numbers
    // here even when they are 0, unlike in the rows.
    reportkit::holderChangeRow(templateWriter, QStringLiteral("合计"), kDash, fmtK(numD(sum1)), fmtK(numD(sum2)),
                               fmtK(num(totalChange)), kDash);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "(1)整体股东变化概况 结束");
    templateWriter->paste(QStringLiteral("b63tBak"));
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

void exportWordForABCommonReport::exportPart1_6_2_HolderInfoSituation(const QStringList &t)
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("b64"));
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "(2)持股机构变化概况 开始");
    const QString &R = showRange;
    const double total1 = d(t.value(10)), total2 = d(t.value(11));
    // Rank by holder name for one date each. The sentences about institutions that left look in
    // the ranks of the comparison date, and the others in those of the current date.
    const QHash<QString, int> ranks1 = reportQuery->getMergeCompanyAndPersonRank(currentDate, R);
    const QHash<QString, int> ranks2 = reportQuery->getMergeCompanyAndPersonRank(compareDate, R);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "取得持股机构列表，并分解为各个类型");
    // A copy on purpose: the loop writes a changeType into its rows, and sections 3-2 and 3-3 read
    // the cached list afterwards.
    QList<ABInstitutionRow> rows = fundCompanies();
    QList<ABInstitutionRow> increased, reduced, entered, left, changedRows;
    for (ABInstitutionRow &row : rows) {
        // Presence at a date is judged by the text "0" alone, because the sums are compared as the
        // query delivers them.
        const bool has1 = row.currentSum != QLatin1String("0"), has2 = row.compareSum != QLatin1String("0");
        const qint64 change = int64(row.change);
        // Direction counts only for institutions present at both dates. An institution with "300"
        // now and "0" before is a newcomer with type "3", whatever its change says. The type is
        // set before the row is appended, because the lists receive copies.
        if (has1 && has2 && change > 0) {
            row.changeType = QStringLiteral("1");
            increased << row;
        } else if (has1 && has2 && change < 0) {
            row.changeType = QStringLiteral("2");
            reduced << row;
        } else if (has1 && !has2) {
            row.changeType = QStringLiteral("3");
            entered << row;
        } else if (!has1 && has2) {
            row.changeType = QStringLiteral("4");
            left << row;
        } else {
            // Reached by institutions that are present at both dates without a change, and by
            // those present at neither. Skipping them keeps them out of the list of the largest
            // changes.
            continue;
        }
        // Holds the four groups together in the order of the query; the list of ten at the end is
        // taken from it.
        changedRows << row;
    }
    // QHash::value gives 0 for a name that is not in the hash. The table further down therefore
    // asks contains first and shows "--" in that case.
    auto rankText = [](const QHash<QString, int> &ranks, const QString &name) { return num(ranks.value(name)); };

    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前N名新进持股机构描述");
    QString t2 = kIndent;
    if (entered.isEmpty()) {
        t2 += QStringLiteral("没有机构新进到前") + R + QStringLiteral("名；");
    } else {
        double s = 0;
        for (const auto &row : entered)
            s += d(row.currentSum);
        // The groups keep the order of the query, so calling the first one the largest depends on
        // that order, as in the holder sentences of 1-6(1).
        const auto &first = entered.first();
        t2 += QStringLiteral("有") + fmtK(num(entered.size())) + QStringLiteral("家机构新进到前") + R
              + QStringLiteral("名，合计持有") + fmtK(numD(s)) + QStringLiteral("股，占总股本") + pctS(s, total1)
              + QStringLiteral("%。新进机构中，在本期合并持股最高为“") + first.companyName
              + QStringLiteral("”，合并后持股比例为") + pctS(d(first.currentSum), total1) + QStringLiteral("%，排名")
              + rankText(ranks1, first.companyName) + QStringLiteral("名；");
    }
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前N名退出持股机构描述");
    QString t3 = kIndent;
    if (left.isEmpty()) {
        t3 += QStringLiteral("没有机构退出前") + R + QStringLiteral("名；");
    } else {
        double s = 0;
        for (const auto &row : left)
            s += d(row.compareSum);
        const auto &first = left.first();
        // Figures of the comparison date throughout: holdings, base total2 and the ranks of that
        // date.
        t3 += QStringLiteral("有") + fmtK(num(left.size())) + QStringLiteral("家机构退出前") + R
              + QStringLiteral("名，在对比期合计持有") + fmtK(numD(s)) + QStringLiteral("股，占对比期总股本") + pctS(s, total2)
              + QStringLiteral("%。退出机构中，在对比期合并持股最高为“") + first.companyName
              + QStringLiteral("”，合并后持股比例") + pctS(d(first.compareSum), total2) + QStringLiteral("%，排名")
              + rankText(ranks2, first.companyName) + QStringLiteral("名；");
    }
    // Works like its namesake in 1-6(1), but on merged institutions: the ratio of the first one is
    // calculated here from its sum, where single holders bring a finished ratio text.
    auto changed = [&](const QList<ABInstitutionRow> &list, bool increase) {
        QString s = kIndent;
        if (list.isEmpty())
            return s + (increase ? QStringLiteral("没有持股机构增持公司股份；") : QStringLiteral("没有持股机构减持公司股份；"));
        double h1 = 0, h2 = 0, c = 0;
        for (const auto &row : list) {
            h1 += d(row.currentSum);
            h2 += d(row.compareSum);
            c += d(row.change);
        }
        const auto &first = list.first();
        s += QStringLiteral("有") + fmtK(num(list.size()))
             + (increase ? QStringLiteral("家机构增持公司股份，合计增持") : QStringLiteral("家机构减持公司股份，合计减持"))
             + fmtK(numD(std::fabs(c))) + QStringLiteral("股，持股比例变动为") + sentenceRatioDiff(h1, total1, h2, total2)
             + (increase ? QStringLiteral("%。增持机构中，本期合并持股最高为“") : QStringLiteral("%。减持机构中，本期合并持股最高为“"))
             + first.companyName + QStringLiteral("”，合并后持股比例") + pctS(d(first.currentSum), total1)
             + QStringLiteral("%，排名") + rankText(ranks1, first.companyName)
             + (increase ? QStringLiteral("名；") : QStringLiteral("名。"));
        return s;
    };
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前N名增持持股机构描述");
    const QString t4 = changed(increased, true);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前N名减持持股机构描述");
    const QString t5 = changed(reduced, false);
    // These fields belong to one item and are filled together; the opening remark tells the reader
    // that holders are counted under their managing company.
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("b65"), {{QStringLiteral("FundsDescribe"), kIndent + QStringLiteral("按持股机构（即归属到上一级管理公司）统计。")},
                                {QStringLiteral("befNNewFundsDescribe"), t2},
                                {QStringLiteral("befNQuitFundsDescribe"), t3},
                                {QStringLiteral("befNAddFundsDescribe"), t4},
                                {QStringLiteral("befNMinusFundsDescribe"), t5},
                                {QStringLiteral("top10FundsDescibe"),
                                 reportkit::topChangesSentence(QStringLiteral("机构"), part1, part2, part3)}});
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "持股机构持股变动前10名列表");
    // Ordered by the size of the change regardless of its sign, so a large exit can stand before a
    // small purchase. The sort is stable: institutions with equal changes keep the order of the
    // query, which keeps the cut after ten repeatable.
    std::stable_sort(changedRows.begin(), changedRows.end(), abreport::orgAbsDiffGreater);
    double sum1 = 0, sum2 = 0, totalChange = 0;
    // Ten rows at most. The sums are built inside this loop and so cover the listed institutions,
    // not all that changed.
    for (int i = 0; i < changedRows.size() && i < 10; ++i) {
        const ABInstitutionRow &row = changedRows.at(i);
        const bool has1 = !row.currentSum.isEmpty() && row.currentSum != QLatin1String("0");
        const bool has2 = !row.compareSum.isEmpty() && row.compareSum != QLatin1String("0");
        if (has1)
            sum1 += d(row.currentSum);
        if (has2)
            sum2 += d(row.compareSum);
        // Same rule as in the holder list: a newcomer shows the full holding and an institution
        // that left shows it with a minus.
        QString v, type;
        if (row.changeType == QLatin1String("1")) {
            v = row.change;
            type = QStringLiteral("增持");
        } else if (row.changeType == QLatin1String("2")) {
            v = row.change;
            type = QStringLiteral("减持");
        } else if (row.changeType == QLatin1String("3")) {
            v = row.currentSum;
            type = QStringLiteral("新进");
        } else {
            // The last branch needs no test, because changedRows received rows of types "1" to "4"
            // and no others.
            v = QStringLiteral("-") + row.compareSum;
            type = QStringLiteral("退出");
        }
        totalChange += d(v);
        // The rank column refers to the current date, so an institution that is not ranked there
        // gets a dash.
        reportkit::fundChangeRow(templateWriter, row.companyName, row.accountCount,
                                 ranks1.contains(row.companyName) ? rankText(ranks1, row.companyName) : kDash,
                                 has1 ? fmtK(row.currentSum) : kDash, has2 ? fmtK(row.compareSum) : kDash, fmtK(v), type);
    }
    reportkit::fundChangeRow(templateWriter, QStringLiteral("合计"), kDash, kDash, fmtK(numD(sum1)), fmtK(numD(sum2)),
                             fmtK(numD(totalChange)), kDash);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "(2)持股机构变化概况 结束");
    templateWriter->paste(QStringLiteral("b66tBak"));
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

// ---- chapter two ----

void exportWordForABCommonReport::exportPart2_HolderStructure()
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("c"));
    m_sections.run(part2_1, QStringLiteral("2-1"), [this] { exportPart2_1_Top100HolderStructure(); });
    // The order inside this lambda is binding: the table step stores holdingDistributionTotal, and
    // the chart step passes it to its query. They also share one flag, so the chart cannot run
    // without the table.
    m_sections.run(part2_2, QStringLiteral("2-2"), [this] {
        exportPart2_2_Top100HolderHoldingDistribution();
        exportPart2_DistributionChart();
    });
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

namespace {
// ", 环比上升x%" and its kin: the change of a ratio against the earlier ratio.
QString changeClause(double c, double p, const QString &end, const QString &steady)
{
    // Change relative to the earlier value, not a difference in points: from 0.50 to 0.55 gives
    // 0.1 and is written as 10 percent. An earlier value of 0 leaves r at 0 and so leads to the
    // steady text.
    const double r = p == 0 ? 0.0 : (c - p) / p;
    const QString k = fixed4(r * 100);
    // The direction is decided on the unrounded value. A rise too small for four decimals keeps
    // the word for rising and drops the figure, so the sentence does not claim a rise of
    // "0.0000%".
    if (r > 0)
        return QStringLiteral("，环比上升") + (k == QLatin1String("0.0000") ? QString() : k + QLatin1Char('%')) + end;
    if (r < 0)
        return QStringLiteral("，环比下降") + (k == QLatin1String("0.0000") ? QString() : noMinus(k) + QLatin1Char('%')) + end;
    // Handed back as it is, so the text must bring its leading comma and its closing mark; the
    // other two results get theirs from this function and from end.
    return steady;
}
} // namespace

void exportWordForABCommonReport::exportPart2_1_Top100HolderStructure()
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    const QList<QStringList> rows = reportQuery->getHolderStructureList(currentDate, compareDate, showRange);
    templateWriter->setClipboardValueAndPaste(QStringLiteral("c1"), QStringLiteral("holderCount"), showRange);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "设置前100名股东构成情况表格 开始");
    for (const QStringList &row : rows) {
        // The query delivers a number, "--" or nothing. A number gets its percent sign here, and
        // the other two both end as "--".
        QString mom = row.value(6);
        if (mom != kDash && !mom.isEmpty())
            mom += QLatin1Char('%');
        else if (mom.isEmpty())
            mom = kDash;
        reportkit::structureRow(templateWriter, row, row.value(4) == kDash ? kDash : row.value(4) + QLatin1Char('%'), mom);
    }
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "设置前100名股东构成情况表格 结束");
    // The four lists have different layouts. C and P hold current shares, current total,
    // comparison shares and comparison total at 0 to 3. O and N start with the number of holders,
    // which moves the same four values to 1 to 4.
    const QStringList C = reportQuery->getHolderTotalInfo(currentDate, compareDate, showRange);
    const QStringList P = reportQuery->getHolderControllingInfo(currentDate, compareDate, showRange);
    const QStringList O = reportQuery->getHolderOrganizationInfo(currentDate, compareDate, showRange);
    const QStringList N = reportQuery->getHolderPersonInfo(currentDate, compareDate, showRange);
    // A plain fraction, not a percentage, and 0 without a base. That is enough for changeClause,
    // where only the relation between the two values counts.
    auto frac = [](const QString &a, const QString &b) { return d(b) == 0 ? 0.0 : d(a) / d(b); };

    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前100名股东构成表正文内容 开始");
    QString total = kIndent + QStringLiteral("截止") + dashDateToChineseDate(currentDate) + QStringLiteral("公司前") + showRange
                    + QStringLiteral("名股东持有") + fmtK(C.value(0)) + QStringLiteral("股，持股比例为")
                    + pctS(d(C.value(0)), d(C.value(1))) + QStringLiteral("%");
    // The comparison is left out when the earlier ratio would itself be shown as "0.0000", since a
    // relative change against it would say nothing. The sentence is then closed with a full stop.
    if (pctS(d(C.value(2)), d(C.value(3))) != QLatin1String("0.0000"))
        total += changeClause(frac(C.value(0), C.value(1)), frac(C.value(2), C.value(3)), QStringLiteral("。"),
                              QStringLiteral("，环比持平。"));
    else
        total += QStringLiteral("。");
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前100名股东构成表正文内容 完了");

    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "控股股东描述 开始");
    QString big = kIndent + QStringLiteral("控股股东持有") + fmtK(P.value(0)) + QStringLiteral("股，持股比例为")
                  + pctS(d(P.value(0)), d(P.value(1))) + QStringLiteral("%");
    // Here the empty text decides whether there is something to compare with. A missing current
    // value counts as 0 instead: against an earlier fraction of 0.5 this gives -1, written as a
    // fall of 100 percent.
    if (!P.value(2).isEmpty() && !P.value(3).isEmpty())
        big += changeClause((P.value(0).isEmpty() || P.value(1).isEmpty()) ? 0.0 : frac(P.value(0), P.value(1)),
                            frac(P.value(2), P.value(3)), QStringLiteral("；"), QStringLiteral("，环比持平；"));
    else
        big += QStringLiteral("；");
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "控股股东描述 完了");

    // Common to institutions and natural persons. end and steady are passed in because the
    // institution sentence ends with a semicolon and the one about persons closes the paragraph
    // with a full stop.
    auto kind = [&](const QStringList &X, const QString &head, const QString &middle, const QString &end,
                    const QString &steady) {
        QString s = kIndent + head + fmtK(X.value(0)) + middle + fmtK(X.value(1)) + QStringLiteral("股，持股比例为")
                    + pctS(d(X.value(1)), d(X.value(2))) + QStringLiteral("%");
        if (!X.value(3).isEmpty() && !X.value(4).isEmpty())
            s += changeClause((X.value(1).isEmpty() || X.value(2).isEmpty()) ? 0.0 : frac(X.value(1), X.value(2)),
                              frac(X.value(3), X.value(4)), end, steady);
        else
            s += end;
        return s;
    };
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前100名机构的描述 开始");
    const QString org = kind(O, QStringLiteral("其他"), QStringLiteral("家机构股东合计持有"), QStringLiteral("；"),
                             QStringLiteral("，环比持平；"));
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前100名机构的描述 完了");
    const QString per = kind(N, QString(), QStringLiteral("个自然人股东合计持有"), QStringLiteral("。"),
                             QStringLiteral("，环比持平。"));
    templateWriter->setClipboardValuesAndPaste(QStringLiteral("c12"), {{QStringLiteral("totalHolderTypeDescribe"), total},
                                                                       {QStringLiteral("bigHolderTypeDescribe"), big},
                                                                       {QStringLiteral("orgHolderTypeDescribe"), org},
                                                                       {QStringLiteral("perHolderTypeDescribe"), per}});
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

void exportWordForABCommonReport::exportPart2_2_Top100HolderHoldingDistribution()
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    templateWriter->setClipboardValueAndPaste(QStringLiteral("c2"), QStringLiteral("holderCount"), showRange);
    const QList<QStringList> rows = reportQuery->getHoldingDistributionList(currentDate, showRange);
    // The last row serves as the total row, and its first column is the base for the ratios in
    // this table. The value is kept in a member because the chart step needs it as well; without
    // rows it is 0 and the ratio cells would show "--".
    holdingDistributionTotal = rows.isEmpty() ? 0.0 : d(rows.last().value(0));
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "股东结构--前100名股东持股分布设置表格 开始");
    const QStringList &captions = reportkit::distributionCaptions();
    // Seven rows at most, six classes and the total. captions.at(i) is read up to index 6, so the
    // caption list must have at least seven entries.
    for (int i = 0; i < rows.size() && i < 7; ++i) {
        const QStringList &row = rows.at(i);
        // The second column is turned into a ratio here from a count and the base, while the last
        // one arrives as a finished ratio and is just rounded.
        reportkit::distributionRow(templateWriter, QStringLiteral("c21t"), captions.at(i), fmtK(row.value(0)),
                                   cellPct(d(row.value(1)), holdingDistributionTotal), fmtK(row.value(2)),
                                   fixed4(d(row.value(3))) + QLatin1Char('%'));
    }
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "股东结构--前100名股东持股分布设置表格 结束");
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前100名股东持股分布文字显示 开始");
    // Starting from 0 means that a class without holders or shares is never named; if all values
    // are 0, both labels stay empty.
    qint64 mostHolders = 0, largestHolding = 0;
    QString label1, label2;
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 holders = int64(rows.at(i).value(0));
        const qint64 holding = int64(rows.at(i).value(2));
        // Strictly greater, so of two equal classes the earlier one is named.
        if (holders > mostHolders) {
            mostHolders = holders;
            // Index 6 is the total row. It can raise the maximum but must not become a label;
            // since it comes after the classes, the label found among them remains. With 3, 10 and
            // 7 holders in the first classes and 20 in total, the second caption is used.
            if (i < 6)
                label1 = captions.at(i);
        }
        // Searched independently of the holder count, so the class with the most holders and the
        // class with the most shares can be different ones.
        if (holding > largestHolding) {
            largestHolding = holding;
            if (i < 6)
                label2 = captions.at(i);
        }
    }
    reportkit::distributionSentence(templateWriter, QStringLiteral("c22"), showRange, label1, label2);
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

// Makes no progress step, because the table method has already made the one for section 2-2.
void exportWordForABCommonReport::exportPart2_DistributionChart()
{
    const auto rows = reportQuery->getHoldingDistributionListForPic(currentDate, showRange, holdingDistributionTotal);
    // Serves the log line below; the file name of the picture is built by picturePath.
    const QString folder = pictureFolder.isEmpty() ? getTempFolderPath() : pictureFolder;
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "Param:%s,%d,%s", "作图开始", int(rows.size()), folder.toUtf8().constData());
    QVector<double> bars, line;
    // Stops after the six classes, so that a total row would not be drawn as one more bar next to
    // them.
    for (int i = 0; i < rows.size() && i < 6; ++i) {
        bars << rows.at(i).first;
        line << rows.at(i).second;
    }
    const QString picture = picturePath(QStringLiteral("chartABPart22.png"));
    reportkit::drawHoldingDistribution(showRange, bars, line, picture);
    templateWriter->setClipboardValueAndPaste(QStringLiteral("c23"), QStringLiteral("CustomerPic"), picture);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "作图结束");
}

// ---- chapter three ----

void exportWordForABCommonReport::exportPart3_HolderInfoCompare()
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    templateWriter->setClipboardValueAndPaste(QStringLiteral("d"), QStringLiteral("holderCount"), showRange);
    using Self = exportWordForABCommonReport;
    // Pairs of flag and method in the order of the sections. 3-4 and 3-5 lead to the same code
    // with a different argument.
    m_sections.runChapter<Self>(3, this, {{part3_1, &Self::exportPart3_1_HolderInfoCompare},
                                          {part3_2, &Self::exportPart3_2_HolderInfoCompare},
                                          {part3_3, &Self::exportPart3_3_HolderInfoCompare},
                                          {part3_4, &Self::exportPart3_4_HolderInfoCompare},
                                          {part3_5, &Self::exportPart3_5_HolderInfoCompare}});
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

void exportWordForABCommonReport::exportPart3_1_HolderInfoCompare()
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    // Positions used below: 0 holder id, 1 number, 2 name, 3 current shares, 4 current ratio, 5
    // comparison shares, 7 change, 8 change of the ratio. The number of holders is showCount here
    // and not showRange.
    const QList<QStringList> rows = reportQuery->getTop10HoldingInfoList(currentDate, compareDate, m_changes,
                                                                         int(int64(showCount)), currentTotalCount,
                                                                         compareTotalCount);
    templateWriter->setClipboardValueAndPaste(QStringLiteral("d1"), QStringLiteral("topHolderCount"), showCount);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "前10名股东持股变化情况表格设置");
    const bool noBase1 = currentTotalCount == 0, noBase2 = compareTotalCount == 0;
    qint64 s1 = 0, s2 = 0;
    // Collected so that m_changes can be asked for the change and the earlier holding of the
    // listed holders together.
    QStringList ids;
    for (const QStringList &row : rows) {
        // A missing base is handled here and not by the query: the current ratio needs
        // currentTotalCount, the change of the ratio needs both totals.
        templateWriter->setClipboardValuesAndPaste(
            QStringLiteral("d11t"),
            {{QStringLiteral("no"), row.value(1)},
             {QStringLiteral("holderName"), row.value(2)},
             {QStringLiteral("curHoldingCount"), fmtK(row.value(3))},
             {QStringLiteral("curHoldingRatio"), noBase1 ? kDash : fixed4(d(row.value(4))) + QLatin1Char('%')},
             {QStringLiteral("compHoldingCount"), fmtK(row.value(5))},
             {QStringLiteral("diffCount"), fmtK(row.value(7))},
             {QStringLiteral("diffRatio"), (noBase1 || noBase2) ? kDash : row.value(8) + QLatin1Char('%')}});
        s1 += int64(row.value(3));
        s2 += int64(row.value(5));
        ids << row.value(0);
    }
    // The ratios are turned into text and parsed back, which rounds them to the shown decimals
    // before they are subtracted. Ratios of 10.00004 and 9.99996 both show as 10.0000 and so give
    // a change of 0.0000; unrounded, the line would claim 0.0001.
    const double c = d(pctS(double(s1), double(currentTotalCount)));
    const double b = d(pctS(double(s2), double(compareTotalCount)));
    // Asked for the whole group instead of adding up the change column, so the sum follows the
    // rules of m_changes and may differ from s1 - s2. The three sentences below rest on this value
    // too.
    const qint64 W = m_changes.change(ids);
    const QString e = fixed4(c - b);
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("d11t"), {{QStringLiteral("no"), kDash},
                                 {QStringLiteral("holderName"), QStringLiteral("合计")},
                                 {QStringLiteral("curHoldingCount"), fmtK(num(s1))},
                                 {QStringLiteral("curHoldingRatio"), noBase1 ? kDash : fixed4(c) + QLatin1Char('%')},
                                 {QStringLiteral("compHoldingCount"), fmtK(num(s2))},
                                 {QStringLiteral("diffCount"), fmtK(num(W))},
                                 {QStringLiteral("diffRatio"), (noBase1 || noBase2) ? kDash : e + QLatin1Char('%')}});
    const QString first = kIndent + QStringLiteral("截止") + dashDateToChineseDate(currentDate) + QStringLiteral("，公司前")
                          + showCount + QStringLiteral("大股东合计持有") + fmtK(num(s1)) + QStringLiteral("股，持股比例为")
                          + fixed4(c) + QStringLiteral("%。");
    // The share change and the ratio change are reported one after the other and can point in
    // different directions, because the total number of shares may also have changed.
    QString second = kIndent + QStringLiteral("前%1大股东较该股东在对比期的持股数据，合计").arg(showCount);
    if (W > 0)
        second += QStringLiteral("增加") + fmtK(num(W)) + QStringLiteral("股，");
    else if (W == 0)
        second += QStringLiteral("持平，");
    else
        second += QStringLiteral("减少") + noMinus(fmtK(num(W))) + QStringLiteral("股，");
    second += QStringLiteral("持股比例变动为") + e + QStringLiteral("%");
    // The earlier holding as m_changes counts it, not s2, so that the change W is divided by a
    // base of the same kind. If it is 0 the relative clause is left out, which also avoids the
    // division.
    const qint64 X = m_changes.compareCount(ids);
    if (X != 0) {
        // With W = 50 and X = 1000 this is 0.05, written as "5.0000%".
        const double a = W == 0 ? 0.0 : double(W) / double(X);
        const QString s = fixed4(a * 100);
        // As in changeClause, a rise that rounds to zero keeps its word and loses its figure.
        if (a > 0)
            second += QStringLiteral("，持股数量环比增加") + (s == QLatin1String("0.0000") ? QString() : s + QLatin1Char('%'));
        else if (a < 0)
            second += QStringLiteral("，持股数量环比减少") + (s == QLatin1String("0.0000") ? QString() : noMinus(s) + QLatin1Char('%'));
        else
            second += QStringLiteral("，持股数量环比持平");
    }
    second += QStringLiteral("。");
    // Follows the sign of W alone, so it cannot contradict the share change in the sentence
    // before.
    const QString third = kIndent + QStringLiteral("整体表现为")
                          + (W < 0 ? QStringLiteral("减持。") : (W > 0 ? QStringLiteral("增持。") : QStringLiteral("稳定。")));
    templateWriter->setClipboardValuesAndPaste(QStringLiteral("d12"), {{QStringLiteral("totalHolderHoldingDescribe"), first},
                                                                       {QStringLiteral("diffHolderHoldingDescribe"), second},
                                                                       {QStringLiteral("sumHolderHoldingDescribe"), third}});
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

void exportWordForABCommonReport::exportPart3_2_HolderInfoCompare()
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("d2"));
    // Position 0 is the number of institutions and position 1 their shares at the current date. An
    // empty number is written as "0", so the sentence does not show a gap.
    const QStringList totals = reportQuery->getFundCompanyTotalInfo(currentDate, showRange);
    QString text = kIndent + QStringLiteral("本期前%1名股东中，持股机构共计%2家，合计持有%3股，")
                                 .arg(showRange, totals.value(0).isEmpty() ? QStringLiteral("0") : totals.value(0),
                                      fmtK(totals.value(1)));
    // The second percent sign has no digit behind it, so arg leaves it in the text as a literal
    // sign.
    text += QStringLiteral("占总股本%1%；").arg(pctS(d(totals.value(1)), double(currentTotalCount)));
    // Single institution holders, not merged companies: m_changes works on holder ids, and the
    // change in this sentence is that of the whole group.
    const QStringList ids = reportQuery->getOrgHolderList(currentDate, compareDate, showRange);
    const qint64 change = m_changes.change(ids);
    // The change itself measured against the current total, not the difference between the ratios
    // of two dates. A change of 50 shares with a total of 1000 gives 5 percent.
    const QString changeRatio = pctS(double(change), double(currentTotalCount));
    text += QStringLiteral("较对比期");
    if (change > 0)
        text += QStringLiteral("增加%1股，").arg(fmtK(num(change))) + QStringLiteral("占总股本%1%。").arg(changeRatio);
    else if (change < 0)
        text += QStringLiteral("减少%1股，").arg(noMinus(fmtK(num(change))))
                + QStringLiteral("占总股本%1%。").arg(noMinus(changeRatio));
    else
        text += QStringLiteral("持平");
    templateWriter->setClipboardValuesAndPaste(QStringLiteral("d20"), {{QStringLiteral("holdingOrgDescribe"), text}});
    qint64 sumCur = 0, sumCmp = 0;
    for (const ABInstitutionRow &row : fundCompanies()) {
        // A date without a holding shows a dash for shares and ratio. The change and its ratio are
        // still filled in, since coming from or going to nothing is a change as well.
        const bool none1 = row.currentSum == QLatin1String("0");
        const bool none2 = row.compareSum == QLatin1String("0");
        templateWriter->setClipboardValuesAndPaste(
            QStringLiteral("d21t"),
            {{QStringLiteral("orgName"), row.companyName},
             {QStringLiteral("curHoldingCount"), none1 ? kDash : fmtK(row.currentSum)},
             {QStringLiteral("curHoldingRatio"), none1 ? kDash : cellPct(d(row.currentSum), double(currentTotalCount))},
             {QStringLiteral("compHoldingCount"), none2 ? kDash : fmtK(row.compareSum)},
             {QStringLiteral("diffCount"), fmtK(row.change)},
             {QStringLiteral("diffRatio"), cellRatioDiff(d(row.currentSum), double(currentTotalCount), d(row.compareSum),
                                                         double(compareTotalCount))}});
        // Added up from the unformatted texts; a sum of 0 leads to dashes in the last line.
        sumCur += int64(row.currentSum);
        sumCmp += int64(row.compareSum);
    }
    // The change in this line is the one of the sentence above, taken from the holder ids, so text
    // and table agree. Its ratio is that change divided by the current total, whereas the rows
    // show the difference between two ratios. A change of 0 is written as "0.0000%" even without a
    // base.
    templateWriter->setClipboardValuesAndPaste(
        QStringLiteral("d21t"),
        {{QStringLiteral("orgName"), QStringLiteral("合计")},
         {QStringLiteral("curHoldingCount"), sumCur != 0 ? fmtK(num(sumCur)) : kDash},
         {QStringLiteral("curHoldingRatio"), sumCur != 0 ? cellPct(double(sumCur), double(currentTotalCount)) : kDash},
         {QStringLiteral("compHoldingCount"), sumCmp != 0 ? fmtK(num(sumCmp)) : kDash},
         {QStringLiteral("diffCount"), fmtK(num(change))},
         {QStringLiteral("diffRatio"), change == 0 ? QStringLiteral("0.0000%") : cellPct(double(change), double(currentTotalCount))}});
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

namespace {
// "其中“甲”、“乙”增加最多，均增加n股，持股比例变动均为x%。"
QString mostChanged(const QStringList &names, const QStringList &changes, const QList<double> &ratioDiffs, bool increase)
{
    // Expects at least one entry, lists of equal length and the strongest change in first place;
    // the callers sort their rows and deal with the empty case before they come here.
    QString who = QStringLiteral("“") + names.first() + QStringLiteral("”");
    int k = 1;
    for (int i = 1; i < names.size(); ++i) {
        // Texts are compared, so entries tie when the changes are written alike. Changes of "500",
        // "500" and "300" name the first two and set k to 2, which turns the wording into "均增加".
        if (changes.at(i) == changes.first()) {
            who += QStringLiteral("、“") + names.at(i) + QStringLiteral("”");
            ++k;
        }
    }
    // fmtK runs before noMinus, since the formatted text of a decrease still carries the sign that
    // the wording already expresses.
    const QString amount = increase ? (k > 1 ? QStringLiteral("均增加") : QStringLiteral("增加")) + fmtK(changes.first())
                                    : (k > 1 ? QStringLiteral("均减少") : QStringLiteral("减少")) + noMinus(fmtK(changes.first()));
    // One ratio is printed for all names, that of the first entry, also when several are tied.
    const QString ratio = QStringLiteral("持股比例变动") + (k > 1 ? QStringLiteral("均为") : QStringLiteral("为"))
                          + fixed4(ratioDiffs.first()) + QLatin1Char('%');
    // The three parts go into a single arg call, which replaces the markers in one pass. Chained
    // calls would search the names already inserted and could replace a "%2" that happens to stand
    // in one.
    return (increase ? QStringLiteral("    其中%1增加最多，%2股，%3。") : QStringLiteral("    其中%1减少最多，%2股，%3。"))
        .arg(who, amount, ratio);
}
} // namespace

void exportWordForABCommonReport::exportPart3_3_HolderInfoCompare()
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    templateWriter->paste(QStringLiteral("d3"));
    // Grouped by the same rule as in 1-6(2), but without writing a type into the rows, so the
    // cached list can be read directly and stays unchanged. Institutions without a change appear
    // in none of the groups.
    QList<ABInstitutionRow> increased, reduced, entered, left;
    for (const ABInstitutionRow &row : fundCompanies()) {
        const bool has1 = row.currentSum != QLatin1String("0"), has2 = row.compareSum != QLatin1String("0");
        const qint64 change = int64(row.change);
        if (has1 && has2 && change > 0)
            increased << row;
        else if (has1 && has2 && change < 0)
            reduced << row;
        else if (has1 && !has2)
            entered << row;
        else if (!has1 && has2)
            left << row;
    }
    // mostChanged takes the first entry as the strongest, so both lists are ordered for it, the
    // reduced one with the largest fall in front. The sort is stable, so ties keep the order of
    // the query. The entered and left lists are not sorted here.
    std::stable_sort(increased.begin(), increased.end(), abreport::orgDiffGreater);
    std::stable_sort(reduced.begin(), reduced.end(), abreport::orgDiffLess);
    // No institutions give "无" before the word, and three give "有3家", so the sentence reads on
    // without a zero in it.
    auto phrase = [](int n, const QString &word) {
        return (n == 0 ? QStringLiteral("无") : QStringLiteral("有%1家").arg(n)) + word;
    };
    templateWriter->setClipboardValueAndPaste(
        QStringLiteral("d30"), QStringLiteral("holdingOrgChangeDescribe"),
        kIndent + QStringLiteral("本期前%1名股东中").arg(showRange) + phrase(increased.size(), QStringLiteral("增持机构，"))
            + phrase(entered.size(), QStringLiteral("新进机构，")) + phrase(reduced.size(), QStringLiteral("减持机构，"))
            + phrase(left.size(), QStringLiteral("退出机构。")));
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "持股机构的变化描述完了");
    const double t1 = double(currentTotalCount), t2 = double(compareTotalCount);

    // The increase and the decrease have the same layout and differ in the names of the template
    // items and in wording. Both are chosen from the flag at the top, so a new field has to be
    // added for both directions.
    auto changedGroup = [&](bool increase) {
        const QList<ABInstitutionRow> &rows = increase ? increased : reduced;
        const QString heading = increase ? QStringLiteral("d31") : QStringLiteral("d32");
        const QString rowItem = increase ? QStringLiteral("d311t") : QStringLiteral("d321t");
        const QString textItem = increase ? QStringLiteral("d312") : QStringLiteral("d322");
        const QString totalField = increase ? QStringLiteral("IncreaseHoldingOrgDescribe") : QStringLiteral("ReductionHoldingOrgDescribe");
        const QString mostField = increase ? QStringLiteral("IncreaseHoldingOrg") : QStringLiteral("ReductionHoldingOrg");
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", increase ? "第一小部分--增持持股机构详情 开始" : "第二小部分--减持持股机构详情 开始");
        templateWriter->paste(heading);
        // The heading is pasted already and is followed by a single sentence. No sum line is
        // written, and mostChanged is not called, as it needs a first entry.
        if (rows.isEmpty()) {
            templateWriter->setClipboardValueAndPaste(textItem, totalField,
                                                      increase ? QStringLiteral("    本期无持股机构增持。")
                                                               : QStringLiteral("    本期无持股机构减持。"));
        } else {
            qint64 sumCur = 0, sumCmp = 0;
            QStringList ids, names, changes;
            QList<double> diffs;
            for (const ABInstitutionRow &row : rows) {
                templateWriter->setClipboardValuesAndPaste(
                    rowItem, {{QStringLiteral("orgName"), row.companyName},
                              {QStringLiteral("holderCount"), increase ? fmtK(row.accountCount) : row.accountCount},
                              {QStringLiteral("curHoldingCount"), fmtK(row.currentSum)},
                              {QStringLiteral("compHoldingCount"), fmtK(row.compareSum)},
                              {QStringLiteral("diffCount"), fmtK(row.change)},
                              {QStringLiteral("diffRatio"), cellRatioDiff(d(row.currentSum), t1, d(row.compareSum), t2)}});
                sumCur += int64(row.currentSum);
                sumCmp += int64(row.compareSum);
                // One institution can hold through several accounts, whose ids come as one text
                // with commas. They are split because m_changes needs them one by one.
                ids << row.holderIds.split(QLatin1Char(','));
                names << row.companyName;
                changes << row.change;
                // Kept as an unrounded number in percentage points, with a missing base counted as
                // 0, because it ends up in a sentence and not in a cell.
                diffs << share(d(row.currentSum), t1) - share(d(row.compareSum), t2);
            }
            // Calculated once for the holders behind the listed institutions, instead of adding up
            // the change column; the sum line and the sentence both use it.
            const qint64 change = m_changes.change(ids);
            templateWriter->setClipboardValuesAndPaste(
                rowItem, {{QStringLiteral("orgName"), QStringLiteral("合计")},
                          {QStringLiteral("holderCount"), kDash},
                          {QStringLiteral("curHoldingCount"), fmtK(num(sumCur))},
                          {QStringLiteral("compHoldingCount"), fmtK(num(sumCmp))},
                          {QStringLiteral("diffCount"), fmtK(num(change))},
                          {QStringLiteral("diffRatio"), cellRatioDiff(double(sumCur), t1, double(sumCmp), t2)}});
            // The figure loses its sign just in the wording for a decrease. The ratio keeps its
            // sign in either case.
            const QString totalText = (increase ? QStringLiteral("    %1家机构共计增持%2股，持股比例变动为%3%。")
                                                : QStringLiteral("    %1家机构共计减持%2股，持股比例变动为%3%。"))
                                          .arg(QString::number(rows.size()),
                                               increase ? fmtK(num(change)) : noMinus(fmtK(num(change))),
                                               sentenceRatioDiff(double(sumCur), t1, double(sumCmp), t2));
            templateWriter->setClipboardValuesAndPaste(textItem, {{totalField, totalText},
                                                                  {mostField, mostChanged(names, changes, diffs, increase)}});
        }
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", increase ? "第一小部分--增持持股机构详情 完了" : "第二小部分--减持持股机构详情 完了");
    };
    changedGroup(true);
    changedGroup(false);

    // Newcomers and leavers exist at one date only, so there is one holding and one ratio and no
    // change column.
    auto presenceGroup = [&](bool isNew) {
        const QList<ABInstitutionRow> &rows = isNew ? entered : left;
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", isNew ? "第三小部分--新进持股机构详情 开始" : "第四小部分--退出持股机构详情 开始");
        templateWriter->paste(isNew ? QStringLiteral("d33") : QStringLiteral("d34"));
        const QString rowItem = isNew ? QStringLiteral("d331t") : QStringLiteral("d341t");
        if (rows.isEmpty()) {
            // Written in place of the rows and the sum line when the group is empty.
            templateWriter->setClipboardValueAndPaste(isNew ? QStringLiteral("d332r") : QStringLiteral("d342r"),
                                                      QStringLiteral("reset"),
                                                      isNew ? QStringLiteral("    本期无持股机构新进。")
                                                            : QStringLiteral("    本期无持股机构退出。"));
        } else {
            qint64 sum = 0;
            // The base must belong to the same date as the holding: the current total for
            // newcomers and the comparison total for those who left.
            const double total = isNew ? t1 : t2;
            for (const ABInstitutionRow &row : rows) {
                const QString holding = isNew ? row.currentSum : row.compareSum;
                templateWriter->setClipboardValuesAndPaste(
                    rowItem, {{QStringLiteral("orgName"), row.companyName},
                              {QStringLiteral("holderCount"), row.accountCount},
                              {QStringLiteral("curHoldingCount"), fmtK(holding)},
                              {QStringLiteral("curHoldingRatio"), cellPct(d(holding), total)}});
                sum += int64(holding);
            }
            templateWriter->setClipboardValuesAndPaste(rowItem, {{QStringLiteral("orgName"), QStringLiteral("合计")},
                                                                 {QStringLiteral("holderCount"), kDash},
                                                                 {QStringLiteral("curHoldingCount"), fmtK(num(sum))},
                                                                 {QStringLiteral("curHoldingRatio"), cellPct(double(sum), total)}});
        }
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", isNew ? "第三小部分--新进持股机构详情 完了" : "第四小部分--退出持股机构详情 完了");
    };
    presenceGroup(true);
    presenceGroup(false);
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

// Uses the template items that begin with "d4".
void exportWordForABCommonReport::exportPart3_4_HolderInfoCompare() { exportHolderGroups(false); }

// Uses the template items that begin with "d5", and differs further in leaving out one sentence
// and in shortening two lists.
void exportWordForABCommonReport::exportPart3_5_HolderInfoCompare() { exportHolderGroups(true); }

// Sections 3-4 (institution holders) and 3-5 (natural persons): four groups of single holders.
void exportWordForABCommonReport::exportHolderGroups(bool persons)
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    // Chooses between two queries that take the same arguments and return the same kind of rows,
    // so the rest of the method does not need to know where the rows came from.
    auto query = [&](const QString &kind) {
        return persons ? reportQuery->getHolderPersonalList(currentDate, compareDate, kind, showRange, m_changes,
                                                            currentTotalCount, compareTotalCount)
                       : reportQuery->getHolderOrganizationList(currentDate, compareDate, kind, showRange, m_changes,
                                                                currentTotalCount, compareTotalCount);
    };
    const QList<QCOM_HolderCompareItem> newRows = query(QStringLiteral("New"));
    const QList<QCOM_HolderCompareItem> quitRows = query(QStringLiteral("Quit"));
    // Not const like the two lists before, because these two are sorted in place.
    QList<QCOM_HolderCompareItem> incRows = query(QStringLiteral("Increase"));
    QList<QCOM_HolderCompareItem> redRows = query(QStringLiteral("Reduction"));
    // Sorted so that the strongest change comes first, which mostChanged relies on. The order of
    // the table rows follows from it as well.
    std::stable_sort(incRows.begin(), incRows.end(), abreport::holderDiffGreater);
    std::stable_sort(redRows.begin(), redRows.end(), abreport::holderDiffLess);
    // Item names are composed from this prefix, a digit for the group and an ending. For
    // institutions "d4", "1" and "1t" give "d411t", the row of the increase group; "d412" is its
    // text. A renamed item in the template breaks the composition for both kinds of holder.
    const QString p = persons ? QStringLiteral("d5") : QStringLiteral("d4");
    templateWriter->paste(p);
    auto phrase = [](int n, const QString &word) {
        return (n == 0 ? QStringLiteral("无") : QStringLiteral("有") + fmtK(num(n)) + QStringLiteral("家")) + word;
    };
    // Counts the complete lists, before the lists of new and former natural persons are shortened
    // further down.
    const QString summary = kIndent + QStringLiteral("本期前%1名股东中").arg(showRange)
                            + phrase(incRows.size(), persons ? QStringLiteral("增持自然人，") : QStringLiteral("增持机构股东，"))
                            + phrase(redRows.size(), persons ? QStringLiteral("减持自然人，") : QStringLiteral("减持机构股东，"))
                            + phrase(newRows.size(), persons ? QStringLiteral("新进自然人，") : QStringLiteral("新进机构股东，"))
                            + phrase(quitRows.size(), persons ? QStringLiteral("退出自然人。") : QStringLiteral("退出机构股东。"));
    templateWriter->setClipboardValueAndPaste(p + QStringLiteral("0"),
                                              persons ? QStringLiteral("NaturalHolderDescribe") : QStringLiteral("OrgHolderHoldingDescribe"),
                                              summary);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", persons ? "自然人股东的变化描述 完了" : "机构股东的变化完了");
    const double t1 = double(currentTotalCount), t2 = double(compareTotalCount);

    auto changedGroup = [&](bool increase) {
        const QList<QCOM_HolderCompareItem> &rows = increase ? incRows : redRows;
        const QString g = p + (increase ? QStringLiteral("1") : QStringLiteral("2"));
        // The field names follow no common pattern, so they are written out and not composed like
        // the item names. They have to match the fields of the template letter for letter.
        const QString mostField = persons ? (increase ? QStringLiteral("NaturaIncreaseDescribe") : QStringLiteral("NaturalReductionDescribe"))
                                          : (increase ? QStringLiteral("IncreaseOrgDescribe") : QStringLiteral("ReductionOrgDescribe"));
        const QString totalField = increase ? QStringLiteral("IncreaseOrg") : QStringLiteral("ReductionOrg");
        templateWriter->paste(g);
        if (rows.isEmpty()) {
            const QString who = persons ? QStringLiteral("自然人股东") : QStringLiteral("机构股东");
            templateWriter->setClipboardValueAndPaste(g + QStringLiteral("2"), mostField,
                                                      kIndent + QStringLiteral("本期无") + who
                                                          + (increase ? QStringLiteral("增持。") : QStringLiteral("减持。")));
            // Leaves the lambda, not the section; the other groups are still written.
            return;
        }
        qint64 sumCur = 0, sumCmp = 0;
        QStringList ids, names, changes;
        QList<double> diffs;
        for (const QCOM_HolderCompareItem &row : rows) {
            // Taken from the finished ratio texts of the row, where 3-3 calculates from the
            // holdings. The same difference goes into diffs below, so the sentence about the
            // strongest change shows the figure of its row.
            const QString ratio = fixed4(d(row.P1_totalRatio) - d(row.P2_totalRatio));
            templateWriter->setClipboardValuesAndPaste(
                g + QStringLiteral("1t"),
                {{QStringLiteral("holderName"), row.accountName},
                 {QStringLiteral("curRank"), row.P1_currentRank},
                 {QStringLiteral("curHoldingCount"), row.P1_totalCount.isEmpty() ? kDash : fmtK(row.P1_totalCount)},
                 {QStringLiteral("compHoldingCount"), row.P2_totalCount.isEmpty() ? kDash : fmtK(row.P2_totalCount)},
                 {QStringLiteral("diffCount"), fmtK(row.difference)},
                 {QStringLiteral("diffRatio"), (t1 == 0 || t2 == 0) ? kDash : ratio + QLatin1Char('%')}});
            sumCur += int64(row.P1_totalCount);
            sumCmp += int64(row.P2_totalCount);
            ids << row.holderId;
            names << row.accountName;
            changes << row.difference;
            diffs << d(row.P1_totalRatio) - d(row.P2_totalRatio);
        }
        // The change of all listed holders together, from their ids, as in 3-3; it goes into the
        // sum line and, for institutions, into the closing sentence.
        const qint64 change = m_changes.change(ids);
        templateWriter->setClipboardValuesAndPaste(
            g + QStringLiteral("1t"), {{QStringLiteral("holderName"), QStringLiteral("合计")},
                                       {QStringLiteral("curRank"), kDash},
                                       {QStringLiteral("curHoldingCount"), fmtK(num(sumCur))},
                                       {QStringLiteral("compHoldingCount"), fmtK(num(sumCmp))},
                                       {QStringLiteral("diffCount"), fmtK(num(change))},
                                       {QStringLiteral("diffRatio"), cellRatioDiff(double(sumCur), t1, double(sumCmp), t2)}});
        // Natural persons get this sentence alone. The one with the total is added for
        // institutions, so for persons its field is not passed to the writer.
        Fields texts{{mostField, mostChanged(names, changes, diffs, increase)}};
        if (!persons)
            texts.insert(totalField, (increase ? QStringLiteral("    %1家机构股东共计增持%2股，持股比例变动为%3%。")
                                               : QStringLiteral("    %1家机构股东共计减持%2股，持股比例变动为%3%。"))
                                         .arg(QString::number(rows.size()),
                                              increase ? fmtK(num(change)) : noMinus(fmtK(num(change))),
                                              sentenceRatioDiff(double(sumCur), t1, double(sumCmp), t2)));
        templateWriter->setClipboardValuesAndPaste(g + QStringLiteral("2"), texts);
    };
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", persons ? "第一小部分--自然人增持情况 开始" : "第一小部分--增持机构股东详情 开始");
    changedGroup(true);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", persons ? "第一小部分--增持自然人股东详情 完了" : "第一小部分--增持机构股东详情 完了");
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", persons ? "第二小部分--减持自然人股东详情 开始" : "第二小部分--减持机构股东详情 开始");
    changedGroup(false);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", persons ? "第二小部分--减持自然人股东详情 完了" : "第二小部分--减持机构股东详情 完了");

    // New and exited holders; natural persons list the first five only.
    auto presenceGroup = [&](bool isNew) {
        // A copy, because the list may be cut below while newRows and quitRows stay complete.
        QList<QCOM_HolderCompareItem> rows = isNew ? newRows : quitRows;
        // The sum line is built from the rows that remain. With eight new natural persons the
        // summary speaks of eight, the table lists five, and the last line adds up these five.
        if (persons && rows.size() > 5)
            rows.erase(rows.begin() + 5, rows.end());
        const QString g = p + (isNew ? QStringLiteral("3") : QStringLiteral("4"));
        templateWriter->paste(g);
        if (rows.isEmpty()) {
            const QString who = persons ? QStringLiteral("自然人股东") : QStringLiteral("机构股东");
            templateWriter->setClipboardValueAndPaste(g + QStringLiteral("1r"), QStringLiteral("reset"),
                                                      kIndent + QStringLiteral("本期无") + who
                                                          + (isNew ? QStringLiteral("新进。") : QStringLiteral("退出。")));
            return;
        }
        qint64 sum = 0;
        // For texts that are shown as they come; an empty one becomes a dash.
        auto orDash = [](const QString &v) { return v.isEmpty() ? kDash : v; };
        for (const QCOM_HolderCompareItem &row : rows) {
            // The two branches fill different fields: newcomers use the current columns with t1,
            // and holders who left use the comparison columns with t2. Mixing them would leave
            // fields of the item unfilled.
            if (isNew) {
                templateWriter->setClipboardValuesAndPaste(
                    g + QStringLiteral("1t"),
                    {{QStringLiteral("holderName"), row.accountName},
                     {QStringLiteral("curHoldingCount"), row.P1_totalCount.isEmpty() ? kDash : fmtK(row.P1_totalCount)},
                     {QStringLiteral("curHoldingRatio"), (row.P1_totalRatio.isEmpty() || t1 == 0) ? kDash : row.P1_totalRatio + QLatin1Char('%')},
                     {QStringLiteral("curRank"), orDash(row.P1_currentRank)}});
                sum += int64(row.P1_totalCount);
            } else {
                templateWriter->setClipboardValuesAndPaste(
                    g + QStringLiteral("1t"),
                    {{QStringLiteral("holderName"), row.accountName},
                     {QStringLiteral("compHoldingCount"), row.P2_totalCount.isEmpty() ? kDash : fmtK(row.P2_totalCount)},
                     {QStringLiteral("compHoldingRatio"), (row.P2_totalRatio.isEmpty() || t2 == 0) ? kDash : row.P2_totalRatio + QLatin1Char('%')},
                     {QStringLiteral("compRank"), orDash(row.P2_currentRank)}});
                sum += int64(row.P2_totalCount);
            }
        }
        // The field names of the sum line must be those of the rows above, which is why the two
        // cases are separated here again.
        if (isNew)
            templateWriter->setClipboardValuesAndPaste(g + QStringLiteral("1t"), {{QStringLiteral("holderName"), QStringLiteral("合计")},
                                                                                  {QStringLiteral("curHoldingCount"), fmtK(num(sum))},
                                                                                  {QStringLiteral("curHoldingRatio"), cellPct(double(sum), t1)},
                                                                                  {QStringLiteral("curRank"), kDash}});
        else
            templateWriter->setClipboardValuesAndPaste(g + QStringLiteral("1t"), {{QStringLiteral("holderName"), QStringLiteral("合计")},
                                                                                  {QStringLiteral("compHoldingCount"), fmtK(num(sum))},
                                                                                  {QStringLiteral("compHoldingRatio"), cellPct(double(sum), t2)},
                                                                                  {QStringLiteral("compRank"), kDash}});
    };
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", persons ? "第三小部分--新进自然人股东详情 开始" : "第三小部分--新进机构股东详情 开始");
    presenceGroup(true);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", persons ? "第三小部分--新进自然人股东详情 完了" : "第三小部分--新进机构股东详情 完了");
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", persons ? "第四小部分--退出自然人股东详情 开始" : "第四小部分--退出机构股东详情 开始");
    presenceGroup(false);
    // One step for the whole section, made after all four groups and outside the lambdas, so an
    // empty group does not change the progress.
    step();
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", persons ? "第四小部分--退出自然人股东详情 完了" : "第四小部分--退出机构股东详情 完了");
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

// ---- chapter four ----

void exportWordForABCommonReport::exportPart4_ImportantHolderInfoCompare()
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    // The position in the array ties a flag to its class, so the order has to follow the classes
    // known to reportkit.
    const bool chosen[4] = {part4_1, part4_2, part4_3, part4_4};
    reportkit::writeImportantClasses(templateWriter, m_sections, chosen, [this](int group) { exportImportantGroup(group); });
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

// Writes one class of important holders. What differs between the classes comes from the
// description that importantClass returns: item prefix, type codes, notice, subject, log name and
// field names. The method itself has no special case for a class.
void exportWordForABCommonReport::exportImportantGroup(int group)
{
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    const reportkit::ImportantClass &g = reportkit::importantClass(group);
    const QString prefix = QString::fromLatin1(g.prefix);
    templateWriter->paste(prefix);
    const QList<QCOM_HolderCompareItem> rows = reportQuery->getFundHolderList(currentDate, compareDate, g.typeCodes, m_changes,
                                                                              currentTotalCount, compareTotalCount);
    // Without holders the notice of the class replaces table and sentences. The step is made here
    // as well, because the one at the end is not reached.
    if (rows.isEmpty()) {
        templateWriter->setClipboardValueAndPaste(prefix + QStringLiteral("2r"), QStringLiteral("reset"),
                                                  QString::fromUtf8(g.notice));
        step();
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
        return;
    }
    const double t1 = double(currentTotalCount), t2 = double(compareTotalCount);
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s 开始", g.logName);
    qint64 sumCur = 0, sumCmp = 0;
    QStringList ids;
    for (const QCOM_HolderCompareItem &row : rows) {
        // Both texts have to show zero before the holder counts as absent now, so a holding of "0"
        // with another ratio text is printed as it is. For the comparison date the holding alone
        // decides.
        const bool absentNow = row.P1_totalCount == QLatin1String("0") && row.P1_totalRatio == QLatin1String("0.0000");
        templateWriter->setClipboardValuesAndPaste(
            prefix + QStringLiteral("1t"),
            {{QStringLiteral("holderName"), row.accountName},
             {QStringLiteral("curHoldingCount"), absentNow ? kDash : fmtK(row.P1_totalCount)},
             {QStringLiteral("curHoldingRatio"), (absentNow || t1 == 0) ? kDash : row.P1_totalRatio + QLatin1Char('%')},
             {QStringLiteral("compHoldingCount"), row.P2_totalCount == QLatin1String("0") ? kDash : fmtK(row.P2_totalCount)},
             {QStringLiteral("diffCount"), fmtK(row.difference)},
             {QStringLiteral("diffRatio"), (t1 == 0 || t2 == 0) ? kDash
                                                                 : fixed4(d(row.P1_totalRatio) - d(row.P2_totalRatio)) + QLatin1Char('%')}});
        sumCur += int64(row.P1_totalCount);
        sumCmp += int64(row.P2_totalCount);
        ids << row.holderId;
    }
    // Asked for the listed holders together and used three times: in the sum line, in the second
    // sentence and for the overall tendency in the third.
    const qint64 change = m_changes.change(ids);
    // Counts a missing base as 0, which suits the sentence. The sum line uses the same text but
    // tests both totals itself and shows a dash when one is missing.
    const QString r = sentenceRatioDiff(double(sumCur), t1, double(sumCmp), t2);
    templateWriter->setClipboardValuesAndPaste(
        prefix + QStringLiteral("1t"),
        {{QStringLiteral("holderName"), QStringLiteral("合计")},
         {QStringLiteral("curHoldingCount"), sumCur == 0 ? kDash : fmtK(num(sumCur))},
         {QStringLiteral("curHoldingRatio"), sumCur == 0 ? kDash : cellPct(double(sumCur), t1)},
         {QStringLiteral("compHoldingCount"), sumCmp == 0 ? kDash : fmtK(num(sumCmp))},
         {QStringLiteral("diffCount"), fmtK(num(change))},
         {QStringLiteral("diffRatio"), (t1 == 0 || t2 == 0) ? kDash : r + QLatin1Char('%')}});
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s 结束", g.logName);
    QString total = kIndent + QString::fromUtf8(g.subject);
    // A sum of 0 is worded as unknown and not as a holding of zero shares, in line with the dashes
    // in the sum line.
    if (sumCur == 0)
        total += QStringLiteral("持股未知，持股比例未知");
    else
        total += QStringLiteral("持有") + fmtK(num(sumCur)) + QStringLiteral("股，持股比例为") + pctS(double(sumCur), t1)
                 + QStringLiteral("%");
    total += QStringLiteral("；");
    // The steady text ends with a comma here, unlike in chapter one, because the clause about the
    // ratio follows in the same sentence.
    const QString diff = kIndent + QStringLiteral("持股数量")
                         + changeWords(change, QStringLiteral("较对比期增加"), QStringLiteral("较对比期减少"),
                                       QStringLiteral("与对比期持平，"), QStringLiteral("股"), QStringLiteral("，"))
                         + QStringLiteral("持股比例变动为") + r + QStringLiteral("%；");
    // Depends on the change in shares alone; the ratio in the sentence before may point the other
    // way when the total number of shares has changed.
    const QString sum = kIndent + QStringLiteral("整体表现为")
                        + (change > 0 ? QStringLiteral("增持。") : (change == 0 ? QStringLiteral("稳定。") : QStringLiteral("减持。")));
    // The order of g.fields is fixed: holding first, change second, overall tendency third. A
    // class description with another order would put the sentences in the wrong places.
    templateWriter->setClipboardValuesAndPaste(prefix + QStringLiteral("2"),
                                               {{QString::fromLatin1(g.fields[0]), total},
                                                {QString::fromLatin1(g.fields[1]), diff},
                                                {QString::fromLatin1(g.fields[2]), sum}});
    step();
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}
