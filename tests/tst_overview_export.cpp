// The holder list workbook read back through the workbook layer: sheet, header, detail rows
// with their numeric rules, the empty row and the totals row; a file that cannot be written.
#include "testutil/testutil.h"

#include "common/ExcelExportLayout.h"

#include <QTemporaryDir>

namespace {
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
        QTest::newRow("with period total") << qint64(20000000000LL) << "25.00";
        QTest::newRow("without period total") << qint64(0) << "--";
    }
    void holderList()
    {
        QFETCH(qint64, periodTotal);
        QFETCH(QString, totalRatio);
        QTemporaryDir dir;
        const QString path = dir.filePath("2020-06-30期 股东列表.xlsx");
        QList<QStringList> rows;
        rows << excelexport::holderListRow(item(1, "甲\"公司'", "4000000000", "20.00", "3999999999", "1"))
             << excelexport::holderListRow(item(2, "乙", "1000000000", "5.00", "--", "0"))
             << excelexport::holderListRow(item(3, "丙", "--", "--", "0", "0"));
        const QStringList totals = excelexport::holderListTotals(rows, periodTotal);
        QCOMPARE(totals, QStringList({"5000000000", totalRatio, "3999999999", "1"}));
        QList<int> steps;
        QVERIFY(excelexport::writeHolderListWorkbook(path, "2020-06-30", excelexport::holderListHeaders(), rows, totals,
                                                     [&](int k) { steps << k; }));
        QCOMPARE(steps, QList<int>({1, 2, 3}));

        Xlsx::Document in(path);
        QVERIFY(in.isLoadPackage());
        QCOMPARE(in.sheetNames(), QStringList({"2020-06-30期 股东列表"}));
        QCOMPARE(in.read(1, 1).toString(), QString("排名"));
        QCOMPARE(in.read(1, 10).toString(), QString("信用持股数量(股)"));
        QCOMPARE(in.read(2, 1).toLongLong(), 1LL);
        QCOMPARE(in.read(2, 2).toString(), QString("甲\"公司'"));
        QCOMPARE(in.read(2, 3).toString(), QString("[A],[B]"));
        QCOMPARE(in.cellAt(2, 7).cellType(), Xlsx::CellType::Number);
        QCOMPARE(in.read(2, 7).toLongLong(), 4000000000LL);
        QCOMPARE(in.cellAt(2, 7).format().numberFormat(), QString("#,##0"));
        QCOMPARE(in.read(2, 8).toDouble(), 20.0);
        QCOMPARE(in.read(3, 9).toString(), QString("--"));
        QCOMPARE(in.cellAt(3, 9).cellType(), Xlsx::CellType::String);
        QCOMPARE(in.read(4, 7).toString(), QString("--"));
        QCOMPARE(in.read(4, 8).toString(), QString("--"));
        QVERIFY(in.cellAt(5, 6).isNull() || in.read(5, 6).toString().isEmpty()); // the empty row
        QCOMPARE(in.read(6, 6).toString(), QString("合计项"));
        QCOMPARE(in.read(6, 7).toLongLong(), 5000000000LL);
        QCOMPARE(in.read(6, 8).toString(), totalRatio);
        QCOMPARE(in.read(6, 9).toLongLong(), 3999999999LL);
        QCOMPARE(in.rowHeight(1), 25.0);
        QCOMPARE(in.columnWidth(2), 65.71);
    }

    void unwritablePath()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing-folder/list.xlsx");
        QVERIFY(!excelexport::writeHolderListWorkbook(path, "2020-06-30", excelexport::holderListHeaders(), {},
                                                      excelexport::holderListTotals({}, 0)));
        QVERIFY(!QFile::exists(path));
    }
};

LUMO_TEST_GUILESS_MAIN(TestOverviewExport)
#include "tst_overview_export.moc"
