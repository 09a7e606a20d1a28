#include "companydatabase.h"

#include "DBSrc/companyfile.h"
#include "DBSrc/cupdatedatabase.h"
#include "DBSrc/dbhealth.h"
#include "InterfaceHttps/loginhousekeeping.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "platform/files/regularfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace companydb {

QString databaseFilePath(const QString &companyCode)
{
    // The code names a file: only letters and digits are ever taken.
    if (!isValidCompanyCode(companyCode))
        return QString();
    return getDataFolderPath() + DB_BASE_NAME + QLatin1Char('_') + companyCode + QLatin1Char('.') + DB_SUFFIX;
}

QString templateFilePath()
{
    return getInstallFolderPath() + TEMPLATE_DB_FOLDER + DB_FILE_NAME;
}

namespace {

QSqlDatabase workConnection()
{
    if (!QSqlDatabase::contains(QStringLiteral("work")))
        return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("work"));
    return QSqlDatabase::database(QStringLiteral("work"), false);
}

// The file holds at least one table (an empty file would be a database without schema).
bool hasTables(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")) && q.next() && q.value(0).toInt() > 0;
}

QString placeLine(const QString &path)
{
    return QStringLiteral("文件位置：") + QDir::toNativeSeparators(path);
}

bool refuse(OpenRefusal *refusal, const QString &code, const QString &path, const QString &arg1 = QString(),
            const QString &arg2 = QString())
{
    LOG_PROCESS("Error:%s", QStringLiteral("company database %1 refused: %2 %3 %4").arg(path, code, arg1, arg2).toUtf8().constData());
    if (refusal) {
        refusal->code = code;
        refusal->arg1 = arg1;
        refusal->arg2 = arg2;
        refusal->text = getMessageText(code, arg1, arg2) + QLatin1Char('\n') + placeLine(path);
    }
    return false;
}

// A write cut off beside the file at `file` could not be rolled back (E0140): its journal or log
// named, and the cause.
bool refuseUnfinished(OpenRefusal *refusal, const QString &file, const companyfile::Settled &settled)
{
    return refuse(refusal, QStringLiteral("E0140"), file, QFileInfo(settled.companion).fileName(),
                  companyfile::unfinishedWriteCauseText(settled.cause));
}

// A failed open or check of the file at path that names no other cause: E0065, with the place.
OpenResult failOpen(OpenRefusal *refusal, QString *error, const QString &path, const QString &why)
{
    if (error && error->isEmpty())
        *error = why;
    refuse(refusal, QStringLiteral("E0065"), path);
    return OpenResult::Failed;
}

// A question with OK and Cancel (Cancel the default), the file's place under its text.
bool ask(const QString &code, const QString &arg1, const QString &arg2, const QString &path)
{
    PromptRequest request;
    request.icon = PromptIcon::Question;
    request.code = code;
    request.arg1 = arg1;
    request.arg2 = arg2;
    request.text = getMessageText(code, arg1, arg2) + QLatin1Char('\n') + placeLine(path);
    request.withCancel = true;
    request.cancelIsDefault = true;
    return showMessage(request) == PROMPT_OK;
}

