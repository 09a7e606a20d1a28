#include "app/meetingtool.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QUrl>

const char MeetingTool::kPathKey[] = "MeetingTool/Path";

QStringList MeetingTool::arguments(const AppConfig &config)
{
    QStringList args{QStringLiteral("-c"), config.companyCode};
    if (config.phoneLogin)
        args << QStringLiteral("-m") << config.phoneNumber;
    else
        args << QStringLiteral("-u") << config.userName << QStringLiteral("-p") << config.passwordHash;
    return args;
}

QString MeetingTool::loggedArguments(const QStringList &arguments)
{
    QStringList shown;
    for (int i = 0; i < arguments.size(); ++i) {
        shown << arguments.at(i);
        if (arguments.at(i) == QLatin1String("-p"))
            ++i;
    }
    return shown.join(QLatin1Char(' '));
}

QString MeetingTool::installedPath(const QString &settingsFile)
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    const QString path = settings.value(QString::fromLatin1(kPathKey)).toString().trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    return path;
}

bool MeetingTool::isRunning(const QString &executable)
{
    const QString target = QFileInfo(executable).canonicalFilePath();
    if (target.isEmpty())
        return false;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        // An interpreted tool shows its interpreter as exe: compare the command line too.
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == target)
            return true;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> parts = cmdline.readAll().split('\0');
            for (int i = 0; i < qMin(2, parts.size()); ++i)
                if (!parts.at(i).isEmpty() && QFileInfo(QString::fromLocal8Bit(parts.at(i))).canonicalFilePath() == target)
                    return true;
        }
    }
    return false;
}

QString MeetingTool::downloadUrl(const QString &loginIni, const QString &homepageUrl)
{
    QSettings ini(loginIni, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    const QString url = ini.value(QStringLiteral("/INTENET/PELLMEET_DOWNLOAD_URL")).toString().trimmed();
    if (!url.isEmpty())
        return url;
    QString base = homepageUrl;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("tool.html");
}

MeetingTool::Outcome MeetingTool::launch(const AppConfig &config, const Environment &environment)
{
    const QString program = installedPath(environment.settingsFile);
    if (program.isEmpty()) {
        const QUrl url(downloadUrl(environment.loginIni, config.homepageUrl));
        if (environment.openUrl)
            environment.openUrl(url);
        else
            QDesktopServices::openUrl(url);
        return Outcome::DownloadPageOpened;
    }
    if (isRunning(program)) {
        // The tool keeps its own window; a second copy is not started.
        LOG_PROCESS("%s", "meeting tool already running");
        return Outcome::AlreadyRunning;
    }
    const QStringList args = arguments(config);
    LOG_PROCESS("Param:%s", loggedArguments(args).toUtf8().constData());
    const bool started = environment.startDetached ? environment.startDetached(program, args)
                                                   : QProcess::startDetached(program, args);
    return started ? Outcome::Started : Outcome::StartFailed;
}
