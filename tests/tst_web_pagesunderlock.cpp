// The main pages over the demo company while another program holds the company database, and
// over a company database that is damaged. Under the lock each action (a tile, a tab of the
// overview, a holder's or a group's name) waits the busy time once at the most, says once why it
// could not read, and shows no "nothing imported" nor an empty list; once the other program has
// let go, the first refresh shows what a fresh opening shows, the filter boxes' entries with it.
// A read that meets a damaged page says so once; from then on nothing is written into the file,
// through the end of the session, while the reads that still work go on.
#include "fixtures/companydb.h"
#include "fixtures/dbfaults.h"
#include "fixtures/dblock.h"
#include "fixtures/demoimport.h"
#include "fixtures/reportdocs.h"
#include "fixtures/savedsearch.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbregiontable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbmatedatepopform.h"
#include "DBSrc/dbtransaction.h"
#include "DBSrc/servicedbtransaction.h"
#include "DBSrc/sqlitestatement.h"
#include "InterfaceHttps/companydatabase.h"
#include "forms/datamanage/iodatabase.h"
#include "app/centerwindow.h"
#include "app/dialogrunner.h"
#include "app/mainwindow.h"
#include "app/pageregistry.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/abview/newholderinfoformloforab.h"
#include "forms/compare/holdercompareformio.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/datamanage/holderdatamanageformlo.h"
#include "forms/groups/addgroupholderpopform.h"
#include "forms/holder/addholderpopform.h"
#include "forms/holder/holdersettingpopform.h"
#include "forms/holdertablink.h"
#include "forms/personal/personalcenterformlo.h"
#include "forms/personal/personalcenterformlo_focusholder.h"
#include "forms/personal/personalcenterformlo_smstemplate.h"
#include "forms/rangechartkit.h"
#include "forms/search/holdersearchformlo_search.h"
#include "forms/search/searchtagrow.h"
#include "forms/overview/newholderinfoformlo.h"
#include "forms/overview/newholderinfoformlo_classstatisticsform.h"
#include "forms/overview/newholderinfoformlo_groupinfo.h"
#include "forms/overview/newholderinfoformlo_holderlist.h"
#include "forms/overview/newholderinfoformlo_regionstatisticsform.h"
#include "forms/twoperiod/datecomparedetailformlo_contrast.h"
#include "framer/comwidgets.h"
#include "framer/fnavgationbar.h"
#include "framer/ftitlebar.h"
#include "framer/lumotagbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {

// The busy wait of the test's work connection: short, so that waiting it twice shows.
constexpr int kBusyWaitMs = 800;
// What an action may take beyond its busy wait and the time its page takes to open unhindered.
constexpr int kSlackMs = 600;

// Control goes back to the event loop and the loop waits for events: what an action ran has
// ended (and what it has to tell is told).
void backToEventLoop()
{
    for (int i = 0; i < 3; ++i) {
        QTimer::singleShot(0, [] {});
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
}

// The texts a page shows that would call a failed reading "nothing there" (a holder list's totals
// of 0 under no rows among them).
QStringList noDataTexts(QWidget *page)
{
    static const QRegularExpression noData(QStringLiteral("尚未导入|共0条|显示至0条|暂无数据|无数据"));
    QStringList found;
    for (QTableWidget *totals : page->findChildren<QTableWidget *>(QStringLiteral("twSelectedCount"))) {
        auto *list = totals->parentWidget()->findChild<QTableWidget *>(QStringLiteral("twHolderList"));
        if (totals->isVisible() && list && list->rowCount() == 0 && totals->item(0, 2)
            && totals->item(0, 2)->text() == QLatin1String("0"))
            found << QStringLiteral("合计 0");
    }
    for (QLabel *label : page->findChildren<QLabel *>())
        if (label->isVisible() && noData.match(label->text()).hasMatch())
            found << label->text();
    for (QTableWidget *table : page->findChildren<QTableWidget *>()) {
        for (int r = 0; table->isVisible() && r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                if (table->item(r, c) && noData.match(table->item(r, c)->text()).hasMatch())
                    found << table->item(r, c)->text();
    }
    return found;
}

// What a page shows: the rows of its visible lists, the entries and choice of its visible boxes
// (register dates, holder types, regions) and the texts of its labels (figures, count lines), in
// the widgets' order.
QStringList shownData(QWidget *page)
{
    QStringList data;
    for (QTableWidget *table : page->findChildren<QTableWidget *>())
        if (table->isVisible())
            data << QStringLiteral("%1 rows %2").arg(table->objectName()).arg(table->rowCount());
    for (QComboBox *box : page->findChildren<QComboBox *>())
        if (box->isVisible())
            data << QStringLiteral("%1 entries %2 %3").arg(box->objectName()).arg(box->count()).arg(box->currentText());
    // The loading hint stands while a chart page loads, however long the machine takes: no data.
    for (QLabel *label : page->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty() && !label->text().contains(QStringLiteral("画面数据加载中")))
            data << label->objectName() + QLatin1Char(' ') + label->text();
    return data;
}

// Whether a list shows rows or a box of register dates has its entries.
bool holdsData(const QStringList &data)
{
    static const QRegularExpression some(QStringLiteral("^(\\S+ rows [1-9]|cbxDate\\S* entries [1-9])"));
    return std::any_of(data.cbegin(), data.cend(), [](const QString &line) { return some.match(line).hasMatch(); });
}

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

} // namespace

class TestWebPagesUnderLock : public QObject, testutil::CompanyPagesTest
{
    Q_OBJECT
    QStringList m_dates;
    QString m_workPath;

    // One action of the user and what belongs to it.
    struct PageAction
    {
        std::function<void()> prepare; // brings the window where the action starts
        std::function<void()> act;     // the user's click
        std::function<void()> refresh; // the user's click once the other program has let go
    };
    QMap<QString, PageAction> m_actions;

    // A page or editor whose figures, counts or checks are read from the database, opened or
    // worked while another program holds it, and refreshed once it has let go.
    struct FigureCase
    {
        std::function<void()> prepare;              // without the lock
        QList<std::function<void()>> acts;          // the user's actions under the lock, one by one
        QStringList codes;                          // the messages they raise, in order
        std::function<QStringList()> lockedFaults;  // what the widgets show that a failed reading must not
        std::function<void()> refresh;              // the user's action once the lock is gone
        QStringList refreshCodes;                   // the messages it raises
        std::function<QStringList()> refreshFaults; // what the refreshed widgets lack
    };
    QMap<QString, FigureCase> m_figures;
    void addFigureCases();
    // The lists' actions over rows that could not be read, the saved searches, and the editors,
    // pickers and searches of the dialogs opened from the pages.
    void addListFigureCases();

    QTabWidget *tabs() const { return m_window->tabs(); }
    QWidget *shownPage() const { return tabs()->currentWidget(); }
    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void clickTile(const QString &name)
    {
        for (QPushButton *tile : m_window->centerWindowWidget()->navgationBar()->tiles())
            if (tile->objectName() == name)
                click(tile);
    }
    // The holder search reads on a thread of its own: what it found (or that it could not read)
    // is shown once it has come back.
    void searchesShown()
    {
        QVERIFY(testutil::waitFor([this] {
            const QList<holderSearchFormLO_Search *> pages = tabs()->findChildren<holderSearchFormLO_Search *>();
            return std::none_of(pages.cbegin(), pages.cend(), [](holderSearchFormLO_Search *page) { return page->searching(); });
        }));
        backToEventLoop();
    }
    newHolderInfoFormLO *overview() const { return qobject_cast<newHolderInfoFormLO *>(tabs()->widget(0)); }
    void clickOverviewButton(const char *name)
    {
        if (overview())
            click(overview()->findChild<QPushButton *>(QString::fromLatin1(name)));
    }
    // A click on a cell, as a user makes it.
    void clickCell(QTableWidget *table, int row, int column)
    {
        if (!table || row >= table->rowCount())
            return;
        table->scrollToItem(table->item(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, column)).center());
    }
    // A fresh overview in tab 0 with nothing but it.
    void freshOverview()
    {
        while (tabs()->count() > 1)
            delete tabs()->widget(1);
        clickTile(QStringLiteral("LatestShareholderProfile"));
        backToEventLoop();
    }
    void showHolderList()
    {
        freshOverview();
        clickOverviewButton("btnHolderDetail");
        backToEventLoop();
    }
    // The single share's holder list, freshly shown.
    newHolderInfoFormLO_HolderList *freshHolderList()
    {
        showAB(false);
        showHolderList();
        return overview() ? overview()->holderList() : nullptr;
    }
    // The comparison page with its two latest dates ticked, as a user ticks them.
    void tickTwoLatestDates()
    {
        freshOverview();
        clickTile(QStringLiteral("ShareholdersComparisonAnalysis"));
        backToEventLoop();
        auto *list = shownPage() ? shownPage()->findChild<QTableWidget *>(QStringLiteral("twCompareList")) : nullptr;
        for (int r = 0; list && r < list->rowCount(); ++r)
            if (auto *box = qobject_cast<QCheckBox *>(list->cellWidget(r, 0)))
                if (box->isChecked() != (r < 2))
                    box->click();
    }
    void showAB(bool ab)
    {
        while (tabs()->count() > 1)
            delete tabs()->widget(1);
        m_window->titleBar()->abComboBox()->setCurrentIndex(ab ? 2 : 0);
        backToEventLoop();
    }

    // The work connection on `path`, with the short busy wait.
    void openWork(const QString &path)
    {
        g_workDb.close();
        g_workDb.setDatabaseName(path);
        QVERIFY(g_workDb.open());
        dbhealth::workDatabaseOpened(g_workDb);
        sqlite3_busy_timeout(sqliteHandle(g_workDb), kBusyWaitMs);
    }
    // The work connection on a copy (`name`) of the company database whose b-tree `tree` (an index
    // or a table) has a damaged root page; the copy's path, empty when it could not be made.
    QString openDamagedCopy(const QString &name, const QString &tree)
    {
        const QString damaged = m_dir.filePath(name);
        g_workDb.close();
        QFile::remove(damaged);
        if (!QFile::copy(m_workPath, damaged) || !fixtures::damageIndexRoot(damaged, tree))
            return QString();
        openWork(damaged);
        m_prompts->clear();
        return damaged;
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { closeCompany(); }
    void init() { m_prompts->clear(); }

    void actionUnderLock_data();
    void actionUnderLock();
    void figuresUnderLock_data();
    void figuresUnderLock();
    void listKeptUnderLock();
    void comparisonKeptUnderLock();
    void listDateKeptUnderLock();
    void exportUnderLock_data();
    void exportUnderLock();
    void damageOfAnotherFile();
    void damagedReportCheck();
    void damagedStatisticsExport();
    void damagedRows_data();
    void damagedRows();
    // Last: its last row closes the window.
    void damagedFile_data();
    void damagedFile();
};

void TestWebPagesUnderLock::initTestCase()
{
    QString error;
    QVERIFY2(openCompanyDatabase(true, &error), qPrintable(error));
    AppConfig &config = *g_appConfig;
    config.companyCode = config.aShareCode = config.currentStockCode = QStringLiteral("600999");
    config.currentStockName = config.aShareName = QStringLiteral("演示科技");
    config.bShareCode = QStringLiteral("900999");
    config.shareStructure = SHARE_STRUCTURE_AB;
    config.belongsPlate = QStringLiteral("04");
    holderCompareFormIO::setStockPriceRequestEnabled(false);
    const fixtures::DemoCompany demo = fixtures::demoCompany();
    const QString registers = m_dir.filePath(QStringLiteral("registers"));
    QVERIFY2(!fixtures::writeDemoRegisters(demo, registers, &error).isEmpty(), qPrintable(error));
    {
        ScriptedPromptHandler quiet;
        quiet.allowUnscriptedQuestions();
        QVERIFY2(fixtures::importDemoCompany(demo, registers, config, &error), qPrintable(error));
    }
    for (const QDate &d : fixtures::demoRegisterDates())
        m_dates.prepend(d.toString(Qt::ISODate));
    // The two latest dates matched with their B registers: the A+B report compares them.
    QVERIFY(dbMateDatePopForm().mateDates(m_dates.value(0), m_dates.value(0)));
    QVERIFY(dbMateDatePopForm().mateDates(m_dates.value(1), m_dates.value(1)));
    // A group of the ten largest holders, for the group page.
    QVERIFY(fixtures::workRun("INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) "
                              "VALUES ('u1', '1', ?, '十大股东', '0')", {config.currentStockCode}));
    QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, holderId) "
                              "SELECT 'u1', '1', certificateId, accountName, holderId FROM holdingDetailTable "
                              "WHERE stockCode = ? AND currentAnalyzeDate = ? AND currentRank <= 10",
                              {config.currentStockCode, m_dates.value(0)}));
    // One holder the user follows, and institutions matched to the three largest holders.
    config.personId = QStringLiteral("u1");
    QVERIFY(fixtures::workRun("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, focusDateTime, "
                              "holderId) SELECT certificateId, accountName, 'u1', stockCode, '2026-01-01 00:00:00.000', "
                              "holderId FROM holdingDetailTable WHERE stockCode = ? AND currentAnalyzeDate = ? "
                              "AND currentRank = 1",
                              {config.currentStockCode, m_dates.value(0)}));
    QVERIFY(fixtures::workRun("INSERT INTO fundProductInfoTable (holderId, accountName, companyName, companyCode, "
                              "securitycode, securityname, securitytype, fmanager, paramchName) "
                              "SELECT holderId, accountName, '演示基金', 'F0001', 'S' || holderId, accountName, '基金产品', "
                              "'甲', '基金公司' FROM holdingDetailTable WHERE stockCode = ? AND currentAnalyzeDate = ? "
                              "AND currentRank <= 3",
                              {config.currentStockCode, m_dates.value(0)}));
    m_workPath = g_workDb.databaseName();
    // The report templates where the login puts them; no pause between a report's steps.
    QVERIFY(fixtures::prepareReportButtons(QStringLiteral("exportWordTemplate.docx")));
    QVERIFY(showMainWindow(QSize(1400, 950)));
    sqlite3_busy_timeout(sqliteHandle(g_workDb), kBusyWaitMs);
    backToEventLoop();

    const auto tile = [this](const char *name) {
        const QString key = QString::fromLatin1(name);
        return PageAction{[] {}, [this, key] { clickTile(key); }, [this, key] { clickTile(key); }};
    };
    m_actions = {
        {QStringLiteral("最新股东概况"), tile("LatestShareholderProfile")},
        {QStringLiteral("股东信息查询"), tile("ShareholderInformationInquiry")},
        {QStringLiteral("股东数据管理"), tile("ShareholderDataManagement")},
        {QStringLiteral("股东对比分析"), tile("ShareholdersComparisonAnalysis")},
        {QStringLiteral("信用分析"), tile("CreditShareholdersAnalysis")},
        {QStringLiteral("机构股东分析"), tile("InstitutionalShareholderAnalysis")},
        {QStringLiteral("最新股东概况 股东列表"),
         {[this] { freshOverview(); }, [this] { clickOverviewButton("btnHolderDetail"); },
          [this] { clickOverviewButton("btnHolderDetail"); }}},
        {QStringLiteral("最新股东概况 股东分类统计"),
         {[this] { freshOverview(); }, [this] { clickOverviewButton("btnClassificationStatistics"); },
          [this] { clickOverviewButton("btnClassificationStatistics"); }}},
        // Another register date: under the lock the box goes back to the date shown.
        {QStringLiteral("最新股东概况 当前期数"),
         {[this] { freshOverview(); }, [this] { QTest::keyClick(overview()->findChild<QComboBox *>("cbxDate"), Qt::Key_Down); },
          [this] { QTest::keyClick(overview()->findChild<QComboBox *>("cbxDate"), Qt::Key_Down); }}},
    };
    // "一键对比" of two dates: the kinds of their registers cannot be read, so nothing is asked
    // (no question that they differ) and nothing opened.
    const auto compareTwo = [this] {
        if (QWidget *page = shownPage())
            if (auto *compare = page->findChild<QToolButton *>(QStringLiteral("btnMultiCompare")))
                click(compare);
    };
    m_actions.insert(QStringLiteral("股东对比分析 一键对比"), {[this] { tickTwoLatestDates(); }, compareTwo, compareTwo});
    // The report against the date before: no "no earlier date" from a failed reading; once read,
    // its dialog opens (and is left).
    const auto report = [this] {
        ScopedDialogRunner leave([](QDialog &) { return int(QDialog::Rejected); });
        if (overview())
            click(overview()->findChild<QToolButton *>(QStringLiteral("btnExportWord")));
    };
    m_actions.insert(QStringLiteral("最新股东概况 导出报告"), {[this] { freshOverview(); }, report, report});
    // A holder's tab from the list, a group's page from the groups section.
    const auto holderName = [this] {
        if (overview() && overview()->holderList())
            clickCell(overview()->holderList()->findChild<QTableWidget *>(QStringLiteral("twHolderList")), 0, 2);
    };
    m_actions.insert(QStringLiteral("股东信息"), {[this] { showHolderList(); }, holderName, holderName});
    const auto groupName = [this] {
        if (overview() && overview()->groupInfo())
            clickCell(overview()->groupInfo()->groupTable(), 0, 1);
    };
    m_actions.insert(QStringLiteral("分组"), {[this] { freshOverview(); }, groupName, groupName});
    const auto abList = [this] {
        if (auto *ab = qobject_cast<newHolderInfoFormLOForAB *>(tabs()->widget(0)))
            click(ab->findChild<QPushButton *>(QStringLiteral("btnHolderDetail")));
    };
    m_actions.insert(QStringLiteral("A+B 股东概况"),
                     {[this] { showAB(true); }, [this] { clickTile(QStringLiteral("LatestShareholderProfileAB")); },
                      [this] { clickTile(QStringLiteral("LatestShareholderProfileAB")); }});
    m_actions.insert(QStringLiteral("A+B 股东列表"),
                     {[this] { showAB(true); clickTile(QStringLiteral("LatestShareholderProfileAB")); backToEventLoop(); },
                      abList, abList});
    addFigureCases();
    addListFigureCases();
}

