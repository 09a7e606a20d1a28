// The latest overview over a seeded company database, with its chart pages in the real web
// view: the period combo, the figures and statistics against the queries, the pie and the
// map as the pages hold them, and the frame's lazy loading and refresh rules.
#include "fixtures/companydb.h"
#include "testutil/layoutchecks.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"
#include "framer/comwidgets.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbnewholderinfo.h"
#include "InterfaceHttps/loginhousekeeping.h"
#include "app/dialogrunner.h"
#include "app/mainwindow.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "forms/builtinpages.h"
#include "forms/chartpictureflow.h"
#include "forms/overview/newholderinfoformlo.h"
#include "forms/overview/newholderinfoformlo_analyzearea.h"
#include "forms/overview/newholderinfoformlo_classstatisticsform.h"
#include "forms/overview/newholderinfoformlo_groupinfo.h"
#include "forms/overview/newholderinfoformlo_holderlist.h"
#include "forms/overview/newholderinfoformlo_holderrelation.h"
#include "forms/overview/newholderinfoformlo_regionstatisticsform.h"
#include "platform/webview/webaxwidget.h"
#include "fixtures/dbfaults.h"
#include "platform/xlsx/xlsxdocument.h"
#include "serviceemulator.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QComboBox>
#include <QDialog>
#include <QToolButton>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QBuffer>
#include <QImageReader>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

constexpr int kTimeout = 20000;
const QString kStock = QStringLiteral("000001");
const QString kNew = QStringLiteral("2026-06-30");
const QString kOld = QStringLiteral("2026-03-31");
const QString kOldest = QStringLiteral("2025-12-31");

using testutil::waitFor;

struct Holding
{
    int id;
    qint64 total;
    QString type;
    QString region;
};

bool seed(const QString &date, const QList<Holding> &holdings, qint64 total, qint64 controlling)
{
    int rank = 0;
    for (const Holding &h : holdings) {
        const QString cert = QStringLiteral("C%1").arg(h.id), name = QStringLiteral("股东%1").arg(h.id);
        if (!fixtures::workRun("INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, "
                               "generalHoldingCount, creditHoldingCount, totalCount, totalRatio, currentRank, holderId, "
                               "executivesPositionName) VALUES (?,?,?,?,?,?,?,?,?,?,'')",
                               {cert, name, date, kStock, h.total - 10, 10, h.total, h.total * 100.0 / total, ++rank, h.id}))
            return false;
        if (fixtures::workText("SELECT COUNT(*) FROM holderInfoTable WHERE holderId = ?", {h.id}) == "0") {
            if (!fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, holderId, regionName) "
                                   "VALUES (?,?,?,?)", {cert, name, h.id, h.region})
                || !fixtures::workRun("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, "
                                      "holderTypeName, holderId) SELECT ?, ?, typeCode, typeName, ? FROM holderTypeMst "
                                      "WHERE typeCode = ?", {cert, name, h.id, h.type}))
                return false;
        }
    }
    return fixtures::workRun("INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode, totalCount, "
                             "totalAccountCount, creditHoldingCount, creditHoldingRatio, controllingHolderHoldingCount, "
                             "controllingHolderHoldingRatio) VALUES (?,?,?,?,?,?,?,?)",
                             {date, kStock, total, 1234, 80, 0.01, controlling, controlling * 100.0 / total});
}

// The series of the chart a page holds: names and values of the first series' data.
const char kReadBack[] = R"(
(function () {
    var el = document.getElementById('main');
    var chart = el && window.echarts ? echarts.getInstanceByDom(el) : null;
    if (!chart) return null;
    var o = chart.getOption();
    var data = o.series.length ? (o.series[0].data || []) : [];
    return JSON.stringify({
        type: o.series.length ? o.series[0].type : '',
        names: data.map(function (d) { return d.name; }),
        values: data.map(function (d) { return String(d.value); })
    });
})()
)";

QJsonObject readBack(WebAxWidget *view)
{
    bool done = false;
    QVariant result;
    view->page()->runJavaScript(QString::fromLatin1(kReadBack), [&](const QVariant &v) {
        result = v;
        done = true;
    });
    if (!waitFor([&] { return done; }))
        return {};
    return QJsonDocument::fromJson(result.toString().toUtf8()).object();
}

QStringList strings(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        out << v.toString();
    return out;
}

QString text(QWidget *root, const char *name)
{
    return testutil::labelText(root, name);
}

// A prompt script that, the first time a file is asked for, runs `whileAsking` before it answers:
// what happens while the save dialog is open.
class AskingPrompts : public ScriptedPromptHandler
{
public:
    std::function<void()> whileAsking;
    QStringList chooseFiles(const FileDialogRequest &request) override
    {
        if (whileAsking) {
            const std::function<void()> act = std::move(whileAsking);
            whileAsking = nullptr;
            act();
        }
        return ScriptedPromptHandler::chooseFiles(request);
    }
};

// Files the atomic writer left beside its targets in a folder (none, ever).
QStringList partFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".lumo-part-*")}, QDir::Files | QDir::Hidden);
}

} // namespace

void lumoInitResources();

class TestWebOverview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void periodsAndFigures();
    void pieChart();
    void lazyLoadingAndRefresh();
    void statisticsAndMap();
    void wheelOverChartsScrollsPage_data();
    void wheelOverChartsScrollsPage();
    void statisticsExports();
    void periodWithoutShareTotal();
    void controllingHolderSaved();
    void missingChartPage();
    void chartPictureSaved_data();
    void chartPictureSaved();
    void chartPictureFaults_data();
    void chartPictureFaults();
    void secondSaveWhileAsking();
    void chartPictureRefused_data();
    void chartPictureRefused();
    void webPageDownloadIsNoChartPicture();
    void wordReportChecks_data();
    void wordReportChecks();
    void mainWindowOpensOverview();

