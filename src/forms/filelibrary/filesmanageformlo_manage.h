#pragma once
// The register file library page: one folder of the logged-in user's library at a time, with
// breadcrumb, up button, toolbar (import folder, import files, export, delete, new folder)
// and select-all. File work runs on the worker's thread; the spinner disables the page until
// the job's completion arrives, so jobs never overlap.
#include "DBSrc/dbfilesmanageform.h"

#include <QStyledItemDelegate>
#include <QThread>
#include <QToolButton>
#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QTableWidget;
class WaitingSpinnerWidget;
class filesmanageformlo_manage_worker;

// The size column: the byte count stays the cell's value (it sorts as a number) and is drawn
// as formatFileSize's text; an empty cell shows "--".
class CTableWidgetSortItemDelegateForFileSize : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    static QString displayText(const QVariant &value);
};

// One level of the breadcrumb; the "..." button stands for hidden levels and does nothing.
class LumoFilePathButton : public QToolButton
{
    Q_OBJECT
public:
    LumoFilePathButton(const QString &text, const QString &fileId, bool showArrow, QWidget *parent = nullptr);
    QString fileId() const { return m_fileId; }
signals:
    void clickedFilePathBtn(const QString &fileId);
private slots:
    void clickedSlot();
protected:
    void resizeEvent(QResizeEvent *event) override;
private:
    QString m_fileId;
    QString m_fullText;
};

class filesManageFormLo_Manage : public QWidget
{
    Q_OBJECT
public:
    // databaseFile and personId default to the work database and the logged-in user.
    explicit filesManageFormLo_Manage(QWidget *parent = nullptr, const QString &databaseFile = QString(),
                                      const QString &personId = QString());
    ~filesManageFormLo_Manage() override;

    QString currentFolderId() const { return m_currentFolderId; }
    QString currentFolderPath() const { return m_currentFolderPath; }
    QTableWidget *table() const { return twFilesList; }
    QStringList breadcrumbTexts() const;
    QList<LumoFilePathButton *> breadcrumbButtons() const;
    bool isBusy() const;

    // The widgets the tests drive.
    QToolButton *btnImportFolder = nullptr, *btnImportFiles = nullptr, *btnExportFiles = nullptr,
                *btnDelFiles = nullptr, *btnNewFolder = nullptr, *btnUpFolder = nullptr;
    QCheckBox *cbxSelectAll = nullptr;
    QWidget *wNodata = nullptr;

signals:
    void importFilesSignal(const QStringList &files, const QString &folderPath, const QString &folderId);
    void importFolderSignal(const QString &folderId, const QString &folderPath, const QString &sourceFolder);
    void exportFileSignal(const QString &source, const QString &target);
    void exportZipSignal(const QList<QCOM_FilesManageTableItem *> &records, const QString &folderPath,
                         const QString &tempFolder, const QString &zipPath);
    void renameFileSignal(const QString &fileId, const QString &newName, const QString &oldPath, const QString &newPath);
    void renameFolderSignal(const QString &fileId, const QString &newName, const QString &oldPath, const QString &newPath);
    void deleteSignal(const QList<QCOM_FilesManageTableItem *> &records);
    // Emitted when a job's completion has been shown (tests wait on it).
    void jobFinished();

public slots:
    void selectAllData(bool checkState);
    void doRecalculateTotal();
    void reShowFilesList(const QModelIndex &index);
    void filePathBtnClickEvent(const QString &sFileId);
    void on_btnUpFolder_clicked();
    void openFile(const QString &sParamHref);
    void on_btnImportFiles_clicked();
    void on_btnImportFolder_clicked();
    void on_btnNewFolder_clicked();
    void reNameFile(const QString &sParamHref);
    void deleteFile(const QString &sFileId);
    void on_btnExportFiles_clicked();
    void on_btnDelFiles_clicked();
    void exportFile(const QString &sParamHref);

    void importFilesCompleteSlot(int failed, const QStringList &notRegular, const QString &writeCause = QString());
    void importFolderCompleteSlot(int failed, const QStringList &notRegular, const QString &writeCause = QString());
    void exportFileCompleteSlot(const QString &text);
    void exportZipCompleteSlot(const QString &text);
    void renameCompleteSlot(int failed);
    void deleteCompleteSlot(int failed);

    void showFilesList(const QString &folderId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void doInit();
    void updateFilesPath();
    void setFilePathButtonLevelInfo(const QString &fileName, const QString &fileId);
    void resizeTableColumns();
    void openEntry(const QString &fileId, const QString &fileType, const QString &fileName, const QString &filePath);
    void exportEntries(QList<QCOM_FilesManageTableItem *> entries);
    void startJob();
    void finishJob();
    // The end of an import of files or a folder (`what`): I0066, or I0090 with the entries not
    // imported, the ones that are no regular files named.
    void importComplete(const QString &what, int failed, const QStringList &notRegular, const QString &writeCause);
    QString shownFolderAbsolute() const;
    QCheckBox *rowCheck(int row) const;
    QString exportStart();

    QThread workerThread;
    filesmanageformlo_manage_worker *worker = nullptr;
    dbFilesmanageform *filesQuery = nullptr;
    QString m_personId;
    QString m_library;
    QString m_currentFolderId = QStringLiteral("0");
    QString m_currentFolderPath;
    QList<QPair<QString, QString>> pathLevels; // (fileId, fileName), root first
    QString lastExportFolder;
    WaitingSpinnerWidget *spinner = nullptr;
    QTableWidget *twFilesList = nullptr;
    QHBoxLayout *hLayoutFilesPath = nullptr;
    QLabel *lblNullImg = nullptr, *lblTipText = nullptr;
    bool m_busy = false;
};

// The tab "名册文件管理": hosts the library page in a scroll area.
class filesManageFormLo : public QWidget
{
    Q_OBJECT
public:
    explicit filesManageFormLo(QWidget *parent = nullptr);
    filesManageFormLo_Manage *page() const { return m_page; }
private:
    filesManageFormLo_Manage *m_page = nullptr;
};
