#pragma once
// Holders of one register date grouped by province-level region: a table of holders, shares,
// ratio and ordinary / credit shares per region beside a map of China shaded by the number of
// holders ("map.html"). The statistics can be limited to the largest 50 .. 500 holdings and
// to chosen holder types; the table exports to Excel.
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

namespace Ui {
class RegionStatisticsForm;
}
class Document;
class QTabWidget;
class WebAxWidget;
class dbNewHolderInfo;
struct QCOM_HolderStatisticsItem;

class RegionStatisticsForm : public QWidget
{
    Q_OBJECT
public:
    RegionStatisticsForm(const QString &analyzeDate, QTabWidget *tabWidget, const QString &belongsPlate,
                         QWidget *parent = nullptr);
    ~RegionStatisticsForm() override;

    void doInit();
    void initCbxHolderType();
    void initCbxShowCount();
    // Refills the table for the register date, the range and the chosen holder types.
    void showHolderRegionStatisticsList();
    // Draws the map again (no navigation).
    void redrawMapChart();
    QString getAnalyzeDate() const { return analyzeDate; }
    void setAnalyzeDate(const QString &date) { analyzeDate = date; }
    // The list, its holder-type entries or the map could not be read: what was shown stays,
    // and refreshIfUnread reads them again.
    bool hasUnread() const { return m_unread || !m_typesRead; }
    void refreshIfUnread();
    // The type-code text handed to the queries: '01','05', "'00'" for all, empty for none.
    QString typeCodeText() const;

    WebAxWidget *chartView() const;
    int loadCount() const { return m_loads; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The map option has been handed to the chart page.
    void mapChartDrawn();

private slots:
    void on_btnExportExcel_clicked();
    void on_cbAllDisplay_clicked();
    void changeShowCount();
    void buildMapChart();
    void textChanged();
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);

private:
    Ui::RegionStatisticsForm *ui;
    bool pageLoaded = false;
    QString analyzeDate;
    QTabWidget *tabWidget;
    QString belongsPlate;
    dbNewHolderInfo *query = nullptr;
    QList<QCOM_HolderStatisticsItem *> rows;
    Document *document = nullptr;
    QMap<QString, QString> typeMap;
    QString selectedTypeCodes;
    QString separator;
    QString exportPath;
    int m_loads = 0;
    bool m_unread = false;
    bool m_typesRead = false;
    bool m_fillingTypes = false;
};
