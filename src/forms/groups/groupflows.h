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
// The tab title of a group: "【" + name + "】 股东分组信息 ".
QString groupTabTitle(const QString &groupName);
} // namespace groupflow
