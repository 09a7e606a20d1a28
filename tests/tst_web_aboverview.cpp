// The A+B overview in the main window's A+B view, over matched A and B registers, with its chart
// page in the real web view: the page opens as tab 0, the figures are the queries', the pie
// holds the A top 100, the B top 100 and the others, a date change reloads only the section
// shown, a date without A+B total shares says so and draws an empty pie, and a holder's name
// opens the holder's tab.
#include "fixtures/abfixtures.h"
#include "fixtures/companydb.h"
#include "testutil/layoutchecks.h"
#include "testutil/pagetest.h"
#include "testutil/promptlook.h"
#include "testutil/testutil.h"

#include "DBSrc/dbnewholderinfoforab.h"
#include "InterfaceHttps/loginhousekeeping.h"
#include "app/mainwindow.h"
#include "common/AppConfig.h"
#include "common/FontSetup.h"
#include "common/Messages.h"
#include "common/constants.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "forms/abview/newholderinfoformloforab.h"
#include "forms/abview/newholderinfoformloforab_analyzearea.h"
#include "forms/abview/newholderinfoformloforab_holderlist.h"
#include "forms/builtinpages.h"
#include "framer/comwidgets.h"
#include "platform/webview/webaxwidget.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTableWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEnginePage>

namespace {

constexpr int kTimeout = 20000;
const QString kNew = QStringLiteral("2020-06-30");
const QString kOld = QStringLiteral("2020-03-31");
const QString kNoTotals = QStringLiteral("2019-12-31");

using testutil::waitFor;

// The values of the first series as the chart holds them (the shared read-back gives names).
const char kValues[] = R"(
(function () {
    var el = document.getElementById('main');
    var chart = el && window.echarts ? echarts.getInstanceByDom(el) : null;
    if (!chart) return null;
    var o = chart.getOption();
    return JSON.stringify((o.series.length ? (o.series[0].data || []) : []).map(function (d) { return String(d.value); }));
})()
)";

QStringList strings(const QJsonArray &array)
{
    QStringList out;
    for (const QJsonValue &v : array)
        out << v.toString();
    return out;
}

QStringList pieNames(WebAxWidget *view)
{
    const QJsonObject o = testutil::chartReadBack(view);
    return strings(o.value("names").toArray());
}

QStringList pieValues(WebAxWidget *view)
{
    return strings(QJsonDocument::fromJson(testutil::runScript(view, QString::fromLatin1(kValues)).toString().toUtf8()).array());
}

QString text(QWidget *root, const char *name)
{
    return testutil::labelText(root, name);
}

} // namespace

void lumoInitResources();

class TestWebABOverview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowOpensPage();
    void figuresAreTheQueries();
    void pieChart();
    void dateChangeReloadsShownSectionOnly();
    void holderNameOpensHolderTab();
    void dateWithoutTotals();
    void reportRefusedWithoutDateToCompare();
    void promptsKeepTheirLook();
    void fontsAreTheSansCjkFace();

private:
    QPushButton *button(const char *name) const { return m_page->findChild<QPushButton *>(QString::fromLatin1(name)); }
    QComboBox *dateCombo() const { return m_page->findChild<QComboBox *>(QStringLiteral("cbxDate")); }
    void screenshot(const QString &name);

    QTemporaryDir m_dir;
    ScriptedPromptHandler *m_prompts = nullptr;
    MainWindow *m_window = nullptr;
    newHolderInfoFormLOForAB *m_page = nullptr;
};

void TestWebABOverview::initTestCase()
{
    QVERIFY(m_dir.isValid());
    lumoInitResources();
    Logger::instance()->setLogDir(m_dir.path() + "/");
    QString error;
    QVERIFY2(!fixtures::createCompanyDatabase(m_dir.path(), &error).isEmpty(), qPrintable(error));
    fixtures::setLoginState();
    g_appConfig->cloudApiUrl = QStringLiteral("http://127.0.0.1:9/"); // nothing answers there
    QVERIFY2(fixtures::seedABCompany(*g_appConfig, &error), qPrintable(error));
    loginfiles::checkFlie();
    QVERIFY(QFile::exists(getDataFolderPath() + "pie.html"));
    m_prompts = new ScriptedPromptHandler;
    MainWindow::setUrlOpener([](const QUrl &) { return true; });
}

void TestWebABOverview::cleanupTestCase()
{
    delete m_window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_prompts;
    fixtures::closeCompanyDatabase();
}

