// The chart pages in the real web view: each staged page loads from a data folder, draws the
// option objects the program sends, and the view reports its loads the way the pages'
// NavigateComplete / ProgressChange slots expect.
#include "common/ChartScripts.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWindow>

namespace {

// In milliseconds, so twenty seconds. It is the upper limit of a wait, not its length: each wait
// ends as soon as its condition holds.
constexpr int kTimeout = 20000;

// Adds the default timeout to the shared helper. The call inside must keep its testutil::
// qualifier, because an unqualified waitFor could find this template again and recurse.
template <typename Predicate>
bool waitFor(Predicate pred, int timeout = kTimeout)
{
    return testutil::waitFor(pred, timeout);
}
const QString kYaHei = QString::fromUtf8("微软雅黑");

QJsonObject textStyle()
{
    return {{"fontWeight", "normal"}, {"fontSize", 14}, {"fontFamily", kYaHei}};
}

// The offset is taken as a QJsonValue so that it reaches the page with the JSON type the caller
// chose: the pie passes the text "10" and the map the text "50", while the line chart builds its
// own toolbox with the number 10.
QJsonObject toolboxSave(const QJsonValue &right)
{
    return {{"show", true}, {"right", right}, {"top", "0"},
            {"feature", QJsonObject{{"saveAsImage", QJsonObject{{"show", true}, {"title", QString::fromUtf8("保存")}}}}}};
}

// The overview's holder-structure pie, legacy keys and top-level "data" included.
QJsonObject pieOption()
{
    // The slices add up to 1,000,000, so they stand for 75% and 25%. They come in the opposite
    // order to the names in the top-level "data" list further down, so the two lists can't be
    // matched by index.
    const QJsonArray data{QJsonObject{{"value", 750000}, {"name", QString::fromUtf8("其他股东")}},
                          QJsonObject{{"value", 250000}, {"name", QString::fromUtf8("控股股东")}}};
    return {{"title", QJsonObject{{"text", QString::fromUtf8("持股比例")}, {"textStyle", textStyle()}, {"x", "center"}}},
            {"tooltip", QJsonObject{{"trigger", "item"}, {"formatter", QString::fromUtf8("{b}：<br/>{c} ({d}%)")},
                                    {"textStyle", textStyle()}}},
            {"legend", QJsonObject{{"orient", "horizontal"}, {"bottom", "5%"}, {"x", "center"}, {"textStyle", textStyle()}}},
            {"data", QJsonArray{QString::fromUtf8("控股股东"), QString::fromUtf8("其他股东")}},
            {"color", QJsonArray{"rgb(163,14,40)", "rgb(25,66,124)"}},
            {"toolbox", toolboxSave("10")},
            {"series", QJsonArray{QJsonObject{
                           {"type", "pie"}, {"radius", "67%"},
                           {"label", QJsonObject{{"normal", QJsonObject{{"textStyle", textStyle()}}}}},
                           {"center", QJsonArray{"50%", "48%"}}, {"data", data},
                           {"itemStyle", QJsonObject{{"emphasis", QJsonObject{{"shadowBlur", 10}, {"shadowOffsetX", 10},
                                                                              {"shadowColor", "rgba(0, 0, 0, 0.5)"}}}}}}}}};
}

// The holding history: bars and two lines on a second axis named by the text "1", labels
// shown with the capitalised alignment "Left".
QJsonObject lineOption()
{
    const QJsonObject nameStyle{{"fontSize", 14}, {"fontFamily", kYaHei}};
    // The alignment is passed through untouched, so the capitalised "Left" of the two lines really
    // reaches the page, next to the ordinary "right" of the bars.
    auto label = [](const QString &position, const QString &align) {
        return QJsonObject{{"normal", QJsonObject{{"show", true}, {"position", position}, {"rotate", 0},
                                                  {"fontWeight", "bold"}, {"align", align}, {"fontSize", 12},
                                                  {"fontFamily", QString::fromUtf8("微软雅黑")}}}};
    };
    // Bar settings such as barMaxWidth and barGap are put on the line series too, so the page has
    // to accept them on both types.
    auto series = [&](const QString &name, const QString &type, const QJsonArray &data, const QJsonObject &lbl) {
        QJsonObject s{{"name", name}, {"type", type}, {"data", data}, {"barMaxWidth", 30}, {"barGap", "20%"},
                      {"itemStyle", QJsonObject{{"normal", QJsonObject{{"barBorderRadius", QJsonArray{3, 3, 0, 0}}}}}},
                      {"label", lbl}};
        // Index 1 is the second entry of the yAxis array, the one on the right. Bars get no key
        // and so stay on the first axis. The value is text on purpose: pages() checks that it
        // reads back as the number 1.
        if (type == "line")
            s.insert("yAxisIndex", "1");
        return s;
    };
    // Each series has four values for the four dates of the category axis, which is where the
    // lengths 4, 4, 4 in the "line" row of pages_data() come from. Adding a date here means
    // changing both.
    return {
        {"title", QJsonObject{{"text", QString::fromUtf8("持股变化情况")}, {"top", "0%"}, {"left", "1%"}, {"textStyle", textStyle()}}},
        {"color", QJsonArray{"rgb(163,14,40)", "rgb(255,128,0)", "rgb(25,66,124)"}},
        {"tooltip", QJsonObject{{"trigger", "axis"}, {"textStyle", textStyle()}, {"axisPointer", QJsonObject{{"type", "cross"}}}}},
        {"legend", QJsonObject{{"orient", "horizontal"}, {"right", "110"}, {"top", "5"}, {"textStyle", textStyle()},
                               {"data", QJsonArray{QString::fromUtf8("总持股数"), QString::fromUtf8("持股成本（元）"),
                                                   QString::fromUtf8("收盘价（元）")}}}},
        {"grid", QJsonObject{{"top", "19%"}, {"left", "2%"}, {"right", "4%"}, {"bottom", "3%"}, {"containLabel", true}}},
        {"toolbox", QJsonObject{{"show", true}, {"right", 10}, {"top", 0},
                                {"feature", QJsonObject{{"magicType", QJsonObject{{"show", true}, {"type", QJsonArray{"line", "bar"}}}},
                                                        {"restore", QJsonObject{{"show", true}}},
                                                        {"saveAsImage", QJsonObject{{"show", true}, {"title", QString::fromUtf8("保存")}}}}}}},
        {"xAxis", QJsonObject{{"type", "category"}, {"boundaryGap", true},
                              {"axisPointer", QJsonObject{{"show", true}, {"type", "shadow"}}},
                              {"data", QJsonArray{"2020-03-31", "2020-06-30", "2020-09-30", "2020-12-31"}}}},
        {"yAxis", QJsonArray{QJsonObject{{"type", "value"}, {"name", QString::fromUtf8("总持股数")}, {"position", "left"},
                                         {"nameLocation", "end"}, {"scale", true},
                                         {"axisLine", QJsonObject{{"show", true}, {"lineStyle", QJsonObject{{"width", 1}}}}},
                                         {"nameTextStyle", nameStyle}},
                             QJsonObject{{"type", "value"}, {"name", QString::fromUtf8("持股成本/收盘价(元)")}, {"position", "right"},
                                         {"nameLocation", "end"}, {"scale", true},
                                         {"splitLine", QJsonObject{{"show", true}, {"lineStyle", QJsonObject{{"type", "dashed"}, {"width", 2}}}}},
                                         {"axisLine", QJsonObject{{"show", true}, {"lineStyle", QJsonObject{{"width", 1}}}}},
                                         {"nameTextStyle", nameStyle}}}},
        {"series", QJsonArray{series(QString::fromUtf8("总持股数"), "bar", QJsonArray{1000, 1500, 500, 800}, label("insideTop", "right")),
                              series(QString::fromUtf8("持股成本（元）"), "line", QJsonArray{10.0, 10.67, 10.0, 10.2},
                                     label("insideTop", "Left")),
                              series(QString::fromUtf8("收盘价（元）"), "line", QJsonArray{10.0, 12.0, 11.0, 10.5},
                                     label("insideBottom", "Left"))}}};
}

// The region map: holders per province, the three regions of "港澳台" and the South China
// Sea islands.
QJsonObject mapOption()
{
    const QJsonObject ts{{"fontWeight", "normal"}, {"fontFamily", kYaHei}};
    QJsonArray data;
    // Nine rows, the length the "map" row expects. The largest value, 120, is also the upper end
    // of the visualMap below, and the islands carry 0, so both ends of the colour scale occur.
    const QList<QPair<QString, int>> rows{{QString::fromUtf8("广东"), 120}, {QString::fromUtf8("北京"), 80},
                                          {QString::fromUtf8("上海"), 75},  {QString::fromUtf8("浙江"), 40},
                                          {QString::fromUtf8("四川"), 12},  {QString::fromUtf8("台湾"), 3},
                                          {QString::fromUtf8("香港"), 3},   {QString::fromUtf8("澳门"), 3},
                                          {QString::fromUtf8("南海诸岛"), 0}};
    // The counts are sent as texts, for example "120", not as JSON numbers.
    for (const auto &r : rows)
        data.append(QJsonObject{{"name", r.first}, {"value", QString::number(r.second)}});
    // These two styles go to the geo component and not to the series. The series refers to it by
    // geoIndex 0, so the look of the regions is decided there.
    const QJsonObject normal{{"label", QJsonObject{{"show", false}}}, {"borderWidth", 0.5},
                             {"borderColor", "rgba(105,105,105,0.1)"}, {"areaColor", "#edf5fd"}};
    const QJsonObject emphasis{{"label", QJsonObject{{"show", false}}}, {"borderWidth", 0.5}, {"borderColor", "#FFBF00"},
                               {"areaColor", "#FFBF00"}, {"shadowColor", "rgba(0, 0, 0, 0.5)"}, {"shadowOffsetX", 0},
                               {"shadowOffsetY", 0}, {"shadowBlur", 20}};
    return {{"title", QJsonObject{{"text", QString::fromUtf8("股东分布图")}, {"x", "center"}, {"textStyle", ts}}},
            {"tooltip", QJsonObject{{"trigger", "item"}}},
            {"toolbox", toolboxSave("50")},
            {"visualMap", QJsonObject{{"left", "left"}, {"min", 0}, {"max", 120}, {"range", QJsonArray{0, 120}},
                                      {"inRange", QJsonObject{{"color", QJsonArray{"#edf5fd", "#b0d2f5", "#83b8ef", "#509be9",
                                                                                   "#197ce2", "#1668c4", "#1253a5", "#0f3e85"}}}},
                                      {"text", QJsonArray{QString::fromUtf8("高"), QString::fromUtf8("低")}},
                                      {"calculable", true}, {"textStyle", ts}, {"bottom", "5%"}, {"show", true}}},
            {"geo", QJsonObject{{"map", "china"}, {"roam", false},
                                {"itemStyle", QJsonObject{{"normal", normal}, {"emphasis", emphasis}}}}},
            {"series", QJsonArray{QJsonObject{{"name", QString::fromUtf8("区域股东户数(户)")}, {"type", "map"},
                                              {"geoIndex", 0}, {"data", data}}}}};
}

// A holder whose name needs escaping: it must arrive in the page unchanged.
const QString kAwkwardName = QString::fromUtf8("O'Neil \"投资\" A\\B 基金");
// A name from the service that looks like markup: shown as text.
const QString kMarkupName = QString::fromUtf8("<b>赵六</b>（监事）");

// Edges name their ends by node id, so an id changed in one list must be changed in the other. The
// "force" row of pages_data() expects six nodes and five links.
QJsonObject forceData()
{
    // A size of 0 means that the key is left out altogether. H2 is built this way, so the page
    // also gets a node without a size, whereas H1 carries 25.
    auto node = [](const QString &id, const QString &label, const QString &color, int size, int type) {
        QJsonObject n{{"id", id}, {"label", label}, {"type", type}, {"color", color}};
        if (size > 0)
            n.insert("size", size);
        return n;
    };
    // The order matters: pages() reads the awkward name back at index 1, the place of H1. The last
    // node has no type, colour or size, only a label and an id, and still has to be drawn and
    // linked.
    const QJsonArray nodes{node("C", QString::fromUtf8("示例股份有限公司"), "rgba(242,105,102,0.8)", 45, 0),
                           node("H1", kAwkwardName, "rgba(239,183,102,0.8)", 25, 1),
                           node("H2", QString::fromUtf8("张三"), "rgba(239,183,102,0.8)", 0, 1),
                           node("F1", QString::fromUtf8("某某基金管理有限公司"), "rgba(102,180,231,0.8)", 30, 2),
                           node("O1", QString::fromUtf8("某某证券股份有限公司"), "rgba(125,219,225,0.8)", 20, 3),
                           QJsonObject{{"label", QString::fromUtf8("无类型")}, {"id", "X"}}};
    auto edge = [](const QString &s, const QString &t, const QString &name) {
        return QJsonObject{{"sourceID", s}, {"targetID", t}, {"name", name}};
    };
    const QJsonArray edges{edge("H1", "C", QString::fromUtf8("持股")), edge("H2", "C", QString::fromUtf8("持股")),
                           edge("F1", "H1", QString::fromUtf8("管理")), edge("O1", "C", QString::fromUtf8("关联")),
                           edge("X", "C", QString::fromUtf8("其他"))};
    return {{"nodes", nodes}, {"edges", edges}};
}

// A tree of three levels: one root, three branches, and three, two and one leaves. The data array
// holds just the root, and the "tree" row expects the length 1, not the number of nodes.
QJsonObject treeData()
{
    // The same colour is given for the normal and the emphasised state, so pointing at a node
    // doesn't change its colour through this style.
    auto style = [](const QString &color) {
        return QJsonObject{{"normal", QJsonObject{{"color", color}}}, {"emphasis", QJsonObject{{"color", color}}}};
    };
    // The first colour is for the branch itself and the second for its leaves. Only the branch
    // gets a symbolSize; the leaves are left to the page's default.
    auto branch = [&](const QString &title, const QString &bc, const QString &lc, const QStringList &leaves) {
        QJsonArray children;
        for (const QString &l : leaves)
            children.append(QJsonObject{{"name", l}, {"itemStyle", style(lc)}});
        return QJsonObject{{"name", title}, {"symbolSize", 15}, {"itemStyle", style(bc)}, {"children", children}};
    };
    // Unlike the branches, the root has its colour directly under "color" and has no itemStyle, so
    // the page meets both forms in one tree.
    const QJsonObject root{
        {"name", QString::fromUtf8("某某基金管理有限公司")}, {"symbolSize", 20}, {"color", "rgb(246,150,148)"},
        {"children", QJsonArray{branch(QString::fromUtf8("高管"), "rgb(125,219,255)", "rgb(125,219,225)",
                                       {QString::fromUtf8("李四（董事长）"), QString::fromUtf8("王五（总经理）"), kMarkupName}),
                                branch(QString::fromUtf8("股东"), "rgb(239,183,102)", "rgb(239,183,102)",
                                       {QString::fromUtf8("某某证券股份有限公司（51.00%）"),
                                        QString::fromUtf8("某某信托有限公司（49.00%）")}),
                                branch(QString::fromUtf8("关联机构"), "rgb(102,180,231)", "rgb(102,180,231)",
                                       {QString::fromUtf8("某某资产管理有限公司（子公司）")})}}};
    return {{"data", QJsonArray{root}}};
}

// Three nodes with two values each become two lines of three points, which is what the
// "productPop" row expects.
QJsonObject productData()
{
    // Nodes oldest first; the base point carries the numbers 0, the others two-decimal texts.
    return {{"nodes", QJsonArray{QJsonObject{{"name", "2020-01-31"}, {"netValue", 0}, {"huShen300Value", 0}},
                                 QJsonObject{{"name", "2020-02-28"}, {"netValue", "5.00"}, {"huShen300Value", "-3.25"}},
                                 QJsonObject{{"name", "2020-03-31"}, {"netValue", "10.00"}, {"huShen300Value", "1.50"}}}}};
}

QJsonObject holdingData()
{
    // Every amount is a text. A local holding of "0", as on 2020-03-31, still counts as a point:
    // the series are expected to have four entries for the four dates.
    auto node = [](const QString &date, const QString &local, const QString &reported, const QString &shares) {
        return QJsonObject{{"name", date}, {"locHoldingDatas", local}, {"sharehdHoldingDatas", reported}, {"fundShares", shares}};
    };
    // Only this node gets an assignDescription, which is why the scatter series is expected to
    // have one point while the other three series have four.
    QJsonObject withScheme = node("2020-06-30", "1200000", "1250000", "90000000");
    withScheme.insert("assignDescription", QJsonArray{2, 0, QString::fromUtf8("10派2元(含税)")});
    return {{"nodes", QJsonArray{node("2019-12-31", "1000000", "1000000", "80000000"),
                                 node("2020-03-31", "0", "1100000", "85000000"), withScheme,
                                 node("2020-09-30", "900000", "950000", "70000000")}}};
}


} // namespace

