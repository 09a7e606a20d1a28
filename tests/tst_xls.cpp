// Old-format workbooks: .xls files written by LibreOffice become .xlsx files in a private
// folder and read back with the same values; anything else is refused with a reason.
#include "testutil/testutil.h"
#include "fixtures/officeconvert.h"

#include "platform/office/excelutil.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

using namespace Xlsx;

namespace {

// The register in the shapes a depository workbook has: Chinese headers, account numbers
// and ID numbers as text, share counts, ratios, dates; a second sheet.
void buildRegister(Document &doc)
{
    doc.addSheet(QStringLiteral("股东名册"));
    const QStringList header{"序号", "证券账户", "持有人名称", "证件号码", "持股数量", "比例(%)", "日期", "时间"};
    // The header list counts from 0 and the sheet's columns from 1. The order here fixes the
    // column numbers used for the data rows.
    for (int c = 0; c < header.size(); ++c)
        doc.write(1, c + 1, header.at(c));
    for (int r = 2; r <= 40; ++r) {
        doc.write(r, 1, r - 1);
        // The leading zero makes this a test of text cells: row 2 holds "0123456782", and a
        // conversion to a number would lose the zero.
        doc.write(r, 2, QStringLiteral("0%1").arg(123456780 + r));
        doc.write(r, 3, QStringLiteral("股东%1号（有限合伙）").arg(r));
        // 14 fixed digits and a four-digit number make 18, more than a double can hold exactly, so
        // an ID that turned into a number would come back changed.
        doc.write(r, 4, QStringLiteral("11010119900307%1").arg(1000 + r));
        doc.write(r, 5, qint64(r) * 1000003);
        // Eighths have an exact binary form (row 2 holds 0.25), so the source value itself has no
        // rounding error.
        doc.write(r, 6, r / 8.0);
        doc.write(r, 7, QDate(2020, 6, 30).addDays(r));
        doc.write(r, 8, QDateTime(QDate(2021, 1, 2), QTime(r % 24, 30, 15)));
    }
    // Row 41 holds the edge cases, a negative count and an empty text, with the other cells of the
    // row left out.
    doc.write(41, 5, qint64(-30));
    doc.write(41, 3, QStringLiteral(""));
    doc.addSheet(QStringLiteral("说明"));
    doc.write(1, 1, QStringLiteral("第二页"));
    // Leaves gaps between the two filled cells, so the second sheet also tests cells that don't
    // exist.
    doc.write(3, 2, 3.25);
    doc.selectSheet(0);
}

// The workbook with its sheet's dimension record (BIFF8 DIMENSION: first row, row after
// the last, first column, column after the last) claiming `rows` rows and `columns` columns.
QByteArray claimingDimension(QByteArray xls, quint32 rows, quint16 columns)
{
    // The length is given because the pattern begins with a zero byte; without it the array would
    // be empty and match at once. The first record found is the one changed.
    const int at = xls.indexOf(QByteArray("\x00\x02\x0e\x00", 4));
    if (at < 0)
        return QByteArray();
    // The numbers are overwritten in place, so the size of the file and all positions in it stay
    // the same. The array is a copy, and writing through data() leaves the caller's bytes alone.
    qToLittleEndian<quint32>(rows, xls.data() + at + 8);
    qToLittleEndian<quint16>(columns, xls.data() + at + 14);
    return xls;
}

} // namespace

class TestXls : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. It writes the .xlsx source and, where LibreOffice is installed,
    // has it saved as .xls in a subfolder.
    void initTestCase();
    void probeReportsAvailable();
    void committedFixture();
    void libreOfficeWorkbook();
    void distinctPaths();
    void largestSheet();
    void badInput_data();
    void badInput();

private:
    QTemporaryDir m_dir;
    // Stays false when LibreOffice isn't installed, which is no failure: libreOfficeWorkbook skips
    // itself then, and the other tests use the committed fixtures.
    bool m_office = false;
    QString m_log;
    QString fixture(const QString &name) const { return testutil::sourceDir() + "/tests/fixtures/xlsx/" + name; }
};

