#include "forms/holderlistsection.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/excelexportflow.h"
#include "forms/holdertablink.h"
#include "forms/tablecells.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>

namespace {

using tablecells::setTotalCell;

constexpr int kFirstPage = 40;
constexpr int kRowHeight = 30;
constexpr int kHeaderHeight = 32;
constexpr int kColumns = 14;

const QString kTypeAll = QStringLiteral("00");
const QString kRegionAll = QStringLiteral("全部");

} // namespace

HolderListSection::HolderListSection(const QString &date, QTabWidget *tabWidget, QWidget *parent)
    : QWidget(parent), m_period(date), m_tabWidget(tabWidget), m_typeFilter(kTypeAll), m_regionFilter(kRegionAll)
{
}

HolderListSection::~HolderListSection()
{
    qDeleteAll(m_rows);
}

pagedlist::ListSection HolderListSection::buildSection(const QString &objectName)
{
    setObjectName(objectName);
    resize(858, 402);
    const pagedlist::ListSection form = pagedlist::buildListSection(this);
    cbxShowCount = form.showCount;
    lblHolderType = form.typeLabel;
    cbxHolderType = form.types;
    lblHolderRegion = form.regionLabel;
    cbxHolderRegion = form.regions;
    twHolderList = form.table;
    twSelectedCount = form.totals;
    lblShowCountInfo = form.countLine;
    progressBar = form.progressBar;
    return form;
}

QToolButton *HolderListSection::addExportButton(QWidget *background)
{
    btnExportExcel = new QToolButton(background);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setMinimumSize(101, 32);
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    btnExportExcel->setText(QStringLiteral("导出所选项"));
    btnExportExcel->setCursor(Qt::PointingHandCursor);
    return btnExportExcel;
}

void HolderListSection::startList(const Look &look)
{
    m_look = look;
    m_look.cells.rank = ColRank;
    m_look.cells.name = ColName;
    m_look.cells.region = ColRegion;
    m_look.cells.groups = ColGroups;
    m_look.cells.total = ColTotal;
    m_look.cells.ratio = ColRatio;
    m_look.cells.general = ColGeneral;
    m_look.cells.credit = ColCredit;

    // The holder table.
    twHolderList->setColumnCount(kColumns);
    twHolderList->setHorizontalHeaderLabels(QStringList{QStringLiteral("选择"), QStringLiteral("排名"), QStringLiteral("股东名称")}
                                            + look.ownHeaders
                                            + QStringList{QStringLiteral("股东地域"), QStringLiteral("股东分组"),
                                                          QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"),
                                                          QStringLiteral("普通持股数量(股)"), QStringLiteral("信用持股数量(股)")});
    for (int c : look.hiddenColumns + QList<int>{ColCertificate, ColPlainName, ColHolderId})
        twHolderList->setColumnHidden(c, true);
    pagedlist::setUpListTable(twHolderList);
    pagedlist::setSortedList(twHolderList, ColTotal, {ColTotal, ColGeneral, ColCredit}, {ColRatio});
    twHolderList->setHyperlinkColumn(ColName);

    // The totals row.
    chkSelectAll = pagedlist::setUpTotalsStrip(twSelectedCount);
    if (look.stripStretchesRows)
        twSelectedCount->verticalHeader()->setStretchLastSection(true);

    // Paged loading: the rows are read a page at a time.
    m_pages = new PagedList(twHolderList, kFirstPage,
                            [this](int row, bool checked) { m_pages->putHolderRow(row, *m_rows.at(row), checked, m_look.cells); },
                            this);
    m_pages->setReader([this](int end) { loadRowsUpTo(end); return int(m_rows.size()); });
    m_pages->setReadAgain([this] { refreshIfUnread(); });
    m_pages->setEndsPastTotal(look.endsPastTotal);
    m_pages->setCountLabel(lblShowCountInfo);
    m_pages->setCheckColumn(ColCheck, chkSelectAll);
    m_pages->setHolderKeys(ColCertificate, ColPlainName, ColHolderId);
    m_pages->setColumnShares(look.widthPerMille);
    m_pages->setWholeRows(kHeaderHeight, kRowHeight);
    connect(m_pages, &PagedList::rowCheckClicked, this, &HolderListSection::doRecalculateTotal);
    connect(m_pages, &PagedList::pageAdded, this, &HolderListSection::doRecalculateTotal);
    m_pages->setTotals([this](const QList<int> &rows) { writeTotals(rows); }, [this] {
        if (m_listUnread && m_rows.isEmpty())
            return writeTotals({});
        for (int c : {2, 4, 5})
            setTotalCell(twSelectedCount, c, QStringLiteral("0"));
        setTotalCell(twSelectedCount, 3, QStringLiteral("0.00"));
    });
    connect(m_pages, &PagedList::resized, this, [this] {
        // The totals sit under the columns they sum.
        const auto spanWidth = [this](int from, int to) {
            int width = 0;
            for (int c = from; c <= to; ++c)
                width += m_pages->shareWidth(c);
            return width;
        };
        twSelectedCount->setColumnWidth(0, spanWidth(0, m_look.firstSpanEnd));
        twSelectedCount->setColumnWidth(1, spanWidth(m_look.firstSpanEnd + 1, m_look.secondSpanEnd));
        twSelectedCount->setColumnWidth(2, m_pages->shareWidth(ColTotal));
        twSelectedCount->setColumnWidth(3, m_pages->shareWidth(ColRatio));
        twSelectedCount->setColumnWidth(4, m_pages->shareWidth(ColGeneral));
    });
    writeTotals({});
    connect(chkSelectAll, &QCheckBox::clicked, this, &HolderListSection::selectAllChk);

    readFilterEntries();
    initCbxShowCount();
    cbxShowCount->setCurrentIndex(7);
    setAllCount();
    showHolderList();
    doInitTotalInfo();

    connect(cbxShowCount, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HolderListSection::changeShowCount);
    connect(twHolderList, &COMTableWidget::reachedBottom, this, &HolderListSection::onReachedBottom);
    // A click on a name opens (or brings forward) the holder's tab.
    connect(twHolderList, &QTableWidget::cellClicked, this, &HolderListSection::displayHolderInfo);
}

