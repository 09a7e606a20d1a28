// The Excel side of the register import on sheet rows: header search, recognition and
// dispatch, the cell conversions and the Excel converters.
#include "fixtures/convertercapture.h"
#include "fixtures/registerworkbooks.h"
#include "import/registerimporter.h"
#include "platform/xlsx/xlsxdocument.h"
#include "testutil/testutil.h"

#include <QFileInfo>
#include <algorithm>
#include <QTemporaryDir>

namespace {

// Feeds register sheets built in memory, and workbooks written to temporary directories, through a
// RegisterImporter and checks the records it hands over for writing. Harness prepares the importer
// for one market: the layout catalogue is read, questions are answered yes, message texts come
// back as their codes, and the write seams fill got. A test sets what else it needs on imp, then
// calls run with rows, or sets filePath and calls openExcelFile. A return of 1 means the register
// was taken, and got then holds its records, file type and date; refusals are checked through
// got.called staying false. The seams go on filling got after the constructor has ended, so a
// Harness must not be copied or moved.
struct Harness
{
    RegisterImporter imp;
    fixtures::CapturedWrite got;
    explicit Harness(int market)
    {
        imp.marketCode = market;
        imp.setBaseDir(testutil::stageDir());
        imp.readFileFormat(LAYOUT_CATALOGUE_PATH);
        imp.shareStructure = QStringLiteral("0");
        RegisterImportSeams &s = imp.seams;
        fixtures::captureAllWrites(s, got);
        s.askQuestion = [](const QString &) { return true; };
        s.messageText = [](const QString &code, const QString &, const QString &) { return code; };
    }
    // Takes rows of unequal length and returns what convertExcelRows returns. No file is involved,
    // so tests that go through run cover recognition and conversion without the workbook reader.
    int run(const SheetRows &rows)
    {
        int columns = 0;
        for (const QVariantList &r : rows)
            columns = qMax(columns, int(r.size()));
        // Short rows are filled up to the widest one, so that each row has the column count passed
        // on. With a 19-cell information row above an 11-cell header, the header gets 8 invalid
        // cells. The padding is done on a copy, which leaves the caller's rows as they were.
        SheetRows padded = rows;
        for (QVariantList &r : padded)
            while (r.size() < columns)
                r << QVariant();
        return imp.convertExcelRows(padded, columns);
    }
};

// Builds a row of text cells from a string split at the bars. Adjacent bars give empty strings,
// which are valid QVariants, unlike the padding added by Harness::run. An empty string gives one
// empty cell, not a row without cells. Numbers written here stay text, so a test that needs a
// number cell has to build its QVariantList itself.
QVariantList textRow(const char *cells)
{
    QVariantList r;
    for (const QString &c : QString::fromUtf8(cells).split(QLatin1Char('|')))
        r << c;
    return r;
}

// An MC sheet: header, holders (numbers as number cells), the "0" and "-1" rows.
SheetRows mcRows(int holders, int titleRows = 0)
{
    SheetRows rows;
    for (int i = 0; i < titleRows; ++i)
        rows << textRow("股东名册");
    rows << textRow("XH|ZQZH|GDMC|ZJHM|CYRLBBS|CGSL|DJGS|DCZGS|CGBL|TXDZ|DHHM|YZBM");
    // Holdings fall as the serial number rises: holder 1 has 999 shares, holder 2 has 998.
    // Whatever order the importer goes by, sheet order or size, holder 1 comes first, which the
    // checks on the first record rely on.
    for (int i = 1; i <= holders; ++i)
        rows << QVariantList{double(i), QStringLiteral("0%1").arg(i), QStringLiteral("股东%1").arg(i), "4403", "境内自然人",
                             double(1000 - i), QVariant(), QVariant(), "1.5", "深圳", "0755", "518000"};
    // The summary rows carry the register date in cell 10, under DHHM, where a holder has the
    // telephone number. The share count is grouped text in the first summary row and a number cell
    // in the second, so that both kinds of cell go through the conversion.
    rows << QVariantList{0.0, "", "总户数、总股数", "", "", "10,000", "7", "", "", "", "2017-06-30", ""};
    rows << QVariantList{-1.0, "", "机构总股数、机构总户数", "", "", 4000.0, 3.0, "", "", "", "2017-06-30", ""};
    return rows;
}

} // namespace

