// The holder list workbook read back through the workbook layer: sheet, header, detail rows
// with their numeric rules, the empty row and the totals row (computed sums or the totals strip's
// texts, numbers either way); a file that cannot be written; how a shown figure becomes a number.
#include "testutil/testutil.h"

#include "common/ExcelExportLayout.h"

#include <QTemporaryDir>

namespace {
// Builds a list item from the figures a test varies and fills the other texts with fixed values.
// Only rank 1 gets labels, so both a label text and the "--" placeholder pass through the export.
QCOM_HolderListItem item(int rank, const QString &name, const QString &total, const QString &ratio,
                         const QString &general, const QString &credit)
{
    QCOM_HolderListItem i;
    i.rank = rank;
    i.accountName = name;
    i.allLabelName = rank == 1 ? "[A],[B]" : "--";
    i.holderTypeName = "个人";
    i.regionName = "北京";
    i.groupName = "--";
    i.totalCount = total;
    i.totalRatio = ratio;
    i.generalHoldingCount = general;
    i.creditHoldingCount = credit;
    return i;
}
} // namespace

class TestOverviewExport : public QObject
{
    Q_OBJECT
private slots:
    void holderList_data()
    {
        QTest::addColumn<qint64>("periodTotal");
        QTest::addColumn<QString>("totalRatio");
        QTest::addColumn<bool>("stripTexts");
        // The three rows sum to 5,000,000,000 shares, which is 25.00 per cent of the period total
        // 20,000,000,000.
        QTest::newRow("with period total") << qint64(20000000000LL) << "25.00" << false;
        // A period total of 0 leaves no base to divide by, so the ratio is "--" and not 0.00.
        QTest::newRow("without period total") << qint64(0) << "--" << false;
        // Ticked rows: the totals strip's texts, with group separators.
        QTest::newRow("strip texts") << qint64(20000000000LL) << "25.00" << true;
    }
    void holderList()
    {
        QFETCH(qint64, periodTotal);
        QFETCH(QString, totalRatio);
        QFETCH(bool, stripTexts);
        QTemporaryDir dir;
        const QString path = dir.filePath("2020-06-30期 股东列表.xlsx");
        QList<QStringList> rows;
        // The name carries both kinds of quotes to show that they reach the cell unchanged. The
        // first total is above the signed 32-bit range, and the "--" figures have to stay text in
        // their cells.
        rows << excelexport::holderListRow(item(1, "甲\"公司'", "4000000000", "20.00", "3999999999", "1"))
             << excelexport::holderListRow(item(2, "乙", "1000000000", "5.00", "--", "0"))
             << excelexport::holderListRow(item(3, "丙", "--", "--", "0", "0"));
        QStringList totals = excelexport::holderListTotals(rows, periodTotal);
        // A "--" adds nothing to a sum: 4,000,000,000 + 1,000,000,000 gives the total, and the
        // general count stays at the first row's 3,999,999,999.
        QCOMPARE(totals, QStringList({"5000000000", totalRatio, "3999999999", "1"}));
        // The same figures with group separators. The checks further down do not branch on this,
        // so grouped and plain texts must produce identical number cells.
        if (stripTexts)
            totals = QStringList{"5,000,000,000", totalRatio, "3,999,999,999", "1"};
        QList<int> steps;
        QVERIFY(excelexport::writeHolderListWorkbook(path, "2020-06-30", excelexport::holderListHeaders(), rows, totals,
                                                     [&](int k) { steps << k; }));
        // The callback runs once per detail row with a count that starts at 1; header and totals
        // rows are not reported.
        QCOMPARE(steps, QList<int>({1, 2, 3}));

        // The rest reads the saved file rather than the document in memory. Row 1 is the header,
        // rows 2 to 4 are the holders, row 5 is empty and row 6 holds the totals.
        Xlsx::Document in(path);
        QVERIFY(in.isLoadPackage());
        QCOMPARE(in.sheetNames(), QStringList({"2020-06-30期 股东列表"}));
        QCOMPARE(in.read(1, 1).toString(), QString("排名"));
        QCOMPARE(in.read(1, 10).toString(), QString("信用持股数量(股)"));
        QCOMPARE(in.read(2, 1).toLongLong(), 1LL);
        QCOMPARE(in.read(2, 2).toString(), QString("甲\"公司'"));
        QCOMPARE(in.read(2, 3).toString(), QString("[A],[B]"));
        // Columns 7 to 10 are total, ratio, general and credit count. The cell type is checked
        // too, because a figure stored as text could still read back as the same number.
        QCOMPARE(in.cellAt(2, 7).cellType(), Xlsx::CellType::Number);
        QCOMPARE(in.read(2, 7).toLongLong(), 4000000000LL);
        QCOMPARE(in.cellAt(2, 7).format().numberFormat(), QString("#,##0"));
        QCOMPARE(in.read(2, 8).toDouble(), 20.0);
        QCOMPARE(in.read(3, 9).toString(), QString("--"));
        QCOMPARE(in.cellAt(3, 9).cellType(), Xlsx::CellType::String);
        QCOMPARE(in.read(4, 7).toString(), QString("--"));
        QCOMPARE(in.read(4, 8).toString(), QString("--"));
        // A cell that was never written and one with an empty text both count as empty.
        QVERIFY(in.cellAt(5, 6).isNull() || in.read(5, 6).toString().isEmpty()); // the empty row
        QCOMPARE(in.read(6, 6).toString(), QString("合计项"));
        // The totals are numbers in the thousands format, the ratio with its two decimals.
        for (int c : {7, 9, 10}) {
            QCOMPARE(in.cellAt(6, c).cellType(), Xlsx::CellType::Number);
            QCOMPARE(in.cellAt(6, c).format().numberFormat(), QString("#,##0"));
        }
        QCOMPARE(in.read(6, 7).toLongLong(), 5000000000LL);
        QCOMPARE(in.read(6, 9).toLongLong(), 3999999999LL);
        QCOMPARE(in.read(6, 10).toLongLong(), 1LL);
        // The ratio cell follows its text: the placeholder stays a string cell, a figure becomes a
        // number with two decimals.
        if (totalRatio == "--") {
            QCOMPARE(in.read(6, 8).toString(), totalRatio);
            QCOMPARE(in.cellAt(6, 8).cellType(), Xlsx::CellType::String);
        } else {
            QCOMPARE(in.cellAt(6, 8).cellType(), Xlsx::CellType::Number);
            // The number 25 is formatted back to two decimals, since its plain text form would be
            // "25" and not "25.00".
            QCOMPARE(QString::number(in.read(6, 8).toDouble(), 'f', 2), totalRatio);
            QCOMPARE(in.cellAt(6, 8).format().numberFormat(), QString("#,##0.00"));
        }
        QCOMPARE(in.rowHeight(1), 25.0);
        QCOMPARE(in.columnWidth(2), 65.71);
    }

