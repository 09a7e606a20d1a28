#pragma once
// Queries of the holder behaviour indicator engine (comHolderIndicatorCompute): the register
// dates, holders, holdings and stock-dividend events of one stock, the label definitions, the
// stored indicators, and the deletes and inserts of holderIndicatorDetailTable and
// holderLabelDetailTable. Every value is bound; lists of ids are run one bound value at a time.
// The writes run inside the caller's DbTransaction, so one run stores everything or nothing.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class SqliteReader;
class SqliteStatement;

// One label condition (one holderLabelConditionsTable row); the fifth text is spare.
struct QCOM_LabelConditionItem
{
    QString labelCode;
    QString indicatorCode;
    QString compareCode;
    QString conditionData;
    QString spare;
};

// The seventeen texts of one holderIndicatorDetailTable row, in column order.
struct QCOM_HolderIndicatorItem
{
    QString fields[17];
};

// One holderLabelDetailTable row.
struct QCOM_HolderLabelDetailItem
{
    QString stockCode;
    QString holderId;
    QString labelCode;
};

// A stock-dividend or transfer event: its date and its factor (transferRatio * 0.1 + 1).
struct DividendEvent
{
    QString changeDate;
    double factor = 1.0;
};

// One holding of a holder at one register date as the engine reads it: the date as its index
// in the register-date list (-1 for a date that is not a register date of the stock).
struct HoldingRow
{
    int dateIndex = -1;
    double count = 0;
};

class dbComHolderIndicatorCompute
{
public:
    explicit dbComHolderIndicatorCompute(const QString &stockCode);

    QStringList getImportDates() const;
    int getImportDatesCount() const;
    QString getLastDate() const;
    // Every holder id of holderInfoTable that has a holding or credit row of the stock, once
    // each, ascending as numbers.
    QStringList getComputeHolders() const;
    // The "167"/"169" events of the stock, ascending by date (an event carrying both codes once).
    QList<DividendEvent> getStockDividendEvents() const;
    // The factors of the window (beforeDate, currDate].
    QList<double> getStockDividendList(const QString &currDate, const QString &beforeDate) const;
    // Label codes ascending; all labels when codes is null, only those listed otherwise (an
    // empty list gives none).
    QStringList getHolderLabels(const QStringList *codes) const;
    // Conditions of those labels ordered by label code, then indicator code.
    QList<QCOM_LabelConditionItem> getHolderLabelConditions(const QStringList *codes) const;

    // The holding rows of a holder (or every holder when holderId is empty), ordered by holder
    // id as a number and then date, in one pass: for each holder and date every ordinary row
    // with its totalCount, which falls back to the credit row's totalCount when it is null;
    // the credit rows when the holder has no ordinary row at that date; rows without a total
    // dropped. Dates are given as indexes into `dates` (ascending). `block` receives each
    // holder's rows and returns false to stop. False when a statement fails or a block stopped.
    using HolderBlock = std::function<bool(qint64 holderId, const QVector<HoldingRow> &rows)>;
    bool streamHoldings(const QString &holderId, const QStringList &dates, const HolderBlock &block) const;

    // The stored indicator rows of the stock, ascending by holder id, one record at a time:
    // the holder id, the seventeen values as numbers and zq_Last_holdYN as text.
    using IndicatorRow = std::function<bool(const QString &holderId, const double *values, const QString &lastHold)>;
    bool streamStoredIndicators(const IndicatorRow &row) const;
    QList<QCOM_HolderIndicatorItem> getHolderIndicatorsForAll() const;

    // Writes; each returns false when a statement fails (the caller rolls back).
    bool delHolderIndicatorInfo() const;
    bool delHolderIndicatorInfoForSingle(const QStringList &holderIds) const;
    bool delHolderLabelInfo() const;
    bool delHolderLabelInfoForSingle(const QStringList &holderIds) const;
    // Assignments of the listed labels only; an empty list deletes nothing.
    bool delHolderLabelInfoByLabelCode(const QStringList &labelCodes) const;

    // Prepared once, executed per record; released by releaseInserts (before the transaction
    // ends) or the destructor.
    bool prepareInserts();
    void releaseInserts();
    bool insertHolderIndicator(const QCOM_HolderIndicatorItem &item);
    bool insertHolderLabelDetail(const QString &holderId, const QString &labelCode);
    bool insertHolderIndicatorToDB(const QList<QCOM_HolderIndicatorItem> &items);
    bool insertHolderLabelDetailToDB(const QList<QCOM_HolderLabelDetailItem> &items);

    ~dbComHolderIndicatorCompute();

    // A page cache large enough for the label and indicator indexes while a run writes
    // hundreds of thousands of rows; memory only, the previous size comes back with restore.
    void raiseCacheSize();
    void restoreCacheSize();

private:
    QString m_stock;
    std::unique_ptr<SqliteStatement> m_insertIndicator;
    std::unique_ptr<SqliteStatement> m_insertLabel;
    qint64 m_previousCacheSize = 0;
    bool m_cacheRaised = false;
};

// The indicator codes of label conditions: the column position in holderIndicatorDetailTable
// minus two.
enum COM_HolderIndicators {
    zq_ImportedNpers = 0,
    zq_Last_holdYN,
    zq_Appear_Num,
    zq_Cycle_Num,
    zq_DZQ_MostNpers,
    zq_DZQ_LongestDays,
    zq_DZQ_GfAvg,
    zq_DZQ_GfMin,
    zq_DZQ_GfMax,
    bd_DZQ_Cs,
    bd_DZQ_Fs,
    bd_DZQ_Avg_Fs,
    bd_DZQ_Coeff,
    bd_DZQ_Range,
    bd_QZQ_Cs
};
Q_DECLARE_METATYPE(COM_HolderIndicators)
