// The two-period comparison tab under a real display (a holder name opens the holder tab,
// which draws a chart), over the small two-period company (fixtures/twoperiodfixtures.h):
// opening through the registered opener, the rows, count line, totals and basis hint read back
// from the widgets, paging 40 then 55, the filters (no query when they select nothing), the
// saved-search tags and the reset (each exactly one query), the holder link, and the workbook
// read back through the xlsx layer. Screenshots go to build/test-output/twoperiod/.
#include "fixtures/companydb.h"
#include "fixtures/officeconvert.h"
#include "fixtures/reportdocs.h"
#include "fixtures/savedsearch.h"
#include "fixtures/twoperiodfixtures.h"
#include "testutil/layoutchecks.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "app/dialogrunner.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/TwoPeriodExport.h"
#include "forms/builtinpages.h"
#include "forms/compareopeners.h"
#include "forms/holder/holderinfoformlo.h"
#include "forms/search/searchtagrow.h"
#include "forms/twoperiod/datecomparedetailformlo.h"
#include "forms/twoperiod/datecomparedetailformlo_contrast.h"
#include "common/Paths.h"
#include "forms/report/exportwordcommonreport.h"
#include "forms/report/wordreportexportflow.h"
#include "platform/docx/WordTemplateWriter.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/lumotagbutton.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <memory>

namespace {

enum { ColRank = 0, ColName, ColTypes, ColGroups, ColP1Count, ColP1Ratio, ColChange, ColP2Rank, ColP2Count,
       ColP2Ratio };

QString saveSearch(const QString &name, const QString &conditions)
{
    return fixtures::saveSearchTag("1", "1", name, conditions);
}

// Puts the built report template into the run's temporary folder, as the login does.
bool installReportTemplate()
{
    return fixtures::installReportTemplate(exportWordCommonReport::templateFileName);
}

} // namespace

namespace {
// A ratio cell as the page shows it: a number in the format "#,##0.00", given with two decimals;
// "text <...>" when the cell holds text.
QString ratioCell(const Xlsx::Document &in, int row, int column)
{
    const Xlsx::Cell cell = in.cellAt(row, column);
    if (cell.cellType() != Xlsx::CellType::Number)
        return QString("text %1").arg(in.read(row, column).toString());
    if (cell.format().numberFormat() != QLatin1String("#,##0.00"))
        return QString("format %1").arg(cell.format().numberFormat());
    return QString::number(in.read(row, column).toDouble(), 'f', 2);
}
} // namespace

class TestWebTwoPeriod : public QObject, testutil::ScratchPageTest
{
    Q_OBJECT
    dateCompareDetailFormLO_contrast *m_page = nullptr;

    QTableWidget *table() const { return m_page->findChild<QTableWidget *>("twCompareList"); }
    QTableWidget *totals() const { return m_page->findChild<QTableWidget *>("twCount"); }
    QString countLine() const { return m_page->findChild<QLabel *>("lblShowCountInfo")->text(); }
    QLabel *hint() const { return m_page->findChild<QLabel *>("lblHint"); }
    QCheckBox *behaviour(const char *name) const { return m_page->findChild<QCheckBox *>(name); }
    QString cell(int row, int column) const { return testutil::cellText(table(), row, column); }
    QStringList totalsRow() const
    {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << (totals()->item(0, c) ? totals()->item(0, c)->text() : QString());
        return cells;
    }
    QStringList names() const { return testutil::columnTexts(table(), ColName); }
    void open(const QString &p1, const QString &p2, const QString &group = QString())
    {
        registerBuiltInPages();
        auto *frame = qobject_cast<dateCompareDetailFormLO *>(CompareOpeners::openTwoPeriod(m_tabs, p1, p2, group));
        QVERIFY(frame);
        m_page = frame->page();
        m_tabs->resize(1300, 760);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
        QCoreApplication::processEvents();
    }
    void scrollToBottom() { testutil::scrollToBottom(table()); }
    void screenshot(const QString &name)
    {
        QCoreApplication::processEvents();
        QVERIFY(testutil::saveScreenshot(m_tabs, "twoperiod", name + ".png"));
    }

private slots:
    void initTestCase() { setUpLook("twoperiod"); }
    void init()
    {
        QVERIFY(openCompany());
        QString error;
        QVERIFY2(fixtures::seedTwoPeriodCompany(&error), qPrintable(error));
        startPage();
    }
    void cleanup()
    {
        endPage();
        m_page = nullptr;
    }

