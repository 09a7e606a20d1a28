#pragma once
// Every company held in one report period by one fund (mode 1) or by all funds of one fund
// company (mode 2): paged into the table as the user scrolls (40 rows, then 15 more), and
// exported whole, in reply order, to a workbook. A reply that failed (or none in time) is
// named over the table, and there is nothing to export then.
#include "popForm/draggablepopup.h"

#include "common/CommonItems.h"

#include <QList>
#include <QString>

class COMTableWidget;
class HttpApi;
class QLabel;
class QProgressBar;
class PagedList;
class QTimer;
class QToolButton;
class WaitingSpinnerWidget;

class fundOrgShareHoldingDetailPopForm : public DraggablePopup
{
    Q_OBJECT
public:
    fundOrgShareHoldingDetailPopForm(const QString &code, const QString &name, const QString &industryStandard,
                                     const QString &reportDate, int mode, QWidget *parent = nullptr);
    ~fundOrgShareHoldingDetailPopForm() override;
    bool isWaiting() const;
    int totalCount() const { return m_list.size(); }
    bool allShown() const;

private slots:
    void fundOrgHoldAllCompanySlot(QList<QCOM_FundOrgShareholdingInfoItem *> list);
    void replyTimeoutSlot();
    void onReachedBottom();
    void on_tBtnClose_clicked();
    void on_tBtnExportShareholdingDetail_clicked();

private:
    void initUI();
    void showShareholdingDetail();
    void showFailure(const QString &text);
    void fillRow(int row);
    void exportExcelShareholdingDetail();

    QString m_code;
    QString m_name;
    QString m_industryStandard;
    QString m_reportDate;
    int m_mode = 0;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTimer *m_timer = nullptr;
    HttpApi *m_client = nullptr;
    QList<QCOM_FundOrgShareholdingInfoItem *> m_list;
    QString m_failure; // why no holdings came; empty for an answer (also an empty one)
    PagedList *m_pages = nullptr;

    QWidget *widget = nullptr;
    QLabel *lblTitle = nullptr;
    QToolButton *tBtnClose = nullptr;
    COMTableWidget *twDetail = nullptr;
    QLabel *lblShowCountInfo = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *tBtnExportShareholdingDetail = nullptr;
};
