// The register file library: its queries, the worker's jobs on a real folder tree (links,
// hostile names, rows pointing outside the library, a busy GUI connection), the name dialog
// and the page opened from the data-management page.
#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbfilesmanageform.h"
#include "app/dialogrunner.h"
#include "app/widgetprompthandler.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "fixtures/companydb.h"
#include "fixtures/zipheaders.h"
#include "forms/builtinpages.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/filelibrary/filesmanageformlo_editinfopop.h"
#include "forms/filelibrary/filesmanageformlo_manage.h"
#include "forms/filelibrary/filesmanageformlo_manage_worker.h"
#include "testutil/layoutchecks.h"
#include "testutil/promptlook.h"
#include "testutil/lookchecks.h"
#include "testutil/testutil.h"

#include <JlCompress.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <memory>
#include <sys/stat.h>

void lumoInitResources();
using fixtures::scalar;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString rows(const QString &where = QStringLiteral("1"))
{
    return scalar(g_workDb, QStringLiteral("SELECT group_concat(fileId || ':' || fileType || ':' || filePath, '|') FROM "
                                           "(SELECT * FROM filesManageTable WHERE %1 ORDER BY fileId)")
                                .arg(where));
}

} // namespace

class TestFileLibrary : public QObject
{
    Q_OBJECT
    AppConfig m_config;
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    QTemporaryDir *m_outside = nullptr;
    QString m_library;

    QString lib(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_library : m_library + QLatin1Char('/') + relative;
    }
    QString outside(const QString &relative) const { return m_outside->filePath(relative); }

    std::unique_ptr<filesmanageformlo_manage_worker> worker() const
    {
        return std::make_unique<filesmanageformlo_manage_worker>(g_workDb.databaseName(), m_config.personId);
    }

private slots:
    void initTestCase()
    {
        lumoInitResources();
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
    }

    void init()
    {
        fixtures::setSingleShareCompany(m_config);
        m_config.personId = QStringLiteral("P10001");
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        m_library = filelibrary::libraryFolderFor(m_config.personId);
        QDir(m_library).removeRecursively();
        QVERIFY(QDir().mkpath(m_library));
        m_outside = new QTemporaryDir;
    }

    void cleanup()
    {
        delete m_outside;
        m_outside = nullptr;
        QDir(getFilesRootPath()).removeRecursively();
        m_company.reset();
    }

    // The table's queries on their own: ids, free names, listing order, the root path and
    // a rename that touches only what lies below the renamed folder.
    void queries()
    {
        dbFilesmanageform q;
        QCOMPARE(q.getMaxFileId(), qint64(1));
        QVERIFY(q.getFilesList(QStringLiteral("0")).isEmpty());
        QCOMPARE(q.getFilePath(QStringLiteral("0")), m_library);
        QCOMPARE(q.getFilePath(QStringLiteral("9")), QString());
        auto row = [](int id, const char *type, const QString &name, const QString &path, int father, const char *time) {
            auto *r = new QCOM_FilesManageTableItem;
            r->userId = QStringLiteral("P10001");
            r->fileId = QString::number(id);
            r->fileType = QLatin1String(type);
            r->fileName = name;
            r->filePath = path;
            r->fileSize = QStringLiteral("10");
            r->fatherFolderId = QString::number(father);
            r->importDateTime = QLatin1String(time);
            return r;
        };
        QList<QCOM_FilesManageTableItem *> list{
            row(1, "0", "a_b", lib("a_b"), 0, "2026-01-01 10:00:00"), row(2, "1", "x.dbf", lib("a_b/x.dbf"), 1, ""),
            row(3, "0", "axb", lib("axb"), 0, ""), row(4, "1", "y.dbf", lib("axb/y.dbf"), 3, ""),
            row(5, "0", "50%", lib("50%"), 0, ""), row(6, "0", "deep", lib("50%/deep"), 5, ""),
            row(7, "1", "z.dbf", lib("50%/deep/z.dbf"), 6, ""), row(8, "0", "50x", lib("50x"), 0, ""),
            row(9, "1", "w.dbf", lib("50x/w.dbf"), 8, ""), row(10, "1", "Root.DBF", lib("Root.DBF"), 0, "")};
        QVERIFY(q.insertFileManageTable(list));
        qDeleteAll(list);
        QCOMPARE(q.getMaxFileId(), qint64(11));
        QVERIFY(!q.IsExistedForFileName(QStringLiteral("root.dbf"), QStringLiteral("0"))); // taken, case ignored
        QVERIFY(q.IsExistedForFileName(QStringLiteral("root.dbf"), QStringLiteral("1")));  // another folder
        QVERIFY(q.IsExistedForFileName(QStringLiteral("a"), QStringLiteral("42")));       // an empty folder
        QCOMPARE(q.getFileId(lib("a_b"), QStringLiteral("1")).fileId, QStringLiteral("0"));
        QCOMPARE(q.getFileId(lib("a_b"), QStringLiteral("0")).importDateTime, QStringLiteral("2026-01-01 10:00:00"));
        QSqlQuery(g_workDb).exec(QStringLiteral("UPDATE filesManageTable SET updateDateTime = '2026-03-0' || (fileId % 9) || ' 08:00:59'"));
        const QList<QCOM_FilesManageTableItem *> root = q.getFilesList(QStringLiteral("0"));
        QStringList names;
        for (const auto *r : root)
            names << r->fileName + QLatin1Char('@') + r->updateDateTime;
        qDeleteAll(root);
        QCOMPARE(names, QStringList({"50x@2026-03-08 08:00", "50%@2026-03-05 08:00", "axb@2026-03-03 08:00",
                                     "a_b@2026-03-01 08:00", "Root.DBF@2026-03-01 08:00"}));
        // A replaced row keeps its id; its import time only when the record carries it.
        auto *again = row(1, "0", "a_b", lib("a_b"), 0, "");
        QVERIFY(q.insertFileManageTable({again}));
        delete again;
        QVERIFY(q.getFileId(lib("a_b"), QStringLiteral("0")).importDateTime != QStringLiteral("2026-01-01 10:00:00"));
        // "_" and "%" are no wildcards; a sibling sharing the beginning keeps its paths.
        QVERIFY(q.updateRenameInfoForAllChildFilePath(lib("a_b"), lib("ren1")));
        QVERIFY(q.updateRenameInfoForAllChildFilePath(lib("50%"), lib("ren2")));
        QCOMPARE(rows(QStringLiteral("fileType = '1'")),
                 QStringLiteral("2:1:%1|4:1:%2|7:1:%3|9:1:%4|10:1:%5")
                     .arg(lib("ren1/x.dbf"), lib("axb/y.dbf"), lib("ren2/deep/z.dbf"), lib("50x/w.dbf"), lib("Root.DBF")));
        QCOMPARE(q.getFatherFileId(QStringLiteral("7")), qint64(6));
        QCOMPARE(q.getFatherFileId(QStringLiteral("77")), qint64(0));
    }

