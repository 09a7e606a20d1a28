#pragma once
// Holder identities and the same-holder links between them.
//
// A holder identity is one holderId. The user may declare other identities to be the same
// holder as a master: a link moves the identity's holderInfoTable rows into
// holderRelationshipTable (masterHolderId = the master) and gives every register and
// holder-related row of it the master's id; an unlink moves them back, finding the rows by
// their own certificate id and name. The two searches of the add-holder dialog list the
// candidates for one more link; the other reads feed the setting and detail dialogs.
//
// Searches and the linked list read the current stock (g_appConfig->currentStockCode) where
// said; every statement runs on the "work" connection with bound values. Reads report no
// error: a failed statement gives what an empty result gives (and is logged).
#include "DBSrc/dbfailure.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

struct HolderInfoItem;

// One holder identity as the same-holder dialogs show it; all texts, empty after construction.
struct SimilarHolderItem
{
    QString similarity;         // summed score, similarity search only
    QString holderId;
    QString accountName;
    QString IDNumber;
    QString universalAccount;
    QString generalAccount;     // ordinary accounts, comma-joined
    QString creditAccount;      // credit accounts, comma-joined
    QString telephone;
    QString currentAddress;
    QString currentAnalyzeDate; // latest register date of the identity's rows
};

class dbHolderSettingPop : public QObject
{
    Q_OBJECT
public:
    dbHolderSettingPop() = default;

    // Candidates for the same holder as identity R (holderId) in the current stock, scored:
    // name 80, telephone 25, address 20, ID number 90 (50 for a name of more than 8
    // characters), a shared universal, ordinary or credit account 100 (once however many);
    // each criterion counts once, an empty reference value matches nothing. A candidate is an
    // identity of holderInfoTable with register rows of the stock whose latest date is none of
    // R's dates; those with a sum of 50 or more are listed, best first (equal sums: highest
    // holderId first). The date goes into the log only. The caller owns the records.
    QList<SimilarHolderItem *> getSimilarityHolderInfoList(const QString &currentAnalyzeDate, const QString &IDNumber,
                                                          const QString &accountName, const QString &telephone,
                                                          const QString &currentAddress, const QString &holderId);
    // The candidates of R (as above, unscored) whose name contains the typed words in the
    // typed order (a blank matches any run of characters); every candidate for an empty name.
    // With their ordinary and credit accounts of the stock; highest holderId first.
    QList<SimilarHolderItem *> getHolderInfoListByHolderName(const QString &currentAnalyzeDate,
                                                            const QString &accountName, const QString &holderId);
    // The same list a page at a time: its next `rows` records after the one of holder
    // afterHolderId (from the top when empty), fewer at its end. Reads only the holders the
    // page passes over, so a page of every candidate of a large register takes as long as a
    // page of a few.
    QList<SimilarHolderItem *> getHolderInfoPageByHolderName(const QString &currentAnalyzeDate,
                                                            const QString &accountName, const QString &holderId,
                                                            const QString &afterHolderId, int rows);
    // The identities linked under the master, in the order they were linked, with the accounts
    // and latest date of their own register rows (any stock).
    QList<SimilarHolderItem *> getRelationshipHolderInfoList(const QString &masterHolderId);
    // Identity, accounts and contact data of one identity (its holderInfoTable rows, else its
    // holderRelationshipTable rows); null when it is in neither table.
    SimilarHolderItem *getHolderDetailInfo(const QString &holderId);
    // Name, ID number, address and telephone of the identity's first holderInfoTable row; a
    // record with empty fields when there is none. Never null; the caller owns it.
    HolderInfoItem *getHolderInfo(const QString &holderId);

    // Links linkIds under the master and unlinks unlinkIds from it, in one transaction (links
    // first). Identities linked under a linked identity move under the master with it. A link
    // is refused (false, nothing written) when the master has no holderInfoTable row (it is
    // itself linked or unknown), or an id to link is the master or has no holderInfoTable row.
    // Unlinking an identity not linked under the master changes nothing. True when committed;
    // false with the database unchanged on any failure.
    bool updateHolderId(const QString &masterHolderId, const QStringList &linkIds, const QStringList &unlinkIds);

    // Why the last link or unlink failed (another program holds the database, the disk is full,
    // ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }

    // True when the two identities both have ordinary register rows on one date, or both have
    // credit register rows on one date (any stock). The first three values go into the log
    // only. *commonDate (when given) receives the latest such date; a failed read counts as no
    // common date.
    bool checkExistHolder(const QString &currentAnalyzeDate, const QString &IDNumber, const QString &accountName,
                          const QString &newHolderId, const QString &oldHolderId, QString *commonDate = nullptr);

private:
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
