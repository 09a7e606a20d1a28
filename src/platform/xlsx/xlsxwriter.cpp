// Writing a workbook package: every part is produced at save time from the model.
#include "platform/xlsx/xlsxpackage_p.h"
#include "platform/xlsx/xlsxworkbookdata_p.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDateTime>
#include <QLocale>
#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>

#include <atomic>
#include <cmath>
#include <set>

namespace Xlsx {

namespace {
// One callback for the whole process, shared by all saves; null means no progress reports. It is
// atomic so that it can be set while another thread is saving.
std::atomic<void (*)(qint64, qint64)> g_writeTick{nullptr};
} // namespace

// Takes effect at the next report, even in a save already running. The callback runs on the thread
// that does the saving and holds it up until it returns.
void setWriteTick(void (*tick)(qint64 done, qint64 total))
{
    g_writeTick.store(tick);
}

namespace detail {

namespace {

// Rows between two calls of the write tick.
constexpr int kRowsPerTick = 2048;

// How much of a package is written, for the write tick. A cell costs about twice what a shared
// text costs to write out, so a text counts one unit, a row two and each of its cells two.
class WriteCount
{
public:
    // A row of three cells counts 2 * (3 + 1) = 8 units, and a row that has only a height counts
    // 2.
    static qint64 rowUnits(size_t cells) { return 2 * (qint64(cells) + 1); }
    static qint64 textUnits() { return 1; }

    // The total is at least 1, so a callback can divide by it even for an empty workbook.
    explicit WriteCount(qint64 total) : m_total(qMax<qint64>(1, total)) {}
    // Counts what one more item (a row, a text) added; every `every` items the write tick runs.
    void add(qint64 units, int &written, int every)
    {
        // Capped at the total, so progress cannot run past the end. The item counter belongs to
        // the caller, which gives rows and texts a rhythm of their own while they add to the same
        // sum.
        m_done = qMin(m_total, m_done + units);
        if (++written % every == 0)
            report(m_done);
    }
    // Reports the full total whatever was added, which closes the gap left by an estimate that was
    // too high.
    void end() const { report(m_total); }

private:
    void report(qint64 done) const
    {
        // The pointer is loaded once into a local, so the null test and the call see the same
        // value even if setWriteTick runs in between.
        if (void (*tick)(qint64, qint64) = g_writeTick.load())
            tick(done, m_total);
    }
    qint64 m_total;
    qint64 m_done = 0;
};

// Namespace names are compared as plain text by readers, so they must stay exactly as they are
// although they look like web addresses.
const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// Serves both as the namespace of the id attribute in the workbook and as the beginning of the
// relationship types, to which the last word is appended.
const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kPkgRelNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// The font used where a format names none. It is also font 0 in the styles part, so an unstyled
// cell and a format without a font end up with the same entry.
const QString kDefaultFont = QStringLiteral("Calibri");
constexpr double kDefaultFontSize = 11;

// The characters XML 1.0 allows. Tab, line feed and carriage return are the control characters
// below 0x20 that pass. Surrogates and 0xFFFE and 0xFFFF do not.
bool isXmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

QString hex4(uint c)
{
    // The escape wants upper-case digits but a small x, so the whole text is raised and the x put
    // back: 0x0B gives _x000b_, then _X000B_, then _x000B_.
    return QStringLiteral("_x%1_").arg(c, 4, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("_X"),
                                                                                         QLatin1String("_x"));
}

QString colorText(const QColor &c)
{
    // Eight hex digits, alpha first. The alpha is forced to full, so a translucent colour is
    // written as opaque: pure red becomes FFFF0000.
    return QStringLiteral("%1").arg(c.rgba() | 0xFF000000u, 8, 16, QLatin1Char('0')).toUpper();
}

const char *borderName(Format::BorderStyle s)
{
    // Indexed by the enum value, so the order here must follow Format::BorderStyle. A value out of
    // range is clamped to the nearest end instead of reading past the table, and the bound has to
    // grow with the list. The three tables below work the same way.
    static const char *const names[] = {"none", "thin", "medium", "dashed", "dotted", "thick", "double",
                                        "hair", "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot",
                                        "mediumDashDotDot", "slantDashDot"};
    return names[qBound(0, int(s), 13)];
}

const char *patternName(Format::FillPattern p)
{
    static const char *const names[] = {"none", "solid", "mediumGray", "darkGray", "lightGray",
                                        "darkHorizontal", "darkVertical", "darkDown", "darkUp", "darkGrid",
                                        "darkTrellis", "lightHorizontal", "lightVertical", "lightDown",
                                        "lightUp", "lightGrid", "lightTrellis", "gray125", "gray0625"};
    return names[qBound(0, int(p), 18)];
}

const char *hAlignName(Format::HorizontalAlignment a)
{
    static const char *const names[] = {"general", "left", "center", "right", "fill", "justify",
                                        "centerContinuous", "distributed"};
    return names[qBound(0, int(a), 7)];
}

const char *vAlignName(Format::VerticalAlignment a)
{
    static const char *const names[] = {"top", "center", "bottom", "justify", "distributed"};
    return names[qBound(0, int(a), 4)];
}

// Collects the small writes of the XML writer and hands them to the archive in large
// pieces (the compressor is much faster on big blocks).
class ChunkedSink : public QIODevice
{
public:
    // The reserve leaves some room beyond one chunk, so the write that crosses the limit usually
    // does not make the buffer grow.
    explicit ChunkedSink(QuaZipFile *file) : m_file(file) { m_buffer.reserve(kChunk + 4096); }
    // Must be called after the last write, since nothing else hands over a final piece smaller
    // than a chunk. Once a write has failed the failure sticks and later data is dropped, so the
    // result tells whether all of the data got through.
    bool flushAll()
    {
        if (!m_buffer.isEmpty() && !m_failed) {
            if (m_file->write(m_buffer) != m_buffer.size())
                m_failed = true;
            m_buffer.clear();
        }
        return !m_failed;
    }
    bool failed() const { return m_failed; }

protected:
    // The sink is for writing only; a read reports an error.
    qint64 readData(char *, qint64) override { return -1; }
    // Reports the bytes as written when they are merely buffered. A failing archive therefore
    // shows up at a later write or in flushAll, not at the write that brought the data.
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_failed)
            return -1;
        m_buffer.append(data, int(size));
        if (m_buffer.size() >= kChunk && !flushAll())
            return -1;
        return size;
    }

private:
    static constexpr int kChunk = 1 << 20;
    QuaZipFile *m_file;
    QByteArray m_buffer;
    bool m_failed = false;
};

// Opens a new entry of the package, writes it through body and closes it.
template<typename F>
bool writeEntry(QuaZip &zip, const QString &name, F body, QString *error)
{
    // A zip archive takes one open entry at a time, so entries are written strictly one after
    // another and body must not open another one. It gets a writer with the XML declaration
    // already out and has to produce one root element.
    QuaZipFile file(&zip);
    QuaZipNewInfo info(name);
    info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::ReadOther);
    // A fixed date keeps the entry headers independent of the clock and the time zone.
    info.dateTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    // Fastest compression: saving speed is preferred to the smallest file.
    if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_BEST_SPEED)) {
        *error = QStringLiteral("cannot add %1 to the archive (%2)").arg(name).arg(file.getZipError());
        return false;
    }
    ChunkedSink sink(&file);
    sink.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&sink);
    xml.setAutoFormatting(false);
    // The second argument marks the document as standalone.
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    body(xml);
    xml.writeEndDocument();
    // The rest of the buffer has to reach the archive before the entry is closed. If the XML
    // writer has already failed, the flush is skipped and the entry counts as failed.
    const bool writeError = xml.hasError() || !sink.flushAll();
    file.close();
    // Closing finishes the entry and can fail by itself, so the archive's error code is read after
    // the close.
    if (writeError || file.getZipError() != ZIP_OK) {
        *error = QStringLiteral("cannot write %1 into the archive (%2)").arg(name).arg(file.getZipError());
        return false;
    }
    return true;
}

