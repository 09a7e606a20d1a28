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
    seams.totalCountByDate = [](const QString &date) {
        dbHolderDataManage query;
        const QList<QCOM_TotalCountItem *> items = query.getTotalCountByDate(date);
        RegisterImportSeams::TotalCount total;
        if (!items.isEmpty()) {
            total.fromShareCapital = items.first()->fromShareCapital;
            total.count = items.first()->totalCount;
        }
        qDeleteAll(items);
        return total;
    };
}
