// The workbook layer: reading what LibreOffice and other producers write, writing what
// LibreOffice reads back unchanged, and refusing broken packages cleanly.
#include "testutil/testutil.h"
#include "fixtures/officeconvert.h"
#include "fixtures/xlsxfixtures.h"

#include "platform/xlsx/xlsxdocument.h"
#include "platform/xlsx/xlsxsheetreader.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cerrno>

using namespace Xlsx;
// Writes and reads workbooks through Document, Worksheet, Format and SheetReader and compares the
// outcome with values spelled out in tables. initTestCase comes first: it saves the export
// workbook and a flat ODF register in a temporary folder and, where soffice is found, has
// LibreOffice convert them for the last three tests. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. The size and count limits of Document
// and SheetReader, like the write tick, are process-wide settings, so a slot that changes one puts
// it back before its first check can return early.
Q_DECLARE_METATYPE(Xlsx::Document::Error)
Q_DECLARE_METATYPE(Xlsx::SheetReader::Error)
Q_DECLARE_METATYPE(Xlsx::Format::DateKind)

namespace {

// Three places depend on these numbers: the fill stored in handmade.xlsx, the hex text FFCCD5DC
// looked for in formatsAreShared (204 is CC, 213 is D5, 220 is DC), and the header LibreOffice
// saves again. Change the colour and the fixture has to follow.
const QColor kHeaderFill(204, 213, 220);

// Builds a new Format on every call instead of sharing a constant. formatsAreShared needs that: it
// passes a thousand separate but equal objects and expects them to end up as single style entries.
Format borderedFormat()
{
    Format f;
    f.setFontName(QStringLiteral("微软雅黑"));
    f.setFontSize(10);
    f.setBorderStyle(Format::BorderThin);
    f.setBorderColor(QColor(0, 0, 0));
    f.setVerticalAlignment(Format::AlignVCenter);
    return f;
}

// Starts from borderedFormat, so a header also carries the font, thin black border and vertical
// centring that libreOfficeKeepsFormats checks on cell C1.
Format headerFormat()
{
    Format f = borderedFormat();
    f.setFontBold(true);
    f.setHorizontalAlignment(Format::AlignHCenter);
    f.setPatternBackgroundColor(kHeaderFill);
    // Read back through textWrap() in libreOfficeKeepsFormats. The first header contains a line
    // break, so wrapping has something to act on.
    f.setTextWarp(true);
    return f;
}

// The expected text grid of each sheet of the export workbook (LibreOffice's CSV view).
struct SheetExpectation
{
    // The name as the workbook stores it, not as it was asked for: "a/b:c" is listed as "a_b_c".
    // It also forms the CSV file name, export-<name>.csv.
    QString name;
    // Compared list by list, so the row count and the number of fields in a row must match the CSV
    // exactly, with QString() for a blank field.
    QVector<QStringList> rows;
};

// An export in the shape the pages write: several sheets, merged headers, fonts, fills,
// borders, number formats, widths and heights.
QVector<SheetExpectation> buildExportWorkbook(Document &doc)
{
    const Format header = headerFormat();
    Format left = borderedFormat();
    left.setHorizontalAlignment(Format::AlignLeft);
    Format thousands = borderedFormat();
    thousands.setHorizontalAlignment(Format::AlignRight);
    thousands.setNumberFormat(QStringLiteral("#,##0"));
    Format right = borderedFormat();
    right.setHorizontalAlignment(Format::AlignRight);
    Format summary = left;
    // Set after the thin border taken over from borderedFormat, so the bottom side alone turns
    // thick. libreOfficeKeepsFormats looks for BorderThick on that side.
    summary.setBottomBorderStyle(Format::BorderThick);
    summary.setFontColor(QColor(255, 0, 0));

    // addSheet also makes the new sheet the current one; the writes that follow name no sheet and
    // rely on this.
    doc.addSheet(QStringLiteral("对比变化"));
    doc.setRowHeight(1, 30);
    // The format goes to the merge as well as to the write below, because B1 gets no write of its
    // own. libreOfficeKeepsFormats expects a thin right border on B1, without which the merged
    // header would lose its right edge.
    doc.mergeCells(CellRange(1, 1, 1, 2), header);
    doc.write(1, 1, QStringLiteral("股东\n名称"), header);
    doc.write(1, 3, QStringLiteral("持股数量(股)"), header);
    doc.write(1, 4, QStringLiteral("比例(%)"), header);
    doc.write(1, 5, QStringLiteral("日期"), header);
    doc.setColumnWidth(1, 7.71);
    doc.setColumnWidth(2, 65.71);
    // This form takes a first and a last column, so D gets its width from the middle of the span;
    // libreOfficeKeepsFormats measures column 4 for that reason.
    doc.setColumnWidth(3, 5, 18.71);
    doc.write(2, 1, 1, borderedFormat());
    doc.write(2, 2, QStringLiteral("张三"), left);
    // Too large for 32 bits, hence the explicit qint64. With the number format "#,##0"
    // LibreOffice's CSV shows 1,234,567,890,123, which proves that value and format both arrived.
    doc.write(2, 3, qint64(1234567890123LL), thousands);
    doc.write(2, 4, 12.5, right);
    // Written without a format, yet expected as 2020-06-30 in the CSV and as a QDate after
    // LibreOffice has saved it again, so the writer has to give a date a date format by itself.
    doc.write(2, 5, QDate(2020, 6, 30));
    doc.write(3, 1, 2, borderedFormat());
    doc.write(3, 2, QStringLiteral("=SUM(A1:A2)"), left); // text that looks like a formula
    // Text in a cell with a numeric format: it must come out as "--" and not be turned into a
    // number or an error.
    doc.write(3, 3, QStringLiteral("--"), thousands);
    // Passed as text because a number would drop the leading zeros. The 18-digit value on the next
    // line would lose its last digits as a double, which is exact for whole numbers only up to
    // 2^53, about 16 digits.
    doc.write(3, 4, QStringLiteral("0001234567"), right);
    doc.write(3, 5, QStringLiteral("110101199003078888"), left);
    // Row 4 is skipped on purpose: the expected grid has a row of five blank fields there, so a
    // gap between rows has to survive.
    doc.write(5, 2, QStringLiteral("合计项"), header);
    doc.write(5, 3, qint64(1234567890123LL), thousands);

    doc.addSheet(QStringLiteral("行为合并"));
    doc.write(1, 1, QStringLiteral("稳定"), summary);
    doc.write(2, 1, true);
    doc.write(2, 2, -0.25);
    // The merge reaches C4, but the CSV is expected to stop at row 3 and column B, since nothing
    // outside A3 holds text. The grid below therefore has three rows of two fields for this sheet.
    doc.mergeCells(CellRange(QStringLiteral("A3:C4")), summary);
    // The leading blanks are lost if the text is written without marking its white space as
    // significant, and the quote and comma test the quoting on the CSV side.
    doc.write(3, 1, QStringLiteral("  leading blanks and 引号\" , 逗号"));

    doc.addSheet(QStringLiteral("a/b:c"));
    doc.write(1, 1, QStringLiteral("x"));

    // The sheet current at the time of saving becomes the active tab. libreOfficeKeepsFormats
    // expects this one rather than the sheet added last.
    doc.selectSheet(QStringLiteral("对比变化"));
    return {
        {QStringLiteral("对比变化"),
         {{QStringLiteral("股东\n名称"), QString(), QStringLiteral("持股数量(股)"), QStringLiteral("比例(%)"),
           QStringLiteral("日期")},
          {QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("1,234,567,890,123"), QStringLiteral("12.5"),
           QStringLiteral("2020-06-30")},
          {QStringLiteral("2"), QStringLiteral("=SUM(A1:A2)"), QStringLiteral("--"), QStringLiteral("0001234567"),
           QStringLiteral("110101199003078888")},
          {QString(), QString(), QString(), QString(), QString()},
          {QString(), QStringLiteral("合计项"), QStringLiteral("1,234,567,890,123"), QString(), QString()}}},
        {QStringLiteral("行为合并"),
         {{QStringLiteral("稳定"), QString()},
          {QStringLiteral("TRUE"), QStringLiteral("-0.25")},
          {QStringLiteral("  leading blanks and 引号\" , 逗号"), QString()}}},
        {QStringLiteral("a_b_c"), {{QStringLiteral("x")}}},
    };
}

// A flat ODF spreadsheet with explicit cell types, for LibreOffice to turn into .xlsx.
QByteArray registerFods()
{
    // The date cell points through style ce1 to date style N1, so the converted cell has a
    // year-month-day format and can be read as a QDate. In the last cell the display text is "1"
    // while the value has 18 digits; readLibreOfficeConversion expects 18 characters, so the value
    // and not the display text must be what is converted.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
        "<office:automatic-styles><number:date-style style:name=\"N1\"><number:year number:style=\"long\"/>"
        "<number:text>-</number:text><number:month number:style=\"long\"/><number:text>-</number:text>"
        "<number:day number:style=\"long\"/></number:date-style>"
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:data-style-name=\"N1\"/>"
        "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"名册\">"
        "<table:table-row>"
        "<table:table-cell office:value-type=\"string\"><text:p>序号</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>证券账户</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>证件号码</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>持有人名称</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>持股数量</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>日期</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>长号码</text:p></table:table-cell>"
        "</table:table-row><table:table-row>"
        "<table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>1</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>0123456789</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>110101199003078888</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>中国平安保险（集团）股份有限公司</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"2500.5\"><text:p>2500.5</text:p></table:table-cell>"
        "<table:table-cell table:style-name=\"ce1\" office:value-type=\"date\" office:date-value=\"2020-06-30\"><text:p>2020-06-30</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"123456789012345678\"><text:p>1</text:p></table:table-cell>"
        "</table:table-row></table:table></office:spreadsheet></office:body></office:document>\n");
}

