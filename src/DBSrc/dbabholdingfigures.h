#pragma once
// Holding figures of a company with A and B shares between two A+B dates (the A-share register
// dates of matched pairs), or at one A+B date, adding the A register and the paired B register.
// Counts of the earlier date are first brought to the basis of the later date with the share
// change factors of each class (bonus shares and conversions between the dates, oldest first),
// each factor rounding to whole shares; differences within the number of factors of a class
// count as no change. Used by the A+B report. Nothing is reported: a missing row counts as 0 and
// a pair without a B register gives the A figures alone.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// "ALL", "PERSON", "ORG": the change of the total, natural-person and organisation holdings.
QHash<QString, qint64> getHoldingChangeForAB(const QString &dateNow, const QString &dateBefore, QList<double> factorsA,
                                             QList<double> factorsB);
// "ALL", "PERSON", "ORG": the change of the combined average holding per account of each kind
// (A and B holdings over A and B accounts, each average made whole), the earlier holdings of
// each register on the current basis; within the factors of both classes together no change.
QHash<QString, qint64> getAvgHoldingChangeForAB(const QString &dateNow, const QString &dateBefore,
                                                QList<double> factorsA, QList<double> factorsB);
// The change of the summed holding of the listed holders (holderId texts).
qint64 getHoldersHoldingChangeForAB(const QStringList &holderIds, const QString &dateNow, const QString &dateBefore,
                                    QList<double> factorsA, QList<double> factorsB);
// The summed holding of the listed holders at the date, rescaled with the factors.
qint64 getHoldersHoldingCountForAB(const QStringList &holderIds, const QString &date, QList<double> factorsA,
                                   QList<double> factorsB);

namespace abfigures {
// v brought through the factors in order, each step rounded to a whole number.
qint64 rescale(qint64 value, const QList<double> &factors);
// The change from the rescaled earlier value to the later one with the class's tolerance.
qint64 change(qint64 now, qint64 before, int tolerance);
} // namespace abfigures
