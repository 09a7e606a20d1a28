/*
 * Decides which schema steps and repairs a company database still needs and hands each to
 * dbUpdateDatabase, which does the SQL. updateDatabase reads the marks of applicationInfoTable
 * once, brings the tables in line with the template, runs the repairs whose mark is not "true",
 * and ends with the summed holdings. A new database goes another way: createDatabaseFromTemplate
 * makes the file, and once it is open markFreshCopy records the version and marks, so that those
 * repairs are passed over. The methods ending in Once read their mark afresh and return true when
 * there is nothing to do. No state is kept in the object; what carries over between calls is in
 * the database, g_workDb and g_appConfig.
 */
#include "DBSrc/cupdatedatabase.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/companyfile.h"
#include "DBSrc/dbholdingsummary.h"
#include "DBSrc/dbtransaction.h"
#include "DBSrc/dbupdatedatabase.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include "platform/files/durablefile.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {
const QString kTrue = QStringLiteral("true");

// A mark that was never written comes back from the map as an empty string and so counts as not
// done, as does any text other than exactly "true".
bool isDone(const QMap<QString, QString> &marks, const QString &mark)
{
    return marks.value(mark) == kTrue;
}
} // namespace

CUpdateDatabase::CUpdateDatabase(QObject *parent) : QObject(parent) {}

// Listed in the order updateDatabase works through them. IDNumberBugfix is not among them, because
// updateHolderIdAndIDNumberOnce handles that step.
QStringList CUpdateDatabase::repairMarks()
{
    return {QStringLiteral("groupBugfix"),         QStringLiteral("holderTypeBugfix"),
            QStringLiteral("holderIdBugfix"),      QStringLiteral("HolderRegionBugfix"),
            QStringLiteral("bStockDbTablefix"),    QStringLiteral("FilesUrlBugfix"),
            QStringLiteral("fixedHolderLabelBugfix"), QStringLiteral("fixedMaxGroupIdBugfix")};
}

// The two marks starting with "fixed" are left out: markFreshCopy passes fixedHolderLabelBugfix
// along with the labels themselves, and fixedMaxGroupIdBugfix is not written there, so
// updateDatabase still runs that step unless the template already carries the mark.
QStringList CUpdateDatabase::freshCopyMarks()
{
    return {QStringLiteral("groupBugfix"),        QStringLiteral("holderTypeBugfix"), QStringLiteral("holderIdBugfix"),
            QStringLiteral("HolderRegionBugfix"), QStringLiteral("IDNumberBugfix"),   QStringLiteral("bStockDbTablefix"),
            QStringLiteral("FilesUrlBugfix")};
}

QStringList CUpdateDatabase::getTableNameList(const QString &connection)
{
    auto db = std::make_unique<dbUpdateDatabase>();
    return db->getTableNameInDatabase(connection);
}

QString CUpdateDatabase::getFieldValue(const QString &fieldName)
{
    auto db = std::make_unique<dbUpdateDatabase>();
    return db->getFieldValueFromApplicationInfoTable(fieldName);
}

bool CUpdateDatabase::setFieldValue(const QString &fieldName, const QString &fieldValue)
{
    auto db = std::make_unique<dbUpdateDatabase>();
    return db->setFieldValueToApplicationInfoTable(fieldName, fieldValue);
}

bool CUpdateDatabase::dropAllViews(const QString &connection)
{
    auto db = std::make_unique<dbUpdateDatabase>();
    bool ok = true;
    // The names are read in full before the first drop. The drop stands left of &&, so one view
    // that fails does not keep the others from being tried; with no views the result is true.
    for (const QString &view : db->getViewNameInDatabase(connection))
        ok = db->dropView(view) && ok;
    return ok;
}

