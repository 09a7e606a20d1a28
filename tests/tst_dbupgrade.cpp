// Upgrade of company databases written by earlier versions: schema, repairs, A+B conversion.
#include "DBSrc/companyfile.h"
#include "DBSrc/cupdatedatabase.h"
#include "DBSrc/dbholdingsummary.h"
#include "DBSrc/dbupdatedatabase.h"
#include "DBSrc/schema/dbschema.h"
#include "InterfaceHttps/companydatabase.h"
#include "InterfaceHttps/loginchain.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "fixtures/companydb.h"
#include "fixtures/cutoffvfs.h"
#include "fixtures/dblock.h"
#include "testutil/testutil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

using fixtures::scalar;

namespace {

// A company database from the schema with appVersion `version` (none when empty) and one holder
// named `marker`, then `sql` run on it.
bool writeCompanyDatabase(const QString &path, const QString &version, const QString &marker, const QStringList &sql = {})
{
    QString error;
    if (!fixtures::buildFreshCompanyDatabase(path, &error))
        return false;
    // The result is carried in ok rather than returned early, so that the connection is closed and
    // removed on failure too.
    bool ok = false;
    {
        // The inner block ends the life of db and q before removeDatabase() is called on their
        // connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture_company"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        if (ok && !version.isEmpty()) {
            q.prepare(QStringLiteral("INSERT INTO applicationInfoTable (fieldName, fieldValue) VALUES ('appVersion', ?)"));
            q.addBindValue(version);
            ok = q.exec();
        }
        if (ok) {
            // The certificate id 'M' is a fixed key: growingWrite() renames this holder, and
            // checksAtOpen reads its name to tell which of several files was opened.
            q.prepare(QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES ('M', ?, 1)"));
            q.addBindValue(marker);
            ok = q.exec();
        }
        // After the first failure the remaining statements are skipped, as && does not call exec()
        // once ok is false.
        for (const QString &statement : sql)
            ok = ok && q.exec(statement);
        // Replacing the query releases its statement, which would otherwise still be in use when
        // the connection closes.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture_company"));
    return ok;
}

// A write that grows a company database by about 600 KB and renames the marker holder: what an
// import does to the file, in small.
QStringList growingWrite()
{
    // The recursive query counts from 1 to 600 and stores 1000 random bytes for each number, about
    // 600 KB. The new holder name is what betrays a write that was not rolled back: a row of
    // checksAtOpen that expects 现用 would read 写入中.
    return {QStringLiteral("CREATE TABLE padding (v)"),
            QStringLiteral("INSERT INTO padding WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                           "SELECT randomblob(1000) FROM n"),
            QStringLiteral("UPDATE holderInfoTable SET accountName = '写入中' WHERE certificateId = 'M'")};
}

// Creates the file or replaces what it held. Empty input is a success and leaves a file of 0
// bytes, which the states with an empty database rely on.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray digestOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<none>");
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, so each row starts from a new folder
// and builds its own work database. Most tests follow one path: a fixture writes the file,
// openConnections() makes the "work" and "template" connections, login() runs the upgrade, and
// queries on g_workDb check the result. checksAtOpen goes another way: it lays files into the real
// company folder and lets LoginChain open them.
class TestDbUpgrade : public QObject
{
    Q_OBJECT

private:
    // A pointer, because the folder has to be replaced for each test; init() makes it and
    // cleanup() deletes it.
    QTemporaryDir *m_dir = nullptr;
    QString workPath() const { return m_dir->filePath(QStringLiteral("work.db")); }

    // The login's sequence on an existing database: upgrade, then after the company data the
    // ID-number repair, the A+B second phase and the saved searches.
    bool login()
    {
        // A new object for each login, as in a new run of the program, so what an earlier login
        // left behind can come only from the database or the global state.
        CUpdateDatabase update;
        bool ok = update.updateDatabase(QStringLiteral("work"), QStringLiteral("template"),
                                        update.getTableNameList(QStringLiteral("template")));
        // The call stands before "&& ok" so that it runs even after an earlier step failed, while
        // a single failure still makes the whole login fail. Written the other way round, the
        // later steps would be skipped.
        ok = update.updateHolderIdAndIDNumberOnce() && ok;
        // Finishes what updateDatabase() began: between the two phases the old rows lie in _tmp
        // copies. Without the first phase it fails, as secondPhaseWithoutFirstIsNotRecorded shows.
        ok = update.changeDatabaseToABStockAfterOnce(QStringLiteral("work")) && ok;
        ok = update.changeDatabaseToAdvanceSearchOnce(QStringLiteral("work")) && ok;
        return ok;
    }

    void openOld()
    {
        QString error;
        QVERIFY2(fixtures::buildOldCompanyDatabase(workPath(), &error), qPrintable(error));
        QVERIFY(fixtures::openConnections(m_dir->path(), workPath()));
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        fixtures::setLoginState();
    }

    void cleanup()
    {
        // The connections are closed before the folder goes, since some platforms do not delete a
        // file that is still open.
        fixtures::closeConnections();
        delete m_dir;
        m_dir = nullptr;
    }

    // Each row upgrades a newly built old database and then asks one question of it. A new check
    // costs a whole upgrade, but no row can spoil another.
    void upgradesOldDatabase_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version recorded") << "SELECT fieldValue FROM applicationInfoTable WHERE fieldName = 'appVersion'"
                                          << "2.10.0";
        // The count has to equal the number of names in the list, ten. They are set by different
        // steps of login(), so one step that fails or is left out shows here.
        QTest::newRow("all marks set")
            << "SELECT COUNT(*) FROM applicationInfoTable WHERE fieldValue = 'true' AND fieldName IN ('groupBugfix',"
               "'holderTypeBugfix','holderIdBugfix','HolderRegionBugfix','bStockDbTablefix','FilesUrlBugfix',"
               "'fixedHolderLabelBugfix','fixedMaxGroupIdBugfix','IDNumberBugfix','advanceSearchDbTablefix')"
            << "10";
        QTest::newRow("holder ids numbered") << "SELECT group_concat(holderId) FROM (SELECT holderId FROM holderInfoTable ORDER BY holderId)"
                                             << "1,2,3";
        // The join asks for the same holder number and the same certificate id, and the condition
        // for the A share code. A detail row bound to the wrong holder, to none, or left without a
        // share code is missing from the 6.
        QTest::newRow("detail rows bound and classed")
            << "SELECT COUNT(*) FROM holdingDetailTable d JOIN holderInfoTable h ON h.holderId = d.holderId "
               "AND h.certificateId = d.certificateId WHERE d.stockCode = '000001'"
            << "6";
        QTest::newRow("credit rows bound by credit name")
            << "SELECT COUNT(*) FROM creditDetailTable c JOIN holderInfoTable h ON h.holderId = c.holderId AND h.certificateId = 'H2'"
            << "1";
        // A holder left with two types would show as an additional entry. Which type wins is the
        // subject of keptHolderType.
        QTest::newRow("one type per holder")
            << "SELECT group_concat(certificateId || holderTypeCode || holderTypeName, ';') FROM "
               "(SELECT * FROM holderTypeTable ORDER BY certificateId)"
            << "H102个人;H228RQFII;H302个人";
        QTest::newRow("regions derived")
            << "SELECT group_concat(regionName, ';') FROM (SELECT regionName FROM holderInfoTable ORDER BY certificateId)"
            << "北京;广东;境外";
        QTest::newRow("missing ID number filled") << "SELECT IDNumber FROM holderInfoTable WHERE certificateId = 'H1'"
                                                  << "H1";
        // typeof() is part of the result because an id stored as a number would lose its zeros:
        // 00000012 would become 12 and no longer match the ids of the member rows.
        QTest::newRow("group ids eight digits")
            << "SELECT group_concat(groupId || ':' || userId || ':' || stockCode || ':' || typeof(groupId), ';') FROM "
               "(SELECT * FROM holderGroupMst ORDER BY groupId)"
            << "00000001:0:000001:text;00000012:0:000001:text";
        // The member X9 has no holder to be bound to. It stays in its group with holder id 0
        // instead of being dropped.
        QTest::newRow("members kept, unknown member unbound")
            << "SELECT group_concat(groupId || certificateId || ':' || holderId, ';') FROM "
               "(SELECT * FROM holderGroupDetailTable ORDER BY groupId, certificateId)"
            << "00000001H1:1;00000001X9:0;00000012H2:2";
        // IFNULL keeps the folder without a value in the list: joining text with NULL gives NULL,
        // and group_concat leaves NULLs out, so exportWordUrl would vanish instead of showing as
        // empty.
        QTest::newRow("folders carried over")
            << "SELECT group_concat(fieldName || '=' || IFNULL(fieldValue, 'NULL'), ';') FROM "
               "(SELECT * FROM fileUrlTable ORDER BY fieldName)"
            << "IODBUrl=/backup dir/;exportExcelUrl=/home/u/导出 Excel/;exportWordUrl=NULL;importDbfOrZipUrl=/imports/";
        QTest::newRow("file names prefixed") << "SELECT group_concat(analyzeFileName || '@' || stockCode, ';') FROM analyzeFileTable"
                                             << "[A股]DQMC01_000001_20190331.dbf@000001;[A股]DQMC01_000001_20190630.dbf@000001";
        QTest::newRow("share changes carried") << "SELECT stockCode || ':' || transferRatio FROM sharesChangeTable" << "000001:2.5";
        // An underscore matches any character in LIKE, hence the ESCAPE clause; the doubled
        // backslash is a single one in the SQL. The copies looked for are the ones the first A+B
        // phase sets aside.
        QTest::newRow("no copies left") << "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%\\_tmp%' ESCAPE '\\' "
                                           "OR name LIKE '%\\_temp%' ESCAPE '\\'"
                                        << "0";
        QTest::newRow("views") << "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name)"
                               << "holdingDetailTableView,holdingTotalInfoTableView";
        QTest::newRow("retired index gone") << "SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                                               "('index_date_holdingDetailTable','regionCode_index_regionTable')"
                                            << "0";
        QTest::newRow("labels") << "SELECT group_concat(labelCode || labelName) FROM holderLabelMT"
                                << "1001现期持有,1002长期股东,1003中期股东,1004短期股东";
        QTest::newRow("label rules") << "SELECT COUNT(*) FROM holderLabelConditionsTable" << "5";
        // A comparison yields 1 or 0 in SQLite, so SUM counts the rows of the B share code: 8 of
        // the 16. The searches are laid down once per share code.
        QTest::newRow("saved searches") << "SELECT COUNT(*) || '/' || SUM(stockCode = '200001') FROM searchBaseInfoTable"
                                        << "16/8";
        // 32 conditions for each of the two share codes; existingSearchAndLabelAreKept counts from
        // the same 32.
        QTest::newRow("search conditions") << "SELECT COUNT(*) FROM searchConditionTable" << "64";
        QTest::newRow("holder-search ids") << "SELECT group_concat(id) FROM searchBaseInfoTable WHERE searchBelonged = '3' "
                                              "AND stockCode = '000001'"
                                           << "30001000001,30002000001";
        QTest::newRow("fund products emptied") << "SELECT COUNT(*) FROM fundProductInfoTable" << "0";
        QTest::newRow("regions from template") << "SELECT regionNameAlias FROM regionTable WHERE regionCode = '110000'" << "北京";
    }

    void upgradesOldDatabase()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        openOld();
        QVERIFY(login());
        QCOMPARE(scalar(g_workDb, sql), expected);
    }

    void upgradeHasEveryTableColumnAndIndex()
    {
        openOld();
        QVERIFY(login());
        for (const QString &table : dbSchema::tableNames()) {
            dbUpdateDatabase db;
            const auto work = db.getTableStructure(table, QStringLiteral("work"));
            // The test asks for presence, so -1, a column defined otherwise than in the template,
            // passes; 0, no such column, fails. The message names table and column.
            for (const TableColumnInfo &c : db.getTableStructure(table, QStringLiteral("template")))
                QVERIFY2(dbUpdateDatabase::hasColumn(c, work) != 0, qPrintable(table + QLatin1Char('.') + c.name));
        }
        for (const dbIndexDef &index : dbSchema::indexes())
            QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = '%1'")
                                          .arg(index.name)),
                     QStringLiteral("1"));
        // The triggers that keep the summed holdings sound hang on the tables the A+B
        // conversion made again, not on the old copies it dropped.
        for (const QString &trigger : dbHoldingSummary::triggerNames())
            QVERIFY2(!scalar(g_workDb, QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'trigger' AND name = '%1' "
                                                      "AND tbl_name NOT LIKE '%_tmp'")
                                           .arg(trigger))
                          .isEmpty(),
                     qPrintable(trigger));
    }

    void secondUpgradeChangesNothing()
    {
        openOld();
        QVERIFY(login());
        // Schema and rows are dumped as one text, so a repair that runs again, or a table made
        // anew in another form, shows up even where no other test looks.
        const QString before = fixtures::dumpSchemaAndRows(g_workDb);
        CUpdateDatabase update;
        // The spy listens to this object. The login() below works with an object of its own and
        // adds nothing to the count, so the signals counted are those of the single
        // updateDatabase() call after it, one for each table.
        QSignalSpy progress(&update, &CUpdateDatabase::tableDone);
        const QStringList tables = update.getTableNameList(QStringLiteral("template"));
        QVERIFY(login());
        // Run once more by itself, so the dump below has to survive a whole second login and a
        // third pass over the tables.
        QVERIFY(update.updateDatabase(QStringLiteral("work"), QStringLiteral("template"), tables));
        QCOMPARE(progress.count(), tables.size());
        QCOMPARE(fixtures::dumpSchemaAndRows(g_workDb), before);
    }

    // Each trigger makes one statement of a repair fail. RAISE(ABORT) undoes that statement alone
    // and leaves the transaction open, so the work done before it disappears only if the repair
    // rolls back itself. The query in "untouched" looks for that earlier state.
    void failingRepairIsUndoneAndUnmarked_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("untouched"); // a count that shows the repair's work undone
        QTest::addColumn<QString>("expected");
        QTest::newRow("regions") << "HolderRegionBugfix"
                                 << "CREATE TRIGGER injected BEFORE UPDATE OF regionName ON holderInfoTable "
                                    "BEGIN SELECT RAISE(ABORT, 'injected'); END"
                                 << "SELECT COUNT(*) FROM holderInfoTable WHERE regionName IS NULL" << "3";
        QTest::newRow("holder types") << "holderTypeBugfix"
                                      << "CREATE TRIGGER injected BEFORE DELETE ON holderTypeTable "
                                         "BEGIN SELECT RAISE(ABORT, 'injected'); END"
                                      << "SELECT COUNT(*) FROM holderTypeTable WHERE holderTypeName = 'QFII和RQFII'" << "1";
        // The trigger sits on focusHolderTable while the count looks at holderInfoTable: when
        // binding the focus holders fails, the holders must not keep numbers either.
        QTest::newRow("holder ids") << "holderIdBugfix"
                                    << "CREATE TRIGGER injected BEFORE UPDATE ON focusHolderTable "
                                       "BEGIN SELECT RAISE(ABORT, 'injected'); END"
                                    << "SELECT COUNT(*) FROM holderInfoTable WHERE holderId IS NULL" << "3";
    }

    void failingRepairIsUndoneAndUnmarked()
    {
        QFETCH(QString, mark);
        QFETCH(QString, trigger);
        QFETCH(QString, untouched);
        QFETCH(QString, expected);
        openOld();
        QSqlQuery q(g_workDb);
        QVERIFY(q.exec(trigger));
        CUpdateDatabase update;
        // One failed repair makes the whole update report failure, although the others go through.
        QVERIFY(!update.updateDatabase(QStringLiteral("work"), QStringLiteral("template"),
                                       update.getTableNameList(QStringLiteral("template"))));
        // An empty value means that the mark is not there, and a missing mark is what lets the
        // next login try the repair again.
        QCOMPARE(update.getFieldValue(mark), QString());
        QCOMPARE(scalar(g_workDb, untouched), expected);
        // The repairs that did not fail are recorded.
        QCOMPARE(update.getFieldValue(QStringLiteral("FilesUrlBugfix")), QStringLiteral("true"));
        // Once the cause is gone the next login completes the repair.
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER IF EXISTS injected")));
        QVERIFY(login());
        QCOMPARE(update.getFieldValue(mark), QStringLiteral("true"));
        // Only a change is asked for: the count that showed the old state must have moved once the
        // repair went through.
        QVERIFY(scalar(g_workDb, untouched) != expected);
    }

    void halfConvertedDatabaseIsNotCopiedTwice()
    {
        openOld();
        CUpdateDatabase update;
        const QStringList tables = update.getTableNameList(QStringLiteral("template"));
        // The first phase alone. A login that stops here leaves the old rows in the _tmp tables
        // and the conversion without its mark.
        QVERIFY(update.updateDatabase(QStringLiteral("work"), QStringLiteral("template"), tables));
        // The six detail rows wait in the copy. A second first phase that took them for
        // unconverted data could copy them twice or lose them.
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable_tmp")), QStringLiteral("6"));
        // The company reply never came; the next version's login meets the half-converted file.
        g_appConfig->version = QStringLiteral("2.11.0");
        QVERIFY(login());
        // The same numbers as after an undisturbed upgrade: 6 detail rows, 2 groups, 2 analysed
        // files. A row copied twice would show as 12 or 4.
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable")), QStringLiteral("6"));
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM holderGroupMst")), QStringLiteral("2"));
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM analyzeFileTable")), QStringLiteral("2"));
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view'")), QStringLiteral("2"));
        QCOMPARE(update.getFieldValue(QStringLiteral("bStockDbTablefix")), QStringLiteral("true"));
    }

    void secondPhaseWithoutFirstIsNotRecorded()
    {
        openOld();
        CUpdateDatabase update;
        // The second phase must report failure when there are no copies to finish. Setting the
        // mark here would make later logins pass over a conversion that has not taken place.
        QVERIFY(!update.changeDatabaseToABStockAfterOnce(QStringLiteral("work")));
        QCOMPARE(update.getFieldValue(QStringLiteral("bStockDbTablefix")), QString());
    }

    void freshCopyRunsOnlyPendingRepairs()
    {
        QVERIFY(CUpdateDatabase::createDatabaseFromTemplate(fixtures::stagedTemplatePath(), workPath()));
        // The second call meets the file just made and has to refuse: a copy of the template does
        // not replace a database that exists.
        QVERIFY(!CUpdateDatabase::createDatabaseFromTemplate(fixtures::stagedTemplatePath(), workPath()));
        QVERIFY(fixtures::openConnections(m_dir->path(), workPath()));
        // What the login writes into a new copy of the template.
        CUpdateDatabase update;
        // Marks the repairs that a database with the current schema has no need of.
        // fixedMaxGroupIdBugfix is left open on purpose, as the next line checks, so that the
        // login still runs it.
        QVERIFY(update.markFreshCopy());
        QCOMPARE(update.getFieldValue(QStringLiteral("fixedMaxGroupIdBugfix")), QString());
        QVERIFY(login());
        QCOMPARE(update.getFieldValue(QStringLiteral("fixedMaxGroupIdBugfix")), QStringLiteral("true"));
        // The rows the repairs add, 5 label rules and 16 searches, reach a new database in the
        // same number as an upgraded one.
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM holderLabelConditionsTable")), QStringLiteral("5"));
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM searchBaseInfoTable")), QStringLiteral("16"));
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                                 "'index_holderGroupDetailTable_holderId'")),
                 QStringLiteral("1"));
    }

    // A file in the A+B layout whose mark is missing keeps the share class of every row.
    void classedRowsAreNotConvertedAgain()
    {
        QString error;
        QVERIFY2(fixtures::buildFreshCompanyDatabase(workPath(), &error), qPrintable(error));
        QVERIFY(fixtures::openConnections(m_dir->path(), workPath()));
        QSqlQuery q(g_workDb);
        // The file name has its prefix and the row its B share code, but no mark says so. The
        // upgrade has to tell this from the data: converting again would put a second prefix on
        // the name or turn 200001 into 000001.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO analyzeFileTable (currentAnalyzeDate, analyzeFileName, stockCode) VALUES "
                                      "('2024-03-31', '[B股] b.dbf', '200001')")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO holdingDetailTable (currentAnalyzeDate, stockCode, holderId) VALUES "
                                      "('2024-03-31', '200001', 1)")));
        QVERIFY(login());
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT stockCode || analyzeFileName FROM analyzeFileTable")),
                 QStringLiteral("200001[B股] b.dbf"));
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT stockCode FROM holdingDetailTable")), QStringLiteral("200001"));
        CUpdateDatabase update;
        // The mark is set although nothing was converted, so the next login need not look again.
        QCOMPARE(update.getFieldValue(QStringLiteral("bStockDbTablefix")), QStringLiteral("true"));
    }

    void existingSearchAndLabelAreKept()
    {
        QString error;
        QVERIFY2(fixtures::buildFreshCompanyDatabase(workPath(), &error), qPrintable(error));
        QVERIFY(fixtures::openConnections(m_dir->path(), workPath()));
        QSqlQuery q(g_workDb);
        // The user's row takes the code of the first fixed label. The insert has to fill in the
        // other three, which makes 4 in all, and leave this name alone.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO holderLabelMT VALUES ('1001', '我的标签', 0)")));
        // The id is that of a predefined search. Seven others join it, hence the 8 searches
        // counted below for the one share code.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO searchBaseInfoTable VALUES ('30001000001', '自定义', '3', '000001')")));
        dbUpdateDatabase db;
        QVERIFY(db.insertFixedHolderLabels());
        QVERIFY(db.changeDatabaseToAdvanceSearch(QStringLiteral("000001")));
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT labelName FROM holderLabelMT WHERE labelCode = '1001'")),
                 QStringLiteral("我的标签"));
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM holderLabelMT")), QStringLiteral("4"));
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT name FROM searchBaseInfoTable WHERE id = '30001000001'")),
                 QStringLiteral("自定义"));
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM searchBaseInfoTable")), QStringLiteral("8"));
        // The kept search gets no conditions of the predefined one: 32 minus its 3.
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM searchConditionTable")), QStringLiteral("29"));
    }

    // The login's opening of the company database meets files left by a killed restore or first
    // copy, and a file under the company's name that is empty, no database, cut short, lacks a
    // table or was written by a newer program. Each state is made by hand; the row says what the
    // user is asked and told, whether the company opens and what lies in its folder afterwards.
    void checksAtOpen_data()
    {
        // The text is not only a label: checksAtOpen picks its preparation by how the state begins
        // and ends, and takes a table name from its last word. Rewording a state can change what
        // is built for it.
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("answer");          // the answer to the question asked, if any
        // In the order the user meets them. A row that opens holds at most a question, a row that
        // is refused ends with the code of the refusal.
        QTest::addColumn<QStringList>("codes");   // questions, then the login's refusal
        QTest::addColumn<QString>("opensWith");   // the holder of the opened database; empty: not opened
        QTest::addColumn<QStringList>("present"); // names in the folder afterwards: the first "*" is the company file's
                                                  // name, the others wildcards
        QTest::addColumn<QStringList>("absent");
        // True asks for the same bytes; false asks nothing, so it does not mean that the file must
        // have changed.
        QTest::addColumn<bool>("untouched");      // the company file's bytes as they were

        // With 0 no answer is prepared at all, for rows in which no question may come up.
        const int none = 0, yes = PROMPT_OK, no = PROMPT_CANCEL;
        const QStringList nothing;
        QTest::newRow("sound database") << "sound" << none << nothing << "现用" << QStringList{"*"} << nothing << false;
        // The copy is a finished database with another holder, 备份. Beside a sound file it is
        // neither offered nor opened but removed: until the rename the restore has not happened.
        QTest::newRow("restore killed before its rename")
            << "restoring beside sound" << none << nothing << "现用" << QStringList{"*"} << QStringList{"*.restoring"} << false;
        QTest::newRow("first copy killed") << "partial beside sound" << none << nothing << "现用" << QStringList{"*"}
                                           << QStringList{"*.partial"} << false;
        QTest::newRow("kept copy killed while copying")
            << "kept partial beside sound" << none << nothing << "现用" << QStringList{"*"}
            << QStringList{"*.*.previous.partial"} << false;
        // The finished copy is what the restore was about to put in place, so 备份 is opened. The
        // replaced database stays under ".previous".
        QTest::newRow("killed between the two renames of earlier versions, taken")
            << "previous and restoring, no database" << yes << QStringList{"Q0051"} << "备份" << QStringList{"*", "*.previous"}
            << QStringList{"*.restoring"} << false;
        // Declining deletes nothing and creates nothing: both leftovers stay, the company file
        // stays missing, and the login is refused so that the question can come again.
        QTest::newRow("killed between the two renames of earlier versions, declined")
            << "previous and restoring, no database" << no << QStringList{"Q0051", "E0124"} << ""
            << QStringList{"*.previous", "*.restoring"} << QStringList{"*"} << false;
        // The kept copy is moved into place, not copied, and is therefore gone from its stamped
        // name.
        QTest::newRow("only a kept copy beside a missing database")
            << "kept copy, no database" << yes << QStringList{"Q0051"} << "替换前" << QStringList{"*"}
            << QStringList{"*.*.previous"} << false;
        // Unlike the declined restore above, this is not a refusal: the company starts with a new
        // database and the kept copy stays for later.
        QTest::newRow("only a kept copy beside a missing database, declined")
            << "kept copy, no database" << no << QStringList{"Q0051"} << "<new>" << QStringList{"*", "*.*.previous"}
            << nothing << false;
        // There is nothing usable to offer, so no question is asked. Nor is a new database begun,
        // since the leftover shows that there was data.
        QTest::newRow("only unusable leftovers beside a missing database")
            << "damaged restoring, no database" << none << QStringList{"E0124"} << "" << QStringList{"*.restoring"}
            << QStringList{"*"} << false;
        // The file under the company's name exists, if empty, so the question is the one about an
        // unusable file. Agreeing starts afresh and removes the finished copy, though it could be
        // opened.
        QTest::newRow("empty file beside a finished copy")
            << "empty with restoring" << yes << QStringList{"Q0050"} << "<new>" << QStringList{"*", "*.*.empty"}
            << QStringList{"*.restoring"} << false;
        // An unusable file gets the same question whatever ails it; the refusal then tells the
        // cause: E0120 for empty, E0121 for no readable database, E0122 for a missing table.
        QTest::newRow("empty file, declined") << "empty" << no << QStringList{"Q0050", "E0120"} << "" << QStringList{"*"}
                                              << QStringList{"*.*.empty"} << true;
        // The file is not deleted but renamed, with a stamp and an ending that names the reason:
        // ".empty" here, ".damaged" for other contents.
        QTest::newRow("empty file, started afresh") << "empty" << yes << QStringList{"Q0050"} << "<new>"
                                                    << QStringList{"*", "*.*.empty"} << nothing << false;
        QTest::newRow("text file, declined") << "text" << no << QStringList{"Q0050", "E0121"} << "" << QStringList{"*"}
                                             << QStringList{"*.*.damaged"} << true;
        QTest::newRow("text file, started afresh") << "text" << yes << QStringList{"Q0050"} << "<new>"
                                                   << QStringList{"*", "*.*.damaged"} << nothing << false;
        QTest::newRow("cut short, declined") << "truncated" << no << QStringList{"Q0050", "E0121"} << "" << QStringList{"*"}
                                             << QStringList{"*.*.damaged"} << true;
        QTest::newRow("register table missing, declined")
            << "no holdingDetailTable" << no << QStringList{"Q0050", "E0122"} << "" << QStringList{"*"}
            << QStringList{"*.*.damaged"} << true;
        QTest::newRow("register table missing, started afresh")
            << "no holdingDetailTable" << yes << QStringList{"Q0050"} << "<new>" << QStringList{"*", "*.*.damaged"} << nothing
            << false;
        // The register table is asked for at every version. An upgrade could create it, but empty,
        // and the loss of the holdings would go unnoticed.
        QTest::newRow("register table missing from an older database")
            << "old without holdingDetailTable" << no << QStringList{"Q0050", "E0122"} << "" << QStringList{"*"} << nothing
            << true;
        // This table and the next row belong together: missing at the program's own version it
        // means damage, missing from a file of version 2.0.0 it is what the upgrade adds.
        QTest::newRow("schema table missing at the program's version")
            << "no holderRelationshipTable" << no << QStringList{"Q0050", "E0122"} << "" << QStringList{"*"} << nothing << true;
        QTest::newRow("an older database lacks a table of later versions")
            << "old without holderRelationshipTable" << none << nothing << "现用" << QStringList{"*"} << nothing << false;
        // Tolerated even at the current version. The check after the opening, that every schema
        // table exists, proves that it was made again.
        QTest::newRow("cache table missing") << "no fundProductInfoTable" << none << nothing << "现用" << QStringList{"*"}
                                             << nothing << false;
        // No question, as starting afresh is no remedy here. The unchanged bytes show that the
        // upgrade did not touch the file first.
        QTest::newRow("written by a newer program") << "newer" << none << QStringList{"E0123"} << "" << QStringList{"*"}
                                                    << nothing << true;

        // A write cut off (a killed import) beside the file: SQLite rolls it back before any check
        // reads the file, whatever moment of the commit it was cut off at.
        QTest::newRow("write cut off after the file grew")
            << "cut off, file grown" << none << nothing << "现用" << QStringList{"*"}
            << QStringList{"*-journal", "*.*.damaged"} << false;
        // The new contents are complete in the file, but the write counts as committed only when
        // its journal is gone. So the old holder name has to come back here too.
        QTest::newRow("write cut off before its journal was deleted")
            << "cut off, journal not deleted" << none << nothing << "现用" << QStringList{"*"}
            << QStringList{"*-journal", "*.*.damaged"} << false;
        // SQLite matches a journal to its database by name alone, so the journal is moved away
        // before a new database takes the name it belongs to.
        QTest::newRow("journal beside no database")
            << "orphan journal" << none << nothing << "<new>" << QStringList{"*", "*.*.orphan-journal"}
            << QStringList{"*-journal"} << false;
        // File and journal get the same new name, the journal with "-journal" at its end, so
        // SQLite would still find the two together.
        QTest::newRow("damaged file with a journal, started afresh")
            << "text with journal" << yes << QStringList{"Q0050"} << "<new>"
            << QStringList{"*", "*.*.damaged", "*.*.damaged-journal"} << QStringList{"*-journal"} << false;
        // Declining leaves the pair as it was. The journal may be the one thing from which the
        // file can still be recovered.
        QTest::newRow("damaged file with a journal, declined")
            << "text with journal" << no << QStringList{"Q0050", "E0121"} << "" << QStringList{"*", "*-journal"}
            << QStringList{"*.*.damaged", "*.*.damaged-journal"} << true;
        QTest::newRow("empty file with a journal, started afresh")
            << "empty with journal" << yes << QStringList{"Q0050"} << "<new>"
            << QStringList{"*", "*.*.empty", "*.*.empty-journal"} << QStringList{"*-journal"} << false;
        // Rolling back means writing, which the folder does not allow. The file is sound apart
        // from the unfinished write, so it is refused without the offer to start afresh, and
        // nothing is set aside.
        QTest::newRow("write cut off in a read-only folder")
            << "cut off, read-only folder" << none << QStringList{"E0140"} << "" << QStringList{"*", "*-journal"}
            << QStringList{"*.*.damaged", "*.*.orphan-journal"} << true;
        // Locked is not damaged: a file in the middle of someone else's write must not be renamed.
        // Its journal is not listed, as the other program removes it when it rolls back.
        QTest::newRow("another program holds its write")
            << "held write" << none << QStringList{"E0140"} << "" << QStringList{"*"}
            << QStringList{"*.*.damaged", "*.*.orphan-journal"} << true;

        // A restore's copy cut short beside a missing database: the newest kept copy that opens is
        // offered in its place; taken, the copy is set aside under a stamped name.
        QTest::newRow("restore's copy cut short, kept copy taken")
            << "cut short restoring, kept copy" << yes << QStringList{"Q0051"} << "替换前"
            << QStringList{"*", "*.restoring.*.damaged"} << QStringList{"*.restoring", "*.*.previous"} << false;
        QTest::newRow("restore's copy cut short, kept copy declined")
            << "cut short restoring, kept copy" << no << QStringList{"Q0051", "E0124"} << ""
            << QStringList{"*.restoring", "*.*.previous"} << QStringList{"*", "*.restoring.*.damaged"} << false;
        // The newest copy, stamped 20260102, does not open and is passed over; the older one of
        // 20260101 is offered. The damaged one stays where it is.
        QTest::newRow("restore's copy cut short, the newest kept copy damaged")
            << "cut short restoring, newest kept copy damaged" << yes << QStringList{"Q0051"} << "替换前"
            << QStringList{"*", "*.restoring.*.damaged", "*.20260102-090000.previous"}
            << QStringList{"*.restoring", "*.20260101-090000.previous"} << false;
        // Without a copy that opens there is nothing to ask, and all files keep their names.
        QTest::newRow("restore's copy cut short, no kept copy opens")
            << "cut short restoring, kept copy damaged" << none << QStringList{"E0124"} << ""
            << QStringList{"*.restoring", "*.*.previous"} << QStringList{"*", "*.restoring.*.damaged"} << false;
    }

    void checksAtOpen()
    {
        QFETCH(QString, state);
        QFETCH(int, answer);
        QFETCH(QStringList, codes);
        QFETCH(QString, opensWith);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(bool, untouched);

        // The login works out this path by itself, so the files have to lie in the program's data
        // folder and not in m_dir.
        const QString path = companydb::databaseFilePath(QStringLiteral("000001"));
        QDir folder(getDataFolderPath());
        // That folder outlives the data row, unlike m_dir. It is emptied first, or files of the
        // row before would match the name patterns below.
        QVERIFY(folder.removeRecursively() && QDir().mkpath(folder.path()));
        const QString current = g_appConfig->version;
        // A fixed stamp in the form of a kept copy's name, so that the patterns with a second "*"
        // find it.
        const QString stamped = path + QStringLiteral(".20260101-090000.previous");
        if (state == QLatin1String("sound") || state.endsWith(QLatin1String("beside sound")))
            QVERIFY(writeCompanyDatabase(path, current, QStringLiteral("现用")));
        if (state == QLatin1String("restoring beside sound"))
            QVERIFY(writeCompanyDatabase(companyfile::restoringPath(path), current, QStringLiteral("备份")));
        if (state == QLatin1String("partial beside sound"))
            QVERIFY(writeFile(companyfile::partialPath(path), QByteArray(4096, 'x')));
        if (state == QLatin1String("kept partial beside sound"))
            QVERIFY(writeFile(stamped + QStringLiteral(".partial"), QByteArray(4096, 'x')));
        if (state == QLatin1String("previous and restoring, no database")) {
            // The order of earlier versions: the database renamed to ".previous", the process
            // killed before the checked copy took its name.
            QVERIFY(writeCompanyDatabase(path + QStringLiteral(".previous"), current, QStringLiteral("替换前")));
            QVERIFY(writeCompanyDatabase(companyfile::restoringPath(path), current, QStringLiteral("备份")));
        }
        if (state == QLatin1String("kept copy, no database"))
            QVERIFY(writeCompanyDatabase(stamped, current, QStringLiteral("替换前")));
        if (state == QLatin1String("damaged restoring, no database"))
            QVERIFY(writeFile(companyfile::restoringPath(path), "not a database"));
        // Takes in all three states that begin with "empty". For "empty with journal" a real
        // database is written over this file further down and emptied again once its journal
        // exists.
        if (state.startsWith(QLatin1String("empty"))) {
            QVERIFY(writeFile(path, QByteArray()));
            if (state == QLatin1String("empty with restoring"))
                QVERIFY(writeCompanyDatabase(companyfile::restoringPath(path), current, QStringLiteral("备份")));
        }
        if (state == QLatin1String("text"))
            QVERIFY(writeFile(path, "证券代码,股东名称\n000001,张三\n"));
        if (state == QLatin1String("truncated")) {
            QVERIFY(writeCompanyDatabase(path, current, QStringLiteral("现用")));
            QFile f(path);
            // The first half still has SQLite's header, so the file passes for a database by its
            // first bytes and is too short for the page count written there.
            QVERIFY(f.resize(f.size() / 2));
        }
        const QStringList dropped{QStringLiteral("holdingDetailTable"), QStringLiteral("holderRelationshipTable"),
                                  QStringLiteral("fundProductInfoTable")};
        for (const QString &table : dropped) {
            // The state ends with the table to drop. Those beginning with "old" are written as
            // version 2.0.0, the others as the current one, and whether the loss is accepted
            // depends on that.
            if (state.endsWith(table))
                QVERIFY(writeCompanyDatabase(path, state.startsWith(QLatin1String("old")) ? QStringLiteral("2.0.0") : current,
                                             QStringLiteral("现用"), {QStringLiteral("DROP TABLE %1").arg(table)}));
        }
        if (state == QLatin1String("newer"))
            QVERIFY(writeCompanyDatabase(path, QStringLiteral("9.99"), QStringLiteral("现用")));
        // The company folder on a disk of its own, for a folder that cannot be written.
        std::unique_ptr<testutil::SmallFileSystem> disk;
        // Without a trailing slash, as the path is used as the name of a link.
        const QString folderName = QDir::cleanPath(folder.path());
        if (state.endsWith(QLatin1String("read-only folder"))) {
            disk = std::make_unique<testutil::SmallFileSystem>(8 * 1024 * 1024);
            // Skipping comes before the folder is replaced, so there is nothing to put back.
            if (!disk->ready())
                QSKIP("no file system of its own can be mounted here (mounting needs root)");
            // The folder becomes a link to the small disk. The paths stay the same for the login
            // while the disk behind them can be made read-only.
            QVERIFY(folder.removeRecursively() && QFile::link(disk->path(), folderName));
        }
        // Whatever the row finds, the company folder is an ordinary folder again for the next.
        struct FolderBack
        {
            testutil::SmallFileSystem *disk;
            QString link;
            // A destructor, because a failing QVERIFY leaves the function at once. The guard is
            // declared after disk and so destroyed before it, while the pointer is still valid; in
            // rows without a disk it does nothing.
            ~FolderBack()
            {
                if (disk) {
                    disk->setReadOnly(false);
                    QFile::remove(link);
                }
            }
        } folderBack{disk.get(), folderName};
        // "cut off" states are unfinished writes, "cut short" ones are halved files, handled
        // further down. The journal has to come from a real write, so a sound database is made
        // first, and the states with a missing, text or empty file then replace it beside its
        // journal.
        if (state.startsWith(QLatin1String("cut off")) || state.endsWith(QLatin1String("with journal"))
            || state == QLatin1String("orphan journal")) {
            QVERIFY(writeCompanyDatabase(path, current, QStringLiteral("现用")));
            const qint64 size = QFileInfo(path).size();
            QString error;
            // Just one state stops at the end of the commit; the others, those with a replaced
            // file included, stop after the file has grown.
            const bool grown = state != QLatin1String("cut off, journal not deleted");
            QVERIFY2(fixtures::writeCutOff(path, growingWrite(),
                                           grown ? fixtures::CutOffMoment::FileGrown : fixtures::CutOffMoment::JournalDelete,
                                           &error),
                     qPrintable(error));
            QVERIFY(QFileInfo(path + QStringLiteral("-journal")).size() > 0);
            // The moment that matters: the header counts pages the file has not got (or the whole
            // new file is written), the journal that undoes it beside it.
            if (grown)
                QVERIFY(fixtures::headerBytes(path) > QFileInfo(path).size() && QFileInfo(path).size() > size);
            else
                QCOMPARE(fixtures::headerBytes(path), QFileInfo(path).size());
            // Done after the cut-off write, since SQLite needs the database to make a journal for
            // it.
            if (state == QLatin1String("orphan journal"))
                QVERIFY(QFile::remove(path));
            if (state == QLatin1String("text with journal"))
                QVERIFY(writeFile(path, "证券代码,股东名称\n000001,张三\n"));
            if (state == QLatin1String("empty with journal"))
                QVERIFY(writeFile(path, QByteArray()));
        }
        if (state == QLatin1String("held write"))
            QVERIFY(writeCompanyDatabase(path, current, QStringLiteral("现用")));
        if (state.startsWith(QLatin1String("cut short restoring"))) {
            QVERIFY(writeCompanyDatabase(companyfile::restoringPath(path), current, QStringLiteral("备份")));
            QFile f(companyfile::restoringPath(path));
            QVERIFY(f.resize(f.size() / 2));
            // Two states end in "kept copy damaged". Where the newest copy alone is damaged, the
            // older one must be sound, so that state is ruled out by its word "newest".
            const bool damagedOnly = state.endsWith(QLatin1String("kept copy damaged"))
                                     && !state.contains(QLatin1String("newest"));
            if (damagedOnly)
                QVERIFY(writeFile(stamped, "not a database"));
            else
                QVERIFY(writeCompanyDatabase(stamped, current, QStringLiteral("替换前")));
            // One day later than the stamped copy, so it is the first to be considered.
            if (state.contains(QLatin1String("newest")))
                QVERIFY(writeFile(path + QStringLiteral(".20260102-090000.previous"), "not a database"));
        }
        // Set last, when every file of the row has been written to the disk.
        if (disk)
            QVERIFY(disk->setReadOnly(true));
        // Taken after the preparation and before the login, and for "held write" before the other
        // program begins: its bytes match again only once it has rolled back.
        const QByteArray before = digestOf(path);
        const QByteArray journalBefore = digestOf(path + QStringLiteral("-journal"));
        const QByteArray restoringBefore = digestOf(companyfile::restoringPath(path));
        // Another program in the middle of a write: its pages partly in the file, its journal
        // beside it, the file locked, for longer than the open waits.
        std::unique_ptr<fixtures::DatabaseLockHolder> holder;
        if (state == QLatin1String("held write")) {
            // A cache of 8 pages is far too small for 600 KB of changes, so SQLite has to write
            // pages to the file before the commit, which in turn requires the journal on disk. The
            // 30 seconds outlast the login's waiting.
            holder = std::make_unique<fixtures::DatabaseLockHolder>(
                path, 30000, QStringLiteral("PRAGMA cache_size = 8; ") + growingWrite().join(QStringLiteral("; ")));
            // Without this check the login might run before the lock is taken and find an ordinary
            // sound file.
            QVERIFY(holder->locked());
            QVERIFY(QFileInfo(path + QStringLiteral("-journal")).size() > 0);
        }

        ScriptedPromptHandler prompts;
        // One answer is enough, as no row lists more than one question. It is tied to the code
        // expected first, so a different question does not get it.
        if (answer != 0)
            prompts.answerNext(codes.first(), answer);
        LoginChain chain;
        LoginMessage failure;
        const bool opened = chain.checkAndOpenDatabase(&failure);
        // Released before the folder is looked at, so that file and journal are back in their
        // final state.
        if (holder)
            holder->release(); // it rolls its write back
        QStringList seen = prompts.codes();
        if (!opened)
            seen.append(failure.code);
        // Compared as a whole list, so a question too many fails as much as a missing one or
        // another refusal.
        QCOMPARE(seen, codes);
        QCOMPARE(opened, !opensWith.isEmpty());
        // "<new>" is no holder name but stands for a database without holders, which is checked
        // further down by the empty table.
        if (opened && opensWith != QLatin1String("<new>"))
            QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT accountName FROM holderInfoTable WHERE certificateId = 'M'")), opensWith);
        if (opened) {
            // Whatever it was, the company now holds every table of the schema.
            for (const QString &table : dbSchema::tableNames())
                QVERIFY2(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = '%1'").arg(table))
                             == QLatin1String("1"),
                         qPrintable(table));
        }
        if (opensWith == QLatin1String("<new>"))
            QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM holderInfoTable")), QStringLiteral("0"));
        // What the user is told names the file (and the table, the versions).
        if (!opened) {
            QVERIFY2(failure.text.contains(QDir::toNativeSeparators(path)), qPrintable(failure.text));
            // The last word of the state is the table: "no holdingDetailTable" gives
            // holdingDetailTable.
            if (failure.code == QLatin1String("E0122"))
                QVERIFY(failure.text.contains(state.section(QLatin1Char(' '), -1)));
            if (failure.code == QLatin1String("E0123"))
                QVERIFY(failure.text.contains(QStringLiteral("9.99")) && failure.text.contains(current));
            // A write that could not be rolled back: its journal and the cause are named.
            if (failure.code == QLatin1String("E0140")) {
                QVERIFY2(failure.text.contains(QFileInfo(path).fileName() + QStringLiteral("-journal")), qPrintable(failure.text));
                // Both rows are refused with the same code, so the text has to tell them apart: a
                // folder that cannot be written, or a file in use by another program. A disk
                // exists in the first case only.
                QVERIFY2(failure.text.contains(disk ? QStringLiteral("无法写入") : QStringLiteral("正被其他程序使用")),
                         qPrintable(failure.text));
            }
        }
        if (opened)
            QCOMPARE(scalar(g_workDb, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        // The kept copy offered in place of a restore's copy cut short is named with its time.
        if (state.startsWith(QLatin1String("cut short restoring")) && seen.contains(QStringLiteral("Q0051"))) {
            // For the row with two kept copies this also proves that the older, sound one was
            // named and not the damaged newest.
            QCOMPARE(prompts.messages.first().arg1, QFileInfo(stamped).fileName());
            QVERIFY(!prompts.messages.first().arg2.isEmpty());
        }
        // Closed before files are listed and compared, so that nothing the open connection still
        // does can change the outcome.
        fixtures::closeConnections();
        const QString name = QFileInfo(path).fileName();
        // The first "*" is replaced by the company file's name: "*" becomes that name alone, and
        // "*.*.previous" the name, a dot, any stamp and ".previous". So "*" is not satisfied by a
        // leftover, and a plain ".previous" file does not match the stamped pattern.
        auto matches = [&](const QString &pattern) {
            const QString wanted = name + pattern.mid(1);
            return !folder.entryList({wanted}, QDir::Files).isEmpty();
        };
        for (const QString &pattern : present)
            QVERIFY2(matches(pattern), qPrintable(pattern + QLatin1String(" missing: ") + folder.entryList(QDir::Files).join(", ")));
        for (const QString &pattern : absent)
            QVERIFY2(!matches(pattern), qPrintable(pattern + QLatin1String(" left: ") + folder.entryList(QDir::Files).join(", ")));
        if (untouched)
            QCOMPARE(digestOf(path), before);
        // A file set aside holds what stood under the company's name, a journal what lay beside it.
        for (const QString &aside : folder.entryList({name + QStringLiteral(".2*.empty"), name + QStringLiteral(".2*.damaged")}))
            QCOMPARE(digestOf(folder.filePath(aside)), before);
        // The dot after the name leaves out a journal still beside the company file and takes in
        // the ones moved away, such as "…damaged-journal" and "…orphan-journal".
        for (const QString &aside : folder.entryList({name + QStringLiteral(".*-journal")}))
            QCOMPARE(digestOf(folder.filePath(aside)), journalBefore);
        // These names go on with ".restoring." and so escape the ".2*" patterns above. They are
        // compared with the restore's copy and not with the company file.
        for (const QString &aside : folder.entryList({name + QStringLiteral(".restoring.*.damaged")}))
            QCOMPARE(digestOf(folder.filePath(aside)), restoringBefore);
    }

    // The codes come as a comma-separated list and one is kept. Between listed types rank decides,
    // not position: 02 wins from the second place, 06 in "08,06" likewise.
    void keptHolderType_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("kept");
        QTest::newRow("person over general") << "01,02" << "02";
        QTest::newRow("RQFII over QFII") << "26,28" << "28";
        QTest::newRow("fund over fund company") << "08,06" << "06";
        // The type listed first stays if it has no rank, even against a ranked one such as 01. The
        // next row shows the reverse: an unranked type further on does not displace the first.
        QTest::newRow("unlisted first is kept") << "29,01" << "29";
        QTest::newRow("unlisted later is not") << "01,29" << "01";
    }

    void keptHolderType()
    {
        QFETCH(QString, codes);
        QFETCH(QString, kept);
        QCOMPARE(dbUpdateDatabase::keptHolderTypeCode(codes), kept);
    }

    void unionViewsAddAAndBRegisters()
    {
        QString error;
        QVERIFY2(fixtures::buildFreshCompanyDatabase(workPath(), &error), qPrintable(error));
        QVERIFY(fixtures::openConnections(m_dir->path(), workPath()));
        QSqlQuery q(g_workDb);
        // The B register of 29 March is tied to the A register of 31 March by syncAnalyzeDate; the
        // one of 30 June has no partner. Two files share the date 31 March, which would double the
        // sums if the views joined every file row. Holder 1 has different certificate ids in the
        // two registers, so only the holder id connects them.
        const char *rows[] = {
            "INSERT INTO analyzeFileTable (currentAnalyzeDate, analyzeFileName, stockCode, syncAnalyzeDate) VALUES "
            "('2024-03-31', 'a1', '000001', '2024-03-31'), ('2024-03-31', 'a2', '000001', '2024-03-31'), "
            "('2024-03-29', 'b1', '200001', '2024-03-31'), ('2024-06-30', 'a3', '000001', NULL)",
            "INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, totalCount, "
            "generalHoldingCount, holderId) VALUES "
            "('H1', '张三', '2024-03-31', '000001', 100, 100, 1), ('H1B', '张三', '2024-03-29', '200001', 50, NULL, 1), "
            "('H2', '李四', '2024-03-31', '000001', 30, 30, 2), ('H1', '张三', '2024-06-30', '000001', 999, 999, 1)",
            "INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode, totalCount, totalAccountCount) VALUES "
            "('2024-03-31', '000001', 1000, 2), ('2024-03-29', '200001', 500, ''), ('2024-06-30', '000001', 1000, 1)"};
        for (const char *sql : rows)
            QVERIFY2(q.exec(QString::fromUtf8(sql)), qPrintable(q.lastError().text()));
        // Holder 1 has 100 A and 50 B shares, 150 under the date of the A register; 200 or more
        // would mean that the second file was counted. The missing general count of the B row adds
        // nothing, leaving 100, where a plain + with NULL would give NULL. Holder 2 has A shares
        // alone and keeps its 30. June is left out, having no B register.
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT group_concat(currentAnalyzeDate || ':' || holderId || ':' || totalCount "
                                                 "|| ':' || generalHoldingCount || ':' || stockDistinguish, ';') FROM "
                                                 "(SELECT * FROM holdingDetailTableView ORDER BY holderId)")),
                 QStringLiteral("2024-03-31:1:150:100:000001,200001;2024-03-31:2:30:30:000001"));
        // 1000 and 500 give 1500. The B register's account count is an empty text and counts as 0,
        // so the 2 of the A register remains.
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT group_concat(currentAnalyzeDate || ':' || totalCount || ':' || "
                                                 "totalAccountCount, ';') FROM holdingTotalInfoTableView")),
                 QStringLiteral("2024-03-31:1500:2"));
    }
};

LUMO_TEST_GUILESS_MAIN(TestDbUpgrade)
#include "tst_dbupgrade.moc"
