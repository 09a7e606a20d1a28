// The first hour of a new user, page by page in the real web view: Qt's own texts in
// Chinese, the login dialog, the data-management page after importing the demo registers
// as the README says (the A share's pairs through the merged import, the B share's registers
// with the import button), the overview with its pie, credit figure and map, the holder
// list's check boxes, the controlling holder's tab with its holding history chart, which has
// a price on every register date, and the margin client's tab with both accounts added up.
// Screenshots go to build/test-output/firstrun/.
#include "fixtures/companydb.h"
#include "fixtures/demoregisters.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "app/dialogrunner.h"
#include "app/mainwindow.h"
#include "app/mymessagebox.h"
#include "app/qttranslations.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/datamanage/edittotalinfoform.h"
#include "forms/datamanage/holderaccountimporthbpopform.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/holder/holderinfoformlo.h"
#include "forms/holder/holderinfoformlo_baseinfo.h"
#include "forms/holder/holderinfoformlo_iosituation.h"
#include "forms/holdertablink.h"
#include "forms/login/loginformforv2.h"
#include "forms/overview/newholderinfoformlo.h"
#include "forms/overview/newholderinfoformlo_analyzearea.h"
#include "forms/overview/newholderinfoformlo_classstatisticsform.h"
#include "forms/overview/newholderinfoformlo_holderlist.h"
#include "forms/overview/newholderinfoformlo_regionstatisticsform.h"
#include "framer/compositing.h"
#include "platform/webview/webaxwidget.h"
#include "serviceemulator.h"

#include <QAbstractButton>
#include <QScreen>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEnginePage>

void lumoInitResources();

namespace {

using testutil::waitFor;

const QString kStock = QStringLiteral("600999");

// The values of every series of the chart a page holds; null where a point has none.
const char kSeriesValues[] = R"(
(function () {
    var el = document.getElementById('main');
    var chart = el && window.echarts ? echarts.getInstanceByDom(el) : null;
    if (!chart) return null;
    return JSON.stringify(chart.getOption().series.map(function (s) {
        return (s.data || []).map(function (d) {
            var v = d && typeof d === 'object' ? d.value : d;
            return v === null || v === undefined || v === '-' ? null : v;
        });
    }));
})()
)";

// What the chart holds (the shared read-back), once something is drawn.
QJsonObject chartOf(WebAxWidget *view)
{
    QJsonObject chart;
    waitFor([&] {
        chart = testutil::chartReadBack(view);
        return !chart.isEmpty() && !chart.value("lengths").toArray().isEmpty() && chart.value("lengths").toArray().first().toInt() > 0;
    });
    return chart;
}

QString thousands(qint64 n)
{
    return QLocale(QLocale::English).toString(qlonglong(n));
}

} // namespace

class TestWebFirstRun : public QObject
{
    Q_OBJECT
    AppConfig m_config;
    QTemporaryDir m_dir;
    ScriptedPromptHandler *m_prompts = nullptr;
    emulator::ServiceEmulator *m_service = nullptr;
    QTabWidget *m_tabs = nullptr;
    fixtures::DemoCompany m_demo;
    QString m_registers;
    QStringList m_dates;

