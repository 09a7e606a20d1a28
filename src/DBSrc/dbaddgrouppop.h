#pragma once
// Queries of the add-to-group dialog: the groups of the current stock with their member counts,
// and adding the scratch selection to chosen groups.
#include "DBSrc/dbfailure.h"
#include "DBSrc/dbnewholderinfo.h"

#include <QList>
#include <QObject>

class dbAddGroupPop : public QObject
{
    Q_OBJECT
public:
    dbAddGroupPop() = default;

    // The groups of the current stock by group number, with groupId, groupName and holderCount
    // (each bound holder once, each unbound member row once).
    QList<QCOM_GroupInfoItem *> getGroupList();
    // Adds every holder of the scratch selection to each group (only groupId is read). A holder
    // already in a group, by holder id or by certificate number and account name, is skipped.
    // 1 when everything was written; 0 (nothing written) when a statement failed.
    int saveGroupDetail(const QList<QCOM_GroupInfoItem *> &groups);

    // Why the last save failed (another program holds the database, the disk is full,
    // ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }

private:
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
