#pragma once
// The register file library's rows (filesManageTable) and its two remembered folders.
// Every read, delete and rename is restricted to the owning user given at construction; the
// connection is "work" unless another is named (the library worker has its own).
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

struct QCOM_FilesManageTableItem
{
    QString userId;
    QString fileId;
    QString fileType; // "1" file, "0" folder
    QString fileName;
    QString filePath; // absolute, "/" separated, no trailing "/"
    QString fileSize; // bytes as decimal text
    QString fatherFolderId; // "0" at the library root
    QString updateDateTime;
    QString importDateTime;
    QString sourcePath; // where an entry being imported comes from; never stored
};
Q_DECLARE_METATYPE(QList<QCOM_FilesManageTableItem *>)

// Rules of the library's paths and names, shared by the page, the dialog and the worker.
namespace filelibrary {
// A person id names the user's library folder: only a plain path component is accepted (not
// empty, not "." or "..", no "/", "\" or control characters).
bool isPlainPathComponent(const QString &text);
// getFilesRootPath() + personId, without a trailing "/"; empty when the id is not usable.
QString libraryFolderFor(const QString &personId);
// The path as the file system names it: the canonical path of its folder (links resolved)
// and its own last component, so that a link is named as itself, never as its target.
// Empty when the folder does not exist.
QString resolvedEntryPath(const QString &path);
// True when path, resolved as above, is the library folder or lies below it.
bool isInsideLibrary(const QString &libraryFolder, const QString &path);
// The message code refusing a name typed for an entry, or an empty text: "E0092" for a
// character the file system or the library forbids, "E0110" for "." and "..", "E0111" for a
// name longer than the file system holds (255 bytes in UTF-8).
QString nameRefusalCode(const QString &name);
} // namespace filelibrary

class dbFilesmanageform : public QObject
{
    Q_OBJECT
public:
    // personId owns the rows; an empty id means the logged-in user (g_appConfig->personId).
    explicit dbFilesmanageform(const QString &connectionName = QStringLiteral("work"), const QString &personId = QString());

    QString personId() const { return m_personId; }
    QString connectionName() const { return m_connection; }

    // True when the folder holds no entry of that name (letter case of ASCII ignored).
    bool IsExistedForFileName(const QString &fileName, const QString &fatherFolderId);
    bool deleteFileManageTable(const QString &fileId);
    qint64 getFatherFileId(const QString &fileId);
    // fileId ("0" when not recorded) and importDateTime of the exact path of that type.
    QCOM_FilesManageTableItem getFileId(const QString &filePath, const QString &fileType);
    // A new record (the caller owns it); all empty without a row.
    QCOM_FilesManageTableItem *getFileInfo(const QString &fileId);
    QString getFilePath(const QString &fileId);
    QString getFileUrl(const QString &type);
    // Folders first, then files, each newest updateDateTime first ("yyyy-MM-dd hh:mm").
    QList<QCOM_FilesManageTableItem *> getFilesList(const QString &fatherFolderId);
    qint64 getMaxFileId();
    // Insert-or-replace of every record in one prepared batch; false when a row was not written.
    bool insertFileManageTable(const QList<QCOM_FilesManageTableItem *> &records);
    bool updateFileManageTable(const QList<QCOM_FilesManageTableItem *> &records);
    bool updateFileUrl(const QString &type, const QString &value);
    bool updateRenameInfo(const QCOM_FilesManageTableItem &record);
    // Paths below oldPath (exact prefix oldPath + "/", letter case significant) get newPath as
    // their prefix; only the leading prefix is replaced.
    bool updateRenameInfoForAllChildFilePath(const QString &oldPath, const QString &newPath);

private:
    QString m_connection;
    QString m_personId;
};
