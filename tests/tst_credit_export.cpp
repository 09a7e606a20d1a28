// The Excel export of the credit holder list, driven through the page's own slot and read back
// through the xlsx layer: header, widths and cell formats, the "--" cells, the whole list in
// rank order however much of it is loaded and however it is sorted, and the failure code of a
// save that cannot be written. (The credit analysis has a chart view: its export is tested
// with the page in tst_web_credit.)
#include "fixtures/companydb.h"
#include "fixtures/creditfixtures.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "DBSrc/dbtransaction.h"
#include "common/AppConfig.h"
#include "common/CreditExport.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/credit/creditholderdetail.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QDir>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

void lumoInitResources();

namespace {

const QString kStock = QStringLiteral("000001");
const QString kNewest = QStringLiteral("2026-06-30");
const QString kSparse = QStringLiteral("2027-01-31");

// Two holders of kSparse, one without broker account, telephone or address.
bool seedSparse()
{
    fixtures::CreditHolder bare;
    bare.rank = 1;
    bare.holderId = 9001;
    bare.name = QStringLiteral("无联系方式");
    bare.holding = 700;
    bare.region = QStringLiteral("北京");
    bare.securitiesName = QVariant();
    fixtures::CreditHolder full = bare;
    full.rank = 2;
    full.holderId = 9002;
    full.name = QStringLiteral("有联系方式");
    full.telephone = QStringLiteral("13800000000");
    full.address = QStringLiteral("北京市西城区");
    full.securitiesName = QStringLiteral("某证券公司客户信用交易担保证券账户");
    return fixtures::addCreditHolders(kStock, kSparse, {bare, full});
}

} // namespace

class TestCreditExport : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    ScriptedPromptHandler *m_prompts = nullptr;

    // Exports through the page's slot into a new file of out; returns the path.
    QString exportTo(QObject *page, const QTemporaryDir &out, const QString &name)
    {
        return testutil::exportExcelTo(m_prompts, page, out.filePath(name));
    }

