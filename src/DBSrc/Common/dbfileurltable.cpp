#include "DBSrc/Common/dbfileurltable.h"

#include "DBSrc/Common/dbsql.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"

#include <QSqlQuery>

QString dbFileUrlTable::keyOfKind(const QString &kind)
{
    if (kind == QLatin1String("1"))
        return QStringLiteral("exportExcelUrl");
    if (kind == QLatin1String("2"))
        return QStringLiteral("exportWordUrl");
    return QString();
}

QString dbFileUrlTable::getValue(const QString &fieldName)
{
    if (fieldName.isEmpty())
        return QString();
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("  SELECT fieldValue                     FROM fileUrlTable                  WHERE "
                                   "fieldName = :fieldName     "),
                    {{QStringLiteral(":fieldName"), fieldName}})
        && query.next())
        return query.value(0).toString();
    return QString();
}

bool dbFileUrlTable::setValue(const QString &fieldName, const QString &folder)
{
    if (fieldName.isEmpty())
        return false;
    return dbsql::exec(g_workDb,
                       QStringLiteral("  INSERT OR REPLACE INTO                 fileUrlTable (                        "
                                      "      fieldName                         ,fieldValue                        ) "
                                      "VALUES (                          :fieldName                        ,:fieldValue"
                                      " )       "),
                       {{QStringLiteral(":fieldName"), fieldName}, {QStringLiteral(":fieldValue"), folder}});
}

QString dbFileUrlTable::startFolder(const QString &fieldName)
{
    return dialogStartFolder(getValue(fieldName));
}

QString dbFileUrlTable::getFileUrl(const QString &kind)
{
    LOG_START("Param:%s", kind.toUtf8().constData());
    const QString folder = getValue(keyOfKind(kind));
    LOG_END("Return:%s", folder.toUtf8().constData());
    return folder;
}

bool dbFileUrlTable::updateFileUrl(const QString &folder, const QString &kind)
{
    LOG_START("Param:%s, %s", folder.toUtf8().constData(), kind.toUtf8().constData());
    const bool ok = setValue(keyOfKind(kind), folder);
    LOG_END("%s", "");
    return ok;
}