    // The registered opener titles the tab and reuses it; the first fill shows every holder.
    void opensAndFills()
    {
        open("2020-06-30", "2020-03-31");
        QCOMPARE(m_tabs->count(), 1);
        QCOMPARE(m_tabs->tabText(0), QString("【2020-06-30 VS 2020-03-31】 两期对比 "));
        QVERIFY(CompareOpeners::openTwoPeriod(m_tabs, "2020-06-30", "2020-03-31", QString()));
        QCOMPARE(m_tabs->count(), 1);
        QCOMPARE(m_page->findChild<CheckboxCombo *>("cbxHolderType")->currentText(), QString("全部"));
        QCOMPARE(m_page->findChild<CheckboxCombo *>("cbxGroup")->currentText(), QString("全部"));
        QCOMPARE(m_page->findChild<QComboBox *>("cbxShowCount")->currentIndex(), 0);
        QCOMPARE(m_page->findChild<QComboBox *>("cbxShowCount")->currentText(), QString("全部股东"));
        QCOMPARE(countLine(), QString("显示至5条 / 共5条"));
        QCOMPARE(names(), (QStringList{"乙", "甲", "丁", "戊一", "丙"}));
        // 乙: increased by one share (no event: exact comparison).
        QCOMPARE(cell(0, ColRank), QString("1"));
        QCOMPARE(cell(0, ColTypes), QString("个人,机构"));
        QCOMPARE(cell(0, ColGroups), QString("其他"));
        QCOMPARE(table()->item(0, ColP1Count)->data(Qt::DisplayRole).toLongLong(), 1001LL);
        QCOMPARE(table()->item(0, ColP1Ratio)->data(Qt::DisplayRole).toDouble(), 1.25);
        QCOMPARE(table()->item(0, ColChange)->data(Qt::DisplayRole).toLongLong(), 1LL);
        QCOMPARE(cell(0, ColP2Rank), QString("2"));
        // 丁 new: "--" on the P2 side, its P1 count as the change.
        QCOMPARE(cell(2, ColP2Count), QString("--"));
        QCOMPARE(cell(2, ColP2Ratio), QString("--"));
        QCOMPARE(cell(2, ColP2Rank), QString("--"));
        QCOMPARE(table()->item(2, ColChange)->data(Qt::DisplayRole).toLongLong(), 800LL);
        QCOMPARE(cell(2, ColTypes), QString("--"));
        // 丙 exited: "--" on the P1 side, minus its P2 count.
        QCOMPARE(cell(4, ColP1Count), QString("--"));
        QCOMPARE(cell(4, ColP1Ratio), QString("--"));
        QCOMPARE(cell(4, ColRank), QString("--"));
        QCOMPARE(table()->item(4, ColChange)->data(Qt::DisplayRole).toLongLong(), -500LL);
        QCOMPARE(cell(4, 13), QString("C3"));
        QCOMPARE(cell(4, 14), QString("3"));
        // Totals: P1 3301 of 2020-06-30 (no totals row: ratio "--"), P2 3000 of 100000 shares.
        QCOMPARE(totalsRow(), (QStringList{"合    计", "3,301", "--", "301", "--", "3,000", "3.00"}));
        QVERIFY(hint()->isHidden());
        QCOMPARE(hint()->text(), QString());
        screenshot("opened");
        // Whole rows below the header band, whatever the tab's height.
        for (int height : {700, 613, 541}) {
            m_tabs->resize(1300, height);
            QVERIFY2(testutil::waitFor([&] { return (table()->height() - 39) % 30 == 0; }, 3000),
                     qPrintable(QString::number(table()->height())));
            QCOMPARE(totals()->columnWidth(1), table()->columnWidth(ColP1Count));
        }
    }

    void hintAndBasis()
    {
        open("2020-09-30", "2020-06-30");
        QVERIFY(!hint()->isHidden());
        QCOMPARE(hint()->text(), QString("   因对比期间出现送股或转增股本导致计算口径不同，以本期为基准"));
        const int r = names().indexOf("甲");
        QCOMPARE(table()->item(r, ColChange)->data(Qt::DisplayRole).toLongLong(), 0LL);
        QCOMPARE(cell(r, 11), QString("0"));
        // S1 = 10101, S2 = 3301 -> 1.5 x 3301 = 4952 (rounded); change 5149.
        QCOMPARE(totalsRow().at(3), QString("5,149"));
        screenshot("bonus");
    }

