/*
 * Shows one product record as a borderless grid of label and value pairs. The constructor builds
 * the table, sets the fixed labels, makes an empty record and starts the spinner. A new record is
 * handed over through setProductBaseInfo first; productBaseInfoReplySlot then ends the wait and
 * draws whatever record is held. showServiceFailure draws an empty record instead and adds a
 * notice for the table.
 */
#include "forms/holder/holderinfoformlo_productbaseinfo.h"

#include "common/CommonItems.h"
#include "common/ProductInfoText.h"
#include "common/constants.h"
#include "framer/servicenotice.h"
#include "framer/waitingspinnerwidget.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidgetItem *labelItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(QColor(247, 247, 247));
    return item;
}

} // namespace

holderInfoFormLO_ProductBaseInfo::holderInfoFormLO_ProductBaseInfo(QWidget *parent) : QWidget(parent)
{
    buildForm();
    doInit();
    twProductBaseInfo->installEventFilter(this);
}

holderInfoFormLO_ProductBaseInfo::~holderInfoFormLO_ProductBaseInfo()
{
    // The record is given no Qt parent, so it is freed here; the table and the spinner go with
    // this widget, their parent.
    delete m_item;
}

void holderInfoFormLO_ProductBaseInfo::buildForm()
{
    setObjectName(QStringLiteral("holderInfoFormLO_ProductBaseInfo"));
    resize(876, 200);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(0);
    outer->addLayout(inner);
    twProductBaseInfo = new QTableWidget(this);
    twProductBaseInfo->setObjectName(QStringLiteral("twProductBaseInfo"));
    twProductBaseInfo->setColumnCount(4);
    inner->addWidget(twProductBaseInfo);
}

void holderInfoFormLO_ProductBaseInfo::doInit()
{
    QTableWidget *t = twProductBaseInfo;
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setRowCount(4);
    for (int r = 0; r < 4; ++r)
        t->setRowHeight(r, 40);
    t->setStyleSheet(QStringLiteral("QTableWidget{color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                     + QStringLiteral(";font-family:'") + FONT_FAMILY + QStringLiteral("';border:none;}"));
    // The scale label depends on the record: it is set with the values.
    t->setItem(0, 0, labelItem(QStringLiteral("股东名称：")));
    t->setItem(1, 0, labelItem(QStringLiteral("管理人：")));
    t->setItem(1, 2, labelItem(QStringLiteral("产品类型：")));
    t->setItem(2, 0, labelItem(QStringLiteral("成立日期：")));
    t->setItem(2, 2, labelItem(QStringLiteral("存续期限：")));
    t->setItem(3, 0, labelItem(QStringLiteral("所属机构：")));
    t->setItem(3, 2, labelItem(QStringLiteral("投资风格：")));

    // An empty record from the start lets showBaseInfo dereference m_item even before a reply
    // came.
    m_item = new QCOM_OrgProductInfoItem;
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_spinner->start();
}

void holderInfoFormLO_ProductBaseInfo::setProductBaseInfo(QCOM_OrgProductInfoItem *item)
{
    // Null is ignored, so m_item stays valid; the same pointer is ignored too, since deleting it
    // would leave the page holding a freed record.
    if (!item || item == m_item)
        return;
    delete m_item;
    m_item = item;
}

bool holderInfoFormLO_ProductBaseInfo::isWaiting() const
{
    return m_spinner->isSpinning();
}

void holderInfoFormLO_ProductBaseInfo::productBaseInfoReplySlot()
{
    m_spinner->stop();
    servicenotice::hide(twProductBaseInfo);
    showBaseInfo();
}

void holderInfoFormLO_ProductBaseInfo::showServiceFailure(const QString &text)
{
    m_spinner->stop();
    // Values of an earlier record must not stay in the grid after a failure, so an empty one
    // replaces them before the cells are drawn.
    setProductBaseInfo(new QCOM_OrgProductInfoItem);
    showBaseInfo();
    servicenotice::show(twProductBaseInfo, text);
}

void holderInfoFormLO_ProductBaseInfo::showBaseInfo()
{
    // setItem deletes the item already in the cell, so the grid can be filled again without
    // clearing it first.
    twProductBaseInfo->setItem(0, 2, labelItem(productScaleLabel(*m_item)));
    for (const InfoGridCell &cell : productBaseInfoCells(*m_item)) {
        auto *item = new QTableWidgetItem(cell.text);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setToolTip(cell.toolTip);
        twProductBaseInfo->setItem(cell.row, cell.column, item);
    }
}

bool holderInfoFormLO_ProductBaseInfo::eventFilter(QObject *watched, QEvent *event)
{
    // The columns share the width 20:30:20:30. The parts are cut to whole pixels, so they never
    // exceed it: 876 gives 175 + 262 + 175 + 262 = 874. The false returned below lets the table
    // handle the resize as well.
    if (watched == twProductBaseInfo && event->type() == QEvent::Resize) {
        const int w = twProductBaseInfo->width();
        twProductBaseInfo->setColumnWidth(0, int(w * 0.2));
        twProductBaseInfo->setColumnWidth(1, int(w * 0.3));
        twProductBaseInfo->setColumnWidth(2, int(w * 0.2));
        twProductBaseInfo->setColumnWidth(3, int(w * 0.3));
    }
    return false;
}
