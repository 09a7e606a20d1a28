// make-docx-template: makes a Word report template from a catalogue text.
//
//   make-docx-template CATALOGUE.txt OUTPUT.docx
//
// The same catalogue always gives the same bytes (fixed time stamps and order), so a
// template is reviewed and versioned as its catalogue. The template is an ordinary .docx:
// each item appears between the paragraphs "[[item:NAME]]" and "[[/item]]", fields as
// "{{name}}", picture fields as "{{%name}}" alone in a paragraph; WordTemplateWriter fills it.
//
// Catalogue format (UTF-8, one entry per line):
//   - Blank lines and lines whose first non-blank character is "#" are ignored.
//   - An entry is a keyword, one blank, and its text. Indentation is free; the text is
//     taken as written after that one blank (so further leading blanks are kept).
//   - Texts may hold fields "{{name}}" (letters, digits, "_").
//
// Document-wide entries (outside items):
//   title TEXT             the document title (document properties)
//   header TEXT            a paragraph of the page header; its fields form item "_header"
//   footer TEXT            a paragraph of the page footer; "{PAGE}" is the page number
//   cover                  the first page is a title page: no page header or footer on it
//
// Items:
//   item NAME              starts item NAME; it runs to the next "item" or "end"
//   end                    closes the current item (optional)
//
// Entries of an item, in document order:
//   heading LEVEL TEXT     heading of level 1, 2 or 3 (listed in the table of contents);
//                          "{#}" in the text is the heading's number in Chinese numerals,
//                          "{#1}" in digits, both given when the document is saved
//   title TEXT             a title line: large, bold, centred
//   para TEXT              a body paragraph
//   center TEXT            a centred paragraph
//   picture NAME           picture field {{%NAME}}: a picture scaled to the text width
//   toc TEXT               table of contents with the heading TEXT (the report uses item "f")
//   pagebreak              starts a new page
//   empty                  an empty paragraph
//   caption TEXT           a table caption
//   columns A | B | C      the table head (repeated on every page the table runs over)
//   widths 3 | 2 | 2       relative column widths (optional, after "columns")
//   row {{a}} | {{b}} | x  the table row; it makes the item a table-row item: every paste
//                          of the item adds this row, consecutive pastes fill one table,
//                          and the caption and head come with the first paste only.
//                          The table is the item's last entry.
//
// Example:
//   header {{companyName}}  股东分析报告
//   footer 第 {PAGE} 页
//   cover
//   item b5
//     heading 2 （{#}）户均持股情况
//   item b51t
//     caption 户均持股对比
//     columns 类别 | 本期 | 对比期 | 变动
//     widths 3 | 2 | 2 | 2
//     row {{holderTypeName}} | {{currentData}} | {{compareData}} | {{different}}
#include "commandline.h"
#include "platform/docx/DocxPackage.h"
#include "platform/docx/DocxTemplateBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

const char kUsage[] = "usage: make-docx-template CATALOGUE.txt OUTPUT.docx\n"
                      "Makes a Word report template from a catalogue text (the format is described in tools/docx-template/main.cpp).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 2, 2); exit >= 0)
        return exit;
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args.at(1) << ": " << in.errorString() << "\n";
        return 1;
    }
    const QString catalogue = QString::fromUtf8(in.readAll());
    docx::TemplateBuilder builder;
    QString error;
    if (!builder.parse(catalogue, &error)) {
        err << args.at(1) << ": " << error << "\n";
        return 1;
    }
    const QByteArray bytes = builder.build(&error);
    if (bytes.isEmpty() || !docx::writeFileAtomically(args.at(2), bytes, &error)) {
        err << error << "\n";
        return 1;
    }
    QTextStream(stdout) << args.at(2) << ": " << builder.itemNames().size() << " items\n";
    return 0;
}
