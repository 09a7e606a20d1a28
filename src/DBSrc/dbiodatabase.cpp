#include "DBSrc/dbiodatabase.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/companyfile.h"
#include "DBSrc/dbfailure.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/schema/dbschema.h"
#include "DBSrc/sqlitestatement.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/constants.h"
#include "platform/files/durablefile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QVariant>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kIODBUrl = QStringLiteral("IODBUrl");

using companyfile::withReadConnection;

QString privateName(const char *what)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(what), QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// What a page-by-page check of a database found.
enum class PageCheck { Sound, Damaged, Unreadable };

// What a check found, as the user is told it (the driver's and the check's own words go to the
// log): the pages it names, else how many problems.
QString describeProblems(const QStringList &problems)
{
    static const QRegularExpression pageNumber(QStringLiteral("\\bpage (\\d+)"), QRegularExpression::CaseInsensitiveOption);
    QStringList pages;
    for (const QString &line : problems) {
        QRegularExpressionMatchIterator it = pageNumber.globalMatch(line);
        while (it.hasNext()) {
            const QString page = it.next().captured(1);
            if (!pages.contains(page) && pages.size() < 3)
                pages.append(page);
        }
    }
    if (!pages.isEmpty())
        return QStringLiteral("检查发现第%1页已损坏").arg(pages.join(QStringLiteral("、")));
    return QStringLiteral("检查发现%1处数据不一致").arg(qMax(1, int(problems.size())));
}

// Runs PRAGMA quick_check (or the stricter integrity_check) on db, which is open: the first
// problems it names go to *damage (for the log), what they say for the user to *described; why a
// check that could not run failed to *cause.
PageCheck checkPages(QSqlDatabase &db, bool integrity, QString *damage, QString *described = nullptr,
                     dbfailure::Kind *cause = nullptr)
{
    QString unused;
    if (!described)
        described = &unused;
    QSqlQuery query(db);
    auto failed = [&query, damage, described, cause] {
        const int code = query.lastError().nativeErrorCode().toInt();
        *damage = query.lastError().text();
        if (cause)
            *cause = dbfailure::fromSqliteCode(code);
        const bool damaged = (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
        *described = damaged ? QStringLiteral("检查时文件无法读取") : QString();
        return damaged ? PageCheck::Damaged : PageCheck::Unreadable;
    };
    // The first few problems name the damage; a damaged file has no need of all of them.
    if (!query.exec(integrity ? QStringLiteral("PRAGMA integrity_check(5)") : QStringLiteral("PRAGMA quick_check(5)")))
        return failed();
    QStringList problems;
    while (query.next()) {
        // "*** in database main ***" heads the lines of a damaged file: the lines after it name the damage.
        for (const QString &line : query.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.startsWith(QLatin1String("*** in database")))
                problems.append(line.trimmed());
        }
    }
    if (query.lastError().isValid())
        return failed();
    if (problems != QStringList{QStringLiteral("ok")}) {
        *damage = problems.isEmpty() ? QStringLiteral("no answer") : problems.join(QStringLiteral("; "));
        *described = describeProblems(problems);
        return PageCheck::Damaged;
    }
    return PageCheck::Sound;
}

