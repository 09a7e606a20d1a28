/*
 * Reads an XML part from a device in chunks and hands it out token by token, checking its form on
 * the way. next() drives the scan: it picks a step by the byte at m_pos, and when a step answers
 * NeedMore it calls fill() and runs that step again. The steps record offsets into m_buf, not
 * copies, so names, attributes and text can be read only until the following call of next(), which
 * may move the bytes. Values are checked when scanned and decoded only when asked for. The first
 * problem ends the scan for good.
 */
#include "platform/xlsx/xlsxxmlscanner_p.h"

#include <QIODevice>

#include <cstring>

namespace Xlsx {
namespace detail {

namespace {

// The least free room fill() offers the device for one read, 256 KiB.
constexpr int kChunk = 256 * 1024;

// Bytes that may start a name (1) or continue one (2); bytes from 0x80 on belong to
// characters outside ASCII, which names may hold.
struct NameTable
{
    unsigned char kind[256] = {};
    NameTable()
    {
        for (int c = 0; c < 256; ++c) {
            const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
            const bool more = start || (c >= '0' && c <= '9') || c == '.' || c == '-';
            // The two values are bits: a byte that may start a name may also continue it, so it
            // gets 1 | 2 = 3, while digits, '.' and '-' get 2 alone. scanName() tests one bit per
            // byte.
            kind[c] = start ? 3 : (more ? 2 : 0);
        }
    }
};
const NameTable g_names;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Surrogates (0xD800 to 0xDFFF) and the control characters other than tab, line feed and carriage
// return are left out. So is 0, which lets referenceValue() use 0 for "no character".
bool isXmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The character a reference at p (just after '&', n bytes to its ';') stands for; 0 when it
// is none a document without a type declaration may use.
uint referenceValue(const char *p, int n)
{
    if (n >= 2 && p[0] == '#') {
        uint v = 0;
        // Only a small 'x' marks a hexadecimal reference; "&#X41;" runs into the digit test below
        // and yields 0.
        const bool hex = p[1] == 'x';
        int i = hex ? 2 : 1;
        // "&#x;" has n = 2 and no digit after the 'x', so it stands for nothing.
        if (i >= n)
            return 0;
        for (; i < n; ++i) {
            const char c = p[i];
            uint d;
            if (c >= '0' && c <= '9')
                d = uint(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                d = uint(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                d = uint(c - 'A' + 10);
            else
                return 0;
            // For "&#x41;" v goes 0, 4, 4 * 16 + 1 = 65, which is 'A'. The limit is tested after
            // each digit, so v stays small enough for the next multiplication and a long run of
            // digits cannot wrap round to a valid character.
            v = v * (hex ? 16 : 10) + d;
            if (v > 0x10FFFF)
                return 0;
        }
        return isXmlChar(v) ? v : 0;
    }
    // The length is compared first, so memcmp() reads no more than the n bytes of the reference.
    auto is = [p, n](const char *name) { return int(std::strlen(name)) == n && std::memcmp(p, name, size_t(n)) == 0; };
    if (is("lt"))
        return '<';
    if (is("gt"))
        return '>';
    if (is("amp"))
        return '&';
    if (is("apos"))
        return '\'';
    if (is("quot"))
        return '"';
    return 0;
}

// Writes c in one to four bytes. U+20AC, for instance, takes the three-byte branch and becomes E2
// 82 AC. The values come from referenceValue(), which has already ruled out surrogates and
// anything above 0x10FFFF.
void appendUtf8(QByteArray *out, uint c)
{
    if (c < 0x80) {
        out->append(char(c));
    } else if (c < 0x800) {
        out->append(char(0xC0 | (c >> 6)));
        out->append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->append(char(0xE0 | (c >> 12)));
        out->append(char(0x80 | ((c >> 6) & 0x3F)));
        out->append(char(0x80 | (c & 0x3F)));
    } else {
        out->append(char(0xF0 | (c >> 18)));
        out->append(char(0x80 | ((c >> 12) & 0x3F)));
        out->append(char(0x80 | ((c >> 6) & 0x3F)));
        out->append(char(0x80 | (c & 0x3F)));
    }
}

const char *find(const char *from, const char *to, const char *what, int size)
{
    // This test has to come before the casts to size_t, which would turn a negative distance into
    // a huge one.
    if (to - from < size)
        return nullptr;
    return static_cast<const char *>(memmem(from, size_t(to - from), what, size_t(size)));
}

} // namespace

XmlScanner::XmlScanner(QIODevice *device, int maxDepth) : m_device(device), m_maxDepth(maxDepth)
{
    // With two chunks, up to one chunk of unread bytes can be carried over while a whole chunk is
    // still free, so fill() enlarges the buffer only for longer tokens.
    m_buf.resize(2 * kChunk);
}

// Keeps the first problem and its text; a later call only sets the token to Invalid again. It
// returns false so that a bool method can fail and return in one statement. A read failure is
// reported without a byte position.
bool XmlScanner::fail(Problem problem, const QString &text)
{
    if (m_problem == NoProblem) {
        m_problem = problem;
        m_error = problem == ReadFailed ? text : QStringLiteral("%1 (at byte %2)").arg(text).arg(bytesRead());
    }
    m_token = Invalid;
    return false;
}

// Lets a caller stop the scan over a problem of its own. From then on next() returns Invalid,
// because it does not leave that state.
void XmlScanner::raiseError(Problem problem, const QString &text)
{
    fail(problem, text);
}

// Moves the unread bytes to the front of m_buf and reads more behind them. False means either the
// end of the device or a failure, and next() tells the two apart by m_problem. Moving and resizing
// both invalidate pointers into the buffer, so it is called between steps, not inside one, and
// each step fetches its pointers afresh.
bool XmlScanner::fill()
{
    if (m_eof)
        return false;
    if (m_pos > 0) {
        std::memmove(m_buf.data(), m_buf.constData() + m_pos, size_t(m_end - m_pos));
        // m_consumed counts the bytes dropped from the front, so that positions in the whole part
        // can still be worked out after the move.
        m_consumed += m_pos;
        m_end -= m_pos;
        m_pos = 0;
    }
    // After the move m_end is the length of the unread rest, which begins with the unfinished
    // token. The limit therefore bounds the memory one token can take.
    if (m_end > kMaxTokenBytes)
        return fail(TooLong, QStringLiteral("a token longer than any cell's text"));
    if (m_buf.size() - m_end < kChunk)
        m_buf.resize(m_end + kChunk);
    const qint64 n = m_device->read(m_buf.data() + m_end, m_buf.size() - m_end);
    if (n < 0)
        return fail(ReadFailed, QStringLiteral("the part cannot be read to its end"));
    // A read of 0 bytes counts as the end, and m_eof keeps later calls from asking the device
    // again.
    if (n == 0) {
        m_eof = true;
        return false;
    }
    m_end += int(n);
    return true;
}

// Returns the position just after the name that starts at `at`, `at` itself when no name starts
// there, or -1 when the bytes run out first. A name that reaches the limit also gives -1, since
// its next byte may still belong to it.
int XmlScanner::scanName(int at, int limit) const
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(m_buf.constData());
    if (at >= limit)
        return -1;
    if (!(g_names.kind[p[at]] & 1))
        return at;
    int i = at + 1;
    while (i < limit && (g_names.kind[p[i]] & 2))
        ++i;
    return i < limit ? i : -1;
}

// Checks the characters of a text, an attribute value or character data: no character XML
// excludes, where references count every reference one that a document without a type
// declaration may use, and in a text no "]]>"; *plain when there is no reference and no
// character that normalising would change.
bool XmlScanner::checkChars(const char *p, int n, Kind kind, bool *plain, bool *ascii)
{
    bool clean = true;
    bool narrow = true;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x20) {
            if (c == '&' && kind != CharacterData) {
                clean = false;
                // At most 32 bytes are searched for the ';', so a text full of bare '&' does not
                // cost a search to its end each time. A longer reference is refused, even a number
                // with many leading zeros.
                const char *semi = static_cast<const char *>(memchr(p + i + 1, ';', size_t(std::min(n - i - 1, 32))));
                if (!semi || referenceValue(p + i + 1, int(semi - p - i - 1)) == 0)
                    return fail(NotWellFormed, QStringLiteral("a reference to an undeclared entity"));
                // Leaves i on the ';', and the loop steps past it.
                i = int(semi - p);
            } else if (c >= 0x80) {
                // Only the bytes as written count here: "&#233;" leaves the ascii flag set
                // although it decodes to a character outside ASCII. The flag thus describes the
                // resulting text only when *plain is set too.
                narrow = false;
            } else if (c == '>' && kind == Text && i >= 2 && p[i - 1] == ']' && p[i - 2] == ']') {
                return fail(NotWellFormed, QStringLiteral("']]>' in character data"));
            }
        } else if (c == '\r' || c == '\n' || c == '\t') {
            // In a text, decode() would leave a tab or a line feed as it is; the flag is cleared
            // all the same, so such a text takes the slower path with the same result.
            clean = false;
        } else {
            return fail(NotWellFormed, QStringLiteral("a character XML does not allow"));
        }
    }
    *plain = clean;
    *ascii = narrow;
    return true;
}

// Replaces references and normalises line ends, and in an attribute turns each literal tab or line
// end into a space. The bytes must have passed checkChars(): the ';' found below is used without a
// test for null.
void XmlScanner::decode(const char *p, int n, bool attribute, QByteArray *out) const
{
    out->clear();
    out->reserve(n);
    for (int i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '&') {
            const char *semi = static_cast<const char *>(memchr(p + i + 1, ';', size_t(n - i - 1)));
            const int len = int(semi - p - i - 1);
            // The character goes straight to the output and is not normalised, so "&#10;" in an
            // attribute stays a line feed while a literal one becomes a space.
            appendUtf8(out, referenceValue(p + i + 1, len));
            i += len + 1;
        } else if (c == '\r') {
            // "\r\n" counts as one line end: the '\n' is stepped over and a single character is
            // written for both.
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
            out->append(attribute ? ' ' : '\n');
        } else if (attribute && (c == '\n' || c == '\t')) {
            out->append(' ');
        } else {
            out->append(c);
        }
    }
}

