/*
 * Draws the holder relation graph in an embedded web page through a chain of callbacks. Navigating
 * to the chart page ends in NavigateComplete, which sets m_pageLoaded; the next finished progress
 * report then sends the request to the feed, and the feed's signal brings the nodes and relations
 * to buildForceChart, which runs the chart script in the page. Picking another report period
 * reloads the page and so goes through the whole chain again. The script can only run in a loaded
 * page, which is why no data are requested earlier.
 */
#include "forms/overview/newholderinfoformlo_holderrelation.h"

#include "InterfaceHttps/holderrelationfeed.h"
#include "common/ChartScripts.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "framer/sectionform.h"
#include "platform/webview/webaxwidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kReportComboStyle =
    QStringLiteral("QComboBox{color:rgb(85,85,85);border:1px solid rgb(211,211,211);border-radius:5px;padding-left:5px;"
                   "font-size:14px;font-family:'")
    + FONT_FAMILY
    + QStringLiteral("';selection-background-color:rgb(16,142,233);}"
                     "QComboBox::drop-down{border:none;padding-right:4px;}"
                     "QComboBox::down-arrow{image:url(:/images/btnCbxDownArrowIcon.png);}"
                     "QComboBox QAbstractItemView{selection-color:rgb(16,142,233);selection-background-color:rgb(236,246,253);"
                     "outline:0px;border-radius:5px;border:1px solid rgb(215,215,215);background:transparent;}"
                     "QComboBox QAbstractItemView::item{min-height:28px;border-radius:5px;}"
                     "QComboBox QAbstractItemView::item:selected{background-color:rgb(236,246,253);}")
    + QSS_VSCROLL_THIN;

} // namespace

newHolderInfoFormLO_HolderRelation::newHolderInfoFormLO_HolderRelation(const QString &date, QWidget *parent)
    : QWidget(parent), m_period(date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    setObjectName(QStringLiteral("newHolderInfoFormLO_HolderRelation"));
    resize(900, 470);
    QVBoxLayout *column = addSectionBackground(this);
    // The layout's parent widget is the section background; the controls are made its children so
    // that they are drawn on it and deleted with it.
    QWidget *background = column->parentWidget();

    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->setContentsMargins(30, 8, 9, 9);
    lblReport = new QLabel(QStringLiteral("数据来源："), background);
    lblReport->setObjectName(QStringLiteral("lblReport"));
    lblReport->setFixedSize(80, 32);
    lblReport->setStyleSheet(QStringLiteral("color:rgb(85,85,85);font-size:14px;border:none;font-family:'") + FONT_FAMILY
                             + QStringLiteral("';"));
    cbxReport = new QComboBox(background);
    cbxReport->setObjectName(QStringLiteral("cbxReport"));
    cbxReport->setFixedSize(70, 32);
    cbxReport->setStyleSheet(kReportComboStyle);
    applyComboPopupStyle(cbxReport);
    top->addWidget(lblReport);
    top->addWidget(cbxReport);
    top->addStretch();
    // The stretches 1, 8 and 1 give the graph about eight tenths of the free height, with the
    // period row above and the source note below.
    column->addLayout(top, 1);

    axWidget = new WebAxWidget(background);
    axWidget->setObjectName(QStringLiteral("axWidget"));
    axWidget->setControl(QStringLiteral("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    // The graph stands in the overview's scrolling column: the wheel scrolls the column, Ctrl +
    // wheel zooms the graph (the chart page keeps the wheel alone from zooming).
    axWidget->setWheelScrollsAround(true);
    column->addWidget(axWidget, 8);

    auto *bottom = new QHBoxLayout;
    lblInfo = new QLabel(background);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setFixedSize(400, 30);
    lblInfo->setStyleSheet(QStringLiteral("color:rgb(255,0,0);font-size:12px;border:none;font-family:'") + FONT_FAMILY
                           + QStringLiteral("';"));
    bottom->addWidget(lblInfo);
    bottom->addStretch();
    column->addLayout(bottom, 1);

    // The item data is the report period the service receives.
    cbxReport->addItem(QStringLiteral("年报"), QStringLiteral("Q4"));
    // The box starts on its first entry, so the first request after a page load carries "Q4" until
    // the user picks another.
    cbxReport->addItem(QStringLiteral("三季报"), QStringLiteral("Q3"));
    cbxReport->addItem(QStringLiteral("半年报"), QStringLiteral("Q2"));
    cbxReport->addItem(QStringLiteral("一季报"), QStringLiteral("Q1"));
    cbxReport->setCurrentIndex(0);

    // The feed is a child of the section and goes with it, so the destructor has nothing to do. It
    // is given the period here, before any page load can lead to a request.
    m_feed = new HolderRelationFeed(this);
    m_feed->setPeriod(m_period);
    connect(m_feed, &HolderRelationFeed::sendHolderRelationDataSignal, this,
            &newHolderInfoFormLO_HolderRelation::buildForceChart);
    // Links the two on_axWidget_ slots, which needs axWidget to exist under exactly that object
    // name.
    QMetaObject::connectSlotsByName(this);
    // Connected after the items exist, so filling the combo loads nothing.
    connect(cbxReport, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &newHolderInfoFormLO_HolderRelation::reShowForceChart);
    LOG_END("Return:");
}

newHolderInfoFormLO_HolderRelation::~newHolderInfoFormLO_HolderRelation() = default;

QString newHolderInfoFormLO_HolderRelation::getAnalyzeDate() const { return m_period; }

// The date is held twice, here and in the feed, and both must change together. Nothing is redrawn
// by this call: the graph of the former date stays until the chart page is loaded again.
void newHolderInfoFormLO_HolderRelation::setAnalyzeDate(const QString &date)
{
    m_period = date;
    m_feed->setPeriod(date);
}

void newHolderInfoFormLO_HolderRelation::loadForceChartPage()
{
    axWidget->navigate(chartPagePath(WEB_FORCE_PAGE));
}

void newHolderInfoFormLO_HolderRelation::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url)
    m_pageLoaded = true;
}

