#include "dbhealth.h"

#include "DBSrc/sqlitestatement.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QThread>

#include <atomic>
#include <sqlite3.h>

namespace dbhealth {

namespace {

// What every thread shares: the work file and its damage mark.
struct Shared
{
    QMutex mutex;
    QString workFile;    // the file the work connection has open
    QString damagedFile; // empty while the file is sound
    bool damageTold = false;
};

Shared &shared()
{
    static Shared s;
    return s;
}

std::atomic<bool> g_damaged{false};

// Per thread: the failures ReadWatch counts, and the quiet scopes.
thread_local quint64 t_failures = 0;
thread_local dbfailure::Kind t_lastKind = dbfailure::Kind::None;
thread_local int t_quiet = 0;
// The last failure noted on this thread and its connection: what noteFailure runs itself (the
// busy wait's pragma) clears the connection's own error code.
thread_local sqlite3 *t_lastHandle = nullptr;
thread_local dbfailure::Kind t_lastNoted = dbfailure::Kind::None;

// The main thread's action in progress.
struct Action
{
    bool open = false;
    int level = 0;                  // the event loop level it runs at
    bool returned = false;          // control has come back to that loop since
    sqlite3 *fastFailing = nullptr; // the connection whose busy wait is off until the action ends
    int busyWaitMs = 0;             // what it was
    bool readFailed = false;
    dbfailure::Kind readKind = dbfailure::Kind::None;
    bool told = false;
};
Action g_action;
bool g_telling = false;
bool g_telling_now = false; // the end of an action tells: its texts are no cause told by the action
QPointer<QAbstractEventDispatcher> g_dispatcher;

void finishAction();

// Watches, while an action is open, for the user's next press, key or wheel in the loop the
// action ran in: that begins the next action. What the action left to run later (a chart page
// that finishes loading, a timer) still belongs to it.
class NextAction : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (g_action.open && g_action.returned && QThread::currentThread()->loopLevel() <= g_action.level)
                finishAction();
            break;
        default:
            break;
        }
        return false;
    }
};
NextAction *g_nextAction = nullptr;

bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

QString fileOf(sqlite3 *handle)
{
    const char *file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    return file ? QString::fromUtf8(file) : QString();
}

int busyWaitOf(sqlite3 *handle)
{
    sqlite3_stmt *statement = nullptr;
    int ms = 0;
    if (sqlite3_prepare_v2(handle, "PRAGMA busy_timeout", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        ms = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return ms;
}

// The pragmas that change the file.
bool pragmaWrites(const char *name, const char *value)
{
    static const char *const always[] = {"incremental_vacuum", "wal_checkpoint", "optimize"};
    static const char *const withValue[] = {"user_version", "application_id", "schema_version", "journal_mode",
                                            "auto_vacuum", "page_size", "writable_schema", "legacy_file_format"};
    if (!name)
        return false;
    for (const char *p : always)
        if (qstricmp(name, p) == 0)
            return true;
    if (!value)
        return false;
    for (const char *p : withValue)
        if (qstricmp(name, p) == 0)
            return true;
    return false;
}

// Whether an action of a statement being prepared changes the file: reads, transactions and
// temporary tables do not.
bool changesFile(int action, const char *first, const char *second, const char *database)
{
    const bool temporary = database && qstrcmp(database, "temp") == 0;
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return !temporary;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ALTER_TABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
        return true;
    case SQLITE_PRAGMA:
        return pragmaWrites(first, second);
    default:
        return false;
    }
}

// The authorizer of a connection on a damaged file: every statement that would change the file
// is refused when it is prepared (SQLITE_AUTH).
int refuseWrites(void *, int action, const char *first, const char *second, const char *database, const char *)
{
    return changesFile(action, first, second, database) ? SQLITE_DENY : SQLITE_OK;
}

void (*g_letOwnReadersGo)() = nullptr;

// The authorizer of the work connection on a sound file: before a statement that changes the
// file is prepared, our own readings beside the main thread let go of it.
int watchWrites(void *, int action, const char *first, const char *second, const char *database, const char *)
{
    if (g_letOwnReadersGo && changesFile(action, first, second, database) && onMainThread())
        g_letOwnReadersGo();
    return SQLITE_OK;
}

// On the thread that uses the connection.
void refuseWritesOn(sqlite3 *handle)
{
    if (handle)
        sqlite3_set_authorizer(handle, &refuseWrites, nullptr);
}

void showDamage(const QString &file)
{
    PromptRequest box;
    box.icon = PromptIcon::Critical;
    box.code = QStringLiteral("E0131");
    box.arg1 = QDir::toNativeSeparators(file);
    showMessage(box);
}

void showReadFailure(dbfailure::Kind kind, const QString &file)
{
    PromptRequest box;
    box.icon = PromptIcon::Critical;
    box.code = QStringLiteral("E0130");
    g_telling_now = true;
    box.text = getMessageText(box.code) + QLatin1Char('\n') + dbfailure::userText(kind, file);
    g_telling_now = false;
    showMessage(box);
}

// The damage mark, told once a session while telling is on: true when it is told now.
bool tellDamageIfDue()
{
    if (!g_telling)
        return false;
    QString file;
    {
        QMutexLocker lock(&shared().mutex);
        if (shared().damagedFile.isEmpty() || shared().damageTold)
            return false;
        shared().damageTold = true;
        file = shared().damagedFile;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), [file] { showDamage(file); }, Qt::QueuedConnection);
    return true;
}