// Handles what may stand before the first markup: a byte order mark and the XML declaration. It
// runs until it returns Done, which sets m_started, and yields no token.
XmlScanner::Step XmlScanner::startDocument()
{
    const char *p = m_buf.constData() + m_pos;
    const int n = m_end - m_pos;
    // Six bytes are needed to recognise "<?xml" and the space after it. At the end of the part a
    // shorter rest is judged as it is.
    if (n < 6 && !m_eof)
        return NeedMore;
    const unsigned char *u = reinterpret_cast<const unsigned char *>(p);
    // The mark is consumed before the rest is looked at, so if the second pass needs more bytes,
    // the next try starts behind it.
    if (n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
        m_pos += 3;
        return startDocument();
    }
    // A zero among the first two bytes shows a 16- or 32-bit encoding without a mark, since '<' is
    // then written with zero bytes beside it; the other pairs are the UTF-16 marks.
    if (n >= 2 && (u[0] == 0 || u[1] == 0 || (u[0] == 0xFE && u[1] == 0xFF) || (u[0] == 0xFF && u[1] == 0xFE))) {
        fail(NotUtf8, QStringLiteral("the part is not written in UTF-8"));
        return Failed;
    }
    if (n >= 6 && std::memcmp(p, "<?xml", 5) == 0 && isSpace(p[5])) {
        const char *end = find(p, p + n, "?>", 2);
        if (!end)
            return m_eof ? (fail(NotWellFormed, QStringLiteral("an unfinished XML declaration")), Failed) : NeedMore;
        // A declaration that names no encoding is accepted, UTF-8 being the default in XML.
        const char *enc = find(p, end, "encoding", 8);
        if (enc) {
            const char *q = enc + 8;
            while (q < end && (isSpace(*q) || *q == '='))
                ++q;
            const char quote = q < end ? *q : 0;
            const char *close = quote == '"' || quote == '\'' ? static_cast<const char *>(memchr(q + 1, quote, size_t(end - q - 1))) : nullptr;
            // The name is compared without regard to case, so "utf-8" passes. Any other name is
            // refused, even one whose bytes would read the same in UTF-8.
            if (!close || QByteArray(q + 1, int(close - q - 1)).toUpper() != "UTF-8") {
                fail(NotUtf8, QStringLiteral("the part is not written in UTF-8"));
                return Failed;
            }
        }
        m_pos = int(end + 2 - m_buf.constData());
    }
    m_started = true;
    return Done;
}

