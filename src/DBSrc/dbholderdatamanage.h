#pragma once
// The one object through which an imported shareholder register reaches the company database,
// and through which the data-management page lists and removes imported register dates.
//
// An import calls the writer of the register's family (makeDBDataFrom...File, what
// RegisterImportFlow's converters hand their rows to), one object per register. A writer runs:
//   the register date and summary rows are checked (a register without a real date is refused);
//   ImportScope: one transaction for the whole register;
//   dissolveDateMatch, purgeDate (what an earlier import of the date left), setMaxHolderId;
//   per row: getHolderId, saveHolderInfo (with the region of the address),
//            makeHolderTypeTableData, updateGroupDetailHolderId, the holding (or credit) row,
//            deleteIndicatorAndLabelByHolderId; progress every few hundred rows;
//   makeHoldingTotalInfoTableData, makeAnalyzeFileTableData, setControllingHolder;
//   commit, or: destroyed -> everything rolled back.
// Every step returns false on a failed statement (logged with its SQL and the driver's error,
// kept in lastError()); the writer then returns 0 without committing, so the register leaves
// the database exactly as it was.
#include "dbfailure.h"
#include "dbholderdatamanage_records.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class DbTransaction;
class RegionFinder;
class SqliteStatement;
class BoundValues;
struct QCOM_RegionItem;
struct QCOM_CACBFileItem;
struct QCOM_GAGBFileItem;
struct QCOM_MCFileItem;
struct QCOM_NAFileItem;
struct QCOM_S1FileItem;
struct QCOM_S4FileItem;
struct QCOM_S5FileItem;
struct QCOM_S10FileItem;
struct QCOM_T1FileItem;
struct QCOM_T2FileItem;
struct QCOM_T3FileItem;
struct QCOM_T5FileItem;
namespace registerwriter {
struct WriterLayout;
struct RowSource;
struct PreparedRow;
}

class dbHolderDataManage : public QObject
{
    Q_OBJECT
public:
    // A query object without import context (the data-management page, the converters).
    dbHolderDataManage();
    // The storage object of one import.
    explicit dbHolderDataManage(QCOM_ImportFileInfo info);
    ~dbHolderDataManage() override;

    // ---- state carried between the writer and the storage operations ----
    const QStringList fileKindNames;
    QCOM_ImportFileInfo importInfo;
    QCOM_ImportFileInfo &importFileInfo = importInfo;           // the writers' name
    QCOM_ManagerInfoItem *matchedManager = nullptr;            // not owned
    QList<QCOM_ManagerInfoItem *> writerManagerList;           // not owned
    QList<QCOM_ManagerInfoItem *> &managerList = writerManagerList;

    QString registerDate;
    QString &analyzeDate = registerDate;                        // the writers' name
    QString totalCount;
    QString totalAccountCount;
    QString organizationHoldingCount;
    QString organizationAccountCount;
    QString naturalPersonHoldingCount;
    QString naturalPersonAccountCount;
    QString creditAccountCount;
    QString creditHoldingCount;
    QString bigHoldersHoldingCount;

    QStringList previousControllingHolderIds;
    QStringList &prevControllingHolderIds = previousControllingHolderIds;
    // The holders marked as controlling on the register date before this import replaced it
    // (holder id and identity key): on that date they keep their marks while they still hold.
    struct ControllingMark
    {
        qint64 holderId = 0;
        QString certificateId;
        QString accountName;
    };
    QList<ControllingMark> replacedDateControllers;
    bool totalsNeedConfirming = false;
    bool &totalConfirmFlg = totalsNeedConfirming;
    qint64 maxHolderId = 0;
    qint64 currentHolderId = 0;
    // The import flow hands its rows over: each register row is emptied once written, so that
    // its texts leave memory while the rest of the register is written (texts the holder
    // identities share stay). Rows of a writer called directly stay as they were.
    bool releaseWrittenRows = false;
    // From this many rows on, a register whose tables hold no more rows than it brings sets
    // their secondary indexes aside while its rows go in and builds them again before its
    // totals, inside its transaction (one sort per index instead of a random insert per row).
    static int indexDeferralMinRows;
    // The identity look-ups of an import load every stored identity while the company holds at
    // most this many identity rows per register row (one pass, the fastest way for a register
    // as large as the company); a company holding more has only the rows loaded that the
    // register's own keys reach through the identity indexes, so that an import's memory grows
    // with its register, not with the stored holders. The same holder ids come out either way.
    static double wholeIdentityLoadRatio;

