// The holder edit queries over a small seeded company database: the lists the dialog offers,
// the holder's current values (also without type rows), and the store: change flags, type rows,
// memberships of the current stock's groups only, and the rollback of a failed store.
#include "fixtures/companydb.h"
#include "fixtures/identityfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dbupdateholderinfopop.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <memory>

using fixtures::addIdentity;
using fixtures::workColumn;
using fixtures::workRun;
using fixtures::workText;

namespace {

// Groups are seeded under both codes, so a group query that left out the stock condition would
// return group 00000003 alongside 00000001 and 00000002 and fail the comparisons.
const QString kStock = QStringLiteral("000001");
const QString kOther = QStringLiteral("200001");

// A QMap sorts by key, so keys() and values() come in code order whatever order the query used: 重点
// (00000001) before 观察 (00000002). If a code came twice, the later name would replace the earlier
// one.
QMap<QString, QString> mapOf(const QList<QPair<QString, QString>> &pairs)
{
    QMap<QString, QString> map;
    for (const auto &p : pairs)
        map.insert(p.first, p.second);
    return map;
}

// Joins the four flags in the fixed order telephone, postal code, address, region, so "0100" means
// that the postal code alone is flagged. In SQL a NULL operand makes the whole || expression NULL,
// so a flag left NULL cannot pass for "0000".
QString flags()
{
    return workText("SELECT telephoneChangeFlg || postalCodeChangeFlg || currentAddressChangeFlg || regionNameChangeFlg "
                    "FROM holderInfoTable WHERE holderId = 7");
}

} // namespace

class TestHolderEditQueries : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;
    dbUpdateHolderInfoPop db;

    // What the dialog hands over when nothing is changed.
    HolderInfoItem unchanged()
    {
        std::unique_ptr<HolderInfoItem> stored(db.getHolderInfo("7"));
        HolderInfoItem r = *stored;
        // The identity fields are set by hand to the seeded holder, so a store addresses holder 7
        // whatever getHolderInfo filled in. They have to match the row that init() adds.
        r.accountName = "张三";
        r.certificateId = "C7";
        r.holderId = "7";
        return r;
    }
    // Takes the item by value, so the query class works on a copy and the caller's item stays as
    // the test set it. Both lists are read anew for each call, the groups for the stock that is
    // current then. The tests expect 1 for a completed store and 0 for one rolled back.
    int store(HolderInfoItem r)
    {
        return db.updateHolderInfo(&r, mapOf(db.getHolderTypeList()), mapOf(db.getHolderGroupList()));
    }

