#include "newholderinfoformloforab_holderlist.h"

#include "DBSrc/Common/dbregiontable.h"
#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbnewholderinfoforab.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/excelexportflow.h"
#include "forms/holdertablink.h"
#include "forms/pagedlist.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/sectionform.h"
#include "forms/tablecells.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using tablecells::textItem;
using tablecells::numberItem;
using tablecells::setTotalCell;

constexpr int kFirstPage = 40;
constexpr int kRowHeight = 30;
constexpr int kHeaderHeight = 32;
constexpr int kColumns = 14;
enum Column {
    ColCheck = 0, ColRank, ColName, ColTypes, ColClass, ColRegion, ColGroups,
    ColTotal, ColRatio, ColGeneral, ColCredit, ColCertificate, ColPlainName, ColHolderId
};
// Share of the table width per visible column in per mille (the last one stretches).
const QVector<int> kWidthPerMille = {50, 50, 240, 100, 80, 90, 80, 110, 70, 110};

const QString kTypeAll = QStringLiteral("00");
const QString kRegionAll = QStringLiteral("全部");

QStringList exportHeaders()
{
    return {QStringLiteral("排名"), QStringLiteral("股东名称"), QStringLiteral("股东性质"), QStringLiteral("股份性质"),
            QStringLiteral("股东地域"), QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"),
            QStringLiteral("普通持股数量(股)"), QStringLiteral("信用持股数量(股)")};
}

} // namespace

newHolderInfoFormLOForAB_HolderList::newHolderInfoFormLOForAB_HolderList(const QString &date, QTabWidget *tabs,
                                                                         const QString &board, QWidget *parent)
    : QWidget(parent), analyzeDate(date), tabWidget(tabs), boardCode(board)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), board.toUtf8().constData());
    buildForm();
    doInit();
    LOG_END("%s", "");
}

newHolderInfoFormLOForAB_HolderList::~newHolderInfoFormLOForAB_HolderList()
{
    qDeleteAll(holderRows);
    delete holderInfoDb;
}

int newHolderInfoFormLOForAB_HolderList::matchedRows() const { return m_pages->total(); }

int newHolderInfoFormLOForAB_HolderList::loadedRows() const { return m_pages->shown(); }

void newHolderInfoFormLOForAB_HolderList::buildForm()
{
    setObjectName(QStringLiteral("newHolderInfoFormLOForAB_HolderList"));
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
    btnExportExcel = new QToolButton(form.background);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setMinimumSize(101, 32);
    form.bottom->addStretch();
    form.bottom->addWidget(progressBar);
    form.bottom->addWidget(btnExportExcel);

    QMetaObject::connectSlotsByName(this);
}

