/*
 * Shows one holder group in its own tab: a page with the summary and member list of the date
 * picked in a combo box, stacked in a scroll area above a second page of holding changes. Picking
 * a date runs showDate, which replaces both parts only after a successful read, so the tables,
 * m_members and m_shownDate stay in step. The member table is filled in portions while m_members
 * holds the full list, which the Excel export uses. After an edit the first page rereads itself,
 * then signals the outer form, which refreshes the second page.
 */
#include "forms/groups/holdergroupinfoformlo.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbholdergroupinfo.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/excelexportflow.h"
#include "forms/groups/groupdialogkit.h"
#include "forms/groups/groupevents.h"
#include "forms/groups/groupflows.h"
#include "forms/groups/holdergroupinfoformlo_holdingchange.h"
#include "forms/holdertablink.h"
#include "framer/comwidgets.h"
#include "framer/tabhost.h"
#include "forms/tablecells.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The list opens with at most 40 rows and grows by up to 15 each time its bottom is reached: 60
// members show as 40, then 55, then 60.
constexpr int kFirstPage = 40;
constexpr int kNextPage = 15;
// The order must match the header texts given to setUpListTable. ColTotal to ColCredit must stay
// adjacent because fillRow loops over that span; the last three columns are hidden and carry the
// values a click needs.
enum { ColNo = 0, ColName, ColRank, ColTotal, ColRatio, ColGeneral, ColCredit, ColCertificate, ColPlainName, ColHolderId };
const QString kTwo = QStringLiteral("  ");

} // namespace

