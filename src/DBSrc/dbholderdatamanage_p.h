#pragma once
// Per-import working state of dbHolderDataManage, shared by its source files: the prepared
// statements of the import and the look-up sets loaded once per import instead of once per row.
#include "dbholderdatamanage.h"
#include "importlookups.h"
#include "sqlitestatement.h"

#include "common/LaterDisposal.h"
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

// The stored rows of `table` (as "t") that a look-up of this import may need: every row, or,
// when the import looks up by its register's own keys, the rows whose certificate id and account
// name a register row carries (the key table holds an empty text also as NULL, so that a
// stored NULL is found as the empty text it stands for).
inline QString identityRowsOf(const QString &table, bool byRegisterKeys)
{
    if (!byRegisterKeys)
        return QStringLiteral("FROM ") + table + QStringLiteral(" t");
    return QStringLiteral("FROM temp.lumoIdentityKeys k CROSS JOIN ") + table
        + QStringLiteral(" t ON t.certificateId IS k.certificateId AND t.accountName IS k.accountName");
}

struct dbHolderDataManage::ImportCache
{
    // Statements prepared once per import and reused for every row.
    QHash<QByteArray, QSqlQuery> statements;
    // The inserts every register row runs, bound directly on the SQLite handle.
    QHash<QByteArray, std::shared_ptr<SqliteStatement>> rowStatements;

    // The look-ups load only what the register's own keys reach (temp.lumoIdentityKeys, filled
    // before the first row; temp.lumoIdentityHolders, the holders those keys reach), else every
    // stored row. Holders above newHoldersAbove are the ones this import adds.
    bool byRegisterKeys = false;
    qint64 newHoldersAbove = 0;

    // Holder identities (holderInfoTable and holderRelationshipTable), loaded once, in stored
    // order: of two stored rows under one key the first stored one is found first.
    struct IdentityRow
    {
        qint64 holderId = 0;
        QString idNumber;
        QString universalAccount;
        QString accountName;
        QString address; // as stored; NULL as ""
        bool addressLocked = false;
    };
    // The identity rows are indexed by hash only (importlookups.h): a candidate is confirmed
    // against the row's own texts, which share the texts of the register row they came from,
    // so a million holders cost no million small allocations per index.
    using Key = QPair<QString, QString>;
    bool identityLoaded = false;
    QVector<IdentityRow> identityRows;
    HolderRowChain rowsOfHolder;
    RowHashIndex byIdNumberAndName;
    RowHashIndex byUniversalAndName;
    RowHashIndex byNameAndAddress;
    QHash<Key, qint64> relationMaster;

    // Rows without an ID number or one-code account are never looked up by them. `keys`, where
    // given, are the look-up hashes of the row's own texts (the register row it was made of):
    // they stand for the row's pairs, but for an address that the look-up trimmed.
    void indexRow(int i, const dbHolderDataManage::IdentityKeys *keys = nullptr)
    {
        const IdentityRow &r = identityRows.at(i);
        if (!r.idNumber.isEmpty())
            byIdNumberAndName.insert(keys ? keys->idNumberAndName : pairHash(r.idNumber, r.accountName), i);
        if (!r.universalAccount.isEmpty())
            byUniversalAndName.insert(keys ? keys->universalAndName : pairHash(r.universalAccount, r.accountName), i);
        byNameAndAddress.insert(keys && keys->trimmedAddress.size() == r.address.size()
                                    ? keys->nameAndAddress
                                    : pairHash(r.accountName, r.address),
                                i);
    }
    void unindexRow(int i)
    {
        const IdentityRow &r = identityRows.at(i);
        if (!r.idNumber.isEmpty())
            byIdNumberAndName.remove(pairHash(r.idNumber, r.accountName), i);
        if (!r.universalAccount.isEmpty())
            byUniversalAndName.remove(pairHash(r.universalAccount, r.accountName), i);
        byNameAndAddress.remove(pairHash(r.accountName, r.address), i);
    }
    int addRow(const IdentityRow &row, const dbHolderDataManage::IdentityKeys *keys = nullptr)
    {
        identityRows.append(row);
        const int i = identityRows.size() - 1;
        rowsOfHolder.append(row.holderId, i);
        indexRow(i, keys);
        return i;
    }
    // The identity rows indexed in `index` under the pair (a, b), whose pairHash is `hash`, in
    // the order they were indexed.
    template <QString IdentityRow::*First, QString IdentityRow::*Second>
    QVarLengthArray<int, 4> rowsWith(const RowHashIndex &index, uint hash, const QString &a, const QString &b) const
    {
        return index.find(hash, [this, &a, &b](int i) {
            const IdentityRow &r = identityRows.at(i);
            return r.*First == a && r.*Second == b;
        });
    }

