/*
 * Turns a line-based text catalogue into a Word template in two steps: parse() checks the text and
 * fills the builder's members, and build() renders them as XML trees and packs these through
 * Package. Each catalogue item becomes the paragraphs and tables between an [[item:NAME]] and an
 * [[/item]] marker paragraph. build() checks nothing itself and relies on what parse()
 * established, such as a row having as many cells as its column heads. The helpers append child
 * elements in the order WordprocessingML prescribes, which has to be kept when something is added.
 */
#include "platform/docx/DocxTemplateBuilder.h"

#include "platform/docx/DocxPackage.h"
#include "platform/docx/DocxXml.h"

#include <QRegularExpression>
#include <QSet>

namespace docx {

namespace {

const QString &kW = ns::wordMain;
const QString &kR = ns::relationships;
const QString &kWp = ns::wordDrawing;
const QString &kPkgRels = ns::packageRelationships;
// A prefix rather than a full type: build() appends the last word, as in kRelType + "styles".
const QString &kRelType = ns::relationshipType;

// A4 portrait with the margins usual for Chinese documents (twips).
constexpr int kPageWidth = 11906;
constexpr int kPageHeight = 16838;
constexpr int kMarginTopBottom = 1440;
constexpr int kMarginLeftRight = 1800;
// 11906 - 2 * 1800 = 8306 twips; tables are made exactly this wide, so a change of margin carries
// over to them.
constexpr int kTextWidth = kPageWidth - 2 * kMarginLeftRight;

// Attributes are appended in the order given, without a check for duplicates.
XmlNode el(const QString &name, std::initializer_list<QPair<QString, QString>> attrs = {})
{
    XmlNode n = XmlNode::element(name);
    for (const auto &a : attrs)
        n.attrs.append(a);
    return n;
}

QPair<QString, QString> at(const char *name, const QString &value) { return qMakePair(QString::fromLatin1(name), value); }
// Literal values are read as UTF-8, names as Latin-1, so a font name such as the Chinese one in
// rPrFonts() may be passed as a value.
QPair<QString, QString> at(const char *name, const char *value) { return qMakePair(QString::fromLatin1(name), QString::fromUtf8(value)); }

XmlNode valEl(const char *name, const QString &value) { return el(QString::fromLatin1(name), {at("w:val", value)}); }

// A run with one text node. Without xml:space="preserve" Word would drop blanks at the ends of the
// text, which matters where a line is cut into several runs, as in headerFooterPart().
XmlNode textRun(const QString &text, bool bold = false)
{
    XmlNode r = el(QStringLiteral("w:r"));
    if (bold)
        r.appendElement(QStringLiteral("w:rPr")).appendElement(QStringLiteral("w:b"));
    XmlNode &t = r.appendChild(el(QStringLiteral("w:t"), {at("xml:space", "preserve")}));
    t.appendChild(XmlNode::textNode(text));
    return r;
}

// Leaves out whatever is empty: without style and alignment there is no w:pPr and the default
// style "Normal" applies; without text there is no run, so callers can append their own, as the
// table of contents and the page header do.
XmlNode paragraph(const QString &style, const QString &text, const QString &align = QString(), bool bold = false)
{
    XmlNode p = el(QStringLiteral("w:p"));
    if (!style.isEmpty() || !align.isEmpty()) {
        // The properties have to be the first child of the paragraph, ahead of its runs.
        XmlNode &pPr = p.appendElement(QStringLiteral("w:pPr"));
        if (!style.isEmpty())
            pPr.appendChild(valEl("w:pStyle", style));
        if (!align.isEmpty())
            pPr.appendChild(valEl("w:jc", align));
    }
    if (!text.isEmpty())
        p.appendChild(textRun(text, bold));
    return p;
}

// A complex field is made of separate runs: "begin", the instruction, "separate", the result and
// "end". Each call makes one of these marks, and the caller has to emit them in that order.
XmlNode fieldCharRun(const char *type, bool dirty = false)
{
    XmlNode r = el(QStringLiteral("w:r"));
    XmlNode &f = r.appendChild(el(QStringLiteral("w:fldChar"), {at("w:fldCharType", type)}));
    if (dirty)
        f.setAttr(QStringLiteral("w:dirty"), QStringLiteral("true"));
    return r;
}

// The instruction goes between the "begin" and "separate" marks; its surrounding blanks are
// preserved as in textRun().
XmlNode instrRun(const QString &instr)
{
    XmlNode r = el(QStringLiteral("w:r"));
    r.appendChild(el(QStringLiteral("w:instrText"), {at("xml:space", "preserve")})).appendChild(XmlNode::textNode(instr));
    return r;
}

// Shares out the text width in proportion to the relative widths. If their number does not match
// the column count, as when the catalogue gives none, all columns count the same. For {1, 2, 1}
// the result is 2076, 4153 and 2077 twips.
QVector<int> columnWidths(const QVector<int> &relative, int count)
{
    QVector<int> rel = relative;
    if (rel.size() != count)
        rel = QVector<int>(count, 1);
    int sum = 0;
    for (int v : rel)
        sum += v;
    QVector<int> out;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        // Integer division rounds down, so the last column takes the remainder and the widths add
        // up to exactly kTextWidth. parse() limits a relative width to 1..1000, which keeps sum
        // above zero and the product at 8306000 or less, well inside an int.
        const int w = i + 1 == count ? kTextWidth - used : kTextWidth * rel[i] / sum;
        out << w;
        used += w;
    }
    return out;
}

// Builds one table cell; a head cell differs by its shading and bold text. The paragraph is added
// even when the text is empty, because Word requires a cell to end with a paragraph.
XmlNode cell(const QString &text, int width, bool head)
{
    XmlNode tc = el(QStringLiteral("w:tc"));
    XmlNode &tcPr = tc.appendElement(QStringLiteral("w:tcPr"));
    tcPr.appendChild(el(QStringLiteral("w:tcW"), {at("w:w", QString::number(width)), at("w:type", "dxa")}));
    if (head)
        tcPr.appendChild(el(QStringLiteral("w:shd"), {at("w:val", "clear"), at("w:color", "auto"), at("w:fill", "DCE6F1")}));
    tcPr.appendChild(valEl("w:vAlign", QStringLiteral("center")));
    tc.appendChild(paragraph(QStringLiteral("TableText"), text, QStringLiteral("center"), head));
    return tc;
}

// Renders a table block as an optional head row and one body row. The number of cells in the row
// decides the column count, so a table without "columns" works too.
XmlNode table(const TemplateBuilder::Block &b)
{
    const int count = b.row.size();
    const QVector<int> widths = columnWidths(b.widths, count);
    XmlNode tbl = el(QStringLiteral("w:tbl"));
    XmlNode &tblPr = tbl.appendElement(QStringLiteral("w:tblPr"));
    tblPr.appendChild(valEl("w:tblStyle", QStringLiteral("ReportTable")));
    tblPr.appendChild(el(QStringLiteral("w:tblW"), {at("w:w", QString::number(kTextWidth)), at("w:type", "dxa")}));
    tblPr.appendChild(valEl("w:jc", QStringLiteral("center")));
    // With a fixed layout Word keeps the widths given here instead of adapting the columns to
    // their contents.
    tblPr.appendChild(el(QStringLiteral("w:tblLayout"), {at("w:type", "fixed")}));
    // The hexadecimal value and the single attributes say the same thing twice: 0x0020 first row +
    // 0x0080 first column + 0x0400 no vertical bands = 0x04A0. A change to one needs the other.
    tblPr.appendChild(el(QStringLiteral("w:tblLook"), {at("w:val", "04A0"), at("w:firstRow", "1"), at("w:lastRow", "0"),
                                                      at("w:firstColumn", "1"), at("w:lastColumn", "0"), at("w:noHBand", "0"), at("w:noVBand", "1")}));
    // The grid and the cells take their widths from the same list, so the two cannot disagree.
    XmlNode &grid = tbl.appendElement(QStringLiteral("w:tblGrid"));
    for (int w : widths)
        grid.appendChild(el(QStringLiteral("w:gridCol"), {at("w:w", QString::number(w))}));
    if (!b.columns.isEmpty()) {
        XmlNode &tr = tbl.appendElement(QStringLiteral("w:tr"));
        XmlNode &trPr = tr.appendElement(QStringLiteral("w:trPr"));
        trPr.appendElement(QStringLiteral("w:tblHeader")); // repeated on every page
        // b.columns is indexed by the row's cell count; that holds because parse() refuses a row
        // whose size differs from the columns.
        for (int i = 0; i < count; ++i)
            tr.appendChild(cell(b.columns[i], widths[i], true));
    }
    XmlNode &tr = tbl.appendElement(QStringLiteral("w:tr"));
    // Keeps the row whole: if it does not fit on the rest of a page, it moves to the next one.
    tr.appendElement(QStringLiteral("w:trPr")).appendElement(QStringLiteral("w:cantSplit"));
    for (int i = 0; i < count; ++i)
        tr.appendChild(cell(b.row[i], widths[i], false));
    return tbl;
}

// Appends the nodes for one block to the body. This is one node for each kind except the table of
// contents, which takes three paragraphs. The style names used here must exist as ids in
// stylesPart().
void appendBlock(XmlNode &body, const TemplateBuilder::Block &b)
{
    using B = TemplateBuilder::Block;
    switch (b.kind) {
    case B::Heading:
        // parse() admits levels 1 to 3 only, so the result is one of the styles Heading1 to
        // Heading3.
        body.appendChild(paragraph(QStringLiteral("Heading%1").arg(b.level), b.text));
        break;
    case B::Title:
        body.appendChild(paragraph(QStringLiteral("Title"), b.text));
        break;
    case B::Para:
        body.appendChild(paragraph(QString(), b.text));
        break;
    case B::Center:
        body.appendChild(paragraph(QString(), b.text, QStringLiteral("center")));
        break;
    case B::Picture:
        // Only "%1" is replaced, and the percent sign before it stays: the picture name "chart"
        // gives the text "{{%chart}}".
        body.appendChild(paragraph(QStringLiteral("Picture"), QStringLiteral("{{%%1}}").arg(b.text)));
        break;
    case B::Caption:
        body.appendChild(paragraph(QStringLiteral("Caption"), b.text));
        break;
    case B::Empty:
        // Neither style nor text: a bare paragraph, which shows as one blank line.
        body.appendChild(paragraph(QString(), QString()));
        break;
    case B::PageBreak: {
        XmlNode p = el(QStringLiteral("w:p"));
        p.appendElement(QStringLiteral("w:r")).appendChild(el(QStringLiteral("w:br"), {at("w:type", "page")}));
        body.appendChild(std::move(p));
        break;
    }
    case B::Toc: {
        // The heading of the contents has its own style without an outline level, so it does not
        // list itself in the contents.
        body.appendChild(paragraph(QStringLiteral("TOCHeading"), b.text));
        XmlNode p = paragraph(QStringLiteral("TOC1"), QString());
        // No entries are generated here. Marking the field dirty asks Word to compute its result
        // when the document is opened.
        p.appendChild(fieldCharRun("begin", true));
        p.appendChild(instrRun(QStringLiteral(" TOC \\o \"1-3\" \\h \\z \\u ")));
        p.appendChild(fieldCharRun("separate"));
        body.appendChild(std::move(p));
        // The field ends in a paragraph of its own, so its result spans paragraphs, as a list of
        // entries needs.
        XmlNode end = paragraph(QStringLiteral("TOC1"), QString());
        end.appendChild(fieldCharRun("end"));
        body.appendChild(std::move(end));
        break;
    }
    case B::Table:
        body.appendChild(table(b));
        break;
    }
}

// Character properties for the document defaults. Chinese characters take the w:eastAsia font, and
// Latin text the w:ascii and w:hAnsi ones. Sizes are in half points, so 21 means 10.5 pt.
XmlNode rPrFonts(int halfPoints, bool bold = false, const QString &color = QString())
{
    XmlNode rPr = el(QStringLiteral("w:rPr"));
    rPr.appendChild(el(QStringLiteral("w:rFonts"), {at("w:ascii", "Times New Roman"), at("w:hAnsi", "Times New Roman"),
                                                   at("w:eastAsia", "宋体"), at("w:cs", "Times New Roman")}));
    if (bold)
        rPr.appendElement(QStringLiteral("w:b"));
    if (!color.isEmpty())
        rPr.appendChild(valEl("w:color", color));
    rPr.appendChild(valEl("w:sz", QString::number(halfPoints)));
    rPr.appendChild(valEl("w:szCs", QString::number(halfPoints)));
    rPr.appendChild(valEl("w:lang", QStringLiteral("en-US")));
    // children.back() is the w:lang element only because it was appended last; a property added
    // after it would receive this attribute instead.
    rPr.children.back().setAttr(QStringLiteral("w:eastAsia"), QStringLiteral("zh-CN"));
    return rPr;
}

// One row of the style table in stylesPart(). A null pointer, a zero or an outline of -1 leaves
// the matching element out, and the value is then inherited from the style named in based or from
// the document defaults.
struct ParagraphStyle
{
    const char *id;
    const char *name;
    const char *based;
    // Counted from zero as in Word: Heading1 has 0 and Heading3 has 2.
    int outline;   // -1: none
    int size;      // half points, 0: inherited
    bool bold;
    const char *align;
    int before, after; // spacing in twips
    int indent;        // left indent in twips
    bool keepNext;
    const char *color;
};

// Builds word/styles.xml: the document defaults, the paragraph styles from a table of values and
// the one table style. The ids are what the other functions refer to, so renaming one means
// changing appendBlock(), cell(), table() or build() as well.
XmlDocument stylesPart()
{
    XmlDocument doc;
    doc.root = el(QStringLiteral("w:styles"), {at("xmlns:w", kW)});
    XmlNode &defaults = doc.root.appendElement(QStringLiteral("w:docDefaults"));
    defaults.appendElement(QStringLiteral("w:rPrDefault")).appendChild(rPrFonts(21));
    XmlNode &pPrDefault = defaults.appendElement(QStringLiteral("w:pPrDefault")).appendElement(QStringLiteral("w:pPr"));
    // With the "auto" rule the line value counts in 240ths of a line, so 360 is one and a half
    // line spacing.
    pPrDefault.appendChild(el(QStringLiteral("w:spacing"), {at("w:after", "0"), at("w:line", "360"), at("w:lineRule", "auto")}));

    // Sizes are half points and distances twips: the Title's 44 is 22 pt, and the 420 by which
    // each contents level is indented is 21 pt, two full-width characters at the default size.
    // Caption keeps with the next paragraph, so it is not parted from what follows it.
    static const ParagraphStyle paragraphStyles[] = {
        {"Normal", "Normal", nullptr, -1, 0, false, "both", 0, 0, 0, false, nullptr},
        {"Title", "Title", "Normal", -1, 44, true, "center", 480, 240, 0, false, nullptr},
        {"Heading1", "heading 1", "Normal", 0, 32, true, nullptr, 360, 120, 0, true, nullptr},
        {"Heading2", "heading 2", "Normal", 1, 28, true, nullptr, 240, 120, 0, true, nullptr},
        {"Heading3", "heading 3", "Normal", 2, 24, true, nullptr, 120, 60, 0, true, nullptr},
        {"TOCHeading", "TOC Heading", "Normal", -1, 32, true, "center", 240, 240, 0, true, nullptr},
        {"TOC1", "toc 1", "Normal", -1, 0, false, "left", 0, 0, 0, false, nullptr},
        {"TOC2", "toc 2", "Normal", -1, 0, false, "left", 0, 0, 420, false, nullptr},
        {"TOC3", "toc 3", "Normal", -1, 0, false, "left", 0, 0, 840, false, nullptr},
        {"Caption", "caption", "Normal", -1, 20, true, "center", 120, 60, 0, true, nullptr},
        {"Picture", "Picture", "Normal", -1, 0, false, "center", 120, 120, 0, false, nullptr},
        {"TableText", "Table Text", "Normal", -1, 18, false, "center", 0, 0, 0, false, nullptr},
        {"Header", "header", "Normal", -1, 18, false, "right", 0, 0, 0, false, nullptr},
        {"Footer", "footer", "Normal", -1, 18, false, "center", 0, 0, 0, false, nullptr},
        {"TemplateMarker", "Template Marker", "Normal", -1, 16, false, "left", 0, 0, 0, false, "808080"},
    };
    for (const ParagraphStyle &s : paragraphStyles) {
        XmlNode &st = doc.root.appendChild(el(QStringLiteral("w:style"), {at("w:type", "paragraph"), at("w:styleId", s.id)}));
        // Paragraphs without a style of their own, such as those from "para" lines, take the style
        // marked as default and are therefore justified.
        if (QLatin1String(s.id) == QLatin1String("Normal"))
            st.setAttr(QStringLiteral("w:default"), QStringLiteral("1"));
        st.appendChild(valEl("w:name", QString::fromLatin1(s.name)));
        if (s.based)
            st.appendChild(valEl("w:basedOn", QString::fromLatin1(s.based)));
        st.appendChild(valEl("w:next", QStringLiteral("Normal")));
        st.appendElement(QStringLiteral("w:qFormat"));
        XmlNode &pPr = st.appendElement(QStringLiteral("w:pPr"));
        if (s.keepNext)
            pPr.appendElement(QStringLiteral("w:keepNext"));
        // Both distances are written as soon as one is set, so a zero beside a non-zero value is
        // explicit and not inherited.
        if (s.before || s.after)
            pPr.appendChild(el(QStringLiteral("w:spacing"), {at("w:before", QString::number(s.before)), at("w:after", QString::number(s.after))}));
        if (s.indent)
            pPr.appendChild(el(QStringLiteral("w:ind"), {at("w:left", QString::number(s.indent))}));
        if (s.align)
            pPr.appendChild(valEl("w:jc", QString::fromLatin1(s.align)));
        if (s.outline >= 0)
            pPr.appendChild(valEl("w:outlineLvl", QString::number(s.outline)));
        // Without this test a style that changes nothing about the characters would get an empty
        // w:rPr.
        if (s.size || s.bold || s.color) {
            XmlNode &rPr = st.appendElement(QStringLiteral("w:rPr"));
            if (s.bold)
                rPr.appendElement(QStringLiteral("w:b"));
            if (s.color)
                rPr.appendChild(valEl("w:color", QString::fromLatin1(s.color)));
            if (s.size) {
                rPr.appendChild(valEl("w:sz", QString::number(s.size)));
                rPr.appendChild(valEl("w:szCs", QString::number(s.size)));
            }
        }
    }
    // the report's tables: thin borders all round
    XmlNode &ts = doc.root.appendChild(el(QStringLiteral("w:style"), {at("w:type", "table"), at("w:styleId", "ReportTable")}));
    ts.appendChild(valEl("w:name", QStringLiteral("Report Table")));
    XmlNode &tblPr = ts.appendElement(QStringLiteral("w:tblPr"));
    XmlNode &borders = tblPr.appendElement(QStringLiteral("w:tblBorders"));
    for (const char *side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
        borders.appendChild(el(QString::fromLatin1(side), {at("w:val", "single"), at("w:sz", "4"), at("w:space", "0"), at("w:color", "000000")}));
    XmlNode &mar = tblPr.appendElement(QStringLiteral("w:tblCellMar"));
    mar.appendChild(el(QStringLiteral("w:left"), {at("w:w", "60"), at("w:type", "dxa")}));
    mar.appendChild(el(QStringLiteral("w:right"), {at("w:w", "60"), at("w:type", "dxa")}));
    return doc;
}

// Builds word/settings.xml, the settings that apply to the whole document.
XmlDocument settingsPart()
{
    XmlDocument doc;
    doc.root = el(QStringLiteral("w:settings"), {at("xmlns:w", kW)});
    // valEl() is used just for the element; the assignment replaces its w:val with the w:percent
    // attribute that w:zoom takes.
    doc.root.appendChild(valEl("w:zoom", QString())).attrs = {at("w:percent", "100")};
    doc.root.appendChild(valEl("w:defaultTabStop", QStringLiteral("420")));
    doc.root.appendChild(valEl("w:characterSpacingControl", QStringLiteral("compressPunctuation")));
    XmlNode &compat = doc.root.appendElement(QStringLiteral("w:compat"));
    // A line ending in a line break ("温馨提示：" before the text) is not spread over the
    // whole width of a justified paragraph.
    compat.appendElement(QStringLiteral("w:doNotExpandShiftReturn"));
    // Mode 15 makes Word lay the document out by its rules since Word 2013; without this entry it
    // would open in compatibility mode.
    compat.appendChild(el(QStringLiteral("w:compatSetting"), {at("w:name", "compatibilityMode"), at("w:uri", "http://schemas.microsoft.com/office/word"), at("w:val", "15")}));
    doc.root.appendChild(el(QStringLiteral("w:themeFontLang"), {at("w:val", "en-US"), at("w:eastAsia", "zh-CN")}));
    return doc;
}

// Builds a page header or footer with one paragraph for each line. Every "{PAGE}" in a line
// becomes a page number field: "- {PAGE} -" splits into "- " and " -", which gives text, field,
// text.
XmlDocument headerFooterPart(const char *root, const QString &style, const QStringList &lines)
{
    XmlDocument doc;
    doc.root = el(QString::fromLatin1(root), {at("xmlns:w", kW), at("xmlns:r", kR)});
    for (const QString &line : lines) {
        XmlNode p = paragraph(style, QString());
        const QStringList pieces = line.split(QStringLiteral("{PAGE}"));
        for (int i = 0; i < pieces.size(); ++i) {
            // A field belongs before every piece but the first, so a line that starts or ends with
            // "{PAGE}" works as well: its outer piece is empty and yields no run.
            if (i > 0) {
                XmlNode &f = p.appendChild(el(QStringLiteral("w:fldSimple"), {at("w:instr", " PAGE ")}));
                // The "1" is only the stored result; Word replaces it with the real number when it
                // lays out the page.
                f.appendChild(textRun(QStringLiteral("1")));
            }
            if (!pieces[i].isEmpty())
                p.appendChild(textRun(pieces[i]));
        }
        doc.root.appendChild(std::move(p));
    }
    return doc;
}

XmlNode relationship(const QString &id, const QString &type, const QString &target)
{
    return el(QStringLiteral("Relationship"), {at("Id", id), at("Type", type), at("Target", target)});
}

} // namespace

// Reads the catalogue line by line in a single pass; the state is the open item, its open table
// and whether that table has its row. The first error stops it with the line number, and the
// members then hold what was read up to there, so the result is of use only after true. Members
// are reset at the start, so a builder can parse again.
bool TemplateBuilder::parse(const QString &catalogue, QString *error)
{
    m_title.clear();
    m_header.clear();
    m_footer.clear();
    m_cover = false;
    m_items.clear();
    static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z0-9_]+$"));
    // Captures the optional percent sign of a picture field and the name: "{{%chart}}" gives "%"
    // and "chart", "{{city}}" gives an empty string and "city".
    static const QRegularExpression fieldRe(QStringLiteral("\\{\\{(%?)([^}]*)\\}\\}"));
    QSet<QString> names;
    // Points into m_items and is taken anew after each append, which may move the elements.
    Item *item = nullptr;
    // Points into the blocks of the open item. It stays valid because nothing else is appended to
    // that item once a table has begun.
    Block *table = nullptr; // table under construction in the current item
    bool rowDone = false;
    const QStringList lines = catalogue.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        // Used as "return bad(...)": it stores the reason with the line number counted from one
        // and yields false.
        auto bad = [&](const QString &why) {
            if (error) *error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            return false;
        };
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Only leading blanks go; trailing ones are part of the text and stay, which is why the
        // trimmed copy serves just for the test above.
        int start = 0;
        while (start < line.size() && line[start].isSpace())
            ++start;
        line = line.mid(start);
        const int blank = line.indexOf(QLatin1Char(' '));
        const QString keyword = blank < 0 ? line : line.left(blank);
        // Exactly one blank separates keyword and text, so further blanks belong to the text:
        // "para  x" gives " x".
        const QString rest = blank < 0 ? QString() : line.mid(blank + 1);

