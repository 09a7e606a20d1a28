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
#include "forms/pagedlist.h"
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
constexpr int kRowHeight = 30;
constexpr int kHeaderHeight = 32;
constexpr int kColumns = 14;
enum Column {
    ColCheck = 0, ColRank, ColName, ColLabels, ColTypes, ColRegion, ColGroups,
    ColTotal, ColRatio, ColGeneral, ColCredit, ColCertificate, ColPlainName, ColHolderId
};
// Share of the table width per visible column in per mille (the last one stretches).
const QVector<int> kWidthPerMille = {50, 50, 130, 100, 90, 70, 70, 120, 100, 110};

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
    const pagedlist::ListSection form = pagedlist::buildListSection(this);
    QWidget *background = form.background;
    cbxShowCount = form.showCount;
    cbxShowCount->setMaximumHeight(32);
    lblHolderType = form.typeLabel;
    cbxHolderType = form.types;
    lblHolderRegion = form.regionLabel;
    cbxHolderRegion = form.regions;
    twHolderList = form.table;
    twSelectedCount = form.totals;
    lblShowCountInfo = form.countLine;
    progressBar = form.progressBar;

    QHBoxLayout *bottom = form.bottom;
    btnInfo = new QPushButton(background);
    btnInfo->setObjectName(QStringLiteral("btnInfo"));
    btnInfo->setFixedSize(200, 25);
    btnFocusHolders = new QToolButton(background);
    btnFocusHolders->setObjectName(QStringLiteral("btnFocusHolders"));
    btnFocusHolders->setFixedSize(101, 32);
    btnAddGroup = new QToolButton(background);
    btnAddGroup->setObjectName(QStringLiteral("btnAddGroup"));
    btnAddGroup->setMinimumSize(101, 32);
    btnExportExcel = new QToolButton(background);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setMinimumSize(101, 32);
    bottom->addSpacing(10);
    bottom->addWidget(btnInfo);
    bottom->addStretch();
    bottom->addWidget(progressBar);
    bottom->addWidget(btnFocusHolders);
    bottom->addWidget(btnAddGroup);
    bottom->addWidget(btnExportExcel);

    QMetaObject::connectSlotsByName(this);
}

void newHolderInfoFormLO_HolderList::doInit()
{
    // Styles and texts.
    setStyleSheet(QSS_WIDGET_WHITE);
    twSelectedCount->setStyleSheet(QSS_TABLE_WIDGET);
    btnFocusHolders->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    btnAddGroup->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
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
    pagedlist::setUpListTable(twHolderList);
    pagedlist::setSortedList(twHolderList, ColTotal, {ColTotal, ColGeneral, ColCredit}, {ColRatio});
    twHolderList->setHyperlinkColumn(ColName);

    // The totals row.
    chkSelectAll = pagedlist::setUpTotalsStrip(twSelectedCount);

    // Paged loading: the rows are read a page at a time.
    m_pages = new PagedList(twHolderList, kFirstPage, [this](int row, bool ticked) { fillRow(row, *m_result.at(row), ticked); }, this);
    m_pages->setReader([this](int end) { loadRowsUpTo(end); return int(m_result.size()); });
    m_pages->setEndsPastTotal(true);
    m_pages->setCountLabel(lblShowCountInfo);
    m_pages->setCheckColumn(ColCheck, chkSelectAll);
    m_pages->setHolderKeys(ColCertificate, ColPlainName, ColHolderId);
    m_pages->setColumnShares(kWidthPerMille);
    m_pages->setWholeRows(kHeaderHeight, kRowHeight);
    connect(m_pages, &PagedList::rowCheckClicked, this, &newHolderInfoFormLO_HolderList::doRecalculateTotal);
    connect(m_pages, &PagedList::pageAdded, this, &newHolderInfoFormLO_HolderList::doRecalculateTotal);
    m_pages->setTotals([this](const QList<int> &rows) { writeTotals(rows); }, [this] {
        for (int c : {2, 4, 5})
            setTotalCell(twSelectedCount, c, QStringLiteral("0"));
        setTotalCell(twSelectedCount, 3, QStringLiteral("0.00"));
    });
    connect(m_pages, &PagedList::resized, this, [this] {
        // The totals sit under the columns they sum.
        const auto w = [this](int c) { return m_pages->shareWidth(c); };
        twSelectedCount->setColumnWidth(0, w(0) + w(1) + w(2) + w(3));
        twSelectedCount->setColumnWidth(1, w(4) + w(5) + w(6));
        twSelectedCount->setColumnWidth(2, w(7));
        twSelectedCount->setColumnWidth(3, w(8));
        twSelectedCount->setColumnWidth(4, w(9));
    });
    writeTotals({});
    connect(chkSelectAll, &QCheckBox::clicked, this, &newHolderInfoFormLO_HolderList::selectAllChk);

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
    pagedlist::fillShowCountBox(cbxShowCount, {10, 20, 30, 50, 100, 200, 500});
}

void newHolderInfoFormLO_HolderList::initCbxHolderType()
{
    m_typeFilter = kTypeAll;
    m_typeMap = pagedlist::setUpTypeBox(cbxHolderType, kTypeAll, m_db->getHolderTypeList());
    connect(cbxHolderType->lineEdit(), &QLineEdit::textChanged, this, &newHolderInfoFormLO_HolderList::textChanged);
}

