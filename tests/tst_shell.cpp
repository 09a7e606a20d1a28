// The main window: first page, tiles and their data tests, tab rules, the share-class switch,
// the label-match indicator, the close question and the restart code.
#include "testutil/testutil.h"
#include "fixtures/companydb.h"
#include "fixtures/netfixtures.h"
#include "fixtures/shellfixture.h"

#include "app/centerwindow.h"
#include "app/mainwindow.h"
#include "app/pageregistry.h"
#include "app/settingmenu.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "framer/fnavgationbar.h"
#include "framer/ftitlebar.h"
#include "framer/tabhost.h"
#include "forms/login/checkupdatepopform.h"
#include "InterfaceHttps/lumoversionhttp.h"
#include "serviceemulator.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QWindow>
#include <memory>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Declared at global scope because a declaration inside the unnamed namespace below would name a
// different, undefined function.
void lumoInitResources();

using emulator::Fault;
using emulator::ServiceEmulator;

namespace {
// Titles are returned untrimmed. Main pages carry leading spaces in their tab text, so the
// expected strings in the tests must match that padding exactly.
QStringList tabTitles(QTabWidget *tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// Uses isHidden() instead of isVisible(): most tests never show the window, and a child of an
// unshown window is never visible, while isHidden() still tells which tiles were switched off.
// Keys come in the bar's own order, so a caller that doesn't care about order has to sort them.
QStringList visibleTiles(MainWindow *w)
{
    QStringList keys;
    const auto tiles = w->centerWindowWidget()->navgationBar()->tiles();
    for (QPushButton *tile : tiles)
        if (!tile->isHidden())
            keys << tile->objectName();
    return keys;
}

// A secondary page that records the refresh calls the main window makes on it.
class ProbePage : public QWidget
{
    Q_OBJECT
public:
    // Both slots add to the same counter, so a test that expects 1 also proves that the window did
    // not call both of them for a single event.
    int refreshes = 0;
public slots:
    // This type is private to the test, so the window can reach the two slots only through the
    // meta-object, by name. Renaming either one, or moving it out of the slots section, would stop
    // it from being counted.
    void doRefresh() { ++refreshes; }
    void refreshFocusState() { ++refreshes; }
};
} // namespace

// Qt Test runs initTestCase() once, then init() and cleanup() around every test function and every
// data row, so each row starts with its own database, settings state and window. The static hooks
// on MainWindow and the page registry are not reset between rows; a test that changes one has to
// put it back itself.
class TestShell : public QObject
{
    Q_OBJECT
private:
    // Holds the company database files, so it must outlive the open connection.
    QTemporaryDir *m_dir = nullptr;
    // Records the prompts raised during a test and supplies scripted answers. A new one per row
    // means that messages never carry over.
    ScriptedPromptHandler *m_prompts = nullptr;

    // initMain is invoked by name and, being on the same thread, runs before this returns. It
    // picks the first page from the rows in the database, so a test must add its rows before
    // calling this.
    MainWindow *openWindow()
    {
        MainWindow *w = MainWindow::getInstance();
        QMetaObject::invokeMethod(w, "initMain");
        return w;
    }

private slots:
    void initTestCase()
    {
        lumoInitResources();
        MainWindow::setStartDelay(-1);
        // Keeps the window from sending its own requests at start, so the tests need no service
        // unless they set one up themselves.
        MainWindow::setStartupRequestsEnabled(false);
        // Claims success without launching anything, so no test starts a browser or another
        // program on the desktop.
        MainWindow::setUrlOpener([](const QUrl &) { return true; });
    }

    void init()
    {
        m_dir = new QTemporaryDir;
        QString error;
        QVERIFY2(fixtures::openShellCompanyDatabase(m_dir->path(), &error), qPrintable(error));
        // Both share classes are configured so that the share-class selector is offered;
        // modeSwitch() depends on it being there.
        fixtures::configureShellCompany(SHARE_STRUCTURE_AB);
        // labelIndicator() writes this file. Without the removal, a later row would read the flags
        // of an earlier one, and the row that expects no file would fail.
        QFile::remove(getSettingsFilePath());
        m_prompts = new ScriptedPromptHandler;
    }

    // Tears down in reverse order of use: the window first, while the database its pages read is
    // still open, then the prompt handler, then the connection, and last the directory that holds
    // the files.
    void cleanup()
    {
        delete MainWindow::getInstance();
        // No event loop runs between tests, so pages released with deleteLater() would linger.
        // Delivering the deferred deletes here destroys them while the database is still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_prompts;
        fixtures::closeCompanyDatabase();
        delete m_dir;
    }

