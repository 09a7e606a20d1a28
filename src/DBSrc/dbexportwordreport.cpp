#include "DBSrc/dbexportwordreport.h"

#include "DBSrc/Common/dbsql.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QVariant>

QString dbExportWordReport::getTotalCount(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QString total;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT totalCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = "
                                   ":currentAnalyzeDate AND stockCode = :stockCode"),
                    {{QStringLiteral(":currentAnalyzeDate"), date},
                     {QStringLiteral(":stockCode"), g_appConfig ? g_appConfig->currentStockCode : QString()}})
        && query.next())
        total = storedFigureText(query.value(0));
    LOG_END("Return:%s", total.toUtf8().constData());
    return total;
}

QList<QCOM_GroupInfoItem *> dbExportWordReport::getGroupInfoList(const QString &currentDate, const QString &compareDate)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData());
    QList<QCOM_GroupInfoItem *> groups;
    // A member's holding of a date: its ordinary register rows, else its credit register rows.
    auto holding = [](const char *date) {
        return QStringLiteral("IFNULL((SELECT SUM(IFNULL(NULLIF(h.totalCount, ''), 0)) FROM holdingDetailTable h"
                              " WHERE h.holderId = m.holderId AND h.currentAnalyzeDate = %1 AND h.stockCode = :stockCode),"
                              " IFNULL((SELECT SUM(IFNULL(NULLIF(c.totalCount, ''), 0)) FROM creditDetailTable c"
                              " WHERE c.holderId = m.holderId AND c.currentAnalyzeDate = %1 AND c.stockCode = :stockCode),"
                              " 0))")
            .arg(QLatin1String(date));
    };
    const QString sql =
        QStringLiteral("SELECT g.groupName, COUNT(m.holderId), IFNULL(SUM(") + holding(":currentDate")
        + QStringLiteral("), 0) AS sumCount, IFNULL(SUM(") + holding(":beforeDate")
        + QStringLiteral("), 0) AS sumBefore, g.groupId FROM holderGroupMst g"
                         " LEFT JOIN (SELECT d.userId, d.groupId, d.holderId FROM holderGroupDetailTable d"
                         "   WHERE EXISTS (SELECT 1 FROM holderInfoTable i WHERE i.holderId = d.holderId)) m"
                         "   ON m.userId = g.userId AND m.groupId = g.groupId"
                         " WHERE g.deleteFlg <> '1' AND g.stockCode = :stockCode"
                         " GROUP BY g.groupId ORDER BY sumCount DESC");
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql,
                    {{QStringLiteral(":currentDate"), currentDate},
                     {QStringLiteral(":beforeDate"), compareDate},
                     {QStringLiteral(":stockCode"), g_appConfig ? g_appConfig->currentStockCode : QString()}})) {
        while (query.next()) {
            const QString current = storedFigureText(query.value(2));
            const QString before = storedFigureText(query.value(3));
            if (current == QLatin1String("0") && before == QLatin1String("0"))
                continue;
            auto *item = new QCOM_GroupInfoItem;
            item->groupId = query.value(4).toString();
            item->groupName = query.value(0).toString();
            item->holderCount = query.value(1).toString();
            item->currentTotalCount = current;
            item->compareTotalCount = before;
            groups << item;
        }
    }
    LOG_END("Return:%d", int(groups.size()));
    return groups;
}

QString dbExportWordReport::getUnmatchedOrgCount(const QString &currentDate, const QString &compareDate,
                                                 const QString &length)
{
    LOG_START("Param:%s,%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData(),
              length.toUtf8().constData());
    QString count = QStringLiteral("0");
    QSqlQuery query(g_workDb);
    if (dbsql::exec(
            query,
            QStringLiteral(
                "SELECT COUNT(*) FROM ("
                " SELECT t.totalCount AS cur, p.totalCount AS cmp, f.companyName, f.accountName FROM"
                "  (SELECT holderId, totalCount FROM holdingDetailTable WHERE currentAnalyzeDate = :currentAnalyzeDate_P1"
                "   AND stockCode = :stockCode ORDER BY totalCount DESC LIMIT :sLength) t"
                "  JOIN fundProductInfoTable f ON f.holderId = t.holderId AND f.companyName IS NULL"
                "  LEFT JOIN holdingDetailTable p ON p.holderId = t.holderId"
                "   AND p.currentAnalyzeDate = :currentAnalyzeDate_P2 AND p.stockCode = :stockCode"
                " UNION"
                " SELECT c.totalCount, t.totalCount, f.companyName, f.accountName FROM"
                "  (SELECT holderId, totalCount FROM holdingDetailTable WHERE currentAnalyzeDate = :currentAnalyzeDate_P2"
                "   AND stockCode = :stockCode ORDER BY totalCount DESC LIMIT :sLength) t"
                "  JOIN fundProductInfoTable f ON f.holderId = t.holderId AND f.companyName IS NULL"
                "  LEFT JOIN holdingDetailTable c ON c.holderId = t.holderId"
                "   AND c.currentAnalyzeDate = :currentAnalyzeDate_P1 AND c.stockCode = :stockCode"
                "  WHERE c.holderId IS NULL)"),
            {{QStringLiteral(":currentAnalyzeDate_P1"), currentDate},
             {QStringLiteral(":currentAnalyzeDate_P2"), compareDate},
             {QStringLiteral(":sLength"), length.toLongLong()},
             {QStringLiteral(":stockCode"), g_appConfig ? g_appConfig->currentStockCode : QString()}})
        && query.next())
        count = QString::number(query.value(0).toLongLong());
    LOG_END("Return:%s", count.toUtf8().constData());
    return count;
}
