#pragma once
// The "基本信息" section of the institution tab for an institution that is not a fund
// company: its registration data in a fixed grid, the profile in a scrolling text box.
#include <QString>
#include <QWidget>

struct QCOM_OrganizationInfoItem;
class LumoOrganizationInfoHttp;
class QTableWidget;
class QTimer;
class WaitingSpinnerWidget;

class orgHolderInfoFormLO_otherOrgBaseInfo : public QWidget
{
    Q_OBJECT
public:
    orgHolderInfoFormLO_otherOrgBaseInfo(const QString &code, const QString &name, QWidget *parent = nullptr);
    ~orgHolderInfoFormLO_otherOrgBaseInfo() override;
    bool isWaiting() const;

signals:
    void resizeWidgetHeightSignal(int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void otherOrgBaseInfoSlot(QCOM_OrganizationInfoItem *item);
    void replyTimeoutSlot();

private:
    void showOrgBaseInfo(const QCOM_OrganizationInfoItem *item);

    QString m_code;
    QString m_name;
    LumoOrganizationInfoHttp *m_client = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTimer *m_timer = nullptr;
    QTableWidget *twBaseInfo = nullptr;
};
