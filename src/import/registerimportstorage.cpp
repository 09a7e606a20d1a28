#include "import/registerimportstorage.h"

#include "DBSrc/dbholderdatamanage.h"

#include <memory>

void connectStorageQueries(RegisterImportSeams &seams)
{
    seams.importedFileType = [](const QString &date) {
        dbHolderDataManage query;
        std::unique_ptr<QPair<QString, QString>> found(query.getImportedFileType(date));
        return found ? found->second : QString();
    };
    seams.dateMatched = [](const QString &date) {
        dbHolderDataManage query;
        return query.getDateMateResult(date);
    };
}
