#pragma once
// Per-import working state of dbHolderDataManage, shared by its source files: the prepared
// statements of the import and the look-up sets loaded once per import instead of once per row.
#include "dbholderdatamanage.h"
#include "sqlitestatement.h"

#include "common/constants.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QPair>
#include <QString>
#include <QVarLengthArray>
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
    // The maps are keyed by the pair of texts itself: the key shares the texts of the row (and
    // of the register row it came from) instead of holding a joined copy, and a key with one row
    // (nearly every key) keeps that row inline, so a million holders cost no million small
    // allocations per map.
    using Key = QPair<QString, QString>;
    using RowRefs = QVarLengthArray<int, 1>; // identity rows in the order they were indexed
    bool identityLoaded = false;
    QVector<IdentityRow> identityRows;
    QHash<qint64, RowRefs> rowsOfHolder;
    QHash<Key, RowRefs> byIdNumberAndName;
    QHash<Key, RowRefs> byUniversalAndName;
    QHash<Key, RowRefs> byNameAndAddress;
    QHash<Key, qint64> relationMaster;

    static void removeRef(RowRefs &refs, int i)
    {
        int kept = 0;
        for (int k = 0; k < refs.size(); ++k)
            if (refs.at(k) != i)
                refs[kept++] = refs.at(k);
        refs.resize(kept);
    }
    // Rows without an ID number or one-code account are never looked up by them.
    void indexRow(int i)
    {
        const IdentityRow &r = identityRows.at(i);
        if (!r.idNumber.isEmpty())
            byIdNumberAndName[Key(r.idNumber, r.accountName)].append(i);
        if (!r.universalAccount.isEmpty())
            byUniversalAndName[Key(r.universalAccount, r.accountName)].append(i);
        byNameAndAddress[Key(r.accountName, r.address)].append(i);
    }
    void unindexRow(int i)
    {
        const IdentityRow &r = identityRows.at(i);
        if (!r.idNumber.isEmpty())
            removeRef(byIdNumberAndName[Key(r.idNumber, r.accountName)], i);
        if (!r.universalAccount.isEmpty())
            removeRef(byUniversalAndName[Key(r.universalAccount, r.accountName)], i);
        removeRef(byNameAndAddress[Key(r.accountName, r.address)], i);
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
    QSet<Key> typedIdentities;

    // Group memberships waiting for their holder (holderId 0), by certificate id + name.
    bool waitingLoaded = false;
    QSet<QString> waitingGroupMembers;

    // Holders whose indicators and labels of the current stock go at the end of the import.
    QSet<qint64> indicatorRemovals;
};
