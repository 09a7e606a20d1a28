// The set-up script (scripts/install-deps.sh) on machines of every LibreOffice kind, with
// the package tools replaced by stand-ins that answer from the test's list of installed
// packages and record what apt-get is asked to do: it installs only what is missing, in
// the variant of the LibreOffice already there, and never lets apt-get remove a package;
// npm's output is shown only when it fails.
#include "testutil/testutil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

bool writeScript(const QString &path, const QByteArray &body)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + body) < 0)
        return false;
    f.close();
    return f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace

class TestInstallDeps : public QObject
{
    Q_OBJECT
private slots:
    void libreOffice_data()
    {
        QTest::addColumn<QString>("installed");   // the LibreOffice packages of the machine
        QTest::addColumn<QString>("elsewhere");   // components beside another soffice ("calc writer")
        QTest::addColumn<QString>("expected");    // the packages apt-get installs, "" none
        const QString nogui = "libreoffice-core-nogui libreoffice-calc-nogui libreoffice-writer-nogui";
        QTest::newRow("no LibreOffice") << "" << "" << "libreoffice-calc-nogui libreoffice-writer-nogui";
        QTest::newRow("headless LibreOffice") << nogui << "" << "";
        QTest::newRow("headless Calc only") << "libreoffice-core-nogui libreoffice-calc-nogui" << ""
                                            << "libreoffice-writer-nogui";
        QTest::newRow("desktop Calc") << "libreoffice-core libreoffice-calc" << "" << "libreoffice-writer";
        QTest::newRow("desktop Writer") << "libreoffice-core libreoffice-writer" << "" << "libreoffice-calc";
        QTest::newRow("desktop Calc and Writer") << "libreoffice-core libreoffice-calc libreoffice-writer" << "" << "";
        QTest::newRow("a LibreOffice from elsewhere") << "" << "calc writer" << "";
        QTest::newRow("one from elsewhere without Writer") << "" << "calc"
                                                           << "libreoffice-calc-nogui libreoffice-writer-nogui";
    }
    void libreOffice()
    {
        QFETCH(QString, installed);
        QFETCH(QString, elsewhere);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString bin = dir.filePath("bin"), log = dir.filePath("apt.log");
        const QString program = dir.filePath("office/program");
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(program));
        // dpkg-query: every other package is there, LibreOffice packages as the row says.
        QVERIFY(writeScript(bin + "/dpkg-query",
                            "for p; do :; done\n"
                            "case \"$p\" in libreoffice-*) case \" $LO_INSTALLED \" in *\" $p \"*) ;; *) exit 1;; esac;; esac\n"
                            "printf 'install ok installed'\n"));
        // apt-get: records its calls; an install fails with APT_EXIT (as with --no-remove when
        // something would have to go).
        QVERIFY(writeScript(bin + "/apt-get",
                            "echo \"$*\" >> \"$APT_LOG\"\n[ \"$1\" = install ] && exit ${APT_EXIT:-0}\nexit 0\n"));
        QVERIFY(writeScript(bin + "/sudo", "exec \"$@\"\n"));
        QVERIFY(writeScript(bin + "/node", ""));
        QVERIFY(writeScript(bin + "/npm", ""));
        // The soffice on the PATH, with the components the row gives it.
        QVERIFY(writeScript(program + "/soffice", ""));
        for (const QString &c : elsewhere.split(' ', Qt::SkipEmptyParts))
            QVERIFY(writeScript(program + (c == "calc" ? "/libsclo.so" : "/libswlo.so"), ""));
        QVERIFY(QFile::link(program + "/soffice", bin + "/soffice"));