void newHolderInfoFormLOForAB_HolderList::doInit()
{
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    twSelectedCount->setStyleSheet(QSS_TABLE_WIDGET + QStringLiteral("QTableWidget{background-color:rgb(247,247,247);}"));
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    btnExportExcel->setText(QStringLiteral("导出所选项"));
    btnExportExcel->setCursor(Qt::PointingHandCursor);

    twHolderList->setColumnCount(kColumns);
    twHolderList->setHorizontalHeaderLabels(
        {QStringLiteral("选择"), QStringLiteral("排名"), QStringLiteral("股东名称"), QStringLiteral("股东性质"),
         QStringLiteral("股份性质"), QStringLiteral("股东地域"), QStringLiteral("股东分组"), QStringLiteral("持股数量(股)"),
         QStringLiteral("持股比例(%)"), QStringLiteral("普通持股数量(股)"), QStringLiteral("信用持股数量(股)")});
    for (int c : {int(ColGroups), int(ColCertificate), int(ColPlainName), int(ColHolderId)})
        twHolderList->setColumnHidden(c, true);
    pagedlist::setUpListTable(twHolderList);
    pagedlist::setSortedList(twHolderList, ColTotal, {ColTotal, ColGeneral, ColCredit}, {ColRatio});
    twHolderList->setHyperlinkColumn(ColName);

    chkSelectAll = pagedlist::setUpTotalsStrip(twSelectedCount);
    twSelectedCount->verticalHeader()->setStretchLastSection(true);

    // Paged loading: the rows are read a page at a time.
    m_pages = new PagedList(twHolderList, kFirstPage,
                            [this](int row, bool checked) { fillRow(row, *holderRows.at(row), checked); }, this);
    m_pages->setReader([this](int end) { loadRowsUpTo(end); return int(holderRows.size()); });
    m_pages->setCountLabel(lblShowCountInfo);
    m_pages->setCheckColumn(ColCheck, chkSelectAll);
    m_pages->setHolderKeys(ColCertificate, ColPlainName, ColHolderId);
    m_pages->setColumnShares(kWidthPerMille);
    m_pages->setWholeRows(kHeaderHeight, kRowHeight);
    connect(m_pages, &PagedList::rowCheckClicked, this, &newHolderInfoFormLOForAB_HolderList::doRecalculateTotal);
    connect(m_pages, &PagedList::pageAdded, this, &newHolderInfoFormLOForAB_HolderList::doRecalculateTotal);
    m_pages->setTotals([this](const QList<int> &rows) { writeTotals(rows); });
    connect(m_pages, &PagedList::resized, this, [this] {
        // The totals sit under the columns they add up (the hidden group column counts 0).
        const auto w = [this](int c) { return m_pages->shareWidth(c); };
        twSelectedCount->setColumnWidth(0, w(0) + w(1) + w(2));
        twSelectedCount->setColumnWidth(1, w(3) + w(4) + w(5));
        twSelectedCount->setColumnWidth(2, w(7));
        twSelectedCount->setColumnWidth(3, w(8));
        twSelectedCount->setColumnWidth(4, w(9));
    });
    writeTotals({});
    connect(chkSelectAll, &QCheckBox::clicked, this, &newHolderInfoFormLOForAB_HolderList::selectAllChk);

    holderInfoDb = new dbNewHolderInfoForAB;
    initCbxHolderType();
    initCbxShowCount();
    cbxShowCount->setCurrentIndex(7);
    initCbxHolderRegion();
    setAllCount();
    showHolderList();
    doInitTotalInfo();
    connect(cbxShowCount, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &newHolderInfoFormLOForAB_HolderList::changeShowCount);
    connect(twHolderList, &COMTableWidget::reachedBottom, this, &newHolderInfoFormLOForAB_HolderList::onReachedBottom);
    // A click on a name opens (or brings forward) the holder's tab.
    connect(twHolderList, &QTableWidget::cellClicked, this, &newHolderInfoFormLOForAB_HolderList::displayHolderInfo);
}

void newHolderInfoFormLOForAB_HolderList::initCbxShowCount()
{
    pagedlist::fillShowCountBox(cbxShowCount, {10, 20, 30, 50, 100, 200, 500});
}

void newHolderInfoFormLOForAB_HolderList::initCbxHolderType()
{
    holderTypeCodes = kTypeAll;
    holderTypeMap = pagedlist::setUpTypeBox(cbxHolderType, kTypeAll, holderInfoDb->getHolderTypeList());
    connect(cbxHolderType->lineEdit(), &QLineEdit::textChanged, this, &newHolderInfoFormLOForAB_HolderList::textChanged);
}

void newHolderInfoFormLOForAB_HolderList::initCbxHolderRegion()
{
    holderRegionText = kRegionAll;
    holderRegionMap = pagedlist::setUpRegionBox(cbxHolderRegion);
    connect(cbxHolderRegion->lineEdit(), &QLineEdit::textChanged, this,
            &newHolderInfoFormLOForAB_HolderList::regionChanged);
}

