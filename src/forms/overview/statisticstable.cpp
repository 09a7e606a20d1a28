/*
 * Turns lists of statistics rows into sorted table cells and turns the cells back into export
 * lines, with one Columns value telling where the figures sit. setupTable prepares the table
 * first; a refresh then goes through readRows, which swaps the caller's list, and fillRows, which
 * writes it with setRow. setRow chooses a dash or a numeric cell for the figures. exportRows and
 * exportHeaders read the table and not the list, so an export gives what the cells show. No state
 * is kept here: the caller owns the list and the table owns its cells.
 */
#include "statisticstable.h"

#include "DBSrc/dbhealth.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "framer/sectionform.h"
#include "framer/comwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>
#include <QTableWidgetItem>

namespace statisticstable {

namespace {
const QString kDash = QStringLiteral("--");

// Hands back the same item so that it can wrap a new one; the item belongs to the caller until
// setItem gives it to a table.
QTableWidgetItem *aligned(QTableWidgetItem *item)
{
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
} // namespace

void addShowCountItems(QComboBox *combo)
{
    // The limit travels as item data, so the caption can change without touching the code that
    // reads the number.
    combo->addItem(QStringLiteral("前50"), 50);
    combo->addItem(QStringLiteral("前100"), 100);
    combo->addItem(QStringLiteral("前200"), 200);
    combo->addItem(QStringLiteral("前500"), 500);
    combo->addItem(QStringLiteral("全部股东"), 0);
}

void styleCombo(QComboBox *combo)
{
    combo->setStyleSheet(QSS_COMBO);
    applyComboPopupStyle(combo);
}

bool isEmptyRow(const QCOM_HolderStatisticsItem &row)
{
    // Counts are compared as exact text, the ratio after trimming: "0", "0", "0.00", "0", "0" is
    // an empty row, and one count of "1" makes it an ordinary one. An empty ratio text does not
    // pass here; ratioItem then draws the dash for that cell alone.
    const QString ratio = row.totalRatio.trimmed();
    return row.holderCount == QLatin1String("0") && row.totalCount == QLatin1String("0")
           && (ratio == QLatin1String("0.00") || ratio == kDash) && row.generalHoldingCount == QLatin1String("0")
           && row.creditHoldingCount == QLatin1String("0");
}

QTableWidgetItem *dashItem() { return aligned(new QTableWidgetItem(kDash)); }

QTableWidgetItem *countItem(const QString &text, bool withToolTip)
{
    if (text.trimmed() == kDash)
        return dashItem();
    auto *item = new QTableWidgetItem;
    // The cell holds the bare number: 9 sorts before 10, where texts would put "10" first.
    // Separators are added by the column's delegate and, in the tooltip, by formatThousands.
    item->setData(Qt::DisplayRole, QVariant::fromValue<qlonglong>(parseIntegerText(text)));
    if (withToolTip)
        item->setToolTip(formatThousands(text, 0));
    return aligned(item);
}

QTableWidgetItem *ratioItem(const QString &text, bool withToolTip)
{
    // A missing ratio may come as the dash or as empty text; both must stop here, before the text
    // is parsed as a number.
    if (text.trimmed() == kDash || text.trimmed().isEmpty())
        return dashItem();
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, parseDecimalText(text));
    if (withToolTip)
        item->setToolTip(text);
    return aligned(item);
}

QString tableStyle()
{
    // The extra rule stands after the common sheet, so it wins where both set the selection colour
    // with equal weight.
    return QSS_TABLE_WIDGET + QStringLiteral("QTableWidget{selection-color:rgb(85,85,85);}");
}

QString checkBoxStyle(int leftMargin)
{
    // The margins run top, right, bottom, left, so a leftMargin of 12 gives "1px 1px 1px 12px" and
    // moves the box to the right.
    return QStringLiteral("QCheckBox{background-color:transparent;}QCheckBox::indicator{width:14px;height:14px;"
                          "margin:1px 1px 1px %1px;}QCheckBox::indicator:checked{image:url(:/images/checkBoxChecked.png);}"
                          "QCheckBox::indicator:unchecked{image:url(:/images/checkBoxUnchecked.png);}")
        .arg(leftMargin);
}

void setupTable(QTableWidget *t, const QStringList &headers, const Columns &columns, const QString &headerStyle,
                const QString &scrollStyle)
{
    t->setColumnCount(headers.size());
    t->verticalHeader()->setVisible(false);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setSortingEnabled(true);
    // This sets the header's sort indicator. fillRows sorts by that indicator when it turns
    // sorting on again, so a column the user clicked in the meantime stays the sorted one.
    t->sortByColumn(columns.shares(), Qt::DescendingOrder);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->horizontalHeader()->setSectionsClickable(true);
    // A small starting width; fitTable later sets the widths of the columns it has factors for.
    t->horizontalHeader()->setDefaultSectionSize(10);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    t->setStyleSheet(tableStyle());
    t->horizontalHeader()->setStyleSheet(headerStyle);
    t->verticalScrollBar()->setStyleSheet(scrollStyle);
    t->horizontalScrollBar()->setStyleSheet(QSS_HSCROLL);
    t->setHorizontalHeaderLabels(headers);
    t->setColumnHidden(columns.plainNameColumn, true);
    // With firstFigure 2 these are columns 3, 5 and 6; the holder count in column 2 keeps the
    // default drawing. The view does not take ownership of a column delegate, hence the table as
    // parent.
    for (int c : {columns.shares(), columns.firstFigure + 3, columns.firstFigure + 4})
        t->setItemDelegateForColumn(c, new CTableWidgetSortItemDelegate(0, t));
    // Ratios keep their two decimals on screen (the cell holds the number, so it sorts as one).
    t->setItemDelegateForColumn(columns.ratio(), new CTableWidgetSortItemDelegate(2, t));
}

void setupControls(QCheckBox *allDisplay, QToolButton *exportButton, const QString &exportText, QProgressBar *progress)
{
    allDisplay->setStyleSheet(QSS_CHECK_BOX);
    allDisplay->setCursor(Qt::PointingHandCursor);
    allDisplay->setText(QStringLiteral("显示全体数据"));
    // setChecked does not emit clicked, so a slot bound to that signal does not run during the
    // set-up.
    allDisplay->setChecked(false);
    exportButton->setText(exportText);
    exportButton->setStyleSheet(QSS_BUTTON_BLUE);
    exportButton->setCursor(Qt::PointingHandCursor);
    progress->setStyleSheet(QSS_PROGRESS_BAR);
    progress->setValue(0);
    progress->hide();
}

bool readRows(QList<QCOM_HolderStatisticsItem *> *rows, const std::function<QList<QCOM_HolderStatisticsItem *>()> &read)
{
    // The watch has to exist before read runs, since it reports on the reading done after it was
    // made.
    const dbhealth::ReadWatch watch;
    const QList<QCOM_HolderStatisticsItem *> fresh = read();
    if (watch.failed()) {
        qDeleteAll(fresh);
        return false;
    }
    // The old rows can go while the table still shows them: setRow copies their texts into the
    // cells and keeps no pointer to a row.
    qDeleteAll(*rows);
    *rows = fresh;
    return true;
}

int fillRows(QTableWidget *t, const QList<QCOM_HolderStatisticsItem *> &rows, const Columns &columns, bool toolTips,
             int rowHeight, bool showAll, const std::function<void(int row)> &rowAdded)
{
    t->setRowCount(rows.size());
    // With sorting on, writing a cell of the sorted column could move the row at once, and the
    // following cells would land in another record's row.
    t->setSortingEnabled(false);
    int shown = rows.size();
    for (int i = 0; i < rows.size(); ++i) {
        const QCOM_HolderStatisticsItem &r = *rows.at(i);
        t->setRowHeight(i, rowHeight);
        // The total share count decides, and the list is cut at the first zero: totals 500, 20, 0
        // show two rows. The rows must therefore arrive with the zero ones last.
        if (!showAll && parseIntegerText(r.totalCount) == 0) {
            shown = i;
            break;
        }
        // Runs before setRow, so a cell that rowAdded puts into one of setRow's columns is
        // replaced. The index matches the list only until sorting is turned on below.
        if (rowAdded)
            rowAdded(i);
        setRow(t, i, r, columns, toolTips);
    }
    t->setRowCount(shown);
    t->setSortingEnabled(true);
    // Selected after the sort, so it is the top row as the user sees it.
    if (shown > 0)
        t->selectRow(0);
    return shown;
}

// Sorting must be off while this runs, as fillRows arranges. setItem deletes the item it replaces,
// so a row can be written again.
void setRow(QTableWidget *t, int row, const QCOM_HolderStatisticsItem &r, const Columns &columns, bool toolTips)
{
    t->setItem(row, columns.nameColumn, new QTableWidgetItem(r.name));
    const int f = columns.firstFigure;
    if (isEmptyRow(r)) {
        for (int c = f; c < f + 5; ++c)
            t->setItem(row, c, dashItem());
    } else {
        t->setItem(row, f, countItem(r.holderCount, toolTips));
        t->setItem(row, f + 1, countItem(r.totalCount, toolTips));
        t->setItem(row, f + 2, ratioItem(r.totalRatio, toolTips));
        t->setItem(row, f + 3, countItem(r.generalHoldingCount, toolTips));
        t->setItem(row, f + 4, countItem(r.creditHoldingCount, toolTips));
    }
    t->setItem(row, columns.plainNameColumn, new QTableWidgetItem(r.name));
}

void fitTable(QTableWidget *t, const QList<double> &factors, int headerHeight, int rowHeight)
{
    const int w = t->width();
    for (int c = 0; c < factors.size(); ++c)
        t->setColumnWidth(c, int(w * factors.at(c)));
    const int h = t->height();
    // Integer division drops the part row. Header 32, rows of 30 and height 400 give 368 / 30 = 12
    // rows and 32 + 2 + 360 = 394. A second call with 394 gives 394 again, so repeated resizing
    // settles. rowHeight must not be zero.
    const int fitted = headerHeight + 2 + ((h - headerHeight) / rowHeight) * rowHeight;
    if (fitted != h && fitted > 0)
        t->setFixedHeight(fitted);
}

QList<QStringList> exportRows(const QTableWidget *t, const QList<int> &rows, const Columns &columns)
{
    QList<QStringList> out;
    int number = 0;
    // The running number follows the order of the given rows, not their table index: rows 4 and 7
    // are exported as 1 and 2.
    for (int r : rows) {
        const QTableWidgetItem *name = t->item(r, columns.plainNameColumn);
        QStringList line{QString::number(++number), name ? name->text() : QString()};
        for (int c = columns.firstFigure; c < columns.firstFigure + 5; ++c)
            line << shownCellText(t, r, c, kDash); // the cell holds the bare number: "12.3" is shown "12.30"

        out << line;
    }
    return out;
}

QStringList exportHeaders(const QTableWidget *t, const Columns &columns)
{
    // The captions come from the headers given to setupTable, which must cover the name column and
    // the five figure columns.
    QStringList headers{QStringLiteral("序号"), t->horizontalHeaderItem(columns.nameColumn)->text()};
    for (int c = columns.firstFigure; c < columns.firstFigure + 5; ++c)
        headers << t->horizontalHeaderItem(c)->text();
    return headers;
}

} // namespace statisticstable