    // The cause of the last failed step (SQL and driver error), empty after success.
    QString lastError() const { return m_lastError; }
    // Why the last failed step failed, in terms the user can act on (Busy, DiskFull, ReadOnly,
    // NoMemory, Other); None after success and when a register was refused for what it holds.
    dbfailure::Kind failureKind() const { return m_failureKind; }
    // Why the last register was refused for what it holds, in the register's terms (a summary
    // row that contradicts the register date, ...): what the user is told. Empty after success
    // and when a statement failed (lastError() then says why, for the log).
    QString refusalReason() const { return m_refusalReason; }

    // ---- the import transaction ----
    // Opens one transaction for the register on the work connection; destroyed without
    // commit() it rolls everything back. Statements prepared during the scope are reused
    // row after row and released with it.
    class ImportScope
    {
    public:
        explicit ImportScope(dbHolderDataManage *store);
        ~ImportScope();
        ImportScope(const ImportScope &) = delete;
        ImportScope &operator=(const ImportScope &) = delete;
        bool isActive() const;
        // True while any import transaction is open on the work connection: writers of other
        // data (replies of the online service) queue their writes until it has ended.
        static bool anyOpen();
        // Finishes the deferred work of the import (indicator and label removals, the holder-id
        // high-water mark) and commits. False (and rolled back) on any failure.
        bool commit();
        // The page cache for the rest of the import (KiB); the connection's own size comes
        // back when the scope ends.
        bool setCacheKiB(qint64 kib);

    private:
        void restoreCacheSize();
        static constexpr qint64 kImportCacheKiB = 256 * 1024;
        dbHolderDataManage *m_store;
        std::unique_ptr<DbTransaction> m_transaction;
        qint64 m_previousCacheSize = 0;
        bool m_counted = false;
        bool m_cacheSizeRaised = false;
    };

    // Progress of the row loop: emits valueChanged and lets pending non-input events run, at
    // most every kProgressStep rows and at the last row (rowCount), not per row.
    static constexpr int kProgressStep = 256;
    // Virtual-machine steps between two finishing steps (a few milliseconds of work).
    static constexpr int kFinishingTickInstructions = 100000;
    // The page cache of an import that appends its rows with the secondary indexes set aside.
    static constexpr qint64 kDeferredCacheKiB = 16 * 1024;
    void reportRowProgress(int iRow, int rowCount);

    // ---- writer frame steps ----
    // Dissolves the A/B pairing of the date (both share classes lose it).
    bool dissolveDateMatch(const QString &date, const QString &stockCode);
    // Removes what an earlier import of the date left: with hadData, the holders that exist
    // only through this date's holding rows and the date's holding rows; always, the date's
    // file rows whose kind is like one of the patterns ("%CA%", ...).
    bool purgeDate(const QString &date, const QString &stockCode, const QStringList &fileTypePatterns, bool hadData);
    // Fills previousControllingHolderIds from the latest earlier date of the stock.
    bool loadPreviousControllingHolders(const QString &stockCode);
    // Fills replacedDateControllers from the date being imported, before its rows go.
    bool loadReplacedDateControllers(const QString &stockCode);

