// The schema scripts, the generated template database and the structure helpers of the upgrade.
#include "DBSrc/dbupdatedatabase.h"
#include "DBSrc/schema/dbschema.h"
#include "DBSrc/schema/sqlscript.h"
#include "common/constants.h"
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using fixtures::scalar;

// Most tests query the staged template through one read-only connection that initTestCase opens
// and cleanupTestCase closes, so the rows can run in any order. Tests that have to write use
// databases of their own: a file in m_dir for the storage rules and a memory database for the
// generated CREATE TABLE. The statement, column and script tests call static helpers with plain
// strings.
class TestDbSchema : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held as a member for the whole run, so it has to be reset by hand before the connection can
    // be removed.
    QSqlDatabase m_template;

    // Results are compared as text, which is why counts appear as strings such as "1" in the
    // expected values.
    QString templateValue(const QString &sql) { return scalar(m_template, sql); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_template = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("staged"));
        m_template.setDatabaseName(fixtures::stagedTemplatePath());
        // Has to be set before open(), as Qt reads the options while connecting. Opened read-only,
        // a missing template makes open() fail; by default SQLite would create an empty file under
        // that name and the tests would fail later with less to go on.
        m_template.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY2(m_template.open(), qPrintable(fixtures::stagedTemplatePath()));
    }

    void cleanupTestCase()
    {
        m_template.close();
        // removeDatabase() expects that no QSqlDatabase object still refers to the connection, so
        // the member is emptied first.
        m_template = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("staged"));
    }

    void templateHoldsTheWholeSchema()
    {
        const QStringList tables = dbSchema::tableNames();
        // A fixed number, because the loop below walks the schema's own list: a table lost from
        // that list and from the template alike would otherwise go unnoticed. A table added to the
        // schema means a new number here.
        QCOMPARE(tables.size(), 32);
        for (const QString &t : tables)
            QCOMPARE(templateValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(t)),
                     QStringLiteral("1"));
        QCOMPARE(dbSchema::viewNames(), (QStringList{"holdingDetailTableView", "holdingTotalInfoTableView"}));
        int partial = 0;
        for (const dbIndexDef &index : dbSchema::indexes()) {
            // Asking for tbl_name instead of a count proves two things at once, that the index
            // exists and that it hangs on the right table.
            QCOMPARE(templateValue(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = '%1'").arg(index.name)),
                     index.table);
            // A partial index keeps its condition, also when the upgrade creates it.
            if (!index.where.isEmpty()) {
                ++partial;
                // SQLite stores the text of the CREATE statement, so the condition has to be the
                // very end of both strings, with no semicolon or blank after it.
                QVERIFY(index.createSql.endsWith(QStringLiteral(" WHERE ") + index.where));
                QVERIFY(templateValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(index.name))
                            .endsWith(index.where));
            }
        }
        // Without this count, a schema whose indexes had lost their conditions would pass, as the
        // branch above would not be entered.
        QCOMPARE(partial, 2); // the controlling holders and the merged A+B ranks
        QCOMPARE(templateValue(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }

    void referenceRows_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // One string carries three results. 31 rows over the codes 01 to 32 mean that at least one
        // number of the range has no row. MIN and MAX compare text here, which gives the numeric
        // order as long as the codes have two digits.
        QTest::newRow("holder types") << "SELECT COUNT(*) || ':' || MIN(typeCode) || ':' || MAX(typeCode) FROM holderTypeMst" << "31:01:32";
        QTest::newRow("natural person") << "SELECT typeName FROM holderTypeMst WHERE typeCode = '02'" << "个人";
        // Characters 3 to 6 are "0000" for a whole province: 150000 counts, 440300 does not. The
        // 36 rows match the 36 names in provinceAliasesAreMapNames, the two special rows included.
        QTest::newRow("province rows") << "SELECT COUNT(*) FROM regionTable WHERE SUBSTR(regionCode, 3, 4) = '0000'" << "36";
        QTest::newRow("special rows") << "SELECT group_concat(regionCode || regionNameAlias) FROM regionTable WHERE regionCode IN ('980000','990000')"
                                      << "980000境外,990000其它";
        QTest::newRow("Inner Mongolia") << "SELECT regionName || ':' || regionNameAlias FROM regionTable WHERE regionCode = '150000'"
                                        << "内蒙古自治区:内蒙古";
        QTest::newRow("Hong Kong") << "SELECT regionNameAlias FROM regionTable WHERE regionCode = '810000'" << "香港";
        // A city row carries the alias of its province, 440300 that of 440000, so a map name can
        // be read from a region row without looking up the province first.
        QTest::newRow("city alias") << "SELECT regionNameAlias FROM regionTable WHERE regionCode = '440300'" << "广东";
        // The join pairs each row with the one at the next rowid and counts the pairs that do not
        // ascend. Equal codes count as well, so 0 means strictly ascending. A gap in the rowids
        // would take its pair out of the join.
        QTest::newRow("stored in code order") << "SELECT COUNT(*) FROM regionTable a JOIN regionTable b ON b.rowid = a.rowid + 1 "
                                                 "WHERE b.regionCode <= a.regionCode"
                                              << "0";
        QTest::newRow("code lists") << "SELECT group_concat(c) FROM (SELECT DISTINCT classifyCode AS c FROM commonCodeTable)"
                                    << "1,2,6,11,12";
        QTest::newRow("comparisons 1 to 5") << "SELECT group_concat(projectCode, '') FROM commonCodeTable WHERE classifyCode = '11'"
                                            << "12345";
        // OFFSET counts from 0, so 4 picks the fifth row. There is no ORDER BY: the row tests the
        // order in which the entries are stored.
        QTest::newRow("show counts, item 5") << "SELECT projectName FROM commonCodeTable WHERE classifyCode = '6' LIMIT 1 OFFSET 4"
                                             << "前200名股东";
        QTest::newRow("all entries first") << "SELECT group_concat(projectCode || projectName) FROM commonCodeTable "
                                              "WHERE classifyCode IN ('1','2') AND projectCode = '0'"
                                           << "0全部,0全部";
        // SQLite resolves the tables and columns of a view when it is queried, not when it is
        // created, so a view with a bad column shows up here. The count is the product of both row
        // counts and is 0 as soon as one view is empty.
        QTest::newRow("views compile") << "SELECT COUNT(*) FROM holdingDetailTableView, holdingTotalInfoTableView" << "0";
    }

    void referenceRows()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(templateValue(sql), expected);
    }

    // Province aliases are the names of the chart's China map (and the two special rows).
    void provinceAliasesAreMapNames()
    {
        const QStringList mapNames{"北京", "天津", "河北", "山西", "内蒙古", "辽宁", "吉林", "黑龙江", "上海", "江苏", "浙江",
                                   "安徽", "福建", "江西", "山东", "河南", "湖北", "湖南", "广东", "广西", "海南", "重庆",
                                   "四川", "贵州", "云南", "西藏", "陕西", "甘肃", "青海", "宁夏", "新疆", "台湾", "香港",
                                   "澳门", "境外", "其它"};
        QSqlQuery q(m_template);
        QVERIFY(q.exec(QStringLiteral("SELECT DISTINCT regionNameAlias FROM regionTable")));
        QStringList aliases;
        while (q.next())
            aliases.append(q.value(0).toString());
        // Both lists are sorted, so row order does not matter, and comparing whole lists finds a
        // missing alias as well as one the map does not know.
        aliases.sort();
        QStringList expected = mapNames;
        expected.sort();
        QCOMPARE(aliases, expected);
    }

    // Declared types keep codes as text and let counts and ratios compare as numbers.
    void storageFollowsDeclaredTypes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // With a numeric column type the zeros would be lost: 0012345 would be stored as 12345.
        QTest::newRow("code stays text") << "SELECT stockCode || '|' || certificateId FROM holdingDetailTable WHERE holderId = 1"
                                         << "000001|0012345";
        // Sorted as text in descending order, the same three values would come out as 9,100,10.
        QTest::newRow("order by value") << "SELECT group_concat(totalCount) FROM (SELECT totalCount FROM holdingDetailTable ORDER BY totalCount DESC)"
                                        << "100,10,9";
        // Of 9.00, 30.50 and 4.10 one reaches 30. Compared as text all three would count, since
        // "9.00" and "4.10" sort after "30".
        QTest::newRow("ratio compares as number") << "SELECT COUNT(*) FROM holdingDetailTable WHERE totalRatio >= 30" << "1";
        // As numbers the two fields would join to 10000123.
        QTest::newRow("postal code text") << "SELECT postalcode || telephone FROM holderInfoTable" << "010000000123";
        QTest::newRow("holder id integer") << "SELECT typeof(holderId) FROM holderInfoTable" << "integer";
    }

    void storageFollowsDeclaredTypes()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        const QString path = m_dir.filePath(QStringLiteral("typed.db"));
        // The database is built for the first data row and shared by the later ones; the existing
        // file is the sign that this has been done. It can be shared because the rows only read.
        if (!QFile::exists(path)) {
            QString error;
            QVERIFY2(fixtures::buildFreshCompanyDatabase(path, &error), qPrintable(error));
            // The local object ends with this block, but the connection stays registered and open
            // under its name, which is how the comparison at the end finds it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("typed"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO holdingDetailTable (stockCode, certificateId, totalCount, totalRatio, holderId) "
                                             "VALUES (:s, :c, :t, :r, :h)")));
            // Every value is bound as text, numbers too, so that the conversion is left to the
            // declared column type, which is what the test is about.
            const QList<QStringList> rows{{"000001", "0012345", "9", "9.00", "1"},
                                          {"000001", "0012346", "100", "30.50", "2"},
                                          {"000001", "0012347", "10", "4.10", "3"}};
            for (const QStringList &r : rows) {
                q.bindValue(QStringLiteral(":s"), r.at(0));
                q.bindValue(QStringLiteral(":c"), r.at(1));
                q.bindValue(QStringLiteral(":t"), r.at(2));
                q.bindValue(QStringLiteral(":r"), r.at(3));
                q.bindValue(QStringLiteral(":h"), r.at(4));
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO holderInfoTable (postalcode, telephone, holderId) VALUES (:p, :t, :h)")));
            q.bindValue(QStringLiteral(":p"), QStringLiteral("010000"));
            q.bindValue(QStringLiteral(":t"), QStringLiteral("000123"));
            q.bindValue(QStringLiteral(":h"), QStringLiteral("7"));
            QVERIFY(q.exec());
        }
        QCOMPARE(scalar(QSqlDatabase::database(QStringLiteral("typed")), sql), expected);
    }

    void createTableStatement_data()
    {
        QTest::addColumn<QString>("columns"); // name:type:notnull:default:pk ; ...
        QTest::addColumn<QString>("expected");
        // The comparison is exact to the blank: a column without NOT NULL keeps the blank in front
        // of the comma.
        QTest::newRow("no key") << "a:TEXT:0::0;b:NUMERIC:1::0" << "CREATE TABLE t (a TEXT ,b NUMERIC NOT NULL);";
        // The key ranks are 2 for a and 1 for b, yet the key reads (a,b): the helper lists key
        // columns in the order of the table, not by rank.
        QTest::newRow("key in column order") << "a:TEXT:1::2;b:TEXT:1::1;c:INTEGER:0:0:0"
                                             << "CREATE TABLE t (a TEXT NOT NULL,b TEXT NOT NULL,c INTEGER  DEFAULT 0, "
                                                "CONSTRAINT sqlite_autoindex_t_1 PRIMARY KEY (a,b));";
        // The parentheses come with the date type; the INTEGER column of the row above gets its
        // default 0 without them.
        QTest::newRow("date default in parentheses") << "d:Date:0:CURRENT_DATE:0"
                                                     << "CREATE TABLE t (d Date  DEFAULT (CURRENT_DATE));";
    }

    void createTableStatement()
    {
        QFETCH(QString, columns);
        QFETCH(QString, expected);
        QList<TableColumnInfo> list;
        int cid = 0;
        for (const QString &c : columns.split(QLatin1Char(';'))) {
            // Empty parts have to be kept, which is split()'s default: "a:TEXT:0::0" gives a,
            // TEXT, 0, an empty default and 0. Skipping them would move the key rank into the
            // default's place.
            const QStringList f = c.split(QLatin1Char(':'));
            list.append({QString::number(cid++), f.at(0), f.at(1), f.at(2), f.at(3), f.at(4)});
        }
        const QString sql = dbUpdateDatabase::createTableStatement(QStringLiteral("t"), list);
        QCOMPARE(sql, expected);
        // The statement runs, and the key gets the name SQLite would give it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mem"));
        // Each data row gets an empty database, so the table name t can be used again and no file
        // is left behind.
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("mem"));
    }

    void addColumnStatement_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("notnull");
        QTest::addColumn<QString>("dflt");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "TEXT" << "0" << "" << "ALTER TABLE t ADD c TEXT;";
        // NOT NULL goes with a default here because SQLite refuses to add a NOT NULL column whose
        // default is NULL.
        QTest::newRow("default") << "NUMERIC" << "1" << "0" << "ALTER TABLE t ADD c NUMERIC NOT NULL  DEFAULT 0;";
        // The type is spelled DATE here and Date in createTableStatement_data; both get the
        // parentheses, so the helper compares the type without regard to case.
        QTest::newRow("date any case") << "DATE" << "0" << "'2000-01-01'" << "ALTER TABLE t ADD c DATE DEFAULT ('2000-01-01');";
    }

    void addColumnStatement()
    {
        QFETCH(QString, type);
        QFETCH(QString, notnull);
        QFETCH(QString, dflt);
        QFETCH(QString, expected);
        QCOMPARE(dbUpdateDatabase::addColumnStatement(QStringLiteral("t"), {"3", "c", type, notnull, dflt, "0"}), expected);
    }

    // The result has three values: 1 for a column of the same definition, 0 for none of that name,
    // -1 for one of that name defined otherwise. Read as a yes or no, -1 counts as present.
    void hasColumn_data()
    {
        QTest::addColumn<QString>("templatePk");
        QTest::addColumn<QString>("work"); // type:notnull:default:pk of the work column, or "" for none
        QTest::addColumn<int>("expected");
        QTest::newRow("identical") << "0" << "TEXT:0::0" << 1;
        // Rank 1 against rank 2 is still a match: what counts is whether the column is in the key,
        // not its position there.
        QTest::newRow("both in key at other positions") << "1" << "TEXT:0::2" << 1;
        QTest::newRow("key membership differs") << "1" << "TEXT:0::0" << -1;
        QTest::newRow("other type") << "0" << "NUMERIC:0::0" << -1;
        QTest::newRow("not null differs") << "0" << "TEXT:1::0" << -1;
        QTest::newRow("default differs") << "0" << "TEXT:0:'x':0" << -1;
        QTest::newRow("absent") << "0" << "" << 0;
    }

    void hasColumn()
    {
        QFETCH(QString, templatePk);
        QFETCH(QString, work);
        QFETCH(int, expected);
        // The list starts with a foreign column, so "absent" is tested against a list that is not
        // empty, and c stands at position 1 while the template has it at 0: the lookup goes by
        // name.
        QList<TableColumnInfo> workColumns{{"0", "other", "TEXT", "0", "", "0"}};
        if (!work.isEmpty()) {
            const QStringList f = work.split(QLatin1Char(':'));
            workColumns.append({"1", "c", f.at(0), f.at(1), f.at(2), f.at(3)});
        }
        QCOMPARE(dbUpdateDatabase::hasColumn({"0", "c", "TEXT", "0", "", templatePk}, workColumns), expected);
    }

    void splitStatements_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        // The semicolons in the comment, in 'a;b' and in "x;y" do not split, and the doubled quote
        // in 'it''s' does not end its string. The statements come back without comments, outer
        // blanks or the closing semicolon.
        QTest::newRow("quotes and comments")
            << "-- head; comment\nINSERT INTO t VALUES ('a;b', 'it''s');\nSELECT \"x;y\" FROM t; -- tail"
            << QStringList{"INSERT INTO t VALUES ('a;b', 'it''s')", "SELECT \"x;y\" FROM t"};
        QTest::newRow("last without semicolon") << "SELECT 1;\n\nSELECT 2" << QStringList{"SELECT 1", "SELECT 2"};
        // Bare semicolons and a comment give an empty list rather than empty strings, so a caller
        // can run what it gets.
        QTest::newRow("empty") << " ;; -- nothing" << QStringList{};
    }

    void splitStatements()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(dbSqlScript::splitStatements(script), statements);
    }
};

// Q_OBJECT stands in a .cpp file here, so the generated moc code has to be included after the
// class.
LUMO_TEST_GUILESS_MAIN(TestDbSchema)
#include "tst_dbschema.moc"
