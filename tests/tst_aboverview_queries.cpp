// The A+B overview's queries over a small matched A/B company: dates, B dates, the twelve
// figures with their zero guards, the combined holder list with its filters, the combined
// holding figures of the A+B report, and a pair whose A date has a credit register beside its
// ordinary one, against the A and B pages' figures.
#include "fixtures/abfixtures.h"
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include "DBSrc/dbabholdingfigures.h"
#include "DBSrc/dbnewholderinfo.h"
#include "DBSrc/dbnewholderinfoforab.h"
#include "common/ABOverviewCharts.h"
#include "common/AppConfig.h"
#include "common/ChartScripts.h"
#include "common/RatioText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

#include <memory>

namespace {

// Keeps the order of the rows, so a comparison with an expected list checks the ranking as well as
// the members. The rows stay the caller's to delete.
QStringList names(const QList<QCOM_HolderListItem *> &rows)
{
    QStringList out;
    for (const QCOM_HolderListItem *r : rows)
        out << r->accountName;
    return out;
}

// The tests speak of holders by name, while the figures under test take ids, so the id is looked
// up in the seeded table.
QString holderIdOf(const QString &name)
{
    return fixtures::workText("SELECT holderId FROM holderInfoTable WHERE accountName = ?", {name});
}

} // namespace

// Each test runs on its own scratch company, made and seeded in init() and dropped in cleanup(),
// so a test may update or delete rows without touching the next one. Expected figures are written
// out by hand for the small company, and taken from the A and B pages' own query class for the
// credit company.
class TestABOverviewQueries : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    // The queries see this object through g_appConfig. init() assigns a new value to it instead of
    // replacing it, so the pointer set once in initTestCase() stays valid.
    AppConfig m_config;

    // The figures of one pair of the credit company (seedABCreditCompany) against its A and B
    // pages' figures.
    void checkCreditPair(const QString &date)
    {
        // Checks the setup first: with a single file row for the A date, the comparisons below
        // would pass without ever meeting a second register.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM analyzeFileTable WHERE stockCode = '600999' AND "
                                    "currentAnalyzeDate = ? AND syncAnalyzeDate = ?", {date, date}),
                 QString("2"));

        // The single-register page works on the current stock code, so the code is set before the
        // page is made and cleared again afterwards, leaving the A+B queries without one. All
        // texts are rounded to whole numbers, ratios too ("2.50" becomes 3), so only the counts in
        // the result are fit for comparing.
        auto pageFigures = [this, &date](const QString &code) {
            m_config.currentStockCode = code;
            dbNewHolderInfo page;
            QList<qint64> f;
            for (const QString &text : page.getHolderCountAndRatioByDate(date))
                f << qint64(std::llround(parseDecimalText(text)));
            m_config.currentStockCode.clear();
            return f; // credit, -, top 100, -, controlling, -, total shares, accounts
        };
        const QList<qint64> a = pageFigures("600999");
        const QList<qint64> b = pageFigures("900999");
        // Sums of zeros would agree with anything, so both registers must have holdings and A a
        // credit holding.
        QVERIFY(a.value(2) > 0 && b.value(2) > 0 && a.value(0) > 0);

        dbNewHolderInfoForAB db;
        const QString dateB = db.getCurrentDateB(date);
        // Both registers of a pair carry the same date here, which is why pageFigures() could use
        // `date` for B as well.
        QCOMPARE(dateB, date);
        const QStringList f = db.getHolderCountAndRatioByDate(date, dateB);
        const qint64 total = a.at(6) + b.at(6);
        // No holder may be cut from the combined top 100, or this plain sum of the two pages'
        // figures would be too large.
        const qint64 top = a.at(2) + b.at(2);
        QCOMPARE(f.value(0).toLongLong(), a.at(0) + b.at(0)); // credit holding
        QCOMPARE(f.value(2).toLongLong(), top);               // 百大股东
        // A register counted twice could push the holdings past the total shares.
        QVERIFY(top <= total);
        // The ratio comes from the combined sums. Adding the two pages' ratio texts could differ
        // in the last digit, since each is already rounded.
        QCOMPARE(f.value(3), ratioText(double(top), double(total)));
        QCOMPARE(f.value(4).toLongLong(), a.at(4) + b.at(4)); // controlling holders
        QCOMPARE(f.value(6).toLongLong(), total);
        QCOMPARE(f.value(7).toLongLong(), a.at(7) + b.at(7)); // accounts
        QCOMPARE(f.value(8).toLongLong(), a.at(2));
        QCOMPARE(f.value(9).toLongLong(), b.at(2));
        // The pie's three numbers come from a separate call and must match the figures at places
        // 6, 8 and 9.
        QCOMPARE(db.getHolderCountByDate(date, dateB).toList(), (QList<qint64>{total, a.at(2), b.at(2)}));
        QCOMPARE(db.getTotalCount(date), total);

        // The list: every holder once, adding up to the combined top 100; its count, the
        // pair's holder count and the first 100 rows agree.
        const QList<QCOM_HolderListItem *> rows = db.getHolderListByDate(date, {"00"}, "0", {"全部"}, total);
        // The rows carry their holdings as texts, so they are parsed before adding up. A holder
        // listed twice, or one left out, shows up in this sum.
        qint64 listed = 0;
        for (const QCOM_HolderListItem *r : rows)
            listed += parseIntegerText(r->totalCount);
        QCOMPARE(listed, top);
        QCOMPARE(db.getHolderListCountByDate(date, {"00"}, "0", {"全部"}), rows.size());
        // A cut at the first 100 ranks must drop nobody, so the count stays the same as without a
        // cut.
        QCOMPARE(db.getHolderListCountByDate(date, {"00"}, "100", {"全部"}), rows.size());
        QCOMPARE(db.getHolderCountAndTotalCount(date), (QStringList{QString::number(rows.size()), QString::number(total)}));
        // The caller owns the rows of a returned list.
        qDeleteAll(rows);
    }

