#pragma once
// Statement helpers of the database classes: every failure is logged with the SQL and the
// driver's error. Units of work use DbTransaction (DBSrc/dbtransaction.h).
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dbsql {
// Prepares and runs a statement with the given named values; logs a failure (SQL and driver
// error) and returns false.
bool exec(QSqlQuery &query, const QString &sql, const QVariantMap &values = QVariantMap());
bool exec(QSqlDatabase db, const QString &sql, const QVariantMap &values = QVariantMap());
// The first column of every row as text; empty (and the failure logged) when the statement fails.
QStringList textColumn(QSqlDatabase db, const QString &sql, const QVariantMap &values = QVariantMap());
// Runs an already prepared query; logs a failure.
bool execPrepared(QSqlQuery &query);
// Logs a failed statement.
void logFailure(const QString &sql, const QString &error);
bool tableExists(QSqlDatabase db, const QString &table);
bool columnExists(QSqlDatabase db, const QString &table, const QString &column);
// Refreshes the query planner's statistics (sqlite_stat1) from a sample of each index, so
// queries over registers of any size get the plans they are written for. A sample of a few
// hundred rows per index keeps this well under a second on the largest company databases.
// Runs outside any transaction the caller holds; false (logged) when it fails.
bool refreshPlannerStatistics(QSqlDatabase db);
// True when the database has planner statistics (a database that never had them gets them
// on its next open).
bool hasPlannerStatistics(QSqlDatabase db);
} // namespace dbsql
