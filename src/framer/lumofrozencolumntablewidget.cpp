/*
 * Two tables run as one: the widget itself scrolls, while m_frozen, a child laid over its left
 * edge, shows the leading columns. Items are stored in both, reads go to the table that shows the
 * column, and paired signal connections carry sizes, vertical position and sort order in both
 * directions. These exchanges come to rest because Qt headers and scroll bars send no change
 * signal for a value they already have. The overlay's place and size are worked out from the
 * widget's own headers, viewport and column widths.
 */
#include "framer/lumofrozencolumntablewidget.h"

#include "common/constants.h"
#include "framer/comwidgets.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

LumoFrozenColumnTableWidget::LumoFrozenColumnTableWidget(QWidget *parent) : QTableWidget(parent)
{
    // As a child of the widget the overlay is deleted with it. It must exist before
    // initFrozenTable() and the connections below use it.
    m_frozen = new COMTableWidget(-1, this);
    m_frozen->setObjectName(QStringLiteral("frozenTableWidget"));
    initFrozenTable();

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LumoFrozenColumnTableWidget::onVerticalSliderChanged);
    // Header sizes travel both ways. A row dragged from 30 to 40 sets 40 in the other table, whose
    // signal then asks for 40 here, which changes nothing and ends the round.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            &LumoFrozenColumnTableWidget::updateFrozenTableSectionWidth);
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            &LumoFrozenColumnTableWidget::updateFrozenTableSectionHeight);
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, this,
            &LumoFrozenColumnTableWidget::updateSectionWidth);
    connect(m_frozen->verticalHeader(), &QHeaderView::sectionResized, this,
            &LumoFrozenColumnTableWidget::updateSectionHeight);
    // Both tables scroll vertically by item, so the values mean rows and can be passed on
    // unchanged: with no rows hidden, 5 puts row 5 at the top of both.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // The two tables have models of their own: the clicked position is passed on by row and column.
    connect(this, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // Setting the current index does not emit clicked, so the two handlers cannot call each
        // other in turn.
        m_frozen->setCurrentIndex(m_frozen->model()->index(index.row(), index.column()));
    });
    connect(m_frozen, &QTableView::clicked, this, [this](const QModelIndex &index) {
        setCurrentIndex(model()->index(index.row(), index.column()));
    });
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &LumoFrozenColumnTableWidget::sortIndicatorChanged);
    connect(m_frozen->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &LumoFrozenColumnTableWidget::frozenSortIndicatorChanged);
    // Row and column numbers are the same in both tables, so the overlay's signal can be sent on
    // as the widget's own.
    connect(m_frozen, &QTableWidget::cellClicked, this, &QTableWidget::cellClicked);
}

LumoFrozenColumnTableWidget::~LumoFrozenColumnTableWidget() = default;

void LumoFrozenColumnTableWidget::initFrozenTable()
{
    // Keyboard focus stays with the widget, so cursor keys go through its moveCursor() and not
    // through the overlay's.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    QHeaderView *header = m_frozen->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_frozen->setSelectionMode(QAbstractItemView::SingleSelection);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setMouseTracking(true);
    m_frozen->setSortingEnabled(true);
    // The overlay is scrolled only through the widget's position. A bar of its own would also take
    // space from its viewport and leave it with fewer visible rows than the widget.
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A 3-pixel blue line marks the edge of the frozen part.
    m_frozen->setStyleSheet(
        QStringLiteral("QTableView{border:none;border-right:3px solid rgb(16,142,233);"
                       "selection-background-color:rgb(236,247,253);selection-color:rgb(85,85,85);color:rgb(85,85,85);"
                       "background-color:rgb(255,255,255);font-size:")
        + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
        + QStringLiteral("';}QScrollBar{background:transparent;width:8px;height:8px;}"
                         "QScrollBar::handle{background:rgb(197,209,252);border-radius:3px;}"));
    header->setStyleSheet(QSS_HEADER_37_BOLD);
    // The viewport and the overlay are siblings. The viewport has to lie below, or it would paint
    // over the frozen columns.
    viewport()->stackUnder(m_frozen);
    m_frozen->show();
    // Rows scroll per item (the bottom is reached exactly); columns per pixel, so that a column
    // comes out from under the overlay exactly as far as needed.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    m_frozen->setHorizontalScrollMode(ScrollPerItem);
    m_frozen->setVerticalScrollMode(ScrollPerItem);
    updateFrozenTableGeometry();
}

