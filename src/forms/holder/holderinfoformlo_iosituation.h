#pragma once
// The holding history of one holder in the holder tab: a chart (bars of the total holding, lines
// of the estimated holding cost and of the close price) and a detail table with one row per
// register date, steered by range buttons (all dates, up to three years), two register-date
// boxes, the price adjustment and the data labels; the table exports to Excel.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class DateRangeBar;
class Document;
class QGroupBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QTableWidget;
class QToolButton;
class WebAxWidget;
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void setPriceKind(int kind);
    void showLineChart();

    bool m_pageLoaded = false;
    QString m_holderName;
    QString m_holderId;
    dbHolderInfo *m_db = nullptr;
    Document *m_document = nullptr;
    QString m_exportPath;
    int m_priceKind = 0;
    int m_showDatas = 0;

    DateRangeBar *m_rangeBar = nullptr;
    QGroupBox *gbShowDatas = nullptr;
    QRadioButton *rdoNoShowDatas = nullptr;
    QRadioButton *rdoShowDatas = nullptr;
    QLabel *lblShowDataInfo = nullptr;
    QGroupBox *gbRepairQuites = nullptr;
    QRadioButton *rdoNoRepairQuities = nullptr;
    QRadioButton *rdoBefRepairQuities = nullptr;
    QRadioButton *rdoAftRepairQuities = nullptr;
    WebAxWidget *axWidget = nullptr;
    QTableWidget *twHoldingDetailList = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnExportExcel = nullptr;
};
