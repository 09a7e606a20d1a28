/*
 * Names, judges, settles and moves an SQLite database file together with the -journal, -wal and
 * -shm files beside it, and reads from an opened one which version and company it is of. The path
 * to a database runs from settleUnfinishedWrite, which lets SQLite finish a write that was cut
 * off, through stateOf, which reads only the header and size, to checkOpened and ownerOf, which
 * query an open connection; belongsTo then compares the owner with the configuration. No state is
 * kept between calls: the file names on the disk carry it, so the suffixes and the stamp format
 * are shared rules. A database and its companions must stay under matching names, because SQLite
 * finds a journal by name alone.
 */
#include "DBSrc/companyfile.h"

#include "DBSrc/schema/dbschema.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "common/TextHelpers.h"
#include "platform/files/durablefile.h"
#include "platform/files/regularfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <sqlite3.h>

namespace companyfile {

namespace {

// The length is given because the zero byte at the end belongs to the mark: without it the
// constructor would stop there and compare 15 bytes.
const QByteArray kSqliteMagic("SQLite format 3\0", 16);
// Used both to build the names of kept copies and to find them again, so after a change here
// keptCopies no longer sees the copies already on the disk.
const QString kPrevious = QStringLiteral(".previous");

// Puts the most significant byte first, as SQLite's header does: the bytes 0x10 0x00 give 4096.
// The caller must hold at + width bytes, and more than four would not fit the result.
quint32 bigEndian(const QByteArray &bytes, int at, int width)
{
    quint32 value = 0;
    for (int k = 0; k < width; ++k)
        value = (value << 8) | quint8(bytes.at(at + k));
    return value;
}

// Fixed at 15 characters with '-' at index 8, so that stamps compared as text are in order of
// time. keptCopies cuts names apart by exactly this shape.
QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

const QStringList kCompanionSuffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// QFileInfo::exists follows a link, so one whose target is gone counts as absent; the second test
// keeps such a name from being given away.
bool nameTaken(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// "<file>.<stamp><suffix>", with "-2", "-3", ... after the stamp while the name, or a companion's
// name beside it, is taken.
QString freeStampedPath(const QString &workPath, const QString &suffix)
{
    // The stamp is taken once, so a search that runs over a second's end still varies only the
    // number.
    const QString base = workPath + QLatin1Char('.') + stamp();
    auto taken = [](const QString &path) {
        if (nameTaken(path))
            return true;
        // A leftover journal beside an otherwise free name would be taken by SQLite for the
        // journal of the file that is put there.
        for (const QString &companion : kCompanionSuffixes) {
            if (nameTaken(path + companion))
                return true;
        }
        return false;
    };
    QString path = base + suffix;
    // Counting starts at 2 because the plain name is the first: "x.20240102-030405.previous" is
    // followed by "x.20240102-030405-2.previous".
    for (int k = 2; taken(path); ++k)
        path = base + QLatin1Char('-') + QString::number(k) + suffix;
    return path;
}

// The first bytes of the file, at most n; empty when it cannot be read.
QByteArray firstBytes(const QString &path, int n)
{
    QFile file;
    // Callers read the empty result differently: for unfinishedWriteOf the journal still waits,
    // for settleUnfinishedWrite the file is not an SQLite one.
    if (regularfile::openForReading(file, path) != regularfile::Opened::Ok)
        return QByteArray();
    return file.read(n);
}

// SQLite's primary result code of a failed statement (0 when none is known).
int primaryCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // An extended code keeps the primary one in its low byte: 267 & 0xff is 11. Text that is no
    // number gives 0, which failureKind turns into Unreadable.
    return ok ? (code & 0xff) : 0;
}

// Only these two codes speak about the content. A locked file or a failed read falls to
// Unreadable, so it is not reported as damaged.
OpenCheck::Kind failureKind(const QSqlError &error)
{
    switch (primaryCode(error)) {
    case 26: // SQLITE_NOTADB
        return OpenCheck::NotDatabase;
    case 11: // SQLITE_CORRUPT
        return OpenCheck::Damaged;
    default:
        return OpenCheck::Unreadable;
    }
}

} // namespace

// Judges without SQLite and changes nothing. The order counts: a waiting journal is looked for
// before the page count is used, since the count means nothing until the roll-back.
FileState stateOf(const QString &path)
{
    switch (regularfile::kindOf(path)) {
    case regularfile::Kind::Missing:
        // A link that leads nowhere is not reported as Missing, so the caller does not take the
        // name for a free one.
        return QFileInfo(path).isSymLink() ? FileState::NotAFile : FileState::Missing;
    case regularfile::Kind::Folder:
    case regularfile::Kind::Other:
        return FileState::NotAFile;
    case regularfile::Kind::Regular:
        break;
    }
    QFile file;
    if (regularfile::openForReading(file, path) != regularfile::Opened::Ok)
        return FileState::NotAFile;
    const qint64 size = file.size();
    if (size == 0)
        return FileState::Empty;
    const QByteArray header = file.read(100);
    // SQLite's header is 100 bytes long, so a file of 1 to 99 bytes cannot be a database, and the
    // reads at fixed offsets below stay within the array.
    if (header.size() < 100 || !header.startsWith(kSqliteMagic))
        return FileState::NotDatabase;
    // A write cut off is in the journal: the header may already count pages that the file has not
    // got yet. Only SQLite's roll-back says what the database holds.
    if (!unfinishedWriteOf(path).isEmpty())
        return FileState::Unfinished;
    // The page size has two bytes, where 65536 does not fit; SQLite stores it as 1.
    quint32 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    // The page count of the header holds when the file was last written by a version that keeps
    // it (its "valid for" number equals the change counter).
    const quint32 pages = bigEndian(header, 28, 4);
    const bool countHolds = pages > 0 && bigEndian(header, 92, 4) == bigEndian(header, 24, 4);
    // With 10 pages of 4096 bytes the file needs 40960; at 36864 it is Truncated, while a longer
    // file passes. The product is taken in 64 bits because 1048576 such pages are 2^32 bytes,
    // which would wrap to 0.
    if (countHolds && qint64(pages) * qint64(pageSize) > size)
        return FileState::Truncated;
    return FileState::Present;
}

QStringList companionSuffixes()
{
    return kCompanionSuffixes;
}

// Returns full paths in the order of the suffix list. Callers recover the suffix by cutting off
// the length of the database path, so the path must be passed in the same form there.
QStringList companionsOf(const QString &path)
{
    QStringList found;
    for (const QString &suffix : kCompanionSuffixes) {
        if (nameTaken(path + suffix))
            found.append(path + suffix);
    }
    return found;
}

// Empty when nothing waits. The -shm file is not looked at, as it is only an index of the log and
// holds no data of its own.
QString unfinishedWriteOf(const QString &path)
{
    // SQLite's own test of a journal: one whose first byte is not 0 (its header not cleared).
    const QString journal = path + QStringLiteral("-journal");
    // The size of a missing file is 0, so a journal that is absent and one cut to nothing are both
    // passed over.
    if (QFileInfo(journal).size() > 0) {
        const QByteArray first = firstBytes(journal, 1);
        if (first.isEmpty() || first.at(0) != '\0')
            return journal; // one that cannot be read is not taken for cleared
    }
    const QString wal = path + QStringLiteral("-wal");
    // A log of any length counts, without a look at whether its pages have already been copied
    // into the database; opening the file in SQLite settles that.
    if (QFileInfo(wal).size() > 0)
        return wal;
    return QString();
}

namespace {

// Sorts the errno of a failed rename into the causes that unfinishedWriteCauseText can word;
// values not listed, 0 included, become Other.
dbfailure::Kind causeOfErrno(int savedErrno)
{
    switch (savedErrno) {
    case EACCES:
    case EPERM:
    case EROFS:
        return dbfailure::Kind::ReadOnly;
    case ENOSPC:
        return dbfailure::Kind::DiskFull;
    case EBUSY:
        return dbfailure::Kind::Busy;
    default:
        return dbfailure::Kind::Other;
    }
}

// Meant for a write that still waits after the attempt, which is why a successful code also yields
// a cause here: SQLITE_ROW gives Busy, or ReadOnly when the file was opened for reading only.
dbfailure::Kind causeOfRollBack(int extendedCode, bool openedReadOnly)
{
    // The journal could not be removed once played back: its folder cannot be written.
    if (extendedCode == SQLITE_IOERR_DELETE || extendedCode == SQLITE_IOERR_DIR_FSYNC)
        return dbfailure::Kind::ReadOnly;
    if (extendedCode == SQLITE_OK || extendedCode == SQLITE_ROW || extendedCode == SQLITE_DONE)
        // Read, and the write still waits: another program holds the file in the middle of a write
        // (SQLite does not roll back what another connection is still writing), unless the file
        // could only be opened for reading.
        return openedReadOnly ? dbfailure::Kind::ReadOnly : dbfailure::Kind::Busy;
    const dbfailure::Kind kind = dbfailure::fromSqliteCode(extendedCode);
    // A definite cause, such as a full disk, stands even for a read-only file; only an undecided
    // one is replaced.
    return openedReadOnly && kind == dbfailure::Kind::Other ? dbfailure::Kind::ReadOnly : kind;
}

} // namespace

// The kind tells the result; it keeps its initial value when nothing waited or the roll-back
// worked. The detail may hold SQLite's message even then, so it means something only beside
// Refused.
Settled settleUnfinishedWrite(const QString &path, int busyWaitMs)
{
    Settled settled;
    const QStringList companions = companionsOf(path);
    if (companions.isEmpty())
        return settled;
    switch (regularfile::kindOf(path)) {
    case regularfile::Kind::Missing:
        // The database may exist where the link points but cannot be reached now, so its
        // companions are not treated as orphans and stay where they are.
        if (QFileInfo(path).isSymLink()) {
            settled.kind = Settled::Untouched;
            return settled;
        }
        {
            int savedErrno = 0;
            // On a failure keptAs still lists the companions moved before it, as they are not
            // moved back.
            if (!setCompanionsAside(path, &settled.keptAs, &savedErrno)) {
                settled.kind = Settled::Refused;
                settled.companion = companions.first();
                settled.cause = causeOfErrno(savedErrno);
                settled.detail = QStringLiteral("cannot be set aside (errno %1)").arg(savedErrno);
                return settled;
            }
        }
        settled.kind = Settled::Orphaned;
        return settled;
    case regularfile::Kind::Folder:
    case regularfile::Kind::Other:
        settled.kind = Settled::Untouched;
        return settled;
    case regularfile::Kind::Regular:
        break;
    }
    // Only an SQLite file goes to SQLite: with an empty one it deletes the journal, into one of
    // other bytes it would write pages that are not that file's.
    if (!firstBytes(path, kSqliteMagic.size()).startsWith(kSqliteMagic)) {
        settled.kind = Settled::Untouched;
        return settled;
    }
    const QString waiting = unfinishedWriteOf(path);
    if (waiting.isEmpty())
        return settled; // companions that hold nothing (a cleared journal, the log's index)
    LOG_PROCESS("%s", QStringLiteral("a write cut off waits in %1: rolled back before the file is judged").arg(waiting).toUtf8().constData());
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a file that vanished since the check gives an error instead of a
    // new empty database.
    int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    bool readOnly = false;
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // Has to be set before the first statement, which takes the lock; until the time is up
        // SQLite tries again instead of returning busy at once.
        sqlite3_busy_timeout(db, busyWaitMs);
        // SQLite opens a write-protected file for reading without an error, although READWRITE was
        // asked for, so this has to be queried.
        readOnly = sqlite3_db_readonly(db, "main") == 1;
        // Reading the schema takes the file's first lock: SQLite rolls the journal back (or
        // recovers the log) there.
        sqlite3_stmt *statement = nullptr;
        code = sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master", -1, &statement, nullptr);
        if (code == SQLITE_OK)
            code = sqlite3_step(statement);
        if (code != SQLITE_ROW && code != SQLITE_DONE)
            code = sqlite3_extended_errcode(db);
        // Copied before the statement is finalized and the connection closed, because the message
        // belongs to the connection.
        settled.detail = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
    } else if (db) {
        settled.detail = QString::fromUtf8(sqlite3_errmsg(db));
        code = sqlite3_extended_errcode(db);
    }
    // A failed open usually leaves a handle that must be closed too; for a null one the call does
    // nothing.
    sqlite3_close(db);
    // The files decide, not the return code. The look must come after the close, since SQLite
    // writes the log back and removes it when the last connection closes.
    const QString still = unfinishedWriteOf(path);
    if (still.isEmpty()) {
        LOG_PROCESS("%s", QStringLiteral("the write cut off in %1 was rolled back").arg(waiting).toUtf8().constData());
        return settled;
    }
    settled.kind = Settled::Refused;
    settled.companion = still;
    settled.cause = causeOfRollBack(code, readOnly);
    LOG_PROCESS("Error:%s", QStringLiteral("the write cut off in %1 cannot be rolled back now (code %2%3): %4")
                                .arg(still)
                                .arg(code)
                                .arg(readOnly ? QStringLiteral(", opened read-only") : QString())
                                .arg(settled.detail)
                                .toUtf8()
                                .constData());
    return settled;
}

