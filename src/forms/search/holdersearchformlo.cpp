/*
 * Nests the inquiry page in layouts inside a vertical scroll area and passes refresh requests on
 * to it. All widgets are created once during construction, from the outer background inwards, and
 * Qt's parent chain then owns them. A refresh signal emitted on this widget reaches its own slot,
 * which has the page search again.
 */
#include "forms/search/holdersearchformlo.h"

#include "DBSrc/dbburiedpoint.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/search/holdersearchformlo_search.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

holderSearchFormLO::holderSearchFormLO(QTabWidget *tabWidget, QWidget *parent) : QWidget(parent), m_tabWidget(tabWidget)
{
    LOG_START("%s", "");
    ClickRecorder record(QStringLiteral("股东信息查询"));
    setObjectName(QStringLiteral("holderSearchFormLO"));
    resize(900, 485);
    doInit();
    LOG_END("%s", "");
}

void holderSearchFormLO::doInit()
{
    // Set on the outer widget, so it cascades to the children unless they carry a style of their
    // own, as the scroll area does.
    setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    layout->addWidget(background);
    auto *backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    auto *scrollArea = new QScrollArea(background);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setStyleSheet(QSS_VSCROLL_WHITE);
    backgroundLayout->addWidget(scrollArea);
    // Created without a parent because setWidget below takes ownership of it.
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->resize(895, 480);
    auto *contentLayout = new QVBoxLayout(contents);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    wSearchList = new QWidget(contents);
    wSearchList->setObjectName(QStringLiteral("wSearchList"));
    // With stretch 4 against the spacer's 0, the list area receives the spare height.
    contentLayout->addWidget(wSearchList, 4);
    contentLayout->addStretch(0);
    scrollArea->setWidget(contents);

    m_page = new holderSearchFormLO_Search(m_tabWidget, wSearchList);
    auto *pageLayout = new QHBoxLayout(wSearchList);
    pageLayout->setContentsMargins(1, 1, 1, 1);
    pageLayout->addWidget(m_page);
    // The scroll area scrolls when the tab is lower than the page.
    wSearchList->setMinimumHeight(m_page->height());
    connect(this, &holderSearchFormLO::doRefreshHolderListSignal, this, &holderSearchFormLO::refreshHolderListSlot);
}

// The page needs no null check, as doInit creates it before the signal is connected.
void holderSearchFormLO::refreshHolderListSlot()
{
    m_page->doSearch();
}
