/*
 * Drives the program's pages in tests much as a user would: it applies the look, opens tabs or the
 * main window, hands mouse and wheel events to them and asks chart pages by script what they draw.
 * Script answers arrive through the event loop, so runScript waits for them and the chart helpers
 * build on it, while the mouse helpers go through pressAndRelease. Two fixture classes tie this
 * together, one with a company per test function and one with a company for the whole program. In
 * both, the look and the company come before the widgets, and the widgets are deleted before the
 * prompt script and the company are let go.
 */
#include "pagetest.h"

#include "fixtures/shellfixture.h"
#include "testutil/layoutchecks.h"
#include "testutil/testutil.h"

#include "app/mainwindow.h"
#include "app/stylesheet.h"
#include "common/Messages.h"
#include "common/constants.h"
#include "common/Paths.h"
#include "forms/builtinpages.h"
#include "forms/holder/holderinfoformlo.h"
#include "forms/search/searchtagrow.h"
#include "framer/lumotagbutton.h"
#include "framer/windowguards.h"
#include "platform/webview/webaxwidget.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

// Declared outside the namespace, as a declaration inside testutil would name a different
// function.
void lumoInitResources();

namespace testutil {

void applyProgramLook(bool messageCatalogue)
{
    // The resources come first: the style sheet below is read from a ":/" path.
    lumoInitResources();
    framer::installWindowGuards(qApp);
    applyStyleSheet(QStringLiteral(":/qss/qss/zodi.qss"));
    if (messageCatalogue)
        setMessageCatalogPath(stageDir() + QStringLiteral("/msg.ini"));
}

bool stageChartPages()
{
    const QDir staged(stageDir() + QStringLiteral("/LumoAnalyze Files"));
    if (!QDir().mkpath(getDataFolderPath()))
        return false;
    for (const QString &f : staged.entryList(QDir::Files)) {
        const QString target = getDataFolderPath() + QLatin1Char('/') + f;
        // QFile::copy does not overwrite, so a page left by an earlier run has to go first. The
        // result is ignored because the file may not exist; one that could not be removed makes
        // the copy fail.
        QFile::remove(target);
        if (!QFile::copy(staged.filePath(f), target))
            return false;
    }
    return true;
}

bool openMainWindow(const QSize &size, MainWindow **window)
{
    // The switches are set before getInstance(), so that they already hold while the window is
    // made. *window is filled before the wait, which lets the caller delete the window even when
    // this returns false.
    MainWindow::setStartDelay(-1);
    MainWindow::setStartupRequestsEnabled(false);
    registerBuiltInPages();
    MainWindow *w = MainWindow::getInstance();
    *window = w;
    // Closing the window must not delete it, or the caller's pointer would dangle.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(size);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    // Called by name through the meta-object, and only once the window is exposed.
    QMetaObject::invokeMethod(w, "initMain");
    return true;
}

QVariant runScript(QWebEngineView *view, const QString &script, int timeout)
{
    // The answer may come after the wait gave up: it lands in storage that outlives this call.
    struct Answer
    {
        bool done = false;
        QVariant value;
    };
    // Both the callback and this call hold a share of the answer, so a callback that runs after
    // the timeout still writes to living memory.
    auto answer = std::make_shared<Answer>();
    view->page()->runJavaScript(script, [answer](const QVariant &v) {
        answer->value = v;
        answer->done = true;
    });
    // The invalid value of a timeout becomes false, an empty text or an empty object in the
    // callers here. They treat it like a page that has nothing to show yet.
    if (!waitFor([&] { return answer->done; }, timeout))
        return QVariant();
    return answer->value;
}

QPoint chartToolIconAt(QWebEngineView *view, const QString &title, QSize *chartSize)
{
    // The toolbox's icons are elements of the chart's drawing that carry their title; their
    // place is their shape's bounds through their transform, within the chart's element.
    const QString script = QStringLiteral(R"((function (title) {
    var el = document.getElementById('main');
    var chart = el && window.echarts ? echarts.getInstanceByDom(el) : null;
    if (!chart) return null;
    // Made anew: a picture of the chart (getDataURL) leaves out what it excludes until the
    // chart is drawn again.
    var list = chart.getZr().storage.getDisplayList(true);
    var box = el.getBoundingClientRect();
    for (var i = 0; i < list.length; ++i) {
        var icon = list[i];
        if (icon.__title !== title) continue;
        var r = icon.getBoundingRect().clone();
        if (icon.transform) r.applyTransform(icon.transform);
        return JSON.stringify({x: box.left + r.x + r.width / 2, y: box.top + r.y + r.height / 2,
                               width: chart.getWidth(), height: chart.getHeight()});
    }
    return null;
})('%1'))").arg(title);
    // The script answers null without a chart or a matching icon. That turns into an empty text,
    // then an empty object and at last the null point; *chartSize is left untouched in that case.
    const QJsonObject at = QJsonDocument::fromJson(runScript(view, script).toString().toUtf8()).object();
    if (at.isEmpty())
        return QPoint();
    if (chartSize)
        *chartSize = QSize(at.value(QStringLiteral("width")).toInt(), at.value(QStringLiteral("height")).toInt());
    // The page measures in its own pixels and the view in widget pixels, so the point is scaled: x
    // = 200 at a zoom of 1.5 becomes 300. The size in *chartSize stays in the page's pixels.
    const qreal zoom = view->zoomFactor();
    return QPoint(qRound(at.value(QStringLiteral("x")).toDouble() * zoom), qRound(at.value(QStringLiteral("y")).toDouble() * zoom));
}

