#pragma once
// Small specialisations of standard widgets shared by the list pages.
#include <QComboBox>
#include <QItemDelegate>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>

// A table that announces when its vertical scroll bar reaches the bottom, so that a page can
// append its next block of rows, and shows a pointing hand over one link column.
class COMTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    COMTableWidget(int linkColumn, QWidget *parent = nullptr);
    explicit COMTableWidget(QWidget *parent = nullptr);
    void setHyperlinkColumn(int column);
    int hyperlinkColumn() const { return m_linkColumn; }

signals:
    void reachedBottom();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private slots:
    void onSliderChanged(int value);

private:
    int m_linkColumn = -1;
};

// A line edit that announces a left click. Read-only, it shows a text wider than the field cut
// with "…" at its end (the text itself stays whole), as a list cuts its cells, rather than
// scrolled to its end and cut anywhere at its start.
class COMLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit COMLineEdit(QWidget *parent = nullptr);
    // What the field shows of its text: the text, or its start and "…".
    QString shownText() const;
signals:
    // A left-button click on the field: pressed and released inside it, sent on the release.
    void LineEditClicked();
protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
private:
    bool m_pressed = false;
};

// A combo box that leaves the mouse wheel to the page around it. Closed, it shows its text
// whole, or its start and "…" where the text would run under the arrow.
class CComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CComboBox(QWidget *parent = nullptr);
    // What the closed box shows of its current text.
    QString shownText() const;
protected:
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// Shows numeric cells with group separators and a fixed number of decimals; the cells keep
// their plain number text, so sorting works on the data. Column 0 and "--" stay as they are.
class CTableWidgetSortItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CTableWidgetSortItemDelegate(int decimals, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The text painted for a cell of the given column.
    QString displayTextFor(const QString &cellText, int column) const;

private:
    int m_decimals;
};

// The text a table's cell shows: as its column's CTableWidgetSortItemDelegate paints it ("12.30"
// for a cell holding 12.3), else the cell's own text; `missing` where the cell has no item.
QString shownCellText(const QTableWidget *table, int row, int column, const QString &missing = QString());

// Keeps a cell's own text colour when the cell is selected.
class CCustomItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    CCustomItemDelegate();
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The style of a radio button placed in a list's choice column, its 14 x 14 indicator
// `leftMargin` pixels from the cell's left edge. The style sheet draws the indicator itself (a
// grey ring on white, a blue ring when checked), so an unchosen row shows its choice whatever the
// platform style and the cell's transparent background.
QString rowRadioButtonStyle(int leftMargin);

// The look and behaviour of a read-only list: no row numbers, whole-row single selection,
// no frame or focus, fixed header sections that cannot be clicked with the last one
// stretched, rows of 30 px under a 32-px header, no horizontal scroll bar.
void setupListTable(QTableWidget *table);
