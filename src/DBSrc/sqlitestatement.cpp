/*
 * Runs prepared SQLite statements repeatedly with values bound by position, and packs such values
 * beforehand into compact buffers. BoundValues encodes its texts one after another into a single
 * byte buffer and hands out places; SqliteStatement binds from there or from a buffer of its own
 * for each parameter. Either way SQLite gets pointers without a copy, so the bytes must stay put
 * until exec() has run, which then clears all bindings. SqliteProgressTicks calls a function
 * regularly while statements run on a connection.
 */
#include "sqlitestatement.h"

#include "dbhealth.h"

#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <sqlite3.h>

#include <cstring>

namespace {

// Encodes text as UTF-8 at `offset` of buffer, which only ever grows: returns the length. A
// text with surrogates (characters beyond the first plane, or broken pairs) is encoded by Qt, as
// everywhere else.
int encodeUtf8(const QString &text, std::vector<char> &buffer, size_t offset = 0)
{
    const int n = text.size();
    // Three bytes is the most one UTF-16 unit outside the surrogates needs. The extra byte keeps
    // the buffer from being empty, so its pointer is not null even for an empty text.
    if (buffer.size() < offset + size_t(n) * 3 + 1)
        buffer.resize(offset + size_t(n) * 3 + 1);
    char *const start = buffer.data() + offset;
    char *p = start;
    const ushort *u = text.utf16();
    for (int i = 0; i < n;) {
        // Four ASCII characters at a time (digits, accounts, codes are mostly nothing else).
        if (i + 4 <= n) {
            quint64 four;
            std::memcpy(&four, u + i, sizeof four);
            // Each 16-bit lane is zero under the mask only below 0x80: 'A' (0x0041) gives 0,
            // U+00E9 gives 0x80. The shifts take the lowest lane as the first character, which
            // relies on little-endian order.
            if ((four & Q_UINT64_C(0xFF80FF80FF80FF80)) == 0) {
                p[0] = char(four);
                p[1] = char(four >> 16);
                p[2] = char(four >> 32);
                p[3] = char(four >> 48);
                p += 4;
                i += 4;
                continue;
            }
        }
        const ushort c = u[i++];
        // U+00E9 becomes C3 A9 in the two-byte branch, U+20AC becomes E2 82 AC in the three-byte
        // one.
        if (c < 0x80) {
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xE000) {
            // Encodes the whole text again from its start, overwriting what the loop has written
            // so far. The resize may move the buffer, so p and start are not used after it.
            const QByteArray bytes = text.toUtf8();
            if (buffer.size() < offset + size_t(bytes.size()) + 1)
                buffer.resize(offset + size_t(bytes.size()) + 1);
            std::copy(bytes.constData(), bytes.constData() + bytes.size(), buffer.data() + offset);
            return bytes.size();
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    return int(p - start);
}

// The value of a plain decimal integer text: an optional minus, then "0" or 1 to 18 digits
// without a leading zero ("-0" is none).
bool plainInteger(const QString &text, qint64 *value)
{
    const QChar *c = text.constData();
    const int n = text.size();
    const bool negative = n > 0 && c[0] == QLatin1Char('-');
    const int digits = n - (negative ? 1 : 0);
    // 18 digits always fit a qint64, so the sum below cannot overflow; a text of 19 digits is
    // refused even where its value would fit.
    if (digits < 1 || digits > 18)
        return false;
    const QChar *d = c + (negative ? 1 : 0);
    // "007" and "-0" would not read back from a number as the same text, so they do not count as
    // plain integers.
    if (d[0] == QLatin1Char('0') && (digits > 1 || negative))
        return false;
    qint64 v = 0;
    for (int i = 0; i < digits; ++i) {
        const ushort u = d[i].unicode();
        if (u < '0' || u > '9')
            return false;
        v = v * 10 + (u - '0');
    }
    *value = negative ? -v : v;
    return true;
}

} // namespace

void BoundValues::clear()
{
    // m_bytes keeps its size and the next texts overwrite it from the start, so nothing bound from
    // the old values may still be in use.
    m_values.clear();
    m_used = 0;
}

int BoundValues::addText(const QString &text)
{
    // An offset is stored, not a pointer, because a later text may make the buffer move. After
    // "ab" and "cde" the offsets are 0 and 2 and m_used is 5.
    const size_t offset = m_used;
    const int size = encodeUtf8(text, m_bytes, offset);
    m_used = offset + size_t(size);
    m_values.push_back({Value::Text, size, qint64(offset)});
    return int(m_values.size()) - 1;
}

int BoundValues::addTextOrNull(const QString &text)
{
    if (!text.isNull())
        return addText(text);
    m_values.push_back({Value::Null, 0, 0});
    return int(m_values.size()) - 1;
}

int BoundValues::addIntegerText(const QString &text)
{
    qint64 value = 0;
    if (!plainInteger(text, &value))
        return addText(text);
    // The number itself goes into the field that holds the offset for a text; the kind tells the
    // two apart.
    m_values.push_back({Value::Integer, 0, value});
    return int(m_values.size()) - 1;
}

void BoundValues::prefetch() const
{
    // Touches one address per 64-byte step, and of the text buffer only the part in use. This is a
    // hint to the processor and changes no result.
    constexpr size_t kLine = 64;
    const char *values = reinterpret_cast<const char *>(m_values.data());
    for (size_t at = 0; at < m_values.size() * sizeof(Value); at += kLine)
        __builtin_prefetch(values + at);
    for (size_t at = 0; at < m_used; at += kLine)
        __builtin_prefetch(m_bytes.data() + at);
}

const char *BoundValues::textAt(int place, int *size) const
{
    // An integer gives a null pointer and size 0, just as a NULL does. Texts are not
    // zero-terminated, so callers must go by the size, and the pointer holds only until the next
    // add or clear().
    const Value &v = m_values[size_t(place)];
    *size = v.kind == Value::Text ? v.size : 0;
    if (v.kind != Value::Text)
        return nullptr;
    return v.size > 0 ? m_bytes.data() + v.at : ""; // the empty text is no NULL
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    // Other drivers return handles of other types, so the cast below is valid only after this
    // check of the type name.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // constData() points at the stored pointer, not at the database, hence the extra dereference.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

SqliteStatement::~SqliteStatement()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
}

// On failure the message is written without a test for null, so error must point to a string, here
// and in exec().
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
    // Positions count from 1, so entry 0 stays unused. A buffer for each parameter means that
    // encoding one text never moves the bytes bound for another.
    m_texts.resize(size_t(sqlite3_bind_parameter_count(m_statement)) + 1);
    return true;
}

void SqliteStatement::bindText(int position, const QString &text)
{
    // The position is not checked and must lie between 1 and the parameter count. A null string is
    // bound as an empty text; bindNull() is the way to a NULL.
    std::vector<char> &bytes = m_texts[size_t(position)];
    const int size = encodeUtf8(text, bytes);
    sqlite3_bind_text(m_statement, position, bytes.data(), size, SQLITE_STATIC);
}

void SqliteStatement::bindNull(int position)
{
    sqlite3_bind_null(m_statement, position);
}

void SqliteStatement::bindInt64(int position, qint64 value)
{
    sqlite3_bind_int64(m_statement, position, value);
}

void SqliteStatement::bindValue(int position, const BoundValues &values, int place)
{
    // The pointer bound leads into values, so no text may be added to it and it must outlive the
    // next exec().
    const BoundValues::Value &v = values.m_values[size_t(place)];
    switch (v.kind) {
    case BoundValues::Value::Text:
        // An empty text stays a text (a null pointer would bind NULL).
        sqlite3_bind_text(m_statement, position, v.size > 0 ? values.m_bytes.data() + v.at : "", v.size, SQLITE_STATIC);
        break;
    case BoundValues::Value::Null:
        sqlite3_bind_null(m_statement, position);
        break;
    case BoundValues::Value::Integer:
        sqlite3_bind_int64(m_statement, position, v.at);
        break;
    }
}

bool SqliteStatement::exec(QString *error)
{
    int rc;
    // Rows the statement returns are stepped over and dropped.
    while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW) {
    }
    const bool ok = rc == SQLITE_DONE;
    // sqlite3_changes reports on the last INSERT, UPDATE or DELETE of the connection, so the
    // figure means something only for such statements.
    m_changes = ok ? sqlite3_changes(m_db) : 0;
    if (!ok) {
        m_failureCode = sqlite3_extended_errcode(m_db);
        dbhealth::noteFailure(m_db, m_failureCode, sqlite3_stmt_readonly(m_statement) != 0);
    }
    if (!ok)
        *error = QStringLiteral("SQL failed: ") + m_sql.simplified() + QStringLiteral(" | ")
            + QString::fromUtf8(sqlite3_errmsg(m_db));
    // Done after a failure too, so the statement can run again. As the bindings are cleared, each
    // run must bind all its parameters anew; one left out is NULL.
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
    // SQLite keeps this pointer, so the object must stay at its address. A connection has a single
    // progress handler: installing one replaces the previous, and the destructor removes it
    // without restoring that.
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
    // Runs in the middle of a statement, so the tick must not use the same connection: SQLite
    // forbids a progress handler to modify the connection that called it.
    static_cast<SqliteProgressTicks *>(self)->m_tick();
    return 0; // never interrupts
}