namespace {

// The act, with every dialog it runs counted in *runs and left at once.
std::function<void()> dialogsCounted(const std::shared_ptr<int> &runs, const std::function<void()> &act)
{
    return [runs, act] {
        ScopedDialogRunner leave([runs](QDialog &) {
            ++*runs;
            return int(QDialog::Rejected);
        });
        act();
    };
}

} // namespace

void TestWebPagesUnderLock::addFigureCases()
{
    const QString unread = getMessageText(QStringLiteral("E0130"));
    const auto child = [this](const char *name) -> QWidget * {
        return shownPage() ? shownPage()->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
    };
    const auto table = [child](const char *name) { return qobject_cast<QTableWidget *>(child(name)); };
    const auto label = [child](const char *name) {
        auto *l = qobject_cast<QLabel *>(child(name));
        return l ? l->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    };
    const auto clickChild = [this, child](const char *name) {
        if (QWidget *w = child(name))
            click(w);
    };

    // The institution page: its total row over an institution list that could not be read.
    const auto institutionTotals = [table] {
        QStringList cells;
        QTableWidget *t = table("twFundCompanyTotalList");
        for (int c = 2; t && c < 8; ++c)
            cells << (t->item(0, c) ? t->item(0, c)->text() : QString());
        return cells;
    };
    const auto institutionTile = [this] { clickTile(QStringLiteral("InstitutionalShareholderAnalysis")); };
    m_figures.insert(QStringLiteral("机构股东分析"),
                     {[this] { freshOverview(); }, {institutionTile}, {"E0130"},
                      [institutionTotals, unread] {
                          const QStringList cells = institutionTotals();
                          QStringList faults;
                          if (cells.value(0) != unread)
                              faults << QStringLiteral("total row: ") + cells.join(QLatin1Char('|'));
                          for (const QString &cell : cells)
                              if (cell == QLatin1String("0") || cell == QLatin1String("0.00"))
                                  faults << QStringLiteral("a total of 0: ") + cells.join(QLatin1Char('|'));
                          return faults;
                      },
                      institutionTile, {},
                      [institutionTotals, table, unread] {
                          const QStringList cells = institutionTotals();
                          QStringList faults;
                          if (cells.value(0) == unread || cells.value(0).toInt() != 3 || cells.value(1).remove(',').toLongLong() <= 0)
                              faults << QStringLiteral("total row: ") + cells.join(QLatin1Char('|'));
                          if (!table("twFundCompanyList") || table("twFundCompanyList")->rowCount() != 1)
                              faults << QStringLiteral("no institution listed");
                          return faults;
                      }});

    // The personal centre (opened from 股东数据管理's "股东分组管理", or on its own): the
    // followed holders' and the groups' counts.
    const auto centreFaults = [this, unread](bool locked) {
        QStringList faults;
        auto *centre = qobject_cast<personalCenterFormLo *>(shownPage());
        if (!centre)
            return QStringList{QStringLiteral("no personal centre")};
        const QString follows = centre->focusHolderPage()->infoLabel()->text();
        const QString groups = centre->groupPage()->findChild<QLabel *>(QStringLiteral("lblSelectInfo"))->text();
        const QString followed = fixtures::workText("SELECT COUNT(*) FROM focusHolderTable WHERE userId = 'u1' AND stockCode = ?",
                                                    {g_appConfig->currentStockCode});
        if (locked) {
            if (follows != unread)
                faults << QStringLiteral("follows: ") + follows;
            if (groups != unread)
                faults << QStringLiteral("groups: ") + groups;
        } else {
            if (follows != QStringLiteral("共关注%1人").arg(followed))
                faults << QStringLiteral("follows: %1 (%2 followed)").arg(follows, followed);
            if (!groups.startsWith(QStringLiteral("共1个分组")))
                faults << QStringLiteral("groups: ") + groups;
        }
        return faults;
    };
    const auto groupManage = [this, child] {
        if (QWidget *w = child("btnGroupManage"))
            click(w);
    };
    m_figures.insert(QStringLiteral("股东数据管理 股东分组管理"),
                     {[this] { freshOverview(); clickTile(QStringLiteral("ShareholderDataManagement")); backToEventLoop(); },
                      {groupManage}, {"E0130"}, [centreFaults] { return centreFaults(true); },
                      // Back to the centre from another tab: it reads again.
                      [this] {
                          openHolderTab(tabs(), makeHolderLink(fixtures::workText("SELECT certificateId FROM holderInfoTable "
                                                                                  "ORDER BY holderId LIMIT 1"),
                                                               fixtures::workText("SELECT accountName FROM holderInfoTable "
                                                                                  "ORDER BY holderId LIMIT 1"),
                                                               fixtures::workText("SELECT holderId FROM holderInfoTable "
                                                                                  "ORDER BY holderId LIMIT 1")),
                                        m_dates.value(0));
                          backToEventLoop();
                          tabs()->setCurrentIndex(0);
                      },
                      {}, [centreFaults] { return centreFaults(false); }});
    m_figures.insert(QStringLiteral("个人中心"),
                     {[this] { freshOverview(); }, {[this] { m_window->personCenter(); }}, {"E0130"},
                      [centreFaults] { return centreFaults(true); }, [this] { m_window->personCenter(); }, {},
                      [centreFaults] { return centreFaults(false); }});

    // The comparison page: its period count, and the one-click comparisons over periods that
    // could not be read (no "choose the periods" while they cannot be).
    const auto countFaults = [label, table, unread](bool locked) {
        const QString count = label("lblSelectCountInfo");
        QTableWidget *t = table("twCompareList");
        QStringList faults;
        if (locked && (count != unread || (t && t->rowCount() != 0)))
            faults << QStringLiteral("count: %1, %2 rows").arg(count).arg(t ? t->rowCount() : -1);
        if (!locked && (count != rangechart::selectedCountText(0) || !t || t->rowCount() < 2))
            faults << QStringLiteral("count: %1, %2 rows").arg(count).arg(t ? t->rowCount() : -1);
        return faults;
    };
    const auto compareTile = [this] { clickTile(QStringLiteral("ShareholdersComparisonAnalysis")); };
    m_figures.insert(QStringLiteral("股东对比分析"),
                     {[this] { freshOverview(); }, {compareTile}, {"E0130"}, [countFaults] { return countFaults(true); },
                      compareTile, {}, [countFaults] { return countFaults(false); }});
    for (const char *button : {"btnMultiCompare", "btnMultiCompareLinkRelative"}) {
        const auto press = [clickChild, button] { clickChild(button); };
        // Once the lock is gone the same press reads the periods: none is checked, and that is said.
        m_figures.insert(QStringLiteral("股东对比分析 ") + QString::fromLatin1(button),
                         {[this] { freshOverview(); }, {compareTile, press}, {"E0130", "E0130"},
                          [countFaults] { return countFaults(true); }, press, {"E0012"},
                          [countFaults] { return countFaults(false); }});
    }

    // "关注股东" under the lock: one message, naming the database held by another program.
    const auto tickSecondHolder = [this] {
        showHolderList();
        auto *list = overview() ? overview()->holderList() : nullptr;
        auto *rows = list ? list->findChild<QTableWidget *>(QStringLiteral("twHolderList")) : nullptr;
        auto *all = list ? list->findChild<QCheckBox *>(QStringLiteral("chkSelectAll")) : nullptr;
        if (all && all->isChecked())
            all->click();
        if (auto *box = rows ? qobject_cast<QCheckBox *>(rows->cellWidget(1, 0)) : nullptr)
            box->click();
    };
    const auto followChecked = [this] {
        if (overview() && overview()->holderList())
            click(overview()->holderList()->findChild<QToolButton *>(QStringLiteral("btnFocusHolders")));
    };
    const auto followed = [] {
        return QStringList{fixtures::workText("SELECT COUNT(*) FROM focusHolderTable WHERE userId = 'u1'")};
    };
    m_figures.insert(QStringLiteral("股东列表 关注股东"),
                     {tickSecondHolder, {followChecked}, {"I0067"}, [] { return QStringList(); }, followChecked, {"I0035"},
                      [followed] {
                          return followed() == QStringList{"2"} ? QStringList() : QStringList{"followed: " + followed().value(0)};
                      }});
    // The holder card's own button, over a holder whose follow state was read.
    const auto openSecondHolder = [this] {
        showHolderList();
        if (overview() && overview()->holderList())
            clickCell(overview()->holderList()->findChild<QTableWidget *>(QStringLiteral("twHolderList")), 2, 2);
        backToEventLoop();
    };
    const auto followOnCard = [this] {
        if (QWidget *page = shownPage())
            if (auto *button = page->findChild<QToolButton *>(QStringLiteral("tBtnCheck")))
                click(button);
    };
    // A date chosen over a page that shows a reading, while the database is held: the box goes
    // back, the lists and totals stay; once the lock is gone the same choice is shown.
    const auto shown = std::make_shared<QStringList>();
    const auto comboText = [child](const char *name) {
        auto *box = qobject_cast<QComboBox *>(child(name));
        return box ? box->currentText() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    };
    const auto keyDown = [child](const char *name) {
        if (auto *box = qobject_cast<QComboBox *>(child(name)))
            QTest::keyClick(box, Qt::Key_Down);
    };
    const auto institutionState = [institutionTotals, comboText, table] {
        return QStringList{comboText("cbxCompareDate"), institutionTotals().join(QLatin1Char('|')),
                           QString::number(table("twFundCompanyList") ? table("twFundCompanyList")->rowCount() : -1)};
    };
    m_figures.insert(QStringLiteral("机构股东分析 对比期"),
                     {[this, institutionState, shown] {
                          freshOverview();
                          clickTile(QStringLiteral("InstitutionalShareholderAnalysis"));
                          backToEventLoop();
                          *shown = institutionState();
                      },
                      {[keyDown] { keyDown("cbxCompareDate"); }}, {"E0130"},
                      [institutionState, shown] {
                          return institutionState() == *shown ? QStringList()
                                                              : QStringList{institutionState().join(QLatin1Char(';'))};
                      },
                      [keyDown] { keyDown("cbxCompareDate"); }, {},
                      [this, institutionState, shown, unread] {
                          const QStringList now = institutionState();
                          return now.value(0) == m_dates.value(2) && !now.value(1).contains(unread) && now.value(2) == QLatin1String("1")
                              ? QStringList()
                              : QStringList{now.join(QLatin1Char(';'))};
                      }});
    const auto groupState = [comboText, table] {
        QStringList state{comboText("cbxDate")};
        QTableWidget *summary = table("twGroupBaseInfo");
        for (int r = 0; summary && r < 3; ++r)
            state << summary->item(r, 1)->text() << summary->item(r, 3)->text();
        state << QString::number(table("twGroupHolderList") ? table("twGroupHolderList")->rowCount() : -1);
        return state;
    };
    const auto openGroup = [this] {
        freshOverview();
        if (overview() && overview()->groupInfo())
            clickCell(overview()->groupInfo()->groupTable(), 0, 1);
        backToEventLoop();
    };
    m_figures.insert(QStringLiteral("分组 股东期数"),
                     {[openGroup, groupState, shown] {
                          openGroup();
                          *shown = groupState();
                      },
                      {[keyDown] { keyDown("cbxDate"); }}, {"E0130"},
                      [groupState, shown] {
                          return groupState() == *shown ? QStringList() : QStringList{groupState().join(QLatin1Char(';'))};
                      },
                      [keyDown] { keyDown("cbxDate"); }, {},
                      [this, groupState] {
                          const QStringList now = groupState();
                          return now.value(0) == m_dates.value(1) && now.last() == QLatin1String("10")
                              ? QStringList()
                              : QStringList{now.join(QLatin1Char(';'))};
                      }});

    // An editor over what could not be read is not opened (its save would store the nothing it
    // shows); once the lock is gone it opens.
    const auto runs = std::make_shared<int>(0);
    const auto countRuns = [runs](const std::function<void()> &act) { return dialogsCounted(runs, act); };
    const auto noRun = [runs] { return *runs == 0 ? QStringList() : QStringList{QStringLiteral("an editor was opened")}; };
    const auto oneRun = [runs] {
        return *runs == 1 ? QStringList() : QStringList{QStringLiteral("%1 editors opened").arg(*runs)};
    };
    const auto editGroup = countRuns([clickChild] { clickChild("btnHolderManage"); });
    m_figures.insert(QStringLiteral("分组 编辑分组"),
                     {[openGroup, runs] { openGroup(); *runs = 0; }, {editGroup}, {"E0130"}, noRun, editGroup, {}, oneRun});
    const auto defineLabels = countRuns([this] { QMetaObject::invokeMethod(m_window, "callLabelDefineFromMenuSlot"); });
    m_figures.insert(QStringLiteral("标签定义"),
                     {[this, runs] { freshOverview(); *runs = 0; }, {defineLabels}, {"E0130"}, noRun, defineLabels, {}, oneRun});

    // Exports and checks over tables that could not be read: no "nothing to export" and no
    // "choose the periods"; the tab opened under the lock is made anew when asked for again.
    const auto rows = [table](const char *name) {
        return table(name) ? table(name)->rowCount() : -1;
    };
    const auto avgTab = [clickChild] { clickChild("btnAccountAvgAnalyze"); };
    m_figures.insert(QStringLiteral("户均持股分析 导出Excel"),
                     {[this, compareTile] { freshOverview(); compareTile(); backToEventLoop(); },
                      {avgTab, [clickChild] { clickChild("btnExportExcel"); }}, {"E0130", "E0130"},
                      [rows] { return rows("twCompareList") == 0 ? QStringList() : QStringList{QStringLiteral("rows shown")}; },
                      [this, avgTab] {
                          tabs()->setCurrentIndex(0);
                          backToEventLoop();
                          avgTab();
                      },
                      {}, [this, rows] {
                          return rows("twCompareList") == m_dates.size() && tabs()->count() == 2
                              ? QStringList()
                              : QStringList{QStringLiteral("%1 rows, %2 tabs").arg(rows("twCompareList")).arg(tabs()->count())};
                      }});
    const auto creditTile = [this] { clickTile(QStringLiteral("CreditShareholdersAnalysis")); };
    m_figures.insert(QStringLiteral("信用分析 导出Excel"),
                     {[this] { freshOverview(); }, {creditTile, [clickChild] { clickChild("btnExportExcel"); }},
                      {"E0130", "E0130"},
                      [rows] { return rows("twCreditAnalyzeList") == 0 ? QStringList() : QStringList{QStringLiteral("rows shown")}; },
                      creditTile, {},
                      [rows] { return rows("twCreditAnalyzeList") > 0 ? QStringList() : QStringList{QStringLiteral("no rows")}; }});
    const auto unfollow = [clickChild] { clickChild("btnUnFocusHolders"); };
    m_figures.insert(QStringLiteral("个人中心 取消关注"),
                     {[this] { freshOverview(); }, {[this] { m_window->personCenter(); }, unfollow}, {"E0130", "E0130"},
                      [centreFaults] { return centreFaults(true); }, unfollow, {"E0069"},
                      // The button reads its own list again; the groups wait for the centre's refresh.
                      [centreFaults] { return centreFaults(false).filter(QStringLiteral("follows")); }});

    // The register date's editors of 股东数据管理: no "the date has no holdings" and no editor
    // over totals that could not be read.
    const auto dataManage = [this] {
        auto *form = qobject_cast<holderDataManageFormLO *>(shownPage());
        return form ? form->page() : nullptr;
    };
    const auto openDataManage = [this, runs] {
        freshOverview();
        clickTile(QStringLiteral("ShareholderDataManagement"));
        backToEventLoop();
        *runs = 0;
    };
    const auto editDetail = [this, dataManage] {
        if (holderDataManage *page = dataManage())
            page->editDetail(m_dates.value(0));
    };
    m_figures.insert(QStringLiteral("股东数据管理 编辑明细"),
                     {openDataManage, {editDetail}, {"E0130"},
                      [this] { return tabs()->count() == 1 ? QStringList() : QStringList{QStringLiteral("an editor tab")}; },
                      editDetail, {},
                      [this] { return tabs()->count() == 2 ? QStringList() : QStringList{QStringLiteral("no editor tab")}; }});
    const auto editCount = countRuns([this, dataManage] {
        if (holderDataManage *page = dataManage())
            page->editCount(m_dates.value(0));
    });
    m_figures.insert(QStringLiteral("股东数据管理 编辑总数"), {openDataManage, {editCount}, {"E0130"}, noRun, editCount, {}, oneRun});
    // The holder card's editors.
    const auto openHolder = [openSecondHolder, runs] {
        openSecondHolder();
        *runs = 0;
    };
    for (const char *button : {"btnEditBaseInfo", "tBtnSetHolder"}) {
        const auto edit = countRuns([clickChild, button] { clickChild(button); });
        m_figures.insert(QStringLiteral("股东信息 ") + QString::fromLatin1(button),
                         {openHolder, {edit}, {"E0130"}, noRun, edit, {}, oneRun});
    }

    m_figures.insert(QStringLiteral("股东信息 关注股东"),
                     {openSecondHolder, {followOnCard}, {"I0067"}, [] { return QStringList(); }, followOnCard, {"I0035"},
                      [followed] {
                          return followed() == QStringList{"3"} ? QStringList() : QStringList{"followed: " + followed().value(0)};
                      }});
}