// Builds and names the widgets first, then reads, and connects the date box last, so the first
// fill comes from the one explicit showDate call and not from the box's signal.
holderGroupInfoFormLo_baseInfo::holderGroupInfoFormLo_baseInfo(QTabWidget *tabWidget, const QString &groupId,
                                                               const QString &period, const QString &belongsPlate,
                                                               QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget), m_groupId(groupId), m_period(period), m_belongsPlate(belongsPlate)
{
    LOG_START("Param:%s,%s", groupId.toUtf8().constData(), period.toUtf8().constData());
    setObjectName(QStringLiteral("holderGroupInfoFormLo_baseInfo"));
    resize(878, 378);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 5, 9, 2);
    top->addStretch(1);
    auto *label = new QLabel(QStringLiteral("股东期数"), this);
    label->setObjectName(QStringLiteral("label_date"));
    label->setFixedSize(60, 32);
    label->setStyleSheet(QSS_LABEL);
    cbxDate = new QComboBox(this);
    cbxDate->setObjectName(QStringLiteral("cbxDate"));
    cbxDate->setFixedSize(103, 32);
    cbxDate->setStyleSheet(QSS_COMBO);
    top->addWidget(label);
    top->addWidget(cbxDate);
    layout->addLayout(top, 1);
    twGroupBaseInfo = new QTableWidget(3, 4, this);
    twGroupBaseInfo->setObjectName(QStringLiteral("twGroupBaseInfo"));
    twGroupBaseInfo->setFixedHeight(120);
    twGroupBaseInfo->horizontalHeader()->hide();
    twGroupBaseInfo->verticalHeader()->hide();
    twGroupBaseInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twGroupBaseInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twGroupBaseInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twGroupBaseInfo->setSelectionMode(QAbstractItemView::NoSelection);
    twGroupBaseInfo->setFocusPolicy(Qt::NoFocus);
    twGroupBaseInfo->horizontalHeader()->setStretchLastSection(true);
    twGroupBaseInfo->setStyleSheet(QSS_TABLE_WIDGET);
    const QStringList labels{QStringLiteral("股东分组名称："), QStringLiteral("股东期数："), QStringLiteral("股东持股数量："),
                             QStringLiteral("持股比例："), QStringLiteral("普通持股数量："), QStringLiteral("信用持股数量：")};
    // Captions go in columns 0 and 2, picked by r * 2 + c / 2: row 1, column 2 gives index 3, the
    // ratio caption. The empty items beside them must exist, since setGroupBaseInfo calls setText
    // on them without a null check.
    for (int r = 0; r < 3; ++r) {
        twGroupBaseInfo->setRowHeight(r, 40);
        for (int c = 0; c < 4; c += 2) {
            auto *item = new QTableWidgetItem(labels.at(r * 2 + c / 2));
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(QColor(247, 247, 247));
            twGroupBaseInfo->setItem(r, c, item);
            twGroupBaseInfo->setItem(r, c + 1, new QTableWidgetItem);
        }
    }
    auto *summaryBox = new QVBoxLayout;
    summaryBox->setContentsMargins(9, 3, 9, 3);
    summaryBox->addWidget(twGroupBaseInfo);
    layout->addLayout(summaryBox, 3);
    layout->addSpacing(10);
    twGroupHolderList = new COMTableWidget(ColName, this);
    twGroupHolderList->setObjectName(QStringLiteral("twGroupHolderList"));
    groupkit::setUpListTable(twGroupHolderList,
                             {QStringLiteral("序号"), QStringLiteral("股东名称"), QStringLiteral("本期排名"),
                              QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"), QStringLiteral("普通持股数量(股)"),
                              QStringLiteral("信用持股数量(股)"), QString(), QString(), QString()});
    tablecells::setListHeader(twGroupHolderList);
    twGroupHolderList->horizontalHeader()->setSectionsClickable(true);
    twGroupHolderList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    twGroupHolderList->horizontalHeader()->setStretchLastSection(true);
    // This sets the column and order that setSortingEnabled(true) sorts by later, so the list
    // opens with the largest total first until the user clicks another header.
    twGroupHolderList->horizontalHeader()->setSortIndicator(ColTotal, Qt::DescendingOrder);
    for (int c : {ColCertificate, ColPlainName, ColHolderId})
        twGroupHolderList->setColumnHidden(c, true);
    for (int c : {ColTotal, ColGeneral, ColCredit})
        twGroupHolderList->setItemDelegateForColumn(c, new CTableWidgetSortItemDelegate(0, twGroupHolderList));
    // Ratios are held as numbers (numeric sort) and shown with two decimals, as in every list.
    twGroupHolderList->setItemDelegateForColumn(ColRatio, new CTableWidgetSortItemDelegate(2, twGroupHolderList));
    twGroupHolderList->setMouseTracking(true);
    auto *listBox = new QVBoxLayout;
    listBox->setContentsMargins(9, 3, 9, 0);
    listBox->addWidget(twGroupHolderList);
    layout->addLayout(listBox, 5);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedSize(200, 17);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    progressBar->hide();
    auto *btnExportExcel = new QToolButton(this);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setFixedSize(101, 32);
    btnExportExcel->setText(QStringLiteral("导出Excel"));
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    auto *btnHolderManage = new QToolButton(this);
    btnHolderManage->setObjectName(QStringLiteral("btnHolderManage"));
    btnHolderManage->setFixedSize(101, 32);
    btnHolderManage->setText(QStringLiteral("编辑分组"));
    btnHolderManage->setStyleSheet(QSS_BUTTON_WHITE);
    for (QToolButton *b : {btnExportExcel, btnHolderManage})
        b->setCursor(Qt::PointingHandCursor);
    bottom->addWidget(progressBar);
    bottom->addSpacing(10);
    bottom->addWidget(btnExportExcel);
    bottom->addSpacing(10);
    bottom->addWidget(btnHolderManage);
    layout->addLayout(bottom, 1);
    // Binds the on_<objectName>_clicked slots by object name, so it has to run after both buttons
    // are created and named; renaming a button without its slot cuts the link.
    QMetaObject::connectSlotsByName(this);

    m_db = new dbHolderGroupInfo;
    readDates();
    showDate();
    connect(cbxDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &holderGroupInfoFormLo_baseInfo::cbxDateCurrentIndexChanged);
    connect(twGroupHolderList, &COMTableWidget::reachedBottom, this, &holderGroupInfoFormLo_baseInfo::onReachedBottom);
    // Resize events go to the tables and not to this page, so eventFilter has to watch both tables
    // to keep their column widths in proportion.
    twGroupBaseInfo->installEventFilter(this);
    twGroupHolderList->installEventFilter(this);
    LOG_END("%s", "");
}