private slots:
    // The pointer is set once, and each test then changes m_config in place. The member lives as
    // long as the test object, so the pointer stays valid for the whole run.
    void initTestCase() { g_appConfig = &m_config; }

    // Holder 7 "张三" (types 02 and 05, telephone NULL, postal code 100000, address, region 北京),
    // in group 1 of this stock and group 3 of the B stock; groups 1 and 2 of this stock.
    void init()
    {
        fixtures::setSingleShareCompany(m_config);
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        QVERIFY(addIdentity({7, "C7", "张三", "ID7", QString(), "北京市人民路1号", "U7", "100000", "北京"}));
        QVERIFY(workRun("INSERT INTO holderTypeTable VALUES ('C7', '张三', '02', '个人', 7)"));
        QVERIFY(workRun("INSERT INTO holderTypeTable VALUES ('C7', '张三', '05', '社保基金', 7)"));
        QVERIFY(workRun("INSERT INTO holderGroupMst VALUES ('0', '00000001', ?, '重点', '0')", {kStock}));
        QVERIFY(workRun("INSERT INTO holderGroupMst VALUES ('0', '00000002', ?, '观察', '0')", {kStock}));
        QVERIFY(workRun("INSERT INTO holderGroupMst VALUES ('0', '00000003', ?, 'B股重点', '0')", {kOther}));
        QVERIFY(workRun("INSERT INTO holderGroupDetailTable VALUES ('0', '00000001', 'C7', '张三', 7)"));
        // Membership rows carry no stock code. That this one belongs to the other stock follows
        // from its group's row in holderGroupMst, so a store that deleted memberships by holder id
        // alone would take it away too.
        QVERIFY(workRun("INSERT INTO holderGroupDetailTable VALUES ('0', '00000003', 'C7', '张三', 7)"));
    }
    // Without this reset, the make_unique in the next init() would build the new company while the
    // old one still exists, because an assignment destroys the previous object last.
    void cleanup() { m_company.reset(); }

    void lists()
    {
        QCOMPARE(mapOf(db.getHolderGroupList()).values(), QStringList({"重点", "观察"}));
        const QList<QPair<QString, QString>> types = db.getHolderTypeList();
        QVERIFY(types.size() > 5);
        QCOMPARE(types.first().first, QString("01"));
        // The same db object is asked again after the switch, so the stock has to be read from the
        // configuration at each call and not kept from the first one.
        m_config.currentStockCode = kOther;
        QCOMPARE(mapOf(db.getHolderGroupList()).keys(), QStringList({"00000003"}));
    }

    void currentValues()
    {
        std::unique_ptr<HolderInfoItem> r(db.getHolderInfo("7"));
        QCOMPARE(r->holderTypeName, QString("个人,社保基金"));
        QVERIFY(r->telephone.isEmpty());
        QCOMPARE(r->postalcode, QString("100000"));
        QCOMPARE(r->currentAddress, QString("北京市人民路1号"));
        QCOMPARE(r->groupName, QString("重点")); // not the B stock's group
        QCOMPARE(r->regionName, QString("北京"));
        // An unknown id still yields an item with empty fields, not a null pointer; the next line
        // dereferences it without a check.
        std::unique_ptr<HolderInfoItem> none(db.getHolderInfo("404"));
        QVERIFY(none->holderTypeName.isEmpty() && none->currentAddress.isEmpty() && none->regionName.isEmpty());
    }

    void changeFlags_data()
    {
        QTest::addColumn<QString>("storedFlags");
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("postalcode");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("flags");
        const QString addr = "北京市人民路1号";
        QTest::newRow("nothing changed") << "0000" << "" << "100000" << addr << "北京" << "0000";
        // A null QString has to stay NULL in the table, while the "" of the row above is stored as
        // an empty text. Neither counts as a change against the stored NULL, so both rows expect
        // "0000".
        QTest::newRow("stored NULL telephone, empty field: unchanged") << "0000" << QString() << "100000" << addr << "北京" << "0000";
        QTest::newRow("only the postal code") << "0000" << "" << "100001" << addr << "北京" << "0100";
        QTest::newRow("telephone and region") << "0000" << "13800000000" << "100000" << addr << "上海" << "1001";
        // Flags are raised but not lowered by a store: telephone and address start at 1, nothing
        // differs this time, and "1010" comes back.
        QTest::newRow("a raised flag stays raised") << "1010" << "" << "100000" << addr << "北京" << "1010";
        QTest::newRow("address emptied") << "0000" << "" << "100000" << "" << "北京" << "0010";
    }
    void changeFlags()
    {
        QFETCH(QString, storedFlags);
        QFETCH(QString, telephone);
        QFETCH(QString, postalcode);
        QFETCH(QString, address);
        QFETCH(QString, region);
        QFETCH(QString, flags);
        // The digits of storedFlags are cut out in the order flags() joins them. No WHERE is
        // needed, since init() adds one holder.
        QVERIFY(workRun("UPDATE holderInfoTable SET telephoneChangeFlg = ?, postalCodeChangeFlg = ?, "
                        "currentAddressChangeFlg = ?, regionNameChangeFlg = ?",
                        {storedFlags.mid(0, 1), storedFlags.mid(1, 1), storedFlags.mid(2, 1), storedFlags.mid(3, 1)}));
        HolderInfoItem r = unchanged();
        r.telephone = telephone;
        r.postalcode = postalcode;
        r.currentAddress = address;
        r.regionName = region;
        QCOMPARE(store(r), 1);
        // The fetched variable flags hides the helper of the same name, so the helper needs the
        // leading "::".
        QCOMPARE(::flags(), flags);
        // IFNULL keeps a stored NULL apart from an empty text: an empty field gives "|100000|…", a
        // null one "<null>|100000|…". Without it the NULL would swallow the whole joined text.
        QCOMPARE(workText("SELECT IFNULL(telephone, '<null>') || '|' || postalcode || '|' || currentAddress || '|' || regionName "
                          "FROM holderInfoTable WHERE holderId = 7"),
                 (telephone.isNull() ? QString("<null>") : telephone) + "|" + postalcode + "|" + address + "|" + region);
    }

    void typesAndGroups_data()
    {
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QStringList>("typeRows");  // code:name in stored order
        QTest::addColumn<QStringList>("groupRows"); // group ids of the holder, ascending
        QTest::newRow("unchanged: stored rows kept as they are")
            << "个人,社保基金" << "重点" << QStringList{"02:个人", "05:社保基金"} << QStringList{"00000001", "00000003"};
        QTest::newRow("one type chosen in place of two")
            << "社保基金" << "重点" << QStringList{"05:社保基金"} << QStringList{"00000001", "00000003"};
        QTest::newRow("both groups of this stock")
            << "个人,社保基金" << "重点,观察" << QStringList{"02:个人", "05:社保基金"}
            << QStringList{"00000001", "00000002", "00000003"};
        QTest::newRow("no group: only the other stock's membership stays")
            << "个人,社保基金" << "" << QStringList{"02:个人", "05:社保基金"} << QStringList{"00000003"};
        QTest::newRow("a group named twice is one membership")
            << "个人,社保基金" << "观察,观察" << QStringList{"02:个人", "05:社保基金"} << QStringList{"00000002", "00000003"};
    }
    void typesAndGroups()
    {
        QFETCH(QString, types);
        QFETCH(QString, groups);
        QFETCH(QStringList, typeRows);
        QFETCH(QStringList, groupRows);
        // A stored code that the type list would not give back (kept unless the types change).
        QVERIFY(workRun("UPDATE holderTypeTable SET holderTypeCode = '02x' WHERE holderTypeCode = '02'"));
        HolderInfoItem r = unchanged();
        r.holderTypeName = types;
        r.groupName = groups;
        QCOMPARE(store(r), 1);
        QStringList expectedTypes = typeRows;
        // With the type names unchanged the stored rows must survive, so the expected "02:个人"
        // becomes "02x:个人". When the types do change, the row is written anew with the code from
        // the type list, here "05:社保基金".
        if (types == "个人,社保基金")
            expectedTypes.replaceInStrings("02:", "02x:");
        QCOMPARE(workColumn("SELECT holderTypeCode || ':' || holderTypeName FROM holderTypeTable WHERE certificateId = 'C7' "
                            "ORDER BY rowid"),
                 expectedTypes);
        QCOMPARE(workColumn("SELECT groupId FROM holderGroupDetailTable WHERE holderId = 7 ORDER BY groupId"), groupRows);
        // Counts the rows under user '0' against all rows of the holder, so a membership written
        // with another user id shows up as a difference.
        QCOMPARE(workText("SELECT COUNT(*) FROM holderGroupDetailTable WHERE holderId = 7 AND userId = '0'"),
                 QString::number(groupRows.size()));
    }

    // An identity without type rows still shows, and so keeps, its contact data.
    void holderWithoutTypesKeepsContactData()
    {
        QVERIFY(workRun("DELETE FROM holderTypeTable"));
        QVERIFY(workRun("UPDATE holderInfoTable SET telephone = '010-1234'"));
        std::unique_ptr<HolderInfoItem> r(db.getHolderInfo("7"));
        QVERIFY(r->holderTypeName.isEmpty());
        QCOMPARE(r->telephone, QString("010-1234"));
        QCOMPARE(r->currentAddress, QString("北京市人民路1号"));
        // unchanged() now carries an empty type name. Storing it must neither invent a type row
        // nor clear the contact data just because the types are missing.
        QCOMPARE(store(unchanged()), 1);
        QCOMPARE(workText("SELECT telephone || '|' || postalcode || '|' || currentAddress FROM holderInfoTable"),
                 QString("010-1234|100000|北京市人民路1号"));
        QCOMPARE(flags(), QString("0000"));
        QCOMPARE(workText("SELECT COUNT(*) FROM holderTypeTable"), QString("0"));
    }

    void failedStoreChangesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("type rows") << "BEFORE INSERT ON main.holderTypeTable";
        QTest::newRow("memberships") << "BEFORE INSERT ON main.holderGroupDetailTable";
        QTest::newRow("contact data (last statement)") << "BEFORE UPDATE ON main.holderInfoTable";
    }
    void failedStoreChangesNothing()
    {
        QFETCH(QString, trigger);
        // RAISE(ABORT) undoes just the statement that hit the trigger. Whatever the store wrote
        // earlier in its transaction stays pending, so the dump matches again only if the store
        // itself rolls back.
        QVERIFY(workRun("CREATE TEMP TRIGGER failing " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QString before = fixtures::dumpDatabase(g_workDb);
        HolderInfoItem r = unchanged();
        // Type, group and telephone all change, so each of the three triggers is reached: the
        // store has to insert type 05, insert the membership of 00000002 and update
        // holderInfoTable.
        r.holderTypeName = "社保基金";
        r.groupName = "观察";
        r.telephone = "13800000000";
        QCOMPARE(store(r), 0);
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
        QVERIFY(workRun("DROP TRIGGER temp.failing"));
    }
};

LUMO_TEST_GUILESS_MAIN(TestHolderEditQueries)
#include "tst_holderedit_queries.moc"