void HolderListSection::initCbxShowCount()
{
    pagedlist::fillShowCountBox(cbxShowCount, {10, 20, 30, 50, 100, 200, 500});
}

void HolderListSection::readFilterEntries()
{
    const dbhealth::ReadWatch watch;
    m_fillingBoxes = true;
    m_typeFilter = kTypeAll;
    m_typeMap = pagedlist::setUpTypeBox(cbxHolderType, kTypeAll, m_holderTypes());
    m_regionFilter = kRegionAll;
    m_regionMap = pagedlist::setUpRegionBox(cbxHolderRegion);
    // Each fill makes the boxes' line edits anew.
    connect(cbxHolderType->lineEdit(), &QLineEdit::textChanged, this, &HolderListSection::textChanged);
    connect(cbxHolderRegion->lineEdit(), &QLineEdit::textChanged, this, &HolderListSection::regionChanged);
    m_fillingBoxes = false;
    // Boxes that offer only "全部" because their entries could not be read are filled again.
    m_filtersRead = !watch.failed();
}

void HolderListSection::setAllCount()
{
    const dbhealth::ReadWatch watch;
    const QString shares = m_readTotalShares();
    m_totalSharesUnread = watch.failed();
    // What could not be read leaves the total of the date read before: rows kept from that date
    // keep their share of it.
    if (!m_totalSharesUnread) {
        m_totalShares = shares;
        m_totalSharesPeriod = m_period;
    }
}

void HolderListSection::refreshIfUnread()
{
    if (!hasUnread())
        return;
    if (m_totalSharesUnread)
        setAllCount();
    showHolderList();
    doInitTotalInfo();
}

void HolderListSection::showHolderList()
{
    LOG_START("Param:%s,%s,%s", m_period.toUtf8().constData(), m_typeFilter.toUtf8().constData(),
              m_regionFilter.toUtf8().constData());
    if (!m_filtersRead)
        readFilterEntries();
    if (cbxHolderType->lineEdit()->text().isEmpty() || cbxHolderRegion->lineEdit()->text().isEmpty()) {
        // Nothing chosen in a filter: nothing to show, no query.
        twHolderList->clearContents();
        qDeleteAll(m_rows);
        m_rows.clear();
        m_pages->showNothing();
        m_listUnread = false;
        LOG_END("Return:%d", 0);
        return;
    }
    const dbhealth::ReadWatch watch;
    const int total = startQuery(m_typeFilter, m_regionFilter, cbxShowCount->currentData(Qt::UserRole).toString());
    if (watch.failed()) {
        // A count that could not be read is no empty result: the rows shown before stay.
        m_listUnread = true;
        m_pages->showUnread();
        LOG_END("Return:%s", "not read");
        return;
    }
    twHolderList->clearContents();
    qDeleteAll(m_rows);
    m_rows.clear();
    m_pages->showFirstPage(total);
    m_listUnread = watch.failed();
    if (m_listUnread)
        m_pages->showUnread();
    listShown();
    LOG_END("Return:%d", m_pages->total());
}

bool HolderListSection::loadRowsUpTo(int end)
{
    const int have = m_rows.size();
    if (end <= have)
        return true;
    const dbhealth::ReadWatch watch;
    m_rows += readRows(have, end - have);
    if (watch.failed())
        m_listUnread = true; // the rest is read at the next refresh
    return m_rows.size() >= end;
}

void HolderListSection::onReachedBottom()
{
    m_pages->showNextPage();
    if (m_pages->readShort())
        m_listUnread = true; // read again at the next refresh
}