// Stands in for a chart page: the two slots connected by name, with the page-loaded flag.
class ChartPageProbe : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPageProbe(QWidget *parent = nullptr) : QWidget(parent) {}
    // Set for the shared probe in initTestCase() and left null in hiddenViewDrawsWhenShown(). The
    // slots don't use it, because they are connected through the view's object name.
    WebAxWidget *axWidget = nullptr;
    QStringList events;
    // Counts completed loads, not script runs: execScript() leaves it alone, and loadReports()
    // relies on that when it redraws.
    int draws = 0;
    // Set by a completed navigation and used up by the draw that follows, so one NavigateComplete
    // can lead to one draw at most.
    bool pageLoaded = false;

public slots:
    // The name follows the on_<object>_<signal> pattern that connectSlotsByName() looks for, so it
    // can't be renamed freely. Only the file name is recorded, which keeps the temporary folder
    // out of the expected texts.
    void on_axWidget_NavigateComplete(QString url)
    {
        events << "NavigateComplete " + QUrl(url).fileName();
        pageLoaded = true;
    }
    // Every report is recorded, whether it counts as a draw or not, so that the tests can check
    // the order of events as well.
    void on_axWidget_ProgressChange(int a, int b)
    {
        events << QStringLiteral("ProgressChange %1 %2").arg(a).arg(b);
        // Equal numbers mean a finished load, but only after NavigateComplete. A report of 40 of
        // 100 is passed over, 100 of 100 before the navigation completes draws nothing, and a
        // second 100 of 100 finds the flag already cleared.
        if (a == b && pageLoaded) {
            ++draws;
            pageLoaded = false;
        }
    }
};

