// Which holder a register row belongs to, and which id a new holder gets.
#include "fixtures/companydb.h"
#include "fixtures/registerimport.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <memory>

namespace {

void addHolder(qint64 id, const QString &cert, const QString &idNumber, const QString &name, const QString &universal,
               const QVariant &address)
{
    QVERIFY(fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, currentAddress, IDNumber, universalAccount, "
                "holderId) VALUES (?, ?, ?, ?, ?, ?)",
                {cert, name, address, idNumber, universal, id}));
}

// The stored holders the matching cases find: 10 张三 (ID, U10), 11 李四 (no ID, NULL address),
// 12 王五 (ID, U12), 13 赵六 (address of spaces), 14 孙七 (ID), 15 张三 (no ID, 深圳), 16 零号 with
// id 0 in the table, 17 钱九 (ID ending in "x"); 周八/R1 merged into 12. High-water mark 20, so a
// new holder gets 21.
void addMatchingHolders()
{
    addHolder(10, "C10", "110101199003071234", "张三", "U10", "北京市朝阳区1号");
    addHolder(11, "C11", "", "李四", "", QVariant(QVariant::String));
    addHolder(12, "C12", "310101198001011111", "王五", "U12", "上海市黄浦区2号");
    addHolder(13, "C13", "", "赵六", "", "   ");
    addHolder(14, "C14", "440101197001012222", "孙七", "", "广州市天河区1号");
    addHolder(15, "C15", "", "张三", "", "深圳市福田区3号");
    addHolder(0, "C16", "999", "零号", "", "");
    addHolder(17, "C17", "44010119700101222x", "钱九", "", "杭州市1号");
    QVERIFY(fixtures::workRun("INSERT INTO holderRelationshipTable (certificateId, accountName, holderId, masterHolderId) "
                              "VALUES ('R1', '周八', 18, 12)"));
    QVERIFY(fixtures::workRun("INSERT INTO applicationInfoTable (fieldName, fieldValue) VALUES (?, '20')",
                              {dbHolderDataManage::kHolderIdHighWaterKey}));
}

qint64 scalar(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(g_workDb);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    return q.exec() && q.next() ? q.value(0).toLongLong() : -1;
}

} // namespace

class TestStorageIdentity : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;

