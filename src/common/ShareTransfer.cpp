/*
 * Brings an earlier holding to a later date's share basis and reports the change that remains.
 */
#include "common/ShareTransfer.h"

#include <cmath>

namespace ShareTransfer {

double factorOfRatio(const QVariant &transferRatio)
{
    if (transferRatio.isNull())
        return 1.0;
    bool ok = false;
    const double ratio = transferRatio.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(ratio))
        return 1.0;
    // A ratio of 5 new shares per 10 gives 1.5.
    return 1.0 + ratio * 0.1;
}

qint64 adjust(qint64 earlier, const QList<double> &factors)
{
    // Order matters because each step rounds: 1001 with factor 1.5 becomes 1502 before the next
    // factor applies.
    double adjusted = static_cast<double>(earlier);
    for (double factor : factors)
        adjusted = std::round(factor * adjusted);
    return static_cast<qint64>(adjusted);
}

qint64 difference(qint64 later, qint64 earlier, const QList<double> &factors)
{
    const qint64 adjusted = adjust(earlier, factors);
    // With that one factor, 1501 to 1503 count as unchanged, while 1600 gives 98.
    const qint64 tolerance = factors.size();
    if (later >= adjusted - tolerance && later <= adjusted + tolerance)
        return 0;
    return later - adjusted;
}

} // namespace ShareTransfer