    // 131 rows: the first page of 40, then 15 more per arrival at the bottom.
    void paging()
    {
        open("2021-06-30", "2021-03-31");
        QCOMPARE(countLine(), QString("显示至40条 / 共131条"));
        QCOMPARE(table()->rowCount(), 40);
        scrollToBottom();
        QCOMPARE(countLine(), QString("显示至55条 / 共131条"));
        QCOMPARE(table()->rowCount(), 55);
        // The totals sum the shown rows.
        qint64 s1 = 0;
        for (int r = 0; r < 55; ++r)
            s1 += table()->item(r, ColP1Count)->data(Qt::DisplayRole).toLongLong();
        QCOMPARE(totalsRow().at(1), QLocale().toString(s1));
        for (int i = 0; i < 10; ++i)
            scrollToBottom();
        QCOMPARE(countLine(), QString("显示至131条 / 共131条"));
        screenshot("paged");
        // With the rows' scroll bar, at the smallest window the program supports and at a large
        // one: every column ends inside the rows' area, the last ratio shows whole ("35.20", not
        // "35.2") and the last total stands under it.
        for (const QSize &size : {QSize(1100, 700), QSize(1600, 1000)}) {
            m_tabs->resize(size);
            QVERIFY(testutil::waitFor([&] { return table()->verticalScrollBar()->isVisible(); }, 3000));
            QCoreApplication::processEvents();
            LUMO_VERIFY_LAYOUT(testutil::columnsInsideViewport(table()));
            LUMO_VERIFY_LAYOUT(testutil::headersFit(table()));
            const auto *delegate = qobject_cast<CTableWidgetSortItemDelegate *>(table()->itemDelegateForColumn(ColP2Ratio));
            const QString shown = delegate->displayTextFor(table()->item(0, ColP2Ratio)->text(), ColP2Ratio);
            QVERIFY(table()->fontMetrics().horizontalAdvance(shown) + 6 <= table()->columnWidth(ColP2Ratio));
            QCOMPARE(totals()->columnWidth(6), table()->columnWidth(ColP2Ratio));
            screenshot(QStringLiteral("paged_%1x%2").arg(size.width()).arg(size.height()));
        }
    }

    // Unticking every behaviour: each change searches, the last one shows the empty result
    // without a query.
    void behavioursAndEmpty()
    {
        open("2020-06-30", "2020-03-31");
        QSignalSpy queries(m_page, &dateCompareDetailFormLO_contrast::compareListFilled);
        behaviour("cbxStable")->click();
        QCOMPARE(queries.count(), 1);
        QCOMPARE(names(), (QStringList{"乙", "丁", "丙"}));
        for (const char *name : {"cbxIn", "cbxOut", "cbxAdd"})
            behaviour(name)->click();
        QCOMPARE(queries.count(), 4);
        behaviour("cbxMinus")->click();
        QCOMPARE(queries.count(), 4);
        QCOMPARE(table()->rowCount(), 0);
        QCOMPARE(countLine(), QString("显示至0条 / 共0条"));
        QCOMPARE(totalsRow(), (QStringList{"合    计", "0", "0.00", "0", "--", "0", "0.00"}));
        // A show-count change with nothing ticked stays empty without a query.
        m_page->findChild<QComboBox *>("cbxShowCount")->setCurrentIndex(1);
        QCOMPARE(queries.count(), 4);
        // "清空检索": every condition back, one query.
        m_page->on_pBtnDefaultSearch_clicked();
        QCOMPARE(queries.count(), 5);
        QCOMPARE(names().size(), 5);
        QCOMPARE(m_page->findChild<QComboBox *>("cbxShowCount")->currentIndex(), 0);
    }

