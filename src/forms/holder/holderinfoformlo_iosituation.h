#pragma once
// The holding history of one holder in the holder tab: a chart (bars of the total holding, lines
// of the estimated holding cost and of the close price) and a detail table with one row per
// register date, steered by range buttons (all dates, up to three years), two register-date
// boxes, the price adjustment and the data labels; the table exports to Excel.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class Document;
class QComboBox;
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
    void changeValueAndChart();
    void on_btnAllDate_clicked();
    void on_btnYear1_clicked();
    void on_btnYear2_clicked();
    void on_btnYear3_clicked();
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
    void doInitYearBtnAndCombobox();
    void setDateFromTo(const QString &year);
    void selectRangeButton(QToolButton *button);
    // Highlights the range button and shows the year (all dates for an empty year).
    void showRange(QToolButton *button, const QString &year);
    void setPriceKind(int kind);
    void showLineChart();

    bool m_pageLoaded = false;
    QString m_holderName;
    QString m_holderId;
    dbHolderInfo *m_db = nullptr;
    QStringList m_years;
    Document *m_document = nullptr;
    QStringList m_dates;
    QString m_exportPath;
    int m_priceKind = 0;
    int m_showDatas = 0;

    QToolButton *btnAllDate = nullptr;
    QToolButton *btnYear1 = nullptr;
    QToolButton *btnYear2 = nullptr;
    QToolButton *btnYear3 = nullptr;
    QLabel *lblDateRange = nullptr;
    QComboBox *cbxDateFrom = nullptr;
    QLabel *lblDateRangeTo = nullptr;
    QComboBox *cbxDateTo = nullptr;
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
