// The small files of the login: the proxy file with its sealed passwords, user.dat,
// special.dat, old logs, the scratch folder, which is emptied without following links, and
// the chart pages and report templates copied from the installation into the user's folders.
#include "testutil/testutil.h"

#include "InterfaceHttps/loginhousekeeping.h"
#include "InterfaceHttps/proxysettings.h"
#include "platform/secrets/secretstore.h"
#include "common/Paths.h"

#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/stat.h>

namespace {

// Writes a fixture file, replacing what was there, since WriteOnly truncates. The bytes are
// flushed when f is destroyed on return, so a caller can read the file or fill the disk straight
// afterwards.
void writeFile(const QString &path, const QByteArray &content)
{
    // QFile does not create folders. Paths such as "/sub/deeper/b.png" need every parent made
    // first, or the open below fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Returns the permission bits of the file, or -1 if stat fails, so a missing file can never
// compare equal to an expected mode.
int modeOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // st_mode also holds the file type; the mask drops it. A regular file with mode 0100600 gives
    // 0600, which a failed QCOMPARE prints in decimal as 384.
    return int(st.st_mode & 0777);
}

} // namespace

// QTest runs the private slots as tests and calls a slot ending in _data first to get the rows for
// the slot of the same name. A new test that needs rows must keep that naming.
class TestLoginFiles : public QObject
{
    Q_OBJECT
private:
    // Shared by the tests and removed with the object. Tests that use it must pick distinct file
    // names, because files left by an earlier test or row are still there; tests that check a
    // whole folder's content use a folder or root of their own.
    QTemporaryDir dir;

private slots:
    void proxyFileRoundTrip_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("password");
        QTest::newRow("http with password") << ProxySettings::HttpProxy << QStringLiteral("p@ss 密码&=+");
        QTest::newRow("socks5 with password") << ProxySettings::Socks5Proxy << QStringLiteral("s3cret");
        QTest::newRow("http without password") << ProxySettings::HttpProxy << QString();
    }
    void proxyFileRoundTrip()
    {
        QFETCH(QString, type);
        QFETCH(QString, password);
        // The row's tag is hashed into the file name, so each row starts without a file and the
        // first read below yields the defaults.
        const QString path = dir.filePath(QStringLiteral("Setting/netProxy-") + QString::number(qHash(QString::fromLatin1(QTest::currentDataTag()))));
        ProxySettings s;
        s.read(path); // defaults
        QCOMPARE(s.selectedType, ProxySettings::NoProxy);
        QCOMPARE(s.socks5.port, QStringLiteral("1080"));
        s.selectedType = type;
        // A reference into s, not a copy: the assignment on the next line fills the group that
        // belongs to the selected type, and save() then sees it.
        QCOM_ProxyInfoItem &item = type == ProxySettings::HttpProxy ? s.http : s.socks5;
        item = {QStringLiteral("proxy.example"), QStringLiteral("3128"), QStringLiteral("用户"), password};
        QVERIFY(s.save(path));
        QCOMPARE(modeOf(path), 0600);

        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray content = raw.readAll();
        // Neither the UTF-8 password nor its hex form may appear in the file. The guard is needed
        // because contains() with an empty array is true, which would fail the row without a
        // password.
        if (!password.isEmpty())
            QVERIFY2(!content.contains(password.toUtf8()) && !content.contains(password.toUtf8().toHex()), content.constData());
        const QString group = type == ProxySettings::HttpProxy ? QStringLiteral("HTTP") : QStringLiteral("SOCKS5");
        QSettings ini(path, QSettings::IniFormat);
        // Qt 5 reads unescaped bytes of an INI file as Latin-1 unless a codec is set, so a
        // non-ASCII type name stored as UTF-8 would not compare equal below.
        ini.setIniCodec("UTF-8");
        const QString pw = ini.value(group + QStringLiteral("/PW")).toString();
        // The pattern also accepts an empty value; the comparison after it settles that case. An
        // empty password is stored as an empty PW, and a non-empty one must leave something there.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]*$")).match(pw).hasMatch());
        QCOMPARE(pw.isEmpty(), password.isEmpty());
        QCOMPARE(ini.value(QStringLiteral("TYPE/COUNT")).toString(), QStringLiteral("4"));
        QCOMPARE(ini.value(QStringLiteral("PROXY/TYPE")).toString(), type);

        // A fresh object, so the values compared below can only come from the file and not from
        // what s still holds in memory.
        ProxySettings back;
        QVERIFY(back.read(path));
        QCOMPARE(back.selectedType, type);
        const QCOM_ProxyInfoItem &got = type == ProxySettings::HttpProxy ? back.http : back.socks5;
        QCOMPARE(got.host, QStringLiteral("proxy.example"));
        QCOMPARE(got.userName, QStringLiteral("用户"));
        QCOMPARE(got.password, password);
        QCOMPARE(back.typeNames, ProxySettings::defaultTypeNames());
    }

    void plainHexPasswordStillRead()
    {
        // Files that hold only the hex form of the password keep working.
        const QString path = dir.filePath(QStringLiteral("Setting/netProxy-plain"));
        // The doubled backslashes put QSettings' own \x escapes into the file, which it decodes to
        // the two Chinese characters of the type name. COUNT says 2 but TYPE_2 is blank, and the
        // list read back has one entry: blank names are dropped. PW is 6f6c6470617373, the bare
        // hex of "oldpass".
        writeFile(path, "[TYPE]\nCOUNT=2\nTYPE_1=HTTP\\x4ee3\\x7406\nTYPE_2=\n[PROXY]\nTYPE=HTTP\\x4ee3\\x7406\n"
                        "[HTTP]\nHOST=h\nPORT=8080\nUSER=u\nPW=" + QByteArray("oldpass").toHex() + "\n");
        ProxySettings s;
        QVERIFY(s.read(path));
        QCOMPARE(s.typeNames, QStringList{ProxySettings::HttpProxy});
        QCOMPARE(s.http.password, QStringLiteral("oldpass"));
    }

    // save() writes the address group of the selected type only. The first save stores
    // socks.example; the second, with no proxy selected, stores the new type but leaves the SOCKS5
    // group alone, so the host "changed" stays in memory.
    void savingKeepsTheOtherGroup()
    {
        const QString path = dir.filePath(QStringLiteral("Setting/netProxy-groups"));
        ProxySettings s;
        s.read(path);
        s.selectedType = ProxySettings::Socks5Proxy;
        s.socks5 = {QStringLiteral("socks.example"), QStringLiteral("1080"), QString(), QStringLiteral("a")};
        QVERIFY(s.save(path));
        s.selectedType = ProxySettings::NoProxy;
        s.socks5.host = QStringLiteral("changed");
        QVERIFY(s.save(path));
        ProxySettings back;
        back.read(path);
        QCOMPARE(back.selectedType, ProxySettings::NoProxy);
        QCOMPARE(back.socks5.host, QStringLiteral("socks.example"));
        QCOMPARE(back.socks5.password, QStringLiteral("a"));
    }

    // apply() returns true only when a proxy is in use afterwards, so false is not by itself an
    // error: an unknown type gives false and leaves the application proxy as it was, while NoProxy
    // gives false and clears it. The application proxy is global to the process, and ending with
    // NoProxy leaves none set for later tests.
    void applyProxy()
    {
        ProxySettings s;
        s.selectedType = ProxySettings::Socks5Proxy;
        s.socks5 = {QStringLiteral("127.0.0.1"), QStringLiteral("1081"), QStringLiteral("u"), QStringLiteral("p")};
        bool changed = false;
        QVERIFY(s.apply(&changed));
        QVERIFY(changed);
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::Socks5Proxy);
        QCOMPARE(QNetworkProxy::applicationProxy().port(), quint16(1081));
        s.selectedType = QStringLiteral("别的");
        QVERIFY(!s.apply(&changed));
        // The flag was true from the first call, so this shows that apply() resets it even when it
        // rejects the type.
        QVERIFY(!changed);
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::Socks5Proxy);
        s.selectedType = ProxySettings::NoProxy;
        QVERIFY(!s.apply(&changed));
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    }

    void keyFileIsPrivate()
    {
        // Sealing something first makes sure the key has been needed, and its file written, before
        // the mode is checked.
        QVERIFY(!secrets::protectToHex(QStringLiteral("x")).isEmpty());
        QCOMPARE(modeOf(secrets::keyFilePath()), 0600);
        // Another user's key (another key file) cannot open the sealed bytes.
        const QByteArray sealed = secrets::protect("token");
        const QString mine = secrets::keyFilePath();
        // The key path is state shared by the whole process. It is put back before the second
        // unprotect, which shows that the same bytes open again under the first key and that the
        // failure came from the key alone.
        secrets::setKeyFilePath(dir.filePath(QStringLiteral("other.key")));
        QByteArray plain;
        QVERIFY(!secrets::unprotect(sealed, &plain));
        secrets::setKeyFilePath(mine);
        QVERIFY(secrets::unprotect(sealed, &plain));
        QCOMPARE(plain, QByteArray("token"));
    }

    void userFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        // Empty content stands for no file at all: the test then writes nothing, and reading must
        // give an empty list.
        QTest::newRow("missing") << QByteArray() << QStringList();
        // The line is split at commas only, so the space inside the name stays, and the CR LF
        // ending must not cling to the last value.
        QTest::newRow("three values") << QByteArray("600999,证券部 李明,13800138000\r\n")
                                      << QStringList{"600999", "证券部 李明", "13800138000"};
        QTest::newRow("two values") << QByteArray("600999,demo\n") << QStringList{"600999", "demo"};
    }
    void userFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        // The tag's length makes the name: 7, 12 and 10 characters give user-7.dat, user-12.dat
        // and user-10.dat. A new row needs a tag of another length to get its own file.
        const QString path = dir.filePath(QStringLiteral("user-%1.dat").arg(QString::fromLatin1(QTest::currentDataTag()).size()));
        QFile::remove(path);
        if (!content.isEmpty())
            writeFile(path, content);
        QCOMPARE(loginfiles::readUserInfo(path), expected);
        if (expected.size() == 3) {
            QVERIFY(loginfiles::saveUserInfo(path, expected));
            QCOMPARE(loginfiles::readUserInfo(path), expected);
        }
    }

    // A remembered login saved onto a full disk fails and keeps the one saved before.
    void userFileOnAFullDisk()
    {
        testutil::SmallFileSystem disk(1 << 20);
        if (!disk.ready())
            QSKIP("no file system can be mounted here");
        const QString path = disk.path() + QStringLiteral("/user.dat");
        const QStringList before{"600999", "证券部 李明", "13800138000"};
        // The first save must come before fill(), as it needs room. The second uses a different
        // name and number, so the last comparison can tell the kept file from a new or a cut one.
        QVERIFY(loginfiles::saveUserInfo(path, before));
        QVERIFY(disk.fill());
        QVERIFY(!loginfiles::saveUserInfo(path, {"600999", "另一位", "13900139000"}));
        QCOMPARE(loginfiles::readUserInfo(path), before);
    }

    void specialFile()
    {
        const QString path = dir.filePath(QStringLiteral("special.dat"));
        // The blank line and the lone "000001" give no entry, which leaves two keys. The value is
        // the whole split line with the key as element 0, so the related code is at index 1.
        writeFile(path, "600999,900999,x\n\n000001\n600999,900888\n000002,200002\n");
        const QMap<QString, QStringList> map = loginfiles::readSpecialCompanyRelation(path);
        QCOMPARE(map.size(), 2);
        QCOMPARE(map.value(QStringLiteral("600999")), QStringList({"600999", "900888"})); // later line wins
        QCOMPARE(map.value(QStringLiteral("000002")).value(1), QStringLiteral("200002"));
    }

    void oldLogsRemoved()
    {
        const QString logs = dir.filePath(QStringLiteral("logs/"));
        // A fixed day is passed in, so the result does not depend on the clock. Ages 0, 6, 7 and
        // 30 become 12-16, 12-10, 12-09 and 11-16; the file aged exactly 7 days goes and the one
        // aged 6 stays.
        const QDate today(2026, 12, 16);
        for (int age : {0, 6, 7, 30})
            writeFile(logs + today.addDays(-age).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log"), "x");
        // Has an old date in its name but not the yyyy-MM-dd.log form, so it must survive.
        writeFile(logs + QStringLiteral("LumoAnalyze_20200101.dmp"), "x");
        loginfiles::removeLogFileBefore7(logs, today);
        QStringList left = QDir(logs).entryList(QDir::Files, QDir::Name);
        QCOMPARE(left, QStringList({"2026-12-10.log", "2026-12-16.log", "LumoAnalyze_20200101.dmp"}));
    }

    void tempFolderClearedWithoutFollowingLinks()
    {
        const QString temp = dir.filePath(QStringLiteral("scratch"));
        const QString outside = dir.filePath(QStringLiteral("outside"));
        writeFile(outside + QStringLiteral("/keep.txt"), "keep");
        writeFile(temp + QStringLiteral("/a.docx"), "x");
        writeFile(temp + QStringLiteral("/sub/deeper/b.png"), "x");
        // One link to a folder and one to a file. Clearing must remove the links themselves;
        // descending through linkdir would delete keep.txt, which is checked at the end.
        QVERIFY(QFile::link(outside, temp + QStringLiteral("/linkdir")));
        QVERIFY(QFile::link(outside + QStringLiteral("/keep.txt"), temp + QStringLiteral("/linkfile")));
        loginfiles::clearTempFolder(temp);
        QVERIFY(QDir(temp).exists());
        // QDir::System makes the listing include broken symbolic links, which would otherwise stay
        // unnoticed. The folder itself must remain, only empty.
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(QFile::exists(outside + QStringLiteral("/keep.txt")));
    }

    // The login's copy of the chart pages, run as the program runs it: from the build's staged
    // installation (not a hand-made folder), started from another working directory, for a
    // user whose Documents folder does not exist yet. Every page arrives, byte for byte.
    void stagedChartPagesArriveInAFreshHome()
    {
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // removeRecursively() also returns true when the folder does not exist, so this holds on a
        // machine that never had one.
        QVERIFY(QDir(documents).removeRecursively());
        // Canonical paths are compared because the two may reach the same folder through links or
        // with different spelling.
        QCOMPARE(QFileInfo(getInstallFolderPath()).canonicalFilePath(), QFileInfo(testutil::stageDir()).canonicalFilePath());

        const QStringList missing = loginfiles::checkFlie();
        // Restored before the comparison, because a failing QCOMPARE returns at once and later
        // tests would run in a folder that is deleted with elsewhere.
        QDir::setCurrent(before);
        QCOMPARE(missing, QStringList()); // every file the login copies is staged

        const QDir staged(testutil::stageDir() + QStringLiteral("/LumoAnalyze Files"));
        for (const QString &name : loginfiles::chartPageFiles()) {
            QVERIFY2(staged.exists(name), qPrintable(QStringLiteral("not staged: ") + name));
            QFile source(staged.filePath(name));
            QFile copy(getDataFolderPath() + name);
            QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("missing in the data folder: ") + name));
            QVERIFY(source.open(QIODevice::ReadOnly));
            // Compared with == and not QCOMPARE, so that a failure prints the page's name.
            QVERIFY2(copy.readAll() == source.readAll(), qPrintable(name));
        }
        // The report templates the writers load are staged and go to this run's scratch folder.
        QCOMPARE(loginfiles::reportTemplateFiles(),
                 QStringList({"exportWordTemplate.docx", "exportWordTemplateAB.docx"}));
        for (const QString &name : loginfiles::reportTemplateFiles()) {
            QVERIFY2(staged.exists(name), qPrintable(QStringLiteral("not staged: ") + name));
            QVERIFY2(QFile::exists(getTempFolderPath() + name), qPrintable(name));
        }
        // Nothing was written to the working directory.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // An installation that lacks a template: the check names it (and only it), the rest arrives.
    void missingTemplateIsReported()
    {
        QTemporaryDir root;
        const QString install = root.filePath(QStringLiteral("install"));
        QVERIFY(QDir().mkpath(install));
        const QDir staged(testutil::stageDir() + QStringLiteral("/LumoAnalyze Files"));
        for (const QString &name : staged.entryList(QDir::Files)) {
            if (name != QLatin1String("exportWordTemplateAB.docx"))
                QVERIFY(QFile::copy(staged.filePath(name), install + QLatin1Char('/') + name));
        }
        // The trailing slash matters: file names are appended directly to this path, as in the
        // check below. Neither data/ nor tmp/ is created here, so checkFlie has to make the folder
        // it copies into.
        const QString temp = root.filePath(QStringLiteral("tmp/"));
        QCOMPARE(loginfiles::checkFlie(install, root.filePath(QStringLiteral("data/")), temp),
                 QStringList{"exportWordTemplateAB.docx"});
        QVERIFY(QFile::exists(temp + QStringLiteral("exportWordTemplate.docx")));
    }

    // A user's copy is replaced only by a complete copy; whatever fails keeps the old file
    // (a page that worked keeps working) and leaves no temporary file behind.
    void copyReplacesOnlyWhenItWorks_data()
    {
        QTest::addColumn<QString>("name");
        // "folder" puts a directory under the file's name: it exists, yet cannot be opened as a
        // file, so the copy fails at reading and not at finding the source.
        QTest::addColumn<QString>("source");   // "file", "missing", "folder" (cannot be read) or "full disk" (a file)
        QTest::addColumn<bool>("userHasCopy");
        QTest::addColumn<QByteArray>("expected"); // the user's file afterwards; empty: none
        QTest::newRow("page replaced") << "line.html" << "file" << true << QByteArray("<html>new</html>");
        QTest::newRow("page arrives") << "line.html" << "file" << false << QByteArray("<html>new</html>");
        QTest::newRow("page not staged: old kept") << "line.html" << "missing" << true << QByteArray("<html>old</html>");
        QTest::newRow("page unreadable: old kept") << "line.html" << "folder" << true << QByteArray("<html>old</html>");
        QTest::newRow("page unreadable: none made") << "line.html" << "folder" << false << QByteArray();
        QTest::newRow("template replaced") << "exportWordTemplate.docx" << "file" << true << QByteArray("<html>new</html>");
        QTest::newRow("template unreadable: old kept") << "exportWordTemplate.docx" << "folder" << true << QByteArray("<html>old</html>");
        // The copy's last bytes find the disk full: no cut copy takes the old one's place.
        QTest::newRow("template on a full disk: old kept") << "exportWordTemplate.docx" << "full disk" << true
                                                            << QByteArray("<html>old</html>");
    }
    void copyReplacesOnlyWhenItWorks()
    {
        QFETCH(QString, name);
        QFETCH(QString, source);
        QFETCH(bool, userHasCopy);
        QFETCH(QByteArray, expected);
        // A new root for each row, so the listing at the end shows only what this row left.
        QTemporaryDir root;
        testutil::SmallFileSystem disk(1 << 20);
        const bool full = source == QLatin1String("full disk");
        if (full && !disk.ready())
            QSKIP("no file system can be mounted here");
        const QString install = root.filePath(QStringLiteral("install/LumoAnalyze Files"));
        const QString data = root.filePath(QStringLiteral("data/"));
        // Only the scratch folder moves to the small disk; the source stays on the normal one, so
        // reading works and only writing the copy can fail.
        const QString temp = full ? disk.path() + QLatin1Char('/') : root.filePath(QStringLiteral("tmp/"));
        QVERIFY(QDir().mkpath(install));
        if (source == QLatin1String("file") || full)
            writeFile(install + QLatin1Char('/') + name, "<html>new</html>");
        else if (source == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(install + QLatin1Char('/') + name));
        // The suffix decides where the file goes: line.html belongs in data/,
        // exportWordTemplate.docx in the scratch folder.
        const bool template_ = name.endsWith(QLatin1String(".docx"));
        const QString target = (template_ ? temp : data) + name;
        if (userHasCopy)
            writeFile(target, "<html>old</html>");
        // Filled only after the old copy is written, which itself needs space.
        if (full)
            QVERIFY(disk.fill());

        // The returned list is not checked: at most one file is staged here, so other names are
        // missing in every row. The files on disk decide the result.
        loginfiles::checkFlie(install, data, temp);

        QFile f(target);
        if (expected.isEmpty()) {
            QVERIFY(!f.exists());
        } else {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), expected);
        }
        // The target must be the only entry, hidden ones included, so a temporary file left by a
        // failed copy shows up here. The .filler entry comes from filling the disk and is taken
        // out first. A folder that was never made lists as empty, which suits the rows that expect
        // no file.
        QStringList left = QDir(template_ ? temp : data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeAll(QStringLiteral(".filler"));
        QCOMPARE(left, expected.isEmpty() ? QStringList() : QStringList{name});
    }
};

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included after it;
// QTest finds the slots through that meta-object.
LUMO_TEST_GUILESS_MAIN(TestLoginFiles)
#include "tst_login_files.moc"