// Returns the unpacked bytes of one part, for checks on the XML itself instead of on what Document
// makes of it. A failure at any step gives an empty array, so the contains() checks of the caller
// fail rather than pass by accident.
QByteArray readEntry(const QString &zipPath, const QString &entry)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(entry))
        return QByteArray();
    // Opened on the archive object, it reads the entry that setCurrentFile selected above. The
    // archive is declared first and so is destroyed after the file that uses it.
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a failure in initTestCase
// stops the tests after it from running.
class TestXlsx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void cellReference_data();
    void cellReference();
    void dateKind_data();
    void dateKind();

    void readHandmade();
    void readLibreOfficeFixture();
    void roundTripValues_data();
    void roundTripValues();
    void formatsAreShared();
    void sheetNames_data();
    void sheetNames();
    void saveFailures_data();
    void saveFailures();
    void savesOnAFullDisk();
    void writeTickCountsToTheEnd_data();
    void writeTickCountsToTheEnd();
    void replaceAndBounds();

    void badInput_data();
    void badInput();
    void hostileButWellFormed();
    void manyMergedRanges();
    void sheetReaderReadsAsTheDocument_data();
    void sheetReaderReadsAsTheDocument();
    void sheetReaderRefuses_data();
    void sheetReaderRefuses();
    void crashReproducers_data();
    void crashReproducers();

    void libreOfficeReadsOurWorkbook();
    void libreOfficeKeepsFormats();
    void readLibreOfficeConversion();

private:
    // Holds every file the tests write to disk, apart from those on the small file system of
    // savesOnAFullDisk. Rows of one test reuse a file name, so a file seen after a run belongs to
    // the last row that wrote it.
    QTemporaryDir m_dir;
    // Stays false when soffice is missing as well as when a conversion failed. The LibreOffice
    // tests tell the two apart by asking for sofficePath() first: they skip in the first case and
    // fail in the second.
    bool m_office = false;
    // What runOffice reported, added to failure messages so that a conversion problem can be read
    // from the test output.
    QString m_officeLog;
    // Filled in initTestCase by the same call that builds the workbook, which keeps the written
    // cells and the expected grid in one place.
    QVector<SheetExpectation> m_expected;
    QString fixture(const QString &name) const { return testutil::sourceDir() + "/tests/fixtures/xlsx/" + name; }
};

void TestXlsx::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Setting LUMO_KEEP_TMP to any non-empty value leaves the folder behind for inspection; unset
    // or empty, it is removed with this object.
    m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("LUMO_KEEP_TMP"));
    // The export workbook and a typed register are converted by LibreOffice once, in two
    // parallel runs, for the three LibreOffice tests below.
    Document doc;
    // Built and saved whether or not LibreOffice is installed, since sheetReaderReadsAsTheDocument
    // also reads export.xlsx.
    m_expected = buildExportWorkbook(doc);
    QVERIFY2(doc.saveAs(m_dir.filePath("export.xlsx")), qPrintable(doc.errorString()));
    QFile fods(m_dir.filePath("register.fods"));
    QVERIFY(fods.open(QIODevice::WriteOnly));
    fods.write(registerFods());
    fods.close();
    // Plain return, not a skip or a failure, so the tests that need no LibreOffice still run;
    // m_office keeps its false.
    if (testutil::sofficePath().isEmpty())
        return;
    // In the CSV filter options 44 is the comma, 34 the double quote and 76 UTF-8. The closing -1
    // exports each sheet to a file of its own, which libreOfficeReadsOurWorkbook then opens by
    // sheet name. The second job has its own output folder, so the converted export.xlsx does not
    // overwrite the one it was made from.
    const QVector<testutil::OfficeJob> jobs{
        {{m_dir.filePath("export.xlsx")},
         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"),
         m_dir.filePath("csv"), QString()},
        {{m_dir.filePath("export.xlsx"), m_dir.filePath("register.fods")}, QStringLiteral("xlsx"),
         m_dir.filePath("lo"), QString()},
    };
    m_office = testutil::runOffice(jobs, m_dir.path(), &m_officeLog);
    QVERIFY2(m_office, qPrintable(m_officeLog));
}

// Row 0 and column 0 mark text that must be refused. Real references count from 1, so 0 cannot be
// mistaken for a position.
void TestXlsx::cellReference_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("A1") << "A1" << 1 << 1;
    // The dollar signs are skipped and the letters count in base 26 with A as 1: AB is 1 × 26 + 2
    // = 28.
    QTest::newRow("absolute") << "$AB$12" << 12 << 28;
    QTest::newRow("lower case") << "c3" << 3 << 3;
    // The far corner of a sheet: XFD is 24 × 676 + 6 × 26 + 4 = 16384, and 1048576 is 2^20. The
    // next two rows step one past each bound.
    QTest::newRow("last cell") << "XFD1048576" << 1048576 << 16384;
    QTest::newRow("column beyond the sheet") << "XFE1" << 0 << 0;
    QTest::newRow("row beyond the sheet") << "A1048577" << 0 << 0;
    QTest::newRow("row 0") << "A0" << 0 << 0;
    QTest::newRow("no row") << "AB" << 0 << 0;
    QTest::newRow("garbage") << "1A" << 0 << 0;
    // Twenty nines exceed even an unsigned 64-bit integer, so a parser that adds up digits without
    // a bound could wrap round to a row that looks valid.
    QTest::newRow("huge") << "A99999999999999999999" << 0 << 0;
}

void TestXlsx::cellReference()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(int, column);
    const CellReference ref(text);
    // Validity is checked for the refused texts too; what row() and column() give for those is
    // left open.
    QCOMPARE(ref.isValid(), row > 0);
    if (row > 0) {
        QCOMPARE(ref.row(), row);
        QCOMPARE(ref.column(), column);
        // Writing the reference out and parsing it again must give an equal one. The texts
        // themselves are not compared, so the dollar signs and the lower case of the input may be
        // lost.
        QCOMPARE(CellReference(ref.toString()), ref);
        QCOMPARE(CellReference::columnNumber(CellReference::columnName(column)), column);
    }
}

// The codes are chosen so that a search for the letters y, m, d, h and s alone would go wrong on
// several of them: quotes, brackets and backslashes have to be understood first.
void TestXlsx::dateKind_data()
{
    QTest::addColumn<QString>("code");
    // An enum can serve as a column type and be fetched again because Q_DECLARE_METATYPE names it
    // at the top; the error enums used as columns further down need the same.
    QTest::addColumn<Format::DateKind>("kind");
    QTest::newRow("iso date") << "yyyy-mm-dd" << Format::DateOnly;
    // The quoted characters are literal text; the kind follows from the y, m and d between them.
    QTest::newRow("chinese date") << "yyyy\"年\"m\"月\"d\"日\"" << Format::DateOnly;
    QTest::newRow("locale tag") << "[$-804]yyyy/m/d" << Format::DateOnly;
    QTest::newRow("month and year") << "mmm-yy" << Format::DateOnly;
    // The letters mm stand for the month here and for minutes later in the same code, so a letter
    // alone does not settle the kind.
    QTest::newRow("date and time") << "yyyy-mm-dd hh:mm" << Format::DateAndTime;
    QTest::newRow("time") << "h:mm:ss AM/PM" << Format::TimeOnly;
    // Brackets cannot simply be skipped: [h] counts elapsed hours and makes this a time, whereas
    // [$-804] above and [Red] below add nothing to the kind.
    QTest::newRow("elapsed hours") << "[h]:mm:ss" << Format::TimeOnly;
    QTest::newRow("thousands") << "#,##0" << Format::NotDate;
    QTest::newRow("scientific") << "0.00E+00" << Format::NotDate;
    QTest::newRow("general") << "General" << Format::NotDate;
    QTest::newRow("text") << "@" << Format::NotDate;
    // Without regard for the quotes, the d, y and s of "days" would make a plain number look like
    // a date. The next row does the same with a backslash before the d.
    QTest::newRow("quoted letters") << "0\" days\"" << Format::NotDate;
    QTest::newRow("escaped letter") << "0\\d" << Format::NotDate;
    // Red holds a d, so a colour name read as format letters would turn an amount into a date.
    QTest::newRow("colour section") << "[Red]0.00;[Blue]-0.00" << Format::NotDate;
}

void TestXlsx::dateKind()
{
    QFETCH(QString, code);
    QFETCH(Format::DateKind, kind);
    QCOMPARE(Format::dateKindOfCode(code), kind);
}

