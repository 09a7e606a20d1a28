/*
 * Reads province, city and county rows of regionTable into lists for address look-ups and region
 * choices. Both methods tell a province by the last four digits of its six-digit code being 0000,
 * and both return an empty list when the statement fails.
 */
#include "DBSrc/Common/dbregiontable.h"

#include "DBSrc/Common/dbsql.h"
#include "common/CommonItems.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>

QList<QCOM_RegionItem *> dbRegionTable::getAllRegionByAddress()
{
    LOG_START("%s", "");
    // A city or county finds its province by its first two digits: 110105 gives 11, then 110000.
    // The LEFT JOIN keeps a row whose province is absent, with an empty province name. MAX with
    // GROUP BY yields one alias per code, so a repeated province row cannot multiply its cities.
    // The special codes are left out of the first half only.
    static const QString sql = QStringLiteral(
        "SELECT provinceCity, province FROM ("
        "  SELECT SUBSTR(regionName, 1, 2) AS provinceCity, regionNameAlias AS province"
        "    FROM regionTable"
        "   WHERE SUBSTR(regionCode, 3, 4) = '0000'"
        "     AND regionCode NOT IN ('980000', '990000')"
        "  UNION ALL"
        "  SELECT SUBSTR(r.regionName, 1, 2) AS provinceCity, p.province AS province"
        "    FROM regionTable r"
        "    LEFT JOIN (SELECT regionCode AS code, MAX(regionNameAlias) AS province FROM regionTable"
        "                WHERE SUBSTR(regionCode, 3, 4) = '0000' GROUP BY regionCode) p"
        "      ON p.code = SUBSTR(r.regionCode, 1, 2) || '0000'"
        "   WHERE SUBSTR(r.regionCode, 3, 4) <> '0000')");
    QList<QCOM_RegionItem *> result;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql)) {
        // The record takes the province first and the prefix second, the reverse of the column
        // order.
        while (query.next())
            result.append(new QCOM_RegionItem(query.value(1).toString(), query.value(0).toString()));
    }
    LOG_END("Return:%s", QByteArray::number(result.size()).constData());
    return result;
}

QStringList dbRegionTable::getRegionNameList()
{
    LOG_START("%s", "");
    static const QString sql = QStringLiteral(
        "      SELECT DISTINCT regionNameAlias                              FROM regionTable        "
        "                                  WHERE SUBSTR(regionCode, 3, 4) = '0000'                 ORDER BY "
        "regionCode ASC                                ");
    QStringList result;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql)) {
        while (query.next())
            result.append(query.value(0).toString());
    }
    LOG_END("Return:%s", QByteArray::number(result.size()).constData());
    return result;
}