// Kinds without a text of their own refer the user to the log, where the failed step has written
// its code.
QString unfinishedWriteCauseText(dbfailure::Kind cause)
{
    switch (cause) {
    case dbfailure::Kind::Busy:
        return QStringLiteral("文件正被其他程序使用，请在该程序完成后重试。");
    case dbfailure::Kind::ReadOnly:
        return QStringLiteral("文件或其所在的文件夹、磁盘无法写入，请确认可以写入后重试。");
    case dbfailure::Kind::DiskFull:
        return QStringLiteral("磁盘空间已满，请释放磁盘空间后重试。");
    case dbfailure::Kind::NoMemory:
        return QStringLiteral("内存不足，请关闭其他程序后重试。");
    case dbfailure::Kind::Damaged:
        return QStringLiteral("记录文件或数据库文件已损坏。");
    default:
        return QStringLiteral("发生错误，详见日志。");
    }
}

namespace {

// Whether a companion of `from` would land on a name taken beside `to`.
bool companionNameTaken(const QString &from, const QString &to, const QStringList &companions, int *savedErrno)
{
    for (const QString &companion : companions) {
        // Cutting off the length of `from` leaves the suffix: "a.db-wal" moved from "a.db" to
        // "b.db" becomes "b.db-wal".
        const QString target = to + companion.mid(from.size());
        if (nameTaken(target)) {
            // No system call has failed here, so the errno is set by hand to give the caller a
            // cause as with a failed rename.
            if (savedErrno)
                *savedErrno = EEXIST;
            LOG_PROCESS("Error:%s", QStringLiteral("%1 is not moved: %2 lies there already").arg(companion, target).toUtf8().constData());
            return true;
        }
    }
    return false;
}

// Goes on after a failure, so that as many companions as possible end beside their database; those
// already moved are not moved back.
bool renameCompanions(const QString &from, const QString &to, const QStringList &companions, int *savedErrno)
{
    bool all = true;
    for (const QString &companion : companions) {
        const QString target = to + companion.mid(from.size());
        int companionErrno = 0;
        if (durablefile::replaceByRename(companion, target, &companionErrno)) {
            LOG_PROCESS("%s", QStringLiteral("%1 moved with its database to %2").arg(companion, target).toUtf8().constData());
            continue;
        }
        LOG_PROCESS("Error:%s", QStringLiteral("%1 cannot be moved with its database to %2 (errno %3)")
                                    .arg(companion, target)
                                    .arg(companionErrno)
                                    .toUtf8()
                                    .constData());
        // `all` is still true only at the first failure, so with errno 13 for the first companion
        // and 28 for the second the caller gets 13.
        if (savedErrno && all)
            *savedErrno = companionErrno;
        all = false;
    }
    return all;
}

} // namespace

