#pragma once
// The per-user proxy file (Documents + "/LumoAnalyze Files/Setting/netProxy", INI, UTF-8)
// and the application-wide proxy applied from it. Passwords are kept only in the protected
// form: lower-case hex of the bytes sealed for this user.
#include <QString>
#include <QStringList>

struct QCOM_ProxyInfoItem
{
    QString host;
    QString port;
    QString userName;
    QString password;
};

class ProxySettings
{
public:
    static const QString NoProxy;      // "不使用代理"
    static const QString HttpProxy;    // "HTTP代理"
    static const QString Socks5Proxy;  // "SOCKS5代理"
    static const QString SystemProxy;  // "使用浏览器设置"

    static QString filePath();
    static QStringList defaultTypeNames();

    // Reads the file; a missing or empty file gives the defaults (and false). Never writes.
    bool read(const QString &path = filePath());
    // Writes the selected type and the group of the selected proxy kind (the other group
    // stays as it is); the list of type names only when the file is new or empty. The file is
    // private to the user (mode 0600). False when it cannot be written.
    bool save(const QString &path = filePath()) const;

    // Applies the application-wide proxy for the selected type. Returns whether a proxy is
    // now in use; *changed tells whether anything was set (unknown names change nothing).
    bool apply(bool *changed = nullptr) const;

    // Reads the user's file and applies what it selects, as the program does from its start
    // on, so that the first request of a run (the version check) goes the way every later one
    // does. A missing or empty file selects nothing and changes nothing. *inUse: whether a
    // proxy is now in use; returns whether anything was set.
    static bool applySaved(bool *inUse = nullptr, const QString &path = filePath());

    QStringList typeNames;
    QString selectedType;
    QCOM_ProxyInfoItem http;
    QCOM_ProxyInfoItem socks5;
};
