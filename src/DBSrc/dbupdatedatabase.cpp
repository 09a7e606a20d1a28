/*
 * Supplies the steps that bring the work database up to the template's structure and reference
 * data. Readers take a connection name and return columns, names or rows; the writing methods
 * change g_workDb whatever name they get, and use that name for the log alone. runUnit ties a step
 * to its done mark in applicationInfoTable, so that both are committed or neither is. Scopes
 * opened inside a step, as in replaceRows, nest in that unit. Columns have to be added before
 * createTableIndex runs, because it passes over an index whose columns are missing.
 */
#include "DBSrc/dbupdatedatabase.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbtransaction.h"
#include "DBSrc/schema/dbschema.h"
#include "DBSrc/schema/sqlscript.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Indexes of earlier versions that the upgrade removes, per table.
const QMap<QString, QStringList> &retiredIndexes()
{
    // Built once, on the first call. Table names are matched with their case, and a table without
    // an entry gives an empty list, so nothing is dropped for it.
    static const QMap<QString, QStringList> map{
        {QStringLiteral("analyzeFileTable"), {QStringLiteral("index_Date_AnalyzeFileTable")}},
        {QStringLiteral("creditDetailTable"),
         {QStringLiteral("index_Date_creditDetailTable"), QStringLiteral("index_holderIdAndDate_creditDetailTable")}},
        {QStringLiteral("focusHolderTable"), {QStringLiteral("index_holderId_focusHolderTable")}},
        {QStringLiteral("holderGroupDetailTable"), {QStringLiteral("index_holderId_holderGroupDetailTable")}},
        {QStringLiteral("holderInfoTable"),
         {QStringLiteral("index_holderId_holderInfoTable"), QStringLiteral("index_IdAndName_holderInfoTable"),
          QStringLiteral("index_RegionName_holderInfoTable"), QStringLiteral("index_NameAndAddress_holderInfoTable")}},
        {QStringLiteral("holderTypeTable"), {QStringLiteral("index_holderId_holderTypeTable")}},
        {QStringLiteral("holdingDetailTable"),
         {QStringLiteral("index_holderIdAndDate_holdingDetailTable"), QStringLiteral("index_date_holdingDetailTable")}},
        {QStringLiteral("regionTable"), {QStringLiteral("regionCode_index_regionTable")}},
        {QStringLiteral("sharesChangeTable"), {QStringLiteral("changDateIdx")}},
        {QStringLiteral("tradMtMarginTable"), {QStringLiteral("TRADEDATE_IDX")}},
        {QStringLiteral("wkSelectedHolderDetailTable"), {QStringLiteral("index_holderId_wk")}},
    };
    return map;
}

// Gives a count as text, so that the log lines can use %s whatever the width of qsizetype.
QByteArray num(qsizetype n)
{
    return QByteArray::number(static_cast<qlonglong>(n));
}

} // namespace

dbUpdateDatabase::dbUpdateDatabase(QObject *parent) : QObject(parent) {}

// Any name other than exactly "template", an empty or misspelt one included, selects the work
// database.
QSqlDatabase dbUpdateDatabase::connectionByName(const QString &connection)
{
    return connection == QLatin1String("template") ? g_templateDb : g_workDb;
}

QStringList dbUpdateDatabase::abStockTables()
{
    return {QStringLiteral("analyzeFileTable"),   QStringLiteral("focusHolderTable"),
            QStringLiteral("holderGroupMst"),     QStringLiteral("holdingDetailTable"),
            QStringLiteral("holdingTotalInfoTable"), QStringLiteral("sharesChangeTable"),
            QStringLiteral("creditDetailTable")};
}