bool clickChartTool(QWebEngineView *view, const QString &title)
{
    const QPoint at = chartToolIconAt(view, title);
    if (at.isNull())
        return false;
    // The icon scrolled into sight where the chart stands in a scrolling column.
    for (QWidget *around = view->parentWidget(); around; around = around->parentWidget()) {
        // Goes on through all parents, so nested scroll areas are each scrolled. `at` stays right
        // throughout, being relative to the view and not to the column.
        auto *area = qobject_cast<QScrollArea *>(around);
        if (area && area->widget() && area->widget()->isAncestorOf(view)) {
            const QPoint inColumn = view->mapTo(area->widget(), at);
            area->ensureVisible(inColumn.x(), inColumn.y(), 30, 30);
            // Lets the scrolling take effect before places in the window are worked out below.
            QCoreApplication::processEvents();
        }
    }
    // A web view takes its input in an inner widget, which it names as its focus proxy; events
    // have to be aimed at that one. The view itself is the fallback.
    QWidget *drawn = view->focusProxy() ? view->focusProxy() : view;
    const QPoint inDrawn = drawn->mapFrom(view, at);
    QWidget *window = drawn->window();
    if (window->childAt(drawn->mapTo(window, inDrawn)) != drawn)
        return false; // something else lies over the icon
    // The pointer arrives and its move is handled before the press, so the chart can notice the
    // icon under it first.
    QTest::mouseMove(drawn->window()->windowHandle(), drawn->mapTo(drawn->window(), inDrawn));
    QCoreApplication::processEvents();
    pressAndRelease(drawn, inDrawn, inDrawn);
    return true;
}

QJsonObject chartReadBack(QWebEngineView *view)
{
    return QJsonDocument::fromJson(runScript(view, chartReadBackScript()).toString().toUtf8()).object();
}

bool waitForChartFinished(QWebEngineView *view, int timeout)
{
    return waitFor([&] { return runScript(view, QStringLiteral("LumoChart.finished()")).toBool(); }, timeout);
}

bool waitForShownCharts(QWidget *root)
{
    bool all = true;
    for (WebAxWidget *view : root->findChildren<WebAxWidget *>()) {
        // Hidden views and pages not loaded are passed over, since waiting for them could only run
        // into the timeout.
        if (!view->isVisible() || !view->isPageLoaded())
            continue;
        // The wait stands before `&& all` on purpose: the other way round, one failure would skip
        // the waiting for the remaining charts. A page without LumoChart counts as finished.
        all = waitFor([&] { return runScript(view, QStringLiteral("window.LumoChart ? LumoChart.finished() : true")).toBool(); })
              && all;
    }
    return all;
}