void newHolderInfoFormLO_HolderList::initCbxHolderRegion()
{
    m_regionFilter = kRegionAll;
    m_regionMap = pagedlist::setUpRegionBox(cbxHolderRegion);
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
    if (cbxHolderType->lineEdit()->text().isEmpty() || cbxHolderRegion->lineEdit()->text().isEmpty()) {
        // Nothing chosen in a filter: nothing to show. The former result stays.
        m_pages->showNothing();
        LOG_END("Return:%d", 0);
        return;
    }
    twHolderList->clearContents();
    qDeleteAll(m_result);
    m_result.clear();

    const QString types = quotedFilterList(m_typeFilter);
    const QString regions = quotedFilterList(m_regionFilter);
    const QString showCount = cbxShowCount->currentData(Qt::UserRole).toString();
    m_queryTypes = types;
    m_queryRegions = regions;
    m_queryShowCount = showCount;
    m_pages->showFirstPage(m_db->getHolderListCountByDate(m_period, types, showCount, regions));

    disconnect(twHolderList, &QTableWidget::cellClicked, this, &newHolderInfoFormLO_HolderList::displayHolderInfo);
    connect(twHolderList, &QTableWidget::cellClicked, this, &newHolderInfoFormLO_HolderList::displayHolderInfo);
    showLabelMateWarning();
    LOG_END("Return:%d", m_pages->total());
}

void newHolderInfoFormLO_HolderList::fillRow(int row, const QCOM_HolderListItem &item, bool ticked)
{
    PagedList::HolderColumns columns;
    columns.rank = ColRank;
    columns.name = ColName;
    columns.labels = ColLabels;
    columns.types = ColTypes;
    columns.region = ColRegion;
    columns.groups = ColGroups;
    columns.total = ColTotal;
    columns.ratio = ColRatio;
    columns.general = ColGeneral;
    columns.credit = ColCredit;
    m_pages->putHolderRow(row, item, ticked, columns);
}

void newHolderInfoFormLO_HolderList::onReachedBottom()
{
    m_pages->showNextPage();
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
    return m_pages->cellText(row, column);
}

void newHolderInfoFormLO_HolderList::writeTotals(const QList<int> &rows)
{
    const qint64 total = m_pages->sumColumn(rows, ColTotal);
    setTotalCell(twSelectedCount, 2, formatThousands(QString::number(total)));
    // Without a period total (no totals row, or 0) the share cannot be given: "--".
    setTotalCell(twSelectedCount, 3,
                 ratioText(double(total), double(parseIntegerText(m_totalShareCount)), QStringLiteral("--")));
    setTotalCell(twSelectedCount, 4, formatThousands(QString::number(m_pages->sumColumn(rows, ColGeneral))));
    setTotalCell(twSelectedCount, 5, formatThousands(QString::number(m_pages->sumColumn(rows, ColCredit))));
}

void newHolderInfoFormLO_HolderList::selectAllChk(bool checkState)
{
    m_pages->selectAll(checkState);
}

void newHolderInfoFormLO_HolderList::doRecalculateTotal()
{
    m_pages->recalculateTotals();
}

void newHolderInfoFormLO_HolderList::doInitTotalInfo()
{
    m_pages->clickSelectAll();
}

void newHolderInfoFormLO_HolderList::refreshAfterFilter()
{
    showHolderList();
    doInitTotalInfo();
    if (m_pages->total() > 0) {
        chkSelectAll->setChecked(true);
        emit chkSelectAll->clicked(true);
    }
}

void newHolderInfoFormLO_HolderList::textChanged()
{
    m_typeFilter = pagedlist::shownCodes(cbxHolderType, m_typeMap);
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
    openHolderInfoTab(m_pages->holderLink(row));
}

void newHolderInfoFormLO_HolderList::openHolderInfoTab(QString sInfo)
{
    LOG_START("Param:%s", sInfo.toUtf8().constData());
    openHolderTab(m_tabWidget, sInfo, m_period);
    LOG_END("Return:");
}

void newHolderInfoFormLO_HolderList::on_btnFocusHolders_clicked()
{
    LOG_START("Param:");
    ClickRecorder record(QStringLiteral("股东列表--关注股东"));
    const QList<QCOM_HolderListItem *> holders = m_pages->checkedHolders();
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
    const auto save = [this](const QList<QCOM_HolderListItem *> &holders) { return m_db->saveWkSelected(holders); };
    if (m_pages->addCheckedToGroups(this, save, m_period)) {
        // Membership changed: the list's group column and the groups section follow.
        showHolderList();
        doInitTotalInfo();
        emit sendRefreshGroupInfoSignal();
    }
    LOG_END("Return:%s", "done");
}

void newHolderInfoFormLO_HolderList::showLabelMateWarning()
{
    pagedlist::showLabelMateWarning(btnInfo);
}

void newHolderInfoFormLO_HolderList::on_btnExportExcel_clicked()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%s", m_period.toUtf8().constData());
    ClickRecorder record(QStringLiteral("股东列表--导出所选项"));
    const QList<int> ticked = m_pages->checkedRows();
    // "全选" at the moment of the click exports the whole result, also rows not loaded yet.
    const bool allHolders = chkSelectAll->isChecked();
    const QString path = pagedlist::askCheckedExportTarget(this, ticked, QStringLiteral("导出股东列表文件"),
                                                           getMarketLabel() + m_period + QStringLiteral("期 股东列表.xlsx"));
    if (path.isEmpty()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "nothing written");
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
        totals = pagedlist::stripTexts(twSelectedCount, 2, 5);
    }
    const bool saved = pagedlist::writeWithProgress(
        progressBar, allHolders ? rows.size() : twHolderList->rowCount(), [&](const std::function<void(int)> &progress) {
            return excelexport::writeHolderListWorkbook(path, m_period, excelexport::holderListHeaders(), rows, totals,
                                                        progress);
        });
    progressBar->hide();
    excelexportflow::finish(this, path, saved);
    if (saved)
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d", int(rows.size()));
    else
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "not written");
}