// All tests but hiddenViewDrawsWhenShown() share one probe, one view and one data folder. The
// probe's draw count therefore keeps growing from test to test, and each test must compare it with
// the value it read at its own start.
class TestWebCharts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test pairs this slot with pages() by the _data suffix and runs pages() once for each row.
    void pages_data();
    void pages();
    void loadReports();
    void scriptBeforeLoadIsDropped();
    void missingPageDrawsNothing();
    void hiddenViewDrawsWhenShown();

private:
    // Builds the path without checking that the file exists; missingPageDrawsNothing() depends on
    // this. The folder name contains a space, so the view also has to cope with one in the
    // address.
    QString page(const QString &file) const { return m_data.path() + "/LumoAnalyze Files/" + file; }
    bool load(const QString &file);
    QJsonObject readBack(WebAxWidget *view = nullptr);
    QVariant evaluate(const QString &script, WebAxWidget *view = nullptr);
    bool drawnPicture(WebAxWidget *view, const QString &name);
    QString hoverTreeNode(const QString &name, QString *html);

    // Holds the copied pages and the log files. It is removed with everything in it when the test
    // object is destroyed.
    QTemporaryDir m_data;
    ChartPageProbe *m_probe = nullptr;
    // Owned by m_probe as its child widget, so it must not be deleted separately.
    WebAxWidget *m_view = nullptr;
};

