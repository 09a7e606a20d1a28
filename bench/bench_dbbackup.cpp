// A backup and a restore of a large company database through the backup page, as a user runs
// them ("导出数据库", then "导入数据库" of that backup): how long each takes, and what the window
// does meanwhile: the paint events the page gets, the longest time without one, the longest time
// the event loop did not run a timer, and how often the bar's value changed and whether it only
// grew. The company is the page benches' (generated, or reused from the file LUMO_BENCH_DB
// names); the page works on a copy of it, so that a kept file is never replaced.
// Usage: bench_dbbackup [holders] [dates] [earlier]   (six registers of 300,000 holders: about
// 900 MB). With earlier 1 the company is left as the generator makes it, without the marks of the
// program's one-time repairs, as a backup an earlier version wrote: the restore then runs them.
// BENCH_TRACE=1 prints the label's texts, the bar's values and the gaps as they come.
#include "commandline.h"
#include "InterfaceHttps/companydatabase.h"
#include "common/AppConfig.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "fixtures/companydb.h"
#include "forms/datamanage/iodatabase.h"
#include "testutil/benchrun.h"
#include "testutil/testutil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

// What the window did while an action ran: paint events of the page, timer turns of the event
// loop, the bar's values.
class WindowWatch : public QObject
{
public:
    explicit WindowWatch(QWidget *page) : m_page(page), m_bar(page->findChild<QProgressBar *>(QStringLiteral("progressBar")))
    {
        qApp->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, [this] { turn(); });
        m_timer.start(20);
        m_clock.start();
        m_lastPaint = m_lastTurn = 0;
    }
    ~WindowWatch() override { qApp->removeEventFilter(this); }

    int paints = 0;
    qint64 longestWithoutPaint = 0, longestWithoutTurn = 0;
    int valueChanges = 0;
    bool onlyGrew = true;
    QStringList phases; // the label's texts, in order

    void finish()
    {
        turn();
        longestWithoutPaint = qMax(longestWithoutPaint, m_clock.elapsed() - m_lastPaint);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (watched == m_page || m_page->isAncestorOf(static_cast<QWidget *>(watched)))) {
            ++paints;
            const qint64 now = m_clock.elapsed();
            longestWithoutPaint = qMax(longestWithoutPaint, now - m_lastPaint);
            if (now - m_lastPaint > 300 && qEnvironmentVariableIsSet("BENCH_TRACE"))
                std::printf("  no paint event from %lld to %lld ms\n", m_lastPaint, now);
            m_lastPaint = now;
        }
        return false;
    }

private:
    void turn()
    {
        const qint64 now = m_clock.elapsed();
        longestWithoutTurn = qMax(longestWithoutTurn, now - m_lastTurn);
        if (now - m_lastTurn > 500 && qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::printf("  no timer turn from %lld to %lld ms\n", m_lastTurn, now);
        m_lastTurn = now;
        if (!m_bar->isVisible())
            return;
        const QString phase = m_page->findChild<QLabel *>(QStringLiteral("lblInfo"))->text();
        if (phases.isEmpty() || phases.last() != phase) {
            phases.append(phase);
            m_value = m_maximum = -1; // a phase of its own: its bar starts again
            if (qEnvironmentVariableIsSet("BENCH_TRACE"))
                std::printf("  %lld ms: %s\n", now, qPrintable(phase));
        }
        if (qEnvironmentVariableIsSet("BENCH_TRACE") && (m_bar->value() != m_value || m_bar->maximum() != m_maximum))
            std::printf("  %lld ms: %d / %d\n", now, m_bar->value(), m_bar->maximum());
        if (m_bar->value() != m_value || m_bar->maximum() != m_maximum) {
            if (m_bar->maximum() == m_maximum && m_bar->value() < m_value)
                onlyGrew = false;
            m_value = m_bar->value();
            m_maximum = m_bar->maximum();
            ++valueChanges;
        }
    }

    QWidget *m_page;
    QProgressBar *m_bar;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastPaint, m_lastTurn;
    int m_value = -1, m_maximum = -1;
};

