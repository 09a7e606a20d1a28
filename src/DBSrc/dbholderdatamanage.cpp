// The storage object itself: construction, the import transaction, statement handling,
// progress, and the per-row steps that write holder and holding rows.
#include "dbholderdatamanage.h"
#include "dbholderdatamanage_p.h"
#include "dbhealth.h"
#include "dbtransaction.h"
#include "sqlitestatement.h"
#include "servicedbtransaction.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <cmath>
#include <QSqlError>
#include <sqlite3.h>

namespace {

// The list has 20 entries, and "HB" stands at index 6 and again at index 19, so a search by text
// finds the earlier one. Code that addresses an entry by its position depends on this order.
QStringList kindNames()
{
    return {QStringLiteral("CA"), QStringLiteral("CB"), QStringLiteral("GA"), QStringLiteral("GB"),
            QStringLiteral("NA"), QStringLiteral("MC"), QStringLiteral("HB"), QStringLiteral("s1/s1c"),
            QStringLiteral("s2d"), QStringLiteral("s2e"), QStringLiteral("s4"), QStringLiteral("s5"),
            QStringLiteral("s10"), QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t2_V1_EXCEL"),
            QStringLiteral("t3"), QStringLiteral("t3_V1_EXCEL"), QStringLiteral("t5"), QStringLiteral("HB")};
}

} // namespace

const QString dbHolderDataManage::kHolderIdHighWaterKey = QStringLiteral("maxHolderId");

namespace {
// Raised by each import scope whose transaction began and lowered in that scope's destructor. It
// is a plain int without a lock, hence the single thread.
int g_openImports = 0; // GUI thread only
}

dbHolderDataManage::dbHolderDataManage()
    : dbHolderDataManage(QCOM_ImportFileInfo())
{
}

// The manager list is copied from importInfo, not from info, which has been moved from by then.
// This relies on importInfo being declared before writerManagerList in the class, since members
// are initialised in declaration order.
dbHolderDataManage::dbHolderDataManage(QCOM_ImportFileInfo info)
    : QObject(nullptr)
    , fileKindNames(kindNames())
    , importInfo(std::move(info))
    , writerManagerList(importInfo.managerList)
{
}

dbHolderDataManage::~dbHolderDataManage() = default; // the manager items belong to the page

// ---------------------------------------------------------------------------------------------
// Import transaction

dbHolderDataManage::ImportScope::ImportScope(dbHolderDataManage *store)
    : m_store(store)
    , m_transaction(new DbTransaction(g_workDb, DbTransaction::Write))
{
    m_store->endImport(); // start from clean look-up sets
    // After a failed begin the scope still exists but is inactive: m_inImport stays false and
    // m_counted too, so the destructor does not lower a counter that was never raised. The creator
    // has to ask isActive() before writing.
    if (!m_transaction->isActive()) {
        m_store->fail(QStringLiteral("cannot begin the import transaction: ") + m_transaction->lastError(),
                      m_transaction->failure());
        return;
    }
    m_store->m_inImport = true;
    m_store->m_lastError.clear();
    m_store->m_failureKind = dbfailure::Kind::None;
    ++g_openImports;
    m_counted = true;
    // A register touches every holder index at random places: a page cache large enough for
    // them keeps the import from spilling pages to disk mid-transaction. Memory only; restored
    // when the scope ends.
    QSqlQuery pragma(g_workDb);
    if (pragma.exec(QStringLiteral("PRAGMA cache_size")) && pragma.next()) {
        m_previousCacheSize = pragma.value(0).toLongLong();
        pragma.finish();
        // A positive size counts pages, a negative one KiB.
        const bool smaller = m_previousCacheSize >= 0 || -m_previousCacheSize < kImportCacheKiB;
        m_cacheSizeRaised = smaller && pragma.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kImportCacheKiB));
    }
}