void TestWebCharts::initTestCase()
{
    QVERIFY(m_data.isValid());
    // Sends the log into the temporary folder before any page is loaded. pages() looks there for
    // script errors and would find nothing to read if the log went elsewhere.
    Logger::instance()->setLogDir(m_data.path() + "/");
    // The pages are shown from a data folder, as the login leaves them: copy the staged set.
    const QDir staged(testutil::stageDir() + "/LumoAnalyze Files");
    // Without this check a missing folder would give an empty file list, the copy loop would do
    // nothing, and the failure would show only later as a load that never completes.
    QVERIFY2(staged.exists(), qPrintable(staged.path()));
    QVERIFY(QDir().mkpath(m_data.path() + "/LumoAnalyze Files"));
    // Copies files only, not subfolders. QFile::copy() doesn't overwrite, so an existing target
    // counts as a failure too.
    for (const QString &f : staged.entryList(QDir::Files))
        QVERIFY(QFile::copy(staged.filePath(f), page(f)));

    m_probe = new ChartPageProbe;
    m_probe->resize(900, 480);
    m_view = new WebAxWidget(m_probe);
    m_probe->axWidget = m_view;
    // The slots are matched by this object name, which the view has without the test setting it.
    // With another name they would stay unconnected and every load would run into its timeout.
    QCOMPARE(m_view->objectName(), QStringLiteral("axWidget"));
    m_view->setGeometry(0, 0, 900, 480);
    // Must come after the view is created, because only children that exist at the time of the
    // call are connected.
    QMetaObject::connectSlotsByName(m_probe);
    m_probe->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_probe));
}

