#include "dbtransaction.h"

#include "DBSrc/sqlitestatement.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {
QAtomicInteger<quint64> g_savepointCounter;

// True when the SQLite connection has no transaction open; false when it has one or is no
// SQLite connection.
bool outsideTransaction(const QSqlDatabase &db)
{
    sqlite3 *connection = sqliteHandle(db);
    return connection && sqlite3_get_autocommit(connection) != 0;
}
} // namespace

DbTransaction::DbTransaction(QSqlDatabase db)
    : m_db(db)
    , m_name(QStringLiteral("lumo_sp_%1").arg(++g_savepointCounter))
{
    m_outermost = outsideTransaction(m_db);
    m_active = m_db.isOpen() && run(QStringLiteral("SAVEPOINT ") + m_name);
    if (!m_active && m_error.isEmpty())
        m_error = QStringLiteral("database is not open");
}

DbTransaction::~DbTransaction()
{
    if (m_active)
        rollback();
}

bool DbTransaction::commit()
{
    if (!m_active)
        return false;
    if (!run(QStringLiteral("RELEASE SAVEPOINT ") + m_name)) {
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void DbTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    const QString error = m_error;
    run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    run(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    // Releasing the outermost scope commits, and a commit that cannot take the database (another
    // connection still reads it) leaves the transaction open, holding its locks: end it.
    if (m_outermost && !outsideTransaction(m_db))
        run(QStringLiteral("ROLLBACK"));
    if (!error.isEmpty())
        m_error = error; // keep the cause, not the rollback's own messages
}

bool DbTransaction::run(const QString &sql)
{
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return true;
    m_error = query.lastError().text();
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "SQL failed: %s | %s", sql.toUtf8().constData(),
                    m_error.toUtf8().constData());
    return false;
}
