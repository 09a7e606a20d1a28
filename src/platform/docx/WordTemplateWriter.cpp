/*
 * Fills a Word template and saves the result as a new document. Loading cuts the template's body
 * into named items, found between marker paragraphs, and keeps the package around them. Values are
 * collected per item; pasting fills a copy of the item, appends it to the body under construction
 * and forgets the values. Saving works on copies: it numbers the headings, builds the table of
 * contents, fills the page headers and writes the changed parts back into the package. A template
 * must be loaded first, and failures are thrown as WordTemplateError.
 */
#include "platform/docx/WordTemplateWriter.h"

#include "platform/docx/DocxPackage.h"
#include "platform/docx/DocxXml.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

using docx::XmlDocument;
using docx::XmlNode;

namespace {

namespace ns = docx::ns;
// Reserved name: its values go to the headers and footers, pasting it does nothing, and a template
// body that defines such an item is rejected.
const QString kHeaderItem = QStringLiteral("_header");
// setUpdateTocMethod requires an item of this name in the template and pastes it.
const QString kTocItem = QStringLiteral("f");

// EMU per twip (914400 EMU per inch, 1440 twips per inch).
constexpr qint64 kEmuPerTwip = 635;

// The marker regexes are compiled once, on first use. Item markers are anchored at both ends, so
// they count only when they are the whole trimmed text of a paragraph.
const QRegularExpression &itemStartRe()
{
    static const QRegularExpression re(QStringLiteral("^\\[\\[item:([A-Za-z0-9_]+)\\]\\]$"));
    return re;
}
const QRegularExpression &itemEndRe()
{
    static const QRegularExpression re(QStringLiteral("^\\[\\[/item\\]\\]$"));
    return re;
}
const QRegularExpression &fieldRe()
{
    // Group 1 is "%" for a picture field and empty for a text field; group 2 is the name.
    // "{{%logo}}" gives "%" and "logo", "{{name}}" gives "" and "name".
    static const QRegularExpression re(QStringLiteral("\\{\\{(%?)([A-Za-z0-9_]+)\\}\\}"));
    return re;
}
const QRegularExpression &pictureParagraphRe()
{
    static const QRegularExpression re(QStringLiteral("^\\{\\{%([A-Za-z0-9_]+)\\}\\}$"));
    return re;
}

[[noreturn]] void fail(const QString &message) { throw WordTemplateError(message); }

// The w:t elements of a paragraph in reading order, not entering nested paragraphs
// (text boxes), which are paragraphs of their own.
void collectTexts(XmlNode &node, std::vector<XmlNode *> &out, bool top = true)
{
    if (node.kind != XmlNode::Element || (!top && node.name == QLatin1String("w:p")))
        return;
    if (node.name == QLatin1String("w:t")) {
        out.push_back(&node);
        return;
    }
    for (auto &c : node.children)
        collectTexts(c, out, false);
}

// The const_cast only lets this share collectTexts, which hands out mutable pointers; nothing is
// modified here.
QString paragraphText(const XmlNode &p)
{
    std::vector<XmlNode *> texts;
    collectTexts(const_cast<XmlNode &>(p), texts);
    QString s;
    for (const XmlNode *t : texts)
        s += t->allText();
    return s;
}

void setNodeText(XmlNode &t, const QString &text)
{
    t.children.clear();
    if (!text.isEmpty())
        t.children.push_back(XmlNode::textNode(text));
    // Without xml:space="preserve" a word processor drops leading and trailing blanks, and text
    // cut around a field marker often starts or ends with one.
    t.setAttr(QStringLiteral("xml:space"), QStringLiteral("preserve"));
}

XmlNode textElement(const QString &text)
{
    XmlNode t = XmlNode::element(QStringLiteral("w:t"));
    setNodeText(t, text);
    return t;
}

// Every paragraph below node (including nested ones), deepest first is not needed: the
// callback gets each paragraph once.
void forEachParagraph(XmlNode &node, const std::function<void(XmlNode &)> &f)
{
    if (node.kind != XmlNode::Element)
        return;
    if (node.name == QLatin1String("w:p"))
        f(node);
    // The callback runs before the descent, so it may replace the paragraph's children; the loop
    // then walks the new ones.
    for (auto &c : node.children)
        forEachParagraph(c, f);
}

// A word processor splits text into runs as it pleases ("{{na" + "me}}"). Joins every field
// marker of a paragraph into the first text element it starts in, so filling can work on
// single text elements.
void joinSplitFields(XmlNode &paragraph)
{
    std::vector<XmlNode *> texts;
    collectTexts(paragraph, texts);
    if (texts.size() < 2)
        return;
    // The texts are laid end to end, and starts holds each element's offset in that string, so a
    // match position can be traced back to an element.
    QString full;
    std::vector<int> starts;
    for (XmlNode *t : texts) {
        starts.push_back(full.size());
        full += t->allText();
    }
    QVector<QRegularExpressionMatch> matches;
    auto it = fieldRe().globalMatch(full);
    while (it.hasNext())
        matches.append(it.next());
    auto indexAt = [&](int pos) {
        int i = int(texts.size()) - 1;
        while (i > 0 && starts[size_t(i)] > pos)
            --i;
        // an empty text element shares its start with the next one: take the one holding pos
        while (i < int(texts.size()) - 1 && starts[size_t(i)] + texts[size_t(i)]->allText().size() <= pos)
            ++i;
        return i;
    };
    // Goes from the last marker to the first: rewriting one changes only text from its own start
    // onwards, so the offsets of the earlier markers still hold.
    for (int m = matches.size() - 1; m >= 0; --m) {
        const int s = matches[m].capturedStart();
        const int e = matches[m].capturedEnd();
        const int a = indexAt(s);
        // Looks up the marker's last character, not the position after it, which may already
        // belong to the next element.
        const int b = indexAt(e - 1);
        if (a == b)
            continue;
        XmlNode *ta = texts[size_t(a)];
        // Example: "{{na" and "me}} x" start at 0 and 4, and the marker spans 0 to 8. The first
        // element becomes "{{name}}" and the second keeps its text from 8 - 4 = 4 onwards, " x".
        // Elements in between are emptied but stay in place. The joined marker takes the
        // formatting of the run it starts in.
        setNodeText(*ta, ta->allText().left(s - starts[size_t(a)]) + matches[m].captured(0));
        for (int k = a + 1; k < b; ++k)
            setNodeText(*texts[size_t(k)], QString());
        XmlNode *tb = texts[size_t(b)];
        setNodeText(*tb, tb->allText().mid(e - starts[size_t(b)]));
    }
}

// Removes bookmarks (a pasted copy would repeat their names) and proofing marks.
void stripBookmarks(XmlNode &node)
{
    auto &kids = node.children;
    kids.erase(std::remove_if(kids.begin(), kids.end(), [](const XmlNode &c) {
                   return c.kind == XmlNode::Element
                       && (c.name == QLatin1String("w:bookmarkStart") || c.name == QLatin1String("w:bookmarkEnd")
                           || c.name == QLatin1String("w:proofErr"));
               }),
               kids.end());
    for (auto &c : kids)
        stripBookmarks(c);
}

// Names of the fields found in an item or in the page headers. setValue checks against them, so a
// misspelt field name fails at once instead of leaving a gap in the document.
struct FieldSet
{
    QSet<QString> text;
    QSet<QString> pictures;
};

// Normalises the paragraphs below node and records their fields; a picture field must
// stand alone in its paragraph.
void prepareFields(XmlNode &node, FieldSet &fields, const QString &where)
{
    forEachParagraph(node, [&](XmlNode &p) {
        // Has to come first: the text elements must hold whole markers before filling, which looks
        // at one element at a time.
        joinSplitFields(p);
        const QString text = paragraphText(p);
        const auto pic = pictureParagraphRe().match(text.trimmed());
        if (pic.hasMatch()) {
            fields.pictures.insert(pic.captured(1));
            return;
        }
        auto it = fieldRe().globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            // A "%" marker that reaches this point has other text beside it, since the case of a
            // marker alone returned above. In the message "%%1" yields a literal percent sign
            // followed by the name, as in "{{%logo}}".
            if (!m.captured(1).isEmpty())
                fail(QStringLiteral("picture field {{%%1}} in %2 must stand alone in its paragraph").arg(m.captured(2), where));
            fields.text.insert(m.captured(2));
        }
    });
    // One name cannot serve both kinds, because setValue decides by the name alone whether a value
    // is text or the path of a picture.
    for (const QString &f : fields.text)
        if (fields.pictures.contains(f))
            fail(QStringLiteral("field \"%1\" in %2 is both a text and a picture field").arg(f, where));
}