// False leaves two possible states: nothing moved, or the database moved and a companion left at
// the old name. In the second case moveCompanions can carry out the remaining half alone.
bool moveWithCompanions(const QString &from, const QString &to, int *savedErrno)
{
    if (savedErrno)
        *savedErrno = 0;
    const QStringList companions = companionsOf(from);
    // All target names are tested before the first rename, so a refusal for a taken name leaves
    // every file in place.
    if (companionNameTaken(from, to, companions, savedErrno))
        return false;
    // A companion beside `to` that `from` has none of would be taken for the moved file's.
    for (const QString &suffix : kCompanionSuffixes) {
        if (!companions.contains(from + suffix) && nameTaken(to + suffix)) {
            if (savedErrno)
                *savedErrno = EEXIST;
            LOG_PROCESS("Error:%s", QStringLiteral("%1 is not moved: %2 lies there already").arg(from, to + suffix).toUtf8().constData());
            return false;
        }
    }
    if (!durablefile::replaceByRename(from, to, savedErrno))
        return false;
    return renameCompanions(from, to, companions, savedErrno);
}

// For a database that is already at `to`. Only the names that the companions need are tested;
// others beside `to` are not looked at.
bool moveCompanions(const QString &from, const QString &to, int *savedErrno)
{
    if (savedErrno)
        *savedErrno = 0;
    const QStringList companions = companionsOf(from);
    return !companionNameTaken(from, to, companions, savedErrno) && renameCompanions(from, to, companions, savedErrno);
}