private:
    newHolderInfoFormLO *frame() const { return m_frame; }
    QPushButton *button(const char *name) const { return m_frame->findChild<QPushButton *>(QString::fromLatin1(name)); }
    QComboBox *periodCombo() const { return m_frame->findChild<QComboBox *>(QStringLiteral("cbxDate")); }
    void screenshot(const QString &name);
    WebAxWidget *showChart(const QString &chart);
    bool clickSave(WebAxWidget *view, QSignalSpy &offered, int offers = 1);

    QTemporaryDir m_dir;
    ScriptedPromptHandler *m_prompts = nullptr;
    QTabWidget *m_tabs = nullptr;
    newHolderInfoFormLO *m_frame = nullptr;
};

void TestWebOverview::initTestCase()
{
    QVERIFY(m_dir.isValid());
    lumoInitResources();
    Logger::instance()->setLogDir(m_dir.path() + "/");
    QString error;
    QVERIFY2(!fixtures::createCompanyDatabase(m_dir.path(), &error).isEmpty(), qPrintable(error));
    fixtures::setLoginState();
    g_appConfig->currentStockCode = kStock;
    g_appConfig->shareStructure = QStringLiteral("0");
    g_appConfig->cloudApiUrl = QStringLiteral("http://127.0.0.1:9/"); // nothing answers there

    // Newest date: 1,000,000 shares, 250,000 of them with the controlling holders.
    QVERIFY(seed(kNew, {{1, 400000, "01", "北京"}, {2, 250000, "01", "上海"}, {3, 150000, "02", "广东"},
                        {4, 100000, "02", "广东"}, {5, 60000, "05", "香港"}, {6, 40000, "02", "其它"}},
                 1000000, 250000));
    QVERIFY(seed(kOld, {{1, 500000, "01", "北京"}, {3, 300000, "02", "广东"}, {7, 200000, "02", "浙江"}}, 1000000, 100000));
    QVERIFY(seed(kOldest, {{1, 800000, "01", "北京"}}, 800000, 0));

    // The chart pages are shown from the data folder, where the login leaves them: the login's
    // own copy from the build's staged installation, run from another working directory for
    // a user who has no data folder yet.
    QVERIFY(!QDir(getDataFolderPath()).exists());
    {
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        loginfiles::checkFlie();
        QVERIFY(QDir::setCurrent(before));
    }
    for (const QString &page : loginfiles::chartPageFiles())
        QVERIFY2(QFile::exists(getDataFolderPath() + page), qPrintable(page));
    m_prompts = new ScriptedPromptHandler;
    // As at the program's start: the pages, and the save of a chart's picture.
    registerBuiltInPages();
    MainWindow::setUrlOpener([](const QUrl &) { return true; });

    m_tabs = new QTabWidget;
    m_tabs->resize(1200, 1000);
    m_frame = new newHolderInfoFormLO(m_tabs, QStringLiteral("00"));
    m_tabs->addTab(m_frame, QStringLiteral("    股东基本概况"));
    m_tabs->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
}

void TestWebOverview::cleanupTestCase()
{
    delete m_tabs;
    delete m_prompts;
    fixtures::closeCompanyDatabase();
}

void TestWebOverview::screenshot(const QString &name)
{
    QVERIFY(testutil::waitForShownCharts(m_tabs));
    QTest::qWait(100);
    QVERIFY(testutil::saveScreenshot(m_tabs, "overview", name + ".png"));
}

void TestWebOverview::periodsAndFigures()
{
    // Imported dates newest first, the newest chosen.
    QCOMPARE(frame()->periodList(), QStringList({kNew, kOld, kOldest}));
    QCOMPARE(periodCombo()->count(), 3);
    QCOMPARE(periodCombo()->currentText(), kNew);
    QCOMPARE(button("btnAnalyzeArea")->text(), kNew + QStringLiteral("期 股东概况分析"));
    QCOMPARE(button("btnHolderList")->text(), kNew + QStringLiteral("期 股东列表"));
    QVERIFY(button("btnHolderRelationShip")->isHidden());
    QVERIFY(!button("btnAnalyzeArea")->isHidden());
    QVERIFY(!button("btnGroupInfo")->isHidden());
    QVERIFY(button("btnHolderTypeStatistics")->isHidden());
    QVERIFY(button("btnHolderList")->isHidden());

    // The figures are the query's, formatted.
    auto *area = frame()->analyzeArea();
    QVERIFY(area);
    dbNewHolderInfo db;
    const QStringList f = db.getHolderCountAndRatioByDate(kNew);
    QCOMPARE(text(area, "lblBigHolderCount"), formatThousands(f.value(2), 0));
    QCOMPARE(text(area, "lblBigHolderCount"), QStringLiteral("1,000,000"));
    QCOMPARE(text(area, "lblBigHolderRatio"), f.value(3) + "%");
    QCOMPARE(text(area, "lblControlHolderCount"), QStringLiteral("250,000"));
    QCOMPARE(text(area, "lblControlHolderRatio"), QStringLiteral("25.00%"));
    QCOMPARE(text(area, "lblCreditHolderCount"), formatThousands(f.value(0), 0));
    QCOMPARE(text(area, "lblCreditHolderRatio"), f.value(1) + "%");
    QCOMPARE(text(area, "lblTotalAccountCount"), QStringLiteral("1,234"));
    auto *groups = frame()->groupInfo();
    QVERIFY(groups);
    QVERIFY(groups->groupTable());
    QCOMPARE(groups->getAnalyzeDate(), periodCombo()->currentText());
}

