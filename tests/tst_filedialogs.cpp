// Where every open and save dialog of the program starts: in the folder last used for its kind
// of file, else in the Documents folder; never in the working directory the program was started
// from, never in the installation folder (the demo run's is a copy it removes on exit). Each
// dialog is opened through its page's own slot; the prompt seam records the proposed path and
// cancels.
#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/dbfilesmanageform.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "fixtures/companydb.h"
#include "fixtures/dbfaults.h"
#include "forms/datamanage/holderaccountimporthbpopform.h"
#include "forms/datamanage/iodatabase.h"
#include "forms/excelexportflow.h"
#include "forms/filelibrary/filesmanageformlo_manage.h"
#include "forms/report/exportwordsettingfromabpopform.h"
#include "forms/report/exportwordsettingpopform.h"
#include "import/registerimportflow.h"
#include "testutil/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>

#include <memory>

void lumoInitResources();

namespace {

const QString kNow = QStringLiteral("2026-09-30");
const QString kBefore = QStringLiteral("2026-06-30");

// The remembered-folder key of each dialog: the kind of file it is used for.
const QString kExcel = QStringLiteral("exportExcelUrl");
const QString kWord = QStringLiteral("exportWordUrl");
const QString kRegisters = QStringLiteral("importDbfOrZipUrl");
const QString kLibraryExport = QStringLiteral("exportDbfOrZipUrl");
const QString kBackup = QStringLiteral("IODBUrl");

} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    std::unique_ptr<ScriptedPromptHandler> m_prompts;
    QTemporaryDir m_workingDirectory; // where the program was started from
    QTemporaryDir m_used;             // a folder the user chose before
    QString m_startedFrom;

    // Opens the dialog through its page; the handler cancels it.
    void open(const QString &dialog)
    {
        if (dialog == QLatin1String("Excel export")) {
            excelexportflow::askTargetPath(nullptr, QStringLiteral("导出"), QStringLiteral("列表.xlsx"));
        } else if (dialog == QLatin1String("holder-analysis report")) {
            exportWordSettingPopForm form(kNow, kBefore);
            QMetaObject::invokeMethod(&form, "on_tBtnExport_clicked");
        } else if (dialog == QLatin1String("A+B report")) {
            exportWordSettingFromABPopForm form(kNow, QString());
            QMetaObject::invokeMethod(&form, "on_tBtnExport_clicked");
        } else if (dialog == QLatin1String("register import")) {
            RegisterImportFlow flow;
            flow.on_btnImportFile_clicked();
        } else if (dialog == QLatin1String("account merge import")) {
            HolderAccountImportHBPopForm form(1);
            QMetaObject::invokeMethod(&form, "on_btnGenSelect_clicked");
        } else if (dialog == QLatin1String("backup")) {
            IODataBase page(nullptr);
            page.on_btnExportDB_clicked();
        } else if (dialog == QLatin1String("restore")) {
            IODataBase page(nullptr);
            page.on_btnImportDB_clicked();
        } else {
            filesManageFormLo_Manage page;
            if (dialog == QLatin1String("library file import"))
                page.on_btnImportFiles_clicked();
            else if (dialog == QLatin1String("library folder import"))
                page.on_btnImportFolder_clicked();
            else if (dialog == QLatin1String("library file export"))
                page.exportFile(QStringLiteral("1"));
            else if (dialog == QLatin1String("library ZIP export"))
                page.exportFile(QStringLiteral("2"));
            else
                QFAIL(qPrintable(QStringLiteral("no dialog ") + dialog));
        }
    }

