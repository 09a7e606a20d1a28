// The credit pages in the real web view: the credit tile opens the credit analysis with the
// years of the data, its table and chart follow the chosen range, a reversed range is refused,
// a date opens (or brings forward) that date's credit holders, also from the data management,
// the credit holder list pages and opens holder tabs, and the analysis exports its table.
#include "fixtures/companydb.h"
#include "fixtures/creditfixtures.h"
#include "fixtures/shellfixture.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "DBSrc/dbcreditanalyze.h"
#include "DBSrc/dbtransaction.h"
#include "app/mainwindow.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/CreditExport.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/builtinpages.h"
#include "forms/credit/creditanalyzeformlo.h"
#include "forms/credit/creditanalyzeformlo_analyze.h"
#include "forms/credit/creditholderdetail.h"
#include "forms/credit/creditholderdetailformlo.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/holder/holderinfoformlo.h"
#include "framer/checkboxcombo.h"
#include "framer/daterangebar.h"
#include "framer/tabhost.h"
#include "platform/webview/webaxwidget.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEnginePage>

namespace {

using testutil::waitFor;

const QString kNewest = QStringLiteral("2026-06-30");

} // namespace

class TestWebCredit : public QObject, testutil::CompanyPagesTest
{
    Q_OBJECT
    QStringList m_dates;

    QTabWidget *tabs() { return m_window->tabs(); }
    creditAnalyzeFormLO_Analyze *analysis()
    {
        return tabs()->widget(0)->findChild<creditAnalyzeFormLO_Analyze *>();
    }
    QTableWidget *analysisTable() { return analysis()->findChild<QTableWidget *>("twCreditAnalyzeList"); }
    // Points per series of the drawn chart; empty while nothing is drawn.
    QJsonArray chartLengths()
    {
        auto *view = analysis()->findChild<WebAxWidget *>("axWidget");
        return testutil::chartReadBack(view)
            .value("lengths")
            .toArray();
    }
    QStringList tableDates()
    {
        QStringList dates;
        for (int r = 0; r < analysisTable()->rowCount(); ++r)
            dates << analysisTable()->cellWidget(r, 1)->findChild<QLabel *>()->objectName().mid(9);
        return dates;
    }
    void screenshot(const QString &name)
    {
        QTest::qWait(100);
        QVERIFY(testutil::saveScreenshot(m_window, "credit", name));
    }

    // Exports through the page's slot into a new file of out; returns the path.
    QString exportTo(QObject *page, const QTemporaryDir &out, const QString &name)
    {
        return testutil::exportExcelTo(m_prompts, page, out.filePath(name));
    }

private slots:
    void initTestCase()
    {
        // The chart pages are shown from the data folder, as the login leaves them (staged).
        QString error;
        QVERIFY2(openShellCompany(&error), qPrintable(error));
        m_dates = fixtures::seedCreditAnalysis(fixtures::kShellACode);
        QCOMPARE(m_dates.size(), 5);
        QVERIFY(showMainWindow(QSize(1400, 950)));
    }
    void cleanupTestCase() { closeCompany(); }
    void init() { m_prompts->clear(); }

    void creditTileOpensAnalysis()
    {
        QVERIFY(QMetaObject::invokeMethod(m_window, "doCreditShareholdersAnalysis"));
        QCOMPARE(tabs()->tabText(0), QStringLiteral("     信用分析"));
        QVERIFY(qobject_cast<creditAnalyzeFormLO *>(tabs()->widget(0)));
        QVERIFY(m_prompts->messages.isEmpty());
        // "全部" and the three newest years of the credit dates, oldest left.
        QStringList years;
        for (const char *name : {"btnAllDate", "btnYear1", "btnYear2", "btnYear3"}) {
            auto *button = analysis()->findChild<QToolButton *>(name);
            QVERIFY(button && !button->isHidden());
            years << button->text();
        }
        QCOMPARE(years, QStringList({"全部", "2024", "2025", "2026"}));
        QCOMPARE(tableDates(), m_dates);
    }

