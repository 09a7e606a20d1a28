/*
 * Turns the bytes of an XML part into a tree of XmlNode and back again, and holds the node lookups
 * used in between. Parsing runs with namespace processing off, so names pass through as plain
 * "prefix:local" strings and lookups compare them literally. Writing walks the tree recursively
 * and filters attribute values and character data on the way out, so text set by a caller cannot
 * bring in characters XML forbids.
 */
#include "platform/docx/DocxXml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace docx {

QString XmlNode::attr(const QString &qualifiedName) const
{
    for (const auto &a : attrs)
        if (a.first == qualifiedName)
            return a.second;
    return QString();
}

bool XmlNode::hasAttr(const QString &qualifiedName) const
{
    for (const auto &a : attrs)
        if (a.first == qualifiedName)
            return true;
    return false;
}

// An existing attribute is overwritten in place and keeps its position; a new one goes last.
void XmlNode::setAttr(const QString &qualifiedName, const QString &value)
{
    for (auto &a : attrs)
        if (a.first == qualifiedName) {
            a.second = value;
            return;
        }
    attrs.append(qMakePair(qualifiedName, value));
}

// Searches direct children only. The pointer reaches into the children vector, so appending to
// this node may invalidate it.
XmlNode *XmlNode::child(const QString &qualifiedName)
{
    for (auto &c : children)
        if (c.isElement(qualifiedName))
            return &c;
    return nullptr;
}

const XmlNode *XmlNode::child(const QString &qualifiedName) const
{
    for (const auto &c : children)
        if (c.isElement(qualifiedName))
            return &c;
    return nullptr;
}

XmlNode &XmlNode::appendChild(XmlNode node)
{
    children.push_back(std::move(node));
    // The next append to this same node may move the returned child; growing the child's own
    // children does not.
    return children.back();
}

QString XmlNode::allText() const
{
    if (kind == Text)
        return text;
    QString out;
    for (const auto &c : children)
        out += c.allText();
    return out;
}

bool parseXml(const QByteArray &data, XmlDocument &doc, QString *error)
{
    QXmlStreamReader reader(data);
    // Without this the reader would resolve prefixes and reject undeclared ones; here "w:p" is
    // just a name.
    reader.setNamespaceProcessing(false);
    std::vector<XmlNode *> stack;
    bool haveRoot = false;
    doc.root = XmlNode();
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        switch (token) {
        case QXmlStreamReader::StartElement: {
            XmlNode node = XmlNode::element(reader.qualifiedName().toString());
            const auto attributes = reader.attributes();
            for (const auto &a : attributes)
                node.attrs.append(qMakePair(a.qualifiedName().toString(), a.value().toString()));
            // Namespace declarations are reported apart from the attributes.
            const auto decls = reader.namespaceDeclarations();
            for (const auto &d : decls) {
                const QString key = d.prefix().isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + d.prefix();
                // An attribute stored twice would make the written element malformed.
                if (!node.hasAttr(key))
                    node.attrs.append(qMakePair(key, d.namespaceUri().toString()));
            }
            if (stack.empty()) {
                if (haveRoot) {
                    if (error) *error = QStringLiteral("more than one root element");
                    return false;
                }
                doc.root = std::move(node);
                haveRoot = true;
                stack.push_back(&doc.root);
            } else {
                // Pointers into the vectors hold because a parent gets a new child only after the
                // previous child was closed and popped, so a reallocation moves no node that is
                // still on the stack.
                stack.push_back(&stack.back()->appendChild(std::move(node)));
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!stack.empty()) {
                auto &kids = stack.back()->children;
                // The reader may report one stretch of text in several pieces, for example around
                // a CDATA section. Merging them gives one text node per stretch.
                if (!kids.empty() && kids.back().kind == XmlNode::Text)
                    kids.back().text += reader.text();
                else
                    stack.back()->appendChild(XmlNode::textNode(reader.text().toString()));
            }
            break;
        case QXmlStreamReader::Comment:
            if (!stack.empty()) {
                XmlNode n;
                n.kind = XmlNode::Comment;
                n.text = reader.text().toString();
                stack.back()->appendChild(std::move(n));
            }
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!stack.empty()) {
                XmlNode n;
                n.kind = XmlNode::Instruction;
                n.name = reader.processingInstructionTarget().toString();
                n.text = reader.processingInstructionData().toString();
                stack.back()->appendChild(std::move(n));
            }
            break;
        default:
            break;
        }
    }
    // The loop also ends on a syntax error, so success is decided only here. On failure doc may
    // hold a partly built tree.
    if (reader.hasError() || !haveRoot) {
        if (error)
            *error = reader.hasError()
                ? QStringLiteral("%1 (line %2, column %3)").arg(reader.errorString()).arg(reader.lineNumber()).arg(reader.columnNumber())
                : QStringLiteral("no root element");
        return false;
    }
    return true;
}

static void writeNode(QXmlStreamWriter &w, const XmlNode &n)
{
    switch (n.kind) {
    case XmlNode::Element:
        w.writeStartElement(n.name);
        for (const auto &a : n.attrs)
            w.writeAttribute(a.first, stripInvalidXmlChars(a.second));
        for (const auto &c : n.children)
            writeNode(w, c);
        w.writeEndElement();
        break;
    case XmlNode::Text:
        w.writeCharacters(stripInvalidXmlChars(n.text));
        break;
    case XmlNode::Comment:
        w.writeComment(n.text);
        break;
    case XmlNode::Instruction:
        w.writeProcessingInstruction(n.name, n.text);
        break;
    }
}

QByteArray writeXml(const XmlDocument &doc)
{
    QByteArray body;
    QXmlStreamWriter w(&body); // truncates its array, so the declaration is put in front after
    w.setAutoFormatting(false);
    writeNode(w, doc.root);
    // The declaration is written by hand because writeStartDocument is not called; the writer
    // itself emits only the root element.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n") + body;
}

QString stripInvalidXmlChars(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c.isHighSurrogate()) {
            if (i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                out += c;
                // The increment consumes the low half of the pair, so the next turn does not see
                // it as a lone surrogate and drop it.
                out += text.at(++i);
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF)
            continue;
        out += c;
    }
    return out;
}

} // namespace docx