void finishAction()
{
    const Action action = g_action;
    g_action = Action();
    if (g_nextAction)
        QCoreApplication::instance()->removeEventFilter(g_nextAction);
    sqlite3 *work = sqliteHandle(g_workDb);
    // Someone may have set a wait of their own meanwhile: only the wait this action took off
    // is put back.
    if (action.fastFailing && action.fastFailing == work && busyWaitOf(work) == 0)
        sqlite3_busy_timeout(work, action.busyWaitMs);
}

// The action's failures, told once when control first comes back to its loop.
void tell()
{
    if (tellDamageIfDue()) {
        g_action.told = true;
        return;
    }
    if (!g_telling || !g_action.readFailed || g_action.told)
        return;
    g_action.told = true;
    // A read that failed on the damaged file was told with the damage, once.
    if (g_action.readKind == dbfailure::Kind::Damaged)
        return;
    const dbfailure::Kind kind = g_action.readKind;
    const QString file = g_workDb.databaseName();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [kind, file] { showReadFailure(kind, file); },
                              Qt::QueuedConnection);
}

// The main loop (or the nested loop the action began in) is about to wait for events: the
// action's own code has run.
void aboutToBlock()
{
    if (!g_action.open || QThread::currentThread()->loopLevel() > g_action.level)
        return;
    g_action.returned = true;
    tell();
}

void openAction()
{
    if (g_action.open || !QCoreApplication::instance())
        return;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    if (g_dispatcher != dispatcher) {
        g_dispatcher = dispatcher;
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &aboutToBlock);
    }
    if (!g_nextAction)
        g_nextAction = new NextAction;
    QCoreApplication::instance()->installEventFilter(g_nextAction);
    g_action.open = true;
    g_action.level = QThread::currentThread()->loopLevel();
}

// Another program's lock was waited out in the action in progress: the work connection's later
// statements of the action fail at once.
void stopWaitingInAction(sqlite3 *work)
{
    if (!work || g_action.fastFailing || !g_action.open)
        return;
    const int ms = busyWaitOf(work);
    if (ms > 0) {
        sqlite3_busy_timeout(work, 0);
        g_action.fastFailing = work;
        g_action.busyWaitMs = ms;
        LOG_PROCESS("Busy:the company database is held by another program; the rest of this action does not wait "
                    "(%d ms)", ms);
    }
}

void noteActionReadFailed(dbfailure::Kind kind)
{
    g_action.readFailed = true;
    if (g_action.readKind != dbfailure::Kind::Damaged)
        g_action.readKind = dbfailure::firstKnown(kind, g_action.readKind);
}

