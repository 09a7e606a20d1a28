/*
 * Finds holders that may be the same person or body as a reference holder R, and links or unlinks
 * identities under a master holder id. The list queries leave out a candidate whose latest
 * register date in the current stock is also a date of R, as two holders on one register date
 * count as different ones. Their rows pass through identityRows, which reads columns by position,
 * so the SELECT lists and that function must change together. updateHolderId does the writing: a
 * link moves identity rows from holderInfoTable to holderRelationshipTable and files their
 * dependent rows under the master, and an unlink uses certificate id and name to find those rows
 * again. Everything runs on the shared connection g_workDb, and lists and records returned belong
 * to the caller.
 */
#include "DBSrc/dbholdersettingpop.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dbtransaction.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Read afresh at each call, so a statement is bound to the stock selected at the moment it runs.
// Without a configuration object the text is empty instead of a null pointer being followed.
QString currentStock() { return g_appConfig ? g_appConfig->currentStockCode : QString(); }

// Turns NULL into an empty text, so callers test one condition for "no value". MAX over no rows,
// for example, still returns one row, and its NULL arrives here as an empty date.
QString text(const QSqlQuery &q, int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); }

// The array must outlive the use of its constData(). Used as a temporary inside a call's arguments
// it lives until that full expression ends, which is enough for a log call but not for a stored
// pointer.
QByteArray utf8(const QString &s) { return s.toUtf8(); }

// A holder id as stored (an integer); a text that is no number stays text and matches nothing.
QVariant idValue(const QString &holderId)
{
    // Surrounding blanks are dropped before the conversion: " 42 " is bound as the integer 42,
    // while "abc" or an empty text is bound unchanged as text.
    bool ok = false;
    const qlonglong id = holderId.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(holderId);
}

// The register dates of R in the current stock, ordinary and credit rows alike.
const char kReferenceDates[] =
    "rd(d) AS (SELECT currentAnalyzeDate FROM holdingDetailTable WHERE holderId = :holderId AND stockCode = :stockCode "
    "UNION SELECT currentAnalyzeDate FROM creditDetailTable WHERE holderId = :holderId AND stockCode = :stockCode)";

// The latest register date of the stock of holder id expression X (NULL without rows): the later
// of its latest ordinary and its latest credit date.
QString latestDateOf(const QString &x)
{
    // The outer MAX ignores NULL, so one register is enough: an ordinary date of 2024-03-31 with
    // no credit rows gives 2024-03-31. Dates are compared as stored, so the result is the latest
    // date only while their text sorts in time order. X is pasted into the SQL in both places and
    // has to be a column expression from the code, never typed text; the statement must also bind
    // :stockCode.
    return QStringLiteral("(SELECT MAX(d) FROM (SELECT MAX(currentAnalyzeDate) AS d FROM holdingDetailTable "
                          "WHERE holderId = %1 AND stockCode = :stockCode UNION ALL SELECT MAX(currentAnalyzeDate) "
                          "FROM creditDetailTable WHERE holderId = %1 AND stockCode = :stockCode))")
        .arg(x);
}

// The distinct non-empty ordinary accounts of the stock's holding rows and the distinct non-empty
// credit accounts of its credit rows of holder id expression X, comma-joined ("... AS hacc, ... AS cacc").
QString accountsOf(const QString &x)
{
    // The "+" keeps SQLite from using an index on the account column for the "not empty" test,
    // which leaves the holder condition to choose the access path. NULL accounts fail that test
    // too, and a holder without accounts yields NULL, read later as an empty text. The result is
    // two columns, so it can stand only in a SELECT list.
    return QStringLiteral("(SELECT GROUP_CONCAT(a) FROM (SELECT DISTINCT generalAccount AS a FROM holdingDetailTable "
                          "WHERE holderId = %1 AND stockCode = :stockCode AND +generalAccount <> '')) AS hacc, "
                          "(SELECT GROUP_CONCAT(a) FROM (SELECT DISTINCT creditAccount AS a FROM creditDetailTable "
                          "WHERE holderId = %1 AND stockCode = :stockCode AND +creditAccount <> '')) AS cacc")
        .arg(x);
}

// Rows of (holderId, accountName, IDNumber, universalAccount, generalAccount, creditAccount,
// telephone, currentAddress, currentAnalyzeDate[, similarity]) as records.
QList<SimilarHolderItem *> identityRows(QSqlQuery &q, bool scored = false)
{
    // The records are allocated here and handed over with the list; a query without rows gives an
    // empty list. The query must have been executed and still stand before its first row.
    QList<SimilarHolderItem *> list;
    while (q.next()) {
        auto *item = new SimilarHolderItem;
        // Index 9 exists only in the SELECT of the similarity query; the other queries stop at
        // index 8, so they leave the flag off and the record keeps its initial similarity.
        if (scored)
            item->similarity = text(q, 9);
        item->holderId = text(q, 0);
        item->accountName = text(q, 1);
        item->IDNumber = text(q, 2);
        item->universalAccount = text(q, 3);
        item->generalAccount = text(q, 4);
        item->creditAccount = text(q, 5);
        item->telephone = text(q, 6);
        item->currentAddress = text(q, 7);
        item->currentAnalyzeDate = text(q, 8);
        list << item;
    }
    return list;
}

