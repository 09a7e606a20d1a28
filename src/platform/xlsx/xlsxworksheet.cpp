/*
 * Stores the cells of a sheet as a map from row number to a vector of cells sorted by column, and
 * turns values into that form and back. A write picks a format index, reduces the value to a type,
 * a number and a text index, and stores the cell through findOrInsert; a read finds the cell and
 * rebuilds the value from those fields and the workbook's string and format tables. Dates are held
 * as serial numbers, so the format decides whether a number reads back as a date. Merges live in a
 * list with an index by area beside it, and the two must change together. Lookups, const ones
 * included, share a cached row iterator, so one sheet must not be used from two threads at once
 * without a lock.
 */
#include "platform/xlsx/xlsxworksheet.h"

#include "platform/xlsx/xlsxworkbookdata_p.h"

#include <QLocale>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Xlsx {

namespace detail {

namespace {
const QDate kEpoch1900(1899, 12, 30);
const QDate kEpoch1904(1904, 1, 1);
} // namespace

// The epoch of 30 December 1899 makes serials right from 1 March 1900 on; earlier dates move down
// by one. 1 January 1900 is 2 days after the epoch and becomes 1, 28 February is 60 and becomes
// 59, and 1 March stays 61. An invalid time counts as midnight.
double toSerial(const QDate &date, const QTime &time, bool date1904)
{
    const QDate epoch = date1904 ? kEpoch1904 : kEpoch1900;
    double days = double(epoch.daysTo(date));
    // Serials below 61 count the 29 February 1900 that never was.
    if (!date1904 && days < 61)
        days -= 1;
    const double secs = time.isValid() ? time.msecsSinceStartOfDay() / 1000.0 : 0;
    return days + secs / 86400.0;
}

bool fromSerial(double serial, bool date1904, QDate *date, QTime *time)
{
    // NaN fails both range comparisons, so without the finite test it would reach the integer
    // conversion below.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466.0) // beyond 9999-12-31
        return false;
    const QDate epoch = date1904 ? kEpoch1904 : kEpoch1900;
    double whole = std::floor(serial);
    qint64 ms = qRound64((serial - whole) * 86400000.0);
    // Rounding to milliseconds can reach a full day: 1.9999999999 gives 86400000 ms, which QTime
    // cannot hold, so it is carried into the day and becomes midnight of day 2. The carry must
    // come before the test against 61.
    if (ms >= 86400000) {
        whole += 1;
        ms -= 86400000;
    }
    qint64 days = qint64(whole);
    // Reverses the shift in toSerial: serial 1 becomes 2 days after the epoch, 1 January 1900.
    // Serial 60, the day that did not exist, lands on 1 March 1900, the same date as 61.
    if (!date1904 && days < 61)
        days += 1;
    *date = epoch.addDays(days);
    *time = QTime::fromMSecsSinceStartOfDay(int(ms));
    return date->isValid();
}

QDateTime fromSerial(double serial, bool date1904)
{
    QDate d;
    QTime t;
    if (!fromSerial(serial, date1904, &d, &t))
        return QDateTime();
    return QDateTime(d, t);
}

} // namespace detail