void writeTextElement(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeStartElement(name);
    // Readers may strip white space at the ends of a text unless this attribute is present. Spaces
    // in the middle do not need it, and an empty text is tested first because it has no end
    // characters to look at.
    if (!text.isEmpty() && (text.at(0).isSpace() || text.at(text.size() - 1).isSpace()))
        xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    xml.writeCharacters(encodeEscapes(text));
    xml.writeEndElement();
}

// What tells one font entry from another in the styles part.
struct FontKey
{
    QString name;
    double size;
    bool b, i, u, s;
    QColor color;
    // Two fonts are the same entry when these bytes match. Calibri 11 with no style and no colour
    // gives "Calibri|11bius-"; a capital letter marks a style that is on. A field added to the
    // struct must be added here as well, or fonts that differ in it would be folded into one.
    QByteArray key() const
    {
        return name.toUtf8() + '|' + QByteArray::number(size) + (b ? "B" : "b") + (i ? "I" : "i") + (u ? "U" : "u")
            + (s ? "S" : "s") + (color.isValid() ? QByteArray::number(color.rgba(), 16) : QByteArray("-"));
    }
};

struct FillKey
{
    Format::FillPattern pattern;
    QColor fg, bg;
    // A missing colour is spelled "-", so it stays distinct from black, whose value has hex
    // digits. Foreground and background are kept apart by the bar.
    QByteArray key() const
    {
        return QByteArray::number(int(pattern)) + '|' + (fg.isValid() ? QByteArray::number(fg.rgba(), 16) : "-")
            + '|' + (bg.isValid() ? QByteArray::number(bg.rgba(), 16) : "-");
    }
};

struct BorderKey
{
    // Both arrays use the side number as index, in the order in which writeStyles later names the
    // sides: left, right, top, bottom.
    Format::BorderStyle style[4];
    QColor color[4];
    QByteArray key() const
    {
        QByteArray k;
        for (int i = 0; i < 4; ++i)
            k += QByteArray::number(int(style[i])) + ':'
                + (color[i].isValid() ? QByteArray::number(color[i].rgba(), 16) : QByteArray("-")) + '|';
        return k;
    }
};

// Items written once each, in the order first seen; equal items share an index.
template<typename T>
struct KeyedList
{
    QVector<T> items;
    QHash<QByteArray, int> index;
    // The position returned is the id that other parts of the styles file refer to, so items must
    // not be reordered or removed once added. The key goes into the hash only for new items, and
    // the list and the hash therefore stay the same size.
    int add(const T &item)
    {
        const QByteArray k = item.key();
        auto it = index.constFind(k);
        if (it != index.constEnd())
            return it.value();
        items.append(item);
        index.insert(k, items.size() - 1);
        return items.size() - 1;
    }
    int size() const { return items.size(); }
};

