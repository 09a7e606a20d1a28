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

// Why the company database was not opened, as the login tells it: a catalogue code, its values
// and the whole text (the code's text and the file's place). An empty code: "E0065" as it stands.
struct OpenRefusal
{
    QString code;
    QString arg1, arg2;
    QString text;
};

// Opens the "work" connection on the company's file: an open connection on another file
// is closed first; the single file of earlier versions is taken over; a missing file is
// copied from the template. A template that cannot be copied (or copies to an empty file)
// fails, and nothing is written into the failed copy.
//
// Before anything is written (companyfile.h): a ".restoring" or ".partial" left beside a
// database by a killed restore or first copy is removed. A missing database beside what an
// interrupted restore left (its ".restoring", the ".previous" of earlier versions) is never
// replaced by an empty one: the user is asked (Q0051) whether that file becomes the company
// database, else the open is refused (E0124); a kept copy of a replaced database is offered the
// same way, and declined the company starts afresh. An empty file, one that is no database or
// is cut short, or one that lacks a table the program needs is named, and only when the user
// agrees (Q0050) set aside under a stamped name and replaced by a new company database; refused
// otherwise (E0120, E0121, E0122). A database of a newer program is refused (E0123).
OpenResult openCompanyDatabase(const QString &companyCode, QString *error = nullptr, OpenRefusal *refusal = nullptr);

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
