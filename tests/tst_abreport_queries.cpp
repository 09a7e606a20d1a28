// The A+B report's queries over a small matched A/B company (abreportfixtures.h): the share
// change factors of each code, the frame queries, the unmatched institution holders, the four
// change kinds of the top range, the concentration rows, the controlling holders of a pair,
// the change of the average holding per account, the changes of the one-read holding set
// against the per-holder A+B functions for every holder and institution, and a pair whose A
// date also has a credit register.
#include "fixtures/abfixtures.h"
#include "fixtures/abreportfixtures.h"
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include "DBSrc/dbabholdingfigures.h"
#include "DBSrc/dbexportwordreportab.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/AppConfig.h"
#include "common/RatioText.h"

#include <memory>

namespace {

QStringList namesOf(const QList<QCOM_HolderCompareItem> &rows)
{
    QStringList names;
    for (const auto &row : rows)
        names << row.accountName;
    return names;
}

using Factors = QList<double>;

// A whole number of a report cell ("-12,143").
qint64 cellNumber(const QString &text) { return parseIntegerText(QString(text).remove(QLatin1Char(','))); }

// The average holding per account as the report's table shows it, from its totals texts.
qint64 shownAverage(const QStringList &totals, int holding, int accounts)
{
    const double n = parseDecimalText(totals.value(accounts));
    return n == 0 ? 0 : wholeNumberText(parseDecimalText(totals.value(holding)) / n).toLongLong();
}

} // namespace

class TestABReportQueries : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;

