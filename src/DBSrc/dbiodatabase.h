#pragma once
// Storage side of the backup page: the remembered folder, the table list of a file, and the
// safe copy operations.
//
// A backup first checks the work database page by page (PRAGMA quick_check) and copies it
// within the same read transaction, so that no other program writes between the check and the
// copy; a damaged database is never written out as a backup. The copy is written beside the
// target, put on the disk and renamed over it.
//
// A restore takes only a company database of this program, of a version not newer than the
// program's, that belongs to the logged-in company. It copies the chosen file beside the work
// database (".restoring"), checks the copy (integrity check, tables, version, company), keeps
// the work database under "<file>.<yyyyMMdd-HHmmss>.previous" by a hard link (a copy where
// links are impossible), with what SQLite keeps beside it, and renames the copy over the work
// database's name: there is no
// moment without a database under the company's name, and a process killed at any point leaves
// either the old database or the new one there. The newest kKeptCopies kept copies stay.
//
// A write cut off beside a file (the backup chosen, the work database) is rolled back by SQLite
// before the file is checked or copied (companyfile::settleUnfinishedWrite); one that cannot be
// rolled back refuses the restore (UnfinishedWrite).
#include "DBSrc/companyfile.h"
#include "DBSrc/dbfailure.h"
#include "platform/files/writecause.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class dbIODatabase : public QObject
{
    Q_OBJECT
public:
    // Bytes copied (or, for a check, bytes of the file read) so far and the total.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    enum Result {
        Ok,
        SameFile,        // E0066: the chosen file is the work database itself
        NotDatabase,     // E0071: not a company database of this program (or damaged)
        CannotOpen,      // I0008: a file to be read cannot be opened (or is held by another program); readCause()
        ShortCopy,       // I0007 (backup) / I0014 (restore): the copy was cut off; cause()
        CannotWrite,     // E0127 (backup) / E0128 (restore): the copy cannot be written; cause()
        CannotReplace,   // E0128: the work database could not be replaced (cause() InUse: another program holds it); it is left as it was
        ForeignCompany,  // E0125: another company's database; backupCompany()
        NewerVersion,    // E0123: written by a newer program; fileVersion()
        Damaged,         // E0126: the work database fails its check, or is marked damaged; damageText()
        UnfinishedWrite, // E0140: a write cut off beside unfinishedFile() cannot be rolled back; unfinished()
    };

    explicit dbIODatabase(QObject *parent = nullptr);

    QString getFileUrl();
    bool updateFileUrl(const QString &folder);
    // Tables of an SQLite file, read through a connection of the given name; empty when the
    // file cannot be opened or is no database. The work and template connections are not touched.
    QStringList getTableNameInDatabase(const QString &path, const QString &connectionName);

    static bool isSameFile(const QString &a, const QString &b);

    // The cheap checks of a backup chosen for a restore, before anything is copied: a company
    // database (NotDatabase), not newer than the program (NewerVersion), of the logged-in
    // company (ForeignCompany), else Ok.
    Result checkBackup(const QString &path);

    // Damaged while the session holds the work database marked damaged (dbhealth.h): no backup
    // is made of it, nor a file asked for; else Ok.
    Result refusesBackup();

    // Copies the work database file (g_workDb's file) to target after checking it; the work
    // database itself is never a target, nor a file marked damaged (refusesBackup). The check
    // and the copy run on a thread of their own, with a connection of their own; `checkProgress`
    // (the check) and `progress` (the copy) are called on the calling thread every 50 ms
    // meanwhile, the check's in bytes of the file as far as the check has come. On the
    // application's thread the call waits in an event loop of its own: windows are drawn and
    // timers run meanwhile, while the user's input waits in the queue (common/LongWork.h: the
    // caller's long work holds it for its end).
    Result exportDatabase(const QString &target, const Progress &progress = Progress(),
                          const Progress &checkProgress = Progress());
    // Replaces the work database by the file at source (see above) and reopens g_workDb. The
    // copy and its integrity check run as a backup's check and copy do (`progress` follows the
    // copy, `checkProgress` the check); the work connection is used on the calling thread only,
    // and the file under the company's name is replaced while no events are handled. The schema
    // upgrade is the caller's next step.
    Result restoreDatabase(const QString &source, const Progress &progress = Progress(),
                           const Progress &checkProgress = Progress());

    // What the last operation found, for its message.
    writecause::Cause cause() const { return m_cause; }       // ShortCopy, CannotWrite, CannotReplace
    QString causePath() const { return m_causePath; }         // the file that could not be written
    QString keptCopyPath() const { return m_keptCopy; }       // Ok restore: the replaced database
    QStringList removedCopies() const { return m_removedCopies; } // Ok restore: older kept copies removed
    QString backupCompany() const { return m_backupCompany; } // ForeignCompany
    QString fileVersion() const { return m_fileVersion; }     // NewerVersion
    QString damage() const { return m_damage; }               // Damaged, NotDatabase: what the check said (the log's)
    QString damageText() const { return m_damageText; }       // Damaged: what was found, in the user's words
    // CannotOpen of a backup: why the work database could not be read (Busy: another program
    // holds it); None where the cause is not known.
    dbfailure::Kind readCause() const { return m_readCause; }
    QString unfinishedFile() const { return m_unfinishedFile; } // UnfinishedWrite: the database file
    const companyfile::Settled &unfinished() const { return m_unfinished; } // UnfinishedWrite: its journal, the cause

private:
    void forget();
    Result refuseWrite(Result result, const QString &path, qint64 bytesNeeded, int savedErrno);
    // Has SQLite roll back a write cut off beside path; false (the refusal noted) when it cannot.
    bool settle(const QString &path);

    writecause::Cause m_cause = writecause::Cause::None;
    QString m_causePath;
    QString m_keptCopy;
    QStringList m_removedCopies;
    QString m_backupCompany;
    QString m_fileVersion;
    QString m_damage;
    QString m_unfinishedFile;
    companyfile::Settled m_unfinished;
    QString m_damageText;
    dbfailure::Kind m_readCause = dbfailure::Kind::None;
};
