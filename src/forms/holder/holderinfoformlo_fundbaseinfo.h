#pragma once
// The base information of a fund holder in the holder tab's fund view: fourteen facts of one
// service reply in a grid of label and value cells, exported to a one-sheet workbook. The tab
// sends the request and hands the record over; the page waits behind a spinner until then.
// Only a record that came is exported: the export button is off while the page waits, and
// after a failed reply the export says why there is nothing to export.
#include <QString>
#include <QWidget>

struct QCOM_FundBaseInfoItem;
class QTableWidget;
class QToolButton;
class WaitingSpinnerWidget;

class holderInfoFormLO_FundBaseInfo : public QWidget
{
    Q_OBJECT
public:
    explicit holderInfoFormLO_FundBaseInfo(QWidget *parent = nullptr);
    ~holderInfoFormLO_FundBaseInfo() override;

    // Keeps the record (the page owns it from now on; a record given before is deleted).
    void setFundBaseInfo(QCOM_FundBaseInfoItem *item);
    // Fills the value cells from the kept record.
    void showFundBaseInfo();
    bool isWaiting() const;
    // The reply was no answer (text: why, from the catalogue): the wait ends with the reason
    // in place of the data, never with an empty or partial one.
    void showServiceFailure(const QString &text);

public slots:
    void fundBaseInfoReplySlot();
    void on_btnExportFundBaseInfo_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void doInit();

    QCOM_FundBaseInfoItem *m_item = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QString m_exportPath;
    bool m_loaded = false; // a record came and is shown
    QString m_failure;     // why none came (the notice over the grid); empty while waiting
    QTableWidget *twFundBaseInfo = nullptr;
    QToolButton *btnExportFundBaseInfo = nullptr;
};
