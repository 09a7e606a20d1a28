/*
 * Reads and rewrites holder groups in g_workDb for the stock that currentStock gives. saveWKDetail
 * fills wkSelectedHolderDetailTable, which getSearchList reads when fromSelection is true, so a
 * selection has to be saved before it can be listed. The two saves chain their steps through one
 * ok flag: the first failure skips the remaining statements and the commit, and m_failureKind is
 * set while the transaction scope is still open. A holderId of 0 stands for a register identity
 * not bound to a holder.
 */
#include "DBSrc/dbgroupmanagepop.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbgroupshared.h"
#include "DBSrc/dbtransaction.h"
#include "DBSrc/groupholdingsql.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

using groupdb::currentStock;

// The result means that the name is free, the reverse of what the method's name suggests: one
// matching group gives a count of 1 and so false.
bool dbGroupManagePop::checkGroupNameExist(const QString &name)
{
    LOG_START("Param:%s", name.toUtf8().constData());
    QSqlQuery query(g_workDb);
    bool free = false;
    if (dbsql::exec(query, QStringLiteral("SELECT COUNT(groupId) FROM holderGroupMst WHERE groupName = :name AND stockCode = :stockCode"),
                    {{QStringLiteral(":name"), name}, {QStringLiteral(":stockCode"), currentStock()}})
        && query.next())
        free = query.value(0).toInt() == 0;
    LOG_END("Return:%d", int(free));
    return free;
}

QStringList dbGroupManagePop::getDateList()
{
    return dbsql::textColumn(g_workDb,
                             QStringLiteral("SELECT DISTINCT currentAnalyzeDate FROM analyzeFileTable WHERE stockCode = :stockCode "
                                            "ORDER BY currentAnalyzeDate DESC"),
                             {{QStringLiteral(":stockCode"), currentStock()}});
}

QStringList dbGroupManagePop::getDateNumber()
{
    QStringList dates = dbsql::textColumn(
        g_workDb,
        QStringLiteral("SELECT currentAnalyzeDate FROM holdingTotalInfoTable WHERE stockCode = :stockCode "
                       "ORDER BY currentAnalyzeDate DESC LIMIT 0, 2"),
        {{QStringLiteral(":stockCode"), currentStock()}});
    // Pads to two entries so that callers can read both positions: a stock with one stored date
    // gives that date and an empty string.
    while (dates.size() < 2)
        dates << QString();
    return dates;
}

QString dbGroupManagePop::getGroupName(const QString &groupId)
{
    const QStringList names = dbsql::textColumn(
        g_workDb, QStringLiteral("SELECT groupName FROM holderGroupMst WHERE groupId = :groupId AND stockCode = :stockCode"),
        {{QStringLiteral(":groupId"), groupId}, {QStringLiteral(":stockCode"), currentStock()}});
    return names.value(0);
}

bool dbGroupManagePop::groupExists(const QString &groupId)
{
    QSqlQuery query(g_workDb);
    if (!dbsql::exec(query, QStringLiteral("SELECT COUNT(*) FROM holderGroupMst WHERE groupId = :groupId AND stockCode = :stockCode"),
                     {{QStringLiteral(":groupId"), groupId}, {QStringLiteral(":stockCode"), currentStock()}})
        || !query.next())
        return true;
    return query.value(0).toInt() > 0;
}

