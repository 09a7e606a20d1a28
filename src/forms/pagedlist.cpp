/*
 * Shows a long result in a table a page at a time and keeps the count line, the tick boxes and the
 * totals in step with it. showFirstPage starts a result and showNextPage grows it; both ask the
 * optional reader for rows and let the filler write them through fill. m_total, m_shown and
 * m_allShown steer the growth, while m_readShort and m_unread tell a failed reading from an empty
 * result. Ticked rows feed the totals, the export and the group dialogs, using keys kept in the
 * table's own cells. The pagedlist functions build and style the widgets around such a list.
 */
#include "forms/pagedlist.h"

#include "DBSrc/Common/dbregiontable.h"
#include "DBSrc/dbhealth.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/excelexportflow.h"
#include "forms/groups/groupflows.h"
#include "forms/holdertablink.h"
#include "forms/tablecells.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/lumofrozencolumntablewidget.h"
#include "framer/sectionform.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The frozen-column table keeps its overlay in step only through its own setters and getters,
// which hide QTableWidget's: every table call of the kit goes through it when the list is one.
LumoFrozenColumnTableWidget *frozenOf(QTableWidget *table)
{
    // Null for a plain table, which sends the helpers below to their QTableWidget branch.
    return qobject_cast<LumoFrozenColumnTableWidget *>(table);
}
} // namespace

void PagedList::tableSortingEnabled(bool on) const
{
    if (auto *f = frozenOf(m_table))
        f->setSortingEnabled(on);
    else
        m_table->setSortingEnabled(on);
}

void PagedList::tableRowCount(int rows) const
{
    if (auto *f = frozenOf(m_table))
        f->setRowCount(rows);
    else
        m_table->setRowCount(rows);
}

void PagedList::tableClearContents() const
{
    if (auto *f = frozenOf(m_table))
        f->clearContents();
    else
        m_table->clearContents();
}

void PagedList::tableSelectRow(int row) const
{
    if (auto *f = frozenOf(m_table))
        f->selectRow(row);
    else
        m_table->selectRow(row);
}

void PagedList::tableSetItem(int row, int column, QTableWidgetItem *item) const
{
    if (auto *f = frozenOf(m_table))
        f->setItem(row, column, item);
    else
        m_table->setItem(row, column, item);
}

// Null where no item was set; cellText turns that into an empty text.
QTableWidgetItem *PagedList::tableItem(int row, int column) const
{
    if (auto *f = frozenOf(m_table))
        return f->item(row, column);
    return m_table->item(row, column);
}

void PagedList::tableSetCellWidget(int row, int column, QWidget *widget) const
{
    if (auto *f = frozenOf(m_table))
        f->setCellWidget(row, column, widget);
    else
        m_table->setCellWidget(row, column, widget);
}

QWidget *PagedList::tableCellWidget(int row, int column) const
{
    if (auto *f = frozenOf(m_table))
        return f->cellWidget(row, column);
    return m_table->cellWidget(row, column);
}

void PagedList::tableColumnWidth(int column, int width) const
{
    if (auto *f = frozenOf(m_table))
        f->setColumnWidth(column, width);
    else
        m_table->setColumnWidth(column, width);
}

// The filler gets a row number and the tick state for the row's box, and has to write all cells of
// that row; fill itself writes none.
PagedList::PagedList(QTableWidget *table, int firstPage, Filler filler, QObject *parent)
    : QObject(parent), m_table(table), m_firstPage(firstPage), m_filler(std::move(filler))
{
}

void PagedList::fill(int from, int to, bool checked)
{
    // A table that shrinks or grows moves its scroll bar: no request for more rows meanwhile.
    m_filling = true;
    // With sorting on, a cell written into the sorted column could move its row while the filler
    // is still working on it.
    if (m_sortingAround)
        tableSortingEnabled(false);
    // The rows must exist before the filler writes to them. New rows go below the old ones:
    // growing from 100 to 200 calls the filler for 100 to 199, and the sort afterwards mixes them
    // in.
    tableRowCount(to);
    for (int r = from; r < to; ++r)
        m_filler(r, checked);
    if (m_sortingAround)
        tableSortingEnabled(true);
    m_filling = false;
}

