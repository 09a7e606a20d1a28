#pragma once
// The institution-holder analysis: the register holders matched to managing institutions,
// compared at two register dates (本期 P1, 对比期 P2). Filters (institution categories, dates,
// name search, behaviours, advanced search and saved-search tags), the institution list with
// a total row of the checked institutions, the trend chart of the selected institution, its
// products, the unmatched holders and the two workbooks over the span of the two dates.
#include "DBSrc/dborgholderanalyze.h"
#include "common/CommonItems.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class COMTableWidget;
class CheckboxCombo;
class Document;
class LumoFundProduct;
class LumoTagButton;
class PagedList;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QPushButton;
class SearchTagRow;
class WebAxWidget;
class dbFundProductInfoTable;
struct QCOM_FundProductInfo;

class orgHolderAnalyzeFormLO_Analyze : public QWidget
{
    Q_OBJECT
public:
    static const int FirstPageRows = 40;
    static const int NextPageRows = 15;

    orgHolderAnalyzeFormLO_Analyze(QTabWidget *tabWidget, bool showUnmatchedHint, QWidget *parent = nullptr);
    ~orgHolderAnalyzeFormLO_Analyze() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // State the tests and the tab read.
    QString currentDate() const { return m_currentDate; }
    QString compareDate() const { return m_compareDate; }
    QList<double> factorList() const { return m_factorList; }
    const QList<QCOM_FundProductHoldingItem> &institutionRecords() const { return m_institutionRecords; }
    const QList<QCOM_FundProductHoldingItem> &detailRecords() const { return m_detailRecords; }
    int priceAdjustMode() const { return m_priceAdjustMode; }
    int dataLabelMode() const { return m_dataLabelMode; }
    int searchCount() const { return m_searchCount; }
    int chartRequestCount() const { return m_chartRequests; }
    QString lastChartScript() const { return m_lastChartScript; }
    LumoFundProduct *fundProductClient() const { return m_fundProductClient; }
    SearchTagRow *tagRow() const { return m_tagRow; }
    // Fills entry rankIndex of every row from the count at countIndex (standard competition ranks).
    static void rankRowsByCount(QList<QStringList> &rows, int rankIndex, int countIndex);
    // The advanced-search handling of a condition set, without the refresh (used by the tag slot).
    void setSearchCondition(const QList<QCOM_SearchConditionItem *> &conditions);
    void openHolderInfoTab(QString sInfo, QString analyzeDate);

public slots:
    void buildLineChart();
    void on_btnExportExcel_clicked();
    void refreshDetail();
    void onFundCompanyListReachedBottom();
    void onFundDetailListReachedBottom();
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);
    void displayHolderInfo(int row, int column);
    void openHolderInfoTabSlot(QString sInfo, QString anaylzeDate);
    void displayCompanyInfo(int row, int column);
    void openCompanyInfoTab(QString sInfo);
    void on_btnUnmatchedHolder_clicked();
    void uploadUnmatchedHoldersSlot(QList<QCOM_FundProductInfo *> holderInfoList);
    void clearSendRequestCountSlot();
    void on_rdoNoRepairQuities_clicked();
    void on_rdoBefRepairQuities_clicked();
    void on_rdoAftRepairQuities_clicked();
    void doSearch();
    void setFundCompanyTotalWidth(int column, int width);
    void doRecalculateTotal();
    void selectAllChk(bool checkState);
    void on_btnExportOrgInfo_clicked();
    void on_advanceSearch_clicked();
    void tagEvent(LumoTagButton *tag, QString action);
    void editSearchTag(int kind, QString id, QString name);
    void setSearchConditionSlot(QList<QCOM_SearchConditionItem *> conditions);
    void on_rdoNoShowDatas_clicked();
    void on_rdoShowDatas_clicked();
    void on_defaultSearch_clicked();
    void doSearchByOrgName();

