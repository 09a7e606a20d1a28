#include "import/dbfreader.h"

#include "import/registerbounds.h"
#include "platform/files/regularfile.h"

#include <QTextCodec>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

quint32 le32(const uchar *p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }
quint16 le16(const uchar *p) { return quint16(p[0] | p[1] << 8); }

QTextCodec *gb18030()
{
    static QTextCodec *codec = QTextCodec::codecForName("GB18030");
    return codec;
}

// True when the bytes are whole GB18030 sequences: one byte below 0x80, two bytes (lead
// 0x81-0xFE, trail 0x40-0x7E or 0x80-0xFE) or four bytes (0x81-0xFE, 0x30-0x39, 0x81-0xFE,
// 0x30-0x39).
bool wholeGb18030(const char *begin, const char *end)
{
    const uchar *p = reinterpret_cast<const uchar *>(begin);
    const uchar *e = reinterpret_cast<const uchar *>(end);
    while (p < e) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        if (*p == 0x80 || *p == 0xFF || e - p < 2)
            return false;
        if ((p[1] >= 0x40 && p[1] <= 0x7E) || (p[1] >= 0x80 && p[1] <= 0xFE)) {
            p += 2;
            continue;
        }
        if (e - p < 4 || p[1] < 0x30 || p[1] > 0x39 || p[2] < 0x81 || p[2] > 0xFE || p[3] < 0x30 || p[3] > 0x39)
            return false;
        p += 4;
    }
    return true;
}

// GB18030 text to Unicode. A register has a Chinese name and address in every record: the
// converter is opened once per thread and kept, instead of once per field. Only whole
// sequences go through the kept converter, so that nothing of one field can be left pending
// in it for the next; anything else is decoded on its own as before.
QString decodeGb18030(const char *begin, int n)
{
    if (!wholeGb18030(begin, begin + n))
        return gb18030()->toUnicode(begin, n);
    // Kept to the end of the process (not destroyed at exit, after the codecs may be gone).
    thread_local QTextCodec::ConverterState *state = new QTextCodec::ConverterState;
    return gb18030()->toUnicode(begin, n, state);
}

bool isPad(char c) { return c == ' ' || c == '\0' || c == '\t' || c == '\r' || c == '\n'; }

// Bounds of the field's bytes without leading and trailing padding.
void trimRange(const char *&begin, const char *&end)
{
    while (begin < end && isPad(*begin))
        ++begin;
    while (end > begin && isPad(end[-1]))
        --end;
}

// True when no byte has the high bit set (numbers, codes, dates, Latin names). Written
// without an early exit so that the compiler can test many bytes at once.
bool allAscii(const char *begin, const char *end)
{
    uchar any = 0;
    for (const char *p = begin; p < end; ++p)
        any |= uchar(*p);
    return any < 0x80;
}

// The two-byte part of GB18030 (lead 0x81-0xFE, trail 0x40-0x7E or 0x80-0xFE) as a table,
// filled once from the codec itself, so that a field decodes in one pass without a call into
// the codec per field. An entry is 0 where the codec gives anything but one character for
// the pair on its own; a field holding such a pair is decoded by the codec as a whole.
constexpr int GbTrails = 0xFF - 0x40;
const char16_t *gbkTable()
{
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> t(size_t(0xFF - 0x81) * GbTrails, 0);
        QTextCodec *codec = gb18030();
        if (!codec)
            return t;
        auto usable = [](QChar c) { return c.unicode() != 0xFFFD && !c.isSurrogate(); };
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            // The pairs of one lead byte in one call; where that gives anything but one
            // character per pair, each pair on its own.
            QByteArray row;
            for (int trail = 0x40; trail <= 0xFE; ++trail)
                if (trail != 0x7F)
                    row.append(char(lead)).append(char(trail));
            const QString all = codec->toUnicode(row);
            const bool whole = all.size() == row.size() / 2 && std::all_of(all.begin(), all.end(), usable);
            int k = 0;
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                QChar c = whole ? all.at(k) : QChar();
                if (!whole) {
                    const char pair[2] = {char(lead), char(trail)};
                    const QString u = codec->toUnicode(pair, 2);
                    if (u.size() == 1 && usable(u.at(0)))
                        c = u.at(0);
                }
                ++k;
                if (!c.isNull())
                    t[size_t(lead - 0x81) * GbTrails + size_t(trail - 0x40)] = char16_t(c.unicode());
            }
        }
        return t;
    }();
    return table.data();
}

