/*
 * Reads figures from text and writes ratios, counts and quotients back as text. Input that cannot
 * be used never travels on: the parsers turn it into 0, and the ratio and quotient functions
 * return the caller's noBaseText. The overload taking texts parses both sides and hands them to
 * the numeric one, so an unreadable total ends as a zero total.
 */
#include "RatioText.h"

#include <cmath>

double parseDecimalText(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

qint64 parseIntegerText(const QString &text)
{
    // "12.5" and values beyond 64 bits fail as a whole and give 0; nothing is truncated.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

QString ratioText(double numerator, double total, const QString &noBaseText)
{
    if (!std::isfinite(numerator) || !std::isfinite(total) || total == 0.0)
        return noBaseText;
    // Rounded as hundredths of a per cent: 1 of 3 gives 3333, written "33.33". Finite inputs can
    // still overflow here, hence the second check.
    double scaled = std::round(numerator / total * 100.0 * 100.0);
    if (!std::isfinite(scaled))
        return noBaseText;
    if (scaled == 0.0)
        scaled = 0.0; // no "-0.00"
    return QString::number(scaled / 100.0, 'f', 2);
}

QString ratioText(const QString &numerator, const QString &total, const QString &noBaseText)
{
    return ratioText(parseDecimalText(numerator), parseDecimalText(total), noBaseText);
}

QString ratioTextDecimals(double numerator, double total, int decimals, const QString &noBaseText)
{
    if (!std::isfinite(numerator) || !std::isfinite(total) || total == 0.0)
        return noBaseText;
    const double scale = std::pow(10.0, decimals);
    double scaled = std::round(numerator / total * 100.0 * scale);
    if (!std::isfinite(scaled))
        return noBaseText;
    if (scaled == 0.0)
        scaled = 0.0; // no "-0.0000"
    return QString::number(scaled / scale, 'f', decimals);
}

QString wholeNumberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double rounded = std::round(value);
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 0);
}

QString fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    const QString text = QString::number(value, 'f', decimals);
    // "-0.00" would show the sign of a change too small to show.
    return text.toDouble() == 0.0 ? QString::number(0.0, 'f', decimals) : text;
}

QString storedFigureText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    // Below 9.0e15 a double holds every whole number exactly, so the cast loses nothing. Numeric
    // texts take this path too: "1500.00" becomes "1500".
    if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
        return QString::number(static_cast<qint64>(d));
    return value.toString();
}

QString quotientText(double numerator, double divisor, const QString &noBaseText)
{
    if (!std::isfinite(numerator) || !std::isfinite(divisor) || divisor == 0.0)
        return noBaseText;
    const double q = numerator / divisor;
    if (!std::isfinite(q))
        return noBaseText;
    return wholeNumberText(q);
}