// The rollback branch runs only for a scope abandoned while its transaction is open. After a
// successful commit() the transaction is inactive, and after a failed one the pointer is already
// null, so both skip it and go on to the clean-up.
dbHolderDataManage::ImportScope::~ImportScope()
{
    if (m_transaction && m_transaction->isActive()) {
        LOG_WRITE_LEVEL(LOG_WARN, LOG_TAG_PROCESS, "import rolled back: %s", m_store->m_lastError.toUtf8().constData());
        m_store->endImport(); // statements released before the rollback
        m_transaction.reset();
    }
    m_store->m_inImport = false;
    restoreCacheSize(); // once the transaction has ended
    // Only the last open scope starts the queued writes. They come at the very end because each
    // opens its own transaction, which has to wait until the import's has ended.
    if (m_counted && --g_openImports == 0)
        runPendingServiceWrites(); // the service replies that arrived meanwhile, each in its own transaction
}

bool dbHolderDataManage::ImportScope::anyOpen()
{
    return g_openImports > 0;
}

bool dbHolderDataManage::ImportScope::setCacheKiB(qint64 kib)
{
    if (!m_cacheSizeRaised) {
        QSqlQuery pragma(g_workDb);
        if (!pragma.exec(QStringLiteral("PRAGMA cache_size")) || !pragma.next())
            return false;
        m_previousCacheSize = pragma.value(0).toLongLong();
    }
    QSqlQuery pragma(g_workDb);
    if (!pragma.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kib)))
        return false;
    m_cacheSizeRaised = true; // restored when the scope ends
    return true;
}

void dbHolderDataManage::ImportScope::restoreCacheSize()
{
    if (m_cacheSizeRaised) {
        // The value goes back with its sign: -2000 is again 2000 KiB and 2000 is again 2000 pages.
        QSqlQuery(g_workDb).exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_previousCacheSize));
        m_cacheSizeRaised = false;
    }
}

// False when the transaction could not begin and also once it has been committed or rolled back,
// so a second commit() returns false without touching the database.
bool dbHolderDataManage::ImportScope::isActive() const
{
    return m_transaction && m_transaction->isActive();
}

bool dbHolderDataManage::ImportScope::commit()
{
    if (!isActive())
        return false;
    // Both steps write to the database, so they run while the transaction is still open and
    // succeed or vanish with the register. If the removals fail, the high-water mark is not
    // written, the commit is skipped and the transaction is rolled back below.
    bool ok = m_store->flushDeferredRemovals() && m_store->recordHolderIdHighWater(m_store->maxHolderId);
    m_store->endImport();
    if (ok && !m_transaction->commit())
        ok = m_store->fail(QStringLiteral("cannot commit the import: ") + m_transaction->lastError(),
                           m_transaction->failure());
    if (!ok)
        m_transaction.reset(); // rolls back
    m_store->m_inImport = false;
    return ok;
}

// Ends the life of what cachedQuery() and rowStatement() handed out: their pointers must not be
// used after this call. Calling it with no cache does nothing, so the scope may call it at its
// start, in commit() and before a rollback.
void dbHolderDataManage::endImport()
{
    if (!m_cache)
        return;
    // Copies of a QSqlQuery share one statement, so dropping the cache entry alone would leave a
    // cursor open while a copy is alive. finish() resets the statement for every copy.
    for (auto it = m_cache->statements.begin(); it != m_cache->statements.end(); ++it)
        it.value().finish();
    m_cache.reset(); // finalises the row statements too

}

// ---------------------------------------------------------------------------------------------
// Statements

bool dbHolderDataManage::fail(const QString &what, dbfailure::Kind kind)
{
    m_lastError = what;
    // A step that names no cause of its own failed on a statement: the connection knows why.
    if (kind == dbfailure::Kind::Other) {
        // The connection keeps only the code of its most recent call, so fail() has to be reached
        // before another statement runs on it. Without a handle the kind stays Other.
        if (sqlite3 *handle = sqliteHandle(g_workDb))
            kind = dbfailure::firstKnown(dbfailure::fromSqliteCode(sqlite3_extended_errcode(handle)), kind);
    }
    m_failureKind = kind;
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "%s", what.toUtf8().constData());
    // The result is constant so that callers can write "return fail(...)" or "step || fail(...)"
    // and pass the failure on in one expression.
    return false;
}