void TestWebPagesUnderLock::addListFigureCases()
{
    const QString unread = getMessageText(QStringLiteral("E0130"));
    const auto child = [this](const QString &name) -> QWidget * {
        return shownPage() ? shownPage()->findChild<QWidget *>(name) : nullptr;
    };
    const auto clickChild = [this, child](const QString &name) {
        if (QWidget *w = child(name))
            click(w);
    };
    const auto runs = std::make_shared<int>(0);
    const auto countRuns = [runs](const std::function<void()> &act) { return dialogsCounted(runs, act); };
    const auto followed = [] { return fixtures::workText("SELECT COUNT(*) FROM focusHolderTable WHERE userId = 'u1'"); };
    const auto followedBefore = std::make_shared<QString>();

    // "关注股东", "添加到分组" and "导出所选项" over a list whose rows could not be read: no
    // "choose the holders" nor "choose what to export", nothing followed, no dialog, no file
    // asked for; the list says that it could not be read and the next refresh shows it.
    const auto listFaults = [this, runs, followed, followedBefore, unread](const QString &tableName, const QString &countName,
                                                                           bool locked) {
        QWidget *page = shownPage();
        auto *rows = page ? page->findChild<QTableWidget *>(tableName) : nullptr;
        auto *count = page ? page->findChild<QLabel *>(countName) : nullptr;
        if (!rows || !count)
            return QStringList{QStringLiteral("no list")};
        QStringList faults;
        if (locked) {
            if (rows->rowCount() != 0 || count->text() != unread)
                faults << QStringLiteral("%1 rows, count line %2").arg(rows->rowCount()).arg(count->text());
            if (*runs != 0 || !m_prompts->fileDialogs.isEmpty())
                faults << QStringLiteral("%1 dialogs, %2 files asked for").arg(*runs).arg(m_prompts->fileDialogs.size());
            faults << noDataTexts(page);
        } else {
            if (rows->rowCount() == 0 || count->text() == unread)
                faults << QStringLiteral("%1 rows, count line %2").arg(rows->rowCount()).arg(count->text());
            // Nothing was followed under the lock (the refresh follows nothing).
            if (followed() != *followedBefore)
                faults << QStringLiteral("followed: %1, before: %2").arg(followed(), *followedBefore);
        }
        return faults;
    };
    const auto startCount = [this, runs, followed, followedBefore] {
        freshOverview();
        *runs = 0;
        *followedBefore = followed();
    };
    const QString listTable = QStringLiteral("twHolderList"), listCount = QStringLiteral("lblShowCountInfo");
    const auto holderList = [this] { clickOverviewButton("btnHolderDetail"); };
    // A button of the holder list (the overview's other sections have buttons of these names).
    const auto listButton = [this](const char *name) {
        if (overview() && overview()->holderList())
            click(overview()->holderList()->findChild<QToolButton *>(QString::fromLatin1(name)));
    };
    m_figures.insert(QStringLiteral("股东列表 未读取时 关注 分组 导出"),
                     {startCount,
                      {holderList, [listButton] { listButton("btnFocusHolders"); },
                       countRuns([listButton] { listButton("btnAddGroup"); }), [listButton] { listButton("btnExportExcel"); }},
                      {"E0130", "E0130", "E0130", "E0130"},
                      [listFaults, listTable, listCount] { return listFaults(listTable, listCount, true); }, holderList, {},
                      [listFaults, listTable, listCount] { return listFaults(listTable, listCount, false); }});
    const auto searchTile = [this] { clickTile(QStringLiteral("ShareholderInformationInquiry")); };
    const QString searchTable = QStringLiteral("twSearchList"), searchCount = QStringLiteral("lblShowCount");
    m_figures.insert(QStringLiteral("股东信息查询 未读取时 关注 分组 导出"),
                     {startCount,
                      {searchTile, [clickChild] { clickChild(QStringLiteral("FocusHolders")); },
                       countRuns([clickChild] { clickChild(QStringLiteral("btnAddGroup")); }),
                       [clickChild] { clickChild(QStringLiteral("btnExportExcel")); }},
                      {"E0130", "E0130", "E0130", "E0130"},
                      [listFaults, searchTable, searchCount] { return listFaults(searchTable, searchCount, true); },
                      [clickChild] { clickChild(QStringLiteral("searchButton")); }, {},
                      [listFaults, searchTable, searchCount] { return listFaults(searchTable, searchCount, false); }});

    // The saved searches of a page opened under the lock: no empty row, and a search saved once
    // the lock is gone joins the saved searches instead of standing alone.
    const auto searchPage = [this] {
        return shownPage() ? shownPage()->findChild<holderSearchFormLO_Search *>() : nullptr;
    };
    const auto tagState = [searchPage] {
        holderSearchFormLO_Search *page = searchPage();
        if (!page)
            return QStringList{QStringLiteral("no search page")};
        QStringList state;
        for (LumoTagButton *tag : page->tagRow()->buttons())
            state << tag->toolTip();
        state.sort();
        for (QLabel *note : page->findChildren<QLabel *>(QStringLiteral("lblTagsUnread")))
            if (!note->isHidden())
                state << QStringLiteral("note: ") + note->text();
        return state;
    };
    m_figures.insert(QStringLiteral("股东信息查询 常用检索"),
                     {[this] {
                          if (fixtures::workText("SELECT COUNT(*) FROM searchBaseInfoTable WHERE name = '大户'") == QLatin1String("0"))
                              QVERIFY(!fixtures::saveSearchTag("3", "3", QStringLiteral("大户"), QStringLiteral("7=00 9=000000 4=0;5"),
                                                               g_appConfig->currentStockCode)
                                           .isEmpty());
                          freshOverview();
                      },
                      {searchTile}, {"E0130"},
                      [tagState, unread] {
                          const QStringList state = tagState();
                          return state == QStringList{QStringLiteral("note: ") + unread} ? QStringList() : state;
                      },
                      // "高级检索" saves a search of its own.
                      [searchPage] {
                          ScopedDialogRunner save([](QDialog &dialog) {
                              dialog.findChild<QCheckBox *>(QStringLiteral("cbxSaveSearch"))->click();
                              dialog.findChild<QLineEdit *>(QStringLiteral("lEditSearchName"))->setText(QStringLiteral("小户"));
                              dialog.findChild<QToolButton *>(QStringLiteral("tBtnOk"))->click();
                              return dialog.result();
                          });
                          if (holderSearchFormLO_Search *page = searchPage())
                              page->findChild<QPushButton *>(QStringLiteral("pBtnAdvanceSearch"))->click();
                      },
                      {},
                      [tagState] {
                          const QStringList state = tagState();
                          return state == QStringList{QStringLiteral("大户"), QStringLiteral("小户")} ? QStringList() : state;
                      }});

    // The totals editor the import opens for its register date ("确认合计数"): not over totals that
    // could not be read; once the lock is gone it shows the stored totals.
    const auto totalsShown = std::make_shared<QString>();
    const auto importTotals = [this, runs, totalsShown] {
        ScopedDialogRunner look([runs, totalsShown](QDialog &dialog) {
            ++*runs;
            *totalsShown = dialog.findChild<QLineEdit *>(QStringLiteral("txtTotalCount"))->text();
            return int(QDialog::Rejected);
        });
        if (auto *form = qobject_cast<holderDataManageFormLO *>(shownPage()))
            form->page()->importFlow().editTotals(m_dates.value(0), form->page()->importFlow().marketCode, true);
    };
    m_figures.insert(QStringLiteral("数据导入 确认合计数"),
                     {[this, runs] {
                          freshOverview();
                          clickTile(QStringLiteral("ShareholderDataManagement"));
                          backToEventLoop();
                          *runs = 0;
                      },
                      {importTotals}, {"E0130"},
                      [runs] { return *runs == 0 ? QStringList() : QStringList{QStringLiteral("an editor was opened")}; },
                      importTotals, {},
                      [this, runs, totalsShown] {
                          const QString stored = fixtures::workText("SELECT totalCount FROM holdingTotalInfoTable WHERE stockCode = ? "
                                                                    "AND currentAnalyzeDate = ?",
                                                                    {g_appConfig->currentStockCode, m_dates.value(0)});
                          return *runs == 1 && !stored.isEmpty() && *totalsShown == stored
                              ? QStringList()
                              : QStringList{QStringLiteral("%1 editors, totals %2 (stored %3)").arg(*runs).arg(*totalsShown, stored)};
                      }});

    // "详情" of a linked identity in "设置相同股东": no identity shown as removed ("--" throughout)
    // from a reading that failed; once the lock is gone both identities are shown.
    const auto holderAt = [this](int rank, const char *column) {
        return fixtures::workText(QStringLiteral("SELECT %1 FROM holdingDetailTable WHERE stockCode = ? AND currentAnalyzeDate = ? "
                                                 "AND currentRank = ?")
                                      .arg(QLatin1String(column)),
                                  {g_appConfig->currentStockCode, m_dates.value(0), rank});
    };
    const auto setting = std::make_shared<std::unique_ptr<HolderSettingPopForm>>();
    const auto detailShown = std::make_shared<QStringList>();
    const auto openDetail = [this, setting, runs, detailShown, holderAt] {
        ScopedDialogRunner look([runs, detailShown](QDialog &dialog) {
            ++*runs;
            auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("twSimilarDetail"));
            for (int c = 1; table && c <= 2; ++c)
                *detailShown << (table->item(0, c) ? table->item(0, c)->text() : QString());
            return int(QDialog::Rejected);
        });
        if (*setting)
            if (auto *link = (*setting)->findChild<QLabel *>(QStringLiteral("lblDetail")))
                emit link->linkActivated(holderAt(5, "holderId"));
    };
    m_figures.insert(QStringLiteral("设置相同股东 详情"),
                     {[this, setting, runs, detailShown, holderAt] {
                          freshOverview();
                          QVERIFY(fixtures::workRun("INSERT INTO holderRelationshipTable (certificateId, accountName, IDNumber, "
                                                    "holderId, masterHolderId) SELECT certificateId, accountName, IDNumber, "
                                                    "holderId, ? FROM holderInfoTable WHERE holderId = ?",
                                                    {holderAt(2, "holderId"), holderAt(5, "holderId")}));
                          setting->reset(new HolderSettingPopForm(holderAt(2, "holderId"), m_dates.value(0)));
                          *runs = 0;
                          detailShown->clear();
                      },
                      {openDetail}, {"E0130"},
                      [runs] { return *runs == 0 ? QStringList() : QStringList{QStringLiteral("the details were opened")}; },
                      openDetail, {},
                      [setting, runs, detailShown, holderAt] {
                          setting->reset();
                          const QStringList names{holderAt(2, "accountName"), holderAt(5, "accountName")};
                          const bool unlinked =
                              fixtures::workRun("DELETE FROM holderRelationshipTable WHERE holderId = ?", {holderAt(5, "holderId")});
                          return unlinked && *runs == 1 && *detailShown == names
                              ? QStringList()
                              : QStringList{QStringLiteral("%1 opened: ").arg(*runs) + detailShown->join(QLatin1Char('|'))};
                      }});

    // The group member picker's search that could not be read: no "no holders found" over it, and
    // "全部添加" asks nothing about it; the next search finds the holders.
    const auto picker = std::make_shared<std::unique_ptr<addGroupHolderPopForm>>();
    const auto chosenBefore = std::make_shared<int>(0);
    const auto searchPicker = [picker] {
        if (*picker)
            QTest::keyClick((*picker)->searchEdit(), Qt::Key_Return);
    };
    const auto pickerState = [picker] {
        if (!*picker)
            return QStringList{QStringLiteral("no picker")};
        auto *note = (*picker)->findChild<QLabel *>(QStringLiteral("lblUnread"));
        return QStringList{QString::number((*picker)->leftTable()->rowCount()),
                           note && !note->isHidden() ? note->text() : QStringLiteral("no note"),
                           QString::number((*picker)->chosenCount())};
    };
    m_figures.insert(QStringLiteral("新增组成员 检索"),
                     {[this, picker, holderAt, chosenBefore] {
                          freshOverview();
                          picker->reset(new addGroupHolderPopForm(QStringLiteral("1"), m_dates.value(0), QString(), QString()));
                          (*picker)->show();
                          // A search that finds no holder, then the name of one typed in.
                          (*picker)->searchEdit()->setText(QStringLiteral("无此股东"));
                          (*picker)->doSearch();
                          (*picker)->searchEdit()->setText(holderAt(1, "accountName"));
                          *chosenBefore = (*picker)->chosenCount();
                      },
                      {searchPicker, [this, picker] {
                           if (*picker)
                               click((*picker)->findChild<QToolButton *>(QStringLiteral("btnAddAll")));
                       }},
                      {"E0130", "E0130"},
                      [picker, pickerState, unread, chosenBefore] {
                          if (*picker)
                              testutil::saveScreenshot(picker->get(), QStringLiteral("pagesunderlock"),
                                                       QStringLiteral("新增组成员 检索 picker locked.png"));
                          const QStringList state = pickerState();
                          return state == QStringList{QStringLiteral("0"), unread, QString::number(*chosenBefore)} ? QStringList()
                                                                                                                 : state;
                      },
                      searchPicker, {},
                      [picker, pickerState] {
                          const QStringList state = pickerState();
                          picker->reset();
                          return state.value(0).toInt() > 0 && state.value(1) == QLatin1String("no note") ? QStringList() : state;
                      }});

    // "设定控股股东及一致行动人" of the overview: no editor over holders that could not be read.
    const auto setHolders = countRuns([this] {
        if (overview())
            click(overview()->findChild<QWidget *>(QStringLiteral("btnSetHolder")));
    });
    m_figures.insert(QStringLiteral("设定控股股东"),
                     {[this, runs] { freshOverview(); *runs = 0; }, {setHolders}, {"E0130"},
                      [runs] { return *runs == 0 ? QStringList() : QStringList{QStringLiteral("an editor was opened")}; },
                      setHolders, {},
                      [runs] { return *runs == 1 ? QStringList() : QStringList{QStringLiteral("%1 editors").arg(*runs)}; }});

    // A search in "编辑明细" that could not be read keeps the rows shown (and what was typed into
    // them) and its count line; the next search shows what it finds.
    const auto editTab = [this]() -> QWidget * { return tabs()->count() > 1 ? tabs()->widget(1) : nullptr; };
    const auto editState = [editTab] {
        QWidget *tab = editTab();
        auto *rows = tab ? tab->findChild<QTableWidget *>(QStringLiteral("twEditDetail")) : nullptr;
        auto *count = tab ? tab->findChild<QLabel *>(QStringLiteral("lblShowCount")) : nullptr;
        return rows && count ? QStringList{QString::number(rows->rowCount()), count->text()} : QStringList{QStringLiteral("no editor")};
    };
    const auto searchEdits = [editTab] {
        if (QWidget *tab = editTab())
            QTest::keyClick(tab->findChild<QLineEdit *>(QStringLiteral("txtSearchArea")), Qt::Key_Return);
    };
    const auto editShown = std::make_shared<QStringList>();
    m_figures.insert(QStringLiteral("编辑明细 检索"),
                     {[this, editTab, editState, editShown, holderAt] {
                          freshOverview();
                          clickTile(QStringLiteral("ShareholderDataManagement"));
                          backToEventLoop();
                          if (auto *form = qobject_cast<holderDataManageFormLO *>(shownPage()))
                              form->page()->editDetail(m_dates.value(0));
                          backToEventLoop();
                          *editShown = editState();
                          if (QWidget *tab = editTab())
                              tab->findChild<QLineEdit *>(QStringLiteral("txtSearchArea"))->setText(holderAt(1, "accountName"));
                      },
                      {searchEdits}, {"E0130"},
                      [editState, editShown] {
                          return editState() == *editShown && editShown->value(0).toInt() > 1 ? QStringList()
                                                                                               : editState() + *editShown;
                      },
                      searchEdits, {},
                      [editState, editShown] {
                          const QStringList now = editState();
                          return now.value(0) == QLatin1String("1") && now.value(1) != editShown->value(1) ? QStringList() : now;
                      }});

    // "马上分析" of the label matching: no "nothing imported" and no question about the
    // registers' kinds from a reading that failed; nothing is analysed.
    const auto matching = std::make_shared<std::unique_ptr<QDialog>>();
    m_figures.insert(QStringLiteral("股东行为特征分析 马上分析"),
                     {[matching] { matching->reset(PageRegistry::createDialog(QStringLiteral("mateHolderLabelPopForm"), nullptr, 0)); },
                      {[this, matching] {
                          if (*matching)
                              click((*matching)->findChild<QToolButton *>(QStringLiteral("pBtnOk")));
                      }},
                      {"E0130"},
                      [matching] {
                          auto *bar = *matching ? (*matching)->findChild<QProgressBar *>(QStringLiteral("wMateProgressBar")) : nullptr;
                          return bar && bar->isHidden() ? QStringList() : QStringList{QStringLiteral("analysis started")};
                      },
                      // Once the lock is gone the matching is left (running it rewrites every label).
                      [matching] { matching->reset(); }, {}, [] { return QStringList(); }});

    // A template of "短信模板" opened for editing under the lock: not over what could not be read;
    // once the lock is gone it shows the stored title.
    const auto titleShown = std::make_shared<QString>();
    const auto editTemplate = [this, runs, titleShown] {
        ScopedDialogRunner look([runs, titleShown](QDialog &dialog) {
            ++*runs;
            *titleShown = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditName"))->text();
            return int(QDialog::Rejected);
        });
        auto *centre = qobject_cast<personalCenterFormLo *>(shownPage());
        auto *link = centre ? centre->smsTemplatePage()->findChild<QLabel *>(QStringLiteral("editLink")) : nullptr;
        if (link)
            emit link->linkActivated(fixtures::workText("SELECT smsId FROM smsInfoTable WHERE smsTitle = '节日问候'"));
    };
    m_figures.insert(QStringLiteral("短信模板 编辑"),
                     {[this, runs] {
                          if (fixtures::workText("SELECT COUNT(*) FROM smsInfoTable WHERE smsTitle = '节日问候'") == QLatin1String("0"))
                              QVERIFY(fixtures::workRun("INSERT INTO smsInfoTable (smsId, smsTitle, smsContents, smsDateTime) "
                                                        "VALUES (9001, '节日问候', '节日快乐', '2026-01-01 00:00:00')"));
                          freshOverview();
                          m_window->personCenter();
                          backToEventLoop();
                          *runs = 0;
                      },
                      {editTemplate}, {"E0130"},
                      [runs] { return *runs == 0 ? QStringList() : QStringList{QStringLiteral("an editor was opened")}; },
                      editTemplate, {},
                      [runs, titleShown] {
                          return *runs == 1 && *titleShown == QStringLiteral("节日问候")
                              ? QStringList()
                              : QStringList{QStringLiteral("%1 editors: %2").arg(*runs).arg(*titleShown)};
                      }});

    // "添加股东" of "设置相同股东": a name search that could not be read says so over its empty
    // table, with no "nothing matches", and "确定" asks for no choice over it.
    const auto adding = std::make_shared<std::unique_ptr<AddHolderPopForm>>();
    const auto searchNames = [adding] {
        if (*adding)
            QTest::keyClick((*adding)->findChild<QLineEdit *>(QStringLiteral("lineEditSearchHolderName")), Qt::Key_Return);
    };
    const auto addingState = [adding] {
        if (!*adding)
            return QStringList{QStringLiteral("no dialog")};
        auto *note = (*adding)->findChild<QLabel *>(QStringLiteral("lblUnread"));
        return QStringList{QString::number((*adding)->findChild<QTableWidget *>(QStringLiteral("twHolderList"))->rowCount()),
                           note && !note->isHidden() ? note->text() : QStringLiteral("no note")};
    };
    m_figures.insert(QStringLiteral("设置相同股东 添加股东"),
                     {[this, adding] {
                          freshOverview();
                          // A holder who entered at the latest date, and one who left before it: a
                          // candidate of the name search (they were never registered on one date).
                          const QString entered = fixtures::workText(
                              "SELECT holderId FROM holdingDetailTable WHERE stockCode = ? GROUP BY holderId "
                              "HAVING MIN(currentAnalyzeDate) = ? ORDER BY holderId LIMIT 1",
                              {g_appConfig->currentStockCode, m_dates.value(0)});
                          QVERIFY(!entered.isEmpty());
                          adding->reset(new AddHolderPopForm(m_dates.value(0), QString(), QString(), QString(), QString(), entered));
                          const QString left = fixtures::workText(
                              "SELECT accountName FROM holdingDetailTable WHERE stockCode = ? GROUP BY holderId "
                              "HAVING MAX(currentAnalyzeDate) < ? ORDER BY holderId LIMIT 1",
                              {g_appConfig->currentStockCode, m_dates.value(0)});
                          QVERIFY(!left.isEmpty());
                          (*adding)->findChild<QLineEdit *>(QStringLiteral("lineEditSearchHolderName"))->setText(left);
                      },
                      {searchNames, [this, adding] {
                           if (*adding)
                               click((*adding)->findChild<QToolButton *>(QStringLiteral("tBtnOk")));
                       }},
                      {"E0130", "E0130"},
                      [addingState, unread] {
                          const QStringList state = addingState();
                          return state == QStringList{QStringLiteral("0"), unread} ? QStringList() : state;
                      },
                      searchNames, {},
                      [adding, addingState] {
                          const QStringList state = addingState();
                          adding->reset();
                          return state.value(0).toInt() > 0 && state.value(1) == QLatin1String("no note") ? QStringList() : state;
                      }});
}

