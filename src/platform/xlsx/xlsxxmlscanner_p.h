#pragma once
// Internal: a pull reader for the two large parts of a workbook, a worksheet and its shared
// strings, as a register reads them: many times faster than QXmlStreamReader, and strict
// where a reader has to be. It reads UTF-8 (what every spreadsheet program writes), checks
// names, quotes, matching end tags, one root element, character and entity references, and
// refuses a document type declaration (the door to entity expansion) and nesting deeper
// than the caller allows (the stack of open elements is all it holds besides one token).
//
//   XmlScanner xml(&device, 32);
//   while (xml.next() != XmlScanner::EndDocument) {
//       if (xml.token() == XmlScanner::Invalid) ... xml.problem(), xml.errorString()
//       if (xml.token() == XmlScanner::StartElement && xml.isNamed("row")) ... xml.attribute("r", &ref)
//   }
#include <QByteArray>
#include <QString>

#include <cstring>
#include <vector>

class QIODevice;

namespace Xlsx {
namespace detail {

class XmlScanner
{
public:
    enum Token { StartElement, EndElement, Characters, EndDocument, Invalid };
    enum Problem {
        NoProblem,
        NotWellFormed,  // not XML, or XML no part of a workbook may hold
        Declaration,    // a document type or entity declaration
        TooDeep,        // elements nested deeper than the limit
        TooLong,        // a token longer than kMaxTokenBytes
        NotUtf8,        // another encoding
        ReadFailed      // the device failed or stopped (its own state tells why)
    };
    // No token (a tag, or a run of characters) of a workbook part is longer than this.
    static constexpr int kMaxTokenBytes = 1 << 20;

    XmlScanner(QIODevice *device, int maxDepth);

    // The next token; after EndDocument or Invalid it stays there.
    Token next();
    Token token() const { return m_token; }

    // StartElement, EndElement: whether the local name (without a prefix) is `name`.
    template<int N>
    bool isNamed(const char (&name)[N]) const
    {
        return (m_token == StartElement || m_token == EndElement) && localNameIs(m_name, name, N - 1);
    }
    // StartElement: the value of the attribute with that local name, references resolved
    // (UTF-8); false when the element has none.
    template<int N>
    bool attribute(const char (&name)[N], QByteArray *value) const
    {
        return attribute(name, N - 1, value);
    }
    // The same without copying when the value is plain (no reference, no line break or tab):
    // *data and *size point into the scanner's buffer until the next token; false when the
    // attribute is missing or not plain (use attribute() then).
    template<int N>
    bool plainAttribute(const char (&name)[N], const char **data, int *size, bool *present) const
    {
        return plainAttribute(name, N - 1, data, size, present);
    }
    // Characters: appends the text (references resolved, line ends as "\n").
    void appendText(QString *out) const;
    // Characters: the text's size in UTF-8 bytes as it stands in the file (an upper bound of
    // its size in characters).
    int rawTextSize() const { return m_textSize; }
    // Characters: the text when it is plain ASCII without references, else false.
    bool plainText(const char **data, int *size) const;

    // The number of open elements (1 inside the root element).
    int depth() const { return int(m_open.size()); }
    // Reads to the end of the element just started (StartElement): false on a problem.
    bool skipElement();

    Problem problem() const { return m_problem; }
    QString errorString() const { return m_error; }
    // Ends the reading with the caller's own problem (a value it cannot take).
    void raiseError(Problem problem, const QString &text);
    // Bytes taken from the device so far.
    qint64 bytesRead() const { return m_consumed + m_pos; }

private:
    struct Span
    {
        int start; // offset in m_buf: of a tag's names and values from the tag's start (m_tagStart)
        int size;
    };
    struct Attribute
    {
        Span qname;
        Span name;  // local name
        Span value; // raw, between the quotes
        bool plain; // no '&', '\t', '\n', '\r'
    };
    enum Step { Done, NeedMore, Failed };

    bool fill();
    bool fail(Problem problem, const QString &text);
    Step startDocument();
    Step scanTag();
    Step scanStartTag(int at);
    Step scanEndTag(int at);
    Step scanText(int at);
    Step skipPast(int at, const char *end, int endSize, bool cdata);
    int scanName(int at, int limit) const;
    enum Kind { Text, AttributeValue, CharacterData };
    bool checkChars(const char *p, int n, Kind kind, bool *plain, bool *ascii);
    const char *at(const Span &span) const { return m_buf.constData() + m_tagStart + span.start; }
    bool localNameIs(const Span &local, const char *name, int size) const
    {
        return local.size == size && std::memcmp(at(local), name, size_t(size)) == 0;
    }
    // Whether the tag's attributes so far hold one named as m_attrs.back(); adds it to the
    // names seen. A tag of a few attributes compares them; one of many looks its names up in
    // a hash table, so that a tag costs what its size does.
    bool seenBefore();
    bool attribute(const char *name, int nameSize, QByteArray *value) const;
    bool plainAttribute(const char *name, int nameSize, const char **data, int *size, bool *present) const;
    void decode(const char *p, int n, bool attribute, QByteArray *out) const;

    QIODevice *m_device;
    int m_maxDepth;
    QByteArray m_buf;
    int m_pos = 0; // the next unread byte
    int m_end = 0; // the end of the bytes read
    qint64 m_consumed = 0;
    bool m_eof = false;
    bool m_started = false;
    bool m_rootSeen = false;
    bool m_pendingEnd = false; // a <x/> reported as start, its end next
    Token m_token = Characters;
    Problem m_problem = NoProblem;
    QString m_error;

    // The current token.
    int m_tagStart = 0;     // where the tag starts in m_buf
    int m_resume = 0;       // a start tag cut by the end of the buffer: where its scan goes on
                            // after a refill (from its start; 0: none), past its last whole attribute
    Span m_name{0, 0};      // local name
    Span m_qname{0, 0};     // qualified name (end tags are matched on it)
    std::vector<Attribute> m_attrs;
    std::vector<quint32> m_attrHashes;
    std::vector<int> m_seen; // open addressing: 1 + the index of an attribute, 0 free
    int m_textStart = 0;
    int m_textSize = 0;
    bool m_textPlain = true; // no reference and no '\r'
    bool m_textAscii = true;
    bool m_cdata = false;

    // Qualified names of the open elements, end to end, and where each starts.
    QByteArray m_names;
    std::vector<int> m_open;
};

} // namespace detail
} // namespace Xlsx
