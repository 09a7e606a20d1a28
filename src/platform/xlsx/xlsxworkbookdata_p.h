#pragma once
// Internal: what the sheets of one document share (strings, formats, date system).
#include "platform/xlsx/xlsxcell.h"
#include "platform/xlsx/xlsxformat.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

namespace Xlsx {
namespace detail {

class StringPool
{
public:
    int add(const QString &s)
    {
        if (m_index.size() != m_strings.size()) {
            m_index.clear();
            m_index.reserve(m_strings.size());
            for (int i = 0; i < m_strings.size(); ++i)
                m_index.insert(m_strings.at(i), i);
        }
        auto it = m_index.constFind(s);
        if (it != m_index.constEnd())
            return it.value();
        m_strings.append(s);
        m_index.insert(s, m_strings.size() - 1);
        return m_strings.size() - 1;
    }
    // Appends without looking for an equal string (the file's own table may repeat one).
    void appendRaw(const QString &s) { m_strings.append(s); }
    const QString &at(int i) const
    {
        static const QString empty;
        return i >= 0 && i < m_strings.size() ? m_strings.at(i) : empty;
    }
    int size() const { return m_strings.size(); }
    const QVector<QString> &all() const { return m_strings; }
    void clear()
    {
        m_strings.clear();
        m_index.clear();
    }

private:
    QVector<QString> m_strings;
    QHash<QString, int> m_index; // built on the first add after a read
};

class FormatTable
{
public:
    FormatTable() { add(Format()); }
    int add(const Format &f)
    {
        // Exports write run after run of cells in the same few formats.
        for (int idx : m_recent)
            if (idx >= 0 && m_formats.at(idx) == f)
                return idx;
        const int idx = lookup(f);
        m_recent[m_next] = idx;
        m_next = (m_next + 1) % 4;
        return idx;
    }
    int lookup(const Format &f)
    {
        const QByteArray k = f.key();
        auto it = m_index.constFind(k);
        if (it != m_index.constEnd())
            return it.value();
        m_formats.append(f);
        m_kinds.append(f.isDateTimeFormat() ? dateKind(f) : Format::NotDate);
        m_index.insert(k, m_formats.size() - 1);
        return m_formats.size() - 1;
    }
    const Format &at(int i) const { return m_formats.at(i >= 0 && i < m_formats.size() ? i : 0); }
    Format::DateKind kind(int i) const { return i >= 0 && i < m_kinds.size() ? m_kinds.at(i) : Format::NotDate; }
    int size() const { return m_formats.size(); }
    void clear()
    {
        m_formats.clear();
        m_kinds.clear();
        m_index.clear();
        for (int &r : m_recent)
            r = -1;
        add(Format());
    }
    static Format::DateKind dateKind(const Format &f)
    {
        return f.numberFormatIndex() > 0 ? Format::dateKindOfBuiltin(f.numberFormatIndex())
                                         : Format::dateKindOfCode(f.numberFormat());
    }

private:
    QVector<Format> m_formats;
    QVector<Format::DateKind> m_kinds;
    QHash<QByteArray, int> m_index;
    int m_recent[4] = {-1, -1, -1, -1};
    int m_next = 0;
};

struct WorkbookData
{
    StringPool strings;
    FormatTable formats;
    bool date1904 = false;
};

// Day serials of the file format (1900 system; the 1904 system when date1904 is set).
// Dates and times are handled as plain parts (no time zone is involved, and no local-time
// lookup per cell).
double toSerial(const QDate &date, const QTime &time, bool date1904);
bool fromSerial(double serial, bool date1904, QDate *date, QTime *time);
QDateTime fromSerial(double serial, bool date1904);

// The value of a cell as Worksheet::read gives it: text is the string of a String cell, the
// code of an Error cell, the digits a long whole Number keeps (empty when it keeps none).
QVariant cellValue(CellType type, double number, const QString &text, Format::DateKind kind, bool date1904);

} // namespace detail
} // namespace Xlsx
