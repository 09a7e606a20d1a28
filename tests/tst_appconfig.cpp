/*
 * Writes login.ini and settings files into temporary folders, has AppConfig read them, and checks
 * the values, defaults and fault text that come out. Data-driven tests pair a "_data" function,
 * which lists the rows, with the function of the same name, which builds a fresh AppConfig per row
 * so that nothing carries over from the row before. Rows for damaged files are cut out of the
 * staged login.ini, so they depend on its layout and its local service address. The log folder,
 * the installation folder and the working directory belong to the whole process; tests that change
 * them set them again before they end.
 */
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {
// Creates the parent folders first, so callers can name files in folders that do not exist yet. A
// failed QVERIFY in here records the failure and leaves this helper; the calling test goes on.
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
    // The rows of a test reuse one path, so the file of the row before must go first. Otherwise
    // the "no file" row of highDpi would still read the HighDpi=true written just before it.
    // Removing a file that is not there does no harm, as the result is not looked at.
    QFile::remove(path);
    if (!content.isEmpty())
        writeFile(path, content);
}
// What a login.ini needs beyond the row's own lines: the version and the two service addresses.
const QByteArray kServices = "[AUTHORIZATION]\nURL=http://127.0.0.1:47310/capital-cloud-api/\n"
                             "[AUTHORIZATION_IDM]\nURL=http://127.0.0.1:47310/capital-idm/\n";
// Built from kServices, so it has to stay below it: constants of one file are initialised in the
// order they are defined.
const QByteArray kRequired = "[VERSION]\nNO=2.10\n" + kServices;

// An unreadable file gives an empty array, the same as an empty file. The data function that cuts
// this text checks for the expected address before it uses it.
QByteArray stagedLoginIni()
{
    QFile f(testutil::stageDir() + "/login.ini");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The staged login.ini with the line `key=` of `group` replaced by `line` (removed when empty).
QByteArray stagedWith(const QByteArray &group, const QByteArray &key, const QByteArray &line)
{
    // The text is split and joined at '\n', so the other lines come back byte for byte. If the
    // group or the key is not found, the text is returned unchanged.
    QList<QByteArray> lines = stagedLoginIni().split('\n');
    QByteArray current;
    for (int i = 0; i < lines.size(); ++i) {
        // Remembers the latest section header. It is compared with both brackets, which keeps
        // [AUTHORIZATION] apart from [AUTHORIZATION_IDM]; both have a URL key. The '=' after the
        // key stops a longer key with the same beginning from matching.
        if (lines.at(i).startsWith('['))
            current = lines.at(i);
        else if (current == "[" + group + "]" && lines.at(i).startsWith(key + "=")) {
            if (line.isEmpty())
                lines.removeAt(i);
            else
                lines[i] = line;
            // One line is changed at most. Stopping here also means the loop never runs on over a
            // list that has just lost an element.
            break;
        }
    }
    return lines.join('\n');
}
} // namespace

