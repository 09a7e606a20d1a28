// The product side of the holder tab: the fund view (base information, holdings in the
// company's industry, industry allocation) and the view of other products (base information,
// net value chart, holdings). The pages own no request: the tab sends each request once, the
// first time its view opens, guards it with a timer and hands the reply to the page; the fund
// industry pages ask again through the tab when the user picks another standard or period.
#include "forms/holder/holderinfoformlo.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbholderinfo.h"
#include "InterfaceHttps/lumogetfundbaseinfohttp.h"
#include "InterfaceHttps/lumogetfundholdindustryalllocationinfohttp.h"
#include "InterfaceHttps/lumogetfundholdindustrycompanylisthttp.h"
#include "InterfaceHttps/lumoproductinfohttp.h"
#include "common/DateHelpers.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/holder/holderinfoformlo_fundbaseinfo.h"
#include "forms/holder/holderinfoformlo_fundindustryconfiguration.h"
#include "forms/holder/holderinfoformlo_fundindustryholding.h"
#include "forms/holder/holderinfoformlo_productbaseinfo.h"
#include "forms/holder/holderinfoformlo_productholding.h"
#include "forms/holder/holderinfoformlo_productnetworthchart.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Length of a wait in milliseconds, shared by all holder tabs. It serves both the guard timers and
// the clients' own time-outs, so the two end together.
int g_replyGuardMs = 60000;

const QString kStandardFirst = QStringLiteral("2"); // 申万二级
// The number of entries asked for in the industry allocation request.
const int kAllocationTop = 10;
// The number of companies asked for per request. The section captions spell out "Top5" as fixed
// text in three places, which have to change along with it.
const int kCompanyTop = 5;

// The reason a guarded wait ended without any reply.
QString guardTimeoutText()
{
    service::Failure f;
    f.fault = service::Fault::Timeout;
    // Rounds up to whole seconds: 60000 ms gives 60, 1500 ms gives 2, and 1 ms gives 1, so a short
    // interval is not reported as 0 seconds.
    f.seconds = (g_replyGuardMs + 999) / 1000;
    return service::failureText(f);
}

// Why a reply was no answer; empty for a valid one.
QString failureOf(const HttpApi *client)
{
    // Reads the state left by the client's latest request, so ask the client whose signal is being
    // handled. A null client counts as no failure.
    return client ? service::failureText(client->lastFailure()) : QString();
}

// Deletes records that may stand in both lists. The set keeps each pointer once: lists {p, q} and
// {q, r} lead to three deletions, where deleting list by list would free q twice. Replies with a
// single list leave the second argument out.
template <typename T>
void deleteRecords(const QList<T *> &a, const QList<T *> &b = QList<T *>())
{
    QSet<T *> all(a.begin(), a.end());
    all.unite(QSet<T *>(b.begin(), b.end()));
    qDeleteAll(all);
}

} // namespace

// Zero and negative values restore the default of 60000 ms. A wait already running keeps its old
// length; the new one applies from the next timer start, and to clients created afterwards.
void holderInfoFormLO::setReplyGuardInterval(int ms)
{
    g_replyGuardMs = ms > 0 ? ms : 60000;
}

int holderInfoFormLO::replyGuardInterval()
{
    return g_replyGuardMs;
}

// Creates the timer stopped. A running timer is the mark that a reply is still awaited: the reply
// slots accept data only while theirs is active, so each request needs a timer of its own.
QTimer *holderInfoFormLO::newGuardTimer(void (holderInfoFormLO::*timeoutSlot)())
{
    // Not single-shot: the reply slot or the time-out slot stops it.
    auto *timer = new QTimer(this);
    timer->setInterval(g_replyGuardMs);
    connect(timer, &QTimer::timeout, this, timeoutSlot);
    return timer;
}