holderGroupInfoFormLo_baseInfo::~holderGroupInfoFormLo_baseInfo()
{
    // The page owns the member objects; the table items hold only copies of their values, so these
    // can go before the child widgets are destroyed. m_db has no parent and is freed here too.
    qDeleteAll(m_members);
    delete m_db;
}

// Fills the date box and preselects the date the tab was opened for. A failed read leaves the box
// untouched and m_datesRead false, which makes showDate skip its queries and groupShown try again.
void holderGroupInfoFormLo_baseInfo::readDates()
{
    const dbhealth::ReadWatch reading;
    const QStringList dates = m_db->getDateList();
    m_datesRead = !reading.failed();
    if (!m_datesRead)
        return;
    // clear, addItems and setCurrentIndex would each be able to emit currentIndexChanged and start
    // a showDate on a half-filled box; callers run showDate themselves once the box is ready.
    const QSignalBlocker quiet(cbxDate);
    cbxDate->clear();
    cbxDate->addItems(dates);
    cbxDate->setCurrentIndex(0);
    // When m_period is not among the dates, findText returns -1 and the first entry stays
    // selected.
    const int opened = cbxDate->findText(m_period);
    if (opened >= 0)
        cbxDate->setCurrentIndex(opened);
}

bool holderGroupInfoFormLo_baseInfo::showDate()
{
    const QString date = cbxDate->currentText();
    // Created before both reads so that one check afterwards covers the summary and the members
    // together; they are shown as a pair or not at all.
    const dbhealth::ReadWatch reading;
    const QStringList info = m_datesRead ? m_db->getGroupBaseInfo(m_groupId, date) : QStringList();
    QList<QCOM_HolderListItem *> members =
        m_datesRead ? m_db->getHolderList(m_groupId, date) : QList<QCOM_HolderListItem *>();
    if (!m_datesRead || reading.failed()) {
        // The summary and the members shown stay, and so does the date they are of.
        qDeleteAll(members);
        // Puts the box back with its signals blocked, otherwise the change would call showDate
        // again. Before the first successful read there is no shown date to return to, so the box
        // keeps its choice.
        if (m_read) {
            const QSignalBlocker quiet(cbxDate);
            cbxDate->setCurrentText(m_shownDate);
        }
        return false;
    }
    m_read = true;
    m_shownDate = date;
    setGroupBaseInfo(info);
    // Hands the member objects over: setGroupHolderList keeps them in m_members and deletes the
    // previous ones.
    setGroupHolderList(members);
    return true;
}

bool holderGroupInfoFormLo_baseInfo::groupShown()
{
    if (!m_datesRead)
        readDates();
    // Once a read has succeeded m_read stays true and nothing is read again. Otherwise the result
    // is that of a fresh showDate, which fails without a query while the dates are still unread.
    return m_read || showDate();
}

