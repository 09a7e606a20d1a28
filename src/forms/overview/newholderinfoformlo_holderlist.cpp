#include "forms/overview/newholderinfoformlo_holderlist.h"

#include "DBSrc/Common/dbregiontable.h"
#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/AppConfig.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/OverviewCharts.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/excelexportflow.h"
#include "forms/groups/groupflows.h"
#include "forms/holdertablink.h"
#include "framer/checkboxcombo.h"
#include "framer/sectionform.h"
#include "framer/comwidgets.h"
#include "forms/tablecells.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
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
    ColCheck = 0, ColRank, ColName, ColLabels, ColTypes, ColRegion, ColGroups,
    ColTotal, ColRatio, ColGeneral, ColCredit, ColCertificate, ColPlainName, ColHolderId
};
// Share of the table width per visible column (the last one stretches).
const int kWidthPercent[] = {5, 5, 13, 10, 9, 7, 7, 12, 10, 11};

const QString kUnavailableText = QStringLiteral("此功能尚未提供");
const QString kTypeAll = QStringLiteral("00");
const QString kRegionAll = QStringLiteral("全部");

} // namespace

newHolderInfoFormLO_HolderList::newHolderInfoFormLO_HolderList(const QString &period, QTabWidget *tabWidget,
                                                               const QString &belongsPlate, QWidget *parent)
    : QWidget(parent), m_period(period), m_tabWidget(tabWidget)
{
    LOG_START("Param:%s,%s", period.toUtf8().constData(), belongsPlate.toUtf8().constData());
    buildForm();
    doInit();
    twHolderList->installEventFilter(this);
    LOG_END("Return:");
}

newHolderInfoFormLO_HolderList::~newHolderInfoFormLO_HolderList()
{
    qDeleteAll(m_result);
    delete m_db;
}

QString newHolderInfoFormLO_HolderList::getAnalyzeDate() const { return m_period; }

void newHolderInfoFormLO_HolderList::setAnalyzeDate(const QString &date) { m_period = date; }

void newHolderInfoFormLO_HolderList::buildForm()
{
    setObjectName(QStringLiteral("newHolderInfoFormLO_HolderList"));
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
    cbxShowCount->setMaximumHeight(32);
    lblHolderType = new QLabel(QStringLiteral("股东性质"), background);
    lblHolderType->setObjectName(QStringLiteral("lblHolderType"));
    cbxHolderType = new CheckboxCombo(background);
    cbxHolderType->setObjectName(QStringLiteral("cbxHolderType"));
    cbxHolderType->setMinimumSize(210, 32);
    lblHolderRegion = new QLabel(QStringLiteral("股东地域"), background);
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
    btnInfo = new QPushButton(background);
    btnInfo->setObjectName(QStringLiteral("btnInfo"));
    btnInfo->setFixedSize(200, 25);
    progressBar = new QProgressBar(background);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedSize(200, 17);
    btnFocusHolders = new QToolButton(background);
    btnFocusHolders->setObjectName(QStringLiteral("btnFocusHolders"));
    btnFocusHolders->setFixedSize(101, 32);
    btnAddGroup = new QToolButton(background);
    btnAddGroup->setObjectName(QStringLiteral("btnAddGroup"));
    btnAddGroup->setMinimumSize(101, 32);
    btnExportExcel = new QToolButton(background);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setMinimumSize(101, 32);
    bottom->addWidget(lblShowCountInfo);
    bottom->addSpacing(10);
    bottom->addWidget(btnInfo);
    bottom->addStretch();
    bottom->addWidget(progressBar);
    bottom->addWidget(btnFocusHolders);
    bottom->addWidget(btnAddGroup);
    bottom->addWidget(btnExportExcel);
    rows->addLayout(bottom, 1);

    QMetaObject::connectSlotsByName(this);
}