    // A group page's pre-selection; a tag click applies its saved search with one query.
    void groupAndTags()
    {
        saveSearch("减持与新进", "6=0 7=00 8=00 3=1;4");
        saveSearch("小户", "6=0 7=00 8=3;99 5=1;1000 3=0;1;2;3;4");
        open("2020-06-30", "2020-03-31", "7");
        QCOMPARE(m_page->findChild<CheckboxCombo *>("cbxGroup")->currentText(), QString("其他"));
        QCOMPARE(m_page->selectedGroups(), QString("7"));
        QCOMPARE(names(), (QStringList{"乙"}));
        const QList<LumoTagButton *> tags = m_page->tagRow()->buttons();
        QCOMPARE(tags.size(), 2);
        QSignalSpy queries(m_page, &dateCompareDetailFormLO_contrast::compareListFilled);
        tags.at(0)->click();
        QCoreApplication::processEvents();
        QCOMPARE(queries.count(), 1);
        QCOMPARE(names(), (QStringList{"丁"}));
        QVERIFY(!behaviour("cbxStable")->isChecked());
        QVERIFY(behaviour("cbxIn")->isChecked());
        QVERIFY(behaviour("cbxMinus")->isChecked());
        QCOMPARE(m_page->selectedGroups(), QString("00"));
        tags.at(1)->click();
        QCoreApplication::processEvents();
        QCOMPARE(queries.count(), 2);
        // Group 3 and the ungrouped, at most 1000 shares at P1 (which drops the exited 丙).
        QCOMPARE(m_page->selectedGroups(), QString("3,99"));
        QCOMPARE(names(), (QStringList{"甲", "丁", "戊一"}));
        // The range held for that search only: ticking a box searches without it.
        behaviour("cbxStable")->click();
        behaviour("cbxStable")->click();
        QCOMPARE(queries.count(), 4);
        QCOMPARE(names(), (QStringList{"甲", "丁", "戊一", "丙"}));
        screenshot("tags");
    }

