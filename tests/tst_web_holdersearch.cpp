// The holder information inquiry under a real display (a holder name opens the holder tab,
// which draws a chart), over a seeded company database: the first search over every register
// date and its count line, paging, the frozen columns and numeric sorting, select-all, the
// label hint, following, the group and SMS actions, the saved-search tags and the reset (each
// exactly one search), the advanced dialog, the region box's text cut at its end, the holder
// link, and both export sources read back through the xlsx layer; the list clicks made while a
// search runs (a company of the tests' generator, held by another program meanwhile, so that the
// search waits as a search of a large company reads), what the page shows while it searches, a
// search that cannot read, and a result that waits for the action over the rows shown.
// Screenshots go to build/test-output/holdersearch/.
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "fixtures/cutoffvfs.h"
#include "fixtures/dbfaults.h"
#include "fixtures/dblock.h"
#include "fixtures/savedsearch.h"
#include "fixtures/searchfixtures.h"
#include "testutil/layoutchecks.h"
#include "testutil/pagetest.h"
#include "testutil/promptlook.h"
#include "testutil/testutil.h"

#include "DBSrc/Common/dbregiontable.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbholdersearch.h"
#include "DBSrc/holdersearchrunner.h"
#include "DBSrc/sqlitestatement.h"
#include "app/dialogrunner.h"
#include "app/pageregistry.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/LongWork.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/builtinpages.h"
#include "forms/holder/holderinfoformlo.h"
#include "forms/personal/sendsmsmsgpopform.h"
#include "forms/search/holdersearchformlo.h"
#include "forms/search/holdersearchformlo_advancesearchpopform.h"
#include "forms/search/holdersearchformlo_search.h"
#include "forms/search/searchtagrow.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/lumofrozencolumntablewidget.h"
#include "framer/lumotagbutton.h"
#include "framer/waitingspinnerwidget.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QThread>
#include <QScreen>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <sqlite3.h>

namespace {

using testutil::waitFor;

enum { ColName = 1, ColLabels = 2, ColDate = 3, ColTotal = 4, ColRatio = 5, ColCredit = 6, ColDates = 7,
       ColFirst = 8, ColMaxDates = 9, ColMax = 10, ColTypes = 11, ColPhone = 12, ColAddress = 13,
       ColCertificate = 14, ColPlainName = 15, ColHolderId = 16, ColRegion = 17, ColFollowed = 18 };

// Control goes back to the event loop and the loop waits for events: what the action has to
// tell is told.
void backToEventLoop()
{
    for (int i = 0; i < 3; ++i) {
        QTimer::singleShot(0, [] {});
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
}

QString saveSearch(const QString &name, const QString &conditions)
{
    return fixtures::saveSearchTag("3", "3", name, conditions);
}

// The script's answers, and how long after the clock's start the first message or file dialog came.
class FirstPromptClock : public ScriptedPromptHandler
{
public:
    QElapsedTimer clock;
    qint64 firstMs = -1;
    int showMessage(const PromptRequest &request) override
    {
        note();
        return ScriptedPromptHandler::showMessage(request);
    }
    QStringList chooseFiles(const FileDialogRequest &request) override
    {
        note();
        return ScriptedPromptHandler::chooseFiles(request);
    }

private:
    void note()
    {
        if (firstMs < 0)
            firstMs = clock.elapsed();
    }
};

} // namespace

class TestWebHolderSearch : public QObject, testutil::ScratchPageTest
{
    Q_OBJECT
    holderSearchFormLO *m_frame = nullptr;

    holderSearchFormLO_Search *page() const { return m_frame->page(); }
    LumoFrozenColumnTableWidget *table() const { return page()->findChild<LumoFrozenColumnTableWidget *>("twSearchList"); }
    QCheckBox *selectAll() const { return page()->findChild<QCheckBox *>("cbxSelectAll"); }
    QString countLine() const { return page()->findChild<QLabel *>("lblShowCount")->text(); }
    QCheckBox *box(int row) const { return qobject_cast<QCheckBox *>(table()->cellWidget(row, 0)); }
    QString cell(int row, int column) const { return testutil::cellText(table(), row, column); }
    int checkedCount() const
    {
        int n = 0;
        for (int r = 0; r < table()->rowCount(); ++r)
            n += box(r) && box(r)->isChecked();
        return n;
    }
    QStringList names() const { return testutil::columnTexts(table(), ColName); }
    QList<LumoTagButton *> tagButtons() const { return page()->tagRow()->buttons(); }
    // The search runs on a thread of its own: its result is shown once it has come.
    bool searched() const
    {
        return waitFor([this] { return !page()->searching(); });
    }
    HolderSearchRunner *runner() const { return page()->findChild<HolderSearchRunner *>("searchRunner"); }
    // Whether a search's thread has its connection to the company database open.
    static bool searchConnectionOpen()
    {
        const QStringList names = QSqlDatabase::connectionNames();
        return std::any_of(names.cbegin(), names.cend(), [](const QString &n) { return n.startsWith("holderSearch_"); });
    }
    QWidget *spinner() const { return page()->findChild<QWidget *>("searchSpinner"); }
    // The holder ids and certificates of a result, in its order.
    static QStringList keysOf(const QList<HolderSearchResultItem *> &rows)
    {
        QStringList keys;
        for (const HolderSearchResultItem *r : rows)
            keys << r->holderId + '/' + r->certificateId;
        return keys;
    }
    void openPage()
    {
        m_frame = new holderSearchFormLO(m_tabs);
        m_tabs->insertTab(0, m_frame, QStringLiteral("    股东信息查询"));
        m_tabs->setCurrentIndex(0);
        m_tabs->resize(1400, 800);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
        QVERIFY(searched());
    }
    void scrollToBottom() { testutil::scrollToBottom(table()); }
    void click(const char *name) { page()->findChild<QToolButton *>(name)->click(); }
    void screenshot(QWidget *w, const QString &name)
    {
        QCoreApplication::processEvents();
        QVERIFY(testutil::saveScreenshot(w, "holdersearch", name + ".png"));
    }

private slots:
    void initTestCase() { setUpLook("holdersearch"); }

    void init()
    {
        QVERIFY(openCompany());
        // The list clicks search a company of the tests' generator: holders of several types in
        // every region over six dates, some holding through a credit account or two identities.
        if (QByteArray(QTest::currentTestFunction()).startsWith("clicks")) {
            fixtures::BenchCompanyOptions company;
            company.holders = 3000;
            company.dates = 6;
            company.creditRowsPerDate = 100;
            company.twoIdentityHolders = 50;
            company.groupMembers = 0;
            QString error;
            QVERIFY2(fixtures::generateBenchCompany(company, &error), qPrintable(error));
        } else {
            QVERIFY(fixtures::seedHolderSearch());
        }
        startPage();
        QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
        settings.remove("HolderLabel/MateFlgForA");
    }
    void cleanup()
    {
        endPage(); // the frame with the tabs
        m_frame = nullptr;
    }

