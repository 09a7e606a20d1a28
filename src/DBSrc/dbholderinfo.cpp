#include "dbholderinfo.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbtransaction.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>


namespace {

const QString kNoPrice = QStringLiteral("0.00");
const QString kNoRatio = QStringLiteral("--");

QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

QString twoDecimals(const QVariant &value)
{
    return QString::number(parseDecimalText(value.toString()), 'f', 2);
}

// The holder's ordinary (h) and credit (c) figures per register date of the current stock,
// summed over the holder's register identities. dateCondition narrows the dates.
QString holderDateCtes(const QString &dateCondition = QString())
{
    const QString figures = QStringLiteral(
        "SELECT currentAnalyzeDate AS d, SUM(NULLIF(totalCount, '')) AS total, "
        "SUM(NULLIF(generalHoldingCount, '')) AS general, SUM(NULLIF(creditHoldingCount, '')) AS credit, "
        "SUM(NULLIF(totalRatio, '')) AS ratio, MAX(NULLIF(executivesPositionName, '')) AS position, "
        "MAX(NULLIF(creditAccount, '')) AS creditAccount");
    return QStringLiteral("h AS (%1, MAX(NULLIF(generalAccount, '')) AS generalAccount FROM holdingDetailTable "
                          "WHERE holderId = :holderId AND stockCode = :stockCode%2 GROUP BY currentAnalyzeDate), "
                          "c AS (%1, NULL AS generalAccount FROM creditDetailTable "
                          "WHERE holderId = :holderId AND stockCode = :stockCode%2 GROUP BY currentAnalyzeDate)")
        .arg(figures, dateCondition);
}

// A count by the common rule: the ordinary figure unless missing or 0, then the credit figure.
QString pick(const QString &column)
{
    return QStringLiteral("COALESCE(NULLIF(h.%1, 0), c.%1)").arg(column);
}

// Register dates of the stock within [:dateFrom, :dateTo] with the holder's figures and the
// close price of the kind (price column "NULL" for an unknown kind).
QString rangeSql(const QString &selectColumns, int priceKind)
{
    QString column = dbHolderInfo::priceColumn(priceKind);
    column = column.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("p.") + column;
    return QStringLiteral("WITH %1, t AS (SELECT currentAnalyzeDate AS d, MAX(NULLIF(totalCount, '')) AS allTotal "
                          "FROM holdingTotalInfoTable WHERE stockCode = :stockCode "
                          "AND currentAnalyzeDate >= :dateFrom AND currentAnalyzeDate <= :dateTo "
                          "GROUP BY currentAnalyzeDate) "
                          "SELECT t.d, %2, %3 AS price FROM t LEFT JOIN h ON h.d = t.d LEFT JOIN c ON c.d = t.d "
                          "LEFT JOIN holderStockCostInfoTable p ON p.TRADEDATE = t.d AND p.SECURITYCODE = :stockCode "
                          "ORDER BY t.d DESC")
        .arg(holderDateCtes(), selectColumns, column);
}

QString priceText(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty() ? kNoPrice : twoDecimals(value);
}

} // namespace

QString dbHolderInfo::priceColumn(int priceKind)
{
    switch (priceKind) {
    case PriceNoAdjustment:
        return QStringLiteral("NEW");
    case PriceForwardAdjusted:
        return QStringLiteral("NEWQFQJ");
    case PriceBackwardAdjusted:
        return QStringLiteral("NEWHFQJ");
    default:
        return QString();
    }
}

