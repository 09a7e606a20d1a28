// Conversion of databases made before A and B shares were kept apart: the seven register
// tables are rebuilt with the template's structure and every old row receives the stock
// code of the company (first phase, inside the upgrade); the file list follows once the
// company's A and B codes are known (second phase, at the end of the login).
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbupdatedatabase.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>

namespace {

// Columns copied from the old table, per table; stockCode takes the bound code.
const QMap<QString, QStringList> &copiedColumns()
{
    static const QMap<QString, QStringList> map{
        {QStringLiteral("focusHolderTable"),
         {"certificateId", "accountName", "userId", "stockCode", "focusDateTime", "holderId"}},
        {QStringLiteral("holderGroupMst"), {"userId", "groupId", "stockCode", "groupName", "deleteFlg"}},
        {QStringLiteral("holdingDetailTable"),
         {"certificateId", "accountName", "currentAnalyzeDate", "stockCode", "generalAccount", "generalHoldingCount",
          "creditAccount", "creditHoldingCount", "totalCount", "totalRatio", "periodBigHoldingFlg",
          "executivesPositionName", "currentRank", "IDNumber", "holderId"}},
        {QStringLiteral("holdingTotalInfoTable"),
         {"currentAnalyzeDate", "stockCode", "stockName", "naturalPersonAccountCount", "naturalPersonHoldingCount",
          "naturalPersonHoldingRatio", "organizationAccountCount", "organizationHoldingCount",
          "organizationHoldingRatio", "totalAccountCount", "totalCount", "creditAccountCount", "creditHoldingCount",
          "creditHoldingRatio", "creditDataExistFlg", "bigHoldersHoldingCount", "bigHoldersHoldingRatio",
          "controllingHolderHoldingCount", "controllingHolderHoldingRatio", "manageHoldingCount",
          "manageHoldingRatio"}},
        {QStringLiteral("sharesChangeTable"),
         {"changeDate", "stockCode", "changeReasonType", "preTotalShare", "totalShare", "transferRatio"}},
        {QStringLiteral("creditDetailTable"),
         {"certificateId", "creditAccountName", "currentAnalyzeDate", "stockCode", "creditHoldingCount",
          "creditHoldingRatio", "generalHoldingCount", "generalHoldingRatio", "totalCount", "totalRatio",
          "executivesPositionName", "currentCreditRank", "IDNumber", "creditAccount", "currentRank",
          "periodBigHoldingFlg", "holderId", "securitiesCode", "securitiesName"}},
    };
    return map;
}

int countTmpTables()
{
    int n = 0;
    for (const QString &t : dbUpdateDatabase::abStockTables()) {
        if (dbsql::tableExists(g_workDb, t + QStringLiteral("_tmp")))
            ++n;
    }
    return n;
}

// Rows that carry their share class already: the database has the A+B layout though its
// mark is missing (a restored or copied file); converting it would overwrite B codes.
bool rowsCarryShareClass()
{
    for (const char *table : {"analyzeFileTable", "holdingDetailTable"}) {
        const QString t = QString::fromLatin1(table);
        if (!dbsql::columnExists(g_workDb, t, QStringLiteral("stockCode")))
            continue;
        QSqlQuery query(g_workDb);
        if (query.exec(QStringLiteral("SELECT 1 FROM %1 WHERE IFNULL(stockCode, '') <> '' LIMIT 1").arg(t)) && query.next())
            return true;
    }
    return false;
}

} // namespace

bool dbUpdateDatabase::changeDatabaseToABStock(const QString &stockCode, const QString &workConnection,
                                               const QString &templateConnection)
{
    return runUnit("dbUpdateDatabase::changeDatabaseToABStock", QString(), [&] {
        const int tmpTables = countTmpTables();
        if (tmpTables == abStockTables().size()) {
            // Half converted by an earlier run whose second phase has not come: the rows were
            // copied then and must not be copied again.
            LOG_PROCESS("first phase done earlier; waiting for the second");
            return createViews();
        }
        if (tmpTables > 0) {
            LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "some old copies of the A+B tables exist; not converting");
            return false;
        }
        if (rowsCarryShareClass()) {
            LOG_PROCESS("rows carry their share class already; nothing to convert");
            return createViews();
        }
        // Renaming a table rewrites the views that name it; they are made again below.
        for (const QString &view : getViewNameInDatabase(workConnection)) {
            if (!dropView(view))
                return false;
        }
        QStringList moved;
        for (const QString &t : abStockTables()) {
            const QList<TableColumnInfo> structure = getTableStructure(t, templateConnection);
            if (structure.isEmpty())
                return false;
            if (dbsql::tableExists(g_workDb, t)) {
                if (!dbsql::exec(g_workDb, QStringLiteral("ALTER TABLE %1 RENAME TO %1_tmp").arg(t)))
                    return false;
                moved.append(t);
            }
            if (!createTable(t, structure, workConnection))
                return false;
        }
        for (const QString &t : abStockTables()) {
            if (!moved.contains(t) || !copiedColumns().contains(t))
                continue;
            const QStringList columns = copiedColumns().value(t);
            QStringList selected;
            for (const QString &c : columns)
                selected.append(c == QLatin1String("stockCode") ? QStringLiteral(":stockCode") : c);
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1_tmp")
                                    .arg(t, columns.join(QLatin1Char(',')), selected.join(QLatin1Char(',')));
            if (!dbsql::exec(g_workDb, sql, {{QStringLiteral(":stockCode"), stockCode}}))
                return false;
        }
        return createViews();
    });
}

bool dbUpdateDatabase::changeDatabaseToABStockAfter(const QString &stockCode, const QString &workConnection,
                                                    const QString &doneMark)
{
    return runUnit("dbUpdateDatabase::changeDatabaseToABStockAfter", doneMark, [&] {
        if (countTmpTables() == 0 && rowsCarryShareClass()) {
            for (const QString &t : abStockTables()) {
                if (!createTableIndex(t, workConnection))
                    return false;
            }
            return createViews();
        }
        if (countTmpTables() == 0) {
            // The first phase has not completed (it undoes itself on failure): nothing to finish,
            // and the conversion must not be recorded as done.
            LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "first phase of the A+B conversion missing");
            return false;
        }
        QString prefix;
        if (g_appConfig && g_appConfig->shareStructure == QLatin1String("2")) {
            if (stockCode == g_appConfig->aShareCode)
                prefix = QStringLiteral("[A股]");
            else if (stockCode == g_appConfig->bShareCode)
                prefix = QStringLiteral("[B股]");
        }
        if (dbsql::tableExists(g_workDb, QStringLiteral("analyzeFileTable_tmp"))
            && !dbsql::exec(g_workDb,
                            QStringLiteral("INSERT INTO analyzeFileTable (currentAnalyzeDate, analyzeFileName, stockCode, "
                                           "submitterName, submitTime, creditPeopleCount, fileType, syncAnalyzeDate) "
                                           "SELECT currentAnalyzeDate, :sABDistinguish || analyzeFileName, :stockCode, "
                                           "submitterName, submitTime, creditPeopleCount, fileType, syncAnalyzeDate "
                                           "FROM analyzeFileTable_tmp"),
                            {{QStringLiteral(":sABDistinguish"), prefix}, {QStringLiteral(":stockCode"), stockCode}}))
            return false;
        for (const QString &t : abStockTables()) {
            if (!dbsql::exec(g_workDb, QStringLiteral("DROP TABLE IF EXISTS %1_tmp").arg(t))
                || !createTableIndex(t, workConnection))
                return false;
        }
        return createViews();
    });
}
