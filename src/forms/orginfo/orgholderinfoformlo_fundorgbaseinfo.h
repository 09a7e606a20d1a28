#pragma once
// The "基本信息" section of the institution tab for a fund company: a ten-row card of its
// registration and business data, and its export as a one-sheet workbook laid out like the
// card. The export button is enabled once the wait has ended; a failed or missing reply
// leaves nothing to export, and the export says why.
#include <QString>
#include <QWidget>

struct QCOM_FundOrgBaseInfoItem;
class LumoFundOrgBaseInfoHttp;
class QTableWidget;
class QTimer;
class QToolButton;
class WaitingSpinnerWidget;

class orgHolderInfoFormLO_fundOrgBaseInfo : public QWidget
{
    Q_OBJECT
public:
    orgHolderInfoFormLO_fundOrgBaseInfo(const QString &code, const QString &name, QWidget *parent = nullptr);
    ~orgHolderInfoFormLO_fundOrgBaseInfo() override;
    bool isWaiting() const;

signals:
    void resizeWidgetHeightSignal(int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void fundOrgBaseInfoSlot(QCOM_FundOrgBaseInfoItem *fundOrgBaseInfo);
    void replyTimeoutSlot();
    void on_tBtnExportFundOrgInfo_clicked();

private:
    void showOrgBaseInfo(const QCOM_FundOrgBaseInfoItem *info);
    void exportExcelFundOrgInfo();

    QString m_code;
    QString m_name;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTimer *m_timer = nullptr;
    LumoFundOrgBaseInfoHttp *m_client = nullptr;
    bool m_loaded = false; // the card shows a record that came
    QString m_failure;     // why none came (the notice over the card)
    QTableWidget *twBaseInfo = nullptr;
    QToolButton *tBtnExportFundOrgInfo = nullptr;
};
