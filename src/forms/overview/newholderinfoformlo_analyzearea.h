#pragma once
// First section of the latest overview: the key figures of one register date (top-100
// holders, controlling holders, credit accounts, number of accounts) beside a pie of the
// controlling holders' shares against the rest, drawn by the chart page "pie.html".
#include <QString>
#include <QWidget>

namespace Ui {
class newholderinfoformlo_AnalyzeArea;
}
class Document;
class WebAxWidget;
class dbNewHolderInfo;

class newholderinfoformlo_AnalyzeArea : public QWidget
{
    Q_OBJECT
public:
    // loadingHint: the overview's "loading" label, hidden here once the chart has been drawn.
    newholderinfoformlo_AnalyzeArea(const QString &date, QWidget *loadingHint, QWidget *parent = nullptr);
    ~newholderinfoformlo_AnalyzeArea() override;

    // The register date shown; the overview overwrites it before a refresh.
    QString period;
    QString getAnalyzeDate() const { return period; }

    void doInit();
    // Fills the figure labels for period.
    void setAnalyzeInfo();
    // Draws the pie again for period (no navigation).
    void redrawPieChart();
    void setAnalyzeGraph();

    WebAxWidget *chartView() const;
    // Figure fills so far (the overview refreshes a section only when its date changed).
    int loadCount() const { return m_loads; }
    // The figures or the pie could not be read (dbhealth::ReadWatch): what was shown stays, and
    // the overview reads them again when the section is opened again.
    bool hasUnread() const { return m_unread; }

signals:
    // The pie has been handed to the chart page.
    void pieChartDrawn();

private slots:
    void buildPieChart();
    void on_btnSetHolder_clicked();
    void on_btnExportWord_clicked();
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);

private:
    Ui::newholderinfoformlo_AnalyzeArea *ui;
    QString compareDate;
    Document *document = nullptr;
    dbNewHolderInfo *query = nullptr;
    bool pageLoaded = false;
    QWidget *loadingHint;
    int m_loads = 0;
    bool m_unread = false;
};
