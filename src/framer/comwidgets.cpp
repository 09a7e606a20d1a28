/*
 * Adds small behaviours to Qt's table, line edit, combo box and item delegates by overriding event
 * and paint handlers. The line edit and the combo box share one pattern: a local helper measures
 * the room the style leaves for text, shownText() elides to that room, and paintEvent() draws the
 * result, while the stored text stays whole. The number delegate likewise changes what is painted
 * and not the data, and shownCellText() asks it for the same string. Two functions at the end set
 * up a list table and the style sheet of a row's radio button.
 */
#include "framer/comwidgets.h"

#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QScrollBar>
#include <QWheelEvent>

COMTableWidget::COMTableWidget(int linkColumn, QWidget *parent) : QTableWidget(parent), m_linkColumn(linkColumn)
{
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &COMTableWidget::onSliderChanged);
}

// Passes -1, which mouseMoveEvent() tests for, so the table starts without a link column.
COMTableWidget::COMTableWidget(QWidget *parent) : COMTableWidget(-1, parent) {}

void COMTableWidget::setHyperlinkColumn(int column) { m_linkColumn = column; }

// Appending rows raises the maximum, so the signal can come again once the new end is reached.
void COMTableWidget::onSliderChanged(int value)
{
    if (value == verticalScrollBar()->maximum())
        emit reachedBottom();
}

// Sets the arrow again over other cells and over empty space, where indexAt() gives an invalid
// index, so the hand does not stay behind. The event is not passed to QTableWidget, so its own
// drag handling does not run.
void COMTableWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!model())
        return;
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && m_linkColumn >= 0 && index.column() == m_linkColumn)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(Qt::ArrowCursor);
}

COMLineEdit::COMLineEdit(QWidget *parent) : QLineEdit(parent) {}

// The click ends with the release: whatever it opens (a popup list) opens with the button
// already up, so the release cannot land on it as a click outside that closes it again.
void COMLineEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLineEdit::mousePressEvent(event);
}

// The click is judged before m_pressed is cleared, and a release outside clears the flag too, so a
// drag out of the field neither counts as a click nor carries over to a later release. The signal
// goes last, after QLineEdit has finished with the release, since a receiver may open a popup.
void COMLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    const bool left = event->button() == Qt::LeftButton;
    const bool clicked = left && m_pressed && rect().contains(event->pos());
    if (left)
        m_pressed = false;
    QLineEdit::mouseReleaseEvent(event);
    if (clicked)
        emit LineEditClicked();
}

namespace {
// The room a line edit gives its text: its contents less the text margins and the two pixels
// QLineEdit keeps on either side.
QRect textRoom(const QLineEdit *edit, QStyleOptionFrame *panel)
{
    // With contents 100 pixels wide and no text margins, 96 remain for the text.
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, panel, edit);
    return contents.marginsRemoved(edit->textMargins()).adjusted(2, 0, -2, 0);
}
} // namespace

// An editable field returns its whole text, because cursor and scrolling need QLineEdit's own
// painting. qMax keeps the width from going negative in a field narrower than its margins.
QString COMLineEdit::shownText() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    if (!isReadOnly())
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, textRoom(this, &panel).width()));
}

void COMLineEdit::paintEvent(QPaintEvent *event)
{
    const QString shown = shownText();
    // Equal strings mean that nothing was cut. Otherwise the panel is drawn through the style, so
    // that a style sheet's frame and background remain, and then the shortened text without cursor
    // or selection.
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(textRoom(this, &panel), int(Qt::AlignLeft | Qt::AlignVCenter), shown);
}

CComboBox::CComboBox(QWidget *parent) : QComboBox(parent) {}

void CComboBox::wheelEvent(QWheelEvent *event) { event->ignore(); }

namespace {
// The room the closed box's style gives its text: the edit field, ending before the arrow (a
// style sheet's drop-down may stand over the field), less the pixel the label keeps either side.
int comboTextRoom(const QComboBox *box, const QStyleOptionComboBox &option)
{
    QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    // The field is shortened only when the arrow starts inside it. A field from 0 to 99 with an
    // arrow at 90 ends at 89, is 90 wide and leaves 88 for the text.
    if (arrow.isValid() && arrow.left() > field.left() && arrow.left() <= field.right())
        field.setRight(arrow.left() - 1);
    return qMax(0, field.width() - 2);
}
} // namespace

