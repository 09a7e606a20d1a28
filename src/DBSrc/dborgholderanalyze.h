#pragma once
// Every query of the institution-holder analysis: the register holders matched in
// fundProductInfoTable to a product and its managing institution, grouped by institution at
// two register dates (with the behaviour of each institution), the products of one
// institution, the share-transfer factors between two dates, and the multi-date reads of the
// trend chart and the workbooks. A span of dates is read in one statement per query (grouped
// by date) and pivoted into columns here, so that any number of register dates works.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One institution (getFundCompanyList) or one product (getFundCompanyDetailList).
struct QCOM_FundProductHoldingItem
{
    QString holderId;
    QString accountName;
    QString companyName;
    QString companyCode;
    QString securitycode;
    QString securityname;
    QString securitytype;
    QString fmanager;
    QString paramchName;
    QString othername;
    QString Sum_P1_totalCount;
    QString Sum_P2_totalCount;
    QString accountCount;
    QString certificateId;
    QString difference;
    QString absDifference;
    QString changeType;
};

// One register date of the trend chart: the institution's summed holding and the close price.
struct QCOM_OrgHoldingPriceItem
{
    QString currentAnalyzeDate;
    QString totalCount;
    QString price;
};

class dbOrgHolderAnalyze : public QObject
{
    Q_OBJECT
public:
    explicit dbOrgHolderAnalyze(QObject *parent = nullptr) : QObject(parent) {}

    // Register dates of the current stock, newest first.
    QStringList getDateList();
    // The total share count of a date; empty text without a totals row.
    QString getTotalCount(const QString &date);
    // Factors of the share transfers ("167"/"169") after beforeDate up to currentDate.
    void setStockDividendList(const QString &currentDate, const QString &beforeDate);
    QList<double> getStockDividendList() const { return m_factors; }

    // One record per institution, P1 sum then P2 sum descending. behaviours: "01".."05" joined
    // with "," (empty: none); categories / productTypes: ","-joined values or "全部"; the bounds
    // are empty for none; totalCount is the ratio base of P1; search: blank-separated words.
    QList<QCOM_FundProductHoldingItem> getFundCompanyList(const QString &behaviours, const QString &categories,
                                                          const QString &productTypes, const QString &currentDate,
                                                          const QString &compareDate, const QString &minRatio,
                                                          const QString &maxRatio, const QString &minCount,
                                                          const QString &maxCount, const QString &totalCount,
                                                          const QString &search);
    // The products of one institution held at either date.
    QList<QCOM_FundProductHoldingItem> getFundCompanyDetailList(const QString &currentDate, const QString &compareDate,
                                                                const QString &companyName, const QString &productTypes);

    // Register dates from compareDate to currentDate, newest first.
    QStringList getAllDate(const QString &compareDate, const QString &currentDate);
    // Total share count per date of the list ("0" when missing), same order.
    QStringList getAllDateTotalCount(const QStringList &dates);
    QList<double> getStockDividendExcelList(const QString &currentDate, const QString &beforeDate);
    // Rows of 2N + 2 texts: institution, its sums at dates 1..N, N + 1 empty texts.
    QList<QStringList> getFundCompanyMultiTotalList(const QString &currentDate, const QString &compareDate,
                                                    const QStringList &dates);
    // Rows of N + 2 texts: institution, its sums at dates 1..N (products of the given types only),
    // its category. Only the given institutions.
    QList<QStringList> getFundCompanyMultiTotalListForSelect(const QString &currentDate, const QString &compareDate,
                                                             const QStringList &dates, const QStringList &institutions,
                                                             const QString &productTypes);
    // Rows of 2N + 3 texts: account name, manager, type, holdings at dates 1..N, N empty texts.
    QList<QStringList> getFundDetailMultiList(const QStringList &dates, const QString &institution);
    // The same rows for every institution at once (one statement), by institution name; *ok
    // false when the statement fails.
    QHash<QString, QList<QStringList>> getFundDetailMultiListOfAll(const QStringList &dates, bool *ok = nullptr);
    // Rows of 2N + 3 texts: holder name, type name, match status, then per date an empty text
    // (the rank) and the holding (empty when not held).
    QList<QStringList> getFundDetailMultiListExcel(const QString &currentDate, const QString &compareDate,
                                                   const QStringList &dates);
    // The institution's summed holding and the close price (mode 0 NEW, 1 NEWQFQJ, 2 NEWHFQJ)
    // per register date of the range, newest first.
    QList<QCOM_OrgHoldingPriceItem> getHolderAnalyzeDate(const QString &dateFrom, const QString &dateTo,
                                                         const QString &institution, int priceMode);
    // (date, summed holding, forward-adjusted close) for every register date up to date, oldest first.
    QList<QStringList> getHolderStockCost(const QString &institution, const QString &date);

    QString getFileUrl();
    bool updateFileUrl(const QString &folder);

private:
    QList<double> m_factors;
};
