#pragma once
// Plain records shared by many pages: the row of every holder list, one region of the
// address lookup, one criterion of an advanced search, and the records the online service
// clients deliver. Members are texts (ranks and rank differences excepted); lists of these
// records own them (lists of pointers that the holder deletes, e.g. with qDeleteAll).
#include <QList>
#include <QString>
#include <QtAlgorithms>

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

// One saved search (one row of searchBaseInfoTable): its id, its name, the host form it
// belongs to (SEARCH_BELONGED_*) and the stock code it was saved for.
struct QCOM_SearchBaseInfoItem
{
    QString id;
    QString name;
    QString searchBelonged;
    QString stockCode;
};

// One entry of a reference code list (one row of commonCodeTable).
struct QCOM_CommonCodeItem
{
    QString classifyCode;
    QString classifyName;
    QString projectCode;
    QString projectName;
};

// One holder label definition (one row of holderLabelMT); the fourth text is spare.
struct QCOM_HolderLabelItem
{
    QString labelCode;
    QString labelName;
    QString labelFixFlg;   // "1" for the built-in labels 1001 .. 1004, "0" for the user's
    QString spare;
};

// One holder found by the holder information inquiry (and the rows of the group dialogs,
// which fill only the identity, holding and type fields). Texts throughout.
struct HolderSearchResultItem
{
    QString certificateId;
    QString accountName;
    QString totalCount;          // holding on analyzeDate; "0" when there is none
    QString totalRatio;          // per cent, two decimals; "0.00" when there is none
    QString creditHoldingCount;  // credit holding on analyzeDate; "0" when there is none
    QString holderTypeName;      // type names joined with ","
    QString telephone;
    QString analyzeDate;         // the latest register date found inside the range
    QString holderId;
    QString currentAddress;
    QString regionName;
    QString tCount;              // number of register dates found inside the range
    QString spare;
    QString maxTotalCount;       // the highest holding inside the range
    QString maxCountAnalyzeDate; // its date, or "<last date>等 n期" when it was reached on n dates
    QString hasFoucs;            // "1" when the current user follows the holder
    QString allLabelName;        // "[A],[B]" or "--"
    QString holderTypeCode;      // type codes joined with ","
    QString firstAnalyzeDate;    // the earliest register date found inside the range
};

// ---------------------------------------------------------------------------------------
// Records of the online service clients. A client creates them on the heap from an answer
// and hands them by pointer through its signal; the receiver owns them from then on.

// One holder of the company's online investor directory. Pages build the records they
// upload; the directory client builds the records of holders the directory already held.
// Each field is sent and read under the JSON key of the same name.
struct QCOM_InvestorDirectoryItem
{
    QString sName;        // holder name
    QString sCode;        // identity number
    QString latestDate;   // register date the page shows, "yyyy-MM-dd"
    QString holderType;   // holder type code
    QString phone;        // sent only when not empty
    QString address;      // sent only when not empty
    QString belongsPlate; // board code of the company (AppConfig::belongsPlate)
};

// Base information of one fund product.
struct QCOM_FundBaseInfoItem
{
    QString fundFullName;
    QString fundShortName;
    QString releaseDate;
    QString fundCode;
    QString fundType;
    QString fundCreateDate;
    QString fundCreateSize;
    QString fundAssetSize;
    QString fundShareSize;
    QString changeDate_S;            // date the share size refers to
    QString cumulativeShareOutBonus; // dividends paid since inception
    QString fundAdministrator;       // fund management company
    QString fundConsignor;           // custodian
    QString fundManager;
    QString performanceComparisonBenchmark;
    QString trackTarget;
};

// One fund type of a fund company and how many of its funds are of that type.
struct QCOM_FundTypeInfoItem
{
    QString fundTypeName;
    QString count; // decimal text of an integer
};

// Base information of one fund company. The record owns the items of fundTypeInfoList:
// deleting the record deletes them (never delete them separately).
struct QCOM_FundOrgBaseInfoItem
{
    QCOM_FundOrgBaseInfoItem() = default;
    QCOM_FundOrgBaseInfoItem(const QCOM_FundOrgBaseInfoItem &) = delete;
    QCOM_FundOrgBaseInfoItem &operator=(const QCOM_FundOrgBaseInfoItem &) = delete;
    ~QCOM_FundOrgBaseInfoItem() { qDeleteAll(fundTypeInfoList); }

    QString companyName;
    QString fEnName;
    QString orgType;
    QString foundDate;
    QString regCapital;
    QString regAddress;
    QString legRepresent;
    QString officeAddress;
    QString gManager;
    QString compWeb;
    QString compPhone;
    QString customerMail;
    QString businScope;
    QString operScale;
    QString managerCount; // decimal text of an integer ("0" when missing)
    QString compProfile;
    QString fundCount;    // decimal text of an integer ("0" when missing)
    QList<QCOM_FundTypeInfoItem *> fundTypeInfoList;
};

// Summary of how a fund (or a fund company) spreads its holdings over the industries of a
// classification standard, and where the listed company's industry ranks.
struct QCOM_FundHoldIndustryInfoItem
{
    QString industryStandard;      // code "1".."4" of the request (fund client only)
    QString belongIndustryName;
    QString holdIndustryCount;
    QString belongIndustryRank;
    QString belongIndustryPreRank;
    int industryRankDiff = 0;
};

// One held industry of an allocation.
struct QCOM_EachHoldIndustryInfoItem
{
    QString name;
    QString ratio;              // per cent of the holdings
    QString exposedMarketValue; // in 10 000 yuan
};