// When the driver's error names no known cause, Other is handed on, and fail() then takes the
// cause from the connection's own code.
bool dbHolderDataManage::exec(QSqlQuery &query)
{
    if (query.exec())
        return true;
    dbhealth::noteFailure(query);
    return fail(QStringLiteral("SQL failed: ") + query.lastQuery().simplified() + QStringLiteral(" | ")
                    + query.lastError().text(),
                dbfailure::firstKnown(dbfailure::fromError(query.lastError()), dbfailure::Kind::Other));
}

bool dbHolderDataManage::execChecked(QSqlQuery &query)
{
    return exec(query);
}

// A failed prepare is recorded here, but the query is returned all the same. Callers bind and go
// straight to exec(), so the failure reaches them as its false result.
QSqlQuery dbHolderDataManage::prepare(const QString &sql)
{
    QSqlQuery query(g_workDb);
    // The driver then keeps no copy of rows already read. The result can only be walked once with
    // next().
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        dbhealth::noteFailure(query);
        fail(QStringLiteral("SQL prepare failed: ") + sql.simplified() + QStringLiteral(" | ") + query.lastError().text(),
             dbfailure::firstKnown(dbfailure::fromError(query.lastError()), dbfailure::Kind::Other));
    }
    return query;
}

// The values are bound by position, so their order and number have to match the ? marks of the
// statement.
bool dbHolderDataManage::execSql(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return exec(query);
}

// The key alone identifies the statement: sql is read only the first time a key is seen, so two
// different texts must not share one key. Null means that the prepare failed; nothing is cached
// then, and the next call tries again. The query belongs to the cache, not to the caller.
QSqlQuery *dbHolderDataManage::cachedQuery(const char *key, const QString &sql)
{
    if (!m_cache)
        m_cache.reset(new ImportCache);
    auto it = m_cache->statements.find(QByteArray(key));
    if (it == m_cache->statements.end()) {
        QSqlQuery query(g_workDb);
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            dbhealth::noteFailure(query);
            fail(QStringLiteral("SQL prepare failed: ") + sql.simplified() + QStringLiteral(" | ")
                     + query.lastError().text(),
                 dbfailure::firstKnown(dbfailure::fromError(query.lastError()), dbfailure::Kind::Other));
            return nullptr;
        }
        it = m_cache->statements.insert(QByteArray(key), query);
    }
    return &it.value();
}

SqliteStatement *dbHolderDataManage::rowStatement(const char *key, const QString &sql)
{
    if (!m_cache)
        m_cache.reset(new ImportCache);
    // Looked up without copying the key (the keys are literals); a new one is kept as a copy.
    const auto found = m_cache->rowStatements.constFind(QByteArray::fromRawData(key, int(qstrlen(key))));
    if (found != m_cache->rowStatements.constEnd() && found.value())
        return found.value().get();
    // operator[] creates an empty entry for a new key, and that entry stays empty when the prepare
    // fails. This is why the look-up above also tests the pointer it finds: an empty entry leads
    // to another attempt, not to a null result taken for a statement.
    std::shared_ptr<SqliteStatement> &statement = m_cache->rowStatements[QByteArray(key)];
    if (!statement) {
        auto prepared = std::make_shared<SqliteStatement>();
        QString error;
        if (!prepared->prepare(g_workDb, sql, &error)) {
            fail(error);
            return nullptr;
        }
        statement = prepared;
    }
    return statement.get();
}

bool dbHolderDataManage::execRow(SqliteStatement *statement)
{
    QString error;
    // The error text and code are read only after exec() returned false, since || stops at a
    // success.
    return statement->exec(&error)
        || fail(error, dbfailure::firstKnown(dbfailure::fromSqliteCode(statement->lastFailureCode()),
                                             dbfailure::Kind::Other));
}

// ---------------------------------------------------------------------------------------------
// The summary while its triggers rest

bool dbHolderDataManage::summaryHolderChanged()
{
    // With the triggers on (active is false) they do this work themselves. With them off, the
    // first changed holder empties the table and later calls cost nothing: 50000 new holders lead
    // to one DELETE. The flag needs no reset on failure, because the false result ends the import.
    if (!m_summary.active || m_summary.allDropped)
        return true;
    m_summary.allDropped = true;
    return execSql(QStringLiteral("DELETE FROM holdingSummaryTable"));
}

