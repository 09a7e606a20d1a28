// The progress bars of the long works a user starts at a large company, timed through the pages'
// own buttons on the generated A+B company of bench_abreport (A register of 300,000 holders a
// date by default, B register of 20,000, 40 dates): the 股东列表 export of the whole list
// ("全选"), the 多期对比 export of the three newest dates, the holder search's 导出Excel of its
// whole first result, the holder-analysis report of the A shares and the A+B report of the two
// newest dates (every section, range 200, the program's pause at every step). From the moment
// the last dialog gives its answer (the save dialog; the report's options dialog) to the closing
// message, per work:
// - still_ms: the longest time the per cent the bar shows stood still, and at which per cent;
// - unpainted_ms: the longest time no event was handled (the window could not repaint);
// - pointer_ms: when the busy pointer was first seen (at the first handled event) after the
//   dialog's answer, and how many events were handled before it (an idle pointer over a
//   window that works);
// - work_ms: the whole work, dialog to closing message.
// Runs on the display it is given (Xvfb); the figures of the last line gather the works.
// Usage: bench_longworkbars [aHolders] [bHolders] [dates]   (LUMO_BENCH_DB keeps the company;
// LUMO_BENCH_WORKS=holderlist,multiperiod,search,report,abreport chooses the works, all by
// default)
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "fixtures/reportdocs.h"
#include "testutil/benchrun.h"
#include "testutil/pagetest.h"
#include "commandline.h"

#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/builtinpages.h"
#include "forms/compareopeners.h"
#include "forms/multiperiod/comfreezetableview.h"
#include "forms/multiperiod/holdermultidatecompareformlo.h"
#include "forms/multiperiod/holdermultidatecompareformlo_comparelist.h"
#include "forms/multiperiod/multidatecomparemodel.h"
#include "forms/overview/newholderinfoformlo_holderlist.h"
#include "forms/report/abreportexportflow.h"
#include "forms/report/exportwordabreport.h"
#include "forms/report/exportwordcommonreport.h"
#include "forms/report/wordreportexportflow.h"
#include "forms/search/holdersearchformlo.h"
#include "forms/search/holdersearchformlo_search.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>

namespace {

// What one work showed, from the last dialog's answer to the closing message.
struct Watch
{
    QElapsedTimer clock;
    bool running = false;
    qint64 workMs = -1;
    qint64 lastTick = -1, unpaintedMs = 0;
    qint64 pointerMs = -1;
    int ticksBeforePointer = 0;
    int shownPercent = -1;
    qint64 percentSince = -1, stillMs = 0;
    int stillAt = -1;
    int percentChanges = 0;
    QStringList stills; // every stand-still of a second or more: "<per cent>%:<ms>"