// A minus sign stays on the line of its figure: a word joiner (U+2060, shown as nothing) follows
// every "-" that begins a figure ("变动为-0.10%", a cell "-900"). A "-" between letters or digits
// ("2026-09-30", "005L-CT001") is a hyphen and may still end a line.
QString bindMinusSigns(const QString &value)
{
    // A Chinese character counts as neither, so the minus in "为-0.10%" is bound to its figure,
    // while the one in "5-3" stays an ordinary hyphen.
    auto latinOrDigit = [](QChar c) { return c.isDigit() || (c.unicode() < 0x80 && c.isLetter()); };
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        out += value.at(i);
        if (value.at(i) == QLatin1Char('-') && i + 1 < value.size() && value.at(i + 1).isDigit()
            && (i == 0 || !latinOrDigit(value.at(i - 1))))
            out += QChar(0x2060);
    }
    return out;
}

// Replaces the field markers of every text element below node by their values; "\n" in a
// value is a line break, "\t" a tab, other control characters are dropped.
void fillTextFields(XmlNode &node, const QMap<QString, QString> &values)
{
    if (node.kind != XmlNode::Element)
        return;
    if (node.name != QLatin1String("w:r")) {
        for (auto &c : node.children)
            fillTextFields(c, values);
        return;
    }
    // The run's children are rebuilt because one text element can turn into several siblings. "A
    // {{x}}" with the value "1\n2" gives the texts "A " and "1", a w:br and the text "2". All stay
    // inside the same run and so keep its formatting.
    std::vector<XmlNode> out;
    for (auto &c : node.children) {
        if (!c.isElement(QStringLiteral("w:t")) || !c.allText().contains(QLatin1String("{{"))) {
            out.push_back(std::move(c));
            continue;
        }
        const QString text = c.allText();
        // Braces that form no complete marker are ordinary text and stay as they are.
        if (!fieldRe().match(text).hasMatch()) {
            out.push_back(std::move(c));
            continue;
        }
        int pos = 0;
        auto it = fieldRe().globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            if (m.capturedStart() > pos)
                out.push_back(textElement(text.mid(pos, m.capturedStart() - pos)));
            pos = m.capturedEnd();
            // A field without a value becomes empty, so its marker disappears. Markers inside a
            // value are not expanded, because the scan runs over the template's text only.
            const QString value = bindMinusSigns(docx::stripInvalidXmlChars(values.value(m.captured(2))));
            QString piece;
            auto flush = [&]() {
                if (!piece.isEmpty())
                    out.push_back(textElement(piece));
                piece.clear();
            };
            for (const QChar ch : value) {
                if (ch == QLatin1Char('\n')) {
                    flush();
                    out.push_back(XmlNode::element(QStringLiteral("w:br")));
                } else if (ch == QLatin1Char('\t')) {
                    flush();
                    out.push_back(XmlNode::element(QStringLiteral("w:tab")));
                } else if (ch != QLatin1Char('\r')) {
                    // Carriage returns are skipped, so "\r\n" gives one line break, not two.
                    piece += ch;
                }
            }
            flush();
        }
        if (pos < text.size())
            out.push_back(textElement(text.mid(pos)));
    }
    node.children = std::move(out);
}

// Returns a zero-based outline level, or -1 for a paragraph that is no heading. A level set on the
// paragraph itself wins over the one of its style.
int outlineLevelOf(const XmlNode &p, const QHash<QString, int> &styleLevels)
{
    const XmlNode *pPr = p.child(QStringLiteral("w:pPr"));
    if (!pPr)
        return -1;
    if (const XmlNode *lvl = pPr->child(QStringLiteral("w:outlineLvl")))
        return lvl->attr(QStringLiteral("w:val")).toInt();
    if (const XmlNode *style = pPr->child(QStringLiteral("w:pStyle")))
        return styleLevels.value(style->attr(QStringLiteral("w:val")), -1);
    return -1;
}

} // namespace

// Handles 1 to 99; other numbers come back in digits. The leading "一" is left out for the tens
// from 10 to 19: 10 gives "十", 12 gives "十二", 20 gives "二十" and 21 gives "二十一".
QString WordTemplateWriter::chineseNumber(int n)
{
    static const QString digits = QStringLiteral("一二三四五六七八九");
    if (n < 1 || n > 99)
        return QString::number(n);
    if (n < 10)
        return digits.at(n - 1);
    const int tens = n / 10, ones = n % 10;
    return (tens > 1 ? QString(digits.at(tens - 1)) : QString()) + QStringLiteral("十")
           + (ones > 0 ? QString(digits.at(ones - 1)) : QString());
}

namespace {

// Field characters, breaks and drawings may not stand directly in a paragraph; this wraps them in
// the run they need.
XmlNode run(XmlNode child)
{
    XmlNode r = XmlNode::element(QStringLiteral("w:r"));
    r.appendChild(std::move(child));
    return r;
}

XmlNode fldChar(const char *type)
{
    XmlNode f = XmlNode::element(QStringLiteral("w:fldChar"));
    f.setAttr(QStringLiteral("w:fldCharType"), QLatin1String(type));
    return run(std::move(f));
}

// Finds the run index and kind of the field characters in a paragraph's direct runs.
int findFldChar(const XmlNode &p, const QString &type, int from = 0)
{
    // Only runs that are direct children count, so field characters inside a hyperlink are not
    // seen.
    for (int i = from; i < int(p.children.size()); ++i) {
        const XmlNode &r = p.children[size_t(i)];
        if (!r.isElement(QStringLiteral("w:r")))
            continue;
        const XmlNode *f = r.child(QStringLiteral("w:fldChar"));
        if (f && f->attr(QStringLiteral("w:fldCharType")) == type)
            return i;
    }
    return -1;
}

} // namespace

// Holds two kinds of state: what load read from the template, and the document being built from
// it. Pasting changes only the second kind, and save changes neither, so a document can be saved,
// extended and saved again.
struct WordTemplateWriter::Impl
{
    struct Item
    {
        std::vector<XmlNode> body;
        FieldSet fields;
        // True when the item ends in a table with at least one row. Pasting such an item
        // repeatedly then extends one table.
        bool tableRow = false;
    };
    struct Picture
    {
        // PNG data, whatever format the picture file had; readPicture converts other formats.
        QByteArray png;
        QSize size;
    };
    struct Media
    {
        QString id;
        QString part;
        QByteArray png;
    };
    // A header or footer part. The document keeps its field markers, and save fills a copy.
    struct HeaderPart
    {
        QString part;
        XmlDocument doc;
    };

    bool loaded = false;
    QString templatePath;
    docx::Package package;
    QString documentPart;
    XmlDocument documentXml; // the template's document with an empty body
    XmlNode sectPr;
    bool hasSectPr = false;
    qint64 textWidthTwips = 8306;
    QMap<QString, Item> items;
    std::vector<HeaderPart> headers;
    FieldSet headerFields;
    QHash<QString, int> styleLevels;
    QHash<int, QString> tocStyles; // outline level -> style of its contents entries
    // Relationship ids of the template's document and of the pictures pasted so far; freshRelId
    // avoids them.
    QSet<QString> usedRelIds;
    QSet<QString> usedPartNames;
    int firstDrawingId = 1;

