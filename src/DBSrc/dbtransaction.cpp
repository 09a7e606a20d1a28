#include "dbtransaction.h"

#include "DBSrc/dbhealth.h"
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

DbTransaction::DbTransaction(QSqlDatabase db, Mode mode)
    : m_db(db)
    , m_name(QStringLiteral("lumo_sp_%1").arg(++g_savepointCounter))
{
    m_outermost = outsideTransaction(m_db);
    if (!m_db.isOpen()) {
        m_error = QStringLiteral("database is not open");
        m_failure = dbfailure::Kind::Other;
        return;
    }
    // A deferred unit may only read: its connection refuses the writes into a damaged file.
    if (dbhealth::writesRefused(m_db, mode == Write ? "write unit" : nullptr) && mode == Write) {
        m_error = QStringLiteral("the company database is damaged");
        m_failure = dbfailure::Kind::Damaged;
        return;
    }
    if (m_outermost && mode == Write) {
        // Waits for the busy timeout when another connection writes or holds the database.
        if (!run(QStringLiteral("BEGIN IMMEDIATE")))
            return;
        m_begun = true;
    }
    m_active = run(QStringLiteral("SAVEPOINT ") + m_name);
    if (!m_active && m_begun) {
        run(QStringLiteral("ROLLBACK"));
        m_begun = false;
    }
}

DbTransaction::~DbTransaction()
{
    if (m_active)
        rollback();
}

bool DbTransaction::inTransaction() const
{
    return !outsideTransaction(m_db);
}

bool DbTransaction::commit()
{
    if (!m_active)
        return false;
    // A failed statement may have made SQLite roll the whole transaction back already (a full
    // disk, an I/O error): then nothing is left to commit.
    if (!inTransaction()) {
        m_error = QStringLiteral("the transaction was rolled back by the database");
        m_failure = dbfailure::firstKnown(m_failure, dbfailure::Kind::Other);
        m_active = false;
        return false;
    }
    if (!run(QStringLiteral("RELEASE SAVEPOINT ") + m_name)) {
        rollback();
        return false;
    }
    m_active = false;
    if (m_begun && !run(QStringLiteral("COMMIT"))) {
        // The savepoint is gone; the transaction this scope began is still open: end it.
        const QString error = m_error;
        if (inTransaction())
            run(QStringLiteral("ROLLBACK"));
        m_error = error;
        return false;
    }
    return true;
}

void DbTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    const QString error = m_error;
    const dbfailure::Kind failure = m_failure;
    // After SQLite rolled the transaction back by itself, its savepoints are gone as well.
    if (inTransaction()) {
        run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
        run(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
        // Releasing the outermost scope commits, and a commit that cannot take the database
        // (another connection still reads it) leaves the transaction open, holding its locks:
        // end it. A transaction this scope began with BEGIN is still open here: end it too.
        if ((m_outermost || m_begun) && inTransaction())
            run(QStringLiteral("ROLLBACK"));
    }
    if (!error.isEmpty()) {
        m_error = error; // keep the cause, not the rollback's own messages
        m_failure = failure;
    }
}

bool DbTransaction::run(const QString &sql)
{
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return true;
    m_error = query.lastError().text();
    m_failure = dbfailure::firstKnown(m_failure, dbfailure::fromError(query.lastError()));
    bool coded = false;
    const int code = query.lastError().nativeErrorCode().toInt(&coded);
    if (coded) // the unit's caller tells what it could not write
        dbhealth::noteFailure(sqliteHandle(m_db), code, false);
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "SQL failed: %s | %s", sql.toUtf8().constData(),
                    m_error.toUtf8().constData());
    return false;
}
