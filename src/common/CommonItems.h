#pragma once
// Plain records shared by many pages: the row of every holder list, one region of the
// address lookup and one criterion of an advanced search. All members are texts (the rank
// of a holder-list row excepted); lists of these records own them (lists of pointers that
// the holder deletes, e.g. with qDeleteAll).
#include <QString>

// One holder of a holder list; the list queries set flag "0".
struct QCOM_HolderListItem
{
    QString flag;
    int rank = 0;                   // currentRank, or currentRankABUnion in the A+B list
    QString certificateId;
    QString accountName;
    QString holderTypeCode;         // several joined by ","
    QString holderTypeName;         // several joined by ","
    QString executivesPositionName;
    QString totalCount;
    QString totalRatio;             // per cent, two decimals
    QString generalHoldingCount;
    QString creditHoldingCount;
    QString holderId;
    QString regionName;
    QString groupName;
    QString shareClassText;         // A+B list only: "A股", "B股", "A股,B股" or "--"
    QString allLabelName;
};

// One entry of the address lookup: the province alias a holder receives, and the
// two-character prefix an address must begin with.
struct QCOM_RegionItem
{
    QCOM_RegionItem() = default;
    QCOM_RegionItem(const QString &province, const QString &prefix) : province(province), prefix(prefix) {}
    QString province;
    QString prefix;
};

// One criterion of an advanced search, one row of searchConditionTable.
struct QCOM_SearchConditionItem
{
    QCOM_SearchConditionItem() = default;
    QCOM_SearchConditionItem(const QString &id, const QString &distinguish, const QString &searchCondition)
        : id(id), distinguish(distinguish), searchCondition(searchCondition) {}
    QString id;              // the saved search; empty in conditions a page builds
    QString distinguish;     // condition code (CONDITION_CODE_*)
    QString searchCondition; // the value
};
