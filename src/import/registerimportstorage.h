#pragma once
// Connects the converters' stored-date queries to the register storage (the "work"
// connection). The writers are connected by the storage side once they exist.
#include "import/registerimporter.h"

// importedFileType and dateMatched through a query object of dbHolderDataManage.
void connectStorageQueries(RegisterImportSeams &seams);