void newHolderInfoFormLO_HolderList::doInit()
{
    // Styles and texts.
    setStyleSheet(QSS_WIDGET_WHITE);
    for (QLabel *label : {lblHolderType, lblHolderRegion, lblShowCountInfo})
        label->setStyleSheet(QSS_LABEL_NO_BORDER);
    for (QComboBox *combo : {cbxShowCount, static_cast<QComboBox *>(cbxHolderType), static_cast<QComboBox *>(cbxHolderRegion)}) {
        combo->setStyleSheet(QSS_COMBO);
        applyComboPopupStyle(combo);
    }
    twHolderList->setStyleSheet(QSS_TABLE_WIDGET);
    twHolderList->horizontalHeader()->setStyleSheet(QSS_HEADER_32);
    twHolderList->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_32);
    twSelectedCount->setStyleSheet(QSS_TABLE_WIDGET);
    btnFocusHolders->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    btnAddGroup->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    btnInfo->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:rgb(231,0,49);font-size:")
                           + FONT_SIZE_SMALL + QStringLiteral(";font-family:'") + FONT_FAMILY + QStringLiteral("';}"));
    btnInfo->setText(QStringLiteral("股东特征标签需重新匹配！"));
    btnInfo->setToolTip(btnInfo->text());
    btnInfo->setIcon(QIcon(QStringLiteral(":/images/labelUpdateIcon.png")));
    btnFocusHolders->setText(QStringLiteral("关注股东"));
    btnExportExcel->setText(QStringLiteral("导出所选项"));
    btnAddGroup->setText(QStringLiteral("添加到分组"));
    for (QWidget *w : {static_cast<QWidget *>(btnFocusHolders), static_cast<QWidget *>(btnExportExcel),
                       static_cast<QWidget *>(btnAddGroup)})
        w->setCursor(Qt::PointingHandCursor);

    // The holder table.
    twHolderList->setColumnCount(kColumns);
    twHolderList->setHorizontalHeaderLabels(
        {QStringLiteral("选择"), QStringLiteral("排名"), QStringLiteral("股东名称"), QStringLiteral("股东特征标签"),
         QStringLiteral("股东性质"), QStringLiteral("股东地域"), QStringLiteral("股东分组"), QStringLiteral("持股数量(股)"),
         QStringLiteral("持股比例(%)"), QStringLiteral("普通持股数量(股)"), QStringLiteral("信用持股数量(股)")});
    for (int c = ColCertificate; c <= ColHolderId; ++c)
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
    for (int c : {int(ColTotal), int(ColGeneral), int(ColCredit)})
        twHolderList->setItemDelegateForColumn(c, new CTableWidgetSortItemDelegate(0, twHolderList));
    // Ratios keep their two decimals on screen (1.00, not 1) while sorting stays numeric.
    twHolderList->setItemDelegateForColumn(ColRatio, new CTableWidgetSortItemDelegate(2, twHolderList));

    // The totals row.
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
    twSelectedCount->setFrameShape(QFrame::NoFrame);
    twSelectedCount->setFocusPolicy(Qt::NoFocus);
    chkSelectAll = new QCheckBox(QStringLiteral("全选"), twSelectedCount);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    chkSelectAll->setCursor(Qt::PointingHandCursor);
    twSelectedCount->setCellWidget(0, 0, chkSelectAll);
    twSelectedCount->setItem(0, 1, new QTableWidgetItem(QStringLiteral("合计（选择合计项）")));
    writeTotals(true);
    connect(chkSelectAll, &QCheckBox::clicked, this, &newHolderInfoFormLO_HolderList::selectAllChk);

    progressBar->setValue(0);
    progressBar->hide();

    m_db = new dbNewHolderInfo;
    initCbxHolderType();
    initCbxShowCount();
    cbxShowCount->setCurrentIndex(7);
    initCbxHolderRegion();
    setAllCount();
    showHolderList();
    doInitTotalInfo();

    connect(cbxShowCount, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &newHolderInfoFormLO_HolderList::changeShowCount);
    connect(twHolderList, &COMTableWidget::reachedBottom, this, &newHolderInfoFormLO_HolderList::onReachedBottom);
}

void newHolderInfoFormLO_HolderList::initCbxShowCount()
{
    static const int counts[] = {10, 20, 30, 50, 100, 200, 500};
    for (int n : counts)
        cbxShowCount->addItem(QStringLiteral("前%1").arg(n), n);
    cbxShowCount->addItem(QStringLiteral("全部股东"), 0);
}

void newHolderInfoFormLO_HolderList::initCbxHolderType()
{
    m_typeMap.clear();
    m_typeMap.insert(kTypeAll, CheckboxCombo::AllText);
    for (const auto &type : m_db->getHolderTypeList())
        m_typeMap.insert(type.first, type.second);
    cbxHolderType->setItemMap(m_typeMap);
    m_typeFilter = kTypeAll;
    cbxHolderType->setCheckedTexts({CheckboxCombo::AllText});
    connect(cbxHolderType->lineEdit(), &QLineEdit::textChanged, this, &newHolderInfoFormLO_HolderList::textChanged);
}

