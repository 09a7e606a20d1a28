#include "forms/holder/holderinfoformlo_productholding.h"

#include "common/Logger.h"
#include "common/ProductInfoText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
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
    HoldingValueItem(const QVariant &display, bool hasValue, double value)
        : m_hasValue(hasValue), m_value(value)
    {
        setData(Qt::DisplayRole, display);
    }
    QTableWidgetItem *clone() const override { return new HoldingValueItem(*this); }
    bool operator<(const QTableWidgetItem &other) const override
    {
        const auto *o = dynamic_cast<const HoldingValueItem *>(&other);
        if (!o)
            return QTableWidgetItem::operator<(other);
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
    twProductHolding->installEventFilter(this);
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
    t->verticalHeader()->hide();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    QHeaderView *header = t->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(true);
    header->setDefaultSectionSize(10);
    header->setStretchLastSection(true);
    header->setFixedHeight(32);
    header->setSortIndicator(0, Qt::DescendingOrder);
    t->setStyleSheet(QSS_TABLE_VIEW); // selected rows keep their grey text
    header->setStyleSheet(QSS_HEADER_32);
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_32);
    t->horizontalScrollBar()->setStyleSheet(QSS_HSCROLL);
    t->setHorizontalHeaderLabels({QStringLiteral("证券简称"), QStringLiteral("持仓市值(万元)"), QStringLiteral("数据日期")});
    t->setItemDelegateForColumn(1, new CTableWidgetSortItemDelegate(0, t));
    connect(t, &COMTableWidget::reachedBottom, this, &holderInfoFormLO_ProductHolding::onReachedBottom);

    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_spinner->start();
}

void holderInfoFormLO_ProductHolding::setProductHoldingList(const QList<QCOM_OrgProductPositionItem *> &list)
{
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

void holderInfoFormLO_ProductHolding::showProductHoldingList()
{
    LOG_START("Param:%d", int(m_list.size()));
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

    qDeleteAll(orderProductHoldings(m_list));
    m_total = m_list.size();
    if (m_total < kFirstPage) {
        m_shown = m_total;
        m_allShown = true;
    } else {
        m_shown = kFirstPage;
        m_allShown = false;
    }
    t->setRowCount(m_shown);
    t->setSortingEnabled(false);
    lblShowInfo->setText(shownCountText(m_shown, m_total));
    fillRows(0, m_shown, true);
    t->setSortingEnabled(true);
    t->selectRow(0);
    LOG_END("Return:%d,%d", m_shown, m_total);
}

void holderInfoFormLO_ProductHolding::onReachedBottom()
{
    COMTableWidget *t = twProductHolding;
    if (t->rowCount() == 0 || m_allShown)
        return;
    const int from = t->rowCount();
    const int next = from + kStep;
    if (next > m_total) {
        m_shown = m_total;
        m_allShown = true;
    } else {
        m_shown = next;
    }
    t->setRowCount(m_shown);
    lblShowInfo->setText(shownCountText(m_shown, m_total));
    t->setSortingEnabled(false);
    fillRows(from, m_shown, false);
    t->setSortingEnabled(true);
}

void holderInfoFormLO_ProductHolding::fillRows(int from, int to, bool firstPage)
{
    COMTableWidget *t = twProductHolding;
    for (int r = from; r < to && r < m_list.size(); ++r) {
        const QCOM_OrgProductPositionItem *p = m_list.at(r);
        auto *name = new QTableWidgetItem(p->STOCKNAME);
        name->setToolTip(p->STOCKNAME);
        name->setTextAlignment(Qt::AlignCenter);
        t->setItem(r, 0, name);

        QTableWidgetItem *value = nullptr;
        if (p->VPOSITION.isEmpty()) {
            value = new HoldingValueItem(QStringLiteral("--"), false, 0.0);
        } else {
            bool ok = false;
            const double v = p->VPOSITION.trimmed().toDouble(&ok);
            const double number = ok ? v : 0.0;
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
}

bool holderInfoFormLO_ProductHolding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twProductHolding && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent *>(event)->size();
        const int w = size.width();
        twProductHolding->setColumnWidth(0, int(w * 0.33));
        twProductHolding->setColumnWidth(1, int(w * 0.33));
        // Only whole rows of 30 pixels below the 32-pixel header.
        const int h = size.height();
        const int whole = 32 + 2 + 30 * ((h - 32) / 30);
        if (h > 32 && whole != h)
            twProductHolding->resize(twProductHolding->width(), whole);
    }
    return false;
}
