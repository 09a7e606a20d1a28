/*
 * Runs one query that pairs the unmatched product rows with the register accounts of their holders
 * and turns each result row into a heap record. A failed query and one without hits both give an
 * empty list; the log tells them apart.
 */
#include "dbunmatchedorgholder.h"

#include "DBSrc/Common/dbsql.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QVariant>

QList<QCOM_UnmatchedHolderItem *> dbUnmatchedOrgHolder::GetUnmatchedOrgHolderList()
{
    LOG_START("%s", "");
    // In the query below, acc takes the latest date per account from each register, and g merges
    // the two. An account dated 2024-03-29 in the ordinary register and 2024-04-10 in the credit
    // one, with the same holder, certificate and name, gives one row dated 2024-04-10. The name
    // returned is the product row's, not the register's.
    QList<QCOM_UnmatchedHolderItem *> rows;
    // The unmatched product rows are few: their holders' register rows are found through the
    // holder index rather than by reading every register row.
    const QString sql = QStringLiteral(
        "WITH u AS (SELECT holderId, accountName FROM fundProductInfoTable WHERE companyName IS NULL OR companyName = ''), "
        "acc AS (SELECT h.holderId AS holderId, h.certificateId AS certificateId, h.accountName AS accountName, "
        "  MAX(h.currentAnalyzeDate) AS d FROM holdingDetailTable h "
        "  JOIN holderTypeTable t ON t.holderId = h.holderId "
        "  WHERE h.stockCode = :stockCode AND t.holderTypeCode <> '02' AND h.holderId IN (SELECT holderId FROM u) "
        "  GROUP BY h.holderId, h.certificateId, h.accountName "
        " UNION "
        " SELECT c.holderId, c.certificateId, c.creditAccountName, MAX(c.currentAnalyzeDate) FROM creditDetailTable c "
        "  JOIN holderTypeTable t ON t.holderId = c.holderId "
        "  WHERE c.stockCode = :stockCode AND t.holderTypeCode <> '02' AND c.holderId IN (SELECT holderId FROM u) "
        "  GROUP BY c.holderId, c.certificateId, c.creditAccountName), "
        "g AS (SELECT holderId, certificateId, accountName, MAX(d) AS d FROM acc GROUP BY holderId, certificateId, accountName) "
        "SELECT g.d, g.certificateId, u.accountName, u.holderId FROM u JOIN g ON g.holderId = u.holderId "
        "ORDER BY g.d DESC, u.accountName ASC");
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    // The single bound stock code serves both halves of the UNION.
    if (!dbsql::exec(query, sql, {{QStringLiteral(":stockCode"), g_appConfig ? g_appConfig->currentStockCode : QString()}})) {
        LOG_END("Return:%s", "failed");
        return rows;
    }
    while (query.next()) {
        auto *item = new QCOM_UnmatchedHolderItem;
        item->currentAnalyzeDate = query.value(0).toString();
        item->certificateId = query.value(1).toString();
        item->accountName = query.value(2).toString();
        item->holderId = query.value(3).toString();
        rows << item;
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}
