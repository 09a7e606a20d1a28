#pragma once
// The one application-state object of the process: installation settings from login.ini,
// the user's display setting, and the login state (who is logged in, which company and
// which share class is being viewed). Reached through g_appConfig; every query binds
// currentStockCode as ":stockCode".
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class AppConfig
{
public:
    AppConfig();

    // readLoginIni, then resetAppConfig, then clears the update announcement.
    void loadAppConfig();
    // Clears the login and company members (see the .cpp for exactly which).
    void resetAppConfig();
    // Reads "login.ini" from the working directory and "LumoAnalyze.cfg" from the
    // user's settings folder.
    void readLoginIni();
    // Same, with explicit file paths (tests, and the demo run's private folder).
    void readLoginIni(const QString &loginIniPath, const QString &settingsPath);

    QString userName;
    QString productTitle;
    QString version;
    QString cloudApiUrl;
    QString identityApiUrl;
    QString homepageUrl;
    QString weiboUrl;
    QString helpCenterUrl;
    QString updateDownloadUrl;
    QString updateExeName;
    QString installerPageUrl;
    QString customerServiceUrl;
    QString companyCode;
    QString companyName;
    QString companyShortName;
    QString listedCode;           // security code the company-information reply names
    QStringList formerShortNames; // earlier short names of the company
    QString companyServiceUrl;
    QString personId;
    QString personName;
    QString accessToken;
    QString refreshToken;
    QString equityNum;
    QString belongsPlate;
    QString ipoFlag;
    QMap<QString, QStringList> specialCompanyMap;
    int maxHolderCount = 100000000;
    QString passwordHash;
    bool phoneLogin = false;
    QString phoneNumber;
    bool highDpi = true;
    QString aShareCode;
    QString aShareName;
    QString aShareCount;
    QStringList aShareNames;
    QString bShareCode;
    QString bShareName;
    QString bShareCount;
    QStringList bShareNames;
    QString shareStructure;
    QString currentStockCode;
    QString currentStockName;
    QString currentShareCount;
    QStringList currentNames;
    QString updateVersion;
    QString updateNotes;
    QString currentFormName;
    QMap<QString, QList<QPair<QString, QString>>> searchOptionMap;

    // Installer digest (lower-case SHA-256 hex) that a downloaded update must match;
    // login.ini "/INTENET/DOWNLOAD_SHA256". Empty means no installer is ever started.
    QString updateSha256;
};

// Set once by main (and by tests) and never changed afterwards.
extern AppConfig *g_appConfig;