    struct HolderDetail
    {
        QString certificateId;
        QString accountName;
        QString address;
        QString telephone;
        QString postalCode;
        QString idNumber;
        QString universalAccount;
        QString regionName;
    };
    // Which columns a register layout keeps for a holder. A refresh sets idNumber and
    // universalAccount when asked, the other four also only while their change flag is 0.
    struct HolderColumns
    {
        bool idNumber = true;
        bool universalAccount = true;
        bool address = true;
        bool telephone = true;
        bool postalCode = true;
        bool regionName = true;
        bool insertUniversalAccount = true; // a new row gets the universal account (else NULL)
        bool keepNulls = false;             // fields the file lacks stay NULL (else "")
    };
    // Inserts the holderInfoTable row of currentHolderId, or refreshes the holder's details
    // (ID number and universal account always; address, telephone, postal code and region
    // unless the user changed them) when no later register date holds the holder.
    // `bound`, when given, holds the details as boundHolderDetail put them, and `keys` the
    // look-up hashes of their identity as identityKeysOf works them out.
    struct IdentityKeys;
    bool saveHolderInfo(const HolderDetail &detail) { return saveHolderInfo(detail, HolderColumns()); }
    bool saveHolderInfo(const HolderDetail &detail, const HolderColumns &columns, const BoundValues *bound = nullptr,
                        const IdentityKeys *keys = nullptr);
    // The details as the holder statements bind them, added to an empty `out` in the order of
    // BoundDetail (any thread may call it: it reads nothing but its arguments).
    enum BoundDetail
    {
        BoundCertificateId,
        BoundAccountName,
        BoundAddress,
        BoundTelephone,
        BoundPostalCode,
        BoundIdNumber,
        BoundUniversalAccount,
        BoundRegionName,
        BoundDetails
    };
    static void boundHolderDetail(const HolderDetail &detail, const HolderColumns &columns, BoundValues *out);

    // How a register family adds the counts of a holder's further rows.
    enum class CountArithmetic { FloatingPoint, Integer64 };
    // The job of the manager whose name equals the account name (sets matchedManager), else "".
    QString executivePosition(const QString &accountName);

    // For writers with statements of their own (credit rows): prepared once per import.
    QSqlQuery *cachedQuery(const char *key, const QString &sql);
    // Runs a prepared statement; on failure logs SQL and driver error, keeps it in lastError().
    bool execChecked(QSqlQuery &query);

    // ---- register writers: one register date of one stock code, all or nothing ----
    // Result 1 when the register was stored, 0 when it was refused (no valid register date)
    // or a statement failed; then nothing of it is stored (lastError() says why).
    int makeDBDataFromCACBFile(QList<QCOM_CACBFileItem *> rows, bool hadData, const QString &analyzeDate,
                               const QString &stockCode);
    int makeDBDataFromCACB2File(QList<QCOM_CACBFileItem *> rows, bool hadData, const QString &analyzeDate,
                                const QString &stockCode);
    int makeDBDataFromCAALL2File(QList<QCOM_CACBFileItem *> rows, bool hadData, const QString &analyzeDate,
                                 const QString &stockCode);
    int makeDBDataFromGAGBFile(QList<QCOM_GAGBFileItem *> rows, bool hadData, const QString &analyzeDate,
                               const QString &stockCode);
    int makeDBDataFromGAGB2File(QList<QCOM_GAGBFileItem *> rows, bool hadData, const QString &analyzeDate,
                                const QString &stockCode);
    int makeDBDataFromMCFile(QList<QCOM_MCFileItem *> rows, bool hadData, const QString &analyzeDate,
                             const QString &stockCode);
    int makeDBDataFromMC2File(QList<QCOM_MCFileItem *> rows, bool hadData, const QString &analyzeDate,
                              const QString &stockCode);
    int makeDBDataFromMCFileHB(QList<QCOM_MCFileItem *> rows, bool hadData, const QString &analyzeDate,
                               const QString &stockCode);
    int makeDBDataFromMC2FileHB(QList<QCOM_MCFileItem *> rows, bool hadData, const QString &analyzeDate,
                                const QString &stockCode);
    int makeDBDataFromNAFile(QList<QCOM_NAFileItem *> rows, const QString &analyzeDate, const QString &stockCode);
    int makeDBDataFromNA2File(QList<QCOM_NAFileItem *> rows, const QString &analyzeDate, const QString &stockCode);
    int makeDBDataFromS5File(QList<QCOM_S5FileItem *> rows, const QString &analyzeDate, const QString &stockCode);
    int makeDBDataFromT5File(QList<QCOM_T5FileItem *> rows, const QString &analyzeDate, const QString &stockCode);
    int makeDBDataFromS1S1cFile(QList<QCOM_S1FileItem *> rows, bool hadData, const QString &analyzeDate,
                                const QString &stockCode);
    int makeDBDataFromS4File(QList<QCOM_S4FileItem *> rows, bool hadData, const QString &analyzeDate,
                             const QString &stockCode);
    int makeDBDataFromS10File(QList<QCOM_S10FileItem *> rows, bool hadData, const QString &analyzeDate,
                              const QString &stockCode);
    int makeDBDataFromT1File(QList<QCOM_T1FileItem *> rows, bool hadData, const QString &analyzeDate,
                             const QString &stockCode);
    int makeDBDataFromT1FileHB(QList<QCOM_T1FileItem *> rows, bool hadData, const QString &analyzeDate,
                               const QString &stockCode);
    int makeDBDataFromT2File(QList<QCOM_T2FileItem *> rows, bool hadData, const QString &analyzeDate,
                             const QString &stockCode);
    int makeDBDataFromT3File(QList<QCOM_T3FileItem *> rows, bool hadData, const QString &analyzeDate,
                             const QString &stockCode);

