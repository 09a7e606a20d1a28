/*
 * Builds the main window in two stages, then swaps pages in its tab widget. The constructor sets
 * up title bar, menu and tiles and starts a spinner; initMain, normally run by a timer, connects
 * the tabs, installs the first page and sends the start requests. A tile's click arrives as a
 * CenterWindow signal and goes to openHomePage as a HomePage description, which tests for data,
 * creates the page, wires it by signatures and installs it as tab 0. Tabs after it are secondary
 * and survive such a swap.
 */
#include "app/mainwindow.h"

#include "app/centerwindow.h"
#include "app/pageregistry.h"
#include "app/settingmenu.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "DBSrc/dbfundproductinfotable.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbmainwindowlo.h"
#include "InterfaceHttps/lumofundproduct.h"
#include "InterfaceHttps/lumoshareschangeevent.h"
#include "InterfaceHttps/lumostockpricehttp.h"
#include "InterfaceHttps/lumotradmtmargindata.h"
#include "framer/fnavgationbar.h"
#include "framer/ftitlebar.h"
#include "framer/tabhost.h"
#include "framer/waitingspinnerwidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {
// Read by the constructor, so setStartDelay has to be called before the window is made; a negative
// value schedules no initMain at all.
int g_startDelay = 1500;
// Read when initMain runs, not when the window is constructed. False leaves out the fund product,
// share price, share change and margin requests; the first page still opens.
bool g_startupRequests = true;
// An empty function means no opener is set, and openUrl then goes to QDesktopServices.
std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

const char kTabMenuStyle[] =
    "QMenu{background-color:white; border:1px solid white;}QMenu::item{background-color:transparent; padding:4px "
    "12px; margin:0px 2px; border-top:1px solid #DBDBDB; border-bottom:1px solid #DBDBDB;}QMenu::item:selected{"
    "background-color:rgb(245,245,245); border:1px solid rgb(200,245,245);}";

// Looks through signals, slots and invokable methods, inherited ones included. Normalizing the
// signature makes spacing irrelevant, and a null object simply has no method.
bool hasMethod(const QObject *object, const char *signature)
{
    return object && object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

// Connects a signal to a slot by their signatures when both exist; pages of other
// subsystems offer them by name.
void connectByName(QObject *sender, const char *signal, QObject *receiver, const char *slot)
{
    if (!hasMethod(sender, signal) || !hasMethod(receiver, slot))
        return;
    // The digits are what Qt's SIGNAL() and SLOT() macros put before a signature; the string form
    // of connect needs them to tell a signal (2) from a slot (1).
    const QByteArray signalText = QByteArray("2") + QMetaObject::normalizedSignature(signal);
    const QByteArray slotText = QByteArray("1") + QMetaObject::normalizedSignature(slot);
    QObject::connect(sender, signalText.constData(), receiver, slotText.constData());
}

// The call passes no arguments, so name and signature must describe the same parameterless method.
// An object without it is left alone.
void invokeIfPresent(QObject *object, const char *name, const char *signature)
{
    if (hasMethod(object, signature))
        QMetaObject::invokeMethod(object, name);
}
} // namespace

enum class DataTest { None, Holder, Credit, HolderOrCredit };

// What openHomePage needs to know about one page. The callers fill it by position, so the order of
// the fields matters. noDataCode is used only when the test fails, which DataTest::None never
// does; its callers pass an empty string.
struct MainWindow::HomePage
{
    QString className;
    QString title;
    DataTest test;
    QString noDataCode;
    bool enablesSelector;
    int checkTile; // -1: the tile's own click checked it
};

void MainWindow::setStartDelay(int milliseconds) { g_startDelay = milliseconds; }

void MainWindow::setStartupRequestsEnabled(bool enabled) { g_startupRequests = enabled; }

void MainWindow::setUrlOpener(const std::function<bool(const QUrl &)> &opener) { urlOpener() = opener; }

// On failure the user has already been told when this returns false, so a caller need not show a
// second message.
bool MainWindow::openUrl(const QUrl &url)
{
    const bool opened = urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
    if (opened)
        return true;
    // Nothing on this desktop opens it: say so, with the place, so the user can open it by hand.
    const QString where = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    LOG_PROCESS("Error:cannot open %s", where.toUtf8().constData());
    PromptRequest request;
    request.icon = PromptIcon::Warning;
    request.text = (url.isLocalFile() ? QStringLiteral("无法打开文件，本机没有可打开此类文件的程序。\n文件位置：")
                                      : QStringLiteral("无法打开网页，本机没有可用的浏览器。\n网址："))
                   + where;
    request.parent = QApplication::activeWindow();
    showMessage(request);
    return false;
}

