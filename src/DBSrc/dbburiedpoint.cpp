/*
 * Keeps usage events as rows of one table and hands them out in a read that also empties it. Both
 * paths first ask dbhealth whether writes are refused, then work inside one DbTransaction on the
 * service connection, and report a result only after its commit. ClickRecorder feeds the insert
 * path from its constructor.
 */
#include "dbburiedpoint.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "dbhealth.h"
#include "dbtransaction.h"
#include "servicedbtransaction.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

bool dbBuriedPoint::saveBuriedPoint(const QString &clickButtonName, const QString &clickTime)
{
    if (dbhealth::writesRefused(serviceWorkDb(), "usage event"))
        return false;
    DbTransaction tx(serviceWorkDb());
    QSqlQuery q(serviceWorkDb());
    if (!tx.isActive()
        || !prepareLogged(q, QStringLiteral("INSERT INTO buriedPointTable (clickButtonName, clickTime) VALUES (:clickButtonName, :clickTime)")))
        return false;
    q.bindValue(QStringLiteral(":clickButtonName"), clickButtonName);
    q.bindValue(QStringLiteral(":clickTime"), clickTime);
    // The commit is tried only after the insert ran, so true means that both succeeded.
    return execLogged(q) && tx.commit();
}

QList<QPair<QString, QString>> dbBuriedPoint::getBuriedPointList()
{
    QList<QPair<QString, QString>> out;
    // Events that cannot be removed once sent are not sent.
    if (dbhealth::writesRefused(serviceWorkDb(), "usage events sent"))
        return out;
    DbTransaction tx(serviceWorkDb());
    if (!tx.isActive())
        return out;
    QSqlQuery q(serviceWorkDb());
    if (!prepareLogged(q, QStringLiteral("SELECT clickButtonName, clickTime FROM buriedPointTable")) || !execLogged(q))
        return out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    // This DELETE has no WHERE clause: it relies on sharing the transaction with the SELECT above,
    // so that no event is removed that was not read.
    QSqlQuery del(serviceWorkDb());
    if (!prepareLogged(del, QStringLiteral("DELETE FROM buriedPointTable")) || !execLogged(del) || !tx.commit())
        return {}; // nothing read counts as sent when the table could not be emptied
    return out;
}

ClickRecorder::ClickRecorder(const QString &clickButtonName)
    : m_table(new dbBuriedPoint)
{
    // A constructor has no result to return, so a failed store shows up only in the log.
    if (!m_table->saveBuriedPoint(clickButtonName, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))))
        LOG_PROCESS("Error:usage event not stored: %s", clickButtonName.toUtf8().constData());
}

ClickRecorder::~ClickRecorder()
{
    delete m_table;
}
