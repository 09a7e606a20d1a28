#pragma once
// A small element tree for the parts of a Word package. Names are kept exactly as written
// (prefix included) and namespace declarations stay ordinary attributes, so a part that is
// read and written again keeps its prefixes, its attribute order and its whitespace.
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>
#include <vector>

namespace docx {

// Namespaces and relationship types of a Word package.
namespace ns {
inline const QString wordMain = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
inline const QString relationships = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
inline const QString wordDrawing = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
inline const QString drawing = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
inline const QString picture = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
inline const QString packageRelationships = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// relationship types are this followed by their name ("image", "header", ...)
inline const QString relationshipType = relationships + QLatin1Char('/');
} // namespace ns

struct XmlNode
{
    enum Kind { Element, Text, Comment, Instruction };

    Kind kind = Element;
    QString name; // qualified element name, or the target of an instruction
    QVector<QPair<QString, QString>> attrs;
    QString text; // character data, comment text or instruction data
    std::vector<XmlNode> children;

    static XmlNode element(const QString &name) { XmlNode n; n.name = name; return n; }
    static XmlNode textNode(const QString &text) { XmlNode n; n.kind = Text; n.text = text; return n; }

    bool isElement(const QString &qualifiedName) const { return kind == Element && name == qualifiedName; }
    QString attr(const QString &qualifiedName) const;
    bool hasAttr(const QString &qualifiedName) const;
    void setAttr(const QString &qualifiedName, const QString &value);

    // First child element with that name, or nullptr.
    XmlNode *child(const QString &qualifiedName);
    const XmlNode *child(const QString &qualifiedName) const;
    XmlNode &appendChild(XmlNode node);
    XmlNode &appendElement(const QString &qualifiedName) { return appendChild(element(qualifiedName)); }

    // Concatenated character data of this node and all its descendants.
    QString allText() const;
};

// Runs pre-order over every element below (and including) node.
template <typename Node, typename F>
void forEachElement(Node &node, F &&f)
{
    if (node.kind != XmlNode::Element)
        return;
    f(node);
    for (auto &c : node.children)
        forEachElement(c, f);
}

struct XmlDocument
{
    XmlNode root;
};

// Parses a part; on failure returns false and sets error (with line and column).
bool parseXml(const QByteArray &data, XmlDocument &doc, QString *error);
// Writes a part with the declaration Word expects (UTF-8, standalone).
QByteArray writeXml(const XmlDocument &doc);

// Removes what XML 1.0 cannot carry: control characters other than tab and newline,
// lone surrogates and the two non-characters U+FFFE and U+FFFF.
QString stripInvalidXmlChars(const QString &text);

} // namespace docx
