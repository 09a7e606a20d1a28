#pragma once
// The register file library's file work, on a thread of its own: imports of files and folder
// trees into the user's library folder, export of a file or of a ZIP, renames and deletes,
// each mirrored in filesManageTable through a database connection of the worker's own.
//
// Nothing it is handed is trusted: every path it reads, writes, renames or deletes must lie
// inside the user's library folder once links are resolved (a link is named as itself, never
// as its target); a row whose path lies elsewhere is refused, logged and counted as failed.
// Links met in an imported folder are skipped and counted; deletes remove a link, never its
// target. Only regular files are copied: a FIFO, a device or a socket is never opened (it could
// make the copy wait for ever) and is named to the user. Copies go to a temporary name beside the
// target and are renamed over it, so a failed copy never loses what was there. A delete removes the rows first, in one transaction,
// and touches the disk only once that is committed: an entry that then cannot be removed gets
// its row back and is counted as failed.
#include "DBSrc/dbfilesmanageform.h"

#include <QObject>
#include <QStringList>

class filesmanageformlo_manage_worker : public QObject
{
    Q_OBJECT
public:
    // databaseFile: the company database the page works on; personId owns the library.
    filesmanageformlo_manage_worker(const QString &databaseFile, const QString &personId, QObject *parent = nullptr);
    ~filesmanageformlo_manage_worker() override;

    QString libraryFolder() const { return m_library; }
    // How long the worker's connection waits for a lock another connection holds (10 s unless
    // set before the first job).
    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }

public slots:
    void doImportFiles(const QStringList &files, const QString &targetFolderPath, const QString &targetFolderId);
    void doImportFolder(const QString &targetFolderId, const QString &targetFolderPath, const QString &sourceFolder);
    void doExportFile(const QString &sourcePath, const QString &destinationPath);
    void doExportZip(const QList<QCOM_FilesManageTableItem *> &records, const QString &folderPath,
                     const QString &tempFolder, const QString &zipPath);
    void doRenameFile(const QString &fileId, const QString &newName, const QString &oldPath, const QString &newPath);
    void doRenameFolder(const QString &fileId, const QString &newName, const QString &oldPath, const QString &newPath);
    void doDelete(const QList<QCOM_FilesManageTableItem *> &records);

signals:
    // failed: entries that could not be imported (links, unreadable entries, failed copies,
    // targets outside the library); notRegular: the paths among them that name a FIFO, a device
    // or a socket, which are never opened; writeCause: why the first copy into the library could
    // not be written (a full disk, a read-only folder; writecause::userText), empty when none.
    void importFilesCompleteSignal(int failed, const QStringList &notRegular, const QString &writeCause);
    void importFolderCompleteSignal(int failed, const QStringList &notRegular, const QString &writeCause);
    void exportFileCompleteSignal(const QString &text);
    void exportZipCompleteSignal(const QString &text);
    void renameCompleteSignal(int failed);
    void deleteCompleteSignal(int failed);

private:
    bool openDatabase();
    bool inside(const QString &path) const;
    bool copyOver(const QString &source, const QString &target);
    // The first file of a job that could not be written, and why (error number, bytes it needed):
    // the job's closing message names the cause.
    struct WriteFailure
    {
        QString path;
        int error = 0;
        qint64 bytes = 0;
    };
    void noteWriteFailure(const QString &path, int error, qint64 bytes);
    // The cause's sentence (writecause::userText), empty when nothing failed; forgets it.
    QString takeWriteFailureText();
    // An export's closing text: "I0068" or "I0067" ("导出处理执行"), with the cause after a failure.
    QString completionText(bool ok);
    void collectFolder(const QString &folder, const QString &libraryPath, qint64 fatherId, qint64 &nextId,
                       QList<QCOM_FilesManageTableItem *> &out, int &skipped, QStringList &notRegular);
    bool copyRecordedTree(const QString &fileId, const QString &fileType, const QString &from, const QString &to);
    // An entry a delete takes away: its row as stored and what goes on disk with it.
    struct Removal
    {
        enum Disk { Entry, Folder, RowOnly };
        QCOM_FilesManageTableItem row;
        Disk disk;
    };
    // Adds what deleting the entry removes to plan, children before their folder; returns the
    // number of entries that stay (refused, or a folder that holds what is not deleted).
    int planDelete(const QCOM_FilesManageTableItem &row, QList<Removal> &plan);
    void planRowsBelow(const QString &fileId, QList<Removal> &plan);
    void renameEntry(bool folder, const QString &fileId, const QString &newName, const QString &oldPath, const QString &newPath);

    QString m_databaseFile;
    QString m_personId;
    QString m_library;
    QString m_connection;
    int m_busyTimeoutMs = 10000;
    dbFilesmanageform *m_query = nullptr;
    WriteFailure m_writeFailure;
};
