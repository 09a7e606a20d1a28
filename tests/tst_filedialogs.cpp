// Where every open and save dialog of the program starts: in the folder last used for its kind
// of file, else in the Documents folder; never in the working directory the program was started
// from, never in the installation folder (the demo run's is a copy it removes on exit). Each
// dialog is opened through its page's own slot; the prompt seam records the proposed path and
// cancels. And what a save dialog hands back for a name typed into Qt's own dialog: the suffix of
// its type added, a name longer than the system takes refused with that cause.
#include "DBSrc/Common/dbfileurltable.h"
#include "app/widgetprompthandler.h"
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
#include "forms/chartpictureflow.h"
#include "forms/excelexportflow.h"
#include "forms/filelibrary/filesmanageformlo_manage.h"
#include "forms/report/exportwordsettingfromabpopform.h"
#include "forms/report/exportwordsettingpopform.h"
#include "import/registerimportflow.h"
#include "platform/files/atomicfile.h"
#include "testutil/testutil.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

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

// The program's own file dialogs (Qt's, through WidgetPromptHandler), the messages scripted: a
// name is typed into the dialog's name box key by key and Enter pressed, as a user does, through
// the window system (the file name completer's list takes the keys while it is open). Qt's own
// question before replacing a file is answered "Yes" and its text kept. A dialog that stays open
// after Enter is cancelled.
class TypedFileDialogs : public ScriptedPromptHandler
{
public:
    QString typed;
    QStringList replaceQuestions;

    QStringList chooseFiles(const FileDialogRequest &request) override
    {
        fileDialogs << request;
        bool entered = false;
        int ticksAfter = 0;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                replaceQuestions << box->text();
                box->button(QMessageBox::Yes)->click();
            } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                if (entered) {
                    if (++ticksAfter > 50)
                        files->reject();
                    return;
                }
                if (!files->windowHandle() || !files->windowHandle()->isExposed())
                    return;
                entered = true;
                // Typed from a turn of its own: what Enter opens (Qt's question) is answered by
                // this timer meanwhile.
                QTimer::singleShot(0, files, [this, files] { typeInto(files); });
            }
        });
        timer.start();
        return m_dialogs.chooseFiles(request);
    }

private:
    void typeInto(QFileDialog *files)
    {
        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name->setFocus();
        name->selectAll(); // the proposed name goes as the first key comes
        for (const QChar c : qAsConst(typed)) {
            const bool latin = c.unicode() < 128 && c.isLetterOrNumber();
            QTest::sendKeyEvent(QTest::Click, files->windowHandle(), latin ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        }
        QTest::keyClick(files->windowHandle(), Qt::Key_Return);
    }

    WidgetPromptHandler m_dialogs;
};