private slots:
    void initTestCase()
    {
        lumoInitResources();
        QString error;
        QVERIFY2(!fixtures::createCompanyDatabase(m_dir.path(), &error).isEmpty(), qPrintable(error));
        fixtures::setLoginState();
        g_appConfig->currentStockCode = kStock;
        QCOMPARE(fixtures::seedCreditAnalysis(kStock).size(), 5);
        m_prompts = new ScriptedPromptHandler;
    }
    void cleanupTestCase()
    {
        delete m_prompts;
        fixtures::closeCompanyDatabase();
    }
    void init() { m_prompts->clear(); }

    void holderListHeaderAndWidths()
    {
        DbTransaction scope(g_workDb); // rolled back at the end
        QVERIFY(seedSparse());
        CreditHolderDetail page(kSparse, nullptr, "00");
        QTemporaryDir out;
        const QString path = exportTo(&page, out, "sparse.xlsx");
        QCOMPARE(m_prompts->codes(), QStringList({"I0016"}));
        QCOMPARE(QFileInfo(m_prompts->fileDialogs.first().dir).fileName(), QStringLiteral("【A股】2027-01-31期 信用股东.xlsx"));
        QCOMPARE(m_prompts->fileDialogs.first().caption, QStringLiteral("导出信用股东文件"));
        Xlsx::Document in(path);
        QVERIFY(in.isLoadPackage());
        QCOMPARE(in.sheetNames(), QStringList{QStringLiteral("2027-01-31期 信用股东列表")});
        QCOMPARE(in.rowHeight(1), 25.0);
        const QStringList headers = excelexport::creditHolderHeaders();
        QCOMPARE(headers.size(), 7);
        const QList<double> widths{7.71, 65.71, 18.71, 16.71, 65.71, 18.71, 65.71};
        for (int c = 1; c <= 7; ++c) {
            QCOMPARE(in.read(1, c).toString(), headers.at(c - 1));
            QVERIFY(in.cellAt(1, c).format().fontBold());
            QCOMPARE(in.columnWidth(c), widths.at(c - 1));
        }
        QCOMPARE(in.read(1, 4).toString(), QStringLiteral("信用持股\n比例(%)"));
        QVERIFY(in.read(1, 8).isNull());
        // Values and formats of a full row.
        QCOMPARE(in.read(3, 1).toString(), QString("2"));
        QCOMPARE(in.cellAt(3, 1).cellType(), Xlsx::CellType::Number); // the rank is a number
        QCOMPARE(in.cellAt(3, 1).format().horizontalAlignment(), Xlsx::Format::AlignHCenter);
        QCOMPARE(in.read(3, 2).toString(), QStringLiteral("有联系方式"));
        QCOMPARE(in.read(3, 3).toLongLong(), 700LL);
        QCOMPARE(in.cellAt(3, 3).format().numberFormat(), QString("#,##0"));
        QCOMPARE(in.read(3, 4).toDouble(), 0.07);
        QCOMPARE(in.cellAt(3, 4).format().horizontalAlignment(), Xlsx::Format::AlignRight);
        QCOMPARE(in.read(3, 6).toString(), QString("13800000000"));
        QCOMPARE(in.read(3, 7).toString(), QStringLiteral("北京市西城区"));
        QCOMPARE(in.cellAt(3, 7).format().horizontalAlignment(), Xlsx::Format::AlignLeft);
    }

    // A holder without broker account, telephone or address: "--" in E, F and G; only the one
    // in G is right-aligned.
    void holderListMissingCells_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("alignment");
        QTest::newRow("broker account") << 5 << int(Xlsx::Format::AlignLeft);
        QTest::newRow("telephone") << 6 << int(Xlsx::Format::AlignHCenter);
        QTest::newRow("address") << 7 << int(Xlsx::Format::AlignRight);
    }
    void holderListMissingCells()
    {
        QFETCH(int, column);
        QFETCH(int, alignment);
        DbTransaction scope(g_workDb);
        QVERIFY(seedSparse());
        CreditHolderDetail page(kSparse, nullptr, "00");
        QTemporaryDir out;
        Xlsx::Document in(exportTo(&page, out, "missing.xlsx"));
        QCOMPARE(in.read(2, column).toString(), QString("--"));
        QCOMPARE(int(in.cellAt(2, column).format().horizontalAlignment()), alignment);
    }

    // The whole result goes out in rank order, however much of it is loaded and however the
    // table is sorted.
    void holderListWholeResultInRankOrder()
    {
        CreditHolderDetail page(kNewest, nullptr, "00");
        QCOMPARE(page.totalRows(), 2000);
        QCOMPARE(page.shownRows(), getPageRowCount());
        auto *table = page.findChild<QTableWidget *>("twCreditHolderList");
        table->sortItems(1, Qt::DescendingOrder); // by name
        QVERIFY(table->item(0, 0)->text() != QLatin1String("1"));
        QTemporaryDir out;
        Xlsx::Document in(exportTo(&page, out, "all.xlsx"));
        QCOMPARE(m_prompts->codes(), QStringList({"I0016"}));
        QCOMPARE(table->rowCount(), getPageRowCount()); // nothing more was loaded
        for (int r = 1; r <= 2000; ++r)
            QCOMPARE(in.read(r + 1, 1).toString(), QString::number(r));
        QCOMPARE(in.read(2, 2).toString(), QStringLiteral("信用股东1"));
        QCOMPARE(in.read(2001, 2).toString(), QStringLiteral("信用股东2000"));
        QVERIFY(in.read(2002, 1).isNull());
    }

    // Paging appends rows in result order and sorts them again by the user's column; resizing
    // spreads the columns and trims the table to whole rows.
    void holderListPagingAndSizes()
    {
        CreditHolderDetail page(kNewest, nullptr, "00");
        page.resize(900, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *table = page.findChild<QTableWidget *>("twCreditHolderList");
        QVERIFY(table->verticalScrollBar()->maximum() > 0);
        table->sortItems(1, Qt::AscendingOrder); // by name: 信用股东1, 信用股东10, ...
        const int first = table->rowCount();
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QCOMPARE(table->rowCount(), first + 15);
        QStringList names;
        for (int r = 0; r < table->rowCount(); ++r)
            names << table->item(r, 1)->text();
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
        QVERIFY(names.contains(QStringLiteral("信用股东%1").arg(first + 15)));

        table->resize(1000, 400);
        const QList<int> widths{50, 180, 110, 100, 220, 110};
        for (int c = 0; c < widths.size(); ++c)
            QCOMPARE(table->columnWidth(c), widths.at(c));
        QCOMPARE(table->height(), 37 + 2 + 12 * 30);
    }

    void holderListNothingToExport()
    {
        CreditHolderDetail page("2020-01-01", nullptr, "00");
        QMetaObject::invokeMethod(&page, "on_btnExportExcel_clicked");
        QCOMPARE(m_prompts->codes(), QStringList({"E0009"}));
        QVERIFY(m_prompts->fileDialogs.isEmpty());
    }

    // A file that cannot be written is reported with the failure code, never as exported.
    void saveFailureReported()
    {
        CreditHolderDetail page(kNewest, nullptr, "00");
        QTemporaryDir out;
        m_prompts->chooseNext(out.filePath("no-such-folder/credit.xlsx"));
        QMetaObject::invokeMethod(&page, "on_btnExportExcel_clicked");
        QCOMPARE(m_prompts->codes(), QStringList({"I0038"}));
        QVERIFY(!QFile::exists(out.filePath("no-such-folder/credit.xlsx")));
        QVERIFY(page.findChild<QWidget *>("progressBar")->isHidden());
    }
};

LUMO_TEST_MAIN(TestCreditExport)
#include "tst_credit_export.moc"
