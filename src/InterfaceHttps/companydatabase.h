#pragma once
// Opening the company database of the login and the schema steps that go with it. The
// schema work itself belongs to the storage layer; the login reaches it only through the
// functions below.
#include <QString>

namespace companydb {

// Documents + "/LumoAnalyze Files/LumoHolderAnalyzeTools_<code>.db".
QString databaseFilePath(const QString &companyCode);
// Working directory + "/dat/bak/LumoHolderAnalyzeTools.db".
QString templateFilePath();

enum class OpenResult { Opened, Created, Failed };
// Opens the "work" connection on the company's file: an open connection on another file
// is closed first; the single file of earlier versions is taken over; a missing file is
// copied from the template. A template that cannot be copied (or copies to an empty file)
// fails, and nothing is written into the failed copy.
OpenResult openCompanyDatabase(const QString &companyCode, QString *error = nullptr);

// --- the storage layer's steps, in the order it expects ----------------------------------
// A freshly created copy: appVersion, the repair marks and the built-in holder labels.
bool initialiseFreshCompanyDatabase();
// Schema brought up to the template (connection "template", opened on templateFilePath()
// when the program has not opened it) and the pending one-shot repairs.
bool upgradeCompanyDatabase();
// One-time identity repair of Shenzhen companies (board "00", "01", "02"); needs the
// company's board in the application state.
bool repairIdentityOnce();
// After the A/B share information: the A/B conversion and the built-in saved searches.
bool afterShareInformation();

// applicationInfoTable access on "work".
QString fieldValue(const QString &key);
bool setFieldValue(const QString &key, const QString &value);

} // namespace companydb