// The QPointer turns null when the window is deleted, as happens on closing with WA_DeleteOnClose,
// so a later call makes a new window instead of returning a dangling pointer.
MainWindow *MainWindow::getInstance()
{
    static QPointer<MainWindow> instance;
    if (!instance)
        instance = new MainWindow(nullptr);
    return instance;
}

MainWindow::MainWindow(QWidget *parent) : FMainWindow(parent)
{
    LOG_START("%s", "");
    initUI();
    initConnect();
    // Valid only after initUI, which creates centerWindow; initMain and the page methods all work
    // through this pointer.
    tabWidget = centerWindow->tabWidget();
    holderDataImported = true;
    spinner = new WaitingSpinnerWidget(this, true, true);
    // Runs through the start delay (1500 ms unless changed) and until the end of initMain, which
    // stops it.
    spinner->start();
    if (g_startDelay >= 0)
        QTimer::singleShot(g_startDelay, this, &MainWindow::initMain);
    LOG_END("%s", "");
}

// Takes back the setTelling(true) of initMain, so that database readings made after the window is
// gone are not reported.
MainWindow::~MainWindow()
{
    dbhealth::setTelling(false);
    LOG_PROCESS("%s", "MainWindow destroyed");
}

// Has to run before initConnect, which takes the actions of settingMenu and the signals of
// centerWindow created here.
void MainWindow::initUI()
{
    centerWindow = new CenterWindow(nullptr);
    centerWindow->setObjectName(QStringLiteral("centerWindow"));
    settingMenu = new SettingMenu(this);
    titleBar()->setSettingsMenu(settingMenu);
    setCentralWidget(centerWindow);
    titleBar()->setTitleText(g_appConfig->productTitle + QLatin1Char(' ') + g_appConfig->version);
    titleBar()->setSubTitleText(QString());
    titleBar()->setUserText(g_appConfig->personName);
    updateMatePicSlot();
    // While the company database is marked damaged every page may show less than it holds: the
    // title bar says so for as long as the mark holds (a restore ends it).
    showDamageNote(dbhealth::isDamaged());
    connect(dbhealth::DamageMark::instance(), &dbhealth::DamageMark::changed, this, &MainWindow::showDamageNote);
}

// Called once by initUI for the state at the start and afterwards by the changed signal; an empty
// note clears the earlier one.
void MainWindow::showDamageNote(bool damaged)
{
    if (!damaged) {
        titleBar()->setNote(QString());
        return;
    }
    titleBar()->setNote(QStringLiteral("公司数据库已损坏，显示的数据可能不完整。请在“数据备份管理”中恢复备份。"),
                        QDir::toNativeSeparators(dbhealth::damagedFile()));
}