void TestWebOverview::pieChart()
{
    auto *area = frame()->analyzeArea();
    WebAxWidget *view = area->chartView();
    QJsonObject chart;
    QVERIFY(waitFor([&] {
        chart = readBack(view);
        return !chart.isEmpty();
    }));
    QCOMPARE(chart.value("type").toString(), QStringLiteral("pie"));
    QCOMPARE(strings(chart.value("names")), QStringList({QStringLiteral("其他股东"), QStringLiteral("控股股东")}));
    QCOMPARE(strings(chart.value("values")), QStringList({"750000", "250000"}));
    // The loading hint goes once the chart is drawn.
    QTRY_VERIFY_WITH_TIMEOUT(frame()->findChild<QLabel *>(QStringLiteral("lblInfo"))->isHidden(), kTimeout);
    QVERIFY(m_prompts->codes().isEmpty());
    screenshot("page1-analysis-and-groups");
}

void TestWebOverview::lazyLoadingAndRefresh()
{
    auto *area = frame()->analyzeArea();
    auto *groups = frame()->groupInfo();
    const int areaLoads = area->loadCount(), groupLoads = groups->loadCount();
    QVERIFY(!frame()->classStatistics());
    QVERIFY(!frame()->regionStatistics());

    // A new period on page 1 refreshes page 1 only, once each.
    QSignalSpy pie(area, &newholderinfoformlo_AnalyzeArea::pieChartDrawn);
    periodCombo()->setCurrentIndex(1);
    QCOMPARE(area->loadCount(), areaLoads + 1);
    QCOMPARE(groups->loadCount(), groupLoads + 1);
    QCOMPARE(area->getAnalyzeDate(), kOld);
    QCOMPARE(pie.count(), 1);
    QVERIFY(!frame()->classStatistics());
    QCOMPARE(button("btnHolderRelation")->text(), kOld + QStringLiteral("期 股东关联关系"));
    QCOMPARE(text(area, "lblControlHolderCount"), QStringLiteral("100,000"));
    QJsonObject chart;
    QVERIFY(waitFor([&] {
        chart = readBack(area->chartView());
        return strings(chart.value("values")) == QStringList({"900000", "100000"});
    }));

    // Page 2 is created for the new period and loads once.
    QTest::mouseClick(button("btnClassificationStatistics"), Qt::LeftButton);
    QCOMPARE(frame()->currentPage(), 2);
    auto *types = frame()->classStatistics();
    auto *regions = frame()->regionStatistics();
    QVERIFY(types && regions);
    QCOMPARE(types->getAnalyzeDate(), kOld);
    QCOMPARE(regions->getAnalyzeDate(), kOld);
    QCOMPARE(types->loadCount(), 1);
    QCOMPARE(regions->loadCount(), 1);
    QVERIFY(button("btnAnalyzeArea")->isHidden());
    QVERIFY(!button("btnHolderRegionStatistics")->isHidden());

    // Back to page 1, and the same page twice: nothing reloads.
    QTest::mouseClick(button("btnSituationAnalyze"), Qt::LeftButton);
    QTest::mouseClick(button("btnSituationAnalyze"), Qt::LeftButton);
    QCOMPARE(area->loadCount(), areaLoads + 1);
    QCOMPARE(groups->loadCount(), groupLoads + 1);
    QCOMPARE(pie.count(), 1);

    // A period change on page 1 leaves page 2 alone until it is shown again.
    periodCombo()->setCurrentIndex(0);
    QCOMPARE(area->loadCount(), areaLoads + 2);
    QCOMPARE(types->loadCount(), 1);
    QCOMPARE(types->getAnalyzeDate(), kOld);
    QTest::mouseClick(button("btnClassificationStatistics"), Qt::LeftButton);
    QCOMPARE(types->getAnalyzeDate(), kNew);
    QCOMPARE(types->loadCount(), 2);
    QCOMPARE(regions->loadCount(), 2);
    QCOMPARE(area->loadCount(), areaLoads + 2);

    // Pages 3 and 4 are created on their first visit with the current period.
    QVERIFY(!frame()->holderList());
    QTest::mouseClick(button("btnHolderDetail"), Qt::LeftButton);
    QVERIFY(frame()->holderList());
    QCOMPARE(frame()->holderList()->getAnalyzeDate(), kNew);
    QVERIFY(button("btnHolderTypeStatistics")->isHidden());
    screenshot("page4-holder-list");
    // At the width the program's window starts with, every header of the list reads whole.
    m_tabs->resize(1100, 640);
    QTest::qWait(20);
    LUMO_VERIFY_LAYOUT(testutil::headersFit(frame()->holderList()->findChild<QTableWidget *>(QStringLiteral("twHolderList"))));
    m_tabs->resize(1200, 1000);
    QMetaObject::invokeMethod(frame(), "on_btnHolderRelationShip_clicked");
    QVERIFY(frame()->holderRelation());
    QCOMPARE(frame()->holderRelation()->getAnalyzeDate(), kNew);
    screenshot("page3-holder-relations");
    QTest::mouseClick(button("btnClassificationStatistics"), Qt::LeftButton);
    QCOMPARE(types->loadCount(), 2);

    // The holder list notices a period change made on another page when it is shown again.
    QTest::mouseClick(button("btnSituationAnalyze"), Qt::LeftButton);
    periodCombo()->setCurrentIndex(1);
    QCOMPARE(frame()->holderList()->getAnalyzeDate(), kNew);
    QCOMPARE(types->getAnalyzeDate(), kNew);
    QTest::mouseClick(button("btnHolderDetail"), Qt::LeftButton);
    QCOMPARE(frame()->holderList()->getAnalyzeDate(), kOld);
    periodCombo()->setCurrentIndex(0);
    QCOMPARE(frame()->holderList()->getAnalyzeDate(), kNew);
}

