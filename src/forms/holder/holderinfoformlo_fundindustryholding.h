#pragma once
// How a fund holder holds companies of the listed company's own industry, in the holder tab's
// fund view: for a chosen industry standard and half-year report period, the fund's top
// companies of that industry ranked by holding value or by main business income (the listed
// company's row highlighted), the days between the report period and the newest register date,
// and the service's verdict on the fund's attention to the company with a hint explaining it.
// The page asks the tab for the data of another standard or period; the tab sends the request
// and hands the reply over.
#include "common/CommonItems.h"
#include "popForm/lumotooltip.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class COMTableWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class PagedList;
class WaitingSpinnerWidget;
class dbHolderInfo;

class holderInfoFormLO_FundIndustryHolding : public QWidget
{
    Q_OBJECT
public:
    explicit holderInfoFormLO_FundIndustryHolding(QWidget *parent = nullptr);
    ~holderInfoFormLO_FundIndustryHolding() override;

    // Keeps the reply's values; the records of both lists belong to the page from now on
    // (those it held before are deleted). Shows nothing by itself.
    void setIndustryHoldingParam(const QString &sStockCode, const QString &sHolderId, const QString &securityCode,
                                 const QString &securityName, const QString &sBelongIndustryName,
                                 const QString &sImportanceDegree,
                                 const QList<QCOM_FundHoldCompanyInfoItem *> &valueRankCompanyInfoList,
                                 const QList<QCOM_FundHoldCompanyInfoItem *> &revenueRankCompanyInfoList);
    void reStartWaiting();
    bool isWaiting() const;
    // The reply was no answer (text: why, from the catalogue): the wait ends with the reason
    // in place of the data, never with an empty or partial one.
    void showServiceFailure(const QString &text);
    // The ten report periods offered, newest first.
    QStringList reportDates() const { return m_reportDates; }
    // True while the table ranks by holding value.
    bool marketValueMode() const;

    // The lines of the attention-degree hint.
    static QList<ToolTipLine> attentionHintLines();

signals:
    void sendRefreshIndustryDatasToMainSignal(QString sIndustryStandard, QString sReportDate);

public slots:
    void on_btnHoldingMarketValue_clicked();
    void on_btnMainBusinessIncome_clicked();
    void on_btnImportanceInfo_clicked();
    void refreshIndustryInfo();
    void fundIndustryHoldingReplySlot();
    void on_btnShowHoldingChange_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void doInit();
    void initIndustryStandard();
    void initReportDate();
    void initDateDiffInfo();
    void showIndustryHoldingList();
    void releaseLists();

    QString sStockCode;
    QString sHolderId;
    QString securityCode;
    QString securityName;
    QString sBelongIndustryName;
    QString sImportanceDegree;
    QList<QCOM_FundHoldCompanyInfoItem *> valueRankCompanyInfoList;
    QList<QCOM_FundHoldCompanyInfoItem *> revenueRankCompanyInfoList;
    QStringList m_reportDates;
    WaitingSpinnerWidget *m_spinner = nullptr;
    PagedList *m_fit = nullptr;
    dbHolderInfo *m_db = nullptr;

    QLabel *lblIndustryInfo = nullptr;
    QComboBox *cbxIndustryInfo = nullptr;
    QLabel *lblReportDate = nullptr;
    QComboBox *cbxReportDate = nullptr;
    QLabel *lblDistanceDateCountInfo = nullptr;
    QLabel *lblRank = nullptr;
    QToolButton *btnHoldingMarketValue = nullptr;
    QToolButton *btnMainBusinessIncome = nullptr;
    QPushButton *btnInfo = nullptr;
    QLabel *lblAttentionInfo = nullptr;
    QToolButton *btnImportanceInfo = nullptr;
    QToolButton *btnShowHoldingChange = nullptr;
    COMTableWidget *twSameIndustryHolding = nullptr;
};