// A failure of a statement, counted for its thread's ReadWatch; on the main thread the action in
// progress learns of it too: a lock waited out on `waitedOn` (the work connection) is not waited
// for again, and a failed read is the action's.
void countFailure(dbfailure::Kind kind, bool main, sqlite3 *waitedOn, bool reads)
{
    if (t_quiet > 0)
        return;
    ++t_failures;
    t_lastKind = kind;
    if (!main)
        return; // the file library's worker tells its own failures
    openAction();
    if (kind == dbfailure::Kind::Busy)
        stopWaitingInAction(waitedOn);
    if (reads)
        noteActionReadFailed(kind);
}

// The mark changed: the shell is told on the main thread.
void tellMarkChanged(bool damaged)
{
    if (onMainThread())
        emit DamageMark::instance()->changed(damaged);
    else if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [damaged] { emit DamageMark::instance()->changed(damaged); },
                                  Qt::QueuedConnection);
}

void markDamaged(sqlite3 *handle, const QString &file, int code)
{
    bool first = false;
    {
        QMutexLocker lock(&shared().mutex);
        if (shared().damagedFile != file) {
            shared().damagedFile = file;
            shared().damageTold = false;
            first = true;
        }
    }
    g_damaged = true;
    refuseWritesOn(handle);
    if (first) {
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:the company database %s is damaged (SQLite code %d): it is not "
                        "written again in this session", file.toUtf8().constData(), code);
        tellMarkChanged(true);
    }
    if (onMainThread()) {
        refuseWritesOn(sqliteHandle(g_workDb));
        openAction(); // told when the action ends
    } else {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
            refuseWritesOn(sqliteHandle(g_workDb));
            tellDamageIfDue();
        }, Qt::QueuedConnection);
    }
}

} // namespace

void damageFound(const QSqlDatabase &db, const QString &what)
{
    sqlite3 *handle = sqliteHandle(db);
    const QString file = fileOf(handle);
    if (!handle || file.isEmpty() || !onMainThread())
        return;
    {
        QMutexLocker lock(&shared().mutex);
        if (file != shared().workFile)
            return;
    }
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:the page check found %s", what.toUtf8().constData());
    markDamaged(handle, file, SQLITE_CORRUPT);
}

void workDatabaseOpened(const QSqlDatabase &db)
{
    const QString file = fileOf(sqliteHandle(db));
    {
        QMutexLocker lock(&shared().mutex);
        shared().workFile = file;
        shared().damagedFile.clear();
        shared().damageTold = false;
    }
    const bool wasDamaged = g_damaged.exchange(false);
    if (wasDamaged)
        tellMarkChanged(false);
    if (onMainThread()) {
        g_action.fastFailing = nullptr; // the connection it named is gone
        if (sqlite3 *handle = sqliteHandle(db))
            sqlite3_set_authorizer(handle, &watchWrites, nullptr);
    }
}

void setOwnReadersLetGo(void (*letGo)())
{
    g_letOwnReadersGo = letGo;
}

void noteFailure(sqlite3 *handle, int code, bool reads)
{
    dbfailure::Kind kind = dbfailure::fromSqliteCode(code);
    if (!handle || kind == dbfailure::Kind::None)
        return;
    t_lastHandle = handle;
    t_lastNoted = kind;
    const bool main = onMainThread();
    sqlite3 *work = main ? sqliteHandle(g_workDb) : nullptr;
    const QString file = fileOf(handle);
    {
        QMutexLocker lock(&shared().mutex);
        if (handle == work && !file.isEmpty())
            shared().workFile = file;
        else if (file.isEmpty() || file != shared().workFile)
            return; // another file: the template, a backup being checked
    }
    // A write the authorizer refused is no new damage.
    if (kind == dbfailure::Kind::Damaged && (code & 0xff) != SQLITE_AUTH)
        markDamaged(handle, file, code);
    countFailure(kind, main, handle == work ? handle : nullptr, reads);
}

void readFailedBeside(dbfailure::Kind kind)
{
    if (!onMainThread())
        return;
    if (kind == dbfailure::Kind::None)
        kind = dbfailure::Kind::Other;
    if (g_damaged && kind == dbfailure::Kind::Other)
        kind = dbfailure::Kind::Damaged;
    // A damaged file is told once a session, whoever found it.
    if (kind == dbfailure::Kind::Damaged) {
        tellDamageIfDue();
        return;
    }
    if (g_telling)
        showReadFailure(kind, g_workDb.databaseName());
}