void TestWebOverview::statisticsAndMap()
{
    QTest::mouseClick(button("btnClassificationStatistics"), Qt::LeftButton);
    QCOMPARE(periodCombo()->currentText(), kNew);
    auto *types = frame()->classStatistics();
    auto *regions = frame()->regionStatistics();

    // Holder types: one row per type with holdings, the figures of the query.
    dbNewHolderInfo db;
    const QList<QCOM_HolderStatisticsItem *> expected = db.getHolderTypeClassStatisticsList(kNew, "0");
    auto *table = types->findChild<QTableWidget *>(QStringLiteral("twClassStatistics"));
    QStringList want, got;
    for (const QCOM_HolderStatisticsItem *r : expected) {
        if (r->totalCount != "0")
            want << QStringList({r->name, r->holderCount, r->totalCount, r->totalRatio}).join('|');
    }
    qDeleteAll(expected);
    for (int row = 0; row < table->rowCount(); ++row)
        got << QStringList({table->item(row, 1)->text(), table->item(row, 2)->text(), table->item(row, 3)->text(),
                            QString::number(table->item(row, 4)->data(Qt::DisplayRole).toDouble(), 'f', 2)})
                   .join('|');
    QCOMPARE(got, want);

    // Regions: the table holds the regions with holdings, the map their holder counts.
    auto *regionTable = regions->findChild<QTableWidget *>(QStringLiteral("twRegionStatistics"));
    QMap<QString, QString> shares;
    for (int row = 0; row < regionTable->rowCount(); ++row)
        shares.insert(regionTable->item(row, 0)->text(), regionTable->item(row, 2)->text());
    QCOMPARE(shares.value(QStringLiteral("广东")), QStringLiteral("250000"));
    QCOMPARE(shares.value(QStringLiteral("北京")), QStringLiteral("400000"));
    QVERIFY(!shares.contains(QStringLiteral("浙江"))); // no holding on this date

    QJsonObject map;
    QVERIFY(waitFor([&] {
        map = readBack(regions->chartView());
        return !map.isEmpty() && strings(map.value("names")).contains(QStringLiteral("北京"));
    }));
    QCOMPARE(map.value("type").toString(), QStringLiteral("map"));
    const QStringList names = strings(map.value("names"));
    const QStringList values = strings(map.value("values"));
    QCOMPARE(names.first(), QStringLiteral("广东")); // most holders first
    QCOMPARE(values.first(), QStringLiteral("2"));
    QCOMPARE(names.last(), QStringLiteral("南海诸岛"));
    QVERIFY(!names.contains(QStringLiteral("港澳台")));
    QVERIFY(!names.contains(QStringLiteral("其它")));
    QCOMPARE(values.at(names.indexOf(QStringLiteral("香港"))), QStringLiteral("1"));
    screenshot("page2-statistics");

    // Choosing persons only: the table and the map follow.
    auto *typeBox = regions->findChild<QComboBox *>(QStringLiteral("cbxHolderType"));
    QSignalSpy drawn(regions, &RegionStatisticsForm::mapChartDrawn);
    typeBox->lineEdit()->setText(QStringLiteral("个人"));
    QCOMPARE(regions->typeCodeText(), QStringLiteral("'02'"));
    QCOMPARE(drawn.count(), 1);
    QVERIFY(waitFor([&] {
        map = readBack(regions->chartView());
        return strings(map.value("names")).value(0) == QStringLiteral("广东");
    }));
    QCOMPARE(regionTable->item(0, 0)->text(), QStringLiteral("广东"));
    for (int row = 0; row < regionTable->rowCount(); ++row)
        QVERIFY(regionTable->item(row, 0)->text() != QStringLiteral("北京"));
    // Nothing chosen: an empty table and an empty map.
    typeBox->lineEdit()->setText(QString());
    QCOMPARE(regionTable->rowCount(), 0);
    QVERIFY(waitFor([&] { return strings(readBack(regions->chartView()).value("names")).isEmpty(); }));
    QVERIFY(m_prompts->codes().isEmpty());
}

// The pie and the map do nothing with the wheel: over them it scrolls the overview's column as
// it does over the rest of the column.
void TestWebOverview::wheelOverChartsScrollsPage_data()
{
    QTest::addColumn<QString>("chart");
    QTest::newRow("持股比例 pie") << "pie";
    QTest::newRow("股东分布图 map") << "map";
}

void TestWebOverview::wheelOverChartsScrollsPage()
{
    QFETCH(QString, chart);
    const bool pie = chart == QLatin1String("pie");
    QTest::mouseClick(button(pie ? "btnSituationAnalyze" : "btnClassificationStatistics"), Qt::LeftButton);
    WebAxWidget *view = pie ? frame()->analyzeArea()->chartView() : frame()->regionStatistics()->chartView();
    const QSize size = m_tabs->size();
    m_tabs->resize(1200, 600);
    const QString fault = testutil::wheelScrollsColumnOverChart(view, frame()->findChild<QScrollArea *>(QStringLiteral("scrollArea")));
    m_tabs->resize(size);
    LUMO_VERIFY_LAYOUT(fault);
    QVERIFY(m_prompts->codes().isEmpty());
}

