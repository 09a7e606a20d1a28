#pragma once
// Connects the converters' stored-date queries to the register storage (the "work"
// connection). The writers are connected by the storage side once they exist.
#include "DBSrc/dbfailure.h"
#include "import/registerimporter.h"

#include <functional>

// importedFileType, dateMatched and totalCountByDate through a query object of
// dbHolderDataManage. A query that fails answers "could not be read" (never "nothing stored")
// and tells `failed` why, for the message the user is shown.
void connectStorageQueries(RegisterImportSeams &seams,
                           std::function<void(dbfailure::Kind kind, const QString &logText)> failed = nullptr);