// The LIKE pattern of typed words: a blank matches any run of characters.
QString namePattern(const QString &typed)
{
    // "A B" becomes "%A%B%", which also finds "A and B". The pattern is open at both ends, so a
    // typed part matches anywhere in the name.
    QString pattern = typed;
    pattern.replace(QLatin1Char(' '), QLatin1Char('%'));
    return QLatin1Char('%') + pattern + QLatin1Char('%');
}

// Columns that a link and an unlink carry between holderInfoTable and holderRelationshipTable.
const char kIdentityColumns[] = "certificateId, accountName, currentAddress, telephone, postalcode, currentBigHolderFLG, "
                                "IDNumber, universalAccount, holderId, regionName, currentAddressChangeFlg, "
                                "telephoneChangeFlg, postalCodeChangeFlg, regionNameChangeFlg";

// Tables whose rows follow an identity by holderId, with the column that holds the identity's
// name (to find its rows again when it is unlinked).
struct FollowingTable
{
    // Both names are pasted into the statement text, as SQL cannot bind a table or column name, so
    // they have to stay constants of the code.
    const char *table;
    const char *nameColumn;
};
// Linking and unlinking both walk this list, so a table added here takes part in both. It needs
// the columns holderId and certificateId besides the name column, because the unlink update
// selects by all three.
const FollowingTable kFollowingTables[] = {{"holderTypeTable", "accountName"},
                                           {"creditDetailTable", "creditAccountName"},
                                           {"focusHolderTable", "accountName"},
                                           {"holderGroupDetailTable", "accountName"},
                                           {"holdingDetailTable", "accountName"}};
// Rows of a linked identity that belong to it alone and are not kept.
const char *const kDroppedTables[] = {"fundProductInfoTable", "holderLabelDetailTable", "holderIndicatorDetailTable"};

// Trims the ids and keeps the first of equal ones in list order: " 5", "5", "7" gives "5", "7".
// Linking depends on this, since it copies the rows of all ids before it deletes any; an id listed
// twice would have its identity rows copied twice.
QStringList distinctIds(const QStringList &ids)
{
    QStringList result;
    for (const QString &id : ids) {
        const QString trimmed = id.trimmed();
        if (!result.contains(trimmed))
            result << trimmed;
    }
    return result;
}

// Runs one prepared statement once per binding set; false at the first failure.
class Batch
{
public:
    // The statement is prepared once on g_workDb and reused with new values. A constructor cannot
    // return a failure, so it is logged here and reported by the first run().
    explicit Batch(const QString &sql) : m_query(g_workDb)
    {
        m_prepared = m_query.prepare(sql);
        if (!m_prepared)
            dbsql::logFailure(sql, QStringLiteral("prepare failed"));
    }
    bool run(const QVariantMap &values)
    {
        // A statement that failed to prepare is never executed; the caller sees the same false as
        // for a failed execution and stops its transaction the same way.
        if (!m_prepared)
            return false;
        // Values are bound by name, so one entry serves a placeholder that occurs several times in
        // the statement. Pass the full set on each run, because a value left out would stay as the
        // run before had it.
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            m_query.bindValue(it.key(), it.value());
        return dbsql::execPrepared(m_query);
    }
    // Gives access to the rows of the latest run. Read them before the next run(), which executes
    // the same query object again and replaces them.
    QSqlQuery &query() { return m_query; }

private:
    QSqlQuery m_query;
    // Stays false until prepare succeeds and is what run() checks.
    bool m_prepared = false;
};

// Returns false both for "no row" and for a failed read; *ok tells them apart, and updateHolderId
// uses it to pick the message it logs.
bool hasIdentityRow(const QString &holderId, bool *ok)
{
    QSqlQuery q(g_workDb);
    *ok = dbsql::exec(q, QStringLiteral("SELECT 1 FROM holderInfoTable WHERE holderId = :holderId LIMIT 1"),
                      {{QStringLiteral(":holderId"), idValue(holderId)}});
    return *ok && q.next();
}

} // namespace

