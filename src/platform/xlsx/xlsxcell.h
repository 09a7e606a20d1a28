#pragma once
// One cell as read from a worksheet: a copy, valid while its worksheet lives.
#include "platform/xlsx/xlsxformat.h"

#include <QDateTime>
#include <QVariant>

namespace Xlsx {

class Worksheet;

enum class CellType : quint8 {
    Blank,   // no value (a formatted empty cell, or no cell at all)
    Number,  // numbers, and dates when the format says so
    String,  // text: shared, inline or the cached result of a text formula
    Boolean,
    Error    // "#N/A", "#DIV/0!" ...
};

namespace detail {
struct CellData
{
    int column = 0;
    CellType type = CellType::Blank;
    int xf = 0;      // index into the workbook's format table, 0 = default look
    int text = -1;   // String: shared-string index; Number: original text (side table) or -1; Error: side table
    double number = 0;
};
} // namespace detail

class Cell
{
public:
    Cell() = default;

    // A cell that does not exist (nothing was ever written or read there).
    bool isNull() const { return m_sheet == nullptr; }
    int row() const { return m_row; }
    int column() const { return m_data.column; }
    CellType cellType() const { return m_data.type; }

    // The value as a caller wants it: QString for text (and errors), bool, a date
    // (QDate, QDateTime or QTime) when the number format shows one, otherwise a number
    // (qlonglong for whole numbers, so that toString() never gives an exponent; double
    // for the rest). Invalid for a blank cell.
    QVariant value() const;
    // The text a register reader compares and stores: whole numbers in full digits
    // (an 18-digit account number stays as written), dates as yyyy-MM-dd (with
    // " hh:mm:ss" when the format shows a time), TRUE/FALSE, error codes as written.
    QString text() const;
    // For number cells: the text the file held (empty for cells written by this program
    // unless the number was too long for a double).
    QString rawText() const;
    double number() const { return m_data.number; }
    bool isDateTime() const;
    QDateTime dateTime() const;
    Format format() const;

private:
    friend class Worksheet;
    const Worksheet *m_sheet = nullptr;
    int m_row = 0;
    detail::CellData m_data;
};

} // namespace Xlsx
