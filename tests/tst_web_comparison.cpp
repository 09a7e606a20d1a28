// The comparison analysis in the real web view over a seeded company database: the tile opens
// the comparison tab; the trend table shows what the query gives and its chart what was sent
// (read back from the chart page); holder class, price adjustment, data labels, ranges, quick
// picks and the count label; the one-click comparisons with their checks and tab reuse; both
// Excel exports read back through the xlsx layer; the average-holding tab with its chart.
#include "fixtures/companydb.h"
#include "fixtures/comparefixtures.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholdercompare.h"
#include "app/mainwindow.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "forms/builtinpages.h"
#include "forms/compare/avgcountperaccountformio.h"
#include "forms/compare/avgcountperaccountformio_analyze.h"
#include "forms/compare/holdercompareformio.h"
#include "forms/compare/holdercompareformio_analyze.h"
#include "forms/compareopeners.h"
#include "platform/webview/webaxwidget.h"
#include "platform/xlsx/xlsxdocument.h"
#include "platform/xlsx/xlsxworksheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEnginePage>

namespace {

using testutil::waitFor;

// Becomes g_appConfig->currentStockCode in initTestCase, before the data is seeded and the first
// page is built.
const QString kStock = QStringLiteral("000001");
// Year first and zero-padded, so the tests can take the year of a date with left(4) or startsWith
// and compare dates as plain text.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// What the drawn chart holds: title, categories, and per series its name, data and label switch.
const char kChartData[] = R"(
(function () {
    var el = document.getElementById('main');
    var chart = el && window.echarts ? echarts.getInstanceByDom(el) : null;
    if (!chart) return null;
    var o = chart.getOption();
    return JSON.stringify({
        title: o.title[0].text,
        x: o.xAxis[0].data,
        names: o.series.map(function (s) { return s.name; }),
        data: o.series.map(function (s) { return s.data.map(function (v) { return String(v); }); }),
        labels: o.series.map(function (s) { return !!(s.label && s.label.show); })
    });
})()
)";

// A value that is not an array gives an empty list, and an element that is not a string gives an
// empty string. That is why the chart script turns every data point into text with String(v)
// before it sends it.
QStringList strings(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        out << v.toString();
    return out;
}

// An empty Seeded is the failure result of seedCompany; initTestCase notices it because it expects
// 45 dates.
struct Seeded
{
    QStringList recent; // newest first: d0 .. d5
    QStringList all;    // every date, newest first
};

// Six register dates of the last thirty months and 39 quarter ends of 2010 to 2019.
Seeded seedCompany()
{
    Seeded s;
    const QDate today = QDate::currentDate();
    // The dates hang on today because the quick picks count back from today. The steps are uneven
    // so that each of the first three picks takes in one date more than the one before: two,
    // three, then four.
    const QList<QDate> recent = {today.addDays(-10), today.addMonths(-2), today.addMonths(-5),
                                 today.addMonths(-10), today.addMonths(-20), today.addMonths(-30)};
    for (int i = 0; i < recent.size(); ++i) {
        fixtures::CompareDate d;
        d.date = recent.at(i).toString(kDateFormat);
        // d2 has few holders: its combined register counts as "CB", the others as "CA".
        d.holders = i == 2 ? 12 : 75;
        d.controlling = 2;
        d.fileTypes = QStringList{"CA/CB"};
        // Falls by 1000 per date, so neighbouring rows differ: d0 has 1234567 accounts, d1
        // 1233567. A row or chart point shifted by one would not match.
        d.totalAccountCount = 1234567 - i * 1000;
        // Too large for 32 bits, hence LL. With d0's accounts it gives the average holding
        // 9876543210 / 1234567 = 8000.006, shown as "8,000".
        d.totalCount = 9876543210LL;
        // d1 stores null here, not 0. The tests use this row for "--" in both tables and for the
        // gap in the institution chart.
        d.organizationAccountCount = i == 1 ? QVariant() : QVariant(4567 + i);
        // For d0 the average per institution is 1000000000 / 4567 = 218962.1, shown as "218,962".
        d.organizationHoldingCount = 1000000000LL + i;
        d.naturalPersonAccountCount = 1230000 - i * 1000;
        // For d0 the average per natural person is 8876543210 / 1230000 = 7216.7, which must be
        // rounded up to "7,217"; cutting off the decimals would give 7,216.
        d.naturalPersonHoldingCount = 8876543210LL;
        // Three decimals on purpose: the table shows two, so 12.346 must become "12.35%" and
        // 87.654 below must become "87.65%".
        d.organizationHoldingRatio = 12.346;
        d.naturalPersonHoldingRatio = 87.654;
        d.controllingHolderHoldingCount = 3000000000LL;
        // d1 and d2 keep all three price fields unset. d1 serves the gap in the chart, d2 the "--"
        // in the exported price column.
        if (i != 1 && i != 2) {
            // The three prices of a date are different, so a switch of the adjustment shows: d0
            // has 12.5 unadjusted, 11.5 forward and 30.25 backward.
            d.price = 12.5 + i;
            d.forwardPrice = 11.5 + i;
            d.backwardPrice = 30.25 + i;
        }
        if (!fixtures::seedCompareDate(d))
            return {};
        s.recent << d.date;
    }
    QStringList old;
    for (int k = 0; k < 39; ++k) {
        fixtures::CompareDate d;
        // The day before the first day of the next quarter. k = 0 gives 2010-04-01 less one day,
        // 2010-03-31; k = 38 gives 2019-09-30.
        d.date = QDate(2010, 1, 1).addMonths(3 * (k + 1)).addDays(-1).toString(kDateFormat);
        d.holders = 3;
        d.fileTypes = QStringList{"t1"};
        // The oldest date has 300 accounts and 30000 shares, an average of exactly 100.
        // Institution and natural person figures stay unset, so their columns show "--" for these
        // dates.
        d.totalAccountCount = 300 + k;
        d.totalCount = 30000;
        if (!fixtures::seedCompareDate(d))
            return {};
        // The loop runs forward in time; prepending turns the list newest first, the order of the
        // table.
        old.prepend(d.date);
    }
    // Joined without sorting. The result is newest first because the oldest recent date, thirty
    // months back, lies after 2019-09-30.
    s.all = s.recent + old;
    return s;
}

} // namespace

