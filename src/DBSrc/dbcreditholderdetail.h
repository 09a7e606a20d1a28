#pragma once
// The margin-account (credit) holders of one register date of the current stock, for the
// credit holder list and its export: cut to the top N by credit rank, then filtered by region
// and by a keyword in the holder's name, telephone or address. Reads run on the "work"
// connection and bind every value; a statement that fails reads as no rows.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One credit holder (all texts).
struct QCOM_CreditHolderItem
{
    QString currentCreditRank;
    QString certificateId;
    QString creditAccountName;   // the name in the credit register
    QString creditHoldingCount;
    QString creditHoldingRatio;  // two decimals ("0.00" when none is stored)
    QString generalHoldingCount;
    QString totalCount;
    QString executivesPositionName;
    QString telephone;
    QString holderId;
    QString currentAddress;
    QString securitiesName;      // the broker's credit collateral account
};

class dbcreditholderdetail : public QObject
{
    Q_OBJECT
public:
    dbcreditholderdetail() = default;

    // The credit holders of the date in ascending credit rank. countLimit "0" keeps every row,
    // a positive number N the first N ranks (cut before the filters). regionFilter is the
    // region choice as the page makes it: the names, each in single quotes, joined by ","
    // ("'北京','广东'"); "'全部'" means every region (holders without one included), an empty
    // text no region at all and so no rows. A keyword matches the holder name, telephone or
    // address; a blank in it stands for any run of characters. The caller owns the records.
    QList<QCOM_CreditHolderItem *> getCreditHolderList(const QString &date, const QString &countLimit,
                                                       const QString &keyword, const QString &regionFilter);

    // The remembered Excel export folder (shared by every page's Excel export).
    QString getFileUrl();
    bool updateFileUrl(const QString &folder);

    // The LIKE pattern of a keyword: "%" around it and for every blank.
    static QString keywordPattern(const QString &keyword);
};
