/*
 * Asks a service for holding figures over the chosen date range and turns the accepted reply into
 * a line chart. A query first resolves the range to a list of dates, then sends them through a
 * fresh client; the reply slot keeps the items and navigates to the chart page, and drawChart runs
 * once that page has loaded. The item lists therefore have to survive the gap between reply and
 * drawing. The shared timer bounds the wait and also decides whether a reply still counts.
 */
#include "popForm/fundorgrecentlyholdingchangepopform.h"

#include "DBSrc/dborgholderinfo.h"
#include "DBSrc/popForm/dbfundorgrecentlyholdingchangepop.h"
#include "InterfaceHttps/lumofundholdingchangehttp.h"
#include "common/ChartScripts.h"
#include "common/Logger.h"
#include "common/OrgInfoCharts.h"
#include "common/constants.h"
#include "framer/waitingspinnerwidget.h"
#include "platform/webview/webaxwidget.h"

#include <QLabel>
#include <QTimer>

fundOrgRecentlyHoldingChangePopForm::fundOrgRecentlyHoldingChangePopForm(const QString &code, const QString &name,
                                                                         const QString &type,
                                                                         const QStringList &reportDates,
                                                                         const QString &holderId, QWidget *parent)
    : fundOrgRangeChartPopForm(code, name, type, reportDates, holderId, QSize(1100, 600), parent)
{
    LOG_START("Param:%s,%s,%s,%d,%s", code.toUtf8().constData(), name.toUtf8().constData(), type.toUtf8().constData(),
              int(reportDates.size()), holderId.toUtf8().constData());
    // Called from this constructor's body because it can reach query(), which is pure virtual in
    // the base class; at this point the call resolves to the override here.
    doInit();
    LOG_END("Return:");
}

fundOrgRecentlyHoldingChangePopForm::fundOrgRecentlyHoldingChangePopForm(const QString &code, const QString &name,
                                                                         const QString &type,
                                                                         const QStringList &reportDates, QWidget *parent)
    : fundOrgRangeChartPopForm(code, name, type, reportDates, QString(), QSize(1100, 600), parent)
{
    LOG_START("Param:%s,%s,%s,%d", code.toUtf8().constData(), name.toUtf8().constData(), type.toUtf8().constData(),
              int(reportDates.size()));
    // No holder id is passed on here; drawChart reads it for the fund variant alone. The variant
    // follows from the type string, not from which constructor ran.
    doInit();
    LOG_END("Return:");
}

fundOrgRecentlyHoldingChangePopForm::~fundOrgRecentlyHoldingChangePopForm()
{
    clearLists();
}

void fundOrgRecentlyHoldingChangePopForm::clearLists()
{
    // The form owns the items of both lists. qDeleteAll leaves the dangling pointers in place, so
    // the lists must be cleared as well, or the next call would delete the same items again.
    qDeleteAll(m_assignSchemeList);
    qDeleteAll(m_fundInfoList);
    m_assignSchemeList.clear();
    m_fundInfoList.clear();
}