QByteArray smallPng()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.save(&buffer, "png");
    return png;
}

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

    // Runs a save dialog through its flow (the name typed in `prompts`, the dialog starting in
    // `folder`); the path it hands back, for the chart picture the file it wrote there.
    QString saveThrough(const QString &dialog, TypedFileDialogs &prompts, const QString &folder)
    {
        if (dialog == QLatin1String("Excel export"))
            return excelexportflow::askTargetPath(nullptr, QStringLiteral("导出"), QStringLiteral("列表.xlsx"));
        if (dialog == QLatin1String("chart picture")) {
            prompts.answerNext(QStringLiteral("I0016"), PROMPT_CANCEL); // the picture stays closed
            if (!chartpictureflow::save(nullptr, smallPng(), QStringLiteral("持股比例.png")))
                return QString();
            const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            return files.size() == 1 ? QDir(folder).filePath(files.first()) : QString();
        }
        if (dialog == QLatin1String("holder-analysis report")) {
            exportWordSettingPopForm form(kNow, kBefore);
            QMetaObject::invokeMethod(&form, "on_tBtnExport_clicked");
            return form.getReturnValue().value(1);
        }
        exportWordSettingFromABPopForm form(kNow, QString());
        QMetaObject::invokeMethod(&form, "on_tBtnExport_clicked");
        return form.getReturnValue().value(1);
    }

    // A name typed without the suffix of the dialog's type gets it, also one with a dot inside or
    // the suffix of another type; one with the type's suffix (in any case) keeps its name. The
    // checks before replacing a file look at the name with the suffix: Qt's question names it, and
    // an office program's lock beside it refuses with "I0025".
    void typedNameTakesSuffix_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("there");  // a file already there ("" none); "locked": open in LibreOffice
        QTest::addColumn<QString>("written"); // the name handed back; "" none
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("workbook without a suffix") << "Excel export" << "noext" << "" << "noext.xlsx" << QStringList();
        QTest::newRow("workbook with a date after a dot") << "Excel export" << "报表.2026" << "" << "报表.2026.xlsx"
                                                          << QStringList();
        QTest::newRow("workbook with another type's suffix") << "Excel export" << "a.txt" << "" << "a.txt.xlsx"
                                                             << QStringList();
        QTest::newRow("workbook with its suffix in capitals") << "Excel export" << "名单.XLSX" << "" << "名单.XLSX"
                                                              << QStringList();
        QTest::newRow("workbook ending in a dot") << "Excel export" << "名单." << "" << "名单.xlsx" << QStringList();
        QTest::newRow("workbook over an earlier one") << "Excel export" << "noext" << "plain" << "noext.xlsx"
                                                      << QStringList();
        QTest::newRow("workbook open in LibreOffice") << "Excel export" << "noext" << "locked" << ""
                                                      << QStringList{"I0025"};
        QTest::newRow("chart picture without a suffix") << "chart picture" << "图" << "" << "图.png" << QStringList{"I0016"};
        QTest::newRow("chart picture with another type's suffix") << "chart picture" << "图.jpg" << "" << "图.jpg.png"
                                                                  << QStringList{"I0016"};
        QTest::newRow("report without a suffix") << "holder-analysis report" << "报告" << "" << "报告.docx"
                                                 << QStringList();
        QTest::newRow("A+B report with a dot inside") << "A+B report" << "报告.2026" << "" << "报告.2026.docx"
                                                      << QStringList();
    }
    void typedNameTakesSuffix()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        QFETCH(QString, there);
        QFETCH(QString, written);
        QFETCH(QStringList, codes);
        QTemporaryDir folder;
        QVERIFY(dbFileUrlTable::setValue(dialog.contains(QLatin1String("report")) ? kWord : kExcel,
                                         folder.path() + QLatin1Char('/')));
        const QString existing = folder.filePath(written.isEmpty() ? typed + QStringLiteral(".xlsx") : written);
        if (!there.isEmpty())
            QVERIFY(QFile(existing).open(QIODevice::WriteOnly));
        if (there == QLatin1String("locked"))
            QVERIFY(QFile(folder.filePath(QStringLiteral(".~lock.%1#").arg(QFileInfo(existing).fileName())))
                        .open(QIODevice::WriteOnly));
        TypedFileDialogs prompts;
        prompts.typed = typed;
        const QString path = saveThrough(dialog, prompts, folder.path());

        QCOMPARE(prompts.fileDialogs.size(), 1);
        QCOMPARE(path, written.isEmpty() ? QString() : folder.filePath(written));
        QCOMPARE(prompts.codes(), codes);
        // Qt asks before replacing the file with the suffix, and only then.
        QCOMPARE(prompts.replaceQuestions.size(), there.isEmpty() ? 0 : 1);
        if (!there.isEmpty())
            QVERIFY2(prompts.replaceQuestions.first().contains(QFileInfo(existing).fileName()),
                     qPrintable(prompts.replaceQuestions.first()));
        if (dialog == QLatin1String("chart picture"))
            QVERIFY(QFileInfo(path).size() > 0);
        // Nothing is written under the name as typed.
        if (written != typed)
            QVERIFY(!QFileInfo::exists(folder.filePath(typed)));
    }

    // A file name with more bytes than the file system takes (also a Chinese name of fewer than
    // 255 characters whose UTF-8 has more than 255 bytes), or a path longer than the system takes:
    // the export and the report say so before anything is written, and a write that meets it
    // names the cause after "导出失败" instead of "详见日志".
    void longNameSaysSo_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("depth"); // folders of 200 bytes the dialog starts in
        QTest::addColumn<QString>("says");
        // 300 bytes with ".xlsx"; a "%2" in a name is shown as it is.
        const QString latin = QStringLiteral("%2") + QString(293, QLatin1Char('a'));
        const QString chinese = QString(100, QChar(0x80A1)); // 股 x 100: 300 bytes, 100 characters
        const QString name = QString(200, QLatin1Char('n'));
        QTest::newRow("workbook, 300 Latin bytes") << "Excel export" << latin << 0 << "”过长：文件名最多255字节";
        QTest::newRow("workbook, 100 Chinese characters") << "Excel export" << chinese << 0 << "”过长：文件名最多255字节";
        QTest::newRow("workbook, path too long") << "Excel export" << name << 20 << "”的路径过长：路径最多4095字节";
        QTest::newRow("report, 100 Chinese characters") << "holder-analysis report" << chinese << 0
                                                        << "”过长：文件名最多255字节";
    }
    void longNameSaysSo()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        QFETCH(int, depth);
        QFETCH(QString, says);
        QTemporaryDir top;
        QString folder = top.path();
        for (int k = 0; k < depth; ++k)
            folder += QLatin1Char('/') + QString(200, QLatin1Char(char('a' + k)));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(dbFileUrlTable::setValue(dialog.contains(QLatin1String("report")) ? kWord : kExcel, folder + QLatin1Char('/')));
        const QString suffix = dialog.contains(QLatin1String("report")) ? QStringLiteral(".docx") : QStringLiteral(".xlsx");
        const QString path = folder + QLatin1Char('/') + typed + suffix;

        TypedFileDialogs prompts;
        prompts.typed = typed;
        QCOMPARE(saveThrough(dialog, prompts, folder), QString());
        QCOMPARE(prompts.fileDialogs.size(), 1);
        QCOMPARE(prompts.codes(), QStringList{"E0132"});
        const QString text = prompts.messages.first().text;
        QVERIFY2(text.contains(says), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("详见日志")), qPrintable(text));
        // The name shown is cut to its start and end, with its suffix.
        QVERIFY2(text.contains(QStringLiteral("“") + typed.left(24) + QChar(0x2026) + typed.right(12 - suffix.size()) + suffix),
                 qPrintable(text));
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());

        // A write that meets the name anyway: nothing is left, and the cause is named.
        prompts.clear();
        QVERIFY(!atomicfile::write(path, QByteArray("x")));
        excelexportflow::finish(nullptr, path, false);
        QCOMPARE(prompts.codes(), QStringList{"I0038"});
        QVERIFY2(prompts.messages.first().text.contains(says), qPrintable(prompts.messages.first().text));
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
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
