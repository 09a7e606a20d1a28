/*
 * Keeps sums of holdings per stock code and date in a table, and lets SQLite triggers delete them
 * when the rows behind them change. ensureSchema has to put the table and triggers in place first.
 * A reader then calls ready, which looks for the kind 0 row of its date and turns to rebuild when
 * there is none. rebuild replaces the date's rows in one transaction, and typeSetCondition filters
 * the type sets it wrote, so both must use the same char(30) and char(31) marks. The class holds
 * no state in memory; everything shared lies in the database.
 */
#include "DBSrc/dbholdingsummary.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbtransaction.h"
#include "DBSrc/schema/dbschema.h"
#include "DBSrc/schema/sqlscript.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// Used for lookups only: the SQL texts here spell the table name out, so a rename has to change
// both.
const QString kTable = QStringLiteral("holdingSummaryTable");

// Drops the summary of one date; the row alias (NEW or OLD) names the holding row.
QString dropDate(const char *row)
{
    // Both %1 marks take the same alias: "OLD" gives stockCode = OLD.stockCode AND
    // currentAnalyzeDate = OLD.currentAnalyzeDate. The closing semicolon is part of the text
    // because a trigger body needs it before END.
    return QStringLiteral("DELETE FROM holdingSummaryTable WHERE stockCode = %1.stockCode "
                          "AND currentAnalyzeDate = %1.currentAnalyzeDate;")
        .arg(QLatin1String(row));
}

// Holder-type and holder-info rows are joined by identity or holder, not by date, so one change
// can touch the sums of many dates.
const QString kDropAll = QStringLiteral("DELETE FROM holdingSummaryTable;");

// The parts from which ensureSchema assembles one CREATE TRIGGER statement.
struct TriggerDef
{
    QString name;
    QString event; // "INSERT", "DELETE" or "UPDATE OF ..."
    QString table;
    QString body;
    QString columns = QString(); // of an update: it fires only when one of them changes value
};

// "WHEN OLD.a IS NOT NEW.a OR ..." for the columns of an update trigger.
QString changedCondition(const QString &columns)
{
    // UPDATE OF fires when a column is merely named in SET, so the values are compared too. IS NOT
    // also sees a change from or to NULL, where <> would yield NULL and the trigger would stay
    // silent. "holderId, regionName" gives two terms joined by OR; the blank after the comma is
    // trimmed.
    QStringList terms;
    for (const QString &column : columns.split(QLatin1Char(','))) {
        const QString c = column.trimmed();
        terms << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(c);
    }
    return QStringLiteral("WHEN ") + terms.join(QStringLiteral(" OR "));
}

// Only the columns the summary reads fire an update trigger, so that the import's finishing
// updates (ranks, flags, ratios) and the contact editors cost nothing here.
QList<TriggerDef> triggers()
{
    // These lists must name every column that rebuild reads from their tables. One left out could
    // change without its sums being dropped.
    const QString holdingColumns = QStringLiteral("stockCode, currentAnalyzeDate, certificateId, accountName, "
                                                  "holderId, totalCount, generalHoldingCount, creditHoldingCount");
    const QString typeColumns = QStringLiteral("certificateId, accountName, holderTypeCode");
    const QString infoColumns = QStringLiteral("holderId, regionName");
    // An updated holding may move to another stock or date, so its trigger drops the summary of
    // both the OLD and the NEW row.
    return {
        {QStringLiteral("trg_holdingSummary_holdingInsert"), QStringLiteral("INSERT"),
         QStringLiteral("holdingDetailTable"), dropDate("NEW")},
        {QStringLiteral("trg_holdingSummary_holdingDelete"), QStringLiteral("DELETE"),
         QStringLiteral("holdingDetailTable"), dropDate("OLD")},
        {QStringLiteral("trg_holdingSummary_holdingUpdate"), QStringLiteral("UPDATE OF ") + holdingColumns,
         QStringLiteral("holdingDetailTable"), dropDate("OLD") + QLatin1Char(' ') + dropDate("NEW"), holdingColumns},
        {QStringLiteral("trg_holdingSummary_typeInsert"), QStringLiteral("INSERT"), QStringLiteral("holderTypeTable"),
         kDropAll},
        {QStringLiteral("trg_holdingSummary_typeDelete"), QStringLiteral("DELETE"), QStringLiteral("holderTypeTable"),
         kDropAll},
        {QStringLiteral("trg_holdingSummary_typeUpdate"), QStringLiteral("UPDATE OF ") + typeColumns,
         QStringLiteral("holderTypeTable"), kDropAll, typeColumns},
        {QStringLiteral("trg_holdingSummary_infoInsert"), QStringLiteral("INSERT"), QStringLiteral("holderInfoTable"),
         kDropAll},
        {QStringLiteral("trg_holdingSummary_infoDelete"), QStringLiteral("DELETE"), QStringLiteral("holderInfoTable"),
         kDropAll},
        {QStringLiteral("trg_holdingSummary_infoUpdate"), QStringLiteral("UPDATE OF ") + infoColumns,
         QStringLiteral("holderInfoTable"), kDropAll, infoColumns},
    };
}