void TestWebCharts::cleanupTestCase()
{
    // Takes the view along as its child. If the setup failed before the probe was created, the
    // pointer is still null and the delete does nothing.
    delete m_probe;
}

// Returns true once the probe has counted exactly one more draw, and false after the timeout. The
// count is read and the events are cleared before navigating, so that afterwards the list holds
// the reports of this load alone.
bool TestWebCharts::load(const QString &file)
{
    const int before = m_probe->draws;
    m_probe->events.clear();
    m_view->navigate(page(file));
    return waitFor([&] { return m_probe->draws == before + 1; });
}

// A null view stands for the shared one; tests with a view of their own must pass it.
QVariant TestWebCharts::evaluate(const QString &script, WebAxWidget *view)
{
    return testutil::runScript(view ? view : m_view, script);
}

// An empty object means that the page has no chart. A chart without series gives a non-empty
// object with an empty "types" list, and loadReports() depends on the difference.
QJsonObject TestWebCharts::readBack(WebAxWidget *view)
{
    return testutil::chartReadBack(view ? view : m_view);
}

// Waits until the drawing (animations included) is complete, keeps a picture of it in the
// test output and tells whether the picture shows a chart rather than an empty page.
bool TestWebCharts::drawnPicture(WebAxWidget *view, const QString &name)
{
    // Asks the page itself whether the chart is complete. Besides the picture, this matters to the
    // tree test, which reads node positions afterwards and needs them at rest.
    if (!waitFor([&] { return evaluate("LumoChart.finished()", view).toBool(); }))
        return false;
    // The page is rendered outside the widget, so the last frame can reach the view a little after
    // the script reports the end.
    QTest::qWait(100);
    const QImage shot = view->grab().toImage();
    const QString out = testutil::outputDir("charts") + "/" + name + ".png";
    if (!shot.save(out))
        return false;
    // Looks at every fourth pixel in both directions and counts those that aren't pure white. A
    // 900 by 480 picture gives 225 × 120 = 27,000 samples, so more than 200 is less than one
    // percent of them: enough to tell a chart from a blank page, not to judge how it looks.
    int coloured = 0;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            if (shot.pixel(x, y) != qRgb(255, 255, 255))
                ++coloured;
    // Exactly 200 still fails. The picture has been saved by now, so a nearly blank one can be
    // looked at under the path in the warning.
    if (coloured <= 200)
        qWarning("picture nearly blank: %s", qPrintable(out));
    return coloured > 200;
}

