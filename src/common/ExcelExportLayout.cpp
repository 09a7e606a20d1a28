/*
 * Holds the cell formats and the writers of the Excel exports. Figures come in as the texts a page
 * shows; writeShownNumber turns such a text back into a number with a matching number format, and
 * writeShownCell falls back to plain text where that fails. The table writers fetch the formats,
 * write captions into row 1 and data from row 2 on, and report progress before each row. The
 * document stays in memory until saveWorkbook at the end, and the bool returned tells only whether
 * that succeeded.
 */
#include "ExcelExportLayout.h"

#include "common/Logger.h"
#include "common/ProductInfoText.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <cmath>
#include <QColor>
#include <QRegularExpression>

namespace excelexport {

namespace {

const QString kMissing = QStringLiteral("--");

// Leaves *value untouched on failure, so callers set it to 0 beforehand and may then use it
// without testing the result. Digit grouping and numbers beyond 64 bits are refused; callers that
// accept "1,200" strip the commas first.
bool wholeNumber(const QString &text, qint64 *value)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

// Font, thin black border and vertical centring common to the table cells. Horizontal alignment is
// left to the caller.
Xlsx::Format base(double size, bool bold)
{
    Xlsx::Format f;
    f.setFontName(FONT_FAMILY);
    f.setFontSize(size);
    f.setFontBold(bold);
    f.setBorderStyle(Xlsx::Format::BorderThin);
    f.setBorderColor(QColor(0, 0, 0));
    f.setVerticalAlignment(Xlsx::Format::AlignVCenter);
    return f;
}

// Writes the workbook to path; a file that cannot be written is logged and reported false.
bool saveWorkbook(Xlsx::Document &doc, const QString &path)
{
    const bool saved = doc.saveAs(path);
    if (!saved)
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_EXCEL_PROCESS, "cannot write %s", path.toUtf8().constData());
    return saved;
}

} // namespace

// The formats are built by copying, so the order counts: the text wrap must be on body before
// centre, left and right are taken from it, and right must have its alignment before thousands is.
Formats formats()
{
    Formats f;
    f.header = base(10, true);
    f.header.setHorizontalAlignment(Xlsx::Format::AlignHCenter);
    f.header.setPatternBackgroundColor(QColor(204, 213, 220));
    Xlsx::Format body = base(10, false);
    body.setTextWrap(true);
    f.centre = body;
    f.centre.setHorizontalAlignment(Xlsx::Format::AlignHCenter);
    f.left = body;
    f.left.setHorizontalAlignment(Xlsx::Format::AlignLeft);
    f.right = body;
    f.right.setHorizontalAlignment(Xlsx::Format::AlignRight);
    // Right-aligned as well, which lets callers use it for a text such as "--": the number format
    // acts on numbers only.
    f.thousands = f.right;
    f.thousands.setNumberFormat(QStringLiteral("#,##0"));
    return f;
}

// Sheet rows and columns count from 1, list indexes from 0, hence c + 1. Callers that want a
// taller caption row set the height again afterwards.
void writeHeader(Xlsx::Document &doc, const QStringList &headers, const Formats &f)
{
    doc.setRowHeight(1, 25);
    for (int c = 0; c < headers.size(); ++c)
        doc.write(1, c + 1, headers.at(c), f.header);
}

namespace {

// Opens the sheet and writes its header row and column widths.
void startSheet(Xlsx::Document &doc, const QString &sheetName, const QStringList &headers, const QList<double> &widths,
                const Formats &f)
{
    // The sheet has to come first, because the writes and widths that follow go to the current
    // sheet of the document.
    doc.addSheet(sheetName);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出头部 开始");
    writeHeader(doc, headers, f);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出头部 结束");
    for (int c = 0; c < widths.size(); ++c)
        doc.setColumnWidth(c + 1, widths.at(c));
}

} // namespace

// For a figure the number format passed here is replaced by one derived from the text, so both
// arguments mainly supply the right alignment.
void writeCount(Xlsx::Document &doc, int row, int column, const QString &text, const Formats &f)
{
    writeShownCell(doc, row, column, text, f.thousands, f.thousands);
}

