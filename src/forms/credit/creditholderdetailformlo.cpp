/*
 * Builds one scrollable tab for the credit holders of a date and places it in the given tab
 * widget. openTab() derives the title from the date, and this title decides whether an open tab is
 * taken again or the constructor runs. The constructor nests background, scroll area and contents,
 * then puts the list page in the innermost widget; all of them hang in Qt's parent chain, so
 * deleting the frame frees the page too.
 */
#include "forms/credit/creditholderdetailformlo.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "forms/credit/creditholderdetail.h"
#include "framer/tabhost.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The line buttons at both ends of a bar get no length, so a bar shows its handle alone.
const QString kScrollArea = QStringLiteral(
    "QScrollArea{border:0px;background-color:white;}"
    "QScrollBar:vertical{background:white;width:12px;margin:0px;border:0px;}"
    "QScrollBar::handle:vertical{background:rgb(197,209,252);border:2px solid transparent;border-radius:5px;}"
    "QScrollBar::sub-line:vertical,QScrollBar::add-line:vertical{background:transparent;height:0px;}"
    "QScrollBar:horizontal{background:white;height:12px;margin:0px;border:0px;}"
    "QScrollBar::handle:horizontal{background:rgb(197,209,252);border:2px solid transparent;border-radius:5px;}"
    "QScrollBar::sub-line:horizontal,QScrollBar::add-line:horizontal{background:transparent;width:0px;}");

} // namespace

QString creditHolderDetailFormLO::tabTitle(const QString &date)
{
    return QStringLiteral("【") + date + QStringLiteral("期】 信用股东 ");
}

QWidget *creditHolderDetailFormLO::openTab(QTabWidget *tabs, const QString &date, const QString &belongsPlate)
{
    // A null tab widget is answered with null before anything is built.
    if (!tabs)
        return nullptr;
    const QString title = tabTitle(date);
    // The lambda captures locals by reference and so has to run before openTab() returns.
    QWidget *page = openOrReuseTab(tabs, title, [&] { return new creditHolderDetailFormLO(date, tabs, belongsPlate); });
    const int index = tabs->indexOf(page);
    // indexOf() gives -1 for a page that is not in the tab widget, null included.
    if (index >= 0)
        tabs->setTabToolTip(index, title);
    return page;
}

creditHolderDetailFormLO::creditHolderDetailFormLO(const QString &sAnalyzeDate, QTabWidget *tabWidget,
                                                   const QString &sBelongsPlate, QWidget *parent)
    : QWidget(parent), m_date(sAnalyzeDate), m_tabWidget(tabWidget), m_belongsPlate(sBelongsPlate)
{
    LOG_START("Param:%s", sAnalyzeDate.toUtf8().constData());
    setObjectName(QStringLiteral("creditHolderDetailFormLO"));
    resize(900, 485);
    setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setSpacing(0);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(background);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setWidgetResizable(true);
    area->setStyleSheet(kScrollArea);
    backgroundLayout->addWidget(area);
    // No parent yet: setWidget() below takes ownership.
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->resize(896, 481);
    auto *contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setSpacing(0);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    auto *widget = new QWidget(contents);
    widget->setObjectName(QStringLiteral("widget"));
    contentsLayout->addWidget(widget);
    area->setWidget(contents);

    m_page = new CreditHolderDetail(sAnalyzeDate, tabWidget, sBelongsPlate, widget);
    auto *pageLayout = new QHBoxLayout(widget);
    pageLayout->setContentsMargins(1, 1, 1, 1);
    pageLayout->addWidget(m_page);
    // The area stretches its contents to the viewport, so without this minimum the page could be
    // squeezed instead of scrolled. The height is the one the page has right after construction.
    widget->setMinimumHeight(m_page->height());
    LOG_END("%s", "");
}