void TestWebPagesUnderLock::actionUnderLock_data()
{
    QTest::addColumn<QString>("action");
    for (const char *name : {"最新股东概况", "最新股东概况 股东列表", "最新股东概况 股东分类统计", "最新股东概况 当前期数", "最新股东概况 导出报告",
                             "股东信息查询", "股东数据管理", "股东对比分析", "股东对比分析 一键对比", "信用分析", "机构股东分析", "股东信息", "分组",
                             "A+B 股东概况", "A+B 股东列表"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

// One action while another program holds the database, its refresh once it has let go, and the
// same action opened afresh without the lock.
void TestWebPagesUnderLock::actionUnderLock()
{
    QFETCH(QString, action);
    const PageAction &a = m_actions.value(action);
    const bool ab = action.startsWith(QStringLiteral("A+B"));
    if (!ab)
        showAB(false);
    const QString busy = QStringLiteral("公司数据库“%1”正被其他程序使用").arg(QFileInfo(m_workPath).fileName());

    a.prepare();
    backToEventLoop();
    m_prompts->clear();
    QElapsedTimer clock;
    qint64 lockedMs = 0;
    {
        fixtures::DatabaseLockHolder other(m_workPath, 60000);
        QVERIFY(other.locked());
        clock.start();
        a.act();
        lockedMs = clock.elapsed();
        backToEventLoop();
        QTest::qWait(200); // what the action left to run (chart pages) runs without the user
        backToEventLoop();
        searchesShown();
        QCOMPARE(m_prompts->codes(), QStringList{"E0130"});
        QVERIFY2(m_prompts->messages.first().text.contains(busy), qPrintable(m_prompts->messages.first().text));
        const QStringList noData = noDataTexts(shownPage());
        QVERIFY2(noData.isEmpty(), qPrintable(noData.join(QLatin1Char('|'))));
        other.release();
    }
    m_prompts->clear();
    a.refresh();
    backToEventLoop();
    QTest::qWait(200);
    backToEventLoop();
    searchesShown();
    QCOMPARE(m_prompts->codes(), QStringList());
    const QStringList refreshed = shownData(shownPage());

    // The same, opened unhindered.
    a.prepare();
    backToEventLoop();
    clock.start();
    a.act();
    const qint64 freeMs = clock.elapsed();
    backToEventLoop();
    QTest::qWait(200);
    backToEventLoop();
    searchesShown();
    QCOMPARE(m_prompts->codes(), QStringList());
    const QStringList fresh = shownData(shownPage());
    QVERIFY2(holdsData(fresh), qPrintable(fresh.join(QLatin1Char('|'))));
    QCOMPARE(refreshed, fresh);
    QVERIFY2(lockedMs <= freeMs + kBusyWaitMs + kSlackMs,
             qPrintable(QStringLiteral("%1 ms under the lock, %2 ms without").arg(lockedMs).arg(freeMs)));
    if (ab)
        showAB(false);
}

void TestWebPagesUnderLock::figuresUnderLock_data()
{
    QTest::addColumn<QString>("page");
    for (const char *name : {"机构股东分析", "机构股东分析 对比期", "股东数据管理 股东分组管理", "个人中心", "个人中心 取消关注",
                             "股东对比分析", "股东对比分析 btnMultiCompare", "股东对比分析 btnMultiCompareLinkRelative",
                             "户均持股分析 导出Excel", "信用分析 导出Excel", "分组 股东期数", "分组 编辑分组", "标签定义",
                             "股东数据管理 编辑明细", "股东数据管理 编辑总数", "股东信息 btnEditBaseInfo", "股东信息 tBtnSetHolder",
                             "股东列表 关注股东", "股东信息 关注股东"})
        QTest::newRow(name) << QString::fromUtf8(name);
    for (const char *name : {"股东列表 未读取时 关注 分组 导出", "股东信息查询 未读取时 关注 分组 导出", "股东信息查询 常用检索",
                             "数据导入 确认合计数", "设置相同股东 详情", "新增组成员 检索", "设定控股股东", "编辑明细 检索",
                             "股东行为特征分析 马上分析", "短信模板 编辑", "设置相同股东 添加股东"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

// Figures, counts and checks read from the database while another program holds it: no 0, no
// count of none and no "choose" over what could not be read; every message of the actions names
// the database held by another program, once per action; once it has let go, the next refresh
// shows the figures.
void TestWebPagesUnderLock::figuresUnderLock()
{
    QFETCH(QString, page);
    QVERIFY(m_figures.contains(page));
    const FigureCase &f = m_figures.value(page);
    showAB(false);
    const QString busy = QStringLiteral("公司数据库“%1”正被其他程序使用").arg(QFileInfo(m_workPath).fileName());
    f.prepare();
    backToEventLoop();
    QCOMPARE(m_prompts->codes(), QStringList());
    {
        fixtures::DatabaseLockHolder other(m_workPath, 60000);
        QVERIFY(other.locked());
        for (const auto &act : f.acts) {
            act();
            backToEventLoop();
            QTest::qWait(200); // what the action left to run (chart pages) runs without the user
            backToEventLoop();
            searchesShown();
        }
        QCOMPARE(m_prompts->codes(), f.codes);
        for (const PromptRequest &message : qAsConst(m_prompts->messages))
            QVERIFY2(message.text.contains(busy), qPrintable(message.text));
        const QStringList faults = f.lockedFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('|'))));
        if (QWidget *shown = shownPage())
            testutil::saveScreenshot(shown, QStringLiteral("pagesunderlock"), QStringLiteral("%1 locked.png").arg(page));
        other.release();
    }
    m_prompts->clear();
    f.refresh();
    backToEventLoop();
    QTest::qWait(200);
    backToEventLoop();
    searchesShown();
    QCOMPARE(m_prompts->codes(), f.refreshCodes);
    const QStringList faults = f.refreshFaults();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('|'))));
    if (QWidget *shown = shownPage())
        testutil::saveScreenshot(shown, QStringLiteral("pagesunderlock"), QStringLiteral("%1 refreshed.png").arg(page));
    m_prompts->clear();
}

