#pragma once
// The paged list kit: what every list that shows its rows a page at a time shares. A list shows
// a first page (40 rows, or as many as the screen takes: getPageRowCount()) and 15 rows more
// each time its table is scrolled to the bottom, so a result of any size shows at once.
//
// A page keeps its records and gives the kit a filler (one table row from one record) and, where
// it reads its rows from the database a page at a time, a reader. The kit owns the counting
// (total, shown, all shown), the "显示至N条 / 共M条" line, the fill with sorting held off, the
// check-box column with its select-all box, the hidden key columns of a holder row and the
// link to the holder's tab, the column shares and the cut to whole rows on a resize.
//
//     m_pages = new PagedList(twList, 40, [this](int row, bool checked) { fillRow(row, checked); }, this);
//     m_pages->setCountLabel(lblShowCountInfo);
//     m_pages->setCheckColumn(ColCheck, chkSelectAll);           // lists with a "选择" column
//     m_pages->setHolderKeys(ColCertificate, ColPlainName, ColHolderId);
//     connect(twList, &COMTableWidget::reachedBottom, this, &Page::onReachedBottom);
//     ... m_pages->showFirstPage(records.size());               // a new result
//     void Page::onReachedBottom() { m_pages->showNextPage(); }
#include "common/CommonItems.h"

#include <QHeaderView>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>
#include <limits>

class CheckboxCombo;
class COMTableWidget;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

class PagedList : public QObject
{
    Q_OBJECT
public:
    // Rows added per arrival at the bottom.
    static constexpr int PageStep = 15;

    // Fills table row `row` from the page's record `row`; `checked` is the state its check box
    // starts with (the select-all box's state for rows added later, false on a first page).
    using Filler = std::function<void(int row, bool checked)>;
    // Makes the records up to (not including) `end` available; returns how many are at hand
    // (fewer than `end` when the read failed part-way, or, for an UncountedTotal, when the
    // result ends before it).
    using Reader = std::function<int(int end)>;
    // The total of a result that is not counted beforehand (a list without a count line): its
    // reader finds where it ends.
    static constexpr int UncountedTotal = std::numeric_limits<int>::max();

    PagedList(QTableWidget *table, int firstPage, Filler filler, QObject *parent);

    QTableWidget *table() const { return m_table; }
    void setFirstPage(int rows) { m_firstPage = rows; }
    int firstPage() const { return m_firstPage; }
    void setReader(Reader reader) { m_reader = std::move(reader); }
    // The label that shows "显示至N条 / 共M条" after every page.
    void setCountLabel(QLabel *label) { m_countLabel = label; }
    // Sorting is held off while rows are filled and switched on after (default); off: the
    // table's sorting is not touched.
    void setSortingAround(bool on) { m_sortingAround = on; }
    // The first row is selected after a first page (default on).
    void setSelectsFirstRow(bool on) { m_selectsFirstRow = on; }
    // A first page shorter than `firstPage` shows all; a later page shows all when it reaches
    // the total (default), or with `on` only when it would pass it (a page that ends exactly at
    // the total then leaves one more, empty, page to ask for).
    void setEndsPastTotal(bool on) { m_endsPastTotal = on; }

    // A new result of `total` rows: the table is emptied and shows the first page.
    void showFirstPage(int total);
    // The table reached its bottom: the next rows (the select-all box's state for their boxes);
    // false when there was nothing to add. Emits pageAdded() after rows were added.
    bool showNextPage();
    // No result: an empty table, nothing to load.
    void showNothing();
    // The result could not be read (dbhealth::ReadWatch): the rows shown stay and no more are
    // asked for; a table that shows none says "数据未能读取。" in its count line, never "共0条"
    // (a list without one says it over its empty table, never "nothing found").
    void showUnread();
    // A new result is being read (by a thread of its own): the count line says "正在查询…" until
    // it is shown (showFirstPage, showNothing, showUnread); the rows shown stay and page on.
    void showSearching();
    bool searching() const { return m_searching; }
    // Whether the reader gave fewer rows than the total promised (a counted result only): the
    // reading failed part-way, the rows read are shown, the count line says "数据未能读取。" and
    // dbhealth is told as of any failed read. Until the next result.
    bool readShort() const { return m_readShort; }
    // Whether the table shows no rows because the reading of its result failed (showUnread, a
    // short first page), until the next result.
    bool nothingRead() const;
    // How the page reads its result again (its refresh) when an action over the checked rows
    // finds nothing read.
    void setReadAgain(std::function<void()> readAgain) { m_readAgain = std::move(readAgain); }
    // Before an action over the checked rows ("关注股东", "添加到分组", "导出所选项"): false when the
    // table shows no rows because their reading failed. The result is read again first, and
    // the action decides nothing this time either way: no "请选择…" over rows that could not be
    // read; dbhealth tells why the reading failed at the end of the action, or the list now
    // shows the rows to choose from.
    bool readyForChecked();