// The tests share one database and one comparison tab at index 0, which is built once in
// initTestCase. cleanup closes extra tabs and resets the date range, but not the holder class,
// price adjustment, data labels or ticks, so a test that changes those has to put them back or set
// what it needs itself.
class TestWebComparison : public QObject, testutil::CompanyPagesTest
{
    Q_OBJECT
    Seeded m_dates;

    // Reads the live chart in the page, not what the C++ side meant to send. While no chart is
    // drawn the script returns null and the result is an empty object, so callers can poll it.
    QJsonObject chart(QWidget *page)
    {
        auto *view = page->findChild<WebAxWidget *>("axWidget");
        const QVariant v = testutil::runScript(view, QString::fromLatin1(kChartData));
        return QJsonDocument::fromJson(v.toString().toUtf8()).object();
    }
    // Waits until the chart shows n dates; false after the time-out.
    bool chartHas(QWidget *page, int n)
    {
        // A page without a chart counts as 0 dates, so n must be above 0 for the wait to mean
        // anything.
        return waitFor([&] { return chart(page).value("x").toArray().size() == n; });
    }

    // Relies on the comparison staying tab 0; cleanup deletes from index 1 up for this reason.
    holderCompareFormIO *frame() { return qobject_cast<holderCompareFormIO *>(m_tabs->widget(0)); }
    holderCompareFormIO_Analyze *trend() { return frame()->page(); }
    // Both the trend page and the average-holding page name their table twCompareList, so this
    // works for either.
    QTableWidget *table(QWidget *page) { return page->findChild<QTableWidget *>("twCompareList"); }
    // Looks in column 1, as column 0 holds the check boxes. The result is -1 for a date outside
    // the current range, so tests that tick rows by date must have those dates in the table.
    int rowOf(const QString &date)
    {
        QTableWidget *t = table(trend());
        for (int i = 0; i < t->rowCount(); ++i)
            if (t->item(i, 1)->text() == date)
                return i;
        return -1;
    }
    QCheckBox *box(int row) { return qobject_cast<QCheckBox *>(table(trend())->cellWidget(row, 0)); }
    // Leaves exactly the rows of these dates checked (by hand, as a user clicks them).
    void checkOnly(const QStringList &dates)
    {
        // The select-all box is off when just some rows are ticked, and a click would then tick
        // everything. It is therefore brought to the checked state first, from where one more
        // click clears all rows. Real clicks are used so that the page's own handlers run.
        auto *all = trend()->findChild<QCheckBox *>("cbxSelectAll");
        if (!all->isChecked())
            all->click();
        all->click(); // everything unchecked
        for (const QString &date : dates)
            box(rowOf(date))->click();
    }
    void showAllDates(QWidget *page) { page->findChild<QToolButton *>("btnAllDate")->click(); }
    QString label(QWidget *page, const char *name) { return page->findChild<QLabel *>(name)->text(); }
    // The comparison yields 0 or 1, so the sum is the number of tabs with exactly this title,
    // spaces included.
    int countTabs(const QString &title)
    {
        int n = 0;
        for (int i = 0; i < m_tabs->count(); ++i)
            n += m_tabs->tabText(i) == title;
        return n;
    }

private slots:
    void initTestCase()
    {
        // The order matters: the database must be open before it is seeded, and the stock code,
        // the dates and the registered pages must be in place before the tab is built, because the
        // page fills its table from them.
        QString error;
        QVERIFY2(openCompanyDatabase(false, &error), qPrintable(error));
        g_appConfig->currentStockCode = kStock;
        m_dates = seedCompany();
        // 6 recent dates and 39 quarter ends. A failed insert returns an empty Seeded and stops
        // the run here.
        QCOMPARE(m_dates.all.size(), 45);
        // A static switch, set before the first comparison page exists.
        holderCompareFormIO::setStockPriceRequestEnabled(false);
        registerBuiltInPages();
        QVERIFY(showTabs(QSize(1200, 950), [this] {
            m_tabs->addTab(new holderCompareFormIO(m_tabs), QStringLiteral("    股东对比分析"));
        }));
    }
    void cleanupTestCase() { closeCompany(); }
    // Starts each test with no recorded messages, so the check in cleanup speaks about that test
    // alone.
    void init() { m_prompts->clear(); }
    void cleanup()
    {
        // The openers registered in oneClickOpens hold references to that test's local variables
        // and must not outlive it. oneClickChecks also needs them absent. They are removed before
        // the check below, since a failing QVERIFY2 leaves the function at once.
        CompareOpeners::registerTwoPeriod(nullptr);
        CompareOpeners::registerMultiPeriod(nullptr);
        CompareOpeners::registerLinked(nullptr);
        QVERIFY2(m_prompts->messages.isEmpty(), "a message nobody checked");
        // Deleting a page takes its tab out of the widget, so the next one moves down to index 1
        // and the loop ends with the comparison tab alone.
        while (m_tabs->count() > 1)
            delete m_tabs->widget(1);
        m_tabs->setCurrentIndex(0);
        showAllDates(trend());
    }