// Moves m_pos behind the terminator `end`, searching from `at`, the first byte after the opening
// mark. Starting there keeps "<!-->" from closing itself with its own dashes. Only with cdata set
// does it record a text and a token.
XmlScanner::Step XmlScanner::skipPast(int at, const char *end, int endSize, bool cdata)
{
    const char *p = m_buf.constData();
    const char *hit = find(p + at, p + m_end, end, endSize);
    if (!hit)
        return NeedMore;
    if (cdata) {
        bool plain = true;
        m_textStart = at;
        m_textSize = int(hit - p) - at;
        if (!checkChars(p + at, m_textSize, CharacterData, &plain, &m_textAscii))
            return Failed;
        // A line end is the only thing character data needs normalised.
        m_cdata = true;
        // The flag from checkChars() is not used, because it is also cleared by tabs and line
        // feeds, which need no change here.
        m_textPlain = !memchr(p + at, '\r', size_t(m_textSize));
        m_token = Characters;
    }
    m_pos = int(hit - p) + endSize;
    return Done;
}

XmlScanner::Step XmlScanner::scanTag()
{
    const int at = m_pos;
    const char *p = m_buf.constData() + at;
    const int n = m_end - at;
    if (n < 2)
        return NeedMore;
    // next() reads this flag to tell a CDATA section from a comment, so it must be cleared for
    // every tag.
    m_cdata = false;
    if (p[1] == '/')
        return scanEndTag(at);
    if (p[1] == '?') {
        const Step s = skipPast(at + 2, "?>", 2, false);
        // startDocument() has already consumed a declaration in its proper place, so one met here
        // is late. The byte after "xml" decides: "<?xml-stylesheet" has '-' there and passes.
        if (s == Done && n >= 5 && QByteArray(p + 2, 3).toLower() == "xml" && (n < 6 || isSpace(p[5]) || p[5] == '?')) {
            fail(NotWellFormed, QStringLiteral("an XML declaration after the start"));
            return Failed;
        }
        return s;
    }
    if (p[1] == '!') {
        if (n < 9)
            return NeedMore;
        if (std::memcmp(p, "<!--", 4) == 0)
            return skipPast(at + 4, "-->", 3, false);
        if (std::memcmp(p, "<![CDATA[", 9) == 0) {
            if (m_open.empty()) {
                fail(NotWellFormed, QStringLiteral("character data outside the root element"));
                return Failed;
            }
            return skipPast(at + 9, "]]>", 3, true);
        }
        // What starts with "<!" and is neither a comment nor a CDATA section is refused. No entity
        // can be declared this way, which is why referenceValue() needs only numbers and the five
        // predefined names.
        fail(Declaration, QStringLiteral("a document type or entity declaration"));
        return Failed;
    }
    return scanStartTag(at);
}