void holderGroupInfoFormLo_baseInfo::setGroupBaseInfo(const QStringList &info)
{
    const QString date = cbxDate->currentText();
    // Fields used are 1 name, 2 total, 3 ratio, 4 general and 5 credit. With any other size the
    // name from the last complete answer is kept and the four figures turn to dashes.
    if (info.size() == 6)
        m_groupName = info.at(1);
    twGroupBaseInfo->item(0, 1)->setText(kTwo + m_groupName);
    twGroupBaseInfo->item(0, 3)->setText(kTwo + date);
    // Dashes replace the figures only when all four are zero. With a total of "500" and a credit
    // count of "0" the row of figures is shown, the zero included.
    const bool none = info.size() != 6
        || (info.at(2) == QLatin1String("0") && info.at(3) == QLatin1String("0.00") && info.at(4) == QLatin1String("0")
            && info.at(5) == QLatin1String("0"));
    if (none) {
        for (const auto &cell : {qMakePair(1, 1), qMakePair(1, 3), qMakePair(2, 1), qMakePair(2, 3)})
            twGroupBaseInfo->item(cell.first, cell.second)->setText(kTwo + QStringLiteral("--"));
        return;
    }
    twGroupBaseInfo->item(1, 1)->setText(kTwo + formatThousands(info.at(2), 0));
    twGroupBaseInfo->item(1, 3)->setText(kTwo + info.at(3) + QStringLiteral("%"));
    twGroupBaseInfo->item(2, 1)->setText(kTwo + formatThousands(info.at(4), 0));
    twGroupBaseInfo->item(2, 3)->setText(kTwo + formatThousands(info.at(5), 0));
}

// Replaces the whole list and takes ownership of the objects in members. They must not be the ones
// already in m_members, which are deleted here.
void holderGroupInfoFormLo_baseInfo::setGroupHolderList(const QList<QCOM_HolderListItem *> &members)
{
    twGroupHolderList->clearContents();
    qDeleteAll(m_members);
    m_members = members;
    m_shown = qMin(int(m_members.size()), kFirstPage);
    // With sorting on, setting a cell in the sort column can move the row at once, and the
    // remaining cells of that member would land in another row. Sorting therefore stays off until
    // the rows are complete.
    twGroupHolderList->setSortingEnabled(false);
    twGroupHolderList->setRowCount(m_shown);
    for (int r = 0; r < m_shown; ++r)
        fillRow(r);
    // This runs on each date change; without the disconnect a second connection would pile up and
    // one click would call displayHolderInfo twice.
    disconnect(twGroupHolderList, &QTableWidget::cellClicked, this, &holderGroupInfoFormLo_baseInfo::displayHolderInfo);
    connect(twGroupHolderList, &QTableWidget::cellClicked, this, &holderGroupInfoFormLo_baseInfo::displayHolderInfo);
    // Switching sorting on also sorts at once by the header's current indicator, so row 0 selected
    // below is the top of the sorted list and not necessarily the first member.
    twGroupHolderList->setSortingEnabled(true);
    if (m_shown > 0)
        twGroupHolderList->selectRow(0);
}

