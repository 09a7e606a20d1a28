#include "DBSrc/dbmainwindowlo.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

int countRows(const QString &sql, bool bindStock)
{
    QSqlQuery query(g_workDb);
    if (!query.prepare(sql)) {
        LOG_PROCESS("SQL:%s Error:%s", sql.toUtf8().constData(), query.lastError().text().toUtf8().constData());
        return 0;
    }
    if (bindStock)
        query.bindValue(QStringLiteral(":stockCode"), g_appConfig ? g_appConfig->currentStockCode : QString());
    if (!query.exec() || !query.next()) {
        LOG_PROCESS("SQL:%s Error:%s", sql.toUtf8().constData(), query.lastError().text().toUtf8().constData());
        return 0;
    }
    return query.value(0).toInt();
}

} // namespace

int dbMainwindowLO::getCreditDatas()
{
    LOG_START("%s", "");
    const int count = countRows(QStringLiteral("SELECT COUNT(*) FROM creditDetailTable WHERE stockCode = :stockCode"),
                                true);
    LOG_END("Return:%d", count);
    return count;
}

int dbMainwindowLO::getHolderDetailDatas()
{
    LOG_START("%s", "");
    const bool unionView = !g_appConfig || g_appConfig->currentStockCode.isEmpty();
    const int count = unionView
        ? countRows(QStringLiteral("SELECT COUNT(*) FROM holdingDetailTableView"), false)
        : countRows(QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable WHERE stockCode = :stockCode"), true);
    LOG_END("Return:%d", count);
    return count;
}