    void tableAndChartOfAllDates()
    {
        const QList<QCOM_CreditAnalyzeItem> rows = dbcreditAnalyze().getCreditAnalyzeList("1000-01-01", "9999-12-31");
        QTableWidget *table = analysisTable();
        QCOMPARE(table->rowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            const QCOM_CreditAnalyzeItem &item = rows.at(r);
            const QStringList expected{item.rowNo,
                                       formatThousands(item.creditHoldingCount, 0),
                                       item.creditRatio,
                                       formatThousands(item.creditAccountCount, 0),
                                       formatThousands(item.averageCreditHolding, 0),
                                       item.financingBalance == "--" ? item.financingBalance
                                                                     : formatThousands(item.financingBalance, 0),
                                       item.securitiesLendingBalance == "--" ? item.securitiesLendingBalance
                                                                             : formatThousands(item.securitiesLendingBalance, 0)};
            const QStringList shown{table->item(r, 0)->text(), table->item(r, 2)->text(), table->item(r, 3)->text(),
                                    table->item(r, 4)->text(), table->item(r, 5)->text(), table->item(r, 6)->text(),
                                    table->item(r, 7)->text()};
            QCOMPARE(shown, expected);
        }
        // The oldest date has no margin row; the newest date shows grouped figures.
        QCOMPARE(table->item(4, 6)->text(), QString("--"));
        QCOMPARE(table->item(0, 4)->text(), QString("2,000"));
        QCOMPARE(table->item(0, 6)->text(), QString("123,456,789"));

        // One point per date in both series: the holding bars and the accounts line.
        QJsonArray lengths;
        QVERIFY(waitFor([&] {
            lengths = chartLengths();
            return lengths.size() == 2;
        }));
        QCOMPARE(lengths, QJsonArray({5, 5}));
        auto *view = analysis()->findChild<WebAxWidget *>("axWidget");
        QVERIFY(testutil::waitForChartFinished(view));
        // 保存 proposes the range and the chart's title for the picture.
        QVERIFY2(view->pictureName().contains(QRegularExpression(
                     QStringLiteral("^\\d{4}-\\d\\d-\\d\\d期 ~ \\d{4}-\\d\\d-\\d\\d期 信用数据变化\\.png$"))),
                 qPrintable(view->pictureName())); // a company of one share class: no share label
        screenshot("credit_analysis.png");
        analysis()->findChild<QRadioButton *>("rdoShowDatas")->click();
        QVERIFY(testutil::waitForChartFinished(view));
        screenshot("credit_analysis_labels.png");
        analysis()->findChild<QRadioButton *>("rdoNoShowDatas")->click();
        QVERIFY(testutil::waitForChartFinished(view));
        auto *area = tabs()->widget(0)->findChild<QScrollArea *>("scrollArea");
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        screenshot("credit_analysis_table.png");
        area->verticalScrollBar()->setValue(0);
    }

    // Resizing spreads the columns (the last one stretches) and trims the table to whole rows
    // below the 37-pixel header.
    void analysisTableSizes()
    {
        QTableWidget *table = analysisTable();
        const QSize before = table->size();
        table->resize(1000, 400);
        const QList<int> widths{60, 100, 140, 140, 140, 140, 140};
        for (int c = 0; c < widths.size(); ++c)
            QCOMPARE(table->columnWidth(c), widths.at(c));
        QCOMPARE(table->height(), 37 + 2 + 12 * 30);
        table->resize(before);
    }