// The bytes the thread `thread` of this process has read so far (rchar of its io counters); -1
// where it is not known.
qint64 bytesReadBy(long thread)
{
    QFile io(QStringLiteral("/proc/self/task/%1/io").arg(thread));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

long currentThreadId()
{
    return long(::syscall(SYS_gettid));
}

// The first value of sql on db (a text bound to its one parameter, when given); -1 when the
// statement fails or gives no number.
qint64 firstNumber(sqlite3 *db, const char *sql, const QByteArray &bound = QByteArray())
{
    sqlite3_stmt *statement = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
        && (bound.isNull() || sqlite3_bind_text(statement, 1, bound.constData(), bound.size(), SQLITE_TRANSIENT) == SQLITE_OK)
        && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// Follows a page check (PRAGMA quick_check or integrity_check) of an open database for a bar.
// SQLite checks in two parts. It first walks every page of every tree within one step of its
// program, reporting nothing meanwhile: the meter follows the bytes the checking thread reads
// against the file's size. Then it reads each table's rows again, checking each row's columns
// and, in an integrity check, finding the row in every index of its table: steps of its program,
// which the meter counts (sqlite3_progress_handler) against an estimate of them. Per row SQLite
// runs about 3 steps and one per column, and about 5 more per index in an integrity check; a
// table of the program's holds about as many rows as its largest rowid. On a file in the system's
// cache the walk is about a tenth of an integrity check and two fifths of a quick check.
//
// The fraction only grows, and stays below 1 until the check has ended: rows the estimate does
// not know of (a table the program does not have) slow the bar near its end instead of holding
// it full while the check goes on.
class CheckMeter
{
public:
    CheckMeter(qint64 fileBytes, bool integrity) : m_fileBytes(fileBytes), m_walkShare(integrity ? 0.1 : 0.4), m_integrity(integrity)
    {
    }

    // On the checking thread, on the connection that checks, right before the check.
    void begin(sqlite3 *db)
    {
        // The estimate waits for no other program's lock: where one holds the file the check
        // that follows waits for it, once.
        const qint64 busyWaitMs = firstNumber(db, "PRAGMA busy_timeout");
        sqlite3_busy_timeout(db, 0);
        m_estimate = estimateSteps(db);
        sqlite3_busy_timeout(db, int(qMax<qint64>(0, busyWaitMs)));
        const long thread = currentThreadId();
        m_readAtBegin = bytesReadBy(thread);
        m_thread = thread;
        sqlite3_progress_handler(db, kStepsPerCall, &CheckMeter::onSteps, this);
    }
    // On the checking thread once the check has ended.
    void end(sqlite3 *db)
    {
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        m_ended = true;
    }

    // How far the check has come, 0 to 1 (1 once it has ended). On one thread only (the one
    // that shows it), any time: before, while and after the check runs.
    double fraction()
    {
        if (m_ended)
            return 1.0;
        double now = 0;
        const qint64 steps = m_steps;
        if (steps == 0) {
            const long thread = m_thread;
            const qint64 atBegin = m_readAtBegin;
            const qint64 read = thread ? bytesReadBy(thread) : -1;
            if (atBegin >= 0 && read >= atBegin && m_fileBytes > 0)
                now = m_walkShare * qMin(1.0, double(read - atBegin) / double(m_fileBytes));
        } else {
            const double rows = double(steps) / double(qMax<qint64>(1, m_estimate));
            // Near the end of the estimate the bar slows down, so that it never stands full.
            const double shown = rows <= 0.95 ? rows : 0.95 + 0.05 * (1.0 - std::exp(-(rows - 0.95) / 0.05));
            now = m_walkShare + (1.0 - m_walkShare) * shown;
        }
        m_shown = qMax(m_shown, qMin(now, 0.999));
        return m_shown;
    }

private:
    static constexpr int kStepsPerCall = 1000;

    static int onSteps(void *meter)
    {
        static_cast<CheckMeter *>(meter)->m_steps += kStepsPerCall;
        return 0; // the check goes on
    }

    // The steps the row part of the check takes, from the program's tables in the file. Only
    // names of the program's schema go into a statement; the file's own names are bound.
    qint64 estimateSteps(sqlite3 *db) const
    {
        qint64 steps = 0;
        for (const QString &table : dbSchema::tableNames()) {
            const QByteArray name = table.toUtf8();
            const qint64 found = firstNumber(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? "
                                                 "COLLATE NOCASE AND sql NOT LIKE 'CREATE VIRTUAL%'",
                                             name);
            if (found < 0)
                break; // the file cannot be read now (another program holds it): the check says why
            if (found != 1)
                continue; // not in the file, or no table of rows (a view, a virtual table)
            const qint64 rows = firstNumber(db, QByteArray("SELECT max(rowid) FROM \"" + name + "\"").constData());
            if (rows <= 0)
                continue;
            const qint64 columns = qMax<qint64>(0, firstNumber(db, "SELECT count(*) FROM pragma_table_info(?)", name));
            const qint64 indexes = m_integrity ? qMax<qint64>(0, firstNumber(db, "SELECT count(*) FROM pragma_index_list(?)", name)) : 0;
            steps += rows * (3 + columns + 5 * indexes);
        }
        return steps;
    }

    const qint64 m_fileBytes;
    const double m_walkShare;
    const bool m_integrity;
    std::atomic<qint64> m_estimate{0};
    std::atomic<qint64> m_readAtBegin{-1};
    std::atomic<long> m_thread{0};
    std::atomic<qint64> m_steps{0};
    std::atomic<bool> m_ended{false};
    double m_shown = 0;
};

// checkPages, with its progress followed by meter.
PageCheck checkPagesMetered(QSqlDatabase &db, bool integrity, CheckMeter &meter, QString *damage, QString *described = nullptr,
                            dbfailure::Kind *cause = nullptr)
{
    sqlite3 *handle = sqliteHandle(db);
    if (handle)
        meter.begin(handle);
    const PageCheck check = checkPages(db, integrity, damage, described, cause);
    if (handle)
        meter.end(handle);
    return check;
}

// The database file of db read through the handle SQLite holds it by (the one that carries the
// connection's locks), never opened again by its name: closing another descriptor of the file
// would end every lock of this process on it. Null where db has no file open.
durablefile::HeldFile heldFileOf(sqlite3 *db)
{
    sqlite3_file *file = nullptr;
    sqlite3_int64 size = 0;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return {};
    durablefile::HeldFile held;
    held.size = qint64(size);
    held.read = [file, size](char *buffer, qint64 wanted, qint64 offset) -> qint64 {
        const qint64 n = qMin(wanted, qint64(size) - offset);
        if (n <= 0)
            return 0;
        errno = 0;
        if (file->pMethods->xRead(file, buffer, int(n), sqlite3_int64(offset)) != SQLITE_OK) {
            if (errno == 0)
                errno = EIO;
            return -1;
        }
        return n;
    };
    return held;
}

// An exclusive lock on the file at path, on a connection of its own, for as long as it lives: no
// other program is in the middle of a read or a write of the file while it is moved aside (its
// write would be cut off and its journal taken along with the file). A holder is waited for as long
// as the work connection waits for one.
class ExclusiveHold
{
public:
    ExclusiveHold() = default;
    ExclusiveHold(const ExclusiveHold &) = delete;
    ExclusiveHold &operator=(const ExclusiveHold &) = delete;
    ~ExclusiveHold() { release(); }

    // False only when another program holds the file; a file that cannot be locked for another
    // cause (read-only, say) is moved as before, unlocked.
    bool take(const QString &path, int busyWaitMs)
    {
        release();
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            release();
            return true;
        }
        sqlite3_busy_timeout(m_db, qMax(0, busyWaitMs));
        const int code = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) & 0xff;
        m_held = code == SQLITE_OK;
        if (m_held)
            return true;
        release();
        return code != SQLITE_BUSY && code != SQLITE_LOCKED;
    }
    // The file as the lock holds it; null while no lock is held.
    durablefile::HeldFile file() const { return m_held ? heldFileOf(m_db) : durablefile::HeldFile(); }
    void release()
    {
        if (m_db && m_held)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (m_db)
            sqlite3_close(m_db);
        m_db = nullptr;
        m_held = false;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};

// Runs work on a thread of its own (which makes and uses its own connections, never the work
// connection); on the calling thread `tick` runs every 50 ms until the work ends. On the
// application's thread the wait is an event loop of its own that lets the user's input wait
// (common/LongWork.h): the caller's windows are drawn, its timers and replies run, while a
// press, key or close request stays in the window system's queue; the caller's long work holds
// it for its end. The wait never ends before the work: an application told to quit meanwhile
// quits once the work has ended.
template <typename Work>
auto runBeside(Work work, const std::function<void()> &tick) -> decltype(work())
{
    decltype(work()) result{};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = work();
        done = true;
    });
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        QEventLoop loop;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            if (tick)
                tick();
            if (done.load())
                loop.quit();
        });
        timer.start(50);
        while (!done.load()) {
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            // An application that is quitting ends every event loop at once: its events, but for
            // the user's input, are handled here until the work has ended.
            if (!done.load()) {
                longwork::letPaint();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    } else {
        while (!done.load()) {
            if (tick)
                tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    worker.join();
    return result;
}

} // namespace

dbIODatabase::dbIODatabase(QObject *parent) : QObject(parent) {}

QString dbIODatabase::getFileUrl()
{
    LOG_START("%s", "");
    const QString folder = dbFileUrlTable::getValue(kIODBUrl);
    LOG_END("Return:%s", folder.toUtf8().constData());
    return folder;
}

bool dbIODatabase::updateFileUrl(const QString &folder)
{
    LOG_START("Param:%s", folder.toUtf8().constData());
    const bool ok = dbFileUrlTable::setValue(kIODBUrl, folder);
    LOG_END("%s", "");
    return ok;
}

QStringList dbIODatabase::getTableNameInDatabase(const QString &path, const QString &connectionName)
{
    LOG_START("Param:%s", path.toUtf8().constData());
    const QStringList names = withReadConnection(path, connectionName, [](QSqlDatabase &db) -> QStringList {
        QStringList result;
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("  SELECT name                   FROM sqlite_master         WHERE type = 'table'  "
                                      "   ORDER BY name               "))) {
            while (query.next())
                result.append(query.value(0).toString());
        }
        return result;
    });
    LOG_END("Return:%s", QByteArray::number(names.size()).constData());
    return names;
}