// Checks a fixture that packs many rarely seen but legal features into one sheet. The expected
// values are tied to the contents of handmade.xlsx, so the two have to be changed together.
void TestXlsx::readHandmade()
{
    Document doc(fixture("handmade.xlsx"));
    QVERIFY2(doc.isLoadPackage(), qPrintable(doc.errorString()));
    QCOMPARE(doc.sheetNames(), QStringList({"封面", "股东名册"}));
    QCOMPARE(doc.currentWorksheet()->sheetName(), QStringLiteral("股东名册")); // the active tab
    // The claimed dimension (the whole sheet) is ignored; cells out of range are dropped.
    QCOMPARE(doc.dimension(), CellRange(QStringLiteral("A2:J4")));
    QCOMPARE(doc.read("B2"), QVariant(QStringLiteral("XH")));
    QCOMPARE(doc.read("C2"), QVariant(QStringLiteral("张三 "))); // rich text runs, phonetic run left out
    // XML turns a raw carriage return into a line feed while parsing, so one that survives must
    // have been stored as a reference or an escape and decoded by the reader.
    QCOMPARE(doc.read("D2"), QVariant(QStringLiteral("line\rbreak")));
    QCOMPARE(doc.read("E2"), QVariant(QStringLiteral("0001234567")));
    QCOMPARE(doc.cellAt(2, 5).cellType(), CellType::String);
    // An 18-digit number keeps every digit.
    QCOMPARE(doc.cellAt(3, 2).text(), QStringLiteral("123456789012345678"));
    // The value lies above 2^53, where a double no longer holds every whole number. Getting the
    // last digit right means the reader parsed it as an integer and did not go through a double.
    QCOMPARE(doc.read(3, 2), QVariant(qlonglong(123456789012345678LL)));
    // The 1904 date system: serial 0 is 1904-01-01.
    QCOMPARE(doc.read("C3"), QVariant(QDate(1904, 1, 1)));
    // Day 42000 after 1904-01-01 is 2018-12-28. Counted in the 1900 system the same serial would
    // come out 1,462 days earlier, so the assertion also catches a reader that ignores the
    // workbook's date setting.
    QCOMPARE(doc.read("D3"), QVariant(QDate(1904, 1, 1).addDays(42000))); // custom 年月日 format
    QVERIFY(doc.cellAt(3, 4).isDateTime());
    // Beyond the range of a 64-bit integer, about 9.2 × 10^18, so it cannot take the integer path,
    // and the text must still be written out without an exponent.
    QCOMPARE(doc.cellAt(3, 5).text(), QStringLiteral("150000000000000000000"));
    QVERIFY(!doc.cellAt(3, 5).isDateTime());
    QCOMPARE(doc.read("F3"), QVariant(true));
    QCOMPARE(doc.read("G3"), QVariant(QStringLiteral("#N/A")));
    QCOMPARE(doc.cellAt(3, 7).cellType(), CellType::Error);
    QCOMPARE(doc.read("H3"), QVariant(QStringLiteral("coverx"))); // a formula's cached value
    QCOMPARE(doc.read("I3"), QVariant(qlonglong(1000000)));
    // Half a day past serial 0 of the 1904 system, which is noon on its first day; the text shows
    // date and time together.
    QCOMPARE(doc.cellAt(3, 10).text(), QStringLiteral("1904-01-01 12:00:00"));
    QCOMPARE(doc.read("A4"), QVariant(qlonglong(7))); // rows and cells without a reference
    QCOMPARE(doc.read("B4"), QVariant(QStringLiteral("富文本")));
    QVERIFY(doc.cellAt(4, 3).isNull()); // a shared string that does not exist

    const Format f = doc.cellAt(3, 9).format();
    QVERIFY(f.fontBold());
    QCOMPARE(f.fontName(), QStringLiteral("微软雅黑"));
    QCOMPARE(f.fontSize(), 10.0);
    QCOMPARE(f.fontColor(), QColor(255, 0, 0));
    QCOMPARE(f.patternBackgroundColor(), kHeaderFill);
    // Left and bottom differ in the same cell, so the sides have to be read separately and not as
    // one border style.
    QCOMPARE(f.borderStyle(Format::Left), Format::BorderThin);
    QCOMPARE(f.borderStyle(Format::Bottom), Format::BorderThick);
    QCOMPARE(f.horizontalAlignment(), Format::AlignHCenter);
    QVERIFY(f.textWrap());
    QCOMPARE(f.numberFormat(), QStringLiteral("#,##0"));

    // Taken while the second sheet is still the current one; the checks on merges, widths and
    // heights refer to it, and the switch to the first sheet comes after them.
    const Worksheet *ws = doc.currentWorksheet();
    QCOMPARE(ws->mergedCells(), QList<CellRange>({CellRange(QStringLiteral("B5:C6"))})); // overlap dropped
    QCOMPARE(ws->columnWidth(1), 12.5);
    QCOMPARE(ws->columnWidth(2), 0.0); // a whole-sheet default is not a column setting
    QCOMPARE(ws->rowHeight(2), 30.0);
    // Sheets are numbered from 0 here, unlike rows and columns, which start at 1. Index 0 is the
    // cover sheet, not the one that was active on loading.
    QVERIFY(doc.selectSheet(0));
    QCOMPARE(doc.read(1, 1), QVariant(QStringLiteral("cover"))); // inline string
}

void TestXlsx::readLibreOfficeFixture()
{
    // register.xlsx was made by LibreOffice from a CSV (make_fixtures.sh): XH and CGSL
    // numeric, the account and ID columns text, BDRQ a date.
    Document doc(fixture("register.xlsx"));
    QVERIFY2(doc.isLoadPackage(), qPrintable(doc.errorString()));
    // G4 is blank, but the header in G1 and the dates above it still carry the used range to
    // column 7.
    QCOMPARE(doc.dimension(), CellRange(1, 1, 4, 7));
    const QStringList expected[] = {
        {"XH", "ZQZH", "ZQMC", "CYRMC", "ZJHM", "CGSL", "BDRQ"},
        {"1", "0123456789", "示例股份", "张三", "110101199003078888", "1000", "2020-06-30"},
        {"2", "0000000001", "示例股份", "李四, 有限公司", "91310000MA1FL0000X", "2500.5", "2020-07-01"},
        {"3", "A123456789", "示例股份", "王五", "123456789012345678", "-30", ""},
    };
    // text() gives a string for each type of cell, so one table of strings covers numbers, dates
    // and blanks; read() is checked below for the typed values.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 7; ++c)
            QCOMPARE(doc.cellAt(r + 1, c + 1).text(), expected[r].at(c));
    // A whole number is read as qlonglong and one with a fraction as double, although the file
    // stores both as plain numbers.
    QCOMPARE(doc.read(2, 1), QVariant(qlonglong(1)));
    QCOMPARE(doc.read(3, 6), QVariant(2500.5));
    QCOMPARE(doc.read(2, 7), QVariant(QDate(2020, 6, 30)));
    QCOMPARE(doc.read(2, 2).toString(), QStringLiteral("0123456789")); // text stays text
    // A blank cell gives an invalid QVariant, while its text() in the loop above is an empty
    // string. Code that must tell blank from empty text has to use read().
    QVERIFY(!doc.read(4, 7).isValid());
}

// The written and the expected value are separate columns because the type can change on the way:
// an int returns as qlonglong, and so does the double 1000000.0, since the file does not record
// which it was.
void TestXlsx::roundTripValues_data()
{
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("readBack");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    // The cell types are passed as int because CellType is not among the types declared as
    // metatypes at the top.
    const int S = int(CellType::String), N = int(CellType::Number), B = int(CellType::Boolean);
    QTest::newRow("chinese text") << QVariant("股东名称") << QVariant("股东名称") << "股东名称" << S;
    QTest::newRow("formula-looking text") << QVariant("=1+1") << QVariant("=1+1") << "=1+1" << S;
    QTest::newRow("leading zeros") << QVariant("000123") << QVariant("000123") << "000123" << S;
    QTest::newRow("blanks and breaks") << QVariant("  a\nb  ") << QVariant("  a\nb  ") << "  a\nb  " << S;
    // Character 0x0B is not allowed in XML 1.0 even as a reference, so the writer must escape it
    // and the reader undo that, or the saved part would not parse.
    QTest::newRow("control character") << QVariant(QString("a") + QChar(0x0B) + "b")
                                        << QVariant(QString("a") + QChar(0x0B) + "b") << QString("a") + QChar(0x0B) + "b" << S;
    // The counterpart of the row above: text that already looks like such an escape needs escaping
    // itself. Stored as it stands, it would come back as "A", the character with code 0x41.
    QTest::newRow("escape-like text") << QVariant("_x0041_") << QVariant("_x0041_") << "_x0041_" << S;
    // Empty text is a cell of its own: it must come back as a string and count in the used range,
    // unlike a place that was not written.
    QTest::newRow("empty text") << QVariant(QString("")) << QVariant(QString("")) << "" << S;
    QTest::newRow("int") << QVariant(42) << QVariant(qlonglong(42)) << "42" << N;
    QTest::newRow("64-bit shares") << QVariant(qint64(9876543210123LL)) << QVariant(qlonglong(9876543210123LL))
                                   << "9876543210123" << N;
    // Larger than 2^53, so it survives only if both writer and reader keep it as an integer.
    QTest::newRow("18 digits") << QVariant(qint64(123456789012345678LL)) << QVariant(qlonglong(123456789012345678LL))
                               << "123456789012345678" << N;
    QTest::newRow("million") << QVariant(1000000.0) << QVariant(qlonglong(1000000)) << "1000000" << N;
    QTest::newRow("ratio") << QVariant(12.34) << QVariant(12.34) << "12.34" << N;
    // 0.1 has no exact binary form; the writer must give enough digits to restore the same double,
    // and text() must not show the surplus ones.
    QTest::newRow("tenth") << QVariant(0.1) << QVariant(0.1) << "0.1" << N;
    QTest::newRow("negative") << QVariant(-2.5) << QVariant(-2.5) << "-2.5" << N;
    QTest::newRow("bool") << QVariant(true) << QVariant(true) << "TRUE" << B;
    // Dates and times are numbers with a date format, so the expected cell type is Number; the
    // format is what turns the serial back into a QDate.
    QTest::newRow("date") << QVariant(QDate(2020, 6, 30)) << QVariant(QDate(2020, 6, 30)) << "2020-06-30" << N;
    // The 1900 date system counts a 29 February 1900 that did not exist, so serials before 1 March
    // are shifted by one against later ones. This is serial 15, and a single base date for the
    // whole range would miss by a day here.
    QTest::newRow("early date") << QVariant(QDate(1900, 1, 15)) << QVariant(QDate(1900, 1, 15)) << "1900-01-15" << N;
    QTest::newRow("date time") << QVariant(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)))
                               << QVariant(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7))) << "2021-03-04 05:06:07" << N;
    // A time alone is a fraction of a day, 13:30 being 0.5625. It must return as a QTime and not
    // as a moment on the first day of the calendar.
    QTest::newRow("time") << QVariant(QTime(13, 30)) << QVariant(QTime(13, 30)) << "13:30:00" << N;
}

void TestXlsx::roundTripValues()
{
    QFETCH(QVariant, written);
    QFETCH(QVariant, readBack);
    QFETCH(QString, text);
    QFETCH(int, type);
    Document out;
    // C3-like corners are avoided: row 2 and column 3 differ, so swapped indexes would show, and
    // the last check proves that a single cell makes a used range of just itself.
    QVERIFY(out.write(2, 3, written));
    QVERIFY(out.saveAs(m_dir.filePath("values.xlsx")));
    // Read by a second Document, so nothing kept in memory by the first can hide a value that did
    // not reach the file.
    Document in(m_dir.filePath("values.xlsx"));
    QVERIFY2(in.isLoadPackage(), qPrintable(in.errorString()));
    QCOMPARE(in.read(2, 3), readBack);
    QCOMPARE(in.cellAt(2, 3).text(), text);
    QCOMPARE(int(in.cellAt(2, 3).cellType()), type);
    QCOMPARE(in.dimension(), CellRange(2, 3, 2, 3));
}

