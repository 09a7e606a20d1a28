#pragma once
// Small helpers shared by the files of the holder-analysis report's queries.
#include "common/AppConfig.h"
#include "common/CommonItems.h"
#include "common/RatioText.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <algorithm>

namespace reportdb {

inline QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

// The "前N名" range of the options dialog as a number; anything unreadable counts as 0.
inline qint64 rangeValue(const QString &range)
{
    return qMax<qint64>(0, parseIntegerText(range.trimmed()));
}

inline QString text(const QVariant &value)
{
    return storedFigureText(value);
}

// A stored ratio with two decimals; a missing one reads "0.00".
inline QString ratio2(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("0.00") : QString::number(parseDecimalText(value.toString()), 'f', 2);
}

// The holders of two top lists as one statement: each holder of the current list with its
// holding at the compare date, then each holder of the compare list without a current holding.
// Columns: current rank, certificate, name, current holding and ratio, difference, compare
// rank, holding and ratio (readCompareRow with the difference).
inline QString twoDateRowsSql(const QString &currentList, const QString &compareList)
{
    return QStringLiteral(
               "SELECT * FROM ("
               " SELECT p1.currentRank AS r1, p1.certificateId, p1.accountName, p1.totalCount AS c1, p1.totalRatio, "
               "  p1.totalCount - a2.totalCount, a2.currentRank AS r2, a2.totalCount AS c2, a2.totalRatio "
               "  FROM %1 p1 LEFT JOIN holdingDetailTable a2 ON a2.holderId = p1.holderId "
               "  AND a2.currentAnalyzeDate = :currentAnalyzeDate_P2 AND a2.stockCode = :stockCode "
               " UNION "
               " SELECT NULL, p2.certificateId, p2.accountName, NULL, NULL, NULL, p2.currentRank, p2.totalCount, p2.totalRatio "
               "  FROM %2 p2 LEFT JOIN holdingDetailTable a1 ON a1.holderId = p2.holderId "
               "  AND a1.currentAnalyzeDate = :currentAnalyzeDate_P1 AND a1.stockCode = :stockCode "
               "  WHERE a1.holderId IS NULL) allpart "
               "ORDER BY c1 DESC, r1 ASC, c2 DESC, r2 ASC")
        .arg(currentList, compareList);
}

// The ten largest changes: the rows in that order (stable), cut after the tenth.
template <typename Row>
void keepTenLargest(QList<Row> &rows, bool (*order)(const Row &, const Row &))
{
    std::stable_sort(rows.begin(), rows.end(), order);
    if (rows.size() > 10)
        rows.erase(rows.begin() + 10, rows.end());
}

// The values of a statement over the top ranges of both dates.
inline QVariantMap twoDateValues(const QString &currentDate, const QString &compareDate, const QString &range)
{
    return {{":currentAnalyzeDate_P1", currentDate},
            {":currentAnalyzeDate_P2", compareDate},
            {":sRange", rangeValue(range)},
            {":stockCode", currentStock()}};
}

// One row of a two-date comparison: current rank, certificate, name, current holding and
// ratio, the difference when the statement has it, compare rank, holding and ratio.
inline QCOM_HolderCompareItem readCompareRow(const QSqlQuery &query, bool withDifference)
{
    const int c = withDifference ? 6 : 5;
    QCOM_HolderCompareItem item;
    item.P1_currentRank = query.value(0).isNull() ? QString() : query.value(0).toString();
    item.certificateId = query.value(1).toString();
    item.accountName = query.value(2).toString();
    item.P1_totalCount = text(query.value(3));
    item.P1_totalRatio = ratio2(query.value(4));
    if (withDifference)
        item.difference = text(query.value(5));
    item.P2_currentRank = query.value(c).isNull() ? QString() : query.value(c).toString();
    item.P2_totalCount = text(query.value(c + 1));
    item.P2_totalRatio = ratio2(query.value(c + 2));
    return item;
}

// A holder that left the list ("4"): no current holding. One that came in ("3"): no compare holding.
inline void markLeft(QCOM_HolderCompareItem &item)
{
    item.changeType = QStringLiteral("4");
    item.P1_totalCount = QStringLiteral("0");
    item.P1_totalRatio = QStringLiteral("0.00");
}
inline void markEntered(QCOM_HolderCompareItem &item)
{
    item.changeType = QStringLiteral("3");
    item.P2_totalCount = QStringLiteral("0");
    item.P2_totalRatio = QStringLiteral("0.00");
}

} // namespace reportdb
