/*
 * Shows how a fund company's holdings spread over industries, as a chart drawn by script in an
 * embedded web page. A request starts in the constructor or in searchConditionChangedSlot(); an
 * accepted reply is stored in m_summary and m_industries, and then the chart page is loaded.
 * Drawing waits for the page: on_axWidget_NavigateComplete() sets m_navigated, and
 * on_axWidget_ProgressChange() then fires the Document signal that runs buildLineChart(). The
 * guard timer marks the time in which a reply is accepted. An empty answer, a failure and a
 * timeout all end in showNoData().
 */
#include "orgholderinfoformlo_fundorgindustryallocation.h"

#include "InterfaceHttps/lumofundorgholdindustryallocationinfohttp.h"
#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/ChartPictureName.h"
#include "common/ChartScripts.h"
#include "common/DateHelpers.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "forms/orginfo/orginfokit.h"
#include "framer/waitingspinnerwidget.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"
#include "popForm/fundorgshareholdingdetailpopform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

orgHolderInfoFormLO_fundOrgIndustryAllocation::orgHolderInfoFormLO_fundOrgIndustryAllocation(
    const QString &code, const QString &name, const QString &industryStandard, const QString &reportDate,
    QWidget *parent)
    : QWidget(parent), m_code(code), m_name(name), m_industryStandard(industryStandard), m_reportDate(reportDate)
{
    LOG_START("Param:%s,%s,%s,%s", code.toUtf8().constData(), name.toUtf8().constData(),
              industryStandard.toUtf8().constData(), reportDate.toUtf8().constData());
    setObjectName(QStringLiteral("orgHolderInfoFormLO_fundOrgIndustryAllocation"));
    resize(530, 360);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    auto *top = new QHBoxLayout;
    lblIndustryMateInfo = new QLabel(this);
    lblIndustryMateInfo->setObjectName(QStringLiteral("lblIndustryMateInfo"));
    lblIndustryMateInfo->setTextFormat(Qt::RichText);
    lblIndustryMateInfo->setStyleSheet(QStringLiteral("color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                                       + QStringLiteral(";font-Family:'") + FONT_FAMILY
                                       + QStringLiteral("';border:1px #ff0000 solid;"));
    top->addWidget(lblIndustryMateInfo);
    top->addStretch();
    tBtnAllShareholdingDetail = new QToolButton(this);
    tBtnAllShareholdingDetail->setObjectName(QStringLiteral("tBtnAllShareholdingDetail"));
    tBtnAllShareholdingDetail->setText(QStringLiteral("机构所有持股明细"));
    tBtnAllShareholdingDetail->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tBtnAllShareholdingDetail->setMinimumHeight(32);
    tBtnAllShareholdingDetail->setStyleSheet(QSS_BUTTON_WHITE);
    tBtnAllShareholdingDetail->setCursor(Qt::PointingHandCursor);
    top->addWidget(tBtnAllShareholdingDetail);
    outer->addLayout(top);
    axWidget = new WebAxWidget(this);
    axWidget->setObjectName(QStringLiteral("axWidget"));
    axWidget->setControl(QStringLiteral("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    // The line chart does nothing with the wheel; it scrolls the institution's tab across it.
    axWidget->setWheelScrollsAround(true);
    axWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    outer->addWidget(axWidget, 1);
    lblNullImg = new QLabel(this);
    lblNullImg->setObjectName(QStringLiteral("lblNullImg"));
    lblNullImg->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    lblTipText = new QLabel(this);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblTipText->setStyleSheet(orginfo::greyLabelStyle());
    outer->addWidget(lblNullImg);
    outer->addWidget(lblTipText);
    // Sentence, button and chart stay hidden until a reply brings industries.
    lblIndustryMateInfo->hide();
    tBtnAllShareholdingDetail->hide();
    axWidget->hide();

    // Read once here, so the section keeps this company's code for all its later requests.
    m_stockCode = getSpecialRelationCode(g_appConfig->currentStockCode);
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &orgHolderInfoFormLO_fundOrgIndustryAllocation::replyTimeoutSlot);
    m_document = new Document(this);
    // The drawing step hangs on this signal of m_document, which on_axWidget_ProgressChange()
    // emits.
    connect(m_document, &Document::renderLineChart, this, &orgHolderInfoFormLO_fundOrgIndustryAllocation::buildLineChart);
    // Connects the on_axWidget_... and on_tBtnAllShareholdingDetail_... slots by object name. It
    // must come after the names are set; with a changed name the chart would no longer be drawn.
    QMetaObject::connectSlotsByName(this);

    sendIndustryAllocationRequest();
    m_spinner->start();
    orginfo::startGuard(m_timer);
    LOG_END("Return:");
}

// The list holds plain pointers that belong to this widget, so they are deleted by hand.
orgHolderInfoFormLO_fundOrgIndustryAllocation::~orgHolderInfoFormLO_fundOrgIndustryAllocation()
{
    qDeleteAll(m_industries);
}

bool orgHolderInfoFormLO_fundOrgIndustryAllocation::isWaiting() const { return m_timer->isActive(); }

// Emptying the list after qDeleteAll() matters: the pointers would otherwise dangle and be deleted
// again in the destructor.
void orgHolderInfoFormLO_fundOrgIndustryAllocation::clearData()
{
    m_summary = QCOM_FundHoldIndustryInfoItem();
    qDeleteAll(m_industries);
    m_industries.clear();
}

// Puts the section into its loading state and asks for the data of the current members, so callers
// must set the standard and the period first.
void orgHolderInfoFormLO_fundOrgIndustryAllocation::sendIndustryAllocationRequest()
{
    lblIndustryMateInfo->hide();
    tBtnAllShareholdingDetail->hide();
    axWidget->hide();
    // Both labels are shown but blank, which removes the picture and text of an earlier empty
    // result while the new answer is awaited.
    lblNullImg->clear();
    lblNullImg->show();
    lblTipText->setText(QString());
    lblTipText->show();
    // A new client for every request: the replies of an earlier one can no longer arrive,
    // so what is shown always answers the latest choice.
    if (m_client)
        m_client->deleteLater();
    m_client = new LumoFundOrgHoldIndustryAllocationInfoHttp(this);
    orginfo::guardClient(m_client);
    connect(m_client, &LumoFundOrgHoldIndustryAllocationInfoHttp::fundOrgIndustryAllocationInfoSignal, this,
            &orgHolderInfoFormLO_fundOrgIndustryAllocation::fundOrgIndustryAllocationInfoSlot);
    m_client->sendGetFundOrgHoldIndustryAllocationInfoRequest(m_code, m_name, m_stockCode, m_industryStandard,
                                                              m_reportDate, getLatestReportDate(m_reportDate), 10);
}

// Restarts the wait from zero, even if an earlier request is still open, and the new standard and
// period are stored before the request reads them.
void orgHolderInfoFormLO_fundOrgIndustryAllocation::searchConditionChangedSlot(QString industryStandard,
                                                                               QString reportDate)
{
    m_industryStandard = industryStandard;
    m_reportDate = reportDate;
    m_timer->stop();
    m_spinner->stop();
    m_spinner->start();
    orginfo::startGuard(m_timer);
    sendIndustryAllocationRequest();
}

// An empty failure text stands for a valid answer without industries; otherwise the text is the
// reason to show.
void orgHolderInfoFormLO_fundOrgIndustryAllocation::showNoData(const QString &failure)
{
    lblIndustryMateInfo->hide();
    tBtnAllShareholdingDetail->hide();
    axWidget->hide();
    orginfo::showEmptyState(lblNullImg, lblTipText, failure);
}

// Takes ownership of the item and of each list entry, on the rejecting path too.
void orgHolderInfoFormLO_fundOrgIndustryAllocation::fundOrgIndustryAllocationInfoSlot(
    QCOM_FundHoldIndustryInfoItem *item, QList<QCOM_EachHoldIndustryInfoItem *> list)
{
    std::unique_ptr<QCOM_FundHoldIndustryInfoItem> owned(item);
    // The first test drops a reply from a client that has been replaced, the second one that comes
    // after the timeout.
    if (sender() != m_client || !m_timer->isActive()) {
        qDeleteAll(list);
        return;
    }
    // The old entries must be freed before the list is overwritten, or nothing would point to them
    // any more.
    clearData();
    // A copy, because the item itself is deleted when the slot ends.
    m_summary = *item;
    m_industries = list;
    m_timer->stop();
    m_spinner->stop();
    if (m_industries.isEmpty()) {
        showNoData(orginfo::failureOf(m_client));
        return;
    }
    // The label is shown without text for now; buildLineChart() fills in the sentence once the
    // page has loaded.
    lblIndustryMateInfo->setText(QString());
    lblIndustryMateInfo->show();
    tBtnAllShareholdingDetail->show();
    axWidget->show();
    lblNullImg->hide();
    lblTipText->hide();
    // Cleared before navigating, so a mark left by an earlier load cannot start the drawing before
    // the new page is there.
    m_navigated = false;
    axWidget->navigate(chartPagePath(WEB_LINE_PAGE));
}

// Old data goes first, so a page that finishes loading later finds an empty list and shows no
// sentence.
void orgHolderInfoFormLO_fundOrgIndustryAllocation::replyTimeoutSlot()
{
    clearData();
    m_timer->stop();
    m_spinner->stop();
    showNoData(orginfo::guardTimeoutText());
}

void orgHolderInfoFormLO_fundOrgIndustryAllocation::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url)
    m_navigated = true;
}

