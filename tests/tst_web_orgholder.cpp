// The institution-holder analysis in the real web view: the institution tile opens the tab
// (at once, or after the lookups in flight or their guard), the unmatched-holder hint shows
// once, the lists equal the query results and page 40 then 15 rows, the total row follows the
// checked rows, the chart drawn from line.html holds the series sent, radio buttons redraw
// without refilling, links open holder and institution tabs, a condition set refreshes the
// lists once, the unmatched upload ends with "I0037" or, at its guard, "I0098" (an answer that
// comes later is stored), and both workbooks read back.
#include "fixtures/companydb.h"
#include "fixtures/creditfixtures.h"
#include "fixtures/netfixtures.h"
#include "fixtures/orgholderfixtures.h"
#include "fixtures/savedsearch.h"
#include "fixtures/servicefaults.h"
#include "fixtures/shellfixture.h"
#include "testutil/layoutchecks.h"
#include "testutil/lookchecks.h"
#include "testutil/promptlook.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "DBSrc/dborgholderanalyze.h"
#include "InterfaceHttps/lumofundproduct.h"
#include "DBSrc/dbfundproductinfotable.h"
#include "app/dialogrunner.h"
#include "app/mainwindow.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/builtinpages.h"
#include "forms/holder/holderinfoformlo.h"
#include "forms/institutions/orgholderanalyzeformlo.h"
#include "forms/institutions/orgholderanalyzeformlo_analyze.h"
#include "forms/institutions/unmatchedorgholderhintpopform.h"
#include "forms/institutions/unmatchedorgholderpopform.h"
#include "forms/orginfoopener.h"
#include "framer/comwidgets.h"
#include "framer/lumotagbutton.h"
#include "forms/search/searchtagrow.h"
#include "framer/waitingspinnerwidget.h"
#include "platform/webview/webaxwidget.h"
#include "platform/xlsx/xlsxdocument.h"
#include "serviceemulator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEnginePage>

namespace {

using testutil::waitFor;
const QString kCode = QString::fromLatin1(fixtures::kShellACode);
const int kExtra = 60; // 63 institutions in all: 40 rows, then 15, then 8

} // namespace

class TestWebOrgHolder : public QObject, testutil::CompanyPagesTest
{
    Q_OBJECT
    emulator::ServiceEmulator *m_emu = nullptr;
    QStringList m_dates;

