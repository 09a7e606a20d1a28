// The settings-menu actions, the label slots, the meeting tool and the share-class switch of
// the main window.
#include "app/mainwindow.h"

#include "app/centerwindow.h"
#include "app/dialogrunner.h"
#include "app/meetingtool.h"
#include "app/pageregistry.h"
#include "app/settingmenu.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbmainwindowlo.h"
#include "forms/login/checkupdatepopform.h"
#include "forms/settings/dialogcustomerservice.h"
#include "forms/settings/settingsgeneral.h"
#include "framer/ftitlebar.h"
#include "InterfaceHttps/lumoversionhttp.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

namespace {
// A usage event of the menu, stored with every other click for the usage upload.
void recordUsage(const char *event) { ClickRecorder click(QString::fromUtf8(event)); }

void showUnavailable(QWidget *parent)
{
    PromptRequest request;
    request.icon = PromptIcon::Information;
    request.text = QStringLiteral("此功能尚未提供");
    request.parent = parent;
    showMessage(request);
}
} // namespace

void MainWindow::setting()
{
    LOG_START("%s", "");
    settingMenu->actionMap().value(QStringLiteral("setting"))->setEnabled(false);
    recordUsage("系统设置");
    auto *dialog = new SettingsGeneral(this);
    connect(dialog, &QObject::destroyed, this, &MainWindow::closeSettingDialog);
    runDialog(*dialog);
    LOG_END("%s", "");
}

void MainWindow::help()
{
    LOG_START("%s", "");
    recordUsage("系统帮助");
    openUrl(QUrl(g_appConfig->helpCenterUrl));
    LOG_END("%s", "");
}

void MainWindow::online()
{
    LOG_START("%s", "");
    settingMenu->actionMap().value(QStringLiteral("online"))->setEnabled(false);
    recordUsage("在线咨询");
    auto *dialog = new DialogCustomerService(nullptr);
    connect(dialog, &QObject::destroyed, this, &MainWindow::closeCustomerServiceDialog);
    dialog->show();
    LOG_END("%s", "");
}

void MainWindow::closeSettingDialog() { settingMenu->actionMap().value(QStringLiteral("setting"))->setEnabled(true); }
void MainWindow::closeUpdateDialog() { settingMenu->actionMap().value(QStringLiteral("update"))->setEnabled(true); }
void MainWindow::closeCustomerServiceDialog()
{
    settingMenu->actionMap().value(QStringLiteral("online"))->setEnabled(true);
}

void MainWindow::update()
{
    LOG_START("%s", "");
    sendGetVersionInfoRequest();
    LOG_END("%s", "");
}

void MainWindow::sendGetVersionInfoRequest()
{
    LOG_START("%s", "");
    versionReply = versioncheck::post(networkManager);
    connect(versionReply, &QNetworkReply::finished, this, &MainWindow::getVersionInfoReply);
    LOG_END("%s", "");
}

bool MainWindow::parseVersionReply(const QByteArray &body, QString *version, QString *notes)
{
    const versioncheck::Answer answer = versioncheck::readBody(body);
    *version = answer.version;
    *notes = answer.notes;
    return answer.ok();
}

void MainWindow::getVersionInfoReply()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    const versioncheck::Answer answer = versioncheck::readAnswer(reply);
    if (!answer.ok()) {
        // The service could not be asked, or answered badly: that is said, never "已经是最新版本".
        LOG_PROCESS("取得版本情报应答错误：%s,%s", reply->errorString().toUtf8().constData(),
                    reply->url().toEncoded().constData());
        const service::FailureMessage m = service::failureMessage(answer.failure);
        showMessage(m.code.startsWith(QLatin1Char('E')) ? PromptIcon::Critical : PromptIcon::Information, m.code,
                    m.arg1, m.arg2, this);
        return;
    }
    LOG_PROCESS("%s", answer.version.isEmpty() ? "UpdateManager: no new version exist" : "UpdateManager: new version exist");
    QAction *action = settingMenu->actionMap().value(QStringLiteral("update"));
    action->setEnabled(false);
    // No parent widget (a page's sheet would cascade into it), but the main window's own
    // transient: it stays above the window it blocks, so 更新版本 is never left greyed out
    // behind it.
    auto *dialog = new CheckUpdatePopForm(answer.version, answer.notes, nullptr);
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QObject::destroyed, this, &MainWindow::closeUpdateDialog);
    dialog->winId();
    if (QWindow *own = window()->windowHandle())
        dialog->windowHandle()->setTransientParent(own);
    dialog->show();
}

