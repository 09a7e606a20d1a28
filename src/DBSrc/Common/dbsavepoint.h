#pragma once
// A scoped unit of work on one connection, built on savepoints so that units nest: the
// outermost one is the transaction, an inner one commits into it and its rollback undoes
// only its own statements. Destroyed without commit(), it rolls back.
// Also the statement helpers of the database classes: every failure is logged with the SQL
// and the driver's error.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class DbSavepoint
{
public:
    explicit DbSavepoint(QSqlDatabase db);
    ~DbSavepoint();
    DbSavepoint(const DbSavepoint &) = delete;
    DbSavepoint &operator=(const DbSavepoint &) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    QSqlDatabase m_db;
    QString m_name;
    bool m_active = false;
};

namespace dbsql {
// Prepares and runs a statement with the given named values; logs a failure (SQL and driver
// error) and returns false.
bool exec(QSqlQuery &query, const QString &sql, const QVariantMap &values = QVariantMap());
bool exec(QSqlDatabase db, const QString &sql, const QVariantMap &values = QVariantMap());
// Runs an already prepared query; logs a failure.
bool execPrepared(QSqlQuery &query);
// Logs a failed statement.
void logFailure(const QString &sql, const QString &error);
bool tableExists(QSqlDatabase db, const QString &table);
bool columnExists(QSqlDatabase db, const QString &table, const QString &column);
} // namespace dbsql
