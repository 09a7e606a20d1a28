#pragma once
// First section of the A+B overview: for one A+B date the holdings of the 100 largest A-share
// accounts, of the 100 largest B-share accounts (at the paired B date), of the 100 largest
// holders of both classes together, the credit holding and the number of accounts, each as a
// share of the A+B total, beside a pie of the A top 100, the B top 100 and the others.
#include <QString>
#include <QWidget>

class Document;
class QLabel;
class QProgressBar;
class QToolButton;
class WebAxWidget;
class dbNewHolderInfoForAB;

class newholderinfoformloforab_AnalyzeArea : public QWidget
{
    Q_OBJECT
public:
    // loadingLabel: the page's loading hint, hidden here once the pie has been drawn.
    newholderinfoformloforab_AnalyzeArea(const QString &analyzeDate, QWidget *loadingLabel, QWidget *parent = nullptr);
    ~newholderinfoformloforab_AnalyzeArea() override;

    // The A+B date shown; the page replaces it before a refresh.
    QString analyzeDate;
    QString getAnalyzeDate() const { return analyzeDate; }

    // Refills the figure labels for analyzeDate.
    void setAnalyzeInfo();
    // Draws the pie again for analyzeDate (no navigation).
    void redrawPieChart();
    void setAnalyzeGraph();

    WebAxWidget *chartView() const { return axWidget; }
    // Figure fills so far (the page refreshes a section only when its date changed).
    int loadCount() const { return m_loads; }
    // The figures or the pie could not be read: what was shown stays until the next refresh.
    bool hasUnread() const { return m_unread; }

signals:
    // The pie has been handed to the chart page.
    void pieChartDrawn();

private slots:
    void buildPieChart();
    void on_btnExportWord_clicked();
    void on_axWidget_ProgressChange(int progress, int progressMax);
    void on_axWidget_NavigateComplete(QString url);
    void updateProcessBar();

private:
    void buildForm();
    void doInit();

    Document *document = nullptr;
    dbNewHolderInfoForAB *query = nullptr;
    bool pageLoaded = false;
    QWidget *loadingLabel = nullptr;
    int m_loads = 0;
    bool m_unread = false;

    WebAxWidget *axWidget = nullptr;
    QToolButton *btnExportWord = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *lblBigHolderCount_A = nullptr;
    QLabel *lblBigHolderRatio_A = nullptr;
    QLabel *lblBigHolderCount_B = nullptr;
    QLabel *lblBigHolderRatio_B = nullptr;
    QLabel *lblBigHolderCount = nullptr;
    QLabel *lblBigHolderRatio = nullptr;
    QLabel *lblCreditHolderCount = nullptr;
    QLabel *lblCreditHolderRatio = nullptr;
    QLabel *lblTotalAccountCount = nullptr;
};
