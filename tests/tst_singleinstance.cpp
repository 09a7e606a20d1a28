// One copy per user, and crash reports. The test program doubles as the helper processes it
// starts: "--hold-lock" takes the one-copy lock (or answers I0022 and ends with -1 as the
// program does), "--crash <folder> <how>" installs the crash handler and dies.
#include "testutil/testutil.h"

#include "common/Prompt.h"
#include "common/SingleInstance.h"
#include "platform/crash/crashhandler.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

const char kKey[] = "LumoAnalyzeTest";

int holdLock(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (checkSingleInstance(kKey) < 0) {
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

    static QProcess *startHelper(const QStringList &args)
    {
        auto *p = new QProcess;
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments(args);
        p->start();
        return p;
    }
    static bool waitForLine(QProcess *p, const QByteArray &text)
    {
        QByteArray out;
        for (int i = 0; i < 100 && !out.contains(text); ++i) {
            if (!p->waitForReadyRead(100) && p->state() == QProcess::NotRunning)
                break;
            out += p->readAllStandardOutput();
        }
        return out.contains(text);
    }
    static void stop(QProcess *p)
    {
        p->closeWriteChannel();
        QVERIFY(p->waitForFinished(10000));
        delete p;
    }
    // Result of a second start: its exit code and what it printed.
    static QPair<int, QByteArray> secondStart()
    {
        QProcess p;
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

    void lockOfAKilledCopyIsTakenOver()
    {
        QProcess *first = startHelper({"--hold-lock"});
        QVERIFY(waitForLine(first, "LOCKED"));
        first->kill();
        QVERIFY(first->waitForFinished(10000));
        delete first;
        QVERIFY(QFile::exists(singleInstanceLockPath(kKey))); // the dead copy's lock is still there
        const auto next = secondStart();
        QCOMPARE(next.first, 0);
        QVERIFY(next.second.contains("LOCKED"));
    }

    void lockIsReleasedBeforeARestart()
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
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    TestSingleInstance tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return testutil::finishTests(QTest::qExec(&tc, argc, argv));
}

#include "tst_singleinstance.moc"
