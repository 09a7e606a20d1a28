/*
 * Collects the register's holdings per date for the chosen range, sends them to a service and
 * draws the values it returns. Control runs from query() through send() to
 * attentionDegreeInfoSlot(), which stores the reply and loads the chart page; the base class calls
 * drawChart() once that page is ready. The base timer limits the wait, and an empty holding map,
 * an empty reply or a timeout ends in the empty state.
 */
#include "popForm/fundorgattentiondegreepopform.h"

#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dborgholderinfo.h"
#include "InterfaceHttps/lumofundholdingchangehttp.h"
#include "common/ChartScripts.h"
#include "common/Logger.h"
#include "common/OrgInfoCharts.h"
#include "common/constants.h"
#include "platform/webview/webaxwidget.h"

#include <QLabel>
#include <QTimer>

// The height of 614 is above the base class's limit of 600, so its row of date boxes is shifted 10
// pixels to the right.
fundOrgAttentionDegreePopForm::fundOrgAttentionDegreePopForm(const QString &code, const QString &name,
                                                             const QString &type, const QStringList &reportDates,
                                                             const QString &holderId, QWidget *parent)
    : fundOrgRangeChartPopForm(code, name, type, reportDates, holderId, QSize(1100, 614), parent)
{
    LOG_START("Param:%s,%s,%s,%d,%s", code.toUtf8().constData(), name.toUtf8().constData(), type.toUtf8().constData(),
              int(reportDates.size()), holderId.toUtf8().constData());
    doInit();
    LOG_END("Return:");
}

// Without a holder id the base gets an empty one; only makeShareholdingInfosForFund() reads it.
fundOrgAttentionDegreePopForm::fundOrgAttentionDegreePopForm(const QString &code, const QString &name,
                                                             const QString &type, const QStringList &reportDates,
                                                             QWidget *parent)
    : fundOrgRangeChartPopForm(code, name, type, reportDates, QString(), QSize(1100, 614), parent)
{
    LOG_START("Param:%s,%s,%s,%d", code.toUtf8().constData(), name.toUtf8().constData(), type.toUtf8().constData(),
              int(reportDates.size()));
    doInit();
    LOG_END("Return:");
}

fundOrgAttentionDegreePopForm::~fundOrgAttentionDegreePopForm() = default;

