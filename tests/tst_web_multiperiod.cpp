// The multi-period and period-on-period tabs over a small seeded company
// (fixtures/multiperiodfixtures.h): opened through the registered openers, the grids read back
// (rows, cells, frozen part, column counts, sorting, "只显示变化数"), holder links, saved-search
// tags and "清空检索" rebuilding once, and both workbooks read back through the xlsx layer.
// Screenshots go to build/test-output/multiperiod/.
#include "fixtures/companydb.h"
#include "fixtures/multiperiodfixtures.h"
#include "fixtures/savedsearch.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "forms/builtinpages.h"
#include "forms/compareopeners.h"
#include "forms/holder/holderinfoformlo.h"
#include "forms/multiperiod/comfreezetableview.h"
#include "forms/multiperiod/holdermultidatecompareformlo.h"
#include "forms/multiperiod/holdermultidatecompareformlo_comparelist.h"
#include "forms/multiperiod/multidatecomparemodel.h"
#include "forms/search/searchtagrow.h"
#include "framer/lumotagbutton.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

namespace {

QString saveSearch(const QString &name, const QString &conditions)
{
    return fixtures::saveSearchTag("1", "4", name, conditions);
}

// A figure of a workbook cell: a number shown in the given number format ("#,##0", "#,##0.00"),
// so that Excel sums and sorts it; "" when the cell holds text.
QString figure(const Xlsx::Document &in, int row, int column, const QString &format)
{
    const Xlsx::Cell cell = in.cellAt(row, column);
    if (cell.cellType() != Xlsx::CellType::Number)
        return QString("text %1").arg(in.read(row, column).toString());
    if (cell.format().numberFormat() != format)
        return QString("format %1").arg(cell.format().numberFormat());
    return QString::number(in.read(row, column).toDouble(), 'f', format.count('0') - 1);
}

} // namespace

class TestWebMultiPeriod : public QObject, testutil::ScratchPageTest
{
    Q_OBJECT
    MultiDateCompareListPage *m_page = nullptr;

    MultiDateCompareModel *detail() const { return m_page->detailGrid()->compareModel(); }
    MultiDateCompareModel *total() const { return m_page->totalGrid()->compareModel(); }
    QStringList names() const
    {
        QStringList list;
        for (int r = 0; r < detail()->rowCount(); ++r)
            list << detail()->text(r, 1);
        return list;
    }
    int rowOf(const QString &name) const { return names().indexOf(name); }
    QString caption() const { return m_page->findChild<QLabel *>("lblShowCountInfo")->text(); }
    QList<int> visibleColumns(QTableView *view) const
    {
        QList<int> columns;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c))
                columns << c;
        return columns;
    }
    void open(bool linked, const QStringList &dates, const QString &group = QString())
    {
        registerBuiltInPages();
        QWidget *w = linked ? CompareOpeners::openLinked(m_tabs, dates, group)
                            : CompareOpeners::openMultiPeriod(m_tabs, dates, group);
        auto *frame = qobject_cast<MultiDateCompareFrame *>(w);
        QVERIFY(frame);
        m_page = frame->page();
        m_tabs->resize(1400, 760);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
        QCoreApplication::processEvents();
    }
    void screenshot(const QString &name)
    {
        QCoreApplication::processEvents();
        QVERIFY(testutil::saveScreenshot(m_tabs, "multiperiod", name + ".png"));
    }
    void clickHeader(QHeaderView *header, int section) { testutil::clickHeaderSection(header, section); }