// Scores candidates against R and lists those with 50 points or more, highest first. An equal name
// gives 80, a shared account 100, and an equal ID number 90, or 50 when the candidate's name is
// longer than 8 characters. Each kind counts once however many rows match, because cand takes the
// MAX per kind before adding. Name and ID number with a long name give 80 + 50 = 130; the ID
// number alone with a long name gives exactly 50 and is still listed. Telephone and address then
// add 25 and 20.
QList<SimilarHolderItem *> dbHolderSettingPop::getSimilarityHolderInfoList(const QString &currentAnalyzeDate,
                                                                          const QString &IDNumber,
                                                                          const QString &accountName,
                                                                          const QString &telephone,
                                                                          const QString &currentAddress,
                                                                          const QString &holderId)
{
    // Empty names, ID numbers, accounts, telephones and addresses are excluded in the SQL,
    // otherwise two holders with nothing entered would count as equal. INDEXED BY is binding in
    // SQLite: if one of the named indexes is dropped or renamed, the statement no longer prepares
    // and the list comes back empty.
    LOG_START("Param:%s,%s,%s", utf8(currentAnalyzeDate).constData(), utf8(holderId).constData(),
              utf8(accountName).constData());
    // Telephone (25) and address (20) together stay below the threshold of 50, so a listed
    // candidate always meets the name, the ID number or an account: those criteria find the
    // candidates through their indexes, the other two only add to their score. The account
    // indexes are named: the candidates' filter on holderId reaches into these branches, and the
    // planner would rather walk every holding row of the stock by holder id.
    const QString sql =
        QStringLiteral("WITH ") + QLatin1String(kReferenceDates)
        + QStringLiteral(
            ", hit(holderId, sName, sId, sAccount) AS ("
            "SELECT holderId, 80, 0, 0 FROM holderInfoTable WHERE accountName = :accountName AND accountName <> '' "
            "UNION ALL SELECT holderId, 0, CASE WHEN LENGTH(accountName) > 8 THEN 50 ELSE 90 END, 0 "
            "FROM holderInfoTable WHERE IDNumber = :IDNumber AND IDNumber <> '' "
            "UNION ALL SELECT holderId, 0, 0, 100 FROM holderInfoTable WHERE universalAccount <> '' AND universalAccount IN "
            "(SELECT universalAccount FROM holderInfoTable WHERE holderId = :holderId AND +universalAccount <> '') "
            "UNION ALL SELECT holderId, 0, 0, 100 FROM holdingDetailTable INDEXED BY idx_holdingDetailTable_generalAccount "
            "WHERE stockCode = :stockCode AND generalAccount IN "
            "(SELECT generalAccount FROM holdingDetailTable WHERE holderId = :holderId AND stockCode = :stockCode "
            "AND +generalAccount <> '') "
            "UNION ALL SELECT holderId, 0, 0, 100 FROM holdingDetailTable INDEXED BY idx_holdingDetailTable_creditAccount "
            "WHERE stockCode = :stockCode AND creditAccount IN "
            "(SELECT creditAccount FROM holdingDetailTable WHERE holderId = :holderId AND stockCode = :stockCode "
            "AND +creditAccount <> '') "
            "UNION ALL SELECT holderId, 0, 0, 100 FROM creditDetailTable INDEXED BY idx_creditDetailTable_creditAccount "
            "WHERE stockCode = :stockCode AND creditAccount IN "
            "(SELECT creditAccount FROM creditDetailTable WHERE holderId = :holderId AND stockCode = :stockCode "
            "AND +creditAccount <> '')), "
            "cand AS (SELECT holderId, MAX(sName) + MAX(sId) + MAX(sAccount) AS s FROM hit "
            "WHERE holderId IS NOT NULL AND holderId <> :holderId GROUP BY holderId), "
            "dated AS (SELECT c.holderId, c.s, ")
        + latestDateOf(QStringLiteral("c.holderId"))
        + QStringLiteral(
            " AS latest FROM cand c WHERE EXISTS (SELECT 1 FROM holderInfoTable x WHERE x.holderId = c.holderId)), "
            "scored AS (SELECT g.holderId, g.latest, g.s "
            "+ CASE WHEN EXISTS (SELECT 1 FROM holderInfoTable t WHERE t.holderId = g.holderId "
            "AND t.telephone = :telephone AND t.telephone <> '') THEN 25 ELSE 0 END "
            "+ CASE WHEN EXISTS (SELECT 1 FROM holderInfoTable t WHERE t.holderId = g.holderId "
            "AND t.currentAddress = :currentAddress AND t.currentAddress <> '') THEN 20 ELSE 0 END AS similarity "
            "FROM dated g WHERE g.latest IS NOT NULL AND g.latest NOT IN (SELECT d FROM rd)) "
            "SELECT s.holderId, i.accountName, i.IDNumber, i.universalAccount, NULL, NULL, i.telephone, "
            "i.currentAddress, s.latest, s.similarity FROM scored s JOIN holderInfoTable i "
            "ON i.rowid = (SELECT MIN(rowid) FROM holderInfoTable y WHERE y.holderId = s.holderId) "
            "WHERE s.similarity >= 50 ORDER BY s.similarity DESC, s.holderId DESC");
    QList<SimilarHolderItem *> list;
    QSqlQuery q(g_workDb);
    // The values compared with the candidates are those passed in, while R's accounts and dates
    // are read from the tables through :holderId. Name, telephone and the other texts therefore
    // need not equal what is stored for R.
    if (dbsql::exec(q, sql,
                    {{QStringLiteral(":holderId"), idValue(holderId)},
                     {QStringLiteral(":stockCode"), currentStock()},
                     {QStringLiteral(":accountName"), accountName},
                     {QStringLiteral(":IDNumber"), IDNumber},
                     {QStringLiteral(":telephone"), telephone},
                     {QStringLiteral(":currentAddress"), currentAddress}})) {
        // This SELECT has similarity as its tenth column, hence the flag. Its two account columns
        // are fixed NULLs, so these records carry empty ordinary and credit accounts even when a
        // shared account produced the match.
        list = identityRows(q, true);
    }
    LOG_END("Return:%d", int(list.size()));
    return list;
}

