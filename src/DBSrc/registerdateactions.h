#pragma once
// The actions on imported register dates behind the data-management page's list: deleting one
// date, deleting every date of the current share class (or all data), and undoing an A/B date
// match. Questions and results go through the prompt seam; each deletion runs in its own
// transaction in the storage object, so a failure leaves the date as it was.
#include "DBSrc/dbfailure.h"

#include <QString>
#include <QStringList>
#include <functional>

class RegisterDateActions
{
public:
    // Called after a deletion changed what is imported (the page refreshes its list and the
    // label switches).
    std::function<void()> changed;

    // Asks, then deletes one register date; true when it was deleted.
    bool deleteInfo(const QString &date);
    // Asks, then deletes every date of the current share class (A or B of an A+B company),
    // or all register data; `dates` are the dates the page lists, `listFailure` why the reading
    // that listed them failed (None: it was read). Dates that could not be read are not taken
    // for none: nothing is asked or deleted, and the user is told why.
    bool deleteAllData(const QStringList &dates, dbfailure::Kind listFailure = dbfailure::Kind::None);
    // Asks, then undoes the A/B match of a date.
    bool cancelDateMate(const QString &date);
};