        // fields must be well formed wherever they appear
        auto it = fieldRe.globalMatch(rest);
        // This runs before the keyword is looked at, so titles, page headers and table cells are
        // covered too. "{{a b}}" is refused for the blank in its name, and "{{}}" for having none.
        while (it.hasNext()) {
            const auto m = it.next();
            if (!nameRe.match(m.captured(2)).hasMatch())
                return bad(QStringLiteral("bad field name \"%1\"").arg(m.captured(2)));
            if (!m.captured(1).isEmpty() && keyword != QLatin1String("picture"))
                return bad(QStringLiteral("picture fields are written as \"picture NAME\""));
        }

        // Outside an item "title" names the document, in its properties; inside one it falls
        // through to the block of the same name further down.
        if (keyword == QLatin1String("title") && !item) {
            m_title = rest.trimmed();
            continue;
        }
        // Page header and footer lines are accepted anywhere, even within an item, and do not
        // disturb its state. Each adds one line, and an empty one gives an empty paragraph.
        if (keyword == QLatin1String("header")) {
            m_header << rest;
            continue;
        }
        if (keyword == QLatin1String("footer")) {
            m_footer << rest;
            continue;
        }
        if (keyword == QLatin1String("cover") && !item) {
            m_cover = true;
            continue;
        }
        // Starting an item closes the one before it, so "end" between items is optional; an
        // unfinished table is caught here for that reason.
        if (keyword == QLatin1String("item")) {
            const QString name = rest.trimmed();
            if (!nameRe.match(name).hasMatch())
                return bad(QStringLiteral("bad item name \"%1\"").arg(name));
            // The name would pass the pattern above, so it needs its own refusal.
            if (name == QLatin1String("_header"))
                return bad(QStringLiteral("the page header is written with \"header\" lines"));
            if (names.contains(name))
                return bad(QStringLiteral("item \"%1\" is defined twice").arg(name));
            if (table && !rowDone)
                return bad(QStringLiteral("the table of the previous item has no \"row\""));
            names.insert(name);
            m_items.append(Item{name, {}});
            item = &m_items.last();
            table = nullptr;
            rowDone = false;
            continue;
        }
        if (keyword == QLatin1String("end")) {
            if (table && !rowDone)
                return bad(QStringLiteral("table without \"row\""));
            // From here until the next "item" only lines that may stand outside an item are
            // accepted. rowDone may keep its value, because the next item resets it.
            item = nullptr;
            table = nullptr;
            continue;
        }
        if (!item)
            return bad(QStringLiteral("\"%1\" outside an item").arg(keyword));
        if (rowDone)
            return bad(QStringLiteral("the table row must be the last entry of its item"));

