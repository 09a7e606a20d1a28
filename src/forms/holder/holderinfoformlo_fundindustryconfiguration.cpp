/*
 * Draws a fund's industry allocation as a chart inside an embedded web page, with a summary line
 * above it and a notice in its place when there are no rows. Data and drawing are separate steps:
 * setFundHoldIndustryInfo stores the records, then fundIndustryConfigurationReplySlot ends the
 * wait and loads the chart page. Once that page reports itself loaded, the document's signal runs
 * buildLineChart, which reads the stored records. The records must therefore be handed over before
 * the reply slot runs. A failed reply skips the page load and shows its reason at once.
 */
#include "forms/holder/holderinfoformlo_fundindustryconfiguration.h"

#include "common/ChartPictureName.h"
#include "common/ChartScripts.h"
#include "common/Logger.h"
#include "common/ProductCharts.h"
#include "common/constants.h"
#include "app/dialogrunner.h"
#include "popForm/fundorgshareholdingdetailpopform.h"
#include "framer/waitingspinnerwidget.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

holderInfoFormLO_FundIndustryConfiguration::holderInfoFormLO_FundIndustryConfiguration(QWidget *parent)
    : QWidget(parent)
{
    // The order is fixed: doInit styles and hides widgets that are null until buildForm has
    // created them.
    buildForm();
    doInit();
}

// The widgets go with their parent, but the records and the document have no Qt parent and are
// deleted by hand.
holderInfoFormLO_FundIndustryConfiguration::~holderInfoFormLO_FundIndustryConfiguration()
{
    releaseData();
    delete m_document;
}

// Leaves a null item and an empty list rather than dangling pointers, so it may run again (a
// failure, then the destructor), and a later drawing takes the empty branch.
void holderInfoFormLO_FundIndustryConfiguration::releaseData()
{
    delete item;
    item = nullptr;
    qDeleteAll(list);
    list.clear();
}

void holderInfoFormLO_FundIndustryConfiguration::buildForm()
{
    setObjectName(QStringLiteral("holderInfoFormLO_FundIndustryConfiguration"));
    resize(876, 350);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(0);
    const QMargins im = inner->contentsMargins();
    inner->setContentsMargins(im.left(), im.top(), im.right(), 0);
    outer->addLayout(inner);

    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    top->setSpacing(0);
    const QMargins tm = top->contentsMargins();
    top->setContentsMargins(0, tm.top(), 0, tm.bottom());
    lblIndustryMateInfo = new QLabel(this);
    lblIndustryMateInfo->setObjectName(QStringLiteral("lblIndustryMateInfo"));
    lblIndustryMateInfo->setMinimumSize(500, 32);
    top->addWidget(lblIndustryMateInfo);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnHoldingDetail = new QToolButton(this);
    btnHoldingDetail->setObjectName(QStringLiteral("btnHoldingDetail"));
    btnHoldingDetail->setMinimumSize(100, 32);
    top->addWidget(btnHoldingDetail);
    inner->addLayout(top);

    auto *chart = new QVBoxLayout;
    chart->setObjectName(QStringLiteral("verticalLayout_3"));
    chart->setSpacing(0);
    axWidget = new WebAxWidget(this);
    axWidget->setObjectName(QStringLiteral("axWidget"));
    axWidget->setControl(QStringLiteral("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    // The line chart does nothing with the wheel; it scrolls the holder's card across it.
    axWidget->setWheelScrollsAround(true);
    chart->addWidget(axWidget);
    // Only the chart has a stretch factor, so it takes the spare height; the two notice labels
    // below keep their fixed 45 and 20 pixels.
    inner->addLayout(chart, 1);

    auto *empty = new QVBoxLayout;
    empty->setObjectName(QStringLiteral("verticalLayout_4"));
    lblNullImg = new QLabel(this);
    lblNullImg->setObjectName(QStringLiteral("lblNullImg"));
    lblNullImg->setFixedHeight(45);
    lblNullImg->setAlignment(Qt::AlignCenter);
    empty->addWidget(lblNullImg);
    lblTipText = new QLabel(this);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setFixedHeight(20);
    lblTipText->setAlignment(Qt::AlignCenter);
    empty->addWidget(lblTipText);
    inner->addLayout(empty);
    // Finds the on_btnHoldingDetail_ and on_axWidget_ slots by object name, so it must follow the
    // creation of the children. Renaming an object without its slot cuts the connection, and the
    // compiler does not notice.
    QMetaObject::connectSlotsByName(this);
}

void holderInfoFormLO_FundIndustryConfiguration::doInit()
{
    lblIndustryMateInfo->setStyleSheet(QSS_LABEL);
    lblIndustryMateInfo->setTextFormat(Qt::RichText);
    lblIndustryMateInfo->clear();
    btnHoldingDetail->setText(QStringLiteral("所有持股明细"));
    btnHoldingDetail->setStyleSheet(QSS_BUTTON_WHITE);
    btnHoldingDetail->setCursor(Qt::PointingHandCursor);
    lblNullImg->setPixmap(QPixmap(QStringLiteral("://images/iconNull.png")));
    lblTipText->setText(QStringLiteral("暂无数据"));
    lblTipText->setStyleSheet(QSS_LABEL_NO_BORDER);
    // Until the first reply only the spinner shows; buildLineChart or showServiceFailure later
    // decides which of these appear.
    for (QWidget *w : std::initializer_list<QWidget *>{lblIndustryMateInfo, btnHoldingDetail, axWidget, lblNullImg, lblTipText})
        w->hide();

    m_document = new Document;
    // A direct connection makes the emit an ordinary call: buildLineChart has finished before
    // on_axWidget_ProgressChange goes on to clear m_pageReady.
    connect(m_document, &Document::renderLineChart, this, &holderInfoFormLO_FundIndustryConfiguration::buildLineChart,
            Qt::DirectConnection);
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_spinner->start();
}

// Takes ownership without a double delete when old and new data overlap: holding A and B and given
// B and C, it deletes A alone.
void holderInfoFormLO_FundIndustryConfiguration::setFundHoldIndustryInfo(
    const QString &code, const QString &name, const QString &standard, const QString &date,
    QCOM_FundHoldIndustryInfoItem *newItem, const QList<QCOM_EachHoldIndustryInfoItem *> &newList)
{
    if (newItem != item)
        delete item;
    for (QCOM_EachHoldIndustryInfoItem *old : qAsConst(list))
        if (!newList.contains(old))
            delete old;
    securityCode = code;
    securityName = name;
    sIndustryStandard = standard;
    sReportDate = date;
    item = newItem;
    list = newList;
}

void holderInfoFormLO_FundIndustryConfiguration::reStartWaiting()
{
    m_spinner->start();
}

bool holderInfoFormLO_FundIndustryConfiguration::isWaiting() const
{
    return m_spinner->isSpinning();
}

// Cannot draw yet, because the script needs a loaded page. The flag is lowered before navigating,
// so progress of the new load draws nothing until its NavigateComplete has come.
void holderInfoFormLO_FundIndustryConfiguration::fundIndustryConfigurationReplySlot()
{
    m_spinner->stop();
    axWidget->show();
    m_pageReady = false;
    axWidget->navigate(chartPagePath(WEB_LINE_PAGE));
}

void holderInfoFormLO_FundIndustryConfiguration::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url);
    m_pageReady = true;
}