// One company a fund holds within the listed company's industry.
struct QCOM_FundHoldCompanyInfoItem
{
    QString stockCode;
    QString companyName;
    QString positionRank;
    QString positionPreRank;
    QString positionValue;             // 10 000 yuan
    QString positionRatio;             // per cent of the fund's size
    QString totalMarketCapitalisation; // 10 000 yuan
    QString mainRevenueRank;
    QString mainRevenuePreRank;
    QString mainRevenue;               // 10 000 yuan
    int rankDiff = 0;                  // change of the rank of the list's ranking
};

// One company a fund company holds within the listed company's industry.
struct QCOM_FundOrgIndustryCompanyInfoItem
{
    QString stockCode;
    QString companyName;
    QString positionRank;
    QString positionPreRank;
    QString positionValue;             // 10 000 yuan, two decimals
    QString positionRatio;
    QString totalMarketCapitalisation;
    QString mainRevenueRank;
    QString mainRevenuePreRank;
    QString mainRevenue;               // 10 000 yuan, two decimals
    int rankDiff = 0;                  // change of the market-value rank
    int rankDiff2 = 0;                 // change of the main-revenue rank
};

// Base information of an investment product other than a fund.
struct QCOM_OrgProductInfoItem
{
    QString holderName;  // the register holder's name, as the request gave it
    QString productType; // as the request gave it
    QString fmanager;    // manager of the product
    QString duration;    // term
    QString founddate;
    QString istype;      // investment style
    QString companyName; // institution the product belongs to
    QString actualscale; // current size, yuan
    QString ftotal;      // size raised, yuan
};

// One point of a product's net-value series against the CSI 300 index.
struct QCOM_OrgProductAxItem
{
    QString CHANGEDATE;
    QString NVPER; // net value per unit
    QString NEW;   // CSI 300 index value
};

// One stock holding of a product.
struct QCOM_OrgProductPositionItem
{
    QString STOCKNAME;
    QString VPOSITION; // 10 000 yuan, two decimals
    QString ENDDATE;
};

// One register date of the comparison trend page; a missing figure is "--".
struct QCOM_CompareAnalyzeItem
{
    QString currentAnalyzeDate;
    QString totalAccountCount;        // as stored
    QString organizationAccountCount;
    QString avgHoldingCount;          // total holding per account, whole number
    QString naturalPersonHoldingRatio; // "12.35%"
    QString organizationHoldingRatio;
    QString manageHoldingRatio;
    QString naturalPersonAccountCount;
    QString closePrice;               // two decimals
};

// One register date of the average-holding page: the first three as stored, the last four
// "--" when missing.
struct QCOM_AccountAvgCountItem
{
    QString currentAnalyzeDate;
    QString totalAccountCount;
    QString totalCount;
    QString organizationAccountCount;
    QString organizationHoldingCount;
    QString naturalPersonAccountCount;
    QString naturalPersonHoldingCount;
};

// One register date of the trend chart.
struct QCOM_RangeDataItem
{
    QString currentAnalyzeDate;
    QString totalAccountCount;        // as stored
    QString avgHoldingCount;          // per account without the controlling holders; "--" without such accounts
    QString closePrice;               // two decimals, "0.00" without a price
    QString organizationAccountCount; // as stored
    QString naturalPersonAccountCount;
};

// Registration data of an institution that is not a fund company.
struct QCOM_OrganizationInfoItem
{
    QString companyname;
    QString paramchname;   // company category
    QString founddate;
    QString regcapital;    // 10 000 yuan, two decimals ("0.00" when the reply has no number)
    QString legrepresent;
    QString gmanager;
    QString email;
    QString phone;
    QString regaddress;
    QString officeaddress;
    QString compprofile;
};

// One holding of an institution in a listed company.
struct QCOM_HOLDPOSITIONINFO
{
    QString SECURITYNAME;
    QString VPOSITION;   // market value, 10 000 yuan, as received
    QString SHAREHDNAME;
    QString NOTICEDATE;
};

// One company held by a fund (or by the funds of a fund company) in a report period.
struct QCOM_FundOrgShareholdingInfoItem
{
    QString companyName;
    QString industryTypeName;
    QString shareholdNumber;      // shares
    QString shareholdMarketValue; // 10 000 yuan
    QString positionRatio;        // per cent of the net value
};

// The holding of the company's shares at one date, as the service reports it, and the
// company register's own figure (locHolding, filled by the receiver).
struct QCOM_FundInfoItem
{
    QString date;
    QString fundShares;
    QString sharehdNum;
    QString locHolding;
};

// One distribution scheme of the company.
struct QCOM_AssignSchemeItem
{
    QString exdividendDate;
    QString assignDescription;
};

// One holder of a two-period comparison (P1 the later register date, P2 the earlier one).
// changeType "0" stable, "1" increased, "2" decreased, "3" new, "4" exited; difference is the
// signed change in shares on P1's basis. A new holder has P2 count "0" and ratio "0.00", an
// exited one P1 count "0" and ratio "0.00" and no P1 rank.
struct QCOM_HolderCompareItem
{
    QString P1_currentRank;
    QString certificateId;
    QString accountName;
    QString holderTypeCode; // several joined by ","
    QString holderTypeName; // in the same order
    QString P1_totalCount;
    QString P1_totalRatio;  // two decimals
    QString changeType;
    QString difference;
    QString absDifference;  // the report queries fill it; the comparison leaves it empty
    QString P2_currentRank;
    QString P2_totalCount;  // as stored, not brought to P1's basis
    QString P2_totalRatio;
    QString holderId;
    QString groupName;      // several joined by ","
    QString groupId;        // in the same order
    QString currentAddress;
    QString telephone;
    QString regionName;
    QString IDNumber;
    QString extraText;
};
