#pragma once
// Reads the rows of one statement straight from the SQLite handle of a Qt connection, for the
// few queries that stream hundreds of thousands of rows (the holder search aggregates every
// holding of a date range): numbers are read as numbers and texts decoded once, without the
// per-value variants of QSqlQuery. Parameters are named (":name"); one binding serves every
// place the name occurs. Finalised by its destructor.
#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <deque>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class SqliteReader
{
public:
    SqliteReader() = default;
    ~SqliteReader();
    SqliteReader(const SqliteReader &) = delete;
    SqliteReader &operator=(const SqliteReader &) = delete;

    // False (failure logged, error() set) when the connection is not an open SQLite connection
    // or the statement does not compile.
    bool prepare(const QSqlDatabase &db, const QString &sql);
    // Binding a name the statement does not use is ignored.
    void bindText(const QString &name, const QString &text);
    void bindInt64(const QString &name, qint64 value);
    void bindDouble(const QString &name, double value);
    // Positions count from 1 as "?" markers do; for statements with many markers, which a name
    // would have to be searched among.
    void bindText(int position, const QByteArray &utf8);
    void bindInt64(int position, qint64 value);
    // Makes the statement ready to run again with new bindings (all cleared).
    void reset();

    // The next row: true while there is one; false at the end or on a failure (then error()
    // is set and the failure logged).
    bool next();
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Whether the database holds an index of that name (queries choose their read by it).
    static bool indexExists(const QSqlDatabase &db, const QString &name);

    bool isNull(int column) const;
    // The storage class of the column's value: SQLite's codes, 1 integer, 2 real, 3 text,
    // 4 blob, 5 null.
    int columnType(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The column's UTF-8 bytes, valid until the next call of next(); no copy.
    const char *rawText(int column, int *length) const;

private:
    int index(const QString &name) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QList<QByteArray> m_texts; // bound texts, kept alive while the statement runs
    QString m_sql;
    QString m_error;
};

// Short texts that recur in many rows (regions, type codes and names) as rawText hands them
// over, decoded once and shared; a NULL value as the null string. Up to 4,096 distinct texts
// are kept, found by their bytes; later ones are decoded each time.
class RawTexts
{
public:
    QString text(const char *bytes, int length)
    {
        if (!bytes)
            return QString();
        const std::string_view key(bytes, size_t(length));
        const auto found = m_decoded.find(key);
        if (found != m_decoded.end())
            return found->second;
        const QString decoded = QString::fromUtf8(bytes, length);
        if (m_decoded.size() < 4096) {
            // The key points into a copy of the bytes that lives as long as the table.
            m_bytes.emplace_back(bytes, length);
            m_decoded.emplace(std::string_view(m_bytes.back().constData(), size_t(length)), decoded);
        }
        return decoded;
    }
    QString text(const SqliteReader &reader, int column)
    {
        int length = 0;
        const char *bytes = reader.rawText(column, &length);
        return text(bytes, length);
    }

private:
    std::deque<QByteArray> m_bytes;
    std::unordered_map<std::string_view, QString> m_decoded;
};