void TestXls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Document doc;
    buildRegister(doc);
    QVERIFY(doc.saveAs(m_dir.filePath("register.xlsx")));
    if (testutil::sofficePath().isEmpty())
        return;
    m_office = testutil::runOffice({{{m_dir.filePath("register.xlsx")}, QStringLiteral("xls"), m_dir.filePath("xls"),
                                     QString()}},
                                   m_dir.path(), &m_log);
    QVERIFY2(m_office, qPrintable(m_log));
}

void TestXls::probeReportsAvailable()
{
    QCOMPARE(ExcelUtil::checkMSExcelVersion(), 1);
}

void TestXls::committedFixture()
{
    // register.xls and register.xlsx were made by LibreOffice from the same CSV.
    QString out;
    // The path comes back through the second argument, and the reason for a failure through
    // lastError, which must be empty after a success.
    QVERIFY2(ExcelUtil::xlsSaveAsXlsx(fixture("register.xls"), out), qPrintable(ExcelUtil::lastError()));
    QVERIFY(ExcelUtil::lastError().isEmpty());
    const QFileInfo info(out);
    QVERIFY(info.isFile());
    QVERIFY(info.absolutePath() != QFileInfo(fixture("register.xls")).absolutePath()); // never beside the source
    QVERIFY(QRegularExpression("^\\d{17}(-\\d+)?\\.xlsx$").match(info.fileName()).hasMatch());
    // Neither reading nor writing may be open to other users of the machine, since registers hold
    // names and ID numbers.
    QCOMPARE(QFile(info.absolutePath()).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());

    Document converted(out);
    QVERIFY2(converted.isLoadPackage(), qPrintable(converted.errorString()));
    Document reference(fixture("register.xlsx"));
    QVERIFY(reference.isLoadPackage());
    QCOMPARE(converted.dimension(), reference.dimension());
    const CellRange dim = reference.dimension();
    // Both ends of the range are part of it, hence the <= in both loops.
    for (int r = dim.firstRow(); r <= dim.lastRow(); ++r)
        for (int c = dim.firstColumn(); c <= dim.lastColumn(); ++c)
            QCOMPARE(converted.cellAt(r, c).text(), reference.cellAt(r, c).text());
    // The loop above compares displayed text. These two reads check the type as well: a real date,
    // and an account number that kept its leading zero as text.
    QCOMPARE(converted.read(2, 7), QVariant(QDate(2020, 6, 30)));
    QCOMPARE(converted.read(2, 2), QVariant(QStringLiteral("0123456789")));
    QVERIFY(QFile::remove(out));
}