void newHolderInfoFormLO_HolderRelation::on_axWidget_ProgressChange(int a, int b)
{
    // Equal values mean the progress has reached its end. Such reports can come more than once, or
    // before the navigation is complete; the flag lets one through per navigation, and clearing it
    // keeps later ones from requesting the same graph again.
    if (a == b && m_pageLoaded) {
        showForceChart();
        m_pageLoaded = false;
    }
}

void newHolderInfoFormLO_HolderRelation::reShowForceChart()
{
    // A reload rather than a direct request: the new graph starts in a fresh page, and currentData
    // is read only once that page is ready.
    loadForceChartPage();
}

void newHolderInfoFormLO_HolderRelation::showForceChart()
{
    LOG_START("Param:%s", m_period.toUtf8().constData());
    // Only the report period is passed; the register date is already in the feed. The answer comes
    // back through the connected signal.
    m_feed->request(cbxReport->currentData().toString());
    LOG_END("Return:");
}

// Takes over the nodes and relations and deletes them, so no other slot may be connected to the
// feed's signal and keep or free the same pointers.
void newHolderInfoFormLO_HolderRelation::buildForceChart(QList<QCOM_NodeListInfo *> nodeList,
                                                         QList<QCOM_RelationListInfo *> relationList,
                                                         QString sStartDate)
{
    LOG_START("Param:%d,%d", int(nodeList.size()), int(relationList.size()));
    lblInfo->setText(relationchart::sourceNote(sStartDate));
    // The JSON text must be complete before the two deletions below; after them the script works
    // on the text alone.
    const QString json = chartJsonText(relationchart::forceChartData(nodeList, relationList));
    qDeleteAll(nodeList);
    qDeleteAll(relationList);
    // The chart height comes from the whole section, not the web view: at the initial height of
    // 470 the script gets 440. It is fixed at drawing time, and a later resize does not run the
    // script again from here.
    axWidget->execScript(forceChartScript(json, height() - 30));
    LOG_END("Return:");
}