// A text field (already without its padding bytes) that holds bytes above 0x7F: one pass
// through the table for one- and two-byte sequences, into buffer (one unit per byte at most).
// The result is trimmed like any decoded text (an ideographic space at either end goes too).
// False where a four-byte sequence or a byte that starts no sequence is met, or the field is
// longer than the buffer: the codec then decodes the field as a whole.
constexpr int GbBufferUnits = 256;
bool gbTextUnits(const char *begin, const char *end, char16_t *buffer, const char16_t **text, int *size)
{
    if (end - begin > GbBufferUnits)
        return false;
    const char16_t *table = gbkTable();
    const uchar *p = reinterpret_cast<const uchar *>(begin);
    const uchar *e = reinterpret_cast<const uchar *>(end);
    char16_t *o = buffer;
    while (p != e) {
        if (*p < 0x80) {
            *o++ = char16_t(*p++);
            continue;
        }
        if (e - p < 2 || *p == 0x80 || *p == 0xFF || p[1] < 0x40 || p[1] == 0xFF)
            return false;
        const char16_t u = table[size_t(*p - 0x81) * GbTrails + size_t(p[1] - 0x40)];
        if (!u)
            return false;
        *o++ = u;
        p += 2;
    }
    const QChar *b = reinterpret_cast<const QChar *>(buffer);
    const QChar *f = reinterpret_cast<const QChar *>(o);
    while (b < f && b->isSpace())
        ++b;
    while (f > b && f[-1].isSpace())
        --f;
    *text = reinterpret_cast<const char16_t *>(b);
    *size = int(f - b);
    return true;
}

QString decodeGbText(const char *begin, const char *end)
{
    char16_t buffer[GbBufferUnits];
    const char16_t *text = nullptr;
    int size = 0;
    if (gbTextUnits(begin, end, buffer, &text, &size))
        return QString(reinterpret_cast<const QChar *>(text), size);
    return decodeGb18030(begin, int(end - begin)).trimmed();
}

// The digits of a whole number, written backwards from `end`; returns where they begin.
char *wholeNumberDigits(qint64 value, char *end)
{
    char *p = end;
    const bool negative = value < 0;
    quint64 v = negative ? quint64(0) - quint64(value) : quint64(value);
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        *--p = '-';
    return p;
}

// A plain decimal ("-12.5", "0.0123", "00012") written with exactly `decimals` decimals by
// moving its digits, without a detour through a double. Only where the double detour would
// give the same digits: no more decimals than the field keeps, at most 15 significant digits,
// not a negative zero. Returns the length written into buffer (at least 40 bytes), or -1 for
// anything else (the caller then takes the detour).
int plainDecimalText(const char *begin, const char *end, int decimals, char *buffer)
{
    const char *p = begin;
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    const char *intBegin = p;
    while (p < end && *p >= '0' && *p <= '9')
        ++p;
    const char *intEnd = p;
    const char *fracBegin = end, *fracEnd = end;
    if (p < end) {
        if (*p != '.')
            return -1;
        fracBegin = ++p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        fracEnd = p;
        if (p != end || fracBegin == fracEnd)
            return -1;
    }
    if (intBegin == intEnd || fracEnd - fracBegin > decimals)
        return -1;
    while (intEnd - intBegin > 1 && *intBegin == '0')
        ++intBegin;
    const bool zeroInt = intEnd - intBegin == 1 && *intBegin == '0';
    if ((zeroInt ? 0 : intEnd - intBegin) + decimals > 15)
        return -1;
    if (negative && zeroInt && std::all_of(fracBegin, fracEnd, [](char c) { return c == '0'; }))
        return -1;
    char *o = buffer;
    if (negative)
        *o++ = '-';
    o = std::copy(intBegin, intEnd, o);
    if (decimals > 0) {
        *o++ = '.';
        o = std::copy(fracBegin, fracEnd, o);
        o = std::fill_n(o, decimals - (fracEnd - fracBegin), '0');
    }
    return int(o - buffer);
}

