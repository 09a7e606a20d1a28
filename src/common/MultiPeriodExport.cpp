/*
 * Builds the two multi-period workbooks from the texts of a grid: a plain one with a single sheet,
 * and a linked one with a sheet of all figures and a sheet of changes with a summary. Cells are
 * fetched through detailText by row and grid column, both counted from 0, and written to sheet
 * rows and columns counted from 1. Each block of dates thus has one formula for its sheet column
 * and one for its grid column, and headers, body, widths and totals have to agree on them. Change
 * texts pass through the multiperiod export functions, which split them into a type and an amount.
 */
#include "common/MultiPeriodExport.h"

#include "common/ExcelExportLayout.h"
#include "common/MultiPeriodChange.h"
#include "common/RatioText.h"
#include "platform/xlsx/xlsxcellrange.h"
#include "platform/xlsx/xlsxdocument.h"
#include "platform/xlsx/xlsxformat.h"

#include <QColor>

namespace multiperiodexport {

namespace {

// Compared as well as written: ranks and change types are tested against exactly this text, which
// linkedExportChange also returns.
const QString kMissing = QStringLiteral("--");
const QString kTotalLabel = QStringLiteral("合    计");
const QString kNote = QStringLiteral("※因对比期间出现送股或转增股本导致计算口径不同，以本期为基准");

// The cell formats of one workbook, built once per export and passed by reference to the helpers.
struct Styles
{
    Xlsx::Format header, redHeader, centre, left, right, number, totalLabel, note;
};

Xlsx::Format base()
{
    Xlsx::Format f;
    f.setFontName(QStringLiteral("微软雅黑"));
    f.setFontSize(10);
    return f;
}

Xlsx::Format body(Xlsx::Format::HorizontalAlignment align)
{
    Xlsx::Format f = base();
    f.setBorderStyle(Xlsx::Format::BorderThin);
    f.setBorderColor(Qt::black);
    f.setVerticalAlignment(Xlsx::Format::AlignVCenter);
    f.setTextWrap(true);
    f.setHorizontalAlignment(align);
    return f;
}

Styles styles()
{
    Styles s;
    s.header = body(Xlsx::Format::AlignHCenter);
    s.header.setFontBold(true);
    s.header.setFillPattern(Xlsx::Format::PatternSolid);
    s.header.setPatternBackgroundColor(QColor(204, 213, 220));
    // Copied once the header format is complete, so that only the font colour differs. A setting
    // added to the header below this line would not reach the red one.
    s.redHeader = s.header;
    s.redHeader.setFontColor(QColor(255, 0, 0));
    s.centre = body(Xlsx::Format::AlignHCenter);
    s.left = body(Xlsx::Format::AlignLeft);
    s.right = body(Xlsx::Format::AlignRight);
    s.number = body(Xlsx::Format::AlignRight);
    // For values written as numbers, such as the sums of the change sheet; figures that arrive as
    // text go through writeFigure instead.
    s.number.setNumberFormat(QStringLiteral("#,##0"));
    s.totalLabel = body(Xlsx::Format::AlignHCenter);
    s.totalLabel.setFillPattern(Xlsx::Format::PatternSolid);
    s.totalLabel.setPatternBackgroundColor(QColor(204, 213, 220));
    s.note = base();
    s.note.setHorizontalAlignment(Xlsx::Format::AlignLeft);
    return s;
}

// A header text over a merged range.
void merged(Xlsx::Document &doc, int row1, int col1, int row2, int col2, const QString &text, const Xlsx::Format &f)
{
    // A range of a single cell is no merge and is only written.
    if (row1 != row2 || col1 != col2)
        doc.mergeCells(Xlsx::CellRange(row1, col1, row2, col2), f);
    doc.write(row1, col1, text, f);
}

// A rank: "--" as text, anything else as a whole number.
void writeRank(Xlsx::Document &doc, int row, int col, const QString &text, const Xlsx::Format &f)
{
    if (text == kMissing)
        doc.write(row, col, text, f);
    else
        doc.write(row, col, parseIntegerText(QString(text).remove(QLatin1Char(','))), f);
}

// A figure as the grid shows it ("6,940", "3.60", " -500") as a number in the thousands format
// with the shown decimals, right-aligned; "--" and any other text as text.
void writeFigure(Xlsx::Document &doc, int row, int col, const QString &text, const Styles &s)
{
    excelexport::writeShownCell(doc, row, col, text, s.right, s.right);
}

// A running number or the main date's rank as a whole number; "--" as text.
void writeNumber(Xlsx::Document &doc, int row, int col, const QString &text, const Styles &s)
{
    excelexport::writeWholeOrText(doc, row, col, text, s.centre);
}

// Gives an empty grid text the same "--" that marks a missing value elsewhere in the sheet.
QString orMissing(const QString &text)
{
    return text.isEmpty() ? kMissing : text;
}

// Writes the four holder columns that close a row. They are counted from the end of the grid, as
// the number of date columns before them varies; the grid's last column is not among them. The
// second of the four is written as it is, so it may stay empty, while the others get "--".
void writeTail(Xlsx::Document &doc, int row, int col, const Input &in, int r, const Styles &s)
{
    doc.write(row, col, orMissing(in.detailText(r, in.columns - 5)), s.left);
    doc.write(row, col + 1, in.detailText(r, in.columns - 4), s.centre);
    doc.write(row, col + 2, orMissing(in.detailText(r, in.columns - 3)), s.centre);
    doc.write(row, col + 3, orMissing(in.detailText(r, in.columns - 2)), s.left);
}

void tailHeaders(Xlsx::Document &doc, int col, const Styles &s)
{
    // Same order as the four cells of writeTail.
    const QStringList titles{QStringLiteral("通讯地址"), QStringLiteral("股东地域"), QStringLiteral("联系电话"),
                             QStringLiteral("证件号码")};
    for (int i = 0; i < titles.size(); ++i)
        merged(doc, 1, col + i, 2, col + i, titles.at(i), s.header);
}

} // namespace

// Names the sheet after the first and the last date of the list. value() gives an empty text for
// an index out of range, so an empty list does not fail here.
QString plainSheetName(const QStringList &dates)
{
    return dates.value(0) + QStringLiteral("期~") + dates.value(dates.size() - 1) + QStringLiteral("期 多期对比");
}

// Writes the plain comparison: the first date with two columns, then five columns for each further
// date. The result is that of saving the file.
bool writePlainWorkbook(const QString &path, const Input &in, const std::function<void(int)> &progress)
{
    const int n = in.dates.size();
    // A comparison needs two dates, and the cells need a source. Refusing here also protects the
    // fixed accesses to the dates below; no file has been written yet.
    if (n < 2 || !in.detailText)
        return false;
    const Styles s = styles();
    Xlsx::Document doc;
    doc.addSheet(plainSheetName(in.dates));
    doc.setRowHeight(1, 20);
    // Header.
    const QStringList lead{QStringLiteral("排名"), QStringLiteral("股东名称"), QStringLiteral("股东性质"),
                           QStringLiteral("股东分组")};
    for (int i = 0; i < lead.size(); ++i)
        merged(doc, 1, i + 1, 2, i + 1, lead.at(i), s.header);
    merged(doc, 1, 5, 1, 6, in.dates.at(0), s.header);
    doc.write(2, 5, QStringLiteral("持股数量(股)"), s.header);
    doc.write(2, 6, QStringLiteral("持股比例(%)"), s.header);
    const QStringList pairTitles{QStringLiteral("排名"), QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"),
                                 QStringLiteral("变化情况"), QStringLiteral("变化(股)")};
    for (int k = 2; k <= n; ++k) {
        // The block of the k-th date starts after the six leading columns: column 7 for k = 2 and
        // 12 for k = 3.
        const int c = 7 + 5 * (k - 2);
        merged(doc, 1, c, 1, c + 4, in.dates.at(k - 1), s.header);
        for (int i = 0; i < pairTitles.size(); ++i)
            doc.write(2, c + i, pairTitles.at(i), s.header);
    }
    // First column after the last block. With three dates the blocks fill columns 7 to 16 and the
    // tail starts at 17.
    tailHeaders(doc, 5 * n + 2, s);
    // Body.
    for (int r = 0; r < in.rows; ++r) {
        if (progress)
            progress(r + 1);
        // Two header rows precede the body, so grid row 0 goes to sheet row 3.
        const int row = r + 3;
        writeNumber(doc, row, 1, in.detailText(r, 0), s);
        doc.write(row, 2, in.detailText(r, 1), s.left);
        doc.write(row, 3, in.detailText(r, 2), s.centre);
        doc.write(row, 4, in.detailText(r, 3), s.centre);
        writeFigure(doc, row, 5, in.detailText(r, 4), s);
        writeFigure(doc, row, 6, in.detailText(r, 5), s);
        for (int k = 2; k <= n; ++k) {
            // The sheet block is five columns wide, the grid block four, because the grid's one
            // change cell becomes a type and an amount. For k = 3 the sheet starts at column 12
            // and the grid at column 10.
            const int c = 7 + 5 * (k - 2), g = 6 + 4 * (k - 2);
            writeRank(doc, row, c, in.detailText(r, g), s.centre);
            const QString count = in.detailText(r, g + 1);
            writeFigure(doc, row, c + 1, count, s);
            writeFigure(doc, row, c + 2, in.detailText(r, g + 2), s);
            // The count must be the one of the compared date: a zero there is what tells a new
            // holder from an increase.
            const multiperiod::ExportChange change = multiperiod::plainExportChange(in.detailText(r, g + 3), count);
            doc.write(row, c + 3, change.type, s.centre);
            writeFigure(doc, row, c + 4, change.amount, s);
        }
        writeTail(doc, row, 5 * n + 2, in, r, s);
    }
    // Widths.
    const double leadWidths[] = {7.71, 65.71, 21.71, 20.71, 18.71, 16.71};
    // The first six columns are the four lead columns and the two of the main date.
    for (int i = 0; i < 6; ++i)
        doc.setColumnWidth(i + 1, leadWidths[i]);
    const double pairWidths[] = {7.71, 18.71, 16.71, 9.71, 18.71};
    for (int k = 2; k <= n; ++k)
        for (int i = 0; i < 5; ++i)
            doc.setColumnWidth(7 + 5 * (k - 2) + i, pairWidths[i]);
    const double tailWidths[] = {65.71, 9.71, 18.71, 25.71};
    for (int i = 0; i < 4; ++i)
        doc.setColumnWidth(5 * n + 2 + i, tailWidths[i]);
    // Totals and note.
    const int totalRow = in.rows + 4;
    // The label takes the column just before the main date's count, and the totals are read by the
    // same grid indexes as the body cells.
    doc.write(totalRow, 4, kTotalLabel, s.totalLabel);
    writeFigure(doc, totalRow, 5, in.totalTexts.value(4), s);
    writeFigure(doc, totalRow, 6, in.totalTexts.value(5), s);
    for (int k = 2; k <= n; ++k) {
        const int c = 7 + 5 * (k - 2), g = 6 + 4 * (k - 2);
        writeNumber(doc, totalRow, c, in.totalTexts.value(g), s);
        writeFigure(doc, totalRow, c + 1, in.totalTexts.value(g + 1), s);
        writeFigure(doc, totalRow, c + 2, in.totalTexts.value(g + 2), s);
        // A total has no change type, so its column gets "--" and only the amount is filled in.
        doc.write(totalRow, c + 3, kMissing, s.centre);
        writeFigure(doc, totalRow, c + 4, in.totalTexts.value(g + 3), s);
    }
    if (in.basisNote)
        doc.write(totalRow + 1, 4, kNote, s.note);
    // By now progress has reached the last row, while the file itself is still to be written out.
    return doc.saveAs(path);
}

// Writes the linked comparison. The first sheet holds the figures of each date with its change
// against the next date in the list, the second only the changes, their sum per holder and a
// summary per pair. The dates are expected from the newest to the oldest.
bool writeLinkedWorkbook(const QString &path, const Input &in, const std::function<void(int)> &progress)
{
    const int n = in.dates.size();
    if (n < 2 || !in.detailText)
        return false;
    const Styles s = styles();
    Xlsx::Document doc;
    // Sheet "多期环比".
    doc.addSheet(QStringLiteral("多期环比"));
    doc.setRowHeight(1, 20);
    const QStringList lead{QStringLiteral("序号"), QStringLiteral("股东名称"), QStringLiteral("股东性质"),
                           QStringLiteral("股东分组")};
    for (int i = 0; i < lead.size(); ++i)
        merged(doc, 1, i + 1, 2, i + 1, lead.at(i), s.header);
    const QStringList dateTitles{QStringLiteral("排名"), QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"),
                                 QStringLiteral("变化情况"), QStringLiteral("变化数(股)")};
    for (int i = 1; i <= n; ++i) {
        // The last date has no older one to be compared with, so its block ends after rank, count
        // and ratio.
        const int span = i < n ? 5 : 3;
        merged(doc, 1, 5 * i, 1, 5 * i + span - 1, in.dates.at(i - 1), s.header);
        for (int t = 0; t < span; ++t)
            doc.write(2, 5 * i + t, dateTitles.at(t), s.header);
    }
    // With three dates the blocks start at columns 5, 10 and 15; the last takes only 15 to 17, so
    // the tail starts at 18.
    tailHeaders(doc, 5 * n + 3, s);
    // This pass does not report progress; the rows are counted in the pass over the second sheet,
    // so that the count runs from 1 to in.rows once.
    for (int r = 0; r < in.rows; ++r) {
        const int row = r + 3;
        writeNumber(doc, row, 1, in.detailText(r, 0), s);
        doc.write(row, 2, in.detailText(r, 1), s.left);
        doc.write(row, 3, in.detailText(r, 2), s.centre);
        doc.write(row, 4, in.detailText(r, 3), s.centre);
        for (int i = 1; i <= n; ++i) {
            // Date i starts at sheet column 5 * i and grid column 4 * i, since the change cell
            // again becomes two columns. Date 2 is written from column 10 and read from column 8.
            const int c = 5 * i;
            writeRank(doc, row, c, in.detailText(r, 4 * i), s.centre);
            const QString count = in.detailText(r, 4 * i + 1);
            writeFigure(doc, row, c + 1, count, s);
            writeFigure(doc, row, c + 2, in.detailText(r, 4 * i + 2), s);
            if (i < n) {
                // The count passed along is that of the newer date of the pair, which is date i
                // itself.
                const multiperiod::ExportChange change =
                    multiperiod::linkedExportChange(in.detailText(r, 4 * i + 3), count);
                doc.write(row, c + 3, change.type, change.type == kMissing ? s.right : s.centre);
                writeFigure(doc, row, c + 4, change.amount, s);
            }
        }
        writeTail(doc, row, 5 * n + 3, in, r, s);
    }
    const double leadWidths[] = {7.71, 65.71, 21.71, 20.71};
    for (int i = 0; i < 4; ++i)
        doc.setColumnWidth(i + 1, leadWidths[i]);
    const double dateWidths[] = {7.71, 18.71, 16.71, 9.71, 25.71};
    for (int i = 1; i <= n; ++i)
        for (int t = 0; t < (i < n ? 5 : 3); ++t)
            doc.setColumnWidth(5 * i + t, dateWidths[t]);
    const double tailWidths[] = {65.71, 9.71, 18.71, 25.71};
    for (int i = 0; i < 4; ++i)
        doc.setColumnWidth(5 * n + 3 + i, tailWidths[i]);
    const int totalRow = in.rows + 4;
    doc.write(totalRow, 3, kTotalLabel, s.totalLabel);
    doc.write(totalRow, 4, kMissing, s.centre);
    // The first date stands outside the loop because no change precedes it.
    writeNumber(doc, totalRow, 5, in.totalTexts.value(4), s);
    writeFigure(doc, totalRow, 6, in.totalTexts.value(5), s);
    writeFigure(doc, totalRow, 7, in.totalTexts.value(6), s);
    // Each round writes the change of the pair before date i and then the figures of date i. For i
    // = 2 these are columns 8 and 9, the change read from index 7, and columns 10 to 12, read from
    // indexes 8 to 10. The last date thus gets no change columns after it.
    for (int i = 2; i <= n; ++i) {
        doc.write(totalRow, 5 * i - 2, kMissing, s.centre);
        writeFigure(doc, totalRow, 5 * i - 1, in.totalTexts.value(4 * i - 1), s);
        writeNumber(doc, totalRow, 5 * i, in.totalTexts.value(4 * i), s);
        writeFigure(doc, totalRow, 5 * i + 1, in.totalTexts.value(4 * i + 1), s);
        writeFigure(doc, totalRow, 5 * i + 2, in.totalTexts.value(4 * i + 2), s);
    }
    if (in.basisNote)
        doc.write(totalRow + 1, 3, kNote, s.note);

    // Sheet "持股变化".
    doc.addSheet(QStringLiteral("持股变化"));
    // From here on the writes go to the new sheet, which has its own column plan: four lead
    // columns, two for each pair and one for the count of the oldest date.
    merged(doc, 1, 1, 2, 1, QStringLiteral("序号"), s.header);
    merged(doc, 1, 2, 2, 2, QStringLiteral("股东名称"), s.header);
    merged(doc, 1, 3, 2, 3, QStringLiteral("股东性质"), s.header);
    merged(doc, 1, 4, 2, 4, in.dates.at(n - 1) + QStringLiteral(" 至 ") + in.dates.at(0) + QStringLiteral("累计变化"),
           s.redHeader);
    // Pair i is headed by its newer date and starts at column 3 + 2 * i. With three dates the
    // pairs take columns 5 to 8 and the oldest date's count column 9.
    for (int i = 1; i < n; ++i) {
        merged(doc, 1, 3 + 2 * i, 1, 4 + 2 * i, in.dates.at(i - 1), s.header);
        doc.write(2, 3 + 2 * i, QStringLiteral("变化情况"), s.header);
        doc.write(2, 4 + 2 * i, QStringLiteral("变化数(股)"), s.header);
    }
    doc.write(1, 2 * n + 3, in.dates.at(n - 1), s.header);
    doc.write(2, 2 * n + 3, QStringLiteral("持股数量"), s.header);
    // Indexed by the pair number from 1 to n - 1, like the columns; element 0 stays unused.
    QVector<qint64> newCount(n, 0), exitCount(n, 0), increase(n, 0), decrease(n, 0);
    for (int r = 0; r < in.rows; ++r) {
        if (progress)
            progress(r + 1);
        const int row = r + 3;
        writeNumber(doc, row, 1, in.detailText(r, 0), s);
        doc.write(row, 2, in.detailText(r, 1), s.left);
        doc.write(row, 3, in.detailText(r, 2), s.centre);
        qint64 cumulative = 0;
        for (int i = 1; i < n; ++i) {
            const QString changeText = in.detailText(r, 4 * i + 3);
            const multiperiod::ExportChange change =
                multiperiod::linkedExportChange(changeText, in.detailText(r, 4 * i + 1));
            doc.write(row, 3 + 2 * i, change.type, s.centre);
            writeFigure(doc, row, 4 + 2 * i, change.amount, s);
            // Read from the whole change text, with its sign kept: "≥ -500" counts as -500, and
            // "--" as 0.
            const qint64 amount = multiperiod::exportAmount(changeText);
            // The types are matched by their exact text, so these literals must stay equal to the
            // ones linkedExportChange returns.
            if (change.type == QStringLiteral("新进≤")) {
                ++newCount[i];
                increase[i] += amount;
            } else if (change.type == QStringLiteral("退出≥")) {
                ++exitCount[i];
                // Exits and decreases are negative, so this sum is never above zero.
                decrease[i] += amount;
            } else if (change.type == QStringLiteral("增持")) {
                increase[i] += amount;
            } else if (change.type == QStringLiteral("减持")) {
                decrease[i] += amount;
            }
            // Adds up the pair changes as shown, so a difference within the tolerance adds
            // nothing. Changes of 500, 0 and -200 give 300.
            cumulative += amount;
        }
        doc.write(row, 4, cumulative, s.number);
        // The holding at the oldest date, from which the changes start.
        writeFigure(doc, row, 2 * n + 3, in.detailText(r, 4 * n + 1), s);
    }
    doc.setColumnWidth(1, 7.71);
    doc.setColumnWidth(2, 65.71);
    doc.setColumnWidth(3, 21.71);
    doc.setColumnWidth(4, 25.71);
    // Covers the columns of the pairs and the last one with the oldest count.
    for (int c = 5; c <= 2 * n + 3; ++c)
        doc.setColumnWidth(c, 18.71);
    const QStringList labels{QStringLiteral("新进股东"), QStringLiteral("退出股东"), QStringLiteral("增持股份"),
                             QStringLiteral("减持股份"), QStringLiteral("净流入")};
    for (int l = 0; l < labels.size(); ++l) {
        // The five summary rows follow the body directly. With ten holders they are rows 13 to 17,
        // and the note goes to row 18.
        const int row = in.rows + 3 + l;
        doc.write(row, 1, kMissing, s.centre);
        doc.write(row, 2, labels.at(l), s.left);
        doc.write(row, 3, kMissing, s.centre);
        doc.write(row, 4, kMissing, s.right);
        for (int i = 1; i < n; ++i) {
            // In the order of the labels, as the label's index picks the value. New holders are
            // counted in the first row and their shares also go into the increase; exits do the
            // same for the decrease. The net is a plain addition because the decrease has its
            // sign: 700 and -300 give 400.
            const qint64 values[] = {newCount[i], exitCount[i], increase[i], decrease[i], increase[i] + decrease[i]};
            doc.write(row, 3 + 2 * i, values[l], s.number);
        }
    }
    if (in.basisNote)
        doc.write(in.rows + 8, 1, kNote, s.note);
    // Adding the second sheet made it the current one; this brings the sheet with all figures back
    // to the front before saving.
    doc.selectSheet(QStringLiteral("多期环比"));
    return doc.saveAs(path);
}

} // namespace multiperiodexport
