#include "DBSrc/dbiodatabase.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

const QString kIODBUrl = QStringLiteral("IODBUrl");

// Runs fn on a private connection to path and removes the connection afterwards.
template <typename Fn>
auto withPrivateConnection(const QString &path, const QString &name, bool readOnly, Fn fn)
{
    decltype(fn(std::declval<QSqlDatabase &>())) result{};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (QFileInfo(path).isFile() && db.open()) {
            result = fn(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

QString privateName(const char *what)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(what), QUuid::createUuid().toString(QUuid::WithoutBraces));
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
    const QStringList names = withPrivateConnection(path, connectionName, true, [](QSqlDatabase &db) {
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

bool dbIODatabase::isCompanyDatabase(const QString &path, QString *reason)
{
    const QString problem = withPrivateConnection(path, privateName("check"), true, [](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next())
            return QStringLiteral("no SQLite database");
        if (query.value(0).toString() != QLatin1String("ok"))
            return QStringLiteral("damaged: ") + query.value(0).toString();
        query.finish();
        QStringList tables;
        if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            while (query.next())
                tables.append(query.value(0).toString());
        }
        for (const char *required : {"analyzeFileTable", "holdingDetailTable", "holderInfoTable"}) {
            if (!tables.contains(QLatin1String(required)))
                return QStringLiteral("table %1 missing").arg(QLatin1String(required));
        }
        return QStringLiteral("ok");
    });
    const bool ok = problem == QLatin1String("ok");
    if (reason)
        *reason = problem.isEmpty() ? QStringLiteral("cannot be opened") : problem;
    return ok;
}

bool dbIODatabase::isSameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

QString dbIODatabase::previousFilePath(const QString &workPath)
{
    return workPath + QStringLiteral(".previous");
}

qint64 dbIODatabase::copyFile(const QString &source, const QString &target, const Progress &progress)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    // A copy of a company database is as private as the database itself (mode 0600), from
    // before its first byte: the backup, and the file a restore renames into place.
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return -1;
    const qint64 total = in.size();
    qint64 done = 0;
    char buffer[4096];
    while (!in.atEnd()) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        if (out.write(buffer, n) != n)
            break;
        done += n;
        if (progress)
            progress(done, total);
    }
    if (!out.flush())
        return -1;
    out.close();
    return done;
}

dbIODatabase::Result dbIODatabase::exportDatabase(const QString &target, const Progress &progress)
{
    const QString work = g_workDb.databaseName();
    LOG_START("Param:%s", target.toUtf8().constData());
    if (isSameFile(target, work)) {
        LOG_END("Return:%s", "same file");
        return SameFile;
    }
    const QString partial = target + QStringLiteral(".partial");
    const qint64 size = QFileInfo(work).size();
    const qint64 copied = copyFile(work, partial, progress);
    Result result = Ok;
    if (copied < 0)
        result = CannotOpen;
    else if (copied != size)
        result = ShortCopy;
    else if ((QFile::exists(target) && !QFile::remove(target)) || !QFile::rename(partial, target))
        result = CannotOpen;
    if (result != Ok)
        QFile::remove(partial);
    LOG_END("Return:%d", int(result));
    return result;
}

dbIODatabase::Result dbIODatabase::restoreDatabase(const QString &source, const Progress &progress)
{
    const QString work = g_workDb.databaseName();
    LOG_START("Param:%s", source.toUtf8().constData());
    if (isSameFile(source, work)) {
        LOG_END("Return:%s", "same file");
        return SameFile;
    }
    QString reason;
    if (!isCompanyDatabase(source, &reason)) {
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "refused %s: %s", source.toUtf8().constData(), reason.toUtf8().constData());
        LOG_END("Return:%s", "not a company database");
        return NotDatabase;
    }
    // The copy lies beside the work database so that the final step is a rename.
    const QString incoming = work + QStringLiteral(".restoring");
    const qint64 size = QFileInfo(source).size();
    const qint64 copied = copyFile(source, incoming, progress);
    if (copied < 0 || copied != size) {
        QFile::remove(incoming);
        LOG_END("Return:%s", "copy failed");
        return copied < 0 ? CannotOpen : ShortCopy;
    }
    if (!isCompanyDatabase(incoming, &reason)) {
        QFile::remove(incoming);
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "copy refused: %s", reason.toUtf8().constData());
        LOG_END("Return:%s", "copy is no company database");
        return NotDatabase;
    }
    const QString previous = previousFilePath(work);
    const bool wasOpen = g_workDb.isOpen();
    g_workDb.close();
    QFile::remove(previous);
    bool replaced = false;
    if (QFile::rename(work, previous)) {
        replaced = QFile::rename(incoming, work);
        if (!replaced)
            QFile::rename(previous, work); // put the old file back
    }
    QFile::remove(incoming);
    if (replaced && !g_workDb.open()) {
        // The new file does not open here: go back to the previous one.
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "restored file does not open: %s",
                        g_workDb.lastError().text().toUtf8().constData());
        QFile::remove(work);
        QFile::rename(previous, work);
        replaced = false;
    }
    if (!replaced && wasOpen && !g_workDb.isOpen())
        g_workDb.open();
    LOG_END("Return:%s", replaced ? "ok" : "not replaced");
    return replaced ? Ok : CannotReplace;
}
