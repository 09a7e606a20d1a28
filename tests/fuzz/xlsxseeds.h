/*
 * Writes small workbooks as raw XML and turns each into reader input, either a zip package or one
 * joined byte string. seeds() builds a set of common parts once, and each seed replaces just the
 * parts it is about. The five parts are known by their index alone, so seeds(), package() and
 * joinedParts() depend on the same order: a part moved in one of them must be moved in the others.
 */
#pragma once
// Workbooks that reach the parts of the readers a mutation of a small one seldom reaches: many
// merged ranges, nesting just within and just beyond the bound, several sheets with another
// one active, texts as long as a cell holds and longer, rows and cells out of order, a
// document type declaration, rich text. Each is given by its parts, in the order fuzz_xlsx_parts
// splits its input into (workbook, its relationships, shared strings, styles, the sheet).
#include "fixtures/xlsxfixtures.h"
#include "platform/xlsx/xlsxcellrange.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace xlsxseeds {

// An aggregate, so that seeds() can fill it with nested braces. A new member placed before parts
// would shift those initialisers.
struct Seed
{
    QString name;
    QByteArray parts[5];
};

inline QList<Seed> seeds()
{
    // The default namespace and the r prefix go into each root element together. Without the
    // prefix the r:id attributes of the sheets would not be well-formed.
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const QByteArray workbook = "<workbook " + ns + "><sheets><sheet name=\"名册\" sheetId=\"1\" r:id=\"rId1\"/>"
                                                    "</sheets></workbook>";
    // Targets are relative to xl/ and match the entry names in package(). Of the three ids, rId1
    // is the one that leads to the sheet, so a workbook must use it for the sheet it wants read.
    const QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                            "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
                            "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/></Relationships>";
    // A cell's s attribute counts the xf entries from 0: s="1" is number format 14, a built-in
    // date, and s="2" is format 164, the custom year-month-day one defined here.
    const QByteArray styles = "<styleSheet " + ns + "><numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;年&quot;m"
                                                    "&quot;月&quot;d&quot;日&quot;\"/></numFmts><cellXfs><xf/><xf numFmtId=\"14\"/>"
                                                    "<xf numFmtId=\"164\"/></cellXfs></styleSheet>";
    // The texts are inserted without escaping, so a caller can pass markup as a text, as the
    // nesting seeds do. Their position in the list is the index that cells refer to.
    auto strings = [&ns](const QList<QByteArray> &texts) {
        QByteArray x = "<sst " + ns + ">";
        for (const QByteArray &t : texts)
            x += "<si><t>" + t + "</t></si>";
        return x + "</sst>";
    };
    const QByteArray registerStrings = strings({"XH", "ZQZHMC", "CGSL", "张三", "李四", "0755-88888888"});
    // The dimension stays A1:C4 whatever the rows hold, so in several seeds it disagrees with the
    // cells. The second argument lands after sheetData, where mergeCells belongs.
    auto sheet = [&ns](const QByteArray &data, const QByteArray &after = QByteArray()) {
        return "<worksheet " + ns + "><dimension ref=\"A1:C4\"/><sheetData>" + data + "</sheetData>" + after
               + "</worksheet>";
    };
    // Cells with t="s" hold indexes into the shared strings: B2 holds 3, which is 张三 in
    // registerStrings. C3 has the date style, so its 42000 reads as 2014-12-27 in the 1900 date
    // system.
    const QByteArray registerRows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                                    "<c r=\"C1\" t=\"s\"><v>2</v></c></row><row r=\"2\"><c r=\"A2\"><v>1</v></c>"
                                    "<c r=\"B2\" t=\"s\"><v>3</v></c><c r=\"C2\"><v>1000</v></c></row>"
                                    "<row r=\"3\"><c r=\"A3\"><v>2</v></c><c r=\"B3\" t=\"s\"><v>4</v></c>"
                                    "<c r=\"C3\" s=\"1\"><v>42000</v></c></row>";
    QList<Seed> all;
    all << Seed{QStringLiteral("register"), {workbook, rels, registerStrings, styles, sheet(registerRows)}};

    // 2048 ranges of 1000 rows each (100 to 1099) cover 2,048,000 cells, far more than the sheet
    // holds.
    QByteArray merges = "<mergeCells>";
    for (int c = 1; c <= 2048; ++c) {
        const QByteArray column = Xlsx::CellReference::columnName(c).toLatin1();
        merges += "<mergeCell ref=\"" + column + "100:" + column + "1099\"/>";
    }
    // B150:C160 overlaps the ranges of columns B and C made in the loop, and the D range runs to
    // row 1048576, the last one a sheet can have, over the loop's own range in D.
    merges += "<mergeCell ref=\"A1:C1\"/><mergeCell ref=\"B150:C160\"/><mergeCell ref=\"D1:D1048576\"/></mergeCells>";
    all << Seed{QStringLiteral("merged_ranges"), {workbook, rels, registerStrings, styles, sheet(registerRows, merges)}};

    // The elements around the runs count towards the depth too. In the shared string, sst, si and
    // t add three levels, giving 63 and 69; in the inline string of A5, five enclosing elements
    // and the inner t give 66 and 72.
    for (int depth : {60, 66}) {
        const QByteArray open = QByteArray("<r>").repeated(depth), close = QByteArray("</r>").repeated(depth);
        all << Seed{QStringLiteral("nesting_%1").arg(depth),
                    {workbook, rels, strings({"<r><t>a</t></r>", open + close}), styles,
                     sheet(registerRows + "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is>" + open + "<t>x</t>" + close
                           + "</is></c></row>")}};
    }

    // activeTab counts from 0, so 2 means the third sheet, S3.
    QByteArray sheets = "<workbook " + ns + "><bookViews><workbookView activeTab=\"2\"/></bookViews><sheets>";
    // S3 gets rId1, the relationship that exists. The others get rId11, rId12 and rId14, which
    // rels does not define.
    for (int s = 1; s <= 4; ++s)
        sheets += "<sheet name=\"S" + QByteArray::number(s) + "\" sheetId=\"" + QByteArray::number(s) + "\" r:id=\"rId"
                  + QByteArray::number(s == 3 ? 1 : 10 + s) + "\"/>";
    sheets += "</sheets></workbook>";
    all << Seed{QStringLiteral("several_sheets"), {sheets, rels, registerStrings, styles, sheet(registerRows)}};

    // A cell holds at most 32767 characters. A1 is exactly at that length and A2 one beyond it, as
    // shared strings; C1 and B2 do the same with an inline string and a formula's string. B1 takes
    // the short text that follows both long ones.
    all << Seed{QStringLiteral("long_texts"),
                {workbook, rels, strings({QByteArray(32767, 'a'), QByteArray(32768, 'b'), "c"}), styles,
                 sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>2</v></c>"
                       "<c r=\"C1\" t=\"inlineStr\"><is><t>" + QByteArray(32767, 'd') + "</t></is></c></row>"
                       "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" t=\"str\"><v>"
                       + QByteArray(32768, 'e') + "</v></c></row>")}};

    // Row 3 comes before row 1 and returns at the end, C3 is given twice with different values,
    // one cell stands outside a row, and a row without a number holds a cell that names row 9.
    all << Seed{QStringLiteral("out_of_order"),
                {workbook, rels, registerStrings, styles,
                 sheet("<row r=\"3\"><c r=\"C3\"><v>3</v></c><c r=\"A3\"><v>1</v></c><c r=\"C3\"><v>4</v></c></row>"
                       "<row r=\"1\"><c r=\"B1\" t=\"s\"><v>1</v></c></row><c><v>9</v></c><row><c r=\"A9\"><v>7</v>"
                       "</c><c><v>8</v></c></row><row r=\"3\"><c r=\"D3\" t=\"b\"><v>1</v></c></row>")}};

    // Entity b is four times a, so the string expands to 40 characters. It is the sole shared
    // string, while the register's cells refer to indexes up to 4.
    all << Seed{QStringLiteral("declaration"),
                {workbook, rels,
                 "<!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><sst " + ns
                     + "><si><t>&b;</t></si></sst>",
                 styles, sheet(registerRows)}};

    // String 0 is split into two runs with a phonetic run between them, whose text is not part of
    // the cell's. The sheet adds an index with spaces around it, a cell E1 outside the row's
    // spans, and an 18-digit number, more digits than a double keeps.
    all << Seed{QStringLiteral("rich_text"),
                {workbook, rels,
                 "<sst " + ns + "><si><r><rPr><b/></rPr><t>张</t></r><rPh sb=\"0\" eb=\"1\"><t>zhang</t></rPh><r><t xml:space="
                                "\"preserve\"> 三&amp;&#x4E09;</t></r></si><si><t><![CDATA[<x>&]]>_x000D_\r\n</t></si></sst>",
                 styles,
                 sheet("<row r=\"1\" spans=\"1:4\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v> 1 </v></c>"
                       "<c r=\"C1\" t=\"e\"><v>#N/A</v></c><c r=\"D1\" t=\"d\"><v>2020-06-30</v></c>"
                       "<c r=\"E1\"><f>A1</f><v>123456789012345678</v></c><!-- c --><?pi x?></row>")}};
    return all;
}

// A seed as a package: its parts, with the package relationships that lead to the workbook.
inline QByteArray package(const Seed &seed)
{
    // In the order of Seed::parts, since the loop below pairs the two by index.
    static const char *const names[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                        "xl/styles.xml", "xl/worksheets/sheet1.xml"};
    testutil::ZipEntries entries;
    entries << qMakePair(QStringLiteral("_rels/.rels"),
                         QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                    "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                                    "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                    "</Relationships>"));
    for (int i = 0; i < 5; ++i)
        entries << qMakePair(QString::fromLatin1(names[i]), seed.parts[i]);
    return testutil::makeZip(entries);
}

// A seed as fuzz_xlsx_parts takes it: its parts joined by the byte 0x01.
inline QByteArray joinedParts(const Seed &seed)
{
    QByteArray joined;
    // The separator goes before each part but the first, so five parts give four separators and an
    // empty part keeps its place. XML 1.0 does not allow the byte 0x01, so a well-formed part
    // cannot contain it.
    for (int i = 0; i < 5; ++i)
        joined += (i ? QByteArray(1, '\x01') : QByteArray()) + seed.parts[i];
    return joined;
}

} // namespace xlsxseeds
