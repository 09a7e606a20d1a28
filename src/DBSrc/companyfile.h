#pragma once
// The company database as a file, before and around its opening: what lies under its name (an
// empty file, something that is no database, a file cut short), the names beside it that a
// restore or a first copy uses (".restoring", ".partial") and the copies a restore keeps of the
// databases it replaced ("<file>.<yyyyMMdd-HHmmss>.previous", the newest kKeptCopies of them),
// the checks an opened database passes before anything is written into it (every table the
// program needs, a version not newer than the program's), and which company a database (or a
// backup) belongs to. The company database is outside input like any file: these checks are
// cheap (the file's header and the schema table, no page walk), so every opening runs them.
//
// SQLite keeps a database's rollback journal, write-ahead log and the log's index beside it, under
// the file's name and "-journal", "-wal", "-shm". One that holds a write cut off (a killed
// process, a power cut) is rolled back or recovered by SQLite when the file is next opened for
// writing; until then the file's own bytes are not what the database holds (its header may count
// pages it does not have yet), and beside another file of that name it would be replayed into
// that one. So every check here comes after SQLite has rolled such a write back
// (settleUnfinishedWrite), a file moves only with its companions, and none is ever deleted.
#include "DBSrc/dbfailure.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <utility>

class AppConfig;

namespace companyfile {

// --- the file under the company's name ------------------------------------------------------
enum class FileState {
    Missing,     // nothing under the name
    Empty,       // a file of 0 bytes
    NotDatabase, // a file that does not start as an SQLite database (a text, random bytes)
    Truncated,   // an SQLite file shorter than its header says (cut off by a copy or a disk)
    NotAFile,    // a folder or a device under the name
    Unfinished,  // an SQLite file with a write cut off beside it, not yet rolled back: its bytes tell nothing
    Present      // an SQLite file of the length its header gives
};
// Reads no more than the file's first 100 bytes (and the first byte of a journal beside it).
FileState stateOf(const QString &path);

// --- what SQLite keeps beside a database file ----------------------------------------------
// "-journal", "-wal", "-shm".
QStringList companionSuffixes();
// The companions that lie beside the file at path (whatever they are).
QStringList companionsOf(const QString &path);
// The journal or log beside path that holds a write SQLite has yet to roll back or recover (a
// journal whose header is not cleared, a log that is not empty); empty when there is none.
QString unfinishedWriteOf(const QString &path);

// What settleUnfinishedWrite found and did.
struct Settled
{
    enum Kind {
        Clear,     // nothing waits beside the file: none was there, or SQLite has just rolled it back
        Untouched, // companions beside an empty file, a file of other bytes or a folder: SQLite was not
                   // let near them (it would delete them or write pages that are not the file's)
        Orphaned,  // nothing under the name: its companions were set aside (keptAs), so that no new
                   // file of that name takes them for its own
        Refused    // a write waits that could not be rolled back now (cause), or its companions could not
                   // be set aside: nothing was moved
    };
    Kind kind = Clear;
    QString companion;                             // Refused: the journal or log that waits
    dbfailure::Kind cause = dbfailure::Kind::None; // Refused
    QStringList keptAs;                            // Orphaned
    QString detail;                                // SQLite's words or the failing call, for the log
    bool refused() const { return kind == Refused; }
};
// How long the roll-back waits for another program that holds the file.
constexpr int kSettleBusyWaitMs = 5000;
// Has SQLite roll back (or recover) a write cut off beside the database at path, before anything
// judges the file's bytes: the file is opened for writing on a connection of its own and its
// schema read, which is where SQLite does that. The work and template connections are not
// touched.
Settled settleUnfinishedWrite(const QString &path, int busyWaitMs = kSettleBusyWaitMs);
// The sentence after E0140 for the cause of a refused roll-back.
QString unfinishedWriteCauseText(dbfailure::Kind cause);

// Renames the database file `from` to `to` (replacing a file there, in one step) and then each
// of its companions to the same name beside `to`. A companion already beside `to` would be taken
// for the moved file's: then nothing moves (EEXIST). False when the file could not be moved (then
// nothing moved) or a companion could not (*savedErrno says why; the file has moved).
bool moveWithCompanions(const QString &from, const QString &to, int *savedErrno = nullptr);
// Only the companions of `from`, to the same names beside `to` (where none may lie yet).
bool moveCompanions(const QString &from, const QString &to, int *savedErrno = nullptr);
// Sets the companions beside path, whose file is gone (or goes next), aside under
// "<file>.<yyyyMMdd-HHmmss>.orphan-journal" (and "-wal", "-shm"), each logged. False, with
// *savedErrno, when one could not be moved.
bool setCompanionsAside(const QString &path, QStringList *keptAs = nullptr, int *savedErrno = nullptr);

// The copy a restore writes beside the company database before it replaces it.
QString restoringPath(const QString &workPath);
// The copy of the template a first login writes beside the company's name before renaming it.
QString partialPath(const QString &workPath);

// Copies of replaced databases a restore keeps beside the company database, newest first: its
// own "<file>.<yyyyMMdd-HHmmss>.previous" and the "<file>.previous" of earlier versions.
QStringList keptCopies(const QString &workPath);
constexpr int kKeptCopies = 3;
// A name for the next kept copy, not in use.
QString newKeptCopyPath(const QString &workPath);
// Removes the kept copies beyond the newest `keep`; the paths removed. A copy with companions
// beside it stays (a journal is never deleted, nor left without its file).
QStringList trimKeptCopies(const QString &workPath, int keep = kKeptCopies);
// "<file>.<yyyyMMdd-HHmmss>.damaged" (or ".empty"): where an unusable file is set aside before a
// new company database takes its name; not in use, nor its companions' names.
QString asidePath(const QString &workPath, FileState state);

// Runs fn(db) on a read-only connection of its own (named connectionName) to the regular file at
// path and removes the connection afterwards; `fallback` when the file cannot be opened. The
// work and template connections are not touched.
template <typename Fn, typename R = decltype(std::declval<Fn>()(std::declval<QSqlDatabase &>()))>
R withReadConnection(const QString &path, const QString &connectionName, Fn fn, R fallback = R())
{
    R result = fallback;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (QFileInfo(path).isFile() && db.open()) {
            result = fn(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return result;
}

// --- an opened database, before the first write ---------------------------------------------
struct OpenCheck
{
    enum Kind {
        Sound,
        NotDatabase,  // SQLite says the file is no database (SQLITE_NOTADB)
        Damaged,      // the schema cannot be read (SQLITE_CORRUPT)
        Unreadable,   // cannot be read now (another program holds it, an I/O error)
        MissingTable, // a table the program needs is missing: `table`
        NewerVersion  // written by a newer program: `fileVersion`
    };
    Kind kind = Sound;
    QString table;
    QString fileVersion;            // appVersion of the file (empty: none recorded)
    QStringList auxiliaryMissing;   // tables the upgrade makes again without loss
    QString detail;                 // the driver's words, for the log
    bool isSound() const { return kind == Sound; }
};
// Tables whose rows are a cache or are fetched again (the summed holdings, the service's fund
// products and managers, the usage clicks, the working selection): one that is missing is made
// again by the upgrade, which says so in the log.
QStringList auxiliaryTables();
// Tables that every version of the program has had: the registers and the holders.
QStringList registerTables();
// Reads the table names and appVersion. A database at the program's version must hold every
// table of the schema (an auxiliary one may be missing); an older one the register tables (the
// upgrade adds what its version lacked).
OpenCheck checkOpened(const QSqlDatabase &db, const QString &programVersion);

// --- whose database ----------------------------------------------------------------------
struct Owner
{
    bool readable = false;      // false: the tables could not be read (the file is unusable)
    QStringList recordedCodes;  // systemBaseInfoTable: the A and the B code the login wrote
    QString recordedName;       // its short name
    QString recordedFullName;   // its full name
    QStringList registerCodes;  // the stock codes of the imported registers (analyzeFileTable)
    bool hasRecordedCompany() const { return !recordedCodes.isEmpty(); }
};
Owner ownerOf(const QSqlDatabase &db);
// Whether the database is the logged-in company's: every code of the company it records (the A
// and the B code of the login's row) is one of the company's login, listed, A and B codes; where
// it records none, every stock code of its registers is. A database that records no company
// and holds no register is nobody else's either.
bool belongsTo(const Owner &owner, const AppConfig &config);
// "别的公司（000001）", "股票代码为000001的公司": the company a database belongs to, for a message.
QString describe(const Owner &owner);
QString describeLoggedIn(const AppConfig &config);

} // namespace companyfile