// Lists the holders of the current stock whose name matches, or all of them for an empty name,
// except R and those whose latest date is one of R's dates. Both branches build a table y with the
// same columns and share the final SELECT. With a name, rid is the lowest row among the matching
// ones, so a holder with several identities is shown under a name that matched, not just under its
// first.
QList<SimilarHolderItem *> dbHolderSettingPop::getHolderInfoListByHolderName(const QString &currentAnalyzeDate,
                                                                            const QString &accountName,
                                                                            const QString &holderId)
{
    LOG_START("Param:%s,%s,%s", utf8(currentAnalyzeDate).constData(), utf8(accountName).constData(),
              utf8(holderId).constData());
    const bool all = accountName.isEmpty();
    // Opens the WITH clause with rd; this is why the text added by either branch starts with a
    // comma.
    QString sql = QStringLiteral("WITH ") + QLatin1String(kReferenceDates);
    if (all) {
        // Every candidate: one pass over the register rows of the stock.
        sql += QStringLiteral(
            ", m AS (SELECT holderId, MIN(rowid) AS rid FROM holderInfoTable WHERE holderId <> :holderId GROUP BY holderId), "
            "h AS (SELECT holderId, MAX(currentAnalyzeDate) AS hd, GROUP_CONCAT(DISTINCT NULLIF(generalAccount, '')) AS acc "
            "FROM holdingDetailTable WHERE stockCode = :stockCode GROUP BY holderId), "
            "c AS (SELECT holderId, MAX(currentAnalyzeDate) AS cd, GROUP_CONCAT(DISTINCT NULLIF(creditAccount, '')) AS acc "
            "FROM creditDetailTable WHERE stockCode = :stockCode GROUP BY holderId), "
            "y AS (SELECT m.holderId, m.rid, h.acc AS hacc, c.acc AS cacc, "
            "CASE WHEN h.hd IS NULL THEN c.cd WHEN c.cd IS NULL OR h.hd >= c.cd THEN h.hd ELSE c.cd END AS latest "
            "FROM m LEFT JOIN h ON h.holderId = m.holderId LEFT JOIN c ON c.holderId = m.holderId) ");
    } else {
        // The names that match, then the register rows of those holders only.
        sql += QStringLiteral(
            ", m AS (SELECT holderId, MIN(rowid) AS rid FROM holderInfoTable WHERE accountName LIKE :pattern "
            "AND holderId <> :holderId GROUP BY holderId), "
            "x AS (SELECT m.holderId, m.rid, "
            "(SELECT MAX(currentAnalyzeDate) FROM holdingDetailTable WHERE holderId = m.holderId AND stockCode = :stockCode) AS hd, "
            "(SELECT MAX(currentAnalyzeDate) FROM creditDetailTable WHERE holderId = m.holderId AND stockCode = :stockCode) AS cd "
            "FROM m), "
            "y AS (SELECT x.holderId, x.rid, ")
            + accountsOf(QStringLiteral("x.holderId"))
            + QStringLiteral(
                ", CASE WHEN x.hd IS NULL THEN x.cd WHEN x.cd IS NULL OR x.hd >= x.cd THEN x.hd ELSE x.cd END AS latest "
                "FROM x) ");
    }
    // Relies on y having holderId, rid, hacc, cacc and latest, whichever branch built it. A holder
    // without register rows in the stock has a NULL latest date and drops out. With an ordinary
    // date of 2024-06-30 and a credit date of 2024-09-30, latest is 2024-09-30, and the holder is
    // left out if R has a row of either register on that day.
    sql += QStringLiteral("SELECT y.holderId, i.accountName, i.IDNumber, i.universalAccount, y.hacc, y.cacc, i.telephone, "
                          "i.currentAddress, y.latest FROM y JOIN holderInfoTable i ON i.rowid = y.rid "
                          "WHERE y.latest IS NOT NULL AND y.latest NOT IN (SELECT d FROM rd) ORDER BY y.holderId DESC");
    QVariantMap values{{QStringLiteral(":holderId"), idValue(holderId)}, {QStringLiteral(":stockCode"), currentStock()}};
    // The placeholder :pattern exists only in the SQL of the name branch, so it is bound only
    // there.
    if (!all)
        values.insert(QStringLiteral(":pattern"), namePattern(accountName));
    QList<SimilarHolderItem *> list;
    QSqlQuery q(g_workDb);
    // Has to be set before the statement is executed. The rows are read once from first to last,
    // so Qt need not cache them, which matters for the unfiltered list.
    q.setForwardOnly(true);
    if (dbsql::exec(q, sql, values))
        list = identityRows(q);
    LOG_END("Return:%d", int(list.size()));
    return list;
}

