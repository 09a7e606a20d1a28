// The program as built, started the way a new user starts it: from another working
// directory, with a fresh home folder. What its login does before the user sees it must
// come from the installation folder (the executable's), not from the working directory.
#include "testutil/testutil.h"

#include "InterfaceHttps/loginhousekeeping.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void loginCopiesTheChartPagesFromTheInstallation()
    {
        const QString program = testutil::stageDir() + QStringLiteral("/LumoAnalyze");
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        QTemporaryDir home, elsewhere;
        QVERIFY(QDir().mkpath(home.filePath("run")));
        QFile::setPermissions(home.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
        env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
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
};

LUMO_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