void PagedList::showCount()
{
    if (!m_countLabel)
        return;
    // A running search comes before any count, because m_shown and m_total still describe the
    // previous result.
    if (m_searching) {
        m_countLabel->setText(QStringLiteral("正在查询…"));
        return;
    }
    // Rows the count promised and the reading did not give: no "显示至N条 / 共M条" over them.
    m_countLabel->setText(m_readShort ? getMessageText(QStringLiteral("E0130")) : shownCountText(m_shown, m_total));
}

// The flag stays set through showNextPage; showFirstPage, showNothing or showUnread has to follow
// to end the search text.
void PagedList::showSearching()
{
    m_searching = true;
    showCount();
}

void PagedList::noteShortRead(int promised, int read)
{
    // A result that is not counted beforehand ends where its reader finds no more rows.
    if (m_total == UncountedTotal)
        return;
    // Stays set until showFirstPage or showNothing, so the count line keeps telling of the gap and
    // nothingRead can see it.
    m_readShort = true;
    // Held in a variable because constData points into it and must stay valid during the call.
    const QByteArray what = "the rows of list " + m_table->objectName().toUtf8();
    // A reader may answer with a negative number on failure; that counts as no rows read.
    dbhealth::noteShortRead(what.constData(), promised, qMax(0, read));
}

// Starts a new result and resets the flags of the previous one. With a first page of 100, a total
// of 30 shows 30 rows and ends the growth, while a total of 250 shows 100 and leaves it open. A
// negative total shows no rows.
void PagedList::showFirstPage(int total)
{
    tableClearContents();
    m_total = total;
    m_shown = qMax(0, qMin(total, m_firstPage));
    m_allShown = m_total < m_firstPage;
    m_readShort = false;
    m_unread = false;
    m_searching = false;
    showUnreadNote(false);
    if (m_reader) {
        // The reader is told how many rows are wanted from the start of the list and answers how
        // many it has by then, a running count and not the number just added.
        const int have = m_reader(m_shown);
        if (have < m_shown) {
            // The read failed part-way: show what was read and stop growing.
            noteShortRead(m_shown, have);
            m_shown = qMax(0, have);
            m_allShown = true;
        }
    }
    // Written after the reading, so that the line already knows m_shown as corrected and whether
    // rows are missing.
    showCount();
    m_fillingFirst = true;
    fill(0, m_shown, false);
    m_fillingFirst = false;
    // Picked after fill, whose closing sort may have changed which record stands in row 0.
    if (m_selectsFirstRow && m_shown > 0)
        tableSelectRow(0);
}

// Adds the next PageStep rows and returns false when there was nothing to do. It returns true and
// emits pageAdded even if the reading gave no further rows.
bool PagedList::showNextPage()
{
    const int rows = m_table->rowCount();
    // m_filling stops the scroll bar's own movement during fill from asking for another page. An
    // empty table does not grow from here; it needs showFirstPage.
    if (m_filling || rows == 0 || m_allShown)
        return false;
    int next = rows + PageStep;
    // Landing exactly on the total normally ends the growth. With m_endsPastTotal set it stays
    // open, and the next request, which passes the total, closes it. With a step of 100, going
    // from 100 to 200 of 200 is such a case.
    if (next > m_total || (next == m_total && !m_endsPastTotal)) {
        next = m_total;
        m_allShown = true;
    }
    if (m_reader) {
        const int have = m_reader(next);
        if (have < next) {
            noteShortRead(next, have);
            // Rows already in the table are not taken away. Growing from 100 to 200, an answer of
            // 130 gives 130, and an answer of -1 gives 100, so that fill adds nothing.
            next = qMax(rows, have);
            m_allShown = true;
        }
    }
    LOG_PROCESS("rows:%d->%d", rows, next);
    m_shown = next;
    showCount();
    // New rows take over the state of the select-all box; otherwise it would stay ticked above
    // unticked rows.
    fill(rows, next, m_selectAll && m_selectAll->isChecked());
    emit pageAdded();
    return true;
}

