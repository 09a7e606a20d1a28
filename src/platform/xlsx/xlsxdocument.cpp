/*
 * Keeps a workbook as shared workbook data, a list of owned sheets and the index of the current
 * one, and moves it to and from .xlsx packages. Loading empties the document first, then hands it
 * to PackageReader. Shortcuts that write, merge or size cells go through ensureSheet(), which adds
 * a sheet when there is no current one, while the reading ones return an empty result. Saving to a
 * path builds the package in memory before the target is touched.
 */
#include "platform/xlsx/xlsxdocument.h"

#include "platform/files/atomicfile.h"
#include "platform/files/writecause.h"
#include "platform/xlsx/xlsxpackage_p.h"
#include "platform/xlsx/xlsxworkbookdata_p.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace Xlsx {

namespace {

// Why a file being saved could not be written: its file system had no room left, or something
// else (the error number tells what).
Document::Error saveFailure(int error)
{
    return error == ENOSPC || error == EDQUOT ? Document::Error::NoSpace : Document::Error::WriteFailed;
}

// Both limits are shared by every document in the process; being atomic, they can be changed while
// another thread reads them.
std::atomic<qint64> g_maxPartSize{qint64(1) << 30};
constexpr qint64 kDefaultMaxCellCount = qint64(1) << 25;
std::atomic<qint64> g_maxCellCount{kDefaultMaxCellCount};
constexpr int kMaxSheetNameLength = 31;
} // namespace

void Document::setMaxPartSize(qint64 bytes)
{
    // Zero or a negative size restores the default of 1 GiB.
    g_maxPartSize = bytes > 0 ? bytes : (qint64(1) << 30);
}

qint64 Document::maxPartSize()
{
    return g_maxPartSize;
}

void Document::setMaxCellCount(qint64 count)
{
    g_maxCellCount = count > 0 ? count : kDefaultMaxCellCount;
}

qint64 Document::maxCellCount()
{
    return g_maxCellCount;
}

Document::Document() : m_book(new detail::WorkbookData) {}

Document::Document(const QString &path) : Document()
{
    load(path);
}

// Defined here, where WorkbookData is a complete type, as the unique_ptr needs in order to delete
// it.
Document::~Document() = default;

void Document::clear()
{
    // The sheets go before the workbook data, since each was given a raw pointer to it. m_path is
    // kept, so clearing during a load does not lose the file's name.
    m_sheets.clear();
    m_book.reset(new detail::WorkbookData);
    m_current = -1;
    m_loaded = false;
    m_error = Error::None;
    m_errorString.clear();
}

void Document::fail(Error e, const QString &text)
{
    m_sheets.clear();
    m_book.reset(new detail::WorkbookData);
    m_current = -1;
    m_loaded = false;
    m_error = e;
    m_errorString = text;
}

