/*
 * Carries out the jobs on one person's file library: importing files or a folder, exporting a file
 * or a zip archive, renaming and deleting, with the disk and the database rows kept in step. Each
 * job runs to its end in one call and reports through one completion signal, carrying a failure
 * count or a ready text. Jobs that use m_query call openDatabase() first, and library paths pass
 * inside() before they are changed. Import and export jobs clear m_writeFailure at the start, let
 * the copy helpers note the first failed write in it, and turn it into text at the end.
 */
#include "filesmanageformlo_manage_worker.h"

#include "DBSrc/dbtransaction.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/constants.h"
#include "platform/files/regularfile.h"
#include "platform/files/writecause.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>

#include "platform/zipentrynames.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

// Hidden and System matter beyond copying: on Unix, System also lists FIFOs, sockets, devices and
// broken links, so planDelete sees everything that would keep a folder from being empty.
const QDir::Filters kEntryFilter = QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Called inside the long loops so that events pending for the calling thread are handled before
// the job ends. User input events stay queued until a later pass of the event loop.
void letEventsThrough()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Cleaning first drops a trailing slash, so "/a/b/" gives "b" and not an empty name. Without any
// slash lastIndexOf() is -1, the cut starts at 0 and the whole text comes back.
QString lastComponent(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    return clean.mid(clean.lastIndexOf(QLatin1Char('/')) + 1);
}

// The log calls take constData() of this result directly: the temporary array lives until the end
// of the full expression, so the pointer must not be stored for later use.
QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// A name beside the target that nothing else uses.
QString temporaryBeside(const QString &target)
{
    // The same folder normally means the same file system, which rename(2) needs to put the
    // finished file in place; across file systems it fails instead of copying. Id128 is the UUID
    // as 32 hex digits without braces or dashes.
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.lumo-part-") + QUuid::createUuid().toString(QUuid::Id128);
}

// The error number of a failed write through `file`: a full disk when Qt says the device had
// no room, else what the last call left.
int writeErrorOf(const QFile &file, int error)
{
    return file.error() == QFileDevice::ResourceError ? ENOSPC : error;
}

// Copies `source` to the new file `target` (which must not exist) when it is a regular file,
// with its permissions; a FIFO, a device or a socket is never opened. When writing the target
// failed, *writeErrno is the failing step's error number (it stays 0 when the source failed).
bool copyRegularFile(const QString &source, const QString &target, int *writeErrno)
{
    *writeErrno = 0;
    QFile in;
    if (regularfile::openForReading(in, source) != regularfile::Opened::Ok)
        return false;
    QFile out(target);
    // NewOnly makes the open fail when the name already exists, so an existing file is never
    // truncated here and the removal in fail() hits nothing but the file this call created.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *writeErrno = writeErrorOf(out, errno);
        return false;
    }
    // The error number comes in by value, taken before close() and remove() run, as both may
    // change errno.
    auto fail = [&](int error) {
        *writeErrno = error;
        out.close();
        QFile::remove(target);
        return false;
    };
    char buffer[64 * 1024];
    // read() gives 0 at the end and a negative number on an error. A file of 150000 bytes comes in
    // pieces of 65536, 65536 and 18928, then 0 ends the loop.
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) != 0;) {
        // A failed read reports 0, which tells the callers that the target's disk is not to blame
        // and no write failure is to be noted.
        if (n < 0)
            return fail(0);
        if (out.write(buffer, n) != n)
            return fail(writeErrorOf(out, errno));
    }
    // The last bytes and the close can find the disk full too: a cut copy is never kept.
    if (!out.flush())
        return fail(writeErrorOf(out, errno));
    if (!out.setPermissions(in.permissions()))
        return fail(errno);
    out.close();
    // close() returns nothing, so a failure inside it shows up only in error().
    if (out.error() != QFileDevice::NoError)
        return fail(writeErrorOf(out, errno));
    return true;
}

