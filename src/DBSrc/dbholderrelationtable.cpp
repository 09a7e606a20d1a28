#include "dbholderrelationtable.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "servicedbtransaction.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The graph's holdings: the largest of the date (by rank, then storage order), at most 100.
// Each read reuses this text, so the three reads always see the same holdings.
const QString kBaseSet = QStringLiteral(
    "SELECT h.accountName, h.totalRatio, h.holderId, h.currentRank FROM holdingDetailTable h "
    "WHERE h.stockCode = :stockCode AND h.currentAnalyzeDate = :date "
    "ORDER BY h.currentRank IS NULL, h.currentRank, h.rowid LIMIT 0,100");
// Fund-product rows with a company among those holdings.
const QString kProductsOfBaseSet = QStringLiteral(
    "FROM fundProductInfoTable f WHERE f.companyCode IS NOT NULL AND f.holderId IN (SELECT b.holderId FROM (")
    + kBaseSet + QStringLiteral(") b) ");

// Rows of columns texts of sql for the date and the current stock; logs the call and the count.
QList<QStringList> readRows(const char *function, const QString &sql, const QString &date, int columns)
{
    LOG_WRITE(LOG_TAG_START, "%s Param:%s", function, date.toUtf8().constData());
    QList<QStringList> rows;
    QSqlQuery q(serviceWorkDb());
    if (prepareLogged(q, sql)) {
        q.bindValue(QStringLiteral(":stockCode"), g_appConfig->currentStockCode);
        q.bindValue(QStringLiteral(":date"), date);
        if (execLogged(q)) {
            while (q.next()) {
                QStringList row;
                for (int c = 0; c < columns; ++c)
                    row.append(q.value(c).toString());
                rows.append(row);
            }
        }
    }
    LOG_WRITE(LOG_TAG_END, "%s Return:%d", function, int(rows.size()));
    return rows;
}

} // namespace

dbHolderRelationTable::dbHolderRelationTable(QObject *parent)
    : QObject(parent)
{
}

QList<QStringList> dbHolderRelationTable::getHolderList(const QString &date)
{
    return readRows("getHolderList",
                    QStringLiteral("SELECT b.accountName, b.totalRatio, b.holderId FROM (") + kBaseSet + QStringLiteral(") b"),
                    date, 3);
}

QList<QStringList> dbHolderRelationTable::getCompanyList(const QString &date)
{
    return readRows("getCompanyList",
                    QStringLiteral("SELECT f.companyCode, MIN(f.companyName) ") + kProductsOfBaseSet
                        + QStringLiteral("GROUP BY f.companyCode ORDER BY f.companyCode"),
                    date, 2);
}

QList<QStringList> dbHolderRelationTable::getAllCompanyList(const QString &date)
{
    return readRows("getAllCompanyList",
                    QStringLiteral("SELECT f.holderId, f.companyCode ") + kProductsOfBaseSet
                        + QStringLiteral("ORDER BY f.companyCode, f.holderId, f.rowid"),
                    date, 2);
}