void newHolderInfoFormLO_HolderList::initCbxHolderRegion()
{
    m_regionMap.clear();
    m_regionMap.insert(REGION_CODE_ALL, CheckboxCombo::AllText);
    const QStringList names = dbRegionTable::getRegionNameList();
    for (int i = 0; i < names.size(); ++i)
        m_regionMap.insert(QString::asprintf("%06d", i + 1), names.at(i));
    cbxHolderRegion->setItemMap(m_regionMap);
    m_regionFilter = kRegionAll;
    cbxHolderRegion->setCheckedTexts({CheckboxCombo::AllText});
    connect(cbxHolderRegion->lineEdit(), &QLineEdit::textChanged, this, &newHolderInfoFormLO_HolderList::regionChanged);
}

void newHolderInfoFormLO_HolderList::setAllCount()
{
    m_totalShareCount = m_db->getHolderCountAndTotalCount(m_period).value(1);
}

QString newHolderInfoFormLO_HolderList::quotedFilterList(const QString &filter)
{
    const QString quoted = QLatin1Char('\'') + QString(filter).replace(QLatin1Char(','), QStringLiteral("','")) + QLatin1Char('\'');
    return quoted == QStringLiteral("''") ? QString() : quoted;
}

void newHolderInfoFormLO_HolderList::showHolderList()
{
    LOG_START("Param:%s,%s,%s", m_period.toUtf8().constData(), m_typeFilter.toUtf8().constData(),
              m_regionFilter.toUtf8().constData());
    const auto showCountText = [this] {
        lblShowCountInfo->setText(QStringLiteral("显示至%1条 / 共%2条").arg(m_shown).arg(m_total));
    };
    if (cbxHolderType->lineEdit()->text().isEmpty() || cbxHolderRegion->lineEdit()->text().isEmpty()) {
        // Nothing chosen in a filter: nothing to show. The former result stays.
        twHolderList->clearContents();
        twHolderList->setRowCount(0);
        m_tableRows = 0;
        m_shown = m_total = 0;
        m_allLoaded = true;
        showCountText();
        LOG_END("Return:%d", 0);
        return;
    }
    qDeleteAll(m_result);
    m_result.clear();
    twHolderList->clearContents();

    const QString types = quotedFilterList(m_typeFilter);
    const QString regions = quotedFilterList(m_regionFilter);
    const QString showCount = cbxShowCount->currentData(Qt::UserRole).toString();
    m_queryTypes = types;
    m_queryRegions = regions;
    m_queryShowCount = showCount;
    m_total = m_db->getHolderListCountByDate(m_period, types, showCount, regions);
    m_shown = pagedRowCount(0, m_total, kFirstPage, kPageStep);
    if (!loadRowsUpTo(m_shown))
        m_shown = m_result.size();
    m_allLoaded = m_total < kFirstPage;
    showCountText();

    m_tableRows = m_shown;
    twHolderList->setRowCount(m_shown);
    twHolderList->setSortingEnabled(false);
    for (int r = 0; r < m_shown; ++r)
        fillRow(r, *m_result.at(r), false);
    twHolderList->setSortingEnabled(true);

    disconnect(twHolderList, &QTableWidget::cellClicked, this, &newHolderInfoFormLO_HolderList::displayHolderInfo);
    connect(twHolderList, &QTableWidget::cellClicked, this, &newHolderInfoFormLO_HolderList::displayHolderInfo);
    if (m_shown > 0)
        twHolderList->selectRow(0);
    showLabelMateWarning();
    LOG_END("Return:%d", m_total);
}

QString newHolderInfoFormLO_HolderList::checkBoxStyle() const
{
    return tablecells::rowCheckBoxStyle(twHolderList->columnWidth(ColCheck));
}

