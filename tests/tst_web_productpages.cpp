// The product view of a holder's tab in the real web view, against the local service emulator:
// a fund holder gets its base information (with the export), its holdings in the company's
// industry and its industry allocation chart; another product its base information, net value
// chart and holdings. The requests the tab sends, the guards of their replies, the empty states
// of a failing service and the hint of the attention degree.
#include "fixtures/companydb.h"
#include "fixtures/holderfixtures.h"
#include "fixtures/servicefaults.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "InterfaceHttps/lumogetfundbaseinfohttp.h"
#include "InterfaceHttps/lumogetfundholdindustryalllocationinfohttp.h"
#include "InterfaceHttps/lumogetfundholdindustrycompanylisthttp.h"
#include "InterfaceHttps/lumoproductinfohttp.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/DateHelpers.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "forms/holder/holderinfoformlo.h"
#include "forms/holder/holderinfoformlo_fundbaseinfo.h"
#include "forms/holder/holderinfoformlo_fundindustryconfiguration.h"
#include "forms/holder/holderinfoformlo_fundindustryholding.h"
#include "forms/holder/holderinfoformlo_productbaseinfo.h"
#include "forms/holder/holderinfoformlo_productholding.h"
#include "forms/holder/holderinfoformlo_productnetworthchart.h"
#include "framer/comwidgets.h"
#include "framer/servicenotice.h"
#include "platform/webview/webaxwidget.h"
#include "platform/xlsx/xlsxdocument.h"
#include "platform/xlsx/xlsxworksheet.h"
#include "app/dialogrunner.h"
#include "popForm/fundorgrangechartpopform.h"
#include "popForm/fundorgshareholdingdetailpopform.h"
#include "popForm/lumotooltip.h"
#include "serviceemulator.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEnginePage>

// Drives a holder's tab through its product button, then compares the widgets, the chart options
// read back by script and the requests the emulator recorded with known fixtures. initTestCase
// prepares the database, the fixed day and the emulator once; init resets what a test may change,
// and cleanup deletes the opened tabs. A test sets faults, the guard interval or the service
// address before the action that sends the requests, because the tab asks as soon as it is
// clicked. openProductView returns when the three pages stop waiting, which a guard that ran out
// also brings about. Drawing ends later than the replies, so chart checks wait again through
// drawnChart or waitForChartFinished.
Q_DECLARE_METATYPE(QCOM_FundBaseInfoItem *)
Q_DECLARE_METATYPE(QCOM_FundHoldIndustryInfoItem *)
Q_DECLARE_METATYPE(QList<QCOM_EachHoldIndustryInfoItem *>)
Q_DECLARE_METATYPE(QCOM_OrgProductInfoItem *)

namespace {

using emulator::Fault;
using emulator::ServiceEmulator;
using testutil::waitFor;

// These paths are relative to ServiceEmulator::CloudBase. Whoever sets a fault or looks up
// requests puts the base in front, and requests() cuts it off again before comparing.
const QString kFundCompanies = QStringLiteral("/analyze/getFundHoldIndustryCompanyList");
const QString kFundAllocation = QStringLiteral("/analyze/getFundHoldIndustryAllLocationInfo");
const QString kFundBase = QStringLiteral("/analyze/getFundBaseInfo");
const QString kProduct = QStringLiteral("/analyze/getProductInfo");

// Plain char pointers, so the Chinese names have to go through QString::fromUtf8 on use. The id
// has to equal the holderId of the rows written to fundProductInfoTable in initTestCase, since
// those rows give the holder its product.
struct Holder
{
    const char *cert;
    const char *name;
    const char *id;
};
// Holder 8 gets its security by an UPDATE in initTestCase, holders 9 and 10 by an INSERT. Changing
// an id here means changing it there too.
const Holder kFund{"C8", "李四基金", "8"};          // 110011 示范成长混合, 公募基金
const Holder kProductHolder{"C9", "王五", "9"};     // SX0002, 60 net values, 60 holdings
const Holder kZeroBaseHolder{"C10", "赵六", "10"}; // SX0003, first net value 0, no holdings

// Joins the fields in the order they were sent, without escaping, so a comparison also fixes the
// field order. A field sent without a value stays visible as "netValueCount=", which tells it from
// a field that was left out.
QString formText(const emulator::Request &r)
{
    QStringList pairs;
    for (const auto &f : r.form)
        pairs.append(f.first + "=" + f.second);
    return pairs.join("&");
}

QString cellText(QTableWidget *t, int row, int column)
{
    return testutil::cellText(t, row, column, QStringLiteral("<none>"));
}

} // namespace

// QObject has to stay the first base because moc requires it. m_tabs and m_prompts are not
// declared here; they come from CompanyPagesTest and are shared by all tests of the class.
class TestWebProductPages : public QObject, testutil::CompanyPagesTest
{
    Q_OBJECT
    ServiceEmulator *m_emulator = nullptr;
    // Address of a local port on which nobody listens, for the failure rows where the service
    // cannot be reached at all.
    QString m_deadUrl;

    // What the chart page of view holds once something is drawn.
    QJsonObject drawnChart(WebAxWidget *view, int series)
    {
        // Polls the page until it reports the expected number of series. A timeout is not reported
        // here: the last state read is returned, and the caller's comparison then fails with the
        // real values.
        QJsonObject chart;
        waitFor([&] {
            chart = testutil::chartReadBack(view);
            return chart.value("types").toArray().size() == series;
        });
        return chart;
    }
    // Reads the data of one series, counted from 0, out of the live chart instance, so the check
    // covers what the chart holds and not what was meant to be sent. The script returns text
    // because that is parsed back into a QJsonArray here; a result that is no JSON array comes
    // back as an empty one.
    QJsonArray seriesData(WebAxWidget *view, int index)
    {
        const QString script = QStringLiteral("JSON.stringify(echarts.getInstanceByDom(document.getElementById('main'))"
                                              ".getOption().series[%1].data)")
                                   .arg(index);
        return QJsonDocument::fromJson(testutil::runScript(view, script).toString().toUtf8()).array();
    }

