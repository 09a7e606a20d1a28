// The holder behaviour indicator engine and the label definitions it matches: the indicators
// of small holding series (cycles, changes, stock-dividend tolerance, several rows at a date, a
// mean of zero), the label conditions, and over a small seeded company database the compute
// holders, the credit fallback, the runs of every mode, the recomputation hook of the
// same-holder dialogs, the label definition storage and failures injected during the writes.
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include "DBSrc/comholderindicatorcompute.h"
#include "DBSrc/dblabeldefine.h"
#include "DBSrc/dbmateholderlabelpop.h"
#include "DBSrc/dbupdatedatabase.h"
#include "DBSrc/holderrecompute.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QSignalSpy>
#include <memory>

using fixtures::workColumn;
using fixtures::workRun;
using fixtures::workText;

namespace {

// The helpers below write and read under this stock, and init() also makes it the current one.
// Rows of another stock are planted as 200001, to show that a run leaves them alone.
const QString kStock = QStringLiteral("000001");
// Ascending register dates, called d0 to d4 in the comments. The gaps are 29, 31, 30 and 31 days,
// so d0 to d4 spans 121 days; the expected day counts and labels depend on these gaps.
const QStringList kDates = {QStringLiteral("2024-01-31"), QStringLiteral("2024-02-29"), QStringLiteral("2024-03-31"),
                            QStringLiteral("2024-04-30"), QStringLiteral("2024-05-31")};

// Names of the seventeen positions, for readable expectations.
const QStringList kColumns = {"stockCode", "holderId", "zq_ImportedNpers", "zq_Last_holdYN", "zq_Appear_Num", "zq_Cycle_Num",
                              "zq_DZQ_MostNpers", "zq_DZQ_LongestDays", "zq_DZQ_GfAvg", "zq_DZQ_GfMin", "zq_DZQ_GfMax",
                              "bd_DZQ_Cs", "bd_DZQ_Fs", "bd_DZQ_Avg_Fs", "bd_DZQ_Coeff", "bd_DZQ_Range", "bd_QZQ_Cs"};

// "i:count" items: a holding at register date i (0-based).
QVector<HoldingRow> series(const QString &text)
{
    // The rows keep the order of the text, and a date may occur twice. The first row of a repeated
    // date is the one whose count is used, so the order of the items matters.
    QVector<HoldingRow> rows;
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList p = item.split(QLatin1Char(':'));
        rows.append({p.at(0).toInt(), p.at(1).toDouble()});
    }
    return rows;
}

// "date=ratio" items: "167" events.
QList<DividendEvent> events(const QString &text)
{
    QList<DividendEvent> list;
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList p = item.split(QLatin1Char('='));
        // The ratio is given per ten shares and turned into a factor: 3 becomes 3 * 0.1 + 1 = 1.3.
        list.append({p.at(0), p.at(1).toDouble() * 0.1 + 1});
    }
    return list;
}

// Picks the named fields in the order of names, so a test can check a few positions and skip the
// rest. A name must be spelled as in kColumns, since indexOf() gives -1 for an unknown one, which
// is no valid position.
QString fieldsOf(const QCOM_HolderIndicatorItem &item, const QStringList &names)
{
    QStringList parts;
    for (const QString &name : names)
        parts << name + QLatin1Char('=') + item.fields[kColumns.indexOf(name)];
    return parts.join(QLatin1Char(' '));
}

// Builds a record from "name=value" items. Fields that are not named hold "0" rather than an empty
// text, so a condition on one of them still compares a number.
QCOM_HolderIndicatorItem record(const QString &assignments)
{
    QCOM_HolderIndicatorItem item;
    for (int i = 0; i < 17; ++i)
        item.fields[i] = QStringLiteral("0");
    for (const QString &a : assignments.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList p = a.split(QLatin1Char('='));
        item.fields[kColumns.indexOf(p.at(0))] = p.at(1);
    }
    return item;
}

// Conditions "indicator,compare,data;..." of label "L".
QList<QCOM_LabelConditionItem> conditions(const QString &text)
{
    QList<QCOM_LabelConditionItem> list;
    for (const QString &c : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = c.split(QLatin1Char(','));
        // value(2) gives an empty string when the third part is left out, where at(2) would run
        // past the end. The two-part conditions on indicator 1, such as "1,1", depend on this.
        list.append({QStringLiteral("L"), p.at(0), p.at(1), p.value(2), QString()});
    }
    return list;
}

// Registers a date in both tables, the holding totals and the analysed files. The file type
// matters only to the start dialog checks; the other tests take the default.
bool addDate(const QString &date, const QString &stock = kStock, const QString &fileType = QStringLiteral("t1"))
{
    return workRun(QStringLiteral("INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode) VALUES (?, ?)"), {date, stock})
        && workRun(QStringLiteral("INSERT INTO analyzeFileTable (currentAnalyzeDate, analyzeFileName, stockCode, fileType) "
                                  "VALUES (?, 'f', ?, ?)"),
                   {date, stock, fileType});
}

// A holder id may be added again with another certificate, which gives one holder two register
// identities, as seedSmallCompany() does for holder 5.
bool addHolder(int holderId, const QString &certificate)
{
    return workRun(QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES (?, ?, ?)"),
                   {certificate, QStringLiteral("股东") + certificate, holderId});
}