namespace {

quint32 nameHash(const char *p, int n)
{
    quint32 h = 2166136261u; // FNV-1a
    for (int i = 0; i < n; ++i)
        h = (h ^ quint32(static_cast<unsigned char>(p[i]))) * 16777619u;
    return h;
}

// Up to this many attributes a tag's names are compared with each other; beyond, hashed.
constexpr size_t kComparedAttributes = 16;

} // namespace

// Tells whether the attribute just added to m_attrs repeats an earlier name of the same tag,
// prefix included. It has to be called after every push, since the earlier names are taken to
// differ and the hash table grows by one entry per call.
bool XmlScanner::seenBefore()
{
    const size_t count = m_attrs.size();
    const Attribute &a = m_attrs.back();
    const auto same = [this, &a](const Attribute &other) {
        return other.qname.size == a.qname.size && std::memcmp(at(other.qname), at(a.qname), size_t(a.qname.size)) == 0;
    };
    if (count <= kComparedAttributes) {
        for (size_t i = 0; i + 1 < count; ++i)
            if (same(m_attrs[i]))
                return true;
        return false;
    }
    const auto insert = [this](size_t index) {
        const size_t mask = m_seen.size() - 1;
        // Linear probing, which ends only at an empty slot; the table is kept at least half empty
        // so that there is one.
        for (size_t slot = m_attrHashes[index] & mask;; slot = (slot + 1) & mask) {
            if (m_seen[slot] == 0) {
                // Stores the index plus one, because 0 marks an empty slot.
                m_seen[slot] = int(index) + 1;
                return;
            }
        }
    };
    m_attrHashes.resize(count);
    // The 17th attribute starts a new table, which also discards what an earlier tag left in it.
    // Its size goes from 64 to 128, the first power of two not below 4 * 17 = 68. The 65th
    // attribute makes 2 * 65 exceed 128 and brings a table of 512.
    if (count == kComparedAttributes + 1 || 2 * count > m_seen.size()) {
        // A new table for this tag (or a larger one): every name so far goes in again.
        size_t size = 64;
        while (size < 4 * count)
            size *= 2;
        m_seen.assign(size, 0);
        for (size_t i = 0; i + 1 < count; ++i) {
            // When the table merely grows, the hashes of the earlier names are already there and
            // are reused.
            if (count == kComparedAttributes + 1)
                m_attrHashes[i] = nameHash(at(m_attrs[i].qname), m_attrs[i].qname.size);
            insert(i);
        }
    }
    const quint32 hash = nameHash(at(a.qname), a.qname.size);
    m_attrHashes[count - 1] = hash;
    const size_t mask = m_seen.size() - 1;
    for (size_t slot = hash & mask; m_seen[slot] != 0; slot = (slot + 1) & mask) {
        const size_t other = size_t(m_seen[slot] - 1);
        // Equal hashes do not prove equal names, so the bytes are compared as well.
        if (m_attrHashes[other] == hash && same(m_attrs[other]))
            return true;
    }
    insert(count - 1);
    return false;
}