void TestWebCharts::pages_data()
{
    // pages() fetches the columns by these names, while the rows below fill them by position, so a
    // new column needs a value at the same place in every row.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("types");
    // One entry for each series, in the order of "types": the number of its data items, and in the
    // next column the number of its links, which is 0 for everything but the graph.
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<QList<int>>("links");
    // The height the chart should end up with. It equals the height in the script as long as that
    // fits the 480 pixel view.
    QTest::addColumn<int>("height");

    QTest::newRow("pie") << WEB_PIE_PAGE << pieChartScript(chartJsonText(pieOption()), 325) << QStringList{"pie"}
                         << QList<int>{2} << QList<int>{0} << 325;
    QTest::newRow("line") << WEB_LINE_PAGE << lineChartScript(chartJsonText(lineOption()), 420)
                          << QStringList{"bar", "line", "line"} << QList<int>{4, 4, 4} << QList<int>{0, 0, 0} << 420;
    QTest::newRow("map") << WEB_MAP_PAGE << mapChartScript(chartJsonText(mapOption()), 450) << QStringList{"map"}
                         << QList<int>{9} << QList<int>{0} << 450;
    QTest::newRow("force") << WEB_FORCE_PAGE << forceChartScript(chartJsonText(forceData()), 440) << QStringList{"graph"}
                           << QList<int>{6} << QList<int>{5} << 440;
    QTest::newRow("tree") << WEB_TREE_PAGE << forceChartScript(chartJsonText(treeData()), 480) << QStringList{"tree"}
                          << QList<int>{1} << QList<int>{0} << 480;
    // The product chart is asked for 25 pixels more than the control has: it keeps to the window.
    QTest::newRow("productPop") << WEB_PRODUCT_POP_PAGE << lineChartScript(chartJsonText(productData()), 505)
                                << QStringList{"line", "line"} << QList<int>{3, 3} << QList<int>{0, 0} << 480;
    // Asks for 505 as well and is held to 480 in the same way. The fourth series is the scatter
    // with its single scheme.
    QTest::newRow("holdingLinePop") << WEB_HOLDING_LINE_POP_PAGE << lineChartScript(chartJsonText(holdingData()), 505)
                                    << QStringList{"line", "line", "bar", "scatter"} << QList<int>{4, 4, 4, 1}
                                    << QList<int>{0, 0, 0, 0} << 480;
}

void TestWebCharts::pages()
{
    QFETCH(QString, file);
    QFETCH(QString, script);
    QFETCH(QStringList, types);
    QFETCH(QList<int>, lengths);
    QFETCH(QList<int>, links);
    QFETCH(int, height);

    // The load has to complete first, since execScript() refuses a script while no page is loaded.
    QVERIFY2(load(file), qPrintable(file));
    QVERIFY(m_view->execScript(script));
    const QJsonObject chart = readBack();
    QVERIFY2(!chart.isEmpty(), "the page drew no chart");

    QStringList gotTypes;
    QList<int> gotLengths, gotLinks;
    // A key missing from the result gives an empty array here, so it shows up as a failed
    // comparison below and not as a crash.
    for (const QJsonValue &v : chart.value("types").toArray())
        gotTypes << v.toString();
    for (const QJsonValue &v : chart.value("lengths").toArray())
        gotLengths << v.toInt();
    for (const QJsonValue &v : chart.value("links").toArray())
        gotLinks << v.toInt();
    QCOMPARE(gotTypes, types);
    QCOMPARE(gotLengths, lengths);
    QCOMPARE(gotLinks, links);
    // The height given to the shared view in initTestCase(). A change of that geometry also
    // affects the expected heights of the tree and the two pop-up charts.
    QCOMPARE(chart.value("view").toInt(), 480);
    QCOMPARE(chart.value("height").toInt(), height);

    // The page ran without a script error (the view logs the page's console errors).
    QString log;
    // Reads all logs in the shared data folder, not just the lines of this row, so a script error
    // logged during an earlier row can fail the later ones as well. Look at the first failing row
    // for the cause.
    for (const QFileInfo &f : QDir(m_data.path()).entryInfoList({"*.log"}, QDir::Files)) {
        QFile in(f.filePath());
        QVERIFY(in.open(QIODevice::ReadOnly));
        log += QString::fromUtf8(in.readAll());
    }
    QVERIFY2(!log.contains("Page script"), qPrintable(log));

    if (file == WEB_LINE_PAGE) // the axis index arrives as the text "1" and is used as the number 1
        QCOMPARE(chart.value("axisIndex").toVariant(), QVariant(1));
    if (file == WEB_HOLDING_LINE_POP_PAGE) {
        // A scheme description from the service shows in the tooltip as text, not as markup.
        const QString html = evaluate(QStringLiteral(
            "echarts.getInstanceByDom(document.getElementById('main')).getOption().tooltip[0].formatter("
            "[{axisValue: '2020-06-30', marker: '', seriesName: 'S', seriesType: 'scatter',"
            "  data: {description: '<img src=x onerror=alert(1)>'}}])")).toString();
        // Both halves are needed: the first shows that the description is there in escaped form,
        // the second that it isn't there as a real tag too.
        QVERIFY2(html.contains("&lt;img src=x") && !html.contains("<img"), qPrintable(html));
    }
    if (file == WEB_FORCE_PAGE) {
        const QJsonArray names = chart.value("names").toArray();
        QCOMPARE(names.at(1).toString(), kAwkwardName);
    }

    // The picture is named after the page file, so line.html is kept as line.png. The call also
    // waits for the animation to end, which the hovering below needs.
    QVERIFY(drawnPicture(m_view, QFileInfo(file).completeBaseName()));

    if (file == WEB_TREE_PAGE) {
        // The pointer on a node: the tooltip is the node's own text, not its path from the root
        // ("某某基金管理有限公司.高管.李四（董事长）"), and a name is shown as text.
        for (const QString &name : {QString::fromUtf8("李四（董事长）"), QString::fromUtf8("股东"), kMarkupName}) {
            QString html;
            // An empty result means that the node wasn't found or that no tooltip came up in time;
            // any other text is the last one seen.
            QCOMPARE(hoverTreeNode(name, &html), name);
            QVERIFY2(!html.contains("<b>"), qPrintable(html));
        }
        QTest::qWait(500); // the tooltip glides to its place
        QVERIFY(m_view->grab().save(testutil::outputDir("charts") + "/tree-tooltip.png"));
    }
}