    QTabWidget *tabs() { return m_window->tabs(); }
    // The unmatched-holder hint on the screen, if one is.
    static unmatchedOrgHolderHintPopForm *shownHint()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *h = qobject_cast<unmatchedOrgHolderHintPopForm *>(w); h && h->isVisible())
                return h;
        return nullptr;
    }
    orgHolderAnalyzeFormLO_Analyze *page() { return tabs()->widget(0)->findChild<orgHolderAnalyzeFormLO_Analyze *>(); }
    QTableWidget *table(const char *name) { return page()->findChild<QTableWidget *>(name); }
    QString cell(QTableWidget *t, int r, int c) { return testutil::cellText(t, r, c, QStringLiteral("<none>")); }
    QJsonObject chart()
    {
        auto *view = page()->findChild<WebAxWidget *>("axWidget");
        return testutil::chartReadBack(view);
    }
    void screenshot(QWidget *w, const QString &name)
    {
        QTest::qWait(100);
        QVERIFY(testutil::saveScreenshot(w, "orgholder", name));
    }
    QList<QCOM_FundProductHoldingItem> expectedList()
    {
        dbOrgHolderAnalyze q;
        q.setStockDividendList(m_dates.at(0), m_dates.at(1));
        return q.getFundCompanyList("01,02,03,04,05", "全部", "全部", m_dates.at(0), m_dates.at(1), "", "", "", "",
                                    q.getTotalCount(m_dates.at(0)), "");
    }
    void openTile()
    {
        QVERIFY(QMetaObject::invokeMethod(m_window, "doInstitutionalShareholderAnalysis"));
        QVERIFY(qobject_cast<orgHolderAnalyzeFormLO *>(tabs()->widget(0)));
        QVERIFY(page());
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(openShellCompany(&error), qPrintable(error));
        m_dates = fixtures::seedOrgHolderAnalysis(kCode, kExtra);
        QCOMPARE(m_dates.size(), 3);
        m_emu = new emulator::ServiceEmulator(this);
        QVERIFY(m_emu->loadFixtures());
        QVERIFY(m_emu->listen(0));
        g_appConfig->cloudApiUrl = m_emu->cloudUrl();
        QVERIFY(showMainWindow(QSize(1400, 950)));
    }
    void cleanupTestCase() { closeCompany(); }
    void init()
    {
        m_prompts->clear();
        m_emu->clearFaults();
    }

    // The first opening after start-up shows the unmatched holders once; the next does not.
    void tileOpensTabWithHintOnce()
    {
        openTile();
        QCOMPARE(tabs()->tabText(0), QStringLiteral("    机构股东分析"));
        auto *tab = qobject_cast<orgHolderAnalyzeFormLO *>(tabs()->widget(0));
        QVERIFY(!tab->isWaiting());
        QVERIFY(!tab->spinner()->isSpinning());
        unmatchedOrgHolderHintPopForm *hint = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *h = qobject_cast<unmatchedOrgHolderHintPopForm *>(w))
                hint = h;
        QVERIFY(hint && hint->isVisible());
        auto *list = hint->findChild<QTableWidget *>("tableWidget");
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(cell(list, 0, 1), QStringLiteral("未知资管计划"));
        QCOMPARE(cell(list, 0, 0), m_dates.at(0));
        screenshot(hint, "unmatched-hint.png");
        hint->close();
        QVERIFY(waitFor([&] { return !hint->isVisible(); }));
        openTile();
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<unmatchedOrgHolderHintPopForm *>(w) || !w->isVisible());
        QVERIFY(m_prompts->messages.isEmpty());
    }

    void listsEqualQueriesAndPage()
    {
        QTableWidget *t = table("twFundCompanyList");
        const QList<QCOM_FundProductHoldingItem> expected = expectedList();
        QCOMPARE(expected.size(), kExtra + 3);
        QCOMPARE(page()->institutionRecords().size(), expected.size());
        QCOMPARE(t->rowCount(), 40);
        for (int r = 0; r < 40; ++r) {
            const QCOM_FundProductHoldingItem &e = expected.at(r);
            QCOMPARE(cell(t, r, 2), e.companyName);
            QCOMPARE(cell(t, r, 3), e.accountCount);
            QCOMPARE(t->item(r, 4)->data(Qt::DisplayRole).toString(), e.Sum_P1_totalCount == "0" ? "--" : e.Sum_P1_totalCount);
            QCOMPARE(t->item(r, 7)->data(Qt::DisplayRole).toString(), e.Sum_P2_totalCount == "0" ? "--" : e.Sum_P2_totalCount);
        }
        // 易方达: 800,000 against 500,000 of 10,000,000 shares: 8.00 %, +300,000.
        QCOMPARE(cell(t, 0, 2), QStringLiteral("易方达基金"));
        QCOMPARE(t->item(0, 5)->data(Qt::DisplayRole).toDouble(), 8.0);
        QCOMPARE(t->item(0, 6)->data(Qt::DisplayRole).toLongLong(), 300000);
        QCOMPARE(t->item(0, 6)->toolTip(), QStringLiteral("300,000"));
        // 华夏: one product left (exit), one stayed: 150,000 against 450,000.
        QCOMPARE(cell(t, 1, 2), QStringLiteral("华夏基金"));
        QCOMPARE(t->item(1, 6)->data(Qt::DisplayRole).toLongLong(), -300000);
        // The detail list of the first institution, its title, "--" for a product without manager.
        QTableWidget *d = table("twFundDetailList");
        QCOMPARE(page()->findChild<QLabel *>("lblCompanyDetailTitle")->text(), QStringLiteral("易方达基金  持股明细"));
        QCOMPARE(d->rowCount(), 2);
        QCOMPARE(cell(d, 0, 1), QStringLiteral("易方达蓝筹精选混合"));
        QCOMPARE(cell(d, 1, 2), QStringLiteral("--"));
        QCOMPARE(cell(d, 1, 7), QStringLiteral("--"));
        // A product new in the period carries the new-entry picture of the comparison lists.
        QCOMPARE(d->item(1, 6)->data(Qt::UserRole).toString(), QStringLiteral(":/images/newContrast.png"));
        QVERIFY(!d->item(1, 6)->icon().pixmap(16, 16).isNull());
        screenshot(m_window, "analysis.png");

        // Paging: 15 more, then the last 8; the appended rows are unchecked.
        QMetaObject::invokeMethod(page(), "onFundCompanyListReachedBottom");
        QCOMPARE(t->rowCount(), 55);
        auto *all = table("twFundCompanyTotalList")->findChild<QCheckBox *>("selectAllBox");
        QVERIFY(!all->isChecked());
        QVERIFY(!qobject_cast<QCheckBox *>(t->cellWidget(54, 0))->isChecked());
        QMetaObject::invokeMethod(page(), "onFundCompanyListReachedBottom");
        QCOMPARE(t->rowCount(), kExtra + 3);
        QMetaObject::invokeMethod(page(), "onFundCompanyListReachedBottom");
        QCOMPARE(t->rowCount(), kExtra + 3);
        QCOMPARE(cell(t, 62, 2), expected.at(62).companyName);
    }

    void totalRowFollowsCheckedRows()
    {
        QMetaObject::invokeMethod(page(), "doSearchByOrgName");
        QTableWidget *t = table("twFundCompanyList");
        QTableWidget *total = table("twFundCompanyTotalList");
        auto *all = total->findChild<QCheckBox *>("selectAllBox");
        QVERIFY(all->isChecked());
        qint64 p1 = 0, p2 = 0;
        for (int r = 0; r < t->rowCount(); ++r) {
            p1 += t->item(r, 4)->data(Qt::DisplayRole).toLongLong();
            p2 += t->item(r, 7)->data(Qt::DisplayRole).toLongLong();
        }
        QCOMPARE(total->item(0, 3)->data(Qt::DisplayRole).toLongLong(), p1);
        QCOMPARE(total->item(0, 6)->data(Qt::DisplayRole).toLongLong(), p2);
        // Unchecking 易方达 takes its 800,000 out and unchecks "全选".
        qobject_cast<QCheckBox *>(t->cellWidget(0, 0))->click();
        QVERIFY(!all->isChecked());
        QCOMPARE(total->item(0, 3)->data(Qt::DisplayRole).toLongLong(), p1 - 800000);
        QCOMPARE(total->item(0, 5)->data(Qt::DisplayRole).toLongLong(), (p1 - 800000) - (p2 - 500000));
        screenshot(m_window, "total-unchecked.png");
        qobject_cast<QCheckBox *>(t->cellWidget(0, 0))->click();
        QVERIFY(all->isChecked());
        all->click();
        QCOMPARE(total->item(0, 3)->text(), QStringLiteral("0"));
        QCOMPARE(total->item(0, 4)->text(), QStringLiteral("0.00"));
        all->click();
    }

    // Every figure of the total row stands at the right of its cell, as the figures of the list
    // above it, whatever is checked; drawn, the change figure's ink ends at the cell's right
    // (see build/test-output/orgholder/total-*.png).
    void totalFiguresAlignRight_data()
    {
        QTest::addColumn<int>("unchecked"); // a row unchecked; -1 none; -2 every row
        QTest::newRow("every institution checked") << -1;
        QTest::newRow("one institution unchecked") << 0;
        QTest::newRow("nothing checked") << -2;
    }
    void totalFiguresAlignRight()
    {
        QFETCH(int, unchecked);
        QTableWidget *t = table("twFundCompanyList");
        QTableWidget *total = table("twFundCompanyTotalList");
        auto *all = total->findChild<QCheckBox *>("selectAllBox");
        if (!all->isChecked())
            all->click();
        if (unchecked >= 0)
            qobject_cast<QCheckBox *>(t->cellWidget(unchecked, 0))->click();
        else if (unchecked == -2)
            all->click();
        const int right = int(Qt::AlignRight | Qt::AlignVCenter);
        for (int c = 2; c < 8; ++c)
            QCOMPARE(total->item(0, c)->textAlignment(), right);
        QCOMPARE(t->item(0, 6)->textAlignment(), right);
        QTest::qWait(100);
        const QImage drawn = total->viewport()->grab().toImage();
        const QRect cell = total->visualItemRect(total->item(0, 5)).adjusted(2, 2, -2, -2);
        int inkLeft = cell.right() + 1, inkRight = cell.left() - 1;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (qGray(drawn.pixel(x, y)) < 160) {
                    inkLeft = qMin(inkLeft, x);
                    inkRight = qMax(inkRight, x);
                }
        QVERIFY2(inkRight >= inkLeft, "the change figure is not drawn");
        QVERIFY2(cell.right() - inkRight < inkLeft - cell.left(),
                 qPrintable(QString("ink %1..%2 in %3..%4").arg(inkLeft).arg(inkRight).arg(cell.left()).arg(cell.right())));
        screenshot(m_window, "total-" + QString(QTest::currentDataTag()).remove(',').replace(' ', '_') + ".png");
        if (!all->isChecked())
            all->click();
    }

    void chartHoldsSeriesSent()
    {
        QJsonObject drawn;
        QVERIFY(waitFor([&] {
            drawn = chart();
            return drawn.value("lengths").toArray().size() == 3;
        }));
        QCOMPARE(drawn.value("types").toArray(), (QJsonArray{"bar", "line", "line"}));
        QCOMPARE(drawn.value("lengths").toArray(), (QJsonArray{2, 2, 2}));
        // The option sent holds the institution's holdings, oldest first.
        QVERIFY(page()->lastChartScript().contains(QStringLiteral("易方达基金  持股趋势分析")));
        // 保存 proposes the range and the chart's title for the picture.
        QCOMPARE(page()->findChild<WebAxWidget *>("axWidget")->pictureName(),
                 getMarketLabel() + page()->compareDate() + QStringLiteral("期 ~ ") + page()->currentDate()
                     + QStringLiteral("期 易方达基金 持股趋势分析.png"));
        // Radio buttons redraw without refilling the lists.
        const int searches = page()->searchCount();
        const int charts = page()->chartRequestCount();
        page()->findChild<QRadioButton *>("rdoShowDatas")->click();
        page()->findChild<QRadioButton *>("rdoBefRepairQuities")->click();
        QCOMPARE(page()->searchCount(), searches);
        QCOMPARE(page()->chartRequestCount(), charts + 2);
        QCOMPARE(page()->priceAdjustMode(), 1);
        QCOMPARE(page()->dataLabelMode(), 1);
        QTest::qWait(300);
        screenshot(m_window, "chart-labels.png");
        page()->findChild<QRadioButton *>("rdoNoShowDatas")->click();
        page()->findChild<QRadioButton *>("rdoNoRepairQuities")->click();
        // The chart does nothing with the wheel: over it the wheel scrolls the page.
        const QString fault = testutil::wheelScrollsColumnOverChart(
            page()->findChild<WebAxWidget *>("axWidget"), tabs()->widget(0)->findChild<QScrollArea *>("scrollArea"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void linksOpenTabs()
    {
        // A product opens its holder's tab for the current date.
        const int before = tabs()->count();
        QMetaObject::invokeMethod(page(), "displayHolderInfo", Q_ARG(int, 0), Q_ARG(int, 1));
        QCOMPARE(tabs()->count(), before + 1);
        QCOMPARE(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("【易方达蓝筹精选混合】 股东信息 "));
        tabs()->setCurrentIndex(0);
        // The institution tab: the notice while nothing is registered, then the registered tab.
        OrgInfoOpener::registerFactory(nullptr); // the built-in pages register the real tab
        QMetaObject::invokeMethod(page(), "displayCompanyInfo", Q_ARG(int, 0), Q_ARG(int, 2));
        QCOMPARE(m_prompts->messages.size(), 1);
        QCOMPARE(tabs()->count(), before + 1);
        QStringList got;
        OrgInfoOpener::registerFactory([&](const QString &code, const QString &name, const QString &category) {
            got = QStringList{code, name, category};
            return new QWidget;
        });
        QMetaObject::invokeMethod(page(), "displayCompanyInfo", Q_ARG(int, 0), Q_ARG(int, 2));
        QMetaObject::invokeMethod(page(), "displayCompanyInfo", Q_ARG(int, 0), Q_ARG(int, 2));
        OrgInfoOpener::registerFactory(nullptr);
        QCOMPARE(got, (QStringList{"80000229", "易方达基金", "基金"}));
        QCOMPARE(tabs()->count(), before + 2);
        QCOMPARE(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("【易方达基金】 机构信息"));
        while (tabs()->count() > 1)
            delete tabs()->widget(1);
        tabs()->setCurrentIndex(0);
    }

    // A condition set (a tag or the dialog) refreshes the lists once; its bounds hold for that
    // refresh only; a comparison date after the current one is refused with "I0058".
    void conditionSetRefreshesOnce()
    {
        const int searches = page()->searchCount();
        page()->setSearchConditionSlot({new QCOM_SearchConditionItem("", "3", "3"),
                                        new QCOM_SearchConditionItem("", "1", "1"),
                                        new QCOM_SearchConditionItem("", "4", "0;7")});
        QCOMPARE(page()->searchCount(), searches + 1);
        QStringList shown;
        for (const QCOM_FundProductHoldingItem &r : page()->institutionRecords())
            shown << r.companyName;
        QCOMPARE(shown, QStringList{QStringLiteral("易方达基金")}); // increased, 基金, at least 7 %
        QVERIFY(!page()->findChild<QCheckBox *>("cbxStable")->isChecked());
        QVERIFY(page()->findChild<QCheckBox *>("cbxAdd")->isChecked());
        QMetaObject::invokeMethod(page(), "on_defaultSearch_clicked");
        QCOMPARE(page()->searchCount(), searches + 2);
        QCOMPARE(page()->institutionRecords().size(), kExtra + 3);
        // Reversed dates.
        auto *current = page()->findChild<QComboBox *>("cbxCurrentDate");
        auto *compare = page()->findChild<QComboBox *>("cbxCompareDate");
        compare->setCurrentIndex(0);
        QVERIFY(m_prompts->codes().isEmpty());
        QCOMPARE(page()->compareDate(), m_dates.at(0)); // the same date (N = 1) is allowed
        current->setCurrentIndex(1);
        QCOMPARE(m_prompts->codes(), QStringList{"I0058"});
        QCOMPARE(page()->currentDate(), m_dates.at(0)); // refused: the lists keep their dates
        QMetaObject::invokeMethod(page(), "on_defaultSearch_clicked");
        QCOMPARE(page()->currentDate(), m_dates.at(0));
        QCOMPARE(page()->compareDate(), m_dates.at(1));
    }

    // A highlighted tag names the lists shown: another search takes the highlight; a tag whose
    // search was refused for the date order is not highlighted by the next search.
    void tagHighlightFollowsSearch_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("highlighted");
        QTest::newRow("another tag") << "基金" << QStringList{"基金"};
        QTest::newRow("a behaviour box") << "box" << QStringList();
        QTest::newRow("清空检索") << "reset" << QStringList();
        QTest::newRow("a tag refused for the dates, then a date") << "refused" << QStringList();
    }
    void tagHighlightFollowsSearch()
    {
        QFETCH(QString, then);
        QFETCH(QStringList, highlighted);
        if (!page()->tagRow()->tags().values().contains("基金")) {
            const QString stock = g_appConfig->currentStockCode;
            QVERIFY(!fixtures::saveSearchTag("2", "2", "增持基金", "1=1 3=3", stock).isEmpty());
            QVERIFY(!fixtures::saveSearchTag("2", "2", "基金", "1=1 3=0;1;2;3;4", stock).isEmpty());
            openTile();
        }
        auto tag = [&](const QString &name) { return testutil::tagNamed(page()->tagRow(), name); };
        QMetaObject::invokeMethod(page(), "on_defaultSearch_clicked"); // a row that failed leaves no dates behind
        tag("增持基金")->click();
        if (tag(then)) {
            tag(then)->click();
        } else if (then == "box") {
            page()->findChild<QCheckBox *>("cbxStable")->click();
        } else if (then == "reset") {
            QMetaObject::invokeMethod(page(), "on_defaultSearch_clicked");
        } else {
            page()->findChild<QComboBox *>("cbxCompareDate")->setCurrentIndex(0);
            page()->findChild<QComboBox *>("cbxCurrentDate")->setCurrentIndex(1);
            const int searches = page()->searchCount();
            tag("基金")->click();
            QCOMPARE(page()->searchCount(), searches);
            QCOMPARE(m_prompts->codes(), (QStringList{"I0058", "I0058"}));
            page()->findChild<QComboBox *>("cbxCurrentDate")->setCurrentIndex(0);
            QCOMPARE(page()->searchCount(), searches + 1);
        }
        QCOMPARE(testutil::highlightedTags(page()->tagRow()), highlighted);
        screenshot(m_window, "tag-" + QString(QTest::currentDataTag()).remove(',').replace(' ', '_') + ".png");
        QMetaObject::invokeMethod(page(), "on_defaultSearch_clicked");
    }

    // "上传匹配" says "上传成功。" only for answers that say so. An upload whose names went out
    // without a valid answer coming (a connection closed after the request, as a proxy whose
    // service stopped closes it, or mid-reply, bytes that are not HTTP, garbage, an error
    // status) says that the service may have taken them, with what went wrong; one that never
    // reached the service (nothing listening) or that it refused says so; a silent service
    // "I0098" at the end of the guard (not known yet). The names go out once.
    void unmatchedUpload_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("where"); // "service", "nothing listening"
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        using emulator::Fault;
        const QString unknown = QStringLiteral("无法确认上传的结果：%1，数据可能已上传到服务器，请核实后再决定是否重新上传。");
        QTest::newRow("service answers: I0037") << int(Fault::None) << "service" << "I0037" << QStringLiteral("上传成功。");
        QTest::newRow("no answer within the guard: I0098")
            << int(Fault::NoAnswer) << "service" << "I0098"
            << QStringLiteral("上传结果暂未确认：服务器尚未应答，未匹配股东名称可能已上传到服务器。匹配结果到达后将自动保存，"
                              "请稍后重新打开“查看未匹配股东”查看，再决定是否重新上传。");
        QTest::newRow("nothing listening") << int(Fault::None) << "nothing listening" << "E0151"
                                           << QStringLiteral("网络连接失败：服务器拒绝连接，请检查网络后重试。");
        QTest::newRow("closed unanswered") << int(Fault::CloseUnanswered) << "service" << "E0153" << unknown.arg("与服务器的连接中断");
        QTest::newRow("cut reply") << int(Fault::CloseMidReply) << "service" << "E0153" << unknown.arg("与服务器的连接中断");
        QTest::newRow("not HTTP") << int(Fault::NotHttp) << "service" << "E0153" << unknown.arg("服务器返回的数据格式不正确");
        QTest::newRow("garbage") << int(Fault::Garbage) << "service" << "E0153" << unknown.arg("服务器返回的数据格式不正确");
        QTest::newRow("refused") << int(Fault::Refuse) << "service" << "E0134" << QStringLiteral("服务器未能完成请求：暂停服务");
        QTest::newRow("status 500") << int(Fault::Http500) << "service" << "E0153" << unknown.arg("服务器返回错误（HTTP 500）");
        // Through a forwarding proxy that answers for the service where it fails it: its 502
        // after it passed the names on leaves it open whether they were taken; its 503 (it could
        // not reach the service) is no upload, with what the proxy said ("%1" the server).
        QTest::newRow("closed unanswered behind a proxy, its 502")
            << int(Fault::CloseUnanswered) << "proxy" << "E0153" << unknown.arg("代理服务器返回错误（HTTP 502）");
        QTest::newRow("service stopped behind a proxy, its 503")
            << int(Fault::None) << "proxy, nothing listening" << "E0156"
            << QStringLiteral("已连接到代理服务器，但无法通过代理服务器访问服务器%1：代理服务器返回错误（HTTP 503）。请网络管理员确认代理服务器可以访问该地址。");
    }
    void unmatchedUpload()
    {
        QFETCH(int, fault);
        QFETCH(QString, where);
        QFETCH(QString, code);
        QFETCH(QString, text);
        const QString path = emulator::ServiceEmulator::CloudBase + API_GET_FUND_PRODUCT_LIST;
        m_emu->setFault(path, servicefaults::fault(fault));
        m_emu->clearRequests();
        const bool silent = fault == int(emulator::Fault::NoAnswer);
        const bool reached = where == QLatin1String("service") || where == QLatin1String("proxy");
        if (!reached)
            m_emu->stopListening();
        netfixtures::TestProxy proxy;
        proxy.gateway = true;
        std::unique_ptr<netfixtures::ProxyInUse> inUse; // the program's requests go through it, to loopback too
        if (where.startsWith(QLatin1String("proxy")))
            inUse.reset(new netfixtures::ProxyInUse(proxy.proxy()));
        unmatchedOrgHolderPopFormBase::setUploadGuardMs(silent ? 300 : 10000);
        bool sawDialog = false;
        {
            ScopedDialogRunner runner([&](QDialog &dialog) {
                auto *d = qobject_cast<unmatchedOrgHolderPopForm *>(&dialog);
                if (!d)
                    return 0;
                sawDialog = true;
                dialog.show();
                if (fault == int(emulator::Fault::None) && where == QLatin1String("service"))
                    screenshot(&dialog, "unmatched-list.png");
                d->findChild<QToolButton *>("tBtn_Upload")->click();
                waitFor([&] { return !dialog.isVisible(); }, 15000);
                return 0;
            });
            QMetaObject::invokeMethod(page(), "on_btnUnmatchedHolder_clicked");
        }
        if (!reached)
            QVERIFY(m_emu->listen(m_emu->port()));
        unmatchedOrgHolderPopFormBase::setUploadGuardMs(5000);
        QVERIFY(sawDialog);
        QCOMPARE(m_prompts->codes(), QStringList{code});
        QCOMPARE(m_prompts->messages.first().text, text.contains(QLatin1String("%1")) ? text.arg(m_emu->baseUrl()) : text);
        QCOMPARE(page()->fundProductClient()->getSendRequestCount(), 0);
        QCOMPARE(m_emu->requestsTo(path).size(), reached ? 1 : 0);
    }

    // The hint's "上传" names a failure the same way.
    void hintUploadFailure_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("code");
        QTest::newRow("not HTTP") << int(emulator::Fault::NotHttp) << "E0153";
        QTest::newRow("closed unanswered") << int(emulator::Fault::CloseUnanswered) << "E0153";
    }
    void hintUploadFailure()
    {
        QFETCH(int, fault);
        QFETCH(QString, code);
        const QString path = emulator::ServiceEmulator::CloudBase + API_GET_FUND_PRODUCT_LIST;
        m_emu->setFault(path, servicefaults::fault(fault));
        m_emu->clearRequests();
        auto *analyze = new orgHolderAnalyzeFormLO_Analyze(tabs(), true, nullptr);
        unmatchedOrgHolderHintPopForm *hint = shownHint();
        QVERIFY(hint);
        hint->findChild<QToolButton *>("tBtn_Upload")->click();
        QVERIFY(waitFor([&] { return !m_prompts->messages.isEmpty(); }));
        QCOMPARE(m_prompts->codes(), QStringList{code});
        QCOMPARE(m_emu->requestsTo(path).size(), 1);
        delete analyze;
    }

    // The service takes the names and answers after the guard, directly or through a
    // forwarding proxy: the guard says the outcome is not known yet ("I0098", a warning), and
    // the answer that comes later is stored as a timely one would be (a reply that is not valid
    // stores nothing), with no message of its own, from the list as from the hint that is gone.
    // A second "上传匹配" while the first's answer is out ends once, after its own answer: at
    // its "上传成功。" the match stored is the one its own answer carried.
    void unmatchedUploadAnsweredAfterGuard_data()
    {
        QTest::addColumn<QString>("dialog"); // "list", "hint"
        QTest::addColumn<bool>("valid");     // the late answer holds a valid record
        QTest::addColumn<bool>("viaProxy");
        QTest::addColumn<bool>("sendAgain"); // a second upload before the first's answer comes
        QTest::newRow("list, answered after the guard") << "list" << true << false << false;
        QTest::newRow("list, answered after the guard through a proxy") << "list" << true << true << false;
        QTest::newRow("list, answer after the guard not valid") << "list" << false << false << false;
        QTest::newRow("hint, answered after the guard") << "hint" << true << false << false;
        QTest::newRow("list, uploaded again while the first answer is out") << "list" << true << false << true;
    }
    void unmatchedUploadAnsweredAfterGuard()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, valid);
        QFETCH(bool, viaProxy);
        QFETCH(bool, sendAgain);
        const QString path = emulator::ServiceEmulator::CloudBase + API_GET_FUND_PRODUCT_LIST;
        const QString matchOf = QStringLiteral("SELECT IFNULL(companyName, '') FROM fundProductInfoTable WHERE holderId = 900");
        // The service matches the unmatched holder now: a rule of its own before the others.
        const QJsonObject products = m_emu->fixtureValue(QStringLiteral("fundproducts"));
        const auto answerWith = [&](const QJsonValue &company) {
            QJsonArray rules = products.value(QStringLiteral("rules")).toArray();
            rules.prepend(QJsonObject{{"contains", QStringLiteral("未知资管计划")},
                                      {"product", QJsonObject{{"companyName", company},
                                                              {"companycode", "80077001"},
                                                              {"securitycode", "ZG0001"},
                                                              {"sec_type", QStringLiteral("资管计划")},
                                                              {"paramchName", QStringLiteral("资产管理公司")}}}});
            m_emu->fixture(QStringLiteral("fundproducts")).insert(QStringLiteral("rules"), rules);
        };
        const auto restore = qScopeGuard([&] {
            m_emu->fixture(QStringLiteral("fundproducts")) = products;
            unmatchedOrgHolderPopFormBase::setUploadGuardMs(5000);
            fixtures::workRun(QStringLiteral("DELETE FROM fundProductInfoTable WHERE holderId = 900"));
            fixtures::addOrgProduct({900, QStringLiteral("未知资管计划"), QVariant(), QString(), QString(), QString(), QString(), QString()});
        });
        answerWith(valid ? QJsonValue(QStringLiteral("晚到资产管理有限公司")) : QJsonValue(12345));
        emulator::Fault late;
        late.kind = emulator::Fault::Delay;
        late.delayMs = 1500;
        m_emu->setFault(path, late);
        m_emu->clearRequests();
        netfixtures::TestProxy proxy;
        proxy.gateway = true;
        proxy.gatewayTimeoutMs = 10000; // it waits for the service as an office proxy does
        std::unique_ptr<netfixtures::ProxyInUse> inUse;
        if (viaProxy)
            inUse.reset(new netfixtures::ProxyInUse(proxy.proxy()));
        unmatchedOrgHolderPopFormBase::setUploadGuardMs(300);

        std::unique_ptr<orgHolderAnalyzeFormLO_Analyze> hintPage;
        orgHolderAnalyzeFormLO_Analyze *uploader = page();
        if (dialog == QLatin1String("hint")) {
            hintPage.reset(new orgHolderAnalyzeFormLO_Analyze(tabs(), true, nullptr));
            uploader = hintPage.get();
        }
        QSignalSpy handled(uploader->fundProductClient()->findChild<QNetworkAccessManager *>(), &QNetworkAccessManager::finished);
        QString storedAtEnd; // the match stored when the second upload said it was done
        int handledAtEnd = -1;
        int dialogs = 0;
        ScopedDialogRunner runner([&](QDialog &d) {
            if (!qobject_cast<unmatchedOrgHolderPopForm *>(&d))
                return 0;
            ++dialogs;
            d.show();
            d.findChild<QToolButton *>("tBtn_Upload")->click();
            waitFor([&] { return !d.isVisible(); }, 15000);
            if (dialogs == 2) {
                storedAtEnd = fixtures::workText(matchOf);
                handledAtEnd = handled.count();
            }
            return 0;
        });
        if (dialog == QLatin1String("hint")) {
            unmatchedOrgHolderHintPopForm *hint = shownHint();
            QVERIFY(hint);
            hint->findChild<QToolButton *>("tBtn_Upload")->click();
            QVERIFY(waitFor([&] { return !m_prompts->messages.isEmpty(); }));
        } else {
            QMetaObject::invokeMethod(uploader, "on_btnUnmatchedHolder_clicked");
        }
        // The guard passed first: not known yet, nothing of the answer stored yet.
        QCOMPARE(m_prompts->codes(), QStringList{"I0098"});
        QCOMPARE(int(m_prompts->messages.first().icon), int(PromptIcon::Warning));
        QCOMPARE(m_prompts->messages.first().text,
                 QStringLiteral("上传结果暂未确认：服务器尚未应答，未匹配股东名称可能已上传到服务器。匹配结果到达后将自动保存，"
                                "请稍后重新打开“查看未匹配股东”查看，再决定是否重新上传。"));
        QCOMPARE(handled.count(), 0);
        QCOMPARE(fixtures::workText(matchOf), QString());
        if (sendAgain) {
            // The list read again still holds the holder; its answer names another institution.
            answerWith(QStringLiteral("再传资产管理有限公司"));
            unmatchedOrgHolderPopFormBase::setUploadGuardMs(10000);
            QMetaObject::invokeMethod(uploader, "on_btnUnmatchedHolder_clicked");
            QCOMPARE(dialogs, 2);
            QCOMPARE(m_prompts->codes(), (QStringList{"I0098", "I0037"}));
            QCOMPARE(handledAtEnd, 2);
            QCOMPARE(storedAtEnd, QStringLiteral("再传资产管理有限公司"));
        } else {
            QVERIFY(waitFor([&] { return handled.count() == 1; }, 10000));
            QCOMPARE(fixtures::workText(matchOf), valid ? QStringLiteral("晚到资产管理有限公司") : QString());
            QCOMPARE(m_prompts->codes(), QStringList{"I0098"});
        }
        QCOMPARE(uploader->fundProductClient()->getSendRequestCount(), 0);
        QCOMPARE(m_emu->requestsTo(path).size(), sendAgain ? 2 : 1);
        if (viaProxy)
            QCOMPARE(proxy.forwarded, 1);
    }

    // The tab waits for lookups in flight: its guard ends the wait, a later finished signal
    // changes nothing; a finished signal during the wait builds the page at once.
    void tabWaitsForLookups_data()
    {
        QTest::addColumn<bool>("answerFirst");
        QTest::newRow("guard passes first") << false;
        QTest::newRow("lookups answered first") << true;
    }
    void tabWaitsForLookups()
    {
        QFETCH(bool, answerFirst);
        emulator::Fault f;
        f.kind = emulator::Fault::NoAnswer;
        m_emu->setFault(emulator::ServiceEmulator::CloudBase + API_GET_FUND_PRODUCT_LIST, f);
        LumoFundProduct lookups;
        dbFundProductInfoTable table;
        lookups.setFundProductInfoTable(&table);
        auto *holder = new QCOM_FundProductInfo;
        holder->holderId = "900";
        holder->accountName = QStringLiteral("未知资管计划");
        lookups.sendGetFundProductInfo({holder}, false);
        QCOMPARE(lookups.getSendRequestCount(), 1);
        orgHolderAnalyzeFormLO::setWaitGuardMs(answerFirst ? 60000 : 300);
        orgHolderAnalyzeFormLO tab(nullptr, tabs(), &lookups, false);
        orgHolderAnalyzeFormLO::setWaitGuardMs(60000);
        QSignalSpy shown(&tab, &orgHolderAnalyzeFormLO::orgHolderAnalyzeShownSignal);
        QVERIFY(tab.isWaiting());
        QVERIFY(tab.spinner()->isSpinning());
        QVERIFY(!tab.page());
        if (answerFirst)
            tab.saveFundProductFinishedSlot();
        else
            QVERIFY(waitFor([&] { return tab.page() != nullptr; }, 5000));
        QVERIFY(tab.page());
        QVERIFY(!tab.spinner()->isSpinning());
        QCOMPARE(lookups.getSendRequestCount(), 0);
        QCOMPARE(shown.count(), 1);
        orgHolderAnalyzeFormLO_Analyze *built = tab.page();
        tab.saveFundProductFinishedSlot();
        QCOMPARE(tab.page(), built);
        QCOMPARE(shown.count(), 1);
        delete holder;
    }

    void exportAllInstitutions()
    {
        QTemporaryDir out;
        const QString path = out.filePath("all.xlsx");
        m_prompts->chooseNext(path);
        m_prompts->answerNext(PROMPT_CANCEL);
        QMetaObject::invokeMethod(page(), "on_btnExportExcel_clicked");
        QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
        Xlsx::Document doc(path);
        QVERIFY(doc.isLoadPackage());
        const QString p1 = m_dates.at(0), p2 = m_dates.at(1);
        QCOMPARE(doc.sheetNames(), (QStringList{p1 + "期~" + p2 + "期 按归属机构汇总", p1 + "期~" + p2 + "期 机构股东明细"}));
        doc.selectSheet(0);
        QCOMPARE(doc.read(1, 1).toString(), QStringLiteral("序号"));
        QCOMPARE(doc.read(1, 5).toString(), p1);
        QCOMPARE(doc.read(1, 7).toString(), p2);
        QCOMPARE(doc.read(2, 9).toString(), QStringLiteral("变化情况"));
        // Block 1: 易方达's two products, then its total row.
        QCOMPARE(doc.read(3, 2).toString(), QStringLiteral("易方达蓝筹精选混合"));
        // The running numbers are numbers, centred; the total row's label stays text.
        QCOMPARE(doc.cellAt(3, 1).cellType(), Xlsx::CellType::Number);
        QCOMPARE(doc.read(3, 1).toLongLong(), 1);
        QCOMPARE(doc.read(4, 1).toLongLong(), 2);
        QCOMPARE(doc.cellAt(3, 1).format().horizontalAlignment(), Xlsx::Format::AlignHCenter);
        QCOMPARE(doc.read(3, 5).toLongLong(), 600000);
        QCOMPARE(doc.read(3, 6).toDouble(), 6.0);
        QCOMPARE(doc.read(3, 9).toString(), QStringLiteral("增持"));
        // The change in shares is a number in the thousands format, as every count.
        QCOMPARE(doc.cellAt(3, 10).cellType(), Xlsx::CellType::Number);
        QCOMPARE(doc.read(3, 10).toLongLong(), 100000);
        QCOMPARE(doc.cellAt(3, 10).format().numberFormat(), QStringLiteral("#,##0"));
        QCOMPARE(doc.cellAt(5, 10).cellType(), Xlsx::CellType::Number);
        QCOMPARE(doc.read(4, 3).toString(), QStringLiteral("--"));
        QCOMPARE(doc.read(4, 9).toString(), QStringLiteral("新进≤"));
        QCOMPARE(doc.read(5, 1).toString(), QStringLiteral("合计"));
        QCOMPARE(doc.read(5, 2).toString(), QStringLiteral("易方达基金"));
        QCOMPARE(doc.read(5, 5).toLongLong(), 800000);
        QVERIFY(doc.currentWorksheet()->mergedCells().contains(Xlsx::CellRange(6, 1, 6, 10)));
        // The holders: ranked at each date, the natural person absent, the unmatched one listed.
        doc.selectSheet(1);
        QStringList holders;
        for (int r = 3; !doc.read(r, 2).toString().isEmpty(); ++r)
            holders << doc.read(r, 2).toString();
        QCOMPARE(holders.size(), 5 + kExtra + 1);
        QVERIFY(!holders.contains(QStringLiteral("张三")));
        QCOMPARE(doc.read(3, 2).toString(), QStringLiteral("易方达蓝筹精选混合"));
        QCOMPARE(doc.cellAt(3, 1).cellType(), Xlsx::CellType::Number); // the running number
        QCOMPARE(doc.read(2 + holders.size(), 1).toLongLong(), qlonglong(holders.size()));
        QCOMPARE(doc.read(3, 5).toString(), QStringLiteral("1"));
        QCOMPARE(doc.cellAt(3, 5).cellType(), Xlsx::CellType::Number); // a rank, as at the other dates
        QCOMPARE(doc.cellAt(3, 12).cellType(), Xlsx::CellType::Number);
        QCOMPARE(doc.cellAt(3, 12).format().numberFormat(), QStringLiteral("#,##0"));
        QCOMPARE(doc.read(3, 4).toString(), QStringLiteral("已匹配"));
        const int unmatchedRow = 3 + holders.indexOf(QStringLiteral("未知资管计划"));
        QCOMPARE(doc.read(unmatchedRow, 4).toString(), QStringLiteral("未匹配"));
        QCOMPARE(doc.read(unmatchedRow, 8).toString(), QStringLiteral("--"));
        // No transfer in the span: no note.
        QVERIFY(doc.read(3 + holders.size() + 1, 1).toString().isEmpty());
    }

    // The export's dialog and its "导出完成" box as the program shows them over the
    // institution page's white style sheet (build/test-output/orgholder/).
    // "高级检索" and "清空检索" are plain white buttons in the shared font.
    void searchButtonsLook_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("高级检索") << "advanceSearch";
        QTest::newRow("清空检索") << "defaultSearch";
    }
    void searchButtonsLook()
    {
        QFETCH(QString, name);
        openTile();
        auto *button = page()->findChild<QPushButton *>(name);
        QVERIFY(button && button->isVisible());
        LUMO_VERIFY_LAYOUT(testutil::drawnInSharedLook(button, testutil::SharedLook::WhiteButton));
    }

    void exportPromptsKeepTheirLook()
    {
        QTemporaryDir out;
        const QString path = out.filePath("look.xlsx");
        testutil::PromptLook look("orgholder");
        look.chooseNext(path);
        look.pressNext(QString::fromUtf8(PROMPT_OK_TEXT));
        QMetaObject::invokeMethod(page(), "on_btnExportExcel_clicked");
        QCOMPARE(look.seen.size(), 2);
        QCOMPARE(look.seen.at(0).title, QStringLiteral("导出机构持股明细文件"));
        QCOMPARE(look.seen.at(1).buttons, (QStringList{"打开文件", QString::fromUtf8(PROMPT_OK_TEXT)}));
        QVERIFY2(look.faults().isEmpty(), qPrintable(look.faults().join('\n')));
        QVERIFY(QFileInfo::exists(path));
    }

    void exportSelected()
    {
        // "全选" with 40 of 63 rows shown: every institution of the list.
        QMetaObject::invokeMethod(page(), "doSearchByOrgName");
        QCOMPARE(table("twFundCompanyList")->rowCount(), 40);
        QTemporaryDir out;
        const QString path = out.filePath("selected.xlsx");
        m_prompts->chooseNext(path);
        m_prompts->answerNext(PROMPT_CANCEL);
        QMetaObject::invokeMethod(page(), "on_btnExportOrgInfo_clicked");
        QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
        Xlsx::Document doc(path);
        QVERIFY(doc.isLoadPackage());
        QCOMPARE(doc.read(1, 2).toString(), QStringLiteral("股东所属机构名称"));
        QCOMPARE(doc.read(3, 2).toString(), QStringLiteral("易方达基金"));
        QCOMPARE(doc.read(3, 3).toString(), QStringLiteral("基金"));
        QCOMPARE(doc.read(3, 4).toLongLong(), 800000);
        QCOMPARE(doc.read(3, 8).toString(), QStringLiteral("增持"));
        QCOMPARE(doc.cellAt(3, 9).cellType(), Xlsx::CellType::Number);
        QCOMPARE(doc.read(3, 9).toLongLong(), doc.read(3, 4).toLongLong() - doc.read(3, 6).toLongLong());
        QCOMPARE(doc.cellAt(3, 9).format().numberFormat(), QStringLiteral("#,##0"));
        QCOMPARE(doc.read(3 + kExtra + 2, 1).toString(), QString::number(kExtra + 3));
        QCOMPARE(doc.cellAt(3 + kExtra + 2, 1).cellType(), Xlsx::CellType::Number); // the running number
        QVERIFY(doc.read(3 + kExtra + 3, 1).toString().isEmpty());

        // Nothing checked: "E0074". One checked, same dates (N = 1): five columns.
        m_prompts->clear();
        table("twFundCompanyTotalList")->findChild<QCheckBox *>("selectAllBox")->click();
        QMetaObject::invokeMethod(page(), "on_btnExportOrgInfo_clicked");
        QCOMPARE(m_prompts->codes(), QStringList{"E0074"});
        page()->findChild<QComboBox *>("cbxCompareDate")->setCurrentIndex(0); // a new search checks all
        table("twFundCompanyTotalList")->findChild<QCheckBox *>("selectAllBox")->click();
        qobject_cast<QCheckBox *>(table("twFundCompanyList")->cellWidget(1, 0))->click();
        m_prompts->clear();
        const QString single = out.filePath("single.xlsx");
        m_prompts->chooseNext(single);
        m_prompts->answerNext(PROMPT_CANCEL);
        QMetaObject::invokeMethod(page(), "on_btnExportOrgInfo_clicked");
        QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
        Xlsx::Document one(single);
        QCOMPARE(one.read(1, 4).toString(), m_dates.at(0));
        QCOMPARE(one.read(2, 5).toString(), QStringLiteral("持股比例(%)"));
        QVERIFY(one.read(2, 6).toString().isEmpty());
        QCOMPARE(one.read(3, 2).toString(), cell(table("twFundCompanyList"), 1, 2));
        QVERIFY(one.read(4, 2).toString().isEmpty());

        // A target whose folder does not exist: the failure is reported, not "I0016".
        m_prompts->clear();
        m_prompts->chooseNext(out.filePath("missing/folder/x.xlsx"));
        QMetaObject::invokeMethod(page(), "on_btnExportExcel_clicked");
        QCOMPARE(m_prompts->codes(), QStringList{"I0038"});
        QVERIFY(!QFile::exists(out.filePath("missing/folder/x.xlsx")));
        QMetaObject::invokeMethod(page(), "on_defaultSearch_clicked");
    }
};

LUMO_TEST_MAIN(TestWebOrgHolder)
#include "tst_web_orgholder.moc"
