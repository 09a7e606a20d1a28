#pragma once
// Asked when the investor directory already held some of the uploaded holders: lists them
// (name and telephone, 40 rows first and 15 more at each scroll to the bottom) and asks
// whether their entries shall be overwritten. "确定" hands the whole list back through
// sendCoverInvestorDirectorySignal. Frameless, window-modal, deletes itself when closed.
// The dialog keeps a copy of the list, never the records, and deletes none.
#include "popForm/draggablepopup.h"
#include "common/CommonItems.h"
#include "popformkit.h"

#include <QList>

class COMTableWidget;
class QLabel;
class QToolButton;

class investorDirectoryPromptPopForm : public DraggablePopup
{
    Q_OBJECT
public:
    static const int FirstPageRows = 40;
    static const int PageRows = 15;
    static const int RowHeight = 30;

    investorDirectoryPromptPopForm(int successCount, int failedCount,
                                   QList<QCOM_InvestorDirectoryItem *> repeatInvestorDirectoryList, QWidget *parent);
    ~investorDirectoryPromptPopForm() override;

    int loadedRows() const { return m_loaded; }
    bool allLoaded() const { return m_allLoaded; }

signals:
    void sendCoverInvestorDirectorySignal(QList<QCOM_InvestorDirectoryItem *> repeatInvestorDirectoryList);

public slots:
    void onReachedBottom();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_tBtnCancel_clicked();
    void on_tBtnOk_clicked();

private:
    void initUI();
    void initData();
    void showInvestorDetail();
    void fillRows(int from, int to);

    int m_successCount;
    QList<QCOM_InvestorDirectoryItem *> repeatInvestorDirectoryList;
    int m_total = 0;
    int m_loaded = 0;
    bool m_allLoaded = false;

    QLabel *lblAddHint = nullptr;
    QLabel *lblExistHint = nullptr;
    QLabel *lblOperateHint = nullptr;
    COMTableWidget *twDetail = nullptr;
    QToolButton *tBtnOk = nullptr;
    QToolButton *tBtnCancel = nullptr;
};
