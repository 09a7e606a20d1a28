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
// The screenshots go to build/test-output/longwork/.
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/LongWork.h"
#include "common/Prompt.h"
#include "forms/builtinpages.h"
#include "forms/compareopeners.h"
#include "forms/datamanage/iodatabase.h"
#include "forms/multiperiod/comfreezetableview.h"
#include "forms/multiperiod/holdermultidatecompareformlo.h"
#include "forms/multiperiod/holdermultidatecompareformlo_comparelist.h"
#include "forms/multiperiod/multidatecomparemodel.h"
#include "framer/xcbconnection.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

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

// A press and release of the left button at `pos` of `window`, sent through the X server as
// the server hands a click to the program.
void sendClickThroughX(QWidget *window, const QPoint &pos)
{
    xcb_connection_t *c = framer::ownXcbConnection();
    QVERIFY(c);
    const xcb_window_t target = xcb_window_t(window->winId());
    const QPoint global = window->mapToGlobal(pos);
    for (const bool press : {true, false}) {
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
    }
    xcb_flush(c);
}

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
        return ScriptedPromptHandler::showMessage(request);
    }
};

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

private slots:
    void initTestCase() { setUpLook("longwork"); }
    void init()
    {
        QVERIFY(openCompany());
        fixtures::BenchCompanyOptions options;
        options.holders = holderCount();
        options.dates = 3;
        options.groupMembers = 0;
        options.groups = 0;
        options.stockCode = m_config.currentStockCode;
        QString error;
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(fixtures::generateBenchCompany(options, &error), qPrintable(error));
        qInfo("company of %d holders x 3 dates generated in %lld ms", options.holders, clock.elapsed());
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
        // The refreshes a restore asks the service for are not sent.
        const auto prices = IODataBaseServices::requestStockPrices;
        const auto changes = IODataBaseServices::requestSharesChange;
        IODataBaseServices::requestStockPrices = [](QObject *) {};
        IODataBaseServices::requestSharesChange = [](QObject *) {};
        const auto restoreServices = qScopeGuard([&] {
            IODataBaseServices::requestStockPrices = prices;
            IODataBaseServices::requestSharesChange = changes;
        });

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
};

LUMO_TEST_MAIN(TestWebLongWork)
#include "tst_web_longwork.moc"
