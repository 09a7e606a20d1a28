#pragma once
// Internal: the reading of a workbook package, shared by Document (every sheet into memory)
// and SheetReader (one sheet as a stream): the ZIP directory, the relationships that lead to
// the workbook and its sheets, the styles (for date detection and round trips), the shared
// strings, and what one <c> element of a sheet makes.
#include "platform/xlsx/xlsxcell.h"
#include "platform/xlsx/xlsxdocument.h"
#include "platform/xlsx/xlsxworkbookdata_p.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <memory>

namespace Xlsx {
namespace detail {

// No cell holds more than 32,767 characters; a text (or any other token) in the XML many
// times longer than that is not a workbook's. Both bounds keep what one token and one
// cell text cost in memory small, whatever the package holds.
constexpr qint64 kMaxTokenBytes = 1 << 20;
constexpr int kMaxCellText = 1 << 20;
// No part of a workbook nests its elements anywhere near this deep (a sheet's deepest, a
// rich-text run of an inline string or an extension of a newer program, stays below 16);
// deeper is refused at once, whatever the part holds after it.
constexpr int kMaxXmlDepth = 64;

// A part of the package opened for reading, refusing to hand out more than the limit
// (the sizes in the ZIP directory may lie), or a run of more than kMaxTokenBytes without
// markup, which an XML reader would otherwise gather into one text token.
class CappedPart : public QIODevice
{
public:
    CappedPart(QuaZipFile *file, qint64 cap) : m_file(file), m_cap(cap) {}
    bool isSequential() const override { return true; }
    bool exceeded() const { return m_exceeded; }
    bool tokenTooLong() const { return m_tokenTooLong; }
    bool failed() const { return m_failed; }
    qint64 total() const { return m_total; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QuaZipFile *m_file;
    qint64 m_cap;
    qint64 m_total = 0;
    qint64 m_run = 0; // bytes since the last '<'
    bool m_exceeded = false;
    bool m_tokenTooLong = false;
    bool m_failed = false;
};

// A part opened for a reader that takes its bytes as it goes.
struct PartStream
{
    PartStream(QuaZip *zip, qint64 cap) : file(zip), capped(&file, cap) {}
    QuaZipFile file;
    CappedPart capped;
    bool ratioBound = false; // the cap is the part's packed size times the reader's ratio
};

// What one <c> element of a worksheet holds, as read.
struct CellSource
{
    int style = 0;          // the s attribute (an index into the file's cell formats)
    QString type;           // the t attribute
    bool hasValue = false;  // a <v> element was there
    bool formula = false;   // an <f> element was there
    QString value;          // the text of the last <v>
    bool inlineString = false;
    QString inlineText;     // the text of the <is> element
};

struct Relationship
{
    QString type;
    QString target;
};

// Where the text a cell made belongs: nowhere, a string of the cell's own (an inline string,
// the result of a text formula, a value that is no number), or the side (an error code, the
// digits of a whole number too long for a double).
enum class CellTextRole { None, String, Side };

class PackageReaderImpl
{
public:
    // doc: the document the sheets are read into; null for a reader of one sheet, which
    // takes the parts before the sheets from here and streams the sheet itself.
    PackageReaderImpl(Document *doc, WorkbookData &book) : m_doc(doc), m_book(book) {}

    // Everything, into the document.
    bool run(QIODevice *device);

    // The steps before the sheets: the ZIP directory; then the relationships, the workbook
    // and the styles, each part within partCap bytes (the shared strings are read by the
    // caller, see sharedStringsPart).
    bool openPackage(QIODevice *device);
    bool readWorkbookParts(qint64 partCap);
    // The sheet a one-sheet reader reads, as the document would make it current: the active
    // sheet when it is a worksheet, else the first worksheet.
    bool currentSheetPart(QString *name, QString *part);
    QString sharedStringsPart() const { return m_sharedStringsPart; }
    bool hasEntry(const QString &name) const { return !findEntry(name).isEmpty(); }
    // Opens a part for streaming (null with the error set when it cannot be opened); once
    // read, closePart checks how it ended.
    std::unique_ptr<PartStream> openPart(const QString &name, qint64 cap);
    bool closePart(PartStream &part, const QString &name);

