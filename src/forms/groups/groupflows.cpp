#include "forms/groups/groupflows.h"

#include "DBSrc/dbgroupmanagepop.h"
#include "app/dialogrunner.h"
#include "common/Prompt.h"
#include "forms/groups/addgroupholderpopform.h"
#include "forms/groups/addgrouppopform.h"
#include "forms/groups/editgroupnamepopform.h"
#include "forms/groups/groupevents.h"
#include "forms/groups/groupmanagepopform.h"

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

GroupEdit editGroup(const QString &groupId, const QString &date, QWidget *parent)
{
    if (!dbGroupManagePop().groupExists(groupId)) {
        showError(QStringLiteral("E0054"), QStringLiteral("该分组"), QString(), parent);
        GroupEvents::announceDeleted({groupId});
        return GroupEdit::Gone;
    }
    groupManagePopForm dialog(groupId, date);
    return runDialog(dialog) == QDialog::Accepted ? GroupEdit::Changed : GroupEdit::Unchanged;
}

QString groupTabTitle(const QString &groupName)
{
    return QStringLiteral("【") + groupName + QStringLiteral("】 股东分组信息 ");
}

} // namespace groupflow
