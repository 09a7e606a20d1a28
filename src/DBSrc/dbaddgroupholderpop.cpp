#include "DBSrc/dbaddgroupholderpop.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbgroupmanagepop.h"
#include "DBSrc/dbgroupshared.h"
#include "DBSrc/dbtransaction.h"
#include "DBSrc/groupholdingsql.h"
#include "common/Logger.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QSqlError>
#include <QSqlQuery>

using groupdb::currentStock;

QStringList dbAddGroupHolderPop::getDateList()
{
    return dbsql::textColumn(g_workDb,
                             QStringLiteral("SELECT DISTINCT currentAnalyzeDate FROM analyzeFileTable WHERE stockCode = :stockCode "
                                            "ORDER BY currentAnalyzeDate DESC"),
                             {{QStringLiteral(":stockCode"), currentStock()}});
}

QString dbAddGroupHolderPop::getDateNumber()
{
    return dbsql::textColumn(g_workDb,
                             QStringLiteral("SELECT currentAnalyzeDate FROM holdingTotalInfoTable WHERE stockCode = :stockCode "
                                            "ORDER BY currentAnalyzeDate DESC LIMIT 1"),
                             {{QStringLiteral(":stockCode"), currentStock()}})
        .value(0);
}

QList<QPair<QString, QString>> dbAddGroupHolderPop::getHolderTypeList()
{
    QList<QPair<QString, QString>> types;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT typeCode, typeName FROM holderTypeMst ORDER BY typeCode ASC")))
        while (query.next())
            types << qMakePair(query.value(0).toString(), query.value(1).toString());
    return types;
}

