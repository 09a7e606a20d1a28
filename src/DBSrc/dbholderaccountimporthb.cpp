/*
 * Hands every call to a dbHolderDataManage created for that call alone, so no state or error
 * carries over from one call to the next.
 */
#include "dbholderaccountimporthb.h"

#include "dbholderdatamanage.h"

dbHolderAccountImportHB::dbHolderAccountImportHB(QObject *parent) : QObject(parent) {}

QString dbHolderAccountImportHB::getFileUrl()
{
    return dbHolderDataManage().getFileUrl();
}

bool dbHolderAccountImportHB::updateFileUrl(const QString &folder)
{
    return dbHolderDataManage().updateFileUrl(folder);
}

int dbHolderAccountImportHB::getImportFilesCount(dbfailure::Kind *failure)
{
    dbHolderDataManage store;
    const int count = store.getFilesCount();
    if (failure)
        *failure = store.failureKind();
    // The error decides, not the number: 0 is a valid count.
    return store.lastError().isEmpty() ? count : -1;
}
