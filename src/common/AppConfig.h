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
    // Reads "login.ini" from the installation folder and "LumoAnalyze.cfg" from the user's
    // settings folder.
    void readLoginIni();
    // Same, with explicit file paths (tests, and the demo run's private folder).
    // A login.ini that cannot be read, or that lacks a key the program cannot run without (the
    // two service addresses and the version; a value that is clearly cut counts as missing),
    // leaves those members empty and names the cause in loginIniFault; the other keys are
    // optional and take their defaults.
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

    // The login.ini last read (absolute path) and why it cannot be used; the cause is empty
    // when the file holds what the program needs.
    QString loginIniPath;
    QString loginIniFault;

    // Installer digest (lower-case SHA-256 hex) that a downloaded update must match;
    // login.ini "/INTENET/DOWNLOAD_SHA256". Empty means no installer is ever started.
    QString updateSha256;
};

// When login.ini cannot be used: tells the user ("E0129", with the file's path and the cause)
// and the log, and returns true. Without its service addresses the program cannot log in, so
// the start-up ends then; nothing has been asked of the service by then.
bool reportUnusableLoginIni(const AppConfig &config);

// Set once by main (and by tests) and never changed afterwards.
extern AppConfig *g_appConfig;
