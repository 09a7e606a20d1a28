#pragma once
// The workbooks of the multi-period comparisons, written from what the grids show (cell texts,
// in the grids' current row order):
//   plain   one sheet "<first>期~<last>期 多期对比": the detail rows with a change type and
//           amount per compared date, the totals row and the basis note;
//   linked  sheet "多期环比" (the same for neighbouring dates) and sheet "持股变化" (per holder
//           the type and amount of every pair and the cumulative change, then five summary
//           rows per pair).
// Figures ("6,940", "3.60", the change amounts " 800", " -500") are written as numbers in the
// thousands format with the decimals shown, ranks and running numbers as whole numbers; "--" and
// the change types stay text. Only the workbook is built here; the page asks for the path, shows
// progress and messages.
#include <QString>
#include <QStringList>

#include <functional>

namespace multiperiodexport {

struct Input
{
    QStringList dates;                               // newest first
    int rows = 0;                                    // detail rows
    int columns = 0;                                 // the detail grid's column count
    std::function<QString(int, int)> detailText;     // (row, column) -> shown text
    QStringList totalTexts;                          // the total grid's row
    bool basisNote = false;                          // bonus shares between the first and the last date
};

// The plain workbook. progress(k) is called with k = 1.. per detail row. False when the file
// could not be written.
bool writePlainWorkbook(const QString &path, const Input &input, const std::function<void(int)> &progress = nullptr);
// The linked workbook; progress(k) per row of the sheet "持股变化".
bool writeLinkedWorkbook(const QString &path, const Input &input, const std::function<void(int)> &progress = nullptr);

// The sheet name of the plain workbook.
QString plainSheetName(const QStringList &dates);

} // namespace multiperiodexport