// Checks that equal formats and equal texts are stored once. Without this a sheet would grow by a
// style and a string per cell, and the 1,000 cells written here would give 1,000 style entries
// instead of three.
void TestXlsx::formatsAreShared()
{
    Document doc;
    for (int r = 1; r <= 500; ++r) {
        doc.write(r, 1, r, headerFormat()); // a new but equal Format object every time
        doc.write(r, 2, QStringLiteral("x"), borderedFormat());
    }
    const QString path = m_dir.filePath("shared.xlsx");
    QVERIFY(doc.saveAs(path));
    const QByteArray styles = readEntry(path, "xl/styles.xml");
    QVERIFY(styles.contains("<cellXfs count=\"3\">")); // default + two formats
    QVERIFY(styles.contains("<b/><sz val=\"10\"/><color rgb=\"FF000000\"/><name val=\"微软雅黑\"/>")
            || styles.contains("<name val=\"微软雅黑\"/>"));
    // The header fill with FF for full opacity in front. Searching the raw part pins down the
    // exact spelling, which reading the file back with our own reader would not.
    QVERIFY(styles.contains("<fgColor rgb=\"FFCCD5DC\"/>"));
    QVERIFY(styles.contains("<left style=\"thin\"><color rgb=\"FF000000\"/></left>"));
    const QByteArray strings = readEntry(path, "xl/sharedStrings.xml");
    // Five hundred cells hold the text "x" and the rest are numbers, so the table of shared
    // strings has one entry.
    QVERIFY(strings.contains("uniqueCount=\"1\""));
    Document in(path);
    QCOMPARE(in.cellAt(500, 1).format(), in.cellAt(1, 1).format());
    QVERIFY(in.cellAt(1, 1).format().fontBold());
}

// Lists the names asked for beside the names the workbook must give them. A name that a sheet
// cannot bear is altered, not refused, so a caller cannot assume that its own spelling was kept.
void TestXlsx::sheetNames_data()
{
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("forbidden characters") << QStringList{"a/b\\c[d]e:f*g?h"} << QStringList{"a_b_c_d_e_f_g_h"};
    // A sheet name holds at most 31 characters, so the last nine of these 40 are cut off.
    QTest::newRow("too long") << QStringList{QString(40, QChar(0x80A1))} << QStringList{QString(31, QChar(0x80A1))};
    // Names that differ only in case count as the same. The suffix moves on until it is free, so
    // the third name gets (3), and each keeps the case it was asked in.
    QTest::newRow("duplicates regardless of case") << QStringList{"Data", "data", "DATA"}
                                                   << QStringList{"Data", "data (2)", "DATA (3)"};
    // The suffix has to fit within the 31 characters: " (2)" takes four, so the name is cut to 27
    // before it is added.
    QTest::newRow("long duplicate keeps 31") << QStringList{QString(31, 'x'), QString(31, 'x')}
                                             << QStringList{QString(31, 'x'), QString(27, 'x') + " (2)"};
    // An empty name becomes Sheet1, and apostrophes at both ends are dropped.
    QTest::newRow("empty and quotes") << QStringList{"", "'q'"} << QStringList{"Sheet1", "q"};
    QTest::newRow("date period") << QStringList{"2020/06/30期 股东列表"} << QStringList{"2020_06_30期 股东列表"};
}

void TestXlsx::sheetNames()
{
    QFETCH(QStringList, asked);
    QFETCH(QStringList, stored);
    Document doc;
    for (const QString &name : asked)
        QVERIFY(doc.addSheet(name));
    QCOMPARE(doc.sheetNames(), stored);
    // Selecting by the name asked for reaches the sheet; the file keeps every name.
    QVERIFY(doc.selectSheet(asked.first()));
    QCOMPARE(doc.currentWorksheet()->sheetName(), stored.first());
    QVERIFY(doc.saveAs(m_dir.filePath("names.xlsx")));
    Document in(m_dir.filePath("names.xlsx"));
    QCOMPARE(in.sheetNames(), stored);
    // The first sheet was selected just before saving, although another may have been added last,
    // so the file must record the selection and not the order of adding.
    QCOMPARE(in.currentWorksheet()->sheetName(), stored.first());
}

void TestXlsx::saveFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing folder") << "no/such/folder/out.xlsx";
    QTest::newRow("a folder") << ".";
    QTest::newRow("empty path") << "";
    QTest::newRow("a place nobody may write") << "/proc/lumo-export.xlsx"; // refused even to root
}

void TestXlsx::saveFailures()
{
    QFETCH(QString, path);
    Document doc;
    doc.write(1, 1, QStringLiteral("x"));
    // An empty path and one starting with a slash are used as they stand; the others are placed in
    // the temporary folder. Joined to it, an empty path would no longer test what its row is named
    // after.
    const QString target = (path.isEmpty() || path.startsWith('/')) ? path : m_dir.filePath(path);
    QVERIFY(!doc.saveAs(target));
    QCOMPARE(doc.error(), Document::Error::WriteFailed);
    QVERIFY(!doc.errorString().isEmpty());
    // Read after the failed save has returned, so saveErrno() must keep the number itself: errno
    // could have been overwritten by any clean-up in between.
    QVERIFY(doc.saveErrno() != 0); // the cause's error number, for the message
}

// Saves workbooks of growing size to one small disk and requires both outcomes to occur. The step
// of 20 rows makes the room run out at a different place in the package from one save to the next.
void TestXlsx::savesOnAFullDisk()
{
    // Workbooks a little smaller and a little larger than the room a disk has left: a save that
    // finds no room says so, whichever of its bytes found none, and leaves no file; a save that
    // says it is done has written the whole workbook.
    testutil::SmallFileSystem disk(64 * 1024);
    if (!disk.ready())
        QSKIP("no file system can be mounted here");
    QVERIFY(disk.fill(3));
    const QString path = disk.path() + "/book.xlsx";
    // The fixed seed gives the same numbers on each run. Random doubles compress badly, so the
    // file really grows with the row count and does not shrink back under the limit.
    QRandomGenerator numbers(42);
    int saved = 0, full = 0;
    for (int rows = 100; rows <= 1500; rows += 20) {
        Document doc;
        for (int r = 1; r <= rows; ++r)
            doc.write(r, 1, numbers.generateDouble());
        if (doc.saveAs(path)) {
            ++saved;
            Document back(path);
            QVERIFY2(back.isLoadPackage(), qPrintable(QStringLiteral("%1 rows: %2").arg(rows).arg(back.errorString())));
            // The last row is compared because it is the part that a cut-off workbook would lack.
            QCOMPARE(back.read(rows, 1), doc.read(rows, 1));
            // Frees the room again, so that the next, larger workbook starts with the same space.
            // Left in place, the old file would take up part of it.
            QVERIFY(QFile::remove(path));
        } else {
            ++full;
            // A full disk has an error of its own, unlike the WriteFailed of saveFailures, so a
            // caller can tell the user to make room.
            QCOMPARE(doc.error(), Document::Error::NoSpace);
            QCOMPARE(doc.saveErrno(), int(ENOSPC));
            QVERIFY(!QFile::exists(path));
            // The package is first written under a name starting with .lumo-part-, and a failed
            // save must remove that file too. The leading dot hides it, so QDir::Hidden is needed
            // or the list would be empty whatever was left.
            QCOMPARE(QDir(disk.path()).entryList({QStringLiteral(".lumo-part-*")}, QDir::Files | QDir::Hidden), QStringList());
        }
    }
    // Guards against a disk size at which all saves succeed or all fail, in which case one branch
    // above would have gone untested.
    QVERIFY(saved > 0 && full > 0);
}

namespace {
// What the write tick reported during one save.
QVector<QPair<qint64, qint64>> g_ticks;
// setWriteTick is given a plain function pointer, which cannot carry state, so the reports are
// gathered in the global list.
void noteTick(qint64 done, qint64 total)
{
    g_ticks.append({done, total});
}
} // namespace

void TestXlsx::writeTickCountsToTheEnd_data()
{
    QTest::addColumn<int>("sheets");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("texts");
    // A document without sheets is still saved as a package, with one empty sheet, so progress has
    // to be reported here too.
    QTest::newRow("an empty workbook") << 0 << 0 << 0 << false;
    QTest::newRow("a few rows") << 1 << 30 << 4 << true;
    QTest::newRow("one sheet of 20,000 rows of figures") << 1 << 20000 << 6 << false;
    QTest::newRow("one sheet of 20,000 rows of names") << 1 << 20000 << 3 << true;
    QTest::newRow("three sheets of 5,000 rows") << 3 << 5000 << 5 << true;
}

void TestXlsx::writeTickCountsToTheEnd()
{
    // A save tells how much of the package it has written, so that a bar can follow it to its
    // end: never less than before, out of one total, every few thousand rows of a large sheet,
    // and the whole of it once the package is complete.
    QFETCH(int, sheets);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(bool, texts);
    Document doc;
    for (int s = 0; s < sheets; ++s) {
        doc.addSheet(QStringLiteral("表%1").arg(s + 1));
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c)
                doc.write(r, c, texts ? QVariant(QStringLiteral("股东%1-%2").arg(r).arg(c)) : QVariant(r * 10 + c));
    }
    // The list outlives a data row; without clearing it, the totals of the previous save would be
    // compared with this one.
    g_ticks.clear();
    setWriteTick(&noteTick);
    const bool saved = doc.saveAs(m_dir.filePath(QStringLiteral("ticks.xlsx")));
    // Reset before the first check, since a failed QVERIFY returns at once and would leave the
    // callback in place for the saves of later tests.
    setWriteTick(nullptr);
    QVERIFY2(saved, qPrintable(doc.errorString()));
    QVERIFY(!g_ticks.isEmpty());
    // The first report fixes the total, and the loop requires it in all others. A total that grew
    // during the save would make a progress bar jump back.
    const qint64 total = g_ticks.first().second;
    // Counts the reports strictly between nothing and everything, so a start and an end report
    // alone do not satisfy a large sheet. By integer division 20,000 rows ask for at least 9,
    // three sheets of 5,000 rows for 7, and 30 rows for none.
    int between = 0;
    for (int i = 0; i < g_ticks.size(); ++i) {
        QCOMPARE(g_ticks.at(i).second, total);
        if (i > 0)
            QVERIFY(g_ticks.at(i).first >= g_ticks.at(i - 1).first);
        between += g_ticks.at(i).first > 0 && g_ticks.at(i).first < total;
    }
    QCOMPARE(g_ticks.last().first, total);
    // A tick every 2,048 rows of a sheet.
    QVERIFY2(between >= sheets * rows / 2048, qPrintable(QString::number(between)));
}

