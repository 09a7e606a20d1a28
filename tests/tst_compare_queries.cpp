// Reads of the comparison analysis over a small seeded company database (register dates, the
// rows of the trend and average-holding pages, the comparison file types of register dates,
// the remembered export folder), and what the pages build from them without widgets: the two
// chart options, the cells of the average-holding table, the count label and the quick picks.
#include "fixtures/companydb.h"
#include "fixtures/comparefixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholdercompare.h"
#include "DBSrc/dbnewholderinfo.h"
#include "DBSrc/dbtransaction.h"
#include "common/AppConfig.h"
#include "common/CompareCharts.h"
#include "common/constants.h"
#include "forms/compare/avgcountperaccountformio_analyze.h"
#include "forms/compare/comparepagekit.h"
#include "forms/compare/holdercompareformio_analyze.h"
#include "forms/tablecells.h"

#include <QJsonArray>
#include <QJsonDocument>

using fixtures::CompareDate;

namespace {

// Seeds made without a stock argument are expected to show up under this code, and init() makes it
// the current stock. A test that wants foreign rows passes another code when seeding.
const QString kStock = QStringLiteral("000001");

// n holders of a date with the given register files, totals and no price.
CompareDate typed(const QString &date, int holders, const QStringList &files)
{
    // The total is 1000 per holder, so the average comes out at 1000 unless a test overwrites the
    // fields afterwards. With holders 0 the date is seeded with totals but no holding rows, and an
    // empty file list gives it no register file.
    CompareDate d;
    d.date = date;
    d.holders = holders;
    d.fileTypes = files;
    d.totalAccountCount = holders;
    d.totalCount = 1000 * holders;
    return d;
}

// Flattens a chart array to text, so one string list can hold numbers and the "-" of a gap.
// Numbers get up to 15 significant digits without trailing zeros: 12.5 reads "12.5", while a
// string "12.50" would stay "12.50". A JSON null would read "0", not "-", and a value that is not
// an array gives an empty list.
QStringList texts(const QJsonValue &array)
{
    QStringList out;
    for (const QJsonValue &v : array.toArray())
        out << (v.isString() ? v.toString() : QString::number(v.toDouble(), 'g', 15));
    return out;
}

// Takes over the raw row pointers a query returns and deletes them when the scope ends, also when
// a failed QCOMPARE leaves the test early. Build it in place from the query result and do not copy
// it: the implicit copy would hold the same pointers and delete them a second time.
template <typename T>
struct Owned
{
    QList<T *> rows;
    ~Owned() { qDeleteAll(rows); }
};

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so each row
// starts on its own fresh database and the tests do not depend on their order. What they share
// beyond that is the global g_appConfig, from which the queries take the current stock.
class TestCompareQueries : public QObject
{
    Q_OBJECT
    fixtures::ScratchCompany *m_db = nullptr;

private slots:
    // Sets the stock code again each time, because some tests switch it. If the database does not
    // open, QVERIFY2 fails here with its error text and Qt Test skips the test body.
    void init()
    {
        m_db = new fixtures::ScratchCompany;
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
        fixtures::setLoginState();
        g_appConfig->currentStockCode = kStock;
    }
    // Runs after the test function has returned, so its local query objects and Owned lists are
    // already gone when the database is deleted.
    void cleanup()
    {
        delete m_db;
        m_db = nullptr;
    }

    // Dates come from the holding rows of the current stock only; years are the newest three.
    void datesAndYears()
    {
        // Seeded oldest first while the lists are expected newest first, so the order must come
        // from the query and not from insertion. The five dates span four years: 2017 has to drop
        // out of the year list, and 2020, present twice, has to appear once.
        for (const char *date : {"2017-06-30", "2018-03-31", "2019-12-31", "2020-03-31", "2020-06-30"})
            QVERIFY(fixtures::seedCompareDate(typed(date, 2, {"t1"})));
        // This date and the one of stock 200001 below are later than all the others, so if either
        // leaked in it would head the date list and the year list.
        CompareDate noHoldings = typed("2021-03-31", 0, {"t1"});
        QVERIFY(fixtures::seedCompareDate(noHoldings));
        QVERIFY(fixtures::seedCompareDate(typed("2022-03-31", 2, {"t1"}), "200001"));
        dbholderCompare db;
        QCOMPARE(db.getDateList(), QStringList({"2020-06-30", "2020-03-31", "2019-12-31", "2018-03-31", "2017-06-30"}));
        QCOMPARE(db.getYearItems(), QStringList({"2020", "2019", "2018"}));
        // The result is the newest and then the oldest stored date inside the range, not the range
        // bounds themselves: 2020-01-01 to 2020-12-31 gives 2020-06-30 and 2020-03-31. Both bounds
        // are inclusive, so a one-day range returns that day twice.
        QCOMPARE(db.getMaxMinDate("2020-01-01", "2020-12-31"), QStringList({"2020-06-30", "2020-03-31"}));
        QCOMPARE(db.getMaxMinDate("2018-03-31", "2018-03-31"), QStringList({"2018-03-31", "2018-03-31"}));
        // The date seeded in 2021 has no holding rows, so the range counts as empty. An empty
        // range still returns two entries, both empty texts, rather than an empty list.
        QCOMPARE(db.getMaxMinDate("2021-01-01", "2021-12-31"), QStringList({"", ""}));
        // A reversed range holds nothing.
        QCOMPARE(db.getMaxMinDate("2020-12-31", "2017-01-01"), QStringList({"", ""}));
        // The temporary Owned lives until the end of the full expression, so isEmpty() is
        // evaluated before the rows are deleted.
        QVERIFY(Owned<QCOM_CompareAnalyzeItem>{db.getCompareAnalyzeList("2020-12-31", "2017-01-01", 0)}.rows.isEmpty());
        QVERIFY(Owned<QCOM_RangeDataItem>{db.getRangeData("2020-12-31", "2017-01-01", 0)}.rows.isEmpty());
        QVERIFY(Owned<QCOM_AccountAvgCountItem>{db.getAccountAvgCountAnalyzeList("2020-12-31", "2017-01-01")}.rows.isEmpty());
        // The same db object is used on purpose: it was built under the old code and still answers
        // for the new one, so the stock is read at each call and not kept from construction.
        g_appConfig->currentStockCode = "600000";
        QVERIFY(db.getDateList().isEmpty());
        QVERIFY(db.getYearItems().isEmpty());
    }

