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
constexpr int kPageStep = 15;
constexpr int kRowHeight = 30;
constexpr int kIndicator = 14;
constexpr int kHeaderHeight = 32;
constexpr int kColumns = 14;
enum Column {
    ColCheck = 0, ColRank, ColName, ColTypes, ColClass, ColRegion, ColGroups,
    ColTotal, ColRatio, ColGeneral, ColCredit, ColCertificate, ColPlainName, ColHolderId
};
// Share of the table width per visible column in per mille (the last one stretches).
const int kWidthPerMille[] = {50, 50, 240, 100, 80, 90, 80, 110, 70, 110};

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
    twHolderList->installEventFilter(this);
    LOG_END("%s", "");
}

newHolderInfoFormLOForAB_HolderList::~newHolderInfoFormLOForAB_HolderList()
{
    qDeleteAll(holderRows);
    delete holderInfoDb;
}

void newHolderInfoFormLOForAB_HolderList::buildForm()
{
    setObjectName(QStringLiteral("newHolderInfoFormLOForAB_HolderList"));
    resize(858, 402);
    QVBoxLayout *rows = addSectionBackground(this);
    rows->setContentsMargins(9, 0, 9, 0);
    QWidget *background = rows->parentWidget();

    auto *filters = new QHBoxLayout;
    filters->setSpacing(8);
    filters->setContentsMargins(0, 0, 0, 8);
    cbxShowCount = new QComboBox(background);
    cbxShowCount->setObjectName(QStringLiteral("cbxShowCount"));
    cbxShowCount->setMinimumSize(82, 32);
    lblHolderType = new QLabel(background);
    lblHolderType->setObjectName(QStringLiteral("lblHolderType"));
    cbxHolderType = new CheckboxCombo(background);
    cbxHolderType->setObjectName(QStringLiteral("cbxHolderType"));
    cbxHolderType->setMinimumSize(210, 32);
    lblHolderRegion = new QLabel(background);
    lblHolderRegion->setObjectName(QStringLiteral("lblHolderRegion"));
    cbxHolderRegion = new CheckboxCombo(background);
    cbxHolderRegion->setObjectName(QStringLiteral("cbxHolderRegion"));
    cbxHolderRegion->setMinimumSize(90, 32);
    filters->addWidget(cbxShowCount);
    filters->addSpacing(10);
    filters->addWidget(lblHolderType);
    filters->addWidget(cbxHolderType);
    filters->addSpacing(10);
    filters->addWidget(lblHolderRegion);
    filters->addWidget(cbxHolderRegion);
    filters->addStretch();
    rows->addLayout(filters, 1);

    auto *tableRow = new QHBoxLayout;
    tableRow->setContentsMargins(0, 0, 0, 0);
    twHolderList = new COMTableWidget(background);
    twHolderList->setObjectName(QStringLiteral("twHolderList"));
    tableRow->addWidget(twHolderList);
    rows->addLayout(tableRow, 7);

    auto *totalsRow = new QHBoxLayout;
    totalsRow->setContentsMargins(0, 5, 0, 0);
    twSelectedCount = new QTableWidget(background);
    twSelectedCount->setObjectName(QStringLiteral("twSelectedCount"));
    twSelectedCount->setFixedHeight(33);
    totalsRow->addWidget(twSelectedCount);
    rows->addLayout(totalsRow, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->setContentsMargins(10, 7, 0, 0);
    lblShowCountInfo = new QLabel(background);
    lblShowCountInfo->setObjectName(QStringLiteral("lblShowCountInfo"));
    progressBar = new QProgressBar(background);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedSize(200, 17);
    btnExportExcel = new QToolButton(background);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setMinimumSize(101, 32);
    bottom->addWidget(lblShowCountInfo);
    bottom->addStretch();
    bottom->addWidget(progressBar);
    bottom->addWidget(btnExportExcel);
    rows->addLayout(bottom, 1);

    QMetaObject::connectSlotsByName(this);
}

void newHolderInfoFormLOForAB_HolderList::doInit()
{
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    lblHolderType->setText(QStringLiteral("股东性质"));
    lblHolderRegion->setText(QStringLiteral("股东地域"));
    for (QLabel *label : {lblHolderType, lblHolderRegion, lblShowCountInfo})
        label->setStyleSheet(QSS_LABEL_NO_BORDER);
    for (QComboBox *combo : {cbxShowCount, static_cast<QComboBox *>(cbxHolderType), static_cast<QComboBox *>(cbxHolderRegion)}) {
        combo->setStyleSheet(QSS_COMBO);
        applyComboPopupStyle(combo);
    }
    twHolderList->setStyleSheet(QSS_TABLE_WIDGET);
    twHolderList->horizontalHeader()->setStyleSheet(QSS_HEADER_32);
    twHolderList->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_32);
    twSelectedCount->setStyleSheet(QSS_TABLE_WIDGET + QStringLiteral("QTableWidget{background-color:rgb(247,247,247);}"));
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    btnExportExcel->setText(QStringLiteral("导出所选项"));
    btnExportExcel->setCursor(Qt::PointingHandCursor);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    progressBar->setValue(0);
    progressBar->hide();

    twHolderList->setColumnCount(kColumns);
    twHolderList->setHorizontalHeaderLabels(
        {QStringLiteral("选择"), QStringLiteral("排名"), QStringLiteral("股东名称"), QStringLiteral("股东性质"),
         QStringLiteral("股份性质"), QStringLiteral("股东地域"), QStringLiteral("股东分组"), QStringLiteral("持股数量(股)"),
         QStringLiteral("持股比例(%)"), QStringLiteral("普通持股数量(股)"), QStringLiteral("信用持股数量(股)")});
    for (int c : {int(ColGroups), int(ColCertificate), int(ColPlainName), int(ColHolderId)})
        twHolderList->setColumnHidden(c, true);
    twHolderList->verticalHeader()->setHidden(true);
    twHolderList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twHolderList->setSelectionBehavior(QAbstractItemView::SelectRows);
    twHolderList->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView *header = twHolderList->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(true);
    header->setDefaultSectionSize(10);
    header->setStretchLastSection(true);
    twHolderList->setFrameShape(QFrame::NoFrame);
    twHolderList->setFocusPolicy(Qt::NoFocus);
    header->setSortIndicator(ColTotal, Qt::DescendingOrder);
    twHolderList->setMouseTracking(true);
    twHolderList->setHyperlinkColumn(ColName);

    twSelectedCount->setColumnCount(6);
    twSelectedCount->setRowCount(1);
    twSelectedCount->horizontalHeader()->setHidden(true);
    twSelectedCount->verticalHeader()->setHidden(true);
    twSelectedCount->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twSelectedCount->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twSelectedCount->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twSelectedCount->setSelectionMode(QAbstractItemView::NoSelection);
    twSelectedCount->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    twSelectedCount->horizontalHeader()->setDefaultSectionSize(10);
    twSelectedCount->horizontalHeader()->setStretchLastSection(true);
    twSelectedCount->verticalHeader()->setStretchLastSection(true);
    twSelectedCount->setFrameShape(QFrame::NoFrame);
    twSelectedCount->setFocusPolicy(Qt::NoFocus);
    chkSelectAll = new QCheckBox(QStringLiteral("全选"), twSelectedCount);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    chkSelectAll->setCursor(Qt::PointingHandCursor);
    twSelectedCount->setCellWidget(0, 0, chkSelectAll);
    twSelectedCount->setItem(0, 1, new QTableWidgetItem(QStringLiteral("合计（选择合计项）")));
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
    for (int c : {int(ColTotal), int(ColGeneral), int(ColCredit)})
        twHolderList->setItemDelegateForColumn(c, new CTableWidgetSortItemDelegate(0, twHolderList));
    // Ratios keep their two decimals on screen (0.40, not 0.4) while sorting stays numeric.
    twHolderList->setItemDelegateForColumn(ColRatio, new CTableWidgetSortItemDelegate(2, twHolderList));
}

