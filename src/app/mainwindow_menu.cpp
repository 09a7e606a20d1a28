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
#include "DBSrc/dbmainwindowlo.h"
#include "forms/login/checkupdatepopform.h"
#include "forms/settings/dialogcustomerservice.h"
#include "forms/settings/settingsgeneral.h"
#include "framer/ftitlebar.h"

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
    QNetworkRequest request(QUrl(g_appConfig->cloudApiUrl + API_GET_LAST_VERSION));
    request.setRawHeader("Content-type", "application/x-www-form-urlencoded;charset=utf-8;");
    request.setRawHeader("Accept", "application/json;charset=utf-8;");
    versionReply = networkManager.post(request, QByteArray("version=") + g_appConfig->version.toUtf8());
    connect(versionReply, &QNetworkReply::finished, this, &MainWindow::getVersionInfoReply);
    LOG_END("%s", "");
}

bool MainWindow::parseVersionReply(const QByteArray &body, QString *version, QString *notes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull() || doc.isEmpty() || !doc.isObject())
        return false;
    const QJsonArray result = doc.object().value(QStringLiteral("result")).toArray();
    version->clear();
    notes->clear();
    for (const QJsonValue &value : result) {
        const QJsonObject entry = value.toObject();
        const QString v = entry.value(QStringLiteral("version")).toString();
        if (version->isEmpty() && notes->isEmpty())
            *version = QStringLiteral("V") + v;
        *notes += QStringLiteral("V") + v + QLatin1Char('\n') + entry.value(QStringLiteral("updateContent")).toString()
                  + QLatin1Char('\n');
    }
    return true;
}

void MainWindow::getVersionInfoReply()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    QString version, notes;
    bool show = true;
    if (reply->error() != QNetworkReply::NoError) {
        LOG_PROCESS("取得版本情报应答错误：%s,%s", reply->errorString().toUtf8().constData(),
                    reply->url().toEncoded().constData());
    } else {
        const QByteArray body = reply->readAll();
        QJsonParseError error;
        QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError) {
            LOG_PROCESS("%s", "UpdateManager: no new version exist");
            show = false;
        } else if (!parseVersionReply(body, &version, &notes)) {
            LOG_PROCESS("%s", "UpdateManager: new version exist");
            show = false;
        } else {
            LOG_PROCESS("%s", "UpdateManager: new version exist");
        }
    }
    if (show) {
        settingMenu->actionMap().value(QStringLiteral("update"))->setEnabled(false);
        auto *dialog = new CheckUpdatePopForm(version, notes, nullptr);
        dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QObject::destroyed, this, &MainWindow::closeUpdateDialog);
        dialog->show();
    }
    reply->deleteLater();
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
    QDialog *dialog = PageRegistry::createDialog(QStringLiteral("labelDefinePopForm"), parent, source);
    if (!dialog) {
        showUnavailable(parent);
        LOG_END("%s", "unavailable");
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
