/*
 * Lists the holdings of one institution, fetched by one request and then moved into the table page
 * by page. The constructor sends the request; holdPositionSlot takes over the reply,
 * showHoldshareList sorts it and shows the first page, and onReachedBottom appends further pages
 * from m_holdings without asking the server again. Table row r shows m_holdings[r], so the list
 * must keep its order once rows are filled. A running m_timer means that the reply is awaited, and
 * a reply that finds it stopped is discarded.
 */
#include "orgholderinfoformlo_otherorgholdsharesdetail.h"

#include "InterfaceHttps/lumootherorginfohttp.h"
#include "common/Logger.h"
#include "common/TextHelpers.h"
#include "forms/orginfo/orginfokit.h"
#include "framer/comwidgets.h"
#include "framer/servicenotice.h"
#include "framer/waitingspinnerwidget.h"

#include <QEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const int kFirstPage = 20;
const int kNextPage = 15;
} // namespace

orgHolderInfoFormLO_otherOrgHoldSharesDetail::orgHolderInfoFormLO_otherOrgHoldSharesDetail(const QString &code,
                                                                                           const QString &name,
                                                                                           QWidget *parent)
    : QWidget(parent), m_code(code), m_name(name)
{
    LOG_START("Param:%s,%s", code.toUtf8().constData(), name.toUtf8().constData());
    setObjectName(QStringLiteral("orgHolderInfoFormLO_otherOrgHoldSharesDetail"));
    resize(700, 300);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(outer->contentsMargins().left(), 6, outer->contentsMargins().right(), 6);
    twShareholdingDetail = new COMTableWidget(this);
    twShareholdingDetail->setObjectName(QStringLiteral("twShareholdingDetail"));
    outer->addWidget(twShareholdingDetail);

    m_client = new LumoInstitutionRelationHttp(this);
    orginfo::guardClient(m_client);
    connect(m_client, &LumoInstitutionRelationHttp::sendOtherOrgHoldPositionInfoSignal, this,
            &orgHolderInfoFormLO_otherOrgHoldSharesDetail::holdPositionSlot);
    m_spinner = new WaitingSpinnerWidget(this, true, false);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &orgHolderInfoFormLO_otherOrgHoldSharesDetail::replyTimeoutSlot);

    orginfo::setUpList(twShareholdingDetail,
                       {QStringLiteral("证券简称"), QStringLiteral("市值（万元）"), QStringLiteral("股东名称"),
                        QStringLiteral("数据日期")},
                       false);
    twShareholdingDetail->installEventFilter(this);
    connect(twShareholdingDetail, &COMTableWidget::reachedBottom, this,
            &orgHolderInfoFormLO_otherOrgHoldSharesDetail::onReachedBottom);

    m_client->sendGetOtherOrgHoldPositionInfoRequest(m_code, QString());
    m_spinner->start();
    orginfo::startGuard(m_timer);
    LOG_END("Return:");
}

orgHolderInfoFormLO_otherOrgHoldSharesDetail::~orgHolderInfoFormLO_otherOrgHoldSharesDetail()
{
    // The list owns its records; the widgets are children of this object and go with it.
    qDeleteAll(m_holdings);
}

bool orgHolderInfoFormLO_otherOrgHoldSharesDetail::isWaiting() const { return m_timer->isActive(); }

void orgHolderInfoFormLO_otherOrgHoldSharesDetail::holdPositionSlot(QList<QCOM_HOLDPOSITIONINFO *> holdings)
{
    if (!m_timer->isActive()) {
        // The slot owns the delivered records, so a late list has to be deleted here.
        qDeleteAll(holdings);
        return;
    }
    m_timer->stop();
    m_spinner->stop();
    qDeleteAll(m_holdings);
    m_holdings = holdings;
    showHoldshareList();
    servicenotice::show(twShareholdingDetail, orginfo::failureOf(m_client));
}

void orgHolderInfoFormLO_otherOrgHoldSharesDetail::replyTimeoutSlot()
{
    m_timer->stop();
    m_spinner->stop();
    // Only a reply fills m_holdings, and it stops the timer, so the list is empty here and the
    // call leaves the table as it is.
    showHoldshareList();
    servicenotice::show(twShareholdingDetail, orginfo::guardTimeoutText());
}