// Puts a page into its named container and fixes the container to the page's height. The page must
// already have its final height, since later changes are not followed. The container must exist in
// the stacked widget and have no layout yet. The page becomes a child of the container, which then
// deletes it.
void holderInfoFormLO::putIntoSection(const QString &containerName, QWidget *page, int margin)
{
    auto *container = stackedWidget->findChild<QWidget *>(containerName);
    auto *box = new QHBoxLayout(container);
    // A negative margin keeps the layout's default margins; 0 or more sets all four sides, so 1
    // leaves a one-pixel edge.
    if (margin >= 0)
        box->setContentsMargins(margin, margin, margin, margin);
    box->addWidget(page);
    container->setMinimumHeight(page->height());
    container->setMaximumHeight(page->height());
}

// Finds the date and holding to compare a report period with. An empty date stands for the latest
// report period as of today.
QPair<QString, QString> holderInfoFormLO::getPreDateAndPreHoldingData(const QString &date)
{
    const QString reportDate =
        date.isEmpty() ? getLatestReportDate(reportPeriodToday().toString(QStringLiteral("yyyy-MM-dd"))) : date;
    const QString preReportDate = getLatestReportDate(reportDate);
    // Looks for a register date between the two report dates. If the earlier one is 2023-12-31 for
    // 2024-06-30 and the first date returned is 2024-05-10, the result is 2024-05-10 with this
    // holder's holding on that day. With no date found, it is 2023-12-31 with an empty holding.
    const QStringList range = m_db->getMaxMinDate(preReportDate, reportDate);
    const QString latest = range.value(0);
    if (!latest.isEmpty())
        return qMakePair(latest, m_db->getHoldingByHoldIdAndDate(m_holderId, latest));
    return qMakePair(preReportDate, QString());
}

void holderInfoFormLO::openFundProductTab()
{
    LOG_START("Param:%s", m_holderId.toUtf8().constData());
    ClickRecorder click(QStringLiteral("股东信息-基金产品信息"));
    stackedWidget->setCurrentIndex(2);
    setViewLooks(false);
    // Only the first opening builds pages and sends requests; later ones just bring the view to
    // the front. The counter is shared with openOtherProductTab, so one tab object builds one of
    // the two product views.
    if (++m_productPageCounter > 1) {
        LOG_END("%s", "shown again");
        return;
    }

    stackedWidget->findChild<QPushButton *>(QStringLiteral("btnFundBaseInfo"))->setText(QStringLiteral("产品信息"));
    btnFundIndustryHolding = stackedWidget->findChild<QPushButton *>(QStringLiteral("btnFundIndustryHolding"));
    btnFundIndustryHolding->setText(QString()); // named when the reply arrives
    stackedWidget->findChild<QPushButton *>(QStringLiteral("btnFundIndustryConfiguration"))
        ->setText(QStringLiteral("行业配置"));

    if (!m_fundBaseInfo) {
        m_fundBaseInfo = new holderInfoFormLO_FundBaseInfo;
        putIntoSection(QStringLiteral("widget_FundBaseInfo"), m_fundBaseInfo, 1);
    }
    if (!m_fundIndustryHolding) {
        m_fundIndustryHolding = new holderInfoFormLO_FundIndustryHolding;
        putIntoSection(QStringLiteral("widget_FundIndustryHolding"), m_fundIndustryHolding, -1);
    }
    if (!m_fundIndustryConfiguration) {
        m_fundIndustryConfiguration = new holderInfoFormLO_FundIndustryConfiguration;
        putIntoSection(QStringLiteral("widget_FundIndustryConfiguration"), m_fundIndustryConfiguration, -1);
    }
    // These connections carry no guard of their own and rely on the counter above: connecting
    // again would run each page slot twice per reply. The signals have no arguments, as the data
    // is given to the page before they are emitted.
    connect(this, &holderInfoFormLO::sendFundBaseInfoToSubSignal, m_fundBaseInfo,
            &holderInfoFormLO_FundBaseInfo::fundBaseInfoReplySlot);
    connect(this, &holderInfoFormLO::sendIndustryHoldingToSubSignal, m_fundIndustryHolding,
            &holderInfoFormLO_FundIndustryHolding::fundIndustryHoldingReplySlot);
    connect(m_fundIndustryHolding, &holderInfoFormLO_FundIndustryHolding::sendRefreshIndustryDatasToMainSignal, this,
            &holderInfoFormLO::reFreshIndustryDatasSlot);
    connect(this, &holderInfoFormLO::sendIndustryConfigurationToSubSignal, m_fundIndustryConfiguration,
            &holderInfoFormLO_FundIndustryConfiguration::fundIndustryConfigurationReplySlot);

    m_fundBaseInfoTimer = newGuardTimer(&holderInfoFormLO::fundBaseInfoReplyTimeoutSlot);
    m_fundIndustryHoldingTimer = newGuardTimer(&holderInfoFormLO::fundIndustryHoldingReplyTimeoutSlot);
    m_fundIndustryConfigurationTimer = newGuardTimer(&holderInfoFormLO::fundIndustryConfigurationReplyTimeoutSlot);
    m_fundBaseInfoHttp = new LumoGetFundBaseInfoHttp(this);
    m_fundBaseInfoHttp->setTimeout(g_replyGuardMs); // the request ends with the wait
    connect(m_fundBaseInfoHttp, &LumoGetFundBaseInfoHttp::sendFundBaseInfoSignal, this,
            &holderInfoFormLO::setFundBaseInfoToSubSlot);
    // Creates the two industry clients, so it has to come before sendIndustryRequests, which uses
    // them unchecked.
    renewIndustryClients();

    const QString reportDate = getLatestReportDate(reportPeriodToday().toString(QStringLiteral("yyyy-MM-dd")));
    m_fundBaseInfoHttp->sendGetFundBaseInfoRequest(m_productSecurity.value(1), m_productSecurity.value(2));
    sendIndustryRequests(kStandardFirst, reportDate);
    // The reply slots throw away what arrives while their timer is stopped. Any request that is
    // sent therefore needs its timer started before this method returns.
    m_fundBaseInfoTimer->start(g_replyGuardMs);
    m_fundIndustryHoldingTimer->start(g_replyGuardMs);
    m_fundIndustryConfigurationTimer->start(g_replyGuardMs);
    LOG_END("Param:%s", reportDate.toUtf8().constData());
}

