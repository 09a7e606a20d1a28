// make-import-explain: makes an import explanation workbook from its text.
//
//   make-import-explain TEXT.txt OUTPUT.xlsx
//
// Text format (UTF-8, one entry per line; blank lines and lines starting with "#" are skipped):
//   sheet NAME            starts a worksheet
//   title TEXT            a bold title line across the sheet's columns
//   note TEXT             a plain line across the sheet's columns
//   widths 12 | 40 | 60   column widths (characters)
//   head A | B | C        a bold header row on a grey fill
//   row A | B | C         a table row (cells wrap)
// The same text always gives the same workbook content.
#include "commandline.h"
#include "platform/xlsx/xlsxcellrange.h"
#include "platform/xlsx/xlsxdocument.h"
#include "platform/xlsx/xlsxformat.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace {

QStringList cells(const QString &text)
{
    QStringList out;
    for (const QString &c : text.split(QLatin1Char('|')))
        out << c.trimmed();
    return out;
}

const char kUsage[] = "usage: make-import-explain TEXT.txt OUTPUT.xlsx\n"
                      "Makes an import explanation workbook from its text (the format is described in tools/import-explain/main.cpp).\n";

int fail(const QString &message)
{
    std::fprintf(stderr, "make-import-explain: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 2, 2); exit >= 0)
        return exit;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read ") + args.at(1));
    QTextStream stream(&in);
    stream.setCodec("UTF-8");

    Xlsx::Format title;
    title.setFontBold(true);
    title.setFontSize(14);
    Xlsx::Format head;
    head.setFontBold(true);
    head.setPatternBackgroundColor(QColor(230, 230, 230));
    head.setBorderStyle(Xlsx::Format::BorderThin);
    head.setTextWrap(true);
    head.setVerticalAlignment(Xlsx::Format::AlignVCenter);
    Xlsx::Format body;
    body.setBorderStyle(Xlsx::Format::BorderThin);
    body.setTextWrap(true);
    body.setVerticalAlignment(Xlsx::Format::AlignVCenter);
    Xlsx::Format note;
    note.setTextWrap(true);

    Xlsx::Document doc;
    int row = 0;
    int columns = 1;
    QList<double> widthList;
    // Lines a text takes in a column (a Chinese character is about two width units wide).
    auto linesFor = [&widthList](const QString &text, int column) {
        const double width = column >= 0 && column < widthList.size() ? widthList.at(column) : 10.0;
        return qMax(1, int(text.size() * 2.0 / qMax(width - 1.0, 1.0)) + 1);
    };
    int lineNo = 0;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        ++lineNo;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QString keyword = trimmed.section(QLatin1Char(' '), 0, 0);
        const QString rest = trimmed.section(QLatin1Char(' '), 1).trimmed();
        if (keyword == QLatin1String("sheet")) {
            if (!doc.addSheet(rest))
                return fail(QStringLiteral("line %1: cannot add sheet").arg(lineNo));
            row = 0;
            columns = 1;
        } else if (keyword == QLatin1String("widths")) {
            const QStringList widths = cells(rest);
            columns = widths.size();
            widthList.clear();
            double total = 0;
            for (int c = 0; c < widths.size(); ++c) {
                widthList << widths.at(c).toDouble();
                total += widthList.last();
                doc.setColumnWidth(c + 1, widthList.last());
            }
            widthList << total; // a line across the sheet
        } else if (keyword == QLatin1String("title") || keyword == QLatin1String("note")) {
            ++row;
            const bool isTitle = keyword == QLatin1String("title");
            doc.write(row, 1, rest, isTitle ? title : note);
            if (columns > 1)
                doc.mergeCells(Xlsx::CellRange(row, 1, row, columns), isTitle ? title : note);
            if (!isTitle)
                doc.setRowHeight(row, 15.0 * linesFor(rest, widthList.size() - 1));
        } else if (keyword == QLatin1String("head") || keyword == QLatin1String("row")) {
            ++row;
            const QStringList values = cells(rest);
            int lines = 1;
            for (int c = 0; c < values.size(); ++c) {
                doc.write(row, c + 1, values.at(c), keyword == QLatin1String("head") ? head : body);
                lines = qMax(lines, linesFor(values.at(c), c));
            }
            doc.setRowHeight(row, 15.0 * lines + 3);
        } else {
            return fail(QStringLiteral("line %1: unknown entry \"%2\"").arg(lineNo).arg(keyword));
        }
    }
    if (doc.sheetCount() == 0)
        return fail(QStringLiteral("no sheet"));
    doc.selectSheet(0);
    if (!doc.saveAs(args.at(2)))
        return fail(QStringLiteral("cannot write ") + args.at(2));
    return 0;
}
