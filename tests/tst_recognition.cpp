// Recognition of the register kind from the column names, with the shipped layout catalogue.
#include "fixtures/registerfixtures.h"
#include "import/registerimporter.h"
#include "testutil/testutil.h"

#include <QTemporaryDir>

using namespace fixtures;

namespace {

// An importer with the shipped catalogue of a market, found through the injected base folder.
void loadShipped(RegisterImporter &imp, int marketCode)
{
    // The market code and the base folder are both set before the read, because the read loads
    // lists only for the market set at that moment and looks for the catalogue under that folder.
    imp.marketCode = marketCode;
    imp.setBaseDir(testutil::stageDir());
    imp.readFileFormat(LAYOUT_CATALOGUE_PATH);
}

// Writes a small catalogue under the name that catalogueFiles() later asks the importer to read.
// The local QFile closes when the function returns, so the content is flushed to disk before the
// importer opens it.
QString writeCatalogue(QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("dbf.fmt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot runs once per
// row. Importers are local to the slot, so a kind or variant set by one row can't leak into the
// next.
class TestRecognition : public QObject
{
    Q_OBJECT
private slots:
    void shippedCatalogueHasEveryKey()
    {
        RegisterImporter sz, sh;
        loadShipped(sz, 0);
        loadShipped(sh, 4);
        // QCOMPARE leaves the function on a mismatch, so the loops below index the lists only when
        // they have the expected 17 and 12 entries.
        QCOMPARE(sz.catalogue.szLayouts().size(), 17);
        QCOMPARE(sh.catalogue.shLayouts().size(), 12);
        // A list that came out empty could never match a table, so its layout would silently go
        // unrecognised. The message names the catalogue key concerned.
        for (int i = 0; i < 17; ++i)
            QVERIFY2(!sz.catalogue.szLayouts()[i].isEmpty(), qPrintable(LayoutCatalogue::szKeys()[i]));
        for (int i = 0; i < 12; ++i)
            QVERIFY2(!sh.catalogue.shLayouts()[i].isEmpty(), qPrintable(LayoutCatalogue::shKeys()[i]));
        // Chinese names, "%" and "/" inside values survive the INI reader.
        QVERIFY(sz.catalogue.szLayouts()[4].contains(QStringLiteral("持有比例（%）")));
        QVERIFY(sz.catalogue.szLayouts()[4].contains(QStringLiteral("质押/冻结总数")));
        QVERIFY(sz.catalogue.shLayouts().isEmpty()); // only the company's market is loaded
    }

    // Every dBASE fixture, read back through the reader, is recognised as its kind.
    void dbfFixtures_data()
    {
        QTest::addColumn<QString>("key");
        for (const RegisterLayout &l : dbfLayouts())
            QTest::newRow(qPrintable(l.key)) << l.key;
    }
    void dbfFixtures()
    {
        QFETCH(QString, key);
        const RegisterLayout &layout = dbfLayout(key);
        QTemporaryDir dir;
        RegisterImporter imp;
        loadShipped(imp, layout.marketCode);
        imp.filePath = dir.filePath(QStringLiteral("register.dbf"));
        QVERIFY(writeDbfRegister(imp.filePath, key));
        // The recognition calls below take no arguments and work on the table opened here, so the
        // file must be written and opened first.
        QCOMPARE(imp.openDbfFile(), DbfReader::Ok);
        // The leftover value shows that recognition really sets the kind. For a layout whose
        // expected kind is empty, it proves that the old kind is cleared and not merely never
        // filled.
        imp.fileKind = QStringLiteral("stale");
        if (layout.marketCode == 4)
            imp.getShDbfType();
        else
            imp.getSzDbfType();
        QCOMPARE(imp.fileKind, layout.dbfKind);
    }

    // Every Excel header layout gets its kind and variant.
    void excelHeaders_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < excelHeaderLayouts().size(); ++i)
            QTest::newRow(qPrintable(excelHeaderLayouts()[i].key)) << i;
    }
    void excelHeaders()
    {
        QFETCH(int, index);
        const ExcelHeaderLayout &l = excelHeaderLayouts()[index];
        RegisterImporter imp;
        loadShipped(imp, l.marketCode);
        // Seeds a variant so that the last check can tell "left alone" from "set to empty".
        imp.layoutVariant = QStringLiteral("earlier");
        // The Excel calls take the header as one comma-separated string, while the dBASE side
        // works on a list of column names.
        const QString header = l.header.join(QLatin1Char(','));
        if (l.marketCode == 4)
            imp.getShExcelType(header);
        else
            imp.getSzExcelType(header);
        QCOMPARE(imp.fileKind, l.kind);
        // A layout without a variant of its own must leave the field as it was, so "earlier" is
        // expected there. Otherwise the layout's variant replaces it.
        QCOMPARE(imp.layoutVariant, l.variant.isEmpty() ? QStringLiteral("earlier") : l.variant);
    }

    // The catalogue order is safe: no list tested before a layout's own list matches that
    // layout's columns, so the first match is always the layout's own.
    void firstMatchIsOwnList_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("columns");
        // The "dbf " and "xlsx " prefixes keep row names apart where both fixture tables use the
        // same key.
        for (const RegisterLayout &l : dbfLayouts())
            QTest::newRow(qPrintable("dbf " + l.key)) << l.marketCode << l.key << l.columns();
        for (const ExcelHeaderLayout &l : excelHeaderLayouts())
            QTest::newRow(qPrintable("xlsx " + l.key)) << l.marketCode << l.key << l.header;
    }
    void firstMatchIsOwnList()
    {
        QFETCH(int, market);
        QFETCH(QString, key);
        QFETCH(QStringList, columns);
        RegisterImporter imp;
        loadShipped(imp, market);
        const QList<QStringList> &lists = market == 4 ? imp.catalogue.shLayouts() : imp.catalogue.szLayouts();
        const QStringList &keys = market == 4 ? LayoutCatalogue::shKeys() : LayoutCatalogue::szKeys();
        // Rebuilds the full catalogue key, for example "/SZ_A/CACB" for market 0 and key "CACB".
        // Its position among the keys serves as the expected index, so keys and loaded lists must
        // stay in the same order.
        const int own = keys.indexOf(QStringLiteral("/%1/%2").arg(market == 4 ? "SH_A" : "SZ_A", key));
        // indexOf gives -1 for an unknown key, so a fixture that the key list lacks fails here and
        // not as a wrong match order.
        QVERIFY(own >= 0);
        QCOMPARE(LayoutCatalogue::firstMatch(lists, columns), own);
    }

