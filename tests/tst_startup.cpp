// The program as built, started the way a new user starts it: from another working
// directory, with a fresh home folder. What its login does before the user sees it must
// come from the installation folder (the executable's), not from the working directory.
#include "testutil/testutil.h"

#include "InterfaceHttps/loginhousekeeping.h"
#include "InterfaceHttps/proxysettings.h"
#include "fixtures/netfixtures.h"
#include "serviceemulator.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Starts the program of the installation folder (the build's staged one unless given) in the
// environment, from the working directory.
bool startProgram(QProcess &process, const QProcessEnvironment &env, const QString &workingDirectory,
                  const QString &installation = testutil::stageDir())
{
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingDirectory);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(installation + QStringLiteral("/LumoAnalyze"), QStringList());
    return process.waitForStarted();
}

// A copy of the staged installation folder whose login.ini can be changed: the program itself
// copied (it finds its installation through its own path), the rest linked.
bool stageCopy(const QString &folder)
{
    const QDir staged(testutil::stageDir());
    for (const QString &name : staged.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name == QLatin1String("login.ini"))
            continue;
        const bool done = name == QLatin1String("LumoAnalyze") ? QFile::copy(staged.filePath(name), folder + "/" + name)
                                                               : QFile::link(staged.filePath(name), folder + "/" + name);
        if (!done)
            return false;
    }
    return true;
}

