#pragma once
// Pieces the two statistics pages of the overview (by holder type, by region) share: the
// show-count combo, combo styling, and the numeric cells of a statistics row.
#include <QString>

#include <QList>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
struct QCOM_HolderStatisticsItem;

namespace statisticstable {

// "前50" (50), "前100" (100), "前200" (200), "前500" (500), "全部股东" (0), in this order.
void addShowCountItems(QComboBox *combo);
// The common combo style, a plain item delegate and a frameless popup without shadow.
void styleCombo(QComboBox *combo);
// A row whose counts are all zero shows "--" in its figure columns.
bool isEmptyRow(const QCOM_HolderStatisticsItem &row);
// A whole-number cell (64-bit number data, so the column sorts numerically); "--" stays text.
QTableWidgetItem *countItem(const QString &text, bool withToolTip = false);
// A ratio cell (floating-point data); "--" stays text.
QTableWidgetItem *ratioItem(const QString &text, bool withToolTip = false);
QTableWidgetItem *dashItem();
// The common table style; selected rows keep the text colour.
QString tableStyle();
// The check-box style of a row's selection cell, the box centred by the left margin.
QString checkBoxStyle(int leftMargin);

// Where the figures of a statistics row go in a table: holders, shares, ratio, ordinary and
// credit shares in five consecutive columns from firstFigure on, the name in nameColumn and
// again (for the export) in the hidden plainNameColumn.
struct Columns
{
    int nameColumn;
    int firstFigure;
    int plainNameColumn;
    int shares() const { return firstFigure + 1; }
    int ratio() const { return firstFigure + 2; }
};

// The table of a statistics page: no vertical header, whole-row single selection, no editing,
// no frame or focus, clickable headers, last section stretched, sorted by shares descending;
// shares drawn with group separators, ratios with two decimals; the plain name hidden.
void setupTable(QTableWidget *table, const QStringList &headers, const Columns &columns, const QString &headerStyle,
                const QString &scrollStyle);
// The "显示全体数据" box, the export button and its progress bar.
void setupControls(QCheckBox *allDisplay, QToolButton *exportButton, const QString &exportText, QProgressBar *progress);
// Name, figures ("--" for a row without holdings) and plain name of one row.
void setRow(QTableWidget *table, int row, const QCOM_HolderStatisticsItem &item, const Columns &columns,
            bool toolTips);
// The rows of a statistics list as `read` gives them: true with *rows replaced (the old ones
// deleted); false, *rows left as they were, when its reading failed (dbhealth::ReadWatch): the
// table keeps what it showed and is read again at the next refresh.
bool readRows(QList<QCOM_HolderStatisticsItem *> *rows, const std::function<QList<QCOM_HolderStatisticsItem *>()> &read);
// Fills the table with the rows, each rowHeight high (setRow), and lets rowAdded (if given) add
// a page's own cells to each. Unless showAll, the list ends before the first row without
// holders. Sorted again and the first row selected afterwards; returns the rows shown.
int fillRows(QTableWidget *table, const QList<QCOM_HolderStatisticsItem *> &rows, const Columns &columns, bool toolTips,
             int rowHeight, bool showAll, const std::function<void(int row)> &rowAdded = {});
// Column widths as fractions of the table width (the last column stretches) and the height
// trimmed to the header plus whole rows.
void fitTable(QTableWidget *table, const QList<double> &factors, int headerHeight, int rowHeight);
// The export rows of the given table rows: running number from 1, plain name, the five figures
// as the table shows them.
QList<QStringList> exportRows(const QTableWidget *table, const QList<int> &rows, const Columns &columns);
// "序号" and the captions of the name and figure columns.
QStringList exportHeaders(const QTableWidget *table, const Columns &columns);

} // namespace statisticstable