// Replaces both industry clients, which also drops their connections. The guard timer alone could
// not tell an old reply from a new one: after a switch of standard it is running again, and the
// late answer for the former standard would be shown as the current one. On the first call both
// pointers are null and the deletes do nothing.
void holderInfoFormLO::renewIndustryClients()
{
    delete m_fundIndustryHoldingHttp; // an answer still under way is abandoned with it
    delete m_fundIndustryConfigurationHttp;
    m_fundIndustryHoldingHttp = new LumoGetFundHoldIndustryCompanyListHttp(this);
    // A new client starts without the guard length, so it is set again at each renewal.
    m_fundIndustryHoldingHttp->setTimeout(g_replyGuardMs);
    connect(m_fundIndustryHoldingHttp, &LumoGetFundHoldIndustryCompanyListHttp::sendFundHoldIndustryCompanyListSignal,
            this, &holderInfoFormLO::setFundHoldIndustryCompanyListToSubSlot);
    m_fundIndustryConfigurationHttp = new LumoGetFundHoldIndustryAllLocationInfoHttp(this);
    m_fundIndustryConfigurationHttp->setTimeout(g_replyGuardMs);
    connect(m_fundIndustryConfigurationHttp,
            &LumoGetFundHoldIndustryAllLocationInfoHttp::sendFundHoldIndustryAllLocationInfoSignal, this,
            &holderInfoFormLO::setFundHoldIndustryAllLocationInfoToSubSlot);
}

