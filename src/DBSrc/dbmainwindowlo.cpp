/*
 * Tells the main window whether there are rows to show by counting them. Both methods go through
 * countRows, which binds the current stock code when asked to and gives -1 for a count it could
 * not read, so a caller must not take a non-zero result for rows.
 */
#include "DBSrc/dbmainwindowlo.h"

#include "DBSrc/Common/dbsql.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

int countRows(const QString &sql, bool bindStock)
{
    QSqlQuery query(g_workDb);
    QVariantMap values;
    if (bindStock)
        values.insert(QStringLiteral(":stockCode"), g_appConfig ? g_appConfig->currentStockCode : QString());
    // A count that cannot be read (another program holds the database) is no "nothing imported".
    if (!dbsql::exec(query, sql, values) || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

int dbMainwindowLO::getCreditDatas()
{
    LOG_START("%s", "");
    const int count = countRows(QStringLiteral("SELECT COUNT(*) FROM creditDetailTable WHERE stockCode = :stockCode"),
                                true);
    LOG_END("Return:%d", count);
    return count;
}

int dbMainwindowLO::getHolderDetailDatas()
{
    LOG_START("%s", "");
    // The view is counted without a filter, and as its statement has no :stockCode, nothing is
    // bound.
    const bool unionView = !g_appConfig || g_appConfig->currentStockCode.isEmpty();
    const int count = unionView
        ? countRows(QStringLiteral("SELECT COUNT(*) FROM holdingDetailTableView"), false)
        : countRows(QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable WHERE stockCode = :stockCode"), true);
    LOG_END("Return:%d", count);
    return count;
}
