#pragma once
// Reads of the A+B holder-analysis report of a company with A and B shares. Holdings and totals
// come from the union views holdingDetailTableView / holdingTotalInfoTableView, which add the
// A register and the B register paired with each synchronised date; share-change events from
// sharesChangeTable, holding institutions from fundProductInfoTable. Every call runs its own
// statement on the "work" connection with bound values; a failed statement reads as no row. The
// only state is the report's two dates grouped per holder, kept while a report is made
// (keepDateViews). The top range of a date is its first N holders by combined holding (ties by
// holderId).
//
// Holding changes between the two dates are not read per holder: ABHoldingChanges reads the
// A and B holdings of both dates once per export and computes every change from them with the
// rules of getHoldersHoldingChangeForAB (factors per class, whole shares after each factor, the
// class's tolerance), so a report reads the holdings a handful of times, not once per row.
#include "DBSrc/reportroworder.h"
#include "common/CommonItems.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

// The A and B holdings of the report's two dates, keyed by holderId, read once.
class ABHoldingChanges
{
public:
    // Reads the four holding sets (A and B register of both dates).
    void load(const QString &currentDate, const QString &compareDate, const QList<double> &aFactors,
              const QList<double> &bFactors);
    // The same figure as getHoldersHoldingChangeForAB of the two dates: each listed id counts as
    // often as it is listed.
    qint64 change(const QStringList &holderIds) const;
    // The same figure as getHoldersHoldingCountForAB of the compare date.
    qint64 compareCount(const QStringList &holderIds) const;
    const QList<double> &aFactors() const { return m_aFactors; }
    const QList<double> &bFactors() const { return m_bFactors; }
    // Tolerance of the concentration sentences: the number of factors of both classes.
    int tolerance() const { return m_aFactors.size() + m_bFactors.size(); }

    // Holding sets read by all instances since the last reset (the bench prints it).
    static int holdingReads();
    static void resetHoldingReads();

private:
    QHash<QString, qint64> m_aNow, m_aBefore, m_bNow, m_bBefore;
    QList<double> m_aFactors, m_bFactors;
};

// One holding institution (the managing company of products among the holders).
struct ABInstitutionRow
{
    QString holderIds;    // every holderId attributed to the institution, joined by ","
    QString companyName;
    QString companyCode;
    QString currentSum;   // summed holding within the current top range, "0" when none
    QString compareSum;   // the same within the compare top range
    QString accountCount; // distinct account names within the top range
    QString change;       // factor-adjusted change of all its holders
    QString absChange;
    QString changeType;   // "1" increased, "2" reduced, "3" new, "4" left; empty otherwise
};

namespace abreport {
// Sort predicates over change rows (whole-number texts; strict orderings).
constexpr auto holderAbsDiffGreater = &reportorder::greater<QCOM_HolderCompareItem, &QCOM_HolderCompareItem::absDifference>;
constexpr auto holderDiffGreater = &reportorder::greater<QCOM_HolderCompareItem, &QCOM_HolderCompareItem::difference>;
constexpr auto holderDiffLess = &reportorder::less<QCOM_HolderCompareItem, &QCOM_HolderCompareItem::difference>;
constexpr auto orgAbsDiffGreater = &reportorder::greater<ABInstitutionRow, &ABInstitutionRow::absChange>;
constexpr auto orgDiffGreater = &reportorder::greater<ABInstitutionRow, &ABInstitutionRow::change>;
constexpr auto orgDiffLess = &reportorder::less<ABInstitutionRow, &ABInstitutionRow::change>;
// holding × 100 ÷ total with four decimals; noBaseText when the total is 0 (never inf or nan).
QString pct(double holding, double total, const QString &noBaseText = QStringLiteral("0.0000"));
// A double with four decimals; a value that rounds to zero has no sign, one that is not finite
// reads "0.0000".
QString fixed4(double value);
} // namespace abreport

class dbExportWordForABReport : public QObject
{
    Q_OBJECT
public:
    dbExportWordForABReport() = default;
    ~dbExportWordForABReport() override;

    // While kept (from keepDateViews to releaseDateViews or the object's end), the reads of this
    // object take the grouped rows of the report's two dates from a temporary table made once,
    // the same rows holdingDetailTableView gives for those dates: a date of 300,000 holders
    // takes about half a second to be grouped, and a report reads its dates some sixty times.
    // Only those two dates are then read (the report reads no other). False when the table could
    // not be made (the reads then group the dates as before; the failure is the report's).
    bool keepDateViews(const QString &currentDate, const QString &compareDate);
    void releaseDateViews();

    // ---- frame ----
    QString getBeforeDate(const QString &date);
    qint64 getTotalCount(const QString &date);
    QList<double> getStockDividendList(const QString &currentDate, const QString &compareDate, const QString &stockCode);
    // {changeDate, changeReasonType} of the same events.
    QList<QStringList> getStockDividendDateListForPromptInfo(const QString &currentDate, const QString &compareDate,
                                                             const QString &stockCode);
    QString getUnmatchedOrgCount(const QString &currentDate, const QString &compareDate, const QString &range);
    // The rows of holdingDetailTableView of the date bound as dateParam, as a subquery whose
    // date filter is applied inside (every query here reads the view through it, or through the
    // rows keepDateViews made of it).
    static QString dateViewSql(const QString &dateParam);

