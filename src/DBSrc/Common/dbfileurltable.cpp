/*
 * Remembers one folder per key in fileUrlTable and reads it back for the file dialogs. The
 * functions that take a kind turn it into a key with keyOfKind() and then go through getValue() or
 * setValue(), where the database is reached. Both hold a NoBusyWait while their statement runs, so
 * a locked database makes them give up at once.
 */
#include "DBSrc/Common/dbfileurltable.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/sqlitestatement.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <sqlite3.h>

namespace {

// A remembered folder is a convenience: while another program holds the company database a
// file dialog starts in Documents at once, and a folder chosen is not remembered, rather than
// the window standing still for the busy wait.
class NoBusyWait
{
public:
    // The connection is shared, so the timeout in force is read first and kept for the destructor.
    // With a timeout of 5000 ms, m_previousMs becomes 5000 and the connection runs at 0 until the
    // scope ends.
    NoBusyWait() : m_handle(sqliteHandle(g_workDb))
    {
        if (!m_handle)
            return;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_handle, "PRAGMA busy_timeout", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            m_previousMs = sqlite3_column_int(statement, 0);
        // Needed after a failed step as well; after a failed prepare the pointer is null, which
        // SQLite accepts here.
        sqlite3_finalize(statement);
        if (m_previousMs > 0)
            sqlite3_busy_timeout(m_handle, 0);
    }
    ~NoBusyWait()
    {
        // m_previousMs stays 0 when the timeout could not be read or was already 0; nothing was
        // changed then, so nothing is put back.
        if (m_handle && m_previousMs > 0)
            sqlite3_busy_timeout(m_handle, m_previousMs);
    }
    // A copy would restore the timeout a second time, possibly while another scope relies on it
    // being 0.
    NoBusyWait(const NoBusyWait &) = delete;
    NoBusyWait &operator=(const NoBusyWait &) = delete;

private:
    dbhealth::QuietFailures m_quiet; // the caller falls back on Documents without a word
    sqlite3 *m_handle;
    int m_previousMs = 0;
};

} // namespace

QString dbFileUrlTable::keyOfKind(const QString &kind)
{
    if (kind == QLatin1String("1"))
        return QStringLiteral("exportExcelUrl");
    if (kind == QLatin1String("2"))
        return QStringLiteral("exportWordUrl");
    // The empty key makes getValue() and setValue() return before they touch the database, so kind
    // "3" reads as no folder and stores none.
    return QString();
}

QString dbFileUrlTable::getValue(const QString &fieldName)
{
    if (fieldName.isEmpty())
        return QString();
    // Declared before the query, so it is destroyed after it: the timeout comes back once the
    // statement is gone.
    const NoBusyWait noWait;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("  SELECT fieldValue                     FROM fileUrlTable                  WHERE "
                                   "fieldName = :fieldName     "),
                    {{QStringLiteral(":fieldName"), fieldName}})
        && query.next())
        return query.value(0).toString();
    return QString();
}

bool dbFileUrlTable::setValue(const QString &fieldName, const QString &folder)
{
    if (fieldName.isEmpty() || dbhealth::writesRefused(g_workDb, "remembered folder"))
        return false;
    const NoBusyWait noWait;
    return dbsql::exec(g_workDb,
                       QStringLiteral("  INSERT OR REPLACE INTO                 fileUrlTable (                        "
                                      "      fieldName                         ,fieldValue                        ) "
                                      "VALUES (                          :fieldName                        ,:fieldValue"
                                      " )       "),
                       {{QStringLiteral(":fieldName"), fieldName}, {QStringLiteral(":fieldValue"), folder}});
}

QString dbFileUrlTable::startFolder(const QString &fieldName)
{
    return dialogStartFolder(getValue(fieldName));
}

QString dbFileUrlTable::getFileUrl(const QString &kind)
{
    LOG_START("Param:%s", kind.toUtf8().constData());
    const QString folder = getValue(keyOfKind(kind));
    LOG_END("Return:%s", folder.toUtf8().constData());
    return folder;
}

bool dbFileUrlTable::updateFileUrl(const QString &folder, const QString &kind)
{
    LOG_START("Param:%s, %s", folder.toUtf8().constData(), kind.toUtf8().constData());
    const bool ok = setValue(keyOfKind(kind), folder);
    LOG_END("%s", "");
    return ok;
}
