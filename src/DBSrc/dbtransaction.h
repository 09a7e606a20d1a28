#pragma once
// A scoped transaction on one connection: it begins at construction and rolls back when it is
// destroyed without commit(). Built on savepoints, so scopes nest: an inner scope inside an
// open import commits into the outer one, and its rollback undoes only its own work.
//
// A scope that decides what to write from what it reads takes the database for writing at
// once (Write): the outermost such scope begins with BEGIN IMMEDIATE, waiting as long as the
// connection's busy timeout for another program to let go, so that nobody can write between
// its reads and its writes. A scope that only reads, or writes without deciding on what it read,
// may begin deferred (the default). While the company database is marked damaged
// (dbhealth.h) a Write scope does not begin: failure() is Damaged.
#include "dbfailure.h"

#include <QSqlDatabase>
#include <QString>

class DbTransaction
{
public:
    enum Mode { Deferred, Write };
    explicit DbTransaction(QSqlDatabase db, Mode mode = Deferred);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    // False when the scope could not be opened; nothing may be written then.
    bool isActive() const { return m_active; }
    // Releases the savepoint (commits when this is the outermost scope).
    bool commit();
    // Undoes everything since the scope began; called by the destructor unless committed.
    void rollback();
    QString lastError() const { return m_error; }
    // Why the scope could not begin or commit (Busy: another program holds the database).
    dbfailure::Kind failure() const { return m_failure; }

private:
    bool run(const QString &sql);
    // True while the connection has a transaction open.
    bool inTransaction() const;

    QSqlDatabase m_db;
    QString m_name;
    bool m_outermost = false; // no transaction was open on the connection when the scope began
    bool m_begun = false;     // this scope began the transaction with BEGIN (Write mode)
    bool m_active = false;
    QString m_error;
    dbfailure::Kind m_failure = dbfailure::Kind::None;
};