HolderInfoItem *dbHolderInfo::getHolderInfo(const QString &holderId, const QString &date)
{
    LOG_START("Param:%s,%s", holderId.toUtf8().constData(), date.toUtf8().constData());
    auto *item = new HolderInfoItem;
    // Of several register identities of the holder, the one that holds at the date is shown.
    const QString sql =
        QStringLiteral(
            "WITH %1, "
            "types AS (SELECT certificateId, accountName, GROUP_CONCAT(holderTypeCode) AS codes, "
            "  GROUP_CONCAT(holderTypeName) AS names FROM holderTypeTable GROUP BY certificateId, accountName), "
            "groups AS (SELECT GROUP_CONCAT(gm.groupName) AS names "
            "  FROM (SELECT DISTINCT groupId, userId FROM holderGroupDetailTable WHERE holderId = :holderId) d "
            "  INNER JOIN holderGroupMst gm ON gm.groupId = d.groupId AND gm.userId = d.userId "
            "  AND gm.stockCode = :stockCode), "
            "labels AS (SELECT GROUP_CONCAT(lm.labelName) AS names FROM holderLabelDetailTable l "
            "  INNER JOIN holderLabelMT lm ON lm.labelCode = l.labelCode "
            "  WHERE l.holderId = :holderId AND l.stockCode = :stockCode), "
            "ind AS (SELECT * FROM holderIndicatorDetailTable WHERE holderId = :holderId AND stockCode = :stockCode "
            "  LIMIT 1) "
            "SELECT i.accountName, i.certificateId, ty.names, COALESCE(h.position, c.position), "
            "IFNULL(%2, 0), IFNULL(%3, 0), h.generalAccount, IFNULL(%4, 0), COALESCE(h.creditAccount, c.creditAccount), "
            "IFNULL(%5, 0), i.telephone, i.postalcode, i.currentAddress, i.IDNumber, g.names, i.universalAccount, "
            "lb.names, ind.zq_Appear_Num, ind.zq_Cycle_Num, ind.zq_DZQ_MostNpers, ind.zq_DZQ_GfAvg, ind.zq_DZQ_GfMin, "
            "ind.zq_DZQ_GfMax, ind.bd_DZQ_Cs, ind.bd_DZQ_Fs, ind.bd_DZQ_Avg_Fs, ind.bd_DZQ_Coeff, ind.bd_DZQ_Range, "
            "ty.codes, ind.bd_QZQ_Cs "
            "FROM holderInfoTable i LEFT JOIN h ON 1 LEFT JOIN c ON 1 "
            "LEFT JOIN types ty ON ty.certificateId = i.certificateId AND ty.accountName = i.accountName "
            "LEFT JOIN groups g ON 1 LEFT JOIN labels lb ON 1 LEFT JOIN ind ON 1 "
            "WHERE i.holderId = :holderId "
            "ORDER BY EXISTS (SELECT 1 FROM holdingDetailTable x WHERE x.certificateId = i.certificateId "
            "  AND x.accountName = i.accountName AND x.currentAnalyzeDate = :date AND x.stockCode = :stockCode) "
            "  + EXISTS (SELECT 1 FROM creditDetailTable y WHERE y.certificateId = i.certificateId "
            "  AND y.creditAccountName = i.accountName AND y.currentAnalyzeDate = :date AND y.stockCode = :stockCode) "
            "DESC, i.rowid LIMIT 1")
            .arg(holderDateCtes(QStringLiteral(" AND currentAnalyzeDate = :date")), pick("total"), pick("ratio"),
                 pick("general"), pick("credit"));
    QSqlQuery q(g_workDb);
    int rows = 0;
    if (dbsql::exec(q, sql, {{":holderId", holderId}, {":stockCode", currentStock()}, {":date", date}}) && q.next()) {
        rows = 1;
        auto text = [&](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
        item->accountName = text(0);
        item->certificateId = text(1);
        item->holderTypeName = text(2);
        item->executiveFlag = text(3).isEmpty() ? QStringLiteral("否") : QStringLiteral("是");
        item->totalCount = storedFigureText(q.value(4));
        item->totalRatio = twoDecimals(q.value(5));
        item->generalAccount = text(6);
        item->generalHoldingCount = storedFigureText(q.value(7));
        item->creditAccount = text(8);
        item->creditHoldingCount = storedFigureText(q.value(9));
        item->telephone = text(10);
        item->postalcode = text(11);
        item->currentAddress = text(12);
        item->IDNumber = text(13);
        item->groupName = text(14);
        item->universalAccount = text(15);
        item->labelName = text(16);
        item->zq_Appear_Num = text(17);
        item->zq_Cycle_Num = text(18);
        item->zq_DZQ_MostNpers = text(19);
        item->zq_DZQ_GfAvg = text(20);
        item->zq_DZQ_GfMin = text(21);
        item->zq_DZQ_GfMax = text(22);
        item->bd_DZQ_Cs = text(23);
        item->bd_DZQ_Fs = text(24);
        item->bd_DZQ_Avg_Fs = text(25);
        item->bd_DZQ_Coeff = text(26);
        item->bd_DZQ_Range = text(27);
        item->holderTypeCode = text(28);
        item->bd_QZQ_Cs = text(29);
    }
    LOG_END("Return:%d", rows);
    return item;
}

QString dbHolderInfo::getNewestDate(const QString &holderId)
{
    LOG_START("Param:%s", holderId.toUtf8().constData());
    QString date;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q,
                    QStringLiteral("SELECT d FROM (SELECT currentAnalyzeDate AS d FROM holdingDetailTable "
                                   "WHERE holderId = :holderId AND stockCode = :stockCode UNION "
                                   "SELECT currentAnalyzeDate FROM creditDetailTable "
                                   "WHERE holderId = :holderId AND stockCode = :stockCode) ORDER BY d DESC LIMIT 1"),
                    {{":holderId", holderId}, {":stockCode", currentStock()}})
        && q.next())
        date = q.value(0).toString();
    LOG_END("Return:%s", date.toUtf8().constData());
    return date;
}

