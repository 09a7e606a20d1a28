#pragma once
// Connects the converters of a RegisterImporter to the register writers of the storage
// object: each storage seam builds one dbHolderDataManage with the import context, reports its
// progress and calls the writer of the family, so a register goes reader -> converter ->
// writer -> totals in one call of the importer.
#include "DBSrc/dbfailure.h"
#include "DBSrc/dbholderdatamanage_records.h"
#include "import/registerimporter.h"

#include <functional>

struct RegisterWriterSetup
{
    // The import context of the file being converted (file name, stock code and name,
    // submitter, managers); the file type is set from the converter's stored kind.
    std::function<QCOM_ImportFileInfo()> context;
    // Progress of the write (the storage object's valueChanged); may stay empty.
    std::function<void(int)> progress;
    // A step of the write's finishing statements (the storage object's finishingStep), sent
    // from inside SQLite: it must not use the connection; may stay empty.
    std::function<void()> finishing;
    // The failure of the last write that returned nothing (SQL and driver error, or why the
    // register was refused), for the log and tests, with the kind of a failed statement (None
    // when the register was refused for what it holds); may stay empty.
    std::function<void(const QString &logText, dbfailure::Kind kind)> failed;
    // Why the last write refused its register for what it holds, in the register's terms
    // (dbHolderDataManage::refusalReason), what the user is told; not called when a statement
    // failed. May stay empty.
    std::function<void(const QString &)> refused;
    // The converter's rows are not read again after the write: the writer may empty each row
    // once it is stored (the import flow's own converter, which reads every file afresh).
    bool releaseRows = false;
    // Asked before each write when set: whether the rows of this write may be emptied.
    std::function<bool()> mayReleaseRows;
};

// Fills every writer seam of `seams`.
void connectRegisterWriters(RegisterImportSeams &seams, const RegisterWriterSetup &setup);
