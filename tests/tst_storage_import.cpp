// One register through its writer: all or nothing, merged accounts, progress, the
// file row, and the page's queries over what was stored.
#include "fixtures/companydb.h"
#include "fixtures/registerimport.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "DBSrc/registerkeystable.h"
#include "DBSrc/rowsahead.h"
#include "DBSrc/sqlitestatement.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <atomic>
#include <memory>
#include <vector>
#include <sqlite3.h>

namespace {

// Id number and general account are both built from the name, so two rows with one name belong to
// one holder and also share the account "08-" plus the name. A test that needs a second account
// has to overwrite generalAccount. Shares and ratio are independent texts; nothing here works one
// out from the other.
fixtures::RegisterRow holder(const QString &name, const QString &shares = "100", const QString &ratio = "1.00")
{
    fixtures::RegisterRow r;
    r.idNumber = "ID-" + name;
    r.name = name;
    r.address = "地址";
    r.generalAccount = "08-" + name;
    r.shares = shares;
    r.ratio = ratio;
    return r;
}

} // namespace

// Registers are written through a dbHolderDataManage store into a scratch company that init()
// makes anew for each test and data row, and the result is read back with plain SQL or through a
// second store without an import context. The small statement helpers (SqliteStatement,
// BoundValues, RowsAhead and the register keys' table) are tested on their own, the first three
// SQL-based ones on the same connection, g_workDb.
class TestStorageImport : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    // g_appConfig points at this member for the whole run, so a test changes the settings by
    // assigning its fields.
    AppConfig m_config;

    // The total of 10000 shares is fixed and does not follow the rows, while the account count is
    // the number of rows: two accounts of one holder count as 2. hadData tells the writer that the
    // date already has a register to be replaced. The store lives just for this call, so later
    // reads see what reached the database and not what the object remembers.
    bool importRegister(const QString &date, const QVector<fixtures::RegisterRow> &rows, bool hadData = false,
                        QString *error = nullptr, const QString &kind = "CA")
    {
        dbHolderDataManage store(fixtures::importContext(" 股东名册.dbf ", "000001", kind));
        fixtures::RegisterSummary s;
        s.date = date;
        s.stockCode = "000001";
        s.fileType = kind;
        s.totalCount = "10000";
        s.totalAccountCount = QString::number(rows.size());
        const bool ok = fixtures::storeRegister(store, rows, s, hadData);
        // Has to be read before the store goes out of scope. It is filled on success too, so
        // callers judge by the returned bool.
        if (error)
            *error = store.lastError();
        return ok;
    }