bool createFromTemplate(const QString &path, QString *error)
{
    const QString tmpl = templateFilePath();
    // A journal left under the name would be played into the new file at its first opening.
    if (!companyfile::setCompanionsAside(path)) {
        if (error)
            *error = QStringLiteral("a journal beside the company's name cannot be set aside");
        return false;
    }
    if (!CUpdateDatabase::createDatabaseFromTemplate(tmpl, path)) {
        if (error)
            *error = QStringLiteral("the template database cannot be copied: ") + tmpl;
        LOG_PROCESS("Error:%s", QStringLiteral("template copy failed: %1").arg(tmpl).toUtf8().constData());
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// A copy of the template that does not open or holds no table goes again, unless SQLite left
// something beside it (which is never deleted, nor left without its file).
void removeFreshCopy(const QString &path)
{
    if (!companyfile::companionsOf(path).isEmpty()) {
        LOG_PROCESS("Error:%s", QStringLiteral("the new company database %1 stays: a journal lies beside it").arg(path).toUtf8().constData());
        return;
    }
    QFile::remove(path);
}

using companyfile::FileState;

// What a killed restore or first copy left beside a usable company database: half-made copies,
// never the only data (the database itself is there), removed. One that SQLite left a journal
// beside is not ours alone: it goes aside with it under a stamped name instead.
void removeHalfMadeCopies(const QString &path)
{
    QStringList leftovers{companyfile::restoringPath(path), companyfile::partialPath(path)};
    const QFileInfo work(path);
    for (const QString &name : work.absoluteDir().entryList({work.fileName() + QStringLiteral(".*.previous.partial")}, QDir::Files))
        leftovers.append(work.absoluteDir().filePath(name));
    for (const QString &leftover : leftovers) {
        if (!companyfile::companionsOf(leftover).isEmpty()) {
            if (!QFileInfo::exists(leftover)) {
                companyfile::setCompanionsAside(leftover);
                continue;
            }
            const QString aside = companyfile::asidePath(leftover, companyfile::stateOf(leftover));
            const bool moved = companyfile::moveWithCompanions(leftover, aside);
            LOG_PROCESS("%s", QStringLiteral("%1 a half-made copy with a journal beside it: %2 -> %3")
                                  .arg(moved ? QStringLiteral("set aside") : QStringLiteral("Error:cannot set aside"), leftover, aside)
                                  .toUtf8()
                                  .constData());
            continue;
        }
        if (!QFileInfo::exists(leftover))
            continue;
        const bool removed = QFile::remove(leftover);
        LOG_PROCESS("%s", QStringLiteral("%1 a half-made copy beside the company database: %2")
                              .arg(removed ? QStringLiteral("removed") : QStringLiteral("Error:cannot remove"), leftover)
                              .toUtf8()
                              .constData());
    }
}

// What an interrupted restore may have left in place of a missing company database: the copy it
// had finished and checked, and the database that earlier versions renamed away first.
QStringList interruptedRestore(const QString &path)
{
    QStringList files;
    for (const QString &file : {companyfile::restoringPath(path), path + QStringLiteral(".previous")}) {
        if (QFileInfo(file).isFile())
            files.append(file);
    }
    return files;
}

enum class Judged { Sound, Unusable, Refused };

// Whether a file passes the checks of an opening (it opens, holds the tables, is not newer),
// judged once SQLite has rolled back a write cut off beside it; Refused (with the refusal) when
// such a write cannot be rolled back now.
Judged judgeLeftover(const QString &file, OpenRefusal *refusal)
{
    const companyfile::Settled settled = companyfile::settleUnfinishedWrite(file);
    if (settled.refused()) {
        refuseUnfinished(refusal, file, settled);
        return Judged::Refused;
    }
    if (companyfile::stateOf(file) != FileState::Present)
        return Judged::Unusable;
    const QString version = g_appConfig ? g_appConfig->version : QString();
    const bool sound = companyfile::withReadConnection(
        file, QStringLiteral("leftover_check"),
        [&version](QSqlDatabase &db) { return companyfile::checkOpened(db, version).isSound(); }, false);
    return sound ? Judged::Sound : Judged::Unusable;
}

QString describeState(FileState state)
{
    switch (state) {
    case FileState::Empty:
        return QStringLiteral("是空文件（0字节），其中没有任何数据");
    case FileState::Truncated:
        return QStringLiteral("已损坏（文件不完整）");
    default:
        return QStringLiteral("已损坏或不是本系统的数据库文件");
    }
}

// Sets the unusable file at path aside under a stamped name, with its companions; false when it
// cannot be moved.
bool setAside(const QString &path, const QString &aside)
{
    int savedErrno = 0;
    if (!companyfile::moveWithCompanions(path, aside, &savedErrno)) {
        LOG_PROCESS("Error:%s", QStringLiteral("%1 cannot be set aside (errno %2)").arg(path).arg(savedErrno).toUtf8().constData());
        return false;
    }
    LOG_PROCESS("%s", QStringLiteral("the unusable company database %1 is kept as %2").arg(path, aside).toUtf8().constData());
    return true;
}

enum class Recovery { None, Recovered, Refused };

// Puts `candidate` under the company's name when the user agrees (Q0051); `unusable` (what an
// interrupted restore left that does not open) goes aside first, so that nothing removes it once
// a database stands under the name.
Recovery offer(const QString &path, const QString &candidate, OpenRefusal *refusal, const QStringList &onRefusal,
               const QStringList &unusable = QStringList())
{
    const QString changed = QFileInfo(candidate).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!ask(QStringLiteral("Q0051"), QFileInfo(candidate).fileName(), changed, candidate)) {
        if (onRefusal.isEmpty())
            return Recovery::None;
        refuse(refusal, QStringLiteral("E0124"), path, onRefusal.join(QStringLiteral("、")));
        return Recovery::Refused;
    }
    for (const QString &leftover : unusable) {
        if (!setAside(leftover, companyfile::asidePath(leftover, companyfile::stateOf(leftover)))) {
            refuse(refusal, QStringLiteral("E0124"), path, onRefusal.join(QStringLiteral("、")));
            return Recovery::Refused;
        }
    }
    int savedErrno = 0;
    if (!companyfile::moveWithCompanions(candidate, path, &savedErrno) && !QFileInfo::exists(path)) {
        refuse(refusal, QStringLiteral("E0124"), path, QFileInfo(candidate).fileName());
        return Recovery::Refused;
    }
    LOG_PROCESS("%s", QStringLiteral("%1 became the company database").arg(candidate).toUtf8().constData());
    return Recovery::Recovered;
}

// The company database is missing. What an interrupted restore left may be the only copy of the
// company's data: it is offered, and while the user declines no empty company takes the name
// (E0124). When none of it opens, the newest kept copy of a replaced database that does is offered
// in its place (taken, the unusable leftovers go aside under stamped names); with none, E0124.
// Without such leftovers a kept copy is offered too; declined, the company starts afresh and the
// copies stay.
Recovery offerLeftover(const QString &path, OpenRefusal *refusal)
{
    const QStringList interrupted = interruptedRestore(path);
    const QStringList kept = companyfile::keptCopies(path);
    if (!interrupted.isEmpty()) {
        QStringList names;
        for (const QString &file : interrupted)
            names.append(QFileInfo(file).fileName());
        for (const QString &candidate : interrupted) {
            switch (judgeLeftover(candidate, refusal)) {
            case Judged::Sound:
                return offer(path, candidate, refusal, names);
            case Judged::Refused:
                return Recovery::Refused;
            case Judged::Unusable:
                break;
            }
        }
        for (const QString &copy : kept) {
            if (interrupted.contains(copy))
                continue; // judged above
            switch (judgeLeftover(copy, refusal)) {
            case Judged::Sound:
                // The leftovers a database under the name would have removed: the restore's copy.
                return offer(path, copy, refusal, names,
                             interrupted.contains(companyfile::restoringPath(path))
                                 ? QStringList{companyfile::restoringPath(path)}
                                 : QStringList());
            case Judged::Refused:
                return Recovery::Refused;
            case Judged::Unusable:
                break;
            }
        }
        refuse(refusal, QStringLiteral("E0124"), path, names.join(QStringLiteral("、")));
        return Recovery::Refused;
    }
    for (const QString &copy : kept) {
        switch (judgeLeftover(copy, refusal)) {
        case Judged::Sound:
            return offer(path, copy, refusal, QStringList());
        case Judged::Refused:
            return Recovery::Refused;
        case Judged::Unusable:
            break;
        }
    }
    return Recovery::None;
}

// Asks whether the unusable file (described) goes aside for a new company database; true when it
// went and the new one was made.
bool startAfresh(const QString &path, FileState state, const QString &description, QString *error)
{
    const QString aside = companyfile::asidePath(path, state);
    if (!ask(QStringLiteral("Q0050"), description, QFileInfo(aside).fileName(), path))
        return false;
    return setAside(path, aside) && createFromTemplate(path, error);
}

} // namespace