// Hidden columns add nothing, and the second bound covers a frozen count set before the columns
// exist or larger than their number. Two frozen columns of 80 and 120 give 200.
int LumoFrozenColumnTableWidget::frozenWidth() const
{
    int width = 0;
    for (int c = 0; c < m_frozenColumns && c < columnCount(); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    return width;
}

void LumoFrozenColumnTableWidget::updateFrozenTableGeometry()
{
    // Equal header heights make the first rows of both tables start at the same y.
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // The overlay starts right of the row header and inside the frame. Its height includes the
    // column header: a viewport of 300 under a header of 37 gives 337, which leaves the overlay
    // 300 for rows, as in the widget.
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
                          viewport()->height() + horizontalHeader()->height());
}

// Only the number is stored, with negative values taken as 0. Which columns the overlay shows and
// how wide it is are settled by the next setColumnCount(), hence the order of calls.
void LumoFrozenColumnTableWidget::setFrozenColumns(int columns)
{
    if (columns != m_frozenColumns)
        m_frozenColumns = qMax(0, columns);
}

void LumoFrozenColumnTableWidget::setHyperlinkColumn(int column)
{
    if (column == m_hyperlinkColumn)
        return;
    m_hyperlinkColumn = column;
    m_frozen->setHyperlinkColumn(column);
}

void LumoFrozenColumnTableWidget::setColumnCount(int columns)
{
    QTableWidget::setColumnCount(columns);
    m_frozen->setColumnCount(columns);
    // With 5 columns and 2 frozen, 0 and 1 are shown in the overlay and 2 to 4 are hidden. Columns
    // shown or hidden by an earlier call are set anew too.
    for (int c = 0; c < columns; ++c)
        m_frozen->setColumnHidden(c, c >= m_frozenColumns);
    updateFrozenTableGeometry();
}

void LumoFrozenColumnTableWidget::setRowCount(int rows)
{
    QTableWidget::setRowCount(rows);
    m_frozen->setRowCount(rows);
}

void LumoFrozenColumnTableWidget::setHorizontalHeaderLabels(const QStringList &labels)
{
    QTableWidget::setHorizontalHeaderLabels(labels);
    m_frozen->setHorizontalHeaderLabels(labels);
}

void LumoFrozenColumnTableWidget::setSortingEnabled(bool enable)
{
    QTableWidget::setSortingEnabled(enable);
    m_frozen->setSortingEnabled(enable);
}

void LumoFrozenColumnTableWidget::setColumnWidth(int column, int width)
{
    // A frozen column needs the same width in both tables, since the widget's copy beneath holds
    // the space that the overlay covers. The geometry comes last because frozenWidth() adds up the
    // widget's widths.
    if (column < m_frozenColumns) {
        m_frozen->setColumnWidth(column, width);
        QTableWidget::setColumnWidth(column, width);
        updateFrozenTableGeometry();
        return;
    }
    QTableWidget::setColumnWidth(column, width);
}

void LumoFrozenColumnTableWidget::setItem(int row, int column, QTableWidgetItem *item)
{
    // A null item is ignored, so the cell keeps what it had.
    if (!item)
        return;
    // The caller's item goes into the table that shows the column, so a pointer to it, or one from
    // item(), acts on the visible cell. The clone is made once, at this point: text, flags and
    // data should be complete before the call, as later changes to the item are not carried over
    // here.
    if (column < m_frozenColumns) {
        m_frozen->setItem(row, column, item);
        QTableWidget::setItem(row, column, item->clone());
        return;
    }
    QTableWidget::setItem(row, column, item);
    QTableWidgetItem *copy = item->clone();
    copy->setSizeHint(item->sizeHint());
    m_frozen->setItem(row, column, copy);
}

QTableWidgetItem *LumoFrozenColumnTableWidget::item(int row, int column) const
{
    // With one frozen column, item(3, 0) comes from the overlay and item(3, 1) from the widget.
    // The copies in the covered or hidden cells are not handed out.
    return column < m_frozenColumns ? m_frozen->item(row, column) : QTableWidget::item(row, column);
}

void LumoFrozenColumnTableWidget::setCellWidget(int row, int column, QWidget *widget)
{
    if (column < m_frozenColumns) {
        m_frozen->setCellWidget(row, column, widget);
        // The widget's covered cell gets an empty item in place of what it held; the cell widget
        // itself exists only in the overlay.
        QTableWidget::setItem(row, column, new QTableWidgetItem);
        return;
    }
    QTableWidget::setCellWidget(row, column, widget);
}

QWidget *LumoFrozenColumnTableWidget::cellWidget(int row, int column) const
{
    return column < m_frozenColumns ? m_frozen->cellWidget(row, column) : QTableWidget::cellWidget(row, column);
}