private slots:
    void initTestCase() { g_appConfig = &m_config; }

    void init()
    {
        // A whole new object, because tests set share structure and A/B codes that would otherwise
        // carry over into the next one.
        m_config = AppConfig();
        m_config.currentStockCode = "000001";
        m_config.belongsPlate = "00";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
    }

    void cleanup()
    {
        // Released here and not left to the next init(): the assignment there builds the new
        // company before it lets go of the old one, so two would exist at once.
        m_company.reset();
    }

    // The row statements bind texts as UTF-8 of their own: every text reads back as it was
    // given, whatever runs of ASCII, Chinese, other planes and broken pairs it holds.
    void rowStatementTextsReadBackWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString("");
        // The lengths 3, 4 and 9 lie below, on and just past a multiple of four: 9 is two runs of
        // four and one character left over.
        QTest::newRow("three ASCII characters") << QString("abc");
        QTest::newRow("four") << QString("0123");
        QTest::newRow("nine") << QString("012345678");
        QTest::newRow("Chinese") << QString("张三");
        QTest::newRow("ASCII between Chinese") << QString("深南大道1234号A座");
        QTest::newRow("Chinese between ASCII blocks") << QString("abcd张efgh李");
        // U+0080 and U+07FF are the first and last characters that take two bytes in UTF-8. With
        // the ASCII run and U+00E9 behind it the text has 7 characters and 10 bytes.
        QTest::newRow("two-byte forms") << (QString(QChar(0x80)) + QChar(0x7FF) + "abcd" + QChar(0xE9));
        // U+0800 is the first character that takes three bytes.
        QTest::newRow("three-byte forms") << (QString(QChar(0x800)) + QChar(0xFFEE) + "wxyz");
        // Both characters take a surrogate pair in a QString and four bytes in UTF-8, so the text
        // is 12 UTF-16 units long and 16 bytes once encoded.
        QTest::newRow("beyond the first plane") << (QString("abcd") + QString::fromUcs4(U"\U00020000\U0001F600") + "efgh");
        // A high surrogate followed by "e" instead of a low one has no UTF-8 form of its own,
        // which is why the expected value further down goes through Qt's own conversion.
        QTest::newRow("a broken pair") << (QString("abcd") + QChar(0xD800) + "efgh");
    }
    void rowStatementTextsReadBackWhole()
    {
        QFETCH(QString, text);
        // A TEMP table is visible on one connection alone, so the statement below has to be
        // prepared on the connection that ran this.
        QVERIFY(fixtures::workRun("CREATE TEMP TABLE texts (t TEXT)"));
        {
            // One prepared statement runs four times with new values, so exec() must leave it
            // ready for the next bind. The runs give rowids 1 to 4: text, doubled text, text,
            // doubled text.
            SqliteStatement insert;
            QString error;
            QVERIFY2(insert.prepare(g_workDb, "INSERT INTO temp.texts (t) VALUES (?)", &error), qPrintable(error));
            insert.bindText(1, text);
            QVERIFY2(insert.exec(&error), qPrintable(error));
            insert.bindText(1, text + text); // the marker's buffer is used again
            QVERIFY2(insert.exec(&error), qPrintable(error));
            // Encoded ahead into one block: behind another text, and again after a clear.
            BoundValues ahead;
            ahead.addText(QStringLiteral("前"));
            // addText() returns the place of the value in the block. The text stands behind 前
            // here, so a wrong offset would bring back the wrong characters.
            insert.bindValue(1, ahead, ahead.addText(text));
            QVERIFY2(insert.exec(&error), qPrintable(error));
            ahead.clear();
            ahead.addText(text + text);
            // Places start again at 0 after clear(), so the doubled text is the first value of the
            // block.
            insert.bindValue(1, ahead, 0);
            QVERIFY2(insert.exec(&error), qPrintable(error));
        }
        // What Qt itself makes of the text (a broken pair becomes a replacement character).
        const QString expected = QString::fromUtf8(text.toUtf8());
        QCOMPARE(fixtures::workText("SELECT t FROM temp.texts WHERE rowid = 1"), expected);
        QCOMPARE(fixtures::workText("SELECT t FROM temp.texts WHERE rowid = 2"), expected + expected);
        QCOMPARE(fixtures::workText("SELECT t FROM temp.texts WHERE rowid = 3"), expected);
        QCOMPARE(fixtures::workText("SELECT t FROM temp.texts WHERE rowid = 4"), expected + expected);
        // A value bound as NULL or as a blob would lower this count, which matters most for the
        // empty text.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM temp.texts WHERE typeof(t) = 'text'"), QString("4"));
        // length() of a text counts characters; the cast makes it count bytes. 张三 has 2 characters
        // and must give 6.
        QCOMPARE(fixtures::workText("SELECT length(CAST(t AS BLOB)) FROM temp.texts WHERE rowid = 1"),
                 QString::number(text.toUtf8().size()));
    }

    // Values encoded ahead keep what the statement's own calls would bind: NULL, the empty text
    // (never NULL), a plain integer as its number, any other digits as text.
    void boundValuesBindAsTheStatementWould()
    {
        // The column has no declared type, so SQLite converts nothing on the way in and typeof()
        // shows exactly what was bound. With TEXT affinity the integer would come back as text.
        QVERIFY(fixtures::workRun("CREATE TEMP TABLE bound (v)"));
        BoundValues values;
        // A braced list is evaluated from left to right, so the values are added in the order
        // written. Just the null QString given to addTextOrNull() becomes NULL; the same null
        // string given to addText() becomes the empty text. "0123" would lose its zero as a
        // number, and the 19 digits are expected as text although they fit into 64 bits.
        const int places[] = {values.addTextOrNull(QString()), values.addTextOrNull(QString("")),
                              values.addText(QString()),       values.addIntegerText("-42"),
                              values.addIntegerText("0123"),   values.addIntegerText("1234567890123456789"),
                              values.addIntegerText("")};
        SqliteStatement insert;
        QString error;
        QVERIFY2(insert.prepare(g_workDb, "INSERT INTO temp.bound (v) VALUES (?)", &error), qPrintable(error));
        for (int place : places) {
            insert.bindValue(1, values, place);
            QVERIFY2(insert.exec(&error), qPrintable(error));
        }
        // IFNULL keeps the NULL row visible: joining NULL with || gives NULL, and group_concat
        // leaves NULLs out.
        QCOMPARE(fixtures::workText("SELECT group_concat(typeof(v) || ':' || IFNULL(v, '-'), ' ') FROM "
                                    "(SELECT v FROM temp.bound ORDER BY rowid)"),
                 QString("null:- text: text: integer:-42 text:0123 text:1234567890123456789 text:"));
    }

    // The register keys' table gives each row's keys in row order, an empty certificate id, name
    // or address once as the empty text and once as NULL. While no register is attached it
    // reads as failed, and a scan still open when the register goes fails on its next step:
    // never "no keys".
    void registerKeysTableReadsTheRowsOrFails()
    {
        QString error;
        // The module has to be registered on this connection first, or CREATE VIRTUAL TABLE does
        // not know lumoRegisterKeys.
        QVERIFY2(registerkeys::ensureModule(g_workDb, &error), qPrintable(error));
        QVERIFY(fixtures::workRun("CREATE VIRTUAL TABLE temp.lumoIdentityKeys USING lumoRegisterKeys"));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM temp.lumoIdentityKeys"), QString("<none>"));
        const QString all = "SELECT group_concat(IFNULL(certificateId, '-') || '|' || IDNumber || '|' || "
                            "IFNULL(accountName, '-') || '|' || universalAccount || '|' || IFNULL(address, '-'), ' ') "
                            "FROM temp.lumoIdentityKeys";
        // The rows have none, two and three of the optional fields empty. Each empty one doubles
        // the keys of its row, so they give 1, 4 and 8 keys, 13 in all.
        const QStringList rows[] = {{"C1", "I1", "甲", "U1", "某地"}, {"", "I2", "乙", "U2", ""}, {"", "", "", "", ""}};
        // Fills the block with the five texts in column order and returns which optional ones are
        // empty: 1 for the certificate id, 2 for the name, 4 for the address. The second row
        // returns 5 and the third 7. An empty id number or account sets no bit, so it is not
        // repeated as NULL.
        auto keysOf = [](const QStringList &row, BoundValues *out) {
            out->clear();
            for (const QString &text : row)
                out->addText(text);
            return (row[0].isEmpty() ? 1 : 0) | (row[2].isEmpty() ? 2 : 0) | (row[4].isEmpty() ? 4 : 0);
        };
        {
            // The attachment lasts as long as this block; the query after the closing brace relies
            // on its end.
            const registerkeys::Attachment keys(g_workDb, 3, [&](int k, BoundValues *out) { return keysOf(rows[k], out); });
            QVERIFY(keys.attached());
            // "-" stands for NULL. Within a row the certificate id changes fastest, then the name,
            // then the address, with the empty text before NULL each time.
            QCOMPARE(fixtures::workText(all), QString("C1|I1|甲|U1|某地 |I2|乙|U2| -|I2|乙|U2| |I2|乙|U2|- -|I2|乙|U2|- "
                                                      "|||| -|||| ||-|| -||-|| ||||- -||||- ||-||- -||-||-"));
        }
        QCOMPARE(fixtures::workText(all), QString("<none>"));

        // Worked out by several threads, read in order; then cut off mid-scan.
        const int many = 70000;
        sqlite3_stmt *scan = nullptr;
        {
            // May be called from several threads at once, so it writes to nothing but the block it
            // is given. No optional field is empty here, which makes one key per row.
            const registerkeys::Attachment keys(g_workDb, many, [&](int k, BoundValues *out) {
                return keysOf({"C", QString::number(k), "名", "U", "址"}, out);
            });
            // Row k carries the number k, so the sum counts the rows that stand in their own
            // place. Both figures are 70000 if no row is missing, doubled or out of order.
            QCOMPARE(fixtures::workText("SELECT COUNT(*) || ' ' || SUM(CAST(IDNumber AS INTEGER) = n - 1) FROM "
                                        "(SELECT IDNumber, row_number() OVER () AS n FROM temp.lumoIdentityKeys)"),
                     QString("%1 %1").arg(many));
            // Prepared through the SQLite C interface so that the scan can stay open while the
            // attachment ends.
            QCOMPARE(sqlite3_prepare_v2(sqliteHandle(g_workDb), "SELECT IDNumber FROM temp.lumoIdentityKeys", -1, &scan,
                                        nullptr),
                     SQLITE_OK);
            // Stops after 35000 of the 70000 rows, so the scan is still under way at the closing
            // brace.
            for (int i = 0; i < many / 2; ++i)
                QCOMPARE(sqlite3_step(scan), SQLITE_ROW);
        }
        // SQLITE_DONE here would pass a half-read register off as a complete one.
        QCOMPARE(sqlite3_step(scan), SQLITE_ERROR);
        sqlite3_finalize(scan);
    }

    // The rows worked out ahead come in order; each row the writer went past is handed back once,
    // only after the writer is into the next stretch, and finish() hands back the rest. A writer
    // that stops early gets back only the stretches it is through.
    void rowsAheadHandOverWhatTheWriterPassed_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stopAt"); // -1: through every row, then finish()
        QTest::newRow("none") << 0 << -1;
        QTest::newRow("one") << 1 << -1;
        // With stretches of 1024 rows, as these names take them, 1024 and 1025 lie on either side
        // of an edge, and 3500 is three full stretches and 428 rows more.
        QTest::newRow("one stretch") << 1024 << -1;
        QTest::newRow("a row more") << 1025 << -1;
        QTest::newRow("several") << 3500 << -1;
        QTest::newRow("stopped in the third stretch") << 3500 << 2100;
    }

    void rowsAheadHandOverWhatTheWriterPassed()
    {
        QFETCH(int, count);
        QFETCH(int, stopAt);
        constexpr int stretch = RowsAhead<int>::kStretch;
        // Atomics, because the hand-back may run on another thread than the loop that moves the
        // position.
        std::vector<std::atomic<int>> handed(size_t(qMax(count, 1)));
        std::atomic<int> position{0}, early{0};
        {
            RowsAhead<int> ahead(
                count, [](int k, int *out) { *out = 3 * k; },
                [&](int k, const int &item) {
                    // Row k may come back once the writer stands at or past the start of the
                    // following stretch. With stretches of 1024, row 1000 is due from position
                    // 1024 on; any earlier, or with a changed item, it counts as early.
                    if (item != 3 * k || position.load() < (k / stretch + 1) * stretch)
                        ++early;
                    ++handed[size_t(k)];
                });
            const int end = stopAt < 0 ? count : stopAt;
            for (int k = 0; k < end; ++k) {
                // Set before at(), since that call may itself hand back the stretch just left; set
                // afterwards, a correct hand-back would count as early.
                position = k;
                QCOMPARE(ahead.at(k), 3 * k);
            }
            if (stopAt < 0) {
                // No row follows the last one, so the position is moved past the end of its
                // stretch by hand. For 1025 rows the last one, row 1024, needs 2048, and this
                // gives 2049.
                position = count + stretch;
                ahead.finish();
            }
        }
        QCOMPARE(early.load(), 0);
        // Integer division rounds down to whole stretches: stopped at 2100, the writer is through
        // 2048 rows. Rows 0 to 2047 must have come back once and the others not at all.
        const int through = stopAt < 0 ? count : stopAt / stretch * stretch;
        for (int k = 0; k < count; ++k)
            QCOMPARE(handed[size_t(k)].load(), k < through ? 1 : 0);
    }

    // A statement that fails anywhere in the register leaves every table as it was, even after
    // the purge of the replaced date had already run.
    void failureLeavesTheDatabaseAsBefore_data()
    {
        // Each text is the middle of a CREATE TRIGGER statement, from the timing up to the
        // optional WHEN condition, and places the failure at a different step of the import.
        QTest::addColumn<QString>("trigger");
        QTest::newRow("holder row") << "BEFORE INSERT ON holderInfoTable WHEN NEW.accountName = '坏'";
        QTest::newRow("holder type") << "BEFORE INSERT ON holderTypeTable WHEN NEW.accountName = '坏'";
        QTest::newRow("holding row") << "BEFORE INSERT ON holdingDetailTable WHEN NEW.accountName = '坏'";
        QTest::newRow("holding merge") << "BEFORE UPDATE ON holdingDetailTable WHEN NEW.accountName = '甲'";
        QTest::newRow("totals row") << "BEFORE UPDATE ON holdingTotalInfoTable WHEN NEW.stockName IS NOT NULL";
        QTest::newRow("file row") << "BEFORE INSERT ON analyzeFileTable";
        // An UPDATE OF trigger fires just for statements that set this column, so other updates of
        // the totals row pass.
        QTest::newRow("controlling holders") << "BEFORE UPDATE OF controllingHolderHoldingCount ON holdingTotalInfoTable";
        QTest::newRow("indicator removal") << "BEFORE DELETE ON holderIndicatorDetailTable";
        QTest::newRow("holder-id mark") << "BEFORE INSERT ON applicationInfoTable";
    }

    void failureLeavesTheDatabaseAsBefore()
    {
        QFETCH(QString, trigger);
        QVERIFY(importRegister("2026-03-31", {holder("甲", "4000", "40.00")}));
        QVERIFY(importRegister("2026-06-30", {holder("甲", "4000", "40.00"), holder("乙"), holder("丙")}));
        // A delete trigger fires per deleted row, so without this row the case "indicator removal"
        // would have nothing to fail on.
        QVERIFY(fixtures::workRun("INSERT INTO holderIndicatorDetailTable (stockCode, holderId) VALUES ('000001', 1)"));
        // Ties a row of another table to 乙, a holder who is missing from the new register, so the
        // dump covers that too.
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable VALUES ('u', '00000001', 'ID-乙', '乙', 2)"));
        // With the table empty, the import has to insert its row there, which is what the case
        // "holder-id mark" waits for.
        QVERIFY(fixtures::workRun("DELETE FROM applicationInfoTable"));
        // ABORT undoes the failing statement alone and leaves the transaction open, so what
        // earlier statements did comes back only if the writer rolls back.
        QVERIFY(fixtures::workRun("CREATE TRIGGER injected " + trigger + " BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
        // Taken after all preparations, trigger included, so a difference can come from the failed
        // import alone.
        const QString before = fixtures::dumpDatabase(g_workDb);

        // Replaces the date: 乙 and 丙 are purged first, 甲 (id 1, also held earlier) holds two
        // accounts, 坏 fails.
        QString error;
        const bool ok = importRegister("2026-06-30",
                                       {holder("甲", "3000", "30.00"), holder("丁"), holder("甲", "500", "5.00"),
                                        holder("坏"), holder("戊")},
                                       true, &error);
        QVERIFY(!ok);
        // Makes sure the import failed at the trigger and not earlier for some other reason.
        QVERIFY2(error.contains("injected failure"), qPrintable(error));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);

        // The database is usable afterwards: the same register without the failure goes in.
        QVERIFY(fixtures::workRun("DROP TRIGGER injected"));
        // Again a replacement, since the first register of that date is still in place. Two rows
        // must remain: not the three old ones, and nothing from the failed attempt.
        QVERIFY(importRegister("2026-06-30", {holder("甲", "3000", "30.00"), holder("丁")}, true));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = '2026-06-30'"), QString("2"));
    }

    // Two accounts of one holder make one holding row.
    void accountsOfOneHolderAreMerged()
    {
        // Same name and id number as the first 甲 row, but with its own general account and a
        // credit account.
        fixtures::RegisterRow second = holder("甲", "250", "0.25");
        second.generalAccount = "08-二";
        second.creditAccount = "06-信";
        second.creditShares = "50";
        QVERIFY(importRegister("2026-06-30", {holder("甲", "150", "1.50"), holder("乙"), second}));
        // Accounts are joined with "/" in register order and shares added up: 150 + 250 = 400
        // general and 50 credit make 450, and 1.50 + 0.25 = 1.75. That puts 甲 ahead of 乙 with 100.
        // printf keeps floating-point noise out of the comparison.
        QCOMPARE(fixtures::workText("SELECT generalAccount || '|' || generalHoldingCount || '|' || creditAccount || '|' || "
                      "creditHoldingCount || '|' || totalCount || '|' || printf('%.2f', totalRatio) || '|' || currentRank "
                      "FROM holdingDetailTable WHERE accountName = '甲'"),
                 QString("08-甲/08-二|400|06-信|50|450|1.75|1"));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holderInfoTable"), QString("2"));
    }

    // Progress counts the register's rows (599 holders and the totals row), every 256th and
    // the last.
    void progressIsThrottled()
    {
        QVector<fixtures::RegisterRow> rows;
        for (int i = 0; i < 599; ++i)
            rows << holder(QString("股东%1").arg(i));
        dbHolderDataManage store(fixtures::importContext("a.dbf", "000001", "CA"));
        // Connected before the import starts, as signals sent earlier would be missed.
        QSignalSpy spy(&store, &dbHolderDataManage::valueChanged);
        fixtures::RegisterSummary s;
        s.date = "2026-06-30";
        s.stockCode = "000001";
        s.totalCount = "100000"; // the 599 holders hold 59,900 shares
        QVERIFY(fixtures::storeRegister(store, rows, s, false));
        QList<int> values;
        for (const auto &args : spy)
            values << args.at(0).toInt();
        // The first row is reported as well. After it come the multiples of 256 below 600, then
        // row 600, which is the totals row.
        QCOMPARE(values, (QList<int>{1, 256, 512, 600}));
    }

    void decoratedFileName_data()
    {
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        QTest::newRow("A+B company, A share") << "2" << "000001" << "CA" << "" << "[A股] 股东名册.dbf";
        QTest::newRow("A+B company, B share") << "2" << "200001" << "GB" << "" << "[B股] 股东名册.dbf";
        QTest::newRow("one share class") << "0" << "000001" << "CA" << "" << "股东名册.dbf";
        QTest::newRow("merged register") << "0" << "000001" << "HB" << "" << "股东名册.dbf（合并）";
        // A given label takes the place of the merge mark: the same HB register loses （合并） and
        // shows [信用].
        QTest::newRow("label before merge mark") << "0" << "000001" << "HB" << "信用" << "股东名册.dbf [信用]";
    }

    void decoratedFileName()
    {
        QFETCH(QString, structure);
        QFETCH(QString, current);
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        m_config.shareStructure = structure;
        m_config.currentStockCode = current;
        m_config.aShareCode = "000001";
        m_config.bShareCode = "200001";
        // The name is passed with a space on either side, while the expected names have none.
        dbHolderDataManage store(fixtures::importContext(" 股东名册.dbf ", current, kind));
        QCOMPARE(store.decoratedFileName(label), expected);
    }

    void queriesOfTheDataManagementPage()
    {
        QVERIFY(importRegister("2026-06-30", {holder("甲")}));
        QVERIFY(importRegister("2026-03-31", {holder("甲")}));
        // hadData stays false, so a repeated file must be recognised without being announced as a
        // replacement.
        QVERIFY(importRegister("2026-06-30", {holder("甲")})); // the same file again: one row, refreshed
        // Now four file rows on three dates: 2026-06-30 has CA and NA, 2026-03-31 has CA, and
        // 2026-09-30 has NA alone.
        QVERIFY(fixtures::workRun("INSERT INTO analyzeFileTable (currentAnalyzeDate, analyzeFileName, stockCode, fileType) "
                    "VALUES ('2026-06-30', 'na.dbf', '000001', 'NA'), ('2026-09-30', 'na.dbf', '000001', 'NA')"));
        QVERIFY(fixtures::workRun("INSERT INTO creditDetailTable (currentAnalyzeDate, stockCode, holderId) VALUES ('2026-09-30', '000001', 1)"));
        QVERIFY(fixtures::workRun("INSERT INTO systemBaseInfoTable (totalCount, totalBCount) VALUES (12.5, 3)"));
        dbHolderDataManage page;

        // The caller owns the returned pair. For a date with CA and NA the answer is CA; with NA
        // alone it is a pair of empty texts, not a null pointer.
        std::unique_ptr<QPair<QString, QString>> kind(page.getImportedFileType("2026-06-30"));
        QCOMPARE(kind->second, QString("CA"));
        kind.reset(page.getImportedFileType("2026-09-30"));
        QVERIFY(kind->first.isEmpty() && kind->second.isEmpty());

        QCOMPARE(page.getFilesCount(), 4);
        // Newest first, and the date with two files appears once.
        QCOMPARE(page.getDateList(), (QStringList{"2026-09-30", "2026-06-30", "2026-03-31"}));

        // The items belong to the caller, and qDeleteAll() frees them without emptying the list,
        // so they are freed before the variable is assigned again. The last argument says whether
        // the two dates limit the list.
        QList<QCOM_AnalyzeFileItem *> items = page.getAnalyzeList(QString(), QString(), false);
        QCOMPARE(items.size(), 2); // the credit-only date has no totals row
        QCOMPARE(items.at(0)->rowNo, QString("1"));
        QCOMPARE(items.at(0)->currentAnalyzeDate, QString("2026-06-30"));
        // The file names of one date share a row, separated by commas.
        QCOMPARE(items.at(0)->analyzeFileName.split(',').size(), 2);
        QCOMPARE(items.at(0)->hasBlankTotalCount, QString("0"));
        QCOMPARE(items.at(0)->syncKbn, QString("0"));
        qDeleteAll(items);
        items = page.getAnalyzeList("2026-01-01", "2026-04-30", true);
        QCOMPARE(items.size(), 1);
        qDeleteAll(items);
        // A range whose end lies before its start gives an empty list, not an error.
        items = page.getAnalyzeList("2026-12-31", "2026-01-01", true);
        QCOMPARE(items.size(), 0);

        // 2 for a date with an ordinary register, 1 for one with credit data alone, 0 for one with
        // nothing stored.
        QCOMPARE(page.checkEditListFlg("2026-06-30"), 2);
        QCOMPARE(page.checkEditListFlg("2026-09-30"), 1);
        QCOMPARE(page.checkEditListFlg("2025-01-01"), 0);

        QList<QCOM_TotalCountItem *> total = page.getTotalCountByDate("2026-06-30");
        QCOMPARE(total.first()->totalCount, QString("10000"));
        QCOMPARE(total.first()->fromShareCapital, false);
        qDeleteAll(total);
        // Makes the current stock the A share. 2026-09-30 has no totals row, so the share capital
        // answers: 12.5 units of 10,000 shares are 125000, where the B figure of 3 would give
        // 30000.
        m_config.aShareCode = "000001";
        total = page.getTotalCountByDate("2026-09-30");
        QCOMPARE(total.first()->totalCount, QString("125000"));
        QCOMPARE(total.first()->fromShareCapital, true);
        qDeleteAll(total);

        QCOMPARE(page.getFileUrl(), QString());
        QVERIFY(page.updateFileUrl("/home/用户/名册 2026/"));
        // The second call replaces the first path; the space, the Chinese characters and the
        // closing slash must survive.
        QVERIFY(page.updateFileUrl("/home/用户/名册 2027/"));
        QCOMPARE(page.getFileUrl(), QString("/home/用户/名册 2027/"));
    }

    // The merged A+B view lists a paired date once under "000000"; cancelling the pairing
    // lists both classes again under their own dates.
    void mergedViewAndCancelledPairing()
    {
        m_config.shareStructure = "2";
        m_config.aShareCode = "000001";
        m_config.bShareCode = "200001";
        QVERIFY(importRegister("2026-06-30", {holder("甲")}));
        m_config.currentStockCode = "200001";
        {
            dbHolderDataManage store(fixtures::importContext("b.dbf", "200001", "GB"));
            fixtures::RegisterSummary s{"2026-06-29", "200001", "GB", "500", "1", "", ""};
            QVERIFY(fixtures::storeRegister(store, {holder("乙")}, s, false));
        }
        // Has no WHERE, so both files get the same pairing date although the registers are one day
        // apart.
        QVERIFY(fixtures::workRun("UPDATE analyzeFileTable SET syncAnalyzeDate = '2026-06-30'"));
        QVERIFY(fixtures::workRun("UPDATE holdingDetailTable SET currentRankABUnion = 1"));
        // An empty current stock selects the merged view. Its total is the sum of both classes:
        // 10000 + 500 = 10500.
        m_config.currentStockCode.clear();
        dbHolderDataManage page;
        QList<QCOM_AnalyzeFileItem *> items = page.getAnalyzeList(QString(), QString(), false);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.at(0)->stockCode, QString("000000"));
        QCOMPARE(items.at(0)->syncKbn, QString("2026-06-30"));
        QCOMPARE(items.at(0)->totalCount, QString("10500"));
        qDeleteAll(items);
        // Without a current stock, importFileCount() still counts both files while getFilesCount()
        // finds none.
        QCOMPARE(page.importFileCount(), 2);
        QCOMPARE(page.getFilesCount(), 0);

        QVERIFY(page.cancelDateMate("2026-06-30"));
        items = page.getAnalyzeList(QString(), QString(), false);
        QCOMPARE(items.size(), 2);
        qDeleteAll(items);
        // Cancelling must also clear the union ranks set above, as they mean nothing once the
        // classes stand apart.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable WHERE currentRankABUnion IS NOT NULL"), QString("0"));
    }
};

LUMO_TEST_GUILESS_MAIN(TestStorageImport)
#include "tst_storage_import.moc"