// rename(2) replaces an existing file atomically; QFile::rename refuses to.
bool renameOver(const QString &from, const QString &to)
{
    // encodeName() gives the bytes the file system uses for the name. On failure the reason is
    // left in errno, which the callers read before they clean up.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// What the files below `folder` hold, in bytes.
qint64 bytesBelow(const QString &folder)
{
    // Used as the amount of space to name when an archive could not be written. It adds up
    // uncompressed sizes, so the archive itself may need less; linked folders are not entered.
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

// Adds the entries below dir to zip, named prefix + their path below dir (folders with a
// trailing "/"), each with its time and permissions; false when one cannot be written.
bool addFolderEntries(QuaZip &zip, const QDir &dir, const QString &prefix)
{
    // Walks depth first: a folder's own entry is written before its contents, and names are sorted
    // within each folder.
    const QFileInfoList entries = dir.entryInfoList(kEntryFilter, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue; // the packed copy never holds links; were one there, it is not followed
        // The name of a folder entry becomes the prefix of the next level: prefix "a/" and folder
        // "b" give "a/b/", and a file c.txt in it is then stored as "a/b/c.txt".
        const QString name = prefix + entry.fileName() + (entry.isDir() ? QStringLiteral("/") : QString());
        zipentrynames::prepareEntry(zip, name);
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(name, entry.absoluteFilePath())))
            return false;
        // A folder's entry is opened and closed without data, which is what keeps empty folders in
        // the archive.
        if (!entry.isDir()) {
            QFile in(entry.absoluteFilePath());
            if (!in.open(QIODevice::ReadOnly))
                return false;
            char buffer[64 * 1024];
            for (qint64 n; (n = in.read(buffer, sizeof buffer)) != 0;) {
                if (n < 0 || out.write(buffer, n) != n)
                    return false;
            }
        }
        // Closing finishes the entry, so its result can be asked for only afterwards. It also has
        // to come before the recursion, because an archive can have just one entry open for
        // writing at a time.
        out.close();
        if (out.getZipError() != 0)
            return false;
        if (entry.isDir() && !addFolderEntries(zip, QDir(entry.absoluteFilePath()), name))
            return false;
        letEventsThrough();
    }
    return true;
}

// Packs what folder holds into a new archive at zipPath. The archive's file is written without
// a buffer of its own, so that a write that finds the disk full fails at once instead of in a
// close nobody hears of; it is on the disk before this says done. When writing the archive
// failed, *writeErrno is the error number (0 when an entry could not be read).
bool zipFolder(const QString &zipPath, const QString &folder, int *writeErrno)
{
    *writeErrno = 0;
    QFile file(zipPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *writeErrno = writeErrorOf(file, errno);
        return false;
    }
    QuaZip zip(&file);
    // Keeps zip.close() from closing the file as well: fsync() below still needs its handle, and
    // file.error() is still to be read.
    zip.setAutoClose(false);
    zipentrynames::prepareArchive(zip);
    bool ok = zip.open(QuaZip::mdCreate) && addFolderEntries(zip, QDir(folder), QString());
    // Closing writes the archive's central directory, without which the file is no usable archive.
    // Success is therefore decided after this call and not after the last entry.
    zip.close();
    ok = ok && zip.getZipError() == 0 && file.error() == QFileDevice::NoError;
    if (ok && ::fsync(file.handle()) != 0) {
        *writeErrno = errno;
        ok = false;
    }
    // Fills in a number when the device failed during packing. The number of a failed fsync() is
    // kept, and a failure to read an entry leaves it at 0.
    if (!ok && *writeErrno == 0 && file.error() != QFileDevice::NoError)
        *writeErrno = writeErrorOf(file, errno);
    file.close();
    return ok;
}

} // namespace

// The object's address makes the connection name unique among living workers, e.g.
// "filesManageWorker_7f10". Nothing is opened here: Qt allows a connection to be used only in the
// thread that created it, and openDatabase() creates it in the thread of the first job that needs
// it.
filesmanageformlo_manage_worker::filesmanageformlo_manage_worker(const QString &databaseFile, const QString &personId, QObject *parent)
    : QObject(parent)
    , m_databaseFile(databaseFile)
    , m_personId(personId)
    , m_library(filelibrary::libraryFolderFor(personId))
    , m_connection(QStringLiteral("filesManageWorker_%1").arg(quintptr(this), 0, 16))
{
}