// Moves the pointer onto the tree node of that name, as the window system hands a move over,
// and reads the tooltip the page then shows: its text (its markup in *html); empty when none
// shows.
QString TestWebCharts::hoverTreeNode(const QString &name, QString *html)
{
    // A JSON document needs an array or object at the top, so the name is wrapped in an array and
    // the script takes element 0. The encoding does the quoting, so names with quotes or
    // backslashes survive.
    const QString nameText = QString::fromUtf8(QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact));
    // Finds the node's graphic element through the chart's own data and converts its position from
    // its parent's coordinates to those of the canvas. The result is a text such as "412,96", or
    // an empty one if the node isn't drawn.
    const QStringList xy =
        evaluate(QStringLiteral("(function (name) { var c = echarts.getInstanceByDom(document.getElementById('main'));"
                                " var data = c.getModel().getSeriesByIndex(0).getData();"
                                " var el = data.getItemGraphicEl(data.indexOfName(name)); if (!el) return '';"
                                " var p = el.parent.transformCoordToGlobal(el.position[0], el.position[1]);"
                                " return Math.round(p[0]) + ',' + Math.round(p[1]); })(%1[0])")
                     .arg(nameText))
            .toString()
            .split(',');
    // Splitting an empty text gives one part, so an unknown or undrawn node ends here.
    if (xy.size() != 2)
        return QString();
    // The web view hands its input to an inner widget, its focus proxy. The page coordinates are
    // taken relative to that widget and mapped to the top-level window, which receives the mouse
    // events.
    QWidget *surface = m_view->focusProxy();
    QWindow *window = surface->window()->windowHandle();
    const QPoint at(xy.at(0).toInt(), xy.at(1).toInt());
    // From beside the node onto it: the page sees the pointer arrive.
    QTest::mouseMove(window, surface->mapTo(surface->window(), at + QPoint(30, 30)));
    // Lets the page handle the first position before the second arrives, so that the two moves
    // aren't taken as one.
    QTest::qWait(50);
    QTest::mouseMove(window, surface->mapTo(surface->window(), at));
    // Recognises the tooltip among the page's div elements by its inline z-index, by not being
    // hidden and by having text. Without a match the script returns an empty array, which reads
    // below as an empty text.
    const QString readTip = QStringLiteral(
        "(function () { var all = document.getElementById('main').querySelectorAll('div');"
        " for (var i = 0; i < all.length; ++i) { var d = all[i];"
        "  if (d.style.zIndex === '9999999' && d.style.display !== 'none' && d.innerText)"
        "   return JSON.stringify([d.innerText, d.innerHTML]); }"
        " return '[]'; })()");
    QString text;
    // Polls until the text is the wanted one, because the tooltip of the node hovered before may
    // still be showing. The result of the wait is ignored on purpose: after five seconds the
    // caller gets the last text read and can report it.
    waitFor([&] {
        const QJsonArray tip = QJsonDocument::fromJson(evaluate(readTip).toString().toUtf8()).array();
        text = tip.at(0).toString();
        *html = tip.at(1).toString();
        return text == name;
    }, 5000);
    return text;
}