    // The trend row of one date: the missing rule, ratios, the average and the price.
    void trendRow_data()
    {
        QTest::addColumn<QVariant>("accounts");
        QTest::addColumn<QVariant>("institutions");
        QTest::addColumn<QVariant>("ratio");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QStringList>("expected"); // accounts, institutions, average, institution ratio, price
        // The total is fixed at 1234567 in the test body, so 100 accounts give 12345.67, shown as
        // "12346". The ratio is rounded to two decimals and gets a percent sign, the price always
        // keeps two decimals.
        QTest::newRow("all present") << QVariant(100) << QVariant(7) << QVariant(12.346) << QVariant(10.5)
                                     << QStringList{"100", "7", "12346", "12.35%", "10.50"};
        // A NULL count, ratio or price reads "--"; the average does not depend on them and is
        // still computed.
        QTest::newRow("NULL figures, no price") << QVariant(100) << QVariant() << QVariant() << QVariant()
                                                << QStringList{"100", "--", "12346", "--", "--"};
        QTest::newRow("empty texts") << QVariant(100) << QVariant("") << QVariant("") << QVariant(8)
                                     << QStringList{"100", "--", "12346", "--", "8.00"};
        // Zero counts as missing for institutions, ratio and price, but the account count itself
        // stays "0". The average is "--" because there is nothing to divide by.
        QTest::newRow("zeros") << QVariant(0) << QVariant(0) << QVariant(0) << QVariant(0)
                               << QStringList{"0", "--", "--", "--", "--"};
        // A NULL account count comes through as an empty text, unlike the "--" of the other
        // columns, and the text "0" is treated like the number 0. The price 1.005 shows as "1.00"
        // because the nearest double lies just below 1.005.
        QTest::newRow("no account count") << QVariant() << QVariant("0") << QVariant("0") << QVariant(1.005)
                                          << QStringList{"", "--", "--", "--", "1.00"};
    }
    void trendRow()
    {
        QFETCH(QVariant, accounts);
        QFETCH(QVariant, institutions);
        QFETCH(QVariant, ratio);
        QFETCH(QVariant, price);
        QFETCH(QStringList, expected);
        // The three holders only supply the holding rows without which the date would not be
        // listed. The account count of the row is the stored total set next, so it may be 100, 0
        // or NULL whatever the number of holding rows.
        CompareDate d = typed("2020-06-30", 3, {"t1"});
        d.totalAccountCount = accounts;
        d.totalCount = 1234567;
        d.organizationAccountCount = institutions;
        d.organizationHoldingRatio = ratio;
        d.price = price;
        QVERIFY(fixtures::seedCompareDate(d));
        dbholderCompare db;
        Owned<QCOM_CompareAnalyzeItem> list{db.getCompareAnalyzeList("2020-01-01", "2020-12-31", 0)};
        QCOMPARE(list.rows.size(), 1);
        const QCOM_CompareAnalyzeItem &r = *list.rows.first();
        // The order of these fields has to match the order of the texts in the expected column.
        QCOMPARE(QStringList({r.totalAccountCount, r.organizationAccountCount, r.avgHoldingCount,
                              r.organizationHoldingRatio, r.closePrice}),
                 expected);
        // Natural-person figures and the management ratio were never stored.
        QCOMPARE(r.naturalPersonAccountCount, QString("--"));
        QCOMPARE(r.naturalPersonHoldingRatio, QString("--"));
        QCOMPARE(r.manageHoldingRatio, QString("--"));
    }

