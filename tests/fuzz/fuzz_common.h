#pragma once
// What both fuzz targets do with a workbook that loaded: touch every cell the way a
// register reader does (bounded), and write the workbook out again.
#include "platform/xlsx/xlsxdocument.h"

#include <QBuffer>
#include <QByteArray>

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

// Small limits keep one input's work bounded; the logic is the same as with 1 GiB.
inline void limitPartSize()
{
    static const bool once = [] {
        Xlsx::Document::setMaxPartSize(64 * 1024 * 1024);
        return true;
    }();
    (void)once;
}