    // The table lists every register date with the figures of the query; the chart shows the
    // accounts and the close prices, oldest first, with gaps where no price is stored.
    void tableAndChart()
    {
        holderCompareFormIO_Analyze *page = trend();
        QTableWidget *t = table(page);
        QCOMPARE(t->rowCount(), 45);
        QStringList dates;
        for (int i = 0; i < t->rowCount(); ++i)
            dates << t->item(i, 1)->text();
        QCOMPARE(dates, m_dates.all);
        const QString d0 = m_dates.recent.at(0);
        const int r0 = rowOf(d0), r1 = rowOf(m_dates.recent.at(1));
        QStringList row0, row1;
        // Starts at 1 to skip the check boxes, so entry n of the lists is column n + 1: value(3)
        // below is the institution count in column 4, value(7) the price in column 8.
        for (int c = 1; c < 9; ++c) {
            row0 << t->item(r0, c)->text();
            row1 << t->item(r1, c)->text();
        }
        QCOMPARE(row0, QStringList({d0, "1,234,567", "8,000", "4,567", "12.35%", "1,230,000", "87.65%", "12.50"}));
        QCOMPARE(row1.value(3), QString("--"));
        QCOMPARE(row1.value(7), QString("--"));
        // A missing figure is centred and has no tooltip; a real one is right aligned and repeats
        // its text as the tooltip.
        QCOMPARE(t->item(r1, 4)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(t->item(r0, 8)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(t->item(r0, 2)->toolTip(), QString("1,234,567"));
        QVERIFY(t->item(r1, 4)->toolTip().isEmpty());
        QCOMPARE(label(page, "lblSelectCountInfo"), QStringLiteral("（已选 0 期，最多可选 40 期）"));

        // The chart is drawn in the web page after the table is filled, so it has to be waited for
        // before it is read.
        QVERIFY(chartHas(page, 45));
        const QJsonObject c = chart(page);
        QStringList oldestFirst = m_dates.all;
        // The table runs newest first, the time axis oldest first. In the chart d0 is therefore
        // point 44 of 0 to 44, and d1 is point 43.
        std::reverse(oldestFirst.begin(), oldestFirst.end());
        QCOMPARE(strings(c.value("x")), oldestFirst);
        QCOMPARE(c.value("title").toString(),
                 QStringLiteral("从") + oldestFirst.first() + QStringLiteral("期 到 ") + d0 + QStringLiteral("期  股东趋势情况分析"));
        const QStringList bars = strings(c.value("data").toArray().at(0));
        const QStringList prices = strings(c.value("data").toArray().at(1));
        // The bars are the total account counts: 1234567 for d0 at the right end, 300 for
        // 2010-03-31 at the left.
        QCOMPARE(bars.last(), QString("1234567"));
        QCOMPARE(bars.first(), QString("300"));
        QCOMPARE(prices.last(), QString("12.5"));
        QCOMPARE(prices.at(43), QString("-")); // d1 has no price: a gap
        const QJsonObject back = testutil::chartReadBack(page->findChild<WebAxWidget *>("axWidget"));
        QCOMPARE(back.value("types").toArray(), QJsonArray({"bar", "line"}));
        QCOMPARE(back.value("axisIndex").toInt(), 1);

        // The pictures are saved for a person to look at and are not compared. Waiting for the
        // chart to finish keeps a half-drawn one out of them.
        QVERIFY(testutil::waitForChartFinished(page->findChild<WebAxWidget *>("axWidget")));
        QVERIFY(m_tabs->grab().save(testutil::outputDir("comparison") + "/trend.png"));
        auto *area = frame()->findChild<QScrollArea *>("scrollArea");
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        // Lets the event loop handle the scrolling before the picture is taken.
        QTest::qWait(50);
        QVERIFY(m_tabs->grab().save(testutil::outputDir("comparison") + "/trend_table.png"));
        // The tab is shared with the following tests, so the scroll position is put back.
        area->verticalScrollBar()->setValue(0);
    }

    // The chart follows the holder class, the price adjustment and the data labels.
    void chartChoices()
    {
        holderCompareFormIO_Analyze *page = trend();
        QVERIFY(chartHas(page, 45));
        auto *type = page->findChild<QComboBox *>("cbxSelectType");
        QCOMPARE(type->count(), 3);
        type->setCurrentText(QStringLiteral("机构股东"));
        // The last point is d0, so its stored institution count of 4567 shows that the new series
        // has arrived. The wait is needed because the page redraws after the call returns.
        QVERIFY(waitFor([&] { return strings(chart(page).value("data").toArray().at(0)).last() == "4567"; }));
        // d1 stored no institution count: a gap; the legend still reads "户数".
        QCOMPARE(strings(chart(page).value("data").toArray().at(0)).at(43), QString("-"));
        QCOMPARE(strings(chart(page).value("names")), QStringList({"户数", "收盘价（元）"}));
        type->setCurrentText(QStringLiteral("自然人股东"));
        QVERIFY(waitFor([&] { return strings(chart(page).value("data").toArray().at(0)).last() == "1230000"; }));
        // Back to all holders, so later tests find the page as it was.
        type->setCurrentText(QStringLiteral("全部股东"));

        // Each pair is a radio button and the price of d0 it must show. The unadjusted price comes
        // last, which leaves the page in its starting state.
        const QList<QPair<const char *, QString>> modes = {
            {"rdoBefRepairQuities", "11.5"}, {"rdoAftRepairQuities", "30.25"}, {"rdoNoRepairQuities", "12.5"}};
        for (const auto &mode : modes) {
            page->findChild<QRadioButton *>(mode.first)->click();
            QVERIFY2(waitFor([&] { return strings(chart(page).value("data").toArray().at(1)).last() == mode.second; }),
                     mode.first);
            // The table has to follow the same switch. Row 0 is d0 and shows two decimals, so 11.5
            // is expected as "11.50".
            QCOMPARE(table(page)->item(0, 8)->text(), QString::number(mode.second.toDouble(), 'f', 2));
        }

        page->findChild<QRadioButton *>("rdoShowDatas")->click();
        // One entry per series: the bars and the price line switch their labels together.
        QVERIFY(waitFor([&] { return chart(page).value("labels").toArray() == QJsonArray({true, true}); }));
        QVERIFY(page->findChild<QLabel *>("lblShowDataInfo")->styleSheet().contains("rgb(255,0,0)"));
        QVERIFY(testutil::waitForChartFinished(page->findChild<WebAxWidget *>("axWidget")));
        QVERIFY(m_tabs->grab().save(testutil::outputDir("comparison") + "/trend_labels.png"));
        // Turns the labels off again for the tests that follow, and checks that both series obey.
        page->findChild<QRadioButton *>("rdoNoShowDatas")->click();
        QVERIFY(waitFor([&] { return chart(page).value("labels").toArray() == QJsonArray({false, false}); }));
        QVERIFY(page->chartScript().startsWith("renderLineChart(\""));
    }

    // Year buttons, oldest year left; a year shows its dates; a first date after the last is refused.
    void ranges()
    {
        holderCompareFormIO_Analyze *page = trend();
        QStringList years;
        // The dates run newest first, so the years do too: years.at(0) is the newest. The quarter
        // ends of 2010 to 2019 make sure there are more than three.
        for (const QString &d : m_dates.all)
            if (!years.contains(d.left(4)))
                years << d.left(4);
        auto *year1 = page->findChild<QToolButton *>("btnYear1");
        auto *year3 = page->findChild<QToolButton *>("btnYear3");
        // Button 3 carries the newest year and button 1 the third newest, so the row of buttons
        // reads from old to new.
        QCOMPARE(year3->text(), years.at(0));
        QCOMPARE(year1->text(), years.at(2));
        year1->click();
        QStringList ofYear;
        for (const QString &d : m_dates.all)
            if (d.startsWith(years.at(2)))
                ofYear << d;
        QTableWidget *t = table(page);
        QCOMPARE(t->rowCount(), ofYear.size());
        QCOMPARE(t->item(0, 1)->text(), ofYear.first());
        QVERIFY(chartHas(page, ofYear.size()));

        auto *from = page->findChild<QComboBox *>("cbxDateFrom");
        auto *to = page->findChild<QComboBox *>("cbxDateTo");
        // The date boxes list newest first, so the next index is an older date and the end would
        // lie before the start. The page answers with I0005 and leaves the table as it was.
        to->setCurrentIndex(from->currentIndex() + 1);
        QCOMPARE(m_prompts->codes(), QStringList({"I0005"}));
        QCOMPARE(t->rowCount(), ofYear.size());
        m_prompts->clear();
        // Equal dates are one row.
        to->setCurrentIndex(from->currentIndex());
        QCOMPARE(t->rowCount(), 1);
        QVERIFY(chartHas(page, 1));
    }

    // Quick picks check the rows of their period; the label turns red above 40.
    void quickPicksAndCount()
    {
        holderCompareFormIO_Analyze *page = trend();
        auto *picks = page->findChild<QComboBox *>("cbxRangeInfo");
        const QDate today = QDate::currentDate();
        // Each pair is a list index and the number of rows it must tick, counted from the newest:
        // index 1 takes d0 and d1, index 2 adds d2, index 3 adds d3.
        const QList<QPair<int, int>> expected = {{1, 2}, {2, 3}, {3, 4}};
        for (const auto &pick : expected) {
            picks->setCurrentIndex(pick.first);
            // The cast gives both sides the same type, which QCOMPARE demands.
            QCOMPARE(page->selectedCount(), qint64(pick.second));
        }
        picks->setCurrentIndex(4);
        // Counted at run time, because how many of the six dates fall in the current year depends
        // on the day the test runs. It can be 0 in early January.
        int thisYear = 0;
        for (const QString &d : m_dates.recent)
            thisYear += d.startsWith(QString::number(today.year()));
        QCOMPARE(page->selectedCount(), qint64(thisYear));
        // A refill keeps the quick pick.
        page->findChild<QRadioButton *>("rdoBefRepairQuities")->click();
        QCOMPARE(page->selectedCount(), qint64(thisYear));
        page->findChild<QRadioButton *>("rdoNoRepairQuities")->click();
        picks->setCurrentIndex(0);
        QCOMPARE(page->selectedCount(), qint64(0));

        auto *all = page->findChild<QCheckBox *>("cbxSelectAll");
        all->click();
        QCOMPARE(page->selectedCount(), qint64(45));
        QVERIFY(label(page, "lblSelectCountInfo").contains("<font color='red'> 45 </font>"));
        // 45 less 5 leaves 40, exactly the limit, which is still allowed and shown without red.
        for (int row = 0; row < 5; ++row)
            box(row)->click();
        QCOMPARE(label(page, "lblSelectCountInfo"), QStringLiteral("（已选 40 期，最多可选 40 期）"));
        // One unticked row is enough to turn the select-all box off.
        QVERIFY(!all->isChecked());
        // Row 0 was unticked in the loop, so this click ticks it again: 41, one above the limit,
        // and both numbers turn red.
        box(0)->click();
        QCOMPARE(label(page, "lblSelectCountInfo"),
                 QStringLiteral("（已选<font color='red'> 41 </font>期，最多可选<font color='red'> 40 </font>期）"));
        // With 41 rows ticked the select-all box is off, so the first click ticks all 45 and the
        // second clears them.
        all->click();
        all->click();
        QCOMPARE(page->selectedCount(), qint64(0));
    }

    // The checks of the one-click buttons, in their order.
    void oneClickChecks()
    {
        // Counts the recorded presses of one button by its name in the usage table.
        const auto uses = [](const QString &name) {
            return fixtures::workText("SELECT COUNT(*) FROM buriedPointTable WHERE clickButtonName = ?", {name}).toInt();
        };
        // The table is shared by the whole run, so the end of the test compares with these
        // starting values rather than with fixed counts.
        const int compares = uses(QStringLiteral("股东对比分析--一键对比"));
        const int chains = uses(QStringLiteral("股东对比分析--一键环比"));
        holderCompareFormIO_Analyze *page = trend();
        auto *compare = page->findChild<QToolButton *>("btnMultiCompare");
        auto *linked = page->findChild<QToolButton *>("btnMultiCompareLinkRelative");
        // Nothing ticked gives E0012 from both buttons; a single date, further down, gives E0070.
        checkOnly({});
        compare->click();
        linked->click();
        QCOMPARE(m_prompts->codes(), QStringList({"E0012", "E0012"}));
        m_prompts->clear();
        checkOnly({m_dates.recent.at(0)});
        compare->click();
        linked->click();
        QCOMPARE(m_prompts->codes(), QStringList({"E0070", "E0070"}));
        m_prompts->clear();
        // 41 dates of three kinds: the limit is told before the kinds are looked at.
        page->findChild<QCheckBox *>("cbxSelectAll")->click();
        // 45 rows less 4 make 41, the smallest number above the limit of 40.
        for (int row = 0; row < 4; ++row)
            box(row)->click();
        QCOMPARE(page->selectedCount(), qint64(41));
        compare->click();
        linked->click();
        QCOMPARE(m_prompts->codes(), QStringList({"E0075", "E0075"}));
        m_prompts->clear();
        // "CA" against "CB": the question; cancel opens nothing.
        const QString d0 = m_dates.recent.at(0), d2 = m_dates.recent.at(2);
        checkOnly({d0, d2});
        // The answer has to be queued before the click, because the question is asked and answered
        // while the click is handled.
        m_prompts->answerNext(PROMPT_CANCEL);
        compare->click();
        QCOMPARE(m_prompts->codes(), QStringList({"Q0030"}));
        QVERIFY(m_prompts->messages.first().cancelIsDefault);
        QCOMPARE(m_tabs->count(), 1);
        m_prompts->clear();
        // OK while no two-period comparison is installed: the notice, no tab.
        m_prompts->answerNext(PROMPT_OK);
        compare->click();
        // The second message has an empty code, so it is recognised by its text. No opener is
        // installed at this point because cleanup of the tests before has set all three to null.
        QCOMPARE(m_prompts->codes(), QStringList({"Q0030", ""}));
        QVERIFY(m_prompts->messages.at(1).text.contains(QStringLiteral("尚未提供")));
        QCOMPARE(m_tabs->count(), 1);
        m_prompts->clear();
        // Neither the question nor the notice touches the ticks, so the user can go on from the
        // same choice.
        QCOMPARE(page->checkedDates(), QStringList({d0, d2}));
        // Every press is recorded, also one that a check stops.
        QCOMPARE(uses(QStringLiteral("股东对比分析--一键对比")), compares + 5);
        QCOMPARE(uses(QStringLiteral("股东对比分析--一键环比")), chains + 3);
    }

    // With the comparison pages installed: the right page with the dates newest first, and a
    // second press brings the open tab forward.
    void oneClickOpens()
    {
        holderCompareFormIO_Analyze *page = trend();
        // Each opener writes down its arguments here, so the test can check in the end which one
        // was called, how often and with what.
        QList<QStringList> calls;
        CompareOpeners::registerTwoPeriod([&](const QString &first, const QString &second, QTabWidget *tabs,
                                              const QString &group) -> QWidget * {
            calls << QStringList{"two", first, second, group};
            // A wrong tab widget yields no page, and the check of the tab title below would then
            // fail.
            return tabs == m_tabs ? new QLabel(QStringLiteral("两期")) : nullptr;
        });
        CompareOpeners::registerMultiPeriod([&](const QStringList &dates, QTabWidget *, const QString &group) -> QWidget * {
            calls << (QStringList{"multi", group} + dates);
            return new QLabel(QStringLiteral("多期"));
        });
        CompareOpeners::registerLinked([&](const QStringList &dates, QTabWidget *, const QString &group) -> QWidget * {
            calls << (QStringList{"linked", group} + dates);
            return new QLabel(QStringLiteral("环比"));
        });
        auto *compare = page->findChild<QToolButton *>("btnMultiCompare");
        auto *linked = page->findChild<QToolButton *>("btnMultiCompareLinkRelative");
        const QStringList &d = m_dates.recent;

        // Checked from the bottom up, listed from the top down.
        checkOnly({d.at(3), d.at(0)});
        compare->click();
        // Newest date first, whatever the order of ticking. The title is compared with its
        // trailing space, and the tooltip must be the same text.
        const QString two = QStringLiteral("【") + d.at(0) + QStringLiteral(" VS ") + d.at(3) + QStringLiteral("】 两期对比 ");
        QCOMPARE(m_tabs->tabText(m_tabs->currentIndex()), two);
        QCOMPARE(m_tabs->tabToolTip(m_tabs->currentIndex()), two);
        // Back to the trend page, so that the second press has to bring the open tab forward again
        // and the check of the current tab proves it did.
        m_tabs->setCurrentIndex(0);
        compare->click();
        QCOMPARE(countTabs(two), 1);
        QCOMPARE(m_tabs->tabText(m_tabs->currentIndex()), two);

        // d2 is left out on purpose: it counts as "CB" and would raise the question Q0030. d0, d3
        // and d4 are all "CA". Three dates lead to the multi-period page, and its title names just
        // the newest and the oldest.
        checkOnly({d.at(0), d.at(3), d.at(4)});
        compare->click();
        const QString multi = QStringLiteral("【") + d.at(0) + QStringLiteral(" ~ ") + d.at(4) + QStringLiteral("】 多期对比 ");
        QCOMPARE(m_tabs->tabText(m_tabs->currentIndex()), multi);

        checkOnly({d.at(0), d.at(3)});
        // The linked comparison accepts two dates as well and does not turn into the two-period
        // page.
        linked->click();
        const QString chain = QStringLiteral("【") + d.at(0) + QStringLiteral(" ~ ") + d.at(3) + QStringLiteral("】 多期环比 ");
        QCOMPARE(m_tabs->tabText(m_tabs->currentIndex()), chain);
        // The trend page, the two-period, the multi-period and the linked tab.
        QCOMPARE(m_tabs->count(), 4);

        // Three entries for four presses: the repeated two-period comparison reused its tab
        // without calling the opener again.
        QCOMPARE(calls, (QList<QStringList>{{"two", d.at(0), d.at(3), ""},
                                            {"multi", "", d.at(0), d.at(3), d.at(4)},
                                            {"linked", "", d.at(0), d.at(3)}}));
        QVERIFY(m_prompts->messages.isEmpty());
    }

    // The ticked rows go to the workbook as shown, newest first; the folder is remembered.
    void trendExport()
    {
        holderCompareFormIO_Analyze *page = trend();
        auto *from = page->findChild<QComboBox *>("cbxDateFrom");
        // Index 4 in the newest-first list is d4. With the end still at d0 the range holds five
        // rows, more than the two that are ticked, so the export shows whether it leaves the
        // others out.
        from->setCurrentIndex(4); // five rows: d0 .. d4
        QTableWidget *t = table(page);
        QCOMPARE(t->rowCount(), 5);
        const QStringList &d = m_dates.recent;
        checkOnly({d.at(0), d.at(2)});
        QTemporaryDir out;
        const QString path = out.filePath("trend.xlsx");
        // The older date comes first in the file name and in the sheet name, although the rows run
        // newest first.
        const QString name = holderCompareFormIO_Analyze::defaultExportFileName(d.at(2), d.at(0));
        QCOMPARE(name, QStringLiteral("【A股】") + d.at(2) + QStringLiteral("期 ~ ") + d.at(0) + QStringLiteral("期 对比分析.xlsx"));
        // Both answers are queued before the click: the path for the file dialog, then the reply
        // to the message I0016 after saving.
        m_prompts->chooseNext(path);
        m_prompts->answerNext(PROMPT_CANCEL); // "确    定": leave the file closed
        page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList({"I0016"}));
        QCOMPARE(m_prompts->fileDialogs.first().caption, QStringLiteral("导出股东分组统计信息文件"));
        // No folder is remembered yet, so the dialog starts in the documents folder.
        QCOMPARE(m_prompts->fileDialogs.first().dir, getDocumentsFolderPath() + "/" + name);

        Xlsx::Document in(path);
        QCOMPARE(in.sheetNames(), QStringList({d.at(2) + QStringLiteral("期~") + d.at(0) + QStringLiteral("期 对比分析")}));
        QStringList header;
        // Workbook columns count from 1 and the check box column is dropped, so sheet column c
        // matches table column c. The header is row 1 and the data starts in row 2.
        for (int c = 1; c <= 8; ++c)
            header << in.read(1, c).toString();
        QCOMPARE(header, holderCompareFormIO_Analyze::tableHeaders().mid(1));
        QVERIFY(in.cellAt(1, 5).format().textWrap());
        QCOMPARE(in.rowHeight(1), 30.0);
        QCOMPARE(in.read(2, 1).toString(), d.at(0));
        QCOMPARE(in.read(3, 1).toString(), d.at(2));
        // Just the two ticked rows are written, not the five in the table.
        QVERIFY(in.read(4, 1).isNull());
        // Figures are numbers: whole ones in the thousands format, the price with its two decimals.
        QCOMPARE(in.cellAt(2, 2).cellType(), Xlsx::CellType::Number);
        QCOMPARE(in.read(2, 2).toLongLong(), 1234567);
        QCOMPARE(in.cellAt(2, 2).format().numberFormat(), QString("#,##0"));
        QCOMPARE(in.cellAt(2, 8).cellType(), Xlsx::CellType::Number);
        QCOMPARE(in.read(2, 8).toDouble(), 12.5);
        QCOMPARE(in.cellAt(2, 8).format().numberFormat(), QString("#,##0.00"));
        // A missing price stays the text "--", centred as in the table, while real figures are
        // right aligned.
        QCOMPARE(in.read(3, 8).toString(), QString("--")); // d2 has no price
        QCOMPARE(in.cellAt(3, 8).format().horizontalAlignment(), Xlsx::Format::AlignHCenter);
        QCOMPARE(in.cellAt(2, 8).format().horizontalAlignment(), Xlsx::Format::AlignRight);
        QCOMPARE(in.cellAt(2, 1).format().horizontalAlignment(), Xlsx::Format::AlignHCenter);
        const QList<double> widths = {12.71, 15.71, 18.71, 14.71, 15.71, 14.71, 15.71, 12.71};
        for (int c = 0; c < widths.size(); ++c)
            QCOMPARE(in.columnWidth(c + 1), widths.at(c));
        // The folder of the chosen file is stored under the key "1", with a slash at the end.
        QCOMPARE(dbholderCompare().getFileUrl("1"), out.path() + "/");

        // The next export starts in that folder; a workbook that cannot be written is reported.
        m_prompts->clear();
        // The folder in this path does not exist, so saving fails and I0038 must appear in place
        // of I0016.
        m_prompts->chooseNext(out.filePath("missing-folder/trend.xlsx"));
        page->findChild<QToolButton *>("btnExportExcel")->click();
        // The caption is a different one once a folder is remembered.
        QCOMPARE(m_prompts->fileDialogs.first().caption, QStringLiteral("导出股东分期统计信息文件"));
        QCOMPARE(m_prompts->fileDialogs.first().dir, out.path() + "/" + name);
        QCOMPARE(m_prompts->codes(), QStringList({"I0038"}));
        m_prompts->clear();

        // Nothing ticked: nothing asked.
        checkOnly({});
        page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList({"E0012"}));
        QVERIFY(m_prompts->fileDialogs.isEmpty());
        m_prompts->clear();
        // Forgets the folder, which vanishes with the temporary directory at the end of this test.
        // The average-holding export resets the same key.
        QVERIFY(dbholderCompare().updateFileUrl(QString(), "1"));
    }