    void edgeCases_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<bool>("excel");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("kind");
        const QStringList ca = dbfLayout(QStringLiteral("CACB")).columns();
        const QStringList ca2 = dbfLayout(QStringLiteral("CACB2")).columns();
        QTest::newRow("CACB and CACB2 names: the earlier list wins") << 0 << false << (ca + ca2) << QStringLiteral("CA/CB");
        // Picked by position: index 2 is the CA version 3 header, which creditSheetKeepsVariant()
        // relies on too. Reordering the fixture table would change what these rows test.
        const ExcelHeaderLayout &v3 = excelHeaderLayouts()[2];
        // The version 3 names match first. For a dBASE table that ends the search without a kind,
        // although the CACB2 names are present too. The next row feeds the same columns to the
        // sheet recognition, which does give "CA/CB".
        QTest::newRow("a V list first in a dBASE table stops the search")
            << 0 << false << (v3.header + ca2) << QString();
        QTest::newRow("the same columns in a sheet") << 0 << true << (v3.header + ca2) << QStringLiteral("CA/CB");
        QTest::newRow("S4 names in a Shanghai sheet") << 4 << true << dbfLayout(QStringLiteral("S4")).columns() << QString();
        QTest::newRow("S2D is recognised but has no kind") << 4 << false << dbfLayout(QStringLiteral("S2D")).columns()
                                                          << QString();
        // Only one name changes, "XH" to "xh", and that alone is enough to lose the match.
        QStringList lower = ca;
        lower[lower.indexOf(QStringLiteral("XH"))] = QStringLiteral("xh");
        QTest::newRow("names compare with case") << 0 << false << lower << QString();
        QTest::newRow("no columns") << 0 << false << QStringList() << QString();
        QTest::newRow("Shenzhen names in a Shanghai table") << 4 << false << ca << QString();
        QTest::newRow("order and extra columns do not matter")
            << 0 << false << (QStringList{"EXTRA"} + QStringList(ca.crbegin(), ca.crend())) << QStringLiteral("CA/CB");
    }
    void edgeCases()
    {
        QFETCH(int, market);
        QFETCH(bool, excel);
        QFETCH(QStringList, columns);
        QFETCH(QString, kind);
        RegisterImporter imp;
        loadShipped(imp, market);
        // Asks the catalogue directly, so the rows check the returned result apart from the
        // importer fields that the other tests read.
        LayoutRecognition r;
        if (excel)
            r = market == 4 ? imp.catalogue.recogniseShExcel(columns.join(','))
                            : imp.catalogue.recogniseSzExcel(columns.join(','));
        else
            r = market == 4 ? imp.catalogue.recogniseShDbf(columns) : imp.catalogue.recogniseSzDbf(columns);
        QCOMPARE(r.kind, kind);
    }

    // One importer goes through three headers on purpose, because the test is about what remains
    // from the call before. The kind is replaced each time, even by an empty one, while the
    // variant stays "CA2" until a layout brings its own.
    void creditSheetKeepsVariant()
    {
        RegisterImporter imp;
        loadShipped(imp, 0);
        imp.getSzExcelType(excelHeaderLayouts()[2].header.join(',')); // CA version 3
        QCOMPARE(imp.layoutVariant, QStringLiteral("CA2"));
        imp.getSzExcelType(dbfLayout(QStringLiteral("NA")).columns().join(','));
        QCOMPARE(imp.fileKind, QStringLiteral("NA"));
        QCOMPARE(imp.layoutVariant, QStringLiteral("CA2"));
        imp.getSzExcelType(QStringLiteral("nothing,known"));
        QCOMPARE(imp.fileKind, QString());
        QCOMPARE(imp.layoutVariant, QStringLiteral("CA2"));
    }

    void catalogueFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("kind");
        // Empty content stands for "no file": catalogueFiles() then skips the write, and the read
        // finds nothing in the folder.
        QTest::newRow("missing file") << QByteArray() << "XH,PMLX" << QString();
        // The header ",," splits into empty names only. If an empty value, or the two blanks in
        // "GAGB=,", counted as names, this header would match, so the expected kind is empty.
        QTest::newRow("empty value never matches empty cells") << QByteArray("[SZ_A]\nCACB=\nGAGB=,\n") << ",," << QString();
        QTest::newRow("single name") << QByteArray("[SZ_A]\nNA=TZZXYZH\n") << "XH,TZZXYZH" << QStringLiteral("NA");
        // The blanks around the comma in "XH , GDMC" must be trimmed, or "XH " would not equal the
        // header's "XH".
        QTest::newRow("blanks around names") << QByteArray("[SZ_A]\nMC=XH , GDMC\n") << "GDMC,XH" << QStringLiteral("MC");
        QTest::newRow("other market's group only") << QByteArray("[SH_A]\nT1=SJLX\n") << "SJLX" << QString();
    }
    void catalogueFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, header);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        RegisterImporter imp;
        imp.marketCode = 0;
        imp.setBaseDir(dir.path());
        if (!content.isEmpty())
            writeCatalogue(dir, content);
        imp.readFileFormat(QStringLiteral(".//dbf.fmt"));
        // There is one entry per key even when the file is missing or names a single layout, so an
        // index in the lists still points to the same key.
        QCOMPARE(imp.catalogue.szLayouts().size(), 17);
        imp.getSzExcelType(header);
        QCOMPARE(imp.fileKind, kind);
    }

    // Code 7 is neither of the two markets used here, 0 and 4. Both lists then stay empty, unlike
    // a known market with a missing file, which still gets its 17 entries. Recognition without an
    // opened table must leave the kind empty.
    void otherMarketCodeLoadsNothing()
    {
        RegisterImporter imp;
        loadShipped(imp, 7);
        QVERIFY(imp.catalogue.szLayouts().isEmpty());
        QVERIFY(imp.catalogue.shLayouts().isEmpty());
        imp.getSzDbfType();
        QCOMPARE(imp.fileKind, QString());
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included after
// it.
LUMO_TEST_GUILESS_MAIN(TestRecognition)
#include "tst_recognition.moc"
