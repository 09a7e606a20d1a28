#pragma once
// The holding history of one holder in the holder tab: a chart (bars of the total holding, lines
// of the estimated holding cost and of the close price) and a detail table with one row per
// register date, steered by range buttons (all dates, up to three years), two register-date
// boxes, the price adjustment and the data labels; the table exports to Excel.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QProgressBar;
class QTableWidget;
class QToolButton;
class RangeChartKit;
class dbHolderInfo;

class holderinfoformLO_IOSituation : public QWidget
{
    Q_OBJECT
public:
    holderinfoformLO_IOSituation(const QString &accountName, const QString &holderId, QWidget *parent = nullptr);
    ~holderinfoformLO_IOSituation() override;

    // Refills the detail table for the current range and price adjustment.
    void showHoldingDetailList();
    // Draws the chart again for the current range, price adjustment and labels.
    void redrawLineChart();

    // The nine column captions of the detail table (line breaks included).
    static QStringList detailHeaders();
    // "<market label>【name】 持股明细.xlsx", with characters a file name cannot hold replaced.
    static QString defaultExportFileName(const QString &accountName);

public slots:
    void buildLineChart();
    // The range bar's choice: the chart and the table follow the new range.
    void changeValueAndChart();
    void on_btnExportExcel_clicked();
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);
    void on_rdoNoRepairQuities_clicked();
    void on_rdoBefRepairQuities_clicked();
    void on_rdoAftRepairQuities_clicked();
    void on_rdoNoShowDatas_clicked();
    void on_rdoShowDatas_clicked();

private:
    void buildForm();

    QString m_holderName;
    QString m_holderId;
    dbHolderInfo *m_db = nullptr;
    RangeChartKit *m_kit = nullptr;
    QString m_exportPath;

    QTableWidget *twHoldingDetailList = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnExportExcel = nullptr;
};
