// One copy per user, the restart in the same process, and crash reports. The test program
// doubles as the helper processes it starts: "--hold-lock" takes the one-copy locks (or answers
// I0022 and ends with -1 as the program does, or names the lock that cannot be made),
// "--restart <marker>" takes them and starts anew in its own process as the log out does,
// "--restart-children <folder>" starts anew leaving children behind, as the web engine's helper
// processes are left, "--crash <folder> <how>" installs the crash handler and dies.
#include "testutil/testutil.h"

#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/Restart.h"
#include "common/SingleInstance.h"
#include "platform/crash/crashhandler.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

const char kKey[] = "LumoAnalyzeTest";

int holdLock(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString unusable;
    const int held = checkSingleInstance(kKey, &unusable);
    if (held == -2) {
        std::printf("UNUSABLE:%s\n", qPrintable(unusable));
        return 1;
    }
    if (held < 0) {
        ScriptedPromptHandler prompts;
        showInformation(QStringLiteral("I0022"));
        std::printf("PROMPT:%s\n", qPrintable(prompts.codes().join(',')));
        std::fflush(stdout);
        return -1;
    }
    std::printf("LOCKED\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line); // hold the lock until the test closes our input
    return 0;
}

// The first image takes the locks, makes the run's temporary folder, opens a descriptor that
// would pass to a new program, leaves the marker and starts anew; the image after it says what
// it found and holds the locks until the test closes its input.
int restartOnce(int argc, char **argv)
{
    restart::rememberStart(argc, argv);
    QCoreApplication app(argc, argv);
    const QString marker = QString::fromLocal8Bit(argv[2]);
    const bool again = QFile::exists(marker);
    const int held = checkSingleInstance(kKey);
    if (again)
        removeLeftTempFolders(); // as the program does at its start
    std::printf("%s PID:%lld HELD:%d ARGS:%s\n", again ? "AGAIN" : "FIRST", QCoreApplication::applicationPid(), held,
                qPrintable(QCoreApplication::arguments().mid(1).join(' ')));
    if (!again) {
        QFile note(marker);
        if (held != 0 || !note.open(QIODevice::WriteOnly) || note.write(QFile::encodeName(getTempFolderPath())) <= 0)
            return 3;
        note.close();
        if (::open(QFile::encodeName(marker).constData(), O_RDONLY) < 0) // without close-on-exec
            return 3;
        std::fflush(stdout);
        QString why;
        restart::replaceProcess(&why);
        std::printf("FAILED:%s\n", qPrintable(why));
        return 4;
    }
    QFile note(marker);
    if (!note.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray temp = note.readAll();
    note.close();
    bool leakedOpen = false;
    for (const QFileInfo &fd : QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        leakedOpen = leakedOpen || fd.symLinkTarget() == QFileInfo(marker).absoluteFilePath();
    const bool tempLeft = !temp.isEmpty() && QFileInfo::exists(QFile::decodeName(temp));
    std::printf("LEAKED:%d TEMPLEFT:%d\n", int(leakedOpen), int(tempLeft));
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

// A child that reads what `path` names (or, without one, `fd`) to its end and ends then. It
// keeps none of the test's pipes open and closes `otherFd`.
pid_t childReadingToTheEnd(const char *path, int fd, int otherFd)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(0);
        ::close(1);
        ::close(otherFd);
        if (path) {
            ::close(fd);
            fd = ::open(path, O_RDONLY); // a FIFO: waits for the test to open it
        }
        char c;
        while (fd >= 0 && ::read(fd, &c, 1) > 0) {
        }
        ::_exit(0);
    }
    return pid;
}

// The first image starts two children that outlive it, as the web engine's helper processes
// do: one ends when the image ends (the pipe it reads is closed by the replacement), the other
// when the test closes the FIFO "<folder>/fifo". The image after it runs a process of its own and
// says how that ended, then holds until the test closes its input.
int restartWithChildren(int argc, char **argv)
{
    restart::rememberStart(argc, argv);
    const QByteArray folder(argv[2]);
    const QByteArray marker = folder + "/marker";
    if (::access(marker.constData(), F_OK) != 0) {
        int pipeEnds[2];
        const int note = ::open(marker.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (note < 0 || ::pipe2(pipeEnds, O_CLOEXEC) != 0)
            return 3;
        ::close(note);
        const QByteArray fifo = folder + "/fifo";
        const pid_t withImage = childReadingToTheEnd(nullptr, pipeEnds[0], pipeEnds[1]);
        const pid_t afterImage = childReadingToTheEnd(fifo.constData(), pipeEnds[0], pipeEnds[1]);
        if (withImage < 0 || afterImage < 0)
            return 3;
        std::printf("FIRST CHILDREN:%d,%d\n", int(withImage), int(afterImage));
        std::fflush(stdout);
        QString why;
        restart::replaceProcess(&why);
        std::printf("FAILED:%s\n", qPrintable(why));
        return 4;
    }
    QCoreApplication app(argc, argv);
    // While the child that outlives the first image still runs, and is waited for.
    QProcess own;
    own.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 7")});
    const bool finished = own.waitForFinished(10000);
    std::printf("AGAIN FINISHED:%d STATUS:%d CODE:%d\n", int(finished), int(own.exitStatus()), own.exitCode());
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

int crashNow(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    {
        QCoreApplication app(argc, argv);
        crash::installCrashHandler(QString::fromLocal8Bit(argv[2]));
    }
    if (std::strcmp(argv[3], "segv") == 0) {
        volatile int *p = nullptr;
        *p = 1;
    } else if (std::strcmp(argv[3], "abort") == 0) {
        std::abort();
    } else if (std::strcmp(argv[3], "fpe") == 0) {
        std::raise(SIGFPE);
    }
    return 3;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

    static QProcess *startHelper(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        auto *p = new QProcess;
        p->setProcessEnvironment(env);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments(args);
        p->start();
        return p;
    }
    static bool waitForLine(QProcess *p, const QByteArray &text, QByteArray *seen = nullptr)
    {
        QByteArray out;
        for (int i = 0; i < 100 && !out.contains(text); ++i) {
            if (!p->waitForReadyRead(100) && p->state() == QProcess::NotRunning)
                break;
            out += p->readAllStandardOutput();
        }
        if (seen)
            *seen += out;
        return out.contains(text);
    }
    // A private runtime folder (mode 0700) in `dir`.
    static QString runtimeFolder(const QTemporaryDir &dir)
    {
        const QString path = dir.filePath("run");
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    // The children of a process and their states ('Z': ended and not waited for).
    static QMap<qint64, QChar> childStates(qint64 parent)
    {
        QMap<qint64, QChar> children;
        for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat("/proc/" + entry + "/stat");
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields[1].toLongLong() == parent)
                children.insert(entry.toLongLong(), QLatin1Char(fields[0].at(0)));
        }
        return children;
    }
    static void stop(QProcess *p)
    {
        p->closeWriteChannel();
        QVERIFY(p->waitForFinished(10000));
        delete p;
    }
    // Result of a second start: its exit code and what it printed.
    static QPair<int, QByteArray> secondStart(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {"--hold-lock"});
        p.closeWriteChannel();
        p.waitForFinished(10000);
        return {p.exitCode(), p.readAllStandardOutput()};
    }

private slots:
    void secondCopyShowsI0022AndEndsWithMinusOne()
    {
        QProcess *first = startHelper({"--hold-lock"});
        QVERIFY(waitForLine(first, "LOCKED"));
        const auto second = secondStart();
        QCOMPARE(second.first, 255); // -1
        QVERIFY(second.second.contains("PROMPT:I0022"));
        stop(first);
        // A copy that ended normally leaves nothing behind.
        const auto third = secondStart();
        QCOMPARE(third.first, 0);
        QVERIFY(third.second.contains("LOCKED"));
    }

    // The user's data folder is guarded as well as the runtime folder: a copy with the same home
    // and another runtime folder is refused, and so is one with the same runtime folder.
    void secondCopyOfTheSameUser_data()
    {
        QTest::addColumn<bool>("sameHome");
        QTest::addColumn<bool>("sameRuntime");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("same home, another runtime folder") << true << false << 255;
        QTest::newRow("another home, same runtime folder") << false << true << 255;
        QTest::newRow("another home and runtime folder") << false << false << 0;
    }
    void secondCopyOfTheSameUser()
    {
        QFETCH(bool, sameHome);
        QFETCH(bool, sameRuntime);
        QFETCH(int, exitCode);
        QTemporaryDir other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!sameHome)
            env.insert("HOME", other.filePath("home"));
        if (!sameRuntime)
            env.insert("XDG_RUNTIME_DIR", runtimeFolder(other));
        QProcess *first = startHelper({"--hold-lock"});
        QVERIFY(waitForLine(first, "LOCKED"));
        const auto second = secondStart(env);
        stop(first);
        QCOMPARE(second.first, exitCode);
        QVERIFY(second.second.contains(exitCode == 0 ? "LOCKED" : "PROMPT:I0022"));
    }

    // A copy that was killed leaves both locks; the next copy takes them over, whichever
    // runtime folder it has.
    void lockOfAKilledCopyIsTakenOver_data()
    {
        QTest::addColumn<bool>("sameRuntime");
        QTest::newRow("same runtime folder") << true;
        QTest::newRow("another runtime folder") << false;
    }
    void lockOfAKilledCopyIsTakenOver()
    {
        QFETCH(bool, sameRuntime);
        QTemporaryDir other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!sameRuntime)
            env.insert("XDG_RUNTIME_DIR", runtimeFolder(other));
        QProcess *first = startHelper({"--hold-lock"});
        QVERIFY(waitForLine(first, "LOCKED"));
        first->kill();
        QVERIFY(first->waitForFinished(10000));
        delete first;
        // The dead copy's locks are still there.
        QVERIFY(QFile::exists(singleInstanceLockPath(kKey)));
        QVERIFY(QFile::exists(singleInstanceDataLockPath(kKey)));
        QVERIFY(singleInstanceDataLockPath(kKey).startsWith(QDir::homePath() + "/Documents/LumoAnalyze Files/"));
        QProcess *next = startHelper({"--hold-lock"}, env);
        QVERIFY(waitForLine(next, "LOCKED"));
        QCOMPARE(secondStart().first, 255); // the new holder's locks are live
        stop(next);
        QVERIFY(!QFile::exists(singleInstanceDataLockPath(kKey)));
    }

    // A lock that cannot be made is named, not taken for a running copy.
    void unusableDataFolderIsNamed()
    {
        QTemporaryDir other;
        QVERIFY(QDir().mkpath(other.filePath("Documents")));
        QFile inTheWay(other.filePath("Documents/LumoAnalyze Files"));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", other.path());
        env.insert("XDG_RUNTIME_DIR", runtimeFolder(other));
        const auto refused = secondStart(env);
        QCOMPARE(refused.first, 1);
        QVERIFY2(refused.second.contains("UNUSABLE:" + other.filePath("Documents/LumoAnalyze Files/").toUtf8() + kKey + ".lock"),
                 refused.second.constData());
        QVERIFY(!QFile::exists(other.filePath("run/") + kKey + ".lock")); // the runtime lock given up again
    }

    // Starting anew keeps the process: the same pid runs the program again with the arguments it
    // was started with, takes the locks over (no other copy could start meanwhile), inherits
    // none of the earlier image's descriptors and removes the temporary folder that image made.
    void restartReplacesTheImageAndKeepsTheLocks()
    {
        // A user of its own: what the restarted image logs stays out of this test's log.
        QTemporaryDir work;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", work.path());
        env.insert("XDG_RUNTIME_DIR", runtimeFolder(work));
        QProcess *run = startHelper({"--restart", work.filePath("marker"), "two words"}, env);
        QByteArray out;
        const bool again = waitForLine(run, "TEMPLEFT:", &out);
        const auto second = again ? secondStart(env) : qMakePair(-1, QByteArray());
        stop(run);
        QVERIFY2(again, out.constData());
        const QRegularExpressionMatch first = QRegularExpression("FIRST PID:(\\d+) HELD:0 ARGS:(.*)\n").match(out);
        QVERIFY2(first.hasMatch(), out.constData());
        QVERIFY2(out.contains("AGAIN PID:" + first.captured(1).toUtf8() + " HELD:0 ARGS:" + first.captured(2).toUtf8() + "\n"),
                 out.constData());
        QCOMPARE(first.captured(2), "--restart " + work.filePath("marker") + " two words");
        QVERIFY2(out.contains("LEAKED:0 TEMPLEFT:0"), out.constData());
        QCOMPARE(second.first, 255);
        QVERIFY(QDir(work.filePath("run")).entryList(QDir::Files).isEmpty()); // released at its end
    }

    // The children an earlier image left (the web engine's zygotes end after the image that
    // started them) are waited for as they end, whether they ended with that image or end later
    // on: none stays a zombie of the process. A process that the new image starts keeps its
    // exit status.
    void childrenOfTheEarlierImageAreReaped()
    {
        QTemporaryDir work;
        QVERIFY(::mkfifo(QFile::encodeName(work.filePath("fifo")).constData(), 0600) == 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", work.path());
        env.insert("XDG_RUNTIME_DIR", runtimeFolder(work));
        QProcess *run = startHelper({"--restart-children", work.path()}, env);
        QByteArray out;
        const bool again = waitForLine(run, "CODE:", &out);
        const QRegularExpressionMatch first = QRegularExpression("FIRST CHILDREN:(\\d+),(\\d+)\n").match(out);
        // The test ends the child that outlives the first image now: it opens the FIFO once the
        // child has opened it for reading (before, the open is refused), and closes it.
        const QByteArray fifoPath = QFile::encodeName(work.filePath("fifo"));
        int fifo = -1;
        const bool opened = again && QTest::qWaitFor([&] {
                                return (fifo = ::open(fifoPath.constData(), O_WRONLY | O_NONBLOCK)) >= 0;
                            }, 10000);
        if (opened)
            ::close(fifo);
        const qint64 helper = run->processId();
        QList<qint64> left;
        for (int i = 1; i <= 2; ++i)
            left << first.captured(i).toLongLong();
        // Each child is gone from the process table once waited for; a zombie would stay.
        const bool reaped = first.hasMatch() && QTest::qWaitFor([&] {
                                for (const qint64 pid : qAsConst(left))
                                    if (QFile::exists(QStringLiteral("/proc/%1").arg(pid)))
                                        return false;
                                return true;
                            }, 10000);
        QStringList children;
        const QMap<qint64, QChar> states = childStates(helper);
        for (auto it = states.cbegin(); it != states.cend(); ++it)
            children << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
        stop(run);
        QVERIFY2(again && opened, out.constData());
        QVERIFY2(out.contains("AGAIN FINISHED:1 STATUS:0 CODE:7"), out.constData());
        QVERIFY2(reaped, qPrintable(QString::fromUtf8(out) + "children left: " + children.join(' ')));
        QVERIFY2(!states.values().contains(QLatin1Char('Z')), qPrintable(children.join(' ')));
    }

    void lockIsGivenUpWhenReleased()
    {
        QCOMPARE(checkSingleInstance(kKey), 0);
        QCOMPARE(checkSingleInstance(kKey), 0); // asking again keeps it
        QCOMPARE(secondStart().first, 255);
        releaseSingleInstance();
        QCOMPARE(secondStart().first, 0);
    }

    void programWritesBannerAndRefusesASecondCopy()
    {
        const QString logFile = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                + "/LumoAnalyze Logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log";
        auto bannerCount = [&] {
            QFile f(logFile);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).count(QStringLiteral("启动 股东分析工具：v")) : 0;
        };
        QProcess first;
        first.start(testutil::stageDir() + "/LumoAnalyze", QStringList());
        QVERIFY(first.waitForStarted(10000));
        for (int i = 0; i < 200 && bannerCount() == 0; ++i)
            QTest::qWait(50);
        QCOMPARE(bannerCount(), 1);
        QFile f(logFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        QVERIFY(lines[0].endsWith("[func:main] [PROCESS] [=========================]"));
        QVERIFY(lines[1].contains(QRegularExpression("\\[启动 股东分析工具：v[^()]+\\(2\\.10\\.0\\.50646\\)\\]$")));
        QVERIFY(lines[2].endsWith("[func:main] [PROCESS] [=========================]"));

        // A second copy stops at its I0022 prompt, before it writes to the log.
        QProcess second;
        second.start(testutil::stageDir() + "/LumoAnalyze", QStringList());
        QVERIFY(second.waitForStarted(10000));
        QVERIFY(!second.waitForFinished(1500)); // waiting for the prompt to be closed
        QCOMPARE(bannerCount(), 1);
        second.kill();
        second.waitForFinished();
        first.kill();
        first.waitForFinished();
    }

    void dumpName_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<int>("offset");
        QTest::newRow("utc+8") << QDateTime(QDate(2024, 3, 9), QTime(12, 34, 56, 789), Qt::UTC).toMSecsSinceEpoch() << 8 * 3600;
        QTest::newRow("leap day crossing midnight") << QDateTime(QDate(2024, 2, 28), QTime(23, 30, 0, 5), Qt::UTC).toMSecsSinceEpoch() << 3600;
        QTest::newRow("new year west") << QDateTime(QDate(2025, 1, 1), QTime(2, 0, 0, 0), Qt::UTC).toMSecsSinceEpoch() << -5 * 3600;
        QTest::newRow("epoch") << qint64(0) << 0;
        QTest::newRow("2100") << QDateTime(QDate(2100, 3, 1), QTime(0, 0, 1, 999), Qt::UTC).toMSecsSinceEpoch() << 0;
    }
    void dumpName()
    {
        QFETCH(qint64, msecs);
        QFETCH(int, offset);
        const QString expected = QStringLiteral("LumoAnalyze_")
                                 + QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, offset).toString("yyyyMMddHHmmsszzz")
                                 + QStringLiteral(".dmp");
        QCOMPARE(crash::dumpFileName(msecs, offset), expected);
    }

    void fatalSignalWritesAReport_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("signal");
        QTest::newRow("segv") << "segv" << "SIGSEGV";
        QTest::newRow("abort") << "abort" << "SIGABRT";
        QTest::newRow("fpe") << "fpe" << "SIGFPE";
    }
    void fatalSignalWritesAReport()
    {
        QFETCH(QString, how);
        QFETCH(QString, signal);
        QTemporaryDir logs;
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {"--crash", logs.path(), how});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        const QStringList dumps = QDir(logs.path()).entryList({"LumoAnalyze_*.dmp"}, QDir::Files);
        QCOMPARE(dumps.size(), 1);
        QVERIFY(QRegularExpression("^LumoAnalyze_\\d{17}\\.dmp$").match(dumps[0]).hasMatch());
        QFile f(logs.filePath(dumps[0]));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(f.readAll());
        QVERIFY2(report.contains("signal: " + signal), qPrintable(report));
        QVERIFY(report.contains("thread: "));
        const int frames = report.mid(report.indexOf("backtrace:")).count('\n');
        QVERIFY2(frames >= 3, qPrintable(report));

        // Announced at the next start, once.
        QCOMPARE(crash::findUnreportedCrashDumps(logs.path()), dumps);
        QVERIFY(crash::findUnreportedCrashDumps(logs.path()).isEmpty());
        QFile later(logs.filePath("LumoAnalyze_29990101000000000.dmp"));
        QVERIFY(later.open(QIODevice::WriteOnly));
        later.close();
        QCOMPARE(crash::findUnreportedCrashDumps(logs.path()), QStringList{"LumoAnalyze_29990101000000000.dmp"});
    }
};

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--hold-lock") == 0)
        return holdLock(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--crash") == 0)
        return crashNow(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--restart") == 0)
        return restartOnce(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--restart-children") == 0)
        return restartWithChildren(argc, argv);
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    TestSingleInstance tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return testutil::finishTests(QTest::qExec(&tc, argc, argv));
}

#include "tst_singleinstance.moc"
