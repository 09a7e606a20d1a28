/*
 * Routes a recompute request through one replaceable callback kept for the whole process, falling
 * back to deleting the stored rows when that callback is empty. Installing and running share the
 * same slot, so a replacement takes effect from the next request. The fallback works on g_workDb
 * and commits once, after both tables are done.
 */
#include "DBSrc/holderrecompute.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbtransaction.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>

namespace {

HolderRecomputeHook &installedHook()
{
    // Built on first use, so a hook can be installed even during static initialisation.
    static HolderRecomputeHook hook;
    return hook;
}

} // namespace

bool removeStaleIndicatorsAndLabels(const QString &stockCode, const QStringList &holderIds)
{
    LOG_START("Param:%s,%s", stockCode.toUtf8().constData(), holderIds.join(QLatin1Char(',')).toUtf8().constData());
    if (holderIds.isEmpty())
        return true;
    DbTransaction transaction(g_workDb);
    if (!transaction.isActive()) {
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s", transaction.lastError().toUtf8().constData());
        return false;
    }
    // A table name cannot be bound, so each table gets its own statement, run once per holder:
    // three holders make six deletes.
    for (const char *table : {"holderIndicatorDetailTable", "holderLabelDetailTable"}) {
        QSqlQuery q(g_workDb);
        if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE stockCode = :stockCode AND holderId = :holderId")
                           .arg(QLatin1String(table)))) {
            dbsql::logFailure(q.lastQuery(), QStringLiteral("prepare failed"));
            return false;
        }
        for (const QString &id : holderIds) {
            q.bindValue(QStringLiteral(":stockCode"), stockCode);
            q.bindValue(QStringLiteral(":holderId"), id);
            if (!dbsql::execPrepared(q))
                return false;
        }
    }
    const bool ok = transaction.commit();
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

bool holderRecompute(const QString &stockCode, const QStringList &holderIds)
{
    const HolderRecomputeHook &hook = installedHook();
    return hook ? hook(stockCode, holderIds) : removeStaleIndicatorsAndLabels(stockCode, holderIds);
}

HolderRecomputeHook setHolderRecomputeHook(const HolderRecomputeHook &hook)
{
    // Copied before the assignment, since installedHook() returns a reference to the slot being
    // overwritten.
    HolderRecomputeHook previous = installedHook();
    installedHook() = hook;
    return previous;
}