        Block b;
        // Splits the text at each "|" and trims the cells; empty ones are kept, so "a | | c" gives
        // three. Even an empty text gives one cell, so a table that had its "columns" line never
        // has an empty column list.
        const auto cells = [&]() {
            QStringList out;
            for (const QString &c : rest.split(QLatin1Char('|')))
                out << c.trimmed();
            return out;
        };
        if (keyword == QLatin1String("columns") || keyword == QLatin1String("widths") || keyword == QLatin1String("row")) {
            // The first "columns" or "row" line opens the table and appends its block at once;
            // later lines fill that block in place through the pointer.
            if (!table) {
                if (keyword == QLatin1String("widths"))
                    return bad(QStringLiteral("\"widths\" before \"columns\""));
                Block t;
                t.kind = Block::Table;
                item->blocks.append(t);
                table = &item->blocks.last();
            }
            if (keyword == QLatin1String("columns")) {
                if (!table->columns.isEmpty())
                    return bad(QStringLiteral("a table has one \"columns\" line"));
                table->columns = cells();
            } else if (keyword == QLatin1String("widths")) {
                for (const QString &c : cells()) {
                    bool ok = false;
                    const int w = c.toInt(&ok);
                    if (!ok || w <= 0 || w > 1000)
                        return bad(QStringLiteral("bad column width \"%1\"").arg(c));
                    table->widths << w;
                }
                // A second "widths" line adds to the same list and so fails here: with three
                // columns the count would be 6.
                if (table->widths.size() != table->columns.size())
                    return bad(QStringLiteral("%1 widths for %2 columns").arg(table->widths.size()).arg(table->columns.size()));
            } else {
                table->row = cells();
                // Without "columns" the row may have any number of cells. With them the counts
                // must match, since table() uses one index for both.
                if (!table->columns.isEmpty() && table->row.size() != table->columns.size())
                    return bad(QStringLiteral("%1 cells in the row for %2 columns").arg(table->row.size()).arg(table->columns.size()));
                rowDone = true;
            }
            // Table lines end here, so the block b is never appended for them.
            continue;
        }
        if (table)
            return bad(QStringLiteral("\"%1\" inside a table; a table ends with its \"row\"").arg(keyword));