// Runs body and writes the mark in the same transaction. If body succeeds but the mark cannot be
// written, the work of body is undone too, so a stored mark means that its step was committed. An
// empty doneMark writes no mark. Inside a transaction that is already open, the commit just
// releases a savepoint, and the outer scope decides whether the work lasts.
bool dbUpdateDatabase::runUnit(const char *operation, const QString &doneMark, const std::function<bool()> &body)
{
    LOG_START("Param:%s", doneMark.toUtf8().constData());
    DbTransaction unit(g_workDb);
    // body is not called when the scope could not begin, since its writes would then have no
    // transaction to undo them.
    bool ok = unit.isActive() && body();
    if (ok && !doneMark.isEmpty())
        ok = writeMark(doneMark, QStringLiteral("true"));
    if (ok)
        ok = unit.commit();
    else
        unit.rollback();
    if (!ok)
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "%s failed and was undone", operation);
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

// Opens no scope of its own, so the mark belongs to the caller's transaction. OR REPLACE
// overwrites an earlier value by way of a unique key on fieldName.
bool dbUpdateDatabase::writeMark(const QString &fieldName, const QString &fieldValue)
{
    return dbsql::exec(g_workDb,
                       QStringLiteral("INSERT OR REPLACE INTO applicationInfoTable (fieldName, fieldValue) "
                                      "VALUES (:fieldName, :fieldValue)"),
                       {{QStringLiteral(":fieldName"), fieldName}, {QStringLiteral(":fieldValue"), fieldValue}});
}

// ---------------------------------------------------------------------------------------
// applicationInfoTable

QMap<QString, QString> dbUpdateDatabase::getApplicationInfoFromApplicationInfoTable(const QString &connection)
{
    LOG_START("Param:%s", connection.toUtf8().constData());
    QMap<QString, QString> map;
    QSqlQuery query(connectionByName(connection));
    // The table is looked for first, so a database without it gives an empty map and no failed
    // statement.
    if (dbsql::tableExists(connectionByName(connection), QStringLiteral("applicationInfoTable"))
        && dbsql::exec(query, QStringLiteral("SELECT fieldName, fieldValue FROM applicationInfoTable"))) {
        // Names are trimmed before they become keys: two stored names that differ just in outer
        // blanks share one entry, and the one read last wins.
        while (query.next())
            map.insert(query.value(0).toString().trimmed(), query.value(1).toString().trimmed());
    }
    LOG_END("Return:%s", num(map.size()).constData());
    return map;
}

// An empty result can mean a missing table, a failed query, a missing field or an empty value. The
// name must equal the stored one exactly, whereas the map reader above trims stored names.
QString dbUpdateDatabase::getFieldValueFromApplicationInfoTable(const QString &fieldName)
{
    LOG_START("Param:%s", fieldName.toUtf8().constData());
    QString value;
    QSqlQuery query(g_workDb);
    if (dbsql::tableExists(g_workDb, QStringLiteral("applicationInfoTable"))
        && dbsql::exec(query, QStringLiteral("SELECT fieldValue FROM applicationInfoTable WHERE fieldName = :fieldName"),
                    {{QStringLiteral(":fieldName"), fieldName}})
        && query.next())
        value = query.value(0).toString().trimmed();
    LOG_END("Return:%s", value.toUtf8().constData());
    return value;
}