QStringList dbHolderInfo::getProductSecurityInfo(const QString &holderId)
{
    LOG_START("Param:%s", holderId.toUtf8().constData());
    QStringList result{QString(), QString(), QString(), QString()};
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q,
                    QStringLiteral("SELECT accountName, securitycode, securityname, securitytype "
                                   "FROM fundProductInfoTable WHERE holderId = :holderId LIMIT 1"),
                    {{":holderId", holderId}})
        && q.next()) {
        for (int i = 0; i < 4; ++i)
            result[i] = q.value(i).isNull() ? QString() : q.value(i).toString();
    }
    LOG_END("Return:%s", result.value(1).toUtf8().constData());
    return result;
}

QString dbHolderInfo::getHoldingByHoldIdAndDate(const QString &holderId, const QString &date)
{
    LOG_START("Param:%s,%s", holderId.toUtf8().constData(), date.toUtf8().constData());
    QString holding;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q,
                    QStringLiteral("WITH %1 SELECT %2 FROM holderInfoTable i LEFT JOIN h ON 1 LEFT JOIN c ON 1 "
                                   "WHERE i.holderId = :holderId LIMIT 1")
                        .arg(holderDateCtes(QStringLiteral(" AND currentAnalyzeDate = :date")), pick("total")),
                    {{":holderId", holderId}, {":stockCode", currentStock()}, {":date", date}})
        && q.next())
        holding = storedFigureText(q.value(0));
    LOG_END("Return:%s", holding.toUtf8().constData());
    return holding;
}

int dbHolderInfo::getCountFocus(const QString &holderId, const QString &userId)
{
    LOG_START("Param:%s,%s", holderId.toUtf8().constData(), userId.toUtf8().constData());
    int count = 0;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q,
                    QStringLiteral("SELECT COUNT(*) FROM focusHolderTable f WHERE f.holderId = :holderId "
                                   "AND f.userId = :userId AND f.stockCode = :stockCode AND EXISTS (SELECT 1 FROM "
                                   "holderInfoTable i WHERE i.certificateId = f.certificateId "
                                   "AND i.accountName = f.accountName)"),
                    {{":holderId", holderId}, {":userId", userId}, {":stockCode", currentStock()}})
        && q.next())
        count = q.value(0).toInt();
    LOG_END("Return:%d", count);
    return count;
}