// Writes member r into table row r. The two indexes agree only while sorting is off, so callers
// disable it first; afterwards a row number must not be used to look up m_members.
void holderGroupInfoFormLo_baseInfo::fillRow(int r)
{
    const QCOM_HolderListItem *m = m_members.at(r);
    // Keeps the value's type in DisplayRole so columns compare as numbers: 9 sorts before 10,
    // whereas the texts "9" and "10" would sort the other way round.
    auto number = [](const QVariant &v, Qt::Alignment a) {
        auto *item = new QTableWidgetItem;
        item->setData(Qt::DisplayRole, v);
        item->setTextAlignment(a);
        return item;
    };
    twGroupHolderList->setRowHeight(r, 30);
    twGroupHolderList->setItem(r, ColNo, number(r + 1, Qt::AlignCenter));
    auto *name = new QTableWidgetItem(m->accountName);
    name->setToolTip(m->accountName);
    // Blue marks a name that opens a holder tab; an id of "0" has none, and displayHolderInfo
    // ignores clicks on it.
    if (!cbxDate->currentText().isEmpty() && m->holderId != QLatin1String("0"))
        name->setForeground(QColor(16, 142, 233));
    twGroupHolderList->setItem(r, ColName, name);
    twGroupHolderList->setItem(r, ColRank, m->rank == 0 ? number(QStringLiteral("--"), Qt::AlignCenter)
                                                        : number(m->rank, Qt::AlignCenter));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The same rule as in the summary: a member with "0", "0.00", "0", "0" gets dashes in all four
    // cells, while one non-zero value makes every cell show its number.
    const bool none = m->totalCount == QLatin1String("0") && m->totalRatio == QLatin1String("0.00")
        && m->generalHoldingCount == QLatin1String("0") && m->creditHoldingCount == QLatin1String("0");
    if (none) {
        for (int c = ColTotal; c <= ColCredit; ++c)
            twGroupHolderList->setItem(r, c, number(QStringLiteral("--"), right));
    } else {
        // Share counts can exceed 2147483647, the limit of a 32-bit int, hence toLongLong.
        twGroupHolderList->setItem(r, ColTotal, number(m->totalCount.toLongLong(), right));
        twGroupHolderList->setItem(r, ColRatio, number(m->totalRatio.toDouble(), right));
        twGroupHolderList->setItem(r, ColGeneral, number(m->generalHoldingCount.toLongLong(), right));
        twGroupHolderList->setItem(r, ColCredit, number(m->creditHoldingCount.toLongLong(), right));
    }
    twGroupHolderList->setItem(r, ColCertificate, new QTableWidgetItem(m->certificateId));
    twGroupHolderList->setItem(r, ColPlainName, new QTableWidgetItem(m->accountName));
    twGroupHolderList->setItem(r, ColHolderId, new QTableWidgetItem(m->holderId));
}

// Appends the next portion. Rows already there hold members 0 to from - 1 in whatever sorted
// order, so the members from that index on are exactly those not shown yet. An empty or fully
// loaded table is left alone.
void holderGroupInfoFormLo_baseInfo::onReachedBottom()
{
    if (twGroupHolderList->rowCount() == 0 || m_shown >= m_members.size())
        return;
    const int from = twGroupHolderList->rowCount();
    m_shown = qMin(from + kNextPage, int(m_members.size()));
    twGroupHolderList->setSortingEnabled(false);
    twGroupHolderList->setRowCount(m_shown);
    for (int r = from; r < m_shown; ++r)
        fillRow(r);
    // Sorts the new rows in among the old ones. The order covers loaded rows only: a large value
    // further down m_members appears once its portion is loaded.
    twGroupHolderList->setSortingEnabled(true);
}

void holderGroupInfoFormLo_baseInfo::cbxDateCurrentIndexChanged()
{
    // The result needs no handling here, because showDate itself moves the box back when the read
    // fails.
    showDate();
}

void holderGroupInfoFormLo_baseInfo::displayHolderInfo(int row, int column)
{
    if (column != ColName)
        return;
    // The link is built from the hidden cells of the clicked row, which travel with it when the
    // table is sorted; m_members.at(row) could name a different holder.
    QTableWidgetItem *id = twGroupHolderList->item(row, ColHolderId);
    if (!id || id->text() == QLatin1String("0"))
        return;
    openHolderInfoTab(makeHolderLink(twGroupHolderList->item(row, ColCertificate)->text(),
                                     twGroupHolderList->item(row, ColPlainName)->text(), id->text()));
}

void holderGroupInfoFormLo_baseInfo::openHolderInfoTab(const QString &sInfo)
{
    openHolderTab(m_tabWidget, sInfo, cbxDate->currentText());
}

// Opens the edit dialog for the date in the box. Any result other than Changed leaves the tab as
// it is, with no reread and no signal.
void holderGroupInfoFormLo_baseInfo::on_btnHolderManage_clicked()
{
    ClickRecorder record(QStringLiteral("分组信息--编辑分组"));
    if (groupflow::editGroup(m_groupId, cbxDate->currentText(), this) != groupflow::GroupEdit::Changed)
        return;
    // Has to come before the retitling: it refreshes m_groupName, which the tab text uses. If the
    // read fails, the title repeats the name held so far.
    showDate();
    if (m_tabWidget && m_tabWidget->currentIndex() >= 0)
        m_tabWidget->setTabText(m_tabWidget->currentIndex(), QStringLiteral("【") + m_groupName + QStringLiteral("】 股东分组信息 "));
    emit refreshCompareInfo();
}