void MainWindow::initConnect()
{
    // The keys must be those the setting menu uses: an unknown key yields a null action, and its
    // connect makes no connection.
    const QMap<QString, QAction *> actions = settingMenu->actionMap();
    connect(actions.value(QStringLiteral("label")), &QAction::triggered, this, &MainWindow::callLabelDefineFromMenuSlot);
    connect(actions.value(QStringLiteral("setting")), &QAction::triggered, this, &MainWindow::setting);
    connect(actions.value(QStringLiteral("update")), &QAction::triggered, this, &MainWindow::update);
    connect(actions.value(QStringLiteral("help")), &QAction::triggered, this, &MainWindow::help);
    connect(actions.value(QStringLiteral("online")), &QAction::triggered, this, &MainWindow::online);

    // A company with only B shares gets neither the credit tile nor its connection. The
    // LatestShareholderProfileAB tile is in no case listed, so it stays hidden although its signal
    // is connected below.
    const bool credit = g_appConfig->shareStructure != SHARE_STRUCTURE_B;
    QStringList tiles;
    if (credit)
        tiles << QStringLiteral("CreditShareholdersAnalysis");
    tiles << QStringLiteral("InstitutionalShareholderAnalysis") << QStringLiteral("LatestShareholderProfile")
          << QStringLiteral("ShareholderDataManagement") << QStringLiteral("ShareholderInformationInquiry")
          << QStringLiteral("ShareholdersComparisonAnalysis");
    centerWindow->setVisibleTiles(tiles);
    titleBar()->userButton()->setEnabled(true);

    connect(centerWindow, &CenterWindow::latestShareholderProfile, this, &MainWindow::doLatestShareholderProfile);
    connect(centerWindow, &CenterWindow::latestShareholderProfileAB, this, &MainWindow::doLatestShareholderProfileAB);
    connect(centerWindow, &CenterWindow::shareholdersComparisonAnalysis, this,
            &MainWindow::doShareholdersComparisonAnalysis);
    connect(centerWindow, &CenterWindow::institutionalShareholderAnalysis, this,
            &MainWindow::doInstitutionalShareholderAnalysis);
    if (credit)
        connect(centerWindow, &CenterWindow::creditShareholdersAnalysis, this, &MainWindow::doCreditShareholdersAnalysis);
    connect(centerWindow, &CenterWindow::shareholderInformationInquiry, this,
            &MainWindow::doShareholderInformationInquiry);
    connect(centerWindow, &CenterWindow::shareholderDataManagement, this, &MainWindow::doShareholderDataManagement);
    connect(centerWindow, &CenterWindow::shareholderMeetingTools, this, &MainWindow::doShareholderMeetingTools);

    connect(titleBar()->userButton(), &QToolButton::clicked, this, &MainWindow::showPersonCenter);
    connect(titleBar(), &FTitleBar::changeABIndex, this, &MainWindow::changeStockDistinguish);
    connect(this, &MainWindow::setABFlgComboBoxEnabledSignal, titleBar(), &FTitleBar::setABFlgComboBoxEnabledSlot);
}

void MainWindow::initMain()
{
    LOG_START("%s", "");
    tabWidget->setTabsClosable(true);
    // Qt::UniqueConnection refuses a connection that already exists, so these handlers cannot come
    // to run twice for one signal.
    connect(tabWidget, &QTabWidget::tabCloseRequested, this, &MainWindow::tabClose, Qt::UniqueConnection);
    connect(tabWidget, &QTabWidget::tabBarDoubleClicked, this, &MainWindow::tabClose, Qt::UniqueConnection);
    connect(tabWidget, &QTabWidget::currentChanged, this, &MainWindow::doRefresh, Qt::UniqueConnection);
    tabWidget->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabWidget->tabBar(), &QWidget::customContextMenuRequested, this, &MainWindow::showTabContextMenu,
            Qt::UniqueConnection);
    setWindowTitle(g_appConfig->productTitle);
    LOG_PROCESS("companyCode:%s", g_appConfig->companyCode.toUtf8().constData());
    belongsPlate = g_appConfig->belongsPlate;
    // From now on a reading of the company database that fails is told at the end of its action.
    dbhealth::setTelling(true);
    // Comes before showInitForm because the page context built there carries fundProduct. The
    // finished signal is connected before the request goes out, so its end cannot be missed.
    if (g_startupRequests) {
        fundProduct = new LumoFundProduct(this);
        fundProductTable = new dbFundProductInfoTable(this);
        connect(fundProduct, &LumoFundProduct::saveFundProductFinishedSignal, this,
                &MainWindow::saveFundProductFinishedSlot);
        getFundProductInfo();
    }
    showInitForm();
    if (g_startupRequests) {
        stockPriceClient = new LumoStockPriceHttp(this);
        stockPriceClient->sendGetStockPriceInfoRequest();
        sharesChangeClient = new LumoSharesChangeEvent(this);
        sharesChangeClient->sendGetSharesChangeEvent();
        marginClient = new LumoTradMtMarginData(this);
        marginClient->sendGetTradMtMarginData();
    }
    spinner->stop();
    LOG_END("%s", "");
}

// With no holders stored nothing is requested, and saveFundProductFinishedSignal is then not set
// off from here.
void MainWindow::getFundProductInfo()
{
    const QList<QCOM_FundProductInfo *> holders = fundProductTable->getAllHolderInfo();
    if (!holders.isEmpty()) {
        fundProduct->setFundProductInfoTable(fundProductTable);
        fundProduct->sendGetFundProductInfo(holders, false);
    }
    // The request holds its own copy of the list's data.
    qDeleteAll(holders);
}