// The decimals follow the text: "12.50" is stored as 12.5 and shown as 12.50, "12.50%" is stored
// as 0.125 and shown as 12.50%.
void writeRatio(Xlsx::Document &doc, int row, int column, const QString &text, const Formats &f)
{
    writeShownCell(doc, row, column, text, f.right, f.thousands);
}

// The order is shared by holderListRow, the widths and cell writes of writeHolderListWorkbook and
// the column indexes in holderListTotals; they have to change together.
QStringList holderListHeaders()
{
    return {QStringLiteral("排名"),         QStringLiteral("股东名称"),         QStringLiteral("股东特征标签"),
            QStringLiteral("股东性质"),     QStringLiteral("股东地域"),         QStringLiteral("股东分组"),
            QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"),      QStringLiteral("普通持股数量(股)"),
            QStringLiteral("信用持股数量(股)")};
}

// The rank becomes text here and is parsed back to a number when the workbook is written.
QStringList holderListRow(const QCOM_HolderListItem &item)
{
    return {QString::number(item.rank), item.accountName,  item.allLabelName,         item.holderTypeName,
            item.regionName,            item.groupName,    item.totalCount,           item.totalRatio,
            item.generalHoldingCount,   item.creditHoldingCount};
}

// Returns four texts: the sum of the holdings, its ratio to periodTotal, the sum of the ordinary
// and that of the credit holdings. The ratio is computed from the sum, not by adding the rounded
// ratios of the rows.
QStringList holderListTotals(const QList<QStringList> &rows, qint64 periodTotal)
{
    qint64 sums[3] = {0, 0, 0};
    // Indexes into a row made by holderListRow: total, ordinary and credit holding.
    const int columns[3] = {6, 8, 9};
    for (const QStringList &row : rows) {
        for (int i = 0; i < 3; ++i) {
            qint64 v = 0;
            // A cell that is absent, "--" or grouped like "1,200" adds nothing to its sum.
            if (wholeNumber(row.value(columns[i]), &v))
                sums[i] += v;
        }
    }
    return {QString::number(sums[0]), ratioText(double(sums[0]), double(periodTotal), kMissing),
            QString::number(sums[1]), QString::number(sums[2])};
}

// Expects rows with the ten cells of holderListRow and totals in the order of holderListTotals.
// Shorter lists do no harm to the layout, since value() answers with an empty text past the end.
bool writeHolderListWorkbook(const QString &path, const QString &period, const QStringList &headers,
                             const QList<QStringList> &rows, const QStringList &totals,
                             const std::function<void(int)> &progress)
{
    const Formats f = formats();
    Xlsx::Document doc;
    startSheet(doc, period + QStringLiteral("期 股东列表"), headers,
               {7.71, 65.71, 27.71, 21.71, 9.71, 20.71, 18.71, 16.71, 18.71, 18.71}, f);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出明细 开始");
    // Declared outside the loop because the place of the totals depends on where the rows end.
    int row = 2;
    for (int k = 0; k < rows.size(); ++k, ++row) {
        if (progress)
            progress(k + 1);
        const QStringList &r = rows.at(k);
        // Starts at 0, which is what a rank that is no whole number is written as.
        qint64 rank = 0;
        wholeNumber(r.value(0), &rank);
        doc.write(row, 1, QVariant::fromValue<qlonglong>(rank), f.centre);
        doc.write(row, 2, r.value(1), f.left);
        doc.write(row, 3, r.value(2), f.left);
        doc.write(row, 4, r.value(3), f.centre);
        doc.write(row, 5, r.value(4), f.centre);
        doc.write(row, 6, r.value(5), f.centre);
        writeCount(doc, row, 7, r.value(6), f);
        writeRatio(doc, row, 8, r.value(7), f);
        writeCount(doc, row, 9, r.value(8), f);
        writeCount(doc, row, 10, r.value(9), f);
    }
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出明细 结束");
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出合计行 开始");
    // Leaves one blank row below the data: three rows fill sheet rows 2 to 4, row ends at 5 and
    // the totals go to 6.
    const int totalsRow = row + 1;
    doc.write(totalsRow, 6, QStringLiteral("合计项"), f.header);
    writeCount(doc, totalsRow, 7, totals.value(0), f);
    writeShownCell(doc, totalsRow, 8, totals.value(1), f.thousands, f.thousands); // the ratio with its two decimals
    writeCount(doc, totalsRow, 9, totals.value(2), f);
    writeCount(doc, totalsRow, 10, totals.value(3), f);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出合计行 结束");
    return saveWorkbook(doc, path);
}