// For a result known to be empty: both failure flags are cleared, so nothingRead is false and the
// count line shows zero.
void PagedList::showNothing()
{
    m_readShort = false;
    m_unread = false;
    m_searching = false;
    showUnreadNote(false);
    tableClearContents();
    tableRowCount(0);
    m_total = m_shown = 0;
    m_allShown = true;
    showCount();
}

// For a result that could not be read. Unlike showNothing it leaves the rows and their count alone
// and merely stops the growth, since further pages would belong to a reading that failed.
void PagedList::showUnread()
{
    m_allShown = true;
    m_unread = true;
    m_searching = false;
    // Rows shown stay with their count; no "共0条" over none.
    if (m_shown == 0 && m_countLabel)
        m_countLabel->setText(getMessageText(QStringLiteral("E0130")));
    else
        showCount();
    // Without a count line the message goes over the table itself, and just when no rows are there
    // for it to cover.
    if (!m_countLabel)
        showUnreadNote(m_table->rowCount() == 0);
}

void PagedList::showUnreadNote(bool on)
{
    if (!on) {
        if (m_unreadNote)
            m_unreadNote->hide();
        return;
    }
    if (!m_unreadNote) {
        // Made on first use and kept for later. As a child of the viewport it lies over the cell
        // area, not the header, and is deleted with the table.
        m_unreadNote = new QLabel(getMessageText(QStringLiteral("E0130")), m_table->viewport());
        m_unreadNote->setObjectName(QStringLiteral("lblUnread"));
        m_unreadNote->setAlignment(Qt::AlignCenter);
        m_unreadNote->setStyleSheet(QSS_LABEL_NO_BORDER);
    }
    // Set again at each showing, because the viewport may have changed size since the last one.
    m_unreadNote->setGeometry(m_table->viewport()->rect());
    m_unreadNote->show();
}

// True for an empty table after a failed reading. A list that was read in part has rows and does
// not count, nor does a result that is really empty.
bool PagedList::nothingRead() const
{
    return (m_unread || m_readShort) && m_table->rowCount() == 0;
}

// Asked before an action on the ticked rows. If nothing was read it starts the reading again and
// returns false even when that worked: the rows that now appear are unticked, so the user has to
// choose first.
bool PagedList::readyForChecked()
{
    if (!nothingRead())
        return true;
    if (m_readAgain)
        m_readAgain();
    LOG_PROCESS("%s", nothingRead() ? "list not read" : "list read again");
    return false;
}

// Has to come before the first fill, because putCheckBox writes to this column. checkedRows,
// checkAllRows and fitToTable take a negative column as a list without boxes.
void PagedList::setCheckColumn(int column, QCheckBox *selectAll, bool handCursor, bool greyCaption)
{
    m_checkColumn = column;
    m_selectAll = selectAll;
    m_handCursor = handCursor;
    m_greyCaption = greyCaption;
}

QCheckBox *PagedList::putCheckBox(int row, bool checked)
{
    auto *box = new QCheckBox(m_table);
    // The list takes no keyboard focus, nor do its rows' boxes: the table hands the focus to the
    // box of its current cell, so a new result (whose first row is selected) would take it from
    // the filter box the user is working in, and Space would then tick or untick a row.
    box->setFocusPolicy(Qt::NoFocus);
    // The style depends on the column width at this moment; fitToTable sets it again when the
    // width changes.
    box->setStyleSheet(tablecells::rowCheckBoxStyle(m_table->columnWidth(m_checkColumn)));
    box->setChecked(checked);
    if (m_handCursor)
        box->setCursor(Qt::PointingHandCursor);
    // clicked comes from the user or from click(), not from setChecked, so ticking rows from code
    // does not reach rowCheckClicked.
    connect(box, &QCheckBox::clicked, this, &PagedList::rowCheckClicked);
    tableSetItem(row, m_checkColumn, new QTableWidgetItem);
    tableSetCellWidget(row, m_checkColumn, box);
    return box;
}