// Stops at the first failure. Names are appended to keptAs, which is not cleared, and true is also
// the answer when there was nothing to move.
bool setCompanionsAside(const QString &path, QStringList *keptAs, int *savedErrno)
{
    if (savedErrno)
        *savedErrno = 0;
    const QStringList companions = companionsOf(path);
    if (companions.isEmpty())
        return true;
    // One base serves all companions, so they stay a recognizable set, such as
    // "x.db.20240102-030405.orphan-wal" and "-shm"; freeStampedPath has tested these very names.
    const QString base = freeStampedPath(path, QStringLiteral(".orphan"));
    for (const QString &companion : companions) {
        const QString target = base + companion.mid(path.size());
        int moveErrno = 0;
        if (!durablefile::replaceByRename(companion, target, &moveErrno)) {
            LOG_PROCESS("Error:%s", QStringLiteral("%1, beside no database, cannot be set aside (errno %2)")
                                        .arg(companion)
                                        .arg(moveErrno)
                                        .toUtf8()
                                        .constData());
            if (savedErrno)
                *savedErrno = moveErrno;
            return false;
        }
        if (keptAs)
            keptAs->append(target);
        LOG_PROCESS("%s", QStringLiteral("%1 lay beside no database: kept as %2, so that no new database of that name "
                                         "takes it for its own")
                              .arg(companion, target)
                              .toUtf8()
                              .constData());
    }
    return true;
}

