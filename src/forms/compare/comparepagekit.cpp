#include "forms/compare/comparepagekit.h"

#include "common/ChartScripts.h"
#include "common/constants.h"
#include "platform/webview/webaxwidget.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace comparepage {

namespace {

const QString kMissing = QStringLiteral("--");

const QString kScrollAreaStyle = QStringLiteral(
    "QScrollBar{background-color:white; width: 12px;border:0px;}QScrollBar::handle{background:rgb(197,209,252);"
    "border:2px solid transparent; border-radius:5px;}QScrollBar::handle:hover{background:rgb(197,209,252);}"
    "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}");

} // namespace

void buildTabFrame(QWidget *frame, const QString &formName, QWidget *page)
{
    frame->setObjectName(formName);
    frame->setWindowTitle(QStringLiteral("Form"));
    frame->resize(900, 485);
    auto *outer = new QVBoxLayout(frame);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(frame);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *margins = new QVBoxLayout(background);
    margins->setObjectName(QStringLiteral("verticalLayout_4"));
    margins->setSpacing(0);
    margins->setContentsMargins(10, 10, 10, 0);
    auto *inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(0);
    margins->addLayout(inner);
    auto *area = new QScrollArea(background);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 876, 471);
    auto *contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    contentsLayout->setSpacing(0);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    auto *host = new QWidget(contents);
    host->setObjectName(QStringLiteral("widget"));
    contentsLayout->addWidget(host);
    area->setWidget(contents);
    inner->addWidget(area);

    frame->setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    auto *hostLayout = new QHBoxLayout(host);
    hostLayout->addWidget(page);
    hostLayout->setContentsMargins(1, 1, 1, 1);
    // The scroll area scrolls when the tab is lower than the page.
    host->setMinimumHeight(page->height());
    host->setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
    area->setStyleSheet(kScrollAreaStyle);
}

QWidget *makeTypeChoice(QLabel **lblSelectType, QComboBox **cbxSelectType, QLabel **lblSelectDate)
{
    auto *choice = new QWidget;
    choice->setObjectName(QStringLiteral("widget_2"));
    choice->setFixedSize(265, 32);
    auto *type = new QLabel(QStringLiteral("选择类型"), choice);
    type->setObjectName(QStringLiteral("lblSelectType"));
    type->setGeometry(5, 0, 61, 32);
    auto *box = new QComboBox(choice);
    box->setObjectName(QStringLiteral("cbxSelectType"));
    box->setGeometry(70, 0, 101, 32);
    box->setStyleSheet(QSS_COMBO);
    box->setItemDelegate(new QStyledItemDelegate(box));
    auto *date = new QLabel(QStringLiteral("选择时间"), choice);
    date->setObjectName(QStringLiteral("lblSelectDate"));
    date->setGeometry(200, 0, 61, 32);
    for (QLabel *label : {type, date})
        label->setStyleSheet(QSS_LABEL);
    *lblSelectType = type;
    *cbxSelectType = box;
    *lblSelectDate = date;
    return choice;
}

void setUpPeriodTable(QTableWidget *t, const QStringList &headers)
{
    t->setColumnCount(headers.size());
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setSectionsClickable(false);
    t->horizontalHeader()->setDefaultSectionSize(10);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setFixedHeight(37);
    t->setAlternatingRowColors(true);
    // Selected rows keep their grey text.
    t->setStyleSheet(QSS_TABLE_VIEW);
    t->horizontalHeader()->setStyleSheet(QSS_HEADER_37);
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_37);
}

int wholeRowsHeight(int height)
{
    return 37 + 2 + 30 * ((height - 37) / 30);
}

void fitPeriodTable(QTableWidget *t, const QList<double> &shares)
{
    const int w = t->width();
    for (int c = 0; c < shares.size(); ++c)
        t->setColumnWidth(c, int(w * shares.at(c)));
    const int whole = wholeRowsHeight(t->height());
    if (whole != t->height())
        t->setGeometry(t->x(), t->y(), w, whole);
}

QTableWidgetItem *centredCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(int(Qt::AlignCenter));
    return item;
}

QTableWidgetItem *figureCell(const QString &text)
{
    if (text == kMissing)
        return centredCell(text);
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(int(Qt::AlignRight | Qt::AlignVCenter));
    item->setToolTip(text);
    return item;
}

QString hintStyle(bool red)
{
    return QStringLiteral("color:") + (red ? QStringLiteral("rgb(255,0,0)") : QStringLiteral("rgb(85,85,85)"))
        + QStringLiteral(";font-size:") + FONT_SIZE_SMALL + QStringLiteral(";font-Family:'") + FONT_FAMILY
        + QStringLiteral("';border:none;");
}

void loadLineChartPage(WebAxWidget *view)
{
    view->navigate(chartPagePath(WEB_LINE_PAGE));
}

} // namespace comparepage
