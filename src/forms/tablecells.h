#pragma once

#include <QString>
#include <Qt>

class QCheckBox;
class QTableWidget;
class QTableWidgetItem;

// Cells of the holder lists (overview, A+B view, holder search, comparisons): one look and one
// sort rule wherever a holder list is shown.
namespace tablecells {

// Style sheet for the check boxes placed in a list's "选择" column.
QString checkIndicatorStyle();

// The whole style of a row's check box, centred in a "选择" column of the given width; with
// `withBorderRule` the box also drops its border.
QString rowCheckBoxStyle(int columnWidth, bool withBorderRule = false);

// The style of the "全选" box under a "选择" column of the given width: its indicator stands
// right under the rows' boxes, its caption in the lists' grey (with `greyCaption`, else in the
// colour the page gives its texts).
QString selectAllBoxStyle(int columnWidth, bool greyCaption = true);

// Restyles the check box of every row (cell widgets of `column`) and the select-all box for the
// column's present width. Lists call it when the table was resized.
void restyleCheckColumn(QTableWidget *table, QCheckBox *selectAll, int column = 0);

// The header of a list of whole rows: fixed at `height` pixels (32 or 37) in the shared header
// look, so that the rows below it can be counted.
void setListHeader(QTableWidget *table, int height = 32);

// The height of a table that shows its header and as many whole rows as fit into `height`:
// header + 2 (frame) + rowHeight * ((height - header) / rowHeight), the division truncating.
int wholeRowsHeight(int height, int headerHeight = 32, int rowHeight = 30);

// Cuts the table to whole rows, keeping its left, top and width, so that no row is shown
// halved at its bottom. Lists call it when the table was resized.
void snapToWholeRows(QTableWidget *table, int headerHeight = 32, int rowHeight = 30);

// What a list with a "选择" column does on a resize of its table once its column widths are
// set: restyleCheckColumn, then snapToWholeRows.
void fitCheckTable(QTableWidget *table, QCheckBox *selectAll, int headerHeight = 32);

// A text cell, vertically centred; with `tooltip` the text is its own tool tip (long names).
QTableWidgetItem *textItem(const QString &text, Qt::Alignment align, bool tooltip = false);

// A count (64-bit integer, `whole`) or ratio (floating point) cell holding the number itself, so
// that sorting is numeric; "--" or any other text that is no number stays text.
QTableWidgetItem *numberItem(const QString &text, bool whole, Qt::Alignment align = Qt::AlignRight);

// A right-aligned cell of the totals row (row 0).
void setTotalCell(QTableWidget *table, int column, const QString &text);

} // namespace tablecells
