#pragma once
// Scoped transaction of the service tables on the "work" connection: rolls back unless
// committed, and logs every failing statement with its SQL and the driver's error.
// TODO(merge): fold into the storage layer's transaction guard once it is in main.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

QSqlDatabase serviceWorkDb();

class ServiceDbTransaction
{
public:
    explicit ServiceDbTransaction(QSqlDatabase db = serviceWorkDb());
    ~ServiceDbTransaction();
    bool isActive() const { return m_active; }
    bool commit();

private:
    QSqlDatabase m_db;
    bool m_active = false;
    bool m_done = false;
};

// Executes a prepared query; on failure logs the SQL and the driver's error.
bool execLogged(QSqlQuery &query);
bool prepareLogged(QSqlQuery &query, const QString &sql);
// A null text is bound as NULL, anything else as text.
QVariant textOrNull(const QString &text);
