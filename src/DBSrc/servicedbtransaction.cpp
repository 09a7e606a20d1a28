#include "servicedbtransaction.h"

#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlError>
#include <QVariant>

QSqlDatabase serviceWorkDb()
{
    return QSqlDatabase::database(QStringLiteral("work"), false);
}

ServiceDbTransaction::ServiceDbTransaction(QSqlDatabase db)
    : m_db(db)
{
    m_active = m_db.isOpen() && m_db.transaction();
    if (!m_active)
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s", m_db.lastError().text().toUtf8().constData());
}

ServiceDbTransaction::~ServiceDbTransaction()
{
    if (m_active && !m_done)
        m_db.rollback();
}

bool ServiceDbTransaction::commit()
{
    if (!m_active || m_done)
        return false;
    m_done = true;
    if (m_db.commit())
        return true;
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:commit %s", m_db.lastError().text().toUtf8().constData());
    m_db.rollback();
    return false;
}

bool prepareLogged(QSqlQuery &query, const QString &sql)
{
    if (query.prepare(sql))
        return true;
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s %s", sql.toUtf8().constData(),
                    query.lastError().text().toUtf8().constData());
    return false;
}

bool execLogged(QSqlQuery &query)
{
    if (query.exec())
        return true;
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s %s", query.lastQuery().toUtf8().constData(),
                    query.lastError().text().toUtf8().constData());
    return false;
}

QVariant textOrNull(const QString &text)
{
    return text.isNull() ? QVariant(QVariant::String) : QVariant(text);
}