void TestWebCharts::loadReports()
{
    QVERIFY(load(WEB_LINE_PAGE));
    // A successful load() guarantees at least these two events, so counting back from the end is
    // within the list.
    QCOMPARE(m_probe->events.mid(m_probe->events.size() - 2),
             (QStringList{"NavigateComplete line.html", "ProgressChange 100 100"}));
    // Nothing of the load is reported after the draw; progress before it never had a = b.
    for (const QString &e : m_probe->events.mid(0, m_probe->events.size() - 2))
        QVERIFY2(e.startsWith("ProgressChange") && !e.endsWith(" 100 100"), qPrintable(e));
    QVERIFY(m_view->isPageLoaded());

    // A second navigation of the same view draws once more, from one completed report.
    QVERIFY(load(WEB_LINE_PAGE));
    // load() cleared the list, so these counts cover the second navigation alone. A count of 2
    // would mean that a page is reported twice and drawn twice.
    QCOMPARE(m_probe->events.count("NavigateComplete line.html"), 1);
    QCOMPARE(m_probe->events.count("ProgressChange 100 100"), 1);
    // Redrawing with new data runs the page function again without a navigation.
    const int draws = m_probe->draws;
    QVERIFY(m_view->execScript(lineChartScript(chartJsonText(lineOption()), 420)));
    QVERIFY(!readBack().isEmpty());
    // Replaces the chart by one with no series. The checks that follow tell "a chart with nothing
    // in it" from "no chart", and show that the earlier series don't linger.
    QVERIFY(m_view->execScript(lineChartScript(chartJsonText(QJsonObject{{"series", QJsonArray{}}}), 420)));
    const QJsonObject empty = readBack();
    QVERIFY(empty.contains("types"));
    QCOMPARE(empty.value("types").toArray().size(), 0);
    // Neither of the two redraws led to another completed load.
    QCOMPARE(m_probe->draws, draws);
}

void TestWebCharts::scriptBeforeLoadIsDropped()
{
    // While a page loads, a script has no page to run in: it is dropped, not queued into
    // the page that arrives; the draw after the load takes its place.
    const int before = m_probe->draws;
    m_view->navigate(page(WEB_LINE_PAGE));
    // Checked directly after navigate(), before the event loop runs again. The page loaded by the
    // test before no longer counts as loaded.
    QVERIFY(!m_view->isPageLoaded());
    QVERIFY(!m_view->execScript(lineChartScript(chartJsonText(lineOption()), 420)));
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->draws, before + 1, kTimeout);
    QVERIFY(m_view->isPageLoaded());
    // The new page is complete but has no chart: the refused script didn't run late, and nothing
    // was carried over from the previous page.
    QVERIFY(readBack().isEmpty());
}

void TestWebCharts::missingPageDrawsNothing()
{
    const int draws = m_probe->draws;
    // Created before the navigation so that the signal can't be missed. The probe can't serve
    // here, since a failed load gives it no draw to wait for.
    QSignalSpy finished(m_view, &QWebEngineView::loadFinished);
    m_probe->events.clear();
    m_view->navigate(page("missing.html"));
    QVERIFY(finished.wait(kTimeout));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(m_probe->draws, draws);
    // Without NavigateComplete the probe's flag stays false, so even a final progress report with
    // equal numbers would not have counted as a draw.
    QVERIFY(!m_probe->events.join(',').contains("NavigateComplete"));
    QVERIFY(!m_view->isPageLoaded());
    QVERIFY(!m_view->execScript(pieChartScript("{}", 325)));
}

// A page in a tab that is not shown yet loads and draws while its view is hidden; the chart
// appears at the view's size once the view is shown.
void TestWebCharts::hiddenViewDrawsWhenShown()
{
    // A separate probe that has never been shown; the shared one is already visible. It lives on
    // the stack and deletes its view when the test ends.
    ChartPageProbe probe;
    probe.resize(600, 400);
    auto *view = new WebAxWidget(&probe);
    view->setGeometry(0, 0, 600, 400);
    QMetaObject::connectSlotsByName(&probe);
    view->navigate(page(WEB_PIE_PAGE));
    // The probe is new, so its count starts at 0 and the first completed load makes it 1.
    QVERIFY(waitFor([&] { return probe.draws == 1; }));
    QVERIFY(view->execScript(pieChartScript(chartJsonText(pieOption()), 370)));
    // The chart must exist before the window is shown. Its height isn't checked yet, only after
    // the view has become visible.
    QTRY_VERIFY_WITH_TIMEOUT(!readBack(view).isEmpty(), kTimeout);

    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    // Polled, because the page learns of being shown with some delay. The 370 asked for fits the
    // 400 pixel view and is therefore kept as it is.
    QTRY_COMPARE_WITH_TIMEOUT(readBack(view).value("height").toInt(), 370, kTimeout);
    QVERIFY(drawnPicture(view, "pie-shown-later"));
}

LUMO_TEST_MAIN(TestWebCharts)
#include "tst_web_charts.moc"
