/*
 * Draws the net value lines in an embedded web page, which has to be loaded before it can take a
 * script. productNetWorthChartReplySlot starts the load, on_axWidget_NavigateComplete marks the
 * page as reached, and on_axWidget_ProgressChange, once loading is complete, emits the document's
 * signal that runs buildLineChart. The points must be set before the load starts, since the
 * drawing reads m_points later. With no points, or after a failed reply, a text takes the chart's
 * place.
 */
#include "forms/holder/holderinfoformlo_productnetworthchart.h"

#include "common/ChartPictureName.h"
#include "common/ChartScripts.h"
#include "common/Logger.h"
#include "common/ProductCharts.h"
#include "common/constants.h"
#include "framer/waitingspinnerwidget.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

holderInfoFormLO_ProductNetWorthChart::holderInfoFormLO_ProductNetWorthChart(QWidget *parent) : QWidget(parent)
{
    buildForm();
    doInit();
}

holderInfoFormLO_ProductNetWorthChart::~holderInfoFormLO_ProductNetWorthChart()
{
    qDeleteAll(m_points);
    // The document is created without a parent, so it has to be deleted here.
    delete m_document;
}

void holderInfoFormLO_ProductNetWorthChart::buildForm()
{
    setObjectName(QStringLiteral("holderInfoFormLO_ProductNetWorthChart"));
    resize(878, 240);
    setMinimumSize(876, 240);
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
    axWidget = new WebAxWidget(this);
    axWidget->setObjectName(QStringLiteral("axWidget"));
    axWidget->setControl(QStringLiteral("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    // The line chart does nothing with the wheel; it scrolls the holder's card across it.
    axWidget->setWheelScrollsAround(true);
    axWidget->setMinimumSize(876, 100);
    inner->addWidget(axWidget, 1);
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
    // Connects the two on_axWidget_ slots by object name, so it comes after the child is created
    // and named. Renaming the widget or a slot would break the link at run time, not at compile
    // time.
    QMetaObject::connectSlotsByName(this);
}

void holderInfoFormLO_ProductNetWorthChart::doInit()
{
    axWidget->hide();
    lblNullImg->setPixmap(QPixmap(QStringLiteral("://images/iconNull.png")));
    lblTipText->setText(QStringLiteral("暂无数据"));
    lblTipText->setStyleSheet(QSS_LABEL_NO_BORDER);
    lblNullImg->hide();
    lblTipText->hide();
    m_document = new Document;
    // The direct connection runs buildLineChart inside the emit, so the chart is drawn before
    // on_axWidget_ProgressChange clears m_pageReady.
    connect(m_document, &Document::renderLineChart, this, &holderInfoFormLO_ProductNetWorthChart::buildLineChart,
            Qt::DirectConnection);
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_spinner->start();
}

void holderInfoFormLO_ProductNetWorthChart::setProductNetWorthList(const QList<QCOM_OrgProductAxItem *> &points)
{
    // Points that are in both lists stay alive; an empty list frees them all.
    for (QCOM_OrgProductAxItem *old : qAsConst(m_points))
        if (!points.contains(old))
            delete old;
    m_points = points;
}

bool holderInfoFormLO_ProductNetWorthChart::isWaiting() const
{
    return m_spinner->isSpinning();
}

void holderInfoFormLO_ProductNetWorthChart::productNetWorthChartReplySlot()
{
    m_spinner->stop();
    axWidget->show();
    // Cleared before the load starts, so progress reported ahead of the next NavigateComplete
    // cannot draw.
    m_pageReady = false;
    axWidget->setProperty("DisplayAlerts", false);
    axWidget->navigate(chartPagePath(WEB_PRODUCT_POP_PAGE));
}

void holderInfoFormLO_ProductNetWorthChart::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url);
    m_pageReady = true;
}

void holderInfoFormLO_ProductNetWorthChart::on_axWidget_ProgressChange(int a, int b)
{
    // Equal numbers mean the load is done: 40 of 100 is ignored, 100 of 100 draws if the page was
    // reached. Clearing the flag afterwards keeps a repeated 100 of 100 from drawing again.
    if (a != b || !m_pageReady)
        return;
    emit m_document->renderLineChart();
    m_pageReady = false;
}

void holderInfoFormLO_ProductNetWorthChart::showServiceFailure(const QString &text)
{
    m_spinner->stop();
    setProductNetWorthList({});
    axWidget->hide();
    lblNullImg->hide();
    lblTipText->setText(text);
    lblTipText->show();
}

void holderInfoFormLO_ProductNetWorthChart::buildLineChart()
{
    LOG_START("%s", "");
    lblTipText->setText(QStringLiteral("暂无数据"));
    // Past this return there is at least one point, which first() and last() below rely on.
    if (m_points.isEmpty()) {
        axWidget->hide();
        lblTipText->show();
        lblNullImg->show();
        LOG_END("%s", "empty");
        return;
    }
    lblTipText->hide();
    lblNullImg->hide();
    axWidget->show();
    // The points become chart nodes, then JSON, then a script with a height 25 above the widget's,
    // so 215 gives 240.
    m_lastScript = lineChartScript(chartJsonText(productNetWorthNodes(m_points)), axWidget->height() + 25);
    axWidget->execScript(m_lastScript);
    // The points come newest first: the chart runs from the last to the first.
    axWidget->setPictureName(chartpicture::fileName(QStringLiteral("净值走势图"), m_points.last()->CHANGEDATE,
                                                    m_points.first()->CHANGEDATE));
    LOG_END("Return:%d", int(m_points.size()));
}
