/*
 * Builds the frame of a multi-period tab in two steps. The constructor nests a host widget inside
 * a resizable scroll area, then doInit creates the plain or linked list page by the flag and lays
 * it into that host. The page runs its first search in its own constructor, so its grids already
 * exist when it is put in place.
 */
#include "forms/multiperiod/holdermultidatecompareformlo.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "forms/multiperiod/holdermultidatecompareformlo_comparelist.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

MultiDateCompareFrame::MultiDateCompareFrame(bool linked, const QStringList &dates, QTabWidget *tabWidget,
                                             const QString &groupId)
    : QWidget(nullptr), dateList(dates), tabWidget(tabWidget), groupId(groupId)
{
    setObjectName(linked ? QStringLiteral("holderMultiDateCompareLinkFormLo") : QStringLiteral("holderMultiDateCompareFormLo"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    contentsLayout->setSpacing(0);
    wCompareList = new QWidget(contents);
    wCompareList->setObjectName(QStringLiteral("wCompareList"));
    contentsLayout->addWidget(wCompareList);
    scroll->setWidget(contents);
    layout->addWidget(scroll);
    // Must come last: doInit styles wCompareList and lays the page into it, so the host has to
    // exist by now.
    doInit(linked);
}

MultiDateCompareFrame::~MultiDateCompareFrame() = default;

void MultiDateCompareFrame::doInit(bool linked)
{
    LOG_START("Param:%d,%s,%s", int(linked), dateList.join(QLatin1Char(',')).toUtf8().constData(),
              groupId.toUtf8().constData());
    setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    wCompareList->setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
    if (linked)
        m_page = new holderMultiDateCompareLinkFormLo_CompareList(dateList, tabWidget, groupId);
    else
        m_page = new holderMultiDateCompareFormLo_CompareList(dateList, tabWidget, groupId);
    auto *hostLayout = new QHBoxLayout(wCompareList);
    hostLayout->setContentsMargins(1, 1, 1, 1);
    hostLayout->addWidget(m_page);
    // The scroll area resizes its contents to the tab, so without a minimum the page would be
    // squeezed instead of scrolled. The height is the one the page gives itself in buildForm, 420.
    wCompareList->setMinimumHeight(m_page->height());
    LOG_END("%s", "");
}