// Chooses the first page without a prompt: with holder details stored it is the profile page and
// tile 0, otherwise the data management page and tile 6. Unlike openHomePage it does not fall back
// with a message, since an empty database is a normal start.
void MainWindow::showInitForm()
{
    if (!presenceQuery)
        presenceQuery = new dbMainwindowLO(this);
    QString className, title;
    int tile;
    if (presenceQuery->getHolderDetailDatas() != 0) {
        className = QStringLiteral("newHolderInfoFormLO");
        title = QStringLiteral("    股东基本概况");
        tile = 0;
    } else {
        className = QStringLiteral("holderDataManageFormLO");
        title = QStringLiteral("    股东数据管理");
        tile = 6;
    }
    g_appConfig->currentFormName = className;
    PageContext context{tabWidget, belongsPlate, fundProduct, holderDataImported, this};
    QWidget *page = PageRegistry::createPage(className, context);
    makeConnections(page, className);
    installAsTabZero(page, title);
    centerWindow->navgationBar()->setButtonChecked(tile);
}

// Puts the page in front as tab 0 and removes the page that was tab 0 before; secondary
// tabs keep their places.
void MainWindow::installAsTabZero(QWidget *page, const QString &title)
{
    // Counted before the insertion, to know whether a page has to go. With tabs A and B, inserting
    // N gives N, A, B; before is 2, so index 1 (A) is removed and N, B remain. In an empty widget
    // before is 0 and nothing is removed.
    const int before = tabWidget->count();
    // Inserting, selecting and removing can each emit currentChanged; while the flag is set
    // doRefresh ignores it, so a half-finished swap refreshes no page. The old value comes back
    // when the function returns.
    const QScopedValueRollback<bool> installing(installingTabZero, true);
    tabWidget->insertTab(0, page, title);
    // Looks up the tab bar by the object name Qt gives it inside a QTabWidget. The home page
    // cannot be closed, so its close button is hidden; tabClose refuses index 0 as well.
    if (QTabBar *bar = tabWidget->findChild<QTabBar *>(QStringLiteral("qt_tabwidget_tabbar"))) {
        if (QWidget *close = bar->tabButton(0, QTabBar::RightSide))
            close->hide();
    }
    // Needed because inserting before the current tab keeps the old page current.
    tabWidget->setCurrentIndex(0);
    if (before > 0) {
        QWidget *old = tabWidget->widget(1);
        // removeTab only takes the page out of the widget; deleting it is a separate step. It is
        // put off with deleteLater because the old page may itself have started this swap, as with
        // sendPersonCenter(), and would otherwise be destroyed while its signal is still being
        // delivered.
        tabWidget->removeTab(1);
        if (old)
            old->deleteLater();
    }
}

// Runs for each newly created page, since its connections vanish with the page it replaces. For
// orgHolderAnalyzeFormLO the direction is reversed: the window is the sender and the page listens.
// A class not named here gets no connections.
void MainWindow::makeConnections(QWidget *page, const QString &className)
{
    if (className == QLatin1String("holderDataManageFormLO")) {
        connectByName(page, "sendPersonCenter()", this, "showPersonCenter()");
        connectByName(page, "newHolderDataImportSignal()", this, "newHolderDataImportSlot()");
        connectByName(page, "updateMatePicSignal()", this, "updateMatePicSlot()");
    } else if (className == QLatin1String("orgHolderAnalyzeFormLO")) {
        connectByName(this, "saveFundProductFinishedSignal()", page, "saveFundProductFinishedSlot()");
    } else if (className == QLatin1String("personalCenterFormLo")) {
        connectByName(page, "doExitToolFromPersonalCenter()", this, "exitMainWindow()");
    }
}

// The test for data comes before the page is created, so a refused page leaves tab 0 and
// currentFormName to the fallback. The selector signal is sent before the test and therefore takes
// effect even when there is no data.
void MainWindow::openHomePage(const HomePage &home)
{
    LOG_START("Param:%s", home.className.toUtf8().constData());
    if (home.enablesSelector)
        emit setABFlgComboBoxEnabledSignal(true);
    dbMainwindowLO query;
    bool ok = true;
    switch (home.test) {
    case DataTest::None: break;
    case DataTest::Holder: ok = query.getHolderDetailDatas() != 0; break;
    case DataTest::Credit: ok = query.getCreditDatas() != 0; break;
    // Either kind of data is enough; the credit query runs only when there are no holder details.
    case DataTest::HolderOrCredit: ok = query.getHolderDetailDatas() != 0 || query.getCreditDatas() != 0; break;
    }
    if (!ok) {
        noDataFallback(home.noDataCode);
        LOG_END("%s", "no data");
        return;
    }
    // The personal centre leaves the name alone, so currentFormName goes on naming the last data
    // page.
    if (home.className != QLatin1String("personalCenterFormLo"))
        g_appConfig->currentFormName = home.className;
    PageContext context{tabWidget, belongsPlate, fundProduct, holderDataImported, this};
    QWidget *page = PageRegistry::createPage(home.className, context);
    makeConnections(page, home.className);
    installAsTabZero(page, home.title);
    if (home.checkTile >= 0)
        centerWindow->navgationBar()->setButtonChecked(home.checkTile);
    LOG_END("%s", "");
}