    // A figure as a page shows it (with a per cent sign or a unit) becomes a number whose format
    // shows it the same way; any other text stays text.
    void shownFigures_data()
    {
        // Columns: the shown text, whether it becomes a number, the stored value and the number
        // format that restores the look of the text. The last two are not checked for texts that
        // stay text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::newRow("grouped whole") << "181,901" << true << 181901.0 << "#,##0";
        QTest::newRow("plain whole") << "6940" << true << 6940.0 << "#,##0";
        QTest::newRow("negative grouped") << "-5,262" << true << -5262.0 << "#,##0";
        QTest::newRow("leading blank") << " 800" << true << 800.0 << "#,##0";
        QTest::newRow("negative with blank") << " -500" << true << -500.0 << "#,##0";
        QTest::newRow("two decimals") << "12.50" << true << 12.5 << "#,##0.00";
        // The decimals of the format follow the text, here one digit, so the cell shows 1,234.5
        // and not 1,234.50.
        QTest::newRow("grouped decimal") << "1,234.5" << true << 1234.5 << "#,##0.0";
        // The sign before the figure goes into the format as a quoted prefix. The second section
        // covers negative values: with a single section the minus would be put in front of the
        // prefix.
        QTest::newRow("new holder's sign") << "≤800" << true << 800.0 << "\"≤\"#,##0;\"≤\"-#,##0";
        // The blank after the sign belongs to the prefix and is kept in the quotes.
        QTest::newRow("exited holder's sign") << "≥ -1,500" << true << -1500.0 << "\"≥ \"#,##0;\"≥ \"-#,##0";
        // A per cent format multiplies by 100 for display, so the stored value is the hundredth
        // part: 69.84% becomes 0.6984.
        QTest::newRow("per cent") << "69.84%" << true << 0.6984 << "0.00%";
        QTest::newRow("negative per cent") << "-0.5%" << true << -0.005 << "0.0%";
        QTest::newRow("whole per cent") << "12%" << true << 0.12 << "0%";
        QTest::newRow("accounts") << "4,325户" << true << 4325.0 << "#,##0\"户\"";
        QTest::newRow("unit after a blank") << "12000.5 万元" << true << 12000.5 << "#,##0.0\" 万元\"";
        QTest::newRow("new holder's shares") << "≤800股" << true << 800.0 << "\"≤\"#,##0\"股\";\"≤\"-#,##0\"股\"";
        QTest::newRow("dashes") << "--" << false << 0.0 << "";
        QTest::newRow("a date") << "2020-06-30" << false << 0.0 << "";
        QTest::newRow("a unit alone") << "万元" << false << 0.0 << "";
        // Not every text after a figure is taken as a unit: 户, 股 and 万元 are, this longer phrase
        // leaves the whole text as it is.
        QTest::newRow("a long word after a figure") << "3只基金产品" << false << 0.0 << "";
        QTest::newRow("a name") << "甲123" << false << 0.0 << "";
        // A separator must be followed by groups of three digits; otherwise the text is not read
        // as 1234.
        QTest::newRow("broken grouping") << "12,34" << false << 0.0 << "";
        QTest::newRow("empty") << "" << false << 0.0 << "";
    }
    void shownFigures()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString path = dir.filePath("figures.xlsx");
        const excelexport::Formats f = excelexport::formats();
        Xlsx::Document out;
        out.addSheet("s");
        // Both alignments are handed in and the writer picks one; a figure must end up with the
        // right-aligned one, as the last check shows.
        excelexport::writeShownCell(out, 1, 1, text, f.right, f.centre);
        QVERIFY(out.saveAs(path));
        Xlsx::Document in(path);
        const Xlsx::Cell cell = in.cellAt(1, 1);
        if (!number) {
            // The empty text may leave no cell at all, so a null cell is accepted next to a string
            // cell.
            QVERIFY(cell.isNull() || cell.cellType() == Xlsx::CellType::String);
            QCOMPARE(in.read(1, 1).toString(), text);
            return;
        }
        QCOMPARE(cell.cellType(), Xlsx::CellType::Number);
        QCOMPARE(in.read(1, 1).toDouble(), value);
        QCOMPARE(cell.format().numberFormat(), format);
        QCOMPARE(cell.format().horizontalAlignment(), Xlsx::Format::AlignRight);
    }

    void unwritablePath()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing-folder/list.xlsx");
        // The folder of the path does not exist, so saving cannot succeed and the function has to
        // report it. The call also covers an empty list, a zero period total and the omitted
        // progress callback.
        QVERIFY(!excelexport::writeHolderListWorkbook(path, "2020-06-30", excelexport::holderListHeaders(), {},
                                                      excelexport::holderListTotals({}, 0)));
        QVERIFY(!QFile::exists(path));
    }
};

LUMO_TEST_GUILESS_MAIN(TestOverviewExport)
#include "tst_overview_export.moc"
