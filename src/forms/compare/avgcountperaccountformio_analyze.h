#pragma once
// The average-holding page: for the current stock, the register dates of a chosen range with the
// holding per account over all holders and, for institutions and natural persons, their total
// holding and their holding per account; above it a chart of either measure for the two
// classes. Every row exports to Excel.
#include "forms/rangechartkit.h"

#include <QStringList>
#include <QWidget>

class dbholderCompare;

class avgCountPerAccountFormIO_analyze : public QWidget
{
    Q_OBJECT
public:
    explicit avgCountPerAccountFormIO_analyze(QTabWidget *tabWidget, QWidget *parent = nullptr);
    ~avgCountPerAccountFormIO_analyze() override;

    // The table's six captions.
    static QStringList tableHeaders();
    // "<market label><end>期 ~ <start>期 户均持股情况.xlsx" (the range end first).
    static QString defaultExportFileName(const QString &rangeStart, const QString &rangeEnd);

    // The last script run on the chart page.
    QString chartScript() const;

public slots:
    void buildLineChart();
    void changeValueAndChart();
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);
    void on_btnExportExcel_clicked();
    void on_rdoNoShowDatas_clicked();
    void on_rdoShowDatas_clicked();
    void typeChangedSlot();

private:
    void buildForm();
    void doInit();
    void initSelectTypeComboBox();
    void showCompareAnalyzeList();

    QTabWidget *m_tabWidget = nullptr;
    dbholderCompare *m_db = nullptr;
    RangeChartKit *m_kit = nullptr;
    QString m_rangeStart;
    QString m_rangeEnd;
    bool m_rowsRead = false; // the table shows a reading

    QLabel *lblSelectType = nullptr;
    QComboBox *cbxSelectType = nullptr;
    QLabel *lblSelectDate = nullptr;
    QTableWidget *twCompareList = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnExportExcel = nullptr;
};
