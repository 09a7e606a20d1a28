/*
 * Reads a workbook in two phases: open checks the package, reads its small parts, then the shared
 * strings, and leaves a scanner at the start of the sheet; readRow then pulls tokens until one
 * row's cells are gathered. The scanner reads from the open part and the part from the archive, so
 * at most one part is open at a time and they are released in that order. Helpers return false and
 * either record the error themselves or leave it in the scanner for failFromScanner to translate.
 * The first error recorded stays, and it ends the reading.
 */
#include "platform/xlsx/xlsxsheetreader.h"

#include "platform/files/regularfile.h"

#include "platform/xlsx/xlsxpackage_p.h"
#include "platform/xlsx/xlsxpackagereader_p.h"
#include "platform/xlsx/xlsxxmlscanner_p.h"

#include <QFile>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Xlsx {

namespace {

// These limits belong to the process, not to one reader. A reader loads them when it opens its
// parts, so a change reaches only the parts opened afterwards; atomics let one thread set them
// while another reads.
std::atomic<qint64> g_sheetBytes{SheetReader::kMaxSheetBytes};
std::atomic<qint64> g_otherBytes{SheetReader::kMaxOtherPartBytes};

// Tokens between two calls of the progress function.
constexpr quint32 kTokensPerBreath = 1 << 16;

// A bounded whole number written in plain digits, or as QString::toLongLong reads it.
int boundedNumber(const char *data, int size, int fallback, int min, int max)
{
    qint64 v = 0;
    // Nine digits at most keep v below 1,000,000,000, so the sum cannot overflow. An empty or
    // longer text, a sign or a space goes to toLongLong below, which starts v afresh: whatever the
    // loop summed up before it stopped is thrown away.
    bool digits = size > 0 && size <= 9;
    for (int i = 0; i < size && digits; ++i) {
        digits = data[i] >= '0' && data[i] <= '9';
        v = v * 10 + (data[i] - '0');
    }
    if (!digits) {
        bool ok = false;
        v = QString::fromUtf8(data, size).toLongLong(&ok);
        if (!ok)
            return fallback;
    }
    // A number out of range is not clamped but replaced by the fallback: with the bounds 0 to
    // 1048576 and the fallback 0, "2000000" gives 0, not 1048576.
    return v < min || v > max ? fallback : int(v);
}

// The t attribute of a cell: the usual values without a string of their own each time.
QString typeText(const char *data, int size)
{
    static const QString known[] = {QStringLiteral("s"), QStringLiteral("str"), QStringLiteral("n"),
                                    QStringLiteral("b"), QStringLiteral("e"), QStringLiteral("inlineStr")};
    // A match returns a QString that shares the static one's data, so a sheet of a million cells
    // does not allocate a type text for each. The sizes are compared first, which settles most
    // mismatches cheaply.
    for (const QString &k : known)
        if (k.size() == size && QLatin1String(data, size) == k)
            return k;
    return QString::fromUtf8(data, size);
}

// Whether the file is a compound file (the container of the old workbooks) holding an
// encrypted package: what a spreadsheet program writes for a workbook saved with a password.
// The entries of its directory lie at 128-byte steps after the 512-byte header; each is
// looked at for the two streams such a file holds. One pass over the file, a chunk at a time.
bool isEncryptedPackage(QFile &file)
{
    static const char signature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    char head[8];
    if (!file.seek(0) || file.read(head, 8) != 8 || std::memcmp(head, signature, 8) != 0 || !file.seek(512))
        return false;
    // A stream entry: its name in UTF-16 (little-endian), the name's bytes with its end mark,
    // the entry's kind (2: a stream).
    const auto isStream = [](const char *entry, const char *name) {
        const int size = int(std::strlen(name));
        // The stored length counts bytes and includes the two-byte end mark: "EncryptionInfo" has
        // 14 characters, so its entry must say 2 * 15 = 30, and "EncryptedPackage" with 16 must
        // say 34. Checking the length first keeps a longer name with the same beginning from
        // matching.
        if (qFromLittleEndian<quint16>(entry + 64) != 2 * (size + 1) || entry[66] != 2)
            return false;
        for (int i = 0; i < size; ++i)
            if (entry[2 * i] != name[i] || entry[2 * i + 1] != 0)
                return false;
        return true;
    };
    // Both flags outlive a chunk, since the two entries may lie in different ones.
    bool info = false, package = false;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        // A chunk of 65536 bytes is exactly 512 steps of 128, so entries never straddle two full
        // chunks. A remainder shorter than 128 bytes at the end is not looked at, and a failed
        // read (-1) runs no step at all.
        for (qint64 at = 0; at + 128 <= n; at += 128) {
            info = info || isStream(chunk.constData() + at, "EncryptionInfo");
            package = package || isStream(chunk.constData() + at, "EncryptedPackage");
        }
        if (info && package)
            return true;
        // A short or failed read counts as the end of the file.
        if (n < chunk.size())
            return false;
    }
}

} // namespace