    int total() const { return m_total; }
    int shown() const { return m_shown; }
    bool allShown() const { return m_allShown; }
    // True while the first page of a result is filled (for fillers that fill it otherwise).
    bool fillingFirstPage() const { return m_fillingFirst; }

    // ---- the check-box column
    // The "选择" column and the select-all box that belongs to it (may be null); with
    // `handCursor` the rows' boxes show the pointing hand; `greyCaption` styles the select-all
    // box's caption in the lists' grey.
    void setCheckColumn(int column, QCheckBox *selectAll, bool handCursor = false, bool greyCaption = false);
    // Puts a check box, styled for the column's width, into `row` (fillers call it). A click on
    // it emits rowCheckClicked().
    QCheckBox *putCheckBox(int row, bool checked);
    QList<int> checkedRows() const;
    // Sets every row's box (not the select-all box).
    void checkAllRows(bool checked);
    // Sums the whole numbers ("1,234") of `column` over `rows`.
    qint64 sumColumn(const QList<int> &rows, int column) const;

    // ---- the totals of the checked rows
    // `write` shows the totals of the given rows; `writeNone` what to show when the select-all
    // box unchecks every row (without it: write({})).
    void setTotals(std::function<void(const QList<int> &rows)> write, std::function<void()> writeNone = {});
    // The select-all box was clicked: every row takes its state, the totals follow.
    void selectAll(bool checked);
    // A row's box was clicked or rows were added: the totals of the checked rows; the select-all
    // box is checked when every shown row is.
    void recalculateTotals();
    // Checks every row through a click on the select-all box.
    void clickSelectAll();

    // ---- holder rows
    // The hidden columns that keep a row's certificate id, plain name and holder id.
    void setHolderKeys(int certificateColumn, int plainNameColumn, int holderIdColumn);
    void putHolderKeys(int row, const QString &certificateId, const QString &accountName, const QString &holderId);
    // The columns of a holder list's standard cells (-1 where the list has none).
    struct HolderColumns
    {
        int rank = -1, name = -1, labels = -1, types = -1, shareClass = -1, region = -1, groups = -1;
        int total = -1, ratio = -1, general = -1, credit = -1;
    };
    // One holder row of 30 pixels: its check box, rank, name link, texts, figures and keys.
    void putHolderRow(int row, const QCOM_HolderListItem &item, bool checked, const HolderColumns &columns);
    // The link text of a row's holder (holdertablink.h).
    QString holderLink(int row) const;
    // New records (owned by the caller) with the keys of the checked rows.
    QList<QCOM_HolderListItem *> checkedHolders() const;
    QString cellText(int row, int column) const;
    // "添加到分组" of a list: the checked holders go into the scratch selection through `save`
    // (E0038 when none is checked, E0024 when it fails), then the add-to-group dialog runs for
    // `date`; nothing over a list whose rows could not be read (readyForChecked). True when a
    // group changed.
    bool addCheckedToGroups(QWidget *page, const std::function<bool(const QList<QCOM_HolderListItem *> &)> &save,
                            const QString &date);

    // ---- resizing
    // On every resize of the table: the first columns take these shares (per mille) of its
    // width, the check boxes are styled for the new width, resized() is emitted and the table
    // is cut to whole rows under a header of `headerHeight` (no cut with headerHeight < 0).
    void setColumnShares(const QVector<int> &perMille);
    // The width the share of column `column` gives at the table's present width.
    int shareWidth(int column) const;
    void setWholeRows(int headerHeight, int rowHeight = 30);
    void fitToTable();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void rowCheckClicked();
    void pageAdded();
    void resized();

private:
    void fill(int from, int to, bool checked);
    void tableSortingEnabled(bool on) const;
    void tableRowCount(int rows) const;
    void tableClearContents() const;
    void tableSelectRow(int row) const;
    void tableSetItem(int row, int column, QTableWidgetItem *item) const;
    QTableWidgetItem *tableItem(int row, int column) const;
    void tableSetCellWidget(int row, int column, QWidget *widget) const;
    QWidget *tableCellWidget(int row, int column) const;
    void tableColumnWidth(int column, int width) const;
    void showCount();
    void noteShortRead(int promised, int read);
    void showUnreadNote(bool on);

    QTableWidget *m_table;
    int m_firstPage;
    Filler m_filler;
    Reader m_reader;
    QLabel *m_countLabel = nullptr;
    QLabel *m_unreadNote = nullptr; // over the empty table of a list without a count line
    bool m_sortingAround = true;
    bool m_selectsFirstRow = true;
    bool m_endsPastTotal = false;
    int m_total = 0;
    int m_shown = 0;
    bool m_allShown = true;
    bool m_readShort = false;
    bool m_unread = false;
    bool m_searching = false;
    std::function<void()> m_readAgain;
    bool m_filling = false;
    bool m_fillingFirst = false;

