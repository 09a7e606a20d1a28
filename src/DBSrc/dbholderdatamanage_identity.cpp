// Holder identity: which holder a register row belongs to, new holder ids, group memberships
// that wait for their holder, and the indicators and labels that a new register makes stale.
#include "dbholderdatamanage.h"
#include "dbholderdatamanage_p.h"
#include "registerkeystable.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlError>

namespace {

// Two ID numbers name different people when both are given and differ (an "x" check digit
// equals an "X").
bool idNumbersConflict(const QString &a, const QString &b)
{
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    return !x.isEmpty() && !y.isEmpty() && x.compare(y, Qt::CaseInsensitive) != 0;
}

} // namespace

double dbHolderDataManage::wholeIdentityLoadRatio = 1.0;

namespace {

// The register's keys meet the merged identities only while there are any: the test is made
// once, before the keys are read (a condition of no table).
const QString kAnyMergedIdentity = QStringLiteral("EXISTS (SELECT 1 FROM holderRelationshipTable)");

} // namespace

qint64 dbHolderDataManage::storedHolderIdHighWater(bool *ok)
{
    QSqlQuery query = prepare(QStringLiteral("SELECT fieldValue FROM applicationInfoTable WHERE fieldName = ?"));
    query.bindValue(0, kHolderIdHighWaterKey);
    *ok = exec(query);
    return *ok && query.next() ? query.value(0).toString().trimmed().toLongLong() : 0;
}

qint64 dbHolderDataManage::largestHolderIdInTables(bool *ok)
{
    // Through the holder-id indexes, which order numbers before texts: the largest number, and
    // the largest of the texts (none in a sound table), each read as an integer.
    QString sql = QStringLiteral("SELECT MAX(0");
    for (const char *table : {"holderInfoTable", "holderRelationshipTable"})
        sql += QStringLiteral(", IFNULL((SELECT CAST(holderId AS INTEGER) FROM %1 WHERE holderId < '' "
                              "ORDER BY holderId DESC LIMIT 1), 0), "
                              "IFNULL((SELECT MAX(CAST(holderId AS INTEGER)) FROM %1 WHERE holderId >= ''), 0)")
                   .arg(QLatin1String(table));
    QSqlQuery query = prepare(sql + QLatin1Char(')'));
    *ok = exec(query);
    return *ok && query.next() ? query.value(0).toLongLong() : 0;
}

bool dbHolderDataManage::recordHolderIdHighWater(qint64 atLeast)
{
    bool ok = false;
    const qint64 stored = storedHolderIdHighWater(&ok);
    if (!ok)
        return false;
    const qint64 inTables = largestHolderIdInTables(&ok);
    if (!ok)
        return false;
    const qint64 highWater = qMax(qMax(stored, inTables), atLeast);
    if (highWater == stored)
        return true;
    return execSql(QStringLiteral("INSERT OR REPLACE INTO applicationInfoTable (fieldName, fieldValue) VALUES (?, ?)"),
                   {kHolderIdHighWaterKey, QString::number(highWater)});
}

bool dbHolderDataManage::setMaxHolderId()
{
    LOG_START("%s", "");
    bool ok = false;
    const qint64 inTables = largestHolderIdInTables(&ok);
    if (!ok)
        return false;
    // Ids of removed holders stay taken: the high-water mark remembers the largest one.
    const qint64 stored = storedHolderIdHighWater(&ok);
    if (!ok)
        return false;
    maxHolderId = qMax(maxHolderId, qMax(inTables, stored)); // ids only grow within an import
    if (!ensureIdentityIndex())
        return false;
    LOG_END("Return:%lld", static_cast<long long>(maxHolderId));
    return true;
}