// The row numbers hold until the table is sorted or filled again, so use them at once.
QList<int> PagedList::checkedRows() const
{
    QList<int> rows;
    if (m_checkColumn < 0)
        return rows;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const auto *box = qobject_cast<QCheckBox *>(tableCellWidget(r, m_checkColumn));
        if (box && box->isChecked())
            rows.append(r);
    }
    return rows;
}

void PagedList::checkAllRows(bool checked)
{
    if (m_checkColumn < 0)
        return;
    // setChecked emits no clicked signal, so the totals are not worked out again per row;
    // selectAll writes them once afterwards.
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (auto *box = qobject_cast<QCheckBox *>(tableCellWidget(r, m_checkColumn)))
            box->setChecked(checked);
}

qint64 PagedList::sumColumn(const QList<int> &rows, int column) const
{
    qint64 sum = 0;
    for (int r : rows)
        sum += parseIntegerText(cellText(r, column).remove(QLatin1Char(',')));
    return sum;
}

// write gets the row numbers to add up and must be set before selectAll or recalculateTotals runs.
// writeNone may be left empty; clearing the selection then calls write with an empty list.
void PagedList::setTotals(std::function<void(const QList<int> &)> write, std::function<void()> writeNone)
{
    m_writeTotals = std::move(write);
    m_writeNoTotals = std::move(writeNone);
}

void PagedList::selectAll(bool checked)
{
    checkAllRows(checked);
    if (!checked && m_writeNoTotals) {
        m_writeNoTotals();
        return;
    }
    QList<int> rows;
    if (checked)
        for (int r = 0; r < m_table->rowCount(); ++r)
            rows.append(r);
    m_writeTotals(rows);
}

// Follows a change of single boxes: the totals come from the ticked rows, and the select-all box
// is ticked when their number equals m_shown. With 100 rows shown, 99 ticked ones leave it
// unticked.
void PagedList::recalculateTotals()
{
    const QList<int> rows = checkedRows();
    m_writeTotals(rows);
    m_selectAll->setChecked(rows.size() == m_shown);
}

void PagedList::clickSelectAll()
{
    // click() toggles, so the box is unticked first. It ends up ticked whatever it was before, and
    // its clicked signal runs the connected code.
    m_selectAll->setChecked(false);
    m_selectAll->click();
}

// The keys live in cells of the row, so they move with it when the table is sorted. Set the
// columns before the first fill; holderLink and checkedHolders read them back.
void PagedList::setHolderKeys(int certificateColumn, int plainNameColumn, int holderIdColumn)
{
    m_certificateColumn = certificateColumn;
    m_plainNameColumn = plainNameColumn;
    m_holderIdColumn = holderIdColumn;
}

void PagedList::putHolderKeys(int row, const QString &certificateId, const QString &accountName,
                              const QString &holderId)
{
    tableSetItem(row, m_certificateColumn, new QTableWidgetItem(certificateId));
    tableSetItem(row, m_plainNameColumn, new QTableWidgetItem(accountName));
    tableSetItem(row, m_holderIdColumn, new QTableWidgetItem(holderId));
}

void PagedList::putHolderRow(int row, const QCOM_HolderListItem &item, bool checked, const HolderColumns &columns)
{
    using tablecells::numberItem;
    using tablecells::textItem;
    // The same height by which fitToTable cuts the table to whole rows, so setWholeRows has to
    // come first.
    m_table->setRowHeight(row, m_rowHeight);
    putCheckBox(row, checked);
    // A negative column means that this list does not have the cell. The item has been made by
    // then and no table will own it, so it is deleted here.
    const auto put = [this, row](int column, QTableWidgetItem *cell) {
        if (column >= 0)
            tableSetItem(row, column, cell);
        else
            delete cell;
    };
    put(columns.rank, pagedlist::rankItem(item.rank));
    put(columns.name, pagedlist::linkNameItem(item.accountName, item.accountName));
    put(columns.labels, textItem(item.allLabelName, Qt::AlignLeft, true));
    put(columns.types, textItem(item.holderTypeName, Qt::AlignHCenter, true));
    put(columns.shareClass, textItem(item.shareClassText, Qt::AlignHCenter, true));
    put(columns.region, textItem(item.regionName, Qt::AlignHCenter, true));
    put(columns.groups, textItem(item.groupName, Qt::AlignHCenter, true));
    put(columns.total, numberItem(item.totalCount, true));
    put(columns.ratio, numberItem(item.totalRatio, false));
    put(columns.general, numberItem(item.generalHoldingCount, true));
    put(columns.credit, numberItem(item.creditHoldingCount, true));
    // The link and the group selection use these cells, not the visible name, so the name column
    // can be left out or shown differently.
    putHolderKeys(row, item.certificateId, item.accountName, item.holderId);
}