// Carries no stamp, so each work file has one such name and a leftover is found again; the same
// holds for partialPath.
QString restoringPath(const QString &workPath)
{
    return workPath + QStringLiteral(".restoring");
}

QString partialPath(const QString &workPath)
{
    return workPath + QStringLiteral(".partial");
}

QStringList keptCopies(const QString &workPath)
{
    const QFileInfo work(workPath);
    const QString name = work.fileName();
    // "<file>.<stamp>.previous" or "<file>.<stamp>-<n>.previous", newest first.
    struct Kept
    {
        QString entry, stamp;
        int sequence;
    };
    QList<Kept> stamped;
    for (const QString &entry : work.absoluteDir().entryList({name + QStringLiteral(".*") + kPrevious}, QDir::Files | QDir::Hidden)) {
        const QString middle = entry.mid(name.size() + 1, entry.size() - name.size() - 1 - kPrevious.size());
        if (middle.size() < 15 || middle.at(8) != QLatin1Char('-'))
            continue;
        // The number begins at index 16, after the stamp and its '-'. A name without one gets 0
        // and so counts as older than "-2" of the same second.
        stamped.append({entry, middle.left(15), middle.size() > 16 ? middle.mid(16).toInt() : 0});
    }
    // Stamps compare as text, the number as a number, so that 10 is newer than 9.
    std::sort(stamped.begin(), stamped.end(), [](const Kept &a, const Kept &b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.sequence > b.sequence;
    });
    QStringList paths;
    for (const Kept &kept : stamped)
        paths.append(work.absoluteDir().filePath(kept.entry));
    if (QFileInfo(workPath + kPrevious).isFile())
        paths.append(workPath + kPrevious);
    return paths;
}

QString newKeptCopyPath(const QString &workPath)
{
    return freeStampedPath(workPath, kPrevious);
}

