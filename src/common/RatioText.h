#pragma once
// Figures of the register tables travel as text. These helpers read such texts as numbers and
// write counts and percentages back, so that no stored or shown ratio is ever inf or nan.
#include <QString>
#include <QVariant>

// A decimal text as a number; empty, non-numeric, infinite or nan text reads as 0.
double parseDecimalText(const QString &text);
// A whole decimal text (optional sign, digits only) as a 64-bit number; anything else reads as 0.
qint64 parseIntegerText(const QString &text);

// numerator / total * 100 with exactly two decimals, rounded to the nearest ("12.34", "50.00").
// When the total is missing, not a number or zero the result is noBaseText ("0" as stored in
// the totals; a page may pass "--"). A result that would not be finite gives noBaseText too.
QString ratioText(double numerator, double total, const QString &noBaseText = QStringLiteral("0"));
QString ratioText(const QString &numerator, const QString &total, const QString &noBaseText = QStringLiteral("0"));
// The same ratio with the given number of decimals (the A+B report writes four: "12.3457").
QString ratioTextDecimals(double numerator, double total, int decimals, const QString &noBaseText = QStringLiteral("0"));

// A figure read from the database as text: whole numbers without decimals ("1500" for 1500.0),
// other numbers and texts as stored, null as the empty text.
QString storedFigureText(const QVariant &value);

// A count written without decimals ("600"); non-finite values give "0".
QString wholeNumberText(double value);

// A value in fixed notation with `decimals` decimals, rounded to the nearest ("12.50", "-0.30"). A
// value that rounds to zero carries no sign ("0.00" for -0.001, never "-0.00"); a value that is
// not finite gives zero.
QString fixedText(double value, int decimals);

// numerator / divisor rounded to a whole number ("333" for 1000 / 3), without digit grouping.
// When the divisor is zero or either value is not finite the result is noBaseText.
QString quotientText(double numerator, double divisor, const QString &noBaseText = QStringLiteral("--"));
