// Feeds arbitrary bytes to the dBASE reader, then recognises the table with the shipped
// catalogue and runs a converter over it. Byte 0 picks the converter (so every converter's
// parsing sees every table), byte 1 the top-N limit; the rest is the file.
#include "common/Logger.h"
#include "import/registerimporter.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace {

const char *const kKinds[] = {"CA/CB", "CA/CB2", "CAALL", "GA/GB", "GA/GB2", "MC", "MC2", "NA", "NA2",
                              "s1/s1c", "s4", "s5", "s10", "t1", "t2", "t3", "t5"};

template <typename Row>
RegisterImportSeams::Writer<Row> accept()
{
    return [](const QList<Row *> &rows, bool, const QString &date, const QString &, const QString &) {
        // Touch every field the writer would read.
        qint64 n = 0;
        for (const Row *r : rows)
            for (int i = 0; i < Row::FieldCount; ++i)
                n += r->field(i).size();
        RegisterImportSeams::WriteResult w;
        w.written = n >= 0;
        w.storedDate = date;
        return w;
    };
}

struct Setup
{
    Setup()
    {
        static int argc = 1;
        static char name[] = "fuzz_dbf";
        static char *argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        Logger::instance()->setLevel(99);
        sz.marketCode = 0;
        sz.readFileFormat(QStringLiteral(LUMO_CATALOGUE));
        sh.marketCode = 4;
        sh.readFileFormat(QStringLiteral(LUMO_CATALOGUE));
        for (RegisterImporter *imp : {&sz, &sh}) {
            RegisterImportSeams &s = imp->seams;
            s.askQuestion = [](const QString &) { return true; };
            s.importedFileType = [](const QString &) { return QStringLiteral("CA"); };
            s.dateMatched = [](const QString &) { return true; };
            s.writeCACB = s.writeCACB2 = s.writeCAALL2 = accept<QCOM_CACBFileItem>();
            s.writeGAGB = s.writeGAGB2 = accept<QCOM_GAGBFileItem>();
            s.writeMC = s.writeMC2 = accept<QCOM_MCFileItem>();
            s.writeNA = s.writeNA2 = accept<QCOM_NAFileItem>();
            s.writeS1S1c = accept<QCOM_S1FileItem>();
            s.writeS4 = accept<QCOM_S4FileItem>();
            s.writeS5 = accept<QCOM_S5FileItem>();
            s.writeS10 = accept<QCOM_S10FileItem>();
            s.writeT1 = accept<QCOM_T1FileItem>();
            s.writeT2 = accept<QCOM_T2FileItem>();
            s.writeT3 = accept<QCOM_T3FileItem>();
            s.writeT5 = accept<QCOM_T5FileItem>();
            imp->shareStructure = QStringLiteral("0");
        }
    }
    QCoreApplication *app;
    RegisterImporter sz, sh;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Setup setup;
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
    imp.caRows.clearRows();
    imp.gaRows.clearRows();
    imp.mcRows.clearRows();
    imp.naRows.clearRows();
    imp.closeDbfFile();
    return 0;
}