// m_dir lives as long as the test object and is shared by its tests, which keep apart by file
// name. none.cfg and none.ini are never created in it: they stand for an absent file.
class TestAppConfig : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void maxCount_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected");
        // A limit of 0 is not taken as "no holders": like text, blanks or a missing key it gives
        // the default of 100000000.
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
        // The needed keys come along so that the count is the one thing that varies. The empty
        // fault checked below then shows that a bad MAX_COUNT does not make the file unusable.
        writeFile(ini, kRequired + "[COMPANY]\n" + line + "\n");
        AppConfig config;
        config.readLoginIni(ini, m_dir.filePath("none.cfg"));
        QCOMPARE(config.maxHolderCount, expected);
        QCOMPARE(config.loginIniFault, QString());
    }

    // The keys the program can do without take their defaults when empty or missing.
    void textValues_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("title");
        // Each text must end with a newline, because textValues appends the [AUTHORIZATION] header
        // directly to it and a header has to start its own line.
        QTest::newRow("trimmed") << QByteArray("[VERSION]\nNO=  2.10  \nCOMPANY=Acme\n") << "2.10" << "Acme";
        QTest::newRow("empty title gives the default") << QByteArray("[VERSION]\nNO=3.0.1\nCOMPANY=   \n") << "3.0.1"
                                                       << QStringLiteral("Lumo股东分析系统");
        QTest::newRow("chinese utf-8") << QByteArray("[VERSION]\nNO=2.10\nCOMPANY=股东分析\n") << "2.10" << QStringLiteral("股东分析");
    }
    void textValues()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, version);
        QFETCH(QString, title);
        const QString path = m_dir.filePath("text.ini");
        // The second address has blanks around it and an IPv6 host. It must come out trimmed, and
        // the colons inside "[::1]" must not be mistaken for the one before port 8080.
        replaceFile(path, ini + "[AUTHORIZATION]\nURL=https://cloud.example.cn/capital-cloud-api/\n"
                                "[AUTHORIZATION_IDM]\nURL= http://[::1]:8080/capital-idm/ \n");
        AppConfig config;
        config.readLoginIni(path, m_dir.filePath("none.cfg"));
        QCOMPARE(config.loginIniFault, QString());
        QCOMPARE(config.version, version);
        QCOMPARE(config.productTitle, title);
        QCOMPARE(config.cloudApiUrl, QString("https://cloud.example.cn/capital-cloud-api/"));
        QCOMPARE(config.identityApiUrl, QString("http://[::1]:8080/capital-idm/"));
        // Web links default to this machine, with the fixed paths.
        QVERIFY(config.helpCenterUrl.endsWith("/index.php?s=/2&page_id=45"));
        QVERIFY(config.updateDownloadUrl.endsWith("/anaylzeupdate/LumoAnaylze_Windows_UpdateInstaller.zip"));
        QCOMPARE(config.updateExeName, QString("LumoAnaylze_Windows_UpdateInstaller.exe"));
        QVERIFY(config.homepageUrl.startsWith("http://127.0.0.1:47310"));
        // Without a fault the function returns false; unusableLoginIni checks the opposite case.
        QVERIFY(!reportUnusableLoginIni(config));
    }

    // A login.ini the program cannot run with: unreadable, or without a key it needs (a value
    // that is clearly cut counts as missing). Its path and the cause are named in "E0129" and
    // in the log; the keys it needs get no built-in value, the others keep their defaults.
    void unusableLoginIni_data()
    {
        QTest::addColumn<QString>("place");     // "file", "missing", "folder", "fifo"
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("cause");      // part of the cause named
        QTest::addColumn<QStringList>("keys");   // the needed keys named (the others are not)
        const QByteArray staged = stagedLoginIni();
        // The rows below cut the staged text at offsets counted from this address. Without it
        // indexOf would give -1 and the cuts would fall at meaningless places, so the function
        // stops here.
        QVERIFY(staged.contains("[AUTHORIZATION]\nURL=http://127.0.0.1:47310/"));
        const QStringList all = {"[VERSION] NO", "[AUTHORIZATION] URL", "[AUTHORIZATION_IDM] URL"};
        const QStringList cloud = {"[AUTHORIZATION] URL"};
        QByteArray random(4096, Qt::Uninitialized);
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator generator(63);
        for (char &c : random)
            c = char(generator.bounded(256));

        // An empty key list in this and the next rows means that the file is refused as a whole,
        // before single keys are looked at; the fault then names none of them.
        QTest::newRow("missing") << "missing" << QByteArray() << QStringLiteral("文件不存在") << QStringList();
        QTest::newRow("a folder in its place") << "folder" << QByteArray() << QStringLiteral("文件夹") << QStringList();
        QTest::newRow("a FIFO in its place") << "fifo" << QByteArray() << QStringLiteral("不是普通文件") << QStringList();
        QTest::newRow("empty") << "file" << QByteArray() << QStringLiteral("文件是空的") << QStringList();
        QTest::newRow("random bytes") << "file" << random << QStringLiteral("不是文本") << QStringList();
        // The byte 0xB9 cannot start a UTF-8 sequence, so this is refused as not being text
        // although its section header is readable. The missing NO is therefore not reported.
        QTest::newRow("GBK text") << "file" << QByteArray("[VERSION]\nCOMPANY=\xb9\xc9\xb6\xab\n") << QStringLiteral("不是文本")
                                  << QStringList();
        // The needed keys are present and valid here, followed by 1126400 bytes of ';', so size is
        // the one reason left to refuse the file.
        QTest::newRow("larger than a settings file") << "file" << kRequired + QByteArray(1100 * 1024, ';')
                                                     << QStringLiteral("过大") << QStringList();
        QTest::newRow("comments only") << "file" << QByteArray("; nothing\n") << QStringLiteral("缺少") << all;
        // Cut after the port's colon the address is cut; cut inside the port it is a whole
        // address (of port 4), and what followed it is missing.
        const int urlLine = staged.indexOf("[AUTHORIZATION]\nURL=http://127.0.0.1:4") + int(strlen("[AUTHORIZATION]\nURL="));
        QTest::newRow("cut inside the [AUTHORIZATION] URL line, after the colon")
            << "file" << staged.left(urlLine + int(strlen("http://127.0.0.1:"))) << QStringLiteral("缺少")
            << QStringList{"[AUTHORIZATION] URL", "[AUTHORIZATION_IDM] URL"};
        QTest::newRow("cut inside the [AUTHORIZATION] URL line, inside the port")
            << "file" << staged.left(urlLine + int(strlen("http://127.0.0.1:4"))) << QStringLiteral("缺少")
            << QStringList{"[AUTHORIZATION_IDM] URL"};
        QTest::newRow("no version") << "file" << stagedWith("VERSION", "NO", "") << QStringLiteral("程序版本")
                                    << QStringList{"[VERSION] NO"};
        // "2." ends in a dot with no number after it, so it counts as cut and is reported like a
        // missing version.
        QTest::newRow("version cut") << "file" << stagedWith("VERSION", "NO", "NO=2.") << QStringLiteral("程序版本")
                                     << QStringList{"[VERSION] NO"};
        QTest::newRow("no identity address") << "file" << stagedWith("AUTHORIZATION_IDM", "URL", "URL=  ")
                                             << QStringLiteral("身份认证服务地址") << QStringList{"[AUTHORIZATION_IDM] URL"};
        // In turn: no host, no port after the colon, an incomplete IPv4 address, a port above
        // 65535, no scheme, a scheme other than http or https, and a blank in the path. Each is
        // reported as a missing cloud address, while the version and the identity address stay
        // valid.
        for (const char *cut : {"http://", "http://127.0.0.1:", "http://127.0.0.", "http://127.0.0.1:473100/capital-cloud-api/",
                                "127.0.0.1:47310/capital-cloud-api/", "ftp://127.0.0.1/capital-cloud-api/",
                                "http://127.0.0.1:47310/capital cloud/"})
            QTest::newRow(qPrintable(QStringLiteral("cloud address \"%1\"").arg(cut)))
                << "file" << stagedWith("AUTHORIZATION", "URL", QByteArray("URL=") + cut) << QStringLiteral("分析服务地址")
                << cloud;
    }
    void unusableLoginIni()
    {
        QFETCH(QString, place);
        QFETCH(QByteArray, content);
        QFETCH(QString, cause);
        QFETCH(QStringList, keys);
        // A new folder per row, since the rows put a file, a folder or a FIFO at the same name.
        // For "missing" no branch below applies and nothing is created.
        QTemporaryDir install;
        const QString path = install.filePath("login.ini");
        if (place == QLatin1String("file"))
            writeFile(path, content);
        else if (place == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path + "/sub"));
        else if (place == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        // Set before the file is read, so that the log opened further down holds this row's
        // entries and none from other rows.
        Logger::instance()->setLogDir(install.filePath("logs/"));

        AppConfig config;
        config.readLoginIni(path, m_dir.filePath("none.cfg")); // a FIFO is never waited on
        QCOMPARE(config.loginIniPath, path);
        QVERIFY2(config.loginIniFault.contains(cause), qPrintable(config.loginIniFault));
        // Checked in both directions: an expected key must be named and any other must not be. The
        // full-width bracket belongs to the search text, so a key counts when it is followed by
        // its explanation.
        for (const char *key : {"[VERSION] NO", "[AUTHORIZATION] URL", "[AUTHORIZATION_IDM] URL"})
            QVERIFY2(config.loginIniFault.contains(key + QStringLiteral("（")) == keys.contains(key), qPrintable(config.loginIniFault));
        // What the program cannot do without gets no built-in value; the rest keeps its defaults.
        if (keys.contains("[VERSION] NO") || keys.isEmpty())
            QCOMPARE(config.version, QString());
        if (keys.contains("[AUTHORIZATION] URL") || keys.isEmpty())
            QCOMPARE(config.cloudApiUrl, QString());
        if (keys.contains("[AUTHORIZATION_IDM] URL") || keys.isEmpty())
            QCOMPARE(config.identityApiUrl, QString());
        QCOMPARE(config.updateExeName, QString("LumoAnaylze_Windows_UpdateInstaller.exe"));
        QCOMPARE(config.maxHolderCount, 100000000);

        // Has to exist before the report is made: it collects the message, whose code and text are
        // then compared.
        ScriptedPromptHandler prompts;
        QVERIFY(reportUnusableLoginIni(config));
        QCOMPARE(prompts.codes(), QStringList{"E0129"});
        const PromptRequest &shown = prompts.messages.first();
        QVERIFY2(shown.text.contains(path) && shown.text.contains(config.loginIniFault), qPrintable(shown.text));
        // The cause is a local file, so the message must not send the user looking at the network.
        QVERIFY(!shown.text.contains(QStringLiteral("网络")));
        QFile log(install.filePath("logs/") + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        QVERIFY2(logged.contains("E0129") && logged.contains(path) && logged.contains(config.loginIniFault), qPrintable(logged));
        // The row's folder is deleted when install goes out of scope, so the logger is pointed at
        // one that stays.
        Logger::instance()->setLogDir(m_dir.filePath("logs/"));
    }

    void highDpi_data()
    {
        QTest::addColumn<QByteArray>("cfg");
        QTest::addColumn<bool>("expected");
        // The file exists but lacks the key, which must give the same default as having no file at
        // all.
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
        // login.ini is absent here on purpose: the row expecting false shows that the settings
        // file is read even so.
        config.readLoginIni(m_dir.filePath("none.ini"), path);
        QCOMPARE(config.highDpi, expected);
    }

    // login.ini comes from the installation folder; the working directory plays no part (it
    // holds a login.ini of its own here).
    void loadAppConfigReadsInstallationFolderAndClearsLoginState()
    {
        QTemporaryDir install, elsewhere;
        // The two versions differ, so the result tells which file was read: 3.1 from the
        // installation folder, 9.9 from the working directory.
        writeFile(install.filePath("login.ini"), "[VERSION]\nNO=3.1\n" + kServices);
        writeFile(elsewhere.filePath("login.ini"), "[VERSION]\nNO=9.9\n");
        // loadAppConfig takes no paths, so the settings file has to be put where it looks for it,
        // below the documents folder, and not in m_dir.
        const QString settings = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + SETTINGS_FILE_PATH;
        writeFile(settings, "[General]\nHighDpi=false\n");
        const QString before = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        setInstallFolderPath(install.path());
        AppConfig config;
        // Filled in beforehand because a new object could not show that loading clears anything.
        // userName is the counterpart: it must survive the load.
        config.companyCode = "600000";
        config.accessToken = "t";
        config.updateVersion = "V9";
        config.updateNotes = "n";
        config.phoneLogin = true;
        config.userName = "kept";
        config.loadAppConfig();
        // Both paths are put back before the checks, since a failed QCOMPARE leaves the function
        // at once. The process would otherwise stay in a folder that is being deleted.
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
        // Left in place, its HighDpi=false would be picked up by a later loadAppConfig.
        QFile::remove(settings);
    }

    // Checks the untouched staged file, which the cut and edited rows above start from: if its
    // address changes, those rows have to change too.
    void stagedLoginIniUsesLocalService()
    {
        AppConfig config;
        config.readLoginIni(testutil::stageDir() + "/login.ini", m_dir.filePath("none.cfg"));
        QCOMPARE(config.cloudApiUrl, QString("http://127.0.0.1:47310/capital-cloud-api/"));
        QCOMPARE(config.helpCenterUrl, QString("http://127.0.0.1:47310/index.php?s=/2&page_id=45"));
        QCOMPARE(config.maxHolderCount, 100000000);
        QVERIFY(!config.version.isEmpty());
        QCOMPARE(config.loginIniFault, QString());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included at the end,
// after the class is complete.
LUMO_TEST_GUILESS_MAIN(TestAppConfig)
#include "tst_appconfig.moc"