// The private slots are the test cases, and a slot ending in _data supplies the rows for the slot
// of the same name without that ending, so the two must be renamed together. The class is declared
// in a .cpp file, so the .moc include at the end must follow the file's name.
class TestExcelConverters : public QObject
{
    Q_OBJECT
private slots:
    // The kinds differ in what they strip: N drops group commas and turns a run of dashes into an
    // empty text, D rewrites a Chinese date with two-digit month and day, and a kind without a
    // rule of its own still loses line breaks and outer blanks.
    void formatExcelValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dashes in a number") << "----" << "N" << "";
        QTest::newRow("grouped number") << "1,234,567" << "N" << "1234567";
        QTest::newRow("name with blanks and a break") << "  张三\n" << "C" << "张三";
        QTest::newRow("chinese date") << "2017年6月3日" << "D" << "2017-06-03";
        QTest::newRow("empty date") << "" << "D" << "";
        QTest::newRow("other kind") << " a\nb " << "X" << "ab";
    }
    void formatExcelValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QCOMPARE(RegisterImporter::formatExcelValue(text, kind), expected);
    }

    // The record count is the holders kept plus the two summary rows. With a limit of 3, four
    // holders make 6 data rows, one more than 3 + 2, so one holder is dropped and 5 records
    // remain; three holders make exactly 5 and pass untouched.
    void mcSheet_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("holders");
        QTest::addColumn<int>("titleRows");
        QTest::addColumn<int>("records");
        QTest::newRow("read whole") << 100 << 5 << 0 << 7;
        QTest::newRow("R = N + 3: N holders and the summaries") << 3 << 4 << 0 << 5;
        QTest::newRow("R = N + 2: read whole") << 3 << 3 << 0 << 5;
        QTest::newRow("title rows above the header") << 100 << 5 << 2 << 7;
    }
    void mcSheet()
    {
        QFETCH(int, limit);
        QFETCH(int, holders);
        QFETCH(int, titleRows);
        QFETCH(int, records);
        Harness h(0);
        // The limit must be set before run, because the conversion reads it while it takes the
        // rows.
        h.imp.maxHolderCount = limit;
        QCOMPARE(h.run(mcRows(holders, titleRows)), 1);
        QCOMPARE(h.imp.fileKind, QStringLiteral("MC"));
        QCOMPARE(h.got.values.size(), records);
        QCOMPARE(h.got.fileType, QStringLiteral("MC"));
        QCOMPARE(h.got.date, QStringLiteral("2017-06-30"));
        QCOMPARE(h.got.values[0][0], QStringLiteral("1"));        // a number cell's whole text
        QCOMPARE(h.got.values[0][5], QStringLiteral("999"));
        // The summary rows are looked up from the end, so the same check holds whether or not
        // holders were cut off. A cut that counted rows without setting the summaries apart would
        // lose them here.
        QCOMPARE(h.got.values[records - 2][5], QStringLiteral("10000")); // grouped text, not 0
        QCOMPARE(h.got.values[records - 1][0], QStringLiteral("-1"));
    }

    // Each row changes one thing about a sheet or offers one that has no usable content, and the
    // importer has to return 0 without writing anything.
    void refusedSheets_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<SheetRows>("rows");
        SheetRows lower = mcRows(3);
        // Column names are matched with their case, so one lower-case name in the first cell is
        // enough for the row not to count as the header.
        lower[0][0] = QStringLiteral("xh");
        QTest::newRow("header in lower case is no header") << 0 << lower;
        QTest::newRow("unknown columns") << 0 << SheetRows{textRow("XH|FOO|BAR"), textRow("1|2|3")};
        SheetRows noDate = mcRows(3);
        // Row 4 is the "0" summary row, after the header and three holders. Its cell 10 now holds
        // a word in place of the date, while the "-1" row still has a good one: the date of the
        // second summary row does not stand in for the first.
        noDate[4][10] = QStringLiteral("电话");
        QTest::newRow("no usable date") << 0 << noDate;
        SheetRows noSummary = mcRows(3);
        // Removes the "-1" row only. The "0" row with its valid date remains, so one summary row
        // is not enough for an MC sheet.
        noSummary.removeLast();
        QTest::newRow("summary rows missing") << 0 << noSummary;
        QTest::newRow("header only") << 0 << SheetRows{mcRows(0).first()};
        QTest::newRow("empty sheet") << 0 << SheetRows{};
        QTest::newRow("S4 names in a Shanghai sheet") << 4 << SheetRows{textRow("HSTSJRQ|HSTMC|HSTGDDM|HSTTGDM|HSTCYSL|HSTCYBL|HSTGDXM|HSTGDQC|HSTCYRLB|HSTZJDM")};
    }
    void refusedSheets()
    {
        QFETCH(int, market);
        QFETCH(SheetRows, rows);
        Harness h(market);
        QCOMPARE(h.run(rows), 0);
        QVERIFY(!h.got.called);
    }

    // A credit register is recognised as layout NA2 but written as file type NA, so fileKind and
    // fileType have to be checked apart. Its date comes from the TXDZ cell of the row with serial
    // 0.
    void creditSheets()
    {
        SheetRows rows{textRow("XH|XYZQMC|XYZQZH|HZZQZH|XYZHZJDM|CGSL|TXDZ|YMTH|CYRLBMS|XYZHMC"),
                       textRow("0|合计||||5,000|2017-06-30|||"),
                       textRow("1|张三|0601|0602|4403|2,500|深圳| 18001 |境内自然人|李四")};
        Harness h(0);
        QCOMPARE(h.run(rows), 1);
        QCOMPARE(h.imp.fileKind, QStringLiteral("NA2"));
        QCOMPARE(h.got.fileType, QStringLiteral("NA"));
        QCOMPARE(h.got.date, QStringLiteral("2017-06-30"));
        // The sheet has two columns that can supply the name: XYZQMC in cell 1 holds 张三 and XYZHMC
        // in cell 9 holds 李四. The later column wins, so moving the columns would change the
        // result.
        QCOMPARE(h.got.values[1][2], QStringLiteral("李四"));     // the right-most name column
        QCOMPARE(h.got.values[1][6], QStringLiteral("2500"));
        // The blanks around this account number are in the source row on purpose; trimming all
        // fields alike would break this check.
        QCOMPARE(h.got.values[1][12], QStringLiteral(" 18001 ")); // raw, untrimmed
        // The B share of an A+B company does not import credit registers.
        Harness b(0);
        // The same rows are refused once the share structure is "2" and the current code differs
        // from the A share code. The rows themselves are fine, as the first half shows, so the
        // refusal comes from these three settings.
        b.imp.shareStructure = QStringLiteral("2");
        b.imp.aShareCode = QStringLiteral("000001");
        b.imp.currentStockCode = QStringLiteral("200001");
        QCOMPARE(b.run(rows), 0);
        QVERIFY(!b.got.called);
    }

    // With a limit of 2, the largest holdings are kept, not the first rows: of 100, 1,500, 300 and
    // 50, the records hold 1500 and 300. One of them is grouped text, so the quantities must be
    // compared as numbers.
    void t1Sheet()
    {
        SheetRows rows{textRow("SJLX|XH|ZQDM|QYDJR|CYRMC|YMTZHHM|ZQZHHM|ZJHM|ZQLB|CYRLB|CYSL|CYBL|TGDYDM|ZQZSL|ZHS")};
        const QList<QVariant> holdings = {100.0, QStringLiteral("1,500"), 300.0, 50.0};
        for (int i = 0; i < holdings.size(); ++i)
            rows << QVariantList{"801", double(i + 1), "600000", "20170630", QStringLiteral("股东%1").arg(i), "", "",
                                 "", "", "", holdings[i], "", "", "", ""};
        // The summary row has a huge number in the quantity column. If it took part in the
        // comparison of holdings it would push out a holder and come first, so it has to be set
        // apart by its 802 mark.
        rows << QVariantList{"802", "", "600000", "20170630", "", "", "", "", "", "", 99999999.0, "", "", "2000", "4"};
        // This row stands below the summary and has the largest quantity of all. It does not
        // appear among the records, which shows that reading ends at the 802 row.
        rows << QVariantList{"801", 9.0, "", "", "after", "", "", "", "", "", 1e9, "", "", "", ""};
        Harness h(4);
        h.imp.maxHolderCount = 2;
        QCOMPARE(h.run(rows), 1);
        QCOMPARE(h.got.fileType, QStringLiteral("t1"));
        QCOMPARE(h.got.date, QStringLiteral("2017-06-30"));
        QCOMPARE(h.got.values.size(), 3);
        QCOMPARE(h.got.values[0][14], QStringLiteral("1500"));
        QCOMPARE(h.got.values[1][14], QStringLiteral("300"));
        QCOMPARE(h.got.values[2][0], QStringLiteral("802")); // the summary stays last
        QCOMPARE(h.got.values[2][23], QStringLiteral("2000"));
    }

    // Three data rows go in and two records come out. The first of them is 李四 with 3,000 shares,
    // although 张三 with 100 stands above in the sheet, and the 802 row's 3100 is the sum of the two
    // holdings.
    void t5Sheet()
    {
        SheetRows rows{textRow("SJLX|XH|ZQDM|QYDJR|ZQZJDBZHMC|ZQZJDBZH|TZZQDBZHMC|TZZQDBZH|ZQMX|TZZLB|ZJHM")};
        rows << textRow("801|1|600000|20170630|证券|D1|张三|E1|100|PSN|1");
        rows << textRow("801|2|600000|20170630|证券|D1|李四|E2|3,000|PSN|2");
        rows << textRow("802||600000|20170630||||||3100|");
        Harness h(4);
        QCOMPARE(h.run(rows), 1);
        QCOMPARE(h.got.values.size(), 2);
        QCOMPARE(h.got.values[0][11], QStringLiteral("李四"));
        QCOMPARE(h.got.values[0][13], QStringLiteral("3000"));
    }

    // Of 1,500 holders, 1,000 are written, and the summary row makes the count 1,001. The summary
    // stands below the cut-off, so the importer still has to find it there; stopping outright
    // after 1,000 rows would lose the totals.
    void t2ColumnNamesStopAtRow1000()
    {
        SheetRows rows{textRow("SJLX|XH|ZQDM|QYDJR|CYRMC|YMTZHHM|ZQZHHM|ZJHM|CYRLB|CYSL|CYBL|ZQZSL|ZHS")};
        for (int i = 1; i <= 1500; ++i)
            rows << QVariantList{"801", double(i), "600000", "20170630", "x", "", "", "", "", double(i), "", "", ""};
        rows << QVariantList{"802", "", "600000", "20170630", "", "", "", "", "", "", "", "1500000", "1500"};
        Harness h(4);
        QCOMPARE(h.run(rows), 1);
        QCOMPARE(h.got.values.size(), 1001);
        QCOMPARE(h.got.values.last()[0], QStringLiteral("802"));
        // The total is the one stated in the sheet's own 802 row, passed on as it stands, and not
        // a sum over the holders that were kept.
        QCOMPARE(h.got.values.last()[17], QStringLiteral("1500000"));
    }

    // A sheet with Chinese headings has no record type, security code or date on its holder rows.
    // The importer takes code, name and date from the title in row 3, puts them into each holder
    // record, and builds the 802 record from the labelled total rows at the bottom.
    void t2ChineseSheet()
    {
        SheetRows rows;
        rows << textRow("证券持有人名册") << textRow("") << textRow("");
        // The cell positions matter: the name is in cell 0, the code in cell 7 with a blank before
        // its label, and the date in cell 12. Each value follows a full-width colon in the same
        // cell as its label.
        QVariantList title = textRow("证券简称：示例股份||||||| 证券代码：600000|||||权益登记日：20170630");
        rows << title;
        rows << textRow("序号|持有人名称|一码通账户号码|证券账户号码|证件号码|持有人类别|持有数量|持有比例（%）|"
                        "质押/冻结总数|通讯地址|联系电话|邮政编码|关联关系是否确认|备注");
        rows << QVariantList{1.0, "张三", "18001", "A001", "4403", "PSN", "1,000", 12.3456789, "", "上海", "", "", "否", ""};
        rows << QVariantList{2.0, "李四", "18002", "A002", "4404", "PSN", 500.0, 0.00001, "", "上海", "", "", "否", ""};
        // Several totals share one row, each in a cell of its own: cell 0 has all shares, cell 6
        // those of individuals and cell 11 those of institutions. The next row does the same for
        // the holder counts.
        rows << textRow("证券总数量：1,000,000||||||其中个人持有合计：600|||||机构持有合计：400");
        rows << textRow("总户数：2||||||其中个人户数合计：2|||||机构户数合计：0");
        Harness h(4);
        QCOMPARE(h.run(rows), 1);
        QCOMPARE(h.imp.fileKind, QStringLiteral("t2"));
        QCOMPARE(h.got.date, QStringLiteral("2017-06-30"));
        QCOMPARE(h.got.values.size(), 3);
        const QStringList &first = h.got.values[0];
        QCOMPARE(first[0], QStringLiteral("801"));
        QCOMPARE(first[2], QStringLiteral("600000"));
        QCOMPARE(first[3], QStringLiteral("示例股份"));
        QCOMPARE(first[5], QStringLiteral("张三"));
        QCOMPARE(first[10], QStringLiteral("1000"));
        // A number cell becomes text with six significant digits, so 12.3456789 turns into
        // 12.3457, and a very small ratio comes out in exponent form. A change of the number
        // formatting shows up in these two checks first.
        QCOMPARE(first[11], QStringLiteral("12.3457"));
        QCOMPARE(h.got.values[1][11], QStringLiteral("1e-05"));
        const QStringList &sum = h.got.values[2];
        QCOMPARE(sum[0], QStringLiteral("802"));
        // The summary's serial number follows on from the holders: two of them, so it gets 3.
        QCOMPARE(sum[1], QStringLiteral("3"));
        QCOMPARE(sum[17], QStringLiteral("1000000"));
        QCOMPARE(sum[19], QStringLiteral("400"));
        QCOMPARE(sum[20], QStringLiteral("2"));
        QCOMPARE(sum[22], QStringLiteral("0"));
    }

    // The t3 title keeps its register date in cell 15 (a t2 title in cell 12).
    void t3ChineseSheet_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("result");
        QTest::newRow("date in cell 15") << "证券简称：示例股份||||||| 证券代码：600000||||||||权益登记日：20170630" << 1;
        QTest::newRow("date in cell 12, where a t2 title keeps it")
            << "证券简称：示例股份||||||| 证券代码：600000|||||权益登记日：20170630" << 0;
    }
    void t3ChineseSheet()
    {
        QFETCH(QString, title);
        QFETCH(int, result);
        SheetRows rows;
        rows << textRow("") << textRow("") << textRow("");
        rows << textRow(title.toUtf8().constData());
        rows << textRow("序号|持有人名称|一码通账户号码|证件号码|持有人类别|总持有数量|持有比例（%）|普通证券账户号码|"
                        "普通证券账户持有数量|投资者信用证券账户号码|投资者信用证券账户持有数量|质押/冻结总数|通讯地址|联系电话|"
                        "邮政编码|关联关系是否确认|备注");
        rows << textRow("1|张三|18001|4403|PSN|1500|1.5|A001|1000|B001|500|0|上海|||否|");
        // Here the totals stand one to a row, and the holder count is labelled 持有人数, where the t2
        // sheet has 总户数. They end up in fields 20 and 21 of the last record.
        rows << textRow("证券总数量：1500");
        rows << textRow("持有人数：1");
        Harness h(4);
        QCOMPARE(h.run(rows), result);
        if (result == 0) {
            QVERIFY(!h.got.called);
            // The reason is checked as well as the result, because 0 alone would also be returned
            // for a sheet that was not recognised.
            QCOMPARE(h.imp.refusal, RegisterImporter::Refusal::NoRegisterDate);
            return;
        }
        QCOMPARE(h.imp.fileKind, QStringLiteral("t3"));
        QCOMPARE(h.got.date, QStringLiteral("2017-06-30"));
        QCOMPARE(h.got.values.size(), 2);
        QCOMPARE(h.got.values[0][2], QStringLiteral("600000"));
        QCOMPARE(h.got.values[0][4], QStringLiteral("2017-06-30"));
        QCOMPARE(h.got.values[0][9], QStringLiteral("1500"));
        QCOMPARE(h.got.values[0][14], QStringLiteral("500"));
        QCOMPARE(h.got.values[1][20], QStringLiteral("1500"));
        QCOMPARE(h.got.values[1][21], QStringLiteral("1"));
    }

    // Version 2 and 3 sheets of the CA/CB and GA/GB registers carry the same header texts when
    // a version 3 sheet lacks the pledge column: the layout is the one whose information row
    // holds the register date.
    void sameHeaderTextsDateDecides_data()
    {
        QTest::addColumn<int>("family"); // 0 CA, 1 GA
        QTest::addColumn<int>("infoRow");
        QTest::addColumn<int>("dateCell");
        QTest::addColumn<bool>("pledge");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("fileType");
        // The paired CA rows show that the pledge column does not decide the layout: with the date
        // in cell 18 the result is CA2 with or without it, and with the date in cell 16 it is
        // CACB2 both times.
        QTest::newRow("CA version 3 without the pledge column") << 0 << 3 << 18 << false << "CA2" << "CA";
        QTest::newRow("CA version 3 with it") << 0 << 3 << 18 << true << "CA2" << "CA";
        QTest::newRow("CA version 2") << 0 << 3 << 16 << false << "CACB2" << "CB";
        QTest::newRow("CA version 2 with a pledge column") << 0 << 3 << 16 << true << "CACB2" << "CB";
        QTest::newRow("GA version 3 without the pledge column") << 1 << 2 << 16 << false << "GA2" << "GA";
        QTest::newRow("GA version 2") << 1 << 3 << 18 << false << "GAGB2" << "GB";
        // The GA layouts differ by row as well as by cell: the date is in row 2, cell 16 for
        // version 3, row 3, cell 18 for version 2, and row 2, cell 15 for version 4.
        QTest::newRow("GA version 4 without its freeze column") << 1 << 2 << 15 << false << "GB2" << "GB";
    }
    void sameHeaderTextsDateDecides()
    {
        QFETCH(int, family);
        QFETCH(int, infoRow);
        QFETCH(int, dateCell);
        QFETCH(bool, pledge);
        QFETCH(QString, variant);
        QFETCH(QString, fileType);
        SheetRows rows;
        for (int i = 0; i < infoRow; ++i)
            rows << textRow("");
        QVariantList info;
        // The row ends exactly at the date cell, and its other cells are empty strings apart from
        // the security code. A layout that looks for the date elsewhere therefore finds nothing.
        for (int i = 0; i <= dateCell; ++i)
            info << QString();
        // The security code is in cell 3 of a CA information row and in cell 2 of a GA one.
        info[family == 0 ? 3 : 2] = QStringLiteral("000001");
        info[dateCell] = QStringLiteral("2017年6月30日");
        rows << info;
        if (family == 0) {
            rows << textRow(QByteArray("序号|持有人名称|证件号码|一码通账户号码|普通证券账户号码|普通证券账户持有数量|"
                                       "投资者信用证券账户号码|投资者信用证券账户持有数量|总持有数量|持有比例（%）|持有人类别")
                            .append(pledge ? "|质押/冻结总数" : "").constData());
            // No value is given for the pledge column; when the header has one, Harness::run pads
            // this row to its width.
            rows << textRow("1|张三|4403|18001|0001|1,000|0601|500|1,500|1.5|境内自然人");
            rows << textRow("证券总数量：100,000");
            rows << textRow("持有人数：1");
        } else {
            rows << textRow(QByteArray("序号|证券账户号码|持有人名称|证件号码|持有人类别|持有数量|持有比例（%）|通讯地址")
                            .append(pledge ? "|质押/冻结总数" : "").constData());
            rows << textRow("1|0001|张三|4403|境内自然人|1,000|1.0|深圳");
        }
        Harness h(0);
        QCOMPARE(h.run(rows), 1);
        QCOMPARE(h.imp.layoutVariant, variant);
        QCOMPARE(h.got.fileType, fileType);
        QCOMPARE(h.got.date, QStringLiteral("2017-06-30"));
    }

    // A Chinese-header CA sheet of version 3: the summary record is built from the information
    // row and the labelled total rows; version 3 is always the complete register ("CA").
    void caChineseVersion3()
    {
        SheetRows rows{textRow("股东名册"), textRow(""), textRow("")};
        QVariantList info;
        for (int i = 0; i < 19; ++i)
            info << QString();
        info[3] = QStringLiteral("000001");
        info[18] = QStringLiteral("2017年6月30日");
        rows << info;
        rows << textRow("序号|持有人名称|证件号码|一码通账户号码|普通证券账户号码|普通证券账户持有数量|投资者信用证券账户号码|"
                        "投资者信用证券账户持有数量|总持有数量|持有比例（%）|质押/冻结总数|持有人类别|通讯地址|联系电话|邮政编码");
        rows << textRow("1|张三|4403|18001|0001|1,000|0601|500|1,500|1.5|0|境内自然人|深圳|0755|518000");
        rows << textRow("2|李四|4404|18002|0002|800||0|800|0.8|0|境内自然人|深圳|0755|518000");
        rows << textRow("证券总数量：100,000");
        rows << textRow("持有人数：2");
        Harness h(0);
        QCOMPARE(h.run(rows), 1);
        QCOMPARE(h.imp.layoutVariant, QStringLiteral("CA2"));
        QCOMPARE(h.got.fileType, QStringLiteral("CA"));
        QCOMPARE(h.got.date, QStringLiteral("2017-06-30"));
        QCOMPARE(h.got.values.size(), 3);
        // The summary record comes first and has serial 0, whereas the t2 and t3 sheets put theirs
        // last. Its fields 7 and 8 hold the holder count and the total shares.
        QCOMPARE(h.got.values[0][1], QStringLiteral("0"));
        QCOMPARE(h.got.values[0][8], QStringLiteral("100000"));
        QCOMPARE(h.got.values[0][7], QStringLiteral("2"));
        QCOMPARE(h.got.values[1][2], QStringLiteral("张三"));
        // Field 8 of a holder is the combined holding, here 1,000 ordinary plus 500 credit shares,
        // so it shares its position with the total in the summary record.
        QCOMPARE(h.got.values[1][8], QStringLiteral("1500"));
        QCOMPARE(h.got.values[1][13], QStringLiteral("18001"));
    }

    // A GA sheet of version 2 with few rows is the top-holder list ("GB").
    void gaChineseVersion2()
    {
        SheetRows rows{textRow(""), textRow(""), textRow("")};
        QVariantList info;
        for (int i = 0; i < 21; ++i)
            info << QString();
        info[2] = QStringLiteral("000001");
        info[18] = QStringLiteral("2019-06-28");
        rows << info;
        rows << textRow("序号|证券账户号码|持有人名称|证件号码|持有人类别|持有数量|持有比例（%）|通讯地址|联系电话|邮政编码|一码通账户号码");
        rows << textRow("1|0001|张三|4403|境内自然人|1,000|1.0|深圳|0755|518000|18001");
        QVariantList totals;
        for (int i = 0; i < 21; ++i)
            totals << QString();
        totals[0] = QStringLiteral("证券总数量");
        totals[3] = QStringLiteral("100,000");
        // One labelled row yields two summary records: cell 20 gives the first its 40,000 and cell
        // 3 gives the second its 100,000. With the one holder behind them that makes three
        // records.
        totals[20] = QStringLiteral("40,000");
        rows << totals;
        Harness h(0);
        QCOMPARE(h.run(rows), 1);
        QCOMPARE(h.imp.layoutVariant, QStringLiteral("GAGB2"));
        QCOMPARE(h.got.fileType, QStringLiteral("GB"));
        QCOMPARE(h.got.values.size(), 3);
        QCOMPARE(h.got.values[0][6], QStringLiteral("40000"));
        QCOMPARE(h.got.values[1][6], QStringLiteral("100000"));
        QCOMPARE(h.got.values[2][3], QStringLiteral("张三"));
        QCOMPARE(h.got.values[2][6], QStringLiteral("1000"));
    }

    // Version 1 of the CA sheet takes the total share count from the database.
    void caChineseVersion1TakesStoredTotal()
    {
        SheetRows rows{textRow(""), textRow(""), textRow("")};
        QVariantList info;
        for (int i = 0; i < 15; ++i)
            info << QString();
        info[2] = QStringLiteral("000001");
        info[14] = QStringLiteral("2017-06-30");
        rows << info;
        rows << textRow("序号|证券账户名称|证件号码|普通证券账户|普通证券账户持股数量（股）|投资者信用账户|"
                        "投资者信用账户持股数量（股）|普通证券账户+投资者信用账户合计数量（股）|合计持股比例（%）|"
                        "投资者通讯地址|投资者电话号码|投资者邮政编码");
        rows << textRow("1|张三|4403|0001|1000|0601|0|1000|1.0|深圳|0755|518000");
        Harness h(0);
        h.imp.seams.totalCountByDate = [](const QString &) {
            RegisterImportSeams::TotalCount t;
            t.fromShareCapital = true;
            t.count = QStringLiteral("5000000");
            return t;
        };
        QCOMPARE(h.run(rows), 1);
        QCOMPARE(h.got.fileType, QStringLiteral("CB"));
        QCOMPARE(h.got.values[0][8], QStringLiteral("5000000"));
        QVERIFY(h.imp.totalsNeedConfirm);
    }

    // With the short column names, the layout is recognised from the header row itself and no
    // information row is needed. The summary is an ordinary row with serial 0 and its date under
    // DHHM, and it makes up one of the two records.
    void caDbaseNamesSheet()
    {
        SheetRows rows{textRow("PMLX|XH|ZQZHMC|ZJHM|PTZQZH|PTZHCGSL|XYZQZH|XYZHCGSL|ZGS|ZCGBL|TXDZ|DHHM|YZBM|YMTZH"),
                       textRow("Q|0|总户数、总股数||||||1,000,000|||2017-06-30||"),
                       textRow("Q|1|张三|4403|0001|900||0|900|0.09|深圳|0755|518000|18001")};
        Harness h(0);
        QCOMPARE(h.run(rows), 1);
        QCOMPARE(h.imp.layoutVariant, QStringLiteral("CA/CB"));
        QCOMPARE(h.got.fileType, QStringLiteral("CA"));
        QCOMPARE(h.got.values.size(), 2);
        QCOMPARE(h.got.values[0][8], QStringLiteral("1000000"));
    }

    // Through a real workbook: title rows, the header, numbers as number cells.
    void workbookFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mc.xlsx"));
        {
            Xlsx::Document doc;
            const SheetRows rows = mcRows(4, 1);
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c)
                    if (rows[r][c].isValid())
                        doc.write(r + 1, c + 1, rows[r][c]);
            QVERIFY(doc.saveAs(path));
        }
        Harness h(0);
        h.imp.filePath = path;
        QCOMPARE(h.imp.openExcelFile(), 1);
        QCOMPARE(h.got.values.size(), 6);
        QCOMPARE(h.got.values[0][2], QStringLiteral("股东1"));
        QCOMPARE(h.got.values[0][5], QStringLiteral("999"));
        // The import must leave the user's workbook in place.
        QVERIFY(QFileInfo::exists(path));
    }

    // The same unusable bytes are offered under both extensions, and the results differ: -5 for
    // .xls and 0 for .xlsx. Callers can tell the two apart, so the codes must not be merged.
    void unreadableWorkbooks()
    {
        QTemporaryDir dir;
        const QString xls = dir.filePath(QStringLiteral("broken.xls"));
        QFile f(xls);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
        // Closing flushes the text to disk before the importer opens the file and before it is
        // copied.
        f.close();
        Harness h(0);
        h.imp.filePath = xls;
        QCOMPARE(h.imp.openExcelFile(), -5);
        QVERIFY(QFileInfo::exists(xls));
        const QString xlsx = dir.filePath(QStringLiteral("broken.xlsx"));
        QVERIFY(QFile::copy(xls, xlsx));
        h.imp.filePath = xlsx;
        QCOMPARE(h.imp.openExcelFile(), 0);
        QVERIFY(!h.got.called);
    }

    // A workbook register whose rows hold their fields as QStrings: a text that stands on the
    // holders' rows one after the other (the security, the register date, the category) is held
    // once, not once a holder, as the dBASE reading holds it; a million-row register would
    // otherwise carry millions of copies.
    void workbookRepeatedTextsHeldOnce_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<QString>("key");
        QTest::newRow("MC") << 0 << "MC";
        QTest::newRow("NA") << 0 << "NA";
        QTest::newRow("t1") << 4 << "T1";
        QTest::newRow("t5") << 4 << "T5";
    }
    void workbookRepeatedTextsHeldOnce()
    {
        QFETCH(int, market);
        QFETCH(QString, key);
        QTemporaryDir dir;
        Harness h(market);
        h.imp.filePath = dir.filePath(key + QStringLiteral(".xlsx"));
        h.imp.fileName = key + QStringLiteral(".xlsx");
        fixtures::RegisterOptions options;
        options.holders = 20;
        QVERIFY(fixtures::writeXlsxRegister(h.imp.filePath, key, options));
        QCOMPARE(h.imp.openExcelFile(), 1);
        const QList<QStringList> &rows = h.got.values;
        QVERIFY(rows.size() >= 20);
        // The texts of a field that stand on most rows (the holders'; the summary rows differ).
        int columns = 0;
        for (int c = 0; c < rows.first().size(); ++c) {
            // The sample is taken from the middle row, since the summary rows stand at the ends
            // and hold other texts.
            const QString &held = rows.at(rows.size() / 2).at(c);
            const auto count = std::count_if(rows.begin(), rows.end(), [&](const QStringList &r) { return r.at(c) == held; });
            // A text that stands on fewer than 20 rows, such as a name or an account number,
            // differs between holders and cannot be shared, so the field is skipped.
            if (held.isEmpty() || count < 20)
                continue;
            ++columns;
            // isSharedWith is true only when both strings use the same buffer; equal texts in
            // separate buffers fail. Rows with another text in this field, such as a summary, are
            // passed over.
            for (const QStringList &r : rows)
                if (r.at(c) == held)
                    QVERIFY2(r.at(c).isSharedWith(held), qPrintable(QStringLiteral("field %1 “%2”").arg(c).arg(held)));
        }
        // Without this, the test would pass with nothing checked if no field qualified.
        QVERIFY(columns > 0);
    }

    // The header stands in row 4 as in the t2 sheet and has its first eight headings, but the rows
    // above are blank. With no title there is no register date to take, so the sheet is refused
    // although its columns fit.
    void chineseSheetWithoutTitleIsRefused()
    {
        SheetRows rows{textRow(""), textRow(""), textRow(""), textRow(""),
                       textRow("序号|持有人名称|一码通账户号码|证券账户号码|证件号码|持有人类别|持有数量|持有比例（%）"),
                       textRow("1|张三|1|2|3|PSN|100|1")};
        Harness h(4);
        QCOMPARE(h.run(rows), 0);
        QVERIFY(!h.got.called);
    }
};

LUMO_TEST_GUILESS_MAIN(TestExcelConverters)
#include "tst_excelconverters.moc"
