#pragma once
// The securities a product holder holds according to public market data, in the holder tab's
// product view: one row per security (its latest entry) with the holding's market value and
// the date of the data, the newest first, 40 rows at first and 15 more at each reach of the
// bottom. The tab sends the request and hands the records over; the page waits behind a
// spinner until then.
#include "common/CommonItems.h"

#include <QList>
#include <QWidget>

class COMTableWidget;
class PagedList;
class QLabel;
class WaitingSpinnerWidget;

class holderInfoFormLO_ProductHolding : public QWidget
{
    Q_OBJECT
public:
    explicit holderInfoFormLO_ProductHolding(QWidget *parent = nullptr);
    ~holderInfoFormLO_ProductHolding() override;

    // Keeps the records; they belong to the page from now on (those it held before are
    // deleted). Shows nothing by itself.
    void setProductHoldingList(const QList<QCOM_OrgProductPositionItem *> &list);
    bool isWaiting() const;
    // The reply was no answer (text: why, from the catalogue): the wait ends with the reason
    // in place of the data, never with an empty or partial one.
    void showServiceFailure(const QString &text);
    int total() const;
    int shown() const;
    bool allShown() const;

    static const int kFirstPage = 40;
    static const int kStep = 15;

public slots:
    void onReachedBottom();
    void productHoldingReplySlot();

private:
    void buildForm();
    void doInit();
    void showProductHoldingList();
    void fillRow(int row, bool firstPage);

    PagedList *m_pages = nullptr;
    QList<QCOM_OrgProductPositionItem *> m_list;
    WaitingSpinnerWidget *m_spinner = nullptr;

    COMTableWidget *twProductHolding = nullptr;
    QLabel *lblNullImg = nullptr;
    QLabel *lblTipText = nullptr;
    QLabel *lblShowInfo = nullptr;
    QLabel *lblDataInfo = nullptr;
};