namespace {

bool inSheet(int row, int column)
{
    return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
}

bool isIntegerLiteral(const QString &s)
{
    // One leading sign is allowed, but a sign alone or an empty text is refused. Digits are
    // compared as ASCII, so digits of other scripts do not count.
    int i = (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) ? 1 : 0;
    if (i >= s.size())
        return false;
    for (; i < s.size(); ++i)
        if (s.at(i) < QLatin1Char('0') || s.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

// Whole numbers as digits, never with an exponent below 1e21.
QString numberText(double v)
{
    if (!std::isfinite(v))
        return QString();
    if (v == std::floor(v) && std::fabs(v) < 1e21) {
        // The bound lies just under the largest qint64, about 9.223e18, so the cast cannot
        // overflow. Larger whole numbers are printed by the 'f' branch below.
        if (std::fabs(v) < 9.2e18)
            return QString::number(qint64(v));
        return QString::number(v, 'f', 0);
    }
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Picks the narrowest type that loses nothing. With a date-only format 45000 gives the QDate
// 2023-03-15, while 45000.5 gives a QDateTime at noon; with a time-only format 0.25 gives 06:00
// and 1.25 a QDateTime. A serial outside the date range comes back as the plain number.
QVariant dateValue(double serial, Format::DateKind kind, bool date1904)
{
    QDate d;
    QTime t;
    if (!detail::fromSerial(serial, date1904, &d, &t))
        return QVariant(serial);
    switch (kind) {
    case Format::DateOnly:
        if (t == QTime(0, 0))
            return d;
        return QDateTime(d, t);
    case Format::TimeOnly:
        if (serial < 1)
            return t;
        return QDateTime(d, t);
    default: return QDateTime(d, t);
    }
}

// Unlike dateValue, a date-only format drops the time here: 45000.5 becomes 2023-03-15. A date
// with time whose time is midnight is also shown as the bare date.
QString dateText(double serial, Format::DateKind kind, bool date1904)
{
    QDate d;
    QTime t;
    if (!detail::fromSerial(serial, date1904, &d, &t))
        return numberText(serial);
    if (kind == Format::TimeOnly && serial < 1)
        return t.toString(QStringLiteral("hh:mm:ss"));
    if (kind == Format::DateOnly || t == QTime(0, 0))
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + t.toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

// Looks at the cached row before searching the map. The const_cast lets const lookups leave behind
// an iterator that a later write can use; with create false the map itself is not changed, so
// const callers must pass false. Map iterators survive the insertion and removal of other rows, so
// the cache goes stale only when its own row is erased.
Worksheet::Row *Worksheet::rowFor(int row, bool create) const
{
    auto &rows = const_cast<std::map<int, Row> &>(m_rows);
    if (m_lastRow != rows.end() && m_lastRow->first == row)
        return &m_lastRow->second;
    auto it = create ? rows.try_emplace(row).first : rows.find(row);
    if (it == rows.end())
        return nullptr;
    m_lastRow = it;
    return &it->second;
}

// Binary search, which relies on the cells of a row being sorted by column without duplicates. The
// pointer is good until a cell is added to or removed from that row, because the vector may move
// its cells.
const detail::CellData *Worksheet::find(int row, int column) const
{
    const Row *r = rowFor(row, false);
    if (!r)
        return nullptr;
    auto c = std::lower_bound(r->begin(), r->end(), column,
                              [](const detail::CellData &d, int col) { return d.column < col; });
    if (c == r->end() || c->column != column)
        return nullptr;
    return &*c;
}

// Returns the existing cell or puts in a new one at its sorted place. The caller must fill it
// before the next insertion into the same row, which may move it.
detail::CellData *Worksheet::findOrInsert(int row, int column)
{
    m_dimensionDirty = true;
    Row &r = *rowFor(row, true);
    // Cells written left to right are appended without a search.
    if (r.empty() || r.back().column < column) {
        detail::CellData d;
        d.column = column;
        r.push_back(d);
        return &r.back();
    }
    auto c = std::lower_bound(r.begin(), r.end(), column,
                              [](const detail::CellData &d, int col) { return d.column < col; });
    if (c != r.end() && c->column == column)
        return &*c;
    detail::CellData d;
    d.column = column;
    return &*r.insert(c, d);
}

void Worksheet::remove(int row, int column)
{
    m_dimensionDirty = true;
    auto it = m_rows.find(row);
    if (it == m_rows.end())
        return;
    Row &r = it->second;
    auto c = std::lower_bound(r.begin(), r.end(), column,
                              [](const detail::CellData &d, int col) { return d.column < col; });
    if (c != r.end() && c->column == column)
        r.erase(c);
    // An emptied row is dropped, so the first and last map keys remain rows that hold cells, which
    // dimension() uses. The cached iterator has to be reset before the erase, or the next lookup
    // would follow a dead one.
    if (r.empty()) {
        if (m_lastRow == it)
            m_lastRow = m_rows.end();
        m_rows.erase(it);
    }
}

// The list only grows here, so indexes already stored in cells, and in Cell copies handed out,
// keep their meaning.
int Worksheet::addSideText(const QString &text)
{
    m_sideTexts.append(text);
    return m_sideTexts.size() - 1;
}

// Builds the whole cell in a local first and stores it at the end, so a refused position leaves
// the sheet untouched. The format index is settled before the value, since the date branch may
// replace it.
bool Worksheet::write(int row, int column, const QVariant &value, const Format &format)
{
    if (!inSheet(row, column))
        return false;
    const detail::CellData *old = find(row, column);
    // The old index is read before anything is inserted or removed, while the pointer from find is
    // still good.
    int xf = format.isValid() ? m_book->formats.add(format) : (old ? old->xf : 0);

    detail::CellData d;
    d.column = column;
    d.xf = xf;
    if (!value.isValid() || value.isNull()) {
        if (value.userType() == QMetaType::QString || value.userType() == QMetaType::QByteArray) {
            // A null QString is still text: an empty text cell.
            d.type = CellType::String;
            d.text = m_book->strings.add(QString());
        } else if (xf == 0) {
            // Writing nothing to a cell with the default format deletes it; with another format a
            // blank cell stays to carry that format.
            remove(row, column);
            return true;
        } else {
            d.type = CellType::Blank;
        }
    } else {
        switch (value.userType()) {
        case QMetaType::Bool:
            d.type = CellType::Boolean;
            d.number = value.toBool() ? 1 : 0;
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::LongLong: {
            // A double holds whole numbers exactly up to 2^53, or 9007199254740992. A larger value
            // such as 9007199254740993 would read back as ...992, so its digits are kept as side
            // text next to the rounded number.
            const qint64 v = value.toLongLong();
            d.type = CellType::Number;
            d.number = double(v);
            if (qint64(d.number) != v || std::llabs(v) > (1LL << 53))
                d.text = addSideText(QString::number(v));
            break;
        }
        case QMetaType::ULongLong: {
            const quint64 v = value.toULongLong();
            d.type = CellType::Number;
            d.number = double(v);
            // Values too big for a signed 64-bit integer keep all their digits in textOf, while
            // read() returns them as a double.
            if (v > (1ULL << 53))
                d.text = addSideText(QString::number(v));
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double v = value.toDouble();
            if (!std::isfinite(v)) {
                // A file cannot hold inf or nan as a number; the error code is honest.
                d.type = CellType::Error;
                d.text = addSideText(QStringLiteral("#NUM!"));
            } else {
                d.type = CellType::Number;
                d.number = v;
            }
            break;
        }
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime: {
            QDate date;
            QTime time;
            QString code;
            if (value.userType() == QMetaType::QDate) {
                date = value.toDate();
                time = QTime(0, 0);
                code = QStringLiteral("yyyy-mm-dd");
            } else if (value.userType() == QMetaType::QTime) {
                time = value.toTime();
                code = QStringLiteral("hh:mm:ss");
            } else {
                const QDateTime dt = value.toDateTime();
                date = dt.date();
                time = dt.time();
                code = QStringLiteral("yyyy-mm-dd hh:mm:ss");
            }
            const bool timeOnly = value.userType() == QMetaType::QTime;
            // A date or time that is not valid has no serial, so the cell becomes blank and keeps
            // its format index.
            if ((!timeOnly && !date.isValid()) || !time.isValid()) {
                d.type = CellType::Blank;
                break;
            }
            d.type = CellType::Number;
            // A time alone is a fraction of a day with no date part: 06:00 is 21600000 / 86400000
            // = 0.25.
            d.number = timeOnly ? time.msecsSinceStartOfDay() / 86400000.0 : detail::toSerial(date, time, m_book->date1904);
            // Without a date format the serial would read back as a plain number. The number
            // format is replaced in a copy that is registered as another entry, so other cells
            // sharing the old index keep their look, and the font, fill and borders carry over.
            if (!m_book->formats.at(xf).isDateTimeFormat()) {
                Format f = m_book->formats.at(xf);
                f.setNumberFormat(code);
                xf = d.xf = m_book->formats.add(f);
            }
            break;
        }
        default:
            d.type = CellType::String;
            d.text = m_book->strings.add(value.toString());
            break;
        }
    }
    *findOrInsert(row, column) = d;
    return true;
}

bool Worksheet::write(const CellReference &cell, const QVariant &value, const Format &format)
{
    return write(cell.row(), cell.column(), value, format);
}

bool Worksheet::write(const QString &cell, const QVariant &value, const Format &format)
{
    return write(CellReference(cell), value, format);
}

QVariant detail::cellValue(CellType type, double number, const QString &text, Format::DateKind kind, bool date1904)
{
    switch (type) {
    case CellType::Blank: return QVariant();
    case CellType::String: return text;
    case CellType::Boolean: return QVariant(number != 0);
    case CellType::Error: return text;
    case CellType::Number: {
        if (kind != Format::NotDate)
            return dateValue(number, kind, date1904);
        if (!text.isEmpty()) {
            bool ok = false;
            const qlonglong v = text.toLongLong(&ok);
            if (ok && isIntegerLiteral(text))
                return v;
        }
        if (number == std::floor(number) && std::fabs(number) < 9.2e18)
            return qlonglong(number);
        return number;
    }
    }
    return QVariant();
}

QVariant Worksheet::valueOf(const detail::CellData &d) const
{
    // For a string the index points into the workbook's shared table; for the other types it
    // points into this sheet's side texts, and the two must not be mixed. A negative index yields
    // an empty text from value().
    if (d.type == CellType::String)
        return m_book->strings.at(d.text);
    return detail::cellValue(d.type, d.number, m_sideTexts.value(d.text), m_book->formats.kind(d.xf),
                             m_book->date1904);
}

QString Worksheet::textOf(const detail::CellData &d) const
{
    switch (d.type) {
    case CellType::Blank: return QString();
    case CellType::String: return m_book->strings.at(d.text);
    case CellType::Boolean: return d.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellType::Error: return m_sideTexts.value(d.text);
    case CellType::Number: {
        const Format::DateKind kind = m_book->formats.kind(d.xf);
        if (kind != Format::NotDate)
            return dateText(d.number, kind, m_book->date1904);
        // A negative index means no side text. Text that is not a plain integer is ignored and the
        // number is formatted instead.
        if (d.text >= 0) {
            QString raw = m_sideTexts.value(d.text);
            if (isIntegerLiteral(raw)) {
                if (raw.startsWith(QLatin1Char('+')))
                    raw.remove(0, 1);
                return raw;
            }
        }
        return numberText(d.number);
    }
    }
    return QString();
}

QVariant Worksheet::read(int row, int column) const
{
    const detail::CellData *d = find(row, column);
    return d ? valueOf(*d) : QVariant();
}

QVariant Worksheet::read(const CellReference &cell) const
{
    return read(cell.row(), cell.column());
}

QVariant Worksheet::read(const QString &cell) const
{
    return read(CellReference(cell));
}

// The cell data is copied, so later writes do not show in the returned Cell, but its texts and
// format are still looked up through the sheet, which must outlive it. For an absent cell the
// sheet pointer is left unset, and the Cell methods test for that.
Cell Worksheet::cellAt(int row, int column) const
{
    Cell c;
    if (const detail::CellData *d = find(row, column)) {
        c.m_sheet = this;
        c.m_row = row;
        c.m_data = *d;
    }
    return c;
}

Cell Worksheet::cellAt(const CellReference &cell) const
{
    return cellAt(cell.row(), cell.column());
}

// Rows are sorted by key and cells by column, so the ends of each row are enough: the cost follows
// the number of rows, not of cells. The start values lie outside the sheet, so lastCol stays 0 if
// no row holds a cell.
CellRange Worksheet::dimension() const
{
    if (!m_dimensionDirty)
        return m_dimension;
    m_dimensionDirty = false;
    m_dimension = CellRange();
    if (m_rows.empty())
        return m_dimension;
    int firstCol = kMaxColumns + 1, lastCol = 0;
    for (const auto &r : m_rows) {
        if (r.second.empty())
            continue;
        firstCol = std::min(firstCol, r.second.front().column);
        lastCol = std::max(lastCol, r.second.back().column);
    }
    if (lastCol > 0)
        m_dimension = CellRange(m_rows.begin()->first, firstCol, m_rows.rbegin()->first, lastCol);
    return m_dimension;
}

QVector<Worksheet::RowSpan> Worksheet::rowSpans() const
{
    QVector<RowSpan> spans;
    spans.reserve(int(m_rows.size()));
    for (const auto &r : m_rows)
        if (!r.second.empty())
            spans.append({r.first, r.second.front().column, r.second.back().column});
    return spans;
}

namespace {
constexpr int kMaxMerges = 200000;
// The areas of the merge index: a merge reaching into at most kMaxMergeAreas of them is found
// through them (no two merges overlap, so an area holds at most 1,024); a larger one is
// checked against every merge, and a sheet takes only so many of those.
constexpr int kMergeAreaShift = 5;
constexpr int kMaxMergeAreas = 64;
constexpr int kMaxLargeMerges = 1000;

// Calls f with the key of every area the range reaches into, until f returns false.
template<typename F>
bool forEachArea(const CellRange &range, F f)
{
    // Row and column numbers become area numbers from 0: rows 1 to 32 are area 0 and row 33 starts
    // area 1. The key packs both into 32 bits, so each must stay below 65536.
    for (int r = (range.firstRow() - 1) >> kMergeAreaShift; r <= (range.lastRow() - 1) >> kMergeAreaShift; ++r)
        for (int c = (range.firstColumn() - 1) >> kMergeAreaShift; c <= (range.lastColumn() - 1) >> kMergeAreaShift; ++c)
            if (!f(quint32(r) << 16 | quint32(c)))
                return false;
    return true;
}

// Rows 1 to 33 by columns 1 to 33 reach 2 x 2 = 4 areas. Rows 1 to 2048 of one column reach 64 and
// still use the index; one row more makes 65 and a large merge.
qint64 areaCount(const CellRange &range)
{
    return qint64(((range.lastRow() - 1) >> kMergeAreaShift) - ((range.firstRow() - 1) >> kMergeAreaShift) + 1)
        * (((range.lastColumn() - 1) >> kMergeAreaShift) - ((range.firstColumn() - 1) >> kMergeAreaShift) + 1);
}
} // namespace

// Refuses first, then records. Two merges that overlap share a cell and so an area, which is why a
// small range needs comparing only with the merges filed under its own areas and with the large
// ones.
bool Worksheet::addMerge(const CellRange &range)
{
    // A sheet holds at most so many merges, and is granted a few times that many tries.
    if (!range.isValid() || (range.rowCount() == 1 && range.columnCount() == 1) || m_merges.size() >= kMaxMerges
        || ++m_mergeTries > 4 * kMaxMerges)
        return false;
    const bool large = areaCount(range) > kMaxMergeAreas;
    // Each large one costs a look at every merge: beyond the few a sheet may hold (and a few
    // times that many tries), they are dropped.
    if (large && (m_largeMerges.size() >= kMaxLargeMerges || ++m_largeMergeTries > 4 * kMaxLargeMerges))
        return false;
    for (int idx : qAsConst(m_largeMerges))
        if (m_merges.at(idx).intersects(range))
            return false;
    if (large) {
        for (const CellRange &m : qAsConst(m_merges))
            if (m.intersects(range))
                return false;
    } else {
        const bool free = forEachArea(range, [this, &range](quint32 area) {
            const auto it = m_mergeAreas.constFind(area);
            if (it == m_mergeAreas.constEnd())
                return true;
            for (int idx : it.value())
                if (m_merges.at(idx).intersects(range))
                    return false;
            return true;
        });
        if (!free)
            return false;
    }
    // The index stores positions in this list, so the range is appended before it is filed, and
    // removing a merge calls for a rebuild.
    m_merges.append(range);
    const int idx = m_merges.size() - 1;
    if (large)
        m_largeMerges.append(idx);
    else
        forEachArea(range, [this, idx](quint32 area) {
            m_mergeAreas[area].append(idx);
            return true;
        });
    return true;
}

// Positions after a removed merge have shifted, so the rest is added again in the same order. The
// counters go back to 0 first, or the re-adding would use up the allowance of tries.
void Worksheet::rebuildMergeIndex()
{
    const QList<CellRange> merges = m_merges;
    m_merges.clear();
    m_mergeAreas.clear();
    m_largeMerges.clear();
    m_largeMergeTries = 0;
    m_mergeTries = 0;
    for (const CellRange &m : merges)
        addMerge(m);
}

bool Worksheet::mergeCells(const CellRange &range, const Format &format)
{
    // The merge is recorded first, so a refused range leaves the cells unstyled.
    if (!addMerge(range))
        return false;
    if (format.isValid()) {
        const int xf = m_book->formats.add(format);
        // Every cell of the range carries the format, so borders and fill cover the whole
        // merged area. Very large merges only style their top-left cell.
        const qint64 area = qint64(range.rowCount()) * range.columnCount();
        for (int r = range.firstRow(); r <= range.lastRow(); ++r) {
            for (int c = range.firstColumn(); c <= range.lastColumn(); ++c) {
                if (area > 10000 && !(r == range.firstRow() && c == range.firstColumn()))
                    continue;
                // Only the format index changes; values already in the range stay. A range of 100
                // x 100 cells is styled in full, one of 100 x 101 only in its top-left cell.
                findOrInsert(r, c)->xf = xf;
            }
        }
    }
    return true;
}

bool Worksheet::unmergeCells(const CellRange &range)
{
    // The range has to equal a recorded merge exactly; one that merely overlaps is refused.
    // Formats given to the cells by mergeCells stay.
    if (!m_merges.removeOne(range))
        return false;
    rebuildMergeIndex();
    return true;
}

bool Worksheet::setColumnWidth(int column, double width)
{
    return setColumnWidth(column, column, width);
}

bool Worksheet::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    // Checked before the loop, so a bad span changes no column. Widths above 255 are cut to 255
    // below.
    if (firstColumn < 1 || lastColumn > kMaxColumns || firstColumn > lastColumn || !std::isfinite(width))
        return false;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        if (width > 0)
            m_columnWidths.insert(c, std::min(width, 255.0));
        else
            m_columnWidths.remove(c);
    }
    return true;
}

bool Worksheet::setColumnWidth(const CellRange &range, double width)
{
    return range.isValid() && setColumnWidth(range.firstColumn(), range.lastColumn(), width);
}

double Worksheet::columnWidth(int column) const
{
    // 0 stands for a column without a width of its own, which cannot be confused with a set width
    // because only positive ones are stored.
    return m_columnWidths.value(column, 0);
}

bool Worksheet::setRowHeight(int row, double height)
{
    return setRowHeight(row, row, height);
}

bool Worksheet::setRowHeight(int firstRow, int lastRow, double height)
{
    if (firstRow < 1 || lastRow > kMaxRows || firstRow > lastRow || !std::isfinite(height))
        return false;
    for (int r = firstRow; r <= lastRow; ++r) {
        if (height > 0)
            m_rowHeights.insert(r, std::min(height, 409.0));
        else
            m_rowHeights.remove(r);
    }
    return true;
}

double Worksheet::rowHeight(int row) const
{
    return m_rowHeights.value(row, 0);
}

qint64 Worksheet::cellCount() const
{
    qint64 n = 0;
    for (const auto &r : m_rows)
        n += qint64(r.second.size());
    return n;
}

// Cell

QVariant Cell::value() const
{
    return m_sheet ? m_sheet->valueOf(m_data) : QVariant();
}

QString Cell::text() const
{
    return m_sheet ? m_sheet->textOf(m_data) : QString();
}

// The digits kept beside a number cell, or an empty text when the double alone was stored.
QString Cell::rawText() const
{
    if (!m_sheet || m_data.type != CellType::Number || m_data.text < 0)
        return QString();
    return m_sheet->m_sideTexts.value(m_data.text);
}

bool Cell::isDateTime() const
{
    return m_sheet && m_data.type == CellType::Number && m_sheet->m_book->formats.kind(m_data.xf) != Format::NotDate;
}

QDateTime Cell::dateTime() const
{
    if (!isDateTime())
        return QDateTime();
    // A time-only value still gets a date here: 0.25 with the 1900 epoch gives 31 December 1899 at
    // 06:00.
    return detail::fromSerial(m_data.number, m_sheet->m_book->date1904);
}

Format Cell::format() const
{
    return m_sheet ? m_sheet->m_book->formats.at(m_data.xf) : Format();
}

} // namespace Xlsx