bool dbIODatabase::isSameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

void dbIODatabase::forget()
{
    m_cause = writecause::Cause::None;
    m_causePath.clear();
    m_keptCopy.clear();
    m_removedCopies.clear();
    m_backupCompany.clear();
    m_fileVersion.clear();
    m_damage.clear();
    m_damageText.clear();
    m_readCause = dbfailure::Kind::None;
    m_unfinishedFile.clear();
    m_unfinished = companyfile::Settled();
}

bool dbIODatabase::settle(const QString &path)
{
    const companyfile::Settled settled = companyfile::settleUnfinishedWrite(path);
    if (!settled.refused())
        return true;
    m_unfinishedFile = path;
    m_unfinished = settled;
    return false;
}

dbIODatabase::Result dbIODatabase::refuseWrite(Result result, const QString &path, qint64 bytesNeeded, int savedErrno)
{
    m_cause = writecause::diagnose(path, bytesNeeded, savedErrno);
    m_causePath = path;
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "%s cannot be written (errno %d): %s", path.toUtf8().constData(), savedErrno,
                    writecause::userText(m_cause, path).toUtf8().constData());
    return result;
}

dbIODatabase::Result dbIODatabase::checkBackup(const QString &path)
{
    forget();
    LOG_START("Param:%s", path.toUtf8().constData());
    if (!settle(path)) {
        LOG_END("Return:%s", "a write cut off waits beside it");
        return UnfinishedWrite;
    }
    if (companyfile::stateOf(path) != companyfile::FileState::Present) {
        LOG_END("Return:%s", "no database file");
        return NotDatabase;
    }
    static const AppConfig noLogin;
    const AppConfig &config = g_appConfig ? *g_appConfig : noLogin;
    const Result result = withReadConnection(path, privateName("backup"), [this, &config](QSqlDatabase &db) {
        const companyfile::OpenCheck check = companyfile::checkOpened(db, config.version);
        if (check.kind == companyfile::OpenCheck::NewerVersion) {
            m_fileVersion = check.fileVersion;
            return NewerVersion;
        }
        if (!check.isSound()) {
            m_damage = check.kind == companyfile::OpenCheck::MissingTable ? check.table : check.detail;
            return NotDatabase;
        }
        const companyfile::Owner owner = companyfile::ownerOf(db);
        if (!owner.readable)
            return NotDatabase;
        if (!companyfile::belongsTo(owner, config)) {
            m_backupCompany = companyfile::describe(owner);
            return ForeignCompany;
        }
        return Ok;
    }, NotDatabase);
    LOG_END("Return:%d", int(result));
    return result;
}

