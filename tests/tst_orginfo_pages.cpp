// The list and card sections of the institution tab and the report-period holding dialog,
// against the local emulator: paging, sorting, the own row, the attention degree, replies
// that come late or answer an older request, and the workbooks of the two exports.
#include "fixtures/companydb.h"
#include "fixtures/orginfofixtures.h"
#include "fixtures/servicefaults.h"
#include "testutil/testutil.h"

#include "DBSrc/dbburiedpoint.h"
#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/OrgInfoCharts.h"
#include "common/Prompt.h"
#include "forms/orginfo/orgholderinfoformlo_fundorgbaseinfo.h"
#include "forms/orginfo/orgholderinfoformlo_fundorgindustrytop.h"
#include "forms/orginfo/orgholderinfoformlo_otherorgbaseinfo.h"
#include "forms/orginfo/orgholderinfoformlo_otherorgholdsharesdetail.h"
#include "framer/servicenotice.h"
#include "common/Messages.h"
#include "platform/xlsx/xlsxdocument.h"
#include "platform/xlsx/xlsxformat.h"
#include "popForm/fundorgshareholdingdetailpopform.h"
#include "serviceemulator.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <memory>

using emulator::Fault;
using emulator::ServiceEmulator;
using testutil::waitFor;

namespace {

// True when `new T(QString)` compiles.
template <typename T, typename = void>
struct MadeWithNew : std::false_type {};
// Chosen when the new expression is well-formed; otherwise substitution failure drops this
// specialisation and the primary template's false stands. A deleted or inaccessible operator new
// gives false, but so does a type without a constructor taking a QString, so a changed constructor
// would also turn the result false.
template <typename T>
struct MadeWithNew<T, std::void_t<decltype(new T(QString()))>> : std::true_type {};

// Newest first, and the order matters: topHoldings selects index 1 and expects 2025-12-31 from it.
const QStringList kReportDates{"2026-06-30", "2025-12-31", "2025-06-30", "2024-12-31"};

// Stands in for scrolling to the end of a list. The slot is called by name, so it must stay a slot
// or be invokable under exactly this name. Page and test share a thread, so the call runs at once
// and callers can check the rows right after it.
void reachBottom(QObject *page)
{
    // A failure here marks the test as failed but returns from this helper alone; the calling test
    // goes on.
    QVERIFY(QMetaObject::invokeMethod(page, "onReachedBottom"));
}

} // namespace

// The tests share one emulator, one scratch company and the global g_appConfig. Each page is built
// against this state, its reply is awaited in the event loop, and its child widgets are then
// looked up by object name, so renaming a widget in a form breaks the lookups here.
class TestOrgInfoPages : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> company;
    // Owned by the test object through its Qt parent, unlike prompts, which cleanupTestCase()
    // deletes by hand.
    ServiceEmulator *emu = nullptr;
    ScriptedPromptHandler *prompts = nullptr;
    // Gives the full path under which faults are set and received requests are looked up; both
    // need the same CloudBase prefix.
    QString cloud(const char *path) const { return ServiceEmulator::CloudBase + QLatin1String(path); }

    // Puts one institution into the live fixture, replacing an entry with the same code.
    void setOrg(const QString &code, const QJsonObject &org)
    {
        // The reference is needed so that the emulator's own object changes. The nested "orgs"
        // object comes out as a copy, so it has to be inserted again after the edit.
        QJsonObject &fixture = emu->fixture(QStringLiteral("orginfo"));
        QJsonObject orgs = fixture.value(QStringLiteral("orgs")).toObject();
        orgs.insert(code, org);
        fixture.insert(QStringLiteral("orgs"), orgs);
    }

    // The counterpart of setOrg() for fund companies, which sit in another fixture under another
    // key. init() does not reload fixtures, so the tests that call this end with loadFixtures() to
    // drop their entry.
    void setFundOrg(const QString &code, const QJsonObject &org)
    {
        QJsonObject &fixture = emu->fixture(QStringLiteral("fundinfo"));
        QJsonObject orgs = fixture.value(QStringLiteral("fundOrgs")).toObject();
        orgs.insert(code, org);
        fixture.insert(QStringLiteral("fundOrgs"), orgs);
    }

