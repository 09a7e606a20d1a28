/*
 * Reads the current stock's register dates from the company database in one statement, leaving it
 * to SQL to drop duplicates and sort. A statement that fails gives the same empty list as a stock
 * without dates, so callers cannot tell the two apart.
 */
#include "DBSrc/Common/dbanalyzefiletable.h"

#include "DBSrc/Common/dbsql.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>

QStringList dbAnalyzeFileTable::getAnalyzeDateList()
{
    LOG_START("%s", "");
    QStringList dates;
    QSqlQuery query(g_workDb);
    const QString stockCode = g_appConfig ? g_appConfig->currentStockCode : QString();
    if (dbsql::exec(query,
                    QStringLiteral("  SELECT DISTINCT currentAnalyzeDate    FROM analyzeFileTable              WHERE "
                                   "stockCode = :stockCode     ORDER BY currentAnalyzeDate DESC    "),
                    {{QStringLiteral(":stockCode"), stockCode}})) {
        while (query.next())
            dates.append(query.value(0).toString());
    }
    LOG_END("%s", "");
    return dates;
}
