#pragma once
// What the page tests share (most of them tst_web_*, under a real display): the program's look,
// the chart pages staged where the program shows them from, the shell opened as a user finds it,
// a script run in a chart page, the rows of a table, scrolling a list to its end, screenshots, and
// the set-up of a page test over a scratch company (ScratchPageTest).
//
// A page test over a scratch company:
//     class TestWebFoo : public QObject, testutil::ScratchPageTest
//     {
//         ...
//     private slots:
//         void initTestCase() { setUpLook("foo"); }
//         void init() { QVERIFY(openCompany()); QVERIFY(fixtures::seedFoo()); startPage(); }
//         void cleanup() { endPage(); }
//     };
#include "common/AppConfig.h"
#include "common/Prompt.h"
#include "fixtures/companydb.h"

#include <QJsonObject>
#include <QPoint>
#include <QSize>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class LumoTagButton;
class MainWindow;
class QAbstractScrollArea;
class QComboBox;
class QHeaderView;
class QTabWidget;
class QTableWidget;
class QWebEngineView;
class QWidget;
class SearchTagRow;

namespace testutil {

// The program's look: its resources, its window guards (framer/windowguards.h) and its style sheet (as the program applies
// them at its start); with the message catalogue, the staged msg.ini too.
void applyProgramLook(bool messageCatalogue = true);
// The chart pages ("LumoAnalyze Files" of the staged installation) copied into the data folder,
// where the program shows them from once the login has put them there; false when one fails.
bool stageChartPages();
// The shell as a user finds it after the login, with no start-up delay and no start-up requests:
// the built-in pages registered, the main window (kept when closed) shown at `size` and its
// initMain run; false when the window was not shown.
bool openMainWindow(const QSize &size, MainWindow **window);

// Runs script in the view's page and waits for its answer (timeout ms at the most); an invalid
// QVariant when none came.
QVariant runScript(QWebEngineView *view, const QString &script, int timeout = 20000);
// What the chart page of view draws (chartReadBackScript()), as an object; empty while nothing
// is drawn.
QJsonObject chartReadBack(QWebEngineView *view);

// Waits until the chart page of view has finished drawing (LumoChart.finished()); false after
// timeout ms.
bool waitForChartFinished(QWebEngineView *view, int timeout = 20000);

// Where the chart page of `view` draws the icon of its toolbox titled `title` ("保存"): the
// middle of the icon in the view's coordinates, as the chart library placed it; a null point
// while the chart shows no such icon. The size of the drawn chart in *chartSize (when given).
QPoint chartToolIconAt(QWebEngineView *view, const QString &title, QSize *chartSize = nullptr);
// Clicks that icon as a user does: scrolled into sight where the view stands in a scrolling
// column, the pointer moved onto it, the left button pressed and let go there, handed to the
// view's drawing widget through its window. False when the chart shows no such icon or
// something else lies over it.
bool clickChartTool(QWebEngineView *view, const QString &title);

// Charts animate: waits until every chart shown under root (each visible web view with its page
// loaded) has finished drawing, or has no chart; false when one did not within 20 s.
bool waitForShownCharts(QWidget *root);

// The text of the label `name` under root; "<missing>" when there is none.
QString labelText(QWidget *root, const char *name);
// The text a table's cell shows; `missing` where the cell has no item.
QString cellText(const QTableWidget *table, int row, int column, const QString &missing = QString());
// The texts of a column, row by row.
QStringList columnTexts(const QTableWidget *table, int column);
// The tag of the saved search `name` in a page's tag row (null when none), and the names of the
// highlighted (checked) tags, in the row's order.
LumoTagButton *tagNamed(const SearchTagRow *row, const QString &name);
QStringList highlightedTags(const SearchTagRow *row);
// Moves the vertical scroll bar to its end, as a user reaching the bottom of a list does.
void scrollToBottom(QAbstractScrollArea *area);
// Clicks the middle of a header's section.
void clickHeaderSection(QHeaderView *header, int section);
// The data of a test at the smallest window the program supports and at a large one: the column
// "size" and the rows "1100 x 700" and "1600 x 1000".
void addWindowSizeRows();
// Exports through the page's slot on_btnExportExcel_clicked into path: the file dialog answered
// with path, the closing question with "确    定" (the file is not opened). Returns path.
QString exportExcelTo(ScriptedPromptHandler *prompts, QObject *page, const QString &path);
// Saves a grab of the widget as outputDir(sub)/fileName; false when it cannot be written.
bool saveScreenshot(QWidget *widget, const QString &sub, const QString &fileName);
// A press of the left button at `press` in `widget` and its release at `release`, handed to the
// widget's window as the platform hands them over: Qt gives each to the widget it belongs to (a
// popup opened by the press takes the release), and what the press posted is handled before the
// button is let go.
void pressAndRelease(QWidget *widget, const QPoint &press, const QPoint &release);
// A click so handed over: pressed and let go at `pos` in `widget`.
void clickInWindow(QWidget *widget, const QPoint &pos);
// Notches of the mouse wheel (towards the user for positive `notchesDown`, as a page is scrolled
// down) at `pos` in `widget`, handed over as the platform hands them: to the widget under the
// pointer, as an event of the window system, so that Qt gives the focus a wheel gives and passes
// a wheel that a widget ignores on to its parents.
void turnWheelAt(QWidget *widget, const QPoint &pos, int notchesDown);
// The wheel turned over the middle of the chart `view` (drawn, standing in `area`'s column, the
// column scrolled to put it in the middle) scrolls the column down and up again as it does over
// the rest of the column. An empty text when it does, otherwise what went wrong.
QString wheelScrollsColumnOverChart(QWebEngineView *view, QAbstractScrollArea *area);
// Works a filter box (a combo box with a line edit) as a user does: a click on its text opens
// its list, and what the screen shows of `window` and the list is saved as
// outputDir(sub)/fileName, its tick boxes checked (tickBoxesShown); a click on entry
// `entryToTick` ticks it and the list stays open; a second click on the text closes the list
// and leaves the box with the keyboard focus, and Space opens the list again. An empty text
// when all of it holds, otherwise what went wrong.
QString workFilterBox(QComboBox *box, QWidget *window, int entryToTick, const QString &sub, const QString &fileName);

// The set-up of a page test over a scratch company of its own per test function: the program's
// look and configuration (a single-share company "000001", user "P1"), the company, a prompt
// script and the tab widget the page opens in.
class ScratchPageTest
{
protected:
    AppConfig m_config;
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    std::unique_ptr<ScriptedPromptHandler> m_prompts;
    QTabWidget *m_tabs = nullptr;