QString labelText(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    // The marker keeps a label that does not exist apart from one whose text is empty.
    return label ? label->text() : QStringLiteral("<missing>");
}

QString cellText(const QTableWidget *table, int row, int column, const QString &missing)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->data(Qt::DisplayRole).toString() : missing;
}

QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    // A cell without an item adds an empty text, so the list has one entry per row and its indexes
    // are row numbers.
    for (int r = 0; r < table->rowCount(); ++r)
        texts << cellText(table, r, column);
    return texts;
}

LumoTagButton *tagNamed(const SearchTagRow *row, const QString &name)
{
    // Tags are matched by their tool tip, not by the text on the button. The first match wins.
    for (LumoTagButton *tag : row->buttons())
        if (tag->toolTip() == name)
            return tag;
    return nullptr;
}

QStringList highlightedTags(const SearchTagRow *row)
{
    QStringList names;
    for (LumoTagButton *tag : row->buttons())
        if (tag->isChecked())
            names << tag->toolTip();
    return names;
}

void scrollToBottom(QAbstractScrollArea *area)
{
    // Pending layout work may still raise the bar's maximum. Without this the bar would stop at
    // the old end.
    QCoreApplication::processEvents();
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void clickHeaderSection(QHeaderView *header, int section)
{
    // The position counts from the viewport's left edge and follows horizontal scrolling: a
    // section at 100 that is 60 wide is clicked at x = 130. A section scrolled out of sight would
    // be clicked outside the viewport. The use of height() suits a horizontal header only.
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void addWindowSizeRows()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1100 x 700") << QSize(1100, 700);
    QTest::newRow("1600 x 1000") << QSize(1600, 1000);
}

QString exportExcelTo(ScriptedPromptHandler *prompts, QObject *page, const QString &path)
{
    // Both answers are queued before the slot runs, because the prompts come up inside that call.
    // The path is returned whether or not a file was written, so the test still has to look for
    // it.
    prompts->chooseNext(path);
    prompts->answerNext(PROMPT_CANCEL); // "确    定": do not open the file
    QMetaObject::invokeMethod(page, "on_btnExportExcel_clicked");
    return path;
}

bool saveScreenshot(QWidget *widget, const QString &sub, const QString &fileName)
{
    return widget->grab().save(outputDir(sub) + QLatin1Char('/') + fileName);
}

void pressAndRelease(QWidget *widget, const QPoint &press, const QPoint &release)
{
    // The window handle exists only once the window has been created natively, so the widget must
    // have been shown.
    QWindow *window = widget->window()->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, widget->mapTo(widget->window(), press));
    QCoreApplication::processEvents();
    // The release point is mapped again after the press was handled, so it is right even if the
    // press moved the widget. With the widget at (20, 40) in its window, a release at (5, 5) goes
    // to (25, 45).
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, widget->mapTo(widget->window(), release));
    QCoreApplication::processEvents();
}

void clickInWindow(QWidget *widget, const QPoint &pos) { pressAndRelease(widget, pos, pos); }

void turnWheelAt(QWidget *widget, const QPoint &pos, int notchesDown)
{
    // What the widget's window does with the platform's wheel: the widget under the pointer gets
    // it, marked as the window system's.
    QWidget *window = widget->window();
    const QPoint inWindow = widget->mapTo(window, pos);
    QWidget *target = window->childAt(inWindow);
    // Where no child lies under the point, the window itself gets the wheel.
    if (!target)
        target = window;
    const QPoint local = target->mapFrom(window, inWindow);
    // One notch is 120 units and a negative value turns towards the user: notchesDown = 1 sends
    // -120, and -1 sends 120.
    QWheelEvent wheel(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, -120 * notchesDown),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel); // sendEvent would mark it the program's own
    QCoreApplication::processEvents();
}

