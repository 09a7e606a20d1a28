// The personal centre as tab 0 of the main window on a real X server: the five sections in
// order, the company and version lines, the groups, the followed holders (unfollow, the
// send-SMS dialog), a holder followed elsewhere appearing when tab 0 is current again, and log
// out (Cancel changes nothing, OK ends the window with the restart code). Screenshots go to
// build/test-output/personalcenter/. A run that ends with chart pages open, by a log out or a
// quit, deletes every page before the browser profile goes: the test program doubles as that run
// ("--end-of-run <how>"), which reports what Qt warned of up to its application object's end.
#include "fixtures/companydb.h"
#include "fixtures/holderfixtures.h"
#include "fixtures/shellfixture.h"
#include "testutil/layoutchecks.h"
#include "testutil/promptlook.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "app/endofrun.h"
#include "app/mainwindow.h"
#include "app/stylesheet.h"
#include "DBSrc/sqlitestatement.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/builtinpages.h"
#include "forms/holdertablink.h"
#include "forms/personal/personalcenterformlo.h"
#include "forms/personal/personalcenterformlo_focusholder.h"
#include "forms/personal/personalcenterformlo_groupinfo.h"
#include "forms/personal/personalcenterformlo_smstemplate.h"
#include "forms/personal/sendsmsmsgpopform.h"
#include "framer/comwidgets.h"
#include "platform/webview/webaxwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QComboBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sqlite3.h>

namespace {
QStringList column(QTableWidget *t, int c)
{
    QStringList texts;
    for (int r = 0; r < t->rowCount(); ++r) {
        if (auto *edit = qobject_cast<QLineEdit *>(t->cellWidget(r, c)))
            texts << edit->text();
        else
            texts << (t->item(r, c) ? t->item(r, c)->text() : QString());
    }
    return texts;
}

// How often statements of the work connection begin while it lives, by a piece of their text.
class StatementCount
{
public:
    explicit StatementCount(const QList<const char *> &pieces) : m_pieces(pieces), m_counts(pieces.size(), 0)
    {
        sqlite3_trace_v2(sqliteHandle(g_workDb), SQLITE_TRACE_STMT, &StatementCount::begun, this);
    }
    ~StatementCount() { sqlite3_trace_v2(sqliteHandle(g_workDb), 0, nullptr, nullptr); }
    StatementCount(const StatementCount &) = delete;
    StatementCount &operator=(const StatementCount &) = delete;
    // The count of each piece, in their order.
    QVector<int> counts() const { return m_counts; }

private:
    static int begun(unsigned, void *self, void *statement, void *)
    {
        auto *me = static_cast<StatementCount *>(self);
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        for (int i = 0; sql && i < me->m_pieces.size(); ++i)
            if (std::strstr(sql, me->m_pieces.at(i)))
                ++me->m_counts[i];
        return 0;
    }
    const QList<const char *> m_pieces;
    QVector<int> m_counts;
};

bool follow(int id, const QString &name, const QString &phone, const QString &time)
{
    const QString stock = g_appConfig->currentStockCode;
    return fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, telephone, currentAddress, "
                             "postalcode, holderId, regionName) VALUES (?, ?, ?, '上海市浦东新区', '200120', ?, '上海')",
                             {"C" + QString::number(id), name, phone, id})
        && fixtures::workRun("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, holderTypeName, "
                             "holderId) VALUES (?, ?, '01', '境内自然人', ?)",
                             {"C" + QString::number(id), name, id})
        && fixtures::workRun("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, focusDateTime, "
                             "holderId) VALUES (?, ?, 'P001', ?, ?, ?)",
                             {"C" + QString::number(id), name, stock, time, id});
}
QStringList g_warnings;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << text;
}

