// The merged import of a large Shanghai company through the data-management page, as a user runs
// it ("数据合并导入", both files chosen, "确    定"): the t1 and t5 registers of each date are
// imported, then those of the last date once more over it, and that run is watched: how long it
// takes from the click to the closing message, when the busy pointer first shows and for how long
// the pointer was the normal one at the turns of the event loop, the longest time the event loop
// did not run a timer (the window cannot repaint then; overall and while the dialog reads and
// merges), the values the bar was given and the longest time it stood still while shown, and the
// texts of the dialog's and the page's labels. Before the registers, the page benches' generator
// may fill the company with dates of other holders (a company of many registers).
// The pair looks like a real one: every fiftieth holder is listed a second time under another
// account, every fifteenth holds through a credit account too (marked "#", with its t5 row),
// some holders hold through a credit account only, and the securities companies' collateral
// accounts stand in the t1 register.
// Usage: bench_mergedimport [holders] [dates] [generated dates]   (302336 holders, 2 dates, none)
// BENCH_SHOTS=<folder> keeps a picture of the screen at each new text (on a real X server).
// BENCH_TRACE=1 prints the labels' texts, the bar's values and the gaps as they come.
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "fixtures/dbfwriter.h"
#include "fixtures/registerfixtures.h"
#include "testutil/benchrun.h"
#include "testutil/testutil.h"
#include "commandline.h"

#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "forms/datamanage/holderaccountimporthbpopform.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/datamanage/iodatabase.h"
#include "framer/windowguards.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

constexpr int kCollateralAccounts = 40;
constexpr int kCreditOnly = 2000;

bool holdsCredit(int i) { return i % 15 == 7; }
bool secondAccount(int i) { return i % 50 == 1; } // the holder above, under another account
QString collateralAccount(int k) { return QStringLiteral("B88%1").arg(100000 + k); }

