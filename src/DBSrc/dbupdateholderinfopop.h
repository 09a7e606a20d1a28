#pragma once
// Reads and the store of the holder edit dialog: the current stock's groups, the holder types,
// one holder's types, contact data, groups and region, and the edit stored in one transaction.
// A contact value changed here raises its change flag in holderInfoTable (telephone, postal
// code, address, region); a raised flag stays raised, and later imports leave such a value as
// the user set it.
#include "DBSrc/dbfailure.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

struct HolderInfoItem;

class dbUpdateHolderInfoPop : public QObject
{
    Q_OBJECT
public:
    dbUpdateHolderInfoPop() = default;

    // (groupId, groupName) of the current stock's groups, by group id.
    QList<QPair<QString, QString>> getHolderGroupList();
    // (typeCode, typeName) of the holder types, by type code.
    QList<QPair<QString, QString>> getHolderTypeList();
    // The holder's first identity row: type names (position 3, joined with ","), telephone,
    // postal code, address, groups of the current stock (position 15) and region. An identity
    // without type rows still gives its contact data. Every field empty when the holder has no
    // identity row. Never null; the caller owns it.
    HolderInfoItem *getHolderInfo(const QString &holderId);

    // Stores the record of the dialog: accountName and certificateId name the identity whose
    // type rows are replaced by holderTypeName (","-joined; left alone when equal to the stored
    // names); holderId's memberships in the current stock's groups are replaced by groupName
    // (memberships in other stocks' groups stay); telephone, postalcode, currentAddress and
    // regionName are set on the holder's identity rows with their change flags. One
    // transaction: 1 when stored, 0 when nothing was stored.
    int updateHolderInfo(HolderInfoItem *record, QMap<QString, QString> typeMap, QMap<QString, QString> groupMap);

    // Why the last store failed (another program holds the database, the disk is full,
    // ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }

    // The flag a contact value gets when newValue is stored over storedValue: 1 once raised or
    // when the texts differ (a missing value equals an empty one), else 0.
    static int changeFlag(int storedFlag, const QString &storedValue, const QString &newValue);

private:
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