dbIODatabase::Result dbIODatabase::refusesBackup()
{
    forget();
    const QString work = g_workDb.databaseName();
    if (!dbhealth::isDamaged() || !isSameFile(dbhealth::damagedFile(), work))
        return Ok;
    m_damage = QStringLiteral("marked damaged this session");
    m_damageText = QStringLiteral("本次运行中读取该文件时已发现损坏");
    LOG_PROCESS("Refused:no backup of %s, it is marked damaged", work.toUtf8().constData());
    return Damaged;
}

dbIODatabase::Result dbIODatabase::exportDatabase(const QString &target, const Progress &progress, const Progress &checkProgress)
{
    const QString work = g_workDb.databaseName();
    LOG_START("Param:%s", target.toUtf8().constData());
    // A file found damaged this session is no backup, whatever a check of it would say now.
    if (refusesBackup() == Damaged) {
        LOG_END("Return:%s", "marked damaged");
        return Damaged;
    }
    if (isSameFile(target, work)) {
        LOG_END("Return:%s", "same file");
        return SameFile;
    }
    // A place that cannot be written is named at once, not after the check of a large database.
    const QString partial = target + QStringLiteral(".partial");
    {
        QFile probe(partial);
        if (!probe.open(QIODevice::WriteOnly)) {
            const Result refused = refuseWrite(CannotWrite, target, 0, errno);
            LOG_END("Return:%d", int(refused));
            return refused;
        }
    }
    const qint64 size = QFileInfo(work).size();
    // Another program's lock is waited for as long as the work connection waits, once an action.
    const int busyWaitMs = dbhealth::busyWaitMs();
    CheckMeter meter(size, false);
    auto showCheck = [&] {
        if (checkProgress)
            checkProgress(qint64(meter.fraction() * double(size)), size);
    };
    std::atomic<bool> copying{false};
    std::atomic<qint64> copiedSoFar{0};
    const Result result = runBeside(
        [&] {
            return withReadConnection(work, privateName("export"), [&](QSqlDatabase &db) {
                if (sqlite3 *handle = sqliteHandle(db))
                    sqlite3_busy_timeout(handle, busyWaitMs);
                // One read transaction from the check to the end of the copy: no other program
                // commits a write in between, so the file copied is the file checked.
                QSqlQuery(db).exec(QStringLiteral("BEGIN"));
                Result copiedResult = Ok;
                const PageCheck check = checkPagesMetered(db, false, meter, &m_damage, &m_damageText, &m_readCause);
                if (check != PageCheck::Sound) {
                    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "the work database fails its check: %s",
                                    m_damage.toUtf8().constData());
                    copiedResult = check == PageCheck::Damaged ? Damaged : CannotOpen;
                } else {
                    copying = true;
                    int savedErrno = 0;
                    // Through the connection's own handle: the read lock stays on the file to
                    // the end (and every other lock of this process on it).
                    const durablefile::HeldFile held = heldFileOf(sqliteHandle(db));
                    const qint64 copied = durablefile::copy(held, partial, [&](qint64 done, qint64) { copiedSoFar = done; },
                                                            &savedErrno);
                    if (copied == durablefile::kSourceFailed)
                        copiedResult = CannotOpen;
                    else if (copied == durablefile::kTargetFailed)
                        copiedResult = refuseWrite(CannotWrite, target, held.size, savedErrno);
                    else if (copied != held.size)
                        copiedResult = refuseWrite(ShortCopy, target, held.size - copied, savedErrno);
                    else if (!durablefile::replaceByRename(partial, target, &savedErrno))
                        copiedResult = refuseWrite(CannotWrite, target, 0, savedErrno);
                }
                QSqlQuery(db).exec(QStringLiteral("COMMIT"));
                return copiedResult;
            }, CannotOpen);
        },
        [&] {
            if (!copying)
                showCheck();
            else if (progress)
                progress(copiedSoFar, size);
        });
    if (copying) {
        showCheck();
        if (progress)
            progress(copiedSoFar, size);
    }
    if (result != Ok)
        QFile::remove(partial);
    // A damaged work database is no longer written this session, as if a statement had met the
    // damage.
    if (result == Damaged)
        dbhealth::damageFound(g_workDb, m_damage);
    LOG_END("Return:%d", int(result));
    return result;
}