    // A register date as stored ("yyyy-MM-dd") from "yyyy-MM-dd" or "yyyyMMdd"; empty when the
    // text is no real date.
    static QString registerDateText(const QString &text);
    // A Shenzhen account name without its leading mark ("*#", "#*", "#" or "*"), trimmed.
    static QString cleanAccountName(const QString &name);

    // ---- holder identity ----
    // What names the holder of a register row, as getHolderId takes it.
    struct RowIdentity
    {
        QString certificateId;
        QString idNumber;
        QString accountName;
        QString universalAccount;
        QString address;
    };
    // The hashes a row's identity is looked up by, and its address trimmed as the look-ups
    // compare it: they depend on the row alone, so a writer works them out ahead of the row.
    // The key of an identity's holder type (certificate id and name): its hash, and the
    // certificate id's place in the order the held type rows are written in (its packed start,
    // the next sixteen characters where the first sixteen are digits, and whether these two
    // hold the whole id).
    struct TypeKey
    {
        uint hash = 0;
        bool whole = false;
        quint64 order = 0;
        quint64 orderNext = 0;
    };
    static TypeKey typeKeyOf(const QString &certificateId, const QString &accountName);
    struct IdentityKeys
    {
        QString trimmedAddress;
        uint idNumberAndName = 0;
        uint universalAndName = 0;
        uint nameAndAddress = 0;
        TypeKey type;
    };
    static IdentityKeys identityKeysOf(const QString &certificateId, const QString &idNumber,
                                       const QString &accountName, const QString &universalAccount,
                                       const QString &address);
    bool setMaxHolderId();
    // 0 only when the identities could not be read (a failure, never a holder).
    qint64 getHolderId(const QString &certificateId, const QString &idNumber, const QString &accountName,
                       const QString &universalAccount, const QString &address);
    // The same with the row's keys (identityKeysOf of these texts).
    qint64 getHolderId(const QString &certificateId, const QString &idNumber, const QString &accountName,
                       const QString &universalAccount, const IdentityKeys &keys);
    // Has the memory that the look-ups of a row with these keys will read fetched meanwhile.
    void prefetchIdentity(const IdentityKeys &keys) const;
    bool updateGroupDetailHolderId(qint64 holderId, const QString &certificateId, const QString &accountName);
    bool deleteIndicatorAndLabelByHolderId(qint64 holderId);

    // ---- holder types ----
    struct HolderType
    {
        QString code;
        QString name;
    };
    // The holder type of a register row; belongsPlate "04" reads Shanghai category codes,
    // "00"/"01"/"02" Shenzhen category texts.
    static HolderType classifyHolderType(const QString &idNumber, const QString &accountName,
                                         const QString &holderCategory, const QString &belongsPlate);
    bool makeHolderTypeTableData(const QString &idNumber, const QString &accountName, const QString &certificateId,
                                 const QString &holderCategory);
    // The same with the type classifyHolderType gave the row and typeKeyOf its key (both worked
    // out beforehand).
    bool makeHolderTypeTableData(const QString &certificateId, const QString &accountName, const HolderType &chosen,
                                 const TypeKey &key);