// A run of the program from its main window to the end of the run, as main() ends it: the
// overview's charts drawn in tab 0, a holder's tab with its chart, the online service's dialog
// (a pop-up with a page of its own), then a log out through the personal centre ("log-out": the
// overview's page is replaced in the same click, its deletion left for later) or a quit by
// closing the main window ("quit": the pop-up hidden). Prints what the event loop returned, how
// many web views there were, and every warning up to the application object's end.
class EndOfRun : public testutil::CompanyPagesTest
{
public:
    int run(int argc, char **argv)
    {
        const bool logOut = std::strcmp(argv[2], "log-out") == 0;
        auto *app = new QApplication(argc, argv);
        app->setAttribute(Qt::AA_Use96Dpi, true);
        QString error;
        if (!openCompanyDatabase(false, &error) || !fixtures::seedHolderHistory())
            return 3;
        g_appConfig->currentStockCode = fixtures::kHolderStock;
        g_appConfig->personId = QStringLiteral("u1");
        g_appConfig->customerServiceUrl = QStringLiteral("about:blank");
        if (!showMainWindow(QSize(1400, 1000)))
            return 3;
        MainWindow *window = m_window;
        window->setAttribute(Qt::WA_DeleteOnClose); // as the program shows it
        window->doLatestShareholderProfile();
        openHolderTab(window->tabs(), makeHolderLink("C7", QStringLiteral("张三"), "7"), "2024-12-31");
        window->tabs()->setCurrentIndex(0);
        window->online();
        QWidget *popUp = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("DialogCustomerService"))
                popUp = w;
        if (!popUp || !testutil::waitForShownCharts(window))
            return 3;
        int views = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            views += w->findChildren<WebAxWidget *>().size();
        if (!logOut)
            popUp->hide();
        ScriptedPromptHandler *prompts = m_prompts;
        QTimer::singleShot(0, window, [window, prompts, logOut] {
            if (logOut) {
                window->personCenter();
                prompts->answerNext(QStringLiteral("Q0010"), PROMPT_OK);
                window->tabs()->widget(0)->findChild<QToolButton *>(QStringLiteral("btnExitTool"))->click();
            } else {
                prompts->answerNext(QStringLiteral("Q0009"), PROMPT_OK);
                window->close();
            }
        });
        const int result = app->exec();
        const bool answered = prompts->codes() == QStringList{logOut ? "Q0010" : "Q0009"};
        endRun(app); // as main() ends the run
        m_window = nullptr;
        closeCompany();
        std::printf("RESULT:%d VIEWS:%d ANSWERED:%d\n", result, views, int(answered));
        for (const QString &warning : qAsConst(g_warnings))
            std::printf("WARNING:%s\n", warning.toUtf8().constData());
        return 0;
    }
};

} // namespace

class TestWebPersonalCenter : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    ScriptedPromptHandler *m_prompts = nullptr;
    MainWindow *m_window = nullptr;

    personalCenterFormLo *centre() const { return qobject_cast<personalCenterFormLo *>(m_window->tabs()->widget(0)); }
    void screenshot(QWidget *w, const QString &name)
    {
        QTest::qWait(100);
        QVERIFY(testutil::saveScreenshot(w, "personalcenter", name));
    }

