#include "companydatabase.h"

#include "DBSrc/dbtransaction.h"
#include "DBSrc/servicedbtransaction.h"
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
    return QDir::currentPath() + TEMPLATE_DB_FOLDER + DB_FILE_NAME;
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
        if (!QFile::copy(tmpl, path) || QFileInfo(path).size() == 0) {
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
    LOG_END("Return:%s", created ? "created" : "opened");
    return created ? OpenResult::Created : OpenResult::Opened;
}

bool upgradeCompanyDatabase()
{
    LOG_PROCESS("Param:%s", "schema upgrade");
    return true;
}

QString fieldValue(const QString &key)
{
    QSqlQuery q(serviceWorkDb());
    if (!prepareLogged(q, QStringLiteral("SELECT fieldValue FROM applicationInfoTable WHERE fieldName = :fieldName")))
        return QString();
    q.bindValue(QStringLiteral(":fieldName"), key);
    if (!execLogged(q) || !q.next())
        return QString();
    return q.value(0).toString();
}

bool setFieldValue(const QString &key, const QString &value)
{
    QSqlQuery q(serviceWorkDb());
    if (!prepareLogged(q, QStringLiteral("INSERT OR REPLACE INTO applicationInfoTable (fieldName, fieldValue) VALUES (:fieldName, :fieldValue)")))
        return false;
    q.bindValue(QStringLiteral(":fieldName"), key);
    q.bindValue(QStringLiteral(":fieldValue"), value);
    return execLogged(q);
}

bool initialiseFreshCompanyDatabase(const QString &version)
{
    DbTransaction tx(serviceWorkDb());
    if (!tx.isActive() || !setFieldValue(QStringLiteral("appVersion"), version))
        return false;
    for (const char *flag : {"groupBugfix", "holderTypeBugfix", "holderIdBugfix", "HolderRegionBugfix", "IDNumberBugfix",
                             "bStockDbTablefix", "FilesUrlBugfix"}) {
        if (!setFieldValue(QLatin1String(flag), QStringLiteral("true")))
            return false;
    }
    // The built-in holder labels come with the storage layer's CUpdateDatabase.
    if (!setFieldValue(QStringLiteral("fixedHolderLabelBugfix"), QStringLiteral("true")))
        return false;
    return tx.commit();
}

void repairIdentityOnce(const QString &belongsPlate)
{
    if (belongsPlate != QLatin1String("00") && belongsPlate != QLatin1String("01") && belongsPlate != QLatin1String("02"))
        return;
    if (fieldValue(QStringLiteral("IDNumberBugfix")) == QLatin1String("true"))
        return;
    // The repair pass is the storage layer's; its flag is set only once the pass has run,
    // so the repair is not marked done before it exists.
    LOG_PROCESS("Param:%s", "identity repair pending");
}

void afterShareInformation()
{
}

} // namespace companydb
