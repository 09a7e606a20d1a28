#pragma once
// One prepared statement on the SQLite handle of a Qt connection, for the statements an import
// runs once per register row: texts are bound as UTF-8 without the conversions and copies of
// the generic binding path (each marker keeps one buffer that its texts reuse row after row).
// Finalised by its destructor; release it before the transaction of its connection ends.
#include <QSqlDatabase>
#include <QString>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite handle of an open Qt connection; nullptr when the connection is not open or is no
// SQLite connection.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

// Values put into their bound form ahead of the statement that binds them (by a thread that
// works out rows ahead of their writing, say): the texts as UTF-8 in one block, integer texts as
// their numbers. Binding one is then a pointer or a number handed to SQLite. clear() keeps the
// memory, so a reused set allocates nothing once it has grown.
class BoundValues
{
public:
    void clear();
    // Each adds a value and returns its place (counting from 0 since the last clear).
    // A null text is bound as the empty text.
    int addText(const QString &text);
    // A null text is bound as NULL, any other text as itself.
    int addTextOrNull(const QString &text);
    // For a column of INTEGER or NUMERIC affinity: a text that is a plain decimal integer (digits
    // without a leading zero, perhaps after a minus, at most 18 of them) is bound as that
    // integer, which is what the column would make of the text; any other text as addText.
    int addIntegerText(const QString &text);
    // Has the values' memory fetched for a statement that binds them a little later (values
    // made on another thread wait longest to be read).
    void prefetch() const;
    // The bytes of the text at `place` (their count in *size), or null for a NULL or an integer.
    const char *textAt(int place, int *size) const;

private:
    friend class SqliteStatement;
    struct Value
    {
        enum Kind : char { Text, Null, Integer } kind;
        int size; // of a text's bytes
        qint64 at; // a text's offset in m_bytes, or the integer
    };
    std::vector<char> m_bytes; // only ever grows: bytes beyond m_used are room for the next texts
    size_t m_used = 0;
    std::vector<Value> m_values;
};

class SqliteStatement
{
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // False (with *error) when the connection is not SQLite or the statement does not compile.
    bool prepare(const QSqlDatabase &db, const QString &sql, QString *error);
    // Positions count from 1 as "?" markers do. A null text is bound as the empty text.
    void bindText(int position, const QString &text);
    void bindNull(int position);
    void bindInt64(int position, qint64 value);
    // The value at `place` of `values`, which must stay unchanged until exec has run.
    void bindValue(int position, const BoundValues &values, int place);
    // Runs the statement to its end and makes it ready for the next row.
    bool exec(QString *error);
    QString sql() const { return m_sql; }
    // SQLite's result code of the last prepare or exec that failed (0 when none did).
    int lastFailureCode() const { return m_failureCode; }
    // The rows the last exec inserted, changed or deleted (not counting those of triggers).
    int changes() const { return m_changes; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    std::vector<std::vector<char>> m_texts; // by position, kept alive until the statement has run
    QString m_sql;
    int m_failureCode = 0;
    int m_changes = 0;
};

#include <functional>

// While it lives, `tick` runs every `instructions` virtual-machine steps of any statement on
// the connection: progress for statements that run long (index builds, sums over a register).
// `tick` must not use the connection.
class SqliteProgressTicks
{
public:
    SqliteProgressTicks(const QSqlDatabase &db, int instructions, std::function<void()> tick);
    ~SqliteProgressTicks();
    SqliteProgressTicks(const SqliteProgressTicks &) = delete;
    SqliteProgressTicks &operator=(const SqliteProgressTicks &) = delete;

private:
    static int call(void *self);
    sqlite3 *m_db = nullptr;
    std::function<void()> m_tick;
};
