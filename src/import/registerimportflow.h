#pragma once
// The import of register files picked by the user, without the page that shows it: choosing
// the reader by suffix, the ZIP checks, the result-code messages, the replace questions, the
// progress announcements, the post-import steps and the label switches. The data-management
// page owns one, forwards its button to it and follows its signals; tests drive it directly
// with the prompt seam answering the questions and the file dialog.
//
// Every file stands alone: a file is written in one transaction by its writer, so a refused,
// declined or failing file leaves the database as it was, and with several files the user is
// told which ones failed and why.
#include "DBSrc/dbfailure.h"
#include "import/importprogress.h"
#include "import/registerimporter.h"

#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;
class HolderAccountMerge;

class RegisterImportFlow : public QObject
{
    Q_OBJECT
public:
    explicit RegisterImportFlow(QObject *parent = nullptr);
    ~RegisterImportFlow() override;

    // Result codes of one file. ReadPrevented: a file that may be a sound register, kept from
    // being read by a password, a compression method or a temporary folder without room; its
    // message names the cause without asking the user to check the file.
    enum Code { Written = 1, NotWritten = 0, Declined = 2, ZipEmpty = -1, ZipSeveral = -2, ZipRefused = -3,
                ReadPrevented = -4, XlsNotConverted = -5 };

    // The import context from the application settings (stock code and name, submitter,
    // managers, market from the plate code); called by the page's start-up and by tests.
    void loadContext();
    static int marketFromPlate(const QString &plate);

    // The import button: the file dialog, then one or several files.
    void on_btnImportFile_clicked();
    // The same after the dialog: the picked paths in order.
    void importPaths(const QStringList &paths);
    int importSingle(const QString &path);
    void importSeveral(const QStringList &paths);
    // The merged import of an ordinary and a credit register (read, checked and merged by
    // `merge`): both sides stored in one transaction, so either both are or nothing is, then
    // the post-import steps. 1 stored, 0 not (the failure box names the files), 2 declined.
    int importMerged(const HolderAccountMerge &merge);

    // One file (`importer.filePath`): the result code.
    int doAnalyzeFile();
    int importDbfFile();
    int importExcelFile();
    int importZipFile();
    // 1 when the company database, its folder and file system can be written; else 0 with
    // lastFailure naming the database.
    int checkDbPermissions();
    static QString getAnalyzeDate(const QString &fileName);
    static bool isDbfSuffix(const QString &suffix);
    // The label shown while a file is read; mark follows the (shortened) name.
    static QString progressText(const QString &fileName, const QString &mark = QString());
    // The message a single file's failure code is reported with (code and argument).
    static QPair<QString, QString> failureMessage(int code, const QString &fileName);
    // Why a dBASE file was not read, in the register's terms, naming the file.
    static QString dbfFailure(DbfReader::Result result, const QString &fileName);
    void updateLabelSettings(bool flag);
    QString settingsFilePath() const;

    RegisterImporter importer;
    QString stockCode, companyName, submitterName;
    int marketCode = 0;
    QString importFolder;
    QWidget *dialogParent = nullptr;
    // The file names of the last several-files import that were not imported, with the reason.
    QStringList failedFiles;
    QString lastFailure;         // why the last file was not written (for the log and the list)
    // The last failure lies with the company database or the machine (another program holds
    // the database, a full disk, no memory), not with the register: the user is not told to
    // check the file.
    bool lastFailureNotTheFile = false;
    bool running = false;

    // Seams the page (or a test) fills.
    // The s1/s1c register date dialog: the proposed date in, the chosen date out; false: cancelled.
    std::function<bool(QString &date, const QString &fileName)> askAnalyzeDate;
    // Replaces the Excel reader (tests); empty: the importer's openExcelFile.
    std::function<int(RegisterImportFlow &flow)> excelImport;
    // The totals editor for the imported date; true when the user saved it.
    std::function<bool(const QString &date, int marketCode, bool confirmFlag)> editTotals;
    // The online requests after an import (prices, margin data, fund products).
    std::function<void(const QString &date)> requestOnlineData;

signals:
    void progressVisible(bool visible);
    void fileAnnounced(const QString &text);
    void progressRange(int minimum, int maximum);
    void progressValue(int value);
    // The page refreshes its combo boxes and list (initComboboxValue, setAnalyzeList).
    void registerListChanged();
    // The page runs its search again after the totals were edited.
    void searchRequested();
    void newHolderDataImportSignal();
    void sendUpdateLabelSignalFromSub();

private:
    // The bar at 0 over the whole import's range, for a new file.
    void restartProgress();
    ImportProgress m_progress;
    qint64 m_writeRows = 0; // the rows the converter hands to the writer (its progress range)

    void connectSeams();
    void rememberFolder(const QString &path);
    void announce(const QString &path);
    void afterImport(bool withFundProducts);
    // Names why the file was not written in lastFailure (and the log), from the importer's
    // refusal and the writer's own cause.
    void noteRefusal();
    // Both sides of a merged import in one transaction; false (rolled back) when either failed.
    bool storeMergedSides(bool shanghai, const QString &date, const QString &genName, const QString &creName);
    // The file's conversion and write inside the write unit (doAnalyzeFile).
    int analyzeFileInUnit(const QString &suffix);
    // Names a failure of the company database (kind) in lastFailure: the file is not to blame.
    void noteStoreFailure(dbfailure::Kind kind);
    // Why the company database failed in the current file (its queries and its writer).
    dbfailure::Kind m_storeFailure = dbfailure::Kind::None;
    bool m_storingLentRows = false; // the writers store a merge's rows, which they must not empty
};