    void screenshot(QWidget *widget, const QString &name)
    {
        testutil::waitForShownCharts(widget);
        QTest::qWait(150);
        QVERIFY(testutil::saveScreenshot(widget, "firstrun", name + ".png"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
        lumoInitResources();
        QVERIFY(installQtTranslations(qApp));
        applyStyleSheet(QStringLiteral(":/qss/qss/zodi.qss"));
        // The chart pages are shown from the data folder, as the login leaves them.
        QVERIFY(testutil::stageChartPages());
        m_service = new emulator::ServiceEmulator(this);
        QVERIFY(m_service->loadFixtures());
        QVERIFY(m_service->listen(0));
        m_prompts = new ScriptedPromptHandler;
        MainWindow::setUrlOpener([](const QUrl &) { return true; });

        // The registers the demo run writes for the user.
        m_demo = fixtures::demoCompany();
        QString error;
        m_registers = m_dir.filePath("registers");
        QVERIFY2(!fixtures::writeDemoRegisters(m_demo, m_registers, &error).isEmpty(), qPrintable(error));
        for (const QDate &d : fixtures::demoRegisterDates())
            m_dates << d.toString(Qt::ISODate);
    }

    void cleanupTestCase()
    {
        delete m_tabs;
        delete m_prompts;
        MainWindow::setUrlOpener(nullptr);
        fixtures::closeCompanyDatabase();
        g_appConfig = nullptr;
    }

    void init() { m_prompts->clear(); }

    // File dialogs and standard buttons speak the program's language.
    void qtTextsInChinese()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(box.button(QDialogButtonBox::Open)->text(), QStringLiteral("打开"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("文件名称(&N)："));
    }

    // A message box stands over the middle of the window that raised it, and its buttons are
    // wide enough for their texts ("打开文件" of the export's closing message).
    void messageBoxCentredAndReadable()
    {
        QWidget window;
        window.setGeometry(140, 90, 900, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MyMessageBox box(QMessageBox::Information, QStringLiteral("提示信息"), QStringLiteral("导出完成。"),
                         QMessageBox::Ok | QMessageBox::Cancel, &window);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("打开文件"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("确    定"));
        box.window()->setStyleSheet(QSS_DIALOG);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::qWait(50);
        const QPoint offset = box.frameGeometry().center() - window.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() < 40, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
        // Each button whole inside the box, its text within its padding (12 each side), no
        // picture of the style on it; the box's icon the program's own flat one.
        for (QAbstractButton *button : box.buttons()) {
            const QRect inBox(button->mapTo(&box, QPoint(0, 0)), button->size());
            QVERIFY2(box.rect().contains(inBox), qPrintable(button->text()));
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()) + 24, qPrintable(button->text()));
            QVERIFY(button->icon().isNull());
        }
        QCOMPARE(box.iconPixmap().toImage(), QPixmap(QStringLiteral(":/images/msgInformation.png")).toImage());
        screenshot(&box, "0-message-box");
        box.close();
    }

    // The login dialog: the version on its banner, the title buttons with their glyphs.
    void loginDialog()
    {
        g_appConfig->resetAppConfig();
        g_appConfig->version = QStringLiteral("2.10.0");
        g_appConfig->cloudApiUrl = m_service->cloudUrl();
        g_appConfig->identityApiUrl = m_service->identityUrl();
        loginFormForV2 dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *version = dialog.findChild<QLabel *>("lblApplicationVersion");
        QVERIFY(version && version->isVisible());
        QVERIFY2(version->text().contains(QStringLiteral("2.10")), qPrintable(version->text()));
        // White text needs the banner behind it.
        const QImage shot = dialog.grab().toImage();
        const QPoint behind = version->mapTo(&dialog, QPoint(version->width() - 4, version->height() / 2));
        QVERIFY2(qGray(shot.pixel(behind)) < 160, "the version text has no dark banner behind it");
        for (const char *name : {"btnClose", "btnMin", "btnNetProxy"}) {
            auto *button = dialog.findChild<QPushButton *>(name);
            QVERIFY2(button && button->isVisible(), name);
            const QString style = button->styleSheet();
            const int at = style.indexOf(QStringLiteral("url("));
            const QString image = style.mid(at + 4, style.indexOf(QLatin1Char(')'), at) - at - 4);
            QVERIFY2(!QPixmap(image).isNull(), qPrintable(image));
        }
        screenshot(&dialog, "1-login");

        // While the login request is under way the waiting panel plays its animation: the
        // movie has frames, runs, and its frames reach the label in the animation's blue.
        QMovie *movie = dialog.lblWaitingAnimation->movie();
        QVERIFY(movie && movie->isValid());
        QVERIFY2(movie->frameCount() > 1, qPrintable(QString::number(movie->frameCount())));
        emulator::Fault slow;
        slow.kind = emulator::Fault::Delay;
        slow.delayMs = 3000;
        m_service->setFault(emulator::ServiceEmulator::CloudBase + QStringLiteral("/application/portCloudApplicationForAnalyze"), slow);
        dialog.txtCompanyCodeAt1->setText(kStock);
        dialog.txtUserNameAt1->setText(QStringLiteral("demo"));
        dialog.txtPasswordAt1->setText(QStringLiteral("wrong"));
        dialog.btnLoginAt1->click();
        QVERIFY(dialog.waitingShown());
        QVERIFY(dialog.lblWaitingAnimation->isVisible());
        QCOMPARE(movie->state(), QMovie::Running);
        const int firstFrame = movie->currentFrameNumber();
        QVERIFY(waitFor([&] { return movie->currentFrameNumber() != firstFrame; }));
        const QImage drawn = dialog.lblWaitingAnimation->grab().toImage();
        bool blue = false;
        for (int y = 0; y < drawn.height() && !blue; ++y)
            for (int x = 0; x < drawn.width() && !blue; ++x)
                blue = qBlue(drawn.pixel(x, y)) - qRed(drawn.pixel(x, y)) > 120;
        QVERIFY2(blue, "the waiting animation is not drawn");
        screenshot(&dialog, "1b-login-waiting");
        QVERIFY(waitFor([&] { return !dialog.waitingShown(); }, 15000));
        m_service->clearFaults();
        QCOMPARE(m_prompts->messages.last().code, QStringLiteral("E0022"));
        dialog.close();
    }

    // The data-management page imports the demo registers as the README says: each date's t1
    // and t5 pair of the A share through "数据合并导入" (the dialog's two picks, then OK), the
    // B share's registers with the import button, several files at once after the question
    // that says dates already imported are replaced.
    void dataManagementAfterImport()
    {
        QString error;
        QVERIFY2(!fixtures::createCompanyDatabase(m_dir.path(), &error).isEmpty(), qPrintable(error));
        fixtures::setLoginState();
        g_appConfig->companyCode = g_appConfig->aShareCode = g_appConfig->currentStockCode = kStock;
        g_appConfig->currentStockName = QStringLiteral("演示科技");
        g_appConfig->bShareCode = QStringLiteral("900999");
        g_appConfig->shareStructure = QStringLiteral("2");
        g_appConfig->belongsPlate = QStringLiteral("04");
        g_appConfig->cloudApiUrl = m_service->cloudUrl();
        m_tabs = new QTabWidget;
        m_tabs->resize(1280, 900);
        auto *page = new holderDataManage(QStringLiteral("04"), m_tabs);
        m_tabs->addTab(page, QStringLiteral("股东数据管理"));
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));

