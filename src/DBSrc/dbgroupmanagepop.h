#pragma once
// Queries of the group management dialog and the group name dialog: the name check, register
// dates, a group's members (or the scratch selection) with their holdings at a date, the
// scratch selection, and the rename and member rewrite of a group.
#include "DBSrc/dbfailure.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/CommonItems.h"

#include <QList>
#include <QObject>
#include <QStringList>

class dbGroupManagePop : public QObject
{
    Q_OBJECT
public:
    dbGroupManagePop() = default;

    // True when no group of the current stock bears exactly this name (false when the check fails).
    bool checkGroupNameExist(const QString &name);
    QStringList getDateList();
    // The two newest dates with register totals, newest first; "" where there is none.
    QStringList getDateNumber();
    QString getGroupName(const QString &groupId);
    // False only when the group is known to be gone from the current stock (a failed read says
    // nothing, and gives true).
    bool groupExists(const QString &groupId);
    // Members of the group (fromSelection false: each bound holder once, each unbound row once)
    // or the scratch selection (true), with their holdings at date; largest holding first.
    // Fills certificateId, accountName, totalCount, totalRatio, holderTypeName, holderId.
    QList<HolderSearchResultItem *> getSearchList(const QString &date, const QString &groupId, bool fromSelection);
    // Replaces the scratch selection; a register identity listed twice is written once.
    // 1, or 0 (selection unchanged) when a statement failed.
    int saveWKDetail(const QList<HolderSearchResultItem *> &holders);
    // Renames the group and makes its members exactly the given ones: other register identities
    // of a kept bound holder stay, a member listed twice is written once. 1, or 0 (group
    // unchanged) when a statement failed or the group does not exist.
    int updateGroupDetail(const QString &groupName, const QString &groupId, const QList<QCOM_HolderListItem *> &members);

    // Why the last save failed (another program holds the database, the disk is full,
    // ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }

private:
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