void newHolderInfoFormLOForAB_HolderList::setAllCount()
{
    totalShares = holderInfoDb->getHolderCountAndTotalCount(analyzeDate).value(1);
}

void newHolderInfoFormLOForAB_HolderList::showHolderList()
{
    LOG_START("Param:%s,%s,%s", analyzeDate.toUtf8().constData(), holderTypeCodes.toUtf8().constData(),
              holderRegionText.toUtf8().constData());
    twHolderList->clearContents();
    qDeleteAll(holderRows);
    holderRows.clear();
    if (cbxHolderType->lineEdit()->text().isEmpty() || cbxHolderRegion->lineEdit()->text().isEmpty()) {
        // Nothing chosen in a filter: nothing to show, no query.
        m_pages->showNothing();
        LOG_END("Return:%d", 0);
        return;
    }
    queryTypes = holderTypeCodes.split(separator);
    queryRegions = holderRegionText.split(separator);
    queryShowCount = cbxShowCount->currentData().toString();
    m_pages->showFirstPage(
        holderInfoDb->getHolderListCountByDate(analyzeDate, queryTypes, queryShowCount, queryRegions));
    LOG_END("Return:%d", m_pages->total());
}

bool newHolderInfoFormLOForAB_HolderList::loadRowsUpTo(int end)
{
    const int have = holderRows.size();
    if (end <= have)
        return true;
    holderRows += holderInfoDb->getHolderListPageByDate(analyzeDate, queryTypes, queryShowCount, queryRegions,
                                                        holderInfoDb->getTotalCount(analyzeDate), have, end - have);
    return holderRows.size() >= end;
}

void newHolderInfoFormLOForAB_HolderList::fillRow(int row, const QCOM_HolderListItem &item, bool checked)
{
    static const PagedList::HolderColumns columns = [] {
        PagedList::HolderColumns c;
        c.rank = ColRank;
        c.name = ColName;
        c.types = ColTypes;
        c.shareClass = ColClass;
        c.region = ColRegion;
        c.groups = ColGroups;
        c.total = ColTotal;
        c.ratio = ColRatio;
        c.general = ColGeneral;
        c.credit = ColCredit;
        return c;
    }();
    m_pages->putHolderRow(row, item, checked, columns);
}

void newHolderInfoFormLOForAB_HolderList::onReachedBottom()
{
    m_pages->showNextPage();
}

QString newHolderInfoFormLOForAB_HolderList::cellText(int row, int column) const
{
    return m_pages->cellText(row, column);
}

void newHolderInfoFormLOForAB_HolderList::writeTotals(const QList<int> &rows)
{
    const qint64 total = m_pages->sumColumn(rows, ColTotal);
    setTotalCell(twSelectedCount, 2, formatThousands(QString::number(total), 0));
    // Without A+B total shares (no totals row) the ratio reads 0.00 instead of dividing by zero.
    setTotalCell(twSelectedCount, 3,
                 ratioText(double(total), double(parseIntegerText(totalShares)), QStringLiteral("0.00")));
    setTotalCell(twSelectedCount, 4, formatThousands(QString::number(m_pages->sumColumn(rows, ColGeneral)), 0));
    setTotalCell(twSelectedCount, 5, formatThousands(QString::number(m_pages->sumColumn(rows, ColCredit)), 0));
}

void newHolderInfoFormLOForAB_HolderList::selectAllChk(bool checkState)
{
    m_pages->selectAll(checkState);
}

void newHolderInfoFormLOForAB_HolderList::doRecalculateTotal()
{
    m_pages->recalculateTotals();
}

void newHolderInfoFormLOForAB_HolderList::doInitTotalInfo()
{
    m_pages->clickSelectAll();
}

void newHolderInfoFormLOForAB_HolderList::refreshAfterFilter()
{
    showHolderList();
    doInitTotalInfo();
    if (!holderRows.isEmpty()) {
        chkSelectAll->setChecked(true);
        emit chkSelectAll->clicked(true);
    }
}