bool dbHolderDataManage::summaryHoldingChanged(const QString &stockCode)
{
    // An emptied table has no rows of the date left, so allDropped makes this step needless as
    // well. The other way round, a dropped date does not spare the full DELETE when a holder
    // changes later.
    if (!m_summary.active || m_summary.allDropped || m_summary.dateDropped)
        return true;
    m_summary.dateDropped = true;
    return execSql(QStringLiteral("DELETE FROM holdingSummaryTable WHERE stockCode = ? AND currentAnalyzeDate = ?"),
                   {stockCode, registerDate});
}

bool dbHolderDataManage::finishSummaryUpkeep(const QString &stockCode)
{
    // The state is copied and reset first, so upkeep is over even when the DELETE fails.
    // registerDate must still be the date of the register whose rows were written.
    const SummaryUpkeep done = m_summary;
    m_summary = SummaryUpkeep();
    if (done.allDropped)
        return execSql(QStringLiteral("DELETE FROM holdingSummaryTable"));
    if (done.dateDropped)
        return execSql(QStringLiteral("DELETE FROM holdingSummaryTable WHERE stockCode = ? AND currentAnalyzeDate = ?"),
                       {stockCode, registerDate});
    return true;
}

// ---------------------------------------------------------------------------------------------
// Progress

void dbHolderDataManage::reportRowProgress(int iRow, int rowCount)
{
    // For 600 rows the signal goes out at rows 1, 256, 512 and 600. Rows are counted from 1.
    if (iRow == 1 || iRow % kProgressStep == 0 || iRow == rowCount) {
        emit valueChanged(iRow);
        longwork::letPaint();
    }
}

// ---------------------------------------------------------------------------------------------
// Writer frame: the date's A/B pairing, earlier controlling holders

bool dbHolderDataManage::dissolveDateMatch(const QString &date, const QString &stockCode)
{
    // The pairing key is shared by the rows of both share classes, so both lose it.
    return execSql(QStringLiteral("UPDATE analyzeFileTable SET syncAnalyzeDate = NULL "
                                  "WHERE syncAnalyzeDate IN (SELECT syncAnalyzeDate FROM analyzeFileTable "
                                  "  WHERE currentAnalyzeDate = ? AND stockCode = ? "
                                  "  AND syncAnalyzeDate IS NOT NULL AND syncAnalyzeDate <> '')"),
                   {date, stockCode});
}

// Only the latest earlier date counts: with 2023-12-31 and 2024-03-31 stored, an import of
// 2024-06-30 reads 2024-03-31, even if that date has no marked holder and the result is empty.
// Without an earlier date MAX gives NULL, no row matches and the call still succeeds. The ids are
// added to what the list already holds. SQLite rejects an INDEXED BY statement whose index is
// missing, so the index name is part of the contract.
bool dbHolderDataManage::loadPreviousControllingHolders(const QString &stockCode)
{
    // The marked rows through their own index: a date holds a handful of them among a register's
    // rows. (The text column compares 1 as '1'.)
    QSqlQuery query = prepare(QStringLiteral(
        "SELECT holderId FROM holdingDetailTable INDEXED BY idx_holdingDetailTable_controlling "
        "WHERE periodBigHoldingFlg = '1' AND stockCode = :stock "
        "AND currentAnalyzeDate = (SELECT MAX(currentAnalyzeDate) FROM holdingDetailTable "
        "  WHERE currentAnalyzeDate < :date AND stockCode = :stockCode)"));
    // Only the stock's own controllers: an A share's must not become the B share's.
    query.bindValue(QStringLiteral(":stock"), stockCode);
    query.bindValue(QStringLiteral(":date"), registerDate);
    query.bindValue(QStringLiteral(":stockCode"), stockCode);
    if (!exec(query))
        return false;
    while (query.next())
        previousControllingHolderIds.append(query.value(0).toString());
    return true;
}