QString PagedList::holderLink(int row) const
{
    return makeHolderLink(cellText(row, m_certificateColumn), cellText(row, m_plainNameColumn),
                          cellText(row, m_holderIdColumn));
}

// The objects are new and belong to the caller, who deletes them. They carry the three key fields
// and no figures.
QList<QCOM_HolderListItem *> PagedList::checkedHolders() const
{
    QList<QCOM_HolderListItem *> holders;
    for (int r : checkedRows()) {
        auto *h = new QCOM_HolderListItem;
        h->certificateId = cellText(r, m_certificateColumn);
        h->accountName = cellText(r, m_plainNameColumn);
        h->holderId = cellText(r, m_holderIdColumn);
        holders.append(h);
    }
    return holders;
}

bool PagedList::addCheckedToGroups(QWidget *page,
                                   const std::function<bool(const QList<QCOM_HolderListItem *> &)> &save,
                                   const QString &date)
{
    // Comes before the check for an empty selection: a list that was not read should be read
    // again, not answered with the message that nothing is ticked.
    if (!readyForChecked())
        return false;
    const QList<QCOM_HolderListItem *> holders = checkedHolders();
    if (holders.isEmpty()) {
        showError(QStringLiteral("E0038"), QString(), QString(), page);
        LOG_PROCESS("%s", "none checked");
        return false;
    }
    // Made before save runs, so that cause() below speaks of this saving.
    const dbhealth::ReadWatch saving;
    const bool saved = save(holders);
    // Deleted whether or not the saving worked, so save must not keep the pointers.
    qDeleteAll(holders);
    if (!saved) {
        causemessage::showStoreFailure(saving.cause(), QStringLiteral("数据保存"), QStringLiteral("E0024"), QString(), page);
        LOG_PROCESS("%s", "selection not saved");
        return false;
    }
    return groupflow::addSelectionToGroups(date);
}

QString PagedList::cellText(int row, int column) const
{
    const QTableWidgetItem *item = tableItem(row, column);
    return item ? item->text() : QString();
}

void PagedList::setWholeRows(int headerHeight, int rowHeight)
{
    m_headerHeight = headerHeight;
    m_rowHeight = rowHeight;
    // setColumnShares installs the same filter. Qt keeps one entry per filter object, so a resize
    // is still handled once.
    m_table->installEventFilter(this);
}

void PagedList::setColumnShares(const QVector<int> &perMille)
{
    m_shares = perMille;
    m_table->installEventFilter(this);
}

int PagedList::shareWidth(int column) const
{
    // Shares are in thousandths and multiplied before dividing: 805 pixels with a share of 125
    // give 100625 / 1000 = 100. A column without a share gives 0.
    return column < m_shares.size() ? m_table->width() * m_shares.at(column) / 1000 : 0;
}

// The order matters: the columns get their widths first, then the box styles are worked out from
// them, then resized tells listeners, and the height is trimmed last.
void PagedList::fitToTable()
{
    for (int c = 0; c < m_shares.size(); ++c)
        tableColumnWidth(c, shareWidth(c));
    if (m_checkColumn >= 0) {
        const QString rowStyle = tablecells::rowCheckBoxStyle(m_table->columnWidth(m_checkColumn));
        for (int r = 0; r < m_table->rowCount(); ++r)
            if (QWidget *box = tableCellWidget(r, m_checkColumn))
                box->setStyleSheet(rowStyle);
        // The select-all box is placed by the column's share if it has one, otherwise by the width
        // the column really has.
        const int shared = m_checkColumn < m_shares.size() ? shareWidth(m_checkColumn) : m_table->columnWidth(m_checkColumn);
        if (m_selectAll)
            m_selectAll->setStyleSheet(tablecells::selectAllBoxStyle(shared, m_greyCaption));
    }
    emit resized();
    // Header and whole rows only: no part row at the bottom.
    if (m_headerHeight >= 0 && m_table->height() > m_headerHeight)
        tablecells::snapToWholeRows(m_table, m_headerHeight, m_rowHeight);
}

