/*
 * Steps through the rows of one SQLite statement on a handle borrowed from a Qt connection:
 * prepare, bind, then next() with the column getters reading the current row. A failure sets
 * m_error, which keeps next() from stepping until reset() clears it. SQLite gets bound texts as
 * pointers without a copy, so m_texts holds their bytes until then. The reader owns the statement
 * but not the handle.
 */
#include "sqlitereader.h"

#include "common/LongWork.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/sqlitestatement.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <sqlite3.h>

namespace {

// A statement its connection's progress handler stopped (a search for a choice that is no longer
// current) failed on purpose: the log says so, not that SQL failed.
void logFailure(const QString &sql, const QString &error, int code)
{
    // Extended codes carry the primary code in their low byte (266 & 0xff is 10, an I/O error), so
    // the mask catches every variant of an interrupt.
    if ((code & 0xff) == SQLITE_INTERRUPT)
        LOG_PROCESS("stopped: %s", sql.simplified().left(120).toUtf8().constData());
    else
        dbsql::logFailure(sql, error);
}

} // namespace

SqliteReader::~SqliteReader()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
}

bool SqliteReader::prepare(const QSqlDatabase &db, const QString &sql)
{
    m_sql = sql;
    m_error.clear();
    m_db = sqliteHandle(db);
    if (!m_db) {
        m_error = QStringLiteral("not an open SQLite connection");
        dbsql::logFailure(sql, m_error);
        return false;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), text.size(), &m_statement, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        // Without a statement the bind calls and next() return at once, so a caller can bind and
        // step first and check failed() afterwards.
        m_statement = nullptr;
        logFailure(sql, m_error, sqlite3_extended_errcode(m_db));
        dbhealth::noteFailure(m_db, sqlite3_extended_errcode(m_db), true);
        return false;
    }
    return true;
}

int SqliteReader::index(const QString &name) const
{
    // SQLite numbers parameters from 1, so 0 means not found. The name has to include its prefix,
    // as in ":name".
    return m_statement ? sqlite3_bind_parameter_index(m_statement, name.toUtf8().constData()) : 0;
}

void SqliteReader::bindText(const QString &name, const QString &text)
{
    const int i = index(name);
    if (i <= 0)
        return;
    // When the list grows it moves its QByteArray objects but not the bytes they point to, so
    // pointers bound earlier stay valid.
    m_texts.append(text.toUtf8());
    const QByteArray &bytes = m_texts.constLast();
    sqlite3_bind_text(m_statement, i, bytes.constData(), bytes.size(), SQLITE_STATIC);
}

void SqliteReader::bindInt64(const QString &name, qint64 value)
{
    const int i = index(name);
    if (i > 0)
        sqlite3_bind_int64(m_statement, i, value);
}

void SqliteReader::bindDouble(const QString &name, double value)
{
    const int i = index(name);
    if (i > 0)
        sqlite3_bind_double(m_statement, i, value);
}

void SqliteReader::bindText(int position, const QByteArray &utf8)
{
    if (!m_statement)
        return;
    // Shares the caller's bytes instead of copying them; this reference keeps them alive when the
    // caller drops its own.
    m_texts.append(utf8);
    const QByteArray &bytes = m_texts.constLast();
    sqlite3_bind_text(m_statement, position, bytes.constData(), bytes.size(), SQLITE_STATIC);
}

void SqliteReader::bindInt64(int position, qint64 value)
{
    if (m_statement)
        sqlite3_bind_int64(m_statement, position, value);
}

void SqliteReader::reset()
{
    if (!m_statement)
        return;
    // sqlite3_reset keeps the bindings, so they are cleared separately, and before m_texts is
    // emptied, because they point into it.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    m_texts.clear();
    m_error.clear();
}

bool SqliteReader::next()
{
    // Only a failure is remembered. Stepping again after the last row would start the statement
    // over, so callers stop at the first false.
    if (!m_statement || !m_error.isEmpty())
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        // One variable per thread, shared by all readers on it and carried over from one statement
        // to the next.
        static thread_local unsigned rowsRead = 0;
        longwork::rowRead(rowsRead);
        return true;
    }
    if (rc != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        logFailure(m_sql, m_error, rc);
        dbhealth::noteFailure(m_db, rc, sqlite3_stmt_readonly(m_statement) != 0);
    }
    return false;
}

// Columns count from 0, and like the other getters this needs a current row: call it only after
// next() has returned true.
bool SqliteReader::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

// Ask for the type before reading the value: SQLite leaves it undefined once a getter has
// converted the value.
int SqliteReader::columnType(int column) const
{
    return sqlite3_column_type(m_statement, column);
}

qint64 SqliteReader::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteReader::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QString SqliteReader::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!bytes)
        return QString();
    // The length is asked after sqlite3_column_text, since that call may convert the value and the
    // byte count is that of the converted text.
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

const char *SqliteReader::rawText(int column, int *length) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (length)
        *length = bytes ? sqlite3_column_bytes(m_statement, column) : 0;
    return bytes;
}

bool SqliteReader::indexExists(const QSqlDatabase &db, const QString &name)
{
    SqliteReader reader;
    if (!reader.prepare(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = :name")))
        return false;
    reader.bindText(QStringLiteral(":name"), name);
    // A read that fails also answers false, so the caller then proceeds as if the index were
    // absent.
    return reader.next();
}