    void yearAndReversedRange()
    {
        creditAnalyzeFormLO_Analyze *page = analysis();
        // A year shows its oldest and newest credit dates, and exactly its dates.
        page->findChild<QToolButton *>("btnYear2")->click();
        auto *from = page->findChild<QComboBox *>("cbxDateFrom");
        auto *to = page->findChild<QComboBox *>("cbxDateTo");
        QCOMPARE(from->currentText(), QString("2025-06-30"));
        QCOMPARE(to->currentText(), QString("2025-12-31"));
        QCOMPARE(tableDates(), QStringList({"2025-12-31", "2025-06-30"}));
        QVERIFY(waitFor([&] { return chartLengths() == QJsonArray({2, 2}); }));

        // A first date after the last one is refused: table and chart stay as they were.
        from->setCurrentIndex(from->findText(kNewest));
        QCOMPARE(m_prompts->codes(), QStringList({"I0005"}));
        QCOMPARE(tableDates(), QStringList({"2025-12-31", "2025-06-30"}));
        QTest::qWait(200);
        QCOMPARE(chartLengths(), QJsonArray({2, 2}));

        // The same date in both boxes is a range of one date.
        m_prompts->clear();
        to->setCurrentIndex(to->findText(kNewest));
        QVERIFY(m_prompts->messages.isEmpty());
        QCOMPARE(tableDates(), QStringList({kNewest}));
        QVERIFY(waitFor([&] { return chartLengths() == QJsonArray({1, 1}); }));
        page->findChild<QToolButton *>("btnAllDate")->click();
        QCOMPARE(tableDates(), m_dates);
    }

    // A date opens its credit holders; a second click, or the data management's link of the
    // same date, brings the open tab forward.
    void dateOpensCreditHolders()
    {
        const int before = tabs()->count();
        auto *link = analysis()->findChild<QLabel *>("dateLink_" + kNewest);
        QVERIFY(link);
        emit link->linkActivated(kNewest);
        QCOMPARE(tabs()->count(), before + 1);
        const QString title = QStringLiteral("【2026-06-30期】 信用股东 ");
        QCOMPARE(tabs()->tabText(tabs()->currentIndex()), title);
        QCOMPARE(tabs()->tabToolTip(tabs()->currentIndex()), title);
        QWidget *opened = tabs()->currentWidget();
        QVERIFY(qobject_cast<creditHolderDetailFormLO *>(opened));

        tabs()->setCurrentIndex(0);
        emit link->linkActivated(kNewest);
        QCOMPARE(tabs()->count(), before + 1);
        QCOMPARE(tabs()->currentWidget(), opened);

        tabs()->setCurrentIndex(0);
        holderDataManage dataManagement("00", tabs());
        auto *credit = dataManagement.findChild<QPushButton *>("editCredit_" + kNewest);
        QVERIFY(credit);
        credit->click();
        QCOMPARE(tabs()->count(), before + 1);
        QCOMPARE(tabs()->currentWidget(), opened);
        QVERIFY(m_prompts->messages.isEmpty());

        // Another date's link in the data management opens that date.
        dataManagement.findChild<QPushButton *>("editCredit_2026-03-31")->click();
        QCOMPARE(tabs()->count(), before + 2);
        QCOMPARE(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("【2026-03-31期】 信用股东 "));
        QCOMPARE(qobject_cast<creditHolderDetailFormLO *>(tabs()->currentWidget())->page()->totalRows(), 30);
        tabs()->removeTab(tabs()->currentIndex());
    }