// Scans a start tag and can be resumed: when bytes run out it returns NeedMore with m_resume and
// m_attrs kept, and the next call goes on at the last whole attribute. Long tags are thus not read
// from the start after each refill.
XmlScanner::Step XmlScanner::scanStartTag(int at)
{
    const char *p = m_buf.constData();
    m_tagStart = at; // the tag's spans count from here, whatever a refill moved
    // m_resume counts from the '<', so it survives the move in fill(). If the tag stood at 1000
    // and m_resume is 40, the tag now starts at 0 and scanning goes on at 40.
    int i = at + m_resume;
    if (m_resume == 0) {
        const int nameEnd = scanName(at + 1, m_end);
        if (nameEnd < 0)
            return NeedMore;
        if (nameEnd == at + 1) {
            fail(NotWellFormed, QStringLiteral("an element without a valid name"));
            return Failed;
        }
        m_qname = {1, nameEnd - at - 1};
        const char *colon = static_cast<const char *>(memchr(p + at + 1, ':', size_t(m_qname.size)));
        // The local name is what follows the colon. In "<x:row" the colon is at offset 2 and the
        // name ends at 6, which gives offset 3 and size 3, "row".
        m_name = colon ? Span{int(colon - p) - at + 1, nameEnd - int(colon - p) - 1} : m_qname;
        m_attrs.clear();
        i = nameEnd;
    }
    bool selfClosing = false;
    for (;;) {
        // A refill goes on from here: the attributes before it are whole and checked.
        m_resume = i - at;
        // Since m_resume points before the white space, a resumed scan sees that space again and
        // can still tell whether the next attribute was separated from the last.
        const int spaceStart = i;
        while (i < m_end && isSpace(p[i]))
            ++i;
        if (i >= m_end)
            return NeedMore;
        if (p[i] == '>') {
            ++i;
            break;
        }
        if (p[i] == '/') {
            if (i + 1 >= m_end)
                return NeedMore;
            if (p[i + 1] != '>') {
                fail(NotWellFormed, QStringLiteral("'/' without '>' in a tag"));
                return Failed;
            }
            i += 2;
            selfClosing = true;
            break;
        }
        const int attrEnd = scanName(i, m_end);
        if (attrEnd < 0)
            return NeedMore;
        // The second test refuses attributes without space between them, as in a="1"b="2".
        if (attrEnd == i || i == spaceStart) {
            fail(NotWellFormed, QStringLiteral("a malformed attribute"));
            return Failed;
        }
        Attribute a;
        a.qname = {i - at, attrEnd - i};
        const char *attrColon = static_cast<const char *>(memchr(p + i, ':', size_t(attrEnd - i)));
        a.name = attrColon ? Span{int(attrColon - p) - at + 1, attrEnd - int(attrColon - p) - 1} : a.qname;
        i = attrEnd;
        while (i < m_end && isSpace(p[i]))
            ++i;
        if (i >= m_end)
            return NeedMore;
        if (p[i] != '=') {
            fail(NotWellFormed, QStringLiteral("an attribute without a value"));
            return Failed;
        }
        ++i;
        while (i < m_end && isSpace(p[i]))
            ++i;
        if (i >= m_end)
            return NeedMore;
        const char quote = p[i];
        if (quote != '"' && quote != '\'') {
            fail(NotWellFormed, QStringLiteral("an attribute value without quotes"));
            return Failed;
        }
        // The search is for the same quote that opened the value, so the other kind and '>' may
        // occur inside it.
        const char *close = static_cast<const char *>(memchr(p + i + 1, quote, size_t(m_end - i - 1)));
        if (!close)
            return NeedMore;
        a.value = {i + 1 - at, int(close - p) - i - 1};
        if (memchr(p + i + 1, '<', size_t(a.value.size))) {
            fail(NotWellFormed, QStringLiteral("'<' in an attribute value"));
            return Failed;
        }
        bool ascii = true;
        if (!checkChars(p + i + 1, a.value.size, AttributeValue, &a.plain, &ascii))
            return Failed;
        m_attrs.push_back(a);
        if (seenBefore()) {
            fail(NotWellFormed, QStringLiteral("an attribute given twice"));
            return Failed;
        }
        i = int(close - p) + 1;
    }
    m_resume = 0;
    // The new element is not yet in m_open, so exactly m_maxDepth levels are allowed.
    if (int(m_open.size()) >= m_maxDepth) {
        fail(TooDeep, QStringLiteral("elements nested deeper than %1 levels").arg(m_maxDepth));
        return Failed;
    }
    if (m_open.empty()) {
        if (m_rootSeen) {
            fail(NotWellFormed, QStringLiteral("a second root element"));
            return Failed;
        }
        m_rootSeen = true;
    }
    // m_names holds the names of the open elements end to end, and m_open the offset where each
    // begins. With sheetData open inside worksheet, m_names is "worksheetsheetData" and m_open is
    // {0, 9}.
    m_open.push_back(m_names.size());
    m_names.append(this->at(m_qname), m_qname.size);
    // For "<c/>" the start is reported now and the end by the following call of next(), so callers
    // see the same two tokens as for "<c></c>".
    m_pendingEnd = selfClosing;
    m_token = StartElement;
    m_pos = i;
    return Done;
}

