// The program as built, started the way a new user starts it: from another working
// directory, with a fresh home folder. What its login does before the user sees it must
// come from the installation folder (the executable's), not from the working directory.
#include "testutil/testutil.h"

#include "InterfaceHttps/loginhousekeeping.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The environment of a user who has never run the program: a fresh home folder and a private
// runtime folder of its own, no display. Empty where the runtime folder cannot be made.
QProcessEnvironment freshUser(const QTemporaryDir &home)
{
    if (!QDir().mkpath(home.filePath("run")))
        return QProcessEnvironment();
    QFile::setPermissions(home.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void loginCopiesTheChartPagesFromTheInstallation()
    {
        const QString program = testutil::stageDir() + QStringLiteral("/LumoAnalyze");
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        QTemporaryDir home, elsewhere;
        QProcessEnvironment env = freshUser(home);
        QVERIFY(!env.isEmpty());

        QProcess run;
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(elsewhere.path());
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(program, QStringList());
        QVERIFY2(run.waitForStarted(), qPrintable(run.errorString()));

        // The user's Documents folder does not exist before the start; the login creates the
        // data folder and copies every page into it (each copy appears complete, by rename).
        const QString data = home.filePath("Documents/LumoAnalyze Files/");
        const QDir staged(testutil::stageDir() + QStringLiteral("/LumoAnalyze Files"));
        const QStringList pages = loginfiles::chartPageFiles();
        const bool arrived = testutil::waitFor([&] {
            for (const QString &name : pages)
                if (!QFile::exists(data + name))
                    return false;
            return true;
        }, 60000);
        const bool stillRunning = run.state() == QProcess::Running;
        run.terminate();
        if (!run.waitForFinished(10000)) {
            run.kill();
            run.waitForFinished(10000);
        }
        QVERIFY2(stillRunning, "the program ended before its login dialog");
        QVERIFY2(arrived, qPrintable(QDir(data).entryList(QDir::Files).join(", ")));
        for (const QString &name : pages)
            QCOMPARE(QFileInfo(data + name).size(), QFileInfo(staged.filePath(name)).size());
        // Its log went to the user's log folder and says it started; nothing was written to
        // the working directory.
        const QString log = home.filePath("Documents/LumoAnalyze Logs/") + QDate::currentDate().toString("yyyy-MM-dd") + ".log";
        QFile logFile(log);
        QVERIFY2(logFile.open(QIODevice::ReadOnly), qPrintable(log));
        const QString text = QString::fromUtf8(logFile.readAll());
        QVERIFY(text.contains(QStringLiteral("启动 股东分析工具")));
        for (const QString &name : pages)
            QVERIFY2(!text.contains(QStringLiteral("missing installation file ") + staged.filePath(name)), qPrintable(name));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // The login copies the report templates into the run's temporary folder. A run that is
    // killed cannot remove that folder; the next run removes it, and keeps its own.
    void aKilledRunsTemporaryFolderGoesWithTheNextRun()
    {
        const QString program = testutil::stageDir() + QStringLiteral("/LumoAnalyze");
        QTemporaryDir home, temp;
        QProcessEnvironment env = freshUser(home);
        QVERIFY(!env.isEmpty());
        env.insert("TMPDIR", temp.path());
        // The run's folder, once the login has put the templates into it.
        auto runFolders = [&temp] {
            return QDir(temp.path()).entryList({QStringLiteral("LumoAnalyze-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
        };
        auto templatesIn = [&temp](const QString &folder) {
            for (const QString &name : loginfiles::reportTemplateFiles())
                if (!QFile::exists(temp.filePath(folder + "/" + name)))
                    return false;
            return true;
        };
        QStringList seen;
        for (int run = 0; run < 2; ++run) {
            QProcess process;
            process.setProcessEnvironment(env);
            process.setWorkingDirectory(home.path());
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(program, QStringList());
            QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
            const bool ready = testutil::waitFor([&] {
                const QStringList folders = runFolders();
                for (const QString &folder : folders)
                    if (!seen.contains(folder) && templatesIn(folder))
                        return true;
                return false;
            }, 60000);
            const QStringList folders = runFolders();
            process.kill();
            process.waitForFinished(10000);
            QVERIFY2(ready, qPrintable(folders.join(", ")));
            // The killed first run's folder is gone once the second run has started.
            QCOMPARE(folders.size(), 1);
            QVERIFY(!seen.contains(folders.first()));
            seen << folders.first();
        }
    }
};

LUMO_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
