// The set-up script (scripts/install-deps.sh) on machines of every LibreOffice kind, with
// the package tools replaced by stand-ins that answer from the test's list of installed
// packages and record what apt-get is asked to do: it installs only what is missing, in
// the variant of the LibreOffice already there, and never lets apt-get remove a package.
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
};

LUMO_TEST_GUILESS_MAIN(TestInstallDeps)
#include "tst_installdeps.moc"
