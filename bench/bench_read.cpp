// Register reading throughput: a 500,000-record CA/CB dBASE register read through the reader
// and the converter's parsing (the storage call replaced by a counter).
#include "fixtures/registerfixtures.h"
#include "common/Logger.h"
#include "import/registerimporter.h"
#include "testutil/testutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024; // kilobytes on Linux
}

} // namespace

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    Logger::instance()->setLevel(LOG_WARN);
    const int holders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DQMC.DBF"));
    QElapsedTimer t;
    t.start();
    if (!fixtures::writeLargeCaRegister(path, holders)) {
        std::fprintf(stderr, "cannot write the register\n");
        return 1;
    }
    std::printf("generated %d records in %lld ms\n", holders + 2, t.elapsed());

    // 1. The converter's parsing: recognition, rows, summary test, handing over.
    RegisterImporter imp;
    imp.marketCode = 0;
    imp.setBaseDir(testutil::stageDir());
    imp.readFileFormat(LAYOUT_CATALOGUE_PATH);
    imp.filePath = path;
    int handed = 0;
    imp.seams.writeCACB2 = [&handed](const QList<QCOM_CACBFileItem *> &rows, bool, const QString &date,
                                     const QString &, const QString &) {
        handed = rows.size();
        RegisterImportSeams::WriteResult w;
        w.written = true;
        w.storedDate = date;
        return w;
    };
    t.restart();
    if (imp.openDbfFile() != DbfReader::Ok)
        return 1;
    imp.getSzDbfType();
    const int result = imp.convertDbf();
    const double convMs = qMax<qint64>(1, t.elapsed());
    const qint64 perSecond = qint64(imp.registerFile.recordCount() * 1000.0 / convMs);
    std::printf("converter (%s): result %d, %d rows handed over, %.0f ms, %lld records/s\n",
                qPrintable(imp.fileKind), result, handed, convMs, perSecond);
    imp.closeDbfFile();

    // 2. The reader alone: every field of every record decoded.
    t.restart();
    DbfReader reader;
    if (reader.open(path) != DbfReader::Ok)
        return 1;
    qint64 chars = 0;
    for (quint32 i = 0; i < reader.recordCount(); ++i)
        for (int f = 0; f < reader.fields().size(); ++f)
            chars += reader.fieldValue(i, f).size();
    const double readerMs = qMax<qint64>(1, t.elapsed());
    std::printf("reader: %u records, all fields, %.0f ms, %.0f records/s (%lld chars)\n", reader.recordCount(), readerMs,
                reader.recordCount() * 1000.0 / readerMs, chars);
    reader.close();

    std::printf("dbf_records_per_s=%lld xlsx_rows_per_s=0 peak_mb=%ld\n", perSecond, peakMb());
    return result == 1 ? 0 : 1;
}
