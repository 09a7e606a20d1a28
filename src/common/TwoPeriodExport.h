#pragma once
// The workbook of the two-period comparison ("导出Excel"): four sheets, every row of the
// comparison (not only the rows the page shows so far).
//   "对比变化"  the comparison as the table lays it out, a totals row and the basis note;
//   "行为合并"  the holders in blocks by behaviour, each block with its summary line;
//   "分组信息"  one row per holder group: summed holdings at both dates, ranks, change;
//   "分组合并"  the same groups, each spread over its members' rows.
// Only the workbook is built here; the page asks for the path, shows progress and messages.
// Changes of groups and of the totals are on P1's basis (common/ShareTransfer.h).
#include "common/CommonItems.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace twoperiodexport {

// Rows of one behaviour, largest absolute change first (the later row first among equals).
struct BehaviourRows
{
    qint64 changeSum = 0;
    QString kind; // "0" stable, "1" increased, "2" decreased, "3" new, "4" exited
    QList<QCOM_HolderCompareItem *> rows;
};

// The five blocks, ordered by their change sum, larger first (the stable block, whose sum is
// 0, among the zero sums ahead of negative ones). A sort, so it stays fast for whole registers.
QList<BehaviourRows> groupRowsByBehaviour(const QList<QCOM_HolderCompareItem *> &rows);

struct GroupTotal
{
    QString groupId;
    QString groupName;
    qint64 p1Count = 0;
    double p1Ratio = 0; // fraction of P1's total shares; 0 without them
    qint64 p1Rank = 0;
    qint64 p2Count = 0;
    double p2Ratio = 0;
    qint64 p2Rank = 0;
    QList<QCOM_HolderCompareItem *> members;
    qint64 difference = 0;
    qint64 memberCount = 0;
};

// Sums per group of the rows (a holder in two groups counts in both). Ids and names of a row
// pair by position; a name list shorter than the ids (a name holding ",") never reads past its
// end: a missing name is the empty text.
QMap<QString, GroupTotal> groupTotals(const QList<QCOM_HolderCompareItem *> &rows, const QList<double> &factors,
                                      double totalShares1, double totalShares2);
// Sets the ranks (P1 count descending, ties among zero P1 counts by P2 count; P2 count
// descending) and returns the groups in P1-rank order.
QList<GroupTotal> rankGroupTotals(QMap<QString, GroupTotal> &groups);

struct Input
{
    QString dateP1;
    QString dateP2;
    QList<QCOM_HolderCompareItem *> rows;
    QList<double> factors;     // share-transfer factors between the dates
    double totalShares1 = 0;   // setSharesOutstanding of P1 (ratios of the groups)
    double totalShares2 = 0;
    QString totalCountText1;   // getTotalCount of P1 (ratios of the totals row); empty when none
    QString totalCountText2;
    QStringList tableHeaders;  // the result table's captions of columns 0 .. 9
    QString totalsLabel;       // the totals table's label
    // The place a holding would take among all holders of P1.
    std::function<qint64(qint64)> rankAtP1;
};

// Writes the workbook; progress(i) for i = 1 .. rows. False when the file was not written.
bool writeWorkbook(const QString &path, const Input &input, const std::function<void(int)> &progress = nullptr);

} // namespace twoperiodexport
