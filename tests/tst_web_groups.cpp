// The holder-group pages under a real X server: the overview's groups section with its sums,
// the group tab (opened once, then reused) with its paged member list, the holding-change
// chart read back from the chart page (bars equal the period table, the price follows the
// mode), the 40-period limit, the three exports read back through the xlsx layer, and what
// the open pages do when groups are deleted. Screenshots go to build/test-output/groups/.
#include "fixtures/companydb.h"
#include "fixtures/groupfixtures.h"
#include "testutil/layoutchecks.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholdergroupinfo.h"
#include "DBSrc/dbtransaction.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "app/dialogrunner.h"
#include "common/TextHelpers.h"
#include "forms/builtinpages.h"
#include "forms/compareopeners.h"
#include "forms/groups/holdergroupinfoformlo.h"
#include "forms/groups/holdergroupinfoformlo_holdingchange.h"
#include "forms/holder/holderinfoformlo.h"
#include "forms/holdertablink.h"
#include "forms/multiperiod/holdermultidatecompareformlo.h"
#include "forms/multiperiod/holdermultidatecompareformlo_comparelist.h"
#include "forms/multiperiod/multidatecomparemodel.h"
#include "forms/multiperiod/comfreezetableview.h"
#include "forms/overview/newholderinfoformlo_groupinfo.h"
#include "forms/personal/personalcenterformlo_groupinfo.h"
#include "forms/twoperiod/datecomparedetailformlo.h"
#include "forms/twoperiod/datecomparedetailformlo_contrast.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/daterangebar.h"
#include "platform/webview/webaxwidget.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEnginePage>

using testutil::waitFor;

namespace {
// Drives the group pages through their own buttons, boxes and cells against a scratch company
// database and compares what they show with figures worked out from the seeded holders. One tab
// widget, one scripted prompt handler and one database serve the whole run: initTestCase fills the
// database first and then builds the overview section as tab 0. The slots run in declaration order
// and lean on each other, since the group tab opened by groupTabOpensOnceAndPages stays current
// for the chart, limit, comparison and export tests. The later tests that delete data open a
// transaction and close the extra tabs themselves, so the seeded groups are back for whatever runs
// next.
const QString kD2 = QStringLiteral("2024-12-31");

// The ratios of a list are shown with two decimals, whatever number the cell holds.
QString ratiosShownWithTwoDecimals(QTableWidget *t, int c)
{
    // The rounding is done by the column's delegate and not by the cell, so the check asks the
    // delegate for its text. An empty result means success; otherwise the returned text names the
    // table and the first row that differs.
    auto *delegate = qobject_cast<CTableWidgetSortItemDelegate *>(t->itemDelegateForColumn(c));
    if (!delegate)
        return QStringLiteral("%1: column %2 is drawn as stored").arg(t->objectName()).arg(c);
    for (int r = 0; r < t->rowCount(); ++r) {
        const QVariant value = t->item(r, c)->data(Qt::DisplayRole);
        // Placeholders such as "--" are stored as text and have no decimals to check, so cells
        // that hold no double are passed over.
        if (value.type() != QVariant::Double)
            continue;
        const QString shown = delegate->displayTextFor(value.toString(), c);
        if (shown != QString::number(value.toDouble(), 'f', 2))
            return QStringLiteral("%1: row %2 shows %3").arg(t->objectName()).arg(r).arg(shown);
    }
    return QString();
}

// Reads one column from top to bottom as strings. A missing item gives an empty string, so the
// list has one entry per row and its indexes match the table rows.
QStringList column(QTableWidget *t, int c, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int r = 0; r < t->rowCount(); ++r)
        texts << (t->item(r, c) ? t->item(r, c)->data(role).toString() : QString());
    return texts;
}
} // namespace

// QtTest creates one object for the run, so these members carry state from slot to slot. A test
// that changes the selection, the window size or a display mode has to put it back, or a later
// test reads different figures. Running one slot alone works only if it opens the pages it needs.
class TestWebGroups : public QObject
{
    Q_OBJECT
    AppConfig m_config;
    // Reset by hand in cleanupTestCase, because the pages must be gone before the database is.
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    ScriptedPromptHandler *m_prompts = nullptr;
    QTabWidget *m_tabs = nullptr;
    // Owned by m_tabs once it is added as a page. It stays at index 0, which
    // closeTabsAfterTheSection relies on.
    newHolderInfoFormLO_GroupInfo *m_section = nullptr;

