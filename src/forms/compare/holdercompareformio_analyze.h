#pragma once
// The trend page of the comparison tab: for the current stock, the register dates of a chosen
// range in a checkable table (accounts, average holding, institution and natural-person
// accounts and ratios, close price), above it a chart of the accounts of a holder class and the
// close price. Checked dates feed the one-click comparisons (two-period, multi-period and
// period-on-period tabs) and the Excel export; a button opens the average-holding tab.
#include "forms/rangechartkit.h"

#include <QStringList>
#include <QWidget>

class dbholderCompare;

class holderCompareFormIO_Analyze : public QWidget
{
    Q_OBJECT
public:
    explicit holderCompareFormIO_Analyze(QTabWidget *tabWidget, QWidget *parent = nullptr);
    ~holderCompareFormIO_Analyze() override;

    // The table's nine captions (line breaks included).
    static QStringList tableHeaders();
    // Default name of the export: "<market label><oldest>期 ~ <newest>期 对比分析.xlsx".
    static QString defaultExportFileName(const QString &oldest, const QString &newest);

    // The dates of the checked rows, newest first, as the last one-click press or export read them.
    QStringList checkedDates() const { return m_checkedDates; }
    qint64 selectedCount() const { return m_selectedCount; }
    // The last script run on the chart page.
    QString chartScript() const;

public slots:
    void buildLineChart();
    void changeValueAndChart();
    void on_btnMultiCompare_clicked();
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);
    void on_btnExportExcel_clicked();
    void on_btnMultiCompareLinkRelative_clicked();
    void on_rdoNoRepairQuities_clicked();
    void on_rdoBefRepairQuities_clicked();
    void on_rdoAftRepairQuities_clicked();
    void doRecalculateTotal();
    void selectAllData(bool checkState);
    void selectCbxDateRange();
    void on_rdoNoShowDatas_clicked();
    void on_rdoShowDatas_clicked();
    void typeChangedSlot();
    void on_btnAccountAvgAnalyze_clicked();

private:
    void buildForm();
    void doInit();
    void showCompareAnalyzeList();
    // Whether the table shows periods as read; a table whose reading failed is read again
    // first (the dates too, when they could not be read).
    bool periodsShown();
    rangechart::ComparableChecks comparable() const;

    QTabWidget *m_tabWidget = nullptr;
    dbholderCompare *m_db = nullptr;
    RangeChartKit *m_kit = nullptr;
    rangechart::PeriodChecks m_checks;
    QStringList m_checkedDates;
    QString m_newestChecked;
    QString m_oldestChecked;
    qint64 m_selectedCount = 0;
    bool m_periodsRead = false;

    QLabel *lblSelectType = nullptr;
    QComboBox *cbxSelectType = nullptr;
    QLabel *lblSelectDate = nullptr;
    QLabel *lblRangeInfo = nullptr;
    QComboBox *cbxRangeInfo = nullptr;
    QLabel *lblSelectCountInfo = nullptr;
    QToolButton *btnMultiCompare = nullptr;
    QToolButton *btnMultiCompareLinkRelative = nullptr;
    QTableWidget *twCompareList = nullptr;
    QCheckBox *cbxSelectAll = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnExportExcel = nullptr;
    QToolButton *btnAccountAvgAnalyze = nullptr;
};
