#include "DBSrc/dbsendsmsmsgpop.h"

#include "DBSrc/Common/dbsql.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>

QList<QPair<QString, QString>> dbSendSmsMsgPop::getSmsList()
{
    LOG_START("%s", "");
    QList<QPair<QString, QString>> list;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT sit.smsTitle, sit.smsContents FROM smsInfoTable sit "
                                          "ORDER BY sit.smsDateTime DESC")))
        while (query.next())
            list.append({query.value(0).toString(), query.value(1).toString()});
    LOG_END("Return:%d", int(list.size()));
    return list;
}