void SheetReader::setPartLimits(qint64 sheetBytes, qint64 otherPartBytes)
{
    // Each limit falls back to its default on its own, so one may be lowered while the other is
    // left at 0.
    g_sheetBytes = sheetBytes > 0 ? sheetBytes : kMaxSheetBytes;
    g_otherBytes = otherPartBytes > 0 ? otherPartBytes : kMaxOtherPartBytes;
}

class SheetReader::Private
{
public:
    Private() : impl(nullptr, book) {}

    // Always returns false, so that a caller can record the error and leave in one statement. A
    // later call does not replace the first error, which is nearest to the cause, and setting
    // ended makes further readRow calls return false at once.
    bool fail(Error e, const QString &text)
    {
        if (error == Error::None) {
            error = e;
            errorText = text;
        }
        ended = true;
        return false;
    }
    bool failFromPackage();
    bool failFromScanner(const QString &partName);
    bool readSharedStrings();
    bool readRichText(QString *out);
    bool readText(QString *out, bool childIsError);
    bool readCell(Row *row);
    void breathe();
    // An attribute's value: straight from the scanner's buffer when plain, else decoded into
    // buffer; false when the element has no such attribute.
    template<int N>
    bool attribute(const char (&name)[N], QByteArray *buffer, const char **data, int *size)
    {
        // The result points either into the scanner or into buffer. Callers share one scratch
        // buffer, so a value must be used up before the next attribute is asked for or the scanner
        // moves on.
        bool present = false;
        if (xml->plainAttribute(name, data, size, &present))
            return true;
        if (!present)
            return false;
        xml->attribute(name, buffer);
        *data = buffer->constData();
        *size = buffer->size();
        return true;
    }

    QFile file;
    // The order of these members matters: impl is constructed with book, and both part and xml
    // depend on what stands above them. Members are destroyed from the last to the first.
    detail::WorkbookData book;
    detail::PackageReaderImpl impl;
    std::unique_ptr<detail::PartStream> part;
    std::unique_ptr<detail::XmlScanner> xml;
    QString partName;
    std::function<bool(const QString &)> sink;
    std::function<void()> progress;
    bool strict = false;
    quint32 tokens = 0;

    QVector<QString> strings; // the shared strings, when no sink takes them
    int sharedCount = 0;
    QSet<int> longStrings;    // shared strings longer than a cell holds

    Error error = Error::None;
    QString errorText;
    CellReference errorCell;
    QString sheetName;
    // True until open has succeeded, so that a readRow before it, or after a failed one, returns
    // false without touching the null xml.
    bool ended = true;

    // Where the sheet stands, as a Document reads it.
    int currentRow = 0;
    // The column of the last accepted cell in the row; a cell without a reference takes the next
    // one.
    int lastColumn = 0;
    bool inRow = false;
    // The scanner's depth inside the open row element; an end tag that leaves a smaller depth
    // closes the row.
    int rowDepth = 0;
    // The row number reported for the cells being gathered, kept apart from currentRow because a
    // new row element may start while earlier cells still wait to be handed out.
    int groupRow = 0;
    qint64 cells = 0;
    detail::CellSource cell;
    QString text;
    QString piece;
    QByteArray scratch;
};

void SheetReader::Private::breathe()
{
    // The counter runs on through the shared strings and the sheet. Its wrap at 2^32 does no harm
    // to the rhythm, as that is a multiple of 65536.
    if (++tokens % kTokensPerBreath == 0 && progress)
        progress();
}

