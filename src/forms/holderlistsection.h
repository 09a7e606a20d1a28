#pragma once
// What the holder list sections of the overview and of the A+B overview share: the list section
// form (pagedlist::buildListSection) with its "导出所选项" button, the 14 columns of a holder row
// (check box, rank, name link, two columns of the page's own, region, groups, the holding
// figures and the three hidden keys), the paged loading (40 rows, then 15 more at the bottom),
// the totals strip over the checked rows with its select-all box, the show-count, holder-type
// and region filters, the holder link and the Excel export of the checked rows.
//
// A page gives its query and what differs:
//
//     Page::Page(...) : HolderListSection(date, tabWidget, parent)
//     {
//         buildSection(QStringLiteral("Page"));   // the form; the page fills its bottom row
//         ... its own buttons, then addExportButton() and its place in the bottom row ...
//         QMetaObject::connectSlotsByName(this);
//         ... its styles ...
//         m_db = new dbPage;
//         useQueries(m_db);                         // holder types, total shares
//         startList(look);                          // columns, totals, filters, first fill
//     }
//
// and the hooks below: the count and the pages of a result, the whole result for the export
// and the workbook it writes.
//
// A reading that fails (another program holds the company database, the file is damaged) keeps
// what the list showed and is read again, with the filter boxes' entries and the total shares,
// at the next refresh (refreshIfUnread, a filter, the show count or the date).
#include "forms/pagedlist.h"

#include <QStringList>
#include <QWidget>

class QTabWidget;
class QToolButton;

class HolderListSection : public QWidget
{
    Q_OBJECT
public:
    ~HolderListSection() override;

    QString getAnalyzeDate() const { return m_period; }
    void setAnalyzeDate(const QString &date) { m_period = date; }
    // Reads the total shares of the date (the divisor of the totals ratio).
    void setAllCount();
    // One fill of the table for the date, the filters and the show count.
    void showHolderList();
    // The section was opened again: what could not be read before is read now (the list, its
    // filter boxes' entries, the total shares); nothing when all was read.
    void refreshIfUnread();
    bool hasUnread() const { return m_listUnread || !m_filtersRead || m_totalSharesUnread; }
    // Checks every loaded row and the select-all box ("全选").
    void doInitTotalInfo();

protected:
    // The columns every holder row has; columns 3 and 4 are the page's own.
    enum Column {
        ColCheck = 0, ColRank, ColName, ColRegion = 5, ColGroups,
        ColTotal, ColRatio, ColGeneral, ColCredit, ColCertificate, ColPlainName, ColHolderId
    };

    // What differs between the sections.
    struct Look
    {
        // The headers of columns 3 and 4.
        QStringList ownHeaders;
        // Hidden besides the three keys.
        QList<int> hiddenColumns;
        // The cells of columns 3 and 4 (labels, types or share class): the rest of a row is
        // the kit's.
        PagedList::HolderColumns cells;
        // Share of the table width per visible column in per mille (the last one stretches).
        QVector<int> widthPerMille;
        // The strip's first cell spans the table's columns 0 .. firstSpanEnd, its second
        // firstSpanEnd + 1 .. secondSpanEnd; the sums sit under their columns.
        int firstSpanEnd = 0;
        int secondSpanEnd = 0;
        // The ratio of the checked rows when the date has no total shares.
        QString noRatioText;
        bool stripStretchesRows = false;
        // PagedList::setEndsPastTotal.
        bool endsPastTotal = false;
        // The export of the checked rows: these columns, in this order.
        QList<int> exportColumns;
    };

    HolderListSection(const QString &date, QTabWidget *tabWidget, QWidget *parent);

    // The form: the object name, the size and the list section (its widgets in the members).
    pagedlist::ListSection buildSection(const QString &objectName);
    // The "导出所选项" button of the bottom row (the page places it).
    QToolButton *addExportButton(QWidget *background);
    // Sets up the table, the totals strip and the paged loading, then the filters, and shows
    // the first result.
    void startList(const Look &look);
    // Appends the show-count choices (前10 .. 全部股东, item data 10 .. 0) to cbxShowCount.
    void initCbxShowCount();
    QString cellText(int row, int column) const;

    // ---- the page's query
    // The holder types and the date's total shares, read alike from either query class (the
    // overview's or the A+B one); call before startList().
    template <class Db>
    void useQueries(Db *db)
    {
        m_holderTypes = [db] { return db->getHolderTypeList(); };
        m_readTotalShares = [this, db] { return db->getHolderCountAndTotalCount(m_period).value(1); };
    }
    // A new result for the chosen type codes ("a,b"), region names ("a,b") and show count
    // (item data of cbxShowCount): the page keeps them for its pages and its export and
    // returns the number of rows.
    virtual int startQuery(const QString &typeCodes, const QString &regionNames, const QString &showCount) = 0;
    // Rows from..from+count-1 of the current result (owned by the caller).
    virtual QList<QCOM_HolderListItem *> readRows(int from, int count) const = 0;
    // After a result was shown (not when a filter is empty).
    virtual void listShown() {}
    // The whole current result for an export of every row: its rows and totals.
    virtual void readWholeList(QList<QStringList> *rows, QStringList *totals) const = 0;
    virtual bool writeWorkbook(const QString &path, const QList<QStringList> &rows, const QStringList &totals,
                               const std::function<void(int)> &progress) const = 0;

    QString m_period;
    QTabWidget *m_tabWidget = nullptr;
    QString m_totalShares;
    QString m_totalSharesPeriod; // the date m_totalShares was read for
    // The rows read so far: the list is read a page at a time (40, then 15 per scroll), so a
    // register of any size shows at once; the export reads the whole list itself.
    QList<QCOM_HolderListItem *> m_rows;
    PagedList *m_pages = nullptr;

    // The form.
    QComboBox *cbxShowCount = nullptr;
    QLabel *lblHolderType = nullptr;
    CheckboxCombo *cbxHolderType = nullptr;
    QLabel *lblHolderRegion = nullptr;
    CheckboxCombo *cbxHolderRegion = nullptr;
    COMTableWidget *twHolderList = nullptr;
    QTableWidget *twSelectedCount = nullptr;
    QCheckBox *chkSelectAll = nullptr;
    QLabel *lblShowCountInfo = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnExportExcel = nullptr;

private slots:
    void doRecalculateTotal();
    void selectAllChk(bool checkState);
    void openHolderInfoTab(QString sInfo);
    void on_btnExportExcel_clicked();
    void textChanged();
    void changeShowCount();
    void onReachedBottom();
    void regionChanged();
    void displayHolderInfo(int row, int column);

private:
    // The entries of the holder-type and region boxes, "全部" checked.
    void readFilterEntries();
    void refreshAfterFilter();
    void writeTotals(const QList<int> &rows);
    // Reads rows up to (not including) row end into m_rows; false when the read gave fewer.
    bool loadRowsUpTo(int end);

    Look m_look;
    std::function<QList<QPair<QString, QString>>()> m_holderTypes;
    std::function<QString()> m_readTotalShares;
    QString m_typeFilter;
    QString m_regionFilter;
    QMap<QString, QString> m_typeMap;
    QMap<QString, QString> m_regionMap;
    // What the last readings could not read (dbhealth::ReadWatch).
    bool m_listUnread = false;
    bool m_filtersRead = false;
    bool m_totalSharesUnread = false;
    bool m_fillingBoxes = false;
};
