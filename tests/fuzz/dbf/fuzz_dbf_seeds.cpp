// Writes the seed corpus of fuzz_dbf into the folder given as argument.
#include "fixtures/registerfixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 1;
    const QStringList kinds = {"CA/CB", "CA/CB2", "CAALL", "GA/GB", "GA/GB2", "MC", "MC2", "NA", "NA2",
                               "s1/s1c", "s4", "s5", "s10", "t1", "t2", "t3", "t5"};
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    for (const fixtures::RegisterLayout &l : fixtures::dbfLayouts()) {
        const int which = qMax(0, kinds.indexOf(l.dbfKind));
        fixtures::RegisterOptions o;
        o.holders = 4;
        QByteArray bytes;
        bytes += char(which);
        bytes += char(3);
        bytes += fixtures::dbfRegisterBytes(l.key, o);
        QFile f(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/seed_") + l.key);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }
    return 0;
}