bool SheetReader::Private::failFromPackage()
{
    // The flags are asked before the error code because they name a more exact cause; a code
    // without a case of its own is reported as BadContent.
    if (impl.declarationRefused)
        return fail(Error::Declaration, impl.errorText);
    if (impl.tooDeep)
        return fail(Error::TooDeep, impl.errorText);
    if (impl.ratioExceeded)
        return fail(Error::TooCompressed, impl.errorText);
    if (impl.encrypted)
        return fail(Error::Encrypted, impl.errorText);
    if (impl.unsupportedMethod)
        return fail(Error::UnsupportedMethod, impl.errorText);
    switch (impl.error) {
    case Document::Error::FileNotFound: return fail(Error::FileNotFound, impl.errorText);
    case Document::Error::NotAPackage: return fail(Error::NotAPackage, impl.errorText);
    case Document::Error::MissingPart: return fail(Error::MissingPart, impl.errorText);
    case Document::Error::TooLarge: return fail(Error::TooLarge, impl.errorText);
    case Document::Error::NoWorksheet: return fail(Error::NoWorksheet, impl.errorText);
    default: return fail(Error::BadContent, impl.errorText);
    }
}

bool SheetReader::Private::failFromScanner(const QString &name)
{
    const QString what = QStringLiteral("the part %1: %2").arg(name, xml->errorString());
    switch (xml->problem()) {
    case detail::XmlScanner::Declaration: return fail(Error::Declaration, what);
    case detail::XmlScanner::TooDeep: return fail(Error::TooDeep, what);
    case detail::XmlScanner::TooLong: return fail(Error::TooLarge, what);
    case detail::XmlScanner::ReadFailed:
        // The scanner only knows that its read failed; the reason lies in the capped stream
        // beneath it. The ratio is asked first, since an exceeded cap means TooCompressed or
        // TooLarge depending on which bound was in force. Only when no bound explains the failure
        // is the part called damaged.
        if (part->capped.exceeded() && part->ratioBound)
            return fail(Error::TooCompressed, QStringLiteral("the part %1 unpacks to more than %2 times its packed size")
                                                  .arg(name)
                                                  .arg(kMaxCompressionRatio));
        if (part->capped.exceeded())
            return fail(Error::TooLarge, QStringLiteral("the part %1 unpacks beyond its bound").arg(name));
        if (part->capped.tokenTooLong())
            return fail(Error::TooLarge, QStringLiteral("the part %1 holds a text longer than any cell").arg(name));
        return fail(Error::NotAPackage, QStringLiteral("the part %1 is damaged").arg(name));
    default: return fail(Error::BadContent, what);
    }
}

bool SheetReader::Private::readText(QString *out, bool childIsError)
{
    if (out->isDetached())
        out->resize(0);
    else
        out->clear();
    // Must be called right after the element's start tag. An end tag is seen with the depth
    // already lowered: for a text element at depth 4, a child's end shows 4 and the loop goes on,
    // while its own end shows 3 and finishes it.
    const int level = xml->depth();
    for (;;) {
        const auto t = xml->next();
        breathe();
        if (t == detail::XmlScanner::Characters) {
            // Text inside a child element is not part of the value; this matters only where
            // children are tolerated, as in a <v>.
            if (xml->depth() > level)
                continue;
            // The raw size is that of the undecoded text and may overstate the result: "&amp;" is
            // five characters for one. So a text near the bound is decoded into a copy and
            // measured again before it is refused.
            if (out->size() + xml->rawTextSize() > detail::kMaxCellText) {
                QString whole = *out;
                xml->appendText(&whole);
                if (whole.size() > detail::kMaxCellText) {
                    // Raising the error in the scanner lets the caller's failFromScanner find
                    // TooLong and report TooLarge with the part's name.
                    xml->raiseError(detail::XmlScanner::TooLong, QStringLiteral("a text longer than any cell holds"));
                    return false;
                }
                *out = whole;
                continue;
            }
            xml->appendText(out);
        } else if (t == detail::XmlScanner::StartElement) {
            if (childIsError) {
                xml->raiseError(detail::XmlScanner::NotWellFormed, QStringLiteral("an element inside a text"));
                return false;
            }
        } else if (t == detail::XmlScanner::EndElement) {
            if (xml->depth() < level)
                return true;
        } else {
            return false;
        }
    }
}