// Reads one page of the list by descending holder id. The newest table is filled only if R has a
// row on the stock's newest date; otherwise the comparison with it is NULL, the exclusion list is
// empty and NOT IN removes nobody. The IS NOT NULL tests in that list are needed because a single
// NULL in it would make NOT IN true for no holder, and the page would be empty. The limit applies
// after all conditions, so a successful read shorter than the requested page means that no further
// holder follows.
QList<SimilarHolderItem *> dbHolderSettingPop::getHolderInfoPageByHolderName(const QString &currentAnalyzeDate,
                                                                            const QString &accountName,
                                                                            const QString &holderId,
                                                                            const QString &afterHolderId, int rows)
{
    LOG_START("Param:%s,%s,%s,%s,%d", utf8(currentAnalyzeDate).constData(), utf8(accountName).constData(),
              utf8(holderId).constData(), utf8(afterHolderId).constData(), rows);
    QList<SimilarHolderItem *> list;
    // SQLite takes a negative LIMIT as "no limit", so without this return a row count of -1 would
    // read the whole list.
    if (rows <= 0) {
        LOG_END("Return:%d", 0);
        return list;
    }
    const bool named = !accountName.isEmpty();
    // The position is the last holder id of the page before, not an offset. With ids 90, 80, 70,
    // 60 and two rows a page, the first call gives 90 and 80, and the next, after 80, gives 70 and
    // 60. Holders added above the position do not shift later pages.
    const bool after = !afterHolderId.isEmpty();
    // Also applied to the lists of holders at the newest date, so that these read only ids the
    // page can still reach. On the first page it adds nothing, and :after does not occur in the
    // statement.
    auto below = [after](const char *column) {
        return after ? QStringLiteral(" AND %1 < :after").arg(QLatin1String(column)) : QString();
    };
    // Repeats the name condition where the row to display is chosen. Without it a holder found
    // through its second identity would be shown with the name of its first.
    const QString matching = named ? QStringLiteral(" AND accountName LIKE :pattern") : QString();
    // The identities are walked from the highest holder id down until the page is full, each
    // holder's latest date looked up through the (stock, holder, date) index; nothing groups the
    // register rows of the whole stock. When R holds at the stock's newest date, every holder of
    // that date is left out by one read of the date's holders instead (their latest date is R's).
    // A name is matched once over the name index, so the walk reads no identity row ("+rowid"
    // keeps the walk in holder order). rd gets '' for a holder without rows of the stock, which is
    // no candidate either.
    const QString sql =
        QStringLiteral("WITH ") + QLatin1String(kReferenceDates)
        + QStringLiteral(
            ", newest(d) AS (SELECT d FROM (SELECT MAX(d) AS d FROM (SELECT MAX(currentAnalyzeDate) AS d "
            "FROM holdingDetailTable WHERE stockCode = :stockCode UNION ALL SELECT MAX(currentAnalyzeDate) "
            "FROM creditDetailTable WHERE stockCode = :stockCode)) WHERE d IN (SELECT d FROM rd)), "
            "p AS (SELECT DISTINCT holderId AS hid FROM holderInfoTable WHERE holderId <> :holderId")
        + below("holderId")
        + (named ? QStringLiteral(" AND +rowid IN (SELECT rowid FROM holderInfoTable WHERE accountName LIKE :pattern)")
                 : QString())
        + QStringLiteral(
            " AND holderId NOT IN (SELECT n.holderId FROM holdingDetailTable n WHERE n.stockCode = :stockCode "
            "AND n.currentAnalyzeDate = (SELECT d FROM newest) AND n.holderId IS NOT NULL")
        + below("n.holderId")
        + QStringLiteral(" UNION ALL SELECT nc.holderId FROM creditDetailTable nc WHERE nc.stockCode = :stockCode "
                         "AND nc.currentAnalyzeDate = (SELECT d FROM newest) AND nc.holderId IS NOT NULL")
        + below("nc.holderId") + QStringLiteral(") AND IFNULL(")
        + latestDateOf(QStringLiteral("holderInfoTable.holderId"))
        + QStringLiteral(", '') NOT IN (SELECT d FROM rd UNION ALL SELECT '') ORDER BY holderId DESC LIMIT :rows), "
                         "q AS (SELECT hid, (SELECT MIN(rowid) FROM holderInfoTable y WHERE y.holderId = p.hid")
        + matching
        + QStringLiteral(") AS rid, ") + latestDateOf(QStringLiteral("p.hid"))
        + QStringLiteral(" AS latest FROM p) "
                         "SELECT q.hid, i.accountName, i.IDNumber, i.universalAccount, ")
        + accountsOf(QStringLiteral("q.hid"))
        + QStringLiteral(", i.telephone, i.currentAddress, q.latest FROM q CROSS JOIN holderInfoTable i "
                         "ON i.rowid = q.rid ORDER BY q.hid DESC");
    QVariantMap values{{QStringLiteral(":holderId"), idValue(holderId)},
                       {QStringLiteral(":stockCode"), currentStock()},
                       {QStringLiteral(":rows"), rows}};
    // Bound as a number, like the reference id, so the comparison goes by value: 9 lies below 10,
    // though as text it would sort above.
    if (after)
        values.insert(QStringLiteral(":after"), idValue(afterHolderId));
    if (named)
        values.insert(QStringLiteral(":pattern"), namePattern(accountName));
    QSqlQuery q(g_workDb);
    q.setForwardOnly(true);
    if (dbsql::exec(q, sql, values))
        list = identityRows(q);
    LOG_END("Return:%d", int(list.size()));
    return list;
}

