#include "dbshareschangetable.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "dbtransaction.h"
#include "servicedbtransaction.h"

#include <QSqlQuery>
#include <QVariant>
#include <QVector>

dbSharesChangeTable::dbSharesChangeTable(QObject *parent)
    : QObject(parent)
{
}

QStringList dbSharesChangeTable::getLastestSharesChangeEventDate()
{
    LOG_START("Param:");
    QStringList out;
    QSqlQuery q(serviceWorkDb());
    if (prepareLogged(q, QStringLiteral("SELECT s.stockCode, MAX(s.changeDate) FROM sharesChangeTable s "
                                        "WHERE s.stockCode IS NOT NULL AND s.stockCode <> '' GROUP BY s.stockCode"))
        && execLogged(q)) {
        while (q.next())
            out.append(q.value(0).toString() + QLatin1Char('#') + q.value(1).toString());
    }
    LOG_END("Return:%d", int(out.size()));
    return out;
}

namespace {

// The number of events added, -1 on failure (nothing stored then).
int writeSharesChanges(const QVector<QCOM_SharesChangeItem> &items)
{
    DbTransaction tx(serviceWorkDb());
    if (!tx.isActive())
        return -1;
    QSqlQuery exists(serviceWorkDb());
    QSqlQuery insert(serviceWorkDb());
    if (!prepareLogged(exists, QStringLiteral("SELECT COUNT(*) FROM sharesChangeTable WHERE stockCode IS :stockCode "
                                              "AND changeDate IS :changeDate AND changeReasonType IS :changeReasonType"))
        || !prepareLogged(insert, QStringLiteral("INSERT INTO sharesChangeTable (changeDate, stockCode, changeReasonType, "
                                                 "preTotalShare, totalShare, transferRatio) VALUES (:changeDate, :stockCode, "
                                                 ":changeReasonType, :preTotalShare, :totalShare, :transferRatio)")))
        return -1;
    int added = 0;
    for (const QCOM_SharesChangeItem &event : items) {
        const QCOM_SharesChangeItem *item = &event;
        // A repeated delivery of the same event (the service repeats the day it was asked
        // from) is stored once.
        exists.bindValue(QStringLiteral(":stockCode"), textOrNull(item->companyCode));
        exists.bindValue(QStringLiteral(":changeDate"), textOrNull(item->changeDate));
        exists.bindValue(QStringLiteral(":changeReasonType"), textOrNull(item->changeType));
        if (!execLogged(exists) || !exists.next())
            return -1;
        if (exists.value(0).toInt() > 0)
            continue;
        insert.bindValue(QStringLiteral(":changeDate"), textOrNull(item->changeDate));
        insert.bindValue(QStringLiteral(":stockCode"), textOrNull(item->companyCode));
        insert.bindValue(QStringLiteral(":changeReasonType"), textOrNull(item->changeType));
        insert.bindValue(QStringLiteral(":preTotalShare"), textOrNull(item->preTotalShare));
        insert.bindValue(QStringLiteral(":totalShare"), textOrNull(item->totalShare));
        insert.bindValue(QStringLiteral(":transferRatio"), textOrNull(item->transferration));
        if (!execLogged(insert))
            return -1;
        ++added;
    }
    return tx.commit() ? added : -1;
}

} // namespace

bool dbSharesChangeTable::saveSharesChangeEvent(const QList<QCOM_SharesChangeItem *> &items)
{
    LOG_START("Param:%d", int(items.size()));
    QVector<QCOM_SharesChangeItem> events;
    events.reserve(items.size());
    for (const QCOM_SharesChangeItem *item : items)
        events.append(*item);
    const bool ok = runServiceWrite(QStringLiteral("sharesChangeTable"), [events] {
        const int added = writeSharesChanges(events);
        LOG_PROCESS("Added:%d", added);
        return added >= 0;
    });
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}