// Writes the pair; false when a file cannot be written.
bool writePair(const QString &t1Path, const QString &t5Path, int holders, const QString &date)
{
    const fixtures::RegisterLayout &t1 = fixtures::dbfLayout(QStringLiteral("T1"));
    const QStringList c1 = t1.columns();
    const int name1 = c1.indexOf("CYRMC"), id1 = c1.indexOf("ZJHM"), remark = c1.indexOf("BZ"),
              account1 = c1.indexOf("ZQZHHM"), kind1 = c1.indexOf("SJLX"), holding1 = c1.indexOf("CYSL");
    // The holders' rows, then the collateral accounts (which the merge drops), then the "802" row.
    QList<QStringList> closing;
    int written = 0;
    fixtures::DbfWriter w1(t1.fields);
    const int records1 = fixtures::largeRegister(QStringLiteral("T1"), holders, date, nullptr) + kCollateralAccounts;
    if (!w1.begin(t1Path, quint32(records1)))
        return false;
    QStringList previous;
    const bool ok1 = fixtures::largeRegister(QStringLiteral("T1"), holders, date, [&](const QStringList &record) {
        QStringList r = record;
        if (r[kind1] != QLatin1String("801") || written >= holders) {
            closing << r;
            return true;
        }
        const int i = written++;
        if (secondAccount(i) && !previous.isEmpty()) {
            r[name1] = previous[name1];
            r[id1] = previous[id1];
            r[remark] = previous[remark];
        } else if (holdsCredit(i)) {
            r[remark] = QStringLiteral("#");
        }
        previous = r;
        if (i == holders - 1) {
            for (int k = 0; k < kCollateralAccounts; ++k) {
                QStringList c = r;
                c[name1] = QStringLiteral("某证券股份有限公司客户信用交易担保证券账户%1").arg(k + 1);
                c[id1] = QStringLiteral("91440300%1").arg(10000000 + k);
                c[account1] = collateralAccount(k);
                c[remark] = QString();
                c[holding1] = QString::number(5000 + k);
                if (!w1.append(c))
                    return false;
            }
        }
        return w1.append(r);
    });
    for (const QStringList &r : closing)
        if (!w1.append(r))
            return false;
    if (!ok1 || !w1.finish())
        return false;

    // The t5 rows: one per credit holder of the t1 register, then the credit-only holders.
    const fixtures::RegisterLayout &t5 = fixtures::dbfLayout(QStringLiteral("T5"));
    const QStringList c5 = t5.columns();
    QList<int> credit;
    for (int i = 0; i < holders; ++i)
        if (holdsCredit(i) && !secondAccount(i))
            credit << i;
    const int rows5 = credit.size() + kCreditOnly;
    fixtures::DbfWriter w5(t5.fields);
    if (!w5.begin(t5Path, quint32(fixtures::largeRegister(QStringLiteral("T5"), rows5, date, nullptr))))
        return false;
    int row = 0;
    const bool ok5 = fixtures::largeRegister(QStringLiteral("T5"), rows5, date, [&](const QStringList &record) {
        QStringList r = record;
        if (r[c5.indexOf("SJLX")] == QLatin1String("801") && row < rows5) {
            const int k = row++;
            const bool plain = k < credit.size();
            const int i = plain ? credit[k] : holders + k;
            // The holder's name and ID number as the t1 register gives them (largeRegister's values).
            r[c5.indexOf("TZZQDBZHMC")] = fixtures::fixtureHolderName(i);
            r[c5.indexOf("ZJHM")] = QStringLiteral("44030119800101%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
            r[c5.indexOf("TZZQDBZH")] = QStringLiteral("E%1").arg(800000000 + i);
            r[c5.indexOf("ZQZJDBZH")] = collateralAccount(k % kCollateralAccounts);
            r[c5.indexOf("ZQMX")] = QString::number(100 + (qint64(i) * 37) % 90000);
        }
        return w5.append(r);
    });
    return ok5 && w5.finish();
}

// What the window did while the work ran: turns of the event loop (a 10 ms timer; the window
// repaints only at one), the pointer at each, the labels' texts, and the bar: each value it was
// given (it repaints itself at once) and how long it stood still while shown.
class WindowWatch : public QObject
{
public:
    explicit WindowWatch(holderDataManage *page)
    {
        m_bar = page->findChild<QProgressBar *>(QStringLiteral("wImportProgressBar"));
        m_pageLabel = page->findChild<QLabel *>(QStringLiteral("lblFileName"));
        connect(&m_timer, &QTimer::timeout, this, [this] { turn(); });
        connect(m_bar, &QProgressBar::valueChanged, this, [this] { barMoved(); });
        m_bar->installEventFilter(this);
        m_timer.start(10);
    }

    // From the click on "确    定" of the dialog on.
    void clicked(QWidget *dialog)
    {
        m_dialog = dialog;
        dialog->installEventFilter(this); // its last turn: when it closes
        m_clock.start();
        m_started = true;
    }
    void finish()
    {
        turn();
        barMoved();
        m_started = false;
    }

    qint64 firstBusyMs = -1, normalPointerMs = 0, longestWithoutTurn = 0, longestInDialog = 0, longestBarStill = 0;
    QString longestGapAt, longestStillAt;
    int turns = 0, barValues = 0;
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Hide)
            turn();
        else if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            barMoved();
        return false;
    }

