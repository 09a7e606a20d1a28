// Feeds arbitrary bytes to the workbook reader; whatever comes in, reading must end with
// a result (a workbook or an error), never a crash, a hang or a runaway allocation.
#include "platform/xlsx/xlsxdocument.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool init = [] {
        // Small limits keep one input's work bounded; the logic is the same as with 1 GiB.
        Xlsx::Document::setMaxPartSize(64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(init)
    Xlsx::Document doc;
    if (!doc.loadFromData(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)))) {
        (void)doc.errorString();
        return 0;
    }
    // Touch what a register reader touches.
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
            }
        }
    }
    return 0;
}