    // "户均持股分析" opens one tab and selects it again; its table, chart and export.
    void averageHoldingTab()
    {
        auto *open = trend()->findChild<QToolButton *>("btnAccountAvgAnalyze");
        open->click();
        QCOMPARE(m_tabs->count(), 2);
        QCOMPARE(m_tabs->tabText(1), QStringLiteral("户均持股分析"));
        QCOMPARE(m_tabs->tabToolTip(1), QStringLiteral("户均持股分析"));
        QCOMPARE(m_tabs->currentIndex(), 1);
        // Leaves the new tab first, so that the second press must select it again rather than add
        // another.
        m_tabs->setCurrentIndex(0);
        open->click();
        QCOMPARE(m_tabs->count(), 2);
        QCOMPARE(m_tabs->currentIndex(), 1);
        auto *frame = qobject_cast<avgCountPerAccountFormIO *>(m_tabs->widget(1));
        QVERIFY(frame);
        avgCountPerAccountFormIO_analyze *page = frame->page();

        QTableWidget *t = table(page);
        QCOMPARE(t->rowCount(), 45);
        QStringList row0, row1, oldRow;
        // This table has no check box column, so the date is in column 0 here, not in column 1.
        for (int c = 0; c < 6; ++c) {
            row0 << t->item(0, c)->text();
            row1 << t->item(1, c)->text();
            oldRow << t->item(44, c)->text();
        }
        const QStringList &d = m_dates.recent;
        QCOMPARE(row0, QStringList({d.at(0), "8,000", "1,000,000,000", "218,962", "8,876,543,210", "7,217"}));
        // Columns 2 and 3 of d1: the holding is known, but without an account count there is
        // nothing to divide by, so the average is "--".
        QCOMPARE(row1.mid(2, 2), QStringList({"1,000,000,001", "--"})); // no institution count
        QCOMPARE(oldRow, QStringList({"2010-03-31", "100", "--", "--", "--", "--"}));
        QCOMPARE(t->item(1, 3)->textAlignment(), int(Qt::AlignCenter));

        QVERIFY(chartHas(page, 45));
        QJsonObject c = chart(page);
        QCOMPARE(strings(c.value("names")), QStringList({"机构户均持股(股)", "自然人户均持股(股)"}));
        QCOMPARE(strings(c.value("data").toArray().at(0)).last(), QString("218962"));
        // The oldest date has no institution figures. This chart draws it as 0, unlike the price
        // line of the trend chart, which leaves a gap.
        QCOMPARE(strings(c.value("data").toArray().at(0)).first(), QString("0"));
        page->findChild<QComboBox *>("cbxSelectType")->setCurrentText(QStringLiteral("合计持股"));
        // value(0) gives an empty string while the list of names is empty, so the wait can go on
        // until the new chart is there.
        QVERIFY(waitFor([&] { return strings(chart(page).value("names")).value(0) == QStringLiteral("机构合计持股(股)"); }));
        QCOMPARE(strings(chart(page).value("data").toArray().at(0)).last(), QString("1000000000"));
        QVERIFY(chart(page).value("title").toString().endsWith(QStringLiteral("合计持股分析")));
        // The choice between average and total changes the chart; the table keeps all its rows.
        QCOMPARE(t->rowCount(), 45);
        page->findChild<QRadioButton *>("rdoShowDatas")->click();
        QVERIFY(waitFor([&] { return chart(page).value("labels").toArray() == QJsonArray({true, true}); }));
        QVERIFY(testutil::waitForChartFinished(page->findChild<WebAxWidget *>("axWidget")));
        QVERIFY(m_tabs->grab().save(testutil::outputDir("comparison") + "/average.png"));

        // The range start and end from the date boxes; every row of the table, the range end first.
        page->findChild<QComboBox *>("cbxDateFrom")->setCurrentIndex(4);
        QCOMPARE(t->rowCount(), 5);
        QVERIFY(chartHas(page, 5));
        QTemporaryDir out;
        const QString path = out.filePath("average.xlsx");
        m_prompts->chooseNext(path);
        m_prompts->answerNext(PROMPT_CANCEL);
        page->findChild<QToolButton *>("btnExportExcel")->click();
        QCOMPARE(m_prompts->codes(), QStringList({"I0016"}));
        QCOMPARE(m_prompts->fileDialogs.first().caption, QStringLiteral("导出分期统计户均持股情况文件"));
        // The newer date comes first here, the reverse of the trend export. The folder in front of
        // the name is left unchecked.
        QVERIFY(m_prompts->fileDialogs.first().dir.endsWith(
            QStringLiteral("/【A股】") + d.at(0) + QStringLiteral("期 ~ ") + d.at(4) + QStringLiteral("期 户均持股情况.xlsx")));
        Xlsx::Document in(path);
        QCOMPARE(in.sheetNames(), QStringList({d.at(0) + QStringLiteral("期~") + d.at(4) + QStringLiteral("期 户均持股")}));
        QCOMPARE(in.read(1, 6).toString(), QStringLiteral("自然人户均持股(股)"));
        QCOMPARE(in.read(2, 1).toString(), d.at(0));
        // Five data rows under the header: d0 in row 2 to d4 in row 6, and nothing after them. No
        // ticks are involved in this export.
        QCOMPARE(in.read(6, 1).toString(), d.at(4));
        QVERIFY(in.read(7, 1).isNull());
        // Row 3 is d1, whose missing average stays the text "--".
        QCOMPARE(in.read(3, 4).toString(), QString("--"));
        QCOMPARE(in.cellAt(3, 4).format().horizontalAlignment(), Xlsx::Format::AlignHCenter);
        // The average holding ("218,962" on the page) is a number in the thousands format.
        QCOMPARE(in.cellAt(2, 4).cellType(), Xlsx::CellType::Number);
        QCOMPARE(in.read(2, 4).toLongLong(), 218962);
        QCOMPARE(in.cellAt(2, 4).format().numberFormat(), QString("#,##0"));
        QCOMPARE(in.read(2, 5).toLongLong(), 8876543210LL);
        QCOMPARE(in.cellAt(2, 4).format().horizontalAlignment(), Xlsx::Format::AlignRight);
        QCOMPARE(in.columnWidth(1), 12.71);
        QCOMPARE(in.columnWidth(6), 18.71);
        m_prompts->clear();
        QVERIFY(dbholderCompare().updateFileUrl(QString(), "1"));
    }

