#pragma once
// The holder information inquiry ("股东信息查询"): the holders of the current stock found in a
// range of register dates by holder type, region, a keyword (name, phone or address) and,
// through the advanced search, by ratio and count ranges and labels. The result is a paged
// table (the first getPageRowCount() rows, then 15 more at each arrival at the bottom) with
// three frozen columns; a check box per row picks holders for following, adding to a group,
// greeting SMS and the Excel export; a name opens the holder's tab. Saved searches show as tags
// above the table (host form "3"); "清空检索" brings back the full criteria.
//
// Every search runs once with the final criteria: applying a tag, the dialog's conditions or
// the reset changes the boxes silently and then searches. The search runs on a thread of its
// own (HolderSearchRunner): a tick in a filter box shows at once, the page keeps drawing, the
// count line says "正在查询…" over the rows shown and a spinner turns over the table until the
// result comes; a choice made meanwhile stops that search and starts its own, so the result
// shown is always that of the last choice. The actions over the rows (follow, add to group,
// SMS, export) act on the result shown: one that comes while such an action runs waits for its
// end. A search that cannot read is this page's failure: the rows shown before go (they are no
// result of the boxes shown), the count line says "数据未能读取。", an action over the rows
// searches again instead of acting, and the page tells why (dbhealth::readFailedBeside), once no
// long work runs and no dialog is open, never as a failure of a work running meanwhile. Leaving
// the page (it is taken out of its tabs: another menu item, 个人中心, another share class) stops
// its search; nothing found is handed to the page that goes.
// searchFinished(total) tells after each result shown.
#include "DBSrc/dbfailure.h"
#include "DBSrc/dbholdersearch.h"
#include "common/CommonItems.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class CheckboxCombo;
class HolderSearchRunner;
class LumoFrozenColumnTableWidget;
class LumoTagButton;
class PagedList;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class SearchTagRow;
class WaitingSpinnerWidget;

class holderSearchFormLO_Search : public QWidget
{
    Q_OBJECT
public:
    explicit holderSearchFormLO_Search(QTabWidget *tabWidget, QWidget *parent = nullptr);
    ~holderSearchFormLO_Search() override;

    // The whole result of the last search, in result order (not owned by the caller).
    const QList<HolderSearchResultItem *> &searchResult() const { return m_result; }
    QMap<QString, QString> holderTypeMap() const { return m_typeMap; }
    QMap<QString, QString> regionMap() const { return m_regionMap; }
    SearchTagRow *tagRow() const { return m_tagRow; }
    // Whether a search runs whose result is not shown yet ("正在查询…").
    bool searching() const;

signals:
    // A search ran and found total holders.
    void searchFinished(int total);

public slots:
    void doSearch();
    // A search was saved in the advanced dialog (mode 1 new, 2 edited, 0 removed).
    void searchTagSlot(int mode, QString searchId, QString searchName);
    // Applies the conditions (taking the records over) and searches with them once.
    void setSearchConditionSlot(QList<QCOM_SearchConditionItem *> conditions);
    void searchTagEvent(LumoTagButton *tag, QString action);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void openHolderInfoTab(QString sInfo);
    void textChanged();
    void onReachedBottom();
    void selectAllData(bool checkState);
    void doRecalculateTotal();
    void regionChanged();
    void setFontStyle();
    void displayHolderInfo(int row, int column);
    void on_FocusHolders_clicked();
    void on_btnAddGroup_clicked();
    void on_btnSendSmsInfo_clicked();
    void on_pBtnAdvanceSearch_clicked();
    void on_pBtnDefaultSearch_clicked();
    void on_btnExportExcel_clicked();

private:
    void buildForm();
    void doInit();
    void initTable();
    void initCbxHolderType();
    void initCbxHolderRegion();
    void initCbxDataRange();
    // The entries of the type, region and date boxes; read again by the next search when they
    // could not be read (another program held the company database).
    void readBoxEntries();
    void setSearchList();
    void showEmptyResult();
    void fillRow(int row, const HolderSearchResultItem &item, bool checked);
    void showLabelMateWarning();
    QString cellText(int row, int column) const;
    QList<int> checkedRows() const;
    void clearResult();
    // Starts the search with the criteria (the one running stops) and shows that it runs.
    void startSearch(const HolderSearchCriteria &criteria);
    // No search runs any more (refused criteria, boxes without entries).
    void stopSearch();
    // The result of the latest search came back.
    void searchArrived(QList<HolderSearchResultItem *> rows, bool failed, dbfailure::Kind cause);
    void showSearchResult(QList<HolderSearchResultItem *> rows, bool failed, dbfailure::Kind cause);
    // Tells why the last search could not read, when nothing is in the way.
    void tellSearchFailure();
    // A tab left the tab widget: when it was this page's, its search stops for good.
    void tabRemoved();
    bool inItsTabs() const;
    // While an action over the rows runs (as long as its hold lives), a result that comes is kept
    // until its end.
    class ResultHold
    {
    public:
        explicit ResultHold(holderSearchFormLO_Search *page) : m_page(page) { ++m_page->m_holds; }
        ~ResultHold() { m_page->releaseResults(); }
        ResultHold(const ResultHold &) = delete;
        ResultHold &operator=(const ResultHold &) = delete;