// Relies on the newest-first order of keptCopies: with keep 3 and five copies, indexes 3 and 4 go.
// A negative keep counts as 0. Only copies really removed are returned.
QStringList trimKeptCopies(const QString &workPath, int keep)
{
    QStringList removed;
    const QStringList kept = keptCopies(workPath);
    for (int k = qMax(0, keep); k < kept.size(); ++k) {
        // The copy may be incomplete without its journal, and the journal would be left beside no
        // database. It stays in addition to the number kept.
        if (!companionsOf(kept.at(k)).isEmpty()) {
            LOG_PROCESS("%s", QStringLiteral("a kept copy with a journal beside it stays: %1").arg(kept.at(k)).toUtf8().constData());
            continue;
        }
        if (QFile::remove(kept.at(k)))
            removed.append(kept.at(k));
        else
            LOG_PROCESS("Error:%s", QStringLiteral("a kept copy cannot be removed: %1").arg(kept.at(k)).toUtf8().constData());
    }
    return removed;
}

// Only builds a free name and moves nothing; every state except Empty gets ".damaged".
QString asidePath(const QString &workPath, FileState state)
{
    return freeStampedPath(workPath, state == FileState::Empty ? QStringLiteral(".empty") : QStringLiteral(".damaged"));
}

// Their absence is reported by checkOpened but does not fail it. The spelling must match
// dbSchema::tableNames exactly, as the lookup there is case-sensitive.
QStringList auxiliaryTables()
{
    return {QStringLiteral("holdingSummaryTable"), QStringLiteral("fundProductInfoTable"), QStringLiteral("manageInfoTable"),
            QStringLiteral("buriedPointTable"), QStringLiteral("wkSelectedHolderDetailTable")};
}

// The least that a file of an older or unknown version must contain. None of these is auxiliary,
// so a missing one ends the check with MissingTable.
QStringList registerTables()
{
    return {QStringLiteral("analyzeFileTable"), QStringLiteral("holdingDetailTable"), QStringLiteral("holdingTotalInfoTable"),
            QStringLiteral("holderInfoTable")};
}

// The version is compared before the tables are, so that a file from a newer program is reported
// as such and not as one with a missing table.
OpenCheck checkOpened(const QSqlDatabase &db, const QString &programVersion)
{
    OpenCheck check;
    QSqlQuery query(db);
    QSet<QString> tables;
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        check.kind = failureKind(query.lastError());
        check.detail = query.lastError().text();
        return check;
    }
    while (query.next())
        tables.insert(query.value(0).toString().toLower());
    // next() returns false at the end and on an error alike; without this test a read that broke
    // off would look like missing tables.
    if (query.lastError().isValid()) {
        check.kind = failureKind(query.lastError());
        check.detail = query.lastError().text();
        return check;
    }
    query.finish();
    if (tables.contains(QStringLiteral("applicationinfotable"))) {
        if (!query.exec(QStringLiteral("SELECT fieldValue FROM applicationInfoTable WHERE fieldName = 'appVersion'"))) {
            check.kind = failureKind(query.lastError());
            check.detail = query.lastError().text();
            return check;
        }
        // Without a row the version stays empty, and the file is held to the register tables only.
        if (query.next())
            check.fileVersion = query.value(0).toString().trimmed();
        query.finish();
    }
    if (!check.fileVersion.isEmpty() && compareVersion(programVersion, check.fileVersion) < 0) {
        check.kind = OpenCheck::NewerVersion;
        return check;
    }
    // Only a file of the program's own version must have the full set of tables; an older one may
    // lack those added since.
    const bool current = !check.fileVersion.isEmpty() && compareVersion(programVersion, check.fileVersion) == 0;
    const QStringList needed = current ? dbSchema::tableNames() : registerTables();
    const QStringList views = dbSchema::viewNames();
    const QStringList auxiliary = auxiliaryTables();
    for (const QString &table : needed) {
        // The query lists tables only, so a view among the needed names would otherwise seem
        // missing. SQLite ignores case in names, hence the lower-case comparison.
        if (views.contains(table) || tables.contains(table.toLower()))
            continue;
        if (auxiliary.contains(table)) {
            check.auxiliaryMissing.append(table);
            continue;
        }
        check.kind = OpenCheck::MissingTable;
        check.table = table;
        return check;
    }
    return check;
}