void TestWebABOverview::screenshot(const QString &name)
{
    QVERIFY(testutil::waitForShownCharts(m_window));
    QTest::qWait(100);
    QVERIFY(testutil::saveScreenshot(m_window->tabs(), "aboverview", name + ".png"));
}

// In the A+B view the overview tile opens the A+B page as tab 0 for the newest pair.
void TestWebABOverview::mainWindowOpensPage()
{
    registerBuiltInPages();
    MainWindow::setStartDelay(-1);
    MainWindow::setStartupRequestsEnabled(false);
    m_window = MainWindow::getInstance();
    QMetaObject::invokeMethod(m_window, "initMain");
    m_window->resize(1300, 1000);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_prompts->clear();
    m_window->doLatestShareholderProfileAB();
    QCOMPARE(m_window->tabs()->tabText(0), QStringLiteral("    股东基本概况（AB股）"));
    m_page = qobject_cast<newHolderInfoFormLOForAB *>(m_window->tabs()->widget(0));
    QVERIFY(m_page);
    m_window->tabs()->setCurrentIndex(0);
    QCOMPARE(m_page->dateList(), fixtures::abDates());
    QCOMPARE(dateCombo()->currentText(), kNew);
    QCOMPARE(button("btnAnalyzeArea")->text(), kNew + QStringLiteral("期 股东概况分析"));
    QCOMPARE(button("btnHolderList")->text(), kNew + QStringLiteral("期 股东列表"));
    QVERIFY(m_page->analyzeArea());
    QVERIFY(!m_page->holderList()); // created when first shown
    QVERIFY(button("btnHolderList")->isHidden());
}

void TestWebABOverview::figuresAreTheQueries()
{
    auto *area = m_page->analyzeArea();
    dbNewHolderInfoForAB db;
    const QStringList f = db.getHolderCountAndRatioByDate(kNew, db.getCurrentDateB(kNew));
    QCOMPARE(text(area, "lblBigHolderCount_A"), formatThousands(f.value(8), 0));
    QCOMPARE(text(area, "lblBigHolderCount_A"), QStringLiteral("1,890"));
    QCOMPARE(text(area, "lblBigHolderRatio_A"), QStringLiteral("0.95%"));
    QCOMPARE(text(area, "lblBigHolderCount_B"), QStringLiteral("1,220"));
    QCOMPARE(text(area, "lblBigHolderRatio_B"), f.value(11) + "%");
    QCOMPARE(text(area, "lblBigHolderCount"), QStringLiteral("3,110"));
    QCOMPARE(text(area, "lblBigHolderRatio"), f.value(3) + "%");
    QCOMPARE(text(area, "lblCreditHolderCount"), QStringLiteral("5,000"));
    QCOMPARE(text(area, "lblCreditHolderRatio"), QStringLiteral("2.50%"));
    QCOMPARE(text(area, "lblTotalAccountCount"), QStringLiteral("17"));
    QCOMPARE(area->findChild<QLabel *>("lblBigHolderRatio_B")->toolTip(), QStringLiteral("占AB股合并后总股数比例"));
}

void TestWebABOverview::pieChart()
{
    WebAxWidget *view = m_page->analyzeArea()->chartView();
    QVERIFY(waitFor([&] { return pieNames(view).size() == 3; }));
    QCOMPARE(pieNames(view), (QStringList{"其他股东", "B股\n百大股东", "A股\n百大股东"}));
    QCOMPARE(pieValues(view), (QStringList{"196890", "1220", "1890"}));
    QTRY_VERIFY_WITH_TIMEOUT(m_page->findChild<QLabel *>(QStringLiteral("lblInfo"))->isHidden(), kTimeout);
    QVERIFY(m_prompts->codes().isEmpty());
    screenshot("analysis-area");
}

