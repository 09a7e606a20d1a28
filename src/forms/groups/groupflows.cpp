#include "forms/groups/groupflows.h"

#include "app/dialogrunner.h"
#include "forms/groups/addgroupholderpopform.h"
#include "forms/groups/addgrouppopform.h"
#include "forms/groups/editgroupnamepopform.h"

namespace groupflow {

bool newGroupFromSelection(const QString &date)
{
    editGroupNamePopForm nameDialog{QString(), QString()};
    runDialog(nameDialog);
    if (nameDialog.getReturnValue() != 1)
        return false;
    addGroupHolderPopForm picker(QString(), date, nameDialog.getGroupName(), QStringLiteral("saveGroupFlag"));
    return runDialog(picker) == QDialog::Accepted;
}

bool addSelectionToGroups(const QString &date)
{
    AddGroupPopForm dialog;
    if (runDialog(dialog) == QDialog::Accepted)
        return true;
    if (dialog.getReturnValue() == 1)
        return newGroupFromSelection(date);
    return false;
}

QString groupTabTitle(const QString &groupName)
{
    return QStringLiteral("【") + groupName + QStringLiteral("】 股东分组信息 ");
}

} // namespace groupflow