bool dbHolderDataManage::lookUpByRegisterKeys(int rows, bool *byKeys)
{
    *byKeys = false;
    if (!m_cache)
        m_cache.reset(new ImportCache);
    const ImportCache &cache = *m_cache;
    if (cache.identityLoaded || cache.typedLoaded || cache.waitingLoaded || cache.laterLoaded)
        return true; // loaded whole already
    // The largest row id stands for the row count (a look-up of the index, not a count).
    QSqlQuery size = prepare(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM holderInfoTable"));
    if (!exec(size))
        return false;
    const qint64 stored = size.next() ? size.value(0).toLongLong() : 0;
    size.finish();
    if (stored <= wholeIdentityLoadRatio * qMax(rows, 0))
        return true;
    // The register's keys are read from memory (registerkeystable.h), never stored in a table.
    QString moduleError;
    if (!registerkeys::ensureModule(g_workDb, &moduleError))
        return fail(QStringLiteral("cannot read the register's look-up keys: ") + moduleError);
    if (!execSql(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS temp.lumoIdentityKeys USING lumoRegisterKeys"))
        || !execSql(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS lumoIdentityHolders (holderId UNIQUE)"))
        || !execSql(QStringLiteral("DELETE FROM temp.lumoIdentityHolders")))
        return false;
    m_cache->byRegisterKeys = true;
    *byKeys = true;
    return true;
}

int dbHolderDataManage::registerKeysOf(const RowIdentity &identity, BoundValues *out)
{
    // The look-ups compare the address trimmed, and take a stored NULL for the empty text.
    const QString address = identity.address.trimmed();
    out->clear();
    out->addText(identity.certificateId);
    out->addText(identity.idNumber);
    out->addText(identity.accountName);
    out->addText(identity.universalAccount);
    out->addText(address);
    return (identity.certificateId.isEmpty() ? 1 : 0) | (identity.accountName.isEmpty() ? 2 : 0)
        | (address.isEmpty() ? 4 : 0);
}

bool dbHolderDataManage::selectRegisterHolders()
{
    // Holders with a stored row under one of the register's keys (ID number and name, one-code
    // account and name, name and address), and the holders its merged identities belong to.
    const QString keys = QStringLiteral(" FROM temp.lumoIdentityKeys k CROSS JOIN holderInfoTable t ON ");
    return execSql(QStringLiteral("INSERT OR IGNORE INTO temp.lumoIdentityHolders (holderId) SELECT holderId FROM (SELECT t.holderId")
                   + keys + QStringLiteral("t.IDNumber = k.IDNumber AND t.accountName IS k.accountName WHERE k.IDNumber <> '' "
                                           "UNION ALL SELECT t.holderId")
                   + keys
                   + QStringLiteral("t.universalAccount = k.universalAccount AND t.accountName IS k.accountName "
                                    "WHERE k.universalAccount <> '' UNION ALL SELECT t.holderId")
                   + keys + QStringLiteral("t.accountName IS k.accountName AND t.currentAddress IS k.address "
                                           "UNION ALL SELECT t.masterHolderId ")
                   + identityRowsOf(QStringLiteral("holderRelationshipTable"), true) + QStringLiteral(" WHERE ")
                   + kAnyMergedIdentity + QStringLiteral(") WHERE holderId <> 0"));
}

bool dbHolderDataManage::releaseLookups()
{
    if (!m_cache)
        return true;
    const bool byKeys = m_cache->byRegisterKeys;
    m_cache->releaseLookups();
    return !byKeys || execSql(QStringLiteral("DELETE FROM temp.lumoIdentityHolders"));
}

bool dbHolderDataManage::ensureIdentityIndex()
{
    if (!m_cache)
        m_cache.reset(new ImportCache);
    ImportCache &cache = *m_cache;
    if (cache.identityLoaded)
        return true;

    // In stored order, as the look-ups take the first of several rows under one key.
    const bool byKeys = cache.byRegisterKeys;
    if (byKeys && !selectRegisterHolders())
        return false;
    cache.newHoldersAbove = maxHolderId;
    QSqlQuery holders = prepare(
        QStringLiteral("SELECT holderId, IDNumber, universalAccount, accountName, currentAddress, currentAddressChangeFlg "
                       "FROM holderInfoTable ")
        + (byKeys ? QStringLiteral("WHERE holderId IN (SELECT holderId FROM temp.lumoIdentityHolders) ") : QString())
        + QStringLiteral("ORDER BY rowid"));
    if (!exec(holders))
        return false;
    while (holders.next()) {
        ImportCache::IdentityRow row;
        row.holderId = holders.value(0).toLongLong();
        row.idNumber = textOrEmpty(holders.value(1).toString());
        row.universalAccount = textOrEmpty(holders.value(2).toString());
        row.accountName = textOrEmpty(holders.value(3).toString());
        row.address = textOrEmpty(holders.value(4).toString());
        row.addressLocked = holders.value(5).toString().trimmed().toInt() != 0;
        cache.addRow(row);
    }

    QSqlQuery relations = prepare(QStringLiteral("SELECT t.certificateId, t.accountName, t.masterHolderId ")
                                  + identityRowsOf(QStringLiteral("holderRelationshipTable"), byKeys)
                                  + (byKeys ? QStringLiteral(" WHERE ") + kAnyMergedIdentity : QString())
                                  + QStringLiteral(" ORDER BY t.rowid"));
    if (!exec(relations))
        return false;
    while (relations.next()) {
        const qint64 master = relations.value(2).toLongLong();
        const ImportCache::Key key(relations.value(0).toString(), relations.value(1).toString());
        if (master != 0 && !cache.relationMaster.contains(key))
            cache.relationMaster.insert(key, master);
    }
    cache.identityLoaded = true;
    return true;
}

dbHolderDataManage::IdentityKeys dbHolderDataManage::identityKeysOf(const QString &certificateId,
                                                                   const QString &idNumber,
                                                                   const QString &accountName,
                                                                   const QString &universalAccount,
                                                                   const QString &address)
{
    IdentityKeys keys;
    keys.trimmedAddress = address.trimmed();
    const uint name = qHash(accountName);
    keys.idNumberAndName = pairHashOf(qHash(idNumber), name);
    keys.universalAndName = pairHashOf(qHash(universalAccount), name);
    keys.nameAndAddress = pairHashOf(name, qHash(keys.trimmedAddress));
    keys.type = typeKeyOf(certificateId, accountName);
    return keys;
}

void dbHolderDataManage::prefetchIdentity(const IdentityKeys &keys) const
{
    if (!m_cache || !m_cache->identityLoaded)
        return;
    m_cache->byIdNumberAndName.prefetch(keys.idNumberAndName);
    m_cache->byUniversalAndName.prefetch(keys.universalAndName);
    m_cache->byNameAndAddress.prefetch(keys.nameAndAddress);
    m_cache->typedIndex.prefetch(keys.type.hash);
}

qint64 dbHolderDataManage::getHolderId(const QString &certificateId, const QString &idNumber,
                                       const QString &accountName, const QString &universalAccount,
                                       const QString &address)
{
    return getHolderId(certificateId, idNumber, accountName, universalAccount,
                       identityKeysOf(certificateId, idNumber, accountName, universalAccount, address));
}

qint64 dbHolderDataManage::getHolderId(const QString &certificateId, const QString &idNumber,
                                       const QString &accountName, const QString &universalAccount,
                                       const IdentityKeys &keys)
{
    // A writer that did not load the id base first still never hands out a taken id.
    if ((!m_cache || !m_cache->identityLoaded) && !setMaxHolderId())
        return 0;
    const ImportCache &cache = *m_cache;
    using Row = ImportCache::IdentityRow;
    auto firstHolder = [&cache](const QVarLengthArray<int, 4> &rows, const QString &conflictingId) -> qint64 {
        for (int i : rows) {
            const auto &row = cache.identityRows.at(i);
            if (row.holderId == 0)
                continue;
            if (!conflictingId.isNull() && idNumbersConflict(conflictingId, row.idNumber))
                continue;
            return row.holderId;
        }
        return 0;
    };

    // 1. ID number and name.
    if (!idNumber.isEmpty()) {
        const auto rows = cache.rowsWith<&Row::idNumber, &Row::accountName>(cache.byIdNumberAndName,
                                                                            keys.idNumberAndName, idNumber, accountName);
        if (const qint64 id = firstHolder(rows, QString()))
            return id;
    }
    // 2. One-code account and name.
    if (!universalAccount.isEmpty()) {
        const auto rows = cache.rowsWith<&Row::universalAccount, &Row::accountName>(
            cache.byUniversalAndName, keys.universalAndName, universalAccount, accountName);
        if (const qint64 id = firstHolder(rows, QString()))
            return id;
    }
    // 3. Name and address (trimmed; empty matches NULL or empty). Two holders whose ID numbers
    //    are both known and differ are different people, however alike name and address are.
    {
        const QString conflict = idNumber.isEmpty() ? QString() : idNumber;
        const auto rows = cache.rowsWith<&Row::accountName, &Row::address>(cache.byNameAndAddress, keys.nameAndAddress,
                                                                           accountName, keys.trimmedAddress);
        if (const qint64 id = firstHolder(rows, conflict))
            return id;
    }
    // 4. An identity merged into another holder lands on the master.
    {
        const qint64 master = cache.relationMaster.value(ImportCache::Key(certificateId, accountName), 0);
        if (master != 0)
            return master;
    }
    // 5. A new holder.
    return ++maxHolderId;
}

bool dbHolderDataManage::ensureWaitingGroupMembers()
{
    if (!m_cache)
        m_cache.reset(new ImportCache);
    if (m_cache->waitingLoaded)
        return true;
    // By the register's keys only while any place waits (the test is made once, before the keys).
    QSqlQuery query = prepare(QStringLiteral("SELECT t.certificateId, t.accountName ")
                              + identityRowsOf(QStringLiteral("holderGroupDetailTable"), m_cache->byRegisterKeys)
                              + QStringLiteral(" WHERE t.holderId IN (0, '0')")
                              + (m_cache->byRegisterKeys ? QStringLiteral(" AND EXISTS (SELECT 1 FROM holderGroupDetailTable "
                                                                          "WHERE holderId IN (0, '0'))")
                                                         : QString()));
    if (!exec(query))
        return false;
    while (query.next())
        m_cache->waitingGroupMembers.insert(identityKey(query.value(0).toString(), query.value(1).toString()));
    m_cache->waitingLoaded = true;
    return true;
}

bool dbHolderDataManage::updateGroupDetailHolderId(qint64 holderId, const QString &certificateId,
                                                   const QString &accountName)
{
    if (!ensureWaitingGroupMembers())
        return false;
    if (m_cache->waitingGroupMembers.isEmpty())
        return true; // nearly always: no member waits, and no key need be built per row
    const QString key = identityKey(certificateId, accountName);
    if (!m_cache->waitingGroupMembers.contains(key))
        return true;
    QSqlQuery *q = cachedQuery("group.bind", QStringLiteral("UPDATE holderGroupDetailTable SET holderId = ? "
                                                            "WHERE certificateId = ? AND accountName = ?"));
    if (!q)
        return false;
    q->bindValue(0, QVariant::fromValue<qlonglong>(holderId));
    q->bindValue(1, certificateId);
    q->bindValue(2, accountName);
    if (!exec(*q))
        return false;
    m_cache->waitingGroupMembers.remove(key);
    return true;
}

bool dbHolderDataManage::deleteIndicatorAndLabelByHolderId(qint64 holderId)
{
    const QString stockCode = g_appConfig ? g_appConfig->currentStockCode : QString();
    if (m_inImport) {
        // Collected and removed in one statement per table when the import commits.
        if (!m_cache)
            m_cache.reset(new ImportCache);
        m_cache->indicatorRemovals.insert(holderId);
        return true;
    }
    const QVariant id = QVariant::fromValue<qlonglong>(holderId);
    return execSql(QStringLiteral("DELETE FROM holderIndicatorDetailTable WHERE holderId = ? AND stockCode = ?"),
                   {id, stockCode})
        && execSql(QStringLiteral("DELETE FROM holderLabelDetailTable WHERE holderId = ? AND stockCode = ?"),
                   {id, stockCode});
}

bool dbHolderDataManage::flushDeferredRemovals()
{
    if (!m_cache || m_cache->indicatorRemovals.isEmpty())
        return true;
    const QString stockCode = g_appConfig ? g_appConfig->currentStockCode : QString();
    // A stock without indicators or labels has nothing to remove: the holder set (every holder
    // of a register) is not written out at all.
    QSqlQuery any = prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM holderIndicatorDetailTable WHERE stockCode = ?) "
                                           "OR EXISTS (SELECT 1 FROM holderLabelDetailTable WHERE stockCode = ?)"));
    any.bindValue(0, stockCode);
    any.bindValue(1, stockCode);
    if (!exec(any))
        return false;
    const bool present = any.next() && any.value(0).toInt() != 0;
    any.finish();
    if (!present) {
        m_cache->indicatorRemovals.clear();
        return true;
    }
    if (!execSql(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS lumoHolderSet (holderId INTEGER PRIMARY KEY)"))
        || !execSql(QStringLiteral("DELETE FROM temp.lumoHolderSet")))
        return false;
    QSqlQuery insert = prepare(QStringLiteral("INSERT OR IGNORE INTO temp.lumoHolderSet (holderId) VALUES (?)"));
    const bool inserted = m_cache->indicatorRemovals.forEach([this, &insert](qint64 id) {
        insert.bindValue(0, QVariant::fromValue<qlonglong>(id));
        return exec(insert);
    });
    if (!inserted)
        return false;
    const bool ok = execSql(QStringLiteral("DELETE FROM holderIndicatorDetailTable WHERE stockCode = ? "
                                           "AND holderId IN (SELECT holderId FROM temp.lumoHolderSet)"),
                            {stockCode})
        && execSql(QStringLiteral("DELETE FROM holderLabelDetailTable WHERE stockCode = ? "
                                  "AND holderId IN (SELECT holderId FROM temp.lumoHolderSet)"),
                   {stockCode})
        && execSql(QStringLiteral("DELETE FROM temp.lumoHolderSet"));
    if (ok)
        m_cache->indicatorRemovals.clear();
    return ok;
}