    // the document under construction
    std::vector<XmlNode> body;
    // The item whose table ends the body and may still grow; empty when the last paste was not of
    // a table item.
    QString openTableItem;
    int nextDrawingId = 1;
    QHash<QString, QMap<QString, QString>> values;
    QHash<QString, QMap<QString, Picture>> pictures;
    QMap<QString, QString> headerValues;
    // 0 saves without a request to refresh fields on opening; 1 and 2 both write the request.
    int tocMethod = 1;
    std::vector<Media> media;
    // Maps the SHA-1 of a picture's data to its relationship id, so the same picture pasted many
    // times is stored once.
    QHash<QByteArray, QString> mediaByHash;

    void requireLoaded() const
    {
        if (!loaded)
            fail(QStringLiteral("no Word template loaded"));
    }

    // The reference points into items and is valid until the next load.
    const Item &itemNamed(const QString &name) const
    {
        auto it = items.constFind(name);
        if (it == items.constEnd())
            fail(QStringLiteral("template %1 has no item \"%2\"").arg(QFileInfo(templatePath).fileName(), name));
        return it.value();
    }

    // The relationships of "word/document.xml" are kept in "word/_rels/document.xml.rels".
    static QString relsPathOf(const QString &part)
    {
        const QFileInfo fi(part);
        const QString dir = fi.path() == QLatin1String(".") ? QString() : fi.path() + QLatin1Char('/');
        return dir + QStringLiteral("_rels/") + fi.fileName() + QStringLiteral(".rels");
    }

    // Turns a relationship target into a part name without a leading slash. From
    // "word/document.xml", "media/a.png" gives "word/media/a.png", "../b.xml" gives "b.xml" and
    // "/word/c.xml" gives "word/c.xml". A ".." above the package root is ignored.
    static QString resolveTarget(const QString &sourcePart, const QString &target)
    {
        if (target.startsWith(QLatin1Char('/')))
            return target.mid(1);
        const QString dir = QFileInfo(sourcePart).path();
        QString joined = dir == QLatin1String(".") ? target : dir + QLatin1Char('/') + target;
        QStringList out;
        for (const QString &s : joined.split(QLatin1Char('/'))) {
            if (s == QLatin1String(".."))
            {
                if (!out.isEmpty()) out.removeLast();
            } else if (!s.isEmpty() && s != QLatin1String(".")) {
                out << s;
            }
        }
        return out.join(QLatin1Char('/'));
    }

    XmlDocument parsePart(const QString &part) const
    {
        XmlDocument doc;
        QString error;
        if (!package.contains(part))
            fail(QStringLiteral("template %1 lacks the part %2").arg(templatePath, part));
        if (!docx::parseXml(package.part(part), doc, &error))
            fail(QStringLiteral("template %1: part %2 is not well-formed XML: %3").arg(templatePath, part, error));
        return doc;
    }

    void load(const QString &path)
    {
        // Everything is read into a new object that replaces this one only at the end. A failing
        // load therefore leaves the current template and document untouched, while a successful
        // one discards the body, values and pictures collected so far.
        Impl fresh;
        fresh.templatePath = path;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read Word template %1: %2").arg(path, file.errorString()));
        const QByteArray bytes = file.readAll();
        QString error;
        if (!fresh.package.read(bytes, &error))
            fail(QStringLiteral("Word template %1 is not a .docx package: %2").arg(path, error));
        fresh.readStructure();
        fresh.loaded = true;
        *this = std::move(fresh);
    }

    void readStructure()
    {
        // main document part, through the package relationships
        documentPart = QStringLiteral("word/document.xml");
        if (package.contains(QStringLiteral("_rels/.rels"))) {
            const XmlDocument rels = parsePart(QStringLiteral("_rels/.rels"));
            for (const auto &r : rels.root.children)
                if (r.isElement(QStringLiteral("Relationship")) && r.attr(QStringLiteral("Type")).endsWith(QLatin1String("/officeDocument")))
                    documentPart = resolveTarget(QString(), r.attr(QStringLiteral("Target")));
        }
        documentXml = parsePart(documentPart);
        XmlNode &root = documentXml.root;
        // Element names are compared as literal strings throughout, so a document that binds
        // another prefix to the Word namespace could not be read and is refused here.
        if (root.name != QLatin1String("w:document") || root.attr(QStringLiteral("xmlns:w")) != ns::wordMain)
            fail(QStringLiteral("template %1: %2 is not a Word document body with the usual \"w\" prefix").arg(templatePath, documentPart));
        XmlNode *bodyNode = root.child(QStringLiteral("w:body"));
        if (!bodyNode)
            fail(QStringLiteral("template %1 has no document body").arg(templatePath));

        // Drawing ids for pasted content start above the highest id in the template. The scan must
        // come before the body is emptied below.
        forEachElement(root, [&](const XmlNode &n) {
            if (n.name == QLatin1String("wp:docPr"))
                firstDrawingId = qMax(firstDrawingId, n.attr(QStringLiteral("id")).toInt() + 1);
        });

        // A null string means "outside any item". Names captured by the marker regex have at least
        // one character, so they are never null.
        QString current;
        Item item;
        for (auto &child : bodyNode->children) {
            if (child.kind != XmlNode::Element)
                continue;
            if (child.name == QLatin1String("w:sectPr")) {
                // The body's own section properties hold page size, margins and header references.
                // They are kept apart because save must put them back as the last child of the
                // body.
                sectPr = child;
                hasSectPr = true;
                continue;
            }
            if (child.name == QLatin1String("w:p")) {
                const QString text = paragraphText(child).trimmed();
                const auto start = itemStartRe().match(text);
                if (start.hasMatch()) {
                    // Items do not nest. Without this check a forgotten end marker would silently
                    // drop the content gathered for the first item.
                    if (!current.isNull())
                        fail(QStringLiteral("template %1: item \"%2\" starts inside item \"%3\"").arg(templatePath, start.captured(1), current));
                    current = start.captured(1);
                    if (current == kHeaderItem)
                        fail(QStringLiteral("template %1: item \"_header\" belongs in the page header").arg(templatePath));
                    if (items.contains(current))
                        fail(QStringLiteral("template %1: item \"%2\" is defined twice").arg(templatePath, current));
                    item = Item();
                    continue;
                }
                if (itemEndRe().match(text).hasMatch()) {
                    if (current.isNull())
                        fail(QStringLiteral("template %1: \"[[/item]]\" without an item").arg(templatePath));
                    finishItem(current, item);
                    current = QString();
                    continue;
                }
            }
            // Content between items is dropped, so a template may hold notes there.
            if (!current.isNull())
                item.body.push_back(child);
        }
        if (!current.isNull())
            fail(QStringLiteral("template %1: item \"%2\" is not closed by \"[[/item]]\"").arg(templatePath, current));
        // Keeps the root with its namespace declarations and an empty body, which save fills.
        bodyNode->children.clear();

        readTextWidth();
        readStyles();
        readHeaders();
        nextDrawingId = firstDrawingId;
    }

    void finishItem(const QString &name, Item &item)
    {
        const QString where = QStringLiteral("item \"%1\"").arg(name);
        // Done once at load, so each paste copies nodes whose bookmarks are gone and whose markers
        // are already joined.
        for (auto &n : item.body) {
            stripBookmarks(n);
            prepareFields(n, item.fields, where);
        }
        const XmlNode *last = item.body.empty() ? nullptr : &item.body.back();
        // Decided on the template's nodes, before filling. A picture that framePicture later puts
        // into a table does not make its item a table item.
        item.tableRow = last && last->isElement(QStringLiteral("w:tbl")) && last->child(QStringLiteral("w:tr"));
        items.insert(name, item);
    }

