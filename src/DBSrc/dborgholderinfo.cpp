#include "dborgholderinfo.h"

#include "DBSrc/Common/dbsql.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>

QStringList dbOrgHolderInfo::getLocDateBetweenReportDates(const QString &sDateFrom, const QString &sDateTo)
{
    LOG_START("Param:%s,%s", sDateFrom.toUtf8().constData(), sDateTo.toUtf8().constData());
    const QStringList dates = dbsql::textColumn(
        g_workDb,
        QStringLiteral("SELECT htit.currentAnalyzeDate FROM holdingTotalInfoTable htit "
                       "WHERE htit.currentAnalyzeDate >= :sDateFrom AND htit.currentAnalyzeDate <= :sDateTo "
                       "AND htit.stockCode = :stockCode ORDER BY htit.currentAnalyzeDate ASC"),
        {{":sDateFrom", sDateFrom}, {":sDateTo", sDateTo}, {":stockCode", g_appConfig->currentStockCode}});
    LOG_END("Return:%d", int(dates.size()));
    return dates;
}

QString dbOrgHolderInfo::getOrgShareholdCount(const QString &companyCode, const QString &currentAnalyzeDate)
{
    LOG_START("Param:%s,%s", companyCode.toUtf8().constData(), currentAnalyzeDate.toUtf8().constData());
    QString count;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q,
                    QStringLiteral(
                        "SELECT SUM(IFNULL(CASE WHEN hdt.totalCount IS NULL OR hdt.totalCount = 0 "
                        "THEN cdt.totalCount ELSE hdt.totalCount END, 0)) "
                        "FROM fundProductInfoTable fpit "
                        "LEFT JOIN holdingDetailTable hdt ON hdt.holderId = fpit.holderId "
                        "AND hdt.currentAnalyzeDate = :currentAnalyzeDate AND hdt.stockCode = :stockCode "
                        "LEFT JOIN creditDetailTable cdt ON cdt.holderId = fpit.holderId "
                        "AND cdt.currentAnalyzeDate = :currentAnalyzeDate AND cdt.stockCode = :stockCode "
                        "WHERE fpit.companyCode = :companyCode"),
                    {{":companyCode", companyCode},
                     {":currentAnalyzeDate", currentAnalyzeDate},
                     {":stockCode", g_appConfig->currentStockCode}})
        && q.next() && !q.value(0).isNull())
        count = QString::number(q.value(0).toLongLong());
    LOG_END("Return:%s", count.toUtf8().constData());
    return count;
}