// The text of an <si> or <is> element: plain <t>, or rich-text runs <r><t>; phonetic runs
// (<rPh>) are not part of the text.
bool SheetReader::Private::readRichText(QString *out)
{
    // A text handed on (and kept) is left to its holder; otherwise its room serves again.
    if (out->isDetached())
        out->resize(0);
    else
        out->clear();
    const int level = xml->depth();
    int phonetic = 0; // the depth of an open <rPh>, 0 outside one
    for (;;) {
        const auto t = xml->next();
        breathe();
        if (t == detail::XmlScanner::StartElement) {
            // Only the outermost <rPh> sets the depth; one nested in it must not, or its end would
            // let the rest of the outer one through as text.
            if (xml->isNamed("rPh") && !phonetic) {
                phonetic = xml->depth();
            } else if (xml->isNamed("t") && !phonetic) {
                // The first run is read straight into out, which spares a copy for the usual plain
                // text; later runs go through the member piece and are appended. For the runs "ab"
                // and "cd", out becomes "ab", piece "cd", and the append gives "abcd".
                QString &piece = out->isEmpty() ? *out : this->piece;
                if (!readText(&piece, true))
                    return false;
                if (&piece == out)
                    continue;
                // readText bounds each run by itself, so the sum needs its own check.
                if (out->size() + piece.size() > detail::kMaxCellText) {
                    xml->raiseError(detail::XmlScanner::TooLong, QStringLiteral("a text longer than any cell holds"));
                    return false;
                }
                out->append(piece);
            }
        } else if (t == detail::XmlScanner::EndElement) {
            if (xml->depth() < level)
                break;
            if (phonetic && xml->depth() < phonetic)
                phonetic = 0;
        } else if (t != detail::XmlScanner::Characters) {
            return false;
        }
    }
    // Decoding waits until the runs are joined, and the quick search spares texts without an
    // escape the extra pass.
    if (out->contains(QLatin1String("_x")))
        *out = detail::decodeEscapes(*out);
    return true;
}

bool SheetReader::Private::readSharedStrings()
{
    // Called from open only when the workbook names such a part. It borrows the part and xml
    // members that the sheet uses later, hence their release at the end.
    const QString name = impl.sharedStringsPart();
    part = impl.openPart(name, g_sheetBytes);
    if (!part)
        return failFromPackage();
    part->capped.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    xml.reset(new detail::XmlScanner(&part->capped, detail::kMaxXmlDepth));
    QString text;
    for (;;) {
        const auto t = xml->next();
        breathe();
        if (t == detail::XmlScanner::EndDocument)
            break;
        if (t == detail::XmlScanner::Invalid)
            return failFromScanner(name);
        if (t != detail::XmlScanner::StartElement || !xml->isNamed("si"))
            continue;
        if (sharedCount >= Document::maxCellCount())
            return fail(Error::TooLarge,
                        QStringLiteral("the workbook holds more than %1 shared strings").arg(Document::maxCellCount()));
        if (!readRichText(&text))
            return failFromScanner(name);
        // Such a string still takes its place in the table, otherwise every later index would
        // shift. Its number is remembered, and the reading fails only if a cell uses it. A text
        // beyond detail::kMaxCellText, in contrast, has already stopped readRichText.
        if (text.size() > kMaxCellTextLength) {
            longStrings.insert(sharedCount);
            text = QString();
        }
        if (sink) {
            if (!sink(text))
                return fail(Error::TooLarge, QStringLiteral("the shared strings cannot be held"));
        } else {
            strings.append(text);
        }
        ++sharedCount;
    }
    // The part is closed and judged while it still exists; then the scanner goes before the stream
    // it reads from.
    const bool closed = impl.closePart(*part, name);
    xml.reset();
    part.reset();
    return closed || failFromPackage();
}

