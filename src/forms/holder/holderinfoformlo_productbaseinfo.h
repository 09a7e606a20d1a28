#pragma once
// The base information of a holder that is an investment product other than a public fund,
// in the holder tab's product view: four label and value pairs per row from one service
// reply. The tab sends the request and hands the record over; the page waits behind a
// spinner until then and shows its own empty record when no reply came.
#include <QWidget>

struct QCOM_OrgProductInfoItem;
class QTableWidget;
class WaitingSpinnerWidget;

class holderInfoFormLO_ProductBaseInfo : public QWidget
{
    Q_OBJECT
public:
    explicit holderInfoFormLO_ProductBaseInfo(QWidget *parent = nullptr);
    ~holderInfoFormLO_ProductBaseInfo() override;

    // Keeps the record (the page owns it from now on and deletes the one it held).
    void setProductBaseInfo(QCOM_OrgProductInfoItem *item);
    // Fills the value cells and the scale label from the kept record.
    void showBaseInfo();
    bool isWaiting() const;
    // The reply was no answer (text: why, from the catalogue): the wait ends with the reason
    // in place of the data, never with an empty or partial one.
    void showServiceFailure(const QString &text);

public slots:
    void productBaseInfoReplySlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void doInit();

    QCOM_OrgProductInfoItem *m_item = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTableWidget *twProductBaseInfo = nullptr;
};