void holderGroupInfoFormLo_baseInfo::on_btnExportExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_START("%s", "");
    ClickRecorder record(QStringLiteral("分组信息--导出Excel"));
    // No "nothing to export" over a group that could not be read: it is read again first.
    if (!groupShown()) {
        LOG_END("%s", "not read");
        return;
    }
    const QString period = cbxDate->currentText();
    if (period.isEmpty()) {
        showError(QStringLiteral("E0009"), QString(), QString(), this);
        return;
    }
    // For the period "20240630" the name is the market label, then "20240630期 ", the group name
    // passed through fileNameText, and "列表.xlsx".
    const QString fileName =
        getMarketLabel() + period + QStringLiteral("期 ") + fileNameText(m_groupName) + QStringLiteral("列表.xlsx");
    // An empty path ends the export here, before any row is built.
    const QString path = excelexportflow::askTargetPath(this, QStringLiteral("导出分组股东列表文件"), fileName);
    if (path.isEmpty())
        return;
    // A group may hold a whole register: its rows are written as a long work, the page painted
    // again where the save dialog was and repainted while they are written.
    const bool saved = excelexportflow::writeWithProgress(progressBar, m_members.size(), [&](const std::function<void(int)> &progress) {
        // Rows come from m_members and not from the table, so members not scrolled to yet are
        // exported too, in the order they were read and not in the user's sort order.
        QList<QStringList> rows;
        // Here each value is judged alone, unlike in the table: a member with total "100" and
        // credit "0" shows 0 in the list but "--" in the workbook.
        auto orDash = [](const QString &v, const char *zero) { return v == QLatin1String(zero) ? QStringLiteral("--") : v; };
        for (int i = 0; i < m_members.size(); ++i) {
            const QCOM_HolderListItem *m = m_members.at(i);
            rows << QStringList{QString::number(i + 1), m->accountName,
                                m->rank == 0 ? QStringLiteral("--") : QString::number(m->rank), orDash(m->totalCount, "0"),
                                orDash(m->totalRatio, "0.00"), orDash(m->generalHoldingCount, "0"),
                                orDash(m->creditHoldingCount, "0")};
        }
        using K = excelexport::CellKind;
        // Titles, widths, cell kinds and the fields of each row are parallel lists of seven; a
        // column added or moved in one has to change in all of them.
        return excelexport::writeTableWorkbook(
            path, period,
            {QStringLiteral("序号"), QStringLiteral("股东名称"), QStringLiteral("本期排名"), QStringLiteral("持股数量(股)"),
             QStringLiteral("持股比例(%)"), QStringLiteral("普通持股数量(股)"), QStringLiteral("信用持股数量(股)")},
            {7.71, 65.71, 9.71, 18.71, 16.71, 18.71, 18.71},
            {K::Sequence, K::Left, K::CountCentre, K::Count, K::RatioTwoDecimals, K::Count, K::Count}, rows,
            [&progress](int k) {
                // Passes on only multiples of 500, so a long list does not repaint the bar for
                // each row: 1000 moves it, 1001 does not.
                if (k % 500 == 0)
                    progress(k);
            });
    });
    progressBar->hide();
    excelexportflow::finish(this, path, saved);
    LOG_END("Return:%d", int(saved));
}