bool SheetReader::Private::readCell(Row *row)
{
    const char *data = nullptr;
    int size = 0;
    // Defaults for a cell without a reference: the current row and the column after the last
    // accepted cell. After a cell at column 3, such a cell lands in column 4.
    int r = currentRow, column = lastColumn + 1;
    bool valid = true;
    if (attribute("r", &scratch, &data, &size) && size > 0) {
        QChar ref[16];
        // A longer reference would overrun the array, so it makes the cell invalid. The cell's
        // elements are still read below, because the scanner must stand behind its end tag for the
        // next cell.
        valid = size <= 16;
        for (int i = 0; i < size && valid; ++i)
            ref[i] = QLatin1Char(data[i]);
        valid = valid && CellReference::parse(ref, size, &r, &column);
    } else if (r < 1 || column > kMaxColumns) {
        // currentRow is 0 before the first row element and after one with an unusable number; a
        // cell without its own reference then has no place.
        valid = false;
    }
    if (valid)
        lastColumn = column;
    cell.style = attribute("s", &scratch, &data, &size) ? boundedNumber(data, size, 0, 0, 1 << 20) : 0;
    cell.type = attribute("t", &scratch, &data, &size) ? typeText(data, size) : QString();
    // The cell source is reused from cell to cell, so each field must be reset here or a cell
    // without a value would inherit the previous one's.
    cell.value.resize(0);
    cell.hasValue = false;
    cell.formula = false;
    cell.inlineString = false;
    cell.inlineText.clear();
    // Value: <v> text, an inline string <is>, a formula <f> (its cached <v> is used).
    const int level = xml->depth();
    for (;;) {
        const auto t = xml->next();
        breathe();
        if (t == detail::XmlScanner::EndElement) {
            if (xml->depth() < level)
                break;
        } else if (t == detail::XmlScanner::StartElement) {
            if (xml->isNamed("v")) {
                if (!readText(&cell.value, false))
                    return false;
                // Set even for an empty <v>, so a formula with one does not count as uncomputed.
                cell.hasValue = true;
            } else if (xml->isNamed("is")) {
                if (!readRichText(&cell.inlineText))
                    return false;
                cell.inlineString = true;
            } else {
                // The name is asked before skipElement moves the scanner past the element. The
                // formula's own text is never kept.
                cell.formula = cell.formula || xml->isNamed("f");
                if (!xml->skipElement())
                    return false;
            }
        } else if (t != detail::XmlScanner::Characters) {
            return false;
        }
    }
    if (!valid)
        return true; // a reference outside the sheet is ignored
    detail::CellData d;
    detail::CellTextRole role;
    const bool uncomputed = strict && cell.formula && !cell.hasValue && !cell.inlineString;
    // The number of shared strings is passed rather than the table, so that an index can be
    // checked even when a sink has taken the strings.
    const detail::PackageReaderImpl::Made made = impl.makeCell(cell, sharedCount, &d, &text, &role);
    if (made == detail::PackageReaderImpl::Made::MissingString) {
        if (!strict)
            return true; // left out, as a Document leaves it
        errorCell = CellReference(r, column);
        fail(Error::MissingString, sharedCount == 0
                                       ? QStringLiteral("the cell %1 refers to shared strings of a workbook without any")
                                             .arg(errorCell.toString())
                                       : QStringLiteral("the cell %1 refers to a shared string beyond the %2 there are")
                                             .arg(errorCell.toString())
                                             .arg(sharedCount));
        return false;
    }
    // An uncomputed formula goes on although nothing was made of it: a strict reader must see it
    // as a cell.
    if (made == detail::PackageReaderImpl::Made::Nothing && !uncomputed)
        return true;
    // A cell's own string is measured directly. A shared one is looked up by index, since its text
    // was replaced by a null string or handed to the sink.
    const bool tooLong = role == detail::CellTextRole::String ? text.size() > kMaxCellTextLength
                                                                : d.type == CellType::String && longStrings.contains(d.text);
    if (tooLong) {
        errorCell = CellReference(r, column);
        fail(Error::TextTooLong, QStringLiteral("the text of cell %1 is longer than a cell holds (%2 characters)")
                                     .arg(errorCell.toString())
                                     .arg(kMaxCellTextLength));
        return false;
    }
    // Counts the cells handed out over the whole sheet, not those of one row; ignored and left-out
    // cells do not count.
    if (++cells > Document::maxCellCount()) {
        fail(Error::TooLarge, QStringLiteral("the sheet holds more than %1 cells").arg(Document::maxCellCount()));
        return false;
    }
    row->cells.emplace_back();
    Cell &out = row->cells.back();
    out.row = r;
    out.column = column;
    out.type = d.type;
    out.xf = d.xf;
    out.number = d.number;
    out.uncomputed = uncomputed;
    // Either shared or text is filled. For a string of the cell's own, shared stays -1, and
    // value() chooses by that.
    if (d.type == CellType::String && role == detail::CellTextRole::None)
        out.shared = d.text;
    else if (role != detail::CellTextRole::None)
        out.text = text;
    return true;
}

