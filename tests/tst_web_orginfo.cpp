// The institution tab in the real web view, against the local emulator: the tab of the demo
// fund company (card, relation tree, top holdings, allocation chart and its two dialogs) and
// the tab of an institution that is not a fund company (card, relation tree, holdings).
// Screenshots go to build/test-output/orginfo/.
#include "fixtures/companydb.h"
#include "fixtures/orginfofixtures.h"
#include "fixtures/servicefaults.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "app/dialogrunner.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/OrgInfoCharts.h"
#include "common/DateHelpers.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "forms/orginfo/orgholderinfoformlo.h"
#include "forms/orginfo/orgholderinfoformlo_fundorgbaseinfo.h"
#include "forms/orginfo/orgholderinfoformlo_fundorgindustryallocation.h"
#include "forms/orginfo/orgholderinfoformlo_fundorgindustrytop.h"
#include "forms/orginfo/orgholderinfoformlo_otherorgbaseinfo.h"
#include "forms/orginfo/orgholderinfoformlo_otherorgholdsharesdetail.h"
#include "forms/orginfo/orgholderinfoformlo_relation.h"
#include "forms/orginfo/orginfotablink.h"
#include "platform/webview/webaxwidget.h"
#include "popForm/fundorgattentiondegreepopform.h"
#include "popForm/fundorgrecentlyholdingchangepopform.h"
#include "serviceemulator.h"

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QTableWidget>
#include <QToolButton>
#include <QWebEnginePage>
#include <functional>
#include <memory>

using testutil::waitFor;

// The tests share one fixture and run in the order they are declared, which Qt Test keeps.
// initTestCase() seeds a scratch company database, starts the emulator and opens the tab widget;
// fundCompanyTab() expects that widget to hold just its own tab, so it has to come before
// otherInstitutionTab(). The usual path is: open a page, wait until its sections stop waiting,
// then check three places: the widgets' texts, the chart JSON the page last sent, and the chart
// read back from the web page. Requests recorded by the emulator show what was asked and, just as
// often, that nothing was.
class TestWebOrgInfo : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> company;
    // Child of the test object, so unlike the tabs and the prompt handler it isn't deleted in
    // cleanupTestCase().
    emulator::ServiceEmulator *emu = nullptr;
    // Records the message codes shown, so a test clears it before the step whose prompts it
    // checks.
    ScriptedPromptHandler *prompts = nullptr;
    QTabWidget *tabs = nullptr;

    // Polls the page until its script returns a non-empty object, because the web view loads and
    // draws on its own time. After 15 s without a chart the result is an empty object, and the
    // caller's comparison of types or names is what fails.
    QJsonObject readBack(WebAxWidget *view)
    {
        QJsonObject result;
        waitFor([&] {
            result = QJsonDocument::fromJson(testutil::runScript(view, testutil::chartReadBackScript(), 5000).toString().toUtf8()).object();
            return !result.isEmpty();
        }, 15000);
        return result;
    }
    // A failed QVERIFY here marks the test as failed but returns from this helper only; the
    // calling test goes on.
    void shoot(QWidget *w, const QString &name)
    {
        QTest::qWait(600); // the chart's animation
        QVERIFY(testutil::saveScreenshot(w, "orginfo", name + ".png"));
    }

