// The plans of the pages' heavy statements. The program gathers no planner statistics, so
// SQLite picks among the indexes of a table by their shape alone, and an index added for one
// page can take over another page's statement. Each case runs a page query of the product on a
// small company database with every index of the schema, records the statements it ran, and
// reads their plans (EXPLAIN QUERY PLAN): the intended index must be the one used.
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "fixtures/registerimport.h"
#include "testutil/testutil.h"

#include "DBSrc/dbaddgroupholderpop.h"
#include "DBSrc/dbcomholderindicatorcompute.h"
#include "DBSrc/dbcreditanalyze.h"
#include "DBSrc/dbcreditholderdetail.h"
#include "DBSrc/dbdatecomparedetail.h"
#include "DBSrc/dbholdercompare.h"
#include "DBSrc/dbholderdatamanage.h"
#include "DBSrc/dbholdergroupinfo.h"
#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dbholdermultidatecompare.h"
#include "DBSrc/dbholdersearch.h"
#include "DBSrc/dbholdersettingpop.h"
#include "DBSrc/dbnewholderinfo.h"
#include "DBSrc/dbnewholderinfoforab.h"
#include "DBSrc/dborgholderanalyze.h"
#include "DBSrc/dbpersonalcenter.h"
#include "DBSrc/sqlitestatement.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QRegularExpression>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {

const QString kStock = QStringLiteral("000001");

sqlite3 *workHandle()
{
    return sqliteHandle(g_workDb);
}

// The statements the work connection runs while it lives (their text as prepared, each once).
class StatementRecorder
{
public:
    StatementRecorder() { sqlite3_trace_v2(workHandle(), SQLITE_TRACE_STMT, &StatementRecorder::record, this); }
    ~StatementRecorder() { sqlite3_trace_v2(workHandle(), 0, nullptr, nullptr); }
    QStringList statements() const { return m_statements; }

private:
    static int record(unsigned, void *context, void *statement, void *)
    {
        auto *self = static_cast<StatementRecorder *>(context);
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))).trimmed();
        static const QRegularExpression reads(QStringLiteral("^(SELECT|WITH|INSERT|UPDATE|DELETE)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        if (reads.match(sql).hasMatch() && !self->m_statements.contains(sql))
            self->m_statements << sql;
        return 0;
    }
    QStringList m_statements;
};

// The plan of a statement, one line per step ("SEARCH h USING INDEX ..."); the error instead
// when it cannot be prepared.
QStringList planOf(const QString &sql)
{
    QStringList lines;
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = QByteArrayLiteral("EXPLAIN QUERY PLAN ") + sql.toUtf8();
    if (sqlite3_prepare_v2(workHandle(), text.constData(), text.size(), &statement, nullptr) != SQLITE_OK)
        return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(workHandle()))};
    while (sqlite3_step(statement) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 3)));
    sqlite3_finalize(statement);
    return lines;
}

struct PlanCase
{
    const char *name;
    std::function<void()> query;
    // "alias index": a step of some statement of the query reads table alias (or table name)
    // through that index.
    QStringList expected;
    // "alias (constraints)": no step reads table alias through an index with just these
    // constraints (such as every row of a date).
    QStringList avoided = {};
};

QString newest() { return dbholderCompare().getDateList().value(0); }
QString previous() { return dbholderCompare().getDateList().value(1); }
QString oldest() { return dbholderCompare().getDateList().last(); }
const QString kGroup = QStringLiteral("00000002");
QString largestInstitution() { return QStringLiteral("机构0"); }

const QStringList kNamePagePlan = {
    QStringLiteral("holderInfoTable index_holderInfoTable_holderId"),
    QStringLiteral("holdingDetailTable idx_holdingDetailTable_stockCode_holderId_date_figures"),
    QStringLiteral("creditDetailTable idx_creditDetailTable_stockCode_holderId_date_figures"),
    QStringLiteral("n idx_holdingDetailTable_stockCode_date_holderId_figures"),
    QStringLiteral("nc idx_creditDetailTable_stockCode_date_holderId_figures")};