        // The merged-import dialog is answered with its own buttons; any other dialog closes.
        ScopedDialogRunner dialogs([](QDialog &d) {
            auto *merge = qobject_cast<HolderAccountImportHBPopForm *>(&d);
            if (!merge) {
                d.close();
                return int(QDialog::Rejected);
            }
            for (const char *button : {"btnGenSelect", "btnCreSelect", "btnOk"})
                merge->findChild<QToolButton *>(button)->click();
            return merge->result();
        });
        for (const QDate &date : fixtures::demoRegisterDates()) {
            m_prompts->clear();
            m_prompts->chooseNext(fixtures::demoRegisterPath(m_demo, m_registers, "t1", kStock, date));
            m_prompts->chooseNext(fixtures::demoRegisterPath(m_demo, m_registers, "t5", kStock, date));
            if (date != fixtures::demoRegisterDates().first())
                m_prompts->answerNext(QStringLiteral("Q0039"), PROMPT_OK);
            page->on_btnImportHB_clicked();
            QCOMPARE(m_prompts->codes().value(m_prompts->codes().size() - 1), QStringLiteral("I0001"));
            // No folder remembered at first: the first pick opened in the Documents folder.
            if (date == fixtures::demoRegisterDates().first())
                QCOMPARE(m_prompts->fileDialogs.first().dir, getDocumentsFolderPath());
        }
        QVERIFY(m_prompts->unexpectedQuestions.isEmpty());