SheetReader::SheetReader() : d(new Private) {}

SheetReader::~SheetReader()
{
    // The streams go before the archive they read from.
    d->xml.reset();
    d->part.reset();
}

void SheetReader::setSharedStringSink(std::function<bool(const QString &)> sink)
{
    d->sink = std::move(sink);
}

void SheetReader::setStrict(bool strict)
{
    d->strict = strict;
}

void SheetReader::setProgress(std::function<void()> progress)
{
    d->progress = std::move(progress);
}

bool SheetReader::open(const QString &path)
{
    // Only a regular file: a FIFO or a device could make the open or a read wait for ever.
    if (regularfile::openForReading(d->file, path) != regularfile::Opened::Ok)
        return d->fail(Error::FileNotFound, QStringLiteral("cannot open %1 for reading as a regular file").arg(path));
    QString sheetPart;
    // Set before the package is opened, so that the ratio bound is in place for each part read
    // from it.
    d->impl.maxRatio = kMaxCompressionRatio;
    d->impl.ratioFreeBytes = kRatioFreeBytes;
    if (!d->impl.openPackage(&d->file)) {
        // An encrypted workbook is a compound file and no ZIP archive, so it fails as NotAPackage
        // first; only then is the file searched for the two streams.
        if (d->impl.error == Document::Error::NotAPackage && isEncryptedPackage(d->file))
            return d->fail(Error::Encrypted, QStringLiteral("the workbook is an encrypted package"));
        return d->failFromPackage();
    }
    if (!d->impl.readWorkbookParts(g_otherBytes)
        || !d->impl.currentSheetPart(&d->sheetName, &sheetPart))
        return d->failFromPackage();
    // Checked before the shared strings, so that a missing sheet is reported without unpacking a
    // large table.
    if (!d->impl.hasEntry(sheetPart))
        return d->fail(Error::MissingPart, QStringLiteral("the package has no part %1").arg(sheetPart));
    // A workbook that names a shared-string part must have it: its text cells point there.
    if (!d->impl.sharedStringsPart().isEmpty() && !d->readSharedStrings())
        return false;
    d->partName = sheetPart;
    d->part = d->impl.openPart(sheetPart, g_sheetBytes);
    if (!d->part)
        return d->failFromPackage();
    d->part->capped.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    d->xml.reset(new detail::XmlScanner(&d->part->capped, detail::kMaxXmlDepth));
    // Cleared last, once part and scanner both stand ready, since readRow relies on them whenever
    // ended is false.
    d->ended = false;
    return true;
}