dbIODatabase::Result dbIODatabase::restoreDatabase(const QString &source, const Progress &progress, const Progress &checkProgress)
{
    const QString work = g_workDb.databaseName();
    LOG_START("Param:%s", source.toUtf8().constData());
    forget();
    if (isSameFile(source, work)) {
        LOG_END("Return:%s", "same file");
        return SameFile;
    }
    Result result = checkBackup(source);
    if (result != Ok) {
        LOG_END("Return:%d", int(result));
        return result;
    }
    // The copy lies beside the work database so that the final step is a rename. What SQLite
    // left beside an earlier copy of that name belongs to none: set aside, never played into this one.
    const QString incoming = companyfile::restoringPath(work);
    const qint64 size = QFileInfo(source).size();
    int savedErrno = 0;
    if (!companyfile::setCompanionsAside(incoming, nullptr, &savedErrno)) {
        result = refuseWrite(CannotWrite, incoming, 0, savedErrno);
        LOG_END("Return:%s", "a journal beside the copy's name cannot be set aside");
        return result;
    }
    // The copy and its check run beside the window, with a connection of their own to the copy:
    // what is checked is what will be the company database, the copy, not the chosen file.
    std::atomic<qint64> copiedSoFar{0};
    std::atomic<bool> checking{false};
    CheckMeter meter(size, true);
    QString damage;
    struct CopyAndCheck
    {
        qint64 copied = 0;
        int savedErrno = 0;
        PageCheck check = PageCheck::Unreadable;
    };
    const CopyAndCheck done = runBeside(
        [&] {
            CopyAndCheck outcome;
            outcome.copied = durablefile::copy(source, incoming, [&](qint64 bytes, qint64) { copiedSoFar = bytes; },
                                               &outcome.savedErrno);
            if (outcome.copied != size)
                return outcome;
            checking = true;
            outcome.check = withReadConnection(
                incoming, privateName("restore"),
                [&](QSqlDatabase &db) { return checkPagesMetered(db, true, meter, &damage); }, PageCheck::Unreadable);
            return outcome;
        },
        [&] {
            if (!checking) {
                if (progress)
                    progress(copiedSoFar, size);
            } else if (checkProgress) {
                checkProgress(qint64(meter.fraction() * double(size)), size);
            }
        });
    if (done.copied != size) {
        if (progress && done.copied > 0)
            progress(done.copied, size);
        savedErrno = done.savedErrno;
        result = done.copied == durablefile::kSourceFailed   ? CannotOpen
                 : done.copied == durablefile::kTargetFailed ? refuseWrite(CannotWrite, incoming, size, savedErrno)
                                                             : refuseWrite(ShortCopy, incoming, size - done.copied, savedErrno);
        QFile::remove(incoming);
        LOG_END("Return:%s", "copy failed");
        return result;
    }
    if (progress)
        progress(size, size);
    if (checkProgress)
        checkProgress(size, size);
    const PageCheck check = done.check;
    if (check != PageCheck::Sound) {
        QFile::remove(incoming);
        m_damage = damage;
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "copy refused: %s", damage.toUtf8().constData());
        LOG_END("Return:%s", "copy is no sound database");
        return NotDatabase;
    }
    result = checkBackup(incoming);
    if (result != Ok) {
        QFile::remove(incoming);
        LOG_END("Return:%d", int(result));
        return result;
    }

    const QString kept = companyfile::newKeptCopyPath(work);
    const int busyWaitMs = dbhealth::busyWaitMs();
    const bool wasOpen = g_workDb.isOpen();
    g_workDb.close();
    bool linked = false;
    ExclusiveHold hold;
    // What SQLite keeps beside the work database belongs to the file that is kept: a write cut
    // off is rolled back first, and what stays beside it goes with the kept copy (beside the
    // restored file it would be played into that). Another program that holds the file keeps it.
    if (!settle(work)) {
        result = UnfinishedWrite;
    } else if (!hold.take(work, busyWaitMs)) {
        m_cause = writecause::Cause::InUse;
        m_causePath = work;
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "%s", "another program holds the company database: it is not replaced");
        result = CannotReplace;
    } else if (!durablefile::keepAs(work, kept, hold.file(), &savedErrno, &linked)) {
        result = refuseWrite(CannotWrite, kept, QFileInfo(work).size(), savedErrno);
    } else if (!companyfile::moveCompanions(work, kept, &savedErrno)) {
        result = refuseWrite(CannotWrite, kept, 0, savedErrno);
        companyfile::moveCompanions(kept, work);
        QFile::remove(kept); // another name of the database that stays
    } else if (!companyfile::moveWithCompanions(incoming, work, &savedErrno)) {
        result = refuseWrite(CannotReplace, work, 0, savedErrno);
        companyfile::moveCompanions(kept, work);
        QFile::remove(kept); // another name of the database that stays
    } else if (!g_workDb.open()) {
        // The new file does not open here: the old one goes back under the name, in one step.
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "restored file does not open: %s",
                        g_workDb.lastError().text().toUtf8().constData());
        result = CannotReplace;
        if (!companyfile::moveWithCompanions(kept, work, &savedErrno))
            LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "the replaced database stays as %s (errno %d)", kept.toUtf8().constData(),
                            savedErrno);
    }
    hold.release();
    QFile::remove(incoming);
    // The connection stands on a file again (the restored one, or the old one back): the session
    // judges it afresh, whatever the file it replaced had shown.
    if (result != Ok) {
        if (wasOpen && !g_workDb.isOpen() && g_workDb.open())
            dbhealth::workDatabaseOpened(g_workDb);
        LOG_END("Return:%d", int(result));
        return result;
    }
    dbhealth::workDatabaseOpened(g_workDb);
    // The replaced database now has no other name: as private as the company database is.
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_keptCopy = kept;
    m_removedCopies = companyfile::trimKeptCopies(work);
    LOG_PROCESS("the replaced database is kept as %s (%s)", kept.toUtf8().constData(), linked ? "link" : "copy");
    for (const QString &removed : m_removedCopies)
        LOG_PROCESS("an older kept copy was removed: %s", removed.toUtf8().constData());
    LOG_END("Return:%s", "ok");
    return Ok;
}