        if (keyword == QLatin1String("heading")) {
            // "heading 2 Results" arrives as "2 Results": sp is 1, the level 2 and the text
            // "Results". Without a blank sp is -1 and left() returns the whole text, so "heading
            // 2" does yield a level and only the test for sp refuses it.
            const int sp = rest.indexOf(QLatin1Char(' '));
            bool ok = false;
            b.level = rest.left(sp).toInt(&ok);
            if (!ok || b.level < 1 || b.level > 3 || sp < 0)
                return bad(QStringLiteral("\"heading\" takes a level 1 to 3 and a text"));
            b.kind = Block::Heading;
            b.text = rest.mid(sp + 1);
        } else if (keyword == QLatin1String("title")) {
            b.kind = Block::Title;
            b.text = rest;
        } else if (keyword == QLatin1String("para")) {
            b.kind = Block::Para;
            b.text = rest;
        } else if (keyword == QLatin1String("center")) {
            b.kind = Block::Center;
            b.text = rest;
        } else if (keyword == QLatin1String("caption")) {
            b.kind = Block::Caption;
            b.text = rest;
        } else if (keyword == QLatin1String("picture")) {
            b.kind = Block::Picture;
            // Trimmed, unlike the other texts, because it is a bare name; appendBlock() adds the
            // braces and the percent sign.
            b.text = rest.trimmed();
            if (!nameRe.match(b.text).hasMatch())
                return bad(QStringLiteral("bad picture field name \"%1\"").arg(b.text));
        } else if (keyword == QLatin1String("toc")) {
            b.kind = Block::Toc;
            b.text = rest;
        } else if (keyword == QLatin1String("pagebreak")) {
            b.kind = Block::PageBreak;
        } else if (keyword == QLatin1String("empty")) {
            b.kind = Block::Empty;
        } else {
            return bad(QStringLiteral("unknown entry \"%1\"").arg(keyword));
        }
        item->blocks.append(b);
    }
    // The last item may go without "end", so a table still open at the end of the text is looked
    // for once more.
    if (table && !rowDone) {
        if (error) *error = QStringLiteral("end of catalogue: table without \"row\"");
        return false;
    }
    if (m_items.isEmpty()) {
        if (error) *error = QStringLiteral("the catalogue defines no item");
        return false;
    }
    return true;
}

