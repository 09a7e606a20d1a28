#pragma once
// Reads and writes of the holder detail editor: the holders of one register date with their
// address, region, holder types and groups, and the store of the types, groups and region the
// user set.
#include "DBSrc/dbfailure.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

struct QCOM_EditDetailItem
{
    // What a save writes of a row; a row from the list query is written whole unless the
    // editor narrows this to what the user changed.
    enum Change { TypesChanged = 1, GroupsChanged = 2, RegionChanged = 4, AllChanged = 7 };

    QString currentRank;
    QString certificateId;
    QString accountName;
    QString totalCount;
    QString totalRatio;
    QString holderTypeName;
    QString executivesPositionName;
    QString spareText;
    QString currentAnalyzeDate;
    QString groupName;
    QString holderId;
    QString currentAddress;
    QString regionName;
    int changes = AllChanged;
};

class dbeditdetail : public QObject
{
    Q_OBJECT
public:
    // The holders of the date in rank order; a search text narrows them to names that contain
    // its words in order (a blank matches any run of characters). The caller owns the records.
    QList<QCOM_EditDetailItem *> selectEditDetailList(const QString &currentAnalyzeDate, const QString &accountName);
    // (groupId, groupName) of the current stock's groups, by group id.
    QList<QPair<QString, QString>> getHolderGroupList();
    // Holder type code -> name of the holder-type master.
    QMap<QString, QString> getHolderTypeMap();

    // Stores the parts each row marks as changed: its holder types, its memberships in the
    // current stock's groups (memberships in other stocks' groups stay), its region. One
    // transaction: 1 stored; -1 on any failure (rolled back, logged, lastError set).
    int updateExecutivesPositionNameAndHolderType(const QList<QCOM_EditDetailItem *> &rows,
                                                  const QMap<QString, QString> &holderTypeMap,
                                                  const QMap<QString, QString> &groupMap);

    QString lastError() const { return m_lastError; }
    // Why the last read or write failed (another program holds the database, the disk is full,
    // ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }

private:
    // Notes the failure; without a kind of its own, the cause the connection gives.
    bool fail(const QString &what, dbfailure::Kind kind = dbfailure::Kind::None);
    QString m_lastError;
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