    // ---- chapter one ----
    // Twelve texts: natural-person accounts, natural-person holding, institution accounts,
    // institution holding, all accounts, total shares; each current then compare. All empty
    // when either date has no totals.
    QStringList getHolderCountAndRatioByDate(const QString &currentDate, const QString &compareDate);
    // Eight rows {term, current, compare, difference}; changes: getHoldingChangeForAB's hash.
    QList<QStringList> getHolderCountAndRatioList(const QStringList &totals, const QHash<QString, qint64> &changes);
    // {institution %, natural-person %} per date found, newest first.
    QList<QPair<double, double>> getPersonAndOrganHoldingRatioList(const QString &currentDate,
                                                                   const QString &compareDate);
    // Five texts per row: class, current holding, difference, current ratio, ratio difference.
    QList<QStringList> getHolderFocusList(const QString &currentDate, const QString &compareDate,
                                          const QString &rangeText, const ABHoldingChanges &changes,
                                          qint64 currentTotal, qint64 compareTotal);
    qint64 getControlerHoldingCountByNeed(const QString &currentDate, const QString &compareDate,
                                          const ABHoldingChanges &changes, int which);
    qint64 getHoldingCountByNeed(const QString &currentDate, const QString &compareDate,
                                 const ABHoldingChanges &changes, int range, int which);
    double getBefNLastHoldingInfo(const QString &date, const QString &range);
    QString getBefNLastHolderId(const QString &date, const QString &range);
    // kind "New", "Quit", "Increase" or "Reduction".
    QList<QCOM_HolderCompareItem> getAllHoldersInfoList(const QString &currentDate, const QString &compareDate,
                                                        const QString &kind, const QString &range,
                                                        const ABHoldingChanges &changes, qint64 currentTotal,
                                                        qint64 compareTotal)
    {
        return changeRows(currentDate, compareDate, kind, range, changes, currentTotal, compareTotal, HolderKind::All);
    }
    QList<QCOM_HolderCompareItem> getHoldingChangeTOP10HolderList(const QString &currentDate,
                                                                  const QString &compareDate, const QString &range,
                                                                  const ABHoldingChanges &changes);
    QList<ABInstitutionRow> getFundCompanyList(const QString &currentDate, const QString &compareDate,
                                               const ABHoldingChanges &changes, int length);
    QHash<QString, int> getMergeCompanyAndPersonRank(const QString &date, const QString &range);

    // ---- chapter two ----
    QList<QStringList> getHolderStructureList(const QString &currentDate, const QString &compareDate,
                                              const QString &range);
    QStringList getHolderTotalInfo(const QString &currentDate, const QString &compareDate, const QString &range);
    QStringList getHolderControllingInfo(const QString &currentDate, const QString &compareDate, const QString &range);
    QStringList getHolderOrganizationInfo(const QString &currentDate, const QString &compareDate, const QString &range)
    {
        return typeInfo(currentDate, compareDate, range, false);
    }
    QStringList getHolderPersonInfo(const QString &currentDate, const QString &compareDate, const QString &range)
    {
        return typeInfo(currentDate, compareDate, range, true);
    }
    QList<QStringList> getHoldingDistributionList(const QString &currentDate, const QString &range);
    QList<QPair<double, double>> getHoldingDistributionListForPic(const QString &currentDate, const QString &range,
                                                                  double holdersInRange);

    // ---- chapter three ----
    // Nine texts per row: holderId, rank, name, current holding, current ratio, compare holding,
    // compare ratio, change, ratio difference.
    QList<QStringList> getTop10HoldingInfoList(const QString &currentDate, const QString &compareDate,
                                               const ABHoldingChanges &changes, int range, qint64 currentTotal,
                                               qint64 compareTotal);
    QStringList getFundCompanyTotalInfo(const QString &date, const QString &range);
    QStringList getOrgHolderList(const QString &currentDate, const QString &compareDate, const QString &range);
    QList<QCOM_HolderCompareItem> getHolderOrganizationList(const QString &currentDate, const QString &compareDate,
                                                            const QString &kind, const QString &range,
                                                            const ABHoldingChanges &changes, qint64 currentTotal,
                                                            qint64 compareTotal)
    {
        return changeRows(currentDate, compareDate, kind, range, changes, currentTotal, compareTotal,
                          HolderKind::Institutions);
    }
    QList<QCOM_HolderCompareItem> getHolderPersonalList(const QString &currentDate, const QString &compareDate,
                                                        const QString &kind, const QString &range,
                                                        const ABHoldingChanges &changes, qint64 currentTotal,
                                                        qint64 compareTotal)
    {
        return changeRows(currentDate, compareDate, kind, range, changes, currentTotal, compareTotal, HolderKind::Persons);
    }

    // ---- chapter four ----
    QList<QCOM_HolderCompareItem> getFundHolderList(const QString &currentDate, const QString &compareDate,
                                                    const QStringList &typeCodes, const ABHoldingChanges &changes,
                                                    qint64 currentTotal, qint64 compareTotal);

private:
    // The rows of a date of holdingDetailTableView, its top range and all its holdings: kept, or
    // grouped by the statement that reads them.
    QString viewOf(const QString &dateParam) const;
    QString top(const QString &dateParam, const QString &limitParam) const;
    QString allOf(const QString &dateParam) const;

    bool m_keptDates = false;
    QString m_keptTable; // the temporary table made by keepDateViews

    enum class HolderKind { All, Institutions, Persons };
    // The holders of the top ranges of one change kind ("New", "Quit", "Increase", "Reduction"),
    // of all holders or of one kind of holder.
    QList<QCOM_HolderCompareItem> changeRows(const QString &currentDate, const QString &compareDate,
                                             const QString &kind, const QString &range,
                                             const ABHoldingChanges &changes, qint64 currentTotal,
                                             qint64 compareTotal, HolderKind holders);
    QStringList typeInfo(const QString &currentDate, const QString &compareDate, const QString &range, bool persons);
};