    // The price column follows the price mode; the chart row reads "0.00" without a price.
    void prices_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("trend");
        QTest::addColumn<QStringList>("chart");
        // Lists are newest first: the leading entry is June, which has no price, and the second is
        // March. The two queries mark a missing price differently, "--" for the table row and
        // "0.00" for the chart row, and trendChartOption() later turns "0.00" into a gap.
        QTest::newRow("unadjusted") << 0 << QStringList{"--", "12.00"} << QStringList{"0.00", "12.00"};
        QTest::newRow("forward") << 1 << QStringList{"--", "11.25"} << QStringList{"0.00", "11.25"};
        // Each mode reads its own stored price; 30.126 is rounded to 30.13.
        QTest::newRow("backward") << 2 << QStringList{"--", "30.13"} << QStringList{"0.00", "30.13"};
    }
    void prices()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, trend);
        QFETCH(QStringList, chart);
        // The three prices differ, so a mode that read the wrong column would show in the result.
        CompareDate old = typed("2020-03-31", 2, {"t1"});
        old.price = 12;
        old.forwardPrice = 11.25;
        old.backwardPrice = 30.126;
        QVERIFY(fixtures::seedCompareDate(old));
        QVERIFY(fixtures::seedCompareDate(typed("2020-06-30", 2, {"t1"})));
        // A price of another stock on the same day is not this stock's.
        QVERIFY(fixtures::workRun("INSERT INTO holderStockCostInfoTable (SECURITYCODE, TRADEDATE, NEW, NEWQFQJ, NEWHFQJ) "
                                  "VALUES ('200001', '2020-06-30', 5, 5, 5)"));
        dbholderCompare db;
        Owned<QCOM_CompareAnalyzeItem> rows{db.getCompareAnalyzeList("2020-01-01", "2020-12-31", mode)};
        Owned<QCOM_RangeDataItem> range{db.getRangeData("2020-01-01", "2020-12-31", mode)};
        QStringList shown, charted;
        for (auto *r : rows.rows)
            shown << r->closePrice;
        for (auto *r : range.rows)
            charted << r->closePrice;
        QCOMPARE(shown, trend);
        QCOMPARE(charted, chart);
    }

    // A date with stored totals but without holding rows is in no list.
    void totalsWithoutHoldings()
    {
        // Three dates, of which just this one has both stored totals and holding rows. June lacks
        // the holdings and September lacks the totals, and each of the three queries has to drop
        // both.
        QVERIFY(fixtures::seedCompareDate(typed("2020-03-31", 2, {"t1"})));
        QVERIFY(fixtures::seedCompareDate(typed("2020-06-30", 0, {"t1"})));
        CompareDate holdingsOnly = typed("2020-09-30", 2, {"t1"});
        holdingsOnly.totals = false;
        QVERIFY(fixtures::seedCompareDate(holdingsOnly));
        dbholderCompare db;
        Owned<QCOM_CompareAnalyzeItem> a{db.getCompareAnalyzeList("2020-01-01", "2020-12-31", 0)};
        Owned<QCOM_RangeDataItem> b{db.getRangeData("2020-01-01", "2020-12-31", 0)};
        Owned<QCOM_AccountAvgCountItem> c{db.getAccountAvgCountAnalyzeList("2020-01-01", "2020-12-31")};
        // The sizes are checked before first() is called, since first() must not be used on an
        // empty list and a failed QCOMPARE returns from the test.
        QCOMPARE(a.rows.size(), 1);
        QCOMPARE(b.rows.size(), 1);
        QCOMPARE(c.rows.size(), 1);
        QCOMPARE(a.rows.first()->currentAnalyzeDate, QString("2020-03-31"));
        QCOMPARE(b.rows.first()->currentAnalyzeDate, QString("2020-03-31"));
        QCOMPARE(c.rows.first()->currentAnalyzeDate, QString("2020-03-31"));
    }

    // The chart's average leaves out the controlling holders' accounts and holding.
    void rangeAverage_data()
    {
        QTest::addColumn<int>("accounts");
        QTest::addColumn<int>("controlling");
        QTest::addColumn<QVariant>("controllingHolding");
        QTest::addColumn<QString>("average");
        // The controlling part is taken off both sides of the division: (1000000 - 600000) / (10 -
        // 2) = 50000.
        QTest::newRow("two of ten") << 10 << 2 << QVariant(600000) << "50000";
        QTest::newRow("none marked") << 10 << 0 << QVariant(0) << "100000";
        // A NULL controlling holding is taken as 0, so the result equals the row above, 1000000 /
        // 10, instead of becoming missing.
        QTest::newRow("holding not stored") << 10 << 0 << QVariant() << "100000";
        // Here 3 - 3 leaves no account to divide by, and the average reads "--".
        QTest::newRow("every account controlling") << 3 << 3 << QVariant(1000000) << "--";
    }
    void rangeAverage()
    {
        QFETCH(int, accounts);
        QFETCH(int, controlling);
        QFETCH(QVariant, controllingHolding);
        QFETCH(QString, average);
        // The account number is also the number of holding rows, among which the controlling ones
        // are marked. typed() has set the total to 1000 per holder, so the fixed total below must
        // be assigned after this call.
        CompareDate d = typed("2020-06-30", accounts, {"t1"});
        d.controlling = controlling;
        d.totalCount = 1000000;
        d.controllingHolderHoldingCount = controllingHolding;
        d.organizationAccountCount = 4;
        d.naturalPersonAccountCount = 6;
        QVERIFY(fixtures::seedCompareDate(d));
        dbholderCompare db;
        Owned<QCOM_RangeDataItem> rows{db.getRangeData("2020-06-30", "2020-06-30", 0)};
        QCOMPARE(rows.rows.size(), 1);
        const QCOM_RangeDataItem &r = *rows.rows.first();
        QCOMPARE(r.avgHoldingCount, average);
        // Only the average leaves the controlling holders out; the account total still includes
        // them, 10 and not 8 in the first row.
        QCOMPARE(r.totalAccountCount, QString::number(accounts));
        QCOMPARE(r.organizationAccountCount, QString("4"));
        QCOMPARE(r.naturalPersonAccountCount, QString("6"));
    }

    // This query hands on the stored figures and computes no average; avgHoldingTableRow() and
    // avgHoldingChartOption() derive those from these texts. Whole numbers come without thousands
    // separators, so 2000000 reads "2000000".
    void averageHoldingRow()
    {
        CompareDate d = typed("2020-06-30", 3, {"t1"});
        d.totalAccountCount = 3;
        d.totalCount = 2000000;
        // Covers three forms of a missing figure, NULL here and the texts "0" and "" below. All of
        // them have to arrive as "--", while the stored 1000 beside them is kept.
        d.organizationAccountCount = QVariant();
        d.organizationHoldingCount = 1000;
        d.naturalPersonAccountCount = "0";
        d.naturalPersonHoldingCount = "";
        QVERIFY(fixtures::seedCompareDate(d));
        dbholderCompare db;
        Owned<QCOM_AccountAvgCountItem> rows{db.getAccountAvgCountAnalyzeList("2020-01-01", "2020-12-31")};
        QCOMPARE(rows.rows.size(), 1);
        const QCOM_AccountAvgCountItem &r = *rows.rows.first();
        QCOMPARE(QStringList({r.currentAnalyzeDate, r.totalAccountCount, r.totalCount, r.organizationAccountCount,
                              r.organizationHoldingCount, r.naturalPersonAccountCount, r.naturalPersonHoldingCount}),
                 QStringList({"2020-06-30", "3", "2000000", "--", "1000", "--", "--"}));
    }

    // The comparison file type of a date: combined types split at 70 holders, counted once
    // however many register files the date has.
    void fileType_data()
    {
        QTest::addColumn<int>("holders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("type");
        // The limit belongs to the upper half: 70 holders give the first type of the pair and 69
        // the second.
        QTest::newRow("CA/CB 70") << 70 << QStringList{"CA/CB"} << "CA";
        QTest::newRow("CA/CB 69") << 69 << QStringList{"CA/CB"} << "CB";
        QTest::newRow("GA/GB 70") << 70 << QStringList{"GA/GB"} << "GA";
        QTest::newRow("GA/GB 69") << 69 << QStringList{"GA/GB"} << "GB";
        // Guards against counting holders once per register file: 40 holders joined with two files
        // would make 80 and wrongly give "CA".
        QTest::newRow("CA/CB 40, two files") << 40 << QStringList{"CA/CB", "CA/CB"} << "CB";
        QTest::newRow("CA/CB 69, two files") << 69 << QStringList{"CA/CB", "CA/CB"} << "CB";
        QTest::newRow("CA/CB 70, two files") << 70 << QStringList{"CA/CB", "CA/CB"} << "CA";
        // t5 and NA yield no comparison type on their own, and the t5 beside t3 below does not
        // hide the t3.
        QTest::newRow("t5 only") << 5 << QStringList{"t5"} << "";
        QTest::newRow("NA only") << 5 << QStringList{"NA"} << "";
        QTest::newRow("t5 beside t3") << 5 << QStringList{"t5", "t3"} << "t3";
        QTest::newRow("no holdings") << 0 << QStringList{"HB"} << "";
    }
    void fileType()
    {
        QFETCH(int, holders);
        QFETCH(QStringList, files);
        QFETCH(QString, type);
        QVERIFY(fixtures::seedCompareDate(typed("2020-06-30", holders, files)));
        // Starts as false so that the call itself has to set it. An empty type is a valid answer
        // here and must still report success.
        bool ok = false;
        QCOMPARE(dbNewHolderInfo().compareFileTypeOfDate("2020-06-30", &ok), type);
        QVERIFY(ok);
    }

    // Which dates may be compared: two dates, and several dates together.
    void comparable_data()
    {
        QTest::addColumn<QStringList>("types"); // one register file per date; "" none
        QTest::addColumn<bool>("comparable");
        // HB pairs with CA and with t3 in either order, while two different types without HB do
        // not pair, not even CA with CB.
        QTest::newRow("HB, CA") << QStringList{"HB", "CA"} << true;
        QTest::newRow("CA, HB") << QStringList{"CA", "HB"} << true;
        QTest::newRow("HB, t3") << QStringList{"HB", "t3"} << true;
        QTest::newRow("t3, HB") << QStringList{"t3", "HB"} << true;
        QTest::newRow("CA, t3") << QStringList{"CA", "t3"} << false;
        QTest::newRow("CA, CB") << QStringList{"CA", "CB"} << false;
        QTest::newRow("t1, t1") << QStringList{"t1", "t1"} << true;
        // Two dates without a type count as equal and pass, but a date without a type does not
        // match one that has a type.
        QTest::newRow("no type, no type") << QStringList{"", ""} << true;
        QTest::newRow("no type, CA") << QStringList{"", "CA"} << false;
        QTest::newRow("HB, CA, CA") << QStringList{"HB", "CA", "CA"} << true;
        QTest::newRow("CA, HB, CA") << QStringList{"CA", "HB", "CA"} << true;
        // HB does not bridge two other types: CA and t3 still differ, so the group is refused.
        QTest::newRow("HB, CA, t3") << QStringList{"HB", "CA", "t3"} << false;
        QTest::newRow("t1, t1, t1") << QStringList{"t1", "t1", "t1"} << true;
        // In a group of several dates one without a type is passed over, as long as the others
        // agree. If none has a type the group is refused, unlike the pair of untyped dates above.
        QTest::newRow("t1, no type, t1") << QStringList{"t1", "", "t1"} << true;
        QTest::newRow("no type at all") << QStringList{"", "", ""} << false;
    }
    void comparable()
    {
        QFETCH(QStringList, types);
        QFETCH(bool, comparable);
        QStringList dates;
        for (int i = 0; i < types.size(); ++i) {
            // Gives 2020-06-30, 2020-05-30, 2020-04-30 and so on, newest first. The pattern holds
            // for at most six types in a row; a seventh would produce month 0.
            const QString date = QStringLiteral("2020-0%1-30").arg(6 - i);
            dates << date;
            // An empty text becomes an empty file list, so the date has no register file at all
            // instead of one with an empty type.
            QVERIFY(fixtures::seedCompareDate(
                typed(date, 3, types.at(i).isEmpty() ? QStringList() : QStringList{types.at(i)})));
        }
        dbholderCompare db;
        // The number of types in the data row picks the method: two go to the pair check, more to
        // the group check. The two rules differ for untyped dates, so adding or removing an entry
        // also changes what is tested.
        if (dates.size() == 2)
            QCOMPARE(db.checkCompareFilesType(dates.at(0), dates.at(1)), comparable);
        else
            QCOMPARE(db.checkMultiCompareFilesType(dates), comparable);
    }

    // A type that cannot be read never counts as comparable.
    void failedStatement()
    {
        // Neither date has a register file, so both types are empty and the pair is comparable as
        // long as the statement works. That is checked first, so the refusals further down can
        // come only from the failed read.
        QVERIFY(fixtures::seedCompareDate(typed("2020-06-30", 3, {})));
        QVERIFY(fixtures::seedCompareDate(typed("2020-03-31", 3, {})));
        dbholderCompare db;
        QVERIFY(db.checkCompareFilesType("2020-06-30", "2020-03-31"));
        DbTransaction scope(g_workDb); // rolled back at the end
        QVERIFY(fixtures::workRun("DROP TABLE analyzeFileTable"));
        // Starts as true so that the call has to clear it. The returned text is empty just as for
        // a date without a type, which leaves the flag as the one sign of failure; without it two
        // failed reads would look like two equal types.
        bool ok = true;
        QCOMPARE(dbNewHolderInfo().compareFileTypeOfDate("2020-06-30", &ok), QString());
        QVERIFY(!ok);
        QVERIFY(!db.checkCompareFilesType("2020-06-30", "2020-03-31"));
        QVERIFY(!db.checkMultiCompareFilesType({"2020-06-30", "2020-03-31"}));
        QVERIFY(!dbNewHolderInfo().checkCompareFilesType("2020-06-30", "2020-03-31"));
    }

    // Each key keeps its own folder: a first update creates the entry, a later one replaces it,
    // and the other keys stay as they were. A key that was never stored reads as an empty text.
    void exportFolders()
    {
        dbholderCompare db;
        QCOMPARE(db.getFileUrl("1"), QString());
        QVERIFY(db.updateFileUrl("/tmp/exports/", "1"));
        QCOMPARE(db.getFileUrl("1"), QString("/tmp/exports/"));
        QCOMPARE(db.getFileUrl("2"), QString());
        QVERIFY(db.updateFileUrl("/tmp/words/", "2"));
        QVERIFY(db.updateFileUrl("/tmp/other/", "1"));
        QCOMPARE(db.getFileUrl("1"), QString("/tmp/other/"));
        QCOMPARE(db.getFileUrl("2"), QString("/tmp/words/"));
        QCOMPARE(db.getFileUrl("3"), QString());
    }

    // The trend chart: oldest date first, bars of the chosen holder class, the price line on
    // the right axis with gaps where no price is stored, labels on request.
    void trendChart_data()
    {
        QTest::addColumn<QString>("holderClass");
        QTest::addColumn<QStringList>("bars");
        // Bars run oldest date first, so 300 of March comes before 100 of June although the
        // records are passed the other way round.
        QTest::newRow("all holders") << QStringLiteral("全部股东") << QStringList{"300", "100"};
        // The newer record has an empty institution count, which becomes the gap "-" and not a bar
        // of height 0.
        QTest::newRow("institutions") << QStringLiteral("机构股东") << QStringList{"30", "-"};
        QTest::newRow("natural persons") << QStringLiteral("自然人股东") << QStringList{"270", "90"};
    }
    void trendChart()
    {
        QFETCH(QString, holderClass);
        QFETCH(QStringList, bars);
        // The record is filled by position: the first field is the date, the second the total
        // accounts, the fourth the price, and the last two the institutions and natural persons. A
        // field inserted into the struct would shift these values. The records live on the stack,
        // so the option builder must not delete what it is given.
        QCOM_RangeDataItem newer{"2020-06-30", "100", "5", "0.00", "", "90"};
        QCOM_RangeDataItem older{"2020-03-31", "300", "7", "12.50", "30", "270"};
        for (bool labels : {false, true}) {
            const QJsonObject o = comparecharts::trendChartOption({&newer, &older}, "2020-03-31", "2020-06-30",
                                                                  holderClass, labels);
            QCOMPARE(o.value("title").toObject().value("text").toString(),
                     QStringLiteral("从2020-03-31期 到 2020-06-30期  股东趋势情况分析"));
            QCOMPARE(texts(o.value("xAxis").toObject().value("data")), QStringList({"2020-03-31", "2020-06-30"}));
            const QJsonArray series = o.value("series").toArray();
            QCOMPARE(series.at(0).toObject().value("name").toString(), QStringLiteral("户数"));
            QCOMPARE(series.at(0).toObject().value("type").toString(), QString("bar"));
            QCOMPARE(texts(series.at(0).toObject().value("data")), bars);
            QCOMPARE(series.at(1).toObject().value("type").toString(), QString("line"));
            // The price text "12.50" has to become a number, otherwise texts() would return
            // "12.50"; the "0.00" that stands for no price has to become "-".
            QCOMPARE(texts(series.at(1).toObject().value("data")), QStringList({"12.5", "-"}));
            // The index is expected as the text "1": toString() on a JSON number would return an
            // empty string and fail here.
            QCOMPARE(series.at(1).toObject().value("yAxisIndex").toString(), QString("1"));
            QVERIFY(!series.at(0).toObject().contains("yAxisIndex"));
            const QJsonObject barLabel = series.at(0).toObject().value("label").toObject().value("normal").toObject();
            const QJsonObject lineLabel = series.at(1).toObject().value("label").toObject().value("normal").toObject();
            QCOMPARE(barLabel.value("show").toBool(), labels);
            QCOMPARE(lineLabel.value("show").toBool(), labels);
            if (labels) {
                QCOMPARE(barLabel.value("align").toString(), QString("right"));
                QCOMPARE(lineLabel.value("align").toString(), QString("left"));
                QCOMPARE(barLabel.value("position").toString(), QString("insideTop"));
                QCOMPARE(barLabel.value("fontSize").toInt(), 12);
            } else {
                // With labels off the object holds nothing but the switch; position, alignment and
                // font size are added together with the labels.
                QCOMPARE(barLabel.keys(), QStringList{"show"});
            }
            QCOMPARE(texts(o.value("legend").toObject().value("data")), QStringList({"户数", "收盘价（元）"}));
            QCOMPARE(o.value("yAxis").toArray().at(0).toObject().value("scale").toBool(), true);
        }
    }

    // With no records and null dates the builders still return a complete option: the fixed words
    // of the title stay with blanks for the dates, and the data arrays are empty.
    void chartTitleWithoutRange()
    {
        const QJsonObject trend = comparecharts::trendChartOption({}, QString(), QString(), QStringLiteral("全部股东"), false);
        QCOMPARE(trend.value("title").toObject().value("text").toString(), QStringLiteral("从期 到 期  股东趋势情况分析"));
        QVERIFY(trend.value("xAxis").toObject().value("data").toArray().isEmpty());
        QVERIFY(trend.value("series").toArray().at(0).toObject().value("data").toArray().isEmpty());
        const QJsonObject avg = comparecharts::avgHoldingChartOption({}, QString(), QString(), QStringLiteral("户均持股"), false);
        QCOMPARE(avg.value("title").toObject().value("text").toString(), QStringLiteral("从期 到 期  户均持股分析"));
        // The option reaches the page as one escaped script argument.
        const QString json = QString::fromUtf8(QJsonDocument(trend).toJson(QJsonDocument::Compact));
        // Compact output has no line breaks of its own, and one inside a text would be written as
        // an escape sequence.
        QVERIFY(!json.contains('\n'));
    }

    // The average-holding chart: names per measure, the per-account value as whole-number text
    // against the total as a number, missing figures as 0.
    void avgChart_data()
    {
        QTest::addColumn<QString>("measure");
        QTest::addColumn<QStringList>("names"); // left series, right series, title ending
        QTest::addColumn<QVariantList>("institutions");
        QTest::addColumn<QVariantList>("persons");
        // For March institutions have 1000 / 3, shown as "333", and for June no account count,
        // hence 0. Natural persons have no holding in March, hence 0, and 2000 / 3 in June,
        // rounded to "667".
        QTest::newRow("per account") << QStringLiteral("户均持股")
                                     << QStringList{"机构户均持股(股)", "自然人户均持股(股)", "户均持股分析"}
                                     << QVariantList{QString("333"), 0} << QVariantList{0, QString("667")};
        // The total needs no account count, so the June institutions show 2000 here although their
        // per-account value is 0.
        QTest::newRow("in total") << QStringLiteral("合计持股")
                                  << QStringList{"机构合计持股(股)", "自然人合计持股(股)", "合计持股分析"}
                                  << QVariantList{1000.0, 2000.0} << QVariantList{0, 2000.0};
    }
    void avgChart()
    {
        QFETCH(QString, measure);
        QFETCH(QStringList, names);
        QFETCH(QVariantList, institutions);
        QFETCH(QVariantList, persons);
        // Newest first, as the query returns them.
        QCOM_AccountAvgCountItem newer{"2020-06-30", "10", "5000", "--", "2000", "3", "2000"};
        QCOM_AccountAvgCountItem older{"2020-03-31", "10", "5000", "3", "1000", "5", "--"};
        const QJsonObject o = comparecharts::avgHoldingChartOption({&newer, &older}, "2020-03-31", "2020-06-30", measure, true);
        QCOMPARE(o.value("title").toObject().value("text").toString(),
                 QStringLiteral("从2020-03-31期 到 2020-06-30期  ") + names.at(2));
        // The first two names serve legend, axes and series alike; the third is the end of the
        // title and is left out.
        QCOMPARE(texts(o.value("legend").toObject().value("data")), names.mid(0, 2));
        const QJsonArray axes = o.value("yAxis").toArray();
        QCOMPARE(axes.at(0).toObject().value("name").toString(), names.at(0));
        QCOMPARE(axes.at(1).toObject().value("name").toString(), names.at(1));
        QCOMPARE(axes.at(0).toObject().value("scale").toBool(), false);
        const QJsonArray series = o.value("series").toArray();
        QCOMPARE(series.at(0).toObject().value("name").toString(), names.at(0));
        QCOMPARE(series.at(1).toObject().value("name").toString(), names.at(1));
        QCOMPARE(series.at(1).toObject().value("yAxisIndex").toString(), QString("1"));
        QCOMPARE(series.at(0).toObject().value("data").toArray().toVariantList(), institutions);
        QCOMPARE(series.at(1).toObject().value("data").toArray().toVariantList(), persons);
        QCOMPARE(texts(o.value("color")), QStringList({"rgb(163,14,40)", "rgb(25,66,124)"}));
        QCOMPARE(o.value("legend").toObject().value("right").toString(), QString("120"));
        QCOMPARE(o.value("grid").toObject().value("left").toString(), QString("3%"));
    }

    // The cells of the average-holding table.
    void avgTableRow_data()
    {
        QTest::addColumn<QStringList>("record"); // the seven texts of the record
        QTest::addColumn<QStringList>("cells");
        // The cells are the date, the overall average, then holding and average for institutions
        // and for natural persons: 2000000 / 3 = 666,667, 1000 / 3 = 333. The overall account
        // count and total feed the second cell and have no cells of their own.
        QTest::newRow("all present") << QStringList{"2020-06-30", "3", "2000000", "3", "1000", "3", "2000000"}
                                     << QStringList{"2020-06-30", "666,667", "1,000", "333", "2,000,000", "666,667"};
        // A missing holding blanks its own cell and the average derived from it; the other figures
        // are not affected.
        QTest::newRow("institution holding missing")
            << QStringList{"2020-06-30", "3", "900", "3", "--", "3", "900"}
            << QStringList{"2020-06-30", "300", "--", "--", "900", "300"};
        // Without an account count the holding is still shown and only the average turns into
        // "--".
        QTest::newRow("account counts missing") << QStringList{"2020-06-30", "3", "900", "--", "600", "--", "300"}
                                                << QStringList{"2020-06-30", "300", "600", "--", "300", "--"};
        // An account count of 0 gives "--" and no division, although the total is 900.
        QTest::newRow("no accounts at all") << QStringList{"2020-06-30", "0", "900", "--", "--", "--", "--"}
                                            << QStringList{"2020-06-30", "--", "--", "--", "--", "--"};
        // Empty texts are treated like "--" here, so a count that was not stored does not end up
        // as an empty cell or a 0.
        QTest::newRow("account count not stored") << QStringList{"2020-06-30", "", "", "--", "--", "--", "--"}
                                                  << QStringList{"2020-06-30", "--", "--", "--", "--", "--"};
    }
    void avgTableRow()
    {
        QFETCH(QStringList, record);
        QFETCH(QStringList, cells);
        const QCOM_AccountAvgCountItem item{record.at(0), record.at(1), record.at(2), record.at(3),
                                            record.at(4), record.at(5), record.at(6)};
        QCOMPARE(comparecharts::avgHoldingTableRow(item), cells);
    }

    void countLabel_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << QStringLiteral("（已选 0 期，最多可选 40 期）");
        // Exactly 40 is still within the limit and stays plain; from 41 on both numbers are
        // wrapped in red, with the blanks around them moved inside the font element.
        QTest::newRow("40") << 40 << QStringLiteral("（已选 40 期，最多可选 40 期）");
        QTest::newRow("41") << 41
                            << QStringLiteral("（已选<font color='red'> 41 </font>期，最多可选<font color='red'> 40 </font>期）");
    }
    void countLabel()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(rangechart::selectedCountText(count), text);
    }

    void quickPick_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("from");
        QTest::newRow("none") << 0 << "";
        // Three months before May 31 would be February 31, so the day is cut to the last of the
        // month, the 29th in the leap year 2020. Half a year back ends on November 30 for the same
        // reason.
        QTest::newRow("three months") << 1 << "2020-02-29";
        QTest::newRow("half a year") << 2 << "2019-11-30";
        QTest::newRow("a year") << 3 << "2019-05-31";
        QTest::newRow("this year") << 4 << "2020-01-01";
    }
    void quickPick()
    {
        QFETCH(int, index);
        QFETCH(QString, from);
        // The reference day is passed in, which keeps the result independent of the clock. Index 0
        // means no pick and gives two empty texts.
        const auto range = rangechart::quickPickRange(index, QDate(2020, 5, 31));
        QCOMPARE(range.first, from);
        QCOMPARE(range.second, index == 0 ? QString() : QString("2020-05-31"));
    }

    void wholeRows_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("cut");
        // The result is 37 + 2 plus as many whole rows of 30 as fit: 300 leaves room for 8 rows,
        // 39 + 240 = 279, and 309 for exactly 9, so it is unchanged.
        QTest::newRow("300") << 300 << 279;
        QTest::newRow("309") << 309 << 309;
        // A height below 39 is not cut to something smaller: it gives 39 with no row, which is
        // more than the height asked for.
        QTest::newRow("20") << 20 << 39;
    }
    void wholeRows()
    {
        QFETCH(int, height);
        QFETCH(int, cut);
        QCOMPARE(tablecells::wholeRowsHeight(height, 37), cut);
    }

    // Default export names: the trend names the oldest date first, the average-holding export
    // the range end first; a company with A and B shares puts the market label in front.
    void exportNames_data()
    {
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("label");
        // The market label depends on two settings: structure "0" gives none whatever the stock,
        // and with "2" the stock code decides between the A and B label.
        QTest::newRow("one share class") << "0" << kStock << "";
        QTest::newRow("A shares") << "2" << kStock << QStringLiteral("【A股】");
        QTest::newRow("B shares") << "2" << "200001" << QStringLiteral("【B股】");
    }
    void exportNames()
    {
        QFETCH(QString, structure);
        QFETCH(QString, stock);
        QFETCH(QString, label);
        // Both settings are read from the global configuration at the time of the call, so they
        // have to be in place before the names are asked for.
        g_appConfig->shareStructure = structure;
        g_appConfig->currentStockCode = stock;
        QCOMPARE(holderCompareFormIO_Analyze::defaultExportFileName("2019-06-30", "2020-12-31"),
                 label + QStringLiteral("2019-06-30期 ~ 2020-12-31期 对比分析.xlsx"));
        // Both functions get the same two dates in the same order; this one swaps them in the
        // name.
        QCOMPARE(avgCountPerAccountFormIO_analyze::defaultExportFileName("2019-06-30", "2020-12-31"),
                 label + QStringLiteral("2020-12-31期 ~ 2019-06-30期 户均持股情况.xlsx"));
    }
};

LUMO_TEST_GUILESS_MAIN(TestCompareQueries)
#include "tst_compare_queries.moc"
