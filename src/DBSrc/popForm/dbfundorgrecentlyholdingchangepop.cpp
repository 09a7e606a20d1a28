/*
 * Reads the local register through g_workDb for the stock code that g_appConfig holds at the time
 * of each call, so both globals must be set up first. One method collects dates in a range; the
 * other writes one holder's count into items the caller already has. Neither keeps anything
 * between calls.
 */
#include "dbfundorgrecentlyholdingchangepop.h"

#include "DBSrc/Common/dbsql.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>

QSet<QString> dbFundOrgRecentlyHoldingChangePop::getLocDateBetweenReportDates(const QString &sDateFrom,
                                                                              const QString &sDateTo)
{
    LOG_START("Param:%s,%s", sDateFrom.toUtf8().constData(), sDateTo.toUtf8().constData());
    QSet<QString> dates;
    // The set folds a date stored for many rows into one entry and keeps no order.
    for (const QString &d : dbsql::textColumn(
             g_workDb,
             QStringLiteral("SELECT htit.currentAnalyzeDate FROM holdingTotalInfoTable htit "
                            "WHERE htit.currentAnalyzeDate >= :sDateFrom AND htit.currentAnalyzeDate <= :sDateTo "
                            "AND htit.stockCode = :stockCode"),
             {{":sDateFrom", sDateFrom}, {":sDateTo", sDateTo}, {":stockCode", g_appConfig->currentStockCode}}))
        dates.insert(d);
    LOG_END("Return:%d", int(dates.size()));
    return dates;
}

QList<QCOM_FundInfoItem *> dbFundOrgRecentlyHoldingChangePop::addLocHoldingData(const QString &holderId,
                                                                                QList<QCOM_FundInfoItem *> list)
{
    LOG_START("Param:%d,%s", int(list.size()), holderId.toUtf8().constData());
    // The date and stock tests sit in the ON clauses: in WHERE they would drop a holder with a row
    // in only one detail table. Counts are never added: ordinary 300 and credit 500 give 300,
    // ordinary 0 and credit 500 give 500.
    const QString sql = QStringLiteral(
        "SELECT IFNULL(CASE WHEN hdt.totalCount IS NULL OR hdt.totalCount = 0 "
        "THEN cdt.totalCount ELSE hdt.totalCount END, 0) "
        "FROM holderInfoTable hit "
        "LEFT JOIN holdingDetailTable hdt ON hdt.holderId = hit.holderId "
        "AND hdt.currentAnalyzeDate = :currentAnalyzeDate AND hdt.stockCode = :stockCode "
        "LEFT JOIN creditDetailTable cdt ON cdt.holderId = hit.holderId "
        "AND cdt.currentAnalyzeDate = :currentAnalyzeDate AND cdt.stockCode = :stockCode "
        "WHERE hit.holderId = :holderId LIMIT 1");
    // One query per item, as each has its own date; a failed query also ends as "0".
    for (QCOM_FundInfoItem *item : list) {
        QSqlQuery q(g_workDb);
        if (dbsql::exec(q, sql,
                        {{":holderId", holderId},
                         {":stockCode", g_appConfig->currentStockCode},
                         {":currentAnalyzeDate", item->date}})
            && q.next())
            item->locHolding = QString::number(q.value(0).toLongLong());
        else
            item->locHolding = QStringLiteral("0");
    }
    LOG_END("Return:%d", int(list.size()));
    // The copy holds the same pointers, so the items must be deleted through one list only.
    return list;
}
