// Feeds arbitrary XML to the parts of a workbook: the input is split at the byte 0x01
// into the workbook, its relationships, shared strings, styles and one sheet, which are
// packed into a package and read. The mutations reach the XML directly instead of being
// lost in the compressed stream.
#include "fuzz_common.h"
#include "fixtures/xlsxfixtures.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    limitPartSize();
    static const char *const names[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                        "xl/styles.xml", "xl/worksheets/sheet1.xml"};
    const QList<QByteArray> parts =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)).split('\x01');
    testutil::ZipEntries entries;
    for (int i = 0; i < parts.size() && i < 5; ++i)
        entries << qMakePair(QString::fromLatin1(names[i]), parts.at(i));
    const QByteArray package = testutil::makeZip(entries);
    Xlsx::Document doc;
    if (doc.loadFromData(package))
        exerciseWorkbook(doc);
    exerciseSheetStream(package);
    return 0;
}