int dbHolderInfo::saveFocusHolder(const QString &certificateId, const QString &accountName, const QString &userId,
                                  const QString &holderId)
{
    LOG_START("Param:%s,%s,%s,%s", certificateId.toUtf8().constData(), accountName.toUtf8().constData(),
              userId.toUtf8().constData(), holderId.toUtf8().constData());
    // A holder is followed once per user and stock: earlier rows (also of an identity that no
    // longer exists) are replaced by the new one, so that following never doubles a row.
    DbTransaction transaction(g_workDb);
    QVariantMap values{{":holderId", holderId}, {":userId", userId}, {":stockCode", currentStock()}};
    bool ok = transaction.isActive()
        && dbsql::exec(g_workDb,
                       QStringLiteral("DELETE FROM focusHolderTable WHERE holderId = :holderId AND userId = :userId "
                                      "AND stockCode = :stockCode"),
                       values);
    values.insert(":certificateId", certificateId);
    values.insert(":accountName", accountName);
    values.insert(":focusDateTime", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz"));
    ok = ok
        && dbsql::exec(g_workDb,
                       QStringLiteral("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, "
                                      "focusDateTime, holderId) VALUES (:certificateId, :accountName, :userId, "
                                      ":stockCode, :focusDateTime, :holderId)"),
                       values);
    ok = ok && transaction.commit();
    // Read before the scope rolls back: the failed statement's cause, or the scope's own.
    m_failureKind = ok ? dbfailure::Kind::None
                       : dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok ? 1 : 0;
}

int dbHolderInfo::deleteFocusHolder(const QString &holderId, const QString &userId)
{
    LOG_START("Param:%s,%s", holderId.toUtf8().constData(), userId.toUtf8().constData());
    DbTransaction transaction(g_workDb);
    const bool ok = transaction.isActive()
        && dbsql::exec(g_workDb,
                       QStringLiteral("DELETE FROM focusHolderTable WHERE holderId = :holderId AND userId = :userId "
                                      "AND stockCode = :stockCode"),
                       {{":holderId", holderId}, {":userId", userId}, {":stockCode", currentStock()}})
        && transaction.commit();
    m_failureKind = ok ? dbfailure::Kind::None
                       : dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok ? 1 : 0;
}

QStringList dbHolderInfo::getDateList()
{
    LOG_START("%s", "");
    const QStringList dates =
        dbsql::textColumn(g_workDb,
                          QStringLiteral("SELECT DISTINCT currentAnalyzeDate FROM holdingTotalInfoTable "
                                         "WHERE stockCode = :stockCode ORDER BY currentAnalyzeDate DESC"),
                          {{":stockCode", currentStock()}});
    LOG_END("Return:%d", int(dates.size()));
    return dates;
}

QStringList dbHolderInfo::getYearItems()
{
    LOG_START("%s", "");
    const QStringList years =
        dbsql::textColumn(g_workDb,
                          QStringLiteral("SELECT DISTINCT SUBSTR(currentAnalyzeDate, 1, 4) AS y FROM holdingTotalInfoTable "
                                         "WHERE stockCode = :stockCode ORDER BY y DESC LIMIT 3"),
                          {{":stockCode", currentStock()}});
    LOG_END("Return:%d", int(years.size()));
    return years;
}

QStringList dbHolderInfo::getMaxMinDate(const QString &dateFrom, const QString &dateTo)
{
    LOG_START("Param:%s,%s", dateFrom.toUtf8().constData(), dateTo.toUtf8().constData());
    QStringList range{QString(), QString()};
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q,
                    QStringLiteral("SELECT MAX(currentAnalyzeDate), MIN(currentAnalyzeDate) FROM holdingTotalInfoTable "
                                   "WHERE stockCode = :stockCode AND currentAnalyzeDate >= :DateFrom "
                                   "AND currentAnalyzeDate <= :DateTo"),
                    {{":stockCode", currentStock()}, {":DateFrom", dateFrom}, {":DateTo", dateTo}})
        && q.next()) {
        range[0] = q.value(0).isNull() ? QString() : q.value(0).toString();
        range[1] = q.value(1).isNull() ? QString() : q.value(1).toString();
    }
    LOG_END("Return:%s,%s", range.at(0).toUtf8().constData(), range.at(1).toUtf8().constData());
    return range;
}