// Ends on the data management page, where data can be brought in. That page uses DataTest::None,
// so its opening cannot fail the test and lead back here.
void MainWindow::noDataFallback(const QString &code)
{
    PromptRequest request;
    request.icon = PromptIcon::Information;
    request.code = code;
    request.parent = this;
    showMessage(request);
    // The clicked tile has checked itself, and the page opened next passes checkTile -1, so the
    // highlight is moved here.
    centerWindow->navgationBar()->setButtonChecked(6);
    doShareholderDataManagement();
}

void MainWindow::doLatestShareholderProfile()
{
    openHomePage({QStringLiteral("newHolderInfoFormLO"), QStringLiteral("    股东基本概况"), DataTest::Holder,
                  QStringLiteral("I0023"), true, -1});
}

void MainWindow::doLatestShareholderProfileAB()
{
    // With both share kinds and no stock code selected a message of its own is used when data is
    // missing; otherwise it is the usual I0023.
    const bool unionEmpty = g_appConfig->shareStructure == SHARE_STRUCTURE_AB && g_appConfig->currentStockCode.isEmpty();
    openHomePage({QStringLiteral("newHolderInfoFormLOForAB"), QStringLiteral("    股东基本概况（AB股）"), DataTest::Holder,
                  unionEmpty ? QStringLiteral("I0062") : QStringLiteral("I0023"), true, 1});
}

void MainWindow::doShareholdersComparisonAnalysis()
{
    openHomePage({QStringLiteral("holderCompareFormIO"), QStringLiteral("    股东对比分析"), DataTest::Holder,
                  QStringLiteral("I0023"), true, -1});
}

// The one caller that passes false for enablesSelector: the A/B selector keeps whatever state it
// had.
void MainWindow::doInstitutionalShareholderAnalysis()
{
    openHomePage({QStringLiteral("orgHolderAnalyzeFormLO"), QStringLiteral("    机构股东分析"), DataTest::Holder,
                  QStringLiteral("I0023"), false, -1});
}

void MainWindow::doCreditShareholdersAnalysis()
{
    openHomePage({QStringLiteral("creditAnalyzeFormLO"), QStringLiteral("     信用分析"), DataTest::Credit,
                  QStringLiteral("I0024"), true, -1});
}

void MainWindow::doShareholderInformationInquiry()
{
    openHomePage({QStringLiteral("holderSearchFormLO"), QStringLiteral("    股东信息查询"), DataTest::HolderOrCredit,
                  QStringLiteral("I0040"), true, -1});
}

void MainWindow::doShareholderDataManagement()
{
    openHomePage({QStringLiteral("holderDataManageFormLO"), QStringLiteral("    股东数据管理"), DataTest::None, QString(),
                  true, -1});
}

void MainWindow::personCenter()
{
    openHomePage({QStringLiteral("personalCenterFormLo"), QStringLiteral("    个人中心"), DataTest::None, QString(), true,
                  -1});
    // The personal centre is no tile's page: no tile stays highlighted over it.
    centerWindow->navgationBar()->setButtonChecked(-1);
}

// Index 0 is the home page and is never closed here. The range check also catches the -1 that Qt
// sends for a double click beside the tabs.
void MainWindow::tabClose(int index)
{
    LOG_START("Param:%d", index);
    if (index > 0 && index < tabWidget->count())
        closeTabOf(tabWidget, tabWidget->widget(index));
    LOG_END("%s", "");
}

void MainWindow::showTabContextMenu(const QPoint &point)
{
    if (point.isNull())
        return;
    // Kept in a member because popup() returns at once and menuCloseTab runs later. Beside the
    // tabs tabAt gives -1, which tabClose ignores.
    contextTabIndex = tabWidget->tabBar()->tabAt(point);
    if (contextTabIndex == 0)
        return;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QString::fromUtf8(kTabMenuStyle));
    menu->addAction(QStringLiteral("关闭"), this, &MainWindow::menuCloseTab);
    menu->popup(tabWidget->tabBar()->mapToGlobal(point));
}

