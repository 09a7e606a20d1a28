#pragma once
// What the trend page and the average-holding page share beyond the date range bar: the frame
// of their tabs (a white scroll area hosting the page), the period table's set-up and geometry
// (fixed 30-pixel rows under a 37-pixel header, columns as fractions of the width), the cells
// of shown figures, and the loading of their chart page.
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QWidget;
class WebAxWidget;

namespace comparepage {

// Lays out a tab frame (object name formName) whose scroll area hosts page: the frame white
// without border, the host at least as high as the page so that a lower tab scrolls, the
// scroll bar 12 pixels wide. The page becomes a child of the frame.
void buildTabFrame(QWidget *frame, const QString &formName, QWidget *page);

// The choice in front of the range buttons: "选择类型" with its box, then "选择时间" (styled,
// the box empty). The range bar takes it with setLeadingWidget.
QWidget *makeTypeChoice(QLabel **lblSelectType, QComboBox **cbxSelectType, QLabel **lblSelectDate);

// The period table: columns with these captions, no row header, no editing, whole-row single
// selection, no frame or focus, fixed header sections of 37 pixels, the last one stretching,
// alternating row colours, no horizontal scroll bar.
void setUpPeriodTable(QTableWidget *table, const QStringList &headers);

// The height of a table of whole 30-pixel rows under the 37-pixel header (plus the 2-pixel
// frame) that fits into height: 37 + 2 + 30 * ((height - 37) / 30), the division truncating.
int wholeRowsHeight(int height);
// On a resize of the table: columns 0 .. n-1 get width * shares[i] (truncated), the last one
// stretches; the table is cut to whole rows.
void fitPeriodTable(QTableWidget *table, const QList<double> &shares);

// A cell of a shown text: centred (also every "--"), or right-aligned with the text as tool tip.
QTableWidgetItem *centredCell(const QString &text);
QTableWidgetItem *figureCell(const QString &text);

// The style of the hint beside the data-label choice: grey while values are hidden, red while shown.
QString hintStyle(bool red);

// Starts loading "line.html" from the data folder into the page's chart view.
void loadLineChartPage(WebAxWidget *view);

} // namespace comparepage
