#pragma once
// What both fuzz targets do with a workbook that loaded: touch every cell the way a
// register reader does (bounded), and write the workbook out again; and what they do with
// every input: read its current sheet as a stream, as the register import does.
#include "platform/xlsx/xlsxdocument.h"
#include "platform/xlsx/xlsxsheetreader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

inline void exerciseWorkbook(Xlsx::Document &doc)
{
    for (int s = 0; s < doc.sheetCount(); ++s) {
        Xlsx::Worksheet *ws = doc.sheet(s);
        const Xlsx::CellRange dim = ws->dimension();
        if (!dim.isValid())
            continue;
        int visited = 0;
        for (int r = dim.firstRow(); r <= dim.lastRow() && visited < 20000; ++r) {
            for (int c = dim.firstColumn(); c <= dim.lastColumn() && visited < 20000; ++c, ++visited) {
                const Xlsx::Cell cell = ws->cellAt(r, c);
                (void)cell.value();
                (void)cell.text();
                (void)cell.format().isDateTimeFormat();
            }
        }
    }
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    doc.saveAs(&sink);
}

// Streams the current sheet of the package, once keeping the shared strings in the reader and
// once handing them to a sink, and takes every cell's value (bounded).
inline void exerciseSheetStream(const QByteArray &package)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stream.xlsx"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(package);
    }
    for (const bool sink : {false, true}) {
        QVector<QString> strings;
        Xlsx::SheetReader sheet;
        if (sink)
            sheet.setSharedStringSink([&strings](const QString &text) {
                strings.append(text);
                return strings.size() < 100000;
            });
        Xlsx::SheetReader::Row row;
        int visited = 0;
        if (sheet.open(path))
            while (visited < 20000 && sheet.readRow(&row))
                for (const Xlsx::SheetReader::Cell &c : row.cells) {
                    ++visited;
                    (void)(sink ? sheet.value(c, strings.value(c.shared)) : sheet.value(c));
                }
        (void)sheet.errorString();
        (void)sheet.errorCell();
    }
}

// Small limits keep one input's work bounded; the logic is the same as with 1 GiB.
inline void limitPartSize()
{
    static const bool once = [] {
        Xlsx::Document::setMaxPartSize(64 * 1024 * 1024);
        Xlsx::SheetReader::setPartLimits(64 * 1024 * 1024, 8 * 1024 * 1024);
        return true;
    }();
    (void)once;
}
