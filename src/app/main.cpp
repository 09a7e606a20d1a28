// Program entry: application state, crash reports, the one-copy guard, the log, the update
// check, the two database connections, the style sheet, the login and the main window.
#include "forms/builtinpages.h"
#include "app/endofrun.h"
#include "app/mainwindow.h"
#include "app/stylesheet.h"
#include "app/qttranslations.h"
#include "app/startupcheck.h"
#include "app/widgetprompthandler.h"
#include "common/AppConfig.h"
#include "common/FontSetup.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/Restart.h"
#include "common/SingleInstance.h"
#include "common/constants.h"
#include "forms/login/loginformforv2.h"
#include "InterfaceHttps/companydatabase.h"
#include "framer/windowguards.h"
#include "platform/crash/crashhandler.h"
#include "platform/files/writecause.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>

namespace lumo { const char *buildNumber(); }
void lumoInitResources();

namespace {

const char kInstanceKey[] = "LumoAnalyze";
const int kRestartCode = MainWindow::kRestartCode;
// The run ended because the installation's login.ini cannot be used, or because the one-copy
// guard's lock cannot be made.
const int kUnusableInstallationCode = 1;
// The run ended because the program could not start anew after a log out.
const int kRestartFailedCode = 2;

// The one-copy guard's lock file cannot be made: which file, and why.
void reportUnusableInstanceLock(const QString &path)
{
    PromptRequest request;
    request.icon = PromptIcon::Critical;
    request.code = QStringLiteral("E0135");
    request.text = getMessageText(request.code) + QLatin1Char('\n')
                   + writecause::userText(writecause::diagnose(path), path);
    showMessage(request);
}

// A crash report left by an earlier run is announced once, at the next start.
void announceCrashReports(const QString &logFolder)
{
    const QStringList dumps = crash::findUnreportedCrashDumps(logFolder);
    if (dumps.isEmpty())
        return;
    LOG_PROCESS("Error:%s", dumps.join(QLatin1Char(',')).toLocal8Bit().constData());
    PromptRequest request;
    request.icon = PromptIcon::Critical;
    request.code = QStringLiteral("E0061");
    request.title = QStringLiteral("错误报告");
    request.text = QStringLiteral("<div> %1</div>").arg(getMessageText(QStringLiteral("E0061")).toHtmlEscaped());
    request.richText = true;
    showMessage(request);
}

// The main window of the program; its event loop's return value ends the run.
int runMainWindow(QApplication &app)
{
    registerBuiltInPages();
    MainWindow *window = MainWindow::getInstance();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // A log out starts the program anew from what it was started with (QApplication takes
    // its own arguments out of argv).
    restart::rememberStart(argc, argv);
    // Installation files (login.ini, msg.ini, dat/, the chart pages) are read from the
    // executable's folder (getInstallFolderPath), wherever the program was started from.
    g_appConfig = new AppConfig;
    g_appConfig->loadAppConfig();
    // Before any font is looked up and before the chart pages' browser processes start.
    useInstalledFontConfig();

    QApplication::setAttribute(g_appConfig->highDpi ? Qt::AA_EnableHighDpiScaling : Qt::AA_DisableHighDpiScaling, true);
    auto *app = new QApplication(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    installQtTranslations(app);
    lumoInitResources();
    framer::installWindowGuards(app);
    WidgetPromptHandler prompts;
    setPromptHandler(&prompts);

    const QString logFolder = getLogFolderPath();
    QDir().mkpath(logFolder);
    crash::installCrashHandler(logFolder);

    QString unusableLock;
    const int instance = checkSingleInstance(kInstanceKey, &unusableLock);
    if (instance < 0) {
        if (instance == -1)
            showInformation(QStringLiteral("I0022"));
        else
            reportUnusableInstanceLock(unusableLock);
        setPromptHandler(nullptr);
        delete app;
        return instance == -1 ? -1 : kUnusableInstallationCode;
    }

    Logger *logger = Logger::instance();
    logger->setLogDir(logFolder);
    logger->setLevel(0);
    LOG_PROCESS("=========================");
    LOG_PROCESS("启动 股东分析工具：v%s(%s)", g_appConfig->version.toLocal8Bit().constData(), lumo::buildNumber());
    LOG_PROCESS("=========================");
    // Without its service addresses the program cannot log in: it says which file is at fault
    // and ends, before anything is asked of the network.
    if (reportUnusableLoginIni(*g_appConfig)) {
        setPromptHandler(nullptr);
        delete app;
        return kUnusableInstallationCode;
    }
    announceCrashReports(logFolder);
    // What runs of this user that were killed left in the temporary folder (an unpacked
    // register among it) goes; what a running copy uses stays.
    removeLeftTempFolders();

    // The saved proxy holds from the first request on.
    startup::checkForUpdate();

    g_workDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("work"));
    g_templateDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("template"));
    const QString templatePath = companydb::templateFilePath();
    g_templateDb.setDatabaseName(templatePath);
    // Opening a missing file would create an empty template; the login reports a missing one.
    if (QFileInfo::exists(templatePath))
        g_templateDb.open();

    applyStyleSheet(QStringLiteral(":/qss/qss/zodi.qss"));

    int result = 0;
    bool startAnew = false;
    {
        loginFormForV2 login;
        if (login.exec() == QDialog::Accepted) {
            result = runMainWindow(*app);
            startAnew = result == kRestartCode;
        }
    }
    // The run is over (the login closed, a quit, a log out): the windows, and with them the chart
    // pages, go before the database connections and the application object.
    endRun(app);
    if (startAnew) {
        // The same process goes on with a new login, so that whoever started the program waits
        // for it; the one-copy locks stay with it.
        LOG_PROCESS("%s", "restart");
        QString why;
        restart::replaceProcess(&why);
        LOG_PROCESS("Error:restart failed: %s", why.toLocal8Bit().constData());
        return kRestartFailedCode;
    }
    return result;
}