    // What a <c> element makes: a cell, nothing worth keeping (no value and the default look),
    // or a reference to a shared string the workbook does not hold (which a Document leaves
    // out). For a shared string d->text is its index; any other text goes to *text, whose role
    // says where it belongs.
    enum class Made { Cell, Nothing, MissingString };
    Made makeCell(const CellSource &c, int sharedCount, CellData *d, QString *text, CellTextRole *role);

    bool fail(Document::Error e, const QString &text)
    {
        if (error == Document::Error::None) {
            error = e;
            errorText = text;
        }
        return false;
    }

    Document::Error error = Document::Error::None;
    QString errorText;
    // Why a part was refused, beyond the error: a document type declaration, nesting, a part
    // that unpacks beyond maxRatio times its packed size, a part encrypted in the package or
    // packed with a method no workbook uses.
    bool declarationRefused = false;
    bool tooDeep = false;
    bool ratioExceeded = false;
    bool encrypted = false;
    bool unsupportedMethod = false;
    // No part may unpack to more than this many times its packed size (0: no such bound), or
    // to ratioFreeBytes, whichever is more.
    qint64 maxRatio = 0;
    qint64 ratioFreeBytes = 0;

private:
    QString findEntry(const QString &name) const;
    // Opens a part and runs parse over it with a stream reader; false on any failure.
    template<typename F>
    bool parsePart(const QString &name, F parse, qint64 cap = -1);
    bool checkXml(QXmlStreamReader &xml, const QString &part);
    QHash<QString, Relationship> readRelationships(const QString &partName, bool *ok, qint64 cap);
    static QString resolve(const QString &baseDir, const QString &target);
    // The next token: a document type declaration (the door to entity expansion), or
    // elements nested deeper than kMaxXmlDepth, end the part with an error instead.
    bool next(QXmlStreamReader &xml, QXmlStreamReader::TokenType *token = nullptr);
    // Reads to the end of the element just started.
    bool skip(QXmlStreamReader &xml);

    bool readWorkbook(QXmlStreamReader &xml);
    bool readSharedStrings(QXmlStreamReader &xml);
    bool readStyles(QXmlStreamReader &xml);
    bool readSheet(QXmlStreamReader &xml, Worksheet *ws);
    QString readRichText(QXmlStreamReader &xml);
    // The character data of the current element, at most kMaxCellText characters (false,
    // with the error raised, beyond that or for a child element where none may be).
    bool readText(QXmlStreamReader &xml, QString *out, bool childIsError);
    // Counts one more held cell or row setting; false, with the error raised, once the
    // workbook holds more than Document::maxCellCount() of them.
    bool takeItem(QXmlStreamReader &xml);
    // The same for a shared string (no sheet refers to more strings than it has cells).
    bool takeString(QXmlStreamReader &xml);
    bool tooLarge(QXmlStreamReader &xml, const QString &text);

    Document *m_doc;
    WorkbookData &m_book;
    std::unique_ptr<QuaZip> m_zip;
    QHash<QString, QString> m_entries;      // lower-case name -> name in the archive
    struct EntryInfo
    {
        qint64 size = 0;   // uncompressed, as claimed
        qint64 packed = 0; // compressed, as stored
        quint16 method = 0;
        quint16 flags = 0;
    };
    QHash<QString, EntryInfo> m_entryInfo;  // name -> what the directory says of it
    qint64 m_packageSize = 0;
    qint64 m_totalRead = 0;
    qint64 m_items = 0;
    qint64 m_strings = 0;
    int m_depth = 0; // open elements of the part being read

    struct SheetEntry
    {
        QString name;
        QString rid;
    };
    QVector<SheetEntry> m_sheetEntries;
    int m_activeTab = 0;
    QVector<int> m_xfMap; // cellXfs index of the file -> our format index
    QString m_baseDir;
    QHash<QString, Relationship> m_rels; // of the workbook part
    QString m_sharedStringsPart;
};

} // namespace detail
} // namespace Xlsx