// Sets column widths as shares of the new table width. The event is then passed to the base class,
// not swallowed, so the tables still handle their own resize.
bool holderGroupInfoFormLo_baseInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == twGroupBaseInfo) {
            const int w = twGroupBaseInfo->width();
            const double f[] = {0.2, 0.3, 0.2, 0.3};
            for (int c = 0; c < 4; ++c)
                twGroupBaseInfo->setColumnWidth(c, int(w * f[c]));
        } else if (watched == twGroupHolderList) {
            const int w = twGroupHolderList->width();
            // Six shares adding up to 0.82; the credit column, the last visible one, stretches
            // over the rest. A width of 1000 gives about 60, 230, 70, 170, 120 and 170, leaving
            // some 180.
            const double f[] = {0.06, 0.23, 0.07, 0.17, 0.12, 0.17};
            for (int c = 0; c < 6; ++c)
                twGroupHolderList->setColumnWidth(c, int(w * f[c]));
            tablecells::snapToWholeRows(twGroupHolderList);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Stacks a heading and a fixed-height page twice in one scroll area. Both pages are created
// without a parent and get theirs in embed, which also makes the containers responsible for
// deleting them.
holderGroupInfoFormLo::holderGroupInfoFormLo(QTabWidget *tabWidget, const QString &groupId, const QString &period,
                                             const QString &belongsPlate, QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget), m_groupId(groupId)
{
    ClickRecorder record(QStringLiteral("分组信息"));
    setObjectName(QStringLiteral("holderGroupInfoFormLo"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#holderGroupInfoFormLo{background-color:white;}"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *column = new QVBoxLayout(contents);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto heading = [&](const QString &text, const char *name) {
        auto *button = new QPushButton(text, contents);
        button->setObjectName(QLatin1String(name));
        button->setFixedHeight(40);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("text-align:left;padding-left:30px;background-color:rgb(232,242,252);border:none;"
                                             "color:rgb(51,51,51);font-size:")
                              + FONT_SIZE_NORMAL + QStringLiteral(";font-family:'") + FONT_FAMILY + QStringLiteral("';"));
        column->addWidget(button);
    };
    auto embed = [&](QWidget *page, const char *name, int minimum) {
        auto *container = new QWidget(contents);
        container->setObjectName(QLatin1String(name));
        auto *containerLayout = new QVBoxLayout(container);
        containerLayout->setContentsMargins(1, 1, 1, 1);
        page->setParent(container);
        containerLayout->addWidget(page);
        // The extra 2 covers the one-pixel margins above and below. The base page was resized to
        // 378, so 380 loses to the minimum of 387; a page 790 high would get 792.
        container->setFixedHeight(qMax(minimum, page->height() + 2));
        column->addWidget(container);
    };
    heading(QStringLiteral("分组基本信息"), "btnGroupBaseInfo");
    m_baseInfo = new holderGroupInfoFormLo_baseInfo(tabWidget, groupId, period, belongsPlate);
    embed(m_baseInfo, "widget_GroupBaseInfo", 387);
    heading(QStringLiteral("分组持股变化"), "btnHoldingChange");
    m_holdingChange = new holderGroupInfoFormLo_holdingChange(tabWidget, groupId, belongsPlate);
    embed(m_holdingChange, "widget_HoldingChange", 430);
    column->addStretch(1);
    scroll->setWidget(contents);
    layout->addWidget(scroll);
    connect(m_baseInfo, &holderGroupInfoFormLo_baseInfo::refreshCompareInfo, this, &holderGroupInfoFormLo::doRefresh);
    connect(GroupEvents::instance(), &GroupEvents::groupsDeleted, this, &holderGroupInfoFormLo::closeIfDeleted);
}

// Every open group tab receives the list of deleted ids, so each has to check for its own before
// closing.
void holderGroupInfoFormLo::closeIfDeleted(const QStringList &groupIds)
{
    if (groupIds.contains(m_groupId))
        closeTabOf(m_tabWidget, this);
}

// Runs after a group edit, since changed members alter the totals at each date. The base page is
// not refreshed here: it has already reread itself before sending the signal.
void holderGroupInfoFormLo::doRefresh()
{
    m_holdingChange->redrawLineChart();
    m_holdingChange->showCompareGroupList();
}
