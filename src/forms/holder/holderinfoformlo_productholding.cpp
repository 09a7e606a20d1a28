/*
 * Lists a product's holdings in a three-column table that is filled page by page.
 * setProductHoldingList takes the records, productHoldingReplySlot ends the wait, and
 * showProductHoldingList orders the records and starts the first page; m_pages then has fillRow
 * build the rows, and continues when the table reports its bottom. Row r is built from entry r of
 * m_list, so the list needs its final order and size before paging starts. An empty list or a
 * failed reply hides the table and shows a text in its place.
 */
#include "forms/holder/holderinfoformlo_productholding.h"

#include "common/Logger.h"
#include "common/ProductInfoText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/pagedlist.h"
#include "framer/comwidgets.h"
#include "framer/waitingspinnerwidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A market value cell: the text it shows is kept (two decimals on the first page, the number
// itself on later rows), but every row sorts by the value, "--" below every number.
class HoldingValueItem : public QTableWidgetItem
{
public:
    // The display value may be text or a number and is kept apart from the number used for
    // sorting. A cell without a value gets 0.0, so two such cells compare as equal.
    HoldingValueItem(const QVariant &display, bool hasValue, double value)
        : m_hasValue(hasValue), m_value(value)
    {
        setData(Qt::DisplayRole, display);
    }
    // Without this override a cloned cell would be a plain QTableWidgetItem, lose its number and
    // be sorted by its text.
    QTableWidgetItem *clone() const override { return new HoldingValueItem(*this); }
    // As text "9.50" would come after "10.00"; by value 9.5 comes first. A cell of another class
    // has no number to compare, so the base class decides.
    bool operator<(const QTableWidgetItem &other) const override
    {
        const auto *o = dynamic_cast<const HoldingValueItem *>(&other);
        if (!o)
            return QTableWidgetItem::operator<(other);
        // Exactly one side lacks a value here, and that side is the smaller: "--" against 0.00
        // gives true, 0.00 against "--" gives false.
        if (m_hasValue != o->m_hasValue)
            return !m_hasValue;
        return m_value < o->m_value;
    }

private:
    bool m_hasValue;
    double m_value;
};

} // namespace

holderInfoFormLO_ProductHolding::holderInfoFormLO_ProductHolding(QWidget *parent) : QWidget(parent)
{
    buildForm();
    doInit();
}

holderInfoFormLO_ProductHolding::~holderInfoFormLO_ProductHolding()
{
    qDeleteAll(m_list);
}

void holderInfoFormLO_ProductHolding::buildForm()
{
    setObjectName(QStringLiteral("holderInfoFormLO_ProductHolding"));
    resize(876, 290);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QVBoxLayout;
    inner->setSpacing(0);
    const QMargins im = inner->contentsMargins();
    inner->setContentsMargins(im.left(), im.top(), im.right(), 0);
    outer->addLayout(inner);
    twProductHolding = new COMTableWidget(this);
    twProductHolding->setObjectName(QStringLiteral("twProductHolding"));
    twProductHolding->setColumnCount(3);
    inner->addWidget(twProductHolding, 1);
    lblNullImg = new QLabel(this);
    lblNullImg->setObjectName(QStringLiteral("lblNullImg"));
    lblNullImg->setFixedHeight(45);
    lblNullImg->setAlignment(Qt::AlignCenter);
    inner->addWidget(lblNullImg);
    lblTipText = new QLabel(this);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setFixedHeight(20);
    lblTipText->setAlignment(Qt::AlignCenter);
    inner->addWidget(lblTipText);
    auto *bottom = new QHBoxLayout;
    const QMargins bm = bottom->contentsMargins();
    bottom->setContentsMargins(bm.left(), 0, bm.right(), bm.bottom());
    lblShowInfo = new QLabel(this);
    lblShowInfo->setObjectName(QStringLiteral("lblShowInfo"));
    lblShowInfo->setFixedHeight(20);
    lblShowInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bottom->addWidget(lblShowInfo);
    lblDataInfo = new QLabel(this);
    lblDataInfo->setObjectName(QStringLiteral("lblDataInfo"));
    lblDataInfo->setFixedHeight(20);
    lblDataInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(lblDataInfo);
    inner->addLayout(bottom);
}

void holderInfoFormLO_ProductHolding::doInit()
{
    lblNullImg->setPixmap(QPixmap(QStringLiteral("://images/iconNull.png")));
    lblNullImg->hide();
    lblTipText->setText(QStringLiteral("暂无数据"));
    lblTipText->setStyleSheet(QSS_LABEL_NO_BORDER);
    lblTipText->hide();
    lblShowInfo->setStyleSheet(QSS_LABEL_NO_BORDER);
    lblShowInfo->clear();
    lblDataInfo->setStyleSheet(QSS_LABEL_RED);
    lblDataInfo->setText(QStringLiteral("   ※ 数据来源于市场公开数据"));

    COMTableWidget *t = twProductHolding;
    pagedlist::setUpListTable(t);
    pagedlist::setViewLook(t, 32);
    t->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    t->setHorizontalHeaderLabels({QStringLiteral("证券简称"), QStringLiteral("持仓市值(万元)"), QStringLiteral("数据日期")});
    t->setItemDelegateForColumn(1, new CTableWidgetSortItemDelegate(0, t));
    connect(t, &COMTableWidget::reachedBottom, this, &holderInfoFormLO_ProductHolding::onReachedBottom);
    // The callback looks m_pages up when a row is filled, not when the callback is made, so it
    // must not run before this assignment is done. It ignores its second argument and asks the
    // paged list itself whether the first page is being filled.
    m_pages = new PagedList(t, kFirstPage, [this](int row, bool) { fillRow(row, m_pages->fillingFirstPage()); }, this);
    m_pages->setCountLabel(lblShowInfo);
    m_pages->setEndsPastTotal(true);
    // The name and the value a third of the width each, the date the rest.
    m_pages->setColumnShares({330, 330});
    m_pages->setWholeRows(32);

    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_spinner->start();
}

