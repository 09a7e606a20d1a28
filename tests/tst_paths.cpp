/*
 * Checks with QtTest how the program works out its folders, installation files and database path,
 * together with small rules on row counts, related company codes, search conditions and the causes
 * of failed writes. Slots ending in _data fill a table, and the slot of the same name then runs
 * once for each row. Many of the functions under test take their input from globals, so the tests
 * set fields of one shared configuration object and then call the function. The work database, the
 * working directory, the installation folder and the environment are also shared by the whole
 * process, so a test that changes one of them has to leave it usable for the tests after it.
 */
#include "testutil/testutil.h"

#include "InterfaceHttps/companydatabase.h"
#include "InterfaceHttps/loginhousekeeping.h"
#include "app/meetingtool.h"
#include "common/AppConfig.h"
#include "common/CommonItems.h"
#include "common/FontSetup.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/constants.h"
#include "import/registerimporter.h"
#include "platform/files/writecause.h"

#include <QDir>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>

class TestPaths : public QObject
{
    Q_OBJECT
    AppConfig m_config;

private slots:
    // QtTest runs this before the other tests. The global configuration pointer is aimed at the
    // member, so a change to m_config is seen at once by functions that take no argument. The
    // database gets a named connection, leaving Qt's default connection alone, and stays closed
    // until openWorkDatabaseOnce.
    void initTestCase()
    {
        g_appConfig = &m_config;
        g_workDb = QSqlDatabase::addDatabase("QSQLITE", "work");
    }
    void cleanupTestCase()
    {
        g_workDb.close();
        // The pointer must not outlive m_config, which goes away with the test object.
        g_appConfig = nullptr;
    }

    // The trailing slashes are part of the contract: the database tests append a file name
    // straight to getDataFolderPath().
    void folders()
    {
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(getDataFolderPath(), docs + "/LumoAnalyze Files/");
        QCOMPARE(getLogFolderPath(), docs + "/LumoAnalyze Logs/");
        QCOMPARE(getFilesRootPath(), docs + "/LumoAnalyze Files/FilesRoot/");
    }