QString CComboBox::shownText() const
{
    if (isEditable())
        return currentText();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (currentIndex() < 0 && !placeholderText().isEmpty())
        option.currentText = placeholderText();
    // An icon takes its width plus 4 pixels from the text, so a 16-pixel icon costs 20.
    const int room = comboTextRoom(this, option) - (option.currentIcon.isNull() ? 0 : iconSize().width() + 4);
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, qMax(0, room));
}

void CComboBox::paintEvent(QPaintEvent *event)
{
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // As QComboBox paints itself, with the text cut to its room.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty())
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    // initStyleOption() filled in the whole text, so the cut one has to replace it after that call
    // and before the label is drawn.
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

CTableWidgetSortItemDelegate::CTableWidgetSortItemDelegate(int decimals, QObject *parent)
    : QStyledItemDelegate(parent), m_decimals(decimals)
{
}

QString CTableWidgetSortItemDelegate::displayTextFor(const QString &cellText, int column) const
{
    if (column == 0 || cellText == QLatin1String("--"))
        return cellText;
    return formatThousands(cellText, m_decimals);
}

// A column without a delegate of this class makes the cast null, and the plain text is returned.
// Only a delegate set on the column counts, not one set on the whole table or on a row.
QString shownCellText(const QTableWidget *table, int row, int column, const QString &missing)
{
    const QTableWidgetItem *item = table->item(row, column);
    if (!item)
        return missing;
    const auto *shown = qobject_cast<const CTableWidgetSortItemDelegate *>(table->itemDelegateForColumn(column));
    return shown ? shown->displayTextFor(item->text(), column) : item->text();
}

void CTableWidgetSortItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.state &= ~QStyle::State_HasFocus;
    if (index.column() == 0) {
        QStyledItemDelegate::paint(painter, opt, index);
        return;
    }
    // Drawn through the style directly, because QStyledItemDelegate::paint() would run
    // initStyleOption() again and overwrite the formatted text with the cell's own.
    opt.text = displayTextFor(index.data(Qt::DisplayRole).toString(), index.column());
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

// Has no parent, and a view does not take ownership of its delegate, so the creator must keep it
// alive while it is in use.
CCustomItemDelegate::CCustomItemDelegate() : QItemDelegate(nullptr) {}

// QItemDelegate draws a selected cell's text with the HighlightedText role, so the cell's
// foreground is copied there. That foreground may be stored as a colour, a brush or something
// convertible to a colour.
void CCustomItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    const QVariant fg = index.data(Qt::ForegroundRole);
    QColor color;
    if (fg.canConvert<QColor>() && fg.userType() == QMetaType::QColor)
        color = fg.value<QColor>();
    else if (fg.userType() == QMetaType::QBrush)
        color = fg.value<QBrush>().color();
    else if (fg.canConvert<QColor>())
        color = fg.value<QColor>();
    opt.palette.setBrush(QPalette::All, QPalette::HighlightedText, QBrush(color));
    QItemDelegate::paint(painter, opt, index);
}

void setupListTable(QTableWidget *t)
{
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(30);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    QHeaderView *header = t->horizontalHeader();
    // Fixed stops the user from resizing, but code can still set widths. With the horizontal bar
    // off, columns that are together wider than the table run out of sight.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setStretchLastSection(true);
    t->setStyleSheet(QSS_TABLE_WIDGET);
    header->setStyleSheet(QSS_HEADER_32);
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_32);
}

QString rowRadioButtonStyle(int leftMargin)
{
    // Content and border add up to the same 14 pixels in both states, 12 + 2 x 1 unchecked and 6 +
    // 2 x 4 checked, so the button keeps its size when chosen. The radius 7 is half of that and
    // makes a circle.
    constexpr int indicator = 14;
    // arg() fills the lowest-numbered marker left, wherever it occurs, so the calls must stay in
    // the order %1 to %5.
    return QStringLiteral("QRadioButton::indicator {width:%1px;height:%1px;}"
                          "QRadioButton{margin:1px 1px 1px %2px;background-color:transparent;border:0px}"
                          "QRadioButton::indicator:unchecked{width:%3px;height:%3px;border:1px solid rgb(180,180,180);"
                          "border-radius:%4px;background-color:white;}"
                          "QRadioButton::indicator:unchecked:hover{border-color:rgb(16,142,233);}"
                          "QRadioButton::indicator:checked{width:%5px;height:%5px;border:4px solid rgb(16,142,233);"
                          "border-radius:%4px;background-color:white;}")
        .arg(indicator)
        .arg(leftMargin)
        .arg(indicator - 2)
        .arg(indicator / 2)
        .arg(indicator - 8);
}