bool Document::load(const QString &path)
{
    clear();
    // Set before the device overload runs, which carries the path over, so that save() can write
    // back to this file.
    m_path = path;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        fail(Error::FileNotFound, QStringLiteral("cannot open %1 for reading").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return load(&file);
}

bool Document::load(QIODevice *device)
{
    const QString path = m_path;
    clear();
    m_path = path;
    if (!device) {
        fail(Error::FileNotFound, QStringLiteral("no device"));
        return false;
    }
    if (!detail::PackageReader::read(*this, device))
        return false;
    m_loaded = true;
    return true;
}

bool Document::loadFromData(const QByteArray &data)
{
    QByteArray copy(data);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // Bytes have no file behind them: without a path, save() is refused until saveAs() gives one.
    m_path.clear();
    return load(&buffer);
}

Worksheet *Document::appendSheet(const QString &name)
{
    // The name is passed on unchecked; addSheet() makes it valid first. Sheets are held by
    // pointer, so the returned address survives growth of the vector, until the sheet is deleted
    // or the document cleared.
    m_sheets.emplace_back(new Worksheet(m_book.get(), name));
    return m_sheets.back().get();
}

QString Document::validSheetName(const QString &name) const
{
    QString base;
    base.reserve(name.size());
    for (const QChar ch : name) {
        switch (ch.unicode()) {
        case '[':
        case ']':
        case ':':
        case '*':
        case '?':
        case '/':
        case '\\': base += QLatin1Char('_'); break;
        default:
            // Drops control characters, tabs and line breaks included, and U+FFFE and U+FFFF,
            // which XML text cannot hold.
            if (ch.unicode() >= 0x20 && ch.unicode() != 0xFFFE && ch.unicode() != 0xFFFF)
                base += ch;
            break;
        }
    }
    base = base.trimmed();
    // Excel refuses a sheet name that begins or ends with an apostrophe.
    while (base.startsWith(QLatin1Char('\'')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('\'')))
        base.chop(1);
    auto cut = [](QString s, int max) {
        if (s.size() > max) {
            s.truncate(max);
            // Lengths count UTF-16 units, so a cut may fall inside a surrogate pair; the lone
            // first half then goes too. 30 letters and an emoji are 32 units and end as 30.
            if (!s.isEmpty() && s.at(s.size() - 1).isHighSurrogate())
                s.chop(1);
        }
        return s;
    };
    base = cut(base, kMaxSheetNameLength);
    // Excel reserves the name History, so it becomes "History_". A name with nothing left is
    // numbered by the sheet count: "Sheet3" in a workbook of two sheets.
    if (base.isEmpty() || base.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        base = base.isEmpty() ? QStringLiteral("Sheet%1").arg(m_sheets.size() + 1) : base + QLatin1Char('_');

    auto taken = [this](const QString &candidate) {
        for (const auto &s : m_sheets)
            if (s->m_name.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString candidate = base;
    // Each try starts again from base, so suffixes do not pile up, and base makes room for the
    // suffix: a taken name of 31 units is cut to 27 before " (2)" is added.
    for (int k = 2; taken(candidate); ++k) {
        const QString suffix = QStringLiteral(" (%1)").arg(k);
        candidate = cut(base, kMaxSheetNameLength - suffix.size()) + suffix;
    }
    return candidate;
}

bool Document::addSheet(const QString &name)
{
    Worksheet *ws = appendSheet(validSheetName(name));
    // Kept so that selectSheet() finds the sheet by the name the caller used, even when the stored
    // one differs: "a/b" is stored as "a_b".
    ws->m_requestedName = name;
    m_current = int(m_sheets.size()) - 1;
    return true;
}

bool Document::selectSheet(const QString &name)
{
    for (size_t i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i]->m_name == name) {
            m_current = int(i);
            return true;
        }
    // Reached only when no stored name matches, so a stored name wins over a requested one. The
    // null check matters because a null QString equals an empty one: a sheet added without a name
    // would otherwise match an empty request.
    for (size_t i = 0; i < m_sheets.size(); ++i)
        if (!m_sheets[i]->m_requestedName.isNull() && m_sheets[i]->m_requestedName == name) {
            m_current = int(i);
            return true;
        }
    return false;
}

bool Document::selectSheet(int index)
{
    if (index < 0 || index >= int(m_sheets.size()))
        return false;
    m_current = index;
    return true;
}

bool Document::deleteSheet(const QString &name)
{
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets[i]->m_name == name) {
            m_sheets.erase(m_sheets.begin() + long(i));
            // Keeps the index in range; deleting the only sheet makes it -1, for which
            // currentWorksheet() returns null.
            if (m_current >= int(m_sheets.size()))
                m_current = int(m_sheets.size()) - 1;
            return true;
        }
    }
    return false;
}

QStringList Document::sheetNames() const
{
    QStringList names;
    for (const auto &s : m_sheets)
        names << s->m_name;
    return names;
}

Worksheet *Document::currentWorksheet()
{
    return m_current >= 0 && m_current < int(m_sheets.size()) ? m_sheets[size_t(m_current)].get() : nullptr;
}

const Worksheet *Document::currentWorksheet() const
{
    return m_current >= 0 && m_current < int(m_sheets.size()) ? m_sheets[size_t(m_current)].get() : nullptr;
}

Worksheet *Document::sheet(const QString &name)
{
    for (const auto &s : m_sheets)
        if (s->m_name == name)
            return s.get();
    return nullptr;
}

Worksheet *Document::sheet(int index)
{
    return index >= 0 && index < int(m_sheets.size()) ? m_sheets[size_t(index)].get() : nullptr;
}

// The result is not null, so the write shortcuts use it directly. The sheet is added before the
// write is tried and stays even when that write is refused.
Worksheet *Document::ensureSheet()
{
    if (!currentWorksheet())
        addSheet();
    return currentWorksheet();
}

bool Document::write(int row, int column, const QVariant &value, const Format &format)
{
    return ensureSheet()->write(row, column, value, format);
}

bool Document::write(const CellReference &cell, const QVariant &value, const Format &format)
{
    return ensureSheet()->write(cell, value, format);
}

bool Document::write(const QString &cell, const QVariant &value, const Format &format)
{
    return ensureSheet()->write(cell, value, format);
}

QVariant Document::read(int row, int column) const
{
    const Worksheet *ws = currentWorksheet();
    return ws ? ws->read(row, column) : QVariant();
}

QVariant Document::read(const CellReference &cell) const
{
    return read(cell.row(), cell.column());
}

QVariant Document::read(const QString &cell) const
{
    return read(CellReference(cell));
}

Cell Document::cellAt(int row, int column) const
{
    const Worksheet *ws = currentWorksheet();
    return ws ? ws->cellAt(row, column) : Cell();
}

Cell Document::cellAt(const CellReference &cell) const
{
    return cellAt(cell.row(), cell.column());
}

CellRange Document::dimension() const
{
    const Worksheet *ws = currentWorksheet();
    return ws ? ws->dimension() : CellRange();
}

bool Document::mergeCells(const CellRange &range, const Format &format)
{
    return ensureSheet()->mergeCells(range, format);
}

bool Document::unmergeCells(const CellRange &range)
{
    Worksheet *ws = currentWorksheet();
    return ws && ws->unmergeCells(range);
}

bool Document::setColumnWidth(int column, double width)
{
    return ensureSheet()->setColumnWidth(column, width);
}

bool Document::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    return ensureSheet()->setColumnWidth(firstColumn, lastColumn, width);
}

