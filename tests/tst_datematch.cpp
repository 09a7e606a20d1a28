// Pairing an A-share register date with a B-share one: the A date on both sides, merged ranks
// unique and consecutive, everything or nothing written, and undoing the pair.
#include "fixtures/companydb.h"
#include "fixtures/registerimport.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "DBSrc/dbmatedatepopform.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <memory>

namespace {

using fixtures::holderRow;

bool seed(const QString &stock, const QString &date, const QVector<fixtures::RegisterRow> &rows)
{
    return fixtures::seedRegister(stock, date, rows);
}

using fixtures::workColumn;

} // namespace

// Each test works on a scratch company of its own, seeded by init() with one A date and two B
// dates, none of them paired.
class TestDateMatch : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    // g_appConfig points here for the whole run, so init() resets it by assignment, which keeps
    // the address valid.
    AppConfig m_config;

private slots:
    void initTestCase() { g_appConfig = &m_config; }
    void init()
    {
        m_config = AppConfig();
        m_config.aShareCode = "000001";
        m_config.bShareCode = "200001";
        m_config.shareStructure = "2";
        m_config.currentStockCode = "000001";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        // 甲 holds both classes (300 + 500), 乙 and 丙 tie at 800 on one side each, 丁 only B.
        QVERIFY(seed("000001", "2020-06-28", {holderRow("甲", "300"), holderRow("乙", "800"), holderRow("戊", "10")}));
        // Each register is seeded with currentStockCode set to its own stock; the last line of
        // init() returns to the A side.
        m_config.currentStockCode = "200001";
        QVERIFY(seed("200001", "2020-06-30", {holderRow("甲", "500"), holderRow("丙", "800"), holderRow("丁", "20")}));
        QVERIFY(seed("200001", "2020-03-31", {holderRow("丁", "20")}));
        m_config.currentStockCode = "000001";
    }
    void cleanup()
    {
        // Without this reset, the next init() would construct its new ScratchCompany before the
        // assignment destroyed the old one, and two would exist at once.
        m_company.reset();
    }

    void candidatesAreUnmatchedDatesNewestFirst()
    {
        dbMateDatePopForm db;
        // The argument names the stock whose dates are listed. The caller owns the returned items,
        // hence the qDeleteAll below.
        const QList<QCOM_MateDateItem *> list = db.getMateDateList("200001");
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0)->currentAnalyzeDate, QString("2020-06-30"));
        QCOMPARE(list.at(1)->currentAnalyzeDate, QString("2020-03-31"));
        qDeleteAll(list);
    }

    void matchAndUnmatch()
    {
        dbMateDatePopForm db;
        QVERIFY(db.mateDates("2020-06-28", "2020-06-30"));
        // Both sides carry the A date, so DISTINCT leaves one value although two rows are marked.
        QCOMPARE(workColumn("SELECT DISTINCT syncAnalyzeDate FROM analyzeFileTable WHERE syncAnalyzeDate IS NOT NULL"),
                 QStringList{"2020-06-28"});
        QCOMPARE(workColumn("SELECT stockCode || ':' || currentAnalyzeDate FROM analyzeFileTable WHERE syncAnalyzeDate "
                        "IS NOT NULL ORDER BY stockCode"),
                 (QStringList{"000001:2020-06-28", "200001:2020-06-30"}));
        // 甲 800 in all, 乙 800 and 丙 800 tie: name order (byte-wise) decides; 丁 20, 戊 10.
        const QStringList ranked = workColumn(
            "SELECT accountName || '=' || currentRankABUnion FROM holdingDetailTable WHERE currentRankABUnion IS "
            "NOT NULL ORDER BY CAST(currentRankABUnion AS INTEGER), stockCode");
        // 甲 appears twice because it has a row in each register, and both rows get the same merged
        // rank. Ties still take separate ranks: the three holders with 800 get 1, 2 and 3, so 丁
        // follows with 4.
        QCOMPARE(ranked, (QStringList{"丙=1", "乙=2", "甲=3", "甲=3", "丁=4", "戊=5"}));
        // 丁 is also in the unpaired March register, and that row must stay without a rank.
        QCOMPARE(workColumn("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = '2020-03-31' AND "
                        "currentRankABUnion IS NOT NULL"),
                 QStringList{"0"});
        QVERIFY(dbHolderDataManage().getDateMateResult("2020-06-28"));

        // The pair is undone by its shared A date, which must clear the date marks and the merged
        // ranks on both sides.
        QVERIFY(dbHolderDataManage().cancelDateMate("2020-06-28"));
        QCOMPARE(workColumn("SELECT COUNT(*) FROM analyzeFileTable WHERE syncAnalyzeDate IS NOT NULL"), QStringList{"0"});
        QCOMPARE(workColumn("SELECT COUNT(*) FROM holdingDetailTable WHERE currentRankABUnion IS NOT NULL"),
                 QStringList{"0"});
    }

    // A date already paired, a date not imported, or a failing rank write leave everything as it was.
    void refusedPairsWriteNothing_data()
    {
        QTest::addColumn<QString>("aDate");
        QTest::addColumn<QString>("bDate");
        QTest::addColumn<bool>("injectFailure");
        QTest::newRow("B date already matched") << "2020-06-28" << "2020-03-31" << false;
        // No register was seeded for 2020-01-01, so this row is refused for its A date; its B date
        // is still free.
        QTest::newRow("A date not imported") << "2020-01-01" << "2020-06-30" << false;
        QTest::newRow("rank write fails") << "2020-06-28" << "2020-06-30" << true;
    }
    void refusedPairsWriteNothing()
    {
        QFETCH(QString, aDate);
        QFETCH(QString, bDate);
        QFETCH(bool, injectFailure);
        dbMateDatePopForm db;
        if (!injectFailure) {
            // 2020-03-31 of B is paired with nothing yet: pair it first to make it taken.
            QSqlQuery q(g_workDb);
            // The mark is set by SQL, not through mateDates, so this setup writes no ranks.
            QVERIFY(q.exec("UPDATE analyzeFileTable SET syncAnalyzeDate = '2020-03-31' WHERE currentAnalyzeDate = "
                           "'2020-03-31'"));
        } else {
            QSqlQuery q(g_workDb);
            // The trigger fires only for rank 3, so the writes of other ranks can succeed.
            // RAISE(ABORT) undoes just the statement that fired it; whatever was written before
            // has to be rolled back for the dumps to match.
            QVERIFY(q.exec("CREATE TRIGGER injected BEFORE UPDATE OF currentRankABUnion ON holdingDetailTable "
                           "WHEN NEW.currentRankABUnion = 3 BEGIN SELECT RAISE(ABORT, 'x'); END"));
        }
        // Taken after the setup, so that the mark or the trigger belongs to the expected state.
        const QString before = fixtures::dumpDatabase(g_workDb);
        QVERIFY(!db.mateDates(aDate, bDate));
        QVERIFY(!db.lastError().isEmpty());
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }
};

LUMO_TEST_GUILESS_MAIN(TestDateMatch)
#include "tst_datematch.moc"
