// Workbook throughput: a 200,000-row, 20-column register sheet is built, saved and read
// back (cell by cell, as the register reader does). Prints rows per second for writing
// (model and package) and reading (package and cell access) and the peak memory.
#include "platform/xlsx/xlsxdocument.h"
#include "testutil/benchrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {
// Processor time of this process: the machine may be shared, so wall-clock figures are
// printed together with what the work itself cost.
double cpuSeconds()
{
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = testutil::benchArgument(argc, argv, 1, 200000);
    const int columns = 20;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
    QTextStream out(stdout);

    QElapsedTimer timer;
    timer.start();
    double cpu = cpuSeconds();
    {
        Xlsx::Document doc;
        doc.addSheet(QStringLiteral("股东名册"));
        Xlsx::Format thousands;
        thousands.setNumberFormat(QStringLiteral("#,##0"));
        for (int c = 1; c <= columns; ++c)
            doc.write(1, c, QStringLiteral("列%1").arg(c));
        for (int r = 2; r <= rows + 1; ++r) {
            for (int c = 1; c <= columns; ++c) {
                switch (c % 5) {
                case 0: doc.write(r, c, QStringLiteral("股东%1").arg(r % 5000)); break;        // repeated names
                case 1: doc.write(r, c, QStringLiteral("110101%1").arg(qint64(r) * 7919 + c, 12, 10, QLatin1Char('0'))); break; // IDs as text
                case 2: doc.write(r, c, qint64(r) * 1000 + c, thousands); break;
                case 3: doc.write(r, c, r / 7.0); break;
                default: doc.write(r, c, QDate(2020, 1, 1).addDays(r % 1000)); break;
                }
            }
        }
        out << "model built in " << timer.nsecsElapsed() / 1e9 << " s" << Qt::endl;
        if (!doc.saveAs(path)) {
            out << "save failed: " << doc.errorString() << Qt::endl;
            return 1;
        }
    }
    const double writeSecs = timer.nsecsElapsed() / 1e9;
    const double writeCpu = cpuSeconds() - cpu;
    out << "wrote " << rows << " rows x " << columns << " columns in " << writeSecs << " s, "
        << QFileInfo(path).size() / 1024 << " KiB" << Qt::endl;

    timer.restart();
    cpu = cpuSeconds();
    qint64 checksum = 0;
    {
        Xlsx::Document doc(path);
        if (!doc.isLoadPackage()) {
            out << "load failed: " << doc.errorString() << Qt::endl;
            return 1;
        }
        out << "package read in " << timer.nsecsElapsed() / 1e9 << " s" << Qt::endl;
        const Xlsx::CellRange dim = doc.dimension();
        for (int r = dim.firstRow(); r <= dim.lastRow(); ++r)
            for (int c = dim.firstColumn(); c <= dim.lastColumn(); ++c)
                checksum += doc.cellAt(r, c).text().size();
        if (dim.rowCount() != rows + 1) {
            out << "read " << dim.rowCount() << " rows, expected " << rows + 1 << Qt::endl;
            return 1;
        }
    }
    const double readSecs = timer.nsecsElapsed() / 1e9;
    const double readCpu = cpuSeconds() - cpu;
    out << "read back in " << readSecs << " s (checksum " << checksum << ")" << Qt::endl;

    out << "processor time: write " << writeCpu << " s, read " << readCpu << " s (read_rows_per_cpu_s="
        << qRound64(rows / readCpu) << " write_rows_per_cpu_s=" << qRound64(rows / writeCpu) << ")" << Qt::endl;
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    out << "read_rows_per_s=" << qRound64(rows / readSecs) << " write_rows_per_s=" << qRound64(rows / writeSecs)
        << " read_rows_per_cpu_s=" << qRound64(rows / readCpu) << " write_rows_per_cpu_s=" << qRound64(rows / writeCpu)
        << " peak_mb=" << usage.ru_maxrss / 1024 << Qt::endl;
    return 0;
}