void MainWindow::menuCloseTab() { tabClose(contextTabIndex); }

// Ends the event loop without closing the window, so closeEvent asks nothing. The code becomes the
// result of exec(), by which main knows to start the program anew after endRun.
void MainWindow::exitMainWindow()
{
    LOG_PROCESS("%s", "exit with restart");
    qApp->exit(kRestartCode);
}

void MainWindow::doRefresh(int iNo)
{
    LOG_START("Param:%d", iNo);
    // currentChanged sends -1 when no tab is left.
    if (iNo < 0 || iNo >= tabWidget->count() || installingTabZero) {
        LOG_END("%s", "");
        return;
    }
    // Pages are recognised by their tab titles, so changing a title means changing it here too.
    // Trimming is needed because the home pages' titles begin with spaces: "    个人中心" is compared
    // as "个人中心". Secondary tabs are matched by the end of the title, tab 0 by the whole of it.
    const QString title = tabWidget->tabText(iNo).trimmed();
    QWidget *page = tabWidget->widget(iNo);
    if (iNo != 0 && title.endsWith(QStringLiteral("编辑明细")))
        invokeIfPresent(page, "doRefresh", "doRefresh()");
    else if (iNo != 0 && title.endsWith(QStringLiteral("股东信息")))
        invokeIfPresent(page, "refreshFocusState", "refreshFocusState()");
    else if (iNo == 0 && title == QStringLiteral("个人中心")) {
        // Not done through invokeIfPresent, because that passes no argument and doInit takes a
        // bool.
        if (hasMethod(page, "doInit(bool)"))
            QMetaObject::invokeMethod(page, "doInit", Q_ARG(bool, true));
    } else if (iNo == 0 && title == QStringLiteral("股东基本概况"))
        invokeIfPresent(page, "doRefreshGroupInfoFromHolderListForm", "doRefreshGroupInfoFromHolderListForm()");
    LOG_END("%s", "");
}

void MainWindow::showPersonCenter() { personCenter(); }
// Passes the product client's signal on as the window's own. Pages connect to the window, so they
// can be replaced without touching fundProduct.
void MainWindow::saveFundProductFinishedSlot() { emit saveFundProductFinishedSignal(); }
void MainWindow::newHolderDataImportSlot() { holderDataImported = true; }
void MainWindow::orgHolderAnalyzeShownSlot() { holderDataImported = false; }

// A repeated call does nothing, as the pointer is cleared. deleteLater lets a dialog that is still
// handling its own event finish first.
void MainWindow::onDownPellmeetDlgCloseSlot()
{
    if (meetingToolDialog) {
        meetingToolDialog->deleteLater();
        meetingToolDialog = nullptr;
    }
}

void MainWindow::mousePressEvent(QMouseEvent *event) { FMainWindow::mousePressEvent(event); }
void MainWindow::mouseReleaseEvent(QMouseEvent *event) { FMainWindow::mouseReleaseEvent(event); }
void MainWindow::mouseDoubleClickEvent(QMouseEvent *event) { FMainWindow::mouseDoubleClickEvent(event); }
void MainWindow::mouseMoveEvent(QMouseEvent *event) { FMainWindow::mouseMoveEvent(event); }
// This and the resize handler call QWidget directly, so what the base classes in between do for
// these events is passed over; the mouse handlers above go through FMainWindow.
void MainWindow::keyPressEvent(QKeyEvent *event) { QWidget::keyPressEvent(event); }
void MainWindow::resizeEvent(QResizeEvent *event) { QWidget::resizeEvent(event); }
void MainWindow::hideEvent(QHideEvent *event) { event->accept(); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The base handler accepts the event, so the answer below has the last word: only PROMPT_OK
    // lets the window close, and any other result, including the default cancel, keeps it open.
    QWidget::closeEvent(event);
    PromptRequest request;
    request.icon = PromptIcon::Question;
    request.code = QStringLiteral("Q0009");
    request.arg1 = QStringLiteral("股东分析");
    request.withCancel = true;
    request.cancelIsDefault = true;
    request.parent = this;
    if (showMessage(request) == PROMPT_OK)
        event->accept();
    else
        event->ignore();
}
