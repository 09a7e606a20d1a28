// Removing imported register data: one register date, everything, and the purge with which a
// writer replaces a date. Holders are selected once into a temporary set and removed from every
// table with one statement per table.
#include "dbholderdatamanage.h"
#include "dbholderdatamanage_p.h"
#include "dbtransaction.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

namespace {

const QString kHolderSet = QStringLiteral("temp.lumoPurgeHolders");
const QString kInHolderSet = QStringLiteral(" IN (SELECT holderId FROM temp.lumoPurgeHolders)");

} // namespace

bool dbHolderDataManage::fillPurgeSet(const QString &candidatesSql, const QVariantList &values)
{
    return execSql(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS lumoPurgeHolders (holderId INTEGER PRIMARY KEY)"))
        && execSql(QStringLiteral("DELETE FROM ") + kHolderSet)
        && execSql(QStringLiteral("INSERT OR IGNORE INTO ") + kHolderSet + QStringLiteral(" (holderId) ")
                       + candidatesSql,
                   values);
}

bool dbHolderDataManage::removePurgedHolders(bool withFocusOfStock, const QString &stockCode)
{
    // Ids of removed holders are never handed out again.
    if (!recordHolderIdHighWater(maxHolderId))
        return false;
    bool ok = execSql(QStringLiteral("DELETE FROM holderInfoTable WHERE holderId") + kInHolderSet)
        && execSql(QStringLiteral("DELETE FROM holderTypeTable WHERE holderId") + kInHolderSet);
    if (ok && withFocusOfStock)
        ok = execSql(QStringLiteral("DELETE FROM focusHolderTable WHERE stockCode = ? AND holderId") + kInHolderSet,
                     {stockCode});
    // Group memberships wait for the holder's return (holderId 0).
    return ok && execSql(QStringLiteral("UPDATE holderGroupDetailTable SET holderId = '0' WHERE holderId") + kInHolderSet)
        && execSql(QStringLiteral("DELETE FROM holderRelationshipTable WHERE masterHolderId") + kInHolderSet)
        && execSql(QStringLiteral("DELETE FROM fundProductInfoTable WHERE holderId") + kInHolderSet);
}

bool dbHolderDataManage::purgeDate(const QString &date, const QString &stockCode, const QStringList &fileTypePatterns,
                                   bool hadData)
{
    // The identities and holding rows loaded so far no longer hold; the holders collected for
    // the removal of their indicators stay collected.
    if (m_cache) {
        HolderIdSet removals = m_cache->indicatorRemovals;
        endImport();
        m_cache.reset(new ImportCache);
        m_cache->indicatorRemovals = removals;
    }
    if (hadData) {
        // Holders whose one and only detail row (holding or credit, any date and stock) is
        // this date's holding row.
        const bool ok = fillPurgeSet(QStringLiteral("SELECT holderId FROM holdingDetailTable "
                                                    "WHERE currentAnalyzeDate = ? AND stockCode = ? "
                                                    "AND holderId IS NOT NULL AND holderId <> 0"),
                                     {date, stockCode})
            && execSql(QStringLiteral("DELETE FROM ") + kHolderSet
                       + QStringLiteral(" WHERE holderId IN (SELECT holderId FROM holdingDetailTable WHERE holderId")
                       + kInHolderSet + QStringLiteral(" GROUP BY holderId HAVING COUNT(*) > 1) "
                                                       "OR holderId IN (SELECT holderId FROM creditDetailTable "
                                                       "WHERE holderId")
                       + kInHolderSet + QStringLiteral(")"))
            && removePurgedHolders(false, stockCode)
            && execSql(QStringLiteral("DELETE FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ?"),
                       {date, stockCode});
        if (!ok)
            return false;
    }
    if (fileTypePatterns.isEmpty())
        return true;
    QString sql = QStringLiteral("DELETE FROM analyzeFileTable WHERE currentAnalyzeDate = ? AND stockCode = ? AND (");
    QVariantList values{date, stockCode};
    for (int i = 0; i < fileTypePatterns.size(); ++i) {
        sql += (i ? QStringLiteral(" OR ") : QString()) + QStringLiteral("fileType LIKE ?");
        values << fileTypePatterns.at(i);
    }
    return execSql(sql + QStringLiteral(")"), values);
}

bool dbHolderDataManage::deleteInfoByDate(const QString &date, bool hasDateMate)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    const QString stock = g_appConfig ? g_appConfig->currentStockCode : QString();
    const bool aShare = g_appConfig && !stock.isEmpty() && stock == g_appConfig->aShareCode;
    endImport();
    DbTransaction transaction(g_workDb, DbTransaction::Write);
    if (!transaction.isActive())
        return fail(QStringLiteral("cannot begin a transaction: ") + transaction.lastError(), transaction.failure());

    // 2. The date's A/B pairing, for both share classes.
    if (hasDateMate && !dissolveDateMatch(date, stock))
        return false;

    // 3. Indicators and labels of the date's holders (stock S only).
    const QString dateHolders = QStringLiteral(
        "SELECT holderId FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ? "
        "UNION SELECT holderId FROM creditDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ?");
    if (!fillPurgeSet(dateHolders, {date, stock, date, stock})
        || !execSql(QStringLiteral("DELETE FROM holderIndicatorDetailTable WHERE stockCode = ? AND holderId") + kInHolderSet
                        + QStringLiteral(" AND holderId IN (SELECT holderId FROM holderInfoTable)"),
                    {stock})
        || !execSql(QStringLiteral("DELETE FROM holderLabelDetailTable WHERE stockCode = ? AND holderId") + kInHolderSet
                        + QStringLiteral(" AND holderId IN (SELECT holderId FROM holderInfoTable)"),
                    {stock}))
        return false;

    // 4. Holders that occur at this date and stock only. For the A share a credit row of the
    //    date counts as the occurrence, for other classes only a holding row does.
    const QString candidates = aShare ? dateHolders
                                      : QStringLiteral("SELECT holderId FROM holdingDetailTable "
                                                       "WHERE currentAnalyzeDate = ? AND stockCode = ?");
    const QVariantList candidateValues = aShare ? QVariantList{date, stock, date, stock} : QVariantList{date, stock};
    const QString elsewhere = QStringLiteral(" AND (IFNULL(currentAnalyzeDate, '') <> ? OR IFNULL(stockCode, '') <> ?)");
    if (!fillPurgeSet(candidates, candidateValues)
        || !execSql(QStringLiteral("DELETE FROM ") + kHolderSet
                        + QStringLiteral(" WHERE holderId IN (SELECT holderId FROM holdingDetailTable WHERE holderId")
                        + kInHolderSet + elsewhere
                        + QStringLiteral(") OR holderId IN (SELECT holderId FROM creditDetailTable WHERE holderId")
                        + kInHolderSet + elsewhere + QStringLiteral(")"),
                    {date, stock, date, stock})
        || !removePurgedHolders(true, stock))
        return false;

    // 5. The date's rows.
    for (const char *table : {"holdingDetailTable", "creditDetailTable", "holdingTotalInfoTable", "analyzeFileTable"}) {
        if (!execSql(QStringLiteral("DELETE FROM ") + QLatin1String(table)
                         + QStringLiteral(" WHERE currentAnalyzeDate = ? AND stockCode = ?"),
                     {date, stock}))
            return false;
    }

    // 6. Without holders nothing may hang on them.
    if (!execSql(QStringLiteral("DELETE FROM fundProductInfoTable WHERE NOT EXISTS (SELECT 1 FROM holderInfoTable)"))
        || !execSql(QStringLiteral("DELETE FROM holderRelationshipTable WHERE NOT EXISTS (SELECT 1 FROM holderInfoTable)")))
        return false;

    if (!transaction.commit())
        return fail(QStringLiteral("cannot commit: ") + transaction.lastError(), transaction.failure());
    LOG_END("%s", "");
    return true;
}

