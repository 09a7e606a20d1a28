#pragma once
// Per-import working state of dbHolderDataManage, shared by its source files: the prepared
// statements of the import and the look-up sets loaded once per import instead of once per row.
#include "dbholderdatamanage.h"
#include "sqlitestatement.h"

#include "common/constants.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QVector>
#include <memory>

// Joins two texts into one map key (the unit separator never occurs in register texts).
inline QString identityKey(const QString &a, const QString &b)
{
    return a + QChar(0x1F) + b;
}

// Empty text instead of NULL: register fields that are empty are stored as "".
inline QString textOrEmpty(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

struct dbHolderDataManage::ImportCache
{
    // Statements prepared once per import and reused for every row.
    QHash<QByteArray, QSqlQuery> statements;
    // The inserts every register row runs, bound directly on the SQLite handle.
    QHash<QByteArray, std::shared_ptr<SqliteStatement>> rowStatements;

    // Holder identities (holderInfoTable and holderRelationshipTable), loaded once.
    struct IdentityRow
    {
        qint64 holderId = 0;
        QString idNumber;
        QString universalAccount;
        QString accountName;
        QString address; // as stored; NULL as ""
        bool addressLocked = false;
    };
    bool identityLoaded = false;
    QVector<IdentityRow> identityRows;
    QHash<qint64, QVector<int>> rowsOfHolder;
    QHash<QString, QVector<int>> byIdNumberAndName;
    QHash<QString, QVector<int>> byUniversalAndName;
    QHash<QString, QVector<int>> byNameAndAddress;
    QHash<QString, qint64> relationMaster;

    // Rows without an ID number or one-code account are never looked up by them.
    void indexRow(int i)
    {
        const IdentityRow &r = identityRows.at(i);
        if (!r.idNumber.isEmpty())
            byIdNumberAndName[identityKey(r.idNumber, r.accountName)].append(i);
        if (!r.universalAccount.isEmpty())
            byUniversalAndName[identityKey(r.universalAccount, r.accountName)].append(i);
        byNameAndAddress[identityKey(r.accountName, r.address)].append(i);
    }
    void unindexRow(int i)
    {
        const IdentityRow &r = identityRows.at(i);
        if (!r.idNumber.isEmpty())
            byIdNumberAndName[identityKey(r.idNumber, r.accountName)].removeAll(i);
        if (!r.universalAccount.isEmpty())
            byUniversalAndName[identityKey(r.universalAccount, r.accountName)].removeAll(i);
        byNameAndAddress[identityKey(r.accountName, r.address)].removeAll(i);
    }
    int addRow(const IdentityRow &row)
    {
        identityRows.append(row);
        const int i = identityRows.size() - 1;
        rowsOfHolder[row.holderId].append(i);
        indexRow(i);
        return i;
    }

    // Holders that hold at a register date later than laterThanDate (every stock).
    bool laterLoaded = false;
    QString laterThanDate;
    QSet<qint64> laterHolders;

    // Holders that already have a holding row of (holdingDate, holdingStock).
    bool holdingLoaded = false;
    QString holdingDate;
    QString holdingStock;
    QSet<qint64> holdingHolders;

    // Register identities (certificate id + name) that already have a holder type.
    bool typedLoaded = false;
    QSet<QString> typedIdentities;

    // Group memberships waiting for their holder (holderId 0), by certificate id + name.
    bool waitingLoaded = false;
    QSet<QString> waitingGroupMembers;

    // Holders whose indicators and labels of the current stock go at the end of the import.
    QSet<qint64> indicatorRemovals;
};