void newHolderInfoFormLOForAB_HolderList::initCbxShowCount()
{
    for (int n : {10, 20, 30, 50, 100, 200, 500})
        cbxShowCount->addItem(QStringLiteral("前%1").arg(n), n);
    cbxShowCount->addItem(QStringLiteral("全部股东"), 0);
}

void newHolderInfoFormLOForAB_HolderList::initCbxHolderType()
{
    holderTypeMap.clear();
    holderTypeMap.insert(kTypeAll, CheckboxCombo::AllText);
    for (const auto &type : holderInfoDb->getHolderTypeList())
        holderTypeMap.insert(type.first, type.second);
    cbxHolderType->setItemMap(holderTypeMap);
    holderTypeCodes = kTypeAll;
    cbxHolderType->setCheckedTexts({CheckboxCombo::AllText});
    connect(cbxHolderType->lineEdit(), &QLineEdit::textChanged, this, &newHolderInfoFormLOForAB_HolderList::textChanged);
}

void newHolderInfoFormLOForAB_HolderList::initCbxHolderRegion()
{
    holderRegionMap.clear();
    holderRegionMap.insert(REGION_CODE_ALL, CheckboxCombo::AllText);
    const QStringList names = dbRegionTable::getRegionNameList();
    for (int i = 0; i < names.size(); ++i)
        holderRegionMap.insert(QString::asprintf("%06d", i + 1), names.at(i));
    cbxHolderRegion->setItemMap(holderRegionMap);
    holderRegionText = kRegionAll;
    cbxHolderRegion->setCheckedTexts({CheckboxCombo::AllText});
    connect(cbxHolderRegion->lineEdit(), &QLineEdit::textChanged, this,
            &newHolderInfoFormLOForAB_HolderList::regionChanged);
}

