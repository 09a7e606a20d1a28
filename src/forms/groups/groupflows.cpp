#include "forms/groups/groupflows.h"

#include "DBSrc/dbgroupmanagepop.h"
#include "DBSrc/dbhealth.h"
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
    const dbhealth::ReadWatch reading;
    addGroupHolderPopForm picker(QString(), date, nameDialog.getGroupName(), QStringLiteral("saveGroupFlag"));
    // A picker over holders and dates that could not be read is not shown (the failure is told).
    if (reading.failed())
        return false;
    return runDialog(picker) == QDialog::Accepted;
}

bool addSelectionToGroups(const QString &date)
{
    const dbhealth::ReadWatch reading;
    AddGroupPopForm dialog;
    // No "choose a group" over groups that could not be read: the dialog is not shown.
    if (reading.failed())
        return false;
    if (runDialog(dialog) == QDialog::Accepted)
        return true;
    if (dialog.getReturnValue() == 1)
        return newGroupFromSelection(date);
    return false;
}

GroupEdit editGroup(const QString &groupId, const QString &date, QWidget *parent)
{
    const dbhealth::ReadWatch reading;
    const bool exists = dbGroupManagePop().groupExists(groupId);
    if (reading.failed())
        return GroupEdit::Unchanged; // no "deleted" and no editor from a reading that failed
    if (!exists) {
        showError(QStringLiteral("E0054"), QStringLiteral("该分组"), QString(), parent);
        GroupEvents::announceDeleted({groupId});
        return GroupEdit::Gone;
    }
    groupManagePopForm dialog(groupId, date);
    // An editor whose group could not be read is not shown: its save would empty the group.
    if (!dialog.membersRead())
        return GroupEdit::Unchanged;
    return runDialog(dialog) == QDialog::Accepted ? GroupEdit::Changed : GroupEdit::Unchanged;
}

QString groupTabTitle(const QString &groupName)
{
    return QStringLiteral("【") + groupName + QStringLiteral("】 股东分组信息 ");
}

} // namespace groupflow
