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

int dbHolderAccountImportHB::getImportFilesCount()
{
    return dbHolderDataManage().getFilesCount();
}
