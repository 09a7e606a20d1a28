#pragma once
// Statement helpers of the service tables on the "work" connection: every failing statement
// is logged with its SQL and the driver's error. Transactions are DbTransaction scopes.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

QSqlDatabase serviceWorkDb();


// Executes a prepared query; on failure logs the SQL and the driver's error.
bool execLogged(QSqlQuery &query);
bool prepareLogged(QSqlQuery &query, const QString &sql);
// A null text is bound as NULL, anything else as text.
QVariant textOrNull(const QString &text);
