/*
 * Wraps the comparison page in a scroll area so that it can be used in a low tab. The constructor
 * sets up the scroll area and its host widget, then doInit creates the page inside the host, which
 * therefore has to exist first.
 */
#include "forms/twoperiod/datecomparedetailformlo.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "forms/twoperiod/datecomparedetailformlo_contrast.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

dateCompareDetailFormLO::dateCompareDetailFormLO(const QString &dateP1, const QString &dateP2, QTabWidget *tabWidget,
                                                 const QString &groupId, QWidget *parent)
    : QWidget(parent), dateP1(dateP1), dateP2(dateP2), tabWidget(tabWidget), groupId(groupId)
{
    setObjectName(QStringLiteral("dateCompareDetailFormLO"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_host = new QWidget;
    m_host->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scroll->setWidget(m_host);
    layout->addWidget(scroll);
    doInit();
}

dateCompareDetailFormLO::~dateCompareDetailFormLO() = default;

void dateCompareDetailFormLO::doInit()
{
    LOG_START("Param:%s,%s,%s", dateP1.toUtf8().constData(), dateP2.toUtf8().constData(), groupId.toUtf8().constData());
    setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    m_page = new dateCompareDetailFormLO_contrast(dateP1, dateP2, tabWidget, groupId, m_host);
    auto *hostLayout = new QHBoxLayout(m_host);
    hostLayout->setContentsMargins(1, 1, 1, 1);
    hostLayout->addWidget(m_page);
    // The host follows the size of the scroll area, so it needs a lower limit: the height the page
    // gave itself when it was built. Below that the area scrolls instead of squeezing the page.
    m_host->setMinimumHeight(m_page->height());
    LOG_END("%s", "");
}