// Both statistics export what the table shows: the ticked holder types numbered without gaps,
// every region with its running number as text.
void TestWebOverview::statisticsExports()
{
    QTest::mouseClick(button("btnClassificationStatistics"), Qt::LeftButton);
    auto *types = frame()->classStatistics();
    auto *table = types->findChild<QTableWidget *>(QStringLiteral("twClassStatistics"));
    QCOMPARE(table->rowCount(), 3);
    auto box = [&](int row) { return qobject_cast<QCheckBox *>(table->cellWidget(row, 0)); };
    auto *all = types->findChild<QCheckBox *>(QStringLiteral("cbAllSelected"));
    QVERIFY(all->isChecked());
    box(1)->click();
    QVERIFY(!box(1)->isChecked());
    QVERIFY(!all->isChecked());

    const QString typesPath = m_dir.path() + "/types.xlsx";
    m_prompts->clear();
    m_prompts->chooseNext(typesPath);
    m_prompts->answerNext(QStringLiteral("I0016"), PROMPT_CANCEL); // "确    定", do not open the file
    QTest::mouseClick(types->findChild<QToolButton *>(QStringLiteral("btnExportExcel")), Qt::LeftButton);
    QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
    Xlsx::Document book(typesPath);
    QVERIFY(book.isLoadPackage());
    QCOMPARE(book.sheetNames(), QStringList{kNew + QStringLiteral("期 股东性质分类统计")});
    QCOMPARE(book.read(1, 1).toString(), QStringLiteral("序号"));
    QCOMPARE(book.read(1, 2).toString(), QStringLiteral("股东性质"));
    QCOMPARE(book.read(2, 1).toLongLong(), 1LL);
    QCOMPARE(book.read(3, 1).toLongLong(), 2LL);
    QCOMPARE(book.read(2, 2).toString(), table->item(0, 7)->text());
    QCOMPARE(book.read(3, 2).toString(), table->item(2, 7)->text());
    QCOMPARE(book.read(2, 4).toLongLong(), table->item(0, 3)->text().toLongLong());
    QVERIFY(book.read(4, 1).isNull());

    // Nothing ticked: nothing is written.
    box(0)->click();
    box(2)->click();
    m_prompts->clear();
    QTest::mouseClick(types->findChild<QToolButton *>(QStringLiteral("btnExportExcel")), Qt::LeftButton);
    QCOMPARE(m_prompts->codes(), QStringList{"E0009"});
    QVERIFY(m_prompts->fileDialogs.isEmpty());

    auto *regions = frame()->regionStatistics();
    auto *typeBox = regions->findChild<QComboBox *>(QStringLiteral("cbxHolderType"));
    typeBox->lineEdit()->setText(QStringLiteral("全部"));
    auto *regionTable = regions->findChild<QTableWidget *>(QStringLiteral("twRegionStatistics"));
    // A file that cannot be written is reported, not announced as exported.
    m_prompts->clear();
    m_prompts->chooseNext(m_dir.path() + "/no such folder/regions.xlsx");
    QTest::mouseClick(regions->findChild<QToolButton *>(QStringLiteral("btnExportExcel")), Qt::LeftButton);
    QCOMPARE(m_prompts->codes(), QStringList{"I0038"});

    const QString regionsPath = m_dir.path() + "/regions.xlsx";
    m_prompts->clear();
    m_prompts->chooseNext(regionsPath);
    m_prompts->answerNext(QStringLiteral("I0016"), PROMPT_CANCEL);
    QTest::mouseClick(regions->findChild<QToolButton *>(QStringLiteral("btnExportExcel")), Qt::LeftButton);
    QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
    Xlsx::Document regionBook(regionsPath);
    QVERIFY(regionBook.isLoadPackage());
    QCOMPARE(regionBook.read(1, 3).toString(), QStringLiteral("股东\n数量(个)"));
    for (int row = 0; row < regionTable->rowCount(); ++row) {
        QCOMPARE(regionBook.read(row + 2, 1), QVariant(qlonglong(row + 1))); // the running number is a number
        QCOMPARE(regionBook.read(row + 2, 2).toString(), regionTable->item(row, 0)->text());
        QCOMPARE(regionBook.read(row + 2, 4).toLongLong(), regionTable->item(row, 2)->text().toLongLong());
    }
    QVERIFY(regionBook.read(regionTable->rowCount() + 2, 1).isNull());
    // The chosen folder is remembered for the next export.
    QCOMPARE(dbNewHolderInfo().getFileUrl("1"), m_dir.path() + "/");
}

// A period whose totals row holds no share total: no ratio is made up, the pie says why it is
// empty.
void TestWebOverview::periodWithoutShareTotal()
{
    const QString date = QStringLiteral("2025-09-30");
    QVERIFY(fixtures::workRun("INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, "
                              "totalCount, currentRank, holderId) VALUES ('C1', '股东1', ?, ?, 1000, 1, 1)",
                              {date, kStock}));
    QVERIFY(fixtures::workRun("INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode, totalCount, "
                              "totalAccountCount) VALUES (?, ?, 0, 1)", {date, kStock}));
    m_prompts->clear();
    newholderinfoformlo_AnalyzeArea area(date, nullptr);
    QSignalSpy drawn(&area, &newholderinfoformlo_AnalyzeArea::pieChartDrawn);
    area.resize(884, 360);
    area.show();
    QCOMPARE(text(&area, "lblBigHolderCount"), QStringLiteral("1,000"));
    QCOMPARE(text(&area, "lblBigHolderRatio"), QStringLiteral("--"));
    QVERIFY(!text(&area, "lblControlHolderRatio").contains("inf") && !text(&area, "lblControlHolderRatio").contains("nan"));
    QVERIFY(drawn.wait(kTimeout));
    QCOMPARE(m_prompts->codes(), QStringList{"I0015"});
    QVERIFY(waitFor([&] {
        const QJsonObject chart = readBack(area.chartView());
        return !chart.isEmpty() && strings(chart.value("names")).isEmpty();
    }));
    QVERIFY(fixtures::workRun("DELETE FROM holdingDetailTable WHERE currentAnalyzeDate = ?", {date}));
    QVERIFY(fixtures::workRun("DELETE FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?", {date}));
}

