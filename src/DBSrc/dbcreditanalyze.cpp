#include "dbcreditanalyze.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

const QString kMissing = QStringLiteral("--");

QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

QVariantMap rangeValues(const QString &fromName, const QString &dateFrom, const QString &toName, const QString &dateTo)
{
    return {{QStringLiteral(":stockCode"), currentStock()}, {fromName, dateFrom}, {toName, dateTo}};
}

// The credit rows of a date are summed first (from the index on stock, date and credit
// holding alone: the accounts are the rows less those without a certificate id, which the
// identity index finds at once); the date's total and margin figures are joined to the sums
// afterwards, one row each (the latest stored), so that a repeated totals or margin row can
// never count the credit rows twice. Both indexes are named: without statistics the planner
// takes a wider (stock, date, ...) index for the sums and reads every credit row of a date again
// for the accounts.
const char *const kCreditSumsCte =
    "WITH c AS (SELECT currentAnalyzeDate AS d, SUM(creditHoldingCount) AS s, COUNT(*) AS rowCount "
    "  FROM creditDetailTable INDEXED BY idx_creditDetailTable_stockCode_date_credit WHERE stockCode = :stockCode "
    "  AND currentAnalyzeDate >= %1 AND currentAnalyzeDate <= %2 GROUP BY currentAnalyzeDate), "
    "sums AS (SELECT d, s, rowCount - (SELECT COUNT(*) FROM creditDetailTable z INDEXED BY idx_creditDetailTable_identity "
    "  WHERE z.certificateId IS NULL "
    "  AND z.stockCode = :stockCode AND z.currentAnalyzeDate = c.d) AS n FROM c) ";

const char *const kAnalyzeSelect =
    "SELECT sums.d, sums.s, sums.n, "
    "  (SELECT t.totalCount FROM holdingTotalInfoTable t WHERE t.currentAnalyzeDate = sums.d "
    "   AND t.stockCode = :stockCode ORDER BY t.rowid DESC LIMIT 1), "
    "  m.RZYE, m.RQYE "
    "FROM sums LEFT JOIN tradMtMarginTable m ON m.rowid = "
    "  (SELECT x.rowid FROM tradMtMarginTable x WHERE x.TRADEDATE = sums.d ORDER BY x.rowid DESC LIMIT 1) "
    "ORDER BY sums.d DESC";

// The credit dates of the stock, newest first, found by stepping down the date index (one
// look-up per date, however many credit rows a date has).
QString creditDatesCte()
{
    return dbsql::datesNewestFirstCte(QStringLiteral("creditDetailTable"));
}

} // namespace

QString dbcreditAnalyze::fallbackShareCapital()
{
    QSqlQuery query(g_workDb);
    if (!dbsql::exec(query, QStringLiteral("SELECT totalCount * 10000, totalBCount * 10000 FROM systemBaseInfoTable "
                                           "ORDER BY rowid LIMIT 1"))
        || !query.next())
        return QString();
    const QString stock = currentStock();
    const QString aShares = storedFigureText(query.value(0));
    const QString bShares = storedFigureText(query.value(1));
    if (g_appConfig && stock == g_appConfig->aShareCode)
        return aShares;
    if (g_appConfig && stock == g_appConfig->bShareCode)
        return bShares;
    const qint64 both = qint64(std::llround(parseDecimalText(aShares))) + qint64(std::llround(parseDecimalText(bShares)));
    return QString::number(both);
}