bool dbHolderDataManage::deleteAll()
{
    LOG_START("%s", "");
    endImport();
    DbTransaction transaction(g_workDb, DbTransaction::Write);
    if (!transaction.isActive())
        return fail(QStringLiteral("cannot begin a transaction: ") + transaction.lastError(), transaction.failure());
    // Ids stay taken even now: replies of the online service that still carry old ids must not
    // land on holders of a later import.
    if (!recordHolderIdHighWater(maxHolderId))
        return false;
    for (const char *table : {"holderInfoTable", "holderTypeTable", "focusHolderTable"}) {
        if (!execSql(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return false;
    }
    if (!execSql(QStringLiteral("UPDATE holderGroupDetailTable SET holderId = '0'")))
        return false;
    for (const char *table : {"holderRelationshipTable", "holdingDetailTable", "creditDetailTable",
                              "holdingTotalInfoTable", "analyzeFileTable", "holderStockCostInfoTable",
                              "fundProductInfoTable", "tradMtMarginTable", "holderIndicatorDetailTable",
                              "holderLabelDetailTable"}) {
        if (!execSql(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return false;
    }
    if (!transaction.commit())
        return fail(QStringLiteral("cannot commit: ") + transaction.lastError(), transaction.failure());
    LOG_END("%s", "");
    return true;
}
