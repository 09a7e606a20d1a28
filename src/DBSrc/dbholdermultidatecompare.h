#pragma once
// Reads of the multi-period comparisons of the current stock.
//
// The plain comparison ("多期对比") lines the holders of the top list of the main register
// date (the first of the list, the newest) up against every earlier date of the list; the
// linked one ("多期环比", dbHolderMultiDateCompareLink) lines up the holders of every date's top
// list over all dates, and its grid compares each date with the next older one. Both are one
// implementation (MultiDateCompareQuery) with the differences as a parameter.
//
// A holder is a holderId: its register identities (accounts) at one date are added together,
// so every holder gives one row whatever number of accounts it holds. Its rank at a date is
// the best rank of its accounts; its name and holder types come from its largest account at
// the main date (linked: from one of its holderInfoTable rows). The statements read the
// holdings of the chosen holders date by date (or in one ordered scan when they are many) and
// the pivot is lined up here, so nothing depends on joining one table per date.
//
// The result is kept compact (numbers, no texts per cell): MultiDateComparison. The grids format
// its cells on demand; getAllCompareData gives the same rows as text records.
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

// One holder's holding at one register date inside a comparison row: "--", "0", "0" when the
// holder has no holding row at that date.
struct QCOM_DateHoldingItem
{
    QString currentRank;
    QString totalCount;
    QString totalRatio;
};

// One row of the plain comparison.
struct QCOM_MultiDateCompareItem
{
    QString holderId;
    QString currentAddress;
    QString regionName;
    QString telephone;
    QString IDNumber;
    QString currentRank;
    QString accountName;
    QString holderTypeName;
    QString groupName;
    QString totalCount;
    QString totalRatio;
    QList<QCOM_DateHoldingItem> dateHoldings; // one per compared date
};

// One row of the linked comparison.
struct QCOM_MultiDateCompareLinkItem
{
    QString holderId;
    QString currentAddress;
    QString regionName;
    QString telephone;
    QString IDNumber;
    QString accountName;
    QString holderTypeName;
    QString groupName;
    QList<QCOM_DateHoldingItem> dateHoldings; // one per date, date 0 first
};

// A computed comparison: the rows in their order with their holdings at every date, the
// totals, the dates' total shares and the share-transfer factors of each pair.
struct MultiDateComparison
{
    struct Holder
    {
        qint64 holderId = 0;
        QString certificateId;
        QString accountName;
        QString holderTypeName;
        QString groupName;
        QString currentAddress;
        QString regionName;
        QString telephone;
        QString IDNumber;
    };

    bool linked = false;
    QStringList dates;
    QVector<Holder> holders;
    // dates.size() values per slot, slot-major; rowSlots[row] is the slot of a row.
    std::vector<int> rowSlots;
    std::vector<qint64> counts;
    std::vector<double> ratios;
    std::vector<qint32> ranks; // -1: no holding row at that date
    // One sum per date (empty: no row was summed).
    QStringList totals;
    // The total share count of each date (empty: no totals row).
    QStringList dateTotalCounts;
    // factors[k], k = 1 .. n - 1: plain between date k and the main date, linked between date k
    // and date k - 1; factors[0] is empty.
    QList<QList<double>> factors;

    int dateCount() const { return int(dates.size()); }
    int rowCount() const { return int(holders.size()); }
    size_t at(int row, int date) const { return size_t(rowSlots[size_t(row)]) * size_t(dates.size()) + size_t(date); }
    qint64 count(int row, int date) const { return counts[at(row, date)]; }
    double ratio(int row, int date) const { return ratios[at(row, date)]; }
    qint32 rank(int row, int date) const { return ranks[at(row, date)]; }
    bool present(int row, int date) const { return rank(row, date) >= 0; }
};

// The filters of one comparison, as the page passes them.
struct MultiDateCompareFilter
{
    QStringList holderTypes;  // {"00"} any type; empty: no holder
    QStringList dates;        // newest first
    QString countLength;      // top list length, "0" all
    QStringList groupIds;     // {"00"} any; "99" holders in no group; empty: no holder
    QString ratioMin, ratioMax, countMin, countMax; // empty: no bound
};

class MultiDateCompareQuery : public QObject
{
    Q_OBJECT
public:
    explicit MultiDateCompareQuery(bool linked);

    bool isLinked() const { return m_linked; }

    // The whole comparison. progress(k) is called after every 256 holders lined up (the linked
    // grid keeps its window painted through it).
    std::shared_ptr<const MultiDateComparison> compare(const MultiDateCompareFilter &filter,
                                                       const std::function<void(int)> &progress = nullptr);

    QStringList getAllCompareTotalData(const QStringList &holderTypes, const QStringList &dates,
                                       const QString &countLength, const QStringList &groupIds,
                                       const QString &ratioMin, const QString &ratioMax, const QString &countMin,
                                       const QString &countMax);
    // One total share count per date ("0" for a NULL count, empty without a totals row).
    QStringList getAllDateTotalCount(const QStringList &dates);
    // The share-transfer factors of the events after earlierDate up to laterDate, oldest first.
    QList<double> getStockDividendList(const QString &laterDate, const QString &earlierDate);
    QList<QPair<QString, QString>> getGroupList();
    QString getGroupName(const QString &groupId);
    QList<QPair<QString, QString>> getHolderTypeList();
    // (certificateId, accountName) of the holder's first holderInfoTable row; null without one.
    QPair<QString, QString> *getHolderInfo(const QString &holderId);
    QString getFileUrl(const QString &kind);
    bool updateFileUrl(const QString &folder, const QString &kind);

protected:
    static MultiDateCompareFilter filterOf(const QStringList &holderTypes, const QStringList &dates,
                                           const QString &countLength, const QStringList &groupIds,
                                           const QString &ratioMin, const QString &ratioMax,
                                           const QString &countMin, const QString &countMax);
    static QCOM_DateHoldingItem holdingItem(const MultiDateComparison &c, int row, int date);

private:
    bool m_linked;
};

class dbHolderMultiDateCompare : public MultiDateCompareQuery
{
    Q_OBJECT
public:
    dbHolderMultiDateCompare() : MultiDateCompareQuery(false) {}

    // The rows, main-date count descending then main-date rank; the caller deletes them.
    QList<QCOM_MultiDateCompareItem *> getAllCompareData(const QStringList &holderTypes, const QStringList &dates,
                                                         const QString &countLength, const QStringList &groupIds,
                                                         const QString &ratioMin, const QString &ratioMax,
                                                         const QString &countMin, const QString &countMax);
    // The events after earlierDate up to laterDate.
    int getStockDividendCount(const QString &laterDate, const QString &earlierDate);
};