QList<QCOM_CreditAnalyzeItem> dbcreditAnalyze::getCreditAnalyzeList(const QString &dateFrom, const QString &dateTo)
{
    LOG_START("Param:%s,%s", dateFrom.toUtf8().constData(), dateTo.toUtf8().constData());
    QList<QCOM_CreditAnalyzeItem> rows;
    const double fallback = parseDecimalText(fallbackShareCapital());
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    const QString sql = QString::fromLatin1(kCreditSumsCte).arg(QStringLiteral(":dateFrom"), QStringLiteral(":dateTo"))
        + QLatin1String(kAnalyzeSelect);
    if (!dbsql::exec(query, sql,
                     rangeValues(QStringLiteral(":dateFrom"), dateFrom, QStringLiteral(":dateTo"), dateTo))) {
        LOG_END("Return:%s", "failed");
        return rows;
    }
    while (query.next()) {
        QCOM_CreditAnalyzeItem item;
        item.rowNo = QString::number(rows.size() + 1);
        item.currentAnalyzeDate = query.value(0).toString();
        item.creditHoldingCount = storedFigureText(query.value(1));
        const double holding = parseDecimalText(item.creditHoldingCount);
        // A total in any form of zero ("0", "0.0", empty, no totals row) is no base: the share
        // capital stands in, and without that the ratio is not given.
        const double total = parseDecimalText(storedFigureText(query.value(3)));
        item.creditRatio = ratioText(holding, total != 0.0 ? total : fallback, kMissing);
        item.creditAccountCount = storedFigureText(query.value(2));
        const double accounts = parseDecimalText(item.creditAccountCount);
        item.averageCreditHolding = accounts > 0.0 ? wholeNumberText(holding / accounts) : kMissing;
        const QString financing = storedFigureText(query.value(4));
        if (financing.trimmed().isEmpty()) {
            item.financingBalance = kMissing;
            item.securitiesLendingBalance = kMissing;
        } else {
            item.financingBalance = wholeNumberText(parseDecimalText(financing));
            item.securitiesLendingBalance = wholeNumberText(parseDecimalText(storedFigureText(query.value(5))));
        }
        rows << item;
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QList<QCOM_CreditDateItem> dbcreditAnalyze::getCreditDate(const QString &dateFrom, const QString &dateTo)
{
    LOG_START("Param:%s,%s", dateFrom.toUtf8().constData(), dateTo.toUtf8().constData());
    QList<QCOM_CreditDateItem> rows;
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    const QString sql = QString::fromLatin1(kCreditSumsCte).arg(QStringLiteral(":DateFrom"), QStringLiteral(":DateTo"))
        + QStringLiteral("SELECT d, n AS creditAccountCount, s AS creditholdingCount FROM sums ORDER BY d DESC");
    if (dbsql::exec(query, sql,
                    rangeValues(QStringLiteral(":DateFrom"), dateFrom, QStringLiteral(":DateTo"), dateTo))) {
        while (query.next())
            rows << QCOM_CreditDateItem{query.value(0).toString(), storedFigureText(query.value(1)),
                                        storedFigureText(query.value(2))};
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QStringList dbcreditAnalyze::getDateList()
{
    LOG_START("%s", "");
    const QStringList dates =
        dbsql::textColumn(g_workDb,
                          creditDatesCte() + QStringLiteral("SELECT d FROM dates WHERE d IS NOT NULL"),
                          {{QStringLiteral(":stockCode"), currentStock()}});
    LOG_END("Return:%d", int(dates.size()));
    return dates;
}

QStringList dbcreditAnalyze::getMaxMinDate(const QString &dateFrom, const QString &dateTo)
{
    LOG_START("Param:%s,%s", dateFrom.toUtf8().constData(), dateTo.toUtf8().constData());
    QStringList range{QString(), QString()};
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    // Two look-ups in the date index (one aggregate of both would read the range).
                    QStringLiteral("SELECT (SELECT MAX(currentAnalyzeDate) FROM creditDetailTable WHERE stockCode = :stockCode "
                                   "  AND currentAnalyzeDate >= :dateFrom AND currentAnalyzeDate <= :dateTo) AS maxDate, "
                                   "(SELECT MIN(currentAnalyzeDate) FROM creditDetailTable WHERE stockCode = :stockCode "
                                   "  AND currentAnalyzeDate >= :dateFrom AND currentAnalyzeDate <= :dateTo) AS minDate"),
                    rangeValues(QStringLiteral(":dateFrom"), dateFrom, QStringLiteral(":dateTo"), dateTo))
        && query.next()) {
        range[0] = query.value(0).isNull() ? QString() : query.value(0).toString();
        range[1] = query.value(1).isNull() ? QString() : query.value(1).toString();
    }
    LOG_END("Return:%s,%s", range.at(0).toUtf8().constData(), range.at(1).toUtf8().constData());
    return range;
}

QStringList dbcreditAnalyze::getYearItems()
{
    LOG_START("%s", "");
    const QStringList years =
        dbsql::textColumn(g_workDb,
                          creditDatesCte()
                              + QStringLiteral("SELECT SUBSTR(d, 1, 4) AS yearAll FROM dates WHERE d IS NOT NULL "
                                               "GROUP BY yearAll ORDER BY yearAll DESC LIMIT 0, 3"),
                          {{QStringLiteral(":stockCode"), currentStock()}});
    LOG_END("Return:%d", int(years.size()));
    return years;
}

QString dbcreditAnalyze::getFileUrl(const QString &kind)
{
    return dbFileUrlTable::getFileUrl(kind);
}

bool dbcreditAnalyze::updateFileUrl(const QString &folder, const QString &kind)
{
    return dbFileUrlTable::updateFileUrl(folder, kind);
}