bool writeHoldingHistoryWorkbook(const QString &path, const QStringList &headers, const QList<QStringList> &rows,
                                 const std::function<void(int)> &progress)
{
    const Formats f = formats();
    Xlsx::Document doc;
    startSheet(doc, QStringLiteral("股东持股过程明细"), headers,
               {18.71, 18.71, 16.71, 18.71, 16.71, 18.71, 16.71, 12.71, 12.71}, f);
    // Must follow startSheet, which sets the height to 25 through writeHeader.
    doc.setRowHeight(1, 30); // a taller header row on this sheet
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出明细 开始");
    for (int k = 0; k < rows.size(); ++k) {
        if (progress)
            progress(k + 1);
        const QStringList &r = rows.at(k);
        const int row = k + 2;
        doc.write(row, 1, r.value(0), f.centre);
        for (int c = 1; c < 9; ++c) {
            const QString text = r.value(c).trimmed();
            qint64 whole = 0;
            // The second, fourth and sixth columns hold share counts; the other columns after the
            // first hold figures that may have decimals.
            const bool holding = c == 1 || c == 3 || c == 5;
            // wholeNumber refuses commas, so they are removed from a copy: "1,234" is stored as
            // 1234 and the format puts the grouping back. A holding that still does not parse
            // stays right-aligned text.
            if (holding && text != kMissing && wholeNumber(QString(text).remove(QLatin1Char(',')), &whole))
                doc.write(row, c + 1, QVariant::fromValue<qlonglong>(whole), f.thousands);
            else if (holding)
                doc.write(row, c + 1, text, f.right);
            else // ratios, cost and price with the decimals shown
                writeShownCell(doc, row, c + 1, text, f.right, f.right);
        }
    }
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出明细 结束");
    return saveWorkbook(doc, path);
}

} // namespace excelexport

namespace excelexport {

// The length of kinds decides how many cells a row gets. Extra cells in a row are ignored and
// absent ones are treated as empty text, while captions and widths follow their own lists, so the
// lists should agree in length and order.
bool writeTableWorkbook(const QString &path, const QString &sheetName, const QStringList &headers,
                        const QList<double> &widths, const QList<CellKind> &kinds, const QList<QStringList> &rows,
                        const std::function<void(int)> &progress)
{
    const Formats f = formats();
    Xlsx::Document doc;
    startSheet(doc, sheetName, headers, widths, f);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出明细 开始");
    for (int k = 0; k < rows.size(); ++k) {
        if (progress)
            progress(k + 1);
        const int row = k + 2;
        const QStringList &r = rows.at(k);
        for (int c = 0; c < kinds.size(); ++c) {
            const QString text = r.value(c);
            const int column = c + 1;
            qint64 whole = 0;
            switch (kinds.at(c)) {
            case CellKind::Sequence:
                // The result is not tested: a text that is no whole number leaves whole at 0 and 0
                // is written. SequenceText is the kind that keeps the text.
                wholeNumber(text, &whole);
                doc.write(row, column, QVariant::fromValue<qlonglong>(whole), f.centre);
                break;
            case CellKind::SequenceText: doc.write(row, column, text, f.centre); break;
            case CellKind::Left: doc.write(row, column, text, f.left); break;
            case CellKind::Count: writeCount(doc, row, column, text, f); break;
            case CellKind::CountCentre:
                // f.centre has no number format, so "1,200" becomes the number 1200 and is shown
                // without grouping.
                if (wholeNumber(QString(text).remove(QLatin1Char(',')), &whole))
                    doc.write(row, column, QVariant::fromValue<qlonglong>(whole), f.centre);
                else
                    doc.write(row, column, text, f.centre);
                break;
            case CellKind::Ratio: writeRatio(doc, row, column, text, f); break;
            case CellKind::RatioTwoDecimals: {
                bool ok = false;
                const double value = text.trimmed().toDouble(&ok);
                if (ok && std::isfinite(value)) {
                    // The number format is set on a copy so that f.right stays unchanged for the
                    // other columns.
                    Xlsx::Format twoDecimals = f.right;
                    twoDecimals.setNumberFormat(QStringLiteral("0.00"));
                    doc.write(row, column, value, twoDecimals);
                } else {
                    doc.write(row, column, text, f.thousands);
                }
                break;
            }
            case CellKind::RatioPlain: writeShownCell(doc, row, column, text, f.right, f.right); break;
            }
        }
    }
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出明细 结束");
    return saveWorkbook(doc, path);
}

} // namespace excelexport

