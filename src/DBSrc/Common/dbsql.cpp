/*
 * Runs SQL for the database classes so that a failure leaves a log line and a note in dbhealth.
 * The exec() overloads lead to execPrepared(), and nextRow() does the same reporting for errors
 * that show up only while rows are fetched. The two existence checks stay outside this path: they
 * report nothing and answer false on an error.
 */
#include "DBSrc/Common/dbsql.h"

#include "DBSrc/dbhealth.h"

#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/constants.h"

#include <QSqlError>

namespace dbsql {

void logFailure(const QString &sql, const QString &error)
{
    // Whitespace is collapsed before the cut, so padding in the SQL does not use up the 500
    // characters.
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "SQL failed: %s -- %s", sql.simplified().left(500).toUtf8().constData(),
                    error.toUtf8().constData());
}

bool execPrepared(QSqlQuery &query)
{
    if (query.exec())
        return true;
    logFailure(query.lastQuery(), query.lastError().text());
    dbhealth::noteFailure(query);
    return false;
}

bool nextRow(QSqlQuery &query)
{
    if (query.next()) {
        // One running count per thread, shared by all queries read through here, not a count per
        // statement.
        static thread_local unsigned rowsRead = 0;
        longwork::rowRead(rowsRead);
        return true;
    }
    // next() returns false both at the end and on a read error; only the error type tells them
    // apart.
    if (query.lastError().type() != QSqlError::NoError) {
        logFailure(query.lastQuery(), query.lastError().text());
        dbhealth::noteFailure(query);
    }
    return false;
}

bool exec(QSqlQuery &query, const QString &sql, const QVariantMap &values)
{
    if (!query.prepare(sql)) {
        logFailure(sql, query.lastError().text());
        dbhealth::noteFailure(query);
        return false;
    }
    // The keys must carry the colon of the placeholder, as in ":stockCode".
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        query.bindValue(it.key(), it.value());
    return execPrepared(query);
}

bool exec(QSqlDatabase db, const QString &sql, const QVariantMap &values)
{
    // The query ends with this call, so this overload suits statements whose rows nobody reads.
    QSqlQuery query(db);
    return exec(query, sql, values);
}

QStringList textColumn(QSqlDatabase db, const QString &sql, const QVariantMap &values)
{
    QStringList texts;
    QSqlQuery query(db);
    if (exec(query, sql, values)) {
        // A row after the first that cannot be read ends the loop as the last row would.
        while (nextRow(query))
            texts << query.value(0).toString();
    }
    return texts;
}

QString datesNewestFirstCte(const QString &table, bool bounded)
{
    // The lower bound goes into both the first select and the step, but the upper one only into
    // the first, since each step goes down. With dates 2017-03-31 and 2017-06-30 the rows are
    // 2017-06-30, 2017-03-31 and NULL, and the NULL stops the recursion.
    const QString from = bounded ? QStringLiteral(" AND currentAnalyzeDate >= :dateFrom") : QString();
    const QString to = bounded ? QStringLiteral(" AND currentAnalyzeDate <= :dateTo") : QString();
    return QStringLiteral("WITH RECURSIVE dates(d) AS (SELECT MAX(currentAnalyzeDate) FROM %1 WHERE stockCode = :stockCode%2%3"
                          " UNION ALL SELECT (SELECT MAX(currentAnalyzeDate) FROM %1 WHERE stockCode = :stockCode%2"
                          " AND currentAnalyzeDate < dates.d) FROM dates WHERE dates.d IS NOT NULL) ")
        .arg(table, from, to);
}

bool tableExists(QSqlDatabase db, const QString &table)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :name"));
    query.bindValue(QStringLiteral(":name"), table);
    return query.exec() && query.next();
}

bool columnExists(QSqlDatabase db, const QString &table, const QString &column)
{
    QSqlQuery query(db);
    // Table names come from the program's own lists, never from outside input.
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return false;
    while (query.next()) {
        // Column 1 of table_info is the column's name; SQLite itself ignores case in column names.
        // An unknown table gives no rows and so false.
        if (query.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace dbsql