    // Names typed for an entry, and person ids that name the library folder.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << "" << "E0006";
        QTest::newRow("dot") << "." << "E0110";
        QTest::newRow("dot dot") << ".." << "E0110";
        QTest::newRow("slash") << "a/b" << "E0092";
        QTest::newRow("backslash") << "..\\x" << "E0092";
        QTest::newRow("colon") << "x:y" << "E0092";
        QTest::newRow("control character") << "a\tb" << "E0092";
        QTest::newRow("wildcards are plain") << "50%_名册" << "";
        QTest::newRow("too long for the file system") << QString(300, QChar(0x540D)) << "E0111";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("taken, other case") << "EXISTING" << "E0089";
        QTest::newRow("the row cannot be written") << "新文件夹" << "I0038";
    }

    // The name dialog in the program's look: the pop-up's close picture, the filled blue and
    // the plain white button.
    void nameDialogLooks_data()
    {
        using testutil::SharedLook;
        testutil::addLookColumns();
        QTest::newRow("关闭") << "btnClose" << SharedLook::CloseButton;
        QTest::newRow("确定") << "pBtnOk" << SharedLook::BlueButton;
        QTest::newRow("取消") << "pBtnCancel" << SharedLook::WhiteButton;
    }
    void nameDialogLooks()
    {
        filesManageFormLo_EditInfoPop dialog(QString(), QString(), QStringLiteral("1"), QStringLiteral("0"));
        LUMO_VERIFY_LAYOUT(testutil::rowInSharedLook(dialog, QStringLiteral("filelibrary"), QStringLiteral("name-dialog.png")));
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QVERIFY(QDir().mkpath(lib("existing")));
        dbFilesmanageform q;
        QCOM_FilesManageTableItem row{QStringLiteral("P10001"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("existing"),
                                      lib("existing"), QStringLiteral("0"), QStringLiteral("0"), {}, {}, {}};
        QVERIFY(q.insertFileManageTable({&row}));
        if (code == QLatin1String("I0038"))
            QVERIFY(QSqlQuery(g_workDb).exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON filesManageTable "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        ScriptedPromptHandler prompts;
        filesManageFormLo_Manage page(nullptr, g_workDb.databaseName());
        ScopedDialogRunner runner([&](QDialog &d) {
            auto &dialog = static_cast<filesManageFormLo_EditInfoPop &>(d);
            dialog.nameEdit()->setText(name);
            dialog.on_pBtnOk_clicked();
            return dialog.result();
        });
        page.on_btnNewFolder_clicked();
        QCOMPARE(prompts.codes(), code.isEmpty() ? QStringList() : QStringList{code});
        const QStringList onDisk = QDir(getFilesRootPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(onDisk, QStringList{"P10001"}); // nothing beside the user's own folder
        QCOMPARE(scalar(g_workDb, "SELECT COUNT(*) FROM filesManageTable"), code.isEmpty() ? QString("2") : QString("1"));
        if (code.isEmpty()) {
            QVERIFY(QFileInfo(lib(name)).isDir());
            QCOMPARE(page.table()->rowCount(), 2);
        }
        if (code == QLatin1String("I0038")) {
            // The failure names the operation, and the folder made for it goes again.
            QCOMPARE(prompts.messages.first().arg1, QStringLiteral("新建文件夹"));
            QCOMPARE(prompts.messages.first().icon, PromptIcon::Critical);
            QVERIFY(!QFileInfo::exists(lib(name)));
        }
    }

    void personIds_data()
    {
        QTest::addColumn<QString>("personId");
        QTest::addColumn<bool>("opens");
        QTest::newRow("plain") << "P10001" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("climbing") << "../x" << false;
        QTest::newRow("two levels") << "a/b" << false;
    }

    // The data-management button opens the tab once; an id that is no plain folder name
    // opens nothing, says so and creates nothing.
    void personIds()
    {
        QFETCH(QString, personId);
        QFETCH(bool, opens);
        QDir(getFilesRootPath()).removeRecursively();
        m_config.personId = personId;
        registerBuiltInPages();
        QTabWidget tabs;
        tabs.addTab(new QWidget, QStringLiteral("    股东数据管理"));
        holderDataManage page("00", &tabs);
        ScriptedPromptHandler prompts;
        auto *button = page.findChild<QPushButton *>("btnFilesManage");
        button->click();
        tabs.setCurrentIndex(0);
        button->click();
        holderDataManage::openFileLibrary = nullptr;
        QCOMPARE(tabs.count(), opens ? 2 : 1);
        QCOMPARE(prompts.codes(), opens ? QStringList() : QStringList({"E0112", "E0112"}));
        QCOMPARE(QFileInfo::exists(getFilesRootPath()), opens);
        if (opens) {
            QCOMPARE(tabs.tabText(1), QStringLiteral("名册文件管理"));
            QVERIFY(QFileInfo(lib()).isDir());
        }
    }

    // Imports keep ids and import times of recorded paths, add rows for new entries only, and
    // never follow a link: links are skipped and counted, what they point to stays untouched.
    void importsAndLinks()
    {
        auto w = worker();
        QSignalSpy files(w.get(), &filesmanageformlo_manage_worker::importFilesCompleteSignal);
        QSignalSpy folders(w.get(), &filesmanageformlo_manage_worker::importFolderCompleteSignal);
        writeFile(outside("src/a.dbf"), "A1");
        writeFile(outside("src/b.xls"), "B1");
        w->doImportFiles({outside("src/a.dbf"), outside("src/b.xls")}, lib() + "/", "0");
        QCOMPARE(files.takeFirst().at(0).toInt(), 0);
        QSqlQuery(g_workDb).exec("UPDATE filesManageTable SET importDateTime = '2020-01-01 00:00:00'");
        writeFile(outside("src/a.dbf"), "A2");
        writeFile(outside("src/c.dbf"), "C");
        w->doImportFiles({outside("src/a.dbf"), outside("src/c.dbf")}, lib() + "/", "0");
        QCOMPARE(files.takeFirst().at(0).toInt(), 0);
        QCOMPARE(readFile(lib("a.dbf")), QByteArray("A2"));
        QCOMPARE(rows(), QString("1:1:%1|2:1:%2|3:1:%3").arg(lib("a.dbf"), lib("b.xls"), lib("c.dbf")));
        QCOMPARE(scalar(g_workDb, "SELECT importDateTime FROM filesManageTable WHERE fileId = 1"), QString("2020-01-01 00:00:00"));
        // A folder with a link to an outside folder and a link loop.
        writeFile(outside("secret/keep.txt"), "SECRET");
        writeFile(outside("tree/sub/r.dbf"), "R");
        writeFile(outside("tree/top.dbf"), "T");
        QVERIFY(QFile::link(outside("secret"), outside("tree/toSecret")));
        QVERIFY(QFile::link(outside("tree"), outside("tree/sub/loop")));
        w->doImportFolder("0", lib(), outside("tree"));
        QCOMPARE(folders.takeFirst().at(0).toInt(), 2);
        QCOMPARE(rows("fileId > 3"), QString("4:0:%1|5:0:%2|6:1:%3|7:1:%4").arg(lib("tree"), lib("tree/sub"), lib("tree/sub/r.dbf"), lib("tree/top.dbf")));
        QVERIFY(!QFileInfo::exists(lib("tree/toSecret")));
        QSqlQuery(g_workDb).exec("UPDATE filesManageTable SET importDateTime = '2021-01-01 00:00:00' WHERE fileId > 3");
        writeFile(outside("tree/new.dbf"), "N");
        w->doImportFolder("0", lib(), outside("tree"));
        QCOMPARE(folders.takeFirst().at(0).toInt(), 2);
        QCOMPARE(rows("fileId > 3"), QString("4:0:%1|5:0:%2|6:1:%3|7:1:%4|8:1:%5")
                                         .arg(lib("tree"), lib("tree/sub"), lib("tree/sub/r.dbf"), lib("tree/top.dbf"), lib("tree/new.dbf")));
        QCOMPARE(scalar(g_workDb, "SELECT COUNT(*) FROM filesManageTable WHERE importDateTime = '2021-01-01 00:00:00'"), QString("4"));
        // A folder stands where a file would go: that copy fails, the folder stays, no row.
        QVERIFY(QDir().mkpath(lib("d.dbf")));
        writeFile(outside("src/d.dbf"), "D");
        w->doImportFiles({outside("src/d.dbf")}, lib() + "/", "0");
        QCOMPARE(files.takeFirst().at(0).toInt(), 1);
        QVERIFY(QFileInfo(lib("d.dbf")).isDir());
        QCOMPARE(scalar(g_workDb, "SELECT COUNT(*) FROM filesManageTable WHERE fileName = 'd.dbf'"), QString("0"));
        // Importing the library folder into itself is refused.
        w->doImportFolder("0", lib("tree"), lib("tree"));
        QCOMPARE(folders.takeFirst().at(0).toInt(), 1);
        QCOMPARE(readFile(outside("secret/keep.txt")), QByteArray("SECRET"));
    }

    // An export the disk stops says why after "导出处理执行失败。" and leaves no part of the
    // file; an earlier file at the target stays as it was.
    void exportsNameTheirCause_data()
    {
        QTest::addColumn<bool>("zip");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("says");
        for (const bool zip : {false, true}) {
            const QString what = zip ? QStringLiteral("ZIP") : QStringLiteral("file");
            QTest::newRow(qPrintable(what + ", full disk")) << zip << "full disk" << "磁盘空间已满，文件“out";
            QTest::newRow(qPrintable(what + ", read-only disk")) << zip << "read-only" << "”无法写入，请确认该文件及其所在文件夹和磁盘可以写入";
        }
    }
    void exportsNameTheirCause()
    {
        QFETCH(bool, zip);
        QFETCH(QString, place);
        QFETCH(QString, says);
        testutil::SmallFileSystem disk(1 << 20);
        if (!disk.ready())
            QSKIP("no file system can be mounted here");
        auto w = worker();
        QSignalSpy folders(w.get(), &filesmanageformlo_manage_worker::importFolderCompleteSignal);
        QSignalSpy exported(w.get(), &filesmanageformlo_manage_worker::exportFileCompleteSignal);
        QSignalSpy zipped(w.get(), &filesmanageformlo_manage_worker::exportZipCompleteSignal);
        writeFile(outside("reg/top.dbf"), QByteArray(20000, 'x'));
        w->doImportFolder("0", lib(), outside("reg"));
        QCOMPARE(folders.takeFirst().at(0).toInt(), 0);
        const QString target = disk.path() + (zip ? QStringLiteral("/out.zip") : QStringLiteral("/out.dbf"));
        writeFile(target, "EARLIER");
        if (place == QLatin1String("full disk"))
            QVERIFY(disk.fill());
        else
            QVERIFY(disk.setReadOnly(true));
        QString text;
        if (zip) {
            auto *entry = new QCOM_FilesManageTableItem;
            entry->fileId = dbFilesmanageform().getFileId(lib("reg"), "0").fileId;
            w->doExportZip({entry}, lib(), QString(), target);
            text = zipped.takeFirst().at(0).toString();
        } else {
            w->doExportFile(lib("reg/top.dbf"), target);
            text = exported.takeFirst().at(0).toString();
        }
        QVERIFY2(text.startsWith(getMessageText("I0067", "导出处理执行") + QLatin1Char('\n')) && text.contains(says),
                 qPrintable(text));
        QCOMPARE(readFile(target), QByteArray("EARLIER"));
        QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral(".filler"));
        QCOMPARE(left, QStringList{QFileInfo(target).fileName()});
    }

    // Exports, renames and deletes act only inside the library: a row whose path was set
    // elsewhere is refused and what it names survives; a link is removed, never its target.
    void exportRenameDelete()
    {
        auto w = worker();
        QSignalSpy folders(w.get(), &filesmanageformlo_manage_worker::importFolderCompleteSignal);
        QSignalSpy exported(w.get(), &filesmanageformlo_manage_worker::exportFileCompleteSignal);
        QSignalSpy zipped(w.get(), &filesmanageformlo_manage_worker::exportZipCompleteSignal);
        QSignalSpy renamed(w.get(), &filesmanageformlo_manage_worker::renameCompleteSignal);
        QSignalSpy deleted(w.get(), &filesmanageformlo_manage_worker::deleteCompleteSignal);
        writeFile(outside("reg/a_b/x.dbf"), "X");
        writeFile(outside("reg/axb/y.dbf"), "Y");
        writeFile(outside("reg/top.dbf"), "TOP");
        w->doImportFolder("0", lib(), outside("reg"));
        QCOMPARE(folders.takeFirst().at(0).toInt(), 0);
        dbFilesmanageform q;
        const QString regId = q.getFileId(lib("reg"), "0").fileId;
        const QString abId = q.getFileId(lib("reg/a_b"), "0").fileId;
        const QString topId = q.getFileId(lib("reg/top.dbf"), "1").fileId;
        // One file out; an existing target survives a failed export.
        w->doExportFile(lib("reg/top.dbf"), outside("out.dbf"));
        QCOMPARE(exported.takeFirst().at(0).toString(), getMessageText("I0068", "导出处理执行"));
        QCOMPARE(readFile(outside("out.dbf")), QByteArray("TOP"));
        writeFile(outside("kept.dbf"), "KEPT");
        w->doExportFile(lib("reg/missing.dbf"), outside("kept.dbf"));
        QCOMPARE(exported.takeFirst().at(0).toString(), getMessageText("I0067", "导出处理执行"));
        QCOMPARE(readFile(outside("kept.dbf")), QByteArray("KEPT"));
        // A ZIP holds the recorded entries only.
        writeFile(lib("reg/unrecorded.dbf"), "U");
        auto *entry = new QCOM_FilesManageTableItem;
        entry->fileId = regId;
        w->doExportZip({entry}, lib(), QString(), outside("reg.zip"));
        QCOMPARE(zipped.takeFirst().at(0).toString(), getMessageText("I0068", "导出处理执行"));
        QStringList packed = JlCompress::getFileList(outside("reg.zip"));
        packed.sort();
        QCOMPARE(packed, QStringList({"reg/", "reg/a_b/", "reg/a_b/x.dbf", "reg/axb/", "reg/axb/y.dbf", "reg/top.dbf"}));
        // Rename "a_b": its child follows, the sibling "axb" keeps its path.
        w->doRenameFolder(abId, "新名", lib("reg/a_b"), lib("reg/新名"));
        QCOMPARE(renamed.takeFirst().at(0).toInt(), 0);
        QCOMPARE(q.getFileId(lib("reg/新名/x.dbf"), "1").fileId.toInt() > 0, true);
        QCOMPARE(q.getFileId(lib("reg/axb/y.dbf"), "1").fileId.toInt() > 0, true);
        QVERIFY(QFileInfo::exists(lib("reg/新名/x.dbf")));
        // A rename out of the folder or onto ".." is refused.
        w->doRenameFile(topId, "..", lib("reg/top.dbf"), lib("reg/.."));
        QCOMPARE(renamed.takeFirst().at(0).toInt(), 1);
        w->doRenameFile(topId, "x", lib("reg/top.dbf"), outside("x"));
        QCOMPARE(renamed.takeFirst().at(0).toInt(), 1);
        QVERIFY(QFileInfo::exists(lib("reg/top.dbf")));
        // A row pointed outside the library: export and delete refuse it.
        writeFile(outside("victim.txt"), "VICTIM");
        QSqlQuery set(g_workDb);
        set.prepare("UPDATE filesManageTable SET filePath = :p WHERE fileId = :i");
        set.bindValue(":p", outside("victim.txt"));
        set.bindValue(":i", topId.toInt());
        QVERIFY(set.exec());
        auto *victim = new QCOM_FilesManageTableItem;
        victim->fileId = topId;
        w->doDelete({victim});
        QCOMPARE(deleted.takeFirst().at(0).toInt(), 1);
        QCOMPARE(readFile(outside("victim.txt")), QByteArray("VICTIM"));
        auto *victimZip = new QCOM_FilesManageTableItem;
        victimZip->fileId = topId;
        w->doExportZip({victimZip}, lib(), QString(), outside("victim.zip"));
        zipped.takeFirst();
        QVERIFY(!JlCompress::getFileList(outside("victim.zip")).contains("victim.txt"));
        // A link inside the library is removed as itself.
        QVERIFY(QFile::link(outside("victim.txt"), lib("reg/link.txt")));
        QCOM_FilesManageTableItem linkRow{"P10001", "99", "1", "link.txt", lib("reg/link.txt"), "1", regId, {}, {}, {}};
        QVERIFY(q.insertFileManageTable({&linkRow}));
        auto *link = new QCOM_FilesManageTableItem;
        link->fileId = "99";
        w->doDelete({link});
        QCOMPARE(deleted.takeFirst().at(0).toInt(), 0);
        QVERIFY(!QFileInfo(lib("reg/link.txt")).isSymLink());
        QCOMPARE(readFile(outside("victim.txt")), QByteArray("VICTIM"));
        // A folder holding an unrecorded file: its recorded content goes, it stays, result 1.
        QVERIFY(set.exec()); // (the outside row again, so it is not counted twice below)
        QSqlQuery(g_workDb).exec(QStringLiteral("DELETE FROM filesManageTable WHERE fileId = %1").arg(topId.toInt()));
        auto *reg = new QCOM_FilesManageTableItem;
        reg->fileId = regId;
        w->doDelete({reg});
        QCOMPARE(deleted.takeFirst().at(0).toInt(), 1);
        QVERIFY(QFileInfo::exists(lib("reg/unrecorded.dbf")));
        QCOMPARE(rows(), QString("%1:0:%2").arg(regId, lib("reg")));
    }

    // A delete whose rows cannot be removed (another connection holds the database past the
    // wait, so the commit fails) leaves every file where it was; without the lock the same
    // delete removes rows and files. A file that cannot be removed keeps its row and is counted.
    void deleteRemovesFilesOnlyAfterTheRows()
    {
        auto w = worker();
        w->setBusyTimeout(50);
        QSignalSpy deleted(w.get(), &filesmanageformlo_manage_worker::deleteCompleteSignal);
        writeFile(lib("reg/sub/a.dbf"), "A");
        writeFile(lib("reg/b.dbf"), "B");
        QCOM_FilesManageTableItem reg{"P10001", "1", "0", "reg", lib("reg"), "0", "0", {}, {}, {}};
        QCOM_FilesManageTableItem sub{"P10001", "2", "0", "sub", lib("reg/sub"), "0", "1", {}, {}, {}};
        QCOM_FilesManageTableItem a{"P10001", "3", "1", "a.dbf", lib("reg/sub/a.dbf"), "1", "2", {}, {}, {}};
        QCOM_FilesManageTableItem b{"P10001", "4", "1", "b.dbf", lib("reg/b.dbf"), "1", "1", {}, {}, {}};
        QVERIFY(dbFilesmanageform().insertFileManageTable({&reg, &sub, &a, &b}));
        const QString before = rows();
        auto entry = [](const char *id) {
            auto *e = new QCOM_FilesManageTableItem;
            e->fileId = QLatin1String(id);
            return QList<QCOM_FilesManageTableItem *>{e};
        };

        // A reader keeps its lock: the rows are deleted, but the commit cannot take the database.
        QVERIFY(g_workDb.transaction());
        {
            QSqlQuery read(g_workDb);
            QVERIFY(read.exec("SELECT COUNT(*) FROM filesManageTable") && read.next());
        }
        w->doDelete(entry("1"));
        QVERIFY(g_workDb.commit());
        QVERIFY(deleted.takeFirst().at(0).toInt() > 0);
        QCOMPARE(readFile(lib("reg/sub/a.dbf")), QByteArray("A"));
        QCOMPARE(readFile(lib("reg/b.dbf")), QByteArray("B"));
        QCOMPARE(rows(), before);

        // A folder in place of "b.dbf" cannot be removed as a file: it keeps its row, and so
        // does the folder that still holds it.
        QVERIFY(QFile::remove(lib("reg/b.dbf")));
        QVERIFY(QDir().mkpath(lib("reg/b.dbf/inner")));
        w->doDelete(entry("1"));
        QCOMPARE(deleted.takeFirst().at(0).toInt(), 2);
        QVERIFY(!QFileInfo::exists(lib("reg/sub")));
        QVERIFY(QFileInfo(lib("reg/b.dbf")).isDir());
        QCOMPARE(rows(), QString("1:0:%1|4:1:%2").arg(lib("reg"), lib("reg/b.dbf")));

        QVERIFY(QDir(lib("reg/b.dbf")).removeRecursively());
        w->doDelete(entry("1"));
        QCOMPARE(deleted.takeFirst().at(0).toInt(), 0);
        QVERIFY(!QFileInfo::exists(lib("reg")));
        QCOMPARE(scalar(g_workDb, "SELECT COUNT(*) FROM filesManageTable"), QString("0"));
    }

    // The exported ZIP names entries outside ASCII in UTF-8 with the format's UTF-8 flag (bit
    // 11) in both headers, so other tools read "2026年名册/" as written; ASCII names go without.
    void zipNamesCarryTheUtf8Flag()
    {
        auto w = worker();
        QSignalSpy folders(w.get(), &filesmanageformlo_manage_worker::importFolderCompleteSignal);
        QSignalSpy zipped(w.get(), &filesmanageformlo_manage_worker::exportZipCompleteSignal);
        writeFile(outside("2026年名册/股东名册.dbf"), "A");
        writeFile(outside("2026年名册/t1.dbf"), "B");
        writeFile(outside("2026年名册/sub/c.dbf"), "C");
        writeFile(outside("top.dbf"), "T");
        w->doImportFolder("0", lib(), outside("2026年名册"));
        QCOMPARE(folders.takeFirst().at(0).toInt(), 0);
        w->doImportFiles({outside("top.dbf")}, lib() + "/", "0");
        auto *folder = new QCOM_FilesManageTableItem;
        folder->fileId = dbFilesmanageform().getFileId(lib("2026年名册"), "0").fileId;
        auto *top = new QCOM_FilesManageTableItem;
        top->fileId = dbFilesmanageform().getFileId(lib("top.dbf"), "1").fileId;
        w->doExportZip({folder, top}, lib(), QString(), outside("out.zip"));
        QCOMPARE(zipped.takeFirst().at(0).toString(), getMessageText("I0068", "导出处理执行"));

        const QList<fixtures::ZipEntryHeaders> entries = fixtures::readZipEntryHeaders(readFile(outside("out.zip")));
        QStringList names;
        for (const fixtures::ZipEntryHeaders &e : entries) {
            names << e.name();
            const bool ascii = e.name() == QString::fromLatin1(e.centralName);
            const quint16 expected = ascii ? 0 : 0x0800;
            QVERIFY2((e.centralFlags & 0x0800) == expected, qPrintable(e.name()));
            QVERIFY2((e.localFlags & 0x0800) == expected, qPrintable(e.name()));
            QCOMPARE(e.localName, e.centralName);
        }
        names.sort();
        QCOMPARE(names, QStringList({"2026年名册/", "2026年名册/sub/", "2026年名册/sub/c.dbf", "2026年名册/t1.dbf",
                                     "2026年名册/股东名册.dbf", "top.dbf"}));
    }

    // The worker's own connection waits for a write of the GUI connection instead of losing rows.
    void busyGuiConnection()
    {
        QThread thread;
        auto *w = new filesmanageformlo_manage_worker(g_workDb.databaseName(), m_config.personId);
        w->moveToThread(&thread);
        connect(&thread, &QThread::finished, w, &QObject::deleteLater);
        QSignalSpy done(w, &filesmanageformlo_manage_worker::importFilesCompleteSignal);
        thread.start();
        QStringList sources;
        for (int i = 0; i < 20; ++i) {
            sources << outside(QStringLiteral("many/f%1.dbf").arg(i));
            writeFile(sources.last(), "x");
        }
        QVERIFY(g_workDb.transaction());
        QVERIFY(QSqlQuery(g_workDb).exec("INSERT INTO fileUrlTable (fieldName, fieldValue) VALUES ('busy', '1')"));
        QMetaObject::invokeMethod(w, "doImportFiles", Qt::QueuedConnection, Q_ARG(QStringList, sources),
                                  Q_ARG(QString, lib() + "/"), Q_ARG(QString, "0"));
        QThread::msleep(300);
        QVERIFY(g_workDb.commit());
        QVERIFY(done.wait(20000));
        QCOMPARE(done.first().at(0).toInt(), 0);
        QCOMPARE(scalar(g_workDb, "SELECT COUNT(*) FROM filesManageTable"), QString("20"));
        thread.quit();
        thread.wait();
    }

    // The page: empty placeholder, navigation by double click, breadcrumb of twelve levels,
    // up button, selection, and a delete through the worker's thread.
    void page()
    {
        ScriptedPromptHandler prompts;
        filesManageFormLo host;
        filesManageFormLo_Manage &page = *host.page();
        host.resize(1000, 600);
        host.show();
        QVERIFY(page.wNodata->isVisible());
        QVERIFY(!page.cbxSelectAll->isVisible());
        QVERIFY(!page.btnUpFolder->isEnabled());
        // Twelve levels with the root.
        QString path = lib();
        QString father = "0";
        dbFilesmanageform q;
        for (int level = 1; level <= 11; ++level) {
            path += QStringLiteral("/L%1").arg(level);
            QVERIFY(QDir().mkpath(path));
            QCOM_FilesManageTableItem r{"P10001", QString::number(level), "0", QStringLiteral("L%1").arg(level), path, "0", father, {}, {}, {}};
            QVERIFY(q.insertFileManageTable({&r}));
            father = QString::number(level);
        }
        writeFile(path + "/big.dbf", QByteArray(2000, 'x'));
        writeFile(path + "/small.dbf", QByteArray(900, 'x'));
        QCOM_FilesManageTableItem big{"P10001", "20", "1", "big.dbf", path + "/big.dbf", "2000", "11", {}, {}, {}};
        QCOM_FilesManageTableItem small{"P10001", "21", "1", "small.dbf", path + "/small.dbf", "900", "11", {}, {}, {}};
        QVERIFY(q.insertFileManageTable({&big, &small}));
        page.showFilesList("0");
        QCOMPARE(page.table()->rowCount(), 1);
        for (int level = 1; level <= 11; ++level)
            page.reShowFilesList(page.table()->model()->index(0, 1));
        QCOMPARE(page.currentFolderId(), QString("11"));
        QCOMPARE(page.breadcrumbTexts(), QStringList({"名册文件管理", "...", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10", "L11"}));
        page.breadcrumbButtons().at(1)->click(); // "..." does nothing
        QCOMPARE(page.currentFolderId(), QString("11"));
        page.table()->sortItems(3, Qt::DescendingOrder);
        QCOMPARE(page.table()->item(0, 1)->text(), QString("big.dbf"));
        QCOMPARE(CTableWidgetSortItemDelegateForFileSize::displayText(QVariant()), QString("--"));
        QCOMPARE(CTableWidgetSortItemDelegateForFileSize::displayText(QVariant(1025)), QString("1.00 KB"));
        QVERIFY(!page.btnDelFiles->isEnabled());
        page.selectAllData(true);
        QVERIFY(page.btnDelFiles->isEnabled() && page.btnExportFiles->isEnabled());
        QVERIFY(host.grab().save(testutil::outputDir("filelibrary") + "/folder.png"));
        // At the smallest window the program supports and at a large one: whole rows under the
        // header, the select-all box under the rows' boxes.
        for (const QSize &size : {QSize(1100, 700), QSize(1600, 1000)}) {
            host.resize(size);
            QTest::qWait(50);
            LUMO_VERIFY_LAYOUT(testutil::wholeRows(page.table(), 32));
            LUMO_VERIFY_LAYOUT(testutil::selectAllUnderRows(page.cbxSelectAll, page.table()));
            QVERIFY(host.grab().save(testutil::outputDir("filelibrary")
                                     + QStringLiteral("/folder_%1x%2.png").arg(size.width()).arg(size.height())));
        }
        host.resize(1000, 600);
        QSignalSpy finished(&page, &filesManageFormLo_Manage::jobFinished);
        prompts.answerNext("Q0044", PROMPT_OK);
        page.on_btnDelFiles_clicked();
        QVERIFY(finished.wait(20000));
        QCOMPARE(prompts.codes(), QStringList({"Q0044", "I0068"}));
        QVERIFY(!QFileInfo::exists(path + "/big.dbf"));
        QVERIFY(page.wNodata->isVisible());
        page.on_btnUpFolder_clicked();
        QCOMPARE(page.currentFolderId(), QString("10"));
        page.breadcrumbButtons().first()->click();
        QCOMPARE(page.currentFolderId(), QString("0"));
        QCOMPARE(page.breadcrumbTexts(), QStringList({"名册文件管理"}));
        QVERIFY(!page.btnUpFolder->isEnabled());
        // A folder row whose folder was removed on disk.
        QVERIFY(QDir(lib("L1")).removeRecursively());
        page.reShowFilesList(page.table()->model()->index(0, 1));
        QCOMPARE(prompts.codes().last(), QString("E0091"));
        QCOMPARE(page.currentFolderId(), QString("0"));
    }

    // What is no regular file (a FIFO, a link to a device) among the picked files or in a
    // picked folder is never opened: the import goes on without it and names it. (A link in a
    // folder is skipped as every link there is.)
    void notRegularFilesAreNamed_data()
    {
        QTest::addColumn<bool>("folder"); // picked as a folder, else as files
        QTest::addColumn<QStringList>("named");
        QTest::newRow("picked files") << false << QStringList{"pipe.dbf", "zero.dbf"};
        QTest::newRow("a picked folder") << true << QStringList{"pipe.dbf"};
    }
    void notRegularFilesAreNamed()
    {
        QFETCH(bool, folder);
        QFETCH(QStringList, named);
        writeFile(outside("pick/a.dbf"), "A");
        QVERIFY(::mkfifo(QFile::encodeName(outside("pick/pipe.dbf")).constData(), 0600) == 0);
        QVERIFY(QFile::link("/dev/zero", outside("pick/zero.dbf")));
        ScriptedPromptHandler prompts;
        filesManageFormLo host;
        filesManageFormLo_Manage &page = *host.page();
        QSignalSpy finished(&page, &filesManageFormLo_Manage::jobFinished);
        if (folder) {
            prompts.chooseNext(outside("pick"));
            page.on_btnImportFolder_clicked();
        } else {
            prompts.chooseNext(QStringList{outside("pick/a.dbf"), outside("pick/pipe.dbf"), outside("pick/zero.dbf")});
            page.on_btnImportFiles_clicked();
        }
        QVERIFY(finished.wait(20000));
        QCOMPARE(prompts.codes(), QStringList{"I0090"});
        QStringList lines = prompts.messages.first().text.split('\n');
        QCOMPARE(lines.takeFirst(), getMessageText("I0090", folder ? "文件夹" : "文件", "2"));
        QStringList expected;
        for (const QString &name : named)
            expected << QStringLiteral("“%1”不是普通文件（而是管道、设备或套接字），未能导入").arg(outside("pick/" + name));
        QCOMPARE(lines, expected);
        const QString imported = folder ? lib("pick/a.dbf") : lib("a.dbf");
        QCOMPARE(readFile(imported), QByteArray("A"));
        QCOMPARE(QDir(QFileInfo(imported).path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"a.dbf"});
    }

    // The page's prompts as the program shows them, inside the library's white host: the
    // import dialog keeps its own look, writes dates in Chinese although this program runs
    // under LANG=C, opens at the chosen size with columns that hold their texts; the delete
    // question keeps its grey body and framed buttons.
    void promptsKeepTheirLook()
    {
        QVERIFY(QLocale::system().language() != QLocale::Chinese); // the machine's locale is not the program's
        QTemporaryDir registers;
        const QString file = registers.filePath("t1600999_20251217.dbf");
        writeFile(file, QByteArray(482304, 'x'));
        dbFilesmanageform q;
        QVERIFY(q.updateFileUrl(QStringLiteral("1"), registers.path() + "/"));
        filesManageFormLo host;
        filesManageFormLo_Manage &page = *host.page();
        host.resize(1000, 600);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        testutil::PromptLook look("filelibrary");
        look.chooseNext(QString()); // cancelled: nothing imported
        page.on_btnImportFiles_clicked();
        look.pressNext(QStringLiteral("取    消"));
        page.on_btnDelFiles_clicked();
        QCOMPARE(look.seen.size(), 2);
        QVERIFY2(look.faults().isEmpty(), qPrintable(look.faults().join('\n')));
        const testutil::PromptLook::Prompt &dialog = look.seen.at(0);
        QCOMPARE(dialog.title, QStringLiteral("请选择导入的文件..."));
        QCOMPARE(dialog.size, WidgetPromptHandler::fileDialogSize(host.windowHandle()->screen()->availableGeometry()));
        const QDateTime modified = QFileInfo(file).lastModified();
        QCOMPARE(dialog.dates, QStringList{QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat)});
        QVERIFY(dialog.dates.first().contains(modified.time().hour() < 12 ? "上午" : "下午"));
        QCOMPARE(dialog.directory, QDir(registers.path()).absolutePath());
        QCOMPARE(look.seen.at(1).kind, QStringLiteral("box"));
        QCOMPARE(look.seen.at(1).text, getMessageText(QStringLiteral("Q0044")));
        QVERIFY(!page.isBusy()); // both cancelled
        // A remembered folder that is gone: the Documents folder, not the working directory.
        QVERIFY(registers.remove());
        look.chooseNext(QString());
        page.on_btnImportFiles_clicked();
        QCOMPARE(look.seen.size(), 3);
        QCOMPARE(look.seen.at(2).directory, QDir(getDocumentsFolderPath()).absolutePath());
    }
};

LUMO_TEST_MAIN(TestFileLibrary)
#include "tst_filelibrary.moc"