    void holderListPages()
    {
        const int index = findTabByTitle(tabs(), creditHolderDetailFormLO::tabTitle(kNewest));
        QVERIFY(index > 0);
        tabs()->setCurrentIndex(index);
        CreditHolderDetail *page = qobject_cast<creditHolderDetailFormLO *>(tabs()->widget(index))->page();
        auto *table = page->findChild<QTableWidget *>("twCreditHolderList");
        auto *count = page->findChild<QLabel *>("lblAllCountInfo");
        const int first = getPageRowCount();
        QCOMPARE(table->rowCount(), first);
        QCOMPARE(count->text(), QStringLiteral("显示至%1条 / 共2000条").arg(first));
        // Sorted by the credit holding, largest first: the first rank leads.
        QCOMPARE(table->item(0, 0)->text(), QString("1"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("信用股东1"));
        QCOMPARE(table->item(0, 2)->data(Qt::DisplayRole).toLongLong(), 99999LL);
        QCOMPARE(table->item(0, 5)->text(), QString("13800000001"));
        QCOMPARE(table->item(0, 6)->text(), QStringLiteral("人民路1号"));
        QCOMPARE(table->columnCount(), 10);
        for (int c = 7; c <= 9; ++c)
            QVERIFY(table->isColumnHidden(c));
        screenshot("credit_holders.png");

        // The end of the table adds 15 rows, keeping the order.
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QCOMPARE(table->rowCount(), first + 15);
        QCOMPARE(count->text(), QStringLiteral("显示至%1条 / 共2000条").arg(first + 15));
        QCOMPARE(table->item(first + 14, 0)->text(), QString::number(first + 15));
        screenshot("credit_holders_more.png");

        // A new choice starts again at the first page, also from the end of a longer table.
        page->findChild<QComboBox *>("cbxShowCount")->setCurrentIndex(0);
        QCOMPARE(page->totalRows(), 50);
        QCOMPARE(table->rowCount(), first);
        QCOMPARE(count->text(), QStringLiteral("显示至%1条 / 共50条").arg(first));
        auto *search = page->findChild<QLineEdit *>("txtSearchArea");
        // A keyword inside the top 50; a blank stands for any run of characters.
        search->setText(QStringLiteral("人民路1 号"));
        QMetaObject::invokeMethod(search, "returnPressed");
        QCOMPARE(page->totalRows(), 11); // 人民路1号, 人民路10号 .. 人民路19号
        search->clear();
        page->findChild<QToolButton *>("btnSearch")->click();
        page->findChild<QComboBox *>("cbxShowCount")->setCurrentIndex(6);
        QCOMPARE(page->totalRows(), 2000);
        // Unchecking every region leaves nothing; "全部" brings every region back.
        auto *regions = page->findChild<CheckboxCombo *>("cbxHolderRegion");
        regions->setCheckedTexts({});
        QCOMPARE(page->totalRows(), 0);
        QCOMPARE(count->text(), QStringLiteral("显示至0条 / 共0条"));
        regions->setCheckedTexts({QStringLiteral("广东")});
        QCOMPARE(page->totalRows(), 667); // ranks 1, 4, 7, ...
        regions->setCheckedTexts({QStringLiteral("全部")});
        QCOMPARE(page->totalRows(), 2000);
    }

    void nameOpensHolderTab()
    {
        const int index = findTabByTitle(tabs(), creditHolderDetailFormLO::tabTitle(kNewest));
        tabs()->setCurrentIndex(index);
        CreditHolderDetail *page = qobject_cast<creditHolderDetailFormLO *>(tabs()->widget(index))->page();
        auto *table = page->findChild<QTableWidget *>("twCreditHolderList");
        const int before = tabs()->count();
        // Only the name opens the holder.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 2)).center());
        QCOMPARE(tabs()->count(), before);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
        QCOMPARE(tabs()->count(), before + 1);
        QCOMPARE(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("【信用股东1】 股东信息 "));
        QWidget *holder = tabs()->currentWidget();
        QVERIFY(qobject_cast<holderInfoFormLO *>(holder));
        tabs()->setCurrentIndex(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
        QCOMPARE(tabs()->count(), before + 1);
        QCOMPARE(tabs()->currentWidget(), holder);
    }
    void analysisWorkbook()
    {
        DbTransaction scope(g_workDb); // rolled back at the end
        QVERIFY(fixtures::setShareCapital(0, 0)); // 2025-06-30 has neither a total nor a share capital
        creditAnalyzeFormLO_Analyze page(nullptr, "00");
        QCOMPARE(page.analyzeList().size(), 5);
        QTemporaryDir out;
        const QString path = exportTo(&page, out, "analysis.xlsx");
        QCOMPARE(m_prompts->codes(), QStringList({"I0016"}));
        QCOMPARE(QFileInfo(m_prompts->fileDialogs.first().dir).fileName(),
                 QStringLiteral("2024-12-31期  ~  2026-06-30期 信用账户数据.xlsx"));
        Xlsx::Document in(path);
        QCOMPARE(in.sheetNames(), QStringList{QStringLiteral("信用账户数据")});
        QCOMPARE(in.rowHeight(1), 30.0);
        const QStringList headers = excelexport::creditAnalyzeHeaders();
        const QList<double> widths{7.71, 12.71, 18.71, 16.71, 18.71, 18.71, 18.71, 18.71};
        for (int c = 1; c <= 8; ++c) {
            QCOMPARE(in.read(1, c).toString(), headers.at(c - 1));
            QCOMPARE(in.columnWidth(c), widths.at(c - 1));
            QVERIFY(in.cellAt(1, c).format().textWrap());
        }
        // Newest first, as the table shows them.
        // The running number and the ratio are numbers: the ratio keeps its two decimals.
        QCOMPARE(in.cellAt(2, 1).cellType(), Xlsx::CellType::Number);
        QCOMPARE(in.read(2, 1).toLongLong(), 1LL);
        QCOMPARE(in.cellAt(2, 1).format().horizontalAlignment(), Xlsx::Format::AlignHCenter);
        QCOMPARE(in.read(2, 2).toString(), kNewest);
        const QCOM_CreditAnalyzeItem &newest = page.analyzeList().first();
        QCOMPARE(in.read(2, 3).toLongLong(), newest.creditHoldingCount.toLongLong());
        QCOMPARE(in.cellAt(2, 3).format().numberFormat(), QString("#,##0"));
        QVERIFY(newest.creditRatio.contains('.'));
        QCOMPARE(in.cellAt(2, 4).cellType(), Xlsx::CellType::Number);
        QCOMPARE(QString::number(in.read(2, 4).toDouble(), 'f', 2), newest.creditRatio);
        QCOMPARE(in.cellAt(2, 4).format().numberFormat(), QString("#,##0.00"));
        QCOMPARE(in.cellAt(2, 4).format().horizontalAlignment(), Xlsx::Format::AlignRight);
        QCOMPARE(in.read(2, 5).toLongLong(), 2000LL);
        QCOMPARE(in.read(2, 7).toLongLong(), 123456789LL);
        QCOMPARE(in.read(2, 8).toLongLong(), 2345678LL);
        QCOMPARE(in.read(6, 2).toString(), QString("2024-12-31"));
        QVERIFY(in.read(7, 1).isNull());
    }

    // Every missing figure is the text "--", right-aligned.
    void analysisMissingCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("ratio without total or share capital") << 5 << 4;
        QTest::newRow("financing without a margin row") << 6 << 7;
        QTest::newRow("lending without a margin row") << 6 << 8;
    }
    void analysisMissingCells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        DbTransaction scope(g_workDb);
        QVERIFY(fixtures::setShareCapital(0, 0));
        creditAnalyzeFormLO_Analyze page(nullptr, "00");
        QTemporaryDir out;
        Xlsx::Document in(exportTo(&page, out, "missing.xlsx"));
        QCOMPARE(in.read(row, column).toString(), QString("--"));
        QCOMPARE(in.cellAt(row, column).format().horizontalAlignment(), Xlsx::Format::AlignRight);
    }

