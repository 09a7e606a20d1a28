/*
 * Lists the register dates that still lack margin figures and stores such figures day by day.
 * Saving copies the caller's records and passes them to runServiceWrite, whose job,
 * writeMarginDays, replaces the rows of the given days in one transaction. A row stored with a
 * NULL RZYE leaves its date in the list of missing dates, so that day comes up again.
 */
#include "dbtradmtmargintable.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "dbtransaction.h"
#include "servicedbtransaction.h"

#include <QSqlQuery>
#include <QVariant>
#include <QVector>

dbTradMtMarginTable::dbTradMtMarginTable(QObject *parent)
    : QObject(parent)
{
}

QStringList dbTradMtMarginTable::getNoTradMtMarginDataAnalyzeDate()
{
    QStringList out;
    QSqlQuery q(serviceWorkDb());
    // The outer join gives a NULL RZYE both for a date without a margin row and for a row that
    // lacks the figure, so one test covers both.
    if (prepareLogged(q, QStringLiteral("SELECT DISTINCT a.currentAnalyzeDate FROM analyzeFileTable a "
                                        "LEFT OUTER JOIN tradMtMarginTable t ON t.TRADEDATE = a.currentAnalyzeDate "
                                        "WHERE t.RZYE IS NULL ORDER BY a.currentAnalyzeDate"))
        && execLogged(q)) {
        while (q.next())
            out.append(q.value(0).toString());
    }
    return out;
}

namespace {

bool writeMarginDays(const QVector<QCOM_MarginTradeItem> &items)
{
    // Every early return below destroys tx uncommitted, so a failure on the third day also undoes
    // the first two.
    DbTransaction tx(serviceWorkDb());
    if (!tx.isActive())
        return false;
    QSqlQuery del(serviceWorkDb());
    QSqlQuery insert(serviceWorkDb());
    if (!prepareLogged(del, QStringLiteral("DELETE FROM tradMtMarginTable WHERE TRADEDATE = :TRADEDATE"))
        || !prepareLogged(insert, QStringLiteral("INSERT INTO tradMtMarginTable (TRADEDATE, RZRQYE, RZMRE, RZYE, RQMCL, RQYE, "
                                                 "RQYL, RQCHL, RZCHE) VALUES (:TRADEDATE, :RZRQYE, :RZMRE, :RZYE, :RQMCL, "
                                                 ":RQYE, :RQYL, :RQCHL, :RZCHE)")))
        return false;
    for (const QCOM_MarginTradeItem &day : items) {
        const QCOM_MarginTradeItem *m = &day;
        // The day's earlier rows (one without RZYE, say) give way to the new answer.
        del.bindValue(QStringLiteral(":TRADEDATE"), m->TRADEDATE);
        // The delete runs before each insert, so a date that occurs twice in the list ends with
        // the row of its last entry.
        if (!execLogged(del))
            return false;
        insert.bindValue(QStringLiteral(":TRADEDATE"), textOrNull(m->TRADEDATE));
        insert.bindValue(QStringLiteral(":RZRQYE"), textOrNull(m->RZRQYE));
        insert.bindValue(QStringLiteral(":RZMRE"), textOrNull(m->RZMRE));
        insert.bindValue(QStringLiteral(":RZYE"), textOrNull(m->RZYE));
        insert.bindValue(QStringLiteral(":RQMCL"), textOrNull(m->RQMCL));
        insert.bindValue(QStringLiteral(":RQYE"), textOrNull(m->RQYE));
        insert.bindValue(QStringLiteral(":RQYL"), textOrNull(m->RQYL));
        insert.bindValue(QStringLiteral(":RQCHL"), textOrNull(m->RQCHL));
        insert.bindValue(QStringLiteral(":RZCHE"), textOrNull(m->RZCHE));
        if (!execLogged(insert))
            return false;
    }
    return tx.commit();
}

} // namespace

bool dbTradMtMarginTable::saveTradMtMarginDataToDb(const QList<QCOM_MarginTradeItem *> &items)
{
    LOG_START("Param:%d", int(items.size()));
    if (items.isEmpty())
        return true;
    // The records are copied because the write may run after this call, when the caller's pointers
    // may be gone. Each pointer is dereferenced here and must not be null.
    QVector<QCOM_MarginTradeItem> days;
    days.reserve(items.size());
    for (const QCOM_MarginTradeItem *m : items)
        days.append(*m);
    const bool ok = runServiceWrite(QStringLiteral("tradMtMarginTable"), [days] { return writeMarginDays(days); });
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}