void newHolderInfoFormLOForAB_HolderList::textChanged()
{
    holderTypeCodes = pagedlist::shownCodes(cbxHolderType, holderTypeMap);
    refreshAfterFilter();
}

void newHolderInfoFormLOForAB_HolderList::regionChanged()
{
    holderRegionText = cbxHolderRegion->lineEdit()->text();
    refreshAfterFilter();
}

void newHolderInfoFormLOForAB_HolderList::changeShowCount() { refreshAfterFilter(); }

void newHolderInfoFormLOForAB_HolderList::displayHolderInfo(int row, int column)
{
    if (column != ColName)
        return;
    openHolderInfoTab(m_pages->holderLink(row));
}

void newHolderInfoFormLOForAB_HolderList::openHolderInfoTab(QString sInfo)
{
    LOG_START("Param:%s", sInfo.toUtf8().constData());
    openHolderTab(tabWidget, sInfo, analyzeDate);
    LOG_END("%s", "");
}

void newHolderInfoFormLOForAB_HolderList::on_btnExportExcel_clicked()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%s", analyzeDate.toUtf8().constData());
    ClickRecorder record(QStringLiteral("股东列表--导出所选项"));
    const QList<int> checked = m_pages->checkedRows();
    // The select-all box at the moment of the click exports every matching row, loaded or not.
    const bool allHolders = chkSelectAll->isChecked();
    const QString path = pagedlist::askCheckedExportTarget(this, checked, QStringLiteral("导出股东列表文件"),
                                                           getMarketLabel() + analyzeDate + QStringLiteral("期 股东列表.xlsx"));
    if (path.isEmpty()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "nothing written");
        return;
    }
    QList<QStringList> rows;
    QStringList totals;
    if (allHolders) {
        const QList<QCOM_HolderListItem *> all = holderInfoDb->getHolderListByDate(
            analyzeDate, queryTypes, queryShowCount, queryRegions, holderInfoDb->getTotalCount(analyzeDate));
        qint64 sums[3] = {0, 0, 0};
        for (const QCOM_HolderListItem *item : all) {
            rows.append({QString::number(item->rank), item->accountName, item->holderTypeName, item->shareClassText,
                         item->regionName, item->totalCount, item->totalRatio, item->generalHoldingCount,
                         item->creditHoldingCount});
            sums[0] += parseIntegerText(item->totalCount);
            sums[1] += parseIntegerText(item->generalHoldingCount);
            sums[2] += parseIntegerText(item->creditHoldingCount);
        }
        qDeleteAll(all);
        // The A+B total shares; 0.00 when the date has no totals row.
        const qint64 total = holderInfoDb->getHolderCountByDate(analyzeDate, QString()).value(0);
        totals = QStringList{QString::number(sums[0]), ratioText(double(sums[0]), double(total), QStringLiteral("0.00")),
                             QString::number(sums[1]), QString::number(sums[2])};
    } else {
        // In the table's current order; the name from the hidden plain-name column.
        for (int r : checked)
            rows.append({cellText(r, ColRank), cellText(r, ColPlainName), cellText(r, ColTypes), cellText(r, ColClass),
                         cellText(r, ColRegion), cellText(r, ColTotal), cellText(r, ColRatio), cellText(r, ColGeneral),
                         cellText(r, ColCredit)});
        totals = pagedlist::stripTexts(twSelectedCount, 2, 5);
    }
    const bool saved = pagedlist::writeWithProgress(
        progressBar, allHolders ? m_pages->total() : twHolderList->rowCount(),
        [&](const std::function<void(int)> &progress) {
            return excelexport::writeABHolderListWorkbook(path, analyzeDate, exportHeaders(), rows, totals, progress);
        });
    progressBar->hide();
    excelexportflow::finish(this, path, saved);
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d", saved ? int(rows.size()) : -1);
}