    // initTestCase: the configuration in use, the program's look and the page's output folder.
    void setUpLook(const QString &outputSub);
    // init, first: a fresh configuration and an empty company; false when it did not open.
    bool openCompany();
    // init, last: the prompt script and the tab widget.
    void startPage();
    // cleanup: the tabs with the page, the prompt script and the company.
    void endPage();
};

// The set-up of a page test over one company database for the whole program, in a temporary
// folder: the program's look, the chart pages staged, the company (an empty one of the login, or
// the shell's company of A shares, fixtures/shellfixture.h), a prompt script and the tab widget
// the pages open in or the main window.
//     void initTestCase()
//     {
//         QString error;
//         QVERIFY2(openCompanyDatabase(false, &error), qPrintable(error)); // or openShellCompany
//         ... the company's rows and the configuration the pages need ...
//         QVERIFY(showTabs(QSize(1200, 950)));                             // or showMainWindow
//     }
//     void cleanupTestCase() { closeCompany(); }
//     void init() { m_prompts->clear(); }
class CompanyPagesTest
{
protected:
    QTemporaryDir m_dir;
    ScriptedPromptHandler *m_prompts = nullptr;
    QTabWidget *m_tabs = nullptr;
    MainWindow *m_window = nullptr;

    // The program's look (with the message catalogue or not), the chart pages staged, an empty
    // company database in m_dir and the login state (fixtures::setLoginState); false (with
    // *error) when one of them fails.
    bool openCompanyDatabase(bool messageCatalogue, QString *error);
    // The same with the shell's company of A shares in m_dir, without the message catalogue.
    bool openShellCompany(QString *error);
    // The prompt script and the tab widget at `size`; `fill` adds what the tabs show before they
    // are shown. False when the tabs were not shown.
    bool showTabs(const QSize &size, const std::function<void()> &fill = {});
    // The prompt script and the main window (openMainWindow) with no stock price requests of the
    // holder tabs; false when it was not shown.
    bool showMainWindow(const QSize &size);
    // The window or the tabs, the prompt script and the database.
    void closeCompany();
};

} // namespace testutil