// Matches an end tag with the innermost open element and removes that element. Nothing is stored
// before the tag is complete, so after a refill it is simply scanned again from its start.
XmlScanner::Step XmlScanner::scanEndTag(int at)
{
    const char *p = m_buf.constData();
    const int i = at + 2;
    const int nameEnd = scanName(i, m_end);
    if (nameEnd < 0)
        return NeedMore;
    int j = nameEnd;
    while (j < m_end && isSpace(p[j]))
        ++j;
    if (j >= m_end)
        return NeedMore;
    const int size = nameEnd - i;
    // The order matters: m_open must be known to hold something before back() is called, and the
    // sizes must agree before memcmp() runs. The prefix is part of the comparison.
    if (nameEnd == i || p[j] != '>' || m_open.empty() || m_names.size() - m_open.back() != size
        || std::memcmp(m_names.constData() + m_open.back(), p + i, size_t(size)) != 0) {
        fail(NotWellFormed, QStringLiteral("an end tag that closes no open element"));
        return Failed;
    }
    m_names.truncate(m_open.back());
    m_open.pop_back();
    m_tagStart = at;
    m_qname = {2, size};
    const char *colon = static_cast<const char *>(memchr(p + i, ':', size_t(size)));
    m_name = colon ? Span{int(colon - p) - at + 1, nameEnd - int(colon - p) - 1} : m_qname;
    m_token = EndElement;
    m_pos = j + 1;
    return Done;
}