private slots:
    // The order counts: the login state and stock code are in place before the company is created
    // and seeded, and the emulator has its fixtures before it listens. A failed check here makes
    // Qt Test skip the test functions.
    void initTestCase()
    {
        fixtures::setLoginState();
        g_appConfig->currentStockCode = fixtures::kOrgStock;
        company.reset(new fixtures::ScratchCompany);
        QVERIFY2(company->isOpen(), qPrintable(company->error()));
        QVERIFY(fixtures::seedOrgInfoCompany());
        emu = new ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        // Port 0 lets the system choose a free port, so the address is known, and can go into
        // g_appConfig, only after this call.
        QVERIFY(emu->listen(0));
        g_appConfig->cloudApiUrl = emu->cloudUrl();
        prompts = new ScriptedPromptHandler;
    }
    void cleanupTestCase()
    {
        delete prompts;
        company.reset();
    }
    // Runs before each test function and each data row. It puts back the faults, request log,
    // prompts, reply guard and stock code. The service URL and the fixtures are not reset here, so
    // a test that changes those has to restore them itself.
    void init()
    {
        emu->clearFaults();
        emu->clearRequests();
        prompts->clear();
        // Long enough that a slow machine does not hit the guard by accident; the tests about
        // timeouts set a much shorter one after this.
        orginfo::setReplyTimeoutMs(60000);
        g_appConfig->currentStockCode = fixtures::kOrgStock;
    }

    // The first load shows up to 20 rows and each bottom reached adds up to 15. The end counts as
    // known once a batch comes up short, not when the row count equals the total.
    void holdingsPaging_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rows"); // at first, then after each bottom reached
        QTest::addColumn<QList<bool>>("allShown");
        QTest::newRow("19") << 19 << QList<int>{19, 19} << QList<bool>{true, true};
        // Exactly one full batch: 20 of 20 rows are there, yet allShown stays false until the next
        // bottom reached brings nothing more.
        QTest::newRow("20") << 20 << QList<int>{20, 20} << QList<bool>{false, true};
        // 20, then 20 + 15 = 35, then the 7 rows left of 15 make 42. That short batch sets
        // allShown at once, and a further bottom reached changes nothing.
        QTest::newRow("42") << 42 << QList<int>{20, 35, 42, 42} << QList<bool>{false, false, true, true};
        // 20 + 15 + 15 = 50 ends on a full batch, so it takes a fourth, empty step to turn
        // allShown true.
        QTest::newRow("50") << 50 << QList<int>{20, 35, 50, 50} << QList<bool>{false, false, false, true};
    }
    void holdingsPaging()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, rows);
        QFETCH(QList<bool>, allShown);
        // A code of its own for each row, such as T42, keeps the entries apart in the fixture,
        // which is not reloaded between rows.
        const QString code = QStringLiteral("T%1").arg(count);
        setOrg(code, QJsonObject{{"base", QJsonObject{{"companyname", "测试机构"}}}, {"holdingCount", count}});
        orgHolderInfoFormLO_otherOrgHoldSharesDetail page(code, QStringLiteral("测试机构"));
        QVERIFY(waitFor([&] { return !page.isWaiting(); }, 5000));
        auto *table = page.findChild<QTableWidget *>("twShareholdingDetail");
        QCOMPARE(page.totalCount(), count);
        // Index 0 is the state after loading, before a bottom is reached. Nothing is awaited
        // between reaching the bottom and the checks, so the further rows must be added within the
        // call itself.
        for (int i = 0; i < rows.size(); ++i) {
            if (i > 0)
                reachBottom(&page);
            QCOMPARE(table->rowCount(), rows.at(i));
            QCOMPARE(page.allShown(), allShown.at(i));
        }
        // Newest data first; within a date the larger market value first.
        for (int r = 0; r + 1 < table->rowCount(); ++r) {
            // The dates are compared as text, which gives their time order as long as the column
            // shows them year first and at fixed width.
            const QString d0 = table->item(r, 3)->text(), d1 = table->item(r + 1, 3)->text();
            QVERIFY(d0 >= d1);
            if (d0 == d1) {
                const double v0 = table->item(r, 1)->text().remove(',').toDouble();
                const double v1 = table->item(r + 1, 1)->text().remove(',').toDouble();
                QVERIFY(v0 >= v1);
            }
        }
        QVERIFY(table->item(0, 1)->text().contains('.'));
        QCOMPARE(table->item(0, 1)->text().section('.', 1).size(), 2);
    }

    // Checks how raw reply values are laid out in the grid, using the height signal as the sign
    // that the grid has been filled.
    void otherBaseInfo()
    {
        orgHolderInfoFormLO_otherOrgBaseInfo page(QStringLiteral("80050229"), QStringLiteral("中国人寿保险股份有限公司"));
        QSignalSpy heights(&page, &orgHolderInfoFormLO_otherOrgBaseInfo::resizeWidgetHeightSignal);
        // The spy is attached after the constructor has started the request. It still catches the
        // signal because the reply is handled once wait() runs the event loop.
        QVERIFY(heights.wait(5000));
        auto *grid = page.findChild<QTableWidget *>("twBaseInfo");
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("  中国人寿保险股份有限公司"));
        // The cell adds two leading spaces and group separators, while its tooltip keeps the plain
        // figure; a change to the cell format must leave the tooltip alone.
        QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("  2,826,470.50"));
        QCOMPARE(grid->item(1, 3)->toolTip(), QStringLiteral("2826470.50"));
        QCOMPARE(grid->item(4, 0)->text(), QStringLiteral("注册地址"));
        QCOMPARE(grid->columnSpan(4, 1), 3);
        auto *profile = qobject_cast<QTextEdit *>(grid->cellWidget(6, 1));
        QVERIFY(profile && profile->toPlainText().startsWith("  公司是"));
        // One load must report its height once; a second signal would mean that the grid was
        // filled twice.
        QCOMPARE(heights.count(), 1);
    }

    // A reply after the guard time changes nothing: the grid keeps "  --" everywhere, under
    // the notice that the service did not answer in time.
    void lateReplyAfterTimeout()
    {
        // The guard of 150 ms runs out well before the reply, which is held back for 700 ms. The
        // first height signal therefore comes from the timeout and not from the data.
        orginfo::setReplyTimeoutMs(150);
        Fault slow;
        slow.kind = Fault::Delay;
        slow.delayMs = 700;
        emu->setFault(cloud("/analyze/getOrgInfo"), slow);
        orgHolderInfoFormLO_otherOrgBaseInfo page(QStringLiteral("80050229"), QStringLiteral("中国人寿"));
        QSignalSpy heights(&page, &orgHolderInfoFormLO_otherOrgBaseInfo::resizeWidgetHeightSignal);
        QVERIFY(heights.wait(3000));
        auto *grid = page.findChild<QTableWidget *>("twBaseInfo");
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("  --"));
        QCOMPARE(servicenotice::shownText(grid), getMessageText(QStringLiteral("I0095"), QStringLiteral("1")));
        // Waits past the 700 ms delay so that the late reply has had time to arrive. Without this
        // pause the checks below would pass before there was anything to ignore.
        QTest::qWait(900);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("  --"));
        QCOMPARE(heights.count(), 1);
    }

    // The institution's sections with a service that fails in any way: each says why in
    // place of its data ("暂无数据" and "--" only for a valid empty answer), within its guard,
    // and offers nothing to export. Rows: mode x section.
    void serviceFaults_data()
    {
        // A row names the section, the fault to set and the message expected: its code and its
        // argument. "dead" replaces the service URL as well, for modes in which the emulator is
        // not to be reached.
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("declareLength");
        QTest::addColumn<bool>("dead");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("arg");
        const char *const sections[] = {"base information", "holdings", "fund company card", "fund company top holdings",
                                        "fund company holdings"};
        // A refusal is added by hand, apart from the shared modes, because its argument is the
        // reason given by the service itself.
        for (const char *section : sections)
            QTest::addRow("refused: %s", section) << QString::fromLatin1(section) << int(Fault::Refuse) << true << false
                                                  << "E0134" << QStringLiteral("暂停服务");
        // The argument is the mode's cause, except for NoAnswer: there it is "1", the same
        // argument that the timeout notice carries in lateReplyAfterTimeout.
        for (const servicefaults::Mode &m : servicefaults::modes())
            for (const char *section : sections)
                QTest::addRow("%s: %s", m.name, section) << QString::fromLatin1(section) << int(m.kind) << m.declareLength
                                                         << m.dead << QString::fromLatin1(m.code)
                                                         << QString::fromUtf8(m.kind == Fault::NoAnswer ? "1" : m.cause);
    }
    // Builds the section named by the row under the fault, waits until it stops waiting, and
    // collects in "shown" what it displays in place of data. The branches differ in where that
    // text sits; the comparison with the expected message is shared at the end.
    void serviceFaults()
    {
        QFETCH(QString, section);
        QFETCH(int, fault);
        QFETCH(bool, declareLength);
        QFETCH(bool, dead);
        QFETCH(QString, code);
        QFETCH(QString, arg);
        // Short, so that the rows without an answer end quickly; it has to be set before the page
        // is built and its request starts.
        orginfo::setReplyTimeoutMs(600);
        // The fault goes on the paths of all five sections, whichever one is tested, so no mapping
        // from section to path has to be kept here.
        for (const char *path : {"/analyze/getOrgInfo", "/analyze/getInstitutionRelationInfo", "/analyze/getFundOrgBaseInfo",
                                 "/analyze/getFundOrgHoldIndustryCompanyList", "/analyze/getFundOrgHoldAllCompanyList"})
            emu->setFault(cloud(path), servicefaults::fault(fault, declareLength));
        if (dead)
            g_appConfig->cloudApiUrl = servicefaults::deadUrl(ServiceEmulator::CloudBase + QLatin1Char('/'));
        const QString text = getMessageText(code, arg);
        QElapsedTimer clock;
        clock.start();
        // Owns the page as a plain QWidget because the branches create different types. A failed
        // check returns early, and the page is then still deleted; the typed pointer p is for
        // access only.
        std::unique_ptr<QWidget> page;
        QString shown;
        if (section == QLatin1String("base information")) {
            auto *p = new orgHolderInfoFormLO_otherOrgBaseInfo(QStringLiteral("80050229"), QStringLiteral("中国人寿"));
            page.reset(p);
            QVERIFY(waitFor([&] { return !p->isWaiting(); }, 5000));
            auto *grid = p->findChild<QTableWidget *>("twBaseInfo");
            shown = servicenotice::shownText(grid);
            QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("  --")); // no value under the notice
        } else if (section == QLatin1String("holdings")) {
            auto *p = new orgHolderInfoFormLO_otherOrgHoldSharesDetail(QStringLiteral("80050229"), QStringLiteral("中国人寿"));
            page.reset(p);
            QVERIFY(waitFor([&] { return !p->isWaiting(); }, 5000));
            auto *table = p->findChild<QTableWidget *>("twShareholdingDetail");
            shown = servicenotice::shownText(table);
            QCOMPARE(table->rowCount(), 0);
        } else if (section == QLatin1String("fund company card")) {
            auto *p = new orgHolderInfoFormLO_fundOrgBaseInfo(fixtures::kFundOrgCode, QStringLiteral("示范基金"));
            page.reset(p);
            QVERIFY(waitFor([&] { return !p->isWaiting(); }, 5000));
            shown = servicenotice::shownText(p->findChild<QTableWidget *>("twBaseInfo"));
            // The export refuses the card's "--": no file is asked for, the reason is told.
            p->findChild<QToolButton *>("tBtnExportFundOrgInfo")->click();
            // Compares the whole list of codes, so an additional prompt would fail the test as
            // well as a missing one.
            QCOMPARE(prompts->codes(), QStringList{"E0146"});
            QCOMPARE(prompts->messages.first().arg1, QStringLiteral("机构信息"));
            QCOMPARE(prompts->messages.first().arg2, text);
            QVERIFY(prompts->fileDialogs.isEmpty());
        } else if (section == QLatin1String("fund company holdings")) {
            auto *p = new fundOrgShareHoldingDetailPopForm(fixtures::kFundOrgCode, QStringLiteral("示范基金"), "2",
                                                           "2026-06-30", 2);
            // The unique_ptr owns the dialog, so closing must not delete it too, or it would be
            // freed twice.
            p->setAttribute(Qt::WA_DeleteOnClose, false);
            page.reset(p);
            QVERIFY(waitFor([&] { return !p->isWaiting(); }, 5000));
            auto *table = p->findChild<QTableWidget *>("twDetail");
            shown = servicenotice::shownText(table);
            QCOMPARE(table->rowCount(), 0);
            QCOMPARE(p->findChild<QLabel *>("lblShowCountInfo")->text(), QString()); // never "共0条"
            p->findChild<QToolButton *>("tBtnExportShareholdingDetail")->click();
            QCOMPARE(prompts->codes(), QStringList{"E0146"});
            QCOMPARE(prompts->messages.first().arg1, QStringLiteral("报告期持股明细"));
            QCOMPARE(prompts->messages.first().arg2, text);
            QVERIFY(prompts->fileDialogs.isEmpty());
        } else {
            // The remaining section is the top holdings. It reports the failure in the same label
            // that says "暂无数据" for an empty answer, so the text comparison at the end is what
            // tells the two cases apart.
            auto *p = new orgHolderInfoFormLO_fundOrgIndustryTop(fixtures::kFundOrgCode, QStringLiteral("示范基金"), kReportDates);
            page.reset(p);
            QVERIFY(waitFor([&] { return !p->isWaiting(); }, 5000));
            QCOMPARE(p->findChild<QTableWidget *>("twShareholdingTop5")->rowCount(), 0);
            auto *label = p->findChild<QLabel *>("lblNoData");
            QVERIFY(!label->isHidden());
            shown = label->text();
            QCOMPARE(p->findChild<QToolButton *>("tBtnAttentionDegree")->text(), QStringLiteral("--"));
        }
        // Tighter than the 5000 ms of the waits above: a section that ends its wait late, far
        // beyond the 600 ms guard, fails here.
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        // Put back before the last comparison, since a failing QCOMPARE returns at once and init()
        // would leave the dead URL in place for the following tests.
        g_appConfig->cloudApiUrl = emu->cloudUrl();
        QCOMPARE(shown, text);
    }

    // Follows one page through its whole life: first load, request fields, layout, switch of
    // ranking, tooltip and change of date. The steps build on each other, as the request count and
    // the selected ranking carry over.
    void topHoldings()
    {
        orgHolderInfoFormLO_fundOrgIndustryTop page(fixtures::kFundOrgCode, QStringLiteral("示范基金"), kReportDates);
        QSignalSpy industry(&page, &orgHolderInfoFormLO_fundOrgIndustryTop::sendBelongIndustryNameSignal);
        QVERIFY(industry.wait(5000));
        QCOMPARE(industry.at(0).at(0).toString(), QStringLiteral("计算机"));
        auto *table = page.findChild<QTableWidget *>("twShareholdingTop5");
        QCOMPARE(table->rowCount(), 5);
        // Ranked by market value; the own company's row highlighted in every cell.
        for (int r = 0; r < 5; ++r) {
            // Column 1 holds the rank by market value and column 5 the rank by revenue; reading
            // them as integers avoids depending on their text form.
            QCOMPARE(table->item(r, 1)->data(Qt::DisplayRole).toInt(), r + 1);
            const bool own = table->item(r, 0)->text() == QStringLiteral("演示科技");
            // Compares two truth values, so a highlighted cell in another company's row fails just
            // like an unhighlighted cell in the own row.
            for (int c = 0; c < 7; ++c)
                QCOMPARE(table->item(r, c)->background().color() == QColor(243, 255, 255), own);
        }
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("演示科技"));
        // The register figures are sent and the attention degree shown.
        const auto sent = emu->requestsTo(cloud("/analyze/getFundOrgHoldIndustryCompanyList"));
        // The log was cleared by init(), so this also proves that building the page sends a single
        // request.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().field("curDate"), QStringLiteral("2026-06-30"));
        QCOMPARE(sent.first().field("curShareholdingCount"), QStringLiteral("2000000"));
        QCOMPARE(sent.first().field("preDate"), QStringLiteral("2026-03-31"));
        QCOMPARE(sent.first().field("preShareholdingCount"), QStringLiteral("1000000"));
        QCOMPARE(sent.first().field("preReportDate"), QStringLiteral("2026-03-31"));
        auto *degree = page.findChild<QToolButton *>("tBtnAttentionDegree");
        QCOMPARE(degree->text(), QStringLiteral("重点关注"));
        QVERIFY(page.findChild<QLabel *>("lblNoData")->isHidden());
        // The degree is shown whole and apart from the words before it.
        page.resize(1000, 300);
        page.show();
        // The sizes and positions below are meaningful once the layout has run, which showing the
        // window brings about.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *degreeLabel = page.findChild<QLabel *>("lblAttentionDegree");
        // The label may be wider than its words, so the end of the text is computed from the font
        // and not taken from the label's right edge.
        const int labelTextEnd = degreeLabel->x() + degreeLabel->fontMetrics().horizontalAdvance(degreeLabel->text());
        const int degreeTextWidth = degree->fontMetrics().horizontalAdvance(degree->text());
        QVERIFY2(degree->width() >= degreeTextWidth, qPrintable(QString::number(degree->width())));
        // The button's text is taken as centred, so half of the spare width lies before it. For a
        // button at x 100 that is 60 wide with a text of 48, the text starts at 106; the label's
        // words must then end at 100 or earlier.
        QVERIFY2(degree->x() + (degree->width() - degreeTextWidth) / 2 - labelTextEnd >= 6,
                 qPrintable(QStringLiteral("%1 %2").arg(degree->x()).arg(labelTextEnd)));
        QCOMPARE(page.findChild<QLabel *>("lblReportDateHint")->text(),
                 QStringLiteral("报告期数据距离最新名册期 <font color=blue><b>0</b></font> 天"));
        // The revenue ranking, in its own rank order, from the stored lists.
        page.findChild<QPushButton *>("singleSelectedRight")->click();
        // The own company is second by market value but third by revenue, so its row shows that
        // the table was really refilled.
        QCOMPARE(table->item(2, 0)->text(), QStringLiteral("演示科技"));
        for (int r = 0; r < 5; ++r)
            QCOMPARE(table->item(r, 5)->data(Qt::DisplayRole).toInt(), r + 1);
        // Still the one request from loading: switching the ranking must not ask the service
        // again.
        QCOMPARE(emu->requestsTo(cloud("/analyze/getFundOrgHoldIndustryCompanyList")).size(), 1);
        // The hint of the attention degree.
        auto *info = page.findChild<QPushButton *>("pBtnAttention");
        // A help event made by hand replaces hovering, which would depend on the real cursor. The
        // first point is relative to the button, the second is the screen position at which the
        // tip is expected.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), QPoint(400, 400));
        QApplication::sendEvent(info, &help);
        QWidget *tip = nullptr;
        // The tip is a window of its own, so it is searched among the top-level widgets, and a
        // hidden one left from earlier is passed over.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("LumoToolTip") && w->isVisible())
                tip = w;
        QVERIFY(tip);
        QVERIFY(tip->findChild<QLabel *>("lblTitle") && tip->findChild<QWidget *>("contentWidget"));
        QCOMPARE(tip->findChild<QLabel *>("lblTitle")->text(), QStringLiteral("    温馨提示"));
        QCOMPARE(tip->findChild<QWidget *>("contentWidget")->findChildren<QLabel *>().size(), 5);
        // QRect::bottomRight() lies one pixel inside the true corner, hence the added (1, 1): the
        // tip's lower right corner meets the cursor position.
        QCOMPARE(tip->geometry().bottomRight() + QPoint(1, 1), QPoint(400, 400));
        tip->close();
        // A later report date: the hint counts the days to the newest register.
        QSignalSpy conditions(&page, &orgHolderInfoFormLO_fundOrgIndustryTop::sendSearchConditionChangedSignal);
        // From 2025-12-31 to the newest register of 2026-06-30 is 31 + 28 + 31 + 30 + 31 + 30 =
        // 181 days, the figure expected in the hint.
        page.findChild<QComboBox *>("cmbBoxReportDate")->setCurrentIndex(1);
        QCOMPARE(conditions.count(), 1);
        QCOMPARE(conditions.at(0).at(0).toString(), QStringLiteral("2"));
        QCOMPARE(conditions.at(0).at(1).toString(), QStringLiteral("2025-12-31"));
        QVERIFY(page.findChild<QLabel *>("lblReportDateHint")->text().contains("<b>181</b>"));
        // The new date starts a new request; waiting for its signal shows that it was answered
        // too.
        QVERIFY(industry.wait(5000));
    }

    // A fund company without holdings in the industry: the empty table says so.
    void topHoldingsEmpty()
    {
        setFundOrg(QStringLiteral("T-EMPTY"),
                   QJsonObject{{"industryCompanies", QJsonObject{{"importanceDegree", "持平"},
                                                                 {"valueRankCompanyInfoList", QJsonArray()},
                                                                 {"revenueRankCompanyInfoList", QJsonArray()}}}});
        orgHolderInfoFormLO_fundOrgIndustryTop page(QStringLiteral("T-EMPTY"), QStringLiteral("空基金"), kReportDates);
        auto *noData = page.findChild<QLabel *>("lblNoData");
        // The event loop has not run since the page was built, so no reply can have been handled
        // yet.
        QVERIFY(noData->isHidden()); // not while waiting
        QSignalSpy industry(&page, &orgHolderInfoFormLO_fundOrgIndustryTop::sendBelongIndustryNameSignal);
        QVERIFY(industry.wait(5000));
        QCOMPARE(page.findChild<QTableWidget *>("twShareholdingTop5")->rowCount(), 0);
        QVERIFY(!noData->isHidden());
        QCOMPARE(noData->text(), QStringLiteral("暂无数据"));
        page.resize(900, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *table = page.findChild<QTableWidget *>("twShareholdingTop5");
        QVERIFY(table->viewport()->rect().contains(noData->geometry())); // shown inside the empty table
        page.grab().save(testutil::outputDir(QStringLiteral("orginfo")) + QStringLiteral("/top5-empty.png"));
        // The other ranking is empty as well, so switching to it must keep the label visible.
        page.findChild<QPushButton *>("singleSelectedRight")->click();
        QVERIFY(!noData->isHidden());
        QVERIFY(emu->loadFixtures());
    }

    // With fewer than two register dates no register figure is sent and the degree reads "--".
    void topHoldingsWithoutRegisters()
    {
        // A stock code for which the seeded company offers too few register dates; it must be set
        // before the page is built. init() restores the usual code for the next test.
        g_appConfig->currentStockCode = QStringLiteral("900999");
        orgHolderInfoFormLO_fundOrgIndustryTop page(fixtures::kFundOrgCode, QStringLiteral("示范基金"), kReportDates);
        QSignalSpy industry(&page, &orgHolderInfoFormLO_fundOrgIndustryTop::sendBelongIndustryNameSignal);
        QVERIFY(industry.wait(5000));
        const auto sent = emu->requestsTo(cloud("/analyze/getFundOrgHoldIndustryCompanyList"));
        // The fields must be absent, not sent with an empty value, which field() alone could not
        // tell apart.
        QVERIFY(!sent.first().hasField("curDate"));
        QVERIFY(!sent.first().hasField("preShareholdingCount"));
        QCOMPARE(page.currentHoldingCount(), QStringLiteral("0"));
        // The same fund company reads "重点关注" in topHoldings, where register figures exist.
        QCOMPARE(page.findChild<QToolButton *>("tBtnAttentionDegree")->text(), QStringLiteral("--"));
        QVERIFY(page.findChild<QLabel *>("lblReportDateHint")->text().contains("<b>--</b>"));
    }

    // The reply to an older request, arriving while a newer one waits, is not shown.
    void olderReplyIgnored()
    {
        const QString path = cloud("/analyze/getFundOrgHoldIndustryCompanyList");
        QJsonObject &info = emu->fixture(QStringLiteral("fundinfo"));
        // Each nested object is read out as a copy, so the change has to be written back level by
        // level, from the allocation up to the fixture itself.
        auto setIndustry = [&info](const QString &name) {
            QJsonObject orgs = info.value("fundOrgs").toObject();
            QJsonObject org = orgs.value("80043374").toObject();
            QJsonObject allocation = org.value("allocation").toObject();
            allocation.insert("belongIndustryName", name);
            org.insert("allocation", allocation);
            orgs.insert("80043374", org);
            info.insert("fundOrgs", orgs);
        };
        Fault slow;
        slow.kind = Fault::Delay;
        slow.delayMs = 300;
        emu->setFault(path, slow);
        setIndustry(QStringLiteral("旧请求"));
        orgHolderInfoFormLO_fundOrgIndustryTop page(fixtures::kFundOrgCode, QStringLiteral("示范基金"), kReportDates);
        QSignalSpy industry(&page, &orgHolderInfoFormLO_fundOrgIndustryTop::sendBelongIndustryNameSignal);
        // The first request must have reached the emulator before the delay and the name are
        // changed; otherwise it could be answered with the newer settings.
        QVERIFY(waitFor([&] { return emu->requestsTo(path).size() == 1; }, 3000));
        // The older reply is due after 300 ms and the newer one after 1000 ms, so the older
        // arrives while the page still waits for the newer.
        slow.delayMs = 1000;
        emu->setFault(path, slow);
        setIndustry(QStringLiteral("新请求"));
        page.findChild<QComboBox *>("cmbBoxIndustrialStandard")->setCurrentIndex(1);
        QVERIFY(waitFor([&] { return emu->requestsTo(path).size() == 2; }, 3000));
        QVERIFY(waitFor([&] { return !page.isWaiting(); }, 5000));
        // One signal carrying the new name proves both halves of the rule. Showing the older reply
        // would add a signal, and letting it end the wait would leave the old name or none at all.
        QCOMPARE(industry.count(), 1);
        QCOMPARE(industry.at(0).at(0).toString(), QStringLiteral("新请求"));
        QVERIFY(emu->loadFixtures());
    }

    // Takes the card from its disabled start through the filled grid to the exported workbook,
    // with a name chosen to break both the file name and the sheet name if used as it stands.
    void fundBaseCardAndExport()
    {
        // A name of 40 characters holding "/" and ":".
        const QString name = QStringLiteral("示范/基金:管理") + QString(32, QChar(0x91D1));
        QCOMPARE(name.size(), 40);
        orgHolderInfoFormLO_fundOrgBaseInfo page(fixtures::kFundOrgCode, name);
        auto *exportButton = page.findChild<QToolButton *>("tBtnExportFundOrgInfo");
        QVERIFY(!exportButton->isEnabled()); // nothing to export before the card is filled
        QSignalSpy heights(&page, &orgHolderInfoFormLO_fundOrgBaseInfo::resizeWidgetHeightSignal);
        QVERIFY(heights.wait(5000));
        QVERIFY(exportButton->isEnabled());
        auto *card = page.findChild<QTableWidget *>("twBaseInfo");
        QCOMPARE(card->item(3, 5)->text(), QStringLiteral("  12000 万元"));
        QCOMPARE(card->item(7, 5)->text(), QStringLiteral("  1520.36 亿元"));
        QCOMPARE(card->item(8, 5)->text(), QStringLiteral("  46 人"));
        // The tooltip repeats the cell without its two leading spaces, so a text too long for its
        // cell can still be read whole.
        QCOMPARE(card->item(8, 1)->text(), QStringLiteral("  118（其中股票型32只，混合型51只，债券型28只，货币型7只）"));
        QCOMPARE(card->item(8, 1)->toolTip(), QStringLiteral("118（其中股票型32只，混合型51只，债券型28只，货币型7只）"));

        const QString target = company->filePath(QStringLiteral("card.xlsx"));
        // Counts the recorded clicks before and after, as other tests press the same button and
        // leave their own rows in the table.
        const auto clicks = [] {
            return fixtures::workText("SELECT COUNT(*) FROM buriedPointTable WHERE clickButtonName = ?",
                                      {QStringLiteral("机构信息--导出机构信息")}).toInt();
        };
        const int clicksBefore = clicks();
        // Both answers must be queued before the click, because the export runs with its prompts
        // inside click() and has finished when that returns.
        prompts->chooseNext(target);
        prompts->answerNext(QStringLiteral("I0068"), PROMPT_CANCEL);
        exportButton->click();
        QCOMPARE(prompts->fileDialogs.size(), 1);
        // A "/" left in the name would be read as a folder, so the suggested path must carry "_"
        // in its place.
        QVERIFY(!prompts->fileDialogs.first().dir.contains(QStringLiteral("示范/基金")));
        QVERIFY(prompts->fileDialogs.first().dir.endsWith(QStringLiteral("示范_基金:管理") + QString(32, QChar(0x91D1)) + "-基本信息.xlsx"));
        QCOMPARE(prompts->codes().last(), QStringLiteral("I0068"));
        QCOMPARE(prompts->messages.last().arg1, QStringLiteral("导出机构基本信息"));
        // The click is recorded once, by a recorder that lives for the click only: one cannot
        // be made with new, so none is left behind per click.
        QCOMPARE(clicks(), clicksBefore + 1);
        QVERIFY(!MadeWithNew<ClickRecorder>::value);

        Xlsx::Document doc(target);
        QVERIFY(doc.isLoadPackage());
        const QString sheet = doc.sheetNames().value(0);
        // An xlsx sheet name may hold at most 31 characters and neither "/" nor ":", so this
        // 40-character name has to be cut and cleaned. Cell A1 keeps it in full.
        QVERIFY(sheet.size() <= 31);
        QVERIFY(!sheet.contains('/') && !sheet.contains(':'));
        QCOMPARE(doc.read("A1").toString(), name);
        // A cell of the card lands one row further down in the sheet's counting from 1, with
        // column 0 as A: item(3, 4) becomes E4 and item(8, 1) becomes B9. Row 1 holds the name.
        const struct { const char *cell, *text; } cells[] = {
            {"A2", "法定名称"}, {"B2", "示范基金管理有限公司"}, {"E4", "注册资本"},
            {"B9", "118（其中股票型32只，混合型51只，债券型28只，货币型7只）"},
            {"A10", "公司介绍"}, {"B10", "示范基金管理有限公司是一家以权益投资见长的基金管理公司。"}, {"C4", "成立日期"},
        };
        for (const auto &c : cells)
            QCOMPARE(doc.read(QString::fromLatin1(c.cell)).toString(), QString::fromUtf8(c.text));
        // The figures of the card are numbers that show as the card does ("12,000 万元").
        const struct { const char *cell; double value; const char *format; } figures[] = {
            {"F4", 12000, "#,##0\" 万元\""}, {"F8", 1520.36, "#,##0.00\" 亿元\""}, {"F9", 46, "#,##0\" 人\""}};
        // The unit sits in the number format, not in the value, so F4 holds 12000 and can be used
        // in calculations.
        for (const auto &f : figures) {
            QCOMPARE(doc.cellAt(Xlsx::CellReference(QString::fromLatin1(f.cell))).cellType(), Xlsx::CellType::Number);
            QCOMPARE(doc.read(QString::fromLatin1(f.cell)).toDouble(), f.value);
            QCOMPARE(doc.cellAt(Xlsx::CellReference(QString::fromLatin1(f.cell))).format().numberFormat(), QString::fromUtf8(f.format));
        }
        QCOMPARE(doc.cellAt(2, 1).format().patternBackgroundColor(), QColor(204, 213, 220));
        // Row 10 holds the introduction, merged from B to F. Spreadsheet programs do not fit a
        // row's height to merged cells, so the export has to set it.
        QCOMPARE(doc.rowHeight(10), 210.0);
        QCOMPARE(doc.columnWidth(2), 25.71);
        QVERIFY(doc.currentWorksheet()->mergedCells().contains(Xlsx::CellRange("B10:F10")));
    }

    // The fund count carries its breakdown in brackets only when there is one; the first row
    // of the card is a hairline, not an empty row.
    void fundBaseCardFundCount_data()
    {
        QTest::addColumn<QJsonValue>("count");
        QTest::addColumn<QJsonArray>("types");
        QTest::addColumn<QString>("text");
        QTest::newRow("count and types") << QJsonValue(12)
                                         << QJsonArray{QJsonObject{{"fundTypeName", "股票型"}, {"count", 5}},
                                                       QJsonObject{{"fundTypeName", "混合型"}, {"count", 7}}}
                                         << QStringLiteral("  12（其中股票型5只，混合型7只）");
        // Zero is a real count and shows as "0"; "--" is kept for a count that is missing.
        QTest::newRow("count without types") << QJsonValue(0) << QJsonArray() << QStringLiteral("  0");
        // A failed request leaves the count empty, whatever types there are.
        QTest::newRow("no reply") << QJsonValue() << QJsonArray{QJsonObject{{"fundTypeName", "股票型"}, {"count", 5}}}
                                  << QStringLiteral("  --");
    }
    void fundBaseCardFundCount()
    {
        QFETCH(QJsonValue, count);
        QFETCH(QJsonArray, types);
        QFETCH(QString, text);
        QJsonObject base{{"companyName", "计数基金管理有限公司"}, {"fundTypeInfoList", types}, {"fundCount", count}};
        // True for the "no reply" row alone: QJsonValue(0) is a number, not null. The fault needs
        // no clearing here, as init() does that.
        if (count.isNull()) {
            Fault refused;
            refused.kind = Fault::Refuse;
            emu->setFault(cloud("/analyze/getFundOrgBaseInfo"), refused);
        }
        setFundOrg(QStringLiteral("T-COUNT"), QJsonObject{{"base", base}});
        orgHolderInfoFormLO_fundOrgBaseInfo page(QStringLiteral("T-COUNT"), QStringLiteral("计数基金"));
        QSignalSpy heights(&page, &orgHolderInfoFormLO_fundOrgBaseInfo::resizeWidgetHeightSignal);
        QVERIFY(heights.wait(5000));
        auto *card = page.findChild<QTableWidget *>("twBaseInfo");
        QCOMPARE(card->item(8, 1)->text(), text);
        // An absent value has no tooltip; otherwise mid(2) removes the two leading spaces that the
        // cell adds.
        QCOMPARE(card->item(8, 1)->toolTip(), text == QStringLiteral("  --") ? QString() : text.mid(2));
        // The hairline is one pixel high, so the next row must start at y = 1.
        QCOMPARE(card->rowHeight(0), 1);
        QCOMPARE(card->rowViewportPosition(1), 1);
        QVERIFY(emu->loadFixtures());
    }

    // Pages through the dialog to the end, sorts the table on screen, then exports and checks that
    // the workbook follows the reply and not the screen.
    void holdingDetailDialog()
    {
        auto *dialog = new fundOrgShareHoldingDetailPopForm(fixtures::kFundOrgCode, QStringLiteral("示范/基金"),
                                                            QStringLiteral("2"), QStringLiteral("2026-06-30"), 2);
        QVERIFY(waitFor([&] { return !dialog->isWaiting(); }, 5000));
        auto *table = dialog->findChild<QTableWidget *>("twDetail");
        auto *count = dialog->findChild<QLabel *>("lblShowCountInfo");
        QCOMPARE(dialog->findChild<QLabel *>("lblTitle")->text(), QStringLiteral("    2026-06-30报告期持股明细"));
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("序号"));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        dialog->grab().save(testutil::outputDir(QStringLiteral("orginfo")) + QStringLiteral("/holding-detail.png"));
        QCOMPARE(table->rowCount(), 40);
        QCOMPARE(count->text(), QStringLiteral("显示至40条 / 共123条"));
        // The first load shows 40 rows; five steps of 15 lead to 115, the last 8 make 123, and one
        // more step must add nothing.
        const QList<int> steps{55, 70, 85, 100, 115, 123, 123};
        for (int expected : steps) {
            reachBottom(dialog);
            QCOMPARE(table->rowCount(), expected);
        }
        QVERIFY(dialog->allShown());
        QCOMPARE(count->text(), QStringLiteral("显示至123条 / 共123条"));
        // Sorted by market value, largest first; the number stays with its record.
        QCOMPARE(table->item(0, 0)->data(Qt::DisplayRole).toInt(), 1);
        // Turns the order on screen around before the export. If the workbook were written from
        // the table, the falling values checked below would come out rising.
        table->sortItems(1, Qt::AscendingOrder);

        const QString target = company->filePath(QStringLiteral("detail.xlsx"));
        prompts->chooseNext(target);
        prompts->answerNext(QStringLiteral("I0068"), PROMPT_CANCEL);
        dialog->findChild<QToolButton *>("tBtnExportShareholdingDetail")->click();
        QCOMPARE(prompts->codes().last(), QStringLiteral("I0068"));
        QVERIFY(prompts->fileDialogs.last().dir.endsWith(QStringLiteral("示范_基金-2026-06-30报告期持股明细.xlsx")));
        Xlsx::Document doc(target);
        QCOMPARE(doc.sheetNames().value(0), QStringLiteral("2026-06-30报告期持股明细"));
        QCOMPARE(doc.read("A1").toString(), QStringLiteral("序号"));
        // One header row and 123 records.
        QCOMPARE(doc.dimension().lastRow(), 124);
        // Every record in reply order (the emulator lists them by falling market value).
        double previous = 1e18;
        // Sheet row 2 is record 1, so the number expected is the row less one. The comparison is
        // strict, so two equal neighbouring values would fail as well.
        for (int row = 2; row <= 124; ++row) {
            QCOMPARE(doc.read(row, 1).toInt(), row - 1);
            const double value = doc.read(row, 5).toDouble();
            QVERIFY(value < previous);
            previous = value;
        }
        QCOMPARE(doc.cellAt(2, 4).format().numberFormat(), QStringLiteral("#,##0"));
        QCOMPARE(doc.cellAt(2, 5).format().numberFormat(), QStringLiteral("#,##0.00"));
        QCOMPARE(doc.cellAt(2, 6).format().numberFormat(), QStringLiteral("#,##0.0000"));
        dialog->close();
    }

    // A valid answer without holdings: "共0条", and nothing to export.
    void holdingDetailEmpty()
    {
        // A second emulator with this single route gives the empty list, leaving the shared one
        // and its fixtures untouched.
        ServiceEmulator empty;
        QVERIFY(empty.listen(0));
        empty.addRoute(cloud("/analyze/getFundHoldAllCompanyList"),
                       [](const emulator::Request &) { return emulator::ok(QJsonArray()); });
        g_appConfig->cloudApiUrl = empty.cloudUrl();
        std::unique_ptr<fundOrgShareHoldingDetailPopForm> dialog(
            new fundOrgShareHoldingDetailPopForm("110011", "示范成长", "2", "2026-06-30", 1));
        // The URL can go back at once because the dialog takes it up while it is being
        // constructed; it must not read the URL again later for this request.
        g_appConfig->cloudApiUrl = emu->cloudUrl();
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(waitFor([&] { return !dialog->isWaiting(); }, 5000));
        QCOMPARE(dialog->findChild<QLabel *>("lblShowCountInfo")->text(), QStringLiteral("显示至0条 / 共0条"));
        auto *button = dialog->findChild<QToolButton *>("tBtnExportShareholdingDetail");
        // The button stays enabled for an empty answer, and the click explains with E0017 that
        // there is nothing to export. After a failed request the code is E0146 instead.
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(prompts->codes(), QStringList{"E0017"});
        QVERIFY(prompts->fileDialogs.isEmpty());
    }
};

// The moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file gets
// its meta-object code from there.
LUMO_TEST_MAIN(TestOrgInfoPages)
#include "tst_orginfo_pages.moc"
