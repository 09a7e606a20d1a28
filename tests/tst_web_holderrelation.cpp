// The holder relation section in the real web view: once the chart page has loaded it asks the
// (emulated) service for the graph of its register date and report period and draws it; picking
// another report period loads the page again and asks for that period. In the overview's
// scrolling column the wheel over the graph scrolls the column and Ctrl + wheel zooms the graph.
#include "fixtures/companydb.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/RelationChart.h"
#include "forms/overview/newholderinfoformlo_holderrelation.h"
#include "platform/webview/webaxwidget.h"
#include "serviceemulator.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWebEnginePage>

namespace {
const QString kStock = QStringLiteral("000001");
const QString kDate = QStringLiteral("2026-06-30");
QString relationPath() { return emulator::ServiceEmulator::CloudBase + "/analyze/getHolderRelationInfo"; }
// "nodes,links" of the graph the page shows, or "" before it drew one.
const char *kGraphSize = "(function () { var el = document.getElementById('main');"
                         " var c = el && window.echarts ? echarts.getInstanceByDom(el) : null; if (!c) return '';"
                         " var s = c.getOption().series[0]; return s.data.length + ',' + (s.links || s.edges || []).length; })()";
} // namespace

class TestWebHolderRelation : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    emulator::ServiceEmulator *m_emu = nullptr;

    QString evaluate(QWebEngineView *view, const QString &script)
    {
        bool done = false;
        QString result;
        view->page()->runJavaScript(script, [&](const QVariant &v) {
            result = v.toString();
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            return QStringLiteral("<no answer>");
        return result;
    }

private slots:
    void initTestCase()
    {
        Logger::instance()->setLogDir(m_dir.path() + "/");
        QVERIFY(testutil::stageChartPages());
        m_emu = new emulator::ServiceEmulator(this);
        QVERIFY(m_emu->loadFixtures());
        QVERIFY(m_emu->listen(0));
        QVERIFY(!fixtures::createCompanyDatabase(m_dir.path()).isEmpty());
        fixtures::setLoginState();
        g_appConfig->currentStockCode = kStock;
        g_appConfig->companyName = QStringLiteral("演示科技");
        g_appConfig->cloudApiUrl = m_emu->cloudUrl();
        for (int k = 1; k <= 3; ++k)
            QVERIFY(fixtures::workRun("INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, "
                                      "stockCode, totalCount, totalRatio, currentRank, holderId) VALUES (?,?,?,?,?,?,?,?)",
                                      {QString("C%1").arg(k), QString("股东%1").arg(k), kDate, kStock, 1000 * k, 10.0 * k, k, k}));
        QVERIFY(fixtures::workRun("INSERT INTO fundProductInfoTable (holderId, accountName, companyCode, companyName) "
                                  "VALUES (1, '示范成长混合', 'I001', '示范基金管理有限公司')"));
    }
    void cleanupTestCase() { fixtures::closeCompanyDatabase(); }

    void drawsTheGraphOfTheChosenPeriod()
    {
        newHolderInfoFormLO_HolderRelation page(kDate);
        page.resize(900, 470);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *view = page.findChild<WebAxWidget *>("axWidget");
        auto *note = page.findChild<QLabel *>("lblInfo");
        QVERIFY(m_emu->requestsTo(relationPath()).isEmpty()); // creating the section loads nothing

        page.loadForceChartPage();
        QTRY_COMPARE_WITH_TIMEOUT(note->text(), relationchart::sourceNote("Q4"), 20000);
        QCOMPARE(m_emu->requestsTo(relationPath()).size(), 1);
        QCOMPARE(m_emu->requestsTo(relationPath()).at(0).field("companyCode"), QString("I001"));
        // Company, three holders, E101, E102, S600001 and I001; three holder edges, one to the
        // institution and the service's four.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, kGraphSize), QString("8,8"), 10000);

        page.findChild<QComboBox *>("cbxReport")->setCurrentIndex(1); // 三季报
        QTRY_COMPARE_WITH_TIMEOUT(note->text(), relationchart::sourceNote("Q3"), 20000);
        QCOMPARE(m_emu->requestsTo(relationPath()).size(), 2);
        QCOMPARE(m_emu->requestsTo(relationPath()).at(1).field("reportDate"), QString("Q3"));
    }

    // The section stands in the overview's scrolling column: the wheel alone over the graph
    // scrolls the column and leaves the graph's zoom; Ctrl + wheel zooms the graph and leaves
    // the column where it is.
    void wheelScrollsCtrlWheelZooms()
    {
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        auto *page = new newHolderInfoFormLO_HolderRelation(kDate);
        page->setMinimumHeight(470);
        layout->addWidget(page);
        layout->addSpacing(600); // the sections below the graph
        area.setWidget(column);
        area.resize(900, 520);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        auto *view = page->findChild<WebAxWidget *>("axWidget");
        page->loadForceChartPage();
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, kGraphSize), QString("8,8"), 20000);
        QScrollBar *bar = area.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        const double zoomBefore = testutil::chartSeriesZoom(view);
        QVERIFY(zoomBefore > 0);
        QCOMPARE(bar->value(), 0);
        testutil::turnWheel(view, Qt::NoModifier);
        QVERIFY(testutil::waitFor([&] { return bar->value() > 0; }, 3000));
        QCOMPARE(testutil::chartSeriesZoom(view), zoomBefore);
        const int scrolled = bar->value();
        testutil::turnWheel(view, Qt::ControlModifier);
        QVERIFY(testutil::waitFor([&] { return testutil::chartSeriesZoom(view) != zoomBefore; }, 3000));
        QCOMPARE(bar->value(), scrolled);
        area.grab().save(testutil::outputDir("holderrelation") + "/wheel-zoomed.png");
    }
};

LUMO_TEST_MAIN(TestWebHolderRelation)
#include "tst_web_holderrelation.moc"
