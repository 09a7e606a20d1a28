/*
 * Builds one SELECT from fixed text plus optional clauses, while a map collects the values to bind
 * under the same placeholder names. The rank cut goes into the inner query over creditDetailTable;
 * the region and keyword conditions go into the outer one, where the joined holderInfoTable
 * columns are available. Each result row becomes a heap-allocated record in credit rank order. The
 * export folder calls pass straight on to dbFileUrlTable with a fixed kind.
 */
#include "dbcreditholderdetail.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The single quotes belong to the value, because it is compared with the region choice before that
// is split into names.
const QString kAllRegions = QStringLiteral("'全部'");
// Reading and updating the folder must use the same kind, or a saved folder would not be read
// back.
const QString kExcelKind = QStringLiteral("1");

QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

} // namespace

// "ab cd" becomes "%ab%cd%", so both parts must occur in that order. The copy is needed because
// replace() changes the string it is called on.
QString dbcreditholderdetail::keywordPattern(const QString &keyword)
{
    return QLatin1Char('%') + QString(keyword).replace(QLatin1Char(' '), QLatin1Char('%')) + QLatin1Char('%');
}

// Fewer than N rows can come back for a limit of N: the filters run after the cut, and the inner
// join drops a credit row whose holderId has no holderInfoTable row. Equal ranks keep their rowid
// order in both the cut and the result.
QList<QCOM_CreditHolderItem *> dbcreditholderdetail::getCreditHolderList(const QString &date, const QString &countLimit,
                                                                         const QString &keyword,
                                                                         const QString &regionFilter)
{
    LOG_START("Param:%s,%s,%s,%s", date.toUtf8().constData(), countLimit.toUtf8().constData(),
              keyword.toUtf8().constData(), regionFilter.toUtf8().constData());
    QList<QCOM_CreditHolderItem *> rows;
    // No region chosen: nothing can match.
    if (regionFilter.trimmed().isEmpty()) {
        LOG_END("Return:%d", 0);
        return rows;
    }
    // These two values are used by every form of the statement; the others are added only together
    // with the clause that names them.
    QVariantMap values{{QStringLiteral(":stockCode"), currentStock()},
                       {QStringLiteral(":currentAnalyzeDate"), date}};

    // The top N ranks are cut first, so that the filters work inside them.
    QString cut;
    const qint64 limit = dbNewHolderInfo::limitOf(countLimit);
    if (limit > 0) {
        cut = QStringLiteral(" LIMIT 0, :countLength");
        values.insert(QStringLiteral(":countLength"), limit);
    }

    // Region names come from the page's choice: each one is a bound value, never SQL.
    QString regionCondition;
    // Skipping the condition keeps holders whose regionName is NULL, which an IN list would drop.
    if (regionFilter.trimmed() != kAllRegions) {
        const QStringList regions = dbNewHolderInfo::splitQuotedList(regionFilter, kAllRegions);
        QStringList marks;
        for (int i = 0; i < regions.size(); ++i) {
            const QString mark = QStringLiteral(":region%1").arg(i);
            marks << mark;
            values.insert(mark, regions.at(i));
        }
        // Two names give " AND i.regionName IN (:region0,:region1)".
        regionCondition = QStringLiteral(" AND i.regionName IN (%1)").arg(marks.join(QLatin1Char(',')));
    }

    QString keywordCondition;
    // A keyword of blanks alone counts as none; untrimmed, one blank would give "%%%" and drop
    // holders whose three searched columns are all NULL.
    const QString typed = keyword.trimmed();
    if (!typed.isEmpty()) {
        // The parentheses keep the OR terms from bypassing the region condition. The name searched
        // is the one in holderInfoTable, which can differ from the creditAccountName shown.
        keywordCondition = QStringLiteral(" AND (i.accountName LIKE :keyword OR i.telephone LIKE :keyword "
                                          "OR i.currentAddress LIKE :keyword)");
        values.insert(QStringLiteral(":keyword"), keywordPattern(typed));
    }

    // A holder known under two register identities has two holderInfoTable rows with one
    // holderId: the row of the credit register's own identity is taken (else the first), so
    // that every credit row is listed once.
    const QString sql = QStringLiteral(
        "SELECT c.currentCreditRank, c.certificateId, c.creditAccountName, c.creditHoldingCount, "
        "c.creditHoldingRatio, c.generalHoldingCount, c.totalCount, c.executivesPositionName, i.telephone, "
        "c.holderId, i.currentAddress, c.securitiesName "
        "FROM (SELECT rowid AS rid, currentCreditRank, certificateId, creditAccountName, creditHoldingCount, "
        "  creditHoldingRatio, generalHoldingCount, totalCount, executivesPositionName, holderId, securitiesName "
        "  FROM creditDetailTable WHERE currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode "
        "  ORDER BY currentCreditRank ASC, rowid ASC%1) c "
        "INNER JOIN holderInfoTable i ON i.rowid = COALESCE("
        "  (SELECT x.rowid FROM holderInfoTable x WHERE x.holderId = c.holderId AND x.certificateId = c.certificateId LIMIT 1), "
        "  (SELECT MIN(x.rowid) FROM holderInfoTable x WHERE x.holderId = c.holderId)) "
        "WHERE 1%2%3 "
        "ORDER BY c.currentCreditRank ASC, c.rid ASC")
                            .arg(cut, regionCondition, keywordCondition);
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    if (dbsql::exec(query, sql, values)) {
        while (query.next()) {
            auto *item = new QCOM_CreditHolderItem;
            // The indexes follow the column order of the outer SELECT, so a column added or moved
            // there must be matched here.
            item->currentCreditRank = storedFigureText(query.value(0));
            item->certificateId = query.value(1).toString();
            item->creditAccountName = query.value(2).toString();
            item->creditHoldingCount = storedFigureText(query.value(3));
            // Unlike the other figures, the ratio gets a fixed format: a stored 3.5 reads "3.50".
            item->creditHoldingRatio = QString::number(parseDecimalText(query.value(4).toString()), 'f', 2);
            item->generalHoldingCount = storedFigureText(query.value(5));
            item->totalCount = storedFigureText(query.value(6));
            item->executivesPositionName = query.value(7).toString();
            item->telephone = query.value(8).toString();
            item->holderId = storedFigureText(query.value(9));
            item->currentAddress = query.value(10).toString();
            item->securitiesName = query.value(11).toString();
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QString dbcreditholderdetail::getFileUrl()
{
    return dbFileUrlTable::getFileUrl(kExcelKind);
}

bool dbcreditholderdetail::updateFileUrl(const QString &folder)
{
    return dbFileUrlTable::updateFileUrl(folder, kExcelKind);
}