    // ---- totals, file row, controlling holders of the imported date ----
    enum class TotalsGroup { None, OptionalOrganisation, Full, TotalsWithAccounts, TotalsOnly, Credit };
    static TotalsGroup totalsGroupOf(const QString &fileType);
    struct TotalsFigures
    {
        QString totalCount;
        QString totalAccountCount;
        QString organizationHoldingCount;
        QString organizationAccountCount;
        QString naturalPersonHoldingCount;
        QString naturalPersonAccountCount;
        QString creditAccountCount;
        QString creditHoldingCount;
        QString bigHoldersHoldingCount;
        QString keptCreditHoldingCount; // of the stored row (refresh only)
        QString keptManageHoldingCount; // of the stored row (refresh only)
    };
    // The columns (after date, stock and name) that a new row of the group inserts, or that a
    // refresh of an existing row sets, with their texts.
    static QList<QPair<QString, QString>> totalsColumns(TotalsGroup group, bool newRow, const TotalsFigures &figures);
    bool makeHoldingTotalInfoTableData(const QString &stockCode);
    bool makeAnalyzeFileTableData(const QString &stockCode, const QString &label);
    QString decoratedFileName(const QString &label) const;
    bool setControllingHolder(const QString &stockCode);

    // ---- imported-file records ----
    QPair<QString, QString> *getImportedFileType(const QString &date); // caller deletes
    bool getDateMateResult(const QString &date);
    int importFileCount();
    int getFilesCount();

    // ---- queries of the data-management page ----
    QList<QCOM_AnalyzeFileItem *> getAnalyzeList(const QString &dateFrom, const QString &dateTo, bool withDateRange);
    QStringList getDateList();
    QList<QCOM_ManagerInfoItem *> getManagerInfoList();
    QList<QCOM_TotalCountItem *> getTotalCountByDate(const QString &date);
    int checkEditListFlg(const QString &date);
    bool cancelDateMate(const QString &pairingDate);
    QString getFileUrl();
    bool updateFileUrl(const QString &folder);

    // ---- deletes ----
    bool deleteInfoByDate(const QString &date, bool hasDateMate);
    bool deleteAll();

    // Key of applicationInfoTable that keeps the largest holder id ever handed out, so that an
    // id is never given to a second holder after its first holder was removed.
    static const QString kHolderIdHighWaterKey;

signals:
    void valueChanged(int iRow);
    // A step of the import's finishing statements (indexes, totals, commit), whose length is
    // not known beforehand; sent from inside SQLite: a receiver must not use the connection.
    void finishingStep();

private:
    struct ImportCache;
    friend class ImportScope;

    bool fail(const QString &what, dbfailure::Kind kind = dbfailure::Kind::Other);
    bool exec(QSqlQuery &query);
    bool execSql(const QString &sql, const QVariantList &values = QVariantList());
    QSqlQuery prepare(const QString &sql);
    SqliteStatement *rowStatement(const char *key, const QString &sql);
    bool execRow(SqliteStatement *statement);
    // Before the first row of a register of `rows` rows: whether its identities are looked up
    // by the register's own keys (temp.lumoIdentityKeys, registerkeystable.h).
    bool lookUpByRegisterKeys(int rows, bool *byKeys);
    // A row's keys as temp.lumoIdentityKeys gives them: certificate id, ID number, name, one-code
    // account and the address trimmed. Returns which of certificate id, name and address (bits
    // 0 to 2) are empty: those are given as the empty text and as NULL.
    static int registerKeysOf(const RowIdentity &identity, BoundValues *out);
    // The holder ids and every look-up of the rows a writer visits, loaded before the first row:
    // by the register's keys, all that they reach is loaded while the keys are at hand.
    bool prepareIdentityLookups(const registerwriter::WriterLayout &layout, int rowCount, int visited,
                                const registerwriter::RowSource &field, bool *byKeys);
    bool selectRegisterHolders();
    // The look-ups are done with once every row is written.
    bool releaseLookups();
    bool ensureIdentityIndex();
    bool ensureLaterDateHolders();
    bool ensureHoldingRowsOfDate(const QString &stockCode);
    bool ensureTypedIdentities();
    bool insertHolderType(const QString &certificateId, const QString &accountName, const HolderType &type,
                          qint64 holderId);
    // While held, the type rows of new identities wait for writeHeldTypeRows (after the last row
    // of the register), which writes them in identity order; each of `rows` register rows may
    // hold one.
    void holdTypeRows(bool hold, int rows = 0);
    bool writeHeldTypeRows();
    bool ensureWaitingGroupMembers();
    bool recordHolderIdHighWater(qint64 atLeast);
    // The largest holder id of the identity and merged-identity tables (0 when there is none).
    qint64 largestHolderIdInTables(bool *ok);
    qint64 storedHolderIdHighWater(bool *ok);
    bool fillPurgeSet(const QString &sql, const QVariantList &values);
    bool removePurgedHolders(bool withFocusOfStock, const QString &stockCode);
    bool flushDeferredRemovals();
    void endImport();

