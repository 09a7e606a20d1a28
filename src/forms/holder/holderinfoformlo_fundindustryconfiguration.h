#pragma once
// A fund holder's allocation over the industries of one classification standard in one report
// period, in the holder tab's fund view: a bar and line chart of each industry's share and
// disclosed market value (the company's own industry in its own colour), a sentence on where
// the company's industry ranks, and the button to the fund's complete holding list. The tab
// sends the request and hands the reply over; the page waits behind a spinner until then.
#include "common/CommonItems.h"

#include <QList>
#include <QString>
#include <QWidget>

class Document;
class QLabel;
class QToolButton;
class WaitingSpinnerWidget;
class WebAxWidget;

class holderInfoFormLO_FundIndustryConfiguration : public QWidget
{
    Q_OBJECT
public:
    explicit holderInfoFormLO_FundIndustryConfiguration(QWidget *parent = nullptr);
    ~holderInfoFormLO_FundIndustryConfiguration() override;

    // Keeps the reply's values; item and the records of list belong to the page from now on
    // (those it held before are deleted). Shows nothing by itself.
    void setFundHoldIndustryInfo(const QString &securityCode, const QString &securityName,
                                 const QString &sIndustryStandard, const QString &sReportDate,
                                 QCOM_FundHoldIndustryInfoItem *item, const QList<QCOM_EachHoldIndustryInfoItem *> &list);
    // The spinner turns again over the content shown until the next reply signal.
    void reStartWaiting();
    bool isWaiting() const;
    // The reply was no answer (text: why, from the catalogue): the wait ends with the reason
    // in place of the data, never with an empty or partial one.
    void showServiceFailure(const QString &text);
    QString industryStandard() const { return sIndustryStandard; }
    QString reportDate() const { return sReportDate; }
    // The script of the last drawing (empty before the first).
    QString lastScript() const { return m_lastScript; }

public slots:
    void on_btnHoldingDetail_clicked();
    void buildLineChart();
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);
    void fundIndustryConfigurationReplySlot();

private:
    void buildForm();
    void doInit();
    void showAllIndustryInfo();
    void releaseData();

    QString securityCode;
    QString securityName;
    QString sIndustryStandard;
    QString sReportDate;
    QCOM_FundHoldIndustryInfoItem *item = nullptr;
    QList<QCOM_EachHoldIndustryInfoItem *> list;
    Document *m_document = nullptr;
    bool m_pageReady = false;
    QString m_lastScript;
    WaitingSpinnerWidget *m_spinner = nullptr;

    QLabel *lblIndustryMateInfo = nullptr;
    QToolButton *btnHoldingDetail = nullptr;
    WebAxWidget *axWidget = nullptr;
    QLabel *lblNullImg = nullptr;
    QLabel *lblTipText = nullptr;
};