    // Holders that hold at a register date later than laterThanDate (every stock).
    bool laterLoaded = false;
    QString laterThanDate;
    HolderIdSet laterHolders;

    // Holders that already have a holding row of (holdingDate, holdingStock).
    bool holdingLoaded = false;
    QString holdingDate;
    QString holdingStock;
    HolderIdSet holdingHolders;

    // Register identities (certificate id + name) that already have a holder type.
    bool typedLoaded = false;
    QVector<Key> typedKeys;
    RowHashIndex typedIndex;
    // hash: pairHash of the key's texts (computed once for the look-up and the addition).
    bool isTyped(const Key &key, uint hash) const
    {
        return !typedIndex.find(hash, [this, &key](int i) { return typedKeys.at(i) == key; }).isEmpty();
    }
    void addTyped(const Key &key, uint hash)
    {
        typedKeys.append(key);
        typedIndex.insert(hash, typedKeys.size() - 1);
    }
    void addTyped(const Key &key) { addTyped(key, pairHash(key.first, key.second)); }

    // Type rows of the identities this import types, held back while the register's rows go in
    // (holdTypeRows) and written after the last row in identity order: the identity indexes of a
    // large type table then take them in one ordered pass instead of at random places. An
    // identity gets at most one type row an import, so only the order among identities differs
    // from writing them row by row.
    struct HeldType
    {
        quint64 order, orderNext; // of the TypeKey
        qint64 holderId;
        int typed;      // in typedKeys
        int kind : 31;  // in heldKinds
        bool whole : 1; // of the TypeKey
    };
    static_assert(sizeof(HeldType) == 32, "a held type row in 32 bytes");
    bool holdTypeRows = false;
    QVector<HeldType> heldTypes;
    QVector<HolderType> heldKinds; // the few distinct types among them
    // The type of the identity typed last (addTyped).
    void holdType(const HolderType &type, qint64 holderId, const TypeKey &key)
    {
        int kind = 0;
        while (kind < heldKinds.size() && (heldKinds.at(kind).code != type.code || heldKinds.at(kind).name != type.name))
            ++kind;
        if (kind == heldKinds.size())
            heldKinds.append(type);
        heldTypes.append({key.order, key.orderNext, holderId, typedKeys.size() - 1, kind, key.whole});
    }

    // Group memberships waiting for their holder (holderId 0), by certificate id + name.
    bool waitingLoaded = false;
    QSet<QString> waitingGroupMembers;

    // Holders whose indicators and labels of the current stock go at the end of the import.
    HolderIdSet indicatorRemovals;

    // Once every row is written the look-ups are done with: their memory (and the register
    // texts they share) goes before the indexes are built and the import commits. A later
    // look-up loads afresh.
    // They are freed beside the import (laterdisposal): nothing else holds them.
    void releaseLookups()
    {
        struct Released
        {
            QVector<IdentityRow> identityRows;
            HolderRowChain rowsOfHolder;
            RowHashIndex byIdNumberAndName, byUniversalAndName, byNameAndAddress;
            QHash<Key, qint64> relationMaster;
            HolderIdSet laterHolders, holdingHolders;
            QVector<Key> typedKeys;
            RowHashIndex typedIndex;
            QVector<HeldType> heldTypes;
            QVector<HolderType> heldKinds;
            QSet<QString> waitingGroupMembers;
        };
        auto released = std::make_shared<Released>();
        byRegisterKeys = false;
        rowStatements.remove("identity.keys");
        identityLoaded = false;
        std::swap(released->identityRows, identityRows);
        std::swap(released->rowsOfHolder, rowsOfHolder);
        std::swap(released->byIdNumberAndName, byIdNumberAndName);
        std::swap(released->byUniversalAndName, byUniversalAndName);
        std::swap(released->byNameAndAddress, byNameAndAddress);
        std::swap(released->relationMaster, relationMaster);
        laterLoaded = false;
        std::swap(released->laterHolders, laterHolders);
        holdingLoaded = false;
        std::swap(released->holdingHolders, holdingHolders);
        typedLoaded = false;
        std::swap(released->typedKeys, typedKeys);
        std::swap(released->typedIndex, typedIndex);
        holdTypeRows = false;
        std::swap(released->heldTypes, heldTypes);
        std::swap(released->heldKinds, heldKinds);
        waitingLoaded = false;
        std::swap(released->waitingGroupMembers, waitingGroupMembers);
        laterdisposal::hand([released = std::move(released)]() mutable { released.reset(); });
    }
};