    // The first page depends on whether the register has rows: with 3 rows the overview opens and
    // tile 0 is checked, with none data management opens and tile 6 is checked.
    void firstPage_data()
    {
        QTest::addColumn<int>("holdingRows");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("formName");
        QTest::addColumn<int>("checkedTile");
        QTest::newRow("register data: overview") << 3 << "    股东基本概况" << "newHolderInfoFormLO" << 0;
        QTest::newRow("no register data: data management") << 0 << "    股东数据管理" << "holderDataManageFormLO" << 6;
    }
    void firstPage()
    {
        QFETCH(int, holdingRows);
        QVERIFY(fixtures::addShellRows(fixtures::kShellACode, holdingRows, 0));
        MainWindow *w = openWindow();
        QFETCH(QString, title);
        QFETCH(QString, formName);
        QFETCH(int, checkedTile);
        // Comparing the whole list also proves that exactly one tab is open at start.
        QCOMPARE(tabTitles(w->tabs()), QStringList{title});
        QCOMPARE(g_appConfig->currentFormName, formName);
        QCOMPARE(w->centerWindowWidget()->navgationBar()->checkedIndex(), checkedTile);
        QCOMPARE(w->windowTitle(), g_appConfig->productTitle);
        QVERIFY(m_prompts->messages.isEmpty());
        // A page whose subsystem is not installed says so plainly.
        QCOMPARE(w->tabs()->widget(0)->objectName(), QStringLiteral("unavailablePage"));
        QVERIFY(w->tabs()->widget(0)->findChild<QLabel *>() != nullptr);
    }

    // An empty code list means that the slot must raise no prompt. formName is the page the
    // application remembers, which is not always the page on show, as the last row demonstrates.
    void tiles_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("holdingRows");
        QTest::addColumn<int>("creditRows");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("overview with rows") << "doLatestShareholderProfile" << 2 << 0 << "    股东基本概况"
                                            << "newHolderInfoFormLO" << QStringList();
        // When a page lacks the data it needs, data management opens in its place and a message
        // says why. The code differs with what is missing: I0023, I0024 or I0040 in these rows.
        QTest::newRow("overview without rows") << "doLatestShareholderProfile" << 0 << 0 << "    股东数据管理"
                                               << "holderDataManageFormLO" << QStringList{"I0023"};
        QTest::newRow("comparison") << "doShareholdersComparisonAnalysis" << 2 << 0 << "    股东对比分析"
                                    << "holderCompareFormIO" << QStringList();
        // The 4 credit rows do not help here: this page needs holding rows, so it still falls
        // back.
        QTest::newRow("institutions without rows") << "doInstitutionalShareholderAnalysis" << 0 << 4
                                                   << "    股东数据管理" << "holderDataManageFormLO"
                                                   << QStringList{"I0023"};
        // This title has five leading spaces where the others have four, and the comparison is
        // exact.
        QTest::newRow("credit with credit rows") << "doCreditShareholdersAnalysis" << 0 << 4 << "     信用分析"
                                                 << "creditAnalyzeFormLO" << QStringList();
        // The reverse of the institutions case: 3 holding rows do not satisfy the credit page.
        QTest::newRow("credit without credit rows") << "doCreditShareholdersAnalysis" << 3 << 0 << "    股东数据管理"
                                                    << "holderDataManageFormLO" << QStringList{"I0024"};
        // The inquiry page accepts either kind of row, so credit rows alone are enough; it falls
        // back only when both counts are 0.
        QTest::newRow("inquiry with credit rows only") << "doShareholderInformationInquiry" << 0 << 4
                                                       << "    股东信息查询" << "holderSearchFormLO" << QStringList();
        QTest::newRow("inquiry without rows") << "doShareholderInformationInquiry" << 0 << 0 << "    股东数据管理"
                                              << "holderDataManageFormLO" << QStringList{"I0040"};
        // With 2 holding rows the window starts on the overview. Opening the personal centre
        // changes the tab but leaves that remembered name in place.
        QTest::newRow("personal centre keeps the remembered page") << "personCenter" << 2 << 0 << "    个人中心"
                                                                   << "newHolderInfoFormLO" << QStringList();
    }
    void tiles()
    {
        QFETCH(QString, slot);
        QFETCH(int, holdingRows);
        QFETCH(int, creditRows);
        QFETCH(QString, title);
        QFETCH(QString, formName);
        QFETCH(QStringList, codes);
        QVERIFY(fixtures::addShellRows(fixtures::kShellACode, holdingRows, creditRows));
        MainWindow *w = openWindow();
        // Drops whatever was recorded while the window opened, so the codes compared below belong
        // to the slot alone.
        m_prompts->clear();
        // The slot name comes from the data row. invokeMethod() returns false for an unknown name,
        // so a renamed slot fails here and not in a confusing comparison further down.
        QVERIFY(QMetaObject::invokeMethod(w, slot.toLatin1().constData()));
        QCOMPARE(tabTitles(w->tabs()), QStringList{title});
        QCOMPARE(g_appConfig->currentFormName, formName);
        QCOMPARE(m_prompts->codes(), codes);
        // A message code means the fallback was taken, so the highlight must have moved to the
        // data management tile and not stayed on the tile that was asked for.
        if (!codes.isEmpty())
            QCOMPARE(w->centerWindowWidget()->navgationBar()->checkedIndex(), 6);
    }

