#pragma once
// One worksheet of a Document: a sparse grid of cells (only what was written or read is
// held), merged ranges, column widths and row heights. Rows and columns count from 1.
#include "platform/xlsx/xlsxcell.h"
#include "platform/xlsx/xlsxcellrange.h"
#include "platform/xlsx/xlsxformat.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

#include <map>
#include <vector>

namespace Xlsx {

namespace detail {
struct WorkbookData;
class PackageReader;
class PackageReaderImpl;
class PackageWriter;
} // namespace detail

class Worksheet
{
public:
    QString sheetName() const { return m_name; }

    // Writes a value: QString (always text, never a formula), numbers, bool, QDate,
    // QDateTime, QTime (a date serial; a date number format is added when the format has
    // none), an invalid QVariant (an empty cell that keeps the format). Without a valid
    // format the cell keeps the one it had. False for a cell outside the sheet.
    bool write(int row, int column, const QVariant &value, const Format &format = Format());
    bool write(const CellReference &cell, const QVariant &value, const Format &format = Format());
    bool write(const QString &cell, const QVariant &value, const Format &format = Format());
    QVariant read(int row, int column) const;
    QVariant read(const CellReference &cell) const;
    QVariant read(const QString &cell) const;
    Cell cellAt(int row, int column) const;
    Cell cellAt(const CellReference &cell) const;

    // The smallest range holding every cell; invalid for an empty sheet.
    CellRange dimension() const;

    // The rows that hold cells, in order, each with the first and the last column it holds:
    // what a reader walks instead of every cell of the used range, which two cells far
    // apart make as large as the sheet.
    struct RowSpan
    {
        int row;
        int firstColumn;
        int lastColumn;
    };
    QVector<RowSpan> rowSpans() const;

    // Merges a range (the format goes to every cell of it, so the border is drawn round the
    // whole range). Single cells and ranges overlapping an earlier merge are refused.
    bool mergeCells(const CellRange &range, const Format &format = Format());
    bool unmergeCells(const CellRange &range);
    QList<CellRange> mergedCells() const { return m_merges; }

    // Widths in characters, heights in points; a value <= 0 removes the setting.
    bool setColumnWidth(int column, double width);
    bool setColumnWidth(int firstColumn, int lastColumn, double width);
    bool setColumnWidth(const CellRange &range, double width);
    double columnWidth(int column) const;
    bool setRowHeight(int row, double height);
    bool setRowHeight(int firstRow, int lastRow, double height);
    double rowHeight(int row) const;

    // Number of cells held (for tests and diagnostics).
    qint64 cellCount() const;

private:
    friend class Document;
    friend class Cell;
    friend class detail::PackageReader;
    friend class detail::PackageReaderImpl;
    friend class detail::PackageWriter;

    Worksheet(detail::WorkbookData *book, const QString &name) : m_book(book), m_name(name) {}

    using Row = std::vector<detail::CellData>;
    const detail::CellData *find(int row, int column) const;
    detail::CellData *findOrInsert(int row, int column);
    void remove(int row, int column);
    QVariant valueOf(const detail::CellData &d) const;
    QString textOf(const detail::CellData &d) const;
    int addSideText(const QString &text);
    // Records a merge unless it overlaps one already there (checked through an index of
    // the sheet's areas, so that a sheet with many merges is not a quadratic affair).
    bool addMerge(const CellRange &range);
    void rebuildMergeIndex();

    detail::WorkbookData *m_book;
    QString m_name;
    QString m_requestedName; // the name a caller asked for before it was made valid
    std::map<int, Row> m_rows;
    // The row used last: writes and reads go row by row, so most lookups hit it.
    mutable std::map<int, Row>::iterator m_lastRow = m_rows.end();
    Row *rowFor(int row, bool create) const;
    QVector<QString> m_sideTexts;
    QList<CellRange> m_merges;
    // Area (32 rows by 32 columns) -> the merges reaching into it, for merges that reach into
    // few areas; the larger ones are listed apart (and checked against every merge).
    QHash<quint32, QVector<int>> m_mergeAreas;
    QVector<int> m_largeMerges;
    int m_largeMergeTries = 0;
    int m_mergeTries = 0;
    // Column settings read from a file (a bound on the work a hostile file can ask for).
    int m_columnSettingsRead = 0;
    // The used range, recomputed only after a change.
    mutable CellRange m_dimension;
    mutable bool m_dimensionDirty = false;
    QMap<int, double> m_columnWidths;
    QMap<int, double> m_rowHeights;
};

} // namespace Xlsx
