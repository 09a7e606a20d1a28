// The institution-holder analysis without widgets: the two-date grouping by institution with
// behaviours, filters and bounds, the products of an institution, the multi-date reads against
// a hand-made pivot (also over 70 register dates), the holder sheet's rows, the chart's price
// and cost rows, the unmatched holders, and the pure rules (adjustment, change cells, total
// row, workbook change rule, ranks, chart option).
#include "fixtures/companydb.h"
#include "fixtures/creditfixtures.h"
#include "fixtures/orgholderfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dborgholderanalyze.h"
#include "DBSrc/dbunmatchedorgholder.h"
#include "common/AppConfig.h"
#include "common/OrgHolderAnalyze.h"
#include "common/OrgHolderExport.h"
#include "common/constants.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScopedPointer>

namespace {

// The stock that init selects for every test. Holdings seeded for another stock, as in unmatched,
// must not appear in the results.
const QString kA = QStringLiteral("000001");
// P1 is the current date and P2 the earlier one it is compared with; changes are counted from P2
// to P1.
const QString kP1 = QStringLiteral("2026-06-30");
const QString kP2 = QStringLiteral("2026-03-31");
// The codes as behaviours_data pins them down: 01 stable, 02 new, 03 exit, 04 increase, 05
// decrease.
const QString kAllBehaviours = QStringLiteral("01,02,03,04,05");
// As category or type this text means no filter. An empty text is a filter of its own and admits
// only empty values.
const QString kAll = QStringLiteral("全部");

using fixtures::OrgProduct;

// Derives every field from id and company, so a product's account name is always 产品 followed by
// its id. The parameters take category before type, while the braces need type before category;
// swapping either one silently mixes up the two filters.
OrgProduct product(int id, const QString &company, const QString &category = QStringLiteral("基金"),
                   const QString &type = QStringLiteral("股票型基金"))
{
    return {id, QStringLiteral("产品") + QString::number(id), company, QStringLiteral("K") + company, QStringLiteral("S") + QString::number(id),
            type, QStringLiteral("经理"), category};
}

// Keeps the order of the records, so comparing with an expected list also checks the sorting.
QStringList names(const QList<QCOM_FundProductHoldingItem> &records)
{
    QStringList list;
    for (const QCOM_FundProductHoldingItem &r : records)
        list << r.companyName;
    return list;
}

} // namespace

class TestOrgHolderQueries : public QObject
{
    Q_OBJECT
    QScopedPointer<fixtures::ScratchCompany> m_db;

    // One product per institution with the given holdings at P1 and P2 (0: no register row).
    bool seed(const QString &company, int id, qint64 p1, qint64 p2, const QString &category = QStringLiteral("基金"),
              const QString &type = QStringLiteral("股票型基金"))
    {
        // Stops at the first insert that fails and returns false, which the callers turn into a
        // failed test. A count of 0 writes no holding at all, because new and exit depend on a
        // missing row and not on a stored zero.
        const OrgProduct p = product(id, company, category, type);
        return fixtures::addOrgProduct(p) && (p1 == 0 || fixtures::addOrgHolding(kA, kP1, id, p.accountName, p1))
            && (p2 == 0 || fixtures::addOrgHolding(kA, kP2, id, p.accountName, p2));
    }

private slots:
    // Runs once for the whole class, while init below runs before each data row and replaces the
    // database.
    void initTestCase() { fixtures::setLoginState(); }
    void init()
    {
        // The new scratch company is constructed before reset deletes the old one. cleanup has
        // emptied the pointer by then, so two of them are never open together.
        m_db.reset(new fixtures::ScratchCompany);
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
        g_appConfig->currentStockCode = kA;
    }
    void cleanup() { m_db.reset(); }

    // ------------------------------------------------------------ two dates

