// Feeds arbitrary bytes to the workbook reader and to the sheet stream; whatever comes in,
// reading must end with a result (a workbook or an error), never a crash, a hang or a runaway
// allocation.
#include "fuzz_common.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    limitPartSize();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    Xlsx::Document doc;
    if (doc.loadFromData(bytes))
        exerciseWorkbook(doc);
    else
        (void)doc.errorString();
    exerciseSheetStream(bytes);
    return 0;
}