// Another register date chosen over the list while the database is held: the box goes back, and
// the list keeps the rows of the date shown with their totals and that date.
void TestWebPagesUnderLock::listDateKeptUnderLock()
{
    newHolderInfoFormLO_HolderList *list = freshHolderList();
    QVERIFY(list);
    auto *table = list->findChild<QTableWidget *>(QStringLiteral("twHolderList"));
    auto *totals = list->findChild<QTableWidget *>(QStringLiteral("twSelectedCount"));
    auto *dates = overview()->findChild<QComboBox *>(QStringLiteral("cbxDate"));
    QVERIFY(table && totals && dates);
    const auto totalTexts = [totals] {
        QStringList texts;
        for (int c = 2; c <= 5; ++c)
            texts << (totals->item(0, c) ? totals->item(0, c)->text() : QString());
        return texts;
    };
    const int rows = table->rowCount();
    const QStringList before = totalTexts();
    const QString date = dates->currentText();
    QVERIFY(rows > 10 && !before.at(1).isEmpty() && before.at(1) != QLatin1String("--"));
    m_prompts->clear();
    {
        fixtures::DatabaseLockHolder other(m_workPath, 60000);
        QTest::keyClick(dates, Qt::Key_Down);
        backToEventLoop();
        QCOMPARE(m_prompts->codes(), QStringList{"E0130"});
        other.release();
    }
    QCOMPARE(dates->currentText(), date);
    QCOMPARE(list->getAnalyzeDate(), date);
    QCOMPARE(table->rowCount(), rows);
    QCOMPARE(totalTexts(), before);
}