// The list is cleared before the query, so after a failure it is empty and holds nothing of
// another date.
bool dbHolderDataManage::loadReplacedDateControllers(const QString &stockCode)
{
    replacedDateControllers.clear();
    QSqlQuery query = prepare(QStringLiteral(
        "SELECT holderId, certificateId, accountName FROM holdingDetailTable "
        "INDEXED BY idx_holdingDetailTable_controlling "
        "WHERE currentAnalyzeDate = ? AND stockCode = ? AND periodBigHoldingFlg = '1'"));
    query.bindValue(0, registerDate);
    query.bindValue(1, stockCode);
    if (!exec(query))
        return false;
    while (query.next())
        replacedDateControllers.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()});
    query.finish();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Holder details

bool dbHolderDataManage::ensureLaterDateHolders()
{
    // The cache must exist already: saveHolderInfo() calls ensureIdentityIndex() before it gets
    // here. The set belongs to one register date and is read again when registerDate differs.
    if (m_cache->laterLoaded && m_cache->laterThanDate == registerDate)
        return true;
    // Looked up by the register's keys, only the holders loaded and the ones this import adds
    // are ever asked about: their own rows are read, through the holder-id indexes.
    QSqlQuery query = prepare(
        m_cache->byRegisterKeys
            ? QStringLiteral("SELECT s.holderId FROM temp.lumoIdentityHolders s WHERE EXISTS (SELECT 1 FROM "
                             "holdingDetailTable h WHERE h.holderId = s.holderId AND h.currentAnalyzeDate > :d1) "
                             "OR EXISTS (SELECT 1 FROM creditDetailTable c WHERE c.holderId = s.holderId "
                             "AND c.currentAnalyzeDate > :d2) "
                             "UNION SELECT holderId FROM holdingDetailTable WHERE holderId > :n1 AND currentAnalyzeDate > :d3 "
                             "UNION SELECT holderId FROM creditDetailTable WHERE holderId > :n2 AND currentAnalyzeDate > :d4")
            : QStringLiteral("SELECT holderId FROM holdingDetailTable WHERE currentAnalyzeDate > :d1 "
                             "UNION SELECT holderId FROM creditDetailTable WHERE currentAnalyzeDate > :d2"));
    query.bindValue(QStringLiteral(":d1"), registerDate);
    query.bindValue(QStringLiteral(":d2"), registerDate);
    // These four placeholders occur only in the first form of the statement. The ids above
    // newHoldersAbove bring in holders that the temporary table does not list.
    if (m_cache->byRegisterKeys) {
        query.bindValue(QStringLiteral(":d3"), registerDate);
        query.bindValue(QStringLiteral(":d4"), registerDate);
        query.bindValue(QStringLiteral(":n1"), QVariant::fromValue<qlonglong>(m_cache->newHoldersAbove));
        query.bindValue(QStringLiteral(":n2"), QVariant::fromValue<qlonglong>(m_cache->newHoldersAbove));
    }
    if (!exec(query))
        return false;
    m_cache->laterHolders.clear();
    while (query.next())
        m_cache->laterHolders.insert(query.value(0).toLongLong());
    // Marked as loaded only after every row was read, so a failed query is repeated by the next
    // call.
    m_cache->laterLoaded = true;
    m_cache->laterThanDate = registerDate;
    return true;
}

// The order of the add calls is the order of BoundDetail, by which saveHolderInfo() picks the
// values; a new field needs its place in both. With keepNulls off, a telephone the file lacks is
// bound as the empty text, with it on as NULL. Certificate id, name and region do not follow that
// switch.
void dbHolderDataManage::boundHolderDetail(const HolderDetail &d, const HolderColumns &columns, BoundValues *out)
{
    auto bound = [&columns](const QString &value) { return columns.keepNulls ? value : textOrEmpty(value); };
    out->addText(d.certificateId);
    out->addText(d.accountName);
    out->addTextOrNull(bound(d.address));
    out->addTextOrNull(bound(d.telephone));
    out->addTextOrNull(bound(d.postalCode));
    out->addTextOrNull(bound(d.idNumber));
    out->addTextOrNull(bound(d.universalAccount));
    out->addText(d.regionName);
}