// Sends both industry requests for the same standard and period, so that the two pages stay in
// step. Starting the guard timers is left to the caller.
void holderInfoFormLO::sendIndustryRequests(const QString &standard, const QString &reportDate)
{
    // Entry 1 of the product record is used as the code and entry 2 as the name;
    // openOtherProductTab takes the account from entry 0 and the type from entry 3.
    const QString code = m_productSecurity.value(1);
    const QString name = m_productSecurity.value(2);
    const QPair<QString, QString> previous = getPreDateAndPreHoldingData(reportDate);
    m_fundIndustryHoldingHttp->sendGetFundHoldIndustryCompanyListRequest(code, name, m_serviceStockCode, standard,
                                                                        reportDate, previous.first, previous.second,
                                                                        kCompanyTop);
    // The two requests differ in what they compare with. The company list gets the register date
    // and holding found by getPreDateAndPreHoldingData, while the allocation gets the preceding
    // report date itself.
    m_fundIndustryConfigurationHttp->sendGetFundHoldIndustryAllLocationInfoRequest(
        code, name, m_serviceStockCode, standard, reportDate, getLatestReportDate(reportDate), kAllocationTop);
}

// Asks again for both industry pages, although the signal comes from just one of them. The order
// counts: the pages go back to waiting, the old clients are dropped, and only then are the new
// requests sent. The base information is not requested again, since its request carries neither
// standard nor period.
void holderInfoFormLO::reFreshIndustryDatasSlot(QString sIndustryStandard, QString sReportDate)
{
    if (!m_fundIndustryHolding || !m_fundIndustryConfiguration)
        return;
    LOG_START("Param:%s,%s", sIndustryStandard.toUtf8().constData(), sReportDate.toUtf8().constData());
    m_fundIndustryHolding->reStartWaiting();
    m_fundIndustryConfiguration->reStartWaiting();
    renewIndustryClients();
    sendIndustryRequests(sIndustryStandard, sReportDate);
    // Starting a running timer begins the full interval anew: a switch 20 seconds into a 60-second
    // wait gives the new request 60 seconds, not 40.
    m_fundIndustryHoldingTimer->start(g_replyGuardMs);
    m_fundIndustryConfigurationTimer->start(g_replyGuardMs);
    LOG_END("%s", "");
}