// Draws once for each completed navigation, when both numbers agree: 40 and 100 return early, 100
// and 100 draw. Clearing the flag keeps later progress reports from drawing again.
void holderInfoFormLO_FundIndustryConfiguration::on_axWidget_ProgressChange(int a, int b)
{
    if (a != b || !m_pageReady)
        return;
    emit m_document->renderLineChart();
    m_pageReady = false;
}

// The empty-data picture stays hidden, so a failure does not look like a fund without holdings.
void holderInfoFormLO_FundIndustryConfiguration::showServiceFailure(const QString &text)
{
    m_spinner->stop();
    releaseData();
    lblIndustryMateInfo->hide();
    btnHoldingDetail->hide();
    axWidget->hide();
    lblNullImg->hide();
    lblTipText->setText(text);
    lblTipText->show();
}

void holderInfoFormLO_FundIndustryConfiguration::buildLineChart()
{
    LOG_START("%s", "");
    // Puts the standard text back, since an earlier failure may have left its reason in this
    // label.
    lblTipText->setText(QStringLiteral("暂无数据"));
    if (list.isEmpty()) {
        lblIndustryMateInfo->hide();
        btnHoldingDetail->hide();
        axWidget->hide();
        lblTipText->show();
        lblNullImg->show();
        LOG_END("%s", "empty");
        return;
    }
    showAllIndustryInfo();
    btnHoldingDetail->show();
    lblTipText->hide();
    lblNullImg->hide();
    axWidget->show();
    // Rows may come without the company's own record; the industry name is then empty.
    const QJsonObject option = fundIndustryAllocationOption(list, item ? item->belongIndustryName : QString());
    // The script gets the control's height less 30, so a control 330 high yields 300. It is kept
    // for lastScript().
    m_lastScript = lineChartScript(chartJsonText(option), axWidget->height() - 30);
    axWidget->execScript(m_lastScript);
    axWidget->setPictureName(chartpicture::fileName(securityName + QStringLiteral(" 行业配置"), sReportDate));
    LOG_END("Return:%d", int(list.size()));
}

void holderInfoFormLO_FundIndustryConfiguration::showAllIndustryInfo()
{
    // A default record stands in for a null item, so the summary function can take a reference in
    // both cases.
    const QCOM_FundHoldIndustryInfoItem none;
    lblIndustryMateInfo->setText(fundIndustryAllocationSummary(item ? *item : none));
    lblIndustryMateInfo->show();
}

void holderInfoFormLO_FundIndustryConfiguration::on_btnHoldingDetail_clicked()
{
    // Every company the fund held in the report period (kind 1: one fund).
    auto *dialog = new fundOrgShareHoldingDetailPopForm(securityCode, securityName, sIndustryStandard, sReportDate, 1, this);
    runDialog(*dialog); // the pop-up deletes itself when closed
}
