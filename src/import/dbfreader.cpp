#include "import/dbfreader.h"

#include <QTextCodec>

#include <sys/mman.h>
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

QString decodeNumber(const char *begin, const char *end, int decimals)
{
    trimRange(begin, end);
    const int n = int(end - begin);
    if (n == 0)
        return QString::number(0.0, 'f', decimals);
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
            if (q == end)
                return QString::number(negative ? -value : value);
        }
    }
    bool ok = false;
    const double value = QByteArray::fromRawData(begin, n).toDouble(&ok);
    return QString::number(ok ? value : 0.0, 'f', decimals);
}

} // namespace

DbfReader::~DbfReader() { close(); }

void DbfReader::close()
{
    if (m_mapped && m_data)
        m_file.unmap(const_cast<uchar *>(m_data));
    m_mapped = false;
    if (m_file.isOpen())
        m_file.close();
    m_owned.clear();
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
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return CannotOpen;
    m_size = m_file.size();
    if (m_size < 32) {
        // Too short to map usefully; keep the reason specific.
        close();
        return HeaderTruncated;
    }
    uchar *p = m_file.map(0, m_size);
    if (!p) {
        // Some file systems refuse maps; fall back to reading the bytes.
        m_owned = m_file.readAll();
        if (m_owned.size() != m_size) {
            close();
            return CannotOpen;
        }
        m_data = reinterpret_cast<const uchar *>(m_owned.constData());
    } else {
        m_data = p;
        m_mapped = true;
        madvise(p, size_t(m_size), MADV_SEQUENTIAL); // read-ahead in large blocks
    }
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
    if (qint64(m_headerLength) + qint64(m_recordCount) * qint64(m_recordLength) > m_size)
        return RecordsBeyondFile;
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
    if (!m_data || i >= m_recordCount)
        return nullptr;
    return reinterpret_cast<const char *>(m_data) + m_headerLength + qint64(i) * m_recordLength;
}

void DbfReader::releaseRecords(quint32 first, quint32 end) const
{
    if (!m_mapped || !m_data || first >= end)
        return;
    static const qint64 page = qMax<long>(4096, sysconf(_SC_PAGESIZE));
    end = qMin(end, m_recordCount);
    // Whole pages inside the records only: the header and the neighbouring records stay.
    const qint64 from = m_headerLength + qint64(first) * m_recordLength;
    const qint64 to = m_headerLength + qint64(end) * m_recordLength;
    const qint64 alignedFrom = (from + page - 1) / page * page;
    const qint64 alignedTo = to / page * page;
    if (alignedTo > alignedFrom)
        madvise(const_cast<uchar *>(m_data) + alignedFrom, size_t(alignedTo - alignedFrom), MADV_DONTNEED);
}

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
        const QString raw = QString::fromUtf8(begin, field.length);
        return (raw.mid(0, 4) + QLatin1Char('-') + raw.mid(4, 2) + QLatin1Char('-') + raw.mid(6, 2)).trimmed();
    }
    case 'C': {
        trimRange(begin, end);
        const int n = int(end - begin);
        bool ascii = true;
        for (const char *p = begin; p < end && ascii; ++p)
            ascii = uchar(*p) < 0x80;
        if (ascii)
            return QString::fromLatin1(begin, n);
        return decodeGb18030(begin, n).trimmed();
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