private slots:
    void initTestCase() { g_appConfig = &m_config; }

    void init()
    {
        m_config.currentStockCode = "000001";
        m_config.belongsPlate = "00";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
    }

    void cleanup()
    {
        m_company.reset();
    }

    void matching_data()
    {
        QTest::addColumn<QString>("cert");
        QTest::addColumn<QString>("idNumber");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("universal");
        QTest::addColumn<QString>("address");
        QTest::addColumn<qint64>("expected");
        // The stored holders of addMatchingHolders.
        const QString id10 = "110101199003071234";
        QTest::newRow("ID number and name") << "X" << id10 << "张三" << "" << "" << qint64(10);
        QTest::newRow("ID number with another name is no match") << "X" << id10 << "张三丰" << "" << "" << qint64(21);
        QTest::newRow("ID number before name and address") << "X" << id10 << "张三" << "" << "深圳市福田区3号" << qint64(10);
        QTest::newRow("one-code account and name") << "X" << "" << "王五" << "U12" << "" << qint64(12);
        QTest::newRow("one-code account before name and address")
            << "X" << "" << "王五" << "U12" << "北京市朝阳区1号" << qint64(12);
        QTest::newRow("one-code account with another name is no match") << "X" << "" << "王二" << "U12" << "" << qint64(21);
        QTest::newRow("name and empty address match a NULL address") << "X" << "" << "李四" << "" << "" << qint64(11);
        QTest::newRow("address is trimmed") << "X" << "" << "王五" << "" << "  上海市黄浦区2号 " << qint64(12);
        QTest::newRow("address of spaces does not match stored spaces") << "X" << "" << "赵六" << "" << "   " << qint64(21);
        QTest::newRow("name and address without ID number") << "X" << "" << "孙七" << "" << "广州市天河区1号" << qint64(14);
        QTest::newRow("name and address never merge different ID numbers")
            << "X" << "440101197001019999" << "孙七" << "" << "广州市天河区1号" << qint64(21);
        QTest::newRow("ID check digit case is the same ID number")
            << "X" << "44010119700101222X" << "钱九" << "" << "杭州市1号" << qint64(17);
        QTest::newRow("stored row without ID number matches by name and address")
            << "X" << "110101199003079999" << "李四" << "" << "" << qint64(11);
        QTest::newRow("merged identity lands on its master") << "R1" << "" << "周八" << "" << "某地" << qint64(12);
        QTest::newRow("merged identity needs its name too") << "R1" << "" << "周八八" << "" << "某地" << qint64(21);
        QTest::newRow("a stored id of 0 is a miss") << "C16" << "999" << "零号" << "" << "" << qint64(21);
    }

    void matching()
    {
        QFETCH(QString, cert);
        QFETCH(QString, idNumber);
        QFETCH(QString, name);
        QFETCH(QString, universal);
        QFETCH(QString, address);
        QFETCH(qint64, expected);
        addMatchingHolders();

        dbHolderDataManage store(fixtures::importContext("a.dbf", "000001", "CA"));
        QVERIFY(store.setMaxHolderId());
        QCOMPARE(store.maxHolderId, qint64(20));
        QCOMPARE(store.getHolderId(cert, idNumber, name, universal, address), expected);
    }

    // A register's rows, through its writer, find their holders as above; and the same ones,
    // leaving the same stored rows, whether the import loads every stored identity or only the
    // rows the register's own keys reach (a company holding many more holders than the register).
    void registerRowsFindTheirHolders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("rows"); // "ID number|name|one-code account|address"
        QTest::addColumn<QString>("expected"); // the holder of each row
        // The stored holders of addMatchingHolders, and: 3 with a second identity row (D3,
        // another name, no ID number), 4 with an ID number and no name, 周九 merged into 14 under
        // the certificate id a Shanghai register makes of name and address; 12 holds at a later
        // date; 张三 (ID) has its holder type, 孙七 with another ID number a group place waiting.
        const QString id10 = "110101199003071234";
        QTest::newRow("ID number and name") << "CA" << QStringList{id10 + "|张三||"} << "10";
        QTest::newRow("ID number with another name is no match") << "CA" << QStringList{id10 + "|张三丰||"} << "21";
        QTest::newRow("one-code account and name") << "CA" << QStringList{"X1|王五|U12|"} << "12";
        QTest::newRow("name and empty address match a NULL address") << "CA" << QStringList{"|李四||"} << "11";
        QTest::newRow("address is trimmed") << "CA" << QStringList{"|王五||  上海市黄浦区2号 "} << "12";
        QTest::newRow("address of spaces does not match stored spaces") << "CA" << QStringList{"|赵六||   "} << "21";
        QTest::newRow("name and address never merge different ID numbers")
            << "CA" << QStringList{"440101197001019999|孙七||广州市天河区1号"} << "21";
        QTest::newRow("ID check digit case is the same ID number")
            << "CA" << QStringList{"44010119700101222X|钱九||杭州市1号"} << "17";
        QTest::newRow("a stored id of 0 is a miss") << "CA" << QStringList{"999|零号||"} << "21";
        QTest::newRow("merged identity lands on its master") << "CA" << QStringList{"R1|周八||某地"} << "12";
        QTest::newRow("an empty name matches a stored NULL name") << "CA" << QStringList{"ID4|||"} << "4";
        QTest::newRow("new holders, one of them twice")
            << "CA" << QStringList{"|新甲||成都市1号", "|新乙||成都市2号", "|新甲||成都市1号 "} << "21 22 21";
        QTest::newRow("a holder found again under the details an earlier row gave it")
            << "CA" << QStringList{"|李四|U11|", "Z1|李四|U11|重庆市1号"} << "11 11";
        QTest::newRow("a holder's other identity row takes the details too")
            << "CA" << QStringList{"ID3|郑十||西安2号", "ID3|郑十十||"} << "3 3";
        QTest::newRow("Shanghai: name and address") << "t1" << QStringList{"|王五||上海市黄浦区2号"} << "12";
        QTest::newRow("Shanghai: merged identity lands on its master") << "t1" << QStringList{"|周九||某处"} << "14";
    }

    void registerRowsFindTheirHolders()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, rows);
        QFETCH(QString, expected);
        QVector<fixtures::RegisterRow> register_;
        for (const QString &row : rows) {
            const QStringList f = row.split('|');
            fixtures::RegisterRow r;
            r.idNumber = f.at(0);
            r.name = f.at(1);
            r.universalAccount = f.at(2);
            r.address = f.at(3);
            r.generalAccount = QString("G%1").arg(register_.size() + 1);
            r.shares = "100";
            r.ratio = "0.01";
            register_ << r;
        }
        fixtures::RegisterSummary summary;
        summary.date = "2026-06-30";
        summary.stockCode = "000001";
        summary.fileType = kind;
        summary.totalCount = "10000";
        summary.totalAccountCount = QString::number(rows.size());

        const double kept = dbHolderDataManage::wholeIdentityLoadRatio;
        const auto restore = qScopeGuard([kept] { dbHolderDataManage::wholeIdentityLoadRatio = kept; });
        QString stored[2];
        for (const bool byKeys : {false, true}) {
            m_company.reset(); // its connection closes before the next one opens
            m_company = std::make_unique<fixtures::ScratchCompany>();
            addMatchingHolders();
            addHolder(3, "C3", "ID3", "郑十", "", "西安1号");
            addHolder(3, "D3", "", "郑十十", "", "兰州1号");
            addHolder(4, "C4", "ID4", QString(), "", "");
            QVERIFY(fixtures::workRun("INSERT INTO holderRelationshipTable (certificateId, accountName, holderId, "
                                      "masterHolderId) VALUES (?, '周九', 19, 14)",
                                      {getHashHex("周九|某处", QCryptographicHash::Md5)}));
            QVERIFY(fixtures::workRun("INSERT INTO holdingDetailTable (currentAnalyzeDate, stockCode, holderId, totalCount) "
                                      "VALUES ('2030-12-31', '000001', 12, 5)"));
            QVERIFY(fixtures::workRun("INSERT INTO holderTypeTable VALUES ('110101199003071234', '张三', '05', '社保基金', 10)"));
            QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable VALUES ('u', '00000001', '440101197001019999', "
                                      "'孙七', 0)"));
            // Identity rows per register row up to which every stored identity is loaded.
            dbHolderDataManage::wholeIdentityLoadRatio = byKeys ? 0 : 1e9;
            dbHolderDataManage store(fixtures::importContext("a.dbf", "000001", kind));
            QString reached, keysLater, cacheKiB;
            connect(&store, &dbHolderDataManage::valueChanged, this, [&] {
                if (reached.isNull()) {
                    reached = fixtures::workText("SELECT COUNT(*) FROM temp.lumoIdentityHolders");
                    keysLater = fixtures::workText("SELECT COUNT(*) FROM temp.lumoIdentityKeys");
                    cacheKiB = fixtures::workText("PRAGMA cache_size");
                }
            });
            QVERIFY2(fixtures::storeRegister(store, register_, summary, false), qPrintable(store.lastError()));
            // The stored holders the keys reached ("<none>" when there is no such table); the
            // keys themselves are read before the first row goes in, and a later read of them
            // fails instead of finding none.
            QCOMPARE(reached.toInt() > 0, byKeys);
            QCOMPARE(keysLater, QString("<none>"));
            // Nor does the page cache keep the stored holders' pages.
            QCOMPARE(cacheKiB == QString::number(-dbHolderDataManage::kDeferredCacheKiB), byKeys);
            QStringList found;
            for (int i = 1; i <= rows.size(); ++i)
                found << fixtures::workText("SELECT holderId FROM holdingDetailTable WHERE '/' || generalAccount || '/' LIKE ?",
                                            {QString("%/G%1/%").arg(i)});
            QCOMPARE(found.join(' '), expected);
            stored[byKeys] = fixtures::dumpDatabase(g_workDb, {"analyzeFileTable"});
        }
        QCOMPARE(stored[1], stored[0]);
    }

    // A register of more rows than the writer works out at a time (the look-up keys and the
    // rows of the next stretch are worked out beside the writing): looked up by its keys, or
    // with every stored identity loaded, each row finds its own stored holder, and the new
    // holders among the rows get the next ids in row order.
    void manyRowsFindTheirOwnHolders()
    {
        const int rows = 2600, stored = 2400;
        auto name = [](int i) { return QString("持有人%1").arg(i); };
        QVector<fixtures::RegisterRow> register_;
        QStringList expected;
        int nextNew = 100 + stored;
        for (int k = 0; k < rows; ++k) {
            // In an order of their own: the look-ups go in ID-number order, the rows do not.
            const int i = (k * 7) % rows;
            fixtures::RegisterRow r;
            r.idNumber = QString("ID%1").arg(i, 5, 10, QChar('0'));
            r.name = name(i);
            r.address = QString("某市%1号").arg(i);
            r.generalAccount = QString("G%1").arg(k + 1);
            r.shares = "100";
            r.ratio = "0.01";
            register_ << r;
            expected << QString::number(i < stored ? 100 + i : nextNew++);
        }
        fixtures::RegisterSummary summary;
        summary.date = "2026-06-30";
        summary.stockCode = "000001";
        summary.totalCount = QString::number(100 * rows);
        summary.totalAccountCount = QString::number(rows);
        const double kept = dbHolderDataManage::wholeIdentityLoadRatio;
        const auto restore = qScopeGuard([kept] { dbHolderDataManage::wholeIdentityLoadRatio = kept; });
        for (const bool byKeys : {false, true}) {
            m_company.reset();
            m_company = std::make_unique<fixtures::ScratchCompany>();
            QVERIFY(fixtures::workRun("BEGIN"));
            for (int i = 0; i < stored; ++i)
                addHolder(100 + i, QString("ID%1").arg(i, 5, 10, QChar('0')), QString("ID%1").arg(i, 5, 10, QChar('0')),
                          name(i), "", QString("某市%1号").arg(i));
            QVERIFY(fixtures::workRun("COMMIT"));
            dbHolderDataManage::wholeIdentityLoadRatio = byKeys ? 0 : 1e9;
            dbHolderDataManage store(fixtures::importContext("a.dbf", "000001", "CA"));
            QVERIFY2(fixtures::storeRegister(store, register_, summary, false), qPrintable(store.lastError()));
            QStringList found;
            QSqlQuery q(g_workDb);
            QVERIFY(q.exec("SELECT holderId FROM holdingDetailTable WHERE currentAnalyzeDate = '2026-06-30' "
                           "ORDER BY CAST(SUBSTR(generalAccount, 2) AS INTEGER)"));
            while (q.next())
                found << q.value(0).toString();
            QCOMPARE(found, expected);
            QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holderInfoTable"), QString::number(nextNew - 100));
        }
    }

    // New holders of one register get consecutive ids; a holder written earlier in the same
    // register is found again by a later row, also under the details it was updated to.
    void identitiesWrittenDuringTheImportAreFound()
    {
        addHolder(5, "C5", "", "李四", "", "");
        dbHolderDataManage store(fixtures::importContext("a.dbf", "000001", "CA"));
        dbHolderDataManage::ImportScope scope(&store);
        store.registerDate = "2026-06-30";
        QVERIFY(store.setMaxHolderId());
        const qint64 a = store.getHolderId("N1", "", "新甲", "", "成都市1号");
        const qint64 b = store.getHolderId("N2", "", "新乙", "", "成都市2号");
        QCOMPARE(a, qint64(6));
        QCOMPARE(b, qint64(7));
        store.currentHolderId = a;
        QVERIFY(store.saveHolderInfo({"N1", "新甲", "成都市1号", "", "", "", "", ""}));
        QCOMPARE(store.getHolderId("N9", "", "新甲", "", " 成都市1号"), a);

        // 李四 gets an ID number and a one-code account from this register.
        store.currentHolderId = 5;
        QVERIFY(store.saveHolderInfo({"C5", "李四", "重庆市1号", "", "", "510101199001011234", "U5", ""}));
        QCOMPARE(store.getHolderId("Z", "510101199001011234", "李四", "", ""), qint64(5));
        QCOMPARE(store.getHolderId("Z", "", "李四", "U5", ""), qint64(5));
        QCOMPARE(store.getHolderId("Z", "", "李四", "", "重庆市1号"), qint64(5));
        QCOMPARE(store.getHolderId("Z", "", "李四", "", ""), qint64(8)); // the old empty address is gone
        QVERIFY(scope.commit());
        QCOMPARE(scalar("SELECT fieldValue FROM applicationInfoTable WHERE fieldName = ?",
                        {dbHolderDataManage::kHolderIdHighWaterKey}),
                 qint64(8));
    }

    // The user's own edits of address, telephone, postal code and region survive a register,
    // and a holder that also holds at a later date keeps that date's details; a holder whose
    // details are already the register's is not rewritten.
    void holderDetailsRespectEditsAndLaterDates()
    {
        QVERIFY(fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, currentAddress, telephone, postalcode, "
                    "regionName, IDNumber, universalAccount, holderId) "
                    "VALUES ('C3', '丙', '丙址', '333', '300000', '广东', 'ID3', 'U3', 3)"));
        QVERIFY(fixtures::workRun("CREATE TEMP TABLE rewritten (holderId INTEGER)"));
        QVERIFY(fixtures::workRun("CREATE TEMP TRIGGER countRewrites AFTER UPDATE ON main.holderInfoTable "
                                  "BEGIN INSERT INTO rewritten VALUES (NEW.holderId); END"));
        QVERIFY(fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, currentAddress, telephone, postalcode, "
                    "regionName, IDNumber, holderId, currentAddressChangeFlg, telephoneChangeFlg) "
                    "VALUES ('C1', '甲', '旧址', '111', '100000', '北京', '', 1, '1', NULL)"));
        QVERIFY(fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, currentAddress, IDNumber, holderId) "
                    "VALUES ('C2', '乙', '乙旧址', 'OLD', 2)"));
        QVERIFY(fixtures::workRun("INSERT INTO holdingDetailTable (currentAnalyzeDate, stockCode, holderId, totalCount) "
                    "VALUES ('2026-12-31', '000001', 2, 5)"));
        dbHolderDataManage store(fixtures::importContext("a.dbf", "000001", "CA"));
        dbHolderDataManage::ImportScope scope(&store);
        store.registerDate = "2026-06-30";
        QVERIFY(store.setMaxHolderId());
        store.currentHolderId = 1;
        QVERIFY(store.saveHolderInfo({"C1", "甲", "新址", "222", "200000", "ID1", "U1", "上海"}));
        store.currentHolderId = 2;
        QVERIFY(store.saveHolderInfo({"C2", "乙", "乙新址", "", "", "NEW", "", ""}));
        store.currentHolderId = 3;
        QVERIFY(store.saveHolderInfo({"C3", "丙", "丙址", "333", "300000", "ID3", "U3", "广东"}));
        QVERIFY(scope.commit());
        QCOMPARE(fixtures::workText("SELECT group_concat(holderId) FROM rewritten"), QString("1"));
        QVERIFY(fixtures::workRun("DROP TRIGGER countRewrites"));
        QVERIFY(fixtures::workRun("DROP TABLE rewritten"));
        QSqlQuery q(g_workDb);
        QVERIFY(q.exec("SELECT currentAddress, telephone, postalcode, regionName, IDNumber, universalAccount "
                       "FROM holderInfoTable WHERE holderId = 1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("旧址"));
        QCOMPARE(q.value(1).toString(), QString("222"));
        QCOMPARE(q.value(2).toString(), QString("200000"));
        QCOMPARE(q.value(3).toString(), QString("上海"));
        QCOMPARE(q.value(4).toString(), QString("ID1"));
        QCOMPARE(q.value(5).toString(), QString("U1"));
        QVERIFY(q.exec("SELECT currentAddress, IDNumber FROM holderInfoTable WHERE holderId = 2"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("乙旧址"));
        QCOMPARE(q.value(1).toString(), QString("OLD"));
    }

    // Waiting group memberships are bound; bound ones are left alone.
    void groupMembershipsAreBoundWhenWaiting()
    {
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable VALUES ('u', '00000001', 'C1', '甲', 0)"));
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable VALUES ('u', '00000002', 'C1', '甲', 7)"));
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable VALUES ('u', '00000001', 'C2', '乙', 9)"));
        dbHolderDataManage store(fixtures::importContext("a.dbf", "000001", "CA"));
        dbHolderDataManage::ImportScope scope(&store);
        QVERIFY(store.updateGroupDetailHolderId(3, "C1", "甲"));
        QVERIFY(store.updateGroupDetailHolderId(4, "C2", "乙"));
        QVERIFY(scope.commit());
        QCOMPARE(scalar("SELECT COUNT(*) FROM holderGroupDetailTable WHERE certificateId = 'C1' AND holderId = 3"), qint64(2));
        QCOMPARE(scalar("SELECT holderId FROM holderGroupDetailTable WHERE certificateId = 'C2'"), qint64(9));
    }

    // Indicators and labels of the written holders go for the current stock only.
    void indicatorsOfTheCurrentStockAreDropped()
    {
        QVERIFY(fixtures::workRun("INSERT INTO holderIndicatorDetailTable (stockCode, holderId) VALUES ('000001', 1), ('200001', 1), "
                    "('000001', 2)"));
        QVERIFY(fixtures::workRun("INSERT INTO holderLabelDetailTable (stockCode, holderId, labelCode) VALUES ('000001', 1, '1001'), "
                    "('200001', 1, '1001')"));
        dbHolderDataManage store(fixtures::importContext("a.dbf", "000001", "CA"));
        dbHolderDataManage::ImportScope scope(&store);
        QVERIFY(store.deleteIndicatorAndLabelByHolderId(1));
        QVERIFY(scope.commit());
        QCOMPARE(scalar("SELECT COUNT(*) FROM holderIndicatorDetailTable WHERE holderId = 1"), qint64(1));
        QCOMPARE(scalar("SELECT COUNT(*) FROM holderIndicatorDetailTable WHERE holderId = 2"), qint64(1));
        QCOMPARE(scalar("SELECT stockCode FROM holderLabelDetailTable"), qint64(200001));
    }
};

LUMO_TEST_GUILESS_MAIN(TestStorageIdentity)
#include "tst_storage_identity.moc"