bool MainWindow::currentClassIsAOrB() const
{
    const QString &code = g_appConfig->currentStockCode;
    return !code.isEmpty() && (code == g_appConfig->aShareCode || code == g_appConfig->bShareCode);
}

void MainWindow::updateMatePicSlot()
{
    LOG_START("%s", "");
    QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    FTitleBar *bar = titleBar();
    disconnect(bar->mateLabelButton(), &QToolButton::clicked, this, &MainWindow::showMateHolderLabelPopForm);
    connect(bar->mateLabelButton(), &QToolButton::clicked, this, &MainWindow::showMateHolderLabelPopForm);
    const QString &code = g_appConfig->currentStockCode;
    const bool isA = !code.isEmpty() && code == g_appConfig->aShareCode;
    const bool isB = !isA && !code.isEmpty() && code == g_appConfig->bShareCode;
    if (isA || isB) {
        bar->setMateLabelVisible(true);
        bar->setSplitLineVisible(true);
        bar->setNewPicVisible(false);
        const int flag = settings.value(isA ? QStringLiteral("HolderLabel/MateFlgForA")
                                            : QStringLiteral("HolderLabel/MateFlgForB"),
                                        1)
                             .toInt();
        const QString tip = flag != 0 ? (isA ? QStringLiteral("执行[A股]股东行为分析及标签匹配！")
                                             : QStringLiteral("执行[B股]股东行为分析及标签匹配！"))
                                      : QString();
        bar->setMateLabelState(QStringLiteral("股东行为特征分析"), tip, flag != 0);
    } else {
        bar->setMateLabelVisible(false);
        bar->setSplitLineVisible(false);
        bar->setNewPicVisible(false);
    }
    LOG_END("%s", "");
}

void MainWindow::showMateHolderLabelPopForm()
{
    LOG_START("%s", "");
    QDialog *dialog = PageRegistry::createDialog(QStringLiteral("mateHolderLabelPopForm"), nullptr, 0);
    if (!dialog) {
        showUnavailable(this);
        LOG_END("%s", "unavailable");
        return;
    }
    connect(dialog, SIGNAL(showLabelDefineSignal(QWidget *)), this, SLOT(callLabelDefineFromPopFormSlot(QWidget *)));
    const int result = runDialog(*dialog);
    if (!dialog->testAttribute(Qt::WA_DeleteOnClose))
        dialog->deleteLater();
    if (result != QDialog::Accepted) {
        LOG_END("%s", "");
        return;
    }
    titleBar()->setMateLabelState(QStringLiteral("股东行为特征分析"), QString(), false);
    refreshLabelledPages(true);
    LOG_END("%s", "");
}

void MainWindow::refreshLabelledPages(bool includeHolderTabs)
{
    if (!currentClassIsAOrB())
        return;
    for (int i = 0; i < tabWidget->count(); ++i) {
        const QString title = tabWidget->tabText(i).trimmed();
        QWidget *page = tabWidget->widget(i);
        if (i == 0 && title == QStringLiteral("股东基本概况"))
            QMetaObject::invokeMethod(page, "sendRefreshHolderListSignal");
        else if (i == 0 && title == QStringLiteral("股东信息查询"))
            QMetaObject::invokeMethod(page, "doRefreshHolderListSignal");
        else if (includeHolderTabs && i > 0 && title.endsWith(QStringLiteral("股东信息")))
            QMetaObject::invokeMethod(page, "refreshBaseInfo");
    }
}

void MainWindow::saveLabelSlot() { refreshLabelledPages(false); }

void MainWindow::callLabelDefineFromMenuSlot() { labelDefine(1, this); }