// Builds one of two statements that return the same six columns in the same order, since the
// shared loop below reads them by position. A change to one SELECT list has to be made in the
// other and in the loop.
QList<HolderSearchResultItem *> dbGroupManagePop::getSearchList(const QString &date, const QString &groupId,
                                                                bool fromSelection)
{
    LOG_START("Param:%s,%s,%d", date.toUtf8().constData(), groupId.toUtf8().constData(), int(fromSelection));
    QString sql;
    QVariantMap values{{QStringLiteral(":stockCode"), currentStock()}, {QStringLiteral(":date"), date}};
    // The type names of a listed identity, looked up per row (not aggregated over every identity).
    const QString types = QStringLiteral(
        "IFNULL((SELECT group_concat(y.holderTypeName) FROM holderTypeTable y WHERE y.certificateId = %1.certificateId "
        "AND y.accountName = %1.accountName), '--')");
    // A bound row takes its holder's sum from hb or cb, an unbound one its own row from hu or cu.
    // Credit figures only stand in for an absent or zero register figure and are not added: 0 and
    // 500 give 500, 300 and 500 give 300. Two selected identities of one holder, with 100 and 200,
    // both show 300 because the sum is joined by holderId.
    if (fromSelection) {
        // The selection as it stands, each register identity once, holdings summed per holder.
        sql = QStringLiteral(
                  "WITH wk AS (SELECT certificateId, accountName, IFNULL(holderId, 0) AS holderId, MIN(rowid) AS r "
                  " FROM wkSelectedHolderDetailTable GROUP BY certificateId, accountName), "
                  "hb AS (SELECT h.holderId, SUM(h.totalCount) AS tc, SUM(h.totalRatio) AS tr FROM holdingDetailTable h "
                  " WHERE h.stockCode = :stockCode AND h.currentAnalyzeDate = :date AND h.holderId IN (SELECT holderId FROM wk WHERE holderId <> 0) GROUP BY h.holderId), "
                  "cb AS (SELECT c.holderId, SUM(c.totalCount) AS tc, SUM(c.totalRatio) AS tr FROM creditDetailTable c "
                  " WHERE c.stockCode = :stockCode AND c.currentAnalyzeDate = :date AND c.holderId IN (SELECT holderId FROM wk WHERE holderId <> 0) GROUP BY c.holderId) "
                  "SELECT wk.certificateId, wk.accountName, "
                  " CASE WHEN wk.holderId <> 0 THEN COALESCE(NULLIF(hb.tc, 0), cb.tc, 0) ELSE COALESCE(NULLIF(hu.totalCount, 0), cu.totalCount, 0) END AS total, "
                  " CASE WHEN wk.holderId <> 0 THEN COALESCE(NULLIF(hb.tr, 0), cb.tr, 0) ELSE COALESCE(NULLIF(hu.totalRatio, 0), cu.totalRatio, 0) END, "
                  " %1, wk.holderId "
                  "FROM wk LEFT JOIN hb ON hb.holderId = wk.holderId LEFT JOIN cb ON cb.holderId = wk.holderId "
                  "LEFT JOIN holdingDetailTable hu ON wk.holderId = 0 AND hu.certificateId = wk.certificateId AND hu.accountName = wk.accountName "
                  " AND hu.currentAnalyzeDate = :date AND hu.stockCode = :stockCode "
                  "LEFT JOIN creditDetailTable cu ON wk.holderId = 0 AND cu.certificateId = wk.certificateId AND cu.creditAccountName = wk.accountName "
                  " AND cu.currentAnalyzeDate = :date AND cu.stockCode = :stockCode ")
            + QStringLiteral("ORDER BY total DESC, wk.r");
        // The inner arg puts the alias into both %1 markers of types, giving wk.certificateId and
        // wk.accountName; the outer one then sets the finished subquery into the SELECT list. An
        // identity without type rows shows --.
        sql = sql.arg(types.arg(QStringLiteral("wk")));
    } else {
        values.insert(QStringLiteral(":groupId"), groupId);
        // The shared text has to end inside an open WITH list, because named is appended to it
        // with a comma and reads gm from it. A bound member is shown under the first
        // holderInfoTable row of its holder; for an unbound one the subqueries find nothing and
        // its own identity is used. The left join keeps members without holdings, with total 0.
        sql = groupsql::memberHoldingCtes(groupsql::GroupScope::OneGroup, groupsql::DateScope::OneDate)
            + QStringLiteral(
                  ", named AS (SELECT m.mkey, m.holderId, "
                  "  IFNULL((SELECT i.certificateId FROM holderInfoTable i WHERE m.holderId <> 0 AND i.holderId = m.holderId ORDER BY i.rowid LIMIT 1), m.certificateId) AS certificateId, "
                  "  IFNULL((SELECT i.accountName FROM holderInfoTable i WHERE m.holderId <> 0 AND i.holderId = m.holderId ORDER BY i.rowid LIMIT 1), m.accountName) AS accountName "
                  "  FROM gm m) "
                  "SELECT n.certificateId, n.accountName, IFNULL(v.tc, 0) AS total, IFNULL(v.tr, 0), %1, n.holderId "
                  "FROM named n LEFT JOIN mh v ON v.mkey = n.mkey ")
            + QStringLiteral("ORDER BY total DESC, n.accountName");
        sql = sql.arg(types.arg(QStringLiteral("n")));
    }
    QList<HolderSearchResultItem *> rows;
    QSqlQuery query(g_workDb);
    // A failed query gives an empty list, the same as a group without members. The items are heap
    // objects for the caller to delete.
    if (dbsql::exec(query, sql, values)) {
        while (query.next()) {
            auto *item = new HolderSearchResultItem;
            item->certificateId = query.value(0).toString();
            item->accountName = query.value(1).toString();
            item->totalCount = groupdb::countText(query.value(2));
            item->totalRatio = groupdb::ratio2Text(query.value(3));
            item->holderTypeName = query.value(4).toString();
            item->holderId = groupdb::countText(query.value(5));
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

int dbGroupManagePop::saveWKDetail(const QList<HolderSearchResultItem *> &holders)
{
    LOG_START("Param:%d", int(holders.size()));
    // The delete and the inserts share one transaction, so a failed insert brings the old
    // selection back. An empty list is valid and just clears the table.
    DbTransaction transaction(g_workDb);
    bool ok = transaction.isActive() && dbsql::exec(g_workDb, QStringLiteral("DELETE FROM wkSelectedHolderDetailTable"));
    QSqlQuery insert(g_workDb);
    if (ok && !insert.prepare(QStringLiteral("INSERT INTO wkSelectedHolderDetailTable (certificateId, accountName, holderId) "
                                             "VALUES (:certificateId, :accountName, :holderId)"))) {
        dbsql::logFailure(insert.lastQuery(), insert.lastError().text());
        ok = false;
    }
    QSet<QString> written;
    for (int i = 0; ok && i < holders.size(); ++i) {
        const HolderSearchResultItem *h = holders.at(i);
        if (!h)
            continue;
        // The 0x1F separator keeps the two parts apart: without it "12" with "3" and "1" with "23"
        // would give the same key, and the second identity would be lost. The first entry with a
        // key wins, including its holderId.
        const QString key = h->certificateId + QChar(0x1F) + h->accountName;
        if (written.contains(key))
            continue;
        written.insert(key);
        insert.bindValue(QStringLiteral(":certificateId"), h->certificateId);
        insert.bindValue(QStringLiteral(":accountName"), h->accountName);
        insert.bindValue(QStringLiteral(":holderId"), h->holderId.isEmpty() ? QStringLiteral("0") : h->holderId);
        ok = dbsql::execPrepared(insert);
    }
    ok = ok && transaction.commit();
    // Read before the scope rolls back: the failed statement's cause, or the scope's own.
    m_failureKind = ok ? dbfailure::Kind::None
                       : dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok ? 1 : 0;
}

// Works by difference: rows that stay are not touched and keep their rowid, the others are
// deleted, then missing members are inserted. An empty list removes all members but leaves the
// group itself.
int dbGroupManagePop::updateGroupDetail(const QString &groupName, const QString &groupId,
                                        const QList<QCOM_HolderListItem *> &members)
{
    LOG_START("Param:%s,%s,%d", groupName.toUtf8().constData(), groupId.toUtf8().constData(), int(members.size()));
    DbTransaction transaction(g_workDb);
    bool ok = transaction.isActive();
    if (ok) {
        QSqlQuery rename(g_workDb);
        // Zero rows affected means the group is not in the current stock; stopping here protects
        // the member statements below, which filter by groupId alone. SQLite counts matched rows,
        // so saving under an unchanged name still gives 1.
        ok = dbsql::exec(rename,
                         QStringLiteral("UPDATE holderGroupMst SET groupName = :groupName WHERE groupId = :groupId AND stockCode = :stockCode"),
                         {{QStringLiteral(":groupName"), groupName}, {QStringLiteral(":groupId"), groupId},
                          {QStringLiteral(":stockCode"), currentStock()}})
            && rename.numRowsAffected() == 1;
    }
    // What stays: every kept bound holder (all its identities) and every kept register identity.
    QSet<qint64> keptHolders;
    QSet<QString> keptIdentities;
    for (const QCOM_HolderListItem *m : members) {
        if (!m)
            continue;
        const qint64 id = m->holderId.toLongLong();
        if (id != 0)
            keptHolders.insert(id);
        keptIdentities.insert(m->certificateId + QChar(0x1F) + m->accountName);
    }
    // Rowids are collected first and deleted after the loop, when read is out of scope, so no row
    // vanishes under the open cursor.
    QList<qint64> dropped;
    if (ok) {
        QSqlQuery read(g_workDb);
        ok = dbsql::exec(read, QStringLiteral("SELECT rowid, certificateId, accountName, CAST(holderId AS INTEGER) FROM holderGroupDetailTable WHERE groupId = :groupId"),
                         {{QStringLiteral(":groupId"), groupId}});
        while (ok && read.next()) {
            const qint64 id = read.value(3).toLongLong();
            // Example: the group holds A and B, both bound to holder 7, and unbound C. If only A
            // is given, with holder 7, B stays through the holder id and C is dropped.
            const bool kept = (id != 0 && keptHolders.contains(id))
                || keptIdentities.contains(read.value(1).toString() + QChar(0x1F) + read.value(2).toString());
            if (!kept)
                dropped << read.value(0).toLongLong();
        }
    }
    for (int i = 0; ok && i < dropped.size(); ++i)
        ok = dbsql::exec(g_workDb, QStringLiteral("DELETE FROM holderGroupDetailTable WHERE rowid = :r"),
                         {{QStringLiteral(":r"), dropped.at(i)}});
    QSqlQuery insert(g_workDb);
    if (ok && !insert.prepare(QString::fromLatin1(groupdb::insertMemberSql()))) {
        dbsql::logFailure(insert.lastQuery(), insert.lastError().text());
        ok = false;
    }
    // Kept members are offered too: the statement adds nothing for a holder or identity already
    // there, and that counts as success. Two new identities of holder 7 therefore leave one row,
    // that of the first.
    for (int i = 0; ok && i < members.size(); ++i) {
        const QCOM_HolderListItem *m = members.at(i);
        if (!m)
            continue;
        insert.bindValue(QStringLiteral(":groupId"), groupId);
        insert.bindValue(QStringLiteral(":certificateId"), m->certificateId);
        insert.bindValue(QStringLiteral(":accountName"), m->accountName);
        insert.bindValue(QStringLiteral(":holderId"), m->holderId.isEmpty() ? QStringLiteral("0") : m->holderId);
        ok = dbsql::execPrepared(insert);
    }
    ok = ok && transaction.commit();
    // Read before the scope rolls back: the failed statement's cause, or the scope's own.
    m_failureKind = ok ? dbfailure::Kind::None
                       : dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok ? 1 : 0;
}