void newHolderInfoFormLOForAB_HolderList::setAllCount()
{
    totalShares = holderInfoDb->getHolderCountAndTotalCount(analyzeDate).value(1);
}

void newHolderInfoFormLOForAB_HolderList::showCountText()
{
    lblShowCountInfo->setText(QStringLiteral("显示至%1条 / 共%2条").arg(loadedRowCount).arg(matchedRowCount));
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
        twHolderList->setRowCount(0);
        loadedRowCount = matchedRowCount = 0;
        allRowsLoaded = true;
        showCountText();
        LOG_END("Return:%d", 0);
        return;
    }
    queryTypes = holderTypeCodes.split(separator);
    queryRegions = holderRegionText.split(separator);
    queryShowCount = cbxShowCount->currentData().toString();
    matchedRowCount = holderInfoDb->getHolderListCountByDate(analyzeDate, queryTypes, queryShowCount, queryRegions);
    if (matchedRowCount < kFirstPage) {
        loadedRowCount = matchedRowCount;
        allRowsLoaded = true;
    } else {
        loadedRowCount = kFirstPage;
        allRowsLoaded = matchedRowCount == kFirstPage;
    }
    if (!loadRowsUpTo(loadedRowCount)) {
        loadedRowCount = holderRows.size();
        allRowsLoaded = true;
    }
    showCountText();
    twHolderList->setRowCount(loadedRowCount);
    twHolderList->setSortingEnabled(false);
    for (int r = 0; r < loadedRowCount; ++r)
        fillRow(r, *holderRows.at(r), false);
    twHolderList->setSortingEnabled(true);
    if (loadedRowCount > 0)
        twHolderList->selectRow(0);
    LOG_END("Return:%d", matchedRowCount);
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

QString newHolderInfoFormLOForAB_HolderList::checkBoxStyle() const
{
    return tablecells::rowCheckBoxStyle(twHolderList->columnWidth(ColCheck));
}

void newHolderInfoFormLOForAB_HolderList::fillRow(int row, const QCOM_HolderListItem &item, bool checked)
{
    twHolderList->setRowHeight(row, kRowHeight);
    auto *box = new QCheckBox(twHolderList);
    box->setStyleSheet(checkBoxStyle());
    box->setChecked(checked);
    connect(box, &QCheckBox::clicked, this, &newHolderInfoFormLOForAB_HolderList::doRecalculateTotal);
    twHolderList->setItem(row, ColCheck, new QTableWidgetItem);
    twHolderList->setCellWidget(row, ColCheck, box);
    auto *rank = new QTableWidgetItem;
    rank->setData(Qt::DisplayRole, item.rank);
    rank->setTextAlignment(int(Qt::AlignCenter));
    twHolderList->setItem(row, ColRank, rank);
    QTableWidgetItem *name = textItem(item.accountName, Qt::AlignLeft, true);
    name->setForeground(QColor(16, 142, 233));
    twHolderList->setItem(row, ColName, name);
    twHolderList->setItem(row, ColTypes, textItem(item.holderTypeName, Qt::AlignHCenter, true));
    twHolderList->setItem(row, ColClass, textItem(item.shareClassText, Qt::AlignHCenter, true));
    twHolderList->setItem(row, ColRegion, textItem(item.regionName, Qt::AlignHCenter, true));
    twHolderList->setItem(row, ColGroups, textItem(item.groupName, Qt::AlignHCenter, true));
    twHolderList->setItem(row, ColTotal, numberItem(item.totalCount, true));
    twHolderList->setItem(row, ColRatio, numberItem(item.totalRatio, false));
    twHolderList->setItem(row, ColGeneral, numberItem(item.generalHoldingCount, true));
    twHolderList->setItem(row, ColCredit, numberItem(item.creditHoldingCount, true));
    twHolderList->setItem(row, ColCertificate, new QTableWidgetItem(item.certificateId));
    twHolderList->setItem(row, ColPlainName, new QTableWidgetItem(item.accountName));
    twHolderList->setItem(row, ColHolderId, new QTableWidgetItem(item.holderId));
}