    void start()
    {
        clock.start();
        running = true;
        lastTick = 0;
        percentSince = 0;
    }
    void tick()
    {
        if (!running)
            return;
        const qint64 now = clock.elapsed();
        unpaintedMs = qMax(unpaintedMs, now - lastTick);
        lastTick = now;
        const QCursor *cursor = QApplication::overrideCursor();
        if (pointerMs < 0) {
            if (cursor && cursor->shape() == Qt::WaitCursor)
                pointerMs = now;
            else
                ++ticksBeforePointer;
        }
    }
    void percent(int p)
    {
        if (!running || p == shownPercent)
            return;
        const qint64 now = clock.elapsed();
        if (now - percentSince >= 1000)
            stills << QStringLiteral("%1%:%2").arg(shownPercent).arg(now - percentSince);
        if (now - percentSince > stillMs) {
            stillMs = now - percentSince;
            stillAt = shownPercent;
        }
        shownPercent = p;
        percentSince = now;
        ++percentChanges;
    }
    void stop()
    {
        if (!running)
            return;
        tick();
        percent(-2); // the stand-still up to the closing message counts too
        workMs = clock.elapsed();
        running = false;
    }
};

int percentOf(const QProgressBar *bar)
{
    const int span = bar->maximum() - bar->minimum();
    return span <= 0 ? 0 : int(qint64(bar->value() - bar->minimum()) * 100 / span);
}

// The prompts: the save dialog answers with a path and starts the watch; the closing message
// stops it and leaves the file closed.
class WatchingPrompts : public ScriptedPromptHandler
{
public:
    Watch *watch = nullptr;
    bool startOnFile = true;
    QStringList chooseFiles(const FileDialogRequest &request) override
    {
        const QStringList chosen = ScriptedPromptHandler::chooseFiles(request);
        if (startOnFile && watch)
            watch->start();
        return chosen;
    }
    int showMessage(const PromptRequest &request) override
    {
        if (watch)
            watch->stop();
        return ScriptedPromptHandler::showMessage(request);
    }
};

bool wanted(const char *work)
{
    const QString works = qEnvironmentVariable("LUMO_BENCH_WORKS");
    return works.isEmpty() || works.split(QLatin1Char(',')).contains(QLatin1String(work));
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Runs `start` with the probe on: a timer of no interval (it fires whenever events are handled)
// and the page's bar.
void runWatched(const char *name, Watch &watch, QProgressBar *bar, const std::function<void()> &start,
                testutil::BenchFigures &figures)
{
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] { watch.tick(); });
    const auto onBar = [&] { watch.percent(percentOf(bar)); };
    const QMetaObject::Connection values = QObject::connect(bar, &QProgressBar::valueChanged, onBar);
    tick.start();
    start();
    tick.stop();
    QObject::disconnect(values);
    std::printf("%-12s work_ms=%lld still_ms=%lld (at %d %%) unpainted_ms=%lld pointer_ms=%lld (%d events before it) "
                "percent_changes=%d\n",
                name, watch.workMs, watch.stillMs, watch.stillAt, watch.unpaintedMs, watch.pointerMs,
                watch.ticksBeforePointer, watch.percentChanges);
    if (!watch.stills.isEmpty())
        std::printf("             stand-stills of 1 s or more (per cent shown: ms): %s\n",
                    qPrintable(watch.stills.join(QLatin1Char(' '))));
    std::fflush(stdout);
    const QString key = QString::fromLatin1(name);
    figures.add(key + QStringLiteral("_work_ms"), watch.workMs);
    figures.add(key + QStringLiteral("_still_ms"), watch.stillMs);
    figures.add(key + QStringLiteral("_unpainted_ms"), watch.unpaintedMs);
    figures.add(key + QStringLiteral("_pointer_ms"), watch.pointerMs);
}

} // namespace