void noteShortRead(const char *what, qint64 promised, qint64 read)
{
    dbfailure::Kind kind = g_damaged ? dbfailure::Kind::Damaged : dbfailure::Kind::Other;
    // A statement of this action that failed (another program holds the file) cut it short.
    if (kind == dbfailure::Kind::Other && onMainThread() && g_action.open && g_action.readFailed)
        kind = dbfailure::firstKnown(g_action.readKind, kind);
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s gave %lld rows of the %lld counted%s", what ? what : "a reading",
                    static_cast<long long>(read), static_cast<long long>(promised),
                    kind == dbfailure::Kind::Damaged ? " (the company database is damaged)" : "");
    countFailure(kind, onMainThread(), nullptr, true);
}

int busyWaitMs()
{
    sqlite3 *work = sqliteHandle(g_workDb);
    return work ? busyWaitOf(work) : 0;
}

DamageMark *DamageMark::instance()
{
    // Made on the main thread: the mark is told there only.
    static DamageMark *mark = new DamageMark;
    return mark;
}

dbfailure::Kind lastNotedFailure(sqlite3 *handle)
{
    return handle && handle == t_lastHandle ? t_lastNoted : dbfailure::Kind::None;
}

void noteFailure(const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    // A query on a closed connection fails without an error of its own.
    if (!query.driver() || (error.type() == QSqlError::NoError && query.driver()->isOpen()))
        return;
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (!ok) {
        // No SQLite code: the work connection is closed (the program is ending) or never
        // opened. Nothing is known of the file, but the reading failed all the same.
        if (onMainThread() && t_quiet == 0 && query.driver() == g_workDb.driver()) {
            ++t_failures;
            t_lastKind = dbfailure::Kind::Other;
        }
        return;
    }
    const QVariant driverHandle = query.driver()->handle();
    if (!driverHandle.isValid() || qstrcmp(driverHandle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *handle = *static_cast<sqlite3 *const *>(driverHandle.constData());
    // A statement that did not compile has not written anything: it counts as a read.
    bool reads = true;
    if (const QSqlResult *result = query.result()) {
        const QVariant statement = result->handle();
        if (statement.isValid() && qstrcmp(statement.typeName(), "sqlite3_stmt*") == 0) {
            if (sqlite3_stmt *s = *static_cast<sqlite3_stmt *const *>(statement.constData()))
                reads = sqlite3_stmt_readonly(s) != 0;
        }
    }
    noteFailure(handle, code, reads);
}

bool isDamaged()
{
    return g_damaged;
}

QString damagedFile()
{
    QMutexLocker lock(&shared().mutex);
    return shared().damagedFile;
}

bool writesRefused(const QSqlDatabase &db, const char *what)
{
    if (!g_damaged)
        return false;
    sqlite3 *handle = sqliteHandle(db);
    const QString file = handle ? fileOf(handle) : QFileInfo(db.databaseName()).absoluteFilePath();
    if (file != damagedFile())
        return false;
    // The caller's thread uses the connection: from now on it refuses every writing statement
    // (the file library's worker has a connection of its own; one opened again refuses too).
    refuseWritesOn(handle);
    if (what)
        LOG_PROCESS("Refused:%s: the company database %s is damaged", what, file.toUtf8().constData());
    return true;
}

ReadWatch::ReadWatch() : m_start(t_failures) {}

bool ReadWatch::failed() const
{
    return t_failures != m_start;
}

dbfailure::Kind ReadWatch::cause() const
{
    if (!failed())
        return dbfailure::Kind::None;
    return t_lastKind;
}

QuietFailures::QuietFailures() { ++t_quiet; }
QuietFailures::~QuietFailures() { --t_quiet; }

void setTelling(bool on)
{
    g_telling = on;
    if (on)
        tellDamageIfDue();
}

void causeTold(dbfailure::Kind kind)
{
    if (g_telling_now || kind == dbfailure::Kind::None || !onMainThread())
        return;
    if (kind == dbfailure::Kind::Damaged) {
        QMutexLocker lock(&shared().mutex);
        shared().damageTold = true;
    }
    openAction();
    g_action.told = true;
}

} // namespace dbhealth