void TestXlsx::replaceAndBounds()
{
    // A new document has no sheet until something is written; an empty one saves as one
    // empty sheet.
    Document empty;
    QCOMPARE(empty.sheetCount(), 0);
    // Selecting by name does not create the sheet, even though Sheet1 is the name the empty
    // document gets when it is saved.
    QVERIFY(!empty.selectSheet(QStringLiteral("Sheet1")));
    QVERIFY(empty.saveAs(m_dir.filePath("empty.xlsx")));
    Document emptyIn(m_dir.filePath("empty.xlsx"));
    QVERIFY(emptyIn.isLoadPackage());
    QCOMPARE(emptyIn.sheetNames(), QStringList{"Sheet1"});
    // One sheet and no cells: the used range is then invalid, not A1:A1.
    QVERIFY(!emptyIn.dimension().isValid());

    // An existing file is replaced only by a complete package.
    const QString path = m_dir.filePath("replace.xlsx");
    Document first;
    first.write(1, 1, QStringLiteral("old"));
    QVERIFY(first.saveAs(path));
    Document second;
    second.write(1, 1, QStringLiteral("new"));
    // Saves over a file that exists; reading it back below must show the new text and not the old
    // one.
    QVERIFY(second.saveAs(path));
    QCOMPARE(Document(path).read(1, 1), QVariant(QStringLiteral("new")));
    QVERIFY(second.save());
    // Out-of-sheet writes are refused, not clamped.
    QVERIFY(!second.write(0, 1, 1));
    QVERIFY(!second.write(1, kMaxColumns + 1, 1));
    QVERIFY(!second.write(kMaxRows + 1, 1, 1));
    // The last row and column are themselves allowed; the refused writes above lie one past them,
    // or at row 0.
    QVERIFY(second.write(kMaxRows, kMaxColumns, 1));
    // Runs from the "new" in A1 to the far corner. Had a refused write been accepted or moved to
    // the nearest valid cell, the range or its bounds would differ.
    QCOMPARE(second.dimension(), CellRange(1, 1, kMaxRows, kMaxColumns));
}

// Lists packages that must fail to load, each with the exact error expected. The limits big and
// many keep out of the way in rows about something else, and a row about a limit sets a small one.
void TestXlsx::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Document::Error>("error");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("cells"); // the most cells and row settings, and shared strings, held
    using testutil::makeZip;
    using testutil::minimalWorkbookParts;
    const qint64 big = qint64(1) << 30;
    const qint64 many = qint64(1) << 25;
    // Takes the parts by value, so each row starts from its own list. The index steps back after a
    // removal because the next entry moves into the freed place.
    auto without = [](testutil::ZipEntries parts, const QString &name) {
        for (int i = 0; i < parts.size(); ++i)
            if (parts[i].first == name)
                parts.removeAt(i--);
        return parts;
    };
    auto replaced = [](testutil::ZipEntries parts, const QString &name, const QByteArray &content) {
        for (auto &p : parts)
            if (p.first == name)
                p.second = content;
        return parts;
    };
    QFile f(fixture("register.xlsx"));
    f.open(QIODevice::ReadOnly);
    const QByteArray valid = f.readAll();
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    QTest::newRow("empty file") << QByteArray() << Document::Error::NotAPackage << big << many;
    QTest::newRow("text") << QByteArray("XH,ZQZH\n1,2\n") << Document::Error::NotAPackage << big << many;
    // A ZIP archive is found through the directory at its end, so the first half alone cannot be
    // opened, whatever parts it holds.
    QTest::newRow("truncated") << valid.left(valid.size() / 2) << Document::Error::NotAPackage << big << many;
    // The closing record of a ZIP takes 22 bytes when it has no comment, so losing 30 is enough to
    // make the archive unreadable although the parts themselves come earlier.
    QTest::newRow("tail cut off") << valid.left(valid.size() - 30) << Document::Error::NotAPackage << big << many;
    QTest::newRow("no workbook") << makeZip(without(minimalWorkbookParts(), "xl/workbook.xml"))
                                 << Document::Error::MissingPart << big << many;
    QTest::newRow("missing sheet part") << makeZip(without(minimalWorkbookParts(), "xl/worksheets/sheet1.xml"))
                                        << Document::Error::MissingPart << big << many;
    QTest::newRow("missing shared strings")
        << makeZip(without(minimalWorkbookParts(), "xl/sharedStrings.xml")) << Document::Error::MissingPart << big << many;
    QTest::newRow("no sheets")
        << makeZip(replaced(minimalWorkbookParts(), "xl/workbook.xml", "<workbook " + ns + "><sheets/></workbook>"))
        << Document::Error::NoWorksheet << big << many;
    // The cell element is still open when the row ends, so the sheet is not well-formed.
    QTest::newRow("broken sheet xml") << makeZip(minimalWorkbookParts("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"))
                                      << Document::Error::BadContent << big << many;
    // Spelled out, &b; is 8 × 10 characters and the string 240, far below any limit. It is refused
    // because it declares entities at all, not for its size.
    QTest::newRow("entity expansion")
        << makeZip(replaced(minimalWorkbookParts(), "xl/sharedStrings.xml",
                            "<!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                            "<sst " + ns + "><si><t>&b;&b;&b;</t></si></sst>"))
        << Document::Error::BadContent << big << many;
    // The rows of equal cells pack into a small file but unpack to about 500 KB, well over the 64
    // KB set for this row. The limit therefore has to be measured on unpacked bytes.
    QByteArray bomb = "<row r=\"1\">";
    for (int i = 1; i <= 20000; ++i)
        bomb += "<c r=\"A" + QByteArray::number(i) + "\"><v>1</v></c>";
    bomb += "</row>";
    QTest::newRow("part beyond the limit") << makeZip(minimalWorkbookParts(bomb)) << Document::Error::TooLarge
                                           << qint64(64 * 1024) << many;
    // Each part within the limit, all of them together beyond four times it.
    const QByteArray padding = "<!--" + QByteArray(60 * 1024, 'x') + "-->";
    testutil::ZipEntries padded = minimalWorkbookParts();
    // The padding goes in after the first closing bracket, since a comment may not stand before an
    // XML declaration.
    for (auto &p : padded)
        p.second.insert(p.second.indexOf('>') + 1, padding);
    QTest::newRow("parts beyond four times the limit together") << makeZip(padded) << Document::Error::TooLarge
                                                                << qint64(64 * 1024) << many;

    // What a few kilobytes may ask the reader to hold: more cells and row settings, or more
    // shared strings, than the limit, a text (or any token) longer than any cell, style tables
    // longer than any program writes.
    QByteArray cells, rows, split;
    // One more than the limit of 1,000 used in these rows. The second set has rows with a height
    // and no cells, because such settings take memory as well and are counted too.
    for (int i = 1; i <= 1001; ++i) {
        cells += "<row r=\"" + QByteArray::number(i) + "\"><c><v>1</v></c></row>";
        rows += "<row r=\"" + QByteArray::number(i) + "\" customHeight=\"1\" ht=\"20\"/>";
    }
    // 2,000 runs of 600 characters make 1.2 million, while empty comments keep any single run
    // short. A check on the length of one token would let this through, so the reader has to add
    // the runs up.
    for (int i = 0; i < 2000; ++i)
        split += QByteArray(600, 'x') + "<!---->";
    QByteArray strings = "<sst " + ns + ">";
    for (int i = 0; i < 1001; ++i)
        strings += "<si/>";
    strings += "</sst>";
    QByteArray fonts = "<styleSheet " + ns + "><fonts>";
    // One more than 65,536. An oversized style table is expected as BadContent, unlike the limits
    // above, which give TooLarge.
    for (int i = 0; i < 65537; ++i)
        fonts += "<font/>";
    fonts += "</fonts></styleSheet>";
    QTest::newRow("more cells than the limit") << makeZip(minimalWorkbookParts(cells)) << Document::Error::TooLarge
                                               << big << qint64(1000);
    QTest::newRow("more row settings than the limit")
        << makeZip(minimalWorkbookParts(rows)) << Document::Error::TooLarge << big << qint64(1000);
    QTest::newRow("more shared strings than the limit")
        << makeZip(replaced(minimalWorkbookParts(), "xl/sharedStrings.xml", strings)) << Document::Error::TooLarge
        << big << qint64(1000);
    QTest::newRow("a text longer than any cell")
        << makeZip(minimalWorkbookParts("<row r=\"1\"><c r=\"A1\"><v>" + QByteArray(3 << 20, '7') + "</v></c></row>"))
        << Document::Error::TooLarge << big << many;
    // The oversized token is a reference of 3 × 2^20 letters here, so the bound must hold for
    // attributes as well as for text.
    QTest::newRow("an attribute longer than any cell")
        << makeZip(minimalWorkbookParts("<row r=\"1\"><c r=\"" + QByteArray(3 << 20, 'A') + "1\"/></row>"))
        << Document::Error::TooLarge << big << many;
    QTest::newRow("a shared string of many runs")
        << makeZip(replaced(minimalWorkbookParts(), "xl/sharedStrings.xml",
                            "<sst " + ns + "><si><t>" + split + "</t></si></sst>"))
        << Document::Error::TooLarge << big << many;
    QTest::newRow("a value of many runs")
        << makeZip(minimalWorkbookParts("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>" + split + "</v></c></row>"))
        << Document::Error::TooLarge << big << many;
    QTest::newRow("more fonts than any program writes")
        << makeZip(testutil::ZipEntries(minimalWorkbookParts()) << qMakePair(QStringLiteral("xl/styles.xml"), fonts))
        << Document::Error::BadContent << big << many;
}

void TestXlsx::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Document::Error, error);
    QFETCH(qint64, limit);
    QFETCH(qint64, cells);
    // The limits are static and hold for all documents. They are set just for the load and put
    // back before the first check, because a failed QVERIFY would return and leave later tests
    // with a tiny limit.
    Document::setMaxPartSize(limit);
    Document::setMaxCellCount(cells);
    Document doc;
    const bool loaded = doc.loadFromData(bytes);
    Document::setMaxPartSize(qint64(1) << 30);
    Document::setMaxCellCount(qint64(1) << 25);
    QVERIFY(!loaded);
    QVERIFY(!doc.isLoadPackage());
    QCOMPARE(doc.error(), error);
    QVERIFY(!doc.errorString().isEmpty());
    // A failed load leaves nothing half read: no sheets and no used range, even when the fault lay
    // in a late part.
    QCOMPARE(doc.sheetCount(), 0);
    QVERIFY(!doc.dimension().isValid());

    // The same through a file, and a file that is not there.
    const QString path = m_dir.filePath("bad.xlsx");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    // Set once more because they were restored above. The constructor must apply the same limits
    // to a file as loadFromData does to bytes.
    Document::setMaxPartSize(limit);
    Document::setMaxCellCount(cells);
    QVERIFY(!Document(path).isLoadPackage());
    Document::setMaxPartSize(qint64(1) << 30);
    Document::setMaxCellCount(qint64(1) << 25);
    Document missing(m_dir.filePath("not-there.xlsx"));
    // A missing file is told apart from one that exists but is no package.
    QCOMPARE(missing.error(), Document::Error::FileNotFound);
}

