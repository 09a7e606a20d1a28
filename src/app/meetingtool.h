#pragma once
// Hands the user over to the separate shareholders'-meeting tool. Its executable is named by
// the setting "MeetingTool/Path" of the user's settings file; when the tool is not
// installed, its download page opens in the browser.
#include "common/Paths.h"

#include <QString>
#include <QStringList>
#include <functional>

class AppConfig;
class QUrl;

namespace MeetingTool {
// Settings-file key holding the full path of the tool's executable.
extern const char kPathKey[];
// The tool's command line: -c company, then -m phone (phone login) or -u user -p digest.
QStringList arguments(const AppConfig &config);
// The arguments as they are logged: the value after "-p" left out.
QString loggedArguments(const QStringList &arguments);
// The executable path when the tool is installed (a non-empty path naming an existing file).
QString installedPath(const QString &settingsFile);
// True when a process runs from that executable.
bool isRunning(const QString &executable);
// The download page: "/INTENET/PELLMEET_DOWNLOAD_URL" of login.ini, else the maker's tool page.
QString downloadUrl(const QString &loginIni, const QString &homepageUrl);

enum class Outcome { AlreadyRunning, Started, StartFailed, DownloadPageOpened };
// The whole hand-over; the url opener and the starter are seams for tests.
struct Environment
{
    QString settingsFile;
    QString loginIni = installFilePath(QStringLiteral("login.ini"));
    std::function<bool(const QUrl &)> openUrl;
    std::function<bool(const QString &program, const QStringList &arguments)> startDetached;
};
Outcome launch(const AppConfig &config, const Environment &environment);
}
