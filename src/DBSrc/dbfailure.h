#pragma once
// Why a statement on the company database failed, in the terms a user can act on: another
// program holds the database, the disk is full, the database cannot be written, memory ran out,
// the file is damaged.
// The cause is taken from SQLite's result code where the statement failed; its text (SQL and
// driver message) belongs in the log only.
#include <QString>

class QSqlDatabase;
class QSqlError;

namespace dbfailure {

enum class Kind {
    None,     // no failure, or one that is not the database's (a refused register)
    Busy,     // another connection holds the lock longer than the busy wait
    DiskFull, // the disk (or the journal's) ran out of space
    ReadOnly, // the file, its folder or its file system cannot be written
    NoMemory, // SQLite ran out of memory
    Damaged,  // the file is damaged or no database (or a write was refused because it is: dbhealth.h)
    Other     // any other failure (I/O, a faulty statement)
};

// From an SQLite result code (primary or extended).
Kind fromSqliteCode(int code);
// From the native code a Qt SQLite error carries.
Kind fromError(const QSqlError &error);
// Why the last statement that failed on the connection failed, read right after the failure
// (before another statement runs on it: a rollback would replace it); Other when it names none.
Kind lastFailureOf(const QSqlDatabase &db);
// The worse of two: a cause the user can act on wins over Other, Other over None.
Kind firstKnown(Kind a, Kind b);

// What the user is told when the company database at `databasePath` could not be read or
// written for `kind`, naming the file; empty for None. `databaseBytes`, where known, tells how
// much free space a replacing write may need. Building the text counts as telling the user the
// cause of the action's failure (dbhealth::causeTold): no second message follows for it.
QString userText(Kind kind, const QString &databasePath, qint64 databaseBytes = -1);

} // namespace dbfailure