    // Null when the current tab is not a group page. Callers use the result unchecked, so a group
    // tab must be current before they run.
    holderGroupInfoFormLo *groupTab()
    {
        return qobject_cast<holderGroupInfoFormLo *>(m_tabs->currentWidget());
    }
    QJsonObject readBack(WebAxWidget *view)
    {
        return testutil::chartReadBack(view);
    }
    // The data of every series of the drawn chart.
    QJsonArray seriesData(WebAxWidget *view)
    {
        // The script answers '[]' while no chart is attached to the element, so the callers see an
        // array of the wrong size and can go on polling. The data goes through JSON text, which
        // keeps a missing point as null.
        const QString script = QStringLiteral(
            "(function(){var c=echarts.getInstanceByDom(document.getElementById('main'));"
            "return c?JSON.stringify(c.getOption().series.map(function(s){return s.data;})):'[]';})()");
        return QJsonDocument::fromJson(testutil::runScript(view, script).toString().toUtf8()).array();
    }
    // The short wait runs the event loop so that pending layout and painting are done before the
    // picture is taken. A failed QVERIFY here leaves only this helper: the test is marked as
    // failed, but its caller carries on.
    void screenshot(const QString &name)
    {
        QTest::qWait(100);
        QVERIFY(testutil::saveScreenshot(m_tabs, "groups", name));
    }
    // The open tab of the group, if any.
    holderGroupInfoFormLo *openGroupTab(const QString &groupId) const
    {
        for (int i = 0; i < m_tabs->count(); ++i)
            if (auto *page = qobject_cast<holderGroupInfoFormLo *>(m_tabs->widget(i)); page && page->groupId() == groupId)
                return page;
        return nullptr;
    }
    // The groups a holder tab's card names.
    static QString cardGroups(holderInfoFormLO *tab)
    {
        return testutil::cellText(tab->findChild<QTableWidget *>("twNewHolderInfo"), 1, 5).trimmed();
    }
    static QStringList boxTexts(QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    // Every cell the multi-period grid shows.
    static QStringList multiCells(MultiDateCompareListPage *page)
    {
        QStringList cells;
        MultiDateCompareModel *model = page->detailGrid()->compareModel();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->text(r, c);
        return cells;
    }
    // removeTab only takes a page out of the widget without deleting it, so each page is also
    // scheduled for deletion. Posting the deferred deletes at once destroys the pages before the
    // caller goes on, for example before its transaction is rolled back.
    void closeTabsAfterTheSection()
    {
        while (m_tabs->count() > 1) {
            QWidget *page = m_tabs->widget(1);
            m_tabs->removeTab(1);
            page->deleteLater();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    // The order matters: the configuration is set before the scratch company is created, and all
    // groups, members and dates are stored before the section is built, because groupsSection
    // checks the table without refreshing it.
    void initTestCase()
    {
        testutil::applyProgramLook(false);
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
        QVERIFY(testutil::stageChartPages());
        fixtures::setSingleShareCompany(m_config);
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        QVERIFY(fixtures::seedGroups());
        QVERIFY(fixtures::addGroupMembers(38)); // "核心": 41 members
        // 39 earlier register dates: 41 in all.
        for (int i = 0; i < 39; ++i)
            QVERIFY(fixtures::addRegisterDate(QDate(2021, 1, 31).addMonths(i).toString("yyyy-MM-dd"), "t3", 1));
        m_prompts = new ScriptedPromptHandler;
        m_tabs = new QTabWidget;
        m_tabs->resize(1300, 950);
        m_section = new newHolderInfoFormLO_GroupInfo(kD2, m_tabs, "00");
        m_tabs->addTab(m_section, "股东分组统计信息");
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
    }
    // The widgets go first, so no page outlives the prompt handler or the database. If
    // initTestCase stopped early the pointers are still null, and deleting null does nothing.
    void cleanupTestCase()
    {
        delete m_tabs;
        delete m_prompts;
        m_company.reset();
    }
    // Runs before every test function and every data row, so codes() holds just the prompts of the
    // current row and no unused answer is left from the one before.
    void init() { m_prompts->clear(); }

    void groupsSection()
    {
        COMTableWidget *t = m_section->groupTable();
        // Sorted by holding, largest first; "--" for a group that holds nothing.
        QCOMPARE(column(t, 1), (QStringList{"核心", "其他", "空组"}));
        QCOMPARE(column(t, 2), (QStringList{"41", "2", "0"}));
        // The 38 added holders own 10, 11, .. 47 shares, which is 57 * 38 / 2 = 1083; with the 520
        // of the three seeded members the group holds 1603. Of 10000 shares that is 16.03 percent.
        const qint64 core = 520 + (10 + 47) * 38 / 2; // 甲 150, 乙 300, 无名 70 and holders 10 .. 47
        QCOMPARE(column(t, 3), (QStringList{QString::number(core), "425", "--"}));
        // The cell keeps the ratio as a number, whose text has no trailing zeros, so they are cut
        // from the expected text too. The two decimals on screen are checked separately through
        // the delegate.
        QCOMPARE(column(t, 4), (QStringList{QString::number(core * 100.0 / 10000, 'f', 2).remove(QRegularExpression("0+$")),
                                            "4.25", "--"}));
        QCOMPARE(column(t, 6), (QStringList{"300", "125", "--"}));
        LUMO_VERIFY_LAYOUT(ratiosShownWithTwoDecimals(t, 4));
        QVERIFY(m_section->selectAllBox()->isChecked());
        // Unchecking a single row must clear the select-all box, and checking it again must set
        // the box, as all three rows are then checked.
        qobject_cast<QCheckBox *>(t->cellWidget(2, 0))->click();
        QVERIFY(!m_section->selectAllBox()->isChecked());
        qobject_cast<QCheckBox *>(t->cellWidget(2, 0))->click();
        QVERIFY(m_section->selectAllBox()->isChecked());
        screenshot("groups_section.png");
    }

    void sectionExport()
    {
        QTemporaryDir out;
        const QString path = out.filePath("groups.xlsx");
        // Answers are queued before the click, because the file dialog and the question come up
        // while the click is being handled.
        m_prompts->chooseNext(path);
        m_prompts->answerNext(PROMPT_CANCEL); // leave the file closed
        qobject_cast<QCheckBox *>(m_section->groupTable()->cellWidget(2, 0))->click(); // "空组" out
        m_section->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
        QCOMPARE(m_prompts->fileDialogs.first().caption, QString("导出股东分组统计信息文件"));
        Xlsx::Document in(path);
        QCOMPARE(in.sheetNames(), QStringList{kD2 + "期 股东分组统计信息"});
        QCOMPARE(in.read(1, 1).toString(), QString("组名"));
        QCOMPARE(in.read(2, 1).toString(), QString("核心"));
        QCOMPARE(in.read(3, 1).toString(), QString("其他"));
        QCOMPARE(in.read(3, 3).toLongLong(), 425);
        QCOMPARE(in.read(3, 4).toDouble(), 4.25);
        QCOMPARE(in.cellAt(3, 4).format().numberFormat(), QString("0.00"));
        // Row 1 is the header and rows 2 and 3 are the two checked groups, so an empty row 4 shows
        // that the unchecked "空组" was left out.
        QVERIFY(in.read(4, 1).isNull());
        // Checks "空组" again, so the section is left as the test found it.
        m_section->selectAllData(true);
    }

    void groupTabOpensOnceAndPages()
    {
        COMTableWidget *t = m_section->groupTable();
        const int before = m_tabs->count();
        m_section->displayHolderInfo(0, 1);
        QCOMPARE(m_tabs->count(), before + 1);
        QCOMPARE(m_tabs->tabText(m_tabs->currentIndex()), QString("【核心】 股东分组信息 "));
        // Going back to the section first makes the second call prove two things: the tab count
        // stays the same, and the existing page is brought to the front, since groupTab() looks
        // only at the current tab.
        m_tabs->setCurrentIndex(0);
        m_section->displayHolderInfo(0, 1);
        QCOMPARE(m_tabs->count(), before + 1);
        QVERIFY(groupTab());
        Q_UNUSED(t);
        holderGroupInfoFormLo_baseInfo *base = groupTab()->baseInfo();
        QCOMPARE(base->summaryTable()->item(0, 1)->text(), QString("  核心"));
        QCOMPARE(base->summaryTable()->item(2, 3)->text(), QString("  300"));
        COMTableWidget *members = base->memberTable();
        // The list starts with a page of 40 rows while memberTotal already counts all 41 members.
        // Scrolling to the end fetches the last row, which is why the group was seeded with one
        // member more than a page.
        QCOMPARE(members->rowCount(), 40);
        QCOMPARE(base->memberTotal(), 41);
        QCOMPARE(members->item(0, 1)->text(), QString("乙"));
        LUMO_VERIFY_LAYOUT(ratiosShownWithTwoDecimals(members, 4));
        screenshot("group_tab.png");
        // Handles pending events first, so that the scroll range read on the next line belongs to
        // the table as laid out.
        QCoreApplication::processEvents();
        members->verticalScrollBar()->setValue(members->verticalScrollBar()->maximum());
        QVERIFY(waitFor([&] { return members->rowCount() == 41; }, 3000));
    }

    void chartFollowsTableAndPrice()
    {
        holderGroupInfoFormLo_holdingChange *change = groupTab()->holdingChange();
        auto *view = change->findChild<WebAxWidget *>("axWidget");
        QJsonObject drawn;
        // The chart page loads and draws on its own time, so the test polls until two series are
        // there. The last answer stays in drawn for the comparisons below.
        QVERIFY(waitFor([&] {
            drawn = readBack(view);
            return drawn.value("lengths").toArray().size() == 2;
        }));
        QCOMPARE(drawn.value("types").toArray(), (QJsonArray{"bar", "line"}));
        QCOMPARE(drawn.value("lengths").toArray(), (QJsonArray{41, 41}));
        QTableWidget *table = change->periodTable();
        QCOMPARE(table->rowCount(), 41);
        // The table lists the newest period first and the chart draws the oldest first, so row r
        // belongs to bar size - 1 - r: with 41 periods, row 0 is bar 40. "--" counts as 0 and the
        // thousands commas are removed, so "1,603" is compared as 1603.
        auto barsMatchTable = [&] {
            const QJsonArray series = seriesData(view);
            if (series.size() != 2)
                return false;
            const QJsonArray bars = series.at(0).toArray();
            for (int r = 0; r < table->rowCount(); ++r) {
                const QString shown = table->item(r, 2)->text();
                const qint64 value = bars.at(bars.size() - 1 - r).toVariant().toLongLong();
                if ((shown == "--" ? 0 : QString(shown).remove(',').toLongLong()) != value)
                    return false;
            }
            return true;
        };
        QVERIFY(barsMatchTable());
        auto newestPrice = [&] { return seriesData(view).at(1).toArray().last().toVariant(); };
        QCOMPARE(newestPrice().toDouble(), 10.5);
        QVERIFY(seriesData(view).at(1).toArray().first().isNull()); // no price stored: a gap
        QCOMPARE(table->item(0, 6)->text(), QString("10.50"));
        QCOMPARE(table->item(1, 6)->text(), QString("--"));
        change->findChild<QRadioButton *>("rdoAftRepairQuities")->click();
        // The redraw after the change of price mode is not immediate, so the new price is polled.
        // The bars are compared again afterwards because the mode may move only the price line,
        // not the holdings.
        QVERIFY(waitFor([&] { return newestPrice().toDouble() == 21.0; }));
        QCOMPARE(table->item(0, 6)->text(), QString("21.00"));
        QVERIFY(barsMatchTable());
        change->findChild<QRadioButton *>("rdoShowDatas")->click();
        auto *area = groupTab()->findChild<QScrollArea *>("scrollArea");
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
        QTest::qWait(300);
        screenshot("group_holding_change.png");
        // Puts both switches back. The page is shared, and pageExports expects the price 10.5 of
        // this mode in its file.
        change->findChild<QRadioButton *>("rdoNoShowDatas")->click();
        change->findChild<QRadioButton *>("rdoNoRepairQuities")->click();
    }

    void fortyPeriodLimit()
    {
        holderGroupInfoFormLo_holdingChange *change = groupTab()->holdingChange();
        // All 41 periods are checked, one more than the limit, so both comparison buttons must
        // refuse with the same message.
        change->selectAllData(true);
        QVERIFY(change->selectCountLabel()->text().contains("<font color='red'> 41 </font>"));
        change->findChild<QToolButton *>("btnCompare")->click();
        change->findChild<QToolButton *>("btnMultCompare")->click();
        QCOMPARE(m_prompts->codes(), (QStringList{"E0075", "E0075"}));
        change->selectAllData(false);
        QCOMPARE(change->selectCountLabel()->text(), QString("（已选 0 期，最多可选 40 期）"));
        // With nothing checked, the comparison answers "E0012"; with one period checked, the
        // export answers "E0070", while pageExports gets through with two. codes() collects over
        // the whole test, so the two earlier refusals are still at the front of the list.
        change->findChild<QToolButton *>("btnCompare")->click();
        qobject_cast<QCheckBox *>(change->periodTable()->cellWidget(0, 0))->click();
        change->findChild<QToolButton *>("btnOutputExcel")->click();
        QCOMPARE(m_prompts->codes(), (QStringList{"E0075", "E0075", "E0012", "E0070"}));
    }

    // Registers that cannot be compared ask "Q0030" before either one-click comparison, with
    // "取    消" as the default button; cancel opens no tab.
    void oneClickAsksForIncomparableRegisters_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("一键对比") << "btnCompare";
        QTest::newRow("一键环比") << "btnMultCompare";
    }
    void oneClickAsksForIncomparableRegisters()
    {
        QFETCH(QString, button);
        DbTransaction scope(g_workDb); // rolled back at the end
        // Changes the file type of the newest register only, so the two periods checked below,
        // 2024-12-31 and 2024-06-30, no longer match.
        QVERIFY(fixtures::workRun("UPDATE analyzeFileTable SET fileType = 'CB' WHERE currentAnalyzeDate = ?", {kD2}));
        holderGroupInfoFormLo_holdingChange *change = groupTab()->holdingChange();
        // Clears the row that fortyPeriodLimit left checked; otherwise the click on row 0 would
        // uncheck it.
        change->selectAllData(false);
        for (int row : {0, 1})
            qobject_cast<QCheckBox *>(change->periodTable()->cellWidget(row, 0))->click();
        // Counted just before the click, so an unchanged number afterwards shows that cancelling
        // opened no comparison tab.
        const int tabs = m_tabs->count();
        m_prompts->answerNext(PROMPT_CANCEL);
        change->findChild<QToolButton *>(button)->click();
        QCOMPARE(m_prompts->codes(), QStringList{"Q0030"});
        QVERIFY(m_prompts->messages.first().withCancel);
        QVERIFY(m_prompts->messages.first().cancelIsDefault);
        QCOMPARE(m_tabs->count(), tabs);
        change->selectAllData(false);
    }

    void pageExports()
    {
        QTemporaryDir out;
        // The member list: every member of the period, not only the rows shown.
        holderGroupInfoFormLo_baseInfo *base = groupTab()->baseInfo();
        const QString members = out.filePath("members.xlsx");
        m_prompts->chooseNext(members);
        m_prompts->answerNext(PROMPT_CANCEL);
        base->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->fileDialogs.last().caption, QString("导出分组股东列表文件"));
        QVERIFY(m_prompts->fileDialogs.last().dir.endsWith(kD2 + "期 核心列表.xlsx"));
        Xlsx::Document list(members);
        QCOMPARE(list.sheetNames(), QStringList{kD2});
        QCOMPARE(list.read(2, 2).toString(), QString("乙"));
        QCOMPARE(list.read(2, 4).toLongLong(), 300);
        QCOMPARE(list.cellAt(2, 5).format().numberFormat(), QString("0.00"));
        // The header takes row 1, so the 41 members fill rows 2 to 42, the last one numbered 41,
        // and row 43 must be empty.
        QCOMPARE(list.read(42, 1).toInt(), 41);
        QVERIFY(list.read(43, 1).isNull());

        // Two checked periods of the holding change, as shown.
        holderGroupInfoFormLo_holdingChange *change = groupTab()->holdingChange();
        change->selectAllData(false);
        qobject_cast<QCheckBox *>(change->periodTable()->cellWidget(0, 0))->click();
        qobject_cast<QCheckBox *>(change->periodTable()->cellWidget(1, 0))->click();
        const QString periods = out.filePath("periods.xlsx");
        m_prompts->chooseNext(periods);
        m_prompts->answerNext(PROMPT_CANCEL);
        change->findChild<QToolButton *>("btnOutputExcel")->click();
        QCOMPARE(m_prompts->fileDialogs.last().caption, QString("导出分组分期统计信息文件"));
        Xlsx::Document sheet(periods);
        // The sheet name runs from the earlier to the later period, although the rows below it
        // start with the newest one.
        QCOMPARE(sheet.sheetNames(), QStringList{"2024-06-30期~2024-12-31期 分组对比分析"});
        QCOMPARE(sheet.read(2, 1).toString(), kD2);
        // A known price is written as a real number with a number format, so it can be calculated
        // with, while a period without a price keeps the text "--" in the same column.
        QCOMPARE(sheet.cellAt(2, 6).cellType(), Xlsx::CellType::Number);
        QCOMPARE(sheet.read(2, 6).toDouble(), 10.5);
        QCOMPARE(sheet.cellAt(2, 6).format().numberFormat(), QString("#,##0.00"));
        QCOMPARE(sheet.read(3, 6).toString(), QString("--"));
        QVERIFY(sheet.read(4, 1).isNull());
        QCOMPARE(m_prompts->codes(), (QStringList{"I0016", "I0016"}));
    }

    // At the smallest window the program supports and at a large one, every group page keeps its
    // texts whole, shows whole rows under its header and keeps its select-all box under the
    // rows' boxes.
    void layoutsAtSize_data()
    {
        testutil::addWindowSizeRows();
    }
    void layoutsAtSize()
    {
        QFETCH(QSize, size);
        // The size becomes part of each file name, so the rows do not overwrite each other's
        // pictures: 1300 by 950 gives "_1300x950.png".
        const QString tag = QStringLiteral("_%1x%2.png").arg(size.width()).arg(size.height());
        m_tabs->resize(size);

        m_tabs->setCurrentWidget(m_section);
        QTest::qWait(100);
        COMTableWidget *groups = m_section->groupTable();
        LUMO_VERIFY_LAYOUT(testutil::wholeRows(groups, 32));
        LUMO_VERIFY_LAYOUT(testutil::selectAllUnderRows(m_section->selectAllBox(), groups));
        screenshot("groups_section" + tag);

        // Brings the group tab to the front, opening it if needed, so the groupTab() calls below
        // have a page to return.
        m_section->displayHolderInfo(0, 1);
        QTest::qWait(100);
        holderGroupInfoFormLo_baseInfo *base = groupTab()->baseInfo();
        LUMO_VERIFY_LAYOUT(testutil::comboTextFits(base->findChild<QComboBox *>("cbxDate")));
        LUMO_VERIFY_LAYOUT(testutil::wholeRows(base->memberTable(), 32));
        screenshot("group_tab" + tag);

        holderGroupInfoFormLo_holdingChange *change = groupTab()->holdingChange();
        auto *area = groupTab()->findChild<QScrollArea *>("scrollArea");
        // The period table may lie below the visible part of the scroll area, so it is scrolled
        // into view before it is measured and photographed.
        area->ensureWidgetVisible(change->periodTable());
        QTest::qWait(100);
        for (QComboBox *box : change->findChild<DateRangeBar *>()->findChildren<QComboBox *>())
            LUMO_VERIFY_LAYOUT(testutil::comboTextFits(box));
        // The label is measured in both states of the switch. The loop ends with the data hidden,
        // which is also the state chartFollowsTableAndPrice leaves.
        for (bool shown : {true, false}) {
            change->findChild<QRadioButton *>(shown ? "rdoShowDatas" : "rdoNoShowDatas")->click();
            LUMO_VERIFY_LAYOUT(testutil::labelTextFits(change->findChild<QLabel *>("lblShowDataInfo")));
        }
        LUMO_VERIFY_LAYOUT(testutil::wholeRows(change->periodTable(), 37));
        LUMO_VERIFY_LAYOUT(testutil::selectAllUnderRows(change->selectAllBox(), change->periodTable()));
        screenshot("group_holding_change" + tag);
        m_tabs->resize(1300, 950);
    }

    // Deleting groups in the personal centre while their pages are open: the tab of a deleted
    // group closes, the others stay; the holder tabs and the comparison tabs read their group
    // names and choices again (a comparison limited to a deleted group shows "全部" again).
    void deletedGroupsLeaveOpenPages_data()
    {
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("groupsLeft");
        QTest::addColumn<QString>("yiGroups");
        QTest::newRow("删除 of one group") << false << QStringList{"Q0022", "I0003"} << QStringList{"核心", "空组"}
                                           << "核心";
        QTest::newRow("全选 and 删除股东分组") << true << QStringList{"Q0042", "I0003"} << QStringList() << "--";
    }
    void deletedGroupsLeaveOpenPages()
    {
        QFETCH(bool, bulk);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, groupsLeft);
        QFETCH(QString, yiGroups);
        const QStringList choicesLeft = QStringList{"全部"} + groupsLeft + QStringList{"未分组股东"};
        // Starts from the section alone, also when an earlier row stopped halfway and left its
        // tabs open.
        closeTabsAfterTheSection();
        DbTransaction scope(g_workDb); // rolled back at the end
        registerBuiltInPages();
        holderInfoFormLO::setStockPriceRequestEnabled(false);
        // Declared after the transaction, so it is destroyed first and the rollback happens when
        // this page is already gone.
        personalCenterFormLo_GroupInfo centre(m_tabs, "00");
        // The rows are looked up by name, so the test does not depend on how the personal centre
        // sorts its groups.
        const QStringList names = testutil::columnTexts(centre.groupTable(), 2);
        for (const QString &name : {QStringLiteral("其他"), QStringLiteral("核心")})
            centre.displayGroupInfo(names.indexOf(name), 2);
        QVERIFY(openGroupTab("00000005") && openGroupTab("00000002"));
        auto *yi = qobject_cast<holderInfoFormLO *>(openHolderTab(m_tabs, makeHolderLink("C2", "乙", "2"), kD2));
        auto *bing = qobject_cast<holderInfoFormLO *>(openHolderTab(m_tabs, makeHolderLink("C3", "丙", "3"), kD2));
        QVERIFY(yi && bing);
        QCOMPARE(cardGroups(bing), QString("其他"));
        // The two comparison tabs come to the same filter by different ways: this one is opened
        // for group "00000005", the other is filtered later through its combo box. Both must let
        // go of the group once it is deleted.
        auto *two = qobject_cast<dateCompareDetailFormLO *>(CompareOpeners::openTwoPeriod(m_tabs, kD2, "2024-06-30", "00000005"));
        auto *multi = qobject_cast<MultiDateCompareFrame *>(CompareOpeners::openMultiPeriod(m_tabs, {kD2, "2024-06-30"}, QString()));
        QVERIFY(two && multi);
        auto *twoGroups = two->page()->findChild<CheckboxCombo *>("cbxGroup");
        auto *multiGroups = multi->page()->findChild<CheckboxCombo *>("cbxGroup");
        QCOMPARE(twoGroups->currentText(), QString("其他"));
        auto *twoList = two->page()->findChild<QTableWidget *>("twCompareList");
        QCOMPARE(testutil::columnTexts(twoList, 1), QStringList{"丙"});
        // The multi-period tab filtered to the group by the user.
        m_tabs->setCurrentWidget(multi);
        multiGroups->setCheckedTexts({"其他"});
        // Checks that the filter really works before the deletion; without this, finding "甲" again
        // at the end would prove nothing.
        QVERIFY(multiCells(multi->page()).contains("丙"));
        QVERIFY(!multiCells(multi->page()).contains("甲"));

        if (bulk) {
            centre.selectAllData(true);
            // The answer is tied to the code of the confirmation it is meant for. Without an OK
            // there the groups would stay and the checks below would fail.
            m_prompts->answerNext(QStringLiteral("Q0042"), PROMPT_OK);
            centre.findChild<QToolButton *>("btnDelGroup")->click();
        } else {
            m_prompts->answerNext(QStringLiteral("Q0022"), PROMPT_OK);
            centre.deleteInfo("00000005;" + encodeLinkText("其他"));
        }
        QCOMPARE(m_prompts->codes(), codes);
        QStringList listed = testutil::columnTexts(centre.groupTable(), 2);
        listed.sort();
        QCOMPARE(listed, groupsLeft);
        QVERIFY(!openGroupTab("00000005"));
        // "核心" is deleted only in the bulk row, so its tab must survive the single deletion and
        // close in the other case.
        QCOMPARE(openGroupTab("00000002") != nullptr, !bulk);
        QCOMPARE(cardGroups(bing), QString("--"));
        QCOMPARE(cardGroups(yi), yiGroups);
        QCOMPARE(boxTexts(twoGroups), choicesLeft);
        QCOMPARE(twoGroups->currentText(), QString("全部"));
        // "丙" was the only holder listed while the filter was on, so "甲" next to it shows that the
        // list itself was read again and not just the text of the box.
        QVERIFY(testutil::columnTexts(twoList, 1).contains("丙"));
        QVERIFY(testutil::columnTexts(twoList, 1).contains("甲"));
        QCOMPARE(boxTexts(multiGroups), choicesLeft);
        QCOMPARE(multiGroups->currentText(), QString("全部"));
        QVERIFY(!multiCells(multi->page()).contains("其他"));
        QVERIFY(multiCells(multi->page()).contains("丙"));
        QVERIFY(multiCells(multi->page()).contains("甲"));
        m_tabs->setCurrentWidget(bing);
        screenshot(bulk ? "deleted_groups_holder_tab.png" : "deleted_group_holder_tab.png");
        m_tabs->setCurrentWidget(multi);
        screenshot(bulk ? "deleted_groups_multiperiod.png" : "deleted_group_multiperiod.png");
        // A box of the refilled row still searches.
        QSignalSpy rebuilt(multi->page(), &MultiDateCompareListPage::gridsRebuilt);
        multiGroups->setCheckedTexts({});
        QCOMPARE(rebuilt.count(), 1);
        closeTabsAfterTheSection();
    }

