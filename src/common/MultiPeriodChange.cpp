/*
 * Turns pairs of share counts into the cells of the multi-period grids, and reads the texts of
 * such cells back into a type and an amount for the exports. plainChange and linkedChange settle
 * the cases with a zero count themselves and leave the rest to one shared comparison. The export
 * functions get texts and no icon, so they classify by the signs ≤, ≥ and - and by the texts "0"
 * and "--" that the cells are built with. A change to a cell's text therefore has to be made on
 * both sides.
 */
#include "common/MultiPeriodChange.h"

#include "common/RatioText.h"
#include "common/ShareTransfer.h"
#include "common/TextHelpers.h"

namespace multiperiod {

namespace {

const QString kLessEqual = QStringLiteral("≤");
const QString kGreaterEqual = QStringLiteral("≥");

QString thousands(qint64 value)
{
    return formatThousands(QString::number(value), 0);
}

// Compares two holdings that are both present. The earlier count is brought to the later basis
// first, and a difference of up to one share per factor counts as stable. With two factors a
// difference of 2 gives "0" and one of 3 gives Add; with no factors a single share already counts.
ChangeCell adjusted(qint64 later, qint64 earlier, const QList<double> &factors)
{
    const qint64 d = later - ShareTransfer::adjust(earlier, factors);
    const qint64 n = factors.size();
    ChangeCell cell;
    if (d > n) {
        cell.icon = ChangeIcon::Add;
        cell.text = thousands(d);
        cell.sortValue = d;
    } else if (d < -n) {
        cell.icon = ChangeIcon::Minus;
        cell.text = thousands(d);
        cell.sortValue = d;
    } else {
        cell.icon = ChangeIcon::Stable;
        cell.text = QStringLiteral("0");
        cell.sortValue = 0;
    }
    return cell;
}

// The text as a whole number after removing what the grid adds; 0 when it is none.
qint64 wholeOf(QString text)
{
    // The text is taken by value, so the caller's copy keeps its signs: "≥ -1,500" is read as
    // -1500 here and stays as it was there.
    text.remove(QLatin1Char(',')).remove(kLessEqual).remove(kGreaterEqual).remove(QLatin1Char(' '));
    return parseIntegerText(text);
}

} // namespace

QString iconPath(ChangeIcon icon)
{
    switch (icon) {
    case ChangeIcon::New: return QStringLiteral(":/images/new.png");
    case ChangeIcon::Exit: return QStringLiteral(":/images/exit.png");
    case ChangeIcon::Add: return QStringLiteral(":/images/add.png");
    case ChangeIcon::Minus: return QStringLiteral(":/images/minus.png");
    case ChangeIcon::Stable: return QStringLiteral(":/images/stabilize.png");
    case ChangeIcon::None: break;
    }
    return QString();
}

ChangeCell plainChange(qint64 mainCount, qint64 comparedCount, const QList<double> &factors)
{
    // Without this branch a holder new since the compared date would show as an ordinary increase
    // of the whole count.
    if (comparedCount == 0) {
        ChangeCell cell;
        cell.icon = ChangeIcon::New;
        cell.text = kLessEqual + QLatin1Char(' ') + thousands(mainCount);
        cell.sortValue = mainCount;
        return cell;
    }
    return adjusted(mainCount, comparedCount, factors);
}

ChangeCell linkedChange(qint64 newerCount, qint64 olderCount, const QList<double> &factors)
{
    ChangeCell cell;
    // The cell keeps its defaults here, no icon and a sort value of 0, so "--" sorts together with
    // the stable cells.
    if (newerCount == 0 && olderCount == 0) {
        cell.text = QStringLiteral("--");
        return cell;
    }
    if (newerCount == 0) {
        cell.icon = ChangeIcon::Exit;
        // The older count is shown as it was held, without the factors. It is negative, so exits
        // sort among the decreases.
        cell.text = kGreaterEqual + QLatin1Char(' ') + thousands(-olderCount);
        cell.sortValue = -olderCount;
        return cell;
    }
    if (olderCount == 0) {
        cell.icon = ChangeIcon::New;
        cell.text = kLessEqual + QLatin1Char(' ') + thousands(newerCount);
        cell.sortValue = newerCount;
        return cell;
    }
    return adjusted(newerCount, olderCount, factors);
}

QString totalChange(qint64 laterSum, qint64 earlierSum, const QList<double> &factors)
{
    // Same tolerance as for a single holder: it grows with the number of factors, not with the
    // number of holders summed.
    const qint64 d = laterSum - ShareTransfer::adjust(earlierSum, factors);
    const qint64 n = factors.size();
    return (d > n || d < -n) ? thousands(d) : QStringLiteral("0");
}

ExportChange plainExportChange(const QString &changeText, const QString &countText)
{
    const qint64 v = wholeOf(QString(changeText).remove(QLatin1Char(' ')));
    const qint64 h = wholeOf(countText);
    if (v == 0)
        return {QStringLiteral("稳定"), changeText};
    // A positive change is an increase only if the compared date had a count; with a count of 0 it
    // is a new holder. Then ≤ moves from the amount into the type: "≤ 1,000" becomes "新进≤" and "
    // 1,000".
    if (v > 0 && h != 0)
        return {QStringLiteral("增持"), changeText};
    if (v > 0)
        return {QStringLiteral("新进≤"), QString(changeText).remove(kLessEqual)};
    return {QStringLiteral("减持"), changeText};
}

ExportChange linkedExportChange(const QString &changeText, const QString &countText)
{
    const QString q = QString(changeText).remove(QLatin1Char(','));
    const qint64 h = wholeOf(countText);
    if (h == 0 && q == QLatin1String("--"))
        return {QStringLiteral("--"), QStringLiteral("--")};
    // Tested before the minus sign, because the text of an exit has both: "≥ -500" gives "退出≥" and
    // " -500".
    if (q.contains(kGreaterEqual))
        return {QStringLiteral("退出≥"), QString(changeText).remove(kGreaterEqual)};
    if (q.contains(kLessEqual))
        return {QStringLiteral("新进≤"), QString(changeText).remove(kLessEqual)};
    if (q == QLatin1String("0"))
        return {QStringLiteral("稳定"), changeText};
    if (q.contains(QLatin1Char('-')) && h > 0)
        return {QStringLiteral("减持"), changeText};
    if (h > 0)
        return {QStringLiteral("增持"), changeText};
    return {QStringLiteral("--"), QStringLiteral("--")};
}

qint64 exportAmount(const QString &changeText)
{
    return wholeOf(changeText);
}

} // namespace multiperiod