// Saving in the controlling-holder dialog updates the figures and the pie at once; closing it
// without saving reloads nothing.
void TestWebOverview::controllingHolderSaved()
{
    QTest::mouseClick(button("btnSituationAnalyze"), Qt::LeftButton);
    auto *area = frame()->analyzeArea();
    const QString date = area->getAnalyzeDate();
    const int loads = area->loadCount();
    auto *setHolder = area->findChild<QToolButton *>(QStringLiteral("btnSetHolder"));
    {
        ScopedDialogRunner closed([](QDialog &) { return int(QDialog::Rejected); });
        QTest::mouseClick(setHolder, Qt::LeftButton);
    }
    QCOMPARE(area->loadCount(), loads);
    const QString before = fixtures::workText(
        "SELECT controllingHolderHoldingCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?", {date});
    {
        ScopedDialogRunner saved([&](QDialog &) {
            fixtures::workRun("UPDATE holdingTotalInfoTable SET controllingHolderHoldingCount = 300000 "
                              "WHERE currentAnalyzeDate = ?", {date});
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(setHolder, Qt::LeftButton);
    }
    QCOMPARE(area->loadCount(), loads + 1);
    QCOMPARE(text(area, "lblControlHolderCount"), QStringLiteral("300,000"));
    const qint64 total = dbNewHolderInfo().getHolderCountByDate(date).first;
    QVERIFY(waitFor([&] {
        return strings(readBack(area->chartView()).value("values"))
               == QStringList({QString::number(total - 300000), "300000"});
    }));
    QVERIFY(fixtures::workRun("UPDATE holdingTotalInfoTable SET controllingHolderHoldingCount = ? "
                              "WHERE currentAnalyzeDate = ?", {before, date}));
}

// Without its chart page the area still shows the figures, and the loading hint goes.
void TestWebOverview::missingChartPage()
{
    const QString page = getDataFolderPath() + "pie.html";
    QVERIFY(QFile::rename(page, page + ".away"));
    QLabel hint(QStringLiteral("loading"));
    hint.show();
    {
        newholderinfoformlo_AnalyzeArea area(kNew, &hint);
        QCOMPARE(text(&area, "lblControlHolderCount"), QStringLiteral("250,000"));
        QTRY_VERIFY_WITH_TIMEOUT(hint.isHidden(), kTimeout);
    }
    QVERIFY(QFile::rename(page + ".away", page));
}

// The overview's chart `chart` ("pie" on page 1, "map" on page 2) for the newest date, shown and
// drawn; null when it was not drawn.
WebAxWidget *TestWebOverview::showChart(const QString &chart)
{
    periodCombo()->setCurrentIndex(0);
    QTest::mouseClick(button(chart == QLatin1String("map") ? "btnClassificationStatistics" : "btnSituationAnalyze"),
                      Qt::LeftButton);
    WebAxWidget *view = chart == QLatin1String("map") ? frame()->regionStatistics()->chartView()
                                                     : frame()->analyzeArea()->chartView();
    // A page made by the click is shown once its layout has placed it.
    if (!view || !waitFor([view] { return view->isVisible(); }) || !testutil::waitForChartFinished(view))
        return nullptr;
    return view;
}

// 保存 clicked in the chart's toolbox as a user does; true once the chart page has handed over
// its picture `offers` times in all (offered counts them) and the save has ended.
bool TestWebOverview::clickSave(WebAxWidget *view, QSignalSpy &offered, int offers)
{
    if (!testutil::clickChartTool(view, QStringLiteral("保存")))
        return false;
    return waitFor([&] { return offered.count() >= offers; }) && waitFor([] { return !chartpictureflow::isSaving(); });
}

// 保存 in the toolbox of the overview's charts writes the picture the chart library drew, at the
// pixels it has on the screen, through the dialog of the page's exports: it starts in the
// remembered export folder with the chart's title and date, the folder chosen is remembered, and
// the closing message offers to open the file. An earlier file of that name is replaced.
void TestWebOverview::chartPictureSaved_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("earlier");
    QTest::newRow("holding pie") << "pie" << QStringLiteral("2026-06-30期 持股比例.png") << false;
    QTest::newRow("region map") << "map" << QStringLiteral("2026-06-30期 股东分布图.png") << false;
    QTest::newRow("holding pie over an earlier file") << "pie" << QStringLiteral("2026-06-30期 持股比例.png") << true;
}

void TestWebOverview::chartPictureSaved()
{
    QFETCH(QString, chart);
    QFETCH(QString, name);
    QFETCH(bool, earlier);
    WebAxWidget *view = showChart(chart);
    QVERIFY(view);
    QCOMPARE(view->pictureName(), name);
    QSize drawnSize;
    QVERIFY(!testutil::chartToolIconAt(view, QStringLiteral("保存"), &drawnSize).isNull());
    // The pixels the chart is drawn with on the screen: its canvas, the chart's size in the page
    // times the screen's scale (ctest runs this function again with QT_SCALE_FACTOR 1.25 and 1.5,
    // as on a 125 % or 150 % screen).
    const QJsonObject canvas = QJsonDocument::fromJson(testutil::runScript(view, QStringLiteral(
        "(function () { var c = document.querySelector('#main canvas');"
        " return c ? JSON.stringify({width: c.width, height: c.height}) : null; })()")).toString().toUtf8()).object();
    const QSize screenPixels(canvas.value(QStringLiteral("width")).toInt(), canvas.value(QStringLiteral("height")).toInt());
    const qreal scale = view->devicePixelRatioF();
    QCOMPARE(screenPixels, QSize(int(drawnSize.width() * scale), int(drawnSize.height() * scale)));
    // What the chart library draws of the chart at those pixels, the toolbox left out, as 保存
    // has it drawn.
    const QImage drawn = QImage::fromData(WebAxWidget::pictureOfAddress(QUrl(testutil::runScript(view, QStringLiteral(
        "echarts.getInstanceByDom(document.getElementById('main')).getDataURL({type: 'png', "
        "pixelRatio: window.devicePixelRatio, backgroundColor: '#fff', excludeComponents: ['toolbox']})")).toString())), "png");
    QVERIFY(!drawn.isNull());

    QTemporaryDir remembered, chosen;
    QVERIFY(dbFileUrlTable::updateFileUrl(remembered.path() + QLatin1Char('/'), QStringLiteral("1")));
    const QString path = chosen.filePath(name);
    if (earlier) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("an earlier picture") > 0);
    }
    m_prompts->clear();
    m_prompts->chooseNext(path);
    m_prompts->answerNext(QStringLiteral("I0016"), PROMPT_CANCEL); // "确    定": the file stays closed
    QSignalSpy offered(view, &WebAxWidget::pictureOffered);
    QVERIFY(clickSave(view, offered));
    QCOMPARE(offered.count(), 1);

    QCOMPARE(m_prompts->fileDialogs.size(), 1);
    const FileDialogRequest asked = m_prompts->fileDialogs.first();
    QCOMPARE(asked.kind, FileDialogKind::SaveFile);
    QCOMPARE(asked.dir, QDir(remembered.path()).filePath(name));
    QCOMPARE(asked.filter, QStringLiteral("PNG 图片(*.png)"));
    QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
    QCOMPARE(m_prompts->messages.first().okText, QStringLiteral("打开文件"));
    QCOMPARE(dbFileUrlTable::getFileUrl(QStringLiteral("1")), chosen.path() + QLatin1Char('/'));

    // A PNG of the pixels the chart has on the screen that shows the chart as it was drawn.
    QImageReader reader(path, "png");
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage written = reader.read();
    QVERIFY2(!written.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(written.size(), screenPixels);
    QCOMPARE(written.convertToFormat(QImage::Format_ARGB32), drawn.convertToFormat(QImage::Format_ARGB32));
    QVERIFY(partFiles(chosen.path()).isEmpty());
    // ctest runs this function at three scales at once: each keeps its own picture.
    const QString kept = testutil::outputDir(QStringLiteral("overview")) + QLatin1Char('/')
                         + QStringLiteral("saved-x%1-").arg(scale) + name;
    QFile::remove(kept);
    QVERIFY(QFile::copy(path, kept));
}