// The table's statement as the schema script writes it.
QString tableStatement()
{
    // Matches only a statement that begins with exactly these words; one written with IF NOT
    // EXISTS or a quoted name would not be found, and ensureSchema would then fail on a database
    // without the table.
    static const QRegularExpression re(QStringLiteral("^CREATE\\s+TABLE\\s+holdingSummaryTable\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    for (const QString &statement : dbSqlScript::splitStatements(dbSchema::schemaSql())) {
        if (re.match(statement).hasMatch())
            return statement;
    }
    return QString();
}

// Trigger name -> the table it hangs on. A renamed table takes its triggers along (the A+B
// conversion renames the holding table aside before it makes it again).
QMap<QString, QString> existingTriggers(QSqlDatabase db)
{
    // A failed query gives the same empty map as a database without triggers.
    QMap<QString, QString> tables;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger'"))) {
        while (query.next())
            tables.insert(query.value(0).toString(), query.value(1).toString());
    }
    return tables;
}

// Sums of a holding row h; a missing figure counts as 0 (as the statistics count it).
const char *const kSums = "SUM(IFNULL(NULLIF(h.totalCount, ''), 0)), SUM(IFNULL(NULLIF(h.generalHoldingCount, ''), 0)), "
                          "SUM(IFNULL(NULLIF(h.creditHoldingCount, ''), 0)), COUNT(h.holderId)";

} // namespace

QStringList dbHoldingSummary::triggerNames()
{
    QStringList names;
    for (const TriggerDef &t : triggers())
        names << t.name;
    return names;
}