// The total is a QVariant so that a row can be stored with a null total. Without a certificate the
// row gets "C" and the holder id, the same form the seeded register identities use.
bool addHolding(int holderId, const QString &date, const QVariant &total, const QString &certificate = QString())
{
    return workRun(QStringLiteral("INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, "
                                  "totalCount, holderId) VALUES (?, 'n', ?, ?, ?, ?)"),
                   {certificate.isEmpty() ? QStringLiteral("C%1").arg(holderId) : certificate, date, kStock, total, holderId});
}

// Credit rows use the certificate form of addHolding(), so both kinds of row of a holder carry the
// same certificate and id.
bool addCredit(int holderId, const QString &date, const QVariant &total)
{
    return workRun(QStringLiteral("INSERT INTO creditDetailTable (certificateId, creditAccountName, currentAnalyzeDate, stockCode, "
                                  "totalCount, holderId) VALUES (?, 'n', ?, ?, ?, ?)"),
                   {QStringLiteral("C%1").arg(holderId), date, kStock, total, holderId});
}

QString indicatorOf(int holderId, const QString &column)
{
    return workText(QStringLiteral("SELECT %1 FROM holderIndicatorDetailTable WHERE stockCode = ? AND holderId = ?").arg(column),
                    {kStock, holderId});
}

QString labelsOf(int holderId)
{
    return workText(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(labelCode, ','), '') FROM (SELECT labelCode FROM "
                                   "holderLabelDetailTable WHERE stockCode = ? AND holderId = ? ORDER BY labelCode)"),
                    {kStock, holderId});
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each of its data rows, so every
// row starts on a fresh database. The indicator, window and matching tests call static engine
// functions with values built in memory; the later ones seed the database, run the engine or a
// storage class, and read the tables back with the helpers above.
class TestLabelsEngine : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void indicators_data();
    void indicators();
    void dividendWindows_data();
    void dividendWindows();
    void matching_data();
    void matching();

    void computeHoldersAreDistinct();
    void creditFallback();
    void modeZeroStoresIndicatorsAndLabels();
    void modeZeroWithoutRegistersChangesNothing();
    void modeOneRecomputesOnlyTheGivenHolders();
    void recomputeHookUsesTheEngine();
    void modeThreeMatchesOnlyItsLabels_data();
    void modeThreeMatchesOnlyItsLabels();
    void failedWritesLeaveTablesAsBefore_data();
    void failedWritesLeaveTablesAsBefore();
    void labelDefinitionStorage();
    void startDialogChecks_data();
    void startDialogChecks();

private:
    std::unique_ptr<fixtures::ScratchCompany> m_db;
    // Returns false when an insert fails. It is not part of init() because some tests need a
    // database without registers or holders.
    bool seedSmallCompany();
};

void TestLabelsEngine::init()
{
    fixtures::setLoginState();
    // The engine and dbMateHolderLabelPop are constructed without a stock, while their results are
    // looked up under kStock, so the current stock has to be set before they run.
    g_appConfig->currentStockCode = kStock;
    m_db.reset(new fixtures::ScratchCompany);
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    // Stores the four built-in labels, 1001 to 1004. This needs the open database, so it comes
    // after the isOpen() check, and the label runs have definitions to match only because of it.
    QVERIFY(dbUpdateDatabase().insertFixedHolderLabels());
}

void TestLabelsEngine::cleanup()
{
    // The hook is global and would outlive the test that installed it, so it is replaced by an
    // empty one before the database goes away.
    setHolderRecomputeHook(HolderRecomputeHook());
    m_db.reset();
}

// Five register dates; holders:
//   1 holds 100 at every date (ordinary), 2 holds at d0 d1 and d3 d4 only, 3 holds only
//   through a credit account (d2 d3 d4), 4 has an ordinary row with no total at d4 and a credit
//   row there, 5 has two register identities, 6 has a holding row but no register identity.
bool TestLabelsEngine::seedSmallCompany()
{
    // Each step is joined with ok &&, so after the first failed insert nothing more is written and
    // the function returns false.
    bool ok = true;
    for (const QString &d : kDates)
        ok = ok && addDate(d);
    for (int h : {1, 2, 3, 4, 5})
        ok = ok && addHolder(h, QStringLiteral("C%1").arg(h));
    // A second register row for the same holder id. Without it nothing would show that the list of
    // holders to compute is free of duplicates.
    ok = ok && addHolder(5, QStringLiteral("D5"));
    for (int d = 0; d < 5; ++d)
        ok = ok && addHolding(1, kDates.at(d), 100);
    // Totals are 200, 201, 203 and 204. Leaving out d2 splits the holding into two cycles of two
    // dates each, 29 days and 31 days long.
    for (int d : {0, 1, 3, 4})
        ok = ok && addHolding(2, kDates.at(d), 200 + d);
    for (int d : {2, 3, 4})
        ok = ok && addCredit(3, kDates.at(d), 300);
    // QVariant(QVariant::String) is a null value, so the ordinary row at d4 exists but has no
    // total. The credit row of 450 at the same date has to fill it.
    ok = ok && addHolding(4, kDates.at(3), 400) && addHolding(4, kDates.at(4), QVariant(QVariant::String)) && addCredit(4, kDates.at(4), 450);
    ok = ok && addHolding(5, kDates.at(4), 50, QStringLiteral("C5")) && addHolding(5, kDates.at(4), 60, QStringLiteral("D5"));
    // There is no addHolder() for id 6, so this holding is streamed with the others but must get
    // no indicator row.
    ok = ok && addHolding(6, kDates.at(4), 70);
    return ok;
}

