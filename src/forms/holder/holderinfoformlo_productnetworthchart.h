#pragma once
// A product holder's net value history in the holder tab's product view: the product's change
// of net value and the CSI 300 index's change, both in percent against the first date of the
// history, drawn by the chart page "productPop.html". The tab sends the request and hands the
// points over; the page waits behind a spinner until then.
#include "common/CommonItems.h"

#include <QList>
#include <QString>
#include <QWidget>

class Document;
class QLabel;
class WaitingSpinnerWidget;
class WebAxWidget;

class holderInfoFormLO_ProductNetWorthChart : public QWidget
{
    Q_OBJECT
public:
    explicit holderInfoFormLO_ProductNetWorthChart(QWidget *parent = nullptr);
    ~holderInfoFormLO_ProductNetWorthChart() override;

    // Keeps the points, newest first as the service sends them; they belong to the page from
    // now on (those it held before are deleted). Shows nothing by itself.
    void setProductNetWorthList(const QList<QCOM_OrgProductAxItem *> &points);
    bool isWaiting() const;
    // The reply was no answer (text: why, from the catalogue): the wait ends with the reason
    // in place of the data, never with an empty or partial one.
    void showServiceFailure(const QString &text);
    // The script of the last drawing (empty before the first).
    QString lastScript() const { return m_lastScript; }

public slots:
    void productNetWorthChartReplySlot();
    void buildLineChart();
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);

private:
    void buildForm();
    void doInit();

    QList<QCOM_OrgProductAxItem *> m_points;
    Document *m_document = nullptr;
    bool m_pageReady = false;
    QString m_lastScript;
    WaitingSpinnerWidget *m_spinner = nullptr;

    WebAxWidget *axWidget = nullptr;
    QLabel *lblNullImg = nullptr;
    QLabel *lblTipText = nullptr;
};
