#pragma once
// Small helpers shared by the files of the holder-analysis report's queries.
#include "common/AppConfig.h"
#include "common/RatioText.h"

#include <QString>
#include <QVariant>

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

} // namespace reportdb