    void readTextWidth()
    {
        if (!hasSectPr)
            return;
        const XmlNode *size = sectPr.child(QStringLiteral("w:pgSz"));
        const XmlNode *margins = sectPr.child(QStringLiteral("w:pgMar"));
        if (!size || !margins)
            return;
        const qint64 w = size->attr(QStringLiteral("w:w")).toLongLong();
        const qint64 width = w - margins->attr(QStringLiteral("w:left")).toLongLong() - margins->attr(QStringLiteral("w:right")).toLongLong();
        // A narrower or negative result is ignored and the default width stays. Example: a page of
        // 12240 with margins of 1440 on both sides gives 12240 - 2880 = 9360 twips.
        if (width > 720)
            textWidthTwips = width;
    }

    void readStyles()
    {
        const QString part = resolveTarget(documentPart, QStringLiteral("styles.xml"));
        if (!package.contains(part))
            return;
        const XmlDocument styles = parsePart(part);
        for (const auto &s : styles.root.children) {
            if (!s.isElement(QStringLiteral("w:style")) || s.attr(QStringLiteral("w:type")) != QLatin1String("paragraph"))
                continue;
            const QString id = s.attr(QStringLiteral("w:styleId"));
            if (const XmlNode *name = s.child(QStringLiteral("w:name"))) {
                static const QRegularExpression toc(QStringLiteral("^toc ([1-9])$"), QRegularExpression::CaseInsensitiveOption);
                const auto m = toc.match(name->attr(QStringLiteral("w:val")));
                // The name "toc 1" belongs to outline level 0, hence the minus one. The style id
                // is recorded because it may differ from the name, for example in a localised
                // template.
                if (m.hasMatch())
                    tocStyles.insert(m.captured(1).toInt() - 1, id);
            }
            if (const XmlNode *pPr = s.child(QStringLiteral("w:pPr")))
                if (const XmlNode *lvl = pPr->child(QStringLiteral("w:outlineLvl"))) {
                    // An explicit outline level takes precedence over the name "heading N", which
                    // is tried only for styles without one.
                    styleLevels.insert(id, lvl->attr(QStringLiteral("w:val")).toInt());
                    continue;
                }
            if (const XmlNode *name = s.child(QStringLiteral("w:name"))) {
                static const QRegularExpression heading(QStringLiteral("^heading ([1-9])$"), QRegularExpression::CaseInsensitiveOption);
                const auto m = heading.match(name->attr(QStringLiteral("w:val")));
                if (m.hasMatch())
                    styleLevels.insert(id, m.captured(1).toInt() - 1);
            }
        }
    }

    void readHeaders()
    {
        for (const QString &n : package.names())
            usedPartNames.insert(n.toLower());
        const QString relsPart = relsPathOf(documentPart);
        if (!package.contains(relsPart))
            return;
        const XmlDocument rels = parsePart(relsPart);
        for (const auto &r : rels.root.children) {
            if (!r.isElement(QStringLiteral("Relationship")))
                continue;
            // Recorded before the type check, because the id of any relationship is taken, not
            // only those of headers and footers.
            usedRelIds.insert(r.attr(QStringLiteral("Id")));
            const QString type = r.attr(QStringLiteral("Type"));
            if (!type.endsWith(QLatin1String("/header")) && !type.endsWith(QLatin1String("/footer")))
                continue;
            HeaderPart h;
            h.part = resolveTarget(documentPart, r.attr(QStringLiteral("Target")));
            h.doc = parsePart(h.part);
            stripBookmarks(h.doc.root);
            // All header and footer parts share one field set and one map of values, so a field
            // that occurs in several of them gets the same value everywhere.
            prepareFields(h.doc.root, headerFields, QStringLiteral("the page header"));
            if (!headerFields.pictures.isEmpty())
                fail(QStringLiteral("template %1: the page header cannot hold picture fields").arg(templatePath));
            headers.push_back(std::move(h));
        }
    }

    // ---- filling ----

    void setValue(const QString &item, const QString &field, const QString &value)
    {
        requireLoaded();
        // Header values are not tied to a paste. They last until the next load, and the latest
        // value of a field counts when the document is saved.
        if (item == kHeaderItem) {
            if (!headerFields.text.contains(field))
                fail(QStringLiteral("the page header of template %1 has no field \"%2\"").arg(QFileInfo(templatePath).fileName(), field));
            headerValues.insert(field, value);
            return;
        }
        const Item &it = itemNamed(item);
        if (it.fields.pictures.contains(field)) {
            // An empty path takes the picture back; the paste then leaves an empty paragraph in
            // its place.
            if (value.isEmpty()) {
                pictures[item].remove(field);
                return;
            }
            // The file is read now, not at paste, so a missing or damaged picture fails here with
            // its field named, and later changes to the file have no effect.
            pictures[item].insert(field, readPicture(value, item, field));
            return;
        }
        if (!it.fields.text.contains(field))
            fail(QStringLiteral("item \"%1\" of template %2 has no field \"%3\"").arg(item, QFileInfo(templatePath).fileName(), field));
        values[item].insert(field, value);
    }

