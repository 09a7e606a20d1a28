// The holder tab's reads and writes over a small seeded holding history: the card record, the
// follow state, register dates and ranges, the chart, detail and cost rows with their price
// adjustment, the chart option and the holding history workbook.
#include "fixtures/companydb.h"
#include "fixtures/holderfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderinfo.h"
#include "common/AppConfig.h"
#include "common/ExcelExportLayout.h"
#include "common/HoldingHistoryChart.h"
#include "common/TextHelpers.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <memory>

namespace {
// The two bounds enclose every seeded date, so passing them turns the range filter off. ISO dates
// sort the same way as text and as dates.
const QString kAll1 = QStringLiteral("1000-01-01");
const QString kAll2 = QStringLiteral("9999-12-31");
}

// Qt Test runs init() and cleanup() around each data row, so a test may change the tables freely
// and the next row still starts from the same seed.
class TestHolderInfoQueries : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    // Constructed together with the test object, before init() has opened any company. The same
    // instance then serves all tests while the database under it is replaced.
    dbHolderInfo db;

private slots:
    void init()
    {
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        fixtures::setLoginState();
        // None of the db calls below passes a stock code. It is chosen here, with the same
        // constant that follow() writes into its raw row.
        g_appConfig->currentStockCode = fixtures::kHolderStock;
        QVERIFY(fixtures::seedHolderHistory());
    }
    void cleanup()
    {
        // Must happen before the next init(): make_unique builds the new company before the
        // assignment destroys the old one, so without this reset two would exist at once.
        m_company.reset();
    }

    void holderInfo_data()
    {
        QTest::addColumn<QString>("holderId");
        QTest::addColumn<QString>("date");
        // name, total, ratio, ordinary, credit, ordinary account, credit account, executive, types,
        // groups, labels, appearances, telephone
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ordinary and credit accounts")
            << "7" << "2024-12-31"
            << QStringList{"张三", "1500", "1.50", "1200", "300", "GC7", "XC7", "否", "个人", "重点关注", "A,B", "4",
                           "13800000000"};
        // Total 500 = ordinary 0 + credit 500. The credit account is CC7 here, not the XC7 of the
        // row above, because with an ordinary holding of 0 the separate credit row supplies it.
        QTest::newRow("ordinary 0 takes the credit row")
            << "7" << "2025-06-30"
            << QStringList{"张三", "500", "0.50", "0", "500", "GC7", "CC7", "否", "个人", "重点关注", "A,B", "4",
                           "13800000000"};
        // Without an ordinary row the count is "0" but the ordinary account is empty, and the
        // total of 700 is the credit holding alone.
        QTest::newRow("credit register only")
            << "9" << "2025-06-30"
            << QStringList{"王五", "700", "0.70", "0", "700", "", "CC9", "是", "个人", "", "", "", ""};
        // The counts of both identities add up to 300, yet a single account is reported, not a
        // list.
        QTest::newRow("two identities are summed")
            << "10" << "2026-06-30" << QStringList{"赵六", "300", "0.30", "300", "0", "GC10B", "", "否", "个人", "", "", "", ""};
        // The identity fields do not depend on the date and stay filled. The ratio is "0.00" here,
        // whereas getHoldingDetail() shows "--" for the same date.
        QTest::newRow("date without holding")
            << "7" << "2025-12-31"
            << QStringList{"张三", "0", "0.00", "0", "0", "", "", "否", "个人", "重点关注", "A,B", "4", "13800000000"};
        // An unknown holder gives an object with empty strings, even for the counts. It must not
        // be null, since holderInfo() dereferences it unchecked.
        QTest::newRow("no identity row")
            << "99" << "2024-12-31" << QStringList{"", "", "", "", "", "", "", "", "", "", "", "", ""};
    }
    void holderInfo()
    {
        QFETCH(QString, holderId);
        QFETCH(QString, date);
        QFETCH(QStringList, expected);
        // The caller owns the returned item; the scoped pointer deletes it even when QCOMPARE
        // leaves the function early.
        QScopedPointer<HolderInfoItem> item(db.getHolderInfo(holderId, date));
        // The order here has to match the expected lists in holderInfo_data(). One list comparison
        // then reports the index of the first differing field.
        const QStringList got{item->accountName,  item->totalCount,     item->totalRatio,  item->generalHoldingCount,
                              item->creditHoldingCount, item->generalAccount, item->creditAccount, item->executiveFlag,
                              item->holderTypeName, item->groupName,    item->labelName,   item->zq_Appear_Num,
                              item->telephone};
        QCOMPARE(got, expected);
    }

    void newestDateAndProduct()
    {
        QCOMPARE(db.getNewestDate("7"), QString("2026-06-30"));
        QCOMPARE(db.getNewestDate("9"), QString("2025-06-30")); // credit rows only
        // QString treats null and empty as equal, so this accepts either for an unknown holder.
        QCOMPARE(db.getNewestDate("99"), QString());
        QCOMPARE(db.getProductSecurityInfo("8"), QStringList({"李四基金", "F001", "李四成长", "公募基金"}));
        // A holder without a product still yields four entries, so callers can index the list
        // without checking its size.
        QCOMPARE(db.getProductSecurityInfo("7"), QStringList({"", "", "", ""}));
        // The ordinary holding on this date is 0, so the 500 comes from the credit side. The next
        // check shows that a date without holding gives empty text, not "0".
        QCOMPARE(db.getHoldingByHoldIdAndDate("7", "2025-06-30"), QString("500"));
        QCOMPARE(db.getHoldingByHoldIdAndDate("7", "2025-12-31"), QString());
    }

    void datesAndRanges()
    {
        QCOMPARE(db.getDateList(), fixtures::holderHistoryDates());
        // The seeded history reaches back to 2023, so the oldest of its four years is dropped.
        QCOMPARE(db.getYearItems(), QStringList({"2026", "2025", "2024"})); // never more than three
        // The newest date comes first, then the oldest. Both range ends are inclusive, as the
        // 2025-12-31 result below shows, and an empty range still returns two entries.
        QCOMPARE(db.getMaxMinDate(kAll1, kAll2), QStringList({"2026-06-30", "2023-12-31"}));
        QCOMPARE(db.getMaxMinDate("2025-01-01", "2025-12-31"), QStringList({"2025-12-31", "2025-06-30"}));
        QCOMPARE(db.getMaxMinDate("2030-01-01", "2030-12-31"), QStringList({"", ""}));
    }

    // The detail and chart rows run newest first, the cost rows oldest first, because a cost
    // builds up from the earliest purchase onwards.
    void history()
    {
        // Columns are date, total, ratio, ordinary, ratio, credit, ratio, cost, price. The cost
        // stays empty here; calcHoldingCost() works it out separately. For 2024-12-31, 1200 + 300
        // = 1500 and 1.20 + 0.30 = 1.50.
        const QList<QStringList> expected{
            {"2026-06-30", "800", "0.80", "800", "0.80", "0", "0.00", "", "13.00"},
            {"2025-12-31", "0", "--", "0", "--", "0", "--", "", "0.00"}, // no total of all holders, no price
            {"2025-06-30", "500", "0.50", "0", "0.00", "500", "0.50", "", "11.00"},
            {"2024-12-31", "1500", "1.50", "1200", "1.20", "300", "0.30", "", "12.00"},
            {"2024-06-30", "1000", "1.00", "1000", "1.00", "0", "0.00", "", "10.00"},
            {"2023-12-31", "0", "0.00", "0", "0.00", "0", "0.00", "", "9.00"}};
        QCOMPARE(db.getHoldingDetail("7", kAll1, kAll2, PriceNoAdjustment), expected);
        // Both bounds are dates with rows and both rows come back, which pins the range as
        // inclusive at each end.
        QCOMPARE(db.getHoldingDetail("7", "2024-12-31", "2025-06-30", PriceNoAdjustment), expected.mid(2, 2));

        // Chart rows hold date, total, credit and price. A credit holding of 0 is empty text here,
        // while the detail rows show "0".
        const QList<QStringList> chart = db.getRangeListByDate("7", kAll1, kAll2, PriceNoAdjustment);
        QCOMPARE(chart.size(), 6);
        QCOMPARE(chart.at(0), QStringList({"2026-06-30", "800", "", "13.00"}));
        QCOMPARE(chart.at(1), QStringList({"2025-12-31", "", "", "0.00"})); // held nothing: empty, no 0
        QCOMPARE(chart.at(2), QStringList({"2025-06-30", "500", "500", "11.00"}));
        QCOMPARE(chart.at(3), QStringList({"2024-12-31", "1500", "300", "12.00"}));

        // The cost rows skip the date without a price and keep the ordinary 0 of 2025-06-30.
        QCOMPARE(db.getHolderStockCost("7", "2026-06-30"),
                 QList<QStringList>({{"2023-12-31", "0", "9.00"},
                                     {"2024-06-30", "1000", "10.00"},
                                     {"2024-12-31", "1500", "12.00"},
                                     {"2025-06-30", "0", "11.00"},
                                     {"2026-06-30", "800", "13.00"}}));
    }

    void priceAdjustment_data()
    {
        // The kind is a plain int so that a value outside the enumerators, such as 7, can be
        // passed as well.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("prices"); // newest first
        QTest::newRow("none") << int(PriceNoAdjustment) << QStringList{"13.00", "0.00", "11.00", "12.00", "10.00", "9.00"};
        QTest::newRow("forward") << int(PriceForwardAdjusted)
                                 << QStringList{"13.00", "0.00", "11.00", "12.00", "10.00", "9.00"};
        // In this seed backward adjustment doubles each price, 13.00 to 26.00, and forward leaves
        // it unchanged. A date without a price stays "0.00" under each kind.
        QTest::newRow("backward") << int(PriceBackwardAdjusted)
                                  << QStringList{"26.00", "0.00", "22.00", "24.00", "20.00", "18.00"};
        QTest::newRow("unknown kind") << 7 << QStringList{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
    }
    void priceAdjustment()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, prices);
        // Price is column 3 of a chart row and column 8 of a detail row. Both queries must adjust
        // alike, so they share one expected list.
        QStringList chart, detail;
        for (const QStringList &r : db.getRangeListByDate("7", kAll1, kAll2, kind))
            chart << r.value(3);
        for (const QStringList &r : db.getHoldingDetail("7", kAll1, kAll2, kind))
            detail << r.value(8);
        QCOMPARE(chart, prices);
        QCOMPARE(detail, prices);
    }

    void holdingCost_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("cost");
        // 1000 at 10, then 1500 at 12, then down to 500 at 11: reductions take value out at the day's price.
        QTest::newRow("first purchase") << "2024-06-30" << "10.00";
        // 1000 × 10 = 10000, plus 500 added at 12 = 6000, makes 16000; 16000 / 1500 = 10.67.
        QTest::newRow("increase") << "2024-12-31" << "10.67";
        // Continuing from 16000, 1000 shares leave at 11, taking out 11000; the remaining 5000 /
        // 500 = 10.00.
        QTest::newRow("reduction") << "2025-06-30" << "10.00";
        // With a quantity of 0 there is nothing to divide by, so the cost is "0.00".
        QTest::newRow("nothing held") << "2023-12-31" << "0.00";
        // The cost rows leave this date out. The result is "0.00", not the 10.00 carried over from
        // the row before.
        QTest::newRow("no price row") << "2025-12-31" << "0.00";
    }
    void holdingCost()
    {
        QFETCH(QString, date);
        QFETCH(QString, cost);
        QCOMPARE(calcHoldingCost(db.getHolderStockCost("8", date), date), cost);
    }

    void follow()
    {
        g_appConfig->personId = "u1";
        QCOMPARE(db.getCountFocus("7", "u1"), 0);
        QCOMPARE(db.saveFocusHolder("C7", "张三", "u1", "7"), 1);
        QCOMPARE(db.saveFocusHolder("C7", "张三", "u1", "7"), 1); // following twice keeps one row
        QCOMPARE(db.getCountFocus("7", "u1"), 1);
        // Following is per user: the row of u1 does not count for u2.
        QCOMPARE(db.getCountFocus("7", "u2"), 0);
        QCOMPARE(db.deleteFocusHolder("7", "u1"), 1);
        QCOMPARE(db.getCountFocus("7", "u1"), 0);
        // A follow row whose identity no longer exists does not count, and following replaces it.
        QVERIFY(fixtures::workRun("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, holderId) "
                                  "VALUES ('OLD', 'old', 'u1', ?, 7)",
                                  {fixtures::kHolderStock}));
        QCOMPARE(db.getCountFocus("7", "u1"), 0);
        QCOMPARE(db.saveFocusHolder("C7", "张三", "u1", "7"), 1);
        // Counted directly in the table, because getCountFocus() ignores the stale row; had it
        // been left beside the new one, this would be 2.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM focusHolderTable WHERE holderId = 7"), QString("1"));
        // A failing write reports 0 and leaves the table as it was.
        QVERIFY(fixtures::workRun("CREATE TRIGGER noFollow BEFORE INSERT ON focusHolderTable "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // The trigger stays in the scratch database and blocks later inserts into this table, so
        // this step has to come last.
        QCOMPARE(db.saveFocusHolder("C7", "张三", "u1", "7"), 0);
        // The earlier follow must survive the refused one. If a save removes the old row before
        // inserting, both steps have to roll back together, or this would be 0.
        QCOMPARE(db.getCountFocus("7", "u1"), 1);
    }

    void chartOption_data()
    {
        QTest::addColumn<bool>("labels");
        QTest::newRow("labels hidden") << false;
        QTest::newRow("labels shown") << true;
    }
    void chartOption()
    {
        QFETCH(bool, labels);
        // The range rows arrive newest first and the cost rows oldest first; the option has to
        // match them by date and put the axis in ascending order.
        const QJsonObject o = holdingHistoryChartOption(db.getRangeListByDate("8", kAll1, kAll2, PriceForwardAdjusted),
                                                        db.getHolderStockCost("8", "2026-06-30"), labels);
        QCOMPARE(o.value("xAxis").toObject().value("data").toArray(),
                 QJsonArray({"2023-12-31", "2024-06-30", "2024-12-31", "2025-06-30", "2025-12-31", "2026-06-30"}));
        const QJsonArray series = o.value("series").toArray();
        QCOMPARE(series.size(), 3);
        // A date with nothing held is plotted as 0 shares, although the chart row carries empty
        // text for it.
        QCOMPARE(series.at(0).toObject().value("data").toArray(), QJsonArray({0, 1000, 1500, 500, 0, 0}));
        // Cost is null where nothing is held, even though calcHoldingCost() answers "0.00" there;
        // a 0 would read as a real cost.
        QCOMPARE(series.at(1).toObject().value("data").toArray(), QJsonArray({QJsonValue(), 10.0, 10.67, 10.0, QJsonValue(), QJsonValue()}));
        // The missing price of 2025-12-31 arrives as "0.00" and must become null as well.
        QCOMPARE(series.at(2).toObject().value("data").toArray(), QJsonArray({9.0, 10.0, 12.0, 11.0, QJsonValue(), 13.0}));
        // The index is the string "1": toString() on a JSON number would return empty text. A
        // second axis keeps prices near 10 readable beside holdings up to 1500.
        QCOMPARE(series.at(1).toObject().value("yAxisIndex").toString(), QString("1"));
        QVERIFY(!series.at(0).toObject().contains("yAxisIndex"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(series.at(i).toObject().value("label").toObject().value("normal").toObject().value("show").toBool(),
                     labels);
        if (labels)
            QCOMPARE(series.at(2).toObject().value("label").toObject().value("normal").toObject().value("position").toString(),
                     QString("insideBottom"));
        // Legend entries follow the series order: total holding, cost, closing price.
        QCOMPARE(o.value("legend").toObject().value("data").toArray(),
                 QJsonArray({"总持股数", "持股成本（元）", "收盘价（元）"}));
    }

    void exportWorkbook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("history.xlsx");
        const QStringList headers{"股东期数", "总持股(股)", "总持股\n比例(%)", "普通持股(股)", "普通持股\n比例(%)",
                                  "信用持股(股)", "信用持股\n比例(%)", "持股成本(元)", "收盘价(元)"};
        // Same column order as getHoldingDetail(), with the cost filled in. The second row stands
        // for a date on which no value is known.
        const QList<QStringList> rows{{"2024-12-31", "1500", "1.5", "1200", "1.2", "300", "0.3", "10.67", "12"},
                                      {"2025-12-31", "--", "--", "--", "--", "--", "--", "--", "--"}};
        QList<int> progress;
        QVERIFY(excelexport::writeHoldingHistoryWorkbook(path, headers, rows, [&](int k) { progress << k; }));
        // Progress is a 1-based count of data rows; the header row is not reported.
        QCOMPARE(progress, QList<int>({1, 2}));
        Xlsx::Document in(path);
        QVERIFY(in.isLoadPackage());
        QCOMPARE(in.sheetNames(), QStringList({"股东持股过程明细"}));
        // Sheet rows and columns count from 1, the header list from 0.
        for (int c = 0; c < 9; ++c)
            QCOMPARE(in.read(1, c + 1).toString(), headers.at(c));
        QCOMPARE(in.rowHeight(1), 30.0);
        QCOMPARE(in.columnWidth(1), 18.71);
        QCOMPARE(in.columnWidth(9), 12.71);
        QCOMPARE(in.read(2, 1).toString(), QString("2024-12-31"));
        // Numeric text has to be stored as a real number, so that the sheet can sum and sort it.
        QCOMPARE(in.cellAt(2, 2).cellType(), Xlsx::CellType::Number);
        QCOMPARE(in.read(2, 2).toLongLong(), 1500LL);
        QCOMPARE(in.cellAt(2, 2).format().numberFormat(), QString("#,##0"));
        // Ratios, cost and price with the decimals the page shows.
        QCOMPARE(in.read(2, 8).toDouble(), 10.67);
        QCOMPARE(in.cellAt(2, 8).format().numberFormat(), QString("#,##0.00"));
        QCOMPARE(in.read(2, 3).toDouble(), 1.5);
        // The format follows the decimals in the text: "1500" gets none, "1.5" one and "10.67"
        // two.
        QCOMPARE(in.cellAt(2, 3).format().numberFormat(), QString("#,##0.0"));
        // The placeholder cannot be a number and stays text, aligned right to line up with the
        // figures. Column 1 is skipped because it holds the date.
        for (int c = 2; c <= 9; ++c) {
            QCOMPARE(in.read(3, c).toString(), QString("--"));
            QCOMPARE(in.cellAt(3, c).cellType(), Xlsx::CellType::String);
            QCOMPARE(in.cellAt(3, c).format().horizontalAlignment(), Xlsx::Format::AlignRight);
        }
        // The header and two data rows fill rows 1 to 3, so nothing may follow.
        QVERIFY(in.read(4, 1).isNull());

        const QString unwritable = dir.filePath("missing-folder/history.xlsx");
        // The parent folder does not exist, so the write must return false and leave no file. The
        // progress callback is optional, as this call shows.
        QVERIFY(!excelexport::writeHoldingHistoryWorkbook(unwritable, headers, rows));
        QVERIFY(!QFile::exists(unwritable));
    }
};

// The .moc include that follows supplies the meta-object code for a Q_OBJECT class declared in a
// source file; without it the test would not link.
LUMO_TEST_GUILESS_MAIN(TestHolderInfoQueries)
#include "tst_holderinfo_queries.moc"
