#pragma once
// Pairing an A-share register date with a B-share register date of one period, and the merged
// rank of the holders of the pair.
#include "DBSrc/dbfailure.h"

#include <QList>
#include <QObject>
#include <QString>

struct QCOM_MateDateItem
{
    QString currentAnalyzeDate;
    QString subAnalyzeFileName;
};

class dbMateDatePopForm : public QObject
{
    Q_OBJECT
public:
    // The unmatched register dates of a stock code, newest first (the caller deletes them).
    QList<QCOM_MateDateItem *> getMateDateList(const QString &stockCode);
    // Writes the pair (the A date on both sides) and the merged ranks in one transaction:
    // ranks 1, 2, 3 ... by combined holding, then account name, each holder (all its rows
    // of the pair) getting its own number. False, with nothing written, on any failure or
    // when either date is already matched or missing.
    bool mateDates(const QString &aDate, const QString &bDate);
    QString lastError() const { return m_lastError; }
    // Why the last read or write failed (another program holds the database, the disk is full,
    // ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }

private:
    // Notes the failure; without a kind of its own, the cause the connection gives.
    bool fail(const QString &what, dbfailure::Kind kind = dbfailure::Kind::None);
    QString m_lastError;
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