void fundOrgRecentlyHoldingChangePopForm::doInit()
{
    const QString title = QStringLiteral("[") + m_orgName + QStringLiteral("]") + QStringLiteral(" 持本公司股份变化");
    setWindowTitle(title);
    lblTitle->setText(title);
    lblStatementInfo->setText(QStringLiteral("温馨提示：以上情况仅代表对数据分析的推测，不代表对应机构的最终意愿！"));
    lblStatementInfo->setStyleSheet(QStringLiteral("color:rgb(233,178,29);border:none;font-size:") + FONT_SIZE_SMALL
                                    + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"));
    // Has to exist before query(), since setLocDateToParam reads the local dates through it.
    m_query = new dbFundOrgRecentlyHoldingChangePop(this);
    connect(m_timer, &QTimer::timeout, this, &fundOrgRecentlyHoldingChangePopForm::timeoutSlot);
    // The first query runs like a click on "查  询", except that an unusable range shows the
    // empty state rather than a message.
    if (!orginfo::isValidReportRange(rangeFrom(), rangeTo())) {
        // Returning here leaves the form fully wired, so a later query with a usable range works
        // normally.
        showEmptyState();
        return;
    }
    query();
}

bool fundOrgRecentlyHoldingChangePopForm::setLocDateToParam()
{
    const QString from = rangeFrom();
    const QString to = rangeTo();
    // A QSet has no defined order, so the dates go into reportRangeDates unordered.
    const QSet<QString> local = m_query->getLocDateBetweenReportDates(from, to);
    bool valid = false;
    m_dateList = orginfo::reportRangeDates(from, to, QStringList(local.cbegin(), local.cend()), &valid);
    return valid;
}

void fundOrgRecentlyHoldingChangePopForm::query()
{
    lblImg->hide();
    lblNoData->hide();
    if (!setLocDateToParam()) {
        showEmptyState();
        return;
    }
    // A new client for every query: what an earlier one still answers can no longer arrive.
    delete m_client;
    // Both variants connect before sending and end in the same slot, so the handling of a reply
    // does not depend on the variant. m_client is set in either branch, which replaces the pointer
    // just deleted.
    if (isFundVariant()) {
        auto *client = new LumoGetFundHoldingshareChangeInfoHttp(this);
        connect(client, &LumoGetFundHoldingshareChangeInfoHttp::sendFundHoldingshareChangeInfoSignal, this,
                &fundOrgRecentlyHoldingChangePopForm::getFundHoldingshareChangeInfoSlot);
        client->sendGetFundHoldingshareChangeInfoRequest(m_orgCode, m_orgName, m_stockCode, m_dateList);
        m_client = client;
    } else {
        auto *client = new LumoFundOrgHoldingshareChangeInfoHttp(this);
        connect(client, &LumoFundOrgHoldingshareChangeInfoHttp::fundOrgHoldingshareChangeInfoSignal, this,
                &fundOrgRecentlyHoldingChangePopForm::getFundHoldingshareChangeInfoSlot);
        client->sendGetFundOrgHoldingshareChangeInfoRequest(m_orgCode, m_orgName, m_stockCode, m_dateList);
        m_client = client;
    }
    axWidget->hide();
    startWaiting();
}

void fundOrgRecentlyHoldingChangePopForm::getFundHoldingshareChangeInfoSlot(QList<QCOM_AssignSchemeItem *> assignSchemeList,
                                                                            QList<QCOM_FundInfoItem *> fundInfoList)
{
    // The sender test drops replies of a replaced client; the timer test drops one that comes
    // after the timeout, when m_client is still the same object. The slot owns the lists it
    // receives, so a dropped reply must free them here.
    if (sender() != m_client || !m_timer->isActive()) {
        qDeleteAll(assignSchemeList);
        qDeleteAll(fundInfoList);
        return;
    }
    stopWaiting();
    clearLists();
    m_assignSchemeList = assignSchemeList;
    m_fundInfoList = fundInfoList;
    // The page is loaded for an empty reply too; drawChart then meets the empty list and shows the
    // empty state again.
    loadChartPage(WEB_HOLDING_LINE_POP_PAGE);
    if (m_fundInfoList.isEmpty())
        showEmptyState();
}

void fundOrgRecentlyHoldingChangePopForm::timeoutSlot()
{
    stopWaiting();
    showEmptyState();
}

void fundOrgRecentlyHoldingChangePopForm::drawChart()
{
    LOG_START("Param:%d", int(m_fundInfoList.size()));
    if (m_fundInfoList.isEmpty()) {
        showEmptyState();
        LOG_END("Return:");
        return;
    }
    // The register's own holding is filled in just before drawing: for a fund in one call over the
    // whole list by holder id, for a company with one lookup per item by code and date.
    if (isFundVariant()) {
        m_query->addLocHoldingData(m_holderId, m_fundInfoList);
    } else {
        for (QCOM_FundInfoItem *item : m_fundInfoList)
            item->locHolding = dbOrgHolderInfo::getOrgShareholdCount(m_orgCode, item->date);
    }
    showChartState();
    runChartScript(chartJsonText(orginfo::holdingLineDocument(m_fundInfoList, m_assignSchemeList)));
    LOG_END("Return:");
}