void TestLabelsEngine::indicators_data()
{
    QTest::addColumn<int>("dates");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("dividends");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");

    // Leaves out stockCode and holderId, which indicators() checks on their own for every row.
    const QStringList all = kColumns.mid(2);
    // The smallest series. A cycle of one date counts as 1 day although its first and last date
    // are the same, and with nothing to compare the change fields stay at zero.
    QTest::newRow("single date") << 1 << "0:500" << "" << all
                                 << "zq_ImportedNpers=1 zq_Last_holdYN=1 zq_Appear_Num=1 zq_Cycle_Num=1 zq_DZQ_MostNpers=1 "
                                    "zq_DZQ_LongestDays=1 zq_DZQ_GfAvg=500.00 zq_DZQ_GfMin=500 zq_DZQ_GfMax=500 bd_DZQ_Cs=0 "
                                    "bd_DZQ_Fs=0 bd_DZQ_Avg_Fs=0.00 bd_DZQ_Coeff=0.00 bd_DZQ_Range=0.00 bd_QZQ_Cs=0";
    // Present at d0 d1 and d3 d4: the later of the two equal cycles wins (31 days, 04-30..05-31).
    QTest::newRow("two equal cycles, the later wins")
        << 5 << "0:10 1:20 3:30 4:50" << "" << QStringList{"zq_Cycle_Num", "zq_DZQ_MostNpers", "zq_DZQ_LongestDays", "zq_DZQ_GfAvg", "zq_DZQ_GfMin", "zq_DZQ_GfMax", "bd_DZQ_Cs", "bd_DZQ_Fs", "bd_DZQ_Avg_Fs", "bd_DZQ_Coeff", "bd_DZQ_Range", "bd_QZQ_Cs"}
        << "zq_Cycle_Num=2 zq_DZQ_MostNpers=2 zq_DZQ_LongestDays=31 zq_DZQ_GfAvg=40.00 zq_DZQ_GfMin=30 zq_DZQ_GfMax=50 "
           "bd_DZQ_Cs=1 bd_DZQ_Fs=20 bd_DZQ_Avg_Fs=20.00 bd_DZQ_Coeff=0.50 bd_DZQ_Range=50.00 bd_QZQ_Cs=4";
    // Absence counts as zero over the whole period: 100 to 0 and 0 to 100 are two changes. Inside
    // the chosen cycle there is a single date, so bd_DZQ_Cs is 0.
    QTest::newRow("100, absent, 100") << 3 << "0:100 2:100" << "" << QStringList{"zq_Cycle_Num", "zq_DZQ_MostNpers", "bd_DZQ_Cs", "bd_QZQ_Cs", "zq_Last_holdYN"}
                                      << "zq_Cycle_Num=2 zq_DZQ_MostNpers=1 bd_DZQ_Cs=0 bd_QZQ_Cs=2 zq_Last_holdYN=1";
    // Dropping out is itself one change over the whole period, 100 to 0 at d2. The cycle runs from
    // 01-31 to 02-29, which is 29 days.
    QTest::newRow("gone before the last date") << 3 << "0:100 1:100" << "" << QStringList{"zq_Last_holdYN", "bd_QZQ_Cs", "zq_DZQ_LongestDays"}
                                               << "zq_Last_holdYN=0 bd_QZQ_Cs=1 zq_DZQ_LongestDays=29";
    // A 3-per-10 bonus between d0 and d1: 1000 becomes 1300; one share per factor is no change.
    QTest::newRow("dividend: 1300 is no change") << 2 << "0:1000 1:1300" << "2024-02-10=3" << QStringList{"bd_DZQ_Cs", "bd_DZQ_Fs", "bd_QZQ_Cs"}
                                                 << "bd_DZQ_Cs=0 bd_DZQ_Fs=0 bd_QZQ_Cs=1";
    // 1000 * 1.3 = 1300 is expected, and 1301 is off by 1. One factor in the window allows a
    // difference of one share, so this is the last value without a change.
    QTest::newRow("dividend: 1301 is no change") << 2 << "0:1000 1:1301" << "2024-02-10=3" << QStringList{"bd_DZQ_Cs", "bd_DZQ_Fs"}
                                                 << "bd_DZQ_Cs=0 bd_DZQ_Fs=0";
    // 1302 is off by 2, more than the one share allowed. The whole difference from 1300 is
    // counted, not just the part above the tolerance, and not the 302 from the old total.
    QTest::newRow("dividend: 1302 is one change of 2") << 2 << "0:1000 1:1302" << "2024-02-10=3" << QStringList{"bd_DZQ_Cs", "bd_DZQ_Fs", "bd_DZQ_Avg_Fs"}
                                                       << "bd_DZQ_Cs=1 bd_DZQ_Fs=2 bd_DZQ_Avg_Fs=2.00";
    // The factors multiply: 1000 * 1.3 * 1.3 = 1690. 1692 is off by 2, which two factors allow.
    QTest::newRow("two events allow two shares") << 2 << "0:1000 1:1692" << "2024-02-05=3 2024-02-20=3" << QStringList{"bd_DZQ_Cs"}
                                                 << "bd_DZQ_Cs=0";
    // A window leaves out its earlier date and takes in its later one. The event on d1 therefore
    // still applies to the step from d0 to d1.
    QTest::newRow("event on the later date is in the window") << 2 << "0:1000 1:1300" << "2024-02-29=3" << QStringList{"bd_DZQ_Cs"}
                                                              << "bd_DZQ_Cs=0";
    // An event on d0 gives no factor for the step from d0 to d1, so the expected total stays at
    // 1000 and 1300 is a change of 300.
    QTest::newRow("event on the earlier date belongs to the window before") << 2 << "0:1000 1:1300" << "2024-01-31=3"
                                                                            << QStringList{"bd_DZQ_Cs", "bd_DZQ_Fs"}
                                                                            << "bd_DZQ_Cs=1 bd_DZQ_Fs=300";
    // Appearances count rows, so there are 3, while the cycle counts dates, so it has 2. The 900
    // is ignored: it is neither the maximum nor a change against d1.
    QTest::newRow("two rows on one date: both appear, the first counts") << 2 << "0:100 0:900 1:100" << ""
                                                                         << QStringList{"zq_Appear_Num", "zq_DZQ_MostNpers", "zq_DZQ_GfMax", "bd_DZQ_Cs", "bd_QZQ_Cs"}
                                                                         << "zq_Appear_Num=3 zq_DZQ_MostNpers=2 zq_DZQ_GfMax=100 bd_DZQ_Cs=0 bd_QZQ_Cs=0";
    // The coefficient and the range are relative to the mean, so a mean of 0 would mean dividing
    // by zero. A holder present with a total of 0 still counts as holding; the fields just have to
    // come out as 0.00.
    QTest::newRow("mean of zero gives 0.00, never inf or nan") << 3 << "0:0 1:0 2:0" << "" << QStringList{"zq_DZQ_GfAvg", "bd_DZQ_Coeff", "bd_DZQ_Range"}
                                                               << "zq_DZQ_GfAvg=0.00 bd_DZQ_Coeff=0.00 bd_DZQ_Range=0.00";
}

