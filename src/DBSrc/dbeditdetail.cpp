/*
 * Loads the holders of one register date for editing and stores the edited holder types, groups
 * and region back through g_workDb. The read methods return whatever rows arrive, so a query that
 * cannot run gives an empty result and a note made by fail(). The save works on the same records
 * the list query builds and needs the type and group maps to turn displayed names back into codes
 * and ids. Types and groups are replaced by deleting the stored entries and inserting the new
 * ones, while the region is a plain update. All writes of a save share one transaction.
 */
#include "DBSrc/dbeditdetail.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbtransaction.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString currentStock() { return g_appConfig ? g_appConfig->currentStockCode : QString(); }

// The first key whose value is the name; empty when none is.
QString keyOf(const QMap<QString, QString> &map, const QString &name)
{
    // QMap iterates in ascending key order, so a name that occurs twice gives the smallest key:
    // with 01 -> X and 03 -> X the result is 01.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value() == name)
            return it.key();
    return QString();
}

QStringList namesOf(const QString &joined)
{
    // Splitting an empty text would give a list holding one empty name, and the save would then
    // insert a nameless type. The test turns it into no names, while "A,B" gives A and B.
    return joined.isEmpty() ? QStringList() : joined.split(QLatin1Char(','));
}

} // namespace

// Returns false so that a condition can end with it, as the run lambda of the save does. The
// connection is asked for the cause when kind is None, so a caller that knows the cause from
// elsewhere, such as the transaction, has to pass it in.
bool dbeditdetail::fail(const QString &what, dbfailure::Kind kind)
{
    m_lastError = what;
    m_failureKind = kind == dbfailure::Kind::None ? dbfailure::lastFailureOf(g_workDb) : kind;
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s", what.toUtf8().constData());
    return false;
}

QList<QCOM_EditDetailItem *> dbeditdetail::selectEditDetailList(const QString &currentAnalyzeDate,
                                                                const QString &accountName)
{
    LOG_START("Param:%s", currentAnalyzeDate.toUtf8().constData());
    // group_concat folds the types and the groups of a holder into one comma-separated text each,
    // the form namesOf() takes apart on save. The inner join on the types leaves out a holder
    // without a type entry, while the left join keeps one without a group. Groups are limited to
    // the current stock, the same scope the save replaces.
    QString sql = QStringLiteral(
        "SELECT hdt.currentRank, hdt.accountName, hdt.totalCount, hdt.totalRatio, hit.currentAddress, "
        "hit.regionName, db.holderTypeName, grp.groupName, hdt.certificateId, hdt.currentAnalyzeDate, "
        "hdt.currentRank, hdt.holderId "
        "FROM holdingDetailTable hdt LEFT JOIN holderInfoTable hit ON hdt.holderId = hit.holderId "
        "INNER JOIN (SELECT certificateId, accountName, group_concat(holderTypeName) AS holderTypeName "
        "FROM holderTypeTable GROUP BY certificateId, accountName) db "
        "ON hit.certificateId = db.certificateId AND hit.accountName = db.accountName "
        "LEFT JOIN (SELECT hgdt.holderId, group_concat(hgm.groupName) AS groupName "
        "FROM holderGroupDetailTable hgdt INNER JOIN holderGroupMst hgm ON hgdt.userId = hgm.userId "
        "AND hgdt.groupId = hgm.groupId AND hgm.stockCode = :groupStockCode GROUP BY hgdt.holderId) grp "
        "ON hit.holderId = grp.holderId "
        "WHERE hdt.currentAnalyzeDate = :currentAnalyzeDate AND hdt.stockCode = :stockCode");
    const bool search = !accountName.isEmpty();
    if (search)
        sql += QStringLiteral(" AND hit.accountName LIKE :pattern");
    sql += QStringLiteral(" ORDER BY hdt.currentRank ASC");
    QSqlQuery q(g_workDb);
    q.prepare(sql);
    q.bindValue(QStringLiteral(":groupStockCode"), currentStock());
    q.bindValue(QStringLiteral(":currentAnalyzeDate"), currentAnalyzeDate);
    q.bindValue(QStringLiteral(":stockCode"), currentStock());
    if (search) {
        QString pattern = accountName;
        // "A B" becomes %A%B% once the outer wildcards are added. The pattern is bound as a value,
        // so a quote in the search text cannot end the SQL string.
        pattern.replace(QLatin1Char(' '), QStringLiteral("%"));
        q.bindValue(QStringLiteral(":pattern"), QLatin1Char('%') + pattern + QLatin1Char('%'));
    }
    QList<QCOM_EditDetailItem *> rows;
    if (!dbsql::execPrepared(q))
        fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
    // After a failed query next() returns false, so the loop is skipped and the caller gets an
    // empty list.
    while (q.next()) {
        auto *r = new QCOM_EditDetailItem;
        r->currentRank = q.value(0).toString();
        r->accountName = q.value(1).toString();
        r->totalCount = q.value(2).toString();
        r->totalRatio = QString::number(parseDecimalText(q.value(3).toString()), 'f', 2);
        r->currentAddress = q.value(4).toString();
        r->regionName = q.value(5).toString();
        r->holderTypeName = q.value(6).toString();
        r->groupName = q.value(7).toString();
        r->certificateId = q.value(8).toString();
        r->currentAnalyzeDate = q.value(9).toString();
        // The SELECT names currentRank twice, as columns 0 and 10, which is why holderId is read
        // from column 11. A column added or removed in the SELECT shifts these indexes.
        r->holderId = q.value(11).toString();
        rows << r;
    }
    LOG_END("%s", "");
    return rows;
}

