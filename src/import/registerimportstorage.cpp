/*
 * Fills three of the importer's seams with database lookups, each on its own short-lived query
 * object, and keeps a failed read distinct from an empty answer.
 */
#include "import/registerimportstorage.h"

#include "DBSrc/dbholderdatamanage.h"

#include <memory>

// The seams keep copies of `failed`, so whatever it captures must outlive them.
void connectStorageQueries(RegisterImportSeams &seams,
                           std::function<void(dbfailure::Kind kind, const QString &logText)> failed)
{
    // True when the query object's reads all ran; else reports why.
    auto read = [failed](const dbHolderDataManage &query) {
        if (query.lastError().isEmpty())
            return true;
        if (failed)
            failed(query.failureKind(), query.lastError());
        return false;
    };
    seams.importedFileType = [read](const QString &date) -> std::optional<QString> {
        dbHolderDataManage query;
        // Owns the returned pair, so the early return on a failed read frees it too.
        std::unique_ptr<QPair<QString, QString>> found(query.getImportedFileType(date));
        if (!read(query))
            return std::nullopt;
        // An empty string means the read ran but gave no pair; nullopt means it failed.
        return found ? found->second : QString();
    };
    seams.dateMatched = [read](const QString &date) -> std::optional<bool> {
        dbHolderDataManage query;
        const bool matched = query.getDateMateResult(date);
        if (!read(query))
            return std::nullopt;
        return matched;
    };
    seams.totalCountByDate = [read](const QString &date) {
        dbHolderDataManage query;
        const QList<QCOM_TotalCountItem *> items = query.getTotalCountByDate(date);
        RegisterImportSeams::TotalCount total;
        total.read = read(query);
        if (total.read && !items.isEmpty()) {
            total.fromShareCapital = items.first()->fromShareCapital;
            total.count = items.first()->totalCount;
        }
        // Runs after a failed read as well, since the list's items are owned here.
        qDeleteAll(items);
        return total;
    };
}