private slots:
    void initTestCase() { g_appConfig = &m_config; }
    void init()
    {
        // Takes back whatever an earlier test set, before the seeding is given the configuration.
        m_config = AppConfig();
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        QString error;
        QVERIFY2(fixtures::seedABCompany(m_config, &error), qPrintable(error));
    }
    // Without this, the make_unique in init() would build the next company while the old one still
    // exists.
    void cleanup() { m_company.reset(); }

    // A pair is known by its A date, and the B date may be a few days later: 2020-06-30 goes with
    // 2020-07-02. Asking with the B date finds nothing.
    void datesAndPairs()
    {
        dbNewHolderInfoForAB db;
        QCOMPARE(db.getDateList(), fixtures::abDates());
        QCOMPARE(db.getCurrentDateB("2020-06-30"), QString("2020-07-02"));
        QCOMPARE(db.getCurrentDateB("2020-03-31"), QString("2020-04-01"));
        QCOMPARE(db.getCurrentDateB("2020-07-02"), QString()); // a B date is no A+B date
        QVERIFY(db.checkDataByDate("2020-03-31"));
        QVERIFY(!db.checkDataByDate("2020-07-02"));
        QCOMPARE(db.getMinDate(), QString("2020-03-31")); // 2019-12-31 has no totals
        QCOMPARE(db.getTotalCount("2020-06-30"), qint64(200000));
        // A pair without a totals row is still a pair, but its total is 0.
        QCOMPARE(db.getTotalCount("2019-12-31"), qint64(0));
        QCOMPARE(db.getHolderCountAndTotalCount("2020-06-30"), (QStringList{"17", "200000"}));
        // The missing total is an empty text here, not "0" as the number above might suggest. The
        // holder count does read "0".
        QCOMPARE(db.getHolderCountAndTotalCount("2019-12-31"), (QStringList{"0", ""}));
    }

    // The registers stay in place and only their link is cleared, so this shows that the queries
    // go by syncAnalyzeDate and not by the mere presence of data.
    void unmatchedCompanyHasNoDates()
    {
        QVERIFY(fixtures::workRun("UPDATE analyzeFileTable SET syncAnalyzeDate = NULL"));
        dbNewHolderInfoForAB db;
        QVERIFY(db.getDateList().isEmpty());
        QCOMPARE(db.getMinDate(), QString());
        QCOMPARE(db.getTotalCount("2020-06-30"), qint64(0));
    }

    // The twelve figures are, in order: credit holding and ratio, combined top 100 and ratio,
    // controlling holders and ratio, total shares, accounts, A top 100, B top 100, and the ratios
    // of these two. In the first row 3110 of 200000 is 1.555 percent, shown as "1.56", and 1890 is
    // 0.945, shown as "0.95".
    void figures_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<qint64>>("pie");
        // Union top 100: all 17 holders, 3110 shares; A top 100: 1890; B: 1220.
        QTest::newRow("pair") << "2020-06-30" << ""
                              << QStringList{"5000", "2.50", "3110", "1.56", "2000", "1.00", "200000", "17",
                                             "1890", "1220", "0.95", "0.61"}
                              << QList<qint64>{200000, 1890, 1220};
        // All 300 shares are in A, so the B figures are a true zero over a real total, and the
        // ratio is worked out and shown as "0.00".
        QTest::newRow("pair without B holders")
            << "2020-03-31" << "" << QStringList{"0", "0.00", "300", "0.15", "0", "0.00", "200000", "3", "300", "0", "0.15", "0.00"}
            << QList<qint64>{200000, 300, 0};
        // With nothing to divide by, each ratio is the bare text "0" and not "0.00". The totals of
        // both dates are cleared because the pair's total is the sum of the two.
        QTest::newRow("zero total with holdings")
            << "2020-03-31" << "UPDATE holdingTotalInfoTable SET totalCount = 0 WHERE currentAnalyzeDate IN ('2020-03-31', '2020-04-01')"
            << QStringList{"0", "0", "300", "0", "0", "0", "0", "3", "300", "0", "0", "0"} << QList<qint64>{0, 300, 0};
        // A zero top 100 gives bare "0" ratios as well, although the total is still 200000. The
        // same zero credit holding reads "0.00" in the unchanged pair above.
        QTest::newRow("zero top 100")
            << "2020-03-31" << "UPDATE holdingDetailTable SET totalCount = 0 WHERE currentAnalyzeDate = '2020-03-31'"
            << QStringList{"0", "0", "0", "0", "0", "0", "200000", "3", "0", "0", "0", "0"} << QList<qint64>{200000, 0, 0};
        // The result keeps its twelve places even with no totals, so code that reads by index
        // stays in range. Null and empty strings compare equal in Qt.
        QTest::newRow("no totals row") << "2019-12-31" << "" << QStringList(QVector<QString>(12).toList())
                                       << QList<qint64>{0, 0, 0};
    }
    void figures()
    {
        QFETCH(QString, date);
        QFETCH(QString, setup);
        QFETCH(QStringList, expected);
        QFETCH(QList<qint64>, pie);
        // An empty setup leaves the seeded rows as they are. Otherwise the statement must run
        // before the first query.
        if (!setup.isEmpty())
            QVERIFY(fixtures::workRun(setup));
        dbNewHolderInfoForAB db;
        const QString dateB = db.getCurrentDateB(date);
        QCOMPARE(db.getHolderCountAndRatioByDate(date, dateB), expected);
        const QVector<qint64> counts = db.getHolderCountByDate(date, dateB);
        QCOMPARE(counts.toList(), pie);
    }

    // The value is a holder's stock codes joined by a comma. A code that belongs to neither
    // register, like an empty value, gives "--" and not an empty text.
    void stockClassText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("A") << "000001" << "A股";
        QTest::newRow("B") << "200001" << "B股";
        QTest::newRow("both") << "000001,200001" << "A股,B股";
        QTest::newRow("empty part kept") << "000001," << "A股,B股";
        QTest::newRow("neither") << "600000" << "--";
        QTest::newRow("empty") << "" << "--";
    }
    void stockClassText()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        // The function is static and gets both codes as arguments, so the seeded company plays no
        // part in the result.
        QCOMPARE(dbNewHolderInfoForAB::stockClassText(value, "000001", "200001"), text);
    }

    void holderList_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("regions");
        QTest::addColumn<QStringList>("expected");
        // The 17 holders in the order of their merged A and B rank; every expected list below
        // keeps this order.
        const QStringList all{"乙", "甲", "丙", "持有人01", "持有人02", "持有人03", "持有人04", "持有人05", "持有人06",
                              "持有人07", "持有人08", "持有人09", "持有人10", "丁", "持有人11", "戊", "持有人12"};
        QTest::newRow("everyone") << QStringList{"00"} << "0" << QStringList{"全部"} << all;
        // An empty type or region list means no filter, the same as "00" and "全部".
        QTest::newRow("empty filters") << QStringList() << "0" << QStringList() << all;
        QTest::newRow("first 10 in 上海") << QStringList{"00"} << "10" << QStringList{"上海"} << QStringList{"甲", "丙"};
        // The first two ranks are 乙 and 甲, and only 甲 is in 上海. Filtering before the cut would let
        // 丙, third in rank, into the list.
        QTest::newRow("first 2 in 上海: the cut comes first") << QStringList{"00"} << "2" << QStringList{"上海"}
                                                              << QStringList{"甲"};
        QTest::newRow("type 05") << QStringList{"05"} << "0" << QStringList{"全部"} << QStringList{"乙", "丙"};
        // "00" stands for every type only when it is alone. Next to another code it is matched
        // like any code and finds nobody, so the result is that of "05".
        QTest::newRow("00 and 05: 00 is a code here") << QStringList{"00", "05"} << "0" << QStringList{"全部"}
                                                      << QStringList{"乙", "丙"};
        // Several regions widen the result: a holder needs to be in one of them.
        QTest::newRow("two regions") << QStringList{"00"} << "0" << QStringList{"北京", "上海"}
                                     << QStringList{"乙", "甲", "丙"};
        // The value has to reach the database as a bound value. Pasted into the statement, it
        // would close the list and make the condition true for everyone; here it is a type code
        // that no holder has.
        QTest::newRow("a quote in a value stays a value") << QStringList{"05') OR ('1'='1"} << "0"
                                                          << QStringList{"全部"} << QStringList();
    }
    void holderList()
    {
        QFETCH(QStringList, types);
        QFETCH(QString, count);
        QFETCH(QStringList, regions);
        QFETCH(QStringList, expected);
        dbNewHolderInfoForAB db;
        const QList<QCOM_HolderListItem *> rows = db.getHolderListByDate("2020-06-30", types, count, regions, 200000);
        QCOMPARE(names(rows), expected);
        // The count comes from a call of its own and must agree with the list, since a pager
        // relies on both.
        QCOMPARE(db.getHolderListCountByDate("2020-06-30", types, count, regions), expected.size());
        // Pages of the list are the list cut in steps.
        QStringList paged;
        // The bound runs past the end on purpose. For 17 holders the offsets are 0, 5, 10, 15 and
        // 20: the fourth page has two rows and the last none. An empty list is still asked for one
        // page.
        for (int offset = 0; offset < expected.size() + 5; offset += 5) {
            const QList<QCOM_HolderListItem *> page =
                db.getHolderListPageByDate("2020-06-30", types, count, regions, 200000, offset, 5);
            // The names are copied out before the page's rows are deleted.
            paged << names(page);
            qDeleteAll(page);
        }
        QCOMPARE(paged, expected);
        qDeleteAll(rows);
    }

    // Holders whose holder row or type row is gone, and a holder with a second account, over the
    // whole list (counted without filters) and with every region ticked (counted with a filter):
    // the count always equals the list, and the pair's holder count counts holders, not accounts.
    void holderListMissingRows_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("holders"); // the pair's holder count
        // Gives 戊 another account with one share, under the certificate id put in for %1. Holder
        // id and rank are copied, so it is still the same holder, but the new account has no type
        // row.
        const QString secondAccount = "INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, "
                                      "stockCode, totalCount, holderId, currentRankABUnion) SELECT '%1', accountName, "
                                      "currentAnalyzeDate, stockCode, 1, holderId, currentRankABUnion FROM "
                                      "holdingDetailTable WHERE accountName = '戊' AND currentAnalyzeDate = '2020-06-30'";
        // The list needs the holder row and leaves 乙 out, while the pair's holder count goes by
        // the holdings and stays at 17.
        QTest::newRow("A only, no holder row") << QStringList{"DELETE FROM holderInfoTable WHERE accountName = '乙'"}
                                               << QStringList{"乙"} << "17";
        QTest::newRow("A only, no type row") << QStringList{"DELETE FROM holderTypeTable WHERE accountName = '持有人03'"}
                                             << QStringList{"持有人03"} << "17";
        QTest::newRow("B only, no type row") << QStringList{"DELETE FROM holderTypeTable WHERE accountName = '丁'"}
                                             << QStringList{"丁"} << "17";
        QTest::newRow("A and B, no holder row") << QStringList{"DELETE FROM holderInfoTable WHERE accountName = '甲'"}
                                                << QStringList{"甲"} << "17";
        QTest::newRow("second account without type row after the first")
            << QStringList{secondAccount.arg("ZZZ")} << QStringList() << "17";
        // The holder's first account by certificate id decides. "000" comes before the seeded
        // account, so the missing type row drops 戊, while "ZZZ" above comes after it and 戊 stays.
        QTest::newRow("first account without type row") << QStringList{secondAccount.arg("000")} << QStringList{"戊"} << "17";
        // Without an id the holding belongs to no countable holder, so this is the one case where
        // the holder count falls, to 16.
        QTest::newRow("a row without holder id")
            << QStringList{"UPDATE holdingDetailTable SET holderId = NULL WHERE accountName = '持有人05' AND "
                           "currentAnalyzeDate = '2020-06-30'"}
            << QStringList{"持有人05"} << "16";
        // A type row without certificate id does not stand for an account without one.
        QTest::newRow("an account without certificate id")
            << QStringList{"UPDATE holdingDetailTable SET certificateId = NULL WHERE accountName = '持有人07' AND "
                           "currentAnalyzeDate = '2020-06-30'",
                           "INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode) VALUES (NULL, '持有人07', '01')"}
            << QStringList{"持有人07"} << "17";
    }

    void holderListMissingRows()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, dropped);
        QFETCH(QString, holders);
        // The statements run in the given order, and a failure prints the statement, as the row's
        // name alone would not tell which one it was.
        for (const QString &statement : statements)
            QVERIFY2(fixtures::workRun(statement), qPrintable(statement));
        dbNewHolderInfoForAB db;
        QStringList expected{"乙", "甲", "丙", "持有人01", "持有人02", "持有人03", "持有人04", "持有人05", "持有人06",
                             "持有人07", "持有人08", "持有人09", "持有人10", "丁", "持有人11", "戊", "持有人12"};
        for (const QString &name : dropped)
            expected.removeAll(name);
        // The three regions together cover all the seeded holders, so both passes expect the same
        // list, once without and once with a region filter.
        for (const QStringList &regions : {QStringList{"全部"}, QStringList{"北京", "上海", "广东"}}) {
            const QList<QCOM_HolderListItem *> rows = db.getHolderListByDate("2020-06-30", {"00"}, "0", regions, 200000);
            QCOMPARE(names(rows), expected);
            QCOMPARE(db.getHolderListCountByDate("2020-06-30", {"00"}, "0", regions), expected.size());
            qDeleteAll(rows);
        }
        // The total stays at 200000 throughout: it is read from the registers' totals, not added
        // up from the holdings changed here.
        QCOMPARE(db.getHolderCountAndTotalCount("2020-06-30"), (QStringList{holders, "200000"}));
    }

    // A pair whose A date has an ordinary and a credit register (two file rows), imported as a
    // user imports them: every A+B figure is the sum of the A page's figure and the B page's,
    // and the holder list adds up to the combined top 100 (each register has fewer than 100
    // holders, so the combined top 100 is every holding).
    void creditRegisterCountsOnce()
    {
        // From here on the test works on the credit company instead of the small one that init()
        // seeded.
        QString error;
        QVERIFY2(fixtures::openABCreditCompany(m_config, m_company, &error), qPrintable(error));
        for (const QString &date : fixtures::abCreditDates()) {
            checkCreditPair(date);
            // A failed QCOMPARE returns only from checkCreditPair(), not from this test. Without
            // this check the loop would go on to the next pair, and nothing would say which date
            // failed.
            if (QTest::currentTestFailed())
                return qWarning("in the pair of %s", qPrintable(date));
        }
    }
    void holderRowContents()
    {
        dbNewHolderInfoForAB db;
        const QList<QCOM_HolderListItem *> rows = db.getHolderListByDate("2020-06-30", {"00"}, "0", {"全部"}, 200000);
        // The size is checked first because the rows are then read by fixed index.
        QVERIFY(rows.size() == 17);
        // 甲 holds 300 A and 500 B shares, merged into one row: 800 of 200000 is 0.40 percent.
        const QCOM_HolderListItem *jia = rows.at(1);
        QCOMPARE(jia->accountName, QString("甲"));
        QCOMPARE(jia->rank, 2);
        QCOMPARE(jia->totalCount, QString("800"));
        QCOMPARE(jia->totalRatio, QString("0.40"));
        QCOMPARE(jia->generalHoldingCount, QString("800"));
        QCOMPARE(jia->creditHoldingCount, QString("0"));
        QCOMPARE(jia->shareClassText, QString("A股,B股"));
        QCOMPARE(jia->regionName, QString("上海"));
        QCOMPARE(jia->groupName, QString("大户组,外资组"));
        QCOMPARE(jia->holderId, holderIdOf("甲"));
        QCOMPARE(jia->flag, QString("0"));
        QCOMPARE(rows.at(0)->shareClassText, QString("A股"));
        // A holder in no group gets "--", while several groups are joined by commas as for 甲.
        QCOMPARE(rows.at(0)->groupName, QString("--"));
        QCOMPARE(rows.at(2)->shareClassText, QString("B股"));
        // The field may hold several codes, so it is split before the search. A search in the
        // whole text could also match across or inside other codes.
        QVERIFY(rows.at(2)->holderTypeCode.split(',').contains("05"));
        // Rank 10 comes after rank 2 (whole numbers, not texts).
        QCOMPARE(rows.at(9)->rank, 10);
        // Strictly rising, so no rank may appear twice either.
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY(rows.at(i - 1)->rank < rows.at(i)->rank);
        qDeleteAll(rows);
        // With a total of 0 passed in, the ratio must be the bare "0" and not the result of a
        // division.
        const QList<QCOM_HolderListItem *> noTotal = db.getHolderListByDate("2020-06-30", {"00"}, "3", {"全部"}, 0);
        for (const QCOM_HolderListItem *r : noTotal)
            QCOMPARE(r->totalRatio, QString("0"));
        qDeleteAll(noTotal);
    }

    void holderTypesAndFolders()
    {
        dbNewHolderInfoForAB db;
        const auto types = db.getHolderTypeList();
        QVERIFY(!types.isEmpty());
        // Strictly ascending by the pair's first part, which also rules out a type listed twice.
        for (int i = 1; i < types.size(); ++i)
            QVERIFY(types.at(i - 1).first < types.at(i).first);
        // Nothing is stored for "1" at first, which gives an empty text. The stored folder comes
        // back unchanged, with its final slash.
        QCOMPARE(db.getFileUrl("1"), QString());
        QVERIFY(db.updateFileUrl("/tmp/x/", "1"));
        QCOMPARE(db.getFileUrl("1"), QString("/tmp/x/"));
    }

    // The pie: others, B top 100, A top 100 in this order; others kept at 0; nothing without a total.
    void pieOption_data()
    {
        QTest::addColumn<QList<qint64>>("counts"); // total, A top 100, B top 100
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("values");
        const QStringList three{"其他股东", "B股\n百大股东", "A股\n百大股东"};
        // The others are what is left of the total: 200000 - 1890 - 1220 = 196890.
        QTest::newRow("three slices") << QList<qint64>{200000, 1890, 1220} << three << QList<qint64>{196890, 1220, 1890};
        // 3000 - 2000 - 1000 leaves 0, and the slice stays in the data so that the three names
        // keep their places.
        QTest::newRow("top 100s hold everything") << QList<qint64>{3000, 2000, 1000} << three << QList<qint64>{0, 1000, 2000};
        QTest::newRow("no B register") << QList<qint64>{1000, 300, 0} << three << QList<qint64>{700, 0, 300};
        // Without the special case the others would come out as 0 - 300, a negative slice.
        QTest::newRow("no total: no slices") << QList<qint64>{0, 300, 0} << QStringList() << QList<qint64>();
    }
    void pieOption()
    {
        QFETCH(QList<qint64>, counts);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, values);
        const QJsonObject option = abOverviewPieOption(counts.at(0), counts.at(1), counts.at(2));
        const QJsonArray data = option.value("series").toArray().at(0).toObject().value("data").toArray();
        QStringList gotNames;
        QList<qint64> gotValues;
        for (const QJsonValue &v : data) {
            gotNames << v.toObject().value("name").toString();
            QVERIFY(v.toObject().value("value").isDouble());
            gotValues << qint64(v.toObject().value("value").toDouble());
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotValues, values);
        // The option's own data and color lists have three entries even when the pie has no
        // slices.
        QCOMPARE(option.value("data").toArray().size(), 3);
        QCOMPARE(option.value("color").toArray().size(), 3);
        QCOMPARE(option.value("toolbox").toObject().value("right").toString(), QString("60"));
        QCOMPARE(option.value("series").toArray().at(0).toObject().value("radius").toString(), QString("60%"));
        // The page hands the option to renderChart as escaped JSON text with the view's height.
        const QString script = pieChartScript(chartJsonText(option), 325);
        QVERIFY(script.startsWith("renderChart(\""));
        QVERIFY(script.endsWith(",325)"));
    }

    // The combined holding figures of the A+B report.
    void rescaleAndChange_data()
    {
        QTest::addColumn<qint64>("before");
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("rescaled");
        QTest::addColumn<qint64>("change");
        // 101 * 1.3 = 131.3 rounds to 131. Against 132 now the difference is 1, which one factor's
        // rounding may cause, so it counts as no change.
        QTest::newRow("1.3 on 101, 132 within 1") << qint64(101) << QList<double>{1.3} << qint64(132) << qint64(131) << qint64(0);
        // Beyond the tolerance the whole difference counts: 133 - 131 = 2, not the part above 1.
        QTest::newRow("1.3 on 101, 133 outside 1") << qint64(101) << QList<double>{1.3} << qint64(133) << qint64(131) << qint64(2);
        QTest::newRow("no factors: any difference counts") << qint64(100) << QList<double>() << qint64(101) << qint64(100) << qint64(1);
        // 11.5 -> 12, 13.8 -> 14; rounded once at the end it would be 13.
        QTest::newRow("each factor rounds") << qint64(10) << QList<double>{1.15, 1.15} << qint64(0) << qint64(14) << qint64(-14);
        // Nothing before stays 0 under any factor, and the whole later holding is the change.
        QTest::newRow("only later") << qint64(0) << QList<double>{1.5} << qint64(70) << qint64(0) << qint64(70);
        QTest::newRow("both zero") << qint64(0) << QList<double>() << qint64(0) << qint64(0) << qint64(0);
    }
    void rescaleAndChange()
    {
        QFETCH(qint64, before);
        QFETCH(QList<double>, factors);
        QFETCH(qint64, now);
        QFETCH(qint64, rescaled);
        QFETCH(qint64, change);
        QCOMPARE(abfigures::rescale(before, factors), rescaled);
        // The number of factors is the tolerance, one share for each rounding step; with no
        // factors it is 0.
        QCOMPARE(abfigures::change(now, rescaled, factors.size()), change);
    }

    void holdersFigures_data()
    {
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<QList<double>>("factorsA");
        QTest::addColumn<qint64>("countNow");
        QTest::addColumn<qint64>("countBefore");
        QTest::addColumn<qint64>("change");
        // 甲: A 300 / B 500 now, A 100 before (the earlier B register lost its holders).
        QTest::newRow("甲") << QStringList{"甲"} << QList<double>() << qint64(800) << qint64(100) << qint64(700);
        // The count applies the A factor to whichever date it is asked for: 300 * 1.3 + 500 = 890
        // now, and 100 * 1.3 = 130 before. The change rescales only the earlier date, so it is 800
        // - 130 = 670 and not 890 - 130.
        QTest::newRow("甲 with A factor 1.3") << QStringList{"甲"} << QList<double>{1.3} << qint64(890) << qint64(130)
                                             << qint64(670);
        QTest::newRow("丙: only later") << QStringList{"丙"} << QList<double>() << qint64(700) << qint64(0) << qint64(700);
        QTest::newRow("持有人01: A only") << QStringList{"持有人01"} << QList<double>() << qint64(120) << qint64(0)
                                          << qint64(120);
        // An empty list means nobody, not everybody, unlike the empty filters of the holder list.
        QTest::newRow("empty list") << QStringList() << QList<double>() << qint64(0) << qint64(0) << qint64(0);
    }
    void holdersFigures()
    {
        QFETCH(QStringList, holders);
        QFETCH(QList<double>, factorsA);
        QFETCH(qint64, countNow);
        QFETCH(qint64, countBefore);
        QFETCH(qint64, change);
        QStringList ids;
        for (const QString &name : holders)
            ids << holderIdOf(name);
        // Both counts get the same A factors and no B factors, so only the A part of a holding is
        // rescaled.
        QCOMPARE(getHoldersHoldingCountForAB(ids, "2020-06-30", factorsA, {}), countNow);
        QCOMPARE(getHoldersHoldingCountForAB(ids, "2020-03-31", factorsA, {}), countBefore);
        QCOMPARE(getHoldersHoldingChangeForAB(ids, "2020-06-30", "2020-03-31", factorsA, {}), change);
    }

    void holderOnlyEarlier()
    {
        // 丙 holds B shares at 2019-12-31 and 2020-06-30; 乙 A shares at 2020-03-31, 2020-06-30.
        const QString yi = holderIdOf("乙");
        // 乙 has no shares at the date passed as the current one and 200 at the other: 0 - 200 *
        // 1.3 = -260. The factor applies to the date passed second, even though it is the later
        // day here.
        QCOMPARE(getHoldersHoldingChangeForAB({yi}, "2019-12-31", "2020-03-31", {1.3}, {}), qint64(-260));
    }

    void missingBDate()
    {
        QVERIFY(fixtures::workRun("UPDATE analyzeFileTable SET syncAnalyzeDate = NULL WHERE stockCode = '200001' "
                                  "AND currentAnalyzeDate = '2020-07-02'"));
        // With the B register unlinked, the B part is left out and only 甲's 300 A shares count,
        // where the full pair gives 800.
        QCOMPARE(getHoldersHoldingCountForAB({holderIdOf("甲")}, "2020-06-30", {}, {}), qint64(300));
        // The same date on both sides must give no change, also when the B date cannot be found.
        const QHash<QString, qint64> c = getHoldingChangeForAB("2020-06-30", "2020-06-30", {}, {});
        QCOMPARE(c.value("ALL"), qint64(0));
    }

    void totalsFigures_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QList<double>>("factorsA");
        QTest::addColumn<QList<qint64>>("change");    // ALL, PERSON, ORG
        QTest::addColumn<QList<qint64>>("avgChange"); // ALL, PERSON, ORG
        // %1 is the persons' A holding at 2020-03-31, the one number the cases vary. The ELSE
        // branches clear the persons at the other dates, so the earlier B register adds none.
        const QString peopleWith =
            "UPDATE holdingTotalInfoTable SET naturalPersonHoldingCount = CASE currentAnalyzeDate "
            "WHEN '2020-06-30' THEN 132 WHEN '2020-07-02' THEN 500 WHEN '2020-03-31' THEN %1 ELSE 0 END, "
            "naturalPersonAccountCount = CASE currentAnalyzeDate WHEN '2020-06-30' THEN 2 WHEN '2020-07-02' THEN 0 "
            "WHEN '2020-03-31' THEN 1 ELSE 0 END, organizationHoldingCount = 0, organizationAccountCount = 0";
        // The tolerance is applied to each register before adding: A has 132 against 101 * 1.3,
        // rounded to 131, which is no change, and B adds its 500.
        const QString people = peopleWith.arg(101);
        // Totals: A 100000 / 14 accounts and B 100000 / 3 now; A 100000 / 2 accounts before
        // (B 2020-04-01 keeps its totals row). Person: A 132 / 2 now, 101 / 1 before; B 500 / 0.
        // The average change is that of the combined averages: all 200000 / 17 = 11765 now,
        // (130000 + 100000) / 3 = 76667 before; persons 632 / 2 = 316 now, 131 / 1 before.
        QTest::newRow("factor 1.3: 131 against 132 is no change")
            << "2020-06-30" << "2020-03-31" << people << QList<double>{1.3}
            << QList<qint64>{-30000, 500, 0} << QList<qint64>{11765 - 76667, 316 - 131, 0};
        // The earlier side is 0 throughout, so the changes are the current figures themselves, and
        // its average must not divide by zero accounts.
        QTest::newRow("earlier pair without totals")
            << "2020-06-30" << "2019-12-31" << people << QList<double>()
            << QList<qint64>{200000, 632, 0} << QList<qint64>{11765, 316, 0};
        // Persons: 632 / 2 = 316 now; 244 / 1 with the factor 1.3 before: 317, within the
        // tolerance of one factor; without the factor 244, a change of 72.
        const QString close = peopleWith.arg(244);
        // The A persons go from 244 * 1.3, rounded to 317, down to 132, a change of -185, and B
        // adds 500. The averages, 316 against 317, differ by 1 and count as equal.
        QTest::newRow("combined averages within the tolerance")
            << "2020-06-30" << "2020-03-31" << close << QList<double>{1.3} << QList<qint64>{-30000, 500 - 185, 0}
            << QList<qint64>{11765 - 76667, 0, 0};
        // Without a factor the totals are equal on both sides. The persons' A change is 132 - 244
        // = -112, and the earlier average is 200000 / 3, rounded to 66667.
        QTest::newRow("combined averages without factors")
            << "2020-06-30" << "2020-03-31" << close << QList<double>() << QList<qint64>{0, 500 - 112, 0}
            << QList<qint64>{11765 - 66667, 316 - 244, 0};
    }
    void totalsFigures()
    {
        QFETCH(QString, now);
        QFETCH(QString, before);
        QFETCH(QString, setup);
        QFETCH(QList<double>, factorsA);
        QFETCH(QList<qint64>, change);
        QFETCH(QList<qint64>, avgChange);
        QVERIFY(fixtures::workRun(setup));
        // This and the next statement fix the earlier pair at 2 + 1 = 3 accounts, the divisor
        // behind the 76667 and 66667 in the expected averages.
        QVERIFY(fixtures::workRun("UPDATE holdingTotalInfoTable SET totalAccountCount = 2 WHERE currentAnalyzeDate = '2020-03-31'"));
        QVERIFY(fixtures::workRun("UPDATE holdingTotalInfoTable SET totalCount = 100000, totalAccountCount = 1 WHERE currentAnalyzeDate = '2020-04-01'"));
        const QHash<QString, qint64> c = getHoldingChangeForAB(now, before, factorsA, {});
        QCOMPARE((QList<qint64>{c.value("ALL"), c.value("PERSON"), c.value("ORG")}), change);
        const QHash<QString, qint64> a = getAvgHoldingChangeForAB(now, before, factorsA, {});
        QCOMPARE((QList<qint64>{a.value("ALL"), a.value("PERSON"), a.value("ORG")}), avgChange);
        // value() gives 0 for a key that is not there, so a missing "ORG" would pass the
        // comparison above; the sizes show that all three keys exist.
        QCOMPARE(c.size(), 3);
        QCOMPARE(a.size(), 3);
    }
};

LUMO_TEST_GUILESS_MAIN(TestABOverviewQueries)
#include "tst_aboverview_queries.moc"