// A list on screen whose next reading fails keeps its rows and its count line; the refresh
// after the lock shows the new choice.
void TestWebPagesUnderLock::listKeptUnderLock()
{
    newHolderInfoFormLO_HolderList *list = freshHolderList();
    QVERIFY(list);
    auto *table = list->findChild<QTableWidget *>(QStringLiteral("twHolderList"));
    auto *count = list->findChild<QLabel *>(QStringLiteral("lblShowCountInfo"));
    auto *showCount = list->findChild<QComboBox *>(QStringLiteral("cbxShowCount"));
    const int rows = table->rowCount();
    const QString line = count->text();
    QVERIFY(rows > 10);
    m_prompts->clear();
    {
        fixtures::DatabaseLockHolder other(m_workPath, 60000);
        click(count);
        showCount->setCurrentIndex(0); // "前10"
        backToEventLoop();
        QCOMPARE(m_prompts->codes(), QStringList{"E0130"});
        QCOMPARE(table->rowCount(), rows);
        QCOMPARE(count->text(), line);
        other.release();
    }
    m_prompts->clear();
    clickOverviewButton("btnHolderDetail");
    backToEventLoop();
    QCOMPARE(m_prompts->codes(), QStringList());
    QCOMPARE(table->rowCount(), 10);
}