QString wheelScrollsColumnOverChart(QWebEngineView *view, QAbstractScrollArea *area)
{
    QScrollBar *bar = area->verticalScrollBar();
    // A maximum of at least 3 leaves room for a start value with space on both sides, as set
    // below.
    if (!waitFor([bar] { return bar->maximum() > 2; }))
        return QStringLiteral("the column does not scroll");
    if (!waitForChartFinished(view))
        return QStringLiteral("the chart is not drawn");
    // The chart's middle in the middle of the column, the column free to go either way.
    const int middleInColumn = view->mapTo(area->viewport(), view->rect().center()).y() + bar->value();
    // Adding the bar's value makes the chart's middle independent of the present scrolling. With
    // the middle at 900 and a viewport 600 high the bar goes to 900 - 300 = 600; if its maximum is
    // 500, it is held at 499. Staying off both ends matters, as a column at its end could not move
    // and would look like a lost wheel.
    bar->setValue(qBound(1, middleInColumn - area->viewport()->height() / 2, bar->maximum() - 1));
    QCoreApplication::processEvents();
    QWidget *drawn = view->focusProxy() ? view->focusProxy() : view;
    const QPoint middle = drawn->mapFrom(view, view->rect().center());
    QWidget *window = drawn->window();
    // childAt finds the topmost visible child, so a widget covering the chart is reported here and
    // not mistaken for a wheel that does nothing.
    if (window->childAt(drawn->mapTo(window, middle)) != drawn)
        return QStringLiteral("the pointer is not over the chart");
    const int scrolled = bar->value();
    turnWheelAt(drawn, middle, 1);
    // The web page handles its input in another process, so the column may move some time after
    // the event was delivered; hence the polling.
    if (!waitFor([&] { return bar->value() > scrolled; }, 5000))
        return QStringLiteral("the wheel down over the chart left the column at %1").arg(scrolled);
    const int down = bar->value();
    turnWheelAt(drawn, middle, -1);
    if (!waitFor([&] { return bar->value() < down; }, 5000))
        return QStringLiteral("the wheel up over the chart left the column at %1").arg(down);
    return QString();
}

QString workFilterBox(QComboBox *box, QWidget *window, int entryToTick, const QString &sub, const QString &fileName)
{
    const QString name = box->objectName();
    QLineEdit *text = box->lineEdit();
    // The list opens in a window of its own, whose visibility tells whether it is open.
    QWidget *list = box->view()->window();
    clickInWindow(text, text->rect().center());
    if (!waitFor([list] { return list->isVisible(); }, 2000))
        return name + QStringLiteral(": a click on the text left the list closed");
    QTest::qWait(50); // the list is drawn
    // The rectangle around both windows in global coordinates. A grab of `window` alone would miss
    // the list, so the screen is grabbed, and the rectangle's top-left corner is later the origin
    // for tickBoxesShown.
    const QRect area = QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).united(list->geometry());
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    if (!screen.save(outputDir(sub) + QLatin1Char('/') + fileName))
        return fileName + QStringLiteral(": the screenshot was not written");
    const QString ticks = tickBoxesShown(screen, area.topLeft(), box);
    if (!ticks.isEmpty())
        return ticks;

    const QModelIndex entry = box->model()->index(entryToTick, box->modelColumn());
    // visualRect is relative to the view's viewport, so the click is aimed there. The entry has to
    // be in sight, as nothing scrolls to it.
    clickInWindow(box->view()->viewport(), box->view()->visualRect(entry).center());
    // Only the state after the click is read, so the entry should be unticked at the start for
    // this to prove anything.
    if (entry.data(Qt::CheckStateRole).toInt() != Qt::Checked)
        return name + QStringLiteral(": a click on \"%1\" left it unticked").arg(box->itemText(entryToTick));
    if (!list->isVisible())
        return name + QStringLiteral(": a click on an entry closed the list");

    // The click is aimed at the text although the list is open, as a user would close it. No
    // waiting follows: the list must be closed once the click's events are handled.
    clickInWindow(text, text->rect().center());
    if (list->isVisible())
        return name + QStringLiteral(": a second click on the text left the list open");
    QWidget *focus = box->window()->focusWidget();
    // The focus must be on the box itself and not on its line edit, where Space would be typed as
    // text.
    if (focus != box)
        return name + QStringLiteral(": the keyboard focus is on %1").arg(focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("nothing"));
    QTest::keyClick(focus, Qt::Key_Space);
    if (!list->isVisible())
        return name + QStringLiteral(": Space left the list closed");
    // Closes the list that Space opened, so a successful run leaves the box closed.
    box->hidePopup();
    return QString();
}

