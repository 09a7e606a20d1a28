// Reads of the latest overview over a small seeded company database: register dates, overview
// figures, statistics by holder type and region, group totals, the period holder list and the
// saves of the holder list. The statistics read the summed holdings of a date; every path that
// changes holdings, holder types or regions leaves them equal to a recount.
#include "fixtures/companydb.h"
#include "fixtures/writerfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbeditdetail.h"
#include "DBSrc/dbholderdatamanage.h"
#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dbholdersettingpop.h"
#include "DBSrc/dbholdingsummary.h"
#include "DBSrc/dbnewholderinfo.h"
#include "DBSrc/dbupdatedatabase.h"
#include "DBSrc/dbupdateholderinfopop.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// The current stock of the tests unless one switches it. Rows of 200001 are seeded beside it to
// show that other stocks stay out of the results.
const QString kStock = QStringLiteral("000001");
const QString kDate = QStringLiteral("2026-06-30");
// This date gets a holding but no row in holdingTotalInfoTable, which makes it the case of a
// period without a base for ratios.
const QString kOldDate = QStringLiteral("2026-03-31");

// Prepares the statement and binds the values by position, starting at 0. A null QVariant is
// stored as NULL. The result is only true or false, so callers wrap it in QVERIFY.
bool run(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(g_workDb);
    if (!q.prepare(sql))
        return false;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    return q.exec();
}

// One seeded holding together with the identity of its holder. A null region means that the holder
// gets no row in holderInfoTable, and an empty type list means no row in holderTypeTable.
struct Holding
{
    int id;
    qint64 total;
    QStringList types; // codes of holderTypeMst
    QString region;
    // Left out, both counts are stored as NULL, which the holder list has to show as "0".
    QVariant general = QVariant();
    QVariant credit = QVariant();
};