    private:
        holderSearchFormLO_Search *m_page;
    };
    void releaseResults();
    void dropHeldResult();
    // The conditions' values in the boxes and the page state, without any search.
    void applySearchConditions(const QList<QCOM_SearchConditionItem *> &conditions);
    void resetSearchCriteria();
    // The type codes and the region text from what the boxes show.
    void takeOverBoxChoices();
    void runAdvanceSearchDialog(int mode, const QList<QCOM_SearchConditionItem *> &conditions, const QString &id,
                                const QString &name);
    static QString keysOfBoxText(const CheckboxCombo *box);

    QTabWidget *m_tabWidget = nullptr;
    dbholdersearch *m_db = nullptr;
    SearchTagRow *m_tagRow = nullptr;
    QString m_typeCodes = QStringLiteral("00");
    QString m_regionText = QStringLiteral("全部");
    QString m_labelCodes;
    QString m_ratioMin, m_ratioMax, m_countMin, m_countMax;
    QMap<QString, QString> m_typeMap;
    QMap<QString, QString> m_regionMap;
    QList<HolderSearchResultItem *> m_result;
    HolderSearchRunner *m_runner = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    // The criteria of the search started last, and the last date of the result shown.
    HolderSearchCriteria m_criteria;
    QString m_shownDateTo;
    int m_holds = 0;
    struct HeldResult
    {
        bool held = false;
        QList<HolderSearchResultItem *> rows;
        bool failed = false;
        dbfailure::Kind cause = dbfailure::Kind::None;
    };
    HeldResult m_held;
    dbfailure::Kind m_untold = dbfailure::Kind::None; // why the last search could not read, not told yet
    QTimer *m_tellLater = nullptr;
    bool m_shownInTabs = false; // the page has stood in its tabs
    bool m_left = false;        // and has been taken out of them
    bool m_entriesRead = false;
    bool m_fillingBoxes = false;
    PagedList *m_pages = nullptr;

    // The form.
    QWidget *backGroundWidget = nullptr;
    QLabel *lblHolderType = nullptr;
    CheckboxCombo *cbxHolderType = nullptr;
    QLabel *lblHolderRegion = nullptr;
    CheckboxCombo *cbxHolderRegion = nullptr;
    QLineEdit *txtSearchArea = nullptr;
    QToolButton *searchButton = nullptr;
    QLabel *lblDataRange = nullptr;
    QComboBox *cbxDateFrom = nullptr;
    QLabel *lblDao = nullptr;
    QComboBox *cbxDateTo = nullptr;
    QPushButton *pBtnAdvanceSearch = nullptr;
    QPushButton *pBtnDefaultSearch = nullptr;
    QHBoxLayout *searchHLayout = nullptr;
    QLabel *lblSearch = nullptr;
    LumoFrozenColumnTableWidget *twSearchList = nullptr;
    QCheckBox *cbxSelectAll = nullptr;
    QLabel *lblShowCount = nullptr;
    QPushButton *btnInfo = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnExportExcel = nullptr;
    QToolButton *FocusHolders = nullptr;
    QToolButton *btnAddGroup = nullptr;
    QToolButton *btnSendSmsInfo = nullptr;
};