// Works on currentHolderId, which has to be set for this row beforehand. A holder without a row is
// inserted, one that also appears at a later date is left alone, and any other is refreshed where
// its details differ. The in-memory identity rows are changed along with the table, so that later
// rows of the register are matched against what is stored.
bool dbHolderDataManage::saveHolderInfo(const HolderDetail &d, const HolderColumns &columns, const BoundValues *bound,
                                        const IdentityKeys *keys)
{
    if (!ensureIdentityIndex())
        return false;
    ImportCache &cache = *m_cache;
    BoundValues own;
    if (!bound) {
        boundHolderDetail(d, columns, &own);
        bound = &own;
    }
    // addRow() below enters the new holder, so a second register row of the same holder finds it
    // here and takes the refresh path instead of inserting a duplicate.
    if (!cache.rowsOfHolder.contains(currentHolderId)) {
        SqliteStatement *q = rowStatement("holderInfo.insert",
                                          QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, "
                                                         "currentAddress, telephone, postalcode, currentBigHolderFLG, "
                                                         "IDNumber, universalAccount, holderId, regionName) "
                                                         "VALUES (?, ?, ?, ?, ?, '0', ?, ?, ?, ?)"));
        if (!q)
            return false;
        // Positions count from 1 here, unlike the bindings of a QSqlQuery. Ten columns take nine
        // parameters, because the flag is the literal '0'.
        q->bindValue(1, *bound, BoundCertificateId);
        q->bindValue(2, *bound, BoundAccountName);
        q->bindValue(3, *bound, BoundAddress);
        q->bindValue(4, *bound, BoundTelephone);
        q->bindValue(5, *bound, BoundPostalCode);
        q->bindValue(6, *bound, BoundIdNumber);
        if (columns.insertUniversalAccount)
            q->bindValue(7, *bound, BoundUniversalAccount);
        else
            q->bindNull(7);
        q->bindInt64(8, currentHolderId);
        q->bindValue(9, *bound, BoundRegionName);
        if (!execRow(q) || !summaryHolderChanged())
            return false;
        // Entered only after the INSERT succeeded. The universal account is left empty when the
        // column was written as NULL, so the look-ups do not know an account that the table lacks.
        ImportCache::IdentityRow row;
        row.holderId = currentHolderId;
        row.idNumber = textOrEmpty(d.idNumber);
        row.universalAccount = columns.insertUniversalAccount ? textOrEmpty(d.universalAccount) : QString();
        row.accountName = textOrEmpty(d.accountName);
        row.address = textOrEmpty(d.address);
        cache.addRow(row, keys);
        return true;
    }

    // A holder that also holds at a later date keeps the details of that later register.
    if (!ensureLaterDateHolders())
        return false;
    if (cache.laterHolders.contains(currentHolderId))
        return true;

    // Details the user edited (change flag set) are kept; a NULL flag reads as 0. Columns the
    // register layout does not carry are not touched (their "set" parameter is 0). A row whose
    // details are already the register's is left as it is: rewriting it would move its entries
    // in every index of those columns for nothing.
    static const char *const kRefreshed[][2] = {
        {"IDNumber", nullptr},
        {"universalAccount", nullptr},
        {"currentAddress", "currentAddressChangeFlg"},
        {"telephone", "telephoneChangeFlg"},
        {"postalcode", "postalCodeChangeFlg"},
        {"regionName", "regionNameChangeFlg"}};
    // Built once and kept. Each column takes two numbered parameters, first the "set" switch and
    // then the value; numbers are needed because the same expression appears in SET and again in
    // WHERE. The address, third in the list, becomes CASE WHEN ?5 AND
    // CAST(IFNULL(currentAddressChangeFlg, 0) AS INTEGER) = 0 THEN ?6 ELSE currentAddress END. Six
    // columns use 1 to 12, and the holder id is ?13.
    static const QString refresh = [] {
        QStringList sets, changes;
        int p = 1;
        for (const auto &c : kRefreshed) {
            const QString column = QLatin1String(c[0]);
            const QString value = QStringLiteral("CASE WHEN ?%1%2 THEN ?%3 ELSE %4 END")
                                      .arg(p)
                                      .arg(c[1] ? QStringLiteral(" AND CAST(IFNULL(%1, 0) AS INTEGER) = 0").arg(QLatin1String(c[1]))
                                                : QString())
                                      .arg(p + 1)
                                      .arg(column);
            sets << column + QStringLiteral(" = ") + value;
            // IS NOT treats NULL as a value, so going from NULL to a text counts as a change. With
            // <> the comparison would give NULL and the row would not be refreshed.
            changes << value + QStringLiteral(" IS NOT ") + column;
            p += 2;
        }
        return QStringLiteral("UPDATE holderInfoTable SET ") + sets.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE holderId = ?%1 AND (").arg(p) + changes.join(QStringLiteral(" OR "))
            + QLatin1Char(')');
    }();
    SqliteStatement *q = rowStatement("holderInfo.update", refresh);
    if (!q)
        return false;
    // Same order as kRefreshed, since the loop binds by running number. A value whose switch is 0
    // is bound too, but the statement then keeps the stored column.
    const std::pair<bool, int> values[] = {
        {columns.idNumber, BoundIdNumber},   {columns.universalAccount, BoundUniversalAccount},
        {columns.address, BoundAddress},     {columns.telephone, BoundTelephone},
        {columns.postalCode, BoundPostalCode}, {columns.regionName, BoundRegionName}};
    int i = 1;
    for (const auto &v : values) {
        q->bindInt64(i++, v.first ? 1 : 0);
        q->bindValue(i++, *bound, v.second);
    }
    q->bindInt64(i, currentHolderId);
    // A refreshed row may have a new region (what the summary triggers watch of it).
    if (!execRow(q) || (q->changes() > 0 && !summaryHolderChanged()))
        return false;
    // The row leaves the look-up index while it still has its old texts and enters again with the
    // new ones; changing it in between would leave entries under the old keys. A locked address
    // stays as it is. Telephone, postal code and region are not kept here, as the identity
    // look-ups do not use them.
    cache.rowsOfHolder.forEach(currentHolderId, [&cache, &columns, &d](int r) {
        cache.unindexRow(r);
        ImportCache::IdentityRow &row = cache.identityRows[r];
        if (columns.idNumber)
            row.idNumber = textOrEmpty(d.idNumber);
        if (columns.universalAccount)
            row.universalAccount = textOrEmpty(d.universalAccount);
        if (columns.address && !row.addressLocked)
            row.address = textOrEmpty(d.address);
        cache.indexRow(r);
    });
    return true;
}

