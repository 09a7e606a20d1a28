#pragma once
// One worksheet of a workbook file, read row by row: for a reader that wants a sheet's values
// once, top to bottom, without the workbook in memory (a register of a million rows). Only
// the parts that sheet needs are unpacked (the workbook, its relationships, the styles, the
// shared strings and the sheet itself), each within a bound, and the sheet is read as a
// stream: what is held at any time is the shared strings (or nothing of them, see
// setSharedStringSink), the styles and one row.
//
//   Xlsx::SheetReader sheet;
//   if (!sheet.open(path)) ... sheet.error(), sheet.errorString()
//   Xlsx::SheetReader::Row row;
//   while (sheet.readRow(&row))
//       for (const Xlsx::SheetReader::Cell &cell : row.cells)
//           ... cell.row, cell.column, sheet.value(cell)
//   if (sheet.error() != Xlsx::SheetReader::Error::None) ...   // the sheet did not end well
//
// The sheet is the one a Document would make current (the active sheet when it is a
// worksheet, else the first worksheet), and its cells are the cells a Document would hold,
// with the same values: rows come in the order the file writes them, each as the cells of
// one row element in column order (a file that writes cells out of their rows, or rows out
// of order, is left for the reader to notice: every cell carries its own row). A strict
// reader (setStrict) is told of the cells a Document leaves out for want of their value.
#include "platform/xlsx/xlsxcell.h"
#include "platform/xlsx/xlsxcellrange.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace Xlsx {

class SheetReader
{
public:
    enum class Error {
        None,
        FileNotFound,  // the file does not exist or cannot be opened for reading
        NotAPackage,   // not a ZIP archive, or a damaged one
        MissingPart,   // no workbook part, or the sheet or a part it needs is absent
        BadContent,    // a part is not well-formed XML (in UTF-8) or holds impossible values
        TooLarge,      // a part unpacks beyond its bound, or the sheet holds more cells or
                       // shared strings than Document::maxCellCount()
        NoWorksheet,   // the workbook has no worksheet at all
        Declaration,   // a part carries a document type or entity declaration
        TooDeep,       // a part nests its elements deeper than any workbook does
        TextTooLong,   // a cell's text is longer than a cell holds (errorCell() names it)
        MissingString, // a cell refers to a shared string the workbook does not hold, or to
                       // shared strings of a workbook without any (errorCell() names it)
        TooCompressed, // a part unpacks to more than kMaxCompressionRatio times its packed size
        Encrypted,     // a workbook saved with a password (an encrypted package in a compound
                       // file), or a part encrypted in the package
        UnsupportedMethod // a part packed with a method no workbook uses
    };

    struct Cell
    {
        int row = 0;
        int column = 0;
        CellType type = CellType::Blank;
        int xf = 0;          // the cell's format (its date kind decides what a number is)
        int shared = -1;     // a shared string: its index
        bool uncomputed = false; // a formula without its stored result (type Blank; strict only)
        double number = 0;
        QString text;        // a string of the cell's own, an error code, or the digits of a
                             // whole number too long for a double
    };
    struct Row
    {
        int number = 0;           // the row the row element names
        std::vector<Cell> cells;  // never empty when readRow gives the row
    };

    // The longest text a cell may hold.
    static constexpr int kMaxCellTextLength = 32767;
    // What the sheet and the shared strings may unpack to: a register sheet as tall as the
    // format allows, 32 columns wide, 64 bytes a cell, and as many strings of that size. The
    // other parts (workbook, relationships, styles) are small.
    static constexpr qint64 kMaxSheetBytes = qint64(kMaxRows) * 32 * 64;
    static constexpr qint64 kMaxOtherPartBytes = qint64(64) << 20;
    // And no part unpacks to more than this many times the bytes it is packed in (a sheet of
    // a register packs to a tenth or so, a bomb to a thousandth), or to kRatioFreeBytes,
    // whichever is more: the ratio bounds what a small file may cost, not how small a part
    // may pack.
    static constexpr qint64 kMaxCompressionRatio = 200;
    static constexpr qint64 kRatioFreeBytes = qint64(16) << 20;
    // Lower bounds for tests and fuzzing (0 restores the defaults above).
    static void setPartLimits(qint64 sheetBytes, qint64 otherPartBytes);

    SheetReader();
    ~SheetReader();
    SheetReader(const SheetReader &) = delete;
    SheetReader &operator=(const SheetReader &) = delete;

    // Before open(): each shared string, in the table's order, goes to sink instead of being
    // kept here (a text longer than a cell holds comes as a null string; a cell that uses it
    // ends the reading with TextTooLong). The caller then resolves Cell::shared itself.
    // A sink that returns false ends the reading (TooLarge; the sink knows why).
    void setSharedStringSink(std::function<bool(const QString &text)> sink);
    // Before open(): the cells a Document leaves out for want of their value are not left out.
    // A cell that refers to a shared string the workbook does not hold ends the reading
    // (MissingString); a formula without its stored result comes as a Blank cell with
    // Cell::uncomputed set. For a reader that must not take a damaged cell for an empty one.
    void setStrict(bool strict);
    // Before open(): called every so many tokens while the large parts are read, so that the
    // program can breathe during a part that holds little but markup.
    void setProgress(std::function<void()> progress);

    // Opens the workbook and reads every part up to the sheet's rows; false with error() set.
    bool open(const QString &path);
    // The next row that holds cells; false at the end of the sheet or on an error.
    bool readRow(Row *row);

    Error error() const;
    QString errorString() const;
    // TextTooLong, MissingString: the cell.
    CellReference errorCell() const;
    QString sheetName() const;
    int sharedStringCount() const;

    // The value as Worksheet::read gives it (a shared string from the table kept here).
    QVariant value(const Cell &cell) const;
    // The same with the cell's shared string given by the caller (with a sink).
    QVariant value(const Cell &cell, const QString &sharedText) const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace Xlsx
