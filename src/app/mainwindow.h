#pragma once
// The one top-level window after the login: title bar, navigation tiles and the tab widget
// in which every page opens. Tab 0 is the home page of the last tile and is never closed;
// pages open further tabs themselves, which are closed here.
#include "framer/fmainwindow.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <functional>

class CenterWindow;
class SettingMenu;
class WaitingSpinnerWidget;
class dbMainwindowLO;
class dbFundProductInfoTable;
class LumoFundProduct;
class LumoSharesChangeEvent;
class LumoStockPriceHttp;
class LumoTradMtMarginData;
class QNetworkReply;
class QTabWidget;
class QUrl;

class MainWindow : public FMainWindow
{
    Q_OBJECT
public:
    static MainWindow *getInstance();
    ~MainWindow() override;

    // Delay of the start work after construction (1500 ms); a negative value arms no timer
    // (tests run initMain themselves).
    static void setStartDelay(int milliseconds);
    // Whether the delayed start sends the fund-product lookup and the market-data downloads
    // (on by default; tests without a service turn it off).
    static void setStartupRequestsEnabled(bool enabled);
    // Opens web addresses (help centre, meeting-tool download page); tests replace it.
    static void setUrlOpener(const std::function<bool(const QUrl &)> &opener);
    static bool openUrl(const QUrl &url);

    static const int kRestartCode = 773;

    CenterWindow *centerWindowWidget() const { return centerWindow; }
    SettingMenu *settingsMenu() const { return settingMenu; }
    QTabWidget *tabs() const { return tabWidget; }
    bool isHolderDataImported() const { return holderDataImported; }

    // The update-check reply: the version text ("V" + first version) and the notes; false
    // when the body is not a JSON object (no dialog is shown then).
    static bool parseVersionReply(const QByteArray &body, QString *version, QString *notes);

signals:
    void saveFundProductFinishedSignal();
    void setABFlgComboBoxEnabledSignal(bool enabled);

public slots:
    void doLatestShareholderProfile();
    void doLatestShareholderProfileAB();
    void doShareholdersComparisonAnalysis();
    void doInstitutionalShareholderAnalysis();
    void doCreditShareholdersAnalysis();
    void doShareholderInformationInquiry();
    void doShareholderDataManagement();
    void personCenter();
    void doShareholderMeetingTools();
    void update();
    void help();
    void online();
    void setting();
    void updateMatePicSlot();
    void saveLabelSlot();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void tabClose(int index);
    void showTabContextMenu(const QPoint &point);
    void menuCloseTab();
    void exitMainWindow();
    void doRefresh(int iNo);
    void getVersionInfoReply();
    void showPersonCenter();
    void showMateHolderLabelPopForm();
    void closeUpdateDialog();
    void closeCustomerServiceDialog();
    void closeSettingDialog();
    void saveFundProductFinishedSlot();
    void newHolderDataImportSlot();
    void orgHolderAnalyzeShownSlot();
    void onDownPellmeetDlgCloseSlot();
    void initMain();
    void changeStockDistinguish(int cbxIndex);
    void callLabelDefineFromMenuSlot();
    void callLabelDefineFromPopFormSlot(QWidget *parent);
    // The title bar's standing note while the company database is marked damaged.
    void showDamageNote(bool damaged);

private:
    explicit MainWindow(QWidget *parent = nullptr);
    void initUI();
    void initConnect();
    void getFundProductInfo();
    void showInitForm();
    void sendGetVersionInfoRequest();
    void labelDefine(int source, QWidget *parent);

    struct HomePage;
    void openHomePage(const HomePage &page);
    void noDataFallback(const QString &code);
    void installAsTabZero(QWidget *page, const QString &title);
    void makeConnections(QWidget *page, const QString &className);
    void refreshLabelledPages(bool includeHolderTabs);
    bool currentClassIsAOrB() const;

    CenterWindow *centerWindow = nullptr;
    SettingMenu *settingMenu = nullptr;
    WaitingSpinnerWidget *spinner = nullptr;
    dbMainwindowLO *presenceQuery = nullptr;
    QTabWidget *tabWidget = nullptr;
    int contextTabIndex = 0;
    QString belongsPlate;
    QNetworkAccessManager networkManager;
    QNetworkReply *versionReply = nullptr;
    LumoFundProduct *fundProduct = nullptr;
    dbFundProductInfoTable *fundProductTable = nullptr;
    LumoStockPriceHttp *stockPriceClient = nullptr;
    LumoSharesChangeEvent *sharesChangeClient = nullptr;
    LumoTradMtMarginData *marginClient = nullptr;
    QObject *meetingToolDialog = nullptr;
    bool holderDataImported = true;
    // While a new page is put in front as tab 0: it has just read what it shows, so the change
    // of the current tab is no return to it (which reads its lists again).
    bool installingTabZero = false;
};