// The text of a number field where it needs no double: blank (zero), a whole number of at
// most 18 digits, a plain decimal. Written into buffer (NumberBufferBytes); returns the text's
// start and sets its size, or null where the value must go through a double.
constexpr int NumberBufferBytes = 48;
const char *exactNumberText(const char *begin, const char *end, int decimals, char *buffer, int *size)
{
    trimRange(begin, end);
    const int n = int(end - begin);
    if (n == 0) {
        if (decimals > 15)
            return nullptr;
        char *o = buffer;
        *o++ = '0';
        if (decimals > 0) {
            *o++ = '.';
            o = std::fill_n(o, decimals, '0');
        }
        *size = int(o - buffer);
        return buffer;
    }
    // Whole numbers (the share counts) are kept exact, beyond the 53 bits of a double.
    if (decimals == 0 && n <= 18) {
        const char *p = begin;
        bool negative = false;
        if (*p == '-' || *p == '+') {
            negative = *p == '-';
            ++p;
        }
        if (p < end) {
            qint64 value = 0;
            const char *q = p;
            for (; q < end && *q >= '0' && *q <= '9'; ++q)
                value = value * 10 + (*q - '0');
            if (q == end) {
                char *e = buffer + NumberBufferBytes;
                const char *digits = wholeNumberDigits(negative ? -value : value, e);
                *size = int(e - digits);
                return digits;
            }
        }
    }
    if (decimals > 0 && decimals <= 15 && n <= 32) {
        const int written = plainDecimalText(begin, end, decimals, buffer);
        if (written > 0) {
            *size = written;
            return buffer;
        }
    }
    return nullptr;
}

QString decodeNumber(const char *begin, const char *end, int decimals)
{
    char buffer[NumberBufferBytes];
    int size = 0;
    if (const char *text = exactNumberText(begin, end, decimals, buffer, &size))
        return QString::fromLatin1(text, size);
    trimRange(begin, end);
    const int n = int(end - begin);
    if (n == 0)
        return QString::number(0.0, 'f', decimals);
    bool ok = false;
    const double value = QByteArray::fromRawData(begin, n).toDouble(&ok);
    return QString::number(ok ? value : 0.0, 'f', decimals);
}

bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "yyyymmdd" to "yyyy-mm-dd" when the field's bytes are ASCII (the whole field, padding
// included, as the text it stands for); null when they are not.
QString asciiDateText(const char *begin, int length)
{
    if (length < 8 || !allAscii(begin, begin + length))
        return QString();
    const char parts[10] = {begin[0], begin[1], begin[2], begin[3], '-', begin[4], begin[5], '-', begin[6], begin[7]};
    const char *b = parts;
    const char *e = parts + 10;
    while (b < e && isAsciiSpace(*b))
        ++b;
    while (e > b && isAsciiSpace(e[-1]))
        --e;
    return QString::fromLatin1(b, int(e - b));
}

} // namespace

DbfReader::~DbfReader() { close(); }

namespace {
// A block of records is about this large: large enough that reading costs no more than a
// plain read of the file, small enough to stay in the processor's caches.
constexpr qint64 BlockBytes = 1 << 20;
// The header with the field descriptors is read at once up to this size (a descriptor area
// can hold at most 2,046 fields within the 16-bit header length).
constexpr qint64 HeaderBytesMax = 65536;
} // namespace

void DbfReader::close()
{
    if (m_file.isOpen())
        m_file.close();
    m_owned.clear();
    m_block = Block();
    m_fromFile = false;
    m_data = nullptr;
    m_size = 0;
    m_recordCount = 0;
    m_headerLength = 0;
    m_recordLength = 0;
    m_fields.clear();
}