    // A file that cannot be written is reported with the failure code, never as exported.
    void analysisSaveFailureReported()
    {
        creditAnalyzeFormLO_Analyze page(nullptr, "00");
        QTemporaryDir out;
        m_prompts->chooseNext(out.filePath("no-such-folder/credit.xlsx"));
        QMetaObject::invokeMethod(&page, "on_btnExportExcel_clicked");
        QCOMPARE(m_prompts->codes(), QStringList({"I0038"}));
        QVERIFY(!QFile::exists(out.filePath("no-such-folder/credit.xlsx")));
        QVERIFY(page.findChild<QWidget *>("progressBar")->isHidden());
    }

    void analysisNothingToExport()
    {
        DbTransaction scope(g_workDb);
        QVERIFY(fixtures::workRun("DELETE FROM creditDetailTable"));
        creditAnalyzeFormLO_Analyze page(nullptr, "00");
        for (const char *name : {"btnAllDate", "btnYear1", "btnYear2", "btnYear3"})
            QVERIFY(page.findChild<QToolButton *>(name)->isHidden());
        QCOMPARE(page.findChild<QTableWidget *>("twCreditAnalyzeList")->rowCount(), 0);
        QMetaObject::invokeMethod(&page, "on_btnExportExcel_clicked");
        QCOMPARE(m_prompts->codes(), QStringList({"E0009"}));
        QVERIFY(m_prompts->fileDialogs.isEmpty());
    }
};

LUMO_TEST_MAIN(TestWebCredit)
#include "tst_web_credit.moc"
