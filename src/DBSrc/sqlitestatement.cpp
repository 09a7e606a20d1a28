#include "sqlitestatement.h"

#include "dbhealth.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

SqliteStatement::~SqliteStatement()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
}

bool SqliteStatement::prepare(const QSqlDatabase &db, const QString &sql, QString *error)
{
    m_sql = sql;
    m_db = sqliteHandle(db);
    if (!m_db) {
        *error = QStringLiteral("not an open SQLite connection");
        return false;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), text.size(), &m_statement, nullptr) != SQLITE_OK) {
        m_failureCode = sqlite3_extended_errcode(m_db);
        dbhealth::noteFailure(m_db, m_failureCode, true);
        *error = QStringLiteral("SQL prepare failed: ") + sql.simplified() + QStringLiteral(" | ")
            + QString::fromUtf8(sqlite3_errmsg(m_db));
        m_statement = nullptr;
        return false;
    }
    m_texts.resize(sqlite3_bind_parameter_count(m_statement) + 1);
    return true;
}

void SqliteStatement::bindText(int position, const QString &text)
{
    QByteArray &bytes = m_texts[position];
    bytes = text.toUtf8();
    sqlite3_bind_text(m_statement, position, bytes.constData(), bytes.size(), SQLITE_STATIC);
}

void SqliteStatement::bindTextOrNull(int position, const QString &text)
{
    if (text.isNull())
        bindNull(position);
    else
        bindText(position, text);
}

void SqliteStatement::bindNull(int position)
{
    sqlite3_bind_null(m_statement, position);
}

void SqliteStatement::bindInt64(int position, qint64 value)
{
    sqlite3_bind_int64(m_statement, position, value);
}

bool SqliteStatement::exec(QString *error)
{
    int rc;
    while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW) {
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        m_failureCode = sqlite3_extended_errcode(m_db);
        dbhealth::noteFailure(m_db, m_failureCode, sqlite3_stmt_readonly(m_statement) != 0);
    }
    if (!ok)
        *error = QStringLiteral("SQL failed: ") + m_sql.simplified() + QStringLiteral(" | ")
            + QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    return ok;
}

SqliteProgressTicks::SqliteProgressTicks(const QSqlDatabase &db, int instructions, std::function<void()> tick)
    : m_tick(std::move(tick))
{
    if (!m_tick)
        return;
    m_db = sqliteHandle(db);
    if (m_db)
        sqlite3_progress_handler(m_db, instructions, &SqliteProgressTicks::call, this);
}

SqliteProgressTicks::~SqliteProgressTicks()
{
    if (m_db)
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

int SqliteProgressTicks::call(void *self)
{
    static_cast<SqliteProgressTicks *>(self)->m_tick();
    return 0; // never interrupts
}