void TestLabelsEngine::indicators()
{
    QFETCH(int, dates);
    QFETCH(QString, rows);
    QFETCH(QString, dividends);
    QFETCH(QStringList, names);
    QFETCH(QString, expected);
    // Cuts the date list to the length of the case. The date indexes of the rows must lie below
    // that length, and the last kept date is the one that decides zq_Last_holdYN.
    const QStringList d = kDates.mid(0, dates);
    const auto item = comHolderIndicatorCompute::computeHolderIndicators(
        kStock, QStringLiteral("7"), d, comHolderIndicatorCompute::makeDividendFactors(d, events(dividends)), series(rows));
    QCOMPARE(item.fields[0], kStock);
    QCOMPARE(item.fields[1], QStringLiteral("7"));
    QCOMPARE(fieldsOf(item, names), expected);
}

void TestLabelsEngine::dividendWindows_data()
{
    QTest::addColumn<QString>("dividends");
    // There are five numbers for five dates: entry i belongs to the window from date i to date
    // i+1. The last date opens no window, so its entry is 0.
    QTest::addColumn<QString>("expected"); // factor count per window, windows d0-d1 .. d3-d4
    QTest::newRow("none") << "" << "0 0 0 0 0";
    QTest::newRow("inside, on the later date, on the first date, after the last")
        << "2024-02-10=3 2024-03-31=1 2024-01-31=5 2024-06-01=2" << "1 1 0 0 0";
    // 04-01 lies after d2 and 04-30 is d3 itself, so both fall into the third window and each adds
    // its own factor.
    QTest::newRow("two in one window") << "2024-04-01=3 2024-04-30=3" << "0 0 2 0 0";
}

void TestLabelsEngine::dividendWindows()
{
    QFETCH(QString, dividends);
    QFETCH(QString, expected);
    const auto factors = comHolderIndicatorCompute::makeDividendFactors(kDates, events(dividends));
    QStringList counts;
    for (const auto &f : factors)
        counts << QString::number(f.size());
    QCOMPARE(counts.join(QLatin1Char(' ')), expected);
}

