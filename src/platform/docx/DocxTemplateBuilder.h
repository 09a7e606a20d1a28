#pragma once
// Builds a Word template (.docx) from a catalogue text: items with headings, paragraphs,
// tables and fields, the page header and footer. The result depends on the catalogue only
// (fixed time stamps, fixed order), so a template is reviewed as its catalogue and its
// bytes are the same on every run. The catalogue format is described in
// tools/docx-template/main.cpp.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace docx {

class TemplateBuilder
{
public:
    // Reads a catalogue; false with "line N: reason" when it is malformed.
    bool parse(const QString &catalogue, QString *error);
    // The template's bytes.
    QByteArray build(QString *error) const;

    QStringList itemNames() const;

    struct Block
    {
        enum Kind { Heading, Title, Para, Center, Picture, Toc, PageBreak, Empty, Caption, Table };
        Kind kind = Para;
        int level = 0;
        QString text;
        QStringList columns;
        QVector<int> widths;
        QStringList row;
    };
    struct Item
    {
        QString name;
        QVector<Block> blocks;
    };

private:
    QString m_title;
    QStringList m_header;
    QStringList m_footer;
    bool m_cover = false;
    QVector<Item> m_items;
};

} // namespace docx