// Takes everything up to the next '<' as one text. Comments and CDATA sections split the content
// of an element, so it may arrive as several Characters tokens that the caller has to join.
XmlScanner::Step XmlScanner::scanText(int at)
{
    const char *p = m_buf.constData();
    const char *lt = static_cast<const char *>(memchr(p + at, '<', size_t(m_end - at)));
    // A text is not handed out in pieces: a reference or a "]]>" could lie across the cut, and
    // checkChars() would judge it wrongly.
    if (!lt && !m_eof)
        return NeedMore;
    const int end = lt ? int(lt - p) : m_end;
    bool plain = true;
    bool ascii = true;
    if (!checkChars(p + at, end - at, Text, &plain, &ascii))
        return Failed;
    m_pos = end;
    if (m_open.empty()) {
        // The raw bytes are tested, so a reference such as "&#32;" outside the root is refused
        // although it stands for a space.
        for (int i = at; i < end; ++i)
            if (!isSpace(p[i])) {
                fail(NotWellFormed, QStringLiteral("character data outside the root element"));
                return Failed;
            }
        return Done; // white space between the declaration, comments and the root: no token
    }
    m_textStart = at;
    m_textSize = end - at;
    m_textPlain = plain;
    m_textAscii = ascii;
    m_cdata = false;
    m_token = Characters;
    return Done;
}

// Advances to the next token and returns it. The loop runs on after comments, processing
// instructions and white space outside the root, which produce none.
XmlScanner::Token XmlScanner::next()
{
    // Both states are final; further calls return the same token without touching the device.
    if (m_token == EndDocument || m_token == Invalid)
        return m_token;
    // The end of a self-closing tag. The buffer is not refilled before this return, so m_name and
    // m_qname still name the element.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_names.truncate(m_open.back());
        m_open.pop_back();
        m_attrs.clear();
        m_token = EndElement;
        return m_token;
    }
    bool retriedAtEnd = false;
    for (;;) {
        if (m_pos == m_end && !fill()) {
            if (m_problem != NoProblem)
                return m_token = Invalid;
            if (!m_open.empty() || !m_rootSeen) {
                fail(NotWellFormed, QStringLiteral("the part ends before its root element does"));
                return m_token;
            }
            return m_token = EndDocument;
        }
        Step step;
        const Token before = m_token;
        // Serves as a marker: start and end tags overwrite it in scanTag(), while comments and
        // processing instructions leave it. Together with a clear m_cdata it shows below that
        // there is nothing to report.
        m_token = Characters;
        bool skipped = false;
        if (!m_started) {
            step = startDocument();
            skipped = true;
        } else if (m_buf.at(m_pos) == '<') {
            const int pos = m_pos;
            step = scanTag();
            // Comments and processing instructions move on without a token of their own.
            skipped = step == Done && !m_cdata && m_pos > pos && m_token == Characters;
        } else {
            // White space outside the root gives no token, so the loop must go on after it.
            const int depthBefore = int(m_open.size());
            step = scanText(m_pos);
            skipped = step == Done && depthBefore == 0;
        }
        if (step == Failed)
            return m_token = Invalid;
        if (step == NeedMore) {
            m_token = before;
            if (fill())
                continue;
            if (m_problem != NoProblem)
                return m_token = Invalid;
            // Once m_eof is set, scanText() accepts the bytes it has and startDocument() a short
            // rest. A step that still wants more stands in something unfinished.
            if (!retriedAtEnd) {
                retriedAtEnd = true; // the step may finish now that it knows the end has come
                continue;
            }
            fail(NotWellFormed, QStringLiteral("the part ends inside a tag or a text"));
            return m_token;
        }
        if (!skipped)
            return m_token;
    }
}

