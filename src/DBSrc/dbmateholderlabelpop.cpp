/*
 * Answers two questions about the current stock's registers with one COUNT each, read as text
 * through dbsql::textColumn. Both need g_appConfig to be set.
 */
#include "DBSrc/dbmateholderlabelpop.h"

#include "DBSrc/Common/dbsql.h"
#include "common/AppConfig.h"
#include "common/constants.h"

// An unreadable count gives 0, the same as no register.
int dbMateHolderLabelPop::checkFilesCount() const
{
    const QStringList v = dbsql::textColumn(g_workDb,
                                            QStringLiteral("SELECT COUNT(currentAnalyzeDate) FROM analyzeFileTable WHERE stockCode = :stockCode"),
                                            {{QStringLiteral(":stockCode"), g_appConfig->currentStockCode}});
    return v.isEmpty() ? 0 : v.first().toInt();
}

// Registers of types t3 and t3 give 1 and pass; t3 and HB give 2 and fail, as does 0, when no
// other kind is left.
bool dbMateHolderLabelPop::checkAllFileType() const
{
    const QStringList v = dbsql::textColumn(
        g_workDb,
        QStringLiteral("SELECT COUNT(DISTINCT fileType) FROM analyzeFileTable WHERE stockCode = :stockCode "
                       "AND fileType NOT IN (:t5, :na)"),
        {{QStringLiteral(":stockCode"), g_appConfig->currentStockCode}, {QStringLiteral(":t5"), QStringLiteral("t5")},
         {QStringLiteral(":na"), QStringLiteral("NA")}});
    return !v.isEmpty() && v.first().toInt() == 1;
}