// ---------------------------------------------------------------------------------------------
// Holding rows

bool dbHolderDataManage::ensureHoldingRowsOfDate(const QString &stockCode)
{
    if (!m_cache)
        m_cache.reset(new ImportCache);
    ImportCache &cache = *m_cache;
    // Date and stock both have to match, since the set answers for one register only. It is read
    // once and then serves every row.
    if (cache.holdingLoaded && cache.holdingDate == registerDate && cache.holdingStock == stockCode)
        return true;
    QSqlQuery query = prepare(QStringLiteral(
        "SELECT DISTINCT holderId FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ?"));
    query.bindValue(0, registerDate);
    query.bindValue(1, stockCode);
    if (!exec(query))
        return false;
    cache.holdingHolders.clear();
    while (query.next())
        cache.holdingHolders.insert(query.value(0).toLongLong());
    cache.holdingLoaded = true;
    cache.holdingDate = registerDate;
    cache.holdingStock = stockCode;
    return true;
}

QString dbHolderDataManage::executivePosition(const QString &accountName)
{
    // Reset first, so that a row without a match does not keep the manager of the row before.
    // Names must be equal to the letter; with two managers of the same name, the first in the list
    // gives the job.
    matchedManager = nullptr;
    for (QCOM_ManagerInfoItem *manager : qAsConst(writerManagerList)) {
        if (manager && manager->personName == accountName) {
            matchedManager = manager;
            return manager->jobName;
        }
    }
    return QStringLiteral("");
}
