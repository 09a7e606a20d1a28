#pragma once
// The totals row of one register date: loading it for the totals editor, checking what the
// user typed, and saving it with every ratio that divides by the total shares.
#include "DBSrc/dbfailure.h"

#include <QObject>
#include <QString>

struct QCOM_TotalInfoItem
{
    QString stockCode, stockName, currentAnalyzeDate, totalCount, totalAccountCount, naturalPersonHoldingCount,
        naturalPersonAccountCount, organizationHoldingCount, organizationAccountCount;
};

// The outcome of checking the six figures of the editor.
struct TotalsCheck
{
    enum Field { None, TotalCount, TotalAccount, NaturalPersonCount, NaturalPersonAccount, OrganizationCount,
                 OrganizationAccount };
    enum Result { Refused, Consistent, Mismatch };
    Result result = Consistent;
    QString code;            // "E0041", "E0006" or "E0047"; empty when consistent
    QString arg;             // the message argument
    QList<Field> marked;     // the fields shown in the error style

    // A total that is empty or made only of zeros ("0", "00") is refused: the ratios divide by it.
    static TotalsCheck check(const QCOM_TotalInfoItem &typed);
    static bool isZeroOrEmpty(const QString &text);
};

class dbEditTotalInfo : public QObject
{
    Q_OBJECT
public:
    // The totals row of the date for the current stock; every field empty without a row.
    QCOM_TotalInfoItem *getTotalInfo(const QString &date);
    // Rewrites the totals row and its ratios, and the holders' ratios of that date when the
    // total shares changed; one transaction, false (rolled back, logged) on any failure.
    bool doUpdateDBData(const QCOM_TotalInfoItem &record, bool totalChanged);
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