QStringList TemplateBuilder::itemNames() const
{
    QStringList out;
    for (const Item &i : m_items)
        out << i.name;
    return out;
}

// Assembles the package part by part. Each optional part has to appear in four places under the
// same condition: the content types, the section's references, the stored part and the
// relationships of the document. The dates are constants, so no clock reading finds its way into
// the bytes.
QByteArray TemplateBuilder::build(QString *error) const
{
    Package pkg;
    const bool header = !m_header.isEmpty();
    const bool footer = !m_footer.isEmpty();
    // A title page carries neither header nor footer: its own empty ones ("first" page).
    const bool cover = m_cover && (header || footer);

    XmlDocument types;
    types.root = el(QStringLiteral("Types"), {at("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types")});
    types.root.appendChild(el(QStringLiteral("Default"), {at("Extension", "rels"), at("ContentType", "application/vnd.openxmlformats-package.relationships+xml")}));
    types.root.appendChild(el(QStringLiteral("Default"), {at("Extension", "xml"), at("ContentType", "application/xml")}));
    // No picture is added here; the entry declares the type for any part with this extension, so a
    // PNG needs no Override of its own.
    types.root.appendChild(el(QStringLiteral("Default"), {at("Extension", "png"), at("ContentType", "image/png")}));
    const QString wml = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");
    // Part names begin with a slash here, while the names given to setPart() do not; both mean the
    // same part.
    auto override = [&](const QString &part, const QString &type) {
        types.root.appendChild(el(QStringLiteral("Override"), {at("PartName", part), at("ContentType", type)}));
    };
    override(QStringLiteral("/word/document.xml"), wml + QStringLiteral("document.main+xml"));
    override(QStringLiteral("/word/styles.xml"), wml + QStringLiteral("styles+xml"));
    override(QStringLiteral("/word/settings.xml"), wml + QStringLiteral("settings+xml"));
    if (header)
        override(QStringLiteral("/word/header1.xml"), wml + QStringLiteral("header+xml"));
    if (footer)
        override(QStringLiteral("/word/footer1.xml"), wml + QStringLiteral("footer+xml"));
    if (cover) {
        override(QStringLiteral("/word/header2.xml"), wml + QStringLiteral("header+xml"));
        override(QStringLiteral("/word/footer2.xml"), wml + QStringLiteral("footer+xml"));
    }
    override(QStringLiteral("/docProps/core.xml"), QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
    override(QStringLiteral("/docProps/app.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.extended-properties+xml"));
    // Stored first, and Package keeps the order, so it is also the first entry of the archive.
    pkg.setPart(QStringLiteral("[Content_Types].xml"), writeXml(types));

    XmlDocument rootRels;
    rootRels.root = el(QStringLiteral("Relationships"), {at("xmlns", kPkgRels)});
    // Targets are relative to the folder that holds the _rels folder: here the package root, so
    // "word/" is spelled out.
    rootRels.root.appendChild(relationship(QStringLiteral("rId1"), kRelType + QStringLiteral("officeDocument"), QStringLiteral("word/document.xml")));
    rootRels.root.appendChild(relationship(QStringLiteral("rId2"), QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"), QStringLiteral("docProps/core.xml")));
    rootRels.root.appendChild(relationship(QStringLiteral("rId3"), kRelType + QStringLiteral("extended-properties"), QStringLiteral("docProps/app.xml")));
    pkg.setPart(QStringLiteral("_rels/.rels"), writeXml(rootRels));

    XmlDocument core;
    core.root = el(QStringLiteral("cp:coreProperties"), {at("xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"),
                                                        at("xmlns:dc", "http://purl.org/dc/elements/1.1/"),
                                                        at("xmlns:dcterms", "http://purl.org/dc/terms/"),
                                                        at("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance")});
    core.root.appendElement(QStringLiteral("dc:title")).appendChild(XmlNode::textNode(m_title));
    core.root.appendElement(QStringLiteral("dc:creator")).appendChild(XmlNode::textNode(QStringLiteral("LumoAnalyze")));
    for (const char *stamp : {"dcterms:created", "dcterms:modified"})
        core.root.appendChild(el(QString::fromLatin1(stamp), {at("xsi:type", "dcterms:W3CDTF")})).appendChild(XmlNode::textNode(QStringLiteral("2020-01-01T00:00:00Z")));
    pkg.setPart(QStringLiteral("docProps/core.xml"), writeXml(core));

    XmlDocument app;
    app.root = el(QStringLiteral("Properties"), {at("xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties")});
    app.root.appendElement(QStringLiteral("Application")).appendChild(XmlNode::textNode(QStringLiteral("LumoAnalyze")));
    pkg.setPart(QStringLiteral("docProps/app.xml"), writeXml(app));

    XmlDocument document;
    document.root = el(QStringLiteral("w:document"), {at("xmlns:w", kW), at("xmlns:r", kR), at("xmlns:wp", kWp)});
    XmlNode &body = document.root.appendElement(QStringLiteral("w:body"));
    for (const Item &item : m_items) {
        // Item names consist of letters, digits and underscores only, so a name cannot contain the
        // brackets that close the marker.
        body.appendChild(paragraph(QStringLiteral("TemplateMarker"), QStringLiteral("[[item:%1]]").arg(item.name)));
        for (const Block &b : item.blocks)
            appendBlock(body, b);
        body.appendChild(paragraph(QStringLiteral("TemplateMarker"), QStringLiteral("[[/item]]")));
    }
    // The section properties must be the last child of the body, so they follow all items.
    XmlNode &sect = body.appendElement(QStringLiteral("w:sectPr"));
    if (header)
        sect.appendChild(el(QStringLiteral("w:headerReference"), {at("w:type", "default"), at("r:id", "rId3")}));
    if (footer)
        sect.appendChild(el(QStringLiteral("w:footerReference"), {at("w:type", "default"), at("r:id", "rId4")}));
    if (cover) {
        sect.appendChild(el(QStringLiteral("w:headerReference"), {at("w:type", "first"), at("r:id", "rId5")}));
        sect.appendChild(el(QStringLiteral("w:footerReference"), {at("w:type", "first"), at("r:id", "rId6")}));
    }
    sect.appendChild(el(QStringLiteral("w:pgSz"), {at("w:w", QString::number(kPageWidth)), at("w:h", QString::number(kPageHeight))}));
    // Distances are in twips: the 851 from the page edge to the header is about 1.5 cm, and the
    // 992 for the footer about 1.75 cm.
    sect.appendChild(el(QStringLiteral("w:pgMar"), {at("w:top", QString::number(kMarginTopBottom)), at("w:right", QString::number(kMarginLeftRight)),
                                                   at("w:bottom", QString::number(kMarginTopBottom)), at("w:left", QString::number(kMarginLeftRight)),
                                                   at("w:header", "851"), at("w:footer", "992"), at("w:gutter", "0")}));
    sect.appendChild(el(QStringLiteral("w:cols"), {at("w:space", "425")}));
    if (cover)
        sect.appendChild(el(QStringLiteral("w:titlePg")));
    sect.appendChild(el(QStringLiteral("w:docGrid"), {at("w:type", "lines"), at("w:linePitch", "312")}));
    pkg.setPart(QStringLiteral("word/document.xml"), writeXml(document));

    pkg.setPart(QStringLiteral("word/styles.xml"), writeXml(stylesPart()));
    pkg.setPart(QStringLiteral("word/settings.xml"), writeXml(settingsPart()));
    if (header)
        pkg.setPart(QStringLiteral("word/header1.xml"), writeXml(headerFooterPart("w:hdr", QStringLiteral("Header"), m_header)));
    if (footer)
        pkg.setPart(QStringLiteral("word/footer1.xml"), writeXml(headerFooterPart("w:ftr", QStringLiteral("Footer"), m_footer)));
    if (cover) {
        // The list holds one empty line, not none, so the part gets one empty paragraph; a header
        // or footer has to contain at least one block.
        pkg.setPart(QStringLiteral("word/header2.xml"), writeXml(headerFooterPart("w:hdr", QStringLiteral("Header"), {QString()})));
        pkg.setPart(QStringLiteral("word/footer2.xml"), writeXml(headerFooterPart("w:ftr", QStringLiteral("Footer"), {QString()})));
    }

    // These targets are relative to the word folder, so "styles.xml" means word/styles.xml.
    XmlDocument docRels;
    docRels.root = el(QStringLiteral("Relationships"), {at("xmlns", kPkgRels)});
    docRels.root.appendChild(relationship(QStringLiteral("rId1"), kRelType + QStringLiteral("styles"), QStringLiteral("styles.xml")));
    docRels.root.appendChild(relationship(QStringLiteral("rId2"), kRelType + QStringLiteral("settings"), QStringLiteral("settings.xml")));
    if (header)
        docRels.root.appendChild(relationship(QStringLiteral("rId3"), kRelType + QStringLiteral("header"), QStringLiteral("header1.xml")));
    if (footer)
        docRels.root.appendChild(relationship(QStringLiteral("rId4"), kRelType + QStringLiteral("footer"), QStringLiteral("footer1.xml")));
    if (cover) {
        docRels.root.appendChild(relationship(QStringLiteral("rId5"), kRelType + QStringLiteral("header"), QStringLiteral("header2.xml")));
        docRels.root.appendChild(relationship(QStringLiteral("rId6"), kRelType + QStringLiteral("footer"), QStringLiteral("footer2.xml")));
    }
    pkg.setPart(QStringLiteral("word/_rels/document.xml.rels"), writeXml(docRels));

    // An empty array means that packing failed, and error then has the reason from
    // Package::write().
    return pkg.write(error);
}

} // namespace docx