// Builds one sheet that is legal but costly for a reader that compares everything with everything.
// The exact counts below show which merges must be kept and which dropped.
void TestXlsx::hostileButWellFormed()
{
    // Well-formed sheets that ask for a lot of work: many merges (overlapping ones are
    // dropped), tall merges, column settings repeated thousands of times, a row of cells
    // in reverse order. Each must load in reasonable time with sane results.
    QByteArray sheet = "<row r=\"1\">";
    // Columns run from 2000 down to 1, so a reader that inserts each cell at the front of a list
    // would move the others each time.
    for (int c = 2000; c >= 1; --c)
        sheet += "<c r=\"" + CellReference::columnName(c).toLatin1() + "1\"><v>" + QByteArray::number(c) + "</v></c>";
    // The text is placed inside sheetData, so it closes that element to get to the merges and
    // columns and opens it again at the end for the closing tag that follows.
    sheet += "</row></sheetData><mergeCells>";
    // The ranges A2:B3, A4:B5 and so on to A60000:B60001 touch but do not overlap, so all 30,000
    // are kept.
    for (int i = 0; i < 30000; ++i)
        sheet += "<mergeCell ref=\"A" + QByteArray::number(2 * i + 2) + ":B" + QByteArray::number(2 * i + 3) + "\"/>";
    // The first of these, C1:C1048576, is kept and the other 2,999 lie within it, which makes the
    // expected total 30,000 + 1.
    for (int i = 0; i < 3000; ++i)
        sheet += "<mergeCell ref=\"C" + QByteArray::number(i + 1) + ":C1048576\"/>";
    sheet += "</mergeCells><cols>";
    // Twenty thousand settings over a thousand columns would be 20 million steps if each were
    // applied column by column.
    for (int i = 0; i < 20000; ++i)
        sheet += "<col min=\"1\" max=\"1000\" width=\"9\" customWidth=\"1\"/>";
    sheet += "</cols><sheetData>";
    Document doc;
    QVERIFY2(doc.loadFromData(testutil::makeZip(testutil::minimalWorkbookParts(sheet))), qPrintable(doc.errorString()));
    // Merges and column widths do not widen the used range: it ends at row 1 although merges reach
    // the last row.
    QCOMPARE(doc.dimension(), CellRange(1, 1, 1, 2000));
    QCOMPARE(doc.read(1, 1), QVariant(qlonglong(1)));
    QCOMPARE(doc.read(1, 2000), QVariant(qlonglong(2000)));
    QCOMPARE(doc.currentWorksheet()->mergedCells().size(), 30001); // one tall merge, the rest overlap it
    QCOMPARE(doc.columnWidth(1000), 9.0);
    // A2:A3 lies within the merge A2:B3 and is refused until that one is taken apart. It succeeds
    // afterwards, so unmerging must also clear whatever index the overlap check uses.
    QVERIFY(!doc.mergeCells(CellRange(QStringLiteral("A2:A3"))));
    QVERIFY(doc.mergeCells(CellRange(QStringLiteral("D1:E1"))));
    QVERIFY(doc.unmergeCells(CellRange(QStringLiteral("A2:B3"))));
    QVERIFY(doc.mergeCells(CellRange(QStringLiteral("A2:A3"))));
}

// Wide rows of tall merges defeat an index that groups by rows alone, as 16,384 ranges share the
// same rows. The checks after loading probe the edges of the two bands.
void TestXlsx::manyMergedRanges()
{
    // 32,768 ranges of 1,000 rows by one column, side by side across the sheet's width, twice:
    // each is checked against the merges already there without a look at every one of them.
    QByteArray merges = "</sheetData><mergeCells>";
    // The bands are rows 100 to 1099 and 1100 to 2099. They meet without a gap, so an end row that
    // is off by one would drop the second band as overlapping.
    for (int top : {100, 1100})
        for (int c = 1; c <= kMaxColumns; ++c) {
            const QByteArray column = CellReference::columnName(c).toLatin1();
            merges += "<mergeCell ref=\"" + column + QByteArray::number(top) + ":" + column + QByteArray::number(top + 999)
                      + "\"/>";
        }
    // Overlaps column B and column C of the first band and is dropped, so the count stays at two
    // per column.
    merges += "<mergeCell ref=\"B150:C160\"/></mergeCells><sheetData>"; // overlaps two of them
    Document doc;
    QVERIFY2(doc.loadFromData(testutil::makeZip(testutil::minimalWorkbookParts(merges))), qPrintable(doc.errorString()));
    QCOMPARE(doc.currentWorksheet()->mergedCells().size(), 2 * kMaxColumns);
    // Row 2099 is the last of the second band, so this range overlaps it by a single row. The next
    // one starts at 2100, just below, and is accepted.
    QVERIFY(!doc.mergeCells(CellRange(QStringLiteral("XFD2099:XFD2100"))));
    QVERIFY(doc.mergeCells(CellRange(QStringLiteral("A2100:B2100"))));
    QVERIFY(doc.unmergeCells(CellRange(QStringLiteral("A100:A1099"))));
    QVERIFY(doc.mergeCells(CellRange(QStringLiteral("A100:A101"))));
}

namespace {

// The cells of the current sheet as a Document holds them: (row, column) -> value.
QMap<QPair<int, int>, QVariant> documentCells(const QByteArray &bytes, QString *error)
{
    // A map sorted by row and column, so the result does not depend on the order in which cells
    // were stored and can be compared with the streamed one key by key.
    QMap<QPair<int, int>, QVariant> cells;
    Document doc;
    if (!doc.loadFromData(bytes)) {
        *error = doc.errorString();
        // The caller learns of a failed load from the error text; the empty map alone could also
        // mean an empty sheet.
        return cells;
    }
    const Worksheet *ws = doc.currentWorksheet();
    // A span gives the first and last used column of a row. Places between them may be empty and
    // are left out, as the stream gives no cell for them.
    for (const Worksheet::RowSpan &span : ws->rowSpans())
        for (int c = span.firstColumn; c <= span.lastColumn; ++c)
            if (!ws->cellAt(span.row, c).isNull())
                cells.insert(qMakePair(span.row, c), ws->read(span.row, c));
    return cells;
}

// The same as the sheet stream gives them (a later cell of a place replacing an earlier one).
QMap<QPair<int, int>, QVariant> streamedCells(const QString &path, SheetReader::Error *error, QString *text)
{
    QMap<QPair<int, int>, QVariant> cells;
    SheetReader sheet;
    SheetReader::Row row;
    // readRow returns false at the end of the sheet as well as on a failure, and open may fail
    // before it, so the error is read after the loop in all cases.
    if (sheet.open(path))
        while (sheet.readRow(&row)) {
            // No cell can have the place (-1, -1), so a row delivered without cells adds a key
            // that the Document side lacks and the comparison fails.
            if (row.cells.empty())
                cells.insert(qMakePair(-1, -1), QStringLiteral("an empty row was given"));
            // Inserting again under the same key replaces the value, which gives the later cell
            // the last word. The value is taken while the row is still the current one.
            for (const SheetReader::Cell &c : row.cells)
                cells.insert(qMakePair(c.row, c.column), sheet.value(c));
        }
    *error = sheet.error();
    *text = sheet.errorString();
    return cells;
}

// Replaces the whole sheet part. minimalWorkbookParts with an argument puts the text inside
// sheetData, which would not allow another root prefix, a declaration or an unclosed root.
QByteArray sheetPart(const QByteArray &worksheet)
{
    testutil::ZipEntries parts = testutil::minimalWorkbookParts();
    for (auto &p : parts)
        if (p.first == QLatin1String("xl/worksheets/sheet1.xml"))
            p.second = worksheet;
    return testutil::makeZip(parts);
}

} // namespace

void TestXlsx::sheetReaderReadsAsTheDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A file that cannot be opened gives empty bytes, which then fail to load in the test, so a
    // missing fixture is not passed over.
    auto file = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    using testutil::makeZip;
    using testutil::minimalWorkbookParts;
    QTest::newRow("made by hand: rich text, 1904 dates, errors, formulas, two sheets")
        << file(fixture("handmade.xlsx"));
    QTest::newRow("made by LibreOffice") << file(fixture("register.xlsx"));
    // Written by initTestCase, which runs before the tables are filled, and present without
    // LibreOffice too.
    QTest::newRow("an export of ours") << file(m_dir.filePath("export.xlsx"));
    // C2 is given as 3 and then as 4, and the 4 must win. The last cell has no reference, so both
    // readers have to place it alike.
    QTest::newRow("cells out of order, and twice")
        << makeZip(minimalWorkbookParts("<row r=\"2\"><c r=\"C2\"><v>3</v></c><c r=\"A2\"><v>1</v></c>"
                                        "<c r=\"C2\"><v>4</v></c><c><v>5</v></c></row>"));
    // Row 5 comes in two pieces with row 2 between them. Both pieces must be kept, A5 from the
    // first and B5 from the second.
    QTest::newRow("rows out of order, a row twice")
        << makeZip(minimalWorkbookParts("<row r=\"5\"><c r=\"A5\"><v>5</v></c></row><row r=\"2\"><c r=\"B2\">"
                                        "<v>2</v></c></row><row r=\"5\"><c r=\"B5\"><v>6</v></c></row>"));
    // A cell may name another row than the one it stands in, or stand in no row at all; the two
    // readers have to agree on where such cells go.
    QTest::newRow("cells outside their row, and outside any")
        << makeZip(minimalWorkbookParts("<row r=\"3\"><c r=\"A7\"><v>7</v></c><c><v>8</v></c></row>"
                                        "<c><v>9</v></c><row><c><v>10</v></c></row>"));
    // Covers the places where two XML readers easily differ: references in text and in an
    // attribute (&#67; is C), line ends inside and outside CDATA, where &amp; stays as it is,
    // blanks round a number, and phonetic text, which is not part of the value.
    QTest::newRow("references, character data, line ends")
        << makeZip(minimalWorkbookParts(
               "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a&amp;b&#x4E2D;&#22269;&lt;&gt;&apos;&quot;"
               "<![CDATA[<x>&amp;\r\n]]>\r\nz\ry</t></is></c><c r=\"B1\" t=\"str\"><f>A1</f><v>_x0041_</v></c>"
               "<c r=\"&#67;1\" s=\" 0\"><v> 12 </v></c><c r=\"D1\" t=\"s\"><v>0</v></c>"
               "<c r=\"E1\" t=\"b\"><v>true</v></c><c r=\"F1\" t=\"e\"><v>#DIV/0!</v></c>"
               "<c r=\"G1\" t=\"d\"><v>2020-06-30T08:00:00</v></c><c r=\"H1\"><v>1.5e3</v></c>"
               "<c r=\"I1\"><v>abc</v></c><c r=\"J1\"><v>-0</v></c><c r=\"K1\"><v>1234567890123456789</v></c>"
               "<c r=\"L1\" t=\"s\"><v>7</v></c><c r=\"M1\" t=\"inlineStr\"><is><r><t>富</t></r><rPh><t>fu</t>"
               "</rPh><r><t xml:space=\"preserve\"> 文本</t></r></is></c><!-- a comment --><?pi x?></row>"));
    QByteArray prefixed = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<x:worksheet xmlns:x=\"http://schemas."
                          "openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" "
                          "t=\"s\"><x:v>0</x:v></x:c><x:c r=\"B1\"><x:v>2</x:v></x:c></x:row></x:sheetData>"
                          "</x:worksheet>";
    QTest::newRow("names with a prefix") << sheetPart(prefixed);
    // Tags longer than the reader's buffer: their attributes are read across its refills.
    QByteArray attributes;
    // The names are numbered because an attribute given twice would make the tag malformed. One
    // tag comes to about 800 KB.
    for (int i = 0; i < 40000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"&#x41;" + QByteArray::number(i) + "\"";
    // Type and reference stand after the 40,000 attributes in one cell or the other, so a reader
    // that gave up on the tag early would miss them and misplace the cell or its value.
    QTest::newRow("cells of 40,000 attributes each")
        << makeZip(minimalWorkbookParts("<row r=\"1\"" + attributes + "><c r=\"A1\"" + attributes + " t=\"s\"><v>0</v></c>"
                                        "<c" + attributes + " r=\"B1\" s=\"0\"><v>2</v></c></row>"));
}

void TestXlsx::sheetReaderReadsAsTheDocument()
{
    // The stream of a sheet gives the cells and values a Document reads from it.
    QFETCH(QByteArray, bytes);
    QString documentError;
    const auto expected = documentCells(bytes, &documentError);
    QVERIFY2(documentError.isEmpty(), qPrintable(documentError));
    // An empty sheet on both sides would agree without proving anything, so a row whose cells were
    // not read must fail here.
    QVERIFY(!expected.isEmpty());
    const QString path = m_dir.filePath("stream.xlsx");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    SheetReader::Error error;
    QString text;
    const auto streamed = streamedCells(path, &error, &text);
    QVERIFY2(error == SheetReader::Error::None, qPrintable(text));
    // The places are compared first; the loop below then looks up each expected key, and value()
    // would give an invalid QVariant for one that is missing.
    QCOMPARE(streamed.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant got = streamed.value(it.key());
        // The type is compared as well because QVariant can call numbers of different types equal,
        // which would hide a 1 that came back as a double instead of a qlonglong.
        QVERIFY2(got.userType() == it.value().userType() && got == it.value(),
                 qPrintable(QStringLiteral("%1 at %2,%3, expected %4").arg(got.toString()).arg(it.key().first)
                                .arg(it.key().second).arg(it.value().toString())));
    }
}

// Each row is built to break one rule, so that the expected error can come from that rule alone. A
// zero in the last two columns leaves the limits at their defaults.
void TestXlsx::sheetReaderRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SheetReader::Error>("error");
    QTest::addColumn<QString>("cell");       // the cell named with TextTooLong
    QTest::addColumn<qint64>("sheetBytes");  // what the sheet may unpack to (0: the default)
    QTest::addColumn<qint64>("otherBytes");  // what the other parts may
    using testutil::makeZip;
    using testutil::minimalWorkbookParts;
    using E = SheetReader::Error;
    auto replaced = [](testutil::ZipEntries parts, const QString &name, const QByteArray &content) {
        for (auto &p : parts)
            if (p.first == name)
                p.second = content;
        return parts;
    };
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // Expands to just 50 characters, and the sheet and the workbook do not even use it: the
    // declaration itself is what must be refused.
    const QByteArray doctype = "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>";
    const QByteArray valid = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    QTest::newRow("a document type declaration in the sheet")
        << sheetPart(doctype + "<worksheet " + ns + "><sheetData>" + valid + "</sheetData></worksheet>")
        << E::Declaration << QString() << qint64(0) << qint64(0);
    QTest::newRow("an entity declaration in the shared strings")
        << makeZip(replaced(minimalWorkbookParts(valid), "xl/sharedStrings.xml",
                            doctype + "<sst " + ns + "><si><t>&b;</t></si></sst>"))
        << E::Declaration << QString() << qint64(0) << qint64(0);
    QTest::newRow("a document type declaration in the workbook")
        << makeZip(replaced(minimalWorkbookParts(valid), "xl/workbook.xml", doctype + "<workbook " + ns + "/>"))
        << E::Declaration << QString() << qint64(0) << qint64(0);
    // The depth has to be noticed while reading, since the end of the input would otherwise be
    // reported as malformed content after 100,000 levels had been held.
    QTest::newRow("elements opened 100,000 deep and never closed")
        << sheetPart("<worksheet " + ns + "><sheetData><row r=\"40\"><c r=\"A40\">" + QByteArray("<x>").repeated(100000))
        << E::TooDeep << QString() << qint64(0) << qint64(0);
    // These elements are closed in order, so depth is the only thing wrong here.
    QTest::newRow("elements nested 65 deep in the shared strings")
        << makeZip(replaced(minimalWorkbookParts(valid), "xl/sharedStrings.xml",
                            "<sst " + ns + "><si>" + QByteArray("<r>").repeated(64) + QByteArray("</r>").repeated(64)
                                + "</si></sst>"))
        << E::TooDeep << QString() << qint64(0) << qint64(0);
    // One character more than the 32,767 a cell may hold. The error must name the cell, B3, and
    // comes after a valid row has already been given.
    QTest::newRow("an inline text of 32,768 characters")
        << makeZip(minimalWorkbookParts(valid + "<row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>"
                                        + QByteArray(32768, 'x') + "</t></is></c></row>"))
        << E::TextTooLong << QStringLiteral("B3") << qint64(0) << qint64(0);
    // The long string does no harm in the table alone; the error is tied to A2, the cell that uses
    // it, so the user can find the place.
    QTest::newRow("a shared string of 32,768 characters in a cell")
        << makeZip(replaced(minimalWorkbookParts("<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c></row>"),
                            "xl/sharedStrings.xml",
                            "<sst " + ns + "><si><t>a</t></si><si><t>" + QByteArray(32768, 'x') + "</t></si></sst>"))
        << E::TextTooLong << QStringLiteral("A2") << qint64(0) << qint64(0);
    // The valid row is 45 bytes long, so 5,000 copies make 225,000 against a bound of 65,536.
    QTest::newRow("a sheet beyond its bound")
        << makeZip(minimalWorkbookParts(valid.repeated(5000))) << E::TooLarge << QString() << qint64(64 * 1024)
        << qint64(0);
    QTest::newRow("a workbook part beyond its bound")
        << makeZip(minimalWorkbookParts(valid)) << E::TooLarge << QString() << qint64(0) << qint64(100);
    QTest::newRow("a token longer than any cell's text")
        << makeZip(minimalWorkbookParts("<row r=\"1\"><c r=\"A1\"><v>" + QByteArray(3 << 20, '7') + "</v></c></row>"))
        << E::TooLarge << QString() << qint64(0) << qint64(0);
    // The bytes are plain ASCII, but the declaration says UTF-16; the reader goes by what is
    // declared and refuses it.
    QTest::newRow("written in UTF-16")
        << sheetPart("<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet " + ns + "/>") << E::BadContent
        << QString() << qint64(0) << qint64(0);
    // XML itself knows five named entities, and nbsp is not one of them; without a declaration it
    // has no meaning.
    QTest::newRow("an entity never declared")
        << makeZip(minimalWorkbookParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&nbsp;</t></is></c></row>"))
        << E::BadContent << QString() << qint64(0) << qint64(0);
    QTest::newRow("an end tag that closes no open element")
        << makeZip(minimalWorkbookParts("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")) << E::BadContent << QString()
        << qint64(0) << qint64(0);
    // Keeps the first four entries of the list, which leaves out the sheet part. The order in
    // which minimalWorkbookParts lists its entries matters here.
    QTest::newRow("no sheet part") << makeZip(minimalWorkbookParts().mid(0, 4)) << E::MissingPart << QString()
                                   << qint64(0) << qint64(0);
    // Finding the repeat of a19999 means checking it against 20,000 names, which has to work
    // without comparing each pair.
    QByteArray twice = "<row r=\"1\"";
    for (int i = 0; i < 20000; ++i)
        twice += " a" + QByteArray::number(i) + "=\"1\"";
    QTest::newRow("an attribute given twice among 20,000")
        << makeZip(minimalWorkbookParts(twice + " a19999=\"2\"><c r=\"A1\"><v>1</v></c></row>")) << E::BadContent
        << QString() << qint64(0) << qint64(0);
    // 400,000 copies of 45 bytes are 18 MB. The size is within the default bound, and the ratio to
    // the packed size is what gives it away.
    QTest::newRow("a sheet of 18 MB packed more than 200 to 1")
        << makeZip(minimalWorkbookParts(valid.repeated(400000))) << E::TooCompressed << QString() << qint64(0)
        << qint64(0);
    QTest::newRow("not a package") << QByteArray("XH,ZQZH\n1,2\n") << E::NotAPackage << QString() << qint64(0)
                                   << qint64(0);
}

