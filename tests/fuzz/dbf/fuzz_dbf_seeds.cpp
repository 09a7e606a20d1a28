// Writes the seed corpus of fuzz_dbf into the folder given as argument: one register of every
// layout, and damaged ones that reach the refusals (columns of no bytes or named twice,
// holdings that are no share counts, a t1 register without its summary record, a table of
// more records than any register), each behind its converter byte.
#include "fixtures/registerfixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <functional>

namespace {

const QStringList kKinds = {"CA/CB", "CA/CB2", "CAALL", "GA/GB", "GA/GB2", "MC", "MC2", "NA", "NA2",
                            "s1/s1c", "s4", "s5", "s10", "t1", "t2", "t3", "t5"};

bool put(const QString &folder, const QString &name, const QString &kind, const QByteArray &table)
{
    QByteArray bytes;
    bytes += char(qMax(0, kKinds.indexOf(kind)));
    bytes += char(3);
    bytes += table;
    QFile f(folder + QStringLiteral("/seed_") + name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The register of `key` with its fields and records changed by `damage`.
QByteArray damaged(const QString &key, const std::function<void(QList<fixtures::DbfField> &, fixtures::RegisterRecords &)> &damage)
{
    const fixtures::RegisterLayout &layout = fixtures::dbfLayout(key);
    fixtures::RegisterOptions o;
    o.holders = 4;
    QList<fixtures::DbfField> fields = layout.fields;
    fixtures::RegisterRecords records = fixtures::registerRecords(layout, o);
    damage(fields, records);
    fixtures::DbfWriter w(fields);
    for (int i = 0; i < records.values.size(); ++i)
        w.addRecord(records.values.at(i), records.deleted.at(i));
    return w.toBytes();
}

int columnOf(const QList<fixtures::DbfField> &fields, const char *name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name == QLatin1String(name))
            return i;
    return -1;
}

// Every holder's CGSL set to `value` (record 3 on: the summary rows stay).
QByteArray holdings(const QString &value)
{
    return damaged(QStringLiteral("CACB2"), [&value](QList<fixtures::DbfField> &fields, fixtures::RegisterRecords &r) {
        for (int i = 2; i < r.values.size(); ++i)
            r.values[i][columnOf(fields, "CGSL")] = value;
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 1;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = true;
    for (const fixtures::RegisterLayout &l : fixtures::dbfLayouts()) {
        fixtures::RegisterOptions o;
        o.holders = 4;
        ok = ok && put(folder, l.key, l.dbfKind, fixtures::dbfRegisterBytes(l.key, o));
    }
    ok = ok && put(folder, QStringLiteral("CACB2_empty_columns"), QStringLiteral("CA/CB2"),
                   damaged(QStringLiteral("CACB2"), [](QList<fixtures::DbfField> &fields, fixtures::RegisterRecords &) {
                       fields[columnOf(fields, "CGSL")].length = 0;
                       fields[columnOf(fields, "ZQZHMC")].length = 0;
                   }));
    ok = ok && put(folder, QStringLiteral("CACB2_repeated_column"), QStringLiteral("CA/CB2"),
                   damaged(QStringLiteral("CACB2"), [](QList<fixtures::DbfField> &fields, fixtures::RegisterRecords &) {
                       for (int i = 0; i < 40; ++i)
                           fields << fixtures::DbfField{QStringLiteral("CGSL"), 'N', 16, 0};
                   }));
    for (const char *value : {"NaN", "-inf", "-1000", "1e308", "1000.5"})
        ok = ok && put(folder, QStringLiteral("CACB2_holding_") + QString::fromLatin1(value), QStringLiteral("CA/CB2"),
                       holdings(QString::fromLatin1(value)));
    fixtures::RegisterOptions open;
    open.holders = 4;
    open.summary = false;
    ok = ok && put(folder, QStringLiteral("T1_without_802"), QStringLiteral("t1"),
                   fixtures::dbfRegisterBytes(QStringLiteral("T1"), open));
    // More one-byte records than any register holds (3 MB).
    fixtures::DbfWriter blank({{QStringLiteral("XH"), 'N', 0, 0}});
    ok = ok && put(folder, QStringLiteral("beyond_any_register"), QStringLiteral("CA/CB2"),
                   blank.header(3000001) + QByteArray(3000001, ' '));
    return ok ? 0 : 1;
}
