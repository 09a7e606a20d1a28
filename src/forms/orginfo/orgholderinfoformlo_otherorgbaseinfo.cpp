/*
 * Fills a fixed four-column grid with the registration data of one institution, from a single
 * request that the constructor sends. A running m_timer means that the reply is still awaited:
 * isWaiting reports it, and both otherOrgBaseInfoSlot and replyTimeoutSlot end it. Whichever of
 * the two comes first draws the grid through showOrgBaseInfo, with an empty record on failure or
 * timeout, and a later reply is discarded. Once the profile is in place, resizeWidgetHeightSignal
 * announces the height the widget now needs.
 */
#include "orgholderinfoformlo_otherorgbaseinfo.h"

#include "InterfaceHttps/lumootherorginfohttp.h"
#include "common/Logger.h"
#include "common/TextHelpers.h"
#include "forms/orginfo/orginfokit.h"
#include "framer/servicenotice.h"
#include "framer/waitingspinnerwidget.h"

#include <QEvent>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

orgHolderInfoFormLO_otherOrgBaseInfo::orgHolderInfoFormLO_otherOrgBaseInfo(const QString &code, const QString &name,
                                                                           QWidget *parent)
    : QWidget(parent), m_code(code), m_name(name)
{
    LOG_START("Param:%s,%s", code.toUtf8().constData(), name.toUtf8().constData());
    setObjectName(QStringLiteral("orgHolderInfoFormLO_otherOrgBaseInfo"));
    resize(500, 265);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    twBaseInfo = new QTableWidget(this);
    twBaseInfo->setObjectName(QStringLiteral("twBaseInfo"));
    twBaseInfo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    outer->addWidget(twBaseInfo);

    m_spinner = new WaitingSpinnerWidget(this, true, false);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &orgHolderInfoFormLO_otherOrgBaseInfo::replyTimeoutSlot);
    m_client = new LumoOrganizationInfoHttp(this);
    orginfo::guardClient(m_client);
    connect(m_client, &LumoOrganizationInfoHttp::sendOtherOrgBaseInfoSignal, this,
            &orgHolderInfoFormLO_otherOrgBaseInfo::otherOrgBaseInfoSlot);

    orginfo::setUpGrid(twBaseInfo, 4, 7);
    for (int r = 0; r < 7; ++r)
        twBaseInfo->setRowHeight(r, 35);
    const struct { int row, column; const char *text; } labels[] = {
        {0, 0, "公司名称"}, {0, 2, "公司属性"}, {1, 0, "成立日期"}, {1, 2, "注册资本（万元）"},
        {2, 0, "法人代表"}, {2, 2, "总经理"},   {3, 0, "客服邮箱"}, {3, 2, "电话号码"},
        {4, 0, "注册地址"}, {5, 0, "办公地址"}, {6, 0, "公司介绍"},
    };
    for (const auto &l : labels)
        twBaseInfo->setItem(l.row, l.column, orginfo::labelCell(QString::fromUtf8(l.text)));
    // The address and profile rows have a single label, so their value cell spans columns 1 to 3.
    for (int r = 4; r <= 6; ++r)
        twBaseInfo->setSpan(r, 1, 1, 3);
    twBaseInfo->installEventFilter(this);

    // The slot drops a reply that finds the timer stopped, so the guard has to be running by the
    // time the event loop delivers one.
    m_client->sendGetOrgInfoRequest(m_code, m_name);
    m_spinner->start();
    orginfo::startGuard(m_timer);
    LOG_END("Return:");
}

orgHolderInfoFormLO_otherOrgBaseInfo::~orgHolderInfoFormLO_otherOrgBaseInfo() = default;

bool orgHolderInfoFormLO_otherOrgBaseInfo::isWaiting() const { return m_timer->isActive(); }

void orgHolderInfoFormLO_otherOrgBaseInfo::otherOrgBaseInfoSlot(QCOM_OrganizationInfoItem *item)
{
    // Ownership is taken before the timer test, so that a record arriving after the timeout is
    // freed on the early return too.
    std::unique_ptr<QCOM_OrganizationInfoItem> owned(item);
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    m_spinner->stop();
    // A failed reply shows its reason, never its empty record as "--".
    const QString failure = orginfo::failureOf(m_client);
    const QCOM_OrganizationInfoItem empty;
    showOrgBaseInfo(failure.isEmpty() ? item : &empty);
    servicenotice::show(twBaseInfo, failure);
}

void orgHolderInfoFormLO_otherOrgBaseInfo::replyTimeoutSlot()
{
    // A QTimer repeats unless it is single-shot; stopping it also makes otherOrgBaseInfoSlot
    // discard a reply that comes after this point.
    m_timer->stop();
    m_spinner->stop();
    const QCOM_OrganizationInfoItem empty;
    showOrgBaseInfo(&empty);
    servicenotice::show(twBaseInfo, orginfo::guardTimeoutText());
}

// The item must not be null, as its fields are read without a test; a failure or timeout therefore
// passes an empty record.
void orgHolderInfoFormLO_otherOrgBaseInfo::showOrgBaseInfo(const QCOM_OrganizationInfoItem *item)
{
    LOG_START("Param:");
    const struct { int row, column; QString value; } values[] = {
        {0, 1, item->companyname},  {0, 3, item->paramchname}, {1, 1, item->founddate},
        {1, 3, item->regcapital},   {2, 1, item->legrepresent}, {2, 3, item->gmanager},
        {3, 1, item->email},        {3, 3, item->phone},        {4, 1, item->regaddress},
        {5, 1, item->officeaddress},
    };
    for (const auto &v : values) {
        QTableWidgetItem *cell = orginfo::valueCell(v.value);
        // The capital keeps its decimals and gets group separators; the tool tip keeps the value.
        if (v.row == 1 && v.column == 3 && !v.value.isEmpty())
            cell->setText(QStringLiteral("  ") + formatThousands(v.value, 0));
        twBaseInfo->setItem(v.row, v.column, cell);
    }
    auto *profile = new QTextEdit;
    profile->setObjectName(QStringLiteral("txtCompProfile"));
    profile->setReadOnly(true);
    profile->setFixedHeight(105);
    profile->setPlainText(item->compprofile.isEmpty() ? orginfo::emptyValue()
                                                      : QStringLiteral("  ") + item->compprofile.trimmed());
    twBaseInfo->setCellWidget(6, 1, profile);
    twBaseInfo->resizeRowToContents(6);
    // Row 6 started at 35 pixels and height() does not yet contain its growth, so the difference
    // is added: with a widget height of 265 and a row grown to 107 the signal carries 107 + 265 -
    // 35 = 337. Once a listener has applied that height, a second call would add the growth again.
    emit resizeWidgetHeightSignal(twBaseInfo->rowHeight(6) + height() - 35);
    LOG_END("Return:");
}

bool orgHolderInfoFormLO_otherOrgBaseInfo::eventFilter(QObject *watched, QEvent *event)
{
    // The columns keep a 20/30/20/30 split; int() truncates, so at 503 pixels they take 100, 150,
    // 100 and 150, and 3 stay free.
    if (watched == twBaseInfo && event->type() == QEvent::Resize) {
        const int w = twBaseInfo->width();
        twBaseInfo->setColumnWidth(0, int(w * 0.2));
        twBaseInfo->setColumnWidth(1, int(w * 0.3));
        twBaseInfo->setColumnWidth(2, int(w * 0.2));
        twBaseInfo->setColumnWidth(3, int(w * 0.3));
    }
    // False lets the table still process the event itself.
    return false;
}