    int m_checkColumn = -1;
    QCheckBox *m_selectAll = nullptr;
    bool m_handCursor = false;
    bool m_greyCaption = false;

    int m_certificateColumn = -1;
    int m_plainNameColumn = -1;
    int m_holderIdColumn = -1;

    std::function<void(const QList<int> &)> m_writeTotals;
    std::function<void()> m_writeNoTotals;

    QVector<int> m_shares;
    int m_headerHeight = -1;
    int m_rowHeight = 30;
};

namespace pagedlist {

// What every list table shares: no row numbers, read-only, one row selected, columns that sort
// on a click and that the user may widen (or, with QHeaderView::Fixed, may not), the last one
// stretched, no frame, no focus.
void setUpListTable(QTableWidget *table, QHeaderView::ResizeMode columns = QHeaderView::Interactive);

// A list sorted by `sortColumn` downwards at first, the mouse tracked (the name link's hand
// cursor); whole numbers in `wholeColumns` and ratios in `ratioColumns` shown with their
// separators and two decimals while sorting stays numeric.
void setSortedList(QTableWidget *table, int sortColumn, const QList<int> &wholeColumns,
                   const QList<int> &ratioColumns);

// The look of the lists whose selected rows keep their grey text: a header of `headerHeight`
// (32 or 37) pixels, the scroll bars as needed in the shared look.
void setViewLook(QTableWidget *table, int headerHeight);

// A one-row strip under a list (its totals): `columns` cells of fixed width, the last one
// stretching with `stretchLast`; no headers, scroll bars, editing, selection, frame or focus.
void setUpStrip(QTableWidget *strip, int columns, bool stretchLast = true);

// The totals strip under a list with a "选择" column: one row of `columns` cells, the "全选"
// box (object name "chkSelectAll") in the first and "合计（选择合计项）" in the second.
QCheckBox *setUpTotalsStrip(QTableWidget *strip, int columns = 6);

// The form of a holder list section (the overview's and the A+B overview's lists): on the
// page's white background a filter row (the show count "cbxShowCount", "股东性质" and
// "股东地域" boxes), the table "twHolderList", the totals strip "twSelectedCount" and the bottom
// row, which begins with the count line "lblShowCountInfo"; the page adds the rest of it (the
// progress bar "progressBar" is made here and placed there by the page). Styled in the lists'
// look.
struct ListSection
{
    QWidget *background = nullptr;
    QComboBox *showCount = nullptr;
    QLabel *typeLabel = nullptr;
    CheckboxCombo *types = nullptr;
    QLabel *regionLabel = nullptr;
    CheckboxCombo *regions = nullptr;
    COMTableWidget *table = nullptr;
    QTableWidget *totals = nullptr;
    QLabel *countLine = nullptr;
    QProgressBar *progressBar = nullptr;
    QHBoxLayout *bottom = nullptr;
};
ListSection buildListSection(QWidget *page);

// The filter boxes of the holder lists. The show counts: "前N" for each count (item data N),
// then "全部股东" (0).
void fillShowCountBox(QComboBox *box, const QList<int> &counts);
// The holder-type box: "全部" under `allCode`, then the types; "全部" checked. Returns the
// codes and names the box shows. A box filled again loses its earlier entries and its line edit
// (connect to the new one).
QMap<QString, QString> setUpTypeBox(CheckboxCombo *box, const QString &allCode,
                                    const QList<QPair<QString, QString>> &types);
// The region box: "全部" under "000000", then the regions numbered "000001", … in the region
// table's order; "全部" checked. Returns the codes and names the box shows.
QMap<QString, QString> setUpRegionBox(CheckboxCombo *box);
// The codes of the names a filter box shows (its text split at ","), joined by ",": an unknown
// name gives an empty code.
QString shownCodes(const CheckboxCombo *box, const QMap<QString, QString> &codesAndNames);

// The export of a list's checked rows: nothing over a list whose rows could not be read
// (PagedList::readyForChecked), E0009 when none is checked, else the save dialog with `caption`
// and `fileName`. The chosen path, or "" when nothing is to be written.
QString askCheckedExportTarget(QWidget *page, PagedList *list, const QString &caption, const QString &fileName);
// The texts of the totals strip's cells `from` to `to` of its row.
QStringList stripTexts(const QTableWidget *strip, int from, int to);

// The "股东特征标签需重新匹配！" button of a holder list: shown while the labels of the current
// stock (the A or the B share) wait to be matched again; left as it is for another stock.
void showLabelMateWarning(QWidget *button);

// The holder's name as a link: the list's blue, left-aligned, `tooltip` as tool tip.
QTableWidgetItem *linkNameItem(const QString &text, const QString &tooltip);
// A rank: sorts as a number, centred.
QTableWidgetItem *rankItem(int rank);

} // namespace pagedlist