OpenResult openCompanyDatabase(const QString &companyCode, QString *error, OpenRefusal *refusal)
{
    LOG_START("Param:%s", companyCode.toUtf8().constData());
    QDir().mkpath(getDataFolderPath());
    const QString path = databaseFilePath(companyCode);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("invalid company code");
        return OpenResult::Failed;
    }
    QSqlDatabase db = workConnection();
    if (db.isOpen() && QFileInfo(db.databaseName()).absoluteFilePath() != QFileInfo(path).absoluteFilePath())
        db.close();
    if (db.isOpen())
        return OpenResult::Opened;

    // A write cut off (a killed import) is rolled back by SQLite before any check reads the file;
    // a journal beside no database is set aside, so that no new one takes it for its own.
    companyfile::Settled settled = companyfile::settleUnfinishedWrite(path);
    if (!settled.refused() && regularfile::kindOf(path) == regularfile::Kind::Missing && !QFileInfo(path).isSymLink()) {
        const QString legacy = getDataFolderPath() + DB_FILE_NAME;
        if (QFileInfo::exists(legacy)) {
            if (!companyfile::moveWithCompanions(legacy, path))
                LOG_PROCESS("Error:the database of earlier versions cannot be taken over");
            settled = companyfile::settleUnfinishedWrite(path);
        }
    }
    if (settled.refused()) {
        refuseUnfinished(refusal, path, settled);
        if (error)
            *error = QStringLiteral("a write cut off cannot be rolled back: ") + settled.detail;
        return OpenResult::Failed;
    }
    FileState state = companyfile::stateOf(path);
    if (state == FileState::Unfinished) {
        // Another program began a write since: what the file holds is not known until it ends.
        settled.kind = companyfile::Settled::Refused;
        settled.companion = companyfile::unfinishedWriteOf(path);
        settled.cause = dbfailure::Kind::Busy;
        refuseUnfinished(refusal, path, settled);
        if (error)
            *error = QStringLiteral("another program is writing the company database");
        return OpenResult::Failed;
    }
    bool created = false;
    if (state == FileState::NotAFile) {
        refuse(refusal, QStringLiteral("E0065"), path);
        if (error)
            *error = QStringLiteral("no regular file");
        return OpenResult::Failed;
    }
    if (state == FileState::Missing) {
        const Recovery recovery = offerLeftover(path, refusal);
        if (recovery == Recovery::Refused) {
            if (error)
                *error = QStringLiteral("files of an interrupted restore beside a missing company database");
            return OpenResult::Failed;
        }
        if (recovery == Recovery::None) {
            // The first login of the company (or a start afresh beside the kept copies).
            if (!createFromTemplate(path, error))
                return failOpen(refusal, error, path, QStringLiteral("the company database cannot be made"));
            created = true;
        }
    } else if (state != FileState::Present) {
        if (!startAfresh(path, state, describeState(state), error)) {
            refuse(refusal, state == FileState::Empty ? QStringLiteral("E0120") : QStringLiteral("E0121"), path);
            return OpenResult::Failed;
        }
        created = true;
    }
    // A database stands under the name: what a killed restore or first copy half made goes.
    removeHalfMadeCopies(path);

    db.setDatabaseName(path);
    if (!db.open() || (created && !hasTables(db))) {
        if (error)
            *error = db.lastError().text();
        LOG_PROCESS("Error:%s", db.lastError().text().toUtf8().constData());
        db.close();
        if (created)
            removeFreshCopy(path);
        return failOpen(refusal, error, path, QStringLiteral("the company database does not open"));
    }
    // The checks of every opening, before anything is written.
    const QString programVersion = g_appConfig ? g_appConfig->version : QString();
    const companyfile::OpenCheck check = companyfile::checkOpened(db, programVersion);
    if (!check.isSound()) {
        LOG_PROCESS("Error:%s", QStringLiteral("the company database fails its checks at open (%1): %2 %3")
                                    .arg(int(check.kind))
                                    .arg(check.table, check.detail)
                                    .toUtf8()
                                    .constData());
        db.close();
        if (error)
            *error = check.detail;
        switch (check.kind) {
        case companyfile::OpenCheck::NewerVersion:
            refuse(refusal, QStringLiteral("E0123"), path, check.fileVersion, programVersion);
            return OpenResult::Failed;
        case companyfile::OpenCheck::Unreadable:
            refuse(refusal, QStringLiteral("E0065"), path);
            return OpenResult::Failed;
        case companyfile::OpenCheck::MissingTable:
            if (created || !startAfresh(path, FileState::NotDatabase, QStringLiteral("已损坏：缺少数据表") + check.table, error)) {
                refuse(refusal, QStringLiteral("E0122"), path, check.table);
                return OpenResult::Failed;
            }
            break;
        default:
            if (created || !startAfresh(path, FileState::NotDatabase, describeState(FileState::NotDatabase), error)) {
                refuse(refusal, QStringLiteral("E0121"), path);
                return OpenResult::Failed;
            }
            break;
        }
        created = true;
        if (!db.open() || !hasTables(db)) {
            if (error)
                *error = db.lastError().text();
            db.close();
            removeFreshCopy(path);
            return failOpen(refusal, error, path, QStringLiteral("the new company database does not open"));
        }
    }
    for (const QString &table : check.auxiliaryMissing)
        LOG_PROCESS("%s", QStringLiteral("table %1 is missing; the upgrade makes it again").arg(table).toUtf8().constData());
    g_workDb = db; // the process-wide handle the query classes use
    dbhealth::workDatabaseOpened(db);
    LOG_END("Return:%s", created ? "created" : "opened");
    return created ? OpenResult::Created : OpenResult::Opened;
}