void TestWebABOverview::dateChangeReloadsShownSectionOnly()
{
    auto *area = m_page->analyzeArea();
    const int loads = area->loadCount();
    QSignalSpy pie(area, &newholderinfoformloforab_AnalyzeArea::pieChartDrawn);
    dateCombo()->setCurrentIndex(1);
    QCOMPARE(area->getAnalyzeDate(), kOld);
    QCOMPARE(area->loadCount(), loads + 1);
    QCOMPARE(pie.count(), 1);
    QVERIFY(!m_page->holderList());
    QCOMPARE(button("btnAnalyzeArea")->text(), kOld + QStringLiteral("期 股东概况分析"));
    QCOMPARE(text(area, "lblBigHolderCount_B"), QStringLiteral("0"));
    QCOMPARE(text(area, "lblBigHolderRatio_B"), QStringLiteral("0.00%"));
    QVERIFY(waitFor([&] { return pieValues(area->chartView()) == QStringList({"199700", "0", "300"}); }));

    // The holder list is created for the date shown.
    QTest::mouseClick(button("btnHolderDetail"), Qt::LeftButton);
    QCOMPARE(m_page->currentSection(), 4);
    auto *list = m_page->holderList();
    QVERIFY(list);
    QCOMPARE(list->getAnalyzeDate(), kOld);
    QCOMPARE(list->matchedRows(), 2);
    QVERIFY(button("btnHolderList")->isHidden());
    QVERIFY(button("btnAnalyzeArea")->isHidden());

    // A date change while the list is shown reloads the list only.
    dateCombo()->setCurrentIndex(0);
    QCOMPARE(list->getAnalyzeDate(), kNew);
    QCOMPARE(list->matchedRows(), 17);
    QCOMPARE(area->getAnalyzeDate(), kOld);
    QCOMPARE(area->loadCount(), loads + 1);
    screenshot("holder-list");
    // At the size the program's window starts with, every header of the list reads whole.
    m_window->resize(1100, 700);
    QTest::qWait(20);
    LUMO_VERIFY_LAYOUT(testutil::headersFit(list->findChild<QTableWidget *>(QStringLiteral("twHolderList"))));
    m_window->resize(1300, 1000);

    // The same section again with the same date reloads nothing; back to the analysis area
    // reloads it for the new date.
    QTest::mouseClick(button("btnHolderDetail"), Qt::LeftButton);
    QCOMPARE(list->getAnalyzeDate(), kNew);
    QTest::mouseClick(button("btnSituationAnalyze"), Qt::LeftButton);
    QCOMPARE(area->getAnalyzeDate(), kNew);
    QCOMPARE(area->loadCount(), loads + 2);
    QTest::mouseClick(button("btnSituationAnalyze"), Qt::LeftButton);
    QCOMPARE(area->loadCount(), loads + 2);
    QCOMPARE(pie.count(), 2);
}

void TestWebABOverview::holderNameOpensHolderTab()
{
    QTest::mouseClick(button("btnHolderDetail"), Qt::LeftButton);
    auto *table = m_page->holderList()->findChild<COMTableWidget *>("twHolderList");
    QTabWidget *tabs = m_window->tabs();
    const int before = tabs->count();
    // Row 0 under the sort by holding is 乙 or 甲 (both 800); the tab is the row's holder's.
    const QString name = table->item(0, 2)->text();
    for (int i = 0; i < 2; ++i) {
        const QRect cell = table->visualItemRect(table->item(0, 2));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(tabs->count(), before + 1); // the second click reuses the tab
        QCOMPARE(tabs->tabText(tabs->currentIndex()), "【" + name + "】 股东信息 ");
    }
    screenshot("holder-tab");
    tabs->setCurrentIndex(0);
}

// Without A+B total shares the pie is empty and the user hears why.
void TestWebABOverview::dateWithoutTotals()
{
    QTest::mouseClick(button("btnSituationAnalyze"), Qt::LeftButton);
    m_prompts->clear();
    dateCombo()->setCurrentIndex(2);
    QCOMPARE(dateCombo()->currentText(), kNoTotals);
    QCOMPARE(m_prompts->codes(), QStringList{"I0015"});
    auto *area = m_page->analyzeArea();
    QCOMPARE(text(area, "lblBigHolderCount"), QStringLiteral("0"));
    QCOMPARE(text(area, "lblBigHolderRatio"), QStringLiteral("%"));
    // The chart is there (title, legend, toolbox) with an empty series.
    QVERIFY(waitFor([&] {
        const QJsonObject o =
            testutil::chartReadBack(area->chartView());
        return o.value("lengths").toArray() == QJsonArray{0};
    }));
    screenshot("date-without-totals");
}