void newHolderInfoFormLO_HolderList::fillRow(int row, const QCOM_HolderListItem &item, bool ticked)
{
    twHolderList->setRowHeight(row, kRowHeight);
    auto *box = new QCheckBox(twHolderList);
    box->setStyleSheet(checkBoxStyle());
    box->setChecked(ticked);
    connect(box, &QCheckBox::clicked, this, &newHolderInfoFormLO_HolderList::doRecalculateTotal);
    twHolderList->setItem(row, ColCheck, new QTableWidgetItem);
    twHolderList->setCellWidget(row, ColCheck, box);

    auto *rank = new QTableWidgetItem;
    rank->setData(Qt::DisplayRole, item.rank);
    rank->setTextAlignment(int(Qt::AlignCenter));
    twHolderList->setItem(row, ColRank, rank);
    QTableWidgetItem *name = textItem(item.accountName, Qt::AlignLeft, true);
    name->setForeground(QColor(16, 142, 233));
    twHolderList->setItem(row, ColName, name);
    twHolderList->setItem(row, ColLabels, textItem(item.allLabelName, Qt::AlignLeft, true));
    twHolderList->setItem(row, ColTypes, textItem(item.holderTypeName, Qt::AlignHCenter, true));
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

void newHolderInfoFormLO_HolderList::onReachedBottom()
{
    const int rows = twHolderList->rowCount();
    if (rows == 0 || m_allLoaded)
        return;
    int newShown = rows + kPageStep;
    if (m_total < newShown) {
        newShown = m_total;
        m_allLoaded = true;
    }
    LOG_PROCESS("rows:%d->%d", rows, newShown);
    if (!loadRowsUpTo(newShown)) {
        // The read failed part-way: show what was read and stop growing.
        newShown = qMax(rows, int(m_result.size()));
        m_allLoaded = true;
    }
    m_shown = newShown;
    lblShowCountInfo->setText(QStringLiteral("显示至%1条 / 共%2条").arg(m_shown).arg(m_total));
    m_tableRows = newShown;
    twHolderList->setRowCount(newShown);
    const bool tick = chkSelectAll->isChecked();
    twHolderList->setSortingEnabled(false);
    for (int r = rows; r < newShown; ++r)
        fillRow(r, *m_result.at(r), tick);
    twHolderList->setSortingEnabled(true);
    doRecalculateTotal();
}

bool newHolderInfoFormLO_HolderList::loadRowsUpTo(int end)
{
    const int have = m_result.size();
    if (end <= have)
        return true;
    m_result += m_db->getHolderListPageByDate(m_period, m_queryTypes, m_queryShowCount, m_queryRegions, have,
                                              end - have);
    return m_result.size() >= end;
}

QString newHolderInfoFormLO_HolderList::cellText(int row, int column) const
{
    const QTableWidgetItem *item = twHolderList->item(row, column);
    return item ? item->text() : QString();
}

QList<int> newHolderInfoFormLO_HolderList::tickedRows() const
{
    QList<int> rows;
    for (int r = 0; r < twHolderList->rowCount(); ++r) {
        const auto *box = qobject_cast<QCheckBox *>(twHolderList->cellWidget(r, ColCheck));
        if (box && box->isChecked())
            rows.append(r);
    }
    return rows;
}

void newHolderInfoFormLO_HolderList::writeTotals(bool tickedOnly)
{
    qint64 sums[3] = {0, 0, 0};
    const int columns[3] = {ColTotal, ColGeneral, ColCredit};
    QList<int> rows;
    if (tickedOnly) {
        rows = tickedRows();
    } else {
        for (int r = 0; r < twHolderList->rowCount(); ++r)
            rows.append(r);
    }
    for (int r : rows)
        for (int i = 0; i < 3; ++i)
            sums[i] += parseIntegerText(cellText(r, columns[i]).remove(QLatin1Char(',')));
    setTotalCell(twSelectedCount, 2, formatThousands(QString::number(sums[0])));
    // Without a period total (no totals row, or 0) the share cannot be given: "--".
    setTotalCell(twSelectedCount, 3,
                 ratioText(double(sums[0]), double(parseIntegerText(m_totalShareCount)), QStringLiteral("--")));
    setTotalCell(twSelectedCount, 4, formatThousands(QString::number(sums[1])));
    setTotalCell(twSelectedCount, 5, formatThousands(QString::number(sums[2])));
}

void newHolderInfoFormLO_HolderList::selectAllChk(bool checkState)
{
    for (int r = 0; r < twHolderList->rowCount(); ++r)
        if (auto *box = qobject_cast<QCheckBox *>(twHolderList->cellWidget(r, ColCheck)))
            box->setChecked(checkState);
    if (checkState) {
        writeTotals(false);
    } else {
        setTotalCell(twSelectedCount, 2, QStringLiteral("0"));
        setTotalCell(twSelectedCount, 3, QStringLiteral("0.00"));
        setTotalCell(twSelectedCount, 4, QStringLiteral("0"));
        setTotalCell(twSelectedCount, 5, QStringLiteral("0"));
    }
}

void newHolderInfoFormLO_HolderList::doRecalculateTotal()
{
    writeTotals(true);
    chkSelectAll->setChecked(tickedRows().size() == m_tableRows);
}

void newHolderInfoFormLO_HolderList::doInitTotalInfo()
{
    chkSelectAll->setChecked(false);
    chkSelectAll->click();
}

void newHolderInfoFormLO_HolderList::refreshAfterFilter()
{
    showHolderList();
    doInitTotalInfo();
    if (m_total > 0) {
        chkSelectAll->setChecked(true);
        emit chkSelectAll->clicked(true);
    }
}

void newHolderInfoFormLO_HolderList::textChanged()
{
    QStringList keys;
    for (const QString &part : cbxHolderType->lineEdit()->text().split(m_separator))
        keys.append(m_typeMap.key(part, QString()));
    m_typeFilter = keys.join(m_separator);
    refreshAfterFilter();
}

void newHolderInfoFormLO_HolderList::regionChanged()
{
    m_regionFilter = cbxHolderRegion->lineEdit()->text();
    refreshAfterFilter();
}

void newHolderInfoFormLO_HolderList::changeShowCount()
{
    refreshAfterFilter();
}

void newHolderInfoFormLO_HolderList::displayHolderInfo(int row, int column)
{
    if (column != ColName)
        return;
    openHolderInfoTab(makeHolderLink(cellText(row, ColCertificate), cellText(row, ColPlainName), cellText(row, ColHolderId)));
}

void newHolderInfoFormLO_HolderList::openHolderInfoTab(QString sInfo)
{
    LOG_START("Param:%s", sInfo.toUtf8().constData());
    openHolderTab(m_tabWidget, sInfo, m_period);
    LOG_END("Return:");
}

QList<QCOM_HolderListItem *> newHolderInfoFormLO_HolderList::tickedHolders() const
{
    QList<QCOM_HolderListItem *> holders;
    for (int r : tickedRows()) {
        auto *h = new QCOM_HolderListItem;
        h->certificateId = cellText(r, ColCertificate);
        h->accountName = cellText(r, ColPlainName);
        h->holderId = cellText(r, ColHolderId);
        holders.append(h);
    }
    return holders;
}

void newHolderInfoFormLO_HolderList::on_btnFocusHolders_clicked()
{
    LOG_START("Param:");
    ClickRecorder record(QStringLiteral("股东列表--关注股东"));
    const QList<QCOM_HolderListItem *> holders = tickedHolders();
    if (holders.isEmpty()) {
        showError(QStringLiteral("E0068"), QString(), QString(), this);
        LOG_END("Return:%s", "none ticked");
        return;
    }
    const int saved = m_db->saveFocusHolders(holders, g_appConfig->personId);
    qDeleteAll(holders);
    if (saved == 1)
        showInformation(QStringLiteral("I0035"), QString(), QString(), this);
    else
        showMessage(PromptIcon::Critical, QStringLiteral("I0036"), QString(), QString(), this);
    LOG_END("Return:%d", saved);
}

void newHolderInfoFormLO_HolderList::on_btnAddGroup_clicked()
{
    LOG_START("Param:");
    ClickRecorder record(QStringLiteral("股东列表--添加到分组"));
    const QList<QCOM_HolderListItem *> holders = tickedHolders();
    if (holders.isEmpty()) {
        showError(QStringLiteral("E0038"), QString(), QString(), this);
        LOG_END("Return:%s", "none ticked");
        return;
    }
    const bool saved = m_db->saveWkSelected(holders);
    qDeleteAll(holders);
    if (!saved) {
        showError(QStringLiteral("E0024"), QString(), QString(), this);
        LOG_END("Return:%s", "selection not saved");
        return;
    }
    if (groupflow::addSelectionToGroups(m_period)) {
        // Membership changed: the list's group column and the groups section follow.
        showHolderList();
        doInitTotalInfo();
        emit sendRefreshGroupInfoSignal();
    }
    LOG_END("Return:%s", "done");
}

void newHolderInfoFormLO_HolderList::showLabelMateWarning()
{
    const QString &code = g_appConfig->currentStockCode;
    QString key;
    if (!code.isEmpty() && code == g_appConfig->aShareCode)
        key = QStringLiteral("HolderLabel/MateFlgForA");
    else if (!code.isEmpty() && code == g_appConfig->bShareCode)
        key = QStringLiteral("HolderLabel/MateFlgForB");
    else
        return;
    QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    btnInfo->setVisible(settings.value(key, 1).toInt() != 0);
}

bool newHolderInfoFormLO_HolderList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != twHolderList || event->type() != QEvent::Resize)
        return QWidget::eventFilter(watched, event);
    const int width = twHolderList->width();
    int widths[10];
    for (int c = 0; c < 10; ++c) {
        widths[c] = width * kWidthPercent[c] / 100;
        twHolderList->setColumnWidth(c, widths[c]);
    }
    const QString boxStyle = checkBoxStyle();
    for (int r = 0; r < twHolderList->rowCount(); ++r)
        if (QWidget *box = twHolderList->cellWidget(r, ColCheck))
            box->setStyleSheet(boxStyle);
    // The totals sit under the columns they sum.
    twSelectedCount->setColumnWidth(0, widths[0] + widths[1] + widths[2] + widths[3]);
    twSelectedCount->setColumnWidth(1, widths[4] + widths[5] + widths[6]);
    twSelectedCount->setColumnWidth(2, widths[7]);
    twSelectedCount->setColumnWidth(3, widths[8]);
    twSelectedCount->setColumnWidth(4, widths[9]);
    const int margin = widths[0] / 2 - kIndicator / 2 + 1;
    chkSelectAll->setStyleSheet(QStringLiteral("QCheckBox::indicator {width:%1;height:%1;}QCheckBox{margin:1px 1px 1px %2px;"
                                               "background-color:transparent;font-size:%1;font-Family:'%3';}")
                                    .arg(FONT_SIZE_NORMAL)
                                    .arg(margin)
                                    .arg(FONT_FAMILY)
                                + tablecells::checkIndicatorStyle());
    // Header and whole rows only: no part row at the bottom.
    const QRect g = twHolderList->geometry();
    const int trimmed = kHeaderHeight + 2 + kRowHeight * ((g.height() - kHeaderHeight) / kRowHeight);
    if (g.height() > kHeaderHeight && trimmed != g.height())
        twHolderList->setGeometry(g.x(), g.y(), g.width(), trimmed);
    return QWidget::eventFilter(watched, event);
}