// Follows the same steps as openFundProductTab with three other pages. These requests are sent
// once and have no refresh path, so their clients are kept and never renewed.
void holderInfoFormLO::openOtherProductTab()
{
    LOG_START("Param:%s", m_holderId.toUtf8().constData());
    ClickRecorder click(QStringLiteral("股东信息-基金以外产品信息"));
    stackedWidget->setCurrentIndex(1);
    setViewLooks(false);
    if (++m_productPageCounter > 1) {
        LOG_END("%s", "shown again");
        return;
    }

    stackedWidget->findChild<QPushButton *>(QStringLiteral("btnProductBaseInfo"))->setText(QStringLiteral("基本信息"));
    stackedWidget->findChild<QPushButton *>(QStringLiteral("btnProductNetWorthChart"))->setText(QStringLiteral("净值走势图"));
    stackedWidget->findChild<QPushButton *>(QStringLiteral("btnProductHolding"))->setText(QStringLiteral("持股情况"));

    if (!m_productBaseInfo) {
        m_productBaseInfo = new holderInfoFormLO_ProductBaseInfo;
        putIntoSection(QStringLiteral("widget_ProductBaseInfo"), m_productBaseInfo, 1);
    }
    if (!m_productNetWorthChart) {
        m_productNetWorthChart = new holderInfoFormLO_ProductNetWorthChart;
        putIntoSection(QStringLiteral("widget_ProductNetWorthChart"), m_productNetWorthChart, -1);
    }
    if (!m_productHolding) {
        m_productHolding = new holderInfoFormLO_ProductHolding;
        putIntoSection(QStringLiteral("widget_ProductHolding"), m_productHolding, -1);
    }
    connect(this, &holderInfoFormLO::sendProductBaseInfoSignal, m_productBaseInfo,
            &holderInfoFormLO_ProductBaseInfo::productBaseInfoReplySlot);
    connect(this, &holderInfoFormLO::sendProductNetWorthChartSignal, m_productNetWorthChart,
            &holderInfoFormLO_ProductNetWorthChart::productNetWorthChartReplySlot);
    connect(this, &holderInfoFormLO::sendProductHoldingSignal, m_productHolding,
            &holderInfoFormLO_ProductHolding::productHoldingReplySlot);

    m_productBaseInfoTimer = newGuardTimer(&holderInfoFormLO::orgProductBaseInfoReplyTimeoutSlot);
    m_productNetWorthTimer = newGuardTimer(&holderInfoFormLO::orgProductNetWorthChartReplyTimeoutSlot);
    m_productHoldingTimer = newGuardTimer(&holderInfoFormLO::orgProductHoldingReplyTimeoutSlot);
    // One client per request, although all three are of the same class. Each reply slot reads the
    // last failure of its own client, and a shared client would mix up the outcomes of the three.
    m_productBaseInfoHttp = new LumoProductInfoHttp(this);
    connect(m_productBaseInfoHttp, &LumoProductInfoHttp::sendProductBaseInfoDataSignal, this,
            &holderInfoFormLO::setProductBaseInfoDataToSub);
    m_productNetWorthHttp = new LumoProductInfoHttp(this);
    connect(m_productNetWorthHttp, &LumoProductInfoHttp::sendProductAxInfoDataSignal, this,
            &holderInfoFormLO::setProductNetWorthChartDataToSub);
    m_productHoldingHttp = new LumoProductInfoHttp(this);
    // Set before any of the requests below is sent, so that they all run with the guard's length.
    for (HttpApi *client : std::initializer_list<HttpApi *>{m_productBaseInfoHttp, m_productNetWorthHttp, m_productHoldingHttp})
        client->setTimeout(g_replyGuardMs);
    connect(m_productHoldingHttp, &LumoProductInfoHttp::sendProductHoldingDataSignal, this,
            &holderInfoFormLO::setProductHoldingDataToSub);

    const QString code = m_productSecurity.value(1);
    const QString account = m_productSecurity.value(0);
    const QString type = m_productSecurity.value(3);
    m_productBaseInfoHttp->sendGetProductInfoRequest(code, account, type, LumoProductInfoHttp::BaseInfoMode, QString(),
                                                     QString());
    m_productNetWorthHttp->sendGetProductInfoRequest(code, account, type, LumoProductInfoHttp::NetValueMode,
                                                     QStringLiteral("365"), QString());
    m_productHoldingHttp->sendGetProductInfoRequest(code, account, type, LumoProductInfoHttp::HoldingMode, QString(),
                                                    QString());
    m_productBaseInfoTimer->start(g_replyGuardMs);
    m_productNetWorthTimer->start(g_replyGuardMs);
    m_productHoldingTimer->start(g_replyGuardMs);
    LOG_END("%s", "");
}

// ---------------------------------------------------------------- replies

void holderInfoFormLO::setFundBaseInfoToSubSlot(QCOM_FundBaseInfoItem *item)
{
    // A stopped timer means the wait is over, and the page may already show the time-out. The
    // record belongs to this slot until it is handed to the page, so each early return has to
    // delete it.
    if (!m_fundBaseInfoTimer || !m_fundBaseInfoTimer->isActive()) {
        LOG_PROCESS("%s", "fund base information came too late");
        delete item;
        return;
    }
    // Stopped before the reply is examined, so that a failed reply ends the wait too and the
    // time-out slot cannot replace its reason later.
    m_fundBaseInfoTimer->stop();
    const QString failure = failureOf(m_fundBaseInfoHttp);
    if (!failure.isEmpty()) {
        delete item;
        m_fundBaseInfo->showServiceFailure(failure);
        return;
    }
    // The page must have the item before the signal, which carries no data and only tells the page
    // to show what it holds. From here on the item is no longer deleted in this slot.
    m_fundBaseInfo->setFundBaseInfo(item);
    emit sendFundBaseInfoToSubSignal();
}

