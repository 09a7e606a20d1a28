#pragma once
// The two-period comparison page: every holder of the top lists of two register dates of the
// current stock, classed as stable, new, exited, increased or decreased on the later date's
// basis (bonus shares between the dates included), filtered by show count, holder types,
// groups, behaviours and the advanced search's ratio and count ranges. The table shows the
// first page of the result and 15 more rows at each arrival at the bottom; the totals row
// below it sums the shown rows; the hint says when bonus shares changed the basis. Saved
// searches of host form "1" show as tags. A name opens the holder's tab; the result exports
// to a workbook.
//
// Every change of the conditions runs one search: the advanced search's conditions, a tag and
// "清空检索" set the widgets silently and then search once. compareListFilled(total) tells
// after each query that ran.
#include "DBSrc/dbdatecomparedetail.h"
#include "common/CommonItems.h"
#include "common/TwoPeriodExport.h"
#include "forms/comparefilters.h"

#include <QList>
#include <QString>
#include <QWidget>

class COMTableWidget;
class LumoTagButton;
class PagedList;
class QCheckBox;
class QLabel;
class QProgressBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class dbExportWordReport;

class dateCompareDetailFormLO_contrast : public QWidget
{
    Q_OBJECT
public:
    // Columns of the result table; 10 to 14 hidden.
    enum Column {
        ColP1Rank = 0, ColName, ColTypes, ColGroups, ColP1Count, ColP1Ratio, ColChange, ColP2Rank, ColP2Count,
        ColP2Ratio, ColPlainName, ColChangeType, ColAbsChange, ColCertificate, ColHolderId, ColumnCount
    };

    dateCompareDetailFormLO_contrast(const QString &dateP1, const QString &dateP2, QTabWidget *tabWidget,
                                     const QString &groupId, QWidget *parent = nullptr);
    ~dateCompareDetailFormLO_contrast() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The rows of the last query, in query order (owned by the page).
    const QList<QCOM_HolderCompareItem *> &compareRows() const { return compareList; }
    SearchTagRow *tagRow() const { return m_filters.tagRow; }
    QString selectedTypes() const { return m_filters.selectedHolderTypes; }
    QString selectedGroups() const { return m_filters.selectedGroupIds; }
    // Shows the first page of the rows fetched last, with the totals row (what a search does
    // after its query).
    void showFirstPage();

signals:
    void compareListFilled(int total);

public slots:
    void doSearch();
    void searchTagSlot(int op, QString id, QString name);
    void setSearchConditionSlot(QList<QCOM_SearchConditionItem *> conditions);
    void searchTagEvent(LumoTagButton *button, QString action);
    void onReachedBottom();
    void changeShowCount();
    void on_btnExportExcel_clicked();
    void on_btnExportWord_clicked();
    void on_pBtnAdvanceSearch_clicked();
    void on_pBtnDefaultSearch_clicked();
    void displayHolderInfo(int row, int column);
    void textChanged(QString text);
    void textGroupChanged(QString text);
    // Groups were deleted: the group box lists those left; the list is searched again.
    void refreshGroups();

private slots:
    void openHolderInfoTab(QString sInfo);

private:
    void buildForm();
    void doInit();
    void initTables();
    void setCompareList();
    void showEmptyResult();
    void fillRow(int row, const QCOM_HolderCompareItem &item);
    void showTotals();
    bool filtersAllowSearch() const;
    QString changeKinds() const;
    twoperiodexport::Input exportInput() const;
    void clearCompareList();

    QString dateP1;
    QString dateP2;
    QTabWidget *tabWidget = nullptr;
    QString groupId;
    dbDateCompareDetail *compareDb = nullptr;
    dbExportWordReport *reportDb = nullptr;
    // The filter row, the behaviours, the advanced search and the saved searches.
    CompareFilters m_filters{CompareFilters::TwoPeriod};

    QList<QCOM_HolderCompareItem *> compareList;
    // The table's pages: the first page, 15 rows more at each arrival at the bottom.
    PagedList *m_pages = nullptr;
    // Sums of the P1 and P2 counts of the shown rows, kept as numbers (never read back from
    // the formatted totals cells).
    qint64 sumP1 = 0;
    qint64 sumP2 = 0;
    QList<double> factors;

    QString excelExportPath;

    // The form (the filter row's widgets are m_filters').
    QLabel *lblBehavior = nullptr;
    QCheckBox *cbxStable = nullptr;
    QCheckBox *cbxIn = nullptr;
    QCheckBox *cbxOut = nullptr;
    QCheckBox *cbxAdd = nullptr;
    QCheckBox *cbxMinus = nullptr;
    QLabel *lblSearch = nullptr;
    COMTableWidget *twCompareList = nullptr;
    QTableWidget *twCount = nullptr;
    QLabel *lblShowCountInfo = nullptr;
    QLabel *lblHint = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnExportWord = nullptr;
    QToolButton *btnExportExcel = nullptr;
};
