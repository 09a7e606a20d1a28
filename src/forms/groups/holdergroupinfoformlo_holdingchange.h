#pragma once
// "分组持股变化": a group's summed holding over the register dates of a range, as a chart (bars
// of the holding, line of the close price) and a period table whose checked periods feed the
// one-click two-period / multi-period comparisons of the group and the Excel export.
#include "forms/rangechartkit.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class dbHolderGroupInfo;

class holderGroupInfoFormLo_holdingChange : public QWidget
{
    Q_OBJECT
public:
    holderGroupInfoFormLo_holdingChange(QTabWidget *tabWidget, const QString &groupId, const QString &belongsPlate,
                                        QWidget *parent = nullptr);
    ~holderGroupInfoFormLo_holdingChange() override;

    void showCompareGroupList();
    void redrawLineChart();
    QTableWidget *periodTable() const { return twGroupCompareList; }
    DateRangeBar *rangeBar() const;
    QComboBox *quickPick() const { return cbxRangeInfo; }
    QLabel *selectCountLabel() const { return lblSelectCountInfo; }
    QCheckBox *selectAllBox() const { return cbxSelectAll; }
    QString lastChartScript() const;
    int priceMode() const;
    // The checked periods in table order (newest first).
    QStringList checkedPeriods() const;
    // The default export file name for the checked periods.
    QString exportFileName() const;

public slots:
    void changeValueAndChart();
    void selectCbxDateRange();
    void doRecalculateTotal();
    void selectAllData(bool checkState);
    void buildLineChart();
    void on_axWidget_NavigateComplete(QString url);
    void on_axWidget_ProgressChange(int a, int b);
    void on_rdoNoRepairQuities_clicked() { m_kit->setPriceMode(0); }
    void on_rdoBefRepairQuities_clicked() { m_kit->setPriceMode(1); }
    void on_rdoAftRepairQuities_clicked() { m_kit->setPriceMode(2); }
    void on_rdoNoShowDatas_clicked() { m_kit->showLabels(false); }
    void on_rdoShowDatas_clicked() { m_kit->showLabels(true); }
    void on_btnCompare_clicked();
    void on_btnMultCompare_clicked();
    void on_btnOutputExcel_clicked();

private:
    rangechart::ComparableChecks comparable() const;
    // Whether the table shows periods as read; a table whose reading failed is read again
    // first (the dates too, when they could not be read).
    bool periodsShown();

    QTabWidget *m_tabWidget;
    QString m_groupId, m_belongsPlate;
    dbHolderGroupInfo *m_db = nullptr;
    RangeChartKit *m_kit = nullptr;
    rangechart::PeriodChecks m_checks;
    bool m_periodsRead = false;

    QComboBox *cbxRangeInfo = nullptr;
    QLabel *lblSelectCountInfo = nullptr;
    QTableWidget *twGroupCompareList = nullptr;
    QCheckBox *cbxSelectAll = nullptr;
    QProgressBar *progressBar = nullptr;
};
