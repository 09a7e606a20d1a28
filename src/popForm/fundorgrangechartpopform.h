#pragma once
// The frame the holding change and attention degree dialogs share: a frameless modal dialog
// with a report-period range (two combos and "查  询"), a chart page in the web view, the
// empty state, the reply guard and the chart page hand-shake (drawn once per navigation).
// The two variants, fund ("fund") and fund company ("fundOrg"), differ in what they ask.
#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>

class Document;
class QComboBox;
class QLabel;
class QTimer;
class QToolButton;
class WaitingSpinnerWidget;
class WebAxWidget;

class fundOrgRangeChartPopForm : public QDialog
{
    Q_OBJECT
public:
    ~fundOrgRangeChartPopForm() override;
    bool isWaiting() const;
    bool isChartShown() const;
    bool isEmptyShown() const;
    QString lastChartJson() const { return m_lastJson; }
    QString orgType() const { return m_orgType; }

protected:
    fundOrgRangeChartPopForm(const QString &code, const QString &name, const QString &type,
                             const QStringList &reportDates, const QString &holderId, const QSize &size,
                             QWidget *parent);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The chart of the last accepted reply; runs when the chart page has loaded.
    virtual void drawChart() = 0;
    // A query for the range of the combos (called only with a valid range).
    virtual void query() = 0;

    bool isFundVariant() const { return m_orgType == QLatin1String("fund"); }
    QString rangeFrom() const;
    QString rangeTo() const;
    void initReportDate();
    void showEmptyState();
    void showChartState();
    void startWaiting();
    void stopWaiting();
    // Navigates the view to a chart page; the chart is drawn once it has loaded.
    void loadChartPage(const QString &pageFile);
    void runChartScript(const QString &json);

    QString m_orgCode;
    QString m_orgName;
    QString m_orgType;
    QStringList m_reportDateList;
    QString m_holderId;
    QString m_stockCode;
    QTimer *m_timer = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    Document *m_document = nullptr;
    bool m_pageLoaded = false;
    QString m_lastJson;

    QWidget *backGroundWidget = nullptr;
    QLabel *lblTitle = nullptr;
    QToolButton *btnClose = nullptr;
    QLabel *lblReportDate = nullptr;
    QWidget *wCbxReportDateFromBackGround = nullptr;
    QComboBox *cbxReportDateFrom = nullptr;
    QLabel *lblReportDateTo = nullptr;
    QWidget *wCbxReportDateToBackGround = nullptr;
    QComboBox *cbxReportDateTo = nullptr;
    QToolButton *btnShowPic = nullptr;
    QWidget *wPic = nullptr;
    WebAxWidget *axWidget = nullptr;
    QLabel *lblStatementInfo = nullptr;
    QLabel *lblNoData = nullptr;
    QLabel *lblImg = nullptr;

private slots:
    void on_btnClose_clicked();
    void buildLineChart();
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);
    void on_btnShowPic_clicked();

private:
    bool m_dragging = false;
    QPoint m_dragOffset;
};
