#pragma once
// Where the program keeps its files, the company database of the logged-in company,
// page sizes of long lists, and small look-ups in the application state.
#include <QMap>
#include <QString>
#include <QStringList>

struct QCOM_SearchConditionItem;

// The installation folder: the folder of the executable, wherever the program was started
// from (never the working directory). It holds login.ini, msg.ini, dat/ (the layout
// catalogue, the partner codes, the template database) and "LumoAnalyze Files/" (the chart
// pages and report templates that the login copies into the data folder). No trailing "/".
QString getInstallFolderPath();
// Test programs and helper tools, which live in other folders than the program, name the
// installation they use; an empty path goes back to the executable's folder.
void setInstallFolderPath(const QString &path);
// getInstallFolderPath() + "/" + relative.
QString installFilePath(const QString &relative);

// The user's Documents folder, where a file dialog opens when no folder is remembered (never
// the working directory: the demo run's is a temporary copy of the installation, removed on
// exit). No trailing "/".
QString getDocumentsFolderPath();
// The folder an open or save dialog starts in: `remembered` (the folder last used for that kind
// of file) when it is an existing folder outside the installation folder, else the Documents
// folder. Never the working directory (a dialog handed a folder that is gone opens there) and
// never the installation folder (the demo run removes its copy on exit). No trailing "/".
QString dialogStartFolder(const QString &remembered);
// Documents + "/LumoAnalyze Files/": per-user data (company databases, settings, chart pages).
QString getDataFolderPath();
// Documents + "/LumoAnalyze Logs/": daily logs and crash reports.
QString getLogFolderPath();
// Documents + "/LumoAnalyze Files/FilesRoot/": root of the register file library.
QString getFilesRootPath();
// A private working folder of this run (Word reports are built there), ending with "/";
// created on first use, removed when the process ends.
QString getTempFolderPath();
// Removes the temporary folders (the run's working folder, unpacked archives, converted
// workbooks) that runs of this user left when they were killed: those whose lock no running
// copy of the program holds (tempfolder::removeLeft). Called once at start-up.
void removeLeftTempFolders();

// A company code names the company database file, so only letters and digits are taken.
bool isValidCompanyCode(const QString &code);
// Documents + "/LumoAnalyze Files/LumoHolderAnalyzeTools_<company code>.db"; empty when
// the application state holds no valid company code.
QString getDatabaseFilePath();
// Opens the "work" connection on the company database once; true when it is open.
bool openWorkDatabase();

// Rows per page of the lists that load in pages, from the primary screen's available height.
int getPageRowCount();
// The same rule for a given available height: (height - 300) / 30 + 15, at least 40,
// rounded down to a multiple of ten.
int pageRowCountForHeight(int availableHeight);
// The last measured available height (768 until first measured).
int storedScreenHeight();

// The partner code of a special company (second field of its special.dat line), else code.
QString getSpecialRelationCode(const QString &code);
bool mapContainsKey(const QString &key, const QMap<QString, QStringList> &map);
// A new condition (owned by the caller) whose ","-joined option names are turned into their
// ";"-joined project codes through AppConfig::searchOptionMap[distinguish].
QCOM_SearchConditionItem *resolveConditionNames(const QCOM_SearchConditionItem *condition);

// Documents + "/LumoAnalyze Files/Setting/LumoAnalyze.cfg": the user's settings file.
QString getSettingsFilePath();