DbfReader::Result DbfReader::open(const QString &path)
{
    close();
    switch (regularfile::openForReading(m_file, path, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    case regularfile::Opened::Ok: break;
    case regularfile::Opened::NotRegular: return NotRegularFile;
    case regularfile::Opened::Failed: return CannotOpen;
    }
    m_size = m_file.size();
    if (m_size < 32) {
        close();
        return HeaderTruncated;
    }
    // The header and descriptors first; the records follow block by block.
    m_owned = m_file.read(qMin(m_size, HeaderBytesMax));
    if (m_owned.size() != qMin(m_size, HeaderBytesMax)) {
        close();
        return CannotOpen;
    }
    m_data = reinterpret_cast<const uchar *>(m_owned.constData());
    m_fromFile = true;
    posix_fadvise(m_file.handle(), 0, 0, POSIX_FADV_SEQUENTIAL); // read-ahead in large steps
    const Result r = validate();
    if (r != Ok)
        close();
    return r;
}

DbfReader::Result DbfReader::openData(const QByteArray &data)
{
    close();
    m_owned = data;
    m_size = m_owned.size();
    m_data = reinterpret_cast<const uchar *>(m_owned.constData());
    const Result r = validate();
    if (r != Ok)
        close();
    return r;
}

DbfReader::Result DbfReader::validate()
{
    if (m_size < 32)
        return HeaderTruncated;
    m_recordCount = le32(m_data + 4);
    m_headerLength = le16(m_data + 8);
    m_recordLength = le16(m_data + 10);
    if (m_headerLength > m_size)
        return HeaderBeyondFile;
    if (m_headerLength < 33)
        return NoFieldTerminator;

    // Descriptors of 32 bytes each follow the header until a 0x0D at a descriptor boundary;
    // whatever follows the terminator inside the header (a back-link area) is not read.
    int fieldCount = -1;
    for (int pos = 32; pos < m_headerLength; pos += 32) {
        if (m_data[pos] == 0x0D) {
            fieldCount = (pos - 32) / 32;
            break;
        }
        if (pos + 32 > m_headerLength)
            break;
    }
    if (fieldCount < 0)
        return NoFieldTerminator;
    if (fieldCount == 0)
        return NoFields;

    m_fields.reserve(fieldCount);
    qint64 offset = 1;
    for (int i = 0; i < fieldCount; ++i) {
        const uchar *d = m_data + 32 + 32 * i;
        QCOM_DbfFieldInfo f;
        int nameLength = 0;
        while (nameLength < 11 && d[nameLength] != 0)
            ++nameLength;
        f.name = QString::fromLatin1(reinterpret_cast<const char *>(d), nameLength);
        f.typeCode = char(d[11]);
        f.type = QString(QLatin1Char(f.typeCode));
        f.length = d[16];
        f.decimals = d[17];
        f.offset = qint32(offset);
        offset += f.length;
        m_fields.append(f);
    }
    if (offset != m_recordLength)
        return RecordLengthMismatch;
    const qint64 records = qint64(m_recordCount) * qint64(m_recordLength);
    if (qint64(m_headerLength) + records > m_size)
        return RecordsBeyondFile;
    // A file may hold what its header announces and still be no register: a count no register
    // reaches, or records of a length that no register takes, in a file extended (sparse) to
    // that length. Such a table is refused before a record is read.
    if (m_recordCount > registerbounds::kMaxRecords || records > registerbounds::kMaxBytes)
        return BeyondAnyRegister;
    return Ok;
}

QString DbfReader::resultText(Result result)
{
    switch (result) {
    case Ok: return QStringLiteral("ok");
    case CannotOpen: return QStringLiteral("the file cannot be opened");
    case HeaderTruncated: return QStringLiteral("the file is shorter than a dBASE header");
    case HeaderBeyondFile: return QStringLiteral("the header length exceeds the file");
    case NoFieldTerminator: return QStringLiteral("the field descriptors are not terminated");
    case NoFields: return QStringLiteral("the table has no fields");
    case RecordLengthMismatch: return QStringLiteral("the record length does not match the fields");
    case RecordsBeyondFile: return QStringLiteral("the records exceed the file (truncated file)");
    case BeyondAnyRegister: return QStringLiteral("more records than any register holds");
    case NotRegularFile: return QStringLiteral("not a regular file (a FIFO, a device or a socket)");
    }
    return QStringLiteral("unknown");
}

QStringList DbfReader::fieldNames() const
{
    QStringList names;
    names.reserve(m_fields.size());
    for (const QCOM_DbfFieldInfo &f : m_fields)
        names << f.name;
    return names;
}

int DbfReader::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == name)
            return i;
    return -1;
}

const char *DbfReader::record(quint32 i) const
{
    return recordIn(m_block, i);
}

const char *DbfReader::Cursor::record(quint32 i)
{
    return m_reader.recordIn(m_block, i);
}

bool DbfReader::Cursor::isDeleted(quint32 i)
{
    const char *r = record(i);
    return !r || r[0] == '*';
}

const char *DbfReader::recordIn(Block &block, quint32 i) const
{
    if (!m_data || i >= m_recordCount)
        return nullptr;
    if (!m_fromFile)
        return reinterpret_cast<const char *>(m_data) + m_headerLength + qint64(i) * m_recordLength;
    if ((i < block.first || i >= block.end) && !loadBlock(block, i))
        return nullptr;
    return block.bytes.constData() + qint64(i - block.first) * m_recordLength;
}