// Called on a StartElement, reads up to and including the end of that element. In <a><b/></a> the
// end of b leaves the depth at that of a, and only the end of a goes below it. Returns false if
// the scan fails or ends first.
bool XmlScanner::skipElement()
{
    const int level = depth();
    for (;;) {
        const Token t = next();
        if (t == Invalid || t == EndDocument)
            return false;
        if (t == EndElement && depth() < level)
            return true;
    }
}

// Finds an attribute by its local name, whatever its prefix, and the first match wins. When there
// is none, *value is left as it was.
bool XmlScanner::attribute(const char *name, int nameSize, QByteArray *value) const
{
    for (const Attribute &a : m_attrs) {
        if (!localNameIs(a.name, name, nameSize))
            continue;
        if (a.plain)
            *value = QByteArray(at(a.value), a.value.size);
        else
            decode(at(a.value), a.value.size, true, value);
        return true;
    }
    return false;
}

// Like attribute() but without a copy: *data points into m_buf and holds until next() is called.
// False with *present set means the value needs decoding and has to be fetched through
// attribute(); false with *present clear means there is no such attribute.
bool XmlScanner::plainAttribute(const char *name, int nameSize, const char **data, int *size, bool *present) const
{
    for (const Attribute &a : m_attrs) {
        if (!localNameIs(a.name, name, nameSize))
            continue;
        *present = true;
        if (!a.plain)
            return false;
        *data = at(a.value);
        *size = a.value.size;
        return true;
    }
    *present = false;
    return false;
}

// Appends the current text to *out without clearing it, so the pieces of an element's content can
// be gathered by repeated calls.
void XmlScanner::appendText(QString *out) const
{
    const char *p = m_buf.constData() + m_textStart;
    if (m_textPlain) {
        // For pure ASCII the bytes are widened directly and the UTF-8 decoder is not needed.
        if (m_textAscii)
            out->append(QLatin1String(p, m_textSize));
        else
            out->append(QString::fromUtf8(p, m_textSize));
        return;
    }
    QByteArray decoded;
    if (m_cdata) {
        // Character data as written; only its line ends are normalised.
        decoded.reserve(m_textSize);
        for (int i = 0; i < m_textSize; ++i) {
            if (p[i] == '\r') {
                if (i + 1 < m_textSize && p[i + 1] == '\n')
                    ++i;
                decoded.append('\n');
            } else {
                decoded.append(p[i]);
            }
        }
    } else {
        decode(p, m_textSize, false, &decoded);
    }
    out->append(QString::fromUtf8(decoded));
}

// Gives the text in place when it is ASCII and needs no change, for example a number to be parsed.
// On false the outputs are untouched and appendText() has to be used. The pointer holds until
// next() is called.
bool XmlScanner::plainText(const char **data, int *size) const
{
    if (!m_textPlain || !m_textAscii)
        return false;
    *data = m_buf.constData() + m_textStart;
    *size = m_textSize;
    return true;
}

} // namespace detail
} // namespace Xlsx
