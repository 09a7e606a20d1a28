#pragma once
// A table whose first N columns stay in place while the others scroll horizontally. A second
// table (the frozen table, a COMTableWidget) lies over the left edge of the viewport and shows
// only the first N columns; both tables hold every cell (a frozen cell's item lives in the
// frozen table with a copy in the widget, any other cell's item in the widget with a copy in
// the frozen table's hidden column), so both sort the same data into the same row order. Rows,
// row heights, frozen column widths, the vertical position, the sort order and the current row
// are kept in step. Like COMTableWidget it signals reachedBottom() when scrolled to the end and
// shows a pointing hand over its hyperlink column; cellClicked is emitted for clicks in the
// frozen part too.
//
// Callers use the operations below (not the QTableWidget ones of the same names) and set the
// frozen column count before the column count. Other pages may reuse the overlay for their own
// multi-period grids.
#include <QTableWidget>

class COMTableWidget;

class LumoFrozenColumnTableWidget : public QTableWidget
{
    Q_OBJECT
    Q_PROPERTY(int frozenColumns READ frozenColumns WRITE setFrozenColumns)
    Q_PROPERTY(int hyperlinkColumn READ hyperlinkColumn WRITE setHyperlinkColumn)
public:
    explicit LumoFrozenColumnTableWidget(QWidget *parent = nullptr);
    ~LumoFrozenColumnTableWidget() override;

    void setFrozenColumns(int columns);
    int frozenColumns() const { return m_frozenColumns; }
    void setHyperlinkColumn(int column);
    int hyperlinkColumn() const { return m_hyperlinkColumn; }
    // The overlay, for settings a page makes on it directly.
    COMTableWidget *frozenTableWidget() const { return m_frozen; }

    void setColumnCount(int columns);
    void setRowCount(int rows);
    void setHorizontalHeaderLabels(const QStringList &labels);
    void setSortingEnabled(bool enable);
    void setColumnWidth(int column, int width);
    // Takes ownership of item; the copy in the other table is made here.
    void setItem(int row, int column, QTableWidgetItem *item);
    QTableWidgetItem *item(int row, int column) const;
    void setCellWidget(int row, int column, QWidget *widget);
    QWidget *cellWidget(int row, int column) const;
    void selectRow(int row);
    // Both tables emptied (rows kept), as QTableWidget::clearContents.
    void clearContents();

    // The sum of the widths of the frozen columns.
    int frozenWidth() const;

signals:
    void reachedBottom();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private slots:
    void updateFrozenTableSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateFrozenTableSectionHeight(int logicalIndex, int oldSize, int newSize);
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);
    void frozenSortIndicatorChanged(int logicalIndex, Qt::SortOrder order);
    void sortIndicatorChanged(int logicalIndex, Qt::SortOrder order);
    void onVerticalSliderChanged(int value);

private:
    void initFrozenTable();
    void updateFrozenTableGeometry();

    int m_frozenColumns = 0;
    int m_hyperlinkColumn = -1;
    COMTableWidget *m_frozen = nullptr;
};
