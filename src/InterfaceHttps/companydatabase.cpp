#include "companydatabase.h"

#include "DBSrc/cupdatedatabase.h"
#include "DBSrc/dbhealth.h"
#include "InterfaceHttps/loginhousekeeping.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"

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

} // namespace

OpenResult openCompanyDatabase(const QString &companyCode, QString *error)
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

    bool created = false;
    if (!QFileInfo::exists(path)) {
        const QString legacy = getDataFolderPath() + DB_FILE_NAME;
        if (QFileInfo::exists(legacy)) {
            if (!QFile::rename(legacy, path))
                LOG_PROCESS("Error:the database of earlier versions cannot be taken over");
        }
    }
    if (!QFileInfo::exists(path)) {
        const QString tmpl = templateFilePath();
        if (!CUpdateDatabase::createDatabaseFromTemplate(tmpl, path)) {
            QFile::remove(path);
            if (error)
                *error = QStringLiteral("the template database cannot be copied: ") + tmpl;
            LOG_PROCESS("Error:%s", QStringLiteral("template copy failed: %1").arg(tmpl).toUtf8().constData());
            return OpenResult::Failed;
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        created = true;
    }
    db.setDatabaseName(path);
    if (!db.open() || (created && !hasTables(db))) {
        if (error)
            *error = db.lastError().text();
        LOG_PROCESS("Error:%s", db.lastError().text().toUtf8().constData());
        db.close();
        if (created)
            QFile::remove(path);
        return OpenResult::Failed;
    }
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