// The comparison of two dates on screen whose next reading fails keeps its rows, its totals and
// its count line (no "共0条" with totals of 0); the next choice once the lock is gone is shown.
void TestWebPagesUnderLock::comparisonKeptUnderLock()
{
    showAB(false);
    tickTwoLatestDates();
    click(shownPage()->findChild<QToolButton *>(QStringLiteral("btnMultiCompare")));
    backToEventLoop();
    auto *page = tabs()->findChild<dateCompareDetailFormLO_contrast *>();
    QVERIFY2(page, qPrintable(m_prompts->codes().join(QLatin1Char(','))));
    auto *table = page->findChild<QTableWidget *>(QStringLiteral("twCompareList"));
    auto *totals = page->findChild<QTableWidget *>(QStringLiteral("twCount"));
    auto *count = page->findChild<QLabel *>(QStringLiteral("lblShowCountInfo"));
    auto *showCount = page->findChild<QComboBox *>(QStringLiteral("cbxShowCount"));
    QVERIFY(table && totals && count && showCount && showCount->count() > 1);
    const int rows = table->rowCount();
    const QString line = count->text(), sum = totals->item(0, 1) ? totals->item(0, 1)->text() : QString();
    QVERIFY(rows > 10);
    QVERIFY(sum != QLatin1String("0"));
    m_prompts->clear();
    {
        fixtures::DatabaseLockHolder other(m_workPath, 60000);
        showCount->setCurrentIndex((showCount->currentIndex() + 1) % showCount->count());
        backToEventLoop();
        QCOMPARE(m_prompts->codes(), QStringList{"E0130"});
        QCOMPARE(table->rowCount(), rows);
        QCOMPARE(count->text(), line);
        QCOMPARE(totals->item(0, 1)->text(), sum);
        QCOMPARE(noDataTexts(page), QStringList());
        other.release();
    }
    m_prompts->clear();
    showCount->setCurrentIndex((showCount->currentIndex() + 1) % showCount->count());
    backToEventLoop();
    QCOMPARE(m_prompts->codes(), QStringList());
    QVERIFY(count->text() != line);
    for (int k = tabs()->count() - 1; k >= 0; --k)
        if (tabs()->widget(k)->isAncestorOf(page) || tabs()->widget(k) == page) {
            QWidget *tab = tabs()->widget(k);
            tabs()->removeTab(k);
            tab->deleteLater();
        }
    backToEventLoop();
}

void TestWebPagesUnderLock::exportUnderLock_data()
{
    QTest::addColumn<QString>("failedCode"); // the message of the export whose readings failed
    QTest::addColumn<QString>("doneCode");   // the closing message once the lock is gone
    QTest::newRow("最新股东概况 导出报告") << "E0060" << "I0037";
    QTest::newRow("A+B 导出报告") << "E0060" << "I0037";
    QTest::newRow("多期对比 导出Excel") << "I0038" << "I0016";
}

// A report or a workbook that reads the company database while it is written, and another
// program takes the database once it has begun (its progress bar moves): nothing is written, an
// earlier file at the target stays as it was, one message names the database held; once the
// other program has let go, the same click writes the file.
void TestWebPagesUnderLock::exportUnderLock()
{
    QFETCH(QString, failedCode);
    QFETCH(QString, doneCode);
    const QString row = QString::fromUtf8(QTest::currentDataTag());
    const bool report = row.endsWith(QStringLiteral("导出报告"));
    const QString busy = QStringLiteral("公司数据库“%1”正被其他程序使用").arg(QFileInfo(m_workPath).fileName());
    QWidget *page = nullptr;
    if (row.startsWith(QStringLiteral("A+B"))) {
        showAB(true);
        clickTile(QStringLiteral("LatestShareholderProfileAB"));
        backToEventLoop();
        page = tabs()->widget(0);
    } else if (report) {
        showAB(false);
        freshOverview();
        page = overview();
    } else {
        // The three latest dates ticked, "一键对比".
        showAB(false);
        tickTwoLatestDates();
        auto *list = shownPage()->findChild<QTableWidget *>(QStringLiteral("twCompareList"));
        QVERIFY(list && list->rowCount() > 2);
        qobject_cast<QCheckBox *>(list->cellWidget(2, 0))->click();
        click(shownPage()->findChild<QToolButton *>(QStringLiteral("btnMultiCompare")));
        backToEventLoop();
        page = shownPage();
    }
    QVERIFY(page);
    auto *button = page->findChild<QToolButton *>(QLatin1String(report ? "btnExportWord" : "btnExportExcel"));
    QVERIFY2(button && button->isVisible(), qPrintable(m_prompts->codes().join(QLatin1Char(','))));
    const QString target = m_dir.filePath(QStringLiteral("export-under-lock") + (report ? ".docx" : ".xlsx"));
    {
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier export") > 0);
    }
    const QByteArray digest = fileDigest(target);
    const auto press = [this, button, report] {
        std::unique_ptr<ScopedDialogRunner> runner;
        if (report)
            runner.reset(new ScopedDialogRunner(fixtures::reportExportRunner()));
        click(button);
        backToEventLoop();
    };
    m_prompts->clear();
    {
        // Another program takes the database when the export's bar first moves.
        std::unique_ptr<fixtures::DatabaseLockHolder> other;
        QList<QMetaObject::Connection> hooks;
        for (QProgressBar *bar : page->findChildren<QProgressBar *>())
            hooks << connect(bar, &QProgressBar::valueChanged, this, [this, &other] {
                if (!other)
                    other.reset(new fixtures::DatabaseLockHolder(m_workPath, 60000));
            });
        m_prompts->chooseNext(target);
        press();
        for (const QMetaObject::Connection &hook : hooks)
            disconnect(hook);
        QVERIFY2(other && other->locked(), qPrintable(QStringLiteral("the export's bar never moved: ") + m_prompts->codes().join(QLatin1Char(','))));
        QCOMPARE(m_prompts->codes(), QStringList{failedCode});
        QVERIFY2(m_prompts->messages.first().text.contains(busy), qPrintable(m_prompts->messages.first().text));
        QCOMPARE(fileDigest(target), digest);
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral(".lumo-part-*")}, QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(button->isVisible());
        other->release();
    }
    m_prompts->clear();
    m_prompts->chooseNext(target);
    m_prompts->answerNext(doneCode, PROMPT_CANCEL);
    press();
    QCOMPARE(m_prompts->codes(), QStringList{doneCode});
    QVERIFY(fileDigest(target) != digest);
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly) && written.read(2) == "PK");
    m_prompts->clear();
    if (row.startsWith(QStringLiteral("A+B")))
        showAB(false);
}

// A damaged file that is not the company database (a backup being looked at) marks nothing: the
// company database is written as before.
void TestWebPagesUnderLock::damageOfAnotherFile()
{
    const QString other = m_dir.filePath(QStringLiteral("other.db"));
    QFile::remove(other);
    QVERIFY(QFile::copy(m_workPath, other));
    QVERIFY(fixtures::damageIndexRoot(other, QStringLiteral("idx_holdingDetailTable_stockCode_date_rank")));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
        db.setDatabaseName(other);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(!dbsql::exec(query, QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable WHERE stockCode = '600999' "
                                                   "AND currentAnalyzeDate = :d"),
                             {{QStringLiteral(":d"), m_dates.value(0)}}));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("backup"));
    backToEventLoop();
    QVERIFY(!dbhealth::isDamaged());
    QCOMPARE(m_prompts->codes(), QStringList());
    QVERIFY(dbBuriedPoint().saveBuriedPoint(QStringLiteral("written"), QStringLiteral("2026-01-01 00:00:00")));
}

// The report button's own check (the kinds of the two registers) reads an index that is
// damaged, which nothing of the overview reads: the first click finds the damage, the second
// comes after the session's damage message. Each says why no report comes, and no options
// dialog opens.
void TestWebPagesUnderLock::damagedReportCheck()
{
    showAB(false);
    const QString damaged = openDamagedCopy(QStringLiteral("damaged-kinds.db"), QStringLiteral("idx_analyzeFileTable_stockCode_date"));
    QVERIFY(!damaged.isEmpty());
    freshOverview();
    QCOMPARE(m_prompts->codes(), QStringList());
    auto *button = overview() ? overview()->findChild<QToolButton *>(QStringLiteral("btnExportWord")) : nullptr;
    QVERIFY(button && button->isVisible());
    int dialogs = 0;
    {
        ScopedDialogRunner count([&dialogs](QDialog &) {
            ++dialogs;
            return int(QDialog::Rejected);
        });
        for (int k = 0; k < 2; ++k) {
            click(button);
            backToEventLoop();
            QCOMPARE(m_prompts->codes().size(), k + 1);
            const QString text = m_prompts->messages.last().text;
            QVERIFY2(text.contains(QDir::toNativeSeparators(damaged)) && text.contains(QStringLiteral("数据备份管理")),
                     qPrintable(text));
        }
    }
    QCOMPARE(dialogs, 0);
    QCOMPARE(m_prompts->codes(), (QStringList{"E0136", "E0136"}));
    QVERIFY(dbhealth::isDamaged());
    openWork(m_workPath);
    m_prompts->clear();
}

