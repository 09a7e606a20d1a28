#pragma once
// The credit analysis: how the margin-account (credit) holdings developed over the credit
// register dates. A chart of the credit holding (bars) and the credit accounts (line), a table
// with one row per date (holding, share of all shares, accounts, average, margin balances), the
// range bar (all dates, up to three years, two date boxes), a switch for the chart's value
// labels, a link per date to that date's credit holders, and the Excel export of the table.
#include "DBSrc/dbcreditanalyze.h"

#include <QList>
#include <QString>
#include <QWidget>

class DateRangeBar;
class QProgressBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class RangeChartKit;

class creditAnalyzeFormLO_Analyze : public QWidget
{
    Q_OBJECT
public:
    creditAnalyzeFormLO_Analyze(QTabWidget *tabWidget, const QString &sBelongsPlate, QWidget *parent = nullptr);
    ~creditAnalyzeFormLO_Analyze() override;

    // The rows the table shows (the current range, newest first).
    const QList<QCOM_CreditAnalyzeItem> &analyzeList() const { return m_analyzeList; }
    DateRangeBar *rangeBar() const;

public slots:
    void changeValueAndChart();
    void buildLineChart();
    void showCreditDetailInfo(QString sDate);
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);
    void on_btnExportExcel_clicked();
    void on_rdoNoShowDatas_clicked();
    void on_rdoShowDatas_clicked();

private:
    void buildForm();
    void doInit();
    void showCreditAnalyzeList();

    QTabWidget *m_tabWidget = nullptr;
    QString m_belongsPlate;
    dbcreditAnalyze *m_db = nullptr;
    RangeChartKit *m_kit = nullptr;
    QList<QCOM_CreditAnalyzeItem> m_analyzeList;
    bool m_rowsRead = false; // the table shows a reading
    QString m_exportPath;

    QTableWidget *twCreditAnalyzeList = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnExportExcel = nullptr;
};