void orgHolderInfoFormLO_otherOrgHoldSharesDetail::showHoldshareList()
{
    LOG_START("Param:%d", int(m_holdings.size()));
    if (m_holdings.isEmpty()) {
        LOG_END("Return:");
        return;
    }
    // Newest date first, compared as text, which gives date order for year-first dates of equal
    // width. On the same date the larger position comes first, and full ties keep the order of the
    // reply.
    std::stable_sort(m_holdings.begin(), m_holdings.end(), [](const QCOM_HOLDPOSITIONINFO *a, const QCOM_HOLDPOSITIONINFO *b) {
        if (a->NOTICEDATE != b->NOTICEDATE)
            return a->NOTICEDATE > b->NOTICEDATE;
        return orginfo::toNumber(a->VPOSITION) > orginfo::toNumber(b->VPOSITION);
    });
    twShareholdingDetail->clearContents();
    m_total = m_holdings.size();
    // A list of exactly 20 fills the first page but leaves m_allShown false; the next bottom event
    // finds nothing more and sets it.
    if (m_total < kFirstPage) {
        m_shown = m_total;
        m_allShown = true;
    } else {
        m_shown = kFirstPage;
        m_allShown = false;
    }
    // The rows must exist before fillRows, since QTableWidget ignores setItem for a row beyond its
    // count.
    twShareholdingDetail->setRowCount(m_shown);
    fillRows(0, m_shown);
    twShareholdingDetail->selectRow(0);
    LOG_END("Return:");
}

// Fills the half-open range from..to-1; to may exceed neither the row count nor the size of
// m_holdings.
void orgHolderInfoFormLO_otherOrgHoldSharesDetail::fillRows(int from, int to)
{
    for (int r = from; r < to; ++r) {
        const QCOM_HOLDPOSITIONINFO *h = m_holdings.at(r);
        twShareholdingDetail->setRowHeight(r, 30);
        auto *name = new QTableWidgetItem(h->SECURITYNAME);
        name->setTextAlignment(Qt::AlignCenter);
        name->setToolTip(h->SECURITYNAME);
        // The text is turned into a number and back, so that the column shows two decimals
        // whatever the reply contained.
        auto *value = new QTableWidgetItem(formatThousands(QString::number(orginfo::toNumber(h->VPOSITION), 'f', 2), 0));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *holder = new QTableWidgetItem(h->SHAREHDNAME);
        holder->setToolTip(h->SHAREHDNAME);
        auto *date = new QTableWidgetItem(h->NOTICEDATE);
        date->setTextAlignment(Qt::AlignCenter);
        twShareholdingDetail->setItem(r, 0, name);
        twShareholdingDetail->setItem(r, 1, value);
        twShareholdingDetail->setItem(r, 2, holder);
        twShareholdingDetail->setItem(r, 3, date);
    }
}

void orgHolderInfoFormLO_otherOrgHoldSharesDetail::onReachedBottom()
{
    LOG_START("Param:");
    const int rows = twShareholdingDetail->rowCount();
    if (rows == 0 || m_allShown) {
        LOG_END("Return:");
        return;
    }
    // With 42 holdings the row count goes 20, 35, 42: the third step asks for 50, is cut to 42 and
    // sets m_allShown. Reaching the total exactly, as with 35, leaves the flag false until the
    // next bottom event.
    int next = rows + kNextPage;
    if (next > m_total) {
        m_allShown = true;
        next = m_total;
    }
    m_shown = next;
    twShareholdingDetail->setRowCount(next);
    fillRows(rows, next);
    LOG_END("Return:");
}

bool orgHolderInfoFormLO_otherOrgHoldSharesDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twShareholdingDetail && event->type() == QEvent::Resize) {
        const int w = twShareholdingDetail->width();
        twShareholdingDetail->setColumnWidth(0, int(w * 0.2));
        twShareholdingDetail->setColumnWidth(1, int(w * 0.2));
        twShareholdingDetail->setColumnWidth(2, int(w * 0.4));
        twShareholdingDetail->setColumnWidth(3, int(w * 0.2));
        const QRect g = twShareholdingDetail->geometry();
        // Fits the height to 34 pixels plus whole 30-pixel rows: 300 gives (300 - 32) / 30 = 8
        // rows and so 274. setGeometry causes another resize event that comes through here; 274
        // yields 274 again, so the test below ends the recursion.
        const int h = 32 + 2 + 30 * ((g.height() - 32) / 30);
        if (h != g.height())
            twShareholdingDetail->setGeometry(g.x(), g.y(), g.width(), h);
    }
    return false;
}