    holderInfoFormLO *openTab(const Holder &h)
    {
        // addTab hands the page to the tab widget, so nobody deletes it by the returned pointer;
        // cleanup does so through m_tabs.
        auto *tab = new holderInfoFormLO(h.cert, QString::fromUtf8(h.name), "2025-12-31", h.id);
        m_tabs->addTab(tab, QStringLiteral("【%1】 股东信息 ").arg(QString::fromUtf8(h.name)));
        m_tabs->setCurrentWidget(tab);
        return tab;
    }
    // Opens the holder's product view and waits until its three pages have their replies.
    holderInfoFormLO *openProductView(const Holder &h, bool fund)
    {
        // The click creates the view and sends its requests, so everything that should affect them
        // must be set up before this helper is called.
        holderInfoFormLO *tab = openTab(h);
        tab->findChild<QToolButton *>("tBtnProduct_new")->click();
        // The base information page is tested for null first, as the view may not exist yet; the
        // other two pages are dereferenced once it does. With fund false the product pages are
        // watched instead, so the flag must match the view the tab really chooses, not the kind of
        // holder.
        auto done = [tab, fund] {
            if (fund)
                return tab->fundBaseInfoPage() && !tab->fundBaseInfoPage()->isWaiting()
                    && !tab->fundIndustryHoldingPage()->isWaiting()
                    && !tab->fundIndustryConfigurationPage()->isWaiting();
            return tab->productBaseInfoPage() && !tab->productBaseInfoPage()->isWaiting()
                && !tab->productNetWorthChartPage()->isWaiting() && !tab->productHoldingPage()->isWaiting();
        };
        // A timeout gives a warning and still returns the tab. The test goes on and fails at its
        // own check, with the warning above it in the log.
        if (!waitFor(done))
            qWarning("the product view did not get its replies");
        return tab;
    }
    QTableWidget *fundGrid(holderInfoFormLO *tab)
    {
        return tab->fundBaseInfoPage()->findChild<QTableWidget *>("twFundBaseInfo");
    }
    QTableWidget *industryTable(holderInfoFormLO *tab)
    {
        return tab->fundIndustryHoldingPage()->findChild<QTableWidget *>("twSameIndustryHolding");
    }
    QTableWidget *productGrid(holderInfoFormLO *tab)
    {
        return tab->productBaseInfoPage()->findChild<QTableWidget *>("twProductBaseInfo");
    }
    QTableWidget *holdingTable(holderInfoFormLO *tab)
    {
        return tab->productHoldingPage()->findChild<QTableWidget *>("twProductHolding");
    }
    void screenshot(holderInfoFormLO *tab, const char *area, const QString &file)
    {
        // A finished reply does not mean a finished picture, so the animation gets time to end
        // before the grab.
        QTest::qWait(300); // the last chart animation
        auto *scroll = tab->findChild<QScrollArea *>(area);
        // Grabbing the inner widget instead of the scroll area takes in the parts that are
        // scrolled out of view. QVERIFY leaves just this helper when saving fails; the failure is
        // recorded, but the calling test carries on.
        QVERIFY(scroll->widget()->grab().save(testutil::outputDir("productpages") + "/" + file));
    }
    // Gives the listed paths one and the same fault, which stays until init clears it. The error
    // code and text are filled in for every kind; the "refused" rows of failingService expect "no
    // data" back in the message.
    void setFaults(const QStringList &paths, Fault::Kind kind, int delayMs = 0)
    {
        Fault f;
        f.kind = kind;
        f.delayMs = delayMs;
        f.errorCode = QStringLiteral("error.00020");
        f.errorMsg = QStringLiteral("no data");
        for (const QString &p : paths)
            m_emulator->setFault(ServiceEmulator::CloudBase + p, f);
    }

private slots:
    void initTestCase()
    {
        // Q_DECLARE_METATYPE alone makes a type known at compile time. Registering it at run time
        // as well lets values of these types pass through queued connections and signal spies.
        qRegisterMetaType<QCOM_FundBaseInfoItem *>();
        qRegisterMetaType<QCOM_FundHoldIndustryInfoItem *>();
        qRegisterMetaType<QList<QCOM_EachHoldIndustryInfoItem *>>();
        qRegisterMetaType<QCOM_OrgProductInfoItem *>();
        QString error;
        // The database has to be open before the seeding and the SQL statements that follow; the
        // error text is handed to the test log if that fails.
        QVERIFY2(openCompanyDatabase(true, &error), qPrintable(error));
        g_appConfig->currentStockCode = fixtures::kHolderStock;
        g_appConfig->personId = "u1";
        // The service knows the listed company under its partner code.
        g_appConfig->specialCompanyMap.insert(fixtures::kHolderStock, {fixtures::kHolderStock, "600999"});
        QVERIFY(fixtures::seedHolderHistory());
        // The row of holder 8 must exist by now. An UPDATE that matches no row still succeeds, so
        // a missing one would show up much later, as a tab without the fund's code.
        QVERIFY(fixtures::workRun("UPDATE fundProductInfoTable SET securitycode = ?, securityname = ? WHERE holderId = 8",
                                  {"110011", QStringLiteral("示范成长混合")}));
        // One statement with two rows: the values fill the question marks from left to right,
        // account name, security name and type for holder 9 and then for holder 10. The codes
        // SX0002 and SX0003 must match the products in the emulator's fixtures.
        QVERIFY(fixtures::workRun(
            "INSERT INTO fundProductInfoTable (holderId, accountName, securitycode, securityname, securitytype) "
            "VALUES (9, ?, 'SX0002', ?, ?), (10, ?, 'SX0003', ?, ?)",
            {QStringLiteral("王五"), QStringLiteral("远航价值精选2号"), QStringLiteral("资管计划"), QStringLiteral("赵六"),
             QStringLiteral("远航稳健3号"), QStringLiteral("信托计划")}));
        // The fund's holding at the register date the first industry request carries.
        QVERIFY(fixtures::workRun(
            "INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, generalAccount, "
            "generalHoldingCount, totalCount, totalRatio, holderId) VALUES ('C8', ?, '2025-12-31', ?, 'GC8', 2000, 2000, 0, 8)",
            {QStringLiteral("李四基金"), fixtures::kHolderStock}));
        // Tests compare the complete list of recorded requests, so the tab's stock price requests
        // are switched off; one more entry would break the counts.
        holderInfoFormLO::setStockPriceRequestEnabled(false);
        // Report periods as on 2026-05-10: the latest quarter 2026-03-31, half-years from 2025-12-31.
        setReportPeriodToday(QDate(2026, 5, 10));

        // The emulator is a child of the test object and lives through all tests. Its faults and
        // its request log therefore carry over unless init clears them.
        m_emulator = new ServiceEmulator(this);
        QVERIFY(m_emulator->loadFixtures());
        QVERIFY(m_emulator->listen(0));
        // Port 0 lets the system pick a free port. The probe notes its number and closes again,
        // which leaves an address that refuses connections.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        // The number has to be read before close(), since a closed QTcpServer reports port 0.
        m_deadUrl = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
        probe.close();
        QVERIFY(showTabs(QSize(1200, 950)));
    }
    void cleanupTestCase()
    {
        // The null date takes the place of the fixed day, so that 2026-05-10 does not outlast this
        // class.
        setReportPeriodToday(QDate());
        closeCompany();
    }
    void init()
    {
        // Runs before every test function and every data row, so a test starts without prompts,
        // faults or requests left by the one before, even if that one stopped halfway.
        m_prompts->clear();
        m_emulator->clearFaults();
        m_emulator->clearRequests();
        // failingService may leave the dead address here and bShareShowsOtherProduct another stock
        // code, so both are set anew.
        g_appConfig->cloudApiUrl = m_emulator->cloudUrl();
        g_appConfig->currentStockCode = fixtures::kHolderStock;
        // 60 seconds is far above the emulator's answering time, which keeps the guard out of
        // tests that do not concern it. Tests of the guard lower it before they open a tab.
        holderInfoFormLO::setReplyGuardInterval(60000);
    }
    void cleanup()
    {
        // Deleting a page also takes it out of the tab widget, so index 0 is the next page each
        // time and the loop ends at zero. It runs after failed tests as well, so no tab with
        // pending requests reaches the next test.
        while (m_tabs->count() > 0)
            delete m_tabs->widget(0);
    }

    // What each first opening asks the service; a second opening asks nothing.
    void requests_data()
    {
        // Paths and forms may be listed in any order, because the test sorts both sides.
        QTest::addColumn<bool>("fund");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("forms");
        // The first opening asks for the latest quarter, 2026-03-31, with 2025-12-31 as the
        // quarter before. preDate is the register date, and holdingData=2000 is the count of the
        // holding row inserted for that date. The two industry requests differ in topNumber, 5 for
        // the ranking and 10 for the chart.
        QTest::newRow("fund")
            << true << QStringList{kFundBase, kFundCompanies, kFundAllocation}
            << QStringList{"securityCode=110011&securityName=示范成长混合",
                           "securityCode=110011&securityName=示范成长混合&stockCode=600999&industryStandard=2"
                           "&reportDate=2026-03-31&preReportDate=2025-12-31&preDate=2025-12-31&holdingData=2000&topNumber=5",
                           "securityCode=110011&securityName=示范成长混合&stockCode=600999&industryStandard=2"
                           "&reportDate=2026-03-31&preReportDate=2025-12-31&topNumber=10"};
        // The three pages ask the same path. One request limits the net values to 365, the other
        // two send both counts empty, which is why the same form is listed twice.
        QTest::newRow("other product")
            << false << QStringList{kProduct, kProduct, kProduct}
            << QStringList{"securityCode=SX0002&netValueCount=&stockCount=",
                           "securityCode=SX0002&netValueCount=&stockCount=",
                           "securityCode=SX0002&netValueCount=365&stockCount="};
    }
    void requests()
    {
        QFETCH(bool, fund);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, forms);
        holderInfoFormLO *tab = openProductView(fund ? kFund : kProductHolder, fund);
        QCOMPARE(tab->findChild<QStackedWidget *>("stackedWidget")->currentWidget()->objectName(),
                 QString(fund ? "page_Fund" : "page_product"));
        // All requests since init are collected, not just those to the expected paths, so an
        // unexpected request fails the test as well.
        QStringList sent;
        QStringList sentPaths;
        for (const emulator::Request &r : m_emulator->requests()) {
            sent.append(formText(r));
            sentPaths.append(r.path.mid(ServiceEmulator::CloudBase.size()));
        }
        // The order in which the requests reach the emulator is not fixed, so the lists are sorted
        // before they are compared. Duplicates stay in, which the three equal product paths need.
        sent.sort();
        sentPaths.sort();
        paths.sort();
        forms.sort();
        QCOMPARE(sentPaths, paths);
        QCOMPARE(sent, forms);