// The statistics sections whose readings failed on a damaged file: their exports read them
// again first, which fails on the damage after it was told once; the click is refused with the
// damage named instead of ending without a word.
void TestWebPagesUnderLock::damagedStatisticsExport()
{
    showAB(false);
    const QString damaged = openDamagedCopy(QStringLiteral("damaged-summary.db"), QStringLiteral("holdingSummaryTable"));
    QVERIFY(!damaged.isEmpty());
    freshOverview();
    clickOverviewButton("btnClassificationStatistics");
    backToEventLoop();
    QVERIFY(dbhealth::isDamaged());
    QCOMPARE(m_prompts->codes(), QStringList{"E0131"});
    QWidget *const statistics[] = {overview()->classStatistics(), overview()->regionStatistics()};
    for (QWidget *form : statistics) {
        QVERIFY(form);
        auto *exportButton = form->findChild<QAbstractButton *>(QStringLiteral("btnExportExcel"));
        QVERIFY(exportButton);
        m_prompts->clear();
        exportButton->click();
        backToEventLoop();
        QCOMPARE(m_prompts->codes(), QStringList{"E0136"});
        QCOMPARE(m_prompts->fileDialogs.size(), 0);
    }
    openWork(m_workPath);
    m_prompts->clear();
}

void TestWebPagesUnderLock::damagedFile_data()
{
    QTest::addColumn<QString>("write");
    for (const char *name : {"usage event", "application field", "remembered folder", "write unit", "service reply",
                             "statement", "quit"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A reading meets a damaged page of the index the overview reads the holdings by: one message
// naming the file; then
// every write is refused and the file stays as it is through the end of the session, while
// what can still be read is read.
void TestWebPagesUnderLock::damagedFile()
{
    QFETCH(QString, write);
    showAB(false);
    const QString damaged = openDamagedCopy(QStringLiteral("damaged.db"), QStringLiteral("idx_holdingDetailTable_stockCode_date_rank"));
    QVERIFY(!damaged.isEmpty());

    clickTile(QStringLiteral("LatestShareholderProfile"));
    backToEventLoop();
    QTest::qWait(1500); // the chart pages load and draw what was read
    backToEventLoop();
    QCOMPARE(m_prompts->codes(), QStringList{"E0131"});
    // The register dates could not be read: no figures of a date "" in their place.
    QCOMPARE(testutil::labelText(shownPage(), "lblInfo").trimmed(), getMessageText(QStringLiteral("E0130")));
    const QString text = m_prompts->messages.first().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(damaged)) && text.contains(QStringLiteral("数据备份管理")),
             qPrintable(text));
    QVERIFY(dbhealth::isDamaged());
    const QByteArray digest = fileDigest(damaged);
    QVERIFY(!digest.isEmpty());

    if (write == QLatin1String("usage event")) {
        clickTile(QStringLiteral("ShareholderDataManagement"));
        QVERIFY(!dbBuriedPoint().saveBuriedPoint(QStringLiteral("x"), QStringLiteral("2026-01-01 00:00:00")));
    } else if (write == QLatin1String("application field")) {
        QVERIFY(!companydb::setFieldValue(QStringLiteral("appVersion"), QStringLiteral("9.99")));
    } else if (write == QLatin1String("remembered folder")) {
        QVERIFY(!dbFileUrlTable().updateFileUrl(m_dir.path(), QStringLiteral("1")));
    } else if (write == QLatin1String("write unit")) {
        DbTransaction unit(g_workDb, DbTransaction::Write);
        QVERIFY(!unit.isActive());
        QCOMPARE(unit.failure(), dbfailure::Kind::Damaged);
    } else if (write == QLatin1String("service reply")) {
        QVERIFY(!runServiceWrite(QStringLiteral("prices"), [] {
            return fixtures::workRun("DELETE FROM buriedPointTable");
        }));
    } else if (write == QLatin1String("statement")) {
        // A writer outside every check: the connection itself refuses it.
        DbTransaction unit(g_workDb);
        QVERIFY(unit.isActive());
        QVERIFY(!dbsql::exec(g_workDb, QStringLiteral("INSERT INTO buriedPointTable (clickButtonName, clickTime) "
                                                      "VALUES ('refused', 'y')")));
        QVERIFY(!unit.commit()
                || fixtures::workText("SELECT COUNT(*) FROM buriedPointTable WHERE clickButtonName = 'refused'")
                       == QLatin1String("0"));
    } else if (write == QLatin1String("quit")) {
        m_prompts->answerNext(QStringLiteral("Q0009"), PROMPT_OK);
        QVERIFY(m_window->close());
        delete m_window;
        m_window = nullptr;
        g_workDb.close();
    }
    backToEventLoop();
    if (m_window) {
        // What can be read without the damaged index is read.
        QVERIFY(!dbRegionTable::getRegionNameList().isEmpty());
        QCOMPARE(m_prompts->codes(), QStringList{"E0131"});
    }
    QCOMPARE(fileDigest(damaged), digest);

    if (m_window) {
        openWork(m_workPath);
        QVERIFY(!dbhealth::isDamaged());
        clickTile(QStringLiteral("LatestShareholderProfile"));
        backToEventLoop();
    }
}

void TestWebPagesUnderLock::damagedRows_data()
{
    QTest::addColumn<bool>("pageDamaged"); // else rows are missing that SQLite does not miss
    QTest::newRow("a page of the latest date's holdings damaged") << true;
    QTest::newRow("holdings missing that the counts promise") << false;
}

// The company database opened the way the login opens it, with rows of the holder list of the
// latest date that cannot be read: a damaged page (SQLite fails the reading of its rows), or rows
// gone that the date's counts still promise (SQLite returns fewer rows without a word). The list
// that comes back short says "数据未能读取。" instead of counting what it shows, and the failure is
// told like any failed reading. While the file is marked damaged the title bar says that what
// the pages show may be incomplete, and the holder list's export, the Word report and the backup
// are each refused, naming the damage and the way back, and write no file; the damage messages
// hold no English words of SQLite's.
void TestWebPagesUnderLock::damagedRows()
{
    QFETCH(bool, pageDamaged);
    const QString code = g_appConfig->companyCode;
    const QString date = m_dates.value(0);
    // The list counts the date's rows from its summed holdings, which a first showing makes.
    QVERIFY(freshHolderList());
    QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingSummaryTable WHERE stockCode = ? AND currentAnalyzeDate = ? "
                                "AND summaryKind = 0",
                                {code, date}),
             QStringLiteral("1"));
    const QString file = companydb::databaseFilePath(code);
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QFile::remove(file);
    QVERIFY(QFile::copy(m_workPath, file));
    if (pageDamaged)
        QVERIFY(fixtures::damageHoldingsPage(file, code, date, 30) > 0);
    else
        QVERIFY(fixtures::loseHoldingsUnnoticed(file, code, date, 20));
    QString error;
    QCOMPARE(companydb::openCompanyDatabase(code, &error), companydb::OpenResult::Opened);
    companydb::upgradeCompanyDatabase();
    QCOMPARE(QFileInfo(g_workDb.databaseName()), QFileInfo(file));
    m_prompts->clear();

    newHolderInfoFormLO_HolderList *list = freshHolderList();
    QVERIFY(list);
    QTest::qWait(500); // the chart pages of the overview draw what was read
    backToEventLoop();
    auto *table = list->findChild<QTableWidget *>(QStringLiteral("twHolderList"));
    auto *count = list->findChild<QLabel *>(QStringLiteral("lblShowCountInfo"));
    QVERIFY(table && count);
    QCOMPARE(count->text(), getMessageText(QStringLiteral("E0130")));
    if (pageDamaged)
        QVERIFY2(table->rowCount() > 0 && table->rowCount() < 30, qPrintable(QString::number(table->rowCount())));
    else
        QCOMPARE(table->rowCount(), 19);
    QCOMPARE(dbhealth::isDamaged(), pageDamaged);
    QCOMPARE(m_prompts->codes(), QStringList{pageDamaged ? "E0131" : "E0130"});
    const QString told = m_prompts->messages.first().text;
    if (pageDamaged) {
        // Chinese to the user: the driver's words ("database disk image is malformed") are the log's.
        static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
        QVERIFY2(!QString(told).remove(QDir::toNativeSeparators(file)).contains(latinWord), qPrintable(told));
        QVERIFY2(told.contains(QDir::toNativeSeparators(file)) && told.contains(QStringLiteral("数据备份管理")), qPrintable(told));
    }
    QLabel *note = m_window->titleBar()->noteLabel();
    QCOMPARE(note->isVisible(), pageDamaged);
    if (pageDamaged)
        QVERIFY2(note->text().contains(QStringLiteral("可能不完整")), qPrintable(note->text()));
    QVERIFY(testutil::saveScreenshot(m_window, QStringLiteral("pagesunderlock"),
                                     pageDamaged ? QStringLiteral("damaged-page-list.png") : QStringLiteral("missing-rows-list.png")));

    // The list's export of every row ("全选" is ticked): refused, no file.
    const QString workbook = m_dir.filePath(QStringLiteral("list.xlsx"));
    QFile::remove(workbook);
    auto *selectAll = list->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"));
    QVERIFY(selectAll && selectAll->isChecked());
    m_prompts->clear();
    if (!pageDamaged)
        m_prompts->chooseNext(workbook);
    click(list->findChild<QToolButton *>(QStringLiteral("btnExportExcel")));
    backToEventLoop();
    QVERIFY(!QFile::exists(workbook));
    if (!pageDamaged) {
        // The whole list read for the workbook is short as well: a failed reading, told.
        QCOMPARE(m_prompts->codes(), QStringList{"E0130"});
        openWork(m_workPath);
        return;
    }
    const auto checkRefusal = [this, &file](const QString &code) {
        QCOMPARE(m_prompts->codes(), QStringList{code});
        QCOMPARE(m_prompts->fileDialogs.size(), 0);
        const QString text = m_prompts->messages.first().text;
        QVERIFY2(text.contains(QDir::toNativeSeparators(file)) && text.contains(QStringLiteral("数据备份管理")), qPrintable(text));
        static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
        QVERIFY2(!QString(text).remove(QDir::toNativeSeparators(file)).contains(latinWord), qPrintable(text));
    };
    checkRefusal(QStringLiteral("E0136"));

    // The Word report against the date before: refused before its options dialog.
    clickOverviewButton("btnSituationAnalyze");
    backToEventLoop();
    m_prompts->clear();
    int dialogs = 0;
    {
        ScopedDialogRunner count([&dialogs](QDialog &) {
            ++dialogs;
            return int(QDialog::Rejected);
        });
        click(overview()->findChild<QToolButton *>(QStringLiteral("btnExportWord")));
        backToEventLoop();
    }
    QCOMPARE(dialogs, 0);
    checkRefusal(QStringLiteral("E0136"));

    // The backup: refused before a file is asked for.
    m_prompts->clear();
    const QStringList around = QDir(QFileInfo(file).path()).entryList(QDir::Files);
    {
        IODataBase backup(nullptr);
        backup.on_btnExportDB_clicked();
        backToEventLoop();
    }
    checkRefusal(QStringLiteral("E0126"));
    QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files), around);

    // Another file under the connection (a restore does the same): the note goes.
    openWork(m_workPath);
    QVERIFY(!note->isVisible());
    m_prompts->clear();
}

LUMO_TEST_MAIN(TestWebPagesUnderLock)
#include "tst_web_pagesunderlock.moc"