    // The writer engine (dbholderdatamanage_writers.cpp).
    int writeRegister(const registerwriter::WriterLayout &layout, int rowCount,
                      const registerwriter::RowSource &field, bool hadData, const QString &date,
                      const QString &stockCode);
    bool writeRegisterSteps(const registerwriter::WriterLayout &layout, int rowCount,
                            const registerwriter::RowSource &field, bool hadData, const QString &stockCode);
    bool purgeCreditDate(const QString &date, const QString &stockCode, const QStringList &fileTypePatterns);
    bool lookupStoredTotals(const registerwriter::WriterLayout &layout, const QString &stockCode);
    // The natural persons' figures: the totals less the organisations' (layouts that work them out).
    void workOutNaturalPersons(const registerwriter::WriterLayout &layout);
    // A register without a total of its own, none stored for its date and no share capital.
    bool refuseWithoutTotal(const registerwriter::WriterLayout &layout);
    // The type row of an identity not typed yet (choose gives its type), none for a typed one.
    bool typeOnce(const QString &certificateId, const QString &accountName, const TypeKey &key,
                  const std::function<HolderType()> &choose);
    SqliteStatement *holderTypeInsert();
    bool writeHolderRow(const registerwriter::WriterLayout &layout, const registerwriter::PreparedRow &prepared,
                        int row, int listPos, const registerwriter::RowSource &field, const QString &stockCode,
                        qint64 *creditSum);
    // From the row's holding texts (raw and inserted) and its values bound ahead.
    bool saveRegisterHolding(const registerwriter::WriterLayout &layout, const registerwriter::PreparedRow &prepared,
                             const QString &stockCode);
    bool saveCreditRow(const registerwriter::WriterLayout &layout, const QStringList &values, const QString &stockCode);
    bool readRowOfDate(const char *key, const QString &sql, const QString &stockCode, int columns, QVariantList *out);
    QSet<qint64> m_creditRowHolders;

    QString m_lastError;
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
    QString m_refusalReason;
    // Refuses the register for what it holds: the reason for the user, the text for the log.
    bool refuseRegister(const QString &reason, const QString &logText);
    std::unique_ptr<ImportCache> m_cache;
    bool m_inImport = false;

    // While a register's rows go in, the triggers that keep holdingSummaryTable sound are off
    // (they would run once per row): the writer drops what its rows make stale itself, once per
    // kind, as those triggers would (dbholdingsummary.h). Off only while the database carries
    // no other triggers.
    struct SummaryUpkeep
    {
        bool active = false;
        bool allDropped = false;  // a holder-type row, or a holder's row, changed
        bool dateDropped = false; // a holding row of the register date changed
    };
    SummaryUpkeep m_summary;
    bool summaryHolderChanged();
    bool summaryHoldingChanged(const QString &stockCode);
    // Drops again what the rows made stale (a reader may have summed it again meanwhile).
    bool finishSummaryUpkeep(const QString &stockCode);
};
