/*
 * Finds the stock dates that still lack a price and writes daily price records in bulk. The name
 * list from columns ties the two sides together: it gives the insert both its column list and its
 * placeholders, in the same order as a record's fields. saveStockPriceInfo copies the caller's
 * records and hands writePrices to runServiceWrite, and writePrices stores them through one
 * prepared statement inside one transaction.
 */
#include "dbholderstockcostinfotable.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "dbtransaction.h"
#include "servicedbtransaction.h"

#include <QSqlQuery>
#include <QVariant>
#include <QVector>

dbHolderStockCostInfoTable::dbHolderStockCostInfoTable(QObject *parent)
    : QObject(parent)
{
}

const QStringList &dbHolderStockCostInfoTable::columns()
{
    // A name's position is its index in the fields of a record: NEWQFQJ is the eighth name and so
    // takes fields[7]. The list must stay as long as FieldCount (51), because writePrices walks
    // the placeholders by that count.
    static const QStringList names = QStringLiteral(
        "SECINNERCODE,SECURITYCODE,TRADEDATE,LCLOSE,LCLOSEHFQJ,NEW,NEWHFQJ,NEWQFQJ,DRCJJJ,PRANGE,CHG,DSCHG,LZTS,LDTS,"
        "LXZDF,TURNRATE,AVVOL5,AVVOL20,FLBL,LB,JYYRJCJE,JYYRJHSL,FTWPMAX,FTWPMIN,HIGH,HIGHH,LOW,LOWH,OPEN,OPENH,PCHG,"
        "XDFXJZDFH,AVPHF5,AVPHF10,AVPHF20,AVPHF30,AVPHF60,AVPHF90,AVPHF120,AVPHF250,AVPHF500,JYYZDFHFQ,JEYZDFHFQ,"
        "JSYZDFHFQ,JLYZDFHFQ,JYNZDFHFQ,JSNZDFHFQ,BNZDFHFQ,BYZDFHFQ,BZZDFHFQ,FIZDFHFQ").split(QLatin1Char(','));
    return names;
}

QStringList dbHolderStockCostInfoTable::getNoStockPriceInfoAnalyzeDate()
{
    QStringList out;
    QSqlQuery q(serviceWorkDb());
    // The outer join gives a NULL NEWQFQJ both where no price row exists and where the row has no
    // such price, so both count as lacking. DISTINCT keeps a date from being listed twice when
    // several rows share it.
    if (prepareLogged(q, QStringLiteral(
            "SELECT a.stockCode, MIN(a.currentAnalyzeDate), MAX(a.currentAnalyzeDate), GROUP_CONCAT(a.currentAnalyzeDate) "
            "FROM (SELECT DISTINCT currentAnalyzeDate, stockCode FROM analyzeFileTable) a "
            "LEFT OUTER JOIN holderStockCostInfoTable h ON h.TRADEDATE = a.currentAnalyzeDate AND h.SECURITYCODE = a.stockCode "
            "WHERE h.NEWQFQJ IS NULL GROUP BY a.stockCode ORDER BY a.stockCode"))
        && execLogged(q)) {
        while (q.next())
            out.append(q.value(0).toString() + QLatin1Char('#') + q.value(1).toString() + QLatin1Char('#')
                       + q.value(2).toString() + QLatin1Char('#') + q.value(3).toString());
    }
    return out;
}

namespace {

bool writePrices(const QVector<QCOM_StockPriceItem> &items)
{
    // Declared before the query, so the statement is destroyed before the transaction object on
    // every way out.
    DbTransaction tx(serviceWorkDb());
    if (!tx.isActive())
        return false;
    QStringList placeholders;
    for (const QString &c : dbHolderStockCostInfoTable::columns())
        placeholders.append(QLatin1Char(':') + c);
    QSqlQuery insert(serviceWorkDb());
    if (!prepareLogged(insert, QStringLiteral("INSERT OR REPLACE INTO holderStockCostInfoTable (") + dbHolderStockCostInfoTable::columns().join(QLatin1Char(','))
                                   + QStringLiteral(") VALUES (") + placeholders.join(QLatin1Char(',')) + QLatin1Char(')')))
        return false;
    for (const QCOM_StockPriceItem &day : items) {
        const QCOM_StockPriceItem *item = &day;
        // Every placeholder is bound again for each day, so no value of the day before carries
        // over.
        for (int i = 0; i < QCOM_StockPriceItem::FieldCount; ++i)
            insert.bindValue(placeholders.at(i), textOrNull(item->fields[i]));
        if (!execLogged(insert))
            return false;
    }
    return tx.commit();
}

} // namespace

bool dbHolderStockCostInfoTable::saveStockPriceInfo(const QList<QCOM_StockPriceItem *> &items)
{
    LOG_START("Param:%d", int(items.size()));
    if (items.isEmpty())
        return true;
    // Copies the records, since the write may run later than this call's caller expects; the
    // lambda then owns its data. No pointer in the list may be null.
    QVector<QCOM_StockPriceItem> days;
    days.reserve(items.size());
    for (const QCOM_StockPriceItem *item : items)
        days.append(*item);
    const bool ok = runServiceWrite(QStringLiteral("holderStockCostInfoTable"), [days] { return writePrices(days); });
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}