        auto *table = page->findChild<QTableWidget *>("twAnalyzeFileList");
        QVERIFY(table);
        QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), m_dates.size(), 20000);
        QStringList shown;
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                if (table->item(r, c) && m_dates.contains(table->item(r, c)->text()))
                    shown << table->item(r, c)->text();
        shown.sort();
        QCOMPARE(shown, m_dates);
        // The page asked the service for the prices of the new dates.
        QVERIFY(waitFor([this] {
            return fixtures::workText("SELECT COUNT(DISTINCT TRADEDATE) FROM holderStockCostInfoTable WHERE SECURITYCODE = ? "
                                      "AND TRADEDATE IN (SELECT currentAnalyzeDate FROM analyzeFileTable)", {kStock}).toInt()
                   == m_dates.size();
        }, 20000));
        screenshot(m_tabs, "2-datamanage-after-import");

        // The B share has no credit register: its files go in through the import button.
        g_appConfig->currentStockCode = g_appConfig->bShareCode;
        g_appConfig->currentStockName = QStringLiteral("演示B股");
        {
            holderDataManage bPage(QStringLiteral("04"));
            QVERIFY(!bPage.findChild<QPushButton *>("btnImportHB")->isVisibleTo(&bPage));
            QStringList bFiles;
            for (const QDate &date : fixtures::demoRegisterDates())
                bFiles << fixtures::demoRegisterPath(m_demo, m_registers, "t1", g_appConfig->bShareCode, date);
            m_prompts->clear();
            m_prompts->chooseNext(bFiles);
            m_prompts->answerNext(QStringLiteral("Q0038"), PROMPT_OK);
            bPage.on_btnImportFile_clicked();
            QVERIFY2(m_prompts->messages.at(0).text.contains(QStringLiteral("已导入的日期将被覆盖")),
                     qPrintable(m_prompts->messages.at(0).text));
            QCOMPARE(m_prompts->codes().last(), QStringLiteral("I0001"));
            QVERIFY(m_prompts->unexpectedQuestions.isEmpty());
        }
        g_appConfig->currentStockCode = kStock;
        g_appConfig->currentStockName = QStringLiteral("演示科技");
        QCOMPARE(fixtures::workText("SELECT COUNT(DISTINCT currentAnalyzeDate) FROM analyzeFileTable WHERE stockCode = '900999'"),
                 QString::number(m_dates.size()));
    }

    // "编辑合计数" of the newest date: the date's figures, the close button with its glyph,
    // inside the dialog and off its edge.
    void editTotalsDialog()
    {
        editTotalInfoForm editor(m_dates.last(), 1, false);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.findChild<QLineEdit *>("txtCurrentAnalyzeDate")->text(), m_dates.last());
        QCOMPARE(editor.findChild<QLineEdit *>("txtTotalCount")->text(),
                 fixtures::workText("SELECT totalCount FROM holdingTotalInfoTable WHERE stockCode = ? AND currentAnalyzeDate = ?",
                                    {kStock, m_dates.last()}));
        auto *close = editor.findChild<QPushButton *>("btnClose");
        QVERIFY(close && close->isVisible());
        QVERIFY(!QPixmap(QStringLiteral(":/images/closeIconGrey.png")).isNull());
        const QRect inDialog(close->mapTo(&editor, QPoint(0, 0)), close->size());
        QVERIFY(editor.rect().contains(inDialog));
        QVERIFY2(editor.width() - inDialog.right() >= 8, qPrintable(QString::number(editor.width() - inDialog.right())));
        // The fields keep a margin from the dialog's body on both sides.
        auto *body = editor.findChild<QWidget *>("backgroundWidget");
        for (const char *name : {"lblCompanyCode", "txtCurrentAnalyzeDate", "txtOrganizationAccount"}) {
            auto *w = editor.findChild<QWidget *>(name);
            const QRect inBody(w->mapTo(body, QPoint(0, 0)), w->size());
            QVERIFY2(inBody.left() >= 16 && body->width() - inBody.right() >= 16, name);
        }
        screenshot(&editor, "2b-edit-totals");
        editor.close();
    }

    // A pop-up over a page on an X server without a compositing manager (as under xvfb-run):
    // its shadow ring would show black there, so the window is cut to its body with a grey
    // outline, and what lies beside the body on screen is the page.
    void popupWithoutCompositorShowsNoBlackRing()
    {
        QVERIFY(!framer::translucentWindowsShown());
        QWidget page;
        page.setStyleSheet(QStringLiteral("background: white;"));
        page.setGeometry(100, 80, 900, 640);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        editTotalInfoForm editor(m_dates.last(), 1, false);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.move(page.geometry().center() - QPoint(editor.width() / 2, editor.height() / 2));
        QTest::qWait(200);
        const QRect g = editor.geometry();
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
        for (const QPoint &p : {QPoint(3, g.height() / 2), QPoint(g.width() / 2, 3), QPoint(g.width() - 4, g.height() / 2),
                                QPoint(g.width() / 2, g.height() - 4)})
            QVERIFY2(shot.pixelColor(p) == QColor(Qt::white),
                     qPrintable(QStringLiteral("%1,%2: %3").arg(p.x()).arg(p.y()).arg(shot.pixelColor(p).name())));
        QCOMPARE(shot.pixelColor(9, g.height() / 2), QColor(150, 150, 150));
        editor.close();
    }

    // The overview of the newest date: the pie of the controlling holder and the others, the
    // holder types and the map of the regions.
    void overviewWithPieAndMap()
    {
        auto *frame = new newHolderInfoFormLO(m_tabs, QStringLiteral("04"));
        m_tabs->addTab(frame, QStringLiteral("    股东基本概况"));
        m_tabs->setCurrentWidget(frame);
        QCOMPARE(frame->periodList().value(0), m_dates.last());
        const QJsonObject pie = chartOf(frame->analyzeArea()->chartView());
        QCOMPARE(pie.value("types").toArray().first().toString(), QStringLiteral("pie"));
        QVERIFY(pie.value("lengths").toArray().first().toInt() >= 1);
        // The credit holdings reached the register: the credit figure is the credit register's.
        qint64 credit = 0;
        for (const fixtures::DemoCreditRow &row : m_demo.credit.last().rows)
            credit += row.shares;
        QCOMPARE(frame->analyzeArea()->findChild<QLabel *>("lblCreditHolderCount")->text(), thousands(credit));
        screenshot(m_tabs, "3-overview-pie");

        QTest::mouseClick(frame->findChild<QPushButton *>("btnClassificationStatistics"), Qt::LeftButton);
        ClassStatisticsForm *types = frame->classStatistics();
        RegionStatisticsForm *regions = frame->regionStatistics();
        QVERIFY(types && regions);
        // Holder types beyond the natural persons, and regions over the country.
        auto *typeTable = types->findChild<QTableWidget *>();
        QVERIFY(typeTable);
        QVERIFY(waitFor([&] { return typeTable->rowCount() >= 8; }));
        const QJsonObject map = chartOf(regions->chartView());
        QStringList provinces;
        for (const QJsonValue &v : map.value("names").toArray())
            provinces << v.toString();
        QVERIFY2(provinces.size() >= 20, qPrintable(provinces.join(QLatin1Char(','))));
        screenshot(m_tabs, "4-overview-types-and-map");

        // The holder list: a click on a row's box ticks it, drawn with its picture.
        QTest::mouseClick(frame->findChild<QPushButton *>("btnHolderDetail"), Qt::LeftButton);
        newHolderInfoFormLO_HolderList *list = frame->holderList();
        QVERIFY(list);
        auto *holders = list->findChild<QTableWidget *>("twHolderList");
        QVERIFY(waitFor([&] { return holders->rowCount() > 0 && holders->cellWidget(0, 0); }));
        QCoreApplication::processEvents();
        for (int row : {0, 2}) {
            auto *box = qobject_cast<QCheckBox *>(holders->cellWidget(row, 0));
            QVERIFY(box);
            QVERIFY2(box->styleSheet().contains(QStringLiteral(":/images/checkBoxChecked.png")), qPrintable(box->styleSheet()));
            const QPoint centre(box->width() / 2, box->height() / 2);
            const bool before = box->isChecked();
            QTest::mouseClick(box, Qt::LeftButton, {}, centre);
            QCOMPARE(box->isChecked(), !before);
            if (!box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton, {}, centre);
            QVERIFY(box->isChecked());
        }
        for (const QString &image : {QStringLiteral(":/images/checkBoxChecked.png"), QStringLiteral(":/images/checkBoxUnchecked.png")})
            QVERIFY2(!QPixmap(image).isNull(), qPrintable(image));
        // A selected row keeps its text readable: dark text on the pale selection.
        holders->selectRow(1);
        const QPalette palette = holders->palette();
        QVERIFY(qGray(palette.color(QPalette::Active, QPalette::HighlightedText).rgb()) < 128);
        screenshot(m_tabs, "5-overview-holder-list");
    }

    // The controlling holder's tab: its holding on every date, the close price on every date.
    void holderTabWithChart()
    {
        const QString holderId = fixtures::workText(
            "SELECT holderId FROM holdingDetailTable WHERE stockCode = ? AND currentAnalyzeDate = ? ORDER BY totalCount DESC LIMIT 1",
            {kStock, m_dates.last()});
        const QString cert = fixtures::workText("SELECT certificateId FROM holderInfoTable WHERE holderId = ?", {holderId});
        const QString name = fixtures::workText("SELECT accountName FROM holderInfoTable WHERE holderId = ?", {holderId});
        QCOMPARE(name, QStringLiteral("上海演示投资控股集团有限公司"));
        auto *tab = qobject_cast<holderInfoFormLO *>(openHolderTab(m_tabs, makeHolderLink(cert, name, holderId), m_dates.last()));
        QVERIFY(tab);
        m_tabs->setCurrentWidget(tab);
        auto *view = tab->holdingHistory()->findChild<WebAxWidget *>("axWidget");
        QVERIFY(view);
        QJsonArray series;
        QVERIFY(waitFor([&] {
            series = QJsonDocument::fromJson(testutil::runScript(view, QString::fromLatin1(kSeriesValues)).toString().toUtf8()).array();
            return series.size() == 3 && series.at(0).toArray().size() == m_dates.size();
        }));
        for (int s = 0; s < 3; ++s)
            for (const QJsonValue &v : series.at(s).toArray())
                QVERIFY2(!v.isNull() && v.toDouble() > 0, qPrintable(QStringLiteral("series %1").arg(s)));
        screenshot(m_tabs, "6-holder-tab");
    }

    // The README's margin client: his tab shows the ordinary and the credit account and their
    // sum, as the merged import stored them.
    void marginClientTab()
    {
        const fixtures::DemoHolder &client = m_demo.holders.at(m_demo.showcase);
        qint64 ordinary = 0, credit = 0;
        for (const fixtures::DemoHolding &row : m_demo.aRegisters.last().rows)
            ordinary += row.holder == m_demo.showcase ? row.shares : 0;
        for (const fixtures::DemoCreditRow &row : m_demo.credit.last().rows)
            credit += row.holder == m_demo.showcase ? row.shares : 0;
        const QString holderId = fixtures::workText(
            "SELECT holderId FROM holdingDetailTable WHERE stockCode = ? AND currentAnalyzeDate = ? AND accountName = ?",
            {kStock, m_dates.last(), client.name});
        const QString cert = fixtures::workText("SELECT certificateId FROM holderInfoTable WHERE holderId = ?", {holderId});
        auto *tab = qobject_cast<holderInfoFormLO *>(
            openHolderTab(m_tabs, makeHolderLink(cert, client.name, holderId), m_dates.last()));
        QVERIFY(tab);
        m_tabs->setCurrentWidget(tab);
        auto *card = tab->holderCard()->findChild<QTableWidget *>("twNewHolderInfo");
        QVERIFY(card);
        QVERIFY(waitFor([&] { return card->item(3, 3) != nullptr; }));
        QCOMPARE(card->item(1, 1)->text().trimmed(), thousands(ordinary + credit));
        QCOMPARE(card->item(2, 1)->text().trimmed(), thousands(ordinary));
        QCOMPARE(card->item(3, 1)->text().trimmed(), thousands(credit));
        QCOMPARE(card->item(3, 3)->text().trimmed(), client.creditAccount);
        screenshot(m_tabs, "7-margin-client-tab");
    }
};

LUMO_TEST_MAIN(TestWebFirstRun)
#include "tst_web_firstrun.moc"
