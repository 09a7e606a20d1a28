/*
 * Fills the program's configuration from the installation's login.ini and the user's settings
 * file. The file is first checked as raw bytes, then parsed, and each value is taken with a
 * fallback or, for the version and the two service addresses, validated and left empty when it
 * does not pass. The first obstacle found is kept as text in loginIniFault instead of stopping the
 * load, so reportUnusableLoginIni has to be asked after loading whether the program can go on.
 */
#include "AppConfig.h"

#include "Logger.h"
#include "Paths.h"
#include "Prompt.h"
#include "constants.h"
#include "platform/files/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTextCodec>
#include <QUrl>

#include <memory>

// Has to be set before startup::checkForUpdate runs, which reads the update fields through it.
AppConfig *g_appConfig = nullptr;

namespace {

// The web links default to this machine (the local service emulator's port).
const char *const kServiceHost = "http://127.0.0.1:47310";

// An installation's login.ini is a page of text; anything much larger is not one.
constexpr qint64 kLargestLoginIni = 1024 * 1024;

// Why the file at `path` cannot be read as login.ini; empty when it is a readable UTF-8 text.
// A FIFO or a device in its place is never opened (a read could wait for ever).
QString unreadableCause(const QString &path)
{
    switch (regularfile::kindOf(path)) {
    case regularfile::Kind::Missing: return QStringLiteral("文件不存在");
    case regularfile::Kind::Folder: return QStringLiteral("该位置是文件夹，不是文件");
    case regularfile::Kind::Other: return QStringLiteral("不是普通文件");
    case regularfile::Kind::Regular: break;
    }
    QFile file;
    if (regularfile::openForReading(file, path) != regularfile::Opened::Ok)
        return QStringLiteral("文件无法读取");
    // The reported size rules out a huge file before any of it is read. The read below is capped
    // at one byte over the limit, so a file that grew in between is still noticed without being
    // loaded whole.
    if (file.size() > kLargestLoginIni)
        return QStringLiteral("文件过大，不是安装设置文件");
    const QByteArray bytes = file.read(kLargestLoginIni + 1);
    if (bytes.size() > kLargestLoginIni)
        return QStringLiteral("文件过大，不是安装设置文件");
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("文件是空的");
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // A NUL byte is valid UTF-8 and the decoder does not count it, hence the separate test.
    if (state.invalidChars > 0 || bytes.contains('\0'))
        return QStringLiteral("文件内容不是文本，可能已损坏");
    return QString();
}

// A version as the program writes it: numbers joined by "." ("2.10"); "2." is cut.
bool isVersionText(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return shape.match(text).hasMatch();
}

// A service address: http or https, a whole host and, if written, a port of 1 to 65535.
// "http://127.0.0.1:" or "http://127.0.0." are cut in the middle.
bool isServiceAddress(const QString &text)
{
    static const QRegularExpression shape(
        QStringLiteral("^https?://([^/?#:@\\s\\[\\]]+|\\[[0-9A-Fa-f:.]+\\])(:([0-9]{1,5}))?([/?#]\\S*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch() || !QUrl(text, QUrl::StrictMode).isValid())
        return false;
    if (!match.captured(3).isEmpty()) {
        // Five digits reach 99999, so the pattern alone would let 70000 through.
        const int port = match.captured(3).toInt();
        if (port < 1 || port > 65535)
            return false;
    }
    const QString host = match.captured(1);
    static const QRegularExpression digitsAndDots(QStringLiteral("^[0-9.]+$"));
    // A host of digits and dots only has to be a full IPv4 address: "127.0.0." splits into four
    // parts, but the last is empty, and "127.0.0" gives just three. Names such as "api.example"
    // skip this test.
    if (digitsAndDots.match(host).hasMatch()) {
        const QStringList parts = host.split(QLatin1Char('.'));
        if (parts.size() != 4)
            return false;
        for (const QString &part : parts) {
            bool ok = false;
            if (part.isEmpty() || part.size() > 3 || part.toInt(&ok) > 255 || !ok)
                return false;
        }
    }
    return true;
}

} // namespace

AppConfig::AppConfig() = default;

void AppConfig::loadAppConfig()
{
    readLoginIni();
    resetAppConfig();
    // The update fields are cleared here and not in resetAppConfig, so a reset on its own keeps a
    // version already announced.
    updateVersion.clear();
    updateNotes.clear();
}

void AppConfig::resetAppConfig()
{
    // Only values of the login and the chosen company are emptied; what came from login.ini stays
    // valid for the next login.
    for (QString *s : {&companyCode, &companyName, &companyShortName, &companyServiceUrl, &personId,
                       &personName, &accessToken, &refreshToken, &equityNum, &belongsPlate, &passwordHash,
                       &phoneNumber, &aShareCode, &aShareName, &aShareCount, &bShareCode, &bShareName,
                       &bShareCount, &shareStructure, &currentStockCode, &currentStockName, &currentShareCount})
        s->clear();
    phoneLogin = false;
}

void AppConfig::readLoginIni()
{
    // The two parts are joined without a separator, so SETTINGS_FILE_PATH has to begin with its
    // own.
    readLoginIni(installFilePath(QStringLiteral("login.ini")),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + SETTINGS_FILE_PATH);
}

void AppConfig::readLoginIni(const QString &iniPath, const QString &settingsPath)
{
    const QString host = QLatin1String(kServiceHost);
    loginIniPath = QFileInfo(iniPath).absoluteFilePath();
    // QSettings would treat a file that does not exist as an empty one without an error, so the
    // cause is established before parsing. With a fault, ini stays null and every lookup below
    // yields an empty text.
    loginIniFault = unreadableCause(loginIniPath);
    std::unique_ptr<QSettings> ini;
    if (loginIniFault.isEmpty()) {
        ini = std::make_unique<QSettings>(loginIniPath, QSettings::IniFormat);
        ini->setIniCodec("UTF-8");
        if (ini->status() != QSettings::NoError) {
            loginIniFault = QStringLiteral("文件格式不正确，可能已损坏");
            ini.reset();
        }
    }
    // A missing or blank value is empty.
    auto text = [&ini](const char *key) {
        return ini ? ini->value(QLatin1String(key)).toString().trimmed() : QString();
    };
    auto textOr = [&text](const char *key, const QString &fallback) {
        const QString value = text(key);
        return value.isEmpty() ? fallback : value;
    };

    bool ok = false;
    const int maxCount = text("/COMPANY/MAX_COUNT").toInt(&ok);
    // Missing, non-numeric and 0 all end at the default of 100000000.
    maxHolderCount = (ok && maxCount != 0) ? maxCount : 100000000;

    productTitle = textOr("/VERSION/COMPANY", QStringLiteral("Lumo股东分析系统"));
    // What the program cannot run without has no default: a built-in address or version would
    // send the user's login elsewhere, or write a wrong version into the company database.
    QStringList missing;
    // Collects every failing key instead of stopping at the first, so one message can name them
    // all: "/VERSION/NO" is listed as "[VERSION] NO（程序版本）".
    auto required = [&](const char *key, const QString &name, bool (*valid)(const QString &)) {
        const QString value = text(key);
        if (valid(value))
            return value;
        const QStringList path = QString::fromLatin1(key).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        missing << QStringLiteral("[%1] %2（%3）").arg(path.value(0), path.value(1), name);
        return QString();
    };
    version = required("/VERSION/NO", QStringLiteral("程序版本"), isVersionText);
    cloudApiUrl = required("/AUTHORIZATION/URL", QStringLiteral("分析服务地址"), isServiceAddress);
    identityApiUrl = required("/AUTHORIZATION_IDM/URL", QStringLiteral("身份认证服务地址"), isServiceAddress);
    // An unreadable file also leaves all three required values empty; its own cause is kept, as a
    // list of missing keys would hide it.
    if (loginIniFault.isEmpty() && !missing.isEmpty())
        loginIniFault = QStringLiteral("缺少或不完整：") + missing.join(QStringLiteral("、"));

    homepageUrl = textOr("/INTENET/HOMEPAGE_URL", host + "/");
    weiboUrl = textOr("/INTENET/WEIBO_URL", host + "/weibo");
    updateDownloadUrl = textOr("/INTENET/DOWNLOAD_URL", host + "/anaylzeupdate/LumoAnaylze_Windows_UpdateInstaller.zip");
    updateExeName = textOr("/INTENET/EXE_NAME", QStringLiteral("LumoAnaylze_Windows_UpdateInstaller.exe"));
    helpCenterUrl = textOr("/INTENET/HELPCENTER_URL", host + "/index.php?s=/2&page_id=45");
    installerPageUrl = textOr("/INTENET/INSTALLER_URL", host + "/analyze.html");
    customerServiceUrl = textOr("/INTENET/CUSTOMER_SERVICE_URL", host + "/customer-service.html");
    // Has no fallback, so it is empty when the file gives no digest; lower case whatever the
    // file's spelling.
    updateSha256 = text("/INTENET/DOWNLOAD_SHA256").toLower();

    // Read whether or not login.ini was usable; high DPI stays on until the user's file says
    // otherwise.
    QSettings cfg(settingsPath, QSettings::IniFormat);
    cfg.setIniCodec("UTF-8");
    highDpi = cfg.value(QStringLiteral("HighDpi"), true).toBool();
}

// True means that the fault has been logged and shown to the user; stopping is left to the caller.
bool reportUnusableLoginIni(const AppConfig &config)
{
    if (config.loginIniFault.isEmpty())
        return false;
    const QString path = QDir::toNativeSeparators(config.loginIniPath);
    LOG_PROCESS("E0129 %s: %s", path.toUtf8().constData(), config.loginIniFault.toUtf8().constData());
    showError(QStringLiteral("E0129"), path, config.loginIniFault);
    return true;
}
