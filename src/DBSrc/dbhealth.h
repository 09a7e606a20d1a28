#pragma once
// The state of the company database for this session, and the user actions its failures
// belong to. Every path that runs statements (dbsql, DbTransaction, SqliteReader,
// SqliteStatement, the service and import helpers) reports a failed statement here.
//
// Damage. A statement on the company database that fails with SQLITE_CORRUPT or SQLITE_NOTADB
// (or one of their extended codes) marks the file damaged until the work connection is opened
// again (workDatabaseOpened: the login's open, a restore). While it is marked nothing more is
// written into it: DbTransaction does not begin a write unit, the connection refuses every
// statement that would change the file when it is prepared, and the writers that run outside a
// unit (usage events, application fields, remembered folders, service replies) do not try.
// Reads that still work go on working.
//
// Actions. A user action is what the main thread runs from the user's press, key or wheel until
// the next one: the handler itself and what it leaves to run later (a chart page that finishes
// loading, a timer). The first statement of an action that finds the database held by another
// program waits the connection's busy time; every later statement of the same action fails at
// once: the busy wait is off until control has come back to the event loop the failure happened
// in and the user acts there again. A message box, a dialog's loop or processEvents inside the
// action do not end it. When control first comes back to that loop after a read failed, the user
// is told once why: "E0130" with the cause, or "E0131" for a damaged file (once a session),
// unless the action told the cause itself (dbfailure::userText). Pages ask whether their reads
// failed with a ReadWatch and then keep what they showed instead of showing "nothing imported".
// The file library's worker has its own connection and thread: its failures mark damage only.
// The holder search reads on a thread and connection of its own too: its failures are its page's,
// never those of the action or work running on the main thread meanwhile (readFailedBeside).
#include "dbfailure.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <QtGlobal>

class QSqlQuery;
struct sqlite3;

namespace dbhealth {

// The work connection was opened on a (new) file: the damage mark of the file before goes, and
// the failures of its reads are this file's from now on. companydb::openCompanyDatabase calls
// it; whatever opens the "work" connection again (a restore) calls it too.
void workDatabaseOpened(const QSqlDatabase &db);

// A check of every page of the file of `db` (the work connection) found it damaged (`what`): it
// is marked damaged for the session as a failed statement would mark it. On the main thread only.
void damageFound(const QSqlDatabase &db, const QString &what);

// A statement on `handle` failed with SQLite's result code `code` (primary or extended);
// `reads`: the statement only reads (a failed read is told to the user at the end of the action,
// a failed write is told by whoever wrote).
void noteFailure(sqlite3 *handle, int code, bool reads);
// The same from a Qt query that failed: its driver's handle, its error's code, and whether its
// statement only reads.
void noteFailure(const QSqlQuery &query);

// A reading that ran on a thread and connection of its own (the holder search) failed with `kind`
// (Other when unknown): its page tells the user now, on the main thread, as the end of an action
// tells a failed read ("E0130" with the cause; a damaged file as the damage, once a session). It
// is no failure of the main thread: ReadWatch does not count it, the action or long work running
// meanwhile (an export) does not fail by it, and the work connection's busy wait stays as it is.
void readFailedBeside(dbfailure::Kind kind);

// Our own readings beside the main thread (the holder search) hold the company database for
// reading while they run, and the file keeps a rollback journal: a reader holds off every writer
// until it ends. Before a statement that changes the file is prepared on the work connection (on
// the main thread), `letGo` is called: it stops those readings and returns once they have let
// go of the file, so that a write of ours never waits for a reading of ours.
void setOwnReadersLetGo(void (*letGo)());

// How long a statement on the company database waits now for another program's lock, in ms: the
// work connection's busy wait, 0 once the action in progress has waited it out. A connection of
// its own that reads the file for the user's action (the backup) waits as long, so that the
// action waits once.
int busyWaitMs();

// The cause of the last failure noted on this thread for `handle` (None when its last one was on
// another connection): the connection's own error code may have been cleared since.
dbfailure::Kind lastNotedFailure(sqlite3 *handle);

// Whether the company database is marked damaged this session, and its file.
bool isDamaged();
QString damagedFile();

// Tells, on the main thread, when the mark changes: the file was marked damaged, or the work
// connection stands on a file again (workDatabaseOpened) after a damaged one. The shell's
// standing note follows it.
class DamageMark : public QObject
{
    Q_OBJECT
public:
    static DamageMark *instance();
signals:
    void changed(bool damaged);

private:
    DamageMark() = default;
};

// A reading of the company database gave fewer rows than the count read for it promises: the
// rows a damaged page holds may end a statement as the last row would, with or without an error
// of SQLite's. It is a failed read like any other (ReadWatch, the end of the action); its cause is
// the damage while the file is marked damaged. `what` names the reading in the log.
void noteShortRead(const char *what, qint64 promised, qint64 read);

// True (and logged with `what`, unless null) when a write into the file of `db` is refused
// because the file is damaged; the connection (used by the calling thread) then refuses every
// writing statement. Writers outside a DbTransaction ask before they write.
bool writesRefused(const QSqlDatabase &db, const char *what);

// Whether the statements on the company database that ran on this thread while it lived
// failed: a page's reading that failed is a failure, never "nothing there".
class ReadWatch
{
public:
    ReadWatch();
    bool failed() const;
    // Why the last of them failed (Damaged while the file is marked damaged).
    dbfailure::Kind cause() const;

private:
    quint64 m_start;
};

// While it lives, failures on this thread are the caller's alone: not counted by ReadWatch, not
// told to the user (a remembered folder that cannot be read falls back on Documents).
class QuietFailures
{
public:
    QuietFailures();
    ~QuietFailures();
    QuietFailures(const QuietFailures &) = delete;
    QuietFailures &operator=(const QuietFailures &) = delete;
};

// Whether the ends of actions tell the user through the prompt seam why reads failed (the shell
// turns it on once the main window is up; before that the login tells its own failures). A
// damage mark found before is told when it is turned on.
void setTelling(bool on);

// The action in progress told the user the cause of its failure itself (dbfailure::userText
// calls it): no second message; a damaged file told so is not told again.
void causeTold(dbfailure::Kind kind);

} // namespace dbhealth