// Runs from the constructors, after the base has created the widgets, the timer and the stock code
// that a first query needs.
void fundOrgAttentionDegreePopForm::doInit()
{
    const QString title = QStringLiteral("[") + m_orgName + QStringLiteral("]") + QStringLiteral(" 对公司重视程度情况");
    setWindowTitle(title);
    // The label text is used again by runChartScript() as part of the picture name.
    lblTitle->setText(title);
    // The chart area ends at 90 + 475 = 565, so the note starts just below it at 570 and is
    // widened to hold the long sentence.
    lblStatementInfo->setGeometry(20, 570, 1051, 30);
    lblStatementInfo->setText(QStringLiteral("重视程度说明：重视度为基金持有股份与基金份额比值，变化关系体现基金是否主动调整本公司在整个基金中的持仓结构！"));
    lblStatementInfo->setStyleSheet(QStringLiteral("color:rgb(85,85,85);border:none;font-size:") + FONT_SIZE_NORMAL
                                    + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"));
    connect(m_timer, &QTimer::timeout, this, &fundOrgAttentionDegreePopForm::replyTimeoutSlot);
    // An unusable range at opening shows the empty state (a click on "查  询" shows E0093).
    if (!orginfo::isValidReportRange(rangeFrom(), rangeTo())) {
        showEmptyState();
        return;
    }
    query();
}

void fundOrgAttentionDegreePopForm::makeShareholdingInfosForFund()
{
    // Entries of the previous range have to go first, since the whole map is sent with the
    // request.
    m_holdingDataMap.clear();
    const QStringList dates =
        orginfo::reportRangeDates(rangeFrom(), rangeTo(), dbOrgHolderInfo::getLocDateBetweenReportDates(rangeFrom(), rangeTo()));
    dbHolderInfo holders;
    for (const QString &date : dates)
        m_holdingDataMap.insert(date, holders.getHoldingByHoldIdAndDate(m_holderId, date));
}

void fundOrgAttentionDegreePopForm::makeShareholdingInfosForFundOrg()
{
    m_holdingDataMap.clear();
    // Only register dates inside the range are used here, without the reportRangeDates() step of
    // the fund variant. If there are none, the map stays empty and send() makes no request.
    for (const QString &date : dbOrgHolderInfo::getLocDateBetweenReportDates(rangeFrom(), rangeTo()))
        m_holdingDataMap.insert(date, dbOrgHolderInfo::getOrgShareholdCount(m_orgCode, date));
}

void fundOrgAttentionDegreePopForm::query()
{
    // Hides both the old chart and the empty state, so neither is taken for the result of the new
    // query while it is pending.
    lblImg->hide();
    lblNoData->hide();
    axWidget->hide();
    if (isFundVariant())
        makeShareholdingInfosForFund();
    else
        makeShareholdingInfosForFundOrg();
    send();
}

void fundOrgAttentionDegreePopForm::send()
{
    if (m_holdingDataMap.isEmpty()) {
        showEmptyState();
        return;
    }
    // A new client for every query: what an earlier one still answers can no longer arrive.
    delete m_client;
    // The two clients differ in class and signal but deliver to the same slot, so the rest of the
    // path is shared. The dialog is their parent and deletes the last one with itself.
    if (isFundVariant()) {
        auto *client = new LumoFundAttentionDegreeInfoHttp(this);
        connect(client, &LumoFundAttentionDegreeInfoHttp::fundAttentionDegreeInfoSignal, this,
                &fundOrgAttentionDegreePopForm::attentionDegreeInfoSlot);
        client->sendGetFundAttentionDegreeInfoRequest(m_orgCode, m_orgName, m_stockCode, m_holdingDataMap);
        m_client = client;
    } else {
        auto *client = new LumoFundOrgAttentionDegreeInfoHttp(this);
        connect(client, &LumoFundOrgAttentionDegreeInfoHttp::fundOrgAttentionDegreeInfoSignal, this,
                &fundOrgAttentionDegreePopForm::attentionDegreeInfoSlot);
        client->sendGetFundOrgAttentionDegreeInfoRequest(m_orgCode, m_orgName, m_stockCode, m_holdingDataMap);
        m_client = client;
    }
    // The slot accepts a reply only while this timer runs, so every request that is sent has to be
    // followed by this call.
    startWaiting();
}

void fundOrgAttentionDegreePopForm::attentionDegreeInfoSlot(QMap<QString, QString> attentionDegreeInfoList)
{
    // Drops a reply from a client other than the current one, and one that comes after the
    // timeout, when the timer is no longer active and the empty state is already shown.
    if (sender() != m_client || !m_timer->isActive())
        return;
    stopWaiting();
    // Kept in a member because the drawing happens later, when the page has finished loading.
    m_attentionDegreeInfoList = attentionDegreeInfoList;
    if (m_attentionDegreeInfoList.isEmpty()) {
        showEmptyState();
        return;
    }
    loadChartPage(WEB_LINE_PAGE);
}

void fundOrgAttentionDegreePopForm::replyTimeoutSlot()
{
    // The single-shot timer has already run out; the call is needed here to stop the spinner.
    stopWaiting();
    showEmptyState();
}

void fundOrgAttentionDegreePopForm::drawChart()
{
    LOG_START("Param:%d", int(m_attentionDegreeInfoList.size()));
    if (m_attentionDegreeInfoList.isEmpty()) {
        showEmptyState();
        LOG_END("Return:");
        return;
    }
    showChartState();
    runChartScript(chartJsonText(orginfo::attentionOption(m_attentionDegreeInfoList, rangeFrom(), rangeTo())));
    LOG_END("Return:");
}