private slots:
    void initTestCase()
    {
        lumoInitResources();
        setMessageCatalogPath(testutil::stageDir() + QStringLiteral("/msg.ini"));
        m_startedFrom = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_workingDirectory.path()));
        // The installation is the staged one, elsewhere than the working directory.
        const QString install = QFileInfo(getInstallFolderPath()).canonicalFilePath();
        QCOMPARE(install, QFileInfo(testutil::stageDir()).canonicalFilePath());
        QVERIFY(!QFileInfo(m_workingDirectory.path()).canonicalFilePath().startsWith(install));
    }
    void cleanupTestCase() { QDir::setCurrent(m_startedFrom); }

    void init()
    {
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        fixtures::setLoginState();
        fixtures::setSingleShareCompany(*g_appConfig);
        g_appConfig->personId = QStringLiteral("P10001");
        for (const QString &date : {kBefore, kNow})
            QVERIFY(fixtures::workRun(QStringLiteral("INSERT INTO analyzeFileTable (currentAnalyzeDate, stockCode, "
                                                     "syncAnalyzeDate) VALUES (?, '000001', ?)"),
                                      {date, date}));
        QFile::remove(exportWordSettingPopForm::settingsFilePath());
        QFile::remove(exportWordSettingFromABPopForm::settingsFilePath());
        // The library holds a file (id 1) and a folder (id 2).
        const QString library = filelibrary::libraryFolderFor(g_appConfig->personId);
        QVERIFY(QDir().mkpath(library + QStringLiteral("/名册")));
        QFile file(library + QStringLiteral("/a.dbf"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("A") == 1);
        file.close();
        QCOM_FilesManageTableItem a{g_appConfig->personId, "1", "1", "a.dbf", library + "/a.dbf", "1", "0", {}, {}, {}};
        QCOM_FilesManageTableItem folder{g_appConfig->personId, "2", "0", "名册", library + "/名册", "0", "0", {}, {}, {}};
        QVERIFY(dbFilesmanageform().insertFileManageTable({&a, &folder}));
        m_prompts = std::make_unique<ScriptedPromptHandler>();
        m_prompts->allowUnscriptedQuestions(PROMPT_OK);
    }
    void cleanup()
    {
        m_prompts.reset();
        QDir(getFilesRootPath()).removeRecursively();
        m_company.reset();
    }

    void startFolder_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("remembered"); // "none", "used", "installation" or "gone"
        const QList<QPair<const char *, QString>> dialogs{
            {"Excel export", kExcel},
            {"holder-analysis report", kWord},
            {"A+B report", kWord},
            {"register import", kRegisters},
            {"account merge import", kRegisters},
            {"library file import", kRegisters},
            {"library folder import", kRegisters},
            {"library file export", kLibraryExport},
            {"library ZIP export", kLibraryExport},
            {"backup", kBackup},
            {"restore", kBackup},
        };
        for (const auto &d : dialogs) {
            for (const char *remembered : {"none", "used", "installation", "gone"})
                QTest::addRow("%s, %s", d.first, remembered) << QString::fromLatin1(d.first) << d.second
                                                             << QString::fromLatin1(remembered);
        }
    }
    void startFolder()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, key);
        QFETCH(QString, remembered);
        const QString install = QFileInfo(getInstallFolderPath()).canonicalFilePath();
        QString folder;
        if (remembered == QLatin1String("used"))
            folder = m_used.path() + QLatin1Char('/');
        else if (remembered == QLatin1String("installation"))
            folder = install + QStringLiteral("/dat/");
        else if (remembered == QLatin1String("gone"))
            folder = m_used.path() + QStringLiteral("/removed/");
        QVERIFY(dbFileUrlTable::setValue(key, folder));

        open(dialog);

        QCOMPARE(m_prompts->fileDialogs.size(), 1);
        const FileDialogRequest request = m_prompts->fileDialogs.first();
        const QString start = request.kind == FileDialogKind::SaveFile ? QFileInfo(request.dir).absolutePath()
                                                                      : QDir::cleanPath(request.dir);
        const QString expected = remembered == QLatin1String("used") ? m_used.path() : getDocumentsFolderPath();
        QCOMPARE(start, expected);
        QVERIFY(QFileInfo(start).isDir());
        const QString canonical = QFileInfo(start).canonicalFilePath();
        QVERIFY(!canonical.startsWith(QFileInfo(m_workingDirectory.path()).canonicalFilePath()));
        QVERIFY(canonical != install && !canonical.startsWith(install + QLatin1Char('/')));
    }

    // While the company database is marked damaged, what would write out figures read from it
    // opens no dialog and names the damage; what brings the company's data back (a restore, the
    // register files of the library) opens as before.
    void dialogsWhileDamaged_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("refusal"); // empty: the dialog opens
        QTest::newRow("Excel export") << "Excel export" << "E0136";
        QTest::newRow("backup") << "backup" << "E0126";
        QTest::newRow("restore") << "restore" << "";
        QTest::newRow("library file export") << "library file export" << "";
    }
    void dialogsWhileDamaged()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, refusal);
        QVERIFY(fixtures::markWorkDatabaseDamaged());
        open(dialog);
        QCOMPARE(m_prompts->fileDialogs.size(), refusal.isEmpty() ? 1 : 0);
        QCOMPARE(m_prompts->codes(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        if (!refusal.isEmpty())
            QVERIFY(m_prompts->messages.first().text.contains(QStringLiteral("数据备份管理")));
    }

    // An export whose reading found the file damaged after its file was chosen: nothing more is
    // written, and what was written is not left behind as an export.
    void exportFoundDamagedIsRemoved()
    {
        const QString path = m_used.filePath(QStringLiteral("列表.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("rows") == 4);
        file.close();
        QVERIFY(fixtures::markWorkDatabaseDamaged());
        QProgressBar bar;
        bool wrote = false;
        QVERIFY(!excelexportflow::writeWithProgress(&bar, 3, [&wrote](const std::function<void(int)> &) {
            wrote = true;
            return true;
        }));
        QVERIFY(!wrote);
        excelexportflow::finish(nullptr, path, true);
        QCOMPARE(m_prompts->codes(), QStringList{"E0136"});
        QVERIFY(!QFile::exists(path));
    }

};

LUMO_TEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
