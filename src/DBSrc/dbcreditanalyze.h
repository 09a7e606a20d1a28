#pragma once
// Figures of the margin-account (credit) registers of the current stock over its register
// dates, for the credit analysis page, its chart and its export: per date the summed credit
// holding, its share of all shares, the credit accounts, the average holding per account and
// the margin balances of that day; also the credit dates and years and the export folder.
// Every read is limited to the current stock of g_appConfig and runs on the "work" connection;
// a statement that fails reads as no rows.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One register date of the analysis table (all texts).
struct QCOM_CreditAnalyzeItem
{
    QString rowNo;                    // 1-based position, "1" for the newest date
    QString currentAnalyzeDate;
    QString creditHoldingCount;       // sum of the credit holdings of the date
    QString creditRatio;              // per cent of all shares, two decimals; "--" without a share count
    QString creditAccountCount;       // credit rows (accounts) of the date
    QString averageCreditHolding;     // holding per account, whole number; "--" without an account
    QString financingBalance;         // RZYE of the date, whole number; "--" without a margin row
    QString securitiesLendingBalance; // RQYE of the date, whole number; "--" without a margin row
};

// One register date of the chart (texts as stored).
struct QCOM_CreditDateItem
{
    QString currentAnalyzeDate;
    QString creditAccountCount;
    QString creditHoldingCount;
};

class dbcreditAnalyze : public QObject
{
    Q_OBJECT
public:
    dbcreditAnalyze() = default;

    // The credit dates of the range (dates compare as "yyyy-MM-dd" texts), newest first.
    QList<QCOM_CreditAnalyzeItem> getCreditAnalyzeList(const QString &dateFrom, const QString &dateTo);
    QList<QCOM_CreditDateItem> getCreditDate(const QString &dateFrom, const QString &dateTo);
    // Every credit date of the stock, newest first.
    QStringList getDateList();
    // [0] the newest and [1] the oldest credit date of the range; both empty when there is none.
    QStringList getMaxMinDate(const QString &dateFrom, const QString &dateTo);
    // The newest (at most three) years with credit dates, newest first.
    QStringList getYearItems();

    // Kind "1": the Excel export folder, "2": the Word export folder; other kinds: empty / false.
    QString getFileUrl(const QString &kind);
    bool updateFileUrl(const QString &folder, const QString &kind);

    // The share capital a date without a usable total is measured against: the A-share
    // count in the A view, the B-share count in the B view, both added in the combined view
    // (systemBaseInfoTable holds them in units of 10,000 shares). Empty when unknown.
    QString fallbackShareCapital();
};
