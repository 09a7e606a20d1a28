#include "testutil.h"

#include "common/FontSetup.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/Prompt.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>
#include <cstdlib>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testutil {

namespace {

int g_promptFaultsOutsideTests = 0;

// A question that no test scripted (or a scripted one that never came) fails the running test;
// outside a test function it fails the program's exit status.
void reportPromptFault(const QString &message)
{
    const QByteArray text = "Prompt script: " + message.toUtf8();
    if (!QTest::currentTestFunction()) {
        qCritical("%s", text.constData());
        ++g_promptFaultsOutsideTests;
    } else if (QTest::currentTestFailed()) {
        qWarning("%s", text.constData()); // the test has failed already
    } else {
        QTest::qFail(text.constData(), __FILE__, __LINE__);
    }
}

} // namespace

int finishTests(int result)
{
    if (result == 0 && g_promptFaultsOutsideTests > 0) {
        qCritical("%d prompt script fault(s) outside the test functions", g_promptFaultsOutsideTests);
        return 1;
    }
    return result;
}

void prepareEnvironment()
{
    // Every prompt of a test process goes through a script: a question that a test did not
    // script fails it, also in a test that installs no handler of its own.
    ScriptedPromptHandler::setFailureReporter(reportPromptFault);
    static ScriptedPromptHandler processPrompts;

    // One private home per test process, removed when the process ends. Its name is as short
    // as a user's: a file dialog's side bar (at most a third of the dialog) shows it whole
    // whatever letters the random part draws.
    static QTemporaryDir home(QDir::tempPath() + "/lumo-home-XXXXXX");
    const QByteArray h = home.path().toUtf8();
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_RUNTIME_DIR", h + "/run");
    // A temporary folder of its own too: the folders an import unpacks an archive into, which
    // tests compare before and after, are then never those of a test running beside it.
    qputenv("TMPDIR", h + "/tmp");
    QDir().mkpath(home.path() + "/Documents");
    QDir().mkpath(home.path() + "/run");
    QDir().mkpath(home.path() + "/tmp");
    QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // A test program lives in another folder than the program: it uses the staged
    // installation of the build, as the program uses the folder it is installed in.
    setInstallFolderPath(stageDir());
    // The fonts as the program sets them up at its start: the installation's configuration.
    useInstalledFontConfig();
    // The log of a test goes to its private Documents folder, as the program's does.
    Logger::instance()->setLogDir(home.path() + "/Documents/LumoAnalyze Logs/");
}

AddressSpaceLimit::AddressSpaceLimit(qint64 headroom)
{
    struct rlimit old;
    getrlimit(RLIMIT_AS, &old);
    m_old[0] = old.rlim_cur;
    m_old[1] = old.rlim_max;
    QFile statm(QStringLiteral("/proc/self/statm"));
    const qint64 pages = statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toLongLong() : 0;
    const rlim_t wanted = rlim_t(pages * sysconf(_SC_PAGESIZE) + headroom);
    if (pages > 0 && (old.rlim_cur == RLIM_INFINITY || old.rlim_cur > wanted)) {
        struct rlimit lowered = old;
        lowered.rlim_cur = wanted;
        setrlimit(RLIMIT_AS, &lowered);
    }
}

AddressSpaceLimit::~AddressSpaceLimit()
{
    struct rlimit old;
    old.rlim_cur = rlim_t(m_old[0]);
    old.rlim_max = rlim_t(m_old[1]);
    setrlimit(RLIMIT_AS, &old);
}

SmallFileSystem::SmallFileSystem(qint64 bytes)
{
    // The calling thread's own mount namespace, which passes nothing mounted in it on.
    static const bool ownNamespace =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    m_mounted = ownNamespace && m_folder.isValid()
        && mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_mounted)
        umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
}

bool SmallFileSystem::setReadOnly(bool readOnly)
{
    const QByteArray options = "mode=0700";
    return m_mounted
        && mount(nullptr, QFile::encodeName(m_folder.path()).constData(), nullptr,
                 MS_REMOUNT | (readOnly ? MS_RDONLY : 0), options.constData()) == 0;
}

QString SmallFileSystem::path() const
{
    return m_folder.path();
}

bool SmallFileSystem::fill(int pages)
{
    QFile filler(m_folder.filePath(QStringLiteral(".filler")));
    if (!m_mounted || !filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray page(4096, 'x');
    while (filler.write(page) == page.size()) {
    }
    return filler.resize(qMax<qint64>(0, filler.size() - qint64(pages) * page.size()));
}

QString stageDir() { return QStringLiteral(LUMO_STAGE_DIR); }
QString sourceDir() { return QStringLiteral(LUMO_SOURCE_DIR); }

QString outputDir(const QString &sub)
{
    QString base = qEnvironmentVariable("LUMO_TEST_OUTPUT");
    if (base.isEmpty())
        base = QDir::tempPath() + "/lumo-test-output";
    const QString dir = sub.isEmpty() ? base : base + "/" + sub;
    QDir().mkpath(dir);
    return dir;
}

QString chartReadBackScript()
{
    return QStringLiteral(R"(
(function () {
    var el = document.getElementById('main');
    var chart = el && window.echarts ? echarts.getInstanceByDom(el) : null;
    if (!chart) return null;
    var o = chart.getOption();
    return JSON.stringify({
        types: o.series.map(function (s) { return s.type; }),
        lengths: o.series.map(function (s) { return (s.data || []).length; }),
        links: o.series.map(function (s) { return (s.links || s.edges || []).length; }),
        names: o.series.length ? (o.series[0].data || []).map(function (d) {
            return d && typeof d === 'object' ? d.name : null;
        }) : [],
        axisIndex: o.series.length > 1 ? o.series[1].yAxisIndex : null,
        height: el.clientHeight,
        view: window.innerHeight
    });
})()
)");
}

void turnWheel(QWebEngineView *view, Qt::KeyboardModifiers modifiers)
{
    // The page draws into a child widget of the view, which receives the input.
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    const QPoint at(target->width() / 2, target->height() / 2);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    QTest::qWait(600);
}

double chartSeriesZoom(QWebEngineView *view)
{
    // The answer may come after the wait gave up: it lands in storage that outlives this call.
    auto zoom = std::make_shared<double>(-2);
    view->page()->runJavaScript(QStringLiteral("(function () { var el = document.getElementById('main');"
                                               " var c = el && window.echarts ? echarts.getInstanceByDom(el) : null;"
                                               " return c ? c.getOption().series[0].zoom : null; })()"),
                                [zoom](const QVariant &v) { *zoom = v.isValid() && !v.isNull() ? v.toDouble() : -1; });
    waitFor([&] { return *zoom != -2; }, 5000);
    return *zoom < 0 ? -1 : *zoom;
}

QString allLogText()
{
    QString text;
    QDirIterator it(Logger::instance()->logDir(), {QStringLiteral("*.log")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(f.readAll());
    }
    return text;
}

} // namespace testutil
