// Reads of the credit analysis and the credit holder list over a small seeded company database:
// figures per credit date (ratio base and its fallback, margin balances, averages), dates and
// years, the chart option built from the chart rows, and the credit holders of a date with
// their top-N cut, region and keyword filters.
#include "fixtures/companydb.h"
#include "fixtures/creditfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbcreditanalyze.h"
#include "DBSrc/dbcreditholderdetail.h"
#include "common/AppConfig.h"
#include "common/ChartScripts.h"
#include "common/CreditAnalyzeChart.h"
#include "common/constants.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedPointer>

namespace {

// Runs the credit analysis and credit holder queries against a scratch company database and
// compares the returned text fields with figures worked out by hand. Each data-driven test pairs a
// _data slot, which fills the table, with a slot of the same name that seeds holders, totals,
// margins or share capital for one row and then queries. The queries take no stock code as
// argument, so the tests choose the stock through g_appConfig->currentStockCode. The chart test is
// the exception: it builds its option from literal rows and reads nothing from the database.
const QString kA = QStringLiteral("000001");
const QString kB = QStringLiteral("200001");
const QString kDate = QStringLiteral("2026-06-30");
// The quotes belong to the value, because regions are passed as quoted names separated by commas.
// This name lifts the region filter; passing no region at all lists nobody.
const QString kAll = QStringLiteral("'全部'");

using fixtures::CreditHolder;

// Credit holders of kDate (inserted out of rank order), with the cases the filters meet.
QList<CreditHolder> listHolders()
{
    // Region, phone and address are QVariants so that a row can leave them out with an invalid
    // QVariant, which differs from storing an empty text.
    auto holder = [](int rank, int id, const QString &name, const QVariant &region, const QVariant &phone,
                     const QVariant &address) {
        CreditHolder h;
        h.rank = rank;
        h.holderId = id;
        h.name = name;
        // Holdings fall as the rank number rises: rank 1 holds 9,999, rank 7 holds 9,993, and the
        // seven together hold 70,000 - 28 = 69,972. marginBalances relies on that sum.
        h.holding = 10000 - rank;
        h.region = region;
        h.telephone = phone;
        h.address = address;
        return h;
    };
    // Holder 5 is in the credit register but has no holder record. It still counts as an account
    // and takes a place in a top-N cut, yet the holder list never shows it.
    CreditHolder noInfo = holder(5, 5, QStringLiteral("无资料"), QStringLiteral("北京"), QVariant(), QVariant());
    noInfo.holderInfo = false;
    // The order 3, 1, 2, 4, ... makes a missing sort by rank visible. Rank 3 has an empty region
    // and no phone, and rank 4 has an apostrophe in the name, which would end a text literal if
    // the keyword were pasted into SQL.
    return {holder(3, 3, QStringLiteral("王五"), QString(""), QVariant(), QStringLiteral("上海市浦东新区世纪大道")),
            holder(1, 1, QStringLiteral("张三"), QStringLiteral("北京"), QStringLiteral("13800000001"),
                   QStringLiteral("北京市朝阳区建国路1号")),
            holder(2, 2, QStringLiteral("李四"), QStringLiteral("广东"), QStringLiteral("13900000002"),
                   QStringLiteral("广东省深圳市福田区")),
            holder(4, 4, QStringLiteral("O'Brien 李"), QStringLiteral("北京"), QStringLiteral("010-1234"),
                   QStringLiteral("北京市海淀区")),
            noInfo,
            holder(6, 6, QStringLiteral("赵六"), QStringLiteral("浙江"), QStringLiteral("0571-8888"),
                   QStringLiteral("浙江省杭州市西湖区文三路")),
            holder(7, 7, QStringLiteral("孙七"), QStringLiteral("广东"), QStringLiteral("020-7777"),
                   QStringLiteral("广东省广州市天河区"))};
}

// The holders of listHolders; holder 6 is also known under a second identity, stored before
// the identity of the credit register.
bool seedList()
{
    // The order matters: D6 goes in first, so a query that simply took the first identity of
    // holder 6 would return D6 and no phone number. holderFields expects C6 and 0571-8888.
    return fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, holderId, regionName, currentAddress) "
                             "VALUES ('D6', '赵六', 6, '浙江', '别处')")
        && fixtures::addCreditHolders(kA, kDate, listHolders());
}

} // namespace