// Takes the company reply, whose two rankings may hold the same records. On the early returns both
// lists therefore go to deleteRecords in one call.
void holderInfoFormLO::setFundHoldIndustryCompanyListToSubSlot(QString sBelongIndustryName, QString sImportanceDegree,
                                                               QList<QCOM_FundHoldCompanyInfoItem *> valueRankCompanyInfoList,
                                                               QList<QCOM_FundHoldCompanyInfoItem *> revenueRankCompanyInfoList)
{
    if (!m_fundIndustryHoldingTimer || !m_fundIndustryHoldingTimer->isActive()) {
        LOG_PROCESS("%s", "fund industry holdings came too late");
        deleteRecords(valueRankCompanyInfoList, revenueRankCompanyInfoList);
        return;
    }
    m_fundIndustryHoldingTimer->stop();
    const QString failure = failureOf(m_fundIndustryHoldingHttp);
    if (!failure.isEmpty()) {
        deleteRecords(valueRankCompanyInfoList, revenueRankCompanyInfoList);
        // A failed reply gives no usable industry name, so the button, empty until now on a first
        // load, gets a caption without one.
        btnFundIndustryHolding->setText(QStringLiteral("行业Top5"));
        m_fundIndustryHolding->showServiceFailure(failure);
        return;
    }
    // With the industry name "银行" the caption reads "持有 银行 行业Top5".
    btnFundIndustryHolding->setText(QStringLiteral("持有 ") + sBelongIndustryName + QStringLiteral(" 行业Top5"));
    // Both lists pass to the page, which deletes them when it is given new ones; they must not be
    // touched here afterwards.
    m_fundIndustryHolding->setIndustryHoldingParam(m_serviceStockCode, m_holderId, m_productSecurity.value(1),
                                                   m_productSecurity.value(2), sBelongIndustryName, sImportanceDegree,
                                                   valueRankCompanyInfoList, revenueRankCompanyInfoList);
    emit sendIndustryHoldingToSubSignal();
}

void holderInfoFormLO::setFundHoldIndustryAllLocationInfoToSubSlot(QString sCode, QString sName,
                                                                   QString sIndustryStandard, QString sReportDate,
                                                                   QCOM_FundHoldIndustryInfoItem *item,
                                                                   QList<QCOM_EachHoldIndustryInfoItem *> list)
{
    // This wait is separate from the one for the company list: either reply may come first, and
    // one page can show a failure while the other shows data.
    if (!m_fundIndustryConfigurationTimer || !m_fundIndustryConfigurationTimer->isActive()) {
        LOG_PROCESS("%s", "fund industry allocation came too late");
        delete item;
        deleteRecords(list);
        return;
    }
    m_fundIndustryConfigurationTimer->stop();
    const QString failure = failureOf(m_fundIndustryConfigurationHttp);
    if (!failure.isEmpty()) {
        delete item;
        // The summary item and the list are separate allocations, so both have to be freed on the
        // early returns.
        deleteRecords(list);
        m_fundIndustryConfiguration->showServiceFailure(failure);
        return;
    }
    m_fundIndustryConfiguration->setFundHoldIndustryInfo(sCode, sName, sIndustryStandard, sReportDate, item, list);
    emit sendIndustryConfigurationToSubSignal();
}

// Same contract as setFundBaseInfoToSubSlot: a late or failed reply is deleted here, a valid one
// goes to the page and is then announced.
void holderInfoFormLO::setProductBaseInfoDataToSub(QCOM_OrgProductInfoItem *orginfoItem)
{
    if (!m_productBaseInfoTimer || !m_productBaseInfoTimer->isActive()) {
        LOG_PROCESS("%s", "product base information came too late");
        delete orginfoItem;
        return;
    }
    m_productBaseInfoTimer->stop();
    const QString failure = failureOf(m_productBaseInfoHttp);
    if (!failure.isEmpty()) {
        delete orginfoItem;
        m_productBaseInfo->showServiceFailure(failure);
        return;
    }
    m_productBaseInfo->setProductBaseInfo(orginfoItem);
    emit sendProductBaseInfoSignal();
}