// One holding per entry, ranked in list order; holder identity rows once per holder id.
void seed(const QString &date, const QList<Holding> &holdings, const QString &stock = kStock)
{
    // The rank is the position in the list, so entries must be given from the largest holding to
    // the smallest for ranks and totals to agree.
    int rank = 0;
    for (const Holding &h : holdings) {
        const QString cert = QStringLiteral("C%1").arg(h.id);
        const QString name = QStringLiteral("股东%1").arg(h.id);
        // The stored ratio assumes 10,000 shares in the period: 3000 / 100.0 gives 30 per cent. A
        // failing QVERIFY leaves only this helper; the test is marked as failed, but its caller
        // goes on.
        QVERIFY(run("INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, "
                    "generalHoldingCount, creditHoldingCount, totalCount, totalRatio, currentRank, holderId, "
                    "executivesPositionName) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                    {cert, name, date, stock, h.general, h.credit, h.total, h.total / 100.0, ++rank, h.id, ""}));
        QSqlQuery q(g_workDb);
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM holderInfoTable WHERE holderId = %1").arg(h.id)) && q.next());
        // Region and types are taken from the first entry seen for a holder id. Holder 1 appears
        // under three date and stock pairs, and the second and third time only its holding row is
        // added.
        if (q.value(0).toInt() == 0) {
            if (!h.region.isNull())
                QVERIFY(run("INSERT INTO holderInfoTable (certificateId, accountName, holderId, regionName) VALUES (?,?,?,?)",
                            {cert, name, h.id, h.region}));
            // The type name comes from holderTypeMst through the SELECT. A code that is not in
            // that table therefore inserts nothing and raises no error.
            for (const QString &type : h.types)
                QVERIFY(run("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, holderTypeName, holderId) "
                            "SELECT ?, ?, typeCode, typeName, ? FROM holderTypeMst WHERE typeCode = ?",
                            {cert, name, h.id, type}));
        }
    }
}

// Writes the period totals row that ratios are based on. Apart from the total the figures are
// fixed, and overviewFigures expects them back: 120 accounts, 500 credit shares at 5 per cent,
// 3000 controlling shares at 30.5 per cent.
void seedTotals(const QString &date, qint64 total, const QString &stock = kStock)
{
    QVERIFY(run("INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode, totalCount, totalAccountCount, "
                "creditHoldingCount, creditHoldingRatio, controllingHolderHoldingCount, controllingHolderHoldingRatio) "
                "VALUES (?,?,?,?,?,?,?,?)",
                {date, stock, total, 120, 500, 5, 3000, 30.5}));
}

// Every statistic and list count the overview reads for a date without a cut, as one text.
QString statisticsText(dbNewHolderInfo &db, const QString &date)
{
    // Two readers agree exactly when these texts are equal, and a failed comparison shows the
    // label of the figure that differs.
    QStringList out;
    // Joins the fields of the rows in the order they were returned, so a changed order counts as a
    // difference too, and then frees the rows, which the caller owns.
    auto add = [&out](const QString &label, const QList<QCOM_HolderStatisticsItem *> &rows) {
        QStringList cells;
        for (auto *r : rows)
            cells << QStringList({r->name, r->totalCount, r->totalRatio, r->generalHoldingCount, r->creditHoldingCount,
                                  r->holderCount})
                         .join(':');
        out << label + QLatin1Char('=') + cells.join(QLatin1Char(' '));
        qDeleteAll(rows);
    };
    add(QStringLiteral("types"), db.getHolderTypeClassStatisticsList(date, "0"));
    // The filters cover the token '00' for all types, a pair that holder 4 matches twice, and
    // single types, because a holder with two types must not be counted double in a region.
    for (const QString &types : {QStringLiteral("'00'"), QStringLiteral("'01','05'"), QStringLiteral("'02'"),
                                 QStringLiteral("'05'")}) {
        add(QStringLiteral("regions ") + types, db.getHolderRegionStatisticsList(date, "0", types));
        add(QStringLiteral("region counts ") + types, db.getHolderRegionCountList(date, "0", types));
    }
    for (const QString &types : {QStringLiteral("'00'"), QStringLiteral("'01'"), QStringLiteral("'02','05'")}) {
        for (const QString &regions : {QStringLiteral("'全部'"), QStringLiteral("'北京','广东'"), QStringLiteral("'上海'")})
            out << QStringLiteral("count %1 %2=%3").arg(types, regions).arg(db.getHolderListCountByDate(date, types, "0", regions));
    }
    return out.join(QLatin1Char('\n'));
}

// The register dates of the summary test per stock: the seeded ones and the date the fixture
// register imports.
const QList<QPair<QString, QString>> &summaryDates()
{
    // 2017-09-30 has no holdings until an import brings them. It is listed nevertheless, so that a
    // summary of the empty date is stored first and the import has to replace it.
    static const QList<QPair<QString, QString>> dates = {
        {kStock, kDate}, {kStock, kOldDate}, {kStock, QStringLiteral("2017-06-30")}, {kStock, QStringLiteral("2017-09-30")},
        {"200001", "2026-09-30"}};
    return dates;
}

// The row with summaryKind 0 is taken as the sign that a date's summary is stored. Equal
// statistics alone would not show this, since a reader that went to the holdings directly would
// return the same figures.
bool summaryComplete(const QString &stock, const QString &date)
{
    QSqlQuery q(g_workDb);
    return q.exec(QStringLiteral("SELECT 1 FROM holdingSummaryTable WHERE stockCode = '%1' AND currentAnalyzeDate = '%2' "
                                 "AND summaryKind = 0")
                      .arg(stock, date))
        && q.next();
}

// Maps type codes to their names. Tests take a name from here by its code, and the holder dialog's
// save takes the whole map.
QMap<QString, QString> typeNames()
{
    QMap<QString, QString> map;
    QSqlQuery q(g_workDb);
    q.exec(QStringLiteral("SELECT typeCode, typeName FROM holderTypeMst"));
    while (q.next())
        map.insert(q.value(0).toString(), q.value(1).toString());
    return map;
}

// The paths that write holdings, holder types or regions.
enum ChangePath {
    // The data tables carry these values as int, and the test compares the fetched int with them.
    ImportNewDate, ImportFirstType, ImportNewRegion, DeleteDate, EditorTypes, EditorRegion, HolderInfoDialog,
    LinkHolder, UnlinkHolder, RepairTypes, RepairRegion, RepairHolderIds
};

// Copies the items, so the map stays valid after the rows are deleted. Looking up a name that is
// missing gives an item with empty texts, which then fails the comparison.
QMap<QString, QCOM_HolderStatisticsItem> byName(const QList<QCOM_HolderStatisticsItem *> &rows)
{
    QMap<QString, QCOM_HolderStatisticsItem> map;
    for (auto *r : rows)
        map.insert(r->name, *r);
    return map;
}

} // namespace

// Each data row works on its own freshly created company database, so a test may change or damage
// tables without affecting the next. Many tests compare a reader that uses stored sums with one
// that recounts the holdings.
class TestOverviewQueries : public QObject
{
    Q_OBJECT
    QTemporaryDir *m_dir = nullptr;

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QString error;
        // The function returns a non-empty text on success; on failure the reason is in error.
        QVERIFY2(!fixtures::createCompanyDatabase(m_dir->path(), &error).isEmpty(), qPrintable(error));
        fixtures::setLoginState();
        // Set again for each test because some of them switch the stock and leave it, as dates()
        // does with 600000.
        g_appConfig->currentStockCode = kStock;
        // Date kDate: ten holdings; 1..3 institutions (01) in 北京, 4 has types 01 and 05 in 上海,
        // 5..9 persons (02) in 广东, 10 has no holder-type row. Total 10,000 shares.
        QList<Holding> list = {
            {1, 3000, {"01"}, "北京", 2500, 500}, {2, 2000, {"01"}, "北京"}, {3, 1000, {"01"}, "北京"},
            {4, 900, {"01", "05"}, "上海"},        {5, 800, {"02"}, "广东"}, {6, 700, {"02"}, "广东"},
            {7, 600, {"02"}, "广东"},              {8, 500, {"02"}, "其它"}, {9, 400, {"02"}, "广东"},
            {10, 100, {}, "北京"}};
        // The ten totals add up to exactly 10,000, so a ratio is the share count divided by 100.
        // Holder 8 sits in 其它, the region that the statistics list but the region counts leave
        // out. Holder 10 has no type and therefore falls out of lists and statistics, though its
        // 100 shares remain in the total.
        seed(kDate, list);
        seedTotals(kDate, 10000);
        // Holder 1 again, with 5000 shares and without a call to seedTotals().
        seed(kOldDate, {{1, 5000, {"01"}, "北京"}});
        seed("2026-09-30", {{1, 1, {"01"}, "北京"}}, "200001"); // another stock
    }
    void cleanup()
    {
        // The database is closed before the directory object is deleted, because deleting it
        // removes the files, and on Windows an open file cannot be removed.
        fixtures::closeCompanyDatabase();
        delete m_dir;
        m_dir = nullptr;
    }

    void dates()
    {
        dbNewHolderInfo db;
        // The newest date comes first, and the date of stock 200001 is absent.
        QCOMPARE(db.getDateList(), QStringList({kDate, kOldDate}));
        // The expected value is kDate, the later of the two seeded dates.
        QCOMPARE(db.getMinDate(), kDate);
        QVERIFY(db.checkDataByDate(kOldDate));
        // A holding exists at 2026-09-30, but for another stock, so the check has to look at the
        // stock as well as the date.
        QVERIFY(!db.checkDataByDate("2026-09-30"));
        // A stock without registers gives an empty list and an empty text.
        g_appConfig->currentStockCode = "600000";
        QVERIFY(db.getDateList().isEmpty());
        QCOMPARE(db.getMinDate(), QString());
    }

    void compareFileTypes_data()
    {
        QTest::addColumn<QString>("curType");
        QTest::addColumn<int>("curCount");
        QTest::addColumn<QString>("befType");
        QTest::addColumn<int>("befCount");
        QTest::addColumn<bool>("comparable");
        // A combined type such as "CA/CB" is resolved by the number of holdings at its date: 70 or
        // more is the first variant, fewer the second. 70 against 70 is therefore CA against CA.
        QTest::newRow("CA/CB 70 vs 70") << "CA/CB" << 70 << "CA/CB" << 70 << true;
        // One holding fewer turns the earlier register into CB, and CA cannot be compared with CB.
        QTest::newRow("CA/CB 70 vs 69") << "CA/CB" << 70 << "CA/CB" << 69 << false;
        QTest::newRow("HB vs CA") << "HB" << 3 << "CA/CB" << 70 << true;
        QTest::newRow("CA vs HB") << "CA/CB" << 70 << "HB" << 3 << true;
        // HB may be compared with CA, as the two rows above show in both directions, but not with
        // CB.
        QTest::newRow("HB vs CB") << "HB" << 3 << "CA/CB" << 69 << false;
        QTest::newRow("t3 vs HB") << "t3" << 3 << "HB" << 3 << true;
        // 69 and 1 are both below the limit, so both dates are GB.
        QTest::newRow("GA/GB 69 vs GB") << "GA/GB" << 69 << "GA/GB" << 1 << true;
        QTest::newRow("t1 vs t3") << "t1" << 3 << "t3" << 3 << false;
    }
    void compareFileTypes()
    {
        QFETCH(QString, curType);
        QFETCH(int, curCount);
        QFETCH(QString, befType);
        QFETCH(int, befCount);
        QFETCH(bool, comparable);
        // Dates that init() does not seed, so the number of holdings at each is exactly the one
        // from the data row.
        const QString cur = "2027-06-30", bef = "2027-03-31";
        QList<Holding> a, b;
        for (int i = 0; i < curCount; ++i)
            a << Holding{100 + i, 10, {}, QString()};
        // Both dates use the same holder ids. The null region keeps holderInfoTable out of it,
        // since the comparison needs only the holding rows and the file types.
        for (int i = 0; i < befCount; ++i)
            b << Holding{100 + i, 10, {}, QString()};
        seed(cur, a);
        seed(bef, b);
        QVERIFY(run("INSERT INTO analyzeFileTable (currentAnalyzeDate, stockCode, fileType) VALUES (?,?,?)", {cur, kStock, curType}));
        QVERIFY(run("INSERT INTO analyzeFileTable (currentAnalyzeDate, stockCode, fileType) VALUES (?,?,?)", {bef, kStock, befType}));
        // Credit registers of the same date do not count.
        QVERIFY(run("INSERT INTO analyzeFileTable (currentAnalyzeDate, stockCode, fileType) VALUES (?,?,'t5')", {cur, kStock}));
        dbNewHolderInfo db;
        QCOMPARE(db.checkCompareFilesType(cur, bef), comparable);
    }

    void overviewFigures()
    {
        dbNewHolderInfo db;
        // The order is credit count and ratio, sum of the largest holders and its ratio,
        // controlling count and ratio, total shares, number of accounts. Ratios are given two
        // decimals: the stored 5 becomes "5.00" and 30.5 becomes "30.50".
        QCOMPARE(db.getHolderCountAndRatioByDate(kDate),
                 QStringList({"500", "5.00", "10000", "100.00", "3000", "30.50", "10000", "120"}));
        // No totals row: counts empty, ratios of the totals 0.00, top-100 ratio without a base.
        QCOMPARE(db.getHolderCountAndRatioByDate(kOldDate),
                 QStringList({"", "0.00", "5000", "--", "", "0.00", "", ""}));
        // Without any holding the sum is "0", while figures of the missing totals row stay empty
        // texts.
        QCOMPARE(db.getHolderCountAndRatioByDate("2001-01-01"), QStringList({"", "0.00", "0", "--", "", "0.00", "", ""}));
        QCOMPARE(db.getHolderCountByDate(kDate), qMakePair(qint64(10000), qint64(3000)));
        QCOMPARE(db.getHolderCountByDate(kOldDate), qMakePair(qint64(0), qint64(0)));
        // The 10 counts the holding rows, including the holder without a type, and is not the 120
        // of the totals row. The next line expects "0" and an empty text for a date without a
        // totals row even though it has a holding.
        QCOMPARE(db.getHolderCountAndTotalCount(kDate), QStringList({"10", "10000"}));
        QCOMPARE(db.getHolderCountAndTotalCount(kOldDate), QStringList({"0", ""}));
    }

    void typeStatistics_data()
    {
        QTest::addColumn<QString>("showMaxRange");
        QTest::addColumn<QString>("institution");  // total, ratio, count of type 01
        QTest::addColumn<QString>("person");       // of type 02
        QTest::addColumn<QString>("fund");         // of type 05
        // Type 01 has 3000 + 2000 + 1000 + 900 = 6900 shares from four holders. Holder 4 also
        // counts for type 05, so the types together may exceed the period total.
        QTest::newRow("all") << "0" << "6900,69.00,4" << "3000,30.00,5" << "900,9.00,1";
        // The cut goes by rank. Types without a holder among the first three still appear, with
        // zeros.
        QTest::newRow("top 3") << "3" << "6000,60.00,3" << "0,0.00,0" << "0,0.00,0";
        // Rank 5 brings in the first person with 800 shares, and rank 4 counts for both of its
        // types.
        QTest::newRow("top 5") << "5" << "6900,69.00,4" << "800,8.00,1" << "900,9.00,1";
    }
    void typeStatistics()
    {
        QFETCH(QString, showMaxRange);
        QFETCH(QString, institution);
        QFETCH(QString, person);
        QFETCH(QString, fund);
        dbNewHolderInfo db;
        const auto rows = db.getHolderTypeClassStatisticsList(kDate, showMaxRange);
        const auto map = byName(rows);
        // One row is returned per known type, whether or not anyone holds under it.
        QCOMPARE(rows.size(), db.getHolderTypeList().size());
        auto line = [&](const QString &name) {
            const auto &r = map.value(name);
            return QStringList({r.totalCount, r.totalRatio, r.holderCount}).join(',');
        };
        QCOMPARE(line("一般机构法人"), institution);
        QCOMPARE(line("个人"), person);
        QCOMPARE(line("社保基金"), fund);
        // Largest first.
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY(rows.at(i - 1)->totalCount.toLongLong() >= rows.at(i)->totalCount.toLongLong());
        // Only holder 1 has a general count; the NULLs of the others add nothing. Holder 1 is
        // inside every cut tested, so the value does not depend on the data row.
        QCOMPARE(map.value("一般机构法人").generalHoldingCount, QString("2500"));
        qDeleteAll(rows);
    }

    void typeRatioWithoutTotal()
    {
        dbNewHolderInfo db;
        const auto rows = db.getHolderTypeClassStatisticsList(kOldDate, "0");
        QCOMPARE(byName(rows).value("一般机构法人").totalCount, QString("5000"));
        // The sum can be computed without a totals row, the ratio cannot, and it must read "--"
        // instead of 0.00.
        QCOMPARE(byName(rows).value("一般机构法人").totalRatio, QString("--"));
        qDeleteAll(rows);
    }

    void regionStatistics_data()
    {
        QTest::addColumn<QString>("showMaxRange");
        QTest::addColumn<QString>("typeCodes");
        QTest::addColumn<QString>("expected"); // region:total:count, the regions with holdings, in order
        // 北京 has 3000 + 2000 + 1000 = 6000 shares from three holders. Holder 10 lives there too
        // but has no type, and is left out even when no type is filtered.
        QTest::newRow("all") << "0" << "'00'" << "北京:6000:3 广东:2500:4 上海:900:1 其它:500:1";
        QTest::newRow("empty filter") << "0" << "" << "北京:6000:3 广东:2500:4 上海:900:1 其它:500:1";
        QTest::newRow("persons") << "0" << "'02'" << "广东:2500:4 其它:500:1";
        // Ranks 5 and 6 give 800 + 700 = 1500 in 广东, and rank 4 gives 900 in 上海. The order of the
        // codes in the filter does not matter.
        QTest::newRow("fund or person in top 6") << "6" << "'05','02'" << "广东:1500:2 上海:900:1";
        QTest::newRow("top 2") << "2" << "'00'" << "北京:5000:2";
        // The whole text has to be treated as a type code, which matches nobody. Were it to become
        // part of the statement's condition, all regions would come back.
        QTest::newRow("quote in code") << "0" << "'0' OR '1'='1'" << "";
    }
    void regionStatistics()
    {
        QFETCH(QString, showMaxRange);
        QFETCH(QString, typeCodes);
        QFETCH(QString, expected);
        dbNewHolderInfo db;
        const auto rows = db.getHolderRegionStatisticsList(kDate, showMaxRange, typeCodes);
        QStringList got;
        for (auto *r : rows) {
            // Regions without holders are in the result as zero rows; they are left out here so
            // that the expected text stays short.
            if (r->holderCount != "0")
                got << QStringList({r->name, r->totalCount, r->holderCount}).join(':');
        }
        QCOMPARE(got.join(' '), expected);
        QVERIFY(byName(rows).contains("其它"));
        QVERIFY(rows.size() >= 30); // every province-level region, with or without holdings
        if (!expected.isEmpty()) // ratios of the period total, 10,000 shares
            QCOMPARE(byName(rows).value(expected.section(':', 0, 0)).totalRatio,
                     QString::number(expected.section(':', 1, 1).toDouble() / 100.0, 'f', 2));
        const auto counts = db.getHolderRegionCountList(kDate, showMaxRange, typeCodes);
        // The count list is the same set of regions without 其它, hence one row fewer.
        QCOMPARE(counts.size(), rows.size() - 1);
        QVERIFY(!byName(counts).contains("其它"));
        for (int i = 1; i < counts.size(); ++i) {
            const qint64 a = counts.at(i - 1)->holderCount.toLongLong(), b = counts.at(i)->holderCount.toLongLong();
            // The order must be unambiguous: more holders first, and equal counts by name. Many
            // regions have zero holders, so the rule for ties is exercised in each data row.
            QVERIFY(a > b || (a == b && counts.at(i - 1)->name < counts.at(i)->name));
        }
        qDeleteAll(rows);
        qDeleteAll(counts);
    }

    void holderList_data()
    {
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("regions");
        QTest::addColumn<QString>("expected");
        // Rank 10 is missing because its holder has no type row.
        QTest::newRow("all") << "'00'" << "0" << "'全部'" << "1 2 3 4 5 6 7 8 9";
        // Null filters mean no restriction, just like the tokens '00' and '全部'.
        QTest::newRow("null filters") << QString() << "0" << QString() << "1 2 3 4 5 6 7 8 9";
        QTest::newRow("top 4") << "'00'" << "4" << "" << "1 2 3 4";
        QTest::newRow("fund in top 5") << "'05'" << "5" << "'全部'" << "4";
        // The cut by rank comes before the type filter. If the first six persons were meant
        // instead, the result would be 5 to 9.
        QTest::newRow("persons in top 6") << "'02'" << "6" << "'全部'" << "5 6";
        QTest::newRow("regions") << "'00'" << "0" << "'上海','其它'" << "4 8";
        // Types and regions must both match. Rank 4 is an institution but in 上海, and rank 8 is a
        // person but in 其它, so both drop out.
        QTest::newRow("both") << "'01','02'" << "0" << "'北京','广东'" << "1 2 3 5 6 7 9";
        QTest::newRow("quote in region") << "'00'" << "0" << "'北京' OR 1=1 --'" << "";
        // A count that is not a number is treated like "0", which means no cut.
        QTest::newRow("bad count is all") << "'00'" << "x" << "" << "1 2 3 4 5 6 7 8 9";
    }
    void holderList()
    {
        QFETCH(QString, types);
        QFETCH(QString, count);
        QFETCH(QString, regions);
        QFETCH(QString, expected);
        dbNewHolderInfo db;
        const auto rows = db.getHolderListByDate(kDate, types, count, regions);
        QStringList ranks;
        for (auto *r : rows)
            ranks << QString::number(r->rank);
        QCOMPARE(ranks.join(' '), expected);
        qDeleteAll(rows);
    }

    void holderListFields()
    {
        QVERIFY(run("INSERT INTO holderLabelMT (labelCode, labelName) VALUES ('L1', 'A'), ('L2', 'B')"));
        QVERIFY(run("INSERT INTO holderLabelDetailTable (stockCode, holderId, labelCode) VALUES (?, 1, 'L1'), (?, 1, 'L2')",
                    {kStock, kStock}));
        // Two users have a group with the id 1, but only the group of u1 contains the holder. Its
        // name alone may appear, so members must be matched by user and group id together.
        QVERIFY(run("INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) VALUES "
                    "('u1', '1', ?, '重点', '0'), ('u2', '1', ?, '别人的', '0')", {kStock, kStock}));
        QVERIFY(run("INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, holderId) "
                    "VALUES ('u1', '1', 'C1', '股东1', 1)"));
        dbNewHolderInfo db;
        const auto rows = db.getHolderListByDate(kDate, "'05'", "0", "");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0)->holderTypeCode, QString("05")); // only the matching type
        qDeleteAll(rows);
        const auto all = db.getHolderListByDate(kDate, "'00'", "0", "");
        const QCOM_HolderListItem *first = all.at(0);
        QCOMPARE(first->flag, QString("0"));
        QCOMPARE(first->certificateId, QString("C1"));
        QCOMPARE(first->totalCount, QString("3000"));
        QCOMPARE(first->totalRatio, QString("30.00"));
        QCOMPARE(first->generalHoldingCount, QString("2500"));
        QCOMPARE(first->regionName, QString("北京"));
        QCOMPARE(first->groupName, QString("重点"));
        QCOMPARE(first->allLabelName, QString("[A],[B]"));
        const QCOM_HolderListItem *fourth = all.at(3);
        QStringList fourthTypes = fourth->holderTypeCode.split(',');
        // Sorted first because this test is only about which types are present;
        // holderListJoinedTexts checks their order.
        fourthTypes.sort();
        QCOMPARE(fourthTypes, QStringList({"01", "05"}));
        QCOMPARE(fourth->groupName, QString("--"));
        QCOMPARE(fourth->allLabelName, QString("--"));
        QCOMPARE(fourth->generalHoldingCount, QString("0")); // null
        QCOMPARE(fourth->creditHoldingCount, QString("0"));
        qDeleteAll(all);
    }

    void holderListLength_data()
    {
        QTest::addColumn<int>("holders");
        QTest::newRow("39") << 39;
        QTest::newRow("40") << 40;
        QTest::newRow("41") << 41;
    }
    void holderListLength()
    {
        QFETCH(int, holders);
        QList<Holding> list;
        // The totals fall by one share per holder, so ranks and holdings agree and no two holders
        // tie.
        for (int i = 0; i < holders; ++i)
            list << Holding{1000 + i, 1000 - i, {"02"}, "广东"};
        seed("2027-12-31", list);
        dbNewHolderInfo db;
        const auto rows = db.getHolderListByDate("2027-12-31", "'00'", "0", "'全部'");
        QCOMPARE(rows.size(), holders);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.at(i)->rank, i + 1);
        qDeleteAll(rows);
        // With a cut at 40 the list of 39 is returned whole and the list of 41 loses its last
        // holder.
        const auto cut = db.getHolderListByDate("2027-12-31", "'00'", "40", "'全部'");
        QCOMPARE(cut.size(), qMin(holders, 40));
        qDeleteAll(cut);
    }

    // The paged reads return exactly the slices of the whole list, and the count its length.
    void holderListPages_data() { holderList_data(); }
    // Reuses the filters of holderList and compares the reads with each other, so the expected
    // ranks fetched here are not needed again.
    void holderListPages()
    {
        QFETCH(QString, types);
        QFETCH(QString, count);
        QFETCH(QString, regions);
        QFETCH(QString, expected);
        dbNewHolderInfo db;
        const auto all = db.getHolderListByDate(kDate, types, count, regions);
        QCOMPARE(db.getHolderListCountByDate(kDate, types, count, regions), all.size());
        auto line = [](const QCOM_HolderListItem *r) {
            return QStringList({QString::number(r->rank), r->certificateId, r->holderTypeCode, r->holderTypeName,
                                r->regionName, r->groupName, r->allLabelName, r->totalCount, r->totalRatio})
                .join('|');
        };
        // Nine rows at most against sizes that divide the list evenly, leave a remainder, or
        // exceed it.
        for (int pageSize : {1, 2, 4, 40}) {
            QStringList paged;
            // The bound is <= on purpose: when the size divides the length, the last read starts
            // exactly at the end and must return nothing. With 9 rows and size 1 this is offset 9.
            // An empty list is still read once.
            for (int offset = 0; offset <= all.size(); offset += pageSize) {
                const auto page = db.getHolderListPageByDate(kDate, types, count, regions, offset, pageSize);
                QVERIFY(page.size() <= pageSize);
                for (auto *r : page)
                    paged << line(r);
                qDeleteAll(page);
            }
            QStringList whole;
            for (auto *r : all)
                whole << line(r);
            // A row that is skipped or repeated at the border of two pages, or that carries
            // different texts in the paged read, makes the lists differ.
            QCOMPARE(paged, whole);
        }
        // A page size of 0 returns no rows; it does not mean "no limit".
        QVERIFY(db.getHolderListPageByDate(kDate, types, count, regions, 0, 0).isEmpty());
        qDeleteAll(all);
    }

    // Several types and labels of one holder are listed in the order they were stored, groups by
    // group id; a group that holds the holder under two identities is named once, a group of
    // each user of the database is named.
    void holderListJoinedTexts()
    {
        // Holder 5 was seeded with type 02, so 01 is now stored after it. The expected "02,01" can
        // then only come from the stored order, not from sorting by code.
        QVERIFY(run("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, holderTypeName, holderId) "
                    "SELECT 'C5', '股东5', typeCode, typeName, 5 FROM holderTypeMst WHERE typeCode = '01'"));
        QVERIFY(run("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, holderTypeName, holderId) "
                    "SELECT 'C4', '股东4', typeCode, typeName, 4 FROM holderTypeMst WHERE typeCode = '03'"));
        // The group with the higher id is inserted first, so "甲组,乙组" below proves the order by
        // group id. Group 4 belongs to another stock and must not be named although holder 5 is a
        // member.
        QVERIFY(run("INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) VALUES "
                    "('u2', '7', ?, '乙组', '0'), ('u1', '3', ?, '甲组', '0'), ('u1', '4', '200001', '他股', '0')",
                    {kStock, kStock}));
        QVERIFY(run("INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, holderId) VALUES "
                    "('u1', '3', 'C5', '股东5', 5), ('u1', '3', 'C5X', '股东5X', 5), ('u2', '7', 'C5', '股东5', 5), "
                    "('u1', '4', 'C5', '股东5', 5)"));
        QVERIFY(run("INSERT INTO holderLabelMT (labelCode, labelName) VALUES ('L1', 'A'), ('L2', 'B')"));
        // L2 is stored before L1, which gives "[B],[A]". The label stored under stock 200001 must
        // not add a second "[A]".
        QVERIFY(run("INSERT INTO holderLabelDetailTable (stockCode, holderId, labelCode) VALUES (?, 5, 'L2'), (?, 5, 'L1'), "
                    "('200001', 5, 'L1')", {kStock, kStock}));
        dbNewHolderInfo db;
        const auto rows = db.getHolderListByDate(kDate, "'00'", "0", "");
        const QCOM_HolderListItem *fifth = rows.at(4);
        QCOMPARE(fifth->rank, 5);
        QCOMPARE(fifth->holderTypeCode, QString("02,01"));
        QCOMPARE(fifth->holderTypeName, QString("个人,一般机构法人"));
        QCOMPARE(fifth->groupName, QString("甲组,乙组")); // by group id
        QCOMPARE(fifth->allLabelName, QString("[B],[A]"));
        QCOMPARE(rows.at(3)->holderTypeCode, QString("01,05,03"));
        qDeleteAll(rows);
        const auto filtered = db.getHolderListPageByDate(kDate, "'03','01'", "0", "", 0, 40);
        QCOMPARE(filtered.size(), 5); // holders 1 to 5; the 05 of holder 4 is left out of its texts
        QCOMPARE(filtered.at(3)->holderTypeCode, QString("01,03"));
        QCOMPARE(filtered.at(4)->holderTypeCode, QString("01"));
        qDeleteAll(filtered);
        // Holder 4 is the only one with type 03 or 05, and its 01 is left out of the text because
        // the filter does not name it.
        const auto fourth = db.getHolderListPageByDate(kDate, "'03','05'", "0", "", 0, 40);
        QCOMPARE(fourth.size(), 1);
        QCOMPARE(fourth.at(0)->holderTypeCode, QString("05,03")); // stored order, not code order
        qDeleteAll(fourth);
    }

    // Several register files of one date: the holders are counted once however many files the
    // date has, so 35 holdings with two "CA/CB" files stay below 70 (the B variant).
    void compareFileTypesSeveralFiles_data()
    {
        QTest::addColumn<int>("holdings");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("type");
        // If the holdings were multiplied by the files, 35 x 2 = 70 would reach the limit and give
        // "CA".
        QTest::newRow("35 x 2 files") << 35 << QStringList({"CA/CB", "CA/CB"}) << "CB";
        QTest::newRow("70 x 2 files") << 70 << QStringList({"CA/CB", "CA/CB"}) << "CA";
        QTest::newRow("69 x 2 files") << 69 << QStringList({"GA/GB", "GA/GB"}) << "GB";
        // With different file types the one stored first decides.
        QTest::newRow("first file counts") << 3 << QStringList({"t1", "t3"}) << "t1";
        // A register file without holdings gives an empty type, so the date cannot be classified
        // by its file alone.
        QTest::newRow("no holdings") << 0 << QStringList({"t1"}) << "";
        // The t5 row that the test adds is then the only file of the date, and it does not count.
        QTest::newRow("no file") << 3 << QStringList() << "";
    }
    void compareFileTypesSeveralFiles()
    {
        QFETCH(int, holdings);
        QFETCH(QStringList, files);
        QFETCH(QString, type);
        const QString date = "2027-06-30";
        QList<Holding> list;
        for (int i = 0; i < holdings; ++i)
            list << Holding{100 + i, 10, {}, QString()};
        seed(date, list);
        for (const QString &file : files)
            QVERIFY(run("INSERT INTO analyzeFileTable (currentAnalyzeDate, stockCode, fileType) VALUES (?,?,?)", {date, kStock, file}));
        QVERIFY(run("INSERT INTO analyzeFileTable (currentAnalyzeDate, stockCode, fileType) VALUES (?,?,'t5')", {date, kStock}));
        dbNewHolderInfo db;
        QCOMPARE(db.compareFileTypeOfDate(date), type);
    }

    void groupTotals()
    {
        // G2 is marked as deleted and is still expected in the result, with its flag. G3 belongs
        // to another stock and is not, which makes two rows.
        QVERIFY(run("INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) VALUES "
                    "('u1', 'G1', ?, '大户', '0'), ('u1', 'G2', ?, '空组', '1'), ('u1', 'G3', '200001', '他股', '0')",
                    {kStock, kStock}));
        QVERIFY(run("INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, holderId) VALUES "
                    "('u1', 'G1', 'C1', '股东1', 1), ('u1', 'G1', 'C2', '股东2', 2), ('u1', 'G1', 'X', 'Y', 777)"));
        // Holder 777 has no row in holdingDetailTable, so its 50 shares can enter the group sum
        // only through the credit table.
        QVERIFY(run("INSERT INTO creditDetailTable (certificateId, creditAccountName, currentAnalyzeDate, stockCode, "
                    "totalCount, generalHoldingCount, creditHoldingCount, holderId) VALUES ('X', 'Y', ?, ?, 50, 0, 50, 777)",
                    {kDate, kStock}));
        dbNewHolderInfo db;
        const auto rows = db.getGroupInfoList(kDate);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)->groupName, QString("大户"));
        // Members 1, 2 and 777 are counted, and their shares are 3000 + 2000 + 50 = 5050, half a
        // per cent more than half of the 10,000 shares.
        QCOMPARE(rows.at(0)->holderCount, QString("3"));
        QCOMPARE(rows.at(0)->totalCount, QString("5050"));
        QCOMPARE(rows.at(0)->totalRatio, QString("50.50"));
        // Holder 1 has 500 credit shares and holder 777 has 50; the NULL of holder 2 adds nothing.
        QCOMPARE(rows.at(0)->creditHoldingCount, QString("550"));
        QCOMPARE(rows.at(1)->holderCount, QString("0"));
        QCOMPARE(rows.at(1)->totalCount, QString("0"));
        // An empty group has a base to divide by, so its ratio is 0.00 and not "--".
        QCOMPARE(rows.at(1)->totalRatio, QString("0.00"));
        QCOMPARE(rows.at(1)->deleteFlg, QString("1"));
        qDeleteAll(rows);
        QVERIFY(db.getGroupInfoList(kOldDate).isEmpty()); // no totals row
    }

    void saves()
    {
        dbNewHolderInfo db;
        const auto rows = db.getHolderListByDate(kDate, "'00'", "3", "");
        // The return value 1 reports success and is not a row count: two holders are saved here,
        // three are passed in the next line, and both calls return 1.
        QCOMPARE(db.saveFocusHolders(rows.mid(0, 2), "u1"), 1);
        QCOMPARE(db.saveFocusHolders(rows, "u1"), 1); // already followed ones skipped
        QCOMPARE(fixtures::scalar(g_workDb, "SELECT COUNT(*) FROM focusHolderTable WHERE userId = 'u1'"), QString("3"));
        // Followed holders are kept per user, so u2 can follow a holder that u1 already follows,
        // which brings the table to four rows.
        QCOMPARE(db.saveFocusHolders(rows.mid(0, 1), "u2"), 1);
        QCOMPARE(fixtures::scalar(g_workDb, "SELECT COUNT(*) FROM focusHolderTable"), QString("4"));

        QVERIFY(db.saveWkSelected(rows));
        // A save replaces the previous selection. After saving holders 1 to 3 and then 2 and 3,
        // only the latter two remain.
        QVERIFY(db.saveWkSelected(rows.mid(1)));
        QCOMPARE(fixtures::scalar(g_workDb, "SELECT GROUP_CONCAT(holderId) FROM wkSelectedHolderDetailTable"), QString("2,3"));
        QVERIFY(db.deleteWkSelected());
        QCOMPARE(fixtures::scalar(g_workDb, "SELECT COUNT(*) FROM wkSelectedHolderDetailTable"), QString("0"));
        qDeleteAll(rows);

        QCOMPARE(db.getFileUrl("1"), QString());
        QVERIFY(db.updateFileUrl("/tmp/x", "1"));
        QCOMPARE(db.getFileUrl("1"), QString("/tmp/x"));
    }

    // Each path that writes holdings, holder types or regions, run as the product runs it after
    // the summaries of every date were made: the statistics read through the summary equal a
    // recount of the holdings, and the path did change some figure.
    void summaryFollowsChanges_data()
    {
        QTest::addColumn<int>("path");
        QTest::newRow("import of a new date") << int(ImportNewDate);
        QTest::newRow("import: the first type of an identity that held before") << int(ImportFirstType);
        QTest::newRow("import: a holder's region from its new register") << int(ImportNewRegion);
        QTest::newRow("date delete") << int(DeleteDate);
        QTest::newRow("detail editor: types") << int(EditorTypes);
        QTest::newRow("detail editor: region") << int(EditorRegion);
        QTest::newRow("holder dialog: types and region") << int(HolderInfoDialog);
        QTest::newRow("same-holder link") << int(LinkHolder);
        QTest::newRow("same-holder unlink") << int(UnlinkHolder);
        QTest::newRow("repair: one type per holder") << int(RepairTypes);
        QTest::newRow("repair: regions by address") << int(RepairRegion);
        QTest::newRow("repair: holder ids") << int(RepairHolderIds);
    }
    void summaryFollowsChanges()
    {
        QFETCH(int, path);
        // What the repairs find to mend, and a link to undo.
        if (path == RepairRegion)
            QVERIFY(run("UPDATE holderInfoTable SET regionName = '', currentAddress = '上海市浦东新区1号' WHERE holderId = 9"));
        // The holding rows of holder 8 now carry an id that its identity row does not have, so the
        // repair has to find the holder again by other means than the id.
        if (path == RepairHolderIds)
            QVERIFY(run("UPDATE holdingDetailTable SET holderId = 99 WHERE holderId = 8"));
        // The second argument lists ids to link to holder 1 and the third those to take off again,
        // so this prepares what the UnlinkHolder case undoes.
        if (path == UnlinkHolder)
            QVERIFY(dbHolderSettingPop().updateHolderId("1", {"7"}, {}));
        // The register's holders are known before its next date comes; one of them has lost its
        // holder type, or has a region its register's address does not give.
        const bool import = path == ImportNewDate || path == ImportFirstType || path == ImportNewRegion;
        // Brings in the register of 2017-06-30. The later import of 2017-09-30 then meets holders
        // that already exist, which is the situation the three import cases are about.
        if (import)
            QCOMPARE(fixtures::importFixtureRegister(m_dir->path(), "CACB", 0, kStock), 1);
        // The subquery picks the lowest holder id of the imported register. It is evaluated when
        // the statement runs, so the import must come first, and both cases below change the same
        // kind of holder.
        const QString firstHolder = QStringLiteral("(SELECT holderId FROM holdingDetailTable WHERE currentAnalyzeDate = "
                                                   "'2017-06-30' ORDER BY holderId LIMIT 1)");
        if (path == ImportFirstType)
            QVERIFY(run("DELETE FROM holderTypeTable WHERE holderId = " + firstHolder));
        if (path == ImportNewRegion)
            QVERIFY(run("UPDATE holderInfoTable SET regionName = '上海' WHERE holderId = " + firstHolder));

        dbNewHolderInfo summary;
        dbNewHolderInfo recount;
        // This reader counts the holdings anew on each call and serves as the reference for the
        // one that uses the stored sums.
        recount.setReadsSummary(false);
        QMap<QString, QString> before;
        // The reads through the summary have to happen before the change. They leave stored sums
        // behind, and only sums that exist can turn stale, which is what the second loop looks
        // for.
        for (const auto &d : summaryDates()) {
            g_appConfig->currentStockCode = d.first;
            before.insert(d.first + d.second, statisticsText(recount, d.second));
            QCOMPARE(statisticsText(summary, d.second), before.value(d.first + d.second));
            QVERIFY2(summaryComplete(d.first, d.second), qPrintable(d.second));
        }
        // The loop ended with stock 200001, while the paths below are meant to work on kStock.
        g_appConfig->currentStockCode = kStock;

        switch (path) {
        case ImportNewDate:
        case ImportFirstType:
        // The three cases run the same import and differ only in what was prepared: nothing, a
        // holder without its type, or a holder with another region. The missing type and the
        // changed region also affect the holder's earlier date.
        case ImportNewRegion: {
            QString error;
            fixtures::RegisterOptions next;
            next.date = QStringLiteral("2017-09-30");
            QCOMPARE(fixtures::importFixtureRegister(m_dir->path(), "CACB", 0, kStock, &error, next), 1);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            break;
        }
        // The date holds only 5000 shares of holder 1, and its figures must fall to zero in both
        // readers.
        case DeleteDate:
            // Its one holder holds at the other date too, so only holding rows go.
            QVERIFY(dbHolderDataManage().deleteInfoByDate(kOldDate, false));
            break;
        case EditorTypes:
        case EditorRegion: {
            // Holder 10 has no type yet: its first type row is an insert only. Holder 5 moves
            // from 广东 to 上海.
            const QString id = path == EditorTypes ? QStringLiteral("10") : QStringLiteral("5");
            QCOM_EditDetailItem row;
            row.certificateId = "C" + id;
            row.accountName = "股东" + id;
            row.holderId = id;
            row.holderTypeName = typeNames().value("01");
            row.regionName = "上海";
            // The row is filled with both a type and a region, and this flag names the part the
            // user changed. With a type, holder 10 enters the statistics for the first time,
            // adding its 100 shares to type 01 and to 北京.
            row.changes = path == EditorTypes ? QCOM_EditDetailItem::TypesChanged : QCOM_EditDetailItem::RegionChanged;
            dbeditdetail editor;
            // The editor receives the address of the local row; a result of 1 means it was saved.
            QCOMPARE(editor.updateExecutivesPositionNameAndHolderType({&row}, editor.getHolderTypeMap(), {}), 1);
            break;
        }
        // Holder 6 moves from person to social security fund and from 广东 to 北京 in one save, so
        // type sums and region sums both change.
        case HolderInfoDialog: {
            HolderInfoItem item;
            item.certificateId = "C6";
            item.accountName = "股东6";
            item.holderId = "6";
            item.holderTypeName = typeNames().value("05");
            item.regionName = "北京";
            QCOMPARE(dbUpdateHolderInfoPop().updateHolderInfo(&item, typeNames(), {}), 1);
            break;
        }
        // Links holder 7 to holder 1; the figures of both identities have to follow.
        case LinkHolder:
            QVERIFY(dbHolderSettingPop().updateHolderId("1", {"7"}, {}));
            break;
        case UnlinkHolder:
            QVERIFY(dbHolderSettingPop().updateHolderId("1", {}, {"7"}));
            break;
        // Holder 4 is the one with two types, so it is the one this repair reduces to a single
        // type.
        case RepairTypes:
            QVERIFY(dbUpdateDatabase().resetHolderTypeTable());
            break;
        // Holder 9 was given an empty region and an address in 上海 above, from which the region has
        // to be derived.
        case RepairRegion:
            QVERIFY(dbUpdateDatabase().setHolderRegion());
            break;
        case RepairHolderIds:
            QVERIFY(dbUpdateDatabase().updateHolderIdAndIDNumber());
            break;
        }

        // One changed date is enough, because a path may touch only one. Without this check a path
        // that did nothing would pass, as both readers would still agree.
        bool changed = false;
        for (const auto &d : summaryDates()) {
            g_appConfig->currentStockCode = d.first;
            const QString now = statisticsText(recount, d.second);
            changed = changed || now != before.value(d.first + d.second);
            QCOMPARE(statisticsText(summary, d.second), now);
            // Runs after the read through the summary: the change may have dropped the stored
            // sums, and that read must have put them back.
            QVERIFY2(summaryComplete(d.first, d.second), qPrintable(d.second));
        }
        QVERIFY2(changed, "the path changed no figure");
    }

    // An import's rows go in while the summary triggers rest: whether it was written or failed
    // midway, they are on again after it, and a later write drops what it makes stale.
    // Triggers other than the summary's (here a temporary one that counts the holdings written)
    // keep all triggers on.
    void summaryTriggersAfterImport_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("otherTrigger");
        QTest::newRow("written") << false << false;
        QTest::newRow("failed at its first holding row") << true << false;
        QTest::newRow("written into holdings with a trigger of their own") << false << true;
    }
    void summaryTriggersAfterImport()
    {
        QFETCH(bool, fails);
        QFETCH(bool, otherTrigger);
        // The trigger is temporary and belongs to this connection. It records the holder id of
        // each inserted holding, which the last check compares with the rows that are really
        // there.
        if (otherTrigger)
            QVERIFY(run("CREATE TEMP TABLE written (holderId INTEGER)")
                    && run("CREATE TEMP TRIGGER countWritten AFTER INSERT ON main.holdingDetailTable "
                           "BEGIN INSERT INTO written VALUES (NEW.holderId); END"));
        // The first import comes before the unique index is created, so it succeeds in each of the
        // three data rows.
        QCOMPARE(fixtures::importFixtureRegister(m_dir->path(), "CACB", 0, kStock), 1);
        // The next date's holders hold at the first one: a holding row of each is refused.
        if (fails)
            QVERIFY(run("CREATE UNIQUE INDEX test_oneHoldingOf2017 ON holdingDetailTable (holderId) "
                        "WHERE currentAnalyzeDate LIKE '2017-%'"));
        fixtures::RegisterOptions next;
        next.date = QStringLiteral("2017-09-30");
        // On the refused holding row the import reports 0; in the other cases it reports 1.
        QCOMPARE(fixtures::importFixtureRegister(m_dir->path(), "CACB", 0, kStock, nullptr, next), fails ? 0 : 1);

        dbNewHolderInfo summary;
        dbNewHolderInfo recount;
        recount.setReadsSummary(false);
        // Reads kDate, which no import touches, so the comparison depends only on what the
        // triggers do with the write that follows.
        const QString before = statisticsText(recount, kDate);
        QCOMPARE(statisticsText(summary, kDate), before);
        // A stored summary must exist before the update, or nothing could be dropped by it.
        QVERIFY(summaryComplete(kStock, kDate));
        QVERIFY(run("UPDATE holderInfoTable SET regionName = '上海' WHERE holderId = 5"));
        // Makes sure the update really moves a figure, the 800 shares of holder 5; otherwise the
        // comparison in the next line would also hold for a stale summary.
        QVERIFY(statisticsText(recount, kDate) != before);
        QCOMPARE(statisticsText(summary, kDate), statisticsText(recount, kDate));
        // Had the import switched off all triggers, fewer holder ids would be recorded than there
        // are holdings of 2017.
        if (otherTrigger)
            QCOMPARE(fixtures::scalar(g_workDb, "SELECT COUNT(*) FROM written"),
                     fixtures::scalar(g_workDb, "SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate LIKE '2017-%'"));
    }

    // Writes of any origin (an earlier version, a tool) through each trigger alone.
    void summaryFollowsAnyWriter_data()
    {
        // The setup statement runs before the first reading and the change after it, so only the
        // change has to be noticed.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("change");
        // Copies the row of holder 2 with 7 shares, which adds a second holding of the same holder
        // to the date.
        QTest::newRow("holding insert") << ""
                                        << "INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, "
                                           "stockCode, totalCount, holderId) SELECT certificateId, accountName, "
                                           "currentAnalyzeDate, stockCode, 7, holderId FROM holdingDetailTable WHERE holderId = 2";
        QTest::newRow("holding delete") << "" << "DELETE FROM holdingDetailTable WHERE holderId = 3";
        // The share total stays the same and only the credit column of the statistics moves, so a
        // watch on totalCount alone would miss it.
        QTest::newRow("holding figures") << "" << "UPDATE holdingDetailTable SET creditHoldingCount = 40 WHERE holderId = 2";
        // Two dates are affected: the old one loses 2000 shares and the new one gains them, so the
        // stored sums of both must go.
        QTest::newRow("holding to another date")
            << "" << "UPDATE holdingDetailTable SET currentAnalyzeDate = '2026-03-31' WHERE holderId = 2";
        // The new type row names its holder by certificate and account name only, without a holder
        // id, and the figures still have to change.
        QTest::newRow("type insert") << "" << "INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode) "
                                             "VALUES ('C10', '股东10', '02')";
        QTest::newRow("type delete") << "" << "DELETE FROM holderTypeTable WHERE certificateId = 'C5'";
        QTest::newRow("type update") << "" << "UPDATE holderTypeTable SET holderTypeCode = '05' WHERE certificateId = 'C5'";
        // The holder's row is removed in the setup so that the insert brings it back with another
        // region.
        QTest::newRow("holder insert") << "DELETE FROM holderInfoTable WHERE holderId = 8"
                                       << "INSERT INTO holderInfoTable (certificateId, accountName, holderId, regionName) "
                                          "VALUES ('C8', '股东8', 8, '上海')";
        QTest::newRow("holder delete") << "" << "DELETE FROM holderInfoTable WHERE holderId = 8";
        QTest::newRow("holder region") << "" << "UPDATE holderInfoTable SET regionName = '上海' WHERE holderId = 8";
        // The holding rows keep id 8, so the holder's region is no longer found through the new id
        // 98.
        QTest::newRow("holder id") << "" << "UPDATE holderInfoTable SET holderId = 98 WHERE holderId = 8";
    }
    void summaryFollowsAnyWriter()
    {
        QFETCH(QString, setup);
        QFETCH(QString, change);
        if (!setup.isEmpty())
            QVERIFY(run(setup));
        dbNewHolderInfo summary;
        dbNewHolderInfo recount;
        recount.setReadsSummary(false);
        QMap<QString, QString> before;
        // Both dates are read through the summary first, so each has stored sums when the change
        // comes.
        for (const QString &date : {kDate, kOldDate}) {
            before.insert(date, statisticsText(recount, date));
            QCOMPARE(statisticsText(summary, date), before.value(date));
        }
        QVERIFY(run(change));
        bool changed = false;
        for (const QString &date : {kDate, kOldDate}) {
            const QString now = statisticsText(recount, date);
            changed = changed || now != before.value(date);
            QCOMPARE(statisticsText(summary, date), now);
        }
        // Guards against a change that matches no row, for which the comparisons above would hold
        // without showing anything.
        QVERIFY2(changed, "the change changed no figure");
    }

    // A database of an earlier version: without the table the statistics read the holdings;
    // with the table but without the triggers (rows possibly stale) the step every opening runs
    // adds the triggers and drops the rows.
    void summaryOfOlderDatabase()
    {
        dbNewHolderInfo summary;
        dbNewHolderInfo recount;
        recount.setReadsSummary(false);
        const QString expected = statisticsText(recount, kDate);
        // Stores the sums that the following steps make stale.
        QCOMPARE(statisticsText(summary, kDate), expected);
        // Without the triggers a write no longer drops stored sums, which is the state of a
        // database that was written without them.
        for (const QString &trigger : dbHoldingSummary::triggerNames())
            QVERIFY(run(QStringLiteral("DROP TRIGGER %1").arg(trigger)));
        // Written without the triggers: the stored sums are stale now.
        QVERIFY(run("UPDATE holderInfoTable SET regionName = '上海' WHERE holderId = 1"));
        const QString changed = statisticsText(recount, kDate);
        // The 3000 shares of holder 1 have moved from 北京 to 上海, so the stored sums and the
        // holdings now disagree.
        QVERIFY(changed != expected);
        // Adding the triggers alone would not do: they act on later writes, so the rows already
        // stored have to be dropped in the same step. Otherwise the next line would still read the
        // old regions.
        QVERIFY(dbHoldingSummary::ensureSchema(g_workDb));
        QCOMPARE(statisticsText(summary, kDate), changed);
        QVERIFY(summaryComplete(kStock, kDate));

        for (const QString &trigger : dbHoldingSummary::triggerNames())
            QVERIFY(run(QStringLiteral("DROP TRIGGER %1").arg(trigger)));
        QVERIFY(run("DROP TABLE holdingSummaryTable"));
        // The table is gone, and the same reader object that used it before must now fall back to
        // the holdings.
        QCOMPARE(statisticsText(summary, kDate), changed);
        QVERIFY(dbHoldingSummary::ensureSchema(g_workDb));
        QCOMPARE(statisticsText(summary, kDate), changed);
        // After the step the reader stores its sums again and does not stay with the recount.
        QVERIFY(summaryComplete(kStock, kDate));
        // A holding table rebuilt under its old name (as the A+B conversion does) takes its
        // triggers along into the old copy; the step hangs them on the new table again.
        QVERIFY(run("ALTER TABLE holdingDetailTable RENAME TO holdingDetailTable_tmp"));
        // CREATE TABLE AS copies columns and rows but no triggers, so the new table starts without
        // them.
        QVERIFY(run("CREATE TABLE holdingDetailTable AS SELECT * FROM holdingDetailTable_tmp"));
        // Runs while the renamed copy still exists and still has the triggers, so their mere
        // presence in the database does not show that they hang on the right table.
        QVERIFY(dbHoldingSummary::ensureSchema(g_workDb));
        // SQLite drops a table's triggers together with the table, so any left on the old copy
        // disappear here.
        QVERIFY(run("DROP TABLE holdingDetailTable_tmp"));
        // The one added share of holder 2 has to show up in the summary reader as well.
        QVERIFY(run("UPDATE holdingDetailTable SET totalCount = totalCount + 1 WHERE holderId = 2"));
        QCOMPARE(statisticsText(summary, kDate), statisticsText(recount, kDate));
    }

    void splitQuotedList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("token") << "'00'" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("two") << "'01','05'" << QStringList({"01", "05"});
        // The quote within the name must not end the value, so the list is divided between the
        // quoted values and not at each quote.
        QTest::newRow("quote inside") << "'O'Neil','05'" << QStringList({"O'Neil", "05"});
    }
    void splitQuotedList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        // The second argument is the token that stands for no filter; a list equal to it gives no
        // values, the same result as an empty text.
        QCOMPARE(dbNewHolderInfo::splitQuotedList(text, "'00'"), values);
    }
};

LUMO_TEST_GUILESS_MAIN(TestOverviewQueries)
#include "tst_overview_queries.moc"
