/*
 * Supplies the parts from which the two comparison pages and their tabs are assembled. A tab calls
 * buildTabFrame with its finished page; a page builds its kit with pageLook and makeTypeChoice,
 * then calls openListArea, adds its own top row and calls closeListArea. The functions keep no
 * state between calls: widgets go back through structs or pointers, and each page stores those it
 * needs.
 */
#include "forms/compare/comparepagekit.h"

#include "common/constants.h"
#include "forms/tablecells.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace comparepage {

namespace {

// figureCell compares the whole text with this, so a text such as " --" with a space would count
// as a figure.
const QString kMissing = QStringLiteral("--");

const QString kScrollAreaStyle = QStringLiteral(
    "QScrollBar{background-color:white; width: 12px;border:0px;}QScrollBar::handle{background:rgb(197,209,252);"
    "border:2px solid transparent; border-radius:5px;}QScrollBar::handle:hover{background:rgb(197,209,252);}"
    "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}");

} // namespace

// The page should have its height before this call, because the height is read once below and
// later changes to it are not followed.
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
    // Lets the contents grow with the tab. Without it they would keep the fixed 876 x 471 set
    // below however large the window is.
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
    // The scroll area takes ownership of contents, which was made without a parent.
    area->setWidget(contents);
    inner->addWidget(area);

    // A QWidget rule reaches every widget below the frame. The host's own rule further down
    // therefore names #widget, so that it does not spread to the page.
    frame->setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    auto *hostLayout = new QHBoxLayout(host);
    // Adding the page to this layout makes it a child of host. With host's minimum height set from
    // it, a page 800 pixels high in a tab of 485 scrolls and is not squeezed.
    hostLayout->addWidget(page);
    hostLayout->setContentsMargins(1, 1, 1, 1);
    // The scroll area scrolls when the tab is lower than the page.
    host->setMinimumHeight(page->height());
    host->setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
    area->setStyleSheet(kScrollAreaStyle);
}

rangechart::Look pageLook(const QString &name, QWidget *typeChoice, bool priceChoice)
{
    rangechart::Look look(name, 898, 800);
    look.withLeading(typeChoice);
    return priceChoice ? look.withPrices() : look;
}

// The row made here has no parent until closeListArea puts it into the page's rows, so each call
// needs its closeListArea.
ListArea openListArea(QWidget *background)
{
    ListArea area;
    area.row = new QHBoxLayout;
    area.row->setObjectName(QStringLiteral("horizontalLayout_2"));
    area.row->setSpacing(0);
    area.row->setContentsMargins(5, 0, 5, 2);
    area.widget = new QWidget(background);
    area.widget->setObjectName(QStringLiteral("widget_5"));
    area.column = new QVBoxLayout(area.widget);
    area.column->setObjectName(QStringLiteral("verticalLayout_5"));
    area.column->setSpacing(6);
    area.column->setContentsMargins(5, 10, 5, 0);
    return area;
}

// The column fills from top to bottom in the order of the calls: whatever the page added since
// openListArea, then the table, then the bottom row. Anything a page adds to b.row afterwards
// lands right of the export button.
ListBottom closeListArea(const ListArea &area, QVBoxLayout *rows, bool selectAll, const QString &exportStyle)
{
    ListBottom b;
    b.table = new QTableWidget(area.widget);
    b.table->setObjectName(QStringLiteral("twCompareList"));
    area.column->addWidget(b.table);
    b.row = new QHBoxLayout;
    b.row->setObjectName(QStringLiteral("horizontalLayout_3"));
    b.row->setSpacing(0);
    b.row->setContentsMargins(0, 0, 0, 0);
    // The place keeps its fixed size even when it is empty. Without selectAll, b.selectAll stays
    // null and the caller must not use it.
    auto *left = new QWidget(area.widget);
    left->setObjectName(QStringLiteral("widget_3"));
    left->setFixedSize(300, 30);
    if (selectAll) {
        b.selectAll = new QCheckBox(left);
        b.selectAll->setObjectName(QStringLiteral("cbxSelectAll"));
        b.selectAll->setGeometry(0, 0, 200, 30);
    }
    b.progressBar = rangechart::exportProgress(area.widget);
    b.progressBar->setMaximumSize(200, 17);
    b.exportButton = rangechart::exportButton(area.widget, QSize(100, 32), exportStyle);
    b.exportButton->setLayoutDirection(Qt::RightToLeft);
    b.row->addWidget(left);
    b.row->addStretch(1);
    b.row->addWidget(b.progressBar);
    b.row->addSpacing(10);
    b.row->addWidget(b.exportButton);
    area.column->addLayout(b.row);
    area.row->addWidget(area.widget);
    // Here the row gets its owner; the stretch of 4 sets its share of the height against the other
    // rows.
    rows->addLayout(area.row, 4);
    return b;
}

// The three pointers must not be null, as they are written unchecked. The returned widget has no
// parent and belongs to whoever takes it.
QWidget *makeTypeChoice(QLabel **lblSelectType, QComboBox **cbxSelectType, QLabel **lblSelectDate)
{
    auto *choice = new QWidget;
    choice->setObjectName(QStringLiteral("widget_2"));
    // The children are placed by hand, so the width must cover them: the last label starts at 200
    // and is 61 wide, ending at 261 of 265.
    choice->setFixedSize(265, 32);
    auto *type = new QLabel(QStringLiteral("选择类型"), choice);
    type->setObjectName(QStringLiteral("lblSelectType"));
    type->setGeometry(5, 0, 61, 32);
    auto *box = new QComboBox(choice);
    box->setObjectName(QStringLiteral("cbxSelectType"));
    box->setGeometry(70, 0, 101, 32);
    box->setStyleSheet(QSS_COMBO);
    // With a styled delegate the drop-down entries follow the style sheet's item rules. The box is
    // its parent because setItemDelegate takes no ownership.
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
    // The columns must exist first, since setHorizontalHeaderLabels labels only existing ones.
    t->setColumnCount(headers.size());
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFrameShape(QFrame::NoFrame);
    // Without focus no cell gets a focus frame, and the keyboard does not move the selection.
    t->setFocusPolicy(Qt::NoFocus);
    // The user cannot drag the widths; they come from code. The default of 10 below only stands
    // until a page sets them.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setSectionsClickable(false);
    t->horizontalHeader()->setDefaultSectionSize(10);
    // The last column takes the width left over, so a page's list of widths has one entry fewer
    // than the table has columns.
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setFixedHeight(37);
    t->setAlternatingRowColors(true);
    // Selected rows keep their grey text.
    t->setStyleSheet(QSS_TABLE_VIEW);
    t->horizontalHeader()->setStyleSheet(QSS_HEADER_37);
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_37);
}

QTableWidgetItem *centredCell(const QString &text)
{
    return tablecells::textItem(text, Qt::AlignHCenter);
}

// The last argument turns the tool tip on, which helps where a narrow column cuts a long figure;
// "--" needs none.
QTableWidgetItem *figureCell(const QString &text)
{
    return text == kMissing ? centredCell(text) : tablecells::textItem(text, Qt::AlignRight, true);
}


} // namespace comparepage