// A place that cannot take the picture names its cause the way the page's exports do, an
// earlier file there stays as it was and no part of the new one is left; a cancelled dialog
// writes nothing; while the company database is marked damaged nothing is asked or written.
void TestWebOverview::chartPictureFaults_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("says"); // in the message's text
    QTest::addColumn<int>("dialogs");
    QTest::newRow("read-only folder") << "read-only folder" << QStringList{"I0038"}
                                      << QStringLiteral(".png”无法写入，请确认该文件及其所在文件夹和磁盘可以写入") << 1;
    QTest::newRow("full disk, earlier picture kept") << "full disk" << QStringList{"I0038"}
                                                     << QStringLiteral("磁盘空间已满，文件“") << 1;
    QTest::newRow("cancelled") << "cancelled" << QStringList() << QString() << 1;
    QTest::newRow("damaged company database") << "damaged" << QStringList{"E0136"} << QStringLiteral("数据备份管理") << 0;
}

void TestWebOverview::chartPictureFaults()
{
    QFETCH(QString, place);
    QFETCH(QStringList, codes);
    QFETCH(QString, says);
    QFETCH(int, dialogs);
    WebAxWidget *view = showChart(QStringLiteral("pie"));
    QVERIFY(view);
    testutil::SmallFileSystem disk(12 << 20);
    const bool mounted = place == QLatin1String("read-only folder") || place == QLatin1String("full disk");
    if (mounted && !disk.ready())
        QSKIP("no file system can be mounted here");
    QTemporaryDir plain;
    const QString folder = mounted ? disk.path() : plain.path();
    const QString path = QDir(folder).filePath(view->pictureName());
    const QByteArray earlier("an earlier picture");
    if (place == QLatin1String("full disk")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
        file.close();
        QVERIFY(disk.fill());
    }
    if (place == QLatin1String("read-only folder"))
        QVERIFY(disk.setReadOnly(true));
    if (place == QLatin1String("damaged"))
        QVERIFY(fixtures::markWorkDatabaseDamaged());

    m_prompts->clear();
    if (mounted)
        m_prompts->chooseNext(path); // a cancelled dialog chooses nothing
    QSignalSpy offered(view, &WebAxWidget::pictureOffered);
    const bool clicked = clickSave(view, offered);
    if (place == QLatin1String("damaged"))
        fixtures::clearWorkDatabaseDamage();
    QVERIFY(clicked);
    QCOMPARE(m_prompts->fileDialogs.size(), dialogs);
    QCOMPARE(m_prompts->codes(), codes);
    if (!says.isEmpty())
        QVERIFY2(m_prompts->messages.first().text.contains(says), qPrintable(m_prompts->messages.first().text));
    if (place == QLatin1String("full disk")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
    } else {
        QVERIFY(!QFileInfo::exists(path));
    }
    QVERIFY(partFiles(folder).isEmpty());
}

// While the save dialog is open, 保存 clicked again opens no second dialog: the picture it brings
// is dropped, the first save goes on, and once it has ended 保存 saves again.
void TestWebOverview::secondSaveWhileAsking()
{
    WebAxWidget *view = showChart(QStringLiteral("pie"));
    QVERIFY(view);
    QTemporaryDir folder;
    const QString path = folder.filePath(view->pictureName());
    QSignalSpy offered(view, &WebAxWidget::pictureOffered);
    {
        AskingPrompts prompts;
        bool clickedAgain = false;
        prompts.whileAsking = [&] {
            clickedAgain = testutil::clickChartTool(view, QStringLiteral("保存"))
                           && waitFor([&] { return offered.count() == 2; });
            QCoreApplication::sendPostedEvents();
        };
        prompts.chooseNext(path);
        prompts.answerNext(QStringLiteral("I0016"), PROMPT_CANCEL);
        QVERIFY(clickSave(view, offered));
        QVERIFY(clickedAgain);
        QCOMPARE(offered.count(), 2);
        QCOMPARE(prompts.fileDialogs.size(), 1);
        QCOMPARE(prompts.codes(), QStringList{"I0016"});
        QVERIFY(QFileInfo(path).size() > 0);

        prompts.clear();
        QVERIFY(QFile::remove(path));
        prompts.chooseNext(path);
        prompts.answerNext(QStringLiteral("I0016"), PROMPT_CANCEL);
        QVERIFY(clickSave(view, offered, 3));
        QCOMPARE(prompts.fileDialogs.size(), 1);
        QVERIFY(QFileInfo(path).size() > 0);
    }
    QCOMPARE(partFiles(folder.path()), QStringList());
}

