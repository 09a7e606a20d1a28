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
// the build stages next to the program; copied fresh at every start, missing ones skipped.
QStringList chartPageFiles();
QStringList reportTemplateFiles();
void checkFlie(const QString &workingDir, const QString &dataDir, const QString &tempDir);

} // namespace loginfiles
