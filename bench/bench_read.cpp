// Register reading throughput: a 500,000-record CA/CB dBASE register read through the reader
// and the converter's parsing (the storage call replaced by a counter). Also prints the memory
// the rows hold (heap and text blocks) and the converter's time when the heap is already mapped.
#include "commandline.h"
#include "fixtures/registerfixtures.h"
#include "import/registerimporter.h"
#include "platform/xlsx/xlsxdocument.h"
#include "testutil/benchrun.h"
#include "testutil/testutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <sys/resource.h>

namespace {

long peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024; // kilobytes on Linux
}

const char kUsage[] = "usage: bench_read [holders] [xlsxRows]\n"
                      "Times the reading of a dBASE and an Excel register (default 500000 200000).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 2); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    const int holders = testutil::benchArgument(argc, argv, 1, 500000);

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
    const size_t heapBefore = mallinfo2().uordblks;
    const qint64 blocksBefore = RowTextBlocks::bytesHeld();
    rusage start{};
    getrusage(RUSAGE_SELF, &start);
    const long faultsBefore = start.ru_minflt;
    t.restart();
    if (imp.openDbfFile() != DbfReader::Ok)
        return 1;
    imp.getSzDbfType();
    const int result = imp.convertDbf();
    const double convMs = qMax<qint64>(1, t.elapsed());
    const qint64 perSecond = qint64(imp.registerFile.recordCount() * 1000.0 / convMs);
    std::printf("converter (%s): result %d, %d rows handed over, %.0f ms, %lld records/s\n",
                qPrintable(imp.fileKind), result, handed, convMs, perSecond);
    const double heapMb = (double(mallinfo2().uordblks) - double(heapBefore)) / 1048576.0;
    const double blocksMb = double(RowTextBlocks::bytesHeld() - blocksBefore) / 1048576.0;
    std::printf("rows held: %.1f MB of heap and %.1f MB of text blocks, %.0f bytes per row\n", heapMb, blocksMb,
                (heapMb + blocksMb) * 1048576.0 / qMax(1, handed));
    // The same conversion once more into heap memory the process already holds: on a machine
    // where mapping fresh memory is slow (a virtual machine's page faults), the difference to
    // the first run is that cost, not the reading. (The rows' text blocks are mapped afresh in
    // both runs, a few large pages each.)
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &after);
    const long firstFaults = after.ru_minflt - faultsBefore;
    mallopt(M_TRIM_THRESHOLD, 1 << 30); // the freed rows' memory stays with the process
    imp.caRows.clearRows();
    imp.getSzDbfType();
    getrusage(RUSAGE_SELF, &before);
    t.restart();
    imp.convertDbf();
    const double warmMs = qMax<qint64>(1, t.elapsed());
    getrusage(RUSAGE_SELF, &after);
    const qint64 warmPerSecond = qint64(imp.registerFile.recordCount() * 1000.0 / warmMs);
    std::printf("converter again, into memory already mapped: %.0f ms, %lld records/s, %ld page faults (first run %ld)\n",
                warmMs, warmPerSecond, after.ru_minflt - before.ru_minflt, firstFaults);
    imp.closeDbfFile();

    // 2. The reader alone: every field of every record decoded; the baseline is a plain
    // sequential read of the file's bytes in 1 MB blocks. Both run twice: with the file in the
    // page cache (the plain read then copies memory), and with the file's pages dropped from
    // the cache first (both then read from the disk).
    auto dropFromCache = [&path] {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            fdatasync(f.handle());
            posix_fadvise(f.handle(), 0, 0, POSIX_FADV_DONTNEED);
        }
    };
    auto plainRead = [&path](qint64 &byteSum) {
        QElapsedTimer timer;
        timer.start();
        QFile plain(path);
        if (!plain.open(QIODevice::ReadOnly))
            return -1.0;
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 n; (n = plain.read(block.data(), block.size())) > 0;)
            for (qint64 k = 0; k < n; k += 64)
                byteSum += uchar(block.at(int(k)));
        return qMax<double>(0.001, timer.nsecsElapsed() / 1e6);
    };
    quint32 readerRecords = 0;
    qint64 chars = 0;
    auto readAll = [&path, &readerRecords, &chars] {
        QElapsedTimer timer;
        timer.start();
        DbfReader reader;
        if (reader.open(path) != DbfReader::Ok)
            return -1.0;
        chars = 0;
        for (quint32 i = 0; i < reader.recordCount(); ++i)
            for (int f = 0; f < reader.fields().size(); ++f)
                chars += reader.fieldValue(i, f).size();
        readerRecords = reader.recordCount();
        return qMax<double>(0.001, timer.nsecsElapsed() / 1e6);
    };
    // The reader as the import uses it: every field decoded into a buffer (ASCII texts and exact
    // numbers as Latin-1, GB18030 texts as UTF-16), a QString only where neither applies.
    qint64 compactUnits = 0;
    auto readCompact = [&path, &compactUnits] {
        QElapsedTimer timer;
        timer.start();
        DbfReader reader;
        if (reader.open(path) != DbfReader::Ok)
            return -1.0;
        compactUnits = 0;
        char latin1[64];
        char16_t units[512];
        const QVector<QCOM_DbfFieldInfo> &fields = reader.fields();
        for (quint32 i = 0; i < reader.recordCount(); ++i) {
            const char *record = reader.record(i);
            for (const QCOM_DbfFieldInfo &field : fields) {
                const char *text = nullptr;
                const char16_t *wide = nullptr;
                int size = 0;
                if (DbfReader::decodeFieldLatin1(field, record, reader.recordLength(), latin1, &text, &size)
                    || DbfReader::decodeFieldUtf16(field, record, reader.recordLength(), units, &wide, &size))
                    compactUnits += size;
                else
                    compactUnits += DbfReader::decodeField(field, record, reader.recordLength()).size();
            }
        }
        return qMax<double>(0.001, timer.nsecsElapsed() / 1e6);
    };
    qint64 byteSum = 0;
    const double plainMs = plainRead(byteSum);
    const double fileMb = QFileInfo(path).size() / 1048576.0;
    std::printf("plain sequential read: %.1f MB in %.1f ms (checksum %lld)\n", fileMb, plainMs, byteSum);
    const double readerMs = readAll();
    if (plainMs < 0 || readerMs < 0)
        return 1;
    const double readerPerSecond = readerRecords * 1000.0 / readerMs;
    std::printf("reader: %u records, all fields, %.0f ms, %.0f records/s (%lld chars), %.2f x the plain read\n",
                readerRecords, readerMs, readerPerSecond, chars, readerMs / plainMs);
    const double compactMs = readCompact();
    std::printf("reader as the import decodes (no QString per field): %.0f ms, %.0f records/s (%lld chars), "
                "%.2f x the plain read\n",
                compactMs, readerRecords * 1000.0 / compactMs, compactUnits, compactMs / plainMs);
    dropFromCache();
    const double diskPlainMs = plainRead(byteSum);
    std::printf("plain sequential read from the disk: %.1f MB in %.0f ms (%.0f MB/s)\n", fileMb, diskPlainMs,
                fileMb * 1000.0 / diskPlainMs);
    dropFromCache();
    const double diskReaderMs = readAll();
    std::printf("reader from the disk: all fields, %.0f ms, %.0f records/s, %.2f x the plain read from the disk\n",
                diskReaderMs, readerRecords * 1000.0 / diskReaderMs, diskReaderMs / diskPlainMs);
    dropFromCache();
    const double diskCompactMs = readCompact();
    std::printf("reader as the import decodes, from the disk: %.0f ms, %.2f x the plain read from the disk\n",
                diskCompactMs, diskCompactMs / diskPlainMs);

    // 3. An Excel register of 200,000 rows (MC2 layout, the header in the first row) read
    // through the workbook layer and the converter.
    const int xlsxRows = testutil::benchArgument(argc, argv, 2, 200000);
    const QString xlsxPath = dir.filePath(QStringLiteral("register.xlsx"));
    t.restart();
    {
        Xlsx::Document doc;
        const QStringList header = {"XH", "YMTH", "ZQZH", "ZQZHMC", "ZJDM", "CYRLBMS", "CGSL", "CGBL", "DJGS", "TXDZ", "DHHM", "YZBM"};
        for (int c = 0; c < header.size(); ++c)
            doc.write(1, c + 1, header[c]);
        doc.write(2, 1, 0);
        doc.write(2, 11, QStringLiteral("2017-06-30"));
        for (int i = 0; i < xlsxRows; ++i) {
            const int r = i + 3;
            doc.write(r, 1, i + 1);
            doc.write(r, 2, QStringLiteral("18%1").arg(1000000000 + i));
            doc.write(r, 3, QStringLiteral("0%1").arg(100000000 + i));
            doc.write(r, 4, fixtures::fixtureHolderName(i));
            doc.write(r, 5, QStringLiteral("44030119800101%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
            doc.write(r, 6, QStringLiteral("境内自然人"));
            doc.write(r, 7, double(fixtures::fixtureHolding(i)));
            doc.write(r, 8, 0.0123);
            doc.write(r, 10, QStringLiteral("广东省深圳市福田区深南大道%1号").arg(i + 1));
            doc.write(r, 11, QStringLiteral("0755-88880000"));
            doc.write(r, 12, QStringLiteral("518000"));
        }
        if (!doc.saveAs(xlsxPath))
            return 1;
    }
    std::printf("generated a workbook of %d rows in %lld ms\n", xlsxRows + 2, t.elapsed());
    RegisterImporter xl;
    xl.marketCode = 0;
    xl.maxHolderCount = xlsxRows;
    xl.setBaseDir(testutil::stageDir());
    xl.readFileFormat(LAYOUT_CATALOGUE_PATH);
    xl.filePath = xlsxPath;
    int xlHanded = 0;
    xl.seams.writeMC2 = [&xlHanded](const QList<QCOM_MCFileItem *> &rows, bool, const QString &date, const QString &,
                                    const QString &) {
        xlHanded = rows.size();
        RegisterImportSeams::WriteResult w;
        w.written = true;
        w.storedDate = date;
        return w;
    };
    t.restart();
    const int xlResult = xl.openExcelFile();
    const double xlMs = qMax<qint64>(1, t.elapsed());
    const qint64 xlPerSecond = qint64((xlsxRows + 2) * 1000.0 / xlMs);
    std::printf("workbook + converter (%s): result %d, %d rows handed over, %.0f ms, %lld rows/s\n",
                qPrintable(xl.fileKind), xlResult, xlHanded, xlMs, xlPerSecond);

    std::printf("dbf_records_per_s=%lld reader_vs_plain_read=%.2f xlsx_rows_per_s=%lld peak_mb=%ld "
                "dbf_records_per_s_mapped_memory=%lld reader_records_per_s=%.0f reader_vs_plain_read_from_disk=%.2f "
                "import_decoding_vs_plain_read=%.2f import_decoding_vs_plain_read_from_disk=%.2f\n",
                perSecond, readerMs / plainMs, xlPerSecond, peakMb(), warmPerSecond, readerPerSecond,
                diskReaderMs / diskPlainMs, compactMs / plainMs, diskCompactMs / diskPlainMs);
    return result == 1 && xlResult == 1 ? 0 : 1;
}
