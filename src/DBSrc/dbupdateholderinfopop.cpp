/*
 * Loads one shareholder's editable data from the shared work database and writes an edited record
 * back. The list getters supply the code and name pairs that a caller can pass back as maps,
 * because the record carries types and groups only as comma-joined names and the store has to turn
 * those into codes and ids. The store runs in a fixed order inside one transaction: identity
 * types, group memberships, then contact values with their change flags. Any failing step leaves
 * through one shared exit that records the cause in m_failureKind.
 */
#include "DBSrc/dbupdateholderinfopop.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dbtransaction.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// Without a loaded configuration the stock code is a null text, so the group queries bind that
// instead of dereferencing a null pointer.
QString currentStock() { return g_appConfig ? g_appConfig->currentStockCode : QString(); }

QString text(const QSqlQuery &q, int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); }

// Binds a numeric id as a number and anything else as the unchanged text: " 42 " becomes 42, while
// "A7" stays "A7". Reads and writes both go through this, so they address a holder by the same
// value.
QVariant idValue(const QString &holderId)
{
    bool ok = false;
    const qlonglong id = holderId.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(holderId);
}

// The first key whose value is the name; a null text when none is.
QString keyOf(const QMap<QString, QString> &map, const QString &name)
{
    // QMap iterates in ascending key order, so when two keys share a name the smaller text key
    // wins: with "10" and "2" both named "A", the result is "10".
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value() == name)
            return it.key();
    return QString();
}

// Runs a query whose first two columns are code and name, keeping the row order of the SQL. A
// failed statement gives an empty list, just as a query without rows does.
QList<QPair<QString, QString>> pairs(const QString &sql, const QVariantMap &values)
{
    QList<QPair<QString, QString>> list;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q, sql, values))
        while (q.next())
            list << qMakePair(text(q, 0), text(q, 1));
    return list;
}

// The type names of an identity in stored order, joined with ",".
const char kTypeNamesOfIdentity[] =
    "SELECT GROUP_CONCAT(holderTypeName) FROM (SELECT holderTypeName FROM holderTypeTable "
    "WHERE certificateId = :certificateId AND accountName = :accountName ORDER BY rowid)";

} // namespace

int dbUpdateHolderInfoPop::changeFlag(int storedFlag, const QString &storedValue, const QString &newValue)
{
    // Only 1 counts as raised, and it wins before the texts are compared, so typing the old value
    // back does not lower the flag.
    if (storedFlag == 1)
        return 1;
    // With flag 0, "03" stored over "03" gives 0, "04" over "03" gives 1, and an empty text over a
    // database NULL gives 0.
    return storedValue == newValue || (storedValue.isEmpty() && newValue.isEmpty()) ? 0 : 1;
}

QList<QPair<QString, QString>> dbUpdateHolderInfoPop::getHolderGroupList()
{
    return pairs(QStringLiteral("SELECT groupId, groupName FROM holderGroupMst WHERE stockCode = :stockCode "
                                "ORDER BY groupId ASC"),
                 {{QStringLiteral(":stockCode"), currentStock()}});
}

QList<QPair<QString, QString>> dbUpdateHolderInfoPop::getHolderTypeList()
{
    return pairs(QStringLiteral("SELECT typeCode, typeName FROM holderTypeMst ORDER BY typeCode ASC"), {});
}

HolderInfoItem *dbUpdateHolderInfoPop::getHolderInfo(const QString &holderId)
{
    LOG_START("Param:%s", holderId.toUtf8().constData());
    // Only the six fields read below are filled. The holder id, account name and certificate id
    // that updateHolderInfo needs must come from the caller.
    auto *item = new HolderInfoItem;
    // The type rows are joined to the identity, not required of it: an identity without them
    // still shows (and so keeps) its contact data.
    const QString sql = QStringLiteral(
        "SELECT (SELECT GROUP_CONCAT(holderTypeName) FROM (SELECT holderTypeName FROM holderTypeTable t "
        "WHERE t.certificateId = hit.certificateId AND t.accountName = hit.accountName ORDER BY t.rowid)), "
        "hit.telephone, hit.postalcode, hit.currentAddress, "
        "(SELECT GROUP_CONCAT(groupName) FROM (SELECT DISTINCT gm.groupId, gm.groupName FROM holderGroupDetailTable gd "
        "INNER JOIN holderGroupMst gm ON gm.groupId = gd.groupId AND gm.stockCode = :stockCode "
        "WHERE gd.holderId = hit.holderId ORDER BY gm.groupId)), "
        "hit.regionName FROM holderInfoTable hit WHERE hit.holderId = :holderId ORDER BY hit.rowid LIMIT 1");
    // The result is read by position, so the order of the SELECT columns and the indexes below
    // must change together. A failed query returns the same empty item as an unknown holder.
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q, sql, {{QStringLiteral(":holderId"), idValue(holderId)}, {QStringLiteral(":stockCode"), currentStock()}})
        && q.next()) {
        item->holderTypeName = text(q, 0);
        item->telephone = text(q, 1);
        item->postalcode = text(q, 2);
        item->currentAddress = text(q, 3);
        item->groupName = text(q, 4);
        item->regionName = text(q, 5);
    }
    LOG_END("Return:%s", item->holderTypeName.toUtf8().constData());
    return item;
}

