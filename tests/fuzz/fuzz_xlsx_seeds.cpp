// Writes the seed corpora of fuzz_xlsx_read (read/: packages) and fuzz_xlsx_parts (parts/: the
// parts joined by 0x01) into the folder given as argument; the committed workbooks of the
// xlsx tests, given as further arguments, join the packages.
#include "xlsxseeds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool put(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("/seed_") + name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 1;
    const QString root = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (const xlsxseeds::Seed &seed : xlsxseeds::seeds()) {
        ok = ok && put(root + QStringLiteral("/read"), seed.name, xlsxseeds::package(seed));
        ok = ok && put(root + QStringLiteral("/parts"), seed.name, xlsxseeds::joinedParts(seed));
    }
    for (int i = 2; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        ok = ok && f.open(QIODevice::ReadOnly)
             && put(root + QStringLiteral("/read"), QFileInfo(f.fileName()).fileName(), f.readAll());
    }
    return ok ? 0 : 1;
}