    // The personal centre belongs to no tile: the tile of the page it replaces is no longer
    // highlighted.
    void personalCentreHighlightsNoTile()
    {
        QVERIFY(fixtures::addShellRows(fixtures::kShellACode, 3, 0));
        MainWindow *w = openWindow();
        FNavgationBar *bar = w->centerWindowWidget()->navgationBar();
        // Establishes that a tile is highlighted beforehand; otherwise the final check could pass
        // without anything having been cleared.
        QCOMPARE(bar->checkedIndex(), 0);
        QVERIFY(QMetaObject::invokeMethod(w, "personCenter"));
        QCOMPARE(tabTitles(w->tabs()), QStringList{QStringLiteral("    个人中心")});
        QCOMPARE(bar->checkedIndex(), -1);
    }

    void tabRules()
    {
        QVERIFY(fixtures::addShellRows(fixtures::kShellACode, 2, 0));
        MainWindow *w = openWindow();
        QTabWidget *tabs = w->tabs();
        auto *holderPage = new ProbePage;
        // The factory hands over a page made beforehand, so the test keeps a pointer to it. The
        // tab widget owns the page from here on, and it is destroyed when its tab is closed below.
        QCOMPARE(openOrReuseTab(tabs, QStringLiteral("张三股东信息"), [&] { return holderPage; }), holderPage);
        int created = 0;
        // Titles are matched without their surrounding spaces: the padded text finds the existing
        // tab. The factory must then not run, which the counter proves by staying at 0.
        QCOMPARE(openOrReuseTab(tabs, QStringLiteral("  张三股东信息 "), [&] { ++created; return new QWidget; }),
                 holderPage);
        QCOMPARE(created, 0);
        openOrReuseTab(tabs, QStringLiteral("2026-06-30编辑明细"), [] { return new ProbePage; });
        // The first page plus two secondary tabs; the padded title added none.
        QCOMPARE(tabs->count(), 3);

        // Tab 0 has no close button and is never closed.
        QTabBar *bar = tabs->tabBar();
        // Either outcome is accepted for tab 0, no button at all or a hidden one, since styles
        // differ in how they create tab buttons.
        QVERIFY(!bar->tabButton(0, QTabBar::RightSide) || bar->tabButton(0, QTabBar::RightSide)->isHidden());
        QVERIFY(bar->tabButton(1, QTabBar::RightSide) && !bar->tabButton(1, QTabBar::RightSide)->isHidden());
        // The signals are emitted directly, standing in for a double click and a click on the
        // close button, so both ways of closing a tab are tried without a visible window.
        emit bar->tabBarDoubleClicked(0);
        emit tabs->tabCloseRequested(0);
        QCOMPARE(tabs->count(), 3);

        // A tile replaces tab 0 only; the secondary tabs stay and tab 0 becomes current.
        QMetaObject::invokeMethod(w, "doShareholdersComparisonAnalysis");
        QCOMPARE(tabTitles(tabs), (QStringList{"    股东对比分析", "张三股东信息", "2026-06-30编辑明细"}));
        // Tab 0 has to be current before the next step: selecting tab 1 when it was already
        // current would emit no change and so cause no refresh.
        QCOMPARE(tabs->currentIndex(), 0);

        // Becoming current refreshes a holder tab.
        holderPage->refreshes = 0;
        tabs->setCurrentIndex(1);
        QCOMPARE(holderPage->refreshes, 1);

        // Closing a secondary tab deletes its page.
        QPointer<QWidget> guard(holderPage);
        emit tabs->tabCloseRequested(1);
        // The closed page goes through deleteLater(), and no event loop is running here.
        // Delivering the event by hand destroys it, which sets the guard to null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
        QCOMPARE(tabTitles(tabs), (QStringList{"    股东对比分析", "2026-06-30编辑明细"}));
    }

