/*
 * Keeps the user's proxy choice in step between an INI file, the fields of a ProxySettings and
 * Qt's application-wide proxy. read() fills the fields, save() writes back the chosen type with
 * its group, and apply() turns the choice into a QNetworkProxy; applySaved() runs read() and
 * apply() in one go. The choice travels as text: the same four names stand in the file, in
 * selectedType and in the comparisons of apply(), and a name outside them sets nothing.
 */
#include "proxysettings.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "platform/secrets/secretstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

// These texts are data as well as labels: they are stored as /PROXY/TYPE and compared whole. A
// changed wording would turn the choice in existing files into an unknown name.
const QString ProxySettings::NoProxy = QStringLiteral("不使用代理");
const QString ProxySettings::HttpProxy = QStringLiteral("HTTP代理");
const QString ProxySettings::Socks5Proxy = QStringLiteral("SOCKS5代理");
const QString ProxySettings::SystemProxy = QStringLiteral("使用浏览器设置");

QString ProxySettings::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
           + QStringLiteral("/LumoAnalyze Files/Setting/netProxy");
}

QStringList ProxySettings::defaultTypeNames()
{
    return {NoProxy, HttpProxy, Socks5Proxy, SystemProxy};
}

bool ProxySettings::read(const QString &path)
{
    // Defaults go in first, so an early return leaves usable fields and nothing of an earlier read
    // stays. Port 1080 stands for a missing or empty file alone: readGroup overwrites it, with an
    // empty text where the file has no PORT.
    typeNames = defaultTypeNames();
    selectedType = NoProxy;
    http = QCOM_ProxyInfoItem();
    socks5 = QCOM_ProxyInfoItem();
    socks5.port = QStringLiteral("1080");
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0)
        return false;
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    QStringList names;
    // A missing or unreadable count is 0, and typeNames then ends up empty, not with the defaults.
    const int count = ini.value(QStringLiteral("/TYPE/COUNT")).toString().toInt();
    for (int i = 1; i <= count; ++i) {
        const QString name = ini.value(QStringLiteral("/TYPE/TYPE_%1").arg(i)).toString();
        if (!name.isEmpty())
            names.append(name);
    }
    typeNames = names;
    selectedType = ini.value(QStringLiteral("/PROXY/TYPE")).toString();
    auto readGroup = [&ini](const QString &group, QCOM_ProxyInfoItem *item) {
        item->host = ini.value(QLatin1Char('/') + group + QStringLiteral("/HOST")).toString();
        item->port = ini.value(QLatin1Char('/') + group + QStringLiteral("/PORT")).toString();
        item->userName = ini.value(QLatin1Char('/') + group + QStringLiteral("/USER")).toString();
        item->password = secrets::unprotectFromHex(ini.value(QLatin1Char('/') + group + QStringLiteral("/PW")).toString());
    };
    readGroup(QStringLiteral("HTTP"), &http);
    readGroup(QStringLiteral("SOCKS5"), &socks5);
    return true;
}

bool ProxySettings::save(const QString &path) const
{
    const QFileInfo info(path);
    const bool fresh = !info.exists() || info.size() == 0;
    QDir().mkpath(info.absolutePath());
    {
        // Created private before anything is written into it.
        QFile f(path);
        // ReadWrite creates a missing file but does not cut an existing one, whose other group
        // must survive. The block closes the file before QSettings opens it.
        if (!f.open(QIODevice::ReadWrite))
            return false;
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    if (fresh) {
        const QStringList names = defaultTypeNames();
        ini.setValue(QStringLiteral("/TYPE/COUNT"), QString::number(names.size()));
        for (int i = 0; i < names.size(); ++i)
            ini.setValue(QStringLiteral("/TYPE/TYPE_%1").arg(i + 1), names.at(i));
    }
    ini.setValue(QStringLiteral("/PROXY/TYPE"), selectedType);
    auto writeGroup = [&ini](const QString &group, const QCOM_ProxyInfoItem &item) {
        ini.setValue(QLatin1Char('/') + group + QStringLiteral("/HOST"), item.host);
        ini.setValue(QLatin1Char('/') + group + QStringLiteral("/PORT"), item.port);
        ini.setValue(QLatin1Char('/') + group + QStringLiteral("/USER"), item.userName);
        ini.setValue(QLatin1Char('/') + group + QStringLiteral("/PW"), secrets::protectToHex(item.password));
    };
    // With no proxy or the system's selected, neither group is written, so hosts entered earlier
    // outlast the switch.
    if (selectedType == HttpProxy)
        writeGroup(QStringLiteral("HTTP"), http);
    else if (selectedType == Socks5Proxy)
        writeGroup(QStringLiteral("SOCKS5"), socks5);
    // Forces the write now, so that status() below can tell of it. The rights are set again
    // because QSettings may put a new file in place of the old.
    ini.sync();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ini.status() == QSettings::NoError;
}

bool ProxySettings::apply(bool *changed) const
{
    if (changed)
        *changed = true;
    auto proxyOf = [](QNetworkProxy::ProxyType type, const QCOM_ProxyInfoItem &item) {
        QNetworkProxy proxy(type, item.host, quint16(item.port.toUInt()));
        if (!item.userName.isEmpty())
            proxy.setUser(item.userName);
        if (!item.password.isEmpty())
            proxy.setPassword(item.password);
        return proxy;
    };
    if (selectedType == NoProxy) {
        // An explicit NoProxy sends requests direct. The result is false while *changed stays
        // true, which tells this case from an unknown name.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return false;
    }
    if (selectedType == HttpProxy) {
        QNetworkProxy::setApplicationProxy(proxyOf(QNetworkProxy::HttpProxy, http));
        return true;
    }
    if (selectedType == Socks5Proxy) {
        QNetworkProxy::setApplicationProxy(proxyOf(QNetworkProxy::Socks5Proxy, socks5));
        return true;
    }
    if (selectedType == SystemProxy) {
        // Asked once, for the https scheme without a host; later changes of the system's settings
        // count from the next apply().
        const QList<QNetworkProxy> found = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(QStringLiteral("https://"))));
        if (!found.isEmpty()) {
            QNetworkProxy::setApplicationProxy(found.first());
            return true;
        }
    }
    if (changed)
        *changed = false;
    return false;
}

bool ProxySettings::applySaved(bool *inUse, const QString &path)
{
    // read() leaves NoProxy selected when it fails, and applying that would replace the current
    // proxy, hence the clearing below.
    ProxySettings settings;
    // No file: nothing is selected, so nothing is applied.
    if (!settings.read(path))
        settings.selectedType.clear();
    bool changed = false;
    const bool used = settings.apply(&changed);
    // Without a change *inUse keeps the caller's value.
    if (changed && inUse)
        *inUse = used;
    if (changed)
        LOG_PROCESS("Proxy:%s", used ? settings.selectedType.toUtf8().constData() : "none");
    return changed;
}