void LumoFrozenColumnTableWidget::selectRow(int row)
{
    // Both tables select the row, so the highlight runs across the frozen edge.
    QTableWidget::selectRow(row);
    m_frozen->selectRow(row);
}

void LumoFrozenColumnTableWidget::clearContents()
{
    QTableWidget::clearContents();
    m_frozen->clearContents();
}

void LumoFrozenColumnTableWidget::updateFrozenTableSectionWidth(int logicalIndex, int, int newSize)
{
    // Columns further right do not affect the overlay's width, so they need no new geometry.
    if (logicalIndex >= m_frozenColumns)
        return;
    m_frozen->setColumnWidth(logicalIndex, newSize);
    updateFrozenTableGeometry();
}

void LumoFrozenColumnTableWidget::updateFrozenTableSectionHeight(int logicalIndex, int, int newSize)
{
    m_frozen->setRowHeight(logicalIndex, newSize);
}

void LumoFrozenColumnTableWidget::updateSectionWidth(int logicalIndex, int, int newSize)
{
    if (logicalIndex < m_frozenColumns) {
        m_frozen->setColumnWidth(logicalIndex, newSize);
        QTableWidget::setColumnWidth(logicalIndex, newSize);
        updateFrozenTableGeometry();
        return;
    }
    QTableWidget::setColumnWidth(logicalIndex, newSize);
}

void LumoFrozenColumnTableWidget::updateSectionHeight(int logicalIndex, int, int newSize)
{
    setRowHeight(logicalIndex, newSize);
}

// A header whose indicator already shows the column and order does not signal again, so the
// exchange between the two headers stops after one pass.
void LumoFrozenColumnTableWidget::sortIndicatorChanged(int logicalIndex, Qt::SortOrder order)
{
    // Only one header shows the sort arrow: here the widget's, as the column belongs to the
    // scrolling part. For a frozen column the arrow is left to the slot below.
    if (logicalIndex >= m_frozenColumns) {
        m_frozen->horizontalHeader()->setSortIndicatorShown(false);
        horizontalHeader()->setSortIndicatorShown(true);
    }
    // The overlay has to follow the widget's order, or the two halves of a row would show
    // different records.
    m_frozen->sortItems(logicalIndex, order);
}

void LumoFrozenColumnTableWidget::frozenSortIndicatorChanged(int logicalIndex, Qt::SortOrder order)
{
    // A click on a frozen heading arrives here. The widget's arrow would lie under the overlay, so
    // it is switched off.
    if (logicalIndex < m_frozenColumns) {
        m_frozen->horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicatorShown(false);
    }
    sortItems(logicalIndex, order);
}

void LumoFrozenColumnTableWidget::onVerticalSliderChanged(int value)
{
    // This runs on a change of value, so resting at the bottom does not emit the signal again.
    if (value == verticalScrollBar()->maximum())
        emit reachedBottom();
}

void LumoFrozenColumnTableWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && m_hyperlinkColumn >= 0 && index.column() == m_hyperlinkColumn)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(Qt::ArrowCursor);
    QTableWidget::mouseMoveEvent(event);
}

void LumoFrozenColumnTableWidget::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so that the overlay is measured against the new layout.
    QTableWidget::resizeEvent(event);
    updateFrozenTableGeometry();
}

void LumoFrozenColumnTableWidget::updateGeometries()
{
    QTableWidget::updateGeometries();
    // Scroll bars coming or going change the viewport without resizing the table.
    if (m_frozen)
        updateFrozenTableGeometry();
}

void LumoFrozenColumnTableWidget::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Cells under the overlay are always in view: only the scrolling columns are brought in.
    if (index.column() > m_frozenColumns)
        QTableWidget::scrollTo(index, hint);
}

QModelIndex LumoFrozenColumnTableWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // This is the cell the cursor is about to move to, not the one it is on. An invalid index has
    // column -1 and fails the test below.
    const QModelIndex current = QTableWidget::moveCursor(cursorAction, modifiers);
    if (cursorAction == MoveLeft && current.column() > 0) {
        // A cell that would come to lie under the overlay is scrolled out from under it.
        int hidden = 0;
        // Widths are taken from the overlay, where the frozen columns are the ones shown.
        for (int c = 0; c < m_frozenColumns && c < m_frozen->columnCount(); ++c)
            hidden += m_frozen->columnWidth(c);
        // The x position is relative to the viewport, where the overlay covers 0 to hidden. With
        // hidden 200, left 150 and the bar at 300, the bar goes to 250 and the cell's left edge to
        // 200. For a target that is itself frozen the sum may fall below the bar's minimum, which
        // the bar clamps.
        const int left = visualRect(current).topLeft().x();
        if (left < hidden)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - hidden);
    }
    return current;
}