    void registeredPageIsUsed()
    {
        PageRegistry::registerPage(QStringLiteral("holderCompareFormIO"), [](const PageContext &context) {
            auto *page = new QWidget(context.tabWidget);
            page->setObjectName(QStringLiteral("comparePage"));
            // Copies the value from the context onto the page, so the test can check from outside
            // what the window passed to the factory.
            page->setProperty("plate", context.belongsPlate);
            return page;
        });
        QVERIFY(fixtures::addShellRows(fixtures::kShellACode, 2, 0));
        MainWindow *w = openWindow();
        QMetaObject::invokeMethod(w, "doShareholdersComparisonAnalysis");
        // The registry outlives this test, and modeSwitch() opens the same form later. The factory
        // is replaced with an empty one before the comparisons because a failing QCOMPARE returns
        // from the function at once.
        PageRegistry::registerPage(QStringLiteral("holderCompareFormIO"), PageFactory());
        QCOMPARE(w->tabs()->widget(0)->objectName(), QStringLiteral("comparePage"));
        QCOMPARE(w->tabs()->widget(0)->property("plate").toString(), QStringLiteral("SH"));
    }

    // mode is the selector index: 0 for A shares, 1 for B, 2 for both together. remembered is the
    // slot that is run before the switch, and the other columns describe the state after it.
    void modeSwitch_data()
    {
        QTest::addColumn<int>("aRows");
        QTest::addColumn<int>("bRows");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("stockCode");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("userEnabled");
        QTest::addColumn<QStringList>("codes");
        const QStringList aTiles{"LatestShareholderProfile", "ShareholdersComparisonAnalysis",
                                 "InstitutionalShareholderAnalysis", "CreditShareholdersAnalysis",
                                 "ShareholderInformationInquiry", "ShareholderDataManagement"};
        // B shares have no credit tile; the other five remain.
        const QStringList bTiles{"LatestShareholderProfile", "ShareholdersComparisonAnalysis",
                                 "InstitutionalShareholderAnalysis", "ShareholderInformationInquiry",
                                 "ShareholderDataManagement"};
        const QStringList abTiles{"LatestShareholderProfileAB", "ShareholderDataManagement"};
        // The 3 A rows do not count once B is selected. B has none, so reopening the overview
        // falls back to data management with I0023, just as a tile would.
        QTest::newRow("A to B without B rows") << 3 << 0 << "doLatestShareholderProfile" << 1 << fixtures::kShellBCode
                                               << bTiles << QStringList{"    股东数据管理"} << true
                                               << QStringList{"I0023"};
        QTest::newRow("A to B reopens comparison") << 3 << 2 << "doShareholdersComparisonAnalysis" << 1
                                                   << fixtures::kShellBCode << bTiles
                                                   << QStringList{"    股东对比分析"} << true << QStringList();
        // The combined mode has no comparison tile, so the remembered comparison page gives way to
        // the overview of both classes.
        QTest::newRow("A to A+B opens the union overview") << 3 << 2 << "doShareholdersComparisonAnalysis" << 2 << ""
                                                           << abTiles << QStringList{"    股东基本概况（AB股）"}
                                                           << false << QStringList();
        // Data management is available in every mode and needs no rows, so it stays open without a
        // message even though B has none.
        QTest::newRow("A+B keeps data management") << 3 << 0 << "doShareholderDataManagement" << 2 << "" << abTiles
                                                   << QStringList{"    股东数据管理"} << false << QStringList();
        // The remembered credit page has no counterpart for B shares, so the overview opens. It
        // has 2 B rows to show, hence no message.
        QTest::newRow("credit page remembered: B opens the overview") << 3 << 2 << "doCreditShareholdersAnalysis" << 1
                                                                      << fixtures::kShellBCode << bTiles
                                                                      << QStringList{"    股东基本概况"} << true
                                                                      << QStringList();
    }
    void modeSwitch()
    {
        QFETCH(int, aRows);
        QFETCH(int, bRows);
        QFETCH(QString, remembered);
        QFETCH(int, mode);
        QFETCH(QString, stockCode);
        QFETCH(QStringList, tiles);
        QFETCH(QStringList, titles);
        QFETCH(bool, userEnabled);
        QFETCH(QStringList, codes);
        // Credit rows are added only for the row that remembers the credit page. Without them that
        // slot would fall back to data management, and the switch would start from the wrong page.
        QVERIFY(fixtures::addShellRows(fixtures::kShellACode, aRows, remembered.contains("Credit") ? 2 : 0));
        QVERIFY(fixtures::addShellRows(fixtures::kShellBCode, bRows, 0));
        MainWindow *w = openWindow();
        QMetaObject::invokeMethod(w, remembered.toLatin1().constData());
        // An extra secondary tab that the switch must close: the expected titles list a single
        // tab. This differs from a tile, which leaves secondary tabs alone.
        openOrReuseTab(w->tabs(), QStringLiteral("张三股东信息"), [] { return new QWidget; });
        m_prompts->clear();

        QComboBox *selector = w->titleBar()->abComboBox();
        QVERIFY(!selector->isHidden());
        // The change signal runs the whole switch before this returns, so the state can be
        // compared straight away. A window starts on index 0 and the rows use 1 or 2, so the
        // signal is certain to fire.
        selector->setCurrentIndex(mode);

        QCOMPARE(g_appConfig->currentStockCode, stockCode);
        const bool ab = mode == 2;
        QCOMPARE(g_appConfig->currentStockName, ab ? QString() : mode == 1 ? g_appConfig->bShareName : g_appConfig->aShareName);
        QCOMPARE(g_appConfig->currentShareCount, ab ? QString() : mode == 1 ? g_appConfig->bShareCount : g_appConfig->aShareCount);
        // In the combined mode the list holds one empty name. That is not equal to an empty list.
        QCOMPARE(g_appConfig->currentNames, ab ? QStringList{QString()} : mode == 1 ? g_appConfig->bShareNames : g_appConfig->aShareNames);
        QStringList shown = visibleTiles(w);
        // Both lists are sorted because this test is about which tiles are shown, not about their
        // order.
        shown.sort();
        tiles.sort();
        QCOMPARE(shown, tiles);
        QCOMPARE(tabTitles(w->tabs()), titles);
        QCOMPARE(w->titleBar()->userButton()->isEnabled(), userEnabled);
        QCOMPARE(m_prompts->codes(), codes);
        // The window is never shown here, so isVisible() would be false. isVisibleTo() tells
        // whether the button would appear if the window were shown.
        QVERIFY(w->centerWindowWidget()->navgationBar()->rightButton()->isVisibleTo(w));
    }

