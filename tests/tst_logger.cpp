/*
 * Drives the shared Logger against a temporary folder with a pinned clock and checks the lines
 * that land on disk. init() gives every test and data row a new folder, lets levels from 0 upward
 * through and fixes the time, so dayFile() can name the file and whole lines can be compared. The
 * tests read the file straight after write(), so a line has to be on disk when that call returns.
 * Logger is one object for the whole run, so a folder, level or clock set in one test lasts until
 * init() or cleanup() replaces it.
 */
#include "testutil/testutil.h"

#include "common/Logger.h"
#include "common/constants.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

namespace {
// A file that can't be opened gives an empty list, so a dropped line counts as 0 whether or not
// the file exists. Skipping empty parts removes the piece behind the last newline: "a\nb\n" gives
// 2 entries, not 3.
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}
} // namespace

class TestLogger : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_logDir;
    const QDateTime m_noon = QDateTime(QDate(2024, 3, 9), QTime(12, 34, 56, 789));

    // Plain joining, so m_logDir has to end in "/".
    QString dayFile(const QDate &d) const { return m_logDir + d.toString("yyyy-MM-dd") + ".log"; }

private slots:
    void init()
    {
        // QtTest calls init() before each data row too. With a shared folder the lines of earlier
        // rows would be counted in later ones.
        m_logDir = m_dir.path() + "/" + QString::number(QRandomGenerator::global()->generate()) + "/";
        Logger::instance()->setLogDir(m_logDir);
        Logger::instance()->setLevel(0);
        Logger::instance()->setClock([this] { return m_noon; });
    }
    // Runs after the test function has returned. The clock of newDayNewFile() refers to a local
    // variable there, so it must not stay in the logger.
    void cleanup() { Logger::instance()->setClock(nullptr); }

    void lineFormat()
    {
        Logger::instance()->write(1, "src/x.cpp", 42, "Cls::fn", LOG_TAG_START, "Param:%s,%d", "a", 7);
        Logger::instance()->write(3, "src/x.cpp", 43, "Cls::fn", LOG_TAG_END, "%s", "");
        const QStringList lines = readLines(dayFile(m_noon.date()));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QString("[2024-03-09 12:34:56.789] [LOG_INFO] [src/x.cpp] [line:42] [func:Cls::fn] [START] [Param:a,7]"));
        // An empty message ends the line after the tag.
        QCOMPARE(lines[1], QString("[2024-03-09 12:34:56.789] [LOG_ERROR] [src/x.cpp] [line:43] [func:Cls::fn] [END]"));
    }

    void levels_data()
    {
        QTest::addColumn<int>("minLevel");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::newRow("debug at 0") << 0 << 0 << "LOG_DEBUG" << true;
        QTest::newRow("info at 0") << 0 << 1 << "LOG_INFO" << true;
        QTest::newRow("info below warn") << 2 << 1 << "LOG_INFO" << false;
        QTest::newRow("warn at warn") << 2 << 2 << "LOG_WARN" << true;
        // The empty name keeps its brackets: levels() then looks for " [] [f]".
        QTest::newRow("unknown level 4") << 0 << 4 << "" << true;
        QTest::newRow("unknown level -1 dropped at 0") << 0 << -1 << "" << false;
    }
    void levels()
    {
        QFETCH(int, minLevel);
        QFETCH(int, level);
        QFETCH(QString, name);
        QFETCH(bool, written);
        QCOMPARE(Logger::levelName(level), name);
        Logger::instance()->setLevel(minLevel);
        Logger::instance()->write(level, "f", 1, "g", LOG_TAG_PROCESS, "m");
        const QStringList lines = readLines(dayFile(m_noon.date()));
        QCOMPARE(lines.size(), written ? 1 : 0);
        if (written)
            QVERIFY(lines[0].contains(" [" + name + "] [f]"));
    }

    void longMessageIsCut()
    {
        const QByteArray text(10000, 'x');
        Logger::instance()->write(1, "f", 1, "g", LOG_TAG_PROCESS, "%s", text.constData());
        const QStringList lines = readLines(dayFile(m_noon.date()));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].endsWith(QString(8191, 'x') + "]"));
        // The check above would also pass for a longer run of x; this one sets the upper bound at
        // 8191.
        QVERIFY(!lines[0].contains(QString(8192, 'x')));
        // A cut through a multi-byte character leaves no broken tail.
        const QByteArray chinese = QString(4000, QChar(0x4E2D)).toUtf8();
        // The character takes 3 bytes in UTF-8, and 8191 = 2730 * 3 + 1, so a cut at 8191 bytes
        // leaves one stray byte that has to go.
        Logger::instance()->write(1, "f", 2, "g", LOG_TAG_PROCESS, "%s", chinese.constData());
        const QString second = readLines(dayFile(m_noon.date())).value(1);
        QVERIFY(!second.contains(QChar(QChar::ReplacementCharacter)));
        QVERIFY(second.endsWith(QChar(0x4E2D) + QString("]")));
    }

    void secretsAreMasked_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("secret");
        QTest::newRow("json password") << R"({"userName":"u","password":"p4ss"})" << "p4ss";
        QTest::newRow("form token") << "accessToken=abc123&x=1" << "abc123";
        QTest::newRow("verify code") << "phone=1&verifyCode=9876" << "9876";
        QTest::newRow("refresh token json") << R"({"refreshToken":"rt-1","ok":true})" << "rt-1";
        QTest::newRow("key value") << "pwd:hunter2" << "hunter2";
    }
    void secretsAreMasked()
    {
        QFETCH(QString, message);
        QFETCH(QString, secret);
        Logger::instance()->write(1, "f", 1, "g", LOG_TAG_PROCESS, "JsonDoc:%s", message.toUtf8().constData());
        const QString line = readLines(dayFile(m_noon.date())).value(0);
        QVERIFY2(!line.contains(secret), qPrintable(line));
        // A missing line reads as "" and would pass the check above, but it fails here.
        QVERIFY(line.contains("***"));
    }

    void newDayNewFile()
    {
        QDateTime now(QDate(2024, 3, 9), QTime(23, 59, 59, 999));
        // The clock holds a reference, so assigning to now moves the logger's time, here by 2 ms
        // across midnight.
        Logger::instance()->setClock([&now] { return now; });
        Logger::instance()->write(1, "f", 1, "g", LOG_TAG_PROCESS, "before");
        now = QDateTime(QDate(2024, 3, 10), QTime(0, 0, 0, 1));
        Logger::instance()->write(1, "f", 2, "g", LOG_TAG_PROCESS, "after");
        QCOMPARE(readLines(dayFile(QDate(2024, 3, 9))).size(), 1);
        QCOMPARE(readLines(dayFile(QDate(2024, 3, 10))).size(), 1);
        QVERIFY(readLines(dayFile(QDate(2024, 3, 10)))[0].endsWith("[after]"));
    }

    void missingParentFolderIsCreated()
    {
        const QString deep = m_dir.path() + "/a/b/c/";
        Logger::instance()->setLogDir(deep);
        Logger::instance()->write(1, "f", 1, "g", LOG_TAG_PROCESS, "x");
        QCOMPARE(readLines(deep + "2024-03-09.log").size(), 1);
    }

    void linesFromManyThreadsStayWhole()
    {
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            // t is captured by value because the loop changes it while the threads run.
            threads << QThread::create([t] {
                for (int i = 0; i < 200; ++i)
                    Logger::instance()->write(1, "f", i, "g", LOG_TAG_PROCESS, "thread %d line %d", t, i);
            });
            threads.last()->start();
        }
        for (QThread *t : threads) {
            // A QThread must have finished before it is deleted, and the file is complete only
            // after all four have ended.
            t->wait();
            delete t;
        }
        const QStringList lines = readLines(dayFile(m_noon.date()));
        QCOMPARE(lines.size(), 800);
        // Anchored at both ends, so two lines run together fail even if the count of 4 * 200 = 800
        // were right.
        const QRegularExpression shape(R"(^\[[^\]]+\] \[LOG_INFO\] \[f\] \[line:\d+\] \[func:g\] \[PROCESS\] \[thread \d line \d+\]$)");
        for (const QString &l : lines)
            QVERIFY2(shape.match(l).hasMatch(), qPrintable(l));
    }

    void qualifiedName()
    {
        QCOMPARE(Logger::qualifiedName("int main(int, char**)"), QString("main"));
        QCOMPARE(Logger::qualifiedName("void dbX::getList(const QString&)"), QString("dbX::getList"));
        // The "*" belongs to the return type and must not stick to the name.
        QCOMPARE(Logger::qualifiedName("QString* Foo::bar()"), QString("Foo::bar"));
    }
};

LUMO_TEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