bool DbfReader::loadBlock(Block &block, quint32 i) const
{
    // Records are read from i on (or a little before it, when a caller steps backwards), as
    // many whole records as fill a block. pread keeps no file position, so blocks of one file
    // can be read side by side.
    const quint32 perBlock = quint32(qMax<qint64>(1, BlockBytes / qMax<int>(1, m_recordLength)));
    quint32 first = i;
    if (block.end > block.first && i < block.first)
        first = i >= perBlock - 1 ? i - (perBlock - 1) : 0;
    const quint32 count = quint32(qMin<qint64>(perBlock, qint64(m_recordCount) - first));
    const qint64 bytes = qint64(count) * m_recordLength;
    if (block.bytes.size() < bytes)
        block.bytes.resize(int(qMax(bytes, qMin<qint64>(BlockBytes, qint64(m_recordCount) * m_recordLength))));
    block.first = block.end = 0;
    // A file that shrank since it was opened gives the records it still holds.
    const qint64 start = m_headerLength + qint64(first) * m_recordLength;
    qint64 got = 0;
    while (got < bytes) {
        const ssize_t n = pread(m_file.handle(), block.bytes.data() + got, size_t(bytes - got), off_t(start + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    const quint32 whole = quint32(got / qMax<int>(1, m_recordLength));
    if (whole == 0 || i >= first + whole)
        return false;
    block.first = first;
    block.end = first + whole;
    return true;
}

void DbfReader::releaseRecords(quint32, quint32) const {}

bool DbfReader::isDeleted(quint32 i) const
{
    const char *r = record(i);
    return !r || r[0] == '*';
}

QString DbfReader::fieldValue(quint32 i, int f) const
{
    const char *r = record(i);
    if (!r || f < 0 || f >= m_fields.size())
        return QString();
    return decodeField(m_fields[f], r, m_recordLength);
}

QString DbfReader::decodeField(const QCOM_DbfFieldInfo &field, const char *record, int recordLength)
{
    if (!record || field.offset < 1 || field.offset + int(field.length) > recordLength)
        return QString();
    const char *begin = record + field.offset;
    const char *end = begin + field.length;
    switch (field.typeCode) {
    case 'D': {
        const char *b = begin, *e = end;
        trimRange(b, e);
        if (b == e)
            return QString();
        QString ascii = asciiDateText(begin, field.length);
        if (!ascii.isNull())
            return ascii;
        const QString raw = QString::fromUtf8(begin, field.length);
        return (raw.mid(0, 4) + QLatin1Char('-') + raw.mid(4, 2) + QLatin1Char('-') + raw.mid(6, 2)).trimmed();
    }
    case 'C': {
        trimRange(begin, end);
        if (allAscii(begin, end))
            return QString::fromLatin1(begin, int(end - begin));
        return decodeGbText(begin, end);
    }
    case 'N':
    case 'F':
        return decodeNumber(begin, end, field.decimals);
    case 'L':
        return QString::fromUtf8(begin, field.length).trimmed();
    case 'M':
        if (field.length == 10)
            return QString::fromUtf8(begin, field.length).trimmed();
        break;
    default:
        break;
    }
    return QString::fromLatin1(QByteArray::fromRawData(begin, field.length).toHex().toUpper());
}

bool DbfReader::decodeFieldLatin1(const QCOM_DbfFieldInfo &field, const char *record, int recordLength,
                                  char *buffer, const char **text, int *size)
{
    if (!record || field.offset < 1 || field.offset + int(field.length) > recordLength)
        return false;
    const char *begin = record + field.offset;
    const char *end = begin + field.length;
    switch (field.typeCode) {
    case 'C':
        trimRange(begin, end);
        if (!allAscii(begin, end))
            return false;
        *text = begin;
        *size = int(end - begin);
        return true;
    case 'N':
    case 'F': {
        const char *t = exactNumberText(begin, end, field.decimals, buffer, size);
        if (!t)
            return false;
        *text = t;
        return true;
    }
    default:
        return false;
    }
}

bool DbfReader::decodeFieldUtf16(const QCOM_DbfFieldInfo &field, const char *record, int recordLength,
                                 char16_t *buffer, const char16_t **text, int *size)
{
    if (!record || field.typeCode != 'C' || field.offset < 1 || field.offset + int(field.length) > recordLength)
        return false;
    const char *begin = record + field.offset;
    const char *end = begin + field.length;
    trimRange(begin, end);
    return gbTextUnits(begin, end, buffer, text, size);
}
