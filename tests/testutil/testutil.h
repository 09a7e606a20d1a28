#pragma once
// Helpers every test program shares: a private home folder (so the Documents folder,
// settings and logs of a test never touch the real user's), the program's locale, and
// the staged installation data.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

class QWebEngineView;

namespace testutil {

// Creates a fresh home folder for this process (HOME, XDG_* point into it), sets the
// program's default locale, sets up the fonts as the program does (the staged installation's
// font configuration) and puts every prompt under a script (ScriptedPromptHandler: a question
// that the test did not script fails it). Call before the application object exists.
void prepareEnvironment();
// The exit status of a test program: a prompt script fault outside the test functions fails it.
int finishTests(int result);

// The folder the build stages the installation files into (login.ini, msg.ini, dat/...).
QString stageDir();
// Root of the source tree (fixtures committed under tests/fixtures).
QString sourceDir();
// Folder for artefacts a test leaves for people to look at (screenshots, exports).
QString outputDir(const QString &sub = QString());

// Waits until pred() holds, in short steps; false after timeout ms. (QTest::qWaitFor hands its
// whole remaining time to processEvents, which keeps spinning while the browser engine posts
// events, so each wait would last seconds longer than needed.)
template <typename Predicate>
bool waitFor(Predicate pred, int timeout = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeout)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// While it lives, the process may take only `headroom` bytes of address space beyond what it
// has: a reading that spreads a hostile file out fails its allocation (and ends the test or
// the import) instead of taking the machine's memory. A lower limit already set stays.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(qint64 headroom);
    ~AddressSpaceLimit();
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

private:
    quint64 m_old[2];
};

// A file system of `bytes` (in whole pages) of its own, mounted on a private folder in a mount
// namespace of the calling thread (the program's other threads and other processes never see
// it): what a full disk does to a write, for real. Mounting needs the right to (root); ready()
// says whether it could be made, and a test without it skips.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64 bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;
    bool ready() const { return m_mounted; }
    QString path() const;
    // Fills it with a file of its own, all but `pages` pages of 4 KiB.
    bool fill(int pages = 0);
    // Mounts it again read-only (or writable again): what a read-only disk or share does to a
    // write, whoever the writer is (root included, whom file modes never stop).
    bool setReadOnly(bool readOnly);

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

// A script for a chart page's view that returns, as JSON text, what the drawn chart holds:
// series types, data and link counts, the first series' names, the second series' axis
// index, and the heights of the chart element and the window; null while nothing is drawn.
QString chartReadBackScript();

// Everything the process's log files hold (every day's), as text.
QString allLogText();

// Turns the mouse wheel one notch towards the user over the middle of a web view's drawing
// area, with the given keys held, and gives the page time to take it.
void turnWheel(QWebEngineView *view, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The zoom of the drawn chart's first series (series[0].zoom: the relation tree and the relation
// graph); -1 while nothing is drawn.
double chartSeriesZoom(QWebEngineView *view);

} // namespace testutil

#define LUMO_TEST_MAIN_IMPL(AppType, TestObject)                                    \
    int main(int argc, char **argv)                                                 \
    {                                                                               \
        testutil::prepareEnvironment();                                             \
        AppType app(argc, argv);                                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                    \
        TestObject tc;                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                  \
        return testutil::finishTests(QTest::qExec(&tc, argc, argv));                \
    }

// Core code: no widgets.
#define LUMO_TEST_GUILESS_MAIN(TestObject) LUMO_TEST_MAIN_IMPL(QCoreApplication, TestObject)
// Widgets and pages (offscreen, or a real X server for tst_web_*).
#define LUMO_TEST_MAIN(TestObject) LUMO_TEST_MAIN_IMPL(QApplication, TestObject)
