#include "servicedbtransaction.h"

#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlError>
#include <QVariant>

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
    return false;
}

bool execLogged(QSqlQuery &query)
{
    if (query.exec())
        return true;
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s %s", query.lastQuery().toUtf8().constData(),
                    query.lastError().text().toUtf8().constData());
    return false;
}

QVariant textOrNull(const QString &text)
{
    return text.isNull() ? QVariant(QVariant::String) : QVariant(text);
}
