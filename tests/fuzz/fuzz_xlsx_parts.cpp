// Feeds arbitrary XML to the parts of a workbook: the input is split at the byte 0x01
// into the workbook, its relationships, shared strings, styles and one sheet, which are
// packed (uncompressed) into a package and read. The mutations reach the XML directly
// instead of being lost in the compressed stream.
#include "platform/xlsx/xlsxdocument.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool init = [] {
        Xlsx::Document::setMaxPartSize(64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(init)
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const QList<QByteArray> parts = input.split('\x01');
    static const char *const names[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                        "xl/styles.xml", "xl/worksheets/sheet1.xml"};
    QByteArray zipBytes;
    {
        QBuffer buffer(&zipBytes);
        buffer.open(QIODevice::WriteOnly);
        QuaZip zip(&buffer);
        zip.setAutoClose(false);
        zip.open(QuaZip::mdCreate);
        for (int i = 0; i < parts.size() && i < 5; ++i) {
            QuaZipFile f(&zip);
            f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(names[i])), nullptr, 0, 0, 0);
            f.write(parts.at(i));
            f.close();
        }
        zip.close();
    }
    Xlsx::Document doc;
    if (!doc.loadFromData(zipBytes))
        return 0;
    for (int s = 0; s < doc.sheetCount(); ++s) {
        Xlsx::Worksheet *ws = doc.sheet(s);
        const Xlsx::CellRange dim = ws->dimension();
        if (!dim.isValid())
            continue;
        int visited = 0;
        for (int r = dim.firstRow(); r <= dim.lastRow() && visited < 20000; ++r)
            for (int c = dim.firstColumn(); c <= dim.lastColumn() && visited < 20000; ++c, ++visited) {
                const Xlsx::Cell cell = ws->cellAt(r, c);
                (void)cell.value();
                (void)cell.text();
                (void)cell.format().isDateTimeFormat();
            }
        // Writing what was read must work too.
        QByteArray out;
        QBuffer sink(&out);
        sink.open(QIODevice::WriteOnly);
        doc.saveAs(&sink);
    }
    return 0;
}