bool Document::setColumnWidth(const CellRange &range, double width)
{
    return ensureSheet()->setColumnWidth(range, width);
}

double Document::columnWidth(int column) const
{
    const Worksheet *ws = currentWorksheet();
    return ws ? ws->columnWidth(column) : 0;
}

bool Document::setRowHeight(int row, double height)
{
    return ensureSheet()->setRowHeight(row, height);
}

bool Document::setRowHeight(int firstRow, int lastRow, double height)
{
    return ensureSheet()->setRowHeight(firstRow, lastRow, height);
}

double Document::rowHeight(int row) const
{
    const Worksheet *ws = currentWorksheet();
    return ws ? ws->rowHeight(row) : 0;
}

bool Document::save()
{
    if (m_path.isEmpty()) {
        m_error = Error::WriteFailed;
        m_errorString = QStringLiteral("the document has no file name");
        return false;
    }
    return saveAs(m_path);
}

bool Document::saveAs(const QString &path)
{
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        m_error = Error::WriteFailed;
        // An empty path gets EISDIR as well, so saveErrno() has a cause to offer although no write
        // was tried.
        m_saveErrno = EISDIR;
        writecause::noteFailure(path, EISDIR);
        m_errorString = QStringLiteral("%1 is no file name").arg(QDir::toNativeSeparators(path));
        return false;
    }
    ensureSheet(); // a workbook needs one sheet
    // The package is built in memory and put in place whole (atomicfile): an existing file is
    // replaced only by a complete workbook, and a full disk never leaves a cut one.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!detail::PackageWriter::write(*this, &buffer, &error)) {
        m_error = Error::WriteFailed;
        m_saveErrno = 0;
        m_errorString = QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), error);
        return false;
    }
    buffer.close();
    int savedErrno = 0;
    if (!atomicfile::write(path, bytes, &savedErrno)) {
        m_error = saveFailure(savedErrno);
        m_saveErrno = savedErrno;
        m_errorString = QStringLiteral("cannot write %1: %2")
                            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(savedErrno)));
        return false;
    }
    // Reached only once the file is in place: a failed save keeps the old path, and after a good
    // one save() goes to the new file.
    m_path = path;
    m_error = Error::None;
    m_saveErrno = 0;
    m_errorString.clear();
    return true;
}

bool Document::saveAs(QIODevice *device)
{
    ensureSheet();
    QString error;
    // The null check comes first, so the writer is not called without a device. m_path is left
    // alone: a later save() still goes to the earlier file.
    if (!device || !detail::PackageWriter::write(*this, device, &error)) {
        m_error = Error::WriteFailed;
        m_errorString = device ? error : QStringLiteral("no device");
        return false;
    }
    return true;
}

} // namespace Xlsx
