// The holder list section of the A+B overview over matched A and B registers stored through the
// register writer: paging (40 rows, then 15 more at the bottom), the checks and the totals strip,
// an emptied filter, the type filter with the show count, and the Excel export read back from
// the written workbook.
#include "fixtures/companydb.h"
#include "fixtures/registerimport.h"
#include "testutil/testutil.h"

#include "DBSrc/dbmatedatepopform.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "forms/abview/newholderinfoformloforab_holderlist.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

namespace {

const QString kDate = QStringLiteral("2026-06-30");
const QString kDateB = QStringLiteral("2026-07-03");

// n A-share holders "股东1".."股东n" with 10000 * (n + 1 - k) shares (every third an
// institution), and a B register in which 股东1 holds 5000 more and "外资1" 3000: the pair
// ranks 股东1 first and 外资1 among the smallest. Total shares: A ten times its holdings,
// B 100000. Returns the A+B holdings.
qint64 seed(int n)
{
    QVector<fixtures::RegisterRow> rows;
    qint64 sum = 0;
    for (int k = 1; k <= n; ++k) {
        const QString name = k % 3 == 0 ? QStringLiteral("股东%1有限公司").arg(k) : QStringLiteral("股东%1").arg(k);
        const qint64 shares = 10000LL * (n + 1 - k);
        sum += shares;
        rows.append(fixtures::holderRow(name, QString::number(shares)));
    }
    g_appConfig->currentStockCode = "000001";
    const bool a = fixtures::seedRegister("000001", kDate, rows, QString::number(sum * 10));
    g_appConfig->currentStockCode = "200001";
    const bool b = fixtures::seedRegister("200001", kDateB, {fixtures::holderRow("股东1", "5000"),
                                                             fixtures::holderRow("外资1", "3000")});
    g_appConfig->currentStockCode.clear();
    dbMateDatePopForm mate;
    if (!a || !b || !mate.mateDates(kDate, kDateB)
        || !fixtures::workRun("UPDATE holderTypeTable SET holderTypeCode = '02', holderTypeName = '个人' "
                              "WHERE accountName NOT LIKE '%有限公司'"))
        return -1;
    return sum + 8000;
}

} // namespace

class TestABOverviewHolderList : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;
    ScriptedPromptHandler *m_prompts = nullptr;
    QTabWidget *m_tabs = nullptr;
    newHolderInfoFormLOForAB_HolderList *m_page = nullptr;

    COMTableWidget *table() const { return m_page->findChild<COMTableWidget *>("twHolderList"); }
    QTableWidget *totals() const { return m_page->findChild<QTableWidget *>("twSelectedCount"); }
    QCheckBox *selectAll() const { return m_page->findChild<QCheckBox *>("chkSelectAll"); }
    QString info() const { return m_page->findChild<QLabel *>("lblShowCountInfo")->text(); }
    QCheckBox *box(int row) const { return qobject_cast<QCheckBox *>(table()->cellWidget(row, 0)); }
    QStringList strip() const
    {
        QStringList out;
        for (int c = 2; c <= 5; ++c)
            out << totals()->item(0, c)->text();
        return out;
    }
    int checkedCount() const
    {
        int n = 0;
        for (int r = 0; r < table()->rowCount(); ++r)
            n += box(r) && box(r)->isChecked();
        return n;
    }
    void openPage()
    {
        m_page = new newHolderInfoFormLOForAB_HolderList(kDate, m_tabs, "00");
        m_page->resize(900, 500);
        m_page->show();
        QCoreApplication::processEvents();
    }
    void scrollToBottom()
    {
        QCoreApplication::processEvents();
        QScrollBar *bar = table()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }

private slots:
    void initTestCase()
    {
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
    }
    void init()
    {
        m_config = AppConfig();
        m_config.aShareCode = "000001";
        m_config.bShareCode = "200001";
        m_config.shareStructure = "2";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        m_prompts = new ScriptedPromptHandler;
        m_tabs = new QTabWidget;
    }
    void cleanup()
    {
        delete m_page;
        m_page = nullptr;
        delete m_tabs;
        delete m_prompts;
        m_company.reset();
    }

    void paging_data()
    {
        QTest::addColumn<int>("holders"); // A holders; the pair has one more (外资1)
        QTest::addColumn<QList<int>>("rowsAfterEachScroll"); // first entry: after the fill
        QTest::newRow("35 rows: all at once") << 34 << QList<int>{35, 35};
        QTest::newRow("40 rows: the scroll finds no more") << 39 << QList<int>{40, 40};
        QTest::newRow("100 rows: 40, then 15 more per scroll") << 99 << QList<int>{40, 55, 70, 85, 100, 100};
    }
    void paging()
    {
        QFETCH(int, holders);
        QFETCH(QList<int>, rowsAfterEachScroll);
        QVERIFY(seed(holders) > 0);
        openPage();
        const int total = holders + 1;
        for (int i = 0; i < rowsAfterEachScroll.size(); ++i) {
            if (i > 0)
                scrollToBottom();
            const int rows = rowsAfterEachScroll.at(i);
            QCOMPARE(table()->rowCount(), rows);
            QCOMPARE(info(), QStringLiteral("显示至%1条 / 共%2条").arg(rows).arg(total));
            QCOMPARE(checkedCount(), rows); // every loaded row checked, new ones like the select-all box
        }
        QVERIFY(selectAll()->isChecked());
        // Rows in merged-rank order under the sort by holding: 股东1 (A and B) first.
        QCOMPARE(table()->item(0, 2)->text(), QString("股东1"));
        QCOMPARE(table()->item(0, 4)->text(), QString("A股,B股"));
        QCOMPARE(table()->item(0, 7)->data(Qt::DisplayRole).toLongLong(), 10000LL * holders + 5000);
        QCOMPARE(table()->item(1, 4)->text(), QString("A股"));
    }

    void stripFollowsChecks()
    {
        const qint64 sum = seed(34);
        openPage();
        // 35 rows loaded, all checked: the strip adds them all against the A+B total.
        const qint64 total = (sum - 8000) * 10 + 100000;
        QCOMPARE(strip().at(0), QLocale().toString(sum));
        QCOMPARE(strip().at(1), QString::number(sum * 100.0 / total, 'f', 2));
        const qint64 first = table()->item(0, 7)->data(Qt::DisplayRole).toLongLong();
        box(0)->click();
        QVERIFY(!selectAll()->isChecked());
        QCOMPARE(strip().at(0), QLocale().toString(sum - first));
        QCOMPARE(strip().at(2), QLocale().toString(sum - first));
        QCOMPARE(strip().at(3), QString("0"));
        box(0)->click();
        QVERIFY(selectAll()->isChecked());
        selectAll()->click();
        QCOMPARE(checkedCount(), 0);
        QCOMPARE(strip(), (QStringList{"0", "0.00", "0", "0"}));
    }

    void noTotalsRow()
    {
        QVERIFY(seed(5) > 0);
        QVERIFY(fixtures::workRun("DELETE FROM holdingTotalInfoTable"));
        openPage();
        QCOMPARE(table()->rowCount(), 6);
        QCOMPARE(strip().at(1), QString("0.00"));
        QCOMPARE(table()->item(0, 8)->data(Qt::DisplayRole).toDouble(), 0.0);
    }

    void filters()
    {
        QVERIFY(seed(60) > 0);
        openPage();
        auto *types = m_page->findChild<CheckboxCombo *>("cbxHolderType");
        auto *regions = m_page->findChild<CheckboxCombo *>("cbxHolderRegion");
        auto *count = m_page->findChild<QComboBox *>("cbxShowCount");
        QCOMPARE(count->currentText(), QString("全部股东"));
        // "前100" then only institutions: those among the first 100 ranks (every third A holder).
        count->setCurrentIndex(4);
        QCOMPARE(info(), QString("显示至40条 / 共61条"));
        types->setCheckedTexts({QString("个人")});
        QCOMPARE(info(), QString("显示至40条 / 共41条")); // 40 persons + 外资1 (the writer's type)
        // Unchecking every region: no rows, 0 of 0.
        regions->setCheckedTexts({});
        QCOMPARE(regions->lineEdit()->text(), QString());
        QCOMPARE(table()->rowCount(), 0);
        QCOMPARE(info(), QString("显示至0条 / 共0条"));
        QCOMPARE(strip(), (QStringList{"0", "0.00", "0", "0"}));
        regions->setCheckedTexts({CheckboxCombo::AllText});
        count->setCurrentIndex(0); // 前10, still persons only: 股东3, 6 and 9 are institutions
        QCOMPARE(info(), QString("显示至7条 / 共7条"));
        QCOMPARE(checkedCount(), 7);
    }

    // Select-all checked: every matching row, loaded or not, the computed totals. Otherwise the
    // checked rows in the table's order with the strip's totals. Either way the totals are
    // numbers in the thousands format, the ratio with its two decimals.
    void exportWorkbook_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("select-all: 300 rows, 40 loaded") << true;
        QTest::newRow("three checked rows in table order") << false;
    }
    void exportWorkbook()
    {
        QFETCH(bool, all);
        const qint64 sum = seed(299);
        openPage();
        QCOMPARE(table()->rowCount(), 40);
        QStringList stripTexts;
        if (!all) {
            selectAll()->click();
            table()->sortItems(7, Qt::AscendingOrder);
            for (int r : {0, 2, 3})
                box(r)->click();
            stripTexts = strip();
        }
        const QString path = m_company->filePath("out/list.xlsx");
        QDir().mkpath(m_company->filePath("out"));
        m_prompts->chooseNext(path);
        m_prompts->answerNext(QStringLiteral("I0016"), PROMPT_CANCEL);
        m_page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
        QCOMPARE(m_prompts->fileDialogs.at(0).caption, QString("导出股东列表文件"));
        QVERIFY(m_prompts->fileDialogs.at(0).dir.endsWith("【AB股合并】" + kDate + "期 股东列表.xlsx"));

        Xlsx::Document in(path);
        QVERIFY(in.isLoadPackage());
        QCOMPARE(in.sheetNames(), QStringList{kDate + "期 股东列表"});
        const QStringList headers{"排名", "股东名称", "股东性质", "股份性质", "股东地域", "持股数量(股)",
                                  "持股比例(%)", "普通持股数量(股)", "信用持股数量(股)"};
        for (int c = 1; c <= 9; ++c)
            QCOMPARE(in.read(1, c).toString(), headers.at(c - 1));
        const int n = all ? 300 : 3;
        const int totalsRow = n + 3;
        QVERIFY(in.read(n + 2, 6).toString().isEmpty());
        QCOMPARE(in.read(totalsRow, 5).toString(), QString("合计项"));
        if (all) {
            QCOMPARE(in.read(2, 1).toLongLong(), 1LL);
            QCOMPARE(in.read(2, 2).toString(), QString("股东1"));
            QCOMPARE(in.read(2, 4).toString(), QString("A股,B股"));
            QCOMPARE(in.read(301, 1).toLongLong(), 300LL);
            QCOMPARE(in.read(totalsRow, 6).type(), QVariant::LongLong);
            QCOMPARE(in.read(totalsRow, 6).toLongLong(), sum);
            QCOMPARE(in.read(totalsRow, 8).toLongLong(), sum);
            const qint64 total = (sum - 8000) * 10 + 100000;
            QCOMPARE(in.cellAt(totalsRow, 7).cellType(), Xlsx::CellType::Number);
            QCOMPARE(QString::number(in.read(totalsRow, 7).toDouble(), 'f', 2), QString::number(sum * 100.0 / total, 'f', 2));
            QCOMPARE(in.cellAt(totalsRow, 7).format().numberFormat(), QString("#,##0.00"));
            // The strip still adds up the 40 loaded rows only.
            QVERIFY(strip().at(0) != QLocale().toString(sum));
        } else {
            // Sorted by holding ascending, the first rows are the smallest loaded holders.
            QCOMPARE(in.read(2, 1).toLongLong(), 40LL);
            QCOMPARE(in.read(3, 1).toLongLong(), 38LL);
            QCOMPARE(in.read(4, 1).toLongLong(), 37LL);
            // The strip's texts ("1,234", "0.12") as the numbers they show.
            for (int i = 0; i < 4; ++i) {
                const Xlsx::Cell cell = in.cellAt(totalsRow, 6 + i);
                QCOMPARE(cell.cellType(), Xlsx::CellType::Number);
                const QString format = i == 1 ? QString("#,##0.00") : QString("#,##0");
                QCOMPARE(cell.format().numberFormat(), format);
                QCOMPARE(QLocale(QLocale::Chinese, QLocale::China).toString(in.read(totalsRow, 6 + i).toDouble(), 'f', i == 1 ? 2 : 0),
                         stripTexts.at(i));
            }
        }
    }

    // Without a totals row the select-all export's ratio reads 0.00 (no division by zero).
    void exportWithoutTotalsRow()
    {
        const qint64 sum = seed(5);
        QVERIFY(fixtures::workRun("DELETE FROM holdingTotalInfoTable"));
        openPage();
        const QString path = m_company->filePath("list.xlsx");
        m_prompts->chooseNext(path);
        m_prompts->answerNext(QStringLiteral("I0016"), PROMPT_CANCEL);
        m_page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
        Xlsx::Document in(path);
        QVERIFY(in.isLoadPackage());
        QCOMPARE(in.read(9, 6).toLongLong(), sum);
        QCOMPARE(in.read(9, 7).toDouble(), 0.0);
        QCOMPARE(in.cellAt(9, 7).format().numberFormat(), QString("#,##0.00")); // shown "0.00"
        QCOMPARE(in.read(2, 7).toDouble(), 0.0);
    }

    void exportFailures_data()
    {
        QTest::addColumn<QString>("target"); // relative to the test folder; "" cancels the dialog
        QTest::addColumn<bool>("uncheckAll");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("nothing checked") << "x.xlsx" << true << QStringList{"E0009"};
        QTest::newRow("cancelled") << "" << false << QStringList();
        QTest::newRow("the file cannot be written") << "missing/sub/list.xlsx" << false << QStringList{"I0038"};
        // A folder in the file's place is no file another program has open: "E0132" names it.
        QTest::newRow("target cannot be removed") << "taken.xlsx" << false << QStringList{"E0132"};
    }
    void exportFailures()
    {
        QFETCH(QString, target);
        QFETCH(bool, uncheckAll);
        QFETCH(QStringList, codes);
        QVERIFY(seed(5) > 0);
        openPage();
        if (uncheckAll)
            selectAll()->click();
        else if (!target.isEmpty())
            m_prompts->chooseNext(m_company->filePath(target));
        if (target == "taken.xlsx") // a folder of that name: it exists and cannot be removed as a file
            QVERIFY(QDir().mkpath(m_company->filePath(target)));
        m_page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), codes);
        QCOMPARE(m_prompts->fileDialogs.size(), uncheckAll ? 0 : 1);
        QVERIFY(target.isEmpty() || !QFileInfo(m_company->filePath(target)).isFile());
        QVERIFY(!m_page->findChild<QWidget *>("progressBar")->isVisible());
    }
};

LUMO_TEST_MAIN(TestABOverviewHolderList)
#include "tst_aboverview_holderlist.moc"
