#pragma once
// Local register figures of a fund company for the institution tab and its dialogs: the
// register dates inside a report-period range, and the summed register holding of every
// holder that the fund-product lookup assigns to the fund company. Every query is restricted
// to the current stock code.
#include <QObject>
#include <QString>
#include <QStringList>

class dbOrgHolderInfo : public QObject
{
    Q_OBJECT
public:
    // Register dates of the current stock from sDateFrom to sDateTo, both included, ascending.
    static QStringList getLocDateBetweenReportDates(const QString &sDateFrom, const QString &sDateTo);
    // Summed register holding at the date of the fund company's product holders (the credit
    // count where the ordinary one is missing or 0); the empty text when the company has no
    // product holder or the query fails.
    static QString getOrgShareholdCount(const QString &companyCode, const QString &currentAnalyzeDate);
};