    // The page registered in place of the notice opens with the first search over every date.
    void firstSearch()
    {
        registerBuiltInPages();
        PageContext context;
        context.tabWidget = m_tabs;
        std::unique_ptr<QWidget> registered(PageRegistry::createPage("holderSearchFormLO", context));
        QVERIFY(qobject_cast<holderSearchFormLO *>(registered.get()));
        registered.reset();

        openPage();
        auto *from = page()->findChild<QComboBox *>("cbxDateFrom");
        auto *to = page()->findChild<QComboBox *>("cbxDateTo");
        QCOMPARE(from->currentText(), QString("2024-03-31"));
        QCOMPARE(to->currentText(), QString("2024-12-31"));
        QCOMPARE(page()->findChild<CheckboxCombo *>("cbxHolderType")->currentText(), QString("全部"));
        QCOMPARE(page()->findChild<CheckboxCombo *>("cbxHolderRegion")->currentText(), QString("全部"));
        QCOMPARE(countLine(), QString("显示至6条 / 共6条"));
        QCOMPARE(names(), (QStringList{"李四", "王五", "张小三", "赵六", "赵六", "O'Brien Ltd"}));
        QCOMPARE(checkedCount(), 6);
        QVERIFY(selectAll()->isChecked());
        // The columns of one row, as the table holds them.
        const int r = names().indexOf("张小三");
        QCOMPARE(cell(r, ColLabels), QString("--"));
        QCOMPARE(cell(r, ColDate), QString("2024-12-31"));
        QCOMPARE(table()->item(r, ColTotal)->data(Qt::DisplayRole).toLongLong(), 600LL);
        QCOMPARE(table()->item(r, ColRatio)->data(Qt::DisplayRole).toDouble(), 6.0);
        QCOMPARE(cell(r, ColDates), QString("4"));
        QCOMPARE(cell(r, ColFirst), QString("2024-03-31"));
        QCOMPARE(cell(r, ColMaxDates), QString("2024-12-31等 3期"));
        QCOMPARE(cell(r, ColTypes), QString("个人"));
        QCOMPARE(cell(r, ColPhone), QString("13900000001"));
        QCOMPARE(cell(r, ColAddress), QString("北京市海淀区1号"));
        QCOMPARE(cell(r, ColRegion), QString("北京"));
        const int o = names().indexOf("O'Brien Ltd");
        QCOMPARE(cell(o, ColLabels), QString("[A],[B]"));
        QCOMPARE(cell(o, ColPhone), QString("--"));
        const int w = names().indexOf("王五");
        QCOMPARE(cell(w, ColCredit), QString("200"));
        QCOMPARE(cell(w, ColAddress), QString("--"));
        // Three frozen columns over the table; hidden columns carry what the actions read.
        QCOMPARE(table()->frozenColumns(), 3);
        QVERIFY(table()->frozenTableWidget()->isVisible());
        QCOMPARE(table()->frozenTableWidget()->width(), 40 + 250 + 180);
        QVERIFY(table()->isColumnHidden(ColCertificate) && table()->isColumnHidden(ColFollowed));
        QCOMPARE(table()->horizontalHeaderItem(ColTotal)->text(), QString("最新持股\n数量(股)"));
        // The saved-search row is empty: no caption.
        QVERIFY(!page()->findChild<QLabel *>("lblSearch")->isVisible());
        QVERIFY(page()->findChild<QWidget *>("btnInfo")->isVisible());
        screenshot(m_tabs, "page");
    }

    void paging()
    {
        QVERIFY(fixtures::seedSearchHolders(100));
        openPage();
        QCOMPARE(table()->rowCount(), 40);
        QCOMPARE(countLine(), QString("显示至40条 / 共106条"));
        QCOMPARE(checkedCount(), 40);
        scrollToBottom();
        QCOMPARE(table()->rowCount(), 55);
        QCOMPARE(countLine(), QString("显示至55条 / 共106条"));
        // Rows loaded with "全选" checked come checked; after unchecking it, unchecked.
        QCOMPARE(checkedCount(), 55);
        selectAll()->click();
        QCOMPARE(checkedCount(), 0);
        scrollToBottom();
        QCOMPARE(table()->rowCount(), 70);
        QCOMPARE(checkedCount(), 0);
        // One row box off leaves "全选" off; all of them on checks it.
        selectAll()->click();
        box(3)->click();
        QVERIFY(!selectAll()->isChecked());
        box(3)->click();
        QVERIFY(selectAll()->isChecked());
        for (int i = 0; i < 5; ++i)
            scrollToBottom();
        QCOMPARE(table()->rowCount(), 106);
        QCOMPARE(countLine(), QString("显示至106条 / 共106条"));
        screenshot(m_tabs, "paged");
    }

    void numericSorting()
    {
        QVERIFY(fixtures::seedSearchHolders(12));
        openPage();
        QHeaderView *header = table()->horizontalHeader();
        // Largest holding first at the start.
        QCOMPARE(header->sortIndicatorSection(), ColTotal);
        QCOMPARE(cell(0, ColTotal), QString("1200"));
        table()->sortItems(ColTotal, Qt::AscendingOrder);
        QList<qint64> totals;
        for (int r = 0; r < table()->rowCount(); ++r)
            totals << table()->item(r, ColTotal)->data(Qt::DisplayRole).toLongLong();
        QList<qint64> sorted = totals;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(totals, sorted);
        // The frozen names moved with their rows.
        for (int r = 0; r < table()->rowCount(); ++r)
            QCOMPARE(cell(r, ColName), cell(r, ColPlainName));
    }

    void refusedCriteria_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("start after end") << "dates";
        QTest::newRow("no holder type") << "types";
        QTest::newRow("no region") << "regions";
    }
    void refusedCriteria()
    {
        QFETCH(QString, what);
        openPage();
        if (what == "dates")
            page()->findChild<QComboBox *>("cbxDateTo")->setCurrentIndex(1); // one search, 2024-03-31 .. 2024-09-30
        QVERIFY(searched());
        QSignalSpy searches(page(), &holderSearchFormLO_Search::searchFinished);
        if (what == "dates")
            page()->findChild<QComboBox *>("cbxDateFrom")->setCurrentIndex(0); // 2024-12-31 .. 2024-09-30
        else
            page()->findChild<CheckboxCombo *>(what == "types" ? "cbxHolderType" : "cbxHolderRegion")->setCheckedTexts({});
        QVERIFY(!page()->searching());
        QCoreApplication::processEvents();
        QCOMPARE(table()->rowCount(), 0);
        QCOMPARE(countLine(), QString("显示至0条 / 共0条"));
        QVERIFY(m_prompts->messages.isEmpty());
        QCOMPARE(searches.count(), 0);
    }

    void boxFilters()
    {
        openPage();
        QSignalSpy searches(page(), &holderSearchFormLO_Search::searchFinished);
        page()->findChild<CheckboxCombo *>("cbxHolderRegion")->setCheckedTexts({"上海"});
        QVERIFY(searched());
        QCOMPARE(names(), (QStringList{"王五", "O'Brien Ltd"}));
        page()->findChild<CheckboxCombo *>("cbxHolderType")->setCheckedTexts({"一般机构法人"});
        QVERIFY(searched());
        QCOMPARE(names(), QStringList{"O'Brien Ltd"});
        QCOMPARE(searches.count(), 2);
        // Typing searches nothing; Enter does.
        auto *keyword = page()->findChild<QLineEdit *>("txtSearchArea");
        QTest::keyClicks(keyword, "Brien");
        QCOMPARE(searches.count(), 2);
        QTest::keyClick(keyword, Qt::Key_Return);
        QVERIFY(searched());
        QCOMPARE(searches.count(), 3);
        QCOMPARE(names(), QStringList{"O'Brien Ltd"});
    }