// Qt Test calls init and cleanup around every data row, not just around every slot, so no row sees
// what another stored.
class TestCreditQueries : public QObject
{
    Q_OBJECT
    QScopedPointer<fixtures::ScratchCompany> m_db;

private slots:
    void initTestCase() { fixtures::setLoginState(); }
    void init()
    {
        // The previous database is already gone here because cleanup resets the pointer. Without
        // that, reset would construct the new one while the old one was still open.
        m_db.reset(new fixtures::ScratchCompany);
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
        // Set again for every row because ratioBase switches the code to another view.
        g_appConfig->currentStockCode = kA;
    }
    void cleanup() { m_db.reset(); }

    // The ratio's base: the date's total, else the share capital of the view.
    void ratioBase_data()
    {
        QTest::addColumn<QString>("view");   // current stock code: A, B or another (the combined view)
        QTest::addColumn<QVariant>("total"); // holdingTotalInfoTable.totalCount; invalid: no totals row
        QTest::addColumn<QVariant>("aWan");  // systemBaseInfoTable, units of 10,000 shares
        QTest::addColumn<QVariant>("bWan");
        QTest::addColumn<QString>("ratio");
        // The credit holding of the date is 12,345 shares in every row.
        QTest::newRow("date total") << kA << QVariant(1000000) << QVariant(5) << QVariant(1) << "1.23";
        // 100 units are 1,000,000 shares, and 12,345 of them are 1.2345 %, shown as 1.23. Using
        // the B capital would give 2.47 and both together 0.82, so the figure tells which base was
        // taken.
        QTest::newRow("A view, no totals row: A shares") << kA << QVariant() << QVariant(100) << QVariant(50) << "1.23";
        // Here a totals row exists but holds 0, which must lead to the same fallback as a missing
        // row: 12,345 / 500,000 = 2.469 %.
        QTest::newRow("B view, total 0: B shares") << kB << QVariant(0) << QVariant(100) << QVariant(50) << "2.47";
        // Both capitals add up to 1,500,000 shares: 12,345 / 1,500,000 = 0.823 %.
        QTest::newRow("combined view: both") << "900001" << QVariant() << QVariant(100) << QVariant(50) << "0.82";
        // This row and the next store zero as a real number and as text. A check that only
        // compares the text with "0" would accept 0.0 or 0.00 as a base and divide by zero.
        QTest::newRow("total 0.0 is no base") << kA << QVariant(0.0) << QVariant(100) << QVariant(50) << "1.23";
        QTest::newRow("total text 0.00 is no base") << kA << QVariant("0.00") << QVariant(100) << QVariant(50) << "1.23";
        // The A view does not borrow the B capital of 50 units when its own is 0; without a base
        // the ratio is a dash.
        QTest::newRow("no total, zero capital") << kA << QVariant() << QVariant(0) << QVariant(50) << "--";
        QTest::newRow("total 0, capital 0.0") << kA << QVariant(0) << QVariant(0.0) << QVariant(0.0) << "--";
        QTest::newRow("no total, no capital") << kB << QVariant() << QVariant() << QVariant() << "--";
    }
    void ratioBase()
    {
        QFETCH(QString, view);
        QFETCH(QVariant, total);
        QFETCH(QVariant, aWan);
        QFETCH(QVariant, bWan);
        QFETCH(QString, ratio);
        g_appConfig->currentStockCode = view;
        CreditHolder h;
        h.rank = 1;
        h.holderId = 1;
        h.name = QStringLiteral("张三");
        h.holding = 12000;
        // The copy keeps the name, so two accounts share one name. The expected count of 2 shows
        // that accounts are not told apart by name.
        CreditHolder h2 = h;
        h2.rank = 2;
        h2.holderId = 2;
        h2.holding = 345;
        // The holders are stored under the viewed code, so the holding stays at 12,345 in every
        // row and only the base of the ratio varies.
        QVERIFY(fixtures::addCreditHolders(view, kDate, {h, h2}));
        // An invalid total means no totals row at all, while QVariant(0) is valid and stores a row
        // with 0. The two cases reach the fallback by different ways.
        if (total.isValid())
            QVERIFY(fixtures::addTotals(view, kDate, total));
        QVERIFY(fixtures::setShareCapital(aWan, bWan));
        const QList<QCOM_CreditAnalyzeItem> rows = dbcreditAnalyze().getCreditAnalyzeList("1000-01-01", "9999-12-31");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).creditHoldingCount, QString("12345"));
        QCOMPARE(rows.at(0).creditRatio, ratio);
        QCOMPARE(rows.at(0).creditAccountCount, QString("2"));
        // The exact quotient is 6172.5, so this also pins rounding halves up; rounding to even
        // would give 6172.
        QCOMPARE(rows.at(0).averageCreditHolding, QString("6173")); // 12345 / 2, rounded
    }

    void marginBalances_data()
    {
        // A flat list read in pairs, financing first and lending second, so two rows of one date
        // take four values.
        QTest::addColumn<QVariantList>("margins"); // rows of the date: RZYE, RQYE, ...
        QTest::addColumn<QString>("financing");
        QTest::addColumn<QString>("lending");
        QTest::newRow("no margin row") << QVariantList{} << "--" << "--";
        QTest::newRow("both balances") << QVariantList{123456789.4, 2345678.5} << "123456789" << "2345679";
        // The two balances are not symmetric: a missing lending value reads as 0 beside a valid
        // financing one, but a missing or empty financing value blanks both, even with 500 stored
        // for lending.
        QTest::newRow("lending missing") << QVariantList{1000, QVariant()} << "1000" << "0";
        QTest::newRow("financing empty") << QVariantList{QString(""), 500} << "--" << "--";
        QTest::newRow("financing missing") << QVariantList{QVariant(), 500} << "--" << "--";
        // A second row of the date never counts the credit rows twice; the latest row is shown.
        QTest::newRow("two rows of the date") << QVariantList{1000, 10, 2000, 20} << "2000" << "20";
    }
    void marginBalances()
    {
        QFETCH(QVariantList, margins);
        QFETCH(QString, financing);
        QFETCH(QString, lending);
        QVERIFY(seedList());
        QVERIFY(fixtures::addTotals(kA, kDate, 1000000));
        // The test on i + 1 lets an empty list insert nothing and keeps at(i + 1) inside the list.
        for (int i = 0; i + 1 < margins.size(); i += 2)
            QVERIFY(fixtures::addMargin(kDate, margins.at(i), margins.at(i + 1)));
        // This day has margin data but no credit holders. It must not add a row of its own, so the
        // size check below still expects 1.
        QVERIFY(fixtures::addMargin("2026-07-01", 1, 1)); // another trade day
        const QList<QCOM_CreditAnalyzeItem> rows = dbcreditAnalyze().getCreditAnalyzeList("1000-01-01", "9999-12-31");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).financingBalance, financing);
        QCOMPARE(rows.at(0).securitiesLendingBalance, lending);
        // All seven holders count, including holder 5 without a holder record and holder 6, whose
        // two identities must not make two accounts. With two margin rows on the date, a plain
        // join would give 14.
        QCOMPARE(rows.at(0).creditAccountCount, QString("7"));
        QCOMPARE(rows.at(0).creditHoldingCount, QString::number(7 * 10000 - (1 + 2 + 3 + 4 + 5 + 6 + 7)));
    }

    // Credit rows without a certificate id are not counted as accounts: the average has no base.
    void noCountedAccount()
    {
        // Leaves out the certificate id, which the account count depends on. The holding of 500
        // still enters the ratio, 500 / 1,000 = 50.00 %, while the average would divide by 0 and
        // becomes a dash.
        QVERIFY(fixtures::workRun("INSERT INTO creditDetailTable (currentAnalyzeDate, stockCode, creditHoldingCount, "
                                  "currentCreditRank) VALUES (?, ?, 500, 1)",
                                  {kDate, kA}));
        QVERIFY(fixtures::addTotals(kA, kDate, 1000));
        const QList<QCOM_CreditAnalyzeItem> rows = dbcreditAnalyze().getCreditAnalyzeList("1000-01-01", "9999-12-31");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).creditAccountCount, QString("0"));
        QCOMPARE(rows.at(0).averageCreditHolding, QString("--"));
        QCOMPARE(rows.at(0).creditRatio, QString("50.00"));
        const QList<QCOM_CreditDateItem> chart = dbcreditAnalyze().getCreditDate("1000-01-01", "9999-12-31");
        QCOMPARE(chart.size(), 1);
        QCOMPARE(chart.at(0).creditAccountCount, QString("0"));
        QCOMPARE(chart.at(0).creditHoldingCount, QString("500"));
    }

    void datesAndYears_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("dates"); // newest first
        QTest::newRow("all dates") << "1000-01-01" << "9999-12-31"
                                   << QStringList{"2026-06-30", "2025-12-31", "2024-06-30", "2023-03-31", "2022-12-31"};
        QTest::newRow("one year") << "2025-01-01" << "2025-12-31" << QStringList{"2025-12-31"};
        QTest::newRow("one date") << "2024-06-30" << "2024-06-30" << QStringList{"2024-06-30"};
        // The range covers the 2027-03-31 date that the test stores for the other stock, so an
        // empty result also proves the filter by stock code.
        QTest::newRow("no credit dates") << "2027-01-01" << "2027-12-31" << QStringList{};
    }
    void datesAndYears()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, dates);
        // Five dates in five different years, so the limit of three in getYearItems really drops
        // 2023 and 2022.
        const QStringList all{"2026-06-30", "2025-12-31", "2024-06-30", "2023-03-31", "2022-12-31"};
        for (const QString &d : all)
            QVERIFY(fixtures::addManyCreditHolders(kA, d, 3));
        QVERIFY(fixtures::addManyCreditHolders(kB, "2027-03-31", 3)); // another stock
        dbcreditAnalyze db;
        QCOMPARE(db.getDateList(), all);
        // At most the newest three years, newest first.
        QCOMPARE(db.getYearItems(), QStringList({"2026", "2025", "2024"}));
        QStringList listed;
        for (const QCOM_CreditAnalyzeItem &item : db.getCreditAnalyzeList(from, to))
            listed << item.currentAnalyzeDate;
        QCOMPARE(listed, dates);
        QStringList charted;
        for (const QCOM_CreditDateItem &item : db.getCreditDate(from, to))
            charted << item.currentAnalyzeDate;
        QCOMPARE(charted, dates);
        // Newest date first, then the oldest; a single date appears twice. For an empty range
        // value(0) and value(-1) are both out of bounds and yield empty strings, so two empty
        // entries are expected, not an empty list.
        QCOMPARE(db.getMaxMinDate(from, to), QStringList({dates.value(0), dates.value(dates.size() - 1)}));
        // Calling first() on an empty list is not allowed, so the row number is checked only when
        // the range has dates.
        if (!dates.isEmpty())
            QCOMPARE(db.getCreditAnalyzeList(from, to).first().rowNo, QString("1"));
    }

    void fileUrl_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("stored");
        QTest::newRow("excel") << "1" << true;
        QTest::newRow("word") << "2" << true;
        QTest::newRow("other kind") << "3" << false;
    }
    void fileUrl()
    {
        QFETCH(QString, kind);
        QFETCH(bool, stored);
        dbcreditAnalyze db;
        // Nothing is stored yet because the database is new for this row, so a value found after
        // the update comes from that update.
        QCOMPARE(db.getFileUrl(kind), QString());
        QCOMPARE(db.updateFileUrl("/tmp/out/", kind), stored);
        QCOMPARE(db.getFileUrl(kind), stored ? QString("/tmp/out/") : QString());
        // The holder list reads the same stored folder as kind "1". A folder saved for kind "2"
        // must not show up there.
        QCOMPARE(dbcreditholderdetail().getFileUrl(), kind == "1" ? QString("/tmp/out/") : QString());
    }

    void chartOption_data()
    {
        QTest::addColumn<int>("dates");
        QTest::addColumn<bool>("labels");
        QTest::newRow("three dates, labels hidden") << 3 << false;
        QTest::newRow("three dates, labels shown") << 3 << true;
        QTest::newRow("one date") << 1 << true;
        QTest::newRow("empty range") << 0 << false;
    }
    void chartOption()
    {
        QFETCH(int, dates);
        QFETCH(bool, labels);
        // Each item is date, account count, holding count, newest first, as getCreditDate returns
        // them. The "x" stands for a count that is no number.
        const QList<QCOM_CreditDateItem> all{{"2026-06-30", "30", "9000"}, {"2026-03-31", "20", "8000"},
                                             {"2025-12-31", "x", "7000"}};
        const QJsonObject option = creditAnalyzeChartOption(all.mid(0, dates), labels);
        QJsonArray expectedDates, holdings, accounts;
        // Walks backwards because the chart runs from oldest to newest. With three dates the
        // holdings become 7000, 8000, 9000 and the accounts 0, 20, 30; with 0 dates the loop does
        // not run and the arrays stay empty.
        for (int i = dates - 1; i >= 0; --i) {
            expectedDates << all.at(i).currentAnalyzeDate;
            holdings << all.at(i).creditHoldingCount.toLongLong();
            accounts << all.at(i).creditAccountCount.toLongLong(); // "x" is drawn as 0
        }
        QCOMPARE(option.value("xAxis").toObject().value("data").toArray(), expectedDates);
        const QJsonArray series = option.value("series").toArray();
        QCOMPARE(series.size(), 2);
        QCOMPARE(series.at(0).toObject().value("type").toString(), QString("bar"));
        QCOMPARE(series.at(0).toObject().value("data").toArray(), holdings);
        QCOMPARE(series.at(1).toObject().value("type").toString(), QString("line"));
        // toString() gives an empty string for a JSON number, so this passes only if the index is
        // written as the text "1". The same goes for the legend's "120" below.
        QCOMPARE(series.at(1).toObject().value("yAxisIndex").toString(), QString("1"));
        QCOMPARE(series.at(1).toObject().value("data").toArray(), accounts);
        for (int s = 0; s < 2; ++s) {
            const QJsonObject label = series.at(s).toObject().value("label").toObject().value("normal").toObject();
            QCOMPARE(label.value("show").toBool(), labels);
            // Shown labels are aligned right on the bars and left on the line. Hidden ones must
            // carry the show key alone, so a leftover align fails the test.
            if (labels)
                QCOMPARE(label.value("align").toString(), QString(s == 0 ? "right" : "left"));
            else
                QCOMPARE(label.keys(), QStringList{"show"});
        }
        QCOMPARE(option.value("legend").toObject().value("data").toArray(), QJsonArray({"信用持股数", "信用股东数"}));
        QCOMPARE(option.value("legend").toObject().value("right").toString(), QString("120"));
        QCOMPARE(option.value("title").toObject().value("text").toString(), QString("信用数据变化"));
        // The script hands the compact option over as one string literal.
        const QString script = lineChartScript(chartJsonText(option), 300);
        // The option must start inside a quoted argument, and the height of 300 follows as a bare
        // number after the closing quote.
        QVERIFY(script.startsWith("renderLineChart(\"{"));
        QVERIFY(script.endsWith("\",300)"));
    }

    // The credit holders of a date: the top N first, then region and keyword inside them.
    void holderList_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("regions");
        QTest::addColumn<QStringList>("ranks");
        QTest::newRow("every holder, in rank order") << "0" << "" << kAll << QStringList{"1", "2", "3", "4", "6", "7"};
        QTest::newRow("top 50") << "50" << "" << kAll << QStringList{"1", "2", "3", "4", "6", "7"};
        // Shows the order of the steps: ranks 1 to 3 are cut first and only rank 2 of them is in
        // the region. Filtering first would also return rank 7.
        QTest::newRow("top 3, then the region") << "3" << "" << "'广东'" << QStringList{"2"};
        // The cut counts rank 5 before it falls out for want of a holder record, so four rows come
        // back and rank 6 does not move up.
        QTest::newRow("top 5 without a holder row") << "5" << "" << kAll << QStringList{"1", "2", "3", "4"};
        QTest::newRow("no region chosen") << "0" << "" << "" << QStringList{};
        QTest::newRow("two regions") << "0" << "" << "'北京','广东'" << QStringList{"1", "2", "4", "7"};
        // Pasted into SQL this text would select every row; bound, it is one region name.
        QTest::newRow("a region with quotes is a name") << "0" << "" << "'北京') OR ('1'='1'" << QStringList{};
        QTest::newRow("keyword: a blank is any run") << "0" << "浙江 文三路" << kAll << QStringList{"6"};
        // The stored name has nothing between the two characters, so the run a blank stands for
        // may be empty.
        QTest::newRow("keyword: name parts") << "0" << "张 三" << kAll << QStringList{"1"};
        QTest::newRow("keyword with an apostrophe") << "0" << "O'Brien" << kAll << QStringList{"4"};
        QTest::newRow("keyword in the telephone") << "0" << "13900000002" << kAll << QStringList{"2"};
        QTest::newRow("keyword in the address") << "0" << "浦东" << kAll << QStringList{"3"};
        QTest::newRow("keyword and region") << "0" << "北京市" << "'北京'" << QStringList{"1", "4"};
        // Blanks alone count as no keyword, so only the region filter is left.
        QTest::newRow("keyword of blanks only") << "0" << "  " << "'广东'" << QStringList{"2", "7"};
        QTest::newRow("keyword not found") << "0" << "不存在" << kAll << QStringList{};
    }
    void holderList()
    {
        QFETCH(QString, limit);
        QFETCH(QString, keyword);
        QFETCH(QString, regions);
        QFETCH(QStringList, ranks);
        QVERIFY(seedList());
        // These ten holders share the stock but not the date, and the next ten share the date but
        // not the stock. Dropping either condition from the query would bring extra ranks into the
        // list.
        QVERIFY(fixtures::addManyCreditHolders(kA, "2026-03-31", 10)); // another date
        QVERIFY(fixtures::addManyCreditHolders(kB, kDate, 10, 5000));  // another stock
        const QList<QCOM_CreditHolderItem *> rows = dbcreditholderdetail().getCreditHolderList(kDate, limit, keyword, regions);
        QStringList listed;
        for (const QCOM_CreditHolderItem *r : rows)
            listed << r->currentCreditRank;
        // The caller owns the items. They are freed before the comparison because a failing
        // QCOMPARE returns from the function at once and would leak them; the ranks were already
        // copied.
        qDeleteAll(rows);
        QCOMPARE(listed, ranks);
    }

    void holderFields()
    {
        QVERIFY(seedList());
        const QList<QCOM_CreditHolderItem *> rows = dbcreditholderdetail().getCreditHolderList(kDate, "0", "", kAll);
        // Guards the fixed indexes below, since at() must not be called beyond the end of the
        // list. Six rows remain of seven because holder 5 has no holder record.
        QCOMPARE(rows.size(), 6);
        // A reference into the first item, valid only until qDeleteAll frees the rows.
        const QCOM_CreditHolderItem &first = *rows.at(0);
        QCOMPARE(first.certificateId, QString("C1"));
        QCOMPARE(first.creditAccountName, QStringLiteral("张三"));
        QCOMPARE(first.creditHoldingCount, QString("9999"));
        QCOMPARE(first.creditHoldingRatio, QString("1.00")); // 0.9999 stored
        QCOMPARE(first.telephone, QString("13800000001"));
        QCOMPARE(first.currentAddress, QStringLiteral("北京市朝阳区建国路1号"));
        QCOMPARE(first.holderId, QString("1"));
        QCOMPARE(first.securitiesName, QStringLiteral("某证券公司客户信用交易担保证券账户"));
        // The holder with a second identity is listed once, with its credit register's identity.
        QCOMPARE(rows.at(4)->currentCreditRank, QString("6"));
        QCOMPARE(rows.at(4)->certificateId, QString("C6"));
        QCOMPARE(rows.at(4)->telephone, QString("0571-8888"));
        // Rank 3 was stored without a phone; the missing value reads back as an empty string.
        QCOMPARE(rows.at(2)->telephone, QString());
        qDeleteAll(rows);
        QVERIFY(dbcreditholderdetail().getCreditHolderList("2020-01-01", "0", "", kAll).isEmpty());
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// full class definition; without it the meta-object would be undefined at link time.
LUMO_TEST_GUILESS_MAIN(TestCreditQueries)
#include "tst_credit_queries.moc"
