#pragma once
// Reads of the holder-analysis report: one method per figure, text or table a report section
// needs, for the current stock code (g_appConfig) on the "work" connection. Nothing is written.
// Dates are register dates "yyyy-MM-dd"; the top range of a date is its holding rows with the
// largest totalCount (range bound as a number). Values are always bound. Results are plain
// values owned by the caller; a failing statement reads as no row.
#include "DBSrc/dbnewholderinfo.h"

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

    // ---- The bonus-share rule every comparison of a compare-date holding follows ----
    // The compare value multiplied by each factor in order, rounded to a whole number after
    // each one.
    static double adjustForBonus(double compareValue, const QList<double> &factors);
    // 0 when current lies within +-(number of factors) of the adjusted compare value, else
    // current - adjusted.
    static double bonusAdjustedDifference(double current, double compareValue, const QList<double> &factors);
};
