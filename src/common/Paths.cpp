/*
 * Works out the file locations of the program, opens the company database and answers small
 * look-ups against g_appConfig. The data, log and settings paths are built as text on the
 * Documents folder and are not created by asking for them; openWorkDatabase creates the data
 * folder when it needs it. The database path depends on the company code in g_appConfig, so that
 * code has to be set before the database is opened. The install folder override and the last
 * screen height are the state kept here between calls.
 */
#include "Paths.h"

#include "AppConfig.h"
#include "CommonItems.h"
#include "Logger.h"
#include "constants.h"
#include "platform/files/tempfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlError>
#include <QStandardPaths>

#include <memory>

namespace {
int g_screenHeight = 768;

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A static inside the function exists from the first call on, whatever the order in which other
// globals are set up. The reference serves for reading and for setting.
QString &installFolderOverride()
{
    static QString path;
    return path;
}
} // namespace

QString getInstallFolderPath()
{
    if (!installFolderOverride().isEmpty())
        return installFolderOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (the start-up reads login.ini first): the same
    // answer, from the running executable itself.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return exe.isEmpty() ? QString() : QFileInfo(exe).absolutePath();
}

void setInstallFolderPath(const QString &path)
{
    // A relative path is fixed against the working directory of this moment, so a later change of
    // directory does not move the installation.
    installFolderOverride() = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

QString installFilePath(const QString &relative)
{
    return getInstallFolderPath() + QLatin1Char('/') + relative;
}

QString getDocumentsFolderPath()
{
    const QString folder = documentsFolder();
    QDir().mkpath(folder);
    return folder;
}

QString dialogStartFolder(const QString &remembered)
{
    const QString folder = remembered.trimmed();
    const QFileInfo info(folder);
    if (!folder.isEmpty() && info.isAbsolute() && info.isDir()) {
        // Canonical paths resolve symbolic links, so a link that leads into the installation is
        // recognised too. The added "/" keeps a neighbour apart: with "/opt/app" installed,
        // "/opt/app2" is not taken as inside it. The result keeps the path as remembered, with its
        // links.
        const QString canonical = info.canonicalFilePath();
        const QString install = QFileInfo(getInstallFolderPath()).canonicalFilePath();
        const bool inInstallation =
            !install.isEmpty() && (canonical == install || canonical.startsWith(install + QLatin1Char('/')));
        if (!canonical.isEmpty() && !inInstallation)
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return getDocumentsFolderPath();
}

QString getDataFolderPath()
{
    return documentsFolder() + QStringLiteral("/LumoAnalyze Files/");
}

QString getLogFolderPath()
{
    return documentsFolder() + QStringLiteral("/LumoAnalyze Logs/");
}

QString getSettingsFilePath()
{
    return documentsFolder() + SETTINGS_FILE_PATH;
}

QString getFilesRootPath()
{
    return getDataFolderPath() + QStringLiteral("FilesRoot/");
}

QString getTempFolderPath()
{
    // The login copies the report templates into it, the reports draw their pictures there.
    static TempFolder folder(QStringLiteral("LumoAnalyze-"));
    // Callers have to check for an empty result before they append a file name.
    return folder.isValid() ? folder.path() + QLatin1Char('/') : QString();
}

void removeLeftTempFolders()
{
    const int removed = tempfolder::removeLeft(QDir::tempPath());
    if (removed > 0)
        LOG_PROCESS("TempFoldersRemoved:%d", removed);
}

bool isValidCompanyCode(const QString &code)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{1,32}$"));
    return re.match(code).hasMatch();
}

QString getDatabaseFilePath()
{
    // Before the application state exists the code is empty, which fails the check like any
    // malformed code.
    const QString code = g_appConfig ? g_appConfig->companyCode : QString();
    if (!isValidCompanyCode(code))
        return QString();
    return getDataFolderPath() + DB_BASE_NAME + QLatin1Char('_') + code + QLatin1Char('.') + DB_SUFFIX;
}

bool openWorkDatabase()
{
    LOG_START("%s", "");
    // An open connection is kept without comparing its path with the current company code; to
    // switch companies, close it first.
    if (g_workDb.isOpen()) {
        LOG_END("Return:%s", "true");
        return true;
    }
    const QString path = getDatabaseFilePath();
    if (path.isEmpty()) {
        LOG_PROCESS("Error:%s", "invalid company code");
        LOG_END("Return:%s", "false");
        return false;
    }
    // The folder has to exist before the database file can be created in it, and the name has to
    // be set before open() to take effect.
    QDir().mkpath(getDataFolderPath());
    g_workDb.setDatabaseName(path);
    const bool ok = g_workDb.open();
    if (!ok)
        LOG_PROCESS("Error:%s %s", path.toLocal8Bit().constData(), g_workDb.lastError().text().toLocal8Bit().constData());
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

int pageRowCountForHeight(int availableHeight)
{
    // A height of 1400 gives 1100 / 30 = 36, plus 15 = 51, rounded down to 50. The initial 768
    // gives 30 and is lifted to 40.
    const int rows = (availableHeight - 300) / 30 + 15;
    return rows > 40 ? rows / 10 * 10 : 40;
}

int storedScreenHeight()
{
    return g_screenHeight;
}

int getPageRowCount()
{
    // The cast gives null without an application object or in a console program; the last stored
    // height then stays in use.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            g_screenHeight = screen->availableGeometry().height();
    }
    return pageRowCountForHeight(g_screenHeight);
}

QString getSpecialRelationCode(const QString &code)
{
    if (!g_appConfig)
        return code;
    const auto it = g_appConfig->specialCompanyMap.constFind(code);
    // The size check protects at(1): an entry with fewer than two fields falls back to the code
    // itself.
    if (it != g_appConfig->specialCompanyMap.constEnd() && it->size() > 1)
        return it->at(1);
    return code;
}

bool mapContainsKey(const QString &key, const QMap<QString, QStringList> &map)
{
    return map.contains(key);
}

QCOM_SearchConditionItem *resolveConditionNames(const QCOM_SearchConditionItem *condition)
{
    auto *result = new QCOM_SearchConditionItem;
    // The result is never null, so the caller deletes it in this case too.
    if (!condition)
        return result;
    result->id = condition->id;
    result->distinguish = condition->distinguish;
    const QStringList names = condition->searchCondition.split(QLatin1Char(','));
    const QList<QPair<QString, QString>> options =
        g_appConfig ? g_appConfig->searchOptionMap.value(condition->distinguish) : QList<QPair<QString, QString>>();
    QString codes;
    // Codes follow the order of the names: "A,B" with the options (1, A) and (2, B) gives "1;2;",
    // and the chop below removes the last separator. A name that matches no option is dropped
    // silently, and chopping an empty text does nothing.
    for (const QString &name : names) {
        for (const auto &option : options) {
            if (option.second == name)
                codes += option.first + QLatin1Char(';');
        }
    }
    codes.chop(1);
    result->searchCondition = codes;
    return result;
}
