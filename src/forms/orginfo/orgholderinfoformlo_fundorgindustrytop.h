#pragma once
// The "持有 XX 行业Top5" section of the institution tab for a fund company: the five
// companies of the listed company's industry in which the fund company's funds hold most,
// ranked by holding market value or by main revenue, the own row highlighted; the days from
// the report period to the latest register, the attention degree, and the buttons of the
// holding change and attention degree dialogs. Only the reply to the latest request is shown.
#include "common/CommonItems.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class LumoFundOrgHoldIndustryCompanyHttp;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;
class WaitingSpinnerWidget;

class orgHolderInfoFormLO_fundOrgIndustryTop : public QWidget
{
    Q_OBJECT
public:
    orgHolderInfoFormLO_fundOrgIndustryTop(const QString &code, const QString &name, const QStringList &reportDateList,
                                           QWidget *parent = nullptr);
    ~orgHolderInfoFormLO_fundOrgIndustryTop() override;
    bool isWaiting() const;
    QString currentHoldingCount() const { return m_curCount; }
    QString previousHoldingCount() const { return m_preCount; }

signals:
    void sendSearchConditionChangedSignal(QString industry, QString reportDate);
    void sendBelongIndustryNameSignal(QString industryName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void fundOrgHoldIndustryCompanySlot(QString industryName, QString importance,
                                        QList<QCOM_FundOrgIndustryCompanyInfoItem *> valueRankInfoList,
                                        QList<QCOM_FundOrgIndustryCompanyInfoItem *> revenueRankInfoList);
    void rankingBtnClicked(int btnId);
    void replyTimeoutSlot();
    void industrialStandardChanged();
    void reportDateChanged();
    void on_tBtnViewShareholdingChange_clicked();
    void on_tBtnAttentionDegree_clicked();

private:
    void sendRequest();
    void showHoldIndustryTop();
    void searchConditionChanged();
    void updateDaysHint();
    void clearLists();

    QString m_code;
    QString m_name;
    QStringList m_reportDateList;
    QString m_stockCode;
    QString m_curCount = QStringLiteral("0");
    QString m_preCount = QStringLiteral("0");
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTimer *m_timer = nullptr;
    LumoFundOrgHoldIndustryCompanyHttp *m_client = nullptr;
    QMap<QString, QString> m_standards;
    QString m_industryName;
    QString m_importance;
    QList<QCOM_FundOrgIndustryCompanyInfoItem *> m_valueRank;
    QList<QCOM_FundOrgIndustryCompanyInfoItem *> m_revenueRank;

    QLabel *lblIndustrialStandard = nullptr;
    QComboBox *cmbBoxIndustrialStandard = nullptr;
    QLabel *lblReportDate = nullptr;
    QComboBox *cmbBoxReportDate = nullptr;
    QLabel *lblReportDateHint = nullptr;
    QLabel *lblNoDimension = nullptr;
    QPushButton *pBtnMaketValue = nullptr;
    QPushButton *pBtnSalesRevenue = nullptr;
    QPushButton *pBtnAttention = nullptr;
    QLabel *lblAttentionDegree = nullptr;
    QToolButton *tBtnAttentionDegree = nullptr;
    QToolButton *tBtnViewShareholdingChange = nullptr;
    QTableWidget *twShareholdingTop5 = nullptr;
    QLabel *lblNoData = nullptr; // "暂无数据" over an empty table
    QButtonGroup *btnGroup = nullptr;
};