bool PagedList::eventFilter(QObject *watched, QEvent *event)
{
    // The table has its new size when this event arrives. The event is passed on, so the table
    // still does its own layout.
    if (watched == m_table && event->type() == QEvent::Resize)
        fitToTable();
    return QObject::eventFilter(watched, event);
}

namespace pagedlist {

void setUpListTable(QTableWidget *table, QHeaderView::ResizeMode columns)
{
    table->verticalHeader()->setHidden(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(columns);
    header->setSectionsClickable(true);
    // A small starting width; setColumnShares and fitToTable give the real ones.
    header->setDefaultSectionSize(10);
    header->setStretchLastSection(true);
    table->setFrameShape(QFrame::NoFrame);
    table->setFocusPolicy(Qt::NoFocus);
}

void setSortedList(QTableWidget *table, int sortColumn, const QList<int> &wholeColumns, const QList<int> &ratioColumns)
{
    // Sets the column and direction that sorting uses once it is turned on, as at the end of fill
    // for a list with m_sortingAround.
    table->horizontalHeader()->setSortIndicator(sortColumn, Qt::DescendingOrder);
    table->setMouseTracking(true);
    for (int c : wholeColumns)
        table->setItemDelegateForColumn(c, new CTableWidgetSortItemDelegate(0, table));
    // Ratios keep their two decimals on screen (1.00, not 1) while sorting stays numeric.
    for (int c : ratioColumns)
        table->setItemDelegateForColumn(c, new CTableWidgetSortItemDelegate(2, table));
}

void setViewLook(QTableWidget *table, int headerHeight)
{
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setStyleSheet(QSS_TABLE_VIEW); // selected rows keep their grey text
    tablecells::setListHeader(table, headerHeight);
    // The scroll bar sheet has to match the header height. There are two, and any height other
    // than 37 takes the one for 32, so a third height needs its own sheet.
    table->verticalScrollBar()->setStyleSheet(headerHeight == 37 ? QSS_VSCROLL_HEADER_37 : QSS_VSCROLL_HEADER_32);
    table->horizontalScrollBar()->setStyleSheet(QSS_HSCROLL);
}

// A one-row table without headers, scroll bars or selection. Its sections are fixed, so the user
// cannot drag them and the widths have to be set from code.
void setUpStrip(QTableWidget *strip, int columns, bool stretchLast)
{
    strip->setColumnCount(columns);
    strip->setRowCount(1);
    strip->horizontalHeader()->setHidden(true);
    strip->verticalHeader()->setHidden(true);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strip->setSelectionMode(QAbstractItemView::NoSelection);
    strip->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    strip->horizontalHeader()->setDefaultSectionSize(10);
    strip->horizontalHeader()->setStretchLastSection(stretchLast);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setFocusPolicy(Qt::NoFocus);
}

// Needs at least two columns, for the box and the caption. The strip owns the returned box;
// setCheckColumn is where a list takes it as its select-all box.
QCheckBox *setUpTotalsStrip(QTableWidget *strip, int columns)
{
    setUpStrip(strip, columns);
    auto *selectAll = new QCheckBox(QStringLiteral("全选"), strip);
    selectAll->setObjectName(QStringLiteral("chkSelectAll"));
    selectAll->setCursor(Qt::PointingHandCursor);
    strip->setCellWidget(0, 0, selectAll);
    strip->setItem(0, 1, new QTableWidgetItem(QStringLiteral("合计（选择合计项）")));
    return selectAll;
}

ListSection buildListSection(QWidget *page)
{
    ListSection f;
    QVBoxLayout *rows = addSectionBackground(page);
    rows->setContentsMargins(9, 0, 9, 0);
    // All widgets below are children of this background, so they are deleted together with the
    // page.
    f.background = rows->parentWidget();

    auto *filters = new QHBoxLayout;
    filters->setSpacing(8);
    filters->setContentsMargins(0, 0, 0, 8);
    f.showCount = new QComboBox(f.background);
    f.showCount->setObjectName(QStringLiteral("cbxShowCount"));
    f.showCount->setMinimumSize(82, 32);
    f.typeLabel = new QLabel(QStringLiteral("股东性质"), f.background);
    f.typeLabel->setObjectName(QStringLiteral("lblHolderType"));
    f.types = new CheckboxCombo(f.background);
    f.types->setObjectName(QStringLiteral("cbxHolderType"));
    f.types->setMinimumSize(210, 32);
    f.regionLabel = new QLabel(QStringLiteral("股东地域"), f.background);
    f.regionLabel->setObjectName(QStringLiteral("lblHolderRegion"));
    f.regions = new CheckboxCombo(f.background);
    f.regions->setObjectName(QStringLiteral("cbxHolderRegion"));
    f.regions->setMinimumSize(90, 32);
    filters->addWidget(f.showCount);
    filters->addSpacing(10);
    filters->addWidget(f.typeLabel);
    filters->addWidget(f.types);
    filters->addSpacing(10);
    filters->addWidget(f.regionLabel);
    filters->addWidget(f.regions);
    filters->addStretch();
    rows->addLayout(filters, 1);

    auto *tableRow = new QHBoxLayout;
    tableRow->setContentsMargins(0, 0, 0, 0);
    f.table = new COMTableWidget(f.background);
    f.table->setObjectName(QStringLiteral("twHolderList"));
    tableRow->addWidget(f.table);
    rows->addLayout(tableRow, 7);

    auto *totalsRow = new QHBoxLayout;
    totalsRow->setContentsMargins(0, 5, 0, 0);
    // Gets no columns here; setUpTotalsStrip can make a totals row of it.
    f.totals = new QTableWidget(f.background);
    f.totals->setObjectName(QStringLiteral("twSelectedCount"));
    f.totals->setFixedHeight(33);
    totalsRow->addWidget(f.totals);
    rows->addLayout(totalsRow, 1);

    f.bottom = new QHBoxLayout;
    f.bottom->setSpacing(6);
    f.bottom->setContentsMargins(10, 7, 0, 0);
    f.countLine = new QLabel(f.background);
    f.countLine->setObjectName(QStringLiteral("lblShowCountInfo"));
    f.bottom->addWidget(f.countLine);
    // Given a parent but put into no layout here. The caller has both f.bottom and the bar and
    // decides where it goes.
    f.progressBar = new QProgressBar(f.background);
    f.progressBar->setObjectName(QStringLiteral("progressBar"));
    f.progressBar->setFixedSize(200, 17);
    rows->addLayout(f.bottom, 1);

    // The look.
    for (QLabel *label : {f.typeLabel, f.regionLabel, f.countLine})
        label->setStyleSheet(QSS_LABEL_NO_BORDER);
    // The list in braces needs one common type, hence the casts of the two check-box combos.
    for (QComboBox *combo : {f.showCount, static_cast<QComboBox *>(f.types), static_cast<QComboBox *>(f.regions)}) {
        combo->setStyleSheet(QSS_COMBO);
        applyComboPopupStyle(combo);
    }
    f.table->setStyleSheet(QSS_TABLE_WIDGET);
    f.table->horizontalHeader()->setStyleSheet(QSS_HEADER_32);
    f.table->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_32);
    f.progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    f.progressBar->setValue(0);
    f.progressBar->hide();
    return f;
}

// Counts 50 and 100 give entries with data 50 and 100, followed by the entry for all with 0. The
// first entry added to an empty box becomes current and emits currentIndexChanged, so a slot
// connected earlier runs during the filling.
void fillShowCountBox(QComboBox *box, const QList<int> &counts)
{
    for (int n : counts)
        box->addItem(QStringLiteral("前%1").arg(n), n);
    box->addItem(QStringLiteral("全部股东"), 0);
}

QMap<QString, QString> setUpTypeBox(CheckboxCombo *box, const QString &allCode, const QList<QPair<QString, QString>> &types)
{
    QMap<QString, QString> map;
    // The returned map is the one shownCodes needs to turn names back into codes. A type with the
    // same code as allCode would replace this entry.
    map.insert(allCode, CheckboxCombo::AllText);
    for (const auto &type : types)
        map.insert(type.first, type.second);
    box->clear(); // filled again after its entries could not be read
    box->setItemMap(map);
    box->setCheckedTexts({CheckboxCombo::AllText});
    return map;
}

QMap<QString, QString> setUpRegionBox(CheckboxCombo *box)
{
    QMap<QString, QString> map;
    map.insert(REGION_CODE_ALL, CheckboxCombo::AllText);
    const QStringList names = dbRegionTable::getRegionNameList();
    // The code is made from the position in the name list: the first name gets "000001", the
    // eleventh "000011". The list must therefore keep the order of the region codes.
    for (int i = 0; i < names.size(); ++i)
        map.insert(QString::asprintf("%06d", i + 1), names.at(i));
    box->clear();
    box->setItemMap(map);
    box->setCheckedTexts({CheckboxCombo::AllText});
    return map;
}

QString shownCodes(const CheckboxCombo *box, const QMap<QString, QString> &codesAndNames)
{
    QStringList codes;
    // Works from the text shown in the box, so names must not contain a comma. With "01" for A and
    // "05" for B, "A,B" becomes "01,05"; a name not in the map leaves an empty code at its place.
    for (const QString &name : box->lineEdit()->text().split(QLatin1Char(',')))
        codes.append(codesAndNames.key(name, QString()));
    return codes.join(QLatin1Char(','));
}

// An empty result tells the caller to stop. That includes a list that has just been read again,
// where the user still has to tick rows.
QString askCheckedExportTarget(QWidget *page, PagedList *list, const QString &caption, const QString &fileName)
{
    if (!list->readyForChecked())
        return QString();
    if (list->checkedRows().isEmpty()) {
        showError(QStringLiteral("E0009"), QString(), QString(), page);
        LOG_PROCESS("%s", "none checked");
        return QString();
    }
    return excelexportflow::askTargetPath(page, caption, fileName);
}

QStringList stripTexts(const QTableWidget *strip, int from, int to)
{
    QStringList texts;
    // Both ends count, so 1 to 3 gives three texts. A cell without an item, such as one holding
    // just a widget, gives an empty text and the others keep their positions.
    for (int c = from; c <= to; ++c)
        texts.append(strip->item(0, c) ? strip->item(0, c)->text() : QString());
    return texts;
}

void showLabelMateWarning(QWidget *button)
{
    const QString &code = g_appConfig->currentStockCode;
    QString key;
    // The test for an empty code comes first, because an empty current code would otherwise match
    // a share code that is not set. If neither share matches, the button stays as it is.
    if (!code.isEmpty() && code == g_appConfig->aShareCode)
        key = QStringLiteral("HolderLabel/MateFlgForA");
    else if (!code.isEmpty() && code == g_appConfig->bShareCode)
        key = QStringLiteral("HolderLabel/MateFlgForB");
    else
        return;
    QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    // A key that is not in the file counts as 1 and shows the button; 0 hides it.
    button->setVisible(settings.value(key, 1).toInt() != 0);
}

// Carries the look of a link but no target; PagedList::holderLink makes that from the key columns.
QTableWidgetItem *linkNameItem(const QString &text, const QString &tooltip)
{
    QTableWidgetItem *name = tablecells::textItem(text, Qt::AlignLeft);
    name->setToolTip(tooltip);
    name->setForeground(QColor(16, 142, 233));
    return name;
}

QTableWidgetItem *rankItem(int rank)
{
    auto *item = new QTableWidgetItem;
    // Stored as a number, so rank 2 sorts before rank 10.
    item->setData(Qt::DisplayRole, rank);
    item->setTextAlignment(int(Qt::AlignCenter));
    return item;
}

} // namespace pagedlist