// Lists the identities linked under a master. For each linked holder id, r supplies the displayed
// row with the lowest rowid, while k holds all its certificate and name pairs, so accounts and
// dates are gathered over all its identity rows. Linking put the master's id on the register rows:
// once 12 is linked under 5, a search for holder id 12 in holdingDetailTable would miss them.
// There is no stock condition, so accounts and the latest date cover all stocks.
QList<SimilarHolderItem *> dbHolderSettingPop::getRelationshipHolderInfoList(const QString &masterHolderId)
{
    LOG_START("Param:%s", utf8(masterHolderId).constData());
    // One record per linked identity, in link order; its register rows are found by its own
    // certificate id and name, whatever holder id they carry now. (CROSS JOIN and "+column"
    // keep SQLite on the identity indexes instead of scanning an account index.)
    const QString sql = QStringLiteral(
        "WITH r AS (SELECT rowid AS rid, holderId, accountName, IDNumber, universalAccount, telephone, currentAddress "
        "FROM holderRelationshipTable WHERE rowid IN (SELECT MIN(rowid) FROM holderRelationshipTable "
        "WHERE masterHolderId = :masterHolderId GROUP BY holderId)), "
        "k AS (SELECT holderId, certificateId, accountName FROM holderRelationshipTable WHERE masterHolderId = :masterHolderId), "
        "x AS (SELECT r.rid, r.holderId, r.accountName, r.IDNumber, r.universalAccount, r.telephone, r.currentAddress, "
        "(SELECT GROUP_CONCAT(a) FROM (SELECT DISTINCT h.generalAccount AS a FROM k CROSS JOIN holdingDetailTable h "
        "ON h.certificateId = k.certificateId AND h.accountName = k.accountName WHERE k.holderId = r.holderId "
        "AND +h.generalAccount <> '')) AS hacc, "
        "(SELECT GROUP_CONCAT(a) FROM (SELECT DISTINCT c.creditAccount AS a FROM k CROSS JOIN creditDetailTable c "
        "ON c.certificateId = k.certificateId AND c.creditAccountName = k.accountName WHERE k.holderId = r.holderId "
        "AND +c.creditAccount <> '')) AS cacc, "
        "(SELECT MAX(h.currentAnalyzeDate) FROM k CROSS JOIN holdingDetailTable h ON h.certificateId = k.certificateId "
        "AND h.accountName = k.accountName WHERE k.holderId = r.holderId) AS hd, "
        "(SELECT MAX(c.currentAnalyzeDate) FROM k CROSS JOIN creditDetailTable c ON c.certificateId = k.certificateId "
        "AND c.creditAccountName = k.accountName WHERE k.holderId = r.holderId) AS cd FROM r) "
        "SELECT holderId, accountName, IDNumber, universalAccount, hacc, cacc, telephone, currentAddress, "
        "CASE WHEN hd IS NULL THEN cd WHEN cd IS NULL OR hd >= cd THEN hd ELSE cd END FROM x ORDER BY rid");
    QList<SimilarHolderItem *> list;
    QSqlQuery q(g_workDb);
    // A failed statement leaves the list empty, the same result as a master with no linked
    // identities.
    if (dbsql::exec(q, sql, {{QStringLiteral(":masterHolderId"), idValue(masterHolderId)}}))
        list = identityRows(q);
    LOG_END("Return:%d", int(list.size()));
    return list;
}

// Returns the first identity row of a holder with its accounts, or null when neither table has the
// id or the read failed. Rows of holderInfoTable are tagged 1 and those of holderRelationshipTable
// 2, and the smallest tag present wins, so linked rows count only if the id has no row of its own.
// Credit accounts are taken from holdingDetailTable first; creditDetailTable is consulted only
// when that gives none. The caller owns the record.
SimilarHolderItem *dbHolderSettingPop::getHolderDetailInfo(const QString &holderId)
{
    LOG_START("Param:%s", utf8(holderId).constData());
    // An unlinked holder or a master reads holderInfoTable, a linked identity
    // holderRelationshipTable; accounts come from the identity's own register rows.
    const QString sql = QStringLiteral(
        "WITH src AS (SELECT certificateId, accountName, IDNumber, universalAccount, telephone, currentAddress, "
        "1 AS k, rowid AS rid FROM holderInfoTable WHERE holderId = :holderId "
        "UNION ALL SELECT certificateId, accountName, IDNumber, universalAccount, telephone, currentAddress, "
        "2, rowid FROM holderRelationshipTable WHERE holderId = :holderId), "
        "ids AS (SELECT certificateId, accountName FROM src WHERE k = (SELECT MIN(k) FROM src)), "
        "hr AS (SELECT h.generalAccount, h.creditAccount FROM ids CROSS JOIN holdingDetailTable h "
        "ON h.certificateId = ids.certificateId AND h.accountName = ids.accountName "
        "WHERE IFNULL(h.generalAccount, '') <> '' OR IFNULL(h.creditAccount, '') <> '') "
        "SELECT NULL, s.accountName, s.IDNumber, s.universalAccount, "
        "(SELECT GROUP_CONCAT(a) FROM (SELECT DISTINCT generalAccount AS a FROM hr WHERE generalAccount <> '')), "
        "IFNULL(NULLIF((SELECT GROUP_CONCAT(a) FROM (SELECT DISTINCT creditAccount AS a FROM hr WHERE creditAccount <> '')), ''), "
        "(SELECT GROUP_CONCAT(a) FROM (SELECT DISTINCT c.creditAccount AS a FROM ids CROSS JOIN creditDetailTable c "
        "ON c.certificateId = ids.certificateId AND c.creditAccountName = ids.accountName WHERE +c.creditAccount <> ''))), "
        "s.telephone, s.currentAddress, NULL FROM src s WHERE s.k = (SELECT MIN(k) FROM src) ORDER BY s.rid LIMIT 1");
    SimilarHolderItem *item = nullptr;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q, sql, {{QStringLiteral(":holderId"), idValue(holderId)}})) {
        const QList<SimilarHolderItem *> rows = identityRows(q);
        // The statement ends in LIMIT 1, so the list holds one record at most and none is left
        // behind; value(0) of an empty list is a null pointer.
        item = rows.value(0);
        // The SELECT has NULL in the id column, so the id is filled in from the argument, just as
        // the caller wrote it.
        if (item)
            item->holderId = holderId;
    }
    LOG_END("Return:%s", item ? "1" : "0");
    return item;
}

