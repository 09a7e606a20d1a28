/*
 * Turns addresses such as "AB12" into row and column numbers and back, and tests rectangles built
 * from them. Text goes through parse(), which sets its results only on success, so a failed
 * constructor keeps the invalid defaults. Ranges are not checked when built; isValid() decides
 * later, and the other tests ask it first.
 */
#include "platform/xlsx/xlsxcellrange.h"

#include <QStringList>

namespace Xlsx {

bool CellReference::parse(const QChar *p, int n, int *row, int *column)
{
    int i = 0;
    if (i < n && p[i] == QLatin1Char('$'))
        ++i;
    int col = 0, letters = 0;
    for (; i < n; ++i) {
        const ushort c = p[i].unicode();
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A' + 1;
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 1;
        else
            break;
        // Three letters reach the last column, XFD, and the cap keeps col from overflowing (ZZZ is
        // 18278).
        if (++letters > 3)
            return false;
        // Base 26 with A as 1 and no zero digit: "AB" gives 1 * 26 + 2 = 28.
        col = col * 26 + v;
    }
    if (i < n && p[i] == QLatin1Char('$'))
        ++i;
    int r = 0, digits = 0;
    for (; i < n; ++i) {
        const ushort c = p[i].unicode();
        // Seven digits hold the largest row and fit an int; trailing characters fail here too.
        if (c < '0' || c > '9' || ++digits > 7)
            return false;
        r = r * 10 + (c - '0');
    }
    if (letters == 0 || digits == 0 || r < 1 || r > kMaxRows || col < 1 || col > kMaxColumns)
        return false;
    *row = r;
    *column = col;
    return true;
}

CellReference::CellReference(const QString &ref)
{
    int r = 0, c = 0;
    const QString t = ref.trimmed();
    if (parse(t.constData(), t.size(), &r, &c)) {
        m_row = r;
        m_column = c;
    }
}

bool CellReference::isValid() const
{
    return m_row >= 1 && m_row <= kMaxRows && m_column >= 1 && m_column <= kMaxColumns;
}

QString CellReference::toString() const
{
    if (!isValid())
        return QString();
    return columnName(m_column) + QString::number(m_row);
}

QString CellReference::columnName(int column)
{
    if (column < 1 || column > kMaxColumns)
        return QString();
    QString name;
    while (column > 0) {
        // Stepping back by one maps 1..26 to A..Z: 28 gives rem 1 (B), then 27 / 26 = 1 gives A,
        // so "AB".
        const int rem = (column - 1) % 26;
        name.prepend(QChar(ushort('A' + rem)));
        column = (column - 1) / 26;
    }
    return name;
}

int CellReference::columnNumber(const QString &name)
{
    int r = 0, c = 0;
    // A row of 1 makes the name a full reference, so parse() applies the column limit: "XFE" is
    // 16385 and gives 0.
    const QString t = name + QLatin1Char('1');
    if (!parse(t.constData(), t.size(), &r, &c))
        return 0;
    return c;
}

CellRange::CellRange(int firstRow, int firstColumn, int lastRow, int lastColumn)
    : m_firstRow(firstRow), m_firstColumn(firstColumn), m_lastRow(lastRow), m_lastColumn(lastColumn)
{
}

CellRange::CellRange(const CellReference &topLeft, const CellReference &bottomRight)
    : CellRange(topLeft.row(), topLeft.column(), bottomRight.row(), bottomRight.column())
{
}

CellRange::CellRange(const QString &range)
{
    const QStringList parts = range.trimmed().split(QLatin1Char(':'));
    if (parts.size() > 2)
        return;
    const CellReference a(parts.at(0));
    // A single cell serves as both corners. Corners are not swapped: "C3:A1" is stored as written
    // and isValid() refuses it.
    const CellReference b(parts.size() == 2 ? parts.at(1) : parts.at(0));
    if (!a.isValid() || !b.isValid())
        return;
    *this = CellRange(a, b);
}

bool CellRange::isValid() const
{
    return m_firstRow >= 1 && m_firstColumn >= 1 && m_lastRow >= m_firstRow && m_lastColumn >= m_firstColumn
        && m_lastRow <= kMaxRows && m_lastColumn <= kMaxColumns;
}

bool CellRange::contains(int row, int column) const
{
    return isValid() && row >= m_firstRow && row <= m_lastRow && column >= m_firstColumn && column <= m_lastColumn;
}

bool CellRange::intersects(const CellRange &o) const
{
    // Ranges meet when each starts no later than the other ends, in rows and in columns; one
    // shared cell is enough (A1:C3 and C3:D4).
    return isValid() && o.isValid() && m_firstRow <= o.m_lastRow && o.m_firstRow <= m_lastRow
        && m_firstColumn <= o.m_lastColumn && o.m_firstColumn <= m_lastColumn;
}

QString CellRange::toString() const
{
    if (!isValid())
        return QString();
    const QString a = topLeft().toString();
    if (m_firstRow == m_lastRow && m_firstColumn == m_lastColumn)
        return a;
    return a + QLatin1Char(':') + bottomRight().toString();
}

} // namespace Xlsx
