#pragma once
// The Excel export layout every exporting page shares (header row, cell formats, numeric
// rules, totals row), and the holder list workbook of the overview written with it. Only the
// workbook is built here; the page asks for the path, shows progress and the messages.
#include "common/CommonItems.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace excelexport {

struct Formats
{
    Xlsx::Format header;    // bold, centred, grey-blue fill: header row and the "合计项" label
    Xlsx::Format centre;    // short texts and ranks
    Xlsx::Format left;      // names and long texts
    Xlsx::Format right;     // ratios as numbers
    Xlsx::Format thousands; // whole numbers "#,##0", every "--" of a numeric column, totals
};
Formats formats();

// Writes the header texts into row 1 (height 25) from column A on.
void writeHeader(Xlsx::Document &doc, const QStringList &headers, const Formats &f);
// A count cell: the text ("1234567" or "1,234,567") as a number in the thousands format (as
// writeShownNumber); "--" (or any text that is no figure) as text in the same format.
void writeCount(Xlsx::Document &doc, int row, int column, const QString &text, const Formats &f);
// A ratio cell: the figure as a number with its shown decimals (writeShownNumber, right-aligned);
// "--" as text in the thousands format.
void writeRatio(Xlsx::Document &doc, int row, int column, const QString &text, const Formats &f);

// Captions of the holder list columns A to J.
QStringList holderListHeaders();
// The ten texts of a holder list row (rank, name, labels, types, region, groups, total, ratio,
// ordinary, credit).
QStringList holderListRow(const QCOM_HolderListItem &item);
// Totals of exported rows: sums of the total, ordinary and credit shares ("--" left out), and
// the total's ratio to the period total (two decimals, "--" without a period total).
QStringList holderListTotals(const QList<QStringList> &rows, qint64 periodTotal);

// Writes the holder list workbook: sheet period + "期 股东列表", header, one row per entry
// from row 2 on, one empty row, the totals row (four texts for columns G to J, sums with or
// without group separators and the ratio, written as numbers in the thousands format, the ratio
// with its decimals; "--" and other texts as text). progress(k) is called with k = 1.. per row.
// False when the file could not be written.
bool writeHolderListWorkbook(const QString &path, const QString &period, const QStringList &headers,
                             const QList<QStringList> &rows, const QStringList &totals,
                             const std::function<void(int)> &progress = nullptr);

// Writes a holder's holding history workbook: sheet "股东持股过程明细", the header row (height
// 30, line breaks of the captions kept), then one row per entry in the order given. Each entry
// holds nine texts: date, total holding, total ratio, ordinary holding, ordinary ratio, credit
// holding, credit ratio, holding cost, close price. Holdings are whole numbers "#,##0", the
// other figures numbers with their shown decimals; every "--" stays text, right-aligned. No
// totals row.
// progress(k) is called with k = 1.. per row. False when the file could not be written.
bool writeHoldingHistoryWorkbook(const QString &path, const QStringList &headers, const QList<QStringList> &rows,
                                 const std::function<void(int)> &progress = nullptr);

} // namespace excelexport

namespace excelexport {

// How a column of a statistics table is written.
enum class CellKind {
    Sequence,      // running number as a whole number, centred
    SequenceText,  // text, centred (dates, short texts; running numbers are Sequence)
    Left,          // text, left-aligned
    Count,         // whole number "#,##0"; "--" as text in the same format
    CountCentre,   // whole number (grouped or not) centred without number format; "--" as text, centred
    Ratio,         // number, right-aligned; "--" as text in the "#,##0" format
    RatioTwoDecimals, // number shown with two decimals ("0.00"), right-aligned; "--" as Ratio
    RatioPlain     // number with its shown decimals, right-aligned; "--" as text, right-aligned
};

// A one-sheet table workbook: header row (height 25), the column widths and one row per entry
// from row 2 on, each cell written as its column's kind says. No title and no totals row.
// progress(k) is called with k = 1.. per row. False when the file could not be written.
bool writeTableWorkbook(const QString &path, const QString &sheetName, const QStringList &headers,
                        const QList<double> &widths, const QList<CellKind> &kinds, const QList<QStringList> &rows,
                        const std::function<void(int)> &progress = nullptr);

} // namespace excelexport

namespace excelexport {

// A figure as a page shows it, written so that Excel can sum and sort it: a whole number with or
// without group separators ("181,901", "-5,262", " 800") or a decimal ("12.50", "1,234.5"),
// either one led by the sign of a new or an exited holding ("≤800", "≥ -500") and followed by a
// per cent sign ("69.84%") or a unit ("4,325户", "12000 万元"). It is written as a number in
// `format` with the number format that shows it as the page does: "#,##0" for whole numbers,
// "#,##0.00" for two decimals (as many as shown), a per cent as its fraction in "0.00%", a unit
// and a leading sign kept as literals of the format ("≥-500" stays "≥-500", "12,000 万元" stays
// "12,000 万元"). Any other text ("--", a name, a date) is not written: false.
bool writeShownNumber(Xlsx::Document &doc, int row, int column, const QString &text, const Xlsx::Format &format);
// writeShownNumber; a text that is no figure is written as text in textFormat.
void writeShownCell(Xlsx::Document &doc, int row, int column, const QString &text, const Xlsx::Format &numberFormat,
                    const Xlsx::Format &textFormat);
// A running number or a rank ("7"): a whole number in `format`, which keeps its own number format
// (ranks are shown without group separators); "--", an empty text or any other text as text.
void writeWholeOrText(Xlsx::Document &doc, int row, int column, const QString &text, const Xlsx::Format &format);

// A workbook of a table as the page shows it (the comparison pages): header row of height 30
// with the captions wrapped (line breaks kept), then one row per entry from row 2 on. Column A
// and every "--" are written as their text, centred; a figure of the other columns as a number,
// right-aligned: whole numbers ("181,901", "-5,262") in the thousands format "#,##0", decimals
// ("12.50") in a format that keeps the shown decimals ("#,##0.00"); any other text stays text,
// right-aligned. progress(k) is called with k = 1.. per row. False when the file could not be
// written.
bool writeShownTableWorkbook(const QString &path, const QString &sheetName, const QStringList &headers,
                             const QList<double> &widths, const QList<QStringList> &rows,
                             const std::function<void(int)> &progress = nullptr);

// Writes a fund's base information workbook: sheet "产品基本信息", the title across A1:F1, then
// rows 2 to 7 of label and value pairs (labels without their colon in A, C and E; in rows 6
// and 7 the value spans B to F). values are the fourteen value texts of the page's grid in
// grid order (rows 0 to 3 at columns 1, 3, 5, then rows 4 and 5), written as shown: the asset
// size ("12.34 亿元") and the dividends since founding as numbers that show so (writeShownNumber),
// every other value as its text. False when the file could not be written.
bool writeFundBaseInfoWorkbook(const QString &path, const QString &title, const QStringList &values);

} // namespace excelexport

namespace excelexport {

// The A+B holder list workbook: sheet date + "期 股东列表", header (nine captions), one row per
// entry from row 2 on (rank, name, types, stock class, region, holding, ratio, ordinary, credit),
// one empty row, then "合计项" and the four totals under columns F to I, computed sums or the
// totals strip's texts ("1,234,567", "12.34") alike written as numbers in the thousands format (the
// ratio with its two decimals). progress(k) is called with k = 1.. per row. False when the file
// could not be written.
bool writeABHolderListWorkbook(const QString &path, const QString &date, const QStringList &headers,
                               const QList<QStringList> &rows, const QStringList &totals,
                               const std::function<void(int)> &progress = nullptr);

} // namespace excelexport
