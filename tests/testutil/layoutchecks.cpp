#include "testutil/layoutchecks.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableWidget>

namespace testutil {

QString comboTextFits(const QComboBox *box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = box->currentText();
    option.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // The label is drawn one pixel in from either side of the field.
    const int room = field.width() - 2;
    const int needed = box->fontMetrics().horizontalAdvance(box->currentText());
    if (needed <= room)
        return QString();
    return QStringLiteral("%1: \"%2\" needs %3 px, the field has %4").arg(box->objectName(), box->currentText()).arg(needed).arg(room);
}

QString labelTextFits(const QLabel *label)
{
    const int room = label->contentsRect().width() - 2 * label->margin();
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    if (needed <= room)
        return QString();
    return QStringLiteral("%1: \"%2\" needs %3 px, the label has %4").arg(label->objectName(), label->text()).arg(needed).arg(room);
}

QString wholeRows(const QTableWidget *table, int headerHeight, int rowHeight)
{
    const QHeaderView *header = table->horizontalHeader();
    if (!header->isHidden() && header->height() != headerHeight)
        return QStringLiteral("%1: the header is %2 px high, not %3").arg(table->objectName()).arg(header->height()).arg(headerHeight);
    const int h = table->height();
    if (h >= headerHeight + 2 && (h - headerHeight - 2) % rowHeight == 0)
        return QString();
    return QStringLiteral("%1: height %2 is not %3 + 2 + %4 n").arg(table->objectName()).arg(h).arg(headerHeight).arg(rowHeight);
}

namespace {
int indicatorX(const QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    return box->mapToGlobal(r.topLeft()).x();
}
} // namespace

QString selectAllUnderRows(const QCheckBox *selectAll, const QTableWidget *table)
{
    const auto *row = table->rowCount() > 0 ? qobject_cast<const QCheckBox *>(table->cellWidget(0, 0)) : nullptr;
    if (!row)
        return QStringLiteral("%1: no check box in row 0").arg(table->objectName());
    const int a = indicatorX(selectAll), b = indicatorX(row);
    if (qAbs(a - b) <= 1)
        return QString();
    return QStringLiteral("%1: the select-all indicator is at x %2, the rows' at %3").arg(table->objectName()).arg(a).arg(b);
}

QString columnsInsideViewport(const QTableWidget *table)
{
    const int room = table->viewport()->width();
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->isColumnHidden(c))
            continue;
        const int right = table->horizontalHeader()->sectionPosition(c) + table->columnWidth(c);
        if (right > room)
            return QStringLiteral("%1: column %2 ends at %3, the viewport is %4 wide").arg(table->objectName()).arg(c).arg(right).arg(room);
    }
    if (table->horizontalScrollBar()->maximum() > 0)
        return QStringLiteral("%1: the columns need a horizontal scroll bar").arg(table->objectName());
    return QString();
}

QString insideFrame(const QWidget *child, const QWidget *parent, int frame)
{
    const QRect allowed = parent->rect().adjusted(frame, frame, -frame, -frame);
    const QRect at(child->mapTo(parent, QPoint(0, 0)), child->size());
    if (allowed.contains(at))
        return QString();
    return QStringLiteral("%1 at (%2,%3 %4x%5) is not inside (%6,%7 %8x%9)")
        .arg(child->objectName()).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
        .arg(allowed.x()).arg(allowed.y()).arg(allowed.width()).arg(allowed.height());
}

double drawnShare(const QImage &image, const QRect &rect, const QColor &background)
{
    const QRect area = rect.intersected(image.rect());
    qint64 drawn = 0, total = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++total) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                    + qAbs(c.blue() - background.blue()) > 30)
                ++drawn;
        }
    return total ? double(drawn) / total : 0.0;
}

} // namespace testutil