QString HolderListSection::cellText(int row, int column) const
{
    return m_pages->cellText(row, column);
}

void HolderListSection::writeTotals(const QList<int> &rows)
{
    // A list that could not be read sums nothing: no "合计 0".
    if (m_listUnread && m_rows.isEmpty()) {
        for (int c = 2; c <= 5; ++c)
            setTotalCell(twSelectedCount, c, QString());
        return;
    }
    const qint64 total = m_pages->sumColumn(rows, ColTotal);
    setTotalCell(twSelectedCount, 2, formatThousands(QString::number(total)));
    // Without total shares for the date the share cannot be given: the page's text for it.
    const QString shares = m_totalSharesPeriod == m_period ? m_totalShares : QString();
    setTotalCell(twSelectedCount, 3, ratioText(double(total), double(parseIntegerText(shares)), m_look.noRatioText));
    setTotalCell(twSelectedCount, 4, formatThousands(QString::number(m_pages->sumColumn(rows, ColGeneral))));
    setTotalCell(twSelectedCount, 5, formatThousands(QString::number(m_pages->sumColumn(rows, ColCredit))));
}

void HolderListSection::selectAllChk(bool checkState)
{
    m_pages->selectAll(checkState);
}

void HolderListSection::doRecalculateTotal()
{
    m_pages->recalculateTotals();
}

void HolderListSection::doInitTotalInfo()
{
    m_pages->clickSelectAll();
}

void HolderListSection::refreshAfterFilter()
{
    showHolderList();
    doInitTotalInfo();
    if (!m_rows.isEmpty()) {
        chkSelectAll->setChecked(true);
        emit chkSelectAll->clicked(true);
    }
}

void HolderListSection::textChanged()
{
    if (m_fillingBoxes)
        return;
    m_typeFilter = pagedlist::shownCodes(cbxHolderType, m_typeMap);
    refreshAfterFilter();
}

void HolderListSection::regionChanged()
{
    if (m_fillingBoxes)
        return;
    m_regionFilter = cbxHolderRegion->lineEdit()->text();
    refreshAfterFilter();
}

void HolderListSection::changeShowCount()
{
    refreshAfterFilter();
}

void HolderListSection::displayHolderInfo(int row, int column)
{
    if (column != ColName)
        return;
    openHolderInfoTab(m_pages->holderLink(row));
}

void HolderListSection::openHolderInfoTab(QString sInfo)
{
    LOG_START("Param:%s", sInfo.toUtf8().constData());
    openHolderTab(m_tabWidget, sInfo, m_period);
    LOG_END("Return:");
}

void HolderListSection::on_btnExportExcel_clicked()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%s", m_period.toUtf8().constData());
    ClickRecorder record(QStringLiteral("股东列表--导出所选项"));
    const QList<int> checked = m_pages->checkedRows();
    // "全选" at the moment of the click exports the whole result, also rows not loaded yet.
    const bool allHolders = chkSelectAll->isChecked();
    const QString path = pagedlist::askCheckedExportTarget(this, m_pages, QStringLiteral("导出股东列表文件"),
                                                           getMarketLabel() + m_period + QStringLiteral("期 股东列表.xlsx"));
    if (path.isEmpty()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "nothing written");
        return;
    }
    QList<QStringList> rows;
    QStringList totals;
    bool listUnread = false;
    if (!allHolders) {
        // In the table's current order; the name from the hidden plain-name column.
        for (int r : checked) {
            QStringList row;
            for (int c : m_look.exportColumns)
                row.append(cellText(r, c));
            rows.append(row);
        }
        totals = pagedlist::stripTexts(twSelectedCount, 2, 5);
    }
    // The whole list is read inside the export's long work: the page is painted again where the
    // save dialog was as soon as it closes, and repaints while the rows are read, which move the
    // first part of the bar.
    const int steps = allHolders ? m_pages->total() : twHolderList->rowCount();
    const auto write = [&](const std::function<void(int)> &progress) {
        if (allHolders) {
            const dbhealth::ReadWatch reading;
            readWholeList(&rows, &totals);
            // Fewer rows than the list counts: the reading failed part-way, as one that fails.
            if (!reading.failed() && rows.size() < m_pages->total())
                dbhealth::noteShortRead("the holder list's export", m_pages->total(), rows.size());
            listUnread = reading.failed();
            if (listUnread)
                return false;
        }
        return writeWorkbook(path, rows, totals, progress);
    };
    const bool saved = excelexportflow::writeWithProgress(progressBar, steps, write, allHolders ? steps : 0);
    if (listUnread) {
        // Nothing is written from a list that could not be read whole: a damaged file is named
        // here, any other cause at the end of the action.
        progressBar->hide();
        causemessage::refuseWhileDamaged(this);
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "list not read");
        return;
    }
    progressBar->hide();
    excelexportflow::finish(this, path, saved);
    if (saved)
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d", int(rows.size()));
    else
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "not written");
}
