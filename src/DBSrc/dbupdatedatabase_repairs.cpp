// One-shot repairs of company databases written by earlier versions.
#include "DBSrc/Common/dbregiontable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbupdatedatabase.h"
#include "common/AppConfig.h"
#include "common/CommonItems.h"
#include "common/Logger.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Turns a NULL cell into a null of text type, so that binding it later stores NULL again and not
// an empty string. Other values pass through unchanged.
QVariant textOrNull(const QVariant &v)
{
    return v.isNull() ? QVariant(QVariant::String) : v;
}

// Holder-type precedence of the type reduction (first = kept first).
const QStringList &typePrecedence()
{
    // The position in this list is the whole rule: keptHolderTypeCode ranks a code by its index
    // plus one, so "28" has rank 1, "26" rank 2 and "01" rank 26. Moving an entry changes which
    // rows resetHolderTypeTable deletes.
    static const QStringList list{"28", "26", "02", "03", "04", "05", "25", "24", "23", "22", "20", "21", "19",
                                  "06", "08", "07", "10", "09", "13", "12", "11", "15", "14", "17", "16", "01"};
    return list;
}

} // namespace

// Empties the table but keeps its structure; a database without the table counts as success. It is
// one statement with no mark to write, so it runs without runUnit.
bool dbUpdateDatabase::clearFundProductInfoTable()
{
    LOG_START("%s", "");
    const bool ok = !dbsql::tableExists(g_workDb, QStringLiteral("fundProductInfoTable"))
                    || dbsql::exec(g_workDb, QStringLiteral("DELETE FROM fundProductInfoTable"));
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

// ---------------------------------------------------------------------------------------
// Holder types

QString dbUpdateDatabase::keptHolderTypeCode(const QString &typeCodes)
{
    // Walks the comma-separated codes once and keeps the listed code with the lowest rank. For
    // "01,03,26" the ranks are 26, 4 and 2, so kept moves from "01" to "03" and ends at "26".
    const QStringList codes = typeCodes.split(QLatin1Char(','), Qt::KeepEmptyParts);
    int runningRank = 0;
    // Any start value above the length of the precedence list works, since the first code must win
    // the first comparison.
    int bestRank = 100;
    QString kept;
    for (const QString &code : codes) {
        const int position = typePrecedence().indexOf(code);
        if (position >= 0)
            runningRank = position + 1;
        // The strict comparison lets the earlier of two equal ranks stand, so a code that is
        // repeated in the list changes nothing.
        if (runningRank < bestRank) {
            kept = code;
            bestRank = runningRank;
        }
    }
    return kept;
}

// Deletes the identity's rows whose code differs from the kept one. Rows that carry the kept code
// stay, even if there are several, and a row with a NULL code also stays because the SQL
// comparison with NULL is not true. It opens no unit of its own, so within resetHolderTypeTable a
// later failure undoes these deletes too.
bool dbUpdateDatabase::makeHolderTypeTableData(const QString &certificateId, const QString &accountName,
                                               const QString &typeCodes)
{
    LOG_START("Param:%s,%s,%s", certificateId.toUtf8().constData(), accountName.toUtf8().constData(),
              typeCodes.toUtf8().constData());
    const bool ok = dbsql::exec(g_workDb,
                                QStringLiteral("DELETE FROM holderTypeTable WHERE certificateId = :sCertificateId "
                                               "AND accountName = :sAccountName AND holderTypeCode <> :sHolderTypeCode"),
                                {{QStringLiteral(":sCertificateId"), certificateId},
                                 {QStringLiteral(":sAccountName"), accountName},
                                 {QStringLiteral(":sHolderTypeCode"), keptHolderTypeCode(typeCodes)}});
    LOG_END("%s", "");
    return ok;
}

bool dbUpdateDatabase::resetHolderTypeTable(const QString &doneMark)
{
    return runUnit("dbUpdateDatabase::resetHolderTypeTable", doneMark, [this] {
        if (!dbsql::tableExists(g_workDb, QStringLiteral("holderTypeTable")))
            return true;
        // Only the exact old name is replaced, and only the name column; the codes that the
        // reduction below works on are not touched.
        if (!dbsql::exec(g_workDb,
                         QStringLiteral("UPDATE holderTypeTable SET holderTypeName = :NewName WHERE holderTypeName = :OldName"),
                         {{QStringLiteral(":NewName"), QStringLiteral("QFII")},
                          {QStringLiteral(":OldName"), QStringLiteral("QFII和RQFII")}}))
            return false;
        // The identities are collected before anything is deleted, because the deletes change the
        // same table that the query reads. The inner block ends the query, and with it the read on
        // the table, before the first delete.
        QList<QStringList> identities;
        {
            QSqlQuery query(g_workDb);
            // HAVING limits the work to identities with more than one row; an identity with a
            // single type needs no choice. group_concat delivers the codes in the comma form that
            // keptHolderTypeCode splits, for example "01,26", and leaves NULL codes out.
            if (!dbsql::exec(query, QStringLiteral("SELECT certificateId, accountName, group_concat(holderTypeCode, ',') "
                                                   "FROM holderTypeTable GROUP BY certificateId, accountName "
                                                   "HAVING COUNT(*) > 1")))
                return false;
            while (query.next())
                identities.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
        }
        // One failed identity ends the loop, and the false result undoes the rename above as well
        // as the deletes already made.
        for (const QStringList &id : identities) {
            if (!makeHolderTypeTableData(id.at(0), id.at(1), id.at(2)))
                return false;
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------
// Regions

bool dbUpdateDatabase::setHolderRegion(const QString &doneMark)
{
    // Fills in the region of holders that have none, derived from the current address. The lambda
    // has a single exit: errors are carried in ok instead of returning early, so that the region
    // list is freed on every path.
    return runUnit("dbUpdateDatabase::setHolderRegion", doneMark, [] {
        // The caller owns these items; they are loaded once and serve both tables.
        const QList<QCOM_RegionItem *> regions = dbRegionTable::getAllRegionByAddress();
        bool ok = true;
        for (const QString &table : {QStringLiteral("holderInfoTable"), QStringLiteral("holderRelationshipTable")}) {
            // After a failure in the first table the second one is skipped here, and control still
            // reaches the clean-up at the end.
            if (!ok || !dbsql::tableExists(g_workDb, table))
                continue;
            // All rows are read into memory first, because the updates below change the very
            // column that the query filters on.
            QList<QVariantList> rows;
            {
                QSqlQuery query(g_workDb);
                ok = dbsql::exec(query, QStringLiteral("SELECT certificateId, accountName, holderId, currentAddress FROM %1 "
                                                       "WHERE regionName IS NULL OR regionName = ''")
                                            .arg(table));
                while (ok && query.next())
                    rows.append({query.value(0), query.value(1), query.value(2), query.value(3)});
            }
            // A table name cannot be a bound parameter, so both statements are prepared anew for
            // each table; within a table they are reused for every row. If the read failed,
            // neither is prepared, and the loop below stops at its first check.
            QSqlQuery byId(g_workDb);
            QSqlQuery byIdentity(g_workDb);
            ok = ok && byId.prepare(QStringLiteral("UPDATE %1 SET regionName = :regionName WHERE holderId = :holderId").arg(table))
                 && byIdentity.prepare(QStringLiteral("UPDATE %1 SET regionName = :regionName "
                                                      "WHERE certificateId = :certificateId AND accountName = :accountName")
                                           .arg(table));
            for (const QVariantList &row : rows) {
                if (!ok)
                    break;
                const QString region = getRegionName(regions, row.at(3).toString());
                // A row without holder id is updated by its register identity.
                if (row.at(2).isNull() || row.at(2).toLongLong() <= 0) {
                    // An id that is NULL, zero, negative or not a number ends up here, as
                    // toLongLong gives 0 for text it cannot read. Updating by such an id would hit
                    // every row that shares it, for example all rows with id 0.
                    byIdentity.bindValue(QStringLiteral(":regionName"), region);
                    byIdentity.bindValue(QStringLiteral(":certificateId"), row.at(0));
                    byIdentity.bindValue(QStringLiteral(":accountName"), row.at(1));
                    ok = dbsql::execPrepared(byIdentity);
                } else {
                    byId.bindValue(QStringLiteral(":regionName"), region);
                    byId.bindValue(QStringLiteral(":holderId"), row.at(2).toLongLong());
                    ok = dbsql::execPrepared(byId);
                }
            }
        }
        // Must stay after the last use of regions and before the return; a return added further up
        // would leak the items.
        qDeleteAll(regions);
        return ok;
    });
}

// ---------------------------------------------------------------------------------------
// Remembered folders: the one-row table of four columns becomes a key/value table.

bool dbUpdateDatabase::setFilesUrl(const QString &workConnection, const QString &templateConnection,
                                   const QString &doneMark)
{
    // Decides by the state found: no table means a new empty one, a table with a fieldName column
    // is left alone, and otherwise the four-column table is rebuilt. Because the layout is tested
    // and not assumed, calling it again on a converted table changes nothing.
    return runUnit("dbUpdateDatabase::setFilesUrl", doneMark, [&] {
        const QList<TableColumnInfo> templateStructure = getTableStructure(QStringLiteral("fileUrlTable"), templateConnection);
        if (!dbsql::tableExists(g_workDb, QStringLiteral("fileUrlTable")))
            return createTable(QStringLiteral("fileUrlTable"), templateStructure, workConnection);
        // Already in key/value form: nothing to convert, and the stored folders stay.
        if (dbsql::columnExists(g_workDb, QStringLiteral("fileUrlTable"), QStringLiteral("fieldName")))
            return true;
        // Tested before the rename, so a template whose structure cannot be read leaves the old
        // table in place under its own name.
        if (templateStructure.isEmpty())
            return false;
        // The rename has to come first, since both layouts use the same table name. The old rows
        // stay readable under the _tmp name until they are copied.
        if (!dbsql::exec(g_workDb, QStringLiteral("ALTER TABLE fileUrlTable RENAME TO fileUrlTable_tmp"))
            || !createTable(QStringLiteral("fileUrlTable"), templateStructure, workConnection))
            return false;
        // Stays empty when the old table has no row or lacks a column; the insert loop then does
        // nothing and the new table starts empty.
        QList<QPair<QString, QVariant>> pairs;
        {
            // The query lives in its own block so that it is finished before DROP TABLE below;
            // SQLite refuses to drop a table while a statement is still reading it.
            QSqlQuery query(g_workDb);
            // An old table that lacks one of the columns carries no folder over (expected).
            if (query.exec(QStringLiteral("SELECT exportExcelUrl, exportWordUrl, IODBUrl, importDbfOrZipUrl "
                                          "FROM fileUrlTable_tmp"))
                && query.next()) {
                // Each old column name becomes a fieldName and its cell the fieldValue, so one row
                // of four columns becomes four rows. A NULL folder still gets its row, with a NULL
                // value. Only the first row of the old table is read.
                pairs = {{QStringLiteral("exportExcelUrl"), textOrNull(query.value(0))},
                         {QStringLiteral("exportWordUrl"), textOrNull(query.value(1))},
                         {QStringLiteral("IODBUrl"), textOrNull(query.value(2))},
                         {QStringLiteral("importDbfOrZipUrl"), textOrNull(query.value(3))}};
            }
        }
        QSqlQuery insert(g_workDb);
        if (!insert.prepare(QStringLiteral("INSERT INTO fileUrlTable (fieldName, fieldValue) VALUES (:fieldName, :fieldValue)")))
            return false;
        for (const auto &pair : pairs) {
            insert.bindValue(QStringLiteral(":fieldName"), pair.first);
            insert.bindValue(QStringLiteral(":fieldValue"), pair.second);
            if (!dbsql::execPrepared(insert))
                return false;
        }
        return dbsql::exec(g_workDb, QStringLiteral("DROP TABLE fileUrlTable_tmp"));
    });
}

// ---------------------------------------------------------------------------------------
// ID numbers and holder ids bound to holderInfoTable

bool dbUpdateDatabase::updateHolderIdAndIDNumber(const QString &doneMark)
{
    // Works in two steps: missing ID numbers are filled from the certificate id, then the holder
    // ids in the dependent tables are brought in line with holderInfoTable. Both steps touch only
    // rows that differ, so a second run finds nothing left to change.
    return runUnit("dbUpdateDatabase::updateHolderIdAndIDNumber", doneMark, [] {
        for (const QString &table :
             {QStringLiteral("holderInfoTable"), QStringLiteral("holdingDetailTable"), QStringLiteral("creditDetailTable")}) {
            // Only NULL counts as missing here; an IDNumber that is an empty string stays as it
            // is.
            if (dbsql::tableExists(g_workDb, table)
                && !dbsql::exec(g_workDb, QStringLiteral("UPDATE %1 SET IDNumber = certificateId WHERE IDNumber IS NULL").arg(table)))
                return false;
        }
        // The second entry is the column that holds the account name in that table.
        // creditDetailTable names it creditAccountName, so the join condition cannot be the same
        // text for all.
        const QList<QPair<QString, QString>> dependents{
            {QStringLiteral("holdingDetailTable"), QStringLiteral("accountName")},
            {QStringLiteral("creditDetailTable"), QStringLiteral("creditAccountName")},
            {QStringLiteral("focusHolderTable"), QStringLiteral("accountName")},
            {QStringLiteral("holderTypeTable"), QStringLiteral("accountName")},
            {QStringLiteral("holderGroupDetailTable"), QStringLiteral("accountName")}};
        for (const auto &dep : dependents) {
            if (!dbsql::tableExists(g_workDb, dep.first))
                continue;
            // Looks up the id for the row being updated. The outer columns carry the table name
            // because a bare certificateId inside the subquery would mean the one of
            // holderInfoTable and match every holder. LIMIT 1 yields one value even if an identity
            // occurs more than once.
            const QString correct = QStringLiteral("(SELECT h.holderId FROM holderInfoTable h WHERE h.certificateId = %1.certificateId "
                                                   "AND h.accountName = %1.%2 AND h.holderId IS NOT NULL LIMIT 1)")
                                        .arg(dep.first, dep.second);
            // The subquery is inserted three times. A row with no match in holderInfoTable keeps
            // its id instead of getting NULL, and a row that is already right is not written. With
            // id 12 in holderInfoTable, a dependent row holding 7 or NULL becomes 12 and one
            // holding 12 is skipped.
            const QString sql = QStringLiteral("UPDATE %1 SET holderId = %2 WHERE %2 IS NOT NULL "
                                               "AND (holderId IS NULL OR holderId <> %2)")
                                    .arg(dep.first, correct);
            if (!dbsql::exec(g_workDb, sql))
                return false;
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------
// Holder ids of databases written before holders had ids

bool dbUpdateDatabase::updateHolderId(const QString &doneMark)
{
    // Numbers the holders of a database that has no ids yet and copies each number to every table
    // that names the holder. One id above zero is enough to leave the whole database untouched,
    // since numbering from 1 again would break existing references.
    return runUnit("dbUpdateDatabase::updateHolderId", doneMark, [] {
        if (!dbsql::tableExists(g_workDb, QStringLiteral("holderInfoTable")))
            return true;
        QList<QStringList> identities;
        {
            QSqlQuery query(g_workDb);
            // On an empty table MAX gives NULL, which reads as 0. The repair then goes on with no
            // identities and only renews the indexes.
            if (!dbsql::exec(query, QStringLiteral("SELECT MAX(IFNULL(holderId, 0)) FROM holderInfoTable")))
                return false;
            if (query.next() && query.value(0).toLongLong() > 0)
                return true; // the database has ids already
            // Releases the first result so that the same query object can run the next statement.
            query.finish();
            if (!dbsql::exec(query, QStringLiteral("SELECT IFNULL(holderId, 0), certificateId, accountName "
                                                   "FROM holderInfoTable ORDER BY 1 DESC")))
                return false;
            while (query.next())
                identities.append({query.value(1).toString(), query.value(2).toString()});
        }
        // Index scheme of that generation (an index that exists is skipped on purpose).
        static const QStringList dropped{"index_holderIdAndDate_creditDetailTable", "index_Date_creditDetailTable",
                                         "index_holderId_focusHolderTable", "index_holderId_holderGroupDetailTable",
                                         "index_holderId_holderInfoTable", "index_IdAndName_holderInfoTable",
                                         "index_NameAndAddress_holderInfoTable", "index_holderId_holderTypeTable",
                                         "index_holderIdAndDate_holdingDetailTable", "index_date_holdingDetailTable",
                                         "index_holderId_wk"};
        // Dropping first matters because CREATE INDEX IF NOT EXISTS looks only at the name: an
        // index of the same name over other columns would otherwise stay in place.
        for (const QString &index : dropped) {
            if (!dbsql::exec(g_workDb, QStringLiteral("DROP INDEX IF EXISTS ") + index))
                return false;
        }
        // Each entry is index name, table and column list. The holderId indexes are rebuilt before
        // the numbering starts.
        static const QList<QStringList> created{
            {"index_Date_AnalyzeFileTable", "analyzeFileTable", "currentAnalyzeDate"},
            {"index_Date_creditDetailTable", "creditDetailTable", "currentAnalyzeDate"},
            {"index_holderIdAndDate_creditDetailTable", "creditDetailTable", "holderId, currentAnalyzeDate"},
            {"index_holderId_focusHolderTable", "focusHolderTable", "holderId"},
            {"index_holderId_holderGroupDetailTable", "holderGroupDetailTable", "holderId"},
            {"index_holderId_holderInfoTable", "holderInfoTable", "holderId"},
            {"index_IdAndName_holderInfoTable", "holderInfoTable", "IDNumber, accountName"},
            {"index_NameAndAddress_holderInfoTable", "holderInfoTable", "accountName, currentAddress"},
            {"index_holderId_holderTypeTable", "holderTypeTable", "holderId"},
            {"index_holderIdAndDate_holdingDetailTable", "holdingDetailTable", "holderId, currentAnalyzeDate"},
            {"index_date_holdingDetailTable", "holdingDetailTable", "currentAnalyzeDate"},
            {"index_holderId_wk", "wkSelectedHolderDetailTable", "holderId"}};
        for (const QStringList &index : created) {
            // Not every database has all these tables; an index on a missing table would be an
            // error and undo the whole repair.
            if (!dbsql::tableExists(g_workDb, index.at(1)))
                continue;
            if (!dbsql::exec(g_workDb, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(index.at(0), index.at(1), index.at(2))))
                return false;
        }
        // holderInfoTable is in the list too, so it gets its numbers through the same statements
        // as the tables that refer to it.
        const QList<QPair<QString, QString>> tables{
            {QStringLiteral("holderInfoTable"), QStringLiteral("accountName")},
            {QStringLiteral("creditDetailTable"), QStringLiteral("creditAccountName")},
            {QStringLiteral("focusHolderTable"), QStringLiteral("accountName")},
            {QStringLiteral("holderGroupDetailTable"), QStringLiteral("accountName")},
            {QStringLiteral("holderTypeTable"), QStringLiteral("accountName")},
            {QStringLiteral("holdingDetailTable"), QStringLiteral("accountName")},
            {QStringLiteral("wkSelectedHolderDetailTable"), QStringLiteral("accountName")}};
        // One prepared update per existing table, reused for every identity. The queries are
        // allocated on the heap and owned by this list.
        QList<QSqlQuery *> updates;
        bool ok = true;
        for (const auto &t : tables) {
            if (!dbsql::tableExists(g_workDb, t.first))
                continue;
            auto *q = new QSqlQuery(g_workDb);
            const QString sql = QStringLiteral("UPDATE %1 SET holderId = :HolderId WHERE certificateId = :CerId AND %2 = :AccName")
                                    .arg(t.first, t.second);
            // A query that fails to prepare is still appended below, so that it is freed with the
            // others; ok then keeps the numbering loop from using it.
            if (!q->prepare(sql)) {
                dbsql::logFailure(sql, q->lastError().text());
                ok = false;
            }
            updates.append(q);
        }
        qint64 counter = 0;
        for (const QStringList &identity : identities) {
            if (!ok)
                break;
            // Numbers start at 1, as 0 stands for "no id" in the checks of this file. The first
            // identity gets 1 in all tables, the second gets 2. If an identity occurs twice, say
            // third and fifth, its rows first get 3 and then 5 everywhere, so the tables still
            // agree and 3 is left unused.
            ++counter;
            for (QSqlQuery *q : updates) {
                q->bindValue(QStringLiteral(":HolderId"), counter);
                q->bindValue(QStringLiteral(":CerId"), identity.at(0));
                q->bindValue(QStringLiteral(":AccName"), identity.at(1));
                if (!dbsql::execPrepared(*q)) {
                    ok = false;
                    // Leaves only the inner loop; the check of ok at the top of the outer loop
                    // ends the numbering, so the queries are still freed below.
                    break;
                }
            }
        }
        qDeleteAll(updates);
        return ok;
    });
}

// ---------------------------------------------------------------------------------------
// Group tables: eight-digit text group ids

static const char *const kGroupMstSql =
    "CREATE TABLE holderGroupMst (userId VARCHAR(64) NOT NULL, groupId %1 NOT NULL, stockCode VARCHAR(64) NOT NULL, "
    "groupName VARCHAR(256), deleteFlg VARCHAR(1), PRIMARY KEY (groupId, userId))";
// In both statements %1 takes the type of groupId. Any VARCHAR gives the column text affinity in
// SQLite, which keeps leading zeros; a numeric column would store "00000012" as 12. SQLite does
// not enforce the length, so VARCHAR(2) also holds eight digits. The NOT NULL and PRIMARY KEY
// rules decide which rows insertGroupRows skips.
static const char *const kGroupDetailSql =
    "CREATE TABLE holderGroupDetailTable (userId VARCHAR(64) NOT NULL, groupId %1 NOT NULL, "
    "certificateId VARCHAR(64) NOT NULL, accountName VARCHAR(256) NOT NULL, holderId NUMERIC NOT NULL, "
    "PRIMARY KEY (certificateId, accountName, userId, groupId))";

// Sets ok only on failure and never back to true, so the caller starts it at true and can pass the
// same flag to several reads before testing it once.
static QList<QStringList> readGroupRows(const QString &sql, int columns, bool *ok)
{
    QList<QStringList> rows;
    QSqlQuery query(g_workDb);
    if (!dbsql::exec(query, sql)) {
        *ok = false;
        return rows;
    }
    while (query.next()) {
        QStringList row;
        // A NULL cell becomes a null QString, distinct from an empty one, which lets
        // insertGroupRows bind it as NULL again.
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i).isNull() ? QString() : query.value(i).toString());
        rows.append(row);
    }
    return rows;
}

// groups: (userId, groupId, stockCode, groupName, deleteFlg); members: (userId, groupId,
// certificateId, accountName, holderId). A row the rebuilt table refuses (a NULL where the
// table wants a value, a key taken by an earlier row) is skipped on purpose.
bool dbUpdateDatabase::insertGroupRows(const QList<QStringList> &groups, const QList<QStringList> &members)
{
    // Expects both tables to exist in their new form already; otherwise preparing fails and the
    // caller's unit is undone.
    QSqlQuery mst(g_workDb);
    QSqlQuery detail(g_workDb);
    if (!mst.prepare(QStringLiteral("INSERT OR IGNORE INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) "
                                    "VALUES (:userId, :groupId, :stockCode, :groupName, :deleteFlg)"))
        || !detail.prepare(QStringLiteral("INSERT OR IGNORE INTO holderGroupDetailTable (userId, groupId, certificateId, "
                                          "accountName, holderId) VALUES (:userId, :groupId, :certificateId, :accountName, "
                                          ":holderId)")))
        return false;
    auto nullable = [](const QString &s) { return s.isNull() ? QVariant(QVariant::String) : QVariant(s); };
    for (const QStringList &g : groups) {
        mst.bindValue(QStringLiteral(":userId"), nullable(g.at(0)));
        // Groups and members get their group id through the same call with the same width, so a
        // member still matches its group afterwards. Changing only one side would separate them.
        mst.bindValue(QStringLiteral(":groupId"), zeroPadNumber(g.at(1), 8));
        mst.bindValue(QStringLiteral(":stockCode"), nullable(g.at(2)));
        mst.bindValue(QStringLiteral(":groupName"), nullable(g.at(3)));
        mst.bindValue(QStringLiteral(":deleteFlg"), nullable(g.at(4)));
        if (!dbsql::execPrepared(mst))
            return false;
    }
    for (const QStringList &m : members) {
        detail.bindValue(QStringLiteral(":userId"), nullable(m.at(0)));
        detail.bindValue(QStringLiteral(":groupId"), zeroPadNumber(m.at(1), 8));
        detail.bindValue(QStringLiteral(":certificateId"), nullable(m.at(2)));
        detail.bindValue(QStringLiteral(":accountName"), nullable(m.at(3)));
        // Both callers read the holder id with 0 in place of NULL, so their members pass the NOT
        // NULL rule of the column. A null would be bound as NULL and the row skipped.
        detail.bindValue(QStringLiteral(":holderId"), m.at(4).isNull() ? QVariant(QVariant::LongLong) : QVariant(m.at(4).toLongLong()));
        if (!dbsql::execPrepared(detail))
            return false;
    }
    return true;
}

// Moves group tables with non-text group ids to the layout with user and stock code. The order is
// fixed: rename the old tables, create the new ones, read the old rows into memory, drop the old
// tables, insert.
bool dbUpdateDatabase::resetHolderGroupDetailTable(const QString &doneMark)
{
    return runUnit("dbUpdateDatabase::resetHolderGroupDetailTable", doneMark, [this] {
        // Both tables are needed, because they are rebuilt as a pair; with one missing, nothing is
        // changed and the result is still success.
        if (!dbsql::tableExists(g_workDb, QStringLiteral("holderGroupMst"))
            || !dbsql::tableExists(g_workDb, QStringLiteral("holderGroupDetailTable")))
            return true;
        QString storage;
        {
            QSqlQuery query(g_workDb);
            if (!dbsql::exec(query, QStringLiteral("SELECT DISTINCT typeof(groupId) FROM holderGroupMst")))
                return false;
            if (query.next())
                storage = query.value(0).toString();
        }
        // Text ids mean that the table has the new form. An empty table has no type to report, so
        // storage stays empty and the rebuild goes on.
        if (storage == QLatin1String("text"))
            return true;
        if (!dbsql::exec(g_workDb, QStringLiteral("ALTER TABLE holderGroupMst RENAME TO holderGroupMst_temp"))
            || !dbsql::exec(g_workDb, QStringLiteral("ALTER TABLE holderGroupDetailTable RENAME TO holderGroupDetailTable_temp"))
            || !dbsql::exec(g_workDb, QString::fromLatin1(kGroupDetailSql).arg(QStringLiteral("VARCHAR(2)")))
            || !dbsql::exec(g_workDb, QString::fromLatin1(kGroupMstSql).arg(QStringLiteral("VARCHAR(2)"))))
            return false;
        bool ok = true;
        // The old rows are read without a user or stock code; both are supplied further down.
        const QList<QStringList> oldGroups =
            readGroupRows(QStringLiteral("SELECT DISTINCT groupId, groupName, deleteFlg FROM holderGroupMst_temp"), 3, &ok);
        // A member without holder id keeps its place as not yet bound (0); the numbering and
        // the next import bind it by its register identity.
        const QString holderId =
            dbsql::columnExists(g_workDb, QStringLiteral("holderGroupDetailTable_temp"), QStringLiteral("holderId"))
                ? QStringLiteral("IFNULL(holderId, 0)")
                : QStringLiteral("0");
        const QList<QStringList> oldMembers = readGroupRows(
            QStringLiteral("SELECT DISTINCT groupId, certificateId, accountName, %1 FROM holderGroupDetailTable_temp").arg(holderId),
            4, &ok);
        // The old tables can go before the new rows are written, because everything needed is in
        // memory by now and the unit brings the tables back if an insert fails.
        if (!ok || !dbsql::exec(g_workDb, QStringLiteral("DROP TABLE holderGroupMst_temp"))
            || !dbsql::exec(g_workDb, QStringLiteral("DROP TABLE holderGroupDetailTable_temp")))
            return false;
        // The groups pass to user "0" and the current share class.
        const QString stockCode = g_appConfig ? g_appConfig->currentStockCode : QString();
        // A null stock code is turned into an empty string, since the column is NOT NULL and
        // INSERT OR IGNORE would silently skip every group. All groups get user "0", so the key
        // (groupId, userId) comes down to the group id: of two old rows with one id but different
        // names, the first read is kept.
        QList<QStringList> groups;
        for (const QStringList &g : oldGroups)
            groups.append({QStringLiteral("0"), g.at(0), stockCode.isNull() ? QStringLiteral("") : stockCode, g.at(1), g.at(2)});
        QList<QStringList> members;
        for (const QStringList &m : oldMembers)
            members.append({QStringLiteral("0"), m.at(0), m.at(1), m.at(2), m.at(3)});
        return insertGroupRows(groups, members);
    });
}

// Rebuilds both group tables whatever type their ids have, and creates any that is missing as an
// empty table. Unlike resetHolderGroupDetailTable it reads userId from both tables and stockCode
// from holderGroupMst, so existing tables must have these columns already.
bool dbUpdateDatabase::insertFixedMaxGroupId(const QString &doneMark)
{
    return runUnit("dbUpdateDatabase::insertFixedMaxGroupId", doneMark, [this] {
        const bool hasMst = dbsql::tableExists(g_workDb, QStringLiteral("holderGroupMst"));
        const bool hasDetail = dbsql::tableExists(g_workDb, QStringLiteral("holderGroupDetailTable"));
        // The hasMst and hasDetail tests keep a missing table from being renamed, while the two
        // CREATE statements run in either case.
        if ((hasMst && !dbsql::exec(g_workDb, QStringLiteral("ALTER TABLE holderGroupMst RENAME TO holderGroupMst_temp2")))
            || (hasDetail
                && !dbsql::exec(g_workDb, QStringLiteral("ALTER TABLE holderGroupDetailTable RENAME TO holderGroupDetailTable_temp2")))
            || !dbsql::exec(g_workDb, QString::fromLatin1(kGroupDetailSql).arg(QStringLiteral("VARCHAR(8)")))
            || !dbsql::exec(g_workDb, QString::fromLatin1(kGroupMstSql).arg(QStringLiteral("VARCHAR(8)"))))
            return false;
        bool ok = true;
        QList<QStringList> groups;
        QList<QStringList> members;
        if (hasMst)
            groups = readGroupRows(QStringLiteral("SELECT DISTINCT userId, groupId, stockCode, groupName, deleteFlg "
                                                  "FROM holderGroupMst_temp2"),
                                   5, &ok);
        if (hasDetail)
            members = readGroupRows(QStringLiteral("SELECT DISTINCT userId, groupId, certificateId, accountName, IFNULL(holderId, 0) "
                                                   "FROM holderGroupDetailTable_temp2"),
                                    5, &ok);
        // The index must be created after the drop. A renamed table keeps its indexes and their
        // names, so while the old table exists IF NOT EXISTS could find the name taken and leave
        // the new table without the index.
        if (!ok || (hasMst && !dbsql::exec(g_workDb, QStringLiteral("DROP TABLE holderGroupMst_temp2")))
            || (hasDetail && !dbsql::exec(g_workDb, QStringLiteral("DROP TABLE holderGroupDetailTable_temp2")))
            || !dbsql::exec(g_workDb, QStringLiteral("CREATE INDEX IF NOT EXISTS index_holderGroupDetailTable_holderId "
                                                     "ON holderGroupDetailTable (holderId)")))
            return false;
        return insertGroupRows(groups, members);
    });
}

// ---------------------------------------------------------------------------------------
// Built-in holder labels

bool dbUpdateDatabase::insertFixedHolderLabels(const QString &doneMark)
{
    // Adds the four fixed labels and, separately, their rules. A label that is present but has no
    // rules keeps its name and receives the rules below; one with at least one rule is left as it
    // is.
    return runUnit("dbUpdateDatabase::insertFixedHolderLabels", doneMark, [] {
        struct Condition { int indicator; const char *compare; QVariant data; };
        struct Label { const char *code; const char *name; QList<Condition> conditions; };
        // Conditions become one row each, so label 1003 gets two rows, with 30 and 180, and the
        // others one. The data of 1001 is a typed null and is stored as NULL.
        const QList<Label> labels{
            {"1001", "现期持有", {{1, "1", QVariant(QVariant::Int)}}},
            {"1002", "长期股东", {{5, "5", 180}}},
            {"1003", "中期股东", {{5, "5", 30}, {5, "2", 180}}},
            {"1004", "短期股东", {{5, "2", 30}}}};
        QSqlQuery label(g_workDb);
        QSqlQuery hasConditions(g_workDb);
        QSqlQuery condition(g_workDb);
        if (!label.prepare(QStringLiteral("INSERT OR IGNORE INTO holderLabelMT (labelCode, labelName, labelFixFlg) "
                                          "VALUES (?, ?, ?)"))
            || !hasConditions.prepare(QStringLiteral("SELECT COUNT(*) FROM holderLabelConditionsTable WHERE labelCode = ?"))
            || !condition.prepare(QStringLiteral("INSERT INTO holderLabelConditionsTable (labelCode, indicatorCode, "
                                                 "compareCode, conditionData) VALUES (?, ?, ?, ?)")))
            return false;
        // The statements use positional placeholders, so the order of the addBindValue calls must
        // follow the column order; after each execution binding starts again at the first
        // placeholder.
        for (const Label &l : labels) {
            // An existing label is never replaced.
            label.addBindValue(QString::fromUtf8(l.code));
            label.addBindValue(QString::fromUtf8(l.name));
            label.addBindValue(1);
            if (!dbsql::execPrepared(label))
                return false;
            // Its rules are written once: a label that has rules keeps them.
            hasConditions.addBindValue(QString::fromUtf8(l.code));
            // COUNT always returns one row, so a missing row here can only mean a failed read.
            if (!dbsql::execPrepared(hasConditions) || !hasConditions.next())
                return false;
            const bool present = hasConditions.value(0).toInt() > 0;
            // Ends the read before the inserts into the same table and before the statement is
            // used for the next label.
            hasConditions.finish();
            if (present)
                continue;
            for (const Condition &c : l.conditions) {
                condition.addBindValue(QString::fromUtf8(l.code));
                condition.addBindValue(c.indicator);
                condition.addBindValue(QString::fromUtf8(c.compare));
                condition.addBindValue(c.data);
                if (!dbsql::execPrepared(condition))
                    return false;
            }
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------
// Predefined saved searches

bool dbUpdateDatabase::changeDatabaseToAdvanceSearchBody(const QString &stockCode)
{
    // Holds the work without a unit of its own, so that the two public methods can run it for one
    // code or for several within a single unit.
    if (stockCode.isEmpty())
        return true;
    struct Search { QString owner; QList<QPair<QString, QString>> conditions; };
    const QString range1 = QStringLiteral("0;1;1;5");
    const QString range2 = QStringLiteral("0;5;1;100");
    // Each entry is used twice, once per range, which gives eight searches per stock code. The
    // first value of a pair goes to the distinguish column and the second to searchCondition.
    const QList<Search> searches{
        {QStringLiteral("1"), {{"6", "0"}, {"7", "00"}, {"8", "00"}, {"3", "0;1;2;3;4"}}},
        {QStringLiteral("2"), {{"1", "0"}, {"2", "0"}, {"3", "0;1;2;3;4"}}},
        {QStringLiteral("3"), {{"7", "00"}, {"9", "000000"}}},
        {QStringLiteral("4"), {{"6", "0"}, {"7", "00"}, {"8", "00"}}}};
    QSqlQuery base(g_workDb);
    QSqlQuery condition(g_workDb);
    if (!base.prepare(QStringLiteral("INSERT OR IGNORE INTO searchBaseInfoTable (id, name, searchBelonged, stockCode) "
                                     "VALUES (:id, :name, :searchBelonged, :stockCode)"))
        || !condition.prepare(QStringLiteral("INSERT INTO searchConditionTable (id, distinguish, searchCondition) "
                                             "VALUES (:id, :distinguish, :searchCondition)")))
        return false;
    for (const Search &s : searches) {
        for (int serial = 1; serial <= 2; ++serial) {
            // The id joins owner, serial and stock code: owner "2", serial 1 and code "123456"
            // give "20001123456". It is the same on every run, which is how INSERT OR IGNORE
            // recognises a search that exists.
            const QString id = s.owner + (serial == 1 ? QStringLiteral("0001") : QStringLiteral("0002")) + stockCode;
            base.bindValue(QStringLiteral(":id"), id);
            base.bindValue(QStringLiteral(":name"), serial == 1 ? QStringLiteral("持股1%-5%股东") : QStringLiteral("持股5%以上股东"));
            base.bindValue(QStringLiteral(":searchBelonged"), s.owner);
            base.bindValue(QStringLiteral(":stockCode"), stockCode);
            if (!dbsql::execPrepared(base))
                return false;
            // A search that exists already keeps its own conditions.
            if (base.numRowsAffected() != 1)
                continue;
            // Works on a copy, because the range condition "4" differs between the two serials.
            // Owner "1" gets 4 + 1 = 5 rows per search, owner "3" gets 2 + 1 = 3.
            QList<QPair<QString, QString>> rows = s.conditions;
            rows.append({QStringLiteral("4"), serial == 1 ? range1 : range2});
            for (const auto &row : rows) {
                condition.bindValue(QStringLiteral(":id"), id);
                condition.bindValue(QStringLiteral(":distinguish"), row.first);
                condition.bindValue(QStringLiteral(":searchCondition"), row.second);
                if (!dbsql::execPrepared(condition))
                    return false;
            }
        }
    }
    return true;
}

// An empty stock code adds no searches but still succeeds, so a given mark is written.
bool dbUpdateDatabase::changeDatabaseToAdvanceSearch(const QString &stockCode, const QString &doneMark)
{
    return runUnit("dbUpdateDatabase::changeDatabaseToAdvanceSearch", doneMark,
                   [&] { return changeDatabaseToAdvanceSearchBody(stockCode); });
}

// All codes share one unit and one mark: if the second code fails, the searches of the first are
// undone too. A code listed twice does no harm, as its second pass finds every id taken and adds
// no conditions.
bool dbUpdateDatabase::changeDatabaseToAdvanceSearchFor(const QStringList &stockCodes, const QString &doneMark)
{
    return runUnit("dbUpdateDatabase::changeDatabaseToAdvanceSearch", doneMark, [&] {
        for (const QString &code : stockCodes) {
            if (!changeDatabaseToAdvanceSearchBody(code))
                return false;
        }
        return true;
    });
}
