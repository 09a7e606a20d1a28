#pragma once
// A scoped transaction on one connection: it begins at construction and rolls back when it is
// destroyed without commit(). Built on savepoints, so scopes nest: an inner scope inside an
// open import commits into the outer one, and its rollback undoes only its own work.
#include <QSqlDatabase>
#include <QString>

class DbTransaction
{
public:
    explicit DbTransaction(QSqlDatabase db);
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

private:
    bool run(const QString &sql);

    QSqlDatabase m_db;
    QString m_name;
    bool m_outermost = false; // no transaction was open on the connection when the scope began
    bool m_active = false;
    QString m_error;
};
