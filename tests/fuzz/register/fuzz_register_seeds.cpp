// Writes the seed corpora of the register fuzz targets into the folder given as argument:
// xlsx/ (a workbook of every register layout under its column names, the header rows of every
// Excel layout, and the workbooks of fuzz/xlsxseeds.h), xls/ (the committed .xls register),
// zip/ (archives of those workbooks and of the dBASE registers), and damaged registers that
// reach the refusals (holdings that are no share counts, an archive larger than any register).
// Byte 0 of each seed picks the market.
#include "fixtures/registerfixtures.h"
#include "fuzz/xlsxseeds.h"
#include "fixtures/xlsxfixtures.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

QString g_root;

bool put(const QString &form, const QString &name, int marketCode, const QByteArray &file)
{
    QDir().mkpath(g_root + QLatin1Char('/') + form);
    QFile f(g_root + QLatin1Char('/') + form + QStringLiteral("/seed_") + name);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(1, char(marketCode == 4 ? 1 : 0)) + file) == file.size() + 1;
}

QByteArray workbook(const QList<QStringList> &rows)
{
    Xlsx::Document doc;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            if (!rows.at(r).at(c).isEmpty())
                doc.write(r + 1, c + 1, rows.at(r).at(c));
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    doc.saveAs(&out);
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 1;
    g_root = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    fixtures::RegisterOptions o;
    o.holders = 4;
    for (const fixtures::RegisterLayout &l : fixtures::dbfLayouts()) {
        const fixtures::RegisterRecords records = fixtures::registerRecords(l, o);
        QList<QStringList> rows{l.columns()};
        for (int i = 0; i < records.values.size(); ++i)
            if (!records.deleted.value(i))
                rows << records.values.at(i);
        const QByteArray book = workbook(rows);
        ok = ok && put(QStringLiteral("xlsx"), l.key, l.marketCode, book);
        ok = ok && put(QStringLiteral("zip"), l.key + QStringLiteral("_xlsx"), l.marketCode,
                       testutil::makeZip({qMakePair(QStringLiteral("register.xlsx"), book)}));
        ok = ok && put(QStringLiteral("zip"), l.key + QStringLiteral("_dbf"), l.marketCode,
                       testutil::makeZip({qMakePair(QStringLiteral("register.dbf"), fixtures::dbfRegisterBytes(l.key, o))}));
    }
    // Damaged registers that reach the refusals: holdings that are no share counts in a
    // workbook and in a dBASE table, an archive whose register is larger than any.
    for (const char *value : {"NaN", "-1000", "1e308"}) {
        const fixtures::RegisterLayout &l = fixtures::dbfLayout(QStringLiteral("CACB2"));
        fixtures::RegisterRecords records = fixtures::registerRecords(l, o);
        for (int i = 2; i < records.values.size(); ++i)
            records.values[i][l.columns().indexOf(QStringLiteral("CGSL"))] = QString::fromLatin1(value);
        QList<QStringList> rows{l.columns()};
        fixtures::DbfWriter table(l.fields);
        for (int i = 0; i < records.values.size(); ++i) {
            table.addRecord(records.values.at(i), records.deleted.at(i));
            if (!records.deleted.value(i))
                rows << records.values.at(i);
        }
        const QString name = QStringLiteral("CACB2_holding_") + QString::fromLatin1(value);
        ok = ok && put(QStringLiteral("xlsx"), name, 0, workbook(rows))
             && put(QStringLiteral("zip"), name + QStringLiteral("_dbf"), 0,
                    testutil::makeZip({qMakePair(QStringLiteral("register.dbf"), table.toBytes())}));
    }
    ok = ok && put(QStringLiteral("zip"), QStringLiteral("beyond_any_register"), 0,
                   testutil::makeZipClaiming(QStringLiteral("register.dbf"), 1900000000, QByteArray(4096, 'x')));
    for (const fixtures::ExcelHeaderLayout &l : fixtures::excelHeaderLayouts())
        ok = ok && put(QStringLiteral("xlsx"), QStringLiteral("header_") + l.key, l.marketCode,
                       workbook({l.header, QStringList{QStringLiteral("1")}}));
    for (const xlsxseeds::Seed &seed : xlsxseeds::seeds())
        for (int market : {0, 4})
            ok = ok && put(QStringLiteral("xlsx"), seed.name + QStringLiteral("_%1").arg(market), market,
                           xlsxseeds::package(seed));
    QFile xls(QString::fromLocal8Bit(argv[2]));
    ok = ok && xls.open(QIODevice::ReadOnly);
    const QByteArray xlsBytes = xls.readAll();
    ok = ok && put(QStringLiteral("xls"), QStringLiteral("register_sz"), 0, xlsBytes)
         && put(QStringLiteral("xls"), QStringLiteral("register_sh"), 4, xlsBytes);
    return ok ? 0 : 1;
}