bool dbHoldingSummary::ensureSchema(QSqlDatabase db)
{
    LOG_START("%s", "");
    DbTransaction unit(db);
    bool ok = unit.isActive();
    if (ok && !dbsql::tableExists(db, kTable)) {
        const QString create = tableStatement();
        ok = !create.isEmpty() && dbsql::exec(db, create);
    }
    // Runs on every call, also when the table was there before, so createSql has to accept an
    // index that already exists.
    for (const dbIndexDef &index : dbSchema::indexesOfTable(kTable))
        ok = ok && dbsql::exec(db, index.createSql);
    const QMap<QString, QString> existing = ok ? existingTriggers(db) : QMap<QString, QString>();
    bool created = false;
    for (const TriggerDef &t : triggers()) {
        // Only the name and the table are compared. A trigger whose body or column list is changed
        // here under the same name stays as it was in databases that already have it.
        if (!ok || existing.value(t.name) == t.table)
            continue;
        // A table that an older database lacks gets its trigger once the upgrade creates it.
        if (!dbsql::tableExists(db, t.table))
            continue;
        // The name exists but hangs on another table, as after a rename of holdingDetailTable.
        // Trigger names are unique in a database, so the old one must go before the new one is
        // made.
        if (existing.contains(t.name))
            ok = dbsql::exec(db, QStringLiteral("DROP TRIGGER %1").arg(t.name));
        ok = ok
            && dbsql::exec(db, QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 %4 BEGIN %5 END")
                                   .arg(t.name, t.event, t.table,
                                        t.columns.isEmpty() ? QString() : changedCondition(t.columns), t.body));
        created = true;
    }
    // Part of the same transaction as the new triggers, so no commit leaves them beside rows
    // written before they existed.
    if (ok && created)
        ok = dbsql::exec(db, QStringLiteral("DELETE FROM holdingSummaryTable"));
    ok = ok && unit.commit();
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

bool dbHoldingSummary::ready(QSqlDatabase db, const QString &stockCode, const QString &date)
{
    if (!dbsql::tableExists(db, kTable))
        return false;
    QSqlQuery query(db);
    // A failed query returns false without trying a rebuild; only a missing kind 0 row leads to
    // one.
    if (!dbsql::exec(query,
                     QStringLiteral("SELECT 1 FROM holdingSummaryTable WHERE stockCode = :stockCode "
                                    "AND currentAnalyzeDate = :date AND summaryKind = 0"),
                     {{":stockCode", stockCode}, {":date", date}}))
        return false;
    if (query.next())
        return true;
    // Ends the select before rebuild writes on the same connection.
    query.finish();
    return rebuild(db, stockCode, date);
}

bool dbHoldingSummary::rebuild(QSqlDatabase db, const QString &stockCode, const QString &date)
{
    LOG_START("Param:%s,%s", stockCode.toUtf8().constData(), date.toUtf8().constData());
    const QVariantMap values{{":stockCode", stockCode}, {":date", date}};
    DbTransaction unit(db);
    // The chain stops at the first failure, and its order matters: old rows go first, the kind 0
    // row comes last. A holding of 100 with types A and B adds 100 to both kind 1 rows, but only
    // once to the kind 2 row whose set holds both. Holdings without a type row enter neither. A
    // date with no holdings still gets its kind 0 row, so ready does not sum it again each time.
    bool ok = unit.isActive()
        && dbsql::exec(db,
                       QStringLiteral("DELETE FROM holdingSummaryTable WHERE stockCode = :stockCode "
                                      "AND currentAnalyzeDate = :date"),
                       values)
        && dbsql::exec(db,
                       QStringLiteral("INSERT INTO holdingSummaryTable (stockCode, currentAnalyzeDate, summaryKind, "
                                      "holderTypeCode, totalCount, generalHoldingCount, creditHoldingCount, holderCount) "
                                      "SELECT :stockCode, :date, 1, t.holderTypeCode, %1 "
                                      "FROM holdingDetailTable h INNER JOIN holderTypeTable t "
                                      "ON t.certificateId = h.certificateId AND t.accountName = h.accountName "
                                      "WHERE h.stockCode = :stockCode AND h.currentAnalyzeDate = :date "
                                      "GROUP BY t.holderTypeCode")
                           .arg(QLatin1String(kSums)),
                       values)
        // The type set of a holding is read once per holding (the sub-select in FROM keeps it
        // from being evaluated again for the grouping); its order does not matter, as readers
        // only ask whether a code is in it.
        && dbsql::exec(db,
                       QStringLiteral("INSERT INTO holdingSummaryTable (stockCode, currentAnalyzeDate, summaryKind, "
                                      "regionName, holderTypeSet, totalCount, generalHoldingCount, creditHoldingCount, "
                                      "holderCount) "
                                      "SELECT :stockCode, :date, 2, i.regionName, h.typeSet, %1 "
                                      "FROM (SELECT holderId, totalCount, generalHoldingCount, creditHoldingCount, "
                                      "  (SELECT IFNULL(GROUP_CONCAT(char(30) || t.holderTypeCode || char(31), ''), '') "
                                      "   FROM holderTypeTable t WHERE t.certificateId = d.certificateId "
                                      "   AND t.accountName = d.accountName) AS typeSet "
                                      "  FROM holdingDetailTable d WHERE d.stockCode = :stockCode "
                                      "  AND d.currentAnalyzeDate = :date AND EXISTS (SELECT 1 FROM holderTypeTable t "
                                      "  WHERE t.certificateId = d.certificateId AND t.accountName = d.accountName) "
                                      "  LIMIT -1) h "
                                      "INNER JOIN holderInfoTable i ON i.holderId = h.holderId "
                                      "GROUP BY i.regionName, h.typeSet")
                           .arg(QLatin1String(kSums)),
                       values)
        && dbsql::exec(db,
                       QStringLiteral("INSERT INTO holdingSummaryTable (stockCode, currentAnalyzeDate, summaryKind) "
                                      "VALUES (:stockCode, :date, 0)"),
                       values)
        && unit.commit();
    // Reached after a failure at any step, the commit included, so that a date is not left half
    // summed.
    if (!ok)
        unit.rollback();
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

QString dbHoldingSummary::typeSetCondition(const QStringList &typeCodes, QVariantMap &values)
{
    // No codes means no filter, not a filter that matches nothing.
    if (typeCodes.isEmpty())
        return QString();
    QStringList terms;
    for (int i = 0; i < typeCodes.size(); ++i) {
        // The index keeps the parameter names apart, and the caller's other entries in values
        // stay.
        const QString mark = QStringLiteral(":summaryType%1").arg(i);
        values.insert(mark, typeCodes.at(i));
        // The marks on both sides make the match exact: code 1 is not found in a set that holds
        // only 12.
        terms << QStringLiteral("instr(holderTypeSet, char(30) || %1 || char(31)) > 0").arg(mark);
    }
    // Begins with AND, so it must follow a condition in the caller's WHERE. The brackets keep the
    // OR terms together: two codes give one group, and a row matching both is still read once.
    return QStringLiteral(" AND (%1)").arg(terms.join(QStringLiteral(" OR ")));
}