// The A+B report of the date shown (2019-12-31, the oldest register pair: no earlier date to
// compare it with, and without totals it does not count as the first date) is refused with
// "E0034" and the error icon before its options dialog or any file dialog opens.
void TestWebABOverview::reportRefusedWithoutDateToCompare()
{
    QCOMPARE(dateCombo()->currentText(), kNoTotals);
    m_prompts->clear();
    QTest::mouseClick(m_page->analyzeArea()->findChild<QToolButton *>("btnExportWord"), Qt::LeftButton);
    QCOMPARE(m_prompts->codes(), QStringList{"E0034"});
    QCOMPARE(m_prompts->messages.first().icon, PromptIcon::Critical);
    QVERIFY(m_prompts->fileDialogs.isEmpty());
}

// The A+B pages' prompts as the program shows them over the page's white style sheet: the
// holder list's export dialog and its "导出完成" box, and the analysis's box over the pie
// (build/test-output/aboverview/).
void TestWebABOverview::promptsKeepTheirLook()
{
    dateCombo()->setCurrentIndex(0);
    QTest::mouseClick(button("btnHolderDetail"), Qt::LeftButton);
    QVERIFY(m_page->holderList());
    const QString path = m_dir.filePath("look.xlsx");
    testutil::PromptLook look("aboverview");
    look.chooseNext(path);
    look.pressNext(QString::fromUtf8(PROMPT_OK_TEXT));
    QTest::mouseClick(m_page->holderList()->findChild<QToolButton *>("btnExportExcel"), Qt::LeftButton);
    QCOMPARE(look.seen.size(), 2);
    QCOMPARE(look.seen.at(0).title, QStringLiteral("导出股东列表文件"));
    QCOMPARE(look.seen.at(1).buttons, (QStringList{"打开文件", QString::fromUtf8(PROMPT_OK_TEXT)}));
    QVERIFY(QFileInfo::exists(path));
    QTest::mouseClick(button("btnSituationAnalyze"), Qt::LeftButton);
    look.pressNext(QString::fromUtf8(PROMPT_OK_TEXT));
    dateCombo()->setCurrentIndex(2);
    QCOMPARE(look.seen.size(), 3);
    QCOMPARE(look.seen.at(2).text, getMessageText(QStringLiteral("I0015")));
    QVERIFY2(look.faults().isEmpty(), qPrintable(look.faults().join('\n')));
}

// The program's shared family "微软雅黑", which Linux lacks, is drawn in the installed sans-serif
// CJK face through the installation's font configuration (set up as the program starts): by
// the page's labels and by the chart page's canvas, whose options name that family alone.
void TestWebABOverview::fontsAreTheSansCjkFace()
{
    QCOMPARE(qEnvironmentVariable("FONTCONFIG_FILE"), QFileInfo(installedFontConfigPath()).absoluteFilePath());
    auto *label = m_page->findChild<QLabel *>(QStringLiteral("lblCurDate"));
    QVERIFY(label);
    label->ensurePolished();
    QCOMPARE(label->font().family(), FONT_FAMILY);
    QVERIFY2(QFontInfo(label->font()).family().startsWith(QLatin1String("Noto Sans CJK")),
             qPrintable(QFontInfo(label->font()).family()));
    // The canvas's width of one text in the family the chart names, in the sans and the serif
    // CJK faces, and in the browser's default face.
    const QString measure = QStringLiteral(R"(
(function () {
    var c = document.createElement('canvas').getContext('2d');
    var t = '股东名称 Holder ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789';
    function w(f) { c.font = '24px ' + f; return c.measureText(t).width; }
    return JSON.stringify({ named: w('%1'), sans: w('"Noto Sans CJK SC"'), serif: w('"Noto Serif CJK SC"'),
                            fallback: w('serif') });
})()
)").arg(FONT_FAMILY);
    WebAxWidget *view = m_page->analyzeArea()->chartView();
    QTest::mouseClick(button("btnSituationAnalyze"), Qt::LeftButton);
    QVERIFY(waitFor([&] { return view->isPageLoaded(); }));
    const QJsonObject widths = QJsonDocument::fromJson(testutil::runScript(view, measure).toString().toUtf8()).object();
    QVERIFY2(widths.value("named").toDouble() > 0, qPrintable(QJsonDocument(widths).toJson()));
    QCOMPARE(widths.value("named").toDouble(), widths.value("sans").toDouble());
    QVERIFY(widths.value("sans").toDouble() != widths.value("serif").toDouble());
    QVERIFY(widths.value("named").toDouble() != widths.value("fallback").toDouble());
    screenshot("fonts");
}

LUMO_TEST_MAIN(TestWebABOverview)
#include "tst_web_aboverview.moc"