void MainWindow::callLabelDefineFromPopFormSlot(QWidget *parent) { labelDefine(2, parent); }

void MainWindow::labelDefine(int source, QWidget *parent)
{
    LOG_START("Param:%d", source);
    recordUsage("标签定义");
    const dbhealth::ReadWatch reading;
    QDialog *dialog = PageRegistry::createDialog(QStringLiteral("labelDefinePopForm"), parent, source);
    if (!dialog) {
        showUnavailable(parent);
        LOG_END("%s", "unavailable");
        return;
    }
    if (reading.failed()) {
        // The labels could not be read: no editor over none of them (the failure is told).
        delete dialog;
        LOG_END("%s", "labels not read");
        return;
    }
    connect(dialog, SIGNAL(saveLabelSignal()), this, SLOT(saveLabelSlot()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    runDialog(*dialog);
    LOG_END("%s", "");
}

void MainWindow::doShareholderMeetingTools()
{
    LOG_START("%s", "");
    MeetingTool::Environment environment;
    environment.settingsFile = getSettingsFilePath();
    environment.openUrl = [](const QUrl &url) { return MainWindow::openUrl(url); };
    MeetingTool::launch(*g_appConfig, environment);
    LOG_END("%s", "");
}

void MainWindow::changeStockDistinguish(int cbxIndex)
{
    LOG_START("Param:%d", cbxIndex);
    while (tabWidget->count() > 0) {
        QWidget *page = tabWidget->widget(0);
        tabWidget->removeTab(0);
        if (page)
            page->deleteLater();
    }
    dbMainwindowLO query;
    const int rows = query.getHolderDetailDatas();

    AppConfig &c = *g_appConfig;
    QStringList tiles;
    if (cbxIndex == 0) {
        c.currentStockCode = c.aShareCode;
        c.currentStockName = c.aShareName;
        c.currentShareCount = c.aShareCount;
        c.currentNames = c.aShareNames;
        tiles << QStringLiteral("CreditShareholdersAnalysis");
    } else if (cbxIndex == 1) {
        c.currentStockCode = c.bShareCode;
        c.currentStockName = c.bShareName;
        c.currentShareCount = c.bShareCount;
        c.currentNames = c.bShareNames;
    } else {
        c.currentStockCode.clear();
        c.currentStockName.clear();
        c.currentShareCount.clear();
        c.currentNames = QStringList{QString()};
    }
    if (cbxIndex == 0 || cbxIndex == 1)
        tiles << QStringLiteral("InstitutionalShareholderAnalysis") << QStringLiteral("LatestShareholderProfile")
              << QStringLiteral("ShareholderDataManagement") << QStringLiteral("ShareholderInformationInquiry")
              << QStringLiteral("ShareholdersComparisonAnalysis");
    else
        tiles << QStringLiteral("LatestShareholderProfileAB") << QStringLiteral("ShareholderDataManagement");
    centerWindow->setVisibleTiles(tiles);
    titleBar()->userButton()->setEnabled(cbxIndex == 0 || cbxIndex == 1);

    const QString form = c.currentFormName;
    const bool ab = cbxIndex != 0 && cbxIndex != 1;
    if (rows == 0) {
        doShareholderDataManagement();
    } else if (form == QLatin1String("holderDataManageFormLO")) {
        doShareholderDataManagement();
    } else if (ab) {
        doLatestShareholderProfileAB();
    } else if (form == QLatin1String("newHolderInfoFormLO") || form == QLatin1String("newHolderInfoFormLOForAB")) {
        doLatestShareholderProfile();
    } else if (form == QLatin1String("holderCompareFormIO")) {
        doShareholdersComparisonAnalysis();
    } else if (form == QLatin1String("creditAnalyzeFormLO")) {
        if (cbxIndex == 1)
            doLatestShareholderProfile();
    } else if (form == QLatin1String("orgHolderAnalyzeFormLO")) {
        doInstitutionalShareholderAnalysis();
    } else if (form == QLatin1String("holderSearchFormLO")) {
        doShareholderInformationInquiry();
    }
    updateMatePicSlot();
    LOG_END("%s", "");
}