void TestLabelsEngine::matching_data()
{
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("matches");
    // An indicator code is the position in kColumns less two, as stockCode and holderId come
    // first. Code 5 is thus position 7, zq_DZQ_LongestDays, and code 12 is position 14,
    // bd_DZQ_Coeff.
    const QString days30 = QStringLiteral("zq_DZQ_LongestDays=30 zq_Last_holdYN=1");
    QTest::newRow("1 less than: 30 < 30") << "5,1,30" << days30 << false;
    QTest::newRow("2 less or equal: 30 <= 30") << "5,2,30" << days30 << true;
    QTest::newRow("3 equal") << "5,3,30" << days30 << true;
    QTest::newRow("4 greater or equal") << "5,4,30" << days30 << true;
    QTest::newRow("5 greater than: 30 > 30") << "5,5,30" << days30 << false;
    QTest::newRow("compare code 6 never") << "5,6,0" << days30 << false;
    // Code 15 would be position 17, past the last field. The condition "at least 0" would hold for
    // any field of this record, so the false result comes from the code being refused.
    QTest::newRow("indicator 15 never") << "15,4,0" << days30 << false;
    // The code is matched as text. Read as a number, "05" would be 5, and 30 >= 0 would match.
    QTest::newRow("indicator code text 05 never") << "05,4,0" << days30 << false;
    QTest::newRow("indicator 0 (register dates)") << "0,4,2" << "zq_ImportedNpers=3" << true;
    // For indicator 1 the second part is the wanted value of zq_Last_holdYN, not a comparison
    // code, and no data is needed. "1,1" means still holding, "1,0" means gone.
    QTest::newRow("indicator 1 with 1, holder holds") << "1,1" << "zq_Last_holdYN=1" << true;
    QTest::newRow("indicator 1 with 1, holder gone") << "1,1" << "zq_Last_holdYN=0" << false;
    QTest::newRow("indicator 1 with 0, holder gone") << "1,0" << "zq_Last_holdYN=0" << true;
    // Conditions are joined with "and": 180 > 30 and 180 <= 180 both hold. At 181 the second one
    // fails and with it the whole label.
    QTest::newRow("range: both must hold") << "5,5,30;5,2,180" << "zq_DZQ_LongestDays=180" << true;
    QTest::newRow("range: outside") << "5,5,30;5,2,180" << "zq_DZQ_LongestDays=181" << false;
    QTest::newRow("no conditions: every record") << "" << "zq_DZQ_LongestDays=1" << true;
    // The stored "0.50" and the threshold "0.5" differ as text but are equal as numbers, so the
    // comparison has to be numeric.
    QTest::newRow("decimal threshold") << "12,4,0.5" << "bd_DZQ_Coeff=0.50" << true;
    // The next four rows fix the borders between the built-in labels: 180 days belongs to 1003 and
    // not to 1002, and 30 days belongs to 1004 and not to 1003. A changed comparison code would
    // give a holder two labels there, or none.
    QTest::newRow("built-in 1002 at 180 days") << "5,5,180" << "zq_DZQ_LongestDays=180" << false;
    QTest::newRow("built-in 1003 at 180 days") << "5,5,30;5,2,180" << "zq_DZQ_LongestDays=180" << true;
    QTest::newRow("built-in 1003 at 30 days") << "5,5,30;5,2,180" << "zq_DZQ_LongestDays=30" << false;
    QTest::newRow("built-in 1004 at 30 days") << "5,2,30" << "zq_DZQ_LongestDays=30" << true;
}

void TestLabelsEngine::matching()
{
    QFETCH(QString, conditions);
    QFETCH(QString, values);
    QFETCH(bool, matches);
    // The leading :: is needed because the fetched variable named conditions hides the helper
    // function of the same name.
    QCOMPARE(comHolderIndicatorCompute::mateLabelConditions(::conditions(conditions), record(values)), matches);
}

void TestLabelsEngine::computeHoldersAreDistinct()
{
    QVERIFY(seedSmallCompany());
    // Holder 5 has two register identities; holder 6 none.
    QCOMPARE(dbComHolderIndicatorCompute(kStock).getComputeHolders(), (QStringList{"1", "2", "3", "4", "5"}));
}