// What a chart page hands over that is no picture to save is refused with its cause before
// anything is asked; nothing is written.
void TestWebOverview::chartPictureRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    QByteArray wide;
    {
        QBuffer buffer(&wide);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QImage picture(chartpictureflow::kLargestSide + 1, 2, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QVERIFY(picture.save(&buffer, "png"));
    }
    QTest::newRow("no PNG") << QByteArray("<svg/>") << QStringLiteral("不是可以读取的PNG图片");
    QTest::newRow("larger than a chart") << wide << QStringLiteral("图片过大");
}

void TestWebOverview::chartPictureRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    WebAxWidget *view = showChart(QStringLiteral("pie"));
    QVERIFY(view);
    m_prompts->clear();
    QVERIFY(!chartpictureflow::save(view, bytes, view->pictureName()));
    QCOMPARE(m_prompts->codes(), QStringList{"E0148"});
    QVERIFY2(m_prompts->messages.first().text.contains(says), qPrintable(m_prompts->messages.first().text));
    QVERIFY(m_prompts->fileDialogs.isEmpty());
}

// A download that a web page shown in a view offers (the customer service window shows the
// provider's pages in one) is no chart's picture: nothing is asked, saved or said.
void TestWebOverview::webPageDownloadIsNoChartPicture()
{
    emulator::ServiceEmulator service;
    QVERIFY(service.listen());
    QByteArray png;
    {
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(&buffer, "png"));
    }
    service.addRoute(QStringLiteral("/service-page"), [png](const emulator::Request &) {
        emulator::Response page;
        page.contentType = "text/html;charset=UTF-8";
        page.body = "<html><body><a id=\"picture\" download=\"picture.png\" href=\"data:image/png;base64,"
                    + png.toBase64() + "\">picture</a></body></html>";
        return page;
    });
    WebAxWidget view;
    view.resize(400, 300);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.navigate(QUrl(service.baseUrl() + QStringLiteral("/service-page")));
    QVERIFY(loaded.wait(kTimeout));
    QVERIFY(loaded.first().first().toBool());
    int requested = 0;
    connect(view.page()->profile(), &QWebEngineProfile::downloadRequested, &view, [&requested] { ++requested; });
    QSignalSpy offered(&view, &WebAxWidget::pictureOffered);
    m_prompts->clear();
    testutil::runScript(&view, QStringLiteral("document.getElementById('picture').click(); true"));
    QVERIFY(waitFor([&] { return requested == 1; }));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(offered.count(), 0);
    QVERIFY(!chartpictureflow::isSaving());
    QVERIFY(m_prompts->fileDialogs.isEmpty());
    QVERIFY(m_prompts->messages.isEmpty());
}

// The report compares a date with the one before it: the earliest date has none; otherwise the
// user hears that the report is not available in this version.
void TestWebOverview::wordReportChecks_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("code");
    QTest::newRow("earliest date") << kOldest << "E0033";
    QTest::newRow("newest date") << kNew << "";
}

void TestWebOverview::wordReportChecks()
{
    QFETCH(QString, date);
    QFETCH(QString, code);
    newholderinfoformlo_AnalyzeArea area(date, nullptr);
    m_prompts->clear();
    // Past the checks the report's options dialog opens; cancelling it writes nothing.
    bool opened = false;
    ScopedDialogRunner runner([&opened](QDialog &) {
        opened = true;
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(area.findChild<QToolButton *>(QStringLiteral("btnExportWord")), Qt::LeftButton);
    QCOMPARE(opened, code.isEmpty());
    QCOMPARE(m_prompts->codes(), code.isEmpty() ? QStringList() : QStringList{code});
    QVERIFY(m_prompts->fileDialogs.isEmpty());
}

// The main window opens the overview as tab 0 and refreshes its groups when tab 0 comes back.
void TestWebOverview::mainWindowOpensOverview()
{
    registerBuiltInPages();
    MainWindow::setStartDelay(-1);
    MainWindow::setStartupRequestsEnabled(false);
    MainWindow *w = MainWindow::getInstance();
    QMetaObject::invokeMethod(w, "initMain");
    QCOMPARE(w->tabs()->tabText(0), QStringLiteral("    股东基本概况"));
    auto *overview = qobject_cast<newHolderInfoFormLO *>(w->tabs()->widget(0));
    QVERIFY(overview);
    QCOMPARE(overview->periodList().value(0), kNew);
    auto *groups = overview->groupInfo();
    QVERIFY(groups);
    const int loads = groups->loadCount();
    auto *other = new QWidget;
    w->tabs()->addTab(other, QStringLiteral("其他"));
    w->tabs()->setCurrentIndex(1);
    w->tabs()->setCurrentIndex(0);
    QCOMPARE(groups->loadCount(), loads + 1);

    // Without register data the tile says so and opens data management instead.
    QVERIFY(fixtures::workRun("DELETE FROM holdingDetailTable"));
    m_prompts->clear();
    w->doLatestShareholderProfile();
    QCOMPARE(m_prompts->codes(), QStringList{"I0023"});
    QVERIFY(!qobject_cast<newHolderInfoFormLO *>(w->tabs()->widget(0)));
    delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

LUMO_TEST_MAIN(TestWebOverview)
#include "tst_web_overview.moc"
