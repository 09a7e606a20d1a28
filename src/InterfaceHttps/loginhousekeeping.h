#pragma once
// What the login does with small files before the user sees it: emptying the scratch
// folder, removing old logs, the remembered login ("user.dat"), the partner codes
// ("special.dat") and the chart pages and report templates copied into the data folder.
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

namespace loginfiles {

// Data folder + "user.dat".
QString userFilePath();

// Removes everything below dir (the folder itself stays). Links are removed as links and
// never followed; entries that are not both readable and writable are left alone.
void clearTempFolder(const QString &dir);
// Deletes entries of the log folder whose name begins with a date seven or more days
// before today.
void removeLogFileBefore7(const QString &logDir, const QDate &today = QDate::currentDate());
// The first line of user.dat split at ","; empty when the file is missing or empty.
QStringList readUserInfo(const QString &path);
// Writes the values joined by "," and a line break; false when the file cannot be written.
bool saveUserInfo(const QString &path, const QStringList &values);
// Lines of special.dat with at least two values, keyed by their first value (later wins).
QMap<QString, QStringList> readSpecialCompanyRelation(const QString &path);

// Chart pages (into the data folder) and report templates (into the scratch folder) that
// the installation holds in its "LumoAnalyze Files" folder.
QStringList chartPageFiles();
QStringList reportTemplateFiles();
// The installation's "LumoAnalyze Files" folder (beside the executable).
QString stagedFilesFolder();
// Copies source over target through a temporary file in the target's folder that is renamed
// over target once complete. False, with target untouched, when anything fails.
bool replaceByCopy(const QString &source, const QString &target);
// Copies every chart page of sourceDir into dataDir and every report template into tempDir
// (both created when missing) at every login. A user's copy is only ever replaced by a
// complete copy: a missing or unreadable source, or a failed write, keeps the old file.
// Returns the names the installation lacks (each also logged as an error).
QStringList checkFlie(const QString &sourceDir, const QString &dataDir, const QString &tempDir);
// The same from the installation's staged files into the user's data folder and the scratch
// folder of this run: what the login does.
QStringList checkFlie();

} // namespace loginfiles