        // Back to the holder, then the product again: the pages stay, nothing is asked.
        tab->findChild<QToolButton *>("tBtnHolderInfo")->click();
        QCOMPARE(tab->findChild<QStackedWidget *>("stackedWidget")->currentIndex(), 0);
        tab->findChild<QToolButton *>("tBtnProduct_new")->click();
        // A request sent by mistake needs a moment to arrive; without the pause the count below
        // could be taken too early and pass.
        QTest::qWait(50);
        QCOMPARE(m_emulator->requests().size(), paths.size());
        // Pages of the stack: 0 is the holder's own view, 1 the other product, 2 the fund.
        QCOMPARE(tab->findChild<QStackedWidget *>("stackedWidget")->currentIndex(), fund ? 2 : 1);
    }

    // A fund holder in B-share mode gets the view of other products.
    void bShareShowsOtherProduct()
    {
        // Set before the tab is opened, as the mode decides which view the product button leads
        // to. The next init puts the usual stock code back.
        g_appConfig->currentStockCode = g_appConfig->bShareCode;
        // The holder is the fund, but false is passed because the product pages are the ones that
        // will have to answer.
        holderInfoFormLO *tab = openProductView(kFund, false);
        QCOMPARE(tab->findChild<QStackedWidget *>("stackedWidget")->currentWidget()->objectName(), QString("page_product"));
        // The fund pages must not even have been created, which also means that no fund request
        // can come from them later.
        QVERIFY(!tab->fundBaseInfoPage());
        QCOMPARE(m_emulator->requestsTo(ServiceEmulator::CloudBase + kProduct).size(), 3);
        QCOMPARE(m_emulator->requestsTo(ServiceEmulator::CloudBase + kFundBase).size(), 0);
    }

    void fundBaseGrid_data()
    {
        // Rows and columns count from 0. In these rows labels sit in even columns and values in
        // odd ones, and a value starts with two blanks that belong to the cell text.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("label") << 1 << 4 << "成立日期/规模：";
        QTest::newRow("full name") << 0 << 1 << "  示范成长混合型证券投资基金";
        QTest::newRow("short name") << 0 << 3 << "  示范成长混合";
        QTest::newRow("established") << 1 << 5 << "  2019-04-12 / 25.38 亿元";
        QTest::newRow("asset size") << 2 << 1 << "  48.6 亿元";
        QTest::newRow("share size") << 2 << 3 << "  31.25 亿份（截止 2026-03-31）";
        QTest::newRow("dividends") << 2 << 5 << "  2.15";
        QTest::newRow("manager") << 3 << 5 << "  周明";
        QTest::newRow("benchmark") << 4 << 1 << "  沪深300指数收益率×80%+中债综合指数收益率×20%";
        // The service has no value here, and the grid shows "--" after the usual blanks instead of
        // an empty cell.
        QTest::newRow("no track target") << 5 << 1 << "  --";
    }
    void fundBaseGrid()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        holderInfoFormLO *tab = openProductView(kFund, true);
        QCOMPARE(cellText(fundGrid(tab), row, column), text);
        // The benchmark text is long, so its value cell spans columns 1 to 5, all that is left
        // beside the label in column 0.
        QCOMPARE(fundGrid(tab)->columnSpan(4, 1), 5);
    }

    // The industry holdings: the section title, both rankings, the highlighted company, the
    // attention degree and the day distance; then the screenshot of the whole fund view.
    void fundIndustryHoldings()
    {
        holderInfoFormLO *tab = openProductView(kFund, true);
        // The title is built from the reply: the industry's name and the five companies that were
        // asked for.
        QCOMPARE(tab->findChild<QPushButton *>("btnFundIndustryHolding")->text(), QString("持有 计算机 行业Top5"));
        holderInfoFormLO_FundIndustryHolding *page = tab->fundIndustryHoldingPage();
        QCOMPARE(page->findChild<QToolButton *>("btnImportanceInfo")->text(), QString("提升"));
        QVERIFY(page->findChild<QLabel *>("lblDistanceDateCountInfo")->text().contains("<b>181</b>"));
        // The ten periods go back by half-years from 2025-12-31: index 1 is 2025-06-30, index 2 is
        // 2024-12-31 and index 5 is 2023-06-30. The index values in industryChoice_data rely on
        // this order.
        QCOMPARE(page->findChild<QComboBox *>("cbxReportDate")->count(), 10);
        QCOMPARE(page->findChild<QComboBox *>("cbxReportDate")->itemText(0), QString("2025-12-31"));

        QTableWidget *t = industryTable(tab);
        // Reads the table anew on each call, so the same lambda serves before and after the rows
        // are reordered.
        auto names = [t] {
            QStringList n;
            for (int r = 0; r < t->rowCount(); ++r)
                n.append(cellText(t, r, 0));
            return n;
        };
        QCOMPARE(names(), QStringList({"演示科技", "示范科技", "华信软件", "金桥数据", "恒泰网络"}));
        // The item holds the number itself, which lets the table sort by value. Grouping and
        // decimals are added by the delegate when it paints: 22580.5 becomes "22,580.50".
        QCOMPARE(t->item(0, 2)->data(Qt::DisplayRole).toDouble(), 22580.5);
        auto *delegate = qobject_cast<CTableWidgetSortItemDelegate *>(t->itemDelegateForColumn(2));
        QVERIFY(delegate);
        QCOMPARE(delegate->displayTextFor(t->item(0, 2)->text(), 2), QString("22,580.50"));
        // True when all seven cells of the row have the highlight colour; one cell of another
        // colour is enough for false, so a partly coloured row does not pass.
        auto highlighted = [t](int row) {
            for (int c = 0; c < 7; ++c)
                if (t->item(row, c)->background().color() != QColor(243, 255, 255))
                    return false;
            return true;
        };
        QVERIFY(highlighted(0)); // 演示科技 is the company (600999)
        QVERIFY(!highlighted(1));
        // The sort mark stands at column 1 in market value mode and moves to column 5 for the
        // business income, so it shows which ranking is in force.
        QCOMPARE(t->horizontalHeader()->sortIndicatorSection(), 1);

        // Switching the mode reorders the same five companies. No reply is awaited here, so the
        // names can be compared straight after the click.
        page->findChild<QToolButton *>("btnMainBusinessIncome")->click();
        QVERIFY(!page->marketValueMode());
        QCOMPARE(names(), QStringList({"示范科技", "恒泰网络", "演示科技", "华信软件", "金桥数据"}));
        // The highlight follows the company and not the row: 演示科技 was first by market value and is
        // third by income, so row 2 is coloured now.
        QVERIFY(highlighted(2));
        QCOMPARE(t->horizontalHeader()->sortIndicatorSection(), 5);
        page->findChild<QToolButton *>("btnMainBusinessIncome")->click(); // the same mode again
        QVERIFY(!page->marketValueMode());
        page->findChild<QToolButton *>("btnHoldingMarketValue")->click();
        QVERIFY(page->marketValueMode());
        QCOMPARE(names().first(), QString("演示科技"));

        // The table keeps whole rows below its header.
        t->resize(t->width(), 200);
        // Of the 200 pixels asked for, 39 go to the header and 161 are left, enough for five rows
        // of 30. The remaining 11 are given up so that no row is cut: 39 + 150 = 189.
        QCOMPARE(t->height(), 39 + 30 * 5);

        // The allocation: summary and the chart holding the data sent.
        holderInfoFormLO_FundIndustryConfiguration *allocation = tab->fundIndustryConfigurationPage();
        auto *view = allocation->findChild<WebAxWidget *>("axWidget");
        // Waits for two series, the bars and the line, before the label and the data are read.
        const QJsonObject chart = drawnChart(view, 2);
        const QString summary = allocation->findChild<QLabel *>("lblIndustryMateInfo")->text();
        // The label is rich text, so the place is compared together with its markup. Place 3
        // agrees with the third bar checked below.
        QVERIFY2(summary.contains("占第 <font color='Navy'><b>3</b></font> 位") && summary.contains("上升2个名次"),
                 qPrintable(summary));
        QVERIFY(allocation->findChild<QToolButton *>("btnHoldingDetail")->isVisible());
        QCOMPARE(chart.value("types").toArray(), QJsonArray({"bar", "line"}));
        QCOMPARE(chart.value("lengths").toArray(), QJsonArray({10, 10}));
        QCOMPARE(chart.value("axisIndex").toInt(), 1);
        const QJsonArray bars = seriesData(view, 0);
        // An ordinary bar is a plain number in the series data.
        QCOMPARE(bars.at(0).toDouble(), 18.42);
        // The bar of the company's own industry is an object, so its number has to be read through
        // "value".
        QCOMPARE(bars.at(2).toObject().value("value").toDouble(), 12.75); // 计算机, the company's industry
        // The tenth of eleven industries (top 10), labelled whole and grouped.
        const QJsonObject tenth = seriesData(view, 1).at(9).toObject();
        QCOMPARE(tenth.value("value").toDouble(), 13851.0);
        const QJsonObject label = tenth.value("label").toObject();
        // The formatter is looked for in both places and the results are joined. The place that
        // lacks it gives an empty string, so the sum equals "13,851" when one of the two holds it,
        // and a label present in both would fail.
        QCOMPARE(label.value("formatter").toString() + label.value("normal").toObject().value("formatter").toString(),
                 QString("13,851")); // the chart library may lift the label out of "normal"
        // The last argument of the chart call is the drawing height, taken from the widget's
        // height less 30. The check ties the script to the real size of the view.
        QVERIFY(allocation->lastScript().endsWith("\"," + QString::number(view->height() - 30) + ")"));
        // 保存 proposes the product, the report date and the chart for the picture.
        QVERIFY2(view->pictureName().startsWith(getMarketLabel() + allocation->reportDate() + QStringLiteral("期 "))
                     && view->pictureName().endsWith(QStringLiteral(" 行业配置.png")),
                 qPrintable(view->pictureName()));
        // The picture and the wheel check below need a chart at rest.
        QVERIFY(testutil::waitForChartFinished(view));
        screenshot(tab, "scrollArea_4", "fund.png");
        // The chart does nothing with the wheel: over it the wheel scrolls the fund's page.
        const QString fault = testutil::wheelScrollsColumnOverChart(view, tab->findChild<QScrollArea *>("scrollArea_4"));
        // The helper answers with a description of what went wrong, so an empty text is success
        // and any other text goes to the log.
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Another standard or period: exactly one request of each kind, the answers for it shown.
    void industryChoice_data()
    {
        // A choice sends the period shown in the combo box, unlike the first opening, which asks
        // for the latest quarter 2026-03-31 although the box already shows 2025-12-31.
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("companyForm");
        QTest::addColumn<QString>("allocationForm");
        QTest::addColumn<QString>("degree");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("summaryPart");
        // preReportDate is the quarter before the chosen period, here 2025-03-31 for 2025-06-30.
        // This period is a register date as well, so preDate equals it, and the holding of that
        // day, 500, is sent along. The emulator answers this date with one company and "降低", which
        // makes the reply easy to tell from the usual one.
        QTest::newRow("earlier report period")
            << "cbxReportDate" << 1
            << "securityCode=110011&securityName=示范成长混合&stockCode=600999&industryStandard=2&reportDate=2025-06-30"
               "&preReportDate=2025-03-31&preDate=2025-06-30&holdingData=500&topNumber=5"
            << "securityCode=110011&securityName=示范成长混合&stockCode=600999&industryStandard=2&reportDate=2025-06-30"
               "&preReportDate=2025-03-31&topNumber=10"
            << "降低" << 1 << "名次持平";
        // Without a register date for 2023-06-30 there is no holding to send: holdingData stays
        // empty and preDate takes the same day as preReportDate, 2023-03-31.
        QTest::newRow("period without a register date")
            << "cbxReportDate" << 5
            << "securityCode=110011&securityName=示范成长混合&stockCode=600999&industryStandard=2&reportDate=2023-06-30"
               "&preReportDate=2023-03-31&preDate=2023-03-31&holdingData=&topNumber=5"
            << "securityCode=110011&securityName=示范成长混合&stockCode=600999&industryStandard=2&reportDate=2023-06-30"
               "&preReportDate=2023-03-31&topNumber=10"
            << "提升" << 5 << "上升2个名次";
        // The standard changes from 2 to 4 while the period stays at the first entry, so the
        // requests carry 2025-12-31 with 2025-09-30 before it. The summary has to cope with a
        // company that is missing in the reply, hence the "其中无" part.
        QTest::newRow("another standard")
            << "cbxIndustryInfo" << 1
            << "securityCode=110011&securityName=示范成长混合&stockCode=600999&industryStandard=4&reportDate=2025-12-31"
               "&preReportDate=2025-09-30&preDate=2025-12-31&holdingData=2000&topNumber=5"
            << "securityCode=110011&securityName=示范成长混合&stockCode=600999&industryStandard=4&reportDate=2025-12-31"
               "&preReportDate=2025-09-30&topNumber=10"
            << "持平" << 2 << "证监会二级</b></font> 行业，其中无";
    }
    void industryChoice()
    {
        QFETCH(QString, combo);
        QFETCH(int, index);
        QFETCH(QString, companyForm);
        QFETCH(QString, allocationForm);
        QFETCH(QString, degree);
        QFETCH(int, rows);
        QFETCH(QString, summaryPart);
        holderInfoFormLO *tab = openProductView(kFund, true);
        holderInfoFormLO_FundIndustryHolding *page = tab->fundIndustryHoldingPage();
        // Drops the requests of the first opening, so the counts below belong to the choice alone.
        m_emulator->clearRequests();
        page->findChild<QComboBox *>(combo)->setCurrentIndex(index);
        // Both pages must be waiting as soon as the index has changed. Were the requests sent
        // later, the wait below could end at once on the old replies.
        QVERIFY(page->isWaiting());
        QVERIFY(tab->fundIndustryConfigurationPage()->isWaiting());
        QVERIFY(waitFor([&] {
            return !page->isWaiting() && !tab->fundIndustryConfigurationPage()->isWaiting();
        }));
        const auto companies = m_emulator->requestsTo(ServiceEmulator::CloudBase + kFundCompanies);
        const auto allocations = m_emulator->requestsTo(ServiceEmulator::CloudBase + kFundAllocation);
        QCOMPARE(companies.size(), 1);
        QCOMPARE(allocations.size(), 1);
        // Two in total: the base information does not depend on the choice and is not asked again.
        QCOMPARE(m_emulator->requests().size(), 2);
        QCOMPARE(formText(companies.first()), companyForm);
        QCOMPARE(formText(allocations.first()), allocationForm);
        QCOMPARE(page->findChild<QToolButton *>("btnImportanceInfo")->text(), degree);
        QCOMPARE(industryTable(tab)->rowCount(), rows);
        // The sentence is written when the chart page has loaded again.
        auto *summary = tab->fundIndustryConfigurationPage()->findChild<QLabel *>("lblIndustryMateInfo");
        QVERIFY2(waitFor([&] { return summary->text().contains(summaryPart); }, 10000), qPrintable(summary->text()));
    }

    // Two choices in quick succession: only the answers to the latest one are shown.
    void latestChoiceWins()
    {
        holderInfoFormLO *tab = openProductView(kFund, true);
        holderInfoFormLO_FundIndustryHolding *page = tab->fundIndustryHoldingPage();
        // Set after the view has opened, so the first replies come at full speed and the delay
        // applies to the two choices.
        setFaults({kFundCompanies, kFundAllocation}, Fault::Delay, 400);
        auto *periods = page->findChild<QComboBox *>("cbxReportDate");
        // The request log is not cleared here, so the opening counts as the first request and the
        // two choices bring it to 2 and 3.
        auto asked = [this] { return m_emulator->requestsTo(ServiceEmulator::CloudBase + kFundCompanies).size(); };
        periods->setCurrentIndex(1); // 2025-06-30: "降低", one company
        // The second choice waits until the first has reached the emulator. Otherwise the first
        // might never be under way, and the test would not prove that its answer is ignored.
        QVERIFY(waitFor([&] { return asked() == 2; }));
        periods->setCurrentIndex(2); // 2024-12-31: the usual answers
        QVERIFY(waitFor([&] {
            return !page->isWaiting() && !tab->fundIndustryConfigurationPage()->isWaiting();
        }));
        // Both choices were really asked; the later one did not simply replace the earlier one
        // before it was sent.
        QCOMPARE(asked(), 3);
        QTest::qWait(200); // an answer to the earlier choice would be in by now
        // Had the first choice won, the text would be "降低" and the table would have one row. "提升"
        // and five rows can come from the second choice's answer.
        QCOMPARE(page->findChild<QToolButton *>("btnImportanceInfo")->text(), QString("提升"));
        QCOMPARE(industryTable(tab)->rowCount(), 5);
        QCOMPARE(tab->fundIndustryConfigurationPage()->reportDate(), QString("2024-12-31"));
    }

    // A service slower than the guard: the wait ends with "no answer in time" on every page,
    // the requests end with it, and nothing comes after (the sub-pages never get data).
    void lateReplyChangesNothing_data()
    {
        QTest::addColumn<bool>("fund");
        QTest::newRow("fund") << true;
        QTest::newRow("other product") << false;
    }
    void lateReplyChangesNothing()
    {
        QFETCH(bool, fund);
        // 200 ms for the guard against 1200 ms for the answers, so the guard ends each wait well
        // before an answer could arrive.
        holderInfoFormLO::setReplyGuardInterval(200);
        setFaults({kFundBase, kFundCompanies, kFundAllocation, kProduct}, Fault::Delay, 1200);
        holderInfoFormLO *tab = openProductView(fund ? kFund : kProductHolder, fund);
        // Attached after the guard has ended the waits, so it counts what comes afterwards. The
        // string form of the signals lets one expression choose between two of them.
        QSignalSpy late(tab, fund ? SIGNAL(sendFundBaseInfoToSubSignal()) : SIGNAL(sendProductBaseInfoSignal()));
        // The expected text is built by the same message lookup the program has, so a reworded
        // message does not break the test.
        const QString timeout = getMessageText(QStringLiteral("I0095"), QStringLiteral("1"));
        // 1500 ms goes beyond the delay of 1200 ms, so a late answer has had its chance before the
        // notices and the spy are checked.
        QTest::qWait(1500); // the service's answers would have come by now
        if (fund) {
            QCOMPARE(servicenotice::shownText(fundGrid(tab)), timeout);
            QCOMPARE(servicenotice::shownText(industryTable(tab)), timeout);
            QCOMPARE(industryTable(tab)->rowCount(), 0);
            QCOMPARE(tab->fundIndustryConfigurationPage()->findChild<QLabel *>("lblTipText")->text(), timeout);
        } else {
            QCOMPARE(servicenotice::shownText(productGrid(tab)), timeout);
            QCOMPARE(tab->productNetWorthChartPage()->findChild<QLabel *>("lblTipText")->text(), timeout);
            QCOMPARE(tab->productHoldingPage()->findChild<QLabel *>("lblTipText")->text(), timeout);
        }
        // The sub-pages take their data from this signal, so a count of 0 shows that no late
        // answer was passed on to them.
        QCOMPARE(late.count(), 0);
    }

    // A service that fails in any way: every page of the view says why, in place of its data,
    // within the guard; "暂无数据" and "--" never stand for a failure. Rows: mode x kind.
    void failingService_data()
    {
        // code and arg together give the message the pages have to show; dead marks the rows that
        // need an unreachable address instead of an answering emulator.
        QTest::addColumn<bool>("fund");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("dead");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("arg");
        // Every failure is run for both kinds of view. The kind goes into the row's name, and the
        // screenshots in the test are chosen by names such as "fund: hang", so renaming a row
        // means changing them too.
        for (bool fund : {true, false}) {
            const char *kind = fund ? "fund" : "product";
            QTest::addRow("%s: refused", kind) << fund << int(Fault::Refuse) << false << "E0134" << "no data";
            QTest::addRow("%s: status 500", kind) << fund << int(Fault::Http500) << false << "I0054" << "";
            QTest::addRow("%s: not json", kind) << fund << int(Fault::NonJson) << false << "E0053" << "";
            // Adds the shared failure modes, leaving out those that do not declare a length. A
            // mode that never answers ends through the guard, whose message takes "1"; the other
            // modes fill in their own cause.
            for (const servicefaults::Mode &m : servicefaults::modes())
                if (m.declareLength)
                    QTest::addRow("%s: %s", kind, m.name) << fund << int(m.kind) << m.dead << QString::fromLatin1(m.code)
                                                          << QString::fromUtf8(m.kind == Fault::NoAnswer ? "1" : m.cause);
        }
    }
    void failingService()
    {
        QFETCH(bool, fund);
        QFETCH(int, fault);
        QFETCH(bool, dead);
        QFETCH(QString, code);
        QFETCH(QString, arg);
        // Short enough for a service that never answers to end soon, and set before the tab is
        // opened so that its requests are covered by it.
        holderInfoFormLO::setReplyGuardInterval(600);
        setFaults({kFundBase, kFundCompanies, kFundAllocation, kProduct}, Fault::Kind(fault));
        // Has to happen before the tab sends anything. init points the address back to the
        // emulator for the next row.
        if (dead)
            g_appConfig->cloudApiUrl = m_deadUrl;
        // Started just before the opening, so the limit of 5 seconds covers creating the tab, the
        // requests and the guard.
        QElapsedTimer clock;
        clock.start();
        holderInfoFormLO *tab = openProductView(fund ? kFund : kProductHolder, fund);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        const QString text = getMessageText(code, arg);
        if (fund) {
            QCOMPARE(servicenotice::shownText(fundGrid(tab)), text);
            for (int r = 0; r < 6; ++r)
                QCOMPARE(cellText(fundGrid(tab), r, 1), QString("  --")); // under the notice, no value
            // Nothing came, so nothing is exported: the export says why, without asking for a file.
            tab->fundBaseInfoPage()->findChild<QToolButton *>("btnExportFundBaseInfo")->click();
            // A single prompt, with the exported thing as first argument and the reason as second.
            // The reason is the same text the grid shows, so both places explain the failure
            // alike.
            QCOMPARE(m_prompts->codes(), QStringList{"E0146"});
            QCOMPARE(m_prompts->messages.first().arg1, QString("产品信息"));
            QCOMPARE(m_prompts->messages.first().arg2, text);
            QCOMPARE(m_prompts->messages.first().text, getMessageText("E0146", "产品信息", text));
            QVERIFY(m_prompts->fileDialogs.isEmpty());
            QCOMPARE(industryTable(tab)->rowCount(), 0);
            QCOMPARE(servicenotice::shownText(industryTable(tab)), text);
            // The degree must be empty, since any word here would pass for an answer of the
            // service.
            QCOMPARE(tab->fundIndustryHoldingPage()->findChild<QToolButton *>("btnImportanceInfo")->text(), QString());
            holderInfoFormLO_FundIndustryConfiguration *allocation = tab->fundIndustryConfigurationPage();
            // The notice may appear a little after the wait has ended, so its visibility is
            // polled, while its text can be compared directly afterwards.
            QVERIFY(waitFor([&] { return allocation->findChild<QLabel *>("lblTipText")->isVisible(); }));
            QCOMPARE(allocation->findChild<QLabel *>("lblTipText")->text(), text);
            // The picture for "no data" has to stay hidden, because a failure must not look like
            // an empty result. The chart, the detail button and the summary are hidden for the
            // same reason.
            QVERIFY(!allocation->findChild<QLabel *>("lblNullImg")->isVisible());
            QVERIFY(!allocation->findChild<WebAxWidget *>("axWidget")->isVisible());
            QVERIFY(!allocation->findChild<QToolButton *>("btnHoldingDetail")->isVisible());
            QVERIFY(!allocation->findChild<QLabel *>("lblIndustryMateInfo")->isVisible());
        } else {
            QCOMPARE(servicenotice::shownText(productGrid(tab)), text);
            // As in the fund's grid, the cells under the notice hold the placeholder and no value.
            for (int r = 0; r < 4; ++r)
                QCOMPARE(cellText(productGrid(tab), r, 1), QString("  --"));
            holderInfoFormLO_ProductNetWorthChart *chart = tab->productNetWorthChartPage();
            // Same polling as for the fund's allocation: the page's wait can be over before the
            // label is visible.
            QVERIFY(waitFor([&] { return chart->findChild<QLabel *>("lblTipText")->isVisible(); }));
            QCOMPARE(chart->findChild<QLabel *>("lblTipText")->text(), text);
            QVERIFY(!chart->findChild<WebAxWidget *>("axWidget")->isVisible());
            holderInfoFormLO_ProductHolding *holdings = tab->productHoldingPage();
            QVERIFY(holdings->findChild<QLabel *>("lblTipText")->isVisible());
            QCOMPARE(holdings->findChild<QLabel *>("lblTipText")->text(), text);
            QVERIFY(!holdings->findChild<QLabel *>("lblNullImg")->isVisible());
            QVERIFY(!holdingTable(tab)->isVisible());
            QVERIFY(!holdings->findChild<QLabel *>("lblDataInfo")->isVisible());
            // One picture per kind of view is enough, so a single row is chosen by its tag.
            if (QTest::currentDataTag() == QLatin1String("product: garbage"))
                screenshot(tab, "scrollArea_3", "product-bad-reply.png");
        }
        if (QTest::currentDataTag() == QLatin1String("fund: hang"))
            screenshot(tab, "scrollArea_4", "fund-no-answer.png");
    }

    // The product: base information, the net value chart with the data sent, and the
    // holdings, 40 rows and 15 more per bottom reach, sorted by value on every row.
    void productView()
    {
        holderInfoFormLO *tab = openProductView(kProductHolder, false);
        QTableWidget *grid = productGrid(tab);
        QCOMPARE(cellText(grid, 0, 1), QString("  王五"));
        QCOMPARE(cellText(grid, 0, 2), QString("募集规模："));
        QCOMPARE(cellText(grid, 0, 3), QString("  2.50亿"));
        QCOMPARE(cellText(grid, 1, 1), QString("  远航资产管理有限公司"));
        QCOMPARE(cellText(grid, 1, 3), QString("  资管计划"));
        QCOMPARE(cellText(grid, 2, 1), QString("  2019-05-20"));
        QCOMPARE(cellText(grid, 2, 3), QString("  10年"));
        QCOMPARE(cellText(grid, 3, 3), QString("  成长型"));

        // The chart: the oldest point first, changes against it.
        const QJsonArray sent = m_emulator->fixtureValue("fundinfo").value("products").toObject().value("SX0002")
                                    .toObject().value("NetProductValueInfo").toArray();
        // The expected numbers come from the emulator's own fixture, so the comparison is with the
        // data that was really sent. The list is newest first: last() is the oldest entry.
        QCOMPARE(sent.size(), 60);
        auto *view = tab->productNetWorthChartPage()->findChild<WebAxWidget *>("axWidget");
        // Two series, the product's net value and the index, must be drawn before their data is
        // read.
        const QJsonObject chart = drawnChart(view, 2);
        QCOMPARE(chart.value("lengths").toArray(), QJsonArray({60, 60}));
        const QJsonArray net = seriesData(view, 0);
        const QJsonArray index = seriesData(view, 1);
        // The oldest entry is the base of both series. Each point is a change in percent against
        // it, (value - base) * 100 / base, so the base must not be 0; productWithZeroBase covers
        // that case.
        const double baseNet = sent.last().toObject().value("NVPER").toDouble();
        const double baseIndex = sent.last().toObject().value("NEW").toDouble();
        QCOMPARE(net.first().toDouble(), 0.0);
        const double newestNet = sent.first().toObject().value("NVPER").toDouble();
        const double newestIndex = sent.first().toObject().value("NEW").toDouble();
        // The chart's values are compared with unrounded ones. Rounding to two decimals can move a
        // value by up to 0.005, which the tolerance of 0.006 just covers.
        QVERIFY(qAbs(net.last().toDouble() - (newestNet - baseNet) * 100 / baseNet) < 0.006);
        QVERIFY(qAbs(index.last().toDouble() - (newestIndex - baseIndex) * 100 / baseIndex) < 0.006);
        const QString dates = testutil::runScript(view, "JSON.stringify(echarts.getInstanceByDom(document.getElementById('main'))"
                                             ".getOption().xAxis[0].data)").toString();
        const QJsonArray shownDates = QJsonDocument::fromJson(dates.toUtf8()).array();
        // The axis runs from old to new, the reverse of the order sent, so its first date is the
        // last one in the fixture.
        QCOMPARE(shownDates.first().toString(), sent.last().toObject().value("CHANGEDATE").toString());
        QCOMPARE(shownDates.last().toString(), sent.first().toObject().value("CHANGEDATE").toString());
        // The net value chart gets the widget's height plus 25 as drawing height, where the
        // allocation chart gets it less 30.
        QVERIFY(tab->productNetWorthChartPage()->lastScript().endsWith(
            "\"," + QString::number(view->height() + 25) + ")"));
        // 保存 proposes the dates the chart runs over for the picture.
        QCOMPARE(view->pictureName(), getMarketLabel() + shownDates.first().toString() + QStringLiteral("期 ~ ") + shownDates.last().toString()
                                          + QStringLiteral("期 净值走势图.png"));

        // The holdings: 60 entries of 58 securities.
        holderInfoFormLO_ProductHolding *page = tab->productHoldingPage();
        QTableWidget *t = holdingTable(tab);
        auto *counter = page->findChild<QLabel *>("lblShowInfo");
        // The table starts with 40 rows, but the total already counts securities and not entries:
        // two of the 60 entries are earlier ones of securities that are listed anyway.
        QCOMPARE(t->rowCount(), 40);
        QCOMPARE(counter->text(), QString("显示至40条 / 共58条"));
        QVERIFY(page->findChild<QLabel *>("lblDataInfo")->isVisible());
        QVERIFY(testutil::waitForChartFinished(view));
        screenshot(tab, "scrollArea_3", "product.png");
        // The chart does nothing with the wheel: over it the wheel scrolls the product's page
        // (where the window leaves it too little height).
        const QSize size = m_tabs->size();
        // At full height the page may fit without scrolling, and then the wheel would have nothing
        // to move.
        m_tabs->resize(size.width(), 600);
        const QString fault = testutil::wheelScrollsColumnOverChart(view, tab->findChild<QScrollArea *>("scrollArea_3"));
        // Put back before the check, because a failing QVERIFY2 leaves the function and the shared
        // window would stay small for the tests after it.
        m_tabs->resize(size);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // New rows widen the scroll range a little later, so the lambda waits until there is room
        // below. Setting the value while the bar is already at its maximum would emit nothing and
        // load nothing.
        auto reachBottom = [t] {
            QScrollBar *bar = t->verticalScrollBar();
            waitFor([bar] { return bar->maximum() > bar->value(); }, 2000);
            bar->setValue(bar->maximum());
        };
        reachBottom();
        QCOMPARE(t->rowCount(), 55);
        QCOMPARE(counter->text(), QString("显示至55条 / 共58条"));
        reachBottom();
        // 18 rows were left after the first 40: the first reach added 15, this one the remaining
        // 3.
        QCOMPARE(t->rowCount(), 58);
        QCOMPARE(counter->text(), QString("显示至58条 / 共58条"));
        QVERIFY(page->allShown());
        QStringList names;
        for (int r = 0; r < t->rowCount(); ++r)
            names.append(cellText(t, r, 0));
        QCOMPARE(names.count("远东科技"), 1);
        // removeDuplicates gives the number of names it took out and changes the list. With 0 the
        // list is untouched, so the positions found below are still row numbers.
        QCOMPARE(names.removeDuplicates(), 0);
        // The latest entry of a security in two periods is kept.
        QCOMPARE(cellText(t, names.indexOf("远东科技"), 2), QString("2026-09-30"));
        // A second security with two periods, so that the rule is not proven by one lucky order of
        // entries.
        QCOMPARE(cellText(t, names.indexOf("华信电子"), 2), QString("2026-09-30"));
        // Going up first makes the next reach a real movement of the bar. With all 58 rows shown
        // it must not add any.
        t->scrollToTop();
        reachBottom();
        QCOMPARE(t->rowCount(), 58);

        // Sorting by the value orders every row by its number, first page and later rows alike.
        QHeaderView *header = t->horizontalHeader();
        // The click goes to the header's viewport, which receives its mouse events, and to the
        // middle of the section, since near an edge it would start a resize.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
        QCOMPARE(header->sortIndicatorSection(), 1);
        // The first click may sort either way, so the direction is read from the header and the
        // comparison below follows it.
        const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
        // Neighbours are compared as numbers, whether the item holds text or a number. Sorted as
        // text, "9" would come after "10", which this loop would find.
        for (int r = 1; r < t->rowCount(); ++r) {
            const double a = t->item(r - 1, 1)->data(Qt::DisplayRole).toDouble();
            const double b = t->item(r, 1)->data(Qt::DisplayRole).toDouble();
            QVERIFY2(ascending ? a <= b : a >= b, qPrintable(QString("row %1: %2 then %3").arg(r).arg(a).arg(b)));
        }
        // The first page keeps two decimals in its text; later rows hold the number.
        int texts = 0;
        for (int r = 0; r < t->rowCount(); ++r)
            texts += t->item(r, 1)->data(Qt::DisplayRole).type() == QVariant::String ? 1 : 0;
        // 40 texts against 18 numbers. Sorting moves the items but does not change what they hold,
        // so the count is the same as before the click.
        QCOMPARE(texts, 40);
    }

    // A base net value of 0: that series is a gap, the other is drawn; the scale of 1.5e11.
    void productWithZeroBase()
    {
        holderInfoFormLO *tab = openProductView(kZeroBaseHolder, false);
        // 1.5e11 divided by 1e8 is 1500, shown with grouping and two decimals.
        QCOMPARE(cellText(productGrid(tab), 0, 3), QString("  1,500.00亿"));
        QCOMPARE(cellText(productGrid(tab), 1, 1), QString("  --"));
        QCOMPARE(cellText(productGrid(tab), 3, 1), QString("  远航资产管理有限公司"));
        auto *view = tab->productNetWorthChartPage()->findChild<WebAxWidget *>("axWidget");
        // Called for its wait alone; the data is read separately below.
        drawnChart(view, 2);
        // "-" is the chart library's mark for a missing point. It takes the place of a division by
        // the base 0 in all three points.
        QCOMPARE(seriesData(view, 0), QJsonArray({"-", "-", "-"}));
        // 30.92 / 3920.15 is 0.7887 percent, rounded to 0.79. The index has its own base, so the
        // other series' 0 does not affect it.
        QCOMPARE(seriesData(view, 1).at(2).toDouble(), 0.79); // (3951.07 - 3920.15) / 3920.15
        // A division by zero printed into the script would read "inf", which is no JavaScript
        // number and could keep the whole chart from being drawn.
        QVERIFY(!tab->productNetWorthChartPage()->lastScript().contains("inf"));
        // This product has no holdings, so the page shows its hint label in place of the table.
        QVERIFY(tab->productHoldingPage()->findChild<QLabel *>("lblTipText")->isVisible());
    }

    // The fund base information workbook, read back through the xlsx layer.
    void exportWorkbook()
    {
        holderInfoFormLO *tab = openProductView(kFund, true);
        // Both files of this test go into this directory, which is removed with the object when
        // the function ends.
        QTemporaryDir out;
        const QString path = out.filePath("fund.xlsx");
        // The answers are queued before the click, because the export asks for the file and shows
        // its prompt while the click is still being handled.
        m_prompts->chooseNext(path);
        m_prompts->answerNext(PROMPT_CANCEL); // "确    定": the file stays closed
        tab->fundBaseInfoPage()->findChild<QToolButton *>("btnExportFundBaseInfo")->click();
        // One prompt in all: a finished export reports itself once and nothing else.
        QCOMPARE(m_prompts->codes(), QStringList({"I0068"}));
        const PromptRequest done = m_prompts->messages.first();
        QCOMPARE(done.arg1, QString("导出产品基本信息"));
        QCOMPARE(done.text, QString("导出产品基本信息完成。"));
        QCOMPARE(done.okText, QString("打开文件"));
        QCOMPARE(done.cancelText, QString(PROMPT_OK_TEXT));
        QCOMPARE(m_prompts->fileDialogs.size(), 1);
        // This is the name proposed to the user, made from the fund's full name. The file itself
        // is written to the path queued above.
        QVERIFY(m_prompts->fileDialogs.first().dir.endsWith("/示范成长混合型证券投资基金-基本信息.xlsx"));
        QCOMPARE(m_prompts->fileDialogs.first().caption, QString("导出产品基本信息文件"));

        Xlsx::Document doc(path);
        QVERIFY(doc.isLoadPackage());
        QCOMPARE(doc.sheetNames(), QStringList({"产品基本信息"}));
        // The sheet is the grid moved by one column and two rows, with the title in row 1: the
        // manager, grid row 3 and column 5, is in F5. Labels lose their colon, while text values
        // keep their two leading blanks.
        const struct
        {
            const char *cell;
            const char *text;
        } cells[] = {{"A1", "示范成长混合型证券投资基金-基本信息"},
                     {"A2", "基金全称"},
                     {"B2", "  示范成长混合型证券投资基金"},
                     {"E3", "成立日期/规模"},
                     {"F3", "  2019-04-12 / 25.38 亿元"},
                     {"D4", "  31.25 亿份（截止 2026-03-31）"},
                     {"F5", "  周明"},
                     {"A6", "业绩比较基准"},
                     {"B6", "  沪深300指数收益率×80%+中债综合指数收益率×20%"},
                     {"A7", "跟踪标的"},
                     {"B7", "  --"}};
        for (const auto &c : cells)
            QCOMPARE(doc.read(QString(c.cell)).toString(), QString::fromUtf8(c.text));
        // The asset size and the dividends are numbers that show as the card does.
        QCOMPARE(doc.cellAt(4, 2).cellType(), Xlsx::CellType::Number);
        // Row 4, column 2 is B4. The cell stores 48.6, so it can be calculated with.
        QCOMPARE(doc.read(4, 2).toDouble(), 48.6);
        // The unit is quoted inside the number format, so 48.6 appears as "48.6 亿元" without
        // becoming text.
        QCOMPARE(doc.cellAt(4, 2).format().numberFormat(), QStringLiteral("#,##0.0\" 亿元\""));
        QCOMPARE(doc.read(4, 6).toDouble(), 2.15);
        QCOMPARE(doc.cellAt(4, 6).format().numberFormat(), QStringLiteral("#,##0.00"));
        QStringList merges;
        // The order in which the merged ranges are returned is not relied on, so they are
        // collected as text and sorted.
        for (const Xlsx::CellRange &r : doc.currentWorksheet()->mergedCells())
            merges.append(r.toString());
        merges.sort();
        // The title goes across all six columns. The benchmark and the tracked target have one
        // wide value from B to F, like the spanned cell in the grid.
        QCOMPARE(merges, QStringList({"A1:F1", "B6:F6", "B7:F7"}));
        for (int row = 1; row <= 7; ++row)
            QCOMPARE(doc.rowHeight(row), 35.0);
        QCOMPARE(doc.columnWidth(1), 20.0);
        QCOMPARE(doc.columnWidth(2), 35.0);
        QVERIFY(doc.cellAt(2, 1).format().fontBold());
        QVERIFY(doc.cellAt(2, 2).format().textWrap());

        // A target that cannot be written is reported, never announced as exported.
        m_prompts->clear();
        // The directory "missing" does not exist in the temporary one, so the file cannot be
        // created there.
        m_prompts->chooseNext(out.filePath("missing/fund.xlsx"));
        m_prompts->answerNext(PROMPT_OK);
        tab->fundBaseInfoPage()->findChild<QToolButton *>("btnExportFundBaseInfo")->click();
        // The prompts were cleared before this export, so the list shows this attempt alone: the
        // error, and no I0068 after it.
        QCOMPARE(m_prompts->codes(), QStringList({"I0038"}));
    }

    // The fund's pop-ups open from its pages with the fund's code, name and holder: every
    // company it held, its attention degree and its holding over the report periods, drawn.
    void fundPopUps_data()
    {
        // allocationPage says which page owns the button. dialogClass is compared with the class
        // name of the opened dialog and also names its picture.
        QTest::addColumn<bool>("allocationPage");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialogClass");
        QTest::addColumn<QString>("path");
        // This pop-up lists companies and is judged by its row count; the two others draw a chart.
        QTest::newRow("all holdings") << true << "btnHoldingDetail" << "fundOrgShareHoldingDetailPopForm"
                                      << "/analyze/getFundHoldAllCompanyList";
        QTest::newRow("attention degree") << false << "btnImportanceInfo" << "fundOrgAttentionDegreePopForm"
                                          << "/analyze/getFundHoldingEmphasisInfos";
        QTest::newRow("holding change") << false << "btnShowHoldingChange" << "fundOrgRecentlyHoldingChangePopForm"
                                        << "/analyze/getFundHoldingshareChangeInfo";
    }
    void fundPopUps()
    {
        QFETCH(bool, allocationPage);
        QFETCH(QString, button);
        QFETCH(QString, dialogClass);
        QFETCH(QString, path);
        holderInfoFormLO *tab = openProductView(kFund, true);
        QWidget *page = allocationPage ? static_cast<QWidget *>(tab->fundIndustryConfigurationPage())
                                       : static_cast<QWidget *>(tab->fundIndustryHoldingPage());
        // From here on the log holds what the pop-up asks, so the check of its path cannot be met
        // by the opening of the view.
        m_emulator->clearRequests();
        QString opened;
        bool drawn = false;
        {
            // The handler gets the dialog the page is about to run, shows it, inspects it and
            // returns its result. The inner block ends the runner's life before the checks.
            ScopedDialogRunner runner([&](QDialog &d) {
                opened = QString::fromLatin1(d.metaObject()->className());
                d.show();
                // Both chart pop-ups are caught through this common base class. isChartShown is
                // asked first, then the chart is read back until its first series has points.
                if (auto *range = qobject_cast<fundOrgRangeChartPopForm *>(&d)) {
                    // the chart page holds points, and has finished drawing them
                    auto *view = d.findChild<WebAxWidget *>("axWidget");
                    drawn = view && waitFor([&] {
                        if (!range->isChartShown())
                            return false;
                        const QJsonObject chart = testutil::chartReadBack(view);
                        return !chart.value("lengths").toArray().isEmpty() && chart.value("lengths").toArray().first().toInt() > 0;
                    }, 15000);
                    // A page without the LumoChart object counts as finished, so the wait does not
                    // run out on it.
                    waitFor([&] { return testutil::runScript(view, "window.LumoChart ? LumoChart.finished() : true").toBool(); });
                } else if (auto *detail = qobject_cast<fundOrgShareHoldingDetailPopForm *>(&d)) {
                    // The end of the wait alone is not enough, as it would also come with an empty
                    // list; the total must be above 0.
                    drawn = waitFor([&] { return !detail->isWaiting() && detail->totalCount() > 0; }, 15000);
                }
                QTest::qWait(300);
                d.grab().save(testutil::outputDir("productpages") + "/popup-" + dialogClass + ".png");
                d.close();
                return 0;
            });
            // The slot is called by name, for example on_btnHoldingDetail_clicked, so it need not
            // be public here. Within one thread the call is direct and returns after the dialog
            // has been handled, so the results can be compared right below.
            QMetaObject::invokeMethod(page, QString("on_" + button + "_clicked").toLatin1().constData());
        }
        QCOMPARE(opened, dialogClass);
        QVERIFY(drawn);
        QVERIFY2(m_prompts->messages.isEmpty(), qPrintable(m_prompts->codes().join(",")));
        // The last request is examined, since a pop-up may ask its path more than once.
        const auto asked = m_emulator->requestsTo(ServiceEmulator::CloudBase + path);
        QVERIFY(!asked.isEmpty());
        QVERIFY2(formText(asked.last()).contains(QStringLiteral("110011")), qPrintable(formText(asked.last())));
    }

    // The attention-degree hint: at the cursor, closed when it loses activation.
    void attentionHint()
    {
        holderInfoFormLO *tab = openProductView(kFund, true);
        auto *info = tab->fundIndustryHoldingPage()->findChild<QPushButton *>("btnInfo");
        QVERIFY(!info->icon().isNull());
        const QPoint cursor(900, 700);
        // Some platforms move the cursor with a delay, so the test waits until the new position is
        // reported.
        QCursor::setPos(cursor);
        QVERIFY(waitFor([&] { return QCursor::pos() == cursor; }, 2000));
        // The event carries two positions, (5, 5) inside the button and the cursor's place on the
        // screen. The hint is placed by the screen position.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), cursor);
        QApplication::sendEvent(info, &help);
        // The button gives no access to its hint, so it is looked for among the top-level windows.
        // QPointer turns null when the hint is deleted, which the last check needs.
        QPointer<LumoToolTip> tip;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<LumoToolTip *>(w))
                tip = t;
        QVERIFY(tip);
        // The hint ends with its lower right corner at the cursor: (900, 700) less (400, 300) puts
        // its upper left corner at (500, 400).
        QCOMPARE(tip->pos(), cursor - QPoint(400, 300));
        QCOMPARE(tip->size(), QSize(400, 300));
        QCOMPARE(tip->findChild<QLabel *>("lblTitle")->text(), QString("    温馨提示"));
        const QList<QLabel *> lines = tip->findChild<QWidget *>("contentWidget")->findChildren<QLabel *>();
        // Five lines of explanation. The title is not counted, because the search starts at
        // contentWidget.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines.at(2)->text().contains("<font color=blue>提升</font>"));
        QCOMPARE(lines.at(0)->styleSheet(), LumoToolTip::levelStyleSheet(1));
        QVERIFY(lines.at(0)->wordWrap());
        QTest::qWait(100);
        QVERIFY(tip->grab().save(testutil::outputDir("productpages") + "/hint.png"));

        // Sent by hand, so the test does not depend on the window system really moving the focus.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(tip, &deactivate);
        // A null pointer shows that the hint was deleted and not merely hidden. Deletion may wait
        // for the event loop, so it is polled.
        QVERIFY(waitFor([&] { return tip.isNull(); }, 2000));
    }
};

LUMO_TEST_MAIN(TestWebProductPages)
#include "tst_web_productpages.moc"
