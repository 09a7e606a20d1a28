#pragma once
// Reads of the holder-analysis report: one method per figure, text or table a report section
// needs, for the current stock code (g_appConfig) on the "work" connection. Nothing is written.
// Dates are register dates "yyyy-MM-dd"; the top range of a date is its holding rows with the
// largest totalCount (range bound as a number). Values are always bound. Results are plain
// values owned by the caller; a failing statement reads as no row.
#include "DBSrc/dbnewholderinfo.h"
#include "DBSrc/dborgholderanalyze.h"
#include "DBSrc/reportroworder.h"
#include "common/CommonItems.h"

#include <QHash>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class dbExportWordReport : public QObject
{
    Q_OBJECT
public:
    dbExportWordReport() = default;

    // ---- Period basics ----
    // The latest register date of the stock before currentDate; empty when there is none.
    QString getBeforeDate(const QString &currentDate);
    // Total shares of a date (holdingTotalInfoTable); empty without a totals row.
    QString getTotalCount(const QString &currentDate);
    QString getTotalCountBefore(const QString &compareDate);
    // Bonus-share events (167 bonus shares, 169 conversion of reserves) dated after beforeDate
    // and on or before currDate, oldest first: {changeDate, changeReasonType}.
    QList<QStringList> getStockDividendDateListForPromptInfo(const QString &beforeDate, const QString &currDate);
    // Their factors: ratio per 10 shares * 0.1 + 1 (a missing ratio gives 1), oldest first.
    QList<double> setStockDividendList(const QString &beforeDate, const QString &currDate);
    // Top holders (either date's top `length`) that are institution products without a managing
    // institution; "0" when none.
    QString getUnmatchedOrgCount(const QString &currentDate, const QString &compareDate, const QString &length);
    // The stock's live groups with members, their summed holdings at both dates (a member
    // without a holding row counts its credit row), largest current holding first; groups
    // holding nothing at either date are left out.
    QList<QCOM_GroupInfoItem> getGroupInfoList(const QString &currentDate, const QString &compareDate);

    // ---- Accounts, credit and concentration ----
    // The register file kind of a date ("CA", "GB", ...); at most one entry.
    QStringList getAnalyzeFileList(const QString &date);
    // The last six register dates up to date, oldest first: {date, total accounts, close price}.
    QList<QVariantList> getHolderAccountCount6MonthList(const QString &date);
    // The last six credit-register dates up to date, oldest first:
    // {date, credit accounts, summed credit holding}.
    QList<QVariantList> getCredit6MonthList(const QString &date);
    // Credit figures of a date: {credit holding, its ratio of all shares, credit accounts,
    // average credit holding, margin financing balance, securities lending balance}; empty
    // list without credit rows.
    QList<QStringList> getCreditInfo(const QString &date);
    // Twelve texts: Cur_/Bef_ natural-person accounts, natural-person holding, institution
    // accounts, institution holding, total accounts, total shares; all empty when either date
    // lacks its totals row.
    QStringList getHolderCountAndRatioByDate(const QString &currentDate, const QString &beforeDate);
    // Summed holdings of the top `range` holders: {current, compare}; empty texts over no rows.
    QStringList getHolderFocusInfo(const QString &currentDate, const QString &beforeDate, const QString &range);
    // Concentration rows {label, holding, difference, ratio, ratio difference}: controlling
    // holders, top 10, 20 and, by range, 30, 50, 100, 200.
    QList<QStringList> getHolderFocusList(const QString &currentDate, const QString &beforeDate, const QString &range,
                                          const QList<double> &factors);

    // ---- Holder classes ----
    // Eight rows {label, current, compare, difference}: accounts (total, natural persons,
    // institutions), total shares, holdings of natural persons and institutions (difference
    // after the bonus-share rule), their holding ratios with "%".
    QList<QStringList> getHolderCountAndRatioList(const QString &currentDate, const QString &compareDate,
                                                  const QList<double> &stockDividendList);
    // Per date with a totals row, newest first: {institution holding ratio, natural-person ratio}.
    QList<QVariantList> getPersonAndOrganHoldingRatioList(const QString &currentDate, const QString &compareDate);

    // ---- Holder changes within the top range of each date ----
    // Holders matched by holderId between the current and the compare top `range`. changeKind
    // "New" (only in the current range), "Quit" (only in the compare range), "Increase" or
    // "Reduction" (in both, changed by more than the bonus tolerance); any other kind gives no
    // row. orderKey "totalCount" orders increases and reductions by current holding, anything
    // else by the unadjusted difference. The four lists of one pair of dates share no holder.
    QList<QCOM_HolderCompareItem> getAllHoldersInfoList(const QString &currentDate, const QString &compareDate,
                                                        const QString &changeKind, const QString &orderKey,
                                                        const QString &range, const QList<double> &stockDividendList)
    {
        return changeList(currentDate, compareDate, changeKind, orderKey, range, HolderClass::All, true, stockDividendList);
    }
    // The same for institutions (a type row other than "02") and natural persons ("02") only;
    // without applyBonus increases and reductions are empty.
    QList<QCOM_HolderCompareItem> getHolderOrganizationList(const QString &currentDate, const QString &compareDate,
                                                            const QString &changeKind, const QString &orderKey,
                                                            const QString &range, bool applyBonus,
                                                            const QList<double> &stockDividendList)
    {
        return changeList(currentDate, compareDate, changeKind, orderKey, range, HolderClass::Organization, applyBonus,
                          stockDividendList);
    }
    QList<QCOM_HolderCompareItem> getHolderPersonalList(const QString &currentDate, const QString &compareDate,
                                                        const QString &changeKind, const QString &orderKey,
                                                        const QString &range, bool applyBonus,
                                                        const QList<double> &stockDividendList)
    {
        return changeList(currentDate, compareDate, changeKind, orderKey, range, HolderClass::Person, applyBonus,
                          stockDividendList);
    }
    // {new, exited, increased, reduced}: the first two "0" when none, the last two empty when none.
    QStringList getHolderOrganizationCount(const QString &currentDate, const QString &compareDate, const QString &range,
                                           bool applyBonus, const QList<double> &stockDividendList)
    {
        return changeCount(currentDate, compareDate, range, HolderClass::Organization, applyBonus, stockDividendList);
    }
    QStringList getHolderPersonalCount(const QString &currentDate, const QString &compareDate, const QString &range,
                                       bool applyBonus, const QList<double> &stockDividendList)
    {
        return changeCount(currentDate, compareDate, range, HolderClass::Person, applyBonus, stockDividendList);
    }
    // The ten largest changes among holders of either top range, each judged against the other
    // date's full holding; changeType "1".."4", absDifference set; largest first.
    QList<QCOM_HolderCompareItem> getHoldingChangeTOP10HolderList(const QString &currentDate, const QString &compareDate,
                                                                  const QString &range,
                                                                  const QList<double> &stockDividendList);
    // The smallest holding within the top range of a date; 0 without rows.
    double getBefNLastHoldingInfo(const QString &date, const QString &range);
    static constexpr auto holderRowAbsDiffGreater =
        &reportorder::greater<QCOM_HolderCompareItem, &QCOM_HolderCompareItem::absDifference>;

    // ---- Holding institutions (holders merged by managing company within the top range) ----
    // One change kind ("New", "Quit", "Increase", "Reduction") of the institutions, largest
    // current then compare merged holding first; accountCount set.
    QList<QCOM_FundProductHoldingItem> getFundCompanyDetailList(const QString &currentDate, const QString &compareDate,
                                                                const QString &changeKind, const QString &range,
                                                                bool applyBonus, const QList<double> &stockDividendList);
    // Every institution of either range; difference: new = current sum, exited = compare sum
    // without sign, both = the change or "0".
    QList<QCOM_FundProductHoldingItem> getFundCompanyList(const QString &currentDate, const QString &compareDate,
                                                          const QString &range, const QList<double> &stockDividendList);
    // At most ten changed institutions, largest absolute change first.
    QList<QCOM_FundProductHoldingItem> getHoldingChangeTOP10FundProductList(const QString &currentDate,
                                                                            const QString &compareDate,
                                                                            const QString &range,
                                                                            const QList<double> &stockDividendList);
    // {new, exited, increased, reduced} institutions; the last two empty when none.
    QStringList getFundCompanyCount(const QString &currentDate, const QString &compareDate, const QString &range,
                                    bool applyBonus, const QList<double> &stockDividendList);
    // {number of institutions, their merged holding} in the top range of a date.
    QStringList getFundCompanyTotalInfo(const QString &date, const QString &range);
    // Rank (1-based) of institutions (merged) and natural persons in the top range of a date;
    // a name met twice keeps the later rank.
    QHash<QString, int> getMergeCompanyAndPersonRank(const QString &date, const QString &range);
    static constexpr auto orgRowAbsDiffGreater =
        &reportorder::greater<QCOM_FundProductHoldingItem, &QCOM_FundProductHoldingItem::absDifference>;

    // ---- Structure of the top holders (section two) ----
    // {current top holding, current total shares, compare top holding, compare total shares};
    // a date without rows or totals leaves its two texts empty.
    QStringList getHolderTotalInfo(const QString &currentDate, const QString &compareDate, const QString &range);
    // The same for the controlling holders (flag "1") within the range; no such holder: empty.
    QStringList getHolderControllingInfo(const QString &currentDate, const QString &compareDate, const QString &range);
    // {holders, current holding, current total, compare holding, compare total} of the
    // institution holders (type other than "02") or natural persons ("02") of the range,
    // controlling holders left out.
    QStringList getHolderOrganizationInfo(const QString &currentDate, const QString &compareDate, const QString &range);
    QStringList getHolderPersonInfo(const QString &currentDate, const QString &compareDate, const QString &range);
    // Rows {n, type, holders, holding, ratio, holder change, share change} per holder type, largest
    // current holding first, then the total row {"--", "合计", ...}.
    QList<QStringList> getHolderStructureList(const QString &currentDate, const QString &compareDate, const QString &range);
    // Rows {n, region, holders, holding, change after the bonus rule, ratio, ratio change} per
    // region of the current range, then the total row.
    QList<QStringList> getHolderRegionList(const QString &currentDate, const QString &compareDate, const QString &range,
                                           const QList<double> &stockDividendList);
    // {region, holders} of the region with the most holders in the range; empty without rows.
    QStringList getMaxAccountCountByRegion(const QString &currentDate, const QString &range);
    // {region, holding, ratio} of the region holding the most.
    QStringList getMaxHoldingCountByRegion(const QString &currentDate, const QString &range);
    // Seven rows {holders, holders, holding, ratio}: six size buckets from the largest holdings
    // down (bounds: above 100,000,000; 10,000,000; 1,000,000; 500,000; 100,000; the rest), then
    // the whole range.
    QList<QStringList> getHoldingDistributionList(const QString &currentDate, const QString &range);
    // Six rows {holders * 100 / holderCount, holding * 100 / total shares} of the buckets.
    QList<QVariantList> getHoldingDistributionListForPic(const QString &currentDate, const QString &range,
                                                         double holderCount);

    // ---- Controlling holders and top holders (section three) ----
    // The change of the controlling holders' combined holding within the top range after the
    // bonus rule: "0" within the tolerance, else the whole difference.
    QString getHolderHolderingCount(const QString &currentDate, const QString &compareDate, const QString &range,
                                    const QList<double> &stockDividendList);
    // The first `range` controlling holders of either date, each with changeType "0".."4".
    QList<QCOM_HolderCompareItem> getHolderList(const QString &currentDate, const QString &compareDate,
                                                const QString &range, const QList<double> &stockDividendList);
    // The first holderCount holders by current rank: {rank, name, holding, ratio, compare rank
    // or "-", compare holding or "", compare ratio, change}, then {"合计", "-", sum, ratio, "-",
    // "", "", ""}.
    QList<QStringList> getTop10HoldingInfoList(const QString &currentDate, const QString &compareDate,
                                               const QString &holderCount, const QList<double> &stockDividendList);

    // ---- Important holders and holder groups (section four) ----
    // Holders with a type row of one of typeCodes (each bound) among the 200 largest holders
    // of either date: changeType "3" without a compare row, "4" without a current row, else
    // difference after the bonus rule ("0" within the tolerance).
    QList<QCOM_HolderCompareItem> getFundHolderList(const QString &currentDate, const QString &compareDate,
                                                    const QStringList &typeCodes,
                                                    const QList<double> &stockDividendList);
    // The members of one group among the top `range` holders of either date; absent counts
    // read "0" and difference is always the bonus-adjusted change.
    QList<QCOM_HolderCompareItem> getGroupDetailList(const QString &currentDate, const QString &compareDate,
                                                     const QString &groupId, const QString &range,
                                                     const QList<double> &stockDividendList);
    // The group's summed holding (a member without a holding row counts its credit row) and
    // the close price at the eight latest register dates up to dateFrom, oldest first:
    // {date, holding, price}.
    QList<QVariantList> getHolderGroup8MonthList(const QString &dateFrom, const QString &groupId);
    // The name of a live group of the stock; empty when there is none.
    QString getGroupName(const QString &groupId);

    // ---- The bonus-share rule every comparison of a compare-date holding follows ----
    // The compare value multiplied by each factor in order, rounded to a whole number after
    // each one.
    static double adjustForBonus(double compareValue, const QList<double> &factors);
    // 0 when current lies within +-(number of factors) of the adjusted compare value, else
    // current - adjusted.
    static double bonusAdjustedDifference(double current, double compareValue, const QList<double> &factors);

private:
    // The current and compare rows of holders matched by `memberJoin` (a join on the alias
    // "m" against the date rows "x"), the two halves of the important-holder statements.
    QList<QCOM_HolderCompareItem> importantRows(const QString &currentDate, const QString &compareDate,
                                                const QString &limit, const QString &memberJoin, const QVariantMap &values,
                                                bool absentAsZero, const QList<double> &stockDividendList);
    QStringList classInfo(const QString &currentDate, const QString &compareDate, const QString &range, bool person);
    // {holders, holding, total shares} of one bucket (bounds exclusive below, inclusive above;
    // a negative bound is open) or of the whole range.
    QStringList bucketFigures(const QString &date, const QString &range, qint64 above, qint64 upTo);
    enum class HolderClass { All, Organization, Person };
    QList<QCOM_HolderCompareItem> changeList(const QString &currentDate, const QString &compareDate,
                                             const QString &changeKind, const QString &orderKey, const QString &range,
                                             HolderClass holderClass, bool applyBonus,
                                             const QList<double> &stockDividendList);
    QStringList changeCount(const QString &currentDate, const QString &compareDate, const QString &range,
                            HolderClass holderClass, bool applyBonus, const QList<double> &stockDividendList);
    // The institutions of both top ranges: name, current and compare sums ("0" when none) and
    // the accounts of the current range.
    QList<QCOM_FundProductHoldingItem> institutionRows(const QString &currentDate, const QString &compareDate,
                                                       const QString &range);
};