    // A highlighted tag names the results shown: another tag, a box, "清空检索" or an unsaved
    // dialog search take the highlight; the search the dialog has just saved shows its own.
    void tagHighlightFollowsSearch_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("highlighted");
        QTest::newRow("another tag") << "小户" << QStringList{"小户"};
        QTest::newRow("a behaviour box") << "box" << QStringList();
        QTest::newRow("清空检索") << "reset" << QStringList();
        QTest::newRow("the dialog, saved") << "dialog" << QStringList{"新检索"};
    }
    void tagHighlightFollowsSearch()
    {
        QFETCH(QString, then);
        QFETCH(QStringList, highlighted);
        saveSearch("减持与新进", "6=0 7=00 8=00 3=1;4");
        saveSearch("小户", "6=0 7=00 8=3;99 5=1;1000 3=0;1;2;3;4");
        open("2020-06-30", "2020-03-31");
        auto tag = [&](const QString &name) { return testutil::tagNamed(m_page->tagRow(), name); };
        tag("减持与新进")->click();
        if (tag(then)) {
            tag(then)->click();
        } else if (then == "box") {
            behaviour("cbxStable")->click();
        } else if (then == "reset") {
            m_page->on_pBtnDefaultSearch_clicked();
        } else {
            ScopedDialogRunner runner([&](QDialog &d) {
                d.findChild<QCheckBox *>("cbxSaveSearch")->click();
                d.findChild<QLineEdit *>("lEditSearchName")->setText("新检索");
                d.findChild<QToolButton *>("tBtnOk")->click();
                return d.result();
            });
            m_page->on_pBtnAdvanceSearch_clicked();
        }
        QCoreApplication::processEvents();
        QCOMPARE(testutil::highlightedTags(m_page->tagRow()), highlighted);
    }

    // A saved search's choices stay in the boxes when the page is hidden and shown again (a tab
    // switch), and no search of their own runs.
    void tagChoicesSurviveTabSwitch()
    {
        saveSearch("小户", "6=0 7=00 8=3;99 3=0;1;2;3;4");
        open("2020-06-30", "2020-03-31");
        QSignalSpy queries(m_page, &dateCompareDetailFormLO_contrast::compareListFilled);
        m_page->tagRow()->buttons().at(0)->click();
        auto *groups = m_page->findChild<CheckboxCombo *>("cbxGroup");
        QCOMPARE(groups->currentText(), QString("重点,未分组股东"));
        const QStringList shown = names();
        m_tabs->setCurrentIndex(m_tabs->addTab(new QWidget, "其他"));
        m_tabs->setCurrentIndex(0);
        QCOMPARE(groups->currentText(), QString("重点,未分组股东"));
        QCOMPARE(m_page->selectedGroups(), QString("3,99"));
        QCOMPARE(queries.count(), 1);
        QCOMPARE(names(), shown);
    }

    // The dialog's OK applies its conditions and searches once.
    void advancedSearch()
    {
        open("2020-06-30", "2020-03-31");
        QSignalSpy queries(m_page, &dateCompareDetailFormLO_contrast::compareListFilled);
        {
            ScopedDialogRunner runner([&](QDialog &d) {
                QTest::keyClicks(d.findChild<QLineEdit *>("lEditShareholdingCountMax"), "900");
                d.findChild<QToolButton *>("tBtnOk")->click();
                return d.result();
            });
            m_page->on_pBtnAdvanceSearch_clicked();
        }
        QCOMPARE(queries.count(), 1);
        QCOMPARE(names(), (QStringList{"丁", "戊一"}));
    }

    void holderLink()
    {
        open("2020-06-30", "2020-03-31");
        const int r = names().indexOf("甲");
        for (int pass = 0; pass < 2; ++pass) {
            const QRect rect = table()->visualItemRect(table()->item(r, ColName));
            QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rect.center());
            QCOMPARE(m_tabs->count(), 2);
        }
        QCOMPARE(m_tabs->tabText(1), QString("【甲】 股东信息 "));
        QCOMPARE(m_tabs->currentIndex(), 1);
        // Another column opens nothing.
        m_tabs->setCurrentIndex(0);
        const QRect other = table()->visualItemRect(table()->item(r, ColP1Count));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, other.center());
        QCOMPARE(m_tabs->count(), 2);
        m_tabs->setCurrentIndex(1);
        screenshot("holdertab");
    }

    // Every row of the comparison, also those not shown yet; a holder in two groups under both.
    void exportWorkbook()
    {
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, "
                                  "holderId) VALUES ('u1', '7', 'C1', '甲', 1)"));
        // Total shares at both dates: the ratios of the totals and of the groups.
        QVERIFY(fixtures::workRun("INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode, totalCount) "
                                  "VALUES ('2020-09-30', ?, 160000), ('2020-06-30', ?, 80000)",
                                  {m_config.currentStockCode, m_config.currentStockCode}));
        open("2020-09-30", "2020-06-30");
        const QString path = m_company->filePath("out/twoperiod.xlsx");
        QDir().mkpath(m_company->filePath("out"));
        m_prompts->chooseNext(path);
        m_prompts->answerNext(PROMPT_CANCEL);
        m_page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
        QCOMPARE(m_prompts->fileDialogs.at(0).caption, QString("导出两期对比文件"));
        QVERIFY(m_prompts->fileDialogs.at(0).dir.endsWith("2020-09-30期  VS  2020-06-30期 对比变化.xlsx"));
        Xlsx::Document in(path);
        QVERIFY(in.isLoadPackage());
        QCOMPARE(in.sheetNames(), (QStringList{"对比变化", "行为合并", "分组信息", "分组合并"}));
        QVERIFY(in.selectSheet("对比变化"));
        QCOMPARE(in.read(1, 5).toString(), QString("2020-09-30\n持股数量(股)"));
        QCOMPARE(in.read(1, 7).toString(), QString("变化情况"));
        QCOMPARE(in.read(2, 2).toString(), QString("戊一"));
        QCOMPARE(in.read(2, 7).toString(), QString("增持"));
        QCOMPARE(in.read(2, 8).toLongLong(), 1250LL);
        QCOMPARE(in.read(8, 2).toString(), QString("丁"));
        QCOMPARE(in.read(8, 5).toString(), QString("--"));
        QCOMPARE(in.read(8, 7).toString(), QString("退出≥"));
        QCOMPARE(in.read(8, 8).toLongLong(), -800LL);
        QCOMPARE(in.read(3, 7).toString(), QString("新进≤ "));
        QCOMPARE(in.read(3, 10).toString(), QString("--"));
        QCOMPARE(in.read(10, 4).toString(), QString("合    计"));
        QCOMPARE(in.read(10, 5).toLongLong(), 10101LL);
        QCOMPARE(in.read(10, 8).toLongLong(), 5149LL);
        // The totals' ratios (10,101 of 160,000; 3,301 of 80,000) are numbers with two decimals.
        QCOMPARE(ratioCell(in, 10, 6), QString("6.31"));
        QCOMPARE(ratioCell(in, 10, 11), QString("4.13"));
        QCOMPARE(in.read(11, 4).toString(), QString("※因对比期间出现送股或转增股本导致计算口径不同，以本期为基准"));
        QVERIFY(in.selectSheet("行为合并"));
        QCOMPARE(in.read(3, 1).toString(), QString("新进"));
        // Equal changes: the later row first.
        QCOMPARE(in.read(3, 3).toString(), QString("庚"));
        QCOMPARE(in.read(4, 3).toString(), QString("己"));
        QCOMPARE(in.read(6, 1).toString(), QString("共3名股东新进,合计新进≤5,000股"));
        // Ranks are numbers; a new holder's change is a number that keeps its sign when shown
        // ("≤2,000"), an exited holder's too ("≥-800"), the others plain counts.
        QCOMPARE(in.cellAt(3, 7).cellType(), Xlsx::CellType::Number);
        QCOMPARE(in.read(3, 7).toLongLong(), 5LL);
        QCOMPARE(in.cellAt(3, 8).cellType(), Xlsx::CellType::Number);
        QCOMPARE(in.read(3, 8).toLongLong(), 2000LL);
        QCOMPARE(in.cellAt(3, 8).format().numberFormat(), QString("\"≤\"#,##0;\"≤\"-#,##0"));
        QCOMPARE(in.read(7, 8).toLongLong(), 1250LL);
        QCOMPARE(in.cellAt(7, 8).format().numberFormat(), QString("#,##0"));
        QCOMPARE(in.read(12, 3).toString(), QString("丁"));
        QCOMPARE(in.read(12, 8).toLongLong(), -800LL);
        QCOMPARE(in.cellAt(12, 8).format().numberFormat(), QString("\"≥\"#,##0;\"≥\"-#,##0"));
        QCOMPARE(in.read(12, 7).toString(), QString("--")); // no rank at the first date
        QVERIFY(in.selectSheet("分组信息"));
        QCOMPARE(in.read(3, 2).toString(), QString("其他"));
        QCOMPARE(in.read(3, 4).toLongLong(), 3101LL);
        QCOMPARE(ratioCell(in, 3, 5), QString("1.94"));
        QCOMPARE(ratioCell(in, 3, 8), QString("2.50"));
        QCOMPARE(in.read(4, 2).toString(), QString("重点"));
        QVERIFY(in.selectSheet("分组合并"));
        QStringList members;
        for (int r = 3; r <= 6; ++r)
            members << in.read(r, 11).toString();
        QCOMPARE(members, (QStringList{"乙", "甲", "甲", "丁"}));
        QCOMPARE(ratioCell(in, 3, 5), QString("1.94")); // the group's columns as on sheet 3
        // The members' changes are numbers in the thousands format.
        QCOMPARE(in.read(3, 20).toLongLong(), 98LL);
        QCOMPARE(in.read(6, 20).toLongLong(), -800LL);
        QCOMPARE(in.cellAt(6, 20).format().numberFormat(), QString("#,##0"));
    }

    void exportFails()
    {
        open("2020-06-30", "2020-03-31");
        // An empty table: "E0009", no file dialog.
        for (const char *name : {"cbxStable", "cbxIn", "cbxOut", "cbxAdd", "cbxMinus"})
            behaviour(name)->click();
        m_page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"E0009"});
        QVERIFY(m_prompts->fileDialogs.isEmpty());
        m_prompts->clear();
        behaviour("cbxStable")->click();
        m_prompts->chooseNext(m_company->filePath("missing/sub/twoperiod.xlsx"));
        m_page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0038"});
        QVERIFY(!m_page->findChild<QWidget *>("progressBar")->isVisible());
    }

    // The page's report button runs the holder-analysis report over the page's two dates: the
    // report's own dialog and builder, progress over G + 23 steps, the document written over the
    // target only when it was built and saved, and a real office suite reading it.
    void wordReport_data()
    {
        QTest::addColumn<int>("failure"); // 0 none, 1 template lacks an item, 2 target folder gone, 3 cancelled
        QTest::newRow("written") << 0;
        QTest::newRow("template lacks an item") << 1;
        QTest::newRow("target folder gone before the save") << 2;
        QTest::newRow("dialog closed") << 3;
    }
    void wordReport()
    {
        QFETCH(int, failure);
        wordreportflow::setProgressWaitMs(0);
        QVERIFY(installReportTemplate());
        const QString target = m_company->filePath("out/report.docx");
        QDir().mkpath(m_company->filePath("out"));
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the previous report");
        }
        if (failure == 1) {
            // A template without the title item: the writer throws while the report is built.
            QFile f(getTempFolderPath() + exportWordCommonReport::templateFileName);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a template");
        }
        open("2020-06-30", "2020-03-31");
        auto *bar = m_page->findChild<QProgressBar *>("progressBar");
        int progressMaximum = -1;
        QList<int> shownValues;
        connect(bar, &QProgressBar::valueChanged, bar, [&](int v) {
            progressMaximum = bar->maximum();
            shownValues << v;
        });
        const QString folder = m_company->filePath("out");
        ScopedDialogRunner runner([&](QDialog &dialog) {
            if (failure == 3)
                return int(QDialog::Rejected);
            QMetaObject::invokeMethod(&dialog, "on_tBtnExport_clicked");
            if (failure == 2)
                QDir(folder).removeRecursively();
            return dialog.result();
        });
        if (failure != 3)
            m_prompts->chooseNext(target);
        if (failure == 0)
            m_prompts->answerNext("I0037", PROMPT_CANCEL);
        m_page->findChild<QToolButton *>("btnExportWord")->click();
        QVERIFY(!bar->isVisible());
        if (failure == 3) {
            QVERIFY(m_prompts->codes().isEmpty());
            QVERIFY(shownValues.isEmpty());
        } else {
            // One group holds shares at either date: G = 1, range 0 .. 24.
            QCOMPARE(progressMaximum, 24);
        }
        if (failure != 0) {
            if (failure != 3)
                QCOMPARE(m_prompts->codes(), QStringList{"E0060"});
            if (failure != 2) {
                QFile old(target);
                QVERIFY(old.open(QIODevice::ReadOnly));
                QCOMPARE(old.readAll(), QByteArray("the previous report"));
            }
            QVERIFY(QDir(getTempFolderPath()).entryList({QStringLiteral("2*.docx")}, QDir::Files).isEmpty());
            QVERIFY(installReportTemplate());
            return;
        }
        QCOMPARE(m_prompts->codes(), QStringList{"I0037"});
        QCOMPARE(shownValues.last(), 24);
        QVERIFY(*std::max_element(shownValues.begin(), shownValues.end() - 1) <= 23);
        const fixtures::ReportPdf pdf = fixtures::convertReportToPdf(target, "twoperiod");
        QVERIFY2(pdf.ok, qPrintable(pdf.log));
        const QString &text = pdf.text;
        QVERIFY2(text.contains("2020年06月30日") && text.contains("2020年03月31日"), qPrintable(text));
        QVERIFY2(text.contains("一、股东总体情况"), qPrintable(text));
    }

    // The behaviour blocks: |difference| descending, the later row first among equals, then the
    // blocks by their sums.
    void behaviourBlocks()
    {
        QList<QCOM_HolderCompareItem *> rows;
        auto add = [&](const QString &name, const QString &type, const QString &difference) {
            auto *r = new QCOM_HolderCompareItem;
            r->accountName = name;
            r->changeType = type;
            r->difference = difference;
            rows << r;
        };
        add("a", "1", "10");
        add("b", "1", "30");
        add("c", "1", "10");
        add("d", "2", "-5");
        add("e", "0", "0");
        add("f", "0", "0");
        add("g", "4", "-100");
        add("h", "3", "20");
        const QList<twoperiodexport::BehaviourRows> blocks = twoperiodexport::groupRowsByBehaviour(rows);
        QStringList kinds, order;
        for (const auto &b : blocks) {
            kinds << b.kind + ":" + QString::number(b.changeSum);
            for (const QCOM_HolderCompareItem *r : b.rows)
                order << r->accountName;
        }
        QCOMPARE(kinds, (QStringList{"1:50", "3:20", "0:0", "2:-5", "4:-100"}));
        QCOMPARE(order, (QStringList{"b", "c", "a", "h", "f", "e", "d", "g"}));
        qDeleteAll(rows);
    }
};

LUMO_TEST_MAIN(TestWebTwoPeriod)
#include "tst_web_twoperiod.moc"