// workConnection has to name the same database as g_workDb: the transaction and the summary use
// g_workDb, while the table steps go by connection name. A failed step does not end the run; it
// only turns the result false, and the later steps and repairs are still tried.
bool CUpdateDatabase::updateDatabase(const QString &workConnection, const QString &templateConnection,
                                     const QStringList &templateTables)
{
    LOG_START("Param:%s,%s,%d", workConnection.toUtf8().constData(), templateConnection.toUtf8().constData(),
              int(templateTables.size()));
    auto db = std::make_unique<dbUpdateDatabase>();
    // Every mark below is taken from the state before this run.
    const QMap<QString, QString> marks = db->getApplicationInfoFromApplicationInfoTable(workConnection);
    const QString appVersion = marks.value(QStringLiteral("appVersion"));
    const bool converted = isDone(marks, QStringLiteral("bStockDbTablefix"));
    const QString programVersion = g_appConfig ? g_appConfig->version : QString();
    bool ok = true;

    if (compareVersion(programVersion, appVersion) == 1) {
        // One transaction for the schema steps: a step that fails is logged and the others
        // are kept (a failed statement does not undo the transaction).
        DbTransaction schemaUnit(g_workDb);
        // An empty template list has to count as a failure here: the loop below would run zero
        // times, nothing else would report it, and appVersion would be raised over a schema that
        // was never compared.
        bool schemaOk = !templateTables.isEmpty();
        if (templateTables.isEmpty())
            LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "the template database lists no tables; schema left as it is");
        // Views are dropped only until the A+B conversion is marked; afterwards they stay.
        if (!converted)
            schemaOk = dropAllViews(workConnection) && schemaOk;
        int k = 0;
        for (const QString &table : templateTables) {
            const QList<TableColumnInfo> workColumns = db->getTableStructure(table, workConnection);
            const QList<TableColumnInfo> templateColumns = db->getTableStructure(table, templateConnection);
            // A table without columns is one that does not exist, so it is created whole;
            // otherwise its columns are compared with the template's.
            if (workColumns.isEmpty())
                schemaOk = db->createTable(table, templateColumns, workConnection) && schemaOk;
            else
                schemaOk = db->updateTableColumn(table, workColumns, templateColumns, workConnection) && schemaOk;
            // After the A+B conversion the standard indexes stay as they are; the hot-path
            // indexes are still made sure of.
            schemaOk = db->createTableIndex(table, workConnection, !converted) && schemaOk;
            // Rows follow structure: these tables are filled only after the table and its columns
            // have been brought up to date. holderGroupMst is the one that is handed no rows from
            // the template.
            if (table == QLatin1String("holderTypeMst"))
                schemaOk = db->updateHolderTypeMstData(workConnection, db->getHolderTypeMstData(templateConnection)) && schemaOk;
            else if (table == QLatin1String("regionTable"))
                schemaOk = db->updateRegionTableData(workConnection, db->getRegionTableData(templateConnection)) && schemaOk;
            else if (table == QLatin1String("holderGroupMst"))
                schemaOk = db->updateHolderGroupMstData(workConnection) && schemaOk;
            else if (table == QLatin1String("commonCodeTable"))
                schemaOk = db->updateCommonCodeTableData(workConnection, db->getCommonCodeTableData(templateConnection)) && schemaOk;
            // Counts from 1 in both branches, so three template tables give 1, 2, 3 whether or not
            // an upgrade was due.
            emit tableDone(++k);
        }
        schemaOk = db->clearFundProductInfoTable() && schemaOk;
        // commit() stands on the left so that it is called even after a failed step; with the
        // operands swapped, one failure would leave the successful steps uncommitted.
        schemaOk = schemaUnit.commit() && schemaOk;
        // The version is recorded only when the schema is complete, so that an upgrade that
        // failed part-way is tried again at the next login.
        if (schemaOk)
            schemaOk = db->setFieldValueToApplicationInfoTable(QStringLiteral("appVersion"), programVersion);
        ok = schemaOk;
    } else {
        // A table whose rows are a cache or come from the service again, missing from a database
        // at the program's version, is made again (the checks at open let nothing else through).
        const QStringList auxiliary = companyfile::auxiliaryTables();
        for (int k = 1; k <= templateTables.size(); ++k) {
            const QString &table = templateTables.at(k - 1);
            // holdingSummaryTable is passed over because ensureSchema makes it at the end of this
            // method, together with its triggers.
            if (auxiliary.contains(table) && table != QLatin1String("holdingSummaryTable")
                && db->getTableStructure(table, workConnection).isEmpty()) {
                LOG_WRITE_LEVEL(LOG_WARN, LOG_TAG_PROCESS, "table %s is missing; it is made again from the template",
                                table.toUtf8().constData());
                // The index is tried only if the table could be created, and ok comes last so that
                // an earlier failure does not prevent the attempt.
                ok = db->createTable(table, db->getTableStructure(table, templateConnection), workConnection)
                     && db->createTableIndex(table, workConnection, !converted) && ok;
            }
            emit tableDone(k);
        }
    }

    const QString companyCode = g_appConfig ? g_appConfig->companyCode : QString();
    // The repairs also run when the schema steps failed. Each is judged by the marks read at the
    // start, and all but the conversion are given the name of their mark to write.
    if (!isDone(marks, QStringLiteral("groupBugfix")))
        ok = db->resetHolderGroupDetailTable(QStringLiteral("groupBugfix")) && ok;
    if (!isDone(marks, QStringLiteral("holderTypeBugfix")))
        ok = db->resetHolderTypeTable(QStringLiteral("holderTypeBugfix")) && ok;
    if (!isDone(marks, QStringLiteral("holderIdBugfix")))
        ok = db->updateHolderId(QStringLiteral("holderIdBugfix")) && ok;
    if (!isDone(marks, QStringLiteral("HolderRegionBugfix")))
        ok = db->setHolderRegion(QStringLiteral("HolderRegionBugfix")) && ok;
    // The first phase gets no mark name; bStockDbTablefix is passed only to the second phase, in
    // changeDatabaseToABStockAfterOnce.
    if (!converted)
        ok = db->changeDatabaseToABStock(companyCode, workConnection, templateConnection) && ok;
    if (!isDone(marks, QStringLiteral("FilesUrlBugfix")))
        ok = db->setFilesUrl(workConnection, templateConnection, QStringLiteral("FilesUrlBugfix")) && ok;
    if (!isDone(marks, QStringLiteral("fixedHolderLabelBugfix")))
        ok = db->insertFixedHolderLabels(QStringLiteral("fixedHolderLabelBugfix")) && ok;
    if (!isDone(marks, QStringLiteral("fixedMaxGroupIdBugfix")))
        ok = db->insertFixedMaxGroupId(QStringLiteral("fixedMaxGroupIdBugfix")) && ok;
    // At every opening: the summed holdings and their triggers (the steps above may rebuild the
    // tables the triggers hang on, and a database written by an earlier version has neither).
    ok = dbHoldingSummary::ensureSchema(g_workDb) && ok;
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