bool SheetReader::readRow(Row *row)
{
    row->cells.clear();
    row->number = 0;
    // Gives the row its number and puts its cells in order. The scan costs little for a row
    // already in order, which returns unchanged.
    auto finish = [row](int number) {
        row->number = number;
        std::vector<Cell> &cells = row->cells;
        bool ordered = true, oneRow = true;
        for (size_t i = 1; i < cells.size(); ++i) {
            // The comparison is strict, so two cells in the same column count as unordered and
            // reach the pass that drops the earlier one.
            ordered = ordered && cells[i - 1].column < cells[i].column;
            oneRow = oneRow && cells[i].row == cells[0].row;
        }
        // Cells whose references name different rows stay as the file wrote them: sorting by
        // column alone would mix them, and equal columns would not be duplicates.
        if (ordered || !oneRow)
            return true;
        // One row written out of column order: in order, the later of two equal cells kept.
        std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) { return a.column < b.column; });
        std::vector<Cell> kept;
        kept.reserve(cells.size());
        // The stable sort keeps equal columns in file order, so the last of a group is the later
        // one. Columns 3, 1, 3 become 1, 3, 3, and the first 3 is dropped.
        for (size_t i = 0; i < cells.size(); ++i)
            if (i + 1 == cells.size() || cells[i + 1].column != cells[i].column)
                kept.push_back(std::move(cells[i]));
        cells.swap(kept);
        return true;
    };
    while (!d->ended) {
        const auto t = d->xml->next();
        d->breathe();
        if (t == detail::XmlScanner::Invalid)
            return d->failFromScanner(d->partName);
        if (t == detail::XmlScanner::EndDocument) {
            d->ended = true;
            // Closing can still fail at the very end, and then the error takes precedence over any
            // cells still waiting.
            const bool closed = d->impl.closePart(*d->part, d->partName);
            d->xml.reset();
            d->part.reset();
            if (!closed)
                return d->failFromPackage();
            // Cells left over from outside a row element are handed out here; the next call finds
            // ended set and returns false.
            return !row->cells.empty() && finish(d->groupRow);
        }
        if (t == detail::XmlScanner::EndElement) {
            if (d->inRow && d->xml->depth() < d->rowDepth) {
                d->inRow = false;
                // A row without cells is passed over and the loop goes on, so a true result never
                // comes with an empty row.
                if (!row->cells.empty())
                    return finish(d->groupRow);
            }
            continue;
        }
        if (t != detail::XmlScanner::StartElement)
            continue;
        if (d->xml->isNamed("c")) {
            if (!d->inRow && row->cells.empty())
                d->groupRow = d->currentRow; // cells outside any row element
            // readCell fails in two ways: with an error already recorded about the cell, or with
            // one that only the scanner knows and that must be translated here.
            if (!d->readCell(row))
                return d->error == Error::None ? d->failFromScanner(d->partName) : false;
        } else if (d->xml->isNamed("row")) {
            const char *data = nullptr;
            int size = 0;
            if (d->attribute("r", &d->scratch, &data, &size) && size > 0) {
                // An unusable number such as "0" gives row 0: cells with their own reference are
                // still read, those without are ignored, and a following row without a number
                // becomes 1.
                d->currentRow = boundedNumber(data, size, 0, 1, kMaxRows);
            } else {
                d->currentRow = d->currentRow + 1;
                if (d->currentRow > kMaxRows)
                    d->currentRow = 0;
            }
            d->lastColumn = 0;
            // The old number is saved because the state moves to the new row before the waiting
            // cells are returned. The new row's start tag is already consumed, so the next call
            // must find inRow, rowDepth and groupRow set for it.
            const int before = d->groupRow;
            d->inRow = true;
            d->rowDepth = d->xml->depth();
            d->groupRow = d->currentRow;
            // The cells before this row element (outside any, or of an enclosing one).
            if (!row->cells.empty())
                return finish(before);
        }
    }
    return false;
}

SheetReader::Error SheetReader::error() const
{
    return d->error;
}

QString SheetReader::errorString() const
{
    return d->errorText;
}

CellReference SheetReader::errorCell() const
{
    return d->errorCell;
}

QString SheetReader::sheetName() const
{
    return d->sheetName;
}

int SheetReader::sharedStringCount() const
{
    // Counts strings given to a sink too, so it may be above zero while none are kept here.
    return d->sharedCount;
}

QVariant SheetReader::value(const Cell &cell) const
{
    // With a sink the table here is empty and a shared cell yields an empty string; such callers
    // need the overload that takes the text.
    return value(cell, cell.shared >= 0 ? d->strings.value(cell.shared) : QString());
}

QVariant SheetReader::value(const Cell &cell, const QString &sharedText) const
{
    if (cell.type == CellType::String)
        return cell.shared >= 0 ? sharedText : cell.text;
    // The cell's format decides whether a number is returned as a date or time, and the workbook's
    // date system from which day it is counted.
    return detail::cellValue(cell.type, cell.number, cell.text, d->book.formats.kind(cell.xf), d->book.date1904);
}

} // namespace Xlsx
