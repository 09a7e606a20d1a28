/*
 * Builds in code a table of holder groups with their figures for one register date, from which the
 * user opens a group in a tab, adds a group or exports the ticked rows. showGroupInfoList copies
 * the query's items into cells and frees them, so later steps work from the table alone. Hidden
 * columns carry group id and plain name; a click on a name joins them into one text that
 * openGroupInfoTab splits again. Sorting is off during a refill and on afterwards, so a row number
 * from the filling does not identify a group later.
 */
#include "newholderinfoformlo_groupinfo.h"

#include "DBSrc/dbhealth.h"
#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/excelexportflow.h"
#include "forms/groups/groupdialogkit.h"
#include "forms/groups/groupflows.h"
#include "forms/groups/holdergroupinfoformlo.h"
#include "forms/tablecells.h"
#include "framer/comwidgets.h"
#include "framer/tabhost.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The order matters: ColTotal to ColCredit are filled by a counting loop, and the export runs from
// ColName to ColCredit. A column placed between them would land in both. The last two are hidden.
enum { ColCheck = 0, ColName, ColCount, ColTotal, ColRatio, ColGeneral, ColCredit, ColGroupId, ColPlainName };
}

newHolderInfoFormLO_GroupInfo::newHolderInfoFormLO_GroupInfo(const QString &date, QTabWidget *tabWidget,
                                                             const QString &belongsPlate, QWidget *parent)
    : QWidget(parent), analyzeDate(date), m_tabWidget(tabWidget), m_belongsPlate(belongsPlate)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), belongsPlate.toUtf8().constData());
    setObjectName(QStringLiteral("newHolderInfoFormLO_GroupInfo"));
    resize(858, 326);
    setMinimumHeight(326);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    background->setMinimumHeight(206);
    background->setAttribute(Qt::WA_StyledBackground, true);
    background->setStyleSheet(QSS_WIDGET_WHITE);
    outer->addWidget(background);
    auto *inner = new QVBoxLayout(background);
    inner->setSpacing(0);
    inner->setContentsMargins(9, 9, 9, 4);
    twGroupInfoList = new COMTableWidget(ColName, background);
    twGroupInfoList->setObjectName(QStringLiteral("twGroupInfoList"));
    inner->addWidget(twGroupInfoList, 9);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->setContentsMargins(0, 5, 0, 0);
    auto *boxHolder = new QWidget(background);
    boxHolder->setFixedSize(300, 30);
    cbxSelectAll = new QCheckBox(boxHolder);
    cbxSelectAll->setObjectName(QStringLiteral("cbxSelectAll"));
    cbxSelectAll->setGeometry(0, 0, 200, 29);
    progressBar = new QProgressBar(background);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedSize(200, 17);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    btnAddGroup = new QToolButton(background);
    btnAddGroup->setObjectName(QStringLiteral("btnAddGroup"));
    btnAddGroup->setFixedSize(101, 32);
    btnExportExcel = new QToolButton(background);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setFixedSize(101, 32);
    bottom->addWidget(boxHolder);
    bottom->addStretch(1);
    bottom->addWidget(progressBar);
    bottom->addSpacing(10);
    bottom->addWidget(btnAddGroup);
    bottom->addSpacing(10);
    bottom->addWidget(btnExportExcel);
    inner->addLayout(bottom, 1);
    // Connects on_btnAddGroup_clicked and on_btnExportExcel_clicked to the children with those
    // object names. It must come after the buttons have been created and named; one named later
    // would stay without its slot.
    QMetaObject::connectSlotsByName(this);

    // doInit
    groupkit::setUpListTable(twGroupInfoList, {QStringLiteral("选择"), QStringLiteral("组名"), QStringLiteral("股东数量(个)"),
                                               QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"),
                                               QStringLiteral("普通持股数量(股)"), QStringLiteral("信用持股数量(股)"),
                                               QString(), QString()});
    tablecells::setListHeader(twGroupInfoList);
    twGroupInfoList->horizontalHeader()->setSectionsClickable(true);
    twGroupInfoList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // With the last two columns hidden, the stretch falls to ColCredit, the one visible column for
    // which eventFilter sets no width.
    twGroupInfoList->horizontalHeader()->setStretchLastSection(true);
    twGroupInfoList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    twGroupInfoList->setColumnHidden(ColGroupId, true);
    twGroupInfoList->setColumnHidden(ColPlainName, true);
    twGroupInfoList->setMouseTracking(true);
    for (int c : {ColTotal, ColGeneral, ColCredit})
        twGroupInfoList->setItemDelegateForColumn(c, new CTableWidgetSortItemDelegate(0, twGroupInfoList));
    // Ratios are held as numbers (numeric sort) and shown with two decimals, as in every list.
    twGroupInfoList->setItemDelegateForColumn(ColRatio, new CTableWidgetSortItemDelegate(2, twGroupInfoList));
    cbxSelectAll->setText(QStringLiteral("全选"));
    cbxSelectAll->setStyleSheet(QSS_CHECK_BOX);
    btnAddGroup->setText(QStringLiteral("新建分组"));
    btnAddGroup->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    btnExportExcel->setText(QStringLiteral("导出所选项"));
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    for (QWidget *w : std::initializer_list<QWidget *>{cbxSelectAll, btnAddGroup, btnExportExcel})
        w->setCursor(Qt::PointingHandCursor);
    // clicked is used because setChecked does not send it: when doRecalculateTotal clears this box
    // after one row was unticked, the other rows keep their ticks.
    connect(cbxSelectAll, &QCheckBox::clicked, this, &newHolderInfoFormLO_GroupInfo::selectAllData);
    progressBar->hide();
    // The query object has to exist before the first filling. The event filter comes last, so a
    // resize during construction is not handled.
    m_db = new dbNewHolderInfo;
    showGroupInfoList();
    twGroupInfoList->installEventFilter(this);
    LOG_END("%s", "");
}