filesmanageformlo_manage_worker::~filesmanageformlo_manage_worker()
{
    // The query object goes first because it works on the connection that is closed below.
    delete m_query;
    m_query = nullptr;
    if (QSqlDatabase::contains(m_connection)) {
        {
            // Passing false fetches the connection without opening it. The inner block ends the
            // life of this handle before removeDatabase(), which otherwise warns that the
            // connection is still in use.
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
}

// The first call creates the connection and m_query; later calls do not open again but report
// whether the connection is open. m_query is set even when this returns false, so the return
// value, not the pointer, tells whether a job may go on.
bool filesmanageformlo_manage_worker::openDatabase()
{
    if (m_query)
        return QSqlDatabase::database(m_connection, false).isOpen();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    // The name and the connect options take effect only when they are set before open().
    db.setDatabaseName(m_databaseFile);
    // A write of the GUI connection makes this one wait instead of failing.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
    m_query = new dbFilesmanageform(m_connection, m_personId);
    // SQLite creates a missing file when it opens it, so the check for existence keeps a wrong
    // path from leaving an empty database behind.
    if (m_databaseFile.isEmpty() || !QFileInfo::exists(m_databaseFile) || !db.open()) {
        LOG_PROCESS("Error:library worker cannot open %s", utf8(m_databaseFile).constData());
        return false;
    }
    return true;
}

// The gate for paths that come from callers or from stored rows. Without a library folder
// everything is refused, silently; a path outside the library is refused and logged.
bool filesmanageformlo_manage_worker::inside(const QString &path) const
{
    // With an empty m_library the first test is enough, isInsideLibrary() is not asked, and the
    // result is false. A path inside a known library gives true.
    if (m_library.isEmpty() || filelibrary::isInsideLibrary(m_library, path))
        return !m_library.isEmpty();
    LOG_PROCESS("Error:%s 不在名册文件库中，已拒绝", utf8(path).constData());
    return false;
}

// Writes the copy under a temporary name beside the target and then renames it, so the target
// holds either its old content or the complete new one, never a part. A link at the target is
// itself replaced; the file it points to keeps its content.
bool filesmanageformlo_manage_worker::copyOver(const QString &source, const QString &target)
{
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir() && !targetInfo.isSymLink())
        return false; // a folder stands where the file would go: it stays as it is
    const QString part = temporaryBeside(target);
    int writeErrno = 0;
    if (!copyRegularFile(source, part, &writeErrno)) {
        QFile::remove(part);
        // 0 means that the source could not be read, which is no write failure to tell the user
        // about.
        if (writeErrno != 0)
            noteWriteFailure(target, writeErrno, QFileInfo(source).size());
        return false;
    }
    if (!renameOver(part, target)) {
        // Has to come before the removal of the part, which may overwrite errno.
        noteWriteFailure(target, errno, QFileInfo(source).size());
        QFile::remove(part);
        return false;
    }
    return true;
}

// Callers pass the final path and not the temporary one, since the path ends up in the text for
// the user. An empty path in m_writeFailure means that nothing has been noted, so a noted path
// must not be empty.
void filesmanageformlo_manage_worker::noteWriteFailure(const QString &path, int error, qint64 bytes)
{
    if (!m_writeFailure.path.isEmpty())
        return; // the first failure of a job is the one told
    m_writeFailure.path = path;
    m_writeFailure.error = error;
    m_writeFailure.bytes = bytes;
    LOG_PROCESS("Error:%s 写入失败 (%d)", utf8(path).constData(), error);
}

QString filesmanageformlo_manage_worker::takeWriteFailureText()
{
    // Reading also clears, so one failure is told at most once.
    const WriteFailure failure = m_writeFailure;
    m_writeFailure = WriteFailure();
    if (failure.path.isEmpty())
        return QString();
    return writecause::userText(writecause::diagnose(failure.path, failure.bytes, failure.error), failure.path);
}

// The cause is fetched in both cases, which empties the record, but it is appended as a second
// line only when the job failed.
QString filesmanageformlo_manage_worker::completionText(bool ok)
{
    QString text = getMessageText(ok ? QStringLiteral("I0068") : QStringLiteral("I0067"), QStringLiteral("导出处理执行"));
    const QString cause = takeWriteFailureText();
    if (!ok && !cause.isEmpty())
        text += QLatin1Char('\n') + cause;
    return text;
}

// Handles each file on its own: a refused or failed one is counted and the loop goes on. After the
// copy, the row is updated or inserted.
void filesmanageformlo_manage_worker::doImportFiles(const QStringList &files, const QString &targetFolderPath,
                                                    const QString &targetFolderId)
{
    LOG_START("Param:%d", int(files.size()));
    m_writeFailure = WriteFailure();
    int failed = 0;
    QStringList notRegular;
    // target below is both the place on disk and the key for finding the row, so "/lib/a/" must
    // not yield "/lib/a//x". A lone "/" is left as it is.
    QString folder = targetFolderPath;
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    if (!openDatabase() || !inside(folder)) {
        emit importFilesCompleteSignal(int(files.size()), notRegular, QString());
        return;
    }
    for (const QString &source : files) {
        const QString name = lastComponent(source);
        const QString target = folder + QLatin1Char('/') + name;
        const QFileInfo info(source);
        // Tested ahead of the general refusal so that such a source is named in notRegular. It is
        // counted in failed too, so the list is a part of that count and not an addition to it.
        if (regularfile::isSpecial(source)) {
            LOG_PROCESS("%s 不是普通文件，未拷贝", utf8(source).constData());
            notRegular << source;
            ++failed;
            continue;
        }
        // isFile() follows links, so links need a test of their own to be refused.
        if (info.isSymLink() || !info.isFile() || !info.isReadable() || !filelibrary::nameRefusalCode(name).isEmpty()
            || !inside(target)) {
            LOG_PROCESS("%s 文件拷贝失败！", utf8(source).constData());
            ++failed;
            continue;
        }
        if (filelibrary::resolvedEntryPath(source) == filelibrary::resolvedEntryPath(target))
            continue; // the file is already where it would go
        if (!copyOver(source, target)) {
            LOG_PROCESS("%s 文件拷贝失败！", utf8(source).constData());
            ++failed;
            continue;
        }
        // Importing over a file that already has a row keeps that row's id and import time.
        // toLongLong() gives 0 for an empty id, which selects the insert; a known id "12" selects
        // the update of row 12. The value of getMaxFileId() is used as the new id without adding
        // one.
        QCOM_FilesManageTableItem known = m_query->getFileId(target, QStringLiteral("1"));
        QCOM_FilesManageTableItem row;
        row.userId = m_personId;
        row.fileId = known.fileId.toLongLong() > 0 ? known.fileId : QString::number(m_query->getMaxFileId());
        row.fileType = QStringLiteral("1");
        row.fileName = name;
        row.filePath = target;
        row.fileSize = QString::number(info.size());
        row.fatherFolderId = targetFolderId;
        row.importDateTime = known.importDateTime;
        const bool ok = known.fileId.toLongLong() > 0 ? m_query->updateFileManageTable({&row}) : m_query->insertFileManageTable({&row});
        if (!ok)
            ++failed;
        letEventsThrough();
    }
    LOG_END("Return:%d", failed);
    emit importFilesCompleteSignal(failed, notRegular, takeWriteFailureText());
}

// Lists the source tree as rows without writing to disk or database. A folder's row is appended
// before the rows below it, and doImportFolder relies on that order. The rows are allocated here
// and belong to the caller. Links, unreadable entries and unusable names raise skipped, and the
// rest of the folder is still taken.
void filesmanageformlo_manage_worker::collectFolder(const QString &folder, const QString &libraryPath, qint64 fatherId,
                                                    qint64 &nextId, QList<QCOM_FilesManageTableItem *> &out, int &skipped,
                                                    QStringList &notRegular)
{
    const QFileInfo info(folder);
    QCOM_FilesManageTableItem known = m_query->getFileId(libraryPath, QStringLiteral("0"));
    auto *row = new QCOM_FilesManageTableItem;
    row->userId = m_personId;
    // nextId advances only for paths without a row. With nextId at 40, a new folder gets 40; an
    // empty subfolder b already stored as 12 keeps 12, and a new file x beside it gets 41. Both
    // name 40 as their father.
    row->fileId = known.fileId.toLongLong() > 0 ? known.fileId : QString::number(nextId++);
    row->fileType = QStringLiteral("0");
    row->fileName = lastComponent(libraryPath);
    row->filePath = libraryPath;
    row->fileSize = QString::number(info.size());
    row->fatherFolderId = QString::number(fatherId);
    row->importDateTime = known.importDateTime;
    row->sourcePath = info.absoluteFilePath();
    out.append(row);
    const qint64 id = row->fileId.toLongLong();
    const QFileInfoList entries = QDir(folder).entryInfoList(kEntryFilter, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString childPath = libraryPath + QLatin1Char('/') + entry.fileName();
        // A special file is added to the list here and then also counted as skipped below, being
        // neither file nor folder.
        if (!entry.isSymLink() && regularfile::isSpecial(entry.absoluteFilePath()))
            notRegular << entry.absoluteFilePath();
        // Links are refused whatever they point to: a link to a folder higher up would otherwise
        // make the recursion go round.
        if (entry.isSymLink() || !entry.isReadable() || !(entry.isFile() || entry.isDir())
            || !filelibrary::nameRefusalCode(entry.fileName()).isEmpty()) {
            LOG_PROCESS("%s 未导入（链接、无法读取或名称不可用）", utf8(entry.absoluteFilePath()).constData());
            ++skipped;
            continue;
        }
        if (entry.isDir()) {
            collectFolder(entry.absoluteFilePath(), childPath, id, nextId, out, skipped, notRegular);
        } else {
            QCOM_FilesManageTableItem k = m_query->getFileId(childPath, QStringLiteral("1"));
            auto *file = new QCOM_FilesManageTableItem;
            file->userId = m_personId;
            file->fileId = k.fileId.toLongLong() > 0 ? k.fileId : QString::number(nextId++);
            file->fileType = QStringLiteral("1");
            file->fileName = entry.fileName();
            file->filePath = childPath;
            file->fileSize = QString::number(entry.size());
            file->fatherFolderId = QString::number(id);
            file->importDateTime = k.importDateTime;
            file->sourcePath = entry.absoluteFilePath();
            out.append(file);
        }
        letEventsThrough();
    }
}

// Works in three steps: collect rows for the whole source tree, create each folder or copy each
// file, then store the rows of those that succeeded in one call. Failures and entries skipped
// while collecting end up in the same count.
void filesmanageformlo_manage_worker::doImportFolder(const QString &targetFolderId, const QString &targetFolderPath,
                                                     const QString &sourceFolder)
{
    LOG_START("Param:%s", utf8(sourceFolder).constData());
    m_writeFailure = WriteFailure();
    int failed = 0;
    const QString source = QDir::cleanPath(QFileInfo(sourceFolder).absoluteFilePath());
    const QString name = lastComponent(source);
    const QString target = QDir::cleanPath(targetFolderPath) + QLatin1Char('/') + name;
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    const QString resolvedTarget = filelibrary::resolvedEntryPath(target);
    // Resolved paths are compared, so a detour over a link is noticed too. With source "/a" and
    // target "/a/lib/a" the target starts with "/a/" and is refused; the added slash keeps a
    // target under "/ab" from being mistaken for one below "/a". canonicalSource is empty when the
    // source does not exist.
    if (!openDatabase() || !QFileInfo(source).isDir() || !inside(targetFolderPath) || !inside(target)
        || canonicalSource.isEmpty() || resolvedTarget == canonicalSource
        || resolvedTarget.startsWith(canonicalSource + QLatin1Char('/'))) {
        // A folder imported into itself would copy without end.
        LOG_PROCESS("%s 文件夹作成失败！", utf8(target).constData());
        emit importFolderCompleteSignal(1, QStringList(), QString());
        return;
    }
    m_query->updateFileUrl(QStringLiteral("1"), source);
    qint64 nextId = m_query->getMaxFileId();
    QList<QCOM_FilesManageTableItem *> records;
    QStringList notRegular;
    collectFolder(source, target, targetFolderId.toLongLong(), nextId, records, failed, notRegular);
    QList<QCOM_FilesManageTableItem *> stored;
    QStringList failedFolders;
    for (QCOM_FilesManageTableItem *r : records) {
        // Rows below a folder that could not be made are failed without being tried. With "/lib/a"
        // failed, "/lib/a/x" is skipped while "/lib/ab" is not. This works because a folder comes
        // before its contents in records.
        bool underFailed = false;
        for (const QString &f : failedFolders)
            underFailed = underFailed || r->filePath.startsWith(f + QLatin1Char('/'));
        bool ok = !underFailed && inside(r->filePath);
        if (ok && r->fileType == QLatin1String("0")) {
            const QFileInfo there(r->filePath);
            // An existing real folder is merged into. Otherwise nothing may stand at the path, and
            // a broken link needs the extra isSymLink() test because exists() is false for it.
            ok = (there.isDir() && !there.isSymLink()) || (!there.exists() && !there.isSymLink() && QDir().mkpath(r->filePath));
            if (!ok) {
                // A file standing in the way is no write failure, so it is logged but not noted as
                // one.
                if (!there.exists())
                    noteWriteFailure(r->filePath, errno, 0);
                LOG_PROCESS("%s 文件夹作成失败！", utf8(r->filePath).constData());
                failedFolders << r->filePath;
            }
        } else if (ok) {
            // A file that is already at its place counts as done without a copy and still gets its
            // row stored.
            ok = filelibrary::resolvedEntryPath(r->sourcePath) == filelibrary::resolvedEntryPath(r->filePath)
                 || copyOver(r->sourcePath, r->filePath);
            if (!ok)
                LOG_PROCESS("%s 文件复制失败！", utf8(r->filePath).constData());
        }
        if (ok)
            stored.append(r);
        else
            ++failed;
        letEventsThrough();
    }
    // The rows go in as one call, so a false result counts all of them as failed.
    if (!m_query->insertFileManageTable(stored))
        failed += int(stored.size());
    // stored holds pointers into records and owns nothing, so the rows may be freed only after the
    // insert.
    qDeleteAll(records);
    LOG_END("Return:%d", failed);
    emit importFolderCompleteSignal(failed, notRegular, takeWriteFailureText());
}

// Needs no database. The source has to be a real file in the library; the destination may lie
// anywhere, and a file already there is replaced by way of copyOver().
void filesmanageformlo_manage_worker::doExportFile(const QString &sourcePath, const QString &destinationPath)
{
    LOG_START("Param:%s,%s", utf8(sourcePath).constData(), utf8(destinationPath).constData());
    m_writeFailure = WriteFailure();
    const QFileInfo source(sourcePath);
    const bool ok = inside(sourcePath) && source.isFile() && !source.isSymLink() && copyOver(sourcePath, destinationPath);
    if (!ok)
        LOG_PROCESS("%s 文件复制失败！", utf8(sourcePath).constData());
    const QString text = completionText(ok);
    LOG_END("Return:%d", int(ok));
    emit exportFileCompleteSignal(text);
}

// Follows the database rows and not the folder listing, so files on disk without a row are not
// exported. Entries are written under their recorded names. A file's target must not exist yet, as
// copyRegularFile() refuses to overwrite.
bool filesmanageformlo_manage_worker::copyRecordedTree(const QString &fileId, const QString &fileType, const QString &from,
                                                       const QString &to)
{
    const QFileInfo info(from);
    if (!info.exists() || info.isSymLink() || !inside(from))
        return true; // missing entries and links are not exported
    if (fileType == QLatin1String("1")) {
        int writeErrno = 0;
        if (!copyRegularFile(from, to, &writeErrno)) {
            LOG_PROCESS("%s 文件复制失败！", utf8(from).constData());
            if (writeErrno != 0)
                noteWriteFailure(to, writeErrno, info.size());
            return false;
        }
        return true;
    }
    if (!info.isDir() || !QDir().mkpath(to)) {
        // With a real source folder it was mkpath() that failed, so only then is it a write
        // failure.
        if (info.isDir())
            noteWriteFailure(to, errno, 0);
        LOG_PROCESS("%s 文件夹作成失败！", utf8(to).constData());
        return false;
    }
    bool ok = true;
    const QList<QCOM_FilesManageTableItem *> children = m_query->getFilesList(fileId);
    for (const QCOM_FilesManageTableItem *c : children) {
        // The recursive call stands left of && so that siblings are still copied after an earlier
        // failure; with ok in front they would be skipped.
        if (filelibrary::nameRefusalCode(c->fileName).isEmpty())
            ok = copyRecordedTree(c->fileId, c->fileType, c->filePath, to + QLatin1Char('/') + c->fileName) && ok;
        letEventsThrough();
    }
    qDeleteAll(children);
    return ok;
}

// Copies the recorded trees to a temporary folder, packs that folder into a part file beside
// zipPath and renames it into place. An archive already at zipPath stays untouched until that
// rename. The record objects are taken over and freed here on both success and failure.
void filesmanageformlo_manage_worker::doExportZip(const QList<QCOM_FilesManageTableItem *> &records, const QString &folderPath,
                                                  const QString &tempFolder, const QString &zipPath)
{
    Q_UNUSED(folderPath)
    Q_UNUSED(tempFolder) // a private temporary folder is used instead of one in the working directory
    LOG_START("Param:%d,%s", int(records.size()), utf8(zipPath).constData());
    m_writeFailure = WriteFailure();
    bool ok = openDatabase();
    // Its destructor removes the folder and the copies in it when the method returns.
    QTemporaryDir temp;
    if (ok && !temp.isValid()) {
        LOG_PROCESS("%s 临时文件夹作成失败！", utf8(temp.path()).constData());
        ok = false;
    }
    if (ok) {
        // After a failed record the others are still tried, but a single failure is enough for no
        // archive to be made.
        for (const QCOM_FilesManageTableItem *r : records) {
            // Only rows of this user's library are packed; a recorded path elsewhere is refused.
            QCOM_FilesManageTableItem *stored = m_query->getFileInfo(r->fileId);
            // A file that could not be copied is never left out of an archive said to be done.
            if (!stored->filePath.isEmpty() && filelibrary::nameRefusalCode(stored->fileName).isEmpty())
                ok = copyRecordedTree(stored->fileId, stored->fileType, stored->filePath,
                                      temp.path() + QLatin1Char('/') + stored->fileName)
                     && ok;
            delete stored;
        }
    }
    if (ok) {
        // Built beside the destination and not in the temporary folder, which may lie on another
        // file system where the rename would fail.
        const QString part = temporaryBeside(zipPath);
        int writeErrno = 0;
        const bool zipped = zipFolder(part, temp.path(), &writeErrno);
        if (!zipped)
            noteWriteFailure(zipPath, writeErrno, bytesBelow(temp.path()));
        const bool placed = zipped && renameOver(part, zipPath);
        if (zipped && !placed)
            noteWriteFailure(zipPath, errno, QFileInfo(part).size());
        ok = placed;
        if (!ok) {
            QFile::remove(part);
            LOG_PROCESS("%s 压缩失败！", utf8(temp.path()).constData());
        }
    }
    qDeleteAll(records);
    const QString text = completionText(ok);
    LOG_END("Return:%d", int(ok));
    emit exportZipCompleteSignal(text);
}

// Renames on disk first and then in the table, and takes the disk change back when the table
// cannot follow. For a folder the stored paths below it are changed in the same transaction.
void filesmanageformlo_manage_worker::renameEntry(bool folder, const QString &fileId, const QString &newName,
                                                  const QString &oldPath, const QString &newPath)
{
    LOG_START("Param:%s,%s", utf8(oldPath).constData(), utf8(newPath).constData());
    int failed = 0;
    const QFileInfo old(oldPath);
    // A link counts as present even when what it points to is gone. When nothing is present and
    // the paths pass the checks, disk and table stay as they are and the signal carries 0.
    const bool present = old.isSymLink() || (folder ? old.isDir() : old.isFile());
    if (!openDatabase()) {
        failed = 1;
    } else if (!filelibrary::nameRefusalCode(newName).isEmpty() || !inside(oldPath) || !inside(newPath)
               || QFileInfo(oldPath).absolutePath() != QFileInfo(newPath).absolutePath() || lastComponent(newPath) != newName) {
        // The two paths must describe a pure change of name: same parent folder, and newName as
        // the last part of newPath. Going from "/lib/a/x" to "/lib/b/x" would be a move and ends
        // here.
        failed = 1;
    } else if (present) {
        QCOM_FilesManageTableItem *stored = m_query->getFileInfo(fileId);
        // The id and the path come separately from the caller; they must mean the same row, or the
        // disk would change for one entry and the table for another.
        const bool sameRow = stored->filePath == QDir::cleanPath(oldPath);
        delete stored;
        const QFileInfo target(newPath);
        // A broken link at the new name is not seen by exists(), hence the second test.
        if (!sameRow || target.exists() || target.isSymLink() || !QFile::rename(oldPath, newPath)) {
            failed = 1;
        } else {
            QSqlDatabase db = QSqlDatabase::database(m_connection);
            DbTransaction tx(db);
            QCOM_FilesManageTableItem row;
            row.fileId = fileId;
            row.fileName = newName;
            row.filePath = QDir::cleanPath(newPath);
            // The chain stops at the first failure, so commit() is reached only after the row and,
            // for a folder, the paths below it have been updated.
            const bool written = tx.isActive() && m_query->updateRenameInfo(row)
                                 && (!folder || m_query->updateRenameInfoForAllChildFilePath(QDir::cleanPath(oldPath), row.filePath))
                                 && tx.commit();
            if (!written) {
                QFile::rename(newPath, oldPath); // the table still names the old path: so does the disk
                failed = 1;
            }
        }
    }
    if (failed)
        LOG_PROCESS("%s 文件重命名失败！", utf8(oldPath).constData());
    LOG_END("Return:%d", failed);
    emit renameCompleteSignal(failed);
}

void filesmanageformlo_manage_worker::doRenameFile(const QString &fileId, const QString &newName, const QString &oldPath,
                                                   const QString &newPath)
{
    renameEntry(false, fileId, newName, oldPath, newPath);
}

void filesmanageformlo_manage_worker::doRenameFolder(const QString &fileId, const QString &newName, const QString &oldPath,
                                                     const QString &newPath)
{
    renameEntry(true, fileId, newName, oldPath, newPath);
}

// Plans the rows of all descendants, each after the rows below it, but not the row of fileId
// itself, which the caller adds. RowOnly makes doDelete leave the disk alone for them.
void filesmanageformlo_manage_worker::planRowsBelow(const QString &fileId, QList<Removal> &plan)
{
    const QList<QCOM_FilesManageTableItem *> children = m_query->getFilesList(fileId);
    for (const QCOM_FilesManageTableItem *c : children) {
        planRowsBelow(c->fileId, plan);
        plan.append({*c, Removal::RowOnly});
    }
    qDeleteAll(children);
}

// Appends to plan what deleting this row removes, children before their folder, and returns how
// many entries have to stay. It changes neither disk nor database, so doDelete can plan everything
// before it acts.
int filesmanageformlo_manage_worker::planDelete(const QCOM_FilesManageTableItem &row, QList<Removal> &plan)
{
    const QString &path = row.filePath;
    // The library's own folder is refused along with paths outside the library.
    if (!inside(path) || filelibrary::resolvedEntryPath(path) == QFileInfo(m_library).canonicalFilePath())
        return 1;
    const QFileInfo info(path);
    if (row.fileType == QLatin1String("1") || info.isSymLink()) {
        // A link is removed as itself; the rows below a linked folder go with it, what they
        // name is never touched.
        if (row.fileType == QLatin1String("0"))
            planRowsBelow(row.fileId, plan);
        plan.append({row, Removal::Entry});
        return 0;
    }
    if (row.fileType != QLatin1String("0"))
        return 1;
    int kept = 0;
    QSet<QString> leaving; // names of the folder's entries that this delete removes
    const QList<QCOM_FilesManageTableItem *> children = m_query->getFilesList(row.fileId);
    for (const QCOM_FilesManageTableItem *c : children) {
        QCOM_FilesManageTableItem *stored = m_query->getFileInfo(c->fileId);
        // An empty id means that the row no longer exists, so nothing is left to delete or to
        // keep.
        const int k = stored->fileId.isEmpty() ? 0 : planDelete(*stored, plan);
        kept += k;
        const QFileInfo child(stored->filePath);
        // A child vouches for a name only if it lies directly in this folder. A row below "/lib/a"
        // whose path is "/lib/b/x" must not make an unrecorded "/lib/a/x" look as if it were being
        // deleted.
        if (k == 0 && QDir::cleanPath(child.absolutePath()) == QDir::cleanPath(info.absoluteFilePath()))
            leaving.insert(child.fileName());
        delete stored;
        letEventsThrough();
    }
    qDeleteAll(children);
    if (info.exists()) {
        // A folder that would keep entries (unrecorded ones, or refused ones) stays, with its row.
        const QStringList onDisk = QDir(path).entryList(kEntryFilter);
        for (const QString &name : onDisk) {
            // With x and y on disk and only x leaving, the folder stays but x remains in the plan.
            // Each folder kept adds one: an unrecorded file in "/lib/a/b" makes b return 1 and a
            // return 2.
            if (!leaving.contains(name)) {
                LOG_PROCESS("%s 文件夹删除失败！", utf8(path).constData());
                return kept + 1;
            }
        }
    }
    // Reached for a folder missing on disk as well, so that its row is still removed.
    plan.append({row, Removal::Folder});
    return kept;
}

// Works in a fixed order: plan from the stored rows, delete the rows, then remove from disk. The
// record objects are taken over and freed here.
void filesmanageformlo_manage_worker::doDelete(const QList<QCOM_FilesManageTableItem *> &records)
{
    LOG_START("Param:%d", int(records.size()));
    int failed = 0;
    if (!openDatabase()) {
        failed = int(records.size());
    } else {
        QList<Removal> plan;
        for (const QCOM_FilesManageTableItem *r : records) {
            // The row as stored decides what is removed, not the path the page passed on.
            QCOM_FilesManageTableItem *stored = m_query->getFileInfo(r->fileId);
            failed += stored->fileId.isEmpty() ? 0 : planDelete(*stored, plan);
            delete stored;
        }
        // The rows first, all in one transaction: when they cannot be removed (a lock held too
        // long), nothing on disk has been touched and the library is as before.
        bool rowsRemoved = false;
        {
            // The enclosing block ends the transaction object before the first change on disk and
            // before rows are put back below.
            QSqlDatabase db = QSqlDatabase::database(m_connection);
            DbTransaction tx(db);
            rowsRemoved = tx.isActive();
            for (const Removal &p : plan)
                rowsRemoved = rowsRemoved && m_query->deleteFileManageTable(p.row.fileId);
            rowsRemoved = rowsRemoved && tx.commit();
        }
        if (!rowsRemoved) {
            LOG_PROCESS("Error:library rows not deleted, %d entries kept", int(plan.size()));
            // With 7 planned entries 7 are added. An empty plan whose transaction failed still
            // adds 1, so the job is not reported as a success.
            failed += qMax(1, int(plan.size()));
        } else {
            // Then the disk, children before their folders. An entry that stays gets its row back.
            QList<QCOM_FilesManageTableItem *> stayed;
            // Taken by reference because stayed keeps pointers to the rows inside plan; plan must
            // not be changed until they have been inserted again.
            for (Removal &p : plan) {
                const QString &path = p.row.filePath;
                const QFileInfo info(path);
                // Stays true for RowOnly, where there is nothing to do on disk. For the other
                // kinds an entry that is already missing counts as gone.
                bool gone = true;
                // QFile::remove() deletes a link itself and not what it points to. rmdir()
                // succeeds only on an empty folder, so a file that appeared after planning is not
                // lost, and when a child could not be removed its folder stays and gets its row
                // back too.
                if (p.disk == Removal::Entry)
                    gone = !(info.exists() || info.isSymLink()) || QFile::remove(path);
                else if (p.disk == Removal::Folder)
                    gone = !info.exists() || QDir().rmdir(path);
                if (!gone) {
                    LOG_PROCESS("%s 文件删除失败！", utf8(path).constData());
                    ++failed;
                    stayed << &p.row;
                }
                letEventsThrough();
            }
            if (!stayed.isEmpty() && !m_query->insertFileManageTable(stayed))
                LOG_PROCESS("Error:library rows of %d kept entries not restored", int(stayed.size()));
        }
    }
    qDeleteAll(records);
    LOG_END("Return:%d", failed);
    emit deleteCompleteSignal(failed);
}