namespace {

// The program opens the "template" connection at start; a caller that has not (a tool, a
// test) gets it opened here on the installed template.
bool ensureTemplateConnection()
{
    if (g_templateDb.isOpen())
        return true;
    const QString tmpl = templateFilePath();
    if (!QFileInfo::exists(tmpl))
        return false; // opening a missing file would create an empty template
    if (!g_templateDb.isValid())
        g_templateDb = QSqlDatabase::contains(QStringLiteral("template"))
                           ? QSqlDatabase::database(QStringLiteral("template"), false)
                           : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("template"));
    g_templateDb.setDatabaseName(tmpl);
    return g_templateDb.open();
}

} // namespace

bool upgradeCompanyDatabase()
{
    LOG_START("Param:%s", "schema upgrade");
    if (!ensureTemplateConnection()) {
        LOG_END("Return:%s", "no template database");
        return false;
    }
    CUpdateDatabase update;
    const bool ok = update.updateDatabase(QStringLiteral("work"), QStringLiteral("template"),
                                          update.getTableNameList(QStringLiteral("template")));
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

QString fieldValue(const QString &key)
{
    return CUpdateDatabase().getFieldValue(key);
}

bool setFieldValue(const QString &key, const QString &value)
{
    return CUpdateDatabase().setFieldValue(key, value);
}

bool initialiseFreshCompanyDatabase()
{
    return CUpdateDatabase().markFreshCopy();
}

bool repairIdentityOnce()
{
    return CUpdateDatabase().updateHolderIdAndIDNumberOnce();
}

bool afterShareInformation()
{
    CUpdateDatabase update;
    bool ok = update.changeDatabaseToABStockAfterOnce(QStringLiteral("work"));
    ok = update.changeDatabaseToAdvanceSearchOnce(QStringLiteral("work")) && ok;
    return ok;
}

} // namespace companydb