    void behaviours_data()
    {
        QTest::addColumn<qint64>("p1");
        QTest::addColumn<qint64>("p2");
        // A transfer of t shares per 10 gives the factor 1 + t / 10, so 10.0 doubles a holding.
        QTest::addColumn<double>("transfer"); // shares per 10 between P2 and P1; 0: none
        QTest::addColumn<QString>("code");
        // Without a factor the comparison is exact, and the next two rows differ by a single share
        // in either direction.
        QTest::newRow("no factor, equal: stable") << qint64(1000) << qint64(1000) << 0.0 << "01";
        QTest::newRow("no factor, one more: increase") << qint64(1001) << qint64(1000) << 0.0 << "04";
        QTest::newRow("no factor, one less: decrease") << qint64(999) << qint64(1000) << 0.0 << "05";
        // 1000 x 2.0 = 2000 is expected, and one factor allows a difference of 1: 1999 and 2001
        // are stable, 1998 and 2002 are not.
        QTest::newRow("factor 2.0, 2001 against 1000: stable") << qint64(2001) << qint64(1000) << 10.0 << "01";
        QTest::newRow("factor 2.0, 1999 against 1000: stable") << qint64(1999) << qint64(1000) << 10.0 << "01";
        QTest::newRow("factor 2.0, 2002 against 1000: increase") << qint64(2002) << qint64(1000) << 10.0 << "04";
        QTest::newRow("factor 2.0, 1998 against 1000: decrease") << qint64(1998) << qint64(1000) << 10.0 << "05";
        // A holding at only one of the dates is new or exit, whatever its size.
        QTest::newRow("held at P1 only: new") << qint64(500) << qint64(0) << 0.0 << "02";
        QTest::newRow("held at P2 only: exit") << qint64(0) << qint64(500) << 0.0 << "03";
    }
    void behaviours()
    {
        QFETCH(qint64, p1);
        QFETCH(qint64, p2);
        QFETCH(double, transfer);
        QFETCH(QString, code);
        QVERIFY(seed(QStringLiteral("甲基金"), 1, p1, p2));
        // The total of 100000 is the same one that is passed as text to the reads below.
        QVERIFY(fixtures::addTotals(kA, kP1, 100000));
        if (transfer > 0)
            QVERIFY(fixtures::addTransfer(kA, QStringLiteral("2026-05-10"), transfer));
        // A transfer outside the span and one of another reason change nothing.
        QVERIFY(fixtures::addTransfer(kA, QStringLiteral("2026-07-10"), 5.0));
        // This date lies inside the span, so only the reason keeps the transfer out. Counted, it
        // would add a factor of 1.5, and 2001 against 1000 x 2.0 x 1.5 = 3000 would turn from
        // stable into a decrease.
        QVERIFY(fixtures::addTransfer(kA, QStringLiteral("2026-05-11"), 5.0, QStringLiteral("101")));
        dbOrgHolderAnalyze q;
        // Loads the factors between the two dates into q, from where the getter on the next line
        // returns them: one for a transfer of the span, none otherwise.
        q.setStockDividendList(kP1, kP2);
        QCOMPARE(q.getStockDividendList().size(), transfer > 0 ? 1 : 0);
        // First with all codes, to prove that the institution is found at all. Only then does an
        // empty result for the other codes mean something.
        const QStringList all = names(q.getFundCompanyList(kAllBehaviours, kAll, kAll, kP1, kP2, "", "", "", "", "100000", ""));
        QCOMPARE(all, QStringList{QStringLiteral("甲基金")});
        QCOMPARE(names(q.getFundCompanyList(code, kAll, kAll, kP1, kP2, "", "", "", "", "100000", "")), all);
        // With its own code the institution is listed and with the other four together it is not,
        // so it falls into exactly one behaviour.
        QStringList others{"01", "02", "03", "04", "05"};
        others.removeAll(code);
        QVERIFY(q.getFundCompanyList(others.join(','), kAll, kAll, kP1, kP2, "", "", "", "", "100000", "").isEmpty());
        // An empty list of codes admits nothing; it does not mean every behaviour.
        QVERIFY(q.getFundCompanyList(QString(), kAll, kAll, kP1, kP2, "", "", "", "", "100000", "").isEmpty());
        // The detail list shows the same holdings, 0 where not held.
        const QList<QCOM_FundProductHoldingItem> detail = q.getFundCompanyDetailList(kP1, kP2, QStringLiteral("甲基金"), "");
        // An exited product is still listed, with "0" at P1, so the detail adds up to the
        // institution's row at both dates.
        QCOMPARE(detail.size(), 1);
        QCOMPARE(detail.at(0).Sum_P1_totalCount, QString::number(p1));
        QCOMPARE(detail.at(0).Sum_P2_totalCount, QString::number(p2));
        QCOMPARE(detail.at(0).certificateId, QStringLiteral("C1"));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("categories");
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("minRatio");
        QTest::addColumn<QString>("maxRatio");
        QTest::addColumn<QString>("minCount");
        QTest::addColumn<QString>("maxCount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // Holdings at P1 (total 1,000,000): 华夏 300,000 (30 %), 易方达 100,000 (10 %), 某信托 50,000 (5 %),
        // 无类别 20,000 (2 %, empty category and type), 离场 0 (held at P2 only).
        const QStringList everyone{"华夏基金管理", "易方达基金管理", "某信托", "无类别资管", "离场基金"};
        // The expected order is by the holding at P1, largest first, which puts the exited
        // institution with 0 at the end. The filters below remove entries but keep this order.
        QTest::newRow("no filter") << kAll << kAll << "" << "" << "" << "" << "1000000" << "" << everyone;
        QTest::newRow("category 信托") << "信托" << kAll << "" << "" << "" << "" << "1000000" << "" << QStringList{"某信托"};
        QTest::newRow("two categories") << "信托,基金" << kAll << "" << "" << "" << "" << "1000000" << ""
                                        << QStringList{"华夏基金管理", "易方达基金管理", "某信托", "离场基金"};
        // The empty text is compared with the stored category, so it finds the institution without
        // one. To switch the filter off, 全部 has to be passed.
        QTest::newRow("empty category text admits only empty categories")
            << "" << kAll << "" << "" << "" << "" << "1000000" << "" << QStringList{"无类别资管"};
        QTest::newRow("empty type text admits only empty types")
            << kAll << "" << "" << "" << "" << "" << "1000000" << "" << QStringList{"无类别资管"};
        QTest::newRow("type 混合型基金") << kAll << "混合型基金" << "" << "" << "" << "" << "1000000" << ""
                                       << QStringList{"易方达基金管理"};
        // The words have to occur in the name in the order typed: 基金 comes before 管理 in 华夏基金管理, so
        // the reverse order in the next row finds nothing.
        QTest::newRow("two words, in order") << kAll << kAll << "" << "" << "" << "" << "1000000" << "基金 管理"
                                             << QStringList{"华夏基金管理", "易方达基金管理"};
        QTest::newRow("two words, other order") << kAll << kAll << "" << "" << "" << "" << "1000000" << "管理 基金"
                                                << QStringList();
        // The lower bound is inclusive: 易方达 has 100,000 of 1,000,000, exactly 10, and stays.
        QTest::newRow("ratio at least 10") << kAll << kAll << "10" << "" << "" << "" << "1000000" << ""
                                           << QStringList{"华夏基金管理", "易方达基金管理"};
        // The upper bound is inclusive too, as 某信托 has exactly 5. The exited institution counts
        // with ratio 0 and not as missing, so an upper bound alone does not drop it.
        QTest::newRow("ratio at most 5 keeps the exit (ratio 0)") << kAll << kAll << "" << "5" << "" << "" << "1000000" << ""
                                                                  << QStringList{"某信托", "无类别资管", "离场基金"};
        QTest::newRow("ratio above 0 drops the exit") << kAll << kAll << "0.01" << "" << "" << "" << "1000000" << ""
                                                      << QStringList{"华夏基金管理", "易方达基金管理", "某信托", "无类别资管"};
        // Without a total no ratio can be worked out, and each counts as 0. An upper bound of 0
        // then keeps everyone.
        QTest::newRow("no total: every ratio 0") << kAll << kAll << "" << "0" << "" << "" << "" << "" << everyone;
        // A total of 0 must not be divided by. The ratios are 0 here as well, so a lower bound of
        // 1 leaves nobody.
        QTest::newRow("zero total: a lower bound drops all") << kAll << kAll << "1" << "" << "" << "" << "0" << ""
                                                             << QStringList();
        // Both limits are inclusive: the two institutions left hold exactly 100,000 and exactly
        // 50,000.
        QTest::newRow("holding 50,000 to 100,000") << kAll << kAll << "" << "" << "50000" << "100000" << "1000000" << ""
                                                   << QStringList{"易方达基金管理", "某信托"};
    }
    void filters()
    {
        QFETCH(QString, categories);
        QFETCH(QString, types);
        QFETCH(QString, minRatio);
        QFETCH(QString, maxRatio);
        QFETCH(QString, minCount);
        QFETCH(QString, maxCount);
        QFETCH(QString, total);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        // The five differ in behaviour as well, for example equal at both dates here and held only
        // at P2 for the last one. All five codes are passed below, so only the tested filter
        // decides.
        QVERIFY(seed(QStringLiteral("华夏基金管理"), 1, 300000, 300000));
        QVERIFY(seed(QStringLiteral("易方达基金管理"), 2, 100000, 90000, QStringLiteral("基金"), QStringLiteral("混合型基金")));
        QVERIFY(seed(QStringLiteral("某信托"), 3, 50000, 50000, QStringLiteral("信托"), QStringLiteral("其他")));
        // Neither category nor type is set, which makes this the one match for an empty filter
        // text.
        QVERIFY(seed(QStringLiteral("无类别资管"), 4, 20000, 0, QString(), QString()));
        QVERIFY(seed(QStringLiteral("离场基金"), 5, 0, 70000));
        dbOrgHolderAnalyze q;
        q.setStockDividendList(kP1, kP2);
        QCOMPARE(names(q.getFundCompanyList(kAllBehaviours, categories, types, kP1, kP2, minRatio, maxRatio, minCount,
                                            maxCount, total, search)),
                 expected);
    }

    // Products of one institution are summed; a product held only at P2 counts with 0 at P1.
    void grouping()
    {
        // The three products cover every case of a sum: held only at P1, held only at P2, and held
        // at both.
        QVERIFY(seed(QStringLiteral("甲基金"), 1, 1000, 0));
        QVERIFY(seed(QStringLiteral("甲基金"), 2, 0, 400));
        QVERIFY(seed(QStringLiteral("甲基金"), 3, 300, 300));
        // An unmatched holder (no institution name, or an empty one) forms no institution.
        QVERIFY(fixtures::addOrgProduct({7, QStringLiteral("未匹配"), QVariant(), "", "", "", "", ""}));
        QVERIFY(fixtures::addOrgHolding(kA, kP1, 7, QStringLiteral("未匹配"), 999));
        QVERIFY(fixtures::addOrgProduct({8, QStringLiteral("空名"), QString(""), "", "", "", "", ""}));
        QVERIFY(fixtures::addOrgHolding(kA, kP1, 8, QStringLiteral("空名"), 999));
        dbOrgHolderAnalyze q;
        const QList<QCOM_FundProductHoldingItem> list =
            q.getFundCompanyList(kAllBehaviours, kAll, kAll, kP1, kP2, "", "", "", "", "", "");
        // One row only: grouping the two holders without an institution name as well would add
        // another, with 999 shares each.
        QCOMPARE(list.size(), 1);
        // 1000 + 0 + 300 at P1 and 0 + 400 + 300 = 700 at P2. Joining only products held at both
        // dates would give 300 for each.
        QCOMPARE(list.at(0).Sum_P1_totalCount, QStringLiteral("1300"));
        QCOMPARE(list.at(0).Sum_P2_totalCount, QStringLiteral("700"));
        // Every product held at either date is counted, not only those held at P1.
        QCOMPARE(list.at(0).accountCount, QStringLiteral("3"));
        QCOMPARE(list.at(0).paramchName, QStringLiteral("基金"));
        const QList<QCOM_FundProductHoldingItem> detail = q.getFundCompanyDetailList(kP1, kP2, QStringLiteral("甲基金"), "");
        QCOMPARE(detail.size(), 3);
        // The products are ordered by their holding at P1: 1000, then 300, then 0. Index 2 is
        // therefore product 2, held only at P2.
        QCOMPARE(detail.at(0).Sum_P1_totalCount, QStringLiteral("1000"));
        QCOMPARE(detail.at(2).Sum_P1_totalCount, QStringLiteral("0"));
        QCOMPARE(detail.at(2).Sum_P2_totalCount, QStringLiteral("400"));
        // A date without a totals row gives an empty text here, while getAllDateTotalCount gives
        // "0", as multiDate shows.
        QCOMPARE(q.getTotalCount(kP1), QString());
        QVERIFY(fixtures::addTotals(kA, kP1, 5000));
        QCOMPARE(q.getTotalCount(kP1), QStringLiteral("5000"));
        // Newest first. P2 is listed although only P1 has a totals row.
        QCOMPARE(q.getDateList(), (QStringList{kP1, kP2}));
    }

    // ------------------------------------------------------------ several dates

    void multiDate_data()
    {
        QTest::addColumn<int>("dateCount");
        QTest::newRow("one date") << 1;
        QTest::newRow("three dates") << 3;
        QTest::newRow("70 dates (more than a join per date allows)") << 70;
    }
    void multiDate()
    {
        QFETCH(int, dateCount);
        QStringList dates; // newest first
        // Each date is counted from this first one and not from the one before. addMonths shortens
        // the day where needed, 2020-02-29 for one month, and stepping from there would lose the
        // 31st for good.
        const QDate first(2020, 1, 31);
        for (int i = dateCount - 1; i >= 0; --i)
            dates << first.addMonths(i).toString(QStringLiteral("yyyy-MM-dd"));
        // Institution X: product 1 at every date (1000 + i), product 2 at even indexes (50).
        // Institution Y: product 3 at index 0 only (5000). Z: product 4 never held in the span.
        QVERIFY(fixtures::addOrgProduct(product(1, QStringLiteral("X基金"))));
        QVERIFY(fixtures::addOrgProduct(product(2, QStringLiteral("X基金"))));
        QVERIFY(fixtures::addOrgProduct(product(3, QStringLiteral("Y基金"))));
        QVERIFY(fixtures::addOrgProduct(product(4, QStringLiteral("Z基金"))));
        // A holding before the oldest date. It gives Z a register row that the span must keep out.
        QVERIFY(fixtures::addOrgHolding(kA, QStringLiteral("2019-01-01"), 4, QStringLiteral("产品4"), 77));
        // A natural person and a credit-guarantee account, never on the holder sheet.
        for (int i = 0; i < dateCount; ++i) {
            // Index 0 is the newest date, so the holding of product 1 falls over time: 1000 + i is
            // largest at the oldest date. Every cell has its own value, and a shifted column would
            // show.
            QVERIFY(fixtures::addOrgHolding(kA, dates.at(i), 1, QStringLiteral("产品1"), 1000 + i));
            if (i % 2 == 0)
                QVERIFY(fixtures::addOrgHolding(kA, dates.at(i), 2, QStringLiteral("产品2"), 50));
            // Index 1 gets no totals row on purpose; its total is checked below.
            if (i != 1)
                QVERIFY(fixtures::addTotals(kA, dates.at(i), 100000));
            // These two holders are added at every date but have no product entry. They must
            // appear neither among the institutions nor on the holder sheet.
            QVERIFY(fixtures::addOrgHolding(kA, dates.at(i), 9, QStringLiteral("张三"), 10, "02", "自然人"));
            QVERIFY(fixtures::addOrgHolding(kA, dates.at(i), 10, QStringLiteral("担保户"), 10, "29", "信用担保"));
        }
        QVERIFY(fixtures::addOrgHolding(kA, dates.at(0), 3, QStringLiteral("产品3"), 5000));
        dbOrgHolderAnalyze q;
        // Takes the older date first and returns the dates newest first. The multi-date reads
        // further down are given the newest date first.
        QCOMPARE(q.getAllDate(dates.last(), dates.first()), dates);
        // With the end before the start the span is empty, and so is the result.
        QVERIFY(q.getAllDate(dates.first(), QStringLiteral("2000-01-01")).isEmpty());
        const QStringList totals = q.getAllDateTotalCount(dates);
        QCOMPARE(totals.size(), dateCount);
        // The missing total is reported as "0" at its own place, so the list stays aligned with
        // dates. With one date there is no index 1, hence the condition here and below.
        if (dateCount > 1)
            QCOMPARE(totals.at(1), QStringLiteral("0"));
        QCOMPARE(totals.at(0), QStringLiteral("100000"));

        // The pivot by hand.
        QStringList x{QStringLiteral("X基金")}, y{QStringLiteral("Y基金")};
        // For X this gives 1050, 1001, 1052 and so on, with the 50 of product 2 at even indexes
        // only. For Y it is 5000, followed by zeros.
        for (int i = 0; i < dateCount; ++i) {
            x << QString::number(1000 + i + (i % 2 == 0 ? 50 : 0));
            y << (i == 0 ? QStringLiteral("5000") : QStringLiteral("0"));
        }
        QStringList xs = x, ys = y;
        // After the name and one count per date the rows have dateCount + 1 more cells, which the
        // read leaves empty. A row thus has 2 x dateCount + 2 cells.
        for (int i = 0; i <= dateCount; ++i) {
            xs << QString();
            ys << QString();
        }
        const QList<QStringList> all = q.getFundCompanyMultiTotalList(dates.first(), dates.last(), dates);
        // Y comes first because the order follows the newest date, 5000 against 1050, even though
        // X has more at every other date.
        QCOMPARE(all, (QList<QStringList>{ys, xs}));
        QStringList xSel = x;
        // The read for selected institutions ends with the category instead of the empty cells, so
        // its rows are shorter: name, counts, category.
        xSel << QStringLiteral("基金");
        QCOMPARE(q.getFundCompanyMultiTotalListForSelect(dates.first(), dates.last(), dates, {QStringLiteral("X基金")}, kAll),
                 QList<QStringList>{xSel});
        // Both products of X are 股票型基金, so another type leaves the institution without a product
        // and without a row.
        QVERIFY(q.getFundCompanyMultiTotalListForSelect(dates.first(), dates.last(), dates, {QStringLiteral("X基金")},
                                                        QStringLiteral("混合型基金"))
                    .isEmpty());

        const QList<QStringList> products = q.getFundDetailMultiList(dates, QStringLiteral("X基金"));
        QCOMPARE(products.size(), 2);
        QCOMPARE(products.at(0).value(0), QStringLiteral("产品1"));
        // Three leading cells, then one count per date from index 3 on, then dateCount more cells.
        // The count of date i is at 3 + i, and the oldest one, checked next, at 3 + dateCount - 1.
        QCOMPARE(products.at(0).size(), 2 * dateCount + 3);
        QCOMPARE(products.at(0).value(3 + dateCount - 1), QString::number(1000 + dateCount - 1));
        // Index 4 is the second date, where product 2 is not held. This read fills the gap with
        // "0"; the holder sheet below leaves it empty.
        if (dateCount > 1)
            QCOMPARE(products.at(1).value(4), QStringLiteral("0"));

        // Read for every institution at once, each institution's rows are those of its own read.
        bool readAll = false;
        // Keyed by institution name. The flag reports whether the read succeeded, which an empty
        // hash alone could not tell.
        const QHash<QString, QList<QStringList>> ofAll = q.getFundDetailMultiListOfAll(dates, &readAll);
        QVERIFY(readAll);
        // The hash has no entry for Z, just as the total list has no row for it.
        QCOMPARE(ofAll.size(), all.size());
        for (const QStringList &institution : all)
            QCOMPARE(ofAll.value(institution.value(0)), q.getFundDetailMultiList(dates, institution.value(0)));

        const QList<QStringList> holders = q.getFundDetailMultiListExcel(dates.first(), dates.last(), dates);
        QStringList holderNames;
        for (const QStringList &h : holders)
            holderNames << h.value(0);
        // One list across all institutions, ordered by the newest holding: 5000, 1000, 50. 张三 and
        // 担保户 hold 10 each at every date and are absent.
        QCOMPARE(holderNames, (QStringList{QStringLiteral("产品3"), QStringLiteral("产品1"), QStringLiteral("产品2")}));
        QCOMPARE(holders.at(0).size(), 2 * dateCount + 3);
        QCOMPARE(holders.at(0).value(2), QStringLiteral("已匹配"));
        // After three leading cells each date takes two, and the count is the second of them, so
        // date i has it at 4 + 2 x i. For the oldest date this is the last cell of the row.
        QCOMPARE(holders.at(1).value(4 + 2 * (dateCount - 1)), QString::number(1000 + dateCount - 1));
        if (dateCount > 1)
            QCOMPARE(holders.at(2).value(6), QString()); // not held at date 2: empty

        // The whole workbook data of the span: one block per institution, the holders ranked.
        const orgholderexport::AllInstitutionsData data = orgholderexport::collectAllInstitutions(q, dates.first(), dates.last());
        // A block for X and one for Y. Collecting needs only the ends of the span, as it reads the
        // dates in between itself.
        QCOMPARE(data.blocks.size(), 2);
        QCOMPARE(data.holders.size(), 3);
        // The first cell of each date's pair holds the rank, here that of 产品3 at the newest date.
        QCOMPARE(data.holders.at(0).value(3), QStringLiteral("1"));
    }

    // ------------------------------------------------------------ chart rows

    void chartRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("prices"); // newest first
        // The three prices are newest first. The newest date has no price row and shows "0.00" in
        // every mode.
        QTest::newRow("close") << 0 << QStringList{"0.00", "11.00", "10.00"};
        QTest::newRow("forward adjusted") << 1 << QStringList{"0.00", "9.50", "9.00"};
        QTest::newRow("backward adjusted") << 2 << QStringList{"0.00", "21.00", "20.00"};
        // A mode other than 0, 1 and 2 falls back to "0.00" for each date rather than to the
        // closing price.
        QTest::newRow("unknown mode") << 7 << QStringList{"0.00", "0.00", "0.00"};
    }
    void chartRows()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, prices);
        const QStringList dates{"2026-06-30", "2026-03-31", "2025-12-31"};
        QVERIFY(fixtures::addOrgProduct(product(1, QStringLiteral("甲基金"))));
        QVERIFY(fixtures::addOrgProduct(product(2, QStringLiteral("乙基金"))));
        // These totals rows are all that the newest date has in this test, so its chart row can
        // come only from them.
        for (const QString &d : dates)
            QVERIFY(fixtures::addTotals(kA, d, 100000));
        QVERIFY(fixtures::addOrgHolding(kA, dates.at(2), 1, QStringLiteral("产品1"), 100));
        QVERIFY(fixtures::addOrgHolding(kA, dates.at(1), 1, QStringLiteral("产品1"), 300));
        // Held by another institution at the same date; the expected 300 shows that it is not
        // added in.
        QVERIFY(fixtures::addOrgHolding(kA, dates.at(1), 2, QStringLiteral("产品2"), 999));
        // The newest date has no price row and no holding of the institution.
        QVERIFY(fixtures::addPrice(kA, dates.at(2), 10.0, 9.0, 20.0));
        // The order is close, forward adjusted, backward adjusted. The values differ for each
        // kind, so a mode that reads the wrong column fails.
        QVERIFY(fixtures::addPrice(kA, dates.at(1), 11.0, 9.5, 21.0));
        dbOrgHolderAnalyze q;
        const QList<QCOM_OrgHoldingPriceItem> rows = q.getHolderAnalyzeDate(dates.at(2), dates.at(0), QStringLiteral("甲基金"), mode);
        // A date with neither price nor holding still has its row, so the chart's axis has no gap.
        QCOMPARE(rows.size(), 3);
        QStringList got, holdings;
        for (const QCOM_OrgHoldingPriceItem &r : rows) {
            got << r.price;
            holdings << r.totalCount;
        }
        QCOMPARE(got, prices);
        QCOMPARE(holdings, (QStringList{"0", "300", "100"}));
        const QList<QStringList> cost = q.getHolderStockCost(QStringLiteral("甲基金"), dates.at(0));
        // Oldest first, the reverse of the rows above. It uses the forward adjusted price as
        // stored, "9" and not "9.00", while a missing price is "0.00".
        QCOMPARE(cost, (QList<QStringList>{{dates.at(2), "100", "9"}, {dates.at(1), "300", "9.5"}, {dates.at(0), "0", "0.00"}}));
    }

    // ------------------------------------------------------------ unmatched holders

    void unmatched()
    {
        // The institution name is null for this product and empty for the next one. Both count as
        // unmatched.
        QVERIFY(fixtures::addOrgProduct({1, QStringLiteral("乙计划"), QVariant(), "", "", "", "", ""}));
        QVERIFY(fixtures::addOrgProduct({2, QStringLiteral("甲计划"), QString(""), "", "", "", "", ""}));
        QVERIFY(fixtures::addOrgProduct({3, QStringLiteral("自然人甲"), QVariant(), "", "", "", "", ""}));
        QVERIFY(fixtures::addOrgProduct({4, QStringLiteral("无类型"), QVariant(), "", "", "", "", ""}));
        QVERIFY(fixtures::addOrgProduct(product(5, QStringLiteral("已匹配基金"))));
        // Held at both dates but expected once, with the newer date.
        QVERIFY(fixtures::addOrgHolding(kA, kP2, 1, QStringLiteral("乙计划"), 10));
        QVERIFY(fixtures::addOrgHolding(kA, kP1, 1, QStringLiteral("乙计划"), 10));
        QVERIFY(fixtures::addOrgHolding(kA, kP1, 2, QStringLiteral("甲计划"), 10));
        // Has no institution name either, but is left out as a natural person. The next holder is
        // left out because its type is empty.
        QVERIFY(fixtures::addOrgHolding(kA, kP1, 3, QStringLiteral("自然人甲"), 10, "02", "自然人"));
        QVERIFY(fixtures::addOrgHolding(kA, kP1, 4, QStringLiteral("无类型"), 10, QString()));
        QVERIFY(fixtures::addOrgHolding(kA, kP1, 5, QStringLiteral("产品5"), 10));
        // Another stock's holder is not listed.
        QVERIFY(fixtures::addOrgProduct({6, QStringLiteral("别的股票"), QVariant(), "", "", "", "", ""}));
        QVERIFY(fixtures::addOrgHolding(QStringLiteral("600000"), kP1, 6, QStringLiteral("别的股票"), 10));
        // Takes no arguments: the stock is the one that init has put into g_appConfig.
        const QList<QCOM_UnmatchedHolderItem *> rows = dbUnmatchedOrgHolder::GetUnmatchedOrgHolderList();
        QStringList got;
        for (const QCOM_UnmatchedHolderItem *r : rows)
            got << r->currentAnalyzeDate + QLatin1Char(' ') + r->accountName + QLatin1Char(' ') + r->certificateId;
        // Deleted before the comparison, because a failing QCOMPARE returns from the function at
        // once.
        qDeleteAll(rows);
        QCOMPARE(got, (QStringList{kP1 + " 乙计划 C1", kP1 + " 甲计划 C2"}));
    }

    // ------------------------------------------------------------ pure rules

    void totalRow_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("compare");
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<QString>("totalCount");
        QTest::addColumn<qint64>("change");
        QTest::addColumn<QString>("ratio");
        // 1000 x 1.3 = 1300 is expected, and one factor allows a difference of 1, so 1301 gives 0
        // and 1302 gives the full 2. The ratio is 1301 of 10000 in percent, with two decimals.
        QTest::newRow("1000 x 1.3 against 1301: within 1") << qint64(1301) << qint64(1000) << QList<double>{1.3} << "10000" << qint64(0) << "13.01";
        QTest::newRow("1000 x 1.3 against 1302: 2") << qint64(1302) << qint64(1000) << QList<double>{1.3} << "10000" << qint64(2) << "13.02";
        QTest::newRow("no factor: exact") << qint64(900) << qint64(1000) << QList<double>() << "10000" << qint64(-100) << "9.00";
        // 1000 x 2.0 x 1.8 = 3600. Two factors allow a difference of 2, so 3598 still counts as
        // unchanged.
        QTest::newRow("two factors: ±2 is 0") << qint64(3598) << qint64(1000) << QList<double>{2.0, 1.8} << "10000" << qint64(0) << "35.98";
        // A floating-point division by the zero total would print inf or nan, so a zero total and
        // an empty one both give "0.00".
        QTest::newRow("zero total: 0.00, never inf") << qint64(5) << qint64(5) << QList<double>() << "0" << qint64(0) << "0.00";
        QTest::newRow("no total: 0.00") << qint64(5) << qint64(5) << QList<double>() << "" << qint64(0) << "0.00";
    }
    void totalRow()
    {
        QFETCH(qint64, current);
        QFETCH(qint64, compare);
        QFETCH(QList<double>, factors);
        QFETCH(QString, totalCount);
        QFETCH(qint64, change);
        QFETCH(QString, ratio);
        const orgholder::TotalRow row = orgholder::totalRow(3, current, compare, factors, totalCount, totalCount);
        QCOMPARE(row.change, change);
        QCOMPARE(row.currentRatio, ratio);
        // The sum for comparison is kept as it was passed, not multiplied by the factors; only the
        // change takes them into account.
        QCOMPARE(row.compareSum, compare);
        // In the list a holding of 0 shows "--" whatever the total is, unlike the total row, which
        // shows a number.
        QCOMPARE(orgholder::listRatio(0, totalCount), QStringLiteral("--"));
    }

    void changeCell_data()
    {
        QTest::addColumn<qint64>("p1");
        QTest::addColumn<qint64>("p2");
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<qint64>("value");
        // 2001 against 1000 x 2.0 = 2000 is within the tolerance of 1, so the value is 0 and not
        // 1.
        QTest::newRow("stable") << qint64(2001) << qint64(1000) << QList<double>{2.0} << ":/images/stabilize.png" << qint64(0);
        QTest::newRow("increase") << qint64(2002) << qint64(1000) << QList<double>{2.0} << ":/images/add.png" << qint64(2);
        QTest::newRow("decrease") << qint64(10) << qint64(20) << QList<double>() << ":/images/minus.png" << qint64(-10);
        // The value of an exit is negative, the whole earlier holding. It therefore sorts with the
        // decreases, as a new holding sorts with the increases.
        QTest::newRow("exit") << qint64(0) << qint64(700) << QList<double>() << ":/images/exitContrast.png" << qint64(-700);
        QTest::newRow("new") << qint64(700) << qint64(0) << QList<double>() << ":/images/newContrast.png" << qint64(700);
        QTest::newRow("neither") << qint64(0) << qint64(0) << QList<double>() << "" << qint64(0);
    }
    void changeCell()
    {
        QFETCH(qint64, p1);
        QFETCH(qint64, p2);
        QFETCH(QList<double>, factors);
        QFETCH(QString, icon);
        QFETCH(qint64, value);
        const orgholder::ChangeCell cell = orgholder::changeCell(p1, p2, factors);
        // Stable and held at neither date both have the value 0. Only the empty flag and the
        // missing icon tell them apart.
        QCOMPARE(cell.empty, icon.isEmpty());
        QCOMPARE(cell.icon, icon);
        QCOMPARE(cell.value, value);
    }

    void exportChange_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("number");
        QTest::newRow("stable") << qint64(1000) << qint64(1000) << QList<double>() << "稳定" << "0";
        // The type carries the direction, and the number has its digits grouped: 2200 - 1000 gives
        // "1,200". A decrease keeps its minus sign.
        QTest::newRow("increase, grouped") << qint64(2200) << qint64(1000) << QList<double>() << "增持" << "1,200";
        QTest::newRow("decrease, grouped") << qint64(1000) << qint64(2200) << QList<double>() << "减持" << "-1,200";
        // The workbook applies the same tolerance as the grid: 2001 is stable and 2002 an increase
        // of 2, so both show the same result.
        QTest::newRow("factor 2.0: 2001 stable") << qint64(2001) << qint64(1000) << QList<double>{2.0} << "稳定" << "0";
        QTest::newRow("factor 2.0: 2002 increase") << qint64(2002) << qint64(1000) << QList<double>{2.0} << "增持" << "2";
        // The sign belongs to the type and the number stands alone, because the amount held before
        // is known only within a limit.
        QTest::newRow("new") << qint64(5000) << qint64(0) << QList<double>() << "新进≤" << "5,000";
        QTest::newRow("exit") << qint64(0) << qint64(5000) << QList<double>() << "退出≥" << "-5,000";
        // Decided before the factors are used: 0 x 2.0 against 0 would otherwise come out as
        // stable.
        QTest::newRow("neither") << qint64(0) << qint64(0) << QList<double>{2.0} << "--" << "--";
    }
    void exportChange()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(QList<double>, factors);
        QFETCH(QString, type);
        QFETCH(QString, number);
        const orgholder::ExportChange c = orgholder::exportChange(a, b, factors);
        QCOMPARE(c.type, type);
        QCOMPARE(c.number, number);
    }

    // The comparison is against date 1, so the transfers of every date between count: a holder
    // who only received bonus shares (10 per 10 between dates 3 and 2, 5 per 10 between 2 and 1)
    // is stable at date 3.
    void changeAgainstFirstDate()
    {
        const QStringList dates{"2026-06-30", "2026-03-31", "2025-12-31"};
        QVERIFY(fixtures::addOrgProduct(product(1, QStringLiteral("甲基金"))));
        QVERIFY(fixtures::addOrgHolding(kA, dates.at(2), 1, QStringLiteral("产品1"), 1000));
        QVERIFY(fixtures::addOrgHolding(kA, dates.at(1), 1, QStringLiteral("产品1"), 2000));
        QVERIFY(fixtures::addOrgHolding(kA, dates.at(0), 1, QStringLiteral("产品1"), 3000));
        // 10 per 10 doubles the holding of 1000 to 2000. The next transfer, 5 per 10, brings it to
        // 3000, so no shares were bought.
        QVERIFY(fixtures::addTransfer(kA, QStringLiteral("2026-02-01"), 10.0));
        // The reason "169" counts as a transfer just like the fixture's default one, unlike "101"
        // in behaviours.
        QVERIFY(fixtures::addTransfer(kA, QStringLiteral("2026-05-01"), 5.0, QStringLiteral("169")));
        dbOrgHolderAnalyze q;
        const orgholderexport::SelectedData data =
            orgholderexport::collectSelected(q, dates.at(0), dates.at(2), {QStringLiteral("甲基金")}, kAll);
        QCOMPARE(data.factors.value(1), QList<double>{1.5});
        // Index 2 is the third date. Its factors cover the whole way to date 1, oldest first,
        // while index 1 has only the later transfer.
        QCOMPARE(data.factors.value(2), (QList<double>{2.0, 1.5}));
        QVERIFY(data.anyFactor);
        // 1000 x 2.0 x 1.5 = 3000, so the change is 0. With only the factor 1.5 the expected
        // holding would be 1500, and the holder would seem to have bought shares.
        const orgholder::ExportChange third = orgholder::exportChange(3000, 1000, data.factors.value(2));
        QCOMPARE(third.type, QStringLiteral("稳定"));
        QCOMPARE(orgholder::exportChange(3000, 2000, data.factors.value(1)).type, QStringLiteral("稳定"));
    }

    void ranks_data()
    {
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QStringList>("ranks");
        // Equal counts share a rank and the next rank is skipped: both 300s are 2, and 100 is 4,
        // because three rows are larger.
        QTest::newRow("500 300 300 100") << QStringList{"500", "300", "300", "100"} << QStringList{"1", "2", "2", "4"};
        // The rows stay where they are; only the rank cell is filled in, so the ranks follow the
        // order of the input.
        QTest::newRow("unordered with ties") << QStringList{"100", "300", "500", "300"} << QStringList{"4", "2", "1", "2"};
        // A count that is not a number is taken as 0 and still gets a rank, so the empty text and
        // "x" tie for 2 behind 7.
        QTest::newRow("empty and text count 0") << QStringList{"", "x", "7"} << QStringList{"2", "2", "1"};
        QTest::newRow("no rows") << QStringList() << QStringList();
    }
    void ranks()
    {
        QFETCH(QStringList, counts);
        QFETCH(QStringList, ranks);
        QList<QStringList> rows;
        for (const QString &c : counts)
            rows << QStringList{QStringLiteral("name"), QString(), c};
        // The first number is the column the rank is written to, the second the column the count
        // is read from. The middle cell starts empty for that reason.
        orgholder::rankRowsByCount(rows, 1, 2);
        QStringList got;
        for (const QStringList &r : rows)
            got << r.at(1);
        QCOMPARE(got, ranks);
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
        const QString title = orgholder::trendChartTitle("2026-03-31", "2026-06-30", QStringLiteral("易方达基金"));
        QCOMPARE(title, QStringLiteral("从2026-03-31期 到 2026-06-30期  易方达基金  持股趋势分析"));
        // The points are passed oldest first, and the axis and the series keep that order. Each
        // has the date, the holding and two prices.
        const QJsonObject o = orgholder::trendChartOption(title, {{"2026-03-31", 500, 9.5, 11.0}, {"2026-06-30", 800, 0.0, 12.25}}, labels);
        QCOMPARE(o["title"].toObject()["text"].toString(), title);
        const QJsonArray series = o["series"].toArray();
        QCOMPARE(series.size(), 3);
        QCOMPARE(series[0].toObject()["type"].toString(), QStringLiteral("bar"));
        QCOMPARE(series[0].toObject()["data"].toArray(), (QJsonArray{500, 800}));
        // Both price series use the second axis. On the axis of the holdings, where the values can
        // be far larger, the lines would lie flat at the bottom.
        QCOMPARE(series[1].toObject()["yAxisIndex"].toString(), QStringLiteral("1"));
        QCOMPARE(series[2].toObject()["yAxisIndex"].toString(), QStringLiteral("1"));
        // The third series takes the last value of each point, so the two prices must not change
        // places.
        QCOMPARE(series[2].toObject()["data"].toArray(), (QJsonArray{11.0, 12.25}));
        QCOMPARE(o["xAxis"].toObject()["data"].toArray(), (QJsonArray{"2026-03-31", "2026-06-30"}));
        QCOMPARE(o["legend"].toObject()["right"].toString(), QStringLiteral("110"));
        for (int i = 0; i < 3; ++i) {
            const QJsonObject label = series[i].toObject()["label"].toObject()["normal"].toObject();
            QCOMPARE(label["show"].toBool(), labels);
            // The exact spelling is compared, "right" for the bars and "Left" with a capital for
            // the lines. With labels hidden, show has to be the only key, so no stray alignment is
            // written.
            if (labels)
                QCOMPARE(label["align"].toString(), i == 0 ? QStringLiteral("right") : QStringLiteral("Left"));
            else
                QCOMPARE(label.size(), 1);
        }
    }
};

// The class has Q_OBJECT and is defined in this .cpp file, so the moc output has to be included
// after it.
LUMO_TEST_GUILESS_MAIN(TestOrgHolderQueries)
#include "tst_orgholder_queries.moc"
