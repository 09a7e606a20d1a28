#pragma once
// "分组持股变化": a group's summed holding over the register dates of a range, as a chart (bars
// of the holding, line of the close price) and a period table whose checked periods feed the
// one-click two-period / multi-period comparisons of the group and the Excel export.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class DateRangeBar;
class Document;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class WebAxWidget;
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
    DateRangeBar *rangeBar() const { return m_rangeBar; }
    QComboBox *quickPick() const { return cbxRangeInfo; }
    QLabel *selectCountLabel() const { return lblSelectCountInfo; }
    QCheckBox *selectAllBox() const { return cbxSelectAll; }
    QString lastChartScript() const { return m_lastScript; }
    int priceMode() const { return m_priceMode; }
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
    void on_rdoNoRepairQuities_clicked() { setPriceMode(0); }
    void on_rdoBefRepairQuities_clicked() { setPriceMode(1); }
    void on_rdoAftRepairQuities_clicked() { setPriceMode(2); }
    void on_rdoNoShowDatas_clicked() { setLabelMode(0); }
    void on_rdoShowDatas_clicked() { setLabelMode(1); }
    void on_btnCompare_clicked();
    void on_btnMultCompare_clicked();
    void on_btnOutputExcel_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitShowDataInfo();
    void setPriceMode(int mode);
    void setLabelMode(int mode);
    void setCountLabel(int n);

    QTabWidget *m_tabWidget;
    QString m_groupId, m_belongsPlate;
    dbHolderGroupInfo *m_db = nullptr;
    Document *m_document = nullptr;
    bool m_pageLoaded = false;
    QString m_lastScript;
    int m_priceMode = 0;
    int m_labelMode = 0;
    int m_checkedCount = 0;

    DateRangeBar *m_rangeBar = nullptr;
    QRadioButton *rdoNoShowDatas = nullptr;
    QRadioButton *rdoShowDatas = nullptr;
    QLabel *lblShowDataInfo = nullptr;
    WebAxWidget *axWidget = nullptr;
    QComboBox *cbxRangeInfo = nullptr;
    QLabel *lblSelectCountInfo = nullptr;
    QTableWidget *twGroupCompareList = nullptr;
    QCheckBox *cbxSelectAll = nullptr;
    QProgressBar *progressBar = nullptr;
};