    // The comparison tile opens the tab as tab 0 and records the use.
    void tileOpensComparison()
    {
        // Both static settings must be made before getInstance builds the window.
        MainWindow::setStartDelay(-1);
        MainWindow::setStartupRequestsEnabled(false);
        // Taken before the tile is used, so that the last check can ask for exactly one more
        // record.
        const QString uses = fixtures::workText("SELECT COUNT(*) FROM buriedPointTable WHERE clickButtonName = ?",
                                                {QStringLiteral("股东对比分析")});
        MainWindow *w = MainWindow::getInstance();
        w->doShareholdersComparisonAnalysis();
        QCOMPARE(w->tabs()->tabText(0), QStringLiteral("    股东对比分析"));
        auto *opened = qobject_cast<holderCompareFormIO *>(w->tabs()->widget(0));
        QVERIFY(opened);
        // A second comparison page, separate from the shared tab, over the same seeded database.
        QCOMPARE(table(opened->page())->rowCount(), 45);
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM buriedPointTable WHERE clickButtonName = ?",
                                    {QStringLiteral("股东对比分析")}),
                 QString::number(uses.toInt() + 1));
        delete w;
        // Objects handed to deleteLater wait for an event loop, which does not run again inside
        // this function. Sending the events by hand destroys them now, before cleanupTestCase
        // closes the database.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The moc include after it is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
LUMO_TEST_MAIN(TestWebComparison)
#include "tst_web_comparison.moc"
