/*
 * Lists the current stock's groups with their member counts and copies the scratch selection into
 * chosen groups, all through the shared connection g_workDb. A failed read shows only as an empty
 * list, while the write runs in one transaction and leaves its cause in m_failureKind.
 */
#include "DBSrc/dbaddgrouppop.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbgroupshared.h"
#include "DBSrc/dbtransaction.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlError>
#include <QSqlQuery>

QList<QCOM_GroupInfoItem *> dbAddGroupPop::getGroupList()
{
    LOG_START("%s", "");
    QList<QCOM_GroupInfoItem *> rows;
    QSqlQuery query(g_workDb);
    // Counting runs over a union: bound rows are made distinct after the cast to integer, so ids
    // stored as '5' and 5 count once, while UNION ALL keeps every row with holderId 0. Rows 5, 5,
    // 0, 0 thus give 1 + 2 = 3. The LEFT JOIN keeps a group without members, and COUNT(m.groupId)
    // skips its NULL and gives 0.
    const QString sql = QStringLiteral(
        "SELECT COUNT(m.groupId), g.groupId, g.groupName FROM holderGroupMst g "
        "LEFT JOIN (SELECT DISTINCT groupId, userId, CAST(holderId AS INTEGER) AS holderId FROM holderGroupDetailTable WHERE holderId <> 0 "
        "  UNION ALL SELECT groupId, userId, holderId FROM holderGroupDetailTable WHERE holderId = 0) m "
        "  ON m.groupId = g.groupId AND m.userId = g.userId "
        "WHERE g.stockCode = :stockCode GROUP BY g.groupId ORDER BY g.groupId ASC");
    if (dbsql::exec(query, sql, {{QStringLiteral(":stockCode"), groupdb::currentStock()}})) {
        while (query.next()) {
            // Ownership of the items passes to the caller; nothing here keeps or frees them.
            auto *item = new QCOM_GroupInfoItem;
            item->holderCount = query.value(0).toString();
            item->groupId = query.value(1).toString();
            item->groupName = query.value(2).toString();
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// With no groups or an empty selection nothing is inserted, yet the commit still runs and the
// result is 1.
int dbAddGroupPop::saveGroupDetail(const QList<QCOM_GroupInfoItem *> &groups)
{
    LOG_START("Param:%d", int(groups.size()));
    DbTransaction transaction(g_workDb);
    bool ok = transaction.isActive();
    struct Member { QString certificateId, accountName; QVariant holderId; };
    QList<Member> members;
    if (ok) {
        // The selection is copied to memory and this query ends with the block, so no read is
        // still open when the inserts and the commit run.
        QSqlQuery read(g_workDb);
        ok = dbsql::exec(read, QStringLiteral("SELECT DISTINCT certificateId, accountName, IFNULL(holderId, 0) "
                                              "FROM wkSelectedHolderDetailTable ORDER BY rowid"));
        while (ok && read.next())
            members << Member{read.value(0).toString(), read.value(1).toString(), read.value(2)};
    }
    QSqlQuery insert(g_workDb);
    // Prepared once and rebound for every pair: 2 groups and 3 members run it 6 times. The first
    // failure clears ok, which ends both loops and skips the commit.
    if (ok && !insert.prepare(QString::fromLatin1(groupdb::insertMemberSql()))) {
        dbsql::logFailure(insert.lastQuery(), insert.lastError().text());
        ok = false;
    }
    for (int g = 0; ok && g < groups.size(); ++g) {
        if (!groups.at(g))
            continue;
        for (int i = 0; ok && i < members.size(); ++i) {
            insert.bindValue(QStringLiteral(":groupId"), groups.at(g)->groupId);
            insert.bindValue(QStringLiteral(":certificateId"), members.at(i).certificateId);
            insert.bindValue(QStringLiteral(":accountName"), members.at(i).accountName);
            insert.bindValue(QStringLiteral(":holderId"), members.at(i).holderId);
            ok = dbsql::execPrepared(insert);
        }
    }
    ok = ok && transaction.commit();
    // Read before the scope rolls back: the failed statement's cause, or the scope's own.
    m_failureKind = ok ? dbfailure::Kind::None
                       : dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok ? 1 : 0;
}