private slots:
    void initTestCase() { g_appConfig = &m_config; }
    void init()
    {
        m_config = AppConfig();
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        QString error;
        QVERIFY2(fixtures::seedABReportCompany(m_config, &error), qPrintable(error));
    }
    void cleanup() { m_company.reset(); }

    void factorsPerCode_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("compare");
        QTest::addColumn<QString>("code");
        QTest::addColumn<Factors>("factors");
        QTest::addColumn<int>("events");
        QTest::newRow("A code: no event") << "2020-06-30" << "2020-03-31" << "000001" << Factors{} << 0;
        QTest::newRow("B code: the bonus, not the compare-date event") << "2020-06-30" << "2020-03-31" << "200001"
                                                                        << Factors{2.0} << 1;
        QTest::newRow("B code: both events from an earlier compare date") << "2020-06-30" << "2019-12-31" << "200001"
                                                                           << Factors{1.5, 2.0} << 2;
        QTest::newRow("B code: event on the current date counts") << "2020-05-10" << "2020-04-01" << "200001"
                                                                  << Factors{2.0} << 1;
        QTest::newRow("no code") << "2020-06-30" << "2019-12-31" << "" << Factors{} << 0;
    }
    void factorsPerCode()
    {
        QFETCH(QString, current);
        QFETCH(QString, compare);
        QFETCH(QString, code);
        QFETCH(Factors, factors);
        QFETCH(int, events);
        dbExportWordForABReport query;
        QCOMPARE(query.getStockDividendList(current, compare, code), factors);
        QCOMPARE(query.getStockDividendDateListForPromptInfo(current, compare, code).size(), events);
    }

    void frame_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("before");
        QTest::addColumn<qint64>("total");
        QTest::newRow("newest date") << "2020-06-30" << "2020-03-31" << qint64(200000);
        QTest::newRow("middle date") << "2020-03-31" << "2019-12-31" << qint64(-1);
        QTest::newRow("earliest date, no totals") << "2019-12-31" << "" << qint64(0);
        QTest::newRow("before every date") << "2019-01-01" << "" << qint64(0);
        QTest::newRow("between two dates") << "2020-05-01" << "2020-03-31" << qint64(0);
    }
    void frame()
    {
        QFETCH(QString, date);
        QFETCH(QString, before);
        QFETCH(qint64, total);
        dbExportWordForABReport query;
        QCOMPARE(query.getBeforeDate(date), before);
        if (total >= 0)
            QCOMPARE(query.getTotalCount(date), total);
    }

    void unmatchedCount_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("compare");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("count");
        // 丙 and 戊 hold unmatched products. At 2020-06-30 both are in a top 30, 戊 (10 shares)
        // not in a top 3; at 2019-12-31 丙 held 60 and nothing at 2020-03-31.
        QTest::newRow("both in the current top") << "2020-06-30" << "2020-03-31" << "30" << "2";
        QTest::newRow("top 3: 丙 only") << "2020-06-30" << "2020-03-31" << "3" << "1";
        QTest::newRow("left the top range (branch two)") << "2020-03-31" << "2019-12-31" << "30" << "1";
        QTest::newRow("still held at the current date") << "2020-06-30" << "2019-12-31" << "3" << "1";
        QTest::newRow("no holdings") << "2018-01-01" << "2017-01-01" << "30" << "0";
    }
    void unmatchedCount()
    {
        QFETCH(QString, current);
        QFETCH(QString, compare);
        QFETCH(QString, range);
        QFETCH(QString, count);
        dbExportWordForABReport query;
        QCOMPARE(query.getUnmatchedOrgCount(current, compare, range), count);
    }

    void changeKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("changes");
        // 2020-06-30 top 3: 甲 (A 300 + B 500), 乙 800, 丙 (B 700); 2020-03-31: 持有人12 5000,
        // 乙 900, 甲 100. B holdings of 2020-03-31 are gone, so B changes count whole.
        QTest::newRow("increase") << "Increase" << "3" << QStringList{"甲"} << QStringList{"700"};
        QTest::newRow("reduction") << "Reduction" << "3" << QStringList{"乙"} << QStringList{"-100"};
        QTest::newRow("new") << "New" << "3" << QStringList{"丙"} << QStringList{"700"};
        QTest::newRow("quit") << "Quit" << "3" << QStringList{"持有人12"} << QStringList{"-5000"};
        QTest::newRow("unknown kind") << "Other" << "3" << QStringList{} << QStringList{};
        QTest::newRow("range 1: 乙 stays, 持有人12 leaves") << "Quit" << "1" << QStringList{"持有人12"} << QStringList{"-5000"};
    }
    void changeKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, range);
        QFETCH(QStringList, names);
        QFETCH(QStringList, changes);
        dbExportWordForABReport query;
        ABHoldingChanges set;
        set.load("2020-06-30", "2020-03-31", {}, {2.0});
        const auto rows = query.getAllHoldersInfoList("2020-06-30", "2020-03-31", kind, range, set, 200000, 0);
        QCOMPARE(namesOf(rows), names);
        QStringList got;
        for (const auto &row : rows) {
            got << row.difference;
            // No compare totals at 2020-03-31: its ratios read "0.0000", never inf or nan.
            QVERIFY(row.P2_totalRatio == QLatin1String("0.0000") || row.P2_totalRatio.isEmpty());
        }
        QCOMPARE(got, changes);
    }

    void concentrationRows_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("classes");
        QTest::newRow("range 100") << "100" << QStringList{"控股股东", "前10名股东", "前20名股东", "前30名股东", "前50名股东", "前100名股东"};
        QTest::newRow("range 30") << "30" << QStringList{"控股股东", "前10名股东", "前20名股东", "前30名股东"};
        QTest::newRow("range 200") << "200" << QStringList{"控股股东", "前10名股东", "前20名股东", "前30名股东", "前50名股东", "前100名股东", "前200名股东"};
        QTest::newRow("range below 10") << "5" << QStringList{"控股股东"};
        QTest::newRow("range not a number") << "x" << QStringList{"控股股东"};
    }
    void concentrationRows()
    {
        QFETCH(QString, range);
        QFETCH(QStringList, classes);
        dbExportWordForABReport query;
        ABHoldingChanges set;
        set.load("2020-06-30", "2020-03-31", {}, {2.0});
        const auto rows = query.getHolderFocusList("2020-06-30", "2020-03-31", range, set, 200000, 0);
        QStringList got;
        for (const QStringList &row : rows)
            got << row.value(0);
        QCOMPARE(got, classes);
        // 乙 controls: 800 now, 900 then; the compare date has no total shares.
        QCOMPARE(rows.first().mid(1), (QStringList{"800", "-100", "0.4000", "0.4000"}));
    }

    // Controlling holders are marked per register: 甲 (A 300 + B 500), marked in one register
    // only, is a controlling holder of the pair with its whole holding, beside 乙 (A 800).
    void controllingMarkedInOneRegister_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("marked in the A register") << "000001";
        QTest::newRow("marked in the B register") << "200001";
    }
    void controllingMarkedInOneRegister()
    {
        QFETCH(QString, code);
        QVERIFY(fixtures::workRun("UPDATE holdingDetailTable SET periodBigHoldingFlg = '1' WHERE stockCode = ? AND "
                                  "holderId = (SELECT holderId FROM holderInfoTable WHERE accountName = '甲')",
                                  {code}));
        dbExportWordForABReport query;
        ABHoldingChanges set;
        set.load("2020-06-30", "2020-03-31", {}, {});
        QCOMPARE(query.getControlerHoldingCountByNeed("2020-06-30", "2020-03-31", set, 0), qint64(1600));
        QCOMPARE(query.getHolderControllingInfo("2020-06-30", "2020-03-31", "100").value(0), QStringLiteral("1600"));
    }

    void distributionAndStructure()
    {
        dbExportWordForABReport query;
        const auto rows = query.getHoldingDistributionList("2020-06-30", "100");
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows.last().value(0), QStringLiteral("16")); // every holder of the date
        QCOMPARE(rows.at(5).value(0), QStringLiteral("16"));  // all below 100,000 shares
        const auto pic = query.getHoldingDistributionListForPic("2020-06-30", "100", 0);
        QCOMPARE(pic.size(), 6);
        for (const auto &point : pic) // no holders in range given: 0, never inf or nan
            QCOMPARE(point.first, 0.0);
        // 2019-12-31 has no total shares: no ratio change can be computed, never inf or nan.
        const auto structure = query.getHolderStructureList("2020-06-30", "2019-12-31", "100");
        QCOMPARE(structure.last().value(1), QStringLiteral("合计"));
        QCOMPARE(structure.last().value(6), QString());
        for (const QStringList &row : structure.mid(0, structure.size() - 1))
            QCOMPARE(row.value(6), QStringLiteral("--"));
    }

    void institutions()
    {
        dbExportWordForABReport query;
        ABHoldingChanges set;
        set.load("2020-06-30", "2020-03-31", {}, {2.0});
        const auto rows = query.getFundCompanyList("2020-06-30", "2020-03-31", set, 100);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.first().companyName, QStringLiteral("甲基金管理公司"));
        QCOMPARE(rows.first().currentSum, QStringLiteral("1600"));
        QCOMPARE(rows.first().compareSum, QStringLiteral("1000"));
        QCOMPARE(rows.first().change, QStringLiteral("600")); // 甲 +700, 乙 -100
        QCOMPARE(rows.last().companyName, QStringLiteral("乙资产管理公司"));
        QCOMPARE(rows.last().changeType, QString());
        const QHash<QString, int> ranks = query.getMergeCompanyAndPersonRank("2020-06-30", "100");
        QCOMPARE(ranks.value(QStringLiteral("甲基金管理公司")), 1);
    }

    // Sub-section 1-5: the change of the average holding per account is the change of the
    // combined A+B averages the table shows beside it, not the sum of the A change and the B
    // change. 2020-06-30 against 2020-03-31: all 200000 / 17 against 50000 / 3 (A -9524,
    // B +33333 apart), persons 110000 / 14 against 20000 / 1 (A -15000, B +25000), institutions
    // 90000 / 3 against 30000 / 2 (A +5000, B +50000). The compare date's holdings are brought
    // onto the current basis with each register's own factors; within the factors of both
    // classes together a change counts as none.
    void averageHoldingChange_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("compare");
        QTest::addColumn<Factors>("aFactors");
        QTest::addColumn<Factors>("bFactors");
        QTest::addColumn<QList<qint64>>("changes"); // ALL, ORG, PERSON
        QTest::newRow("A and B changes of opposite signs") << "2020-06-30" << "2020-03-31" << Factors{} << Factors{}
                                                           << QList<qint64>{11765 - 16667, 30000 - 15000, 7857 - 20000};
        QTest::newRow("B bonus on an empty B register") << "2020-06-30" << "2020-03-31" << Factors{} << Factors{2.0}
                                                        << QList<qint64>{11765 - 16667, 30000 - 15000, 7857 - 20000};
        // A holdings of 2020-03-31 times 1.3: 65000 / 3, 39000 / 2, 26000 / 1.
        QTest::newRow("A factor") << "2020-06-30" << "2020-03-31" << Factors{1.3} << Factors{}
                                  << QList<qint64>{11765 - 21667, 30000 - 19500, 7857 - 26000};
        // 2020-03-31 against 2019-12-31 (no totals): the averages now against 0.
        QTest::newRow("compare date without totals") << "2020-03-31" << "2019-12-31" << Factors{} << Factors{}
                                                     << QList<qint64>{16667, 15000, 20000};
    }
    void averageHoldingChange()
    {
        QFETCH(QString, current);
        QFETCH(QString, compare);
        QFETCH(Factors, aFactors);
        QFETCH(Factors, bFactors);
        QFETCH(QList<qint64>, changes);
        const QHash<QString, qint64> got = getAvgHoldingChangeForAB(current, compare, aFactors, bFactors);
        QCOMPARE((QList<qint64>{got.value("ALL"), got.value("ORG"), got.value("PERSON")}), changes);
        // Without factors: the difference of the two averages the report shows (the report
        // reads the totals of both dates together, none when one date has no totals).
        dbExportWordForABReport query;
        const QStringList t = query.getHolderCountAndRatioByDate(current, compare);
        if (!aFactors.isEmpty() || !bFactors.isEmpty() || t.value(8).isEmpty())
            return;
        QCOMPARE(got.value("ALL"), shownAverage(t, 10, 8) - shownAverage(t, 11, 9));
        QCOMPARE(got.value("ORG"), shownAverage(t, 6, 4) - shownAverage(t, 7, 5));
        QCOMPARE(got.value("PERSON"), shownAverage(t, 2, 0) - shownAverage(t, 3, 1));
    }

    // A pair whose A date also has a credit register (two file rows of the date), imported as a
    // user imports them: the report's totals and its concentration table are the sums of the A
    // and B registers' figures (each register has fewer than 100 holders, so a top 100 is every
    // holding of the date).
    void creditRegisterCountsOnce()
    {
        QString error;
        QVERIFY2(fixtures::openABCreditCompany(m_config, m_company, &error), qPrintable(error));
        const QString now = fixtures::abCreditDates().at(0), before = fixtures::abCreditDates().at(1);
        // The A and B pages' figures of a date: top 100, total shares, accounts.
        auto page = [this](const QString &code, const QString &date) {
            m_config.currentStockCode = code;
            dbNewHolderInfo overview;
            const QStringList f = overview.getHolderCountAndRatioByDate(date);
            m_config.currentStockCode.clear();
            return QList<qint64>{parseIntegerText(f.value(2)), parseIntegerText(f.value(6)), parseIntegerText(f.value(7))};
        };
        QList<qint64> top, total, accounts;
        for (const QString &date : {now, before}) {
            const QList<qint64> a = page("600999", date), b = page("900999", date);
            QVERIFY(a.at(0) > 0 && b.at(0) > 0);
            top << a.at(0) + b.at(0);
            total << a.at(1) + b.at(1);
            accounts << a.at(2) + b.at(2);
        }
        dbExportWordForABReport query;
        const QStringList t = query.getHolderCountAndRatioByDate(now, before);
        QCOMPARE((QList<qint64>{cellNumber(t.value(8)), cellNumber(t.value(9))}), accounts);
        QCOMPARE((QList<qint64>{cellNumber(t.value(10)), cellNumber(t.value(11))}), total);
        QCOMPARE(query.getTotalCount(now), total.at(0));
        ABHoldingChanges changes;
        changes.load(now, before, {}, {});
        const QList<QStringList> rows = query.getHolderFocusList(now, before, "100", changes, total.at(0), total.at(1));
        QCOMPARE(rows.last().value(0), QStringLiteral("前100名股东"));
        QCOMPARE(cellNumber(rows.last().value(1)), top.at(0));
        QCOMPARE(cellNumber(rows.last().value(2)), top.at(0) - top.at(1));
        QCOMPARE(rows.last().value(3), abreport::pct(double(top.at(0)), double(total.at(0))));
        QCOMPARE(query.getHoldingCountByNeed(now, before, changes, 100, 1), top.at(1));
        const QList<QStringList> distribution = query.getHoldingDistributionList(now, "100");
        QCOMPARE(cellNumber(distribution.last().value(2)), top.at(0));
    }

    // The changes of shares the report writes with four decimals: one that rounds to zero shows
    // no sign, in the tables and in the sentences alike.
    void fourDecimalChanges_data()
    {
        QTest::addColumn<double>("change");
        QTest::addColumn<QString>("text");
        QTest::newRow("a fall that rounds to zero") << -0.00004 << "0.0000";
        QTest::newRow("a rise that rounds to zero") << 0.00004 << "0.0000";
        QTest::newRow("a fall") << -0.00006 << "-0.0001";
        QTest::newRow("a rise") << 28.16 << "28.1600";
        QTest::newRow("no figure") << qInf() << "0.0000";
    }
    void fourDecimalChanges()
    {
        QFETCH(double, change);
        QFETCH(QString, text);
        QCOMPARE(abreport::fixed4(change), text);
    }

    // The holding set read once per export gives the same change and compare holding as the
    // per-holder functions, for every holder, every institution and all holders together.
    void cachedChangesEqualPerHolder_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("compare");
        QTest::addColumn<Factors>("aFactors");
        QTest::addColumn<Factors>("bFactors");
        QTest::newRow("B bonus") << "2020-06-30" << "2020-03-31" << Factors{} << Factors{2.0};
        QTest::newRow("both codes, several factors") << "2020-06-30" << "2019-12-31" << Factors{1.3} << Factors{1.5, 2.0};
        QTest::newRow("no factors") << "2020-03-31" << "2019-12-31" << Factors{} << Factors{};
        QTest::newRow("date without registers") << "2021-01-01" << "2020-06-30" << Factors{1.1} << Factors{};
    }
    void cachedChangesEqualPerHolder()
    {
        QFETCH(QString, current);
        QFETCH(QString, compare);
        QFETCH(Factors, aFactors);
        QFETCH(Factors, bFactors);
        ABHoldingChanges set;
        ABHoldingChanges::resetHoldingReads();
        set.load(current, compare, aFactors, bFactors);
        QVERIFY(ABHoldingChanges::holdingReads() <= 4);
        QList<QStringList> lists;
        const QStringList everyone = fixtures::workColumn("SELECT holderId FROM holderInfoTable ORDER BY holderId");
        QVERIFY(everyone.size() > 10);
        for (const QString &id : everyone)
            lists << QStringList{id};
        for (const QString &group : fixtures::workColumn("SELECT group_concat(holderId) FROM fundProductInfoTable "
                                                         "GROUP BY companyCode"))
            lists << group.split(QLatin1Char(','));
        lists << everyone << (everyone + everyone.mid(0, 3)) << QStringList{} << QStringList{"999999"};
        for (const QStringList &ids : lists) {
            QCOMPARE(set.change(ids), getHoldersHoldingChangeForAB(ids, current, compare, aFactors, bFactors));
            QCOMPARE(set.compareCount(ids), getHoldersHoldingCountForAB(ids, compare, aFactors, bFactors));
        }
    }
};

LUMO_TEST_GUILESS_MAIN(TestABReportQueries)
#include "tst_abreport_queries.moc"
