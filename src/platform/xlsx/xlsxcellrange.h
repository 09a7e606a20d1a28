#pragma once
// Cell addresses and rectangular ranges, 1-based like the sheet itself ("A1" is row 1,
// column 1). Anything outside the sheet's limits is invalid.
#include <QString>

namespace Xlsx {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

class CellReference
{
public:
    CellReference() = default;
    CellReference(int row, int column) : m_row(row), m_column(column) {}
    // "B7", "$B$7"; anything else gives an invalid reference.
    explicit CellReference(const QString &ref);

    int row() const { return m_row; }
    int column() const { return m_column; }
    bool isValid() const;
    QString toString() const;

    // Parses "AB12" or "$AB$12"; false (nothing set) for anything else or a cell outside
    // the sheet.
    static bool parse(const QChar *text, int size, int *row, int *column);

    // "A" for 1, "AA" for 27; empty for a column outside the sheet.
    static QString columnName(int column);
    // 1 for "A"; 0 when the text is no column name of the sheet.
    static int columnNumber(const QString &name);

    bool operator==(const CellReference &o) const { return m_row == o.m_row && m_column == o.m_column; }
    bool operator!=(const CellReference &o) const { return !(*this == o); }

private:
    int m_row = 0;
    int m_column = 0;
};

class CellRange
{
public:
    CellRange() = default;
    CellRange(int firstRow, int firstColumn, int lastRow, int lastColumn);
    CellRange(const CellReference &topLeft, const CellReference &bottomRight);
    // "A1:C3" or a single cell "B2".
    explicit CellRange(const QString &range);

    int firstRow() const { return m_firstRow; }
    int firstColumn() const { return m_firstColumn; }
    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastColumn; }
    int rowCount() const { return isValid() ? m_lastRow - m_firstRow + 1 : 0; }
    int columnCount() const { return isValid() ? m_lastColumn - m_firstColumn + 1 : 0; }
    CellReference topLeft() const { return CellReference(m_firstRow, m_firstColumn); }
    CellReference bottomRight() const { return CellReference(m_lastRow, m_lastColumn); }

    bool isValid() const;
    bool contains(int row, int column) const;
    bool intersects(const CellRange &other) const;
    QString toString() const;

    bool operator==(const CellRange &o) const
    {
        return m_firstRow == o.m_firstRow && m_firstColumn == o.m_firstColumn && m_lastRow == o.m_lastRow
            && m_lastColumn == o.m_lastColumn;
    }
    bool operator!=(const CellRange &o) const { return !(*this == o); }

private:
    int m_firstRow = 0;
    int m_firstColumn = 0;
    int m_lastRow = -1;
    int m_lastColumn = -1;
};

} // namespace Xlsx