private slots:
    void initTestCase() { setUpLook("multiperiod"); }
    void init()
    {
        QVERIFY(openCompany());
        QString error;
        QVERIFY2(fixtures::seedMultiPeriodCompany(&error), qPrintable(error));
        startPage();
    }
    void cleanup()
    {
        endPage();
        m_page = nullptr;
    }

    // The registered opener titles the tab and reuses it; the first fill shows every holder of
    // the main date once, with its changes, the totals and the notice.
    void plainOpensAndFills()
    {
        open(false, fixtures::multiPeriodDates());
        QCOMPARE(m_tabs->tabText(0), QString("【2021-12-31 ~ 2021-03-31】 多期对比 "));
        QVERIFY(CompareOpeners::openMultiPeriod(m_tabs, {"2021-12-31", "2021-06-30", "2021-03-31"}, QString()));
        QCOMPARE(m_tabs->count(), 1);
        QCOMPARE(caption(), QString("对比4期股东数据 / 显示9条"));
        QCOMPARE(names(), (QStringList{"乙", "甲", "丁", "戊一", "己", "庚", "辛", "壬20%基金", "癸"}));
        // 乙: rank, count, ratio; 600 more than at 2021-09-30; 3,600 vs 2,000 x 1.5 = 3,000.
        QCOMPARE(detail()->text(0, 0), QString("1"));
        QCOMPARE(detail()->text(0, 4), QString("3,600"));
        QCOMPARE(detail()->text(0, 5), QString("3.60"));
        QCOMPARE(detail()->text(0, 9), QString("600"));
        QCOMPARE(detail()->text(0, 13), QString("600"));
        // 甲 on the basis of the bonus shares: stable against the older dates.
        QCOMPARE(detail()->text(1, 13), QString("0"));
        QCOMPARE(detail()->text(1, 17), QString("0"));
        // 丁 is new against every compared date.
        QCOMPARE(detail()->text(2, 6), QString("--"));
        QCOMPARE(detail()->text(2, 7), QString("--"));
        QCOMPARE(detail()->text(2, 9), QString("≤ 800"));
        QVERIFY(!detail()->data(detail()->index(2, 9), Qt::DecorationRole).isNull());
        // 戊: its two identities summed.
        QCOMPARE(detail()->text(3, 4), QString("500"));
        QCOMPARE(detail()->text(3, 3), QString("重点"));
        QCOMPARE(detail()->text(4, 3), QString("--"));
        // Totals: no totals row at 2021-06-30 gives "--", not a division by zero.
        QCOMPARE(total()->text(0, 0), QString("合    计"));
        QCOMPARE(total()->text(0, 4), QString("6,940"));
        QCOMPARE(total()->text(0, 5), QString("6.94"));
        QCOMPARE(total()->text(0, 8), QString("5.57"));
        QCOMPARE(total()->text(0, 9), QString("1,370"));
        QCOMPARE(total()->text(0, 12), QString("--"));
        QCOMPARE(total()->text(0, 16), QString("6.80"));
        QVERIFY(m_page->findChild<QLabel *>("lblEventInfo")->isVisible());
        // The frozen part: six columns, the others hidden in the overlay.
        QCOMPARE(visibleColumns(m_page->detailGrid()->frozenView()), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(m_page->headGrid()->frozenView()->horizontalHeader()->sortIndicatorSection(), 4);
        screenshot("plain");
    }

    // Forty dates: 167 columns in the detail grid, 162 of them shown.
    void fortyDates()
    {
        m_config.currentStockCode = "000002";
        QString error;
        const QStringList dates = fixtures::seedManyDates(40, &error);
        QCOMPARE(dates.size(), 40);
        open(false, dates);
        QCOMPARE(detail()->columnCount(), 167);
        QCOMPARE(visibleColumns(m_page->detailGrid()).size(), 162);
        QCOMPARE(m_page->headGrid()->model()->columnCount(), 162);
        QCOMPARE(detail()->rowCount(), 3);
        QCOMPARE(m_page->detailGrid()->columnWidth(161), 142);
        QCOMPARE(m_page->headGrid()->columnWidth(161), 150);
        screenshot("forty");
    }

    // A title click of the head grid sorts the detail rows by number, the order flips per click.
    void titleClickSorts()
    {
        open(false, fixtures::multiPeriodDates());
        clickHeader(m_page->headGrid()->frozenView()->horizontalHeader(), 4);
        QCOMPARE(names().first(), QString("癸"));
        QCOMPARE(names().last(), QString("乙"));
        clickHeader(m_page->headGrid()->horizontalHeader(), 9);
        // The change against 2021-09-30, descending: 丁 (≤ 800) first, 庚 (-30) last.
        QCOMPARE(names().first(), QString("丁"));
        QCOMPARE(names().last(), QString("庚"));
    }

    // A name in the frozen part gives the holder id; the tab carries the name as stored.
    void nameClickOpensHolderTab()
    {
        open(false, fixtures::multiPeriodDates());
        QSignalSpy spy(m_page->detailGrid(), &MultiDateCompareGrid::nameClicked);
        QTableView *frozen = m_page->detailGrid()->frozenView();
        const int row = rowOf("壬20%基金");
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(frozen->model()->index(row, 0)).center());
        QCOMPARE(spy.count(), 0);
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(frozen->model()->index(row, 1)).center());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("9"));
        QCOMPARE(m_tabs->count(), 2);
        QCOMPARE(m_tabs->tabText(1), QString("【壬20%基金】 股东信息 "));
    }

    // The linked page: every holder of any date; "只显示变化数" keeps the changes and the oldest count.
    void linkedOnlyChanges()
    {
        open(true, fixtures::multiPeriodDates());
        QCOMPARE(m_tabs->tabText(0), QString("【2021-12-31 ~ 2021-03-31】 多期环比 "));
        QCOMPARE(caption(), QString("环比4期股东数据 / 显示10条"));
        const int bing = rowOf("丙");
        QCOMPARE(detail()->text(bing, 0), QString("10"));
        QCOMPARE(detail()->text(bing, 7), QString("--"));
        QCOMPARE(detail()->text(bing, 11), QString("≥ -500"));
        QCOMPARE(detail()->text(bing, 15), QString("0"));
        QCOMPARE(detail()->text(rowOf("戊一"), 11), QString("50"));
        QCOMPARE(visibleColumns(m_page->detailGrid()->frozenView()), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(total()->text(0, 7), QString("1,300"));
        screenshot("linked");
        QSignalSpy rebuilt(m_page, &MultiDateCompareListPage::gridsRebuilt);
        m_page->findChild<QCheckBox *>("checkBox")->click();
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(visibleColumns(m_page->detailGrid()), (QList<int>{0, 1, 2, 3, 7, 11, 15, 17}));
        QCOMPARE(visibleColumns(m_page->totalGrid()), (QList<int>{0, 1, 2, 3, 7, 11, 15, 17}));
        QCOMPARE(m_page->headGrid()->model()->headerData(7, Qt::Horizontal).toString(), QString("2021-12-31\n变化(股)"));
        QCOMPARE(detail()->rowCount(), 10);
        screenshot("linked-changes");
        m_page->findChild<QCheckBox *>("checkBox")->click();
        QCOMPARE(visibleColumns(m_page->detailGrid()).size(), 4 * 4 + 3);
    }

    // A tag applies its saved search and "清空检索" the defaults, each with one rebuild; the
    // linked page shows the same tags.
    void tagAndClearRebuildOnce()
    {
        QVERIFY(!saveSearch("机构前10", "6=10 7=02").isEmpty());
        open(false, fixtures::multiPeriodDates());
        QSignalSpy rebuilt(m_page, &MultiDateCompareListPage::gridsRebuilt);
        const QList<LumoTagButton *> tags = m_page->tagRow()->buttons();
        QCOMPARE(tags.size(), 1);
        tags.first()->click();
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(names(), (QStringList{"乙", "丁"}));
        QCOMPARE(m_page->selectedTypes(), QString("02"));
        screenshot("tag");
        m_page->on_pBtnDefaultSearch_clicked();
        QCOMPARE(rebuilt.count(), 2);
        QCOMPARE(detail()->rowCount(), 9);
        QCOMPARE(m_page->selectedTypes(), QString("00"));
        open(true, fixtures::multiPeriodDates());
        QCOMPARE(m_page->tagRow()->buttons().size(), 1);
    }

    // A highlighted tag names the grids shown: another search takes the highlight away.
    void tagHighlightFollowsSearch_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("highlighted");
        QTest::newRow("another tag") << "前10" << QStringList{"前10"};
        QTest::newRow("the show count") << "count" << QStringList();
        QTest::newRow("清空检索") << "reset" << QStringList();
    }
    void tagHighlightFollowsSearch()
    {
        QFETCH(QString, then);
        QFETCH(QStringList, highlighted);
        QVERIFY(!saveSearch("机构前10", "6=10 7=02").isEmpty());
        QVERIFY(!saveSearch("前10", "6=10 7=00").isEmpty());
        open(false, fixtures::multiPeriodDates());
        auto tag = [&](const QString &name) { return testutil::tagNamed(m_page->tagRow(), name); };
        tag("机构前10")->click();
        if (tag(then))
            tag(then)->click();
        else if (then == "count")
            m_page->findChild<QComboBox *>("cbxShowCount")->setCurrentIndex(0);
        else
            m_page->on_pBtnDefaultSearch_clicked();
        QCOMPARE(testutil::highlightedTags(m_page->tagRow()), highlighted);
    }

    // The plain workbook: columns per date, change types, totals and the note.
    void exportPlain()
    {
        open(false, fixtures::multiPeriodDates());
        const QString path = m_company->filePath("out/plain.xlsx");
        QDir().mkpath(m_company->filePath("out"));
        m_prompts->chooseNext(path);
        m_prompts->answerNext(PROMPT_CANCEL);
        m_page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
        QCOMPARE(m_prompts->fileDialogs.at(0).caption, QString("导出多期对比文件"));
        QVERIFY(m_prompts->fileDialogs.at(0).dir.endsWith("2021-12-31期  ~  2021-03-31期 多期对比.xlsx"));
        Xlsx::Document in(path);
        QVERIFY(in.isLoadPackage());
        QCOMPARE(in.sheetNames(), QStringList{"2021-12-31期~2021-03-31期 多期对比"});
        QCOMPARE(in.read(1, 5).toString(), QString("2021-12-31"));
        QCOMPARE(in.read(2, 5).toString(), QString("持股数量(股)"));
        QCOMPARE(in.read(1, 7).toString(), QString("2021-09-30"));
        QCOMPARE(in.read(2, 10).toString(), QString("变化情况"));
        QCOMPARE(in.read(1, 17).toString(), QString("2021-03-31"));
        QCOMPARE(in.read(1, 22).toString(), QString("通讯地址"));
        QCOMPARE(in.read(1, 25).toString(), QString("证件号码"));
        QCOMPARE(in.read(3, 2).toString(), QString("乙"));
        // Ranks are whole numbers; counts, ratios, change amounts and totals numbers in the
        // thousands format with the decimals the grid shows ("3,600", "3.60", " 800", "6,940").
        QCOMPARE(in.cellAt(3, 1).cellType(), Xlsx::CellType::Number);
        QCOMPARE(in.read(3, 1).toLongLong(), 1LL);
        QCOMPARE(in.read(3, 7).toLongLong(), 1LL);
        QCOMPARE(figure(in, 3, 5, "#,##0"), QString("3600"));
        QCOMPARE(figure(in, 3, 6, "#,##0.00"), QString("3.60"));
        QCOMPARE(in.read(3, 10).toString(), QString("增持"));
        QCOMPARE(figure(in, 3, 11, "#,##0"), QString("600"));
        QCOMPARE(in.read(4, 15).toString(), QString("稳定"));
        QCOMPARE(figure(in, 4, 16, "#,##0"), QString("0"));
        QCOMPARE(in.read(4, 22).toString(), QString("北京市东城区一号"));
        QCOMPARE(in.read(5, 7).toString(), QString("--"));
        QCOMPARE(in.cellAt(5, 8).cellType(), Xlsx::CellType::String); // "--": no holding at that date
        QCOMPARE(in.read(5, 10).toString(), QString("新进≤"));
        QCOMPARE(figure(in, 5, 11, "#,##0"), QString("800"));
        QCOMPARE(in.read(5, 22).toString(), QString("--"));
        QCOMPARE(in.read(13, 4).toString(), QString("合    计"));
        QCOMPARE(figure(in, 13, 5, "#,##0"), QString("6940"));
        QCOMPARE(figure(in, 13, 6, "#,##0.00"), QString("6.94"));
        QCOMPARE(figure(in, 13, 9, "#,##0.00"), QString("5.57"));
        QCOMPARE(figure(in, 13, 11, "#,##0"), QString("1370"));
        QCOMPARE(in.read(13, 14).toString(), QString("--")); // no totals row at 2021-06-30
        QCOMPARE(figure(in, 13, 19, "#,##0.00"), QString("6.80"));
        QCOMPARE(in.read(14, 4).toString(), QString("※因对比期间出现送股或转增股本导致计算口径不同，以本期为基准"));
    }

    // The linked workbook: both sheets, the types, the summary rows.
    void exportLinked()
    {
        open(true, fixtures::multiPeriodDates());
        const QString path = m_company->filePath("out/linked.xlsx");
        QDir().mkpath(m_company->filePath("out"));
        m_prompts->chooseNext(path);
        m_prompts->answerNext(PROMPT_CANCEL);
        m_page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
        QCOMPARE(m_prompts->fileDialogs.at(0).caption, QString("导出多期环比文件"));
        Xlsx::Document in(path);
        QVERIFY(in.isLoadPackage());
        QCOMPARE(in.sheetNames(), (QStringList{"多期环比", "持股变化"}));
        QVERIFY(in.selectSheet("多期环比"));
        QCOMPARE(in.read(1, 1).toString(), QString("序号"));
        QCOMPARE(in.read(1, 5).toString(), QString("2021-12-31"));
        QCOMPARE(in.read(2, 9).toString(), QString("变化数(股)"));
        QCOMPARE(in.read(1, 20).toString(), QString("2021-03-31"));
        QCOMPARE(in.read(1, 23).toString(), QString("通讯地址"));
        QCOMPARE(in.read(1, 26).toString(), QString("证件号码"));
        // 丙 (last row): "--" in the first pair, left between the second, stable in the third.
        QCOMPARE(in.read(12, 2).toString(), QString("丙"));
        QCOMPARE(in.cellAt(12, 1).cellType(), Xlsx::CellType::Number); // the running number
        QCOMPARE(in.read(12, 1).toLongLong(), 10LL);
        QCOMPARE(in.read(12, 8).toString(), QString("--"));
        QCOMPARE(in.read(12, 9).toString(), QString("--"));
        QCOMPARE(in.read(12, 13).toString(), QString("退出≥"));
        QCOMPARE(figure(in, 12, 14, "#,##0"), QString("-500"));
        QCOMPARE(in.read(12, 18).toString(), QString("稳定"));
        QCOMPARE(figure(in, 12, 19, "#,##0"), QString("0"));
        QCOMPARE(in.read(5, 8).toString(), QString("新进≤"));
        QCOMPARE(in.read(14, 3).toString(), QString("合    计"));
        QCOMPARE(figure(in, 14, 9, "#,##0"), QString("1300"));
        QCOMPARE(in.read(15, 3).toString(), QString("※因对比期间出现送股或转增股本导致计算口径不同，以本期为基准"));
        QVERIFY(in.selectSheet("持股变化"));
        QCOMPARE(in.read(1, 4).toString(), QString("2021-03-31 至 2021-12-31累计变化"));
        QCOMPARE(in.read(1, 11).toString(), QString("2021-03-31"));
        QCOMPARE(in.read(2, 11).toString(), QString("持股数量"));
        QCOMPARE(in.read(12, 4).toLongLong(), -500LL);
        QCOMPARE(in.read(12, 7).toString(), QString("退出≥"));
        QCOMPARE(figure(in, 12, 8, "#,##0"), QString("-500"));
        QCOMPARE(in.read(12, 1).toLongLong(), 10LL);
        QCOMPARE(in.read(13, 2).toString(), QString("新进股东"));
        QCOMPARE(in.read(13, 5).toLongLong(), 1LL);   // 丁
        QCOMPARE(in.read(14, 5).toLongLong(), 1LL);   // 子
        QCOMPARE(in.read(15, 5).toLongLong(), 1400LL);
        QCOMPARE(in.read(16, 5).toLongLong(), -100LL);
        QCOMPARE(in.read(17, 5).toLongLong(), 1300LL);
        QCOMPARE(in.read(14, 7).toLongLong(), 1LL);   // 丙
        QCOMPARE(in.read(18, 1).toString(), QString("※因对比期间出现送股或转增股本导致计算口径不同，以本期为基准"));
    }

    // No rows: "E0009"; a save that fails: "I0038", not the success message.
    void exportFails()
    {
        open(false, fixtures::multiPeriodDates());
        m_prompts->chooseNext(m_company->filePath("missing/sub/plain.xlsx"));
        m_page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0038"});
        QVERIFY(!m_page->findChild<QWidget *>("progressBar")->isVisible());
        m_prompts->clear();
        m_page->setSearchConditionSlot({new QCOM_SearchConditionItem(QString(), "7", QString())});
        QCOMPARE(detail()->rowCount(), 0);
        m_page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"E0009"});
        QVERIFY(m_prompts->fileDialogs.isEmpty());
    }
};

LUMO_TEST_MAIN(TestWebMultiPeriod)
#include "tst_web_multiperiod.moc"