    // "编辑分组" on a group another program deleted says so instead of opening an empty editor;
    // the group's tab closes.
    void editOfGoneGroup_data()
    {
        QTest::addColumn<bool>("fromCentre");
        QTest::newRow("the group tab's 编辑分组") << false;
        QTest::newRow("the personal centre's 编辑分组") << true;
    }
    void editOfGoneGroup()
    {
        QFETCH(bool, fromCentre);
        closeTabsAfterTheSection();
        DbTransaction scope(g_workDb); // rolled back at the end
        personalCenterFormLo_GroupInfo centre(m_tabs, "00");
        centre.displayGroupInfo(testutil::columnTexts(centre.groupTable(), 2).indexOf("空组"), 2);
        holderGroupInfoFormLo *tab = openGroupTab("00000003");
        QVERIFY(tab);
        // Deletes the row directly in the database, so no open page is told about it, just as when
        // another program does it.
        QVERIFY(fixtures::workRun("DELETE FROM holderGroupMst WHERE groupId = '00000003'"));
        int editors = 0;
        // Stands in for running dialogs: it counts each one and rejects it at once, so an editor
        // opened by mistake shows up as a count and does not block the test.
        ScopedDialogRunner runner([&](QDialog &) {
            ++editors;
            return int(QDialog::Rejected);
        });
        if (fromCentre)
            centre.editDetail("00000003");
        else
            tab->baseInfo()->findChild<QToolButton *>("btnHolderManage")->click();
        QCOMPARE(editors, 0);
        QCOMPARE(m_prompts->codes(), QStringList{"E0054"});
        QCOMPARE(m_prompts->messages.first().text, QString("该分组不存在，请重新选择。"));
        // The tab is looked up again by id, because the pointer taken earlier may no longer be
        // valid once the page has closed.
        QVERIFY(!openGroupTab("00000003"));
        // Started from the personal centre, the failed edit must also refresh its list, so the
        // vanished group no longer has a row there.
        if (fromCentre)
            QVERIFY(!testutil::columnTexts(centre.groupTable(), 2).contains("空组"));
        closeTabsAfterTheSection();
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it.
LUMO_TEST_MAIN(TestWebGroups)
#include "tst_web_groups.moc"
