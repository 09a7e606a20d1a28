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

// --- hooks into the storage layer ---------------------------------------------------------
// TODO(merge): call CUpdateDatabase (getTableNameList + updateDatabase) once the storage
// layer is in main. Until then an existing database is used as it is.
bool upgradeCompanyDatabase();
// Marks a database freshly copied from the template: "appVersion" and every repair flag,
// and the built-in holder labels.
// TODO(merge): CUpdateDatabase::setFieldValue / insertFixedHolderLabels.
bool initialiseFreshCompanyDatabase(const QString &version);
// One-time identity repair of Shenzhen companies (board "00", "01", "02").
// TODO(merge): CUpdateDatabase::updateHolderIdAndIDNumber.
void repairIdentityOnce(const QString &belongsPlate);
// After the A/B share information: the A/B conversion and the built-in saved searches.
// TODO(merge): changeDatabaseToABStockAfterOnce / changeDatabaseToAdvanceSearchOnce.
void afterShareInformation();

// applicationInfoTable access on "work".
QString fieldValue(const QString &key);
bool setFieldValue(const QString &key, const QString &value);

} // namespace companydb