namespace excelexport {

// Returns false without writing anything when the text is not a figure, so that the caller can
// still write it as text. Example: "1,234.50 万元" yields the digits 1234.50, two decimals and the
// format #,##0.00" 万元", and the cell holds 1234.5.
bool writeShownNumber(Xlsx::Document &doc, int row, int column, const QString &text, const Xlsx::Format &format)
{
    // An optional sign of a new or exited holding with its blank, the figure, then a per cent
    // sign or a unit ("户", "股", " 万元") after an optional blank.
    static const QRegularExpression figure(QStringLiteral(
        "^([≤≥] ?)?(-?(\\d{1,3}(,\\d{3})+|\\d+)(\\.(\\d+))?)(( ?)(%|[\\x{4e00}-\\x{9fff}]{1,3}))?$"));
    // Groups used below: 1 the sign with its blank, 2 the figure, 6 the digits after the point, 7
    // the unit with its blank, 9 the unit alone. Commas must separate groups of three, so "1,23"
    // does not match, and neither does "--".
    const QRegularExpressionMatch m = figure.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const QString sign = m.captured(1);
    const QString digits = m.captured(2).remove(QLatin1Char(','));
    // Counted from the text because the number itself loses trailing zeros: 12.50 is stored as
    // 12.5 and needs two decimals in the format to look the same.
    const int decimals = m.captured(6).size();
    const bool percent = m.captured(9) == QLatin1String("%");
    // Per cent figures are shown without grouping, so "1,234%" appears as 1234%.
    QString code = percent ? QStringLiteral("0") : QStringLiteral("#,##0");
    if (decimals > 0)
        code += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    if (percent)
        code += QLatin1Char('%'); // the number is the fraction, shown as the page's per cent
    else if (!m.captured(9).isEmpty())
        code += QLatin1Char('"') + m.captured(7) + QLatin1Char('"'); // the unit as a literal: "12,000 万元"
    if (!sign.isEmpty()) {
        // The sign stands before the figure whatever its own sign: "≥-500", never "-≥500".
        const QString literal = QLatin1Char('"') + sign + QLatin1Char('"');
        // The part after the semicolon applies to negative numbers. Excel shows those without
        // their minus when they have a section of their own, so it is written out. "≥ 500" gives
        // "≥ "#,##0;"≥ "-#,##0.
        code = literal + code + QLatin1Char(';') + literal + QLatin1Char('-') + code;
    }
    // Only the number format of the caller's format is replaced; font, border and alignment carry
    // over.
    Xlsx::Format numberFormat = format;
    numberFormat.setNumberFormat(code);
    qint64 whole = 0;
    // Whole figures are stored as integers. One that does not fit into 64 bits falls through to
    // the double below, and so do per cent figures, which have to be divided.
    if (decimals == 0 && !percent && wholeNumber(digits, &whole)) {
        doc.write(row, column, QVariant::fromValue<qlonglong>(whole), numberFormat);
        return true;
    }
    bool ok = false;
    double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    // The detour through a text of 15 significant digits removes the binary remainder a division
    // by 100 can leave.
    if (percent) // 69.84 per cent is 0.6984, to the digits shown
        value = QString::number(value / 100.0, 'g', 15).toDouble();
    doc.write(row, column, value, numberFormat);
    return true;
}

// Takes two formats because figures and texts may need different alignment. The fallback writes
// the text as given, untrimmed, while the attempt as a number ignores outer blanks.
void writeShownCell(Xlsx::Document &doc, int row, int column, const QString &text, const Xlsx::Format &numberFormat,
                    const Xlsx::Format &textFormat)
{
    if (!writeShownNumber(doc, row, column, text, numberFormat))
        doc.write(row, column, text, textFormat);
}

// Knows plain whole numbers only and adds no number format: "007" becomes 7, while "1,200" and
// "12%" stay text. Number and text share one format, so the alignment does not depend on the
// outcome.
void writeWholeOrText(Xlsx::Document &doc, int row, int column, const QString &text, const Xlsx::Format &format)
{
    qint64 value = 0;
    const QString shown = text.trimmed();
    if (!shown.isEmpty() && shown != kMissing && wholeNumber(shown, &value))
        doc.write(row, column, QVariant::fromValue<qlonglong>(value), format);
    else
        doc.write(row, column, text, format);
}

// The number of cells follows each row, not the captions. Kinds are not declared per column as in
// writeTableWorkbook; each text decides for itself whether it becomes a number.
bool writeShownTableWorkbook(const QString &path, const QString &sheetName, const QStringList &headers,
                             const QList<double> &widths, const QList<QStringList> &rows,
                             const std::function<void(int)> &progress)
{
    const Formats f = formats();
    Xlsx::Format header = f.header;
    // Set on a copy of the shared header format so that captions with line breaks show in full;
    // the row height of 30 belongs to it.
    header.setTextWrap(true);
    Xlsx::Document doc;
    doc.addSheet(sheetName);
    doc.setRowHeight(1, 30);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出头部 开始");
    for (int c = 0; c < headers.size(); ++c)
        doc.write(1, c + 1, headers.at(c), header);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出头部 结束");
    for (int c = 0; c < widths.size(); ++c)
        doc.setColumnWidth(c + 1, widths.at(c));
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出明细 开始");
    for (int k = 0; k < rows.size(); ++k) {
        if (progress)
            progress(k + 1);
        const QStringList &r = rows.at(k);
        for (int c = 0; c < r.size(); ++c) {
            const QString &text = r.at(c);
            // The first column stays text even if it looks like a number. The comparison with "--"
            // is exact, so one with outer blanks takes the other branch and ends up right-aligned.
            if (c == 0 || text == kMissing)
                doc.write(k + 2, c + 1, text, f.centre);
            else
                writeShownCell(doc, k + 2, c + 1, text, f.thousands, f.right);
        }
    }
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出明细 结束");
    return saveWorkbook(doc, path);
}

// Expects 14 values in grid order: three for each of the first four rows, then one for each of the
// last two. Absent values leave empty cells.
bool writeFundBaseInfoWorkbook(const QString &path, const QString &title, const QStringList &values)
{
    // Not taken from base(), since the title has a larger font and no border.
    Xlsx::Format titleFormat;
    titleFormat.setFontName(FONT_FAMILY);
    titleFormat.setFontSize(16);
    titleFormat.setFontBold(true);
    titleFormat.setVerticalAlignment(Xlsx::Format::AlignVCenter);
    Xlsx::Format labelFormat = base(10, true);
    labelFormat.setHorizontalAlignment(Xlsx::Format::AlignHCenter);
    labelFormat.setFillPattern(Xlsx::Format::PatternSolid);
    labelFormat.setPatternBackgroundColor(QColor(204, 213, 220));
    Xlsx::Format valueFormat = base(10, false);
    valueFormat.setTextWrap(true);
    valueFormat.setHorizontalAlignment(Xlsx::Format::AlignLeft);

    Xlsx::Document doc;
    doc.addSheet(QStringLiteral("产品基本信息"));
    // Seven rows: the title and the six rows of the grid.
    doc.setRowHeight(1, 7, 35);
    for (int c : {1, 3, 5})
        doc.setColumnWidth(c, 20);
    for (int c : {2, 4, 6})
        doc.setColumnWidth(c, 35);

    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出信息 开始");
    // The title spans A to F; its text goes into the first cell of the merged range, the one Excel
    // shows.
    doc.mergeCells(Xlsx::CellRange(1, 1, 1, 6), titleFormat);
    doc.write(1, 1, title, titleFormat);
    for (const InfoGridCell &l : fundBaseInfoLabels()) {
        // Works on a copy, as the labels are read through a const reference; the full-width colon
        // is dropped for the sheet.
        QString text = l.text;
        text.remove(QStringLiteral("："));
        // Grid positions count from 0 and sheet positions from 1, and the title takes a row, hence
        // + 2 for rows and + 1 for columns. The values below use the same shift, which keeps them
        // beside their labels.
        doc.write(l.row + 2, l.column + 1, text, labelFormat);
    }
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出标题信息 结束");
    // Grid order: rows 0 to 3 hold three values each, rows 4 and 5 one value across B to F.
    // The figures of the grid: the asset size (row 2, column 1) and the dividends (row 2, column 5);
    // codes, dates and the sizes with their dates stay texts.
    int k = 0;
    // k runs on through both loops, so the nesting fixes which value goes where: row 1, column 3
    // takes values[4] and lands in D3.
    for (int row = 0; row < 4; ++row)
        for (int column : {1, 3, 5}) {
            const QString value = values.value(k++);
            if (row == 2 && column != 3)
                writeShownCell(doc, row + 2, column + 1, value, valueFormat, valueFormat);
            else
                doc.write(row + 2, column + 1, value, valueFormat);
        }
    // Grid rows 4 and 5 are sheet rows 6 and 7 and take values[12] and values[13].
    for (int row = 4; row < 6; ++row) {
        doc.mergeCells(Xlsx::CellRange(row + 2, 2, row + 2, 6), valueFormat);
        doc.write(row + 2, 2, values.value(k++), valueFormat);
    }
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出产品信息 结束");
    // Kept in a variable so that the closing log line is written before returning, whether or not
    // the save succeeded.
    const bool saved = saveWorkbook(doc, path);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出产品信息 保存结束");
    return saved;
}

} // namespace excelexport

