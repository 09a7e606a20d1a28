// A long export keeps its page painted and the user's clicks for its end. The multi-period
// comparison of every holder of a generated company (fixtures/benchcompany.h) is exported
// through the page's "导出Excel" button on a real X server; the save dialog seam answers after a
// window of its own stood over the page and closed, as the file dialog does. While the export
// runs (a timer of the test that fires only while the work lets events through):
// - the screen, read back from the X server, shows the page where the closed window was;
// - a window put over the page and taken away again during the export leaves the page painted;
// - the progress bar moves, and the pointer is the busy one;
// - a click on the export button, sent through the X server, starts no second export inside the
//   running one: it waits, and reaches the button once the export and its closing message have
//   ended (a second save dialog, cancelled).
// A restore of such a company through the backup page (数据备份管理) is the same kind of work: while
// its copy is checked beside the window, the page repaints on the X server and its bar moves,
// and a click on "导入数据库" sent through the X server waits and reaches the button once the
// restore and its closing message have ended (a second file dialog, cancelled).
// Every kind of long work alike (a Word report, an A+B report, the 股东列表 export of the whole
// list, the 多期对比 export, a merged import, a backup, a restore): at the work's first step the
// page is painted where its last dialog was and nothing of the work has been read yet, and a click
// on another part of the window and the window's close request, both sent through the X server
// then, are carried out once each, in that order, after the closing message.
// The bar of an export of every holder (股东列表, 多期对比, the search's 导出Excel) moves from the
// save dialog to the closing message: each turn of the event loop shows it further on, through
// the reading of the whole list, the rows going in and the workbook written out, until it is full.
// The end of a work: a box that a posted event opens while the input made during the work is
// taken still takes clicks and keys sent through the X server (and none made during the work), a
// click and a key made during the work are kept however a handler that runs as it ends lets the
// window paint (rows read, a paint call), and a press is handed on with its release or not at all.
// The screenshots go to build/test-output/longwork/.
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "fixtures/reportdocs.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "DBSrc/sqlitereader.h"
#include "DBSrc/sqlitestatement.h"
#include "app/dialogrunner.h"
#include "app/widgetprompthandler.h"
#include "common/AppConfig.h"
#include "common/LongWork.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/builtinpages.h"
#include "forms/compareopeners.h"
#include "forms/datamanage/holderaccountimporthbpopform.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/datamanage/iodatabase.h"
#include "forms/overview/newholderinfoformlo_holderlist.h"
#include "forms/report/abreportexportflow.h"
#include "forms/report/exportwordabreport.h"
#include "forms/report/exportwordcommonreport.h"
#include "forms/report/wordreportexportflow.h"
#include "forms/multiperiod/comfreezetableview.h"
#include "forms/multiperiod/holdermultidatecompareformlo.h"
#include "forms/multiperiod/holdermultidatecompareformlo_comparelist.h"
#include "forms/multiperiod/multidatecomparemodel.h"
#include "forms/search/holdersearchformlo.h"
#include "forms/search/holdersearchformlo_search.h"
#include "framer/xcbconnection.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// The holders of the generated company: enough rows that the export lasts the probe's steps
// (about a second of work), few enough that the test costs seconds.
int holderCount()
{
    const int fromEnvironment = qEnvironmentVariableIntValue("LUMO_LONGWORK_HOLDERS");
    return fromEnvironment > 0 ? fromEnvironment : 20000;
}

const QColor kCover(255, 0, 255);

// A plain window of one colour that nothing of the program paints.
class Cover : public QWidget
{
public:
    Cover() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), kCover); }
};

// Pixels of the cover's colour on the screen where `area` (global) is, as the X server has them.
int coverPixelsOnScreen(const QRect &area)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                            .toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            count += QColor(shot.pixel(x, y)) == kCover ? 1 : 0;
    return count;
}

