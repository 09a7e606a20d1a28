/*
 * Wraps the credit analysis page in a vertically scrolling frame. The constructor stores the tab
 * widget and the plate text before doInit() builds the nested widgets from the outside in, because
 * the page created near the end is given both. The page's own height then becomes the lower limit
 * of its holder, and that limit makes the scroll bar appear.
 */
#include "forms/credit/creditanalyzeformlo.h"

#include "DBSrc/dbburiedpoint.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/credit/creditanalyzeformlo_analyze.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kScrollArea = QStringLiteral(
    "QScrollArea{border:0px;background-color:white;}"
    "QScrollBar:vertical{background:white;width:12px;margin:0px;border:0px;}"
    "QScrollBar::handle:vertical{background:rgb(197,209,252);border:2px solid transparent;border-radius:5px;}"
    "QScrollBar::sub-line:vertical,QScrollBar::add-line:vertical{background:transparent;height:0px;}");

} // namespace

creditAnalyzeFormLO::creditAnalyzeFormLO(QTabWidget *tabWidget, const QString &sBelongsPlate, QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget), m_belongsPlate(sBelongsPlate)
{
    LOG_START("Param:%s", sBelongsPlate.toUtf8().constData());
    ClickRecorder record(QStringLiteral("信用分析"));
    doInit();
    LOG_END("%s", "");
}

void creditAnalyzeFormLO::doInit()
{
    setObjectName(QStringLiteral("creditAnalyzeFormLO"));
    setWindowTitle(QStringLiteral("Form"));
    resize(900, 485);
    setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(10, 10, 10, 0);
    auto *area = new QScrollArea(background);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the contents follow the size of the viewport, down to their minimum size. Without it
    // they would keep the 876 by 471 set below.
    area->setWidgetResizable(true);
    area->setStyleSheet(kScrollArea);
    backgroundLayout->addWidget(area);
    // Has no parent because setWidget() below hands it to the scroll area, which then owns it.
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->resize(876, 471);
    auto *contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setSpacing(0);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    auto *widget = new QWidget(contents);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
    contentsLayout->addWidget(widget);
    area->setWidget(contents);

    m_page = new creditAnalyzeFormLO_Analyze(m_tabWidget, m_belongsPlate, widget);
    auto *pageLayout = new QHBoxLayout(widget);
    pageLayout->setContentsMargins(1, 1, 1, 1);
    // The height read next is the one the page's constructor left, as the layout has not resized
    // the page yet. With a page 700 high, a viewport of 500 scrolls, while one of 900 stretches
    // the holder.
    pageLayout->addWidget(m_page);
    // The tab scrolls when it is lower than the page.
    widget->setMinimumHeight(m_page->height());
}
