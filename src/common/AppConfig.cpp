#include "AppConfig.h"

#include "Paths.h"
#include "constants.h"

#include <QSettings>
#include <QStandardPaths>

AppConfig *g_appConfig = nullptr;

namespace {

// The service runs on this machine by default (the local service emulator's port).
const char *const kServiceHost = "http://127.0.0.1:47310";

QString readText(QSettings &ini, const char *key, const QString &fallback)
{
    const QString value = ini.value(QLatin1String(key)).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

} // namespace

AppConfig::AppConfig() = default;

void AppConfig::loadAppConfig()
{
    readLoginIni();
    resetAppConfig();
    updateVersion.clear();
    updateNotes.clear();
}

void AppConfig::resetAppConfig()
{
    for (QString *s : {&companyCode, &companyName, &companyShortName, &companyServiceUrl, &personId,
                       &personName, &accessToken, &refreshToken, &equityNum, &belongsPlate, &passwordHash,
                       &phoneNumber, &aShareCode, &aShareName, &aShareCount, &bShareCode, &bShareName,
                       &bShareCount, &shareStructure, &currentStockCode, &currentStockName, &currentShareCount})
        s->clear();
    phoneLogin = false;
}

void AppConfig::readLoginIni()
{
    readLoginIni(installFilePath(QStringLiteral("login.ini")),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + SETTINGS_FILE_PATH);
}

void AppConfig::readLoginIni(const QString &loginIniPath, const QString &settingsPath)
{
    const QString host = QLatin1String(kServiceHost);
    QSettings ini(loginIniPath, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");

    bool ok = false;
    const int maxCount = ini.value(QStringLiteral("/COMPANY/MAX_COUNT")).toString().trimmed().toInt(&ok);
    maxHolderCount = (ok && maxCount != 0) ? maxCount : 100000000;

    productTitle = readText(ini, "/VERSION/COMPANY", QStringLiteral("Lumo股东分析系统"));
    version = readText(ini, "/VERSION/NO", QStringLiteral("1.0"));
    cloudApiUrl = readText(ini, "/AUTHORIZATION/URL", host + "/capital-cloud-api/");
    identityApiUrl = readText(ini, "/AUTHORIZATION_IDM/URL", host + "/capital-idm/");
    homepageUrl = readText(ini, "/INTENET/HOMEPAGE_URL", host + "/");
    weiboUrl = readText(ini, "/INTENET/WEIBO_URL", host + "/weibo");
    updateDownloadUrl = readText(ini, "/INTENET/DOWNLOAD_URL",
                                 host + "/anaylzeupdate/LumoAnaylze_Windows_UpdateInstaller.zip");
    updateExeName = readText(ini, "/INTENET/EXE_NAME", QStringLiteral("LumoAnaylze_Windows_UpdateInstaller.exe"));
    helpCenterUrl = readText(ini, "/INTENET/HELPCENTER_URL", host + "/index.php?s=/2&page_id=45");
    installerPageUrl = readText(ini, "/INTENET/INSTALLER_URL", host + "/analyze.html");
    customerServiceUrl = readText(ini, "/INTENET/CUSTOMER_SERVICE_URL", host + "/customer-service.html");
    updateSha256 = ini.value(QStringLiteral("/INTENET/DOWNLOAD_SHA256")).toString().trimmed().toLower();

    QSettings cfg(settingsPath, QSettings::IniFormat);
    cfg.setIniCodec("UTF-8");
    highDpi = cfg.value(QStringLiteral("HighDpi"), true).toBool();
}