void report(const char *what, qint64 ms, const WindowWatch &watch, const QStringList &codes, testutil::BenchFigures &figures)
{
    std::printf("%s: %lld ms, messages %s; %d paint events, longest without one %lld ms, longest without a timer "
                "turn %lld ms; the bar changed %d times%s; %s\n",
                what, ms, qPrintable(codes.join(QLatin1Char(','))), watch.paints, watch.longestWithoutPaint,
                watch.longestWithoutTurn, watch.valueChanges, watch.onlyGrew ? ", only growing" : ", went back",
                qPrintable(watch.phases.join(QStringLiteral(" / "))));
    const QString key = QString::fromLatin1(what);
    figures.add(key + QStringLiteral("_ms"), ms);
    figures.add(key + QStringLiteral("_longest_without_paint_ms"), watch.longestWithoutPaint);
    figures.add(key + QStringLiteral("_longest_without_turn_ms"), watch.longestWithoutTurn);
    figures.add(key + QStringLiteral("_bar_changes"), watch.valueChanges);
}

const char kUsage[] = "usage: bench_dbbackup [holders] [dates] [earlier]\n"
                      "Times a backup and a restore through the backup page (default 300000 6 0; earlier 1: a company without the repairs' marks).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testutil::prepareBenchEnvironment();
    QApplication app(argc, argv);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 300000), testutil::benchArgument(argc, argv, 2, 6));
    if (!company.open())
        return 1;
    const QString generated = QFileInfo(g_workDb.databaseName()).absoluteFilePath();
    fixtures::closeConnections();
    const QString work = company.filePath(QStringLiteral("LumoHolderAnalyzeTools_000001.db"));
    if (!QFile::copy(generated, work) || !fixtures::openConnections(company.path(), work)) {
        std::fprintf(stderr, "cannot copy the company database\n");
        return 1;
    }
    // As the program leaves a company database it made: marked, upgraded, repaired once.
    const bool earlier = testutil::benchArgument(argc, argv, 3, 0) == 1;
    QElapsedTimer clock;
    clock.start();
    if (!earlier
        && (!companydb::initialiseFreshCompanyDatabase() || !companydb::upgradeCompanyDatabase()
            || !companydb::repairIdentityOnce() || !companydb::afterShareInformation())) {
        std::fprintf(stderr, "cannot bring the company database to the program's state\n");
        return 1;
    }
    std::printf("company database: %lld bytes, brought to the program's state in %lld ms\n", QFileInfo(work).size(),
                clock.elapsed());
    std::fflush(stdout);

    ScriptedPromptHandler prompts;
    IODataBaseServices::refreshFundProducts = nullptr;
    IODataBaseServices::requestStockPrices = nullptr;
    IODataBaseServices::requestSharesChange = nullptr;
    IODataBase page(nullptr);
    page.resize(900, 480);
    page.show();
    QApplication::processEvents();
    testutil::BenchFigures figures;
    figures.add(QStringLiteral("bytes"), QFileInfo(work).size());

    const QString backup = company.filePath(QStringLiteral("backup.db"));
    {
        prompts.chooseNext(backup);
        WindowWatch watch(&page);
        clock.start();
        page.findChild<QToolButton *>(QStringLiteral("btnExportDB"))->click();
        const qint64 ms = clock.elapsed();
        watch.finish();
        report("backup", ms, watch, prompts.codes(), figures);
    }
    prompts.clear();
    {
        prompts.chooseNext(backup);
        prompts.answerNext(QStringLiteral("Q0007"), PROMPT_OK);
        WindowWatch watch(&page);
        clock.start();
        page.findChild<QToolButton *>(QStringLiteral("btnImportDB"))->click();
        const qint64 ms = clock.elapsed();
        watch.finish();
        report("restore", ms, watch, prompts.codes(), figures);
    }
    std::fflush(stdout);
    figures.print();
    return 0;
}