// The day's log of the user whose home folder is `home`; empty while there is none.
QString logOf(const QTemporaryDir &home)
{
    QFile log(home.filePath("Documents/LumoAnalyze Logs/") + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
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
        QVERIFY2(startProgram(run, env, elsewhere.path()), qPrintable(run.errorString()));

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

    // An installation whose login.ini cannot be used: the program names the file and the cause
    // in "E0129" and in its log before it asks anything of the network, and blames no network.
    // What is left of the file points at a listener of the test, which hears nothing.
    void damagedLoginIniIsNamedBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("random bytes") << "random";
        QTest::newRow("empty") << "empty";
        QTest::newRow("cut inside the [AUTHORIZATION] URL line") << "cut";
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("missing") << "missing";
        QTest::newRow("without the version") << "no version";
    }
    void damagedLoginIniIsNamedBeforeAnyRequest()
    {
        QFETCH(QString, damage);
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        QTemporaryDir install, home, elsewhere;
        QVERIFY(stageCopy(install.path()));
        QFile stagedIni(testutil::stageDir() + "/login.ini");
        QVERIFY(stagedIni.open(QIODevice::ReadOnly));
        QByteArray ini = stagedIni.readAll().replace("127.0.0.1:47310", "127.0.0.1:" + QByteArray::number(listener.serverPort()));
        const QString path = install.filePath("login.ini");
        if (damage == QLatin1String("random")) {
            for (int i = 0; i < ini.size(); ++i)
                ini[i] = char((i * 7919 + 13) % 251);
        } else if (damage == QLatin1String("empty")) {
            ini.clear();
        } else if (damage == QLatin1String("cut")) {
            ini.truncate(ini.indexOf("[AUTHORIZATION]\nURL=http://127.0.0.1:") + int(strlen("[AUTHORIZATION]\nURL=http://127.0.0.1:")) + 2);
        } else if (damage == QLatin1String("no version")) {
            ini.replace("NO=2.10\n", "");
        }
        if (damage == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (damage != QLatin1String("missing")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size());
        }
        QProcessEnvironment env = freshUser(home);
        QVERIFY(!env.isEmpty());

        QProcess run;
        QVERIFY2(startProgram(run, env, elsewhere.path(), install.path()), qPrintable(run.errorString()));
        const bool named = testutil::waitFor([&] { return logOf(home).contains(QStringLiteral("E0129")); }, 60000);
        // The message waits for the user; until it is closed nothing goes on.
        const bool waiting = run.state() == QProcess::Running;
        QCoreApplication::processEvents();
        const bool heard = listener.hasPendingConnections() || listener.waitForNewConnection(0);
        run.kill();
        run.waitForFinished(10000);
        const QString log = logOf(home);
        QVERIFY2(named, qPrintable(log));
        QVERIFY(waiting);
        QVERIFY2(log.contains(QStringLiteral("E0129 ") + path), qPrintable(log));
        QVERIFY(!heard);
        QVERIFY2(!log.contains(QStringLiteral("getLastVersion")), qPrintable(log));
        QVERIFY(!log.contains(QStringLiteral("网络连接失败")));
    }

    // A user who saved an HTTP proxy in 网络设置, in a network where the service is reached
    // only through it: the version check the program makes at start, its first request, goes
    // through that proxy (the service's name is known to the proxy alone), and the service
    // takes it once.
    void theSavedProxyCarriesTheFirstRequest()
    {
        emulator::ServiceEmulator emu;
        QVERIFY(emu.loadFixtures());
        QVERIFY(emu.listen(0));
        netfixtures::TestProxy proxy;
        QTemporaryDir install, home, elsewhere;
        QVERIFY(stageCopy(install.path()));
        QFile stagedIni(testutil::stageDir() + "/login.ini");
        QVERIFY(stagedIni.open(QIODevice::ReadOnly));
        const QByteArray service = (netfixtures::ServiceHost + QStringLiteral(":%1").arg(emu.port())).toUtf8();
        const QByteArray ini = stagedIni.readAll().replace("127.0.0.1:47310", service);
        QFile file(install.filePath("login.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size());
        file.close();
        ProxySettings saved;
        saved.read(QString());
        saved.selectedType = ProxySettings::HttpProxy;
        saved.http = {QStringLiteral("127.0.0.1"), QString::number(proxy.serverPort()), QString(), QString()};
        QVERIFY(saved.save(home.filePath("Documents/LumoAnalyze Files/Setting/netProxy")));
        QProcessEnvironment env = freshUser(home);
        QVERIFY(!env.isEmpty());

        QProcess run;
        QVERIFY2(startProgram(run, env, elsewhere.path(), install.path()), qPrintable(run.errorString()));
        const QString check = emulator::ServiceEmulator::CloudBase + QStringLiteral("/analyze/getLastVersion");
        const bool asked = testutil::waitFor([&] { return !emu.requestsTo(check).isEmpty(); }, 60000);
        QTest::qWait(100); // room for a second one, which must not come
        run.kill();
        run.waitForFinished(10000);
        QVERIFY2(asked, qPrintable(logOf(home)));
        QCOMPARE(emu.requestsTo(check).size(), 1);
        // In absolute form: the proxy passed it on.
        QCOMPARE(emu.requestsTo(check).first().target,
                 QStringLiteral("http://%1/capital-cloud-api/analyze/getLastVersion").arg(QString::fromUtf8(service)));
        QCOMPARE(proxy.forwarded, 1);
        QVERIFY(!logOf(home).contains(QStringLiteral("HostNotFound")));
    }

    // The login copies the report templates into the run's temporary folder. A run that is
    // killed cannot remove that folder; the next run removes it, and keeps its own.
    void aKilledRunsTemporaryFolderGoesWithTheNextRun()
    {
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
            QVERIFY2(startProgram(process, env, home.path()), qPrintable(process.errorString()));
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

    // A run killed during an import leaves the unpacked register (names, ID numbers, addresses)
    // in its temporary folder. The next start removes this user's folders that no running copy
    // uses: one whose lock its dead run left, one without a lock that has not changed for days;
    // it keeps one a running copy holds the lock of, one without a lock made a moment ago (by a
    // version that kept no locks), and never follows a link.
    void leftTemporaryFoldersGoAtStart()
    {
        QTemporaryDir home, temp, elsewhere;
        QProcessEnvironment env = freshUser(home);
        QVERIFY(!env.isEmpty());
        env.insert("TMPDIR", temp.path());
        auto plant = [&temp](const QString &name) {
            const QString folder = temp.filePath(name);
            QFile register_(folder + "/DQMC01_000001_20170630.dbf");
            return QDir().mkpath(folder) && register_.open(QIODevice::WriteOnly) && register_.write("names") == 5;
        };
        // Left by a killed run: its lock names a process that is gone.
        QVERIFY(plant("lumo-zip-Killed"));
        const pid_t child = ::fork();
        if (child == 0) {
            QLockFile lock(temp.filePath("lumo-zip-Killed.lock"));
            ::_exit(lock.tryLock(0) ? 0 : 1); // the lock stays behind
        }
        int status = -1;
        QVERIFY(child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Without a lock, unchanged for two days.
        QVERIFY(plant("lumo-xls-OldOne"));
        const timeval twoDaysAgo[2] = {{::time(nullptr) - 2 * 86400, 0}, {::time(nullptr) - 2 * 86400, 0}};
        QVERIFY(::utimes(QFile::encodeName(temp.filePath("lumo-xls-OldOne")).constData(), twoDaysAgo) == 0);
        // In use by a running copy (this test holds its lock), and made a moment ago.
        QVERIFY(plant("lumo-zip-InUse1"));
        QLockFile inUse(temp.filePath("lumo-zip-InUse1.lock"));
        QVERIFY(inUse.tryLock(0));
        QVERIFY(plant("lumo-zip-Fresh1"));
        // A link named like a folder of the program, to a folder elsewhere.
        QFile kept(elsewhere.filePath("kept.txt"));
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("kept") == 4);
        kept.close();
        QVERIFY(QFile::link(elsewhere.path(), temp.filePath("lumo-zip-Linked")));

        QProcess process;
        QVERIFY2(startProgram(process, env, home.path()), qPrintable(process.errorString()));
        const QStringList gone = {"lumo-zip-Killed", "lumo-zip-Killed.lock", "lumo-xls-OldOne", "lumo-xls-OldOne.lock"};
        const bool swept = testutil::waitFor([&] {
            return std::none_of(gone.begin(), gone.end(), [&](const QString &name) { return QFileInfo::exists(temp.filePath(name)); });
        }, 60000);
        const QStringList left = QDir(temp.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        process.kill();
        process.waitForFinished(10000);
        QVERIFY2(swept, qPrintable(left.join(", ")));
        for (const char *name : {"lumo-zip-InUse1", "lumo-zip-InUse1.lock", "lumo-zip-Fresh1", "lumo-zip-Linked"})
            QVERIFY2(left.contains(QLatin1String(name)), name);
        QVERIFY(QFile::exists(temp.filePath("lumo-zip-InUse1/DQMC01_000001_20170630.dbf")));
        QVERIFY(QFile::exists(elsewhere.filePath("kept.txt")));
    }
};

LUMO_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