private:
    QString where() const
    {
        if (m_dialog && m_dialog->isVisible())
            return QStringLiteral("dialog ") + m_dialog->findChild<QLabel *>(QStringLiteral("lblInfo4"))->text();
        if (!m_bar->isVisible())
            return QStringLiteral("page");
        return QStringLiteral("%1 %2/%3").arg(m_pageLabel->text()).arg(m_bar->value()).arg(m_bar->maximum());
    }

    void turn()
    {
        if (!m_started)
            return;
        const bool trace = qEnvironmentVariableIsSet("BENCH_TRACE");
        const qint64 now = m_clock.elapsed();
        ++turns;
        const QCursor *cursor = QApplication::overrideCursor();
        const bool busy = cursor && cursor->shape() == Qt::WaitCursor;
        if (busy && firstBusyMs < 0)
            firstBusyMs = now;
        if (!busy)
            normalPointerMs += now - m_lastTurn;
        const QString here = where();
        if (m_lastWhere.startsWith(QLatin1String("dialog")))
            longestInDialog = qMax(longestInDialog, now - m_lastTurn);
        if (now - m_lastTurn > longestWithoutTurn) {
            longestWithoutTurn = now - m_lastTurn;
            longestGapAt = m_lastWhere + QStringLiteral(" -> ") + here;
        }
        if (trace && now - m_lastTurn > 300)
            std::printf("  no turn from %lld to %lld ms (%s -> %s)\n", m_lastTurn, now, qPrintable(m_lastWhere),
                        qPrintable(here));
        const QString text = m_dialog && m_dialog->isVisible() ? here : !m_bar->isVisible() ? here : m_pageLabel->text();
        if (texts.isEmpty() || texts.last() != text) {
            texts << text;
            if (trace)
                std::printf("  %lld ms: %s\n", now, qPrintable(here));
            const QString shots = qEnvironmentVariable("BENCH_SHOTS");
            if (!shots.isEmpty())
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QStringLiteral("%1/%2-%3.png").arg(shots).arg(texts.size(), 2, 10, QLatin1Char('0')).arg(now));
        }
        m_lastTurn = now;
        m_lastWhere = here;
    }

    void barMoved()
    {
        if (!m_started)
            return;
        const qint64 now = m_clock.elapsed();
        if (m_barShown && now - m_barAt > longestBarStill) {
            longestBarStill = now - m_barAt;
            longestStillAt = QStringLiteral("%1 at %2/%3 from %4 ms").arg(m_pageLabel->text()).arg(m_barValue)
                                 .arg(m_bar->maximum()).arg(m_barAt);
        }
        if (m_bar->value() != m_barValue)
            ++barValues;
        m_barShown = m_bar->isVisible();
        m_barValue = m_bar->value();
        m_barAt = now;
    }

    QProgressBar *m_bar;
    QLabel *m_pageLabel;
    QPointer<QWidget> m_dialog;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_started = false, m_barShown = false;
    qint64 m_lastTurn = 0, m_barAt = 0;
    int m_barValue = -1;
    QString m_lastWhere;
};

// The page benches' company of `dates` register dates of `holders` other holders, generated
// (or kept in the file LUMO_BENCH_STORED_DB names and reused from there): its file, or an empty
// text when it cannot be made.
QString generatedCompany(int holders, int dates, const QString &dir)
{
    const QString keep = qEnvironmentVariable("LUMO_BENCH_STORED_DB");
    if (!keep.isEmpty() && QFile::exists(keep)) {
        std::printf("reusing %s\n", qPrintable(keep));
        return keep;
    }
    AppConfig config;
    if (!fixtures::openImportBenchCompany(config, "600000", "04", dir))
        return QString();
    fixtures::BenchCompanyOptions options;
    options.holders = holders;
    options.dates = dates;
    options.stockCode = config.currentStockCode;
    QElapsedTimer generation;
    generation.start();
    QString error;
    if (!fixtures::generateBenchCompany(options, &error)) {
        std::fprintf(stderr, "cannot generate the company: %s\n", qPrintable(error));
        return QString();
    }
    fixtures::closeCompanyDatabase();
    std::printf("%d dates of %d other holders generated in %lld ms\n", dates, holders, generation.elapsed());
    const QString file = QDir(dir).filePath(QStringLiteral("company.db"));
    if (keep.isEmpty())
        return file;
    return QFile::rename(file, keep) ? keep : QString();
}

// The script of the prompts, noting when the closing message came.
class TimedPrompts : public ScriptedPromptHandler
{
public:
    std::function<void(const PromptRequest &)> beforeMessage;
    int showMessage(const PromptRequest &request) override
    {
        if (beforeMessage)
            beforeMessage(request);
        return ScriptedPromptHandler::showMessage(request);
    }
};

} // namespace