namespace {
const char kUsage[] = "usage: bench_longworkbars [aHolders] [bHolders] [dates]\n"
                      "Times the progress bars of the long works on a generated A+B company (default 300000 20000 40).\n";
} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    QApplication app(argc, argv);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 300000),
                                   testutil::benchArgument(argc, argv, 3, 40));
    const int bHolders = testutil::benchArgument(argc, argv, 2, 20000);
    // The company of bench_abreport, so that one kept database serves both.
    g_appConfig->companyName = QStringLiteral("基准股份有限公司");
    g_appConfig->personId = QStringLiteral("P1");
    fixtures::useABReportCompany(company.options, bHolders);
    if (!company.open())
        return 1;
    testutil::applyProgramLook();
    if (!testutil::stageChartPages() || !fixtures::prepareReportButtons(exportWordForABCommonReport::templateFileName)
        || !fixtures::prepareReportButtons(exportWordCommonReport::templateFileName)) {
        std::fprintf(stderr, "the chart pages or the report template were not staged\n");
        return 1;
    }
    wordreportflow::setProgressWaitMs(500); // the pause a user's report makes at every step
    registerBuiltInPages();
    const QStringList dates = fixtures::benchDates(company.options.dates);

    WatchingPrompts prompts;
    testutil::BenchFigures figures;
    QTabWidget tabs;
    tabs.setGeometry(40, 40, 1400, 850);
    tabs.show();
    waitFor([&] { return tabs.isVisible(); }, 5000);

    if (wanted("holderlist")) {
        // 股东列表: the whole list of the newest date.
        Watch watch;
        prompts.watch = &watch;
        auto *list = new newHolderInfoFormLO_HolderList(dates.last(), &tabs, QStringLiteral("00"));
        tabs.addTab(list, QStringLiteral("股东列表"));
        tabs.setCurrentWidget(list);
        auto *table = list->findChild<QTableWidget *>(QStringLiteral("twHolderList"));
        waitFor([&] { return table->rowCount() > 0; }, 60000);
        auto *all = list->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"));
        if (!all->isChecked())
            all->click();
        prompts.clear();
        prompts.chooseNext(company.filePath(QStringLiteral("list.xlsx")));
        prompts.answerNext(QStringLiteral("I0016"), PROMPT_CANCEL);
        runWatched("holderlist", watch, list->findChild<QProgressBar *>(QStringLiteral("progressBar")),
                   [&] { list->findChild<QToolButton *>(QStringLiteral("btnExportExcel"))->click(); }, figures);
        delete list;
    }
    if (wanted("multiperiod")) {
        // 多期对比 of the three newest dates.
        Watch watch;
        prompts.watch = &watch;
        const QStringList newestFirst{dates.at(dates.size() - 1), dates.at(dates.size() - 2), dates.at(dates.size() - 3)};
        auto *frame = qobject_cast<MultiDateCompareFrame *>(CompareOpeners::openMultiPeriod(&tabs, newestFirst, QString()));
        if (!frame)
            return 1;
        tabs.setCurrentWidget(frame);
        MultiDateCompareModel *model = frame->page()->detailGrid()->compareModel();
        int rows = -1;
        waitFor([&] {
            const int now = model->rowCount();
            const bool settled = now > 0 && now == rows;
            rows = now;
            return settled;
        }, 120000);
        prompts.clear();
        prompts.chooseNext(company.filePath(QStringLiteral("periods.xlsx")));
        prompts.answerNext(QStringLiteral("I0016"), PROMPT_CANCEL);
        runWatched("multiperiod", watch, frame->page()->findChild<QProgressBar *>(),
                   [&] { frame->page()->findChild<QToolButton *>(QStringLiteral("btnExportExcel"))->click(); }, figures);
        std::printf("             (%d rows)\n", model->rowCount());
        delete frame;
    }
    if (wanted("search")) {
        // The search's whole first result.
        Watch watch;
        prompts.watch = &watch;
        auto *frame = new holderSearchFormLO(&tabs);
        tabs.addTab(frame, QStringLiteral("股东信息查询"));
        tabs.setCurrentWidget(frame);
        holderSearchFormLO_Search *page = frame->page();
        waitFor([&] { return !page->searching(); }, 120000);
        auto *all = page->findChild<QCheckBox *>(QStringLiteral("cbxSelectAll"));
        if (!all->isChecked())
            all->click();
        prompts.clear();
        prompts.chooseNext(company.filePath(QStringLiteral("search.xlsx")));
        prompts.answerNext(QStringLiteral("I0016"), PROMPT_CANCEL);
        runWatched("search", watch, page->findChild<QProgressBar *>(QStringLiteral("progressBar")),
                   [&] { page->findChild<QToolButton *>(QStringLiteral("btnExportExcel"))->click(); }, figures);
        delete frame;
    }
    // A report through a page of its own (its button and bar), range 200, from the options
    // dialog's answer to the closing message.
    const auto watchReport = [&](const char *name, const QString &title, const QString &file,
                                 const std::function<void(wordreportflow::Request &)> &run) {
        Watch watch;
        prompts.watch = &watch;
        prompts.startOnFile = false;
        QToolButton *button = nullptr;
        QProgressBar *bar = nullptr;
        QWidget *page = fixtures::reportButtonPage(&button, &bar);
        tabs.addTab(page, title);
        tabs.setCurrentWidget(page);
        const DialogRunner options = fixtures::reportExportRunner([](QDialog &dialog) {
            dialog.findChild<QComboBox *>(QStringLiteral("cbxShowRange"))->setCurrentIndex(0); // 前200
        });
        ScopedDialogRunner runner([&](QDialog &dialog) {
            const int result = options(dialog);
            watch.start();
            return result;
        });
        prompts.clear();
        prompts.chooseNext(company.filePath(file));
        prompts.answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        runWatched(name, watch, bar, [&] {
            wordreportflow::Request request;
            request.currentDate = dates.last();
            request.parent = page;
            request.button = button;
            request.progressBar = bar;
            run(request);
        }, figures);
        std::printf("             (closing messages: %s)\n", qPrintable(prompts.codes().join(QLatin1Char(','))));
        delete page;
    };
    // The holder-analysis report of the A shares, the two newest dates.
    if (wanted("report"))
        watchReport("report", QStringLiteral("报告"), QStringLiteral("report.docx"), [&](wordreportflow::Request &request) {
            request.compareDate = dates.at(dates.size() - 2);
            wordreportflow::run(request);
        });
    // The A+B report of the two newest dates, every section.
    if (wanted("abreport"))
        watchReport("abreport", QStringLiteral("A+B"), QStringLiteral("ab.docx"),
                    [](wordreportflow::Request &request) { wordreportflow::runAB(request); });
    figures.print();
    return 0;
}