        for (int refuse = 0; refuse < (expected.isEmpty() ? 1 : 2); ++refuse) {
            QFile::remove(log);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("PATH", bin + ":" + env.value("PATH"));
            env.insert("LO_INSTALLED", installed);
            env.insert("APT_LOG", log);
            env.insert("APT_EXIT", refuse ? "100" : "0");
            QProcess script;
            script.setProcessEnvironment(env);
            script.start("bash", {testutil::sourceDir() + "/scripts/install-deps.sh"});
            QVERIFY(script.waitForFinished(60000));
            const QString err = QString::fromUtf8(script.readAllStandardError());
            QFile f(log);
            const QStringList calls =
                f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
            if (expected.isEmpty()) {
                QCOMPARE(script.exitCode(), 0);
                QCOMPARE(calls, QStringList());
                continue;
            }
            QCOMPARE(calls.size(), 2);
            QCOMPARE(calls.at(0), QString("update -qq"));
            QCOMPARE(calls.at(1), "install -y -qq --no-install-recommends --no-remove " + expected);
            if (refuse) {
                // apt-get would have had to remove something: the script fails and says so.
                QCOMPARE(script.exitCode(), 1);
                QVERIFY2(err.contains("without removing installed packages"), qPrintable(err));
            } else {
                QCOMPARE(script.exitCode(), 0);
            }
        }
    }

    // The chart library in a tree without it: npm's chatter (its spinner, "added N packages",
    // its notice of a newer npm, which it prints at every log level) stays off the terminal,
    // where scripts/run.sh draws its one-line progress next, and is shown when npm fails.
    void chartLibrary_data()
    {
        QTest::addColumn<int>("npmExit");
        QTest::newRow("npm installs") << 0;
        QTest::newRow("npm fails") << 1;
    }
    void chartLibrary()
    {
        QFETCH(int, npmExit);
        QTemporaryDir dir;
        const QString bin = dir.filePath("bin"), tree = dir.filePath("tree");
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(tree + "/scripts"));
        QVERIFY(QFile::copy(testutil::sourceDir() + "/scripts/install-deps.sh", tree + "/scripts/install-deps.sh"));
        // Every package is installed, LibreOffice's desktop variant among them.
        QVERIFY(writeScript(bin + "/dpkg-query", "printf 'install ok installed'\n"));
        QVERIFY(writeScript(bin + "/apt-get", "exit 1\n"));
        QVERIFY(writeScript(bin + "/node", ""));
        // npm as it prints: a spinner and its notice unless told not to, its summary on stdout,
        // its error on stderr.
        QVERIFY(writeScript(bin + "/npm",
                            "case \" $* \" in *\" --no-progress \"*) ;; *) printf '\\342\\240\\231\\033[1G\\033[0K' >&2;; esac\n"
                            "if [ \"$NPM_EXIT\" = 0 ]; then echo 'added 2 packages in 3s'\n"
                            "else echo 'npm error network request failed' >&2; fi\n"
                            "case \" $* \" in *\" --no-update-notifier \"*) ;; *)\n"
                            "  echo 'npm notice New minor version of npm available! 11.19.1 -> 11.21.3' >&2;; esac\n"
                            "exit $NPM_EXIT\n"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", bin + ":" + env.value("PATH"));
        env.insert("NPM_EXIT", QString::number(npmExit));
        QProcess script;
        script.setProcessEnvironment(env);
        script.start("bash", {tree + "/scripts/install-deps.sh"});
        QVERIFY(script.waitForFinished(60000));
        const QString out = QString::fromUtf8(script.readAllStandardOutput());
        const QString err = QString::fromUtf8(script.readAllStandardError());
        QVERIFY2(!err.contains("npm notice") && !out.contains("npm notice"), qPrintable(err));
        QVERIFY2(!err.contains("\033") && !out.contains("\033"), qPrintable(err));
        if (npmExit == 0) {
            QCOMPARE(script.exitCode(), 0);
            QCOMPARE(out, QString("Installing the chart library (npm ci)\n"));
            QCOMPARE(err, QString());
        } else {
            QCOMPARE(script.exitCode(), 1);
            QVERIFY2(err.contains("npm error network request failed")
                         && err.contains("npm could not install the chart library"),
                     qPrintable(err));
        }
    }
};

LUMO_TEST_GUILESS_MAIN(TestInstallDeps)
#include "tst_installdeps.moc"