// `readable` is set only at the end, so after a failed query the codes may be partly filled. A
// file with neither table is readable and has no codes.
Owner ownerOf(const QSqlDatabase &db)
{
    Owner owner;
    QSqlQuery query(db);
    QSet<QString> tables;
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return owner;
    while (query.next())
        tables.insert(query.value(0).toString().toLower());
    query.finish();
    auto addCode = [](QStringList &codes, const QVariant &value) {
        const QString code = value.toString().trimmed();
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    };
    if (tables.contains(QStringLiteral("systembaseinfotable"))) {
        // The login keeps one row; a few are read so that a file with more cannot make it wait.
        if (!query.exec(QStringLiteral("SELECT companyCode, companySimpleName, companyName, companyBCode, companyBSimpleName "
                                       "FROM systemBaseInfoTable LIMIT 10")))
            return owner;
        while (query.next()) {
            addCode(owner.recordedCodes, query.value(0));
            addCode(owner.recordedCodes, query.value(3));
            // The first name found across the rows wins, and within a row companySimpleName comes
            // before companyBSimpleName.
            if (owner.recordedName.isEmpty())
                owner.recordedName = query.value(1).toString().trimmed();
            if (owner.recordedName.isEmpty())
                owner.recordedName = query.value(4).toString().trimmed();
            if (owner.recordedFullName.isEmpty())
                owner.recordedFullName = query.value(2).toString().trimmed();
        }
        query.finish();
    }
    if (tables.contains(QStringLiteral("analyzefiletable"))) {
        // The company has at most four codes to compare with, so more than four different ones
        // already decide belongsTo and the rest need not be read.
        if (!query.exec(QStringLiteral("SELECT DISTINCT stockCode FROM analyzeFileTable ORDER BY stockCode LIMIT 20")))
            return owner;
        while (query.next())
            addCode(owner.registerCodes, query.value(0));
        query.finish();
    }
    owner.readable = true;
    return owner;
}

namespace {

QStringList companyCodes(const AppConfig &config)
{
    QStringList codes;
    for (const QString &code : {config.companyCode, config.listedCode, config.aShareCode, config.bShareCode}) {
        if (!code.trimmed().isEmpty())
            codes.append(code.trimmed());
    }
    return codes;
}

} // namespace

// Does not look at `readable`: an owner whose queries failed before any code was read passes like
// a new file, so the caller has to test that first.
bool belongsTo(const Owner &owner, const AppConfig &config)
{
    const QStringList ours = companyCodes(config);
    auto allOurs = [&ours](const QStringList &codes) {
        return std::all_of(codes.begin(), codes.end(), [&ours](const QString &c) { return ours.contains(c); });
    };
    // Every code the database names must be one of the company's: a row whose A code is another
    // company's is another company's, whatever its B code says.
    if (!owner.recordedCodes.isEmpty())
        return allOurs(owner.recordedCodes);
    // Consulted only when no company is recorded; otherwise differing register codes have no
    // effect on the answer.
    if (!owner.registerCodes.isEmpty())
        return allOurs(owner.registerCodes);
    return true;
}

// The short name is preferred to the full one. Without a recorded company the text rests on the
// register codes, so there should be at least one.
QString describe(const Owner &owner)
{
    if (owner.hasRecordedCompany()) {
        const QString name = owner.recordedName.isEmpty() ? owner.recordedFullName : owner.recordedName;
        const QString codes = owner.recordedCodes.join(QLatin1Char('/'));
        return name.isEmpty() ? codes : QStringLiteral("“%1”（%2）").arg(name, codes);
    }
    return QStringLiteral("股票代码为%1的公司").arg(owner.registerCodes.join(QStringLiteral("、")));
}

QString describeLoggedIn(const AppConfig &config)
{
    QString name = config.aShareName.isEmpty() ? config.companyShortName : config.aShareName;
    if (name.isEmpty())
        name = config.bShareName;
    QStringList codes;
    for (const QString &code : {config.aShareCode, config.bShareCode}) {
        if (!code.isEmpty())
            codes.append(code);
    }
    // The company code stands in only when both share codes are empty; listedCode is not shown,
    // although belongsTo accepts it.
    if (codes.isEmpty() && !config.companyCode.isEmpty())
        codes.append(config.companyCode);
    if (name.isEmpty())
        return codes.join(QLatin1Char('/'));
    return QStringLiteral("“%1”（%2）").arg(name, codes.join(QLatin1Char('/')));
}

} // namespace companyfile
