// Holder types from the register's category, the ID number and the account name.
#include "fixtures/companydb.h"
#include "fixtures/registerimport.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QTemporaryDir>

// Checks which type classifyHolderType picks for an ID number, name, category and market, and
// which type holderTypeTable holds after repeated imports. Qt Test pairs slots by name, so
// classify runs once for each row that classify_data adds, while firstTypeStays runs once against
// a temporary company database.
class TestStorageTypes : public QObject
{
    Q_OBJECT
    AppConfig m_config;

private slots:
    // Qt Test calls this once before the other slots. The global points at a member, so it stays
    // valid for the whole run and firstTypeStays can set the market through m_config.
    void initTestCase() { g_appConfig = &m_config; }

    void classify_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("idNumber");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typeName");
        const QString sh = "04", sz = "00";
        // This name yields 01, the result when no other rule applies, so a row that uses it and
        // expects another code shows that the category or the ID number decided.
        const QString org = "某某实业有限公司";
        // Shanghai category codes.
        QTest::newRow("SH 1xx personal") << sh << "100" << "" << org << "02" << "个人";
        // 122 also ends in 22, yet the leading 1 decides, so the personal check has to win over
        // the x22 check that turns 322 into 28.
        QTest::newRow("SH 1xx personal before the QFII codes") << sh << "122" << "" << org << "02" << "个人";
        QTest::newRow("SH x22 RQFII") << sh << "322" << "" << org << "28" << "RQFII";
        QTest::newRow("SH x21 QFII") << sh << "221" << "" << org << "26" << "QFII";
        QTest::newRow("SH 220 other foreign") << sh << "220" << "" << org << "32" << "其他境外法人";
        QTest::newRow("SH 320 nominee") << sh << "320" << "" << org << "24" << "代理人(境外)";
        QTest::newRow("SH 300 falls through") << sh << "300" << "" << org << "01" << "一般机构法人";
        QTest::newRow("SH code read only on the SH market") << sz << "100" << "" << org << "01" << "一般机构法人";
        // Shenzhen category texts.
        QTest::newRow("SZ foreign legal RQF") << sz << "境外法人" << "RQF001" << org << "28" << "RQFII";
        QTest::newRow("SZ foreign legal QF") << sz << "境外法人" << "QF001" << org << "26" << "QFII";
        QTest::newRow("SZ domestic person") << sz << "境内自然人" << "A1" << org << "02" << "个人";
        QTest::newRow("SZ foreign person") << sz << "境外自然人" << "A1" << org << "02" << "个人";
        // This row and the next fix an order: a foreign legal entity without a QFII-style ID
        // becomes 32 only when no earlier name rule matches. With the same category and ID, the
        // nominee name gives 24.
        QTest::newRow("SZ foreign legal other falls to rule 12") << sz << "境外法人" << "X1" << org << "32" << "其他境外法人";
        QTest::newRow("SZ foreign legal, earlier name rule wins") << sz << "境外法人" << "X1" << "香港中央结算有限公司" << "24" << "代理人(境外)";
        // ID numbers.
        QTest::newRow("QFII prefix") << sz << "" << "QFII0001" << org << "26" << "QFII";
        QTest::newRow("RQF before QF") << sz << "" << "RQFII0001" << org << "28" << "RQFII";
        QTest::newRow("prefix is case-sensitive") << sz << "" << "qf0001" << org << "01" << "一般机构法人";
        QTest::newRow("18-digit ID") << sz << "" << "110101199003071234" << org << "02" << "个人";
        QTest::newRow("18-digit ID lower-case x") << sz << "" << "11010119900307123x" << org << "02" << "个人";
        QTest::newRow("15-digit ID") << sz << "" << "110101900307123" << org << "02" << "个人";
        // Digits 7 to 14 of an 18-digit ID are the birth date, here 19901307. The right length is
        // not enough: month 13 leaves the holder to the name rules, which end at 01.
        QTest::newRow("month 13 is no ID") << sz << "" << "110101199013071234" << org << "01" << "一般机构法人";
        // Without an ID the length of the name decides: four characters count as a person, five do
        // not. The name rows further down therefore pass "X", which is neither empty nor an
        // identity number, so that the name alone decides.
        QTest::newRow("empty ID, four-character name") << sz << "" << "" << "欧阳小明" << "02" << "个人";
        QTest::newRow("empty ID, five-character name") << sz << "" << "" << "欧阳小明明" << "01" << "一般机构法人";
        // Name rules, in order.
        QTest::newRow("Huijin exact") << sz << "" << "X" << "中央汇金资产管理有限责任公司" << "03" << "汇金公司";
        QTest::newRow("CSF exact") << sz << "" << "X" << "中国证券金融股份有限公司" << "04" << "证金公司";
        QTest::newRow("CSF short name") << sz << "" << "X" << "中证金融资产管理计划" << "04" << "证金公司";
        // The name begins with the full text of the "CSF exact" row, but that rule wants the whole
        // name to match. A prefix match would give 04 here instead of 09.
        QTest::newRow("CSF longer name is a securities company") << sz << "" << "X" << "中国证券金融股份有限公司约定购回专用账户" << "09" << "证券公司";
        QTest::newRow("social security") << sz << "" << "X" << "全国社保基金一零一组合" << "05" << "社保基金";
        QTest::newRow("pension") << sz << "" << "X" << "基本养老保险基金八零二组合" << "30" << "基本养老保险基金";
        QTest::newRow("platform") << sz << "" << "X" << "北京凤山投资有限责任公司" << "31" << "梧桐树投资平台";
        QTest::newRow("credit guarantee") << sz << "" << "X" << "某证券公司客户信用交易担保证券账户" << "29" << "信用担保账户";
        QTest::newRow("bankruptcy") << sz << "" << "X" << "某公司破产管理人" << "25" << "债务处置人(破产管理人)";
        QTest::newRow("nominee") << sz << "" << "X" << "香港中央结算有限公司" << "24" << "代理人(境外)";
        QTest::newRow("annuity") << sz << "" << "X" << "某某企业年金计划" << "23" << "企业年金";
        QTest::newRow("finance company beats bank") << sz << "" << "X" << "某银行财务有限公司" << "22" << "财务公司";
        // Both words are needed for 20: 合伙 without 创投 gives 21, and 创投 without 合伙 gives 01. The
        // combined rule has to win over the plain partnership rule, which this name would satisfy
        // too.
        QTest::newRow("VC partnership") << sz << "" << "X" << "某某创投合伙企业" << "20" << "非法人非合伙制创投企业";
        QTest::newRow("partnership") << sz << "" << "X" << "某某投资合伙企业" << "21" << "合伙企业";
        QTest::newRow("VC without partnership") << sz << "" << "X" << "某某创投有限公司" << "01" << "一般机构法人";
        QTest::newRow("futures") << sz << "" << "X" << "某期货资管计划" << "19" << "期货公司资产管理计划";
        // The name holds both 证券 and 基金, so this rule must win over the broader company rules.
        // Products work alike: 某银行理财产品 has to become 15 before 银行 alone makes it 14.
        QTest::newRow("securities investment fund") << sz << "" << "X" << "某某证券投资基金" << "06" << "证券投资基金";
        QTest::newRow("trust plan") << sz << "" << "X" << "某某信托计划" << "17" << "信托产品";
        QTest::newRow("bank wealth product") << sz << "" << "X" << "某银行理财产品" << "15" << "银行理财产品";
        QTest::newRow("insurance product") << sz << "" << "X" << "某保险产品" << "12" << "保险产品";
        QTest::newRow("fund wealth product") << sz << "" << "X" << "某基金理财计划" << "08" << "基金公司理财产品";
        QTest::newRow("fund asset management") << sz << "" << "X" << "某基金资产管理计划" << "08" << "基金公司理财产品";
        QTest::newRow("securities asset management") << sz << "" << "X" << "某证券资产管理计划" << "10" << "证券公司资产管理产品";
        QTest::newRow("insurance asset management") << sz << "" << "X" << "某保险资产管理计划" << "13" << "保险资产管理公司";
        QTest::newRow("fund company") << sz << "" << "X" << "某基金管理有限公司" << "07" << "基金管理公司";
        QTest::newRow("securities company") << sz << "" << "X" << "某证券股份有限公司" << "09" << "证券公司";
        QTest::newRow("insurance company") << sz << "" << "X" << "某人寿保险股份有限公司" << "11" << "保险公司";
        QTest::newRow("bank") << sz << "" << "X" << "某某农村商业银行" << "14" << "银行";
        QTest::newRow("trust company") << sz << "" << "X" << "某某信托有限责任公司" << "16" << "信托公司";
        QTest::newRow("unidentified holder") << sz << "" << "X" << "发行人未明确持有人" << "27" << "其他";
        QTest::newRow("anything else") << sz << "" << "X" << "某某科技有限公司" << "01" << "一般机构法人";
    }

    void classify()
    {
        QFETCH(QString, plate);
        QFETCH(QString, category);
        QFETCH(QString, idNumber);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, typeName);
        // The arguments are four strings in another order than the columns, so a swapped pair
        // would still compile and show up only as failing rows.
        const dbHolderDataManage::HolderType t = dbHolderDataManage::classifyHolderType(idNumber, name, category, plate);
        QCOMPARE(t.code, code);
        QCOMPARE(t.name, typeName);
    }

    // An identity keeps the first type it got, whatever later registers say.
    void firstTypeStays()
    {
        QTemporaryDir dir;
        QVERIFY(!fixtures::createCompanyDatabase(dir.path()).isEmpty());
        m_config.belongsPlate = "00";
        for (const QString &category : {QString("境内自然人"), QString("境外法人")}) {
            // A fresh store for each pass means the second one can learn of the first type only
            // from the database. Classified anew, 境外法人 would not give the 02 that 境内自然人 gave.
            dbHolderDataManage store(fixtures::importContext("a.dbf", "000001", "CA"));
            // Declared after the store it points to, so it is destroyed first.
            dbHolderDataManage::ImportScope scope(&store);
            store.currentHolderId = 7;
            QVERIFY(store.makeHolderTypeTableData("ABC", "某某", "ABC", category));
            QVERIFY(store.makeHolderTypeTableData("ABC", "某某", "ABC", category)); // same register, twice
            QVERIFY(scope.commit());
        }
        QSqlQuery q(g_workDb);
        // An aggregate without GROUP BY returns one row even for an empty table, so next() proves
        // nothing about the content. The count of 1 does, and it also makes clear which row the
        // plain columns come from.
        QVERIFY(q.exec("SELECT holderTypeCode, holderTypeName, holderId, COUNT(*) FROM holderTypeTable"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("02"));
        QCOMPARE(q.value(1).toString(), QString("个人"));
        QCOMPARE(q.value(2).toLongLong(), qint64(7));
        QCOMPARE(q.value(3).toInt(), 1);
        fixtures::closeCompanyDatabase();
    }
};

LUMO_TEST_GUILESS_MAIN(TestStorageTypes)
#include "tst_storage_types.moc"
