#pragma once
// Checks of how a page is drawn that read the geometry the style gives a widget: a text that
// fits where it is drawn, a table cut to whole rows, a select-all box standing under the rows'
// boxes, a child kept inside its parent's frame. Each returns an empty text when the check
// holds, otherwise what is wrong (for QVERIFY2).
#include <QString>

class QCheckBox;
class QColor;
class QPoint;
class QRect;
class QComboBox;
class QLabel;
class QImage;
class QTableWidget;
class QWidget;

namespace testutil {

// The box's current text is no wider than the field the style draws it in.
QString comboTextFits(const QComboBox *box);
// The closed box as a grab shows it, against a grab of it without text: nothing of the text is
// drawn under the arrow, and a text cut short ends in "…" (dots on a line, not a glyph cut off).
QString comboTextBeforeArrow(QComboBox *box);
// The label's text is no wider than the label's contents rectangle.
QString labelTextFits(const QLabel *label);
// The table shows its header and whole rows of rowHeight: height = header + 2 + rowHeight * n.
QString wholeRows(const QTableWidget *table, int headerHeight, int rowHeight = 30);
// The indicator of `selectAll` stands at the same x (global) as the indicator of the check box
// in column 0 of the table's first row.
QString selectAllUnderRows(const QCheckBox *selectAll, const QTableWidget *table);
// Every visible column ends inside the table's viewport (no column drawn under the scroll bar
// or beyond the right edge).
QString columnsInsideViewport(const QTableWidget *table);
// Every visible column is wide enough for each line of its header text in the font the header's style sheet
// gives the sections (the sort arrow counted for the sorted column).
QString headersFit(const QTableWidget *table);
// `child` lies inside `parent`'s rectangle shrunk by `frame` pixels on each side.
QString insideFrame(const QWidget *child, const QWidget *parent, int frame);
// The tick boxes of the open list of `box` as `screen` shows them (a grab of the screen whose
// top-left pixel is the global point `origin`): an unchecked entry's box is light inside, a checked
// one shows the program's tick, a white tick on the blue of the box.
QString tickBoxesShown(const QImage &screen, const QPoint &origin, const QComboBox *box);
// The share of pixels of `image` inside `rect` that differ from `background` by more than a
// little (a drawn indicator, a frame).
double drawnShare(const QImage &image, const QRect &rect, const QColor &background);

} // namespace testutil

// Fails the test with the check's own account of what is wrong.
#define LUMO_VERIFY_LAYOUT(check)                                                                  \
    do {                                                                                           \
        const QString fault_ = (check);                                                            \
        QVERIFY2(fault_.isEmpty(), qPrintable(fault_));                                            \
    } while (false)
