// The command lines of the tools and benchmarks: "--help" and "-h" print the usage on stdout
// and end with 0; an option a program does not know is refused with its usage on stderr and
// a non-zero exit. Either way the program makes nothing: it runs in an empty folder (its home
// and temporary folder inside it), which stays empty.
#include "testutil/testutil.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

class TestTools : public QObject
{
    Q_OBJECT
private slots:
    void commandLine_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("help"); // usage on stdout and 0, else on stderr and not 0
        const QString tools = QStringLiteral(LUMO_TOOLS_DIR);
        QList<QPair<QString, QString>> programs; // name, path
        for (const char *name : {"bin/demo-registers", "bin/service-emulator", "make-docx-template",
                                 "make-import-explain", "lumo_make_template_db", "lumo_iconmaker"})
            programs.append({QString::fromLatin1(name).section('/', -1), tools + '/' + name});
#ifdef LUMO_BENCH_DIR
        // Every benchmark of the source tree.
        for (const QString &source : QDir(testutil::sourceDir() + "/bench").entryList({"bench_*.cpp"}, QDir::Files)) {
            const QString name = source.chopped(4);
            programs.append({name, QStringLiteral(LUMO_BENCH_DIR "/") + name});
        }
#endif
        // The region script runs under node, the script its first argument.
        programs.append({"gen_region_sql.js", testutil::sourceDir() + "/tools/region-data/gen_region_sql.js"});
        for (const auto &p : programs) {
            QTest::newRow(qPrintable(p.first + " --help")) << p.second << QStringList{"--help"} << true;
            QTest::newRow(qPrintable(p.first + " -h")) << p.second << QStringList{"-h"} << true;
            // Taken for an output folder, the option would become one.
            QTest::newRow(qPrintable(p.first + " unknown option")) << p.second << QStringList{"--out", "x"} << false;
        }
    }
    void commandLine()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, help);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString home = dir.filePath("home"), tmp = dir.filePath("tmp"), work = dir.filePath("work");
        QVERIFY(QDir().mkpath(home) && QDir().mkpath(tmp) && QDir().mkpath(work));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("TMPDIR", tmp);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (program.endsWith(".js")) {
            arguments.prepend(program);
            program = QStandardPaths::findExecutable("node");
            QVERIFY2(!program.isEmpty(), "node is needed");
        }
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work);
        p.start(program, arguments);
        QVERIFY(p.waitForStarted());
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("the program did not end: it took the command line for work to do");
        }
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        if (help) {
            QCOMPARE(p.exitCode(), 0);
            QVERIFY2(out.startsWith("usage: ", Qt::CaseInsensitive), qPrintable(out));
            QVERIFY2(err.isEmpty(), qPrintable(err));
        } else {
            QVERIFY2(p.exitCode() != 0, qPrintable(out));
            QVERIFY2(err.contains("usage: ", Qt::CaseInsensitive), qPrintable(err));
            QVERIFY2(out.isEmpty(), qPrintable(out));
        }
        QStringList made;
        for (QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            if (path != home && path != tmp && path != work)
                made << QDir(dir.path()).relativeFilePath(path);
        }
        QCOMPARE(made, QStringList());
    }
};

LUMO_TEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