const QList<PlanCase> &planCases()
{
    static const QList<PlanCase> cases = {
        // The trend chart counts a date's controlling-holder accounts (a handful) through their
        // partial index, not by reading every row of the date.
        {"comparison range data: controlling accounts",
         [] { qDeleteAll(dbholderCompare().getRangeData(oldest(), newest(), 0)); },
         {QStringLiteral("b idx_holdingDetailTable_controlling")}},
        // Credit sums per date from the compact (stock, date, credit holding) index; the rows
        // without certificate id through the identity index.
        {"credit analysis: sums and accounts",
         [] { dbcreditAnalyze().getCreditAnalyzeList(QStringLiteral("1000-01-01"), QStringLiteral("9999-12-31")); },
         {QStringLiteral("creditDetailTable idx_creditDetailTable_stockCode_date_credit"),
          QStringLiteral("z idx_creditDetailTable_identity")}},
        {"credit dates: sums and accounts",
         [] { dbcreditAnalyze().getCreditDate(QStringLiteral("1000-01-01"), QStringLiteral("9999-12-31")); },
         {QStringLiteral("creditDetailTable idx_creditDetailTable_stockCode_date_credit"),
          QStringLiteral("z idx_creditDetailTable_identity")}},
        // The credit holders of a date in rank order.
        {"credit holder list",
         [] {
             qDeleteAll(dbcreditholderdetail().getCreditHolderList(newest(), QStringLiteral("0"), QString(),
                                                                   QStringLiteral("'全部'")));
         },
         {QStringLiteral("creditDetailTable idx_creditDetailTable_stockCode_date_creditRank")}},
        // An institution's products: their few rows each through the (stock, holder, date) index.
        {"institution holding per date",
         [] { dbOrgHolderAnalyze().getHolderStockCost(largestInstitution(), newest()); },
         {QStringLiteral("h idx_holdingDetailTable_stockCode_holderId_date_figures")}},
        {"institution price analysis",
         [] { dbOrgHolderAnalyze().getHolderAnalyzeDate(oldest(), newest(), largestInstitution(), 1); },
         {QStringLiteral("h idx_holdingDetailTable_stockCode_holderId_date_figures")}},
        {"all-institutions export: products",
         [] {
             dbOrgHolderAnalyze q;
             q.getFundDetailMultiListOfAll(q.getAllDate(oldest(), newest()));
         },
         {QStringLiteral("h idx_holdingDetailTable_stockCode_holderId_date_figures")}},
        {"all-institutions export: holders",
         [] {
             dbOrgHolderAnalyze q;
             q.getFundDetailMultiListExcel(newest(), oldest(), q.getAllDate(oldest(), newest()));
         },
         {QStringLiteral("h idx_holdingDetailTable_stockCode_holderId_date_figures")}},
        // Look-alikes by account: the account indexes, not a walk of the stock's rows by holder.
        {"same holder: similar identities",
         [] {
             dbHolderSettingPop db;
             const QString reference = QString::number(fixtures::lookAlikeTarget(fixtures::BenchCompanyOptions(), 0));
             const std::unique_ptr<HolderInfoItem> ref(db.getHolderInfo(reference));
             QVERIFY(ref);
             qDeleteAll(db.getSimilarityHolderInfoList(dbHolderInfo().getNewestDate(reference), ref->IDNumber,
                                                       ref->accountName, ref->telephone, ref->currentAddress, reference));
         },
         {QStringLiteral("holdingDetailTable idx_holdingDetailTable_generalAccount"),
          QStringLiteral("holdingDetailTable idx_holdingDetailTable_creditAccount"),
          QStringLiteral("creditDetailTable idx_creditDetailTable_creditAccount")}},
        // The name search a page at a time: the identities walked by holder id, each one's latest
        // date looked up through the (stock, holder, date) indexes, the holders of the newest date
        // read through the (stock, date, holder) indexes, a name matched over the name index.
        {"same holder: first page of every candidate",
         [] { qDeleteAll(dbHolderSettingPop().getHolderInfoPageByHolderName(newest(), QString(), "1", QString(), 20)); },
         kNamePagePlan},
        {"same holder: next page of a name",
         [] { qDeleteAll(dbHolderSettingPop().getHolderInfoPageByHolderName(newest(), "股东", "1", "300", 15)); },
         kNamePagePlan + QStringList{QStringLiteral("holderInfoTable idx_holderInfoTable_name_address")}},
        // The overview: the holder list a page at a time in rank order, the statistics from the
        // summed holdings.
        {"overview holder list page",
         [] { qDeleteAll(dbNewHolderInfo().getHolderListPageByDate(newest(), "'00'", "0", "'全部'", 0, 40)); },
         {QStringLiteral("h idx_holdingDetailTable_stockCode_date_rank")}},
        {"overview region statistics",
         [] { qDeleteAll(dbNewHolderInfo().getHolderRegionStatisticsList(newest(), "0", "'00'")); },
         {QStringLiteral("holdingSummaryTable idx_holdingSummaryTable_stockCode_date_kind")}},
        // The A+B overview counts and lists a pair's holders along the merged ranks.
        {"A+B holder list count",
         [] {
             const QString stock = g_appConfig->currentStockCode;
             g_appConfig->currentStockCode.clear();
             dbNewHolderInfoForAB db;
             db.getHolderListCountByDate(db.getDateList().value(0), {QStringLiteral("00")}, "0", {QStringLiteral("全部")});
             g_appConfig->currentStockCode = stock;
         },
         {QStringLiteral("holdingDetailTable idx_holdingDetailTable_stockCode_date_rankAB")}},
        // A group's holdings per date: bound members through the (stock, holder, date) index,
        // unbound ones through their identity, in the credit register too (never every credit
        // row of a date per member).
        {"group holding per date",
         [] { dbHolderGroupInfo().getCompareGroupList(QStringLiteral("1000-01-01"), QStringLiteral("9999-12-31"), kGroup, 0); },
         {QStringLiteral("h idx_holdingDetailTable_stockCode_holderId_date_figures"),
          QStringLiteral("h idx_holdingDetailTable_identity"), QStringLiteral("c idx_creditDetailTable_identity")},
         {QStringLiteral("c (stockCode=? AND currentAnalyzeDate=?)")}},
        // The groups of one date (the overview's groups tab, the group page's member list): the
        // unbound members' credit rows through their identity as well.
        {"overview groups tab",
         [] { qDeleteAll(dbNewHolderInfo().getGroupInfoList(newest())); },
         {QStringLiteral("c idx_creditDetailTable_identity")},
         {QStringLiteral("c (stockCode=? AND currentAnalyzeDate=?)")}},
        {"group member list",
         [] { qDeleteAll(dbHolderGroupInfo().getHolderList(kGroup, newest())); },
         {QStringLiteral("c idx_creditDetailTable_identity")},
         {QStringLiteral("c (stockCode=? AND currentAnalyzeDate=?)")}},
        // The member picker walks the range's dates through the (stock, date, holder) index.
        {"group member picker",
         [] { qDeleteAll(dbAddGroupHolderPop().getSearchHolderList(QString(), QStringLiteral("00"), oldest(), newest())); },
         {QStringLiteral("holdingDetailTable idx_holdingDetailTable_stockCode_date_holderId_figures")}},
        // The holder search reads a whole range date by date the same way.
        {"holder search default",
         [] {
             HolderSearchCriteria all;
             all.typeCodes = QStringList{QStringLiteral("00")};
             all.regionNames = QStringList{QStringLiteral("全部")};
             all.dateFrom = oldest();
             all.dateTo = newest();
             qDeleteAll(dbholdersearch().getSearchList(all));
         },
         {QStringLiteral("holdingDetailTable idx_holdingDetailTable_stockCode_date_holderId_figures")}},
        // The two-period comparison reads its two dates in holder order.
        {"two-period all holders",
         [] {
             dbDateCompareDetail db;
             db.setStockDividendList(newest(), previous());
             qDeleteAll(db.getCompareList({QStringLiteral("00")}, QStringLiteral("01,02,03,04,05"), newest(), previous(),
                                          QStringLiteral("0"), {QStringLiteral("00")}, QString(), QString(), QString(),
                                          QString()));
         },
         {QStringLiteral("h idx_holdingDetailTable_stockCode_date_holderId_figures")}},
        // The indicator engine reads every holding once in holder and date order.
        {"label indicators: ordered read",
         [] {
             dbComHolderIndicatorCompute sql(kStock);
             sql.streamHoldings(QString(), sql.getImportDates(), [](qint64, const QVector<HoldingRow> &) { return true; });
         },
         {QStringLiteral("holdingDetailTable idx_holdingDetailTable_stockCode_holderId_date_figures"),
          QStringLiteral("creditDetailTable idx_creditDetailTable_stockCode_holderId_date_figures")}},
        // The personal centre's followed holders: the user's follow rows, each one's types through
        // the identity index of the type table (never a summary of every identity there is).
        {"followed holders",
         [] { qDeleteAll(dbPersonalCenter().getFocusHolderList(QStringLiteral("u1"))); },
         {QStringLiteral("fht idx_focusHolderTable_user_stockCode"), QStringLiteral("t idx_holderTypeTable_identity_code"),
          QStringLiteral("hit index_holderInfoTable_holderId")}},
        // A register imported into a company holding more holders than it has rows looks its
        // holders up by its own keys, each key through the identity index that serves it, and the
        // later holdings of the holders found through their holder ids. (Last: it adds a date.)
        {"import: holders looked up by the register's keys",
         [] {
             fixtures::RegisterRow known = fixtures::holderRow(QStringLiteral("股东1"), QStringLiteral("100"));
             known.idNumber = QStringLiteral("110101197000000001");
             dbHolderDataManage store(fixtures::importContext(QStringLiteral("a.dbf"), kStock, QStringLiteral("CA")));
             fixtures::RegisterSummary summary;
             summary.date = QStringLiteral("2016-01-31");
             summary.stockCode = kStock;
             summary.totalCount = QStringLiteral("10000");
             summary.totalAccountCount = QStringLiteral("2");
             QVERIFY2(fixtures::storeRegister(store, {known, fixtures::holderRow(QStringLiteral("新股东"), QStringLiteral("100"))},
                                              summary, false),
                      qPrintable(store.lastError()));
         },
         {QStringLiteral("t index_holderInfoTable_Id_Name_universal_Address_regionName"),
          QStringLiteral("t idx_holderInfoTable_universalAccount"), QStringLiteral("t idx_holderInfoTable_name_address"),
          QStringLiteral("t idx_holderRelationshipTable_identity"), QStringLiteral("holderInfoTable index_holderInfoTable_holderId"),
          QStringLiteral("t idx_holderTypeTable_identity"), QStringLiteral("t sqlite_autoindex_holderGroupDetailTable_1"),
          QStringLiteral("h index_holdingDetailTable_stockCode_holderId_Date"),
          QStringLiteral("c index_creditDetailTable_stockCode_Date_holderId"),
          QStringLiteral("holdingDetailTable idx_holdingDetailTable_controlling")}},
    };
    return cases;
}

} // namespace