void newHolderInfoFormLOForAB_HolderList::onReachedBottom()
{
    const int start = twHolderList->rowCount();
    if (start == 0 || allRowsLoaded)
        return;
    int target = start + kPageStep;
    if (target >= matchedRowCount) {
        target = matchedRowCount;
        allRowsLoaded = true;
    }
    if (!loadRowsUpTo(target)) {
        // The read failed part-way: show what was read and stop growing.
        target = qMax(start, int(holderRows.size()));
        allRowsLoaded = true;
    }
    loadedRowCount = target;
    showCountText();
    twHolderList->setRowCount(target);
    const bool check = chkSelectAll->isChecked();
    twHolderList->setSortingEnabled(false);
    for (int r = start; r < target; ++r)
        fillRow(r, *holderRows.at(r), check);
    twHolderList->setSortingEnabled(true);
    doRecalculateTotal();
}

QString newHolderInfoFormLOForAB_HolderList::cellText(int row, int column) const
{
    const QTableWidgetItem *item = twHolderList->item(row, column);
    return item ? item->text() : QString();
}

QList<int> newHolderInfoFormLOForAB_HolderList::checkedRows() const
{
    QList<int> rows;
    for (int r = 0; r < twHolderList->rowCount(); ++r) {
        const auto *box = qobject_cast<QCheckBox *>(twHolderList->cellWidget(r, ColCheck));
        if (box && box->isChecked())
            rows.append(r);
    }
    return rows;
}

void newHolderInfoFormLOForAB_HolderList::writeTotals(const QList<int> &rows)
{
    qint64 sums[3] = {0, 0, 0};
    const int columns[3] = {ColTotal, ColGeneral, ColCredit};
    for (int r : rows)
        for (int i = 0; i < 3; ++i)
            sums[i] += parseIntegerText(cellText(r, columns[i]).remove(QLatin1Char(',')));
    setTotalCell(twSelectedCount, 2, formatThousands(QString::number(sums[0]), 0));
    // Without A+B total shares (no totals row) the ratio reads 0.00 instead of dividing by zero.
    setTotalCell(twSelectedCount, 3,
                 ratioText(double(sums[0]), double(parseIntegerText(totalShares)), QStringLiteral("0.00")));
    setTotalCell(twSelectedCount, 4, formatThousands(QString::number(sums[1]), 0));
    setTotalCell(twSelectedCount, 5, formatThousands(QString::number(sums[2]), 0));
}

void newHolderInfoFormLOForAB_HolderList::selectAllChk(bool checkState)
{
    QList<int> all;
    for (int r = 0; r < twHolderList->rowCount(); ++r) {
        if (auto *box = qobject_cast<QCheckBox *>(twHolderList->cellWidget(r, ColCheck)))
            box->setChecked(checkState);
        all.append(r);
    }
    writeTotals(checkState ? all : QList<int>());
}

void newHolderInfoFormLOForAB_HolderList::doRecalculateTotal()
{
    const QList<int> rows = checkedRows();
    writeTotals(rows);
    chkSelectAll->setChecked(rows.size() == loadedRowCount);
}