void ScratchPageTest::setUpLook(const QString &outputSub)
{
    // The global points at a member of this fixture, so the fixture has to outlive whatever reads
    // the configuration.
    g_appConfig = &m_config;
    applyProgramLook();
    holderInfoFormLO::setStockPriceRequestEnabled(false);
    QDir().mkpath(outputDir(outputSub));
}

bool ScratchPageTest::openCompany()
{
    // The configuration is filled before the company is made, and m_company is kept even when it
    // did not open, so that endPage() can clear it.
    fixtures::setSingleShareCompany(m_config);
    m_config.personId = QStringLiteral("P1");
    m_company = std::make_unique<fixtures::ScratchCompany>();
    if (!m_company->isOpen()) {
        qWarning("%s", qPrintable(m_company->error()));
        return false;
    }
    return true;
}

void ScratchPageTest::startPage()
{
    m_prompts = std::make_unique<ScriptedPromptHandler>();
    // A plain pointer without a parent: endPage() has to delete it, and calling this twice in
    // between would lose the first one.
    m_tabs = new QTabWidget;
}

void ScratchPageTest::endPage()
{
    // The tabs go first, as the pages in them may still use the prompt script and the company.
    // After a failed openCompany() the pointer is null and deleting it does nothing.
    delete m_tabs;
    m_tabs = nullptr;
    m_prompts.reset();
    m_company.reset();
}

namespace {

// The folder, the look and the staged chart pages a company test starts from.
bool startCompanyTest(const QTemporaryDir &dir, bool messageCatalogue, QString *error)
{
    // Checked before anything else, since the database is created in this folder later. Each
    // failure leaves its reason in *error.
    if (!dir.isValid()) {
        *error = QStringLiteral("no temporary folder: ") + dir.errorString();
        return false;
    }
    applyProgramLook(messageCatalogue);
    if (!stageChartPages()) {
        *error = QStringLiteral("the chart pages were not staged");
        return false;
    }
    return true;
}

} // namespace

bool CompanyPagesTest::openCompanyDatabase(bool messageCatalogue, QString *error)
{
    // The database is created only if the common start succeeded, so *error keeps the first
    // reason. An empty result from createCompanyDatabase means failure.
    if (!startCompanyTest(m_dir, messageCatalogue, error) || fixtures::createCompanyDatabase(m_dir.path(), error).isEmpty())
        return false;
    fixtures::setLoginState();
    return true;
}

bool CompanyPagesTest::openShellCompany(QString *error)
{
    if (!startCompanyTest(m_dir, false, error) || !fixtures::openShellCompanyDatabase(m_dir.path(), error))
        return false;
    // Configured only after the database is open; a failure returns before this.
    fixtures::configureShellCompany(SHARE_STRUCTURE_A);
    return true;
}

bool CompanyPagesTest::showTabs(const QSize &size, const std::function<void()> &fill)
{
    m_prompts = new ScriptedPromptHandler;
    m_tabs = new QTabWidget;
    m_tabs->resize(size);
    // m_tabs and m_prompts are already set here, so `fill` can use both. An empty function is
    // skipped, since calling it would throw.
    if (fill)
        fill();
    m_tabs->show();
    return QTest::qWaitForWindowExposed(m_tabs);
}

bool CompanyPagesTest::showMainWindow(const QSize &size)
{
    // Switched off before the window opens, so that holder tabs opened with it find requests
    // disabled.
    holderInfoFormLO::setStockPriceRequestEnabled(false);
    m_prompts = new ScriptedPromptHandler;
    return openMainWindow(size, &m_window);
}

void CompanyPagesTest::closeCompany()
{
    // A test has either the window or the tabs, and the one not used is null. The database is
    // closed last, after the widgets that show its rows are gone and before m_dir removes its
    // folder on destruction.
    delete m_window;
    m_window = nullptr;
    delete m_tabs;
    m_tabs = nullptr;
    delete m_prompts;
    m_prompts = nullptr;
    fixtures::closeCompanyDatabase();
}

} // namespace testutil