    static Picture readPicture(const QString &path, const QString &item, const QString &field)
    {
        QFile file(path);
        if (!file.exists())
            fail(QStringLiteral("picture %1 for field \"%2\" of item \"%3\" does not exist").arg(path, field, item));
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read picture %1: %2").arg(path, file.errorString()));
        Picture pic;
        pic.png = file.readAll();
        QImage image;
        // Also guarantees a width above zero, by which drawingRun divides.
        if (!image.loadFromData(pic.png) || image.isNull() || image.width() <= 0 || image.height() <= 0)
            fail(QStringLiteral("picture %1 for field \"%2\" of item \"%3\" is not a readable image").arg(path, field, item));
        pic.size = image.size();
        // Media parts are stored as .png with the content type image/png, so anything without the
        // PNG signature is converted. PNG files are kept byte for byte.
        if (!pic.png.startsWith("\x89PNG\r\n\x1a\n")) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG"))
                fail(QStringLiteral("cannot convert picture %1 to PNG").arg(path));
            pic.png = png;
        }
        return pic;
    }

    XmlNode drawingRun(const Picture &pic, const QString &relId, int drawingId)
    {
        // The picture always spans the text width and its height follows the proportions. With
        // 8306 twips cx is 8306 * 635 = 5274310 EMU, and a picture of 800 by 400 pixels gets cy =
        // 5274310 * 400 / 800 = 2637155. Multiplying before dividing keeps the precision.
        const qint64 cx = textWidthTwips * kEmuPerTwip;
        const qint64 cy = cx * pic.size.height() / pic.size.width();
        const QString scx = QString::number(cx), scy = QString::number(cy);
        XmlNode drawing = XmlNode::element(QStringLiteral("w:drawing"));
        XmlNode &inl = drawing.appendElement(QStringLiteral("wp:inline"));
        for (const char *a : {"distT", "distB", "distL", "distR"})
            inl.setAttr(QLatin1String(a), QStringLiteral("0"));
        // Each reference is used up before its next sibling is appended, since that append may
        // move the earlier nodes. Keep this order when adding elements; the schema fixes it as
        // well.
        XmlNode &extent = inl.appendElement(QStringLiteral("wp:extent"));
        extent.setAttr(QStringLiteral("cx"), scx);
        extent.setAttr(QStringLiteral("cy"), scy);
        XmlNode &effect = inl.appendElement(QStringLiteral("wp:effectExtent"));
        for (const char *a : {"l", "t", "r", "b"})
            effect.setAttr(QLatin1String(a), QStringLiteral("0"));
        XmlNode &docPr = inl.appendElement(QStringLiteral("wp:docPr"));
        docPr.setAttr(QStringLiteral("id"), QString::number(drawingId));
        docPr.setAttr(QStringLiteral("name"), QStringLiteral("Picture %1").arg(drawingId));
        XmlNode &locks = inl.appendElement(QStringLiteral("wp:cNvGraphicFramePr")).appendElement(QStringLiteral("a:graphicFrameLocks"));
        // The prefixes "a" and "pic" are declared on the elements that use them, so the template's
        // root need not know them. "wp" and "r" are declared on the root by save.
        locks.setAttr(QStringLiteral("xmlns:a"), ns::drawing);
        locks.setAttr(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
        XmlNode &graphic = inl.appendElement(QStringLiteral("a:graphic"));
        graphic.setAttr(QStringLiteral("xmlns:a"), ns::drawing);
        XmlNode &data = graphic.appendElement(QStringLiteral("a:graphicData"));
        data.setAttr(QStringLiteral("uri"), ns::picture);
        XmlNode &picNode = data.appendElement(QStringLiteral("pic:pic"));
        picNode.setAttr(QStringLiteral("xmlns:pic"), ns::picture);
        XmlNode &nv = picNode.appendElement(QStringLiteral("pic:nvPicPr"));
        XmlNode &cNvPr = nv.appendElement(QStringLiteral("pic:cNvPr"));
        cNvPr.setAttr(QStringLiteral("id"), QString::number(drawingId));
        cNvPr.setAttr(QStringLiteral("name"), QStringLiteral("Picture %1").arg(drawingId));
        nv.appendElement(QStringLiteral("pic:cNvPicPr"));
        XmlNode &fill = picNode.appendElement(QStringLiteral("pic:blipFill"));
        fill.appendElement(QStringLiteral("a:blip")).setAttr(QStringLiteral("r:embed"), relId);
        fill.appendElement(QStringLiteral("a:stretch")).appendElement(QStringLiteral("a:fillRect"));
        XmlNode &sp = picNode.appendElement(QStringLiteral("pic:spPr"));
        XmlNode &xfrm = sp.appendElement(QStringLiteral("a:xfrm"));
        XmlNode &off = xfrm.appendElement(QStringLiteral("a:off"));
        off.setAttr(QStringLiteral("x"), QStringLiteral("0"));
        off.setAttr(QStringLiteral("y"), QStringLiteral("0"));
        XmlNode &ext = xfrm.appendElement(QStringLiteral("a:ext"));
        ext.setAttr(QStringLiteral("cx"), scx);
        ext.setAttr(QStringLiteral("cy"), scy);
        XmlNode &geom = sp.appendElement(QStringLiteral("a:prstGeom"));
        geom.setAttr(QStringLiteral("prst"), QStringLiteral("rect"));
        geom.appendElement(QStringLiteral("a:avLst"));
        return run(std::move(drawing));
    }

    // Fills a copy of an item's body. New media go to newMedia (committed by the caller
    // only when the whole paste succeeds).
    std::vector<XmlNode> fillItem(const QString &name, const Item &item, std::vector<Media> &newMedia,
                                  QHash<QByteArray, QString> &newHashes, int &drawingId)
    {
        std::vector<XmlNode> out = item.body;
        const QMap<QString, QString> vals = values.value(name);
        const QMap<QString, Picture> pics = pictures.value(name);
        for (auto &node : out) {
            // Each paste copies the same template drawings, so they get new ids; equal ids in one
            // document can make Word report it as damaged.
            forEachElement(node, [&](XmlNode &n) {
                if (n.name == QLatin1String("wp:docPr"))
                    n.setAttr(QStringLiteral("id"), QString::number(drawingId++));
            });
            if (!item.fields.pictures.isEmpty()) {
                forEachParagraph(node, [&](XmlNode &p) {
                    const auto m = pictureParagraphRe().match(paragraphText(p).trimmed());
                    if (!m.hasMatch())
                        return;
                    std::vector<XmlNode> kept;
                    for (auto &c : p.children)
                        if (c.isElement(QStringLiteral("w:pPr")))
                            kept.push_back(std::move(c));
                    // Keeps only the paragraph's properties, so the marker disappears even when no
                    // picture was set, while alignment and spacing remain.
                    p.children = std::move(kept);
                    auto pic = pics.constFind(m.captured(1));
                    if (pic == pics.constEnd())
                        return;
                    const QByteArray hash = QCryptographicHash::hash(pic->png, QCryptographicHash::Sha1);
                    // Looks first among the pictures of earlier pastes, then among those of this
                    // one, so two fields of an item with the same picture share one part.
                    QString relId = mediaByHash.value(hash, newHashes.value(hash));
                    if (relId.isEmpty()) {
                        Media m2;
                        m2.id = freshRelId(newMedia);
                        m2.part = freshMediaPart(newMedia);
                        m2.png = pic->png;
                        relId = m2.id;
                        newHashes.insert(hash, relId);
                        newMedia.push_back(std::move(m2));
                    }
                    p.appendChild(drawingRun(*pic, relId, drawingId++));
                });
            }
            // Must follow the picture step: fieldRe matches picture markers too, so filling text
            // first would replace them with nothing. Framing comes last, when the paragraph is
            // complete.
            fillTextFields(node, vals);
            if (node.isElement(QStringLiteral("w:p")) && !item.fields.pictures.isEmpty())
                framePicture(node);
        }
        return out;
    }

    // A picture of its own paragraph goes into a one-cell table without borders whose row
    // does not split. A word processor moves such a frame to the next page whole, and a
    // heading that keeps with the next paragraph moves with it; LibreOffice lets a bare
    // picture paragraph go to the next page alone and leaves the heading behind.
    void framePicture(XmlNode &paragraph) const
    {
        // Pictures inside a template's own table never reach this point, because fillItem passes
        // only top-level paragraphs.
        bool drawing = false;
        forEachElement(paragraph, [&drawing](const XmlNode &n) {
            if (n.name == QLatin1String("w:drawing"))
                drawing = true;
        });
        if (!drawing)
            return;
        auto attr = [](XmlNode &n, const char *name, const QString &value) -> XmlNode & {
            n.setAttr(QLatin1String(name), value);
            return n;
        };
        // Table, grid column and cell all get the full text width, and the cell margins are zero;
        // otherwise a picture as wide as the text would not fit into its cell.
        const QString width = QString::number(textWidthTwips);
        XmlNode tbl = XmlNode::element(QStringLiteral("w:tbl"));
        XmlNode &tblPr = tbl.appendElement(QStringLiteral("w:tblPr"));
        XmlNode &tblW = tblPr.appendElement(QStringLiteral("w:tblW"));
        attr(attr(tblW, "w:w", width), "w:type", QStringLiteral("dxa"));
        attr(tblPr.appendElement(QStringLiteral("w:jc")), "w:val", QStringLiteral("center"));
        XmlNode &borders = tblPr.appendElement(QStringLiteral("w:tblBorders"));
        for (const char *side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
            attr(borders.appendElement(QLatin1String(side)), "w:val", QStringLiteral("nil"));
        attr(tblPr.appendElement(QStringLiteral("w:tblLayout")), "w:type", QStringLiteral("fixed"));
        XmlNode &margins = tblPr.appendElement(QStringLiteral("w:tblCellMar"));
        for (const char *side : {"w:left", "w:right"})
            attr(attr(margins.appendElement(QLatin1String(side)), "w:w", QStringLiteral("0")), "w:type", QStringLiteral("dxa"));
        attr(tbl.appendElement(QStringLiteral("w:tblGrid")).appendElement(QStringLiteral("w:gridCol")), "w:w", width);
        XmlNode &tr = tbl.appendElement(QStringLiteral("w:tr"));
        tr.appendElement(QStringLiteral("w:trPr")).appendElement(QStringLiteral("w:cantSplit"));
        XmlNode &tc = tr.appendElement(QStringLiteral("w:tc"));
        XmlNode &tcW = tc.appendElement(QStringLiteral("w:tcPr")).appendElement(QStringLiteral("w:tcW"));
        attr(attr(tcW, "w:w", width), "w:type", QStringLiteral("dxa"));
        // The paragraph is moved into the cell before the finished table takes its place in the
        // caller's node; the other way round would lose it.
        tc.appendChild(std::move(paragraph));
        paragraph = std::move(tbl);
    }

    QString freshRelId(const std::vector<Media> &pending) const
    {
        // Pending pictures are checked as well, because they enter usedRelIds only when the paste
        // is committed.
        for (int n = int(media.size() + pending.size()) + 1;; ++n) {
            const QString id = QStringLiteral("rIdPic%1").arg(n);
            bool taken = usedRelIds.contains(id);
            for (const auto &m : pending)
                taken = taken || m.id == id;
            if (!taken)
                return id;
        }
    }

    QString freshMediaPart(const std::vector<Media> &pending) const
    {
        const QString dir = QFileInfo(documentPart).path();
        for (int n = int(media.size() + pending.size()) + 1;; ++n) {
            const QString part = dir + QStringLiteral("/media/picture%1.png").arg(n);
            bool taken = usedPartNames.contains(part.toLower());
            for (const auto &m : pending)
                taken = taken || m.part == part;
            if (!taken)
                return part;
        }
    }

    void pasteItem(const QString &name)
    {
        requireLoaded();
        if (name == kHeaderItem)
            return; // the page header is filled when the document is saved
        const Item &item = itemNamed(name);
        // New pictures, hashes and the id counter stay in locals while fillItem works, so a
        // failure there leaves the document as it was.
        std::vector<Media> newMedia;
        QHash<QByteArray, QString> newHashes;
        int drawingId = nextDrawingId;
        std::vector<XmlNode> filled = fillItem(name, item, newMedia, newHashes, drawingId);

        // nothing below can fail: commit
        const bool extend = item.tableRow && openTableItem == name && !body.empty() && body.back().isElement(QStringLiteral("w:tbl"));
        if (extend) {
            // Only the last row of the filled copy is added. For an item with a title row and a
            // data row, the first paste brings the whole table and a second one directly after it
            // adds just another data row. Pasting another item in between starts a new table.
            XmlNode &table = filled.back();
            for (auto it = table.children.rbegin(); it != table.children.rend(); ++it)
                if (it->isElement(QStringLiteral("w:tr"))) {
                    body.back().appendChild(std::move(*it));
                    break;
                }
        } else {
            // two tables in a row would run into one
            if (!filled.empty() && filled.front().isElement(QStringLiteral("w:tbl")) && !body.empty() && body.back().isElement(QStringLiteral("w:tbl")))
                body.push_back(XmlNode::element(QStringLiteral("w:p")));
            for (auto &n : filled)
                body.push_back(std::move(n));
        }
        // Any other item resets this, so the table before it is closed for good.
        openTableItem = item.tableRow ? name : QString();
        for (auto &m : newMedia) {
            usedRelIds.insert(m.id);
            media.push_back(std::move(m));
        }
        for (auto it = newHashes.constBegin(); it != newHashes.constEnd(); ++it)
            mediaByHash.insert(it.key(), it.value());
        nextDrawingId = drawingId;
        // A paste uses up the item's values. The next paste starts with empty fields, so nothing
        // carries over from one table row to the next.
        values.remove(name);
        pictures.remove(name);
    }

    // ---- saving ----

    // Numbers the headings in the order they stand: in a heading's text "{#}" becomes its
    // number among the headings of its level since the last heading of a higher level, in
    // Chinese numerals, and "{#1}" the same number in digits. A heading without either
    // still counts, so literal numbers that a value brings stay in step.
    void numberHeadings(std::vector<XmlNode> &nodes) const
    {
        // One counter per level. The resize drops the counters of deeper levels, which restarts
        // them, and fills skipped levels with zero. Headings of levels 0, 1, 1, 0, 1 get the
        // numbers 1, 1, 2, 2, 1.
        std::vector<int> counters;
        for (auto &p : nodes) {
            if (!p.isElement(QStringLiteral("w:p")))
                continue;
            const int level = outlineLevelOf(p, styleLevels);
            // Nine levels count, 0 to 8; a w:outlineLvl of 9 marks body text.
            if (level < 0 || level > 8)
                continue;
            counters.resize(size_t(level) + 1, 0);
            const int n = ++counters[size_t(level)];
            std::vector<XmlNode *> texts;
            collectTexts(p, texts);
            // Works per text element, so "{#}" must stand whole in one of them; joinSplitFields
            // joins only the "{{...}}" markers.
            for (XmlNode *t : texts) {
                QString text = t->allText();
                if (!text.contains(QLatin1String("{#")))
                    continue;
                text.replace(QStringLiteral("{#1}"), QString::number(n));
                text.replace(QStringLiteral("{#}"), WordTemplateWriter::chineseNumber(n));
                setNodeText(*t, text);
            }
        }
    }

    // Writes the table of contents in place of the contents field: one entry per heading,
    // linked to it, with a page reference field. The entries stand as ordinary paragraphs,
    // not as the contents field's result: a word processor may keep a contents field's
    // result as it was saved (LibreOffice does), while it lays out a page reference outside
    // one with the page it finds, and refreshes it when asked to on opening.
    void fillTableOfContents(std::vector<XmlNode> &nodes)
    {
        // a word processor may wrap the contents in a content control: unwrap it
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!nodes[i].isElement(QStringLiteral("w:sdt")) || !bodyHasToc({nodes[i]}))
                continue;
            XmlNode *content = nodes[i].child(QStringLiteral("w:sdtContent"));
            if (!content)
                continue;
            // The children are moved out before the control is erased, because erasing it destroys
            // the node they belong to. They are then inserted in their old order where it stood.
            std::vector<XmlNode> inner = std::move(content->children);
            nodes.erase(nodes.begin() + long(i));
            for (auto &n : inner)
                if (n.kind == XmlNode::Element)
                    nodes.insert(nodes.begin() + long(i++), std::move(n));
            break;
        }
        // Takes the first top-level paragraph with a direct run whose field instruction starts
        // with "TOC".
        int beginPara = -1;
        for (int i = 0; i < int(nodes.size()) && beginPara < 0; ++i) {
            const XmlNode &p = nodes[size_t(i)];
            if (!p.isElement(QStringLiteral("w:p")))
                continue;
            for (const auto &r : p.children)
                if (r.isElement(QStringLiteral("w:r")))
                    if (const XmlNode *instr = r.child(QStringLiteral("w:instrText")))
                        if (instr->allText().trimmed().startsWith(QLatin1String("TOC")))
                            beginPara = i;
        }
        if (beginPara < 0)
            return;
        XmlNode &first = nodes[size_t(beginPara)];
        const int separate = findFldChar(first, QStringLiteral("separate"));
        // A field without a "separate" mark in this paragraph is left as it stands; the same goes
        // for one whose end is not found below.
        if (separate < 0)
            return;
        // the paragraph holding the end of the field
        int endPara = -1, endRun = -1;
        for (int i = beginPara; i < int(nodes.size()) && endPara < 0; ++i) {
            if (!nodes[size_t(i)].isElement(QStringLiteral("w:p")))
                continue;
            // In the first paragraph the search starts behind the "separate" mark, in later ones
            // at their first child.
            const int r = findFldChar(nodes[size_t(i)], QStringLiteral("end"), i == beginPara ? separate + 1 : 0);
            if (r >= 0) {
                endPara = i;
                endRun = r;
            }
        }
        if (endPara < 0)
            return;

        // headings after the contents, with bookmarks to link to
        struct Entry { int level; QString text; QString bookmark; };
        std::vector<Entry> entries;
        // The numbering can start at 1 because stripBookmarks removed the template's own bookmarks
        // from the items at load.
        int bookmarkId = 1;
        for (int i = endPara + 1; i < int(nodes.size()); ++i) {
            XmlNode &p = nodes[size_t(i)];
            if (!p.isElement(QStringLiteral("w:p")))
                continue;
            const int level = outlineLevelOf(p, styleLevels);
            const QString text = paragraphText(p).trimmed();
            // Lists the top three heading levels that stand after the contents. Headings without
            // text are left out, as they would give blank entries.
            if (level < 0 || level > 2 || text.isEmpty())
                continue;
            const QString bookmark = QStringLiteral("_Toc%1").arg(100000 + bookmarkId);
            XmlNode start = XmlNode::element(QStringLiteral("w:bookmarkStart"));
            start.setAttr(QStringLiteral("w:id"), QString::number(bookmarkId));
            start.setAttr(QStringLiteral("w:name"), bookmark);
            XmlNode end = XmlNode::element(QStringLiteral("w:bookmarkEnd"));
            end.setAttr(QStringLiteral("w:id"), QString::number(bookmarkId));
            auto pos = p.children.begin();
            if (pos != p.children.end() && pos->isElement(QStringLiteral("w:pPr")))
                ++pos;
            // The start mark goes behind the paragraph properties, which must remain the first
            // child of a paragraph.
            p.children.insert(pos, std::move(start));
            p.children.push_back(std::move(end));
            entries.push_back({level, text, bookmark});
            ++bookmarkId;
        }

        // what the two paragraphs hold outside the field stays
        const int begin = findFldChar(first, QStringLiteral("begin"));
        std::vector<XmlNode> replaced;
        XmlNode head = first;
        // Cuts the copy just before the run that begins the field, so head holds only what stood
        // in front of it.
        head.children.resize(size_t(begin < 0 ? 0 : begin));
        auto holdsText = [](const XmlNode &p) {
            for (const auto &c : p.children)
                if (!c.isElement(QStringLiteral("w:pPr")))
                    return true;
            return false;
        };
        if (holdsText(head))
            replaced.push_back(std::move(head));
        XmlNode &endParagraph = nodes[size_t(endPara)];
        XmlNode tail = XmlNode::element(QStringLiteral("w:p"));
        // The tail takes over the properties of the paragraph in which the field ended, so text
        // behind the field keeps its formatting.
        if (const XmlNode *pPr = endParagraph.child(QStringLiteral("w:pPr")))
            tail.appendChild(*pPr);
        for (auto it = endParagraph.children.begin() + endRun + 1; it != endParagraph.children.end(); ++it)
            tail.appendChild(*it);
        for (const Entry &e : entries) {
            XmlNode p = XmlNode::element(QStringLiteral("w:p"));
            XmlNode &pPr = p.appendElement(QStringLiteral("w:pPr"));
            // Prefers the style id the template gives to "toc N"; without one, level 0 falls back
            // to "TOC1".
            pPr.appendElement(QStringLiteral("w:pStyle")).setAttr(QStringLiteral("w:val"), tocStyles.value(e.level, QStringLiteral("TOC%1").arg(e.level + 1)));
            XmlNode &tab = pPr.appendElement(QStringLiteral("w:tabs")).appendElement(QStringLiteral("w:tab"));
            tab.setAttr(QStringLiteral("w:val"), QStringLiteral("right"));
            tab.setAttr(QStringLiteral("w:leader"), QStringLiteral("dot"));
            // A right tab at the text width with a dotted leader puts the page number at the right
            // margin.
            tab.setAttr(QStringLiteral("w:pos"), QString::number(textWidthTwips));
            XmlNode &link = p.appendElement(QStringLiteral("w:hyperlink"));
            link.setAttr(QStringLiteral("w:anchor"), e.bookmark);
            link.setAttr(QStringLiteral("w:history"), QStringLiteral("1"));
            link.appendChild(run(textElement(e.text)));
            link.appendChild(run(XmlNode::element(QStringLiteral("w:tab"))));
            link.appendChild(fldChar("begin"));
            XmlNode instr = XmlNode::element(QStringLiteral("w:instrText"));
            setNodeText(instr, QStringLiteral(" PAGEREF %1 \\h ").arg(e.bookmark));
            link.appendChild(run(std::move(instr)));
            // no page number is cached: only a layout knows it, and a wrong one is worse
            link.appendChild(fldChar("separate"));
            link.appendChild(fldChar("end"));
            replaced.push_back(std::move(p));
        }
        // With no headings the tail is added even when empty, so the place of the contents is not
        // left without a paragraph.
        if (entries.empty() || holdsText(tail))
            replaced.push_back(std::move(tail));
        // Replaces all paragraphs from the field's first to its last, both included. "first" and
        // "endParagraph" refer to nodes erased here and must not be used afterwards.
        nodes.erase(nodes.begin() + beginPara, nodes.begin() + endPara + 1);
        nodes.insert(nodes.begin() + beginPara, std::make_move_iterator(replaced.begin()), std::make_move_iterator(replaced.end()));
    }

    bool bodyHasToc(const std::vector<XmlNode> &nodes) const
    {
        bool found = false;
        for (const auto &n : nodes)
            forEachElement(n, [&](const XmlNode &e) {
                if (e.name == QLatin1String("w:instrText") && e.allText().trimmed().startsWith(QLatin1String("TOC")))
                    found = true;
            });
        return found;
    }

    QByteArray settingsPart(const QByteArray &existing, bool update) const
    {
        XmlDocument doc;
        QString error;
        // Starts with an empty settings element when there are no settings or they cannot be
        // parsed.
        if (existing.isEmpty() || !docx::parseXml(existing, doc, &error)) {
            doc.root = XmlNode::element(QStringLiteral("w:settings"));
            doc.root.setAttr(QStringLiteral("xmlns:w"), ns::wordMain);
        }
        auto &kids = doc.root.children;
        // An existing request is removed in either case, so the result depends on update alone and
        // the element never occurs twice.
        kids.erase(std::remove_if(kids.begin(), kids.end(), [](const XmlNode &c) { return c.isElement(QStringLiteral("w:updateFields")); }), kids.end());
        if (update) {
            // the schema fixes the order of the settings: updateFields comes before these
            static const QStringList later = {
                QStringLiteral("w:hdrShapeDefaults"), QStringLiteral("w:footnotePr"), QStringLiteral("w:endnotePr"),
                QStringLiteral("w:compat"), QStringLiteral("w:docVars"), QStringLiteral("w:rsids"), QStringLiteral("m:mathPr"),
                QStringLiteral("w:attachedSchema"), QStringLiteral("w:themeFontLang"), QStringLiteral("w:clrSchemeMapping"),
                QStringLiteral("w:doNotIncludeSubdocsInStats"), QStringLiteral("w:doNotAutoCompressPictures"),
                QStringLiteral("w:forceUpgrade"), QStringLiteral("w:captions"), QStringLiteral("w:readModeInkLockDown"),
                QStringLiteral("w:smartTagType"), QStringLiteral("sl:schemaLibrary"), QStringLiteral("w:shapeDefaults"),
                QStringLiteral("w:doNotEmbedSmartTags"), QStringLiteral("w:decimalSymbol"), QStringLiteral("w:listSeparator")};
            auto pos = kids.begin();
            // Stops at the first setting that must come later, or at the end. With w:zoom and
            // w:compat present, the new element lands between them.
            while (pos != kids.end() && !(pos->kind == XmlNode::Element && (later.contains(pos->name) || pos->name.startsWith(QLatin1String("w14:")) || pos->name.startsWith(QLatin1String("w15:")))))
                ++pos;
            XmlNode u = XmlNode::element(QStringLiteral("w:updateFields"));
            u.setAttr(QStringLiteral("w:val"), QStringLiteral("true"));
            kids.insert(pos, std::move(u));
        }
        return docx::writeXml(doc);
    }

    void save(const QString &path)
    {
        requireLoaded();
        docx::Package out = package;

        std::vector<XmlNode> nodes = body;
        // Must be asked before fillTableOfContents, which replaces the contents field; afterwards
        // the answer would usually be no.
        const bool toc = bodyHasToc(nodes);
        // Numbering comes before the contents, because the entries copy the heading texts and have
        // to show the final numbers.
        numberHeadings(nodes);
        fillTableOfContents(nodes);
        if (nodes.empty() || !nodes.back().isElement(QStringLiteral("w:p")))
            nodes.push_back(XmlNode::element(QStringLiteral("w:p"))); // a body ends with a paragraph
        XmlDocument doc = documentXml;
        XmlNode &root = doc.root;
        // drawingRun uses the prefixes "r" and "wp", and a template without pictures may not
        // declare them.
        if (!root.hasAttr(QStringLiteral("xmlns:r")))
            root.setAttr(QStringLiteral("xmlns:r"), ns::relationships);
        if (!root.hasAttr(QStringLiteral("xmlns:wp")))
            root.setAttr(QStringLiteral("xmlns:wp"), ns::wordDrawing);
        XmlNode *bodyNode = root.child(QStringLiteral("w:body"));
        bodyNode->children = std::move(nodes);
        // Section properties have to be the last child of the body, so they follow even the
        // closing paragraph.
        if (hasSectPr)
            bodyNode->children.push_back(sectPr);
        out.setPart(documentPart, docx::writeXml(doc));

        for (const auto &h : headers) {
            // The stored part keeps its markers, so a later save can use other header values.
            XmlDocument filled = h.doc;
            fillTextFields(filled.root, headerValues);
            out.setPart(h.part, docx::writeXml(filled));
        }

        // settings: let the reader refresh the table of contents when it opens the file
        const QString settings = resolveTarget(documentPart, QStringLiteral("settings.xml"));
        const bool hadSettings = package.contains(settings);
        // Existing settings are rewritten even when no refresh is wanted, which clears a request
        // the template brought along. New settings are created only when a refresh is wanted.
        if (hadSettings || (toc && tocMethod != 0))
            out.setPart(settings, settingsPart(package.part(settings), toc && tocMethod != 0));

        // relationships and content types
        const QString relsPart = relsPathOf(documentPart);
        XmlDocument rels;
        if (package.contains(relsPart)) {
            rels = parsePart(relsPart);
        } else {
            rels.root = XmlNode::element(QStringLiteral("Relationships"));
            rels.root.setAttr(QStringLiteral("xmlns"), ns::packageRelationships);
        }
        const QString docDir = QFileInfo(documentPart).path() + QLatin1Char('/');
        for (const auto &m : media) {
            XmlNode r = XmlNode::element(QStringLiteral("Relationship"));
            r.setAttr(QStringLiteral("Id"), m.id);
            r.setAttr(QStringLiteral("Type"), ns::relationshipType + QStringLiteral("image"));
            // Targets are relative to the document's folder: "word/media/picture1.png" becomes
            // "media/picture1.png".
            r.setAttr(QStringLiteral("Target"), m.part.mid(docDir.size()));
            rels.root.appendChild(std::move(r));
            out.setPart(m.part, m.png);
        }
        // A new settings part needs both this relationship and the content type added below, or
        // the reader would not find it or know what it is.
        if (!hadSettings && toc && tocMethod != 0) {
            XmlNode r = XmlNode::element(QStringLiteral("Relationship"));
            r.setAttr(QStringLiteral("Id"), QStringLiteral("rIdSettings1"));
            r.setAttr(QStringLiteral("Type"), ns::relationshipType + QStringLiteral("settings"));
            r.setAttr(QStringLiteral("Target"), QStringLiteral("settings.xml"));
            rels.root.appendChild(std::move(r));
        }
        out.setPart(relsPart, docx::writeXml(rels));

        XmlDocument types = parsePart(QStringLiteral("[Content_Types].xml"));
        bool havePng = false;
        for (const auto &c : types.root.children)
            if (c.isElement(QStringLiteral("Default")) && c.attr(QStringLiteral("Extension")).compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
                havePng = true;
        // One default entry for the extension covers all pictures, so the parts need no entries of
        // their own. Without it a reader would not know their type.
        if (!havePng && !media.empty()) {
            XmlNode d = XmlNode::element(QStringLiteral("Default"));
            d.setAttr(QStringLiteral("Extension"), QStringLiteral("png"));
            d.setAttr(QStringLiteral("ContentType"), QStringLiteral("image/png"));
            types.root.children.insert(types.root.children.begin(), std::move(d));
        }
        if (!hadSettings && toc && tocMethod != 0) {
            XmlNode o = XmlNode::element(QStringLiteral("Override"));
            o.setAttr(QStringLiteral("PartName"), QLatin1Char('/') + settings);
            o.setAttr(QStringLiteral("ContentType"), QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"));
            types.root.appendChild(std::move(o));
        }
        out.setPart(QStringLiteral("[Content_Types].xml"), docx::writeXml(types));

        QString error;
        const QByteArray bytes = out.write(&error);
        // Empty output signals failure. The package is complete in memory before the target file
        // is touched, so an error up to this point leaves an existing file unchanged.
        if (bytes.isEmpty())
            fail(QStringLiteral("cannot build the Word document %1: %2").arg(path, error));
        // The system's error number travels in the exception beside the text, so a caller can tell
        // causes apart without parsing the message.
        int savedErrno = 0;
        if (!docx::writeFileAtomically(path, bytes, &error, &savedErrno))
            throw WordTemplateError(QStringLiteral("cannot save the Word document: %1").arg(error), savedErrno);
    }
};

WordTemplateWriter *WordTemplateWriter::instance()
{
    // Created on first use and shared by all callers, so the loaded template and the document
    // under construction are shared too. Nothing here deletes it.
    static WordTemplateWriter *writer = new WordTemplateWriter;
    return writer;
}

WordTemplateWriter::WordTemplateWriter() : d(new Impl) {}
WordTemplateWriter::~WordTemplateWriter() = default;

void WordTemplateWriter::load(QString templatePath)
{
    d->load(templatePath);
}

void WordTemplateWriter::setUpdateTocMethod(int method)
{
    d->requireLoaded();
    if (method < 0 || method > 2)
        fail(QStringLiteral("unknown table-of-contents update method %1").arg(method));
    // Called only for its check: a template without the contents item fails here, before tocMethod
    // changes.
    d->itemNamed(kTocItem);
    d->tocMethod = method;
    d->pasteItem(kTocItem);
}

void WordTemplateWriter::setClipboardValue(QString item, QString field, QString value)
{
    d->setValue(item, field, value);
}

void WordTemplateWriter::paste(QString item)
{
    d->pasteItem(item);
}

void WordTemplateWriter::setClipboardValueAndPaste(QString item, QString field, QString value)
{
    d->setValue(item, field, value);
    d->pasteItem(item);
}

void WordTemplateWriter::setClipboardValuesAndPaste(QString item, QMap<QString, QString> values)
{
    // Checked here as well, because with an empty map setValue would not run at all.
    d->requireLoaded();
    // all or nothing: a failing field leaves the item's values as they were
    const auto oldValues = d->values.value(item);
    const auto oldPictures = d->pictures.value(item);
    const auto oldHeader = d->headerValues;
    try {
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            d->setValue(item, it.key(), it.value());
    } catch (...) {
        d->values.insert(item, oldValues);
        d->pictures.insert(item, oldPictures);
        d->headerValues = oldHeader;
        // Passes the original error on after the restore, and the paste below is not reached.
        throw;
    }
    d->pasteItem(item);
}

void WordTemplateWriter::save(QString path)
{
    d->save(path);
}
