// Feeds arbitrary bytes to the dBASE reader, then recognises the table with the shipped
// catalogue and runs a converter over it. Byte 0 picks the converter (so every converter's
// parsing sees every table), byte 1 the top-N limit; the rest is the file.
#include "importersetup.h"

#include <cstddef>
#include <cstdint>

namespace {

const char *const kKinds[] = {"CA/CB", "CA/CB2", "CAALL", "GA/GB", "GA/GB2", "MC", "MC2", "NA", "NA2",
                              "s1/s1c", "s4", "s5", "s10", "t1", "t2", "t3", "t5"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fuzzsetup::Importers setup("fuzz_dbf");
    if (size < 2)
        return 0;
    const int which = data[0] % int(sizeof(kKinds) / sizeof(kKinds[0]));
    const int topN = data[1] % 8;
    const QByteArray file(reinterpret_cast<const char *>(data + 2), int(size - 2));

    RegisterImporter &imp = which <= 8 ? setup.sz : setup.sh;
    if (imp.registerFile.openData(file) != DbfReader::Ok)
        return 0;
    imp.getSzDbfType();
    imp.getShDbfType();
    imp.maxHolderCount = topN;
    imp.fileKind = QString::fromLatin1(kKinds[which]);
    imp.convertDbf(QStringLiteral("2017-06-30"));

    // The same table as a sheet: names in the first row, records below (numbers as numbers
    // where they parse), through the Excel header search and converters.
    SheetRows rows;
    QVariantList header;
    for (const QCOM_DbfFieldInfo &f : imp.registerFile.fields())
        header << f.name;
    rows << header;
    const quint32 count = qMin<quint32>(imp.registerFile.recordCount(), 200);
    for (quint32 i = 0; i < count; ++i) {
        QVariantList cells;
        for (int f = 0; f < imp.registerFile.fields().size(); ++f) {
            const QString text = imp.registerFile.fieldValue(i, f);
            bool isNumber = false;
            const double d = text.toDouble(&isNumber);
            cells << (isNumber && (i & 1) ? QVariant(d) : QVariant(text));
        }
        rows << cells;
    }
    imp.excelColumnMap.clear();
    imp.convertExcelRows(rows, header.size() + int(data[1] & 1));
    setup.clear(imp);
    return 0;
}