namespace {
const char kUsage[] = "usage: bench_mergedimport [holders] [dates] [generated dates]\n"
                      "Times the merged import of a generated t1 and t5 pair through the page (default 302336 2 0).\n";
} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testutil::prepareBenchEnvironment();
    QApplication app(argc, argv);
    framer::installWindowGuards(&app);
    const int holders = testutil::benchArgument(argc, argv, 1, 302336);
    const int imported = qMax(1, testutil::benchArgument(argc, argv, 2, 2));
    const int generated = qMax(0, testutil::benchArgument(argc, argv, 3, 0));
    const QStringList dates = fixtures::benchDates(generated + imported).mid(generated);
    QDir::setCurrent(testutil::stageDir()); // where the program finds its layout catalogue
    setMessageCatalogPath(testutil::stageDir() + QStringLiteral("/msg.ini"));
    QTemporaryDir dir, generatedDir;
    const QString stored = generated > 0 ? generatedCompany(holders, generated, generatedDir.path()) : QString();
    if (generated > 0 && stored.isEmpty())
        return 1;
    AppConfig config;
    if (!fixtures::openImportBenchCompany(config, "600000", "04", dir.path(), stored))
        return 1;
    config.currentStockName = QStringLiteral("示例股份");

    IODataBaseServices::requestStockPrices = [](QObject *) {};
    IODataBaseServices::requestSharesChange = [](QObject *) {};
    TimedPrompts prompts;
    holderDataManage page(QStringLiteral("04"));
    page.importFlow().requestOnlineData = nullptr;
    page.resize(1200, 700);
    page.show();
    QApplication::processEvents();
    testutil::BenchFigures figures;
    QElapsedTimer clock;
    QString t1, t5;
    for (int run = 0; run <= dates.size(); ++run) {
        const bool watched = run == dates.size(); // the last date again, replaced
        const QString date = dates.at(qMin(run, int(dates.size()) - 1));
        if (!watched) {
            const QString digits = QString(date).remove(QLatin1Char('-'));
            t1 = dir.filePath(QStringLiteral("t1600000%1all.c29.dbf").arg(digits));
            t5 = dir.filePath(QStringLiteral("t5600000%1all.c29.dbf").arg(digits));
            clock.start();
            if (!writePair(t1, t5, holders, date)) {
                std::fprintf(stderr, "cannot write the registers\n");
                return 1;
            }
            std::printf("t1 and t5 of %d holders at %s written in %lld ms\n", holders, qPrintable(date), clock.elapsed());
        }
        prompts.clear();
        if (run > 0 || generated > 0)
            prompts.answerNext(QStringLiteral("Q0032"), PROMPT_OK); // registers of the stock are imported
        WindowWatch watch(&page);
        qint64 clickToMessage = -1;
        prompts.beforeMessage = [&](const PromptRequest &request) {
            if (request.code == QLatin1String("I0001") || request.code == QLatin1String("E0040")) {
                clickToMessage = clock.elapsed();
                watch.finish(); // the work has ended
            }
        };
        ScopedDialogRunner runner([&](QDialog &shown) {
            auto *dialog = qobject_cast<HolderAccountImportHBPopForm *>(&shown);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->findChild<QLineEdit *>(QStringLiteral("txtGenFile"))->setText(t1);
            dialog->findChild<QLineEdit *>(QStringLiteral("txtCreFile"))->setText(t5);
            dialog->show();
            QApplication::processEvents();
            clock.start();
            watch.clicked(dialog);
            dialog->findChild<QToolButton *>(QStringLiteral("btnOk"))->click();
            return dialog->result();
        });
        page.on_btnImportHB_clicked();
        prompts.beforeMessage = nullptr;
        std::printf("%s %s: %lld ms to the closing message, messages %s; busy pointer from %lld ms, the normal one "
                    "for %lld ms of the work; %d turns, longest without one %lld ms (%s), while the dialog showed "
                    "%lld ms; the bar took %d values, stood still at most %lld ms (%s); %s\n",
                    watched ? "replacing" : "importing", qPrintable(date), clickToMessage,
                    qPrintable(prompts.codes().join(QLatin1Char(','))), watch.firstBusyMs, watch.normalPointerMs,
                    watch.turns, watch.longestWithoutTurn, qPrintable(watch.longestGapAt), watch.longestInDialog,
                    watch.barValues, watch.longestBarStill, qPrintable(watch.longestStillAt),
                    qPrintable(watch.texts.join(QStringLiteral(" / "))));
        std::fflush(stdout);
        if (!watched)
            continue;
        figures.add(QStringLiteral("import_ms"), clickToMessage);
        figures.add(QStringLiteral("first_busy_ms"), watch.firstBusyMs);
        figures.add(QStringLiteral("normal_pointer_ms"), watch.normalPointerMs);
        figures.add(QStringLiteral("longest_without_turn_ms"), watch.longestWithoutTurn);
        figures.add(QStringLiteral("longest_without_turn_in_dialog_ms"), watch.longestInDialog);
        figures.add(QStringLiteral("longest_bar_still_ms"), watch.longestBarStill);
    }
    figures.print();
    return 0;
}