void newHolderInfoFormLO_HolderList::on_btnExportExcel_clicked()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%s", m_period.toUtf8().constData());
    ClickRecorder record(QStringLiteral("股东列表--导出所选项"));
    const QList<int> ticked = tickedRows();
    if (ticked.isEmpty()) {
        showError(QStringLiteral("E0009"), QString(), QString(), this);
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "none ticked");
        return;
    }
    // "全选" at the moment of the click exports the whole result, also rows not loaded yet.
    const bool allHolders = chkSelectAll->isChecked();

    const QString fileName = getMarketLabel() + m_period + QStringLiteral("期 股东列表.xlsx");
    const QString path = excelexportflow::askTargetPath(this, QStringLiteral("导出股东列表文件"), fileName);
    if (path.isEmpty()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "no target");
        return;
    }

    QList<QStringList> rows;
    QStringList totals;
    if (allHolders) {
        const QList<QCOM_HolderListItem *> all =
            m_db->getHolderListByDate(m_period, m_queryTypes, m_queryShowCount, m_queryRegions);
        for (const QCOM_HolderListItem *item : all)
            rows.append(excelexport::holderListRow(*item));
        qDeleteAll(all);
        totals = excelexport::holderListTotals(rows, m_db->getHolderCountByDate(m_period).first);
    } else {
        // In the table's current order; the name from the hidden plain-name column.
        for (int r : ticked)
            rows.append({cellText(r, ColRank), cellText(r, ColPlainName), cellText(r, ColLabels), cellText(r, ColTypes),
                         cellText(r, ColRegion), cellText(r, ColGroups), cellText(r, ColTotal), cellText(r, ColRatio),
                         cellText(r, ColGeneral), cellText(r, ColCredit)});
        for (int c = 2; c <= 5; ++c)
            totals.append(twSelectedCount->item(0, c) ? twSelectedCount->item(0, c)->text() : QString());
    }
    const int steps = allHolders ? rows.size() : twHolderList->rowCount();
    progressBar->setRange(0, steps + 1);
    progressBar->setValue(1);
    progressBar->show();
    const bool saved = excelexport::writeHolderListWorkbook(path, m_period, excelexport::holderListHeaders(), rows, totals,
                                                            [this](int k) { progressBar->setValue(k); });
    progressBar->setValue(steps + 1);
    progressBar->hide();
    excelexportflow::finish(this, path, saved);
    if (saved)
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d", int(rows.size()));
    else
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "not written");
}
