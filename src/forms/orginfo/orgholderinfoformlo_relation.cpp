/*
 * Draws the relation tree of one institution in an embedded web page. The tree needs both the
 * loaded page and the reply to the request, and these can come in either order. Both lead to
 * buildTreeChart, which draws from the member lists and hides the page while they hold no data, so
 * the later of the two produces the tree. A running m_timer means that the reply is awaited; a
 * failure, a timeout or a reply without relation data ends in showNoData.
 */
#include "orgholderinfoformlo_relation.h"

#include "InterfaceHttps/lumootherorginfohttp.h"
#include "common/ChartScripts.h"
#include "common/Logger.h"
#include "forms/orginfo/orginfokit.h"
#include "framer/waitingspinnerwidget.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"

#include <QLabel>
#include <QVBoxLayout>

orgHolderInfoFormLO_relation::orgHolderInfoFormLO_relation(const QString &code, const QString &name, QWidget *parent)
    : QWidget(parent), m_code(code), m_name(name)
{
    LOG_START("Param:%s,%s", code.toUtf8().constData(), name.toUtf8().constData());
    setObjectName(QStringLiteral("orgHolderInfoFormLO_relation"));
    resize(531, 320);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(layout->contentsMargins().left(), 3, 9, 3);
    axWidget = new WebAxWidget(this);
    axWidget->setObjectName(QStringLiteral("axWidget"));
    axWidget->setControl(QStringLiteral("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    axWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    // The tree stands in the tab's scrolling column: the wheel scrolls the column, Ctrl +
    // wheel zooms the tree (the chart page keeps the wheel alone from zooming).
    axWidget->setWheelScrollsAround(true);
    layout->addWidget(axWidget);
    lblNullImg = new QLabel(this);
    lblNullImg->setObjectName(QStringLiteral("lblNullImg"));
    lblNullImg->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    lblTipText = new QLabel(this);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblTipText->setStyleSheet(orginfo::greyLabelStyle());
    // No hint about upgrading a browser: the tree is drawn by the program's own web view.
    layout->addWidget(lblNullImg);
    layout->addWidget(lblTipText);

    m_spinner = new WaitingSpinnerWidget(this, true, false);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &orgHolderInfoFormLO_relation::replyTimeoutSlot);
    m_document = new Document(this);
    connect(m_document, &Document::renderForceChart, this, &orgHolderInfoFormLO_relation::buildTreeChart);
    m_client = new LumoOrgRelationInfoHttp(this);
    orginfo::guardClient(m_client);
    connect(m_client, &LumoOrgRelationInfoHttp::sendOrgRelationInfoSignal, this,
            &orgHolderInfoFormLO_relation::orgRelationInfoSlot);
    // Connects the on_axWidget_ slots by name, so axWidget must already exist under that object
    // name. It stands before showForceChart so that no signal of the page load is missed.
    QMetaObject::connectSlotsByName(this);

    showForceChart();
    // The page loads hidden, and the two blank labels hold its place until the reply decides what
    // is shown.
    axWidget->hide();
    lblNullImg->clear();
    lblNullImg->show();
    lblTipText->setText(QString());
    lblTipText->show();
    m_client->sendGetOrgRelationInfoRequest(m_code);
    m_spinner->start();
    orginfo::startGuard(m_timer);
    LOG_END("Return:");
}

orgHolderInfoFormLO_relation::~orgHolderInfoFormLO_relation() = default;

bool orgHolderInfoFormLO_relation::isWaiting() const { return m_timer->isActive(); }

void orgHolderInfoFormLO_relation::showForceChart()
{
    LOG_START("Param:");
    // Cleared for the new load, so that progress signals ahead of its NavigateComplete do not
    // draw.
    m_pageLoaded = false;
    axWidget->setDisplayAlerts(false);
    axWidget->navigate(chartPagePath(WEB_TREE_PAGE));
    LOG_END("Return:");
}

void orgHolderInfoFormLO_relation::showNoData(const QString &failure)
{
    axWidget->hide();
    orginfo::showEmptyState(lblNullImg, lblTipText, failure);
}

void orgHolderInfoFormLO_relation::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url)
    m_pageLoaded = true;
}

void orgHolderInfoFormLO_relation::on_axWidget_ProgressChange(int a, int b)
{
    // Equal values count as the end of loading only after NavigateComplete; clearing the flag
    // afterwards limits a load to one draw, however many equal pairs follow.
    if (a == b && m_pageLoaded) {
        buildTreeChart();
        m_pageLoaded = false;
    }
}

void orgHolderInfoFormLO_relation::orgRelationInfoSlot(QVariantList sharehdList, QVariantList seniorExecutiveInfoList,
                                                       QVariantList relationshipList)
{
    if (!m_timer->isActive())
        return;
    // Stored before the signal below is emitted, because buildTreeChart takes its data from the
    // members.
    m_holders = sharehdList;
    m_executives = seniorExecutiveInfoList;
    m_relations = relationshipList;
    m_timer->stop();
    m_spinner->stop();
    const QString failure = orginfo::failureOf(m_client);
    if (!failure.isEmpty()) {
        showNoData(failure);
    } else if (orginfo::hasRelationData(m_holders, m_executives, m_relations)) {
        axWidget->show();
        lblNullImg->hide();
        lblTipText->hide();
        // Within one thread this runs buildTreeChart before returning. If the page is still
        // loading, on_axWidget_ProgressChange draws again once it is done.
        emit m_document->renderForceChart();
    } else {
        showNoData();
    }
}

void orgHolderInfoFormLO_relation::replyTimeoutSlot()
{
    m_timer->stop();
    m_spinner->stop();
    // With the lists empty, a page load that ends later cannot bring the chart up in place of the
    // message.
    m_holders.clear();
    m_executives.clear();
    m_relations.clear();
    showNoData(orginfo::guardTimeoutText());
}

void orgHolderInfoFormLO_relation::buildTreeChart()
{
    // The page may finish before the reply. Only the page is hidden then and no message is set,
    // since the request can still be running; the text is left to showNoData.
    if (!orginfo::hasRelationData(m_holders, m_executives, m_relations)) {
        axWidget->hide();
        return;
    }
    axWidget->show();
    m_lastJson = chartJsonText(orginfo::relationTreeDocument(m_name, m_holders, m_executives, m_relations));
    // The script gets the height the widget has at the moment of drawing.
    axWidget->execScript(forceChartScript(m_lastJson, axWidget->height()));
}
