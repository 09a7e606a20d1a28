#pragma once
// What the trend page and the average-holding page share beyond the range-chart kit: the frame
// of their tabs (a white scroll area hosting the page), their look on the kit, the type choice,
// the period table's set-up (fixed 30-pixel rows under a 37-pixel header) and the cells of
// shown figures.
#include "forms/rangechartkit.h"

#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QProgressBar;
class QToolButton;
class QVBoxLayout;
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

// The look of both pages on the range-chart kit (the trend page with the price adjustment).
rangechart::Look pageLook(const QString &name, QWidget *typeChoice, bool priceChoice);

// Row 4 of both pages, below the chart: a white area ("widget_5") whose column holds the page's
// own top row, the period table ("twCompareList") and the bottom row: a 300 x 30 place on the
// left ("widget_3", with the "全选" box "cbxSelectAll" where the table has a check column), the
// progress bar and "导出Excel" ("btnExportExcel") on the right.
struct ListArea
{
    QHBoxLayout *row = nullptr;
    QWidget *widget = nullptr;
    QVBoxLayout *column = nullptr;
};
struct ListBottom
{
    QTableWidget *table = nullptr;
    QCheckBox *selectAll = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *exportButton = nullptr;
    QHBoxLayout *row = nullptr;
};
// Opens the area; the page adds its top row to column (its widgets children of widget).
ListArea openListArea(QWidget *background);
// Adds the table and the bottom row and puts the area into the page's rows.
// The export button in exportStyle.
ListBottom closeListArea(const ListArea &area, QVBoxLayout *rows, bool selectAll, const QString &exportStyle);

// The choice in front of the range buttons: "选择类型" with its box, then "选择时间" (styled,
// the box empty). The range bar takes it with setLeadingWidget.
QWidget *makeTypeChoice(QLabel **lblSelectType, QComboBox **cbxSelectType, QLabel **lblSelectDate);

// The period table: columns with these captions, no row header, no editing, whole-row single
// selection, no frame or focus, fixed header sections of 37 pixels, the last one stretching,
// alternating row colours, no horizontal scroll bar.
void setUpPeriodTable(QTableWidget *table, const QStringList &headers);

// A cell of a shown text: centred (also every "--"), or right-aligned with the text as tool tip.
QTableWidgetItem *centredCell(const QString &text);
QTableWidgetItem *figureCell(const QString &text);

} // namespace comparepage