// A press or a release of the left button at `pos` of `window`, sent through the X server as the
// server hands it to the program.
void sendButtonThroughX(QWidget *window, const QPoint &pos, bool press)
{
    xcb_connection_t *c = framer::ownXcbConnection();
    QVERIFY(c);
    const xcb_window_t target = xcb_window_t(window->winId());
    const QPoint global = window->mapToGlobal(pos);
    xcb_button_press_event_t event{};
    event.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    event.detail = 1;
    event.time = XCB_CURRENT_TIME;
    event.root = framer::ownXcbRoot();
    event.event = target;
    event.child = XCB_NONE;
    event.root_x = qint16(global.x());
    event.root_y = qint16(global.y());
    event.event_x = qint16(pos.x());
    event.event_y = qint16(pos.y());
    event.state = press ? 0 : XCB_BUTTON_MASK_1;
    event.same_screen = 1;
    xcb_send_event(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

// A press and release of the left button at `pos` of `window`, sent through the X server.
void sendClickThroughX(QWidget *window, const QPoint &pos)
{
    sendButtonThroughX(window, pos, true);
    sendButtonThroughX(window, pos, false);
}

// A click on the middle of `widget`, sent through the X server to its window.
void clickThroughX(QWidget *widget)
{
    sendClickThroughX(widget->window(), widget->mapTo(widget->window(), widget->rect().center()));
}

xcb_atom_t atomNamed(const char *name)
{
    xcb_connection_t *c = framer::ownXcbConnection();
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// The window's close button, as the window manager tells the program (WM_DELETE_WINDOW).
void sendCloseRequestThroughX(QWidget *window)
{
    xcb_connection_t *c = framer::ownXcbConnection();
    QVERIFY(c);
    const xcb_window_t target = xcb_window_t(window->winId());
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = atomNamed("WM_PROTOCOLS");
    message.data.data32[0] = atomNamed("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

// A press and release of the key of `keysym` on `window`, sent through the X server.
void sendKeyThroughX(QWidget *window, xcb_keysym_t keysym)
{
    xcb_connection_t *c = framer::ownXcbConnection();
    QVERIFY(c);
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    QVERIFY(mapping);
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    xcb_keycode_t keycode = 0;
    for (int k = 0; k < count && keycode == 0; ++k)
        if (keysyms[k * mapping->keysyms_per_keycode] == keysym)
            keycode = xcb_keycode_t(setup->min_keycode + k);
    std::free(mapping);
    QVERIFY2(keycode != 0, "the X server's keyboard has no such key");
    const xcb_window_t target = xcb_window_t(window->winId());
    for (const bool press : {true, false}) {
        xcb_key_press_event_t event{};
        event.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        event.detail = keycode;
        event.time = XCB_CURRENT_TIME;
        event.root = framer::ownXcbRoot();
        event.event = target;
        event.child = XCB_NONE;
        event.same_screen = 1;
        xcb_send_event(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    }
    xcb_flush(c);
}

// The rows the statements of the work connection have given since it was made.
class RowCount
{
public:
    RowCount() { sqlite3_trace_v2(sqliteHandle(g_workDb), SQLITE_TRACE_ROW, &RowCount::row, this); }
    ~RowCount()
    {
        if (g_workDb.isOpen())
            sqlite3_trace_v2(sqliteHandle(g_workDb), 0, nullptr, nullptr);
    }
    qint64 rows = 0;

private:
    static int row(unsigned, void *context, void *, void *)
    {
        ++static_cast<RowCount *>(context)->rows;
        return 0;
    }
};

// A hash of what the X server shows in `area` (global).
QByteArray screenPicture(const QRect &area)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    return QCryptographicHash::hash(QByteArray(reinterpret_cast<const char *>(shot.constBits()), int(shot.sizeInBytes())),
                                    QCryptographicHash::Md5);
}

// What the test saw while the export ran.
struct Probe
{
    int ticks = 0;
    int coverAfterDialog = -1;  // cover pixels where the closed dialog's window was
    int coverAfterUncover = -1; // cover pixels after a window covered the page and went
    int stage = 0;
    QList<int> barValues;
    int pagePaints = 0;         // paint events of the page's widgets while the export ran
    int saveDialogsDuringWork = -1;
    bool workRunningAtTicks = true;
    bool busyPointerAtTicks = true;
    qint64 longestGapMs = 0;
    QElapsedTimer sinceTick;
};

// The prompt script with the save dialog's own window: it stands over the page until the
// answer is given, as the file dialog does; its answer arms the probe.
class CoveringPrompts : public ScriptedPromptHandler
{
public:
    std::function<void()> beforeAnswer;
    std::function<void(const PromptRequest &)> beforeMessage;
    // The messages of this code are the program's own boxes, shown until they are answered.
    QString shownCode;
    QStringList chooseFiles(const FileDialogRequest &request) override
    {
        if (beforeAnswer)
            beforeAnswer();
        return ScriptedPromptHandler::chooseFiles(request);
    }
    int showMessage(const PromptRequest &request) override
    {
        if (beforeMessage)
            beforeMessage(request);
        const int scripted = ScriptedPromptHandler::showMessage(request);
        return request.code == shownCode ? m_boxes.showMessage(request) : scripted;
    }

private:
    WidgetPromptHandler m_boxes;
};

// Answers the next box the program shows (a modal QMessageBox) through the X server: a click on
// one of its buttons, or the Escape key. A box that takes nothing within 5 s is closed with
// `took` false, so that a test fails instead of waiting.
class BoxAnswer : public QObject
{
public:
    BoxAnswer(QMessageBox::StandardButton button, bool byKey) : m_button(button), m_byKey(byKey)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }
    bool took = true;
    int answered = 0;

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (box == m_box) {
            if (m_since.elapsed() > 5000) {
                took = false;
                box->done(QMessageBox::Cancel);
            }
            return;
        }
        m_box = box;
        m_since.start();
        ++answered;
        if (m_byKey) {
            box->activateWindow(); // as a window manager gives a new dialog the keyboard
            sendKeyThroughX(box, 0xff1b /* Escape */);
        } else if (QAbstractButton *button = box->button(m_button)) {
            clickThroughX(button);
        }
    }

    QMessageBox::StandardButton m_button;
    bool m_byKey;
    QTimer m_timer;
    QPointer<QMessageBox> m_box;
    QElapsedTimer m_since;
};

// While it lives, the refreshes a restore asks the service for are not sent.
class NoServiceRefreshes
{
public:
    NoServiceRefreshes()
        : m_prices(IODataBaseServices::requestStockPrices), m_changes(IODataBaseServices::requestSharesChange)
    {
        IODataBaseServices::requestStockPrices = [](QObject *) {};
        IODataBaseServices::requestSharesChange = [](QObject *) {};
    }
    ~NoServiceRefreshes()
    {
        IODataBaseServices::requestStockPrices = m_prices;
        IODataBaseServices::requestSharesChange = m_changes;
    }

private:
    decltype(IODataBaseServices::requestStockPrices) m_prices;
    decltype(IODataBaseServices::requestSharesChange) m_changes;
};

// The steps of a work of about 100 ms: at each the window paints, the input waits.
void workSteps()
{
    for (int step = 0; step < 20; ++step) {
        longwork::letPaint();
        QThread::msleep(5);
    }
}

// Counts the paint events of the widgets of one window.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window)
            ++paints;
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

class TestWebLongWork : public QObject, testutil::ScratchPageTest
{
    Q_OBJECT
    // What a table row's last dialog does as it closes.
    std::function<void()> m_dialogCloses;

    // The generated company of 3 dates, no groups, for the current stock.
    bool generate(fixtures::BenchCompanyOptions options)
    {
        options.dates = 3;
        options.groupMembers = 0;
        options.groups = 0;
        options.stockCode = m_config.currentStockCode;
        QString error;
        QElapsedTimer clock;
        clock.start();
        if (!fixtures::generateBenchCompany(options, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        qInfo("company of %d holders x 3 dates generated in %lld ms", options.holders, clock.elapsed());
        return true;
    }

private slots:
    void initTestCase() { setUpLook("longwork"); }
    void init()
    {
        QVERIFY(openCompany());
        // The works of a table generate a company of their own for each row.
        const QByteArray function = QTest::currentTestFunction();
        if (function == "exportRepaintsAndKeepsClicks" || function == "restoreRepaintsAndKeepsClicks"
            || function == "exportBarMovesToTheEnd") {
            fixtures::BenchCompanyOptions options;
            options.holders = holderCount();
            QVERIFY(generate(options));
        }
        startPage();
    }
    void cleanup() { endPage(); }

    void exportRepaintsAndKeepsClicks()
    {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on a real X server");
        auto prompts = std::make_unique<CoveringPrompts>();
        CoveringPrompts *script = prompts.get();
        m_prompts = std::move(prompts);

        registerBuiltInPages();
        QStringList dates = fixtures::benchDates(3);
        std::reverse(dates.begin(), dates.end());
        auto *frame = qobject_cast<MultiDateCompareFrame *>(CompareOpeners::openMultiPeriod(m_tabs, dates, QString()));
        QVERIFY(frame);
        MultiDateCompareListPage *page = frame->page();
        m_tabs->setGeometry(40, 40, 1400, 800);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
        QTRY_COMPARE(page->detailGrid()->compareModel()->rowCount() > holderCount() / 2, true);
        const int rows = page->detailGrid()->compareModel()->rowCount();
        QToolButton *exportButton = page->findChild<QToolButton *>("btnExportExcel");
        QVERIFY(exportButton);
        auto *bar = page->findChild<QProgressBar *>();
        QVERIFY(bar);
        QTest::qWait(100);

        // The dialog's place: the middle of the page.
        const QRect area(m_tabs->mapToGlobal(QPoint(400, 250)), QSize(500, 300));
        Cover cover;
        cover.setGeometry(area);
        Probe probe;
        PaintCounter paints(m_tabs);
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ++probe.ticks;
            probe.longestGapMs = qMax(probe.longestGapMs, probe.sinceTick.restart());
            probe.workRunningAtTicks = probe.workRunningAtTicks && longwork::running();
            probe.busyPointerAtTicks = probe.busyPointerAtTicks && QApplication::overrideCursor()
                                       && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            if (probe.barValues.isEmpty() || probe.barValues.last() != bar->value())
                probe.barValues << bar->value();
            switch (probe.stage) {
            case 0:
                // The first step of the export: the closed window is painted over.
                probe.coverAfterDialog = coverPixelsOnScreen(area);
                sendClickThroughX(m_tabs, exportButton->mapTo(m_tabs, exportButton->rect().center()));
                cover.show();
                probe.stage = 1;
                break;
            case 1:
                // Covered during the export: the cover is drawn on the screen.
                if (cover.windowHandle() && cover.windowHandle()->isExposed() && coverPixelsOnScreen(area) > 0) {
                    cover.hide();
                    probe.stage = 2;
                }
                break;
            case 2:
                // Uncovered: the page paints where the cover was (once its repaint came).
                probe.coverAfterUncover = coverPixelsOnScreen(area);
                if (probe.coverAfterUncover == 0)
                    probe.stage = 3;
                break;
            default:
                break;
            }
        });
        script->beforeAnswer = [&] {
            if (probe.saveDialogsDuringWork >= 0)
                return; // the second export's dialog: nothing to stand over the page
            cover.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cover));
            QTRY_VERIFY(coverPixelsOnScreen(area) > 0);
            cover.hide(); // the dialog closes as its answer is given
            probe.saveDialogsDuringWork = 0;
            paints.paints = 0;
            probe.sinceTick.start();
            tick.start();
        };
        script->beforeMessage = [&](const PromptRequest &) {
            if (!tick.isActive())
                return;
            tick.stop();
            probe.pagePaints = paints.paints;
            probe.saveDialogsDuringWork = script->fileDialogs.size();
            cover.hide();
        };
        const QString path = m_company->filePath("all.xlsx");
        script->chooseNext(path);
        script->answerNext("I0016", PROMPT_CANCEL); // 确定: the file stays closed
        script->chooseNext(QStringList());         // the click made meanwhile: its dialog, cancelled
        QElapsedTimer clock;
        clock.start();
        exportButton->click();
        const qint64 exportMs = clock.elapsed();
        qInfo("%d rows exported in %lld ms: %d steps of the probe, the longest %lld ms apart, %d paint events of "
              "the page",
              rows, exportMs, probe.ticks, probe.longestGapMs, probe.pagePaints);

        QCOMPARE(script->codes(), QStringList{"I0016"});
        QVERIFY2(probe.ticks > 0, "no event was handled while the export ran");
        QVERIFY(probe.workRunningAtTicks);
        QVERIFY(probe.busyPointerAtTicks);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(probe.coverAfterDialog, 0);
        QVERIFY2(probe.stage == 3, qPrintable(QString("the probe stopped at stage %1 (cover pixels after uncovering: %2)")
                                                  .arg(probe.stage)
                                                  .arg(probe.coverAfterUncover)));
        QVERIFY(probe.pagePaints > 0);
        QVERIFY2(probe.barValues.size() >= 3, qPrintable(QString::number(probe.barValues.size())));
        QVERIFY(std::is_sorted(probe.barValues.begin(), probe.barValues.end()));
        // No second export started inside the running one ...
        QCOMPARE(probe.saveDialogsDuringWork, 1);
        QVERIFY(Xlsx::Document(path).isLoadPackage());
        // ... the click made meanwhile reaches the button once the export has ended.
        QTRY_COMPARE(script->fileDialogs.size(), 2);
        QTest::qWait(200);
        QCOMPARE(script->fileDialogs.size(), 2);
        QVERIFY(testutil::saveScreenshot(m_tabs, "longwork", "after-export.png"));
    }

    void restoreRepaintsAndKeepsClicks()
    {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on a real X server");
        auto prompts = std::make_unique<CoveringPrompts>();
        CoveringPrompts *script = prompts.get();
        m_prompts = std::move(prompts);
        const NoServiceRefreshes noRefreshes;

        auto *page = new IODataBase(nullptr);
        m_tabs->addTab(page, QStringLiteral("数据备份管理"));
        m_tabs->setGeometry(40, 40, 1000, 600);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
        auto *importButton = page->findChild<QToolButton *>("btnImportDB");
        auto *exportButton = page->findChild<QToolButton *>("btnExportDB");
        auto *bar = page->findChild<QProgressBar *>("progressBar");
        auto *label = page->findChild<QLabel *>("lblInfo");
        QVERIFY(importButton && exportButton && bar && label);
        const QString backup = m_company->filePath("backup.db");
        script->chooseNext(backup);
        exportButton->click();
        QCOMPARE(script->codes(), QStringList{"I0006"});
        QTest::qWait(100);

        // While the copy is checked: the bar's place on the screen, the bar's values, the page's
        // paints; at the first step a click on the import button, sent through the X server.
        const QRect barArea(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        PaintCounter paints(m_tabs);
        int ticks = 0, paintsAtFirst = -1, paintsAtLast = -1;
        bool clickSentInWork = false, busyPointer = true;
        QList<int> barValues;
        QSet<QByteArray> barPictures;
        int dialogsAtClosingMessage = -1;
        QTimer tick;
        tick.setInterval(20);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (!bar->isVisible() || label->text() != QStringLiteral("正在检查数据库..."))
                return;
            if (++ticks == 1) {
                paintsAtFirst = paints.paints;
                clickSentInWork = longwork::running();
                sendClickThroughX(m_tabs, importButton->mapTo(m_tabs, importButton->rect().center()));
            }
            paintsAtLast = paints.paints;
            busyPointer = busyPointer && QApplication::overrideCursor()
                          && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            if (barValues.isEmpty() || barValues.last() != bar->value())
                barValues << bar->value();
            barPictures.insert(screenPicture(barArea));
        });
        script->beforeMessage = [&](const PromptRequest &request) {
            if (request.code == QLatin1String("I0013"))
                dialogsAtClosingMessage = script->fileDialogs.size();
        };
        script->clear();
        script->chooseNext(backup);
        script->answerNext("Q0007", PROMPT_OK);
        script->chooseNext(QStringList()); // the click made meanwhile: its dialog, cancelled
        tick.start();
        QElapsedTimer clock;
        clock.start();
        importButton->click();
        const qint64 restoreMs = clock.elapsed();
        tick.stop();
        qInfo("a restore of %lld bytes in %lld ms: %d steps of the probe in its check, %d bar values, %d pictures of "
              "the bar on the screen, %d paint events of the page",
              QFileInfo(backup).size(), restoreMs, ticks, int(barValues.size()), int(barPictures.size()),
              paintsAtLast - paintsAtFirst);

        QCOMPARE(script->codes(), (QStringList{"Q0007", "I0013"}));
        QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
        QVERIFY(clickSentInWork);
        QVERIFY(busyPointer);
        QVERIFY(!QApplication::overrideCursor());
        // The page repainted and its bar moved on the screen while the check ran.
        QVERIFY2(paintsAtLast > paintsAtFirst, qPrintable(QString("%1 -> %2").arg(paintsAtFirst).arg(paintsAtLast)));
        QVERIFY2(barValues.size() >= 3, qPrintable(QString::number(barValues.size())));
        QVERIFY(std::is_sorted(barValues.begin(), barValues.end()));
        QVERIFY2(barPictures.size() >= 3, qPrintable(QString::number(barPictures.size())));
        // No second restore inside the running one; the click reaches the button after I0013.
        QCOMPARE(dialogsAtClosingMessage, 1);
        QTRY_COMPARE(script->fileDialogs.size(), 2);
        QCOMPARE(script->fileDialogs.last().caption, QStringLiteral("请选择导入的数据库文件..."));
        QTest::qWait(200);
        QCOMPARE(script->fileDialogs.size(), 2);
        QCOMPARE(script->codes(), (QStringList{"Q0007", "I0013"}));
        QVERIFY(testutil::saveScreenshot(m_tabs, "longwork", "after-restore.png"));
    }

    // ---- the bar of an export

    void exportBarMovesToTheEnd_data()
    {
        QTest::addColumn<QString>("work");
        for (const char *work : {"股东列表 export", "多期对比 export", "股东信息查询 export"})
            QTest::newRow(work) << QString::fromUtf8(work);
    }
    // The bar of an export of every holder moves from the save dialog to the closing message: while
    // the whole list is read (股东列表) or the search's rows are made, while the rows go into the
    // workbook and while the workbook is written out, each turn of the event loop (the window
    // repaints there) shows the bar further on than the turn before, until it is full. A bar that
    // waited at its start for the list, or just short of its end while the workbook was written
    // out, showed one value at turn after turn.
    void exportBarMovesToTheEnd()
    {
        QFETCH(QString, work);
        const auto is = [&work](const char *name) { return work == QString::fromUtf8(name); };
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on a real X server");
        auto prompts = std::make_unique<CoveringPrompts>();
        CoveringPrompts *script = prompts.get();
        m_prompts = std::move(prompts);
        const QStringList dates = fixtures::benchDates(3);
        QWidget *page = nullptr;
        QToolButton *exportButton = nullptr;
        m_tabs->setGeometry(40, 40, 1400, 800);
        if (is("股东列表 export")) {
            auto *list = new newHolderInfoFormLO_HolderList(dates.last(), m_tabs, QStringLiteral("00"));
            page = list;
            m_tabs->addTab(list, work);
        } else if (is("多期对比 export")) {
            registerBuiltInPages();
            QStringList newestFirst = dates;
            std::reverse(newestFirst.begin(), newestFirst.end());
            page = CompareOpeners::openMultiPeriod(m_tabs, newestFirst, QString());
        } else {
            auto *frame = new holderSearchFormLO(m_tabs);
            m_tabs->addTab(frame, work);
            page = frame->page();
        }
        QVERIFY(page);
        m_tabs->setCurrentIndex(m_tabs->count() - 1);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
        exportButton = page->findChild<QToolButton *>(QStringLiteral("btnExportExcel"));
        QVERIFY(exportButton);
        auto *bar = page->findChild<QProgressBar *>();
        QVERIFY(bar);
        if (auto *list = qobject_cast<newHolderInfoFormLO_HolderList *>(page)) {
            QTRY_VERIFY(list->findChild<QTableWidget *>(QStringLiteral("twHolderList"))->rowCount() > 0);
            auto *all = list->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"));
            if (!all->isChecked())
                all->click();
        } else if (auto *frame = qobject_cast<MultiDateCompareFrame *>(page)) {
            MultiDateCompareModel *model = frame->page()->detailGrid()->compareModel();
            QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() > holderCount() / 2, 60000);
        } else {
            auto *search = static_cast<holderSearchFormLO_Search *>(page);
            QTRY_VERIFY_WITH_TIMEOUT(!search->searching(), 60000);
            QVERIFY(search->findChild<QCheckBox *>(QStringLiteral("cbxSelectAll"))->isChecked());
        }

        // At every turn of the event loop while the export works: the bar's value.
        QList<int> turns;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (longwork::running())
                turns << bar->value();
        });
        script->beforeAnswer = [&] { tick.start(); };
        script->beforeMessage = [&](const PromptRequest &) { tick.stop(); };
        const QString path = m_company->filePath(QStringLiteral("all.xlsx"));
        script->chooseNext(path);
        script->answerNext(QStringLiteral("I0016"), PROMPT_CANCEL); // 确定: the file stays closed
        exportButton->click();
        QCOMPARE(script->codes(), QStringList{"I0016"});
        QVERIFY(Xlsx::Document(path).isLoadPackage());

        // The turns that showed the bar where the turn before had left it, short of its end.
        int still = 0;
        QStringList seen;
        for (int i = 0; i < turns.size(); ++i) {
            if (i > 0 && turns.at(i) == turns.at(i - 1) && turns.at(i) < bar->maximum()) {
                ++still;
                seen << QString::number(turns.at(i));
            }
        }
        qInfo("%s: %d turns of the event loop, the bar up to %d, %d turns without it moving", qPrintable(work),
              int(turns.size()), bar->maximum(), still);
        QVERIFY2(turns.size() >= 10, qPrintable(QString::number(turns.size())));
        QVERIFY(std::is_sorted(turns.begin(), turns.end()));
        QCOMPARE(turns.last(), bar->maximum());
        QVERIFY2(still == 0, qPrintable(seen.join(QLatin1Char(','))));
    }

    // ---- every kind of long work alike

    void inputDuringWork_data()
    {
        QTest::addColumn<QString>("work");
        for (const char *work : {"Word report", "A+B report", "股东列表 export", "多期对比 export", "merged import", "backup",
                                 "restore"})
            QTest::newRow(work) << QString::fromUtf8(work);
    }
    void inputDuringWork()
    {
        QFETCH(QString, work);
        const auto is = [&work](const char *name) { return work == QString::fromUtf8(name); };
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on a real X server");
        // A small company: the work lasts its steps (the reports their pauses), and what is sent
        // through the X server at its first step waits for its end however soon that comes.
        fixtures::BenchCompanyOptions options;
        options.holders = 4000;
        const bool ab = is("A+B report");
        if (ab) {
            m_config.shareStructure = QStringLiteral("2");
            m_config.bShareCode = QStringLiteral("200001");
            options.bHolders = 500;
            options.bBothClassHolders = 100;
            options.bStockCode = m_config.bShareCode;
            options.matchAB = true;
        }
        QVERIFY(generate(options));
        const QStringList dates = fixtures::benchDates(3);
        auto prompts = std::make_unique<CoveringPrompts>();
        CoveringPrompts *script = prompts.get();
        m_prompts = std::move(prompts);
        const NoServiceRefreshes noRefreshes;
        const int waitMs = wordreportflow::progressWaitMs();
        const auto restoreWait = qScopeGuard([waitMs] { wordreportflow::setProgressWaitMs(waitMs); });

        // Another part of the window the user clicks meanwhile (a menu item of the main window).
        QStringList journal;
        auto *menu = new QToolButton;
        menu->setText(QStringLiteral("股东数据管理"));
        m_tabs->setCornerWidget(menu, Qt::TopRightCorner);
        QObject::connect(menu, &QToolButton::clicked, [&] {
            journal << (longwork::running() || QGuiApplication::modalWindow() ? QStringLiteral("click inside the work")
                                                                              : QStringLiteral("click"));
        });
        struct CloseSeen : QObject
        {
            QStringList *journal;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Close)
                    *journal << (longwork::running() ? QStringLiteral("close inside the work") : QStringLiteral("close"));
                return false;
            }
        } closeSeen;
        closeSeen.journal = &journal;
        m_tabs->installEventFilter(&closeSeen);

        // The work's page and what starts it, its last dialog, its closing message.
        std::function<void()> start;
        QString closingCode;
        std::unique_ptr<ScopedDialogRunner> runner;
        QString target;
        QWidget *page = nullptr;
        m_tabs->setGeometry(40, 40, 1100, 650);
        const auto reportPage = [&](bool abReport) {
            QVERIFY(fixtures::prepareReportButtons(abReport ? exportWordForABCommonReport::templateFileName
                                                            : exportWordCommonReport::templateFileName));
            wordreportflow::setProgressWaitMs(10);
            QToolButton *button = nullptr;
            QProgressBar *bar = nullptr;
            page = fixtures::reportButtonPage(&button, &bar);
            runner = std::make_unique<ScopedDialogRunner>(fixtures::reportExportRunner());
            target = m_company->filePath(QStringLiteral("report.docx"));
            closingCode = QStringLiteral("I0037");
            start = [&dates, page, button, bar, abReport] {
                wordreportflow::Request request;
                request.currentDate = dates.last();
                request.compareDate = dates.at(1);
                request.parent = page;
                request.button = button;
                request.progressBar = bar;
                if (abReport)
                    wordreportflow::runAB(request);
                else
                    wordreportflow::run(request);
            };
        };
        IODataBase *backupPage = nullptr;
        if (is("Word report") || ab) {
            reportPage(ab);
        } else if (is("股东列表 export")) {
            auto *list = new newHolderInfoFormLO_HolderList(dates.last(), m_tabs, QStringLiteral("00"));
            page = list;
            target = m_company->filePath(QStringLiteral("list.xlsx"));
            closingCode = QStringLiteral("I0016");
            start = [list] {
                auto *all = list->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"));
                QVERIFY(all);
                if (!all->isChecked())
                    all->click();
                list->findChild<QToolButton *>(QStringLiteral("btnExportExcel"))->click();
            };
        } else if (is("多期对比 export")) {
            registerBuiltInPages();
            QStringList newestFirst = dates;
            std::reverse(newestFirst.begin(), newestFirst.end());
            auto *frame = qobject_cast<MultiDateCompareFrame *>(CompareOpeners::openMultiPeriod(m_tabs, newestFirst, QString()));
            QVERIFY(frame);
            page = frame;
            target = m_company->filePath(QStringLiteral("periods.xlsx"));
            closingCode = QStringLiteral("I0016");
            start = [frame] { frame->page()->findChild<QToolButton *>(QStringLiteral("btnExportExcel"))->click(); };
        } else if (is("merged import")) {
            const QString date = QStringLiteral("2017-09-30");
            const QString ordinary = m_company->filePath(QStringLiteral("mc.dbf"));
            const QString credit = m_company->filePath(QStringLiteral("na.dbf"));
            QVERIFY(fixtures::writeLargeDbfRegister(ordinary, QStringLiteral("MC2"), 3000, date));
            QVERIFY(fixtures::writeLargeDbfRegister(credit, QStringLiteral("NA2"), 300, date));
            auto *manage = new holderDataManage(QStringLiteral("00"));
            page = manage;
            closingCode = QStringLiteral("I0001");
            runner = std::make_unique<ScopedDialogRunner>([this, ordinary, credit](QDialog &shown) {
                auto *dialog = qobject_cast<HolderAccountImportHBPopForm *>(&shown);
                if (!dialog)
                    return int(QDialog::Rejected);
                dialog->findChild<QLineEdit *>(QStringLiteral("txtGenFile"))->setText(ordinary);
                dialog->findChild<QLineEdit *>(QStringLiteral("txtCreFile"))->setText(credit);
                dialog->findChild<QToolButton *>(QStringLiteral("btnOk"))->click(); // reads and merges, then closes
                m_dialogCloses();
                return dialog->result();
            });
            start = [manage] { manage->on_btnImportHB_clicked(); };
        } else {
            backupPage = new IODataBase(nullptr);
            page = backupPage;
            target = m_company->filePath(QStringLiteral("backup.db"));
            closingCode = is("backup") ? QStringLiteral("I0006") : QStringLiteral("I0013");
            start = [backupPage, is] {
                backupPage->findChild<QToolButton *>(is("backup") ? "btnExportDB" : "btnImportDB")->click();
            };
        }
        QVERIFY(page);
        if (m_tabs->indexOf(page) < 0)
            m_tabs->addTab(page, work);
        m_tabs->setCurrentWidget(page);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
        if (auto *list = qobject_cast<newHolderInfoFormLO_HolderList *>(page))
            QTRY_VERIFY(list->findChild<QTableWidget *>(QStringLiteral("twHolderList"))->rowCount() > 0);
        if (is("restore")) {
            // The backup it restores, made first.
            script->chooseNext(target);
            page->findChild<QToolButton *>(QStringLiteral("btnExportDB"))->click();
            QCOMPARE(script->codes(), QStringList{"I0006"});
            script->clear();
        }
        QTest::qWait(100);

        // The work's last dialog: a window of its own stands over the page until the answer.
        const QRect area(m_tabs->mapToGlobal(QPoint(350, 220)), QSize(400, 250));
        Cover cover;
        cover.setGeometry(area);
        struct Step
        {
            bool taken = false, working = false;
            int coverPixels = -1;
            qint64 ms = -1, rows = -1;
        } first;
        QElapsedTimer sinceDialog;
        std::unique_ptr<RowCount> rows;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (!longwork::running())
                return;
            tick.stop();
            first.taken = true;
            first.working = true;
            first.ms = sinceDialog.elapsed();
            first.rows = rows ? rows->rows : -1;
            first.coverPixels = coverPixelsOnScreen(area);
            // The user clicks another part of the window, then its close button.
            clickThroughX(menu);
            sendCloseRequestThroughX(m_tabs);
        });
        m_dialogCloses = [&] {
            cover.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cover));
            QTRY_VERIFY(coverPixelsOnScreen(area) > 0);
            cover.hide();
            rows = std::make_unique<RowCount>();
            sinceDialog.start();
            tick.start();
        };
        const auto clearDialogHook = qScopeGuard([this] { m_dialogCloses = nullptr; });
        script->beforeAnswer = [&] {
            if (work != QLatin1String("restore") && work != QLatin1String("merged import"))
                m_dialogCloses();
        };
        script->beforeMessage = [&](const PromptRequest &request) {
            if (request.code == QLatin1String("Q0007"))
                m_dialogCloses();
            if (request.code == closingCode)
                journal << QStringLiteral("message");
        };
        if (!target.isEmpty())
            script->chooseNext(target);
        if (is("restore"))
            script->answerNext(QStringLiteral("Q0007"), PROMPT_OK);
        if (is("merged import"))
            script->answerNext(QStringLiteral("Q0032"), PROMPT_OK); // registers of the stock are imported
        // The exports and the reports offer to open what they wrote: "确    定" leaves it closed.
        if (closingCode == QLatin1String("I0016") || closingCode == QLatin1String("I0037"))
            script->answerNext(closingCode, PROMPT_CANCEL);
        // The closing message is the program's box, which blocks the page until "确    定" is clicked.
        script->shownCode = closingCode;
        const bool offersToOpen = closingCode == QLatin1String("I0016") || closingCode == QLatin1String("I0037");
        BoxAnswer closing(offersToOpen ? QMessageBox::Cancel : QMessageBox::Ok, false);
        start();
        rows.reset();
        QVERIFY(closing.took);
        QCOMPARE(closing.answered, 1);
        qInfo("%s: the first step %lld ms after the dialog closed, %lld rows read before it", qPrintable(work), first.ms,
              first.rows);

        QCOMPARE(script->codes().last(), closingCode);
        QVERIFY2(first.taken, "no event was let through while the work ran");
        // The page was painted where the dialog was before the work read anything of its rows.
        QCOMPARE(first.coverPixels, 0);
        QVERIFY2(first.rows < 100, qPrintable(QString::number(first.rows)));
        // The click and the close request: carried out once each, in their order, after the
        // closing message.
        QTRY_COMPARE(journal, (QStringList{"message", "click", "close"}));
        QTest::qWait(200);
        QCOMPARE(journal, (QStringList{"message", "click", "close"}));
        QVERIFY(!m_tabs->isVisible());
        QVERIFY(!QApplication::overrideCursor());
    }

    // ---- the end of a work

    void boxOpenedAsTheWorkEnds_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("its button clicked") << false;
        QTest::newRow("Escape typed") << true;
    }
    // A message that another part of the program posted comes while the input made during the
    // work is taken (the search's "E0131" for a damaged page): its box opens at once and takes
    // what the user does there; the click made during the work is not given to it and is carried
    // out after the work's closing message.
    void boxOpenedAsTheWorkEnds()
    {
        QFETCH(bool, byKey);
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on a real X server");
        auto prompts = std::make_unique<CoveringPrompts>();
        CoveringPrompts *script = prompts.get();
        m_prompts = std::move(prompts);
        WidgetPromptHandler boxes;
        QStringList journal;
        script->beforeMessage = [&](const PromptRequest &request) { journal << request.code; };

        auto *page = new QWidget;
        auto *menu = new QToolButton(page);
        menu->setText(QStringLiteral("股东信息查询"));
        menu->setGeometry(20, 20, 120, 32);
        QObject::connect(menu, &QToolButton::clicked, [&] { journal << QStringLiteral("click"); });
        m_tabs->addTab(page, QStringLiteral("work"));
        m_tabs->setGeometry(40, 40, 900, 500);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));

        // The box of the posted message is answered through the X server once it is shown.
        int boxResult = -1;
        BoxAnswer answer(QMessageBox::Ok, byKey);

        {
            std::optional<longwork::Scope> work(std::in_place);
            clickThroughX(menu);
            workSteps();
            // The message posted while the work runs, opened when its event comes.
            QMetaObject::invokeMethod(
                page,
                [&] {
                    PromptRequest request;
                    request.icon = PromptIcon::Critical;
                    request.code = QStringLiteral("E0131");
                    request.text = QStringLiteral("posted");
                    request.withCancel = true;
                    request.parent = page;
                    boxResult = boxes.showMessage(request);
                    journal << QStringLiteral("box closed");
                },
                Qt::QueuedConnection);
            work.reset();
            showInformation(QStringLiteral("I0016"), QString(), QString(), page);
        }
        QTRY_COMPARE(journal, (QStringList{"box closed", "I0016", "click"}));
        QVERIFY(answer.took);
        QCOMPARE(answer.answered, 1);
        QCOMPARE(boxResult, byKey ? PROMPT_CANCEL : PROMPT_OK);
        QTest::qWait(200);
        QCOMPARE(journal, (QStringList{"box closed", "I0016", "click"}));
    }

    void inputKeptWhileTheEndPaints_data()
    {
        QTest::addColumn<bool>("handler");
        QTest::addColumn<int>("atMs");
        QTest::addColumn<bool>("readsRows");
        QTest::newRow("nothing runs as the work ends") << false << 0 << false;
        QTest::newRow("5,000 rows read at 0 ms") << true << 0 << true;
        QTest::newRow("5,000 rows read at 5 ms") << true << 5 << true;
        QTest::newRow("5,000 rows read at 20 ms") << true << 20 << true;
        QTest::newRow("a paint call at 5 ms") << true << 5 << false;
    }
    // A handler queued as the work ends runs while the end takes the input made during the
    // work; it keeps the main thread until `atMs` into the end, then lets the window paint: it
    // reads rows of the company database (every 4,096th row paints) or paints itself. A click
    // and a key sent through the X server during the work are each carried out once, after the
    // closing message's box.
    void inputKeptWhileTheEndPaints()
    {
        QFETCH(bool, handler);
        QFETCH(int, atMs);
        QFETCH(bool, readsRows);
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on a real X server");
        auto prompts = std::make_unique<CoveringPrompts>();
        CoveringPrompts *script = prompts.get();
        m_prompts = std::move(prompts);
        script->shownCode = QStringLiteral("I0016");
        QStringList journal;
        script->beforeMessage = [&](const PromptRequest &request) { journal << request.code; };

        auto *page = new QWidget;
        auto *menu = new QToolButton(page);
        menu->setText(QStringLiteral("股东信息查询"));
        menu->setGeometry(20, 20, 120, 32);
        menu->setFocusPolicy(Qt::NoFocus);
        QObject::connect(menu, &QToolButton::clicked, [&] { journal << QStringLiteral("click"); });
        auto *field = new QLineEdit(page);
        field->setGeometry(20, 70, 200, 28);
        QObject::connect(field, &QLineEdit::textEdited, [&](const QString &text) { journal << text; });
        m_tabs->addTab(page, QStringLiteral("work"));
        m_tabs->setGeometry(40, 40, 900, 500);
        m_tabs->show();
        m_tabs->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
        QTRY_VERIFY(QGuiApplication::focusWindow() == m_tabs->windowHandle());
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        QElapsedTimer sinceEnd;
        qint64 paintedAtMs = -1;
        int rowsRead = -1;
        const auto whileTheEndWaits = [&] {
            while (sinceEnd.elapsed() < atMs)
                QThread::msleep(1);
            paintedAtMs = sinceEnd.elapsed();
            if (!readsRows) {
                longwork::letPaint();
                return;
            }
            SqliteReader reader;
            QVERIFY(reader.prepare(g_workDb, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                                            "FROM n WHERE i < 5000) SELECT i FROM n")));
            rowsRead = 0;
            while (reader.next())
                ++rowsRead;
        };
        BoxAnswer closing(QMessageBox::Ok, false);
        {
            std::optional<longwork::Scope> work(std::in_place);
            clickThroughX(menu);
            sendKeyThroughX(m_tabs, 0x78 /* x */);
            workSteps();
            if (handler)
                QTimer::singleShot(0, page, whileTheEndWaits);
            sinceEnd.start();
            work.reset();
            qInfo("the work's end took %lld ms, its handler began to paint at %lld ms", sinceEnd.elapsed(), paintedAtMs);
            showInformation(QStringLiteral("I0016"), QString(), QString(), page);
        }
        QVERIFY(closing.took);
        QCOMPARE(closing.answered, 1);
        QTRY_COMPARE(journal, (QStringList{"I0016", "click", "x"}));
        QTest::qWait(200);
        QCOMPARE(journal, (QStringList{"I0016", "click", "x"}));
        if (readsRows)
            QCOMPARE(rowsRead, 5000);
    }

    void pressAndReleaseAcrossTheEnd_data()
    {
        QTest::addColumn<bool>("pressDuring");
        QTest::addColumn<bool>("releaseDuring");
        QTest::addColumn<bool>("pressBefore");
        QTest::addColumn<int>("clicks");
        // The release comes after the work: the press is not handed on without it.
        QTest::newRow("pressed during the work, let go after it") << true << false << false << 0;
        // The press reached the button before the work: its release is handed on, the click is made.
        QTest::newRow("pressed before the work, let go during it") << false << true << true << 1;
        // A release whose press the window never had is not handed on.
        QTest::newRow("let go during the work, never pressed") << false << true << false << 0;
    }
    void pressAndReleaseAcrossTheEnd()
    {
        QFETCH(bool, pressDuring);
        QFETCH(bool, releaseDuring);
        QFETCH(bool, pressBefore);
        QFETCH(int, clicks);
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on a real X server");
        m_prompts = std::make_unique<CoveringPrompts>();
        auto *page = new QWidget;
        auto *button = new QToolButton(page);
        button->setText(QStringLiteral("股东列表"));
        button->setGeometry(20, 20, 120, 32);
        int clicked = 0, releasesAfter = 0;
        bool workDone = false;
        QObject::connect(button, &QToolButton::clicked, [&] { ++clicked; });
        struct Releases : QObject
        {
            bool *after;
            int *count;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::MouseButtonRelease && *after)
                    ++*count;
                return false;
            }
        } releases;
        releases.after = &workDone;
        releases.count = &releasesAfter;
        button->installEventFilter(&releases);
        m_tabs->addTab(page, QStringLiteral("work"));
        m_tabs->setGeometry(40, 40, 900, 500);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
        QWidget *window = button->window();
        const QPoint at = button->mapTo(window, button->rect().center());
        if (pressBefore) {
            sendButtonThroughX(window, at, true);
            QTRY_VERIFY(button->isDown());
        }
        {
            std::optional<longwork::Scope> work(std::in_place);
            if (pressDuring)
                sendButtonThroughX(window, at, true);
            if (releaseDuring)
                sendButtonThroughX(window, at, false);
            workSteps();
            work.reset();
            showInformation(QStringLiteral("I0016"), QString(), QString(), page);
        }
        workDone = true;
        if (pressDuring)
            sendButtonThroughX(window, at, false);
        QTest::qWait(300);
        QCOMPARE(clicked, clicks);
        QVERIFY(!button->isDown());
        if (!pressBefore && !pressDuring)
            QCOMPARE(releasesAfter, 0);
    }
};

LUMO_TEST_MAIN(TestWebLongWork)
#include "tst_web_longwork.moc"
