#pragma once
// Reads and writes about one holder of the current stock for the holder tab: the holder card's
// record, follow state, register dates, the holding history (chart, detail and cost rows) and the
// remembered export folder. Every statement runs on the "work" connection with bound values and
// the current stock code of g_appConfig.
//
// Figures of a holder at a date come from the ordinary register row and the credit register row
// of that date: a count is taken from the ordinary row unless it is missing or 0, then from the
// credit row; a text (executive position, credit account) from the ordinary row unless it is
// empty. A holder id can stand for several register identities (same-holder merging), so the
// rows of one date are summed first: every list below has one row per register date.
#include "DBSrc/dbfailure.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One holder's card record, all texts (empty after construction).
struct HolderInfoItem
{
    QString accountName;
    QString certificateId;
    QString holderTypeName;
    QString executiveFlag;       // "是" / "否"
    QString totalCount;
    QString totalRatio;          // two decimals
    QString generalAccount;
    QString generalHoldingCount;
    QString creditAccount;
    QString creditHoldingCount;
    QString telephone;
    QString postalcode;
    QString currentAddress;
    QString IDNumber;
    QString groupName;
    QString universalAccount;
    QString holderId;            // set by the holder edit dialog, not by getHolderInfo
    QString regionName;          // likewise
    QString labelName;
    QString zq_Appear_Num;
    QString zq_Cycle_Num;
    QString zq_DZQ_MostNpers;
    QString zq_DZQ_GfAvg;
    QString zq_DZQ_GfMin;
    QString zq_DZQ_GfMax;
    QString bd_DZQ_Cs;
    QString bd_DZQ_Fs;
    QString bd_DZQ_Avg_Fs;
    QString bd_DZQ_Coeff;
    QString bd_DZQ_Range;
    QString holderTypeCode;
    QString bd_QZQ_Cs;
};

// Price adjustment of the close price: none (NEW), forward (NEWQFQJ), backward (NEWHFQJ).
enum HolderPriceAdjustment { PriceNoAdjustment = 0, PriceForwardAdjusted = 1, PriceBackwardAdjusted = 2 };

class dbHolderInfo : public QObject
{
    Q_OBJECT
public:
    dbHolderInfo() = default;

    // The holder's record at a date (caller deletes); all fields empty when no identity row has
    // the holder id.
    HolderInfoItem *getHolderInfo(const QString &holderId, const QString &date);
    // Latest register date at which the holder holds the current stock; empty when none.
    QString getNewestDate(const QString &holderId);
    // Account name, security code, security name, security type of the matched fund product;
    // four empty texts when the holder is none.
    QStringList getProductSecurityInfo(const QString &holderId);
    // Total holding at the date; empty when the holder has no row at the date.
    QString getHoldingByHoldIdAndDate(const QString &holderId, const QString &date);

    // Follow rows of this user, holder and stock whose identity still exists.
    int getCountFocus(const QString &holderId, const QString &userId);
    // 1 when the holder is followed afterwards (one row per user, holder and stock), 0 when the
    // write failed (nothing changed then).
    int saveFocusHolder(const QString &certificateId, const QString &accountName, const QString &userId,
                        const QString &holderId);
    // 1 when every follow row of this user, holder and stock was removed, 0 when the write failed.
    int deleteFocusHolder(const QString &holderId, const QString &userId);
    // Why the last follow or unfollow failed (another program holds the database, the disk is
    // full, ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }

    // Register dates of the current stock, newest first.
    QStringList getDateList();
    // Up to three years ("yyyy") of register dates, newest first.
    QStringList getYearItems();
    // {latest, earliest} register date within [from, to]; two empty texts when none.
    QStringList getMaxMinDate(const QString &dateFrom, const QString &dateTo);
    // Chart rows of four texts, one per register date within [from, to], newest first: date,
    // total holding, credit holding (both empty when the holder held nothing), close price with
    // two decimals ("0.00" without a price row).
    QList<QStringList> getRangeListByDate(const QString &holderId, const QString &dateFrom, const QString &dateTo,
                                             int priceKind);
    // Detail rows of nine texts, newest first: date, total, total ratio, ordinary, ordinary
    // ratio, credit, credit ratio, (empty), close price. Holdings are "0" when missing; the three
    // ratios are "--" when the date has no total of all holders.
    QList<QStringList> getHoldingDetail(const QString &holderId, const QString &dateFrom, const QString &dateTo,
                                        int priceKind);
    // Cost rows (date, total holding, forward-adjusted price), oldest first: every register date
    // up to and including date that has a price row. The ordinary holding is kept even when 0.
    QList<QStringList> getHolderStockCost(const QString &holderId, const QString &date);

    // The remembered export folder of kind "1" (Excel) or "2" (Word).
    QString getFileUrl(const QString &kind);
    bool updateFileUrl(const QString &folder, const QString &kind);

    // Column of holderStockCostInfoTable for a price adjustment kind; empty for an unknown kind.
    static QString priceColumn(int priceKind);

private:
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