QList<QStringList> dbHolderInfo::getRangeListByDate(const QString &holderId, const QString &dateFrom,
                                                       const QString &dateTo, int priceKind)
{
    LOG_START("Param:%s,%s,%s,%d", holderId.toUtf8().constData(), dateFrom.toUtf8().constData(),
              dateTo.toUtf8().constData(), priceKind);
    QList<QStringList> rows;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q, rangeSql(pick("total") + QStringLiteral(", ") + pick("credit"), priceKind),
                    {{":holderId", holderId}, {":stockCode", currentStock()}, {":dateFrom", dateFrom},
                     {":dateTo", dateTo}})) {
        while (q.next())
            rows.append({q.value(0).toString(), storedFigureText(q.value(1)), storedFigureText(q.value(2)), priceText(q.value(3))});
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QList<QStringList> dbHolderInfo::getHoldingDetail(const QString &holderId, const QString &dateFrom,
                                                  const QString &dateTo, int priceKind)
{
    LOG_START("Param:%s,%s,%s,%d", holderId.toUtf8().constData(), dateFrom.toUtf8().constData(),
              dateTo.toUtf8().constData(), priceKind);
    QList<QStringList> rows;
    QSqlQuery q(g_workDb);
    const QString columns = QStringLiteral("IFNULL(%1, 0), IFNULL(%2, 0), IFNULL(%3, 0), t.allTotal")
                                .arg(pick("total"), pick("general"), pick("credit"));
    if (dbsql::exec(q, rangeSql(columns, priceKind),
                    {{":holderId", holderId}, {":stockCode", currentStock()}, {":dateFrom", dateFrom},
                     {":dateTo", dateTo}})) {
        while (q.next()) {
            const QString total = storedFigureText(q.value(1));
            const QString general = storedFigureText(q.value(2));
            const QString credit = storedFigureText(q.value(3));
            const double all = parseDecimalText(q.value(4).toString());
            rows.append({q.value(0).toString(), total, ratioText(parseDecimalText(total), all, kNoRatio), general,
                         ratioText(parseDecimalText(general), all, kNoRatio), credit,
                         ratioText(parseDecimalText(credit), all, kNoRatio), QString(), priceText(q.value(5))});
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QList<QStringList> dbHolderInfo::getHolderStockCost(const QString &holderId, const QString &date)
{
    LOG_START("Param:%s,%s", holderId.toUtf8().constData(), date.toUtf8().constData());
    QList<QStringList> rows;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q,
                    QStringLiteral("WITH %1, t AS (SELECT DISTINCT currentAnalyzeDate AS d FROM holdingTotalInfoTable "
                                   "WHERE stockCode = :stockCode AND currentAnalyzeDate <= :date) "
                                   "SELECT t.d, COALESCE(h.total, c.total, 0), p.NEWQFQJ FROM t "
                                   "INNER JOIN holderStockCostInfoTable p ON p.TRADEDATE = t.d AND p.SECURITYCODE = :stockCode "
                                   "LEFT JOIN h ON h.d = t.d LEFT JOIN c ON c.d = t.d ORDER BY t.d ASC")
                        .arg(holderDateCtes()),
                    {{":holderId", holderId}, {":stockCode", currentStock()}, {":date", date}})) {
        while (q.next())
            rows.append({q.value(0).toString(), storedFigureText(q.value(1)), priceText(q.value(2))});
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QString dbHolderInfo::getFileUrl(const QString &kind)
{
    return dbFileUrlTable::getFileUrl(kind);
}

bool dbHolderInfo::updateFileUrl(const QString &folder, const QString &kind)
{
    return dbFileUrlTable::updateFileUrl(folder, kind);
}