void TestXlsx::sheetReaderRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(SheetReader::Error, error);
    QFETCH(QString, cell);
    QFETCH(qint64, sheetBytes);
    QFETCH(qint64, otherBytes);
    const QString path = m_dir.filePath("refused.xlsx");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    // Process-wide like the limits of Document, and set back to the defaults before any check can
    // return.
    SheetReader::setPartLimits(sheetBytes, otherBytes);
    SheetReader::Error got;
    QString text;
    // The cells are ignored. A refusal may come from open or from a later row, and streamedCells
    // reports both in the same way.
    streamedCells(path, &got, &text);
    SheetReader::setPartLimits(0, 0);
    QCOMPARE(got, error);
    QVERIFY(!text.isEmpty());
    if (!cell.isEmpty()) {
        // Read a second time because streamedCells does not pass on the cell. open must succeed
        // now: a text that is too long comes to light as its row is read.
        SheetReader sheet;
        SheetReader::Row row;
        QVERIFY(sheet.open(path));
        // The rows are of no interest; the loop just runs on until readRow stops at the faulty
        // cell.
        while (sheet.readRow(&row)) {
        }
        QCOMPARE(sheet.errorCell().toString(), cell);
    }
}

void TestXlsx::crashReproducers_data()
{
    QTest::addColumn<QString>("path");
    // Each file in the folder becomes a row named after it, so a new case is added by dropping the
    // file in. Python scripts kept beside them are passed over.
    QDirIterator it(testutil::sourceDir() + "/tests/fixtures/xlsx-crashes", QDir::Files);
    while (it.hasNext()) {
        const QString p = it.next();
        if (!p.endsWith(".py"))
            QTest::newRow(qPrintable(QFileInfo(p).fileName())) << p;
    }
    if (QTest::currentDataTag() == nullptr && !QDir(testutil::sourceDir() + "/tests/fixtures/xlsx-crashes").exists())
        QTest::newRow("none") << QString();
}

void TestXlsx::crashReproducers()
{
    // Hostile files and inputs that the fuzz targets flagged: each is refused with a reason.
    QFETCH(QString, path);
    // The empty path comes from the row "none", added when the folder does not exist, and turns
    // into a skip.
    if (path.isEmpty())
        QSKIP("no reproducers recorded");
    Document doc(path);
    QVERIFY(!doc.isLoadPackage());
    // Refusal with a reason is required, not just survival: error code and text must both be set,
    // and no sheet may be left from a partial read.
    QVERIFY(doc.error() != Document::Error::None);
    QVERIFY(!doc.errorString().isEmpty());
    QCOMPARE(doc.sheetCount(), 0);
}

void TestXlsx::libreOfficeReadsOurWorkbook()
{
    if (testutil::sofficePath().isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    // soffice is installed at this point, so a false flag means that the conversion failed, and
    // that is a failure and not a reason to skip.
    QVERIFY(m_office);
    for (const SheetExpectation &sheet : qAsConst(m_expected)) {
        // The file name is made from the stored sheet name. Were the third sheet listed under the
        // name asked for, its slash would point into a folder that does not exist.
        QFile csv(m_dir.filePath("csv/export-" + sheet.name + ".csv"));
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(csv.fileName() + "\n" + m_officeLog));
        const QVector<QStringList> rows = testutil::parseCsv(csv.readAll());
        // Comes before the loop, which indexes both grids with the same number and would run past
        // the end of a shorter one.
        QCOMPARE(rows.size(), sheet.rows.size());
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(rows.at(r), sheet.rows.at(r));
    }
}

void TestXlsx::libreOfficeKeepsFormats()
{
    if (testutil::sofficePath().isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QVERIFY(m_office);
    // LibreOffice opened our export and saved it again; what it understood comes back.
    Document doc(m_dir.filePath("lo/export.xlsx"));
    QVERIFY2(doc.isLoadPackage(), qPrintable(doc.errorString()));
    QCOMPARE(doc.sheetNames(), QStringList({"对比变化", "行为合并", "a_b_c"}));
    QCOMPARE(doc.currentWorksheet()->sheetName(), QStringLiteral("对比变化"));
    // Taken from C1, a header outside the merge, so that its four sides belong to a single cell.
    const Format header = doc.cellAt(1, 3).format();
    QVERIFY(header.fontBold());
    // LibreOffice may name its substitute for a font that is not installed; the name we
    // wrote is checked in formatsAreShared.
    QCOMPARE(header.fontSize(), 10.0);
    QCOMPARE(header.patternBackgroundColor(), kHeaderFill);
    QCOMPARE(header.horizontalAlignment(), Format::AlignHCenter);
    QCOMPARE(header.verticalAlignment(), Format::AlignVCenter);
    QVERIFY(header.textWrap());
    for (auto side : {Format::Left, Format::Right, Format::Top, Format::Bottom}) {
        QCOMPARE(header.borderStyle(side), Format::BorderThin);
        // LibreOffice writes black as the automatic colour (no colour at all).
        QVERIFY(!header.borderColor(side).isValid() || header.borderColor(side) == QColor(0, 0, 0));
    }
    // The merged header keeps its border on the cell right of the top-left one.
    QCOMPARE(doc.cellAt(1, 2).format().borderStyle(Format::Right), Format::BorderThin);
    QCOMPARE(doc.currentWorksheet()->mergedCells(), QList<CellRange>({CellRange(1, 1, 1, 2)}));
    // Value and format are checked separately: the number itself keeps no separators, and the
    // grouping lives in the format alone.
    QCOMPARE(doc.cellAt(2, 3).format().numberFormat(), QStringLiteral("#,##0"));
    QCOMPARE(doc.read(2, 3), QVariant(qlonglong(1234567890123LL)));
    QCOMPARE(doc.read(3, 2), QVariant(QStringLiteral("=SUM(A1:A2)")));
    QCOMPARE(doc.read(2, 5), QVariant(QDate(2020, 6, 30)));
    QCOMPARE(doc.cellAt(2, 2).format().horizontalAlignment(), Format::AlignLeft);
    // LibreOffice keeps sizes in units of its own, so heights and widths come back slightly
    // rounded; half a unit is allowed.
    QVERIFY(qAbs(doc.rowHeight(1) - 30) < 0.5);
    QVERIFY(qAbs(doc.columnWidth(2) - 65.71) < 0.5);
    QVERIFY(qAbs(doc.columnWidth(4) - 18.71) < 0.5);

    QVERIFY(doc.selectSheet(QStringLiteral("行为合并")));
    const Format summary = doc.cellAt(1, 1).format();
    QCOMPARE(summary.borderStyle(Format::Bottom), Format::BorderThick);
    QCOMPARE(summary.fontColor(), QColor(255, 0, 0));
    // Merges belong to a sheet: this list must hold just the range of the second sheet and not
    // that of the first.
    QCOMPARE(doc.currentWorksheet()->mergedCells(), QList<CellRange>({CellRange(QStringLiteral("A3:C4"))}));
}

void TestXlsx::readLibreOfficeConversion()
{
    if (testutil::sofficePath().isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QVERIFY(m_office);
    Document doc(m_dir.filePath("lo/register.xlsx"));
    QVERIFY2(doc.isLoadPackage(), qPrintable(doc.errorString()));
    QCOMPARE(doc.currentWorksheet()->sheetName(), QStringLiteral("名册"));
    // Seven columns and two rows, so the conversion added no cells beyond those in the source
    // document.
    QCOMPARE(doc.dimension(), CellRange(1, 1, 2, 7));
    QCOMPARE(doc.read(1, 1), QVariant(QStringLiteral("序号")));
    QCOMPARE(doc.read(2, 1), QVariant(qlonglong(1)));
    QCOMPARE(doc.read(2, 2), QVariant(QStringLiteral("0123456789")));
    QCOMPARE(doc.read(2, 3), QVariant(QStringLiteral("110101199003078888")));
    QCOMPARE(doc.read(2, 4), QVariant(QStringLiteral("中国平安保险（集团）股份有限公司")));
    QCOMPARE(doc.read(2, 5), QVariant(2500.5));
    QCOMPARE(doc.read(2, 6), QVariant(QDate(2020, 6, 30)));
    // A long number stored as a number: LibreOffice keeps 15 digits; the text has no exponent.
    const QString longNumber = doc.cellAt(2, 7).text();
    // Eighteen characters leave no room for an exponent or a decimal point. Only the first 14
    // digits are compared, because rounding to 15 turns 123456789012345678 into 123456789012346000
    // and so changes the 15th.
    QCOMPARE(longNumber.size(), 18);
    QVERIFY2(longNumber.startsWith("12345678901234"), qPrintable(longNumber));
}

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included after
// it, as the last line does; without that the link fails.
LUMO_TEST_GUILESS_MAIN(TestXlsx)
#include "tst_xlsx.moc"