QList<HolderSearchResultItem *> dbAddGroupHolderPop::getSearchHolderList(const QString &text, const QString &typeCodes,
                                                                         const QString &dateFrom, const QString &dateTo)
{
    LOG_START("Param:%s,%s,%s,%s", text.toUtf8().constData(), typeCodes.toUtf8().constData(),
              dateFrom.toUtf8().constData(), dateTo.toUtf8().constData());
    QVariantMap values{{QStringLiteral(":stockCode"), currentStock()},
                       {QStringLiteral(":dateFrom"), dateFrom},
                       {QStringLiteral(":dateTo"), dateTo}};
    QStringList codes = typeCodes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &c : codes)
        c = c.trimmed().remove(QLatin1Char('\''));
    QString typeFilter;
    if (!codes.isEmpty() && !(codes.size() == 1 && codes.first() == QLatin1String("00"))) {
        QStringList names;
        for (int i = 0; i < codes.size(); ++i) {
            names << QStringLiteral(":type%1").arg(i);
            values.insert(names.last(), codes.at(i));
        }
        typeFilter = QStringLiteral(" AND y.holderTypeCode IN (%1)").arg(names.join(QLatin1Char(',')));
    }
    QString nameFilter;
    if (!text.isEmpty()) {
        nameFilter = QStringLiteral("AND i.accountName LIKE :pattern ");
        values.insert(QStringLiteral(":pattern"), QStringLiteral("%") + QString(text).replace(QLatin1Char(' '), QLatin1Char('%'))
                                                      + QStringLiteral("%"));
    }
    // Set-based: the latest date of each holder in the range is aggregated once per register
    // (ordinary and credit), the figures of that date summed through one join each, and the
    // look-ups of a listed identity (its types, the groups of its holder) made once per row.
    // Every holding counts, so a holder with two accounts on its latest date shows their sum; a
    // holder with no ordinary row on that date shows the credit register's figures.
    const QString range = QStringLiteral("stockCode = :stockCode AND currentAnalyzeDate BETWEEN :dateFrom AND :dateTo");
    const QString sql = QStringLiteral(
        "WITH hl AS (SELECT i.holderId AS holderId, (SELECT MAX(h.currentAnalyzeDate) FROM holdingDetailTable h "
        "  WHERE h.stockCode = :stockCode AND h.holderId = i.holderId AND h.currentAnalyzeDate BETWEEN :dateFrom AND :dateTo) AS d "
        "  FROM (SELECT DISTINCT holderId FROM holderInfoTable) i), "
        "cl AS (SELECT holderId, MAX(currentAnalyzeDate) AS d FROM creditDetailTable WHERE %3 GROUP BY holderId), "
        "last AS (SELECT holderId, d FROM (SELECT holderId, MAX(d) AS d FROM "
        "  (SELECT holderId, d FROM hl UNION ALL SELECT holderId, d FROM cl) GROUP BY holderId) WHERE d IS NOT NULL), "
        "hs AS (SELECT l.holderId AS holderId, l.d AS d, SUM(h.totalCount) AS tc, SUM(h.totalRatio) AS tr FROM last l "
        "  LEFT JOIN holdingDetailTable h ON h.stockCode = :stockCode AND h.holderId = l.holderId AND h.currentAnalyzeDate = l.d "
        "  GROUP BY l.holderId), "
        "cs AS (SELECT holderId, currentAnalyzeDate AS d, SUM(totalCount) AS tc, SUM(totalRatio) AS tr FROM creditDetailTable "
        "  WHERE %3 GROUP BY holderId, currentAnalyzeDate), "
        "grp AS (SELECT x.holderId, group_concat(g.groupName) AS names FROM "
        "  (SELECT DISTINCT CAST(holderId AS INTEGER) AS holderId, groupId FROM holderGroupDetailTable WHERE holderId <> 0) x "
        "  JOIN holderGroupMst g ON g.groupId = x.groupId AND g.stockCode = :stockCode GROUP BY x.holderId), "
        "listed AS MATERIALIZED (SELECT i.rowid AS r, i.certificateId, i.accountName, IFNULL(f.tc, c.tc) AS total, "
        "  IFNULL(f.tr, c.tr) AS ratio, "
        "  (SELECT group_concat(y.holderTypeName) FROM holderTypeTable y WHERE y.certificateId = i.certificateId "
        "   AND y.accountName = i.accountName%1) AS typeNames, i.telephone, f.d, i.holderId "
        "  FROM hs f LEFT JOIN cs c ON c.holderId = f.holderId AND c.d = f.d "
        "  JOIN holderInfoTable i ON i.holderId = f.holderId WHERE 1 %2) "
        // A register identity without a (chosen) holder type is not listed.
        "SELECT l.certificateId, l.accountName, l.total, l.ratio, l.typeNames, l.telephone, l.d, l.holderId, grp.names "
        "FROM listed l LEFT JOIN grp ON grp.holderId = l.holderId WHERE l.typeNames IS NOT NULL "
        "ORDER BY l.total DESC, l.holderId, l.r")
                            .arg(typeFilter, nameFilter, range);
    QList<HolderSearchResultItem *> rows;
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    if (dbsql::exec(query, sql, values)) {
        while (query.next()) {
            auto *item = new HolderSearchResultItem;
            item->certificateId = query.value(0).toString();
            item->accountName = query.value(1).toString();
            item->totalCount = groupdb::countText(query.value(2));
            item->totalRatio = groupdb::ratio2Text(query.value(3));
            item->holderTypeName = query.value(4).toString();
            item->telephone = query.value(5).toString();
            item->analyzeDate = query.value(6).toString();
            item->holderId = groupdb::countText(query.value(7));
            item->spare = query.value(8).toString();
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QList<HolderSearchResultItem *> dbAddGroupHolderPop::getGroupHolderList(const QString &analyzeDate, const QString &groupId)
{
    LOG_START("Param:%s,%s", analyzeDate.toUtf8().constData(), groupId.toUtf8().constData());
    // One reading of the selection for every dialog: bound holders by holder id, the rest by
    // their register identity.
    dbGroupManagePop manage;
    QList<HolderSearchResultItem *> rows = manage.getSearchList(analyzeDate, QString(), true);
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

int dbAddGroupHolderPop::saveGroupDetail(const QString &groupName, const QList<HolderSearchResultItem *> &members,
                                         QString *newGroupId)
{
    LOG_START("Param:%s,%d", groupName.toUtf8().constData(), int(members.size()));
    DbTransaction transaction(g_workDb);
    bool ok = transaction.isActive();
    QString groupId;
    if (ok) {
        QSqlQuery next(g_workDb);
        ok = dbsql::exec(next, groupsql::nextGroupIdSql()) && next.next();
        if (ok)
            groupId = zeroPadNumber(QString::number(next.value(0).toLongLong()), 8);
    }
    ok = ok
        && dbsql::exec(g_workDb,
                       QStringLiteral("INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) "
                                      "VALUES (0, :groupId, :stockCode, :groupName, '0')"),
                       {{QStringLiteral(":groupId"), groupId},
                        {QStringLiteral(":stockCode"), currentStock()},
                        {QStringLiteral(":groupName"), groupName}});
    QSqlQuery insert(g_workDb);
    if (ok && !insert.prepare(QString::fromLatin1(groupdb::insertMemberSql()))) {
        dbsql::logFailure(insert.lastQuery(), insert.lastError().text());
        ok = false;
    }
    for (int i = 0; ok && i < members.size(); ++i) {
        const HolderSearchResultItem *m = members.at(i);
        if (!m)
            continue;
        insert.bindValue(QStringLiteral(":groupId"), groupId);
        insert.bindValue(QStringLiteral(":certificateId"), m->certificateId);
        insert.bindValue(QStringLiteral(":accountName"), m->accountName);
        insert.bindValue(QStringLiteral(":holderId"), m->holderId.isEmpty() ? QStringLiteral("0") : m->holderId);
        ok = dbsql::execPrepared(insert);
    }
    ok = ok && transaction.commit();
    if (ok && newGroupId)
        *newGroupId = groupId;
    LOG_END("Return:%d,%s", ok ? 1 : 0, groupId.toUtf8().constData());
    return ok ? 1 : 0;
}

int dbAddGroupHolderPop::saveWKDetail(const QList<HolderSearchResultItem *> &members)
{
    dbGroupManagePop manage;
    return manage.saveWKDetail(members);
}
