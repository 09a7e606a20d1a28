#pragma once
// The "当前持股" section of the institution tab for an institution that is not a fund
// company: its holdings in listed companies, newest data first, paged into the table as the
// user scrolls (20 rows, then 15 more at each bottom reached).
#include <QList>
#include <QString>
#include <QWidget>

struct QCOM_HOLDPOSITIONINFO;
class COMTableWidget;
class LumoInstitutionRelationHttp;
class QTimer;
class WaitingSpinnerWidget;

class orgHolderInfoFormLO_otherOrgHoldSharesDetail : public QWidget
{
    Q_OBJECT
public:
    orgHolderInfoFormLO_otherOrgHoldSharesDetail(const QString &code, const QString &name, QWidget *parent = nullptr);
    ~orgHolderInfoFormLO_otherOrgHoldSharesDetail() override;
    bool isWaiting() const;
    int totalCount() const { return m_total; }
    bool allShown() const { return m_allShown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void holdPositionSlot(QList<QCOM_HOLDPOSITIONINFO *> holdings);
    void replyTimeoutSlot();
    void onReachedBottom();

private:
    void showHoldshareList();
    void fillRows(int from, int to);

    COMTableWidget *twShareholdingDetail = nullptr;
    LumoInstitutionRelationHttp *m_client = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTimer *m_timer = nullptr;
    QString m_code;
    QString m_name;
    int m_total = 0;
    int m_shown = 0;
    bool m_allShown = false;
    QList<QCOM_HOLDPOSITIONINFO *> m_holdings;
};
