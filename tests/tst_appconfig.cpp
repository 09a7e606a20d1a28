#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/constants.h"

#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}
// The file holds content afterwards, or is absent when content is empty.
void replaceFile(const QString &path, const QByteArray &content)
{
    QFile::remove(path);
    if (!content.isEmpty())
        writeFile(path, content);
}
} // namespace

class TestAppConfig : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void maxCount_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero") << QByteArray("MAX_COUNT=0") << 100000000;
        QTest::newRow("text") << QByteArray("MAX_COUNT=many") << 100000000;
        QTest::newRow("missing") << QByteArray() << 100000000;
        QTest::newRow("blank") << QByteArray("MAX_COUNT=   ") << 100000000;
        QTest::newRow("5000") << QByteArray("MAX_COUNT=5000") << 5000;
        QTest::newRow("5000 with blanks") << QByteArray("MAX_COUNT= 5000 ") << 5000;
    }
    void maxCount()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        const QString ini = m_dir.filePath("max.ini");
        writeFile(ini, "[COMPANY]\n" + line + "\n");
        AppConfig config;
        config.readLoginIni(ini, m_dir.filePath("none.cfg"));
        QCOMPARE(config.maxHolderCount, expected);
    }

    void textValues_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("title");
        QTest::newRow("trimmed") << QByteArray("[VERSION]\nNO=  2.10  \nCOMPANY=Acme\n") << "2.10" << "Acme";
        QTest::newRow("empty gives defaults") << QByteArray("[VERSION]\nNO=\nCOMPANY=   \n") << "1.0"
                                              << QStringLiteral("Lumo股东分析系统");
        QTest::newRow("no file") << QByteArray() << "1.0" << QStringLiteral("Lumo股东分析系统");
        QTest::newRow("chinese utf-8") << QByteArray("[VERSION]\nCOMPANY=股东分析\n") << "1.0" << QStringLiteral("股东分析");
    }
    void textValues()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, version);
        QFETCH(QString, title);
        const QString path = m_dir.filePath("text.ini");
        replaceFile(path, ini);
        AppConfig config;
        config.readLoginIni(path, m_dir.filePath("none.cfg"));
        QCOMPARE(config.version, version);
        QCOMPARE(config.productTitle, title);
        // Service addresses default to this machine, with the fixed paths.
        QVERIFY(config.cloudApiUrl.endsWith("/capital-cloud-api/"));
        QVERIFY(config.identityApiUrl.endsWith("/capital-idm/"));
        QVERIFY(config.helpCenterUrl.endsWith("/index.php?s=/2&page_id=45"));
        QVERIFY(config.updateDownloadUrl.endsWith("/anaylzeupdate/LumoAnaylze_Windows_UpdateInstaller.zip"));
        QCOMPARE(config.updateExeName, QString("LumoAnaylze_Windows_UpdateInstaller.exe"));
        QVERIFY(config.cloudApiUrl.startsWith("http://127.0.0.1:47310"));
    }

    void highDpi_data()
    {
        QTest::addColumn<QByteArray>("cfg");
        QTest::addColumn<bool>("expected");
        QTest::newRow("missing key") << QByteArray("[HolderLabel]\nMateFlgForA=1\n") << true;
        QTest::newRow("false") << QByteArray("[General]\nHighDpi=false\n") << false;
        QTest::newRow("true") << QByteArray("[General]\nHighDpi=true\n") << true;
        QTest::newRow("no file") << QByteArray() << true;
    }
    void highDpi()
    {
        QFETCH(QByteArray, cfg);
        QFETCH(bool, expected);
        const QString path = m_dir.filePath("Setting/LumoAnalyze.cfg");
        replaceFile(path, cfg);
        AppConfig config;
        config.readLoginIni(m_dir.filePath("none.ini"), path);
        QCOMPARE(config.highDpi, expected);
    }

    // login.ini comes from the installation folder; the working directory plays no part (it
    // holds a login.ini of its own here).
    void loadAppConfigReadsInstallationFolderAndClearsLoginState()
    {
        QTemporaryDir install, elsewhere;
        writeFile(install.filePath("login.ini"), "[VERSION]\nNO=3.1\n");
        writeFile(elsewhere.filePath("login.ini"), "[VERSION]\nNO=9.9\n");
        const QString settings = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + SETTINGS_FILE_PATH;
        writeFile(settings, "[General]\nHighDpi=false\n");
        const QString before = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        setInstallFolderPath(install.path());
        AppConfig config;
        config.companyCode = "600000";
        config.accessToken = "t";
        config.updateVersion = "V9";
        config.updateNotes = "n";
        config.phoneLogin = true;
        config.userName = "kept";
        config.loadAppConfig();
        QDir::setCurrent(before);
        setInstallFolderPath(testutil::stageDir());
        QCOMPARE(config.version, QString("3.1"));
        QVERIFY(!config.highDpi);
        QVERIFY(config.companyCode.isEmpty());
        QVERIFY(config.accessToken.isEmpty());
        QVERIFY(config.updateVersion.isEmpty());
        QVERIFY(config.updateNotes.isEmpty());
        QVERIFY(!config.phoneLogin);
        QCOMPARE(config.userName, QString("kept"));
        QFile::remove(settings);
    }

    void stagedLoginIniUsesLocalService()
    {
        AppConfig config;
        config.readLoginIni(testutil::stageDir() + "/login.ini", m_dir.filePath("none.cfg"));
        QCOMPARE(config.cloudApiUrl, QString("http://127.0.0.1:47310/capital-cloud-api/"));
        QCOMPARE(config.helpCenterUrl, QString("http://127.0.0.1:47310/index.php?s=/2&page_id=45"));
        QCOMPARE(config.maxHolderCount, 100000000);
        QVERIFY(!config.version.isEmpty());
    }
};

LUMO_TEST_GUILESS_MAIN(TestAppConfig)
#include "tst_appconfig.moc"
