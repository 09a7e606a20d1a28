#pragma once

#include <QString>
#include <Qt>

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

// A text cell, vertically centred; with `tooltip` the text is its own tool tip (long names).
QTableWidgetItem *textItem(const QString &text, Qt::Alignment align, bool tooltip = false);

// A count (64-bit integer, `whole`) or ratio (floating point) cell holding the number itself, so
// that sorting is numeric; "--" or any other text that is no number stays text.
QTableWidgetItem *numberItem(const QString &text, bool whole, Qt::Alignment align = Qt::AlignRight);

// A right-aligned cell of the totals row (row 0).
void setTotalCell(QTableWidget *table, int column, const QString &text);

} // namespace tablecells
