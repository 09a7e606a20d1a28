#pragma once
// What the data-management page does with a picked register file, up to the storage: a
// workbook is read through RegisterImporter::openExcelFile (an .xls converted first), a
// dBASE table through openDbfFile and convertDbf, an archive is extracted through
// SafeZip::extract and its one register read the same way. Byte 0 of the input picks the
// market (bit 0) and the top-N limit; the rest is the file.
#include "importersetup.h"

#include "import/safezip.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace registerfuzz {

inline void readRegister(RegisterImporter &imp, const QString &path)
{
    imp.filePath = path;
    imp.fileName = QFileInfo(path).fileName();
    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (suffix == QLatin1String("XLSX") || suffix == QLatin1String("XLS")) {
        imp.openExcelFile();
    } else if (suffix == QLatin1String("DBF")) {
        if (imp.openDbfFile() != DbfReader::Ok)
            return;
        if (imp.marketCode == 4)
            imp.getShDbfType();
        else
            imp.getSzDbfType();
        imp.convertDbf(QStringLiteral("2017-06-30"));
    }
}

inline int fuzzOne(const char *program, const uint8_t *data, size_t size, const QString &suffix)
{
    static fuzzsetup::Importers setup(program);
    static QTemporaryDir dir;
    static const bool limits = [] {
        // Smaller than the program's limits, so that one input's memory stays within the
        // fuzzer's; the logic is the same.
        Xlsx::Document::setMaxPartSize(64 * 1024 * 1024);
        Xlsx::Document::setMaxCellCount(1 << 22);
        return true;
    }();
    (void)limits;
    if (size < 1 || !dir.isValid())
        return 0;
    RegisterImporter &imp = (data[0] & 1) ? setup.sh : setup.sz;
    imp.maxHolderCount = (data[0] >> 1) % 8;
    const QString path = dir.filePath(QStringLiteral("register.") + suffix);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }
    if (suffix == QLatin1String("zip")) {
        QTemporaryDir out(dir.filePath(QStringLiteral("zip-XXXXXX")));
        QStringList files;
        if (out.isValid() && SafeZip::extract(path, out.path(), &files) == SafeZip::Result::Ok && files.size() == 1)
            readRegister(imp, files.first());
    } else {
        readRegister(imp, path);
    }
    setup.clear(imp);
    return 0;
}

} // namespace registerfuzz
