#include "DBSrc/dbiodatabase.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/companyfile.h"
#include "DBSrc/dbfailure.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/sqlitestatement.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "platform/files/durablefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <sqlite3.h>
#include <thread>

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

// The bytes this process has read so far (rchar of /proc/self/io); -1 where it is not known.
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Follows a page check of the file at path: the check reads every page about once, and SQLite
// reports nothing while one runs, so its progress is what the process has read since it began
// against the file's bytes.
class CheckProgress
{
public:
    CheckProgress(const QString &path, const dbIODatabase::Progress &progress)
        : m_total(QFileInfo(path).size()), m_start(bytesReadSoFar()), m_progress(progress)
    {
    }
    void tick() const
    {
        if (!m_progress)
            return;
        const qint64 now = m_start < 0 ? -1 : bytesReadSoFar();
        m_progress(now < 0 ? 0 : qBound<qint64>(0, now - m_start, m_total), m_total);
    }
    void done() const
    {
        if (m_progress)
            m_progress(m_total, m_total);
    }

private:
    qint64 m_total;
    qint64 m_start;
    dbIODatabase::Progress m_progress;
};

// Runs work on a thread of its own (which makes and uses its own connections); on the calling
// thread `tick` runs every 50 ms until the work ends, so that the caller's window is drawn again
// while a long check runs.
template <typename Work>
auto runBeside(Work work, const std::function<void()> &tick) -> decltype(work())
{
    decltype(work()) result{};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = work();
        done = true;
    });
    do {
        if (tick)
            tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (!done.load());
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
    const CheckProgress checking(work, checkProgress);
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
                const PageCheck check = checkPages(db, false, &m_damage, &m_damageText, &m_readCause);
                if (check != PageCheck::Sound) {
                    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "the work database fails its check: %s",
                                    m_damage.toUtf8().constData());
                    copiedResult = check == PageCheck::Damaged ? Damaged : CannotOpen;
                } else {
                    copying = true;
                    int savedErrno = 0;
                    const qint64 copied = durablefile::copy(work, partial, [&](qint64 done, qint64) { copiedSoFar = done; },
                                                            &savedErrno);
                    if (copied == durablefile::kSourceFailed)
                        copiedResult = CannotOpen;
                    else if (copied == durablefile::kTargetFailed)
                        copiedResult = refuseWrite(CannotWrite, target, size, savedErrno);
                    else if (copied != size)
                        copiedResult = refuseWrite(ShortCopy, target, size - copied, savedErrno);
                    else if (!durablefile::replaceByRename(partial, target, &savedErrno))
                        copiedResult = refuseWrite(CannotWrite, target, 0, savedErrno);
                }
                QSqlQuery(db).exec(QStringLiteral("COMMIT"));
                return copiedResult;
            }, CannotOpen);
        },
        [&] {
            if (!copying)
                checking.tick();
            else if (progress)
                progress(copiedSoFar, size);
        });
    if (copying) {
        checking.done();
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
    const qint64 copied = durablefile::copy(source, incoming, progress, &savedErrno);
    if (copied != size) {
        result = copied == durablefile::kSourceFailed   ? CannotOpen
                 : copied == durablefile::kTargetFailed ? refuseWrite(CannotWrite, incoming, size, savedErrno)
                                                        : refuseWrite(ShortCopy, incoming, size - copied, savedErrno);
        QFile::remove(incoming);
        LOG_END("Return:%s", "copy failed");
        return result;
    }
    // What is checked is what will be the company database: the copy, not the chosen file.
    QString damage;
    const CheckProgress checking(incoming, checkProgress);
    const PageCheck check = runBeside(
        [&] {
            return withReadConnection(incoming, privateName("restore"),
                                      [&](QSqlDatabase &db) { return checkPages(db, true, &damage); }, PageCheck::Unreadable);
        },
        [&checking] { checking.tick(); });
    checking.done();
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
    const bool wasOpen = g_workDb.isOpen();
    g_workDb.close();
    bool linked = false;
    // What SQLite keeps beside the work database belongs to the file that is kept: a write cut
    // off is rolled back first, and what stays beside it goes with the kept copy (beside the
    // restored file it would be played into that).
    if (!settle(work)) {
        result = UnfinishedWrite;
    } else if (!durablefile::keepAs(work, kept, &savedErrno, &linked)) {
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
