/*
 * Makes cells and check-box styles for the holder lists and fits such tables to their size. On a
 * resize, fitCheckTable first restyles the boxes for the present column width and then cuts the
 * table's height to whole rows. No state is kept; everything is worked out from the arguments and
 * the table.
 */
#include "tablecells.h"

#include "common/constants.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVariant>

namespace tablecells {

QString checkIndicatorStyle()
{
    return QStringLiteral("QCheckBox::indicator:checked{image: url(:/images/checkBoxChecked.png);}"
                          "QCheckBox::indicator:unchecked{image: url(:/images/checkBoxUnchecked.png);}");
}

QString rowCheckBoxStyle(int columnWidth, bool withBorderRule)
{
    constexpr int indicator = 14;
    // Half the column less half the box, plus 1: a width of 60 gives 30 - 7 + 1 = 24.
    const int margin = columnWidth / 2 - indicator / 2 + 1;
    return QStringLiteral("QCheckBox::indicator {width:%1px;height:%1px;}QCheckBox{margin:1px 1px 1px %2px;"
                          "background-color:transparent;%3}")
               .arg(indicator)
               .arg(margin)
               .arg(withBorderRule ? QStringLiteral("border:0px;") : QString())
        + checkIndicatorStyle();
}

namespace {
constexpr int kIndicator = 14;

int checkMargin(int columnWidth)
{
    // The same sum as in rowCheckBoxStyle. A change in one has to be made in the other, or the
    // select-all box no longer lines up with the rows' boxes.
    return columnWidth / 2 - kIndicator / 2 + 1;
}
} // namespace

QString selectAllBoxStyle(int columnWidth, bool greyCaption)
{
    return QStringLiteral("QCheckBox::indicator {width:%1px;height:%1px;}QCheckBox{margin:1px 1px 1px %2px;"
                          "background-color:transparent;%3font-size:%4;font-Family:'%5';}")
               .arg(kIndicator)
               .arg(checkMargin(columnWidth))
               .arg(greyCaption ? QStringLiteral("color:rgb(95,107,123);") : QString(), FONT_SIZE_NORMAL, FONT_FAMILY)
        + checkIndicatorStyle();
}

void restyleCheckColumn(QTableWidget *table, QCheckBox *selectAll, int column)
{
    const int width = table->columnWidth(column);
    const QString rowStyle = rowCheckBoxStyle(width);
    // Rows whose cell holds no check box are passed over by the cast.
    for (int r = 0; r < table->rowCount(); ++r)
        if (auto *box = qobject_cast<QCheckBox *>(table->cellWidget(r, column)))
            box->setStyleSheet(rowStyle);
    if (selectAll)
        selectAll->setStyleSheet(selectAllBoxStyle(width));
}

void setListHeader(QTableWidget *table, int height)
{
    table->horizontalHeader()->setFixedHeight(height);
    // A height other than 37 gets the look made for 32.
    table->horizontalHeader()->setStyleSheet(height == 37 ? QSS_HEADER_37 : QSS_HEADER_32);
}

int wholeRowsHeight(int height, int headerHeight, int rowHeight)
{
    // A height of 400 gives 368 / 30 = 12 rows and 32 + 2 + 360 = 394. A table lower than its
    // header counts 0 rows, not a negative number.
    return headerHeight + 2 + rowHeight * qMax(0, (height - headerHeight) / rowHeight);
}

void snapToWholeRows(QTableWidget *table, int headerHeight, int rowHeight)
{
    const int snapped = wholeRowsHeight(table->height(), headerHeight, rowHeight);
    // Setting the geometry raises another resize. Snapping 394 gives 394 again, so a resize
    // handler that calls this comes to rest.
    if (snapped != table->height())
        table->setGeometry(table->x(), table->y(), table->width(), snapped);
}

void fitCheckTable(QTableWidget *table, QCheckBox *selectAll, int headerHeight)
{
    restyleCheckColumn(table, selectAll, 0);
    snapToWholeRows(table, headerHeight);
}

QTableWidgetItem *textItem(const QString &text, Qt::Alignment align, bool tooltip)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(int(align | Qt::AlignVCenter));
    if (tooltip)
        item->setToolTip(text);
    return item;
}

QTableWidgetItem *numberItem(const QString &text, bool whole, Qt::Alignment align)
{
    auto *item = new QTableWidgetItem;
    bool ok = false;
    // The whole text must convert: "12.5" with `whole` fails and is stored as text.
    const QVariant value = whole ? QVariant(text.toLongLong(&ok)) : QVariant(text.toDouble(&ok));
    item->setData(Qt::DisplayRole, ok ? value : QVariant(text));
    item->setTextAlignment(int(align | Qt::AlignVCenter));
    return item;
}

void setTotalCell(QTableWidget *table, int column, const QString &text)
{
    // setItem frees the cell that stood there before.
    table->setItem(0, column, textItem(text, Qt::AlignRight));
}

} // namespace tablecells
