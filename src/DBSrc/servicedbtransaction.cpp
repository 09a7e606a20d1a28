#include "servicedbtransaction.h"

#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/constants.h"
#include "dbhealth.h"
#include "dbholderdatamanage.h"

#include <QList>
#include <QPair>
#include <QSqlError>
#include <QVariant>

namespace {

// GUI thread only, as the imports and the service replies.
QList<QPair<QString, std::function<bool()>>> g_pending;
bool g_running = false;

} // namespace

QSqlDatabase serviceWorkDb()
{
    return QSqlDatabase::database(QStringLiteral("work"), false);
}

bool prepareLogged(QSqlQuery &query, const QString &sql)
{
    if (query.prepare(sql))
        return true;
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s %s", sql.toUtf8().constData(),
                    query.lastError().text().toUtf8().constData());
    dbhealth::noteFailure(query);
    return false;
}

bool execLogged(QSqlQuery &query)
{
    if (query.exec())
        return true;
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s %s", query.lastQuery().toUtf8().constData(),
                    query.lastError().text().toUtf8().constData());
    dbhealth::noteFailure(query);
    return false;
}

QVariant textOrNull(const QString &text)
{
    return text.isNull() ? QVariant(QVariant::String) : QVariant(text);
}

bool runServiceWrite(const QString &what, std::function<bool()> write)
{
    if (dbhealth::writesRefused(serviceWorkDb(), "service reply"))
        return false;
    // A long work (an export reading what it writes, an import) reads one state of the company
    // database: a reply that arrives while it lets the window paint waits for its end.
    const bool working = longwork::running();
    if (dbHolderDataManage::ImportScope::anyOpen() || g_running || working) {
        g_pending.append(qMakePair(what, std::move(write)));
        LOG_PROCESS("ServiceWriteWaits:%s (%d waiting for the import or work to end)", what.toUtf8().constData(),
                    int(g_pending.size()));
        if (working)
            longwork::whenEnded(&runPendingServiceWrites);
        return true;
    }
    return write();
}

void runPendingServiceWrites()
{
    if (g_running)
        return; // the loop below takes what arrives meanwhile
    if (longwork::running())
        return; // the end of the work runs them (whenEnded)
    g_running = true;
    while (!g_pending.isEmpty() && !dbHolderDataManage::ImportScope::anyOpen()) {
        const QPair<QString, std::function<bool()>> next = g_pending.takeFirst();
        if (!next.second())
            LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "ServiceWriteFailed:%s", next.first.toUtf8().constData());
        else
            LOG_PROCESS("ServiceWriteDone:%s", next.first.toUtf8().constData());
    }
    g_running = false;
}

int pendingServiceWriteCount()
{
    return g_pending.size();
}