// An existing target gives false and stays untouched. The new file gets its final name only in the
// last step, so a copy that breaks off leaves nothing under that name.
bool CUpdateDatabase::createDatabaseFromTemplate(const QString &templatePath, const QString &target)
{
    LOG_START("Param:%s,%s", templatePath.toUtf8().constData(), target.toUtf8().constData());
    bool ok = false;
    if (!QFile::exists(target)) {
        // Whole and on the disk before it takes the company's name.
        const QString partial = companyfile::partialPath(target);
        // A partial file left by an interrupted run is cleared first.
        QFile::remove(partial);
        const qint64 size = QFileInfo(templatePath).size();
        // A missing template has size 0 and fails at once. A template of 40960 bytes of which
        // 36864 were copied fails the comparison and is not renamed. The second look at target
        // catches a file that appeared during the copy.
        ok = size > 0 && durablefile::copy(templatePath, partial) == size && !QFile::exists(target)
             && durablefile::replaceByRename(partial, target);
        // After a successful rename there is nothing left to remove; after a failure this clears
        // the incomplete copy.
        QFile::remove(partial);
    }
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

bool CUpdateDatabase::markFreshCopy()
{
    auto db = std::make_unique<dbUpdateDatabase>();
    DbTransaction unit(g_workDb);
    // Unlike the upgrade, each step here runs only if all before it succeeded, and a failure skips
    // the commit: a version without its marks would send a new database through the repairs.
    bool ok = unit.isActive()
              && db->setFieldValueToApplicationInfoTable(QStringLiteral("appVersion"),
                                                         g_appConfig ? g_appConfig->version : QString());
    for (const QString &mark : freshCopyMarks())
        ok = ok && db->setFieldValueToApplicationInfoTable(mark, kTrue);
    ok = ok && db->insertFixedHolderLabels(QStringLiteral("fixedHolderLabelBugfix"));
    return ok && unit.commit();
}

// The connection has to be that of g_workDb, on which the summary is made again. That happens only
// after a successful conversion.
bool CUpdateDatabase::changeDatabaseToABStockAfterOnce(const QString &connection)
{
    auto db = std::make_unique<dbUpdateDatabase>();
    if (isDone(db->getApplicationInfoFromApplicationInfoTable(connection), QStringLiteral("bStockDbTablefix")))
        return true;
    const QString companyCode = g_appConfig ? g_appConfig->companyCode : QString();
    // The conversion rebuilds the holding tables, which drops the summary's triggers with them.
    return db->changeDatabaseToABStockAfter(companyCode, connection, QStringLiteral("bStockDbTablefix"))
        && dbHoldingSummary::ensureSchema(g_workDb);
}

bool CUpdateDatabase::changeDatabaseToAdvanceSearchOnce(const QString &connection)
{
    auto db = std::make_unique<dbUpdateDatabase>();
    if (isDone(db->getApplicationInfoFromApplicationInfoTable(connection), QStringLiteral("advanceSearchDbTablefix")))
        return true;
    // The A code comes before the B code, and an empty one is left out, so a company with only A
    // shares passes a list of one.
    QStringList codes;
    if (g_appConfig) {
        if (!g_appConfig->aShareCode.isEmpty())
            codes.append(g_appConfig->aShareCode);
        if (!g_appConfig->bShareCode.isEmpty())
            codes.append(g_appConfig->bShareCode);
    }
    return db->changeDatabaseToAdvanceSearchFor(codes, QStringLiteral("advanceSearchDbTablefix"));
}

// Passes no mark name and checks none, so the call goes through each time, unlike the marked step
// in updateDatabase.
bool CUpdateDatabase::insertFixedHolderLabels()
{
    auto db = std::make_unique<dbUpdateDatabase>();
    return db->insertFixedHolderLabels();
}

// The unconditional form: neither the board nor IDNumberBugfix is looked at.
bool CUpdateDatabase::updateHolderIdAndIDNumber()
{
    auto db = std::make_unique<dbUpdateDatabase>();
    return db->updateHolderIdAndIDNumber();
}

bool CUpdateDatabase::updateHolderIdAndIDNumberOnce()
{
    const QString plate = g_appConfig ? g_appConfig->belongsPlate : QString();
    // For other boards, or without a configuration, the step counts as done but no mark is
    // written, so it would still run if the company's board later became one of these three.
    if (plate != QLatin1String("00") && plate != QLatin1String("01") && plate != QLatin1String("02"))
        return true;
    auto db = std::make_unique<dbUpdateDatabase>();
    if (db->getFieldValueFromApplicationInfoTable(QStringLiteral("IDNumberBugfix")) == kTrue)
        return true;
    return db->updateHolderIdAndIDNumber(QStringLiteral("IDNumberBugfix"));
}