void holderInfoFormLO::setProductNetWorthChartDataToSub(QList<QCOM_OrgProductAxItem *> orgaxList)
{
    if (!m_productNetWorthTimer || !m_productNetWorthTimer->isActive()) {
        LOG_PROCESS("%s", "product net values came too late");
        // Deleting the list itself would leave its records behind, as it holds plain pointers.
        deleteRecords(orgaxList);
        return;
    }
    m_productNetWorthTimer->stop();
    const QString failure = failureOf(m_productNetWorthHttp);
    if (!failure.isEmpty()) {
        deleteRecords(orgaxList);
        m_productNetWorthChart->showServiceFailure(failure);
        return;
    }
    // An empty list without a failure counts as a valid reply and is passed on; what to show for
    // it is up to the page.
    m_productNetWorthChart->setProductNetWorthList(orgaxList);
    emit sendProductNetWorthChartSignal();
}

void holderInfoFormLO::setProductHoldingDataToSub(QList<QCOM_OrgProductPositionItem *> orgposList)
{
    if (!m_productHoldingTimer || !m_productHoldingTimer->isActive()) {
        LOG_PROCESS("%s", "product holdings came too late");
        deleteRecords(orgposList);
        return;
    }
    m_productHoldingTimer->stop();
    // Asked of the holding client, not of the other two, whose requests may still be under way or
    // have failed on their own.
    const QString failure = failureOf(m_productHoldingHttp);
    if (!failure.isEmpty()) {
        deleteRecords(orgposList);
        m_productHolding->showServiceFailure(failure);
        return;
    }
    m_productHolding->setProductHoldingList(orgposList);
    emit sendProductHoldingSignal();
}

// ---------------------------------------------------------------- time-outs

// A wait that ends without a reply says so: the service did not answer in time.
void holderInfoFormLO::fundBaseInfoReplyTimeoutSlot()
{
    // The timer repeats, so without this stop the failure would be shown again after each
    // interval. Stopping it also makes setFundBaseInfoToSubSlot discard a reply that comes later,
    // so the message stays in place.
    m_fundBaseInfoTimer->stop();
    m_fundBaseInfo->showServiceFailure(guardTimeoutText());
}

void holderInfoFormLO::fundIndustryHoldingReplyTimeoutSlot()
{
    m_fundIndustryHoldingTimer->stop();
    // The same caption as after a failed reply. Without it the button would stay blank when the
    // first request times out.
    btnFundIndustryHolding->setText(QStringLiteral("行业Top5"));
    m_fundIndustryHolding->showServiceFailure(guardTimeoutText());
}

// The client's own time-out has the same length, so its failure reply and this slot may fall close
// together. Whichever runs first stops the timer, and a reply coming second is dropped.
void holderInfoFormLO::fundIndustryConfigurationReplyTimeoutSlot()
{
    m_fundIndustryConfigurationTimer->stop();
    m_fundIndustryConfiguration->showServiceFailure(guardTimeoutText());
}

void holderInfoFormLO::orgProductBaseInfoReplyTimeoutSlot()
{
    m_productBaseInfoTimer->stop();
    m_productBaseInfo->showServiceFailure(guardTimeoutText());
}

void holderInfoFormLO::orgProductNetWorthChartReplyTimeoutSlot()
{
    m_productNetWorthTimer->stop();
    m_productNetWorthChart->showServiceFailure(guardTimeoutText());
}

// Ends the wait for the holdings only; the base information and net value pages keep their own
// timers and outcomes.
void holderInfoFormLO::orgProductHoldingReplyTimeoutSlot()
{
    m_productHoldingTimer->stop();
    m_productHolding->showServiceFailure(guardTimeoutText());
}
