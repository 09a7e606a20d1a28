#pragma once
// Bonus shares and conversions of reserves between two register dates change every holding by
// the same factor, so an earlier holding is brought to the later date's basis before the two
// are compared. Each event gives the factor 1 + transferRatio x 0.1 (transferRatio: new shares
// per 10 held; a missing ratio counts as 0). The factors are applied oldest first and the
// holding is rounded to whole shares after each one, as the registrar does; the rounding may
// leave the later holding up to one share per event away from the adjusted one, so a holding
// within n shares (n = number of factors) counts as unchanged. Without any factor only exact
// equality is unchanged.
//
// The rows, the totals and the group sums of the two-period comparison, its export and the
// multi-period grids all go through these helpers.
#include <QList>
#include <QVariant>

namespace ShareTransfer {

// The factor of one event from its stored transferRatio (NULL, empty or not a number: 1).
double factorOfRatio(const QVariant &transferRatio);

// The earlier holding on the later basis: multiplied by each factor in turn, rounded to a
// whole number (half away from zero) after each.
qint64 adjust(qint64 earlier, const QList<double> &factors);

// The change from the earlier to the later holding on the later basis: 0 when the later
// holding lies within adjust(earlier) ± n, otherwise later − adjust(earlier).
qint64 difference(qint64 later, qint64 earlier, const QList<double> &factors);

} // namespace ShareTransfer