void TestXls::libreOfficeWorkbook()
{
    if (testutil::sofficePath().isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QVERIFY(m_office);
    QString out;
    QVERIFY2(ExcelUtil::xlsSaveAsXlsx(m_dir.filePath("xls/register.xls"), out), qPrintable(ExcelUtil::lastError()));
    Document converted(out);
    QVERIFY2(converted.isLoadPackage(), qPrintable(converted.errorString()));
    Document source(m_dir.filePath("register.xlsx"));
    QCOMPARE(converted.sheetNames(), source.sheetNames());
    for (const QString &name : source.sheetNames()) {
        // dimension and read work on the selected sheet, so both documents have to be switched to
        // the same name first.
        QVERIFY(converted.selectSheet(name));
        QVERIFY(source.selectSheet(name));
        const CellRange dim = source.dimension();
        QCOMPARE(converted.dimension(), dim);
        for (int r = dim.firstRow(); r <= dim.lastRow(); ++r) {
            for (int c = dim.firstColumn(); c <= dim.lastColumn(); ++c) {
                const QVariant want = source.read(r, c);
                const QVariant got = converted.read(r, c);
                // Doubles are compared with a relative tolerance, so a difference in the last bits
                // passes. The other types have to match exactly.
                if (want.userType() == QMetaType::Double)
                    QVERIFY2(qFuzzyCompare(got.toDouble(), want.toDouble()),
                             qPrintable(QStringLiteral("%1,%2").arg(r).arg(c)));
                else if (want.toString().isEmpty())
                    QVERIFY(got.toString().isEmpty()); // an empty text may come back as no cell
                else
                    QVERIFY2(got == want, qPrintable(QStringLiteral("%1,%2: %3 vs %4")
                                                         .arg(r)
                                                         .arg(c)
                                                         .arg(got.toString(), want.toString())));
            }
        }
    }
    QFile::remove(out);
}

void TestXls::distinctPaths()
{
    QString first, second;
    QVERIFY(ExcelUtil::xlsSaveAsXlsx(fixture("register.xls"), first));
    QVERIFY(ExcelUtil::xlsSaveAsXlsx(fixture("register.xls"), second));
    // Two conversions in quick succession must not share a name, or the second would overwrite the
    // first; both files are then checked to exist.
    QVERIFY(first != second);
    QVERIFY(QFileInfo::exists(first) && QFileInfo::exists(second));
    QFile::remove(first);
    QFile::remove(second);
}

void TestXls::largestSheet()
{
    // A sheet as large as the format holds (65,536 x 256 cells set aside by the reader) is
    // converted within the memory the conversion may take.
    QFile xls(fixture("register.xls"));
    QVERIFY(xls.open(QIODevice::ReadOnly));
    const QByteArray claimed = claimingDimension(xls.readAll(), 65536, 256);
    QVERIFY(!claimed.isEmpty());
    const QString path = m_dir.filePath("largest.xls");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(claimed) == claimed.size());
    f.close();
    QString out;
    QVERIFY2(ExcelUtil::xlsSaveAsXlsx(path, out), qPrintable(ExcelUtil::lastError()));
    Document converted(out);
    Document reference(fixture("register.xlsx"));
    // The size must follow the cells that hold something, not the 65,536 x 256 that the record
    // claims.
    QCOMPARE(converted.dimension(), reference.dimension());
    QCOMPARE(converted.read(2, 2), QVariant(QStringLiteral("0123456789")));
    QFile::remove(out);
}

void TestXls::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QFile xls(fixture("register.xls"));
    QVERIFY(xls.open(QIODevice::ReadOnly));
    const QByteArray valid = xls.readAll();
    QFile xlsx(fixture("register.xlsx"));
    QVERIFY(xlsx.open(QIODevice::ReadOnly));
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text") << QByteArray("XH,ZQZH\n1,2\n");
    QTest::newRow("an xlsx named .xls") << xlsx.readAll();
    QTest::newRow("truncated") << valid.left(1024);
    QTest::newRow("half") << valid.left(valid.size() / 2);
    QByteArray scrambled = valid;
    // Starts at 512 to keep the file's header block intact, so the damage lies in the content and
    // the file still begins like a real workbook.
    for (int i = 512; i < scrambled.size(); i += 7)
        scrambled[i] = char(0xFF);
    QTest::newRow("scrambled") << scrambled;
    // A million rows is beyond the 65,536 of the format, while the claim in largestSheet just
    // reaches the limit and is accepted.
    QTest::newRow("a sheet larger than the format holds") << claimingDimension(valid, 1000000, 256);
    // Rows times columns here doesn't fit in 32 bits, so a size worked out in that width would
    // wrap round to a smaller number.
    QTest::newRow("a sheet of every row and column") << claimingDimension(valid, 0xFFFFFFF0u, 0xFFFF);
    // A marker, not content: badInput writes no file for it, which gives the case of a missing
    // source.
    QTest::newRow("not there") << QByteArray("<missing>");
}

void TestXls::badInput()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath("bad.xls");
    // All rows use the same path in one shared folder, so the file of the previous row has to go,
    // or the missing-file case would find it.
    QFile::remove(path);
    if (bytes != "<missing>") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString out;
    QVERIFY(!ExcelUtil::xlsSaveAsXlsx(path, out));
    QVERIFY(!ExcelUtil::lastError().isEmpty());
    QVERIFY(!out.isEmpty()); // the path is reported in every case
    // After a failure the reported path must lead to nothing: no half-written workbook there, and
    // none beside the source either.
    QVERIFY(!QFileInfo::exists(out));
    QVERIFY(!QFileInfo::exists(m_dir.filePath("bad.xlsx")));
}

LUMO_TEST_GUILESS_MAIN(TestXls)
#include "tst_xls.moc"
