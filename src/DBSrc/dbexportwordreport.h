#pragma once
// Per-date reads of the holder-analysis report that the two-period comparison page also
// uses: the total shares of a date. The report's own queries join this class when the report
// lands. No state; every statement runs on the "work" connection with the current stock code.
#include "DBSrc/dbnewholderinfo.h"

#include <QList>
#include <QObject>
#include <QString>

class dbExportWordReport : public QObject
{
    Q_OBJECT
public:
    dbExportWordReport() = default;

    // totalCount of the date's totals row as text; empty when the date has none.
    QString getTotalCount(const QString &date);
    // The groups of the current stock (not deleted) with their member count and summed
    // holdings at both dates (ordinary register, else credit register), largest current sum
    // first; groups whose members hold nothing at either date are left out. Fields written:
    // groupId, groupName, holderCount, currentTotalCount, compareTotalCount. Caller deletes.
    QList<QCOM_GroupInfoItem *> getGroupInfoList(const QString &currentDate, const QString &compareDate);
    // The number of institution products without a managing institution among the length
    // largest holders of the current date, and among those of the compare date that left;
    // "0" when there is none or the statement fails.
    QString getUnmatchedOrgCount(const QString &currentDate, const QString &compareDate, const QString &length);
};
