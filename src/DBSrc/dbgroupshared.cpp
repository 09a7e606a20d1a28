/*
 * Holds the rules the group queries share for the stock filter, for turning figures into text and
 * for adding a member without duplicates.
 */
#include "DBSrc/dbgroupshared.h"

#include "common/AppConfig.h"

#include <cmath>

namespace groupdb {

QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

QString countText(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return QStringLiteral("0");
    // Rounds to the nearest whole number, so 1234.6 gives "1235".
    return QString::number(qint64(std::llround(value.toDouble())));
}

QString ratio2Text(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return QStringLiteral("0.00");
    const double v = value.toDouble();
    return std::isfinite(v) ? QString::number(v, 'f', 2) : QStringLiteral("0.00");
}

const char *insertMemberSql()
{
    // The casts turn bound text such as "7" into a number; for "0" the first test is false,
    // leaving certificate and account name to decide.
    return "INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, holderId) "
           "SELECT 0, :groupId, :certificateId, :accountName, :holderId WHERE NOT EXISTS ("
           "SELECT 1 FROM holderGroupDetailTable WHERE groupId = :groupId AND "
           "((CAST(:holderId AS INTEGER) <> 0 AND holderId = CAST(:holderId AS INTEGER)) "
           "OR (certificateId = :certificateId AND accountName = :accountName)))";
}

} // namespace groupdb
