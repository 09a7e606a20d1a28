#pragma once
// Holders that the fund-product lookup could not match to an institution (their
// fundProductInfoTable row has no institution name), with the latest register date and
// certificate number of each register account (ordinary or credit) under the current stock.
// Natural persons and holders without a type are never listed.
#include <QList>
#include <QObject>
#include <QString>

struct QCOM_UnmatchedHolderItem
{
    QString currentAnalyzeDate;
    QString certificateId;
    QString accountName;
    QString holderId;
};

class dbUnmatchedOrgHolder : public QObject
{
    Q_OBJECT
public:
    // Latest register date first, then by name. The caller owns the records.
    static QList<QCOM_UnmatchedHolderItem *> GetUnmatchedOrgHolderList();
};