void holderInfoFormLO_ProductHolding::setProductHoldingList(const QList<QCOM_OrgProductPositionItem *> &list)
{
    // Only records missing from the new list are deleted, so a list may reuse some: holding A and
    // B and receiving B and C frees A alone. An empty list frees them all.
    for (QCOM_OrgProductPositionItem *old : qAsConst(m_list))
        if (!list.contains(old))
            delete old;
    m_list = list;
}

bool holderInfoFormLO_ProductHolding::isWaiting() const
{
    return m_spinner->isSpinning();
}

void holderInfoFormLO_ProductHolding::productHoldingReplySlot()
{
    m_spinner->stop();
    showProductHoldingList();
}

// Frees the records and puts the reason where the table was. The picture for an empty list stays
// hidden, because a failed reply does not say that there are no holdings.
void holderInfoFormLO_ProductHolding::showServiceFailure(const QString &text)
{
    m_spinner->stop();
    setProductHoldingList({});
    twProductHolding->hide();
    lblDataInfo->hide();
    lblNullImg->hide();
    lblTipText->setText(text);
    lblTipText->show();
}

void holderInfoFormLO_ProductHolding::showProductHoldingList()
{
    LOG_START("Param:%d", int(m_list.size()));
    // A failure may have put its reason in this label, so the usual text is set again.
    lblTipText->setText(QStringLiteral("暂无数据"));
    COMTableWidget *t = twProductHolding;
    if (m_list.isEmpty()) {
        t->hide();
        lblDataInfo->hide();
        lblTipText->show();
        lblNullImg->show();
        LOG_END("%s", "empty");
        return;
    }
    lblTipText->hide();
    lblNullImg->hide();
    t->show();
    lblDataInfo->show();
    t->clearContents();

    // The records returned are the ones taken out of m_list, and they are freed here. This must
    // run before showFirstPage, because the size passed there is the row count and fillRow reads
    // the list by index.
    qDeleteAll(orderProductHoldings(m_list));
    m_pages->showFirstPage(m_list.size());
    LOG_END("Return:%d,%d", m_pages->shown(), m_pages->total());
}

int holderInfoFormLO_ProductHolding::total() const { return m_pages->total(); }

int holderInfoFormLO_ProductHolding::shown() const { return m_pages->shown(); }

bool holderInfoFormLO_ProductHolding::allShown() const { return m_pages->allShown(); }

void holderInfoFormLO_ProductHolding::onReachedBottom()
{
    m_pages->showNextPage();
}

void holderInfoFormLO_ProductHolding::fillRow(int r, bool firstPage)
{
    COMTableWidget *t = twProductHolding;
    // setProductHoldingList replaces the list without telling m_pages, so a row asked for may lie
    // past its end.
    if (r >= m_list.size())
        return;
    const QCOM_OrgProductPositionItem *p = m_list.at(r);
    auto *name = new QTableWidgetItem(p->STOCKNAME);
    name->setToolTip(p->STOCKNAME);
    name->setTextAlignment(Qt::AlignCenter);
    t->setItem(r, 0, name);

    QTableWidgetItem *value = nullptr;
    // No text means no value, shown as "--". Text that is not a number counts as 0.0 but is still
    // a value, so it sorts above "--".
    if (p->VPOSITION.isEmpty()) {
        value = new HoldingValueItem(QStringLiteral("--"), false, 0.0);
    } else {
        bool ok = false;
        const double v = p->VPOSITION.trimmed().toDouble(&ok);
        const double number = ok ? v : 0.0;
        // On the first page "1234.567" is shown as "1234.57", with a tooltip made from that
        // rounded text; on later rows the cell holds the number and the tooltip comes from the
        // record's own text. The unrounded 1234.567 is the sort value both times.
        if (firstPage) {
            const QString fixed = QString::number(number, 'f', 2);
            value = new HoldingValueItem(fixed, true, number);
            value->setToolTip(formatThousands(fixed, 0));
        } else {
            value = new HoldingValueItem(number, true, number);
            value->setToolTip(formatThousands(p->VPOSITION, 0));
        }
    }
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(r, 1, value);

    auto *date = new QTableWidgetItem(p->ENDDATE.isEmpty() ? QStringLiteral("--") : p->ENDDATE);
    date->setToolTip(p->ENDDATE);
    date->setTextAlignment(Qt::AlignCenter);
    t->setItem(r, 2, date);
    t->setRowHeight(r, 30);
}