QList<QPair<QString, QString>> dbeditdetail::getHolderGroupList()
{
    QList<QPair<QString, QString>> groups;
    QSqlQuery q(g_workDb);
    q.prepare(QStringLiteral("SELECT hgm.groupId, hgm.groupName FROM holderGroupMst hgm "
                             "WHERE hgm.stockCode = :stockCode ORDER BY hgm.groupId ASC"));
    q.bindValue(QStringLiteral(":stockCode"), currentStock());
    if (!dbsql::execPrepared(q))
        fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
    while (q.next())
        groups << qMakePair(q.value(0).toString(), q.value(1).toString());
    return groups;
}

QMap<QString, QString> dbeditdetail::getHolderTypeMap()
{
    // The map orders itself by code, and a code that arrived twice would keep the name inserted
    // last.
    QMap<QString, QString> types;
    QSqlQuery q(g_workDb);
    if (!dbsql::exec(q, QStringLiteral("SELECT typeCode, typeName FROM holderTypeMst ORDER BY typeCode")))
        fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
    while (q.next())
        types.insert(q.value(0).toString(), q.value(1).toString());
    return types;
}

int dbeditdetail::updateExecutivesPositionNameAndHolderType(const QList<QCOM_EditDetailItem *> &rows,
                                                            const QMap<QString, QString> &holderTypeMap,
                                                            const QMap<QString, QString> &groupMap)
{
    LOG_START("Param:%d", rows.size());
    // Cleared first, so that after a stored save lastError() is empty and failureKind() is None,
    // whatever an earlier call left there.
    m_lastError.clear();
    m_failureKind = dbfailure::Kind::None;
    DbTransaction transaction(g_workDb, DbTransaction::Write);
    if (!transaction.isActive()) {
        fail(QStringLiteral("cannot begin a transaction: ") + transaction.lastError(), transaction.failure());
        return -1;
    }
    // Each statement is prepared once and bound anew for every row, so every placeholder must be
    // set again before a run or it keeps the value of the row before.
    auto prepared = [](const QString &sql) {
        QSqlQuery q(g_workDb);
        q.prepare(sql);
        return q;
    };
    QSqlQuery deleteTypes = prepared(QStringLiteral(
        "DELETE FROM holderTypeTable WHERE certificateId = :certificateId AND accountName = :accountName"));
    QSqlQuery insertType = prepared(QStringLiteral(
        "INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, holderTypeName, holderId) "
        "VALUES (:certificateId, :accountName, :holderTypeCode, :holderTypeName, :holderId)"));
    // Only memberships in the current stock's groups are replaced: the other share class of the
    // company keeps its own groups.
    QSqlQuery deleteGroups = prepared(QStringLiteral(
        "DELETE FROM holderGroupDetailTable WHERE userId = :userId AND holderId = :holderId AND groupId IN "
        "(SELECT groupId FROM holderGroupMst WHERE stockCode = :stockCode AND userId = :groupUserId)"));
    QSqlQuery insertGroup = prepared(QStringLiteral(
        "INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, holderId) "
        "VALUES (:userId, :groupId, :certificateId, :accountName, :holderId)"));
    QSqlQuery updateRegion =
        prepared(QStringLiteral("UPDATE holderInfoTable SET regionName = :regionName WHERE holderId = :holderId"));
    // True when the statement ran; otherwise the error is noted and the result is false. The
    // callers then return -1 before the commit, so no part of the save is kept.
    auto run = [this](QSqlQuery &q) {
        return dbsql::execPrepared(q) || fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
    };

    const QString stock = currentStock();
    for (const QCOM_EditDetailItem *r : rows) {
        // Text that is not a number, including an empty one, becomes 0 here.
        const qint64 holderId = r->holderId.toLongLong();
        // changes is a bit mask: 5 stores types (1) and region (4) and leaves the groups
        // untouched, and 7 stores all three.
        if (r->changes & QCOM_EditDetailItem::TypesChanged) {
            // Types hang on the pair of certificateId and accountName, so the delete takes every
            // type entry of that pair, whichever holderId it carries. An empty holderTypeName
            // therefore ends with no types stored.
            deleteTypes.bindValue(QStringLiteral(":certificateId"), r->certificateId);
            deleteTypes.bindValue(QStringLiteral(":accountName"), r->accountName);
            if (!run(deleteTypes))
                return -1;
            for (const QString &name : namesOf(r->holderTypeName)) {
                insertType.bindValue(QStringLiteral(":certificateId"), r->certificateId);
                insertType.bindValue(QStringLiteral(":accountName"), r->accountName);
                // A name that the map does not hold is still stored, without a code; a group name
                // in the same position is skipped.
                insertType.bindValue(QStringLiteral(":holderTypeCode"), keyOf(holderTypeMap, name));
                insertType.bindValue(QStringLiteral(":holderTypeName"), name);
                insertType.bindValue(QStringLiteral(":holderId"), holderId);
                if (!run(insertType))
                    return -1;
            }
        }
        if (r->changes & QCOM_EditDetailItem::GroupsChanged) {
            deleteGroups.bindValue(QStringLiteral(":userId"), 0);
            deleteGroups.bindValue(QStringLiteral(":holderId"), holderId);
            deleteGroups.bindValue(QStringLiteral(":stockCode"), stock);
            deleteGroups.bindValue(QStringLiteral(":groupUserId"), 0);
            if (!run(deleteGroups))
                return -1;
            for (const QString &name : namesOf(r->groupName)) {
                const QString groupId = keyOf(groupMap, name);
                if (groupId.isEmpty()) // a group deleted meanwhile: no membership without a group
                    continue;
                insertGroup.bindValue(QStringLiteral(":userId"), 0);
                insertGroup.bindValue(QStringLiteral(":groupId"), groupId);
                insertGroup.bindValue(QStringLiteral(":certificateId"), r->certificateId);
                insertGroup.bindValue(QStringLiteral(":accountName"), r->accountName);
                insertGroup.bindValue(QStringLiteral(":holderId"), holderId);
                if (!run(insertGroup))
                    return -1;
            }
        }
        // The region sits in the holder's own record, so it is overwritten in place, and an empty
        // text replaces the old region too.
        if (r->changes & QCOM_EditDetailItem::RegionChanged) {
            updateRegion.bindValue(QStringLiteral(":regionName"), r->regionName);
            updateRegion.bindValue(QStringLiteral(":holderId"), holderId);
            if (!run(updateRegion))
                return -1;
        }
    }
    if (!transaction.commit()) {
        // Other is offered as the second choice, for a commit that fails without the transaction
        // naming a cause.
        fail(QStringLiteral("commit failed: ") + transaction.lastError(),
             dbfailure::firstKnown(transaction.failure(), dbfailure::Kind::Other));
        return -1;
    }
    LOG_END("%s", "");
    return 1;
}