    // A flag of 0 means that the labels of that share class are matched, and the tooltip is then
    // empty. A missing file counts as not matched.
    void labelIndicator_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("A, no file") << "" << 0 << true << "执行[A股]股东行为分析及标签匹配！";
        // The other class gets the opposite flag, so reading the wrong key would give the wrong
        // tooltip. The two B rows work the same way.
        QTest::newRow("A matched") << "[HolderLabel]\nMateFlgForA=0\nMateFlgForB=1\n" << 0 << true << "";
        QTest::newRow("B needs matching") << "[HolderLabel]\nMateFlgForA=0\nMateFlgForB=1\n" << 1 << true
                                          << "执行[B股]股东行为分析及标签匹配！";
        QTest::newRow("B matched") << "[HolderLabel]\nMateFlgForA=1\nMateFlgForB=0\n" << 1 << true << "";
        // A still needs matching in this row, yet the indicator is hidden: the combined mode
        // overrides the flags.
        QTest::newRow("A+B hides it") << "[HolderLabel]\nMateFlgForA=1\n" << 2 << false << "";
    }
    void labelIndicator()
    {
        QFETCH(QString, settings);
        QFETCH(int, mode);
        QFETCH(bool, visible);
        QFETCH(QString, toolTip);
        // The file has to be in place before the window opens. It is a local of this block, so
        // leaving the block flushes and closes it in time.
        if (!settings.isEmpty()) {
            QDir().mkpath(QFileInfo(getSettingsFilePath()).absolutePath());
            QFile file(getSettingsFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings.toUtf8());
        }
        MainWindow *w = openWindow();
        if (mode != 0)
            w->titleBar()->abComboBox()->setCurrentIndex(mode);
        // Repeats the refresh on purpose. If each one connected the click again, the single click
        // below would raise several prompts instead of one.
        for (int i = 0; i < 3; ++i)
            w->updateMatePicSlot();
        QToolButton *indicator = w->titleBar()->mateLabelButton();
        QCOMPARE(!indicator->isHidden(), visible);
        if (visible) {
            QCOMPARE(indicator->text(), QStringLiteral("股东行为特征分析"));
            QCOMPARE(indicator->toolTip(), toolTip);
            // However often the indicator is refreshed, one click opens one dialog.
            m_prompts->clear();
            indicator->click();
            QCOMPARE(m_prompts->messages.size(), 1);
        }
    }

    void settingsMenu()
    {
        MainWindow *w = openWindow();
        QStringList captions;
        for (QAction *a : w->settingsMenu()->actions())
            captions << a->text();
        // Captions are compared as a list, so their order in the menu is fixed as well.
        QCOMPARE(captions, (QStringList{"标签定义", "系统设置", "更新版本", "帮助中心", "在线咨询"}));
        QCOMPARE(w->settingsMenu()->objectName(), QStringLiteral("menuButton"));
        // The label definitions are not installed yet: the entry says so.
        m_prompts->clear();
        // Entries are looked up by key, so this step does not depend on the caption text.
        w->settingsMenu()->actionMap().value("label")->trigger();
        QCOMPARE(m_prompts->messages.size(), 1);
        QCOMPARE(m_prompts->messages.first().text, QStringLiteral("此功能尚未提供"));
    }

    // version and notes are compared only for valid replies; in the invalid rows they are just
    // placeholders.
    void versionReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("notes");
        // The version offered is that of the first entry, prefixed with V. The notes join all
        // entries, each as its version line followed by its text, so 2.11.0 with "a" and 2.10.5
        // with "b" give four lines.
        QTest::newRow("two versions") << QByteArray(R"({"result":[{"version":"2.11.0","updateContent":"a"},{"version":"2.10.5","updateContent":"b"}]})")
                                      << true << "V2.11.0" << "V2.11.0\na\nV2.10.5\nb\n";
        // An empty list is a proper answer that offers nothing, unlike the replies below that have
        // no list at all.
        QTest::newRow("empty list") << QByteArray(R"({"result":[]})") << true << "" << "";
        QTest::newRow("not json") << QByteArray("<html>") << false << "" << "";
        QTest::newRow("not an object") << QByteArray("[1,2]") << false << "" << "";
        // Not a list of versions: a bad answer, never "nothing newer", never an offer.
        QTest::newRow("no result") << QByteArray(R"({"success":true})") << false << "" << "";
        QTest::newRow("a version without its number") << QByteArray(R"({"result":[{"updateContent":"x"}]})") << false << "" << "";
        QTest::newRow("an empty version") << QByteArray(R"({"result":[{"version":"","updateContent":"x"}]})") << false << "" << "";
        // A number is rejected even where a version is expected; the value must be a JSON string.
        QTest::newRow("a version as a number") << QByteArray(R"({"result":[{"version":12345678901234567890}]})") << false << "" << "";
        QTest::newRow("notes as a number") << QByteArray(R"({"result":[{"version":"2.11.0","updateContent":7}]})") << false << "" << "";
        QTest::newRow("a version that is no version") << QByteArray(R"({"result":[{"version":"<b>x</b>"}]})") << false << "" << "";
    }
    void versionReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        QString version, notes;
        QCOMPARE(MainWindow::parseVersionReply(body, &version, &notes), valid);
        if (valid) {
            // QTEST compares with the data column of the given name, so the expected values need
            // no QFETCH.
            QTEST(version, "version");
            QTEST(notes, "notes");
        }
    }

    // 更新版本 asks the service: a valid answer opens the dialog, kept above the main window
    // (its transient) while the action is greyed; any failure says why, opens no dialog (never
    // "已经是最新版本") and leaves the action enabled. Within the check's time. A service that
    // is not there, or shows a certificate that is not trusted, is named as such.
    void updateMenu_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("where"); // "service", "stopped", "self-signed"
        QTest::addColumn<QString>("version"); // the one sent: what is newer depends on it
        QTest::addColumn<QString>("shown");   // the dialog's line, or the message code
        // The service reports 2.11.0 in each run. Sending 1.0 makes that newer, and sending 99.0
        // in the next row makes it older, which must give the "up to date" line.
        QTest::newRow("a newer version") << int(Fault::None) << "service" << "1.0" << "检查到新版本：股东分析V2.11.0";
        QTest::newRow("nothing newer") << int(Fault::None) << "service" << "99.0" << "已经是最新版本";
        QTest::newRow("hang") << int(Fault::NoAnswer) << "service" << "1.0" << "I0095";
        QTest::newRow("garbage") << int(Fault::Garbage) << "service" << "1.0" << "E0053";
        QTest::newRow("wrong types") << int(Fault::WrongTypes) << "service" << "1.0" << "E0053";
        QTest::newRow("190 MB") << int(Fault::Oversize) << "service" << "1.0" << "E0133";
        QTest::newRow("status 500") << int(Fault::Http500) << "service" << "1.0" << "I0054";
        // Text after the first ASCII colon is the message the user must read. Rows with a code
        // alone check only the code.
        QTest::newRow("service stopped") << int(Fault::None) << "stopped" << "1.0"
                                         << "E0151:网络连接失败：服务器拒绝连接，请检查网络后重试。";
        QTest::newRow("self-signed service")
            << int(Fault::None) << "self-signed" << "1.0"
            << "E0150:无法与服务器建立安全连接：服务器的证书不受信任（自签名证书）。请确认服务器地址无误，或请网络管理员检查网络环境。";
    }
    void updateMenu()
    {
        QFETCH(int, fault);
        QFETCH(QString, where);
        QFETCH(QString, version);
        QFETCH(QString, shown);
        ServiceEmulator emu;
        QVERIFY(emu.loadFixtures());
        // Port 0 lets the system choose a free port, so parallel runs do not collide.
        QVERIFY(emu.listen(0));
        emu.fixture(QStringLiteral("versions"))
            .insert(QStringLiteral("versions"), QJsonArray{QJsonObject{{"version", "2.11.0"}, {"updateContent", "新增"}}});
        Fault f;
        f.kind = Fault::Kind(fault);
        // The fault is tied to the version request's path, the one call this test is about.
        emu.setFault(ServiceEmulator::CloudBase + QStringLiteral("/analyze/getLastVersion"), f);
        QTcpServer probe;
        // Borrows a free port and closes it again once its number is in the address. Nothing
        // listens there afterwards, so the connection is refused at once instead of timing out.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        g_appConfig->cloudApiUrl = where == QLatin1String("stopped")
                                       ? QStringLiteral("http://127.0.0.1:%1/capital-cloud-api/").arg(probe.serverPort())
                                       : emu.cloudUrl();
        probe.close();
        // Lives until the end of the function because the request is still running after the block
        // that creates it.
        std::unique_ptr<netfixtures::TlsFront> front;
        if (where == QLatin1String("self-signed")) {
            netfixtures::Certificates certs;
            // Being unable to make certificates is a limit of the machine, so the row is skipped
            // and not failed.
            if (!certs.ready())
                QSKIP(qPrintable(certs.error()));
            front.reset(new netfixtures::TlsFront(certs.make(netfixtures::Certificates::SelfSigned), emu.port()));
            g_appConfig->cloudApiUrl = front->url(ServiceEmulator::CloudBase + QLatin1Char('/'));
        }
        g_appConfig->version = version;
        // Shortens the limit so that the row without an answer ends after about half a second. It
        // must be set before the action is triggered.
        versioncheck::setTimeout(500);
        MainWindow *w = openWindow();
        // The window must really be shown: the comparison of window handles below needs its native
        // window.
        w->show();
        QAction *action = w->settingsMenu()->actionMap().value(QStringLiteral("update"));
        m_prompts->clear();
        QElapsedTimer clock;
        clock.start();
        action->trigger();
        CheckUpdatePopForm *dialog = nullptr;
        // The check runs asynchronously, so this waits for whichever comes first, a visible dialog
        // or a recorded prompt. The dialog is not handed out anywhere, so it is searched for among
        // the top-level widgets.
        QVERIFY(QTest::qWaitFor([&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<CheckUpdatePopForm *>(top); d && d->isVisible())
                    dialog = d;
            return dialog || !m_prompts->messages.isEmpty();
        }, 5000));
        // Stricter than the 5-second wait above, so an answer that does arrive but takes too long
        // still fails.
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        // The limit is global and would carry over to later tests. It is set back ahead of the
        // remaining checks, as a failing one leaves the function.
        versioncheck::setTimeout(0);
        if (shown.startsWith(QLatin1Char('I')) || shown.startsWith(QLatin1Char('E'))) {
            QVERIFY(!dialog);
            // Takes the part before the first colon: "E0151:…" gives "E0151", and a bare "I0095"
            // is returned whole.
            QCOMPARE(m_prompts->codes(), QStringList{shown.section(QLatin1Char(':'), 0, 0)});
            // The messages contain full-width colons, which are different characters, so splitting
            // at the ASCII one leaves the text intact.
            if (shown.contains(QLatin1Char(':'))) // and the text the user reads
                QCOMPARE(m_prompts->messages.first().text, shown.section(QLatin1Char(':'), 1));
            QVERIFY(action->isEnabled());
            return;
        }
        QVERIFY(dialog);
        QVERIFY(m_prompts->messages.isEmpty());
        QCOMPARE(dialog->lblInfo->text(), shown);
        QVERIFY(!action->isEnabled());
        // Kept above the main window, which it blocks: never lost behind it.
        QCOMPARE(dialog->windowHandle()->transientParent(), w->windowHandle());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        dialog->close();
        // The action may be enabled again only after the close has been processed, hence a wait
        // and not a direct check.
        QVERIFY(QTest::qWaitFor([&] { return action->isEnabled(); }, 2000));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("OK closes") << PROMPT_OK << true;
        QTest::newRow("Cancel keeps the window") << PROMPT_CANCEL << false;
    }
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        MainWindow *w = openWindow();
        w->show();
        m_prompts->clear();
        // The answer has to be queued first, because close() asks the question and returns only
        // once it is answered.
        m_prompts->answerNext(QStringLiteral("Q0009"), answer);
        // close() returns whether the close was accepted, so Cancel must make it false.
        QCOMPARE(w->close(), closed);
        QCOMPARE(m_prompts->codes(), QStringList{"Q0009"});
        QCOMPARE(m_prompts->messages.first().arg1, QStringLiteral("股东分析"));
        // With Cancel as the default, pressing Enter by reflex keeps the window open.
        QVERIFY(m_prompts->messages.first().cancelIsDefault);
    }

    // Something the desktop cannot open is reported with its place, never dropped silently.
    void openingThatFailsSaysSo_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("said");
        QTest::newRow("exported file opened") << QUrl::fromLocalFile("/tmp/x/股东列表.xlsx") << true << QString();
        QTest::newRow("exported file without a program")
            << QUrl::fromLocalFile("/tmp/x/股东列表.xlsx") << false << QStringLiteral("无法打开文件");
        QTest::newRow("download page without a browser")
            << QUrl("http://127.0.0.1:47310/tool.html") << false << QStringLiteral("无法打开网页");
    }
    void openingThatFailsSaysSo()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, opens);
        QFETCH(QString, said);
        m_prompts->clear();
        MainWindow::setUrlOpener([opens](const QUrl &) { return opens; });
        QCOMPARE(MainWindow::openUrl(url), opens);
        // The opener is static and would stay in force for later tests, so the harmless one is put
        // back before any check can leave the function.
        MainWindow::setUrlOpener([](const QUrl &) { return true; });
        if (opens) {
            QVERIFY(m_prompts->messages.isEmpty());
            return;
        }
        QCOMPARE(m_prompts->messages.size(), 1);
        const PromptRequest &message = m_prompts->messages.first();
        QVERIFY(message.icon == PromptIcon::Warning);
        QVERIFY2(message.text.startsWith(said), qPrintable(message.text));
        // A local file is named by its plain path, such as /tmp/x/股东列表.xlsx without the file
        // scheme; a web page is named by its full address.
        const QString where = url.isLocalFile() ? url.toLocalFile() : url.toString();
        QVERIFY2(message.text.endsWith(where), qPrintable(message.text));
    }

    // Every picture the program names is in its resources (a missing one leaves a button
    // without its glyph or a check box without its box).
    void namedPicturesExist()
    {
        QStringList missing;
        // Finds literal paths under :/image/ or :/images/. A name put together at run time does
        // not match and is not covered.
        const QRegularExpression named(QStringLiteral(":/images?/[A-Za-z0-9_.-]+\\.(png|jpg|svg)"));
        // Scans the source tree itself, so the test needs the sources at run time and not just the
        // built program.
        QDirIterator it(testutil::sourceDir() + "/src", {"*.cpp", "*.h", "*.ui"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = named.globalMatch(text); m.hasNext();) {
                const QString image = m.next().captured(0);
                // A path starting with ":/" is looked up in the compiled-in resources, which
                // initTestCase() registers. Missing names are collected, so one failure lists them
                // all.
                if (!QFile::exists(image) && !missing.contains(image))
                    missing << image;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }

    void restartCode()
    {
        MainWindow *w = openWindow();
        QEventLoop loop;
        // The zero timer fires once the loop below is running. Calling the slot directly would ask
        // for the exit before there is a loop to end, and exec() would then never return. Here the
        // local loop takes the place of the application's main loop and hands back the exit code.
        QTimer::singleShot(0, w, [w] { QMetaObject::invokeMethod(w, "exitMainWindow"); });
        QCOMPARE(loop.exec(), 773);
    }

    // Every object name the style sheet gives the shell names a widget of the window.
    void styleSheetSelectorsMatchTheShell()
    {
        MainWindow *w = openWindow();
        const QString sheet = readStyleSheetFile(QStringLiteral(":/qss/qss/zodi.qss"));
        // Guards against an unreadable or truncated sheet, which would yield few or no names to
        // check.
        QVERIFY(sheet.size() > 5000);
        // These names belong to pages and dialogs that are not part of the bare window, so their
        // absence is expected. A new page-specific selector in the sheet has to be added here.
        const QSet<QString> pageOwned{"advanceSearch", "indicator", "label", "labelNameButton", "searchLabel",
                                      "singleSelectedLeft", "singleSelectedRight", "backgroundFormStyle",
                                      "hintDialogHugeFont", "hintDialogNormalFont", "hintDialogRedNormalFont"};
        QSet<QString> names;
        // Captures the name after "#" where the selector's class starts with Q. Selectors on other
        // classes are not checked.
        QRegularExpression selector(QStringLiteral("\\bQ[A-Za-z]+#([A-Za-z_][A-Za-z0-9_]*)"));
        for (auto it = selector.globalMatch(sheet); it.hasNext();)
            names.insert(it.next().captured(1));
        // Proves that the pattern matched something; with an empty set the loop below would pass
        // without checking anything.
        QVERIFY(names.contains("FMainWindow"));
        // findChildren() does not include the object it is called on, so the window's own name is
        // added by hand.
        QSet<QString> present{w->objectName()};
        for (QObject *child : w->findChildren<QObject *>())
            present.insert(child->objectName());
        for (const QString &name : qAsConst(names)) {
            if (pageOwned.contains(name))
                continue;
            QVERIFY2(present.contains(name), qPrintable(name));
        }
    }
};

// The moc output has to be included in this file: its Q_OBJECT classes are defined here and not in
// a header, and the probe page is invisible to any other source file.
LUMO_TEST_MAIN(TestShell)
#include "tst_shell.moc"