// Unlike getHolderDetailInfo this returns a record in all cases, with its texts unset if the id
// has no row or the read failed. It reads holderInfoTable alone, so the id of a linked identity,
// whose rows were moved away, gives such an empty record. Of several identity rows the lowest
// rowid is used.
HolderInfoItem *dbHolderSettingPop::getHolderInfo(const QString &holderId)
{
    LOG_START("Param:%s", utf8(holderId).constData());
    auto *item = new HolderInfoItem;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q,
                    QStringLiteral("SELECT accountName, IDNumber, currentAddress, telephone FROM holderInfoTable "
                                   "WHERE holderId = :holderId ORDER BY rowid LIMIT 1"),
                    {{QStringLiteral(":holderId"), idValue(holderId)}})
        && q.next()) {
        item->accountName = text(q, 0);
        item->IDNumber = text(q, 1);
        item->currentAddress = text(q, 2);
        item->telephone = text(q, 3);
    }
    LOG_END("Return:%s", utf8(item->accountName).constData());
    return item;
}

// Tells whether two holder ids stand in the same register on the same date, and gives the latest
// such date. Ordinary rows are compared with ordinary rows and credit rows with credit rows: one
// holder only in the ordinary and the other only in the credit register of 2024-06-30 have no date
// in common. No stock condition applies, so a match may come from different stocks.
bool dbHolderSettingPop::checkExistHolder(const QString &currentAnalyzeDate, const QString &IDNumber,
                                          const QString &accountName, const QString &newHolderId,
                                          const QString &oldHolderId, QString *commonDate)
{
    LOG_START("Param:%s,%s,%s,%s,%s", utf8(currentAnalyzeDate).constData(), utf8(IDNumber).constData(),
              utf8(accountName).constData(), utf8(newHolderId).constData(), utf8(oldHolderId).constData());
    QString date;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q,
                    QStringLiteral("SELECT MAX(d) FROM (SELECT currentAnalyzeDate AS d FROM holdingDetailTable "
                                   "WHERE holderId = :oldHolderId AND currentAnalyzeDate IN (SELECT currentAnalyzeDate "
                                   "FROM holdingDetailTable WHERE holderId = :newHolderId) "
                                   "UNION ALL SELECT currentAnalyzeDate FROM creditDetailTable "
                                   "WHERE holderId = :oldHolderId AND currentAnalyzeDate IN (SELECT currentAnalyzeDate "
                                   "FROM creditDetailTable WHERE holderId = :newHolderId))"),
                    {{QStringLiteral(":oldHolderId"), idValue(oldHolderId)}, {QStringLiteral(":newHolderId"), idValue(newHolderId)}})
        && q.next())
        date = text(q, 0);
    // The output is optional. When given, it is overwritten on each call and is empty if no common
    // date was found, so an earlier value does not survive.
    if (commonDate)
        *commonDate = date;
    LOG_END("Return:%s", utf8(date).constData());
    return !date.isEmpty();
}

