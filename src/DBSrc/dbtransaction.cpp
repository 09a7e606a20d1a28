#include "dbtransaction.h"

#include "common/Logger.h"
#include "common/constants.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QAtomicInteger<quint64> g_savepointCounter;
}

DbTransaction::DbTransaction(QSqlDatabase db)
    : m_db(db)
    , m_name(QStringLiteral("lumo_sp_%1").arg(++g_savepointCounter))
{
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