void TestLabelsEngine::creditFallback()
{
    QVERIFY(seedSmallCompany());
    // The rows are appended under the holder id, and QMap returns its keys in ascending order, so
    // the check of the ids does not depend on the order in which holders arrive.
    QMap<qint64, QStringList> seen;
    QVERIFY(dbComHolderIndicatorCompute(kStock).streamHoldings(QString(), kDates, [&](qint64 id, const QVector<HoldingRow> &rows) {
        for (const HoldingRow &r : rows)
            seen[id] << QStringLiteral("%1:%2").arg(r.dateIndex).arg(r.count);
        return true;
    }));
    // Holder 6 is in the stream although getComputeHolders() leaves it out, so the stream alone
    // does not decide who gets an indicator row.
    QCOMPARE(seen.keys(), (QList<qint64>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(seen.value(3), (QStringList{"2:300", "3:300", "4:300"}));  // credit only
    QCOMPARE(seen.value(4), (QStringList{"3:400", "4:450"}));           // null total: the credit total
    QCOMPARE(seen.value(5), (QStringList{"4:50", "4:60"}));             // two rows at one date
}

void TestLabelsEngine::modeZeroStoresIndicatorsAndLabels()
{
    QVERIFY(seedSmallCompany());
    // A stale row of another stock stays.
    QVERIFY(workRun(QStringLiteral("INSERT INTO holderLabelDetailTable (stockCode, holderId, labelCode) VALUES ('200001', 1, '1001')")));
    comHolderIndicatorCompute engine(0, nullptr, nullptr);
    QSignalSpy steps(&engine, &comHolderIndicatorCompute::valueChanged);
    QVERIFY(engine.doCompute());
    QCOMPARE(engine.outcome(), comHolderIndicatorCompute::Stored);
    // A full run signals six steps and ends with the value 6; a progress display connected to
    // valueChanged depends on both.
    QCOMPARE(steps.size(), 6);
    QCOMPARE(steps.last().first().toInt(), 6);
    // Six holders have holdings but only the five with a register identity are stored, and holder
    // 5 with its two identities gets one row.
    QCOMPARE(workText(QStringLiteral("SELECT COUNT(*) FROM holderIndicatorDetailTable WHERE stockCode = ?"), {kStock}), QStringLiteral("5"));
    // Held at all five dates, so the cycle is the whole span: 29 + 31 + 30 + 31 = 121 days.
    QCOMPARE(indicatorOf(1, QStringLiteral("zq_DZQ_LongestDays")), QStringLiteral("121"));
    QCOMPARE(indicatorOf(2, QStringLiteral("zq_Cycle_Num")), QStringLiteral("2"));
    QCOMPARE(indicatorOf(3, QStringLiteral("zq_Appear_Num")), QStringLiteral("3"));
    QCOMPARE(indicatorOf(5, QStringLiteral("zq_Appear_Num")), QStringLiteral("2"));
    QCOMPARE(indicatorOf(6, QStringLiteral("holderId")), QStringLiteral("<none>"));
    // Label 1003 asks for more than 30 and at most 180 days, which all four cycles meet. The 31
    // days of holder 4 need the credit total at d4: with d3 alone the cycle would be 1 day and the
    // label 1004.
    QCOMPARE(labelsOf(1), QStringLiteral("1001,1003"));  // 121 days
    QCOMPARE(labelsOf(2), QStringLiteral("1001,1003"));  // the later cycle: 31 days
    QCOMPARE(labelsOf(3), QStringLiteral("1001,1003"));  // 61 days
    QCOMPARE(labelsOf(4), QStringLiteral("1001,1003"));  // 31 days
    QCOMPARE(workText(QStringLiteral("SELECT COUNT(*) FROM holderLabelDetailTable WHERE stockCode = '200001'")), QStringLiteral("1"));
}

void TestLabelsEngine::modeZeroWithoutRegistersChangesNothing()
{
    // The company is not seeded here, so there are no register dates. The planted row would be
    // lost if the run deleted old indicators before finding that there is nothing to compute.
    QVERIFY(workRun(QStringLiteral("INSERT INTO holderIndicatorDetailTable (stockCode, holderId) VALUES (?, 9)"), {kStock}));
    const QString before = fixtures::dumpDatabase(g_workDb);
    comHolderIndicatorCompute engine(0, nullptr, nullptr);
    QSignalSpy steps(&engine, &comHolderIndicatorCompute::valueChanged);
    QVERIFY(!engine.doCompute());
    QCOMPARE(engine.outcome(), comHolderIndicatorCompute::NothingToCompute);
    // The run gives up after its first step. It returns false as a failed run does, so a caller
    // needs outcome() to tell the two apart.
    QCOMPARE(steps.size(), 1);
    QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
}

void TestLabelsEngine::modeOneRecomputesOnlyTheGivenHolders()
{
    QVERIFY(seedSmallCompany());
    QVERIFY(comHolderIndicatorCompute(0, nullptr, nullptr).doCompute());
    // Holder 2's holding grows at the last date; holder 1's rows are marked to see they stay.
    QVERIFY(workRun(QStringLiteral("UPDATE holdingDetailTable SET totalCount = 999 WHERE holderId = 2 AND currentAnalyzeDate = ?"), {kDates.at(4)}));
    // Holder 1 holds 100 throughout, so a recomputation would store 0 changes. The 77 can survive
    // only if the row is not rewritten.
    QVERIFY(workRun(QStringLiteral("UPDATE holderIndicatorDetailTable SET bd_QZQ_Cs = 77 WHERE holderId = 1")));
    // The same id is given twice; it must be computed once, which holderCount() and the row count
    // below confirm. The engine takes the address of the list, so the list is declared first and
    // outlives it.
    QStringList ids{QStringLiteral("2"), QStringLiteral("2")};
    comHolderIndicatorCompute engine(1, &ids, nullptr);
    QVERIFY(engine.doCompute());
    QCOMPARE(engine.holderCount(), 1);
    QCOMPARE(indicatorOf(2, QStringLiteral("zq_DZQ_GfMax")), QStringLiteral("999"));
    QCOMPARE(indicatorOf(1, QStringLiteral("bd_QZQ_Cs")), QStringLiteral("77"));
    QCOMPARE(labelsOf(2), QStringLiteral("1001,1003"));
    // The new row has to replace the one from the full run instead of being added beside it.
    QCOMPARE(workText(QStringLiteral("SELECT COUNT(*) FROM holderIndicatorDetailTable WHERE holderId = 2")), QStringLiteral("1"));
}

void TestLabelsEngine::recomputeHookUsesTheEngine()
{
    QVERIFY(seedSmallCompany());
    // No full run comes before this, so the rows of holder 1 checked below can only come from the
    // hook. cleanup() removes the hook again.
    installHolderIndicatorRecomputeHook();
    // The link moved holder 4's rows to holder 1: holder 4 has nothing left, holder 1 more.
    QVERIFY(workRun(QStringLiteral("INSERT INTO holderIndicatorDetailTable (stockCode, holderId) VALUES (?, 4)"), {kStock}));
    QVERIFY(workRun(QStringLiteral("INSERT INTO holderLabelDetailTable (stockCode, holderId, labelCode) VALUES (?, 4, '1001')"), {kStock}));
    QVERIFY(workRun(QStringLiteral("DELETE FROM holdingDetailTable WHERE holderId = 4")));
    QVERIFY(workRun(QStringLiteral("DELETE FROM creditDetailTable WHERE holderId = 4")));
    QVERIFY(holderRecompute(kStock, {QStringLiteral("1"), QStringLiteral("4")}));
    QCOMPARE(indicatorOf(1, QStringLiteral("zq_Appear_Num")), QStringLiteral("5"));
    QCOMPARE(labelsOf(1), QStringLiteral("1001,1003"));
    // A holder without holdings is not skipped: its old indicator row and labels have to be
    // deleted, or they would stay behind as results of rows that no longer exist.
    QCOMPARE(indicatorOf(4, QStringLiteral("holderId")), QStringLiteral("<none>"));
    QCOMPARE(labelsOf(4), QString());
}

void TestLabelsEngine::modeThreeMatchesOnlyItsLabels_data()
{
    QTest::addColumn<bool>("withList");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("expected"); // labels of holder 1 afterwards
    // Holder 1 starts with 1001 and 1003 stored and a stray "X"; 1004 is redefined as "at most
    // 200 whole-period changes", which every holder meets on its stored indicators.
    QTest::newRow("an unchanged label") << true << QStringList{"1003"} << "1001,1003,X";
    // Only the listed label is deleted and matched again, so 1001, 1003 and the stray X stay as
    // they were. Holder 1, with 121 days, did not meet 1004 as first defined.
    QTest::newRow("the redefined label") << true << QStringList{"1004"} << "1001,1003,1004,X";
    // An empty list means no labels, not every label; the missing list in the next row is what
    // selects all of them.
    QTest::newRow("an empty list changes nothing") << true << QStringList{} << "1001,1003,X";
    // Mode 2 clears all label assignments of the stock before matching. X has no definition, so
    // nothing brings it back.
    QTest::newRow("no list: every label (mode 2)") << false << QStringList{} << "1001,1003,1004";
}

void TestLabelsEngine::modeThreeMatchesOnlyItsLabels()
{
    QFETCH(bool, withList);
    QFETCH(QStringList, codes);
    QFETCH(QString, expected);
    QVERIFY(seedSmallCompany());
    QVERIFY(comHolderIndicatorCompute(0, nullptr, nullptr).doCompute());
    // A stray assignment "X" and a new definition of 1004 that every holder meets.
    QVERIFY(workRun(QStringLiteral("INSERT INTO holderLabelDetailTable (stockCode, holderId, labelCode) VALUES (?, 1, 'X')"), {kStock}));
    // Indicator 14 is position 16, bd_QZQ_Cs, and comparison 2 is "at most". Holder 1 has 0
    // changes and 0 <= 200. The indicators stored by the run above are used as they are.
    QVERIFY(workRun(QStringLiteral("UPDATE holderLabelConditionsTable SET indicatorCode = 14, compareCode = '2', conditionData = 200 "
                                   "WHERE labelCode = '1004'")));
    comHolderIndicatorCompute engine(withList ? 3 : 2, nullptr, withList ? &codes : nullptr);
    QSignalSpy steps(&engine, &comHolderIndicatorCompute::valueChanged);
    QVERIFY(engine.doCompute());
    // Both label modes signal four steps, even with an empty list, against six for the full run.
    QCOMPARE(steps.size(), 4);
    QCOMPARE(labelsOf(1), expected);
}

void TestLabelsEngine::failedWritesLeaveTablesAsBefore_data()
{
    QTest::addColumn<QString>("table");
    // Values from 0 up are engine modes. -1 and -2 are used only by this test, for saving and for
    // deleting a label definition.
    QTest::addColumn<int>("mode");
    QTest::newRow("mode 0, indicator insert") << "holderIndicatorDetailTable" << 0;
    QTest::newRow("mode 0, label insert") << "holderLabelDetailTable" << 0;
    QTest::newRow("mode 3, label insert") << "holderLabelDetailTable" << 3;
    QTest::newRow("label save, condition insert") << "holderLabelConditionsTable" << -1;
    QTest::newRow("label delete") << "holderLabelDetailTable" << -2;
}

void TestLabelsEngine::failedWritesLeaveTablesAsBefore()
{
    QFETCH(QString, table);
    QFETCH(int, mode);
    QVERIFY(seedSmallCompany());
    // Fills the tables first, so there are old rows that a half-finished write could lose. The
    // delete case also needs stored assignments of 1001, as the trigger fires only for rows that
    // are actually deleted.
    QVERIFY(comHolderIndicatorCompute(0, nullptr, nullptr).doCompute());
    const bool onDelete = mode == -2;
    // The trigger aborts the first matching write to the table. Whatever the call deleted or
    // inserted before that has to be rolled back for the dumps to be equal.
    QVERIFY(workRun(QStringLiteral("CREATE TRIGGER failing BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                        .arg(onDelete ? QStringLiteral("DELETE") : QStringLiteral("INSERT"), table)));
    // Taken after the seeding, the full run and the trigger, so any difference found later comes
    // from the failing call alone.
    const QString before = fixtures::dumpDatabase(g_workDb);
    bool ok = true;
    if (mode >= 0) {
        QStringList codes{QStringLiteral("1001")};
        comHolderIndicatorCompute engine(mode, nullptr, &codes);
        ok = engine.doCompute();
        QCOMPARE(engine.outcome(), comHolderIndicatorCompute::Failed);
    } else if (mode == -1) {
        // Differs from the stored 1002 in both name and threshold, 90 instead of 180, so a save
        // that kept only part of its writes would show in the dump.
        QCOM_LabelConditionItem c{QStringLiteral("1002"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("90"), QString()};
        ok = dbLabelDefine::saveLabelIndicatorInfos(QStringLiteral("1002"), QStringLiteral("长期"), QStringLiteral("1"), {&c});
    } else {
        ok = dbLabelDefine::deleteLabelInfo(QStringLiteral("1001"));
    }
    QVERIFY(!ok);
    QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
}

void TestLabelsEngine::labelDefinitionStorage()
{
    QCOMPARE(dbLabelDefine::getLabelCount(), 4);
    // The second argument is the code of the label being edited, which is left out of the count.
    // Label 1002 may therefore keep its own name, while without a code the same name is found
    // once.
    QCOMPARE(dbLabelDefine::getSameLabelNameCount(QStringLiteral("长期股东"), QStringLiteral("1002")), 0);
    QCOMPARE(dbLabelDefine::getSameLabelNameCount(QStringLiteral("长期股东"), QString()), 1);
    // The conditions are handed over in an order different from the one expected back, with the
    // upper limit of 180 before the lower limit of 30, and one of them has no data.
    QCOM_LabelConditionItem a{QStringLiteral("U1"), QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("180"), QString()};
    QCOM_LabelConditionItem b{QStringLiteral("U1"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("30"), QString()};
    QCOM_LabelConditionItem c{QStringLiteral("U1"), QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("0.5"), QString()};
    QCOM_LabelConditionItem d{QStringLiteral("U1"), QStringLiteral("1"), QStringLiteral("0"), QString(), QString()};
    // The list holds addresses of local objects, and d is passed again in the second save, so
    // ownership stays with the caller.
    QVERIFY(dbLabelDefine::saveLabelIndicatorInfos(QStringLiteral("U1"), QStringLiteral("自选"), QStringLiteral("0"), {&a, &b, &c, &d}));
    QList<QCOM_LabelConditionItem *> rows = dbLabelDefine::selectLabelIndicatorInfoList(QStringLiteral("U1"));
    QStringList shown;
    for (auto *r : rows)
        shown << r->indicatorCode + QLatin1Char(',') + r->compareCode + QLatin1Char(',') + r->conditionData;
    // The returned rows belong to the caller. They are freed before the comparison because a
    // failing QCOMPARE returns from the function at once and would leak them.
    qDeleteAll(rows);
    // Conditions come back by indicator code as a number, as text "12" would come before "5".
    // Within indicator 5 the lower limit precedes the upper one, and 0.5 reads back as 0.50.
    QCOMPARE(shown, (QStringList{"1,0,", "5,5,30", "5,2,180", "12,4,0.50"}));
    // Missing data is stored as NULL, not as an empty text or 0, although it reads back as an
    // empty string.
    QCOMPARE(workText(QStringLiteral("SELECT COUNT(*) FROM holderLabelConditionsTable WHERE labelCode = 'U1' AND conditionData IS NULL")),
             QStringLiteral("1"));
    // Saving again replaces the name and the conditions under the same code.
    QVERIFY(dbLabelDefine::saveLabelIndicatorInfos(QStringLiteral("U1"), QStringLiteral("自选2"), QStringLiteral("0"), {&d}));
    // Joins the name with the number of rows: "自选2" followed by 1. This checks in one query that
    // the name was replaced and that no second row was added for the code.
    QCOMPARE(workText(QStringLiteral("SELECT labelName || COUNT(*) FROM holderLabelMT WHERE labelCode = 'U1'")), QStringLiteral("自选21"));
    QCOMPARE(workText(QStringLiteral("SELECT COUNT(*) FROM holderLabelConditionsTable WHERE labelCode = 'U1'")), QStringLiteral("1"));
    // Deleting removes the assignments of every stock.
    QVERIFY(workRun(QStringLiteral("INSERT INTO holderLabelDetailTable (stockCode, holderId, labelCode) VALUES ('000001', 1, 'U1'), "
                                   "('200001', 1, 'U1')")));
    QVERIFY(dbLabelDefine::deleteLabelInfo(QStringLiteral("U1")));
    // Counts can't be negative, so a sum of 0 proves that the label, its conditions and its
    // assignments for both stocks are all gone.
    QCOMPARE(workText(QStringLiteral("SELECT (SELECT COUNT(*) FROM holderLabelMT WHERE labelCode = 'U1') + (SELECT COUNT(*) FROM "
                                     "holderLabelConditionsTable WHERE labelCode = 'U1') + (SELECT COUNT(*) FROM "
                                     "holderLabelDetailTable WHERE labelCode = 'U1')")),
             QStringLiteral("0"));
    const auto options = dbLabelDefine::getProjectList(QStringLiteral("11"));
    QCOMPARE(options.size(), 5);
    // These options are owned by the caller as well and have to be freed here.
    qDeleteAll(options);
}

void TestLabelsEngine::startDialogChecks_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<int>("count");
    // The number of files and the agreement of their kinds are separate answers: t1 with t5 passes
    // as one kind, t1 with t3 does not, and both cases count two files.
    QTest::addColumn<bool>("oneKind");
    QTest::newRow("none") << QStringList{} << 0 << false;
    QTest::newRow("t1 and t5") << QStringList{"t1", "t5"} << 2 << true;
    QTest::newRow("t1 and t3") << QStringList{"t1", "t3"} << 2 << false;
    QTest::newRow("t5 and NA only") << QStringList{"t5", "NA"} << 2 << false;
}

void TestLabelsEngine::startDialogChecks()
{
    QFETCH(QStringList, kinds);
    QFETCH(int, count);
    QFETCH(bool, oneKind);
    // Each kind gets its own date, so a case can list at most as many kinds as there are dates in
    // kDates.
    for (int i = 0; i < kinds.size(); ++i)
        QVERIFY(addDate(kDates.at(i), kStock, kinds.at(i)));
    // Were this file counted, the empty case would give 1 instead of 0, and the t3 would spoil the
    // t1 and t5 case, which has to stay one kind.
    QVERIFY(addDate(kDates.at(4), QStringLiteral("200001"), QStringLiteral("t3"))); // another stock
    dbMateHolderLabelPop checks;
    QCOMPARE(checks.checkFilesCount(), count);
    QCOMPARE(checks.checkAllFileType(), oneKind);
}

// The test class is declared in this source file, so the moc output has to be included below for
// its signals and slots to be compiled in.
LUMO_TEST_GUILESS_MAIN(TestLabelsEngine)
#include "tst_labels_engine.moc"