class TestQueryPlans : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_db;

private slots:
    void initTestCase()
    {
        fixtures::setLoginState();
        g_appConfig->currentStockCode = kStock;
        m_db.reset(new fixtures::ScratchCompany);
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
        // A few of everything the pages read: the plans depend on the schema, not on the sizes.
        fixtures::BenchCompanyOptions o;
        o.holders = 400;
        o.dates = 3;
        o.creditRowsPerDate = 40;
        o.controllingPerDate = 2;
        o.prices = true;
        o.margin = true;
        o.bonusBeforeLastDate = true;
        o.lookAlikeIdentities = 10;
        o.institutionProducts = 20;
        o.managingInstitutions = 2;
        o.twoIdentityHolders = 10;
        o.programGroups = 1;
        o.programGroupSize = 50;
        o.groupMembers = 0;
        o.bHolders = 40;
        o.bStockCode = g_appConfig->bShareCode;
        o.bBothClassHolders = 10;
        o.matchAB = true;
        QString error;
        QVERIFY2(fixtures::generateBenchCompany(o, &error), qPrintable(error));
        QCOMPARE(fixtures::workText(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")),
                 QStringLiteral("0"));
    }
    void cleanupTestCase() { m_db.reset(); }

    void intendedIndex_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < planCases().size(); ++i)
            QTest::newRow(planCases().at(i).name) << i;
    }
    void intendedIndex()
    {
        QFETCH(int, row);
        const PlanCase &c = planCases().at(row);
        QStringList statements;
        {
            StatementRecorder recorder;
            c.query();
            statements = recorder.statements();
        }
        QVERIFY2(!statements.isEmpty(), "the query ran no statement");
        QStringList plans;
        for (const QString &sql : qAsConst(statements))
            plans << planOf(sql).join(QLatin1Char('\n'));
        const QString all = plans.join(QLatin1Char('\n'));
        for (const QString &expected : c.expected) {
            const QString alias = expected.section(QLatin1Char(' '), 0, 0);
            const QString index = expected.section(QLatin1Char(' '), 1, 1);
            const QRegularExpression step(QStringLiteral("\\b(SEARCH|SCAN) %1 USING (COVERING )?INDEX %2( |$)")
                                              .arg(QRegularExpression::escape(alias), QRegularExpression::escape(index)),
                                          QRegularExpression::MultilineOption);
            QVERIFY2(step.match(all).hasMatch(),
                     qPrintable(QStringLiteral("%1 not read through %2; plans:\n%3").arg(alias, index, all)));
        }
        for (const QString &avoided : c.avoided) {
            const QString alias = avoided.section(QLatin1Char(' '), 0, 0);
            const QString constraints = avoided.section(QLatin1Char(' '), 1);
            const QRegularExpression step(QStringLiteral("\\bSEARCH %1 USING (COVERING )?INDEX \\S+ %2$")
                                              .arg(QRegularExpression::escape(alias), QRegularExpression::escape(constraints)),
                                          QRegularExpression::MultilineOption);
            QVERIFY2(!step.match(all).hasMatch(),
                     qPrintable(QStringLiteral("%1 read by %2; plans:\n%3").arg(alias, constraints, all)));
        }
    }
};

LUMO_TEST_GUILESS_MAIN(TestQueryPlans)
#include "tst_queryplans.moc"