// Links linkIds under the master, then unlinks unlinkIds from it, in one transaction, so that
// identity rows and the register rows that depend on them change together. Failure exits return
// false before the commit and leave the cause in m_failureKind. Ids in unlinkIds that are not
// linked under this master are passed over without an error.
bool dbHolderSettingPop::updateHolderId(const QString &masterHolderId, const QStringList &linkIds,
                                        const QStringList &unlinkIds)
{
    LOG_START("Param:%s,%s,%s", utf8(masterHolderId).constData(), utf8(linkIds.join(QLatin1Char(','))).constData(),
              utf8(unlinkIds.join(QLatin1Char(','))).constData());
    // Cleared first, so that after a success no cause from an earlier call is left to be reported.
    m_failureKind = dbfailure::Kind::None;
    // Begun before the existence checks, so that the checks and the writes based on them belong to
    // one transaction.
    DbTransaction transaction(g_workDb);
    // The cause is read right after the failing statement (or from the scope that failed).
    auto failed = [this, &transaction](const char *why) {
        m_failureKind = dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s", why);
        LOG_END("Return:%s", "false");
        return false;
    };
    if (!transaction.isActive())
        return failed("cannot begin a transaction");
    // Trimmed like the ids in the two lists, as the test against linking an identity under itself
    // compares texts.
    const QString master = masterHolderId.trimmed();
    const QStringList links = distinctIds(linkIds);
    const QStringList unlinks = distinctIds(unlinkIds);

    // The master needs a holderInfoTable row only for linking, so a call that just unlinks skips
    // these checks.
    if (!links.isEmpty()) {
        // A master without identity rows is itself linked (or unknown): rows moved under it
        // would belong to no identity. Likewise an identity to link that has no rows.
        bool ok = false;
        if (!hasIdentityRow(master, &ok))
            return failed(ok ? "the master has no holderInfoTable row" : "reading the master failed");
        // All ids are checked before the first write, so a bad id late in the list is found before
        // any row has been moved.
        for (const QString &id : links) {
            // With id and master equal, the steps below would copy the master's rows to the
            // relationship table and then delete them from holderInfoTable, leaving the master
            // without an identity.
            if (id == master)
                return failed("an identity cannot be linked under itself");
            if (!hasIdentityRow(id, &ok))
                return failed(ok ? "an identity to link has no holderInfoTable row" : "reading an identity failed");
        }
        const QString columns = QLatin1String(kIdentityColumns);
        // The order matters: the copy reads the holderInfoTable rows that the third step deletes.
        // The second step flattens chains: if 30 is linked under 12 and 12 now goes under 5, the
        // row of 30 changes its master from 12 to 5, so links stay one level deep.
        QStringList steps;
        steps << QStringLiteral("INSERT INTO holderRelationshipTable (%1, masterHolderId) SELECT %1, :masterHolderId "
                                "FROM holderInfoTable WHERE holderId = :holderId ORDER BY rowid")
                     .arg(columns)
              // Identities linked under this one move under the master with it, so that an
              // unlink from the master finds them and later imports file their rows under it.
              << QStringLiteral("UPDATE holderRelationshipTable SET masterHolderId = :masterHolderId "
                                "WHERE masterHolderId = :holderId")
              << QStringLiteral("DELETE FROM holderInfoTable WHERE holderId = :holderId");
        // Only holderId changes in these rows. Certificate id and name stay as they were, and they
        // are what an unlink later uses to tell the identity's rows from the master's own.
        for (const FollowingTable &t : kFollowingTables)
            steps << QStringLiteral("UPDATE %1 SET holderId = :masterHolderId WHERE holderId = :holderId")
                         .arg(QLatin1String(t.table));
        // These rows are deleted, not moved, so a later unlink does not bring them back.
        for (const char *table : kDroppedTables)
            steps << QStringLiteral("DELETE FROM %1 WHERE holderId = :holderId").arg(QLatin1String(table));
        // Steps run on the outside and ids on the inside: each statement is prepared once, and a
        // step is finished for all ids before the next begins.
        for (const QString &sql : qAsConst(steps)) {
            Batch batch(sql);
            for (const QString &id : links) {
                QVariantMap values{{QStringLiteral(":holderId"), idValue(id)}};
                // The deletes do not mention the master, so its value is added only for statements
                // that contain the placeholder.
                if (sql.contains(QLatin1String(":masterHolderId")))
                    values.insert(QStringLiteral(":masterHolderId"), idValue(master));
                if (!batch.run(values))
                    return failed("a link statement failed");
            }
        }
    }

    if (!unlinks.isEmpty()) {
        // One linked identity row: the id it gets back, and the certificate id and name by which
        // its rows are found among those filed under the master.
        struct Entry
        {
            QString holderId, certificateId, accountName;
        };
        // Collected before anything is changed, since the relationship rows that hold these values
        // are deleted further down while the updates after that still need them.
        QList<Entry> entries;
        QStringList linked; // identities with rows under the master, in list order
        {
            // Asks for the holder id together with the master, so an identity linked under another
            // master yields no row and stays untouched. The enclosing block closes this read query
            // before its table is modified.
            Batch read(QStringLiteral("SELECT certificateId, accountName FROM holderRelationshipTable "
                                      "WHERE holderId = :holderId AND masterHolderId = :masterHolderId ORDER BY rowid"));
            for (const QString &id : unlinks) {
                if (!read.run({{QStringLiteral(":holderId"), idValue(id)}, {QStringLiteral(":masterHolderId"), idValue(master)}}))
                    return failed("reading the linked rows failed");
                while (read.query().next()) {
                    entries.append({id, text(read.query(), 0), text(read.query(), 1)});
                    // An id can have several identity rows, and each becomes an entry, but the id
                    // goes into this list once. The copy below takes all rows of an id in one run,
                    // so a second run would insert them again.
                    if (!linked.contains(id))
                        linked << id;
                }
            }
        }
        const QString columns = QLatin1String(kIdentityColumns);
        // Copy first, delete second: both work on the same relationship rows, and each statement
        // is completed for all ids before the next one starts.
        for (const QString &sql :
             {QStringLiteral("INSERT INTO holderInfoTable (%1) SELECT %1 FROM holderRelationshipTable "
                             "WHERE holderId = :holderId AND masterHolderId = :masterHolderId ORDER BY rowid")
                  .arg(columns),
              QStringLiteral("DELETE FROM holderRelationshipTable WHERE holderId = :holderId "
                             "AND masterHolderId = :masterHolderId")}) {
            Batch batch(sql);
            for (const QString &id : qAsConst(linked)) {
                if (!batch.run({{QStringLiteral(":holderId"), idValue(id)}, {QStringLiteral(":masterHolderId"), idValue(master)}}))
                    return failed("an unlink statement failed");
            }
        }
        // Returns the dependent rows to their identity. If 12 with certificate C1 and name A was
        // linked under 5, rows carrying 5, C1 and A get holder id 12, and other rows of 5 stay.
        // Rows filed under 5 after the link move too if they carry the same certificate and name.
        for (const FollowingTable &t : kFollowingTables) {
            Batch batch(QStringLiteral("UPDATE %1 SET holderId = :holderId WHERE holderId = :masterHolderId "
                                       "AND certificateId = :certificateId AND %2 = :accountName")
                            .arg(QLatin1String(t.table), QLatin1String(t.nameColumn)));
            // Runs per identity row, not per id, because the rows of one id may differ in
            // certificate id or name and each pair has its own dependent rows.
            for (const Entry &e : qAsConst(entries)) {
                if (!batch.run({{QStringLiteral(":holderId"), idValue(e.holderId)},
                                {QStringLiteral(":masterHolderId"), idValue(master)},
                                {QStringLiteral(":certificateId"), e.certificateId},
                                {QStringLiteral(":accountName"), e.accountName}}))
                    return failed("an unlink statement failed");
            }
        }
    }

    // The changes become permanent here. A failed commit takes the same exit as a failed
    // statement, so the caller gets false and a failure kind for it as well.
    if (!transaction.commit())
        return failed("commit failed");
    LOG_END("Return:%s", "true");
    return true;
}