// Gives -1 for a code that needs an entry of its own. Id 0 is a valid answer, so callers must test
// for >= 0 and not for non-zero.
int builtinIdOf(const QString &code)
{
    // Only the fixed built-ins: the date ones (14 and on) follow the reader's locale, so a
    // date code is always written out as it was given.
    static const int ids[] = {0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 37, 38, 39, 40, 48, 49};
    for (int id : ids)
        if (Format::builtinCode(id) == code)
            return id;
    return -1;
}

// Works in two passes. The first folds the fonts, fills, borders and number formats of all formats
// into lists without duplicates and notes the ids per format; the second writes the lists. The
// split is needed because the lists and their counts come in the file before the cell formats that
// refer to them.
void writeStyles(QXmlStreamWriter &xml, const FormatTable &formats)
{
    KeyedList<FontKey> fonts;
    KeyedList<FillKey> fills;
    KeyedList<BorderKey> borders;
    QVector<QPair<int, QString>> numFmts;
    QHash<QString, int> numFmtIndex;
    auto addFont = [&](const FontKey &f) { return fonts.add(f); };
    auto addFill = [&](const FillKey &f) { return fills.add(f); };
    auto addBorder = [&](const BorderKey &b) { return borders.add(b); };

    // These entries go in before any format so that index 0 is the plain font, fill and border.
    // The zeros in a new Xf and in the base style below rely on that.
    addFont({kDefaultFont, kDefaultFontSize, false, false, false, false, QColor()});
    addFill({Format::PatternNone, QColor(), QColor()});
    addFill({Format::PatternGray125, QColor(), QColor()}); // the file format reserves the second fill
    addBorder({{Format::BorderNone, Format::BorderNone, Format::BorderNone, Format::BorderNone}, {}});

    // One cell format as ids into the lists. The format itself is kept as a pointer for its
    // alignment, so the table must not change until the cell formats are written.
    struct Xf
    {
        int numFmt, font, fill, border;
        const Format *f;
    };
    QVector<Xf> xfs;
    // One entry per format in table order, even if two turn out alike: the position in this list
    // must equal the format index stored in the cells.
    for (int i = 0; i < formats.size(); ++i) {
        const Format &f = formats.at(i);
        Xf xf{0, 0, 0, 0, &f};
        // An unset name or size falls back to the defaults, so such a format, if it has no other
        // font setting, meets font 0 and adds no entry.
        xf.font = addFont({f.fontName().isEmpty() ? kDefaultFont : f.fontName(),
                           f.fontSize() > 0 ? f.fontSize() : kDefaultFontSize, f.fontBold(), f.fontItalic(),
                           f.fontUnderline(), f.fontStrikeOut(), f.fontColor()});
        // Without a pattern the format keeps fill 0, and any colours it holds are not written.
        if (f.fillPattern() != Format::PatternNone)
            xf.fill = addFill({f.fillPattern(), f.patternForegroundColor(), f.patternBackgroundColor()});
        BorderKey b;
        for (int s = 0; s < 4; ++s) {
            b.style[s] = f.borderStyle(Format::Side(s));
            b.color[s] = f.borderColor(Format::Side(s));
        }
        xf.border = addBorder(b);
        // A number format given by index is passed on as it is and wins over a code text. A code
        // is first looked up among the built-ins, then among the custom ones already seen.
        if (f.numberFormatIndex() > 0) {
            xf.numFmt = f.numberFormatIndex();
        } else if (!f.numberFormat().isEmpty()) {
            const int builtin = builtinIdOf(f.numberFormat());
            if (builtin >= 0) {
                xf.numFmt = builtin;
            } else {
                auto it = numFmtIndex.constFind(f.numberFormat());
                if (it == numFmtIndex.constEnd()) {
                    // Custom number formats start at 164, below which ids are left to the
                    // built-ins. The first new code gets 164, the next 165, and a code met again
                    // reuses its id through the hash.
                    const int id = 164 + numFmts.size();
                    numFmts.append({id, f.numberFormat()});
                    it = numFmtIndex.insert(f.numberFormat(), id);
                }
                xf.numFmt = it.value();
            }
        }
        xfs.append(xf);
    }

    xml.writeStartElement(QStringLiteral("styleSheet"));
    xml.writeDefaultNamespace(kMainNs);
    // The element is left out when there is nothing to list, since an empty list is not allowed
    // there.
    if (!numFmts.isEmpty()) {
        xml.writeStartElement(QStringLiteral("numFmts"));
        xml.writeAttribute(QStringLiteral("count"), QString::number(numFmts.size()));
        for (const auto &n : qAsConst(numFmts)) {
            xml.writeEmptyElement(QStringLiteral("numFmt"));
            xml.writeAttribute(QStringLiteral("numFmtId"), QString::number(n.first));
            xml.writeAttribute(QStringLiteral("formatCode"), encodeEscapes(n.second));
        }
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("fonts"));
    xml.writeAttribute(QStringLiteral("count"), QString::number(fonts.size()));
    // Written in list order, because the fontId values below are positions in this sequence. The
    // same holds for fills and borders.
    for (const FontKey &f : qAsConst(fonts.items)) {
        xml.writeStartElement(QStringLiteral("font"));
        if (f.b)
            xml.writeEmptyElement(QStringLiteral("b"));
        if (f.i)
            xml.writeEmptyElement(QStringLiteral("i"));
        if (f.s)
            xml.writeEmptyElement(QStringLiteral("strike"));
        if (f.u)
            xml.writeEmptyElement(QStringLiteral("u"));
        xml.writeEmptyElement(QStringLiteral("sz"));
        xml.writeAttribute(QStringLiteral("val"), QString::number(f.size));
        if (f.color.isValid()) {
            xml.writeEmptyElement(QStringLiteral("color"));
            xml.writeAttribute(QStringLiteral("rgb"), colorText(f.color));
        } else {
            // A font without a colour of its own refers to a theme colour instead of a fixed
            // value.
            xml.writeEmptyElement(QStringLiteral("color"));
            xml.writeAttribute(QStringLiteral("theme"), QStringLiteral("1"));
        }
        xml.writeEmptyElement(QStringLiteral("name"));
        xml.writeAttribute(QStringLiteral("val"), encodeEscapes(f.name));
        xml.writeEmptyElement(QStringLiteral("family"));
        xml.writeAttribute(QStringLiteral("val"), QStringLiteral("2"));
        // The default font is tied to the theme's minor font, while other fonts carry a character
        // set instead. The name alone decides, so a format that asks for Calibri by name is
        // treated like the default.
        if (f.name == kDefaultFont) {
            xml.writeEmptyElement(QStringLiteral("scheme"));
            xml.writeAttribute(QStringLiteral("val"), QStringLiteral("minor"));
        } else {
            xml.writeEmptyElement(QStringLiteral("charset"));
            xml.writeAttribute(QStringLiteral("val"), QStringLiteral("134")); // GB2312: Chinese font names
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("fills"));
    xml.writeAttribute(QStringLiteral("count"), QString::number(fills.size()));
    for (const FillKey &f : qAsConst(fills.items)) {
        xml.writeStartElement(QStringLiteral("fill"));
        xml.writeStartElement(QStringLiteral("patternFill"));
        xml.writeAttribute(QStringLiteral("patternType"), QLatin1String(patternName(f.pattern)));
        // A solid fill is drawn in the foreground colour; the caller's background colour is
        // what a solid cell shows.
        const QColor fg = f.pattern == Format::PatternSolid ? (f.bg.isValid() ? f.bg : f.fg) : f.fg;
        // For a solid fill the colours have changed places. A caller's yellow background goes out
        // as the foreground FFFFFF00 and the background becomes an indexed colour; if just the
        // foreground was set, that one is used. Other patterns keep both colours as given.
        const QColor bg = f.pattern == Format::PatternSolid ? QColor() : f.bg;
        if (fg.isValid()) {
            xml.writeEmptyElement(QStringLiteral("fgColor"));
            xml.writeAttribute(QStringLiteral("rgb"), colorText(fg));
        }
        if (bg.isValid()) {
            xml.writeEmptyElement(QStringLiteral("bgColor"));
            xml.writeAttribute(QStringLiteral("rgb"), colorText(bg));
        } else if (f.pattern == Format::PatternSolid) {
            xml.writeEmptyElement(QStringLiteral("bgColor"));
            xml.writeAttribute(QStringLiteral("indexed"), QStringLiteral("64"));
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("borders"));
    xml.writeAttribute(QStringLiteral("count"), QString::number(borders.size()));
    // Must stay in step with Format::Side, whose values index the style and colour arrays, and is
    // also the order the file format asks for, with the diagonal after it.
    static const char *const sides[] = {"left", "right", "top", "bottom"};
    for (const BorderKey &b : qAsConst(borders.items)) {
        xml.writeStartElement(QStringLiteral("border"));
        for (int s = 0; s < 4; ++s) {
            // A side without a line is still written, as an empty element without a style.
            if (b.style[s] == Format::BorderNone) {
                xml.writeEmptyElement(QLatin1String(sides[s]));
                continue;
            }
            xml.writeStartElement(QLatin1String(sides[s]));
            xml.writeAttribute(QStringLiteral("style"), QLatin1String(borderName(b.style[s])));
            xml.writeEmptyElement(QStringLiteral("color"));
            // A line without a colour of its own gets an indexed colour instead of a fixed one.
            if (b.color[s].isValid())
                xml.writeAttribute(QStringLiteral("rgb"), colorText(b.color[s]));
            else
                xml.writeAttribute(QStringLiteral("indexed"), QStringLiteral("64"));
            xml.writeEndElement();
        }
        xml.writeEmptyElement(QStringLiteral("diagonal"));
        xml.writeEndElement();
    }
    xml.writeEndElement();

    // The single base style that the cell formats and the named style Normal refer to as xfId 0.
    // It uses entry 0 of each list, which is why those are seeded above.
    xml.writeStartElement(QStringLiteral("cellStyleXfs"));
    xml.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    xml.writeEmptyElement(QStringLiteral("xf"));
    xml.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("fontId"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("cellXfs"));
    xml.writeAttribute(QStringLiteral("count"), QString::number(xfs.size()));
    // The order is that of the format table, so the s attribute of a cell in the sheets can be the
    // stored format index without translation.
    for (const Xf &x : qAsConst(xfs)) {
        const Format &f = *x.f;
        xml.writeStartElement(QStringLiteral("xf"));
        xml.writeAttribute(QStringLiteral("numFmtId"), QString::number(x.numFmt));
        xml.writeAttribute(QStringLiteral("fontId"), QString::number(x.font));
        xml.writeAttribute(QStringLiteral("fillId"), QString::number(x.fill));
        xml.writeAttribute(QStringLiteral("borderId"), QString::number(x.border));
        xml.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        // The apply flags tell a reader that the cell's own setting counts and not that of the
        // base style. Id 0 equals the base, so it needs no flag.
        if (x.numFmt)
            xml.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
        if (x.font)
            xml.writeAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
        if (x.fill)
            xml.writeAttribute(QStringLiteral("applyFill"), QStringLiteral("1"));
        if (x.border)
            xml.writeAttribute(QStringLiteral("applyBorder"), QStringLiteral("1"));
        // General and bottom are what a reader assumes, so the alignment element appears when at
        // least one setting differs. The flag has to be written before the child element, while
        // attributes can still be added to xf.
        const bool align = f.horizontalAlignment() != Format::AlignHGeneral
            || f.verticalAlignment() != Format::AlignBottom || f.textWrap() || f.indent() > 0;
        if (align) {
            xml.writeAttribute(QStringLiteral("applyAlignment"), QStringLiteral("1"));
            xml.writeEmptyElement(QStringLiteral("alignment"));
            if (f.horizontalAlignment() != Format::AlignHGeneral)
                xml.writeAttribute(QStringLiteral("horizontal"), QLatin1String(hAlignName(f.horizontalAlignment())));
            if (f.verticalAlignment() != Format::AlignBottom)
                xml.writeAttribute(QStringLiteral("vertical"), QLatin1String(vAlignName(f.verticalAlignment())));
            if (f.textWrap())
                xml.writeAttribute(QStringLiteral("wrapText"), QStringLiteral("1"));
            if (f.indent() > 0)
                xml.writeAttribute(QStringLiteral("indent"), QString::number(f.indent()));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("cellStyles"));
    xml.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    xml.writeEmptyElement(QStringLiteral("cellStyle"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Normal"));
    xml.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
    xml.writeEndElement();
    xml.writeEndElement(); // styleSheet
}

// Whole numbers below 1e15 are written as plain digits, anything else as the shortest text that
// reads back as the same double: 42.0 gives 42, 0.1 gives 0.1 and 1e15 gives 1e+15. The bound also
// keeps the cast in range. The value should be finite, as the format has no number for inf or nan.
QString numberLiteral(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// Characters that XML cannot hold are written as _xHHHH_, the escape spreadsheet programs decode
// on reading. Used for texts, font names and number format codes.
QString encodeEscapes(const QString &text)
{
    // A first scan returns ordinary text without building a copy. It may be too careful, since a
    // tab, an underscore or an emoji sends the text on to the slow loop, but that loop leaves
    // those characters as they are.
    bool plain = true;
    for (int i = 0; i < text.size() && plain; ++i) {
        const ushort c = text.at(i).unicode();
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) || c == '_')
            plain = false;
    }
    if (plain)
        return text;
    QString out;
    out.reserve(text.size() + 8);
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        const ushort c = ch.unicode();
        // A proper surrogate pair is one character and is copied whole, with the index moved past
        // its second half. A half without its partner falls through and is escaped, for example as
        // _xD800_, because XML would reject it.
        if (ch.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += ch;
            out += text.at(++i);
            continue;
        }
        // A text that merely looks like an escape would be decoded by the reader. For _x0041_ the
        // first underscore is replaced and the rest copied, giving _x005F_x0041_, which reads back
        // as _x0041_.
        if (c == '_' && i + 6 < n && text.at(i + 1) == QLatin1Char('x') && text.at(i + 6) == QLatin1Char('_')) {
            bool ok = false;
            text.midRef(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QLatin1String("_x005F_"); // protect a literal escape-like text
                // Only the underscore has been consumed, so the scan goes on at the x and the
                // closing underscore may itself start another escape: _x0041_x0042_ gets both
                // protected.
                continue;
            }
        }
        if (!isXmlChar(c) || ch.isSurrogate()) {
            out += hex4(c);
            continue;
        }
        out += ch;
    }
    return out;
}

// Writes the parts one after another straight into the archive. The first failure turns ok false,
// the remaining entries are then skipped and its message is kept. The error pointer must not be
// null, since failures are stored through it without a test.
bool PackageWriter::write(const Document &doc, QIODevice *device, QString *error)
{
    const WorkbookData &book = *doc.m_book;
    QuaZip zip(device);
    // Leaves the device open when the archive is closed, so the caller stays in charge of it.
    zip.setAutoClose(false);
    if (!zip.open(QuaZip::mdCreate)) {
        *error = QStringLiteral("cannot create the archive (%1)").arg(zip.getZipError());
        return false;
    }
    const int sheetCount = int(doc.m_sheets.size());
    // What is written out, counted as the sheets' rows and cells and the shared texts go in.
    qint64 units = qint64(book.strings.size()) * WriteCount::textUnits();
    for (int i = 0; i < sheetCount; ++i) {
        const Worksheet &ws = *doc.m_sheets[size_t(i)];
        // A row with three cells and a height is counted here as 8 + 2 units but adds 8 when
        // written, so the total is an upper estimate that the final report evens out.
        for (const auto &row : ws.m_rows)
            units += WriteCount::rowUnits(row.second.size());
        units += WriteCount::rowUnits(0) * ws.m_rowHeights.size();
    }
    WriteCount count(units);
    // Lists the type of each part before any of them is written, so the names here must match the
    // entries created further down.
    bool ok = writeEntry(zip, QStringLiteral("[Content_Types].xml"), [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("Types"));
        xml.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        xml.writeEmptyElement(QStringLiteral("Default"));
        xml.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        xml.writeAttribute(QStringLiteral("ContentType"),
                           QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        xml.writeEmptyElement(QStringLiteral("Default"));
        xml.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        xml.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        // The default for the xml extension is too general to tell the parts apart, so each part
        // is named by its path from the package root, with a leading slash.
        auto over = [&](const QString &part, const QString &type) {
            xml.writeEmptyElement(QStringLiteral("Override"));
            xml.writeAttribute(QStringLiteral("PartName"), part);
            xml.writeAttribute(QStringLiteral("ContentType"), type);
        };
        over(QStringLiteral("/xl/workbook.xml"),
             QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"));
        for (int i = 1; i <= sheetCount; ++i)
            over(QStringLiteral("/xl/worksheets/sheet%1.xml").arg(i),
                 QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"));
        over(QStringLiteral("/xl/styles.xml"),
             QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"));
        over(QStringLiteral("/xl/sharedStrings.xml"),
             QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"));
        over(QStringLiteral("/docProps/app.xml"),
             QStringLiteral("application/vnd.openxmlformats-officedocument.extended-properties+xml"));
        over(QStringLiteral("/docProps/core.xml"),
             QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
        xml.writeEndElement();
    }, error);

    auto relationship = [](QXmlStreamWriter &xml, const QString &id, const QString &type, const QString &target) {
        xml.writeEmptyElement(QStringLiteral("Relationship"));
        xml.writeAttribute(QStringLiteral("Id"), id);
        xml.writeAttribute(QStringLiteral("Type"), type);
        xml.writeAttribute(QStringLiteral("Target"), target);
    };
    // The entry point of the package: a reader starts here to find the workbook and the two
    // property parts. These targets are relative to the root, unlike those in the workbook's own
    // relationships.
    ok = ok && writeEntry(zip, QStringLiteral("_rels/.rels"), [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("Relationships"));
        xml.writeDefaultNamespace(kPkgRelNs);
        relationship(xml, QStringLiteral("rId1"), kRelNs + QStringLiteral("/officeDocument"),
                     QStringLiteral("xl/workbook.xml"));
        relationship(xml, QStringLiteral("rId2"),
                     QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
                     QStringLiteral("docProps/core.xml"));
        relationship(xml, QStringLiteral("rId3"), kRelNs + QStringLiteral("/extended-properties"),
                     QStringLiteral("docProps/app.xml"));
        xml.writeEndElement();
    }, error);
    ok = ok && writeEntry(zip, QStringLiteral("docProps/app.xml"), [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("Properties"));
        xml.writeDefaultNamespace(
            QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"));
        xml.writeTextElement(QStringLiteral("Application"), QStringLiteral("LumoAnalyze"));
        xml.writeEndElement();
    }, error);
    ok = ok && writeEntry(zip, QStringLiteral("docProps/core.xml"), [&](QXmlStreamWriter &xml) {
        // Namespaces declared before the first start element are attached to that element, which
        // gives the prefixes used below, including the dcterms in the type attribute's value.
        xml.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties"),
                           QStringLiteral("cp"));
        xml.writeNamespace(QStringLiteral("http://purl.org/dc/terms/"), QStringLiteral("dcterms"));
        xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
        xml.writeStartElement(QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties"),
                              QStringLiteral("coreProperties"));
        xml.writeStartElement(QStringLiteral("http://purl.org/dc/terms/"), QStringLiteral("created"));
        xml.writeAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("type"),
                           QStringLiteral("dcterms:W3CDTF"));
        // The time of saving in UTC, so two saves of the same document differ in this part.
        xml.writeCharacters(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        xml.writeEndElement();
        xml.writeEndElement();
    }, error);

    ok = ok && writeEntry(zip, QStringLiteral("xl/workbook.xml"), [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("workbook"));
        xml.writeDefaultNamespace(kMainNs);
        xml.writeNamespace(kRelNs, QStringLiteral("r"));
        // Must agree with the epoch used when the serials were made. The two epochs are 1462 days
        // apart, so losing this flag would move every date by about four years.
        if (book.date1904) {
            xml.writeEmptyElement(QStringLiteral("workbookPr"));
            xml.writeAttribute(QStringLiteral("date1904"), QStringLiteral("1"));
        }
        xml.writeStartElement(QStringLiteral("bookViews"));
        xml.writeEmptyElement(QStringLiteral("workbookView"));
        // A negative current sheet, which means none is chosen, falls back to the first tab.
        xml.writeAttribute(QStringLiteral("activeTab"), QString::number(std::max(0, doc.m_current)));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("sheets"));
        for (int i = 0; i < sheetCount; ++i) {
            xml.writeEmptyElement(QStringLiteral("sheet"));
            xml.writeAttribute(QStringLiteral("name"), doc.m_sheets[size_t(i)]->sheetName());
            // Sheet ids and relationship ids both count from 1. The rId here is what links a sheet
            // name to its part through the relationships written next, so the numbering in both
            // places must change together.
            xml.writeAttribute(QStringLiteral("sheetId"), QString::number(i + 1));
            xml.writeAttribute(kRelNs, QStringLiteral("id"), QStringLiteral("rId%1").arg(i + 1));
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }, error);
    ok = ok && writeEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("Relationships"));
        xml.writeDefaultNamespace(kPkgRelNs);
        // The sheets take rId1 up to their number, and styles and shared texts the two after that:
        // with three sheets they are rId4 and rId5.
        for (int i = 1; i <= sheetCount; ++i)
            relationship(xml, QStringLiteral("rId%1").arg(i), kRelNs + QStringLiteral("/worksheet"),
                         QStringLiteral("worksheets/sheet%1.xml").arg(i));
        relationship(xml, QStringLiteral("rId%1").arg(sheetCount + 1), kRelNs + QStringLiteral("/styles"),
                     QStringLiteral("styles.xml"));
        relationship(xml, QStringLiteral("rId%1").arg(sheetCount + 2), kRelNs + QStringLiteral("/sharedStrings"),
                     QStringLiteral("sharedStrings.xml"));
        xml.writeEndElement();
    }, error);
    ok = ok && writeEntry(zip, QStringLiteral("xl/styles.xml"),
                          [&](QXmlStreamWriter &xml) { writeStyles(xml, book.formats); }, error);

    // Counted while the sheets are written and needed for the shared texts, which is why that part
    // comes after them. The row counter runs on across sheets, so many small sheets still add up
    // to a tick.
    qint64 stringCells = 0;
    int rowsWritten = 0;
    for (int i = 0; ok && i < sheetCount; ++i) {
        const Worksheet &ws = *doc.m_sheets[size_t(i)];
        ok = writeEntry(zip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), [&](QXmlStreamWriter &xml) {
            const CellRange dim = ws.dimension();
            xml.writeStartElement(QStringLiteral("worksheet"));
            xml.writeDefaultNamespace(kMainNs);
            xml.writeNamespace(kRelNs, QStringLiteral("r"));
            xml.writeEmptyElement(QStringLiteral("dimension"));
            // An empty sheet has no used range, but the attribute needs a reference, so A1 stands
            // in.
            xml.writeAttribute(QStringLiteral("ref"), dim.isValid() ? dim.toString() : QStringLiteral("A1"));
            xml.writeStartElement(QStringLiteral("sheetViews"));
            xml.writeEmptyElement(QStringLiteral("sheetView"));
            if (i == doc.m_current)
                xml.writeAttribute(QStringLiteral("tabSelected"), QStringLiteral("1"));
            xml.writeAttribute(QStringLiteral("workbookViewId"), QStringLiteral("0"));
            xml.writeEndElement();
            xml.writeEmptyElement(QStringLiteral("sheetFormatPr"));
            xml.writeAttribute(QStringLiteral("defaultRowHeight"), QStringLiteral("15"));
            // Column settings have to come before the rows, and the element is left out when there
            // are none.
            if (!ws.m_columnWidths.isEmpty()) {
                xml.writeStartElement(QStringLiteral("cols"));
                auto it = ws.m_columnWidths.constBegin();
                while (it != ws.m_columnWidths.constEnd()) {
                    const int first = it.key();
                    const double width = it.value();
                    int last = first;
                    auto next = it + 1;
                    // Neighbouring columns of equal width share one element. Width 12 on columns
                    // 1, 2, 3 and 5 gives one entry for 1 to 3 and one for 5. This works because
                    // the map is sorted by column.
                    while (next != ws.m_columnWidths.constEnd() && next.key() == last + 1 && next.value() == width) {
                        last = next.key();
                        ++next;
                    }
                    xml.writeEmptyElement(QStringLiteral("col"));
                    xml.writeAttribute(QStringLiteral("min"), QString::number(first));
                    xml.writeAttribute(QStringLiteral("max"), QString::number(last));
                    xml.writeAttribute(QStringLiteral("width"), QString::number(width, 'g', 10));
                    xml.writeAttribute(QStringLiteral("customWidth"), QStringLiteral("1"));
                    it = next;
                }
                xml.writeEndElement();
            }
            xml.writeStartElement(QStringLiteral("sheetData"));
            // Row numbers with cells or a height, in order.
            std::set<int> rowsWithHeight;
            for (auto h = ws.m_rowHeights.constBegin(); h != ws.m_rowHeights.constEnd(); ++h)
                rowsWithHeight.insert(h.key());
            // Column letters are worked out once per column and reused in later rows. The vector
            // is indexed by the column number, which counts from 1, hence the extra slot.
            QVector<QString> columnNames(dim.isValid() ? dim.lastColumn() + 1 : 1);
            QVector<QString> styleIds(book.formats.size());
            // The style numbers are turned into text in advance for the same reason, as nearly
            // every styled cell needs one.
            for (int x = 0; x < styleIds.size(); ++x)
                styleIds[x] = QString::number(x);
            QString ref; // reused for every cell reference
            ref.reserve(16);
            auto cellsIt = ws.m_rows.begin();
            auto heightIt = rowsWithHeight.begin();
            const QString kR = QStringLiteral("r"), kS = QStringLiteral("s"), kT = QStringLiteral("t"),
                          kV = QStringLiteral("v"), kC = QStringLiteral("c"), kRow = QStringLiteral("row");
            // Walks two sorted sequences together, the rows with cells and the rows with a height,
            // and takes the lower number each time. Cells in rows 2 and 5 with heights on 3 and 5
            // give rows 2, 3 and 5, each written once and in rising order.
            while (cellsIt != ws.m_rows.end() || heightIt != rowsWithHeight.end()) {
                int row;
                if (heightIt == rowsWithHeight.end() || (cellsIt != ws.m_rows.end() && cellsIt->first <= *heightIt))
                    row = cellsIt->first;
                else
                    row = *heightIt;
                const Worksheet::Row *cells = (cellsIt != ws.m_rows.end() && cellsIt->first == row) ? &cellsIt->second
                                                                                                      : nullptr;
                // Both iterators move on before the skip below; moving them later would make the
                // continue loop forever on the same row.
                if (cells)
                    ++cellsIt;
                if (heightIt != rowsWithHeight.end() && *heightIt == row)
                    ++heightIt;
                // A row with neither cells nor a height has nothing to say and is left out.
                if ((!cells || cells->empty()) && !ws.m_rowHeights.contains(row))
                    continue;
                count.add(WriteCount::rowUnits(cells ? cells->size() : 0), rowsWritten, kRowsPerTick);
                const QString rowText = QString::number(row);
                xml.writeStartElement(kRow);
                xml.writeAttribute(kR, rowText);
                const double ht = ws.m_rowHeights.value(row, 0);
                if (ht > 0) {
                    xml.writeAttribute(QStringLiteral("ht"), QString::number(ht, 'g', 10));
                    xml.writeAttribute(QStringLiteral("customHeight"), QStringLiteral("1"));
                }
                if (cells) {
                    for (const CellData &d : *cells) {
                        QString &colName = columnNames[d.column < columnNames.size() ? d.column : 0];
                        if (colName.isEmpty())
                            colName = CellReference::columnName(d.column);
                        xml.writeStartElement(kC);
                        // Emptied without giving up its memory, so building a reference costs no
                        // allocation per cell.
                        ref.resize(0);
                        ref += colName;
                        ref += rowText;
                        xml.writeAttribute(kR, ref);
                        // Format 0 is what a reader assumes, so the attribute is left out for it
                        // and large plain sheets stay smaller.
                        if (d.xf > 0)
                            xml.writeAttribute(kS, d.xf < styleIds.size() ? styleIds.at(d.xf) : QString::number(d.xf));
                        switch (d.type) {
                        // A blank cell is still written with its reference and style, so its
                        // borders and fill survive.
                        case CellType::Blank: break;
                        case CellType::String:
                            ++stringCells;
                            // The attribute value "s" happens to be the same text as the name of
                            // the style attribute. It marks the content as a position in the
                            // shared texts, not as a number.
                            xml.writeAttribute(kT, kS);
                            xml.writeTextElement(kV, QString::number(d.text));
                            break;
                        case CellType::Number:
                            // Side text goes out in place of the number, so 9007199254740993 keeps
                            // its last digit, which the double beside it has lost.
                            xml.writeTextElement(kV, d.text >= 0 ? ws.m_sideTexts.value(d.text)
                                                                 : numberLiteral(d.number));
                            break;
                        case CellType::Boolean:
                            xml.writeAttribute(kT, QStringLiteral("b"));
                            xml.writeTextElement(kV, d.number != 0 ? QStringLiteral("1") : QStringLiteral("0"));
                            break;
                        case CellType::Error:
                            xml.writeAttribute(kT, QStringLiteral("e"));
                            // The error code itself, such as #NUM! for a value that was infinite.
                            xml.writeTextElement(kV, ws.m_sideTexts.value(d.text));
                            break;
                        }
                        xml.writeEndElement();
                    }
                }
                xml.writeEndElement();
            }
            xml.writeEndElement(); // sheetData
            // Merges have to follow the cell data and come before the margins. The element is left
            // out when there are none.
            if (!ws.m_merges.isEmpty()) {
                xml.writeStartElement(QStringLiteral("mergeCells"));
                xml.writeAttribute(QStringLiteral("count"), QString::number(ws.m_merges.size()));
                for (const CellRange &m : ws.m_merges) {
                    xml.writeEmptyElement(QStringLiteral("mergeCell"));
                    xml.writeAttribute(QStringLiteral("ref"), m.toString());
                }
                xml.writeEndElement();
            }
            xml.writeEmptyElement(QStringLiteral("pageMargins"));
            xml.writeAttribute(QStringLiteral("left"), QStringLiteral("0.7"));
            xml.writeAttribute(QStringLiteral("right"), QStringLiteral("0.7"));
            xml.writeAttribute(QStringLiteral("top"), QStringLiteral("0.75"));
            xml.writeAttribute(QStringLiteral("bottom"), QStringLiteral("0.75"));
            xml.writeAttribute(QStringLiteral("header"), QStringLiteral("0.3"));
            xml.writeAttribute(QStringLiteral("footer"), QStringLiteral("0.3"));
            xml.writeEndElement();
        }, error);
    }

    ok = ok && writeEntry(zip, QStringLiteral("xl/sharedStrings.xml"), [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("sst"));
        xml.writeDefaultNamespace(kMainNs);
        // The first count is that of the cells using shared texts, the second that of the texts
        // themselves. Overwritten cells can leave texts behind that nothing uses, so the first is
        // raised to at least the second: 3 texts used by 5 cells give 5 and 3, and 3 texts used by
        // one cell give 3 and 3.
        xml.writeAttribute(QStringLiteral("count"), QString::number(std::max<qint64>(stringCells, book.strings.size())));
        xml.writeAttribute(QStringLiteral("uniqueCount"), QString::number(book.strings.size()));
        const QString kSi = QStringLiteral("si"), kT = QStringLiteral("t");
        int stringsWritten = 0;
        // Written in table order, including texts no cell uses any more: the cells refer to them
        // by position, so skipping one would shift all that follow.
        for (const QString &s : book.strings.all()) {
            // Texts are cheaper than rows, so the tick comes every 4 * 2048 = 8192 of them.
            count.add(WriteCount::textUnits(), stringsWritten, 4 * kRowsPerTick);
            xml.writeStartElement(kSi);
            writeTextElement(xml, kT, s);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }, error);

    // Closing writes the directory of the archive, without which it cannot be read, and is done
    // after a failure too. Its error is looked at only if all went well so far, so that it does
    // not replace an earlier message.
    zip.close();
    if (ok && zip.getZipError() != ZIP_OK) {
        *error = QStringLiteral("cannot finish the archive (%1)").arg(zip.getZipError());
        ok = false;
    }
    // The closing report waits until the archive is finished, and a failed save ends without it.
    if (ok)
        count.end();
    return ok;
}

} // namespace detail
} // namespace Xlsx