newHolderInfoFormLO_GroupInfo::~newHolderInfoFormLO_GroupInfo()
{
    // Table, buttons and layouts have parents and go with the widget; the query object has none.
    delete m_db;
}

void newHolderInfoFormLO_GroupInfo::showGroupInfoList()
{
    LOG_START("Param:%s", analyzeDate.toUtf8().constData());
    // Counted before the reading, so loadCount() includes attempts that failed.
    ++m_loads;
    const dbhealth::ReadWatch watch;
    const QList<QCOM_GroupInfoItem *> groups = m_db->getGroupInfoList(analyzeDate);
    m_unread = watch.failed();
    if (m_unread) {
        // The items belong to this method even when the reading failed, and a partial list must be
        // freed too. The table has not been touched yet and keeps its rows.
        qDeleteAll(groups);
        LOG_END("%s", "not read");
        return;
    }
    twGroupInfoList->clearContents();
    // With sorting on, setting a cell in the sorted column could move the row at once, and the
    // remaining cells of r would end up in another group's row.
    twGroupInfoList->setSortingEnabled(false);
    twGroupInfoList->setRowCount(groups.size());
    // Sorting is off here, so this only notes column and direction; setSortingEnabled(true) at the
    // end then sorts by them, largest holding first. A refill therefore replaces an order the user
    // had chosen.
    twGroupInfoList->horizontalHeader()->setSortIndicator(ColTotal, Qt::DescendingOrder);
    // The value is stored as a number where one is passed, so sorting compares amounts: 9 comes
    // before 10, while as text "10" would come before "9".
    auto numberItem = [](const QVariant &value) {
        auto *item = new QTableWidgetItem;
        item->setData(Qt::DisplayRole, value);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    for (int r = 0; r < groups.size(); ++r) {
        const QCOM_GroupInfoItem *g = groups.at(r);
        twGroupInfoList->setRowHeight(r, 30);
        QCheckBox *box = groupkit::addRowCheckBox(twGroupInfoList, r);
        connect(box, &QCheckBox::clicked, this, &newHolderInfoFormLO_GroupInfo::doRecalculateTotal);
        auto *name = new QTableWidgetItem(g->groupName);
        name->setToolTip(g->groupName);
        // The blue marks the name as a link; displayHolderInfo answers clicks in this column.
        name->setForeground(QColor(16, 142, 233));
        twGroupInfoList->setItem(r, ColName, name);
        QTableWidgetItem *count = numberItem(g->holderCount.toLongLong());
        count->setToolTip(g->holderCount);
        twGroupInfoList->setItem(r, ColCount, count);
        // The texts must match exactly and all four must be zero before the figures are replaced
        // by "--". A total of "0" beside a ratio of "0.01" is still shown in numbers. The number
        // of holders is shown in either case.
        const bool none = g->totalCount == QLatin1String("0") && g->totalRatio == QLatin1String("0.00")
            && g->generalHoldingCount == QLatin1String("0") && g->creditHoldingCount == QLatin1String("0");
        if (none) {
            for (int c = ColTotal; c <= ColCredit; ++c)
                twGroupInfoList->setItem(r, c, numberItem(QStringLiteral("--")));
        } else {
            // A text that cannot be read as a number becomes 0 in these conversions.
            twGroupInfoList->setItem(r, ColTotal, numberItem(g->totalCount.toLongLong()));
            twGroupInfoList->setItem(r, ColRatio, numberItem(g->totalRatio.toDouble()));
            twGroupInfoList->setItem(r, ColGeneral, numberItem(g->generalHoldingCount.toLongLong()));
            twGroupInfoList->setItem(r, ColCredit, numberItem(g->creditHoldingCount.toLongLong()));
        }
        // Id and plain name are kept as cells so that they move with their row when the table is
        // sorted; a click then still finds the right group.
        twGroupInfoList->setItem(r, ColGroupId, new QTableWidgetItem(g->groupId));
        twGroupInfoList->setItem(r, ColPlainName, new QTableWidgetItem(g->groupName));
    }
    qDeleteAll(groups);
    // Each connect adds another link, so without this disconnect a click after three fillings
    // would call displayHolderInfo three times.
    disconnect(twGroupInfoList, &QTableWidget::cellClicked, this, &newHolderInfoFormLO_GroupInfo::displayHolderInfo);
    connect(twGroupInfoList, &QTableWidget::cellClicked, this, &newHolderInfoFormLO_GroupInfo::displayHolderInfo);
    // setChecked sends no clicked signal, so the rows are ticked by a call of their own. Ticks
    // removed before a refill are lost.
    cbxSelectAll->setChecked(true);
    selectAllData(true);
    // Sorts at once by the indicator set above. The first row is selected only after this, so the
    // selection falls on the row shown at the top.
    twGroupInfoList->setSortingEnabled(true);
    if (twGroupInfoList->rowCount() > 0)
        twGroupInfoList->selectRow(0);
    LOG_END("Return:%d", twGroupInfoList->rowCount());
}

void newHolderInfoFormLO_GroupInfo::selectAllData(bool checkState)
{
    for (int r = 0; r < twGroupInfoList->rowCount(); ++r)
        if (QCheckBox *box = groupkit::rowCheckBox(twGroupInfoList, r))
            box->setChecked(checkState);
}

void newHolderInfoFormLO_GroupInfo::doRecalculateTotal()
{
    // Three ticked rows out of four clear the box. An empty table compares 0 with 0 and leaves it
    // ticked.
    cbxSelectAll->setChecked(groupkit::checkedRowCount(twGroupInfoList) == twGroupInfoList->rowCount());
}

void newHolderInfoFormLO_GroupInfo::displayHolderInfo(int row, int column)
{
    // Clicks outside the name column do nothing, and a row without an id cell opens no tab.
    if (column != ColName || !twGroupInfoList->item(row, ColGroupId))
        return;
    // Id first, then the encoded plain name, parted by ";": openGroupInfoTab relies on this order
    // and decodes the name again.
    openGroupInfoTab(twGroupInfoList->item(row, ColGroupId)->text() + QLatin1Char(';')
                     + encodeLinkText(twGroupInfoList->item(row, ColPlainName)->text()));
}

void newHolderInfoFormLO_GroupInfo::openGroupInfoTab(const QString &sParam)
{
    const QStringList parts = sParam.split(QLatin1Char(';'));
    // A text without ";" splits into one part and is refused, as is a call without a tab widget.
    // Anything after a second ";" is ignored.
    if (parts.size() < 2 || !m_tabWidget)
        return;
    const QString groupId = parts.at(0);
    const QString title = groupflow::groupTabTitle(decodeLinkText(parts.at(1)));
    // The page is built in a callback, so that openOrReuseTab can do without it when a tab is
    // reused. The callback refers to local variables and must be run before this method returns.
    openOrReuseTab(m_tabWidget, title, [&]() -> QWidget * {
        return new holderGroupInfoFormLo(m_tabWidget, groupId, analyzeDate, m_belongsPlate);
    });
}

void newHolderInfoFormLO_GroupInfo::on_btnAddGroup_clicked()
{
    ClickRecorder record(QStringLiteral("股东分组统计信息--新建分组"));
    m_db->deleteWkSelected();
    // The list is read again only when newGroupFromSelection reports success; otherwise the table
    // keeps its rows, order and ticks.
    if (groupflow::newGroupFromSelection(analyzeDate))
        showGroupInfoList();
}

void newHolderInfoFormLO_GroupInfo::on_btnExportExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_START("%s", "");
    ClickRecorder record(QStringLiteral("股东分组统计信息--导出所选项"));
    // No "choose what to export" over groups that could not be read: they are read again first.
    if (m_unread && twGroupInfoList->rowCount() == 0)
        showGroupInfoList();
    if (m_unread && twGroupInfoList->rowCount() == 0) {
        LOG_END("%s", "not read");
        return;
    }
    if (groupkit::checkedRowCount(twGroupInfoList) == 0) {
        showError(QStringLiteral("E0009"), QString(), QString(), this);
        return;
    }
    const QString fileName = getMarketLabel() + analyzeDate + QStringLiteral("期 股东分组统计信息.xlsx");
    const QString path = excelexportflow::askTargetPath(this, QStringLiteral("导出股东分组统计信息文件"), fileName);
    // An empty path ends the export before any row is collected or the progress bar appears.
    if (path.isEmpty())
        return;
    // Rows in the table's visible order.
    QList<QStringList> rows;
    for (int r = 0; r < twGroupInfoList->rowCount(); ++r) {
        QCheckBox *box = groupkit::rowCheckBox(twGroupInfoList, r);
        if (!box || !box->isChecked())
            continue;
        QStringList row;
        // A missing cell adds an empty text, so each row keeps six entries and the columns stay
        // aligned. Numbers are turned into plain text: a ratio of 12.5 goes out as "12.5", and its
        // two decimals are left to the cell kind RatioTwoDecimals.
        for (int c = ColName; c <= ColCredit; ++c)
            row << (twGroupInfoList->item(r, c) ? twGroupInfoList->item(r, c)->data(Qt::DisplayRole).toString() : QString());
        rows << row;
    }
    // One step more than the table has rows: 10 rows give 0 to 11. The callback sets its k
    // directly, and the bar is moved to its maximum afterwards, since fewer rows than the table
    // holds may be ticked.
    progressBar->setRange(0, twGroupInfoList->rowCount() + 1);
    progressBar->setValue(1);
    progressBar->show();
    using K = excelexport::CellKind;
    // Headers, widths and cell kinds have six entries each, in the order ColName to ColCredit in
    // which the rows were collected.
    const bool saved = excelexport::writeTableWorkbook(
        path, analyzeDate + QStringLiteral("期 股东分组统计信息"),
        {QStringLiteral("组名"), QStringLiteral("股东数量(个)"), QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"),
         QStringLiteral("普通持股数量(股)"), QStringLiteral("信用持股数量(股)")},
        {65.71, 12.71, 18.71, 16.71, 18.71, 18.71}, {K::Left, K::Count, K::Count, K::RatioTwoDecimals, K::Count, K::Count}, rows,
        [this](int k) { progressBar->setValue(k); });
    progressBar->setValue(progressBar->maximum());
    progressBar->hide();
    excelexportflow::finish(this, path, saved);
    LOG_END("Return:%d", int(saved));
}

bool newHolderInfoFormLO_GroupInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twGroupInfoList && event->type() == QEvent::Resize) {
        const int w = twGroupInfoList->width();
        // The shares of columns 0 to 5 add up to 0.84, and ColCredit takes the rest. Widths are
        // cut to whole pixels: at 858 the first column gets 51 of 51.48.
        const double fractions[] = {0.06, 0.26, 0.11, 0.15, 0.11, 0.15};
        for (int c = 0; c < 6; ++c)
            twGroupInfoList->setColumnWidth(c, int(w * fractions[c]));
        tablecells::fitCheckTable(twGroupInfoList, cbxSelectAll);
    }
    // The event is passed on after the widths are set, so the table still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