private slots:
    // The order matters: the database must be open before it is seeded, and the emulator must be
    // listening before its address goes into the configuration. The pages opened later take their
    // service address from there.
    void initTestCase()
    {
        testutil::applyProgramLook(false);
        QVERIFY(testutil::stageChartPages());
        fixtures::setLoginState();
        g_appConfig->currentStockCode = fixtures::kOrgStock;
        company.reset(new fixtures::ScratchCompany);
        QVERIFY2(company->isOpen(), qPrintable(company->error()));
        QVERIFY(fixtures::seedOrgInfoCompany());
        emu = new emulator::ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        // Port 0 lets the system pick a free port, so cloudUrl() is read only after this call.
        QVERIFY(emu->listen(0));
        g_appConfig->cloudApiUrl = emu->cloudUrl();
        prompts = new ScriptedPromptHandler;
        tabs = new QTabWidget;
        tabs->resize(1280, 960);
        tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(tabs));
    }
    void cleanupTestCase()
    {
        // The pages go first, while the company database they were opened on still exists.
        delete tabs;
        delete prompts;
        company.reset();
    }

    void fundCompanyTab()
    {
        const QString link = makeOrgInfoLink(fixtures::kFundOrgCode, QStringLiteral("示范基金管理有限公司"), QStringLiteral("基金"));
        auto *tab = qobject_cast<orgHolderInfoFormLO *>(openOrgInfoTab(tabs, link));
        QVERIFY(tab);
        QVERIFY(tab->isFundOrgLayout());
        QCOMPARE(tabs->tabText(tabs->indexOf(tab)), QStringLiteral("【示范基金管理有限公司】 机构信息"));

        auto *base = tab->findChild<orgHolderInfoFormLO_fundOrgBaseInfo *>();
        auto *relation = tab->findChild<orgHolderInfoFormLO_relation *>();
        auto *top = tab->findChild<orgHolderInfoFormLO_fundOrgIndustryTop *>();
        auto *allocation = tab->findChild<orgHolderInfoFormLO_fundOrgIndustryAllocation *>();
        QVERIFY(base && relation && top && allocation);
        // All four sections must be finished before the requests are counted; a late answer to the
        // first opening would otherwise look like a request made by the second.
        QVERIFY(waitFor([&] { return !base->isWaiting() && !relation->isWaiting() && !top->isWaiting() && !allocation->isWaiting(); }, 10000));
        const int requests = emu->requests().size();
        QCOMPARE(openOrgInfoTab(tabs, link), tab); // reused: no second tab, no new requests
        QCOMPARE(tabs->count(), 1);
        // Gives an unwanted request time to reach the emulator; comparing at once would pass even
        // if one were on its way.
        QTest::qWait(100);
        QCOMPARE(emu->requests().size(), requests);

        // Card and header texts.
        auto *card = base->findChild<QTableWidget *>("twBaseInfo");
        // The two leading spaces are part of the cell's text, so the expected value carries them
        // too.
        QCOMPARE(card->item(1, 1)->text(), QStringLiteral("  示范基金管理有限公司"));
        QCOMPARE(tab->findChild<QPushButton *>("pBtnFundOrgIndustryTop")->text(), QStringLiteral("持有 计算机 行业Top5"));
        QVERIFY(tab->findChild<QWidget *>("widgetFundOrgBaseInfo")->minimumHeight() > 300);
        // Top holdings.
        QCOMPARE(top->findChild<QTableWidget *>("twShareholdingTop5")->rowCount(), 5);
        QCOMPARE(top->findChild<QToolButton *>("tBtnAttentionDegree")->text(), QStringLiteral("重点关注"));

        // Relation tree and allocation chart, read back from their pages.
        auto *treeView = relation->findChild<WebAxWidget *>("axWidget");
        const QJsonObject tree = readBack(treeView);
        QCOMPARE(tree["types"].toArray().at(0).toString(), QStringLiteral("tree"));
        QCOMPARE(tree["names"].toArray().at(0).toString(), QStringLiteral("示范基金管理有限公司"));
        // The page's own JSON is checked as well as the drawn tree: a person appears with the
        // position in full-width brackets after the name.
        QVERIFY(relation->lastChartJson().contains(QStringLiteral("陈晨（董事长）")));
        auto *lineView = allocation->findChild<WebAxWidget *>("axWidget");
        const QJsonObject line = readBack(lineView);
        // Two series over the same four entries, a bar and a line. The axis index goes through a
        // QVariant so that the comparison holds whether the page reports it as a number or as
        // text.
        QCOMPARE(line["types"].toArray(), (QJsonArray{"bar", "line"}));
        QCOMPARE(line["lengths"].toArray(), (QJsonArray{4, 4}));
        QCOMPARE(line["axisIndex"].toVariant().toString(), QStringLiteral("1"));
        const QString sentence = allocation->findChild<QLabel *>("lblIndustryMateInfo")->text();
        QVERIFY(sentence.contains(QStringLiteral("上升2个名次")));

        auto *area = tab->findChild<QScrollArea *>("fundOrgScrollArea");
        // No hint about upgrading a browser.
        for (const QLabel *label : relation->findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(QStringLiteral("IE")), qPrintable(label->text()));
        // Over the tree the wheel scrolls the column; Ctrl + wheel zooms the tree.
        tabs->resize(1280, 700);
        QVERIFY(waitFor([&] { return area->verticalScrollBar()->maximum() > 0; }, 5000));
        // Puts the top of the tree 100 pixels below the top of the viewport, so the wheel lands on
        // it: with the tree at y = 500 in the column the bar is set to 400. The scroll bar itself
        // limits the value to its range.
        area->verticalScrollBar()->setValue(relation->mapTo(area->widget(), QPoint(0, 0)).y() - 100);
        QTest::qWait(300);
        auto treeZoom = [&]() { return testutil::chartSeriesZoom(treeView); };
        const double zoomBefore = treeZoom();
        // A positive zoom shows that a value was read from the chart; without it the equality
        // below would prove little.
        QVERIFY(zoomBefore > 0);
        const int scrollBefore = area->verticalScrollBar()->value();
        testutil::turnWheel(treeView, Qt::NoModifier);
        // Waiting for the scroll first means the wheel turn has been handled by the time the zoom
        // is compared.
        QVERIFY(waitFor([&] { return area->verticalScrollBar()->value() > scrollBefore; }, 3000));
        QCOMPARE(treeZoom(), zoomBefore);
        // Taken after the plain turn, as the position that Ctrl + wheel must leave alone.
        const int scrolled = area->verticalScrollBar()->value();
        testutil::turnWheel(treeView, Qt::ControlModifier);
        QVERIFY(waitFor([&] { return treeZoom() != zoomBefore; }, 3000));
        QCOMPARE(area->verticalScrollBar()->value(), scrolled);
        // The allocation chart does nothing with the wheel: over it the wheel scrolls the column.
        const QString fault = testutil::wheelScrollsColumnOverChart(lineView, area);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        tabs->resize(1280, 960);
        area->verticalScrollBar()->setValue(0);
        shoot(tab, "fund-company-top");
        area->ensureWidgetVisible(allocation);
        shoot(tab, "fund-company-allocation");

        // The two fund-company dialogs, drawn.
        QJsonObject changeBack, attentionBack;
        // The results are copied out of the dialogs while they are open, since the checks come
        // after both have been closed.
        QString changeJson, attentionJson;
        {
            // The runner handles the dialogs in place of their own modal loop, which is why the
            // function shows and closes each one itself. It must return an int, so QVERIFY can't
            // be used directly in it; a chart that never appears leaves the strings empty and
            // fails the checks after the block.
            ScopedDialogRunner runner([&](QDialog &d) {
                // Both dialogs derive from this class, so one handler serves both clicks; any
                // other dialog is answered with 0, the value of QDialog::Rejected.
                auto *dialog = qobject_cast<fundOrgRangeChartPopForm *>(&d);
                if (!dialog)
                    return 0;
                d.show();
                waitFor([&] { return dialog->isChartShown() && !dialog->lastChartJson().isEmpty(); }, 15000);
                auto *view = d.findChild<WebAxWidget *>("axWidget");
                // The type tells which of the two buttons opened the dialog. For the holding
                // change the JSON is enough, for the attention degree the drawn chart is read back
                // too.
                if (qobject_cast<fundOrgRecentlyHoldingChangePopForm *>(dialog)) {
                    changeJson = dialog->lastChartJson();
                    shoot(&d, "holding-change-dialog");
                } else {
                    attentionBack = readBack(view);
                    attentionJson = dialog->lastChartJson();
                    shoot(&d, "attention-degree-dialog");
                }
                d.close();
                return 0;
            });
            top->findChild<QToolButton *>("tBtnViewShareholdingChange")->click();
            top->findChild<QToolButton *>("tBtnAttentionDegree")->click();
        }
        const QJsonArray nodes = QJsonDocument::fromJson(changeJson.toUtf8()).object()["nodes"].toArray();
        QVERIFY(nodes.size() >= 5);
        // The nodes start at the From date, by default the third entry of the half-year list.
        // dialogVariants() shows the same rule with fixed dates.
        QCOMPARE(nodes.at(0)["name"].toString(), getHalfYearDateList(5).at(2));
        // Counts the nodes that have an assignDescription key at all, whatever its value.
        int schemes = 0;
        for (const QJsonValue &n : nodes)
            schemes += n.toObject().contains("assignDescription") ? 1 : 0;
        QCOMPARE(schemes, 2);
        QCOMPARE(attentionBack["types"].toArray().at(0).toString(), QStringLiteral("line"));
        QVERIFY(attentionBack["lengths"].toArray().at(0).toInt() >= 1);
        QVERIFY(attentionJson.contains(QStringLiteral("重视程度情况")));

        // The allocation follows the search conditions of the top holdings.
        top->findChild<QComboBox *>("cmbBoxIndustrialStandard")->setCurrentIndex(1);
        top->findChild<QComboBox *>("cmbBoxReportDate")->setCurrentIndex(1);
        QCOMPARE(allocation->industryStandard(), QStringLiteral("4"));
        QCOMPARE(allocation->reportDate(), getHalfYearDateList(5).at(1));
        QVERIFY(waitFor([&] { return !allocation->isWaiting() && !top->isWaiting(); }, 10000));
        const auto asked = emu->requestsTo(emulator::ServiceEmulator::CloudBase + "/analyze/getFundOrgHoldIndustryAllocationInfo");
        // The last request is the one that counts: earlier ones to this path were sent before both
        // conditions had changed.
        QCOMPARE(asked.last().field("industryStandard"), QStringLiteral("4"));
        QCOMPARE(asked.last().field("reportDate"), getHalfYearDateList(5).at(1));
    }

    void otherInstitutionTab()
    {
        // Opened here by code, name and type directly instead of through a link.
        auto *tab = qobject_cast<orgHolderInfoFormLO *>(
            openOrgInfoTab(tabs, QStringLiteral("80050229"), QStringLiteral("中国人寿保险股份有限公司"), QStringLiteral("保险公司")));
        QVERIFY(tab);
        QVERIFY(!tab->isFundOrgLayout());
        // Brings the tab to the front, so that its tree is on show when it is read back and
        // pictured.
        tabs->setCurrentWidget(tab);
        auto *base = tab->findChild<orgHolderInfoFormLO_otherOrgBaseInfo *>();
        auto *relation = tab->findChild<orgHolderInfoFormLO_relation *>();
        auto *holdings = tab->findChild<orgHolderInfoFormLO_otherOrgHoldSharesDetail *>();
        QVERIFY(base && relation && holdings);
        QVERIFY(waitFor([&] { return !base->isWaiting() && !relation->isWaiting() && !holdings->isWaiting(); }, 10000));
        QCOMPARE(base->findChild<QTableWidget *>("twBaseInfo")->item(0, 3)->text(), QStringLiteral("  保险公司"));
        // The table holds 20 rows while the total is 46, so the row count must not be taken for
        // the number of holdings.
        QCOMPARE(holdings->findChild<QTableWidget *>("twShareholdingDetail")->rowCount(), 20);
        QCOMPARE(holdings->totalCount(), 46);
        QCOMPARE(tab->findChild<QPushButton *>("pBtnOtherOrgHoldSharesDetail")->text(), QStringLiteral("当前持股"));
        const QJsonObject tree = readBack(relation->findChild<WebAxWidget *>("axWidget"));
        QCOMPARE(tree["types"].toArray().at(0).toString(), QStringLiteral("tree"));
        QVERIFY(relation->lastChartJson().contains(QStringLiteral("国寿资产管理有限公司（子公司）")));
        shoot(tab, "other-institution");
        tab->findChild<QScrollArea *>("otherOrgScrollArea")->ensureWidgetVisible(holdings);
        shoot(tab, "other-institution-holdings");
    }

    // Both variants of both dialogs opened directly: the local figures, the quarter ends asked
    // about, ranges that are not valid.
    void dialogVariants()
    {
        // Half-year ends, newest first. By default To is the first entry and From the third, here
        // 2026-06-30 and 2025-06-30; the dialog then fills in the quarter ends between them, which
        // gives the five ascending dates checked below. The fourth entry stays outside the range.
        const QStringList dates{"2026-06-30", "2025-12-31", "2025-06-30", "2024-12-31"};
        const QString changePath = emulator::ServiceEmulator::CloudBase + "/analyze/getFundHoldingshareChangeInfo";
        // Drops what the earlier tests sent, so that first() and the request counts below concern
        // these dialogs only.
        emu->clearRequests();
        auto *change = new fundOrgRecentlyHoldingChangePopForm("110011", "示范成长", "fund", dates, "11", nullptr);
        change->show();
        QVERIFY(waitFor([&] { return change->isChartShown() && !change->lastChartJson().isEmpty(); }, 15000));
        QCOMPARE(change->dateList(), (QStringList{"2025-06-30", "2025-09-30", "2025-12-31", "2026-03-31", "2026-06-30"}));
        // The dates travel as one form field holding a JSON array as text, so order and quoting
        // are part of the comparison.
        QCOMPARE(emu->requestsTo(changePath).first().field("dateList"),
                 QStringLiteral("[\"2025-06-30\",\"2025-09-30\",\"2025-12-31\",\"2026-03-31\",\"2026-06-30\"]"));
        const QJsonArray nodes = QJsonDocument::fromJson(change->lastChartJson().toUtf8()).object()["nodes"].toArray();
        QCOMPARE(nodes.size(), 5);
        // Nodes run from oldest to newest: index 4 is 2026-06-30, index 3 is 2026-03-31 and index
        // 2 is 2025-12-31. A date without a local figure is "0" here, whereas the attention dialog
        // below keeps an empty string for it.
        QCOMPARE(nodes.at(4)["locHoldingDatas"].toString(), QStringLiteral("1200000"));
        QCOMPARE(nodes.at(3)["locHoldingDatas"].toString(), QStringLiteral("1000000"));
        QCOMPARE(nodes.at(2)["locHoldingDatas"].toString(), QStringLiteral("0"));
        // 保存 in the pop-up's chart proposes its range and title for the picture.
        QCOMPARE(change->findChild<WebAxWidget *>("axWidget")->pictureName(),
                 getMarketLabel() + change->findChild<QComboBox *>("cbxReportDateFrom")->currentText() + QStringLiteral("期 ~ ")
                     + change->findChild<QComboBox *>("cbxReportDateTo")->currentText()
                     + QStringLiteral("期 [示范成长] 持本公司股份变化.png"));
        shoot(change, "holding-change-fund");
        // A range that is not valid: "E0093" and nothing sent.
        change->findChild<QComboBox *>("cbxReportDateFrom")->setCurrentIndex(0);
        prompts->clear();
        change->findChild<QToolButton *>("btnShowPic")->click();
        QCOMPARE(prompts->codes(), QStringList{"E0093"});
        // Still the single request from opening the dialog; the refused range added none.
        QCOMPARE(emu->requestsTo(changePath).size(), 1);
        change->close();

        const QString attentionPath = emulator::ServiceEmulator::CloudBase + "/analyze/getFundHoldingEmphasisInfos";
        auto *attention = new fundOrgAttentionDegreePopForm("110011", "示范成长", "fund", dates, "11", nullptr);
        attention->show();
        QVERIFY(waitFor([&] { return attention->isChartShown() && !attention->lastChartJson().isEmpty(); }, 15000));
        // Every quarter end of the range has a key, also those without a holding, whose value is
        // empty. The chart accordingly still has five points.
        const QMap<QString, QString> held{{"2025-06-30", ""}, {"2025-09-30", ""}, {"2025-12-31", ""},
                                          {"2026-03-31", "1000000"}, {"2026-06-30", "1200000"}};
        QCOMPARE(attention->holdingDataMap(), held);
        QCOMPARE(emu->requestsTo(attentionPath).size(), 1);
        const QJsonObject back = readBack(attention->findChild<WebAxWidget *>("axWidget"));
        QCOMPARE(back["lengths"].toArray().at(0).toInt(), 5);
        shoot(attention, "attention-degree-fund");
        attention->close();

        // Fewer than three report dates leave From empty: the empty state, nothing sent.
        emu->clearRequests();
        // With two dates there is no third entry for From to start at. The empty state is checked
        // straight after construction, without running the event loop, so it has to be set by the
        // constructor itself.
        auto *shortList = new fundOrgRecentlyHoldingChangePopForm(fixtures::kFundOrgCode, "示范基金", "fundOrg",
                                                                  {"2026-06-30", "2025-12-31"}, nullptr);
        QVERIFY(shortList->isEmptyShown());
        QVERIFY(!shortList->isWaiting());
        shortList->close();
        // A fund company without a register in the range: the empty state at once, nothing sent.
        auto *noRegisters = new fundOrgAttentionDegreePopForm(fixtures::kFundOrgCode, "示范基金", "fundOrg",
                                                              {"2020-06-30", "2019-12-31", "2019-06-30"}, nullptr);
        QVERIFY(noRegisters->isEmptyShown());
        QVERIFY(!noRegisters->isWaiting());
        noRegisters->close();
        // Leaves time for a stray request from either dialog to arrive before the list is checked
        // for being empty.
        QTest::qWait(100);
        QVERIFY(emu->requests().isEmpty());
    }

    // Without relation data the section shows the picture and "暂无数据".
    void relationWithoutData()
    {
        // The emulator has no relations for this code. The service does answer, which sets this
        // case apart from the failures below, where the message names a reason.
        orgHolderInfoFormLO_relation page(QStringLiteral("99999999"), QStringLiteral("无数据机构"));
        page.resize(600, 320);
        page.show();
        QVERIFY(waitFor([&] { return !page.isWaiting(); }, 5000));
        QCOMPARE(page.findChild<QLabel *>("lblTipText")->text(), QStringLiteral("暂无数据"));
        // isHidden() tells that the view was hidden explicitly, whatever the state of its parents.
        QVERIFY(page.findChild<WebAxWidget *>("axWidget")->isHidden());
        QVERIFY(page.lastChartJson().isEmpty());
    }

    // The relation section and the allocation chart with a service that fails: the reason in
    // place of "暂无数据" and of the picture, the chart hidden. Rows: mode x section.
    void failuresAreNotNoData_data()
    {
        QTest::addColumn<bool>("allocation");
        // The kind of fault is carried as an int, which test data can hold without registering the
        // enum as a metatype; servicefaults::fault() turns it back.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("arg");
        // Each mode that is neither dead nor without a declared length gives one row per section.
        // The message argument is the mode's cause, except for NoAnswer, where it is "1".
        for (bool allocation : {false, true})
            for (const servicefaults::Mode &m : servicefaults::modes())
                if (!m.dead && m.declareLength)
                    QTest::addRow("%s: %s", allocation ? "allocation" : "relations", m.name)
                        << allocation << int(m.kind) << QString::fromLatin1(m.code)
                        << QString::fromUtf8(m.kind == emulator::Fault::NoAnswer ? "1" : m.cause);
    }
    void failuresAreNotNoData()
    {
        QFETCH(bool, allocation);
        QFETCH(int, fault);
        QFETCH(QString, code);
        QFETCH(QString, arg);
        // The short timeout lets a service that never answers be reported well within the 5 s wait
        // below.
        orginfo::setReplyTimeoutMs(600);
        const emulator::Fault f = servicefaults::fault(fault);
        // Both paths get the fault, so the test needs no case for which section the row opens.
        emu->setFault(emulator::ServiceEmulator::CloudBase + "/analyze/getInstitutionRelationInfo", f);
        emu->setFault(emulator::ServiceEmulator::CloudBase + "/analyze/getFundOrgHoldIndustryAllocationInfo", f);
        std::unique_ptr<QWidget> page;
        // The two sections are handled as plain widgets from here on, and QWidget has no
        // isWaiting(); the function keeps that call. It holds a bare pointer to the page, which
        // the unique_ptr owns, so it may be called only while the page exists.
        std::function<bool()> waiting;
        if (allocation) {
            auto *p = new orgHolderInfoFormLO_fundOrgIndustryAllocation(fixtures::kFundOrgCode, QStringLiteral("示范基金"),
                                                                         QStringLiteral("2"), QStringLiteral("2026-06-30"));
            waiting = [p] { return p->isWaiting(); };
            page.reset(p);
        } else {
            auto *p = new orgHolderInfoFormLO_relation(QStringLiteral("80050229"), QStringLiteral("中国人寿"));
            waiting = [p] { return p->isWaiting(); };
            page.reset(p);
        }
        page->resize(600, 320);
        page->show();
        QVERIFY(waitFor([&] { return !waiting(); }, 5000));
        QCOMPARE(page->findChild<QLabel *>("lblTipText")->text(), getMessageText(code, arg));
        // This is the difference from missing data: the "no data" picture must not stand beside
        // the reason for a failure.
        QVERIFY(page->findChild<QLabel *>("lblNullImg")->isHidden());
        QVERIFY(page->findChild<WebAxWidget *>("axWidget")->isHidden());
        // The emulator and the timeout are shared with the other rows, so both are put back.
        emu->clearFaults();
        orginfo::setReplyTimeoutMs(60000);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc has to be included
// after it; without that the meta-object code would be missing at link time.
LUMO_TEST_MAIN(TestWebOrgInfo)
#include "tst_web_orginfo.moc"
