#pragma once
// Helpers every test program shares: a private home folder (so the Documents folder,
// settings and logs of a test never touch the real user's), the program's locale, and
// the staged installation data.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QtTest>

namespace testutil {

// Creates a fresh home folder for this process (HOME, XDG_* point into it) and sets the
// program's default locale. Call before the application object exists.
void prepareEnvironment();

// The folder the build stages the installation files into (login.ini, msg.ini, dat/...).
QString stageDir();
// Root of the source tree (fixtures committed under tests/fixtures).
QString sourceDir();
// Folder for artefacts a test leaves for people to look at (screenshots, exports).
QString outputDir(const QString &sub = QString());

// Waits until pred() holds, in short steps. (QTest::qWaitFor hands its whole remaining time
// to processEvents, which keeps spinning while the browser engine posts events, so each wait
// would last seconds longer than needed.)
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

} // namespace testutil

#define LUMO_TEST_MAIN_IMPL(AppType, TestObject)                                    \
    int main(int argc, char **argv)                                                 \
    {                                                                               \
        testutil::prepareEnvironment();                                             \
        AppType app(argc, argv);                                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                    \
        TestObject tc;                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                  \
        return QTest::qExec(&tc, argc, argv);                                       \
    }

// Core code: no widgets.
#define LUMO_TEST_GUILESS_MAIN(TestObject) LUMO_TEST_MAIN_IMPL(QCoreApplication, TestObject)
// Widgets and pages (offscreen, or a real X server for tst_web_*).
#define LUMO_TEST_MAIN(TestObject) LUMO_TEST_MAIN_IMPL(QApplication, TestObject)