private:
    void buildForm();
    void doInit();
    // Reads the institution categories, the product types and the register dates into their
    // boxes; false (the boxes as they were) when the reading failed.
    bool readBoxEntries();
    void doInitYearBtnAndCombobox(const QStringList &dates);
    void doInitTotalInfo();
    void initInstitutionTable();
    // The total row's figures before anything is checked, right-aligned as every figure; while
    // no list has been read, "数据未能读取。" over the figures instead.
    void showZeroTotals();
    void showUnreadTotals();
    void clearUnreadTotals();
    void initDetailTable();
    // Reads the institution list for the dates and filters; false when it could not be read:
    // the list, its totals and the dates they belong to stay as shown.
    bool showFundCompanyList();
    void showFundDetailList();
    void fillInstitutionRow(int row, const QCOM_FundProductHoldingItem &item, bool firstPage);
    void fillDetailRow(int row, const QCOM_FundProductHoldingItem &item, bool firstPage);
    void setChangeCell(COMTableWidget *table, int row, const QCOM_FundProductHoldingItem &item, bool withTip);
    QString checkBoxStyle() const;
    QString selectedInstitution() const;
    bool compareDateAfterCurrent() const;
    void showDateOrderError();
    // Reads the boxes' entries when they could not be read before; whether they are read.
    bool entriesShown();
    // Reads the lists for the dates in the boxes; a reading that fails leaves the lists, their
    // totals and the dates the boxes show as they were (false).
    bool searchBoxDates();
    // Whether the page shows an institution list as read (read again first when it is not).
    bool listShown();
    void connectFilters();
    void disconnectFilters();
    void resetSearchConditions();
    void runAdvanceSearchDialog(int mode, const QList<QCOM_SearchConditionItem *> &conditions, const QString &id,
                                const QString &name);
    void clearBounds();
    QList<int> checkedInstitutionRows() const;

    QTabWidget *m_tabWidget = nullptr;
    Document *m_chartBridge = nullptr;
    dbOrgHolderAnalyze *m_query = nullptr;
    dbFundProductInfoTable *m_fundProductTable = nullptr;
    LumoFundProduct *m_fundProductClient = nullptr;
    SearchTagRow *m_tagRow = nullptr;

    QStringList m_dateList;
    QString m_currentDate, m_compareDate;
    // The boxes' entries were read; an institution list was read (the page shows one).
    bool m_entriesRead = false;
    bool m_listRead = false;
    QString m_currentTotalCount, m_compareTotalCount;
    QList<double> m_factorList;
    QList<QCOM_FundProductHoldingItem> m_institutionRecords, m_detailRecords;
    PagedList *m_institutionPages = nullptr;
    PagedList *m_detailPages = nullptr;
    int m_priceAdjustMode = 0;
    int m_dataLabelMode = 0;
    bool m_chartPageLoaded = false;
    QMap<QString, QString> m_institutionCategoryMap, m_productTypeMap;
    QString m_minRatio, m_maxRatio, m_minCount, m_maxCount;
    QString m_productTypes;
    QString m_exportPath;
    int m_searchCount = 0;
    int m_chartRequests = 0;
    QString m_lastChartScript;

    CheckboxCombo *cbxFundType = nullptr;
    QComboBox *cbxCurrentDate = nullptr;
    QComboBox *cbxCompareDate = nullptr;
    QLineEdit *txtSearchArea = nullptr;
    QToolButton *searchIconButton = nullptr;
    QPushButton *advanceSearch = nullptr;
    QPushButton *defaultSearch = nullptr;
    QToolButton *btnUnmatchedHolder = nullptr;
    QLabel *lblFund = nullptr, *lblCurrentDate = nullptr, *lblCompareDate = nullptr, *lblBehavior = nullptr,
           *lblTag = nullptr, *lblHint = nullptr, *lblCompanyDetailTitle = nullptr, *lblShowDataInfo = nullptr;
    QCheckBox *cbxStable = nullptr, *cbxIn = nullptr, *cbxOut = nullptr, *cbxAdd = nullptr, *cbxMinus = nullptr;
    QCheckBox *selectAllBox = nullptr;
    COMTableWidget *twFundCompanyList = nullptr;
    COMTableWidget *twFundCompanyTotalList = nullptr;
    COMTableWidget *twFundDetailList = nullptr;
    QProgressBar *progressBarForOrg = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnExportOrgInfo = nullptr;
    QToolButton *btnExportExcel = nullptr;
    QRadioButton *rdoNoShowDatas = nullptr, *rdoShowDatas = nullptr;
    QRadioButton *rdoNoRepairQuities = nullptr, *rdoBefRepairQuities = nullptr, *rdoAftRepairQuities = nullptr;
    WebAxWidget *axWidget = nullptr;
};
