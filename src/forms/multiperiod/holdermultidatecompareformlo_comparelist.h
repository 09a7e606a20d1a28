#pragma once
// The list pages of the multi-period tabs: holderMultiDateCompareFormLo_CompareList ("多期对比",
// every date against the main date) and holderMultiDateCompareLinkFormLo_CompareList ("多期环比",
// each date against the next older one, with "只显示变化数"). One implementation,
// MultiDateCompareListPage, with the kind as a parameter.
//
// Filters (show count, holder types, groups), the advanced search and the saved searches of
// host form "4" (shared by both pages) shape the head, detail and total grids, which scroll
// sideways together; a title click of the head sorts the detail rows. A search computes the
// comparison once for the detail and total grids. Every change of the conditions rebuilds the
// grids once: the advanced search's conditions, a tag and "清空检索" set the widgets with their
// signals blocked and then search. A holder name opens the holder's tab; the grids export to
// a workbook.
#include "common/CommonItems.h"
#include "forms/comparefilters.h"
#include "forms/multiperiod/multidatekind.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class LumoTagButton;
class MultiDateCompareGrid;
class MultiDateCompareQuery;
class QCheckBox;
class QLabel;
class QProgressBar;
class QTabWidget;
class QToolButton;

class MultiDateCompareListPage : public QWidget
{
    Q_OBJECT
public:
    ~MultiDateCompareListPage() override;

    bool isLinked() const { return m_linked; }
    MultiDateCompareGrid *headGrid() const { return m_headGrid; }
    MultiDateCompareGrid *detailGrid() const { return m_detailGrid; }
    MultiDateCompareGrid *totalGrid() const { return m_totalGrid; }
    SearchTagRow *tagRow() const { return m_filters.tagRow; }
    QString selectedTypes() const { return m_filters.selectedHolderTypes; }
    QString selectedGroups() const { return m_filters.selectedGroupIds; }
    int onlyChangesFlag() const { return onlyChanges; }
    QStringList dates() const { return dateList; }

signals:
    // After every rebuild of the three grids.
    void gridsRebuilt(int rows);

public slots:
    void textGroupChanged(QString text);
    // Groups were deleted: the group box lists those left; the list is searched again.
    void refreshGroups();
    void textChanged(QString text);
    void doSearch();
    void changeShowCount();
    void on_btnExportExcel_clicked();
    void openHolderInfoTab(QString sHolderId);
    void onStateChanged(int state);
    void on_pBtnAdvanceSearch_clicked();
    void searchTagEvent(LumoTagButton *tag, QString action);
    void searchTagSlot(int op, QString id, QString name);
    void setSearchConditionSlot(QList<QCOM_SearchConditionItem *> conditions);
    void on_pBtnDefaultSearch_clicked();

protected:
    MultiDateCompareListPage(bool linked, const QStringList &dates, QTabWidget *tabWidget, const QString &groupId);

private:
    void buildForm();
    void doInit();
    void showEventMessageInfo();
    void showListData();
    // Builds the grids over one comparison; false when it could not be read and grids are
    // shown already (they stay).
    bool buildGrids();
    void wireGrids();
    void updateCountCaption();

    bool m_linked;
    bool m_unread = false; // the grids shown are empty because their comparison could not be read
    QStringList dateList;
    QString excelExportPath;
    QTabWidget *tabWidget = nullptr;
    QString groupId;
    MultiDateCompareQuery *compareDb = nullptr;
    // The filter row, the advanced search and the saved searches.
    CompareFilters m_filters{CompareFilters::MultiPeriod};
    QStringList shownDates;
    int columnCount = 0;
    MultiDateCompareGrid *m_headGrid = nullptr;
    MultiDateCompareGrid *m_detailGrid = nullptr;
    MultiDateCompareGrid *m_totalGrid = nullptr;
    int onlyChanges = 0;

    // The form (the filter row's widgets are m_filters').
    QLabel *lblBehavior = nullptr;
    QCheckBox *checkBox = nullptr;
    QLabel *lblSearch = nullptr;
    QWidget *wListHead = nullptr;
    QWidget *wListDetail = nullptr;
    QWidget *wListTotal = nullptr;
    QLabel *lblShowCountInfo = nullptr;
    QLabel *lblEventInfo = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnExportExcel = nullptr;
};

class holderMultiDateCompareFormLo_CompareList : public MultiDateKind<MultiDateCompareListPage, false>
{
    Q_OBJECT
public:
    using MultiDateKind::MultiDateKind;
};

class holderMultiDateCompareLinkFormLo_CompareList : public MultiDateKind<MultiDateCompareListPage, true>
{
    Q_OBJECT
public:
    using MultiDateKind::MultiDateKind;
};