    // Each filter box of the page and of its advanced dialog opens with one click on its text,
    // shows the program's tick boxes, ticks an entry with a click and keeps the keyboard focus
    // (the page searches again on each pick).
    void filterLists_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("box");
        QTest::newRow("股东性质") << false << "cbxHolderType";
        QTest::newRow("股东地域") << false << "cbxHolderRegion";
        QTest::newRow("高级检索: 股东性质") << true << "ccbxHolderType";
        QTest::newRow("高级检索: 股东地域") << true << "ccbxHolderRegion";
    }
    void filterLists()
    {
        QFETCH(bool, dialog);
        QFETCH(QString, box);
        openPage();
        const auto check = [&](QWidget *window) {
            auto *filter = window->findChild<CheckboxCombo *>(box);
            QVERIFY(filter);
            filter->setCheckedTexts({filter->itemText(1)});
            const QString shot = (dialog ? "advanced-" : "page-") + box + ".png";
            LUMO_VERIFY_LAYOUT(testutil::workFilterBox(filter, window, 2, "holdersearch", shot));
            QCOMPARE(filter->checkedTexts(), (QStringList{filter->itemText(1), filter->itemText(2)}));
        };
        if (!dialog) {
            check(m_tabs);
            return;
        }
        bool opened = false;
        ScopedDialogRunner runner([&](QDialog &d) {
            opened = true;
            d.show();
            if (QTest::qWaitForWindowExposed(&d))
                check(&d);
            return int(QDialog::Rejected);
        });
        page()->findChild<QPushButton *>("pBtnAdvanceSearch")->click();
        QVERIFY(opened);
    }

    void labelHint_data()
    {
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no key") << QVariant() << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("1") << QVariant(1) << true;
    }
    void labelHint()
    {
        QFETCH(QVariant, flag);
        QFETCH(bool, shown);
        if (flag.isValid()) {
            QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
            settings.setValue("HolderLabel/MateFlgForA", flag);
        }
        openPage();
        QCOMPARE(page()->findChild<QWidget *>("btnInfo")->isVisible(), shown);
    }

    void follow()
    {
        openPage();
        selectAll()->click();
        click("FocusHolders");
        QCOMPARE(m_prompts->codes(), QStringList{"E0068"});
        m_prompts->clear();
        const int r = names().indexOf("王五");
        box(r)->click();
        box(names().indexOf("O'Brien Ltd"))->click();
        click("FocusHolders");
        QCOMPARE(m_prompts->codes(), QStringList{"I0035"});
        QCOMPARE(cell(names().indexOf("★ 王五"), ColFollowed), QString("1"));
        QVERIFY(names().contains("★ O'Brien Ltd"));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM focusHolderTable WHERE userId = 'P1' AND stockCode = '000001'"),
                 QString("2"));
        // Followed rows are left out the next time.
        m_prompts->clear();
        click("FocusHolders");
        QCOMPARE(m_prompts->codes(), QStringList{"I0035"});
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM focusHolderTable"), QString("2"));
        // A search shows the mark from the database.
        page()->doSearch();
        QVERIFY(searched());
        QVERIFY(names().contains("★ 王五"));
        screenshot(m_tabs, "followed");
    }

    void followFails()
    {
        openPage();
        QVERIFY(fixtures::workRun("CREATE TRIGGER refuse BEFORE INSERT ON focusHolderTable BEGIN SELECT RAISE(ABORT, 'no'); END"));
        click("FocusHolders");
        QCOMPARE(m_prompts->codes(), QStringList{"I0036"});
        QVERIFY(!names().join("").contains("★"));
    }

    void groupAndSms_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("code");
        QTest::newRow("group, none checked") << "btnAddGroup" << false << "E0038";
        QTest::newRow("group: selection stored, the add-to-group dialog opens") << "btnAddGroup" << true << "";
        QTest::newRow("SMS, none checked") << "btnSendSmsInfo" << false << "E0028";
        QTest::newRow("SMS: the send dialog opens with the checked holders") << "btnSendSmsInfo" << true << "";
    }
    void groupAndSms()
    {
        QFETCH(QString, button);
        QFETCH(bool, checked);
        QFETCH(QString, code);
        openPage();
        if (!checked)
            selectAll()->click();
        QStringList dialogs;
        ScopedDialogRunner runner([&](QDialog &d) {
            dialogs << d.metaObject()->className();
            return int(QDialog::Rejected);
        });
        click(qPrintable(button));
        const bool opensDialog = button == "btnAddGroup" && checked;
        QCOMPARE(dialogs, opensDialog ? QStringList{"AddGroupPopForm"} : QStringList{});
        const bool opensSms = button == "btnSendSmsInfo" && checked;
        QCOMPARE(m_prompts->messages.size(), opensDialog || opensSms ? 0 : 1);
        if (!opensDialog && !opensSms)
            QCOMPARE(m_prompts->messages.at(0).code, code);
        sendSmsMsgPopForm *sms = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<sendSmsMsgPopForm *>(w); d && d->isVisible())
                sms = d;
        QCOMPARE(sms != nullptr, opensSms);
        if (sms) {
            // One recipient per checked row, with the name and the phone ("--" when none is stored).
            const int rows = sms->recipientTable()->rowCount();
            QCOMPARE(rows, 6);
            for (int r = 0; r < rows; ++r)
                for (int c : {1, 2}) {
                    auto *edit = qobject_cast<QLineEdit *>(sms->recipientTable()->cellWidget(r, c));
                    QVERIFY(edit && !edit->text().isEmpty());
                }
            sms->close();
        }
        const QString stored = fixtures::workText("SELECT COUNT(*) FROM wkSelectedHolderDetailTable");
        QCOMPARE(stored, QString(button == "btnAddGroup" && checked ? "6" : "0"));
    }

    void groupSelectionFails()
    {
        openPage();
        QVERIFY(fixtures::workRun("INSERT INTO wkSelectedHolderDetailTable VALUES ('OLD', '旧', 99)"));
        QVERIFY(fixtures::workRun("CREATE TRIGGER refuse BEFORE INSERT ON wkSelectedHolderDetailTable "
                                  "WHEN NEW.holderId = 3 BEGIN SELECT RAISE(ABORT, 'no'); END"));
        click("btnAddGroup");
        QCOMPARE(m_prompts->codes(), QStringList{"E0024"});
        QCOMPARE(fixtures::workColumn("SELECT certificateId FROM wkSelectedHolderDetailTable"), QStringList{"OLD"});
    }

    // A saved search replays as a tag: one search with its conditions; its range lasts for it only.
    void tags()
    {
        const QString big = saveSearch("持股5%以上股东", "7=00 9=000000 4=0;5");
        const QStringList regions = dbRegionTable::getRegionNameList();
        const QString shanghai = QString::asprintf("%06d", int(regions.indexOf("上海")) + 1);
        const QString guangdong = QString::asprintf("%06d", int(regions.indexOf("广东")) + 1);
        const QString labelled = saveSearch("标签A", "7=00 9=" + shanghai + ";" + guangdong + " 13=LA;LB");
        QVERIFY(!big.isEmpty() && !labelled.isEmpty());
        openPage();
        QVERIFY(page()->findChild<QLabel *>("lblSearch")->isVisible());
        QCOMPARE(tagButtons().size(), 2);
        QCOMPARE(tagButtons().at(0)->toolTip(), QString("持股5%以上股东"));
        QCOMPARE(tagButtons().at(0)->menu()->actions().size(), 2);
        QSignalSpy searches(page(), &holderSearchFormLO_Search::searchFinished);

        tagButtons().at(0)->click();
        QVERIFY(searched());
        QCOMPARE(searches.count(), 1);
        QCOMPARE(names(), (QStringList{"李四", "王五", "张小三"}));
        QCOMPARE(cell(2, ColDates), QString("3"));
        QCOMPARE(page()->findChild<QLineEdit *>("txtSearchArea")->text(), QString());
        // The next search (a date change) runs without the 5 % limit.
        page()->findChild<QComboBox *>("cbxDateTo")->setCurrentIndex(1);
        QVERIFY(searched());
        QCOMPARE(searches.count(), 2);
        QCOMPARE(names(), (QStringList{"李四", "王五", "张小三", "赵六", "赵六"}));
        page()->findChild<QComboBox *>("cbxDateTo")->setCurrentIndex(0);
        QVERIFY(searched());
        QCOMPARE(searches.count(), 3);

        // Labels A or B in 上海 and 广东.
        tagButtons().at(1)->click();
        QVERIFY(searched());
        QCOMPARE(searches.count(), 4);
        QCOMPARE(page()->findChild<CheckboxCombo *>("cbxHolderRegion")->currentText(), QString("上海,广东"));
        QCOMPARE(names(), (QStringList{"李四", "O'Brien Ltd"}));
        screenshot(m_tabs, "tags");

        // "清空检索": all types and regions, no keyword, every date, one search.
        page()->findChild<QLineEdit *>("txtSearchArea")->setText("x");
        page()->findChild<QPushButton *>("pBtnDefaultSearch")->click();
        QVERIFY(searched());
        QCOMPARE(searches.count(), 5);
        QCOMPARE(page()->findChild<CheckboxCombo *>("cbxHolderRegion")->currentText(), QString("全部"));
        QCOMPARE(page()->findChild<QComboBox *>("cbxDateTo")->currentIndex(), 0);
        QCOMPARE(page()->findChild<QComboBox *>("cbxDateFrom")->currentIndex(), 3);
        QCOMPARE(table()->rowCount(), 6);
    }

    // A highlighted tag names the results shown: a tag's search highlights it alone, and so does
    // the search the dialog has just saved; any other search highlights none.
    void tagHighlightFollowsSearch_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("highlighted");
        QTest::newRow("nothing more") << "" << QStringList{"大户"};
        QTest::newRow("the same tag again") << "大户" << QStringList{"大户"};
        QTest::newRow("another tag") << "机构" << QStringList{"机构"};
        QTest::newRow("a date box") << "date" << QStringList();
        QTest::newRow("a keyword search") << "keyword" << QStringList();
        QTest::newRow("清空检索") << "reset" << QStringList();
        QTest::newRow("the dialog, not saved") << "dialog" << QStringList();
        QTest::newRow("the dialog, saved") << "dialog saved" << QStringList{"小户"};
        QTest::newRow("the tag edited") << "edit" << QStringList{"大户"};
        QTest::newRow("the tag deleted") << "delete" << QStringList();
    }
    void tagHighlightFollowsSearch()
    {
        QFETCH(QString, then);
        QFETCH(QStringList, highlighted);
        saveSearch("大户", "7=00 9=000000 4=0;5");
        saveSearch("机构", "7=01 9=000000");
        openPage();
        auto tag = [&](const QString &name) { return testutil::tagNamed(page()->tagRow(), name); };
        QVERIFY(tagButtons().size() == 2 && tag("大户") && tag("机构"));
        tag("大户")->click();
        auto runDialog = [&](bool save, QAction *edit) {
            ScopedDialogRunner runner([&](QDialog &d) {
                if (save) {
                    d.findChild<QCheckBox *>("cbxSaveSearch")->click();
                    d.findChild<QLineEdit *>("lEditSearchName")->setText("小户");
                }
                d.findChild<QToolButton *>("tBtnOk")->click();
                return d.result();
            });
            if (edit)
                edit->trigger();
            else
                page()->findChild<QPushButton *>("pBtnAdvanceSearch")->click();
            QCoreApplication::processEvents();
        };
        if (tag(then))
            tag(then)->click();
        else if (then == "date")
            page()->findChild<QComboBox *>("cbxDateTo")->setCurrentIndex(1);
        else if (then == "keyword")
            QTest::keyClick(page()->findChild<QLineEdit *>("txtSearchArea"), Qt::Key_Return);
        else if (then == "reset")
            page()->findChild<QPushButton *>("pBtnDefaultSearch")->click();
        else if (then.startsWith("dialog"))
            runDialog(then.endsWith("saved"), nullptr);
        else if (then == "edit")
            runDialog(false, tag("大户")->menu()->actions().at(0));
        else if (then == "delete")
            tag("大户")->menu()->actions().at(1)->trigger();
        QCoreApplication::processEvents();
        QVERIFY(searched());
        QCOMPARE(testutil::highlightedTags(page()->tagRow()), highlighted);
        screenshot(m_tabs, "tag_highlight_" + QString(QTest::currentDataTag()).remove(',').replace(' ', '_'));
    }

    // A saved search's choices stay in the boxes when the page is hidden and shown again (a tab
    // switch), and no search of their own runs.
    void tagChoicesSurviveTabSwitch_data()
    {
        QTest::addColumn<QString>("conditions");
        QTest::addColumn<QString>("box");
        QTest::newRow("holder types") << "7=01 9=000000" << "cbxHolderType";
        QTest::newRow("regions") << "7=00 9=000001;000002" << "cbxHolderRegion";
    }
    void tagChoicesSurviveTabSwitch()
    {
        QFETCH(QString, conditions);
        QFETCH(QString, box);
        saveSearch("检索", conditions);
        openPage();
        QSignalSpy searches(page(), &holderSearchFormLO_Search::searchFinished);
        tagButtons().at(0)->click();
        QVERIFY(searched());
        const QString chosen = page()->findChild<CheckboxCombo *>(box)->currentText();
        QVERIFY(!chosen.isEmpty() && chosen != "全部");
        const QStringList shown = names();
        auto *other = new QWidget;
        m_tabs->setCurrentIndex(m_tabs->addTab(other, "其他"));
        m_tabs->setCurrentIndex(0);
        QCOMPARE(page()->findChild<CheckboxCombo *>(box)->currentText(), chosen);
        QVERIFY(searched());
        QCOMPARE(searches.count(), 1);
        QCOMPARE(names(), shown);
    }

    void deleteTag()
    {
        const QString id = saveSearch("大户", "7=00 9=000000 4=0;5");
        saveSearch("机构", "7=01 9=000000");
        openPage();
        QCOMPARE(tagButtons().size(), 2);
        const int rows = table()->rowCount();
        QAction *remove = tagButtons().at(0)->menu()->actions().at(1);
        QCOMPARE(remove->text(), QString("删除"));
        remove->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(tagButtons().size(), 1);
        QCOMPARE(tagButtons().at(0)->toolTip(), QString("机构"));
        QCOMPARE(table()->rowCount(), rows);
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM searchConditionTable WHERE id = ?", {id}), QString("0"));
        // A delete that fails keeps the tag.
        QVERIFY(fixtures::workRun("CREATE TRIGGER refuse BEFORE DELETE ON searchBaseInfoTable BEGIN SELECT RAISE(ABORT, 'no'); END"));
        tagButtons().at(0)->menu()->actions().at(1)->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(m_prompts->codes(), QStringList{"I0038"});
        QCOMPARE(tagButtons().size(), 1);
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM searchConditionTable"), QString("2"));
    }

    // The dialog's OK searches once with its conditions; saving adds a tag, editing renames it.
    void advancedSearch()
    {
        openPage();
        QSignalSpy searches(page(), &holderSearchFormLO_Search::searchFinished);
        {
            ScopedDialogRunner runner([&](QDialog &d) {
                // Opened from the page's choice.
                [&] {
                    QCOMPARE(d.findChild<CheckboxCombo *>("ccbxHolderType")->currentText(), QString("全部"));
                    QCOMPARE(d.findChild<CheckboxCombo *>("ccbxHolderRegion")->currentText(), QString("全部"));
                }();
                screenshot(&d, "advanced");
                QTest::keyClicks(d.findChild<QLineEdit *>("lEditShareholdingCountMax"), "650");
                d.findChild<QCheckBox *>("cbxSaveSearch")->click();
                d.findChild<QLineEdit *>("lEditSearchName")->setText("小户");
                d.findChild<QToolButton *>("tBtnOk")->click();
                return d.result();
            });
            page()->findChild<QPushButton *>("pBtnAdvanceSearch")->click();
        }
        QVERIFY(searched());
        QCOMPARE(searches.count(), 1);
        QCOMPARE(names(), (QStringList{"张小三", "赵六", "赵六", "O'Brien Ltd"}));
        QCOMPARE(tagButtons().size(), 1);
        QCOMPARE(tagButtons().at(0)->toolTip(), QString("小户"));
        // Edit: the saved conditions come back; a rename keeps the tag's place.
        saveSearch("之后", "7=00 9=000000");
        {
            ScopedDialogRunner runner([&](QDialog &d) {
                [&] {
                    QCOMPARE(d.findChild<QLineEdit *>("lEditShareholdingCountMax")->text(), QString("650"));
                    QCOMPARE(d.findChild<QLineEdit *>("lEditSearchName")->text(), QString("小户"));
                }();
                d.findChild<QLineEdit *>("lEditSearchName")->setText("小户2");
                d.findChild<QToolButton *>("tBtnOk")->click();
                return d.result();
            });
            tagButtons().at(0)->menu()->actions().at(0)->trigger();
        }
        QCoreApplication::processEvents();
        QVERIFY(searched());
        QCOMPARE(searches.count(), 2);
        QCOMPARE(tagButtons().size(), 1); // the page keeps its own map; "之后" shows after a reload
        QCOMPARE(tagButtons().at(0)->toolTip(), QString("小户2"));
    }

    // Regions picked in the advanced dialog show in the page's narrow region box from their start:
    // whole where they fit, else cut with "…" at their end, as a list cuts its cells; the box's
    // tooltip holds them all.
    void regionBoxShowsItsStart_data()
    {
        QTest::addColumn<QStringList>("regions");
        QTest::addColumn<bool>("cut");
        QTest::newRow("上海") << QStringList{"上海"} << false;
        QTest::newRow("北京 and 黑龙江") << QStringList{"北京", "黑龙江"} << true;
    }
    void regionBoxShowsItsStart()
    {
        QFETCH(QStringList, regions);
        QFETCH(bool, cut);
        openPage();
        ScopedDialogRunner runner([&](QDialog &d) {
            d.findChild<CheckboxCombo *>("ccbxHolderRegion")->setCheckedTexts(regions);
            d.findChild<QToolButton *>("tBtnOk")->click();
            return d.result();
        });
        page()->findChild<QPushButton *>("pBtnAdvanceSearch")->click();
        auto *box = page()->findChild<CheckboxCombo *>("cbxHolderRegion");
        const QString whole = regions.join(',');
        QCOMPARE(box->currentText(), whole);
        QCOMPARE(box->toolTip(), whole);
        auto *edit = qobject_cast<COMLineEdit *>(box->lineEdit());
        QVERIFY(edit);
        const QString shown = edit->shownText();
        if (cut) {
            QVERIFY2(shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1)) && shown.size() > 1,
                     qPrintable(shown));
        } else {
            QCOMPARE(shown, whole);
        }
        QVERIFY(edit->fontMetrics().horizontalAdvance(shown) <= edit->contentsRect().width());
        screenshot(m_tabs, "region-box-" + QString::number(regions.size()));
    }

    void holderLink()
    {
        openPage();
        const int r = names().indexOf("张小三");
        for (int pass = 0; pass < 2; ++pass) {
            COMTableWidget *overlay = table()->frozenTableWidget();
            const QRect rect = overlay->visualItemRect(overlay->item(r, ColName));
            QTest::mouseClick(overlay->viewport(), Qt::LeftButton, {}, rect.center());
            QCOMPARE(m_tabs->count(), 2);
            QCOMPARE(m_tabs->tabText(1), QString("【张小三】 股东信息 "));
            QCOMPARE(m_tabs->currentIndex(), 1);
            m_tabs->setCurrentIndex(0);
        }
        auto *tab = qobject_cast<holderInfoFormLO *>(m_tabs->widget(1));
        QVERIFY(tab);
        // Another column opens nothing.
        const QRect other = table()->visualItemRect(table()->item(r, ColTotal));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, other.center());
        QCOMPARE(m_tabs->count(), 2);
    }

    void refreshSignal()
    {
        openPage();
        QSignalSpy searches(page(), &holderSearchFormLO_Search::searchFinished);
        QVERIFY(QMetaObject::invokeMethod(m_frame, "doRefreshHolderListSignal"));
        QVERIFY(searched());
        QCOMPARE(searches.count(), 1);
    }

    // Three quick clicks in an open filter list while a search runs (here it waits for another
    // program that holds the company database, as a search of a large company reads for seconds):
    // each tick shows at once and none is lost or turned around; the page says that it searches and
    // keeps drawing; one search comes after the third click, and its result is that of the final
    // choice.
    void clicksWhileSearching_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("clicks");
        // The entries ("全部" aside) the clicks leave ticked: these, or with `allBut` every other one.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("allBut");
        QTest::addColumn<QString>("shot");
        QTest::newRow("股东性质: 全部 off, 社保基金 and 一般机构法人 on")
            << "cbxHolderType" << QStringList{"全部", "社保基金", "一般机构法人"} << QStringList{"一般机构法人", "社保基金"}
            << false << "types-two";
        QTest::newRow("股东性质: 个人 off, on, off")
            << "cbxHolderType" << QStringList{"个人", "个人", "个人"} << QStringList{"个人"} << true << "types-one-off";
        QTest::newRow("股东地域: 北京 off, 上海 off, 北京 on")
            << "cbxHolderRegion" << QStringList{"北京", "上海", "北京"} << QStringList{"上海"} << true << "regions";
    }
    void clicksWhileSearching()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, entries);
        QFETCH(bool, allBut);
        QFETCH(QString, shot);
        openPage();
        const QStringList before = keysOf(page()->searchResult());
        QVERIFY(before.size() > 2000);
        auto *filter = page()->findChild<CheckboxCombo *>(box);
        QWidget *list = filter->view()->window();
        testutil::clickInWindow(filter->lineEdit(), filter->lineEdit()->rect().center());
        QVERIFY(waitFor([list] { return list->isVisible(); }, 2000));

        const QString file = g_workDb.databaseName();
        // A search waits for the other program as long as the work connection would (a minute
        // here: it is let go long before).
        sqlite3_busy_timeout(sqliteHandle(g_workDb), 60000);
        fixtures::DatabaseLockHolder other(file, 60000);
        QVERIFY(other.locked());
        QSignalSpy searches(page(), &holderSearchFormLO_Search::searchFinished);
        for (const QString &entry : clicks) {
            const int row = filter->findText(entry);
            QVERIFY(row >= 0);
            const QModelIndex index = filter->model()->index(row, filter->modelColumn());
            filter->view()->scrollTo(index);
            const int was = index.data(Qt::CheckStateRole).toInt();
            testutil::clickInWindow(filter->view()->viewport(), filter->view()->visualRect(index).center());
            QVERIFY2(index.data(Qt::CheckStateRole).toInt() != was, qPrintable(entry + ": the click was lost"));
        }
        QVERIFY(list->isVisible());
        // Still held: nothing of the clicks waited for the other program.
        QVERIFY(!fixtures::anotherWriterGetsIn(file));
        QCOMPARE(searches.count(), 0);

        // What the user sees meanwhile: the ticks as the clicks left them, drawn; "正在查询…" over
        // the rows shown before, and the spinner over the table.
        QStringList ticked;
        for (int r = 1; r < filter->count(); ++r)
            if (entries.contains(filter->itemText(r)) != allBut)
                ticked << filter->itemText(r);
        QCOMPARE(filter->checkedTexts(), ticked);
        QCOMPARE(filter->isAllChecked(), ticked.size() == filter->count() - 1);
        QVERIFY(page()->searching());
        QCOMPARE(countLine(), QString("正在查询…"));
        QVERIFY(spinner() && spinner()->isVisible());
        QCOMPARE(keysOf(page()->searchResult()), before);
        QTest::qWait(50); // the window and the list are drawn
        const QRect area = QRect(m_tabs->mapToGlobal(QPoint(0, 0)), m_tabs->size()).united(list->geometry());
        const QImage screen = QGuiApplication::primaryScreen()
                                  ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        QVERIFY(screen.save(testutil::outputDir("holdersearch") + "/clicks-while-searching-" + shot + ".png"));
        const QString ticks = testutil::tickBoxesShown(screen, area.topLeft(), filter);
        QVERIFY2(ticks.isEmpty(), qPrintable(ticks));

        // The other program lets go: one search, for the final choice.
        other.release();
        QVERIFY(searched());
        QVERIFY(waitFor([this] { return !runner()->running(); }));
        QCoreApplication::processEvents();
        QCOMPARE(searches.count(), 1);
        QVERIFY(!spinner()->isVisible());
        QCOMPARE(filter->checkedTexts(), ticked);
        HolderSearchCriteria choice;
        choice.typeCodes = page()->findChild<CheckboxCombo *>("cbxHolderType")->isAllChecked()
            ? QStringList{"00"}
            : page()->findChild<CheckboxCombo *>("cbxHolderType")->checkedKeys();
        choice.regionNames = page()->findChild<CheckboxCombo *>("cbxHolderRegion")->isAllChecked()
            ? QStringList{"全部"}
            : page()->findChild<CheckboxCombo *>("cbxHolderRegion")->checkedTexts();
        const QStringList dates = fixtures::benchDates(6);
        choice.dateFrom = dates.first();
        choice.dateTo = dates.last();
        const QList<HolderSearchResultItem *> expected = dbholdersearch().getSearchList(choice);
        const QStringList wanted = keysOf(expected);
        qDeleteAll(expected);
        QVERIFY(!wanted.isEmpty() && wanted != before);
        QCOMPARE(keysOf(page()->searchResult()), wanted);
        QCOMPARE(countLine(), QString("显示至%1条 / 共%2条").arg(table()->rowCount()).arg(wanted.size()));
        QCOMPARE(m_prompts->messages.size(), 0);
        filter->hidePopup();
    }

    // A search that cannot read: the rows read before go and the count line says that none could
    // be read, the user is told why once, and the next search shows its rows again; a damaged page
    // found by the search marks the file damaged.
    void searchUnread_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("another program holds the company database") << false;
        QTest::newRow("a damaged page") << true;
    }
    void searchUnread()
    {
        QFETCH(bool, damaged);
        const QString file = g_workDb.databaseName();
        if (damaged) {
            // The index the search reads the whole range through.
            g_workDb.close();
            QVERIFY(fixtures::damageIndexRoot(file, "idx_holdingDetailTable_stockCode_date_holderId_figures"));
            QVERIFY(g_workDb.open());
            dbhealth::workDatabaseOpened(g_workDb);
        }
        dbhealth::setTelling(true);
        const auto quiet = qScopeGuard([] { dbhealth::setTelling(false); });
        openPage();
        if (damaged) {
            backToEventLoop();
            QCOMPARE(m_prompts->codes(), QStringList{"E0131"});
            QVERIFY(dbhealth::isDamaged());
            QCOMPARE(table()->rowCount(), 0);
            QCOMPARE(countLine(), getMessageText("E0130"));
            QVERIFY(!spinner()->isVisible());
            fixtures::clearWorkDatabaseDamage();
            return;
        }
        QCOMPARE(table()->rowCount(), 6);
        sqlite3_busy_timeout(sqliteHandle(g_workDb), 300);
        {
            fixtures::DatabaseLockHolder other(file, 60000);
            QVERIFY(other.locked());
            QTest::mouseClick(page()->findChild<QToolButton *>("searchButton"), Qt::LeftButton);
            QVERIFY(page()->searching());
            QVERIFY(searched());
            backToEventLoop();
            QCOMPARE(m_prompts->codes(), QStringList{"E0130"});
            QVERIFY2(m_prompts->messages.at(0).text.contains("正被其他程序使用"), qPrintable(m_prompts->messages.at(0).text));
            QCOMPARE(table()->rowCount(), 0);
            QCOMPARE(countLine(), getMessageText("E0130"));
            QVERIFY(!spinner()->isVisible());
            other.release();
        }
        m_prompts->clear();
        QSignalSpy searches(page(), &holderSearchFormLO_Search::searchFinished);
        QTest::mouseClick(page()->findChild<QToolButton *>("searchButton"), Qt::LeftButton);
        QVERIFY(searched());
        QCOMPARE(searches.count(), 1);
        QCOMPARE(m_prompts->codes(), QStringList());
        QCOMPARE(table()->rowCount(), 6);
        QCOMPARE(countLine(), QString("显示至6条 / 共6条"));
    }

    // A choice searched while another program holds the company database (个人 unticked): the
    // search fails after one busy wait, and the rows of the choice before are not left as its
    // result. The count line says that the holders could not be read, an action over "the
    // result" takes none of them (it searches again, and says why that failed), and once the
    // other program has let go a search shows the choice's result, which the action then takes.
    void failedSearchLeavesNoFormerRows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("导出Excel") << "btnExportExcel";
        QTest::newRow("关注股东") << "FocusHolders";
        QTest::newRow("添加到分组") << "btnAddGroup";
        QTest::newRow("发送问候短信") << "btnSendSmsInfo";
    }
    void failedSearchLeavesNoFormerRows()
    {
        QFETCH(QString, button);
        dbhealth::setTelling(true);
        const auto quiet = qScopeGuard([] { dbhealth::setTelling(false); });
        openPage();
        QCOMPARE(table()->rowCount(), 6);
        const QString path = m_company->filePath("out/holders.xlsx");
        QDir().mkpath(m_company->filePath("out"));
        QStringList recipients;
        QStringList dialogs;
        ScopedDialogRunner groupDialog([&](QDialog &d) {
            dialogs << d.metaObject()->className();
            return int(QDialog::Rejected);
        });
        // The holders the action took, by name.
        const auto acted = [&]() -> QStringList {
            QStringList names;
            if (button == "btnExportExcel") {
                Xlsx::Document written(path);
                for (int r = 2; written.isLoadPackage() && !written.read(r, 2).toString().isEmpty(); ++r)
                    names << written.read(r, 2).toString();
            } else if (button == "FocusHolders") {
                names = fixtures::workColumn("SELECT accountName FROM focusHolderTable");
            } else if (button == "btnAddGroup") {
                names = fixtures::workColumn("SELECT accountName FROM wkSelectedHolderDetailTable");
            } else {
                names = recipients;
            }
            names.sort();
            return names;
        };
        const auto press = [&] {
            if (button == "btnExportExcel") {
                m_prompts->chooseNext(path);
                m_prompts->answerNext(PROMPT_CANCEL); // "确    定" rather than opening the file
            }
            click(qPrintable(button));
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *sms = qobject_cast<sendSmsMsgPopForm *>(w); sms && sms->isVisible()) {
                    for (int r = 0; r < sms->recipientTable()->rowCount(); ++r)
                        if (auto *name = qobject_cast<QLineEdit *>(sms->recipientTable()->cellWidget(r, 1)))
                            recipients << name->text();
                    sms->close();
                }
        };

        auto *types = page()->findChild<CheckboxCombo *>("cbxHolderType");
        QStringList others;
        for (int r = 1; r < types->count(); ++r)
            if (types->itemText(r) != "个人")
                others << types->itemText(r);
        const int busyMs = 1000;
        sqlite3_busy_timeout(sqliteHandle(g_workDb), busyMs);
        {
            fixtures::DatabaseLockHolder other(g_workDb.databaseName(), 60000);
            QVERIFY(other.locked());
            QElapsedTimer clock;
            clock.start();
            types->setCheckedTexts(others);
            QVERIFY(page()->searching());
            QVERIFY(waitFor([this] { return !page()->searching(); }, 30000));
            const qint64 failedMs = clock.elapsed();
            qInfo("the search failed %lld ms after the choice (busy time %d ms)", failedMs, busyMs);
            backToEventLoop();
            QCOMPARE(m_prompts->codes(), QStringList{"E0130"});
            QVERIFY2(m_prompts->messages.at(0).text.contains("正被其他程序使用"), qPrintable(m_prompts->messages.at(0).text));
            QCOMPARE(table()->rowCount(), 0);
            QCOMPARE(countLine(), getMessageText("E0130"));
            QVERIFY(page()->searchResult().isEmpty());
            if (button == "btnExportExcel")
                screenshot(m_tabs, "failed-search");

            // The action takes nothing: it searches again, which fails and says why.
            m_prompts->clear();
            clock.restart();
            press();
            QVERIFY(waitFor([this] { return !page()->searching(); }, 30000));
            qInfo("the action's search failed %lld ms after the click", clock.elapsed());
            backToEventLoop();
            QCOMPARE(m_prompts->codes(), QStringList{"E0130"});
            QVERIFY(m_prompts->fileDialogs.isEmpty());
            QCOMPARE(dialogs, QStringList());
            QCOMPARE(acted(), QStringList());
            QCOMPARE(countLine(), getMessageText("E0130"));
            other.release();
        }

        // The other program has let go: a search shows the choice's result, and the action takes it.
        m_prompts->clear();
        QTest::mouseClick(page()->findChild<QToolButton *>("searchButton"), Qt::LeftButton);
        QVERIFY(searched());
        HolderSearchCriteria choice;
        choice.typeCodes = types->checkedKeys();
        choice.regionNames = QStringList{"全部"};
        choice.dateFrom = page()->findChild<QComboBox *>("cbxDateFrom")->currentText();
        choice.dateTo = page()->findChild<QComboBox *>("cbxDateTo")->currentText();
        const QList<HolderSearchResultItem *> expected = dbholdersearch().getSearchList(choice);
        QStringList wanted;
        for (const HolderSearchResultItem *r : expected)
            wanted << r->accountName;
        qDeleteAll(expected);
        wanted.sort();
        QVERIFY(!wanted.isEmpty() && wanted.size() < 6);
        QCOMPARE(countLine(), QString("显示至%1条 / 共%1条").arg(wanted.size()));
        press();
        QCOMPARE(acted(), wanted);
        QCOMPARE(dialogs, QStringList(button == "btnAddGroup" ? QStringList{"AddGroupPopForm"} : QStringList()));
    }

    // A result that comes while an action over the rows shown has its dialog open waits for the
    // action's end: the action acts on the rows it was started over.
    void resultWaitsForAction()
    {
        openPage();
        const QStringList before = names();
        QStringList namesInDialog;
        bool searchedMeanwhile = false;
        ScopedDialogRunner dialogs([&](QDialog &) {
            page()->findChild<CheckboxCombo *>("cbxHolderRegion")->setCheckedTexts({"上海"});
            searchedMeanwhile = waitFor([this] { return !runner()->running(); });
            QCoreApplication::processEvents();
            namesInDialog = names();
            return int(QDialog::Rejected);
        });
        click("btnAddGroup");
        QVERIFY(searchedMeanwhile);
        QCOMPARE(namesInDialog, before);
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM wkSelectedHolderDetailTable"), QString("6"));
        QVERIFY(!page()->searching());
        QCOMPARE(names(), (QStringList{"王五", "O'Brien Ltd"}));
    }

    // Holders followed while a search runs: the result that comes shows them followed, also when
    // the search had read the follows before (here it has read everything when the follow is
    // saved, its result not shown yet).
    void followWhileSearching()
    {
        openPage();
        const auto searchConnection = &TestWebHolderSearch::searchConnectionOpen;
        QSignalSpy searches(page(), &holderSearchFormLO_Search::searchFinished);
        {
            fixtures::DatabaseLockHolder other(g_workDb.databaseName(), 60000);
            QVERIFY(other.locked());
            page()->findChild<CheckboxCombo *>("cbxHolderRegion")->setCheckedTexts({"上海"});
            QVERIFY(page()->searching());
            // The search's thread waits for the other program on its connection.
            QVERIFY(waitFor(searchConnection));
            other.release();
        }
        // Its search read to the end and gave up its connection; this thread has not seen the result.
        for (int i = 0; i < 4000 && searchConnection(); ++i)
            QThread::msleep(5);
        QVERIFY(!searchConnection());
        click("FocusHolders"); // over the six rows shown, all checked
        QCOMPARE(m_prompts->codes(), QStringList{"I0035"});
        QVERIFY(searched());
        QCOMPARE(searches.count(), 1);
        QCOMPARE(names(), (QStringList{"★ 王五", "★ O'Brien Ltd"}));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM focusHolderTable WHERE userId = 'P1'"), QString("5")); // 赵六 once
    }

    // 关注股东 and 导出Excel clicked while a search runs (its reads slowed beside the window, as a
    // search of a large company reads for seconds). The company database keeps a rollback
    // journal, so the search's reading would hold off every write of the click (its usage event,
    // the follows, the remembered folder): the search gives way instead, as to a new choice. The
    // click starts at once, its writes succeed, and the search then runs again: its result is that
    // of the choice, with what the click wrote.
    void clicksThatWriteWhileSearching_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("code");
        QTest::newRow("关注股东") << "FocusHolders" << "股东信息检索--批量关注股东" << "I0035";
        QTest::newRow("导出Excel") << "btnExportExcel" << "股东信息查询--导出Excel" << "I0016";
    }
    void clicksThatWriteWhileSearching()
    {
        QFETCH(QString, button);
        QFETCH(QString, event);
        QFETCH(QString, code);
        openPage();
        QSet<QString> checkedHolders;
        for (int r = 0; r < table()->rowCount(); ++r)
            if (box(r)->isChecked())
                checkedHolders.insert(cell(r, ColHolderId));
        QVERIFY(!checkedHolders.isEmpty());
        const int before = page()->searchResult().size();
        const QString path = m_company->filePath("out/holders.xlsx");
        QDir().mkpath(m_company->filePath("out"));

        // One holder type off: every holding of the range is read in one pass, which the search's
        // connection holds the file for.
        auto *types = page()->findChild<CheckboxCombo *>("cbxHolderType");
        QStringList others;
        for (int r = 1; r < types->count(); ++r)
            if (types->itemText(r) != "个人")
                others << types->itemText(r);
        fixtures::slowReadsBeside(10);
        const auto fast = qScopeGuard([] { fixtures::slowReadsBeside(0); });
        QSignalSpy searches(page(), &holderSearchFormLO_Search::searchFinished);
        types->setCheckedTexts(others);
        QVERIFY(page()->searching());
        // Its thread reads the holdings (its schema and first look-ups take some twenty reads,
        // the whole search some three hundred and fifty): no write could commit now.
        QVERIFY(waitFor([] { return fixtures::readsBeside() >= 40; }));
        QVERIFY(!fixtures::anotherWriterGetsIn(g_workDb.databaseName(), true));

        // A write that met the search's lock would give up after this (as under another program's
        // lock), and the click's later writes at once.
        sqlite3_busy_timeout(sqliteHandle(g_workDb), 200);
        FirstPromptClock prompts;
        if (button == "btnExportExcel") {
            prompts.chooseNext(path);
            prompts.answerNext(PROMPT_CANCEL); // "确    定" rather than opening the file
        }
        prompts.clock.start();
        click(qPrintable(button));
        const qint64 clickMs = prompts.clock.elapsed();
        // Started at once (a write that waited for the search would have stood still for it), and done.
        QVERIFY2(prompts.firstMs >= 0 && prompts.firstMs < 500, qPrintable(QString::number(prompts.firstMs)));
        QCOMPARE(prompts.codes(), QStringList{code});
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM buriedPointTable WHERE clickButtonName = ?", {event}), QString("1"));
        if (button == "FocusHolders") {
            QCOMPARE(fixtures::workText("SELECT COUNT(DISTINCT holderId) FROM focusHolderTable WHERE userId = 'P1'"),
                     QString::number(checkedHolders.size()));
        } else {
            QCOMPARE(fixtures::workText("SELECT fieldValue FROM fileUrlTable WHERE fieldName = 'exportExcelUrl'"),
                     m_company->filePath("out") + "/");
            Xlsx::Document written(path);
            QVERIFY(written.isLoadPackage());
            // The rows shown when it was clicked: every one of the result before (全选).
            QCOMPARE(written.read(before + 1, 1).toLongLong(), qint64(before));
            QVERIFY(written.read(before + 2, 1).toString().isEmpty());
        }

        // The search runs again after the click's writes; its result is the choice's.
        fixtures::slowReadsBeside(0);
        QVERIFY(searched());
        QCOMPARE(searches.count(), 1);
        HolderSearchCriteria choice;
        choice.typeCodes = types->checkedKeys();
        choice.regionNames = QStringList{"全部"};
        const QStringList dates = fixtures::benchDates(6);
        choice.dateFrom = dates.first();
        choice.dateTo = dates.last();
        const QList<HolderSearchResultItem *> expected = dbholdersearch().getSearchList(choice);
        const QStringList wanted = keysOf(expected);
        QSet<QString> followedThere;
        for (const HolderSearchResultItem *r : expected)
            if (r->hasFoucs == "1")
                followedThere.insert(r->holderId);
        qDeleteAll(expected);
        QVERIFY(!wanted.isEmpty() && wanted.size() < before);
        QCOMPARE(keysOf(page()->searchResult()), wanted);
        if (button == "FocusHolders") {
            QVERIFY(!followedThere.isEmpty());
            for (const HolderSearchResultItem *r : page()->searchResult())
                QCOMPARE(r->hasFoucs == "1", checkedHolders.contains(r->holderId));
        }
        QCOMPARE(prompts.codes(), QStringList{code});
        qInfo("the click took %lld ms, its first message or dialog came after %lld ms", clickMs, prompts.firstMs);
    }

    // A search that fails under another program's lock while an export of another tab runs (a
    // second holder search page, whose export reads nothing of the company database while it
    // writes): the failure is the search's alone. The export writes its file and says "导出完成。";
    // the search's page shows that its holders could not be read and tells why once the export
    // has ended.
    void searchFailsBesideAnExport()
    {
        // Enough rows that the export lets events through more than once while it writes.
        QVERIFY(fixtures::seedSearchHolders(1100));
        openPage();
        auto *second = new holderSearchFormLO(m_tabs);
        m_tabs->addTab(second, QStringLiteral("    股东信息查询"));
        m_tabs->setCurrentWidget(second);
        QVERIFY(waitFor([second] { return !second->page()->searching(); }));
        QVERIFY(table()->rowCount() > 0);
        const QString path = m_company->filePath("beside/holders.xlsx");
        QDir().mkpath(m_company->filePath("beside"));
        dbhealth::setTelling(true);
        const auto quiet = qScopeGuard([] { dbhealth::setTelling(false); });

        sqlite3_busy_timeout(sqliteHandle(g_workDb), 100);
        fixtures::DatabaseLockHolder other(g_workDb.databaseName(), 60000);
        QVERIFY(other.locked());
        // Inside the export's work (the first moment it lets events through): the first page
        // searches again, and this thread goes on only once that search has failed beside it.
        bool searchedBeside = false;
        QTimer::singleShot(0, page(), [&] {
            QVERIFY(longwork::running());
            sqlite3_busy_timeout(sqliteHandle(g_workDb), 100); // the search waits that long for the lock
            page()->doSearch();
            bool opened = false;
            for (int i = 0; i < 2000 && !(opened = searchConnectionOpen()); ++i)
                QThread::msleep(1);
            for (int i = 0; i < 2000 && searchConnectionOpen(); ++i)
                QThread::msleep(1);
            QThread::msleep(20); // its result is posted to this thread
            searchedBeside = opened && !searchConnectionOpen() && page()->searching();
        });
        m_prompts->chooseNext(path);
        m_prompts->answerNext(PROMPT_CANCEL); // "确    定" rather than opening the file
        second->page()->findChild<QToolButton *>("btnExportExcel")->click();
        QVERIFY(searchedBeside);
        QCOMPARE(m_prompts->codes().value(0), QString("I0016"));
        Xlsx::Document written(path);
        QVERIFY(written.isLoadPackage());
        QCOMPARE(written.read(1107, 1).toLongLong(), 1106LL);

        QVERIFY(searched());
        QVERIFY(waitFor([this] { return m_prompts->codes().size() == 2; }, 3000));
        QCOMPARE(m_prompts->codes(), (QStringList{"I0016", "E0130"}));
        QVERIFY2(m_prompts->messages.at(1).text.contains("正被其他程序使用"), qPrintable(m_prompts->messages.at(1).text));
        QCOMPARE(table()->rowCount(), 0);
        QCOMPARE(countLine(), getMessageText("E0130"));
        other.release();
    }

    void exportWorkbook_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("全选: every result, also rows not loaded") << true;
        QTest::newRow("three checked rows in table order") << false;
    }
    void exportWorkbook()
    {
        QFETCH(bool, whole);
        QVERIFY(fixtures::seedSearchHolders(100));
        QVERIFY(fixtures::workRun("UPDATE holderInfoTable SET currentAddress = '北京' || char(28) || '市' WHERE holderId = 1"));
        QVERIFY(fixtures::workRun("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, focusDateTime, "
                                  "holderId) VALUES ('C1', '张小三', 'P1', '000001', '', 1)"));
        openPage();
        QCOMPARE(table()->rowCount(), 40);
        if (!whole) {
            while (table()->rowCount() < 106)
                scrollToBottom();
            selectAll()->click();
            table()->sortItems(ColTotal, Qt::AscendingOrder);
            for (const QString &name : {QString("王五"), QString("★ 张小三"), QString("O'Brien Ltd")})
                box(names().indexOf(name))->click();
        }
        const QString path = m_company->filePath("out/holders.xlsx");
        QDir().mkpath(m_company->filePath("out"));
        m_prompts->chooseNext(path);
        m_prompts->answerNext(PROMPT_CANCEL); // "确    定" rather than opening the file
        click("btnExportExcel");
        QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
        QCOMPARE(m_prompts->fileDialogs.at(0).caption, QString("导出股东信息文件"));
        QVERIFY(m_prompts->fileDialogs.at(0).dir.endsWith("股东基本信息列表.xlsx"));
        QCOMPARE(fixtures::workText("SELECT fieldValue FROM fileUrlTable WHERE fieldName = 'exportExcelUrl'"),
                 m_company->filePath("out") + "/");
        QVERIFY(!page()->findChild<QWidget *>("progressBar")->isVisible());

        Xlsx::Document in(path);
        QVERIFY(in.isLoadPackage());
        QCOMPARE(in.sheetNames(), QStringList{"股东基本信息列表"});
        QCOMPARE(in.read(1, 1).toString(), QString("序号"));
        QCOMPARE(in.read(1, 5).toString(), QString("最新持股\n数量(股)"));
        QCOMPARE(in.read(1, 15).toString(), QString("地域"));
        QMap<QString, int> rowOf;
        int last = 1;
        while (!in.read(last + 1, 1).toString().isEmpty()) {
            ++last;
            QCOMPARE(in.read(last, 1).toLongLong(), qint64(last - 1));
            rowOf.insert(in.read(last, 2).toString(), last);
        }
        QCOMPARE(last - 1, whole ? 106 : 3);
        // The follow mark is not exported; empty phones and addresses read "--".
        QVERIFY(rowOf.contains("张小三"));
        const int z = rowOf.value("张小三");
        QCOMPARE(in.read(z, 5).toLongLong(), 600LL);
        QCOMPARE(in.read(z, 6).toDouble(), 6.0);
        QCOMPARE(in.read(z, 8).toString(), QString("4"));
        QCOMPARE(in.cellAt(z, 8).cellType(), Xlsx::CellType::Number); // the number of dates is a number
        QCOMPARE(in.cellAt(z, 8).format().horizontalAlignment(), Xlsx::Format::AlignHCenter);
        QCOMPARE(in.cellAt(z, 4).cellType(), Xlsx::CellType::String); // a date stays text
        QCOMPARE(in.read(z, 10).toString(), QString("2024-12-31等 3期"));
        QCOMPARE(in.read(z, 13).toString(), QString("13900000001"));
        QCOMPARE(in.read(z, 14).toString(), QString("北京市"));
        QCOMPARE(in.read(z, 15).toString(), QString("北京"));
        const int w = rowOf.value("王五");
        QCOMPARE(in.read(w, 7).toLongLong(), 200LL);
        QCOMPARE(in.read(w, 14).toString(), QString("--"));
        QCOMPARE(in.read(rowOf.value("O'Brien Ltd"), 3).toString(), QString("[A],[B]"));
        if (whole) {
            QCOMPARE(in.read(2, 2).toString(), QString("检索股东100"));
            QVERIFY(rowOf.contains("检索股东1")); // a row never loaded into the table
        } else {
            // In the table's order: smallest holding first.
            QCOMPARE(in.read(2, 2).toString(), QString("O'Brien Ltd"));
            QCOMPARE(in.read(4, 2).toString(), QString("王五"));
        }
    }

    // The export's dialog and its "导出完成" box as the program shows them over the page's
    // white style sheet: their own look, framed buttons (build/test-output/holdersearch/).
    void exportPromptsKeepTheirLook()
    {
        QVERIFY(fixtures::seedSearchHolders(3));
        openPage();
        const QString path = m_company->filePath("look/holders.xlsx");
        QDir().mkpath(m_company->filePath("look"));
        testutil::PromptLook look("holdersearch");
        look.chooseNext(path);
        look.pressNext(QString::fromUtf8(PROMPT_OK_TEXT)); // "确    定" rather than opening the file
        click("btnExportExcel");
        QCOMPARE(look.seen.size(), 2);
        QCOMPARE(look.seen.at(0).kind, QStringLiteral("files"));
        QCOMPARE(look.seen.at(1).buttons, (QStringList{"打开文件", QString::fromUtf8(PROMPT_OK_TEXT)}));
        QVERIFY2(look.faults().isEmpty(), qPrintable(look.faults().join('\n')));
        QVERIFY(QFileInfo::exists(path));
    }

    void exportNothingChecked()
    {
        openPage();
        selectAll()->click();
        click("btnExportExcel");
        QCOMPARE(m_prompts->codes(), QStringList{"E0009"});
        QVERIFY(m_prompts->fileDialogs.isEmpty());
    }

    void exportFails()
    {
        openPage();
        m_prompts->chooseNext(m_company->filePath("missing/sub/holders.xlsx"));
        click("btnExportExcel");
        QCOMPARE(m_prompts->codes(), QStringList{"I0038"});
        QCOMPARE(m_prompts->messages.at(0).arg1, QString("导出"));
        QVERIFY(!page()->findChild<QWidget *>("progressBar")->isVisible());
    }
};

LUMO_TEST_MAIN(TestWebHolderSearch)
#include "tst_web_holdersearch.moc"