int dbUpdateHolderInfoPop::updateHolderInfo(HolderInfoItem *record, QMap<QString, QString> typeMap,
                                            QMap<QString, QString> groupMap)
{
    // A null record returns before the failure kind is reset, so failureKind() keeps its earlier
    // value.
    if (!record)
        return 0;
    const HolderInfoItem &r = *record;
    LOG_START("Param:%s,%s", r.holderId.toUtf8().constData(), r.accountName.toUtf8().constData());
    m_failureKind = dbfailure::Kind::None;
    DbTransaction transaction(g_workDb);
    // The cause is read right after the failing statement (or from the scope that failed).
    auto failed = [this, &transaction] {
        m_failureKind = dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
        LOG_END("Return:%d", 0);
        return 0;
    };
    // Without an active transaction each statement below would take effect on its own, and a later
    // failure could leave half an edit behind.
    if (!transaction.isActive())
        return failed();
    const QVariant holderId = idValue(r.holderId);
    const QVariantMap identity{{QStringLiteral(":certificateId"), r.certificateId},
                               {QStringLiteral(":accountName"), r.accountName}};

    // Types of the identity: replaced unless the dialog hands back what is stored.
    QSqlQuery stored(g_workDb);
    // Names are joined in rowid order, as in getHolderInfo, so an unedited record compares equal.
    // "B,A" against a stored "A,B" counts as a change and rewrites the rows in the new order.
    if (!dbsql::exec(stored, QLatin1String(kTypeNamesOfIdentity), identity))
        return failed();
    // The aggregate yields a row even for an identity without types. Its NULL becomes a null text,
    // which equals an empty edit, so nothing is deleted then.
    const QString storedTypes = stored.next() ? text(stored, 0) : QString();
    if (r.holderTypeName != storedTypes) {
        if (!dbsql::exec(g_workDb,
                         QStringLiteral("DELETE FROM holderTypeTable WHERE certificateId = :certificateId "
                                        "AND accountName = :accountName"),
                         identity))
            return failed();
        // Splitting an empty text gives one empty part, which would insert a nameless type row.
        // With no names left, the delete alone is the whole change.
        if (!r.holderTypeName.isEmpty()) {
            QSqlQuery insert(g_workDb);
            insert.prepare(QStringLiteral("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, "
                                          "holderTypeName, holderId) VALUES (:certificateId, :accountName, "
                                          ":holderTypeCode, :holderTypeName, :holderId)"));
            // The insertion order matters, since later reads order the names by rowid.
            for (const QString &name : r.holderTypeName.split(QLatin1Char(','))) {
                insert.bindValue(QStringLiteral(":certificateId"), r.certificateId);
                insert.bindValue(QStringLiteral(":accountName"), r.accountName);
                insert.bindValue(QStringLiteral(":holderTypeCode"), keyOf(typeMap, name));
                insert.bindValue(QStringLiteral(":holderTypeName"), name);
                insert.bindValue(QStringLiteral(":holderId"), holderId);
                if (!dbsql::execPrepared(insert))
                    return failed();
            }
        }
    }

    // Memberships in the current stock's groups; the other share class keeps its own groups.
    if (!dbsql::exec(g_workDb,
                     QStringLiteral("DELETE FROM holderGroupDetailTable WHERE holderId = :holderId AND groupId IN "
                                    "(SELECT groupId FROM holderGroupMst WHERE stockCode = :stockCode)"),
                     {{QStringLiteral(":holderId"), holderId}, {QStringLiteral(":stockCode"), currentStock()}}))
        return failed();
    if (!r.groupName.isEmpty()) {
        QSqlQuery insert(g_workDb);
        insert.prepare(QStringLiteral("INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, "
                                      "holderId) VALUES (:userId, :groupId, :certificateId, :accountName, :holderId)"));
        // Collects the ids already inserted. With "1" named "A" and "2" named "B", the text
        // "A,B,A" inserts 1 and 2 and skips the second "A".
        QStringList groupIds;
        for (const QString &name : r.groupName.split(QLatin1Char(','))) {
            const QString groupId = keyOf(groupMap, name);
            // A name without a group (deleted meanwhile) gives no membership; a group checked
            // twice under one name is one membership.
            if (groupId.isEmpty() || groupIds.contains(groupId))
                continue;
            groupIds << groupId;
            insert.bindValue(QStringLiteral(":userId"), 0);
            insert.bindValue(QStringLiteral(":groupId"), groupId);
            insert.bindValue(QStringLiteral(":certificateId"), r.certificateId);
            insert.bindValue(QStringLiteral(":accountName"), r.accountName);
            insert.bindValue(QStringLiteral(":holderId"), holderId);
            if (!dbsql::execPrepared(insert))
                return failed();
        }
    }

    // Contact data and their change flags.
    QSqlQuery current(g_workDb);
    // This must run before the UPDATE, which overwrites the values the edit is compared with. The
    // four values and their four flags are selected in the same order, so flag i sits at column 4
    // + i.
    if (!dbsql::exec(current,
                     QStringLiteral("SELECT telephone, postalcode, currentAddress, regionName, telephoneChangeFlg, "
                                    "postalCodeChangeFlg, currentAddressChangeFlg, regionNameChangeFlg FROM holderInfoTable "
                                    "WHERE holderId = :holderId ORDER BY rowid LIMIT 1"),
                     {{QStringLiteral(":holderId"), holderId}}))
        return failed();
    QString values[4];
    // These defaults stand when the holder has no row; the UPDATE then matches nothing.
    int flags[4] = {0, 0, 0, 0};
    if (current.next()) {
        for (int i = 0; i < 4; ++i) {
            values[i] = text(current, i);
            // A NULL or non-numeric flag reads as 0, that is, not raised.
            flags[i] = text(current, 4 + i).trimmed().toInt();
        }
    }
    // Same order as the selected columns; changeFlag pairs the arrays by index.
    const QString edited[4] = {r.telephone, r.postalcode, r.currentAddress, r.regionName};
    int newFlags[4];
    for (int i = 0; i < 4; ++i)
        newFlags[i] = changeFlag(flags[i], values[i], edited[i]);
    // Values and flags go out in one statement, so a changed value is not stored without its flag.
    // Flags are bound as the texts "0" and "1".
    if (!dbsql::exec(g_workDb,
                     QStringLiteral("UPDATE holderInfoTable SET telephone = :telephone, postalcode = :postalcode, "
                                    "currentAddress = :currentAddress, regionName = :regionName, "
                                    "telephoneChangeFlg = :telephoneChangeFlg, postalCodeChangeFlg = :postalCodeChangeFlg, "
                                    "currentAddressChangeFlg = :currentAddressChangeFlg, "
                                    "regionNameChangeFlg = :regionNameChangeFlg WHERE holderId = :holderId"),
                     {{QStringLiteral(":telephone"), r.telephone},
                      {QStringLiteral(":postalcode"), r.postalcode},
                      {QStringLiteral(":currentAddress"), r.currentAddress},
                      {QStringLiteral(":regionName"), r.regionName},
                      {QStringLiteral(":telephoneChangeFlg"), QString::number(newFlags[0])},
                      {QStringLiteral(":postalCodeChangeFlg"), QString::number(newFlags[1])},
                      {QStringLiteral(":currentAddressChangeFlg"), QString::number(newFlags[2])},
                      {QStringLiteral(":regionNameChangeFlg"), QString::number(newFlags[3])},
                      {QStringLiteral(":holderId"), holderId}}))
        return failed();
    // The commit itself can fail, so success is reported only after it.
    if (!transaction.commit())
        return failed();
    LOG_END("Return:%d", 1);
    return 1;
}