namespace excelexport {

// Works like writeHolderListWorkbook with nine columns: there is one text column fewer, so the
// figures start at column 6 and the caption of the totals moves to column 5.
bool writeABHolderListWorkbook(const QString &path, const QString &date, const QStringList &headers,
                               const QList<QStringList> &rows, const QStringList &totals,
                               const std::function<void(int)> &progress)
{
    const Formats f = formats();
    Xlsx::Document doc;
    startSheet(doc, date + QStringLiteral("期 股东列表"), headers,
               {7.71, 65.71, 21.71, 12.71, 9.71, 18.71, 16.71, 18.71, 18.71}, f);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出明细 开始");
    int row = 2;
    for (int k = 0; k < rows.size(); ++k, ++row) {
        if (progress)
            progress(k + 1);
        const QStringList &r = rows.at(k);
        qint64 rank = 0;
        // As in the other holder list, a rank that does not parse is written as 0.
        wholeNumber(r.value(0), &rank);
        doc.write(row, 1, QVariant::fromValue<qlonglong>(rank), f.centre);
        doc.write(row, 2, r.value(1), f.left);
        doc.write(row, 3, r.value(2), f.centre);
        doc.write(row, 4, r.value(3), f.centre);
        doc.write(row, 5, r.value(4), f.centre);
        writeCount(doc, row, 6, r.value(5), f);
        writeRatio(doc, row, 7, r.value(6), f);
        writeCount(doc, row, 8, r.value(7), f);
        writeCount(doc, row, 9, r.value(8), f);
    }
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出明细 结束");
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出合计行 开始");
    // One row stays blank before the totals; without any data rows they land in row 3.
    const int totalsRow = row + 1;
    doc.write(totalsRow, 5, QStringLiteral("合计项"), f.header);
    // The strip's texts and the computed sums alike: figures as numbers, the ratio with its two
    // decimals.
    for (int i = 0; i < 4; ++i)
        writeShownCell(doc, totalsRow, 6 + i, totals.value(i), f.thousands, f.thousands);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "导出合计行 结束");
    return saveWorkbook(doc, path);
}

} // namespace excelexport