    // Installation files are read from the executable's folder, wherever the program was
    // started from; the working directory plays no part.
    void installationFilesComeFromTheExecutablesFolder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("message catalogue") << "msg.ini";
        QTest::newRow("template database") << "dat/bak/LumoHolderAnalyzeTools.db";
        QTest::newRow("layout catalogue folder") << "";
        QTest::newRow("staged chart pages") << "LumoAnalyze Files";
        QTest::newRow("login.ini of the meeting tool") << "login.ini";
    }
    void installationFilesComeFromTheExecutablesFolder()
    {
        // The row's file both selects the function to ask and gives the expected path below the
        // executable's folder. Results are only collected at first, because a failing QCOMPARE
        // returns from the slot at once and would skip the lines that restore the process state.
        QFETCH(QString, file);
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        setInstallFolderPath(QString()); // as in the program: no folder named
        const QString exeDir = QCoreApplication::applicationDirPath();
        const QString install = getInstallFolderPath();
        QString used;
        if (file == "msg.ini")
            used = messageCatalogPath();
        else if (file.startsWith("dat/bak"))
            used = companydb::templateFilePath();
        else if (file.isEmpty())
            used = RegisterImporter().baseDir();
        else if (file == "LumoAnalyze Files")
            used = loginfiles::stagedFilesFolder();
        else
            used = MeetingTool::Environment().loginIni;
        // Both settings go back before the comparisons. fontConfiguration expects the staged
        // folder, and the temporary directory should not be the current one when it is deleted at
        // the end of the slot.
        setInstallFolderPath(testutil::stageDir());
        QDir::setCurrent(before);
        QCOMPARE(install, exeDir);
        // cleanPath drops redundant separators, so a folder compares equal with or without a slash
        // at its end.
        QCOMPARE(QDir::cleanPath(used), QDir::cleanPath(exeDir + "/" + file));
    }

    // The program's font configuration is the installation's, unless the user named one.
    void fontConfiguration()
    {
        const QByteArray before = qgetenv("FONTCONFIG_FILE");
        // useInstalledFontConfig() hands out an absolute path, while installedFontConfigPath()
        // keeps the form of the folder it was given, so the two are compared with different
        // strings.
        const QString staged = QFileInfo(testutil::stageDir() + "/dat/fonts/fonts.conf").absoluteFilePath();
        QCOMPARE(installedFontConfigPath(), testutil::stageDir() + "/dat/fonts/fonts.conf");
        QVERIFY(QFileInfo::exists(staged));
        // The variable has to be absent first, as any value already set would count as the user's
        // choice and the installed file would not be used.
        qunsetenv("FONTCONFIG_FILE");
        QCOMPARE(useInstalledFontConfig(), staged);
        QCOMPARE(qEnvironmentVariable("FONTCONFIG_FILE"), staged);
        qputenv("FONTCONFIG_FILE", "/home/user/my-fonts.conf");
        // An empty result says that nothing was changed; the next line confirms that the user's
        // own file is still named.
        QCOMPARE(useInstalledFontConfig(), QString());
        QCOMPARE(qgetenv("FONTCONFIG_FILE"), QByteArray("/home/user/my-fonts.conf"));
        qputenv("FONTCONFIG_FILE", before);
    }

    void databasePath_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("company code") << "600000" << "LumoHolderAnalyzeTools_600000.db";
        QTest::newRow("no company") << "" << "";
        QTest::newRow("path in code") << "../../x" << "";
        QTest::newRow("slash") << "60/000" << "";
    }
    // The code reaches getDatabaseFilePath() through m_config. "600000" becomes part of the file
    // name, while a code with a path separator, such as "60/000", gives an empty path and so
    // cannot lead out of the data folder.
    void databasePath()
    {
        QFETCH(QString, code);
        QFETCH(QString, fileName);
        m_config.companyCode = code;
        const QString path = getDatabaseFilePath();
        if (fileName.isEmpty())
            QVERIFY(path.isEmpty());
        else
            QCOMPARE(path, getDataFolderPath() + fileName);
    }

    void openWorkDatabaseOnce()
    {
        m_config.companyCode = "600000";
        // This holds only while no earlier test leaves the work connection open.
        QVERIFY(!g_workDb.isOpen());
        QVERIFY(openWorkDatabase());
        QCOMPARE(g_workDb.databaseName(), getDataFolderPath() + "LumoHolderAnalyzeTools_600000.db");
        m_config.companyCode = "000001"; // already open: nothing is reopened
        QVERIFY(openWorkDatabase());
        QCOMPARE(g_workDb.databaseName(), getDataFolderPath() + "LumoHolderAnalyzeTools_600000.db");
        // Without closing, the next call would succeed on the open connection and never look at
        // the new code.
        g_workDb.close();
        m_config.companyCode = "../evil";
        QVERIFY(!openWorkDatabase());
        QVERIFY(!QFile::exists(getDataFolderPath() + "LumoHolderAnalyzeTools_../evil.db"));
    }

    void pageRowCount_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rows");
        QTest::newRow("768") << 768 << 40;
        QTest::newRow("1040") << 1040 << 40;
        QTest::newRow("1100") << 1100 << 40;
        QTest::newRow("1400") << 1400 << 50;
        QTest::newRow("2120") << 2120 << 70;
        // A height of 100 still gives 40 rows, the same as 768, so small screens do not shrink the
        // page below that number.
        QTest::newRow("tiny") << 100 << 40;
    }
    void pageRowCount()
    {
        QFETCH(int, height);
        QFETCH(int, rows);
        QCOMPARE(pageRowCountForHeight(height), rows);
    }
    void pageRowCountWithoutScreen()
    {
        // No screen in a core process: the stored height of 768 is used.
        QCOMPARE(getPageRowCount(), 40);
        QCOMPARE(storedScreenHeight(), 768);
    }

    // The result is the entry of the list that differs from the code asked for: "900948" gives
    // "600575", not itself and not the trailing note. A list holding only the code itself, or a
    // code missing from the map, gives the code back.
    void specialRelation()
    {
        m_config.specialCompanyMap.clear();
        m_config.specialCompanyMap.insert("900948", {"900948", "600575", "note"});
        m_config.specialCompanyMap.insert("000022", {"000022"});
        QCOMPARE(getSpecialRelationCode("900948"), QString("600575"));
        QCOMPARE(getSpecialRelationCode("000022"), QString("000022"));
        QCOMPARE(getSpecialRelationCode("600000"), QString("600000"));
        QVERIFY(mapContainsKey("900948", m_config.specialCompanyMap));
        // Keys must match whole; the first five digits of an existing code are not enough.
        QVERIFY(!mapContainsKey("90094", m_config.specialCompanyMap));
    }

    void resolveConditionNames_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("codes");
        QTest::newRow("only y matches") << "x,y" << "02";
        // The map lists 01 before 03, but the names come as 保险 then 基金, so the result is "03;01".
        // Names are split at commas and codes joined with semicolons; a name without a match, like
        // x in the row above, is left out.
        QTest::newRow("two in order of names") << QStringLiteral("保险,基金") << "03;01";
        QTest::newRow("none") << "z" << "";
        QTest::newRow("empty") << "" << "";
    }
    void resolveConditionNames()
    {
        QFETCH(QString, names);
        QFETCH(QString, codes);
        m_config.searchOptionMap.clear();
        m_config.searchOptionMap.insert("1", {{"01", QStringLiteral("基金")}, {"02", "y"}, {"03", QStringLiteral("保险")}});
        const QCOM_SearchConditionItem in("id1", "1", names);
        // The leading :: is needed because this slot has the same name as the function and would
        // hide it. The returned item belongs to the caller, hence the scoped pointer.
        QScopedPointer<QCOM_SearchConditionItem> out(::resolveConditionNames(&in));
        QCOMPARE(out->id, QString("id1"));
        QCOMPARE(out->distinguish, QString("1"));
        QCOMPARE(out->searchCondition, codes);
        // The input item keeps its names; the codes are only in the new item.
        QCOMPARE(in.searchCondition, names);
    }

    // Why a file could not be written: from the error number where one was kept, else from
    // the place (a missing folder, an office program's lock beside the file).
    void writeCauses_data()
    {
        // A value of 0 stands for no error number kept, so the cause must then be found from the
        // place. Causes travel as int, which QtTest can store and print without further
        // registration.
        QTest::addColumn<int>("savedErrno");
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("cause");
        using writecause::Cause;
        QTest::newRow("read-only file system") << int(EROFS) << "plain" << int(Cause::ReadOnly);
        QTest::newRow("no permission") << int(EACCES) << "plain" << int(Cause::ReadOnly);
        QTest::newRow("disk full") << int(ENOSPC) << "plain" << int(Cause::DiskFull);
        QTest::newRow("quota") << int(EDQUOT) << "plain" << int(Cause::DiskFull);
        QTest::newRow("folder gone") << 0 << "no folder" << int(Cause::NoFolder);
        // ENOENT alone does not prove a missing folder: the folder is there in this row, so the
        // answer is Other and not NoFolder.
        QTest::newRow("ENOENT with the folder there") << int(ENOENT) << "plain" << int(Cause::Other);
        QTest::newRow("LibreOffice lock") << 0 << "libreoffice" << int(Cause::InUse);
        QTest::newRow("Office lock") << 0 << "office" << int(Cause::InUse);
        QTest::newRow("nothing found") << 0 << "plain" << int(Cause::Other);
    }
    void writeCauses()
    {
        QFETCH(int, savedErrno);
        QFETCH(QString, place);
        QFETCH(int, cause);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("导出.xlsx"));
        if (place == "no folder")
            path = dir.filePath(QStringLiteral("gone/导出.xlsx"));
        // Constructing the QFile creates nothing on disk; only the open below does, and only for
        // the two lock rows. LibreOffice's lock wraps the full file name, Office's puts ~$ before
        // it. Being declared after dir, the lock file is closed before the directory is removed.
        QFile lock(place == "libreoffice" ? dir.filePath(QStringLiteral(".~lock.导出.xlsx#"))
                                          : dir.filePath(QStringLiteral("~$导出.xlsx")));
        if (place == "libreoffice" || place == "office")
            QVERIFY(lock.open(QIODevice::WriteOnly));
        const writecause::Cause found = writecause::diagnose(path, 1024, savedErrno);
        QCOMPARE(int(found), cause);
        const QString text = writecause::userText(found, path);
        QVERIFY(!text.isEmpty());
        // The text shown to the user has to name the file, whatever the cause.
        QVERIFY2(text.contains(QStringLiteral("导出.xlsx")), qPrintable(text));
    }

    // What keeps a file from being written, seen before anything is written (a full disk only
    // shows once the bytes find no room); and the failure a file layer noted for a path.
    void beforeWriting_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("cause");
        using writecause::Cause;
        QTest::newRow("a writable folder") << "plain" << int(Cause::None);
        QTest::newRow("folder gone") << "no folder" << int(Cause::NoFolder);
        QTest::newRow("open in LibreOffice") << "libreoffice" << int(Cause::InUse);
        QTest::newRow("a folder in the file's place") << "folder" << int(Cause::ReadOnly);
        QTest::newRow("read-only disk") << "read-only" << int(Cause::ReadOnly);
        QTest::newRow("a file on a read-only disk") << "read-only file" << int(Cause::ReadOnly);
    }
    void beforeWriting()
    {
        QFETCH(QString, place);
        QFETCH(int, cause);
        testutil::SmallFileSystem disk(1 << 20);
        // The prefix covers both read-only rows; the others work in the temporary directory and
        // need no mount, so they still run where mounting is impossible.
        const bool mounted = place.startsWith(QLatin1String("read-only"));
        if (mounted && !disk.ready())
            QSKIP("no file system can be mounted here");
        QTemporaryDir dir;
        const QString folder = mounted ? disk.path() : dir.path();
        QString path = folder + QStringLiteral("/导出.xlsx");
        if (place == "no folder")
            path = folder + QStringLiteral("/gone/导出.xlsx");
        // The temporary QFile closes at the end of the statement, but the empty lock file stays,
        // and its presence is enough for InUse.
        if (place == "libreoffice")
            QVERIFY(QFile(folder + QStringLiteral("/.~lock.导出.xlsx#")).open(QIODevice::WriteOnly));
        // This makes a directory that itself bears the name 导出.xlsx.
        if (place == "folder")
            QVERIFY(QDir().mkpath(path));
        if (place == "read-only file")
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        // The switch comes after the file is created, since creating it on a read-only disk would
        // fail.
        if (mounted)
            QVERIFY(disk.setReadOnly(true));
        QCOMPARE(int(writecause::beforeWriting(path)), cause);

        // A noted failure belongs to its path, and a later failure of another path replaces it.
        writecause::noteFailure(path, ENOSPC);
        // The lookup uses another spelling of the same path, with "/./" in it, so paths must be
        // compared by the place they mean and not letter by letter.
        QCOMPARE(writecause::notedFailure(QFileInfo(path).absolutePath() + QStringLiteral("/./导出.xlsx")), int(ENOSPC));
        QCOMPARE(writecause::notedFailure(dir.filePath(QStringLiteral("other.xlsx"))), 0);
        writecause::noteFailure(dir.filePath(QStringLiteral("other.xlsx")), EROFS);
        QCOMPARE(writecause::notedFailure(path), 0);
        // Clearing the note also keeps it from carrying over into the next row.
        writecause::forgetFailure(dir.filePath(QStringLiteral("other.xlsx")));
        QCOMPARE(writecause::notedFailure(dir.filePath(QStringLiteral("other.xlsx"))), 0);
    }
};

// pageRowCountWithoutScreen relies on this entry point providing no screen. The moc include has to
// follow because the Q_OBJECT class is defined in a source file and not in a header.
LUMO_TEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