void orgHolderInfoFormLO_fundOrgIndustryAllocation::on_axWidget_ProgressChange(int a, int b)
{
    // Progress of 50 out of 100 is ignored, and 100 out of 100 draws only after a completed
    // navigation. Resetting the flag below limits the drawing to once per navigation.
    if (a == b && m_navigated) {
        emit m_document->renderLineChart();
        m_navigated = false;
    }
}

void orgHolderInfoFormLO_fundOrgIndustryAllocation::buildLineChart()
{
    LOG_START("Param:%d", int(m_industries.size()));
    // The list may have been emptied by a timeout or a new reply since the page was requested.
    if (m_industries.isEmpty()) {
        lblIndustryMateInfo->hide();
        tBtnAllShareholdingDetail->hide();
    } else {
        showIndustryMateInfo();
    }
    // Kept so that lastChartJson() returns exactly the options given to the page.
    m_lastJson = chartJsonText(orginfo::allocationOption(m_industries, m_summary.belongIndustryName));
    // The script gets a height 30 pixels below the control's: a control of 300 gives 270.
    axWidget->execScript(lineChartScript(m_lastJson, axWidget->height() - 30));
    // Set again with each drawing because the period in the name can change between requests.
    axWidget->setPictureName(chartpicture::fileName(m_name + QStringLiteral(" 行业配置"), m_reportDate));
    LOG_END("Return:");
}

void orgHolderInfoFormLO_fundOrgIndustryAllocation::showIndustryMateInfo()
{
    lblIndustryMateInfo->setText(orginfo::industryMateSentence(m_summary, m_industryStandard));
    lblIndustryMateInfo->show();
    tBtnAllShareholdingDetail->show();
}

void orgHolderInfoFormLO_fundOrgIndustryAllocation::on_tBtnAllShareholdingDetail_clicked()
{
    LOG_START("Param:");
    // The dialog gets the standard and period of the latest request, so it matches the chart the
    // button belongs to.
    auto *dialog = new fundOrgShareHoldingDetailPopForm(m_code, m_name, m_industryStandard, m_reportDate, 2, this);
    runDialog(*dialog);
    LOG_END("Return:");
}
