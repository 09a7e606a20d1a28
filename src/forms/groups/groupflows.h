#pragma once
// The ways a group is made or filled, shared by every page that offers them.
#include <QString>

class QWidget;

namespace groupflow {
// The scratch selection holds the checked holders: runs the add-to-group dialog; on its
// "新建分组" asks the name and runs the member picker (new group). True when a group changed.
bool addSelectionToGroups(const QString &date);
// Asks a name and runs the member picker from the current scratch selection. True when a group
// was made.
bool newGroupFromSelection(const QString &date);
// "编辑分组": runs the edit dialog of the group at the register date (empty: the newest). A group
// that is gone (deleted by another program on the same database) opens no dialog: "E0054" says
// so, and its deletion is announced as if it had been made here.
enum class GroupEdit { Unchanged, Changed, Gone };
GroupEdit editGroup(const QString &groupId, const QString &date, QWidget *parent);
// The tab title of a group: "【" + name + "】 股东分组信息 ".
QString groupTabTitle(const QString &groupName);
} // namespace groupflow