void newHolderInfoFormLOForAB_HolderList::doInitTotalInfo()
{
    chkSelectAll->setChecked(false);
    chkSelectAll->click();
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
    QStringList codes;
    for (const QString &part : cbxHolderType->lineEdit()->text().split(separator))
        codes.append(holderTypeMap.key(part, QString()));
    holderTypeCodes = codes.join(separator);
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
    openHolderInfoTab(makeHolderLink(cellText(row, ColCertificate), cellText(row, ColPlainName), cellText(row, ColHolderId)));
}

void newHolderInfoFormLOForAB_HolderList::openHolderInfoTab(QString sInfo)
{
    LOG_START("Param:%s", sInfo.toUtf8().constData());
    openHolderTab(tabWidget, sInfo, analyzeDate);
    LOG_END("%s", "");
}

bool newHolderInfoFormLOForAB_HolderList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != twHolderList || event->type() != QEvent::Resize)
        return QWidget::eventFilter(watched, event);
    const int width = twHolderList->width();
    int widths[10];
    for (int c = 0; c < 10; ++c) {
        widths[c] = width * kWidthPerMille[c] / 1000;
        twHolderList->setColumnWidth(c, widths[c]);
    }
    const QString boxStyle = checkBoxStyle();
    for (int r = 0; r < twHolderList->rowCount(); ++r)
        if (QWidget *box = twHolderList->cellWidget(r, ColCheck))
            box->setStyleSheet(boxStyle);
    // The totals sit under the columns they add up (the hidden group column counts 0).
    twSelectedCount->setColumnWidth(0, widths[0] + widths[1] + widths[2]);
    twSelectedCount->setColumnWidth(1, widths[3] + widths[4] + widths[5]);
    twSelectedCount->setColumnWidth(2, widths[7]);
    twSelectedCount->setColumnWidth(3, widths[8]);
    twSelectedCount->setColumnWidth(4, widths[9]);
    const int margin = widths[0] / 2 - kIndicator / 2 + 1;
    chkSelectAll->setStyleSheet(QStringLiteral("QCheckBox::indicator {width:%1px;height:%1px;}QCheckBox{margin:1px 1px "
                                               "1px %2px;background-color:transparent;font-size:%3;font-Family:'%4';}")
                                    .arg(kIndicator)
                                    .arg(margin)
                                    .arg(FONT_SIZE_NORMAL, FONT_FAMILY)
                                + tablecells::checkIndicatorStyle());
    // Header and whole rows only: no part row at the bottom.
    const QRect g = twHolderList->geometry();
    const int trimmed = kHeaderHeight + 2 + kRowHeight * ((g.height() - kHeaderHeight) / kRowHeight);
    if (g.height() > kHeaderHeight && trimmed != g.height())
        twHolderList->setGeometry(g.x(), g.y(), g.width(), trimmed);
    return QWidget::eventFilter(watched, event);
}

void newHolderInfoFormLOForAB_HolderList::on_btnExportExcel_clicked()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%s", analyzeDate.toUtf8().constData());
    ClickRecorder record(QStringLiteral("股东列表--导出所选项"));
    const QList<int> checked = checkedRows();
    if (checked.isEmpty()) {
        showError(QStringLiteral("E0009"), QString(), QString(), this);
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "none checked");
        return;
    }
    // The select-all box at the moment of the click exports every matching row, loaded or not.
    const bool allHolders = chkSelectAll->isChecked();
    const QString fileName = getMarketLabel() + analyzeDate + QStringLiteral("期 股东列表.xlsx");
    const QString path = excelexportflow::askTargetPath(this, QStringLiteral("导出股东列表文件"), fileName);
    if (path.isEmpty()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "no target");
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
        for (int c = 2; c <= 5; ++c)
            totals.append(twSelectedCount->item(0, c) ? twSelectedCount->item(0, c)->text() : QString());
    }
    const int steps = allHolders ? matchedRowCount : twHolderList->rowCount();
    progressBar->setRange(0, steps + 1);
    progressBar->setValue(1);
    progressBar->show();
    const bool saved = excelexport::writeABHolderListWorkbook(path, analyzeDate, exportHeaders(), rows, totals,
                                                              [this](int k) { progressBar->setValue(k); });
    progressBar->setValue(steps + 1);
    progressBar->hide();
    excelexportflow::finish(this, path, saved);
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d", saved ? int(rows.size()) : -1);
}