private slots:
    void initTestCase()
    {
        testutil::applyProgramLook();
        MainWindow::setStartDelay(-1);
        MainWindow::setStartupRequestsEnabled(false);
        registerBuiltInPages();
        QString error;
        QVERIFY2(fixtures::openShellCompanyDatabase(m_dir.path(), &error), qPrintable(error));
        fixtures::configureShellCompany(SHARE_STRUCTURE_A);
        g_appConfig->personId = QStringLiteral("P001");
        g_appConfig->companyShortName = QStringLiteral("示例<b>股份</b>");
        g_appConfig->companyName = QStringLiteral("示例股份有限公司");
        QVERIFY(fixtures::addShellRows(fixtures::kShellACode, 5, 0));
        QVERIFY(follow(1, QStringLiteral("张三"), QStringLiteral("13800138000"), "2024-01-01 09:00:00.000"));
        QVERIFY(follow(2, QStringLiteral("李四"), QString(), "2024-01-02 09:00:00.000"));
        QVERIFY(follow(3, QStringLiteral("王五"), QStringLiteral("13900139000"), "2024-01-03 09:00:00.000"));
        QVERIFY(fixtures::workRun("INSERT INTO manageInfoTable (personName, jobName) VALUES ('张三', '董事')"));
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) "
                                  "VALUES ('P001', '00000002', ?, '核心股东', '0')",
                                  {g_appConfig->currentStockCode}));
        QVERIFY(fixtures::workRun("INSERT INTO smsInfoTable (smsId, smsTitle, smsContents, smsDateTime) "
                                  "VALUES (1, '节日问候', '祝您节日快乐', '2024-01-01 00:00:00.000')"));
        m_prompts = new ScriptedPromptHandler;
        m_window = MainWindow::getInstance();
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->resize(1400, 1000);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QMetaObject::invokeMethod(m_window, "initMain");
        QVERIFY(QMetaObject::invokeMethod(m_window, "personCenter"));
        QVERIFY(centre());
    }
    void cleanupTestCase()
    {
        delete m_window;
        delete m_prompts;
        fixtures::closeCompanyDatabase();
    }
    void init() { m_prompts->clear(); }

    void sectionsAndTexts()
    {
        QCOMPARE(m_window->tabs()->tabText(0), QStringLiteral("    个人中心"));
        QWidget *contents = centre()->findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents"));
        QStringList headers;
        int lastY = -1;
        for (const char *name : {"btnCompanyInfo", "btnGroupInfo", "btnFocusHolder", "btnSmsTemplate", "btnAboutTool"}) {
            auto *b = contents->findChild<QPushButton *>(QLatin1String(name));
            QVERIFY(b->y() > lastY);
            lastY = b->y();
            headers << b->text();
        }
        QCOMPARE(headers, (QStringList{"公司信息", "股东分组管理", "关注股东", "短信模板", "关于股东分析工具"}));
        auto label = [&](const char *name) { return centre()->findChild<QLabel *>(QLatin1String(name)); };
        QCOMPARE(label("lblCompanyCode")->text(), QStringLiteral("公司代码：C0001"));
        QCOMPARE(label("lblCompanySimpleName")->text(), QStringLiteral("公司简称：示例<b>股份</b>"));
        QCOMPARE(label("lblCompanySimpleName")->textFormat(), Qt::PlainText);
        QCOMPARE(label("lblCompanyName")->text(), QStringLiteral("公司名称：示例股份有限公司"));
        QCOMPARE(label("lblSoftVersion")->text(), QStringLiteral("软件版本：V2.10.5"));
        QCOMPARE(label("lblLumoCompanyName")->text(), QStringLiteral("Corvane"));
        auto *groups = qobject_cast<personalCenterFormLo_GroupInfo *>(centre()->groupPage());
        QVERIFY(groups);
        QCOMPARE(column(groups->groupTable(), 2), QStringList{"核心股东"});
        QCOMPARE(column(centre()->focusHolderPage()->holderTable(), 1), (QStringList{"王五", "李四", "张三"}));
        QCOMPARE(column(centre()->focusHolderPage()->holderTable(), 5), (QStringList{"--", "--", "董事"}));
        QVERIFY(m_prompts->messages.isEmpty());
        screenshot(m_window, "personalcenter.png");
        // The lower sections, scrolled into view.
        auto *scroll = centre()->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        scroll->ensureWidgetVisible(centre()->findChild<QPushButton *>(QStringLiteral("btnAboutTool")));
        screenshot(m_window, "personalcenter_lower.png");
    }

    void sendSmsFromFollowedHolders()
    {
        personalCenterFormLo_focusHolder *page = centre()->focusHolderPage();
        COMTableWidget *table = page->holderTable();
        qobject_cast<QCheckBox *>(table->cellWidget(0, 0))->click();
        qobject_cast<QCheckBox *>(table->cellWidget(1, 0))->click();
        page->findChild<QToolButton *>(QStringLiteral("btnSendSmsInfo"))->click();
        sendSmsMsgPopForm *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<sendSmsMsgPopForm *>(w); d && d->isVisible())
                dialog = d;
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(column(dialog->recipientTable(), 1), (QStringList{"王五", "李四"}));
        QCOMPARE(column(dialog->recipientTable(), 2), (QStringList{"13900139000", "--"}));
        dialog->templateBox()->setCurrentIndex(1);
        QCOMPARE(dialog->textEdit()->toPlainText(), QStringLiteral("祝您节日快乐"));
        QCOMPARE(dialog->counterLabel()->text(), QStringLiteral("剩余可输入250个字"));
        screenshot(dialog, "sendsms.png");
        dialog->findChild<QToolButton *>(QStringLiteral("btnSendMsg"))->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0027"});
        QCOMPARE(m_prompts->messages.first().arg1, QStringLiteral("2"));
        QPointer<sendSmsMsgPopForm> guard(dialog);
        dialog->findChild<QToolButton *>(QStringLiteral("btnClose"))->click();
        QVERIFY(testutil::waitFor([&] { return guard.isNull(); }));
    }

    void unfollowAndRefresh()
    {
        personalCenterFormLo_focusHolder *page = centre()->focusHolderPage();
        COMTableWidget *table = page->holderTable();
        page->selectAllData(false);
        qobject_cast<QCheckBox *>(table->cellWidget(1, 0))->click(); // 李四
        page->findChild<QToolButton *>(QStringLiteral("btnUnFocusHolders"))->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0033"});
        QCOMPARE(column(table, 1), (QStringList{"王五", "张三"}));
        QCOMPARE(page->infoLabel()->text(), QStringLiteral("共关注2人"));
        // Followed and grouped elsewhere while another tab is current: seen on return.
        auto *other = new QWidget;
        m_window->tabs()->addTab(other, QStringLiteral("其他"));
        m_window->tabs()->setCurrentWidget(other);
        QVERIFY(follow(4, QStringLiteral("赵六"), QStringLiteral("13700137000"), "2024-02-01 09:00:00.000"));
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) "
                                  "VALUES ('P001', '00000003', ?, '新建组', '0')",
                                  {g_appConfig->currentStockCode}));
        auto *groups = qobject_cast<personalCenterFormLo_GroupInfo *>(centre()->groupPage());
        groups->searchEdit()->setText(QStringLiteral("核心"));
        groups->doSearchByGroupName();
        QCOMPARE(column(groups->groupTable(), 2), QStringList{"核心股东"});
        m_window->tabs()->setCurrentIndex(0);
        QCOMPARE(column(table, 1), (QStringList{"赵六", "王五", "张三"}));
        QCOMPARE(column(groups->groupTable(), 2), (QStringList{"新建组", "核心股东"}));
        QCOMPARE(groups->searchEdit()->text(), QStringLiteral("核心"));
        m_window->tabs()->removeTab(1);
        delete other;
        screenshot(m_window, "personalcenter_refreshed.png");
    }

    // Opening 个人中心 reads each of its lists once, wherever it is opened from (a page just
    // made is no page come back to); coming back to its tab reads them again, once.
    void listsReadOnce_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("opened over itself") << "centre";
        QTest::newRow("opened over another page") << "data management";
        QTest::newRow("opened with a holder tab in front") << "holder tab";
        QTest::newRow("back to its tab") << "back";
    }
    void listsReadOnce()
    {
        QFETCH(QString, from);
        if (from == QLatin1String("data management")) {
            m_window->doShareholderDataManagement();
            QCOMPARE(m_window->tabs()->tabText(0).trimmed(), QStringLiteral("股东数据管理"));
        }
        std::unique_ptr<QWidget> other;
        if (from == QLatin1String("holder tab") || from == QLatin1String("back")) {
            other.reset(new QWidget);
            m_window->tabs()->addTab(other.get(), QStringLiteral("【张三】 股东信息 "));
            m_window->tabs()->setCurrentWidget(other.get());
        }
        {
            // The followed holders, the SMS templates, the groups.
            const StatementCount reads({"FROM focusHolderTable fht", "FROM smsInfoTable ORDER BY", "FROM holderGroupMst m"});
            if (from == QLatin1String("back"))
                m_window->tabs()->setCurrentIndex(0);
            else
                m_window->personCenter();
            QCOMPARE(reads.counts(), QVector<int>({1, 1, 1}));
        }
        QVERIFY(centre());
        QCOMPARE(m_window->tabs()->currentIndex(), 0);
        const QString followedCount = fixtures::workText(QStringLiteral("SELECT COUNT(*) FROM focusHolderTable WHERE userId = 'P001'"));
        QCOMPARE(QString::number(centre()->focusHolderPage()->holderTable()->rowCount()), followedCount);
        QCOMPARE(centre()->focusHolderPage()->infoLabel()->text(), QStringLiteral("共关注%1人").arg(followedCount));
        QVERIFY(m_prompts->messages.isEmpty());
    }

    // A name opens the holder's tab; a second click brings the same tab forward.
    void nameOpensHolderTab()
    {
        personalCenterFormLo_focusHolder *page = centre()->focusHolderPage();
        COMTableWidget *table = page->holderTable();
        const int row = column(table, 1).indexOf(QStringLiteral("张三"));
        QVERIFY(row >= 0);
        const int before = m_window->tabs()->count();
        page->displayHolderInfo(row, 1);
        QCOMPARE(m_window->tabs()->count(), before + 1);
        QCOMPARE(m_window->tabs()->tabText(m_window->tabs()->currentIndex()), QStringLiteral("【张三】 股东信息 "));
        QWidget *holderTab = m_window->tabs()->currentWidget();
        m_window->tabs()->setCurrentIndex(0);
        page->displayHolderInfo(row, 2); // not the name column: nothing
        QCOMPARE(m_window->tabs()->currentIndex(), 0);
        page->displayHolderInfo(row, 1);
        QCOMPARE(m_window->tabs()->count(), before + 1);
        QCOMPARE(m_window->tabs()->currentWidget(), holderTab);
        screenshot(m_window, "holdertab.png");
        m_window->tabs()->setCurrentIndex(0);
        m_prompts->clear();
    }

    // At the smallest window the program supports and at a large one, the lists of the centre
    // show whole rows under their headers and keep their select-all boxes under the rows' boxes.
    void layoutsAtSize_data()
    {
        testutil::addWindowSizeRows();
    }
    void layoutsAtSize()
    {
        QFETCH(QSize, size);
        const QString tag = QStringLiteral("_%1x%2.png").arg(size.width()).arg(size.height());
        m_window->resize(size);
        QTest::qWait(100);
        auto *scroll = centre()->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        auto *groups = qobject_cast<personalCenterFormLo_GroupInfo *>(centre()->groupPage());
        scroll->ensureWidgetVisible(groups->groupTable());
        LUMO_VERIFY_LAYOUT(testutil::wholeRows(groups->groupTable(), 32));
        LUMO_VERIFY_LAYOUT(testutil::selectAllUnderRows(groups->findChild<QCheckBox *>("cbxSelectAll"), groups->groupTable()));
        screenshot(m_window, "groups" + tag);
        personalCenterFormLo_focusHolder *followed = centre()->focusHolderPage();
        scroll->ensureWidgetVisible(followed->holderTable());
        LUMO_VERIFY_LAYOUT(testutil::wholeRows(followed->holderTable(), 32));
        LUMO_VERIFY_LAYOUT(testutil::selectAllUnderRows(followed->checkAllBox(), followed->holderTable()));
        screenshot(m_window, "followed" + tag);
        auto *sms = centre()->findChild<personalCenterFormLo_smsTemplate *>();
        scroll->ensureWidgetVisible(sms->templateTable());
        LUMO_VERIFY_LAYOUT(testutil::wholeRows(sms->templateTable(), 32));
        screenshot(m_window, "sms_templates" + tag);
        m_window->resize(1400, 1000);
    }

    // The centre's question as the program shows it over the centre's white page: the box's
    // own grey body and framed buttons (see build/test-output/personalcenter/prompt-*.png).
    void promptKeepsItsLook()
    {
        QToolButton *exit = centre()->findChild<QToolButton *>(QStringLiteral("btnExitTool"));
        testutil::PromptLook look("personalcenter");
        look.pressNext(QString::fromUtf8(PROMPT_CANCEL_TEXT));
        exit->click();
        QCOMPARE(look.seen.size(), 1);
        QCOMPARE(look.seen.first().text, getMessageText(QStringLiteral("Q0010")));
        QCOMPARE(look.seen.first().buttons.size(), 2);
        QVERIFY2(look.faults().isEmpty(), qPrintable(look.faults().join('\n')));
        QVERIFY(m_window->isVisible());
    }

    void logOut()
    {
        QToolButton *exit = centre()->findChild<QToolButton *>(QStringLiteral("btnExitTool"));
        QCOMPARE(exit->text(), QStringLiteral("退出登录"));
        m_prompts->answerNext(QStringLiteral("Q0010"), PROMPT_CANCEL);
        exit->click();
        QCOMPARE(m_prompts->codes(), QStringList{"Q0010"});
        QVERIFY(m_window->isVisible());
        m_prompts->answerNext(QStringLiteral("Q0010"), PROMPT_OK);
        QEventLoop loop;
        QTimer::singleShot(0, exit, [exit] { exit->click(); });
        QCOMPARE(loop.exec(), 773);
    }

    // However the run ends, every chart page goes before the browser profile: the engine warns
    // of none left behind (a page of a tab replaced in the last click, of a secondary tab, of a
    // pop-up, shown or hidden, of a window whose deletion was left for later).
    void endOfRunLeavesNoPageBehind_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("log out, a pop-up open") << "log-out" << int(MainWindow::kRestartCode);
        QTest::newRow("quit, a pop-up hidden") << "quit" << 0;
    }
    void endOfRunLeavesNoPageBehind()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        QProcess run;
        run.start(QCoreApplication::applicationFilePath(), {"--end-of-run", how});
        QVERIFY(run.waitForFinished(120000));
        const QByteArray out = run.readAllStandardOutput();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, out.constData());
        const QRegularExpressionMatch end = QRegularExpression("RESULT:(-?\\d+) VIEWS:(\\d+) ANSWERED:1\n").match(out);
        QVERIFY2(end.hasMatch(), out.constData());
        QCOMPARE(end.captured(1).toInt(), result);
        // The overview's charts, the holder tab's chart and the pop-up's page.
        QVERIFY2(end.captured(2).toInt() >= 3, out.constData());
        QVERIFY2(!out.contains("WebEnginePage still not deleted"), out.constData());
    }
};

int main(int argc, char **argv)
{
    testutil::prepareEnvironment();
    if (argc >= 3 && std::strcmp(argv[1], "--end-of-run") == 0) {
        qInstallMessageHandler(recordWarning);
        return EndOfRun().run(argc, argv);
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWebPersonalCenter tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return testutil::finishTests(QTest::qExec(&tc, argc, argv));
}
#include "tst_web_personalcenter.moc"
