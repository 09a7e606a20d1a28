#pragma once
// Number texts of the holder-analysis report: shares grouped by thousands, whole numbers,
// percentages with two decimals, and shares of a total that read "--" without a total.
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QString>

#include <cmath>

namespace reporttext {

const QString kIndent = QStringLiteral("    ");
const QString kNoBase = QStringLiteral("--");

// A figure text grouped by thousands ("" and non-numbers give "0").
inline QString grouped(const QString &text)
{
    return formatThousands(text, 0);
}

// A computed number rounded to a whole number, then grouped.
inline QString wholeGrouped(double value)
{
    return formatThousands(wholeNumberText(value), 0);
}

// A percentage or its change with two decimals; a change that rounds to zero has no sign.
inline QString percentText(double value)
{
    return fixedText(value, 2);
}

// sum * 100 / total with two decimals; "--" over a missing or zero total.
inline QString shareOf(double sum, const QString &total)
{
    return ratioText(sum, parseDecimalText(total), kNoBase);
}

// The change of a share of the total between two dates; "--" when either has no total.
inline QString shareChange(double currentSum, const QString &currentTotal, double compareSum, const QString &compareTotal)
{
    const double ct = parseDecimalText(currentTotal);
    const double bt = parseDecimalText(compareTotal);
    if (ct == 0 || bt == 0)
        return kNoBase;
    const double value = currentSum * 100 / ct - compareSum * 100 / bt;
    return std::isfinite(value) ? percentText(value) : kNoBase;
}

// The change a row of the change lists shows: the whole holding of a new holder ("3"), the
// former holding negated for one that left ("4"), else the difference; grouped.
inline QString shownChange(const QString &changeType, const QString &current, const QString &compare,
                           const QString &difference)
{
    if (changeType == QLatin1String("3"))
        return grouped(current);
    if (changeType == QLatin1String("4"))
        return grouped(QStringLiteral("-") + compare);
    return grouped(difference);
}

// The chapter of a report that lists every holding change is the third of the four when all
// are written; its number is its place among the chapters written. The reference to it reads
// "（全部变动见本第三章）", or is left out when the report has no such chapter.
inline int changesChapterNumber(bool chapterOne, bool chapterTwo, bool chapterThree)
{
    return chapterThree ? 1 + int(chapterOne) + int(chapterTwo) : 0;
}
inline QString allChangesReference(int chapter)
{
    return chapter > 0 ? QStringLiteral("（全部变动见本第") + WordTemplateWriter::chineseNumber(chapter) + QStringLiteral("章）")
                       : QString();
}

} // namespace reporttext
