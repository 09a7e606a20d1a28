#pragma once
// The "行业配置" section of the institution tab for a fund company: how its holdings spread
// over the industries of one standard in one report period, as bars (share) and a line
// (market value) on "line.html", with the listed company's industry highlighted and a
// sentence on that industry's rank. It follows the search conditions of the top-holdings
// section; only the reply to the latest request is shown.
#include "common/CommonItems.h"

#include <QList>
#include <QString>
#include <QWidget>

class Document;
class LumoFundOrgHoldIndustryAllocationInfoHttp;
class QLabel;
class QTimer;
class QToolButton;
class WaitingSpinnerWidget;
class WebAxWidget;

class orgHolderInfoFormLO_fundOrgIndustryAllocation : public QWidget
{
    Q_OBJECT
public:
    orgHolderInfoFormLO_fundOrgIndustryAllocation(const QString &code, const QString &name,
                                                   const QString &industryStandard, const QString &reportDate,
                                                   QWidget *parent = nullptr);
    ~orgHolderInfoFormLO_fundOrgIndustryAllocation() override;
    bool isWaiting() const;
    QString industryStandard() const { return m_industryStandard; }
    QString reportDate() const { return m_reportDate; }
    QString lastChartJson() const { return m_lastJson; }

public slots:
    void searchConditionChangedSlot(QString industryStandard, QString reportDate);

private slots:
    void fundOrgIndustryAllocationInfoSlot(QCOM_FundHoldIndustryInfoItem *item, QList<QCOM_EachHoldIndustryInfoItem *> list);
    void replyTimeoutSlot();
    void buildLineChart();
    void on_axWidget_ProgressChange(int a, int b);
    void on_axWidget_NavigateComplete(QString url);
    void on_tBtnAllShareholdingDetail_clicked();

private:
    void sendIndustryAllocationRequest();
    void showIndustryMateInfo();
    void showNoData(const QString &failure = QString());
    void clearData();

    QString m_stockCode;
    QString m_code;
    QString m_name;
    QString m_industryStandard;
    QString m_reportDate;
    LumoFundOrgHoldIndustryAllocationInfoHttp *m_client = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTimer *m_timer = nullptr;
    QCOM_FundHoldIndustryInfoItem m_summary;
    QList<QCOM_EachHoldIndustryInfoItem *> m_industries;
    Document *m_document = nullptr;
    bool m_navigated = false;
    QString m_lastJson;
    QLabel *lblIndustryMateInfo = nullptr;
    QToolButton *tBtnAllShareholdingDetail = nullptr;
    WebAxWidget *axWidget = nullptr;
    QLabel *lblNullImg = nullptr;
    QLabel *lblTipText = nullptr;
};
