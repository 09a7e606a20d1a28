#pragma once
// Statement helpers of the database classes: every failure is logged with the SQL and the
// driver's error and reported to dbhealth (a damaged file, an action's reads that failed: a page
// asks with dbhealth::ReadWatch). Units of work use DbTransaction (DBSrc/dbtransaction.h).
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
// The next row of a query that ran: false after the last row, and also where a row cannot be
// read (a damaged page ends the statement as its last row would): that failure is logged and
// reported to dbhealth like a failed statement.
bool nextRow(QSqlQuery &query);
// Logs a failed statement.
void logFailure(const QString &sql, const QString &error);
bool tableExists(QSqlDatabase db, const QString &table);
// "WITH RECURSIVE dates(d) AS (...) ": the register dates of :stockCode in a register table
// (holdingDetailTable, creditDetailTable), newest first, by one step down the (stockCode, date)
// index per date. A DISTINCT would read every row of the stock, since the program keeps no
// planner statistics. Bounded, only the dates from :dateFrom to :dateTo. The last row is NULL:
// select "d FROM dates WHERE d IS NOT NULL".
QString datesNewestFirstCte(const QString &table, bool bounded = false);
bool columnExists(QSqlDatabase db, const QString &table, const QString &column);
} // namespace dbsql