bool dbUpdateDatabase::setFieldValueToApplicationInfoTable(const QString &fieldName, const QString &fieldValue)
{
    LOG_START("Param:%s,%s", fieldName.toUtf8().constData(), fieldValue.toUtf8().constData());
    // Needed as a separate check because the scope below is deferred, and a deferred scope begins
    // even when the database is marked damaged.
    if (dbhealth::writesRefused(g_workDb, "application field")) {
        LOG_END("Return:%s", "refused");
        return false;
    }
    DbTransaction unit(g_workDb);
    // When the mark cannot be written, commit() is not reached and the destructor of unit rolls
    // back.
    const bool ok = unit.isActive() && writeMark(fieldName, fieldValue) && unit.commit();
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

// ---------------------------------------------------------------------------------------
// Structure

static QStringList namesOfKind(const QSqlDatabase &db, const QString &kind)
{
    QStringList names;
    QSqlQuery query(db);
    // sqlite_master also lists SQLite's own tables, such as sqlite_sequence, so callers that walk
    // the tables can meet them.
    if (dbsql::exec(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type = :type ORDER BY name"),
                    {{QStringLiteral(":type"), kind}})) {
        while (query.next())
            names.append(query.value(0).toString());
    }
    return names;
}

// Names of the tables or views of an open connection, logged as the upgrade's readers are.
static QStringList namesOfConnection(const QString &connection, const QString &kind)
{
    LOG_START("Param:%s,%s", connection.toUtf8().constData(), kind.toUtf8().constData());
    const QSqlDatabase db = dbUpdateDatabase::connectionByName(connection);
    // A closed connection gives an empty list, the same answer as an open database that has
    // nothing of this kind.
    const QStringList names = db.isOpen() ? namesOfKind(db, kind) : QStringList();
    LOG_END("Return:%s", num(names.size()).constData());
    return names;
}

QStringList dbUpdateDatabase::getTableNameInDatabase(const QString &connection)
{
    return namesOfConnection(connection, QStringLiteral("table"));
}

QStringList dbUpdateDatabase::getViewNameInDatabase(const QString &connection)
{
    return namesOfConnection(connection, QStringLiteral("view"));
}

// A view that is already gone counts as dropped. SQL cannot bind an identifier, so the name is
// pasted between double quotes and must not contain one itself.
bool dbUpdateDatabase::dropView(const QString &view)
{
    LOG_START("Param:%s", view.toUtf8().constData());
    // View names come from sqlite_master of the work database.
    const bool ok = dbsql::exec(g_workDb, QStringLiteral("DROP VIEW IF EXISTS \"%1\"").arg(view));
    LOG_END("%s", "");
    return ok;
}

QList<TableColumnInfo> dbUpdateDatabase::getTableStructure(const QString &table, const QString &connection)
{
    LOG_START("Param:%s,%s", table.toUtf8().constData(), connection.toUtf8().constData());
    QList<TableColumnInfo> columns;
    QSqlQuery query(connectionByName(connection));
    // Table names come from sqlite_master or the program's own lists.
    if (query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) {
        while (query.next()) {
            TableColumnInfo c;
            c.cid = query.value(0).toString();
            c.name = query.value(1).toString();
            c.type = query.value(2).toString();
            c.notnull = query.value(3).toString();
            // No default arrives as NULL and becomes "", which the statement builders read as "no
            // DEFAULT clause". A default of the empty string arrives as two quote characters and
            // is therefore kept.
            c.dflt_value = query.value(4).toString();
            // "0" for a column outside the primary key, otherwise its position in the key counted
            // from 1.
            c.pk = query.value(5).toString();
            columns.append(c);
        }
    }
    LOG_END("Return:%s", num(columns.size()).constData());
    return columns;
}

// Returns 1 when a column of that name agrees in every compared property, -1 when the name exists
// but something differs, and 0 when the name is absent. Test against 0 to ask whether the column
// exists. All comparisons respect case.
int dbUpdateDatabase::hasColumn(const TableColumnInfo &column, const QList<TableColumnInfo> &columns)
{
    for (const TableColumnInfo &c : columns) {
        if (c.name != column.name)
            continue;
        // The position in the key does not matter, just membership: "1" and "2" count as equal,
        // "0" and "1" do not.
        const bool samePk = c.pk == column.pk
                            || (c.pk != QLatin1String("0") && column.pk != QLatin1String("0"));
        return (c.type == column.type && c.notnull == column.notnull && c.dflt_value == column.dflt_value && samePk)
                   ? 1
                   : -1;
    }
    return 0;
}

// Builds the statement from the table_info values. For table T with a key column id (TEXT, NOT
// NULL) and a column n (INTEGER, default 0) it gives: CREATE TABLE T (id TEXT NOT NULL,n INTEGER
// DEFAULT 0, CONSTRAINT sqlite_autoindex_T_1 PRIMARY KEY (id)); Names go in unquoted, so they must
// be plain identifiers.
QString dbUpdateDatabase::createTableStatement(const QString &table, const QList<TableColumnInfo> &columns)
{
    QString sql = QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (");
    QString keys;
    for (const TableColumnInfo &c : columns) {
        sql += c.name + QLatin1Char(' ') + c.type + QLatin1Char(' ');
        if (c.notnull == QLatin1String("1"))
            sql += QStringLiteral("NOT NULL");
        if (!c.dflt_value.isEmpty()) {
            // SQLite accepts an expression such as date('now') as a default just inside
            // parentheses, and table_info reports it without them, so they are put back here.
            if (c.type.compare(QLatin1String("date"), Qt::CaseInsensitive) == 0)
                sql += QStringLiteral(" DEFAULT (") + c.dflt_value + QStringLiteral("),");
            else
                sql += QStringLiteral(" DEFAULT ") + c.dflt_value + QLatin1Char(',');
        } else {
            sql += QLatin1Char(',');
        }
        if (c.pk != QLatin1String("0") && !c.pk.isEmpty())
            keys += c.name + QLatin1Char(',');
    }
    // Each column leaves a comma behind. With a key, the constraint follows the last one; without
    // a key, that comma has to be cut off or the statement would not parse.
    if (!keys.isEmpty()) {
        keys.chop(1);
        sql += QStringLiteral(" CONSTRAINT sqlite_autoindex_") + table + QStringLiteral("_1 PRIMARY KEY (") + keys
               + QLatin1Char(')');
    } else {
        sql.chop(1);
    }
    sql += QStringLiteral(");");
    return sql;
}

// Unlike createTableStatement, this leaves the column's pk value out, because SQLite cannot add a
// primary key column to an existing table.
QString dbUpdateDatabase::addColumnStatement(const QString &table, const TableColumnInfo &c)
{
    QString sql = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + c.name + QLatin1Char(' ') + c.type;
    if (c.notnull == QLatin1String("1"))
        sql += QStringLiteral(" NOT NULL ");
    if (!c.dflt_value.isEmpty()) {
        if (c.type.compare(QLatin1String("date"), Qt::CaseInsensitive) == 0)
            sql += QStringLiteral(" DEFAULT (") + c.dflt_value + QStringLiteral(");");
        else
            sql += QStringLiteral(" DEFAULT ") + c.dflt_value + QLatin1Char(';');
    } else {
        sql += QLatin1Char(';');
    }
    return sql;
}

bool dbUpdateDatabase::createTable(const QString &table, const QList<TableColumnInfo> &columns,
                                   const QString &connection)
{
    LOG_START("Param:%s,%s", table.toUtf8().constData(), connection.toUtf8().constData());
    // No columns means that the structure could not be read or the source has no such table; the
    // result is then false and no SQL runs.
    const bool ok = !columns.isEmpty() && dbsql::exec(g_workDb, createTableStatement(table, columns));
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

bool dbUpdateDatabase::updateTableColumn(const QString &table, const QList<TableColumnInfo> &workColumns,
                                         const QList<TableColumnInfo> &templateColumns, const QString &connection)
{
    LOG_START("Param:%s,%s", table.toUtf8().constData(), connection.toUtf8().constData());
    bool ok = true;
    for (const TableColumnInfo &c : templateColumns) {
        // Both 1 and -1 mean that the name is taken, so just a missing column goes on to be added.
        if (hasColumn(c, workColumns) != 0)
            continue; // present; a column that differs from the template is never altered
        if (c.notnull == QLatin1String("1") && c.dflt_value.isEmpty()) {
            // SQLite cannot add a NOT NULL column without a default; the tables that have such
            // columns (the group tables) are rebuilt by their repairs instead.
            LOG_PROCESS("skipped NOT NULL column %s.%s", table.toUtf8().constData(), c.name.toUtf8().constData());
            // A skipped column leaves ok as it is: the caller may get true although the column is
            // still missing, and the log has the only trace.
            continue;
        }
        // SQLite appends the new column at the end of the table, so its place can differ from the
        // template's; code should read such columns by name. A failure does not stop the loop, and
        // the remaining columns are still tried.
        if (!dbsql::exec(g_workDb, addColumnStatement(table, c)))
            ok = false;
    }
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

// With standardIndexes false, the retired indexes stay and the definitions marked standard are
// passed over; the other definitions are created in either case. Failures are collected, so one
// bad index does not keep the rest from being made.
bool dbUpdateDatabase::createTableIndex(const QString &table, const QString &connection, bool standardIndexes)
{
    LOG_START("Param:%s,%s", table.toUtf8().constData(), connection.toUtf8().constData());
    bool ok = true;
    if (standardIndexes) {
        for (const QString &index : retiredIndexes().value(table)) {
            if (!dbsql::exec(g_workDb, QStringLiteral("DROP INDEX IF EXISTS ") + index))
                ok = false;
        }
    }
    // An index that exists already is skipped on purpose (IF NOT EXISTS), and so is one whose
    // columns the table does not have yet (a table that waits for its rebuild).
    for (const dbIndexDef &def : dbSchema::indexesOfTable(table)) {
        if (def.standard && !standardIndexes)
            continue;
        bool columnsPresent = true;
        // The column list is split at commas and trimmed, so "a, b" checks a and b. A single
        // missing column rules the index out.
        for (const QString &column : def.columns.split(QLatin1Char(',')))
            columnsPresent = columnsPresent && dbsql::columnExists(g_workDb, table, column.trimmed());
        if (!columnsPresent) {
            LOG_PROCESS("index %s skipped: columns missing", def.name.toUtf8().constData());
            // Passing over an index does not count as a failure, so this method has to run again
            // once the table has its columns.
            continue;
        }
        if (!dbsql::exec(g_workDb, def.createSql))
            ok = false;
    }
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

// Creates the views of the schema script that the work database lacks. An existing view keeps its
// definition even when the script's differs, so a changed view has to go through dropView first.
bool dbUpdateDatabase::createViews()
{
    bool ok = true;
    const QStringList existing = namesOfKind(g_workDb, QStringLiteral("view"));
    // The view name must follow CREATE VIEW directly and unquoted, since the first word there is
    // taken as the name. A statement that does not start this way is skipped as not being a view.
    static const QRegularExpression re(QStringLiteral("^CREATE\\s+VIEW\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &statement : dbSqlScript::splitStatements(dbSchema::schemaSql())) {
        const QRegularExpressionMatch m = re.match(statement);
        if (!m.hasMatch())
            continue;
        const QString name = m.captured(1);
        if (existing.contains(name))
            continue;
        if (!dbsql::exec(g_workDb, statement))
            ok = false;
    }
    return ok;
}

// ---------------------------------------------------------------------------------------
// Reference tables

static QList<QStringList> readRows(const QSqlDatabase &db, const QString &sql, int columns)
{
    QList<QStringList> rows;
    QSqlQuery query(db);
    // A closed database or a failed query gives an empty list, which looks the same as an empty
    // table.
    if (!db.isOpen() || !dbsql::exec(query, sql))
        return rows;
    while (query.next()) {
        // Each row gets exactly as many entries as columns says, so that number must equal the
        // count of selected columns. A NULL becomes an empty string.
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i).toString());
        rows.append(row);
    }
    return rows;
}

QList<QStringList> dbUpdateDatabase::getHolderTypeMstData(const QString &connection)
{
    LOG_START("Param:%s", connection.toUtf8().constData());
    // The rows come from the template database whatever name is passed; the same holds for the two
    // readers below.
    Q_UNUSED(connection)
    const auto rows = readRows(g_templateDb, QStringLiteral("SELECT typeCode, typeName FROM holderTypeMst ORDER BY typeCode"), 2);
    LOG_END("Return:%s", num(rows.size()).constData());
    return rows;
}

QList<QStringList> dbUpdateDatabase::getRegionTableData(const QString &connection)
{
    LOG_START("Param:%s", connection.toUtf8().constData());
    Q_UNUSED(connection)
    const auto rows = readRows(
        g_templateDb, QStringLiteral("SELECT regionCode, regionName, regionNameAlias FROM regionTable ORDER BY regionCode"), 3);
    LOG_END("Return:%s", num(rows.size()).constData());
    return rows;
}

QList<QStringList> dbUpdateDatabase::getCommonCodeTableData(const QString &connection)
{
    // Rows are read in rowid order and replaceRows inserts them in list order, so the work table
    // takes over the template's sequence.
    LOG_START("Param:%s", connection.toUtf8().constData());
    Q_UNUSED(connection)
    const auto rows = readRows(
        g_templateDb,
        QStringLiteral("SELECT classifyCode, classifyName, projectCode, projectName FROM commonCodeTable ORDER BY rowid"), 4);
    LOG_END("Return:%s", num(rows.size()).constData());
    return rows;
}

// Swaps the whole content of a table for the given rows. An empty list empties the table and still
// returns true, so a caller should make sure that its rows were really read before passing them
// on.
bool dbUpdateDatabase::replaceRows(const QString &table, const QStringList &columns, const QList<QStringList> &rows)
{
    // Each return before commit() rolls this scope back, which also restores the rows removed by
    // the DELETE.
    DbTransaction unit(g_workDb);
    if (!unit.isActive() || !dbsql::exec(g_workDb, QStringLiteral("DELETE FROM ") + table))
        return false;
    // The placeholders are the column names with a colon in front. For holderTypeMst the statement
    // becomes INSERT INTO holderTypeMst (typeCode,typeName) VALUES (:typeCode,:typeName), prepared
    // once and bound anew for each row.
    QStringList placeholders;
    for (const QString &c : columns)
        placeholders.append(QLatin1Char(':') + c);
    QSqlQuery insert(g_workDb);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
    if (!insert.prepare(sql)) {
        dbsql::logFailure(sql, insert.lastError().text());
        return false;
    }
    for (const QStringList &row : rows) {
        // Values are matched to columns by position. value(i) gives a null string when a row is
        // too short, and surplus entries are ignored.
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(placeholders.at(i), row.value(i));
        if (!dbsql::execPrepared(insert))
            return false;
    }
    return unit.commit();
}

bool dbUpdateDatabase::updateHolderTypeMstData(const QString &connection, const QList<QStringList> &rows)
{
    LOG_START("Param:%s", connection.toUtf8().constData());
    // The column order must stay that of the SELECT in getHolderTypeMstData, because the rows
    // carry no names; the next two methods depend on their readers in the same way.
    const bool ok = replaceRows(QStringLiteral("holderTypeMst"), {QStringLiteral("typeCode"), QStringLiteral("typeName")}, rows);
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

bool dbUpdateDatabase::updateRegionTableData(const QString &connection, const QList<QStringList> &rows)
{
    LOG_START("Param:%s", connection.toUtf8().constData());
    const bool ok = replaceRows(QStringLiteral("regionTable"),
                                {QStringLiteral("regionCode"), QStringLiteral("regionName"), QStringLiteral("regionNameAlias")},
                                rows);
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

bool dbUpdateDatabase::updateCommonCodeTableData(const QString &connection, const QList<QStringList> &rows)
{
    LOG_START("Param:%s", connection.toUtf8().constData());
    const bool ok = replaceRows(QStringLiteral("commonCodeTable"),
                                {QStringLiteral("classifyCode"), QStringLiteral("classifyName"),
                                 QStringLiteral("projectCode"), QStringLiteral("projectName")},
                                rows);
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

// Resets deleteFlg for group '01' where it is '1'. When no row matches, the UPDATE changes nothing
// and the result is still true, so the step can be repeated.
bool dbUpdateDatabase::updateHolderGroupMstData(const QString &connection)
{
    LOG_START("Param:%s", connection.toUtf8().constData());
    const bool ok = dbsql::exec(g_workDb, QStringLiteral("UPDATE holderGroupMst SET deleteFlg = '0' "
                                                         "WHERE groupId = '01' AND deleteFlg = '1'"));
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}
