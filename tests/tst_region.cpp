// Region of a holder's address through the region table of the template.
#include "DBSrc/Common/dbregiontable.h"
#include "common/CommonItems.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include <QSqlQuery>
#include <QTemporaryDir>

// The slots share one work database and one region list, both set up once before the first test. A
// test that changes the database must therefore restore it before it ends.
class TestRegion : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The list holds raw pointers that this class owns. They are freed in cleanupTestCase(), so
    // the tests may only read them.
    QList<QCOM_RegionItem *> m_regions;

private slots:
    // The order matters: the database file is built, then the connections are opened on it, and
    // only then can the region table be read.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString work = m_dir.filePath(QStringLiteral("work.db"));
        QString error;
        QVERIFY2(fixtures::buildFreshCompanyDatabase(work, &error), qPrintable(error));
        QVERIFY(fixtures::openConnections(m_dir.path(), work));
        m_regions = dbRegionTable::getAllRegionByAddress();
    }

    void cleanupTestCase()
    {
        qDeleteAll(m_regions);
        fixtures::closeConnections();
    }

    void lookupListOrder()
    {
        // Also guards the fixed positions read below, since at() needs an index within the list.
        QVERIFY(m_regions.size() > 1000);
        // Province rows first (without the special rows), then cities and counties.
        QCOMPARE(m_regions.first()->prefix, QStringLiteral("北京"));
        QCOMPARE(m_regions.first()->province, QStringLiteral("北京"));
        for (const QCOM_RegionItem *item : m_regions) {
            QVERIFY(item->province != QStringLiteral("境外") && item->province != QStringLiteral("其它"));
            QVERIFY(!item->province.isEmpty());
        }
        // The 34 provinces take positions 0 to 33, so 33 is the last of them and 34 is the first
        // city or county row.
        QCOMPARE(m_regions.at(33)->province, QStringLiteral("澳门"));
        // City and county rows follow in code order, starting again with Beijing's districts.
        QCOMPARE(m_regions.at(34)->province, QStringLiteral("北京"));
        QCOMPARE(m_regions.last()->province, QStringLiteral("新疆"));
    }

    void regionOfAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("region");
        QTest::newRow("municipality") << "北京市朝阳区建国路1号" << "北京";
        QTest::newRow("autonomous region") << "内蒙古呼和浩特市新城区" << "内蒙古";
        QTest::newRow("three-character province") << "黑龙江省哈尔滨市" << "黑龙江";
        QTest::newRow("city without province") << "深圳市福田区深南大道" << "广东";
        QTest::newRow("county-level city") << "义乌市稠城街道" << "浙江";
        // Chaoyang is also a district of Beijing, as in the first row, yet here the prefecture in
        // Liaoning must win.
        QTest::newRow("prefecture sharing a county name") << "朝阳市双塔区" << "辽宁";
        QTest::newRow("ambiguous prefix is no guess") << "张家界市永定区" << "其它";
        QTest::newRow("Hong Kong") << "香港九龙弥敦道" << "香港";
        QTest::newRow("Taiwan") << "台湾省台北市" << "台湾";
        QTest::newRow("no province named") << "某某路88号" << "其它";
        // An address without any Chinese character counts as abroad. The next row shows that a
        // single one is enough to turn the result into "其它".
        QTest::newRow("Latin letters") << "Flat 3, Queen's Road, Hong Kong" << "境外";
        QTest::newRow("Latin with one Chinese character") << "Room 5 京 Tower" << "其它";
        QTest::newRow("one Chinese character") << "京" << "其它";
        QTest::newRow("empty") << "" << "其它";
        // The special rows are left out of the look-up list, as lookupListOrder() checks, so the
        // word "境外" in an address finds nothing.
        QTest::newRow("special row never matches") << "境外某地" << "其它";
    }

    void regionOfAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, region);
        QCOMPARE(getRegionName(m_regions, address), region);
        // The import's look-up of many addresses finds the same.
        QCOMPARE(RegionFinder(m_regions).regionOf(address), region);
    }

    void filterList()
    {
        const QStringList names = dbRegionTable::getRegionNameList();
        // The 34 provinces plus the two special names, which the look-up list lacks but the filter
        // offers at the end.
        QCOMPARE(names.size(), 36);
        QCOMPARE(names.first(), QStringLiteral("北京"));
        QCOMPARE(names.mid(34), (QStringList{"境外", "其它"}));
    }

    void emptyTableGivesEmptyLists()
    {
        QSqlQuery q(g_workDb);
        // The savepoint lets the deletion be undone, so other tests still find a filled table.
        // m_regions was loaded earlier and is not touched.
        QVERIFY(q.exec(QStringLiteral("SAVEPOINT empty")));
        QVERIFY(q.exec(QStringLiteral("DELETE FROM regionTable")));
        const QList<QCOM_RegionItem *> regions = dbRegionTable::getAllRegionByAddress();
        QVERIFY(regions.isEmpty());
        QVERIFY(dbRegionTable::getRegionNameList().isEmpty());
        // With no rows to search, the result rests on the script of the address alone: Chinese
        // text gives "其它", Latin text "境外".
        QCOMPARE(getRegionName(regions, QStringLiteral("北京市")), QStringLiteral("其它"));
        QCOMPARE(getRegionName(regions, QStringLiteral("Paris")), QStringLiteral("境外"));
        QCOMPARE(RegionFinder(regions).regionOf(QStringLiteral("北京市")), QStringLiteral("其它"));
        QCOMPARE(RegionFinder(regions).regionOf(QStringLiteral("Paris")), QStringLiteral("境外"));
        // Rolling back to a savepoint undoes the changes but keeps it open, so the release that
        // follows is needed to end it.
        QVERIFY(q.exec(QStringLiteral("ROLLBACK TO empty")));
        QVERIFY(q.exec(QStringLiteral("RELEASE empty")));
    }
};

LUMO_TEST_GUILESS_MAIN(TestRegion)
#include "tst_region.moc"
